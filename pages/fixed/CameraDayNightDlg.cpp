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
const PageDescriptor kPage{.title = 142, .reportedWhen = {.test = [](const CSettingsPage& p) {
                               return p.View() && (CFixedCameraPage::PlatformModel(p, false) || p.Caps().quarnVantor ||
                                                   p.Caps().quarnCalyx);
                           }}};
const PageDescriptor kDNPage{.title = 142};

// The mode (Colour, Mono, Auto) and the switch level of both day/night pages; the level applies,
// and is reported, in the automatic mode only.
#define VIMCO_DAY_NIGHT_ROWS                                                                                       \
    {.setting = "DayNightColor", .caption = {kModeCaption, 440}, .kind = PageControl::List, .control = kMode,      \
     .choices = {{0, 441}, {1, 442}, {2, 443}}, .select = kModeSelect, .at = CAMERA_SETTING(DayNightColor),  \
     .report = ReportAs::Choice},                                                                                  \
    {.setting = "DayNightSwitchLevel", .caption = {kLevelCaption, 444}, .kind = PageControl::Slider,               \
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
        {.setting = "DayNightSwitchDelay", .caption = {kDelayCaption, 2706}, .kind = PageControl::List,
         .control = kDelay, .choices = delayChoices(), .select = kDelaySelect, .at = CAMERA_SETTING(DayNightSwitchDelay),
         .report = ReportAs::Nothing, .enabledWhen = {"DayNightColor", {2}}},
        {.setting = "DayNightPriority", .caption = {kPriorityCaption, 445}, .kind = PageControl::Pair,
         .control = kMotion, .control2 = kColour, .choices = {{1, 447}, {0, 446}}, .select = kPrioritySelect,
         .at = CAMERA_SETTING(DayNightPriority), .report = ReportAs::Choice,
         .enabledWhen = {"DayNightColor", {2}}, .reportedWhen = {"DayNightColor", {2}}},
        // The Rux cameras take the enhanced contrast in every mode.
        {.setting = "DayNightIRContrast", .caption = {kIRCaption, 448}, .kind = PageControl::Pair, .control = kEnhanced,
         .control2 = kNormal, .choices = {{1, 450}, {0, 449}}, .select = kIRSelect,
         .at = CAMERA_SETTING(DayNightIRContrast), .report = ReportAs::Choice,
         .enabledWhen = {.test = [](const CSettingsPage& p) {
             return static_cast<const CCameraDayNightDlg&>(p).IsRux() || p.RuleHolds({"DayNightColor", {0}, true});
         }},
         .reportedWhen = {"DayNightColor", {1, 2}}},
        {.setting = "IlluminationIntensity", .caption = {kIlluminatorCaption, 2594}, .kind = PageControl::Slider,
         .control = kIlluminator, .range = {0, 15}, .select = kIlluminatorSelect, .at = CAMERA_SETTING(IlluminatorIntensity),
         .report = ReportAs::Nothing, .enabledWhen = {"DayNightColor", {2}}},
        // "Color Burst" on the platform cameras, else "Mono Burst" (CaptionTextOf).
        {.setting = "DayNightMonoBurst", .caption = {kBurstCaption, 2000}, .kind = PageControl::Pair,
         .control = kBurstOn, .control2 = kBurstOff, .choices = camtables::kOnOff, .select = kBurstSelect,
         .at = CAMERA_SETTING(DayNightMonoBurst), .report = ReportAs::Choice,
         .enabledWhen = {"DayNightColor", {0}, true}, .reportedWhen = {"DayNightColor", {1, 2}}},
    };
    SetRows(kRows);
}

UINT CCameraDayNightDlg::CaptionTextOf(const PageRow& row) const
{
    if (row.control == kBurstOn && (Caps().quarnVantor || Caps().quarnCalyx))
        return 2565;
    return row.caption.text;
}

void CCameraDayNightDlg::BindOtherControls()
{
    if (!m_bRux)
        return;
    // The Rux cameras take these values from the sliders alone.
    for (UINT id : {UINT(kLevel), UINT(kIlluminator)})
        if (CSliderEditWrapper* w = Slider(id); w && w->Ctrl())
            w->Ctrl()->SetEditBoxEnabled(FALSE);
}

bool CCameraDayNightDlg::RowApplies(const PageRow& row) const
{
    // The switch delay and the illuminator exist only on the Rux cameras; elsewhere their group
    // is hidden (the rows below move up), so it can be neither changed nor reported.
    if (row.control == kDelay || row.control == kIlluminator)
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
