/*
 * Turns the tree view into a multi-column list with a coloured, clickable header, and fills the
 * corner above the vertical scroll bar with a painted band. Header clicks go to ChangeSortColumn,
 * which sorts if the column permits it and then tells the parent. Per-column state is kept in
 * parallel stores, m_compare by position and the indent and alignment maps by column number, so
 * adding or removing a column has to keep them in step. Header colours and font are held in
 * members and reach the header through BuildPalette and ApplyFont.
 */
#include "ui-klt/controls/lists/KLTListView.h"

#include "ui-klt/core/KLTUtil.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

// The list is the parent widget, so Qt deletes the band with it and m_list needs no separate
// ownership.
CKLTHeaderBand::CKLTHeaderBand(CKLTListView* list) : QWidget(list), m_list(list) {}

void CKLTHeaderBand::paintEvent(QPaintEvent*)
{
    // The control's background lightened halfway to white, with a band of the header colour two
    // pixels in from top and bottom.
    QPainter painter(this);
    painter.fillRect(rect(), m_list->GetBandBackColor());
    // At height 20 the band covers rows 2 to 17; below 4 pixels the height is clamped to 0 and
    // just the background shows.
    painter.fillRect(QRect(0, 2, width(), std::max(0, height() - 4)), m_list->GetHeaderButtonColor());
}

CKLTListView::CKLTListView(CWnd* owner) : CKLTTreeView(owner)
{
    ProgramChange change(this);
    auto* head = new CKLTListViewHeader(this);
    head->setSectionsClickable(true);
    head->setStretchLastSection(false);
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHeader(head);
    // The list starts without columns and m_compare is emptied below to match, so that a position
    // in m_compare equals the column number once AddColumn appends to both.
    setColumnCount(0);
    header()->show();
    setAllColumnsShowFocus(true);
    m_headerButton = ToQColor(RGB(115, 145, 230));
    m_headerBase = ToQColor(RGB(255, 218, 87));
    m_sortable.clear();
    m_compare.clear();
    m_band = new CKLTHeaderBand(this);
    m_band->hide();
    connect(header(), &QHeaderView::sectionClicked, [this](int section) { ChangeSortColumn(section); });
    connect(header(), &QHeaderView::sectionResized, [this](int, int, int) {
        // Column 0 keeps the list's alignment property whatever was set for it since.
        if (GetAlignment() >= 0 && GetAlignment() <= 2)
            SetColumnAlignmentCode(0, GetAlignment());
    });
    // Has to follow the header and its two colours, because it reads them.
    BuildPalette();
}

CKLTListView::~CKLTListView() { QObject::disconnect(header(), nullptr, this, nullptr); }

BOOL CKLTListView::AttachToPlaceholder(UINT id, CWnd* parent)
{
    return ReplacePlaceholder(id, parent, "SysListView32");
}

bool CKLTListView::ColumnInRange(int column)
{
    if (column < 0 || column >= columnCount()) {
        KLTTrace("");
        return false;
    }
    return true;
}

// ---- palette and font ----

void CKLTListView::BuildPalette()
{
    CKLTTreeView::BuildPalette();
    const bool enabled = GetEnabled() != FALSE;
    const bool readOnly = GetReadOnly() != FALSE;
    const bool first = enabled && !readOnly;
    // One call fills the group of the present state: Active when enabled and writable, Inactive
    // when read-only, Disabled otherwise. m_headerPalette is a member, so groups filled by earlier
    // calls remain.
    const QPalette::ColorGroup group = first ? QPalette::Active : enabled ? QPalette::Inactive : QPalette::Disabled;
    auto set = [&](QPalette::ColorRole role, int normal, int other) {
        m_headerPalette.setColor(group, role, GetQColor(first ? normal : other));
    };
    m_headerPalette.setColor(group, QPalette::Button, m_headerButton);
    m_headerPalette.setColor(group, QPalette::Base, m_headerBase);
    set(QPalette::Window, 0, 14);
    set(QPalette::WindowText, 1, 15);
    set(QPalette::Text, 1, 15);
    set(QPalette::Highlight, 11, 11);
    set(QPalette::HighlightedText, 12, 12);
    set(QPalette::Light, 7, 16);
    set(QPalette::Midlight, 7, 14);
    set(QPalette::Dark, 7, 16);
    set(QPalette::Shadow, 7, 14);
    if (group == QPalette::Active) // an unfocused list shows its header as a focused one
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            m_headerPalette.setColor(QPalette::Inactive, QPalette::ColorRole(role),
                                     m_headerPalette.color(QPalette::Active, QPalette::ColorRole(role)));
    // The black button text goes into a copy, so m_headerPalette itself does not take it on.
    QPalette forHeader = m_headerPalette;
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        forHeader.setColor(g, QPalette::ButtonText, QColor(Qt::black));
    if (header())
        header()->setPalette(forHeader);
    if (m_band)
        m_band->update();
}

// The base goes first so that a font chosen with SetHeaderFont has the last word on the header.
void CKLTListView::ApplyFont()
{
    CKLTTreeView::ApplyFont();
    if (m_headerFontSet && header())
        header()->setFont(m_headerFont);
}

// ---- columns ----

int CKLTListView::GetColumnCount() { return columnCount(); }

// Appends at the right end and returns the new index: with two columns present it returns 2. A
// negative width fits the column to its contents, and null text gives an empty heading.
int CKLTListView::AddColumn(const char* text, int width)
{
    ProgramChange change(this);
    m_compare.push_back(nullptr);
    const int column = columnCount();
    setColumnCount(column + 1);
    headerItem()->setText(column, QString::fromUtf8(text ? text : ""));
    if (width >= 0)
        setColumnWidth(column, width);
    else
        resizeColumnToContents(column);
    return column;
}

// setColumnCount can drop columns only at the end, so the contents right of the removed column
// first move one place left. Removing column 1 of 4 copies 2 to 1 and 3 to 2, then cuts column 3.
// Just text and picture are copied between cells.
void CKLTListView::RemoveColumn(int column)
{
    if (!ColumnInRange(column))
        return;
    ProgramChange change(this);
    const int count = columnCount();
    std::vector<int> widths;
    for (int c = 0; c < count; ++c)
        widths.push_back(columnWidth(c));
    auto shift = [&](QTreeWidgetItem* item) {
        for (int c = column; c + 1 < count; ++c) {
            item->setText(c, item->text(c + 1));
            item->setData(c, Qt::DecorationRole, item->data(c + 1, Qt::DecorationRole));
        }
    };
    shift(headerItem());
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        shift(*it);
    setColumnCount(count - 1);
    // The widths were saved under the old numbering, hence c + 1: with 50, 60, 70, 80 and column 1
    // removed, columns 1 and 2 get 70 and 80.
    for (int c = column; c + 1 < count; ++c)
        setColumnWidth(c, widths[size_t(c + 1)]);
    if (size_t(column) < m_compare.size())
        m_compare.erase(m_compare.begin() + column);
    // Per-column settings move down with their columns.
    auto shiftMap = [column](std::map<int, int>& map) {
        // Built in a fresh map so that renumbered keys cannot collide with ones still to be
        // visited. Removing column 1 turns keys 0, 1, 3 into 0, 2.
        std::map<int, int> moved;
        for (auto [c, v] : map)
            if (c != column)
                moved[c > column ? c - 1 : c] = v;
        map = std::move(moved);
    };
    shiftMap(m_indents);
    shiftMap(m_columnAlignment);
}

// The inherited setter without a column does nothing here; text is set through the overload that
// names one.
void CKLTListView::SetItemText(CKLTListItem*, const char*) {}

void CKLTListView::SetItemText(CKLTListItem* item, int column, const char* text)
{
    if (!item) {
        KLTTrace("");
        return;
    }
    if (!ColumnInRange(column))
        return;
    SetPaddedText(item, column, text);
}

void CKLTListView::SetHeaderColors(COLORREF button, COLORREF base)
{
    m_headerButton = ToQColor(button);
    m_headerBase = ToQColor(base);
    Refresh();
}

void CKLTListView::SetHeaderFont(CFont* font)
{
    m_headerFont = FontToQFont(font);
    m_headerFontSet = 1;
    Refresh();
}

// Enabling with a valid column makes it the sole sortable one, so a wider choice through
// SetSortableColumns must come afterwards. A negative column is traced, leaves the sortable set
// alone and sorts by column 0.
void CKLTListView::SetSortColumn(BOOL enable, int column)
{
    if (!enable) {
        ApplySorting(-1, true);
        m_sorted = 0;
        return;
    }
    if (column < 0)
        KLTTrace("");
    if (column >= 0 && column < columnCount())
        m_sortable = {column};
    ApplySorting(std::max(0, column), true);
    m_sorted = 1;
}

void CKLTListView::ChangeSortColumn(int section)
{
    if (m_sorted && std::find(m_sortable.begin(), m_sortable.end(), section) != m_sortable.end()) {
        // The same column again reverses the order.
        const bool ascending = section == m_sortColumn ? !m_sortAscending : true;
        ApplySorting(section, ascending);
    } else if (m_sortColumn >= 0) {
        // The header turned its indicator on the click; it goes back to the list's sort.
        ProgramChange change(this);
        header()->setSortIndicator(m_sortColumn, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    Notify(WM_KLT_LIST_HEADERCLICK, LPARAM(section));
}

// For column 0 the setting lasts until a section is next resized, when the constructor's handler
// restores the list's own alignment if that is 0 to 2.
void CKLTListView::SetColumnAlignment(int align, int column)
{
    if (align < 0 || align > 2) {
        KLTTrace("");
        return;
    }
    if (!ColumnInRange(column))
        return;
    SetColumnAlignmentCode(column, align);
    Refresh();
}

// Aligns a heading by padding its text with spaces to the section's present width less one W, so a
// later width change needs another call. Trimming first keeps repeated calls from piling up
// padding, but also removes an indent, so IndentColumnHeader belongs after this.
void CKLTListView::AlignColumnHeader(int align, int column)
{
    if (!ColumnInRange(column))
        return;
    const QFontMetrics fm(font());
    const int target = header()->sectionSize(column) - fm.horizontalAdvance(QLatin1Char('W'));
    QString label = headerItem()->text(column).trimmed();
    int w = fm.horizontalAdvance(label);
    switch (align) {
    case 0:
        while (w < target) {
            label += QLatin1Char(' ');
            // Measures one space ahead, so the label stops short of the target. With a 40-pixel
            // label, 4-pixel spaces and a target of 60, it ends at 56.
            w = fm.horizontalAdvance(label + QLatin1Char(' '));
        }
        break;
    case 1:
        while (w < target) {
            // Spaces go on in pairs to keep the text centred, so the result can pass the target:
            // 40 grows to 48, 56, then 64 for a target of 60.
            label = QLatin1Char(' ') + label + QLatin1Char(' ');
            w = fm.horizontalAdvance(label);
        }
        break;
    case 2:
        while (w < target) {
            label = QLatin1Char(' ') + label;
            w = fm.horizontalAdvance(label);
        }
        break;
    default: KLTTrace(""); break;
    }
    headerItem()->setText(column, label);
    Refresh();
}

void CKLTListView::IndentColumnHeader(int pixels, int column)
{
    if (!ColumnInRange(column))
        return;
    QString padding;
    PadWithSpaces(pixels, padding);
    // The padding goes before whatever is there, so repeated calls add up.
    headerItem()->setText(column, padding + headerItem()->text(column));
    Refresh();
}

// Replaces the whole set. The numbers are not checked here; they are compared with the clicked
// section, and only while sorting is on.
void CKLTListView::SetSortableColumns(const std::vector<int>& columns) { m_sortable = columns; }

void CKLTListView::SetAllColumnsShowFocus(BOOL show) { setAllColumnsShowFocus(show != FALSE); }

void CKLTListView::SetColumnWidth(int column, int width) { setColumnWidth(column, width); }

LRESULT CKLTListView::OnItemRenamed(CKLTListItem* item, int column, const QString&)
{
    if (!item) {
        KLTTrace("");
        return 0;
    }
    item->SetClickedColumn(column);
    return Notify(WM_KLT_LIST_RENAMED, LPARAM(item));
}

// ---- the band beside the header ----

void CKLTListView::updateGeometries()
{
    // The base lays out the header first, since PlaceBand reads its geometry.
    CKLTTreeView::updateGeometries();
    PlaceBand();
}

bool CKLTListView::event(QEvent* event)
{
    const bool answer = CKLTTreeView::event(event);
    // The scroll area lays its bars out again on these; the vertical one goes below the header.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        PlaceBand();
    return answer;
}

void CKLTListView::PlaceBand()
{
    if (!m_band)
        return;
    QScrollBar* bar = verticalScrollBar();
    QWidget* holder = bar ? bar->parentWidget() : nullptr;
    // Without a visible header and vertical bar there is no corner to fill.
    if (!header() || header()->isHidden() || !holder || !bar->isVisible()) {
        m_band->hide();
        return;
    }
    const QRect head = header()->geometry();
    // The bar starts below the header (the same place however often this runs).
    const QRect box = holder->geometry();
    // Moves the top edge and keeps the bottom. With the header's bottom at 19 and a holder
    // spanning 0 to 199, the new top is 20 and the height 180, still ending at 199. A second run
    // finds the top at 20 and changes nothing, so the layout events that call this can repeat
    // freely.
    if (holder != this && box.top() < head.bottom() + 1 && box.bottom() > head.bottom() + 1)
        holder->setGeometry(box.left(), head.bottom() + 1, box.width(), box.bottom() - head.bottom());
    // The bar lies inside its holder, so its position is mapped to the list's coordinates, which
    // the band uses as the list's child.
    const QPoint barAt = bar->mapTo(this, QPoint(0, 0));
    m_band->setGeometry(barAt.x(), head.top(), bar->width(), head.height());
    m_band->show();
    m_band->raise();
    m_band->update();
}

#include "moc_KLTListView.cpp"
