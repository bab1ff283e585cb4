#include "pages/calyx/CalyxPadPage.h"

#include "pages/PageFactory.h"

namespace {
const CCalyxPadPage::Setup kPad{
    .padCaption = {IDC_CALYX_BLC_SETUP_CAPTION, 2212},
    .menuValue = [](const CSettingsPage&) { return 2000; },
    .arrowRule = CCameraKeyPad::ArrowRule::PressReleaseOnDown,
    .window = {IDC_CALYX_BLC_WINDOW_CAPTION, IDC_CALYX_BLC_WINDOW, IDC_CALYX_BLC_WINDOW_SELECT},
    .anchor = {IDC_CALYX_BLC_LEVEL_CAPTION, IDC_CALYX_BLC_LEVEL, IDC_CALYX_BLC_LEVEL_SELECT},
    .captionAbove = IDC_CALYX_BLC_MODE_CAPTION,
    .widen = 50,
    .windowRect = [](const CCalyxPage& page) -> const std::int32_t* {
        return page.Calyx() ? page.Calyx()->BLCArea : nullptr;
    },
};
const PageDescriptor kPage{.title = IDS_BLC_2};
const PageRow kRows[] = {
    {.setting = "BLCMode", .caption = {IDC_CALYX_BLC_MODE_CAPTION, IDS_BLC_MODE_2}, .kind = PageControl::Pair,
     .control = IDC_CALYX_MODE_ON, .control2 = IDC_CALYX_MODE_OFF, .choices = {{1, kOnTextId}, {0, kOffTextId}},
     .select = IDC_CALYX_BLC_MODE_SELECT, .at = CALYX_MODE(BLCMode), .report = ReportAs::Choice},
    {.setting = "BLCLevel", .caption = {IDC_CALYX_BLC_LEVEL_CAPTION, IDS_BLC_LEVEL_2}, .kind = PageControl::Slider,
     .control = IDC_CALYX_BLC_LEVEL, .range = {-15, 15}, .select = IDC_CALYX_BLC_LEVEL_SELECT,
     .at = CALYX_MODE(BLCLevel)},
    // The window: edited in the camera's menu, shown as text, carried by the transfers.
    {.caption = {IDC_CALYX_BLC_WINDOW_CAPTION, IDS_AREA_SIZE_4}, .select = IDC_CALYX_BLC_WINDOW_SELECT,
     .at = &calyxsetting::kFlag<CalyxSelect::BLCArea>, .report = ReportAs::Nothing},
};
} // namespace

CCalyxBLCDlg::CCalyxBLCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPadPage(parent, name, resourceId, kPad)
{
    SetDescriptor(kPage);
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CCalyxBLCDlg);
