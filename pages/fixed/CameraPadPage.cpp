#include "pages/fixed/CameraPadPage.h"

#include "adapters/DeviceControl.h"
#include "platform/win/PaintDC.h"
#include "platform/win/Window.h"
#include "session/DeviceSession.h"
#include "ui-klt/controls/KLTBitmapButton.h"

namespace {
constexpr int kKeyPress = 0x80, kKeyRelease = 0x81;
constexpr COLORREF kPadDiscColour = 0x8A6550;
} // namespace

CCameraPadPage::CCameraPadPage(CWnd* parent, const std::string& name, int resourceId, PadIds pad)
    : CFixedCameraPage(parent, name, resourceId), m_pad(pad)
{
}

CCameraPadPage::~CCameraPadPage()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

std::function<bool(CFixedCameraPage&, int)> CCameraPadPage::ClosingMenuFirst(std::function<bool(CFixedCameraPage&, int)> upload)
{
    return [upload](CFixedCameraPage& p, int v) {
        static_cast<CCameraPadPage&>(p).CloseCameraMenu();
        return upload(p, v);
    };
}

CDeviceControl* CCameraPadPage::Control() const { return Session() ? &Session()->Control() : nullptr; }

int CCameraPadPage::keyOf(UINT id) const
{
    if (id == m_pad.up) return 3;
    if (id == m_pad.down) return 4;
    if (id == m_pad.left) return 1;
    if (id == m_pad.right) return 2;
    if (id == m_pad.centre) return 5;
    return 0;
}

void CCameraPadPage::BindPad(UINT captionId, UINT captionText)
{
    m_padCaption = captionId;
    AddCaption(captionId, captionText);
    // Arrow and disc texts stand in for the pad's pictures.
    static const char* const kPadTexts[] = {"\xE2\x96\xB2", "\xE2\x96\xBC", "\xE2\x97\x80", "\xE2\x96\xB6", "\xE2\x97\x8F"};
    const UINT ids[] = {m_pad.up, m_pad.down, m_pad.left, m_pad.right, m_pad.centre};
    for (int i = 0; i < 5; ++i) {
        CButtonWrapper& b = AddPushButton(ids[i], 0);
        if (b.Ctrl())
            b.Ctrl()->SetText(kPadTexts[i]);
    }
}

void CCameraPadPage::ShowPad(bool show)
{
    for (UINT id : {m_padCaption, m_pad.up, m_pad.down, m_pad.left, m_pad.right, m_pad.centre})
        ShowControl(id, show);
}

BOOL CCameraPadPage::OnInitDialog()
{
    CFixedCameraPage::OnInitDialog();
    CloseCameraMenu();
    for (UINT id : {m_pad.up, m_pad.down, m_pad.left, m_pad.right})
        EnableControl(id, false);
    return TRUE;
}

void CCameraPadPage::sendKey(int key)
{
    if (CDeviceControl* c = Control()) {
        c->SendCameraKey(key, kKeyPress);
        c->SendCameraKey(key, kKeyRelease);
    }
}

void CCameraPadPage::OnPadKey(UINT id)
{
    if (!Session())
        return;
    if (id == m_pad.centre) {
        for (UINT arrow : {m_pad.up, m_pad.down, m_pad.left, m_pad.right})
            EnableControl(arrow, true);
        std::atomic<int>& steps = Session()->m_nCameraMenuSteps;
        if (steps % 3 == 0) {
            if (CDeviceControl* c = Control())
                c->EnterCameraMenu(MenuEnterValue());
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

void CCameraPadPage::CloseCameraMenu()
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

BOOL CCameraPadPage::PreTranslateMessage(MSG* msg)
{
    if (msg && m_hWnd && (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK)) {
        for (UINT id : {m_pad.up, m_pad.down, m_pad.left, m_pad.right, m_pad.centre}) {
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

BOOL CCameraPadPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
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

void CCameraPadPage::paintPadDisc()
{
    CPaintDC dc(this);
    const CRect left = ControlRect(m_pad.left), right = ControlRect(m_pad.right), up = ControlRect(m_pad.up),
                down = ControlRect(m_pad.down);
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
