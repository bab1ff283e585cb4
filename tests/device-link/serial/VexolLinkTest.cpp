// The link layer alone, against a pseudo-terminal whose other end the test plays by hand: the
// frames it writes, how it numbers, acknowledges and repeats, and its log. Virtual time.
#include "device-link/VexolLink.h"

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/SerialDevice.h"

#include <gtest/gtest.h>

#include <QFile>

#include <chrono>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// The device end of the line, played by the test.
class Peer
{
public:
    Peer() : line(platform::OpenPseudoTerminal(name)) {}

    void Send(const Bytes& frame, const Bytes& insertedRaw = {})
    {
        Bytes wire = insertedRaw;
        SlipEncode(frame.data(), int(frame.size()), wire);
        line->Write(wire.data(), int(wire.size()), 1000);
    }
    void SendData(BYTE seq, BYTE ack, WORD address, const Bytes& payload)
    {
        BYTE f[vexol::kMaxFrame];
        const int n = BuildVexolDataFrame(seq, ack, address, payload.data(), int(payload.size()), f);
        Send(Bytes(f, f + n));
    }
    void SendAck(BYTE ack)
    {
        BYTE f[2];
        Send(Bytes(f, f + BuildVexolAckFrame(ack, f)));
    }

    // Frames the link has written so far (waits briefly, in real time, for the first).
    std::vector<Bytes> Frames(int waitMs = 200)
    {
        std::vector<Bytes> frames;
        BYTE buffer[256];
        int n = line->Read(buffer, int(sizeof buffer), DWORD(waitMs));
        while (n > 0) {
            for (int i = 0; i < n; ++i)
                if (decoder.Feed(buffer[i]) == SlipDecoder::Event::Frame)
                    frames.emplace_back(decoder.Data(), decoder.Data() + decoder.Length());
            n = line->Read(buffer, int(sizeof buffer), 20);
        }
        return frames;
    }

    CString name;
    std::unique_ptr<platform::SerialDevice> line;
    SlipDecoder decoder;
};

Bytes withoutCrc(const Bytes& frame) { return Bytes(frame.begin(), frame.end() - 1); }

class VexolLinkTest : public ::testing::Test
{
protected:
    VexolLinkTest() : scope(clock) {}

    // Lets the link read what the peer sent (the line delivers it in real time).
    bool Receive(Bytes* payload = nullptr, int* group = nullptr)
    {
        link.WaitInput(1000);
        BYTE buffer[vexol::kMaxPayload];
        int length = 0;
        int g = 0;
        const bool got = link.Receive(buffer, length, g);
        if (payload)
            payload->assign(buffer, buffer + length);
        if (group)
            *group = g;
        return got;
    }

    void OpenSynchronised()
    {
        ASSERT_TRUE(peer.line);
        ASSERT_TRUE(link.Open(peer.name, 9600, 1));
        link.TxStep();
        ASSERT_EQ(peer.Frames().size(), 1u);
        peer.SendData(1, 1, 0x21, {0x00, 0x02, 0x01, 0x00, 0x00});
        Receive();
        ASSERT_EQ(link.GetState(), CVexolLink::kSynchronised);
        link.TxStep(); // acknowledges the device's frame 1
        ASSERT_EQ(peer.Frames(), (std::vector<Bytes>{{0xF4, VexolCrc8((const BYTE*)"\xF4", 1)}}));
    }

    platform::TestClock clock;
    platform::ScopedClock scope;
    Peer peer;
    CVexolLink link;
};

} // namespace

TEST_F(VexolLinkTest, OpeningAMissingPortFailsAndLeavesTheLinkClosed)
{
    EXPECT_FALSE(link.Open("/dev/does-not-exist-vimco", 9600, 1));
    EXPECT_EQ(link.GetState(), CVexolLink::kClosed);
}

TEST_F(VexolLinkTest, FirstFrameIsTheSyncRequestAndANumberedReplySynchronises)
{
    ASSERT_TRUE(link.Open(peer.name, 9600, 1));
    EXPECT_EQ(link.GetState(), CVexolLink::kOpen);
    link.TxStep();
    const auto frames = peer.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(withoutCrc(frames[0]), (Bytes{0xF1, 0x00, 0x21, 0x00, 0x02, 0x01}));

    peer.SendData(3, 1, 0x21, {0x00, 0x02, 0x01, 0x00, 0x00});
    Bytes payload;
    int group = 0;
    EXPECT_TRUE(Receive(&payload, &group));
    EXPECT_EQ(link.GetState(), CVexolLink::kSynchronised);
    EXPECT_EQ(group, 0x20);
    EXPECT_EQ(payload, (Bytes{0x00, 0x02, 0x01, 0x00, 0x00}));
    EXPECT_FALSE(link.IsTxPending()); // the sync request was acknowledged in the reply
    link.TxStep();
    const auto ack = peer.Frames();
    ASSERT_EQ(ack.size(), 1u);
    EXPECT_EQ(ack[0][0], 0xF0 | (3 << 2));
}

// A program started anew on a device that answered the program before it late: that answer is
// the first frame on the line, and the device, holding the old link's numbers, drops our sync as
// a repetition and says which number it accepted last.
TEST_F(VexolLinkTest, AFrameSentBeforeTheSyncIsNotTakenForItsAnswer)
{
    ASSERT_TRUE(link.Open(peer.name, 9600, 1));
    link.TxStep();
    ASSERT_EQ(peer.Frames().size(), 1u); // the sync, number 1

    // The late answer: numbered, acknowledging nothing of ours. Acknowledged, not delivered, and
    // the link still synchronising.
    peer.SendData(2, 0, 0x21, {0x00, 0x02, 0x01, 0x00, 0x00});
    EXPECT_FALSE(Receive());
    EXPECT_EQ(link.GetState(), CVexolLink::kOpen);
    link.TxStep();
    auto frames = peer.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][0], 0xF0 | (2 << 2));

    // The device's answer to the sync: it accepted 2 last. The sync goes again as number 3.
    peer.SendAck(2);
    EXPECT_FALSE(Receive());
    link.TxStep();
    frames = peer.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(withoutCrc(frames[0]), (Bytes{0xF0 | 3, 0x00, 0x21, 0x00, 0x02, 0x01}));

    // Taken and answered: synchronised, and the answer delivered.
    peer.SendData(3, 3, 0x21, {0x00, 0x02, 0x01, 0x00, 0x00});
    Bytes payload;
    EXPECT_TRUE(Receive(&payload));
    EXPECT_EQ(link.GetState(), CVexolLink::kSynchronised);
    EXPECT_EQ(payload, (Bytes{0x00, 0x02, 0x01, 0x00, 0x00}));
    EXPECT_FALSE(link.IsTxPending());
}

TEST_F(VexolLinkTest, SequenceRulesForTheDevicesFrames)
{
    OpenSynchronised();

    // Unnumbered: delivered, not acknowledged.
    peer.SendData(0, 0, 0xA1, {0x01, 0x50, 0x71, 0x00, 0x01});
    Bytes payload;
    EXPECT_TRUE(Receive(&payload));
    EXPECT_EQ(payload.size(), 5u);
    link.TxStep();
    EXPECT_TRUE(peer.Frames(50).empty());

    // The next number: delivered and acknowledged.
    peer.SendData(2, 0, 0x21, {0x01, 0x00, 0x01, 0x02, 0x11});
    EXPECT_TRUE(Receive());
    link.TxStep();
    auto frames = peer.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][0], 0xF0 | (2 << 2));

    // The same number again: dropped, and frame 2 acknowledged again.
    peer.SendData(2, 0, 0x21, {0x01, 0x00, 0x01, 0x02, 0x11});
    EXPECT_FALSE(Receive());
    link.TxStep();
    frames = peer.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][0], 0xF0 | (2 << 2));
}

TEST_F(VexolLinkTest, AcknowledgementsRideInDataFramesAndAWrongOneRepeatsAtOnce)
{
    OpenSynchronised();
    // The device sends frame 2; before we acknowledge it, a request is queued: one data frame
    // carries both.
    peer.SendData(2, 0, 0x21, {0x01, 0x00, 0x01, 0x02, 0x11});
    EXPECT_TRUE(Receive());
    const BYTE request[] = {0x01, 0x00, 0x01};
    ASSERT_TRUE(link.QueueTx(request, 3, 0x20));
    EXPECT_FALSE(link.QueueTx(request, 3, 0x20)); // one message at a time
    link.TxStep();
    auto frames = peer.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(withoutCrc(frames[0]), (Bytes{0xF0 | (2 << 2) | 2, 0x00, 0x21, 0x01, 0x00, 0x01}));

    // The device acknowledges an older frame: ours goes out again at once, same number.
    peer.SendAck(1);
    EXPECT_FALSE(Receive());
    link.TxStep();
    frames = peer.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][0] & 0x03, 2);

    // Acknowledged: delivered.
    peer.SendAck(2);
    EXPECT_FALSE(Receive());
    EXPECT_FALSE(link.IsTxPending());

    // A stale acknowledgement asks for nothing while nothing is in flight, and never counts for
    // a message queued but not yet sent: that one still goes out, with the next number.
    peer.SendAck(1);
    EXPECT_FALSE(Receive());
    link.TxStep();
    EXPECT_TRUE(peer.Frames(50).empty());
    ASSERT_TRUE(link.QueueTx(request, 3, 0x20));
    peer.SendAck(2);
    EXPECT_FALSE(Receive());
    EXPECT_TRUE(link.IsTxPending());
    link.TxStep();
    frames = peer.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][0] & 0x03, 3);
}

TEST_F(VexolLinkTest, XoffHoldsTransmissionAtMost3000Ms)
{
    OpenSynchronised();
    const BYTE request[] = {0x01, 0x00, 0x01};
    ASSERT_TRUE(link.QueueTx(request, 3, 0x20));
    // XOFF, then an acknowledgement frame, so the read ends at once.
    BYTE ack[2];
    BuildVexolAckFrame(1, ack);
    peer.Send(Bytes(ack, ack + 2), {vexol::kXoff});
    Receive();
    link.TxStep();
    EXPECT_TRUE(peer.Frames(50).empty());
    clock.Advance(3000);
    link.TxStep();
    EXPECT_EQ(link.GetState(), CVexolLink::kSynchronised);
    clock.Advance(2);
    link.TxStep();
    EXPECT_EQ(link.GetState(), CVexolLink::kClosed);
}

TEST_F(VexolLinkTest, GarbledFramesAreDroppedWithALogLine)
{
    link.SetLogging(true);
    const CString path = platform::StatePath("VexolLinkTest.log");
    ASSERT_TRUE(link.OpenLog(path));
    OpenSynchronised();
    const struct
    {
        Bytes frame;
        const char* logged;
    } cases[] = {
        {{0xF2, 0x00, 0x21, 0x01, 0x00}, "Rx frame dropped (CRC error): f2 00 21 01 00"},
        {{0xF2, VexolCrc8((const BYTE*)"\xF2", 1)}, "Rx frame dropped (data frame without address)"},
    };
    for (const auto& c : cases) {
        peer.Send(c.frame);
        EXPECT_FALSE(Receive());
    }
    link.CloseLog();
    QFile file(path.ToQString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    EXPECT_TRUE(log.startsWith("VIMCO Vexol Over Serial Log\r\n"));
    for (const auto& c : cases)
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
    EXPECT_TRUE(log.contains("] Socket Synchronised\r\n"));
    EXPECT_TRUE(log.contains("] Tx - f1 00 21 00 02 01 "));
}

TEST_F(VexolLinkTest, NoLogFileWhileLoggingIsOff)
{
    const CString path = platform::StatePath("VexolLinkOff.log");
    link.SetLogging(false);
    EXPECT_FALSE(link.OpenLog(path));
    OpenSynchronised();
    EXPECT_FALSE(QFile::exists(path.ToQString()));
}
