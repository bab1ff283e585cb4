// The arbiter client against a scripted arbiter node on the simulated cable: logon, polls, the
// connection messages, line requests and line assignments, and the logoffs.
#include "ZentaRig.h"
#include "device-link/zenta/ZentaArbiterMessages.h"

#include <gtest/gtest.h>

#include <vector>

using zenta_test::Node;

namespace {

using Bytes = std::vector<BYTE>;

constexpr BYTE kPc = 2;
constexpr BYTE kArbiter = 1;

// A node that holds the arbiter role by script: the test decides every line and message it sends
// and reads what reaches its server socket.
class ArbiterClient : public ::testing::Test
{
protected:
    ArbiterClient() : cable(sim::VideoCable::Mode::Manual), pc(&cable), arb(&cable) {}
    void SetUp() override
    {
        ASSERT_EQ(ZA_Init(pc.z), Z_OK);
        ASSERT_EQ(ZA_Init(arb.z), Z_OK);
        ZA_SetDeviceRole(arb.z, true);
        ZA_SetVideoSystemInRole(arb.z, ZA_PAL);
    }
    void Fields(int n)
    {
        for (int i = 0; i < n; ++i) {
            ZI_FlushRegisters(pc.z);
            ZI_FlushRegisters(arb.z);
            cable.RunField();
            pc.Field();
            // The scripted arbiter reads its server socket before its own field step would.
            BYTE fresh = 0;
            ZI_PollField(arb.z, &fresh);
            ZT_RxField(arb.z);
            Collect();
            ZT_Main(arb.z);
            ZT_TxField(arb.z);
        }
    }
    void Collect()
    {
        BYTE buffer[64];
        int length = 0;
        BYTE source = 0;
        while (ZT_ReceiveArbiterServer(arb.z, buffer, &length, &source) == Z_OK)
            heard.push_back(Bytes(buffer, buffer + length));
    }
    void RawLine(BYTE b0, BYTE b1, BYTE b2, BYTE b3)
    {
        const BYTE line[4] = {b0, b1, b2, b3};
        ZD_SetMaPoll(arb.z, 1, 0, line, 1);
    }
    void Seek(BYTE node, BYTE video = ZA_PAL) { RawLine(0xE8, SEEK_CLIENT, (kArbiter << 4) | node, video); }
    void Poll(BYTE node) { RawLine(0xE9, static_cast<BYTE>(node << 1), CLIENT_POLL, node); }
    // Sends a message from the arbiter's server socket; it goes out in the next poll's window.
    void Send(BYTE destination, Bytes m, bool ack)
    {
        ASSERT_EQ(ZT_SendArbiterServerTo(arb.z, 0, destination, m.data(), ack, static_cast<int>(m.size())), Z_OK);
    }
    bool Heard(const Bytes& m) const
    {
        for (const Bytes& h : heard)
            if (h == m)
                return true;
        return false;
    }
    int Count(BYTE code) const
    {
        int n = 0;
        for (const Bytes& h : heard)
            n += !h.empty() && h[0] == code;
        return n;
    }
    // Seeks the PC until it logs on and polls it once: the PC is logged on.
    void LogOn()
    {
        for (int i = 0; i < 20 && !Count(CLIENT_LOGON); ++i) {
            Seek(kPc);
            Fields(6);
        }
        ASSERT_TRUE(Count(CLIENT_LOGON));
        PollFor(12);
        ASSERT_TRUE(pc.z.client.loggedOn);
    }
    void PollFor(int fields)
    {
        // One poll cycle: the arbiter's window with the poll line at its end, then the PC's.
        for (int i = 0; i < fields; i += 12) {
            Poll(kPc);
            Fields(12);
        }
    }
    sim::VideoCable cable;
    Node pc, arb;
    std::vector<Bytes> heard;
};

TEST_F(ArbiterClient, SeekLogonPollAndLines)
{
    LogOn();
    EXPECT_TRUE(Heard({CLIENT_LOGON, (kArbiter << 4) | kPc, ZA_PAL, ZAM_CAPABILITY}));
    EXPECT_TRUE(Heard({CLIENT_POLL_R, kPc}));
    EXPECT_TRUE(Heard({LINES_INFORM, 0xFF, 0xFF, kPc}));
}

TEST_F(ArbiterClient, SeekInTheWrongVideoSystemTogglesInsteadOfLoggingOn)
{
    // Put on the cable by a node without a box: the scripted arbiter's own client would follow
    // the seek's video system too.
    const BYTE seek[4] = {0xE8, SEEK_CLIENT, (kArbiter << 4) | kPc, ZA_NTSC};
    for (int i = 0; i < 5; ++i) { // the first ones bring the receiver into step
        cable.Inject(0x8000, seek);
        Fields(6);
    }
    EXPECT_EQ(Count(CLIENT_LOGON), 0);
    EXPECT_FALSE(ZA_IsPal(pc.z)) << "the node tries the system the seek named";
    EXPECT_NE(pc.printed.find("SEEK_CLIENT Video system NTSC not OK"), std::string::npos);
}

TEST_F(ArbiterClient, FiveSecondsWithoutPollsLogOff)
{
    LogOn();
    const BYTE own = ZA_Own(pc.z);
    Fields(200);
    EXPECT_TRUE(pc.z.client.loggedOn);
    PollFor(6); // a poll reloads the watchdog
    Fields(240);
    EXPECT_TRUE(pc.z.client.loggedOn);
    Fields(20);
    EXPECT_FALSE(pc.z.client.loggedOn);
    EXPECT_NE(pc.printed.find("Device arbiter client logoff"), std::string::npos);
    EXPECT_EQ(ZA_Own(pc.z), own) << "the address set before, not the one of the reset";
}

// ---- Connections ---------------------------------------------------------------------------

class Connections : public ArbiterClient
{
protected:
    void SetUp() override
    {
        ArbiterClient::SetUp();
        LogOn();
        auto note = [this](WORD, BYTE socket, BYTE code) { notes.push_back({socket, code}); };
        ASSERT_EQ(ZT_OpenServer(pc.z, 0x123, false, &server, note), Z_LATER);
        ASSERT_EQ(ZT_OpenClient(pc.z, 0x456, 5, &client, note), Z_LATER);
        PollFor(24);
    }
    // A message from the arbiter to the PC, carried in the window of the next polls.
    void Tell(Bytes m, bool ack = true)
    {
        Send(kPc, std::move(m), ack);
        PollFor(18);
    }
    static constexpr WORD kServer = 0x1232; // server id 0x123, own node as connection id
    static constexpr WORD kClient = 0x4565; // server id 0x456 on node 5
    BYTE server = 0, client = 0;
    std::vector<std::pair<BYTE, BYTE>> notes;
};

TEST_F(Connections, AnnouncedWithTheirBytesAndOpenedByTheServer)
{
    EXPECT_TRUE(Heard({CONN_OPEN, 0x12, 0x32, kPc << 4, 0x01})) << "a registration";
    EXPECT_TRUE(Heard({CONN_OPEN, 0x45, 0x65, kPc, 0x00})) << "a connect request";

    Tell({CONN_OPEN_R, 0x45, 0x65, (5 << 4) | kPc, 20 << 2});
    EXPECT_TRUE(Heard({CONN_OPEN_ACK, 0x45, 0x65, (5 << 4) | kPc, 20 << 2}));
    EXPECT_EQ(pc.z.tp.socket[client].state, ZSocketState::Open);
    EXPECT_EQ(pc.z.tp.socket[client].peer, 5);

    Tell({CONN_OPEN_R, 0x12, 0x32, (kPc << 4) | 6, (21 << 2) | 1});
    EXPECT_TRUE(Heard({CONN_OPEN_ACK, 0x12, 0x32, (kPc << 4) | 6, (21 << 2) | 1}));
    EXPECT_EQ(pc.z.tp.socket[server].state, ZSocketState::Open);
    EXPECT_EQ(pc.z.tp.socket[server].connection, 21);

    Tell({CONN_OPEN_R, 0x77, 0x75, (7 << 4) | kPc, 22 << 2});
    EXPECT_TRUE(Heard({CMD_CONN_OPEN_ERROR, 0x77, 0x75, (7 << 4) | kPc, 22 << 2})) << "nobody asked for it";

    // The program closes its client socket: the close is announced after the hold-off.
    ASSERT_EQ(ZT_CloseSocket(pc.z, client), Z_OK);
    PollFor(24);
    EXPECT_TRUE(Heard({CONN_CLOSE, 0x45, 0x65, kPc, 20 << 2}));
    // The server closes the server end: sockets end and the close is confirmed.
    Tell({CONN_CLOSE_REQ, 0x12, 0x32, kPc << 4, (21 << 2) | 1});
    EXPECT_TRUE(Heard({CONN_CLOSE, 0x12, 0x32, kPc << 4, (21 << 2) | 1}));
    EXPECT_EQ(pc.z.tp.socket[server].state, ZSocketState::Closing);
    EXPECT_TRUE(pc.z.client.loggedOn);
}

TEST_F(Connections, RefusedOpenEndsTheWaitingSocket)
{
    Tell({CMD_CONN_OPEN_ERROR, 0x45, 0x65, kPc, 0});
    EXPECT_EQ(pc.z.tp.socket[client].state, ZSocketState::Closing);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back(), std::make_pair(client, BYTE{1}));
}

TEST_F(Connections, SocketClosedBeforeItsAnnouncementLeavesNoEntry)
{
    BYTE late = 0;
    ASSERT_EQ(ZT_OpenServer(pc.z, 0x321, false, &late, [](WORD, BYTE, BYTE) {}), Z_LATER);
    ASSERT_EQ(ZT_CloseSocket(pc.z, late), Z_OK); // before any idle step could announce it
    for (const ZClientConnection& e : pc.z.client.table)
        EXPECT_NE(e.address, 0x3212);
    PollFor(24);
    EXPECT_EQ(Count(CONN_CLOSE), 0);
    for (const Bytes& h : heard)
        EXPECT_FALSE(h.size() > 2 && h[0] == CONN_OPEN && h[1] == 0x32) << "never announced";
}

// The server's informs against the sockets: a disagreement logs off, an inform of the wrong length
// or one during the hold-off is not looked at.
TEST_F(Connections, Informs)
{
    struct Case
    {
        const char* what;
        Bytes inform;
        bool logsOff;
    };
    const Case cases[] = {
        {"registration as it stands", {CONN_INFORM, 0x12, 0x32, kPc << 4, 0}, false},
        {"request as it stands", {CONN_INFORM, 0x45, 0x65, (0 << 4) | kPc, 0}, false},
        {"connection number free", {CONN_INFORM, 0, 0, 0, 40 << 2}, false},
        {"a connection the node does not have", {CONN_INFORM, 0x12, 0x32, (kPc << 4) | 6, 30 << 2}, true},
        {"short NOREG_INFORM", {NOREG_INFORM, kPc << 4, 0x12, 0x30, 0x12}, false},
        {"NOREG_INFORM over a registration", {NOREG_INFORM, kPc << 4, 0x12, 0x30, 0x12, 0x3F}, true},
        {"NOREG_INFORM over a request", {NOREG_INFORM, kPc, 0x45, 0x60, 0x45, 0x6F}, true},
        {"NOREG_INFORM over nothing", {NOREG_INFORM, (kPc << 4) | kPc, 0x70, 0x00, 0x7F, 0xFF}, false},
    };
    PollFor(150); // the hold-off of the announcements runs out
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(pc.z.client.loggedOn);
        Tell(c.inform, false);
        EXPECT_EQ(!pc.z.client.loggedOn, c.logsOff);
        if (!pc.z.client.loggedOn) {
            heard.clear();
            LogOn();
            auto ignore = [](WORD, BYTE, BYTE) {};
            ASSERT_EQ(ZT_OpenServer(pc.z, 0x123, false, &server, ignore), Z_LATER);
            ASSERT_EQ(ZT_OpenClient(pc.z, 0x456, 5, &client, ignore), Z_LATER);
            PollFor(180);
        }
    }
}

// ---- Lines -----------------------------------------------------------------------------------

// The line count a node asks for towards one peer, by the sockets towards it.
TEST(LineDemand, FollowsTheSpeedTable)
{
    struct Case
    {
        const char* what;
        std::vector<WORD> speeds;
        WORD timeout;
        BYTE maxLen;
        bool pal;
        BYTE lines, mode;
    };
    const Case cases[] = {
        {"one socket at its defaults", {10}, 1000, 8, true, 0, 0},
        {"two sockets at their defaults add up to one line", {10, 10}, 1000, 8, true, 1, 1},
        {"a longer message alone asks for a line", {10}, 1000, 9, true, 1, 1},
        {"half-duplex, PAL, top of one line", {50}, 1000, 8, true, 1, 1},
        {"half-duplex, PAL, just above", {51}, 1000, 8, true, 2, 1},
        {"half-duplex, PAL, six lines", {100, 125}, 1000, 8, true, 6, 1},
        {"half-duplex, PAL, seven lines", {226}, 1000, 8, true, 7, 1},
        {"half-duplex, NTSC, one line", {60}, 1000, 8, false, 1, 1},
        {"half-duplex, NTSC, two lines", {61}, 1000, 8, false, 2, 1},
        {"full-duplex, PAL, one line", {100}, 200, 8, true, 1, 2},
        {"full-duplex, PAL, two lines", {101}, 200, 8, true, 2, 2},
        {"full-duplex, NTSC, five lines", {420}, 100, 8, false, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::VideoCable cable;
        Node n(&cable);
        auto ignore = [](WORD, BYTE, BYTE) {};
        ASSERT_EQ(ZA_Init(n.z), Z_OK);
        ZA_SetVideoSystem(n.z, c.pal ? ZA_PAL : ZA_NTSC);
        WORD id = 0x100;
        BYTE number = 20;
        for (WORD speed : c.speeds) {
            BYTE s = 0;
            ASSERT_EQ(ZT_OpenServer(n.z, id, false, &s, ignore), Z_LATER);
            ASSERT_EQ(ZT_ConfirmServer(n.z, static_cast<WORD>((id << 4) | ZA_Own(n.z)), number, 5, false), Z_OK);
            ASSERT_EQ(ZT_SetSocketOptions(n.z, ZTSocketOptions{s, speed, c.maxLen, c.timeout, 0}), Z_OK);
            ++id;
            ++number;
        }
        const ZDlcRequest& r = n.z.client.requests[0];
        if (!c.lines) {
            EXPECT_EQ(r.own, 0) << "no request";
            continue;
        }
        EXPECT_EQ(r.peer, 5);
        EXPECT_EQ(r.lineCount, c.lines);
        EXPECT_EQ(r.mode, c.mode);
    }
}

TEST_F(Connections, LineRequestAndAdjustments)
{
    Tell({CONN_OPEN_R, 0x45, 0x65, (5 << 4) | kPc, 20 << 2});
    ASSERT_EQ(pc.z.tp.socket[client].state, ZSocketState::Open);
    ASSERT_EQ(ZT_SetSocketOptions(pc.z, ZTSocketOptions{client, 100, 0, 0, 1}), Z_OK);
    PollFor(12);
    EXPECT_TRUE(Heard({DLC_REQUEST, (kPc << 4) | 5, (1 << 6) | 20, 3 << 4})) << "three half-duplex lines";

    // Three lines each way, admitted: a half-duplex channel towards node 5.
    const Bytes three = {DLC_ADJUST, (kPc << 4) | 5, (1 << 6) | 20, 21, 0x00, 0x07, 0x00, 0x07, 0};
    Tell(three, false);
    Bytes confirmed = three;
    confirmed[0] = DLC_AJUST_R;
    confirmed[8] = kPc;
    EXPECT_TRUE(Heard(confirmed));
    int channel = -1;
    for (int ch = 1; ch < ZD_CHANNELS; ++ch)
        if (pc.z.dl.channel[ch].active && pc.z.tp.dlc[ch].peer == 5)
            channel = ch;
    ASSERT_GT(channel, 0);
    EXPECT_EQ(pc.z.dl.channel[channel].sendLines, 0x0007);
    EXPECT_EQ(pc.z.dl.channel[channel].type, ZD_TYPE_HD);
    EXPECT_EQ(pc.z.tp.dlc[channel].peerDefault, 21);
    EXPECT_EQ(pc.z.tp.dlc[channel].nextOwnDefault, 20) << "takes force after two seconds";

    // Eight lines and the arbiter line would make nine: refused, the channel stays as it was.
    const Bytes eight = {DLC_ADJUST, (kPc << 4) | 5, (1 << 6) | 20, 21, 0x00, 0xFF, 0x00, 0xFF, 0};
    Tell(eight, false);
    Bytes refused = eight;
    refused[0] = DLC_ADJUST_ERROR;
    refused[8] = kPc;
    EXPECT_TRUE(Heard(refused));
    EXPECT_EQ(pc.z.dl.channel[channel].sendLines, 0x0007);

    // Seven lines are the most beside the arbiter line.
    Bytes seven = eight;
    seven[5] = seven[7] = 0x7F;
    Tell(seven, false);
    seven[0] = DLC_AJUST_R;
    seven[8] = kPc;
    EXPECT_TRUE(Heard(seven));
    EXPECT_EQ(pc.z.dl.channel[channel].sendLines, 0x007F);

    // The DLC as the server reports it agrees with the node's channel: the node stays on.
    PollFor(120);
    Tell({DLC_INFORM, (kPc << 4) | 5, (1 << 6) | 20, 21, 0x00, 0x7F, 0x00, 0x7F}, false);
    EXPECT_TRUE(pc.z.client.loggedOn);
    Tell({DLC_INFORM, (kPc << 4) | 5, (1 << 6) | 20, 21, 0x00, 0x3F, 0x00, 0x7F}, false);
    EXPECT_FALSE(pc.z.client.loggedOn) << "other lines than the node's";
}

TEST_F(ArbiterClient, OneWayAdjustOfAnotherNodeIsConfirmedWithoutChange)
{
    LogOn();
    Send(kPc, {DLC_ADJUST, (6 << 4) | 15, 0 << 6 | 30, 0, 0x00, 0x30, 0x00, 0x00, 0}, false);
    PollFor(18);
    EXPECT_TRUE(Heard({DLC_AJUST_R, (6 << 4) | 15, 30, 0, 0x00, 0x30, 0x00, 0x00, kPc}));
    for (int ch = 1; ch < ZD_CHANNELS; ++ch)
        EXPECT_FALSE(pc.z.dl.channel[ch].active);
}

} // namespace

// ---- The library's own arbiter server --------------------------------------------------------

// The camera node holds the arbiter role from its start: the PC logs on to the library's server.
class OwnServer : public ::testing::Test
{
protected:
    OwnServer() : cable(sim::VideoCable::Mode::Manual), pc(&cable), cam(&cable) {}
    void SetUp() override
    {
        ASSERT_EQ(ZA_Init(pc.z), Z_OK);
        ASSERT_EQ(ZA_Init(cam.z), Z_OK);
        ZA_SetDeviceRole(cam.z, true);
        ZA_SetVideoSystemInRole(cam.z, ZA_PAL);
        cam.z.server.active = true; // a test set-up: the camera holds the role from its start
    }
    void Fields(int n, bool pcRuns = true)
    {
        for (int i = 0; i < n; ++i) {
            ZI_FlushRegisters(pc.z);
            ZI_FlushRegisters(cam.z);
            cable.RunField();
            if (pcRuns)
                pc.Field();
            cam.Field();
        }
    }
    sim::VideoCable cable;
    Node pc, cam;
};

TEST_F(OwnServer, LogsOnPollsAndLogsASilentNodeOff)
{
    Fields(600);
    ASSERT_TRUE(pc.z.client.loggedOn) << pc.printed << "\n---\n" << cam.printed;
    EXPECT_TRUE(cam.z.server.clients[kPc].loggedOn);
    EXPECT_EQ(pc.z.client.serverAddress, kArbiter);
    ZA_SetVideoLines(pc.z, 0x7FF0);
    Fields(200);
    EXPECT_EQ(cam.z.server.clients[kPc].mask, 0x7FF0) << "the usable lines follow a poll answer";
    EXPECT_EQ(ZAS_CommonLines(cam.z) & 0x7FF0, ZAS_CommonLines(cam.z));
    EXPECT_TRUE(pc.z.client.loggedOn);

    // The PC goes silent: five missed polls are only traced, the sixth logs it off.
    Fields(200, false);
    EXPECT_FALSE(cam.z.server.clients[kPc].loggedOn);
    EXPECT_NE(cam.printed.find("ZAS_Poll Polled Client 2 Time-out"), std::string::npos);
    EXPECT_NE(cam.printed.find("ZAS_Poll Polled Client 2 Logoff"), std::string::npos);
}
