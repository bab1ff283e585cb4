#include "pages/calyx/CalyxPadPage.h"

#include "pages/PageFactory.h"


CCalyxBLCDlg::CCalyxBLCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPadPage(parent, name, resourceId)
{
    static const PageDescriptor kPage{.title = IDS_BLC_2};
    static const PageRow kRows[] = {
        {.setting = "BLCMode", .caption = {IDC_CALYX_BLC_MODE_CAPTION, IDS_BLC_MODE_2}, .kind = PageControl::Pair,
         .control = IDC_CALYX_MODE_ON,
         .control2 = IDC_CALYX_MODE_OFF, .choices = {{1, kOnTextId}, {0, kOffTextId}},
         .select = IDC_CALYX_BLC_MODE_SELECT,
         .at = CALYX_MODE(BLCMode), .report = ReportAs::Choice},
        {.setting = "BLCLevel", .caption = {IDC_CALYX_BLC_LEVEL_CAPTION, IDS_BLC_LEVEL_2}, .kind = PageControl::Slider,
         .control = IDC_CALYX_BLC_LEVEL,
         .range = {-15, 15}, .select = IDC_CALYX_BLC_LEVEL_SELECT, .at = CALYX_MODE(BLCLevel)},
        // The window: edited in the camera's menu, shown as text, carried by the transfers.
        {.caption = {IDC_CALYX_BLC_WINDOW_CAPTION, IDS_AREA_SIZE_4}, .select = IDC_CALYX_BLC_WINDOW_SELECT,
         .at = &calyxsetting::kFlag<CalyxSelect::BLCArea>, .report = ReportAs::Nothing},
    };
    SetDescriptor(kPage);
    SetRows(kRows);
}

void CCalyxBLCDlg::BindOtherControls()
{
    CCalyxPadPage::BindOtherControls();
    AddLabel(IDC_CALYX_BLC_WINDOW);
    BindPad(IDC_CALYX_BLC_SETUP_CAPTION, 2212);
}

void CCalyxBLCDlg::ArrangeGroups()
{
    const CALYX_SETTINGS_STRUCT* c = Calyx();
    ArrangeWindowGroup(c ? c->BLCArea : nullptr,
                       {IDC_CALYX_BLC_WINDOW_CAPTION, IDC_CALYX_BLC_WINDOW, IDC_CALYX_BLC_WINDOW_SELECT},
                       {IDC_CALYX_BLC_LEVEL_CAPTION, IDC_CALYX_BLC_LEVEL, IDC_CALYX_BLC_LEVEL_SELECT},
                       IDC_CALYX_BLC_MODE_CAPTION, kWindowWiden);
}

REGISTER_PAGE_CLASS(CCalyxBLCDlg);
