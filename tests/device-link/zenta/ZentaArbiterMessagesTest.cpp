// The arbiter messages: every layout built and parsed, golden bytes, and a parser that refuses
// what it cannot read whole.
#include "device-link/zenta/ZentaArbiterMessages.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Fields other than the code keep the defaults of ZArbMessage. The golden cases lean on this: a
// field they leave unset has to come out as zero bits, like the low nibble of 0x40 in CONN_OPEN.
ZArbMessage Make(BYTE code)
{
    ZArbMessage m;
    m.code = code;
    return m;
}

// A field that a layout does not carry must stay at its default here, because the round trip
// compares whole structs and the parser has no bytes to restore it from.
std::vector<ZArbMessage> Samples()
{
    std::vector<ZArbMessage> out;
    ZArbMessage m = Make(ARB_QUERY);
    out.push_back(m);
    m = Make(ARB_QUERY_R);
    m.capability = ZAM_CAPABILITY;
    out.push_back(m);
    m = Make(ARBITER_HANDOVER);
    m.node = 7;
    m.noSeek = true;
    out.push_back(m);
    m = Make(LINES_INFORM);
    m.mask = 0x7FF0;
    m.node = 4;
    out.push_back(m);
    m = Make(LINES_PERMIT);
    m.mask = 0x3C00;
    out.push_back(m);
    m = Make(SEEK_CLIENT);
    m.nodeHigh = 1;
    m.nodeLow = 15;
    m.videoSystem = 1;
    out.push_back(m);
    m = Make(CLIENT_LOGON);
    // The logon repeats the node byte of the seek: 0x14 is arbiter 1 in the high nibble and node 4
    // in the low one.
    m.seek1 = 0x14;
    m.seek2 = 1;
    m.capability = ZAM_CAPABILITY;
    out.push_back(m);
    m = Make(CLIENT_POLL);
    m.node = 4;
    out.push_back(m);
    m = Make(CLIENT_POLL_R);
    m.node = 4;
    out.push_back(m);
    BYTE connectionCodes[] = {CONN_OPEN, CONN_OPEN_R, CONN_OPEN_ACK, CMD_CONN_OPEN_ERROR,
                              CONN_CLOSE_REQ, CONN_CLOSE, CONN_INFORM};
    for (BYTE c : connectionCodes) {
        m = Make(c);
        m.address = 0x1234;
        m.nodeHigh = 3;
        m.nodeLow = 4;
        // Derived from the code so that the samples vary: CONN_OPEN is 0x14, which gives 17 + 20 %
        // 7 = 23 with both flags clear. The range 17 to 23 fits the six bits above the two flags.
        m.connection = 17 + c % 7;
        m.shared = c & 1;
        m.serverEnd = c & 2;
        out.push_back(m);
    }
    m = Make(NOREG_INFORM);
    m.nodeHigh = 4;
    m.address = 0x1000;
    m.lastAddress = 0x1FFF;
    out.push_back(m);
    m = Make(DLC_REQUEST);
    m.nodeHigh = 4;
    m.nodeLow = 1;
    m.mode = 2;
    m.defaultA = 20;
    m.lineCount = 3;
    out.push_back(m);
    BYTE adjustCodes[] = {DLC_ADJUST, DLC_AJUST_R, DLC_ADJUST_ERROR, DLC_INFORM};
    for (BYTE c : adjustCodes) {
        m = Make(c);
        m.nodeHigh = 4;
        m.nodeLow = 1;
        m.mode = 1;
        m.defaultA = 20;
        m.defaultB = 21;
        m.maskAB = 0x4000;
        m.maskBA = 0x4000;
        // Only the two answers name the node that sends them. DLC_ADJUST carries a zero in that
        // byte and DLC_INFORM ends before it, so a value there would not fit the layout.
        m.answering = (c == DLC_AJUST_R || c == DLC_ADJUST_ERROR) ? 1 : 0;
        out.push_back(m);
    }
    m = Make(DLC_RELEASE);
    m.nodeHigh = 4;
    m.nodeLow = 1;
    out.push_back(m);
    return out;
}

} // namespace

TEST(ArbiterMessages, EveryLayoutRoundTrips)
{
    const auto samples = Samples();
    // Adding a sample means raising this count; it catches a layout dropped from the list by
    // accident.
    ASSERT_EQ(samples.size(), 23u);
    for (const ZArbMessage& m : samples) {
        // Zero-filled because the loop below also parses lengths beyond the built message, up to
        // the whole buffer.
        BYTE bytes[ZAM_MAX_LENGTH] = {};
        const int length = ZAM_Build(m, bytes);
        ASSERT_EQ(length, ZAM_Length(m.code)) << "code " << int(m.code);
        ZArbMessage back;
        ASSERT_TRUE(ZAM_Parse(bytes, length, &back)) << "code " << int(m.code);
        EXPECT_EQ(back, m) << "code " << int(m.code);
        // Every shorter or longer form is refused.
        for (int l = 0; l <= ZAM_MAX_LENGTH; ++l) {
            if (l != length) {
                EXPECT_FALSE(ZAM_Parse(bytes, l, &back)) << "code " << int(m.code) << " length " << l;
            }
        }
    }
}

TEST(ArbiterMessages, GoldenBytes)
{
    struct Case
    {
        ZArbMessage message;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases;
    ZArbMessage m = Make(ARB_QUERY_R);
    m.capability = ZAM_CAPABILITY;
    cases.push_back({m, {0x02, 0x81, 0x88}});
    m = Make(CONN_OPEN);
    // The server id takes the upper twelve bits and a node the lowest nibble: 0x1234, sent high
    // byte first as 0x12, 0x34.
    m.address = (0x123 << 4) | 4;
    m.nodeHigh = 4;
    m.shared = true;
    m.serverEnd = true;
    cases.push_back({m, {0x14, 0x12, 0x34, 0x40, 0x03}});
    m = Make(DLC_REQUEST);
    m.nodeHigh = 4;
    m.nodeLow = 6;
    m.mode = 2;
    m.defaultA = 20;
    m.lineCount = 2;
    // Mode and default number share the third byte: (2 << 6) | 20 = 0x94. The line count sits in
    // the high nibble of the fourth: 2 << 4 = 0x20.
    cases.push_back({m, {0x20, 0x46, 0x94, 0x20}});
    m = Make(DLC_ADJUST);
    m.nodeHigh = 4;
    m.nodeLow = 6;
    m.mode = 2;
    m.defaultA = 20;
    m.defaultB = 21;
    m.maskAB = 0x4000;
    m.maskBA = 0x2000;
    cases.push_back({m, {0x21, 0x46, 0x94, 0x15, 0x40, 0x00, 0x20, 0x00, 0x00}});
    m = Make(NOREG_INFORM);
    m.nodeLow = 4;
    m.address = 0x0010;
    m.lastAddress = 0xFFFF;
    cases.push_back({m, {0x1D, 0x04, 0x00, 0x10, 0xFF, 0xFF}});
    for (const Case& c : cases) {
        BYTE bytes[ZAM_MAX_LENGTH];
        int length = ZAM_Build(c.message, bytes);
        EXPECT_EQ(std::vector<BYTE>(bytes, bytes + length), c.bytes) << "code " << int(c.message.code);
    }
}

TEST(ArbiterMessages, OutOfRangeFieldsAreNotBuilt)
{
    BYTE bytes[ZAM_MAX_LENGTH];
    ZArbMessage m = Make(DLC_REQUEST);
    m.lineCount = 8;
    EXPECT_EQ(ZAM_Build(m, bytes), 0);
    m = Make(DLC_ADJUST);
    // Mode 3 would fit its two bits, yet it is refused, so the range check is on the meaning and
    // not on the width. A refusal is a length of 0.
    m.mode = 3;
    EXPECT_EQ(ZAM_Build(m, bytes), 0);
    m = Make(0x30);
    EXPECT_EQ(ZAM_Build(m, bytes), 0);
}

TEST(ArbiterMessages, ParserTakesOnlyWholeWellFormedMessages)
{
    // The fixed seed repeats the same 200000 inputs on each run, so a failure can be reproduced.
    std::mt19937 random(4711);
    int accepted = 0;
    for (int i = 0; i < 200000; ++i) {
        const int length = static_cast<int>(random() % 12);
        std::vector<BYTE> bytes(length);
        for (BYTE& b : bytes)
            b = static_cast<BYTE>(random());
        // Purely random first bytes would seldom hit a known code, so about half of the non-empty
        // inputs get one from 0 to 0x29.
        if (length && (random() & 1))
            bytes[0] = static_cast<BYTE>(random() % 0x2A); // mostly known codes
        ZArbMessage m;
        if (!ZAM_Parse(bytes.data(), length, &m))
            continue;
        ++accepted;
        ASSERT_EQ(length, ZAM_Length(bytes[0]));
        BYTE rebuilt[ZAM_MAX_LENGTH];
        // Rebuilding proves more than acceptance: if the parser ignored a stray bit, the rebuilt
        // bytes would lack it and the comparison would fail.
        ASSERT_EQ(ZAM_Build(m, rebuilt), length);
        ASSERT_EQ(std::vector<BYTE>(rebuilt, rebuilt + length), bytes) << "every bit accounted for";
    }
    // Without a floor the test would also pass with a parser that refuses everything.
    EXPECT_GT(accepted, 1000);
    ZArbMessage m;
    EXPECT_FALSE(ZAM_Parse(nullptr, 0, &m));
}
