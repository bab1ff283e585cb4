/*
 * Takes over the non-client area of a hooked window: it sizes, paints and hit-tests the frame and
 * caption itself. Install strips the caption style bits from the window and saves them, and
 * GetEffectiveStyle adds them back for the layout, paint and hit code. Painting runs from
 * WM_NCPAINT through PaintNonClient, which stores the caption button rectangles that GetTitleRect
 * and HitTest then rely on. A press on a button takes the mouse capture, and the moves and release
 * that follow update the pressed and hot codes and may end in a system command.
 */
#include "ui-klt/skin/KLTStyleWindowHook.h"

#include "ui-klt/core/UiCharSet.h"
#include "platform/win/Dialog.h"
#include "platform/res/Resources.h"
#include "platform/win/PaintDC.h"
#include "ui-klt/core/MenuSupport.h"


#include <algorithm>

IMPLEMENT_DYNAMIC(CKLTStyleWindowHook, CSubclassWnd)

COLORREF BlendColors(COLORREF a, int weightA, COLORREF b, int weightB, int divisor)
{
    if (divisor == 0)
        return a;
    // Each 8-bit channel is a weighted sum over the divisor: 200 and 100 with weights 9 and 1 over
    // 10 give 190. The clamp keeps weights that do not add up to the divisor from spilling into
    // the neighbouring channel.
    auto channel = [&](int shift) {
        const int v = (int((a >> shift) & 0xFF) * weightA + int((b >> shift) & 0xFF) * weightB) / divisor;
        return COLORREF(std::clamp(v, 0, 255)) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

void DrawGradientLines(CDC* dc, COLORREF start, COLORREF end, const CRect& rect, COLORREF skip, BOOL vertical)
{
    const int n = std::min(vertical ? rect.Width() : rect.Height(), 512);
    for (int i = 0; i < n; ++i) {
        // With n = 5 the weights run from 4:0 to 0:4, so the first and last lines have exactly the
        // start and end colours. A single line would make the divisor 0.
        const COLORREF c = n > 1 ? BlendColors(start, n - 1 - i, end, i, n - 1) : start;
        if (c == skip)
            continue;
        CPen pen(PS_SOLID, 1, c);
        CPen* old = dc->SelectObject(&pen);
        if (vertical) {
            dc->MoveTo(rect.left + i, rect.top);
            dc->LineTo(rect.left + i, rect.bottom);
        } else {
            dc->MoveTo(rect.left, rect.top + i);
            dc->LineTo(rect.right, rect.top + i);
        }
        dc->SelectObject(old);
    }
}

// Blends down the left and right edges first, then across each row between them. The corners come
// clockwise from the top left, so bottomRight precedes bottomLeft.
void DrawGradientSquare(CDC* dc, COLORREF topLeft, COLORREF topRight, COLORREF bottomRight, COLORREF bottomLeft,
                        CPoint pos, COLORREF skip, int size)
{
    const int s = size;
    if (s <= 0 || s * s > 512 * 512)
        return;
    const int d = std::max(s - 1, 1);
    auto rowEnd = [&](COLORREF top, COLORREF bottom, int r) { return BlendColors(top, s - 1 - r, bottom, r, d); };
    auto pixel = [&](COLORREF left, COLORREF right, int c) { return BlendColors(left, s - 1 - c, right, c, d); };
    for (int r = 0; r < s; ++r) {
        const COLORREF left = rowEnd(topLeft, bottomLeft, r), right = rowEnd(topRight, bottomRight, r);
        if (left == skip || right == skip)
            continue;
        for (int c = 0; c < s; ++c) {
            if (pixel(topLeft, topRight, c) == skip)
                continue;
            if ((c == 0 && bottomLeft == skip) || (c == s - 1 && bottomRight == skip))
                continue;
            dc->SetPixel(pos.x + c, pos.y + r, pixel(left, right, c));
        }
    }
}

// Builds the border from four corner squares of size k and four edge strips. In each square the
// row and column facing the middle are skipped, so the strips start at k - 1 to cover them: for x
// from 0 to 100 and k = 5, the top strip paints 4 to 95 and the squares 0 to 3 and 96 to 99.
void DrawGradientFrame(CDC* dc, COLORREF light, COLORREF dark, COLORREF base, const CRect& r, int k)
{
    // For a channel of 200 in light and 100 in dark these come to A 190, Bk 110, C1 170, D1 130, E
    // 160 and F 140, all between the two given colours.
    const COLORREF A = BlendColors(light, 9, dark, 1, 10), Bk = BlendColors(light, 1, dark, 9, 10);
    const COLORREF C1 = BlendColors(A, 3, Bk, 1, 4), D1 = BlendColors(A, 1, Bk, 3, 4);
    const COLORREF E = BlendColors(A, 1, D1, 1, 2), F = BlendColors(C1, 1, Bk, 1, 2);
    DrawGradientSquare(dc, light, A, base, C1, CPoint(r.left, r.top), base, k);
    DrawGradientLines(dc, A, base, CRect(r.left + k - 1, r.top, r.right - (k - 1), r.top + k), base, FALSE);
    DrawGradientSquare(dc, A, E, D1, base, CPoint(r.right - k, r.top), base, k);
    DrawGradientLines(dc, C1, base, CRect(r.left, r.top + k - 1, r.left + k, r.bottom - (k - 1)), base, TRUE);
    DrawGradientLines(dc, base, D1, CRect(r.right - k, r.top + k - 1, r.right, r.bottom - (k - 1)), base, TRUE);
    DrawGradientSquare(dc, C1, base, Bk, F, CPoint(r.left, r.bottom - k), base, k);
    DrawGradientLines(dc, base, Bk, CRect(r.left + k - 1, r.bottom - k, r.right - (k - 1), r.bottom), base, FALSE);
    DrawGradientSquare(dc, base, D1, dark, Bk, CPoint(r.right - k, r.bottom - k), base, k);
}

namespace {

bool isZoomed(HWND h) { return ::IsZoomed(h) != FALSE; }

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so a plain non-zero test would also accept a
// window with just a border.
bool bothCaptionBits(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }
bool anyCaptionBit(DWORD style) { return (style & WS_CAPTION) != 0; }

CBrush& baseBrush()
{
    static thread_local CBrush brush(KLT_NC_BASE); // the painting thread's, kept while it runs
    return brush;
}

// The caption font: the device-default font's description in the library's character set.
void makeCaptionFont(CFont& font)
{
    LOGFONT lf{};
    if (!::GetObject(GetStockObject(DEVICE_DEFAULT_FONT), sizeof(LOGFONT), &lf)) {
        lf.lfHeight = -12;
        lf.lfWeight = FW_BOLD;
    }
    lf.lfCharSet = UiCharSet;
    font.CreateFontIndirect(&lf);
}

} // namespace

CKLTStyleWindowHook::CKLTStyleWindowHook() = default;
CKLTStyleWindowHook::~CKLTStyleWindowHook() = default;

void CKLTStyleWindowHook::Install(CWnd* window)
{
    if (!window)
        return;
    // The bits must be read before ModifyStyle clears them. They are kept as found, so a window
    // with only WS_BORDER gets only that bit back.
    m_savedCaption = window->GetStyle() & WS_CAPTION;
    window->ModifyStyle(WS_CAPTION, 0);
    HookWindow(window);
}

DWORD CKLTStyleWindowHook::GetEffectiveStyle() const
{
    return DWORD(::GetWindowLongPtr(Hwnd(), GWL_STYLE)) | m_savedCaption;
}

// A window DC has its origin at the window's top left corner, so painting and the stored button
// rectangles use this zero-based form; HitTest shifts them to screen coordinates.
CRect CKLTStyleWindowHook::WindowRectOrigin() const
{
    CRect r;
    ::GetWindowRect(Hwnd(), &r);
    r.OffsetRect(-r.left, -r.top);
    return r;
}

// Four margins packed in a CRect, not a rectangle: the left, top, right and bottom distances from
// the window edge to the client area.
CRect CKLTStyleWindowHook::GetInsets() const
{
    return CRect(kFrame, anyCaptionBit(GetEffectiveStyle()) ? kClientTop : kFrame, kFrame, kFrame);
}

CRect CKLTStyleWindowHook::GetCaptionRect() const
{
    const CRect w = WindowRectOrigin();
    const DWORD style = GetEffectiveStyle();
    const bool bar = bothCaptionBits(style) || (style & WS_SYSMENU);
    return CRect(kFrame, kFrame, w.right - kFrame, bar ? kCaptionBottom : kFrame);
}

bool CKLTStyleWindowHook::HasSmallIcon() const { return ::SendMessage(Hwnd(), WM_GETICON, ICON_SMALL, 0) != 0; }

bool CKLTStyleWindowHook::IsDialogWindow() const
{
    CWnd* w = CWnd::FromHandle(Hwnd());
    return w && w->IsKindOf(RUNTIME_CLASS(CDialog));
}

CRect CKLTStyleWindowHook::GetTitleRect() const
{
    const CRect caption = GetCaptionRect();
    CRect r = caption;
    r.left = caption.left + 8 + (HasSmallIcon() ? m_iconRect.Width() : 0);
    int rightEdge = caption.right;
    // Ordered from the leftmost possible button to the rightmost, so the first one present bounds
    // the title. A left of -1 marks a button that DrawCaptionButtons did not place.
    for (const CRect* b : {&m_helpRect, &m_minRect, &m_maxRect, &m_closeRect})
        if (b->left != -1) {
            rightEdge = b->left;
            break;
        }
    r.right = rightEdge - 2;
    r.top = caption.top;
    r.bottom = caption.bottom + 1;
    return r;
}

LRESULT CKLTStyleWindowHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto point = [&] { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); };
    switch (message) {
    case WM_NCCALCSIZE: {
        // For either value of wParam, lParam points at the proposed window rectangle first, so
        // shrinking rgrc[0] in place works in both cases.
        if (auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)) {
            const CRect in = GetInsets();
            p->rgrc[0].left += in.left;
            p->rgrc[0].top += in.top;
            p->rgrc[0].right -= in.right;
            p->rgrc[0].bottom -= in.bottom;
        }
        return 0;
    }
    case WM_NCPAINT: OnNcPaint(reinterpret_cast<void*>(wParam)); return 0;
    case WM_NCHITTEST: return OnNcHitTest(point());
    case WM_NCMOUSEMOVE: return OnNcMouseMove(UINT(wParam), point());
    case WM_NCLBUTTONDOWN: return OnNcLButtonDown(UINT(wParam), point());
    case WM_NCLBUTTONUP: return OnNcLButtonUp(UINT(wParam), point());
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        // While a caption button holds the capture, Windows sends client mouse messages in client
        // coordinates. They are converted to screen points and hit-tested here, so the non-client
        // handlers get the input they expect.
        if (::GetCapture() == Hwnd()) {
            CPoint p = point();
            ::ClientToScreen(Hwnd(), &p);
            const UINT hit = UINT(HitTest(p));
            return message == WM_MOUSEMOVE ? OnNcMouseMove(hit, p) : OnNcLButtonUp(hit, p);
        }
        return Default();
    case WM_SETTEXT: return OnSetText(reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT: return OnGetText(reinterpret_cast<char*>(lParam), int(wParam));
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE: OnSettingChange(); return 0;
    case WM_SYSCOMMAND:
        if (wParam == SC_MAXIMIZE || wParam == SC_RESTORE) {
            CWnd* w = CWnd::FromHandle(Hwnd());
            // The default handling runs with the caption bits in place, and they are removed again
            // afterwards. The command can destroy the window, hence the check before touching it.
            w->ModifyStyle(0, m_savedCaption);
            const LRESULT r = Default();
            if (::IsWindow(Hwnd()))
                w->ModifyStyle(WS_CAPTION, 0);
            return r;
        }
        return Default();
    case WM_NCLBUTTONDBLCLK:
        if (LRESULT(wParam) == HTCAPTION) {
            CWnd* w = CWnd::FromHandle(Hwnd());
            w->ModifyStyle(0, m_savedCaption);
            const LRESULT r = Default();
            if (::IsWindow(Hwnd()))
                w->ModifyStyle(WS_CAPTION, 0);
            return r;
        }
        return Default();
    default: return Default();
    }
}

void CKLTStyleWindowHook::PaintNonClient(CDC* dc)
{
    CFont font;
    makeCaptionFont(font);
    CFont* oldFont = dc->SelectObject(&font);
    const DWORD style = GetEffectiveStyle();
    CRect R = WindowRectOrigin();
    const CRect in = GetInsets();
    const CRect C(R.left + in.left, R.top + in.top, R.right - in.right, R.bottom - in.bottom);
    if (style & WS_BORDER) {
        DrawGradientFrame(dc, KLT_FRAME_LIGHT, KLT_FRAME_DARK, KLT_NC_BASE, R, 5);
        // The innermost line of the 5 pixel frame is the skipped base colour, so only 4 are cut
        // off and the fill below paints that line.
        R.DeflateRect(4, 4);
    }
    CRgn outer, inner;
    outer.CreateRectRgnIndirect(&R);
    inner.CreateRectRgnIndirect(&C);
    // With the client rectangle inside the outer one, XOR leaves the ring between them, and the
    // fill does not touch the client area.
    outer.CombineRgn(&outer, &inner, RGN_XOR);
    dc->FillRgn(&outer, &baseBrush());
    if (bothCaptionBits(style)) {
        DrawGradientLines(dc, KLT_NC_BASE, KLT_CAPTION_SHADE, CRect(R.left, R.top + 15, R.right, R.top + 19), KLT_NC_BASE,
                          FALSE);
        const CRect caption = GetCaptionRect();
        dc->FillSolidRect(&caption, KLT_CAPTION_BACK);
        if (style & WS_SYSMENU) {
            auto icon = reinterpret_cast<HICON>(::SendMessage(Hwnd(), WM_GETICON, ICON_SMALL, 0));
            if (!icon && !IsDialogWindow()) {
                // A window without an icon of its own shows the system logo; dialogs show none.
                icon = ::LoadIcon(nullptr, IDI_WINLOGO);
                ::SendMessage(Hwnd(), WM_SETICON, ICON_SMALL, LPARAM(icon));
                ::SendMessage(Hwnd(), WM_SETICON, ICON_BIG, LPARAM(icon));
            }
            if (icon) {
                m_iconRect = CRect(caption.left + 2, caption.top + (caption.Height() - 16) / 2, 0, 0);
                m_iconRect.right = m_iconRect.left + 16;
                m_iconRect.bottom = m_iconRect.top + 16;
                dc->DrawIconEx(m_iconRect.left, m_iconRect.top, icon, 16, 16, 0, nullptr, 3 /* DI_NORMAL */);
            }
        }
        // Buttons come before the title: this call sets the rectangles that GetTitleRect uses for
        // its right edge.
        DrawCaptionButtons(dc);
        const CRect title = GetTitleRect();
        DrawTitle(title, dc);
        DrawRightText(title, dc);
    }
    dc->SelectObject(oldFont);
}

void CKLTStyleWindowHook::OnNcPaint(void*)
{
    HWND h = Hwnd();
    HDC dc = ::GetWindowDC(h);
    if (!dc)
        return;
    PaintNonClient(CDC::FromHandle(dc));
    ::ReleaseDC(h, dc);
}

// rect is a copy, so the shift below moves a pushed button's glyph by one pixel without moving the
// stored hit rectangle.
void CKLTStyleWindowHook::DrawCaptionButton(CDC* dc, CRect rect, UINT kind, UINT state)
{
    if (kind != DFC_CAPTION) {
        dc->DrawFrameControl(&rect, kind, state);
        return;
    }
    dc->FillSolidRect(&rect, KLT_BUTTON_FACE);
    const bool pushed = (state & DFCS_PUSHED) != 0;
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    if (!pushed) {
        dc->Draw3dRect(&rect, KLT_BUTTON_HIGHLIGHT, KLT_BUTTON_DARKSHADOW);
        dc->Draw3dRect(&inner, KLT_BUTTON_FACE, KLT_BUTTON_SHADOW);
    } else {
        dc->Draw3dRect(&rect, KLT_BUTTON_SHADOW, KLT_BUTTON_FACE);
        dc->Draw3dRect(&inner, KLT_BUTTON_DARKSHADOW, KLT_BUTTON_HIGHLIGHT);
        rect.OffsetRect(1, 1);
    }
    char glyph = 'r';
    // The low byte names the button, and flags such as DFCS_PUSHED lie above it. DFCS_CAPTIONCLOSE
    // is 0 and falls to the default, which keeps 'r'.
    switch (state & 0xFF) {
    case DFCS_CAPTIONMIN: glyph = '0'; break;
    case DFCS_CAPTIONMAX: glyph = '1'; break;
    case DFCS_CAPTIONRESTORE: glyph = '2'; break;
    case DFCS_CAPTIONHELP: glyph = 's'; break;
    default: break;
    }
    const COLORREF oldText = dc->SetTextColor((state & DFCS_INACTIVE) ? KLT_GLYPH_INACTIVE : 0x000000);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    KLTDrawMarlettGlyph(dc, &rect, glyph, FALSE);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
}

void CKLTStyleWindowHook::DrawCaptionButtons(CDC* dc)
{
    const DWORD style = GetEffectiveStyle();
    if (!bothCaptionBits(style))
        return;
    m_helpRect = m_minRect = m_maxRect = m_closeRect = CRect(-1, -1, -1, -1);
    const CRect caption = GetCaptionRect();
    CRect slot(caption.right - 17, caption.top, caption.right, caption.top + 16);
    // A button looks pushed only while it is the one pressed and the pointer is on it; dragging
    // off raises it again.
    auto pushedIf = [&](LRESULT code) { return (m_pressed == code && m_hot == code) ? DFCS_PUSHED : 0u; };
    if (style & WS_SYSMENU) {
        m_closeRect = slot;
        DrawCaptionButton(dc, slot, DFC_CAPTION, DFCS_CAPTIONCLOSE | pushedIf(HTCLOSE));
        slot.OffsetRect(-17, 0);
    }
    if (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
        m_maxRect = slot;
        // Faces are narrower than their slots. With caption.right at 300, close takes 283 to 300,
        // maximize is drawn at 266 to 281 and minimize at 251 to 266, so the last two touch and a
        // gap of 2 sets off close. Hits use the full slots.
        CRect r(slot.left, slot.top + 1, slot.right - 2, slot.bottom - 1);
        UINT state = isZoomed(Hwnd()) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX;
        state |= (style & WS_MAXIMIZEBOX) ? pushedIf(HTMAXBUTTON) : DFCS_INACTIVE;
        DrawCaptionButton(dc, r, DFC_CAPTION, state);
        slot.OffsetRect(-17, 0);
        m_minRect = slot;
        CRect m(slot.left + 2, slot.top + 1, slot.right, slot.bottom - 1);
        DrawCaptionButton(dc, m, DFC_CAPTION,
                          DFCS_CAPTIONMIN | ((style & WS_MINIMIZEBOX) ? pushedIf(HTMINBUTTON) : DFCS_INACTIVE));
        slot.OffsetRect(-17, 0);
    }
    if (::GetWindowLongPtr(Hwnd(), GWL_EXSTYLE) & WS_EX_CONTEXTHELP) {
        m_helpRect = slot;
        CRect r(slot.left, slot.top + 1, slot.right - 2, slot.bottom - 1);
        DrawCaptionButton(dc, r, DFC_CAPTION, DFCS_CAPTIONHELP | pushedIf(HTHELP));
    }
}

void CKLTStyleWindowHook::DrawTitle(CRect rect, CDC* dc)
{
    if (!m_rightText.IsEmpty()) {
        CSize size;
        dc->GetTextExtentPoint32(m_rightText.c_str(), m_rightText.GetLength(), &size);
        // Room is kept for the right text plus a gap of 2: a title area of 30 to 230 and a text 50
        // wide leave the title 30 to 178. A text that is too wide leaves an empty rectangle, not a
        // reversed one.
        rect.right = std::max(rect.left, rect.right - size.cx - 2);
    }
    dc->FillSolidRect(&rect, KLT_CAPTION_BACK);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->SetTextColor(0xFFFFFF);
    dc->DrawText(m_title, &rect, DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_TOP | DT_LEFT);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}

void CKLTStyleWindowHook::DrawRightText(CRect rect, CDC* dc)
{
    CSize title;
    dc->GetTextExtentPoint32(m_title.c_str(), m_title.GetLength(), &title);
    // Clearing starts where the title text ends, so what DrawTitle has just written survives. A
    // title wider than the area gives an empty fill.
    rect.left = title.cx > rect.Width() ? rect.right : rect.left + title.cx;
    dc->FillSolidRect(&rect, KLT_CAPTION_BACK);
    if (m_rightText.IsEmpty())
        return;
    CSize size;
    dc->GetTextExtentPoint32(m_rightText.c_str(), m_rightText.GetLength(), &size);
    CRect r(rect.right - size.cx, rect.top, rect.right, rect.bottom);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->SetTextColor(0xFFFFFF);
    dc->DrawText(m_rightText, &r, DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_TOP | DT_LEFT);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}

// The window layer paints windows only in their paint events, so a redraw of a part of the frame
// is a request to paint the non-client area again.
void CKLTStyleWindowHook::RedrawButtons() { RedrawCaption(); }
// RDW_FRAME takes effect only together with RDW_INVALIDATE. With no rectangle or region given, the
// whole window is marked, client area included.
void CKLTStyleWindowHook::RedrawCaption()
{
    if (::IsWindow(Hwnd()))
        ::RedrawWindow(Hwnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

LRESULT CKLTStyleWindowHook::OnSetText(const char* text)
{
    const LRESULT result = Default();
    m_title = text ? text : "";
    RedrawCaption();
    return result;
}

int CKLTStyleWindowHook::OnGetText(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // One byte is reserved for the terminator and not counted in the result: size 5 with "Window"
    // stores "Wind" and returns 4.
    const int n = std::min(size - 1, m_title.GetLength());
    std::copy_n(m_title.c_str(), n, buffer);
    buffer[n] = '\0';
    return n;
}

LRESULT CKLTStyleWindowHook::OnSettingChange()
{
    Default();
    return 0;
}

LRESULT CKLTStyleWindowHook::HitTest(CPoint p)
{
    CRect w;
    ::GetWindowRect(Hwnd(), &w);
    const DWORD style = GetEffectiveStyle();
    auto in = [&](CRect r) {
        if (r.left == -1 && r.top == -1 && r.right == -1 && r.bottom == -1)
            return false;
        r.OffsetRect(w.left, w.top);
        return r.PtInRect(p) != 0;
    };
    // Buttons are tested before the caption, since they lie inside it and HTCAPTION would hide
    // them. A disabled button returns 0, which OnNcHitTest passes to the default procedure.
    if (in(m_closeRect))
        return HTCLOSE;
    if (in(m_maxRect))
        return (style & WS_MAXIMIZEBOX) ? HTMAXBUTTON : 0;
    if (in(m_minRect))
        return (style & WS_MINIMIZEBOX) ? HTMINBUTTON : 0;
    if (in(m_helpRect))
        return HTHELP;
    if ((style & WS_SYSMENU) && (HasSmallIcon() || !IsDialogWindow()) && in(CRect(4, 4, 20, 20)))
        return HTSYSMENU;
    if (in(GetCaptionRect()))
        return HTCAPTION;
    if (style & WS_THICKFRAME) {
        const int l = w.left, t = w.top, r = w.right, b = w.bottom;
        auto hit = [&](CRect a) { return a.PtInRect(p) != 0; };
        // Corners go before edges because their strips overlap: among these tests, in a tall
        // window, a point 2 from the left and 10 from the top is HTTOPLEFT, while 40 from the top
        // gives HTLEFT.
        if (hit({l, t, l + 4, t + 23}) || hit({l, t, l + 23, t + 4}))
            return HTTOPLEFT;
        if (hit({r - 23, t, r, t + 4}) || hit({r - 4, t, r, t + 23}))
            return HTTOPRIGHT;
        if (hit({l, b - 23, l + 15, b}) || hit({l, b - 4, l + 23, b}))
            return HTBOTTOMLEFT;
        if (hit({r - 4, b - 23, r, b}) || hit({r - 23, b - 4, r, b}))
            return HTBOTTOMRIGHT;
        if (hit({l, t, l + 4, b}))
            return HTLEFT;
        if (hit({l, t, r, t + 4}))
            return HTTOP;
        if (hit({r - 4, t, r, b}))
            return HTRIGHT;
        if (hit({l, b - 4, r, b}))
            return HTBOTTOM;
    }
    return 0;
}

LRESULT CKLTStyleWindowHook::OnNcHitTest(CPoint p)
{
    const LRESULT hit = HitTest(p);
    return hit ? hit : Default();
}

LRESULT CKLTStyleWindowHook::OnNcLButtonDown(UINT hit, CPoint)
{
    if (hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTCLOSE || hit == HTHELP) {
        ::SetCapture(Hwnd());
        // Both codes start equal, so the first repaint shows the button down. The capture keeps
        // moves and the release coming when the pointer leaves the window.
        m_pressed = m_hot = int(hit);
        RedrawButtons();
        return 0;
    }
    return Default();
}

LRESULT CKLTStyleWindowHook::OnNcMouseMove(UINT hit, CPoint)
{
    if (!m_pressed)
        return Default();
    if (int(hit) != m_hot) {
        m_hot = int(hit);
        RedrawButtons();
    }
    return 0;
}

LRESULT CKLTStyleWindowHook::OnNcLButtonUp(UINT hit, CPoint)
{
    if (::GetCapture() == Hwnd())
        ::ReleaseCapture();
    if (!m_pressed)
        return Default();
    const int pressed = m_pressed;
    // The state is cleared before the command is sent, because the command may destroy the window.
    // The handle goes into a local for the same reason, so the later check needs no member.
    m_pressed = 0;
    m_hot = 0;
    HWND h = Hwnd();
    if (int(hit) == pressed) {
        if (pressed == HTMINBUTTON)
            ::SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        else if (pressed == HTMAXBUTTON)
            ::SendMessage(h, WM_SYSCOMMAND, isZoomed(h) ? SC_RESTORE : SC_MAXIMIZE, 0);
        else if (pressed == HTCLOSE)
            ::SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    if (::IsWindow(h))
        RedrawButtons();
    return 0;
}

void CKLTStyleWindowHook::GetTitle(CString& out) { out = m_title; }

void CKLTStyleWindowHook::SetRightText(const char* text)
{
    m_rightText = text ? text : "";
    RedrawCaption();
}

void CKLTStyleWindowHook::GetRightText(CString& out) { out = m_rightText; }

int CKLTStyleWindowHook::ReadRightText(char* buffer, int size)
{
    const int length = m_rightText.GetLength();
    if (buffer && size > 0)
        std::copy_n(m_rightText.c_str(), std::min(size, length + 1), buffer);
    return length > size ? length : size;
}

// Several hooks can share one window, so the chain is followed to the first one of this class; the
// result is null when there is none.
CKLTStyleWindowHook* KLTFindSkin(HWND hwnd)
{
    for (CSubclassWnd* hook = CSubclassWndMap::GetHookMap().Lookup(hwnd); hook; hook = hook->m_pNext)
        if (hook->IsKindOf(RUNTIME_CLASS(CKLTStyleWindowHook)))
            return static_cast<CKLTStyleWindowHook*>(hook);
    return nullptr;
}
