#include "pages/tarn/TarnCamera4Dlg.h"

#include "pages/PageFactory.h"
#include "session/DeviceSession.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kThresholdBase = 10, kThresholdStep = 5, kThresholdPositions = 10;
constexpr int kNoiseLevels = 5;
int levelOfPosition(const CSettingsPage&, int position) { return position + 1; }
int positionOfLevel(const CSettingsPage&, int value) { return std::clamp(value - 1, 0, kNoiseLevels - 1); }
bool isNoiseRow(const PageRow& row) { return row.caption.control == CTarnCamera4Dlg::kNoiseModeCaption || row.caption.control == CTarnCamera4Dlg::kNoiseLevelCaption; }
} // namespace

int CTarnCamera4Dlg::ThresholdOfPosition(const CSettingsPage&, int position) { return kThresholdBase + kThresholdStep * position; }
int CTarnCamera4Dlg::PositionOfThreshold(const CSettingsPage&, int value)
{
    return value < kThresholdBase ? 0 : std::min((value - kThresholdBase) / kThresholdStep, kThresholdPositions - 1);
}

CTarnCamera4Dlg::CTarnCamera4Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnGroupPage(parent, name, resourceId)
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
         .positionOfValue = PositionOfThreshold},
        {.setting = "NightModeColor", .caption = {kColorCaption, 231}, .kind = PageControl::Pair, .control = kColorOn,
         .control2 = kColorOff, .choices = kTarnOnOff, .select = kColorSelect,
         .at = TARN_SETTING(NightModeColor), .report = ReportAs::Choice},
        {.setting = "Stabilization", .caption = {kStabilizationCaption, 232}, .kind = PageControl::Pair,
         .control = kStabilizationOn, .control2 = kStabilizationOff, .choices = kTarnOnOff,
         .select = kStabilizationSelect, .at = TARN_SETTING(Stabilization), .report = ReportAs::Nothing},
        // Noise reduction has no configuration entry: its Select boxes follow their flags alone.
        {.caption = {kNoiseModeCaption, 2689}, .kind = PageControl::Pair, .control = kNoiseModeOn,
         .control2 = kNoiseModeOff, .choices = kTarnOnOff,
         .select = kNoiseModeSelect, .at = TARN_SETTING(NoiseReductionMode), .report = ReportAs::Nothing},
        {.caption = {kNoiseLevelCaption, 2690}, .kind = PageControl::Slider, .control = kNoiseLevel,
         .range = {0, kNoiseLevels - 1}, .select = kNoiseLevelSelect, .at = TARN_SETTING(NoiseReductionLevel),
         .report = ReportAs::Nothing, .valueOfPosition = levelOfPosition, .positionOfValue = positionOfLevel},
    };
    SetRows(kRows);
}

void CTarnCamera4Dlg::BindOtherControls()
{
    NumberSlider(kThreshold, kThresholdPositions, ThresholdOfPosition);
    NumberSlider(kNoiseLevel, kNoiseLevels, levelOfPosition);
}

bool CTarnCamera4Dlg::noiseReductionModel() const
{
    CDeviceSession* s = Session();
    return s && (s->IsHolmZ41(Online()) || s->IsHolmZ17(Online()) || s->IsFennModel());
}

bool CTarnCamera4Dlg::RowApplies(const PageRow& row) const
{
    // The Holm Z41 of type 27 has no stabilisation.
    if (row.control == kStabilizationOn)
        return !(Session() && Session()->IsHolmZ41Type27());
    return true;
}

void CTarnCamera4Dlg::ArrangeGroups()
{
    // Noise reduction by model family alone when the page opens; a click on its mode then enables
    // or disables the level.
    const bool noise = noiseReductionModel();
    for (const PageRow& row : Rows())
        if (isNoiseRow(row))
            EnableByRule(row, noise);
}

void CTarnCamera4Dlg::AfterChange(const PageRow& row, int value)
{
    if (row.caption.control != kNoiseModeCaption)
        return;
    for (const PageRow& r : Rows())
        if (r.caption.control == kNoiseLevelCaption)
            EnableByRule(r, noiseReductionModel() && value != 0);
}

REGISTER_PAGE_CLASS(CTarnCamera4Dlg);
