/*
 * Makes a Qt widget and a window-layer window act as one control. CreateWidgetWindow hands the
 * existing widget to a window class that adopts it, subclasses the new window and calls
 * InitControl; after that Create, ReplacePlaceholder or MakePopup puts the control in place.
 * Colours flow one way: an ambient, text or background setter stores its colour in the base,
 * BuildColorTable derives 17 entries, and Refresh has BuildPalette spread them over the QPalette
 * roles and ApplyFont set the font. m_bCreated holds the palette back until InitControl has filled
 * the table, and m_bMoving drops moves asked for during a move.
 */
#include "ui-klt/hosting/KLTQTControl.h"

#include "ui-klt/core/KLTUtil.h"

#include <QFont>
#include <QFrame>
#include <QWidget>

#include <cstring>

namespace {

// The window class whose windows are hosted widgets: the creation parameter is the widget.
void registerHostClass()
{
    // The window system keeps the class once registered.
    if (::IsWindowClassRegistered(KLT_QT_WIDGET_CLASS))
        return;
    WindowClassInfo info;
    info.name = KLT_QT_WIDGET_CLASS;
    // The default procedure is enough here: CreateWidgetWindow subclasses the window, so messages
    // pass through OnWndMsg first and end here as default processing.
    info.proc = &::DefWindowProc;
    info.makeWidget = [](const CREATESTRUCT& cs, QWidget* parent) -> QWidget* {
        auto* widget = static_cast<QWidget*>(cs.lpCreateParams);
        if (widget && parent)
            widget->setParent(parent);
        return widget;
    };
    // The widget is a base part of the control object, not a heap object of its own, so the window
    // must not delete it.
    info.programOwnsWidget = true;
    RegisterWindowClass(info);
}

// Every colour role a group carries; those the table leaves unset are black, as in a colour
// group built from nothing.
constexpr QPalette::ColorRole kClassicRoles[] = {
    QPalette::WindowText, QPalette::Button, QPalette::Light, QPalette::Midlight, QPalette::Dark,
    QPalette::Mid, QPalette::Text, QPalette::BrightText, QPalette::ButtonText, QPalette::Base,
    QPalette::Window, QPalette::Shadow, QPalette::Highlight, QPalette::HighlightedText,
    QPalette::Link, QPalette::LinkVisited};

} // namespace

BEGIN_MESSAGE_MAP(CKLTQTControl, CWnd)
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CKLTQTControl::CKLTQTControl() : CWnd(), CKLTControl(this) {}

CKLTQTControl::~CKLTQTControl()
{
    // The concrete control has destroyed the window already (its Qt part is gone by now).
    if (m_hWnd)
        KLTTrace("");
}

// The handle test lets a destructor call this even when creation failed or the window has already
// gone with its dialog.
void CKLTQTControl::DestroyWidgetWindow()
{
    if (m_hWnd)
        CWnd::DestroyWindow();
}

// ---- creation ----

BOOL CKLTQTControl::CreateWidgetWindow()
{
    // GetWidget is pure virtual in this class, so this method can run only once the concrete
    // constructor's body has been reached.
    QWidget* widget = GetWidget();
    if (!widget) {
        KLTTrace("");
        return FALSE;
    }
    registerHostClass();
    // The widget starts enabled and updating.
    widget->setEnabled(true);
    widget->setUpdatesEnabled(true);
    widget->setFocusPolicy(Qt::StrongFocus);
    // The widget travels as the creation parameter, which makeWidget reads back from
    // lpCreateParams; no second widget is made.
    HWND h = ::CreateWindowEx(0, KLT_QT_WIDGET_CLASS, "", 0, 10, 10, 100, 100, nullptr, 0, widget);
    if (!h) {
        KLTTrace("");
        return FALSE;
    }
    // Only WS_CHILD: hidden until a dialog places it.
    ::SetWindowLongPtr(h, GWL_STYLE, LONG_PTR(WS_CHILD));
    ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    if (!SubclassWindow(h))
        KLTTrace("");
    widget->setGeometry(10, 10, 100, 100);
    InitControl();
    return TRUE;
}

// The two ambient setters already rebuild the table and refresh, but m_bCreated is still FALSE
// then, so they apply only the font. The palette is built once, by the Refresh at the end.
void CKLTQTControl::InitControl()
{
    SetAmbientBackColor(KLT_QT_AMBIENT_BACKCOLOR);
    SetAmbientForeColor(KLT_QT_AMBIENT_FORECOLOR);
    BuildColorTable();
    m_bCreated = TRUE;
    // The widget shows the library's colours from the start, not only after the first change.
    Refresh();
}

// Replaces the whole table from the current background and text colours. Entries 14 and 15 get
// their fixed values again, so a colour given to SetDisabledBackColor or SetDisabledTextColor
// lasts until the next rebuild.
void CKLTQTControl::BuildColorTable()
{
    const COLORREF back = GetColor(-1);
    const COLORREF text = GetColor(-2);
    std::vector<COLORREF> t(17);
    t[0] = back;
    t[1] = text;
    t[2] = back;
    t[3] = text;
    t[4] = back;
    t[5] = text;
    t[6] = ShadeColor(1, back);
    t[7] = ShadeColor(0, back);
    t[8] = ShadeColor(3, back);
    t[9] = text;
    t[10] = ShadeColor(2, back);
    t[11] = 0xFAFAFA;
    t[12] = 0x000000;
    t[13] = text;
    t[14] = 0x633B15;
    t[15] = 0xF1C1B0;
    t[16] = 0x808080;
    SetColorTable(t);
}

// ---- palette ----

void CKLTQTControl::FillGroup(QPalette::ColorGroup group, const std::vector<QColor>& v, bool disabled)
{
    // m_palette is kept between calls, so the group is blacked out first; otherwise a role left
    // unset below would show its colour from an earlier build.
    for (auto role : kClassicRoles)
        m_palette.setColor(group, role, QColor(Qt::black));
    // The indexes refer to the list BuildPalette makes: 14 entries (0 to 13) for the enabled
    // groups, 17 for the disabled one. A shorter list leaves the role black instead of reading
    // past the end.
    auto set = [&](QPalette::ColorRole role, std::size_t index) {
        if (index < v.size())
            m_palette.setColor(group, role, v[index]);
    };
    if (!disabled) {
        set(QPalette::WindowText, 1);
        set(QPalette::Button, 4);
        set(QPalette::Light, 6);
        set(QPalette::Midlight, 7);
        set(QPalette::Dark, 8);
        set(QPalette::Mid, 9);
        set(QPalette::Text, 3);
        set(QPalette::BrightText, 13);
        set(QPalette::ButtonText, 5);
        set(QPalette::Base, 2);
        set(QPalette::Shadow, 10);
        set(QPalette::Highlight, 11);
        set(QPalette::HighlightedText, 12);
    } else {
        set(QPalette::WindowText, 15);
        set(QPalette::Button, 14);
        set(QPalette::Light, 3);
        set(QPalette::Midlight, 14);
        set(QPalette::Dark, 3);
        set(QPalette::Mid, 14);
        set(QPalette::Text, 15);
        set(QPalette::ButtonText, 16);
        set(QPalette::Base, 14);
        set(QPalette::Window, 14);
        set(QPalette::Shadow, 14);
        set(QPalette::Highlight, 11);
        set(QPalette::HighlightedText, 12);
    }
}

void CKLTQTControl::BuildActiveGroup(const std::vector<QColor>& v) { FillGroup(QPalette::Active, v, false); }
void CKLTQTControl::BuildInactiveGroup(const std::vector<QColor>& v) { FillGroup(QPalette::Inactive, v, false); }
void CKLTQTControl::BuildDisabledGroup(const std::vector<QColor>& v) { FillGroup(QPalette::Disabled, v, true); }

// Fills either the disabled group or the active and inactive pair, never all three in one call;
// the groups not filled keep what an earlier call gave them.
void CKLTQTControl::BuildPalette()
{
    std::vector<QColor> v;
    for (int i = 0; i <= 13; ++i)
        v.push_back(GetQColor(i));
    // A disabled control is always dimmed; GetProperty276 is asked only when the control is
    // enabled.
    const BOOL dimmed = !GetEnabled() ? TRUE : GetProperty276();
    if (dimmed) {
        // Places 14 to 16 of the list hold the dimmed background, text and button text. With
        // GetUsePalette on they repeat colours 0, 1 and 5, so dimmed text looks like normal text;
        // otherwise they come from table entries 14, 15 and 16.
        const bool usePalette = GetUsePalette() != FALSE;
        v.push_back(GetQColor(usePalette ? 0 : 14));
        v.push_back(GetQColor(usePalette ? 1 : 15));
        v.push_back(GetQColor(usePalette ? 5 : 16));
        BuildDisabledGroup(v);
    } else {
        BuildActiveGroup(v);
        BuildInactiveGroup(v);
    }
    QWidget* widget = GetWidget();
    if (!widget) {
        KLTTrace("");
        return;
    }
    widget->setPalette(m_palette);
}

void CKLTQTControl::ApplyFont()
{
    // The character set of the library's fonts needs no hand-over here: fontconfig picks the
    // faces by the text they have to show.
    LOGFONT lf;
    // The call is qualified because CWnd has a GetFont of its own. The height goes over as a point
    // size: lfHeight 10 gives 10 points, while 0 or -13 gives 12.
    CKLTControl::GetFont(&lf);
    QWidget* widget = GetWidget();
    if (!widget) {
        KLTTrace("");
        return;
    }
    widget->setFont(KLTToQFont(lf));
}

QColor CKLTQTControl::GetQColor(int index) { return KLTToQColor(GetColor(index)); }
QColor CKLTQTControl::GetShadedQColor(int mode) { return KLTToQColor(GetShadedColor(mode)); }
// Shades the same background BuildColorTable starts from, so mode 1 gives the colour that method
// puts in entry 6.
COLORREF CKLTQTControl::GetShadedColor(int mode) { return ShadeColor(mode, GetColor(-1)); }

// Keeps a dialog from using arrow keys and characters for its own navigation. Tab is not asked
// for, so it still moves the focus between controls.
UINT CKLTQTControl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

// ---- operations ----

BOOL CKLTQTControl::MakePopup(const CRect& rect, CWnd* owner)
{
    if (!m_hWnd || !owner)
        KLTTrace("");
    SetOwner(owner);
    // For a WS_POPUP window GetParent answers the owner, so only a window that is not yet a pop-up
    // is taken out of its parent.
    if (m_hWnd && ::GetParent(m_hWnd) && !(GetStyle() & WS_POPUP))
        ::SetParent(m_hWnd, nullptr);
    // Qt hides a widget whose window flags change. The styles applied below settle its visibility
    // again when the concrete FilterStyles passes them to SetStyles.
    if (QWidget* widget = GetWidget())
        widget->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    DWORD style = (GetStyle() & ~(WS_BORDER | WS_CHILD)) | WS_POPUP;
    DWORD exStyle = GetExStyle() | WS_EX_TOOLWINDOW;
    const BOOL answer = FilterStyles(style, exStyle);
    MoveWindow(rect);
    return answer;
}

// A child answers its window parent. For a pop-up the WS_CHILD test fails and the stored owner is
// answered, which is null if none was set.
CWnd* CKLTQTControl::GetParentOrOwner()
{
    if (m_hWnd)
        if (HWND parent = ::GetParent(m_hWnd); parent && (GetStyle() & WS_CHILD))
            return CWnd::FromHandle(parent);
    return m_pOwner;
}

void CKLTQTControl::SetOwner(CWnd* owner) { m_pOwner = owner; }

// The new colour shows only in a dimmed control with GetUsePalette off; with it on, BuildPalette
// takes entry 1 instead. A table shorter than 17 entries is padded with 0, which is black.
void CKLTQTControl::SetDisabledTextColor(COLORREF color)
{
    std::vector<COLORREF> t;
    GetColorTable(t);
    if (t.size() < 17)
        t.resize(17);
    t[15] = color;
    SetColorTable(t);
    Refresh();
}

void CKLTQTControl::SetDisabledBackColor(COLORREF color)
{
    std::vector<COLORREF> t;
    GetColorTable(t);
    if (t.size() < 17)
        t.resize(17);
    t[14] = color;
    SetColorTable(t);
    Refresh();
}

// Qt's isVisible needs the ancestors shown too, so a control on a hidden dialog answers FALSE.
BOOL CKLTQTControl::IsWidgetVisible()
{
    QWidget* widget = GetWidget();
    return (widget && widget->isVisible()) ? TRUE : FALSE;
}

void CKLTQTControl::SetFrameShadow(int type)
{
    QFrame* frame = GetFrame();
    if (!frame)
        return;
    const int shadow = type == 1 ? QFrame::Raised : type == 2 ? QFrame::Sunken : QFrame::Plain;
    // setFrameStyle takes shape and shadow in one number, so the present shape has to be passed
    // along or it would be lost.
    frame->setFrameStyle(frame->frameShape() | shadow);
}

void CKLTQTControl::SetMouseTracking(BOOL track)
{
    if (QWidget* widget = GetWidget())
        widget->setMouseTracking(track != FALSE);
}

BOOL CKLTQTControl::HasMouseTracking()
{
    QWidget* widget = GetWidget();
    return (widget && widget->hasMouseTracking()) ? TRUE : FALSE;
}

// These codes are not those of SetUseFocus: 0 means tab focus here but no focus there, and 1 means
// click focus here but tab focus there.
void CKLTQTControl::SetFocusMode(int code)
{
    QWidget* widget = GetWidget();
    if (!widget) {
        KLTTrace("");
        return;
    }
    switch (code) {
    case 0: widget->setFocusPolicy(Qt::TabFocus); break;
    case 1: widget->setFocusPolicy(Qt::ClickFocus); break;
    case 3: widget->setFocusPolicy(Qt::WheelFocus); break;
    case 4: widget->setFocusPolicy(Qt::NoFocus); break;
    default: widget->setFocusPolicy(Qt::StrongFocus); break;
    }
}

// ---- the control interface ----

void CKLTQTControl::SetAmbientBackColor(COLORREF color)
{
    // The base must store the colour first, because BuildColorTable reads it back through
    // GetColor. The other colour setters keep the same order.
    CKLTControl::SetAmbientBackColor(color);
    BuildColorTable();
    Refresh();
}

void CKLTQTControl::SetAmbientForeColor(COLORREF color)
{
    CKLTControl::SetAmbientForeColor(color);
    BuildColorTable();
    Refresh();
}

void CKLTQTControl::SetForeColor(COLORREF color)
{
    CKLTControl::SetForeColor(color);
    BuildColorTable();
    Refresh();
}

void CKLTQTControl::SetBackColor(COLORREF color)
{
    CKLTControl::SetBackColor(color);
    BuildColorTable();
    Refresh();
}

void CKLTQTControl::SetEnabled(BOOL enabled)
{
    if (QWidget* widget = GetWidget())
        widget->setEnabled(enabled != FALSE);
    else
        KLTTrace("");
    CKLTControl::SetEnabled(enabled);
}

void CKLTQTControl::SetUseFocus(int mode)
{
    if (QWidget* widget = GetWidget())
        widget->setFocusPolicy(mode == 0 ? Qt::NoFocus : mode == 1 ? Qt::TabFocus : Qt::StrongFocus);
    CKLTControl::SetUseFocus(mode);
}

// Creates no window: the one made by CreateWidgetWindow must exist already and is only moved under
// parent, styled, placed and numbered. The answer is that of FilterStyles.
BOOL CKLTQTControl::Create(UINT id, const RECT& rect, CWnd* parent)
{
    if (!m_hWnd || !::IsWindow(m_hWnd) || !parent) {
        KLTTrace("");
        return FALSE;
    }
    // Comes before the move, so that rect is taken in the new parent's client coordinates.
    CWnd::SetParent(parent);
    DWORD style = (GetStyle() & ~WS_BORDER) | WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    DWORD exStyle = GetExStyle();
    const BOOL answer = FilterStyles(style, exStyle);
    MoveWindow(CRect(rect));
    SetDlgCtrlID(int(id));
    return answer;
}

BOOL CKLTQTControl::SetStyles(const DWORD& style, const DWORD& exStyle)
{
    const BOOL answer = CKLTControl::SetStyles(style, exStyle);
    // The window's style already shows or hides the widget; the call keeps the window layer's
    // visibility and Qt's in step whichever changed last.
    if (m_hWnd)
        ::ShowWindow(m_hWnd, (style & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
    return answer;
}

// The font is applied even before InitControl has finished; the palette waits for the colour
// table.
void CKLTQTControl::Refresh()
{
    if (m_bCreated)
        BuildPalette();
    ApplyFont();
}

void CKLTQTControl::MoveWindow(const CRect& rect)
{
    if (!GetWidget())
        KLTTrace("");
    // A move asked for while this control is being moved (from a size or move handler) would
    // fight the one under way.
    if (m_bMoving || !m_hWnd)
        return;
    m_bMoving = true;
    // The window call wants a size, not edges: (10, 20, 110, 50) becomes 100 wide and 30 high.
    CWnd::MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    m_bMoving = false;
}

// For SW_SHOW and SW_HIDE the answer is the window's visibility before the call, so showing a
// hidden control gives FALSE. Other commands change nothing and answer the present visibility.
BOOL CKLTQTControl::ShowWindow(int command)
{
    if (!m_hWnd)
        return FALSE;
    if (command == SW_SHOW)
        return ::ShowWindow(m_hWnd, SW_SHOW);
    if (command == SW_HIDE)
        return ::ShowWindow(m_hWnd, SW_HIDE);
    return IsWindowVisible();
}

// Takes over the dialog item's styles, Z order, rectangle, id and enabled state, then destroys it.
// The item has to stay alive until the last of these has been read.
BOOL CKLTQTControl::ReplacePlaceholder(UINT id, CWnd* parent, CString className)
{
    if (m_pWindow != this || !m_hWnd || !::IsWindow(m_hWnd))
        KLTTrace("");
    if (!parent) {
        KLTTrace("");
        return FALSE;
    }
    if (!CheckPlaceholder(id, parent, className))
        KLTTrace("");
    // Looked up before the control joins the dialog and takes the same id; from then on the item
    // is reached only through this pointer.
    CWnd* item = parent->GetDlgItem(int(id));
    // Without the item there is nothing to take the place of.
    if (!item || !m_hWnd) {
        KLTTrace("");
        return FALSE;
    }
    CWnd::SetParent(parent);
    DWORD style = (item->GetStyle() & ~WS_BORDER) | WS_CHILD;
    DWORD exStyle = item->GetExStyle();
    FilterStyles(style, exStyle);
    // Tab order follows Z order, so the control has to slip in between the item's neighbours while
    // the item still marks the spot.
    CWnd* before = item->GetWindow(GW_HWNDPREV);
    if (before)
        SetZOrder(before, item->GetWindow(GW_HWNDNEXT));
    else // the item is the first of the dialog: so is the control
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    CRect rect;
    item->GetWindowRect(&rect);
    // GetWindowRect answers screen coordinates, but a child is placed in its parent's client area:
    // with the client origin at (200, 100), an item at (230, 150) goes to (30, 50).
    parent->ScreenToClient(&rect);
    MoveWindow(rect);
    SetDlgCtrlID(int(id));
    SetEnabled(item->IsWindowEnabled());
    return item->DestroyWindow();
}

BOOL CKLTQTControl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The tooltip gets to see the message first and cannot stop it, as processing goes on whatever
    // the relay does.
    RelayToolTipEvent(message, wParam, lParam, result);
    // Focus and paint messages come from Qt's own focus and paint events here, so Qt knows them
    // already: they go on unchanged, and the default processing paints the widget.
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}
