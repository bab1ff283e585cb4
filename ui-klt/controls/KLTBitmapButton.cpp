/*
 * Implements an owner-drawn button that shows either one picture per state or a bevelled frame
 * with a picture on it, and that works as push, check or press-and-hold button. OnWndMsg turns
 * mouse and key messages into state changes, repaints at once through RedrawNow and then notifies
 * the parent window. Painting runs from DrawItem through DrawButtonFace to DrawPicture or
 * DrawFrameFace in an off-screen bitmap. Painting also feeds input: it records the hit-test state
 * and the text rectangle that HitTest uses for the next mouse message. UpdateLayout must run after
 * a change of size, mode or colours, since it sizes the window and rebuilds the frames and picture
 * regions.
 */
#include "ui-klt/controls/KLTBitmapButton.h"

#include "ui-klt/controls/KLTChoiceMark.h"
#include "ui-klt/core/KLTUtil.h"

#include <QWidget>

#include <algorithm>

namespace {
constexpr DWORD kOwnerDrawTabStop = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW; // 0x5001000B
// Used by both Create methods: unlike an attached placeholder, a created button gets no tab stop.
constexpr DWORD kOwnerDrawChild = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;                // 0x5000000B
// RDW_UPDATENOW asks for the paint before RedrawWindow returns, so the new look, and the hit-test
// state that painting records, are in place before a handler goes on.
constexpr UINT kRedrawNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
// The dialog layer's button messages: click, and the check state.
constexpr UINT kButtonClick = 0x00F5, kButtonGetCheck = 0x00F0;
// The high word a parent's DM_GETDEFID reply must carry before its low word counts as the id of
// the default button.
constexpr LRESULT kHasDefaultId = 0x534B;

// What the dialog's keys do with the button: a choice of a group (its wrapper marks it) takes the
// arrow keys' choice; a push button tells whether it is the dialog's default; none keeps Return,
// which goes to the dialog's default button.
UINT DialogCodeOf(HWND button, bool checkStyle, bool pushStyle)
{
    if (checkStyle && ::GetProp(button, kKLTChoiceButtonProp))
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (pushStyle) {
        const HWND parent = ::GetParent(button);
        // Without a parent the reply counts as 0, which fails the high-word test, so the button
        // reports itself as not the default.
        const LRESULT def = parent ? ::SendMessage(parent, DM_GETDEFID, 0, 0) : 0;
        const bool isDefault = HIWORD(DWORD(def)) == kHasDefaultId && int(LOWORD(DWORD(def))) == ::GetDlgCtrlID(button);
        return DLGC_BUTTON | (isDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    }
    return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
}
} // namespace

CKLTBitmapButton::CKLTBitmapButton(CWnd* owner) : CButton(), CKLTControl(owner ? owner : this)
{
    // The ids go straight to the bitmap cache, not through the setters, so no regions are built
    // here. UpdateLayout builds them once a window is attached.
    for (int id : {m_nPictureDisabled, m_nPictureDisabledAndSelected, m_nPictureDown, m_nPictureSelected, m_nPictureUp,
                   m_nPictureFrame, m_nPictureRollover, m_nPictureDownAndSelected, m_nPictureIntermediate})
        AddBitmap(id);
    SetAmbientBackColor(KLT_AMBIENT_BACKCOLOR);
    SetAmbientForeColor(0x000000);
    SetUseFocus(1);
    // 0 frame lines, 1 checked and pressed fill, then three colours the button itself never reads.
    SetColorTable({0x663624, 0x57DAFF, 0xF1C1B0, 0x000000, 0x9C6435});
    m_textRect.SetRectEmpty();
}

CKLTBitmapButton::~CKLTBitmapButton() = default;

// ---- window ----

BOOL CKLTBitmapButton::Create(UINT id, const RECT& rect, CWnd* parent)
{
    if (!parent)
        KLTTrace("");
    // Set before the window exists, so that PreSubclassWindow keeps the rectangle recorded here
    // instead of measuring the client area.
    m_bCreatedByCreate = TRUE;
    m_recordedSize = rect;
    return CWnd::Create("BUTTON", "KLTBitmapButton", kOwnerDrawChild, rect, parent, id);
}

// The style argument is ignored: the window is created with the owner-draw child style whatever
// the caller passes.
BOOL CKLTBitmapButton::Create(LPCTSTR text, DWORD /*style*/, const RECT& rect, CWnd* parent, UINT id)
{
    if (!parent)
        KLTTrace("");
    m_bCreatedByCreate = TRUE;
    m_recordedSize = rect;
    return CWnd::Create("BUTTON", text, kOwnerDrawChild, rect, parent, id);
}

BOOL CKLTBitmapButton::AttachToPlaceholder(UINT id, CWnd* parent)
{
    const BOOL result = SubclassPlaceholder(id, parent, "Button");
    if (IsWindowThere()) {
        // The bits are added to the placeholder's own style, so what the dialog template set, such
        // as a group flag, is kept.
        const DWORD style = DWORD(::GetWindowLongPtr(m_hWnd, GWL_STYLE)) | kOwnerDrawTabStop;
        const DWORD exStyle = DWORD(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE));
        SetStyles(style, exStyle);
        if (QWidget* widget = CWnd::GetWidget())
            widget->setFocusPolicy(Qt::StrongFocus);
    }
    return result;
}

void CKLTBitmapButton::PreSubclassWindow()
{
    // An attached placeholder has no recorded rectangle yet, so its present client size becomes
    // the size that UpdateLayout restores in frame and side-text mode.
    if (!m_bCreatedByCreate && IsWindowThere())
        CWnd::GetClientRect(&m_recordedSize);
    // Rollover and the pressed look follow every mouse move, also without a button held.
    if (QWidget* widget = CWnd::GetWidget())
        widget->setMouseTracking(true);
    UpdateLayout();
    CButton::PreSubclassWindow();
}

// Layout comes first because it may resize the window and rebuild the frames that the repaint
// draws. Without a window only the base class is refreshed.
void CKLTBitmapButton::Refresh()
{
    if (IsWindowThere()) {
        UpdateLayout();
        RedrawNow();
    }
    CKLTControl::Refresh();
}

void CKLTBitmapButton::RedrawNow()
{
    if (IsWindowThere())
        ::RedrawWindow(m_hWnd, nullptr, nullptr, kRedrawNow);
}

void CKLTBitmapButton::SizeWindow(int cx, int cy)
{
    CRect client;
    // Leaving when the size already fits avoids a needless SetWindowPos, which would come back as
    // WM_SIZE and lead to another layout.
    CWnd::GetClientRect(&client);
    if (client.Width() == cx && client.Height() == cy)
        return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Picks the window's size by mode: frame mode and side text use the recorded size, while a plain
// picture button shrinks or grows to its Up picture. If that picture is not loaded, the window
// keeps its size.
void CKLTBitmapButton::UpdateLayout()
{
    if (!IsWindowThere())
        return;
    if (m_bUseDrawFrame) {
        SizeWindow(m_recordedSize.Width(), m_recordedSize.Height());
        // Measured after the resize, because the frames are built for exactly this rectangle.
        CRect client;
        CWnd::GetClientRect(&client);
        // The fifth argument is the frame style: 0 raised, 1 sunken, 3 flat, while 2 falls under
        // the styles drawn with black lines. The frames hold copies of the colours, so a colour
        // change shows only after another layout.
        m_frameNormal.Create(GetColor(-1), client, GetColor(0), 1, 0, 1);
        m_frameChecked.Create(GetColor(1), client, GetColor(0), 1, 1, 1);
        m_frameDisabled.Create(GetColor(-1), client, GetColor(0), 1, 2, 1);
        m_frameDisabledChecked.Create(GetColor(1), client, GetColor(0), 1, 2, 1);
        m_framePressed.Create(GetColor(-1), client, 0x000000, 1, 3, 1);
    } else if (!HasSideText()) {
        CSize size;
        if (HasBitmap(m_nPictureUp) && GetBitmapSize(m_nPictureUp, &size))
            SizeWindow(size.cx, size.cy);
    } else {
        SizeWindow(m_recordedSize.Width(), m_recordedSize.Height());
    }
    BuildRegions();
    SetPicturesKeyingColor(GetKeyingColor());
}

// ---- properties ----

void CKLTBitmapButton::SetUseAllButtonRegions(BOOL use)
{
    m_bUseAllButtonRegions = use;
    // Refresh rebuilds regions only when there is a window; this call covers a button that has
    // none yet.
    BuildRegions();
    Refresh();
}

void CKLTBitmapButton::SetUseDrawFrame(BOOL use)
{
    m_bUseDrawFrame = use;
    UpdateLayout();
    Refresh();
}

void CKLTBitmapButton::SetButtonStyle(int style)
{
    m_nButtonStyle = style;
    Refresh();
}

// Generates one setter per state picture. The member is assigned before LoadPicture, which finds
// the id again through GetPictureId(index); the other way round it would load the old picture.
#define KLT_PICTURE_SETTER(Name, member, index)                                                                       \
    void CKLTBitmapButton::Set##Name(int id)                                                                          \
    {                                                                                                                 \
        member = id;                                                                                                  \
        LoadPicture(index);                                                                                           \
        Refresh();                                                                                                    \
    }
KLT_PICTURE_SETTER(PictureUp, m_nPictureUp, kUp)
KLT_PICTURE_SETTER(PictureDown, m_nPictureDown, kDown)
KLT_PICTURE_SETTER(PictureSelected, m_nPictureSelected, kSelected)
KLT_PICTURE_SETTER(PictureRollover, m_nPictureRollover, kRollover)
KLT_PICTURE_SETTER(PictureDisabled, m_nPictureDisabled, kDisabled)
KLT_PICTURE_SETTER(PictureDisabledAndSelected, m_nPictureDisabledAndSelected, kDisabledSelected)
KLT_PICTURE_SETTER(PictureDownAndSelected, m_nPictureDownAndSelected, kDownSelected)
KLT_PICTURE_SETTER(PictureIntermediate, m_nPictureIntermediate, kIntermediate)
#undef KLT_PICTURE_SETTER

void CKLTBitmapButton::SetPictureFrame(int id)
{
    m_nPictureFrame = id;
    // The frame picture has no state index, so it goes to the cache directly instead of through
    // LoadPicture. It needs no region either, as frame mode hit-tests the client rectangle.
    AddBitmap(id);
    UpdateLayout();
    Refresh();
}

void CKLTBitmapButton::SetShiftText(int pixels)
{
    // The distance from the picture's right edge to the side text; a negative value moves the text
    // over the picture.
    m_nShiftText = pixels;
    Refresh();
}

void CKLTBitmapButton::DoPropExchange(CPropExchange* px)
{
    CKLTControl::DoPropExchange(px);
    BOOL ok = TRUE;
    // The present value serves as the default too, so a property that is not supplied keeps it.
    // The setter runs even when the exchange fails, and one failure keeps ok at FALSE for the
    // trace at the end.
    auto exBool = [&](const char* name, BOOL value, void (CKLTBitmapButton::*set)(BOOL)) {
        ok &= PX_Bool(px, name, value, value) ? TRUE : FALSE;
        (this->*set)(value);
    };
    auto exLong = [&](const char* name, int value, void (CKLTBitmapButton::*set)(int)) {
        long v = value;
        ok &= PX_Long(px, name, v, v) ? TRUE : FALSE;
        (this->*set)(int(v));
    };
    // Both mode flags are exchanged before the pictures, because BuildRegion consults them while
    // each picture is loaded.
    exBool("UseAllButtonRegions", m_bUseAllButtonRegions, &CKLTBitmapButton::SetUseAllButtonRegions);
    exBool("UseDrawFrame", m_bUseDrawFrame, &CKLTBitmapButton::SetUseDrawFrame);
    exLong("ButtonStyle", m_nButtonStyle, &CKLTBitmapButton::SetButtonStyle);
    exLong("PictureDisabled", m_nPictureDisabled, &CKLTBitmapButton::SetPictureDisabled);
    exLong("PictureSelected", m_nPictureSelected, &CKLTBitmapButton::SetPictureSelected);
    exLong("PictureUp", m_nPictureUp, &CKLTBitmapButton::SetPictureUp);
    exLong("PictureDown", m_nPictureDown, &CKLTBitmapButton::SetPictureDown);
    exLong("PictureRollover", m_nPictureRollover, &CKLTBitmapButton::SetPictureRollover);
    exLong("PictureDisabledAndSelected", m_nPictureDisabledAndSelected,
           &CKLTBitmapButton::SetPictureDisabledAndSelected);
    exLong("PictureDownAndSelected", m_nPictureDownAndSelected, &CKLTBitmapButton::SetPictureDownAndSelected);
    exLong("PictureIntermediate", m_nPictureIntermediate, &CKLTBitmapButton::SetPictureIntermediate);
    exLong("PictureFrame", m_nPictureFrame, &CKLTBitmapButton::SetPictureFrame);
    exLong("ShiftText", m_nShiftText, &CKLTBitmapButton::SetShiftText);
    if (!ok)
        KLTTrace("");
}

// ---- check and press state ----

void CKLTBitmapButton::SetCheck(int state)
{
    // The trace only reports the misuse; the state is stored all the same.
    if (IsPushStyle())
        KLTTrace("");
    if (state < 0 || state > 2)
        KLTTrace("");
    // Setting the check from code does not call NotifyCheck. The parent hears of changes made by
    // mouse, keyboard or the dialog's click message.
    m_nCheck = state;
    Refresh();
}

int CKLTBitmapButton::GetCheck()
{
    if (IsPushStyle())
        KLTTrace("");
    return m_nCheck;
}

// A press-and-hold button reports the state last sent to its parent, other styles the live pressed
// look.
BOOL CKLTBitmapButton::GetPressed() { return m_nButtonStyle == kPressHold ? m_bPressState : IsPressed(); }

void CKLTBitmapButton::SetNotifyWindow(HWND window)
{
    if (IsPushStyle())
        KLTTrace("");
    // This window gets WM_KLTBUTTON_CHECK_NOTIFY after the parent has handled its own check
    // message. It is tested with IsWindow at each use, so it may be destroyed first.
    m_hNotify = window;
}

HWND CKLTBitmapButton::GetCheckWindow() { return (IsWindowThere() && IsCheckStyle()) ? m_hWnd : nullptr; }

void CKLTBitmapButton::ReloadPictures()
{
    for (int index : {kUp, kDown, kDisabled, kSelected, kRollover, kDisabledSelected, kDownSelected, kIntermediate})
        LoadPicture(index);
    // The frame picture is outside the indexed ones; its setter also runs the final layout and
    // redraw.
    SetPictureFrame(m_nPictureFrame);
}

int CKLTBitmapButton::GetPictureId(int index)
{
    switch (index) {
    case kUp: return m_nPictureUp;
    case kDown: return m_nPictureDown;
    case kSelected: return m_nPictureSelected;
    case kRollover: return m_nPictureRollover;
    case kDisabled: return m_nPictureDisabled;
    case kDisabledSelected: return m_nPictureDisabledAndSelected;
    case kDownSelected: return m_nPictureDownAndSelected;
    case kIntermediate: return m_nPictureIntermediate;
    default: KLTTrace(""); return 0;
    }
}

// State 2 goes to 1, as 0 does, so a user's click never leads to the intermediate state.
void CKLTBitmapButton::ToggleCheck() { m_nCheck = m_nCheck == 1 ? 0 : 1; }

// Codes 0 and 1 are release and press by mouse, 2 and 3 the same by the space key. The parent
// receives just the resulting TRUE or FALSE, not which device caused it.
void CKLTBitmapButton::SetPressState(int code)
{
    switch (code) {
    case 0:
    case 2: m_bPressState = FALSE; break;
    case 1:
    case 3: m_bPressState = TRUE; break;
    default: KLTTrace(""); break;
    }
    SendToParent(WM_KLTBUTTON_PRESS, LPARAM(m_bPressState));
}

// SendMessage returns after the parent's handler has run, so that handler can change this button
// or move the focus before the caller continues. The callers therefore settle their own state
// first.
void CKLTBitmapButton::SendToParent(UINT message, LPARAM value)
{
    if (!IsWindowThere())
        return;
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessage(parent, message, WPARAM(::GetDlgCtrlID(m_hWnd)), value);
}

void CKLTBitmapButton::NotifyClick()
{
    if (GetEnabled())
        SendToParent(WM_KLTBUTTON_CLICK, 0);
}

void CKLTBitmapButton::NotifyCheck()
{
    if (!GetEnabled())
        return;
    // Id and state are read before the parent is told, so the second window gets the same values
    // even if the parent's handler changes the check.
    const int id = IsWindowThere() ? ::GetDlgCtrlID(m_hWnd) : 0;
    const int state = m_nCheck;
    SendToParent(WM_KLTBUTTON_CHECK, LPARAM(state));
    if (m_hNotify && ::IsWindow(m_hNotify))
        ::SendMessage(m_hNotify, WM_KLTBUTTON_CHECK_NOTIFY, WPARAM(id), LPARAM(state));
}

// ---- pictures, regions and hit testing ----

void CKLTBitmapButton::LoadPicture(int index)
{
    const int id = GetPictureId(index);
    AddBitmap(id);
    // The pictures left out, rollover and the two disabled ones, never become the hit-test state:
    // DrawPicture uses the Up region for rollover and keeps the earlier state while disabled.
    if (index == kUp || index == kDown || index == kSelected || index == kDownSelected || index == kIntermediate)
        BuildRegion(id, index);
    if (IsWindowThere())
        Refresh();
}

void CKLTBitmapButton::BuildRegion(int id, int index)
{
    // Frame mode hit-tests the client rectangle, so it needs no regions.
    if (m_bUseDrawFrame)
        return;
    // Unless regions are wanted for all states, the Up picture alone decides where the button can
    // be hit, whichever picture is showing.
    if (index == kUp || m_bUseAllButtonRegions)
        BuildBitmapRegion(id, FALSE);
}

void CKLTBitmapButton::BuildRegions()
{
    BuildRegion(m_nPictureUp, kUp);
    BuildRegion(m_nPictureDown, kDown);
    BuildRegion(m_nPictureSelected, kSelected);
    BuildRegion(m_nPictureDownAndSelected, kDownSelected);
    BuildRegion(m_nPictureIntermediate, kIntermediate);
}

void CKLTBitmapButton::SetPicturesKeyingColor(COLORREF color)
{
    for (int id : {m_nPictureUp, m_nPictureDown, m_nPictureSelected, m_nPictureDownAndSelected, m_nPictureIntermediate})
        SetBitmapKeyingColor(id, color);
}

BOOL CKLTBitmapButton::HitTest(CPoint point)
{
    if (m_bUseDrawFrame) {
        CRect client;
        CWnd::GetClientRect(&client);
        return client.PtInRect(point);
    }
    POINT p = point;
    // The state recorded by the last paint, so the test follows the picture the user sees when
    // each state has its own region.
    const int id = GetPictureId(m_nHitTestState);
    if (HasBitmap(id) && PtInBitmapRegion(id, &p))
        return TRUE;
    // The text beside the picture is clickable too. The rectangle is empty until a paint has
    // placed side text, and an empty rectangle contains no point.
    return m_textRect.PtInRect(point);
}

void CKLTBitmapButton::CaptureMouse()
{
    if (::GetCapture() != m_hWnd)
        ::SetCapture(m_hWnd);
}

void CKLTBitmapButton::ReleaseMouse()
{
    // While the mouse is over a button with a rollover picture the capture is kept, since the
    // button must see the move that leaves it to drop the rollover look.
    if (m_bHovered && m_nPictureRollover != 0)
        return;
    if (::GetCapture() == m_hWnd && !::ReleaseCapture())
        KLTTrace("");
}

// ---- drawing ----

void CKLTBitmapButton::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = dis ? CDC::FromHandle(dis->hDC) : nullptr;
    if (!dc) {
        KLTTrace("");
        return;
    }
    CRect client;
    CKLTControl::GetClientRect(&client);
    const BOOL enabled = GetEnabled();
    // A press under way when the button is disabled is dropped here, so a later mouse or key
    // release does not count as a click.
    if (!enabled) {
        m_bMouseDown = FALSE;
        m_bSpaceDown = FALSE;
    }
    // The face is composed off screen and copied in one step, which avoids flicker.
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(dc))
        KLTTrace("");
    if (!bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height()))
        KLTTrace("");
    CBitmap* old = memory.SelectObject(&bitmap);
    // The face starts as what lies behind the button; where the window's pixels cannot be read
    // back, it starts as the button's background colour.
    if (!memory.BitBlt(0, 0, client.Width(), client.Height(), dc, client.left, client.top, SRCCOPY))
        memory.FillSolidRect(&client, GetColor(-1));
    DrawButtonFace(&memory, client);

    // The window layer redraws the whole face for a focus change; it is the focus item action.
    int itemAction = int(dis->itemAction);
    const bool focused = (dis->itemState & ODS_FOCUS) != 0;
    // A focus state that differs from the last paint is passed to ShouldShowFocus as a focus
    // action, whatever action the draw message named.
    if (focused != m_bHadFocus)
        itemAction = int(ODA_FOCUS);
    m_bHadFocus = focused;
    if (enabled && ShouldShowFocus(itemAction, m_bMouseDown)) {
        if (HasSideText()) {
            if (!m_textRect.IsRectEmpty())
                DrawDottedRect(&memory, m_textRect, TRUE, GetColor(-2));
        } else {
            DrawFocusFrame(&memory, client);
        }
    }
    dc->BitBlt(client.left, client.top, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap must be out of the DC before both are destroyed: it is declared last and so goes
    // first, and GDI does not delete a bitmap that is still selected.
    memory.SelectObject(old);
}

void CKLTBitmapButton::DrawButtonFace(CDC* dc, CRect rect)
{
    const CString& text = GetTextRef();
    const BOOL enabled = GetEnabled();
    CRect face = rect;
    if (m_bUseDrawFrame) {
        DrawFrameFace(dc, face);
    } else {
        // The face takes the size of the picture for the hit-test state recorded so far;
        // DrawPicture updates that state further down. Without a loaded picture the face is the
        // whole client area.
        const int id = GetPictureId(m_nHitTestState);
        CSize size;
        if (HasBitmap(id) && GetBitmapSize(id, &size))
            face = CRect(face.left, face.top, face.left + size.cx, face.top + size.cy);
        if (HasSideText() && !text.IsEmpty()) {
            // Side text moves the picture down by 2 pixels. The background is filled first, as the
            // text lies outside the picture.
            face.OffsetRect(0, 2);
            dc->FillSolidRect(&rect, GetColor(-1));
        }
        DrawPicture(dc, face);
    }
    // The shift comes after the picture is drawn, so it moves just the text, by 2 pixels right and
    // down while pressed.
    if (IsPressed() && !HasSideText())
        face.OffsetRect(2, 2);

    LOGFONT lf;
    GetLogFont(&lf);
    CFont font;
    CFont* oldFont = nullptr;
    // If the font cannot be created, the text is drawn in whatever font the DC already has.
    if (font.CreateFontIndirect(&lf)) {
        oldFont = dc->SelectObject(&font);
        if (!oldFont)
            KLTTrace("");
    }
    dc->SetTextColor(GetColor(-2));
    dc->SetBkMode(TRANSPARENT);

    CRect textRect = face;
    int hAlign = 1;
    if (HasSideText() && !m_bUseDrawFrame) {
        // Measured once the font is selected, as the extent depends on it. With a picture ending
        // at 16, a shift of 4 and text 50 wide, the text rectangle runs from 20 to 70.
        const CSize extent = dc->GetTextExtent(text);
        textRect = CRect(face.right + m_nShiftText, face.top, face.right + m_nShiftText + extent.cx, face.bottom);
        if (extent.cy > textRect.Height()) {
            // Rounded up so that the text is not cut off: text 16 high in a face of 13 grows by (3
            // + 1) / 2 = 2 at top and bottom, giving 17.
            const int grow = (extent.cy - textRect.Height() + 1) / 2;
            textRect.top -= grow;
            textRect.bottom += grow;
        }
        // Kept for later: HitTest accepts clicks in it and DrawItem puts the focus rectangle
        // around it.
        m_textRect = textRect;
        hAlign = 0;
    } else {
        m_textRect.SetRectEmpty();
    }

    // The colour behind the text, passed on for disabled drawing: the checked fill when checked,
    // but the plain background for side text, which stands beside the face and not on it.
    COLORREF disabledColor = GetColor(-1);
    if (IsChecked())
        disabledColor = GetColor(1);
    if (HasSideText())
        disabledColor = GetColor(-1);

    if (!HasSideText()) {
        const int grow = enabled ? 1 : 2;
        textRect.right += grow;
        textRect.bottom += grow;
    }
    DrawTextLines(text, dc, textRect, hAlign, 1, GetSingleLine(), FALSE, enabled, disabledColor);
    // The local font is destroyed on return, so the DC must let go of it first.
    if (oldFont)
        dc->SelectObject(oldFont);
}

void CKLTBitmapButton::DrawPicture(CDC* dc, const CRect& rect)
{
    const BOOL enabled = GetEnabled();
    int picture = 0;
    // Starts from the recorded state, because the disabled branch picks a picture without choosing
    // a region.
    int state = m_nHitTestState;
    if (enabled) {
        // The order of the tests is the priority. A checked and pressed button without its own
        // picture for that falls through to the Selected picture, and pressing wins over rollover,
        // which wins over the intermediate state.
        if (IsChecked() && IsPressed() && m_nPictureDownAndSelected != 0) {
            picture = m_nPictureDownAndSelected;
            state = kSelected;
        } else if (IsChecked()) {
            picture = m_nPictureSelected;
            state = kSelected;
        } else if (IsPressed() && IsCheckStyle() && m_nPictureDown != 0) {
            picture = m_nPictureDown;
            state = kDown;
        } else if (IsPressed() && IsCheckStyle()) {
            // With no Down picture, a pressed check-style button already shows the look it will
            // have once checked.
            picture = m_nPictureSelected;
            state = kSelected;
        } else if (IsPressed()) {
            picture = m_nPictureDown;
            state = kDown;
        } else if (m_nPictureRollover != 0 && m_bHovered) {
            picture = m_nPictureRollover;
            state = kUp;
        } else if (IsCheckStyle() && m_nCheck == 2 && m_nPictureIntermediate != 0) {
            picture = m_nPictureIntermediate;
            state = kIntermediate;
        } else {
            picture = m_nPictureUp;
            state = kUp;
        }
    } else {
        picture = IsChecked() ? m_nPictureDisabledAndSelected : m_nPictureDisabled;
    }
    // Recorded before the early returns below, so hit testing follows the state even when its
    // picture is not loaded.
    m_nHitTestState = m_bUseAllButtonRegions ? state : kUp;
    if (!HasBitmap(picture))
        return;
    CBitmap* bitmap = GetBitmap(picture);
    if (!bitmap)
        return;
    const COLORREF key = GetKeyingColor();
    const COLORREF back = GetColor(-1);
    DrawTransparentBitmap(dc, rect.left, rect.top, rect.Width(), rect.Height(), HBITMAP(*bitmap), 0, 0, &key, &back,
                          nullptr, nullptr, FALSE);
}

void CKLTBitmapButton::DrawFrameFace(CDC* dc, const CRect& rect)
{
    const BOOL enabled = GetEnabled();
    CKLTDrawFrame* frame = &m_frameNormal;
    int offset = 0;
    COLORREF fill = GetColor(-1);
    // A check-style button looks checked as soon as it is pressed. The offset of 2 moves the
    // picture along with the sunken or flat face.
    if (IsChecked() || (IsPressed() && IsCheckStyle())) {
        frame = &m_frameChecked;
        offset = 2;
        fill = GetColor(1);
    } else if (IsPressed()) {
        frame = &m_framePressed;
        offset = 2;
    } else if (m_nPictureRollover != 0 && m_bHovered) {
        // No frame means a flat fill of the whole face, which is the rollover look in frame mode.
        frame = nullptr;
    }
    COLORREF light = 0, dark = 0;
    // Comes last so that it overrides the pressed and rollover choices above. The two shades of
    // the fill colour turn the picture into a two-colour silhouette.
    if (!enabled) {
        frame = IsChecked() ? &m_frameDisabledChecked : &m_frameDisabled;
        light = ShadeColor(0, fill);
        dark = ShadeColor(3, fill);
    }
    if (frame)
        frame->Draw(dc);
    else
        dc->FillSolidRect(&rect, fill);
    if (!HasBitmap(m_nPictureFrame))
        return;
    CBitmap* bitmap = GetBitmap(m_nPictureFrame);
    CSize size;
    if (!bitmap || !GetBitmapSize(m_nPictureFrame, &size))
        return;
    const CRect at = BitmapRectInRect(bitmap, rect);
    const COLORREF key = GetKeyingColor();
    DrawTransparentBitmap(dc, at.left + offset, at.top + offset, size.cx, size.cy, HBITMAP(*bitmap), 0, 0, &key, &fill,
                          enabled ? nullptr : &light, enabled ? nullptr : &dark, FALSE);
}

void CKLTBitmapButton::DrawFocusFrame(CDC* dc, const CRect& rect)
{
    // The inset is a fifth of the shorter side, at most 4: a side of 15 gives 3, and 20 or more
    // gives 4.
    const int m = std::min(rect.Width(), rect.Height());
    const int inset = m > 20 ? 4 : m / 5;
    CRect r = rect;
    r.DeflateRect(inset, inset);
    DrawDottedRect(dc, r, FALSE, GetColor(-2));
}

// ---- messages ----

BOOL CKLTBitmapButton::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Runs ahead of the switch so that the tooltip sees messages handled here as well as those
    // passed to the base class.
    RelayToolTipEvent(message, wParam, lParam, result);
    LRESULT r = 0;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: r = OnLButtonDown(message, wParam, lParam); break;
    case WM_LBUTTONUP: r = OnLButtonUp(wParam, lParam); break;
    case WM_MOUSEMOVE: r = OnMouseMove(wParam, lParam); break;
    case WM_CAPTURECHANGED:
        // Takes the capture back when it was dropped, with no new holder, in the middle of a
        // press; otherwise a release outside the window would go unseen.
        if (!::GetCapture() && m_bMouseDown && HasFocus())
            ::SetCapture(m_hWnd);
        r = DefWindowProc(message, wParam, lParam);
        break;
    case WM_KEYDOWN: r = OnKeyDown(wParam, lParam); break;
    case WM_KEYUP: r = OnKeyUp(wParam, lParam); break;
    case WM_KILLFOCUS:
        // Losing the focus with space held completes the press as a release would, including the
        // toggle and the notification, because the real key-up will go to another window.
        if (m_bSpaceDown)
            OnKeyUp(VK_SPACE, 0);
        r = DefWindowProc(message, wParam, lParam);
        break;
    // Reports the background as erased; DrawItem paints the whole client area itself.
    case WM_ERASEBKGND: r = TRUE; break;
    case WM_SIZE: r = OnSize(wParam, lParam); break;
    case WM_GETDLGCODE: r = LRESULT(DialogCodeOf(m_hWnd, IsCheckStyle(), IsPushStyle())); break;
    case kButtonClick:
        // The dialog's keys click as the mouse does: a choice moved to by an arrow key.
        if (GetEnabled()) {
            if (IsCheckStyle()) {
                // Same order as for the mouse: toggle, repaint, then notify, so that the parent's
                // handler finds the new state both stored and on screen.
                ToggleCheck();
                RedrawNow();
                NotifyCheck();
            } else if (m_nButtonStyle != kPressHold) {
                NotifyClick();
            }
        }
        break;
    case kButtonGetCheck: r = IsCheckStyle() ? m_nCheck : 0; break;
    // Messages not handled here return directly, so the base class sets the result itself.
    default: return CButton::OnWndMsg(message, wParam, lParam, result);
    }
    if (result)
        *result = r;
    return TRUE;
}

LRESULT CKLTBitmapButton::OnLButtonDown(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A disabled window receives no input; a message sent to it anyway starts no press.
    if (GetEnabled() && HitTest(PointFromLParam(lParam))) {
        // Set before the redraw, which is what makes the pressed look appear.
        m_bMouseDown = TRUE;
        CaptureMouse();
        if (m_nButtonStyle == kPressHold)
            SetPressState(1);
        RedrawNow();
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CKLTBitmapButton::OnLButtonUp(WPARAM wParam, LPARAM lParam)
{
    const CPoint point = PointFromLParam(lParam);
    // The flag is cleared below, but the notification after default processing still has to know
    // that the press began here.
    const BOOL wasDown = m_bMouseDown;
    if (wasDown && HitTest(point) && IsCheckStyle())
        ToggleCheck();
    if (m_bMouseDown) {
        // Must be cleared before ReleaseMouse: the WM_CAPTURECHANGED that follows would otherwise
        // find a press under way and take the capture again.
        m_bMouseDown = FALSE;
        RedrawNow();
        ReleaseMouse();
    }
    const LRESULT r = DefWindowProc(WM_LBUTTONUP, wParam, lParam);
    // Default processing may have destroyed the window, so it is checked again. A release outside
    // the hit area notifies nobody.
    if (wasDown && IsWindowThere() && HitTest(point)) {
        if (m_nButtonStyle == kPressHold)
            SetPressState(0);
        else if (IsCheckStyle())
            NotifyCheck();
        else
            NotifyClick();
    }
    return r;
}

LRESULT CKLTBitmapButton::OnMouseMove(WPARAM wParam, LPARAM lParam)
{
    const BOOL inside = HitTest(PointFromLParam(lParam));
    // Acts on entering and leaving, not on each move, which keeps redraws and press messages to
    // one per crossing.
    if (inside != m_bHovered) {
        m_bHovered = inside;
        if (m_bMouseDown || m_nPictureRollover != 0)
            RedrawNow();
        // Dragging off a held button sends a release and dragging back a new press, so letting go
        // outside needs no further message.
        if (m_nButtonStyle == kPressHold && m_bMouseDown)
            SetPressState(inside ? 1 : 0);
        // The capture also brings in moves outside the window, without which leaving would go
        // unnoticed. On leaving, the check below gives it up unless the left button is still held.
        if (m_nPictureRollover != 0)
            CaptureMouse();
    }
    if (!inside && !(wParam & MK_LBUTTON) && m_nPictureRollover != 0)
        ReleaseMouse();
    return DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
}

LRESULT CKLTBitmapButton::OnKeyDown(WPARAM wParam, LPARAM lParam)
{
    // Auto-repeat is ignored, so holding the space key sends a single press.
    if (wParam == VK_SPACE && !(lParam & KF_REPEAT_BIT) && GetEnabled()) {
        if (m_nButtonStyle == kPressHold)
            SetPressState(3);
        m_bSpaceDown = TRUE;
        RedrawNow();
    }
    return DefWindowProc(WM_KEYDOWN, wParam, lParam);
}

LRESULT CKLTBitmapButton::OnKeyUp(WPARAM wParam, LPARAM lParam)
{
    // Only a space that went down on this button completes a press: a space pressed elsewhere and
    // released here (after Tab) is no click.
    if (wParam != VK_SPACE || !m_bSpaceDown)
        return DefWindowProc(WM_KEYUP, wParam, lParam);
    if (IsCheckStyle())
        ToggleCheck();
    // Cleared before the notification: if the parent's handler moves the focus, for instance by
    // opening a dialog, WM_KILLFOCUS would otherwise complete the same press a second time.
    m_bSpaceDown = FALSE;
    RedrawNow();
    const LRESULT r = DefWindowProc(WM_KEYUP, wParam, lParam);
    if (m_nButtonStyle == kPressHold)
        SetPressState(2);
    else if (IsCheckStyle())
        NotifyCheck();
    else
        NotifyClick();
    return r;
}

LRESULT CKLTBitmapButton::OnSize(WPARAM wParam, LPARAM lParam)
{
    const LRESULT r = DefWindowProc(WM_SIZE, wParam, lParam);
    // Refresh may resize the window through UpdateLayout, which sends WM_SIZE again; the flag
    // stops that nested message from starting another round.
    if (!IsWindowThere() || m_bInSize)
        return r;
    m_bInSize = true;
    // A frame-mode or check-style button keeps the size it is given: that becomes its size.
    if (m_bUseDrawFrame || HasSideText())
        m_recordedSize = CRect(m_recordedSize.TopLeft(), CSize(LOWORD(DWORD(lParam)), HIWORD(DWORD(lParam))));
    // A plain picture button did not record the new size, so this layout returns it to the size of
    // its Up picture.
    Refresh();
    m_bInSize = false;
    return r;
}
