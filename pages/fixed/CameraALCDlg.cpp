#include "pages/fixed/CameraALCDlg.h"

#include "pages/PageFactory.h"
#include "pages/fixed/CameraValueTables.h"

namespace {
const PageDescriptor kPage{.title = IDS_ALC};
} // namespace

CCameraALCDlg::CCameraALCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kPage);
    SelectOwnModeOnReread();
    static const PageRow kRows[] = {
        {.setting = "ALCLevel", .caption = {IDC_FIXED_ALC_LEVEL_CAPTION, IDS_ALC_LEVEL}, .kind = PageControl::Slider,
         .control = IDC_FIXED_ALC_LEVEL,
         .range = {-15, 15}, .select = IDC_FIXED_ALC_LEVEL_SELECT, .at = CAMERA_SETTING(ALCLevel)},
        {.setting = "PeakAverage", .caption = {IDC_FIXED_PEAK_CAPTION, IDS_PEAK_AVERAGE}, .kind = PageControl::Slider,
         .control = IDC_FIXED_PEAK,
         .range = {-15, 15}, .select = IDC_FIXED_PEAK_SELECT, .at = CAMERA_SETTING(PeakAverage)},
        {.setting = "ALCSpeed", .caption = {IDC_FIXED_ALC_SPEED_CAPTION, IDS_ALC_SPEED}, .kind = PageControl::List,
         .control = IDC_FIXED_ALC_SPEED,
         .choices = camtables::kALCSpeeds, .select = IDC_FIXED_ALC_SPEED_SELECT,
         .at = CAMERA_SETTING(ALCSpeed), .report = ReportAs::Choice},
        // "On" only for 1: page and report alike.
        {.setting = "AnalougueSystem", .caption = {IDC_FIXED_ALC_OUTPUT_CAPTION, IDS_DVR_IP_ENCODER},
         .kind = PageControl::Pair,
         .control = IDC_FIXED_OUTPUT_ON, .control2 = IDC_FIXED_OUTPUT_OFF, .choices = camtables::kOnOff, 
         .select = IDC_FIXED_ALC_OUTPUT_SELECT, .at = CAMERA_SETTING(AnalougueSystem), .report = ReportAs::Choice},
    };
    SetRows(kRows);
}

bool CCameraALCDlg::RowApplies(const PageRow& row) const
{
    // The analogue output exists only on the platform cameras.
    if (row.control == IDC_FIXED_OUTPUT_ON)
        return DeviceType() == 8 || DeviceType() == 9 || DeviceType() == 10;
    return true;
}

REGISTER_PAGE_CLASS(CCameraALCDlg);
