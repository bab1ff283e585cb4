// The arbiter server's line allocation: the nodes' line demands, the data-link connections (DLC)
// between node pairs, and once a second one step of change (a new DLC, or one line more or less
// for an existing one), announced with DLC_ADJUST until every node concerned has confirmed it.
#include "Zenta.h"
#include "ZentaArbiterMessages.h"

#include <algorithm>
#include <bit>

namespace {

constexpr WORD kArbiterLine = 0x8000;
// Reload value of dlcInformCountdown; ZAS_DlcInform stays silent until that countdown has reached
// 0.
constexpr WORD kDlcInformFields = 1730;

WORD Second(ZentaNode& z) { return static_cast<WORD>(10 * ZD_VLineTime(z, 1)); }

// Node 0 means no node, so resetting the adjustment to ZAdjustment{} closes it.
bool IsOpen(const ZAdjustment& a) { return a.a && a.b; }

int Lines(WORD mask) { return std::popcount(static_cast<unsigned>(mask)); }

// Finds the pair in either order, so a caller must look at e.a before taking maskAB for a given
// direction. The search starts at 1 because entry 0 belongs to the arbiter line, see
// ZAS_ResetLines.
ZDlcEntry* DlcOf(ZArbiterServerState& s, BYTE a, BYTE b)
{
    for (int i = 1; i < ZAS_DLCS; ++i) {
        ZDlcEntry& e = s.dlc[i];
        if ((e.a == a && e.b == b) || (e.a == b && e.b == a))
            return &e;
    }
    return nullptr;
}

ZDemand* DemandOf(ZArbiterServerState& s, BYTE a, BYTE b)
{
    for (ZDemand& d : s.demands) {
        const BYTE x = d.half[0].node, y = d.half[1].node;
        if ((x == a && y == b) || (x == b && y == a))
            return &d;
    }
    return nullptr;
}

// Leaves the DLC alone: StepExisting later finds no demand for the pair and takes its lines away.
void DeleteDemand(ZDemand& d)
{
    d = ZDemand{};
}

// The highest line the server may give that no DLC uses, that every logged-on client can use and
// that the caller does not exclude; 0 when there is none. The arbiter line is never given.
WORD FreeLine(ZentaNode& z, WORD exclude)
{
    ZArbiterServerState& s = z.server;
    WORD used = exclude;
    // The masks of an open adjustment are not counted here, so this may run only while none is
    // open, as ZAS_DlcStep ensures; otherwise one line could be given twice.
    for (const ZDlcEntry& e : s.dlc)
        used |= e.maskAB | e.maskBA;
    const WORD usable = s.permitted & ZAS_CommonLines(z) & static_cast<WORD>(~kArbiterLine);
    for (int bit = 14; bit >= 0; --bit) {
        const WORD line = static_cast<WORD>(1u << bit);
        if ((usable & line) && !(used & line))
            return line;
    }
    return 0;
}

// The highest `count` lines of a mask, counting down from line 0x4000.
WORD Highest(WORD mask, int count)
{
    // Mask 0x7000 with count 2 gives 0x6000; count 0 gives 0, and a count above the number of set
    // lines gives the whole mask.
    WORD kept = 0;
    for (int bit = 15; bit >= 0 && count > 0; --bit) {
        const WORD line = static_cast<WORD>(1u << bit);
        if (mask & line) {
            kept |= line;
            --count;
        }
    }
    return kept;
}

// Makes the state in e the one to be announced. The table keeps its old values until Commit, and
// the zeroed retryTimer lets the next ZAS_DlcStep send at once, which also fills in toConfirm.
void Open(ZArbiterServerState& s, const ZDlcEntry& e)
{
    s.adjust = ZAdjustment{e.a, e.b, e.mode, e.defaultA, e.defaultB, e.maskAB, e.maskBA, false, 0};
    s.retryTimer = 0;
}

// Opens an adjustment for the first demand that has no DLC yet and can get a line. False means
// nothing was opened, so the cycle is left to StepExisting.
bool NewDlc(ZentaNode& z)
{
    ZArbiterServerState& s = z.server;
    for (ZDemand& d : s.demands) {
        const ZDemandHalf &h0 = d.half[0], &h1 = d.half[1];
        if (!h0.node || !h1.node || (!h0.count && !h1.count) || DlcOf(s, h0.node, h1.node))
            continue;
        ZDlcEntry* e = nullptr;
        for (int i = 1; i < ZAS_DLCS && !e; ++i)
            if (!s.dlc[i].a && !s.dlc[i].b)
                e = &s.dlc[i];
        if (!e)
            return false;
        const WORD line = FreeLine(z, 0);
        if (!line)
            continue; // nothing free for this pair; the entry stays free
        // A demand in mode 2 also starts in mode 1; StepExisting moves the DLC to mode 2 in a
        // later cycle.
        const BYTE mode = (h0.mode != 0 && h0.mode != 4) ? 1 : 0;
        *e = ZDlcEntry{h0.node, h1.node, mode, false, 0, 0, 0, 0};
        // The table entry claims the slot with empty masks, while the line itself stands only in
        // the adjustment. If a node answers with an error, these empty masks are what HandleAnswer
        // goes back to.
        ZDlcEntry wanted = *e;
        wanted.maskAB = line;
        wanted.maskBA = mode == 1 ? line : 0;
        wanted.defaultA = h0.defaultConnection;
        wanted.defaultB = mode == 0 ? 0 : h1.defaultConnection;
        Open(s, wanted);
        return true;
    }
    return false;
}

// Works out the wanted state of each DLC in a copy and opens an adjustment for the first one that
// differs, so later entries wait for another cycle. Without a demand both wants stay 0 and the DLC
// loses its lines.
void StepExisting(ZentaNode& z)
{
    ZArbiterServerState& s = z.server;
    for (int i = 1; i < ZAS_DLCS; ++i) {
        ZDlcEntry& e = s.dlc[i];
        if (!e.a || !e.b)
            continue;
        int wantAB = 0, wantBA = 0;
        BYTE mode = e.mode, defA = e.defaultA, defB = e.defaultB;
        BYTE modeA = 4, modeB = 4;
        if (ZDemand* d = DemandOf(s, e.a, e.b)) {
            // The halves are in the order of the first request, which may be the reverse of the
            // entry's a and b.
            const ZDemandHalf& ha = d->half[0].node == e.a ? d->half[0] : d->half[1];
            const ZDemandHalf& hb = d->half[0].node == e.a ? d->half[1] : d->half[0];
            wantAB = ha.count;
            wantBA = hb.count;
            defA = ha.defaultConnection;
            defB = hb.defaultConnection;
            modeA = ha.mode;
            modeB = hb.mode;
            // Mode 0 on either side wins, then mode 2. A side still at 4 does not decide: 1 and 4
            // give 1, 2 and 4 give 2.
            mode = (modeA == 0 || modeB == 0) ? 0 : (modeA == 2 || modeB == 2) ? 2 : 1;
        }
        // Outside mode 0 a DLC in use keeps a line in both directions: counts 3 and 0 become 3 and
        // 1.
        if (mode != 0 && (wantAB || wantBA)) {
            wantAB = std::max(wantAB, 1);
            wantBA = std::max(wantBA, 1);
        }
        // Only the side in mode 1 is halved, rounded up so that it cannot drop to 0: 3 becomes 2,
        // 1 stays 1.
        if (modeA == 2 && modeB == 1)
            wantBA = (wantBA + 1) / 2;
        else if (modeA == 1 && modeB == 2)
            wantAB = (wantAB + 1) / 2;
        ZDlcEntry n = e;
        n.mode = mode;
        n.defaultA = defA;
        n.defaultB = defB;
        // In mode 1 the two directions share lines, in mode 2 each has its own. With 0x6000 in
        // both masks, BA changes to a single free line such as 0x1000 and grows again from there.
        if (e.mode == 1 && mode == 2) {
            if (const WORD line = FreeLine(z, n.maskAB))
                n.maskBA = line;
        } else if (e.mode == 2 && mode == 1) {
            n.maskBA = n.maskAB;
        }
        auto grow = [&](WORD& mine, WORD& other, int want) {
            if (Lines(mine) < want) {
                // A shared line costs nothing new. With 0x4000 in both masks and 2 wanted each
                // way, the AB call adds a free 0x2000 and the BA call then copies it, all in one
                // step.
                if (mode == 1 && Lines(other) > Lines(mine)) {
                    const WORD spare = other & static_cast<WORD>(~mine);
                    if (spare)
                        mine |= Highest(spare, 1);
                } else if (!e.failed) {
                    // Lines picked earlier in this step are only in n, not yet in the table, so
                    // they must be excluded or both directions could get the same one.
                    if (const WORD line = FreeLine(z, n.maskAB | n.maskBA))
                        mine |= line;
                }
            } else if (Lines(mine) > want) {
                // Growing adds one line per step, but shrinking drops the whole excess at once:
                // 0x7000 with 1 wanted becomes 0x4000. As lines come free, DLCs barred from
                // growing by failed may try again.
                mine = Highest(mine, want);
                for (ZDlcEntry& any : s.dlc)
                    any.failed = false;
            }
        };
        grow(n.maskAB, n.maskBA, wantAB);
        grow(n.maskBA, n.maskAB, wantBA);
        if (n.mode != e.mode || n.defaultA != e.defaultA || n.defaultB != e.defaultB || n.maskAB != e.maskAB ||
            n.maskBA != e.maskBA) {
            Open(s, n);
            return;
        }
    }
}

// Bytes 1 to 7 must echo the announcement, so a late answer to an earlier adjustment cannot
// confirm this one. Byte 8, the answering node, is left to the caller.
bool Matches(const ZAdjustment& a, const BYTE* m)
{
    return m[1] == ((a.a << 4) | a.b) && m[2] == ((a.mode << 6) | a.defaultA) && m[3] == a.defaultB &&
           m[4] == (a.maskAB >> 8) && m[5] == (a.maskAB & 0xFF) && m[6] == (a.maskBA >> 8) &&
           m[7] == (a.maskBA & 0xFF);
}

void Commit(ZArbiterServerState& s)
{
    const ZAdjustment& a = s.adjust;
    for (int i = 1; i < ZAS_DLCS; ++i) {
        ZDlcEntry& e = s.dlc[i];
        if (e.a != a.a || e.b != a.b)
            continue;
        e.maskAB = a.maskAB;
        e.maskBA = a.maskBA;
        e.defaultA = a.defaultA;
        e.defaultB = a.defaultB;
        e.mode = a.mode;
        // An entry without lines is freed, unless it failed: then it stays, so that NewDlc still
        // finds a DLC for the pair and does not try again every cycle.
        if (!e.maskAB && !e.maskBA && !e.failed)
            e = ZDlcEntry{};
        break;
    }
    s.adjust = ZAdjustment{};
}

void HandleRequest(ZentaNode& z, const BYTE* m)
{
    ZArbiterServerState& s = z.server;
    const BYTE requester = m[1] >> 4, peer = m[1] & 15;
    // Node 0 marks a free slot in the tables and cannot be stored as a partner.
    if (!requester || !peer)
        return;
    const BYTE mode = m[2] >> 6, def = m[2] & 0x3F, count = m[3] >> 4;
    ZDemand* d = DemandOf(s, requester, peer);
    bool changed = false;
    if (!d) {
        for (ZDemand& free : s.demands)
            if (!free.half[0].node && !free.half[1].node) {
                d = &free;
                break;
            }
        if (!d)
            return; // the table is full: the demand is not stored
        *d = ZDemand{};
        d->half[0].node = requester;
        d->half[1].node = peer;
        changed = true;
    }
    ZDemandHalf& h = d->half[0].node == requester ? d->half[0] : d->half[1];
    // Only a new line count lifts the failed mark below; a changed mode or default connection
    // alone does not.
    changed = changed || h.count != count;
    h.count = count;
    h.defaultConnection = def;
    h.mode = mode;
    // A count of 0 withdraws one side; the demand goes when neither side wants lines. For an
    // unknown pair such a request fills a slot and empties it again here.
    if (!d->half[0].count && !d->half[1].count) {
        DeleteDemand(*d);
        changed = true;
    }
    if (changed)
        if (ZDlcEntry* e = DlcOf(s, requester, peer))
            e->failed = false;
}

void HandleAnswer(ZentaNode& z, const BYTE* m)
{
    ZArbiterServerState& s = z.server;
    ZAdjustment& a = s.adjust;
    if (!IsOpen(a) || !Matches(a, m)) {
        ZG_Message(z, 1, "ZAS_DLC wrong DLC_AJUST_R/DLC_ADJUST_ERROR received\n");
        return;
    }
    const BYTE node = m[8];
    if (m[0] == DLC_AJUST_R) {
        // Node n has bit n - 1, so node 3 clears 0x0004. The last missing confirmation commits the
        // adjustment.
        if (node >= 1 && node <= 15)
            a.toConfirm &= static_cast<WORD>(~(1u << (node - 1)));
        if (!a.toConfirm)
            Commit(s);
        return;
    }
    if (a.revert)
        return; // already on the way back
    ZDlcEntry* e = nullptr;
    for (int i = 1; i < ZAS_DLCS && !e; ++i)
        if (s.dlc[i].a == a.a && s.dlc[i].b == a.b)
            e = &s.dlc[i];
    if (!e) {
        s.adjust = ZAdjustment{};
        return;
    }
    // The announced state can equal the table entry, as after ZAS_ReannounceOneWay. If that is
    // refused on a DLC already marked failed, its lines are given up; otherwise the table state is
    // announced again.
    const bool same = e->maskAB == a.maskAB && e->maskBA == a.maskBA && e->defaultA == a.defaultA &&
                      e->defaultB == a.defaultB && e->mode == a.mode;
    if (same && e->failed) {
        e->maskAB = e->maskBA = 0;
        e->defaultA = e->defaultB = 0;
    } else {
        e->failed = true;
    }
    Open(s, *e);
    // Must follow Open, which resets this flag. While it is set, further errors are ignored and
    // only confirmations count.
    s.adjust.revert = true;
}

} // namespace

// Returns false for a message that is not a line message or has the wrong length. The length test
// comes before any byte after the first is read.
bool ZAS_DlcHandle(ZentaNode& z, const BYTE* m, int length)
{
    if (m[0] == DLC_REQUEST && length == 4) {
        HandleRequest(z, m);
        return true;
    }
    if ((m[0] == DLC_AJUST_R || m[0] == DLC_ADJUST_ERROR) && length == 9) {
        HandleAnswer(z, m);
        return true;
    }
    return false;
}

void ZAS_DlcStep(ZentaNode& z)
{
    ZArbiterServerState& s = z.server;
    if (s.cycleTimer)
        --s.cycleTimer;
    if (s.retryTimer)
        --s.retryTimer;
    ZAdjustment& a = s.adjust;
    if (!s.retryTimer && IsOpen(a)) {
        // Who must confirm is worked out afresh at every repetition, from who is logged on now.
        WORD confirm = 0;
        auto add = [&](BYTE node) {
            if (node >= 1 && node <= 14 && s.clients[node].loggedOn)
                confirm |= static_cast<WORD>(1u << (node - 1));
        };
        add(a.a);
        // In mode 0 the other node is not asked by itself; all logged-on nodes must confirm.
        if (a.mode != 0)
            add(a.b);
        else
            for (BYTE n = 1; n <= 14; ++n) // every listener, node 14 included
                add(n);
        if (!confirm) {
            // Both nodes have gone: nobody will answer. The DLC goes with them, and the allocation
            // goes on for the others.
            for (int i = 1; i < ZAS_DLCS; ++i)
                if (s.dlc[i].a == a.a && s.dlc[i].b == a.b)
                    s.dlc[i] = ZDlcEntry{};
            s.adjust = ZAdjustment{};
        } else {
            // Starts the round over: confirmations from the previous sending no longer count. For
            // nodes 1 and 2 in mode 1 the mask is 0x0003.
            a.toConfirm = confirm;
            s.retryTimer = Second(z);
            const BYTE m[9] = {DLC_ADJUST,
                               static_cast<BYTE>((a.a << 4) | a.b),
                               static_cast<BYTE>((a.mode << 6) | a.defaultA),
                               a.defaultB,
                               static_cast<BYTE>(a.maskAB >> 8),
                               static_cast<BYTE>(a.maskAB & 0xFF),
                               static_cast<BYTE>(a.maskBA >> 8),
                               static_cast<BYTE>(a.maskBA & 0xFF),
                               0};
            ZAS_SetPending(z, 15, m, 9);
            return;
        }
    }
    if (s.cycleTimer)
        return;
    // Restarted even while an adjustment is open, so the next change waits for a later cycle.
    s.cycleTimer = Second(z);
    if (IsOpen(s.adjust))
        return;
    if (!NewDlc(z))
        StepExisting(z);
}

// Announces one pair per countdown, in the order 1/2 to 1/15, 2/3 and so on to 14/15, then from
// 1/2 again.
void ZAS_DlcInform(ZentaNode& z)
{
    ZArbiterServerState& s = z.server;
    if (s.dlcInformCountdown || s.pendingType)
        return;
    auto advance = [&] {
        if (s.informB < 15) {
            ++s.informB;
        } else if (s.informA < 14) {
            ++s.informA;
            s.informB = static_cast<BYTE>(s.informA + 1);
        } else {
            s.informA = 1;
            s.informB = 2;
        }
    };
    const ZAdjustment& a = s.adjust;
    // The table still holds the old state of a pair being adjusted, so it is passed over. One step
    // is enough, since only one adjustment can be open.
    if (IsOpen(a) && ((a.a == s.informA && a.b == s.informB) || (a.a == s.informB && a.b == s.informA)))
        advance();
    BYTE m[8] = {DLC_INFORM};
    if (const ZDlcEntry* e = DlcOf(s, s.informA, s.informB)) {
        // The entry's own node order is sent, because the masks and defaults belong to that order.
        m[1] = static_cast<BYTE>((e->a << 4) | e->b);
        m[2] = static_cast<BYTE>((e->mode << 6) | e->defaultA);
        m[3] = e->defaultB;
        m[4] = static_cast<BYTE>(e->maskAB >> 8);
        m[5] = static_cast<BYTE>(e->maskAB & 0xFF);
        m[6] = static_cast<BYTE>(e->maskBA >> 8);
        m[7] = static_cast<BYTE>(e->maskBA & 0xFF);
    } else {
        m[1] = static_cast<BYTE>((s.informA << 4) | s.informB);
        m[2] = static_cast<BYTE>((s.informB == 15 ? 0 : 1) << 6);
    }
    advance();
    s.dlcInformCountdown = kDlcInformFields;
    ZAS_SetPending(z, 15, m, 8);
}

// True once every DLC fits the allowed lines. Otherwise the first misfit loses its demand,
// StepExisting takes its lines away, and a later call finds the entry gone.
bool ZAS_LineSetCheck(ZentaNode& z, WORD common)
{
    ZArbiterServerState& s = z.server;
    // The arbiter line is the cable's own and never given out: every node uses it.
    const WORD allowed = static_cast<WORD>((common & s.permitted) | kArbiterLine);
    for (int i = 1; i < ZAS_DLCS; ++i) {
        const ZDlcEntry& e = s.dlc[i];
        if (((e.maskAB | e.maskBA) & static_cast<WORD>(~allowed)) == 0)
            continue;
        const ZAdjustment& a = s.adjust;
        if (!(IsOpen(a) && !a.maskAB && !a.maskBA))
            if (ZDemand* d = DemandOf(s, e.a, e.b))
                DeleteDemand(*d);
        return false;
    }
    return true;
}

// False means another adjustment is open and the call must be repeated. True means the
// announcement was opened or the node has no such DLC.
bool ZAS_ReannounceOneWay(ZentaNode& z, BYTE node)
{
    ZArbiterServerState& s = z.server;
    for (int i = 1; i < ZAS_DLCS; ++i) {
        const ZDlcEntry& e = s.dlc[i];
        if (e.a != node || e.b != 15 || e.mode != 0)
            continue;
        if (IsOpen(s.adjust))
            return false;
        Open(s, e);
        return true;
    }
    return true;
}

void ZAS_RemoveDemands(ZentaNode& z, BYTE node)
{
    for (ZDemand& d : z.server.demands)
        if (d.half[0].node == node || d.half[1].node == node)
            DeleteDemand(d);
}

void ZAS_ResetLines(ZentaNode& z)
{
    ZArbiterServerState& s = z.server;
    for (ZDlcEntry& e : s.dlc)
        e = ZDlcEntry{};
    // Set after the table is cleared. Its masks make FreeLine see the arbiter line as used.
    s.dlc[0] = ZDlcEntry{15, 15, 3, false, 15, 15, kArbiterLine, kArbiterLine};
    for (ZDemand& d : s.demands)
        d = ZDemand{};
    s.adjust = ZAdjustment{};
    s.cycleTimer = Second(z);
    s.retryTimer = 0;
    s.informA = 1;
    s.informB = 2;
    s.dlcInformCountdown = kDlcInformFields;
}
