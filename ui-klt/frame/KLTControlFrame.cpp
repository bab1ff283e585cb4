/*
 * Draws a bordered control window that reserves strips along its right and bottom edges for its
 * own scroll bar controls instead of the window's built-in ones. The scroll style bits given at
 * creation are turned into wanted flags, and OnCreate then builds just the bars asked for.
 * ShowScrollBar switches a wanted bar on or off and has Layout place the bars, while
 * GetContentRect tells how much room is left for content. Colour changes are pushed on to both
 * bars, and wheel turns become calls to the line handlers.
 */
#include "ui-klt/frame/KLTControlFrame.h"

#include "platform/win/PaintDC.h"
#include "ui-klt/core/KLTUtil.h"

namespace {
constexpr int kBarThickness = 16;

void registerFrameClass()
{
    // Registered as the original library did; no window of the program uses the class.
    WindowClassInfo info;
    info.name = "KLTControlWnd";
    info.proc = &::DefWindowProc;
    RegisterWindowClass(info);
}
} // namespace

// ---- CKLTControlWnd ----

BEGIN_MESSAGE_MAP(CKLTControlWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CKLTControlWnd::CKLTControlWnd() : CWnd(), CKLTControl(this) {}

CKLTControlWnd::~CKLTControlWnd() = default;

BOOL CKLTControlWnd::Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The flags are recorded before CWnd::Create because OnCreate runs inside that call and reads
    // them. The style bits are then removed so that the window doesn't get system scroll bars
    // beside the custom ones.
    m_bVerticalWanted = (style & WS_VSCROLL) ? TRUE : FALSE;
    m_bHorizontalWanted = (style & WS_HSCROLL) ? TRUE : FALSE;
    style &= ~(WS_VSCROLL | WS_HSCROLL);
    return CWnd::Create(nullptr, windowName, style, rect, parent, id);
}

BOOL CKLTControlWnd::Create(UINT, const RECT&, CWnd*) { return TRUE; }

BOOL CKLTControlWnd::AttachToPlaceholder(UINT id, CWnd* parent) { return ReplacePlaceholder(id, parent, "Static"); }

void CKLTControlWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    CWnd::GetClientRect(&client);
    // COLORREF keeps red in its low byte, so this is pure red. CKLTControlFrame has its own
    // WM_PAINT entry, which replaces this painting.
    dc.FillSolidRect(&client, 0x0000FF);
}

// ---- CKLTControlFrame ----

BEGIN_MESSAGE_MAP(CKLTControlFrame, CKLTControlWnd)
ON_WM_PAINT()
ON_WM_CREATE()
ON_MESSAGE(WM_KLT_SCROLL_VALUECHANGED, &CKLTControlFrame::OnScrollValueChanged)
ON_MESSAGE(WM_KLT_SCROLL_SLIDERMOVED, &CKLTControlFrame::OnScrollSliderMoved)
ON_MESSAGE(WM_KLT_SCROLL_SLIDERPRESSED, &CKLTControlFrame::OnScrollSliderPressed)
ON_MESSAGE(WM_KLT_SCROLL_SLIDERRELEASED, &CKLTControlFrame::OnScrollSliderReleased)
ON_MESSAGE(WM_KLT_SCROLL_PREVPAGE, &CKLTControlFrame::OnScrollPrevPage)
ON_MESSAGE(WM_KLT_SCROLL_NEXTPAGE, &CKLTControlFrame::OnScrollNextPage)
ON_MESSAGE(WM_KLT_SCROLL_PREVLINE, &CKLTControlFrame::OnScrollPrevLine)
ON_MESSAGE(WM_KLT_SCROLL_NEXTLINE, &CKLTControlFrame::OnScrollNextLine)
ON_MESSAGE(WM_MOUSEWHEEL, &CKLTControlFrame::OnMouseWheelMessage)
END_MESSAGE_MAP()

CKLTControlFrame::CKLTControlFrame() { registerFrameClass(); }

CKLTControlFrame::~CKLTControlFrame()
{
    // The bars' windows go first (their widgets are members of this object).
    m_horizontalBar.DestroyWidgetWindow();
    m_verticalBar.DestroyWidgetWindow();
}

// Both strips run the full length of the inner area and so overlap in the bottom right corner;
// callers cut them back. With a 200 by 100 client and a frame width of 2, horizontal is
// (2,82)-(198,98) and vertical is (182,2)-(198,98).
void CKLTControlFrame::Strips(CRect& inner, CRect& horizontal, CRect& vertical)
{
    CWnd::GetClientRect(&inner);
    inner.DeflateRect(m_frameWidth, m_frameWidth);
    horizontal = CRect(inner.left, inner.bottom - kBarThickness, inner.right, inner.bottom);
    vertical = CRect(inner.right - kBarThickness, inner.top, inner.right, inner.bottom);
}

int CKLTControlFrame::OnCreate(LPCREATESTRUCT)
{
    CRect inner, horizontal, vertical;
    Strips(inner, horizontal, vertical);
    // A bar that fails to be created is only traced: returning 0 lets the creation of the frame
    // itself go on.
    if (m_bHorizontalWanted) {
        if (!m_horizontalBar.Create(1, horizontal, this))
            KLTTrace("");
        m_horizontalBar.SetOrientation(1);
        vertical.bottom -= kBarThickness;
    }
    if (m_bVerticalWanted) {
        if (!m_verticalBar.Create(0, vertical, this))
            KLTTrace("");
        m_verticalBar.SetOrientation(0);
    }
    SyncScrollBarColors();
    return 0;
}

// A bar takes space only when it is both wanted and shown. For a 200 by 100 client with a frame
// width of 2 and just the vertical bar showing, the result is (2,2)-(182,98).
void CKLTControlFrame::GetContentRect(CRect* rect)
{
    if (!rect)
        return;
    CWnd::GetClientRect(rect);
    rect->DeflateRect(m_frameWidth, m_frameWidth);
    if (m_bVerticalWanted && m_bVerticalShown)
        rect->right -= kBarThickness;
    if (m_bHorizontalWanted && m_bHorizontalShown)
        rect->bottom -= kBarThickness;
}

// Returns whether the visibility differs from what was last applied. That is compared before the
// flags are overwritten, and the shown flag must be set before Layout, which reads it.
BOOL CKLTControlFrame::ShowScrollBar(BOOL horizontal, BOOL show)
{
    // A bar the frame was created without has no place in it: it stays hidden.
    if (!(horizontal ? m_bHorizontalWanted : m_bVerticalWanted)) {
        KLTTrace("");
        return FALSE;
    }
    CKLTScrollBar& bar = GetScrollBar(horizontal);
    BOOL& shown = horizontal ? m_bHorizontalShown : m_bVerticalShown;
    BOOL& applied = horizontal ? m_bHorizontalApplied : m_bVerticalApplied;
    const BOOL changed = (show ? TRUE : FALSE) != applied;
    shown = show ? TRUE : FALSE;
    bar.ShowWindow(show ? SW_SHOW : SW_HIDE);
    applied = shown;
    if (changed)
        Layout();
    return changed;
}

// When both bars show, each gives up the corner: in a 200 by 100 client with a frame width of 2
// they end at (2,82)-(182,98) and (182,2)-(198,82). Positions come from the client size at the
// time of the call.
void CKLTControlFrame::Layout()
{
    CRect inner, horizontal, vertical;
    Strips(inner, horizontal, vertical);
    const BOOL h = m_bHorizontalWanted && m_bHorizontalShown;
    const BOOL v = m_bVerticalWanted && m_bVerticalShown;
    if (h) {
        if (v)
            horizontal.right -= kBarThickness;
        m_horizontalBar.CWnd::MoveWindow(&horizontal, TRUE);
        vertical.bottom -= kBarThickness;
    }
    if (v)
        m_verticalBar.CWnd::MoveWindow(&vertical, TRUE);
}

// The colour and the ambient switch are set first, since the sync reads the resulting colour back
// through GetColor.
void CKLTControlFrame::SetFrameBackColor(COLORREF color)
{
    SetBackColor(color);
    CKLTControl::SetUseAmbientBackColor(FALSE);
    SyncScrollBarColors();
}

void CKLTControlFrame::SetUseAmbientBackColor(BOOL use)
{
    CKLTControl::SetUseAmbientBackColor(use);
    SyncScrollBarColors();
}

// The bars get a fixed copy of the frame's colour with their ambient colour turned off, so they
// don't follow later changes unless this runs again.
void CKLTControlFrame::SyncScrollBarColors()
{
    const COLORREF background = GetColor(-1);
    for (CKLTScrollBar* bar : {&m_verticalBar, &m_horizontalBar}) {
        bar->SetBackColor(background);
        bar->SetUseAmbientBackColor(FALSE);
    }
}

void CKLTControlFrame::SetScrollLineStep(BOOL horizontal, int step) { GetScrollBar(horizontal).SetLineStep(step); }
void CKLTControlFrame::SetScrollPageStep(BOOL horizontal, int step) { GetScrollBar(horizontal).SetPageStep(step); }
BOOL CKLTControlFrame::SetScrollRange(BOOL horizontal, int min, int max) { return GetScrollBar(horizontal).SetRange(min, max); }
BOOL CKLTControlFrame::SetScrollPos(BOOL horizontal, int pos) { return GetScrollBar(horizontal).SetPos(pos); }
int CKLTControlFrame::GetScrollPos(BOOL horizontal) { return GetScrollBar(horizontal).GetPos(); }

LRESULT CKLTControlFrame::OnScrollValueChanged(WPARAM, LPARAM) { return 0; }
LRESULT CKLTControlFrame::OnScrollSliderMoved(WPARAM, LPARAM) { return 0; }
LRESULT CKLTControlFrame::OnScrollSliderPressed(WPARAM, LPARAM) { return 0; }
LRESULT CKLTControlFrame::OnScrollSliderReleased(WPARAM, LPARAM) { return 0; }
LRESULT CKLTControlFrame::OnScrollPrevPage(WPARAM, LPARAM) { return 0; }
LRESULT CKLTControlFrame::OnScrollNextPage(WPARAM, LPARAM) { return 0; }
LRESULT CKLTControlFrame::OnScrollPrevLine(WPARAM, LPARAM) { return 0; }
LRESULT CKLTControlFrame::OnScrollNextLine(WPARAM, LPARAM) { return 0; }

// The vertical bar takes the wheel whenever it is shown; the horizontal one gets it only when it
// is alone. Deltas add up in m_wheelDelta, so a fine wheel that sends 50 three times reaches 150,
// scrolls one notch of kWheelLines lines and keeps 30 for the next message.
LRESULT CKLTControlFrame::OnMouseWheelMessage(WPARAM wParam, LPARAM lParam)
{
    const BOOL horizontal = !m_bVerticalShown;
    if (!m_bVerticalShown && !m_bHorizontalShown)
        return Default();
    // A positive delta is the wheel turned away from the user: towards the start.
    m_wheelDelta += short(HIWORD(wParam));
    while (m_wheelDelta >= WHEEL_DELTA || m_wheelDelta <= -WHEEL_DELTA) {
        const bool back = m_wheelDelta > 0;
        m_wheelDelta += back ? -WHEEL_DELTA : WHEEL_DELTA;
        for (int i = 0; i < kWheelLines; ++i)
            back ? OnScrollPrevLine(horizontal, lParam) : OnScrollNextLine(horizontal, lParam);
    }
    return 0;
}

void CKLTControlFrame::OnPaint()
{
    CPaintDC dc(this);
    const COLORREF b = GetColor(-1);
    CRect r;
    CWnd::GetClientRect(&r);
    dc.Draw3dRect(&r, ShadeColor(3, b), ShadeColor(1, b));
    r.DeflateRect(1, 1);
    dc.Draw3dRect(&r, 0x000000, ShadeColor(0, b));
    r.DeflateRect(1, 1);
    // With both bars shown neither covers the corner between them, so it is filled here with the
    // background colour.
    if (m_bHorizontalWanted && m_bHorizontalShown && m_bVerticalWanted && m_bVerticalShown)
        dc.FillSolidRect(r.right - m_scrollBarSize, r.bottom - m_scrollBarSize, m_scrollBarSize, m_scrollBarSize, b);
}
