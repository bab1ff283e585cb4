/*
 * Implements a control frame that holds one grid window and keeps it fitted to the frame's content
 * rectangle. Scroll notifications from the frame's bars are turned into the scroll codes the grid
 * understands, and the grid's own notifications are passed up to the frame's parent. PlaceGrid
 * does the fitting, both after a size change and after a bar appears or disappears.
 */
#include "ui-klt/controls/grid/KLTGridWnd.h"

#include "ui-klt/core/KLTUtil.h"

CKLTGridWnd::CKLTGridWnd() : m_grid(0, 0, 0, 0)
{
    SetAmbientBackColor(0xF4D8CC);
    SetAmbientForeColor(0x000000);
    // The position in the list is the colour index, 0 to 10, so entries can't be reordered or left
    // out.
    SetColorTable({0x000000, 0xF4D8CC, 0x00FF00, 0xE69173, 0x800000, 0xFFFFFF, 0xE0E0E0, 0xC0C0C0, 0xF4D8CC,
                   0x0000FF, 0xC0C0C0});
}

CKLTGridWnd::~CKLTGridWnd()
{
    // The grid is destroyed before the frame that is its parent. The IsWindow tests cover windows
    // that were never created or are already gone.
    if (m_grid.m_hWnd && ::IsWindow(m_grid.m_hWnd))
        m_grid.DestroyWindow();
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CKLTGridWnd::Create(UINT id, const RECT& rect, CWnd* parent)
{
    // A failed step is traced and makes the whole creation fail: a frame without its grid is
    // no usable control.
    bool ok = true;
    if (!CKLTControlWnd::Create("Grid Frame", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, rect, parent, id)) {
        KLTTrace("");
        ok = false;
    }
    CRect content;
    // The content rectangle can be asked for only once the frame window exists. If the frame
    // failed, the grid is not tried and a second trace follows.
    if (m_hWnd)
        GetContentRect(&content);
    if (!m_hWnd || !m_grid.Create(content, this, id, WS_CHILD | WS_VISIBLE)) {
        KLTTrace("");
        ok = false;
    }
    return ok ? TRUE : FALSE;
}

void CKLTGridWnd::PlaceGrid()
{
    if (!m_grid.m_hWnd)
        return;
    CRect content;
    GetContentRect(&content);
    m_grid.MoveWindow(&content, TRUE);
}

BOOL CKLTGridWnd::ShowScrollBar(BOOL horizontal, BOOL show)
{
    const BOOL changed = CKLTControlFrame::ShowScrollBar(horizontal, show);
    // A changed bar changes the content rectangle, so the grid has to be moved at once; an
    // unchanged one costs no move.
    if (changed)
        PlaceGrid();
    return changed;
}

LRESULT CKLTGridWnd::OnScrollValueChanged(WPARAM wParam, LPARAM lParam)
{
    // In these handlers a nonzero wParam means the horizontal bar. Here lParam is the new
    // position, passed on as a thumb drag to that place.
    wParam ? m_grid.OnHScroll(SB_THUMBTRACK, UINT(lParam)) : m_grid.OnVScroll(SB_THUMBTRACK, UINT(lParam));
    return 0;
}

LRESULT CKLTGridWnd::OnScrollSliderMoved(WPARAM wParam, LPARAM lParam)
{
    wParam ? m_grid.OnHScroll(SB_THUMBTRACK, UINT(lParam)) : m_grid.OnVScroll(SB_THUMBTRACK, UINT(lParam));
    return 0;
}

LRESULT CKLTGridWnd::OnScrollPrevPage(WPARAM wParam, LPARAM)
{
    wParam ? m_grid.OnHScroll(SB_PAGEUP, 0) : m_grid.OnVScroll(SB_PAGEUP, 0);
    return 0;
}

LRESULT CKLTGridWnd::OnScrollNextPage(WPARAM wParam, LPARAM)
{
    wParam ? m_grid.OnHScroll(SB_PAGEDOWN, 0) : m_grid.OnVScroll(SB_PAGEDOWN, 0);
    return 0;
}

LRESULT CKLTGridWnd::OnScrollPrevLine(WPARAM wParam, LPARAM)
{
    wParam ? m_grid.OnHScroll(SB_LINEUP, 0) : m_grid.OnVScroll(SB_LINEUP, 0);
    return 0;
}

LRESULT CKLTGridWnd::OnScrollNextLine(WPARAM wParam, LPARAM)
{
    wParam ? m_grid.OnHScroll(SB_LINEDOWN, 0) : m_grid.OnVScroll(SB_LINEDOWN, 0);
    return 0;
}

void CKLTGridWnd::SetFont(CFont* font)
{
    // Before Create there is no grid window to take the font; the call is then traced and the font
    // is not kept for later.
    if (m_grid.m_hWnd)
        m_grid.SetFont(font, TRUE);
    else
        KLTTrace("");
}

BOOL CKLTGridWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    // Only messages from the grid window are forwarded. SendMessage returns after the parent has
    // handled the message, so the structure behind lParam stays valid and the parent's answer can
    // go back to the grid; without a parent the answer is 0.
    if (nm && m_grid.m_hWnd && nm->hwndFrom == m_grid.m_hWnd) {
        HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
        const LRESULT answer = parent ? ::SendMessage(parent, WM_NOTIFY, wParam, lParam) : 0;
        if (result)
            *result = answer;
        return TRUE;
    }
    return CKLTControlFrame::OnNotify(wParam, lParam, result);
}

BOOL CKLTGridWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const BOOL handled = CKLTControlFrame::OnWndMsg(message, wParam, lParam, result);
    if (message == WM_SIZE && m_grid.m_hWnd) {
        // The bars to the new edges, the grid to the new content rectangle; the grid then asks
        // for the bars it needs at its new size.
        Layout();
        PlaceGrid();
        m_grid.ResetScrollBars();
    }
    return handled;
}
