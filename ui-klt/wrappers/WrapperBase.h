// Control wrappers: one member object of a dialog per in-house control. At the dialog's
// initialisation `Attach` (id, dialog) makes the control object, lets it take over the template's
// placeholder item, gives it the program's look and has the dialog window watched; the dialog's
// WM_DESTROY destroys and deletes the control again (before the dialog's children go), so a page
// shown anew gets new control objects. The dialog reaches the control through `operator->`.
//
// All wrappers of one dialog share one hook on it (created with the first, gone with the last or
// with the window): a message of the dialog passes one link for them, however many controls the
// dialog wraps, and the dialog's hook chain stays as short as it was however often pages show.
//
//     class CMyPage : public CDialog {
//         CComboWrapper m_mode;
//         BOOL OnInitDialog() override { m_mode.Attach(IDC_MODE, this); m_mode.AddStringId(IDS_A); ... }
//     };
//
// The registry maps a control window to its wrapper, for finding the wrapper of a window that
// receives input (`FindWrapper`, `FindFocusWrapper`). Application thread only, no locks.
#pragma once

#include "ui-klt/core/MsgHook.h"
#include "ui-klt/control/KLTControl.h"
#include "ui-klt/hosting/KLTQTControl.h"
#include "platform/win/Window.h"

#include <concepts>
#include <string>
#include <type_traits>

class CWrapperHost;

class CWrapperBase
{
public:
    CWrapperBase() = default;
    // Drops the registry entries that still name this wrapper (a wrapper destroyed before its
    // dialog window would otherwise leave a dangling entry) and stops watching the dialog.
    virtual ~CWrapperBase();
    CWrapperBase(const CWrapperBase&) = delete;
    CWrapperBase& operator=(const CWrapperBase&) = delete;

    virtual void Enable(BOOL enable) = 0;
    virtual void SetFocus(BOOL showFrame) = 0;
    virtual bool HasFocus() = 0;
    virtual void ApplyStyle() = 0;
    // The control as its window (null before Attach and after teardown).
    virtual CWnd* GetControlWnd() = 0;
    virtual CWnd* GetParent() = 0;
    virtual bool IsCreated() = 0;

    // Whether the wrapper watches a dialog: from Attach until the dialog's WM_DESTROY.
    BOOL IsHooked() const { return m_pHost != nullptr; }

protected:
    // Watches the window through its wrappers' shared hook; nullptr stops watching. FALSE for a
    // window without a handle.
    BOOL WatchWindow(CWnd* window);
    // The watched window's WM_DESTROY, newest wrapper first and before the window's own procedure
    // sees it; the wrapper watches nothing afterwards.
    virtual void OnWatchedWindowDestroy() {}

private:
    friend class CWrapperHost;
    CWrapperHost* m_pHost = nullptr;
};

// The number of windows whose wrappers share a hook (for checks and tests).
size_t WatchedWindowCount();
// The entries of the table of shared hooks, by window handle, a window that went included until
// its hook is deleted (for checks and tests that the table does not keep such windows).
size_t WrapperHostEntries();

// The registry: control window -> wrapper, walked in ascending handle order. It owns nothing.
void RegisterWrapper(HWND hwnd, CWrapperBase* wrapper);
void UnregisterWrapper(HWND hwnd);
// The wrapper of the first entry whose window is hwnd or an ancestor of it; null for none.
CWrapperBase* FindWrapper(HWND hwnd);
inline CWrapperBase* FindWrapper(CWnd* wnd) { return wnd ? FindWrapper(wnd->m_hWnd) : nullptr; }
CWrapperBase* FindFocusWrapper();
// Entries currently registered (for checks and tests).
size_t RegisteredWrapperCount();
// Removes every entry that names wrapper.
void UnregisterWrapperEverywhere(CWrapperBase* wrapper);

// Draws the dashed white focus outline 2 pixels outside the control window on its parent.
void DrawWrapperFocusFrame(CWnd* control);

// A Qt-hosted control gets no drawn focus frame: the toolkit draws the focus itself. (Every window
// has a widget behind it here, so the hosting base class is what tells them apart.)
template <class T>
concept KLTQtHostedControl = std::is_base_of_v<CKLTQTControl, T>;

template <class T>
class CWrapperBaseTemplate : public CWrapperBase
{
public:
    CWrapperBaseTemplate() = default;
    // A wrapper that goes before its dialog takes its control (and the control's tool tip) along.
    ~CWrapperBaseTemplate() override { ReleaseControl(); }

    bool Attach(UINT id, CWnd* parent)
    {
        m_pParent = parent;
        if (!AllocateControl())
            return false;
        if (!CreateFromDlgItem(id, parent)) {
            ReleaseControl(); // a refused control is not kept
            return false;
        }
        return HookParent(parent);
    }
    // rect in the parent's client coordinates.
    bool AttachAt(UINT id, const RECT& rect, CWnd* parent)
    {
        m_pParent = parent;
        if (!AllocateControl())
            return false;
        if (!Create(id, rect, parent)) {
            ReleaseControl();
            return false;
        }
        return HookParent(parent);
    }

    T* Ctrl() { return m_pControl; }
    T* operator->() { return m_pControl; }
    T* GetControl() { return m_pControl; }

    void OnWatchedWindowDestroy() override
    {
        if (m_pControl)
            ReleaseControl();
    }

    // Destroys the control's window and deletes the control.
    void ReleaseControl()
    {
        if (!m_pControl)
            return;
        const HWND hwnd = ControlHwnd();
        if (hwnd && ::IsWindow(hwnd))
            AsWnd()->DestroyWindow();
        delete m_pControl;
        m_pControl = nullptr;
        m_pParent = nullptr;
        UnregisterWrapper(hwnd);
    }

    void Enable(BOOL enable) override
    {
        if (m_pControl)
            m_pControl->SetEnabled(BOOL(enable & 0xFF));
    }

    void SetFocus(BOOL showFrame) override
    {
        if (!m_pControl)
            return;
        if (ControlHwnd())
            ::SetFocus(ControlHwnd());
        if constexpr (!KLTQtHostedControl<T>) {
            if (showFrame)
                DrawWrapperFocusFrame(AsWnd());
        }
    }

    bool HasFocus() override
    {
        const HWND focus = ::GetFocus();
        const HWND own = ControlHwnd();
        if (!focus || !own)
            return false;
        return focus == own || ::IsChild(own, focus);
    }

    CWnd* GetControlWnd() override { return m_pControl ? AsWnd() : nullptr; }
    CWnd* GetParent() override { return m_pParent; }
    bool IsCreated() override
    {
        const HWND hwnd = ControlHwnd();
        return hwnd && ::IsWindow(hwnd);
    }

    virtual CString GetText() { return m_text; }

    virtual bool CreateFromDlgItem(UINT id, CWnd* parent)
    {
        if (!m_pControl)
            return false;
        if (!m_pControl->AttachToPlaceholder(id, parent))
            return false;
        ApplyStyle();
        return true;
    }

    virtual bool Create(UINT id, const RECT& rect, CWnd* parent)
    {
        if (!m_pControl)
            return false;
        if (!m_pControl->Create(id, rect, parent))
            return false;
        ApplyStyle();
        return true;
    }

    virtual bool AllocateControl()
    {
        if (m_pControl)
            return false;
        if constexpr (std::is_constructible_v<T, CWnd*>)
            m_pControl = new T(nullptr);
        else
            m_pControl = new T();
        return m_pControl != nullptr;
    }

    virtual bool HookParent(CWnd* parent)
    {
        bool hooked = false;
        const HWND hwnd = ControlHwnd();
        if (hwnd && ::IsWindow(hwnd))
            hooked = WatchWindow(parent) != FALSE;
        RegisterWrapper(hwnd, this);
        return hooked;
    }

protected:
    CWnd* AsWnd() { return static_cast<CWnd*>(m_pControl); }
    HWND ControlHwnd() { return m_pControl ? AsWnd()->m_hWnd : nullptr; }

    T* m_pControl = nullptr;
    CWnd* m_pParent = nullptr;
    CString m_text;
};
