/*
 * Keeps a row of tabs in step with the container's pages through a list of entries that outlives
 * the control. InsertTab adds to the page list and the entries, then has a live control rebuilt by
 * AttachTabCtrl. A user's choice travels through OnSelChange to SelectPage, and SyncSelector
 * carries the current page back to the control. Both directions share m_guard, so that changes
 * made by the container are not taken for the user's.
 */
#include "pages-zrv/pages/ZRV_TabMultiPage.h"

int ZRV_FindTabByPage(CTabCtrl* tabs, const ZRV_AbstractPage* page)
{
    if (!tabs || !page)
        return -1;
    const int count = tabs->GetItemCount();
    for (int i = 0; i < count; ++i) {
        TCITEM item;
        item.mask = TCIF_PARAM;
        // The parameter is compared only as an address; the page behind it is not touched.
        if (tabs->GetItem(i, &item) && reinterpret_cast<const ZRV_AbstractPage*>(item.lParam) == page)
            return i;
    }
    return -1;
}

// ---- ZRV_TabMultiPage ----------------------------------------------------------------------

ZRV_TabMultiPage::ZRV_TabMultiPage(CDialog* owner, const std::string& name, int resourceId)
    : ZRV_MultiPage(owner, name, resourceId)
{
}

ZRV_TabMultiPage::~ZRV_TabMultiPage() = default;

// A page without a tab would shift the page indexes against the entries, so InsertTab calls the
// base class's AddPage by name instead.
BOOL ZRV_TabMultiPage::AddPage(ZRV_AbstractPage*, int) { return FALSE; }

// ---- ZRV_MFCTabMultiPage -------------------------------------------------------------------

ZRV_MFCTabMultiPage::ZRV_MFCTabMultiPage(CDialog* owner, const std::string& name, int resourceId)
    : ZRV_TabMultiPage(owner, name, resourceId)
{
}

ZRV_MFCTabMultiPage::~ZRV_MFCTabMultiPage() = default;

// Returns the control only while its window exists. The window object registered for the handle is
// preferred; if it is not a CTabCtrl, the cast yields null and m_tabsView borrows the handle.
CTabCtrl* ZRV_MFCTabMultiPage::LiveTabs() const
{
    if (!m_pTabs || !::IsWindow(m_hTabs))
        return nullptr;
    if (auto* own = dynamic_cast<CTabCtrl*>(CWnd::FromHandlePermanent(m_hTabs)))
        return own;
    m_tabsView.m_hWnd = m_hTabs;
    return &m_tabsView;
}

CTabCtrl* ZRV_MFCTabMultiPage::GetTabCtrl() const { return LiveTabs(); }

BOOL ZRV_MFCTabMultiPage::DestroyPageWindow()
{
    // The control is forgotten before the window goes, so calls arriving during destruction find
    // no tabs, and the borrowed handle is not kept past its window.
    m_pTabs = nullptr;
    m_hTabs = nullptr;
    m_tabsView.m_hWnd = nullptr;
    return ZRV_TabMultiPage::DestroyPageWindow();
}

BOOL ZRV_MFCTabMultiPage::AddTab(ZRV_AbstractPage* page, CString caption, int index)
{
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = caption.GetBuffer();
    item.cchTextMax = caption.GetLength();
    // The buffer is valid only until ReleaseBuffer; InsertTab copies the text into its entry
    // before returning.
    const BOOL result = InsertTab(page, &item, index);
    caption.ReleaseBuffer();
    return result;
}

BOOL ZRV_MFCTabMultiPage::InsertTab(ZRV_AbstractPage* page, const TCITEM* item, int index)
{
    // The page list decides first: if it refuses the page, the entries and the control stay
    // unchanged.
    if (!page || !ZRV_MultiPage::AddPage(page, index))
        return FALSE;
    Entry entry;
    if (item) {
        entry.item = *item;
        if ((item->mask & TCIF_TEXT) && item->pszText)
            entry.caption = CString(item->pszText);
    }
    // The caller's text pointer may not outlive the call, so it is dropped; AttachTabCtrl points
    // to the entry's own caption when it inserts the tab.
    entry.item.pszText = nullptr;
    entry.item.mask |= TCIF_PARAM;
    entry.item.lParam = LPARAM(page);
    entry.page = page;
    // The page list took the same index, so the two lists stay in step.
    const int count = int(m_entries.size());
    // With three entries, index 1 inserts before the second, while 3 or -1 appends.
    if (index < 0 || index >= count)
        m_entries.push_back(entry);
    else
        m_entries.insert(m_entries.begin() + index, entry);
    if (HasWindow()) {
        if (CTabCtrl* tabs = LiveTabs()) {
            AttachTabCtrl(tabs);
            SyncSelector();
        }
    }
    return TRUE;
}

void ZRV_MFCTabMultiPage::AttachTabCtrl(CTabCtrl* tabs)
{
    m_pTabs = tabs;
    m_hTabs = tabs ? tabs->GetSafeHwnd() : nullptr;
    if (!tabs)
        return;
    ZRV_ReentryScope scope(m_guard);
    tabs->DeleteAllItems();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        TCITEM item = m_entries[i].item;
        // The entry's own caption, wherever the entry list has moved it.
        item.pszText = const_cast<char*>(static_cast<const char*>(m_entries[i].caption));
        item.cchTextMax = m_entries[i].caption.GetLength();
        tabs->InsertItem(int(i), &item);
    }
    SyncSelector();
}

void ZRV_MFCTabMultiPage::OnSelChange()
{
    ZRV_ReentryScope scope(m_guard);
    // The scope above has already counted this call, so 1 means a change by the user and 2 or more
    // a change made inside one of the container's own.
    if (m_guard.GetCount() >= 2)
        return;
    CTabCtrl* tabs = LiveTabs();
    if (!tabs)
        return;
    TCITEM item;
    item.mask = TCIF_PARAM;
    if (!tabs->GetItem(tabs->GetCurSel(), &item))
        return;
    if (auto* page = reinterpret_cast<ZRV_AbstractPage*>(item.lParam))
        SelectPage(page->GetName());
}

void ZRV_MFCTabMultiPage::SyncSelector()
{
    CTabCtrl* tabs = LiveTabs();
    if (!tabs)
        return;
    ZRV_ReentryScope scope(m_guard);
    const int index = ZRV_FindTabByPage(tabs, GetCurrentPage());
    if (index >= 0 && index != tabs->GetCurSel())
        tabs->SetCurSel(index);
}

BOOL ZRV_MFCTabMultiPage::RemovePage(int index)
{
    if (HasWindow()) {
        if (CTabCtrl* tabs = LiveTabs()) {
            ZRV_ReentryScope scope(m_guard);
            tabs->DeleteItem(index);
            tabs->Invalidate();
        }
    }
    if (!ZRV_MultiPage::RemovePage(index))
        return FALSE;
    // The same index serves both lists because InsertTab fills them in the same order.
    if (index >= 0 && index < int(m_entries.size()))
        m_entries.erase(m_entries.begin() + index);
    return TRUE;
}

BOOL ZRV_MFCTabMultiPage::RemoveAllPages()
{
    if (HasWindow()) {
        if (CTabCtrl* tabs = LiveTabs()) {
            ZRV_ReentryScope scope(m_guard);
            tabs->DeleteAllItems();
        }
    }
    const BOOL result = ZRV_MultiPage::RemoveAllPages();
    // The entries hold plain page pointers, so they must not outlast the pages' membership.
    m_entries.clear();
    return result;
}
