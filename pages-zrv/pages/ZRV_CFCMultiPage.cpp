/*
 * Keeps a container of pages in step with the control that selects them, a tab strip or a tree.
 * Captions and pages are recorded in m_entries, apart from the window, and the control is filled
 * from that list on attaching, so entries may be added before a window exists and outlive it. Each
 * item's data is its page pointer: the selection handlers go from item to page, SyncSelector from
 * page to item. m_guard marks changes made by this code, so that the selection notices they raise
 * are ignored.
 */
#include "pages-zrv/pages/ZRV_CFCMultiPage.h"

#include "ui-klt/controls/lists/KLTTreeView.h"
#include "ui-klt/controls/tabs/KLTTabControl.h"
#include "ui-klt/wrappers/TabWrappers.h"

int ZRV_FindTabItemByData(CKLTTabControl* tabs, LPARAM data)
{
    if (!tabs)
        return -1;
    for (int i = 0; i < tabs->GetItemCount(); ++i)
        if (tabs->GetItemData(i) == data)
            return i;
    return -1;
}

// Depth first: an item, then its whole subtree, then its next sibling. The recursive call gets the
// first child and reaches the others through the sibling step. A null start means the first top
// item; a null page matches the first item whose data is 0, such as an entry inserted without a
// page.
CKLTListItem* ZRV_FindListItemByPage(CKLTTreeView* tree, const ZRV_AbstractPage* page, CKLTListItem* start)
{
    if (!tree)
        return nullptr;
    for (CKLTListItem* item = start ? start : tree->GetFirstItem(); item; item = tree->GetNextSiblingItem(item)) {
        if (item->GetItemData() == LPARAM(page))
            return item;
        if (CKLTListItem* child = tree->GetChildItem(item))
            if (CKLTListItem* found = ZRV_FindListItemByPage(tree, page, child))
                return found;
    }
    return nullptr;
}

// ---- tabs ----

ZRV_CFCTabMultiPage::ZRV_CFCTabMultiPage(CDialog* owner, const std::string& name, int resourceId)
    : ZRV_TabMultiPage(owner, name, resourceId)
{
}

ZRV_CFCTabMultiPage::~ZRV_CFCTabMultiPage() = default;

// The window handle is kept beside the pointer so that a destroyed control is noticed without
// touching the object itself.
CKLTTabControl* ZRV_CFCTabMultiPage::LiveTabs() const
{
    return m_pTabs && ::IsWindow(m_hTabs) ? m_pTabs : nullptr;
}

CKLTTabControl* ZRV_CFCTabMultiPage::GetTabCtrl() const { return LiveTabs(); }

BOOL ZRV_CFCTabMultiPage::DestroyPageWindow()
{
    // Forgotten before the base class destroys the window; m_entries stays, so a later attach can
    // fill a new control.
    m_pTabs = nullptr;
    m_hTabs = nullptr;
    return ZRV_TabMultiPage::DestroyPageWindow();
}

// A negative index or one equal to the count appends, a larger one is refused. With three entries,
// -1 and 3 append, 1 inserts before the second and 4 fails. The page list gets the same index as
// m_entries, which RemovePage relies on.
BOOL ZRV_CFCTabMultiPage::AddTab(ZRV_AbstractPage* page, CString caption, int index)
{
    const int count = int(m_entries.size());
    // Checked before the page is taken, so a refused tab leaves no page without a tab.
    if (!page || index > count)
        return FALSE;
    if (!ZRV_MultiPage::AddPage(page, index))
        return FALSE;
    Entry entry{caption, page};
    if (index < 0 || index == count)
        m_entries.push_back(entry);
    else
        m_entries.insert(m_entries.begin() + index, entry);
    if (HasWindow())
        if (CKLTTabControl* tabs = LiveTabs())
            AttachTabCtrl(tabs);
    return TRUE;
}

// Refills the strip from m_entries; null only detaches. The inner block ends the guard before
// SyncSelector, which opens its own.
void ZRV_CFCTabMultiPage::AttachTabCtrl(CKLTTabControl* tabs)
{
    m_pTabs = tabs;
    m_hTabs = tabs ? tabs->GetSafeHwnd() : nullptr;
    if (!tabs)
        return;
    {
        ZRV_ReentryScope scope(m_guard);
        tabs->DeleteAllItems();
        // Each tab as wide as its caption.
        for (const Entry& entry : m_entries)
            tabs->InsertItem(LPARAM(entry.page), entry.caption.c_str(), -1, -1);
    }
    SyncSelector();
}

void ZRV_CFCTabMultiPage::OnSelChange()
{
    ZRV_ReentryScope scope(m_guard);
    // A click by the user enters with a count of 1. A notice raised while another scope is open,
    // as during a refill or the SelectPage call below, sees 2 and stops here, which prevents a
    // loop between control and page.
    if (m_guard.GetCount() >= 2)
        return;
    CKLTTabControl* tabs = LiveTabs();
    if (!tabs || tabs->GetCurSel() < 0 || tabs->GetCurSel() >= tabs->GetItemCount())
        return;
    if (auto* page = reinterpret_cast<ZRV_AbstractPage*>(tabs->GetItemData(tabs->GetCurSel())))
        SelectPage(page->GetName());
}

void ZRV_CFCTabMultiPage::SyncSelector()
{
    CKLTTabControl* tabs = LiveTabs();
    if (!tabs)
        return;
    ZRV_ReentryScope scope(m_guard);
    if (const ZRV_AbstractPage* current = GetCurrentPage())
        tabs->SelectItem(LPARAM(current));
}

BOOL ZRV_CFCTabMultiPage::RemovePage(int index)
{
    ZRV_AbstractPage* page = GetPage(index);
    if (!page)
        return FALSE;
    if (HasWindow())
        if (CKLTTabControl* tabs = LiveTabs()) {
            ZRV_ReentryScope scope(m_guard);
            // The tab is found by its page pointer, not by position, and goes under the guard
            // because deleting it may move the selection.
            tabs->DeleteItem(LPARAM(page));
        }
    if (!ZRV_MultiPage::RemovePage(index))
        return FALSE;
    // The entry goes only after the base class has let the page go, so a refusal leaves m_entries
    // as it was.
    if (index >= 0 && index < int(m_entries.size()))
        m_entries.erase(m_entries.begin() + index);
    return TRUE;
}

BOOL ZRV_CFCTabMultiPage::RemoveAllPages()
{
    // The strip is emptied first, so no tab still carries the pointer of a page already removed.
    if (HasWindow())
        if (CKLTTabControl* tabs = LiveTabs()) {
            ZRV_ReentryScope scope(m_guard);
            tabs->DeleteAllItems();
        }
    const BOOL result = ZRV_MultiPage::RemoveAllPages();
    m_entries.clear();
    return result;
}

void CTabMultiPage::AttachTab(CTabCtrlWrapper* wrapper)
{
    if (wrapper)
        AttachTabCtrl(wrapper->Ctrl());
}

// ---- tree ----

ZRV_CFCTreeMultiPage::ZRV_CFCTreeMultiPage(CDialog* owner, const std::string& name, int resourceId)
    : ZRV_TreeMultiPage(owner, name, resourceId)
{
}

ZRV_CFCTreeMultiPage::~ZRV_CFCTreeMultiPage() = default;

CKLTTreeView* ZRV_CFCTreeMultiPage::LiveTree() const
{
    return m_pTree && ::IsWindow(m_hTree) ? m_pTree : nullptr;
}

CKLTTreeView* ZRV_CFCTreeMultiPage::GetTree() const { return LiveTree(); }

BOOL ZRV_CFCTreeMultiPage::DestroyPageWindow()
{
    m_pTree = nullptr;
    m_hTree = nullptr;
    // The items belong to the tree that is going away. Text, level and open state stay in the
    // entries for the next AttachTree.
    for (Entry& e : m_entries)
        e.item = nullptr;
    return ZRV_TreeMultiPage::DestroyPageWindow();
}

BOOL ZRV_CFCTreeMultiPage::AddItem(ZRV_AbstractPage* page, CString text, int level, int index)
{
    return InsertItem(page, text, QPixmap(), QBitmap(), QPixmap(), QBitmap(), level, index);
}

// Adds an entry at the given place in the tree order, with level as its depth. The page may be
// null, giving an item that selects nothing.
BOOL ZRV_CFCTreeMultiPage::InsertItem(ZRV_AbstractPage* page, CString text, const QPixmap& closed,
                                      const QBitmap& closedMask, const QPixmap& open, const QBitmap& openMask,
                                      int level, int index)
{
    const int count = int(m_entries.size());
    // Checked before the page is taken, so a refused entry leaves no page without an item.
    if (index > count)
        return FALSE;
    // The page goes to the end of the base list whatever index says, so page numbers and entry
    // positions may differ.
    if (page && !ZRV_MultiPage::AddPage(page, -1))
        return FALSE;
    Entry entry;
    entry.text = text;
    entry.closed = closed;
    entry.closedMask = closedMask;
    entry.open = open;
    entry.openMask = openMask;
    entry.level = level;
    entry.page = page;
    if (index < 0 || index == count)
        m_entries.push_back(entry);
    else
        m_entries.insert(m_entries.begin() + index, entry);
    if (HasWindow())
        if (CKLTTreeView* tree = LiveTree())
            AttachTree(tree);
    return TRUE;
}

// Rebuilds the tree from m_entries, where order and level alone decide the parents. Levels 0, 1,
// 1, 0 give a top item with two children, then a second top item.
void ZRV_CFCTreeMultiPage::AttachTree(CKLTTreeView* tree)
{
    m_pTree = tree;
    m_hTree = tree ? tree->GetSafeHwnd() : nullptr;
    if (!tree)
        return;
    {
        ZRV_ReentryScope scope(m_guard);
        tree->ResetContent();
        // All are cleared up front because the loop below may stop early, and the entries left out
        // must not keep items of the old content.
        for (Entry& e : m_entries)
            e.item = nullptr;
        for (Entry& entry : m_entries) {
            // Walk to the item added last: through the last sibling of each level, then its
            // children, as long as the entry lies deeper.
            CKLTListItem* parent = nullptr;
            CKLTListItem* last = nullptr;
            int depth = 0;
            for (CKLTListItem* at = tree->GetFirstItem(); at;) {
                last = at;
                while (CKLTListItem* next = tree->GetNextSiblingItem(last))
                    last = next;
                // Deep enough: the new item becomes the next sibling of last. For a level 1 entry
                // after levels 0 and 1, the walk stops at depth 1 with parent on the top item and
                // last on its child.
                if (depth >= entry.level)
                    break;
                CKLTListItem* child = tree->GetChildItem(last);
                if (!child)
                    break;
                parent = last;
                at = child;
                ++depth;
                last = nullptr;
            }
            // Too deep for the tree built so far: this entry and all after it stay out.
            if (last && depth < entry.level - 1)
                break;
            CKLTListItem* item;
            if (!last && !parent)
                item = tree->CreateChildItem(nullptr, nullptr);
            else if (depth < entry.level && last)
                item = tree->CreateChildItem(last, nullptr); // the first child of the last item
            else
                item = tree->CreateChildItem(parent, last);
            if (!item)
                break;
            entry.item = item;
            item->SetItemData(LPARAM(entry.page));
            item->setText(0, QString::fromUtf8(entry.text.c_str()));
            if (!entry.closed.isNull())
                item->SetStatePixmap(entry.closed, entry.closedMask);
            if (!entry.open.isNull())
                item->SetPixmap(entry.open, entry.openMask);
        }
        // A second pass, made once the children exist, puts back the open state that
        // OnItemExpanded recorded. Entries left out have no item and are skipped.
        for (const Entry& entry : m_entries)
            if (entry.item)
                tree->Expand(entry.item, entry.expanded);
    }
    SyncSelector();
}

void ZRV_CFCTreeMultiPage::OnSelChanged()
{
    ZRV_ReentryScope scope(m_guard);
    if (m_guard.GetCount() >= 2)
        return;
    ZRV_AbstractPage* page = GetSelectedPage();
    // An item without a page, or the current page's own item, changes nothing.
    if (page && page != GetCurrentPage())
        SelectPage(page->GetName());
}

ZRV_AbstractPage* ZRV_CFCTreeMultiPage::GetSelectedPage()
{
    CKLTTreeView* tree = LiveTree();
    CKLTListItem* item = tree ? tree->GetSelectedItem() : nullptr;
    return item ? reinterpret_cast<ZRV_AbstractPage*>(item->GetItemData()) : nullptr;
}

ZRV_CFCTreeMultiPage::Entry* ZRV_CFCTreeMultiPage::FindEntryByItem(CKLTListItem* item)
{
    for (Entry& e : m_entries)
        if (item && e.item == item)
            return &e;
    return nullptr;
}

// Kept in the entry because each AttachTree discards the items; an item that belongs to no entry
// is ignored.
void ZRV_CFCTreeMultiPage::OnItemExpanded(BOOL open, CKLTListItem* item)
{
    if (Entry* entry = FindEntryByItem(item))
        entry->expanded = open;
}

void ZRV_CFCTreeMultiPage::SyncSelector()
{
    CKLTTreeView* tree = LiveTree();
    if (!tree)
        return;
    CKLTListItem* item = ZRV_FindListItemByPage(tree, GetCurrentPage(), nullptr);
    // An item already selected is left alone, so no needless selection change is made.
    if (item && tree->GetSelectedItem() != item) {
        ZRV_ReentryScope scope(m_guard);
        tree->SetSelected(item, TRUE);
    }
}

BOOL ZRV_CFCTreeMultiPage::RemovePage(int index)
{
    ZRV_AbstractPage* page = GetPage(index);
    if (!page)
        return FALSE;
    // The index counts pages while m_entries also holds items without one: after a heading, page 0
    // sits in entry 1. The entry is therefore looked up by pointer, before the base class gives
    // the page up.
    auto entry = m_entries.begin();
    while (entry != m_entries.end() && entry->page != page)
        ++entry;
    if (!ZRV_MultiPage::RemovePage(index))
        return FALSE;
    if (entry != m_entries.end())
        m_entries.erase(entry);
    if (HasWindow())
        if (CKLTTreeView* tree = LiveTree())
            AttachTree(tree);
    return TRUE;
}

BOOL ZRV_CFCTreeMultiPage::RemoveAllPages()
{
    if (HasWindow())
        if (CKLTTreeView* tree = LiveTree()) {
            ZRV_ReentryScope scope(m_guard);
            tree->ResetContent();
        }
    ZRV_MultiPage::RemoveAllPages();
    // Entries without a page go too, although the base class never knew them.
    m_entries.clear();
    return TRUE;
}
