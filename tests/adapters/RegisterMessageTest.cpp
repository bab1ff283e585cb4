/*
 * Pins the byte layout shared by the request builders and the reply readers: register number high
 * byte first, one type byte, then the payload. The builder tests compare messages written into a
 * caller's buffer, the reader tests take hand-written replies apart, and the last test runs a
 * table of replies through CheckReply to see how it judges them.
 */
#include "adapters/RegisterMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The builder runs as an argument, so the buffer is filled before this copies it. A length of -1
// would give an invalid range, which is why the refused hex text is checked on the return value
// instead.
std::vector<BYTE> Built(const BYTE* buffer, int length) { return std::vector<BYTE>(buffer, buffer + length); }
} // namespace

TEST(RegisterMessage, BuildersLayOutHeaderAndPayloadBigEndian)
{
    BYTE b[kRegisterBufferSize];
    EXPECT_EQ(Built(b, BuildRequest(0x100, 1, b)), (std::vector<BYTE>{0x01, 0x00, 0x01}));
    EXPECT_EQ(Built(b, BuildWordRequest(0x100, 2, -5, b)), (std::vector<BYTE>{0x01, 0x00, 0x02, 0xFF, 0xFB}));
    // 4096 is 0x1000, so the four payload bytes are 00 00 10 00.
    EXPECT_EQ(Built(b, BuildLongRequest(0x181, 2, 4096, b)), (std::vector<BYTE>{0x01, 0x81, 0x02, 0, 0, 0x10, 0}));
    const BYTE data[] = {9, 8};
    EXPECT_EQ(Built(b, BuildDataRequest(0x2002, 2, data, 2, b)), (std::vector<BYTE>{0x20, 0x02, 0x02, 9, 8}));
    // A count beyond the buffer is cut to what fits.
    std::vector<BYTE> big(5000, 0x55);
    EXPECT_EQ(BuildDataRequest(0x180, 2, big.data(), int(big.size()), b), kRegisterBufferSize);
}

TEST(RegisterMessage, TextRequestsAreUtf16HighByteFirstWithinTheLimit)
{
    BYTE b[kRegisterBufferSize];
    // A null text still sends one character, a space (0x0020).
    EXPECT_EQ(Built(b, BuildTextRequest(0x150, 2, nullptr, b)), (std::vector<BYTE>{0x01, 0x50, 0x02, 0x00, 0x20}));
    // The text is the device's code-page bytes: "A€é" is 41 80 E9.
    EXPECT_EQ(Built(b, BuildTextRequest(0x150, 2, "A\x80\xE9", b)),
              (std::vector<BYTE>{0x01, 0x50, 0x02, 0x00, 0x41, 0x20, 0xAC, 0x00, 0xE9}));
    const std::string longText(3000, 'x');
    EXPECT_EQ(BuildTextRequest(0x150, 2, longText.c_str(), b), 3 + 2 * kMaxTextChars);
}

TEST(RegisterMessage, HexRequestsReadPairsAndRejectWhatIsNotHex)
{
    BYTE b[kRegisterBufferSize];
    // Three digits hold one whole pair: 0A becomes a byte and the lone 1 is dropped.
    EXPECT_EQ(Built(b, BuildHexRequest(0x100, 2, "0A1", 3, b)), (std::vector<BYTE>{0x01, 0x00, 0x02, 0x0A}));
    EXPECT_EQ(BuildHexRequest(0x100, 2, "", 0, b), 3);
    EXPECT_EQ(BuildHexRequest(0x100, 2, "zz", 2, b), -1);
}

TEST(RegisterMessage, ReplyReaders)
{
    const BYTE reply[] = {0x01, 0x00, 0x00, 0xFF, 0xFB, 0x01, 0x02};
    EXPECT_EQ(GetReplyRegister(reply), 0x100);
    EXPECT_EQ(GetReplyWord(reply), 0xFFFB);
    EXPECT_EQ(GetReplySignedWord(reply), -5);
    EXPECT_EQ(GetReplyLong(reply), 0xFFFB0102u);
    // The third byte is a guard: the reply carries four payload bytes, but with room for 2 it must
    // stay 0xEE.
    BYTE out[3] = {0, 0, 0xEE};
    EXPECT_EQ(GetReplyData(reply, 7, out, 2), 2);
    EXPECT_EQ(out[2], 0xEE);
    const BYTE text[] = {0x01, 0x50, 0x00, 0x00, 0x48, 0x00, 0xE9, 0x00, 0x00, 0x00, 0x41, 0x00};
    EXPECT_EQ(GetReplyText(text, int(sizeof text)), std::string("H\xE9"));  // stops at NUL; odd byte ignored
    // A character the code page cannot hold keeps its place as '?'; a surrogate pair is one.
    const BYTE foreign[] = {0x01, 0x50, 0x00, 0x04, 0x16, 0x20, 0xAC, 0xD8, 0x3D, 0xDE, 0x00, 0x00, 0x41};
    // Ten payload bytes are five UTF-16 units; D83D DE00 counts as one character, so four come
    // out.
    EXPECT_EQ(GetReplyText(foreign, int(sizeof foreign)), std::string("?\x80?A"));
}

TEST(RegisterMessage, CheckReplyKeepsMatchRefusalStaleAndGarbledApart)
{
    struct Case
    {
        const char* name;
        std::vector<BYTE> reply;
        int replyGroup;
        // Payload bytes the value needs; 0 accepts a bare header, as in "data reply".
        int valueBytes;
        ReplyStatus status;
        int code;
    };
    const Case cases[] = {
        {"value", {0x01, 0x00, 0x00, 0x02, 0x11}, 0x20, 2, ReplyStatus::Match, 0},
        {"device error", {0x01, 0x00, 0x6F, 0x00, 0x20}, 0x20, 2, ReplyStatus::DeviceError, 0x20},
        {"cut error", {0x01, 0x00, 0x6F}, 0x20, 2, ReplyStatus::DeviceError, 0},
        {"other register", {0x01, 0x01, 0x00, 0x02, 0x11}, 0x20, 2, ReplyStatus::Stale, 0},
        {"other group", {0x01, 0x00, 0x00, 0x02, 0x11}, 0x40, 2, ReplyStatus::Stale, 0},
        {"no header", {0x01, 0x00}, 0x20, 0, ReplyStatus::Garbled, 0},
        {"value missing", {0x01, 0x00, 0x00, 0x02}, 0x20, 2, ReplyStatus::Garbled, 0},
        {"data reply", {0x01, 0x00, 0x00}, 0x20, 0, ReplyStatus::Match, 0},
    };
    for (const Case& c : cases) {
        // Each row is judged against a request for register 0x100 in group 0x20. A reply of type
        // 0x6F without its code is still a device error, with code 0.
        const ReplyCheck check = CheckReply(c.reply.data(), int(c.reply.size()), c.replyGroup, 0x100, 0x20, c.valueBytes);
        EXPECT_EQ(check.status, c.status) << c.name;
        EXPECT_EQ(check.errorCode, c.code) << c.name;
    }
    EXPECT_EQ(CheckReply(nullptr, 5, 0x20, 0x100, 0x20, 2).status, ReplyStatus::Garbled);
}
