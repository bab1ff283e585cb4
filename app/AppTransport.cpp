// Starting and stopping the transport thread of the connection mode.
#include "ZentaQVApp.h"

#include "device-link/MessageQueue.h"
#include "device-link/ZentaThread.h"
#include "device-link/ZentaThreadRS232.h"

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
        PostStatusLine("The RS-485 multipoint transport is not available in this version; no device is connected.");
        return;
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
}

void CZentaQVApp::StopTransport()
{
    if (CVimcoCommThread* thread = m_pTransport) {
        SetPriorityClass(NORMAL_PRIORITY_CLASS);
        thread->SetThreadPriority(THREAD_PRIORITY_NORMAL);
        thread->m_bStop = true;
        WaitForSingleObject(thread->m_hThread, INFINITE);
        if (m_pQueue)
            m_pQueue->SetLinkProbe([] { return false; });
        delete thread;
        m_pTransport = nullptr;
    }
    // A device-server thread is never registered; should one be, it gets 2000 ms to end.
    if (GetConnectionMode() == kModeVideoLine && m_pDeviceServer) {
        WaitForSingleObject(m_pDeviceServer->m_hThread, 2000);
        m_pDeviceServer = nullptr;
    }
}
