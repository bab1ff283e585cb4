/*
 * Shows a tree of check items as a scrolling list with every item on a row of its own. The frame
 * CKLTVizListBoxWnd has the scroll bars and colours, CCheckList inside it owns the items, bitmaps
 * and measures, and CCheckControl, the innermost window, paints and takes the clicks. A row number
 * is an item's place in the pre-order walk and shifts when items come or go, while an item pointer
 * holds until that item is removed. Scroll commands run from the frame to the surface, which
 * limits the position and writes it back to the bar. The windows and bitmaps must be there before
 * items are added, because AddItem measures with them.
 */
#include "ui-klt/controls/checklist/CheckListBox.h"

#include "platform/gdi/DC.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/PaintDC.h"
#include "ui-klt/core/KLTUtil.h"

#include <algorithm>
#include <functional>

namespace {

using Items = std::vector<std::unique_ptr<CCheckListItem>>;

// Pre-order walk; visit answers true to stop.
bool Walk(Items& items, const std::function<bool(CCheckListItem*)>& visit)
{
    for (auto& item : items) {
        if (visit(item.get()))
            return true;
        // The stop is passed up through the levels; otherwise the walk would go on with the
        // parent's next sibling.
        if (Walk(item->children, visit))
            return true;
    }
    return false;
}

// Counts the item itself too, so a leaf gives 1. RemoveItem takes this number off the item count.
int CountTree(const CCheckListItem* item)
{
    int n = 1;
    for (const auto& child : item->children)
        n += CountTree(child.get());
    return n;
}

// The root counts as contained in itself. Only addresses are compared.
bool Contains(const CCheckListItem* root, const CCheckListItem* item)
{
    if (root == item)
        return true;
    for (const auto& child : root->children)
        if (Contains(child.get(), item))
            return true;
    return false;
}

} // namespace

// ---- surface ----

BOOL CCheckControl::Create(const CRect& rect, CCheckList* list, UINT id, CKLTVizListBoxWnd* host)
{
    // Both pointers are set before the window is made, because a WM_SIZE during creation leads to
    // OnResize, which reads the list.
    m_list = list;
    m_host = host;
    if (!CWnd::Create(nullptr, "Check Control", WS_CHILD | WS_VISIBLE, rect, list, id))
        return FALSE;
    OnResize();
    return TRUE;
}

int CCheckControl::ClientWidth()
{
    CRect client;
    CWnd::GetClientRect(&client);
    return client.Width();
}

// 30 items with 10 visible rows give 20; when everything fits the result is 0.
int CCheckControl::MaxTop() { return std::max(0, m_list->m_itemCount - m_visibleRows); }

void CCheckControl::OnResize()
{
    CRect client;
    CWnd::GetClientRect(&client);
    // Only whole rows count: 105 pixels at 20 a row are 5 rows. The row partly visible below them
    // is drawn but not counted.
    m_visibleRows = m_list->m_rowHeight > 0 ? client.Height() / m_list->m_rowHeight : 0;
    UpdateScrollBars();
}

void CCheckControl::UpdateScrollBars()
{
    if (!m_host || !m_host->m_hWnd)
        return;
    if (m_list->m_itemCount > m_visibleRows) {
        m_host->ShowScrollBar(FALSE, TRUE);
        m_host->SetScrollRange(FALSE, 0, m_list->m_itemCount - m_visibleRows);
        m_host->SetScrollPos(FALSE, m_topRow);
    } else {
        m_host->ShowScrollBar(FALSE, FALSE);
    }
    // Read only after the vertical bar is settled: showing or hiding that bar makes the frame move
    // the list, which changes this width.
    const int width = ClientWidth();
    if (m_list->m_maxItemWidth > width) {
        m_host->ShowScrollBar(TRUE, TRUE);
        m_host->SetScrollRange(TRUE, 0, m_list->m_maxItemWidth - width);
        m_host->SetScrollPos(TRUE, m_hOffset);
    } else {
        m_host->ShowScrollBar(TRUE, FALSE);
    }
}

void CCheckControl::RedrawRow(int row)
{
    // The row at m_topRow + m_visibleRows is the partly visible one and still has to be redrawn,
    // hence > and not >=. An index of -1 from IndexOf drops out here as well.
    if (!m_hWnd || row < m_topRow || row > m_topRow + m_visibleRows || m_list->m_rowHeight <= 0)
        return;
    // Must match DrawRow, where the rows start 5 pixels down: row 3 with top row 1 and height 20
    // lies at 45.
    const int y = (row - m_topRow) * m_list->m_rowHeight + 5;
    CRect r(0, y, ClientWidth(), y + m_list->m_rowHeight);
    InvalidateRect(&r, FALSE);
    UpdateWindow();
}

// visibleRow counts from the top of the window and not from the start of the list.
void CCheckControl::DrawRow(CDC* dc, CCheckListItem* item, int visibleRow)
{
    const int rowHeight = m_list->m_rowHeight;
    const int y = visibleRow * rowHeight + 5;
    const int width = ClientWidth();
    // The fill starts left of the window by the scroll offset and is longer by the same amount, so
    // it ends at the right edge: offset 30 and width 200 give 230 pixels from -30.
    dc->FillSolidRect(-m_hOffset, y, width + m_hOffset, rowHeight, m_host->GetColor(0));
    int boxY = y;
    // A row taller than the check cell centres it: height 30 and cell 22 move the box down by 4.
    if (rowHeight > m_list->m_checkCellHeight)
        boxY += (rowHeight - m_list->m_checkCellHeight) / 2;
    // Level 1 starts at 5 pixels and each deeper level one cell further right: with cells of 22,
    // level 3 starts at 49, less the scroll offset.
    const int boxX = -m_hOffset + (item->level - 1) * m_list->m_checkCellWidth + 5;
    if (CBitmap* picture = m_list->StateBitmap(item->state)) {
        CDC memory;
        memory.CreateCompatibleDC(dc);
        CBitmap* old = memory.SelectObject(picture);
        const CSize size = GetBitmapSize(picture);
        dc->BitBlt(boxX, boxY, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
        // A bitmap can be selected into only one device context at a time, and the next row with
        // this state needs the same one.
        memory.SelectObject(old);
    }
    const int textX = boxX + m_list->m_checkCellWidth;
    COLORREF text = m_host->GetColor(1);
    if (item->selected) {
        CRect mark(textX, y, textX, y + rowHeight);
        // DT_CALCRECT draws nothing; it only stretches the rectangle to the size of the text.
        dc->DrawText(item->text, &mark, DT_CALCRECT | DT_VCENTER);
        mark.right = std::min(mark.right, LONG(width - 4));
        mark.left -= 4;
        mark.right += 5;
        text = m_host->GetColor(2);
        DrawDottedRect(dc, mark, TRUE, text);
        CRect inner = mark;
        inner.DeflateRect(1, 1);
        // The fill covers the inside of the dotted frame, so the text has to be drawn after it.
        dc->FillSolidRect(&inner, m_host->GetColor(3));
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    CRect r(textX, y + m_textOffset, width, y + rowHeight + m_textOffset);
    dc->DrawText(item->text, &r, DT_VCENTER | DT_SINGLELINE);
}

void CCheckControl::Paint(CDC* dc)
{
    CRect client;
    CWnd::GetClientRect(&client);
    dc->FillSolidRect(&client, m_host->GetColor(0));
    LOGFONT lf;
    CFont font;
    font.CreateFontIndirect(m_host->GetLogFont(&lf));
    CFont* old = dc->SelectObject(&font);
    int index = 0;
    int row = 0;
    Walk(m_list->m_items, [&](CCheckListItem* item) {
        // index counts the items walked and row only those drawn: with top row 3, items 0 to 2 are
        // passed over and item 3 is drawn as row 0.
        if (index++ < m_topRow)
            return false;
        DrawRow(dc, item, row);
        // visibleRows + 1 rows: the last one partly visible.
        return row++ >= m_visibleRows;
    });
    dc->SelectObject(old);
}

void CCheckControl::UpdateParentState(CCheckListItem* item)
{
    // Begins at the item's parent and climbs, so that each level is worked out from children
    // already up to date. The item's own state is not touched.
    for (CCheckListItem* parent = item ? item->parent : nullptr; parent; parent = parent->parent) {
        bool checked = false, unchecked = false;
        for (const auto& child : parent->children) {
            if (child->state == 1 || child->state == 2)
                checked = true;
            else if (child->state == 0)
                unchecked = true;
        }
        // Children with state 3 have no say. States 1 and 0 together give 2, 0 and 3 give 0, and a
        // parent whose children are all 3 gets 2.
        parent->state = checked && !unchecked ? 1 : unchecked && !checked ? 0 : 2;
        RedrawRow(m_list->IndexOf(parent));
    }
}

void CCheckControl::Click(CPoint point)
{
    // The row height can be 0 when nothing has been measured; the lower limit of 1 keeps the
    // division valid.
    const int rowHeight = std::max(1, m_list->m_rowHeight);
    const int row = point.y / rowHeight + m_topRow;
    // Looked up before the list may scroll, so item and row keep naming what was clicked. Below
    // the last item the pointer is null.
    CCheckListItem* item = m_list->GetItem(row);
    // The partly visible bottom row scrolls into view first, never past the last page.
    if (row >= m_topRow + m_visibleRows && m_topRow < MaxTop()) {
        ++m_topRow;
        if (m_host)
            m_host->SetScrollPos(FALSE, m_topRow);
        Invalidate(FALSE);
        UpdateWindow();
    }
    if (item) {
        // The old mark is removed even when selecting is switched off, since SetCurSel can have
        // set one.
        if (m_selected) {
            m_selected->selected = false;
            RedrawRow(m_selectedRow);
        }
        if (m_selectionEnabled) {
            m_selected = item;
            m_selectedRow = row;
            item->selected = true;
        }
        const int visibleRow = m_list->IndexOf(item) - m_topRow;
        const int y = visibleRow * rowHeight + 5 +
                      (rowHeight > m_list->m_checkCellHeight ? (rowHeight - m_list->m_checkCellHeight) / 2 : 0);
        const int x = -m_hOffset + (item->level - 1) * m_list->m_checkCellWidth + 5;
        // The box cell and the text react to the click. A click in the indentation or right of the
        // text selects at most and leaves the state alone.
        const CRect hit(x, y, x + m_list->m_checkCellWidth + item->textWidth, y + m_list->m_checkCellHeight);
        if (hit.PtInRect(point)) {
            if (item->state == 2 || item->state == 3)
                return; // refused: no notification, no default processing
            item->state = item->state == 0 ? 1 : 0;
            const int state = item->state;
            // A std::function, because the lambda has to call itself. Descendants at every depth
            // take the item's new state, whatever theirs was.
            std::function<void(CCheckListItem*)> down = [&](CCheckListItem* parent) {
                for (auto& child : parent->children) {
                    child->state = state;
                    down(child.get());
                }
            };
            down(item);
            // Comes after the subtree is done: below the item everything follows it, above it
            // everything is worked out from the children.
            UpdateParentState(item);
            Invalidate(FALSE);
            UpdateWindow();
        } else {
            RedrawRow(m_list->IndexOf(item));
        }
    }
    // Posted, so the parent hears of the click after this handler has finished. The row is the
    // list's row number, and a click below the last item is posted too, with a row that has no
    // item.
    if (m_host)
        if (CWnd* parent = m_host->CWnd::GetParent())
            parent->PostMessage(WM_KLT_CHECKLISTBOX_CLICK, WPARAM(m_host->GetDlgCtrlID()), LPARAM(row));
}

void CCheckControl::OnVScrollCode(int code, int position)
{
    const int maxTop = MaxTop();
    int top = m_topRow;
    // The codes are those of the Windows scroll messages: 0 and 1 a line back and on, 2 and 3 a
    // page back and on, 5 a position given by the slider.
    switch (code) {
    case 0: top = top > 0 ? top - 1 : top; break;
    case 1: top = top < maxTop ? top + 1 : top; break;
    case 2:
        if (top == 0)
            return;
        // A page is one row less than the window shows, so one old row stays in sight: with 10
        // visible rows top 15 goes to 6, and top 4 goes to 0.
        top = top < m_visibleRows ? 0 : top - (m_visibleRows - 1);
        break;
    case 3:
        if (top + m_visibleRows == m_list->m_itemCount)
            return;
        // With 30 items and 10 visible rows top 5 goes to 14; from 14 fewer than 10 rows are left
        // below, so it goes to the last page at 20.
        top = m_list->m_itemCount - (top + m_visibleRows) < m_visibleRows ? maxTop : top + (m_visibleRows - 1);
        break;
    case 5:
        if (position == top)
            return;
        top = position;
        break;
    default: break;
    }
    // Only the slider can bring a position outside the range. MaxTop is never negative, so the two
    // limits are always in order.
    m_topRow = std::clamp(top, 0, maxTop);
    if (m_host)
        m_host->SetScrollPos(FALSE, m_topRow);
    Invalidate(TRUE);
    UpdateWindow();
}

void CCheckControl::OnHScrollCode(int code, int position)
{
    const int width = ClientWidth();
    // Sideways everything is in pixels: a line is one pixel and a page the window width less one.
    // Items 300 wide in a window of 200 can move by 100 at most.
    const int maxLeft = std::max(0, m_list->m_maxItemWidth - width);
    int left = m_hOffset;
    switch (code) {
    case 0: left = left > 0 ? left - 1 : left; break;
    case 1: left = left < maxLeft ? left + 1 : left; break;
    case 2:
        if (left == 0)
            return;
        left = left < width ? 0 : left - (width - 1);
        break;
    case 3: left = maxLeft - left < width ? maxLeft : left + (width - 1); break;
    case 5:
        if (position == left)
            return;
        left = position;
        break;
    default: break;
    }
    m_hOffset = std::clamp(left, 0, maxLeft);
    if (m_host)
        m_host->SetScrollPos(TRUE, m_hOffset);
    Invalidate(TRUE);
    UpdateWindow();
}

BOOL CCheckControl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_PAINT: {
        CPaintDC dc(this);
        Paint(&dc);
        if (result)
            *result = 0;
        return TRUE;
    }
    case WM_SIZE: OnResize(); break;
    // The casts to short keep the sign, as client coordinates can be negative.
    case WM_LBUTTONDOWN: Click(CPoint(short(LOWORD(lParam)), short(HIWORD(lParam)))); break;
    case WM_VSCROLL: OnVScrollCode(int(LOWORD(wParam)), int(short(HIWORD(wParam)))); return TRUE;
    case WM_HSCROLL: OnHScrollCode(int(LOWORD(wParam)), int(short(HIWORD(wParam)))); return TRUE;
    default: break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

// ---- the list ----

CCheckList::CCheckList() = default;

CCheckList::~CCheckList()
{
    m_items.clear();
    if (m_inner && m_inner->m_hWnd)
        m_inner->DestroyWindow();
}

// Measures in the host's font, the one Paint draws with. Without a host window the result is 0,
// and an item added then keeps that width.
int CCheckList::TextWidth(const CString& text)
{
    if (!m_host || !m_host->m_hWnd)
        return 0;
    CClientDC dc(m_host);
    LOGFONT lf;
    CFont font;
    font.CreateFontIndirect(m_host->GetLogFont(&lf));
    CFont* old = dc.SelectObject(&font);
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return width;
}

BOOL CCheckList::Create(const CRect& rect, CKLTVizListBoxWnd* host, UINT id)
{
    m_host = host;
    if (!CWnd::Create(nullptr, "CLISTBOX", WS_CHILD | WS_VISIBLE, rect, host, id))
        return FALSE;
    {
        CClientDC dc(this);
        LOGFONT lf;
        CFont font;
        font.CreateFontIndirect(host->GetLogFont(&lf));
        CFont* old = dc.SelectObject(&font);
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        // The font only raises the height: height 13 and descent 3 give 16, while a larger value
        // already set stays.
        m_rowHeight = std::max(m_rowHeight, int(tm.tmHeight + tm.tmDescent));
        dc.SelectObject(old);
    }
    CRect client;
    CWnd::GetClientRect(&client);
    m_inner = std::make_unique<CCheckControl>();
    return m_inner->Create(client, this, id + 1, host);
}

BOOL CCheckList::LoadBitmaps(UINT checked, UINT unchecked, UINT middle, UINT disabled)
{
    // The order is the slot order StateBitmap relies on: 0 checked, 1 unchecked, 2 middle, 3
    // disabled.
    const UINT ids[4] = {checked, unchecked, middle, disabled};
    const char* failures[4] = {"Unable to load CHECK bitmap.", "Unable to load UNCHECK bitmap.",
                               "Unable to load MIDDLE Check bitmap.", "Unable to load Disabled Check bitmap."};
    for (int i = 0; i < 4; ++i) {
        auto bitmap = std::make_unique<CBitmap>();
        if (!bitmap->LoadBitmap(ids[i])) {
            AfxMessageBox(failures[i], MB_OK);
            return FALSE;
        }
        m_bitmaps[i] = std::move(bitmap);
    }
    const CSize size = GetBitmapSize(m_bitmaps[0].get());
    // One cell size serves for all states, so pictures of different sizes are turned down.
    for (int i = 1; i < 4; ++i)
        if (GetBitmapSize(m_bitmaps[i].get()) != size) {
            AfxMessageBox("Images must be the same size!", MB_OK);
            return FALSE;
        }
    // 16 by 16 pictures give cells of 22 by 22. From here on the cell also decides the row height,
    // in place of the font.
    m_checkCellWidth = size.cx + 6;
    m_checkCellHeight = size.cy + 6;
    m_rowHeight = m_checkCellHeight;
    // The number of visible rows depends on the row height just set.
    if (m_inner && m_inner->m_hWnd)
        m_inner->OnResize();
    return TRUE;
}

CBitmap* CCheckList::StateBitmap(int state)
{
    // Any state other than 0, 1 and 3 shows the middle picture.
    const int slot = state == 1 ? 0 : state == 0 ? 1 : state == 3 ? 3 : 2;
    return m_bitmaps[slot].get();
}

// Walks the tree until it meets the address, so the cost grows with the row number. An item not in
// the list gives -1, which RedrawRow ignores.
int CCheckList::IndexOf(const CCheckListItem* item)
{
    int index = 0, found = -1;
    Walk(m_items, [&](CCheckListItem* at) {
        if (at == item) {
            found = index;
            return true;
        }
        ++index;
        return false;
    });
    return found;
}

CCheckListItem* CCheckList::GetItem(int index)
{
    if (index < 0)
        return nullptr;
    int at = 0;
    CCheckListItem* found = nullptr;
    Walk(m_items, [&](CCheckListItem* item) {
        if (at++ == index) {
            found = item;
            return true;
        }
        return false;
    });
    return found;
}

// Needed after a removal, when the widest item may be gone. AddItem only ever raises the width and
// can do without the walk.
void CCheckList::RecomputeWidth()
{
    m_maxItemWidth = 0;
    Walk(m_items, [&](CCheckListItem* item) {
        m_maxItemWidth = std::max(m_maxItemWidth, item->extent);
        return false;
    });
}

CCheckListItem* CCheckList::AddItem(const char* text, CCheckListItem* parent, int state, int data)
{
    const CString t = text ? text : "";
    const int width = TextWidth(t);
    // Turned down before anything is changed, so a null result means the list is as it was.
    if (state < 0 || state > 3)
        return nullptr;
    auto item = std::make_unique<CCheckListItem>();
    item->text = t;
    item->data = data;
    item->textWidth = width;
    item->state = state;
    // The tree takes over ownership, and this pointer is what the caller gets. The item keeps its
    // address when the vectors grow, because they hold pointers and not items.
    CCheckListItem* raw = item.get();
    if (parent) {
        raw->parent = parent;
        parent->children.push_back(std::move(item));
    } else {
        m_items.push_back(std::move(item));
    }
    // Adds one level for each ancestor; DrawRow turns the level into the indentation.
    for (CCheckListItem* up = raw->parent; up; up = up->parent)
        ++raw->level;
    // The right end of the text as DrawRow places it: a text of 80 at level 2 with cells of 22
    // gives 80 + 44 + 5 = 129.
    raw->extent = raw->textWidth + raw->level * m_checkCellWidth + 5;
    m_maxItemWidth = std::max(m_maxItemWidth, raw->extent);
    ++m_itemCount;
    if (m_inner && m_inner->m_hWnd) {
        m_inner->UpdateScrollBars();
        Invalidate();
        m_inner->Invalidate();
        m_inner->UpdateWindow();
    }
    return raw;
}

int CCheckList::RemoveItem(int index)
{
    // An index of -1 passes this test, but GetItem finds nothing for it and the answer is -1 all
    // the same.
    if (index < -1 || index > m_itemCount - 1 || !m_inner)
        return -1;
    CCheckListItem* item = GetItem(index);
    if (!item)
        return -1;
    CCheckControl* surface = m_inner.get();
    // This and the count below are taken while the item exists; the erase destroys it with its
    // whole subtree.
    const bool selectionGoes = surface->m_selected && Contains(item, surface->m_selected);
    m_itemCount -= CountTree(item);
    Items& siblings = item->parent ? item->parent->children : m_items;
    siblings.erase(std::find_if(siblings.begin(), siblings.end(), [item](auto& p) { return p.get() == item; }));
    // The selection follows its item to its new row, or goes with it.
    if (selectionGoes) {
        surface->m_selected = nullptr;
        surface->m_selectedRow = -1;
    } else if (surface->m_selected) {
        surface->m_selectedRow = IndexOf(surface->m_selected);
    }
    // Fewer rows may leave the top row too far down: with 10 visible rows and top row 20, going
    // from 30 to 25 items moves it to 15.
    surface->m_topRow = std::clamp(surface->m_topRow, 0, std::max(0, m_itemCount - surface->m_visibleRows));
    RecomputeWidth();
    if (surface->m_hWnd) {
        surface->UpdateScrollBars();
        surface->Invalidate();
        surface->UpdateWindow();
    }
    return 0;
}

void CCheckList::ResetContent()
{
    // The surface may still point at one of these items, so its selection is cleared below before
    // anything is repainted.
    m_items.clear();
    m_itemCount = 0;
    m_maxItemWidth = 0;
    if (!m_inner)
        return;
    // Nothing stays selected or scrolled in an empty list.
    m_inner->m_selected = nullptr;
    m_inner->m_selectedRow = -1;
    m_inner->m_topRow = 0;
    m_inner->m_hOffset = 0;
    if (m_inner->m_hWnd) {
        m_inner->UpdateScrollBars();
        m_inner->Invalidate();
        m_inner->UpdateWindow();
    }
}

// For null the answer is the number of items at all depths, not only those at the top level.
int CCheckList::GetChildCount(CCheckListItem* item) { return item ? int(item->children.size()) : m_itemCount; }

CCheckListItem* CCheckList::FindItemByData(int data)
{
    CCheckListItem* found = nullptr;
    // When several items carry the same data, the first in row order is found.
    Walk(m_items, [&](CCheckListItem* item) {
        if (item->data == data)
            found = item;
        return found != nullptr;
    });
    return found;
}

int CCheckList::GetItemData(int index)
{
    CCheckListItem* item = GetItem(index);
    // -1 stands for a missing item, so an item that stores -1 cannot be told from none.
    return item ? item->data : -1;
}

int CCheckList::SetItemData(int index, int data)
{
    CCheckListItem* item = GetItem(index);
    if (!item)
        return -1;
    item->data = data;
    return 0;
}

int CCheckList::GetItemText(int index, CString& out)
{
    CCheckListItem* item = GetItem(index);
    if (!item)
        return -1;
    out = item->text;
    return 0;
}

int CCheckList::GetItemTextLength(int index)
{
    CCheckListItem* item = GetItem(index);
    // Counts UTF-16 units and not the bytes of the UTF-8 text: "é" is 1, though it takes two
    // bytes.
    return item ? int(QString::fromUtf8(item->text.c_str()).size()) : -1;
}

int CCheckList::GetCheck(int index)
{
    if (index < -1 || index > m_itemCount - 1 || !m_inner)
        return -1;
    CCheckListItem* item = GetItem(index);
    return item ? item->state : -1;
}

int CCheckList::SetCheck(int index, int state)
{
    if (index < -1 || index > m_itemCount - 1 || !m_inner || state < 0 || state > 3)
        return -1;
    CCheckListItem* item = GetItem(index);
    if (!item)
        return -1;
    // Unlike a click, this leaves the descendants alone and posts nothing to the parent; only the
    // ancestors are worked out again. It is also a way to set states 2 and 3, which a click
    // refuses to change.
    item->state = state;
    m_inner->RedrawRow(index);
    m_inner->UpdateParentState(item);
    return 0;
}

int CCheckList::GetCurSel() { return m_inner ? m_inner->m_selectedRow : -1; }

int CCheckList::SetCurSel(int index)
{
    if (!m_inner)
        return -1;
    CCheckControl* surface = m_inner.get();
    if (index == -1) {
        if (surface->m_selected) {
            surface->m_selected->selected = false;
            surface->RedrawRow(surface->m_selectedRow);
        }
        surface->m_selected = nullptr;
        surface->m_selectedRow = -1;
        return 0;
    }
    // Looked up before the old selection is touched, so an index without an item changes nothing.
    CCheckListItem* item = GetItem(index);
    if (!item)
        return -1;
    if (surface->m_selected) {
        surface->m_selected->selected = false;
        surface->RedrawRow(surface->m_selectedRow);
    }
    surface->m_selected = item;
    surface->m_selectedRow = index;
    item->selected = true;
    surface->RedrawRow(index);
    return 0;
}

int CCheckList::EnableSelection(bool enable)
{
    if (!m_inner)
        return -1;
    const int previous = m_inner->m_selectionEnabled ? 1 : 0;
    // Affects later clicks only: an item already selected stays so, and SetCurSel works either
    // way.
    m_inner->m_selectionEnabled = enable;
    return previous;
}

int CCheckList::GetTopIndex() { return m_inner ? m_inner->m_topRow : -1; }

int CCheckList::SetTopIndex(int index)
{
    if (!m_inner)
        return 0;
    if (index > m_itemCount)
        return -1;
    CCheckControl* surface = m_inner.get();
    // With fewer items than visible rows there is nothing to scroll, and that counts as success.
    if (surface->m_visibleRows > m_itemCount)
        return 0;
    // Limited to the last full page: asking for 28 among 30 items with 10 visible rows gives 20,
    // and a negative index gives 0.
    surface->m_topRow = std::max(0, std::min(index, m_itemCount - surface->m_visibleRows));
    surface->UpdateScrollBars();
    surface->Invalidate();
    surface->UpdateWindow();
    return 0;
}

void CCheckList::SetTextOffset(int pixels)
{
    if (m_inner)
        m_inner->m_textOffset = pixels;
}

BOOL CCheckList::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_SIZE && m_inner && m_inner->m_hWnd) {
        CRect client;
        CWnd::GetClientRect(&client);
        client.DeflateRect(2, 2);
        // The move brings the surface its own WM_SIZE, from which it works out its visible rows
        // and the scroll bars.
        m_inner->MoveWindow(client.left, client.top, client.Width(), client.Height(), TRUE);
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

// ---- the control ----

CKLTVizListBoxWnd::CKLTVizListBoxWnd()
{
    // The drawing code asks for these by index: 0 is the background, 1 the text, 2 the selected
    // text with its dotted frame, 3 the fill behind it.
    SetColorTable({0xF4D8CC, 0x663624, 0xFFBEA5, 0xFFF1C8});
    m_ambientBackColor = 0xF4D8CC;
    m_ambientForeColor = 0x000000;
}

CKLTVizListBoxWnd::~CKLTVizListBoxWnd()
{
    // The list window goes while m_list is still a complete object, not later when the members are
    // destroyed.
    if (m_list.m_hWnd)
        m_list.DestroyWindow();
}

BOOL CKLTVizListBoxWnd::Create(UINT id, const RECT& rect, CWnd* parent)
{
    if (!CKLTControlWnd::Create("Viz ListBox Frame", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, rect, parent, id))
        KLTTrace("");
    CRect content;
    GetContentRect(&content);
    if (!m_list.Create(content, this, 0))
        KLTTrace("");
    // Has to follow the list's Create: before that there is no surface to hold the setting, and
    // the call would only answer -1.
    m_list.EnableSelection(false);
    return TRUE;
}

BOOL CKLTVizListBoxWnd::LoadBitmaps(UINT checked, UINT unchecked, UINT middle, UINT disabled)
{
    const BOOL loaded = m_list.LoadBitmaps(checked, unchecked, middle, disabled);
    if (!loaded)
        KLTTrace("");
    return loaded;
}

BOOL CKLTVizListBoxWnd::ShowScrollBar(BOOL horizontal, BOOL show)
{
    const BOOL changed = CKLTControlFrame::ShowScrollBar(horizontal, show);
    // Moving the list resizes the surface, which calls UpdateScrollBars and so comes back here.
    // Acting only on a real change lets that circle end.
    if (changed && m_list.m_hWnd) {
        CRect content;
        GetContentRect(&content);
        m_list.MoveWindow(content.left, content.top, content.Width(), content.Height(), TRUE);
    }
    return changed;
}

void CKLTVizListBoxWnd::Scroll(WPARAM bar, int code, int position)
{
    CCheckControl* surface = m_list.Surface();
    if (!surface)
        return;
    // Bar 1 is the horizontal one; any other value scrolls vertically.
    if (bar == 1)
        surface->OnHScrollCode(code, position);
    else
        surface->OnVScrollCode(code, position);
}

LRESULT CKLTVizListBoxWnd::OnScrollSliderMoved(WPARAM wParam, LPARAM lParam)
{
    // The slider position goes on as a full int and not through the 16 bits of a WM_VSCROLL, so
    // long lists can be reached to the end.
    Scroll(wParam, 5, int(lParam));
    return 0;
}
LRESULT CKLTVizListBoxWnd::OnScrollPrevPage(WPARAM wParam, LPARAM)
{
    // This handler and the three after it pass a position of 0, which the surface does not read
    // for line and page steps.
    Scroll(wParam, 2, 0);
    return 0;
}
LRESULT CKLTVizListBoxWnd::OnScrollNextPage(WPARAM wParam, LPARAM)
{
    Scroll(wParam, 3, 0);
    return 0;
}
LRESULT CKLTVizListBoxWnd::OnScrollPrevLine(WPARAM wParam, LPARAM)
{
    Scroll(wParam, 0, 0);
    return 0;
}
LRESULT CKLTVizListBoxWnd::OnScrollNextLine(WPARAM wParam, LPARAM)
{
    Scroll(wParam, 1, 0);
    return 0;
}
