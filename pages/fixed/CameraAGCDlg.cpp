// The shutter and gain page of one camera mode: the shutter mode with its default (AES, FL) or
// fixed shutter speed and the sensitivity boost, the gain mode with its maximum (AGC) or fixed
// gain, and the night sensitivity (Lunex). The default and the fixed group share one place, as do
// the maximum and the fixed gain: the page shows the one the mode asks for in that place.
#include "pages/ShutterTimes.h"
#include "pages/engine/TablePage.h"
#include "pages/fixed/CameraValueTables.h"
#include "pages/fixed/FixedCameraPage.h"

namespace {
const PageDescriptor kPage{.title = IDS_SHUTTER_AGC, .closesColumns = true};
const std::vector<PageChoice>& speedsOf(const CSettingsPage& p)
{
    return shuttertimes::Choices(p.ViewVideoType());
}

const PageRow kRows[] = {
    {.setting = "Shutter", .caption = {IDC_FIXED_AGC_SHUTTER_CAPTION, IDS_SHUTTER_2}, .kind = PageControl::List,
     .control = IDC_FIXED_AGC_SHUTTER, .choices = camtables::kShutterModes, .select = IDC_FIXED_AGC_SHUTTER_SELECT,
     .at = CAMERA_SETTING(Shutter), .report = ReportAs::Choice},
    // The speeds follow the video standard. AES and FL show the default speed, Fixed
    // its fixed speed in the same place; FL keeps its default.
    {.setting = "DefaultShutter", .caption = {IDC_FIXED_AGC_DEFAULT_CAPTION, IDS_DEFAULT_SHUTTER},
     .kind = PageControl::List, .control = IDC_FIXED_AGC_DEFAULT, .select = IDC_FIXED_DEFAULT_SELECT,
     .at = CAMERA_SETTING(DefaultShutter), .report = ReportAs::Choice, .shownWhen = {"Shutter", {0}, true},
     .enabledWhen = {"Shutter", {2}, true}, .reportedWhen = {"Shutter", {1}}, .choicesOf = speedsOf},
    {.setting = "FixedShutter", .caption = {IDC_FIXED_AGC_FIXED_CAPTION, IDS_FIXED_SHUTTER}, .kind = PageControl::List,
     .control = IDC_FIXED_AGC_FIXED, .select = IDC_FIXED_AGC_FIXED_SELECT, .at = CAMERA_SETTING(FixedShutter),
     .report = ReportAs::Choice, .shownWhen = {"Shutter", {0}}, .reportedWhen = {"Shutter", {0}},
     .sharesPlaceWith = IDC_FIXED_AGC_DEFAULT, .choicesOf = speedsOf},
    {.setting = "SensitivityUp", .caption = {IDC_FIXED_BOOST_CAPTION, IDS_SENSITIVITY_UP}, .kind = PageControl::List,
     .control = IDC_FIXED_BOOST, .choices = camtables::kSensitivityUp, .select = IDC_FIXED_BOOST_SELECT,
     .at = CAMERA_SETTING(SensitivityUp), .report = ReportAs::Choice, .enabledWhen = {"Shutter", {1}},
     .reportedWhen = {"Shutter", {1}}},
    // AGC, Fixed.
    {.setting = "Gain", .caption = {IDC_FIXED_AGC_GAIN_CAPTION, IDS_GAIN}, .kind = PageControl::Pair,
     .control = IDC_FIXED_GAIN_AGC, .control2 = IDC_FIXED_GAIN_FIXED, .choices = {{1, IDS_AGC}, {0, IDS_FIXED_3}},
     .select = IDC_FIXED_AGC_GAIN_SELECT, .at = CAMERA_SETTING(Gain), .report = ReportAs::Choice},
    {.setting = "MaxGain", .caption = {IDC_FIXED_MAX_GAIN_CAPTION, IDS_MAX_GAIN}, .kind = PageControl::Slider,
     .control = IDC_FIXED_MAX_GAIN, .range = {0, 28}, .select = IDC_FIXED_MAX_GAIN_SELECT,
     .at = CAMERA_SETTING(MaxGain), .shownWhen = {"Gain", {0}, true}, .reportedWhen = {"Gain", {0}, true}},
    {.setting = "FixedGain", .caption = {IDC_FIXED_AGC_FIXED_GAIN_CAPTION, IDS_FIXED_GAIN}, .kind = PageControl::Slider,
     .control = IDC_FIXED_AGC_FIXED_GAIN, .range = {0, 28}, .select = IDC_FIXED_AGC_FIXED_GAIN_SELECT,
     .at = CAMERA_SETTING(FixedGain), .shownWhen = {"Gain", {0}}, .reportedWhen = {"Gain", {0}},
     .sharesPlaceWith = IDC_FIXED_MAX_GAIN},
    // Shown where the model's table has it; it takes effect under AGC only. The platform cameras
    // (and on the Trav dome its KPX-2D10 family) have none.
    {.setting = "Lunex", .caption = {IDC_FIXED_AGC_LUNEX_CAPTION, IDS_LUNEX_2}, .kind = PageControl::List,
     .control = IDC_FIXED_AGC_LUNEX,
     .choices = camtables::kLunexModes, .select = IDC_FIXED_AGC_LUNEX_SELECT, .at = CAMERA_SETTING(Lunex),
     .report = ReportAs::Choice,
     .shownWhen = {.test = [](const CSettingsPage& p) { return p.State(*p.RowOf(IDC_FIXED_AGC_LUNEX)) != 0; }},
     .enabledWhen = {"Gain", {1}},
     .appliesWhen = {.test = [](const CSettingsPage& p) {
         return !CFixedCameraPage::PlatformModel(p, p.Online());
     }}},
};
} // namespace

REGISTER_TABLE_PAGE(CCameraAGCDlg, CFixedCameraPage, IDD_FIXED_CAMERA_PAGES_239, kPage, kRows);
