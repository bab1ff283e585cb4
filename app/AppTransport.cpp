// Starting and stopping the transport thread of the connection mode.
#include "ZentaQVApp.h"

#include "device-link/DeviceServerThread.h"
#include "device-link/MessageQueue.h"
#include "device-link/ZentaThreadMultipoint.h"
#include "device-link/ZentaThreadRS232.h"
#include "platform/Clock.h"
#include "platform/Profile.h"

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
        PostStatusLine("The video-line transport is not available in this version; no device is connected.");
        return;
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
    // Only the video-line transport receives requests for the program itself.
    if (mode == kModeVideoLine)
        StartDeviceServer();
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
    // The device server gets 2000 ms to end; one that does not is left to the process's end.
    if (CDeviceServerThread* server = m_pDeviceServer) {
        server->m_bStop = true;
        platform::CurrentClock().Notify();
        if (WaitForSingleObject(server->m_hThread, 2000) == WAIT_OBJECT_0)
            delete server;
        m_pDeviceServer = nullptr;
    }
}
