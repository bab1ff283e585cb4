// Starting and stopping the transport thread of the connection mode.
#include "ZentaQVApp.h"

#include "device-link/DeviceServerThread.h"
#include "device-link/MessageQueue.h"
#include "device-link/ZentaThread.h"
#include "device-link/ZentaThreadMultipoint.h"
#include "device-link/ZentaThreadRS232.h"
#include "platform/Clock.h"
#include "platform/Profile.h"

#include <atomic>

void CZentaQVApp::StartTransport()
{
    if (m_pTransport)
        return; // one transport at a time: the caller stops the running one first
    const int mode = GetConnectionMode();
    CVimcoCommThread* thread = nullptr;
    switch (mode) {
    case kModeSerial:
        thread = new CZentaThreadRS232();
        break;
    case kModeVideoLine:
        thread = new CZentaThread();
        // The field loop must keep pace with the video: asked before it runs, applied by itself.
        thread->SetThreadPriority(THREAD_PRIORITY_TIME_CRITICAL);
        break;
    default:
        thread = new CZentaThreadMultipoint();
        break;
    }
    if (!thread->CreateThread(CREATE_SUSPENDED)) {
        delete thread;
        return;
    }
    m_pTransport = thread;
    thread->m_bAutoDelete = FALSE; // the application deletes it in StopTransport
    if (m_pQueue)
        m_pQueue->SetLinkProbe([flag = thread->ConnectedFlag()] { return flag->load(); });
    thread->ResumeThread();
    if (mode == kModeVideoLine && !SetPriorityClass(HIGH_PRIORITY_CLASS)) {
        // Without the privilege the program runs at normal priority; that is said once.
        static std::atomic<bool> told{false};
        if (!told.exchange(true))
            PostStatusLine("The system refused a high priority to the program; the video-line transport runs without it.");
    }
    // Only the video-line transport receives requests for the program itself.
    if (mode == kModeVideoLine)
        StartDeviceServer();
}

namespace {
constexpr DWORD kDeviceServerStopMs = 2000;
}

void CZentaQVApp::StartDeviceServer()
{
    if (m_pDeviceServer)
        return;
    // The program answers with the device address it has on the video line, as the session does.
    auto* server = new CDeviceServerThread(int(platform::GetProfileInt("Init", "ZTAddress", 4)), m_pQueue);
    server->m_bAutoDelete = FALSE;
    if (!server->CreateThread()) {
        delete server;
        return;
    }
    m_pDeviceServer = server;
}

void CZentaQVApp::StopTransport()
{
    if (CVimcoCommThread* thread = m_pTransport) {
        SetPriorityClass(NORMAL_PRIORITY_CLASS);
        thread->SetThreadPriority(THREAD_PRIORITY_NORMAL);
        thread->m_bStop = true;
        platform::CurrentClock().Notify(); // ends a wait on the line
        WaitForSingleObject(thread->m_hThread, INFINITE);
        if (m_pQueue)
            m_pQueue->SetLinkProbe([] { return false; });
        delete thread;
        m_pTransport = nullptr;
    }
    // The device server gets 2000 ms to end. It holds the queue, which goes with the device side,
    // so one that is late (a reply that waits for room in the queue) is waited for until it has
    // ended (every wait of its loop is bounded), never left running with the queue.
    if (CDeviceServerThread* server = m_pDeviceServer) {
        server->m_bStop = true;
        platform::CurrentClock().Notify();
        if (WaitForSingleObject(server->m_hThread, kDeviceServerStopMs) != WAIT_OBJECT_0) {
            PostStatusLine("The device server did not end in time; the program waits for it.");
            WaitForSingleObject(server->m_hThread, INFINITE);
        }
        delete server;
        m_pDeviceServer = nullptr;
    }
}
