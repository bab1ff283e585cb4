/*
 * Asks the two yes/no questions around an interrupted firmware upload and lets the user swap the
 * stored image for another file. Both dialogs fill their label and buttons in OnInitDialog and end
 * with IDOK for yes or 0 for no, so callers compare with IDOK and not with the button ids.
 * ConfirmFirmwareResume runs the second dialog; a no leads on to a file chooser, and the chosen
 * file must pass two checks of the session's device control before it replaces the path.
 */
#include "app/shell/FirmwareDialogs.h"

#include "adapters/DeviceControl.h"
#include "app/shell/MainButtonRules.h"
#include "app/shell/QVDlg.h"
#include "app/shell/ShellFileDialogs.h"
#include "app/shell/StartupDialogs.h"
#include "app/AppServicesAccess.h"
#include "platform/win/PendingWait.h"
#include "session/DeviceSession.h"

namespace {
constexpr int kDialogBackColour = 0x9C6435;
constexpr int kYes = 6, kNo = 7, kLabel = 1063;
} // namespace

BEGIN_MESSAGE_MAP(CFirmUpContinueDlg, CKLTDialog)
ON_MESSAGE(WM_KLTBUTTON_CLICK, &CFirmUpContinueDlg::OnButtonClicked)
END_MESSAGE_MAP()

CFirmUpContinueDlg::CFirmUpContinueDlg(CWnd* parent) : CKLTDialog(IDD_FIRMWARE_CONTINUE, parent) {}

BOOL CFirmUpContinueDlg::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    SetTitle(LoadStringById(171).c_str());
    m_label.Attach(kLabel, this);
    if (m_label.Ctrl())
        m_label->SetSingleLine(FALSE);
    m_label.SetTextId(825, TRUE);
    m_yes.Attach(kYes, this);
    m_no.Attach(kNo, this);
    for (CButtonWrapper* b : {&m_yes, &m_no})
        if (b->Ctrl())
            (*b)->SetBackColor(kDialogBackColour);
    m_yes.SetText(787);
    m_no.SetText(788);
    return TRUE;
}

LRESULT CFirmUpContinueDlg::OnButtonClicked(WPARAM id, LPARAM)
{
    if (int(id) == kYes)
        EndDialog(IDOK);
    else if (int(id) == kNo)
        EndDialog(0);
    return 0;
}

// ---- Resume confirmation ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFirmUpConfirmDlg, CKLTDialog)
ON_MESSAGE(WM_KLTBUTTON_CLICK, &CFirmUpConfirmDlg::OnButtonClicked)
END_MESSAGE_MAP()

CFirmUpConfirmDlg::CFirmUpConfirmDlg(const CString& imagePath, CDeviceSession* session, CWnd* parent)
    : CKLTDialog(IDD_FIRMWARE_CONFIRM, parent), m_strImagePath(imagePath), m_pSession(session)
{
}

CFirmUpConfirmDlg::CFirmUpConfirmDlg(const CString& imagePath, const CString& servicePack, int deviceType,
                                     CDeviceSession* session, CWnd* parent)
    : CKLTDialog(IDD_FIRMWARE_CONFIRM, parent), m_strImagePath(imagePath), m_strServicePack(servicePack),
      m_nDeviceType(deviceType), m_pSession(session)
{
}

BOOL CFirmUpConfirmDlg::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    // The session is told as soon as the question opens, whatever the answer will be.
    if (m_pSession)
        m_pSession->SetFirmwareSelectionConfirmed(true);
    SetTitle(LoadStringById(171).c_str());
    m_label.Attach(kLabel, this);
    if (m_label.Ctrl())
        m_label->SetSingleLine(FALSE);
    // The path goes in as text, never as a format.
    const bool servicePack = IsTarnDeviceType(m_nDeviceType);
    // The device type picks both the text and what is put into it. The shorter constructor leaves
    // the type at 0, which selects text 844 and the image path.
    CString text = LoadStringById(servicePack ? 2279 : 844);
    // Only the first marker is replaced, and a text without one is shown as it is. In "Use %s?"
    // the marker is at 4, so Left(4) keeps "Use " and Mid(6) keeps "?".
    const int at = text.Find("%s");
    if (at >= 0)
        text = text.Left(at) + (servicePack ? m_strServicePack : m_strImagePath) + text.Mid(at + 2);
    m_strQuestion = text;
    m_label.SetText(text, TRUE);
    m_yes.Attach(kYes, this);
    m_no.Attach(kNo, this);
    for (CButtonWrapper* b : {&m_yes, &m_no})
        if (b->Ctrl())
            (*b)->SetBackColor(kDialogBackColour);
    m_yes.SetText(787);
    m_no.SetText(788);
    return TRUE;
}

LRESULT CFirmUpConfirmDlg::OnButtonClicked(WPARAM id, LPARAM)
{
    if (int(id) == kYes)
        EndDialog(IDOK);
    else if (int(id) == kNo)
        EndDialog(0);
    return 0;
}

bool ConfirmFirmwareResume(CDeviceSession& session, CString& path, int deviceType)
{
    // Stays in scope to the end of the function, so it spans the question, the file chooser and
    // the refusal messages.
    const CPendingWait::Suspend asking;
    CFirmUpConfirmDlg confirm(path, &session);
    if (confirm.DoModal() == IDOK)
        return true;
    CQVDlg* main = CQVDlg::Current();
    ShellFileRequest request;
    request.open = true;
    request.defaultExtension = "img";
    request.filterId = 769;
    // A separate string, so that a cancelled or refused choice leaves the caller's path as it was.
    CString chosen;
    if (main)
        main->m_bModalDialogOpen = true;
    const bool picked = ChooseShellFile(request, main, chosen);
    // Reset before the result is looked at, so a cancelled chooser does not leave the flag set.
    if (main)
        main->m_bModalDialogOpen = false;
    if (!picked)
        return false;
    CDeviceControl& control = session.Control();
    // Without a main window no message appears, but the file is still refused.
    auto refuse = [main](UINT id) {
        if (main)
            CreateMessageDialog(main->m_hWnd, kMessageDialogError, kMessageButtonsOk, id, CString(), 0);
    };
    if (!control.IsValidFirmwareFile(chosen, deviceType)) {
        refuse(841);
        return false;
    }
    // Asked only once the file has passed as valid firmware, so a refused file gets one message,
    // 841 or 842.
    if (!control.IsFirmwareForDevice(chosen, deviceType)) {
        refuse(842);
        return false;
    }
    path = chosen;
    return true;
}
