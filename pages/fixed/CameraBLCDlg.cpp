#include "pages/fixed/CameraBLCDlg.h"

#include "pages/PageFactory.h"

#include "adapters/DeviceControl.h"
#include "binding/fixed/CameraSteps.h"
#include "platform/win/PaintDC.h"
#include "platform/win/Window.h"
#include "session/DeviceSession.h"

namespace {
constexpr int kKeyPress = 0x80, kKeyRelease = 0x81;
constexpr int kMenuEnter = 2000;
constexpr COLORREF kPadDiscColour = 0x8A6550;

int keyOf(UINT id)
{
    switch (id) {
    case CCameraBLCDlg::kUp: return 3;
    case CCameraBLCDlg::kDown: return 4;
    case CCameraBLCDlg::kLeft: return 1;
    case CCameraBLCDlg::kRight: return 2;
    case CCameraBLCDlg::kCentre: return 5;
    default: return 0;
    }
}
} // namespace

CCameraBLCDlg::CCameraBLCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    // A write of the mode or level first closes a camera menu the pad left open.
    auto closingFirst = [](bool (CCameraSteps::*up)(int, int)) {
        return [up](CFixedCameraPage& p, int v) {
            static_cast<CCameraBLCDlg&>(p).CloseCameraMenu();
            CCameraSteps steps = p.Camera();
            return (steps.*up)(p.ModeIndex(), v);
        };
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

CCameraBLCDlg::~CCameraBLCDlg()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

CDeviceControl* CCameraBLCDlg::control() const { return Session() ? &Session()->Control() : nullptr; }

void CCameraBLCDlg::BindOtherControls()
{
    AddCaption(kPadCaption, 513);
    static const char* const kPadTexts[] = {"\xE2\x96\xB2", "\xE2\x96\xBC", "\xE2\x97\x80", "\xE2\x96\xB6", "\xE2\x97\x8F"};
    const UINT pad[] = {kUp, kDown, kLeft, kRight, kCentre};
    for (int i = 0; i < 5; ++i) {
        CButtonWrapper& b = AddPushButton(pad[i], 0);
        if (b.Ctrl())
            b.Ctrl()->SetText(kPadTexts[i]);
    }
}

BOOL CCameraBLCDlg::OnInitDialog()
{
    m_bAreaMoved = false;
    CFixedCameraPage::OnInitDialog();
    CloseCameraMenu();
    for (UINT id : {kUp, kDown, kLeft, kRight})
        EnableControl(id, false);
    return TRUE;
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
    for (UINT id : {kPadCaption, kUp, kDown, kLeft, kRight, kCentre})
        ShowControl(id, Online());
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

void CCameraBLCDlg::sendKey(int key)
{
    if (CDeviceControl* c = control()) {
        c->SendCameraKey(key, kKeyPress);
        c->SendCameraKey(key, kKeyRelease);
    }
}

void CCameraBLCDlg::OnPadKey(UINT id)
{
    if (!Session())
        return;
    if (id == kCentre) {
        for (UINT arrow : {kUp, kDown, kLeft, kRight})
            EnableControl(arrow, true);
        std::atomic<int>& steps = Session()->m_nCameraMenuSteps;
        if (steps % 3 == 0) {
            if (CDeviceControl* c = control())
                c->EnterCameraMenu(kMenuEnter);
            ++steps;
            return;
        }
        ++steps;
        sendKey(5);
        return;
    }
    if (const int key = keyOf(id))
        sendKey(key);
}

void CCameraBLCDlg::CloseCameraMenu()
{
    if (!Session())
        return;
    std::atomic<int>& steps = Session()->m_nCameraMenuSteps;
    while (steps % 3 != 0) {
        sendKey(5);
        ++steps;
    }
    steps = 0;
}

void CCameraBLCDlg::OnPageDestroyed() { CloseCameraMenu(); }

BOOL CCameraBLCDlg::PreTranslateMessage(MSG* msg)
{
    if (msg && m_hWnd && (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK)) {
        for (UINT id : {kUp, kDown, kLeft, kRight, kCentre}) {
            HWND button = ::GetDlgItem(m_hWnd, int(id));
            if (!button || (HWND(msg->hwnd) != button && !::IsChild(button, HWND(msg->hwnd))))
                continue;
            if (!::IsWindowEnabled(button))
                break;
            if (msg->message == WM_LBUTTONDOWN) {
                OnPadKey(id);
                m_bDoubleClickMark = false;
            } else if (!m_bDoubleClickMark) {
                OnPadKey(id);  // the second press of a double-click is a press too
                m_bDoubleClickMark = true;
            }
            break;
        }
    }
    return CFixedCameraPage::PreTranslateMessage(msg);
}

BOOL CCameraBLCDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_KLTBUTTON_CLICK && keyOf(UINT(wParam))) {
        if (result)
            *result = 0;
        return TRUE;  // the pad acts on the mouse presses
    }
    if (message == WM_PAINT && Online()) {
        paintPadDisc();
        if (result)
            *result = 0;
        return TRUE;
    }
    return CFixedCameraPage::OnWndMsg(message, wParam, lParam, result);
}

void CCameraBLCDlg::paintPadDisc()
{
    CPaintDC dc(this);
    const CRect left = ControlRect(kLeft), right = ControlRect(kRight), up = ControlRect(kUp), down = ControlRect(kDown);
    if (left.IsRectNull() || right.IsRectNull())
        return;
    const double w = right.right - left.left;
    const double h = down.bottom - left.top;
    CBrush brush;
    brush.CreateSolidBrush(kPadDiscColour);
    CBrush* old = dc.SelectObject(&brush);
    dc.Ellipse(int(left.left - 0.15 * w), int(up.top - 0.15 * h), int(right.right + 0.15 * w), int(down.bottom + 0.15 * h));
    dc.SelectObject(old);
}

REGISTER_PAGE_CLASS(CCameraBLCDlg, 247);
