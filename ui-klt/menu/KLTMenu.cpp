/*
 * Turns ordinary menus into owner-drawn ones whose look comes from the current theme. AttachMenu
 * wraps a menu handle and its submenus in a tree of CKLTMenu objects, and ConvertItems gives the
 * items records that travel as their item data, with m_items in the order of the menu's positions.
 * Measure and draw messages find their way back to the menu object, which calls the theme's
 * routines. OnInitMenuPopup and FinishPopup must come in pairs, since they count open popups in
 * the parent and swap some commands. The thread's hot menu-bar item is shared between drawing and
 * record deletion.
 */
#include "ui-klt/menu/KLTMenu.h"

#include "ui-klt/core/MenuSupport.h"
#include "ui-klt/menu/KLTMenuHook.h"
#include "platform/win/PaintDC.h"

#include <QString>

// FromHandleKLT, OnInitMenuPopup and OnMenuChar rely on this runtime class information to tell a
// CKLTMenu from a plain CMenu.
IMPLEMENT_DYNAMIC(CKLTMenuItemData, CObject)
IMPLEMENT_DYNAMIC(CKLTMenu, CMenu)

namespace {

// The menu-bar item under the mouse: menus are tracked on the thread that owns their window, the
// user-interface thread.
thread_local CKLTMenuItemData* g_hotMenuBarItem = nullptr;

// System commands that the XP kind shifts by one while their popup is open.
struct Shift
{
    UINT from, to;
};
// No number stands in both columns, so the pairs can be applied in any order and FinishPopup can
// undo them by swapping the arguments.
constexpr Shift kXpShifts[] = {{0xF120, 0xF121}, {0xF060, 0xF061}, {0xF020, 0xF021}};
constexpr int kXpOsKind = 7;

// The item's owner-draw data travels through ModifyMenu's item argument.
BOOL modifyOwnerDrawn(HMENU menu, UINT position, UINT flags, UINT_PTR command, CKLTMenuItemData* record)
{
    return ::ModifyMenu(menu, position, flags, command, reinterpret_cast<LPCTSTR>(record));
}

CString menuString(HMENU menu, UINT position)
{
    CString text;
    char buffer[512] = {};
    // At most 511 characters fit beside the terminator. An item without a string gives an empty
    // text, which ConvertItems takes as a sign to keep the recorded one.
    if (::GetMenuString(menu, position, buffer, int(sizeof buffer), MF_BYPOSITION) > 0)
        text = buffer;
    return text;
}

} // namespace

CString CKLTMenuItemData::Dump() const { return CString("MenuItem: ") + m_text + "\n"; }

HMENU KLTMenuFromItemHandle(HWND itemHandle) { return ::MenuFromItemHandle(itemHandle); }

// Owner-draw structures carry the menu handle in their window field, hence the plain cast.
HWND KLTItemHandleFromMenu(HMENU menu) { return reinterpret_cast<HWND>(menu); }

CKLTMenuItemData* KLTHotMenuBarItem() { return g_hotMenuBarItem; }

void KLTSetHotMenuBarItem(CKLTMenuItemData* item) { g_hotMenuBarItem = item; }

CKLTMenu::CKLTMenu(HMENU parent) : m_parentMenu(parent)
{
    // The popup windows of this thread's menus get the theme's frame from the thread's hook.
    CKLTMenuHook::InstallForThisThread();
}

// Destroys the menu handle as well; a menu that must outlive this object has to go through
// DetachMenuTree first.
CKLTMenu::~CKLTMenu() { CKLTMenu::ReleaseMenu(); }

// Looks only among the permanent objects and answers null for a dead handle, an unwrapped menu or
// one wrapped by another class. Parents are stored as handles and resolved here at each use, so a
// parent that has gone is noticed.
CKLTMenu* CKLTMenu::FromHandleKLT(HMENU menu)
{
    if (!menu || !::IsMenu(menu))
        return nullptr;
    CMenu* m = CMenu::FromHandlePermanent(menu);
    return DYNAMIC_DOWNCAST(CKLTMenu, m);
}

BOOL CKLTMenu::LoadFromResourceId(UINT id)
{
    // The textual form of an integer resource name.
    CString name;
    // Only the low 16 bits count: id 65665 (0x10081) becomes "#129".
    name.Format("#%u", id & 0xFFFFu);
    return LoadFromResourceName(name.c_str());
}

BOOL CKLTMenu::LoadFromResourceName(LPCTSTR name)
{
    // Menus come from the resource module that holds the name.
    HMENU menu = ::LoadMenu(nullptr, name);
    return menu ? AttachMenu(menu) : FALSE;
}

// Takes over the handle and, by recursion, its submenus. The children are wrapped before
// ConvertItems runs, because ReplaceItem looks up their objects to set their parent.
BOOL CKLTMenu::AttachMenu(HMENU menu)
{
    if (!menu || !::IsMenu(menu) || !Attach(menu))
        return FALSE;
    m_bPopup = FALSE;
    const int count = ::GetMenuItemCount(menu);
    for (int p = 0; p < count; ++p) {
        HMENU sub = ::GetSubMenu(menu, p);
        if (!sub)
            continue;
        auto child = std::make_unique<CKLTMenu>(m_hMenu);
        if (!child->AttachMenu(sub))
            continue; // already taken over by another menu object
        // Set after the child's AttachMenu, which resets the mark to FALSE.
        child->m_bPopup = TRUE;
        m_submenus.push_back(sub);
        m_children.push_back(std::move(child));
    }
    ConvertItems();
    return TRUE;
}

void CKLTMenu::DeleteRecord(CKLTMenuItemData* record)
{
    // The hot menu-bar item is compared by address: it must not outlive its record.
    if (g_hotMenuBarItem == record)
        g_hotMenuBarItem = nullptr;
    delete record;
}

// Frees children and records but leaves the menu handle attached. The lists end up empty, so a
// second call does nothing.
void CKLTMenu::FreeContents()
{
    while (!m_children.empty())
        m_children.pop_back(); // last first; each releases its own tree
    m_submenus.clear();
    for (CKLTMenuItemData* record : m_items)
        DeleteRecord(record);
    m_items.clear();
}

// Once the menu is destroyed no handle is left, so the destructor can run this again after an
// explicit release; the second call answers FALSE.
BOOL CKLTMenu::ReleaseMenu()
{
    FreeContents();
    return m_hMenu ? CMenu::DestroyMenu() : FALSE;
}

// Gives the handle back alive, with its submenus. Each child lets go of its own handle before it
// is removed, as its destructor would otherwise destroy the submenu.
HMENU CKLTMenu::DetachMenuTree()
{
    while (!m_children.empty()) {
        m_children.back()->DetachMenuTree();
        m_children.pop_back();
    }
    FreeContents();
    return Detach();
}

BOOL CKLTMenu::EraseBackground(HWND hwnd, HDC dc)
{
    CRect r;
    ::GetClientRect(hwnd, &r);
    if (CDC* cdc = CDC::FromHandle(dc))
        cdc->FillSolidRect(&r, KLTMenuBarColor());
    return TRUE;
}

// Hands out each record once per conversion. The mark lets items with equal commands have their
// own records: three separators, all with command 0, take three different ones in list order.
CKLTMenuItemData* CKLTMenu::TakeItemData(UINT_PTR command)
{
    for (CKLTMenuItemData* record : m_items)
        if (record->m_command == command && !record->m_taken) {
            record->m_taken = 1;
            return record;
        }
    return nullptr;
}

// The caller must put the new record into the list that becomes m_items, which owns it. For a
// popup item, command is the submenu's handle.
CKLTMenuItemData* CKLTMenu::ReplaceItem(UINT position, UINT flags, UINT_PTR command, const CString& text)
{
    auto* record = new CKLTMenuItemData;
    record->m_text = text;
    record->m_flags = flags;
    record->m_command = command;
    if (flags & MF_POPUP)
        if (CKLTMenu* sub = FromHandleKLT(reinterpret_cast<HMENU>(command)))
            sub->m_parentMenu = m_hMenu;
    modifyOwnerDrawn(m_hMenu, position, flags, command, record);
    return record;
}

// Leaves freed pointers behind in m_items, so the caller must replace the list at once.
void CKLTMenu::DeleteUntakenItemData()
{
    for (CKLTMenuItemData* record : m_items)
        if (!record->m_taken)
            DeleteRecord(record);
}

// Brings the records in line with the menu as it is now, and can be run again after items were
// added, moved or removed. Known records are reused by command, new items get new ones, and
// afterwards m_items[p] describes the item at position p.
void CKLTMenu::ConvertItems()
{
    if (!m_hMenu)
        return;
    for (CKLTMenuItemData* record : m_items)
        record->m_taken = 0;
    std::vector<CKLTMenuItemData*> converted;
    const int count = ::GetMenuItemCount(m_hMenu);
    for (int p = 0; p < count; ++p) {
        const UINT position = UINT(p);
        const UINT state = ::GetMenuState(m_hMenu, position, MF_BYPOSITION);
        CKLTMenuItemData* record = nullptr;
        if (state & MF_POPUP) {
            HMENU sub = ::GetSubMenu(m_hMenu, p);
            const UINT_PTR command = reinterpret_cast<UINT_PTR>(sub);
            record = TakeItemData(command);
            const CString text = menuString(m_hMenu, position);
            if (!record) {
                // The high byte of a popup's state is its item count, not flags.
                const UINT flags = (state & 0xFF & ~0x0A00u) | MF_BYPOSITION | MF_POPUP | MF_OWNERDRAW;
                // A state of 0x0510, a popup with five items, keeps only 0x10, which is MF_POPUP.
                record = ReplaceItem(position, flags, command, text);
            } else if (!text.IsEmpty()) {
                // An owner-drawn item may no longer give its string; an empty answer must not wipe
                // the text that drawing and OnMenuChar depend on.
                record->m_text = text;
            }
            if (CKLTMenu* child = FromHandleKLT(sub); child && child->m_parentMenu != m_hMenu)
                child->m_parentMenu = m_hMenu;
        } else if (state & MF_SEPARATOR) {
            record = TakeItemData(0);
            if (!record)
                record = ReplaceItem(position, state | MF_BYPOSITION | MF_SEPARATOR | MF_OWNERDRAW, 0, CString());
            else
                modifyOwnerDrawn(m_hMenu, position, record->m_flags, 0, record);
        } else {
            const UINT id = ::GetMenuItemID(m_hMenu, p);
            // The search goes by command, not position, so an item that moved since the last
            // conversion keeps its record and text.
            record = TakeItemData(id);
            const CString text = menuString(m_hMenu, position);
            if (!record) {
                record = ReplaceItem(position, state | MF_BYPOSITION | MF_OWNERDRAW, id, text);
            } else {
                // ModifyMenu sets the flags anew, so they are taken from the present state; older
                // ones would undo a check mark or a greying made in between.
                record->m_flags = state | MF_BYPOSITION | MF_OWNERDRAW;
                if (!text.IsEmpty())
                    record->m_text = text;
                modifyOwnerDrawn(m_hMenu, position, record->m_flags, id, record);
            }
        }
        converted.push_back(record);
    }
    // What is still untaken belongs to items that have left the menu. Taken records live on in
    // converted, which replaces the old list right after.
    DeleteUntakenItemData();
    m_items = std::move(converted);
}

// By position the text comes straight from the record. By command the tree is searched first, and
// the menu found answers for its own position.
BOOL CKLTMenu::GetItemText(UINT item, CString& text, UINT flags) const
{
    if (flags & MF_BYPOSITION) {
        if (item >= m_items.size())
            return FALSE;
        text = m_items[item]->m_text;
        return TRUE;
    }
    int position = -1;
    CKLTMenu* menu = const_cast<CKLTMenu*>(this)->FindCommandMenu(item, position);
    return menu ? menu->GetItemText(UINT(position), text, MF_BYPOSITION) : FALSE;
}

// Searches depth first and answers the menu that directly holds the command, with its position
// there. An item that opens a submenu never matches itself, and submenus without a CKLTMenu object
// are passed over. When nothing is found, position is -1.
CKLTMenu* CKLTMenu::FindCommandMenu(UINT command, int& position)
{
    const int count = m_hMenu ? ::GetMenuItemCount(m_hMenu) : 0;
    for (int p = 0; p < count; ++p) {
        if (HMENU sub = ::GetSubMenu(m_hMenu, p)) {
            if (CKLTMenu* child = FromHandleKLT(sub))
                if (CKLTMenu* found = child->FindCommandMenu(command, position))
                    return found;
            continue;
        }
        if (::GetMenuItemID(m_hMenu, p) == command) {
            position = p;
            return this;
        }
    }
    position = -1;
    return nullptr;
}

BOOL CKLTMenu::ChangeItemCommand(UINT oldCommand, UINT newCommand)
{
    int position = -1;
    CKLTMenu* menu = FindCommandMenu(oldCommand, position);
    // An item that was never converted has no record to carry the new command.
    if (!menu || position < 0 || std::size_t(position) >= menu->m_items.size())
        return FALSE;
    CKLTMenuItemData* record = menu->m_items[std::size_t(position)];
    // Record and menu item change together; otherwise the next ConvertItems would find no record
    // under the new command and lose the text.
    record->m_command = newCommand;
    modifyOwnerDrawn(menu->m_hMenu, UINT(position), record->m_flags | MF_BYPOSITION | MF_OWNERDRAW, newCommand,
                     record);
    return TRUE;
}

void CKLTMenu::StoreMenuBarItemRect(HDC dc, const RECT* item)
{
    if (m_bPopup || !item)
        return;
    HWND hwnd = ::WindowFromDC(dc);
    if (!hwnd)
        return;
    CRect window;
    ::GetWindowRect(hwnd, &window);
    m_menuBarItemRect = *item;
    // The rectangle arrives relative to the window and is kept in screen coordinates: with the
    // window at (100, 50), an item at (8, 30) is stored at (108, 80).
    m_menuBarItemRect.OffsetRect(window.left, window.top);
}

BOOL CKLTMenu::PreparePopup()
{
    m_bPopup = TRUE;
    // Must precede the command changes, which need a record for the item, and catches items added
    // since the last opening.
    ConvertItems();
    if (KLTGetOsKind() == kXpOsKind)
        for (const Shift& s : kXpShifts)
            ChangeItemCommand(s.from, s.to);
    return TRUE;
}

namespace {

// Redraws the window's frame where a menu-bar item (screen rectangle) shows, with room for its
// shadow.
void redrawMenuBarItem(HWND window, CRect r)
{
    r.right += 10;
    r.bottom += 10;
    CPoint origin(0, 0);
    ::ClientToScreen(window, &origin);
    // RedrawWindow wants client coordinates. The menu bar lies above the client area, so the
    // result can be negative: an item top of 80 with the client origin at 100 gives -20.
    r.OffsetRect(-origin.x, -origin.y);
    ::RedrawWindow(window, &r, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

} // namespace

// Undoes PreparePopup's command changes and lowers the count that OnInitMenuPopup raised. TRUE
// means the popup hung from a menu bar, even if no rectangle was recorded to redraw.
BOOL CKLTMenu::FinishPopup(HWND window)
{
    if (KLTGetOsKind() == kXpOsKind)
        for (const Shift& s : kXpShifts)
            ChangeItemCommand(s.to, s.from);
    CKLTMenu* parent = FromHandleKLT(m_parentMenu);
    if (!parent)
        return FALSE;
    --parent->m_openPopups;
    if (parent->m_bPopup)
        return FALSE;
    // A menu bar has one drop-down open at a time, so its count starts afresh whenever one closes.
    parent->m_openPopups = 0;
    const CRect r = parent->m_menuBarItemRect;
    if (r.IsRectEmpty())
        return TRUE;
    redrawMenuBarItem(window, r);
    return TRUE;
}

void CKLTMenu::OnInitMenuPopup(HWND window, CMenu* popup, UINT, BOOL)
{
    HMENU handle = popup ? popup->m_hMenu : nullptr;
    // Told to the hook before the class is tested, so popups of plain menus, and a null handle,
    // replace the previous one too.
    CKLTMenuHook::SetPendingPopupMenu(handle);
    CKLTMenu* menu = handle ? DYNAMIC_DOWNCAST(CKLTMenu, popup) : nullptr;
    if (!menu)
        return;
    menu->PreparePopup();
    CKLTMenu* parent = FromHandleKLT(menu->m_parentMenu);
    if (!parent)
        return;
    // Only the first popup opened from a menu bar redraws its item; nested popups have a popup as
    // parent and fail the second test.
    if (++parent->m_openPopups == 1 && !parent->m_bPopup && !parent->m_menuBarItemRect.IsRectEmpty())
        redrawMenuBarItem(window, parent->m_menuBarItemRect);
}

// For an item with a submenu, OnMeasureItem calls the submenu's own object, so it is the parent
// that decides: the item is on the bar if the parent is not a popup. A parent handle without a
// CKLTMenu object counts as a bar.
BOOL CKLTMenu::IsMenuBarItem(UINT itemId) const
{
    // An item that opens a submenu carries the submenu's handle as its id.
    if (!::MenuFromItemId(itemId))
        return FALSE;
    if (!m_parentMenu)
        return !m_bPopup;
    CKLTMenu* parent = FromHandleKLT(m_parentMenu);
    return parent ? !parent->m_bPopup : TRUE;
}

void CKLTMenu::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    CKLTMenuTheme* theme = CKLTMenuHook::CurrentTheme();
    if (!mis || !theme || !theme->m_measure)
        return;
    // The member pointer is copied to a local before the call. GCC 12's -fsanitize=vptr (without
    // optimisation) checks the member access of `(this->*theme->m_measure)(...)` against a wrong
    // address, a stack slot of the caller, when both classes are polymorphic: the sanitizer build
    // aborted on this correct call. A member pointer in a local is called without that check.
    const KLTMeasureRoutine measure = theme->m_measure;
    (this->*measure)(mis, IsMenuBarItem(mis->itemID));
}

void CKLTMenu::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (!dis)
        return;
    const BOOL menuBarItem = !m_parentMenu && !m_bPopup;
    // An item drawn without the hot state is no longer under the mouse. The mark is cleared before
    // the theme draws, so its routine already sees the new state.
    if (menuBarItem && g_hotMenuBarItem && dis->itemData == reinterpret_cast<DWORD_PTR>(g_hotMenuBarItem) &&
        !(dis->itemState & ODS_HOTLIGHT))
        g_hotMenuBarItem = nullptr;
    CKLTMenuTheme* theme = CKLTMenuHook::CurrentTheme();
    if (!theme || !theme->m_draw)
        return;
    // Called through a local copy as MeasureItem calls its routine (see there).
    const KLTDrawRoutine draw = theme->m_draw;
    (this->*draw)(dis, menuBarItem);
}

// Answers the object of the menu that directly holds the item. Id and item data must both match,
// because ids repeat (separators share 0) while each converted item has a record of its own. A
// menu without a permanent object is skipped together with its submenus.
CMenu* CKLTMenu::FindMenuItem(HMENU menu, UINT itemId, DWORD_PTR itemData)
{
    if (!menu || !::IsMenu(menu))
        return nullptr;
    CMenu* owner = CMenu::FromHandlePermanent(menu);
    if (!owner)
        return nullptr;
    const int count = ::GetMenuItemCount(menu);
    for (int p = 0; p < count; ++p) {
        if (HMENU sub = ::GetSubMenu(menu, p)) {
            if (CMenu* found = FindMenuItem(sub, itemId, itemData))
                return found;
            continue;
        }
        if (::GetMenuItemID(menu, p) != itemId)
            continue;
        MENUITEMINFO info;
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA;
        if (::GetMenuItemInfo(menu, UINT(p), TRUE, &info) && info.dwItemData == itemData)
            return owner;
    }
    return nullptr;
}

BOOL CKLTMenu::OnMeasureItem(const MSG* current)
{
    if (!current || current->message != WM_MEASUREITEM)
        return FALSE;
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(current->lParam);
    if (!mis || mis->CtlType != ODT_MENU)
        return FALSE;
    HWND hwnd = static_cast<HWND>(current->hwnd);
    const AFX_THREAD_STATE* thread = AfxGetThreadState();
    HMENU tracking = thread && thread->m_hTrackingWindow == hwnd ? thread->m_hTrackingMenu : nullptr;
    // The measure message does not name its menu, so the places it can come from are searched in
    // turn: the menu being tracked for this window, its menu bar, its system menu.
    HMENU candidates[] = {tracking, ::GetMenu(hwnd), ::GetSystemMenu(hwnd, FALSE)};
    CMenu* menu = nullptr;
    if (HMENU asMenu = ::MenuFromItemId(mis->itemID)) {
        menu = CMenu::FromHandlePermanent(asMenu);
        if (!menu)
            return FALSE;
    } else {
        for (HMENU candidate : candidates)
            if ((menu = FindMenuItem(candidate, mis->itemID, mis->itemData)) != nullptr)
                break;
        if (!menu)
            return FALSE;
    }
    menu->MeasureItem(mis);
    return TRUE;
}

// Picks the first item whose text has the typed character after an ampersand, in either case: 'S'
// is sought as "&s" and finds "&Save"; at position 2 the answer is 2 with MNC_EXECUTE in the high
// word. 0 leaves the key unused.
LRESULT CKLTMenu::OnMenuChar(UINT character, UINT, CMenu* menu)
{
    CKLTMenu* m = DYNAMIC_DOWNCAST(CKLTMenu, menu);
    if (!m || !m->m_hMenu)
        return 0;
    const QString key = (QStringLiteral("&") + QString(QChar(char32_t(character)))).toLower();
    // A differing count shows that items were added or removed since the last conversion, so
    // positions and records no longer match.
    if (std::size_t(::GetMenuItemCount(m->m_hMenu)) != m->m_items.size())
        m->ConvertItems();
    const int count = ::GetMenuItemCount(m->m_hMenu);
    for (int p = 0; p < count; ++p) {
        CString text;
        if (!m->GetItemText(UINT(p), text, MF_BYPOSITION))
            continue;
        if (QString::fromUtf8(text.c_str()).toLower().contains(key))
            return MAKELRESULT(p, MNC_EXECUTE);
    }
    return 0;
}

// Draws one bar item outside the normal paint cycle by sending the window the same WM_DRAWITEM the
// system would send.
BOOL CKLTMenu::DrawMenuBarItem(CWnd* window, CMenu* menuBar, int position, UINT itemState)
{
    if (position == -1 || !window || !menuBar)
        return FALSE;
    CRect r;
    if (!::GetMenuItemRect(window->m_hWnd, menuBar->m_hMenu, UINT(position), &r))
        return FALSE;
    MENUITEMINFO info;
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA;
    if (!::GetMenuItemInfo(menuBar->m_hMenu, UINT(position), TRUE, &info) || !(info.fType & MFT_OWNERDRAW))
        return FALSE;
    // The menu bar lies outside the client area, so a DC for the whole window is needed, and the
    // screen rectangle is shifted to the window's corner to suit it.
    CWindowDC dc(window);
    CRect w;
    window->GetWindowRect(&w);
    r.OffsetRect(-w.left, -w.top);
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_MENU;
    dis.CtlID = 0;
    dis.itemID = info.wID;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = itemState;
    dis.hwndItem = KLTItemHandleFromMenu(menuBar->m_hMenu);
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = r;
    dis.itemData = info.dwItemData;
    // Set before the message, so the drawing already sees this item as hot; DrawItem clears it
    // again if itemState lacks ODS_HOTLIGHT.
    g_hotMenuBarItem = reinterpret_cast<CKLTMenuItemData*>(info.dwItemData);
    window->SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    return TRUE;
}
