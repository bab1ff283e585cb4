/*
 * Turns mouse messages on five buttons into camera key actions and keeps the camera's menu count
 * in step. PreTranslate finds the button under a message and passes presses to ButtonDown and
 * releases to ButtonUp, which send keys through the link. Centre presses open or step the menu and
 * advance the session's count; LeaveMenu uses that count to work out how many strokes still close
 * it. HandleMessage swallows the buttons' click notifications, paints the disc and, like
 * PreTranslate, releases a held key when the mouse is lost.
 */
#include "pages/engine/CameraKeyPad.h"

#include "adapters/DeviceControl.h"
#include "pages/PageServices.h"
#include "pages/engine/SettingsPage.h"
#include "platform/win/PendingWait.h"
#include "resources/ResourceIds.h"
#include "platform/win/PaintDC.h"
#include "platform/win/Window.h"
#include "ui-klt/controls/KLTBitmapButton.h"

#include <atomic>

namespace {
constexpr COLORREF kPadDiscColour = 0x8A6550;
} // namespace

// The page and the link are kept as references, so both must outlive the pad.
CCameraKeyPad::CCameraKeyPad(CSettingsPage& page, Ids ids, const ICameraKeyLink& link, std::function<int()> menuValue)
    : m_page(page), m_ids(ids), m_link(link), m_menuValue(std::move(menuValue))
{
}

const CCameraKeyPad::Pictures CCameraKeyPad::kPictures[5] = {{IDB_PAD_UP_181, IDB_PAD_UP_DOWN_182},
                                                            {IDB_PAD_DOWN_175, IDB_PAD_DOWN_DOWN_176},
                                                            {IDB_PAD_LEFT_177, IDB_PAD_LEFT_DOWN_178},
                                                            {IDB_PAD_RIGHT_179, IDB_PAD_RIGHT_DOWN_180},
                                                            {IDB_PAD_CENTRE_198, IDB_PAD_CENTRE_DOWN_205}};

int CCameraKeyPad::KeyOf(const Ids& ids, UINT id)
{
    // The keys stand in the order of ButtonsOf, not of their numbers: up comes first but is key 3.
    // Id 0 is never looked up, since an unused button may have it too.
    constexpr int keys[5] = {KeyUp, KeyDown, KeyLeft, KeyRight, KeyCentre};
    const auto buttons = ButtonsOf(ids);
    for (std::size_t i = 0; id && i < buttons.size(); ++i)
        if (buttons[i] == id)
            return keys[i];
    return 0;
}

int CCameraKeyPad::keyOf(UINT id) const { return KeyOf(m_ids, id); }

void CCameraKeyPad::Bind(UINT captionId, UINT captionText)
{
    m_caption = captionId;
    m_bDoubleClickMark = false;
    if (captionId)
        m_page.AddCaption(captionId, captionText);
    const auto buttons = ButtonsOf(m_ids);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        m_page.AddPictureButton(buttons[i], kPictures[i].up, kPictures[i].down);
}

void CCameraKeyPad::Show(bool show)
{
    m_bShown = show;
    for (UINT id : {m_caption, m_ids.up, m_ids.down, m_ids.left, m_ids.right, m_ids.centre})
        m_page.ShowControl(id, show);
}

// The centre button is left out, so the menu can still be opened while the arrows are disabled.
void CCameraKeyPad::EnableArrows(bool enable)
{
    for (UINT id : {m_ids.up, m_ids.down, m_ids.left, m_ids.right})
        m_page.EnableControl(id, enable);
}

bool CCameraKeyPad::talksToCamera() const
{
    return m_page.Online() && m_page.View() != nullptr && m_link.Drives(m_page);
}

// Uses the session without checking it, so each caller must first know that View() is not null.
void CCameraKeyPad::send(int key, int action)
{
    // Key requests are queued without waiting; the camera's answer is not looked at. A slow line's
    // wait for the queue keeps the window painting.
    const CPendingWait pending(m_page.m_hWnd);
    m_link.SendKey(m_page.View()->Control(), key, action);
}

void CCameraKeyPad::ButtonDown(UINT id)
{
    const int key = keyOf(id);
    if (!key)
        return;
    // Comes before the camera check, so a centre press enables the arrows on an offline page too.
    if (key == KeyCentre)
        EnableArrows(true);
    if (!talksToCamera())
        return;
    if (key != KeyCentre && m_arrowRule == ArrowRule::HeldUntilLetGo) {
        // Pressing left while up is held sends the release of key 3, then the press of key 1, and
        // 1 becomes the held key.
        if (m_nHeldKey && m_nHeldKey != key)
            LetGo();
        send(key, kPress);
        m_nHeldKey = key;
        return;
    }
    if (key != KeyCentre) {
        send(key, kPress);
        // Only PressOnDownReleaseOnUp leaves the release entirely to ButtonUp.
        if (m_arrowRule != ArrowRule::PressOnDownReleaseOnUp)
            send(key, kRelease);
        return;
    }
    IPageSession& session = *m_page.View();
    const int cycle = m_link.MenuCycle(m_page);
    // A cycle of 0 or less would break the remainder below, so centre then does nothing.
    if (cycle <= 0)
        return;
    // With a cycle of 3, count 0 opens the menu and makes it 1; two more presses send centre
    // strokes and bring it to 3. As 3 % 3 is 0, the press after that opens the menu again.
    if (session.CameraPageValue() % cycle == 0) {
        // The camera answers the opening: the window paints while it is awaited, and a menu that
        // did not open says so.
        bool opened = false;
        {
            const CPendingWait pending(m_page.m_hWnd);
            opened = m_link.EnterMenu(session.Control(), m_menuValue ? m_menuValue() : 0);
        }
        if (opened)
            session.StepCameraPageValue();
        else
            session.PostStatusLine(DeviceRequestFailedLine(LoadStringById(IDS_CAMERA_MENU_DID_NOT_OPEN)), false);
        return;
    }
    session.StepCameraPageValue();
    send(KeyCentre, kPress);
    send(KeyCentre, kRelease);
}

// Under HeldUntilLetGo the held key is released whichever button the id names. Otherwise an arrow
// gets its release here, except under PressReleaseOnDown, which has already sent it.
void CCameraKeyPad::ButtonUp(UINT id)
{
    if (m_arrowRule == ArrowRule::HeldUntilLetGo) {
        LetGo();
        return;
    }
    const int key = keyOf(id);
    if (!key || key == KeyCentre || m_arrowRule == ArrowRule::PressReleaseOnDown || !talksToCamera())
        return;
    send(key, kRelease);
}

void CCameraKeyPad::LeaveMenu()
{
    IPageSession* session = m_page.View();
    if (!session)
        return;
    const bool sends = (m_page.Online() || m_link.ClosesOffline()) && m_link.Drives(m_page);
    // Where no keys may be sent the cycle is passed as 0, so CloseMenu skips its strokes and only
    // clears the count.
    CloseMenu(*session, sends ? m_link.MenuCycle(m_page) : 0, [this](int key, int action) { send(key, action); });
}

void CCameraKeyPad::LetGo()
{
    if (!m_nHeldKey)
        return;
    const int key = m_nHeldKey;
    // Cleared before the send, so a call that arrives during the wait finds nothing left to
    // release. The release needs only a session, not an online page, so a key pressed earlier can
    // still be let go.
    m_nHeldKey = 0;
    if (m_page.View())
        send(key, kRelease);
}

void CCameraKeyPad::CloseMenu(IPageSession& session, int cycle, const std::function<void(int key, int action)>& send)
{
    // With a cycle of 3 and a count of 1, two strokes bring the count to 3 and the loop ends; a
    // count of 0 sends none. Ending depends on each step advancing the count.
    while (cycle > 0 && session.CameraPageValue() % cycle != 0) {
        send(KeyCentre, kPress);
        send(KeyCentre, kRelease);
        session.StepCameraPageValue();
    }
    session.SetCameraPageValue(0);
}

UINT CCameraKeyPad::buttonOf(HWND hwnd) const
{
    if (!m_page.m_hWnd || !hwnd)
        return 0;
    for (UINT id : {m_ids.up, m_ids.down, m_ids.left, m_ids.right, m_ids.centre}) {
        HWND button = ::GetDlgItem(m_page.m_hWnd, int(id));
        // A message may be addressed to a child window inside the button, which counts as the
        // button itself.
        if (button && (hwnd == button || ::IsChild(button, hwnd)))
            return id;
    }
    return 0;
}

void CCameraKeyPad::PreTranslate(const MSG* msg)
{
    if (!msg || !m_page.m_hWnd)
        return;
    const UINT id = buttonOf(HWND(msg->hwnd));
    if (m_arrowRule == ArrowRule::HeldUntilLetGo) {
        // The key goes with the button-up wherever it comes, and with a move that shows the button
        // came up where the page did not see it.
        const bool buttonUp = msg->message == WM_MOUSEMOVE && (msg->wParam & MK_LBUTTON) == 0;
        if (msg->message == WM_CAPTURECHANGED || msg->message == WM_CANCELMODE || buttonUp)
            LetGo();
        if (msg->message == WM_LBUTTONUP) {
            // This path returns before ClickOf, which would otherwise clear the mark, so it is
            // cleared here.
            if (id)
                m_bDoubleClickMark = false;
            LetGo();
            return;
        }
    }
    // Stands after the release handling above, so a held key is let go even if its button has been
    // disabled meanwhile.
    if (!id || !::IsWindowEnabled(::GetDlgItem(m_page.m_hWnd, int(id))))
        return;
    switch (ClickOf(msg->message, m_bDoubleClickMark)) {
    case Click::Press:
        ButtonDown(id);
        if (msg->message == WM_LBUTTONDBLCLK && m_bDoubleClickReleases)
            ButtonUp(id);
        break;
    case Click::Release: ButtonUp(id); break;
    default: break;
    }
}

// A normal double-click arrives as down, up, double-click, up and gives press, release, press,
// release. A second double-click message with neither a down nor an up in between gives Other.
CCameraKeyPad::Click CCameraKeyPad::ClickOf(UINT message, bool& doubleClickMark)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        doubleClickMark = false;
        return Click::Press;
    case WM_LBUTTONUP:
        doubleClickMark = false;
        return Click::Release;
    case WM_LBUTTONDBLCLK:
        if (doubleClickMark)
            return Click::Other;
        doubleClickMark = true;
        return Click::Press;
    default: return Click::Other;
    }
}

bool CCameraKeyPad::HandleMessage(UINT message, WPARAM wParam, LRESULT* result)
{
    // Does not return, so the page still handles these messages itself. WM_SHOWWINDOW with wParam
    // 0 means the window is being hidden.
    if (message == WM_CAPTURECHANGED || message == WM_CANCELMODE || (message == WM_SHOWWINDOW && !wParam))
        LetGo();  // the button-up will not come to the page
    if (message == WM_KLTBUTTON_CLICK && IsPadButton(UINT(wParam))) {
        if (result)
            *result = 0;
        return true;  // the pad acts on the mouse presses
    }
    if (message == WM_PAINT && m_page.Online() && m_bShown) {
        PaintDisc();
        if (result)
            *result = 0;
        return true;
    }
    return false;
}

// For use only while answering WM_PAINT, because it creates a CPaintDC; the overload below draws
// on a device context the caller already has.
void CCameraKeyPad::PaintDisc(CSettingsPage& page, const Ids& ids)
{
    CPaintDC dc(&page);
    PaintDisc(dc, page, ids);
}

void CCameraKeyPad::PaintDisc(CDC& dc, CWnd& window, const Ids& ids)
{
    CRect left, right, up, down;
    for (auto [id, rect] : {std::pair{ids.left, &left}, {ids.right, &right}, {ids.up, &up}, {ids.down, &down}}) {
        CWnd* button = window.GetDlgItem(int(id));
        // All four arrows are needed for the measurements; if one is missing, no disc is drawn.
        if (!button)
            return;
        button->GetWindowRect(rect);
        window.ScreenToClient(rect);
    }
    // The disc reaches 15 % beyond the cross; its height counts from the left button's top.
    const double w = right.right - left.left;
    const double h = down.bottom - left.top;
    CBrush brush;
    brush.CreateSolidBrush(kPadDiscColour);
    CBrush* old = dc.SelectObject(&brush);
    // With left.left 10, right.right 110, up.top 10, left.top 50 and down.bottom 110, w is 100 and
    // h is 60, so the ellipse spans (-5, 1) to (125, 119).
    dc.Ellipse(int(left.left - 0.15 * w), int(up.top - 0.15 * h), int(right.right + 0.15 * w), int(down.bottom + 0.15 * h));
    // The old brush goes back first, since GDI cannot delete a brush that is still selected.
    dc.SelectObject(old);
}
