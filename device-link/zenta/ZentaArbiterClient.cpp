// The arbiter client: the logon to the node holding the arbiter role, the connection table (the
// transport enters every socket it opens) with its announcements and the server's connection
// decisions, the checks of the server's informs, and the line management towards each peer (line
// demand, requests, line assignments, the DLC peer table). Any disagreement with the server ends in
// a logoff, which resets the link and lets the node log on afresh.
#include "Zenta.h"
#include "ZentaArbiterMessages.h"

#include <bit>
#include <cstring>

namespace {

// One WORD holds the whole entry state: bits 0 to 2 the state, bit 3 the server end, bit 4 shared,
// bits 5 to 10 the connection number. A connected client with number 16 is 16 * 32 + 4 = 0x204.
constexpr WORD kStateMask = 0x0007;
constexpr WORD kServerBit = 0x0008;
constexpr WORD kSharedBit = 0x0010;
constexpr int kConnectionShift = 5;
constexpr WORD kConnectionMask = 0x07E0;

// An entry starts as kEntered, becomes kRegistered or kRequested when Announce sends it, and
// kConnected when the server's offer is taken. A close makes it kCloseWanted, and Announce then
// removes it. OpenAnswered compares with >= kCloseWanted, so the closing states must stay the
// highest.
constexpr WORD kEntered = 0;
constexpr WORD kToAnnounce = 1;
constexpr WORD kRegistered = 2;
constexpr WORD kRequested = 3;
constexpr WORD kConnected = 4;
constexpr WORD kCloseWanted = 5;
constexpr WORD kCloseAnnounced = 6;

WORD StateOf(const ZClientConnection& e) { return e.state & kStateMask; }
BYTE NumberOf(const ZClientConnection& e) { return static_cast<BYTE>((e.state & kConnectionMask) >> kConnectionShift); }
bool IsServer(const ZClientConnection& e) { return (e.state & kServerBit) != 0; }
// Replaces the state bits only; the end, the shared bit and the number stay.
void SetState(ZClientConnection& e, WORD state) { e.state = static_cast<WORD>((e.state & ~kStateMask) | state); }
void SetNumber(ZClientConnection& e, BYTE n)
{
    e.state = static_cast<WORD>((e.state & ~kConnectionMask) | ((n & 0x3F) << kConnectionShift));
}
// Reloads holdOff, which Announce counts down. While it runs, the server's informs are not
// checked, because the server may not yet have heard of the latest change.
WORD HoldOffPeriod(ZentaNode& z) { return static_cast<WORD>(30 * ZD_VLineTime(z, 1)); }

// An address of 0 marks a free entry, so no entry may ever be made with address 0; both callers
// turn it away first. A full table gives Z_ERROR.
BYTE Enter(ZentaNode& z, WORD address, WORD state)
{
    for (ZClientConnection& e : z.client.table)
        if (!e.address) {
            e.address = address;
            e.state = state;
            return Z_OK;
        }
    return Z_ERROR;
}

} // namespace

// Only enters the connection; nothing is sent here. State 0 is kEntered, which Announce looks for,
// and the same address may be entered several times, once for each socket.
BYTE ZAC_RegisterConnect(ZentaNode& z, WORD address)
{
    return address ? Enter(z, address, 0) : Z_ERROR;
}

BYTE ZAC_RegisterServer(ZentaNode& z, WORD address, bool shared)
{
    if (!address)
        return Z_ERROR;
    // A node can offer a shared server only once. The connection id is left out of the comparison,
    // so 0x0120 and 0x0125 count as the same server.
    if (shared)
        for (const ZClientConnection& e : z.client.table)
            if (e.address && (e.state & kServerBit) && (e.address >> 4) == (address >> 4))
                return Z_ERROR;
    return Enter(z, address, static_cast<WORD>(kServerBit | (shared ? kSharedBit : 0)));
}

// Marks the entry for closing and leaves the sending to Announce. The caller's view of the socket
// (end, state and number) must fit the entry, since several entries can have the same address.
BYTE ZAC_ConnClose(ZentaNode& z, WORD address, bool serverEnd, bool listening, bool opening,
                   BYTE connection)
{
    // The numbers are kRegistered, kRequested and kConnected. A socket that is both listening and
    // opening counts as listening.
    const WORD wanted = listening ? 2 : opening ? 3 : 4;
    for (ZClientConnection& e : z.client.table) {
        if (!e.address || e.address != address || ((e.state & kServerBit) != 0) != serverEnd)
            continue;
        if ((e.state & kStateMask) != wanted || ((e.state & kConnectionMask) >> kConnectionShift) != connection)
            continue;
        SetState(e, kCloseWanted);
        // Until the server has the close, its informs still describe the old state and would fail
        // the check.
        z.client.holdOff = HoldOffPeriod(z);
        return Z_OK;
    }
    // A socket that closes before its entry was announced: the server never heard of it, so the
    // entry simply goes. Announcing it later would register a socket that no longer exists, and
    // the server's next inform would then fail its check and log the node off.
    if (listening || opening) {
        for (ZClientConnection& e : z.client.table) {
            if (e.address == address && IsServer(e) == serverEnd &&
                (StateOf(e) == kEntered || StateOf(e) == kToAnnounce) && !NumberOf(e)) {
                e = ZClientConnection{};
                return Z_OK;
            }
        }
    }
    ZG_Print(z, 1, "Socket info not found in ZAC_ConnClose ServerID (dec) %d, ConnId(dec) %d \n",
             address, connection);
    return Z_ERROR;
}

// Takes the link down and sets it up again. At the start the stored address stays 2; otherwise the
// node's own address is put back after the channel reset.
void ZAC_LinkReset(ZentaNode& z, bool atStart)
{
    // Must be read before the next line replaces it, or the address could not be restored below.
    const BYTE address = ZA_Own(z);
    ZA_StoreDeviceAddress(z, 2);
    if (atStart) {
        z.app.config = static_cast<BYTE>((z.app.config & ~0x70) | 0x10); // PAL, not the device role
        ZI_SetVideoMode(z, true, false);
        ZD_ResetChannels(z, 1);
        return;
    }
    ZD_ResetChannels(z, 0);
    ZA_StoreDeviceAddress(z, address);
    ZT_ResetDlcPeers(z);
    ZT_Reset(z, false);
    ZA_ResetLink(z);
}

// Besides the link, the arbiter server's registry in this node is emptied, so no registration or
// slot outlives the logoff.
void ZAC_Logoff(ZentaNode& z)
{
    ZG_Message(z, 1, "Device arbiter client logoff \n");
    ZAC_LinkReset(z, false);
    ZAS_ResetRegistry(z);
}

namespace {

// ---- Small helpers ---------------------------------------------------------------------------

WORD Word(const BYTE* b) { return static_cast<WORD>((b[0] << 8) | b[1]); }

void TraceMessage(ZentaNode& z, BYTE direction, const BYTE* bytes, int length)
{
    ZG_TraceFrame(z, 16, direction, bytes, length, 1);
}

// There is one pending message at a time, and this overwrites whatever was there. A nonzero
// pendingType marks the place as taken, so callers look at it first. The destination is the
// server; HandleSeek changes it afterwards for the logon.
void SetPending(ZArbiterClientState& c, const BYTE* bytes, int length)
{
    std::memcpy(c.pendingData, bytes, static_cast<size_t>(length));
    c.pendingLength = static_cast<BYTE>(length);
    c.pendingType = bytes[0];
    c.pendingDestination = c.serverAddress;
}

// Answers the received message (still in the pending data) with only its code changed.
void AnswerWithCode(ZArbiterClientState& c, BYTE code)
{
    // Works because ZAC_Main has copied the message, with its length, into the pending data before
    // the handlers run. Address, nodes and number therefore go back exactly as they came.
    c.pendingData[0] = code;
    c.pendingType = code;
    c.pendingDestination = c.serverAddress;
}

bool MatchesVideoSystem(ZentaNode& z, BYTE v)
{
    // Any value other than PAL is treated as NTSC here, so HandleSeek turns away other values
    // before it asks.
    return (v == ZA_PAL) == ZA_IsPal(z);
}

// Modes as the arbiter messages carry them: 0 one-way without acknowledgement, 1 half duplex, 2
// for any other type. ChannelType is the way back.
BYTE ChannelMode(BYTE type)
{
    return type == ZD_TYPE_UNACK ? 0 : type == ZD_TYPE_HD ? 1 : 2;
}

BYTE ChannelType(BYTE mode)
{
    return mode == 0 ? ZD_TYPE_UNACK : mode == 1 ? ZD_TYPE_HD : ZD_TYPE_FD;
}

void RawLine(ZentaNode& z, BYTE units, const BYTE (&line)[4])
{
    ZD_SetMaPoll(z, units, 0, line, static_cast<BYTE>(2 * ZA_Own(z)));
}

// ---- Logon handling --------------------------------------------------------------------------

void PrepareLinesInform(ZentaNode& z)
{
    // Sends the usable lines as a mask, high byte first. The flag is cleared here, so one request
    // for it leads to one message.
    const WORD mask = ZA_GetVideoLines(z);
    const BYTE m[4] = {LINES_INFORM, static_cast<BYTE>(mask >> 8), static_cast<BYTE>(mask & 0xFF), ZA_Own(z)};
    SetPending(z.client, m, 4);
    z.client.linesAfterLogon = false;
}

void DropNode(ZentaNode& z, BYTE node)
{
    // The sockets are closed before the line connections: ZAC_CloseDlc works out the peer's demand
    // again, and sockets still open would make it ask for new lines.
    ZD_DiscardArbiterChannelFrames(z, node);
    ZT_CloseSocketsOfPeer(z, node);
    ZAC_CloseDlc(z, node, 0);
    ZAC_CloseDlc(z, node, 2);
    ZAC_CloseDlc(z, node, 1);
}

void HandleSeek(ZentaNode& z, const BYTE* m)
{
    // A node that is logged on takes a seek as news of a loss: for another node it drops
    // everything held towards it, for itself or 15 it logs off. A node that is not logged on
    // answers a seek for its own address with a logon.
    ZArbiterClientState& c = z.client;
    const BYTE server = m[1] >> 4, sought = m[1] & 15, video = m[2];
    if (video != ZA_PAL && video != ZA_NTSC)
        return; // no video system a seek can name
    const BYTE own = ZA_Own(z);
    if (c.loggedOn) {
        if (sought != own && sought != 15)
            DropNode(z, sought);
        else
            ZAC_Logoff(z);
        return;
    }
    if (sought == own && MatchesVideoSystem(z, video)) {
        const BYTE logon[4] = {CLIENT_LOGON, m[1], m[2], ZAM_CAPABILITY};
        // Started with the logon, but ZAC_Main acts on its end only once loggedOn is set.
        c.watchdog = static_cast<WORD>(50 * ZD_VLineTime(z, 1));
        c.loggedOn = false;
        c.serverAddress = server;
        z.tp.defaultArbiterDestination = server;
        SetPending(c, logon, 4);
        // SetPending has just addressed the message to the server; the logon goes to 15 instead.
        c.pendingDestination = 15;
        z.tp.socket[1].connection = own;
        z.tp.socket[1].peer = own;
        // The node is not logged on yet. This flag lets the first poll complete the logon in
        // HandlePoll.
        c.logonSent = true;
        ZI_WriteControl1(z);
        ZG_Print(z, 2, "Device %d logon \n", own);
    }
    if (MatchesVideoSystem(z, video)) {
        ZA_SetVideoSystem(z, video);
    } else {
        // The sought system is not the one in use: the node marks its system as unknown and
        // toggles it, to be ready for a later seek in the other one.
        ZG_Print(z, 2, video == ZA_PAL ? "SEEK_CLIENT Video system PAL not OK \n"
                                        : "SEEK_CLIENT Video system NTSC not OK \n");
        ZA_SetVideoSystem(z, ZA_UNKNOWN);
        ZA_ToggleVideoSystem(z);
    }
}

void HandlePoll(ZentaNode& z, const BYTE* m)
{
    ZArbiterClientState& c = z.client;
    const BYTE own = ZA_Own(z);
    if (m[1] != own)
        return;
    if (!c.loggedOn) {
        // A poll without a logon before it is not answered; otherwise the node would count as
        // logged on without having offered its capability.
        if (!c.logonSent)
            return;
        c.loggedOn = true;
        c.logonSent = false;
    }
    // Each poll for this node reloads the watchdog, and ZAC_Main logs off when it has run down to
    // zero.
    c.watchdog = static_cast<WORD>(50 * ZD_VLineTime(z, 1));
    // The answer does not go through the pending message, so it can be given even while another
    // answer is still waiting to be sent.
    RawLine(z, 1, {0xE9, static_cast<BYTE>(own << 1), CLIENT_POLL_R, own});
    if (c.linesAfterLogon)
        PrepareLinesInform(z);
}

void HandleLogon(ZentaNode& z, const BYTE* m, int length)
{
    if (m[0] == SEEK_CLIENT && length == 3)
        HandleSeek(z, m);
    else if (m[0] == CLIENT_POLL && length == 2)
        HandlePoll(z, m);
    // The hand-over of the role to another node belongs to the arbiter server's side.
}

// ---- Connection handling ---------------------------------------------------------------------

struct ConnFields
{
    WORD address;
    BYTE serverNode, clientNode, number;
    bool shared, serverEnd;
};

ConnFields ReadConn(const BYTE* m)
{
    return {Word(m + 1), static_cast<BYTE>(m[3] >> 4), static_cast<BYTE>(m[3] & 15),
            static_cast<BYTE>(m[4] >> 2), (m[4] & 2) != 0, (m[4] & 1) != 0};
}

void OpenAnswered(ZentaNode& z, const ConnFields& f)
{
    // Turns the server's offer into a connection: finds the table entry it is meant for, has the
    // socket opened or confirmed, and answers with CONN_OPEN_ACK. Without a fitting entry or
    // socket the answer is CMD_CONN_OPEN_ERROR.
    ZArbiterClientState& c = z.client;
    const WORD id = f.address >> 4;
    const BYTE wanted = f.address & 15;
    if (!f.serverEnd) {
        for (ZClientConnection& e : c.table) {
            if (!e.address || IsServer(e) || StateOf(e) != kRequested || NumberOf(e) || (e.address >> 4) != id)
                continue;
            const BYTE own = e.address & 15;
            // A request with connection id 0 or 15 accepts any server node; one with another id
            // accepts only an offer that carries the same id.
            if (own != 0 && own != 15 && own != wanted)
                continue;
            ZT_Conn_Open_Client(z, f.address, f.number, f.serverNode, f.shared);
            // From now on the entry has the address as the server sent it, so later closes by full
            // address must use that one.
            e.address = f.address;
            SetState(e, kConnected);
            SetNumber(e, f.number);
            AnswerWithCode(c, CONN_OPEN_ACK);
            return;
        }
    } else {
        for (ZClientConnection& e : c.table) {
            // An entry with a number is already in use. One that is closing must not be taken
            // either, since its close has yet to reach the server.
            if (!e.address || !IsServer(e) || NumberOf(e) || (e.address >> 4) != id ||
                StateOf(e) >= kCloseWanted)
                continue;
            if (ZT_ConfirmServer(z, f.address, f.number, f.clientNode, f.shared) == Z_OK) {
                SetState(e, kConnected);
                SetNumber(e, f.number);
                AnswerWithCode(c, CONN_OPEN_ACK);
                return;
            }
            // Only the first entry that fits is tried. If no socket confirms it, the offer is
            // refused.
            break;
        }
    }
    AnswerWithCode(c, CMD_CONN_OPEN_ERROR);
}

void OpenRefused(ZentaNode& z, const ConnFields& f)
{
    ZG_Message(z, 1, "Arbiter client received CMD_CONN_OPEN_ERROR \n");
    for (ZClientConnection& e : z.client.table) {
        // Removes one entry with exactly this address. A connected one is kept, because the
        // refusal concerns an opening.
        if (e.address == f.address && StateOf(e) != kConnected) {
            e = ZClientConnection{};
            break;
        }
    }
    ZT_RefuseOpen(z, f.address, f.serverEnd);
}

void CloseRequested(ZentaNode& z, const ConnFields& f)
{
    for (ZClientConnection& e : z.client.table) {
        // Only the server id is compared, because the connection id in the message and in the
        // entry can differ. End and number pick out the connection.
        if (!e.address || (e.address >> 4) != (f.address >> 4) || IsServer(e) != f.serverEnd ||
            NumberOf(e) != f.number)
            continue;
        ZT_PeerClosed(z, e.address, f.number, f.serverEnd);
        e = ZClientConnection{};
    }
    // Done once more with the address from the message, for a socket that is known under that
    // address and not under an entry's.
    ZT_PeerClosed(z, f.address, f.number, f.serverEnd);
    // The close is confirmed even if nothing was found here: the server keeps its slot in
    // CloseSent, and starts no other close, until the answer comes.
    AnswerWithCode(z.client, CONN_CLOSE);
}

// The server's view of one connection or registration against the sockets; false: they disagree.
bool InformAgrees(ZentaNode& z, const ConnFields& f)
{
    const BYTE own = ZA_Own(z);
    // The fields show what is being reported. Client node 0 and address 0 mean an unused number
    // whose port must be free; client node 0 with an address is an idle registration; number 0
    // with a client node is a waiting request.
    if (!f.clientNode && !f.address)
        return ZT_PortFree(z, f.number) == 1;
    if (!f.clientNode && f.serverNode == own)
        return ZT_CheckRegistration(z, f.address, true, f.shared);
    if (f.clientNode && !f.number && f.clientNode == own)
        return ZT_CheckRegistration(z, f.address, false, f.shared);
    // A connection is checked by its server node only.
    if (f.clientNode && f.number && f.serverNode == own)
        return ZT_CheckConnection(z, f.address, f.number, f.clientNode, f.shared);
    // The report concerns another node, or this node as client of an open connection, and is
    // passed as agreeing.
    return true;
}

void CheckNoRegistration(ZentaNode& z, const BYTE* m)
{
    // The server says that it holds nothing for this node between first and last. The high nibble
    // names the node when registrations are meant, the low nibble when requests are meant; a
    // socket inside the range means the two disagree.
    const BYTE own = ZA_Own(z);
    const WORD first = Word(m + 2), last = Word(m + 4);
    if ((m[1] >> 4) == own && ZT_ServerRegistered(z, first, last) != 1) {
        ZG_Message(z, 1, "Check NOREG_INFORM server is not OK Serverid1 (0x)%x ServerId2 (0x)%x.\n", first, last);
        ZAC_Logoff(z);
        // The link has already been reset, so the second check must not run on it and log off
        // again.
        return;
    }
    if ((m[1] & 15) == own && ZT_ClientConnected(z, first, last) != 1) {
        ZG_Message(z, 1, "Check NOREG_INFORM client is not OK Serverid1 %d ServerId2 %d.\n", first, last);
        ZAC_Logoff(z);
    }
}

void HandleConnection(ZentaNode& z, const BYTE* m, int length)
{
    ZArbiterClientState& c = z.client;
    if (m[0] == NOREG_INFORM) {
        // Only at its own length: a shorter one would be read from the bytes of an older message.
        if (length == 6 && !c.holdOff)
            CheckNoRegistration(z, m);
        return;
    }
    if (m[0] < CONN_OPEN_R || m[0] > CONN_INFORM || length != 5)
        return;
    const ConnFields f = ReadConn(m);
    switch (m[0]) {
    case CONN_OPEN_R:
        OpenAnswered(z, f);
        break;
    case CMD_CONN_OPEN_ERROR:
        OpenRefused(z, f);
        break;
    case CONN_CLOSE_REQ:
        CloseRequested(z, f);
        break;
    case CONN_INFORM:
        // The message is compared only when no recent open or close of this node could still be
        // unknown to the server.
        if (!c.holdOff && !InformAgrees(z, f)) {
            ZG_Message(z, 1, "Check CONN_INFORM is not OK Serverid %d Connectionid %d.\n", f.address, f.number);
            ZAC_Logoff(z);
        }
        break;
    default:
        break; // answers of nodes to the server: nothing for a client
    }
}

// ---- Connection announcements ----------------------------------------------------------------

void Announce(ZentaNode& z)
{
    // Sends at most one announcement per call, closes before opens. ZAC_Main calls it only when no
    // message came in and none is pending, so SetPending overwrites nothing.
    ZArbiterClientState& c = z.client;
    if (c.holdOff)
        --c.holdOff;
    const BYTE own = ZA_Own(z);
    for (ZClientConnection& e : c.table) {
        if (!e.address || StateOf(e) != kCloseWanted)
            continue;
        SetState(e, kCloseAnnounced);
        const bool server = IsServer(e);
        const BYTE m[5] = {CONN_CLOSE, static_cast<BYTE>(e.address >> 8), static_cast<BYTE>(e.address & 0xFF),
                           static_cast<BYTE>(server ? own << 4 : own),
                           static_cast<BYTE>((NumberOf(e) << 2) | (server ? 1 : 0))};
        // The message has been built, number included, so the entry can go. Its place is free at
        // once, even if the message has to wait for the transport.
        e = ZClientConnection{};
        SetPending(c, m, 5);
        return;
    }
    for (ZClientConnection& e : c.table) {
        if (!e.address || StateOf(e) != kEntered)
            continue;
        const bool server = IsServer(e);
        // The state changes before the message is out. That is enough, because a message the
        // transport does not take stays pending and is sent later.
        SetState(e, server ? kRegistered : kRequested);
        const BYTE flags = server ? static_cast<BYTE>(1 | ((e.state & kSharedBit) ? 2 : 0)) : 0;
        const BYTE m[5] = {CONN_OPEN, static_cast<BYTE>(e.address >> 8), static_cast<BYTE>(e.address & 0xFF),
                           static_cast<BYTE>(server ? own << 4 : own), flags};
        // The server may send an inform before it has handled this announcement, so the checks
        // pause for a while.
        c.holdOff = HoldOffPeriod(z);
        SetPending(c, m, 5);
        return;
    }
}

// ---- Line management -------------------------------------------------------------------------

void MakeRequest(ZentaNode& z, BYTE peer, BYTE mode, BYTE defaultConnection, BYTE lineCount)
{
    // Records the request for a peer in the first entry that is free (own is 0) or already belongs
    // to that peer; RequestTimers sends it later. If there is no such entry, nothing is recorded.
    const BYTE own = ZA_Own(z);
    for (ZDlcRequest& r : z.client.requests) {
        if (r.own && !(r.own == own && r.peer == peer))
            continue;
        const bool sent = r.own && r.sent;
        // The count is kept to three bits, which holds the 7 that LinesFor can return at most.
        r = ZDlcRequest{own, peer, mode, sent, static_cast<BYTE>(lineCount & 7),
                        static_cast<BYTE>(defaultConnection & 0x3F)};
        return;
    }
}

BYTE LinesFor(ZentaNode& z, BYTE mode, unsigned speedSum)
{
    // Upper speed limits for 1 to 6 lines in half duplex under PAL. The other system allows 6/5 of
    // them, and the other modes twice as much. A sum of 90 in half-duplex PAL passes 50 and 75 and
    // stops at 100, so 3 lines; in mode 2 the first limit is 100 and 1 line is enough.
    static constexpr unsigned kHalfPal[6] = {50, 75, 100, 125, 175, 225};
    const bool pal = ZA_GetVideoSystem(z) == ZA_PAL;
    for (BYTE i = 0; i < 6; ++i) {
        unsigned limit = kHalfPal[i];
        if (!pal)
            limit = limit * 6 / 5;
        if (mode != 1)
            limit *= 2;
        if (speedSum <= limit)
            return static_cast<BYTE>(i + 1);
    }
    // More than the last limit gets the highest count that fits the request.
    return 7;
}

// The receiving side of a one-way channel. Its lines belong to the sender, so this node makes no
// demand for them.
bool ListeningOneWay(const ZDChannel& ch)
{
    return ch.type == ZD_TYPE_UNACK && !ch.master;
}

void RequestTimers(ZentaNode& z)
{
    // Sends the recorded requests one by one. After each, the countdown has to run out before the
    // sent entry is cleared and the next one can go.
    ZArbiterClientState& c = z.client;
    if (c.requestCountdown)
        --c.requestCountdown;
    if (!c.requestCountdown) {
        for (ZDlcRequest& r : c.requests)
            if (r.own && r.sent) {
                r = ZDlcRequest{}; // delivered
                break;
            }
    }
    // A countdown still running or a message still pending holds the next request back; it stays
    // recorded.
    if (c.pendingType || c.requestCountdown)
        return;
    for (ZDlcRequest& r : c.requests) {
        if (!r.own)
            continue;
        r.sent = true;
        // Layout: own node and peer as nibbles, then the mode in the top two bits over the six-bit
        // default connection, then the line count in the high nibble. Mode 2 with default
        // connection 17 gives 0x91.
        const BYTE m[4] = {DLC_REQUEST, static_cast<BYTE>((r.own << 4) | r.peer),
                           static_cast<BYTE>((r.mode << 6) | r.defaultConnection),
                           static_cast<BYTE>(r.lineCount << 4)};
        SetPending(c, m, 4);
        c.requestCountdown = 50;
        return;
    }
}

// A line assignment as seen from this node. The message describes it from the first node to the
// second, so HandleAdjust swaps masks and defaults when this node is the second; the first node is
// the master.
struct AdjustView
{
    BYTE peer;
    WORD send, receive;
    BYTE ownDefault, peerDefault;
    bool master;
};

// Looks for one-way or two-way, not for the exact mode. A change between half and full duplex thus
// finds the existing channel and adjusts it instead of opening another. Channel 0 is never
// returned.
int FindChannel(ZentaNode& z, BYTE peer, BYTE mode)
{
    for (BYTE ch = 1; ch < ZD_CHANNELS; ++ch) {
        const ZDChannel& k = z.dl.channel[ch];
        if (k.active && z.tp.dlc[ch].peer == peer && ((mode == 0) == (k.type == ZD_TYPE_UNACK)))
            return ch;
    }
    return -1;
}

// Whether the new masks fit beside the other channels and the node's permitted lines.
bool Admits(ZentaNode& z, int existing, WORD send, WORD receive)
{
    const WORD permitted = ZA_GetVideoLines(z);
    // One permitted line in each mask that is not empty is enough; the mask need not lie wholly
    // within the permitted lines.
    if ((send && !(send & permitted)) || (receive && !(receive & permitted)))
        return false;
    WORD otherSend = 0, otherReceive = 0;
    for (BYTE ch = 0; ch < ZD_CHANNELS; ++ch) {
        const ZDChannel& k = z.dl.channel[ch];
        // The channel being changed is left out, since its old masks are about to be replaced.
        // With -1 no channel is left out.
        if (!k.active || ch == existing)
            continue;
        otherSend |= k.sendLines;
        otherReceive |= k.receiveLines;
    }
    if ((send & otherSend) || (receive & otherReceive))
        return false;
    // All channels together may use at most 8 lines for sending and 8 for receiving.
    return std::popcount(static_cast<unsigned>(otherSend | send)) <= 8 &&
           std::popcount(static_cast<unsigned>(otherReceive | receive)) <= 8;
}

bool CarryOutAdjust(ZentaNode& z, const AdjustView& v, BYTE mode)
{
    const int existing = FindChannel(z, v.peer, mode);
    // Checked before anything is changed, so a refused assignment leaves the present channel as it
    // was.
    if (!Admits(z, existing, v.send, v.receive))
        return false;
    const ZDChannelConfig config{v.send, v.receive,
                                 static_cast<BYTE>(ChannelType(mode) | (v.master ? 8 : 0))};
    int ch = existing;
    if (ch > 0) {
        // Two empty masks take the lines away. The table entry is cleared before the demand is
        // worked out again, so that ZAC_PeerDemand finds no old channel and can ask afresh if
        // sockets still need lines.
        if (!v.send && !v.receive) {
            ZD_CloseChannel(z, static_cast<BYTE>(ch));
            z.tp.dlc[ch] = ZDlcPeer{};
            ZAC_PeerDemand(z, v.peer);
            return true;
        }
        ZD_AdjustChannel(z, static_cast<BYTE>(ch), config);
    } else {
        if (!v.send && !v.receive)
            return true; // nothing to take away
        // The entry that ZAC_PeerDemand reserved for this peer is preferred, because it holds the
        // line count asked for. Only without one is an unused entry taken.
        for (BYTE i = 1; i < ZD_CHANNELS && ch < 0; ++i)
            if (z.tp.dlc[i].state == ZDlcState::Idle && z.tp.dlc[i].peer == v.peer && z.tp.dlc[i].lineCount &&
                !z.dl.channel[i].active)
                ch = i;
        for (BYTE i = 1; i < ZD_CHANNELS && ch < 0; ++i)
            if (z.tp.dlc[i].state == ZDlcState::Idle && !z.tp.dlc[i].peer && !z.dl.channel[i].active)
                ch = i;
        if (ch < 0)
            return false;
        ZD_OpenChannel(z, config, static_cast<BYTE>(ch));
        z.tp.dlc[ch].peer = v.peer;
    }
    ZDlcPeer& e = z.tp.dlc[ch];
    // A line count of 0 means that this node did not ask for the lines, so they are marked for
    // release.
    e.state = e.lineCount ? ZDlcState::Requesting : ZDlcState::Releasing;
    e.peerDefault = v.peerDefault;
    // Frames towards the peer carry their port byte until the peer has surely taken the change.
    e.ownDefault = 0;
    e.nextOwnDefault = v.ownDefault;
    // ZAC_DlcTimers counts this down and then makes nextOwnDefault the default connection.
    e.nextCountdown = static_cast<WORD>(20 * ZD_VLineTime(z, 1));
    return true;
}

void HandleAdjust(ZentaNode& z, const BYTE* m)
{
    const BYTE a = m[1] >> 4, b = m[1] & 15, own = ZA_Own(z), mode = m[2] >> 6;
    const BYTE defA = m[2] & 0x3F, defB = m[3] & 0x3F;
    const WORD ab = Word(m + 4), ba = Word(m + 6);
    AdjustView v{};
    if (own == a) {
        v = {b, ab, ba, defA, defB, true};
    } else if (own == b || b == 15) {
        // A one-way assignment to 15 reaches nodes that have no shared connection with the sender.
        // They confirm it without opening a channel.
        if (own != b && !ZT_HasSharedTo(z, a)) {
            AnswerWithCode(z.client, DLC_AJUST_R); // a one-way DLC this node has no use for
            // The last byte names the node that answers. The server needs it for an assignment to
            // 15, where the other bytes do not show who is speaking.
            z.client.pendingData[8] = own;
            return;
        }
        v = {a, ba, ab, defB, defA, false};
    } else {
        return;
    }
    // Two bits can also hold mode 3, which no channel type belongs to; it is answered as an error.
    const bool done = mode <= 2 && CarryOutAdjust(z, v, mode);
    AnswerWithCode(z.client, done ? DLC_AJUST_R : DLC_ADJUST_ERROR);
    z.client.pendingData[8] = own;
}

void HandleRelease(ZentaNode& z, const BYTE* m)
{
    const BYTE a = m[1] >> 4, b = m[1] & 15, own = ZA_Own(z);
    if (own != a && own != b)
        return;
    for (BYTE ch = 1; ch < ZD_CHANNELS; ++ch) {
        ZDlcPeer& e = z.tp.dlc[ch];
        // One of the two nodes is this one, which is not a peer of its own, so in effect the
        // entries towards the other node are meant.
        if (e.peer && (e.peer == a || e.peer == b)) {
            e.state = ZDlcState::Releasing;
            // The release is not asked for here: ZAC_DlcTimers does it once the channel has no
            // frame lines left to send.
            e.reRequest = true;
        }
    }
}

void HandleInform(ZentaNode& z, const BYTE* m)
{
    // Compares the server's record of a line connection with the channel of this node. Agreement
    // leads to a new look at the demand, disagreement to a logoff.
    const BYTE a = m[1] >> 4, b = m[1] & 15, own = ZA_Own(z), mode = m[2] >> 6;
    const BYTE defA = m[2] & 0x3F, defB = m[3] & 0x3F;
    const WORD ab = Word(m + 4), ba = Word(m + 6);
    BYTE peer = 0;
    WORD send = 0, receive = 0;
    BYTE ownDefault = 0, peerDefault = 0;
    bool master = false;
    if (own == a) {
        peer = b, send = ab, receive = ba, ownDefault = defA, peerDefault = defB, master = true;
    } else if (own == b || b == 15) {
        peer = a, send = ba, receive = ab, ownDefault = defB, peerDefault = defA;
    } else {
        return;
    }
    int found = -1;
    for (BYTE ch = 1; ch < ZD_CHANNELS && found < 0; ++ch) {
        const ZDChannel& k = z.dl.channel[ch];
        // The master side must fit too, since two nodes can have a one-way channel in either
        // direction between them.
        if (!k.active || z.tp.dlc[ch].peer != peer || k.master != master)
            continue;
        if (own == a || (own == b ? k.type != ZD_TYPE_UNACK : k.type == ZD_TYPE_UNACK))
            found = ch;
    }
    bool agrees;
    // Without lines in the server's record there must be no channel here. With lines, a missing
    // channel is in order only for a one-way connection to 15 that this node has no shared
    // connection for.
    if (!ab && !ba) {
        agrees = found < 0;
    } else if (found < 0) {
        agrees = b == 15 && own != a && !ZT_HasSharedTo(z, a);
    } else {
        const ZDChannel& k = z.dl.channel[found];
        const ZDlcPeer& e = z.tp.dlc[found];
        // While a new default connection waits for its countdown, ownDefault is 0 and the agreed
        // value stands in nextOwnDefault, so either of the two may match.
        agrees = ChannelMode(k.type) == mode && k.sendLines == send && k.receiveLines == receive &&
                 e.peerDefault == peerDefault && (e.ownDefault == ownDefault || e.nextOwnDefault == ownDefault);
    }
    if (agrees) {
        ZAC_PeerDemand(z, peer);
        return;
    }
    ZG_Message(z, 1, "Check DLC_INFORM is not OK Master %d Slave %d.\n", a, b);
    ZAC_Logoff(z);
}

void HandleDlc(ZentaNode& z, const BYTE* m, int length)
{
    if (m[0] == DLC_ADJUST && length == 9)
        HandleAdjust(z, m);
    else if (m[0] == DLC_RELEASE && length == 2)
        HandleRelease(z, m);
    else if (m[0] == DLC_INFORM && length == 8)
        HandleInform(z, m);
}

// ---- Sending ---------------------------------------------------------------------------------

// Sends the pending message; false when the transport did not take it (it stays pending).
bool SendPending(ZentaNode& z)
{
    ZArbiterClientState& c = z.client;
    if (c.pendingType == CLIENT_LOGON) {
        // A logon that does not get out is not repeated: the server seeks again.
        TraceMessage(z, 1, c.pendingData, c.pendingLength);
        if (ZT_SendArbiterServerTo(z, 1, 15, c.pendingData, false, c.pendingLength) == Z_OK)
            RawLine(z, 0, {0, 0, 0, ZAM_CAPABILITY});
        // Cleared whether or not the logon went out. The flag set next makes HandlePoll send the
        // usable lines after its poll answer.
        c.pendingType = 0;
        c.linesAfterLogon = true;
        return true;
    }
    const BYTE code = c.pendingType;
    const bool ack = code != DLC_REQUEST && code != DLC_AJUST_R && code != DLC_ADJUST_ERROR;
    TraceMessage(z, 1, c.pendingData, c.pendingLength);
    // On failure pendingType stays set, so ZAC_Main offers the same message to the transport again
    // on its next call.
    if (ZT_SendArbiterServer(z, 1, c.pendingData, ack, c.pendingLength) != Z_OK)
        return false;
    c.pendingType = 0;
    return true;
}

} // namespace

void ZAC_Main(ZentaNode& z)
{
    // Each call runs the watchdog, then takes messages until none is left, and sends the answer to
    // each before it takes the next. Only when nothing came in are announcements and line requests
    // made.
    ZArbiterClientState& c = z.client;
    if (c.watchdog)
        --c.watchdog;
    if (!c.watchdog && c.loggedOn)
        ZAC_Logoff(z);
    // Until a logon succeeds, the node changes the video system each time this countdown has run
    // out, so that it can hear a server working with either one.
    if (!c.loggedOn && !ZA_InDeviceRole(z)) {
        if (z.app.toggleCountdown)
            --z.app.toggleCountdown;
        if (!z.app.toggleCountdown) {
            ZA_SetVideoSystem(z, ZA_UNKNOWN);
            ZA_ToggleVideoSystem(z);
        }
    }

    bool leftPending = false; // an earlier message of this call left an answer
    bool received = true;
    while (received) {
        received = false;
        bool fresh = false;
        BYTE buffer[ZT_MAX_MSG];
        int length = 0;
        BYTE source = 0;
        if (!c.pendingType) {
            if (ZT_ReceiveArbiterClient(z, buffer, &length, &source, false) == Z_OK) {
                received = true;
                TraceMessage(z, 2, buffer, length);
                // Cut to what the pending data can hold. A longer message is copied in part but
                // not handled.
                const int kept = std::min(length, ZAM_MAX_LENGTH);
                std::memcpy(c.pendingData, buffer, static_cast<size_t>(kept));
                c.pendingLength = static_cast<BYTE>(kept);
                // Once a message of this call has left an answer, later ones are still read and
                // traced but not handled.
                if (!leftPending && length <= ZAM_MAX_LENGTH) {
                    const BYTE* m = c.pendingData;
                    HandleLogon(z, m, length);
                    // Each handler can leave an answer in the pending data, which is where m
                    // points. The test of pendingType before each step keeps the next handler from
                    // reading that answer as a received message; loggedOn is tested again because
                    // a handler can log the node off.
                    if (!c.pendingType && c.loggedOn && m[0] == ARB_QUERY && length == 1) {
                        const BYTE answer[3] = {ARB_QUERY_R, ZAM_CAPABILITY, 0x88};
                        SetPending(c, answer, 3);
                    }
                    if (!c.pendingType && c.loggedOn)
                        HandleConnection(z, m, length);
                    if (!c.pendingType && c.loggedOn)
                        HandleDlc(z, m, length);
                    leftPending = c.pendingType != 0;
                }
                fresh = true;
            } else if (c.loggedOn) {
                Announce(z);
                if (!c.pendingType)
                    RequestTimers(z);
                fresh = true;
            }
        } else if (ZT_ReceiveArbiterClient(z, buffer, &length, &source, true) == Z_OK) {
            // A poll while an answer waits for the transport: answered, so the node stays on;
            // whatever it would leave pending goes.
            received = true;
            TraceMessage(z, 2, buffer, length);
            const ZArbiterClientState saved = c;
            HandleLogon(z, buffer, length);
            // Only the pending message is put back. What the poll changed otherwise, such as the
            // watchdog or the logon state, stays in force.
            std::memcpy(c.pendingData, saved.pendingData, sizeof c.pendingData);
            c.pendingType = saved.pendingType;
            c.pendingLength = saved.pendingLength;
            c.pendingDestination = saved.pendingDestination;
        }
        if (c.pendingType && !SendPending(z)) {
            // Printed only when the message came up in this pass, not again on each later call
            // that finds it still waiting.
            if (fresh)
                ZG_Print(z, 2, "ZT_SendArbiterServer ZAC_Main(arbiter client) socket full\n");
            return;
        }
    }
}

// Works out from the sockets which mode, how many lines and which default connection the peer
// needs, and compares that with the present channel. A difference is recorded as a request; the
// lines themselves change only when the server's DLC_ADJUST arrives.
void ZAC_PeerDemand(ZentaNode& z, BYTE peer)
{
    if (!peer || peer == ZA_Own(z))
        return;
    WORD timeout = 1000;
    unsigned speedSum = 0;
    BYTE fastest = 0, largest = 0;
    ZT_PeerDemand(z, peer, &timeout, &speedSum, &fastest, &largest);
    // Peer 15 is always one-way. Otherwise a shortest timeout of 200 or less asks for full duplex
    // and a longer one for half duplex.
    const BYTE mode = peer == 15 ? 0 : timeout <= 200 ? 2 : 1;
    BYTE lines = 0, defaultConnection = 0;
    // Only a peer without sockets, or with one socket at its default options, needs no lines of
    // its own; two default sockets already add up to a speed that asks for a line.
    if (!(timeout >= 1000 && speedSum <= 10 && largest <= 8)) {
        lines = LinesFor(z, mode, speedSum);
        defaultConnection = fastest;
    }
    for (BYTE ch = 1; ch < ZD_CHANNELS; ++ch) {
        ZDlcPeer& e = z.tp.dlc[ch];
        const ZDChannel& k = z.dl.channel[ch];
        if (e.peer != peer || !k.active || ListeningOneWay(k))
            continue;
        bool changed = false;
        if (e.lineCount != lines) {
            e.lineCount = lines;
            changed = true;
        }
        // A change of mode is requested even if the number of lines stays the same.
        if (ChannelMode(k.type) != mode)
            changed = true;
        // A default connection that waits to take force counts as the one the entry has.
        const BYTE current = e.nextCountdown ? e.nextOwnDefault : e.ownDefault;
        if (current != defaultConnection) {
            // The old default no longer fits the sockets, so it and any waiting one are dropped
            // until the server confirms a new one.
            e.ownDefault = 0;
            e.nextOwnDefault = 0;
            e.nextCountdown = 0;
            changed = true;
        }
        // Lines no longer needed are given back by a request for 0 lines. This is recorded on each
        // call, whereas an unchanged demand for lines is not repeated.
        if (!lines) {
            e.state = ZDlcState::Releasing;
            MakeRequest(z, peer, mode, defaultConnection, 0);
        } else {
            e.state = ZDlcState::Requesting;
            if (changed)
                MakeRequest(z, peer, mode, defaultConnection, lines);
        }
        return;
    }
    if (!lines)
        return;
    int slot = -1;
    // An entry reserved earlier for this peer is used again, so repeated calls before the server
    // answers do not take up a second one.
    for (BYTE ch = 1; ch < ZD_CHANNELS && slot < 0; ++ch)
        if (z.tp.dlc[ch].state == ZDlcState::Idle && z.tp.dlc[ch].peer == peer)
            slot = ch;
    for (BYTE ch = 1; ch < ZD_CHANNELS && slot < 0; ++ch)
        if (z.tp.dlc[ch].state == ZDlcState::Idle && !z.tp.dlc[ch].peer && !z.dl.channel[ch].active)
            slot = ch;
    if (slot < 0)
        return;
    // The entry stays Idle with peer and line count filled in, and CarryOutAdjust recognises the
    // reservation by that.
    z.tp.dlc[slot].peer = peer;
    z.tp.dlc[slot].lineCount = lines;
    MakeRequest(z, peer, mode, defaultConnection, lines);
}

// Returns 0 when a channel was closed and 1 when the peer has none in this mode. The demand is
// worked out again afterwards, so a peer with open sockets can ask for lines at once.
BYTE ZAC_CloseDlc(ZentaNode& z, BYTE peer, BYTE mode)
{
    for (BYTE ch = 1; ch < ZD_CHANNELS; ++ch) {
        ZDlcPeer& e = z.tp.dlc[ch];
        if (e.peer != peer || !z.dl.channel[ch].active || ChannelMode(z.dl.channel[ch].type) != mode)
            continue;
        ZD_CloseChannel(z, ch);
        e = ZDlcPeer{};
        ZAC_PeerDemand(z, peer);
        return 0;
    }
    return 1;
}

void ZAC_DlcTimers(ZentaNode& z)
{
    for (BYTE ch = 1; ch < ZD_CHANNELS; ++ch) {
        ZDlcPeer& e = z.tp.dlc[ch];
        // A countdown at 0 stays idle. The one that reaches 0 in this call puts the waiting
        // default connection into force, which by then the peer has had time to take over.
        if (e.nextCountdown && !--e.nextCountdown) {
            e.ownDefault = e.nextOwnDefault;
            e.nextOwnDefault = 0;
        }
        // A release asked for by the server waits until the channel has no frame lines in
        // transmission; then 0 lines are requested in the channel's present mode.
        if (e.reRequest && !z.dl.tx[ch].frameLines) {
            MakeRequest(z, e.peer, ChannelMode(z.dl.channel[ch].type), e.ownDefault, 0);
            e.reRequest = false;
        }
    }
}

void ZAC_ReportLines(ZentaNode& z)
{
    // The usable lines follow the next poll answer.
    z.client.linesAfterLogon = true;
}
