/*
 * Implements a list control on a Qt tree widget that reports user actions to its parent window as
 * messages. Qt signals reach lambdas connected in the constructor, and mouse, key and drop events
 * reach the overridden event functions; both call the On handlers, which mostly send a WM_KLT_LIST
 * message through Notify. Changes made by the program are wrapped in a ProgramChange, so the
 * signal lambdas see IsProgrammatic and stay silent. Items keep their own open state, pictures and
 * last click, but ask the list for column alignment and comparison functions.
 */
#include "ui-klt/controls/lists/KLTListBox.h"

#include "ui-klt/core/KLTUtil.h"

#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// Translates the list's alignment codes: 1 is centred, 2 is right, and 0 or an unknown code is
// left. The vertical alignment is centred in each case.
Qt::Alignment QtAlignment(int code)
{
    switch (code) {
    case 1: return Qt::AlignHCenter | Qt::AlignVCenter;
    case 2: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The open state of an item and its descendants, to put back after a move (the
// toolkit forgets it when an item leaves its parent).
struct SubtreeState
{
    // Borrowed pointer: taking an item out of the tree does not delete it, so the pointer still
    // holds when MoveItem puts the state back.
    QTreeWidgetItem* item;
    bool expanded;
};

void SaveSubtree(QTreeWidgetItem* item, std::vector<SubtreeState>& out)
{
    // Records the item first and then its descendants, depth first, with one entry for each item.
    out.push_back({item, item->isExpanded()});
    for (int i = 0; i < item->childCount(); ++i)
        SaveSubtree(item->child(i), out);
}

} // namespace

// ---- the item ----

CKLTListItem::CKLTListItem(QTreeWidgetItem* parent) : QTreeWidgetItem(Type)
{
    // The item becomes the first child; with a null parent it stays outside any tree and belongs
    // to its creator. The Type given to the base class is what AsItem checks before it casts.
    if (parent)
        parent->insertChild(0, this);
}

CKLTListItem::CKLTListItem(QTreeWidgetItem* parent, QTreeWidgetItem* after) : QTreeWidgetItem(Type)
{
    // Goes directly behind the given sibling. If that is null, or is no child of this parent, the
    // index is 0 (-1 + 1 in the second case) and the item becomes the first child.
    if (parent)
        parent->insertChild(after ? parent->indexOfChild(after) + 1 : 0, this);
}

CKLTListItem::CKLTListItem(CKLTListBox* list) : QTreeWidgetItem(Type)
{
    if (list)
        list->insertTopLevelItem(0, this);
}

CKLTListItem::CKLTListItem(CKLTListBox* list, QTreeWidgetItem* after) : QTreeWidgetItem(Type)
{
    if (list)
        list->insertTopLevelItem(after ? list->indexOfTopLevelItem(after) + 1 : 0, this);
}

CKLTListItem::~CKLTListItem() = default;

CKLTListBox* CKLTListItem::List() const { return dynamic_cast<CKLTListBox*>(treeWidget()); }

// Returns the column's text as UTF-8 from a copy kept in the item, so the caller must not free it.
// The pointer holds until a later call for the same column finds a changed or missing text, or
// until the item is deleted. A column without a value gives null, which differs from an empty
// string.
const char* CKLTListItem::GetColumnText(int column)
{
    const QVariant value = data(column, Qt::DisplayRole);
    if (!value.isValid()) {
        m_columnTexts.erase(column);
        return nullptr;
    }
    const QByteArray text = value.toString().toUtf8();
    auto found = m_columnTexts.find(column);
    if (found == m_columnTexts.end())
        found = m_columnTexts.emplace(column, text).first;
    else if (found->second != text)
        found->second = text;
    return found->second.constData();
}

BOOL CKLTListItem::GetClickedColumn(int& column) const
{
    // A negative column means that none has been noted yet; the caller's variable is then left
    // untouched.
    if (m_clickedColumn < 0)
        return FALSE;
    column = m_clickedColumn;
    return TRUE;
}

void CKLTListItem::SetClickedColumn(int column)
{
    // A negative column, as from a click beside the columns, is ignored, so the column noted
    // before stays.
    if (column >= 0)
        m_clickedColumn = column;
}

BOOL CKLTListItem::GetClickPoint(int& x, int& y) const
{
    // A negative coordinate counts as no click point, and x and y are then not written.
    if (m_clickX < 0 || m_clickY < 0)
        return FALSE;
    x = m_clickX;
    y = m_clickY;
    return TRUE;
}

void CKLTListItem::SetClickPoint(const QPoint& point)
{
    m_clickX = point.x();
    m_clickY = point.y();
}

namespace {
QPixmap Masked(const QPixmap& pixmap, const QBitmap& mask)
{
    QPixmap out = pixmap;
    // The mask is applied only if its size equals the picture's; otherwise the picture is used
    // unmasked.
    if (!out.isNull() && !mask.isNull() && mask.size() == out.size())
        out.setMask(mask);
    return out;
}
} // namespace

void CKLTListItem::SetPixmap(const QPixmap& pixmap, const QBitmap& mask)
{
    // This picture is shown while the item is open and the one from SetStatePixmap while it is
    // closed; data() chooses between them by m_closed.
    m_openPixmap = Masked(pixmap, mask);
    emitDataChanged();
}

void CKLTListItem::SetStatePixmap(const QPixmap& pixmap, const QBitmap& mask)
{
    m_closedPixmap = Masked(pixmap, mask);
    emitDataChanged();
}

void CKLTListItem::SetPixmap(const QPixmapWithMask& picture)
{
    // Either pointer in the pair may be null: a missing picture becomes a null pixmap, which
    // data() passes over, and a missing mask leaves the picture whole.
    SetPixmap(picture.m_pixmap.m_pPixmap ? *picture.m_pixmap.m_pPixmap : QPixmap(),
              picture.m_mask.m_pBitmap ? *picture.m_mask.m_pBitmap : QBitmap());
}

void CKLTListItem::SetStatePixmap(const QPixmapWithMask& picture)
{
    SetStatePixmap(picture.m_pixmap.m_pPixmap ? *picture.m_pixmap.m_pPixmap : QPixmap(),
                   picture.m_mask.m_pBitmap ? *picture.m_mask.m_pBitmap : QBitmap());
}

// Opens or closes the item for the program. The ProgramChange lasts to the end of the function, so
// the expanded and collapsed signals raised here do not reach OnExpanded or OnCollapsed. An item
// outside a list has no signals to silence.
void CKLTListItem::setOpen(BOOL open)
{
    CKLTListBox* list = List();
    std::optional<CKLTListBox::ProgramChange> change;
    if (list)
        change.emplace(list);
    // A leaf takes the closing branch even when asked to open. m_closed is set here directly, so
    // the picture is right even if the view was already in the wanted state and sends no signal.
    if (open && !m_leaf) {
        m_closed = FALSE;
        setExpanded(true);
    } else {
        m_closed = TRUE;
        setExpanded(false);
    }
    emitDataChanged();
}

void CKLTListItem::NoteOpenState(BOOL open)
{
    // Takes over a state the view has already reached, so it must not call setExpanded itself.
    m_closed = open ? FALSE : TRUE;
    emitDataChanged();
}

QVariant CKLTListItem::data(int column, int role) const
{
    // Only column 0 carries the state pictures. If the picture for the present state is missing,
    // the base class answers with whatever decoration the item has stored.
    if (role == Qt::DecorationRole && column == 0) {
        if (m_closed && !m_closedPixmap.isNull())
            return m_closedPixmap;
        if (!m_closed && !m_openPixmap.isNull())
            return m_openPixmap;
    }
    // Alignment is looked up in the list at each request, so a new code shows on the next repaint
    // without touching the items.
    if (role == Qt::TextAlignmentRole)
        if (CKLTListBox* list = List())
            return QVariant(int(QtAlignment(list->GetColumnAlignmentCode(column))));
    return QTreeWidgetItem::data(column, role);
}

// Orders two items by the sort column, using that column's comparison function if one is set. A
// negative result puts this item first. Outside a list, or without a function, Qt's own comparison
// decides.
bool CKLTListItem::operator<(const QTreeWidgetItem& other) const
{
    CKLTListBox* list = List();
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (list && column >= 0) {
        std::vector<CKLTListBox::CompareFunction> compare;
        list->GetCompareFunctions(compare);
        if (size_t(column) < compare.size() && compare[size_t(column)]) {
            const CString mine = CString::FromQString(text(column));
            const CString theirs = CString::FromQString(other.text(column));
            return compare[size_t(column)](&mine, &theirs) < 0;
        }
    }
    return QTreeWidgetItem::operator<(other);
}

// ---- the list box ----

CKLTListBox::CKLTListBox(CWnd* /*owner*/) : QTreeWidget(nullptr)
{
    CreateWidgetWindow();
    {
        // The widget's setup raises signals of its own, so the block marks it as a program change.
        ProgramChange change(this);
        setColumnCount(1);
        setHeaderLabel("Workaround");
        header()->hide();
        setRootIsDecorated(false);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSortingEnabled(false);
        setUniformRowHeights(true);
    }
    // The list's own colours until the first property change builds the control palette.
    QPalette p = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, ToQColor(RGB(222, 231, 254)));
        p.setColor(group, QPalette::WindowText, ToQColor(RGB(36, 54, 102)));
    }
    setPalette(p);
    LOGFONT ambient;
    GetAmbientFont(&ambient);
    QFont font = LogFontToQFont(ambient);
    // The test keeps the size at 1 or more: 7 points become 1, while 6 stay 6. A font sized in
    // pixels reports -1 and is left alone.
    if (font.pointSize() > 6)
        font.setPointSize(font.pointSize() - 6);
    setFont(font);
    // One empty slot for the one column. SetCompareFunction needs an entry for each column and
    // refuses a column without one.
    m_compare.push_back(nullptr);

    m_corner = new QWidget(this);
    m_corner->setAutoFillBackground(true);
    setCornerWidget(m_corner);

    connect(this, &QTreeWidget::itemCollapsed, [this](QTreeWidgetItem* i) {
        // The open state is noted for program changes too, because the picture depends on it; only
        // the handler call is limited to the user's actions.
        if (CKLTListItem* item = AsItem(i))
            item->NoteOpenState(FALSE);
        if (!IsProgrammatic())
            OnCollapsed(AsItem(i));
    });
    connect(this, &QTreeWidget::itemExpanded, [this](QTreeWidgetItem* i) {
        CKLTListItem* item = AsItem(i);
        if (item && item->IsLeaf()) {
            // A leaf never opens: close it again without a word.
            item->setOpen(FALSE);
            return;
        }
        if (item)
            item->NoteOpenState(TRUE);
        if (!IsProgrammatic())
            OnExpanded(item);
    });
    connect(this, &QTreeWidget::itemChanged, [this](QTreeWidgetItem* i, int column) {
        // Only an edit the user commits is a rename; the program's text changes pass here too.
        if (!IsProgrammatic() && state() == QAbstractItemView::EditingState)
            OnItemRenamed(AsItem(i), column, i ? i->text(column) : QString());
    });
    connect(this, &QAbstractItemView::viewportEntered, [this] {
        if (!IsProgrammatic())
            OnViewport();
    });
    connect(this, &QTreeWidget::itemEntered, [this](QTreeWidgetItem* i, int) {
        if (!IsProgrammatic())
            OnItem(AsItem(i));
    });
    connect(this, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem* i, int) {
        if (!IsProgrammatic())
            OnDoubleClicked(AsItem(i));
    });
    connect(this, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        if (!IsProgrammatic())
            OnCurrentChanged(AsItem(current));
    });
    connect(this, &QTreeWidget::itemSelectionChanged, [this] {
        if (IsProgrammatic())
            return;
        // In single selection mode the parent gets WM_KLT_LIST_SELCHANGE twice: first with 0, then
        // with the selected item, or 0 again if nothing is selected.
        OnSelectionChanged();
        if (selectionMode() == QAbstractItemView::SingleSelection) {
            const auto selected = selectedItems();
            OnSelectionChangedItem(selected.isEmpty() ? nullptr : AsItem(selected.first()));
        }
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, [this](int position) {
        if (IsProgrammatic())
            return;
        QScrollBar* bar = verticalScrollBar();
        const int range = bar->maximum() - bar->minimum();
        if (range <= 0) {
            KLTTrace("");
            Notify(WM_KLT_LIST_VSLIDE, 0);
            return;
        }
        // The position is sent as a whole percentage of the range: with minimum 0, maximum 40 and
        // position 10 the parent gets 25. The empty range is handled above, as it would divide by
        // zero.
        Notify(WM_KLT_LIST_VSLIDE, LPARAM(int((position - bar->minimum()) * 100.0 / range)));
    });
}

CKLTListBox::~CKLTListBox()
{
    // The signals are cut before the members go, because the lambdas use the list's state and
    // handlers.
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    QObject::disconnect(verticalScrollBar(), nullptr, this, nullptr);
    ++m_programmatic; // the items go without notifications
    m_compare.clear();
    m_indents.clear();
    DestroyWidgetWindow();
}

CKLTListItem* CKLTListBox::AsItem(QTreeWidgetItem* item)
{
    // Gives null for a null item and for an item of another type, so callers can pass on Qt's
    // results unchecked.
    return item && item->type() == CKLTListItem::Type ? static_cast<CKLTListItem*>(item) : nullptr;
}

// Sends the message to the parent with the control id in wParam and returns the parent's answer.
// The parent handles it before this returns, so it may change the list meanwhile. Without a window
// or parent the call is traced and gives 0.
LRESULT CKLTListBox::Notify(UINT message, LPARAM lParam)
{
    CWnd* parent = m_hWnd ? CWnd::GetParent() : nullptr;
    if (!parent) {
        KLTTrace("");
        return 0;
    }
    return parent->SendMessage(message, WPARAM(GetDlgCtrlID()), lParam);
}

BOOL CKLTListBox::AttachToPlaceholder(UINT id, CWnd* parent) { return ReplacePlaceholder(id, parent, "ListBox"); }

BOOL CKLTListBox::FilterStyles(DWORD& style, DWORD& exStyle)
{
    style &= ~DWORD(0x00C40000);  // caption, thick frame
    exStyle &= ~DWORD(0x00420700); // edges, context help, right-to-left layout
    return SetStyles(style, exStyle);
}

// ---- palette ----

void CKLTListBox::FillGroup(QPalette::ColorGroup group, const std::vector<QColor>& v, bool disabled)
{
    // The base class fills the group first, so the roles set below override its choice.
    CKLTQTControl::FillGroup(group, v, disabled);
    auto set = [&](QPalette::ColorRole role, std::size_t index) {
        // A colour vector that is too short leaves the role as the base class set it.
        if (index < v.size())
            m_palette.setColor(group, role, v[index]);
    };
    if (!disabled) {
        set(QPalette::Window, 0);
    } else {
        set(QPalette::Highlight, 14);
        set(QPalette::HighlightedText, 12);
    }
}

// The inactive group gets the disabled colours as well, so both states look the same.
void CKLTListBox::BuildDisabledGroup(const std::vector<QColor>& v)
{
    FillGroup(QPalette::Disabled, v, true);
    FillGroup(QPalette::Inactive, v, true);
}

void CKLTListBox::BuildPalette()
{
    CKLTQTControl::BuildPalette();
    // Runs after the base class has rebuilt the palette, so the corner follows each colour change.
    PlaceCorner();
}

void CKLTListBox::PlaceCorner()
{
    if (!m_corner)
        return;
    // The square between the two scroll bars shows the control's background colour.
    QPalette p = m_corner->palette();
    p.setColor(QPalette::Window, GetQColor(-1));
    m_corner->setPalette(p);
}

// ---- items ----

CKLTListItem* CKLTListBox::CreateItem(CKLTListItem* after)
{
    ProgramChange change(this);
    return after ? new CKLTListItem(this, after) : new CKLTListItem(this);
}

CKLTListItem* CKLTListBox::GetSelectedItem()
{
    // With multiple selection there is no single answer, so the result is null even if exactly one
    // item is selected; GetSelectedItems serves that mode.
    if (selectionMode() != QAbstractItemView::SingleSelection)
        return nullptr;
    const auto selected = selectedItems();
    return selected.isEmpty() ? nullptr : AsItem(selected.first());
}

void CKLTListBox::SetSelected(CKLTListItem* item, BOOL select)
{
    if (!item) {
        KLTTrace("");
        return;
    }
    {
        ProgramChange change(this);
        // In single selection mode the item is also made current, so keyboard movement starts from
        // it. Deselecting leaves the current item as it is.
        if (select && selectionMode() == QAbstractItemView::SingleSelection)
            setCurrentItem(item);
        item->setSelected(select != FALSE);
    }
    Refresh();
}

BOOL CKLTListBox::IsItemVisible(CKLTListItem* item)
{
    if (!item) {
        KLTTrace("");
        return FALSE;
    }
    // Tests only the item's own hidden flag; an item scrolled out of view or under a closed parent
    // still counts as visible.
    return item->isHidden() ? FALSE : TRUE;
}

CKLTListItem* CKLTListBox::GetFirstItem() { return AsItem(topLevelItem(0)); }

// Steps to the next sibling and never down into children. Behind the last sibling the result is
// null, which ends the loops built on it.
CKLTListItem* CKLTListBox::GetNextItem(CKLTListItem* item)
{
    if (!item) {
        KLTTrace("");
        return nullptr;
    }
    QTreeWidgetItem* parent = item->parent();
    if (parent)
        return AsItem(parent->child(parent->indexOfChild(item) + 1));
    const int index = indexOfTopLevelItem(item);
    // Without this test an item that is not in the list, with index -1, would lead to the item at
    // index 0.
    return index < 0 ? nullptr : AsItem(topLevelItem(index + 1));
}

CKLTListItem* CKLTListBox::GetItemAbove(CKLTListItem* item)
{
    if (!item) {
        KLTTrace("");
        return nullptr;
    }
    return AsItem(itemAbove(item));
}

int CKLTListBox::GetCount()
{
    int count = 0;
    // The iterator also visits nested items, whereas GetItem counts top-level ones only; the two
    // agree in a flat list.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        ++count;
    return count;
}

CKLTListItem* CKLTListBox::GetItem(int index)
{
    // Walks from the first item, so the cost grows with the index. An index past the end gives
    // null and a negative one gives the first item.
    CKLTListItem* item = GetFirstItem();
    for (int i = 0; i < index && item; ++i)
        item = GetNextItem(item);
    return item;
}

// Puts the item behind a sibling, or first if that is null, and restores what Qt loses on the way:
// the open states, the current item and the selection. The ProgramChange hides these intermediate
// steps from the parent.
void CKLTListBox::MoveItem(QTreeWidgetItem* item, QTreeWidgetItem* after)
{
    ProgramChange change(this);
    std::vector<SubtreeState> saved;
    SaveSubtree(item, saved);
    const QList<QTreeWidgetItem*> selected = selectedItems();
    QTreeWidgetItem* current = currentItem();
    QTreeWidgetItem* parent = item->parent();
    if (parent) {
        parent->takeChild(parent->indexOfChild(item));
        // The index of the sibling is read after the item has been taken out, since the removal
        // can shift it by one.
        parent->insertChild(after ? parent->indexOfChild(after) + 1 : 0, item);
    } else {
        takeTopLevelItem(indexOfTopLevelItem(item));
        insertTopLevelItem(after ? indexOfTopLevelItem(after) + 1 : 0, item);
    }
    for (const SubtreeState& s : saved)
        s.item->setExpanded(s.expanded);
    // Taking the item out moved the current item and the selection elsewhere.
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    clearSelection();
    for (QTreeWidgetItem* s : selected)
        s->setSelected(true);
}

// Exchanges two top-level items by two moves. In a b c d, swapping 0 and 2 first puts c behind a
// (a c b d), then a behind b (c b a d).
BOOL CKLTListBox::SwapItems(int a, int b)
{
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    CKLTListItem* p = GetItem(lo);
    CKLTListItem* q = GetItem(hi);
    if (!p || !q || p == q)
        return FALSE;
    // The items before each, taken before anything moves (siblings: in a flat list the item
    // shown above).
    QTreeWidgetItem* r = topLevelItem(indexOfTopLevelItem(p) - 1);
    QTreeWidgetItem* s = topLevelItem(indexOfTopLevelItem(q) - 1);
    MoveItem(q, r ? r : p);
    // For neighbours the item before q is p itself, so p goes behind q instead: in a b c, swapping
    // 1 and 2 puts c behind a, then b behind c.
    MoveItem(p, s == p ? q : s);
    return TRUE;
}

// Takes the item out of the list without deleting it, so it then belongs to the caller. InsertItem
// can put it back.
void CKLTListBox::TakeItem(CKLTListItem* item)
{
    if (!item) {
        KLTTrace("");
        return;
    }
    ProgramChange change(this);
    QList<QTreeWidgetItem*> selected = selectedItems();
    selected.removeAll(item);
    if (QTreeWidgetItem* parent = item->parent())
        parent->takeChild(parent->indexOfChild(item));
    else if (const int index = indexOfTopLevelItem(item); index >= 0)
        takeTopLevelItem(index);
    // The toolkit selects the new current item; taking an item out selects nothing.
    clearSelection();
    for (QTreeWidgetItem* s : selected)
        s->setSelected(true);
}

void CKLTListBox::InsertItem(CKLTListItem* item)
{
    // An item that already sits in a tree is refused; it has to be taken out first. After the
    // insertion the list owns it.
    if (!item || item->treeWidget()) {
        KLTTrace("");
        return;
    }
    ProgramChange change(this);
    insertTopLevelItem(0, item);
}

void CKLTListBox::EnsureVisible(CKLTListItem* item)
{
    if (!item) {
        KLTTrace("");
        return;
    }
    // Closed ancestors are opened through setOpen, so their pictures change too and no OnExpanded
    // follows. A leaf ancestor stays closed.
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        if (CKLTListItem* ancestor = AsItem(up); ancestor && !up->isExpanded())
            ancestor->setOpen(TRUE);
    ProgramChange change(this);
    scrollToItem(item);
}

void CKLTListBox::ResetContent()
{
    ProgramChange change(this);
    // Deletes the items, so pointers to them held elsewhere are no longer valid afterwards.
    clear();
}

void CKLTListBox::GetSelectedItems(std::vector<CKLTListItem*>& out)
{
    std::vector<CKLTListItem*> scratch;
    for (CKLTListItem* item = GetFirstItem(); item; item = GetNextItem(item)) {
        if (item->isSelected())
            scratch.push_back(item);
        // CollectSelected adds nothing in this class, so the result holds the selected top-level
        // items in list order.
        CollectSelected(item, scratch);
    }
    out = std::move(scratch);
}

void CKLTListBox::CollectSelected(CKLTListItem*, std::vector<CKLTListItem*>&) {}

void CKLTListBox::SetPaddedText(CKLTListItem* item, int column, const char* text)
{
    // A column without an indent gets an empty prefix. The text is read as UTF-8, and null counts
    // as empty.
    QString prefix;
    if (auto found = m_indents.find(column); found != m_indents.end())
        PadWithSpaces(found->second, prefix);
    ProgramChange change(this);
    item->setText(column, prefix + QString::fromUtf8(text ? text : ""));
}

void CKLTListBox::SetItemText(CKLTListItem* item, const char* text)
{
    if (!item) {
        KLTTrace("");
        return;
    }
    SetPaddedText(item, 0, text);
}

// Turns a width in pixels into spaces, rounded up, and returns their number. With spaces 4 pixels
// wide, 10 pixels give (10 + 3) / 4 = 3 spaces. Zero or less gives none, and the width is taken as
// at least 1 to avoid dividing by zero.
int CKLTListBox::PadWithSpaces(int pixels, QString& text)
{
    const int w = std::max(1, QFontMetrics(font()).horizontalAdvance(QLatin1Char(' ')));
    const int n = pixels > 0 ? (pixels + w - 1) / w : 0;
    text = QString(n, QLatin1Char(' '));
    return n;
}

int CKLTListBox::GetIndent(int column) const
{
    auto found = m_indents.find(column);
    return found == m_indents.end() ? 0 : found->second;
}

void CKLTListBox::SetIndent(int pixels, int column)
{
    if (column != 0) {
        // The plain list box pads its one column only.
        KLTTrace("");
        return;
    }
    ProgramChange change(this);
    QString scratch;
    if (m_indents.empty()) {
        m_indents[0] = pixels;
    } else {
        // The old padding is part of the item texts, so it is cut off before the new one goes in.
        // Its length is worked out from the old indent, which is why m_indents changes only after
        // the loop.
        const int n = PadWithSpaces(m_indents[0], scratch);
        for (CKLTListItem* item = GetFirstItem(); item; item = GetNextItem(item))
            item->setText(column, item->text(column).mid(n));
        m_indents[0] = pixels;
    }
    QString padding;
    PadWithSpaces(m_indents[0], padding);
    for (CKLTListItem* item = GetFirstItem(); item; item = GetNextItem(item))
        item->setText(column, padding + item->text(column));
    Refresh();
}

// ---- properties ----

void CKLTListBox::ApplySorting(int column, bool ascending)
{
    ProgramChange change(this);
    // A negative column switches sorting off; the items stay in the order they have.
    if (column < 0) {
        setSortingEnabled(false);
        // Header clicks are still reported when they no longer sort.
        header()->setSectionsClickable(true);
        m_sortColumn = -1;
        return;
    }
    m_sortColumn = column;
    m_sortAscending = ascending;
    const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // The indicator is set before sorting is enabled, because enabling it sorts at once by the
    // column and direction the header shows.
    header()->setSortIndicator(column, order);
    if (!isSortingEnabled()) {
        // Keeps the items sorted as they come and change; header clicks sort only as the list
        // view decides, so the header's own link to the sort is cut.
        setSortingEnabled(true);
        QObject::disconnect(header(), &QHeaderView::sortIndicatorChanged, this, nullptr);
        header()->setSectionsClickable(true);
    }
    // With the header's link cut, moving the indicator no longer sorts, so a change of column or
    // direction needs this call.
    sortItems(column, order);
}

void CKLTListBox::SetSort(BOOL sort)
{
    m_sorted = sort ? 1 : 0;
    // Sorting goes by column 0, ascending; -1 switches it off.
    ApplySorting(sort ? 0 : -1, true);
}

void CKLTListBox::SetColumnAlignmentCode(int column, int code)
{
    m_columnAlignment[column] = code;
    // The items read the alignment when they draw.
    viewport()->update();
}

int CKLTListBox::GetColumnAlignmentCode(int column) const
{
    auto found = m_columnAlignment.find(column);
    // A column without a code counts as 0, which is left-aligned.
    return found == m_columnAlignment.end() ? 0 : found->second;
}

void CKLTListBox::SetAlignment(int alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    if (alignment < 0 || alignment > 2) {
        KLTTrace("");
        return;
    }
    SetColumnAlignmentCode(0, alignment);
    Refresh();
}

void CKLTListBox::SetRootIsDecorated(BOOL decorated)
{
    setRootIsDecorated(decorated != FALSE);
    Refresh();
}

void CKLTListBox::SetShowToolTips(BOOL show)
{
    m_showToolTips = show;
    Refresh();
}

BOOL CKLTListBox::SetCompareFunction(CompareFunction function, int column)
{
    if (column < 0 || m_compare.size() != size_t(columnCount()))
        KLTTrace("");
    if (column < 0 || column >= columnCount() || size_t(column) >= m_compare.size())
        return FALSE;
    // A null function brings back Qt's comparison for the column. Nothing is sorted here; the
    // function counts from the next comparison on.
    m_compare[size_t(column)] = function;
    return TRUE;
}

void CKLTListBox::GetCompareFunctions(std::vector<CompareFunction>& out) { out = m_compare; }

void CKLTListBox::SetMultiSelect(BOOL multi)
{
    ProgramChange change(this);
    // In the extended mode GetSelectedItem gives null and OnSelectionChangedItem is no longer
    // called.
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// ---- the toolkit's events ----

void CKLTListBox::mousePressEvent(QMouseEvent* event)
{
    m_pressPoint = event->position().toPoint();
    // The item is noted before the base class runs, since the selection signals it raises reach
    // the parent, which may change the list. For the same reason the item for the handlers is
    // looked up again afterwards.
    m_pressItem = itemAt(m_pressPoint);
    QTreeWidget::mousePressEvent(event);
    CKLTListItem* item = AsItem(itemAt(m_pressPoint));
    const int column = columnAt(m_pressPoint.x());
    OnMouseButtonPressed(int(event->button()), item, event->globalPosition().toPoint(), column);
    if (event->button() == Qt::LeftButton)
        OnPressed(item, m_pressPoint, column);
}

void CKLTListBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    QTreeWidget::mouseReleaseEvent(event);
    QTreeWidgetItem* under = itemAt(point);
    // A click is a press and a release on the same item.
    if (under != m_pressItem)
        return;
    CKLTListItem* item = AsItem(under);
    const int column = columnAt(point.x());
    OnMouseButtonClicked(int(event->button()), item, event->globalPosition().toPoint(), column);
    if (event->button() == Qt::LeftButton)
        OnClicked(item, point, column);
    else if (event->button() == Qt::RightButton)
        OnRightButtonClicked(item, point, column);
}

void CKLTListBox::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The base class handles the key first; Return is then reported for the item that is current
    // afterwards.
    QTreeWidget::keyPressEvent(event);
    if (enter)
        OnReturnPressed(AsItem(currentItem()));
}

void CKLTListBox::dropEvent(QDropEvent* event)
{
    // Qt carries out the drop before the parent hears of it. The message carries the event's
    // address, which is valid only while the message is handled.
    QTreeWidget::dropEvent(event);
    OnDropped(event);
}

bool CKLTListBox::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // Tips only when asked for, and only for a text the column cuts.
        auto* help = static_cast<QHelpEvent*>(event);
        // With tips switched off the item is null, so the code below hides a tip still showing. A
        // text 120 pixels wide in a column of 100 gets a tip; one of 100 does not.
        QTreeWidgetItem* item = m_showToolTips ? itemAt(help->pos()) : nullptr;
        const int column = columnAt(help->pos().x());
        if (item && column >= 0 &&
            QFontMetrics(font()).horizontalAdvance(item->text(column)) > columnWidth(column))
            QToolTip::showText(help->globalPos(), item->text(column), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

// ---- notifications ----

LRESULT CKLTListBox::OnCollapsed(CKLTListItem*) { return 0; }
LRESULT CKLTListBox::OnExpanded(CKLTListItem*) { return 0; }

LRESULT CKLTListBox::OnItemRenamed(CKLTListItem* item, int column, const QString&)
{
    if (!item) {
        KLTTrace("");
        return 0;
    }
    // The message carries only the item, so the renamed column is left in it for the parent to
    // read with GetClickedColumn.
    item->SetClickedColumn(column);
    return Notify(WM_KLT_LIST_RENAMED, LPARAM(item));
}

LRESULT CKLTListBox::OnDropped(QDropEvent* event) { return Notify(WM_KLT_LIST_DROPPED, LPARAM(event)); }
LRESULT CKLTListBox::OnViewport() { return Notify(WM_KLT_LIST_ONVIEWPORT, 0); }
LRESULT CKLTListBox::OnItem(CKLTListItem* item) { return Notify(WM_KLT_LIST_ONITEM, LPARAM(item)); }
LRESULT CKLTListBox::OnContextMenuRequested(CKLTListItem*, const QPoint&, int) { return 0; }
LRESULT CKLTListBox::OnMouseButtonClicked(int, CKLTListItem*, const QPoint&, int) { return 0; }
LRESULT CKLTListBox::OnMouseButtonPressed(int, CKLTListItem*, const QPoint&, int) { return 0; }

LRESULT CKLTListBox::OnClicked(CKLTListItem* item, const QPoint& point, int column)
{
    if (!item)
        return 0;
    // Column and point are stored before the message goes out, because the parent reads them back
    // from the item while handling it.
    item->SetClickedColumn(column);
    item->SetClickPoint(point);
    return Notify(WM_KLT_LIST_CLICKED, LPARAM(item));
}

LRESULT CKLTListBox::OnPressed(CKLTListItem* item, const QPoint& point, int column)
{
    if (!item)
        return 0;
    item->SetClickedColumn(column);
    item->SetClickPoint(point);
    return Notify(WM_KLT_LIST_PRESSED, LPARAM(item));
}

LRESULT CKLTListBox::OnRightButtonClicked(CKLTListItem* item, const QPoint& point, int column)
{
    if (!item)
        return 0;
    item->SetClickedColumn(column);
    item->SetClickPoint(point);
    return Notify(WM_KLT_LIST_RCLICKED, LPARAM(item));
}

LRESULT CKLTListBox::OnReturnPressed(CKLTListItem* item)
{
    // Without a current item nothing is sent and the answer is 0.
    return item ? Notify(WM_KLT_LIST_RETURN, LPARAM(item)) : 0;
}

LRESULT CKLTListBox::OnDoubleClicked(CKLTListItem* item)
{
    return item ? Notify(WM_KLT_LIST_DBLCLK, LPARAM(item)) : 0;
}

LRESULT CKLTListBox::OnCurrentChanged(CKLTListItem* item)
{
    // A change to no current item, as when the list empties, is not reported.
    return item ? Notify(WM_KLT_LIST_CURRENT, LPARAM(item)) : 0;
}

LRESULT CKLTListBox::OnSelectionChanged() { return Notify(WM_KLT_LIST_SELCHANGE, 0); }

LRESULT CKLTListBox::OnSelectionChangedItem(CKLTListItem* item)
{
    // A null item is sent on as 0, which tells the parent that the selection is now empty.
    return Notify(WM_KLT_LIST_SELCHANGE, LPARAM(item));
}

#include "moc_KLTListBox.cpp"
