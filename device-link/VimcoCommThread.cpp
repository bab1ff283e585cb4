#include "VimcoCommThread.h"

#include "device-link/AppServices.h"

CVimcoCommThread::CVimcoCommThread(const CServices& services, CMessageQueue* queue)
    : m_services(services), m_pGivenQueue(queue),
      m_connected(std::make_shared<std::atomic<bool>>(false))
{
}

CVimcoCommThread::~CVimcoCommThread() = default;

void CVimcoCommThread::PostConnectionState()
{
    if (m_bHoldConnectedUnderDialog && IsConnected() && m_services.MainDialog() && m_services.MainDialog()->MainDialogShowsDialog()) {
        m_bPostPending = true;
        return;
    }
    if (m_services.MainDialog() && m_services.MainDialog()->PostMainDialogMessage(WM_APP_CONNECTION, IsConnected() ? 1 : 0, 0))
        m_bPostPending = false;
    else
        m_bPostPending = true;
}
