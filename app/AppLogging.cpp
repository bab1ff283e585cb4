// Starting and stopping the logging thread with its packet-log window.
#include "ZentaQVApp.h"

#include "PacketLogWindow.h"
#include "device-link/Connection.h"
#include "device-link/PacketLog.h"
#include "platform/Profile.h"

namespace {
constexpr DWORD kLoggingStopWaitMs = 2000;
}

void CZentaQVApp::StartLoggingThread()
{
    if (m_pLoggingThread || platform::GetProfileInt("Init", "Logging", 0) == 0)
        return;
    // The window lives on the application thread (every window does); the thread passes the
    // transports' lines on to it.
    auto* window = new CLoggingDlg;
    if (!window->CreateAndShow()) {
        delete window;
        return;
    }
    auto* thread = new CLoggingThread(window);
    thread->m_bAutoDelete = FALSE;
    if (!thread->CreateThread()) {
        delete thread;
        window->DestroyWindow();
        return;
    }
    m_pLoggingThread = thread;
    // The transports of the device side's connection trace into it.
    if (m_pConnection)
        m_pConnection->PacketLog().SetSink(thread);
}

void CZentaQVApp::StopLoggingThread()
{
    auto* thread = dynamic_cast<CLoggingThread*>(m_pLoggingThread);
    if (!thread)
        return;
    if (m_pConnection)
        m_pConnection->PacketLog().SetSink(nullptr);
    m_pLoggingThread = nullptr;
    thread->PostThreadMessage(WM_QUIT, 0, 0);
    const bool ended = WaitForSingleObject(thread->m_hThread, kLoggingStopWaitMs) == WAIT_OBJECT_0;
    CLoggingDlg* window = thread->GetWindow();
    if (window && ::IsWindow(window->m_hWnd))
        window->DestroyWindow();
    // A thread that did not end in time keeps its object; it is only ever left at shut-down.
    if (ended)
        delete thread;
}
