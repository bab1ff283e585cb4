#include "SimVideoLineCamera.h"

#include "device-link/zenta/Zenta.h"
#include "platform/Clock.h"

namespace sim {

VideoLineCamera::VideoLineCamera(VideoCable& cable) : cable_(cable), box_(&cable)
{
    box_.passive = true;
    z_.box.factory = box_.Factory();
    z_.gen.print = [](const char*) {};
    // A camera resets both buffers of a channel that closes: a message it had not got through is
    // lost, never sent a second time (the program's side must not take an answer twice).
    z_.tp.takeBack = [](BYTE, const BYTE*, int) { return false; };
    // The camera keeps no trace: the state folder its library would write it to is the program's.
    ZG_SetTraceLevel(z_, 100);
}

VideoLineCamera::~VideoLineCamera() { Stop(); }

bool VideoLineCamera::Start(const std::string& family, std::string* error)
{
    {
        std::lock_guard lock(mutex_);
        if (!table_.LoadFamily(family, error))
            return false;
    }
    if (ZA_Init(z_) != Z_OK) {
        if (error)
            *error = "the camera's box did not open";
        return false;
    }
    ZA_SetDeviceRole(z_, true);
    ZA_SetVideoSystemInRole(z_, cable_.IsPal() ? ZA_PAL : ZA_NTSC);
    z_.server.active = true; // holds the arbiter role from its start
    // The lines the camera lets its server give out (as its own application would permit them).
    z_.server.permitted = permittedLines;
    servers_.clear();
    for (int group : servedGroups)
        { Server s; s.group = group; servers_.push_back(s); }
    started_ = true;
    cable_.SetAfterField([this] { Field(); });
    return true;
}

void VideoLineCamera::Stop()
{
    if (!started_)
        return;
    cable_.SetAfterField({});
    started_ = false;
}

void VideoLineCamera::Field()
{
    if (silent)
        return;
    BYTE fresh = 0;
    if (ZI_PollField(z_, &fresh) != Z_OK)
        return;
    ZT_RxField(z_);
    ZT_Main(z_);
    for (Server& s : servers_)
        Serve(s);
    if (afterServe)
        afterServe(z_);
    ZT_TxField(z_);
    ZI_FlushRegisters(z_); // its lines go out in the next field the cable carries
}

void VideoLineCamera::Serve(Server& s)
{
    // One registration per connection: a server socket that ended is registered again.
    if (s.socket < ZT_SOCKETS) {
        const ZSocketState state = z_.tp.socket[s.socket].state;
        if (state == ZSocketState::Closing || state == ZSocketState::Free) {
            ZT_CloseSocket(z_, s.socket);
            s.socket = 0x3F;
            s.reply.clear();
            s.optioned = false;
        }
    }
    if (s.socket >= ZT_SOCKETS) {
        if (ZT_OpenServer(z_, static_cast<WORD>(s.group >> 4), false, &s.socket, [](WORD, BYTE, BYTE) {}) != Z_LATER)
            s.socket = 0x3F;
        return;
    }
    if (z_.tp.socket[s.socket].state != ZSocketState::Open)
        return;
    if (!s.optioned) {
        // As the program sets its ends: long messages, acknowledged, at the speed of five groups.
        ZTSocketOptions o;
        o.socket = s.socket;
        o.speed = 1600;
        o.maxMsgLen = ZT_MAX_MSG;
        o.timeout = 100;
        o.flags = 1;
        ZT_SetSocketOptions(z_, o);
        s.optioned = true;
    }
    if (s.reply.empty()) {
        BYTE buffer[256];
        int length = 0;
        if (ZT_Receive(z_, s.socket, buffer, &length) != Z_OK || length <= 0)
            return;
        std::lock_guard lock(mutex_);
        if (!responder || !responder(s.group, buffer, length, s.reply))
            s.reply = table_.Execute(s.group, buffer, length);
        if (length >= 2)
            executed_.push_back({s.group, (buffer[0] << 8) | buffer[1]});
        if (statusOne && s.reply.size() >= 3 && s.reply[2] != RegisterTable::kErrorStatus)
            s.reply[2] = 1;
        const bool command = length >= 3 && buffer[2] >= 0x80 && buffer[2] != 0x82;
        if (length >= 3 && (buffer[2] == 0x01 || command) && !s.reply.empty()) {
            if (const int late = (command ? delayNextCommandMs : delayNextReadMs).exchange(0); late > 0) {
                s.due = GetTickCount() + DWORD(late);
                s.held = true;
            }
        }
    }
    if (s.reply.empty())
        return;
    if (s.held && LONG(GetTickCount() - s.due) < 0)
        return;
    s.held = false;
    if (ZT_Send(z_, s.socket, s.reply.data(), static_cast<int>(s.reply.size())) != Z_LATER)
        s.reply.clear();
}

void VideoLineCamera::TakeLinesAwayNow()
{
    ZArbiterServerState& s = z_.server;
    const BYTE own = ZA_GetDeviceAddress(z_);
    for (BYTE ch = 1; ch < ZD_CHANNELS; ++ch) {
        const BYTE peer = z_.tp.dlc[ch].peer;
        if (!z_.dl.channel[ch].active || peer == 0 || peer == 15)
            continue;
        // The adjustment the arbiter announces until both ends confirm it: no lines either way.
        for (int i = 1; i < ZAS_DLCS; ++i) {
            const ZDlcEntry& e = s.dlc[i];
            if ((e.a == own && e.b == peer) || (e.a == peer && e.b == own)) {
                s.adjust = ZAdjustment{e.a, e.b, e.mode, e.defaultA, e.defaultB, 0, 0, false, 0};
                s.retryTimer = 0;
            }
        }
        // Its own end goes at once, as when it carries out its own adjustment.
        ZD_CloseChannel(z_, ch);
        z_.tp.dlc[ch] = ZDlcPeer{};
        ZAC_PeerDemand(z_, peer);
        ++linesTakenAway_;
    }
}

void VideoLineCamera::WithRegisters(const std::function<void(RegisterTable&)>& fn)
{
    std::lock_guard lock(mutex_);
    fn(table_);
}

int VideoLineCamera::ExecutedCount(int group, int reg) const
{
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& [g, r] : executed_)
        n += g == group && r == reg;
    return n;
}

int VideoLineCamera::Executed() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(executed_.size());
}

} // namespace sim
