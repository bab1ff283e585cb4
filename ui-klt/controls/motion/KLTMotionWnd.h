// The motion zone editor: a picture stretched over a grid of columns x rows (10 x 10 at first) in
// which the user marks cells by dragging a rectangle. The drag sets, clears or toggles the cells
// it covers (Shift sets, Alt clears, Ctrl toggles, otherwise the selection mode). Active cells are
// hatched in colour 1 of the control, grid lines drawn in colour 0.
//
//   CActiveZone     the cell model: flags, their rectangles, the selection being dragged
//   CMotionWnd      the editing window inside the frame
//   CKLTMotionWnd   the framed control (what a dialog creates)
//
// The parent of the frame is told WM_USER+80 (0, 0) when a drag changed the cells, and is asked
// WM_USER+81 (off-screen CDC*, int* holding 1) before each paint: it may draw the picture itself
// and set the int to 0. The control shrinks to a whole number of cells. Column and row counts
// are at least 1 (smaller ones are refused). Application thread only.
#pragma once

#include "ui-klt/controls/motion/KLTCellGrid.h"
#include "ui-klt/frame/KLTControlFrame.h"

constexpr UINT WM_KLTMOTION_CHANGED = WM_USER + 80;
constexpr UINT WM_KLTMOTION_DRAWPICTURE = WM_USER + 81;

using CKLTMotionCells = CKLTCellGrid<unsigned char>;

class CActiveZone
{
public:
    static constexpr COLORREF kSelectionColor = 0x57DAFF;

    void SetOwner(CKLTControl* owner) { m_pOwner = owner; }
    void SetShowGrid(int show) { m_showGrid = show; }
    int GetShowGrid() const { return m_showGrid; }
    void SetGridSize(int columns, int rows);
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    void SetAll(int value);
    void SetSelection(int left, int top, int right, int bottom) { m_selection.SetRect(left, top, right, bottom); }
    CRect GetSelection() const { return m_selection; }
    // The cell (column, row) holding the point, (-1, -1) for none.
    CPoint HitTest(CPoint point);
    // Cell rectangles for an area of width x height at (left, top); the size the cells use.
    CSize Layout(int width, int height, int left, int top);
    // Snaps the selection to whole cells; the cell range (first column, first row, last column,
    // last row), or an empty range and a selection of (-1, -1, -1, -1) when it misses the cells.
    CRect NormaliseSelection();
    // 0 set, 1 clear, 2 toggle the cells of the selection.
    void ApplySelection(int mode);
    void Draw(CDC* dc);
    void DrawActiveCell(CDC* dc, const CRect& rect, COLORREF color);
    CRect GetCellRect(int column, int row) { return m_cellRects.At(column, row); }

    CKLTMotionCells& Cells() { return m_cells; }

private:
    CKLTMotionCells m_cells;
    int m_columns = 10;
    int m_rows = 10;
    CKLTCellGrid<CRect> m_cellRects;
    int m_showGrid = 1;
    CRect m_selection{-1, -1, -1, -1};
    CKLTControl* m_pOwner = nullptr;
};

class CKLTMotionWnd;

class CMotionWnd : public CWnd
{
public:
    CMotionWnd() = default;
    ~CMotionWnd() override;

    void SetBitmap(CBitmap* bitmap);
    void SetGridSize(int columns, int rows);
    void SetAllActive();
    void ClearAll();
    void SetShowGrid(int show);
    void SetSelectionMode(int mode);
    void SetEditable(BOOL editable) { m_bEditable = editable; }
    CKLTMotionCells& GetCells() { return m_zone.Cells(); }
    void SetCells(const CKLTMotionCells& cells);
    void SetOwner(CKLTMotionWnd* frame);
    // Where the frame sits in its parent and its border width (the frame is moved on layout).
    void SetFramePlacement(int x, int y, int border);

    CActiveZone& GetZone() { return m_zone; }
    CRect GetCellArea() const { return m_cellArea; }
    BOOL IsReady() const { return m_bReady; }

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void Relayout();
    void Repaint();
    void ReleaseSurfaces();
    void OnPaint();
    void OnLButtonDown(CPoint point);
    void OnMouseMove(CPoint point);
    void OnLButtonUp(UINT keys);

    CActiveZone m_zone;
    CRect m_cellArea;
    CSize m_pictureSize;
    CPoint m_dragStart{-1, -1};
    int m_selectionMode = 0;
    CKLTMotionWnd* m_pOwner = nullptr;
    CBitmap m_picture; // our own copy of the picture
    CDC m_pictureDC;
    CDC m_offscreenDC;
    CBitmap m_offscreen;
    int m_pictureSaved = 0;
    int m_offscreenSaved = 0;
    BOOL m_bReady = FALSE;
    BOOL m_bEditable = TRUE;
    int m_frameX = 0;
    int m_frameY = 0;
    int m_border = 0;
    bool m_inLayout = false; // Relayout is running (moving the windows sends WM_SIZE again)
};

class CKLTMotionWnd : public CKLTControlFrame
{
public:
    CKLTMotionWnd();
    ~CKLTMotionWnd() override;

    // The frame ("Motion Frame") at rect of parent with the editing window ("Motion window") in
    // its content rectangle under the same id. TRUE even when a step fails (reported to KLTTrace).
    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override;
    using CKLTControlFrame::Create;

    void SetGridSize(int columns, int rows) { m_motion.SetGridSize(columns, rows); }
    void SetAllActive() { m_motion.SetAllActive(); }
    void ClearAll() { m_motion.ClearAll(); }
    void SetShowGrid(int show) { m_motion.SetShowGrid(show); }
    void SetSelectionMode(int mode) { m_motion.SetSelectionMode(mode); }
    void SetEditable(BOOL editable) { m_motion.SetEditable(editable); }
    CKLTMotionCells& GetCells() { return m_motion.GetCells(); }
    void SetCells(const CKLTMotionCells& cells) { m_motion.SetCells(cells); }
    // The picture by bitmap resource id, through the shared bitmap cache.
    void SetBitmap(int resourceId);

    CMotionWnd& GetMotionWnd() { return m_motion; }

private:
    CMotionWnd m_motion;
};
