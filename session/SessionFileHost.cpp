/*
 * Answers the configuration file from the live session and shows its messages over the main window
 * with only an OK button.
 */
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
    services.CreateMessageDialog(services.MainWindow(), kMessageDialogInformation, kMessageButtonsOk, stringId, CString(), 0);
}
