#include "pages/tarn/TarnPages.h"

#include "pages/PageFactory.h"
#include "pages/engine/TablePage.h"
#include "pages/ShutterTimes.h"
#include "session/ConfigImage.h"

namespace {
// The video row is 0 for 60 Hz, as the shutter lists' video type 0 (NTSC).
const std::vector<PageChoice>& fixedShutters(const CSettingsPage& page)
{
    return shuttertimes::Choices(static_cast<const CTarnPage&>(page).VideoRow());
}

// The shutter mode's list is the camera's "Shutter" setting: its entry is the one its step
// looks up, so the row is enabled exactly when the step writes. The mode decides which of the
// fixed shutter and the sensitivity up can be used and is reported.
const PageRow kRows[] = {
    {.caption = {IDC_TARN_ALC_CAPTION}, .kind = PageControl::Slider, .control = IDC_TARN_ALC, .range = {-15, 15},
     .select = IDC_TARN_ALC_SELECT, .at = TARN_SETTING(CameraALCLevel)},
    {.caption = {IDC_TARN_MODE_CAPTION, IDS_SHUTTER_3}, .kind = PageControl::List, .control = IDC_TARN_MODE,
     .choices = {{0, IDS_FIXED_2}, {1, IDS_AES_2}, {2, IDS_FL}}, .select = IDC_TARN_MODE_SELECT,
     .at = TARN_SETTING(CameraShutter), .report = ReportAs::Choice},
    // The nine times of the video standard.
    {.caption = {IDC_TARN_FIXED_CAPTION, IDS_FIXED_SHUTTER_2}, .kind = PageControl::List, .control = IDC_TARN_FIXED,
     .select = IDC_TARN_FIXED_SELECT, .at = TARN_SETTING(CameraFixedShutter), .report = ReportAs::Choice,
     .enabledWhen = {"Shutter", {tarnfixed::kModeFixed}}, .reportedWhen = {"Shutter", {tarnfixed::kModeFixed}},
     .choicesOf = fixedShutters},
    // 1 is no boost; the factory default 0 shows and prints as "Off" too.
    {.setting = "SensitivityUp", .caption = {IDC_TARN_SENS_CAPTION, IDS_SENSITIVITY_UP_2}, .kind = PageControl::List,
     .control = IDC_TARN_SENS,
     .choices = {{.value = 1, .textId = IDS_OFF_11, .alsoShows = 0}, {2, 0, "2x"}, {3, 0, "3x"}, {4, 0, "4x"}, {5, 0, "5x"}, {6, 0, "6x"},
                 {7, 0, "7x"}, {8, 0, "8x"}, {9, 0, "9x"}, {10, 0, "10x"}}, .select = IDC_TARN_SENS_SELECT,
     .at = TARN_SETTING(CameraSensitivityUp), .report = ReportAs::Choice, .enabledWhen = {"Shutter", {tarnfixed::kModeAes}},
     .reportedWhen = {"Shutter", {tarnfixed::kModeAes}}},
    {.caption = {IDC_TARN_FIXED_CAMERA2_BACKLIGHT_CAPTION}, .kind = PageControl::Pair,
     .control = IDC_TARN_FIXED_CAMERA2_BACKLIGHT_ON, .control2 = IDC_TARN_FIXED_CAMERA2_BACKLIGHT_OFF,
     .choices = kTarnOnOff, .select = IDC_TARN_FIXED_CAMERA2_BACKLIGHT_SELECT, .at = TARN_SETTING(BackLightComp),
     .report = ReportAs::Choice},
};
const PageDescriptor kPage = {.title = IDS_SETTING_GROUP_2, .closesColumns = true, .head = ReportHead::TitleOnly,
                              .tail = ReportTail::DetailClosed};
} // namespace

REGISTER_TABLE_PAGE(CTarnFixedCamera2Dlg, CTarnPage, IDD_TARN_PAGES_393, kPage, kRows);
