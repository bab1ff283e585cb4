// CKLTGridWnd: the library's table control. A control frame ("Grid Frame") whose content is one
// CGridCtrl; the grid scrolls with the frame's two bars and draws in the frame's colour table:
//   0 text, 1 cell background and the space beside the cells, 2 (unused), 3 fixed-cell
//   background, 4/5 background/text of a selected or focus cell, 6/7 light/dark edge of a fixed
//   cell, 8 fixed-row and fixed-column areas, 9 visible cell area, 10 grid lines.
// The grid's notifications (WM_NOTIFY, see GridCtrl.h) reach the frame's parent unchanged, with
// the control id of the frame (the grid has the same id). Application thread only.
#pragma once

#include "ui-klt/controls/grid/GridCtrl.h"
#include "ui-klt/frame/KLTControlFrame.h"

class CKLTGridWnd : public CKLTControlFrame
{
public:
    CKLTGridWnd();
    ~CKLTGridWnd() override;

    // The frame at rect of parent and the grid in its content rectangle under the same id. TRUE
    // even when a step fails (reported to KLTTrace).
    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override;
    using CKLTControlFrame::Create;

    // Shows or hides one of the frame's bars; the grid follows the new content rectangle.
    BOOL ShowScrollBar(BOOL horizontal, BOOL show) override;

    // The bars' notifications scroll the grid (pressing and releasing the thumb do nothing).
    LRESULT OnScrollValueChanged(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnScrollSliderMoved(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnScrollPrevPage(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnScrollNextPage(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnScrollPrevLine(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnScrollNextLine(WPARAM wParam, LPARAM lParam) override;

    // The grid window's font.
    void SetFont(CFont* font) override;
    CFont* GetFont() const { return m_grid.GetFont(); }
    using CKLTControl::GetFont;

    CGridCtrl& GetGridCtrl() { return m_grid; }

    BOOL SetRowCount(int rows) { return m_grid.SetRowCount(rows); }
    BOOL SetColumnCount(int cols) { return m_grid.SetColumnCount(cols); }
    BOOL SetFixedRowCount(int fixedRows) { return m_grid.SetFixedRowCount(fixedRows); }
    BOOL SetFixedColumnCount(int fixedCols) { return m_grid.SetFixedColumnCount(fixedCols); }
    BOOL SetRowHeight(int row, int height) { return m_grid.SetRowHeight(row, height); }
    BOOL SetColumnWidth(int col, int width) { return m_grid.SetColumnWidth(col, width); }
    BOOL DeleteNonFixedRows() { return m_grid.DeleteNonFixedRows(); }
    BOOL SetItem(const GV_ITEM* item) { return m_grid.SetItem(item); }
    BOOL SetItemText(int row, int col, LPCTSTR text) { return m_grid.SetItemText(row, col, text); }
    BOOL SetItemData(int row, int col, LPARAM data) { return m_grid.SetItemData(row, col, data); }
    BOOL SetItemImage(int row, int col, int image) { return m_grid.SetItemImage(row, col, image); }
    BOOL SetItemState(int row, int col, UINT state) { return m_grid.SetItemState(row, col, state); }
    UINT GetItemState(int row, int col) const { return m_grid.GetItemState(row, col); }
    BOOL SetItemFormat(int row, int col, UINT format) { return m_grid.SetItemFormat(row, col, format); }
    BOOL SetItemBkColour(int row, int col, COLORREF color = CLR_DEFAULT) { return m_grid.SetItemBkColour(row, col, color); }
    BOOL SetItemFgColour(int row, int col, COLORREF color = CLR_DEFAULT) { return m_grid.SetItemFgColour(row, col, color); }
    BOOL SetItemFont(int row, int col, const LOGFONT* font) { return m_grid.SetItemFont(row, col, font); }
    void SetRedraw(BOOL allow, BOOL resetScrollBars = FALSE) { m_grid.SetRedraw(allow, resetScrollBars); }
    CCellRange GetSelectedCellRange() const { return m_grid.GetSelectedCellRange(); }
    void AutoSize() { m_grid.AutoSize(); }
    void SetEditable(BOOL editable = TRUE) { m_grid.SetEditable(editable); }
    BOOL IsEditable() const { return m_grid.IsEditable(); }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void PlaceGrid();

    CGridCtrl m_grid;
};
