/*
 * Runs two modal choices of where a configuration comes from. The start choice offers a file or a
 * device template and closes by itself if the transport connects before the user has acted. The
 * migration choice takes a direction and, for upload only, asks for a file and loads it. In both,
 * a cancelled file choice or a failed load leaves the dialog open for another try.
 */
#include "app/shell/StartChoiceDlg.h"

#include "app/ZentaQVApp.h"
#include "app/shell/DeviceTemplateDlg.h"
#include "app/shell/QVDlg.h"
#include "app/shell/ShellFileDialogs.h"
#include "app/shell/StartupDialogs.h"
#include "app/AppServicesAccess.h"
#include "device-link/VimcoCommThread.h"
#include "platform/win/Menu.h"
#include "session/ConfigFile.h"
#include "session/DeviceSession.h"

// True from the end of the start choice's OnInitDialog until its OnDestroy.
bool StartDialogOpen = false;

namespace {
// Read as a COLORREF the bytes run blue, green, red: 0x9C6435 is RGB(53, 100, 156).
constexpr int kDialogBackColour = 0x9C6435;
constexpr int kFileButton = 1008, kTemplateButton = 1009, kContinueButton = 1061, kLabel = 1063;
constexpr int kDownloadButton = 1286, kUploadButton = 2236;
constexpr UINT_PTR kConnectTimer = 0;
constexpr UINT kConnectTickMs = 1000;
// Windows uses the low four bits of system menu commands itself, so an id added there must be a
// multiple of 16 and lie below 0xF000.
constexpr UINT kAboutCommand = 16;

CDeviceSession* appSession()
{
    CZentaQVApp* app = theApp();
    return app ? app->m_pDeviceSession : nullptr;
}

void setMainModalFlag(bool open)
{
    if (CQVDlg* main = CQVDlg::Current())
        main->m_bModalDialogOpen = open;
}
} // namespace

// ---- Start choice ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COpenFileDlg, CKLTDialog)
ON_MESSAGE(WM_KLTBUTTON_CHECK, &COpenFileDlg::OnSourceChanged)
ON_MESSAGE(WM_KLTBUTTON_CLICK, &COpenFileDlg::OnButtonClicked)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

COpenFileDlg::COpenFileDlg(CWnd* parent) : CKLTDialog(IDD_START_CHOICE, parent), m_pSession(appSession()) {}

BOOL COpenFileDlg::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    if (CMenu* sys = GetSystemMenu(FALSE)) {
        const CString about = LoadStringById(851);
        // Without a caption neither the separator nor the entry is added.
        if (!about.IsEmpty()) {
            sys->AppendMenu(MF_SEPARATOR, 0, nullptr);
            sys->AppendMenu(MF_STRING, kAboutCommand, about.c_str());
        }
    }
    SetTitle(LoadStringById(764).c_str());
    m_label.Attach(kLabel, this);
    m_label.SetTextId(871, TRUE);
    m_continue.Attach(kContinueButton, this);
    m_continue.SetText(791);
    m_cancel.Attach(IDCANCEL, this);
    m_cancel.SetText(785);
    m_file.Attach(kFileButton, this);
    m_template.Attach(kTemplateButton, this);
    for (CRadioButtonWrapper* b : {&m_file, &m_template})
        if (b->Ctrl())
            (*b)->SetBackColor(kDialogBackColour);
    m_file.SetText(872);
    m_template.SetText(873);
    m_file.SetCheck(TRUE);
    m_template.SetCheck(FALSE);
    SetTimer(kConnectTimer, kConnectTickMs);
    StartDialogOpen = true;
    return TRUE;
}

LRESULT COpenFileDlg::OnSourceChanged(WPARAM id, LPARAM)
{
    // Touching a radio button is enough to stop the automatic close in OnTimer, even if the choice
    // stays the same.
    m_bActed = 1;
    // Both buttons are set each time, so that one is checked and the other is not; FileChosen()
    // decides the path in OnContinue.
    if (int(id) == kFileButton) {
        m_file.SetCheck(TRUE);
        m_template.SetCheck(FALSE);
    } else if (int(id) == kTemplateButton) {
        m_file.SetCheck(FALSE);
        m_template.SetCheck(TRUE);
    }
    return 0;
}

LRESULT COpenFileDlg::OnButtonClicked(WPARAM id, LPARAM)
{
    if (int(id) == kContinueButton)
        OnContinue();
    else if (int(id) == IDCANCEL)
        EndDialog(IDCANCEL);
    return 0;
}

void COpenFileDlg::OnOK()
{
    // Return counts as Cancel while the Cancel button has the focus, otherwise as Continue.
    CWnd* focus = GetFocus();
    if (focus && focus->GetDlgCtrlID() == IDCANCEL)
        EndDialog(IDCANCEL);
    else
        OnContinue();
}

void COpenFileDlg::OnTimer(UINT_PTR id)
{
    // Checked once a second until the user acts. Timer messages also arrive while a nested dialog
    // is open, so without the m_bActed test a connection could end this dialog underneath it.
    if (id == kConnectTimer && !m_bActed) {
        CZentaQVApp* app = theApp();
        if (app && app->IsTransportConnected()) {
            // The timer stops first, so no further tick can end the dialog again. The result is
            // IDOK, as after a loaded file, but the current view is left as it was.
            KillTimer(kConnectTimer);
            EndDialog(IDOK);
            return;
        }
    }
    CKLTDialog::OnTimer(id);
}

void COpenFileDlg::OnContinue()
{
    // Set before any early return: even a Continue that leads nowhere ends the automatic close.
    m_bActed = 1;
    if (!m_pSession)
        return;
    // Leaving the template dialog without IDOK returns to the choice; only a confirmed template
    // switches the view to offline.
    if (!FileChosen()) {
        CDeviceTemplateDlg templates;
        if (templates.DoModal() == IDOK) {
            m_pSession->SetCurrentViewOnline(false);
            EndDialog(IDOK);
        }
        return;
    }
    // While the worker is busy, Continue does nothing and the dialog stays open, so the file is
    // not loaded in the middle of its work.
    if (m_pSession->IsWorkerBusy())
        return;
    // From here each way out has to clear the flag again: the success path before EndDialog, a
    // cancelled choice or a failed load at the end of the function.
    setMainModalFlag(true);
    ShellFileRequest request;
    request.open = true;
    request.defaultExtension = "qv";
    request.filterId = 768;
    CString path;
    if (ChooseShellFile(request, this, path)) {
        if (m_pSession->ConfigFile().Load(path)) {
            m_pSession->SetCurrentViewOnline(false);
            setMainModalFlag(false);
            EndDialog(IDOK);
            return;
        }
        // The reason, which names the file, stands under the text, as in the status log.
        CreateMessageDialog(m_hWnd, kMessageDialogError, kMessageButtonsOk, 816, m_pSession->ConfigFile().LastError(), 0);
    }
    setMainModalFlag(false);
}

// Reached whichever way the window closes, so the timer and the open flag need no clearing at each
// EndDialog.
void COpenFileDlg::OnDestroy()
{
    KillTimer(kConnectTimer);
    CKLTDialog::OnDestroy();
    StartDialogOpen = false;
}

// ---- Migration -------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMigrationOpt, CKLTDialog)
ON_MESSAGE(WM_KLTBUTTON_CHECK, &CMigrationOpt::OnDirectionChanged)
ON_MESSAGE(WM_KLTBUTTON_CLICK, &CMigrationOpt::OnButtonClicked)
END_MESSAGE_MAP()

CMigrationOpt::CMigrationOpt(CWnd* parent) : CKLTDialog(IDD_MIGRATION, parent), m_pSession(appSession()) {}

BOOL CMigrationOpt::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    m_upload.Attach(kUploadButton, this);
    m_download.Attach(kDownloadButton, this);
    for (CRadioButtonWrapper* b : {&m_upload, &m_download})
        if (b->Ctrl())
            (*b)->SetBackColor(kDialogBackColour);
    m_upload.SetText(882);
    m_download.SetText(883);
    m_ok.Attach(IDOK, this);
    m_ok.SetText(784);
    m_cancel.Attach(IDCANCEL, this);
    m_cancel.SetText(785);
    m_download.SetCheck(TRUE);
    m_upload.SetCheck(FALSE);
    // 0 means download and 1 upload; the value must agree with the radio button checked above,
    // because OnOK reads only the number.
    m_nUpload = 0;
    SetTitle(LoadStringById(2431).c_str());
    return TRUE;
}

LRESULT CMigrationOpt::OnDirectionChanged(WPARAM id, LPARAM)
{
    if (int(id) == kDownloadButton) {
        m_nUpload = 0;
        m_download.SetCheck(TRUE);
        m_upload.SetCheck(FALSE);
    } else if (int(id) == kUploadButton) {
        m_nUpload = 1;
        m_upload.SetCheck(TRUE);
        m_download.SetCheck(FALSE);
    }
    return 0;
}

LRESULT CMigrationOpt::OnButtonClicked(WPARAM id, LPARAM)
{
    if (int(id) == IDOK)
        OnOK();
    else if (int(id) == IDCANCEL)
        EndDialog(IDCANCEL);
    return 0;
}

// Download closes at once with IDOK. Upload does so only after a file has been chosen and
// LoadMigration has accepted it, so a caller that gets IDOK with m_nUpload at 1 has the migration
// file loaded.
void CMigrationOpt::OnOK()
{
    if (m_nUpload == 1) {
        ShellFileRequest request;
        request.open = true;
        request.defaultExtension = "qvm";
        request.filterId = 2446;
        CString path;
        if (!ChooseShellFile(request, this, path))
            return;
        // The loader says why a file does not fit where it has a message of its own.
        if (!m_pSession || !m_pSession->ConfigFile().LoadMigration(path))
            return;
    }
    EndDialog(IDOK);
}
