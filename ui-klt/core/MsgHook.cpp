#include "ui-klt/core/MsgHook.h"

namespace {

// The registry operations and the hook window procedure, shared by both families.
template <class Hook, class Map>
struct HookChain
{
    // Windows whose last hook of the family went while a later window procedure (the other
    // family's, or any subclass) sat above the family's one: the family's procedure stays in the
    // window's chain, hookless, and passes every message to the procedure it replaced. Putting the
    // replaced procedure back then would cut the later one out, and that one would put the
    // family's procedure back when it goes, which would then find nothing to call.
    // The thread's own: a window's procedures run on the thread that made the window.
    static std::map<HWND, WNDPROC>& PassThrough()
    {
        static thread_local std::map<HWND, WNDPROC> windows;
        return windows;
    }

    static void Add(std::map<HWND, Hook*>& map, HWND hwnd, Hook* hook, WNDPROC hookProc)
    {
        auto it = map.find(hwnd);
        hook->m_pNext = it != map.end() ? it->second : nullptr;
        map[hwnd] = hook;
        if (hook->m_pNext) {
            hook->m_pOldWndProc = hook->m_pNext->m_pOldWndProc;
        } else if (auto kept = PassThrough().find(hwnd); kept != PassThrough().end()) {
            hook->m_pOldWndProc = kept->second; // the family's procedure is still in the chain
            PassThrough().erase(kept);
        } else {
            hook->m_pOldWndProc =
                reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(hookProc)));
        }
    }

    static void Remove(std::map<HWND, Hook*>& map, Hook* hook, WNDPROC hookProc)
    {
        HWND hwnd = hook->m_hWndHooked;
        auto it = map.find(hwnd);
        if (it == map.end())
            return; // not installed: nothing to take out
        Hook* head = it->second;
        if (head != hook) {
            for (Hook* h = head; h; h = h->m_pNext)
                if (h->m_pNext == hook) {
                    h->m_pNext = hook->m_pNext;
                    break;
                }
        } else if (hook->m_pNext) {
            it->second = hook->m_pNext;
        } else {
            map.erase(it);
            if (::GetWindowLongPtr(hwnd, GWL_WNDPROC) == reinterpret_cast<LONG_PTR>(hookProc))
                ::SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(hook->m_pOldWndProc));
            else if (::IsWindow(hwnd))
                PassThrough()[hwnd] = hook->m_pOldWndProc; // a later procedure sits above ours
        }
        hook->m_pNext = nullptr;
    }

    static LRESULT WndProc(Map& registry, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        MSG* current = GetCurrentMessageRecord();
        const MSG saved = *current;
        current->hwnd = hwnd;
        current->message = message;
        current->wParam = wParam;
        current->lParam = lParam;

        LRESULT result = 0;
        Hook* head = registry.Lookup(hwnd);
        if (!head) {
            auto kept = PassThrough().find(hwnd);
            if (kept == PassThrough().end()) {
                // Not ours any more (cannot happen while the registry is consistent).
                result = ::DefWindowProc(hwnd, message, wParam, lParam);
            } else {
                const WNDPROC previous = kept->second;
                if (message == WM_NCDESTROY)
                    PassThrough().erase(kept);
                result = ::CallWindowProc(previous, hwnd, message, wParam, lParam);
            }
        } else if (message == WM_NCDESTROY) {
            const WNDPROC previous = head->m_pOldWndProc;
            registry.RemoveAll(hwnd);
            PassThrough().erase(hwnd); // the window ends: its handle may be given out again
            result = ::CallWindowProc(previous, hwnd, message, wParam, lParam);
        } else {
            result = head->WindowProc(message, wParam, lParam);
        }
        *current = saved;
        return result;
    }

    static LRESULT PassOn(Hook* hook, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (hook->m_pNext)
            return hook->m_pNext->WindowProc(message, wParam, lParam);
        HWND hwnd = hook->m_hWndHooked;
        if (!hook->m_pOldWndProc || !hwnd)
            return 0;
        return ::CallWindowProc(hook->m_pOldWndProc, hwnd, message, wParam, lParam);
    }
};

} // namespace

// ---- CMsgHook ----

CMsgHook::~CMsgHook()
{
    if (m_pWndHooked)
        HookWindow(nullptr);
}

BOOL CMsgHook::HookWindow(CWnd* wnd)
{
    if (wnd) {
        if (m_pWndHooked) // moving to another window: leave the first one cleanly
            HookWindow(nullptr);
        CMsgHookMap::GetHookMap().Add(wnd->m_hWnd, this);
        m_pWndHooked = wnd;
        m_hWndHooked = wnd->m_hWnd;
    } else {
        CMsgHookMap::GetHookMap().Remove(this);
        m_pOldWndProc = nullptr;
        m_pWndHooked = nullptr;
        m_hWndHooked = nullptr;
    }
    return TRUE;
}

LRESULT CMsgHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return Default(message, wParam, lParam); }

LRESULT CMsgHook::Default(UINT message, WPARAM wParam, LPARAM lParam)
{
    return HookChain<CMsgHook, CMsgHookMap>::PassOn(this, message, wParam, lParam);
}

CMsgHookMap& CMsgHookMap::GetHookMap()
{
    // One per thread, as the window system keeps its window tables: a window's messages, and the
    // hooking of it, run on the thread that made it.
    static thread_local CMsgHookMap map;
    return map;
}

void CMsgHookMap::Add(HWND hwnd, CMsgHook* hook) { HookChain<CMsgHook, CMsgHookMap>::Add(m_map, hwnd, hook, &HookWndProc); }

void CMsgHookMap::Remove(CMsgHook* hook) { HookChain<CMsgHook, CMsgHookMap>::Remove(m_map, hook, &HookWndProc); }

void CMsgHookMap::RemoveAll(HWND hwnd)
{
    while (CMsgHook* hook = Lookup(hwnd))
        hook->HookWindow(nullptr);
}

CMsgHook* CMsgHookMap::Lookup(HWND hwnd) const
{
    auto it = m_map.find(hwnd);
    return it != m_map.end() ? it->second : nullptr;
}

LRESULT CMsgHookMap::HookWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return HookChain<CMsgHook, CMsgHookMap>::WndProc(GetHookMap(), hwnd, message, wParam, lParam);
}

// ---- CSubclassWnd ----

IMPLEMENT_DYNAMIC(CSubclassWnd, CObject)

CSubclassWnd::~CSubclassWnd()
{
    if (m_pWndHooked)
        HookWindow(nullptr);
}

BOOL CSubclassWnd::HookWindow(CWnd* wnd)
{
    if (wnd) {
        if (m_pWndHooked)
            HookWindow(nullptr);
        if (!wnd->m_hWnd)
            return TRUE; // a window object without a window: nothing to watch
        CSubclassWndMap::GetHookMap().Add(wnd->m_hWnd, this);
        m_pWndHooked = wnd;
        m_hWndHooked = wnd->m_hWnd;
    } else {
        CSubclassWndMap::GetHookMap().Remove(this);
        m_pOldWndProc = nullptr;
        m_pWndHooked = nullptr;
        m_hWndHooked = nullptr;
    }
    return TRUE;
}

LRESULT CSubclassWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return HookChain<CSubclassWnd, CSubclassWndMap>::PassOn(this, message, wParam, lParam);
}

LRESULT CSubclassWnd::Default()
{
    const MSG* current = GetCurrentMessageRecord();
    return CSubclassWnd::WindowProc(current->message, current->wParam, current->lParam);
}

CSubclassWndMap& CSubclassWndMap::GetHookMap()
{
    // One per thread, as the window system keeps its window tables: a window's messages, and the
    // hooking of it, run on the thread that made it.
    static thread_local CSubclassWndMap map;
    return map;
}

void CSubclassWndMap::Add(HWND hwnd, CSubclassWnd* hook)
{
    HookChain<CSubclassWnd, CSubclassWndMap>::Add(m_map, hwnd, hook, &HookWndProc);
}

void CSubclassWndMap::Remove(CSubclassWnd* hook)
{
    HookChain<CSubclassWnd, CSubclassWndMap>::Remove(m_map, hook, &HookWndProc);
}

void CSubclassWndMap::RemoveAll(HWND hwnd)
{
    while (CSubclassWnd* hook = Lookup(hwnd))
        hook->HookWindow(nullptr);
}

CSubclassWnd* CSubclassWndMap::Lookup(HWND hwnd) const
{
    auto it = m_map.find(hwnd);
    return it != m_map.end() ? it->second : nullptr;
}

LRESULT CSubclassWndMap::HookWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return HookChain<CSubclassWnd, CSubclassWndMap>::WndProc(GetHookMap(), hwnd, message, wParam, lParam);
}

// ---- Both families ----

size_t HookChainDepth(HWND hwnd)
{
    size_t depth = 0;
    for (CMsgHook* hook = CMsgHookMap::GetHookMap().Lookup(hwnd); hook; hook = hook->m_pNext)
        ++depth;
    for (CSubclassWnd* hook = CSubclassWndMap::GetHookMap().Lookup(hwnd); hook; hook = hook->m_pNext)
        ++depth;
    return depth;
}

size_t HookTableEntries()
{
    return CMsgHookMap::GetHookMap().Size() + CSubclassWndMap::GetHookMap().Size() +
           HookChain<CMsgHook, CMsgHookMap>::PassThrough().size() +
           HookChain<CSubclassWnd, CSubclassWndMap>::PassThrough().size();
}
