// CKLTListBox and CKLTListItem: the library's list box, a QTreeWidget hosted as a child window in
// the place of a "ListBox" placeholder, with one column and a hidden header. It is the base of
// the tree view and the list view; the item serves all three.
//
// It tells its parent what the user does (SendMessage, wParam the control id, lParam the item
// concerned unless said otherwise):
//   WM_USER+132 an item was renamed (its clicked column is the renamed column)
//   WM_USER+133 something was dropped (lParam the QDropEvent*)
//   WM_USER+134 the mouse entered the empty viewport (0)   WM_USER+135 the mouse is over an item
//   WM_USER+136 left click on an item                      WM_USER+137 left press on an item
//   WM_USER+138 right click on an item                     WM_USER+139 Return on an item
//   WM_USER+140 double click on an item                    WM_USER+141 the current item changed
//   WM_USER+142 the selection changed: once with lParam 0, then (single selection) once with the
//               selected item or 0
//   WM_USER+145 the list was scrolled (lParam the vertical position in percent)
// The tree view adds WM_USER+130, +131 and +143, the list view WM_USER+144. Changes the program
// makes through the operations below (selection, inserting, moving, clearing) send nothing.
//
// Clicks store their column and point in the item before the notification, so the parent can
// ask the item where it was hit. Items belong to the list; an item taken out with TakeItem
// belongs to the caller until it is inserted again. Application thread only.
#pragma once

#include "ui-klt/hosting/KLTQTControl.h"

#include <QByteArray>
#include <QPixmap>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <map>
#include <vector>

constexpr UINT WM_KLT_LIST_COLLAPSED = WM_USER + 130;
constexpr UINT WM_KLT_LIST_EXPANDED = WM_USER + 131;
constexpr UINT WM_KLT_LIST_RENAMED = WM_USER + 132;
constexpr UINT WM_KLT_LIST_DROPPED = WM_USER + 133;
constexpr UINT WM_KLT_LIST_ONVIEWPORT = WM_USER + 134;
constexpr UINT WM_KLT_LIST_ONITEM = WM_USER + 135;
constexpr UINT WM_KLT_LIST_CLICKED = WM_USER + 136;
constexpr UINT WM_KLT_LIST_PRESSED = WM_USER + 137;
constexpr UINT WM_KLT_LIST_RCLICKED = WM_USER + 138;
constexpr UINT WM_KLT_LIST_RETURN = WM_USER + 139;
constexpr UINT WM_KLT_LIST_DBLCLK = WM_USER + 140;
constexpr UINT WM_KLT_LIST_CURRENT = WM_USER + 141;
constexpr UINT WM_KLT_LIST_SELCHANGE = WM_USER + 142;
constexpr UINT WM_KLT_LIST_FOCUSLEFT = WM_USER + 143;
constexpr UINT WM_KLT_LIST_HEADERCLICK = WM_USER + 144;
constexpr UINT WM_KLT_LIST_VSLIDE = WM_USER + 145;

class CKLTListBox;

class CKLTListItem : public QTreeWidgetItem
{
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 146;

    // Under a parent item: as its first child, or directly after a sibling.
    explicit CKLTListItem(QTreeWidgetItem* parent);
    CKLTListItem(QTreeWidgetItem* parent, QTreeWidgetItem* after);
    // Top level: at the head of the list, or directly after an item.
    explicit CKLTListItem(CKLTListBox* list);
    CKLTListItem(CKLTListBox* list, QTreeWidgetItem* after);
    ~CKLTListItem() override;

    LPARAM GetItemData() const { return m_data; }
    void SetItemData(LPARAM data) { m_data = data; }
    // A second string kept with the item, never shown.
    CString GetText() const { return m_text; }
    void SetText(const char* text) { m_text = text ? text : ""; }
    // The column's text as UTF-8; null for a column the item has no text in. The pointer stays
    // valid until that column's text changes.
    const char* GetColumnText(int column);
    BOOL GetClickedColumn(int& column) const;
    void SetClickedColumn(int column);
    BOOL GetClickPoint(int& x, int& y) const;
    void SetClickPoint(const QPoint& point);
    // The first-column picture while open (SetPixmap) and while closed (SetStatePixmap).
    void SetPixmap(const QPixmap& pixmap, const QBitmap& mask);
    void SetStatePixmap(const QPixmap& pixmap, const QBitmap& mask);
    void SetPixmap(const QPixmapWithMask& picture);
    void SetStatePixmap(const QPixmapWithMask& picture);
    BOOL HasPixmaps() const { return !m_openPixmap.isNull() && !m_closedPixmap.isNull(); }
    // A leaf never opens.
    void SetLeaf() { m_leaf = 1; }
    BOOL IsLeaf() const { return m_leaf; }
    BOOL IsShownClosed() const { return m_closed; }
    // Opens the item (unless it is a leaf) or closes it; the shown picture follows.
    virtual void setOpen(BOOL open);
    // The toolkit opened or closed the item: the shown picture follows.
    void NoteOpenState(BOOL open);

    // Column 0's picture by the open state; the list's column alignment.
    QVariant data(int column, int role) const override;
    // Through the list's compare function of the sort column when it has one.
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    CKLTListBox* List() const;

    int m_clickedColumn = -1;
    int m_clickX = -1;
    int m_clickY = -1;
    LPARAM m_data = 0;
    QPixmap m_openPixmap;
    QPixmap m_closedPixmap;
    BOOL m_closed = TRUE;
    BOOL m_leaf = FALSE;
    CString m_text;
    std::map<int, QByteArray> m_columnTexts;
};

class CKLTListBox : public QTreeWidget, public CKLTQTControl
{
    Q_OBJECT
public:
    using CompareFunction = int (*)(const CString* mine, const CString* other);

    explicit CKLTListBox(CWnd* owner = nullptr);
    ~CKLTListBox() override;

    QWidget* GetWidget() override { return this; }
    QFrame* GetFrame() override { return this; }
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override;
    BOOL FilterStyles(DWORD& style, DWORD& exStyle) override;
    UINT OnGetDlgCode() override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    void BuildPalette() override;

    // ---- items ----
    // A new top-level item directly after `after`, or at the head when after is null.
    virtual CKLTListItem* CreateItem(CKLTListItem* after);
    virtual CKLTListItem* GetSelectedItem();
    virtual void SetSelected(CKLTListItem* item, BOOL select);
    virtual BOOL IsItemVisible(CKLTListItem* item);
    virtual CKLTListItem* GetFirstItem();
    virtual CKLTListItem* GetNextItem(CKLTListItem* item);
    virtual CKLTListItem* GetItemAbove(CKLTListItem* item);
    // Items of every level.
    virtual int GetCount();
    virtual BOOL GetSort() { return m_sorted; }
    virtual void SetSort(BOOL sort);
    virtual int GetAlignment() { return m_alignment; }
    virtual void SetAlignment(int alignment); // 0 left, 1 centre, 2 right
    // Column-0 text, after the indent padding.
    virtual void SetItemText(CKLTListItem* item, const char* text);
    virtual void SetRootIsDecorated(BOOL decorated);
    virtual void ResetContent();
    virtual void SetShowToolTips(BOOL show);
    virtual void EnsureVisible(CKLTListItem* item);
    virtual void SetIndent(int pixels, int column);
    // The top-level item `index` steps after the first (a negative index gives the first).
    virtual CKLTListItem* GetItem(int index);
    virtual BOOL SwapItems(int a, int b);
    virtual BOOL SetCompareFunction(CompareFunction function, int column);
    virtual void GetCompareFunctions(std::vector<CompareFunction>& out);
    virtual void SetMultiSelect(BOOL multi);
    // The selected items in list order (the tree view walks every level).
    virtual void GetSelectedItems(std::vector<CKLTListItem*>& out);
    virtual void TakeItem(CKLTListItem* item);
    virtual void InsertItem(CKLTListItem* item);

    // ---- what the user did (the toolkit's signals; each answers the parent's result) ----
    virtual LRESULT OnCollapsed(CKLTListItem* item);
    virtual LRESULT OnExpanded(CKLTListItem* item);
    virtual LRESULT OnItemRenamed(CKLTListItem* item, int column, const QString& text);
    virtual LRESULT OnDropped(QDropEvent* event);
    virtual LRESULT OnViewport();
    virtual LRESULT OnItem(CKLTListItem* item);
    virtual LRESULT OnContextMenuRequested(CKLTListItem* item, const QPoint& point, int column);
    virtual LRESULT OnClicked(CKLTListItem* item, const QPoint& point, int column);
    virtual LRESULT OnMouseButtonClicked(int button, CKLTListItem* item, const QPoint& point, int column);
    virtual LRESULT OnPressed(CKLTListItem* item, const QPoint& point, int column);
    virtual LRESULT OnMouseButtonPressed(int button, CKLTListItem* item, const QPoint& point, int column);
    virtual LRESULT OnRightButtonClicked(CKLTListItem* item, const QPoint& point, int column);
    virtual LRESULT OnReturnPressed(CKLTListItem* item);
    virtual LRESULT OnDoubleClicked(CKLTListItem* item);
    virtual LRESULT OnCurrentChanged(CKLTListItem* item);
    virtual LRESULT OnSelectionChangedItem(CKLTListItem* item);
    virtual LRESULT OnSelectionChanged();

    // Replaces text by as many spaces as cover `pixels` in the list's font; answers the count.
    virtual int PadWithSpaces(int pixels, QString& text);
    // GetSelectedItems calls it for every top-level item; the list box collects no children.
    virtual void CollectSelected(CKLTListItem* item, std::vector<CKLTListItem*>& out);

    int GetIndent(int column) const;
    // The column's alignment code (0 left, 1 centre, 2 right) as the items show it.
    int GetColumnAlignmentCode(int column) const;
    BOOL IsProgrammatic() const { return m_programmatic > 0; }

    // The item behind a toolkit item (null for another kind).
    static CKLTListItem* AsItem(QTreeWidgetItem* item);

protected:
    // Raises the programmatic-change flag for its lifetime.
    struct ProgramChange
    {
        explicit ProgramChange(CKLTListBox* list) : m_list(list) { ++m_list->m_programmatic; }
        ~ProgramChange() { --m_list->m_programmatic; }
        CKLTListBox* m_list;
    };

    LRESULT Notify(UINT message, LPARAM lParam);
    void FillGroup(QPalette::ColorGroup group, const std::vector<QColor>& v, bool disabled) override;
    void BuildDisabledGroup(const std::vector<QColor>& v) override;
    // Sorts by column (ascending or not), or stops sorting for a negative column.
    void ApplySorting(int column, bool ascending);
    // Moves item directly after `after` (a sibling; null: to the head of its parent), keeping the
    // selection, the current item and the open state of it and its descendants.
    void MoveItem(QTreeWidgetItem* item, QTreeWidgetItem* after);
    void SetColumnAlignmentCode(int column, int code);
    // Column 0 text with the column's indent padding in front (padding when the map has one).
    void SetPaddedText(CKLTListItem* item, int column, const char* text);
    void PlaceCorner();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool viewportEvent(QEvent* event) override;

    BOOL m_sorted = 0;
    int m_alignment = 0;
    std::map<int, int> m_indents;
    std::vector<CompareFunction> m_compare;
    std::map<int, int> m_columnAlignment; // column -> code 0/1/2
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    BOOL m_showToolTips = FALSE;
    int m_programmatic = 0;
    QWidget* m_corner = nullptr;
    QPoint m_pressPoint;
    QTreeWidgetItem* m_pressItem = nullptr;

    friend class CKLTListItem;
};
