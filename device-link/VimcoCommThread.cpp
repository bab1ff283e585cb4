#include "VimcoCommThread.h"

#include "device-link/AppServices.h"

CVimcoCommThread::CVimcoCommThread() : m_pApp(AppServices()), m_connected(std::make_shared<std::atomic<bool>>(false)) {}

CVimcoCommThread::~CVimcoCommThread() = default;

void CVimcoCommThread::PostConnectionState()
{
    if (m_bHoldConnectedUnderDialog && IsConnected() && m_pApp && m_pApp->MainDialogShowsDialog()) {
        m_bPostPending = true;
        return;
    }
    if (m_pApp && m_pApp->PostMainDialogMessage(WM_APP_CONNECTION, IsConnected() ? 1 : 0, 0))
        m_bPostPending = false;
    else
        m_bPostPending = true;
}
