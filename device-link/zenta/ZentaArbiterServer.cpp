// The arbiter server's frame: taking the role after a hand-over, seeking nodes and polling the
// logged-on ones in turn, logging silent ones off, and the usable lines of the clients. Every
// node runs it; it stays inactive until the role is handed to it.
#include "Zenta.h"
#include "ZentaArbiterMessages.h"

#include <cstring>

namespace {

// One unit is ZD_VLineTime index 1, 5 for PAL and 6 for NTSC, so Tenths(z, 3) gives 15 or 18. The
// timer it fills loses one per ZAS_Main call, in Poll.
WORD Tenths(ZentaNode& z, int n) { return static_cast<WORD>(n * ZD_VLineTime(z, 1)); }

void TraceMessage(ZentaNode& z, BYTE direction, const BYTE* bytes, int length)
{
    ZG_TraceFrame(z, 16, direction, bytes, length, 0);
}

// There is one slot, and this overwrites it without a check, so callers fill it while pendingType
// is 0. The first byte doubles as the in-use mark, so the message must be non-empty and its code
// non-zero.
void SetPending(ZArbiterServerState& s, BYTE destination, const BYTE* bytes, int length)
{
    std::memcpy(s.pendingData, bytes, static_cast<size_t>(length));
    s.pendingLength = static_cast<BYTE>(length);
    s.pendingType = bytes[0];
    s.pendingDestination = destination;
}

} // namespace

void ZAS_SetPending(ZentaNode& z, BYTE destination, const BYTE* bytes, int length)
{
    SetPending(z.server, destination, bytes, length);
}

namespace {

// The poll id 2 * pollIndex + 1 is odd and so never zero, which ZD_SetMaPoll needs in order to
// record it. Client 3 gives 7; the seek that ends a cycle runs with pollIndex 0 and gives 1.
void RawLine(ZentaNode& z, const BYTE (&line)[4])
{
    ZD_SetMaPoll(z, 1, 0, line, static_cast<BYTE>(2 * z.server.pollIndex + 1));
}

void Seek(ZentaNode& z, BYTE address)
{
    const BYTE pal = ZA_GetVideoSystem(z) == ZA_PAL ? 1 : 0;
    // Server in the high nibble, sought node in the low one: server 2 seeking 5 sends 0x25. The
    // lead byte 0xE8 reads as a one-line, unnumbered frame without a port, so three payload bytes
    // remain.
    RawLine(z, {0xE8, SEEK_CLIENT, static_cast<BYTE>((ZA_Own(z) << 4) | address), pal});
    z.server.waitTimer = Tenths(z, 3);
}

void LogClientOff(ZentaNode& z, BYTE node)
{
    // Take the common lines before the entry is cleared: the departing client's mask may have been
    // what restricted them, and the comparison below would otherwise miss the change.
    const WORD before = ZAS_CommonLines(z);
    z.server.clients[node] = ZServerClient{};
    ZAS_RemoveDemands(z, node);
    ZAS_RemoveNode(z, node);
    if (ZAS_CommonLines(z) != before)
        z.server.linesChanged = true;
}

BYTE NextSeekAddress(ZentaNode& z)
{
    ZArbiterServerState& s = z.server;
    const BYTE own = ZA_Own(z);
    // The server's own node comes first and node 1 second, even in no-seek mode; the search of the
    // other addresses starts once both are logged on.
    if (!s.clients[own].loggedOn)
        return own;
    if (!s.clients[1].loggedOn)
        return 1;
    if (s.noSeek)
        return 0;
    BYTE a = s.seekAddress;
    // Fourteen steps from the last sought address visit each of 1 to 14 once and end on the
    // starting address itself. From 13 the order is 14, 1, 2 and so on.
    for (int i = 0; i < 14; ++i) {
        a = static_cast<BYTE>(a >= 14 ? 1 : a + 1);
        if (!s.clients[a].loggedOn)
            return a;
    }
    return 0; // every address is logged on: nobody to seek
}

// The poll and seek decision: the next logged-on client, or the seek that ends the cycle.
void PollOrSeek(ZentaNode& z)
{
    ZArbiterServerState& s = z.server;
    if (!s.active) {
        if (!s.startup)
            return;
        // A hand-over sets startup to 4, so this branch sends three seeks for address 15, which
        // lies outside the client range, and the fourth call makes the server active.
        if (s.startup > 1) {
            --s.startup;
            Seek(z, 15);
            return;
        }
        s.startup = 0;
        s.active = true;
        ZG_Print(z, 3, "Arbiter server active\n");
        return;
    }
    // Clients are polled in ascending order from the one after pollIndex. With 1 and 4 logged on
    // the cycle is 1, 4, seek, and then 1 again.
    for (BYTE a = static_cast<BYTE>(s.pollIndex + 1); a < 15; ++a) {
        if (!s.clients[a].loggedOn)
            continue;
        s.pollIndex = a;
        s.polling = true;
        RawLine(z, {0xE9, static_cast<BYTE>(a << 1), CLIENT_POLL, a});
        s.waitTimer = Tenths(z, 5);
        return;
    }
    // With polling off, Poll does not count an unanswered seek as a missed poll, and a late
    // CLIENT_POLL_R is ignored.
    s.polling = false;
    s.pollIndex = 0;
    const BYTE seek = NextSeekAddress(z);
    if (!seek)
        return; // no seek this cycle (no-seek mode, or every address on)
    s.seekAddress = seek;
    Seek(z, seek);
}

void Idle(ZentaNode& z)
{
    ZArbiterServerState& s = z.server;
    // linesChanged stays set while the slot is taken or ZAS_LineSetCheck says no, so the inform is
    // tried again at a later idle pass instead of being lost.
    if (s.linesChanged && s.active && !s.pendingType && ZAS_LineSetCheck(z, ZAS_CommonLines(z))) {
        const WORD common = ZAS_CommonLines(z);
        const BYTE m[4] = {LINES_INFORM, static_cast<BYTE>(common >> 8), static_cast<BYTE>(common & 0xFF), 0};
        SetPending(s, 1, m, 4);
        s.linesChanged = false;
    }
    if (!s.pendingType && !s.waitTimer)
        PollOrSeek(z);
    if (s.active && !s.pendingType)
        ZAS_DlcStep(z);
    // The slot is tested again because the DLC step may just have filled it, and a second message
    // would overwrite the first.
    if (s.active && !s.pendingType) {
        ZAS_CloseStep(z);
        ZAS_Informs(z);
    }
}

void HandleLogon(ZentaNode& z, const BYTE* m, int length)
{
    ZArbiterServerState& s = z.server;
    const BYTE own = ZA_Own(z);
    switch (m[0]) {
    case ARBITER_HANDOVER:
        if (length == 4 && (m[1] & 15) == own && (ZAM_CAPABILITY & 0x80)) {
            s.noSeek = (m[1] & 0x10) != 0;
            // PollOrSeek counts this down; the role is not active until it has run out.
            s.startup = 4;
        }
        break;
    case LINES_INFORM:
        if (length == 4 && s.active && m[3] >= 1 && m[3] <= 14 && s.clients[m[3]].loggedOn) {
            const WORD before = ZAS_CommonLines(z);
            s.clients[m[3]].mask = static_cast<WORD>((m[1] << 8) | m[2]);
            if (ZAS_CommonLines(z) != before)
                s.linesChanged = true;
        }
        break;
    case LINES_PERMIT:
        if (length == 4) {
            s.permitted = static_cast<WORD>((m[1] << 8) | m[2]);
            ZAS_LineSetCheck(z, ZAS_CommonLines(z));
        }
        break;
    case SEEK_CLIENT:
        if (length != 3)
            break;
        // Hearing its own seek cuts the wait from three tenths to one. A seek carrying another
        // server's address makes an active server step down, so two servers do not go on side by
        // side.
        if ((m[1] >> 4) == own)
            s.waitTimer = Tenths(z, 1); // the own seek went out just now
        else if (s.active)
            ZAS_Deactivate(z);
        break;
    case CLIENT_LOGON: {
        // The logon must name this server and the address sought last, so a late answer to an
        // earlier seek is dropped.
        if (length != 4 || !s.active || (m[1] >> 4) != own || (m[1] & 15) != s.seekAddress)
            break;
        const BYTE video = ZA_GetVideoSystem(z);
        if (video == ZA_UNKNOWN || (m[2] & 1) != (video == ZA_PAL ? 1 : 0))
            break;
        const BYTE node = m[1] & 15;
        if (node < 1 || node > 14)
            break;
        // Bit 7 says the node can be arbiter, the low seven bits are its priority. Against the own
        // priority 1, 0x82 gets the role handed over and is not logged on, while 0x81 is merely
        // equal and logs on as a client.
        if ((m[3] & 0x80) && (m[3] & 0x7F) > (ZAM_CAPABILITY & 0x7F)) {
            const BYTE handover[4] = {ARBITER_HANDOVER, node, 0, 0};
            SetPending(s, 15, handover, 4);
            s.candidate = node;
            break;
        }
        // A full mask restricts nothing, so the common lines stay as they are until the client
        // sends its own LINES_INFORM.
        s.clients[node] = ZServerClient{0xFFFF, true, 0};
        if (node == 1) {
            const WORD common = ZAS_CommonLines(z);
            const BYTE lines[4] = {LINES_INFORM, static_cast<BYTE>(common >> 8), static_cast<BYTE>(common & 0xFF), 0};
            SetPending(s, 1, lines, 4);
        }
        break;
    }
    case CLIENT_POLL:
        if (length == 2)
            s.waitTimer = Tenths(z, 3);
        break;
    case CLIENT_POLL_R:
        if (length == 2 && s.polling && m[1] == s.pollIndex && m[1] < 16) {
            // Clearing the timer lets the next idle pass poll the next client at once, and
            // resetting missed means that only time-outs in a row lead to a logoff.
            s.waitTimer = 0;
            s.clients[m[1]].missed = 0;
        }
        break;
    default:
        break;
    }
}

bool SendPending(ZentaNode& z)
{
    ZArbiterServerState& s = z.server;
    const BYTE code = s.pendingType;
    // Broadcasts to 15, the three informs, a hand-over and nine-byte messages go out without
    // asking for an acknowledgement.
    const bool ack = s.pendingDestination != 15 && code != CONN_INFORM && code != NOREG_INFORM &&
                     code != DLC_INFORM && code != ARBITER_HANDOVER && s.pendingLength < 9;
    TraceMessage(z, 1, s.pendingData, s.pendingLength);
    if (code == CONN_CLOSE_REQ)
        z.broker.closeHoldOff = 50; // spaces the closes
    if (ZT_SendArbiterServerTo(z, 0, s.pendingDestination, s.pendingData, ack, s.pendingLength) != Z_OK)
        return false;
    // The slot is freed only after the transport took the message; after a refusal it stays and
    // the next ZAS_Main call tries again.
    s.pendingType = 0;
    return true;
}

void Poll(ZentaNode& z)
{
    ZArbiterServerState& s = z.server;
    // The rest runs only in the call where the timer goes from 1 to 0; a timer already at 0 does
    // nothing.
    if (!s.waitTimer || --s.waitTimer)
        return;
    if (!s.active || !s.polling || !s.pollIndex || !s.clients[s.pollIndex].loggedOn)
        return;
    ZServerClient& c = s.clients[s.pollIndex];
    // Five time-outs in a row are counted and the sixth logs the client off.
    if (c.missed < 5) {
        ZG_Print(z, 3, "ZAS_Poll Polled Client %d Time-out\n", s.pollIndex);
        ++c.missed;
        return;
    }
    ZG_Print(z, 2, "ZAS_Poll Polled Client %d Logoff\n", s.pollIndex);
    LogClientOff(z, s.pollIndex);
}

} // namespace

WORD ZAS_CommonLines(const ZentaNode& z)
{
    // Every node takes part: a node with a high address restricts the lines as much as any.
    WORD common = 0xFFFF;
    for (BYTE n = 1; n < 15; ++n)
        if (z.server.clients[n].loggedOn)
            common &= z.server.clients[n].mask;
    return common;
}

void ZAS_Deactivate(ZentaNode& z)
{
    ZG_Print(z, 3, "Arbiter server not active\n");
    // Everything goes at once: clients, the pending message, timers and a running startup count.
    z.server = ZArbiterServerState{};
    ZAS_ResetLines(z);
}

void ZAS_Main(ZentaNode& z)
{
    ZArbiterServerState& s = z.server;
    Poll(z);
    if (s.active)
        ZAS_InformCountdowns(z);
    // The loop drains the receive queue, sending the answer to one message before reading the
    // next, and stops when nothing was received or the transport refuses.
    bool received = true;
    while (received) {
        received = false;
        bool fresh = false;
        if (!s.pendingType) {
            BYTE buffer[ZT_MAX_MSG];
            int length = 0;
            BYTE source = 0;
            bool counts = false;
            if (ZT_ReceiveArbiterServer(z, buffer, &length, &source) == Z_OK) {
                received = true;
                // The length is tested before buffer[0] is trusted as a code. An inactive server
                // listens to hand-overs and seeks alone; other messages are read and dropped.
                counts = length >= 1 && length <= ZAM_MAX_LENGTH &&
                         (s.active || buffer[0] == ARBITER_HANDOVER || buffer[0] == SEEK_CLIENT);
            }
            if (counts) {
                TraceMessage(z, 2, buffer, length);
                if (buffer[0] != ARB_QUERY_R && !ZAS_Broker(z, buffer, length) &&
                    !ZAS_DlcHandle(z, buffer, length))
                    HandleLogon(z, buffer, length);
            } else {
                Idle(z);
                if (!s.active && !s.pendingType && !received)
                    return;
            }
            fresh = true;
        } else if (!s.waitTimer) {
            // Polling goes on while a message waits for the transport.
            PollOrSeek(z);
        }
        if (s.pendingType && !SendPending(z)) {
            // A message made in this pass is reported when refused; later retries of it stay
            // quiet.
            if (fresh)
                ZG_Print(z, 2, "ZT_SendArbiterServer ZAS_Main(arbiter client) socket full\n");
            return;
        }
    }
}
