// The transport: sockets, options, queues, time to live, local delivery and the arbiter sockets.
#include "ZentaRig.h"

#include <gtest/gtest.h>

#include <vector>

using zenta_test::Node;
using zenta_test::ServerHeard;

namespace {

constexpr WORD kServerId = 0x123;
constexpr BYTE kConnection = 20;

class TransportTest : public ::testing::Test
{
protected:
    // The address of cable goes to the node here, which works because cable is declared before
    // node: it is built first and destroyed last. Keep that order of the two members.
    TransportTest() : node(&cable) {}
    void SetUp() override
    {
        ASSERT_EQ(ZA_Init(node.z), Z_OK);
        // Address 4 is the low digit of the numbers the tests confirm: (0x123 << 4) | 4 gives
        // 0x1234, with the server id above and this node's address below.
        ZA_SetDeviceAddress(node.z, 4);
    }
    // A client socket and a server socket of this node joined by one connection, as the arbiter
    // would join them.
    void Connect()
    {
        // The callback keeps the socket number and the code and drops its first argument. Both
        // sockets share it, so notes collects the news of either end in order of arrival.
        auto note = [this](WORD, BYTE socket, BYTE code) { notes.push_back({socket, code}); };
        // Z_LATER is the good result of an open: the request is accepted but still waits for the
        // arbiter. The two calls further down play the arbiter's answers, so no logon is needed.
        ASSERT_EQ(ZT_OpenServer(node.z, kServerId, false, &server, note), Z_LATER);
        ASSERT_EQ(ZT_OpenClient(node.z, kServerId, 4, &client, note), Z_LATER);
        ASSERT_EQ(ZT_ConfirmServer(node.z, (kServerId << 4) | 4, kConnection, 4, false), Z_OK);
        ZT_Conn_Open_Client(node.z, (kServerId << 4) | 4, kConnection, 4, false);
        node.Field(); // the client's opening signal reaches the server socket
        ASSERT_TRUE(node.z.tp.socket[server].sendEnabled);
    }
    // Runs fields of this node alone, without a reader between reception and ZT_Main, so the
    // node's own arbiter server and client consume what arrives for them.
    void Fields(int n)
    {
        for (int i = 0; i < n; ++i)
            node.Field();
    }
    sim::VideoCable cable;
    Node node;
    BYTE server = 0, client = 0;
    // Pairs of socket number and code, filled by the callback that Connect hands to both opens.
    std::vector<std::pair<BYTE, BYTE>> notes;
};

} // namespace

TEST_F(TransportTest, DeliveryToTheOwnAddressStaysOffTheCable)
{
    Connect();
    EXPECT_EQ(notes.size(), 2u);
    // Drops what went over the cable during Connect, so that the check for an empty history judges
    // the message alone.
    cable.ClearHistory();
    const BYTE message[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(ZT_Send(node.z, client, message, 5), Z_OK);
    node.Field();
    BYTE got[48];
    int length = 0;
    ASSERT_EQ(ZT_Receive(node.z, server, got, &length), Z_OK);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(got[4], 5);
    EXPECT_TRUE(cable.History().empty()) << "nothing went over the cable";
    // The first read removed the message. An empty queue on an open socket answers Z_LATER, not
    // Z_ERROR.
    EXPECT_EQ(ZT_Receive(node.z, server, got, &length), Z_LATER);
}

TEST_F(TransportTest, SendLimits)
{
    Connect();
    // The length limit is raised to 48 first, so that 49 bytes fail and 48 pass by exactly one
    // byte. The zeros for speed and timeout raise no error.
    ASSERT_EQ(ZT_SetSocketOptions(node.z, ZTSocketOptions{client, 0, 48, 0, 1}), Z_OK);
    BYTE message[49] = {};
    EXPECT_EQ(ZT_Send(node.z, client, message, 49), Z_ERROR);
    EXPECT_EQ(ZT_Send(node.z, client, message, 0), Z_ERROR) << "an empty message is refused";
    EXPECT_EQ(ZT_Send(node.z, 1, message, 2), Z_ERROR) << "arbiter sockets are not the program's";
    // The refused sends above took no place in the queue: this message and the next two fill its
    // three places, and the fourth gets Z_LATER.
    EXPECT_EQ(ZT_Send(node.z, client, message, 48), Z_OK);
    EXPECT_EQ(ZT_Send(node.z, client, message, 1), Z_OK);
    EXPECT_EQ(ZT_Send(node.z, client, message, 1), Z_OK);
    EXPECT_EQ(ZT_Send(node.z, client, message, 1), Z_LATER) << "three already queued";
    node.Field();
    EXPECT_EQ(ZT_Send(node.z, client, message, 1), Z_OK) << "one frame per socket and field left";
    // Closing follows the same rule as sending: socket 1 belongs to the arbiter and stays out of
    // the program's reach.
    EXPECT_EQ(ZT_CloseSocket(node.z, 1), Z_ERROR);
}

TEST_F(TransportTest, Options)
{
    Connect();
    // The options are judged one by one. Speed 3201 is refused and the old 10 stays, yet length 20
    // and timeout 500 of the same call take effect, so Z_ERROR does not mean that nothing changed.
    EXPECT_EQ(ZT_SetSocketOptions(node.z, ZTSocketOptions{client, 3201, 20, 500, 1}), Z_ERROR);
    EXPECT_EQ(node.z.tp.socket[client].speed, 10);
    EXPECT_EQ(node.z.tp.socket[client].maxLen, 20) << "valid options are applied";
    EXPECT_EQ(node.z.tp.socket[client].timeout, 500);
    // 49 and 50 mark the lower bound of a timeout that is given. The zeros beside them are
    // accepted, as the next call shows.
    EXPECT_EQ(ZT_SetSocketOptions(node.z, ZTSocketOptions{client, 0, 0, 49, 1}), Z_ERROR);
    EXPECT_EQ(ZT_SetSocketOptions(node.z, ZTSocketOptions{client, 0, 0, 50, 1}), Z_OK);
    // A queued message longer than the new limit holds the limit back.
    const BYTE message[12] = {};
    // Sent from the server end and left in its queue, since no field runs before the limit is
    // changed.
    ASSERT_EQ(ZT_Send(node.z, server, message, 8), Z_OK);
    EXPECT_EQ(ZT_SetSocketOptions(node.z, ZTSocketOptions{server, 0, 4, 0, 1}), Z_LATER);
    // The limit falls as far as the queued message allows: 4 was asked for, 8 bytes are waiting,
    // so 8 is set and Z_LATER reports the rest as pending.
    EXPECT_EQ(node.z.tp.socket[server].maxLen, 8);
    EXPECT_EQ(ZT_SetSocketOptions(node.z, ZTSocketOptions{0, 100, 0, 0, 1}), Z_ERROR);
    EXPECT_EQ(ZT_SetSocketOptions(node.z, ZTSocketOptions{9, 100, 0, 0, 1}), Z_ERROR) << "free socket";
}

TEST_F(TransportTest, UnreadMessageAbortsTheSocketAfterAMinute)
{
    // Logged on to an arbiter, so the video system (and with it the length of a second) holds.
    node.z.client.loggedOn = true;
    node.z.client.watchdog = 0xFFFF;
    Connect();
    const BYTE message[3] = {7, 7, 7};
    ASSERT_EQ(ZT_Send(node.z, client, message, 3), Z_OK);
    node.Field();
    // The number of fields in one second, taken while the node counts as logged on. The waits
    // below are multiples of it, so they hold for either field rate.
    const int second = ZD_VLineTime(node.z, 7);
    Fields(59 * second);
    EXPECT_EQ(node.z.tp.socket[server].state, ZSocketState::Open);
    // Together with the 59 seconds this makes 60 * second + 1 fields. With 50 fields a second that
    // is 2950 and then 51, so 3001.
    Fields(second + 1);
    EXPECT_EQ(node.z.tp.socket[server].state, ZSocketState::Closing);
    BYTE got[48];
    int length = 0;
    // Once the socket is closing, the waiting message can no longer be read, although it was
    // delivered.
    EXPECT_EQ(ZT_Receive(node.z, server, got, &length), Z_ERROR);
    EXPECT_EQ(node.z.tp.socket[client].state, ZSocketState::Open) << "no message waited there";
    // An aborted socket stays in Closing until its owner closes it. This call frees the number at
    // once, without another field.
    EXPECT_EQ(ZT_CloseSocket(node.z, server), Z_OK);
    EXPECT_EQ(node.z.tp.socket[server].state, ZSocketState::Free);
}

TEST_F(TransportTest, OpenAndCloseBookkeeping)
{
    auto note = [](WORD, BYTE, BYTE) {};
    BYTE s = 0;
    EXPECT_EQ(ZT_OpenClient(node.z, kServerId, 5, &s, nullptr), Z_ERROR) << "no notification";
    // A failed open overwrites the caller's socket variable, which was 0 before, with 0x3F.
    EXPECT_EQ(s, 0x3F);
    EXPECT_EQ(ZT_OpenServer(node.z, kServerId, true, &s, note), Z_LATER);
    EXPECT_EQ(ZT_OpenServer(node.z, kServerId, true, &s, note), Z_ERROR) << "one shared registration";
    // Without a callback a server open succeeds but takes no socket, unlike the client open above.
    // The count below would come out one lower if it did.
    EXPECT_EQ(ZT_OpenServer(node.z, 0x200, false, &s, nullptr), Z_OK) << "nothing done";
    // Every free socket taken: the 14th open is refused.
    int opened = 1;
    while (ZT_OpenClient(node.z, 0x300, 0, &s, note) == Z_LATER)
        ++opened;
    EXPECT_EQ(opened, 13);
    EXPECT_EQ(ZT_CloseSocket(node.z, 2), Z_OK);
    EXPECT_EQ(ZT_CloseSocket(node.z, 2), Z_ERROR) << "already free";
    EXPECT_EQ(ZT_CloseSocket(node.z, 15), Z_ERROR);
}

TEST_F(TransportTest, NewDeviceAddressLogsOffAndEndsEverySocket)
{
    Connect();
    BYTE listening = 0;
    // A list of its own for the listening socket, so that news for the two joined sockets does not
    // mix with it.
    std::vector<std::pair<BYTE, BYTE>> later;
    ASSERT_EQ(ZT_OpenServer(node.z, 0x456, false, &listening,
                            [&](WORD, BYTE s, BYTE code) { later.push_back({s, code}); }),
              Z_LATER);
    ZA_SetDeviceAddress(node.z, 9);
    EXPECT_EQ(ZA_GetDeviceAddress(node.z), 9);
    // Joined and still listening sockets end alike. They go to Closing rather than Free, so their
    // numbers stay taken until the program closes them.
    for (BYTE s : {client, server, listening})
        EXPECT_EQ(node.z.tp.socket[s].state, ZSocketState::Closing) << int(s);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0], std::make_pair(listening, BYTE(1))) << "the listening socket hears it failed";
    const BYTE message[1] = {1};
    EXPECT_EQ(ZT_Send(node.z, client, message, 1), Z_ERROR);
    EXPECT_EQ(node.z.tp.socket[0].state, ZSocketState::Open);
    EXPECT_EQ(node.z.dl.channel[0].type, ZD_TYPE_MA) << "the arbiter channel stays";
}

// ---- The arbiter channel from the cable ----------------------------------------------------------

class ArbiterChannel : public TransportTest
{
protected:
    void SetUp() override
    {
        // The base must run first: it initialises the node and sets its address before any line is
        // injected.
        TransportTest::SetUp();
        for (int i = 0; i < 5; ++i)
            Line({0xE8, 0x0C, 0x1F, 0x01}); // frame starts bring the receiver into step
        // Discards whatever the lines above delivered, so that a test counts its own messages
        // alone.
        Drain();
    }
    // Puts one line of at most four bytes on the cable and runs the field that receives it. Both
    // arbiter sockets are read inside the field, between reception and ZT_Main.
    void Line(std::initializer_list<int> bytes)
    {
        BYTE b[4];
        int i = 0;
        for (int v : bytes)
            b[i++] = static_cast<BYTE>(v);
        cable.Inject(0x8000, b);
        node.Field([this] {
            heard.Take(node.z);
            takeClient();
        });
    }
    // What the client socket received, taken before the node's own client reads it in ZT_Main.
    void takeClient()
    {
        BYTE buffer[64];
        int length = 0;
        BYTE source = 0;
        while (ZT_ReceiveArbiterClient(node.z, buffer, &length, &source, false) == Z_OK)
            clientHeard.push_back(std::vector<BYTE>(buffer, buffer + length));
    }
    // Lays the payload out as a real sender would and feeds it in line by line, one field for
    // each. The buffer of 52 bytes has room for 13 lines of four bytes.
    void Frame(std::vector<BYTE> payload, bool port, BYTE portByte)
    {
        ZDFrameRequest r;
        r.payload = payload.data();
        r.length = static_cast<BYTE>(payload.size());
        r.hasPort = port;
        r.port = portByte;
        BYTE out[52];
        int lines = ZD_LayOutFrame(r, true, 0, 6, out);
        ASSERT_GT(lines, 0);
        for (int l = 0; l < lines; ++l)
            Line({out[4 * l], out[4 * l + 1], out[4 * l + 2], out[4 * l + 3]});
    }
    // Returns how many messages both arbiter sockets have collected and forgets them. A frame that
    // reaches server and client counts twice.
    int Drain()
    {
        takeClient();
        const int n = int(heard.messages.size() + clientHeard.size());
        heard.messages.clear();
        clientHeard.clear();
        return n;
    }
    ServerHeard heard;
    std::vector<std::vector<BYTE>> clientHeard;
};

TEST_F(ArbiterChannel, OverlongFrameLeavesTheArbiterSocketsOpen)
{
    Frame({0x21, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false, 0); // ten bytes on connection 15
    EXPECT_EQ(node.z.tp.socket[0].state, ZSocketState::Open);
    EXPECT_EQ(node.z.tp.socket[1].state, ZSocketState::Open);
    EXPECT_EQ(Drain(), 0);
    // A frame of four bytes shows that the channel still works after the refused one. It arrives
    // once at the server socket and once at the client socket.
    Frame({0x08, 0xFF, 0x00, 0x05}, false, 0);
    ASSERT_EQ(heard.messages.size(), 1u);
    EXPECT_EQ(heard.messages[0].bytes.size(), 4u);
    ASSERT_EQ(clientHeard.size(), 1u);
    EXPECT_EQ(clientHeard[0][0], 0x08);
}

TEST_F(ArbiterChannel, PollForTheOwnAddressComesFirst)
{
    node.z.tp.socket[1].connection = 4; // as the client sets it when it prepares its logon
    // Read the client socket where the node's own client would, before its main step takes it.
    BYTE buffer[16];
    int length = 0;
    BYTE source = 0;
    // Starts as an error, so the test cannot pass if the callback does not run.
    BYTE got = Z_ERROR;
    // The second byte carries connection 4 shifted left by one, 0x08, with the time-signal bit
    // clear. The last two bytes are the message the client reads.
    const BYTE line[4] = {0xE9, 4 << 1, 0x10, 4};
    cable.Inject(0x8000, line);
    node.Field([&] {
        got = ZT_ReceiveArbiterClient(node.z, buffer, &length, &source, true);
        heard.Take(node.z);
    });
    ASSERT_EQ(got, Z_OK);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(buffer[0], 0x10);
    EXPECT_EQ(buffer[1], 4);
    ASSERT_EQ(heard.messages.size(), 1u) << "the server hears every poll";
    EXPECT_EQ(heard.messages[0].source, 4);
}

TEST_F(ArbiterChannel, TimeSignalWithOnlyItsPortByteOpensNothing)
{
    // A listening server socket confirmed by the arbiter waits for the client's opening signal.
    auto note = [](WORD, BYTE, BYTE) {};
    ASSERT_EQ(ZT_OpenServer(node.z, kServerId, false, &server, note), Z_LATER);
    // The server is confirmed on connection 9 and the signal is injected from the cable, so
    // nothing this node sends can open the socket.
    ASSERT_EQ(ZT_ConfirmServer(node.z, (kServerId << 4) | 4, 9, 6, false), Z_OK);
    // Header 0xE1, length byte 0x12 (one line, one fill byte), fill, port byte of connection 9
    // with the time-signal flag: a message of no bytes.
    Line({0xE1, 0x12, 0x00, (9 << 1) | 1});
    EXPECT_FALSE(node.z.tp.socket[server].sendEnabled);
    // The same port byte, 0x13, as before, but now with two message bytes behind it. That
    // difference alone enables sending.
    Line({0xE9, (9 << 1) | 1, 0x00, 0x00});
    EXPECT_TRUE(node.z.tp.socket[server].sendEnabled) << "a real opening signal";
}
