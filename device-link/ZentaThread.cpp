#include "ZentaThread.h"

#include "Connection.h"

#include "MessageQueue.h"
#include "AppMessages.h"
#include "PacketLog.h"
#include "SecretRegisters.h"

#include "device-link/AppServices.h"
#include "device-link/zenta/Zenta.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Thread.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kCopyChunk = 8192;

} // namespace

CZentaThread::CZentaThread(const CServices& services, CMessageQueue* queue, IVideoLineSession* session,
                           platform::UsbDeviceFactory factory)
    : CVimcoCommThread(services, queue), m_pVideoLine(session)
{
    m_bHoldConnectedUnderDialog = true;
    m_z.box.factory = std::move(factory);
    // The library's diagnostics belong in the trace file, and only while tracing is on.
    m_z.gen.print = [this](const char* text) {
        if (m_bTraceOn)
            ZG_WriteLog(m_z, text);
    };
    m_z.tp.takeBack = [this](BYTE socket, const BYTE* data, int length) { return OnTakeBack(socket, data, length); };
    m_z.tp.dropped = [this](BYTE socket, const BYTE*, int length) { OnDropped(socket, length); };
    for (int i = 0; i < kServerCount; ++i)
        m_servers[i].group = kGroups[i];
}

CZentaThread::~CZentaThread() = default;

BOOL CZentaThread::InitInstance()
{
    m_pQueue = m_pGivenQueue;
    // Each group's connection is a line of its own: answers keep the order within it only.
    if (m_pQueue)
        m_pQueue->Pairing().SetOrderedPerGroup(true);
    RequestPriority();
    Initialise();
    return TRUE;
}

void CZentaThread::RequestPriority()
{
    // The field loop must keep pace with the video; without the privilege it runs at normal
    // priority, which a lightly loaded machine keeps up with too.
    if (TrySetCurrentThreadPriority(THREAD_PRIORITY_TIME_CRITICAL))
        return;
    // The transport restarts with every interface change, the system's answer does not: it is
    // said once for the connection.
    if (!m_pConnection || m_pConnection->FirstRefusal(CConnection::Refusal::TransportPriority))
        m_services.PostStatusLine("The system refused a real-time priority to the video-line transport; it runs at normal priority.");
}

// ---- Start and reset ----------------------------------------------------------------------

void CZentaThread::Initialise()
{
    if (m_bStarted)
        ++m_reinitialisations;
    m_bStarted = true;
    m_bBoxFailed = false;
    m_drainFields = 0;
    ResetSockets();
    // The library starts anew with new connections: nothing sent over the old ones can still be
    // answered, and a reply already taken in belongs to a request of before. The lists go and the
    // requests still outstanding are ended, so no later request takes an old reply for its own or
    // waits behind one that cannot come; requests not yet sent fail at once.
    if (m_pQueue) {
        m_pQueue->FlushAll();
        m_pQueue->Pairing().LineRestarted();
    }
    StartLibrary();
    // What the library still held when it started anew is gone: its senders were told it was sent.
    ReportDropped();
}

void CZentaThread::CloseAll()
{
    for (int i = 0; i < m_serversInUse.load(); ++i)
        CloseClient(m_servers[i]);
    if (m_serverSocket != kNoSocket)
        ZT_CloseSocket(m_z, m_serverSocket);
    m_serverSocket = kNoSocket;
    m_bServerOpen = false;
    SetConnected(false);
}

void CZentaThread::ResetSockets()
{
    CloseAll();
    for (int i = 0; i < kServerCount; ++i) {
        m_servers[i].connection = kNoSocket;
        m_servers[i].open = false;
        m_servers[i].opening = false;
    }
    const bool firmware = m_pConnection && m_pConnection->FirmwareTransferActive();
    m_serversInUse = firmware ? 1 : kServerCount;
}

void CZentaThread::BackupTraceFile()
{
    // The trace of the run before survives one restart: copied (through a temporary file) unless
    // it is empty.
    const std::string trace = platform::StatePath(kTraceFileName).str();
    // Regular files only: a pipe in their place would hold the start until something served it.
    platform::FileAccess read;
    read.read = true;
    std::FILE* in = platform::OpenRegularFile(trace.c_str(), read, nullptr);
    if (!in)
        return;
    std::vector<char> chunk(kCopyChunk);
    size_t got = std::fread(chunk.data(), 1, chunk.size(), in);
    if (got == 0) {
        std::fclose(in);
        return;
    }
    const std::string backup = platform::StatePath(kTraceBackupName).str();
    const std::string temporary = backup + ".tmp";
    platform::FileAccess write;
    write.write = write.create = write.truncate = true;
    std::FILE* out = platform::OpenRegularFile(temporary.c_str(), write, nullptr);
    bool ok = out != nullptr;
    while (ok && got > 0) {
        ok = std::fwrite(chunk.data(), 1, got, out) == got;
        got = std::fread(chunk.data(), 1, chunk.size(), in);
    }
    ok = ok && !std::ferror(in);
    std::fclose(in);
    if (out)
        ok = std::fclose(out) == 0 && ok;
    if (ok)
        ok = std::rename(temporary.c_str(), backup.c_str()) == 0;
    if (!ok)
        std::remove(temporary.c_str());
}

void CZentaThread::StartLibrary()
{
    BackupTraceFile();
    ZA_Init(m_z); // a box that did not open makes the next field poll fail
    // Without a box the link starts again every second: its reason is told once, not each time.
    if (!m_z.box.open && m_z.box.openError != m_boxErrorTold) {
        m_boxErrorTold = m_z.box.openError;
        m_services.PostStatusLine(CString(m_boxErrorTold.c_str()));
    } else if (m_z.box.open) {
        m_boxErrorTold.clear();
    }
    IVideoLineSession* session = m_pVideoLine;
    ZA_SetDeviceAddress(m_z, static_cast<BYTE>(session ? session->VideoLineAddress() : kDefaultAddress));
    m_bTraceOn = m_services.SettingInt("Logging", 0) != 0;
    // Only the application layer's lines are traced: there a message is whole, so the dome
    // password can be masked; the lower layers would show its bytes in pieces.
    ZG_SetTraceLevel(m_z, m_bTraceOn ? kTraceLayer : 100);
    ZG_SetLogFile(m_z, kTraceFileName);
    // The lost state goes to the main dialog at the first start and after a connection, not at
    // every fruitless restart.
    if (m_bWasConnected || !m_reinitialisations)
        PostConnectionState();
    m_bWasConnected = false;
    m_startTick = GetTickCount();
    m_socketDelay = DWORD(m_services.SettingInt("SocketDelay", 0));
    // The pause ends at once when the link is stopped (Stop notifies the clock): a user who
    // leaves the video line for a serial port does not wait it out.
    platform::PollUntil([this] { return m_bStop.load(); }, kStartPauseMs, 1);
}

// ---- The field loop -------------------------------------------------------------------------

int CZentaThread::Run()
{
    while (!m_bStop) {
        const bool draining = m_bReconnect && Draining();
        if (m_bReconnect && !draining) {
            m_bReconnect = false;
            Initialise();
            continue;
        }
        if (!WaitField()) {
            m_bBoxFailed = true;
            m_bReconnect = true;
            continue;
        }
        ZT_RxField(m_z);
        ZT_Main(m_z);
        OpenServer();
        if (GetTickCount() - m_startTick >= m_socketDelay)
            ConnectStep();
        ReceiveServer();
        ReceiveClients();
        if (!draining) {
            SendServerReply();
            SendRequest();
        }
        if (m_bFailure) {
            m_bFailure = false;
            m_bReconnect = true;
        }
        if (m_bPostPending)
            PostConnectionState();
        ZT_TxField(m_z);
        ReportDropped();
        if (m_pConnection)
            m_pConnection->NoteTransportPass(LibraryHoldsUnsent());
    }
    CloseAll();
    ZI_CloseBox(m_z);
    ReportDropped();
    if (m_pConnection)
        m_pConnection->NoteTransportPass(false); // nothing is held any more: a waiter learns so at once
    return 0;
}

bool CZentaThread::LibraryHoldsUnsent() const
{
    for (int s = 2; s < ZT_SOCKETS; ++s)
        for (const ZSlot& slot : m_z.tp.socket[s].tx)
            if (slot.length)
                return true;
    // A numbered frame stays in its channel's buffer until the peer acknowledges it.
    for (int ch = 0; ch < ZD_CHANNELS; ++ch)
        if (m_z.dl.channel[ch].active && m_z.dl.tx[ch].frameLines)
            return true;
    return false;
}

int CZentaThread::GroupOfSocket(BYTE socket) const
{
    for (int i = 0; i < m_serversInUse.load(); ++i)
        if (m_servers[i].connection == socket)
            return m_servers[i].group;
    return -1;
}

bool CZentaThread::OnTakeBack(BYTE socket, const BYTE* data, int length)
{
    // A frame whose channel closed before its acknowledgement may have reached the device (its
    // acknowledgement under way) or not; sent again, the device might take it twice, and nothing on
    // its side tells the two apart: a second answer could be taken by a later request, a second
    // loader block would spoil the image. So a request of the program is never sent twice: it is
    // dropped and counted (a status line says so, and the firmware upload stops on it), and its
    // place in the pairing stays, as for any request the device may not have got: its answer, if
    // it comes, is its own; without one, the sender hears of no answer.
    (void)data;
    (void)length;
    return GroupOfSocket(socket) < 0; // the own server's answer to a peer goes again
}

void CZentaThread::OnDropped(BYTE socket, int length)
{
    // The own server's answers are not requests of the program, nor is the one-byte signal with
    // which the library opens a connection.
    if (length >= kHeaderLength && (m_serverSocket == kNoSocket || socket != m_serverSocket))
        ++m_droppedTaken;
}

void CZentaThread::ReportDropped()
{
    if (!m_droppedTaken)
        return;
    const int dropped = m_droppedTaken;
    m_droppedTaken = 0;
    if (m_pConnection)
        m_pConnection->NoteUndelivered(unsigned(dropped));
    CString text;
    if (dropped == 1)
        text = "A request the video line had taken was dropped before it was known to reach the device: it counts as not sent.";
    else
        text.Format("%d requests the video line had taken were dropped before they were known to reach the device: they count as not sent.",
                    dropped);
    m_services.PostStatusLine(text);
}

bool CZentaThread::Draining()
{
    // A request the library has taken was reported sent to its sender (a command, the erase of a
    // firmware upload above all, is awaited no further): a restart would lose it on the way. The
    // fields go on, without new requests, until what the library holds is out, for a short while
    // at most; a box that failed carries nothing more.
    if (m_bBoxFailed || m_drainFields >= kDrainFields || !LibraryHoldsUnsent())
        return false;
    ++m_drainFields;
    return true;
}

bool CZentaThread::WaitField()
{
    for (;;) {
        BYTE fresh = 0;
        if (ZI_PollField(m_z, &fresh) != Z_OK)
            return false;
        if (fresh)
            return true;
        if (m_bStop)
            return false;
        Sleep(kFieldPollMs);
    }
}

void CZentaThread::OpenServer()
{
    if (m_serverSocket != kNoSocket && m_bServerOpen)
        return;
    ZT_OpenServer(m_z, kOwnServer >> 4, false, &m_serverSocket,
                  [this](WORD id, BYTE socket, BYTE failed) { OnServerOpened(id, socket, failed); });
}

void CZentaThread::OnServerOpened(WORD serverId, BYTE socket, BYTE failed)
{
    if (serverId != (kOwnServer >> 4) || failed)
        return;
    if (m_serverSocket != kNoSocket && m_serverSocket != socket)
        ZT_CloseSocket(m_z, m_serverSocket);
    m_serverSocket = socket;
    m_bServerOpen = true;
}

void CZentaThread::ConnectStep()
{
    for (int i = m_serversInUse.load() - 1; i >= 0; --i) {
        Server& s = m_servers[i];
        if (s.group && !s.open && !s.opening)
            OpenClient(s);
    }
    if (m_servers[0].open && !IsConnected()) {
        SetConnected(true);
        m_bWasConnected = true;
        PostConnectionState();
        return;
    }
    if (!IsConnected() && GetTickCount() - m_startTick > kConnectLimitMs)
        m_bReconnect = true;
}

void CZentaThread::OpenClient(Server& s)
{
    s.opening = true;
    const BYTE r = ZT_OpenClient(m_z, static_cast<WORD>(s.group >> 4), kClientConnectionId, &s.connection,
                                 [this](WORD id, BYTE socket, BYTE failed) { OnClientOpened(id, socket, failed); });
    if (r != Z_LATER)
        CloseClient(s); // the next field tries again
}

void CZentaThread::CloseClient(Server& s)
{
    if (s.connection != kNoSocket)
        ZT_CloseSocket(m_z, s.connection);
    s.connection = kNoSocket;
    s.open = false;
    s.opening = false;
}

void CZentaThread::OnClientOpened(WORD serverId, BYTE socket, BYTE failed)
{
    for (int i = 0; i < m_serversInUse.load(); ++i) {
        Server& s = m_servers[i];
        if ((s.group >> 4) != serverId)
            continue;
        if (failed)
            return; // the opening flag stays until the next re-initialisation
        s.connection = socket;
        s.open = true;
        s.opening = false;
        SetOptions(socket);
        return;
    }
}

void CZentaThread::SetOptions(BYTE socket)
{
    ZTSocketOptions o;
    o.socket = socket;
    if (m_serversInUse.load() == kServerCount) {
        o.speed = kFiveServerSpeed;
    } else {
        IVideoLineSession* session = m_pVideoLine;
        o.speed = static_cast<WORD>(session ? session->VideoLineSpeed() : kDefaultSpeed);
    }
    o.maxMsgLen = kMaxMsgLen;
    o.timeout = kSocketTimeout;
    o.flags = 1; // acknowledged mode
    ZT_SetSocketOptions(m_z, o);
}

// ---- Moving messages ------------------------------------------------------------------------

void CZentaThread::Trace(int group, const BYTE* bytes, int length, BYTE socket, int direction)
{
    if (m_bTraceOn) {
        // The dome password never reaches the trace: its bytes show as "**".
        const int shown = LoggableLength(group, bytes, length);
        ZG_TraceFrame(m_z, kTraceLayer, direction == kTraceSent ? 1 : 2, bytes, length, socket,
                      shown < length ? shown : -1);
    }
    TracePacket(group, bytes, length, direction);
}

void CZentaThread::ReceiveServer()
{
    if (m_serverSocket == kNoSocket || !m_bServerOpen)
        return;
    int length = 0;
    const BYTE r = ZT_Receive(m_z, m_serverSocket, m_buffer, &length);
    if (r == Z_ERROR) {
        ZT_CloseSocket(m_z, m_serverSocket);
        m_serverSocket = kNoSocket;
        m_bServerOpen = false;
        return;
    }
    if (r != Z_OK || length <= 0)
        return;
    Trace(kOwnServer, m_buffer, length, m_serverSocket, kTraceReceived);
    if (!m_pQueue)
        return;
    if (m_pQueue->Count(CMessageQueue::KindServerRequest) >= kMaxServerRequests) {
        ++m_droppedServerRequests; // nobody takes them: the list must not grow without end
        return;
    }
    m_pQueue->AppendMessage(CMessageQueue::KindServerRequest, kOwnServer, m_buffer, length);
}

void CZentaThread::ReceiveClients()
{
    for (int i = 0; i < m_serversInUse.load(); ++i) {
        Server& s = m_servers[i];
        if (!s.open)
            continue;
        int length = 0;
        const BYTE r = ZT_Receive(m_z, s.connection, m_buffer, &length);
        if (r == Z_ERROR) {
            m_bFailure = true;
            continue;
        }
        if (r != Z_OK || length <= 0)
            continue;
        Trace(s.group, m_buffer, length, s.connection, kTraceReceived);
        if (length < kHeaderLength) {
            // Too short to be a register message: nothing would tell it from a reply.
            CString text;
            text.Format("A video-line message of %d bytes from group 0x%02X was too short and was dropped.", length,
                        s.group);
            m_services.PostStatusLine(text);
            continue;
        }
        if (!m_pQueue)
            continue;
        const bool event = CMessageQueue::IsEventMessage(m_buffer, length);
        if (!m_pQueue->AppendMessage(event ? CMessageQueue::KindEvent : CMessageQueue::KindReply, s.group, m_buffer,
                                     length))
            continue;
        if (event && m_services.AppThread())
            m_services.AppThread()->PostAppMessage(WM_APP_DEVICE_EVENTS, 0, 0);
    }
}

void CZentaThread::SendServerReply()
{
    if (!m_pQueue)
        return;
    QueueEntry* entry = nullptr;
    if (!m_pQueue->Take(entry, CMessageQueue::KindServerReply, true) || !entry)
        return;
    if (m_serverSocket == kNoSocket || !m_bServerOpen || entry->length > kLongestMessage) {
        QueueEntry* taken = nullptr;
        if (m_pQueue->Take(taken, CMessageQueue::KindServerReply, false))
            CMessageQueue::FreeEntry(taken);
        return;
    }
    const BYTE r = ZT_Send(m_z, m_serverSocket, entry->bytes, entry->length);
    if (r == Z_LATER) {
        m_pQueue->ReleasePeek(CMessageQueue::KindServerReply);
        return;
    }
    Trace(kOwnServer, entry->bytes, entry->length, m_serverSocket, kTraceSent);
    QueueEntry* taken = nullptr;
    if (m_pQueue->Take(taken, CMessageQueue::KindServerReply, false))
        CMessageQueue::FreeEntry(taken);
    if (r == Z_ERROR) {
        ZT_CloseSocket(m_z, m_serverSocket);
        m_serverSocket = kNoSocket;
        m_bServerOpen = false;
    }
}

void CZentaThread::DropRequest(const CString& why)
{
    // The request never reaches the device: its sender learns so at once.
    m_pQueue->DropHead(CMessageQueue::KindRequest);
    if (!why.IsEmpty())
        m_services.PostStatusLine(why);
}

void CZentaThread::SendRequest()
{
    if (!m_pQueue)
        return;
    QueueEntry* entry = nullptr;
    if (!m_pQueue->Take(entry, CMessageQueue::KindRequest, true) || !entry)
        return;
    Server* server = nullptr;
    for (int i = 0; i < m_serversInUse.load(); ++i)
        if (m_servers[i].group == entry->group)
            server = &m_servers[i];
    if (!server || !server->open) {
        DropRequest(CString());
        return;
    }
    if (entry->length > kLongestMessage) {
        const int reg = entry->length >= 2 ? (entry->bytes[0] << 8) | entry->bytes[1] : 0;
        CString text;
        text.Format("Request of register 0x%04X in group 0x%02X is too long for the video line (%d bytes) and was not sent.",
                    reg, entry->group, entry->length);
        DropRequest(text);
        return;
    }
    const BYTE r = ZT_Send(m_z, server->connection, entry->bytes, entry->length);
    if (r == Z_LATER) {
        m_pQueue->ReleasePeek(CMessageQueue::KindRequest);
        return;
    }
    if (r == Z_ERROR) {
        m_bFailure = true;
        DropRequest(CString());
        return;
    }
    Trace(entry->group, entry->bytes, entry->length, server->connection, kTraceSent);
    QueueEntry* taken = nullptr;
    if (m_pQueue->Take(taken, CMessageQueue::KindRequest, false))
        CMessageQueue::FreeEntry(taken);
}

// ---- Questions of the session ---------------------------------------------------------------

bool CZentaThread::IsServerOpen(int group)
{
    for (int i = 0; i < m_serversInUse.load(); ++i)
        if (m_servers[i].group == group)
            return m_servers[i].open.load();
    return false;
}

bool CZentaThread::IsDeviceReady(int deviceType)
{
    auto open = [this](int group) {
        for (const Server& s : m_servers)
            if (s.group == group)
                return s.open.load();
        return false;
    };
    IVideoLineSession* session = m_pVideoLine;
    const bool firstSeries = session && session->IsOnlineFirstSeries(deviceType);
    switch (deviceType) {
    case 0:
        return true;
    case 2:
        return open(0x20) && open(0x40) && open(0x80) && (firstSeries || open(0xA0));
    case 9:
    case 10:
        return open(0x20) && open(0x40) && open(0x80) && open(0xA0);
    case 3:
    case 13:
    case 17:
    case 22:
    case 23:
    case 27:
        return open(0x20) && open(0x40);
    case 4:
    case 8:
        return open(0x20) && open(0x40) && (firstSeries || open(0x80));
    case 5:
        return open(0x20) && open(0x60);
    default:
        return open(0x20) && open(0x40) && open(0x60) && open(0x80) && open(0xA0);
    }
}
