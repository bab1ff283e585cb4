/*
 * Runs a tree of pages in which each container forwards history work to the root, so one pair of
 * back and forward lists serves the whole tree. A selection takes the first component of a dotted
 * path, records the leaf being left, hides the old branch, shows the new child and passes the rest
 * of the path down to it. ShowCurrentPage does the window work, creating and, if so set,
 * destroying windows on the way. Without a window of its own a container only notes the current
 * index.
 */
#include "pages-zrv/pages/ZRV_MultiPage.h"


namespace {
// Settings of the page windows, which live on the user-interface thread.
thread_local BOOL g_destroyHiddenPageWindows = TRUE;
thread_local int g_historyLimit = 100;
} // namespace

// Call this on the thread that runs the pages: each thread has its own copy of the setting.
BOOL ZRV_SetDestroyHiddenPageWindows(BOOL destroy)
{
    g_destroyHiddenPageWindows = destroy;
    return destroy;
}

int ZRV_SetHistoryLimit(int limit)
{
    g_historyLimit = limit;
    return limit;
}

BOOL ZRV_GetDestroyHiddenPageWindows() { return g_destroyHiddenPageWindows; }
int ZRV_GetHistoryLimit() { return g_historyLimit; }

// ---- Re-entry guard ------------------------------------------------------------------------

int ZRV_ReentryCounter::GetCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nCount;
}

// The mutex is released before the constructor ends. Held longer, a nested scope or GetCount on
// the same thread would lock it twice, which std::mutex does not allow.
ZRV_ReentryScope::ZRV_ReentryScope(ZRV_ReentryCounter& counter) : m_counter(counter)
{
    std::lock_guard<std::mutex> lock(m_counter.m_lock);
    ++m_counter.m_nCount;
}

ZRV_ReentryScope::~ZRV_ReentryScope()
{
    std::lock_guard<std::mutex> lock(m_counter.m_lock);
    --m_counter.m_nCount;
}

// ---- ZRV_MultiPage -------------------------------------------------------------------------

ZRV_MultiPage::ZRV_MultiPage(CDialog* owner, const std::string& name, int resourceId)
    : ZRV_AbstractPage(owner, name, resourceId)
{
}

ZRV_MultiPage::~ZRV_MultiPage() = default;

ZRV_MultiPage* ZRV_MultiPage::RootContainer()
{
    // Every parent is a container, so the root of a container is one too.
    return static_cast<ZRV_MultiPage*>(GetRoot());
}

BOOL ZRV_MultiPage::Close()
{
    // Children go first, while the window that holds theirs still exists.
    RemoveAllPages();
    DestroyPageWindow();
    return TRUE;
}

BOOL ZRV_MultiPage::AddPage(ZRV_AbstractPage* page, int index)
{
    if (!page)
        return FALSE;
    const ZRV_AbstractPage* current = GetCurrentPage();
    const int count = int(m_pages.size());
    if (index > count)
        return FALSE;
    if (index < 0 || index == count)
        m_pages.push_back(page);
    else
        m_pages.insert(m_pages.begin() + index, page);
    page->m_pParent = this;
    // Inserting before the current child keeps it current.
    m_nCurrent = current ? IndexOf(current->GetName()) : 0;
    return TRUE;
}

BOOL ZRV_MultiPage::RemovePage(int index)
{
    if (!IsValidIndex(index))
        return FALSE;
    ZRV_AbstractPage* page = m_pages[std::size_t(index)];
    // Close has to come before the delete, because a child container's destructor does not delete
    // its own pages.
    page->Close();
    m_pages.erase(m_pages.begin() + index);
    delete page;
    if (m_pages.empty())
        m_nCurrent = -1;
    else if (index < m_nCurrent)
        --m_nCurrent; // the page shown stays current (and the only one shown)
    else if (index == m_nCurrent)
        m_nCurrent = 0;
    // The stored paths may lead to the page just deleted.
    ClearHistory();
    return TRUE;
}

BOOL ZRV_MultiPage::RemoveAllPages()
{
    BOOL result = TRUE;
    // A failed Close ends this loop and is reported, but the pages are deleted all the same.
    for (ZRV_AbstractPage* page : m_pages) {
        if (!page->Close()) {
            result = FALSE;
            break;
        }
    }
    std::vector<ZRV_AbstractPage*> pages;
    // The list is emptied before the deletes, so no call made during them can find a deleted page
    // through it.
    pages.swap(m_pages);
    m_nCurrent = -1;
    for (ZRV_AbstractPage* page : pages)
        delete page;
    ClearHistory();
    return result;
}

BOOL ZRV_MultiPage::GoBack()
{
    if (!IsRoot())
        return RootContainer()->GoBack();
    if (m_back.empty())
        return FALSE;
    // At C with back list B, A: C goes to the forward list, B is selected, and the back list is
    // left with A.
    m_forward.push_front(GetActiveLeafPath());
    // A copy is needed, since the selection may change the list before the path has been used.
    const std::string path = m_back.front();
    EnableHistory(FALSE);
    const BOOL result = SelectPage(path);
    EnableHistory(TRUE);
    // The path goes even when it could not be selected again.
    if (!m_back.empty())
        m_back.pop_front();
    return result;
}

int ZRV_MultiPage::GetBackCount()
{
    if (!IsRoot())
        return RootContainer()->GetBackCount();
    return int(m_back.size());
}

BOOL ZRV_MultiPage::GoForward()
{
    if (!IsRoot())
        return RootContainer()->GoForward();
    if (m_forward.empty())
        return FALSE;
    m_back.push_front(GetActiveLeafPath());
    const std::string path = m_forward.front();
    EnableHistory(FALSE);
    const BOOL result = SelectPage(path);
    EnableHistory(TRUE);
    if (!m_forward.empty())
        m_forward.pop_front();
    return result;
}

int ZRV_MultiPage::GetForwardCount()
{
    if (!IsRoot())
        return RootContainer()->GetForwardCount();
    return int(m_forward.size());
}

void ZRV_MultiPage::ClearHistory()
{
    if (!IsRoot()) {
        RootContainer()->ClearHistory();
        return;
    }
    m_forward.clear();
    m_back.clear();
}

BOOL ZRV_MultiPage::SelectPage(const std::string& path)
{
    // A path whose first component is unknown is refused before anything is hidden or recorded.
    const int index = IndexOf(path);
    if (!IsValidIndex(index))
        return FALSE;
    const std::string rest = ZRV_RestOfPath(path);
    BOOL result = TRUE;
    bool done = false;
    if (IsValidIndex(m_nCurrent) && HasWindow()) {
        // This must come before the current index changes, as the path recorded is that of the
        // page being left.
        RecordHistory();
        // The steps below hide and show pages; none of them is a visit of its own.
        EnableHistory(FALSE);
        ZRV_AbstractPage* current = m_pages[std::size_t(m_nCurrent)];
        if (index == m_nCurrent && current->HasWindow() && current->GetWindow()->IsWindowVisible()) {
            result = rest.empty() ? TRUE : current->SelectPage(rest);
            done = true;
        } else {
            ShowCurrentPage(FALSE, TRUE);
        }
    }
    if (!done) {
        m_nCurrent = index;
        // With more path to follow, the child is shown without its own current page, which the
        // SelectPage call below may replace. If that call fails, this child still stays selected.
        if (HasWindow())
            ShowCurrentPage(TRUE, rest.empty());
        result = rest.empty() ? TRUE : m_pages[std::size_t(index)]->SelectPage(rest);
    }
    EnableHistory(TRUE);
    return result;
}

BOOL ZRV_MultiPage::SelectPageAt(int index)
{
    if (!IsValidIndex(index))
        return FALSE;
    if (IsValidIndex(m_nCurrent)) {
        ZRV_AbstractPage* current = m_pages[std::size_t(m_nCurrent)];
        if (index == m_nCurrent) {
            if (current->HasWindow() && current->GetWindow()->IsWindowVisible())
                return TRUE;
        } else if (HasWindow()) {
            // Selecting another page hides the old branch first, while the current index still
            // points to it.
            ShowCurrentPage(FALSE, TRUE);
            // The active leaf is still the page being left.
            RecordHistory();
        }
    }
    m_nCurrent = index;
    if (HasWindow())
        ShowCurrentPage(TRUE, TRUE);
    return TRUE;
}

int ZRV_MultiPage::GetCurrentIndex() const { return IsValidIndex(m_nCurrent) ? m_nCurrent : -1; }
BOOL ZRV_MultiPage::IsMultiPage() const { return TRUE; }
int ZRV_MultiPage::GetPageCount() const { return int(m_pages.size()); }

int ZRV_MultiPage::GetTotalPageCount() const
{
    // The container itself is not counted, only what lies below it.
    int total = int(m_pages.size());
    for (const ZRV_AbstractPage* page : m_pages)
        total += page->GetTotalPageCount();
    return total;
}

int ZRV_MultiPage::IndexOf(const std::string& path) const
{
    // The first match wins, so siblings need different names; AddPage relies on this too.
    const std::string first = ZRV_FirstPathComponent(path);
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->m_name == first)
            return int(i);
    return -1;
}

const ZRV_AbstractPage* ZRV_MultiPage::GetCurrentPage() const { return GetPage(GetCurrentIndex()); }
ZRV_AbstractPage* ZRV_MultiPage::GetCurrentPage() { return GetPage(GetCurrentIndex()); }

const ZRV_AbstractPage* ZRV_MultiPage::GetPage(int index) const
{
    return IsValidIndex(index) ? m_pages[std::size_t(index)] : nullptr;
}

ZRV_AbstractPage* ZRV_MultiPage::GetPage(int index)
{
    return IsValidIndex(index) ? m_pages[std::size_t(index)] : nullptr;
}

const ZRV_AbstractPage* ZRV_MultiPage::FindPage(const std::string& path) const
{
    const ZRV_AbstractPage* child = GetPage(IndexOf(path));
    if (!child)
        return nullptr;
    const std::string rest = ZRV_RestOfPath(path);
    // A path without a dot ends at this child; for "a.b" child a is asked for "b".
    return path.find('.') == std::string::npos ? child : child->FindPage(rest);
}

ZRV_AbstractPage* ZRV_MultiPage::FindPage(const std::string& path)
{
    ZRV_AbstractPage* child = GetPage(IndexOf(path));
    if (!child)
        return nullptr;
    const std::string rest = ZRV_RestOfPath(path);
    return path.find('.') == std::string::npos ? child : child->FindPage(rest);
}

void ZRV_MultiPage::ForEachPage(ZRV_ConstPageCallback callback, DWORD data) const
{
    if (callback)
        callback(this, data);
    // A parent is visited before its children. The callback must not add or remove pages, since
    // that would invalidate this loop over the list.
    for (const ZRV_AbstractPage* page : m_pages)
        page->ForEachPage(callback, data);
}

void ZRV_MultiPage::ForEachPage(ZRV_PageCallback callback, DWORD data)
{
    if (callback)
        callback(this, data);
    for (ZRV_AbstractPage* page : m_pages)
        page->ForEachPage(callback, data);
}

BOOL ZRV_MultiPage::IsValidIndex(int index) const { return index >= 0 && index < int(m_pages.size()); }

void ZRV_MultiPage::RecordHistory()
{
    if (!IsRoot()) {
        RootContainer()->RecordHistory();
        return;
    }
    const int limit = ZRV_GetHistoryLimit();
    if (limit < 1 || m_bRecordingOff)
        return;
    // Trimming comes before the push, so the list holds at most limit + 1 paths.
    while (int(m_back.size()) > limit)
        m_back.pop_back();
    const std::string path = GetActiveLeafPath();
    // Leaving the same leaf twice in a row stores it once, and the forward list then survives. A
    // new path drops it, as it no longer follows from where the user is.
    if (m_back.empty() || m_back.front() != path) {
        m_forward.clear();
        m_back.push_front(path);
    }
}

void ZRV_MultiPage::EnableHistory(BOOL enable)
{
    if (!IsRoot()) {
        RootContainer()->EnableHistory(enable);
        return;
    }
    // A plain flag, not a count: the first TRUE ends the pause, even one from a nested SelectPage.
    // Nothing that must stay unrecorded may follow such a call.
    m_bRecordingOff = !enable;
}

BOOL ZRV_MultiPage::ShowCurrentPage(BOOL show, BOOL recursive)
{
    ZRV_AbstractPage* child = GetCurrentPage();
    if (!HasWindow())
        return FALSE;
    if (!child)
        return show ? FALSE : TRUE; // nothing is shown, so hiding has nothing to do
    if (!show) {
        BOOL result = TRUE;
        // Hiding works from the leaf upwards, so inner pages are told while their parent's window
        // exists. A failure below leaves this child visible.
        if (recursive)
            result = child->ShowCurrentPage(FALSE, TRUE);
        if (!result || !child->HasWindow())
            return result;
        child->OnHidePage();
        NotifyPageHidden(child);
        child->GetWindow()->ShowWindow(SW_HIDE);
        if (ZRV_GetDestroyHiddenPageWindows())
            return child->DestroyPageWindow();
        return result;
    }
    // Showing works from the outside in. The selector is set first, then the child's window is
    // created if hiding destroyed it or it never existed.
    SyncSelector();
    if (!child->HasWindow() && !child->CreatePageWindow())
        return FALSE;
    child->OnShowPage();
    NotifyPageShown(child);
    child->GetWindow()->ShowWindow(SW_SHOW);
    if (recursive)
        return child->ShowCurrentPage(TRUE, TRUE);
    // The recursive branch reaches the child's selector through its own ShowCurrentPage; here it
    // has to be set directly.
    child->SyncSelector();
    return TRUE;
}

void ZRV_MultiPage::SetPagesRect(const CRect& rect)
{
    for (ZRV_AbstractPage* page : m_pages)
        page->SetRect(rect);
}

void ZRV_MultiPage::OnPageShown(ZRV_AbstractPage*) {}
void ZRV_MultiPage::OnPageHidden(ZRV_AbstractPage*) {}

void ZRV_MultiPage::NotifyPageShown(ZRV_AbstractPage* page) { RootContainer()->OnPageShown(page); }
void ZRV_MultiPage::NotifyPageHidden(ZRV_AbstractPage* page) { RootContainer()->OnPageHidden(page); }

// Containers of one tree get the same counter here, whatever their depth.
ZRV_ReentryCounter& ZRV_MultiPage::GetRootGuard() { return RootContainer()->m_guard; }
