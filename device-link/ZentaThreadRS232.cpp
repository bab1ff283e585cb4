#include "ZentaThreadRS232.h"

#include "MessageQueue.h"
#include "PacketLog.h"
#include "VexolLink.h"

#include "device-link/AppServices.h"
#include "platform/Profile.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <algorithm>

namespace {

const BYTE kKeepAlive[] = {0x00, 0x02, 0x01};

// At most this many unanswered status reads are remembered; older ones will not be answered.
constexpr std::size_t kMaxStatusReads = 4;

bool IsStatusRegister(int group, const BYTE* bytes, int length)
{
    return group == CZentaThreadRS232::kKeepAliveGroup && length >= 2 && bytes[0] == 0x00 && bytes[1] == 0x02;
}

// Static texts of the loop's end, posted without handing them over (wParam 0).
CString& exitLoopText()
{
    static CString text("Zenta thread exists...");
    return text;
}

CString& exitInstanceText()
{
    static CString text("Calling Exit Instance");
    return text;
}

} // namespace

CZentaThreadRS232::CZentaThreadRS232(CVexolLink* link) : m_link(link ? *link : VexolLink()) {}

CZentaThreadRS232::~CZentaThreadRS232()
{
    if (m_notifyListener)
        platform::RemoveNotifyListener(m_notifyListener);
}

BOOL CZentaThreadRS232::InitInstance()
{
    const bool logging = platform::GetProfileInt("Init", "Logging", 0) != 0;
    m_link.SetLogging(logging);
    if (logging)
        m_link.OpenLog(platform::StatePath(kLogFileName));
    m_pQueue = m_pApp ? m_pApp->Queue() : nullptr;
    CVexolLink* link = &m_link;
    m_notifyListener = platform::AddNotifyListener([link] { link->Wake(); });
    StartLink();
    m_keepAliveTick = GetTickCount();
    return TRUE;
}

int CZentaThreadRS232::ExitInstance()
{
    if (m_notifyListener)
        platform::RemoveNotifyListener(m_notifyListener);
    m_notifyListener = 0;
    m_link.Close();
    PostStatusText(&exitInstanceText(), 0);
    m_link.CloseLog();
    return 0;
}

void CZentaThreadRS232::StartLink()
{
    CString port;
    int baud = 0;
    if (m_pApp)
        m_pApp->GetComPort(port, baud);
    if (!m_link.Open(port, baud, 1)) {
        SetConnected(false);
        // While the port stays away the loop retries every second; the main dialog hears of the
        // lost device once, not once per attempt.
        if (m_bOpenFailureReported)
            return;
        m_bOpenFailureReported = true;
    } else {
        m_bOpenFailureReported = false;
    }
    PostConnectionState();
}

void CZentaThreadRS232::StopLink(bool post)
{
    m_link.Close();
    SetConnected(false);
    if (m_pQueue)
        m_pQueue->FlushAll();
    m_statusReads.clear();
    if (post)
        PostConnectionState();
}

int CZentaThreadRS232::Run()
{
    while (!m_bStop) {
        if (m_bPostPending)
            PostConnectionState();
        if (m_bReconnect) {
            SetConnected(false);
            StopLink(false);
            Sleep(kReconnectPauseMs);
            StartLink();
            m_bReconnect = false;
        }
        switch (m_link.GetState()) {
        case CVexolLink::kOpen: {
            const bool holm = m_pApp && m_pApp->GetSerialInterface() == kHolmInterface;
            BYTE discard[vexol::kMaxPayload];
            int length = 0;
            int group = 0;
            if (holm && !m_link.AcknowledgementSeen()) {
                // The interface learns its wiring from an unnumbered write before every attempt
                // to synchronise, until it has acknowledged anything.
                m_link.SendWireMode(m_pApp->GetRs485Wires());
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
            break;
        }
        case CVexolLink::kSynchronised:
            if (!IsConnected()) {
                SetConnected(true);
                PostConnectionState();
            }
            ReceiveToQueue();
            SendFromQueue();
            m_link.TxStep();
            IdleWait();
            break;
        default:
            m_bReconnect = true;
            if (IsConnected()) {
                SetConnected(false);
                m_bPostPending = true;
            }
            break;
        }
    }
    PostStatusText(&exitLoopText(), 0);
    ExitInstance();
    return 0;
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
    if (m_link.GetState() == CVexolLink::kSynchronised && !(m_pApp && m_pApp->FirmwareOperationRunning())) {
        const DWORD elapsed = GetTickCount() - m_keepAliveTick;
        wait = std::min(wait, elapsed > kKeepAliveMs ? 0 : kKeepAliveMs + 1 - elapsed);
    }
    if (wait > 0)
        m_link.WaitInput(wait);
}

bool CZentaThreadRS232::KeepAliveDue() const
{
    return GetTickCount() - m_keepAliveTick > kKeepAliveMs && !(m_pApp && m_pApp->FirmwareOperationRunning());
}

void CZentaThreadRS232::NoteStatusRead(bool keepAlive)
{
    m_statusReads.push_back(keepAlive);
    while (m_statusReads.size() > kMaxStatusReads)
        m_statusReads.pop_front();
}

void CZentaThreadRS232::ReceiveToQueue()
{
    if (!IsConnected())
        return;
    BYTE payload[vexol::kMaxPayload];
    int length = 0;
    int group = 0;
    if (!m_link.Receive(payload, length, group))
        return;
    const bool event = CMessageQueue::IsEventMessage(payload, length);
    if (!event && IsStatusRegister(group, payload, length) && !m_statusReads.empty()) {
        const bool keepAlive = m_statusReads.front();
        m_statusReads.pop_front();
        if (keepAlive)
            return;
    }
    if (!m_pQueue)
        return;
    TracePacket(group, payload, length, kTraceReceived);
    if (!m_pQueue->AppendMessage(event ? CMessageQueue::KindEvent : CMessageQueue::KindReply, group, payload, length))
        return;
    if (event && m_pApp)
        m_pApp->PostAppMessage(WM_APP_DEVICE_EVENTS, 0, 0);
}

void CZentaThreadRS232::SendFromQueue()
{
    if (KeepAliveDue()) {
        if (m_link.QueueTx(kKeepAlive, int(sizeof kKeepAlive), kKeepAliveGroup)) {
            NoteStatusRead(true);
            m_keepAliveTick = GetTickCount();
        }
        return;
    }
    if (!m_pQueue)
        return;
    QueueEntry* entry = nullptr;
    if (!m_pQueue->Take(entry, CMessageQueue::KindRequest, true) || !entry)
        return;
    if (!IsConnected()) {
        m_pQueue->ReleasePeek(CMessageQueue::KindRequest);
        return;
    }
    if (entry->length > vexol::kMaxPayload) {
        // A frame carries at most 48 message bytes: the request cannot go out on this link.
        const int reg = entry->length >= 2 ? (entry->bytes[0] << 8) | entry->bytes[1] : 0;
        CString text;
        text.Format("Request of register 0x%04X in group 0x%02X is too long for the serial link (%d bytes) and was not sent.",
                    reg, entry->group, entry->length);
        m_link.LogText(text);
        PostStatusLine(text);
        m_pQueue->DropHead(CMessageQueue::KindRequest); // its write fails
        return;
    } else if (!m_link.QueueTx(entry->bytes, entry->length, entry->group)) {
        m_pQueue->ReleasePeek(CMessageQueue::KindRequest); // the link is busy: the request waits
        return;
    } else {
        TracePacket(*entry, kTraceSent);
        if (IsStatusRegister(entry->group, entry->bytes, entry->length))
            NoteStatusRead(false);
    }
    // The frame goes on the line before the request leaves the list: a sender that sees its
    // request taken knows it is on its way, not still between the list and the line.
    m_link.TxStep();
    QueueEntry* taken = nullptr;
    if (m_pQueue->Take(taken, CMessageQueue::KindRequest, false))
        CMessageQueue::FreeEntry(taken);
}
