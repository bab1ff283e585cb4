#include "device-link/Connection.h"

#include "device-link/DeviceServerThread.h"
#include "device-link/MessageQueue.h"
#include "device-link/ZentaThread.h"
#include "device-link/ZentaThreadMultipoint.h"
#include "device-link/ZentaThreadRS232.h"
#include "platform/Clock.h"

CConnection::~CConnection() { Stop(); }

int CConnection::BaudRate() const { return FirmwareTransferActive() ? kFirmwareBaudRate : ChosenBaudRate(); }

void CConnection::SetQueue(CMessageQueue* queue)
{
    m_pQueue = queue;
}

bool CConnection::Start(int mode)
{
    std::unique_ptr<CVimcoCommThread> thread;
    switch (mode) {
    case IConnectionSettings::kModeSerial:
        thread = std::make_unique<CZentaThreadRS232>(m_services, m_pQueue, m_serialLink);
        break;
    case IConnectionSettings::kModeVideoLine:
        thread = std::make_unique<CZentaThread>(m_services, m_pQueue, m_pVideoLine);
        // The field loop must keep pace with the video: asked before it runs, applied by itself.
        thread->SetThreadPriority(THREAD_PRIORITY_TIME_CRITICAL);
        break;
    default:
        thread = std::make_unique<CZentaThreadMultipoint>(m_services, m_pQueue, m_serialLink);
        break;
    }
    return Start(std::move(thread), mode);
}

bool CConnection::Start(std::unique_ptr<CVimcoCommThread> thread, int mode)
{
    if (!thread || IsRunning())
        return false; // one transport at a time: the caller stops the running one first
    thread->AttachConnection(this);
    thread->m_bAutoDelete = FALSE; // freed by Stop
    if (!thread->CreateThread(CREATE_SUSPENDED))
        return false;
    CVimcoCommThread* running = thread.release();
    {
        std::lock_guard lock(m_mutex);
        m_pTransport = running;
    }
    if (m_pQueue)
        m_pQueue->SetLinkProbe([flag = running->ConnectedFlag()] { return flag->load(); });
    running->ResumeThread();
    if (mode == IConnectionSettings::kModeVideoLine && !SetPriorityClass(HIGH_PRIORITY_CLASS)) {
        // Without the privilege the program runs at normal priority; that is said once.
        if (FirstRefusal(Refusal::ProcessPriority))
            m_services.PostStatusLine("The system refused a high priority to the program; the video-line transport runs without it.");
    }
    // Only the video-line transport receives requests for the program itself.
    if (mode == IConnectionSettings::kModeVideoLine)
        StartDeviceServer();
    return true;
}

void CConnection::StartDeviceServer()
{
    if (m_pDeviceServer)
        return;
    // The program answers with the device address it has on the video line, as the session does.
    auto* server = new CDeviceServerThread(m_services.SettingInt("ZTAddress", 4), m_pQueue);
    server->m_bAutoDelete = FALSE;
    if (!server->CreateThread()) {
        delete server;
        return;
    }
    m_pDeviceServer = server;
}

void CConnection::Stop()
{
    CVimcoCommThread* thread = nullptr;
    {
        // From here on no other thread reaches the transport: what one is doing with it ends
        // before the lock is ours.
        std::lock_guard lock(m_mutex);
        thread = m_pTransport;
        m_pTransport = nullptr;
    }
    if (thread) {
        SetPriorityClass(NORMAL_PRIORITY_CLASS);
        thread->SetThreadPriority(THREAD_PRIORITY_NORMAL);
        thread->m_bStop = true;
        platform::CurrentClock().Notify(); // ends a wait on the line
        WaitForSingleObject(thread->m_hThread, INFINITE);
        if (m_pQueue)
            m_pQueue->SetLinkProbe([] { return false; });
        delete thread;
    }
    StopDeviceServer();
}

void CConnection::StopDeviceServer()
{
    // The device server gets 2000 ms to end. It holds the queue, which goes with the device side,
    // so one that is late (a reply that waits for room in the queue) is waited for until it has
    // ended (every wait of its loop is bounded), never left running with the queue.
    CDeviceServerThread* server = m_pDeviceServer;
    if (!server)
        return;
    server->m_bStop = true;
    platform::CurrentClock().Notify();
    if (WaitForSingleObject(server->m_hThread, kDeviceServerStopMs) != WAIT_OBJECT_0) {
        m_services.PostStatusLine("The device server did not end in time; the program waits for it.");
        WaitForSingleObject(server->m_hThread, INFINITE);
    }
    delete server;
    m_pDeviceServer = nullptr;
}

void CConnection::NoteUndelivered(unsigned count)
{
    m_undelivered += count;
}

void CConnection::NoteTransportPass(bool holdsTaken)
{
    const unsigned long long pass = ++m_passes;
    if (holdsTaken)
        return;
    m_settledPass.store(pass);
    if (m_settleWaiters.load())
        platform::CurrentClock().Notify();
}

bool CConnection::WaitTakenSettled(DWORD limitMs) const
{
    if (!WithTransport([](CVimcoCommThread* t) { return t && t->KeepsTakenRequests(); }))
        return true;
    // A pass still under way may have taken a request before this call: only one that ends
    // later shows it.
    const unsigned long long start = m_passes.load();
    ++m_settleWaiters;
    const bool settled = platform::PollUntil([&] { return m_settledPass.load() > start; }, kSettlePollMs,
                                             int(limitMs / kSettlePollMs) + 1);
    --m_settleWaiters;
    return settled;
}

bool CConnection::IsRunning() const
{
    return WithTransport([](CVimcoCommThread* t) { return t != nullptr; });
}

bool CConnection::IsConnected() const
{
    return WithTransport([](CVimcoCommThread* t) { return t && t->IsConnected(); });
}

bool CConnection::IsDeviceReady(int deviceType) const
{
    return WithTransport([deviceType](CVimcoCommThread* t) { return t && t->IsDeviceReady(deviceType); });
}

bool CConnection::IsServerOpen(int group) const
{
    return WithTransport([group](CVimcoCommThread* t) { return t && t->IsServerOpen(group); });
}

bool CConnection::CanUploadFirmware() const
{
    return WithTransport([](CVimcoCommThread* t) { return t && t->CanUploadFirmware(); });
}

void CConnection::RequestReconnect()
{
    WithTransport([](CVimcoCommThread* t) {
        if (t)
            t->m_bReconnect = true;
        return 0;
    });
    // A transport waiting on its line would see the request only at its next due time.
    platform::CurrentClock().Notify();
}
