#include "pages/fixed/CameraBLCDlg.h"

#include "pages/PageFactory.h"
#include "pages/fixed/CameraValueTables.h"


namespace {
// The area group takes the pad's room offline (PlaceAreaGroupOffline): hidden rows keep their places.
const PageDescriptor kPage{.title = IDS_BLC, .keepsPlaces = true};
} // namespace

CCameraBLCDlg::CCameraBLCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraPadPage(parent, name, resourceId,
        {IDC_FIXED_BLC_UP, IDC_FIXED_BLC_DOWN, IDC_FIXED_BLC_LEFT, IDC_FIXED_BLC_RIGHT, IDC_FIXED_BLC_CENTRE})
{
    SetDescriptor(kPage);
    static const PageRow kRows[] = {
        {.setting = "BLCMode", .caption = {IDC_FIXED_BLC_MODE_CAPTION, IDS_BLC_MODE}, .kind = PageControl::Pair,
         .control = IDC_FIXED_BLC_MODE_ON, .control2 = IDC_FIXED_BLC_MODE_OFF, .choices = camtables::kOnOff,
         .select = IDC_FIXED_BLC_MODE_SELECT, .at = CAMERA_SETTING(BLCMode), .report = ReportAs::Choice},
        {.setting = "BLCLevel", .caption = {IDC_FIXED_BLC_LEVEL_CAPTION, IDS_BLC_LEVEL}, .kind = PageControl::Slider,
         .control = IDC_FIXED_BLC_LEVEL,
         .range = {-15, 15}, .select = IDC_FIXED_BLC_LEVEL_SELECT, .at = CAMERA_SETTING(BLCLevel)},
        // The area: no model-table row, never written by the page, not reported; only its Select box.
        // Its text stays in view online too, its caption and box offline only.
        {.caption = {IDC_FIXED_AREA_CAPTION, IDS_AREA_SIZE_2}, .select = IDC_FIXED_AREA_SELECT,
         .at = CAMERA_SETTING(BLCArea), .report = ReportAs::Nothing,
         .shownWhen = {.test = [](const CSettingsPage& p) { return !p.Online(); }}},
    };
    SetRows(kRows);
}

void CCameraBLCDlg::UpdateControlLayout()
{
    CFixedCameraPage::UpdateControlLayout();
    if (!Settings())
        return;
    ShowAreaText(IDC_FIXED_AREA, Mode().BLCArea);
    Pad().Show(Online());
    // Offline the area group takes the room of the key pad, below the level group.
    PlaceAreaGroupOffline({IDC_FIXED_BLC_LEVEL_CAPTION, IDC_FIXED_BLC_LEVEL, IDC_FIXED_BLC_LEVEL_SELECT,
        IDC_FIXED_AREA_CAPTION, IDC_FIXED_AREA, IDC_FIXED_AREA_SELECT, 50, false});
}

REGISTER_PAGE_CLASS(CCameraBLCDlg);
