// The data link: frame layout, CRC, the receive checks and two links talking over the cable.
#include "ZentaRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using zenta_test::Node;
using zenta_test::RunFields;
using zenta_test::ServerHeard;

namespace {

std::vector<BYTE> Lay(std::vector<BYTE> payload, bool port, bool numbered, bool ma, BYTE seq = 0)
{
    ZDFrameRequest r;
    r.payload = payload.data();
    r.length = static_cast<BYTE>(payload.size());
    r.hasPort = port;
    r.port = 0x29;
    r.numbered = numbered;
    r.destination = 5;
    BYTE out[52] = {};
    int lines = ZD_LayOutFrame(r, ma, seq, 3, out);
    return std::vector<BYTE>(out, out + lines * 4);
}

} // namespace

TEST(DataLinkFrames, GoldenLayouts)
{
    EXPECT_EQ(Lay({0xAA, 0xBB}, false, true, false, 2), (std::vector<BYTE>{0xE4, 0x10, 0xAA, 0xBB}));
    EXPECT_EQ(Lay({1, 2, 3}, false, false, false), (std::vector<BYTE>{0xE8, 1, 2, 3}));
    std::vector<BYTE> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<BYTE> f = Lay(ten, true, false, false);
    ASSERT_EQ(f.size(), 16u);
    EXPECT_EQ(f[0], 0xE1);
    EXPECT_EQ(f[1], 0x44);
    EXPECT_EQ(f[2], 0x00);
    EXPECT_EQ(f[3], 0x00);
    EXPECT_EQ(f[4], 0x29);
    EXPECT_EQ(0, std::memcmp(f.data() + 5, ten.data(), 10));
    EXPECT_EQ(f[15], ZD_Crc8(f.data(), 15));
    // On the shared line at most 12 bytes: 9 payload bytes, port, address, header and CRC are 13.
    EXPECT_TRUE(Lay({1, 2, 3, 4, 5, 6, 7, 8, 9}, true, true, true, 1).empty());
    std::vector<BYTE> ma = Lay({1, 2, 3, 4, 5, 6, 7, 8}, true, true, true, 1);
    ASSERT_EQ(ma.size(), 12u);
    EXPECT_EQ(ma[0], 0xFB) << "three lines counted in the header, sequence 1, port byte";
    EXPECT_EQ(ma[1], 0x53) << "destination 5, source 3";
    // 48 bytes and a port byte fill 13 lines; more does not fit.
    EXPECT_EQ(Lay(std::vector<BYTE>(48, 7), true, true, false, 1).size(), 52u);
    EXPECT_TRUE(Lay(std::vector<BYTE>(50, 7), true, true, false, 1).empty());
    EXPECT_TRUE(Lay({}, false, false, false).empty());
}

TEST(DataLinkFrames, Crc8)
{
    const BYTE abc[3] = {'a', 'b', 'c'};
    EXPECT_EQ(ZD_Crc8(abc, 3), 0x78);
    EXPECT_EQ(ZD_Crc8(abc, 0), 0x00);
}

class ArbiterLineTest : public ::testing::Test
{
protected:
    ArbiterLineTest() : node(&cable) {}
    void SetUp() override
    {
        ASSERT_EQ(ZA_Init(node.z), Z_OK);
        node.Field();
        // Lines that start frames bring the arbiter channel's receiver into step.
        const BYTE start[4] = {0xE8, 0x0C, 0x1F, 0x01};
        for (int i = 0; i < 4; ++i) {
            cable.Inject(0x8000, start);
            node.Field();
        }
        BYTE buffer[16];
        int length;
        BYTE source;
        while (ZT_ReceiveArbiterServer(node.z, buffer, &length, &source) == Z_OK) {
        }
        while (ZT_ReceiveArbiterClient(node.z, buffer, &length, &source, false) == Z_OK) {
        }
    }
    void Line(std::initializer_list<int> bytes)
    {
        BYTE b[4];
        int i = 0;
        for (int v : bytes)
            b[i++] = static_cast<BYTE>(v);
        cable.Inject(0x8000, b);
        node.Field([this] { heard.Take(node.z); });
    }
    sim::VideoCable cable;
    Node node;
    ServerHeard heard;
};

TEST_F(ArbiterLineTest, OneLineFrameReachesTheArbiterSockets)
{
    Line({0xE8, 0x01, 0x02, 0x03});
    ASSERT_EQ(heard.messages.size(), 1u);
    EXPECT_EQ(heard.messages[0].bytes.size(), 3u);
    EXPECT_EQ(heard.messages[0].bytes[0], 0x01);
    EXPECT_EQ(heard.messages[0].source, 15);
}

TEST_F(ArbiterLineTest, HeaderLongerThanTheFrameIsDropped)
{
    // Length byte 0x16: one line, three fill bytes, so the header alone is longer than the line.
    Line({0xE0, 0x16, 0x01, 0x02});
    EXPECT_EQ(node.z.iface.lastError, 0x28);
    EXPECT_TRUE(heard.messages.empty());
    // The receiver takes the next frame as usual.
    Line({0xE8, 0x01, 0x02, 0x03});
    EXPECT_EQ(heard.messages.size(), 1u);
}

TEST_F(ArbiterLineTest, OwnLineLoopsBackButIsNotTakenAgain)
{
    // A one-line frame sent by this node on the arbiter line comes back in its receive slot.
    ZDFrameRequest r;
    const BYTE payload[3] = {7, 8, 9};
    r.payload = payload;
    r.length = 3;
    ASSERT_EQ(ZD_PutTxFrameInBuffer(node.z, r), Z_OK);
    const BYTE poll[4] = {0xE8, 0x0C, 0x2F, 0x01};
    ZD_SetMaPoll(node.z, 1, 0, poll, 1);
    for (int i = 0; i < 3; ++i)
        node.Field([this] { heard.Take(node.z); });
    bool sent = false;
    for (const auto& s : cable.History())
        sent = sent || (s.bytes[0] == 0xE8 && s.bytes[1] == 7);
    EXPECT_TRUE(sent);
    int got7 = 0;
    for (const auto& m : heard.messages)
        got7 += m.bytes[0] == 7;
    EXPECT_EQ(got7, 0) << "the echo of the own line is not passed on";
}

class ControlLines : public ::testing::Test
{
protected:
    ControlLines() : node(&cable) {}
    void SetUp() override
    {
        ASSERT_EQ(ZA_Init(node.z), Z_OK);
        ZD_OpenChannel(node.z, ZDChannelConfig{0x4000, 0x2000, ZD_TYPE_FD}, 1);
    }
    void In(BYTE b0, BYTE b1, BYTE b2, BYTE b3)
    {
        const BYTE line[4] = {b0, b1, b2, b3};
        ZD_PutZentaFrameInRxBuffer(node.z, 0x2000, line);
    }
    sim::VideoCable cable;
    Node node;
};

TEST_F(ControlLines, ThreeGiveSyncAndOnlyThenAreActedOn)
{
    for (int i = 0; i < 3; ++i)
        In(0xE0, 0x1A, 0x10, 0x00); // sync requests
    EXPECT_EQ(node.z.dl.rx[1].sync, 3);
    EXPECT_EQ(node.z.dl.tx[1].idleOwed, 0) << "not acted on below sync 3";
    In(0xE0, 0x1A, 0x10, 0x00);
    EXPECT_EQ(node.z.dl.tx[1].idleOwed, 1);
    EXPECT_EQ(node.z.dl.rx[1].sync, 4);
    // A line that starts no frame breaks the sync.
    In(0x12, 0x34, 0x56, 0x78);
    EXPECT_EQ(node.z.dl.rx[1].sync, 0);
}

TEST_F(ControlLines, AcknowledgementOfAnotherNumberChangesNothing)
{
    for (int i = 0; i < 3; ++i)
        In(0xE0, 0x1A, 0x00, 0x00);
    const BYTE payload[2] = {1, 2};
    ZDFrameRequest r;
    r.channel = 1;
    r.payload = payload;
    r.length = 2;
    r.numbered = true;
    ASSERT_EQ(ZD_PutTxFrameInBuffer(node.z, r), Z_OK);
    EXPECT_EQ(ZD_PutTxFrameInBuffer(node.z, r), Z_ERROR) << "buffer busy";
    EXPECT_EQ(node.z.iface.lastError, 0x21);
    In(0xE0 | (3 << 1), 0x1A, 0x20, 0x00); // ack 3: neither 1 nor 2
    EXPECT_NE(node.z.dl.tx[1].frameLines, 0);
    EXPECT_EQ(node.z.dl.tx[1].txSeq, 1);
    In(0xE0 | (1 << 1), 0x1A, 0x20, 0x00);
    EXPECT_EQ(node.z.dl.tx[1].frameLines, 0);
    EXPECT_EQ(node.z.dl.tx[1].txSeq, 2);
}

// ---- Two data links on the cable ------------------------------------------------------------

class TwoLinks : public ::testing::Test
{
protected:
    TwoLinks() : cable(sim::VideoCable::Mode::Manual), a(&cable), b(&cable) {}
    void SetUp() override
    {
        ASSERT_EQ(ZA_Init(a.z), Z_OK);
        ASSERT_EQ(ZA_Init(b.z), Z_OK);
        ZA_SetDeviceAddress(a.z, 4);
        ZA_SetDeviceAddress(b.z, 6);
        OpenChannel();
        // A connection 20 between a client socket on A and a server socket on B.
        auto ignore = [](WORD, BYTE, BYTE) {};
        ASSERT_EQ(ZT_OpenServer(b.z, 0x123, false, &server, ignore), Z_LATER);
        ASSERT_EQ(ZT_ConfirmServer(b.z, (0x123 << 4) | 6, 20, 4, false), Z_OK);
        ASSERT_EQ(ZT_OpenClient(a.z, 0x123, 6, &client, ignore), Z_LATER);
        ZT_Conn_Open_Client(a.z, (0x123 << 4) | 6, 20, 6, false);
        ASSERT_EQ(ZT_SetSocketOptions(a.z, ZTSocketOptions{client, 0, 48, 0, 1}), Z_OK);
        ASSERT_EQ(ZT_SetSocketOptions(b.z, ZTSocketOptions{server, 0, 48, 0, 1}), Z_OK);
        RunFields(cable, {&a, &b}, 12);
        ASSERT_GE(a.z.dl.rx[1].sync, 3);
        ASSERT_GE(b.z.dl.rx[1].sync, 3);
        ASSERT_TRUE(b.z.tp.socket[server].sendEnabled) << "the opening signal arrived";
    }
    // A full-duplex channel: A sends on 0x4000, B on 0x2000.
    void OpenChannel()
    {
        ZD_OpenChannel(a.z, ZDChannelConfig{0x4000, 0x2000, ZD_TYPE_FD}, 1);
        ZD_OpenChannel(b.z, ZDChannelConfig{0x2000, 0x4000, ZD_TYPE_FD}, 1);
        for (Node* n : {&a, &b}) {
            ZDlcPeer& e = n->z.tp.dlc[1];
            e.peer = n == &a ? 6 : 4;
            e.state = ZDlcState::Requesting;
            e.lineCount = 1;
        }
    }
    // Fields on which a line starting with first went from A to B.
    std::vector<int> FieldsWithFrameStart(BYTE first)
    {
        std::vector<int> out;
        for (const auto& s : cable.History())
            if (s.line == 0x4000 && s.bytes[0] == first)
                out.push_back(s.field);
        return out;
    }
    sim::VideoCable cable;
    Node a, b;
    BYTE server = 0, client = 0;
};

TEST_F(TwoLinks, FramesAreDeliveredAndAcknowledged)
{
    for (int m = 0; m < 4; ++m) {
        BYTE message[10];
        for (int i = 0; i < 10; ++i)
            message[i] = static_cast<BYTE>(m * 16 + i);
        ASSERT_EQ(ZT_Send(a.z, client, message, 10), Z_OK);
        RunFields(cable, {&a, &b}, 8);
        BYTE got[48];
        int length = 0;
        ASSERT_EQ(ZT_Receive(b.z, server, got, &length), Z_OK) << "message " << m;
        EXPECT_EQ(length, 10);
        EXPECT_EQ(got[0], m * 16);
        EXPECT_EQ(a.z.dl.tx[1].frameLines, 0) << "acknowledged, buffer free";
    }
    // And back, server to client.
    const BYTE reply[3] = {9, 8, 7};
    ASSERT_EQ(ZT_Send(b.z, server, reply, 3), Z_OK);
    RunFields(cable, {&a, &b}, 8);
    BYTE got[48];
    int length = 0;
    ASSERT_EQ(ZT_Receive(a.z, client, got, &length), Z_OK);
    EXPECT_EQ(length, 3);
}

TEST_F(TwoLinks, CorruptedFrameIsRepeatedAfterTheAckTime)
{
    cable.ClearHistory();
    BYTE message[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_EQ(ZT_Send(a.z, client, message, 10), Z_OK);
    cable.CorruptNext(0x4000, 1); // the frame's first line
    RunFields(cable, {&a, &b}, 40);
    // 10 bytes and a port byte go in a 4-line frame with a length byte: header 0xE1 | sequence 1.
    std::vector<int> starts = FieldsWithFrameStart(0xE3);
    ASSERT_GE(starts.size(), 2u) << "sent, then repeated";
    // The repeat starts when the ack timer, restarted by the frame's last line, reaches 13 fields.
    EXPECT_EQ(starts[1] - (starts[0] + 3), ZD_VLineTime(a.z, 4));
    EXPECT_NE(b.printed.find("Crc error"), std::string::npos);
    BYTE got[48];
    int length = 0;
    ASSERT_EQ(ZT_Receive(b.z, server, got, &length), Z_OK);
    EXPECT_EQ(got[9], 10);
    EXPECT_EQ(ZT_Receive(b.z, server, got, &length), Z_LATER) << "delivered once";
}

TEST_F(TwoLinks, RepeatedFrameIsDroppedAndAcknowledgedAgain)
{
    BYTE message[2] = {0x55, 0x66};
    ASSERT_EQ(ZT_Send(a.z, client, message, 2), Z_OK);
    cable.DropNext(0x2000, 1); // B's acknowledgement is lost
    RunFields(cable, {&a, &b}, 40);
    BYTE got[48];
    int length = 0;
    ASSERT_EQ(ZT_Receive(b.z, server, got, &length), Z_OK);
    EXPECT_EQ(ZT_Receive(b.z, server, got, &length), Z_LATER) << "the repeat was not delivered";
    EXPECT_EQ(a.z.dl.tx[1].frameLines, 0) << "the second acknowledgement freed the sender";
}

TEST_F(TwoLinks, AFrameForAClosedSocketIsAcknowledgedAndDroppedSoOtherConnectionsGoOn)
{
    // A second connection, 21, on the same channel.
    auto ignore = [](WORD, BYTE, BYTE) {};
    BYTE server21 = 0, client21 = 0;
    ASSERT_EQ(ZT_OpenServer(b.z, 0x124, false, &server21, ignore), Z_LATER);
    ASSERT_EQ(ZT_ConfirmServer(b.z, (0x124 << 4) | 6, 21, 4, false), Z_OK);
    ASSERT_EQ(ZT_OpenClient(a.z, 0x124, 6, &client21, ignore), Z_LATER);
    ZT_Conn_Open_Client(a.z, (0x124 << 4) | 6, 21, 6, false);
    ASSERT_EQ(ZT_SetSocketOptions(a.z, ZTSocketOptions{client21, 0, 48, 0, 1}), Z_OK);
    ASSERT_EQ(ZT_SetSocketOptions(b.z, ZTSocketOptions{server21, 0, 48, 0, 1}), Z_OK);
    RunFields(cable, {&a, &b}, 12);
    ASSERT_TRUE(b.z.tp.socket[server21].sendEnabled);

    // B's end of connection 20 goes while A still sends on it.
    ASSERT_EQ(ZT_CloseSocket(b.z, server), Z_OK);
    cable.ClearHistory();
    const BYTE on20[4] = {0x20, 0x20, 0x20, 0x20};
    const BYTE on21[3] = {0x21, 0x22, 0x23};
    ASSERT_EQ(ZT_Send(a.z, client, on20, 4), Z_OK);
    ASSERT_EQ(ZT_Send(a.z, client21, on21, 3), Z_OK);

    // Well before the sender would repeat the frame of 20, both have gone and 21's has arrived.
    BYTE got[48];
    int length = 0;
    int fields = 0;
    const int limit = 2 * ZD_VLineTime(a.z, 4);
    while (fields < limit && ZT_Receive(b.z, server21, got, &length) != Z_OK) {
        RunFields(cable, {&a, &b}, 1);
        ++fields;
    }
    ASSERT_LT(fields, limit) << "the message of connection 21 did not arrive";
    EXPECT_EQ(std::vector<BYTE>(got, got + length), std::vector<BYTE>(on21, on21 + 3));
    RunFields(cable, {&a, &b}, 4);
    EXPECT_EQ(a.z.dl.tx[1].frameLines, 0) << "acknowledged, the sender's buffer is free";
    EXPECT_EQ(b.z.dl.undeliverable, 1u) << "the frame of the closed socket was dropped and counted";
}

TEST_F(TwoLinks, AMessageWhoseChannelClosesBeforeItArrivedGoesAgainAheadOfLaterOnes)
{
    // The arbiter takes the lines away: B's end of the channel closes at once, A's only fields
    // later, when the adjustment reaches it. A frame A sends in between never arrives.
    ZD_CloseChannel(b.z, 1);
    const BYTE first[3] = {0x01, 0x80, 0x81};
    ASSERT_EQ(ZT_Send(a.z, client, first, 3), Z_OK);
    RunFields(cable, {&a, &b}, 4);
    ASSERT_NE(a.z.dl.tx[1].frameLines, 0) << "sent, not acknowledged";
    ZD_CloseChannel(a.z, 1);
    const BYTE second[3] = {0x01, 0x81, 0x02};
    ASSERT_EQ(ZT_Send(a.z, client, second, 3), Z_OK);
    // The lines are given back: the message goes again, before the one sent after it.
    OpenChannel();
    RunFields(cable, {&a, &b}, 40);
    BYTE got[48];
    int length = 0;
    ASSERT_EQ(ZT_Receive(b.z, server, got, &length), Z_OK) << "the message was lost with the channel";
    EXPECT_EQ(std::vector<BYTE>(got, got + length), std::vector<BYTE>(first, first + 3));
    ASSERT_EQ(ZT_Receive(b.z, server, got, &length), Z_OK);
    EXPECT_EQ(std::vector<BYTE>(got, got + length), std::vector<BYTE>(second, second + 3));
    EXPECT_EQ(ZT_Receive(b.z, server, got, &length), Z_LATER) << "each once";
}

namespace {

// Whether the program lets a message taken back from a closed channel go again.
class TwoLinksTakeBack : public TwoLinks, public ::testing::WithParamInterface<bool>
{
};

} // namespace

TEST_P(TwoLinksTakeBack, AMessageTakenJustAsItsChannelClosedArrivesTwiceUnlessTheProgramKeepsItBack)
{
    // B takes the message, and its end of the channel closes before its acknowledgement goes
    // out; A's end closes fields later. A asks its program whether the message goes again: going
    // again, it arrives a second time (the program must know it may be answered twice); kept
    // back, it is told dropped. What A sent after it arrives either way.
    const bool again = GetParam();
    std::vector<std::vector<BYTE>> asked, dropped;
    a.z.tp.takeBack = [&](BYTE socket, const BYTE* data, int length) {
        EXPECT_EQ(socket, client);
        asked.emplace_back(data, data + length);
        return again;
    };
    a.z.tp.dropped = [&](BYTE socket, const BYTE* data, int length) {
        EXPECT_EQ(socket, client);
        dropped.emplace_back(data, data + length);
    };
    const std::vector<BYTE> first = {0x01, 0x80, 0x02, 0x11};
    const std::vector<BYTE> second = {0x01, 0x81, 0x02};
    ASSERT_EQ(ZT_Send(a.z, client, first.data(), int(first.size())), Z_OK);
    BYTE got[48];
    int length = 0;
    int fields = 0;
    while (fields++ < 20 && ZT_Receive(b.z, server, got, &length) != Z_OK) {
        RunFields(cable, {&a, &b}, 1);
        if (b.z.tp.socket[server].rx[0].length)
            ZD_CloseChannel(b.z, 1); // taken: B's end goes before it acknowledges
    }
    ASSERT_EQ(std::vector<BYTE>(got, got + length), first);
    ASSERT_NE(a.z.dl.tx[1].frameLines, 0) << "acknowledged before B's end closed";
    ASSERT_EQ(ZT_Send(a.z, client, second.data(), int(second.size())), Z_OK);
    ZD_CloseChannel(a.z, 1);
    EXPECT_EQ(asked, std::vector<std::vector<BYTE>>{first});
    OpenChannel();
    RunFields(cable, {&a, &b}, 40);
    std::vector<std::vector<BYTE>> arrived;
    while (ZT_Receive(b.z, server, got, &length) == Z_OK)
        arrived.emplace_back(got, got + length);
    if (again) {
        EXPECT_EQ(arrived, (std::vector<std::vector<BYTE>>{first, second})) << "the first a second time";
        EXPECT_TRUE(dropped.empty());
    } else {
        EXPECT_EQ(arrived, std::vector<std::vector<BYTE>>{second});
        EXPECT_EQ(dropped, std::vector<std::vector<BYTE>>{first});
    }
}

INSTANTIATE_TEST_SUITE_P(Program, TwoLinksTakeBack, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "GoesAgain" : "KeptBack"; });

TEST_F(TwoLinks, MessagesASocketHeldWhenItClosedAreToldDropped)
{
    // B's end is gone: A's first message waits in the channel for an acknowledgement, the rest in
    // the socket. Each is told dropped: those of the socket when it closes, the channel's when
    // the channel closes after it (its socket gone).
    ZD_CloseChannel(b.z, 1);
    std::vector<BYTE> dropped;
    a.z.tp.dropped = [&](BYTE socket, const BYTE* data, int) {
        EXPECT_TRUE(socket == client || socket == ZT_SOCKETS) << int(socket);
        dropped.push_back(data[0]);
    };
    for (BYTE m = 1; m <= 3; ++m) {
        const BYTE message[3] = {m, 0x00, 0x02};
        ASSERT_EQ(ZT_Send(a.z, client, message, 3), Z_OK);
        RunFields(cable, {&a, &b}, 1);
    }
    ASSERT_NE(a.z.dl.tx[1].frameLines, 0);
    ASSERT_EQ(ZT_CloseSocket(a.z, client), Z_OK);
    ZD_CloseChannel(a.z, 1);
    std::sort(dropped.begin(), dropped.end());
    EXPECT_EQ(dropped, (std::vector<BYTE>{1, 2, 3}));
}
