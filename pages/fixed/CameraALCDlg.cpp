#include "pages/fixed/CameraALCDlg.h"

#include "pages/PageFactory.h"
#include "pages/fixed/CameraValueTables.h"

namespace {
const PageDescriptor kPage{.title = 136};
} // namespace

CCameraALCDlg::CCameraALCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kPage);
    SelectOwnModeOnReread();
    static const PageRow kRows[] = {
        {.setting = "ALCLevel", .caption = {kLevelCaption, 401}, .kind = PageControl::Slider, .control = kLevel,
         .range = {-15, 15}, .select = kLevelSelect, .at = CAMERA_SETTING(ALCLevel)},
        {.setting = "PeakAverage", .caption = {kPeakCaption, 402}, .kind = PageControl::Slider, .control = kPeak,
         .range = {-15, 15}, .select = kPeakSelect, .at = CAMERA_SETTING(PeakAverage)},
        {.setting = "ALCSpeed", .caption = {kSpeedCaption, 403}, .kind = PageControl::List, .control = kSpeed,
         .choices = camtables::kALCSpeeds, .select = kSpeedSelect,
         .at = CAMERA_SETTING(ALCSpeed), .report = ReportAs::Choice},
        // "On" only for 1: page and report alike.
        {.setting = "AnalougueSystem", .caption = {kOutputCaption, 2481}, .kind = PageControl::Pair,
         .control = kOutputOn, .control2 = kOutputOff, .choices = camtables::kOnOff, 
         .select = kOutputSelect, .at = CAMERA_SETTING(AnalougueSystem), .report = ReportAs::Choice},
    };
    SetRows(kRows);
}

bool CCameraALCDlg::RowApplies(const PageRow& row) const
{
    // The analogue output exists only on the platform cameras.
    if (row.control == kOutputOn)
        return DeviceType() == 8 || DeviceType() == 9 || DeviceType() == 10;
    return true;
}

REGISTER_PAGE_CLASS(CCameraALCDlg);
