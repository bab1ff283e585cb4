// The multipoint frames as pure functions: what the link and the simulated device both decode.
#include "device-link/VexolFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// The CRC covers just the bytes passed in and goes last. An empty list therefore becomes a
// one-byte frame, which the "CRC only" row below uses.
Bytes withCrc(Bytes bytes)
{
    bytes.push_back(VexolCrc8(bytes.data(), int(bytes.size())));
    return bytes;
}

} // namespace

TEST(MultipointFrame, AddressesGoOutWithAndWithoutBit7)
{
    BYTE frame[vexol::kMaxFrame];
    // The poll frame keeps bit 7 of the address and is just address and CRC, 2 bytes. The data
    // frame clears it, so 0x85 goes out as 0x05, followed by the group with its high byte first,
    // the message and the CRC: 1 + 2 + 3 + 1 = 7.
    ASSERT_EQ(BuildMultipointPollFrame(0x85, frame), 2);
    EXPECT_EQ(Bytes(frame, frame + 2), withCrc({0x85}));
    const BYTE read[] = {0x01, 0x00, 0x01};
    ASSERT_EQ(BuildMultipointDataFrame(0x85, 0x0020, read, 3, frame), 7);
    EXPECT_EQ(Bytes(frame, frame + 7), withCrc({0x05, 0x00, 0x20, 0x01, 0x00, 0x01}));
    // A message longer than a frame carries is refused, never cut.
    BYTE big[vexol::kMaxPayload + 1] = {};
    EXPECT_EQ(BuildMultipointDataFrame(0x05, 0x20, big, vexol::kMaxPayload + 1, frame), -1);
    EXPECT_EQ(BuildMultipointDataFrame(0x05, 0x20, big, vexol::kMaxPayload, frame), vexol::kMaxFrame);
}

TEST(MultipointFrame, EveryLengthIsCheckedBeforeAnythingIsRead)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        MultipointFrameError error;
        bool shortAnswer;
        int payloadLength;
    };
    // The CRC makes this one byte longer than kMaxFrame and is itself correct, so length alone is
    // the reason for the refusal.
    Bytes tooLong(vexol::kMaxFrame, 0x00);
    tooLong = withCrc(tooLong);
    Bytes badCrc = withCrc({0x05, 0x00, 0x20, 0x01, 0x00, 0x01, 0x02, 0x11});
    // Flipping every bit of the last byte makes the CRC wrong whatever its right value is.
    badCrc.back() ^= 0xFF;
    // Apart from the empty and "bad CRC" rows, each CRC is right, so the length decides the
    // outcome. The payload is what remains after address, two group bytes and CRC: the reply has 9
    // bytes, 9 - 4 = 5.
    const Case cases[] = {
        {"empty", {}, MultipointFrameError::TooShort, false, 0},
        {"CRC only", withCrc({}), MultipointFrameError::None, true, 0},
        {"address and CRC", withCrc({0x05}), MultipointFrameError::None, true, 0},
        {"three bytes", withCrc({0x05, 0x00}), MultipointFrameError::NoPayload, false, 0},
        {"no message", withCrc({0x05, 0x00, 0x20}), MultipointFrameError::ShortMessage, false, 0},
        {"one message byte", withCrc({0x05, 0x00, 0x20, 0x01}), MultipointFrameError::ShortMessage, false, 1},
        {"two message bytes", withCrc({0x05, 0x00, 0x20, 0x01, 0x00}), MultipointFrameError::ShortMessage, false, 2},
        {"reply", withCrc({0x05, 0x00, 0x20, 0x01, 0x00, 0x01, 0x02, 0x11}), MultipointFrameError::None, false, 5},
        {"bad CRC", badCrc, MultipointFrameError::BadCrc, false, 0},
        {"too long", tooLong, MultipointFrameError::TooLong, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MultipointFrame frame;
        EXPECT_EQ(DecodeMultipointFrame(c.bytes.data(), int(c.bytes.size()), frame), c.error);
        // A refused frame is judged by its error alone; its fields are compared only after a
        // successful decode.
        if (c.error == MultipointFrameError::None) {
            EXPECT_EQ(frame.shortAnswer, c.shortAnswer);
            EXPECT_EQ(frame.payloadLength, c.payloadLength);
        }
    }
    MultipointFrame frame;
    // The group goes in as 0x002F and comes out as 0x20, so the low four bits must not reach the
    // caller's group.
    const Bytes reply = withCrc({0x05, 0x00, 0x2F, 0x01, 0x00, 0x01, 0x02, 0x11});
    ASSERT_EQ(DecodeMultipointFrame(reply.data(), int(reply.size()), frame), MultipointFrameError::None);
    EXPECT_EQ(frame.group, 0x20);
    EXPECT_EQ(Bytes(frame.payload, frame.payload + frame.payloadLength), (Bytes{0x01, 0x00, 0x01, 0x02, 0x11}));
    // Bit 7 does not count in the comparison: 0x05 matches 0x85, while 0x86 differs in the lower
    // bits too.
    EXPECT_TRUE(MultipointAddressMatches(frame.address, 0x85));
    EXPECT_FALSE(MultipointAddressMatches(frame.address, 0x86));
}
