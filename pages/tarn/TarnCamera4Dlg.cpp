#include "pages/tarn/TarnPages.h"

#include "pages/PageFactory.h"
#include "session/ConfigImage.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kThresholdBase = 10, kThresholdStep = 5, kThresholdPositions = 10;
constexpr int kNoiseLevels = 5;
int levelOfPosition(const CSettingsPage&, int position) { return position + 1; }
int positionOfLevel(const CSettingsPage&, int value) { return std::clamp(value - 1, 0, kNoiseLevels - 1); }

const CTarnCamera4Dlg& page4(const CSettingsPage& page) { return static_cast<const CTarnCamera4Dlg&>(page); }
// The Holm Z41 of type 27 has no stabilisation.
bool stabilisation(const CSettingsPage& page) { return !page.Caps().holmZ41Tessel; }
bool noiseMode(const CSettingsPage& page) { return page4(page).NoiseReductionModel(); }
// When the page opens the level follows the model family alone; once the mode is clicked, the mode.
bool noiseLevel(const CSettingsPage& page)
{
    const CONFIG_SETTINGS_AREA* area = page.SettingsArea();
    return noiseMode(page) && (!page4(page).NoiseModeClicked() || (area && area->Tarn.NoiseReductionMode != 0));
}
} // namespace

int CTarnCamera4Dlg::ThresholdOfPosition(const CSettingsPage&, int position) { return kThresholdBase + kThresholdStep * position; }
int CTarnCamera4Dlg::PositionOfThreshold(const CSettingsPage&, int value)
{
    return value < kThresholdBase ? 0 : std::min((value - kThresholdBase) / kThresholdStep, kThresholdPositions - 1);
}

namespace {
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
     .valueOfPosition = CTarnCamera4Dlg::ThresholdOfPosition, .positionOfValue = CTarnCamera4Dlg::PositionOfThreshold,
     .boxNumber = CTarnCamera4Dlg::ThresholdOfPosition},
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

bool CTarnCamera4Dlg::NoiseReductionModel() const
{
    return Caps().holmZ41 || Caps().holmZ17 || Caps().fenn;
}

void CTarnCamera4Dlg::AfterChange(const PageRow& row, int)
{
    if (row.control == IDC_TARN_NOISE_MODE_ON)
        m_bNoiseModeClicked = true;
}

REGISTER_PAGE_CLASS(CTarnCamera4Dlg);
