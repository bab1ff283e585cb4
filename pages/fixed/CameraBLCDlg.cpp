#include "pages/fixed/CameraBLCDlg.h"

#include "pages/PageFactory.h"


namespace {
// The area's Select flag alone: the page neither shows nor writes the rectangle through a row.
const CameraSetting kAreaSelectOnly = [] {
    CameraSetting s;
    s.select = CameraSelect::BLCArea;
    s.modeSelect = true;
    return s;
}();
} // namespace

CCameraBLCDlg::CCameraBLCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraPadPage(parent, name, resourceId, {kUp, kDown, kLeft, kRight, kCentre})
{
    static const PageRow kRows[] = {
        {.setting = "BLCMode", .caption = {kModeCaption, 511}, .kind = PageControl::Pair, .control = kModeOn,
         .control2 = kModeOff, .choices = {{1, kOnTextId}, {0, kOffTextId}}, .select = kModeSelect,
         .at = CAMERA_MODE(BLCMode), .report = ReportAs::Choice},
        {.setting = "BLCLevel", .caption = {kLevelCaption, 512}, .kind = PageControl::Slider, .control = kLevel,
         .range = {-15, 15}, .select = kLevelSelect, .at = CAMERA_MODE(BLCLevel)},
        // The area: no model-table row, never written by the page, not reported; only its Select box.
        {.caption = {kAreaCaption, 514}, .select = kAreaSelect, .at = &kAreaSelectOnly, .report = ReportAs::Nothing},
    };
    SetRows(kRows);
}

BOOL CCameraBLCDlg::OnInitDialog()
{
    m_bAreaMoved = false;
    return CCameraPadPage::OnInitDialog();
}

void CCameraBLCDlg::UpdateControlLayout()
{
    CFixedCameraPage::UpdateControlLayout();
    if (!Settings())
        return;
    const CAMERA_MODE_STRUCT& m = Mode();
    CString text;
    text.Format("(%d,%d) - (%d,%d)", m.BLCArea[0], m.BLCArea[1], m.BLCArea[2], m.BLCArea[3]);
    if (m_hWnd)
        SetDlgItemText(kArea, text.c_str());
    ShowPad(Online());
    ShowControl(kAreaCaption, !Online());
    ShowControl(kAreaSelect, !Online());
    ShowControl(kArea, true);
    if (!Online() && !m_bAreaMoved) {
        // Offline the area group takes the room of the key pad, below the level group.
        CRect caption = ControlRect(kLevelCaption);
        CRect slider = ControlRect(kLevel);
        CRect box = ControlRect(kLevelSelect);
        caption.OffsetRect(0, kAreaShift);
        slider.OffsetRect(0, kAreaShift);
        slider.right += 50;
        box.OffsetRect(0, kAreaShift);
        MoveControl(kAreaCaption, caption);
        MoveControl(kArea, slider);
        MoveControl(kAreaSelect, box);
        m_bAreaMoved = true;
    }
}

REGISTER_PAGE_CLASS(CCameraBLCDlg);
