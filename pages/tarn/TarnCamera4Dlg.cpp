#include "pages/tarn/TarnCamera4Dlg.h"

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

CTarnCamera4Dlg::CTarnCamera4Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId)
{
    // The rows in the report's order; stabilisation and noise reduction are not reported.
    static const PageRow kRows[] = {
        {.setting = "WideDynamicRange", .caption = {kWdrCaption, 2410}, .kind = PageControl::Pair, .control = kWdrOn,
         .control2 = kWdrOff, .choices = kTarnOnOff, .select = kWdrSelect,
         .at = TARN_SETTING(WideDynamicRange), .report = ReportAs::Choice},
        {.setting = "NightMode", .caption = {kNightModeCaption, 226}, .kind = PageControl::List, .control = kNightMode,
         .choices = {{0, 228}, {1, 227}, {2, 229}}, .select = kNightModeSelect,
         .at = TARN_SETTING(NightMode), .report = ReportAs::Choice},
        {.setting = "NightModeThreshold", .caption = {kThresholdCaption, 230}, .kind = PageControl::Slider,
         .control = kThreshold, .range = {0, kThresholdPositions - 1}, .select = kThresholdSelect,
         .at = TARN_SETTING(NightModeThreshold), .valueOfPosition = ThresholdOfPosition,
         .positionOfValue = PositionOfThreshold, .boxNumber = ThresholdOfPosition},
        {.setting = "NightModeColor", .caption = {kColorCaption, 231}, .kind = PageControl::Pair, .control = kColorOn,
         .control2 = kColorOff, .choices = kTarnOnOff, .select = kColorSelect,
         .at = TARN_SETTING(NightModeColor), .report = ReportAs::Choice},
        {.setting = "Stabilization", .caption = {kStabilizationCaption, 232}, .kind = PageControl::Pair,
         .control = kStabilizationOn, .control2 = kStabilizationOff, .choices = kTarnOnOff,
         .select = kStabilizationSelect, .at = TARN_SETTING(Stabilization), .report = ReportAs::Nothing,
         .shownWhen = {.test = stabilisation}},
        // Noise reduction has no configuration entry: its Select boxes follow their flags alone.
        {.caption = {kNoiseModeCaption, 2689}, .kind = PageControl::Pair, .control = kNoiseModeOn,
         .control2 = kNoiseModeOff, .choices = kTarnOnOff,
         .select = kNoiseModeSelect, .at = TARN_SETTING(NoiseReductionMode), .report = ReportAs::Nothing,
         .enabledWhen = {.test = noiseMode}},
        {.caption = {kNoiseLevelCaption, 2690}, .kind = PageControl::Slider, .control = kNoiseLevel,
         .range = {0, kNoiseLevels - 1}, .select = kNoiseLevelSelect, .at = TARN_SETTING(NoiseReductionLevel),
         .report = ReportAs::Nothing, .valueOfPosition = levelOfPosition, .positionOfValue = positionOfLevel,
         .boxNumber = levelOfPosition, .enabledWhen = {.test = noiseLevel}},
    };
    static const PageDescriptor kPage = {.title = 150, .closesColumns = true, .head = ReportHead::TitleOnly,
                                         .tail = ReportTail::DetailClosed};
    SetRows(kRows);
    SetDescriptor(kPage);
}

bool CTarnCamera4Dlg::NoiseReductionModel() const
{
    return Caps().holmZ41 || Caps().holmZ17 || Caps().fenn;
}

void CTarnCamera4Dlg::AfterChange(const PageRow& row, int)
{
    if (row.control == kNoiseModeOn)
        m_bNoiseModeClicked = true;
}

REGISTER_PAGE_CLASS(CTarnCamera4Dlg);
