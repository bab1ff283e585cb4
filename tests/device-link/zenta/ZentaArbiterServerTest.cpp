// The library's own arbiter server: the connection broker and the line allocation, between real
// nodes on the simulated cable and, for the tables, message by message.
#include "ZentaRig.h"
#include "device-link/zenta/ZentaArbiterMessages.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

using zenta_test::Node;

namespace {

using Bytes = std::vector<BYTE>;

constexpr BYTE kCam = 1;
constexpr BYTE kPc = 2;
// Twelve bits at most: an address on the cable is the id shifted left by four, with a node in the
// low nibble, as in 0x1232 for node 2.
constexpr WORD kServerId = 0x123;

// Two complete nodes on one cable that moves only when Fields runs it. The camera is both arbiter
// server and a client of itself, the PC is a plain client. Connect has to come first in a test,
// since it fills in the socket numbers that the other steps use.
class Brokered : public ::testing::Test
{
protected:
    Brokered() : cable(sim::VideoCable::Mode::Manual), pc(&cable), cam(&cable) {}
    void SetUp() override
    {
        ASSERT_EQ(ZA_Init(pc.z), Z_OK);
        ASSERT_EQ(ZA_Init(cam.z), Z_OK);
        ZA_SetDeviceRole(cam.z, true);
        ZA_SetVideoSystemInRole(cam.z, ZA_PAL);
        cam.z.server.active = true; // a test set-up: the camera holds the role from its start
        // Bits 6 to 14, nine lines that the allocation may hand out. The growth test checks the
        // DLC masks against the same value.
        cam.z.server.permitted = 0x7FC0;
    }
    // Both nodes are flushed before the cable runs, so they take part in the same field, and they
    // process it afterwards. With pcRuns false the field still passes, but the PC's software
    // stands still and answers no poll.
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
    // Counts fields, for use with Fields, and takes the length from the camera's node so that it
    // follows the video system.
    int Second() { return 10 * ZD_VLineTime(cam.z, 1); }
    // The camera's server and the PC's client of one server id, opened through the broker.
    void Connect()
    {
        // The logon has to be complete before the sockets are opened, because their announcements
        // travel to the server in the answers to its polls.
        Fields(600);
        ASSERT_TRUE(pc.z.client.loggedOn) << pc.printed;
        // Z_LATER means the open is only under way: the socket number is valid at once, but the
        // state becomes Open when the broker has matched both ends.
        ASSERT_EQ(ZT_OpenServer(cam.z, kServerId, false, &server, [](WORD, BYTE, BYTE) {}), Z_LATER);
        ASSERT_EQ(ZT_OpenClient(pc.z, kServerId, kCam, &client, [](WORD, BYTE, BYTE) {}), Z_LATER);
        // Runs in steps of 50 fields and stops as soon as the client is open, after 2000 fields at
        // the latest.
        for (int i = 0; i < 40 && pc.z.tp.socket[client].state != ZSocketState::Open; ++i)
            Fields(50);
        ASSERT_EQ(pc.z.tp.socket[client].state, ZSocketState::Open) << cam.printed;
        // The broker offers the connection to the server end first and to the client after its
        // acknowledgement, so an open client implies an open server.
        ASSERT_EQ(cam.z.tp.socket[server].state, ZSocketState::Open);
        // Long messages, at the speed that asks for the most lines.
        ASSERT_EQ(ZT_SetSocketOptions(pc.z, ZTSocketOptions{client, 3200, 48, 100, 1}), Z_OK);
        // Each node asks for lines on behalf of its own sockets, so both ends need the options.
        // The length of 48 leaves room for the 20-byte message of the test.
        ASSERT_EQ(ZT_SetSocketOptions(cam.z, ZTSocketOptions{server, 3200, 48, 100, 1}), Z_OK);
    }
    // Matches the pair in either order and points into the server's live table, not at a copy. The
    // contents may change with each field, so callers fetch the entry again after Fields and keep
    // earlier counts in their own variables. Null if the pair has no entry.
    const ZDlcEntry* PairDlc()
    {
        for (const ZDlcEntry& e : cam.z.server.dlc)
            if ((e.a == kPc && e.b == kCam) || (e.a == kCam && e.b == kPc))
                return &e;
        return nullptr;
    }
    // Counts slots that are opening or closing as well as open ones, so zero means that the broker
    // has let go of each connection.
    int OpenSlots()
    {
        int n = 0;
        for (const ZConnectionSlot& s : cam.z.broker.connections)
            n += s.state != ZSlotState::Free;
        return n;
    }
    sim::VideoCable cable;
    Node pc, cam;
    BYTE server = 0x3F, client = 0x3F;
};

} // namespace

TEST_F(Brokered, ConnectionsOpenLinesGrowOneASecondAndMinutesPassWithoutALogoff)
{
    Connect();
    EXPECT_EQ(OpenSlots(), 1);
    const BYTE message[20] = {0x01, 0x50, 0x01, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    ASSERT_EQ(ZT_Send(pc.z, client, message, 20), Z_OK);
    BYTE got[64];
    int length = 0;
    // Steps one field at a time and relies on length staying 0 until a message has arrived; after
    // 200 fields the check below fails.
    for (int i = 0; i < 200 && length == 0; ++i) {
        Fields(1);
        ZT_Receive(cam.z, server, got, &length);
    }
    ASSERT_EQ(length, 20) << "a message longer than the arbiter line's frames crossed";
    EXPECT_EQ(got[19], 17);

    // The lines of the pair grow by at most one per direction and second.
    ASSERT_NE(PairDlc(), nullptr);
    // Taken before the loop as the base for the first second. Only the number of lines counts, so
    // a line exchanged for another is no growth.
    int ab = std::popcount(unsigned(PairDlc()->maskAB)), ba = std::popcount(unsigned(PairDlc()->maskBA));
    int grown = 0;
    for (int s = 0; s < 4; ++s) {
        Fields(Second());
        const ZDlcEntry* e = PairDlc();
        ASSERT_NE(e, nullptr);
        const int nowAB = std::popcount(unsigned(e->maskAB)), nowBA = std::popcount(unsigned(e->maskBA));
        EXPECT_LE(nowAB - ab, 1);
        EXPECT_LE(nowBA - ba, 1);
        // A net sum: lines taken away count against it. The limits above would hold even if
        // nothing changed, so the check after the loop needs it to show real growth.
        grown += (nowAB - ab) + (nowBA - ba);
        ab = nowAB;
        ba = nowBA;
        EXPECT_EQ((e->maskAB | e->maskBA) & ~0x7FC0, 0) << "only permitted lines, never the arbiter line";
    }
    EXPECT_GT(grown, 0);
    // Three minutes of informs and polls: nobody disagrees with the server.
    Fields(180 * Second());
    EXPECT_TRUE(pc.z.client.loggedOn);
    EXPECT_TRUE(cam.z.client.loggedOn);
    // The flags alone would miss a node that logged off and on again within the three minutes; the
    // trace keeps such a logoff.
    EXPECT_EQ(pc.printed.find("logoff"), std::string::npos) << "no consistency check failed";
    EXPECT_EQ(cam.printed.find("logoff"), std::string::npos);
    EXPECT_EQ(pc.z.tp.socket[client].state, ZSocketState::Open);
}

TEST_F(Brokered, SixMissedPollsLogTheNodeOffAndFreeItsConnections)
{
    Connect();
    // Long enough for the sixth missed poll, while the camera and its server carry on.
    Fields(200, false);
    EXPECT_FALSE(cam.z.server.clients[kPc].loggedOn);
    // Entries with a kind of zero are unused, and a node number left in one does not count.
    for (const ZRegistryEntry& e : cam.z.broker.registry)
        EXPECT_FALSE(e.kind && e.node == kPc) << "no registry entry of the silent node";
    Fields(200, false); // the close of the server end is asked for and answered
    EXPECT_EQ(OpenSlots(), 0);
    EXPECT_NE(cam.z.tp.socket[server].state, ZSocketState::Open) << "the camera's end was closed";
}

// ---- Message by message ----------------------------------------------------------------------

class BrokerTables : public ::testing::Test
{
protected:
    // No field is run in these tests: messages are handed straight to the server's functions, and
    // timers move only when a step function is called or a test sets them. All fourteen nodes are
    // marked as logged on without any logon.
    void SetUp() override
    {
        ASSERT_EQ(ZA_Init(n.z), Z_OK);
        ZA_SetDeviceRole(n.z, true);
        ZA_SetVideoSystemInRole(n.z, ZA_PAL);
        n.z.server.active = true;
        n.z.server.permitted = 0x7FC0;
        for (BYTE a = 1; a <= 14; ++a)
            n.z.server.clients[a].loggedOn = true;
    }
    // Hands a message to the broker and the DLC handling; what became pending (cleared).
    Bytes Hand(Bytes m)
    {
        // Whatever an earlier message left pending is dropped, so the result can only come from
        // this one.
        n.z.server.pendingType = 0;
        // The broker is asked first and returns false for a message that is not its own, which
        // then goes to the line allocation.
        if (!ZAS_Broker(n.z, m.data(), int(m.size())))
            ZAS_DlcHandle(n.z, m.data(), int(m.size()));
        return Pending();
    }
    // Takes the message as the transmitter would, so that the next one finds the place free. Only
    // the type is cleared: pendingDestination stays readable, and tests check it after the call.
    // Empty if nothing was pending.
    Bytes Pending()
    {
        if (!n.z.server.pendingType)
            return {};
        Bytes b(n.z.server.pendingData, n.z.server.pendingData + n.z.server.pendingLength);
        n.z.server.pendingType = 0;
        return b;
    }
    sim::VideoCable cable;
    Node n{&cable};
};

TEST_F(BrokerTables, ASharedServerJoinsLaterClientsToItsOneConnection)
{
    EXPECT_TRUE(Hand({CONN_OPEN, 0x55, 0x57, 7 << 4, 0x03}).empty()) << "a shared registration of node 7";
    const Bytes offer = Hand({CONN_OPEN, 0x55, 0x50, 3, 0x00});
    ASSERT_EQ(offer.size(), 5u);
    EXPECT_EQ(offer[0], CONN_OPEN_R);
    EXPECT_EQ(n.z.server.pendingDestination, 7) << "first to the server end";
    const BYTE number = offer[4] >> 2;
    // The two low bits are 1 for the server end and 2 for shared, so 3 is the shared server end.
    // The client's copy of the offer carries 2.
    EXPECT_EQ(offer[4], BYTE((number << 2) | 3));
    Bytes ack = offer;
    ack[0] = CONN_OPEN_ACK;
    const Bytes toClient = Hand(ack);
    ASSERT_EQ(toClient.size(), 5u);
    EXPECT_EQ(toClient[4], BYTE((number << 2) | 2));
    EXPECT_TRUE(Hand({CONN_OPEN, 0x55, 0x50, 4, 0x00}).empty()) << "waits while the connection opens";
    Bytes clientAck = toClient;
    clientAck[0] = CONN_OPEN_ACK;
    // This acknowledgement does two things: it opens the connection for node 3 and releases the
    // waiting request of node 4. The server end is open already and gets no second offer.
    const Bytes join = Hand(clientAck);
    ASSERT_EQ(join.size(), 5u) << "the waiting client joins once it is open";
    EXPECT_EQ(join[0], CONN_OPEN_R);
    EXPECT_EQ(join[3], BYTE((7 << 4) | 4));
    EXPECT_EQ(join[4] >> 2, number) << "the same connection number";
    EXPECT_EQ(join[4] & 1, 0) << "straight to the client";
}

TEST_F(BrokerTables, ARegistrationWithTheOtherSharedBitIsRefused)
{
    Hand({CONN_OPEN, 0x55, 0x57, 7 << 4, 0x03});
    // Same server id 0x555, but flags 0x01 instead of 0x03: a server end that is not shared,
    // against the shared one of node 7.
    const Bytes refused = Hand({CONN_OPEN, 0x55, 0x58, 8 << 4, 0x01});
    ASSERT_EQ(refused.size(), 5u);
    EXPECT_EQ(refused[0], CMD_CONN_OPEN_ERROR);
    EXPECT_EQ(refused[4], 0x01);
    EXPECT_EQ(n.z.server.pendingDestination, 8);
}

TEST_F(BrokerTables, ARequestForAnyNewNodeIsNotMatchedToOneItHasAlready)
{
    Hand({CONN_OPEN, 0x66, 0x65, 5 << 4, 0x01});
    // The low nibble F asks for any node that the client is not yet connected to, where 5 would
    // name node 5.
    const Bytes offer = Hand({CONN_OPEN, 0x66, 0x6F, 3, 0x00});
    ASSERT_EQ(offer.size(), 5u);
    Bytes ack = offer;
    ack[0] = CONN_OPEN_ACK;
    Bytes toClient = Hand(ack);
    toClient[0] = CONN_OPEN_ACK;
    Hand(toClient);
    Hand({CONN_OPEN, 0x66, 0x65, 5 << 4, 0x01}); // node 5 registers once more
    EXPECT_TRUE(Hand({CONN_OPEN, 0x66, 0x6F, 3, 0x00}).empty()) << "node 3 has node 5 already";
    // The request of node 3 was kept, not refused, so this registration alone completes the match
    // and yields the offer for 6 and 3.
    const Bytes other = Hand({CONN_OPEN, 0x66, 0x66, 6 << 4, 0x01});
    ASSERT_EQ(other.size(), 5u) << "node 6 serves it";
    EXPECT_EQ(other[3], BYTE((6 << 4) | 3));
}

TEST_F(BrokerTables, OnlyOneCloseRequestIsOutstanding)
{
    std::vector<BYTE> numbers;
    for (BYTE client = 3; client <= 4; ++client) {
        // An unshared registration serves one connection, so node 5 registers again for the second
        // client.
        Hand({CONN_OPEN, 0x77, 0x75, 5 << 4, 0x01});
        Bytes offer = Hand({CONN_OPEN, 0x77, 0x75, client, 0x00});
        ASSERT_EQ(offer.size(), 5u);
        offer[0] = CONN_OPEN_ACK;
        Bytes toClient = Hand(offer);
        toClient[0] = CONN_OPEN_ACK;
        Hand(toClient);
        numbers.push_back(offer[4] >> 2);
    }
    // Both server ends are closed by the server node: both slots want their client ends closed.
    for (BYTE number : numbers)
        Hand({CONN_CLOSE, 0x77, 0x75, 5 << 4, BYTE((number << 2) | 1)});
    ZAS_CloseStep(n.z);
    const Bytes first = Pending();
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0], CONN_CLOSE_REQ);
    // With the hold-off cleared, the unanswered first request is the only thing left that can keep
    // the second one back.
    n.z.broker.closeHoldOff = 0;
    for (int i = 0; i < 5; ++i)
        ZAS_CloseStep(n.z);
    EXPECT_TRUE(Pending().empty()) << "the second waits for the answer to the first";
    Bytes answer = first;
    answer[0] = CONN_CLOSE;
    Hand(answer);
    ZAS_CloseStep(n.z);
    const Bytes second = Pending();
    ASSERT_EQ(second.size(), 5u);
    EXPECT_EQ(second[0], CONN_CLOSE_REQ);
    // The last byte holds the connection number, so a difference shows that the other slot has its
    // turn and the first is not asked again.
    EXPECT_NE(second[4], first[4]);
}

TEST_F(BrokerTables, AOneWayAdjustmentWaitsForNode14Too)
{
    // Node 6 asks for one line towards 15 in mode 0, the one-way form, which concerns each
    // logged-on node and not just a pair.
    Hand({DLC_REQUEST, (6 << 4) | 15, (0 << 6) | 30, 1 << 4});
    // Brings the allocation cycle to its end at the next step, without running the fields it would
    // take.
    n.z.server.cycleTimer = 1;
    ZAS_DlcStep(n.z); // the allocation step opens the new DLC
    ZAS_DlcStep(n.z); // and announces it
    const Bytes adjust = Pending();
    ASSERT_EQ(adjust.size(), 9u);
    EXPECT_EQ(adjust[0], DLC_ADJUST);
    EXPECT_EQ(adjust[1], (6 << 4) | 15);
    EXPECT_EQ(n.z.server.adjust.toConfirm, 0x3FFF) << "every logged-on node 1..14";
    for (BYTE node = 1; node <= 13; ++node) {
        Bytes r = adjust;
        r[0] = DLC_AJUST_R;
        // The last byte names the confirming node. The other bytes must repeat the announcement,
        // or the answer is taken as wrong.
        r[8] = node;
        Hand(r);
    }
    // A node number in adjust.a marks an adjustment in progress; zero means none.
    EXPECT_TRUE(n.z.server.adjust.a) << "node 14 has not confirmed yet";
    Bytes r = adjust;
    r[0] = DLC_AJUST_R;
    r[8] = 14;
    Hand(r);
    EXPECT_FALSE(n.z.server.adjust.a) << "committed";
    // One line was asked for, and bit 14 is the highest of the permitted 0x7FC0.
    EXPECT_EQ(n.z.server.dlc[1].maskAB, 0x4000);
}

TEST_F(BrokerTables, AnAdjustmentWhoseNodesHaveGoneDoesNotBlockTheAllocation)
{
    Hand({DLC_REQUEST, (5 << 4) | 6, (1 << 6) | 20, 2 << 4});
    n.z.server.cycleTimer = 1;
    ZAS_DlcStep(n.z);
    ASSERT_TRUE(n.z.server.adjust.a);
    // Both ends leave before they have confirmed, and their demands go too, so that the allocation
    // does not open the same pair again.
    n.z.server.clients[5] = ZServerClient{};
    n.z.server.clients[6] = ZServerClient{};
    ZAS_RemoveDemands(n.z, 5);
    ZAS_RemoveDemands(n.z, 6);
    ZAS_DlcStep(n.z);
    EXPECT_FALSE(n.z.server.adjust.a) << "nobody is left to confirm it";
    // Another pair's demand gets its lines in the next cycle.
    Hand({DLC_REQUEST, (3 << 4) | 4, (1 << 6) | 21, 1 << 4});
    n.z.server.cycleTimer = 1;
    // No fields run here, so both waiting times are ended by hand before the step that has to
    // allocate.
    n.z.server.retryTimer = 0;
    ZAS_DlcStep(n.z);
    EXPECT_EQ(n.z.server.adjust.a, 3);
    EXPECT_EQ(n.z.server.adjust.b, 4);
}

TEST_F(BrokerTables, ARefusedAdjustmentIsTurnedBackAndTheDlcMarkedFailed)
{
    Hand({DLC_REQUEST, (3 << 4) | 4, (1 << 6) | 21, 2 << 4});
    n.z.server.cycleTimer = 1;
    ZAS_DlcStep(n.z);
    ZAS_DlcStep(n.z);
    Bytes adjust = Pending();
    ASSERT_EQ(adjust.size(), 9u);
    Bytes refusal = adjust;
    refusal[0] = DLC_ADJUST_ERROR;
    refusal[8] = 4;
    Hand(refusal);
    EXPECT_TRUE(n.z.server.adjust.revert);
    // The DLC was new, so the state to return to has no lines at all.
    EXPECT_EQ(n.z.server.adjust.maskAB, 0) << "back to what was committed";
    EXPECT_TRUE(n.z.server.dlc[1].failed);
    Bytes wrong = adjust;
    wrong[0] = DLC_AJUST_R;
    // Byte 5 is the low half of the first mask. Flipping a bit makes an answer that does not fit
    // the adjustment in progress, which is traced as wrong.
    wrong[5] ^= 1;
    Hand(wrong);
    EXPECT_NE(n.printed.find("ZAS_DLC wrong DLC_AJUST_R/DLC_ADJUST_ERROR received"), std::string::npos);
}
