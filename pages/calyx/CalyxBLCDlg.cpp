#include "pages/calyx/CalyxPadPage.h"

#include "pages/PageFactory.h"


CCalyxBLCDlg::CCalyxBLCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPadPage(parent, name, resourceId)
{
    static const PageDescriptor kPage{.title = 2346};
    static const PageRow kRows[] = {
        {.setting = "BLCMode", .caption = {kModeCaption, 2210}, .kind = PageControl::Pair, .control = kModeOn,
         .control2 = kModeOff, .choices = {{1, kOnTextId}, {0, kOffTextId}}, .select = kModeSelect,
         .at = CALYX_MODE(BLCMode), .report = ReportAs::Choice},
        {.setting = "BLCLevel", .caption = {kLevelCaption, 2211}, .kind = PageControl::Slider, .control = kLevel,
         .range = {-15, 15}, .select = kLevelSelect, .at = CALYX_MODE(BLCLevel)},
        // The window: edited in the camera's menu, shown as text, carried by the transfers.
        {.caption = {kWindowCaption, 2213}, .select = kWindowSelect, .report = ReportAs::Nothing},
    };
    SetDescriptor(kPage);
    SetRows(kRows);
}

BYTE* CCalyxBLCDlg::SelectByteOf(const PageRow& row)
{
    if (row.select == kWindowSelect) {
        BYTE* flags = SelectFlags();
        return flags ? &flags[CalyxSelect::BLCArea] : nullptr;
    }
    return CCalyxPadPage::SelectByteOf(row);
}

void CCalyxBLCDlg::BindOtherControls()
{
    CCalyxPadPage::BindOtherControls();
    AddLabel(kWindow);
    BindPad(kSetupCaption, 2212);
}

void CCalyxBLCDlg::ArrangeGroups()
{
    const CALYX_SETTINGS_STRUCT* c = Calyx();
    ArrangeWindowGroup(c ? c->BLCArea : nullptr, {kWindowCaption, kWindow, kWindowSelect},
                       {kLevelCaption, kLevel, kLevelSelect}, kWindowShift, kWindowWiden);
}

REGISTER_PAGE_CLASS(CCalyxBLCDlg);
