#include "session/SessionFileHost.h"

#include "device-link/AppServices.h"
#include "device-link/MessageDialogRequest.h"
#include "session/DeviceSession.h"

namespace {
constexpr int kMessageDialogInformation = 0;
}

bool CSessionFileHost::IsOnline() { return m_session.IsOnline(); }

void CSessionFileHost::ShowMessage(UINT stringId)
{
    IAppServices* app = AppServices();
    void* mainWindow = app ? app->MainWindow() : nullptr;
    CreateMessageDialog(mainWindow, kMessageDialogInformation, kMessageButtonsOk, stringId, CString(), 0);
}
