// CKLTListView: the library's report list, the tree view turned into a multi-column list with a
// visible, coloured header, in the place of a "SysListView32" placeholder. Columns are added and
// removed, each with its own comparison, alignment and text indent; header labels can be padded
// to align within their sections; a click on a header section sorts by it when that column is
// sortable, and always tells the parent (SendMessage WM_USER+144, wParam the control id, lParam
// the column). Beside the header, above the vertical scroll bar, the list paints a band in the
// header's colour. Application thread only.
#pragma once

#include "ui-klt/controls/lists/KLTTreeView.h"

#include <QFont>
#include <QHeaderView>

class CKLTListView;

// The list view's header: the sections in the header palette and font.
class CKLTListViewHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit CKLTListViewHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
};

// The square beside the header, above the vertical scroll bar.
class CKLTHeaderBand : public QWidget
{
    Q_OBJECT
public:
    explicit CKLTHeaderBand(CKLTListView* list);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CKLTListView* m_list;
};

class CKLTListView : public CKLTTreeView
{
    Q_OBJECT
public:
    explicit CKLTListView(CWnd* owner = nullptr);
    ~CKLTListView() override;

    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override;
    void BuildPalette() override;
    void ApplyFont() override;
    LRESULT OnItemRenamed(CKLTListItem* item, int column, const QString& text) override;
    // The one-column form does nothing here: texts are set per column.
    void SetItemText(CKLTListItem* item, const char* text) override;

    virtual int GetColumnCount();
    // Appends a column (width < 0: as wide as its contents); answers its index.
    virtual int AddColumn(const char* text, int width);
    virtual void RemoveColumn(int column);
    virtual void SetItemText(CKLTListItem* item, int column, const char* text);
    virtual void SetHeaderColors(COLORREF button, COLORREF base);
    virtual void SetHeaderFont(CFont* font);
    virtual void SetSortColumn(BOOL enable, int column);
    virtual void SetColumnAlignment(int align, int column); // 0 left, 1 centre, 2 right
    virtual void AlignColumnHeader(int align, int column);
    virtual void IndentColumnHeader(int pixels, int column);
    virtual void SetSortableColumns(const std::vector<int>& columns);
    virtual void SetAllColumnsShowFocus(BOOL show);
    virtual void SetColumnWidth(int column, int width);

    // A header section was clicked.
    virtual void ChangeSortColumn(int section);

    QColor GetHeaderButtonColor() const { return m_headerButton; }
    QColor GetBandBackColor() { return GetShadedQColor(0); }
    QWidget* GetHeaderBand() const { return m_band; }
    const QPalette& GetHeaderPalette() const { return m_headerPalette; }

protected:
    void updateGeometries() override;
    bool event(QEvent* event) override;
    void PlaceBand();
    bool ColumnInRange(int column);

    QPalette m_headerPalette;
    QFont m_headerFont;
    BOOL m_headerFontSet = 0;
    QColor m_headerButton;
    QColor m_headerBase;
    std::vector<int> m_sortable;
    CKLTHeaderBand* m_band = nullptr;
};
