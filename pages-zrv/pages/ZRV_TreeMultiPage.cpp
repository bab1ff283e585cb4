/*
 * Shows the container's pages in a tree control that is rebuilt from a flat list of entries, each
 * with a level, listed parent before children. InsertItem extends the list and AttachTree replays
 * it into the control. An entry may have no page, so entry and page indexes differ and the two are
 * matched by page pointer. OnSelChanged passes the user's choice to SelectPage, SyncSelector shows
 * the current page in the control, and m_guard keeps the second from triggering the first.
 */
#include "pages-zrv/pages/ZRV_TreeMultiPage.h"

namespace {

ZRV_AbstractPage* PageOfItem(CTreeCtrl* tree, HTREEITEM item)
{
    return item ? reinterpret_cast<ZRV_AbstractPage*>(tree->GetItemData(item)) : nullptr;
}

// Searches depth first: the item, then its children, then its following siblings. The siblings of
// the starting item are included, so a search is not confined to the subtree of that item.
HTREEITEM FindFrom(CTreeCtrl* tree, const ZRV_AbstractPage* page, HTREEITEM item)
{
    for (; item; item = tree->GetNextSiblingItem(item)) {
        if (PageOfItem(tree, item) == page)
            return item;
        if (HTREEITEM child = tree->GetChildItem(item))
            if (HTREEITEM found = FindFrom(tree, page, child))
                return found;
    }
    return nullptr;
}

} // namespace

HTREEITEM ZRV_FindTreeItemByPage(CTreeCtrl* tree, const ZRV_AbstractPage* page, HTREEITEM start)
{
    // A null page must be refused here, because items without a page carry a null parameter and
    // the first of them would match.
    if (!tree || !page)
        return nullptr;
    // TVI_ROOT is a marker and not an item that can be queried, so the search begins at the first
    // top-level item.
    if (start == TVI_ROOT)
        start = tree->GetRootItem();
    return FindFrom(tree, page, start);
}

// ---- ZRV_TreeMultiPage ---------------------------------------------------------------------

ZRV_TreeMultiPage::ZRV_TreeMultiPage(CDialog* owner, const std::string& name, int resourceId)
    : ZRV_MultiPage(owner, name, resourceId)
{
}

ZRV_TreeMultiPage::~ZRV_TreeMultiPage() = default;

BOOL ZRV_TreeMultiPage::AddPage(ZRV_AbstractPage*, int) { return FALSE; }

// ---- ZRV_MFCTreeMultiPage ------------------------------------------------------------------

ZRV_MFCTreeMultiPage::ZRV_MFCTreeMultiPage(CDialog* owner, const std::string& name, int resourceId)
    : ZRV_TreeMultiPage(owner, name, resourceId)
{
}

ZRV_MFCTreeMultiPage::~ZRV_MFCTreeMultiPage() = default;

// Same scheme as for the tabs: the handle must still be a window, and m_treeView stands in when
// the registered window object is not a CTreeCtrl.
CTreeCtrl* ZRV_MFCTreeMultiPage::LiveTree() const
{
    if (!m_pTree || !::IsWindow(m_hTree))
        return nullptr;
    if (auto* own = dynamic_cast<CTreeCtrl*>(CWnd::FromHandlePermanent(m_hTree)))
        return own;
    m_treeView.m_hWnd = m_hTree;
    return &m_treeView;
}

CTreeCtrl* ZRV_MFCTreeMultiPage::GetTree() const { return LiveTree(); }

BOOL ZRV_MFCTreeMultiPage::DestroyPageWindow()
{
    m_pTree = nullptr;
    m_hTree = nullptr;
    m_treeView.m_hWnd = nullptr;
    return ZRV_TreeMultiPage::DestroyPageWindow();
}

BOOL ZRV_MFCTreeMultiPage::AddItem(ZRV_AbstractPage* page, CString text, int level, int)
{
    TVITEM item;
    item.mask = TVIF_TEXT;
    item.pszText = text.GetBuffer(255);
    item.cchTextMax = text.GetLength();
    // The new entry goes to the end whatever the last parameter says; its place in the tree
    // follows from the level and the entries before it.
    const BOOL result = InsertItem(page, &item, level, -1);
    text.ReleaseBuffer();
    return result;
}

BOOL ZRV_MFCTreeMultiPage::InsertItem(ZRV_AbstractPage* page, const TVITEM* item, int level, int index)
{
    const int count = int(m_entries.size());
    // Checked before the page is taken, so a refused entry leaves no page without an item.
    if (index > count)
        return FALSE;
    // The page goes to the end of the page list even when its entry is inserted further up, so the
    // order of pages can differ from the order in the tree.
    if (page && !ZRV_MultiPage::AddPage(page, -1))
        return FALSE;
    Entry entry;
    if (item) {
        entry.item = *item;
        if ((item->mask & TVIF_TEXT) && item->pszText)
            entry.text = CString(item->pszText);
    }
    entry.item.pszText = nullptr;
    entry.level = level;
    entry.page = page;
    if (index < 0 || index == count)
        m_entries.push_back(entry);
    else
        m_entries.insert(m_entries.begin() + index, entry);
    if (HasWindow())
        if (CTreeCtrl* tree = LiveTree())
            AttachTree(tree);
    return TRUE;
}

void ZRV_MFCTreeMultiPage::AttachTree(CTreeCtrl* tree)
{
    m_pTree = tree;
    m_hTree = tree ? tree->GetSafeHwnd() : nullptr;
    if (!tree)
        return;
    ZRV_ReentryScope scope(m_guard);
    tree->SendMessage(TVM_DELETEITEM, 0, LPARAM(TVI_ROOT));
    for (Entry& entry : m_entries) {
        entry.hItem = nullptr;
        TVINSERTSTRUCT insert;
        insert.item = entry.item;
        insert.item.mask |= TVIF_PARAM;
        insert.item.lParam = LPARAM(entry.page);
        // The entry's own text, wherever the entry list has moved it.
        insert.item.pszText = const_cast<char*>(static_cast<const char*>(entry.text));
        insert.item.cchTextMax = entry.text.GetLength();

        // Walk to the item added last, remembering the items descended from.
        std::vector<HTREEITEM> path;
        HTREEITEM last = nullptr;
        HTREEITEM at = tree->GetRootItem();
        if (at)
            path.push_back(TVI_ROOT);
        while (at) {
            last = at;
            if (HTREEITEM next = tree->GetNextSiblingItem(at)) {
                at = next;
            } else if (HTREEITEM child = tree->GetChildItem(at)) {
                path.push_back(at);
                at = child;
            } else {
                at = nullptr;
            }
        }
        if (!last) {
            insert.hParent = TVI_ROOT; // the first item goes to the top level whatever its level
        } else {
            // The depth is the level a child of the last item would have. For levels 0, 1, 1, 0
            // the first item goes to the top; the second finds depth 1 and becomes its child; the
            // third finds depth 2 and takes path[1], the first item again; the fourth takes
            // path[0], the top level.
            const int depth = int(path.size());
            // Too deep for the tree built so far: this entry and all after it stay out.
            if (depth < entry.level)
                return;
            // A negative level is treated as 0.
            insert.hParent = depth == entry.level ? last : path[std::size_t(std::max(entry.level, 0))];
        }
        // Appending behind the existing siblings keeps the list order and is what the walk above
        // depends on.
        insert.hInsertAfter = TVI_LAST;
        entry.hItem = reinterpret_cast<HTREEITEM>(tree->SendMessage(TVM_INSERTITEM, 0, LPARAM(&insert)));
    }
    // Expanding waits until the items are in, since an item without children cannot be expanded.
    for (const Entry& entry : m_entries)
        if (entry.expanded && entry.hItem)
            tree->SendMessage(TVM_EXPAND, TVE_EXPAND, LPARAM(entry.hItem));
    SyncSelector();
}

void ZRV_MFCTreeMultiPage::OnSelChanged()
{
    ZRV_ReentryScope scope(m_guard);
    // A count of 2 or more means the selection moved inside one of the container's own changes,
    // such as a rebuild, and must not select a page.
    if (m_guard.GetCount() >= 2)
        return;
    CTreeCtrl* tree = LiveTree();
    if (!tree)
        return;
    // An item without a page can be selected in the tree, but leaves the current page as it is.
    if (ZRV_AbstractPage* page = PageOfItem(tree, tree->GetSelectedItem()))
        SelectPage(page->GetName());
}

void ZRV_MFCTreeMultiPage::SyncSelector()
{
    CTreeCtrl* tree = LiveTree();
    if (!tree)
        return;
    HTREEITEM item = ZRV_FindTreeItemByPage(tree, GetCurrentPage(), TVI_ROOT);
    // Without a current page, or when its item is not in the tree, the selection stays where it
    // is.
    if (!item || item == tree->GetSelectedItem())
        return;
    // Selecting an item makes the control send its selection notification, which OnSelChanged
    // ignores while this scope is open.
    ZRV_ReentryScope scope(m_guard);
    tree->SendMessage(TVM_SELECTITEM, TVGN_CARET, LPARAM(item));
    tree->EnsureVisible(item);
}

// Records in the entry whether the user has opened or closed the item, so that AttachTree can
// restore it when the items are built anew.
void ZRV_MFCTreeMultiPage::OnItemExpanded(const NMTREEVIEW* notify)
{
    if (!notify)
        return;
    const int index = FindEntryByItem(notify->itemNew.hItem);
    if (index < 0)
        return;
    // The state is meaningful only when the notification says it carries one.
    if (notify->itemNew.mask & TVIF_STATE)
        m_entries[std::size_t(index)].expanded = (notify->itemNew.state & TVIS_EXPANDED) ? 1 : 0;
}

ZRV_AbstractPage* ZRV_MFCTreeMultiPage::GetSelectedPage() const
{
    CTreeCtrl* tree = LiveTree();
    return tree ? PageOfItem(tree, tree->GetSelectedItem()) : nullptr;
}

int ZRV_MFCTreeMultiPage::FindEntryByItem(HTREEITEM item) const
{
    // Entries that have no item hold a null handle, so a null argument would match one of them.
    if (!item)
        return -1;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].hItem == item)
            return int(i);
    return -1;
}

BOOL ZRV_MFCTreeMultiPage::RemovePage(int index)
{
    // The index counts pages, not entries.
    ZRV_AbstractPage* page = GetPage(index);
    if (!page)
        return FALSE;
    if (HasWindow()) {
        if (CTreeCtrl* tree = LiveTree()) {
            ZRV_ReentryScope scope(m_guard);
            HTREEITEM item = ZRV_FindTreeItemByPage(tree, page, TVI_ROOT);
            // Refused before either list is touched, so the page and its entry both stay.
            if (!item || !tree->SendMessage(TVM_DELETEITEM, 0, LPARAM(item)))
                return FALSE;
        }
    }
    auto entry = m_entries.begin();
    // Found by pointer because entries without a page shift the positions. A page with no entry
    // leaves the iterator at the end, and then only the page list changes.
    while (entry != m_entries.end() && entry->page != page)
        ++entry;
    if (!ZRV_MultiPage::RemovePage(index))
        return FALSE;
    if (entry != m_entries.end())
        m_entries.erase(entry);
    return TRUE;
}

BOOL ZRV_MFCTreeMultiPage::RemoveAllPages()
{
    if (HasWindow()) {
        if (CTreeCtrl* tree = LiveTree()) {
            ZRV_ReentryScope scope(m_guard);
            tree->SendMessage(TVM_DELETEITEM, 0, LPARAM(TVI_ROOT));
        }
    }
    ZRV_MultiPage::RemoveAllPages();
    // This also drops the entries without a page, which the page list does not know about.
    m_entries.clear();
    return TRUE;
}

// ---- CTreeMultiPage ------------------------------------------------------------------------

CTreeMultiPage::CTreeMultiPage(CDialog* owner, const std::string& name, int resourceId)
    : ZRV_MFCTreeMultiPage(owner, name, resourceId)
{
}

CTreeMultiPage::~CTreeMultiPage() = default;
