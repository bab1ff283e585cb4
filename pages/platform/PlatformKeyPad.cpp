/*
 * Turns mouse presses on five picture buttons into key requests for the camera's on-screen menu.
 * PreTranslate finds the button under a message and calls ButtonDown or ButtonUp, which ask the
 * page's hooks for the binding and send the key through the session's device control. A press
 * count in the session tells whether a centre press opens the menu or steps it, and LeaveMenu
 * brings that count to a full cycle before clearing it.
 */
#include "pages/platform/PlatformKeyPad.h"

#include "adapters/DeviceControl.h"
#include "pages/platform/PlatformPage.h"
#include "platform/win/PaintDC.h"
#include "platform/win/Window.h"
#include "resources/ResourceIds.h"
#include "session/DeviceSession.h"

namespace {
// A COLORREF holds blue in the high byte and red in the low one, so this is red 0x50, green 0x65,
// blue 0x8A.
constexpr COLORREF kPadDiscColour = 0x8A6550;
} // namespace

CPlatformKeyPad::CPlatformKeyPad(CPlatformPage& page, Ids ids, Hooks hooks)
    : m_page(page), m_ids(ids), m_hooks(std::move(hooks))
{
}

// Id 0 is refused first, since it would otherwise match a button whose id was left at 0. A result
// of 0 means that the id is not a pad button.
int CPlatformKeyPad::keyOf(UINT id) const
{
    if (!id)
        return 0;
    if (id == m_ids.up) return KeyUp;
    if (id == m_ids.down) return KeyDown;
    if (id == m_ids.left) return KeyLeft;
    if (id == m_ids.right) return KeyRight;
    if (id == m_ids.centre) return KeyCentre;
    return 0;
}

void CPlatformKeyPad::Bind(UINT captionId, UINT captionText)
{
    m_caption = captionId;
    m_bDoubleClickMark = false;
    m_page.AddCaption(captionId, captionText);
    m_page.AddPictureButton(m_ids.up, IDB_PAD_UP_181, IDB_PAD_UP_DOWN_182);
    m_page.AddPictureButton(m_ids.down, IDB_PAD_DOWN_175, IDB_PAD_DOWN_DOWN_176);
    m_page.AddPictureButton(m_ids.left, IDB_PAD_LEFT_177, IDB_PAD_LEFT_DOWN_178);
    m_page.AddPictureButton(m_ids.right, IDB_PAD_RIGHT_179, IDB_PAD_RIGHT_DOWN_180);
    m_page.AddPictureButton(m_ids.centre, IDB_PAD_CENTRE_198, IDB_PAD_CENTRE_DOWN_205);
}

void CPlatformKeyPad::Show(bool show)
{
    for (UINT id : {m_caption, m_ids.up, m_ids.down, m_ids.left, m_ids.right, m_ids.centre})
        m_page.ShowControl(id, show);
}

void CPlatformKeyPad::EnableArrows(bool enable)
{
    for (UINT id : {m_ids.up, m_ids.down, m_ids.left, m_ids.right})
        m_page.EnableControl(id, enable);
}

bool CPlatformKeyPad::talksToCamera() const { return m_page.Online() && m_page.Session() != nullptr; }

// The session is used without a check, so callers must have had a true answer from talksToCamera
// first.
void CPlatformKeyPad::send(Binding binding, int key, int action)
{
    // Key requests are queued without waiting; the camera's answer is not looked at.
    CDeviceControl& control = m_page.Session()->Control();
    if (binding == Binding::Camera)
        control.SendCameraKey(key, action);
    else if (binding == Binding::Calyx)
        control.SendCalyxCameraKey(key, action);
}

void CPlatformKeyPad::ButtonDown(UINT id)
{
    const int key = keyOf(id);
    if (!key)
        return;
    // This comes before the online test, so a centre press frees the arrows offline as well.
    if (key == KeyCentre)
        EnableArrows(true);
    if (!talksToCamera())
        return;
    const Binding binding = m_hooks.binding ? m_hooks.binding() : Binding::None;
    if (binding == Binding::None)
        return;
    if (key != KeyCentre) {
        send(binding, key, kPress);
        return;
    }
    std::atomic<int>& steps = m_page.Session()->m_nCameraPageValue;
    const int cycle = m_hooks.cycle ? m_hooks.cycle() : 3;
    // With a cycle of 3 and a count of 0, the first press opens the menu and makes the count 1;
    // the next two send the centre key and make it 3. The fourth finds 3 % 3 == 0 and opens the
    // menu again. A cycle of 0 or less skips the division, and every press is then a plain key.
    if (cycle > 0 && steps % cycle == 0) {
        CDeviceControl& control = m_page.Session()->Control();
        const int value = m_hooks.menuValue ? m_hooks.menuValue() : 0;
        const bool opened = binding == Binding::Camera ? control.EnterCameraMenu(value) : control.EnterCalyxMenu(value);
        if (opened)
            ++steps;
        return;
    }
    ++steps;
    send(binding, KeyCentre, kPress);
    send(binding, KeyCentre, kRelease);
}

// The centre key is left out because ButtonDown has already sent its press and release together.
void CPlatformKeyPad::ButtonUp(UINT id)
{
    const int key = keyOf(id);
    if (!key || key == KeyCentre || !talksToCamera())
        return;
    const Binding binding = m_hooks.binding ? m_hooks.binding() : Binding::None;
    if (binding != Binding::None)
        send(binding, key, kRelease);
}

void CPlatformKeyPad::LeaveMenu()
{
    CDeviceSession* session = m_page.Session();
    if (!session)
        return;
    std::atomic<int>& steps = session->m_nCameraPageValue;
    const Binding binding = m_hooks.binding ? m_hooks.binding() : Binding::None;
    // Offline the page does not show the connected camera: a count another page left is only
    // forgotten, never closed on whatever device is connected.
    if (talksToCamera() && binding != Binding::None) {
        const int cycle = m_hooks.cycle ? m_hooks.cycle() : 3;
        // A count of 4 with a cycle of 3 takes two more centre presses to reach 6. A count already
        // on a multiple, 0 included, sends nothing.
        while (cycle > 0 && steps % cycle != 0) {
            send(binding, KeyCentre, kPress);
            send(binding, KeyCentre, kRelease);
            ++steps;
        }
    }
    steps = 0;
}

// A message may be addressed to a window inside the button, so children count as the button
// itself.
UINT CPlatformKeyPad::buttonOf(HWND hwnd) const
{
    if (!m_page.m_hWnd || !hwnd)
        return 0;
    for (UINT id : {m_ids.up, m_ids.down, m_ids.left, m_ids.right, m_ids.centre}) {
        HWND button = ::GetDlgItem(m_page.m_hWnd, int(id));
        if (button && (hwnd == button || ::IsChild(button, hwnd)))
            return id;
    }
    return 0;
}

void CPlatformKeyPad::PreTranslate(const MSG* msg)
{
    if (!msg || !m_page.m_hWnd)
        return;
    const UINT id = buttonOf(HWND(msg->hwnd));
    if (!id || !::IsWindowEnabled(::GetDlgItem(m_page.m_hWnd, int(id))))
        return;
    switch (msg->message) {
    case WM_LBUTTONDOWN:
        ButtonDown(id);
        m_bDoubleClickMark = false;
        break;
    case WM_LBUTTONUP:
        ButtonUp(id);
        m_bDoubleClickMark = false;
        break;
    case WM_LBUTTONDBLCLK:
        // Windows sends a double-click in place of the second button-down, so it has to act as a
        // press or that click would be lost. The mark lets only one through until a plain down or
        // up clears it.
        if (!m_bDoubleClickMark) {
            ButtonDown(id);
            if (m_bDoubleClickReleases)
                ButtonUp(id);
            m_bDoubleClickMark = true;
        }
        break;
    default: break;
    }
}

void CPlatformKeyPad::PaintDisc()
{
    // The paint DC is created before the early return, so the update region is validated even when
    // there is nothing to draw. Call this only while handling a paint message.
    CPaintDC dc(&m_page);
    const CRect left = m_page.ControlRect(m_ids.left), right = m_page.ControlRect(m_ids.right),
                up = m_page.ControlRect(m_ids.up), down = m_page.ControlRect(m_ids.down);
    if (left.IsRectNull() || right.IsRectNull())
        return;
    const double w = right.right - left.left;
    const double h = down.bottom - left.top;
    CBrush brush;
    brush.CreateSolidBrush(kPadDiscColour);
    CBrush* old = dc.SelectObject(&brush);
    dc.Ellipse(int(left.left - 0.15 * w), int(up.top - 0.15 * h), int(right.right + 0.15 * w), int(down.bottom + 0.15 * h));
    // The old brush must go back before the local one is destroyed, as a GDI object may not be
    // deleted while selected.
    dc.SelectObject(old);
}
