#include "pages/fixed/CameraDayNightDlg.h"

#include "pages/engine/TablePage.h"
#include "pages/fixed/CameraValueTables.h"

namespace {

std::vector<PageChoice> delayChoices()
{
    std::vector<PageChoice> choices;
    for (int p = 0; p < 10; ++p)
        choices.push_back({camtables::SwitchDelayValue(p), 0, camtables::kSwitchDelayTexts[p]});
    return choices;
}

// The report section: the platform cameras' (and the Trav dome's KPX-2D10 family's), or a camera
// on the platform's device types; any other camera prints none.
const PageDescriptor kPage{.title = IDS_DAY_NIGHT, .reportedWhen = {.test = [](const CSettingsPage& p) {
                               return p.View() && (CFixedCameraPage::PlatformModel(p, false) || p.Caps().quarnVantor ||
                                                   p.Caps().quarnCalyx);
                           }}};
const PageDescriptor kDNPage{.title = IDS_DAY_NIGHT};

// The Rux cameras: the switch delay and the illuminator, the enhanced contrast in every mode, and
// the sliders' values set by dragging alone.
const PageRule kRux{.test = [](const CSettingsPage& p) { return p.Caps().rux; }};

// The mode (Colour, Mono, Auto) and the switch level of both day/night pages (P: their ids' common
// part); the level applies, and is reported, in the automatic mode only.
#define VIMCO_DAY_NIGHT_ROWS(P)                                                                                    \
    {.setting = "DayNightColor", .caption = {P##_MODE_CAPTION, IDS_DAY_NIGHT_2}, .kind = PageControl::List,       \
     .control = P##_MODE, .choices = {{0, IDS_COLOR_2}, {1, IDS_MONOCHROME}, {2, IDS_AUTO_10}},                    \
     .select = P##_MODE_SELECT, .at = CAMERA_SETTING(DayNightColor), .report = ReportAs::Choice},                  \
    {.setting = "DayNightSwitchLevel", .caption = {P##_LEVEL_CAPTION, IDS_SWITCH_LEVEL}, .kind = PageControl::Slider, \
     .control = P##_LEVEL, .range = {-15, 15}, .select = P##_LEVEL_SELECT, .at = CAMERA_SETTING(DayNightSwitchLevel), \
     .enabledWhen = {"DayNightColor", {2}}, .reportedWhen = {"DayNightColor", {2}}, .dragOnlyWhen = kRux},

} // namespace

CCameraDayNightDlg::CCameraDayNightDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kPage);
    static const PageRow kRows[] = {
        VIMCO_DAY_NIGHT_ROWS(IDC_FIXED_DAY_NIGHT)
        // The switch delay and the illuminator: the Rux cameras only (elsewhere their group is
        // hidden and the rows below move up), never reported.
        {.setting = "DayNightSwitchDelay", .caption = {IDC_FIXED_DELAY_CAPTION, IDS_SWITCH_DELAY},
         .kind = PageControl::List, .control = IDC_FIXED_DELAY, .choices = delayChoices(),
         .select = IDC_FIXED_DELAY_SELECT, .at = CAMERA_SETTING(DayNightSwitchDelay), .report = ReportAs::Nothing,
         .enabledWhen = {"DayNightColor", {2}}, .appliesWhen = kRux},
        {.setting = "DayNightPriority", .caption = {IDC_FIXED_PRIORITY_CAPTION, IDS_PRIORITY},
         .kind = PageControl::Pair, .control = IDC_FIXED_DAY_NIGHT_MOTION, .control2 = IDC_FIXED_COLOUR,
         .choices = {{1, IDS_MOTION}, {0, IDS_COLOR_3}}, .select = IDC_FIXED_PRIORITY_SELECT,
         .at = CAMERA_SETTING(DayNightPriority), .report = ReportAs::Choice, .enabledWhen = {"DayNightColor", {2}},
         .reportedWhen = {"DayNightColor", {2}}},
        // The Rux cameras take the enhanced contrast in every mode.
        {.setting = "DayNightIRContrast", .caption = {IDC_FIXED_IR_CAPTION, IDS_IR_CONTRAST}, .kind = PageControl::Pair,
         .control = IDC_FIXED_ENHANCED,
         .control2 = IDC_FIXED_NORMAL, .choices = {{1, IDS_ENHANCED}, {0, IDS_NORMAL_2}}, .select = IDC_FIXED_IR_SELECT,
         .at = CAMERA_SETTING(DayNightIRContrast), .report = ReportAs::Choice,
         .enabledWhen = {.test = [](const CSettingsPage& p) {
             return p.Caps().rux || p.RuleHolds({"DayNightColor", {0}, true});
         }},
         .reportedWhen = {"DayNightColor", {1, 2}}},
        {.setting = "IlluminationIntensity", .caption = {IDC_FIXED_ILLUMINATOR_CAPTION, IDS_ILLUMINATOR_INTENSITY},
         .kind = PageControl::Slider, .control = IDC_FIXED_ILLUMINATOR, .range = {0, 15},
         .select = IDC_FIXED_ILLUMINATOR_SELECT, .at = CAMERA_SETTING(IlluminatorIntensity),
         .report = ReportAs::Nothing, .enabledWhen = {"DayNightColor", {2}}, .appliesWhen = kRux, .dragOnlyWhen = kRux},
        // "Color Burst" on the platform cameras, else "Mono Burst" (CaptionTextOf).
        {.setting = "DayNightMonoBurst", .caption = {IDC_FIXED_BURST_CAPTION, IDS_MONO_BURST},
         .kind = PageControl::Pair, .control = IDC_FIXED_BURST_ON, .control2 = IDC_FIXED_BURST_OFF,
         .choices = camtables::kOnOff, .select = IDC_FIXED_BURST_SELECT, .at = CAMERA_SETTING(DayNightMonoBurst),
         .report = ReportAs::Choice, .enabledWhen = {"DayNightColor", {0}, true},
         .reportedWhen = {"DayNightColor", {1, 2}}},
    };
    SetRows(kRows);
}

UINT CCameraDayNightDlg::CaptionTextOf(const PageRow& row) const
{
    if (row.control == IDC_FIXED_BURST_ON && (Caps().quarnVantor || Caps().quarnCalyx))
        return IDS_COLOR_BURST;
    return row.caption.text;
}

// ---- The day/night model's page --------------------------------------------------------------------

namespace {
const PageRow kDNRows[] = {VIMCO_DAY_NIGHT_ROWS(IDC_FIXED_DN_VANTOR_DAY_NIGHT)};
} // namespace
#undef VIMCO_DAY_NIGHT_ROWS

REGISTER_PAGE_CLASS(CCameraDayNightDlg);
REGISTER_TABLE_PAGE(CCameraDNVantorDayNightDlg, CFixedCameraPage, IDD_CAMERA_PAGES_COMMON_441, kDNPage, kDNRows);
