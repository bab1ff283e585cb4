/*
 * Lets the user mark cells of a grid laid over a picture by dragging a rectangle. CKLTMotionWnd is
 * the outer frame and forwards to CMotionWnd, which handles the mouse and owns the drawing
 * surfaces, while CActiveZone holds flags, cell rectangles and selection. A size or grid change
 * goes through Relayout, which computes the rectangles, shrinks both windows and rebuilds the
 * surfaces; until it has run, OnPaint draws nothing. A drag alters only the selection; releasing
 * the button applies it to the flags and then tells the frame's parent.
 */
#include "ui-klt/controls/motion/KLTMotionWnd.h"

#include "platform/win/Dialog.h"
#include "platform/win/PaintDC.h"
#include "platform/win/Window.h"
#include "ui-klt/core/KLTUtil.h"

#include <algorithm>

// ---- CActiveZone ----

void CActiveZone::SetGridSize(int columns, int rows)
{
    // The layout divides by both counts: an empty grid is refused and the old size stays.
    if (columns < 1 || rows < 1) {
        KLTTrace("");
        return;
    }
    m_columns = columns;
    m_rows = rows;
    // Storage only grows: going from 10 x 10 to 5 x 5 and back brings the flags of the hidden
    // cells back. The rectangles stay as they were until the next Layout.
    m_cells.Resize(columns, rows);
}

void CActiveZone::SetAll(int value)
{
    // Only cells inside the current grid are written; stored flags beyond it keep their values.
    // Any value other than 1 clears.
    for (int c = 0; c < m_columns; ++c)
        for (int r = 0; r < m_rows; ++r)
            m_cells.Set(c, r, value == 1 ? 1 : 0);
}

CPoint CActiveZone::HitTest(CPoint point)
{
    for (int c = 0; c < m_columns; ++c)
        for (int r = 0; r < m_rows; ++r) {
            const CRect& cell = m_cellRects.At(c, r);
            // Right and bottom edges are exclusive, so a shared edge belongs to the later cell:
            // with 20-pixel cells starting at 0, x = 20 is column 1.
            if (point.x >= cell.left && point.x < cell.right && point.y >= cell.top && point.y < cell.bottom)
                return CPoint(c, r);
        }
    return CPoint(-1, -1);
}

CSize CActiveZone::Layout(int width, int height, int left, int top)
{
    if (m_columns < 1 || m_rows < 1)
        return CSize(0, 0);
    // Integer division drops the remainder: 205 pixels over 10 columns give cells of 20 and a used
    // width of 200. Relayout shrinks the windows to that returned size.
    const int cellWidth = std::max(0, width) / m_columns;
    const int cellHeight = std::max(0, height) / m_rows;
    for (int c = 0; c < m_columns; ++c)
        for (int r = 0; r < m_rows; ++r)
            m_cellRects.Set(c, r, CRect(left + c * cellWidth, top + r * cellHeight, left + (c + 1) * cellWidth,
                                        top + (r + 1) * cellHeight));
    return CSize(cellWidth * m_columns, cellHeight * m_rows);
}

CRect CActiveZone::NormaliseSelection()
{
    const CPoint first = HitTest(CPoint(m_selection.left, m_selection.top));
    // A plain click has no extent, so its one cell serves as both ends. Taking 1 off a click at x
    // = 20 would find the cell before the one clicked.
    const bool single = m_selection.left == m_selection.right && m_selection.top == m_selection.bottom;
    const CPoint last = single ? first : HitTest(CPoint(m_selection.right - 1, m_selection.bottom - 1));
    // If either corner misses the cells, the returned range has right < left, which is what
    // ApplySelection tests for.
    if (first.x < 0 || last.x < 0) {
        m_selection.SetRect(-1, -1, -1, -1);
        return CRect(0, 0, -1, -1);
    }
    const CRect a = m_cellRects.At(first.x, first.y);
    const CRect b = m_cellRects.At(last.x, last.y);
    m_selection.SetRect(a.left, a.top, b.right + 1, b.bottom + 1);
    return CRect(first.x, first.y, last.x, last.y);
}

void CActiveZone::ApplySelection(int mode)
{
    const CRect range = NormaliseSelection();
    if (range.right < range.left)
        return;
    for (int c = range.left; c <= range.right; ++c)
        for (int r = range.top; r <= range.bottom; ++r) {
            // A reference into the grid, so the assignments below change the stored flag. An
            // unknown mode leaves it alone.
            unsigned char& cell = m_cells.At(c, r);
            switch (mode) {
            case 0: cell = 1; break;
            case 1: cell = 0; break;
            case 2: cell = cell ? 0 : 1; break;
            default: break;
            }
        }
}

void CActiveZone::DrawActiveCell(CDC* dc, const CRect& rect, COLORREF color)
{
    // An 8 x 8 pattern whose rows alternate 0xEE and 0xBB: its 0 bits take the hatch colour, its
    // 1 bits leave the picture as it is.
    for (int y = rect.top; y < rect.bottom; ++y) {
        const unsigned row = ((y - rect.top) % 2 == 0) ? 0xEE : 0xBB;
        for (int x = rect.left; x < rect.right; ++x) {
            // Bit 7 is the leftmost pixel. 0xEE has its 0 bits at offsets 3 and 7, 0xBB at 1 and
            // 5, so a quarter of the pixels is coloured. Counting from the cell's corner makes the
            // pattern start alike in each cell.
            const int bit = 7 - ((x - rect.left) % 8);
            if (!(row & (1u << bit)))
                dc->SetPixelV(x, y, color);
        }
    }
}

void CActiveZone::Draw(CDC* dc)
{
    // Without an owner the fallbacks equal the colour table set in the CKLTMotionWnd constructor.
    const COLORREF lines = m_pOwner ? m_pOwner->GetColor(0) : 0x3C3C3C;
    const COLORREF hatch = m_pOwner ? m_pOwner->GetColor(1) : 0xCC9966;
    const CRect first = m_cellRects.At(0, 0);
    const CRect last = m_cellRects.At(m_columns - 1, m_rows - 1);
    if (m_showGrid) {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, lines);
        CPen* old = dc->SelectObject(&pen);
        // Only inner lines are drawn, 9 for 10 rows; the outer edges of the grid get none.
        for (int r = 1; r < m_rows; ++r) {
            const int y = m_cellRects.At(0, r).top;
            dc->MoveTo(first.left, y);
            dc->LineTo(last.right, y);
        }
        for (int c = 1; c < m_columns; ++c) {
            const int x = m_cellRects.At(c, 0).left;
            dc->MoveTo(x, first.top);
            dc->LineTo(x, last.bottom);
        }
        // The pen must be out of the DC before it is destroyed at the end of this block.
        dc->SelectObject(old);
    }
    for (int c = 0; c < m_columns; ++c)
        for (int r = 0; r < m_rows; ++r)
            if (m_cells.Get(c, r))
                DrawActiveCell(dc, m_cellRects.At(c, r), hatch);
    NormaliseSelection();
    if (m_selection.left >= 0 && !m_selection.IsRectEmpty()) {
        CBrush brush;
        brush.CreateSolidBrush(kSelectionColor);
        dc->FrameRect(&m_selection, &brush);
    }
}

// ---- CMotionWnd ----

CMotionWnd::~CMotionWnd()
{
    ReleaseSurfaces();
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void CMotionWnd::ReleaseSurfaces()
{
    if (m_pictureDC.GetSafeHdc()) {
        // RestoreDC takes our bitmap out of the DC, and GDI cannot delete a bitmap that is still
        // selected. m_picture itself is kept for the next layout.
        m_pictureDC.RestoreDC(m_pictureSaved);
        m_pictureDC.DeleteDC();
    }
    if (m_offscreenDC.GetSafeHdc()) {
        m_offscreenDC.RestoreDC(m_offscreenSaved);
        m_offscreenDC.DeleteDC();
    }
    m_offscreen.DeleteObject();
}

void CMotionWnd::SetBitmap(CBitmap* bitmap)
{
    // A copy of our own: the shared cache keeps its bitmap for every other control showing it.
    m_picture.DeleteObject();
    const QImage image = bitmap ? bitmap->Image() : QImage();
    if (image.isNull() || !m_picture.CreateFromImage(image)) {
        KLTTrace("");
        m_pictureSize = CSize(0, 0);
    } else {
        m_pictureSize = CSize(image.width(), image.height());
    }
    // The DC exists only after a layout. Before that, Relayout selects the picture when it creates
    // the DC.
    if (m_pictureDC.GetSafeHdc() && m_picture.GetSafeHandle())
        m_pictureDC.SelectObject(&m_picture);
    Repaint();
}

void CMotionWnd::SetGridSize(int columns, int rows)
{
    m_zone.SetGridSize(columns, rows);
    Relayout();
}

void CMotionWnd::SetAllActive()
{
    m_zone.SetAll(1);
    Repaint();
}

void CMotionWnd::ClearAll()
{
    m_zone.SetAll(0);
    Repaint();
}

void CMotionWnd::SetShowGrid(int show)
{
    m_zone.SetShowGrid(show);
    Repaint();
}

void CMotionWnd::SetSelectionMode(int mode)
{
    m_selectionMode = mode;
    Repaint();
}

void CMotionWnd::SetCells(const CKLTMotionCells& cells)
{
    // Only the flags are taken over, not a grid size: m_columns and m_rows stay, and cells the
    // source lacks read as 0.
    m_zone.Cells().Assign(cells);
    Repaint();
}

void CMotionWnd::SetOwner(CKLTMotionWnd* frame)
{
    m_pOwner = frame;
    m_zone.SetOwner(frame);
}

void CMotionWnd::SetFramePlacement(int x, int y, int border)
{
    m_frameX = x;
    m_frameY = y;
    m_border = border;
}

void CMotionWnd::Repaint()
{
    // Only queues a paint, without erasing, and does nothing before the window exists, so the
    // setters may be called early.
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CMotionWnd::Relayout()
{
    // Moving the windows below sends WM_SIZE again: a nested layout returns at once.
    if (m_inLayout || !m_hWnd || !::IsWindow(m_hWnd))
        return;
    m_inLayout = true;
    {
        CClientDC dc(this);
        // The old DCs and bitmap have to go before new ones are created in the same members.
        ReleaseSurfaces();
        CRect client;
        CWnd::GetClientRect(&client);
        m_cellArea = client;
        const CSize used = m_zone.Layout(client.Width(), client.Height(), client.left, client.top);
        // From here on the area covers whole cells only; the mouse handlers and the picture keep
        // to it.
        m_cellArea.right = m_cellArea.left + used.cx;
        m_cellArea.bottom = m_cellArea.top + used.cy;

        const int b = m_border;
        ::MoveWindow(m_hWnd, b, b, used.cx, used.cy, TRUE);
        // The frame adds its border on both sides: 200 used pixels and a border of 3 make it 206
        // wide.
        if (m_pOwner && m_pOwner->m_hWnd)
            ::MoveWindow(m_pOwner->m_hWnd, m_frameX, m_frameY, used.cx + 2 * b, used.cy + 2 * b, TRUE);

        if (m_pictureDC.CreateCompatibleDC(&dc)) {
            // Saved before any bitmap is selected, so that ReleaseSurfaces can return to the
            // original state.
            m_pictureSaved = m_pictureDC.SaveDC();
            if (m_picture.GetSafeHandle())
                m_pictureDC.SelectObject(&m_picture);
        } else {
            KLTTrace("");
        }
        if (m_offscreenDC.CreateCompatibleDC(&dc) &&
            m_offscreen.CreateCompatibleBitmap(&dc, std::max(1, used.cx + 2 * b), std::max(1, used.cy + 2 * b))) {
            m_offscreenSaved = m_offscreenDC.SaveDC();
            m_offscreenDC.SelectObject(&m_offscreen);
            // StretchBlt uses the mode of its destination DC, hence it is set here and not on the
            // picture's DC.
            m_offscreenDC.SetStretchBltMode(COLORONCOLOR);
        } else {
            KLTTrace("");
        }
    }
    // Set even after a traced failure above; OnPaint tests the off-screen DC separately.
    m_bReady = TRUE;
    m_inLayout = false;
    Repaint();
}

void CMotionWnd::OnPaint()
{
    // Constructed before any early return, because it validates the update region; otherwise
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (!m_bReady || !m_picture.GetSafeHandle() || !m_offscreenDC.GetSafeHdc())
        return;
    // SendMessage returns only when the parent has finished, so passing the address of a local is
    // sound.
    int drawPicture = 1;
    if (m_pOwner && m_pOwner->m_hWnd)
        if (HWND parent = ::GetParent(m_pOwner->m_hWnd))
            ::SendMessage(parent, WM_KLTMOTION_DRAWPICTURE, WPARAM(&m_offscreenDC), LPARAM(&drawPicture));
    if (drawPicture != 0 &&
        !m_offscreenDC.StretchBlt(m_cellArea.left, m_cellArea.top, m_cellArea.Width(), m_cellArea.Height(), &m_pictureDC,
                                  0, 0, m_pictureSize.cx, m_pictureSize.cy, SRCCOPY))
        KLTTrace("");
    // Drawn after the picture so that hatch, lines and selection lie on top. All of it reaches the
    // screen in one BitBlt, without visible half-steps.
    m_zone.Draw(&m_offscreenDC);
    CRect client;
    CWnd::GetClientRect(&client);
    if (!dc.BitBlt(0, 0, client.Width(), client.Height(), &m_offscreenDC, 0, 0, SRCCOPY))
        KLTTrace("");
}

void CMotionWnd::OnLButtonDown(CPoint point)
{
    if (!m_cellArea.PtInRect(point))
        return;
    // A start with x >= 0 marks a running drag; -1 means none. The capture keeps moves and the
    // button release coming when the pointer leaves the window.
    m_dragStart = point;
    m_zone.SetSelection(point.x, point.y, point.x, point.y);
    ::SetCapture(m_hWnd);
    Repaint();
}

void CMotionWnd::OnMouseMove(CPoint point)
{
    if (m_dragStart.x < 0)
        return;
    // Captured moves can lie outside the cells, so the point is held inside. The inner max keeps
    // the upper bound from falling below the lower one when the area is empty, as std::clamp
    // requires.
    point.x = std::clamp(point.x, m_cellArea.left, std::max(m_cellArea.left, m_cellArea.right - 1));
    point.y = std::clamp(point.y, m_cellArea.top, std::max(m_cellArea.top, m_cellArea.bottom - 1));
    // Ordering the corners allows dragging in any direction: from x = 50 back to 10 gives left 10
    // and right 50.
    m_zone.SetSelection(std::min(m_dragStart.x, point.x), std::min(m_dragStart.y, point.y),
                        std::max(m_dragStart.x, point.x), std::max(m_dragStart.y, point.y));
    Repaint();
}

void CMotionWnd::OnLButtonUp(UINT keys)
{
    if (m_dragStart.x < 0)
        return;
    ::ReleaseCapture();
    int mode = m_selectionMode;
    // Shift and Ctrl are compared for equality, so both together match neither. Alt is not among
    // the mouse message's key flags and is read with GetKeyState. Shift alone in the flags wins
    // over Alt.
    if (keys == MK_SHIFT)
        mode = 0;
    else if (::GetKeyState(VK_MENU) & 0x8000)
        mode = 1;
    else if (keys == MK_CONTROL)
        mode = 2;
    // The flags are changed and the drag state reset before the parent is told, so its handler can
    // read the finished cells. The message follows each completed drag, without a comparison of
    // old and new flags.
    m_zone.ApplySelection(mode);
    m_zone.SetSelection(-1, -1, -1, -1);
    m_dragStart = CPoint(-1, -1);
    if (m_pOwner && m_pOwner->m_hWnd)
        if (HWND parent = ::GetParent(m_pOwner->m_hWnd))
            ::SendMessage(parent, WM_KLTMOTION_CHANGED, 0, 0);
    Repaint();
    ::UpdateWindow(m_hWnd);
}

BOOL CMotionWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT r = 0;
    // The casts to short keep the sign: 0xFFF6 is -10, which occurs while the mouse is captured.
    const CPoint point(short(LOWORD(lParam)), short(HIWORD(lParam)));
    switch (message) {
    case WM_SIZE:
        r = DefWindowProc(message, wParam, lParam);
        Relayout();
        break;
    case WM_PAINT: OnPaint(); break;
    // Claims the background as erased; OnPaint covers the client area itself, and erasing first
    // would flicker.
    case WM_ERASEBKGND: r = TRUE; break;
    case WM_LBUTTONDOWN:
        // When editing is off the message is still treated as handled and does not reach the base
        // class.
        if (m_bEditable)
            OnLButtonDown(point);
        break;
    case WM_MOUSEMOVE:
        if (m_bEditable)
            OnMouseMove(point);
        break;
    case WM_LBUTTONUP:
        if (m_bEditable)
            OnLButtonUp(UINT(wParam));
        break;
    default: return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
    if (result)
        *result = r;
    return TRUE;
}

// ---- CKLTMotionWnd ----

CKLTMotionWnd::CKLTMotionWnd()
{
    SetAmbientBackColor(0xFFBEA5);
    // 0 grid lines, 1 the hatch of active cells.
    SetColorTable({0x3C3C3C, 0xCC9966});
}

CKLTMotionWnd::~CKLTMotionWnd()
{
    // The inner window goes first, while its parent window and the m_motion object both still
    // exist.
    if (m_motion.m_hWnd && ::IsWindow(m_motion.m_hWnd))
        m_motion.DestroyWindow();
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CKLTMotionWnd::Create(UINT id, const RECT& rect, CWnd* parent)
{
    // A failed step is traced and makes the whole creation fail: a frame without its editing
    // window is no usable control.
    bool ok = true;
    // A failure is only remembered in ok, and the remaining steps still run. Without a frame
    // window the test of m_hWnd below skips the inner creation, and the result is FALSE.
    if (!CKLTControlWnd::Create("Motion Frame", WS_CHILD | WS_VISIBLE, rect, parent, id)) {
        KLTTrace("");
        ok = false;
    }
    // Placement and owner have to be in place before Relayout, which SetGridSize runs below and a
    // WM_SIZE may start sooner.
    m_motion.SetFramePlacement(rect.left, rect.top, GetFrameWidth());
    CRect content;
    if (m_hWnd)
        GetContentRect(&content);
    m_motion.SetOwner(this);
    if (!m_hWnd || !m_motion.CWnd::Create(nullptr, "Motion window", WS_CHILD | WS_VISIBLE, content, this, id)) {
        KLTTrace("");
        ok = false;
    }
    m_motion.SetGridSize(10, 10);
    return ok ? TRUE : FALSE;
}

void CKLTMotionWnd::SetBitmap(int resourceId)
{
    AddBitmap(resourceId);
    // A null result is accepted: CMotionWnd::SetBitmap traces it and is left without a picture.
    m_motion.SetBitmap(GetBitmap(resourceId));
}
