#include "pages/fixed/CameraBLCDlg.h"

#include "pages/PageFactory.h"
#include "pages/engine/AreaSet.h"
#include "pages/fixed/CameraValueTables.h"


namespace {
// The area group takes the pad's room offline (the area set's anchor): hidden rows keep their places.
const PageDescriptor kPage{.title = IDS_BLC, .keepsPlaces = true};
// One area, the mode's BLC window: its rectangle as text, offline one row step below the level group.
const AreaSet kArea{
    .group = {IDC_FIXED_AREA_CAPTION, IDC_FIXED_AREA, IDC_FIXED_AREA_SELECT},
    .rect = [](CSettingsPage& page, int) -> const std::int32_t* {
        auto& self = static_cast<CCameraBLCDlg&>(page);
        return self.Settings() ? self.Mode().BLCArea : nullptr;
    },
    .anchor = {IDC_FIXED_BLC_LEVEL_CAPTION, IDC_FIXED_BLC_LEVEL, IDC_FIXED_BLC_LEVEL_SELECT},
    .shift = CCameraPadPage::kAreaShift,
    .widen = 50,
};
} // namespace

CCameraBLCDlg::CCameraBLCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraPadPage(parent, name, resourceId,
                     {{IDC_FIXED_BLC_UP, IDC_FIXED_BLC_DOWN, IDC_FIXED_BLC_LEFT, IDC_FIXED_BLC_RIGHT, IDC_FIXED_BLC_CENTRE},
                      {IDC_FIXED_PAD_CAPTION, IDS_SETUP}})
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
    UseAreaSet(kArea);
}

REGISTER_PAGE_CLASS(CCameraBLCDlg);
