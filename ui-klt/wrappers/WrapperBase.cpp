#include "ui-klt/wrappers/WrapperBase.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/win/PaintDC.h"

#include <algorithm>
#include <map>
#include <vector>

// The one hook of a window for all wrappers that watch it. It lives while a wrapper watches the
// window and the window exists: the last wrapper that leaves deletes it, and a host whose window
// went (unhooked at the window's WM_NCDESTROY) is deleted when the next host is made. A host is
// never deleted while a message runs through it (a handler may let the last wrapper go).
class CWrapperHost final : public CMsgHook
{
public:
    // The host of the window, made and hooked on first use.
    static CWrapperHost* For(HWND hwnd, CWnd* window);
    static size_t Count();
    static size_t Entries() { return Hosts().size(); }

    void Add(CWrapperBase* wrapper)
    {
        m_wrappers.push_back(wrapper);
        wrapper->m_pHost = this;
    }
    // Takes the wrapper out; the host goes with its last wrapper.
    void Remove(CWrapperBase* wrapper);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Every window's host, by the window's handle: the thread's own, as its windows are; kept
    // while the thread runs, so no host outlives the thread's hook registry.
    static std::map<HWND, CWrapperHost*>& Hosts()
    {
        static thread_local auto* hosts = new std::map<HWND, CWrapperHost*>;
        return *hosts;
    }
    // Lets the wrappers go at the window's WM_DESTROY.
    void ReleaseAll();
    // Deletes the host once no message runs through it and it has no use: its window went, or
    // (the window living on) its last wrapper left. TRUE when it was deleted.
    bool DeleteIfUnused();

    std::vector<CWrapperBase*> m_wrappers; // the newest last
    int m_nBusy = 0;                       // messages running through the host
    bool m_bWindowGoing = false;           // WM_DESTROY seen: the host waits for WM_NCDESTROY
};

CWrapperHost* CWrapperHost::For(HWND hwnd, CWnd* window)
{
    auto& hosts = Hosts();
    // Hosts whose windows went (a handle given out again then gets a new host).
    for (auto it = hosts.begin(); it != hosts.end();) {
        CWrapperHost* host = (it++)->second;
        if (!host->IsHooked())
            host->DeleteIfUnused();
    }
    if (auto found = hosts.find(hwnd); found != hosts.end() && !found->second->IsHooked())
        hosts.erase(found); // a message still runs through it: it goes when that ends
    CWrapperHost*& host = hosts[hwnd];
    if (!host) {
        host = new CWrapperHost;
        host->HookWindow(window);
    }
    return host;
}

size_t CWrapperHost::Count()
{
    size_t count = 0;
    for (const auto& [hwnd, host] : Hosts())
        count += host->IsHooked() && !host->m_wrappers.empty() ? 1 : 0;
    return count;
}

bool CWrapperHost::DeleteIfUnused()
{
    if (m_nBusy > 0)
        return false;
    if (IsHooked() && (!m_wrappers.empty() || m_bWindowGoing))
        return false;
    // A wrapper that came after its window's WM_DESTROY watches nothing any more.
    for (CWrapperBase* wrapper : m_wrappers)
        wrapper->m_pHost = nullptr;
    auto& hosts = Hosts();
    for (auto it = hosts.begin(); it != hosts.end(); ++it)
        if (it->second == this) {
            hosts.erase(it);
            break;
        }
    delete this; // unhooks itself while its window lives
    return true;
}

void CWrapperHost::Remove(CWrapperBase* wrapper)
{
    m_wrappers.erase(std::remove(m_wrappers.begin(), m_wrappers.end(), wrapper), m_wrappers.end());
    wrapper->m_pHost = nullptr;
    DeleteIfUnused();
}

void CWrapperHost::ReleaseAll()
{
    // One at a time from the newest: a wrapper that another one's release destroys has left the
    // list and is not called.
    while (!m_wrappers.empty()) {
        CWrapperBase* wrapper = m_wrappers.back();
        m_wrappers.pop_back();
        wrapper->m_pHost = nullptr;
        wrapper->OnWatchedWindowDestroy();
    }
}

LRESULT CWrapperHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    ++m_nBusy;
    LRESULT result = 0;
    if (message == WM_DESTROY) {
        // The controls go before the window's own procedure and its children hear of the
        // destruction; a wrapper attached while the window handles its WM_DESTROY lets its
        // control go after it. The host then waits, empty, for the window's WM_NCDESTROY.
        m_bWindowGoing = true;
        ReleaseAll();
        result = Default(message, wParam, lParam);
        ReleaseAll();
    } else {
        result = Default(message, wParam, lParam);
    }
    --m_nBusy;
    DeleteIfUnused();
    return result;
}

namespace {

// Ordered by the numeric value of the handle, as the lookups walk it; the thread's own, as the
// control windows it names are.
std::map<HWND, CWrapperBase*>& Registry()
{
    static thread_local std::map<HWND, CWrapperBase*> registry;
    return registry;
}

} // namespace

CWrapperBase::~CWrapperBase()
{
    UnregisterWrapperEverywhere(this);
    WatchWindow(nullptr);
}

BOOL CWrapperBase::WatchWindow(CWnd* window)
{
    if (m_pHost)
        m_pHost->Remove(this);
    if (!window)
        return TRUE;
    if (!window->m_hWnd || !::IsWindow(window->m_hWnd))
        return FALSE;
    CWrapperHost::For(window->m_hWnd, window)->Add(this);
    return TRUE;
}

size_t WatchedWindowCount() { return CWrapperHost::Count(); }

size_t WrapperHostEntries() { return CWrapperHost::Entries(); }

void RegisterWrapper(HWND hwnd, CWrapperBase* wrapper) { Registry()[hwnd] = wrapper; }

void UnregisterWrapper(HWND hwnd) { Registry().erase(hwnd); }

void UnregisterWrapperEverywhere(CWrapperBase* wrapper)
{
    auto& registry = Registry();
    for (auto it = registry.begin(); it != registry.end();) {
        if (it->second == wrapper)
            it = registry.erase(it);
        else
            ++it;
    }
}

CWrapperBase* FindWrapper(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    for (const auto& [entry, wrapper] : Registry()) {
        if (entry == hwnd || (entry && ::IsChild(entry, hwnd)))
            return wrapper;
    }
    return nullptr;
}

CWrapperBase* FindFocusWrapper() { return FindWrapper(::GetFocus()); }

size_t RegisteredWrapperCount() { return Registry().size(); }

void DrawWrapperFocusFrame(CWnd* control)
{
    if (!control || !::IsWindow(control->m_hWnd))
        return;
    CWnd* parent = control->GetParent();
    if (!parent)
        return;
    parent->UpdateWindow();
    CPen pen;
    pen.CreatePen(PS_DASH, 1, RGB(255, 255, 255));
    CClientDC dc(parent);
    CPen* old = dc.SelectObject(&pen);
    CRect rect;
    control->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    rect.InflateRect(2, 2);
    dc.MoveTo(rect.left, rect.top);
    dc.LineTo(rect.right, rect.top);
    dc.LineTo(rect.right, rect.bottom);
    dc.LineTo(rect.left, rect.bottom);
    dc.LineTo(rect.left, rect.top);
    dc.SelectObject(old);
    pen.DeleteObject();
}
