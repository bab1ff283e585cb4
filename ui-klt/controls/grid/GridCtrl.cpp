/*
 * Holds a table of cells with fixed header rows and columns, and paints, scrolls, selects and
 * edits it in one window. Size changes go through SizeChanged, which works out the scroll ranges
 * again, while changes of content only invalidate through Redraw; neither acts while drawing is
 * off. The host frame keeps the scroll position in pixels, and GetTopleftNonFixedCell turns it
 * into the first shown row and column, on which painting, hit testing and editing all base their
 * coordinates. User selection reports to the parent before and after the change. An edit is open
 * while m_editCell is valid, whether or not an editor object still exists.
 */
#include "ui-klt/controls/grid/GridCtrl.h"

#include "platform/win/Dialog.h"
#include "platform/win/PaintDC.h"
#include "ui-klt/controls/grid/InPlaceEditors.h"
#include "ui-klt/core/KLTUtil.h"
#include "ui-klt/frame/KLTControlFrame.h"

#include <QPixmap>

#include <algorithm>

namespace {
// The grid's own table, for a grid without a host frame: the same colours the frame gives it.
constexpr COLORREF kOwnColors[] = {0x000000, 0xF4D8CC, 0x00FF00, 0xE69173, 0x800000, 0xFFFFFF,
                                   0xE0E0E0, 0xC0C0C0, 0xF4D8CC, 0x0000FF, 0xC0C0C0};
constexpr UINT VK_F2 = VK_F1 + 1;
// Line steps sent for one full wheel notch.
constexpr int kWheelRows = 3;

// Sum of sizes[from .. to-1].
int SumOf(const std::vector<int>& sizes, int from, int to)
{
    // Both ends are clipped to the vector and an empty range gives 0. Sizes 20, 30, 40 with from 1
    // and to 3 give 70.
    int sum = 0;
    for (int i = std::max(from, 0); i < to && i < int(sizes.size()); ++i)
        sum += sizes[size_t(i)];
    return sum;
}

// The first non-fixed index that starts at or after a scroll position.
int FirstFrom(const std::vector<int>& sizes, int fixed, int pos)
{
    // A cell cut by the position is passed over whole: with sizes of 20, one fixed and position
    // 30, the sums run 0, 20, 40 and the result is 3. The search stops at the last index however
    // large the position is. When all are fixed the result equals the count, so callers must check
    // it before indexing.
    const int count = int(sizes.size());
    int i = fixed;
    int sum = 0;
    while (i < count - 1 && sum < pos) {
        sum += sizes[size_t(i)];
        ++i;
    }
    return i;
}
} // namespace

CGridCtrl::CGridCtrl(int rows, int cols, int fixedRows, int fixedCols)
{
    // The fixed counts come last because they mark existing cells, and they enlarge the table when
    // it is smaller than the headers asked for.
    SetColumnCount(std::max(cols, 0));
    SetRowCount(std::max(rows, 0));
    SetFixedRowCount(std::max(fixedRows, 0));
    SetFixedColumnCount(std::max(fixedCols, 0));
}

CGridCtrl::~CGridCtrl()
{
    // The edit is marked as over before the editor is destroyed, so an end reported during the
    // destruction is turned away by the first test in OnEndInPlaceEdit.
    m_editCell = CCellID();
    m_pEditor.reset();
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style)
{
    // Any other kind of parent is accepted too, but then the grid uses its own colours and its
    // scroll position stays 0.
    m_pHost = dynamic_cast<CKLTControlFrame*>(parent);
    if (!m_pHost)
        KLTTrace("");
    if (!CWnd::Create(nullptr, "Grid", style, rect, parent, id))
        return FALSE;
    // Sizes set before the window existed did not reach the scroll bars, since SizeChanged returns
    // without a window.
    ResetScrollBars();
    return TRUE;
}

// ---- colours ----

COLORREF CGridCtrl::GetGridColor(int index) const
{
    // The host's colours win; without a host an index outside the own table gives 0, which is
    // black.
    if (m_pHost)
        return m_pHost->GetColor(index);
    return (index >= 0 && index < int(std::size(kOwnColors))) ? kOwnColors[index] : 0;
}

// ---- size ----

BOOL CGridCtrl::SetRowCount(int rows)
{
    if (rows < 0) {
        KLTTrace("");
        return FALSE;
    }
    // An edit in a row that is about to go is dropped without asking the parent. This comes before
    // the resize, while the cell still exists.
    if (m_editCell.IsValid() && m_editCell.row >= rows)
        DropEditor();
    // Rows that stay keep their cells; added rows get one default cell per present column. Every
    // row must have m_columns cells, as the loops here index without further checks.
    m_cells.resize(size_t(rows), std::vector<Cell>(size_t(m_columns)));
    m_rowHeights.resize(size_t(rows), kDefaultRowHeight);
    m_fixedRows = std::min(m_fixedRows, rows);
    // Focus and anchor must not point at a removed row, because later code indexes the cells with
    // them.
    if (m_focus.row >= rows)
        m_focus = CCellID();
    if (m_anchor.row >= rows)
        m_anchor = CCellID();
    SizeChanged();
    return TRUE;
}

BOOL CGridCtrl::SetColumnCount(int cols)
{
    if (cols < 0) {
        KLTTrace("");
        return FALSE;
    }
    if (m_editCell.IsValid() && m_editCell.col >= cols)
        DropEditor();
    m_columns = cols;
    // Each row is cut or extended at its right end, so cells in the columns that stay keep their
    // contents.
    for (auto& row : m_cells)
        row.resize(size_t(cols));
    m_colWidths.resize(size_t(cols), kDefaultColumnWidth);
    m_fixedCols = std::min(m_fixedCols, cols);
    if (m_focus.col >= cols)
        m_focus = CCellID();
    if (m_anchor.col >= cols)
        m_anchor = CCellID();
    SizeChanged();
    return TRUE;
}

BOOL CGridCtrl::SetFixedRowCount(int fixedRows)
{
    if (fixedRows < 0) {
        KLTTrace("");
        return FALSE;
    }
    // More fixed rows than rows makes the table grow to fit: 2 fixed rows on an empty grid give 2
    // rows. The second call runs only when growth is needed.
    if (fixedRows > GetRowCount() && !SetRowCount(fixedRows))
        return FALSE;
    m_fixedRows = fixedRows;
    // Cells that become headers lose selection and focus, which belong to the other cells only.
    for (int r = 0; r < GetRowCount(); ++r)
        for (auto& cell : m_cells[size_t(r)])
            cell.state = r < fixedRows ? (cell.state | GVIS_FIXED) & ~(GVIS_SELECTED | GVIS_FOCUSED) : cell.state & ~GVIS_FIXED;
    // The loop above took the fixed mark from every cell below the header rows, including those in
    // the fixed columns, so these get it back here.
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < m_fixedCols; ++c)
            m_cells[size_t(r)][size_t(c)].state |= GVIS_FIXED;
    // The focus is not kept on a header cell.
    if (m_focus.IsValid() && IsFixed(m_focus.row, m_focus.col))
        m_focus = CCellID();
    SizeChanged();
    return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int fixedCols)
{
    if (fixedCols < 0) {
        KLTTrace("");
        return FALSE;
    }
    if (fixedCols > m_columns && !SetColumnCount(fixedCols))
        return FALSE;
    m_fixedCols = fixedCols;
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < m_columns; ++c) {
            // One pass is enough here, because the test covers both the rows and the columns.
            Cell& cell = m_cells[size_t(r)][size_t(c)];
            if (r < m_fixedRows || c < fixedCols)
                cell.state = (cell.state | GVIS_FIXED) & ~(GVIS_SELECTED | GVIS_FOCUSED);
            else
                cell.state &= ~GVIS_FIXED;
        }
    if (m_focus.IsValid() && IsFixed(m_focus.row, m_focus.col))
        m_focus = CCellID();
    SizeChanged();
    return TRUE;
}

int CGridCtrl::GetRowHeight(int row) const
{
    // An index out of range gives -1, which differs from 0, the valid height of a collapsed row.
    return (row >= 0 && row < GetRowCount()) ? m_rowHeights[size_t(row)] : -1;
}

int CGridCtrl::GetColumnWidth(int col) const
{
    return (col >= 0 && col < m_columns) ? m_colWidths[size_t(col)] : -1;
}

BOOL CGridCtrl::SetRowHeight(int row, int height)
{
    // A height of 0 is allowed: GetCellRect then puts the bottom one pixel above the top, and
    // OnPaint does not draw the cells of that row.
    if (row < 0 || row >= GetRowCount() || height < 0) {
        KLTTrace("");
        return FALSE;
    }
    m_rowHeights[size_t(row)] = height;
    SizeChanged();
    return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int col, int width)
{
    if (col < 0 || col >= m_columns || width < 0) {
        KLTTrace("");
        return FALSE;
    }
    m_colWidths[size_t(col)] = width;
    SizeChanged();
    return TRUE;
}

// Shrinks the table to its header rows, which keep their contents; an edit, focus or anchor below
// them is dropped on the way.
BOOL CGridCtrl::DeleteNonFixedRows() { return SetRowCount(m_fixedRows); }

// The virtual sizes count the fixed part as well as the scrolled part, and take no notice of the
// present scroll position.
int CGridCtrl::GetVirtualWidth() const { return SumOf(m_colWidths, 0, m_columns); }
int CGridCtrl::GetVirtualHeight() const { return SumOf(m_rowHeights, 0, GetRowCount()); }
int CGridCtrl::GetFixedRowHeight() const { return SumOf(m_rowHeights, 0, m_fixedRows); }
int CGridCtrl::GetFixedColumnWidth() const { return SumOf(m_colWidths, 0, m_fixedCols); }

void CGridCtrl::AutoSize()
{
    // Measuring text needs a device context, so without a window the sizes stay as they are.
    if (m_hWnd) {
        CClientDC dc(this);
        CFont* gridFont = GetCellsFont();
        // All sizes start from 0 because the loop below only raises them; otherwise a row or
        // column could grow but not shrink.
        for (int r = 0; r < GetRowCount(); ++r)
            m_rowHeights[size_t(r)] = 0;
        for (int c = 0; c < m_columns; ++c)
            m_colWidths[size_t(c)] = 0;
        for (int r = 0; r < GetRowCount(); ++r)
            for (int c = 0; c < m_columns; ++c) {
                const Cell& cell = m_cells[size_t(r)][size_t(c)];
                CFont own;
                CFont* old = nullptr;
                // A cell is measured in the font it is drawn with: its own if it has one, else the
                // grid's, else the one already in the device context.
                if (cell.hasFont && own.CreateFontIndirect(&cell.font))
                    old = dc.SelectObject(&own);
                else if (gridFont)
                    old = dc.SelectObject(gridFont);
                // An empty cell is measured as one space, so that a row of empty cells still gets
                // the height of a text line.
                CSize extent = dc.GetTextExtent(cell.text.IsEmpty() ? CString(" ") : cell.text);
                if (m_pImages && cell.image >= 0) {
                    extent.cx += m_pImages->m_cx + kTextMargin;
                    extent.cy = std::max<LONG>(extent.cy, m_pImages->m_cy);
                }
                // The cell's own font is destroyed at the end of this round and must not be
                // selected any more by then.
                if (old)
                    dc.SelectObject(old);
                // DrawCell leaves a margin at both sides of the text, and GetCellRect gives the
                // last pixel to the grid line, hence the extra 1. The widest cell decides the
                // column, the tallest one the row.
                m_colWidths[size_t(c)] = std::max<int>(m_colWidths[size_t(c)], int(extent.cx) + 2 * kTextMargin + 1);
                m_rowHeights[size_t(r)] = std::max<int>(m_rowHeights[size_t(r)], int(extent.cy) + 2 * kTextMargin + 1);
            }
    }
    SizeChanged();
}

void CGridCtrl::SizeChanged()
{
    // Work left out here is made up later: Create sets the scroll bars once the window exists, and
    // SetRedraw does so when drawing is allowed again and it is asked to.
    if (!m_hWnd || !m_bAllowDraw)
        return;
    ResetScrollBars();
    Redraw();
}

// ---- cells ----

BOOL CGridCtrl::IsValid(int row, int col) const { return row >= 0 && row < GetRowCount() && col >= 0 && col < m_columns; }

CGridCtrl::Cell* CGridCtrl::CellAt(int row, int col)
{
    // A bad index is traced here, while the const overload returns null silently. Callers rely on
    // the null to leave the table untouched.
    if (!IsValid(row, col)) {
        KLTTrace("");
        return nullptr;
    }
    return &m_cells[size_t(row)][size_t(col)];
}

const CGridCtrl::Cell* CGridCtrl::CellAt(int row, int col) const
{
    return IsValid(row, col) ? &m_cells[size_t(row)][size_t(col)] : nullptr;
}

BOOL CGridCtrl::SetItem(const GV_ITEM* item)
{
    // Only the fields named in the mask are taken over; a null item or a bad index changes
    // nothing.
    Cell* cell = item ? CellAt(item->row, item->col) : nullptr;
    if (!cell)
        return FALSE;
    if (item->mask & GVIF_TEXT)
        cell->text = item->strText;
    if (item->mask & GVIF_PARAM)
        cell->data = item->lParam;
    if (item->mask & GVIF_IMAGE)
        cell->image = item->iImage;
    // The state goes through SetItemState, which keeps the fixed mark and the single focus cell
    // right; a plain assignment would let them drift from m_focus and the fixed counts.
    if (item->mask & GVIF_STATE)
        SetItemState(item->row, item->col, item->nState);
    if (item->mask & GVIF_FORMAT)
        cell->format = item->nFormat;
    if (item->mask & GVIF_BKCLR)
        cell->back = item->crBkClr;
    if (item->mask & GVIF_FGCLR)
        cell->fore = item->crFgClr;
    if (item->mask & GVIF_FONT) {
        // A font can only be given here, not taken away; SetItemFont with null does that.
        cell->font = item->lfFont;
        cell->hasFont = true;
    }
    Redraw();
    return TRUE;
}

BOOL CGridCtrl::GetItem(GV_ITEM* item) const
{
    // Only the fields in the mask are written; the rest of the caller's item keeps its values.
    const Cell* cell = item ? CellAt(item->row, item->col) : nullptr;
    if (!cell)
        return FALSE;
    if (item->mask & GVIF_TEXT)
        item->strText = cell->text;
    if (item->mask & GVIF_PARAM)
        item->lParam = cell->data;
    if (item->mask & GVIF_IMAGE)
        item->iImage = cell->image;
    if (item->mask & GVIF_STATE)
        item->nState = cell->state;
    if (item->mask & GVIF_FORMAT)
        item->nFormat = cell->format;
    if (item->mask & GVIF_BKCLR)
        item->crBkClr = cell->back;
    if (item->mask & GVIF_FGCLR)
        item->crFgClr = cell->fore;
    // For a cell without a font of its own lfFont is left alone, so the caller should fill it
    // beforehand or ask GetItemFont.
    if ((item->mask & GVIF_FONT) && cell->hasFont)
        item->lfFont = cell->font;
    return TRUE;
}

BOOL CGridCtrl::SetItemText(int row, int col, LPCTSTR text)
{
    Cell* cell = CellAt(row, col);
    if (!cell)
        return FALSE;
    cell->text = text ? text : "";
    Redraw();
    return TRUE;
}

CString CGridCtrl::GetItemText(int row, int col) const
{
    const Cell* cell = CellAt(row, col);
    return cell ? cell->text : CString();
}

BOOL CGridCtrl::SetItemData(int row, int col, LPARAM data)
{
    Cell* cell = CellAt(row, col);
    if (!cell)
        return FALSE;
    // The value is not drawn, so no repaint is needed.
    cell->data = data;
    return TRUE;
}

LPARAM CGridCtrl::GetItemData(int row, int col) const
{
    const Cell* cell = CellAt(row, col);
    return cell ? cell->data : 0;
}

BOOL CGridCtrl::SetItemImage(int row, int col, int image)
{
    Cell* cell = CellAt(row, col);
    if (!cell)
        return FALSE;
    // A negative index means no picture: drawing and AutoSize both test for 0 or more.
    cell->image = image;
    Redraw();
    return TRUE;
}

int CGridCtrl::GetItemImage(int row, int col) const
{
    const Cell* cell = CellAt(row, col);
    return cell ? cell->image : -1;
}

BOOL CGridCtrl::SetItemState(int row, int col, UINT state)
{
    Cell* cell = CellAt(row, col);
    if (!cell)
        return FALSE;
    // Whether a cell is fixed follows from the fixed counts, not from the state given.
    const UINT fixed = IsFixed(row, col) ? GVIS_FIXED : 0;
    // The caller's fixed mark is thrown away and worked out again, and a header cell drops
    // selection and focus whatever was asked.
    cell->state = (state & ~GVIS_FIXED) | fixed;
    if (fixed)
        cell->state &= ~(GVIS_SELECTED | GVIS_FOCUSED);
    // Setting the focus mark moves the focus: the former cell loses its mark first, so that
    // m_focus and the marks in the cells agree.
    if ((cell->state & GVIS_FOCUSED) && m_focus != CCellID(row, col)) {
        if (Cell* old = CellAt(m_focus.row, m_focus.col))
            old->state &= ~GVIS_FOCUSED;
        m_focus = CCellID(row, col);
    } else if (!(cell->state & GVIS_FOCUSED) && m_focus == CCellID(row, col)) {
        // Taking the mark from the focus cell leaves the grid without a focus.
        m_focus = CCellID();
    }
    Redraw();
    return TRUE;
}

UINT CGridCtrl::GetItemState(int row, int col) const
{
    const Cell* cell = CellAt(row, col);
    return cell ? cell->state : 0;
}

BOOL CGridCtrl::SetItemFormat(int row, int col, UINT format)
{
    Cell* cell = CellAt(row, col);
    if (!cell)
        return FALSE;
    cell->format = format;
    Redraw();
    return TRUE;
}

UINT CGridCtrl::GetItemFormat(int row, int col) const
{
    const Cell* cell = CellAt(row, col);
    return cell ? cell->format : 0;
}

BOOL CGridCtrl::SetItemBkColour(int row, int col, COLORREF color)
{
    Cell* cell = CellAt(row, col);
    if (!cell)
        return FALSE;
    // CLR_DEFAULT gives the cell back to the grid's colours; DrawCell picks them at each paint.
    cell->back = color;
    Redraw();
    return TRUE;
}

COLORREF CGridCtrl::GetItemBkColour(int row, int col) const
{
    const Cell* cell = CellAt(row, col);
    return cell ? cell->back : CLR_DEFAULT;
}

BOOL CGridCtrl::SetItemFgColour(int row, int col, COLORREF color)
{
    Cell* cell = CellAt(row, col);
    if (!cell)
        return FALSE;
    cell->fore = color;
    Redraw();
    return TRUE;
}

COLORREF CGridCtrl::GetItemFgColour(int row, int col) const
{
    const Cell* cell = CellAt(row, col);
    return cell ? cell->fore : CLR_DEFAULT;
}

BOOL CGridCtrl::SetItemFont(int row, int col, const LOGFONT* font)
{
    Cell* cell = CellAt(row, col);
    if (!cell)
        return FALSE;
    // Null returns the cell to the grid's font.
    cell->hasFont = font != nullptr;
    cell->font = font ? *font : LOGFONT{};
    Redraw();
    return TRUE;
}

const LOGFONT* CGridCtrl::GetItemFont(int row, int col) const
{
    const Cell* cell = CellAt(row, col);
    // The pointer leads into the cell itself. It must not be kept over a change of the row or
    // column count, which can move or destroy the cells.
    return (cell && cell->hasFont) ? &cell->font : nullptr;
}

// ---- selection ----

CCellRange CGridCtrl::GetSelectedCellRange() const
{
    // The result is the smallest block around all selected cells, not a promise that the whole
    // block is selected: with only (2,1) and (5,3) selected it covers rows 2 to 5 and columns 1 to
    // 3. Without a selection it is invalid.
    CCellRange range;
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < m_columns; ++c)
            if (m_cells[size_t(r)][size_t(c)].state & GVIS_SELECTED) {
                if (!range.IsValid()) {
                    range = CCellRange(r, c, r, c);
                    continue;
                }
                range.minRow = std::min(range.minRow, r);
                range.minCol = std::min(range.minCol, c);
                range.maxRow = std::max(range.maxRow, r);
                range.maxCol = std::max(range.maxCol, c);
            }
    return range;
}

int CGridCtrl::GetSelectedCount() const
{
    int n = 0;
    for (const auto& row : m_cells)
        for (const Cell& cell : row)
            n += (cell.state & GVIS_SELECTED) ? 1 : 0;
    return n;
}

void CGridCtrl::SetFocusCell(int row, int col)
{
    // The pair -1, -1 removes the focus, and the selection is set again as the block around the
    // selected cells.
    if (row == -1 && col == -1) {
        ApplySelection(GetSelectedCellRange(), CCellID());
        return;
    }
    if (!IsValid(row, col) || IsFixed(row, col)) {
        KLTTrace("");
        return;
    }
    // The mark of the former focus cell must go before m_focus is overwritten, since m_focus is
    // the only way to find it. The selection is left as it is, and the parent is not told.
    if (Cell* old = CellAt(m_focus.row, m_focus.col))
        old->state &= ~GVIS_FOCUSED;
    m_focus = CCellID(row, col);
    m_cells[size_t(row)][size_t(col)].state |= GVIS_FOCUSED;
    Redraw();
}

void CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol)
{
    // The range is cut to the cells outside the headers. If nothing is left, the selection is
    // simply cleared, which is also how an invalid range removes it.
    CCellRange range(std::max(minRow, m_fixedRows), std::max(minCol, m_fixedCols), std::min(maxRow, GetRowCount() - 1),
                     std::min(maxCol, m_columns - 1));
    if (!range.IsValid())
        range = CCellRange();
    for (auto& row : m_cells)
        for (Cell& cell : row)
            cell.state &= ~GVIS_SELECTED;
    for (int r = range.minRow; range.IsValid() && r <= range.maxRow; ++r)
        for (int c = range.minCol; c <= range.maxCol; ++c)
            m_cells[size_t(r)][size_t(c)].state |= GVIS_SELECTED;
    Redraw();
}

void CGridCtrl::ApplySelection(const CCellRange& range, CCellID focus)
{
    // Sets selection and focus without notifications; UserSelect wraps it when the parent has to
    // hear of the change.
    SetSelectedRange(range.minRow, range.minCol, range.maxRow, range.maxCol);
    if (Cell* old = CellAt(m_focus.row, m_focus.col))
        old->state &= ~GVIS_FOCUSED;
    m_focus = focus;
    if (Cell* now = CellAt(focus.row, focus.col))
        now->state |= GVIS_FOCUSED;
    Redraw();
}

void CGridCtrl::UserSelect(const CCellRange& range, CCellID focus)
{
    // Nothing changes: no notification either.
    bool same = focus == m_focus;
    // The marks of all cells are compared with the wanted range, stopping at the first difference.
    // Mouse moves inside one cell during a drag end here, so the parent is not flooded.
    for (int r = 0; same && r < GetRowCount(); ++r)
        for (int c = 0; same && c < m_columns; ++c)
            same = ((m_cells[size_t(r)][size_t(c)].state & GVIS_SELECTED) != 0) == range.InRange(r, c);
    if (same)
        return;
    // The parent hears of the change while the old selection still stands and again when the new
    // one is in place. Its answer is not used, so it cannot refuse.
    SendGridNotify(GVN_SELCHANGING, focus.row, focus.col);
    ApplySelection(range, focus);
    SendGridNotify(GVN_SELCHANGED, focus.row, focus.col);
}

CCellRange CGridCtrl::BlockTo(CCellID cell) const
{
    const int lastRow = GetRowCount() - 1;
    const int lastCol = m_columns - 1;
    // m_dragKind decides the block: 1 takes whole columns, 2 whole rows, 3 everything outside the
    // headers, and any other value the rectangle between anchor and cell. Anchor (5,2) and cell
    // (3,4) give rows 3 to 5 and columns 2 to 4; with kind 1, one fixed row and ten rows they give
    // rows 1 to 9 of the same columns. Without an anchor the cell stands in for it.
    const CCellID a = m_anchor.IsValid() ? m_anchor : cell;
    switch (m_dragKind) {
    case 1: return CCellRange(m_fixedRows, std::min(a.col, cell.col), lastRow, std::max(a.col, cell.col));
    case 2: return CCellRange(std::min(a.row, cell.row), m_fixedCols, std::max(a.row, cell.row), lastCol);
    case 3: return CCellRange(m_fixedRows, m_fixedCols, lastRow, lastCol);
    default:
        return CCellRange(std::min(a.row, cell.row), std::min(a.col, cell.col), std::max(a.row, cell.row),
                          std::max(a.col, cell.col));
    }
}

// ---- notifications ----

LRESULT CGridCtrl::SendGridNotify(UINT code, int row, int col)
{
    // Without a parent the answer is 0, which EditCell takes as consent because only a negative
    // answer refuses.
    HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (!parent)
        return 0;
    // The record lives on the stack for the length of the synchronous call, so the parent must
    // copy what it wants to keep.
    NM_GRIDVIEW nm;
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
    nm.hdr.code = code;
    nm.iRow = row;
    nm.iColumn = col;
    return ::SendMessage(parent, WM_NOTIFY, WPARAM(nm.hdr.idFrom), LPARAM(&nm));
}

// ---- drawing ----

void CGridCtrl::Redraw()
{
    // This only marks the window as dirty, so several changes in a row can share one paint. No
    // erasing is asked for, because OnPaint fills the background itself.
    if (m_hWnd && m_bAllowDraw)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CGridCtrl::SetRedraw(BOOL allow, BOOL resetScrollBars)
{
    m_bAllowDraw = allow;
    if (!allow || !m_hWnd)
        return;
    // Scroll bars are not followed while drawing is off, so a caller that changed sizes in between
    // needs this. It also takes the view back to the start.
    if (resetScrollBars)
        ResetScrollBars();
    Redraw();
    ::UpdateWindow(m_hWnd);
}

BOOL CGridCtrl::GetCellRect(int row, int col, LPRECT rect) const
{
    if (!rect || !IsValid(row, col))
        return FALSE;
    // Cells scrolled off at the top or left give FALSE, but cells beyond the right or bottom edge
    // still get a rectangle. With a fixed column of 50, others of 80 and column 3 first, column 4
    // starts at 50 + 80 = 130 and ends at 209.
    const CCellID top = GetTopleftNonFixedCell();
    int x = 0;
    if (col < m_fixedCols)
        x = SumOf(m_colWidths, 0, col);
    else if (col >= top.col)
        x = GetFixedColumnWidth() + SumOf(m_colWidths, top.col, col);
    else
        return FALSE;
    int y = 0;
    if (row < m_fixedRows)
        y = SumOf(m_rowHeights, 0, row);
    else if (row >= top.row)
        y = GetFixedRowHeight() + SumOf(m_rowHeights, top.row, row);
    else
        return FALSE;
    // The last pixel column and row belong to the grid lines.
    rect->left = x;
    rect->top = y;
    rect->right = x + m_colWidths[size_t(col)] - 1;
    rect->bottom = y + m_rowHeights[size_t(row)] - 1;
    return TRUE;
}

CCellID CGridCtrl::GetCellFromPt(CPoint point) const
{
    if (point.x < 0 || point.y < 0)
        return CCellID();
    const CCellID top = GetTopleftNonFixedCell();
    // Walks the same layout as GetCellRect: the fixed sizes, then those from the first shown index
    // on. A point equal to an edge belongs to the next cell, so with the fixed column of 50,
    // others of 80 and column 3 first, x = 130 is in column 4. Sizes of 0 are passed over, as they
    // do not move the edge.
    auto find = [](const std::vector<int>& sizes, int count, int fixed, int first, int p) {
        int edge = 0;
        for (int i = 0; i < fixed && i < count; ++i) {
            edge += sizes[size_t(i)];
            if (p < edge)
                return i;
        }
        for (int i = std::max(first, fixed); i < count; ++i) {
            edge += sizes[size_t(i)];
            if (p < edge)
                return i;
        }
        return -1;
    };
    const int col = find(m_colWidths, m_columns, m_fixedCols, top.col, point.x);
    const int row = find(m_rowHeights, GetRowCount(), m_fixedRows, top.row, point.y);
    if (row < 0 || col < 0)
        return CCellID();
    return CCellID(row, col);
}

void CGridCtrl::EraseBackground(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    const CCellID top = GetTopleftNonFixedCell();
    const int fixedW = GetFixedColumnWidth();
    const int fixedH = GetFixedRowHeight();
    // The cells may end before the window does: with a client width of 400, a fixed width of 50
    // and three shown columns of 80 the limit is 290, and the strip from there on keeps the colour
    // filled first.
    const int cellsRight = std::min<int>(client.right, fixedW + SumOf(m_colWidths, top.col, m_columns));
    const int cellsBottom = std::min<int>(client.bottom, fixedH + SumOf(m_rowHeights, top.row, GetRowCount()));
    // Everything first in the colour of the space beside the cells, then the fixed areas and the
    // cell area over it.
    dc->FillSolidRect(&client, GetGridColor(kGridColorBack));
    if (fixedW > 0)
        dc->FillSolidRect(0, 0, std::min<int>(fixedW, client.right), cellsBottom, GetGridColor(kGridColorFixedArea));
    if (fixedH > 0)
        dc->FillSolidRect(0, 0, cellsRight, std::min<int>(fixedH, client.bottom), GetGridColor(kGridColorFixedArea));
    if (cellsRight > fixedW && cellsBottom > fixedH)
        dc->FillSolidRect(fixedW, fixedH, cellsRight - fixedW, cellsBottom - fixedH, GetGridColor(kGridColorCellArea));
}

void CGridCtrl::DrawCell(CDC* dc, int row, int col, const CRect& rect)
{
    const Cell& cell = m_cells[size_t(row)][size_t(col)];
    const bool fixed = IsFixed(row, col);
    // On screen the focus cell looks selected even when it is not; on a printer only real
    // selection shows. Headers take neither look.
    const bool selected = !fixed && ((cell.state & GVIS_SELECTED) ||
                                     ((cell.state & GVIS_FOCUSED || m_focus == CCellID(row, col)) && !dc->IsPrinting()));
    COLORREF back = 0;
    COLORREF text = 0;
    if (selected) {
        back = GetGridColor(kGridColorSelectedBack);
        text = GetGridColor(kGridColorSelectedText);
    } else if (fixed) {
        // Colours of the cell itself count only while it is not drawn as selected, and CLR_DEFAULT
        // falls back to the grid's.
        back = cell.back == CLR_DEFAULT ? GetGridColor(kGridColorFixedBack) : cell.back;
        text = cell.fore == CLR_DEFAULT ? GetGridColor(kGridColorText) : cell.fore;
    } else {
        back = cell.back == CLR_DEFAULT ? GetGridColor(kGridColorBack) : cell.back;
        text = cell.fore == CLR_DEFAULT ? GetGridColor(kGridColorText) : cell.fore;
    }
    CRect r = rect;
    dc->FillSolidRect(&r, back);
    if (fixed) {
        CRect edge(r.left, r.top, r.right, r.bottom);
        dc->Draw3dRect(&edge, GetGridColor(kGridColorFixedLight), GetGridColor(kGridColorFixedDark));
    }
    CRect textRect = r;
    textRect.DeflateRect(kTextMargin, 0);
    if (m_pImages && cell.image >= 0) {
        if (const QPixmap* picture = m_pImages->GetPixmap(cell.image)) {
            // The picture is centred in the height, and one taller than the cell starts at its top
            // instead of above it. A height of 19 and a picture of 16 give an offset of 1.
            const int y = r.top + std::max(0, (r.Height() - picture->height()) / 2);
            dc->DrawImage(textRect.left, y, picture->toImage());
            // The text starts after the picture. When the image list has no such picture it keeps
            // its normal margin.
            textRect.left += picture->width() + kTextMargin;
        }
    }
    if (cell.text.IsEmpty() || textRect.IsRectEmpty())
        return;
    // Only a cell with its own font selects one here; the others use the font OnPaint has already
    // selected.
    CFont own;
    CFont* old = nullptr;
    if (cell.hasFont && own.CreateFontIndirect(&cell.font))
        old = dc->SelectObject(&own);
    dc->SetTextColor(text);
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(cell.text, &textRect, cell.format);
    if (old)
        dc->SelectObject(old);
}

void CGridCtrl::OnPaint()
{
    // The paint context is made even when drawing is off, because it validates the window; without
    // it WM_PAINT would keep coming. In that case only the background is filled.
    CPaintDC dc(this);
    EraseBackground(&dc);
    if (!m_bAllowDraw)
        return;
    CRect client;
    GetClientRect(&client);
    CFont* font = GetCellsFont();
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    const CCellID top = GetTopleftNonFixedCell();
    auto visibleRows = [&] {
        std::vector<int> rows;
        for (int r = 0; r < m_fixedRows; ++r)
            rows.push_back(r);
        int y = GetFixedRowHeight();
        // Rows are collected until one starts at or below the lower edge, so a partly visible last
        // row is included.
        for (int r = std::max(top.row, m_fixedRows); r < GetRowCount() && y < client.bottom; ++r) {
            rows.push_back(r);
            y += m_rowHeights[size_t(r)];
        }
        return rows;
    }();
    std::vector<int> visibleCols;
    for (int c = 0; c < m_fixedCols; ++c)
        visibleCols.push_back(c);
    int x = GetFixedColumnWidth();
    for (int c = std::max(top.col, m_fixedCols); c < m_columns && x < client.right; ++c) {
        visibleCols.push_back(c);
        x += m_colWidths[size_t(c)];
    }
    // Non-fixed cells first, so that the fixed headers stay whole over a partly shown cell.
    CRect cellsRight(0, 0, 0, 0);
    for (int pass = 0; pass < 2; ++pass)
        for (int r : visibleRows)
            for (int c : visibleCols) {
                // The first pass draws only the normal cells, the second only the headers.
                if (IsFixed(r, c) != (pass == 1))
                    continue;
                CRect rect;
                if (GetCellRect(r, c, &rect) && rect.right >= rect.left && rect.bottom >= rect.top)
                    DrawCell(&dc, r, c, rect);
            }
    // Grid lines along the right and bottom edge of every shown cell.
    if (!visibleRows.empty() && !visibleCols.empty()) {
        // The first and last shown cells give the length of all lines, so the lines stop where the
        // cells end.
        CRect first, last;
        GetCellRect(visibleRows.front(), visibleCols.front(), &first);
        GetCellRect(visibleRows.back(), visibleCols.back(), &last);
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, GetGridColor(kGridColorLines));
        CPen* oldPen = dc.SelectObject(&pen);
        for (int r : visibleRows) {
            CRect rect;
            GetCellRect(r, visibleCols.front(), &rect);
            // rect.bottom is the pixel row that GetCellRect left free. LineTo does not draw its
            // end point, hence the 1 added to reach the last pixel.
            dc.MoveTo(first.left, rect.bottom);
            dc.LineTo(last.right + 1, rect.bottom);
        }
        for (int c : visibleCols) {
            CRect rect;
            GetCellRect(visibleRows.front(), c, &rect);
            dc.MoveTo(rect.right, first.top);
            dc.LineTo(rect.right, last.bottom + 1);
        }
        // The pen is destroyed at the end of this block and has to leave the device context first.
        dc.SelectObject(oldPen);
    }
    if (oldFont)
        dc.SelectObject(oldFont);
}

CFont* CGridCtrl::GetCellsFont()
{
    if (CFont* font = GetFont())
        return font;
    // Without a font of its own the grid writes in its host's font.
    if (!m_defaultFont.GetSafeHandle() && m_pHost) {
        // The host's font is copied once and kept, so a later change of it is not followed. If the
        // host names no face, no font is made and the next call tries again.
        LOGFONT lf{};
        m_pHost->GetLogFont(&lf);
        if (lf.lfFaceName[0])
            m_defaultFont.CreateFontIndirect(&lf);
    }
    return m_defaultFont.GetSafeHandle() ? &m_defaultFont : nullptr;
}

// ---- scrolling ----

int CGridCtrl::GetScrollPos32(BOOL horizontal) const { return m_pHost ? m_pHost->GetScrollPos(horizontal) : 0; }

BOOL CGridCtrl::SetScrollPos32(BOOL horizontal, int pos)
{
    if (!m_pHost)
        return FALSE;
    // Any position is accepted and cut to the range, which lets callers pass computed offsets as
    // they are.
    pos = std::clamp(pos, 0, std::max(0, GetScrollMax(horizontal)));
    return m_pHost->SetScrollPos(horizontal, pos);
}

CCellID CGridCtrl::GetTopleftNonFixedCell() const
{
    // The stored position may lie inside a cell, but the view starts at a whole one. The result
    // can be one past the last row or column when everything is fixed.
    return CCellID(FirstFrom(m_rowHeights, m_fixedRows, GetScrollPos32(FALSE)),
                   FirstFrom(m_colWidths, m_fixedCols, GetScrollPos32(TRUE)));
}

void CGridCtrl::ResetScrollBars()
{
    // Showing or hiding a bar can change the grid's size, and WM_SIZE leads back here; m_bInReset
    // makes such a nested call return.
    if (!m_pHost || !m_hWnd || !m_pHost->m_hWnd || m_bInReset)
        return;
    m_bInReset = true;
    CRect inner;
    // The need for bars is judged from the host's client area less its frame, and the room of a
    // bar is subtracted by hand below. The grid's own client area is read only after the bars are
    // set.
    m_pHost->CWnd::GetClientRect(&inner);
    inner.DeflateRect(m_pHost->GetFrameWidth(), m_pHost->GetFrameWidth());
    const int bar = m_pHost->GetScrollBarSize();
    const int totalW = GetVirtualWidth();
    const int totalH = GetVirtualHeight();
    bool needV = inner.Height() < totalH;
    bool needH = inner.Width() < totalW;
    // Each bar takes room from the other direction.
    for (int pass = 0; pass < 2; ++pass) {
        // A bar for one direction can make the other necessary. With 200 by 100 pixels, a bar of
        // 16 and cells of 190 by 150, the height needs a bar, which leaves 184 for a width of 190,
        // so both are shown.
        needV = needV || (needH && inner.Height() - bar < totalH);
        needH = needH || (needV && inner.Width() - bar < totalW);
    }
    m_pHost->ShowScrollBar(FALSE, needV ? TRUE : FALSE);
    m_pHost->ShowScrollBar(TRUE, needH ? TRUE : FALSE);
    CRect client;
    GetClientRect(&client);
    // The bars count in positions: the last one shows the end of the cells (a window-system bar
    // would say the same with a range up to the total size - 1 and a page of the visible size).
    m_vScrollMax = needV ? std::max(0, totalH - int(client.Height())) : 0;
    // The maximum is the part that does not fit: cells 500 wide in a client width of 200 give 300.
    m_hScrollMax = needH ? std::max(0, totalW - int(client.Width())) : 0;
    // Each reset takes the view back to the first cells, so a position from before cannot lie
    // outside the new range.
    m_pHost->SetScrollPos(FALSE, 0);
    m_pHost->SetScrollPos(TRUE, 0);
    m_pHost->SetScrollRange(FALSE, 0, m_vScrollMax);
    m_pHost->SetScrollRange(TRUE, 0, m_hScrollMax);
    // A page is the area beside the headers, at least 1 so that a page step moves even when the
    // headers fill the window.
    m_pHost->SetScrollPageStep(FALSE, std::max(1, int(client.Height()) - GetFixedRowHeight()));
    m_pHost->SetScrollPageStep(TRUE, std::max(1, int(client.Width()) - GetFixedColumnWidth()));
    m_pHost->SetScrollLineStep(FALSE, kDefaultRowHeight);
    m_pHost->SetScrollLineStep(TRUE, kDefaultColumnWidth);
    m_bInReset = false;
}

void CGridCtrl::Scroll(BOOL horizontal, UINT code, int pos)
{
    const std::vector<int>& sizes = horizontal ? m_colWidths : m_rowHeights;
    const int fixed = horizontal ? m_fixedCols : m_fixedRows;
    const int current = GetScrollPos32(horizontal);
    const CCellID top = GetTopleftNonFixedCell();
    const int first = horizontal ? top.col : top.row;
    CRect client;
    GetClientRect(&client);
    const int page = std::max(1, (horizontal ? int(client.Width()) - GetFixedColumnWidth()
                                             : int(client.Height()) - GetFixedRowHeight()));
    int next = current;
    switch (code) {
    // Line steps go from cell edge to cell edge. With one fixed row, rows of 20 and row 3 first,
    // down gives 60, the start of row 4, and up gives 20, the start of row 2.
    case SB_LINEDOWN: next = SumOf(sizes, fixed, first + 1); break;
    case SB_LINEUP: next = first > fixed ? SumOf(sizes, fixed, first - 1) : 0; break;
    case SB_PAGEDOWN: next = current + page; break;
    case SB_PAGEUP: next = current - page; break;
    case SB_THUMBTRACK:
    // Only the thumb codes use the position passed in; the others work from the current one.
    case SB_THUMBPOSITION: next = pos; break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = GetScrollMax(horizontal); break;
    default: return;
    }
    next = std::clamp(next, 0, std::max(0, GetScrollMax(horizontal)));
    // A step that changes nothing, such as line up at the top, returns before the edit is ended.
    if (next == current)
        return;
    // The editor stays over its cell only while nothing moves: the edit ends, keeping the text.
    EndEditing(TRUE);
    SetScrollPos32(horizontal, next);
    Redraw();
}

void CGridCtrl::OnHScroll(UINT code, UINT pos) { Scroll(TRUE, code, int(pos)); }
void CGridCtrl::OnVScroll(UINT code, UINT pos) { Scroll(FALSE, code, int(pos)); }

void CGridCtrl::EnsureVisible(int row, int col)
{
    if (!IsValid(row, col) || !m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    auto fit = [&](BOOL horizontal, int index) {
        const std::vector<int>& sizes = horizontal ? m_colWidths : m_rowHeights;
        const int fixed = horizontal ? m_fixedCols : m_fixedRows;
        // Headers do not scroll, so for them this direction needs no move.
        if (index < fixed)
            return;
        const CCellID top = GetTopleftNonFixedCell();
        const int first = horizontal ? top.col : top.row;
        const int room = (horizontal ? int(client.Width()) - GetFixedColumnWidth() : int(client.Height()) - GetFixedRowHeight());
        if (index < first) {
            // A cell before the view becomes the first one shown.
            SetScrollPos32(horizontal, SumOf(sizes, fixed, index));
            return;
        }
        if (SumOf(sizes, first, index + 1) <= room)
            return;
        // The first index from which the cell's far edge fits.
        int start = first;
        // With rows of 20, one fixed, room for 100, row 1 first and row 7 wanted, rows 1 to 7 need
        // 140, and 3 is the first start that fits; the position becomes 40. A cell larger than the
        // room stops the loop at itself, so its near edge shows.
        while (start < index && SumOf(sizes, start, index + 1) > room)
            ++start;
        SetScrollPos32(horizontal, SumOf(sizes, fixed, start));
    };
    fit(FALSE, row);
    fit(TRUE, col);
    Redraw();
}

// ---- mouse and keys ----

void CGridCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    // A click elsewhere ends the edit as leaving the editor does.
    EndEditing(TRUE);
    // Takes the keyboard even when the click hits no cell.
    SetFocus();
    const CCellID cell = GetCellFromPt(point);
    if (!cell.IsValid())
        return;
    const int lastRow = GetRowCount() - 1;
    const int lastCol = m_columns - 1;
    if (lastRow < m_fixedRows || lastCol < m_fixedCols)
        return; // only headers: nothing to select
    // A cell in a fixed row heads a column and so starts a selection of columns (kind 1); one in a
    // fixed column selects rows (kind 2), and the corner selects all (kind 3).
    const bool rowHeader = cell.row < m_fixedRows;
    const bool colHeader = cell.col < m_fixedCols;
    m_dragKind = rowHeader && colHeader ? 3 : rowHeader ? 1 : colHeader ? 2 : 0;
    // A header click acts on the first normal cell of its column or row: with one fixed row, a
    // click on the header of column 3 gives (1,3).
    const CCellID target(std::max(cell.row, m_fixedRows), std::max(cell.col, m_fixedCols));
    if (m_dragKind == 0 && (flags & MK_CONTROL)) {
        // Ctrl toggles one cell and keeps the rest of the selection.
        SendGridNotify(GVN_SELCHANGING, target.row, target.col);
        // The focus and the anchor move to the cell even when this switches its selection off. No
        // drag is started, since a drag would replace the selection by a block.
        m_cells[size_t(target.row)][size_t(target.col)].state ^= GVIS_SELECTED;
        if (Cell* old = CellAt(m_focus.row, m_focus.col))
            old->state &= ~GVIS_FOCUSED;
        m_focus = target;
        m_cells[size_t(target.row)][size_t(target.col)].state |= GVIS_FOCUSED;
        m_anchor = target;
        Redraw();
        SendGridNotify(GVN_SELCHANGED, target.row, target.col);
        return;
    }
    // With Shift the old anchor stays, and the block reaches from it to the clicked cell.
    if (!(flags & MK_SHIFT) || !m_anchor.IsValid())
        m_anchor = target;
    UserSelect(BlockTo(target), target);
    m_bDragging = true;
    // With the mouse captured, moves and the release still arrive when the pointer has left the
    // window.
    SetCapture();
}

void CGridCtrl::OnMouseMove(CPoint point)
{
    if (!m_bDragging)
        return;
    CRect client;
    GetClientRect(&client);
    // The point is held inside the area beside the headers, so dragging over a header does not
    // change the kind of selection. The inner minimum keeps the lower bound from passing the upper
    // one, as std::clamp requires, when the headers are wider than the window.
    point.x = std::clamp<LONG>(point.x, std::min<LONG>(GetFixedColumnWidth(), client.right - 1), client.right - 1);
    point.y = std::clamp<LONG>(point.y, std::min<LONG>(GetFixedRowHeight(), client.bottom - 1), client.bottom - 1);
    CCellID cell = GetCellFromPt(point);
    if (!cell.IsValid()) {
        // Past the last cell: the last one shown.
        const CCellID top = GetTopleftNonFixedCell();
        cell = CCellID(cell.row >= 0 ? cell.row : GetRowCount() - 1, cell.col >= 0 ? cell.col : m_columns - 1);
        cell.row = std::max(cell.row, top.row);
        cell.col = std::max(cell.col, top.col);
        if (!IsValid(cell.row, cell.col))
            return;
    }
    const CCellID target(std::max(cell.row, m_fixedRows), std::max(cell.col, m_fixedCols));
    // A drag that began on a header extends the block but leaves the focus where the click put it.
    UserSelect(BlockTo(target), m_dragKind == 0 ? target : m_focus);
}

void CGridCtrl::OnLButtonUp(CPoint point)
{
    if (m_bDragging) {
        // The flag goes first, because releasing the capture sends WM_CAPTURECHANGED. The capture
        // is released only if this window still has it.
        m_bDragging = false;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    // The click is reported for the cell under the pointer at release, headers included, and also
    // after a drag.
    const CCellID cell = GetCellFromPt(point);
    if (cell.IsValid())
        SendGridNotify(NM_CLICK, cell.row, cell.col);
}

void CGridCtrl::OnLButtonDblClk(CPoint point)
{
    const CCellID cell = GetCellFromPt(point);
    if (!cell.IsValid())
        return;
    // The parent hears of the double click before an editor opens, and for headers and grids that
    // are not editable too.
    SendGridNotify(NM_DBLCLK, cell.row, cell.col);
    if (m_bEditable && !IsFixed(cell.row, cell.col))
        EditCell(cell.row, cell.col, 0);
}

void CGridCtrl::OnKeyDown(UINT key)
{
    const int lastRow = GetRowCount() - 1;
    const int lastCol = m_columns - 1;
    if (lastRow < m_fixedRows || lastCol < m_fixedCols)
        return;
    if (m_bEditable && m_focus.IsValid() && (key == VK_RETURN || key == VK_F2)) {
        EditCell(m_focus.row, m_focus.col, 0);
        return;
    }
    // Without a focus the movement is counted from the first cell outside the headers.
    CCellID from = m_focus.IsValid() ? m_focus : CCellID(m_fixedRows, m_fixedCols);
    CCellID to = from;
    CRect client;
    GetClientRect(&client);
    // A page is the number of whole rows that fit from the first shown one on: rows of 20 in 90
    // pixels give 4. The minimum of 1 keeps the key working when not even one row fits.
    const int pageRows = [&] {
        int rows = 0;
        int used = 0;
        const int room = int(client.Height()) - GetFixedRowHeight();
        for (int r = std::max(GetTopleftNonFixedCell().row, m_fixedRows); r <= lastRow; ++r) {
            used += m_rowHeights[size_t(r)];
            if (used > room)
                break;
            ++rows;
        }
        return std::max(1, rows);
    }();
    const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (key) {
    case VK_UP: to.row = from.row - 1; break;
    case VK_DOWN: to.row = from.row + 1; break;
    case VK_LEFT: to.col = from.col - 1; break;
    case VK_RIGHT: to.col = from.col + 1; break;
    case VK_PRIOR: to.row = from.row - pageRows; break;
    case VK_NEXT: to.row = from.row + pageRows; break;
    case VK_HOME:
        to.col = m_fixedCols;
        if (ctrl)
            to.row = m_fixedRows;
        break;
    case VK_END:
        to.col = lastCol;
        if (ctrl)
            to.row = lastRow;
        break;
    default: return;
    }
    if (!m_focus.IsValid())
        to = from; // the first key only puts the focus on the first cell
    // Steps past an edge stop at it, so Page Down near the end goes to the last row and no key
    // enters the headers.
    to.row = std::clamp(to.row, m_fixedRows, lastRow);
    to.col = std::clamp(to.col, m_fixedCols, lastCol);
    const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // After a header click the kind would still be whole columns or rows, and BlockTo would select
    // those for a key too.
    m_dragKind = 0;
    if (!shift || !m_anchor.IsValid())
        m_anchor = to;
    UserSelect(BlockTo(to), to);
    EnsureVisible(to.row, to.col);
}

void CGridCtrl::OnChar(UINT ch)
{
    // Return, Tab, Escape and Backspace also arrive as characters; they lie below 0x20 and must
    // not open an editor with themselves as text.
    if (!m_bEditable || !m_focus.IsValid() || ch < 0x20 || ch == 0x7F)
        return;
    EditCell(m_focus.row, m_focus.col, ch);
}

// ---- editing ----

BOOL CGridCtrl::EditCell(int row, int col, UINT firstChar)
{
    // Every way into an edit passes here, so headers and cells marked read-only are refused for
    // mouse and keys alike.
    if (!m_bEditable || !m_hWnd || !IsValid(row, col) || IsFixed(row, col) ||
        (m_cells[size_t(row)][size_t(col)].state & GVIS_READONLY))
        return FALSE;
    // An edit still open elsewhere is finished first and its text offered to the parent, because
    // there is one m_editCell and one editor.
    EndEditing(TRUE);
    if (m_focus != CCellID(row, col)) {
        m_anchor = CCellID(row, col);
        m_dragKind = 0;
        UserSelect(CCellRange(row, col, row, col), CCellID(row, col));
    }
    // A negative answer from the parent forbids the edit; the focus has already moved by then.
    if (SendGridNotify(GVN_BEGINLABELEDIT, row, col) < 0)
        return FALSE;
    // Scrolling has to come before the rectangle is read, as the editor is placed by it.
    EnsureVisible(row, col);
    CRect rect;
    if (!GetCellRect(row, col, &rect))
        return FALSE;
    // An editor whose edit has ended may still be waiting for its posted removal.
    m_pEditor.reset();
    // Set before the editor is made, so that an end reported during its creation is matched to
    // this cell.
    m_editCell = CCellID(row, col);
    CWnd* editor = CreateInPlaceEditor(rect, WS_CHILD | WS_VISIBLE, UINT(GetDlgCtrlID()), row, col,
                                       m_cells[size_t(row)][size_t(col)].text, firstChar);
    if (!editor || !editor->m_hWnd) {
        KLTTrace("");
        // A failed creation is undone completely, or the grid would believe that an edit is open.
        m_editCell = CCellID();
        m_pEditor.reset();
        return FALSE;
    }
    return TRUE;
}

CWnd* CGridCtrl::CreateInPlaceEditor(const CRect& rect, DWORD style, UINT id, int row, int col, LPCTSTR initialText,
                                     UINT firstChar)
{
    // The grid owns the editor through m_pEditor and the returned pointer is only borrowed. An
    // override must store its editor there as well, since reading the text and removal both go
    // through that member.
    m_pEditor = std::make_unique<CInPlaceEdit>(this, rect, style, id, row, col, CString(initialText ? initialText : ""),
                                               firstChar);
    return m_pEditor.get();
}

void CGridCtrl::OnEndInPlaceEdit(int row, int col, const CString& text, BOOL accept)
{
    // Reports for an edit that is already over, or for another cell, are ignored. An edit is thus
    // handled once even if it is ended by the grid and again by the editor losing the focus.
    if (m_editCell != CCellID(row, col))
        return;
    m_editCell = CCellID();
    // The editor is not destroyed here, because the report may come from one of its own methods;
    // the posted message removes it later.
    if (m_hWnd)
        PostMessage(WM_GRID_DROPEDITOR);
    if (!accept || !IsValid(row, col))
        return;
    GV_DISPINFO info;
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
    info.hdr.code = GVN_ENDLABELEDIT;
    info.item.row = row;
    info.item.col = col;
    info.item.mask = GVIF_TEXT;
    // The parent sees the new text while the cell still holds the old one. A negative answer keeps
    // the old text.
    info.item.strText = text;
    HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    const LRESULT answer = parent ? ::SendMessage(parent, WM_NOTIFY, WPARAM(info.hdr.idFrom), LPARAM(&info)) : 0;
    if (answer < 0)
        return;
    Cell& cell = m_cells[size_t(row)][size_t(col)];
    // Unchanged text does not count as a modification, so just opening and closing an editor
    // leaves the mark alone.
    if (cell.text != text) {
        cell.text = text;
        cell.state |= GVIS_MODIFIED;
    }
    Redraw();
}

void CGridCtrl::EndEditing(BOOL accept)
{
    if (!m_editCell.IsValid())
        return;
    CString text;
    // The text has to be read before the edit ends, while the editor window exists. Without that
    // window the end counts as cancelled, or an empty text would replace the cell's.
    if (m_pEditor && m_pEditor->m_hWnd)
        m_pEditor->GetWindowText(text);
    // The editor's own later end (its focus leaving) finds the edit over and does nothing.
    OnEndInPlaceEdit(m_editCell.row, m_editCell.col, text, accept && m_pEditor && m_pEditor->m_hWnd);
    // Here the editor goes at once. The removal message already posted then finds nothing to
    // destroy, or a newer edit that it leaves alone.
    DropEditor();
}

void CGridCtrl::DropEditor()
{
    // The cell of an open edit is going away (fewer rows or columns): its text goes with it.
    m_editCell = CCellID();
    m_pEditor.reset();
}

// ---- messages ----

BOOL CGridCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT r = 0;
    // The halves are read as signed numbers: with the mouse captured, a pointer left of the window
    // gives 0xFFFF, which must become -1 and not 65535.
    const CPoint point(short(LOWORD(lParam)), short(HIWORD(lParam)));
    switch (message) {
    case WM_PAINT: OnPaint(); break;
    // Reports the background as erased; OnPaint fills it, which avoids a flash between the two.
    case WM_ERASEBKGND: r = TRUE; break;
    case WM_SIZE:
        r = DefWindowProc(message, wParam, lParam);
        if (m_bAllowDraw)
            ResetScrollBars();
        Redraw();
        break;
    case WM_LBUTTONDOWN: OnLButtonDown(UINT(wParam), point); break;
    case WM_MOUSEMOVE: OnMouseMove(point); break;
    case WM_LBUTTONUP: OnLButtonUp(point); break;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(point); break;
    // A right click is only reported; selection and focus stay as they are.
    case WM_RBUTTONDOWN: {
        const CCellID cell = GetCellFromPt(point);
        if (cell.IsValid())
            SendGridNotify(NM_RCLICK, cell.row, cell.col);
        break;
    }
    // Also ends a drag when another window takes the capture and no button release arrives here.
    case WM_CAPTURECHANGED: m_bDragging = false; break;
    case WM_MOUSEWHEEL: {
        // Small steps (touch pads) add up to whole notches.
        m_wheelRest += short(HIWORD(wParam));
        // The division cuts toward zero and the remainder keeps its sign, so both directions add
        // up alike: three steps of 50 make 150, which is one notch with 30 left over.
        const int notches = m_wheelRest / 120;
        m_wheelRest -= notches * 120;
        for (int i = 0; i < std::abs(notches) * kWheelRows; ++i)
            OnVScroll(notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        break;
    }
    case WM_KEYDOWN: OnKeyDown(UINT(wParam)); break;
    case WM_CHAR: OnChar(UINT(wParam)); break;
    case WM_GETDLGCODE:
        // An editable grid takes Return (to edit) from the dialog's default button.
        r = DLGC_WANTARROWS | DLGC_WANTCHARS | (m_bEditable ? DLGC_WANTALLKEYS : 0);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        r = DefWindowProc(message, wParam, lParam);
        Redraw();
        break;
    case WM_GRID_DROPEDITOR:
        // A new edit may have begun between posting and arrival; its editor must stay.
        if (!m_editCell.IsValid())
            m_pEditor.reset();
        break;
    default: return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
    // The caller may pass no place for the result.
    if (result)
        *result = r;
    return TRUE;
}
