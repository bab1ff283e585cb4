#include "pages/calyx/CalyxMiscPage.h"

#include "binding/fixed/CameraSteps.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "platform/Clock.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "session/MainDialogLink.h"

#include <array>

namespace {
// The report opens no two-column block and closes the one the earlier pages opened.
const PageDescriptor kPage{.title = IDS_MISCELLANEOUS_2, .opensColumns = false, .closesColumns = true};
// On types 8, 9 and 10 the page only ends the two-column block. The rows are hidden in their
// places, the restore button alone shows: below them, or on types 8 to 10 where the feedback's
// "On" button is; no "Select" heading.
const PageDescriptor kPlexaPage{.title = IDS_MISCELLANEOUS_2, .opensColumns = false, .closesColumns = true,
                                .headedWhen = {.test = CCalyxPlexaMiscDlg::HasSettings}, .keepsPlaces = true,
                                .unusedControls = {kSelectCaptionId}};

// The rows of a template: its feedback, buttons and heater (caption, first and second button,
// Select box), the text of the heater's first button, whether the rows show, and its restore
// button.
struct RowControls
{
    UINT feedback[4], buttons[4], heater[4];
    UINT heaterOnText;
    bool shown;
    UINT restore;
};
std::array<PageRow, 4> miscRows(const RowControls& c)
{
    const PageRule shown = c.shown ? PageRule{} : PageRule{.test = [](const CSettingsPage&) { return false; }};
    const std::vector<PageChoice> onOff = {{1, kOnTextId}, {0, kOffTextId}};
    return {{
        {.setting = "OSDFeedback", .caption = {c.feedback[0], 2225}, .kind = PageControl::Pair,
         .control = c.feedback[1], .control2 = c.feedback[2], .choices = onOff, .select = c.feedback[3],
         .at = CALYX_COMMON(OSDFeedback), .report = ReportAs::Choice, .shownWhen = shown},
        {.setting = "ButtonsMode", .caption = {c.buttons[0], 2226}, .kind = PageControl::Pair,
         .control = c.buttons[1], .control2 = c.buttons[2], .choices = {{1, IDS_ENABLED_3}, {0, IDS_DISABLED_3}},
         .select = c.buttons[3], .at = CALYX_COMMON(ButtonsMode), .report = ReportAs::Choice, .shownWhen = shown},
        {.setting = "Heater", .caption = {c.heater[0], 2352}, .kind = PageControl::Pair, .control = c.heater[1],
         .control2 = c.heater[2], .choices = {{1, c.heaterOnText}, {0, IDS_OFF_15}}, .select = c.heater[3],
         .at = CALYX_COMMON(Heater), .report = ReportAs::Choice, .shownWhen = shown,
         .appliesWhen = {.test = CCalyxPage::ModelHasIt}},
        // Asks first; a page without the rows shows it in the feedback's place.
        {.kind = PageControl::Command, .control = c.restore, .standsInFor = c.shown ? 0 : c.feedback[1],
         .standsInWhen = {.test = [](const CSettingsPage& page) { return !CCalyxPlexaMiscDlg::HasSettings(page); }},
         .command = {.text = CCalyxMiscPage::kRestoreText, .send = CCalyxMiscPage::Restore, .busyWatched = true,
                     .question = CCalyxMiscPage::kRestoreQuestion, .questionTag = CCalyxMiscPage::kRestoreTag}},
    }};
}
const std::array<PageRow, 4> kMiscRows = miscRows(
    {{IDC_CALYX_MISC_FEEDBACK_CAPTION, IDC_CALYX_MISC_FEEDBACK_ON, IDC_CALYX_MISC_FEEDBACK_OFF,
      IDC_CALYX_MISC_FEEDBACK_SELECT},
     {IDC_CALYX_MISC_BUTTONS_CAPTION, IDC_CALYX_MISC_BUTTONS_ON, IDC_CALYX_MISC_BUTTONS_OFF,
      IDC_CALYX_MISC_BUTTONS_SELECT},
     {IDC_CALYX_MISC_HEATER_CAPTION, IDC_CALYX_HEATER_AUTO, IDC_CALYX_MISC_HEATER_OFF, IDC_CALYX_MISC_HEATER_SELECT},
     2353, true, IDC_CALYX_MISC_RESTORE});
const std::array<PageRow, 4> kPlexaMiscRows = miscRows(
    {{IDC_CALYX_PLEXA_MISC_FEEDBACK_CAPTION, IDC_CALYX_PLEXA_MISC_FEEDBACK_ON, IDC_CALYX_PLEXA_MISC_FEEDBACK_OFF,
      IDC_CALYX_PLEXA_MISC_FEEDBACK_SELECT},
     {IDC_CALYX_PLEXA_MISC_BUTTONS_CAPTION, IDC_CALYX_PLEXA_MISC_BUTTONS_ON, IDC_CALYX_PLEXA_MISC_BUTTONS_OFF,
      IDC_CALYX_PLEXA_MISC_BUTTONS_SELECT},
     {IDC_CALYX_PLEXA_MISC_HEATER_CAPTION, IDC_CALYX_HEATER_ON, IDC_CALYX_PLEXA_MISC_HEATER_OFF,
      IDC_CALYX_PLEXA_MISC_HEATER_SELECT},
     2359, false, IDC_CALYX_PLEXA_MISC_RESTORE});
} // namespace

CCalyxMiscPage::CCalyxMiscPage(CWnd* parent, const std::string& name, int resourceId, std::span<const PageRow> rows)
    : CCalyxPage(parent, name, resourceId)
{
    SetDescriptor(kPage);
    SetRows(rows);
}

BOOL CCalyxMiscPage::OnInitDialog()
{
    m_bRestorePending = false;
    return CCalyxPage::OnInitDialog();
}

void CCalyxMiscPage::Restore(CSettingsPage& page)
{
    auto& self = static_cast<CCalyxMiscPage&>(page);
    if (!self.View())
        return;
    if (self.Online())
        self.restoreOnline();
    else
        self.restoreOffline();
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

void CCalyxMiscPage::restoreOnline()
{
    if (DeviceBusy())
        return;
    // Types 9 and 10 (the page in the Quarn trees) take the fixed camera's restore command.
    if (!(Caps().quarnVantor ? CCameraSteps(Image()).RestoreCameraFactoryDefaults()
                             : CCalyxSteps(Image()).RestoreCalyxFactoryDefaults()))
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
    const bool answered = ReadRows();
    if (m_bRestorePending && View()) {
        m_bRestorePending = false;
        if (answered)
            View()->PostStatusLine(LoadStringById(kRestoreDone), false);
    }
}

// ---- The two pages -------------------------------------------------------------------------------

CCalyxMiscDlg::CCalyxMiscDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxMiscPage(parent, name, resourceId, kMiscRows)
{
}

CCalyxPlexaMiscDlg::CCalyxPlexaMiscDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxMiscPage(parent, name, resourceId, kPlexaMiscRows)
{
    SetDescriptor(kPlexaPage);
}

bool CCalyxPlexaMiscDlg::RowApplies(const PageRow& row) const
{
    return row.kind == PageControl::Command || (HasSettings(*this) && CCalyxMiscPage::RowApplies(row));
}

REGISTER_PAGE_CLASS(CCalyxMiscDlg);
REGISTER_PAGE_CLASS(CCalyxPlexaMiscDlg);
