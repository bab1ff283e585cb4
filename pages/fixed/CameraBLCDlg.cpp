#include "pages/fixed/CameraBLCDlg.h"

#include "pages/PageFactory.h"
#include "pages/fixed/CameraValueTables.h"


namespace {
const PageDescriptor kPage{.title = 140};
} // namespace

CCameraBLCDlg::CCameraBLCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraPadPage(parent, name, resourceId, {kUp, kDown, kLeft, kRight, kCentre})
{
    SetDescriptor(kPage);
    static const PageRow kRows[] = {
        {.setting = "BLCMode", .caption = {kModeCaption, 511}, .kind = PageControl::Pair, .control = kModeOn,
         .control2 = kModeOff, .choices = camtables::kOnOff, .select = kModeSelect,
         .at = CAMERA_SETTING(BLCMode), .report = ReportAs::Choice},
        {.setting = "BLCLevel", .caption = {kLevelCaption, 512}, .kind = PageControl::Slider, .control = kLevel,
         .range = {-15, 15}, .select = kLevelSelect, .at = CAMERA_SETTING(BLCLevel)},
        // The area: no model-table row, never written by the page, not reported; only its Select box.
        {.caption = {kAreaCaption, 514}, .select = kAreaSelect, .at = CAMERA_SETTING(BLCArea), .report = ReportAs::Nothing},
    };
    SetRows(kRows);
}

void CCameraBLCDlg::UpdateControlLayout()
{
    CFixedCameraPage::UpdateControlLayout();
    if (!Settings())
        return;
    ShowAreaText(kArea, Mode().BLCArea);
    ShowPad(Online());
    ShowControl(kAreaCaption, !Online());
    ShowControl(kAreaSelect, !Online());
    ShowControl(kArea, true);
    // Offline the area group takes the room of the key pad, below the level group.
    PlaceAreaGroupOffline({kLevelCaption, kLevel, kLevelSelect, kAreaCaption, kArea, kAreaSelect, 50, false});
}

REGISTER_PAGE_CLASS(CCameraBLCDlg);
