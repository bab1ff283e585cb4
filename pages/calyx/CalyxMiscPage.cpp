#include "pages/calyx/CalyxMiscPage.h"

#include "pages/PageServices.h"
#include "platform/Clock.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/MainDialogLink.h"

namespace {
constexpr int kYes = 6;
} // namespace

CCalyxMiscPage::CCalyxMiscPage(CWnd* parent, const std::string& name, int resourceId, UINT restoreButton)
    : CCalyxPage(parent, name, resourceId), m_nRestoreButton(restoreButton)
{
}

BOOL CCalyxMiscPage::OnInitDialog()
{
    m_bRestorePending = false;
    return CCalyxPage::OnInitDialog();
}

void CCalyxMiscPage::BindOtherControls()
{
    CCalyxPage::BindOtherControls();
    AddPushButton(m_nRestoreButton, kRestoreText);
    WatchBusy(m_nRestoreButton);
}

LRESULT CCalyxMiscPage::OnSettingChanged(UINT controlId, LPARAM value)
{
    // The restore button is a command, not a setting: only the answer "Yes" changes anything.
    if (controlId == m_nRestoreButton) {
        AskQuestion(kRestoreQuestion, kRestoreTag);
        return 0;
    }
    return CCalyxPage::OnSettingChanged(controlId, value);
}

void CCalyxMiscPage::OnQuestionAnswer(int tag, int button)
{
    if (tag != kRestoreTag || button != kYes || !Session())
        return;
    if (Online())
        restoreOnline();
    else
        restoreOffline();
}

void CCalyxMiscPage::restoreOffline()
{
    if (!Image().SetDefaults(false))
        return;  // a running transfer owns the image: nothing was restored
    MarkModified();
    SelectControlPageAgain();
    if (m_hWnd)
        UpdateControlLayout();
    Session()->PostStatusLine(LoadStringById(kRestoreDone), false);
}

bool CCalyxMiscPage::SendRestoreCommand() { return CCalyxSteps(Image()).RestoreCalyxFactoryDefaults(); }

void CCalyxMiscPage::restoreOnline()
{
    if (DeviceBusy() || !SendRestoreCommand())
        return;
    // The camera takes a moment to restore before it answers reads again.
    Sleep(kRestoreWaitMs);
    IMainDialogLink* main = Session()->MainDialogLink();
    if (main && main->IsReady())
        main->BeginDownload(1, 0, 1);
    else
        Session()->BeginDownload();
    // The page's own read waits for that download and confirms the camera answers again.
    m_bRestorePending = true;
    StartReload();
}

void CCalyxMiscPage::ReadFromDevice()
{
    bool answered = true;
    for (const PageRow& row : Rows())
        if (RowApplies(row))
            answered = DownloadRow(row) && answered;
    if (m_bRestorePending && Session()) {
        m_bRestorePending = false;
        if (answered)
            Session()->PostStatusLine(LoadStringById(kRestoreDone), false);
    }
}
