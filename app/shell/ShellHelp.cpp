// Help: the help file of the chosen language, opened through the desktop.
#include "app/ZentaQVApp.h"
#include "app/shell/QVDlg.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void CZentaQVApp::OnHelp()
{
    // A click that is still held on a button of the main dialog is no request for help.
    if (CQVDlg* main = CQVDlg::Current(); main && main->m_bLeftButtonDown)
        return;
    WinHelp();
}

bool CZentaQVApp::WinHelp()
{
    const CString path = GetHelpFilePath();
    if (m_helpOpener)
        return m_helpOpener(path);
    if (path.IsEmpty() || !QFileInfo(path.ToQString()).isFile()) {
        PostStatusLine(CString("The help file ") + path + " is not there.");
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path.ToQString()));
}
