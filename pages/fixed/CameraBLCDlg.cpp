#include "pages/fixed/CameraBLCDlg.h"

#include "pages/PageFactory.h"

#include "binding/fixed/CameraSteps.h"

CCameraBLCDlg::CCameraBLCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraPadPage(parent, name, resourceId, {kUp, kDown, kLeft, kRight, kCentre})
{
    // A write of the mode or level first closes a camera menu the pad left open.
    auto closingFirst = [](bool (CCameraSteps::*up)(int, int)) {
        return ClosingMenuFirst([up](CFixedCameraPage& p, int v) {
            CCameraSteps steps = p.Camera();
            return (steps.*up)(p.ModeIndex(), v);
        });
    };

    PageRow mode;
    mode.setting = "BLCMode";
    mode.captionCtrl = kModeCaption;
    mode.captionText = 511;
    mode.kind = PageControl::Pair;
    mode.control = kModeOn;
    mode.control2 = kModeOff;
    mode.choices = {{1, kOnTextId}, {0, kOffTextId}};
    mode.fallback = 0;  // any value but 0 shows "On", and the report says what the page shows
    mode.selectBox = kModeSelect;
    mode.selectIndex = CameraSelect::BLCMode;
    mode.modeField = &CAMERA_MODE_STRUCT::BLCMode;
    mode.upload = closingFirst(&CCameraSteps::UploadCameraBLCMode);
    mode.download = [](CFixedCameraPage& p, int& v) { return p.Camera().DownloadCameraBLCMode(p.ModeIndex(), v); };
    mode.report = ReportAs::Choice;
    AddRow(mode);

    PageRow level;
    level.setting = "BLCLevel";
    level.captionCtrl = kLevelCaption;
    level.captionText = 512;
    level.kind = PageControl::Slider;
    level.control = kLevel;
    level.minimum = -15;
    level.maximum = 15;
    level.selectBox = kLevelSelect;
    level.selectIndex = CameraSelect::BLCLevel;
    level.modeField = &CAMERA_MODE_STRUCT::BLCLevel;
    level.upload = closingFirst(&CCameraSteps::UploadCameraBLCLevel);
    level.download = [](CFixedCameraPage& p, int& v) { return p.Camera().DownloadCameraBLCLevel(p.ModeIndex(), v); };
    AddRow(level);

    // The area: no model-table row, never written by the page, not reported; only its Select box.
    PageRow area;
    area.captionCtrl = kAreaCaption;
    area.captionText = 514;
    area.selectBox = kAreaSelect;
    area.selectIndex = CameraSelect::BLCArea;
    area.report = ReportAs::Nothing;
    AddRow(area);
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

REGISTER_PAGE_CLASS(CCameraBLCDlg, 247);
