/*
 * Routes each request on the line to the boot loader, the identity registers or an optional dome.
 * Answer tries them in a fixed order, and the loader's state decides which identity is shown and
 * when the line restarts. Attach must be called before any request arrives here.
 */
#include "tests/sim/RebootingDevice.h"

namespace sim {

namespace {

constexpr int kSystem = 0x20;
constexpr int kRegLinkStatus = 0x0002;
constexpr int kRegLoaderFirst = 0x180;
constexpr int kRegLoaderAddress = 0x184;
constexpr int kRegLoaderLast = 0x186;
constexpr int kRegSubComponent = 0x187;

} // namespace

RebootingDevice::RebootingDevice(VexolDevice& line, const IdentityProfile& identity, TarnDevice* dome)
    : m_line(line), m_identity(identity), m_pDome(dome)
{
}

void RebootingDevice::Attach()
{
    // The responder holds this object by pointer, so the object must outlive the line's use of it.
    m_line.SetResponder([this](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        return Answer(group, message, length, reply);
    });
}

void RebootingDevice::PullCableAfterBlocks(int blocks)
{
    // Without this flag a cut loader only falls silent; with it, Answer cuts the line too.
    m_pullCable = true;
    loader.CutAfterBlocks(blocks);
}

void RebootingDevice::Restore()
{
    loader.Restore();
    m_pullCable = false;
    m_line.RestoreLine();
}

bool RebootingDevice::Answer(int group, const BYTE* message, int length, std::vector<BYTE>& reply)
{
    if (length < 3)
        return false;
    const int reg = (message[0] << 8) | message[1];
    const int type = message[2];
    const int word = length >= 5 ? (message[3] << 8) | message[4] : 0;
    if (group == kSystem && reg == kRegLinkStatus)
        return false;  // the link's own status register: the line's table answers it
    // True with an empty reply claims the request but gives no answer, so neither identity nor
    // dome responds.
    if (loader.IsCut()) {
        reply.clear();
        return true;
    }
    // Read before the loader handles the request, which may change it. Writing address 0 restarts
    // the device only if the loader was running beforehand.
    const bool inLoader = loader.Snapshot().inLoader;

    if (group == kSystem && reg >= kRegLoaderFirst && reg <= kRegLoaderLast) {
        if (!loader.Handle(group, message, length, reply))
            reply.clear();
        if (m_pullCable && loader.IsCut())
            m_line.CutLine();
        // The boot request takes effect with the loader address that follows it; address 0 in
        // the loader starts the firmware. Either way the device restarts once it has answered.
        if (reg == kRegLoaderAddress && type == 0x02 && !reply.empty()) {
            const bool nowInLoader = loader.Snapshot().inLoader;
            if ((word != 0 && nowInLoader) || (word == 0 && inLoader))
                m_line.RestartAfterReply(kRestartMs);
        }
        return true;
    }
    if (m_pDome && group == kSystem && reg == kRegSubComponent) {
        // A running loader must see the selection too, but its reply is dropped because the dome's
        // is the one sent.
        if (inLoader && type == 0x02) {
            Bytes ignored;
            loader.Handle(group, message, length, ignored);
        }
        return m_pDome->Handle(group, message, length, reply);
    }
    // A selected sub-component answers for itself.
    if (m_pDome && group == kSystem && m_pDome->SelectedComponent() != 0)
        return m_pDome->Handle(group, message, length, reply);
    // Works on a copy, so the full code returns once the loader is left: 0x0311 reads as 0x0300
    // meanwhile.
    IdentityProfile now = m_identity;
    if (inLoader)
        now.hardwareCode &= 0xFF00;
    if (AnswerIdentity(now, group, message, length, reply))
        return true;
    // The dome comes last, so for registers both know, the identity above wins.
    return m_pDome && m_pDome->Handle(group, message, length, reply);
}

} // namespace sim
