#include "pages/calyx/CalyxAGCDlg.h"

#include "pages/PageFactory.h"
#include "pages/ShutterTimes.h"

namespace {
const PageDescriptor kPage{.title = IDS_SHUTTER_AGC_2, .closesColumns = true,
    .selectCaption = IDC_CALYX_SELECT_CAPTION};
// Shutter Fixed (0): the fixed shutter in the default shutter's place; AES (1) alone boosts the
// sensitivity; FL (2) fixes the default shutter. Gain Fixed (0): the fixed gain in the maximum
// gain's place.
const PageRule kWhenFixedShutter{.setting = "Shutter", .values = {0}};
const PageRule kWhenAes{.setting = "Shutter", .values = {1}};
const PageRule kWhenFixedGain{.setting = "Gain", .values = {0}};
// The default and fixed shutter's times, by the video standard.
const std::vector<PageChoice>& shutterTimes(const CSettingsPage& page)
{
    return shuttertimes::Choices(static_cast<const CCalyxAGCDlg&>(page).Pal() ? 1 : 0);
}
} // namespace

CCalyxAGCDlg::CCalyxAGCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        // Fixed, AES, FL.
        {.setting = "Shutter", .caption = {IDC_CALYX_AGC_SHUTTER_CAPTION, IDS_SHUTTER_3}, .kind = PageControl::List,
         .control = IDC_CALYX_AGC_SHUTTER, .choices = {{0, IDS_FIXED_2}, {1, IDS_AES_2}, {2, IDS_FL}},
         .select = IDC_CALYX_AGC_SHUTTER_SELECT, .at = CALYX_MODE(Shutter), .report = ReportAs::Choice},
        {.setting = "DefaultShutter", .caption = {IDC_CALYX_DEFAULT_CAPTION, IDS_DEFAULT_SHUTTER_2},
         .kind = PageControl::List, .control = IDC_CALYX_DEFAULT, .select = IDC_CALYX_DEFAULT_SELECT,
         .at = CALYX_MODE(DefaultShutter), .report = ReportAs::Choice,
         .enabledWhen = {.setting = "Shutter", .values = {2}, .negate = true}, .reportedWhen = kWhenAes,
         .choicesOf = shutterTimes},
        {.setting = "FixedShutter", .caption = {IDC_CALYX_FIXED_CAPTION, IDS_FIXED_SHUTTER_2},
         .kind = PageControl::List, .control = IDC_CALYX_FIXED, .select = IDC_CALYX_FIXED_SELECT,
         .at = CALYX_MODE(FixedShutter), .report = ReportAs::Choice, .shownWhen = kWhenFixedShutter,
         .reportedWhen = kWhenFixedShutter, .sharesPlaceWith = IDC_CALYX_DEFAULT, .choicesOf = shutterTimes},
        // The field holds position + 1: 1 "Off", 2 "2x" ... 10 "10x"; the 0 of the basic models'
        // defaults is "Off" as well.
        {.setting = "SensitivityUp", .caption = {IDC_CALYX_SENS_CAPTION, IDS_SENSITIVITY_UP_2},
         .kind = PageControl::List, .control = IDC_CALYX_SENS,
         .choices = {{.value = 1, .textId = IDS_OFF_11, .alsoShows = 0}, {2, 0, "2x"}, {3, 0, "3x"}, {4, 0, "4x"}, {5, 0, "5x"}, {6, 0, "6x"},
                     {7, 0, "7x"}, {8, 0, "8x"}, {9, 0, "9x"}, {10, 0, "10x"}},
         .select = IDC_CALYX_SENS_SELECT, .at = CALYX_MODE(SensitivityUp), .report = ReportAs::Choice,
         .enabledWhen = kWhenAes, .reportedWhen = kWhenAes},
        // AGC (1) or Fixed (0); the maximum gain's place shows for any value but 0.
        {.setting = "Gain", .caption = {IDC_CALYX_AGC_GAIN_CAPTION, IDS_GAIN_2}, .kind = PageControl::Pair,
         .control = IDC_CALYX_GAIN_AGC, .control2 = IDC_CALYX_GAIN_FIXED, .choices = {{1, IDS_AGC_2}, {0, IDS_FIXED_4}},
         .select = IDC_CALYX_AGC_GAIN_SELECT, .at = CALYX_MODE(Gain), .report = ReportAs::Choice},
        {.setting = "MaxGain", .caption = {IDC_CALYX_MAX_GAIN_CAPTION, IDS_MAX_GAIN_2}, .kind = PageControl::Slider,
         .control = IDC_CALYX_MAX_GAIN, .range = {0, 28}, .select = IDC_CALYX_MAX_GAIN_SELECT,
         .at = CALYX_MODE(MaxGain), .reportedWhen = {.setting = "Gain", .values = {1}}},
        {.setting = "FixedGain", .caption = {IDC_CALYX_FIXED_GAIN_CAPTION, IDS_FIXED_GAIN_2},
         .kind = PageControl::Slider, .control = IDC_CALYX_FIXED_GAIN, .range = {0, 28},
         .select = IDC_CALYX_FIXED_GAIN_SELECT, .at = CALYX_MODE(FixedGain), .shownWhen = kWhenFixedGain,
         .reportedWhen = kWhenFixedGain, .sharesPlaceWith = IDC_CALYX_MAX_GAIN},
        // Off, Forced, Auto, only with AGC (the list alone: its Select box keeps what the lookup
        // gave it); a wide-dynamic-range model has no night sensitivity (the model of the view
        // reported).
        {.setting = "Lunex", .caption = {IDC_CALYX_AGC_LUNEX_CAPTION, IDS_LUNEX}, .kind = PageControl::List,
         .control = IDC_CALYX_AGC_LUNEX, .choices = {{0, IDS_OFF_12}, {1, IDS_FORCED_2}, {2, IDS_AUTO_4}},
         .select = IDC_CALYX_AGC_LUNEX_SELECT, .at = CALYX_MODE(Lunex), .report = ReportAs::Choice,
         .enabledWhen = {.setting = "Gain", .values = {0}, .negate = true}, .reportedWhen = {.test = NotWdrView},
         .enablesValueOnly = true, .appliesWhen = {.test = ModelHasIt}},
    };
    SetDescriptor(kPage);
    SetRows(kRows);
}

BOOL CCalyxAGCDlg::OnInitDialog()
{
    // The lists are made for this window: the standard of now.
    m_bWindowPal = ViewVideoType() != 0;
    return CCalyxPage::OnInitDialog();
}

REGISTER_PAGE_CLASS(CCalyxAGCDlg);
