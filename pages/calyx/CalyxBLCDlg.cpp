#include "pages/calyx/CalyxPadPage.h"

#include "pages/PageFactory.h"
#include "pages/engine/AreaSet.h"

namespace {
const CCalyxPadPage::Setup kPad{
    .padCaption = {IDC_CALYX_BLC_SETUP_CAPTION, 2212},
    .menuValue = [](const CSettingsPage&) { return 2000; },
    .arrowRule = CCameraKeyPad::ArrowRule::PressReleaseOnDown,
};
// One area, the window: its rectangle as text, offline the next row below the level, 50 pixels
// wider than the slider where the room is.
const AreaSet kWindow{
    .group = {IDC_CALYX_BLC_WINDOW_CAPTION, IDC_CALYX_BLC_WINDOW, IDC_CALYX_BLC_WINDOW_SELECT},
    .textIsLabel = true,
    .rect = [](CSettingsPage& page, int) -> const std::int32_t* {
        const CALYX_SETTINGS_STRUCT* calyx = static_cast<CCalyxPage&>(page).Calyx();
        return calyx ? calyx->BLCArea : nullptr;
    },
    .anchor = {IDC_CALYX_BLC_LEVEL_CAPTION, IDC_CALYX_BLC_LEVEL, IDC_CALYX_BLC_LEVEL_SELECT},
    .pitchFrom = IDC_CALYX_BLC_MODE_CAPTION,
    .widen = 50,
    .textBeforeBox = true,
};
const PageDescriptor kPage{.title = IDS_BLC_2};
const PageRow kRows[] = {
    {.setting = "BLCMode", .caption = {IDC_CALYX_BLC_MODE_CAPTION, IDS_BLC_MODE_2}, .kind = PageControl::Pair,
     .control = IDC_CALYX_MODE_ON, .control2 = IDC_CALYX_MODE_OFF, .choices = {{1, kOnTextId}, {0, kOffTextId}},
     .select = IDC_CALYX_BLC_MODE_SELECT, .at = CALYX_MODE(BLCMode), .report = ReportAs::Choice},
    {.setting = "BLCLevel", .caption = {IDC_CALYX_BLC_LEVEL_CAPTION, IDS_BLC_LEVEL_2}, .kind = PageControl::Slider,
     .control = IDC_CALYX_BLC_LEVEL, .range = {-15, 15}, .select = IDC_CALYX_BLC_LEVEL_SELECT,
     .at = CALYX_MODE(BLCLevel)},
    // The window: edited in the camera's menu, shown as text, carried by the transfers; its
    // caption and box offline only.
    {.caption = {IDC_CALYX_BLC_WINDOW_CAPTION, IDS_AREA_SIZE_4}, .select = IDC_CALYX_BLC_WINDOW_SELECT,
     .at = &calyxsetting::kFlag<CalyxSelect::BLCArea>, .report = ReportAs::Nothing,
     .shownWhen = {.test = [](const CSettingsPage& page) { return !page.Online(); }}},
};
} // namespace

CCalyxBLCDlg::CCalyxBLCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPadPage(parent, name, resourceId, kPad)
{
    SetDescriptor(kPage);
    SetRows(kRows);
    UseAreaSet(kWindow);
}

REGISTER_PAGE_CLASS(CCalyxBLCDlg);
