#include "pages/tarn/TarnFixedCamera3Dlg.h"

#include "pages/PageFactory.h"

CTarnFixedCamera3Dlg::CTarnFixedCamera3Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        {.setting = "Lunex", .caption = {kLunexCaption, 2156}, .kind = PageControl::List, .control = kLunex,
         .choices = {{0, 435}, {1, 436}, {2, 437}}, .select = kLunexSelect,
         .at = TARN_CAMERA(Lunex, Lunex), .report = ReportAs::Choice},
        {.setting = "NightMode", .caption = {kNightModeCaption, 226}, .kind = PageControl::List, .control = kNightMode,
         .choices = {{0, kOffTextId}, {1, kOnTextId}, {2, 2175}}, .select = kNightModeSelect,
         .at = TARN_SETTING(NightMode), .report = ReportAs::Choice},
        // The camera's own threshold, not the dome's.
        {.setting = "NightModeThreshold", .caption = {kThresholdCaption, 230}, .kind = PageControl::Slider,
         .control = kThreshold, .range = {-15, 15}, .select = kThresholdSelect,
         .at = TARN_CAMERA_FLAG(NightModeThreshold, CameraNightModeThreshold, CameraNightModeThreshold)},
        {.setting = "DynamicNoiseReduction", .caption = {kDnrCaption, 2190}, .kind = PageControl::Pair,
         .control = kDnrAuto, .control2 = kDnrOff, .choices = {{1, 2191}, {0, 2192}},
         .select = kDnrSelect, .at = TARN_CAMERA(DynamicNoiseReduction, DynamicNoiseReduction),
         .report = ReportAs::Choice},
        {.setting = "DynamicRange", .caption = {kRangeCaption, 2193}, .kind = PageControl::List, .control = kRange,
         .choices = {{0, 2194}, {1, 2195}, {2, 2196}, {3, 2197}}, .select = kRangeSelect,
         .at = TARN_CAMERA(DynamicRange, DynamicRange), .report = ReportAs::Choice},
    };
    static const PageDescriptor kPage = {.title = 150, .closesColumns = true, .head = ReportHead::TitleOnly,
                                         .tail = ReportTail::DetailClosed};
    SetRows(kRows);
    SetDescriptor(kPage);
}

REGISTER_PAGE_CLASS(CTarnFixedCamera3Dlg);
