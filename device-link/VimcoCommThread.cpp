#include "VimcoCommThread.h"

#include "app/ZentaQVApp.h"

CVimcoCommThread::CVimcoCommThread() : m_pApp(theApp()), m_connected(std::make_shared<std::atomic<bool>>(false)) {}

CVimcoCommThread::~CVimcoCommThread() = default;

void CVimcoCommThread::PostConnectionState()
{
    if (m_pApp && m_pApp->PostMainDialogMessage(WM_APP_CONNECTION, IsConnected() ? 1 : 0, 0))
        m_bPostPending = false;
    else
        m_bPostPending = true;
}
