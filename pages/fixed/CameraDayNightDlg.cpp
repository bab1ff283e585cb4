#include "pages/fixed/CameraDayNightDlg.h"

#include "pages/PageFactory.h"
#include "pages/fixed/CameraValueTables.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTSliderEdit.h"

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

// The mode (Colour, Mono, Auto) and the switch level of both day/night pages; the level applies,
// and is reported, in the automatic mode only.
#define VIMCO_DAY_NIGHT_ROWS                                                                                       \
    {.setting = "DayNightColor", .caption = {kModeCaption, IDS_DAY_NIGHT_2}, .kind = PageControl::List,                \
     .control = kMode,                                                                                                 \
     .choices = {{0, IDS_COLOR_2}, {1, IDS_MONOCHROME}, {2, IDS_AUTO_10}}, .select = kModeSelect,                      \
     .at = CAMERA_SETTING(DayNightColor),                                                                              \
     .report = ReportAs::Choice},                                                                                  \
    {.setting = "DayNightSwitchLevel", .caption = {kLevelCaption, IDS_SWITCH_LEVEL}, .kind = PageControl::Slider,  \
     .control = kLevel, .range = {-15, 15}, .select = kLevelSelect, .at = CAMERA_SETTING(DayNightSwitchLevel), \
     .enabledWhen = {"DayNightColor", {2}}, .reportedWhen = {"DayNightColor", {2}}},

} // namespace

CCameraDayNightDlg::CCameraDayNightDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kPage);
    m_bRux = Caps().rux;
    static const PageRow kRows[] = {
        VIMCO_DAY_NIGHT_ROWS
        // The switch delay and the illuminator: the Rux cameras only (RowApplies), never reported.
        {.setting = "DayNightSwitchDelay", .caption = {IDC_FIXED_DELAY_CAPTION, IDS_SWITCH_DELAY},
         .kind = PageControl::List,
         .control = IDC_FIXED_DELAY, .choices = delayChoices(), .select = IDC_FIXED_DELAY_SELECT,
         .at = CAMERA_SETTING(DayNightSwitchDelay),
         .report = ReportAs::Nothing, .enabledWhen = {"DayNightColor", {2}}},
        {.setting = "DayNightPriority", .caption = {IDC_FIXED_PRIORITY_CAPTION, IDS_PRIORITY},
         .kind = PageControl::Pair,
         .control = IDC_FIXED_DAY_NIGHT_MOTION, .control2 = IDC_FIXED_COLOUR,
         .choices = {{1, IDS_MOTION}, {0, IDS_COLOR_3}},
         .select = IDC_FIXED_PRIORITY_SELECT,
         .at = CAMERA_SETTING(DayNightPriority), .report = ReportAs::Choice,
         .enabledWhen = {"DayNightColor", {2}}, .reportedWhen = {"DayNightColor", {2}}},
        // The Rux cameras take the enhanced contrast in every mode.
        {.setting = "DayNightIRContrast", .caption = {IDC_FIXED_IR_CAPTION, IDS_IR_CONTRAST}, .kind = PageControl::Pair,
         .control = IDC_FIXED_ENHANCED,
         .control2 = IDC_FIXED_NORMAL, .choices = {{1, IDS_ENHANCED}, {0, IDS_NORMAL_2}}, .select = IDC_FIXED_IR_SELECT,
         .at = CAMERA_SETTING(DayNightIRContrast), .report = ReportAs::Choice,
         .enabledWhen = {.test = [](const CSettingsPage& p) {
             return static_cast<const CCameraDayNightDlg&>(p).IsRux() || p.RuleHolds({"DayNightColor", {0}, true});
         }},
         .reportedWhen = {"DayNightColor", {1, 2}}},
        {.setting = "IlluminationIntensity", .caption = {IDC_FIXED_ILLUMINATOR_CAPTION, IDS_ILLUMINATOR_INTENSITY},
         .kind = PageControl::Slider,
         .control = IDC_FIXED_ILLUMINATOR, .range = {0, 15}, .select = IDC_FIXED_ILLUMINATOR_SELECT,
         .at = CAMERA_SETTING(IlluminatorIntensity),
         .report = ReportAs::Nothing, .enabledWhen = {"DayNightColor", {2}}},
        // "Color Burst" on the platform cameras, else "Mono Burst" (CaptionTextOf).
        {.setting = "DayNightMonoBurst", .caption = {IDC_FIXED_BURST_CAPTION, IDS_MONO_BURST},
         .kind = PageControl::Pair,
         .control = IDC_FIXED_BURST_ON, .control2 = IDC_FIXED_BURST_OFF, .choices = camtables::kOnOff,
         .select = IDC_FIXED_BURST_SELECT,
         .at = CAMERA_SETTING(DayNightMonoBurst), .report = ReportAs::Choice,
         .enabledWhen = {"DayNightColor", {0}, true}, .reportedWhen = {"DayNightColor", {1, 2}}},
    };
    SetRows(kRows);
}

UINT CCameraDayNightDlg::CaptionTextOf(const PageRow& row) const
{
    if (row.control == IDC_FIXED_BURST_ON && (Caps().quarnVantor || Caps().quarnCalyx))
        return 2565;
    return row.caption.text;
}

void CCameraDayNightDlg::BindOtherControls()
{
    if (!m_bRux)
        return;
    // The Rux cameras take these values from the sliders alone.
    for (UINT id : {UINT(IDC_FIXED_DAY_NIGHT_LEVEL), UINT(IDC_FIXED_ILLUMINATOR)})
        if (CSliderEditWrapper* w = Slider(id); w && w->Ctrl())
            w->Ctrl()->SetEditBoxEnabled(FALSE);
}

bool CCameraDayNightDlg::RowApplies(const PageRow& row) const
{
    // The switch delay and the illuminator exist only on the Rux cameras; elsewhere their group
    // is hidden (the rows below move up), so it can be neither changed nor reported.
    if (row.control == IDC_FIXED_DELAY || row.control == IDC_FIXED_ILLUMINATOR)
        return m_bRux;
    return true;
}

// ---- The day/night model's page --------------------------------------------------------------------

CCameraDNVantorDayNightDlg::CCameraDNVantorDayNightDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kDNPage);
    static const PageRow kRows[] = {VIMCO_DAY_NIGHT_ROWS};
    SetRows(kRows);
}
#undef VIMCO_DAY_NIGHT_ROWS

REGISTER_PAGE_CLASS(CCameraDayNightDlg);
REGISTER_PAGE_CLASS(CCameraDNVantorDayNightDlg);
