// Page containers whose children are chosen in a row of tabs: one tab per page, in page order.
// The tabs are built from the entries when the control is attached, the user's choice of a tab
// selects its page, and the control is made to show the current page whenever a page is shown.
#pragma once

#include "pages-zrv/pages/ZRV_MultiPage.h"
#include "platform/CString.h"
#include "platform/win/Controls.h"

#include <vector>

// The index of the tab whose parameter is the page; -1 when none.
int ZRV_FindTabByPage(CTabCtrl* tabs, const ZRV_AbstractPage* page);

class ZRV_TabMultiPage : public ZRV_MultiPage
{
public:
    ZRV_TabMultiPage(CDialog* owner, const std::string& name, int resourceId);
    ~ZRV_TabMultiPage() override;

    // Pages come in only with a tab.
    BOOL AddPage(ZRV_AbstractPage* page, int index) override;
    BOOL RemovePage(int index) override = 0;
    BOOL RemoveAllPages() override = 0;
    void SyncSelector() override = 0;

protected:
    // Raised around every change the container makes to its control.
    ZRV_ReentryCounter m_guard;
};

// The tab container over the common tab control.
class ZRV_MFCTabMultiPage : public ZRV_TabMultiPage
{
public:
    struct Entry
    {
        CString caption;
        TCITEM item; // what is inserted: the caption and the page as parameter
        ZRV_AbstractPage* page = nullptr;
    };

    ZRV_MFCTabMultiPage(CDialog* owner, const std::string& name, int resourceId);
    ~ZRV_MFCTabMultiPage() override;

    BOOL DestroyPageWindow() override;
    BOOL RemovePage(int index) override;
    BOOL RemoveAllPages() override;
    void SyncSelector() override;

    // Adds a page with its tab before the page at index (at the end for a negative index or the
    // count).
    virtual BOOL AddTab(ZRV_AbstractPage* page, CString caption, int index);
    // The control's selection changed: selects the chosen page unless the change is the
    // container's own.
    virtual void OnSelChange();
    virtual BOOL InsertTab(ZRV_AbstractPage* page, const TCITEM* item, int index);

    // Takes the control and rebuilds its tabs from the entries.
    void AttachTabCtrl(CTabCtrl* tabs);
    CTabCtrl* GetTabCtrl() const;
    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    CTabCtrl* LiveTabs() const;

    CTabCtrl* m_pTabs = nullptr;
    HWND m_hTabs = nullptr;
    // Speaks to the control through its handle when the handle's window object is no CTabCtrl
    // (a dialog item's plain window object must not be used as one).
    mutable CTabCtrl m_tabsView;
    std::vector<Entry> m_entries;
};
