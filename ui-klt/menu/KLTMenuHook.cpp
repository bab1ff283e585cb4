/*
 * Replaces the window procedure of the calling thread's popup menu windows and lets the current
 * theme handle their painting, sizing and placing. CallWndProc spots a menu window and
 * SubclassMenuWindow keeps its old procedure in a window property and its styles in a record,
 * which also takes the menu handle left by SetPendingPopupMenu. MenuWindowProc then serves the
 * messages until hiding, destruction or a new placement leads to UnsubclassMenuWindow. Records,
 * themes and the pending handle live in one thread-local state, so these functions must run on the
 * thread that owns the window.
 */
#include "ui-klt/menu/KLTMenuHook.h"

#include "ui-klt/core/MenuSupport.h"

#include <cstring>
#include <map>

namespace {

constexpr int kFlatTheme = 2;

// The menu hook of one thread: the window system calls a WH_CALLWNDPROC hook for the windows of the
// thread that installed it, so each thread that shows our menus has its own hook, its own records
// of its menu windows and its own themes. Installed when the thread first needs it, removed when
// the thread ends.
struct HookState
{
    HookState()
    {
        // Themes 0 and 4 keep the flat item routines: no other look exists on this system and only
        // theme 2 is ever made current.
        themes.push_back(new CKLTMenuTheme(0, &CKLTMenu::MeasureItemFlat, &CKLTMenu::DrawItemFlat, 1));
        themes.push_back(new CKLTMenuTheme(4, &CKLTMenu::MeasureItemFlat, &CKLTMenu::DrawItemFlat, 1));
        themes.push_back(new CKLTMenuThemeXP(kFlatTheme, &CKLTMenu::MeasureItemFlat, &CKLTMenu::DrawItemFlat, 1));
        // The theme pushed last becomes current, so the flat theme has to stay at the end of this
        // list.
        current = themes.back();
        // The module handle is null because the hook is bound to a thread of this process and its
        // procedure lies in the same process.
        hook = ::SetWindowsHookEx(WH_CALLWNDPROC, &CKLTMenuHook::CallWndProc, nullptr, ::GetCurrentThreadId());
        if (!hook)
            KLTReportLastError();
    }
    ~HookState()
    {
        // The hook goes first, so that no callback can reach a theme that is already deleted.
        if (hook && !::UnhookWindowsHookEx(hook))
            KLTReportLastError();
        for (CKLTMenuTheme* theme : themes)
            delete theme;
    }
    HookState(const HookState&) = delete;
    HookState& operator=(const HookState&) = delete;

    HHOOK hook = nullptr;
    // Owns the records; UnsubclassMenuWindow erases and deletes them.
    std::map<HWND, CKLTMenuHook::CMenuHookData*> data;
    std::list<CKLTMenuTheme*> themes;
    CKLTMenuTheme* current = nullptr;
    // Handle of a popup about to open, null once a menu window's record has taken it.
    HMENU pending = nullptr;
};

HookState& state()
{
    // Built by the first call on a thread, which is why even a plain getter such as CurrentTheme
    // installs the hook.
    static thread_local HookState s;
    return s;
}

} // namespace

// Reads the styles as they are now, so the record must be made before PrepareWindow changes them.
// It also takes the pending menu handle and clears it, or the next menu window would claim the
// same menu.
CKLTMenuHook::CMenuHookData::CMenuHookData(HWND hwnd, BOOL onSizeMessage)
    : m_savedStyle(::GetWindowLong(hwnd, GWL_STYLE)),
      m_savedExStyle(::GetWindowLong(hwnd, GWL_EXSTYLE)),
      m_state(onSizeMessage ? kMadeOnSize : 0),
      m_menu(state().pending)
{
    state().pending = nullptr;
}

void CKLTMenuHook::InstallForThisThread() { state(); }

// On TRUE the list owns the theme and deletes it at thread end, so it must come from new.
// Duplicates are told by address, not by id: of two themes with the same id, FindTheme returns the
// one added first.
BOOL CKLTMenuHook::AddTheme(CKLTMenuTheme* theme)
{
    HookState& s = state();
    for (CKLTMenuTheme* t : s.themes)
        if (t == theme)
            return FALSE;
    s.themes.push_back(theme);
    return TRUE;
}

CKLTMenuTheme* CKLTMenuHook::FindTheme(int id)
{
    for (CKLTMenuTheme* t : state().themes)
        if (t->m_id == id)
            return t;
    return nullptr;
}

CKLTMenuTheme* CKLTMenuHook::CurrentTheme() { return state().current; }

HMENU CKLTMenuHook::PendingPopupMenu() { return state().pending; }

void CKLTMenuHook::SetPendingPopupMenu(HMENU menu) { state().pending = menu; }

HHOOK CKLTMenuHook::HookHandle() { return state().hook; }

int CKLTMenuHook::HookDataCount() { return int(state().data.size()); }

CKLTMenuHook::CMenuHookData* CKLTMenuHook::FindHookData(HWND hwnd)
{
    auto& map = state().data;
    auto it = map.find(hwnd);
    return it != map.end() ? it->second : nullptr;
}

LRESULT CKLTMenuHook::CallWndProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (cwp && (cwp->message == WM_CREATE || cwp->message == MN_SIZEWINDOW))
            SubclassMenuWindow(cwp->hwnd, cwp->message == MN_SIZEWINDOW);
    }
    return ::CallNextHookEx(state().hook, code, wParam, lParam);
}

BOOL CKLTMenuHook::SubclassMenuWindow(HWND hwnd, BOOL onSizeMessage)
{
    char name[20] = {};
    // The class name has six characters; a longer name, even one cut to fit the buffer, fails the
    // length test.
    if (::GetClassName(hwnd, name, int(sizeof name)) != 6 || std::strcmp(name, "#32768") != 0)
        return FALSE;
    HookState& s = state();
    BOOL subclassed = FALSE;
    if (!FindHookData(hwnd)) {
        const LONG_PTR previous = ::GetWindowLong(hwnd, GWL_WNDPROC);
        // A property that is already set blocks a second subclassing, which could save
        // MenuWindowProc as its own predecessor and make it call itself without end.
        if (previous && !::GetProp(hwnd, KLT_OLD_MENU_PROC)) {
            if (!::SetProp(hwnd, KLT_OLD_MENU_PROC, reinterpret_cast<void*>(previous)))
                KLTReportLastError();
            // Read back because MenuWindowProc finds the old procedure through this property
            // alone. The atom added next is given back in UnsubclassMenuWindow.
            if (::GetProp(hwnd, KLT_OLD_MENU_PROC) == reinterpret_cast<void*>(previous)) {
                ::GlobalAddAtom(KLT_OLD_MENU_PROC);
                if (!FindHookData(hwnd)) {
                    // The record is stored before the procedure is swapped, so that messages
                    // arriving through MenuWindowProc, among them those PrepareWindow causes,
                    // already find it.
                    s.data[hwnd] = new CMenuHookData(hwnd, onSizeMessage);
                    ::SetLastError(0);
                    if (!::SetWindowLong(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MenuWindowProc)))
                        KLTReportLastError();
                    subclassed = TRUE;
                    if (s.current)
                        s.current->PrepareWindow(hwnd);
                }
            }
        }
    }
    // A new record has taken the pending handle in its constructor; this serves a window that was
    // subclassed earlier and now shows another menu.
    if (s.pending)
        if (CMenuHookData* data = FindHookData(hwnd)) {
            data->m_menu = s.pending;
            s.pending = nullptr;
        }
    return subclassed;
}

// May run twice for one window, on hiding and again on WM_NCDESTROY: the second call finds neither
// property nor record and changes nothing.
void CKLTMenuHook::UnsubclassMenuWindow(HWND hwnd)
{
    HookState& s = state();
    void* previous = ::GetProp(hwnd, KLT_OLD_MENU_PROC);
    // Without a saved procedure the window is not ours: leave its procedure alone rather than
    // set an empty one.
    if (previous) {
        ::SetLastError(0);
        if (!::SetWindowLong(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous)))
            KLTReportLastError();
        ::RemoveProp(hwnd, KLT_OLD_MENU_PROC);
        ::GlobalDeleteAtom(::GlobalFindAtom(KLT_OLD_MENU_PROC));
    }
    auto it = s.data.find(hwnd);
    if (it == s.data.end())
        return;
    // RestoreWindow reads the menu handle and saved styles from the record, so it has to run
    // before the record is erased.
    if (s.current)
        s.current->RestoreWindow(hwnd);
    // RestoreWindow may have run code that looked the record up again: find it anew.
    it = s.data.find(hwnd);
    if (it != s.data.end()) {
        CMenuHookData* data = it->second;
        s.data.erase(it);
        delete data;
    }
}

namespace {

// The client area printed through an off-screen bitmap: the erase and the client paint both land
// in the bitmap, which is then copied beside the frame the theme painted into the print DC.
void printClient(HWND hwnd, HDC printDc, LPARAM options)
{
    CDC* target = CDC::FromHandle(printDc);
    if (!target)
        return;
    CRect client;
    ::GetClientRect(hwnd, &client);
    CDC memory;
    if (!memory.CreateCompatibleDC(target))
        return;
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(target, client.Width(), client.Height());
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.IntersectClipRect(&client);
    ::SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), 0);
    ::SendMessage(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), options);
    CPoint origin(0, 0);
    ::ClientToScreen(hwnd, &origin);
    CRect window;
    ::GetWindowRect(hwnd, &window);
    // The print DC starts at the window's corner, not the client's. With the window at (100,200)
    // and the client origin at (102,202) on screen, the copy lands at (2,2).
    target->BitBlt(origin.x - window.left, origin.y - window.top, client.Width() - 1, client.Height(), &memory, 0, 0,
                   SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back before
    // the destructors run.
    memory.SelectObject(old);
}

} // namespace

LRESULT CKLTMenuHook::MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Fetched before the switch, since UnsubclassMenuWindow removes the property; the message that
    // caused it still reaches the old procedure below.
    const auto previous = reinterpret_cast<WNDPROC>(::GetProp(hwnd, KLT_OLD_MENU_PROC));
    CKLTMenuTheme* theme = CurrentTheme();
    LRESULT result = 0;
    BOOL passOn = TRUE;
    if (theme) {
        switch (message) {
        case WM_ERASEBKGND:
            if (theme->PaintBackground(hwnd, reinterpret_cast<HDC>(wParam))) {
                passOn = FALSE;
                result = 1;
            }
            break;
        case WM_SHOWWINDOW:
            if (!wParam)
                UnsubclassMenuWindow(hwnd);
            break;
        case WM_WINDOWPOSCHANGING:
        case WM_WINDOWPOSCHANGED: {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            // Adjusted on the first of the two messages only; doing it on both would shrink the
            // size twice. The position remembered below is the adjusted one.
            if (message == WM_WINDOWPOSCHANGING)
                theme->AdjustWindowPos(hwnd, pos);
            CMenuHookData* data = FindHookData(hwnd);
            if (pos && data && !(pos->flags & SWP_NOMOVE)) {
                const POINT at{pos->x, pos->y};
                // (0,0) means no position is known yet. After a first placement at (100,200), a
                // pure move to (120,200) is just remembered, while a move that also sets the size
                // ends the subclassing and frees the record.
                if (data->m_position.x == 0 && data->m_position.y == 0) {
                    data->m_position = at;
                } else if (data->m_position.x != at.x || data->m_position.y != at.y) {
                    if (pos->flags & SWP_NOSIZE)
                        data->m_position = at;
                    else
                        UnsubclassMenuWindow(hwnd); // the system placed the window anew
                }
            }
            break;
        }
        case WM_NCDESTROY: UnsubclassMenuWindow(hwnd); break;
        case WM_NCCALCSIZE:
            // For both forms of the message lParam points at the proposed window rectangle, which
            // is the first member of the longer structure.
            if (theme->AdjustClientRect(hwnd, reinterpret_cast<RECT*>(lParam)))
                passOn = FALSE;
            break;
        case WM_NCPAINT: {
            CMenuHookData* data = FindHookData(hwnd);
            if (data && data->m_bPaintFrame) {
                HDC dc = wParam == 1 ? ::GetWindowDC(hwnd)
                                     : ::GetDCEx(hwnd, reinterpret_cast<void*>(wParam), DCX_WINDOW | DCX_INTERSECTRGN);
                if (dc) {
                    if (theme->PaintFrame(hwnd, dc))
                        passOn = FALSE;
                    ::ReleaseDC(hwnd, dc);
                }
            }
            // Looked up anew after the painting. The flag skips one theme painting: WM_PRINT
            // clears it, the next WM_NCPAINT goes to the old procedure and sets it again.
            if ((data = FindHookData(hwnd)) != nullptr)
                data->m_bPaintFrame = TRUE;
            break;
        }
        case WM_PRINT: {
            CMenuHookData* data = FindHookData(hwnd);
            // The frame comes first because its fill covers the whole window. printClient then
            // sends WM_ERASEBKGND back through this procedure, so the theme paints the printed
            // background too.
            if (data && theme->PaintFrame(hwnd, reinterpret_cast<HDC>(wParam))) {
                data->m_bPaintFrame = FALSE;
                printClient(hwnd, reinterpret_cast<HDC>(wParam), lParam);
                passOn = FALSE;
            }
            break;
        }
        default: break;
        }
    }
    if (passOn)
        result = previous ? ::CallWindowProc(previous, hwnd, message, wParam, lParam)
                          : ::DefWindowProc(hwnd, message, wParam, lParam);
    return result;
}
