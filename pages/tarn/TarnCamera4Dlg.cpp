/*
 * Describes a camera page almost entirely as a table: kRows ties the controls to their settings in
 * the Tarn block, and the small functions above it are the hooks the table names. Two pairs of
 * converters translate between slider positions and stored values, and three predicates decide
 * from the model's capabilities which rows are shown or enabled. One piece of state links the
 * class to the table: AfterChange records that the noise-reduction mode was clicked, and
 * noiseLevel reads that record through NoiseModeClicked. OnInitDialog clears it before the base
 * class sets the page up, so a reopened page starts from the model rule again.
 */
#include "pages/tarn/TarnPages.h"

#include "pages/PageFactory.h"
#include "session/ConfigImage.h"

#include <algorithm>
#include <vector>

namespace {
// Positions 0 to 9 give 10 to 55 IRE: the last one is 10 + 5 * 9.
constexpr int kThresholdBase = 10, kThresholdStep = 5, kThresholdPositions = 10;
constexpr int kNoiseLevels = 5;
int levelOfPosition(const CSettingsPage&, int position) { return position + 1; }
// Levels 1 to 5 sit at positions 0 to 4. The clamp keeps a stored value outside them on the
// slider: 0 goes to position 0 and 9 to position 4.
int positionOfLevel(const CSettingsPage&, int value) { return std::clamp(value - 1, 0, kNoiseLevels - 1); }

// Threshold slider: position p stands for 10 + 5p IRE; below 10 shows at 0.
int thresholdOfPosition(const CSettingsPage&, int position) { return kThresholdBase + kThresholdStep * position; }
int positionOfThreshold(const CSettingsPage&, int value)
{
    // The test for small values comes first because the division could go negative: 3 would give
    // -7 / 5 = -1. Values between two steps round down, so 22 shows at position 2 (20 IRE), and
    // 100 stops at position 9 (55 IRE).
    return value < kThresholdBase ? 0 : std::min((value - kThresholdBase) / kThresholdStep, kThresholdPositions - 1);
}

// The Holm Z41 of type 27 has no stabilisation.
bool stabilisation(const CSettingsPage& page) { return !page.Caps().holmZ41Tessel; }
// Noise reduction: the Holm and Fenn models.
bool noiseMode(const CSettingsPage& page) { return page.Caps().holmZ41 || page.Caps().holmZ17 || page.Caps().fenn; }
// When the page opens the level follows the model family alone; once the mode is clicked, the mode.
bool noiseLevel(const CSettingsPage& page)
{
    const CONFIG_SETTINGS_AREA* area = page.SettingsArea();
    const bool clicked = static_cast<const CTarnCamera4Dlg&>(page).NoiseModeClicked();
    // Before a click, a stored mode of 0 still leaves the level enabled on a Holm or Fenn model;
    // after a click the same 0 disables it, as does a missing settings area.
    return noiseMode(page) && (!clicked || (area && area->Tarn.NoiseReductionMode != 0));
}

// The rows in the report's order; stabilisation and noise reduction are not reported.
const PageRow kRows[] = {
    {.caption = {IDC_TARN_WDR_CAPTION}, .kind = PageControl::Pair, .control = IDC_TARN_WDR_ON,
     .control2 = IDC_TARN_WDR_OFF, .choices = kTarnOnOff, .select = IDC_TARN_WDR_SELECT,
     .at = TARN_SETTING(WideDynamicRange), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_CAMERA4_NIGHT_MODE_CAPTION}, .kind = PageControl::List,
     .control = IDC_TARN_CAMERA4_NIGHT_MODE, .choices = {{0, IDS_OFF_7}, {1, IDS_ON_2}, {2, IDS_AUTO_3}},
     .select = IDC_TARN_CAMERA4_NIGHT_MODE_SELECT, .at = TARN_SETTING(NightMode), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_CAMERA4_THRESHOLD_CAPTION}, .kind = PageControl::Slider,
     .control = IDC_TARN_CAMERA4_THRESHOLD, .range = {0, kThresholdPositions - 1},
     .select = IDC_TARN_CAMERA4_THRESHOLD_SELECT, .at = TARN_SETTING(NightModeThreshold),
     .valueOfPosition = thresholdOfPosition, .positionOfValue = positionOfThreshold, .boxNumber = thresholdOfPosition},
    {.caption = {IDC_TARN_COLOR_CAPTION}, .kind = PageControl::Pair, .control = IDC_TARN_COLOR_ON,
     .control2 = IDC_TARN_COLOR_OFF, .choices = kTarnOnOff, .select = IDC_TARN_COLOR_SELECT,
     .at = TARN_SETTING(NightModeColor), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_CAMERA4_STABILIZATION_CAPTION}, .kind = PageControl::Pair,
     .control = IDC_TARN_CAMERA4_STABILIZATION_ON, .control2 = IDC_TARN_CAMERA4_STABILIZATION_OFF,
     .choices = kTarnOnOff, .select = IDC_TARN_CAMERA4_STABILIZATION_SELECT, .at = TARN_SETTING(Stabilization),
     .report = ReportAs::Nothing, .shownWhen = {.test = stabilisation}},
    // Noise reduction has no configuration entry: its Select boxes follow their flags alone.
    {.caption = {IDC_TARN_NOISE_MODE_CAPTION, IDS_NOISE_REDUCTION_MODE}, .kind = PageControl::Pair,
     .control = IDC_TARN_NOISE_MODE_ON, .control2 = IDC_TARN_NOISE_MODE_OFF, .choices = kTarnOnOff,
     .select = IDC_TARN_NOISE_MODE_SELECT, .at = TARN_SETTING(NoiseReductionMode), .report = ReportAs::Nothing,
     .enabledWhen = {.test = noiseMode}},
    {.caption = {IDC_TARN_NOISE_LEVEL_CAPTION, IDS_NOISE_REDUCTION_LEVEL}, .kind = PageControl::Slider,
     .control = IDC_TARN_NOISE_LEVEL, .range = {0, kNoiseLevels - 1}, .select = IDC_TARN_NOISE_LEVEL_SELECT,
     .at = TARN_SETTING(NoiseReductionLevel), .report = ReportAs::Nothing, .valueOfPosition = levelOfPosition,
     .positionOfValue = positionOfLevel, .boxNumber = levelOfPosition, .enabledWhen = {.test = noiseLevel}},
};
const PageDescriptor kPage = {.title = IDS_SETTING_GROUP_3, .closesColumns = true, .head = ReportHead::TitleOnly,
                              .tail = ReportTail::DetailClosed};
} // namespace

CTarnCamera4Dlg::CTarnCamera4Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId, kRows, kPage)
{
}

// The value is ignored on purpose of the rule in noiseLevel: switching the mode off counts as a
// click just as switching it on does.
void CTarnCamera4Dlg::AfterChange(const PageRow& row, int)
{
    // A pair is recognised by its first control; the Off button is control2 of the same row and so
    // needs no test of its own.
    if (row.control == IDC_TARN_NOISE_MODE_ON)
        m_bNoiseModeClicked = true;
}

REGISTER_PAGE_CLASS(CTarnCamera4Dlg);
