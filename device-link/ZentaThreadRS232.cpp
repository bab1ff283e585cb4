#include "ZentaThreadRS232.h"

#include "Connection.h"
#include "MessageQueue.h"
#include "VexolLink.h"

#include "device-link/AppServices.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {

const BYTE kKeepAlive[] = {0x00, 0x02, 0x01};

// At most this many unanswered status reads are remembered; older ones will not be answered.
constexpr std::size_t kMaxStatusReads = 4;

bool IsStatusRegister(int group, const BYTE* bytes, int length)
{
    return group == CZentaThreadRS232::kKeepAliveGroup && length >= 2 && bytes[0] == 0x00 && bytes[1] == 0x02;
}

// The status line of the thread's end.
constexpr const char* kExitInstanceText = "Calling Exit Instance";

} // namespace

CZentaThreadRS232::CZentaThreadRS232(const CServices& services, CMessageQueue* queue, CVexolLink& link)
    : CSerialTransportThread(services, queue, link, 1)
{
}

void CZentaThreadRS232::Started() { m_keepAliveTick = GetTickCount(); }

void CZentaThreadRS232::Exiting() { m_services.PostStatusLine(kExitInstanceText); }

void CZentaThreadRS232::OpenPass()
{
    const bool holm = m_services.Connection() && m_services.Connection()->GetSerialInterface() == kHolmInterface;
    BYTE discard[vexol::kMaxPayload];
    int length = 0;
    int group = 0;
    if (holm && !m_link.AcknowledgementSeen()) {
        // The interface learns its wiring from an unnumbered write before every attempt to
        // synchronise, until it has acknowledged anything.
        m_link.SendWireMode(m_services.Connection()->GetRs485Wires());
        m_link.TxStepNoSeq();
        m_link.Receive(discard, length, group);
        m_link.ClearTxPending();
        m_link.SendSync();
    }
    m_link.TxStep();
    if (holm)
        Sleep(kHolmSyncPauseMs);
    m_link.Receive(discard, length, group);
    IdleWait();
}

void CZentaThreadRS232::ConnectedPass()
{
    m_link.TxStep();
    IdleWait();
}

void CZentaThreadRS232::IdleWait()
{
    if (m_bStop || m_link.WantsToSend())
        return;
    if (m_link.GetState() == CVexolLink::kSynchronised && !m_link.IsTxPending()) {
        if (KeepAliveDue())
            return;
        if (m_pQueue && !m_pQueue->IsEmpty(CMessageQueue::KindRequest))
            return;
    }
    DWORD wait = m_link.NextDueIn(kMaxIdleWaitMs);
    // A keep-alive can go out only once the link is free: while a frame is still unacknowledged,
    // a keep-alive falling due cannot end the wait (the loop would run without ever waiting until
    // the frame is acknowledged or the link gives it up); the acknowledgement ends it.
    if (m_link.GetState() == CVexolLink::kSynchronised && !m_link.IsTxPending() && !FirmwareOperationRunning()) {
        const DWORD elapsed = GetTickCount() - m_keepAliveTick;
        wait = std::min(wait, elapsed > kKeepAliveMs ? 0 : kKeepAliveMs + 1 - elapsed);
    }
    if (wait > 0)
        m_link.WaitInput(wait);
}

bool CZentaThreadRS232::FirmwareOperationRunning() const
{
    return m_pConnection && m_pConnection->FirmwareOperationRunning();
}

bool CZentaThreadRS232::KeepAliveDue() const
{
    return GetTickCount() - m_keepAliveTick > kKeepAliveMs && !FirmwareOperationRunning();
}

void CZentaThreadRS232::NoteStatusRead(bool keepAlive)
{
    m_statusReads.push_back(keepAlive);
    while (m_statusReads.size() > kMaxStatusReads)
        m_statusReads.pop_front();
}

bool CZentaThreadRS232::ReceiveMessage(BYTE* payload, int& length, int& group)
{
    return m_link.Receive(payload, length, group);
}

bool CZentaThreadRS232::IsOwnReply(int group, const BYTE* payload, int length)
{
    if (!IsStatusRegister(group, payload, length) || m_statusReads.empty())
        return false;
    const bool keepAlive = m_statusReads.front();
    m_statusReads.pop_front();
    return keepAlive;
}

bool CZentaThreadRS232::SendOwnRequest()
{
    if (!KeepAliveDue())
        return false;
    if (m_link.QueueTx(kKeepAlive, int(sizeof kKeepAlive), kKeepAliveGroup)) {
        NoteStatusRead(true);
        m_keepAliveTick = GetTickCount();
    }
    return true;
}

bool CZentaThreadRS232::QueueRequest(const QueueEntry& entry)
{
    return m_link.QueueTx(entry.bytes, entry.length, entry.group);
}

void CZentaThreadRS232::RequestQueued(const QueueEntry& entry)
{
    if (IsStatusRegister(entry.group, entry.bytes, entry.length))
        NoteStatusRead(false);
    // The frame goes on the line before the request leaves the list: a sender that sees its
    // request taken knows it is on its way, not still between the list and the line.
    m_link.TxStep();
}
