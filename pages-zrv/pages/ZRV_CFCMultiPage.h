// The tab and tree page containers on the in-house controls: ZRV_CFCTabMultiPage shows its pages
// as tabs of the in-house tab control, ZRV_CFCTreeMultiPage as items of the in-house tree view.
// They behave as the common-control forms: the control is rebuilt from the entries when it is
// attached and whenever an entry comes or goes while the window exists, the user's choice selects
// the page (the owner routes WM_USER+90, or the tree's selection change, to OnSelChange /
// OnSelChanged), and the control is made to show the current page. Every change to the control
// runs in a scope of the container's guard, and choices that arrive during one are ignored.
#pragma once

#include "pages-zrv/pages/ZRV_TabMultiPage.h"
#include "pages-zrv/pages/ZRV_TreeMultiPage.h"

#include <QBitmap>
#include <QPixmap>

class CKLTTabControl;
class CKLTTreeView;
class CKLTListItem;
class CTabCtrlWrapper;

// The index of the tab whose item data is data; -1 for none.
int ZRV_FindTabItemByData(CKLTTabControl* tabs, LPARAM data);
// Depth-first from start (the first top-level item for null): start, its children, then its
// following siblings. Null when no item carries the page.
CKLTListItem* ZRV_FindListItemByPage(CKLTTreeView* tree, const ZRV_AbstractPage* page, CKLTListItem* start);

class ZRV_CFCTabMultiPage : public ZRV_TabMultiPage
{
public:
    struct Entry
    {
        CString caption;
        ZRV_AbstractPage* page = nullptr;
    };

    ZRV_CFCTabMultiPage(CDialog* owner, const std::string& name, int resourceId);
    ~ZRV_CFCTabMultiPage() override;

    BOOL DestroyPageWindow() override;
    BOOL RemovePage(int index) override;
    BOOL RemoveAllPages() override;
    void SyncSelector() override;

    // Adds a page with its tab before the page at index (at the end for a negative index or the
    // count); FALSE for a null page or an index past the end.
    virtual BOOL AddTab(ZRV_AbstractPage* page, CString caption, int index);
    virtual void OnSelChange();

    void AttachTabCtrl(CKLTTabControl* tabs);
    CKLTTabControl* GetTabCtrl() const;
    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    CKLTTabControl* LiveTabs() const;

    CKLTTabControl* m_pTabs = nullptr;
    HWND m_hTabs = nullptr;
    std::vector<Entry> m_entries;
};

// The program's tab container: attached through the tab-control wrapper.
class CTabMultiPage : public ZRV_CFCTabMultiPage
{
public:
    using ZRV_CFCTabMultiPage::ZRV_CFCTabMultiPage;
    void AttachTab(CTabCtrlWrapper* wrapper);
};

class ZRV_CFCTreeMultiPage : public ZRV_TreeMultiPage
{
public:
    struct Entry
    {
        CString text;
        QPixmap closed;
        QBitmap closedMask;
        QPixmap open;
        QBitmap openMask;
        int level = 0;
        ZRV_AbstractPage* page = nullptr; // null for a group heading
        BOOL expanded = FALSE;
        CKLTListItem* item = nullptr; // set when inserted
    };

    ZRV_CFCTreeMultiPage(CDialog* owner, const std::string& name, int resourceId);
    ~ZRV_CFCTreeMultiPage() override;

    BOOL DestroyPageWindow() override;
    BOOL RemovePage(int index) override;
    BOOL RemoveAllPages() override;
    void SyncSelector() override;

    virtual BOOL AddItem(ZRV_AbstractPage* page, CString text, int level, int index);
    virtual void OnSelChanged();
    // An index past the end is refused before the page is taken.
    virtual BOOL InsertItem(ZRV_AbstractPage* page, CString text, const QPixmap& closed, const QBitmap& closedMask,
                            const QPixmap& open, const QBitmap& openMask, int level, int index);
    virtual void OnItemExpanded(BOOL open, CKLTListItem* item);

    void AttachTree(CKLTTreeView* tree);
    CKLTTreeView* GetTree() const;
    ZRV_AbstractPage* GetSelectedPage();
    Entry* FindEntryByItem(CKLTListItem* item);
    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    CKLTTreeView* LiveTree() const;

    CKLTTreeView* m_pTree = nullptr;
    HWND m_hTree = nullptr;
    std::vector<Entry> m_entries;
};
