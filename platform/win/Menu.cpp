/*
 * Keeps menus, message hooks, global atoms and popup menu tracking for the window layer, on top of
 * Qt. Each menu is a heap record whose address is its handle; process-wide tables map handles,
 * their 32-bit forms and windows to those records, and the free functions look a handle up there
 * before they touch it. A popup runs as a nested loop in runMenu, which keeps its state in
 * g_track: key and mouse handlers change the selection or mark the tracking done, and the loop
 * then closes the levels and posts the chosen command. The CMenu and CWnd members forward to these
 * functions.
 */
#include "platform/win/Menu.h"

#include "platform/res/Resources.h"
#include "platform/win/Dialog.h"
#include "platform/win/WindowInternal.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <atomic>
#include <map>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

IMPLEMENT_DYNAMIC(CMenu, CObject)

struct MenuItem
{
    UINT type = 0;  // MF_SEPARATOR, MF_OWNERDRAW, MF_BITMAP, MF_MENUBREAK, MF_MENUBARBREAK, MFT_RADIOCHECK, MF_HELP
    UINT state = 0; // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HILITE, MF_DEFAULT
    // Item ids and submenu handles share this field, so a search by command can hit either an
    // ordinary item or an item that opens a submenu.
    UINT id = 0;    // for an item that opens a submenu: the low 32 bits of the submenu handle
    // This pointer may outlive the submenu it names. It is tested against the table of live menus,
    // mostly through liveSub, before the submenu is opened or reported.
    HMENU sub = nullptr;
    CString text;
    // The application's own value for the item. For an owner-drawn item added through the flag
    // calls it is the text pointer itself, stored unread, and it comes back in the measure and
    // draw structures.
    DWORD_PTR data = 0;
    HBITMAP checked = nullptr;
    HBITMAP unchecked = nullptr;
};

// One installed hook. The record moves to deadHooks when the hook is removed and is not freed, so
// a handle held by a procedure that is still running keeps pointing at valid memory.
struct HookObject
{
    HOOKPROC proc = nullptr;
    DWORD threadId = 0;
    bool live = true;
};

// The record behind an HMENU. When the menu is destroyed the record is emptied and kept, so code
// that still holds the pointer finds an empty item list instead of freed memory.
struct MenuObject
{
    bool popup = true;
    std::vector<MenuItem> items;
    // This object does not belong to the record: destroying the menu only clears the link. The
    // temporary object below is different, because the record creates it and killMenu deletes it.
    CMenu* cmenu = nullptr; // the permanent object
    CMenu* temp = nullptr;  // made by CMenu::FromHandle
    HWND systemOf = nullptr; // the window whose system menu this is
};

void DeleteTempMenu(CMenu* menu)
{
    // The handle is cleared before the delete so that the CMenu destructor finds nothing to
    // destroy. The menu itself is already being taken apart by the caller.
    menu->m_hMenu = nullptr;
    delete menu;
}

namespace {

constexpr UINT kTypeBits = MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_MENUBREAK | MF_MENUBARBREAK | MFT_RADIOCHECK | MF_HELP;
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;

// Live menus, and the same by the low 32 bits of their address: item ids and the UINT fields of
// the owner-draw structures hold a submenu handle in 32 bits, and every function takes such a
// value back as the handle. Destroyed menu records are kept (emptied), so a stale handle never
// names a new menu.
struct WindowMenus
{
    HMENU bar = nullptr;
    HMENU system = nullptr;
};
// The tables live from first use to the end of the process (never destroyed): static objects of
// the program (the menu hook) install hooks and release menus before main and after it.
struct MenuTables
{
    std::unordered_set<HMENU> menus;
    // The key is the low half of the address. newMenu keeps these keys unique among live menus, so
    // a 32-bit value leads to one menu at most.
    std::unordered_map<std::uint32_t, HMENU> menusByLow;
    std::vector<std::unique_ptr<MenuObject>> deadMenus;
    std::unordered_map<HWND, WindowMenus> windowMenus;
    std::vector<HookObject*> hooks; // newest first
    std::vector<std::unique_ptr<HookObject>> deadHooks;
};
MenuTables& tables()
{
    // Allocated once and deliberately never deleted, so no static destructor can run before a late
    // caller that still needs the tables.
    static auto* t = new MenuTables;
    return *t;
}

std::uint32_t low32(const void* p) { return std::uint32_t(reinterpret_cast<std::uintptr_t>(p)); }

// Each thread has its own last error, so a failure in one thread does not overwrite the value
// another thread is about to read.
thread_local DWORD t_lastError = 0;

// Turns a handle into a live menu or null, without touching the last error. A full pointer is
// looked up directly. A value whose upper 32 bits are zero is tried as a shortened handle: a menu
// at 0x00007F1234567890 is also found through 0x34567890.
HMENU resolve(HMENU h)
{
    if (!h)
        return nullptr;
    if (tables().menus.count(h))
        return h;
    if ((reinterpret_cast<std::uintptr_t>(h) >> 32) == 0) {
        auto it = tables().menusByLow.find(low32(h));
        if (it != tables().menusByLow.end())
            return it->second;
    }
    return nullptr;
}

// The same lookup as resolve, but a miss sets ERROR_INVALID_MENU_HANDLE. Functions that report
// failure through the last error use this one; plain queries use resolve and leave the error
// alone.
HMENU checked(HMENU h)
{
    HMENU m = resolve(h);
    if (!m)
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    return m;
}

HMENU newMenu(bool popup)
{
    // An address whose low 32 bits are unique among live menus and above the command range, so a
    // submenu's 32-bit id never looks like a command id (system commands are 0xF000 and up).
    std::vector<std::unique_ptr<MenuObject>> rejected;
    // Rejected records stay allocated until a good one is found. If they were freed at once, the
    // allocator could hand out the same unsuitable address again and the loop might not end.
    for (;;) {
        auto m = std::make_unique<MenuObject>();
        const std::uint32_t key = low32(m.get());
        if (key >= 0x10000 && !tables().menusByLow.count(key)) {
            // From here the tables own the record through a raw pointer. killMenu puts it back
            // under a unique_ptr when it moves it to the dead list.
            HMENU h = m.release();
            h->popup = popup;
            tables().menus.insert(h);
            tables().menusByLow[key] = h;
            return h;
        }
        rejected.push_back(std::move(m));
    }
}

// Finds an item by command (searching submenus, as the original does) or by position.
struct Found
{
    // The menu that directly holds the item, which may be a submenu of the one searched. Menu and
    // position are kept instead of an item pointer, because an insertion or removal in the vector
    // would leave such a pointer dangling.
    HMENU menu = nullptr;
    int pos = -1;
    MenuItem* item() const { return menu ? &menu->items[std::size_t(pos)] : nullptr; }
};

// Searches depth first and looks into a submenu before testing the id of the item that opens it,
// so an inner item wins over its parent when both carry the same id. The depth limit of 32 ends
// the search even when a menu has been attached below itself.
Found findByCommand(HMENU m, UINT id, int depth = 0)
{
    if (!m || depth > 32)
        return {};
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        if (it.sub && tables().menus.count(it.sub)) {
            if (Found f = findByCommand(it.sub, id, depth + 1); f.menu)
                return f;
            if (it.id == id)
                return {m, int(i)};
        } else if (it.id == id) {
            return {m, int(i)};
        }
    }
    return {};
}

// By position only the given menu is looked at, and the index must be below its item count. By
// command the submenus are searched too, so the result can lie in another menu than the one passed
// in.
Found findItem(HMENU h, UINT item, UINT flags)
{
    HMENU m = resolve(h);
    if (!m)
        return {};
    if (flags & MF_BYPOSITION)
        return item < m->items.size() ? Found{m, int(item)} : Found{};
    return findByCommand(m, item);
}

// findItem for the calls that change an item: a miss sets the thread's last error.
Found findItemOrFail(HMENU h, UINT item, UINT flags)
{
    Found f = findItem(h, item, flags);
    // The two failures are told apart by resolving the handle again: a live menu means that the
    // item is missing, a dead one that the handle itself is bad.
    if (!f.menu)
        SetLastError(resolve(h) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
    return f;
}

HMENU liveSub(const MenuItem& it) { return it.sub && tables().menus.count(it.sub) ? it.sub : nullptr; }

// Fills an item from the flags of AppendMenu/InsertMenu/ModifyMenu.
void setFromFlags(MenuItem& it, UINT flags, UINT_PTR idNewItem, LPCSTR newItem)
{
    // The type and state words are replaced, not merged, so a flag the caller leaves out is
    // cleared. A caller that changes only the text must pass the current state along, as
    // CCmdUI::SetText does.
    it.type = flags & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP);
    it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
    it.sub = nullptr;
    it.data = 0;
    it.text.Empty();
    if (flags & MF_POPUP) {
        it.sub = resolve(reinterpret_cast<HMENU>(idNewItem));
        // A popup item takes the shortened submenu handle as its id. This is what lets owner-draw
        // code hand itemID to MenuFromItemId and get the submenu back.
        it.id = it.sub ? low32(it.sub) : UINT(idNewItem);
    } else {
        it.id = (flags & MF_SEPARATOR) ? 0 : UINT(idNewItem);
    }
    // An owner-drawn item keeps the pointer and does not copy what it points at. Only a plain text
    // item copies the string into the record.
    if (flags & MF_OWNERDRAW)
        it.data = reinterpret_cast<DWORD_PTR>(newItem);
    else if (!(flags & (MF_SEPARATOR | MF_BITMAP)) && newItem)
        it.text = newItem;
}

// The common end of AppendMenu and InsertMenu. A negative position, or one past the end, appends:
// with 3 items, both -1 and 7 insert at 3. The submenu handle is checked before anything is
// inserted, so a failed call leaves the menu unchanged.
bool insertAt(HMENU h, int pos, UINT flags, UINT_PTR idNewItem, LPCSTR newItem)
{
    HMENU m = checked(h);
    if (!m)
        return false;
    if ((flags & MF_POPUP) && !resolve(reinterpret_cast<HMENU>(idNewItem))) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return false;
    }
    MenuItem it;
    setFromFlags(it, flags, idNewItem, newItem);
    if (pos < 0 || std::size_t(pos) > m->items.size())
        pos = int(m->items.size());
    m->items.insert(m->items.begin() + pos, std::move(it));
    return true;
}

// ---- Windows' menus ----

void destroyMenuTree(HMENU m, int depth);

// Removes one menu from every table and empties its record, but leaves its submenus to the caller.
// Windows that used it as menu bar or system menu lose the reference here, so they do not hold a
// dead handle.
void killMenu(HMENU m)
{
    tables().menus.erase(m);
    tables().menusByLow.erase(low32(m));
    for (auto& [hwnd, wm] : tables().windowMenus) {
        if (wm.bar == m)
            wm.bar = nullptr;
        if (wm.system == m)
            wm.system = nullptr;
    }
    // The object is deleted while the record still exists, because DeleteTempMenu first unhooks it
    // from the handle. Pointers obtained from CMenu::FromHandle are therefore valid only as long
    // as the menu lives.
    if (m->temp)
        DeleteTempMenu(m->temp);
    m->temp = nullptr;
    m->cmenu = nullptr;
    m->items.clear();
    m->items.shrink_to_fit();
    tables().deadMenus.emplace_back(m);
}

void destroyMenuTree(HMENU m, int depth)
{
    if (!tables().menus.count(m) || depth > 32)
        return;
    // The items are copied because killMenu clears the list. Killing the parent before descending
    // also stops a loop: a submenu that leads back to this menu finds it gone from the live table
    // and returns.
    const auto items = m->items;
    killMenu(m);
    for (const MenuItem& it : items)
        if (it.sub)
            destroyMenuTree(it.sub, depth + 1);
}

// ---- The system menu ----
void refreshSystemMenu(HWND hwnd, HMENU m)
{
    const DWORD style = DWORD(GetWindowLongPtr(hwnd, GWL_STYLE));
    const bool minimized = IsIconic(hwnd), maximized = IsZoomed(hwnd);
    // Works by command id, so an entry that the short menu of a dialog does not have is simply not
    // found and the result is ignored. This lets one list of rules serve both forms of the menu.
    auto enable = [&](UINT id, bool on) { EnableMenuItem(m, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    // The entries follow the present window state. For a maximized window with all boxes and a
    // sizing frame, Restore, Minimize and Close are enabled while Move, Size and Maximize are
    // grayed.
    enable(SC_RESTORE, minimized || maximized);
    enable(SC_MOVE, !maximized);
    enable(SC_SIZE, (style & WS_THICKFRAME) && !minimized && !maximized);
    enable(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimized);
    enable(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximized);
    enable(SC_CLOSE, true);
    SetMenuDefaultItem(m, minimized ? SC_RESTORE : SC_CLOSE, FALSE);
}

HMENU makeSystemMenu(HWND hwnd)
{
    const DWORD style = DWORD(GetWindowLongPtr(hwnd, GWL_STYLE));
    HMENU m = CreatePopupMenu();
    // The owner is recorded so that systemMenuOwner can recognize this menu later, when an
    // application tracks it itself and its commands must go out as WM_SYSCOMMAND.
    m->systemOf = hwnd;
    if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
        AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
        AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
        AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
        AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
        AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    } else {
        // A window without minimize and maximize boxes (a dialog) has the short menu.
        AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
        if (style & WS_THICKFRAME)
            AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
    }
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    refreshSystemMenu(hwnd, m);
    return m;
}

// Answers the window only while the link holds in both directions: the menu names the window, and
// the window's entry still names this menu. A menu that was replaced, or whose window is gone,
// gives null.
HWND systemMenuOwner(HMENU m)
{
    if (!m || !m->systemOf)
        return nullptr;
    auto it = tables().windowMenus.find(m->systemOf);
    return (it != tables().windowMenus.end() && it->second.system == m && IsWindow(m->systemOf)) ? m->systemOf : nullptr;
}

// ---- Hooks ----
std::mutex g_hookMutex;
// Lets the message path skip the lock when no hook is installed. It is changed under the hook
// mutex, together with the list it counts.
std::atomic<int> g_hookCount{0};

} // namespace

namespace {

// Copies the thread's hooks under the lock and returns, so that procedures run with the lock
// released and may install or remove hooks themselves. With `after` given, only hooks behind it in
// the list are returned, which are the older ones; an `after` that is not in the list gives an
// empty result.
std::vector<std::pair<HOOKPROC, HHOOK>> hooksOfThread(DWORD thread, HHOOK after)
{
    std::lock_guard lock(g_hookMutex);
    std::vector<std::pair<HOOKPROC, HHOOK>> out;
    bool started = after == nullptr;
    for (HookObject* h : tables().hooks) {
        if (!started) {
            started = h == after;
            continue;
        }
        if (h->live && h->threadId == thread)
            out.emplace_back(h->proc, h);
    }
    return out;
}

} // namespace

// ---- Last error ----
DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD error) { t_lastError = error; }

// ---- Menu handles ----
HMENU CreateMenu()
{
    return newMenu(false);
}

HMENU CreatePopupMenu() { return newMenu(true); }

BOOL DestroyMenu(HMENU menu)
{
    HMENU m = checked(menu);
    if (!m)
        return FALSE;
    // Destroys the submenus as well. A submenu that must survive has to be taken out with
    // RemoveMenu first.
    destroyMenuTree(m, 0);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return resolve(menu) ? TRUE : FALSE; }

HMENU LoadMenu(ResourceModule*, LPCSTR)
{
    // Answers as for a name that is not among the resources, so CMenu::LoadMenu attaches nothing
    // and returns FALSE.
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem)
{
    return insertAt(menu, -1, flags, idNewItem, newItem) ? TRUE : FALSE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem)
{
    HMENU m = checked(menu);
    if (!m)
        return FALSE;
    // 0xFFFFFFFF by position means the end of the menu. By command, the new item goes in front of
    // the item found, in whichever submenu holds it, and not necessarily in the menu that was
    // passed in.
    if (flags & MF_BYPOSITION)
        return insertAt(m, position == 0xFFFFFFFFu ? -1 : int(position), flags, idNewItem, newItem) ? TRUE : FALSE;
    Found f = findByCommand(m, position);
    if (!f.menu) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    return insertAt(f.menu, f.pos, flags, idNewItem, newItem) ? TRUE : FALSE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem)
{
    Found f = findItemOrFail(menu, position, flags);
    if (!f.menu)
        return FALSE;
    if ((flags & MF_POPUP) && !resolve(reinterpret_cast<HMENU>(idNewItem))) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    MenuItem& it = *f.item();
    // The old submenu is noted before the item is overwritten, since afterwards nothing in the
    // item names it. It is destroyed only when it differs from the new one, so setting the same
    // submenu again keeps it alive.
    const HMENU oldSub = liveSub(it);
    const HBITMAP c = it.checked, u = it.unchecked;
    setFromFlags(it, flags, idNewItem, newItem);
    it.checked = c;
    it.unchecked = u;
    // An item that no longer opens its submenu destroys it, as the original does.
    if (oldSub && oldSub != it.sub)
        destroyMenuTree(oldSub, 0);
    return TRUE;
}

BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info)
{
    HMENU m = checked(menu);
    if (!m || !info)
        return FALSE;
    // Unlike InsertMenu, an unknown command id is not an error here: the item is appended to the
    // menu that was passed in. When the id is found, both the menu and the position move to where
    // it lies.
    int pos = -1;
    if (byPosition)
        pos = item == 0xFFFFFFFFu ? -1 : int(std::min<std::size_t>(item, m->items.size()));
    else if (Found f = findByCommand(m, item); f.menu) {
        m = f.menu;
        pos = f.pos;
    }
    if (pos < 0)
        pos = int(m->items.size());
    // An empty item is inserted first and then filled by SetMenuItemInfo, so both calls read the
    // structure by the same rules. If filling fails, the empty item is taken out again and the
    // menu is as before.
    m->items.insert(m->items.begin() + pos, MenuItem{});
    if (!SetMenuItemInfo(m, UINT(pos), TRUE, info)) {
        m->items.erase(m->items.begin() + pos);
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    Found f = findItemOrFail(menu, position, flags);
    if (!f.menu)
        return FALSE;
    // Only the item goes. A submenu it opened stays alive and becomes the caller's to destroy,
    // which is the difference from DeleteMenu.
    f.menu->items.erase(f.menu->items.begin() + f.pos);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    Found f = findItemOrFail(menu, position, flags);
    if (!f.menu)
        return FALSE;
    // The submenu handle is read before the erase, because the item that holds it is gone
    // afterwards. The tree is destroyed last, when no item of this menu refers to it any more.
    const HMENU sub = liveSub(*f.item());
    f.menu->items.erase(f.menu->items.begin() + f.pos);
    if (sub)
        destroyMenuTree(sub, 0);
    return TRUE;
}

int GetMenuItemCount(HMENU menu)
{
    HMENU m = checked(menu);
    return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    HMENU m = resolve(menu);
    if (!m || position < 0 || std::size_t(position) >= m->items.size())
        return 0xFFFFFFFFu;
    const MenuItem& it = m->items[std::size_t(position)];
    // An item that opens a submenu answers 0xFFFFFFFF, as a bad position does, so callers cannot
    // take its shortened handle for a command.
    return it.sub ? 0xFFFFFFFFu : it.id;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags)
{
    Found f = findItem(menu, id, flags);
    if (!f.menu)
        return 0xFFFFFFFFu;
    const MenuItem& it = *f.item();
    if (HMENU sub = liveSub(it))
        return (UINT(std::min<std::size_t>(sub->items.size(), 0xFF)) << 8) | ((it.type | it.state) & 0xFF) | MF_POPUP;
    return it.type | it.state;
}

int GetMenuString(HMENU menu, UINT id, LPSTR buffer, int maxCount, UINT flags)
{
    Found f = findItem(menu, id, flags);
    if (!f.menu) {
        if (buffer && maxCount > 0)
            buffer[0] = '\0';
        return 0;
    }
    const MenuItem& it = *f.item();
    const CString& text = it.text;
    // Without a buffer the length is returned, not counting the terminator. With one, at most
    // maxCount - 1 bytes are copied and the end is always terminated: "Restore" with maxCount 5
    // gives "Rest" and the result 4.
    if (!buffer)
        return text.GetLength();
    if (maxCount <= 0)
        return 0;
    const int n = std::min(maxCount - 1, text.GetLength());
    std::memcpy(buffer, text.c_str(), std::size_t(n));
    buffer[n] = '\0';
    return n;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    HMENU m = resolve(menu);
    if (!m || position < 0 || std::size_t(position) >= m->items.size())
        return nullptr;
    return liveSub(m->items[std::size_t(position)]);
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info)
{
    Found f = findItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!info || !f.menu) {
        // The error goes to the first cause that applies: a null structure, then a missing item in
        // a live menu, then a dead handle.
        SetLastError(!info ? ERROR_INVALID_PARAMETER : resolve(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    const MenuItem& it = *f.item();
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE))
        info->fType = it.type;
    if (info->fMask & MIIM_STATE)
        info->fState = it.state & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
    if (info->fMask & MIIM_ID)
        info->wID = it.id;
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = liveSub(it);
    if (info->fMask & MIIM_CHECKMARKS) {
        info->hbmpChecked = it.checked;
        info->hbmpUnchecked = it.unchecked;
    }
    if (info->fMask & MIIM_DATA)
        info->dwItemData = it.data;
    // MIIM_STRING asks for the text whatever the type. The older MIIM_TYPE gives it only for plain
    // text items, because for the other kinds the text field carries no string.
    const bool wantsText = (info->fMask & MIIM_STRING) ||
                           ((info->fMask & MIIM_TYPE) && !(it.type & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)));
    if (wantsText) {
        const int len = it.text.GetLength();
        // On input cch is the size of the buffer including the terminator, on output the number of
        // bytes copied. Without a buffer it receives the full length, so a caller asks once for
        // the length and then passes that plus one.
        if (info->dwTypeData && info->cch > 0) {
            const int n = std::min(int(info->cch) - 1, len);
            std::memcpy(info->dwTypeData, it.text.c_str(), std::size_t(n));
            info->dwTypeData[n] = '\0';
            info->cch = UINT(n);
        } else {
            info->cch = UINT(len);
        }
    }
    return TRUE;
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info)
{
    Found f = findItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!info || !f.menu) {
        SetLastError(!info ? ERROR_INVALID_PARAMETER : resolve(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    MenuItem& it = *f.item();
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) {
        // Bits outside the known type set are dropped, so values from a caller cannot reach the
        // state flags that GetMenuState merges with the type.
        it.type = info->fType & kTypeBits;
        if ((info->fMask & MIIM_TYPE) && !(info->fType & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)))
            it.text = info->dwTypeData ? info->dwTypeData : "";
    }
    if (info->fMask & MIIM_STATE)
        it.state = (info->fState & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT));
    if (info->fMask & MIIM_SUBMENU) {
        // A null handle is a valid request and turns the item into an ordinary one. Only a handle
        // that is given but not live is refused.
        HMENU sub = info->hSubMenu ? resolve(info->hSubMenu) : nullptr;
        if (info->hSubMenu && !sub) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        it.sub = sub;
        // The id follows the submenu unless the caller sets one itself in the same call, in which
        // case the explicit id below stands.
        if (sub && !(info->fMask & MIIM_ID))
            it.id = low32(sub);
    }
    if (info->fMask & MIIM_ID)
        it.id = info->wID;
    if (info->fMask & MIIM_CHECKMARKS) {
        it.checked = info->hbmpChecked;
        it.unchecked = info->hbmpUnchecked;
    }
    if (info->fMask & MIIM_DATA)
        it.data = info->dwItemData;
    if (info->fMask & MIIM_STRING)
        it.text = info->dwTypeData ? info->dwTypeData : "";
    return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT check)
{
    // The one argument carries both how to find the item and the new mark, so MF_BYPOSITION and
    // MF_CHECKED are read from the same value. The old mark is returned, and 0xFFFFFFFF tells that
    // there is no such item.
    Found f = findItem(menu, id, check);
    if (!f.menu)
        return 0xFFFFFFFFu;
    MenuItem& it = *f.item();
    const DWORD old = it.state & MF_CHECKED;
    it.state = (it.state & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable)
{
    Found f = findItem(menu, id, enable);
    if (!f.menu)
        return -1;
    MenuItem& it = *f.item();
    // The return value is the earlier disabled state, not success: 0 means that the item was
    // enabled, and -1 that it was not found. Both bits are replaced together, so passing neither
    // enables the item.
    const BOOL old = BOOL(it.state & (MF_GRAYED | MF_DISABLED));
    it.state = (it.state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition)
{
    HMENU m = checked(menu);
    if (!m)
        return FALSE;
    Found f;
    if (item != 0xFFFFFFFFu) {
        f = byPosition ? findItem(m, item, MF_BYPOSITION) : Found{};
        // Only the menu's own items are searched here, unlike the other lookups by command, so the
        // default always lies in the menu that was passed in. The value 0xFFFFFFFF skips the
        // search and just removes the default.
        if (!byPosition)
            for (std::size_t i = 0; i < m->items.size(); ++i)
                if (m->items[i].id == item) {
                    f = Found{m, int(i)};
                    break;
                }
        if (!f.menu) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
    }
    // The old default is cleared only after the new item has been found. A failed call thus leaves
    // the earlier default in place, and a menu has one default at most.
    for (MenuItem& it : m->items)
        it.state &= ~MF_DEFAULT;
    if (f.menu)
        f.item()->state |= MF_DEFAULT;
    return TRUE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags)
{
    HMENU m = resolve(menu);
    if (!m)
        return 0xFFFFFFFFu;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (!(it.state & MF_DEFAULT))
            continue;
        // A disabled default counts as none unless GMDI_USEDISABLED is given. The search ends here
        // instead of going on, since no other item can be the default.
        if ((it.state & (MF_GRAYED | MF_DISABLED)) && !(flags & GMDI_USEDISABLED))
            return 0xFFFFFFFFu;
        // With GMDI_GOINTOPOPUPS the default of the opened submenu is preferred. If the submenu
        // has none, the item that opens it is the answer.
        if (HMENU sub = liveSub(it); sub && (flags & GMDI_GOINTOPOPUPS)) {
            const UINT inner = GetMenuDefaultItem(sub, byPosition, flags);
            if (inner != 0xFFFFFFFFu)
                return inner;
        }
        return byPosition ? UINT(i) : it.id;
    }
    return 0xFFFFFFFFu;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    HMENU m = checked(menu);
    if (!m)
        return FALSE;
    bool found = false;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        // The range is compared with positions or with ids, depending on the flags, and submenus
        // are not entered. For a range of 100 to 102 with 101 checked, 101 gets the mark and 100
        // and 102 lose theirs; items outside stay as they are.
        const UINT key = (flags & MF_BYPOSITION) ? UINT(i) : it.id;
        if (key < first || key > last || (it.type & MF_SEPARATOR))
            continue;
        if (key == check) {
            it.state |= MF_CHECKED;
            it.type |= MFT_RADIOCHECK;
            // The result tells whether the item to check was met inside the range. Marks of the
            // others in the range are cleared even when it was not.
            found = true;
        } else {
            it.state &= ~MF_CHECKED;
        }
    }
    return found ? TRUE : FALSE;
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checkedBitmap)
{
    Found f = findItem(menu, position, flags);
    if (!f.menu)
        return FALSE;
    f.item()->checked = checkedBitmap;
    f.item()->unchecked = unchecked;
    return TRUE;
}

// ---- Menus of windows ----
HMENU GetMenu(HWND hwnd)
{
    auto it = tables().windowMenus.find(hwnd);
    if (!IsWindow(hwnd) || it == tables().windowMenus.end())
        return nullptr;
    return resolve(it->second.bar);
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    // Child windows are refused, because only top-level windows carry a menu bar here.
    if (!IsWindow(hwnd) || (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    HMENU m = menu ? checked(menu) : nullptr;
    if (menu && !m)
        return FALSE;
    // The bar set before is not destroyed; it only loses its window and stays the caller's. The
    // bar in place when the window goes away is destroyed with it by MenuWindowGone.
    tables().windowMenus[hwnd].bar = m;
    return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) { return IsWindow(hwnd); }

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Asking for the system menu creates the window's entry and, on first use, the menu. Later
    // calls return the same menu with its entries adjusted to the window state, so items an
    // application has added stay in it until a call with revert.
    WindowMenus& wm = tables().windowMenus[hwnd];
    if (wm.system && !tables().menus.count(wm.system))
        wm.system = nullptr;
    // Reverting destroys the changed menu and returns null; the standard one is built by the next
    // ordinary call.
    if (revert) {
        if (wm.system)
            destroyMenuTree(wm.system, 0);
        wm.system = nullptr;
        return nullptr;
    }
    if (!wm.system)
        wm.system = makeSystemMenu(hwnd);
    else
        refreshSystemMenu(hwnd, wm.system);
    return wm.system;
}

namespace winlayer {
// The window is going away: its menu bar and system menu go with it.
void MenuWindowGone(HWND hwnd)
{
    auto it = tables().windowMenus.find(hwnd);
    if (it == tables().windowMenus.end())
        return;
    // The entry is copied and erased before the menus are destroyed, because killMenu walks the
    // same table. Each menu is tested again, since destroying the bar may already have taken the
    // other one with it.
    const WindowMenus wm = it->second;
    tables().windowMenus.erase(it);
    if (wm.bar && tables().menus.count(wm.bar))
        destroyMenuTree(wm.bar, 0);
    if (wm.system && tables().menus.count(wm.system))
        destroyMenuTree(wm.system, 0);
}
} // namespace winlayer

// ---- Hooks ----
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, ResourceModule*, DWORD threadId)
{
    if (idHook != WH_CALLWNDPROC || !proc) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    auto* h = new HookObject;
    h->proc = proc;
    // A thread id of 0 means the calling thread, so a hook always belongs to exactly one thread.
    h->threadId = threadId ? threadId : GetCurrentThreadId();
    std::lock_guard lock(g_hookMutex);
    // New hooks go to the front, which makes the newest one run first and the older ones follow
    // through CallNextHookEx.
    tables().hooks.insert(tables().hooks.begin(), h);
    ++g_hookCount;
    return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    std::lock_guard lock(g_hookMutex);
    auto it = std::find(tables().hooks.begin(), tables().hooks.end(), hook);
    if (!hook || it == tables().hooks.end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    hook->live = false;
    tables().hooks.erase(it);
    --g_hookCount;
    // Kept: a hook procedure running now may still pass its own handle to CallNextHookEx.
    tables().deadHooks.emplace_back(hook);
    return TRUE;
}

namespace {
// The hook of this thread whose procedure runs now (CallNextHookEx goes on after it, whatever
// handle the procedure passes, as the original does).
thread_local HHOOK t_runningHook = nullptr;

LRESULT runHook(const std::pair<HOOKPROC, HHOOK>& hook, int code, WPARAM wParam, LPARAM lParam)
{
    // The previous value is restored afterwards because a procedure may send messages, which run
    // hooks again inside this call. Without it, CallNextHookEx would go on from the inner hook
    // when the outer procedure continues.
    const HHOOK saved = t_runningHook;
    t_runningHook = hook.second;
    const LRESULT r = hook.first(code, wParam, lParam);
    t_runningHook = saved;
    return r;
}
} // namespace

LRESULT CallNextHookEx(HHOOK, int code, WPARAM wParam, LPARAM lParam)
{
    if (!t_runningHook)
        return 0;
    // Looks for the hook behind the one that runs now. Since runHook makes that one the running
    // hook in turn, each call moves one step along the list, and the last hook gets 0.
    const auto next = hooksOfThread(GetCurrentThreadId(), t_runningHook);
    if (next.empty())
        return 0;
    return runHook(next.front(), code, wParam, lParam);
}

namespace winlayer {
// Runs the thread's WH_CALLWNDPROC hooks for a message sent to a window of this thread.
void CallWndProcHooks(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_hookCount.load(std::memory_order_relaxed) == 0)
        return;
    const auto hooks = hooksOfThread(GetCurrentThreadId(), nullptr);
    if (hooks.empty())
        return;
    CWPSTRUCT cwp;
    cwp.hwnd = hwnd;
    cwp.message = message;
    cwp.wParam = wParam;
    cwp.lParam = lParam;
    // Only the newest hook is called from here. The older ones see the message only if each
    // procedure passes it on, and the result is not used.
    runHook(hooks.front(), HC_ACTION, 0, reinterpret_cast<LPARAM>(&cwp));
}
} // namespace winlayer

// ---- Atoms ----
namespace {
// One name and the number of times it has been added. The spelling of the first caller is kept,
// while comparisons are made in lower case.
struct AtomEntry
{
    std::string name;
    int count = 0;
};
std::mutex g_atomMutex;
std::map<ATOM, AtomEntry>& atoms()
{
    // On the heap and never destroyed, for the same reason as the menu tables: code that runs
    // after main may still release atoms.
    static auto* a = new std::map<ATOM, AtomEntry>;
    return *a;
}

std::string lowered(LPCSTR s)
{
    std::string r(s ? s : "");
    for (auto& ch : r)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return r;
}
} // namespace

ATOM GlobalAddAtom(LPCSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard lock(g_atomMutex);
    const std::string key = lowered(name);
    // A name that is already known, in whatever case, gets one more reference and the same atom:
    // adding "Theme" and then "THEME" gives one atom with a count of 2, which takes two deletions
    // to remove.
    for (auto& [atom, e] : atoms())
        if (lowered(e.name.c_str()) == key) {
            ++e.count;
            return atom;
        }
    // String atoms live in 0xC000..0xFFFF, as on the original platform.
    for (ATOM a = 0xC000; a != 0; ++a)
        if (!atoms().count(a)) {
            atoms()[a] = AtomEntry{name, 1};
            return a;
        }
    // Reached when all 16384 string atoms are in use: the 16-bit counter wraps from 0xFFFF to 0,
    // which ends the search above.
    return 0;
}

ATOM GlobalFindAtom(LPCSTR name)
{
    std::lock_guard lock(g_atomMutex);
    // A null or empty name becomes an empty key. GlobalAddAtom refuses such names, so this lookup
    // misses and reports that the atom was not found.
    const std::string key = lowered(name);
    for (auto& [atom, e] : atoms())
        if (lowered(e.name.c_str()) == key)
            return atom;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
}

ATOM GlobalDeleteAtom(ATOM atom)
{
    std::lock_guard lock(g_atomMutex);
    auto it = atoms().find(atom);
    // Success is 0 and failure gives the atom back, so the result must not be read as a truth
    // value. The name disappears only when its count reaches zero.
    if (it == atoms().end())
        return atom;
    if (--it->second.count <= 0)
        atoms().erase(it);
    return 0;
}

// ---- Non-client metrics ----
namespace {
LOGFONT menuFont(int weight = FW_NORMAL)
{
    LOGFONT lf;
    // A negative height gives the size of the characters themselves, not of the line with its
    // internal leading.
    lf.lfHeight = -11;
    lf.lfWeight = weight;
    lf.lfCharSet = 0;
    std::strncpy(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    return lf;
}
} // namespace

BOOL SystemParametersInfo(UINT action, UINT, void* pv, UINT)
{
    if (action != SPI_GETNONCLIENTMETRICS || !pv) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* m = static_cast<NONCLIENTMETRICS*>(pv);
    // The size must match exactly, so a structure of another layout is refused before anything is
    // written to it.
    if (m->cbSize != sizeof(NONCLIENTMETRICS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    NONCLIENTMETRICS out;
    out.lfCaptionFont = menuFont(FW_BOLD);
    out.lfSmCaptionFont = menuFont(FW_BOLD);
    out.lfMenuFont = menuFont();
    out.lfStatusFont = menuFont();
    out.lfMessageFont = menuFont();
    *m = out;
    return TRUE;
}

// ---- Popup menus ----
namespace {

constexpr COLORREF kMenuColor = RGB(212, 208, 200);
constexpr COLORREF kMenuText = RGB(0, 0, 0);
constexpr COLORREF kHighlight = RGB(10, 36, 106);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);
constexpr COLORREF kGrayText = RGB(128, 128, 128);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kDarkShadow = RGB(64, 64, 64);
constexpr COLORREF kLight = RGB(255, 255, 255);
// The original adds the width of a check mark to what an owner-drawn item measures.
constexpr int kCheckWidth = 12;

// One open menu window. Levels are held by pointer in the tracking, so a Level reference stays
// good while deeper levels are added to the vector; it ends when its own level is closed.
struct Level
{
    HMENU menu = nullptr;
    HWND wnd = nullptr;
    int sel = -1;
    int indexInParent = 0;
    std::vector<RECT> rects; // client coordinates
    // Items whose selection changed since the last paint. An owner-drawn item in this set is drawn
    // with ODA_SELECT, so its owner can redraw just the highlight; the set is emptied after
    // painting.
    std::unordered_set<int> selectChanged; // items to draw with ODA_SELECT
};

// The state of one menu session, from opening to the last closed window. It lives on the stack of
// runMenu, and handlers talk to the loop by setting `done` and the choice fields here.
struct Tracking
{
    HWND owner = nullptr;
    UINT flags = 0;
    bool system = false;
    bool trackPopup = true; // TrackPopupMenu (not the window's own system-menu loop)
    std::vector<std::unique_ptr<Level>> levels;
    bool done = false;
    bool chosen = false;
    UINT cmd = 0;
    LPARAM cmdPoint = 0;
};
// Set exactly while runMenu is active, which makes it the test for an open menu. As a second
// runMenu is refused while it is set, it stays the same across messages sent to the owner.
Tracking* g_track = nullptr;

thread_local AFX_THREAD_STATE t_threadState;

Level* levelOf(HWND wnd)
{
    if (!g_track)
        return nullptr;
    for (auto& l : g_track->levels)
        if (l->wnd == wnd)
            return l.get();
    return nullptr;
}

int levelIndex(const Level* level)
{
    for (std::size_t i = 0; g_track && i < g_track->levels.size(); ++i)
        if (g_track->levels[i].get() == level)
            return int(i);
    return -1;
}

UINT sysFlag() { return g_track && g_track->system ? MF_SYSMENU : 0; }

bool selectable(const MenuItem& it) { return !(it.type & MF_SEPARATOR); }
bool enabled(const MenuItem& it) { return !(it.state & (MF_GRAYED | MF_DISABLED)); }

// The label ends at the first tab, while the shortcut text starts after the last one.
// "&Close\tAlt+F4" splits into "&Close" and "Alt+F4".
CString labelOf(const CString& text)
{
    const int tab = text.Find('\t');
    return tab < 0 ? text : text.Left(tab);
}
CString accelOf(const CString& text)
{
    const int tab = text.ReverseFind('\t');
    return tab < 0 ? CString() : text.Mid(tab + 1);
}

// The mnemonic of a text: the character after a single '&' (0 when none).
char32_t mnemonicOf(const CString& text)
{
    const QString s = QString::fromUtf8(labelOf(text).c_str());
    // A doubled "&&" is a literal ampersand and is stepped over as a pair: "A&&B &Cut" gives 'c'.
    // The loop stops one character early, so an ampersand at the very end marks nothing.
    for (int i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != QLatin1Char('&'))
            continue;
        if (s[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return s[i + 1].toLower().unicode();
    }
    return 0;
}

QFont plainFont(bool bold)
{
    LOGFONT lf = menuFont(bold ? FW_BOLD : FW_NORMAL);
    return QFontFromLogFont(lf);
}

// Measures the items of a level (WM_MEASUREITEM to the owner for owner-drawn ones) and lays
// them out one under the other; answers the client size.
SIZE layoutLevel(Level& level)
{
    HMENU m = level.menu;
    level.rects.clear();
    int width = 0, y = 0;
    std::vector<int> heights;
    const QFontMetrics fm(plainFont(false));
    const QFontMetrics fmBold(plainFont(true));
    for (std::size_t i = 0; i < m->items.size() && tables().menus.count(m); ++i) {
        // The item is copied because the owner may change the menu while it handles
        // WM_MEASUREITEM, which could move or remove the entry. The loop condition also checks
        // each time that the menu still exists.
        const MenuItem it = m->items[i];
        int w = 0, h = 0;
        if (it.type & MF_OWNERDRAW) {
            MEASUREITEMSTRUCT mis;
            mis.CtlType = ODT_MENU;
            mis.CtlID = 0;
            mis.itemID = it.id;
            mis.itemData = it.data;
            if (IsWindow(g_track->owner))
                SendMessage(g_track->owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
            // The owner's width does not include the check mark column, so that is added here; the
            // height is taken as given.
            w = int(mis.itemWidth) + kCheckWidth;
            h = int(mis.itemHeight);
        } else if (it.type & MF_SEPARATOR) {
            h = 8;
        } else {
            const QFontMetrics& f = (it.state & MF_DEFAULT) ? fmBold : fm;
            const QString label = QString::fromUtf8(labelOf(it.text).c_str()).remove(QLatin1Char('&'));
            const QString accel = QString::fromUtf8(accelOf(it.text).c_str());
            // The width is a left column of 20 for the mark, the label, a gap of 24 with the
            // shortcut where there is one, and 20 at the right for the arrow. A default item is
            // measured in bold, as it is drawn, so its text is not cut.
            w = 20 + f.horizontalAdvance(label) + (accel.isEmpty() ? 0 : 24 + f.horizontalAdvance(accel)) + 20;
            h = std::max(17, f.height() + 6);
        }
        width = std::max(width, w);
        heights.push_back(h);
    }
    for (int h : heights) {
        // The right edge is filled in later, when the widest item is known. A 17 pixel item
        // followed by a separator gives rows from 0 to 17 and from 17 to 25.
        level.rects.push_back(RECT{0, y, 0, y + h});
        y += h;
    }
    width = std::max(width, 40);
    for (RECT& r : level.rects)
        r.right = width;
    return SIZE{width, std::max(y, 4)};
}

// Draws the items of a level whose rectangles meet the clip (all when null).
void paintItems(Level& level, HDC dc, const RECT* clip, bool useSelectAction)
{
    if (!dc)
        return;
    HMENU m = level.menu;
    CDC* cdc = CDC::FromHandle(dc);
    // Items are as wide as the client area the window ended up with (a hook may have changed it).
    RECT client{0, 0, 0, 0};
    GetClientRect(level.wnd, &client);
    // The owner may change or destroy the menu while it draws, so the menu and both lengths are
    // tested on every pass and the item below is a copy.
    for (std::size_t i = 0; i < level.rects.size() && tables().menus.count(m) && i < m->items.size(); ++i) {
        RECT r = level.rects[i];
        if (client.right > 0)
            r.right = client.right;
        if (clip && (r.bottom <= clip->top || r.top >= clip->bottom))
            continue;
        const MenuItem it = m->items[i];
        const bool selected = level.sel == int(i);
        const bool selectOnly = useSelectAction && level.selectChanged.count(int(i));
        if (it.type & MF_OWNERDRAW) {
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_MENU;
            dis.CtlID = 0;
            dis.itemID = it.id;
            dis.itemAction = selectOnly ? ODA_SELECT : ODA_DRAWENTIRE;
            dis.itemState = (selected ? ODS_SELECTED : 0) | ((it.state & MF_GRAYED) ? ODS_GRAYED : 0) |
                            ((it.state & MF_DISABLED) ? ODS_DISABLED : 0) | ((it.state & MF_CHECKED) ? ODS_CHECKED : 0) |
                            ((it.state & MF_DEFAULT) ? ODS_DEFAULT : 0);
            // A menu has no item window, so this field carries the menu handle.
            // DrawMenuItemDefault and MenuFromItemHandle turn it back into the menu.
            dis.hwndItem = reinterpret_cast<HWND>(m);
            dis.hDC = dc;
            dis.rcItem = r;
            dis.itemData = it.data;
            if (g_track && IsWindow(g_track->owner))
                SendMessage(g_track->owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
            continue;
        }
        if (it.type & MF_SEPARATOR) {
            cdc->FillSolidRect(&r, kMenuColor);
            // The groove is two lines around the middle. In a separator 8 high that starts at 0,
            // the dark line is at 3 and the light one at 4.
            const int y = (r.top + r.bottom) / 2 - 1;
            cdc->FillSolidRect(r.left + 1, y, r.right - r.left - 2, 1, kShadow);
            cdc->FillSolidRect(r.left + 1, y + 1, r.right - r.left - 2, 1, kLight);
            continue;
        }
        const bool on = selected;
        cdc->FillSolidRect(&r, on ? kHighlight : kMenuColor);
        CFont font;
        LOGFONT lf = menuFont((it.state & MF_DEFAULT) ? FW_BOLD : FW_NORMAL);
        font.CreateFontIndirect(&lf);
        CFont* oldFont = cdc->SelectObject(&font);
        const int oldMode = cdc->SetBkMode(TRANSPARENT);
        // Disabled wins over selected: a grayed item under the selection keeps gray text on the
        // highlight colour.
        const COLORREF oldColor = cdc->SetTextColor(!enabled(it) ? kGrayText : on ? kHighlightText : kMenuText);
        if (it.state & MF_CHECKED) {
            RECT c{r.left + 2, r.top, r.left + 18, r.bottom};
            cdc->DrawText((it.type & MFT_RADIOCHECK) ? "\xE2\x97\x8F" : "\xE2\x9C\x93", -1, &c,
                          DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        RECT t{r.left + 20, r.top, r.right - 16, r.bottom};
        const CString label = labelOf(it.text), accel = accelOf(it.text);
        cdc->DrawText(label, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (!accel.IsEmpty())
            cdc->DrawText(accel, &t, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (liveSub(it)) {
            RECT a{r.right - 14, r.top, r.right - 4, r.bottom};
            cdc->DrawText("\xE2\x96\xB8", -1, &a, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        cdc->SetTextColor(oldColor);
        cdc->SetBkMode(oldMode);
        // The previous font is selected back before the local CFont goes out of scope, so the
        // device context does not keep a font that is being destroyed.
        cdc->SelectObject(oldFont);
    }
    if (useSelectAction)
        level.selectChanged.clear();
}

// The styles a menu window is made with.
constexpr DWORD kMenuWindowStyle = WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS;
constexpr DWORD kMenuWindowExStyle = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

// The frame a menu window keeps by its styles: 1 for WS_BORDER, 2 more for a raised edge.
int frameWidthOf(DWORD style, DWORD ex)
{
    // The menu window styles give 1 + 2 = 3 pixels on each side. The two extended styles count
    // once, however many of them are set.
    return ((style & WS_BORDER) ? 1 : 0) + ((ex & (WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE)) ? 2 : 0);
}

int frameWidth(HWND h)
{
    return frameWidthOf(DWORD(GetWindowLongPtr(h, GWL_STYLE)), DWORD(GetWindowLongPtr(h, GWL_EXSTYLE)));
}

void paintPlainFrame(HWND h, HDC dc)
{
    RECT w;
    if (!dc || !GetWindowRect(h, &w))
        return;
    CDC* cdc = CDC::FromHandle(dc);
    // The rectangle starts at 0,0 because the frame is drawn in window coordinates, not client
    // ones. Each ring is drawn only if the current styles leave room for it, so a window whose
    // frame styles were removed gets none.
    RECT r{0, 0, w.right - w.left, w.bottom - w.top};
    const int width = frameWidth(h);
    if (width >= 1)
        cdc->Draw3dRect(&r, kMenuColor, kDarkShadow);
    if (width >= 2) {
        RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        cdc->Draw3dRect(&in, kLight, kShadow);
    }
    if (width >= 3) {
        RECT in{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
        cdc->Draw3dRect(&in, kMenuColor, kMenuColor);
    }
}

LRESULT menuWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);

void redrawItem(Level& level, int index)
{
    if (index < 0 || std::size_t(index) >= level.rects.size())
        return;
    level.selectChanged.insert(index);
    // The background is not erased, since the item's own drawing covers the row.
    InvalidateRect(level.wnd, &level.rects[std::size_t(index)], FALSE);
}

void closeLevelsFrom(std::size_t first);
bool openSubmenu(Level& level, int index, bool selectFirst);

void sendMenuSelect(Level& level)
{
    if (!g_track || !IsWindow(g_track->owner))
        return;
    HMENU m = level.menu;
    // Without a selection the flags are 0 and the menu is still named. That differs from the
    // message at the end of tracking, which has flags 0xFFFF and no menu.
    if (level.sel < 0 || std::size_t(level.sel) >= m->items.size()) {
        SendMessage(g_track->owner, WM_MENUSELECT, MAKEWPARAM(0, 0), reinterpret_cast<LPARAM>(m));
        return;
    }
    const MenuItem& it = m->items[std::size_t(level.sel)];
    const bool popup = liveSub(it) != nullptr;
    const UINT flags = (it.type | it.state | MF_HILITE | sysFlag() | (popup ? MF_POPUP : 0)) & 0xFFFF;
    // For an item that opens a submenu the low word is its position, for any other its command id.
    // The flags tell the owner which of the two it got.
    SendMessage(g_track->owner, WM_MENUSELECT, MAKEWPARAM(popup ? level.sel : int(it.id), flags), reinterpret_cast<LPARAM>(m));
}

// The one place that changes the highlight with all that belongs to it: the state bits of both
// items, the repaint of both rows and the message to the owner. An index of -1 removes the
// selection, and a repeated index does nothing, so mouse moves within one item send no messages.
void select(Level& level, int index)
{
    if (index == level.sel)
        return;
    const int old = level.sel;
    level.sel = index;
    HMENU m = level.menu;
    if (old >= 0 && std::size_t(old) < m->items.size())
        m->items[std::size_t(old)].state &= ~MF_HILITE;
    if (index >= 0 && std::size_t(index) < m->items.size())
        m->items[std::size_t(index)].state |= MF_HILITE;
    redrawItem(level, old);
    redrawItem(level, index);
    sendMenuSelect(level);
}

int itemAt(const Level& level, POINT client)
{
    for (std::size_t i = 0; i < level.rects.size(); ++i) {
        const RECT& r = level.rects[i];
        // The right and bottom edges are outside, so rows that touch do not overlap: with rows 0
        // to 17 and 17 to 25, y = 17 belongs to the second.
        if (client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom)
            return int(i);
    }
    return -1;
}

void choose(Level& level, int index, LPARAM point)
{
    HMENU m = level.menu;
    if (!g_track || index < 0 || std::size_t(index) >= m->items.size())
        return;
    const MenuItem& it = m->items[std::size_t(index)];
    if (!selectable(it) || !enabled(it))
        return;
    // An item with a submenu is never a final choice; choosing it opens the submenu with its first
    // item selected.
    if (liveSub(it)) {
        openSubmenu(level, index, true);
        return;
    }
    // Only records the choice. The loop in runMenu sees `done`, closes the windows and then posts
    // the command, so the command arrives when no menu is open any more.
    g_track->chosen = true;
    g_track->cmd = it.id;
    g_track->cmdPoint = point;
    g_track->done = true;
}

void cancelAll()
{
    if (g_track)
        g_track->done = true;
}

// Places and shows a menu window: SetWindowPos sends WM_WINDOWPOSCHANGING (where a hook may
// change the place) and WM_WINDOWPOSCHANGED.
void placeWindow(HWND h, int x, int y, int cx, int cy, UINT flags) { SetWindowPos(h, HWND_TOP, x, y, cx, cy, flags); }

QRect screenAt(QPoint p)
{
    QScreen* s = QGuiApplication::screenAt(p);
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14);
}

// Opens a level: WM_INITMENUPOPUP, the window, measuring, placing and showing.
Level* openLevel(HMENU menu, int indexInParent, int x, int y, UINT align, const RECT* parentItem)
{
    Tracking* t = g_track;
    auto level = std::make_unique<Level>();
    level->menu = menu;
    level->indexInParent = indexInParent;
    Level* l = level.get();
    // The level joins the stack before the owner hears of it, so that closing the levels also
    // sends the matching WM_UNINITMENUPOPUP if the opening stops halfway.
    t->levels.push_back(std::move(level));
    if (IsWindow(t->owner))
        SendMessage(t->owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(indexInParent, t->system ? 1 : 0));
    // The owner may fill, change, destroy or end the menu in its handler, so all of this is tested
    // again. Measuring comes later for the same reason: it must see the items as the handler left
    // them.
    if (!g_track || g_track != t || t->done || !tables().menus.count(menu))
        return nullptr;
    HWND owner = IsWindow(t->owner) ? t->owner : nullptr;
    HWND h = CreateWindowEx(kMenuWindowExStyle, kMenuWindowClass, "", kMenuWindowStyle, x, y, 0, 0, owner, 0, nullptr);
    if (!h)
        return nullptr;
    // Set only when creation returns, so levelOf does not find the level for messages sent during
    // creation and the window procedure answers those without items.
    l->wnd = h;
    if (QWidget* outer = GetWindowOuterWidget(h)) {
        // A menu never takes the activation or the keyboard focus from its owner.
        outer->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                              Qt::WindowDoesNotAcceptFocus);
        outer->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    const SIZE client = layoutLevel(*l);
    if (!IsWindow(h) || t->done)
        return l;
    // Sized for the frame of the class's own styles, whatever a hook made of them since its
    // WM_CREATE: a theme that takes that frame away also takes its width off the window.
    const int f = frameWidthOf(kMenuWindowStyle, kMenuWindowExStyle);
    int cx = client.cx + 2 * f, cy = client.cy + 2 * f;
    const QRect screen = screenAt(QPoint(x, y));
    if (parentItem) {
        // A submenu opens to the right of its item, or to the left where the screen ends.
        x = parentItem->right - 3;
        y = parentItem->top - f;
        if (x + cx > screen.right() + 1)
            x = std::max(screen.left(), int(parentItem->left) - cx + 3);
    } else {
        if (align & TPM_RIGHTALIGN)
            x -= cx;
        else if (align & TPM_CENTERALIGN)
            x -= cx / 2;
        if (align & TPM_BOTTOMALIGN)
            y -= cy;
        else if (align & TPM_VCENTERALIGN)
            y -= cy / 2;
        // QRect::right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919, a
        // menu 120 wide at x = 1900 is moved to 1800.
        if (x + cx > screen.right() + 1)
            x = screen.right() + 1 - cx;
    }
    if (y + cy > screen.bottom() + 1)
        y = std::max(screen.top(), screen.bottom() + 1 - cy);
    // The left and top limits come last, so a menu larger than the screen shows its beginning and
    // runs off at the far end.
    x = std::max(x, screen.left());
    y = std::max(y, screen.top());
    placeWindow(h, x, y, cx, cy, SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
    return l;
}

void closeLevel(Level& level)
{
    HWND h = level.wnd;
    if (IsWindow(h)) {
        ShowWindow(h, SW_HIDE);
        DestroyWindow(h);
    }
    // The owner gets this after the window is gone, once for each WM_INITMENUPOPUP, and from the
    // innermost level outward.
    if (g_track && IsWindow(g_track->owner))
        SendMessage(g_track->owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(level.menu),
                    MAKELPARAM(0, g_track->system ? MF_SYSMENU : 0));
    if (tables().menus.count(level.menu))
        for (MenuItem& it : level.menu->items)
            it.state &= ~MF_HILITE;
}

void closeLevelsFrom(std::size_t first)
{
    while (g_track && g_track->levels.size() > first) {
        // The level is taken off the stack before it is closed, so messages during the destruction
        // of its window no longer find it. The size is read again each time because closing sends
        // messages to the owner.
        std::unique_ptr<Level> l = std::move(g_track->levels.back());
        g_track->levels.pop_back();
        closeLevel(*l);
    }
}

bool openSubmenu(Level& level, int index, bool selectFirst)
{
    HMENU m = level.menu;
    if (!g_track || index < 0 || std::size_t(index) >= m->items.size())
        return false;
    HMENU sub = liveSub(m->items[std::size_t(index)]);
    if (!sub || !enabled(m->items[std::size_t(index)]))
        return false;
    const int li = levelIndex(&level);
    if (li < 0)
        return false;
    // If this submenu is already open, only the levels behind it are closed. Moving the mouse back
    // onto its item therefore does not make it flicker or initialize it again.
    if (std::size_t(li + 1) < g_track->levels.size() && g_track->levels[std::size_t(li) + 1]->menu == sub) {
        closeLevelsFrom(std::size_t(li) + 2);
    } else {
        closeLevelsFrom(std::size_t(li) + 1);
        RECT item = level.rects[std::size_t(index)];
        POINT a{item.left, item.top}, b{item.right, item.bottom};
        ClientToScreen(level.wnd, &a);
        ClientToScreen(level.wnd, &b);
        RECT screenItem{a.x, a.y, b.x, b.y};
        if (!openLevel(sub, index, b.x, a.y, 0, &screenItem))
            return false;
    }
    if (selectFirst && g_track && !g_track->levels.empty()) {
        // The child is the last level here, because deeper ones were closed above, whether it was
        // just opened or already there.
        Level& child = *g_track->levels.back();
        for (std::size_t i = 0; i < child.menu->items.size(); ++i)
            if (selectable(child.menu->items[i])) {
                select(child, int(i));
                break;
            }
    }
    return true;
}

Level* innermost() { return g_track && !g_track->levels.empty() ? g_track->levels.back().get() : nullptr; }

void moveSelection(Level& level, int step)
{
    const int n = int(level.menu->items.size());
    if (n == 0)
        return;
    int i = level.sel;
    for (int tries = 0; tries < n; ++tries) {
        // Adding n before the modulus keeps the value positive. With 4 items, going down from 3
        // gives (3 + 1 + 4) % 4 = 0 and going up from 0 gives 3; with nothing selected, the start
        // is the first or the last item.
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        // Only separators are skipped. Disabled items can be selected, and choose refuses them.
        if (selectable(level.menu->items[std::size_t(i)])) {
            select(level, i);
            return;
        }
    }
}

// Handles a typed character in the innermost menu. One matching mnemonic runs the item at once,
// several only move the selection among them, and none asks the owner. Owner-drawn items do not
// take part, since their text is known only to the owner, which answers WM_MENUCHAR for them.
void menuChar(Level& level, char32_t ch)
{
    HMENU m = level.menu;
    const char32_t key = QChar::toLower(ch);
    std::vector<int> matches;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (!(it.type & (MF_OWNERDRAW | MF_SEPARATOR | MF_BITMAP)) && mnemonicOf(it.text) == key)
            matches.push_back(int(i));
    }
    if (matches.size() == 1) {
        select(level, matches.front());
        choose(level, matches.front(), 0);
        return;
    }
    if (matches.size() > 1) {
        // Several items share the key: the next one after the selection is selected.
        auto next = std::find_if(matches.begin(), matches.end(), [&](int i) { return i > level.sel; });
        // With matches at 1, 4 and 6 and the selection on 4, the key goes to 6, and the next press
        // wraps round to 1.
        select(level, next == matches.end() ? matches.front() : *next);
        return;
    }
    if (!g_track || !IsWindow(g_track->owner))
        return;
    const LRESULT answer = SendMessage(g_track->owner, WM_MENUCHAR, MAKEWPARAM(int(ch & 0xFFFF), MF_POPUP | sysFlag()),
                                       reinterpret_cast<LPARAM>(m));
    // The owner may have closed this level or opened another while answering, and its answer is
    // then no longer about the current menu.
    if (!g_track || innermost() != &level)
        return;
    // The answer holds the action in its high word and the item position in its low word.
    // Positions past the end are ignored.
    const UINT code = HIWORD(DWORD(answer));
    const int pos = int(LOWORD(DWORD(answer)));
    switch (code) {
    case MNC_CLOSE: cancelAll(); break;
    case MNC_EXECUTE:
        if (std::size_t(pos) < m->items.size()) {
            select(level, pos);
            choose(level, pos, 0);
        }
        break;
    case MNC_SELECT:
        if (std::size_t(pos) < m->items.size())
            select(level, pos);
        break;
    default: break;
    }
}

void keyDown(UINT vk, const QString& text)
{
    Level* level = innermost();
    if (!level)
        return;
    switch (vk) {
    case VK_DOWN: moveSelection(*level, 1); return;
    case VK_UP: moveSelection(*level, -1); return;
    case VK_HOME: level->sel = -1; moveSelection(*level, 1); return;
    case VK_END: level->sel = -1; moveSelection(*level, -1); return;
    case VK_RETURN:
        if (level->sel >= 0)
            choose(*level, level->sel, 0);
        return;
    case VK_ESCAPE:
        // Escape goes back one level and ends the whole menu only at the first one. The left arrow
        // goes back the same way, but does nothing at the first level.
        if (g_track->levels.size() > 1)
            closeLevelsFrom(g_track->levels.size() - 1);
        else
            cancelAll();
        return;
    case VK_RIGHT:
        if (level->sel >= 0)
            openSubmenu(*level, level->sel, true);
        return;
    case VK_LEFT:
        if (g_track->levels.size() > 1)
            closeLevelsFrom(g_track->levels.size() - 1);
        return;
    case VK_MENU: return;
    default: break;
    }
    // Keys without a fixed meaning come here with the text they produced. Control characters below
    // 0x20 are dropped, so Ctrl combinations do not count as mnemonics.
    if (!text.isEmpty()) {
        const char32_t ch = text.toUcs4().value(0);
        if (ch >= 0x20)
            menuChar(*level, ch);
    }
}

UINT keyOf(const QKeyEvent* ke)
{
    switch (ke->key()) {
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Alt: return VK_MENU;
    default: return 0;
    }
}

// While a menu is up the keyboard is the menu's, and a click outside its windows closes it.
class MenuInputFilter : public QObject
{
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Once the menu is ending, input goes its normal way again, although the filter is still
        // installed until runMenu cleans up.
        if (!g_track || g_track->done)
            return false;
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(e);
            keyDown(keyOf(ke), ke->text());
            // Key events are swallowed even if the menu has no use for them, so nothing typed
            // reaches the control that keeps the focus behind the menu.
            return true;
        }
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w)
                return false;
            const HWND h = WindowFromWidgetOrAncestor(w);
            // Presses inside a menu window go on to its window procedure, which acts when the
            // button is released. A press elsewhere closes the menu and is swallowed, so it does
            // not also work on what lies under it.
            if (h && levelOf(h))
                return false;
            cancelAll();
            return true;
        }
        default: return false;
        }
    }
};

// The menu loop: a nested message loop on this thread until the menu ends.
UINT runMenu(HMENU menu, UINT flags, int x, int y, HWND owner, bool system, bool trackPopup, bool selectFirst)
{
    // A menu opened while another is up is refused, so everything else in the file can rely on a
    // single tracking.
    if (g_track || !tables().menus.count(menu)) {
        SetLastError(g_track ? ERROR_INVALID_PARAMETER : ERROR_INVALID_MENU_HANDLE);
        return 0;
    }
    Tracking track;
    track.owner = owner;
    track.flags = flags;
    track.system = system;
    track.trackPopup = trackPopup;
    g_track = &track;
    AFX_THREAD_STATE* state = AfxGetThreadState();
    // The tracking fields are saved and put back at the end. MeasureMenuItemDefault reads them to
    // find which menu an owner-drawn item belongs to, so they must be set before the first level
    // is measured.
    const AFX_THREAD_STATE savedState = *state;
    state->m_hTrackingMenu = menu;
    state->m_hTrackingWindow = owner;

    MenuInputFilter filter;
    QCoreApplication* app = QCoreApplication::instance();
    if (app)
        app->installEventFilter(&filter);
    QMetaObject::Connection stateConn;
    if (auto* gui = qobject_cast<QGuiApplication*>(app))
        stateConn = QObject::connect(gui, &QGuiApplication::applicationStateChanged, gui, [](Qt::ApplicationState s) {
            // The desktop took the activation elsewhere: the menu goes, as on the original platform.
            if (s == Qt::ApplicationInactive && QGuiApplication::platformName() != QLatin1String("offscreen"))
                cancelAll();
        });

    if (IsWindow(owner))
        SendMessage(owner, WM_ENTERMENULOOP, trackPopup ? TRUE : FALSE, 0);
    // The handler of WM_ENTERMENULOOP may already have called EndMenu; then no level is opened and
    // the closing steps below still run.
    Level* top = track.done ? nullptr : openLevel(menu, 0, x, y, flags, nullptr);
    if (top && selectFirst)
        moveSelection(*top, 1);
    bool idleDue = true;
    while (!track.done && top && !track.levels.empty()) {
        // The owner or the first menu window may be destroyed by any message handled in the loop.
        // This is tested at each turn, before either of them is used.
        if (!IsWindow(owner) || !IsWindow(track.levels.front()->wnd)) {
            track.done = true;
            break;
        }
        // The owner gets WM_ENTERIDLE once before each pump step. After it the conditions are
        // tested afresh, because the handler may have ended the menu.
        if (idleDue) {
            idleDue = false;
            SendMessage(owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(innermost()->wnd));
            continue;
        }
        if (!PumpOneMessage()) {
            // WM_QUIT ends the menu; the quit goes on to the outer loop.
            const int code = AfxGetThread() ? AfxGetThread()->m_nExitCode : 0;
            ::PostQuitMessage(code);
            track.done = true;
            break;
        }
        idleDue = true;
    }

    if (IsWindow(owner))
        SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // The levels must be closed while g_track is still set, since both the loop that closes them
    // and the messages to the owner depend on it.
    closeLevelsFrom(0);
    if (app)
        app->removeEventFilter(&filter);
    if (stateConn)
        QObject::disconnect(stateConn);
    *state = savedState;
    // Cleared before WM_EXITMENULOOP, so the owner may open another menu from that handler.
    g_track = nullptr;
    if (IsWindow(owner))
        SendMessage(owner, WM_EXITMENULOOP, trackPopup ? TRUE : FALSE, 0);

    if (!track.chosen)
        return 0;
    // The command is posted, not sent, so the owner handles it after this function has returned.
    // With TPM_RETURNCMD or TPM_NONOTIFY nothing is posted and the caller gets the id only as the
    // result.
    if (!(flags & TPM_RETURNCMD) && !(flags & TPM_NONOTIFY) && IsWindow(owner)) {
        if (system)
            PostMessage(owner, WM_SYSCOMMAND, track.cmd, track.cmdPoint);
        else
            PostMessage(owner, WM_COMMAND, MAKEWPARAM(int(track.cmd), 0), 0);
    }
    return track.cmd;
}

LRESULT menuWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCALCSIZE: {
        if (!lParam)
            return 0;
        RECT& r = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
        const int f = frameWidth(h);
        r.left += f;
        r.top += f;
        // A menu window is created with no size, so taking the frame off both sides would turn the
        // rectangle inside out. For a width of 0 and a frame of 3, left becomes 3 and right is
        // held at 3 instead of -3.
        r.right = std::max(r.left, r.right - f);
        r.bottom = std::max(r.top, r.bottom - f);
        return 0;
    }
    case WM_NCPAINT: {
        // A wParam of 1 asks for the whole frame; any other value is the region to paint.
        HDC dc = wParam == 1 ? GetWindowDC(h) : GetDCEx(h, reinterpret_cast<void*>(wParam), DCX_WINDOW | DCX_INTERSECTRGN);
        paintPlainFrame(h, dc);
        if (dc)
            ReleaseDC(h, dc);
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT c;
        if (wParam && GetClientRect(h, &c))
            CDC::FromHandle(reinterpret_cast<HDC>(wParam))->FillSolidRect(&c, kMenuColor);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        if (Level* l = levelOf(h))
            paintItems(*l, dc, &ps.rcPaint, true);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        // Printing draws all items completely and leaves the set of changed selections alone, so
        // the next real paint still knows what to redraw.
        if (Level* l = levelOf(h))
            paintItems(*l, reinterpret_cast<HDC>(wParam), nullptr, false);
        return 0;
    case WM_PRINT: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        if (!dc)
            return 0;
        if ((lParam & PRF_CHECKVISIBLE) && !IsWindowVisible(h))
            return 0;
        if (lParam & PRF_NONCLIENT)
            paintPlainFrame(h, dc);
        RECT w, c;
        POINT origin{0, 0};
        if (GetWindowRect(h, &w) && GetClientRect(h, &c) && ClientToScreen(h, &origin)) {
            CDC* cdc = CDC::FromHandle(dc);
            const int saved = cdc->SaveDC();
            // The frame was drawn from the window corner. For the content the origin moves to the
            // client area, and the saved state is restored afterwards so the caller's device
            // context is unchanged.
            cdc->OffsetViewportOrg(origin.x - w.left, origin.y - w.top);
            cdc->IntersectClipRect(&c);
            if (lParam & PRF_ERASEBKGND)
                SendMessage(h, WM_ERASEBKGND, wParam, 0);
            if (lParam & PRF_CLIENT)
                SendMessage(h, WM_PRINTCLIENT, wParam, lParam);
            cdc->RestoreDC(saved);
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        Level* l = levelOf(h);
        if (!l)
            return 0;
        const int i = itemAt(*l, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (i < 0)
            return 0;
        const MenuItem& it = l->menu->items[std::size_t(i)];
        if (!selectable(it)) {
            select(*l, -1);
            return 0;
        }
        // The pointer over a level closes the deeper levels that do not belong to its item.
        const int li = levelIndex(l);
        // This runs before the selection changes, while l->sel still names the item whose submenu
        // is open. Moving within that item leaves its submenu alone.
        if (li >= 0 && std::size_t(li) + 1 < g_track->levels.size() && i != l->sel)
            closeLevelsFrom(std::size_t(li) + 1);
        select(*l, i);
        if (liveSub(it))
            openSubmenu(*l, i, false);
        return 0;
    }
    case WM_LBUTTONUP: {
        Level* l = levelOf(h);
        if (!l)
            return 0;
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const int i = itemAt(*l, p);
        if (i >= 0) {
            // The point is converted to screen coordinates because it travels with the choice and
            // becomes the lParam of WM_SYSCOMMAND for a system menu.
            POINT s = p;
            ClientToScreen(h, &s);
            select(*l, i);
            choose(*l, i, MAKELPARAM(s.x, s.y));
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEACTIVATE: return 0;
    default: return DefWindowProc(h, message, wParam, lParam);
    }
}

// The window's system menu, opened below its icon or at a point.
void trackSystemMenu(HWND hwnd, int x, int y, bool byKeyboard)
{
    HWND top = GetTopLevelWindow(hwnd);
    if (!IsWindow(top) || g_track)
        return;
    HMENU m = GetSystemMenu(top, FALSE);
    if (!m)
        return;
    // Marked as the window's own menu loop, so the enter and exit messages carry FALSE and the
    // choice arrives as WM_SYSCOMMAND. Opened from the keyboard, the first entry is selected at
    // once.
    runMenu(m, TPM_LEFTALIGN | TPM_TOPALIGN, x, y, top, true, false, byKeyboard);
}

POINT belowIcon(HWND top)
{
    RECT w{0, 0, 0, 0};
    GetWindowRect(top, &w);
    POINT c{0, 0};
    ClientToScreen(top, &c);
    // The menu opens at the left edge of the window and at the top of its client area, which lies
    // under the caption. The maximum keeps the point from lying above the window.
    return POINT{w.left, std::max(c.y, w.top)};
}

} // namespace

// Must run before the first menu opens, because openLevel creates its windows from this class.
void RegisterMenuWindowClass()
{
    WindowClassInfo info;
    info.name = kMenuWindowClass;
    info.proc = &menuWindowProc;
    RegisterWindowClass(info);
}

HMENU MenuFromItemId(UINT itemID) { return resolve(reinterpret_cast<HMENU>(std::uintptr_t(itemID))); }

HMENU MenuFromItemHandle(HWND hwndItem) { return resolve(reinterpret_cast<HMENU>(hwndItem)); }

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT)
{
    HMENU m = checked(menu);
    if (!m)
        return FALSE;
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (g_track) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A system menu tracked by the application itself still sends WM_SYSCOMMAND, provided that the
    // owner belongs to the window the menu was made for. For any other owner its commands go out
    // as WM_COMMAND.
    const bool system = systemMenuOwner(m) != nullptr && GetTopLevelWindow(owner) == systemMenuOwner(m);
    const UINT cmd = runMenu(m, flags, x, y, owner, system, true, false);
    // Here the result is the chosen id, and 0 when the menu was dismissed. Without the flag, TRUE
    // only says that the menu was shown and has ended, not that something was chosen.
    if (flags & TPM_RETURNCMD)
        return BOOL(cmd);
    return TRUE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS)
{
    return TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

BOOL EndMenu()
{
    if (!g_track)
        return FALSE;
    // Only asks the loop to stop. The windows are still open when this returns and are closed once
    // control is back in runMenu.
    cancelAll();
    return TRUE;
}

HWND GetOpenMenuWindow()
{
    Level* l = innermost();
    return l ? l->wnd : nullptr;
}

// Works only while the menu is open on screen, because the rectangles exist just for open levels.
// The item is given by position and the result is in screen coordinates.
BOOL GetMenuItemRect(HWND, HMENU menu, UINT item, LPRECT rect)
{
    HMENU m = resolve(menu);
    if (!m || !rect || !g_track)
        return FALSE;
    for (auto& l : g_track->levels) {
        if (l->menu != m || item >= l->rects.size())
            continue;
        RECT r = l->rects[item];
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        ClientToScreen(l->wnd, &a);
        ClientToScreen(l->wnd, &b);
        *rect = RECT{a.x, a.y, b.x, b.y};
        return TRUE;
    }
    return FALSE;
}

int MenuItemFromPoint(HWND, HMENU menu, POINT screenPoint)
{
    HMENU m = resolve(menu);
    if (!m || !g_track)
        return -1;
    for (auto& l : g_track->levels) {
        if (l->menu != m)
            continue;
        POINT p = screenPoint;
        ScreenToClient(l->wnd, &p);
        return itemAt(*l, p);
    }
    return -1;
}

namespace winlayer {
// Default processing of the window messages that open the system menu.
bool MenuDefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_NCLBUTTONDOWN:
        if (LRESULT(wParam) != HTSYSMENU)
            return false;
        *result = SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lParam);
        return true;
    case WM_NCRBUTTONUP:
        if (LRESULT(wParam) != HTCAPTION)
            return false;
        trackSystemMenu(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), false);
        *result = 0;
        return true;
    case WM_SYSCHAR:
        if (wParam != ' ')
            return false;
        // Alt+Space: the window menu of the top-level window.
        *result = SendMessage(GetTopLevelWindow(hwnd), WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return true;
    case WM_SYSCOMMAND: {
        // The low four bits are used by the system for details such as the hit-test code, so they
        // are masked off: 0xF093 is treated as SC_MOUSEMENU, 0xF090.
        const UINT sc = UINT(wParam) & 0xFFF0;
        if (sc == SC_MOUSEMENU) {
            HWND top = GetTopLevelWindow(hwnd);
            const POINT p = belowIcon(top);
            trackSystemMenu(top, p.x, p.y, false);
        } else if (sc == SC_KEYMENU) {
            // Only the space bar variant opens the system menu. Other keys are left to the caller
            // by answering false.
            if (lParam != ' ')
                return false;
            HWND top = GetTopLevelWindow(hwnd);
            const POINT p = belowIcon(top);
            trackSystemMenu(top, p.x, p.y, true);
        } else if (sc == SC_MOVE || sc == SC_SIZE) {
            // Moving and sizing from the keyboard are not offered; the mouse does both on the frame.
        } else {
            return false;
        }
        *result = 0;
        return true;
    }
    default: return false;
    }
}
} // namespace winlayer

// ---- CMenu ----
CMenu::CMenu() = default;

CMenu::~CMenu()
{
    // A temporary object never owns its menu. For an owner whose menu has been destroyed already,
    // the stale handle is not found any more and the call does nothing.
    if (!m_bTemporary && m_hMenu)
        DestroyMenu();
}

CMenu* CMenu::FromHandlePermanent(HMENU menu)
{
    HMENU m = resolve(menu);
    return m ? m->cmenu : nullptr;
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    HMENU m = resolve(menu);
    if (!m)
        return nullptr;
    if (m->cmenu)
        return m->cmenu;
    // At most one temporary object exists per menu and later calls return the same one. The record
    // deletes it when the menu is destroyed, so callers must neither delete nor keep it.
    if (!m->temp) {
        m->temp = new CMenu;
        m->temp->m_bTemporary = true;
        m->temp->m_hMenu = m;
    }
    return m->temp;
}

BOOL CMenu::Attach(HMENU menu)
{
    HMENU m = resolve(menu);
    // Fails if this object already has a menu or the menu already has a permanent object, which
    // keeps the link one to one. The handle is stored in its full form even if a shortened one was
    // passed.
    if (m_hMenu || !m || m->cmenu)
        return FALSE;
    m_hMenu = m;
    m->cmenu = this;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    if (HMENU m = resolve(h); m && m->cmenu == this)
        m->cmenu = nullptr;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT id) { return Attach(::LoadMenu(AfxFindResourceHandle(id, RT_MENU), reinterpret_cast<LPCSTR>(std::uintptr_t(id)))); }
BOOL CMenu::LoadMenu(LPCTSTR name) { return Attach(::LoadMenu(AfxGetResourceHandle(), name)); }

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // The object is detached first, so it holds no handle by the time the menu is destroyed and
    // may take a new one afterwards.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idNewItem, LPCTSTR newItem) { return ::AppendMenu(m_hMenu, flags, idNewItem, newItem); }
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idNewItem, LPCTSTR newItem)
{
    return ::InsertMenu(m_hMenu, position, flags, idNewItem, newItem);
}
BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idNewItem, LPCTSTR newItem)
{
    return ::ModifyMenu(m_hMenu, position, flags, idNewItem, newItem);
}
BOOL CMenu::RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
BOOL CMenu::DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
UINT CMenu::GetMenuItemCount() const { return UINT(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
UINT CMenu::GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }
int CMenu::GetMenuString(UINT id, LPTSTR buffer, int maxCount, UINT flags) const
{
    return ::GetMenuString(m_hMenu, id, buffer, maxCount, flags);
}
int CMenu::GetMenuString(UINT id, CString& text, UINT flags) const
{
    // The first call, without a buffer, only asks for the length; the second fills a buffer with
    // room for the terminator. A missing item gives a length of 0 and therefore an empty text.
    const int n = ::GetMenuString(m_hMenu, id, nullptr, 0, flags);
    std::string buffer(std::size_t(n) + 1, '\0');
    const int got = ::GetMenuString(m_hMenu, id, buffer.data(), n + 1, flags);
    buffer.resize(std::size_t(std::max(got, 0)));
    text = CString(buffer);
    return got;
}
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
BOOL CMenu::GetMenuItemInfo(UINT item, LPMENUITEMINFO info, BOOL byPosition)
{
    return ::GetMenuItemInfo(m_hMenu, item, byPosition, info);
}
BOOL CMenu::SetMenuItemInfo(UINT item, LPCMENUITEMINFO info, BOOL byPosition)
{
    return ::SetMenuItemInfo(m_hMenu, item, byPosition, info);
}
UINT CMenu::CheckMenuItem(UINT id, UINT check) { return UINT(::CheckMenuItem(m_hMenu, id, check)); }
UINT CMenu::EnableMenuItem(UINT id, UINT enable) { return UINT(::EnableMenuItem(m_hMenu, id, enable)); }
BOOL CMenu::SetDefaultItem(UINT item, BOOL byPosition) { return ::SetMenuDefaultItem(m_hMenu, item, byPosition); }
UINT CMenu::GetDefaultItem(UINT flags, BOOL byPosition) { return ::GetMenuDefaultItem(m_hMenu, byPosition, flags); }
BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags)
{
    return ::CheckMenuRadioItem(m_hMenu, first, last, check, flags);
}
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

// ---- Thread state, modes ----
AFX_THREAD_STATE* AfxGetThreadState() { return &t_threadState; }

void AfxCancelModes(HWND hwndRcvr)
{
    // A menu of another window ends. The menu of the receiving window itself stays: its own
    // WM_INITMENUPOPUP handling calls this while the menu opens.
    if (g_track && GetTopLevelWindow(g_track->owner) != GetTopLevelWindow(hwndRcvr))
        EndMenu();
    // A combo box with the focus elsewhere closes its drop-down list.
    HWND focus = GetFocus();
    // The list is left alone if the combo box is itself the receiving window, so a click on it is
    // not undone here.
    if (focus && focus != hwndRcvr && GetWindowClassName(focus).CompareNoCase("ComboBox") == 0)
        SendMessage(focus, 0x014F /*CB_SHOWDROPDOWN*/, FALSE, 0);
}

// ---- Command UI ----
void CCmdUI::Enable(BOOL on)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return; // a popup item is not disabled through its first item
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        m_pOther->EnableWindow(on);
    }
    // Tells DoUpdate that the handler decided the state itself, so that it does not set the state
    // again.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther) {
        m_pOther->SendMessage(0x00F1 /*BM_SETCHECK*/, WPARAM(check), 0);
    }
}

void CCmdUI::SetRadio(BOOL on) { SetCheck(on ? 1 : 0); }

void CCmdUI::SetText(LPCTSTR text)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        // ModifyMenu replaces all flags, so the present state is read and passed back; otherwise a
        // new text would enable and uncheck the item. Items with a submenu were left out above,
        // because ModifyMenu without MF_POPUP would destroy that submenu.
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
    } else if (m_pOther) {
        m_pOther->SetWindowText(text);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE; // separators and popups are not updated
    m_bEnableChanged = FALSE;
    m_bContinueRouting = FALSE;
    // The handler gets this object and calls Enable, SetCheck or SetText on it. One that asks to
    // continue routing counts as not having handled the update.
    BOOL handled = target ? target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr) : FALSE;
    if (handled && m_bContinueRouting)
        handled = FALSE;
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        // No update handler: the item is enabled exactly when some handler takes its command.
        const BOOL hasHandler = target ? target->OnCmdMsg(m_nID, CN_COMMAND, this, this) : FALSE;
        Enable(hasHandler);
    }
    return handled;
}

// ---- CWnd's menu operations ----
CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }

void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

// With revert set there is no handle to wrap, so the result is null.
CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnUnInitMenuPopup(CMenu*, UINT) { Default(); }
LRESULT CWnd::OnMenuChar(UINT, UINT, CMenu*) { return Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
void CWnd::OnEnterMenuLoop(BOOL) { Default(); }
void CWnd::OnExitMenuLoop(BOOL) { Default(); }

namespace {
// The menu (searched depth first from m) that holds an item with the id.
HMENU menuHoldingItem(HMENU m, UINT itemID, int depth = 0)
{
    if (!m || !tables().menus.count(m) || depth > 32)
        return nullptr;
    for (const MenuItem& it : m->items) {
        // A submenu is searched before the item that opens it is compared, so the menu closest to
        // the item is returned. The depth limit guards against a menu nested in itself.
        if (HMENU sub = liveSub(it)) {
            if (HMENU found = menuHoldingItem(sub, itemID, depth + 1))
                return found;
        }
        if (it.id == itemID)
            return m;
    }
    return nullptr;
}
} // namespace

namespace winlayer {
// CWnd's default handling of owner-drawn menu items: the permanent CMenu of the item's menu draws
// and measures it. True when a menu object took the message.
bool DrawMenuItemDefault(LPDRAWITEMSTRUCT dis)
{
    if (!dis || dis->CtlType != ODT_MENU)
        return false;
    // Only a permanent object can draw, since a temporary one is a plain CMenu whose DrawItem does
    // nothing. Without one the message counts as not taken.
    CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(dis->hwndItem));
    if (!menu)
        return false;
    menu->DrawItem(dis);
    return true;
}

bool MeasureMenuItemDefault(HWND hwnd, LPMEASUREITEMSTRUCT mis)
{
    if (!mis || mis->CtlType != ODT_MENU)
        return false;
    const AFX_THREAD_STATE* state = AfxGetThreadState();
    HMENU holder = nullptr;
    // The measuring structure, unlike the drawing one, names no menu, so the item has to be
    // searched by its id. The menu being tracked for this window comes first, then the menu bar,
    // then the system menu; the order decides when the same id occurs in more than one.
    if (state->m_hTrackingWindow == hwnd)
        holder = menuHoldingItem(resolve(state->m_hTrackingMenu), mis->itemID);
    if (!holder)
        holder = menuHoldingItem(GetMenu(hwnd), mis->itemID);
    if (!holder) {
        auto it = tables().windowMenus.find(hwnd);
        if (it != tables().windowMenus.end())
            holder = menuHoldingItem(resolve(it->second.system), mis->itemID);
    }
    CMenu* menu = CMenu::FromHandlePermanent(holder);
    if (!menu)
        return false;
    menu->MeasureItem(mis);
    return true;
}
} // namespace winlayer
