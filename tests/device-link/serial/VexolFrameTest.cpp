// The Vexol wire format as pure functions: SLIP with the flow-control escapes, the frame layout
// and its checks.
#include "device-link/VexolFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Encoding passes through here so that an expected wire image can be compared as one vector, END
// bytes included.
Bytes encode(const Bytes& in)
{
    Bytes out;
    SlipEncode(in.data(), int(in.size()), out);
    return out;
}

// Everything a run of wire bytes produced: the finished frames in order, and a count for each
// other event the decoder reports, so a test can also check that nothing extra happened.
struct Decoded
{
    std::vector<Bytes> frames;
    int xon = 0;
    int xoff = 0;
    int overflows = 0;
};

// Feeds one decoder byte by byte, so its state carries over from frame to frame as on a real line.
// A smaller max lets a test reach the overflow with a few bytes.
Decoded decode(const Bytes& wire, int max = vexol::kMaxFrame)
{
    SlipDecoder decoder(max);
    Decoded d;
    for (BYTE b : wire) {
        switch (decoder.Feed(b)) {
        case SlipDecoder::Event::Frame:
            // Copied at once, because the next Feed goes on working in the same decoder.
            d.frames.emplace_back(decoder.Data(), decoder.Data() + decoder.Length());
            break;
        case SlipDecoder::Event::Xon:
            ++d.xon;
            break;
        case SlipDecoder::Event::Xoff:
            ++d.xoff;
            break;
        case SlipDecoder::Event::Overflow:
            ++d.overflows;
            break;
        case SlipDecoder::Event::None:
            break;
        }
    }
    return d;
}

} // namespace

TEST(VexolFrame, ReservedBytesAreEscapedOnTheWayOutAndComeBackUnchanged)
{
    // The four reserved bytes stand between two ordinary ones, which must pass through unescaped.
    const Bytes payload = {0x01, 0x11, 0x13, 0xC0, 0xDB, 0x02};
    const Bytes wire = encode(payload);
    // Each reserved byte becomes 0xDB and a substitute: 0x11 gives DB DE, 0x13 gives DB DF, 0xC0
    // gives DB DC and 0xDB gives DB DD. With an END at both ends, six payload bytes make 2 + 2 + 4
    // * 2 = 12 on the wire.
    EXPECT_EQ(wire, (Bytes{0xC0, 0x01, 0xDB, 0xDE, 0xDB, 0xDF, 0xDB, 0xDC, 0xDB, 0xDD, 0x02, 0xC0}));
    const Decoded d = decode(wire);
    ASSERT_EQ(d.frames.size(), 1u);
    EXPECT_EQ(d.frames[0], payload);
}

TEST(VexolFrame, DecoderHandlesFlowControlEmptyFramesAndOverlongFrames)
{
    // Leading END bytes are not frames.
    Decoded d = decode({0xC0, 0xC0, 0x01, 0x02, 0xC0});
    ASSERT_EQ(d.frames.size(), 1u);
    EXPECT_EQ(d.frames[0], (Bytes{0x01, 0x02}));

    // XON and XOFF inside a frame (even right after an escape) are acted on, never stored.
    d = decode({0xC0, 0x01, 0x13, 0x02, 0xDB, 0x11, 0xDC, 0x03, 0xC0});
    ASSERT_EQ(d.frames.size(), 1u);
    // The 0xC0 comes from 0xDB and 0xDC with an XON between them, so a flow-control byte must
    // leave a pending escape pending.
    EXPECT_EQ(d.frames[0], (Bytes{0x01, 0x02, 0xC0, 0x03}));
    EXPECT_EQ(d.xoff, 1);
    EXPECT_EQ(d.xon, 1);

    // A frame longer than the limit is discarded; decoding resumes with the next byte.
    Bytes wire = {0xC0, 1, 2, 3, 4, 5, 0xC0, 0x07, 0x08, 0xC0};
    // With a limit of 4 the fifth byte overflows. The END after it then closes an empty frame,
    // which is not reported, and 7, 8 form the only frame.
    d = decode(wire, 4);
    EXPECT_EQ(d.overflows, 1);
    ASSERT_EQ(d.frames.size(), 1u);
    EXPECT_EQ(d.frames[0], (Bytes{0x07, 0x08}));
}

TEST(VexolFrame, SyncFrameLayout)
{
    const BYTE read0002[] = {0x00, 0x02, 0x01};
    BYTE frame[vexol::kMaxFrame];
    // One header byte, two address bytes with the high one first, three payload bytes and the CRC
    // make 7. The header is 0xF0 | ack << 2 | seq, here 0xF1.
    const int n = BuildVexolDataFrame(1, 0, 0x0021, read0002, 3, frame);
    ASSERT_EQ(n, 7);
    EXPECT_EQ(Bytes(frame, frame + 6), (Bytes{0xF1, 0x00, 0x21, 0x00, 0x02, 0x01}));
    EXPECT_EQ(frame[6], VexolCrc8(frame, 6));

    // An acknowledgement is just header and CRC, without an address: 0xF0 | 2 << 2 is 0xF8.
    EXPECT_EQ(BuildVexolAckFrame(2, frame), 2);
    EXPECT_EQ(frame[0], 0xF8);

    BYTE big[vexol::kMaxPayload + 1] = {};
    EXPECT_EQ(BuildVexolDataFrame(1, 0, 0x21, big, vexol::kMaxPayload + 1, frame), -1);

    // Number 0 marks an unnumbered frame, so the count runs 1, 2, 3 and back to 1, and 0 occurs
    // only as a starting value.
    EXPECT_EQ(VexolNextSeq(0), 1);
    EXPECT_EQ(VexolNextSeq(1), 2);
    EXPECT_EQ(VexolNextSeq(3), 1);
}

TEST(VexolFrame, DecodeChecksLengthCrcAndAddress)
{
    // Takes its bytes by value and appends the CRC of all of them, so a case built with it can
    // fail only for its length or its layout.
    auto withCrc = [](Bytes b) {
        b.push_back(VexolCrc8(b.data(), int(b.size())));
        return b;
    };
    struct Case
    {
        const char* name;
        Bytes bytes;
        VexolFrameError error;
    };
    // Already kMaxFrame bytes long; the CRC added below takes it one byte past the limit.
    Bytes tooLong(vexol::kMaxFrame, 0xF1);
    const Case cases[] = {
        {"empty", {}, VexolFrameError::TooShort},
        {"one byte", {0xF0}, VexolFrameError::TooShort},
        {"acknowledgement", withCrc({0xF4}), VexolFrameError::None},
        {"bad CRC", {0xF4, 0x00}, VexolFrameError::BadCrc},
        {"numbered 2-byte frame has no address", withCrc({0xF1}), VexolFrameError::Truncated},
        {"3-byte frame ends inside the address", withCrc({0xF1, 0x00}), VexolFrameError::Truncated},
        {"data frame without payload", withCrc({0xF1, 0x00, 0x21}), VexolFrameError::None},
        {"data frame", withCrc({0xF6, 0x00, 0x41, 0x01, 0x00, 0x01, 0x12, 0x34}), VexolFrameError::None},
        {"longer than 48 payload bytes", withCrc(tooLong), VexolFrameError::TooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VexolFrame f;
        EXPECT_EQ(DecodeVexolFrame(c.bytes.data(), int(c.bytes.size()), f), c.error);
    }

    const Bytes data = withCrc({0xF6, 0x00, 0x41, 0x01, 0x00, 0x01, 0x12, 0x34});
    VexolFrame f;
    ASSERT_EQ(DecodeVexolFrame(data.data(), int(data.size()), f), VexolFrameError::None);
    EXPECT_FALSE(f.ackOnly);
    // Header 0xF6 holds the number in its two lowest bits (2) and the acknowledgement in the two
    // above them (1). Address 0x0041 gives group 0x40.
    EXPECT_EQ(f.seq, 2);
    EXPECT_EQ(f.ackSeq, 1);
    EXPECT_EQ(f.group, 0x40);
    EXPECT_EQ(Bytes(f.payload, f.payload + f.payloadLength), (Bytes{0x01, 0x00, 0x01, 0x12, 0x34}));
}
