/*
 * Turns the list box into a tree: it creates and walks child items, rewrites column texts below an
 * item, and passes open, close and focus events on through Notify. The recursive helpers work on
 * the descendants and leave the item they are given to the caller. SetIndent relies on this,
 * treating each top-level item itself and handing its subtree to StripChildTexts and
 * PrefixChildTexts. Indent padding is part of the item text, so an old indent has to be cut off
 * before a new one is added.
 */
#include "ui-klt/controls/lists/KLTTreeView.h"

#include "ui-klt/core/KLTUtil.h"

#include <algorithm>

CKLTTreeView::CKLTTreeView(CWnd* owner) : CKLTListBox(owner) { setRootIsDecorated(true); }

CKLTTreeView::~CKLTTreeView() = default;

BOOL CKLTTreeView::AttachToPlaceholder(UINT id, CWnd* parent)
{
    return ReplacePlaceholder(id, parent, "SysTreeView32");
}

// Both styles are references, so the caller sees the cleared bits too, not just SetStyles.
BOOL CKLTTreeView::FilterStyles(DWORD& style, DWORD& exStyle)
{
    style &= ~DWORD(0x00E40000); // caption, thick frame, vertical scroll bar
    exStyle &= ~DWORD(0x00420700);
    return SetStyles(style, exStyle);
}

BOOL CKLTTreeView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // wParam is the window gaining the focus; when it is null no notification is sent. The present
    // focus is then checked, so a move between the control and one of its own children stays
    // silent. The base class handles the message in either case.
    if (message == WM_KILLFOCUS && wParam) {
        const HWND focus = ::GetFocus();
        if (!(focus && m_hWnd && (focus == m_hWnd || ::IsChild(m_hWnd, focus))))
            Notify(WM_KLT_LIST_FOCUSLEFT, 0);
    }
    return CKLTListBox::OnWndMsg(message, wParam, lParam, result);
}

LRESULT CKLTTreeView::OnCollapsed(CKLTListItem* item)
{
    if (!item)
        KLTTrace("");
    return Notify(WM_KLT_LIST_COLLAPSED, LPARAM(item));
}

LRESULT CKLTTreeView::OnExpanded(CKLTListItem* item)
{
    if (!item)
        KLTTrace("");
    return Notify(WM_KLT_LIST_EXPANDED, LPARAM(item));
}

int CKLTTreeView::GetChildCount(CKLTListItem* item) { return item ? item->childCount() : topLevelItemCount(); }

BOOL CKLTTreeView::IsExpanded(CKLTListItem* item)
{
    if (!item) {
        KLTTrace("");
        return FALSE;
    }
    return item->isExpanded() ? TRUE : FALSE;
}

CKLTListItem* CKLTTreeView::CreateChildItem(CKLTListItem* parent, CKLTListItem* after)
{
    if (!parent)
        return CreateItem(after);
    ProgramChange change(this);
    // An `after` from another branch is ignored, so the new item lands under parent whatever is
    // passed.
    return after && after->parent() == parent ? new CKLTListItem(parent, after) : new CKLTListItem(parent);
}

void CKLTTreeView::Expand(CKLTListItem* item, BOOL open)
{
    if (!item) {
        KLTTrace("");
        return;
    }
    item->setOpen(open);
}

CKLTListItem* CKLTTreeView::GetParentItem(CKLTListItem* item)
{
    if (!item) {
        KLTTrace("");
        return nullptr;
    }
    return AsItem(item->parent());
}

CKLTListItem* CKLTTreeView::GetChildItem(CKLTListItem* item)
{
    if (!item) {
        KLTTrace("");
        return nullptr;
    }
    return AsItem(item->child(0));
}

CKLTListItem* CKLTTreeView::GetNextSiblingItem(CKLTListItem* item) { return GetNextItem(item); }

CKLTListItem* CKLTTreeView::GetChildAt(CKLTListItem* parent, int index)
{
    if (!parent) {
        KLTTrace("");
        return nullptr;
    }
    CKLTListItem* child = GetChildItem(parent);
    // Running off the end leaves child null and stops the walk, so an index past the last child
    // gives null.
    for (int i = 0; i < index && child; ++i)
        child = GetNextSiblingItem(child);
    return child;
}

BOOL CKLTTreeView::SwapChildren(CKLTListItem* parent, int a, int b)
{
    if (!parent) {
        KLTTrace("");
        return FALSE;
    }
    // Ordering the indexes makes c1 the earlier child, so callers may pass a and b either way
    // round. A missing child or twice the same one is refused before anything moves.
    CKLTListItem* c1 = GetChildAt(parent, std::min(a, b));
    CKLTListItem* c2 = GetChildAt(parent, std::max(a, b));
    if (!c1 || !c2 || c1 == c2)
        return FALSE;
    // The predecessors are taken before the first move, which shifts the positions.
    // QTreeWidgetItem::child(-1) is null, so p1 is null when c1 is the first child.
    QTreeWidgetItem* p1 = parent->child(parent->indexOfChild(c1) - 1);
    QTreeWidgetItem* p2 = parent->child(parent->indexOfChild(c2) - 1);
    MoveItem(c2, p1 ? p1 : c1);
    // For neighbours c2's predecessor is c1 itself, which cannot be its own anchor, so c2 is used
    // instead.
    MoveItem(c1, p2 == c1 ? c2 : p2);
    return TRUE;
}

void CKLTTreeView::PrefixChildTexts(CKLTListItem* parent, const QString& prefix, int column)
{
    if (!parent) {
        KLTTrace("");
        return;
    }
    // Each recursion level creates its own ProgramChange while the caller's is still alive, so
    // these guards must be able to nest.
    ProgramChange change(this);
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        child->setText(column, prefix + child->text(column));
        if (CKLTListItem* item = AsItem(child))
            PrefixChildTexts(item, prefix, column);
    }
}

void CKLTTreeView::StripChildTexts(CKLTListItem* parent, int n, int column)
{
    if (!parent) {
        KLTTrace("");
        return;
    }
    ProgramChange change(this);
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        // The first n characters go without a check that they are spaces; a text shorter than n
        // becomes empty. Callers must pass the length that was really added.
        child->setText(column, child->text(column).mid(n));
        if (CKLTListItem* item = AsItem(child))
            StripChildTexts(item, n, column);
    }
}

void CKLTTreeView::SetIndent(int pixels, int column)
{
    if (column < 0 || column > columnCount())
        KLTTrace("");
    ProgramChange change(this);
    QString scratch;
    if (auto found = m_indents.find(column); found != m_indents.end()) {
        // Only the pixel width is stored, so the number of spaces is worked out again here and
        // must equal the number added last time. With 3 old and 5 new spaces, skipping this step
        // would leave 8.
        const int n = PadWithSpaces(found->second, scratch);
        for (CKLTListItem* item = GetFirstItem(); item; item = GetNextItem(item)) {
            item->setText(column, item->text(column).mid(n));
            StripChildTexts(item, n, column);
        }
    }
    m_indents[column] = pixels;
    QString padding;
    PadWithSpaces(pixels, padding);
    for (CKLTListItem* item = GetFirstItem(); item; item = GetNextItem(item)) {
        item->setText(column, padding + item->text(column));
        PrefixChildTexts(item, padding, column);
    }
    Refresh();
}

void CKLTTreeView::CollectSelected(CKLTListItem* item, std::vector<CKLTListItem*>& out)
{
    if (!item)
        return;
    // Children are visited whether or not they are selected or expanded, each before its own
    // descendants. The given item is not tested, and out is appended to, not cleared.
    for (int i = 0; i < item->childCount(); ++i) {
        CKLTListItem* child = AsItem(item->child(i));
        if (!child)
            continue;
        if (child->isSelected())
            out.push_back(child);
        CollectSelected(child, out);
    }
}

#include "moc_KLTTreeView.cpp"
