#include "SerialTransportThread.h"

#include "Connection.h"
#include "MessageQueue.h"
#include "PacketLog.h"
#include "VexolLink.h"

#include "device-link/AppServices.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

namespace {
// The status line of the loop's end.
constexpr const char* kExitLoopText = "Zenta thread exists...";
} // namespace

CSerialTransportThread::CSerialTransportThread(const CServices& services, CMessageQueue* queue, CVexolLink& link,
                                               int syncFlag)
    : CVimcoCommThread(services, queue), m_link(link), m_syncFlag(syncFlag)
{
}

CSerialTransportThread::~CSerialTransportThread()
{
    if (m_notifyListener)
        platform::RemoveNotifyListener(m_notifyListener);
}

BOOL CSerialTransportThread::InitInstance()
{
    const bool logging = m_services.SettingInt("Logging", 0) != 0;
    m_link.SetLogging(logging);
    if (logging) {
        const CString path = platform::StatePath(kLogFileName);
        m_link.OpenLog(path);
        // A transport thread never waits for the user: the notice goes to the status log.
        if (m_bAnnounceLog)
            m_services.PostStatusLine("Logging should open here: " + path);
    }
    m_pQueue = m_pGivenQueue;
    // One line: the device answers every request in the order it was sent.
    if (m_pQueue)
        m_pQueue->Pairing().SetOrderedPerGroup(false);
    CVexolLink* link = &m_link;
    m_notifyListener = platform::AddNotifyListener([link] { link->Wake(); });
    StartLink();
    Started();
    return TRUE;
}

int CSerialTransportThread::ExitInstance()
{
    if (m_notifyListener)
        platform::RemoveNotifyListener(m_notifyListener);
    m_notifyListener = 0;
    m_link.Close();
    Exiting();
    m_link.CloseLog();
    return 0;
}

void CSerialTransportThread::StartLink()
{
    CString port;
    if (IConnectionSettings* connection = m_services.Connection())
        connection->GetComPort(port);
    const int baud = m_pConnection ? m_pConnection->BaudRate() : CConnection::kDefaultBaudRate;
    if (!m_link.Open(port, baud, m_syncFlag)) {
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

void CSerialTransportThread::StopLink(bool post)
{
    m_link.Close();
    SetConnected(false);
    if (m_pQueue)
        m_pQueue->FlushAll();
    LinkStopped();
    if (post)
        PostConnectionState();
}

int CSerialTransportThread::Run()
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
        case CVexolLink::kOpen:
            OpenPass();
            break;
        case CVexolLink::kSynchronised:
            if (!IsConnected()) {
                SetConnected(true);
                PostConnectionState();
            }
            // What the device sent is taken before a new request goes out, so no frame read in
            // this pass can be mistaken for the answer to a request not yet sent.
            ReceiveToQueue();
            SendFromQueue();
            ConnectedPass();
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
    m_services.PostStatusLine(kExitLoopText);
    ExitInstance();
    return 0;
}

void CSerialTransportThread::ReceiveToQueue()
{
    if (!IsConnected())
        return;
    BYTE payload[vexol::kMaxPayload];
    int length = 0;
    int group = 0;
    if (!ReceiveMessage(payload, length, group))
        return;
    const bool event = CMessageQueue::IsEventMessage(payload, length);
    if (!event && IsOwnReply(group, payload, length))
        return;
    if (!m_pQueue)
        return;
    TracePacket(group, payload, length, kTraceReceived);
    if (!m_pQueue->AppendMessage(event ? CMessageQueue::KindEvent : CMessageQueue::KindReply, group, payload, length))
        return;
    if (event && m_services.AppThread())
        m_services.AppThread()->PostAppMessage(WM_APP_DEVICE_EVENTS, 0, 0);
}

void CSerialTransportThread::SendFromQueue()
{
    if (SendOwnRequest())
        return;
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
        m_services.PostStatusLine(text);
        m_pQueue->DropHead(CMessageQueue::KindRequest); // its write fails
        return;
    }
    if (!QueueRequest(*entry)) {
        m_pQueue->ReleasePeek(CMessageQueue::KindRequest); // the link is busy: the request waits
        return;
    }
    TracePacket(*entry, kTraceSent);
    RequestQueued(*entry);
    QueueEntry* taken = nullptr;
    if (m_pQueue->Take(taken, CMessageQueue::KindRequest, false))
        CMessageQueue::FreeEntry(taken);
}
