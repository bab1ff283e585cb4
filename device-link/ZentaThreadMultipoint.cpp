#include "ZentaThreadMultipoint.h"

#include "MessageQueue.h"
#include "PacketLog.h"
#include "VexolLink.h"

#include "device-link/AppServices.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

namespace {

// Static text of the loop's end, posted without handing it over (wParam 0).
CString& exitLoopText()
{
    static CString text("Zenta thread exists...");
    return text;
}

} // namespace

CZentaThreadMultipoint::CZentaThreadMultipoint(CVexolLink* link) : m_link(link ? *link : VexolLink())
{
    m_link.SetAddress(BYTE(m_pApp ? m_pApp->GetMultipointAddress() : 0));
}

CZentaThreadMultipoint::~CZentaThreadMultipoint()
{
    if (m_notifyListener)
        platform::RemoveNotifyListener(m_notifyListener);
}

BOOL CZentaThreadMultipoint::InitInstance()
{
    const bool logging = platform::GetProfileInt("Init", "Logging", 0) != 0;
    m_link.SetLogging(logging);
    if (logging) {
        const CString path = platform::StatePath(kLogFileName);
        m_link.OpenLog(path);
        // A transport thread never waits for the user: the notice goes to the status log.
        PostStatusLine("Logging should open here: " + path);
    }
    m_pQueue = m_pApp ? m_pApp->Queue() : nullptr;
    CVexolLink* link = &m_link;
    m_notifyListener = platform::AddNotifyListener([link] { link->Wake(); });
    StartLink();
    return TRUE;
}

int CZentaThreadMultipoint::ExitInstance()
{
    if (m_notifyListener)
        platform::RemoveNotifyListener(m_notifyListener);
    m_notifyListener = 0;
    m_link.Close();
    m_link.CloseLog();
    return 0;
}

void CZentaThreadMultipoint::StartLink()
{
    CString port;
    int baud = 0;
    if (m_pApp)
        m_pApp->GetComPort(port, baud);
    if (!m_link.Open(port, baud, 0)) {
        SetConnected(false);
        // While the port stays away the loop retries every second; the main dialog hears of it once.
        if (m_bOpenFailureReported)
            return;
        m_bOpenFailureReported = true;
    } else {
        m_bOpenFailureReported = false;
    }
    PostConnectionState();
}

void CZentaThreadMultipoint::StopLink(bool post)
{
    m_link.Close();
    SetConnected(false);
    if (m_pQueue)
        m_pQueue->FlushAll();
    if (post)
        PostConnectionState();
}

int CZentaThreadMultipoint::Run()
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
            BYTE discard[vexol::kMaxPayload];
            int length = 0;
            int group = 0;
            m_link.MultipointTxStep();
            m_link.MultipointReceive(discard, length, group);
            if (!m_bStop && m_link.GetState() == CVexolLink::kOpen)
                m_link.WaitInput(kPassWaitMs);
            break;
        }
        case CVexolLink::kSynchronised:
            if (!IsConnected()) {
                SetConnected(true);
                PostConnectionState();
            }
            // What the device sent is taken before a new request goes out, so no frame read in
            // this pass can be mistaken for the answer to a request not yet sent.
            ReceiveToQueue();
            SendFromQueue();
            m_link.MultipointTxStep();
            // Connected, the wait lasts until the next poll or time-out is due.
            if (!m_bStop && m_link.GetState() == CVexolLink::kSynchronised) {
                const DWORD wait = m_link.MultipointNextDueIn(kMaxIdleWaitMs);
                if (wait > 0)
                    m_link.WaitInput(wait);
            }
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

void CZentaThreadMultipoint::SendFromQueue()
{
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
    }
    if (!m_link.MultipointQueueTx(entry->bytes, entry->length, entry->group)) {
        m_pQueue->ReleasePeek(CMessageQueue::KindRequest); // the link is busy: the request waits
        return;
    }
    TracePacket(*entry, kTraceSent);
    QueueEntry* taken = nullptr;
    if (m_pQueue->Take(taken, CMessageQueue::KindRequest, false))
        CMessageQueue::FreeEntry(taken);
}

void CZentaThreadMultipoint::ReceiveToQueue()
{
    if (!IsConnected())
        return;
    BYTE payload[vexol::kMaxPayload];
    int length = 0;
    int group = 0;
    if (!m_link.MultipointReceive(payload, length, group) || length <= 0 || !m_pQueue)
        return;
    const bool event = CMessageQueue::IsEventMessage(payload, length);
    TracePacket(group, payload, length, kTraceReceived);
    if (!m_pQueue->AppendMessage(event ? CMessageQueue::KindEvent : CMessageQueue::KindReply, group, payload, length))
        return;
    if (event && m_pApp)
        m_pApp->PostAppMessage(WM_APP_DEVICE_EVENTS, 0, 0);
}
