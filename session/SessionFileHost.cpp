#include "session/SessionFileHost.h"

#include "core/MessageDialogs.h"
#include "session/DeviceSession.h"

namespace {
constexpr int kMessageDialogInformation = 0;
}

bool CSessionFileHost::IsOnline() { return m_session.IsOnline(); }

void CSessionFileHost::ShowMessage(UINT stringId)
{
    const CServices& services = m_session.Services();
    void* mainWindow = services.MainDialog() ? services.MainDialog()->MainWindow() : nullptr;
    services.CreateMessageDialog(mainWindow, kMessageDialogInformation, kMessageButtonsOk, stringId, CString(), 0);
}
