#include "pages/tarn/TarnFixedCamera3Dlg.h"

#include "pages/PageFactory.h"

namespace {
// The report words night mode as the dome pages do: 0 "Off", 1 "On", any other "Auto".
int nightModeText(CSettingsPage&, int value) { return value == 0 ? 228 : value == 1 ? 227 : 229; }
} // namespace

CTarnFixedCamera3Dlg::CTarnFixedCamera3Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnGroupPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        // Any value but 1 and 2 reports "Off".
        {.setting = "Lunex", .caption = {kLunexCaption, 2156}, .kind = PageControl::List, .control = kLunex,
         .choices = {{0, 435}, {1, 436}, {2, 437}}, .reportFallback = 0, .select = kLunexSelect,
         .at = TARN_CAMERA(Lunex, Lunex), .report = ReportAs::Choice},
        {.setting = "NightMode", .caption = {kNightModeCaption, 226}, .kind = PageControl::List, .control = kNightMode,
         .choices = {{0, kOffTextId}, {1, kOnTextId}, {2, 2175}}, .select = kNightModeSelect,
         .at = TARN_SETTING(NightMode), .report = ReportAs::Custom, .reportTextId = nightModeText},
        // The camera's own threshold, not the dome's.
        {.setting = "NightModeThreshold", .caption = {kThresholdCaption, 230}, .kind = PageControl::Slider,
         .control = kThreshold, .range = {-15, 15}, .select = kThresholdSelect,
         .at = TARN_CAMERA_FLAG(NightModeThreshold, CameraNightModeThreshold, CameraNightModeThreshold)},
        // Any value but 0 is "Auto".
        {.setting = "DynamicNoiseReduction", .caption = {kDnrCaption, 2190}, .kind = PageControl::Pair,
         .control = kDnrAuto, .control2 = kDnrOff, .choices = {{1, 2191}, {0, 2192}}, .fallback = 0,
         .select = kDnrSelect, .at = TARN_CAMERA(DynamicNoiseReduction, DynamicNoiseReduction),
         .report = ReportAs::Choice},
        // Any value but 0, 1 and 3 reports "Medium".
        {.setting = "DynamicRange", .caption = {kRangeCaption, 2193}, .kind = PageControl::List, .control = kRange,
         .choices = {{0, 2194}, {1, 2195}, {2, 2196}, {3, 2197}}, .reportFallback = 2, .select = kRangeSelect,
         .at = TARN_CAMERA(DynamicRange, DynamicRange), .report = ReportAs::Choice},
    };
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CTarnFixedCamera3Dlg);
