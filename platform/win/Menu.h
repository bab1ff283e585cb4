// Menus of the window layer: menu handles with their items, the window (system) menu, popup menus
// shown in windows of the class "#32768" with a modal menu loop, owner-drawn items (WM_MEASUREITEM
// and WM_DRAWITEM to the owner), CMenu over a handle, the command-UI pass of popups, window hooks
// (WH_CALLWNDPROC) and the few system services the menu code asks for (last error, global atoms,
// the non-client metrics).
//
// Menu bars are kept per window (GetMenu/SetMenu) but never drawn: no window of this program has
// one. GetMenuItemRect and MenuItemFromPoint answer for popups that are shown and fail for a bar.
//
// Everything here belongs to the application thread (the thread that owns the windows).
#pragma once

#include "platform/SystemInfo.h"
#include "platform/win/Wnd.h"

struct ResourceModule;

// ---- Menu flags (AppendMenu, InsertMenu, ModifyMenu, GetMenuState ...) ----
constexpr UINT MF_INSERT = 0x00000000;
constexpr UINT MF_CHANGE = 0x00000080;
constexpr UINT MF_APPEND = 0x00000100;
constexpr UINT MF_DELETE = 0x00000200;
constexpr UINT MF_REMOVE = 0x00001000;
constexpr UINT MF_BYCOMMAND = 0x00000000;
constexpr UINT MF_BYPOSITION = 0x00000400;
constexpr UINT MF_SEPARATOR = 0x00000800;
constexpr UINT MF_ENABLED = 0x00000000;
constexpr UINT MF_GRAYED = 0x00000001;
constexpr UINT MF_DISABLED = 0x00000002;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_CHECKED = 0x00000008;
constexpr UINT MF_USECHECKBITMAPS = 0x00000200;
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_BITMAP = 0x00000004;
constexpr UINT MF_OWNERDRAW = 0x00000100;
constexpr UINT MF_POPUP = 0x00000010;
constexpr UINT MF_MENUBARBREAK = 0x00000020;
constexpr UINT MF_MENUBREAK = 0x00000040;
constexpr UINT MF_UNHILITE = 0x00000000;
constexpr UINT MF_HILITE = 0x00000080;
constexpr UINT MF_DEFAULT = 0x00001000;
constexpr UINT MF_SYSMENU = 0x00002000;
constexpr UINT MF_HELP = 0x00004000;
constexpr UINT MF_RIGHTJUSTIFY = 0x00004000;
constexpr UINT MF_MOUSESELECT = 0x00008000;

// Item types and states of MENUITEMINFO.
constexpr UINT MFT_STRING = MF_STRING;
constexpr UINT MFT_BITMAP = MF_BITMAP;
constexpr UINT MFT_MENUBARBREAK = MF_MENUBARBREAK;
constexpr UINT MFT_MENUBREAK = MF_MENUBREAK;
constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
constexpr UINT MFT_RADIOCHECK = 0x00000200;
constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
constexpr UINT MFT_RIGHTORDER = 0x00002000;
constexpr UINT MFT_RIGHTJUSTIFY = MF_RIGHTJUSTIFY;
constexpr UINT MFS_GRAYED = 0x00000003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = MF_CHECKED;
constexpr UINT MFS_HILITE = MF_HILITE;
constexpr UINT MFS_ENABLED = MF_ENABLED;
constexpr UINT MFS_UNCHECKED = MF_UNCHECKED;
constexpr UINT MFS_UNHILITE = MF_UNHILITE;
constexpr UINT MFS_DEFAULT = MF_DEFAULT;

// MENUITEMINFO.fMask.
constexpr UINT MIIM_STATE = 0x00000001;
constexpr UINT MIIM_ID = 0x00000002;
constexpr UINT MIIM_SUBMENU = 0x00000004;
constexpr UINT MIIM_CHECKMARKS = 0x00000008;
constexpr UINT MIIM_TYPE = 0x00000010;
constexpr UINT MIIM_DATA = 0x00000020;
constexpr UINT MIIM_STRING = 0x00000040;
constexpr UINT MIIM_BITMAP = 0x00000080;
constexpr UINT MIIM_FTYPE = 0x00000100;

// GetMenuDefaultItem.
constexpr UINT GMDI_USEDISABLED = 0x0001;
constexpr UINT GMDI_GOINTOPOPUPS = 0x0002;

// TrackPopupMenu(Ex) flags.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_HORIZONTAL = 0x0000;
constexpr UINT TPM_VERTICAL = 0x0040;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// WM_MENUCHAR answers (high word; the low word is an item position).
constexpr UINT MNC_IGNORE = 0;
constexpr UINT MNC_CLOSE = 1;
constexpr UINT MNC_EXECUTE = 2;
constexpr UINT MNC_SELECT = 3;

// The class name of popup-menu windows.
constexpr const char* kMenuWindowClass = "#32768";

struct MENUITEMINFO
{
    UINT cbSize = sizeof(MENUITEMINFO);
    UINT fMask = 0;
    UINT fType = 0;
    UINT fState = 0;
    UINT wID = 0;
    HMENU hSubMenu = nullptr;
    HBITMAP hbmpChecked = nullptr;
    HBITMAP hbmpUnchecked = nullptr;
    DWORD_PTR dwItemData = 0;
    LPSTR dwTypeData = nullptr; // the text (MIIM_STRING, or MIIM_TYPE with MFT_STRING)
    UINT cch = 0;               // in: the buffer size; out: the text length
    HBITMAP hbmpItem = nullptr;
};
using LPMENUITEMINFO = MENUITEMINFO*;
using LPCMENUITEMINFO = const MENUITEMINFO*;

struct TPMPARAMS
{
    UINT cbSize = sizeof(TPMPARAMS);
    RECT rcExclude;
};
using LPTPMPARAMS = TPMPARAMS*;

// ---- Menu handles ----
HMENU CreateMenu();      // a menu bar
HMENU CreatePopupMenu(); // a popup menu
// Destroys the menu and, as on the original platform, the submenus it still holds.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// No menu resources exist in this program: always null (ERROR_RESOURCE_NAME_NOT_FOUND).
HMENU LoadMenu(ResourceModule* module, LPCSTR name);

// With MF_OWNERDRAW the last argument is the item's data (a pointer or value cast to LPCSTR); with
// MF_POPUP the id is the submenu handle (UINT_PTR(hSubMenu)).
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info);
// RemoveMenu keeps a removed submenu alive; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu); // -1 for an invalid handle
// The item's id; 0xFFFFFFFF (-1) for an item that opens a submenu or a position out of range.
UINT GetMenuItemID(HMENU menu, int position);
// Type and state flags; for an item that opens a submenu MF_POPUP with the submenu's item count in
// the high byte of the low word. 0xFFFFFFFF when there is no such item.
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
// Copies the text (with the terminator) and answers its length; with a null buffer only the length.
int GetMenuString(HMENU menu, UINT id, LPSTR buffer, int maxCount, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info);
// The previous check state (MF_CHECKED or MF_UNCHECKED); 0xFFFFFFFF when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT id, UINT check);
// The previous state (MF_GRAYED | MF_DISABLED bits); -1 (as BOOL) when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable);
// item 0xFFFFFFFF (-1): no default item.
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked);

// An item that opens a submenu carries the submenu handle in its 32-bit id (GetMenuItemInfo
// MIIM_ID, MEASUREITEMSTRUCT/DRAWITEMSTRUCT itemID), as on the original platform. Only the low 32
// bits of the handle fit; every menu function takes such a value back as the handle
// (IsMenu(reinterpret_cast<HMENU>(UINT_PTR(itemID))) works), and no such id is below 0x10000.
// MenuFromItemId answers the menu or null when the id is a command. DRAWITEMSTRUCT::hwndItem of a
// menu item is reinterpret_cast<HWND>(hmenu) (full width); MenuFromItemHandle turns it back.
HMENU MenuFromItemId(UINT itemID);
HMENU MenuFromItemHandle(HWND hwndItem);
// Registers the class of the popup-menu windows (the window layer does at its start).
void RegisterMenuWindowClass();

// ---- Menus of windows ----
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu); // the window takes the bar (destroyed with the window)
BOOL DrawMenuBar(HWND hwnd);         // nothing to draw: bars are not shown
// The window menu, made from the window's style on first use (Restore 0xF120, Move 0xF010,
// Size 0xF000, Minimize 0xF020, Maximize 0xF030, separator, Close 0xF060 "&Close\tAlt+F4"; a window
// without minimize and maximize boxes gets Move, Size with a sizing frame, separator, Close).
// Items are enabled and grayed by style and state each time the menu is asked for or opened.
// revert TRUE drops the window's menu (a later call makes it anew) and answers null.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
// Screen rectangle of an item of a popup that is shown; FALSE otherwise (menu bars are not shown).
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect);
// Position of the item of a shown popup under a screen point; -1 otherwise.
int MenuItemFromPoint(HWND hwnd, HMENU menu, POINT screenPoint);

// ---- Popup menus ----
// Shows the menu at (x, y) (screen) for the owner window and runs the menu loop on this thread
// until an item is chosen or the menu is cancelled. The owner gets WM_ENTERMENULOOP,
// WM_INITMENUPOPUP, WM_MEASUREITEM/WM_DRAWITEM for owner-drawn items, WM_MENUSELECT, WM_MENUCHAR,
// WM_ENTERIDLE (MSGF_MENU, the menu window), WM_UNINITMENUPOPUP and WM_EXITMENULOOP; the choice
// is posted as WM_COMMAND (WM_SYSCOMMAND for the owner's system menu) unless TPM_RETURNCMD, which
// returns it (0 when cancelled). Without TPM_RETURNCMD: TRUE when the menu was shown.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, LPCRECT rect);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
// Ends the running menu loop of this thread as cancelled; FALSE when no menu is up.
BOOL EndMenu();
// The popup window of the innermost open menu level (null when no menu is up); for tests and tools.
HWND GetOpenMenuWindow();

// ---- CMenu ----
class CMenu : public CObject
{
    DECLARE_DYNAMIC(CMenu)
public:
    CMenu();
    ~CMenu() override; // destroys an attached menu (as DestroyMenu)
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;

    // The permanent object attached to a handle, else a temporary one that lives until the menu
    // is destroyed or a permanent object attaches.
    static CMenu* FromHandle(HMENU menu);
    static CMenu* FromHandlePermanent(HMENU menu);

    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }
    BOOL Attach(HMENU menu);
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(UINT id);
    BOOL LoadMenu(LPCTSTR name);
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT flags, UINT_PTR idNewItem = 0, LPCTSTR newItem = nullptr);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idNewItem = 0, LPCTSTR newItem = nullptr);
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idNewItem = 0, LPCTSTR newItem = nullptr);
    BOOL RemoveMenu(UINT position, UINT flags);
    BOOL DeleteMenu(UINT position, UINT flags);
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    UINT GetMenuState(UINT id, UINT flags) const;
    int GetMenuString(UINT id, LPTSTR buffer, int maxCount, UINT flags) const;
    int GetMenuString(UINT id, CString& text, UINT flags) const;
    CMenu* GetSubMenu(int position) const;
    BOOL GetMenuItemInfo(UINT item, LPMENUITEMINFO info, BOOL byPosition = FALSE);
    BOOL SetMenuItemInfo(UINT item, LPCMENUITEMINFO info, BOOL byPosition = FALSE);
    UINT CheckMenuItem(UINT id, UINT check);
    UINT EnableMenuItem(UINT id, UINT enable);
    BOOL SetDefaultItem(UINT item, BOOL byPosition = FALSE);
    UINT GetDefaultItem(UINT flags, BOOL byPosition = FALSE);
    BOOL CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags);
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

    // Owner-drawn items of this menu: CWnd's default WM_DRAWITEM/WM_MEASUREITEM handling calls these
    // on the permanent object of the item's menu.
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT measureItemStruct);

    BOOL operator==(const CMenu& other) const { return m_hMenu == other.m_hMenu; }
    BOOL operator!=(const CMenu& other) const { return m_hMenu != other.m_hMenu; }

private:
    bool m_bTemporary = false;
    friend struct MenuObject;
    friend void DeleteTempMenu(CMenu*);
};

// ---- Thread state of the menu loop ----
// While a menu runs (TrackPopupMenu or a window menu): the menu shown and its owner (MFC keeps
// these on the thread); null otherwise.
struct AFX_THREAD_STATE
{
    HMENU m_hTrackingMenu = nullptr;
    HWND m_hTrackingWindow = nullptr;
};
AFX_THREAD_STATE* AfxGetThreadState();
// Ends the modes that may catch input meant for the window: a running menu of another top-level
// window ends as cancelled (the window's own menu stays, so its WM_INITMENUPOPUP may call this),
// and a combo box that has the focus elsewhere closes its drop-down list.
void AfxCancelModes(HWND hwndRcvr);

// ---- Command-UI updates of popup menus ----
// An item of a popup asked whether it is enabled, checked or what it says. DoUpdate asks the
// target's message map for an ON_UPDATE_COMMAND_UI handler of the id; without one, and with
// disableIfNoHandler, the item is disabled unless the map has a WM_COMMAND handler for the id.
class CCmdUI
{
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;       // the menu of the item (null when not a menu item)
    CMenu* m_pSubMenu = nullptr;    // the submenu whose first item is updated for a popup item
    CMenu* m_pParentMenu = nullptr; // the menu holding the popup (for updating a popup item)
    CWnd* m_pOther = nullptr;       // a control or bar instead of a menu
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1); // 0 unchecked, 1 checked
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCTSTR text);
    void ContinueRouting() { m_bContinueRouting = TRUE; }
    // TRUE when a handler took the update.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

// void OnUpdateX(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                  \
    AFX_ENTRY(WM_COMMAND, WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, AfxSig_CmdUI,                             \
              (self->*(memberFxn))(reinterpret_cast<CCmdUI*>(l)); return TRUE;)
// void OnUpdateX(CCmdUI*) for a range of ids
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                    \
    AFX_ENTRY(WM_COMMAND, WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, AfxSig_CmdUI,                         \
              (self->*(memberFxn))(reinterpret_cast<CCmdUI*>(l)); return TRUE;)

// ---- Message-map entries of the menu messages ----
// void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu)
#define ON_WM_INITMENUPOPUP()                                                                                \
    AFX_ENTRY(WM_INITMENUPOPUP, WM_INITMENUPOPUP, 0, 0, 0, AfxSig_Message,                                    \
              self->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(w)), UINT(LOWORD(l)),           \
                                    BOOL(HIWORD(l))); return TRUE;)
// void OnUnInitMenuPopup(CMenu* popup, UINT flags)
#define ON_WM_UNINITMENUPOPUP()                                                                              \
    AFX_ENTRY(WM_UNINITMENUPOPUP, WM_UNINITMENUPOPUP, 0, 0, 0, AfxSig_Message,                                \
              self->OnUnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(w)), UINT(HIWORD(l)));        \
              return TRUE;)
// LRESULT OnMenuChar(UINT ch, UINT flags, CMenu* menu)
#define ON_WM_MENUCHAR()                                                                                     \
    AFX_ENTRY(WM_MENUCHAR, WM_MENUCHAR, 0, 0, 0, AfxSig_Message,                                              \
              *r = self->OnMenuChar(UINT(LOWORD(w)), UINT(HIWORD(w)),                                         \
                                    CMenu::FromHandle(reinterpret_cast<HMENU>(l))); return TRUE;)
// void OnMenuSelect(UINT itemId, UINT flags, HMENU menu)
#define ON_WM_MENUSELECT()                                                                                   \
    AFX_ENTRY(WM_MENUSELECT, WM_MENUSELECT, 0, 0, 0, AfxSig_Message,                                          \
              self->OnMenuSelect(UINT(LOWORD(w)), UINT(HIWORD(w)), reinterpret_cast<HMENU>(l)); return TRUE;)
// void OnEnterMenuLoop(BOOL isTrackPopupMenu) / void OnExitMenuLoop(BOOL isTrackPopupMenu)
#define ON_WM_ENTERMENULOOP()                                                                                \
    AFX_ENTRY(WM_ENTERMENULOOP, WM_ENTERMENULOOP, 0, 0, 0, AfxSig_Message,                                    \
              self->OnEnterMenuLoop(BOOL(w)); return TRUE;)
#define ON_WM_EXITMENULOOP()                                                                                 \
    AFX_ENTRY(WM_EXITMENULOOP, WM_EXITMENULOOP, 0, 0, 0, AfxSig_Message,                                      \
              self->OnExitMenuLoop(BOOL(w)); return TRUE;)

// ---- Window hooks ----
struct HookObject;
using HHOOK = HookObject*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
constexpr int WH_CALLWNDPROC = 4;
constexpr int HC_ACTION = 0;
// lParam of a WH_CALLWNDPROC hook: the message about to reach the window procedure.
struct CWPSTRUCT
{
    LPARAM lParam = 0;
    WPARAM wParam = 0;
    UINT message = 0;
    HWND hwnd = nullptr;
};
using LPCWPSTRUCT = CWPSTRUCT*;
// WH_CALLWNDPROC only, for a thread of this process (threadId 0: the calling thread); the hook
// sees every message sent to a window of that thread before its window procedure does. Other
// kinds fail with ERROR_INVALID_HOOK_FILTER.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, ResourceModule* module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// ---- Last error (per thread) ----
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
constexpr DWORD ERROR_INVALID_HOOK_HANDLE = 1404;
constexpr DWORD ERROR_INVALID_HOOK_FILTER = 1426;
constexpr DWORD ERROR_MENU_ITEM_NOT_FOUND = 1456;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
DWORD GetLastError();
void SetLastError(DWORD error);

// ---- Global atoms (process-wide, counted; names compare without case) ----
using ATOM = WORD;
ATOM GlobalAddAtom(LPCSTR name);
ATOM GlobalFindAtom(LPCSTR name); // 0 when not there
ATOM GlobalDeleteAtom(ATOM atom); // 0 on success, else the atom

// ---- Non-client metrics ----
constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;
struct NONCLIENTMETRICS
{
    UINT cbSize = sizeof(NONCLIENTMETRICS);
    int iBorderWidth = 1;
    int iScrollWidth = 16;
    int iScrollHeight = 16;
    int iCaptionWidth = 18;
    int iCaptionHeight = 18;
    LOGFONT lfCaptionFont;
    int iSmCaptionWidth = 12;
    int iSmCaptionHeight = 15;
    LOGFONT lfSmCaptionFont;
    int iMenuWidth = 18;
    int iMenuHeight = 18;
    LOGFONT lfMenuFont; // "MS Sans Serif" 8 pt (-11 pixels), as the original's default scheme
    LOGFONT lfStatusFont;
    LOGFONT lfMessageFont;
};
// Only SPI_GETNONCLIENTMETRICS (pv: a NONCLIENTMETRICS whose cbSize is set); others fail.
BOOL SystemParametersInfo(UINT action, UINT param, void* pv, UINT winIni);

// ---- Window DCs beside GetWindowDC ----
constexpr DWORD DCX_WINDOW = 0x00000001;
constexpr DWORD DCX_CACHE = 0x00000002;
constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
constexpr DWORD DCX_EXCLUDERGN = 0x00000040;
constexpr DWORD DCX_INTERSECTRGN = 0x00000080;
// With DCX_WINDOW: the window DC of a non-client paint in progress (as GetWindowDC; the region
// is not applied); without it: the client DC of a paint in progress. Null elsewhere.
HDC GetDCEx(HWND hwnd, void* region, DWORD flags);
// The window whose paint (client or non-client) the DC draws; null for any other DC (memory,
// printer, a painter DC made by the program): those belong to no window here.
HWND WindowFromDC(HDC dc);
