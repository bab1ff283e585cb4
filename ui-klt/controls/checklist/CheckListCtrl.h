// CCheckListCtrlWrapper: a report list control that draws every cell itself: a cell may hold a
// check box, an image of the small image list and a text; rows can be disabled. A click on the
// check box of an enabled row toggles it, repaints the cell and posts WM_USER+1070 (0x82E) to
// the parent (wParam the row, lParam the new value); a click on a disabled row is ignored (it
// neither selects nor focuses). An empty list shows "There are no items to show in this view."
// 10 pixels below its header. Its header is painted by CListHeaderCtrlWrapper: a blue band with
// light and dark separators and white labels centred in their sections, cut with an ellipsis.
// Bound to a template's list control with Attach (subclassing). Application thread only.
#pragma once

#include "platform/win/Controls.h"

#include <QAbstractItemDelegate>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

constexpr UINT WM_KLT_CHECKLIST_TOGGLED = WM_USER + 1070;

class QHeaderView;
class QTreeWidget;

class CListHeaderCtrlWrapper : public CHeaderCtrl
{
public:
    CListHeaderCtrlWrapper();
    ~CListHeaderCtrlWrapper() override;
    // 1 spacing, 2 metric width/height (low/high word), 3 wide layout, 4 reserved; FALSE for others.
    BOOL SetMetric(int kind, int value);
    int GetSpacing() const { return m_spacing; }
    // Paints the list's header widget from now on.
    void Hook(QHeaderView* header);
    void Paint(QHeaderView* header);
    void OnSysColorChange();
    // The pictures of the sections: the header's image list (not owned) and each section's index
    // into it. A section shows its picture at its left only when its index is not 0.
    CImageList* SetImageList(CImageList* images);
    CImageList* GetImageList() const { return m_pImages; }
    BOOL SetItemImage(int index, int image);
    int GetItemImage(int index) const;

    COLORREF m_light;
    COLORREF m_dark;
    COLORREF m_back = RGB(79, 117, 222);
    COLORREF m_text;

private:
    int m_spacing = 6;
    int m_metricWidth = 8;
    int m_metricHeight = 8;
    BOOL m_wideLayout = FALSE;
    int m_reserved = 0;
    CImageList* m_pImages = nullptr;
    std::vector<int> m_itemImages;
    std::unique_ptr<QObject> m_filter;
};

struct CheckListCell
{
    int enabled = 1; // column 0's record: the row is enabled
    int image = -1;
    COLORREF textColor = 0;
    COLORREF backColor = 0;
    int check = -1; // -1 none, 0 unchecked, 1 checked
    int data = 0;   // column 0's record: the row's item data
};

class CCheckListCtrlWrapper : public CListCtrl
{
public:
    static constexpr COLORREF kCellBack = RGB(213, 219, 229);

    CCheckListCtrlWrapper();
    ~CCheckListCtrlWrapper() override;

    // Subclasses the parent's list control id.
    BOOL Attach(UINT id, CWnd* parent);

    int InsertItem(int row, const char* text);
    int InsertItem(const LVITEM* item);
    // FALSE for a negative item index or a row without cell data.
    BOOL SetItem(const LVITEM* item);
    BOOL SetItemImage(int row, int column, int image);
    BOOL SetItemText(int row, int column, const char* text);
    BOOL SetItemText(int row, int column, const char* text, COLORREF textColor, COLORREF backColor = 0);
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();
    BOOL SetCheckbox(int row, int column, int check);
    int GetCheckbox(int row, int column);
    BOOL SetItemEnabled(int row, BOOL enabled);
    BOOL GetItemEnabled(int row);
    int GetItemData(int row);
    BOOL SetItemData(int row, int data);
    int CountChecked(int column);
    int GetColumnCount();

    CImageList& GetImageList() { return m_imageList; }
    CListHeaderCtrlWrapper& GetHeader() { return m_header; }
    // The cell of a valid row and column with cell data, else null.
    CheckListCell* Cell(int row, int column);
    // The cell's rectangle in the list's client coordinates (column 0 ends where column 1 starts).
    CRect CellRect(int row, int column);
    void RepaintCell(int row, int column);
    void OnSysColorChange();

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    COLORREF m_grayText;
    COLORREF m_selectedBack = RGB(213, 219, 229);
    COLORREF m_selectedText;
    COLORREF m_window;
    COLORREF m_windowText;
    COLORREF m_buttonFace;

protected:
    void PreSubclassWindow() override;

private:
    QTreeWidget* Tree() const;
    // Frames the row the keyboard is on while the list has it (drawn over the cells).
    void FrameFocusedRow(QTreeWidget* tree);
    bool ValidRow(int row);
    bool Valid(int row, int column);
    std::vector<CheckListCell>* Cells(int row);
    void FreeCells(int row);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);

    CListHeaderCtrlWrapper m_header;
    CImageList m_imageList;
    BOOL m_headerSubclassed = FALSE;
    std::unique_ptr<QObject> m_viewportFilter;
    // The cell painter, a child of the list widget.
    QPointer<QAbstractItemDelegate> m_delegate;
};
