// Window hooks: an object that is not the window's own class sees, and may handle, every message
// of an existing window; several hooks may watch one window, the newest first. Two families with
// the same design: CMsgHook (a plain class) and CSubclassWnd (a CObject). Each family has its own
// registry and window procedure, so a window may carry hooks of both; each family is then one
// link in the other's chain of previous window procedures.
//
// Hooks never own their window. A window's WM_NCDESTROY unhooks every hook of both families
// before the window's own procedure sees it, and restores the window procedure.
#pragma once

#include "platform/Object.h"
#include "platform/win/Wnd.h"

#include <map>

class CMsgHookMap;

class CMsgHook
{
    friend class CMsgHookMap;

public:
    CMsgHook() = default;
    // A hook still installed when it is destroyed unhooks itself, so the registry never holds a
    // dangling hook.
    virtual ~CMsgHook();
    CMsgHook(const CMsgHook&) = delete;
    CMsgHook& operator=(const CMsgHook&) = delete;

    // Installs the hook on the window (newest first), or with nullptr removes it. Always TRUE.
    BOOL HookWindow(CWnd* wnd);
    BOOL IsHooked() const { return m_pWndHooked != nullptr; }
    CWnd* GetHookedWnd() const { return m_pWndHooked; }

    // The hook's handler; call Default for what it does not handle.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Passes the message on: to the hook installed before this one, else the window's previous
    // window procedure.
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    // The chain: read and written by the family's registry only.
    CWnd* m_pWndHooked = nullptr;
    WNDPROC m_pOldWndProc = nullptr;
    CMsgHook* m_pNext = nullptr;
    HWND m_hWndHooked = nullptr; // the handle, also when the window object went first
};

class CMsgHookMap
{
public:
    static CMsgHookMap& GetHookMap();
    void Add(HWND hwnd, CMsgHook* hook);
    void Remove(CMsgHook* hook);
    void RemoveAll(HWND hwnd);
    CMsgHook* Lookup(HWND hwnd) const;
    size_t Size() const { return m_map.size(); }
    static LRESULT HookWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::map<HWND, CMsgHook*> m_map;
};

class CSubclassWndMap;

class CSubclassWnd : public CObject
{
    friend class CSubclassWndMap;
    DECLARE_DYNAMIC(CSubclassWnd)

public:
    CSubclassWnd() = default;
    ~CSubclassWnd() override;
    CSubclassWnd(const CSubclassWnd&) = delete;
    CSubclassWnd& operator=(const CSubclassWnd&) = delete;

    BOOL HookWindow(CWnd* wnd);
    BOOL IsHooked() const { return m_pWndHooked != nullptr; }
    CWnd* GetHookedWnd() const { return m_pWndHooked; }

    // The base implementation passes the message on (next hook, else the previous procedure).
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Passes on the message being handled (the thread's current message), without running this
    // hook's WindowProc override again.
    LRESULT Default();

    // The chain: read and written by the family's registry only.
    CWnd* m_pWndHooked = nullptr;
    WNDPROC m_pOldWndProc = nullptr;
    CSubclassWnd* m_pNext = nullptr;
    HWND m_hWndHooked = nullptr; // the handle, also when the window object went first
};

class CSubclassWndMap
{
public:
    static CSubclassWndMap& GetHookMap();
    void Add(HWND hwnd, CSubclassWnd* hook);
    void Remove(CSubclassWnd* hook);
    void RemoveAll(HWND hwnd);
    CSubclassWnd* Lookup(HWND hwnd) const;
    size_t Size() const { return m_map.size(); }
    static LRESULT HookWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::map<HWND, CSubclassWnd*> m_map;
};

// The depth of a window's hook chain: its hooks of both families, each one call deeper on the stack
// for a message that every hook passes on.
size_t HookChainDepth(HWND hwnd);

// The entries of this thread's hook tables, by window handle: both families' registries and the
// windows whose family procedure passes messages on without a hook (for checks and tests that no
// table keeps a window that went).
size_t HookTableEntries();
