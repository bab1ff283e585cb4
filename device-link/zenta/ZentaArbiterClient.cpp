// The arbiter client as far as the layers below it need it: its connection table (the transport
// enters every socket it opens), the logon watchdog, the video-system search, the logoff with its
// link reset, and the DLC peer table's timers.
#include "Zenta.h"

namespace {

constexpr WORD kStateMask = 0x0007;
constexpr WORD kServerBit = 0x0008;
constexpr WORD kSharedBit = 0x0010;
constexpr int kConnectionShift = 5;
constexpr WORD kConnectionMask = 0x07E0;

constexpr WORD kCloseWanted = 5;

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

BYTE ZAC_RegisterConnect(ZentaNode& z, WORD address)
{
    return address ? Enter(z, address, 0) : Z_ERROR;
}

BYTE ZAC_RegisterServer(ZentaNode& z, WORD address, bool shared)
{
    if (!address)
        return Z_ERROR;
    if (shared)
        for (const ZClientConnection& e : z.client.table)
            if (e.address && (e.state & kServerBit) && (e.address >> 4) == (address >> 4))
                return Z_ERROR;
    return Enter(z, address, static_cast<WORD>(kServerBit | (shared ? kSharedBit : 0)));
}

BYTE ZAC_ConnClose(ZentaNode& z, WORD address, bool serverEnd, bool listening, bool opening,
                   BYTE connection)
{
    const WORD wanted = listening ? 2 : opening ? 3 : 4;
    for (ZClientConnection& e : z.client.table) {
        if (!e.address || e.address != address || ((e.state & kServerBit) != 0) != serverEnd)
            continue;
        if ((e.state & kStateMask) != wanted || ((e.state & kConnectionMask) >> kConnectionShift) != connection)
            continue;
        e.state = static_cast<WORD>((e.state & ~kStateMask) | kCloseWanted);
        z.client.holdOff = static_cast<WORD>(30 * ZD_VLineTime(z, 1));
        return Z_OK;
    }
    ZG_Print(z, 1, "Socket info not found in ZAC_ConnClose ServerID (dec) %d, ConnId(dec) %d \n",
             address, connection);
    return Z_ERROR;
}

void ZAC_LinkReset(ZentaNode& z, bool atStart)
{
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

void ZAC_Logoff(ZentaNode& z)
{
    ZG_Message(z, 1, "Device arbiter client logoff \n");
    ZAC_LinkReset(z, false);
}

void ZAC_Main(ZentaNode& z)
{
    ZArbiterClientState& c = z.client;
    if (c.watchdog)
        --c.watchdog;
    if (!c.watchdog && c.loggedOn)
        ZAC_Logoff(z);
    if (!c.loggedOn && !ZA_InDeviceRole(z)) {
        if (z.app.toggleCountdown)
            --z.app.toggleCountdown;
        if (!z.app.toggleCountdown) {
            ZA_SetVideoSystem(z, ZA_UNKNOWN);
            ZA_ToggleVideoSystem(z);
        }
    }
}

void ZAC_PeerDemand(ZentaNode&, BYTE)
{
    // The line demand towards a peer turns into DLC requests once the client speaks to an
    // arbiter; until then no peer has a channel of its own and the arbiter line carries all.
}

BYTE ZAC_CloseDlc(ZentaNode& z, BYTE peer, BYTE mode)
{
    for (BYTE ch = 1; ch < ZD_CHANNELS; ++ch) {
        ZDlcPeer& e = z.tp.dlc[ch];
        if (e.peer != peer || !z.dl.channel[ch].active)
            continue;
        const BYTE type = z.dl.channel[ch].type;
        const BYTE channelMode = type == ZD_TYPE_UNACK ? 0 : type == ZD_TYPE_HD ? 1 : 2;
        if (channelMode != mode)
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
    for (ZDlcPeer& e : z.tp.dlc)
        if (e.nextCountdown && !--e.nextCountdown)
            e.ownDefault = e.nextOwnDefault;
}

void ZAC_ReportLines(ZentaNode&)
{
    // Reported to the arbiter with the next poll answer once the client is logged on.
}

void ZAS_Main(ZentaNode&)
{
    // This node does not hold the arbiter role.
}
