// Page containers whose children are chosen in a tree: beside the pages a list of entries says
// what the tree shows (a caption per page, group headings without a page, the nesting level).
// The tree is built from the entries when it is attached, the user's choice in it selects the
// chosen page, and it is made to show the current page whenever a page is shown.
//
// Entry indexes and page indexes differ: headings have no page, and pages are appended to the
// page list in the order their entries are added.
#pragma once

#include "pages-zrv/pages/ZRV_MultiPage.h"
#include "platform/CString.h"
#include "platform/win/Controls.h"

#include <vector>

// Depth-first search of a common tree control for the item whose data is the page: the start item
// first (the first top-level item when the start is TVI_ROOT), then its children, then its
// following siblings. Null when none.
HTREEITEM ZRV_FindTreeItemByPage(CTreeCtrl* tree, const ZRV_AbstractPage* page, HTREEITEM start = TVI_ROOT);

class ZRV_TreeMultiPage : public ZRV_MultiPage
{
public:
    ZRV_TreeMultiPage(CDialog* owner, const std::string& name, int resourceId);
    ~ZRV_TreeMultiPage() override;

    // Pages come in only with an entry.
    BOOL AddPage(ZRV_AbstractPage* page, int index) override;
    BOOL RemovePage(int index) override = 0;
    BOOL RemoveAllPages() override = 0;
    void SyncSelector() override = 0;

protected:
    // Raised around every change the container makes to its tree.
    ZRV_ReentryCounter m_guard;
};

// The tree container over the common tree control.
class ZRV_MFCTreeMultiPage : public ZRV_TreeMultiPage
{
public:
    struct Entry
    {
        CString text;
        TVITEM item;          // what is inserted; its text is the entry's own text
        int level = 0;        // 0 = top level, n = under the last item of level n - 1
        ZRV_AbstractPage* page = nullptr; // null for a group heading
        int expanded = 0;
        HTREEITEM hItem = nullptr;        // set when the item is inserted
    };

    ZRV_MFCTreeMultiPage(CDialog* owner, const std::string& name, int resourceId);
    ~ZRV_MFCTreeMultiPage() override;

    BOOL DestroyPageWindow() override;
    BOOL RemovePage(int index) override;
    BOOL RemoveAllPages() override;
    void SyncSelector() override;

    // Adds an entry at the end: a page with its caption, or a group heading (null page). The
    // fourth argument is not used: entries are always appended.
    virtual BOOL AddItem(ZRV_AbstractPage* page, CString text, int level, int index);
    // The tree's selection changed: selects the chosen page unless the change is the container's
    // own.
    virtual void OnSelChanged();
    // Adds an entry before the entry at index (at the end for a negative index or the count).
    virtual BOOL InsertItem(ZRV_AbstractPage* page, const TVITEM* item, int level, int index);
    // Remembers whether an entry's item is expanded, so a rebuilt tree expands it again.
    virtual void OnItemExpanded(const NMTREEVIEW* notify);

    // The names the settings navigator uses.
    BOOL AddEntry(ZRV_AbstractPage* page, const CString& text, int level, int index = -1)
    {
        return AddItem(page, text, level, index);
    }
    void OnSelectionChanged() { OnSelChanged(); }

    // Takes the tree and rebuilds its items from the entries.
    void AttachTree(CTreeCtrl* tree);
    CTreeCtrl* GetTree() const;
    // The page of the tree's selected item; null when none is selected or it is a heading.
    ZRV_AbstractPage* GetSelectedPage() const;
    int FindEntryByItem(HTREEITEM item) const;
    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    // The attached tree while its window lives; the container also keeps the window handle, so a
    // tree that died with its dialog is never touched.
    CTreeCtrl* LiveTree() const;

    CTreeCtrl* m_pTree = nullptr;
    HWND m_hTree = nullptr;
    // Speaks to the control through its handle when the handle's window object is no CTreeCtrl
    // (a dialog item's plain window object must not be used as one).
    mutable CTreeCtrl m_treeView;
    std::vector<Entry> m_entries;
};

// The program's tree container: the settings navigator is a dialog that is also one of these
// ("Settings", template 139, tree control 1009).
class CTreeMultiPage : public ZRV_MFCTreeMultiPage
{
public:
    CTreeMultiPage(CDialog* owner, const std::string& name, int resourceId);
    ~CTreeMultiPage() override;
};
