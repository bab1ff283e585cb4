#include "pages/fixed/CameraPadPage.h"

#include "adapters/DeviceControl.h"
#include "platform/win/Window.h"
#include "ui-klt/controls/KLTBitmapButton.h"

namespace {
constexpr int kKeyPress = CCameraKeyPad::kPress, kKeyRelease = CCameraKeyPad::kRelease;
// The engine pad of these pages sends nothing itself.
struct : ICameraKeyLink
{
    bool SendKey(CDeviceControl&, int, int) const override { return false; }
    bool EnterMenu(CDeviceControl&, int) const override { return false; }
} const kButtonsOnly;
} // namespace

CCameraPadPage::CCameraPadPage(CWnd* parent, const std::string& name, int resourceId, PadIds pad)
    : CFixedCameraPage(parent, name, resourceId), m_pad(pad), m_buttons(*this, pad, kButtonsOnly, nullptr)
{
}

CCameraPadPage::~CCameraPadPage()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

bool CCameraPadPage::UploadRow(const PageRow& row, int value)
{
    // The camera takes no setting while its menu is open: a write closes the menu the pad left open.
    if (m_bClosesMenuBeforeWrite)
        CloseCameraMenu();
    return CFixedCameraPage::UploadRow(row, value);
}

CDeviceControl* CCameraPadPage::Control() const { return View() ? &View()->Control() : nullptr; }

int CCameraPadPage::keyOf(UINT id) const { return CCameraKeyPad::KeyOf(m_pad, id); }

void CCameraPadPage::BindPad(UINT captionId, UINT captionText) { m_buttons.Bind(captionId, captionText); }

void CCameraPadPage::ShowPad(bool show) { m_buttons.Show(show); }

void CCameraPadPage::PlaceAreaGroupOffline(const AreaGroup& g)
{
    if (Online() || m_bAreaPlaced)
        return;
    m_bAreaPlaced = true;
    CRect caption = ControlRect(g.aboveCaption), text = ControlRect(g.aboveValue), box = ControlRect(g.aboveBox);
    caption.OffsetRect(0, kAreaShift);
    text.OffsetRect(0, kAreaShift);
    text.right += g.widen;
    if (g.boxBesideText) {
        box = ControlRect(g.box);
        box.OffsetRect(0, text.top - box.top);  // keeps its own size
    } else {
        box.OffsetRect(0, kAreaShift);
    }
    MoveControl(g.caption, caption);
    MoveControl(g.text, text);
    MoveControl(g.box, box);
}

void CCameraPadPage::ShowAreaText(UINT text, const std::int32_t* r)
{
    CString area;
    area.Format("(%d,%d) - (%d,%d)", r[0], r[1], r[2], r[3]);
    if (m_hWnd)
        SetDlgItemText(text, area.c_str());
}

BOOL CCameraPadPage::OnInitDialog()
{
    m_bAreaPlaced = false;
    CFixedCameraPage::OnInitDialog();
    m_nHeldKey = 0;
    // A menu another page left open is closed on every pad page, whatever its camera.
    closeMenuSteps();
    enableArrows(false);
    return TRUE;
}

void CCameraPadPage::OnPageDestroyed()
{
    releaseHeldKey();
    if (m_bClosesMenuOnDestroy)
        CloseCameraMenu();
}

void CCameraPadPage::sendKeyAction(int key, int action)
{
    // Key requests are queued without waiting; the camera's answer is not looked at.
    if (CDeviceControl* c = Control())
        c->SendCameraKey(key, action);
}

void CCameraPadPage::sendKey(int key)
{
    sendKeyAction(key, kKeyPress);
    sendKeyAction(key, kKeyRelease);
}

void CCameraPadPage::OnPadKey(UINT id)
{
    if (!View())
        return;
    if (id == m_pad.centre) {
        enableArrows(true);
        if (!PadDrivesCamera())
            return;
        IPageSession& session = *View();
        if (session.CameraPageValue() % 3 == 0) {
            // A menu that did not open is no step: the next centre press tries to open it again,
            // and closing sends no key for it.
            CDeviceControl* c = Control();
            if (c && c->EnterCameraMenu(MenuEnterValue()))
                session.StepCameraPageValue();
            return;
        }
        session.StepCameraPageValue();
        sendKey(5);
        return;
    }
    const int key = keyOf(id);
    if (!key || !PadDrivesCamera())
        return;
    if (!HoldsArrowKeys()) {
        sendKey(key);
        return;
    }
    // One key at a time: a key still held (its release never came) goes before the next.
    if (m_nHeldKey && m_nHeldKey != key)
        releaseHeldKey();
    sendKeyAction(key, kKeyPress);
    m_nHeldKey = key;
}

void CCameraPadPage::OnPadKeyRelease(UINT id)
{
    if (!View() || !PadDrivesCamera())
        return;
    const int key = keyOf(id);
    if (key && key != 5 && key == m_nHeldKey)
        releaseHeldKey();
}

void CCameraPadPage::releaseHeldKey()
{
    if (!m_nHeldKey)
        return;
    const int key = m_nHeldKey;
    m_nHeldKey = 0;
    sendKeyAction(key, kKeyRelease);
}

void CCameraPadPage::closeMenuSteps()
{
    if (View())
        CCameraKeyPad::CloseMenu(*View(), 3, [this](int key, int action) { sendKeyAction(key, action); });
}

void CCameraPadPage::CloseCameraMenu()
{
    if (!PadDrivesCamera())
        return;
    closeMenuSteps();
}

UINT CCameraPadPage::padButtonOf(HWND hwnd) const
{
    if (!m_hWnd || !hwnd)
        return 0;
    for (UINT id : CCameraKeyPad::ButtonsOf(m_pad)) {
        HWND button = ::GetDlgItem(m_hWnd, int(id));
        if (button && (hwnd == button || ::IsChild(button, hwnd)))
            return id;
    }
    return 0;
}

BOOL CCameraPadPage::PreTranslateMessage(MSG* msg)
{
    if (!msg || !m_hWnd)
        return CFixedCameraPage::PreTranslateMessage(msg);
    const UINT id = padButtonOf(HWND(msg->hwnd));
    switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (id && ::IsWindowEnabled(::GetDlgItem(m_hWnd, int(id)))) {
            if (msg->message == WM_LBUTTONDOWN) {
                OnPadKey(id);
                m_bDoubleClickMark = false;
            } else if (!m_bDoubleClickMark) {
                OnPadKey(id);  // the second press of a double-click is a press too
                m_bDoubleClickMark = true;
            }
        }
        break;
    case WM_LBUTTONUP:
        if (HoldsArrowKeys()) {
            if (id) {
                OnPadKeyRelease(id);
                m_bDoubleClickMark = false;
            }
            // The button came up off the button it went down on: the key goes all the same.
            releaseHeldKey();
        }
        break;
    case WM_MOUSEMOVE:
        // The button came up where the page did not see it: let the key go.
        if (m_nHeldKey && (msg->wParam & MK_LBUTTON) == 0)
            releaseHeldKey();
        break;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        releaseHeldKey();
        break;
    default:
        break;
    }
    return CFixedCameraPage::PreTranslateMessage(msg);
}

BOOL CCameraPadPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_KLTBUTTON_CLICK && keyOf(UINT(wParam))) {
        if (result)
            *result = 0;
        return TRUE;  // the pad acts on the mouse presses
    }
    if (message == WM_CAPTURECHANGED || message == WM_CANCELMODE || (message == WM_SHOWWINDOW && !wParam))
        releaseHeldKey();  // the button-up will not come to the page
    if (message == WM_PAINT && Online()) {
        m_buttons.PaintDisc();
        if (result)
            *result = 0;
        return TRUE;
    }
    return CFixedCameraPage::OnWndMsg(message, wParam, lParam, result);
}
