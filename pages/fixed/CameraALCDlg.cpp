#include "pages/fixed/CameraALCDlg.h"

#include "pages/engine/TablePage.h"
#include "pages/fixed/CameraValueTables.h"

namespace {
const PageDescriptor kPage{.title = IDS_ALC};
const PageDescriptor kDNPage{.title = IDS_ALC, .group = IDS_CURRENT_MODE};
const PageDescriptor kMidPage{.title = IDS_ALC, .group = IDS_MODE_1_2};

const PageRow kRows[] = {
    {.setting = "ALCLevel", .caption = {IDC_FIXED_ALC_LEVEL_CAPTION, IDS_ALC_LEVEL}, .kind = PageControl::Slider,
     .control = IDC_FIXED_ALC_LEVEL,
     .range = {-15, 15}, .select = IDC_FIXED_ALC_LEVEL_SELECT, .at = CAMERA_SETTING(ALCLevel)},
    {.setting = "PeakAverage", .caption = {IDC_FIXED_PEAK_CAPTION, IDS_PEAK_AVERAGE}, .kind = PageControl::Slider,
     .control = IDC_FIXED_PEAK, .range = {-15, 15}, .select = IDC_FIXED_PEAK_SELECT, .at = CAMERA_SETTING(PeakAverage)},
    {.setting = "ALCSpeed", .caption = {IDC_FIXED_ALC_SPEED_CAPTION, IDS_ALC_SPEED}, .kind = PageControl::List,
     .control = IDC_FIXED_ALC_SPEED, .choices = camtables::kALCSpeeds, .select = IDC_FIXED_ALC_SPEED_SELECT,
     .at = CAMERA_SETTING(ALCSpeed), .report = ReportAs::Choice},
    // "On" only for 1: page and report alike. The analogue output exists only on the platform
    // cameras.
    {.setting = "AnalougueSystem", .caption = {IDC_FIXED_ALC_OUTPUT_CAPTION, IDS_DVR_IP_ENCODER},
     .kind = PageControl::Pair,
     .control = IDC_FIXED_OUTPUT_ON, .control2 = IDC_FIXED_OUTPUT_OFF, .choices = camtables::kOnOff,
     .select = IDC_FIXED_ALC_OUTPUT_SELECT, .at = CAMERA_SETTING(AnalougueSystem), .report = ReportAs::Choice,
     .appliesWhen = {.test = [](const CSettingsPage& p) {
         return p.DeviceType() == 8 || p.DeviceType() == 9 || p.DeviceType() == 10;
     }}},
};

// ---- The Vantor variants --------------------------------------------------------------------------

// The level, the shutter mode and the gain (On 1, Off 0) of both pages (P: their ids' common part);
// the shutter's caption on the page differs, the report says "Shutter" on both.
#define VIMCO_ALC_VARIANT_ROWS(P, shutterText)                                                                    \
    {.setting = "ALCLevel", .caption = {P##_LEVEL_CAPTION, IDS_ALC_LEVEL}, .kind = PageControl::Slider,            \
     .control = P##_LEVEL, .range = {-15, 15}, .select = P##_LEVEL_SELECT, .at = CAMERA_SETTING(ALCLevel)},        \
    {.setting = "Shutter", .caption = {P##_SHUTTER_CAPTION, shutterText}, .kind = PageControl::List,               \
     .control = P##_SHUTTER, .choices = camtables::kShutterModes, .select = P##_SHUTTER_SELECT,                    \
     .at = CAMERA_SETTING(Shutter), .report = ReportAs::Choice, .reportCaption = IDS_SHUTTER_2},                   \
    {.setting = "Gain", .caption = {P##_GAIN_CAPTION, IDS_GAIN}, .kind = PageControl::Pair, .control = P##_GAIN_ON, \
     .control2 = P##_GAIN_OFF, .choices = camtables::kOnOff, .select = P##_GAIN_SELECT, .at = CAMERA_SETTING(Gain), \
     .report = ReportAs::Choice},

// The day/night model's page: its one mode, the re-read selecting it.
const PageRow kDNRows[] = {VIMCO_ALC_VARIANT_ROWS(IDC_FIXED_DN_VANTOR_ALC, IDS_SHUTTER_3)};
// The first series' page, with the night sensitivity as well.
const PageRow kMidRows[] = {
    VIMCO_ALC_VARIANT_ROWS(IDC_FIXED_MID_ALC, IDS_SHUTTER_2)
    {.setting = "Lunex", .caption = {IDC_FIXED_MID_ALC_LUNEX_CAPTION, IDS_LUNEX_2}, .kind = PageControl::List,
     .control = IDC_FIXED_MID_ALC_LUNEX, .choices = camtables::kLunexModes, .select = IDC_FIXED_MID_ALC_LUNEX_SELECT,
     .at = CAMERA_SETTING(Lunex), .report = ReportAs::Choice},
};
#undef VIMCO_ALC_VARIANT_ROWS
} // namespace

CCameraALCDlg::CCameraALCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedOwnModePage(parent, name, resourceId)
{
    SetDescriptor(kPage);
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CCameraALCDlg);
REGISTER_TABLE_PAGE(CCameraDNVantorALCDlg, CFixedOwnModePage, IDD_FIXED_CAMERA_PAGES_440, kDNPage, kDNRows);
REGISTER_TABLE_PAGE(CCameraMidALCDlg, CFirstSeriesPage, IDD_FIXED_CAMERA_PAGES_289, kMidPage, kMidRows);
