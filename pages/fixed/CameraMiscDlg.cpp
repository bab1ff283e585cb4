#include "pages/fixed/CameraMiscDlg.h"

#include "binding/fixed/CameraSteps.h"
#include "pages/PageFactory.h"
#include "pages/fixed/CameraValueTables.h"
#include "pages/PageServices.h"
#include "platform/Clock.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"

namespace {
const PageDescriptor kMiscPage{.title = 149, .opensColumns = false, .closesColumns = true};
const PageDescriptor kDNMiscPage{.title = 149, .group = 143, .closesColumns = true};
constexpr int kYes = 6;
} // namespace

CCameraMiscBase::CCameraMiscBase(CWnd* parent, const std::string& name, int resourceId, UINT restoreButton)
    : CFixedCameraPage(parent, name, resourceId), m_nRestoreButton(restoreButton)
{
}

// On-screen feedback and the camera's buttons, on every misc page. The model table names the
// buttons' setting "ButtonMode"; the binding step looks up "ButtonsMode".
#define VIMCO_MISC_ROWS                                                                                            \
    {.setting = "OSDFeedback", .caption = {kFeedbackCaption, 641}, .kind = PageControl::Pair,                      \
     .control = kFeedbackOn, .control2 = kFeedbackOff, .choices = camtables::kOnOff, \
     .select = kFeedbackSelect, .at = CAMERA_SETTING(OSDFeedback), .report = ReportAs::Choice}, \
    {.setting = "ButtonMode", .caption = {kButtonsCaption, 642}, .kind = PageControl::Pair, .control = kButtonsOn,  \
     .control2 = kButtonsOff, .choices = {{1, 643}, {0, 644}},                 \
     .select = kButtonsSelect, .at = CAMERA_SETTING(ButtonsMode), .report = ReportAs::Choice},

void CCameraMiscBase::BindOtherControls()
{
    AddPushButton(m_nRestoreButton, 648);
    WatchBusy(m_nRestoreButton);
}

LRESULT CCameraMiscBase::OnSettingChanged(UINT controlId, LPARAM value)
{
    // The restore button is a command, not a setting: only the answer "Yes" changes anything.
    if (controlId == m_nRestoreButton) {
        OnRestore();
        return 0;
    }
    return CFixedCameraPage::OnSettingChanged(controlId, value);
}

void CCameraMiscBase::OnRestore() { AskQuestion(810, kRestoreTag); }

void CCameraMiscBase::OnQuestionAnswer(int tag, int button)
{
    if (tag != kRestoreTag || button != kYes || !View())
        return;
    if (Online()) {
        // The command goes out without a reply of its own; the camera has taken it when its
        // settings read back, so the success line waits for that read.
        if (!CCameraSteps(Image()).RestoreCameraFactoryDefaults())
            return;
        Sleep(500);
        m_bRestorePending = true;
        StartReload();
        return;
    }
    CCameraSteps(Image()).SetCameraDefaults(false);
    MarkModified();
    SelectControlPageAgain();
    View()->PostStatusLine(LoadStringById(812), false);
}

void CCameraMiscBase::ReadFromDevice()
{
    bool answered = true;
    for (const PageRow& row : Rows())
        if (RowApplies(row))
            answered = DownloadRow(row) && answered;
    if (m_bRestorePending && View()) {
        m_bRestorePending = false;
        View()->PostStatusLine(LoadStringById(answered ? 812 : 829), false);
    }
}

// ---- The three pages ----------------------------------------------------------------------------------

CCameraMiscDlg::CCameraMiscDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraMiscBase(parent, name, resourceId, kRestore)
{
    SetDescriptor(kMiscPage);
    static const PageRow kRows[] = {
        VIMCO_MISC_ROWS
        // Low, High.
        {.setting = "SyncIn", .caption = {kSyncCaption, 645}, .kind = PageControl::List, .control = kSync,
         .choices = {{0, 646}, {1, 647}}, .select = kSyncSelect, .at = CAMERA_SETTING(SyncIn),
         .report = ReportAs::Choice},
    };
    SetRows(kRows);
}

CCameraVantorDNMiscDlg::CCameraVantorDNMiscDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraMiscBase(parent, name, resourceId, kRestore)
{
    SetDescriptor(kDNMiscPage);
    static const PageRow kRows[] = {VIMCO_MISC_ROWS};
    SetRows(kRows);
}

CCameraMidMiscDlg::CCameraMidMiscDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraMiscBase(parent, name, resourceId, kRestore)
{
    SetDescriptor(kMiscPage);
    static const PageRow kRows[] = {VIMCO_MISC_ROWS};
    SetRows(kRows);
}
#undef VIMCO_MISC_ROWS

REGISTER_PAGE_CLASS(CCameraMiscDlg);
REGISTER_PAGE_CLASS(CCameraVantorDNMiscDlg);
REGISTER_PAGE_CLASS(CCameraMidMiscDlg);
