/*
 * Lays out, draws and runs a row of camera check buttons. Refresh is the centre: it measures the
 * font and the up picture, creates or moves the child buttons, hands them the stored picture ids
 * and fits the row's width to them. DrawItem then places the numbers by the rectangles Refresh
 * left in m_buttonRects. Clicks come back from the buttons as WM_KLTBUTTON_CHECK and keys as
 * WM_KEYDOWN; both paths settle the check states first and report through Notify last. The focus
 * index is shared by the two paths and the drawing.
 */
#include "ui-klt/controls/camstate/KLTCamState.h"

#include "platform/win/PaintDC.h"
#include "platform/win/Window.h"
#include "ui-klt/core/KLTUtil.h"

#include <QWidget>

#include <algorithm>

namespace {
// BS_OWNERDRAW leaves the painting to DrawItem. Only the style used for a placeholder carries
// WS_TABSTOP.
constexpr DWORD kOwnerDrawChild = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;                // 0x5000000B
constexpr DWORD kOwnerDrawTabStop = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW; // 0x5001000B
// RDW_UPDATENOW makes the repaint happen before RedrawWindow returns, not at some later WM_PAINT.
constexpr UINT kRedrawNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
} // namespace

CKLTCamState::CKLTCamState() : CKLTControl(this)
{
    SetAmbientForeColor(0xFFBEA5);
    SetAmbientBackColor(0x9C6435);
    SetColorTable({0x7B230F, 0xFFBEA5, 0xFE41DE});
    // The button objects live as long as the row, while their windows appear only in Refresh. Code
    // that indexes m_buttons therefore tests the window handle but not the pointer.
    for (auto& button : m_buttons)
        button = std::make_unique<CKLTBitmapButton>();
}

CKLTCamState::~CKLTCamState()
{
    // The buttons are children of the row: they go before the row's window does.
    for (auto& button : m_buttons)
        if (button->m_hWnd && ::IsWindow(button->m_hWnd))
            button->DestroyWindow();
    if (IsWindowThere())
        DestroyWindow();
}

BOOL CKLTCamState::Create(UINT id, const RECT& rect, CWnd* parent)
{
    // A null parent is only reported; the result is still that of CWnd::Create.
    if (!parent)
        KLTTrace("");
    return CWnd::Create("BUTTON", "KLTCamState", kOwnerDrawChild, rect, parent, id);
}

BOOL CKLTCamState::AttachToPlaceholder(UINT id, CWnd* parent)
{
    const BOOL result = SubclassPlaceholder(id, parent, "Button");
    if (IsWindowThere()) {
        // The new bits are added to the placeholder's own style, so what the dialog had set there
        // is kept.
        const DWORD style = DWORD(::GetWindowLongPtr(m_hWnd, GWL_STYLE)) | kOwnerDrawTabStop;
        const DWORD exStyle = DWORD(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE));
        SetStyles(style, exStyle);
        if (QWidget* widget = CWnd::GetWidget())
            widget->setFocusPolicy(Qt::StrongFocus);
    }
    return result;
}

void CKLTCamState::PreSubclassWindow()
{
    // These three ids are set whenever a window is attached and replace values given earlier. A
    // caller with other pictures for them has to set those once the window is there.
    m_nPictureDisabled = 2018;
    m_nPictureSelected = 2019;
    m_nPictureUp = 2017;
    if (QWidget* widget = CWnd::GetWidget())
        widget->setFocusPolicy(Qt::StrongFocus);
    CButton::PreSubclassWindow();
}

void CKLTCamState::DoPropExchange(CPropExchange* px)
{
    CKLTControl::DoPropExchange(px);
    // One table drives both loading and saving. The fallbacks are the values used when a property
    // is not stored, and they differ from the ids PreSubclassWindow sets: 0 against 2018 for the
    // disabled picture.
    const struct { const char* name; int* member; long fallback; } longs[] = {
        {"PictureDisabled", &m_nPictureDisabled, 0},
        {"PictureSelected", &m_nPictureSelected, 0},
        {"PictureUp", &m_nPictureUp, 2017},
        {"PictureDown", &m_nPictureDown, 0},
        {"PictureRollover", &m_nPictureRollover, 0},
        {"PictureDisabledAndSelected", &m_nPictureDisabledAndSelected, 0},
        {"PictureDownAndSelected", &m_nPictureDownAndSelected, 0},
        {"PictureIntermediate", &m_nPictureIntermediate, 0},
        {"NumberOfCameras", &m_nNumberOfCameras, 16},
        {"SpaceBetweenButtons", &m_nSpaceBetweenButtons, 2},
        {"SpaceBetweenTextAndButtons", &m_nSpaceBetweenTextAndButtons, 3},
    };
    for (const auto& entry : longs) {
        // PX_Long works on a long and the members are int, so the value passes through a local in
        // both directions.
        long value = *entry.member;
        PX_Long(px, entry.name, value, entry.fallback);
        *entry.member = int(value);
    }
    PX_Bool(px, "UseExclusive", m_bUseExclusive, FALSE);
}

// ---- properties ----

bool CKLTCamState::CheckIndex(int index) const
{
    // With 4 cameras index 3 passes and index 4 is reported. The test against kMaxCameras keeps
    // the index inside the arrays whatever the count says.
    if (index < 0 || index >= m_nNumberOfCameras || index >= kMaxCameras) {
        KLTTrace("");
        return false;
    }
    return true;
}

// Takes the button's setter as a member pointer so that the picture setters share one loop.
// Buttons beyond the count are left out; they get their ids from Refresh when the count grows.
void CKLTCamState::ForEachButton(void (CKLTBitmapButton::*setter)(int), int id)
{
    for (int i = 0; i < m_nNumberOfCameras && i < kMaxCameras; ++i)
        (m_buttons[size_t(i)].get()->*setter)(id);
}

// These seven setters do not lay the row out again, because only the up picture decides the size
// of the buttons.
void CKLTCamState::SetPictureDisabled(int id) { m_nPictureDisabled = id; ForEachButton(&CKLTBitmapButton::SetPictureDisabled, id); }
void CKLTCamState::SetPictureDown(int id) { m_nPictureDown = id; ForEachButton(&CKLTBitmapButton::SetPictureDown, id); }
void CKLTCamState::SetPictureSelected(int id) { m_nPictureSelected = id; ForEachButton(&CKLTBitmapButton::SetPictureSelected, id); }
void CKLTCamState::SetPictureRollover(int id) { m_nPictureRollover = id; ForEachButton(&CKLTBitmapButton::SetPictureRollover, id); }
void CKLTCamState::SetPictureDisabledAndSelected(int id) { m_nPictureDisabledAndSelected = id; ForEachButton(&CKLTBitmapButton::SetPictureDisabledAndSelected, id); }
void CKLTCamState::SetPictureDownAndSelected(int id) { m_nPictureDownAndSelected = id; ForEachButton(&CKLTBitmapButton::SetPictureDownAndSelected, id); }
void CKLTCamState::SetPictureIntermediate(int id) { m_nPictureIntermediate = id; ForEachButton(&CKLTBitmapButton::SetPictureIntermediate, id); }

void CKLTCamState::SetPictureUp(int id)
{
    m_nPictureUp = id;
    ForEachButton(&CKLTBitmapButton::SetPictureUp, id);
    Refresh();
}

void CKLTCamState::SetNumberOfCameras(int count)
{
    if (count > kMaxCameras || count < 0) {
        // The row holds 16 buttons: a larger count is reported and kept at the most it can show.
        KLTTrace("");
        count = count < 0 ? 0 : kMaxCameras;
    }
    m_nNumberOfCameras = count;
    Refresh();
}

void CKLTCamState::SetSpaceBetweenButtons(int pixels)
{
    m_nSpaceBetweenButtons = pixels;
    Refresh();
}

void CKLTCamState::SetSpaceBetweenTextAndButtons(int pixels)
{
    m_nSpaceBetweenTextAndButtons = pixels;
    Refresh();
}

void CKLTCamState::SetToolTips(const std::vector<CString>& texts)
{
    m_toolTips = texts;
    Refresh();
}

int CKLTCamState::GetCameraCheck(int index)
{
    return CheckIndex(index) ? m_buttons[size_t(index)]->GetCheck() : 0;
}

void CKLTCamState::SetCameraCheck(int index, int state)
{
    if (!CheckIndex(index))
        return;
    if (state < 0 || state > 2) {
        KLTTrace("");
        return;
    }
    m_buttons[size_t(index)]->SetCheck(state);
}

// Cameras 0 and 3 checked give 1 + 8 = 9. An intermediate camera (state 2) leaves its bit clear.
DWORD CKLTCamState::GetCheckedMask()
{
    DWORD mask = 0;
    for (int i = 0; i < m_nNumberOfCameras; ++i)
        if (m_buttons[size_t(i)]->GetCheck() == 1)
            mask |= DWORD(1) << i;
    return mask;
}

void CKLTCamState::EnableCamera(int index, BOOL enable)
{
    if (CheckIndex(index))
        m_buttons[size_t(index)]->SetEnabled(enable);
}

BOOL CKLTCamState::IsCameraEnabled(int index)
{
    return CheckIndex(index) ? m_buttons[size_t(index)]->GetEnabled() : FALSE;
}

// Applies to the 16 buttons, hidden ones included, and so overwrites what EnableCamera had set for
// single cameras.
void CKLTCamState::SetEnabled(BOOL enabled)
{
    CKLTControl::SetEnabled(enabled);
    for (auto& button : m_buttons)
        button->SetEnabled(enabled);
}

// Checked against the size of the array and not the camera count, so a hidden button can be had
// too. The row keeps ownership.
CKLTBitmapButton* CKLTCamState::GetCameraButton(int index)
{
    return (index >= 0 && index < kMaxCameras) ? m_buttons[size_t(index)].get() : nullptr;
}

// Empty until Refresh has placed the button. A button hidden by a smaller count keeps its last
// rectangle.
CRect CKLTCamState::GetButtonRect(int index) const
{
    return (index >= 0 && index < kMaxCameras) ? m_buttonRects[size_t(index)] : CRect();
}

// ---- layout and drawing ----

void CKLTCamState::RedrawNow()
{
    if (IsWindowThere())
        ::RedrawWindow(m_hWnd, nullptr, nullptr, kRedrawNow);
}

// Without a window there is nothing to lay out, and the settings wait in the members. With one,
// the whole row is worked out afresh, so it can be called after any change and as often as needed.
void CKLTCamState::Refresh()
{
    if (IsWindowThere()) {
        CRect client;
        CWnd::GetClientRect(&client);
        int textHeight = 0;
        {
            CClientDC dc(this);
            LOGFONT lf;
            GetLogFont(&lf);
            CFont font;
            // old stays null when the font could not be made, and the text is then measured in the
            // device context's own font. The old font goes back before the new one is destroyed at
            // the end of the block.
            CFont* old = font.CreateFontIndirect(&lf) ? dc.SelectObject(&font) : nullptr;
            textHeight = dc.GetTextExtent(CString("1")).cy;
            if (old)
                dc.SelectObject(old);
        }
        // The number's line and the gap lie above the buttons: a text height of 13 and a gap of 3
        // put the top of the buttons at 16.
        const int top = client.top + textHeight + m_nSpaceBetweenTextAndButtons;
        const int bottom = client.bottom;

        AddBitmap(m_nPictureUp);
        CSize size;
        // Without an up picture there is no width to lay out by, so the buttons stay as they were.
        // The count test also guards the index m_nNumberOfCameras - 1 further down.
        if (HasBitmap(m_nPictureUp) && GetBitmapSize(m_nPictureUp, &size) && m_nNumberOfCameras > 0) {
            const int w = size.cx;
            for (int i = 0; i < m_nNumberOfCameras; ++i) {
                // A 20 pixel picture and a gap of 2 give button 0 the span 0 to 20, button 1 the
                // span 22 to 42 and button 15 the span 330 to 350.
                CRect rect((w + m_nSpaceBetweenButtons) * i, top, (w + m_nSpaceBetweenButtons) * (i + 1), bottom);
                rect.right -= m_nSpaceBetweenButtons;
                m_buttonRects[size_t(i)] = rect;
                CKLTBitmapButton& button = *m_buttons[size_t(i)];
                button.SetRedrawControl(FALSE);
                // Refresh also runs on every resize, so a window that exists is moved and not made
                // again. The control id is the camera index, and OnWndMsg reads the wParam of
                // WM_KLTBUTTON_CHECK as such an index.
                if (button.m_hWnd && ::IsWindow(button.m_hWnd))
                    button.MoveWindow(rect);
                else
                    button.Create(UINT(i), rect, this);
                button.SetButtonStyle(CKLTBitmapButton::kCheckBox);
                button.SetPictureUp(m_nPictureUp);
                button.SetPictureDown(m_nPictureDown);
                button.SetPictureSelected(m_nPictureSelected);
                button.SetPictureRollover(m_nPictureRollover);
                button.SetPictureDisabled(m_nPictureDisabled);
                button.SetPictureDisabledAndSelected(m_nPictureDisabledAndSelected);
                button.SetPictureDownAndSelected(m_nPictureDownAndSelected);
                button.SetPictureIntermediate(m_nPictureIntermediate);
                button.ReloadPictures();
                button.SetUseDrawFrame(FALSE);
                button.SetRedrawControl(TRUE);
                button.SetUseFocus(GetUseFocus());
                button.SetUseAmbientBackColor(GetUseAmbientBackColor());
                button.SetBackColor(GetBackColor());
                button.ShowWindow(SW_SHOW);
            }
            // Buttons beyond the count are hidden (a count made smaller leaves them behind).
            for (int i = m_nNumberOfCameras; i < kMaxCameras; ++i)
                if (m_buttons[size_t(i)]->m_hWnd && ::IsWindow(m_buttons[size_t(i)]->m_hWnd))
                    m_buttons[size_t(i)]->ShowWindow(SW_HIDE);
            CRect window;
            CWnd::GetWindowRect(&window);
            // The row ends at the last button's right edge with no gap after it, at 350 in the
            // example of 16 buttons.
            const int width = m_buttonRects[size_t(m_nNumberOfCameras - 1)].right;
            // Setting the size brings WM_SIZE, which calls Refresh again. The comparison ends that
            // circle: the second pass finds the width already right.
            if (window.Width() != width)
                ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        for (int i = 0; i < m_nNumberOfCameras; ++i) {
            CKLTBitmapButton& button = *m_buttons[size_t(i)];
            if (!button.m_hWnd)
                continue;
            // Tips belong to cameras by position. A camera past the end of the list gets an empty
            // text, which also replaces a tip from a longer list set before.
            button.SetToolTip(size_t(i) < m_toolTips.size() ? m_toolTips[size_t(i)].c_str() : "");
        }
        RedrawNow();
    }
    CKLTControl::Refresh();
}

void CKLTCamState::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = dis ? CDC::FromHandle(dis->hDC) : nullptr;
    if (!dc) {
        KLTTrace("");
        return;
    }
    // RestoreDC at the end takes the local font out of the device context before that font is
    // destroyed.
    const int saved = dc->SaveDC();
    LOGFONT lf;
    GetLogFont(&lf);
    CFont font;
    if (font.CreateFontIndirect(&lf))
        dc->SelectObject(&font);
    dc->SetBkColor(GetColor(-1));
    dc->SetBkMode(OPAQUE);
    CRect client;
    CWnd::GetClientRect(&client);
    dc->FillSolidRect(&client, GetColor(-1));
    const BOOL focused = HasFocus();
    for (int i = 0; i < m_nNumberOfCameras; ++i) {
        const CRect& button = m_buttonRects[size_t(i)];
        // A camera that Refresh has not placed yet has an empty rectangle and gets no number.
        if (button.IsRectEmpty())
            continue;
        CString number;
        number.Format("%d", i + 1);
        const CSize extent = dc->GetTextExtent(number);
        // The same gap Refresh left above the buttons is taken off again: a button top of 16 and a
        // gap of 3 put the bottom of the number at 13. Across, a digit 6 wide over the button from
        // 22 to 42 starts at 29.
        const int bottom = button.top - m_nSpaceBetweenTextAndButtons;
        const int left = button.left + (button.Width() - extent.cx) / 2;
        CRect text(left, bottom - extent.cy, left + extent.cx, bottom);
        const BOOL enabled = m_buttons[size_t(i)]->GetEnabled();
        if (enabled) {
            dc->SetTextColor((focused && i == m_nFocusIndex) ? GetColor(1) : GetColor(-2));
            dc->DrawText(number, &text, DT_SINGLELINE | DT_CENTER | DT_BOTTOM);
        } else {
            DrawControlText(dc, number, text, DT_SINGLELINE | DT_CENTER | DT_BOTTOM, FALSE, GetColor(-1));
        }
        // The focus index may rest on a disabled camera; it is then drawn with neither the focus
        // colour nor the mark.
        if (i == m_nFocusIndex && enabled && focused && GetUseFocus() != 0) {
            CRect mark = text;
            mark.InflateRect(1, 1);
            DrawDottedRect(dc, mark, TRUE, GetColor(-2));
        }
    }
    dc->RestoreDC(saved);
}

// ---- messages ----

void CKLTCamState::Notify(int index)
{
    // SendMessage returns only after the parent has handled the change, and the parent may read
    // the states meanwhile. They must therefore be final before this is called.
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessage(parent, WM_KLTCAMSTATE_CHANGED, WPARAM(::GetDlgCtrlID(m_hWnd)), LPARAM(index));
}

void CKLTCamState::OnKeyDown(WPARAM key)
{
    const int count = std::min(m_nNumberOfCameras, int(kMaxCameras));
    if (key == VK_LEFT || key == VK_UP) {
        // Stops at the nearest enabled camera: with camera 1 disabled, the left key goes from 2 to
        // 0. When none is found the index stays, and the search does not wrap round.
        for (int i = m_nFocusIndex - 1; i >= 0; --i)
            if (m_buttons[size_t(i)]->GetEnabled()) {
                m_nFocusIndex = i;
                break;
            }
        RedrawNow();
    } else if (key == VK_RIGHT || key == VK_DOWN) {
        for (int i = m_nFocusIndex + 1; i < count; ++i)
            if (m_buttons[size_t(i)]->GetEnabled()) {
                m_nFocusIndex = i;
                break;
            }
        RedrawNow();
    } else if (key == VK_SPACE && m_nFocusIndex < count) {
        CKLTBitmapButton& button = *m_buttons[size_t(m_nFocusIndex)];
        const int state = button.GetCheck();
        if (m_bUseExclusive) {
            // In exclusive mode the space bar can only move the choice. On the camera already
            // chosen it does nothing and reports nothing.
            if (state == 0) {
                for (int i = 0; i < count; ++i)
                    if (m_buttons[size_t(i)]->GetCheck() == 1)
                        m_buttons[size_t(i)]->SetCheck(0);
                button.SetCheck(1);
                Notify(m_nFocusIndex);
            }
        } else {
            // An intermediate camera becomes checked, like an unchecked one.
            button.SetCheck(state == 1 ? 0 : 1);
            Notify(m_nFocusIndex);
        }
    }
}

void CKLTCamState::OnButtonCheck(int index, int state)
{
    if (index < 0 || index >= std::min(m_nNumberOfCameras, int(kMaxCameras)))
        return;
    // A click also moves the keyboard position, so the arrow keys go on from the clicked camera.
    m_nFocusIndex = index;
    RedrawNow();
    ::SetFocus(m_hWnd);
    if (!m_bUseExclusive) {
        Notify(index);
        return;
    }
    if (state == 1) {
        // The others are cleared before the report, so that a parent asking for GetCheckedMask
        // finds a single bit. Intermediate cameras are left as they are.
        for (int i = 0; i < m_nNumberOfCameras; ++i)
            if (i != index && m_buttons[size_t(i)]->GetCheck() == 1)
                m_buttons[size_t(i)]->SetCheck(0);
        Notify(index);
    } else {
        // The one chosen camera stays chosen: unchecking it is undone without a report.
        m_buttons[size_t(index)]->SetCheck(1);
    }
}

BOOL CKLTCamState::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT r = 0;
    // A case that breaks out of the switch is fully handled and answers r; the rest goes to
    // CButton with its own result.
    switch (message) {
    // Without this answer a dialog would take the arrow keys to move between its controls.
    case WM_GETDLGCODE: r = DLGC_WANTARROWS; break;
    case WM_KEYDOWN:
        // Until the row has had the focus or a click there is no camera to act on, so even the
        // arrow keys go to the base class.
        if (m_nFocusIndex == -1 || !(wParam == VK_LEFT || wParam == VK_UP || wParam == VK_RIGHT || wParam == VK_DOWN || wParam == VK_SPACE))
            return CButton::OnWndMsg(message, wParam, lParam, result);
        OnKeyDown(wParam);
        break;
    case WM_KLTBUTTON_CHECK: OnButtonCheck(int(wParam), int(lParam)); break;
    case WM_SETFOCUS:
        r = DefWindowProc(message, wParam, lParam);
        if (m_nFocusIndex == -1)
            m_nFocusIndex = 0;
        RedrawNow();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: break; // the row itself does not press
    case WM_SIZE:
        // The buttons reach down to the client's bottom edge, so a new size needs a new layout.
        r = DefWindowProc(message, wParam, lParam);
        Refresh();
        break;
    // DrawItem fills the whole client area itself; erasing it first would only make the row
    // flicker.
    case WM_ERASEBKGND: r = TRUE; break;
    default: return CButton::OnWndMsg(message, wParam, lParam, result);
    }
    if (result)
        *result = r;
    return TRUE;
}
