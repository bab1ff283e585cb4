/*
 * Exchanges queued register messages with a server over one TCP stream. Run is the loop: while
 * connected, a pass reads at most one frame and then sends a limited batch of requests; otherwise
 * it tries to connect. Received messages become queue entries on the event or reply list. When
 * either direction returns false, Run closes the connection and flushes the queue, because a
 * partly moved frame leaves no known boundary to resume from.
 */
#include "ZentaThreadTCPIP.h"

#include "MessageQueue.h"
#include "PacketLog.h"

#include "device-link/AppServices.h"
#include "platform/Clock.h"

#include <algorithm>
#include <vector>

namespace {

// The status line of the loop's end.
constexpr const char* kExitLoopText = "Zenta thread exists...";

// The shortest register message: register word and type or status byte.
constexpr int kMinMessage = 3;
// The stream is waited on in slices, so a stop is noticed within one.
constexpr DWORD kWaitSliceMs = 100;

} // namespace

CZentaThreadTCPIP::CZentaThreadTCPIP(const CServices& services, CMessageQueue* queue, CPacketLog* packetLog)
    : m_services(services), m_pQueue(queue), m_pPacketLog(packetLog), m_socket(platform::CreateTcpSocket())
{
}

CZentaThreadTCPIP::~CZentaThreadTCPIP() = default;

BOOL CZentaThreadTCPIP::InitInstance()
{
    // A failed first attempt does not keep the thread from starting, since Run repeats it.
    Connect();
    return TRUE;
}

int CZentaThreadTCPIP::ExitInstance()
{
    m_socket->Close();
    return 0;
}

// A post that fails, or finds no main dialog, stays pending. Run then repeats it with the state of
// that later moment.
void CZentaThreadTCPIP::PostConnectionState()
{
    if (m_services.MainDialog() && m_services.MainDialog()->PostMainDialogMessage(WM_APP_CONNECTION, IsConnected() ? 1 : 0, 0))
        m_bPostPending = false;
    else
        m_bPostPending = true;
}

bool CZentaThreadTCPIP::Connect()
{
    const CString server = m_services.SettingString("ServerIP", kDefaultServer);
    const bool ok = m_socket->Connect(server, kServerPort); // a failed attempt's socket is closed
    m_bConnected = ok;
    PostConnectionState();
    return ok;
}

void CZentaThreadTCPIP::CloseConnection(bool post)
{
    m_socket->Close();
    m_bConnected = false;
    if (m_pQueue)
        m_pQueue->FlushAll();
    if (post)
        PostConnectionState();
}

bool CZentaThreadTCPIP::IsAlive() { return m_socket->IsAlive(); }

// Returns an empty frame for a length outside 0..65535 or a missing message. Three bytes 00 02 01
// for group 0x20 become 03 00 20 00 00 00 00 02 01.
std::vector<BYTE> CZentaThreadTCPIP::BuildFrame(int group, const BYTE* message, int length)
{
    std::vector<BYTE> frame;
    if (length < 0 || length > 0xFFFF || (length > 0 && !message))
        return frame;
    frame.reserve(std::size_t(kHeaderSize + length));
    frame.push_back(BYTE(length));
    frame.push_back(BYTE(length >> 8));
    for (int shift = 0; shift < 32; shift += 8)
        frame.push_back(BYTE(DWORD(group) >> shift));
    frame.insert(frame.end(), message, message + length);
    return frame;
}

// Gathers the bytes over as many reads as the stream needs. The time-out counts silence, not the
// whole transfer: 300 empty slices of 100 ms in a row end it, and any arrival starts the count
// again. A stop also gives false unless everything has arrived; length 0 succeeds at once.
bool CZentaThreadTCPIP::ReceiveExactly(BYTE* buffer, int length)
{
    int done = 0;
    DWORD waited = 0;
    while (done < length && !m_bStop) {
        const int ready = m_socket->WaitReadable(kWaitSliceMs);
        if (ready < 0)
            return false;
        if (ready == 0) {
            waited += kWaitSliceMs;
            if (waited >= kIoWaitMs)
                return false;
            continue;
        }
        // A stream closed by the peer can also report readable.
        if (!IsAlive())
            return false;
        const int n = m_socket->Receive(buffer + done, length - done);
        if (n <= 0)
            return false;
        done += n;
        waited = 0;
    }
    return done == length;
}

bool CZentaThreadTCPIP::SendExactly(const BYTE* bytes, int length)
{
    int done = 0;
    DWORD waited = 0;
    while (done < length && !m_bStop) {
        const int ready = m_socket->WaitWritable(kWaitSliceMs);
        if (ready < 0)
            return false;
        if (ready == 0) {
            waited += kWaitSliceMs;
            if (waited >= kIoWaitMs)
                return false;
            continue;
        }
        if (!IsAlive())
            return false;
        const int n = m_socket->Send(bytes + done, length - done);
        if (n < 0)
            return false;
        done += n;
        waited = 0;
    }
    return done == length;
}

bool CZentaThreadTCPIP::ReceiveFrame()
{
    // Does not wait for a frame to begin, so an idle server never holds up sending.
    if (m_socket->WaitReadable(0) <= 0)
        return true;
    BYTE header[kHeaderSize];
    if (!ReceiveExactly(header, kHeaderSize))
        return false;
    const int length = header[0] | (header[1] << 8);
    const int group = int(DWORD(header[2]) | (DWORD(header[3]) << 8) | (DWORD(header[4]) << 16) | (DWORD(header[5]) << 24));
    // Length bytes 01 10 give 0x1001 = 4097, one over the limit.
    if (length > kBufferSize) {
        // Not read into the buffer: the stream cannot be trusted after such a frame.
        CString text;
        text.Format("The server announced a message of %d bytes (at most %d are taken); the connection is closed.",
                    length, kBufferSize);
        m_services.PostStatusLine(text);
        return false;
    }
    // At least one byte is allocated, so an empty message still has a valid buffer pointer.
    std::vector<BYTE> message(std::size_t(std::max(length, 1)));
    if (!ReceiveExactly(message.data(), length))
        return false;
    if (length < kMinMessage || !m_pQueue)
        return true; // too short to be a register message: read past, not delivered
    QueueEntry* entry = CMessageQueue::NewEntry(group, message.data(), length);
    if (!entry)
        return true;
    // Traced before Append, which takes the entry over when it succeeds; a refused entry is freed
    // here.
    if (m_pPacketLog)
        m_pPacketLog->Trace(*entry, kTraceReceived);
    const bool event = CMessageQueue::IsEvent(entry);
    if (!m_pQueue->Append(entry, event ? CMessageQueue::KindEvent : CMessageQueue::KindReply)) {
        CMessageQueue::FreeEntry(entry);
        return true;
    }
    // Posted after the append, so the event is already in the list when the application thread
    // looks.
    if (event && m_services.AppThread())
        m_services.AppThread()->PostAppMessage(WM_APP_DEVICE_EVENTS, 0, 0);
    return true;
}

bool CZentaThreadTCPIP::SendFromQueue()
{
    if (!m_pQueue)
        return true;
    // The limit gives receiving its turn even while requests keep coming.
    for (int i = 0; i < kMaxSendsPerPass; ++i) {
        QueueEntry* entry = nullptr;
        if (!m_pQueue->Take(entry, CMessageQueue::KindRequest) || !entry)
            break;
        if (m_pPacketLog)
            m_pPacketLog->Trace(*entry, kTraceSent);
        const std::vector<BYTE> frame = BuildFrame(entry->group, entry->bytes, entry->length);
        // The frame holds its own copy of the bytes, so the entry can go before sending. A request
        // whose sending fails is not put back.
        CMessageQueue::FreeEntry(entry);
        if (frame.empty() || !SendExactly(frame.data(), int(frame.size())))
            return false;
    }
    return true;
}

int CZentaThreadTCPIP::Run()
{
    while (!m_bStop) {
        if (m_bPostPending)
            PostConnectionState();
        if (m_bReconnect) {
            // Not posted here, because Connect reports the new state later in this same pass.
            CloseConnection(false);
            Sleep(kReconnectPauseMs);
            // Cleared after the pause, so requests to reconnect made meanwhile are covered by this
            // one.
            m_bReconnect = false;
        }
        if (IsConnected()) {
            if (!ReceiveFrame() || !SendFromQueue()) {
                CloseConnection(true);
                continue;
            }
            // Keeps an idle connection from spinning, as both calls above return at once when
            // there is nothing to move.
            platform::CurrentClock().WaitNotified(kPassMs);
        } else {
            Connect();
            Sleep(kConnectRetryMs);
        }
    }
    m_services.PostStatusLine(kExitLoopText);
    ExitInstance();
    return 0;
}
