#include "pages/calyx/CalyxBLCDlg.h"

#include "pages/PageFactory.h"

#include <algorithm>

CCalyxBLCDlg::CCalyxBLCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPadPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        {.setting = "BLCMode", .caption = {kModeCaption, 2210}, .kind = PageControl::Pair, .control = kModeOn,
         .control2 = kModeOff, .choices = {{1, kOnTextId}, {0, kOffTextId}}, .fallback = 0, .select = kModeSelect,
         .at = CALYX_MODE(BLCMode), .report = ReportAs::Choice},
        {.setting = "BLCLevel", .caption = {kLevelCaption, 2211}, .kind = PageControl::Slider, .control = kLevel,
         .range = {-15, 15}, .select = kLevelSelect, .at = CALYX_MODE(BLCLevel)},
        // The window: edited in the camera's menu, shown as text, carried by the transfers.
        {.caption = {kWindowCaption, 2213}, .select = kWindowSelect, .report = ReportAs::Nothing},
    };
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
    if (const CALYX_SETTINGS_STRUCT* c = Calyx()) {
        CString text;
        text.Format("(%d,%d) - (%d,%d)", c->BLCArea[0], c->BLCArea[1], c->BLCArea[2], c->BLCArea[3]);
        if (CLabelWrapper* label = dynamic_cast<CLabelWrapper*>(Wrapper(kWindow)))
            label->SetText(text, FALSE);
    }
    const bool online = Online();
    Pad().Show(online);
    ShowControl(kWindowCaption, !online);
    ShowControl(kWindow, true);
    if (online) {
        Invalidate();  // the disc behind the pad
        return;
    }
    // Offline the window group takes the room of the pad, below the level.
    auto below = [this](UINT id) {
        CRect r = ControlRect(id);
        r.OffsetRect(0, kWindowShift);
        return r;
    };
    MoveControl(kWindowCaption, below(kLevelCaption));
    CRect text = below(kLevel);
    // Wider by the room there is: the text ends before the Select box.
    text.right = std::min(text.right + kWindowWiden, ControlRect(kLevelSelect).left - 2);
    MoveControl(kWindow, text);
    MoveControl(kWindowSelect, below(kLevelSelect));
}

REGISTER_PAGE_CLASS(CCalyxBLCDlg);
