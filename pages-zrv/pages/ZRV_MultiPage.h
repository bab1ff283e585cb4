// The page container: an ordered list of child pages, one of them current, the current child's
// window shown inside the container's window; at the root of a page tree also the back and
// forward lists of visited page paths.
//
// The container owns its children from AddPage on and deletes them in RemovePage, RemoveAllPages
// and Close. Its destructor deletes none: whoever owns the container removes all pages first.
#pragma once

#include "pages-zrv/pages/ZRV_Page.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

// A count that tells a container's own changes of its controls from the user's: the container
// raises it around every change it makes and ignores the control's notifications while another
// raise is under way. The count may be read and changed from any thread.
class ZRV_ReentryCounter
{
public:
    ZRV_ReentryCounter() = default;
    ZRV_ReentryCounter(const ZRV_ReentryCounter&) = delete;
    ZRV_ReentryCounter& operator=(const ZRV_ReentryCounter&) = delete;

    int GetCount() const;

private:
    friend class ZRV_ReentryScope;
    mutable std::mutex m_lock;
    int m_nCount = 0;
};

// Raises a counter for its lifetime; the lock is held only around each change, never for the
// lifetime of the scope.
class ZRV_ReentryScope
{
public:
    explicit ZRV_ReentryScope(ZRV_ReentryCounter& counter);
    ~ZRV_ReentryScope();
    ZRV_ReentryScope(const ZRV_ReentryScope&) = delete;
    ZRV_ReentryScope& operator=(const ZRV_ReentryScope&) = delete;

private:
    ZRV_ReentryCounter& m_counter;
};

// Switches of the page module (one each for the process). When destroying hidden page windows is
// on (the default), a page's window lives only while the page is shown. The history limit (100) is
// how many paths the back list keeps before a new one is recorded; below 1 nothing is recorded.
BOOL ZRV_SetDestroyHiddenPageWindows(BOOL destroy);
int ZRV_SetHistoryLimit(int limit);
BOOL ZRV_GetDestroyHiddenPageWindows();
int ZRV_GetHistoryLimit();

class ZRV_MultiPage : public ZRV_AbstractPage
{
public:
    ZRV_MultiPage(CDialog* owner, const std::string& name, int resourceId);
    ~ZRV_MultiPage() override;

    BOOL Close() override;
    BOOL AddPage(ZRV_AbstractPage* page, int index) override;
    BOOL RemovePage(int index) override;
    BOOL RemoveAllPages() override;
    BOOL GoBack() override;
    int GetBackCount() override;
    BOOL GoForward() override;
    int GetForwardCount() override;
    void ClearHistory() override;
    BOOL SelectPage(const std::string& path) override;
    BOOL SelectPageAt(int index) override;
    // Selection by index under the name the settings navigator uses.
    BOOL SelectPage(int index) { return SelectPageAt(index); }
    int GetCurrentIndex() const override;
    BOOL IsMultiPage() const override;
    int GetPageCount() const override;
    int GetTotalPageCount() const override;
    int IndexOf(const std::string& path) const override;
    const ZRV_AbstractPage* GetCurrentPage() const override;
    ZRV_AbstractPage* GetCurrentPage() override;
    const ZRV_AbstractPage* GetPage(int index) const override;
    ZRV_AbstractPage* GetPage(int index) override;
    const ZRV_AbstractPage* FindPage(const std::string& path) const override;
    ZRV_AbstractPage* FindPage(const std::string& path) override;
    void ForEachPage(ZRV_ConstPageCallback callback, DWORD data) const override;
    void ForEachPage(ZRV_PageCallback callback, DWORD data) override;
    BOOL IsValidIndex(int index) const override;
    void SyncSelector() override = 0;
    void RecordHistory() override;
    void EnableHistory(BOOL enable) override;
    BOOL ShowCurrentPage(BOOL show, BOOL recursive) override;

    // Gives every present child the same rectangle (children added later do not get it).
    virtual void SetPagesRect(const CRect& rect);
    // Hooks of the root container, called just before any page window of the tree is shown or
    // hidden.
    virtual void OnPageShown(ZRV_AbstractPage* page);
    virtual void OnPageHidden(ZRV_AbstractPage* page);

    void NotifyPageShown(ZRV_AbstractPage* page);
    void NotifyPageHidden(ZRV_AbstractPage* page);
    ZRV_ReentryCounter& GetRootGuard();

private:
    ZRV_MultiPage* RootContainer();

    std::vector<ZRV_AbstractPage*> m_pages;
    std::deque<std::string> m_back;    // newest first
    std::deque<std::string> m_forward; // newest first
    BOOL m_bRecordingOff = FALSE;
    ZRV_ReentryCounter m_guard;
    int m_nCurrent = -1;
};
