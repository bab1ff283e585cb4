#include "pages/tarn/TarnFixedCamera2Dlg.h"

#include "pages/PageFactory.h"
#include "pages/ShutterTimes.h"
#include "session/ConfigImage.h"

CTarnFixedCamera2Dlg::CTarnFixedCamera2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CTarnPage(parent, name, resourceId)
{
    // The shutter mode's list is the camera's "Shutter" setting: its entry is the one its step
    // looks up, so the row is enabled exactly when the step writes. The mode decides which of the
    // fixed shutter and the sensitivity up can be used and is reported.
    static const PageRow kRows[] = {
        {.setting = "ALCLevel", .caption = {kAlcCaption, 2136}, .kind = PageControl::Slider, .control = kAlc,
         .range = {-15, 15}, .select = kAlcSelect, .at = TARN_CAMERA(ALCLevel, ALCLevel)},
        {.setting = "Shutter", .caption = {kModeCaption, 2143}, .kind = PageControl::List, .control = kMode,
         .choices = {{0, 2144}, {1, 2145}, {2, 2146}}, .select = kModeSelect,
         .at = TARN_CAMERA(Shutter, ShutterMode), .report = ReportAs::Choice},
        // The nine times of the video standard (ChoicesOf).
        {.setting = "FixedShutter", .caption = {kFixedCaption, 2148}, .kind = PageControl::List, .control = kFixed,
         .select = kFixedSelect, .at = TARN_CAMERA_FLAG(FixedShutter, Shutter, Shutter), .report = ReportAs::Choice,
         .enabledWhen = {"Shutter", {kModeFixed}}, .reportedWhen = {"Shutter", {kModeFixed}}},
        {.setting = "SensitivityUp", .caption = {kSensCaption, 2149}, .kind = PageControl::List, .control = kSens,
         .choices = {{1, 2150}, {2, 0, "2x"}, {3, 0, "3x"}, {4, 0, "4x"}, {5, 0, "5x"}, {6, 0, "6x"}, {7, 0, "7x"},
                     {8, 0, "8x"}, {9, 0, "9x"}, {10, 0, "10x"}},
         .select = kSensSelect, .at = TARN_CAMERA(SensitivityUp, SensitivityUp), .report = ReportAs::Choice,
         .enabledWhen = {"Shutter", {kModeAes}}, .reportedWhen = {"Shutter", {kModeAes}}},
        {.setting = "BackLightComp", .caption = {kBacklightCaption, 233}, .kind = PageControl::Pair,
         .control = kBacklightOn, .control2 = kBacklightOff, .choices = kTarnOnOff,
         .select = kBacklightSelect, .at = TARN_SETTING(BackLightComp),
         .report = ReportAs::Choice},
    };
    static const PageDescriptor kPage = {.title = 122, .closesColumns = true, .head = ReportHead::TitleOnly,
                                         .tail = ReportTail::DetailClosed};
    SetRows(kRows);
    SetDescriptor(kPage);
}

const std::vector<PageChoice>& CTarnFixedCamera2Dlg::ChoicesOf(const PageRow& row) const
{
    // The video row is 0 for 60 Hz, as the shutter lists' video type 0 (NTSC).
    return row.control == kFixed ? shuttertimes::Choices(VideoRow()) : row.choices;
}

REGISTER_PAGE_CLASS(CTarnFixedCamera2Dlg);
