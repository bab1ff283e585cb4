/*
 * Backs a check list that keeps a vector of cell records per row and paints it itself through Qt.
 * The vector's address sits in the base CListCtrl item data, so the caller's own integer lives in
 * the record of column 0. Attaching leads to PreSubclassWindow, which installs the cell delegate,
 * the header painting and the viewport filter; setters then change a record and repaint. A left
 * click runs through OnWndMsg to OnLButtonDown, which flips a check and posts the new state to the
 * parent. Records must be freed before their row or window goes.
 */
#include "ui-klt/controls/checklist/CheckListCtrl.h"

#include "platform/win/FocusMarks.h"

#include "ui-klt/control/KLTQtConvert.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPaintEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

QColor Q(COLORREF c) { return ToQColor(c); }

// Runs the widget's own painting, then `after` on top of it; the whole widget is painted again
// when the keyboard comes to or leaves `focusOf` (what `after` draws may follow it).
class PaintAfterFilter : public QObject
{
public:
    PaintAfterFilter(QWidget* widget, std::function<void()> after, QWidget* focusOf = nullptr)
        : m_widget(widget), m_after(std::move(after)), m_focusOf(focusOf)
    {
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The focus events arrive at another object than the paint events, so they are told apart
        // by receiver. Returning false lets the watched widget still handle its own focus change.
        if (o == m_focusOf && m_focusOf && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
            m_widget->update();
            return false;
        }
        if (o != m_widget || e->type() != QEvent::Paint || m_inside)
            return false;
        // sendEvent passes through this same filter again. The flag lets that nested paint go on
        // to the widget; without it the filter would call itself without end. Returning true
        // afterwards stops the outer event from painting over what m_after drew.
        m_inside = true;
        QApplication::sendEvent(m_widget, e);
        m_inside = false;
        m_after();
        return true;
    }

private:
    QWidget* m_widget;
    std::function<void()> m_after;
    QWidget* m_focusOf;
    bool m_inside = false;
};

// Draws the cells as the check list's records say. It belongs to the list widget (a view does
// not own its delegate; its parent does), and paints plainly once the object is gone.
class CheckListDelegate : public QStyledItemDelegate
{
public:
    CheckListDelegate(CCheckListCtrlWrapper* list, QObject* parent) : QStyledItemDelegate(parent), m_list(list) {}
    void Release() { m_list = nullptr; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_list) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        const int row = index.row();
        const int column = index.column();
        // Asking for this cell first also fills up the row's records, so the second lookup does
        // not resize the vector and leave this pointer dangling.
        CheckListCell* cell = m_list->Cell(row, column);
        CheckListCell* first = m_list->Cell(row, 0);
        COLORREF text = m_list->m_windowText;
        COLORREF back = m_list->m_window;
        if (cell) {
            text = cell->textColor;
            back = CCheckListCtrlWrapper::kCellBack;
            if (first && !first->enabled)
                text = m_list->m_grayText;
        }
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const bool fullRow = (m_list->GetExtendedStyle() & LVS_EX_FULLROWSELECT) != 0;
        // Without the full-row style only column 0 shows the selection. With the keyboard here the
        // highlight colours replace even the grey of a disabled row; without it a selection shows
        // only under LVS_SHOWSELALWAYS, otherwise the normal colours stay.
        if (selected && (fullRow || column == 0)) {
            const bool focused = ::GetFocus() == m_list->m_hWnd;
            if (focused) {
                text = m_list->m_selectedText;
                back = m_list->m_selectedBack;
            } else if (m_list->GetStyle() & LVS_SHOWSELALWAYS) {
                text = m_list->m_windowText;
                back = m_list->m_buttonFace;
            }
        }
        QRect r = option.rect;
        if (column == 0 && m_list->GetColumnCount() >= 2) {
            // Column 0 ends where column 1 starts.
            auto* tree = static_cast<QTreeWidget*>(const_cast<QWidget*>(option.widget));
            r.setRight(tree->header()->sectionViewportPosition(1) - 1);
        }
        const QString label = index.data(Qt::DisplayRole).toString();
        p->save();
        p->fillRect(r, Q(back));
        // A check of -1 means the cell has no box and may show a picture instead. Other values
        // draw the box, and exactly 1 adds the tick. A cell with a box does not draw its picture.
        if (cell && cell->check != -1) {
            // A sunken box, 9 pixels in from the left or centred without a text; a tick when set.
            const int side = r.height() - 1;
            // The box is a square one pixel lower than the row. In a cell 60 wide and 17 high the
            // side is 16, so without a text the box starts 30 - 8 - 1 = 21 pixels from the left.
            QRect box(r.left() + 9, r.top(), side, side);
            if (label.isEmpty())
                box.moveLeft(r.left() + r.width() / 2 - side / 2 - 1);
            p->fillRect(box, Q(m_list->m_window));
            box.adjust(1, 0, 0, 0);
            p->setPen(Q(GetSysColor(COLOR_BTNSHADOW)));
            p->drawLine(box.topLeft(), box.topRight());
            p->drawLine(box.topLeft(), box.bottomLeft());
            p->setPen(Q(GetSysColor(COLOR_BTNHIGHLIGHT)));
            p->drawLine(box.bottomLeft(), box.bottomRight());
            p->drawLine(box.topRight(), box.bottomRight());
            if (cell->check == 1) {
                p->setPen(Q(first && !first->enabled ? m_list->m_grayText : RGB(0, 0, 0)));
                // The tick is drawn from its upper right end to the left in strokes three pixels
                // high. From the box corner the first loop covers x 9 to 6 with tops y 3 to 6, and
                // leaves x 5, y 7; the second then climbs through x 5 to 3 with tops y 7 to 5.
                int x = box.left() + 9, y = box.top() + 3;
                for (int i = 0; i < 4; ++i, --x, ++y)
                    p->drawLine(x, y, x, y + 2);
                for (int i = 0; i < 3; ++i, --x, --y)
                    p->drawLine(x, y, x, y + 2);
            }
            if (!label.isEmpty()) {
                p->setPen(Q(text));
                p->drawText(QRect(box.right() + 4, r.top(), r.right() - box.right() - 4, r.height()),
                            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
            }
        } else {
            int left = r.left() + m_list->GetHeader().GetSpacing();
            // For cells a negative index means no picture and 0 is a real one, unlike in the
            // header, where 0 means none.
            const QPixmap* image = cell && cell->image >= 0 ? m_list->GetImageList().GetPixmap(cell->image) : nullptr;
            if (image) {
                p->drawPixmap(left, r.top() + (r.height() - image->height()) / 2, *image);
                // The text moves past the picture and a second gap: with a spacing of 4 and a
                // picture 16 wide, the picture starts at 4 and the text at 24.
                left += m_list->GetHeader().GetSpacing() + image->width();
            }
            if (!label.isEmpty()) {
                QFont font = option.font;
                font.setBold(true);
                font.setPixelSize(10);
                p->setFont(font);
                p->setPen(Q(text));
                auto* tree = static_cast<const QTreeWidget*>(option.widget);
                // The cell text follows the horizontal alignment set on the column's header item,
                // and falls back to left when none is set. The header's own painting centres its
                // label regardless.
                const int align = tree ? int(tree->headerItem()->textAlignment(column)) & Qt::AlignHorizontal_Mask : 0;
                p->drawText(QRect(left, r.top(), r.right() - left, r.height()),
                            (align ? align : int(Qt::AlignLeft)) | Qt::AlignVCenter | Qt::TextSingleLine, label);
            }
        }
        p->restore();
    }

private:
    CCheckListCtrlWrapper* m_list;
};

} // namespace

// ---- header ----

CListHeaderCtrlWrapper::CListHeaderCtrlWrapper()
    : m_light(GetSysColor(COLOR_BTNHIGHLIGHT)), m_dark(GetSysColor(COLOR_BTNSHADOW)), m_text(GetSysColor(COLOR_BTNTEXT))
{
}

CListHeaderCtrlWrapper::~CListHeaderCtrlWrapper() = default;

// Stores one layout value by kind and answers FALSE for an unknown kind, changing nothing. Kind 2
// packs two sizes into one value: 0x00100014 gives width 20 from the low word and height 16 from
// the high word. Nothing is repainted here.
BOOL CListHeaderCtrlWrapper::SetMetric(int kind, int value)
{
    switch (kind) {
    case 1: m_spacing = value; break;
    case 2:
        m_metricWidth = LOWORD(value);
        m_metricHeight = HIWORD(value);
        break;
    case 3: m_wideLayout = value; break;
    case 4: m_reserved = value; break;
    default: return FALSE;
    }
    return TRUE;
}

void CListHeaderCtrlWrapper::OnSysColorChange()
{
    m_light = GetSysColor(COLOR_BTNHIGHLIGHT);
    m_dark = GetSysColor(COLOR_BTNSHADOW);
    m_back = GetSysColor(COLOR_BTNFACE);
    m_text = GetSysColor(COLOR_BTNTEXT);
}

// The image list is borrowed, not owned: it must stay alive while it is set here, since Paint
// reads it each time. The previous one is handed back to the caller.
CImageList* CListHeaderCtrlWrapper::SetImageList(CImageList* images)
{
    CImageList* previous = m_pImages;
    m_pImages = images;
    return previous;
}

BOOL CListHeaderCtrlWrapper::SetItemImage(int index, int image)
{
    if (index < 0)
        return FALSE;
    // The vector grows on demand and the gap is filled with 0, which Paint takes as no image. A
    // first call for index 3 makes four entries, with 0 to 2 empty.
    if (std::size_t(index) >= m_itemImages.size())
        m_itemImages.resize(std::size_t(index) + 1, 0);
    m_itemImages[std::size_t(index)] = image;
    return TRUE;
}

int CListHeaderCtrlWrapper::GetItemImage(int index) const
{
    return index >= 0 && std::size_t(index) < m_itemImages.size() ? m_itemImages[std::size_t(index)] : 0;
}

// A QHeaderView paints on its viewport, so the filter goes there and not on the header itself. The
// filter's callback captures this object and the header, so neither may go away while it can still
// run.
void CListHeaderCtrlWrapper::Hook(QHeaderView* header)
{
    if (!header)
        return;
    QWidget* surface = header->viewport();
    m_filter = std::make_unique<PaintAfterFilter>(surface, [this, header] { Paint(header); });
    surface->installEventFilter(m_filter.get());
    surface->update();
}

// Covers the header's own painting completely: background, then picture, label and separator per
// section, and last a raised frame round the sections together.
void CListHeaderCtrlWrapper::Paint(QHeaderView* header)
{
    QPainter p(header->viewport());
    const QRect client = header->viewport()->rect();
    p.fillRect(client, Q(m_back));
    auto* tree = qobject_cast<QTreeWidget*>(header->parentWidget());
    int total = 0;
    const int count = header->count();
    for (int i = 0; i < count; ++i) {
        // The loop runs in the order on screen, while images and labels are stored by logical
        // index; the two differ once sections have been moved.
        const int index = header->logicalIndex(i);
        const int x = header->sectionViewportPosition(index);
        const int w = header->sectionSize(index);
        QRect r(x, client.top(), w, client.height());
        r.adjust(m_spacing, 0, -m_spacing, 0);
        const int image = GetItemImage(index);
        const QPixmap* picture = image != 0 && m_pImages ? m_pImages->GetPixmap(image) : nullptr;
        if (picture && r.width() >= 1) {
            // A picture wider than its room is cut on the right. With a spacing of 5, a section of
            // 40 leaves 30 pixels, so a picture 40 wide shows 30; moving the left edge past its
            // full width then leaves no room, and the label is skipped.
            const int shownWidth = std::min(picture->width(), r.width());
            p.drawPixmap(r.left(), r.top() + (r.height() - picture->height()) / 2, *picture, 0, 0, shownWidth,
                         picture->height());
            r.setLeft(r.left() + picture->width() + m_spacing);
        }
        const QString label = tree ? tree->headerItem()->text(index) : QString();
        if (r.width() >= 1 && !label.isEmpty()) {
            p.setPen(Qt::white);
            p.setFont(header->font());
            const QString shown = p.fontMetrics().elidedText(label, Qt::ElideRight, r.width());
            p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        }
        const int right = x + w - 1;
        // The groove takes the section's last two pixels: for a section at 100 that is 50 wide,
        // dark at 148 and light at 149. The last section on screen gets none.
        if (i + 1 < count) {
            p.setPen(Q(m_dark));
            p.drawLine(right - 1, client.top() + 2, right - 1, client.bottom() - 2);
            p.setPen(Q(m_light));
            p.drawLine(right, client.top() + 2, right, client.bottom() - 2);
        }
        total += w;
    }
    if (total > 0) {
        // The frame ends with the sections when they are narrower than the header, and at the
        // header's edge when they are wider.
        const QRect frame(client.left(), client.top(), std::min(total, client.width()), client.height());
        p.setPen(Q(m_light));
        p.drawLine(frame.topLeft(), frame.topRight());
        p.drawLine(frame.topLeft(), frame.bottomLeft());
        p.setPen(Q(m_dark));
        p.drawLine(frame.bottomLeft(), frame.bottomRight());
        p.drawLine(frame.topRight(), frame.bottomRight());
    }
}

// ---- the list ----

CCheckListCtrlWrapper::CCheckListCtrlWrapper()
    : m_grayText(GetSysColor(COLOR_GRAYTEXT)), m_selectedText(GetSysColor(COLOR_HIGHLIGHTTEXT)),
      m_window(GetSysColor(COLOR_WINDOW)), m_windowText(GetSysColor(COLOR_WINDOWTEXT)),
      m_buttonFace(GetSysColor(COLOR_BTNFACE))
{
}

// The delegate belongs to the tree and may outlive this object, so it is told to forget the list;
// otherwise a later paint would reach into a destroyed wrapper.
CCheckListCtrlWrapper::~CCheckListCtrlWrapper()
{
    if (QTreeWidget* tree = Tree())
        for (int row = 0; row < tree->topLevelItemCount(); ++row)
            FreeCells(row);
    if (auto* delegate = static_cast<CheckListDelegate*>(m_delegate.data()))
        delegate->Release();
}

// Null before attaching, after the window is gone, or when the window is not a QTreeWidget. The
// row and column checks build on this, so calls at such times fail quietly.
QTreeWidget* CCheckListCtrlWrapper::Tree() const
{
    return m_hWnd ? qobject_cast<QTreeWidget*>(GetWindowWidget(m_hWnd)) : nullptr;
}

BOOL CCheckListCtrlWrapper::Attach(UINT id, CWnd* parent) { return parent ? SubclassDlgItem(id, parent) : FALSE; }

// Sets up all custom painting once the window is known. On a repeated call the former delegate is
// released, because it stays a child of its tree and would otherwise still point here; the header
// is hooked only the first time.
void CCheckListCtrlWrapper::PreSubclassWindow()
{
    QTreeWidget* tree = Tree();
    if (!tree)
        return;
    if (auto* previous = static_cast<CheckListDelegate*>(m_delegate.data()))
        previous->Release();
    m_delegate = new CheckListDelegate(this, tree);
    tree->setItemDelegate(m_delegate);
    if (!m_headerSubclassed && tree->header()) {
        m_header.Hook(tree->header());
        m_headerSubclassed = TRUE;
    }
    QWidget* viewport = tree->viewport();
    m_viewportFilter = std::make_unique<PaintAfterFilter>(viewport, [this, tree, viewport] {
        if (tree->topLevelItemCount() > 0) {
            FrameFocusedRow(tree);
            return;
        }
        // The message for an empty list, 10 pixels below the header.
        QPainter p(viewport);
        QRect r = viewport->rect();
        r.setTop(r.top() + 10);
        p.fillRect(viewport->rect(), Q(kCellBack));
        p.setPen(Q(m_windowText));
        p.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   QStringLiteral("There are no items to show in this view."));
        // Qt allows one active painter per widget, so this one is closed before the next call
        // draws on the viewport.
        p.end();
        // Drawn over the list's own paint: its focus mark again.
        FrameEmptyFocusedView(tree);
    }, tree);
    // Paint events come to the viewport but keyboard focus events come to the tree, so the one
    // filter is installed on both.
    viewport->installEventFilter(m_viewportFilter.get());
    tree->installEventFilter(m_viewportFilter.get());
}

void CCheckListCtrlWrapper::FrameFocusedRow(QTreeWidget* tree)
{
    // The cells draw themselves whole (no focus mark of the toolkit's): while the list has the
    // keyboard the current row is framed, the first row when none is current, selected or not.
    if (!tree->hasFocus())
        return;
    QModelIndex current = tree->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const QModelIndex first = tree->model()->index(row, 0);
    const QRect cell = tree->visualRect(first);
    if (!cell.isValid())
        return;
    const int columns = tree->columnCount();
    // The frame spans from the left edge to the end of the last column, cut at the viewport. A
    // last section at 150 that is 80 wide ends at 230, so in a viewport of 200 the frame is 200
    // wide.
    const int right = tree->header()->sectionViewportPosition(columns - 1) + tree->header()->sectionSize(columns - 1);
    const QRect frame(0, cell.top(), std::min(right, tree->viewport()->width()), cell.height());
    const bool selected = tree->selectionModel() && tree->selectionModel()->isRowSelected(row, QModelIndex());
    QPainter p(tree->viewport());
    DrawFocusFrame(&p, frame, Q(selected ? m_selectedBack : kCellBack));
}

bool CCheckListCtrlWrapper::ValidRow(int row)
{
    QTreeWidget* tree = Tree();
    return tree && row >= 0 && row < tree->topLevelItemCount();
}

bool CCheckListCtrlWrapper::Valid(int row, int column) { return ValidRow(row) && column >= 0 && column < GetColumnCount(); }

int CCheckListCtrlWrapper::GetColumnCount()
{
    QTreeWidget* tree = Tree();
    return tree ? tree->columnCount() : 0;
}

// Gives the row's records, or null for a bad row or one without records. Filling up for new
// columns can move the vector's storage, so a CheckListCell pointer must not be kept across adding
// a column or deleting the row.
std::vector<CheckListCell>* CCheckListCtrlWrapper::Cells(int row)
{
    if (!ValidRow(row))
        return nullptr;
    auto* cells = reinterpret_cast<std::vector<CheckListCell>*>(CListCtrl::GetItemData(row));
    // A column added after the row was inserted gets its record when first asked for.
    if (cells && int(cells->size()) < GetColumnCount()) {
        CheckListCell fresh;
        fresh.textColor = m_windowText;
        fresh.backColor = m_window;
        cells->resize(size_t(GetColumnCount()), fresh);
    }
    return cells;
}

CheckListCell* CCheckListCtrlWrapper::Cell(int row, int column)
{
    if (!Valid(row, column))
        return nullptr;
    std::vector<CheckListCell>* cells = Cells(row);
    return cells && size_t(column) < cells->size() ? &(*cells)[size_t(column)] : nullptr;
}

// The stored address is cleared before the delete, so a second call for the same row deletes null.
// That matters because both WM_DESTROY and the destructor walk the rows.
void CCheckListCtrlWrapper::FreeCells(int row)
{
    if (!ValidRow(row))
        return;
    auto* cells = reinterpret_cast<std::vector<CheckListCell>*>(CListCtrl::GetItemData(row));
    CListCtrl::SetItemData(row, 0);
    delete cells;
}

int CCheckListCtrlWrapper::InsertItem(int row, const char* text)
{
    if (row < 0)
        return -1;
    const int at = CListCtrl::InsertItem(row, text);
    if (at < 0)
        return -1;
    CheckListCell fresh;
    fresh.textColor = m_windowText;
    fresh.backColor = m_window;
    // At least one record is made even when the list has no columns yet, so column 0 can be
    // written below. The address is then stored on the row the base reports, not on the one asked
    // for.
    auto* cells = new std::vector<CheckListCell>(size_t(std::max(1, GetColumnCount())), fresh);
    (*cells)[0].backColor = kCellBack;
    CListCtrl::SetItemData(at, DWORD_PTR(cells));
    return at;
}

// Takes only the row and the text from the structure, a null text counting as empty. A picture has
// to be set afterwards.
int CCheckListCtrlWrapper::InsertItem(const LVITEM* item)
{
    if (!item || item->iItem < 0)
        return -1;
    return InsertItem(item->iItem, item->pszText ? item->pszText : "");
}

BOOL CCheckListCtrlWrapper::SetItem(const LVITEM* item)
{
    // A refused item answers FALSE (not -1, which a caller reads as success).
    if (!item || item->iItem < 0 || !CListCtrl::SetItem(item))
        return FALSE;
    CheckListCell* cell = Cell(item->iItem, item->iSubItem);
    if (!cell)
        return FALSE;
    // The image is taken whatever the structure's mask says, so a caller that only wants to change
    // the text must still fill in iImage: -1 for none, as 0 shows the first picture.
    cell->image = item->iImage;
    RepaintCell(item->iItem, item->iSubItem);
    return TRUE;
}

BOOL CCheckListCtrlWrapper::SetItemImage(int row, int column, int image)
{
    CheckListCell* cell = Cell(row, column);
    if (!cell)
        return FALSE;
    cell->image = image;
    RepaintCell(row, column);
    return TRUE;
}

BOOL CCheckListCtrlWrapper::SetItemText(int row, int column, const char* text)
{
    if (!Valid(row, column))
        return FALSE;
    CListCtrl::SetItemText(row, column, text);
    RepaintCell(row, column);
    return TRUE;
}

// A null text answers TRUE and leaves the cell as it was, colours included. A text colour of
// COLORREF(-1) selects the list's window text colour; the last argument is ignored.
BOOL CCheckListCtrlWrapper::SetItemText(int row, int column, const char* text, COLORREF textColor, COLORREF)
{
    if (!Valid(row, column))
        return FALSE;
    if (!text)
        return TRUE;
    CListCtrl::SetItemText(row, column, text);
    if (CheckListCell* cell = Cell(row, column)) {
        cell->textColor = textColor == COLORREF(-1) ? m_windowText : textColor;
        cell->backColor = kCellBack;
    }
    RepaintCell(row, column);
    return TRUE;
}

BOOL CCheckListCtrlWrapper::DeleteItem(int row)
{
    if (!ValidRow(row))
        return FALSE;
    // Must come before the base call: afterwards the same index means the following row, and the
    // address of these records is lost.
    FreeCells(row);
    return CListCtrl::DeleteItem(row);
}

BOOL CCheckListCtrlWrapper::DeleteAllItems()
{
    if (QTreeWidget* tree = Tree())
        for (int row = 0; row < tree->topLevelItemCount(); ++row)
            FreeCells(row);
    return CListCtrl::DeleteAllItems();
}

// Sets -1 for no box, 0 for clear or 1 for ticked, without checking the range. The parent is not
// told; only a click posts the message.
BOOL CCheckListCtrlWrapper::SetCheckbox(int row, int column, int check)
{
    CheckListCell* cell = Cell(row, column);
    if (!cell)
        return FALSE;
    cell->check = check;
    RepaintCell(row, column);
    return TRUE;
}

// Answers -1 both for a cell without a box and for a cell that does not exist.
int CCheckListCtrlWrapper::GetCheckbox(int row, int column)
{
    CheckListCell* cell = Cell(row, column);
    return cell ? cell->check : -1;
}

BOOL CCheckListCtrlWrapper::SetItemEnabled(int row, BOOL enabled)
{
    CheckListCell* cell = Cell(row, 0);
    if (!cell)
        return FALSE;
    // The flag in column 0 speaks for the entire row: painting greys each cell by it and clicks
    // are refused by it. Hence the whole item is repainted, not one cell.
    cell->enabled = enabled;
    if (QTreeWidget* tree = Tree())
        tree->viewport()->repaint(tree->visualItemRect(tree->topLevelItem(row)));
    return TRUE;
}

BOOL CCheckListCtrlWrapper::GetItemEnabled(int row)
{
    CheckListCell* cell = Cell(row, 0);
    return cell ? cell->enabled : 0;
}

// Hides the base method of the same name, whose value is the address of the records. Storing a
// caller's number through the base would destroy that address. A missing row answers 0, the same
// as a stored 0.
int CCheckListCtrlWrapper::GetItemData(int row)
{
    CheckListCell* cell = Cell(row, 0);
    return cell ? cell->data : 0;
}

BOOL CCheckListCtrlWrapper::SetItemData(int row, int data)
{
    CheckListCell* cell = Cell(row, 0);
    if (!cell)
        return FALSE;
    cell->data = data;
    return TRUE;
}

int CCheckListCtrlWrapper::CountChecked(int column)
{
    if (column < 0 || column >= GetColumnCount())
        return 0;
    int count = 0;
    for (int row = 0; ValidRow(row); ++row)
        if (CheckListCell* cell = Cell(row, column); cell && cell->check == 1)
            ++count;
    return count;
}

// Gives the cell in the list's own coordinates, the ones mouse messages use, and stretches column
// 0 as the delegate does so that clicks match what is drawn. An invalid cell gives an empty
// rectangle, which contains no point.
CRect CCheckListCtrlWrapper::CellRect(int row, int column)
{
    QTreeWidget* tree = Tree();
    if (!tree || !Valid(row, column))
        return CRect();
    QRect r = tree->visualRect(tree->model()->index(row, column));
    if (column == 0 && GetColumnCount() >= 2)
        r.setRight(tree->header()->sectionViewportPosition(1) - 1);
    r.translate(tree->viewport()->mapTo(tree, QPoint(0, 0)));
    // QRect's right and bottom are the last pixels inside, CRect's lie one past them: a cell from
    // 0 that is 20 wide has right 19 in Qt and 20 here.
    return CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

void CCheckListCtrlWrapper::RepaintCell(int row, int column)
{
    QTreeWidget* tree = Tree();
    if (!tree || !Valid(row, column))
        return;
    tree->viewport()->repaint(tree->visualRect(tree->model()->index(row, column)));
}

void CCheckListCtrlWrapper::OnSysColorChange()
{
    m_grayText = GetSysColor(COLOR_GRAYTEXT);
    m_selectedText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_windowText = GetSysColor(COLOR_WINDOWTEXT);
    m_buttonFace = GetSysColor(COLOR_BTNFACE);
    m_selectedBack = GetSysColor(COLOR_HIGHLIGHT);
    m_window = RGB(79, 117, 222);
    m_header.OnSysColorChange();
}

// Finds the row, then the cell under the point, and flips its check if it has one. The click then
// goes on to the default handling, also when it hit no row or no box; only a refused row stops it.
LRESULT CCheckListCtrlWrapper::OnLButtonDown(WPARAM wParam, LPARAM lParam)
{
    // The casts to short keep the sign, as coordinates can be negative while the mouse is
    // captured.
    const CPoint point(short(LOWORD(lParam)), short(HIWORD(lParam)));
    int row = -1;
    for (int r = 0; ValidRow(r); ++r) {
        CRect bounds;
        if (CListCtrl::GetItemRect(r, &bounds, 0) && bounds.PtInRect(point)) {
            row = r;
            break;
        }
    }
    if (row >= 0) {
        CheckListCell* first = Cell(row, 0);
        // A row without records or a disabled row takes no click at all.
        if (!first || !first->enabled)
            return 0;
        for (int column = 0; column < GetColumnCount(); ++column) {
            if (!CellRect(row, column).PtInRect(point))
                continue;
            CheckListCell* cell = Cell(row, column);
            if (cell && cell->check >= 0) {
                // Any set value goes to 0, so a check of 2 becomes 0 and then 1 on the next click.
                // Cells at -1 never get here.
                cell->check = cell->check == 0 ? 1 : 0;
                // Posted, not sent, so the parent's handler does not run in the middle of this
                // loop, where it could delete the row being handled. The message carries the row
                // and the new state, but not the column.
                if (CWnd* parent = GetParent())
                    parent->PostMessage(WM_KLT_CHECKLIST_TOGGLED, WPARAM(row), LPARAM(cell->check));
                RepaintCell(row, column);
            }
            break;
        }
    }
    return DefWindowProc(WM_LBUTTONDOWN, wParam, lParam);
}

BOOL CCheckListCtrlWrapper::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_LBUTTONDOWN: {
        // The click is fully handled here, so the base class does not see it; the other messages
        // below go on to it.
        const LRESULT r = OnLButtonDown(wParam, lParam);
        if (result)
            *result = r;
        return TRUE;
    }
    case WM_DESTROY:
        // This is the last point at which the rows can still be reached through the window; once
        // the handle is gone, Tree() gives null and the destructor could not free the records.
        if (QTreeWidget* tree = Tree())
            for (int row = 0; row < tree->topLevelItemCount(); ++row)
                FreeCells(row);
        break;
    case WM_SYSCOLORCHANGE: OnSysColorChange(); break;
    default: break;
    }
    return CListCtrl::OnWndMsg(message, wParam, lParam, result);
}
