#include "pages/calyx/CalyxMiscPage.h"

#include "binding/fixed/CameraSteps.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "platform/Clock.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "session/MainDialogLink.h"

namespace {
constexpr int kYes = 6;
// The report opens no two-column block and closes the one the earlier pages opened.
const PageDescriptor kPage{.title = IDS_MISCELLANEOUS_2, .opensColumns = false, .closesColumns = true};
// On types 8, 9 and 10 the page only ends the two-column block.
const PageDescriptor kPlexaPage{.title = IDS_MISCELLANEOUS_2, .opensColumns = false, .closesColumns = true,
                                .headedWhen = {.test = CCalyxPlexaMiscDlg::HasSettings}};
bool never(const CSettingsPage&) { return false; }
} // namespace

CCalyxMiscPage::CCalyxMiscPage(CWnd* parent, const std::string& name, int resourceId, const Controls& c,
                               bool rowsShown)
    : CCalyxPage(parent, name, resourceId), m_nRestoreButton(c.restore),
      m_rowTable{{
          {.setting = "OSDFeedback", .caption = {c.feedbackCaption, 2225}, .kind = PageControl::Pair,
           .control = c.feedbackOn, .control2 = c.feedbackOff, .choices = {{1, kOnTextId}, {0, kOffTextId}},
           .select = c.feedbackSelect, .at = CALYX_COMMON(OSDFeedback), .report = ReportAs::Choice,
           .shownWhen = rowsShown ? PageRule{} : PageRule{.test = never}},
          {.setting = "ButtonsMode", .caption = {c.buttonsCaption, 2226}, .kind = PageControl::Pair,
           .control = c.buttonsOn, .control2 = c.buttonsOff, .choices = {{1, IDS_ENABLED_3}, {0, IDS_DISABLED_3}},
           .select = c.buttonsSelect, .at = CALYX_COMMON(ButtonsMode), .report = ReportAs::Choice,
           .shownWhen = rowsShown ? PageRule{} : PageRule{.test = never}},
          {.setting = "Heater", .caption = {c.heaterCaption, 2352}, .kind = PageControl::Pair, .control = c.heaterOn,
           .control2 = c.heaterOff, .choices = {{1, c.heaterOnText}, {0, IDS_OFF_15}}, .select = c.heaterSelect,
           .at = CALYX_COMMON(Heater), .report = ReportAs::Choice,
           .shownWhen = rowsShown ? PageRule{} : PageRule{.test = never}, .appliesWhen = {.test = ModelHasIt}},
      }}
{
    SetDescriptor(kPage);
    SetRows(m_rowTable);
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
    if (tag != kRestoreTag || button != kYes || !View())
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
    View()->PostStatusLine(LoadStringById(kRestoreDone), false);
}

bool CCalyxMiscPage::SendRestoreCommand() { return CCalyxSteps(Image()).RestoreCalyxFactoryDefaults(); }

void CCalyxMiscPage::restoreOnline()
{
    if (DeviceBusy() || !SendRestoreCommand())
        return;
    // The camera takes a moment to restore before it answers reads again.
    Sleep(kRestoreWaitMs);
    IMainDialogLink* main = View()->MainDialogLink();
    if (main && main->IsReady())
        main->BeginDownload(1, 0, 1);
    else
        View()->BeginDownload();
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
    if (m_bRestorePending && View()) {
        m_bRestorePending = false;
        if (answered)
            View()->PostStatusLine(LoadStringById(kRestoreDone), false);
    }
}

// ---- The Plexa set's page -----------------------------------------------------------------------

CCalyxPlexaMiscDlg::CCalyxPlexaMiscDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxMiscPage(parent, name, resourceId,
                     {IDC_CALYX_PLEXA_MISC_FEEDBACK_CAPTION, IDC_CALYX_PLEXA_MISC_FEEDBACK_ON,
                      IDC_CALYX_PLEXA_MISC_FEEDBACK_OFF, IDC_CALYX_PLEXA_MISC_FEEDBACK_SELECT,
                      IDC_CALYX_PLEXA_MISC_BUTTONS_CAPTION, IDC_CALYX_PLEXA_MISC_BUTTONS_ON,
                      IDC_CALYX_PLEXA_MISC_BUTTONS_OFF, IDC_CALYX_PLEXA_MISC_BUTTONS_SELECT,
                          IDC_CALYX_PLEXA_MISC_HEATER_CAPTION, IDC_CALYX_HEATER_ON, IDC_CALYX_PLEXA_MISC_HEATER_OFF,
                          IDC_CALYX_PLEXA_MISC_HEATER_SELECT, IDC_CALYX_PLEXA_MISC_RESTORE, 2359},
                     false)
{
    SetDescriptor(kPlexaPage);
}

bool CCalyxPlexaMiscDlg::HasSettings(const CSettingsPage& page)
{
    return !static_cast<const CCalyxPlexaMiscDlg&>(page).restoreOnly();
}

bool CCalyxPlexaMiscDlg::restoreOnly() const
{
    return Caps().quarnCalyx || Caps().quarnVantor;
}

bool CCalyxPlexaMiscDlg::RowApplies(const PageRow& row) const
{
    return !restoreOnly() && CCalyxMiscPage::RowApplies(row);
}

void CCalyxPlexaMiscDlg::UpdateControlLayout()
{
    CCalyxMiscPage::UpdateControlLayout();
    ShowControl(kSelectCaptionId, false);
    if (restoreOnly() && m_hWnd) {
        // Where the feedback's "On" button is; the button keeps its own size, so its text fits.
        const CRect place = ControlRect(IDC_CALYX_PLEXA_MISC_FEEDBACK_ON);
        CRect button = ControlRect(IDC_CALYX_PLEXA_MISC_RESTORE);
        button.MoveToXY(place.left, place.top);
        MoveControl(IDC_CALYX_PLEXA_MISC_RESTORE, button);
    }
}

bool CCalyxPlexaMiscDlg::SendRestoreCommand()
{
    if (Caps().quarnVantor)
        return CCameraSteps(Image()).RestoreCameraFactoryDefaults();
    return CCalyxMiscPage::SendRestoreCommand();
}

REGISTER_PAGE_CLASS(CCalyxMiscDlg);
REGISTER_PAGE_CLASS(CCalyxPlexaMiscDlg);
