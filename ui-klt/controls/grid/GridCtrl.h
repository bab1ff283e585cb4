// CGridCtrl: the library's table window. A grid of rows x columns of text cells, the first rows
// and columns optionally fixed (headers that do not scroll), each cell with its own text, item
// data, picture, state, DrawText format, colours and font.
//
// The grid lives inside a CKLTControlFrame (its host, the parent given at creation): the frame's
// two scroll bars are the grid's only ones. Scroll positions are pixels of the non-fixed area;
// the grid shows whole rows and columns from the first one that starts at or after the position.
// Colours come from the host's colour table (see kGridColor... below); a cell colour of
// CLR_DEFAULT means "the table's colour".
//
// What a user does: a click selects a cell (Shift extends from the anchor, Ctrl toggles one
// cell, a drag selects a block; a click on a fixed header selects its column or row, on the
// top-left corner everything); arrow keys, Home, End, Page Up and Page Down move the focus cell
// (Shift extends); the mouse wheel scrolls three rows a notch. An editable grid opens an in-place
// editor on a double click, Return, F2 or a typed character; Return or leaving the editor keeps
// the text, Escape drops it.
//
// The grid's parent hears WM_NOTIFY (NM_GRIDVIEW, idFrom = the grid's id) of what the user did:
// GVN_SELCHANGING and GVN_SELCHANGED around a selection change, NM_CLICK, NM_DBLCLK, NM_RCLICK,
// GVN_BEGINLABELEDIT (answer < 0 to refuse the edit) and GVN_ENDLABELEDIT (GV_DISPINFO with the
// new text; answer < 0 to refuse it). Changes made through the operations send nothing.
// Application thread only.
#pragma once

#include "platform/gdi/DC.h"
#include "platform/win/Controls.h"
#include "platform/win/Wnd.h"

#include <memory>
#include <vector>

class CKLTControlFrame;

// A cell colour that takes the host's table colour.
constexpr COLORREF CLR_DEFAULT = 0xFF000000;
// Posted to the grid once an edit has ended: the editor is disposed of outside its own messages.
constexpr UINT WM_GRID_DROPEDITOR = WM_APP + 0x4C1;

// Indexes of the host's colour table that the grid reads.
constexpr int kGridColorText = 0;          // cell and fixed-cell text
constexpr int kGridColorBack = 1;          // cell background; space right of and below the cells
constexpr int kGridColorFixedBack = 3;     // fixed-cell background
constexpr int kGridColorSelectedBack = 4;  // selected or focus cell background
constexpr int kGridColorSelectedText = 5;  // selected or focus cell text
constexpr int kGridColorFixedLight = 6;    // light edge of a fixed cell
constexpr int kGridColorFixedDark = 7;     // dark edge of a fixed cell
constexpr int kGridColorFixedArea = 8;     // fixed-row and fixed-column areas
constexpr int kGridColorCellArea = 9;      // visible cell area before the cells are drawn
constexpr int kGridColorLines = 10;        // grid lines

// Item record masks: which members of a GV_ITEM are meant.
constexpr UINT GVIF_TEXT = 0x01;
constexpr UINT GVIF_IMAGE = 0x02;
constexpr UINT GVIF_PARAM = 0x04;
constexpr UINT GVIF_STATE = 0x08;
constexpr UINT GVIF_BKCLR = 0x10;
constexpr UINT GVIF_FGCLR = 0x20;
constexpr UINT GVIF_FORMAT = 0x40;
constexpr UINT GVIF_FONT = 0x80;

// Cell states.
constexpr UINT GVIS_FOCUSED = 0x01;
constexpr UINT GVIS_SELECTED = 0x02;
constexpr UINT GVIS_DROPHILITED = 0x04;
constexpr UINT GVIS_READONLY = 0x08;
constexpr UINT GVIS_FIXED = 0x10;
constexpr UINT GVIS_MODIFIED = 0x20;

// Notification codes (WM_NOTIFY) of the grid.
constexpr UINT GVN_SELCHANGING = UINT(-1100);
constexpr UINT GVN_SELCHANGED = UINT(-1101);
constexpr UINT GVN_BEGINLABELEDIT = UINT(-1102);
constexpr UINT GVN_ENDLABELEDIT = UINT(-1103);

// A cell text's default DrawText format.
constexpr UINT kGridDefaultFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

struct GV_ITEM
{
    int row = 0;
    int col = 0;
    UINT mask = 0;
    UINT nState = 0;
    UINT nFormat = kGridDefaultFormat;
    CString strText;
    int iImage = -1;
    COLORREF crBkClr = CLR_DEFAULT;
    COLORREF crFgClr = CLR_DEFAULT;
    LPARAM lParam = 0;
    LOGFONT lfFont{};
};

struct NM_GRIDVIEW
{
    NMHDR hdr;
    int iRow = -1;
    int iColumn = -1;
};

struct GV_DISPINFO
{
    NMHDR hdr;
    GV_ITEM item;
};

struct CCellID
{
    int row = -1;
    int col = -1;
    CCellID() = default;
    CCellID(int r, int c) : row(r), col(c) {}
    bool IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const CCellID& o) const { return row == o.row && col == o.col; }
    bool operator!=(const CCellID& o) const { return !(*this == o); }
};

// A block of cells, both ends included; (-1, -1, -1, -1) is no block.
struct CCellRange
{
    int minRow = -1;
    int minCol = -1;
    int maxRow = -1;
    int maxCol = -1;
    CCellRange() = default;
    CCellRange(int r0, int c0, int r1, int c1) : minRow(r0), minCol(c0), maxRow(r1), maxCol(c1) {}
    bool IsValid() const { return minRow >= 0 && minCol >= 0 && maxRow >= minRow && maxCol >= minCol; }
    bool InRange(int row, int col) const { return IsValid() && row >= minRow && row <= maxRow && col >= minCol && col <= maxCol; }
    int Count() const { return IsValid() ? (maxRow - minRow + 1) * (maxCol - minCol + 1) : 0; }
    bool operator==(const CCellRange& o) const
    {
        return minRow == o.minRow && minCol == o.minCol && maxRow == o.maxRow && maxCol == o.maxCol;
    }
};

class CGridCtrl : public CWnd
{
public:
    static constexpr int kDefaultRowHeight = 20;
    static constexpr int kDefaultColumnWidth = 64;
    static constexpr int kTextMargin = 3;

    CGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
    ~CGridCtrl() override;

    // Creates the grid window; parent is its host frame (a CKLTControlFrame, the owner of the
    // scroll bars). Another parent gets a grid that cannot scroll (reported to KLTTrace).
    virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE);
    using CWnd::Create;
    CKLTControlFrame* GetHost() const { return m_pHost; }

    // ---- size ----
    int GetRowCount() const { return int(m_cells.size()); }
    int GetColumnCount() const { return m_columns; }
    int GetFixedRowCount() const { return m_fixedRows; }
    int GetFixedColumnCount() const { return m_fixedCols; }
    BOOL SetRowCount(int rows);
    BOOL SetColumnCount(int cols);
    BOOL SetFixedRowCount(int fixedRows);
    BOOL SetFixedColumnCount(int fixedCols);
    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    BOOL SetRowHeight(int row, int height);
    BOOL SetColumnWidth(int col, int width);
    BOOL DeleteNonFixedRows();
    int GetVirtualWidth() const;
    int GetVirtualHeight() const;
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    // Every column as wide and every row as high as its widest and highest cell.
    void AutoSize();

    // ---- cells ----
    BOOL IsValid(int row, int col) const;
    BOOL SetItem(const GV_ITEM* item);
    BOOL GetItem(GV_ITEM* item) const;
    BOOL SetItemText(int row, int col, LPCTSTR text);
    CString GetItemText(int row, int col) const;
    BOOL SetItemData(int row, int col, LPARAM data);
    LPARAM GetItemData(int row, int col) const;
    BOOL SetItemImage(int row, int col, int image);
    int GetItemImage(int row, int col) const;
    BOOL SetItemState(int row, int col, UINT state);
    UINT GetItemState(int row, int col) const;
    BOOL SetItemFormat(int row, int col, UINT format);
    UINT GetItemFormat(int row, int col) const;
    BOOL SetItemBkColour(int row, int col, COLORREF color = CLR_DEFAULT);
    COLORREF GetItemBkColour(int row, int col) const;
    BOOL SetItemFgColour(int row, int col, COLORREF color = CLR_DEFAULT);
    COLORREF GetItemFgColour(int row, int col) const;
    BOOL SetItemFont(int row, int col, const LOGFONT* font);
    const LOGFONT* GetItemFont(int row, int col) const;
    // The list stays the caller's.
    void SetImageList(CImageList* images) { m_pImages = images; }
    CImageList* GetImageList() const { return m_pImages; }

    // ---- selection ----
    CCellRange GetSelectedCellRange() const;
    CCellID GetFocusCell() const { return m_focus; }
    void SetFocusCell(int row, int col);
    // Selects a block of non-fixed cells (nothing else stays selected); no notification.
    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol);
    BOOL IsCellSelected(int row, int col) const { return (GetItemState(row, col) & GVIS_SELECTED) != 0; }
    int GetSelectedCount() const;

    // ---- drawing ----
    // While off, nothing is drawn; turning it on redraws (and lays the scroll bars out again
    // when asked).
    void SetRedraw(BOOL allow, BOOL resetScrollBars = FALSE);
    BOOL GetRedraw() const { return m_bAllowDraw; }
    // The cell's rectangle in the grid's client area (its grid line excluded); FALSE for a
    // cell out of the grid or scrolled out of view.
    BOOL GetCellRect(int row, int col, LPRECT rect) const;
    // The cell under a client point, (-1, -1) for none.
    CCellID GetCellFromPt(CPoint point) const;

    // ---- editing ----
    void SetEditable(BOOL editable = TRUE) { m_bEditable = editable; }
    BOOL IsEditable() const { return m_bEditable; }
    BOOL IsEditing() const { return m_editCell.IsValid(); }
    CFont* GetEditorFont() { return GetCellsFont(); }
    CWnd* GetInPlaceEditor() const { return m_editCell.IsValid() ? m_pEditor.get() : nullptr; }
    // Opens the editor of a cell as a user would (with GVN_BEGINLABELEDIT); firstChar 0 starts
    // with the cell's text, another character replaces the text by it.
    BOOL EditCell(int row, int col, UINT firstChar = 0);
    // Makes the editor of a cell (a child of the grid with the given id). The grid keeps it until
    // the edit ends. Derived grids give their own editors.
    virtual CWnd* CreateInPlaceEditor(const CRect& rect, DWORD style, UINT id, int row, int col, LPCTSTR initialText,
                                      UINT firstChar);
    // Ends an open edit as the editor would: keeping (accept) or dropping its text.
    void EndEditing(BOOL accept);
    // Told by the editor when the edit ends: keep (accept) or drop the text.
    virtual void OnEndInPlaceEdit(int row, int col, const CString& text, BOOL accept);

    // ---- scrolling (the host's bars) ----
    int GetScrollPos32(BOOL horizontal) const;
    BOOL SetScrollPos32(BOOL horizontal, int pos);
    int GetScrollMax(BOOL horizontal) const { return horizontal ? m_hScrollMax : m_vScrollMax; }
    // Shows the host's bars that the cells need, sets their ranges and puts both at 0.
    void ResetScrollBars();
    CCellID GetTopleftNonFixedCell() const;
    void EnsureVisible(int row, int col);
    // The grid's scroll handling (codes SB_LINEUP ... SB_THUMBTRACK); the host calls them.
    void OnHScroll(UINT code, UINT pos);
    void OnVScroll(UINT code, UINT pos);

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    struct Cell
    {
        CString text;
        LPARAM data = 0;
        int image = -1;
        UINT state = 0;
        UINT format = kGridDefaultFormat;
        COLORREF back = CLR_DEFAULT;
        COLORREF fore = CLR_DEFAULT;
        bool hasFont = false;
        LOGFONT font{};
    };

    COLORREF GetGridColor(int index) const;
    // The grid's font, else its host's, else none (the device's own).
    CFont* GetCellsFont();
    Cell* CellAt(int row, int col);
    const Cell* CellAt(int row, int col) const;
    BOOL IsFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }
    // Sends WM_NOTIFY to the parent; its answer.
    LRESULT SendGridNotify(UINT code, int row, int col);
    void Redraw();
    void SizeChanged();

    void OnPaint();
    void EraseBackground(CDC* dc);
    void DrawCell(CDC* dc, int row, int col, const CRect& rect);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(CPoint point);
    void OnLButtonUp(CPoint point);
    void OnLButtonDblClk(CPoint point);
    void OnKeyDown(UINT key);
    void OnChar(UINT ch);
    // The user's selection: notifies around the change.
    void UserSelect(const CCellRange& range, CCellID focus);
    void ApplySelection(const CCellRange& range, CCellID focus);
    // The block from the anchor to a cell, the fixed headers extending to whole rows or columns.
    CCellRange BlockTo(CCellID cell) const;
    void Scroll(BOOL horizontal, UINT code, int pos);
    void DropEditor();

    std::vector<std::vector<Cell>> m_cells; // [row][col]
    std::vector<int> m_rowHeights;
    std::vector<int> m_colWidths;
    int m_columns = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    CKLTControlFrame* m_pHost = nullptr;
    CImageList* m_pImages = nullptr;
    CCellID m_focus;
    CCellID m_anchor;
    // How the current drag selects: 0 cells, 1 whole columns, 2 whole rows, 3 everything.
    int m_dragKind = 0;
    bool m_bDragging = false;
    BOOL m_bAllowDraw = TRUE;
    BOOL m_bEditable = FALSE;
    bool m_bInReset = false;
    int m_hScrollMax = 0;
    int m_vScrollMax = 0;
    int m_wheelRest = 0;
    CCellID m_editCell;
    std::unique_ptr<CWnd> m_pEditor;
    CFont m_defaultFont;
};
