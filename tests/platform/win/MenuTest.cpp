// Menus of the window layer: item operations, the window menu, popup menus tracked through their
// window with mouse and keys, owner-drawn items through the owner and CMenu, the command-UI pass,
// window hooks on the menu window, and the small system services the menu code uses.
#include "WinTestSupport.h"

#include "platform/gdi/DC.h"
#include "platform/win/Menu.h"
#include "platform/win/Wnd.h"

#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <thread>
#include <vector>

using namespace wintest;

namespace {

// ---- An owner window that logs what the menu loop tells it ----
struct OwnerLog
{
    // Filled only with what isMenuMessage accepts, so the sequence can be compared as a whole.
    std::vector<UINT> messages; // the menu messages in order
    // Copies taken before the owner writes its sizes, so they show what the menu passed in.
    std::vector<MEASUREITEMSTRUCT> measured;
    // Copies of the structures. The hDC in them is good only during the message; afterwards a test
    // may check that it was set but not draw with it.
    std::vector<DRAWITEMSTRUCT> drawn;
    // wParam and lParam as received: item id in the low word, MF_ flags in the high word, and the
    // menu handle in lParam.
    std::vector<std::pair<WPARAM, LPARAM>> menuSelects;
    std::vector<std::pair<WPARAM, LPARAM>> menuChars;
    std::vector<std::pair<UINT, WPARAM>> commands; // WM_COMMAND / WM_SYSCOMMAND
    // The low word is the popup's position in its parent and the high word is 1 for the window
    // menu.
    std::vector<LPARAM> initPopups;
    // Low word an item position, high word an MNC_ code. The initial 0 is MNC_IGNORE, which leaves
    // the menu open.
    LRESULT menuCharAnswer = 0;
    // The expected item rectangles follow from this: at 20, the third item covers client rows 40
    // to 60.
    UINT measureHeight = 20;
    std::function<void(HWND menuWindow)> onIdle; // runs once, at the first WM_ENTERIDLE
    // Staying at 1 shows that the script itself closed the menu and the emergency EndMenu was not
    // used.
    int idles = 0;
};
// Global because the window procedure is a plain function. SetUp resets it, and tests with several
// cases assign a new log for each case.
OwnerLog g_owner;

// WM_MENUSELECT is left out: it has its own list, and mixed in here it would break the comparison
// of the message order.
bool isMenuMessage(UINT m)
{
    return m == WM_ENTERMENULOOP || m == WM_EXITMENULOOP || m == WM_INITMENUPOPUP || m == WM_UNINITMENUPOPUP ||
           m == WM_MEASUREITEM || m == WM_DRAWITEM || m == WM_MENUCHAR;
}

LRESULT OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    // Logged before the switch, so the record does not depend on how the message is handled.
    if (isMenuMessage(m))
        g_owner.messages.push_back(m);
    switch (m) {
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
        // The copy must come before the two writes below, or the log would hold the owner's
        // answers.
        g_owner.measured.push_back(*mis);
        mis->itemWidth = 80;
        mis->itemHeight = g_owner.measureHeight;
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
        g_owner.drawn.push_back(*dis);
        // Blue for selected, green otherwise. The print test looks for exactly this green in its
        // bitmap.
        if (dis->hDC)
            CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(0, 0, 200) : RGB(0, 200, 0));
        return TRUE;
    }
    case WM_MENUSELECT: g_owner.menuSelects.emplace_back(w, l); return 0;
    case WM_MENUCHAR: g_owner.menuChars.emplace_back(w, l); return g_owner.menuCharAnswer;
    case WM_INITMENUPOPUP: g_owner.initPopups.push_back(l); return 0;
    case WM_COMMAND:
    case WM_SYSCOMMAND:
        g_owner.commands.emplace_back(m, w);
        // System commands are logged and still passed on, because the default processing is what
        // opens the window menu for Alt+Space and minimises the window.
        if (m == WM_SYSCOMMAND)
            return DefWindowProc(h, m, w, l);
        return 0;
    case WM_ENTERIDLE:
        // The counter is raised before onIdle is tested. The first idle runs the script; the
        // posted message then wakes the loop, and if the menu is still up the second idle closes
        // it.
        if (w == MSGF_MENU && g_owner.idles++ == 0 && g_owner.onIdle) {
            g_owner.onIdle(reinterpret_cast<HWND>(l));
            PostMessage(h, WM_USER + 7, 0, 0); // wakes the menu loop for the check below
        } else if (w == MSGF_MENU && g_owner.idles > 1 && g_owner.onIdle)
            EndMenu(); // a script that did not end the menu fails its test instead of hanging it
        return 0;
    default: return DefWindowProc(h, m, w, l);
    }
}

// The pointer moving over a widget without a button down (QTest moves the desktop's cursor for
// that, which the offscreen platform does not turn into an event for the widget).
void Hover(QWidget* w, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once, so the resulting selection is already in the log when this
    // returns.
    QCoreApplication::sendEvent(w, &move);
}

class MenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before the window is created, so nothing from an earlier test is left in the
        // log.
        g_owner = OwnerLog{};
        // Window classes outlive a single test, so the class is registered only on the first SetUp
        // of the process.
        static bool registered = false;
        if (!registered) {
            WindowClassInfo info;
            info.name = "MenuTestOwner";
            info.proc = &OwnerProc;
            RegisterWindowClass(info);
            registered = true;
        }
        // Tests rely on this place and size: popups open at 150,150 inside the window, and the
        // caption click at 220,130 falls within it.
        owner = CreateWindowEx(0, "MenuTestOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr, 0);
        ASSERT_TRUE(owner);
        Pump();
    }
    void TearDown() override
    {
        // Some tests destroy the owner themselves, so the handle may be gone by now.
        if (IsWindow(owner))
            DestroyWindow(owner);
        Pump();
    }

    // A popup of three owner-drawn items (ids 10, 11 grayed, 12) whose data is 100 + position.
    HMENU OwnerDrawnPopup()
    {
        HMENU m = CreatePopupMenu();
        // With MF_OWNERDRAW the last argument is not a string but a number that comes back as
        // itemData.
        AppendMenu(m, MF_OWNERDRAW, 10, reinterpret_cast<LPCSTR>(std::uintptr_t(100)));
        AppendMenu(m, MF_OWNERDRAW | MF_GRAYED, 11, reinterpret_cast<LPCSTR>(std::uintptr_t(101)));
        AppendMenu(m, MF_OWNERDRAW, 12, reinterpret_cast<LPCSTR>(std::uintptr_t(102)));
        return m;
    }

    // Turns an item's screen rectangle into a point for mouse events on the menu's widget. For the
    // third item of 20 pixels each, client rows 40 to 60, the y result is 50.
    static QPoint ItemCentre(HMENU menu, int position, HWND menuWindow)
    {
        RECT r;
        EXPECT_TRUE(GetMenuItemRect(nullptr, menu, UINT(position), &r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ScreenToClient(menuWindow, &p);
        return QPoint(p.x, p.y);
    }

    // Built before SetUp and destroyed after TearDown, so the application is there for as long as
    // the owner window.
    AppFixture fx;
    HWND owner = nullptr;
};

// ---- Item operations ----

TEST_F(MenuTest, ItemOperationsKeepTypesStatesIdsTextsAndData)
{
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 201, "Inner");
    AppendMenu(sub, MF_STRING, 202, "Inner 2");
    HMENU m = CreatePopupMenu();
    ASSERT_TRUE(IsMenu(m));
    ASSERT_TRUE(AppendMenu(m, MF_STRING, 100, "&Open\tCtrl+O"));
    ASSERT_TRUE(AppendMenu(m, MF_STRING | MF_GRAYED | MF_CHECKED, 101, "Checked"));
    ASSERT_TRUE(AppendMenu(m, MF_SEPARATOR, 0, nullptr));
    // With MF_POPUP the id argument carries the submenu's handle.
    ASSERT_TRUE(AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More"));
    ASSERT_TRUE(AppendMenu(m, MF_OWNERDRAW | MF_DISABLED, 103, reinterpret_cast<LPCSTR>(std::uintptr_t(0xABCD))));
    // MF_BYCOMMAND makes 101 the id to insert before, not a position, so item 99 lands at position
    // 1 and the later items move down by one.
    ASSERT_TRUE(InsertMenu(m, 101, MF_BYCOMMAND | MF_STRING, 99, "Before checked"));

    struct Row
    {
        int pos;
        UINT id;
        UINT state;
        const char* text;
    };
    // A popup has no command id and reports all bits set. Its state has the submenu's item count
    // in the high byte: two items give 0x0200, and with MF_POPUP 0x0210.
    const Row rows[] = {
        {0, 100, MF_STRING, "&Open\tCtrl+O"},
        {1, 99, MF_STRING, "Before checked"},
        {2, 101, MF_GRAYED | MF_CHECKED, "Checked"},
        {3, 0, MF_SEPARATOR, ""},
        {4, 0xFFFFFFFFu, MF_POPUP | (2u << 8), "&More"},
        {5, 103, MF_OWNERDRAW | MF_DISABLED, ""},
    };
    ASSERT_EQ(GetMenuItemCount(m), 6);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pos);
        EXPECT_EQ(GetMenuItemID(m, r.pos), r.id);
        EXPECT_EQ(GetMenuState(m, UINT(r.pos), MF_BYPOSITION), r.state);
        char buf[64];
        // The returned length leaves out the terminator but counts the ampersand and the tab, so
        // the first row gives 12.
        EXPECT_EQ(GetMenuString(m, UINT(r.pos), buf, sizeof buf, MF_BYPOSITION), int(std::strlen(r.text)));
        EXPECT_STREQ(buf, r.text);
    }
    EXPECT_EQ(GetSubMenu(m, 4), sub);
    EXPECT_EQ(GetSubMenu(m, 0), nullptr);
    // Position 6 is one past the last item, and the answer is the same value as for a popup.
    EXPECT_EQ(GetMenuItemID(m, 6), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuState(m, 555, MF_BYCOMMAND), 0xFFFFFFFFu);
    // By command the search goes into submenus.
    EXPECT_EQ(GetMenuState(m, 202, MF_BYCOMMAND), UINT(MF_STRING));

    // The owner-draw data comes back through MIIM_DATA; types, states and texts through their masks.
    MENUITEMINFO info;
    info.fMask = MIIM_DATA | MIIM_FTYPE | MIIM_STATE | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfo(m, 5, TRUE, &info));
    EXPECT_EQ(info.dwItemData, 0xABCDu);
    EXPECT_EQ(info.fType, UINT(MFT_OWNERDRAW));
    EXPECT_EQ(info.fState, UINT(MF_DISABLED));
    EXPECT_EQ(info.wID, 103u);
    MENUITEMINFO sinfo;
    char text[8];
    sinfo.fMask = MIIM_STRING | MIIM_SUBMENU;
    sinfo.dwTypeData = text;
    // On input the size of the buffer, on return the length of the text: 8 goes in and 5 comes
    // back for "&More".
    sinfo.cch = sizeof text;
    ASSERT_TRUE(GetMenuItemInfo(m, 4, TRUE, &sinfo));
    EXPECT_STREQ(text, "&More");
    EXPECT_EQ(sinfo.cch, 5u);
    EXPECT_EQ(sinfo.hSubMenu, sub);

    // ModifyMenu with MF_OWNERDRAW: the last argument becomes the data; the check state is kept
    // only when passed again, as the original does.
    ASSERT_TRUE(ModifyMenu(m, 2, MF_BYPOSITION | MF_OWNERDRAW | MF_CHECKED, 101, reinterpret_cast<LPCSTR>(std::uintptr_t(7))));
    // Reset so that values left from the earlier query cannot satisfy the checks.
    info = MENUITEMINFO{};
    info.fMask = MIIM_DATA | MIIM_TYPE | MIIM_STATE;
    // FALSE looks the item up by its id, which ModifyMenu was given again as 101.
    ASSERT_TRUE(GetMenuItemInfo(m, 101, FALSE, &info));
    EXPECT_EQ(info.dwItemData, 7u);
    EXPECT_EQ(info.fType, UINT(MFT_OWNERDRAW));
    EXPECT_EQ(info.fState, UINT(MFS_CHECKED));

    // Check and enable answer the previous state; -1 for an item that is not there.
    EXPECT_EQ(CheckMenuItem(m, 100, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(m, 100, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(EnableMenuItem(m, 100, MF_BYCOMMAND | MF_GRAYED), BOOL(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(m, 100, MF_BYCOMMAND | MF_ENABLED), BOOL(MF_GRAYED));
    // The same failure value in two types: all bits set as a DWORD here, -1 as a BOOL below.
    EXPECT_EQ(CheckMenuItem(m, 4242, MF_BYCOMMAND), 0xFFFFFFFFu);
    EXPECT_EQ(EnableMenuItem(m, 4242, MF_BYCOMMAND), -1);

    // SetMenuItemInfo by command; the default item is one per menu.
    MENUITEMINFO set;
    set.fMask = MIIM_STRING | MIIM_DATA;
    // An array, not a literal, because dwTypeData points to non-const characters.
    char newText[] = "Renamed";
    set.dwTypeData = newText;
    set.dwItemData = 55;
    ASSERT_TRUE(SetMenuItemInfo(m, 99, FALSE, &set));
    CString s;
    CMenu::FromHandle(m)->GetMenuString(99, s, MF_BYCOMMAND);
    EXPECT_EQ(s, "Renamed");
    ASSERT_TRUE(SetMenuDefaultItem(m, 100, FALSE));
    // Position 1 is item 99. Making it the default has to clear the mark on item 100, which the
    // two checks below confirm.
    ASSERT_TRUE(SetMenuDefaultItem(m, 1, TRUE));
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), 99u);
    EXPECT_FALSE(GetMenuState(m, 100, MF_BYCOMMAND) & MF_DEFAULT);

    // RemoveMenu keeps the submenu, DeleteMenu destroys it; a destroyed handle is no menu.
    ASSERT_TRUE(RemoveMenu(m, 4, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(sub));
    ASSERT_TRUE(AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Again"));
    // Removing the popup left five items and appending it again made six, so count - 1 is position
    // 5, the popup.
    ASSERT_TRUE(DeleteMenu(m, UINT(GetMenuItemCount(m) - 1), MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_FALSE(RemoveMenu(m, 77, MF_BYPOSITION));
    EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
    ASSERT_TRUE(DestroyMenu(m));
    EXPECT_FALSE(IsMenu(m));
    EXPECT_EQ(GetMenuItemCount(m), -1);
    EXPECT_FALSE(AppendMenu(m, MF_STRING, 1, "x"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
}

TEST_F(MenuTest, SubmenuHandleKeptIn32BitsStillNamesTheMenu)
{
    // Item ids and the owner-draw structures hold a submenu in 32 bits; the handle comes back.
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 5, "x");
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Sub");
    MENUITEMINFO info;
    info.fMask = MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfo(m, 0, TRUE, &info));
    // Rebuilds a handle from just the 32 bits kept in the id, as code reading an owner-draw
    // structure would.
    const HMENU truncated = reinterpret_cast<HMENU>(std::uintptr_t(info.wID));
    EXPECT_TRUE(IsMenu(truncated));
    EXPECT_EQ(GetMenuItemCount(truncated), 1);
    EXPECT_GE(info.wID, 0x10000u); // never in the command range
    CMenu keeper;
    ASSERT_TRUE(keeper.Attach(sub));
    // The map was filled with the full handle and is asked with the shortened one, so both have to
    // lead to the same entry.
    EXPECT_EQ(CMenu::FromHandlePermanent(truncated), &keeper);
    // Gives up ownership first: destroying m destroys the submenu too, and keeper's destructor
    // would otherwise destroy it a second time.
    keeper.Detach();
    DestroyMenu(m);
    EXPECT_FALSE(IsMenu(truncated));
}

TEST_F(MenuTest, CMenuHandleMapsAttachDetachAndTemporaryObjects)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    HMENU h = menu.GetSafeHmenu();
    EXPECT_EQ(CMenu::FromHandlePermanent(h), &menu);
    EXPECT_EQ(CMenu::FromHandle(h), &menu);
    CMenu other;
    EXPECT_FALSE(other.Attach(h)); // one permanent object per handle
    // Detach hands the handle back without destroying the menu, so it can be attached elsewhere
    // below.
    EXPECT_EQ(menu.Detach(), h);
    EXPECT_EQ(CMenu::FromHandlePermanent(h), nullptr);
    CMenu* temp = CMenu::FromHandle(h);
    ASSERT_NE(temp, nullptr);
    // Asking twice gives the same temporary object, not a new one for each call.
    EXPECT_EQ(temp, CMenu::FromHandle(h));
    EXPECT_EQ(temp->m_hMenu, h);
    // Attaching works although a temporary object for this handle exists; only a permanent one
    // stands in the way.
    EXPECT_TRUE(other.Attach(h));
    EXPECT_TRUE(other.AppendMenu(MF_STRING, 7, "Seven"));
    EXPECT_EQ(other.GetMenuItemCount(), 1u);
    EXPECT_TRUE(other.DestroyMenu());
    EXPECT_EQ(other.m_hMenu, nullptr);
    EXPECT_FALSE(IsMenu(h));
    // A handle that no longer names a menu gets no temporary object.
    EXPECT_EQ(CMenu::FromHandle(h), nullptr);
    EXPECT_STREQ(RUNTIME_CLASS(CMenu)->m_lpszClassName, "CMenu");
    {
        CMenu scoped;
        scoped.CreateMenu();
        h = scoped.m_hMenu;
    }
    EXPECT_FALSE(IsMenu(h)); // the destructor destroys an attached menu
}

// ---- The window menu ----

TEST_F(MenuTest, SystemMenuFollowsTheWindowStyleAndState)
{
    struct Case
    {
        const char* name;
        DWORD style;
        int show;
        std::vector<UINT> ids;      // 0: separator
        std::vector<UINT> grayed;
    };
    // Restore, Minimize and Maximize are there as soon as the window has either box, and the
    // unusable ones are grayed. With a minimise box only, Maximize is grayed for lack of its box
    // and Size for lack of a thick frame. Without any box these three are left out.
    const Case cases[] = {
        {"overlapped", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL,
         {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE}, {SC_RESTORE}},
        {"maximized", WS_OVERLAPPEDWINDOW, SW_SHOWMAXIMIZED,
         {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE}, {SC_MOVE, SC_SIZE, SC_MAXIMIZE}},
        {"minimize box only", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, SW_SHOWNORMAL,
         {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE}, {SC_RESTORE, SC_SIZE, SC_MAXIMIZE}},
        {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, SW_SHOWNORMAL, {SC_MOVE, 0, SC_CLOSE}, {}},
        {"sizable dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, SW_SHOWNORMAL, {SC_MOVE, SC_SIZE, 0, SC_CLOSE}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND w = CreateWindowEx(0, "MenuTestOwner", "W", c.style, 10, 10, 200, 100, nullptr, 0);
        ASSERT_TRUE(w);
        ShowWindow(w, c.show);
        HMENU m = GetSystemMenu(w, FALSE);
        ASSERT_TRUE(IsMenu(m));
        // Asking again gives the same menu, so changes a program makes to it last until it is
        // reverted.
        EXPECT_EQ(GetSystemMenu(w, FALSE), m);
        ASSERT_EQ(GetMenuItemCount(m), int(c.ids.size()));
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            const UINT state = GetMenuState(m, UINT(i), MF_BYPOSITION);
            if (c.ids[i] == 0) {
                EXPECT_TRUE(state & MF_SEPARATOR);
                // A separator has no command to compare, so the id and gray checks are skipped.
                continue;
            }
            EXPECT_EQ(GetMenuItemID(m, int(i)), c.ids[i]);
            const bool grayed = std::find(c.grayed.begin(), c.grayed.end(), c.ids[i]) != c.grayed.end();
            EXPECT_EQ((state & MF_GRAYED) != 0, grayed) << std::hex << c.ids[i];
        }
        CString close;
        CMenu::FromHandle(m)->GetMenuString(SC_CLOSE, close, MF_BYCOMMAND);
        EXPECT_EQ(close, "&Close\tAlt+F4");
        EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), SC_CLOSE);
        // Revert drops the window's menu; the next request makes a fresh one.
        EXPECT_EQ(GetSystemMenu(w, TRUE), nullptr);
        EXPECT_FALSE(IsMenu(m));
        HMENU fresh = GetSystemMenu(w, FALSE);
        EXPECT_TRUE(IsMenu(fresh));
        DestroyWindow(w);
        EXPECT_FALSE(IsMenu(fresh)); // gone with its window
    }
}

TEST_F(MenuTest, WindowMenuBarIsKeptButNeverShown)
{
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, 1, "&File");
    ASSERT_TRUE(SetMenu(owner, bar));
    EXPECT_EQ(GetMenu(owner), bar);
    EXPECT_TRUE(DrawMenuBar(owner));
    RECT r;
    // No rectangle can be given because the bar is not laid out on the screen.
    EXPECT_FALSE(GetMenuItemRect(owner, bar, 0, &r));
    // The point lies inside the owner window, which starts at 100,100, so -1 does not come from
    // missing the window.
    EXPECT_EQ(MenuItemFromPoint(owner, bar, POINT{110, 110}), -1);
    CWnd* wnd = CWnd::FromHandle(owner);
    EXPECT_EQ(wnd->GetMenu()->m_hMenu, bar);
    // A menu set on a window belongs to it and is destroyed along with it.
    DestroyWindow(owner);
    EXPECT_FALSE(IsMenu(bar));
}

// ---- Popup menus ----

TEST_F(MenuTest, OwnerDrawnPopupMeasuresDrawsHoversAndChoosesWithEnter)
{
    HMENU m = OwnerDrawnPopup();
    HWND menuWindow = nullptr;
    // Splits the draw log: entries below this index come from the first painting, later ones from
    // the hover.
    size_t drawnBeforeHover = 0;
    std::vector<std::pair<WPARAM, LPARAM>> selectsAfterHover;
    g_owner.onIdle = [&](HWND mw) {
        menuWindow = mw;
        QWidget* w = GetWindowWidget(mw);
        ASSERT_TRUE(w);
        // Painted once the desktop shows it.
        EXPECT_TRUE(PumpUntil([] { return g_owner.drawn.size() >= 3; }));
        drawnBeforeHover = g_owner.drawn.size();
        // The pointer over the third item selects it.
        Hover(w, ItemCentre(m, 2, mw));
        // Copied now because the menu can report further selections while it closes, and the
        // checks below need the one made by the hover.
        selectsAfterHover = g_owner.menuSelects;
        // Paints at once, so the selected item's drawing is logged before Enter closes the menu.
        w->repaint();
        QTest::keyClick(w, Qt::Key_Return);
    };
    // Runs its own loop until the menu ends, so the script above has finished when it returns.
    // Without TPM_RETURNCMD the result is only success, and the choice arrives as a posted
    // command.
    EXPECT_TRUE(TrackPopupMenu(m, TPM_LEFTALIGN, 150, 150, 0, owner, nullptr));
    ASSERT_TRUE(menuWindow);
    EXPECT_FALSE(IsWindow(menuWindow));

    // Measured for each item with its id and data.
    ASSERT_EQ(g_owner.measured.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g_owner.measured[std::size_t(i)].CtlType, ODT_MENU);
        EXPECT_EQ(g_owner.measured[std::size_t(i)].itemID, UINT(10 + i));
        EXPECT_EQ(g_owner.measured[std::size_t(i)].itemData, DWORD_PTR(100 + i));
    }
    // Drawn on the menu window: the whole item, its state, the menu as hwndItem, client rectangles.
    ASSERT_GE(drawnBeforeHover, 3u);
    // The first three draws are the initial ones, from top to bottom: tops at 0, 20 and 40, and
    // only the middle item grayed.
    for (std::size_t i = 0; i < 3; ++i) {
        const DRAWITEMSTRUCT& d = g_owner.drawn[i];
        EXPECT_EQ(d.CtlType, ODT_MENU);
        EXPECT_EQ(d.itemAction, ODA_DRAWENTIRE);
        EXPECT_EQ(d.hwndItem, reinterpret_cast<HWND>(m));
        EXPECT_EQ(d.itemData, DWORD_PTR(100 + i));
        EXPECT_EQ(d.rcItem.top, LONG(20 * i));
        EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, 20);
        EXPECT_EQ(d.rcItem.left, 0);
        // The owner asked for 80 pixels; the menu may make its items wider but not narrower.
        EXPECT_GE(d.rcItem.right, 80);
        EXPECT_EQ(d.itemState, i == 1 ? ODS_GRAYED : 0u);
        EXPECT_TRUE(d.hDC);
    }
    // Hovering selected the third item and drew it selected.
    ASSERT_FALSE(selectsAfterHover.empty());
    EXPECT_EQ(LOWORD(selectsAfterHover.back().first), 12);
    EXPECT_TRUE(HIWORD(selectsAfterHover.back().first) & MF_HILITE);
    EXPECT_EQ(selectsAfterHover.back().second, reinterpret_cast<LPARAM>(m));
    bool selectedDraw = false;
    for (std::size_t i = drawnBeforeHover; i < g_owner.drawn.size(); ++i)
        if (g_owner.drawn[i].itemID == 12 && (g_owner.drawn[i].itemState & ODS_SELECTED) &&
            g_owner.drawn[i].itemAction == ODA_SELECT)
            selectedDraw = true;
    EXPECT_TRUE(selectedDraw);

    // The order of the menu messages as on the original platform.
    std::vector<UINT> order;
    // Runs of the same message are folded into one, since the number of draws can vary. Three
    // WM_MEASUREITEM in a row count as one entry.
    for (UINT msg : g_owner.messages)
        if (order.empty() || order.back() != msg)
            order.push_back(msg);
    const std::vector<UINT> expected{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_MEASUREITEM, WM_DRAWITEM, WM_UNINITMENUPOPUP, WM_EXITMENULOOP};
    EXPECT_EQ(order, expected);
    ASSERT_EQ(g_owner.initPopups.size(), 1u);
    // Position 0 and no window-menu flag: a popup tracked by itself.
    EXPECT_EQ(g_owner.initPopups[0], MAKELPARAM(0, 0));

    // Enter posted the command.
    EXPECT_TRUE(g_owner.commands.empty());
    // The command is posted, not sent, so it reaches the owner only when the queue is pumped.
    Pump();
    ASSERT_EQ(g_owner.commands.size(), 1u);
    EXPECT_EQ(g_owner.commands[0].first, UINT(WM_COMMAND));
    // A zero high word marks the command as coming from a menu.
    EXPECT_EQ(g_owner.commands[0].second, MAKEWPARAM(12, 0));
    DestroyMenu(m);
}

TEST_F(MenuTest, KeysAndClicksEndTheMenuWithTheRightResult)
{
    struct Case
    {
        const char* name;
        std::function<void(HMENU, HWND)> act;
        UINT result; // TrackPopupMenu with TPM_RETURNCMD
    };
    const Case cases[] = {
        {"escape cancels", [](HMENU, HWND mw) { QTest::keyClick(GetWindowWidget(mw), Qt::Key_Escape); }, 0},
        {"down twice skips nothing and enters", [](HMENU, HWND mw) {
             // The first Down selects 10, the second the grayed 11 and the third 12, so grayed
             // items are stopped at and not jumped over.
             QWidget* w = GetWindowWidget(mw);
             QTest::keyClick(w, Qt::Key_Down);
             QTest::keyClick(w, Qt::Key_Down);
             QTest::keyClick(w, Qt::Key_Down);
             QTest::keyClick(w, Qt::Key_Return);
         }, 12},
        {"enter on a grayed item does nothing", [](HMENU, HWND mw) {
             // Two Downs reach the grayed item 11, where Return leaves the menu open. Up goes back
             // to 10 and Return then chooses it.
             QWidget* w = GetWindowWidget(mw);
             QTest::keyClick(w, Qt::Key_Down);
             QTest::keyClick(w, Qt::Key_Down);
             QTest::keyClick(w, Qt::Key_Return);
             EXPECT_TRUE(IsWindow(mw));
             QTest::keyClick(w, Qt::Key_Up);
             QTest::keyClick(w, Qt::Key_Return);
         }, 10},
        {"click chooses", [](HMENU m, HWND mw) { QTest::mouseClick(GetWindowWidget(mw), Qt::LeftButton, {}, ItemCentre(m, 2, mw)); }, 12},
        {"click outside cancels", [](HMENU, HWND) {
             // The menu window's parent leads to the owner. The owner starts at 100,100 and the
             // popup at 150,150, so this point lies outside the menu.
             QTest::mouseClick(GetWindowWidget(GetTopLevelWindow(GetParent(GetOpenMenuWindow()))), Qt::LeftButton, {}, QPoint(5, 5));
         }, 0},
        {"EndMenu cancels", [](HMENU, HWND) { EXPECT_TRUE(EndMenu()); }, 0},
        {"cancelling the modes of another window ends it, of the owner not", [](HMENU, HWND mw) {
             HWND owner = GetTopLevelWindow(GetParent(mw));
             // The menu belongs to this window, so cancelling on its behalf must leave it open;
             // the same call for a foreign window further down closes it.
             AfxCancelModes(owner);
             EXPECT_EQ(GetOpenMenuWindow(), mw);
             HWND other = CreateWindowEx(0, "MenuTestOwner", "Other", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, 0);
             AfxCancelModes(other);
             DestroyWindow(other);
         }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_owner = OwnerLog{};
        HMENU m = OwnerDrawnPopup();
        g_owner.onIdle = [&](HWND mw) { c.act(m, mw); };
        // TPM_RETURNCMD makes the result the chosen id, with 0 for a cancelled menu.
        EXPECT_EQ(UINT(TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, owner, nullptr)), c.result);
        EXPECT_EQ(GetOpenMenuWindow(), nullptr);
        EXPECT_EQ(g_owner.idles, 1); // the action itself ended the menu
        EXPECT_EQ(g_owner.messages.back(), UINT(WM_EXITMENULOOP));
        Pump();
        EXPECT_TRUE(g_owner.commands.empty()); // TPM_RETURNCMD posts nothing
        DestroyMenu(m);
    }
    // With no menu open there is nothing to end.
    EXPECT_FALSE(EndMenu());
}

TEST_F(MenuTest, CharactersUseMnemonicsAndAskTheOwnerForOwnerDrawnItems)
{
    // A plain item answers its mnemonic itself.
    HMENU plain = CreatePopupMenu();
    AppendMenu(plain, MF_STRING, 1, "&Alpha");
    AppendMenu(plain, MF_STRING, 2, "&Beta");
    // The key matches the B marked in "&Beta", so item 2 is chosen without a WM_MENUCHAR to the
    // owner.
    g_owner.onIdle = [](HWND mw) { QTest::keyClick(GetWindowWidget(mw), Qt::Key_B, {}, 0); };
    EXPECT_EQ(TrackPopupMenu(plain, TPM_RETURNCMD, 150, 150, 0, owner, nullptr), 2);
    EXPECT_TRUE(g_owner.menuChars.empty());
    DestroyMenu(plain);

    struct Case
    {
        LRESULT answer;
        UINT result;
    };
    // The answer names an item by position: position 2 with MNC_EXECUTE chooses id 12. MNC_CLOSE
    // ends the menu with 0 whatever the position.
    const Case cases[] = {
        {MAKELRESULT(2, MNC_EXECUTE), 12},
        {MAKELRESULT(0, MNC_CLOSE), 0},
    };
    for (const Case& c : cases) {
        g_owner = OwnerLog{};
        g_owner.menuCharAnswer = c.answer;
        HMENU m = OwnerDrawnPopup();
        g_owner.onIdle = [](HWND mw) { QTest::keyClick(GetWindowWidget(mw), Qt::Key_X, {}, 0); };
        EXPECT_EQ(UINT(TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, owner, nullptr)), c.result);
        ASSERT_EQ(g_owner.menuChars.size(), 1u);
        EXPECT_EQ(LOWORD(g_owner.menuChars[0].first), 'x');
        // Tells the owner that the character was typed in a popup and not in the window menu.
        EXPECT_EQ(HIWORD(g_owner.menuChars[0].first), MF_POPUP);
        EXPECT_EQ(g_owner.menuChars[0].second, reinterpret_cast<LPARAM>(m));
        DestroyMenu(m);
    }

    // MNC_SELECT selects, MNC_IGNORE leaves the menu up.
    g_owner = OwnerLog{};
    g_owner.menuCharAnswer = MAKELRESULT(2, MNC_SELECT);
    HMENU m = OwnerDrawnPopup();
    g_owner.onIdle = [](HWND mw) {
        QWidget* w = GetWindowWidget(mw);
        QTest::keyClick(w, Qt::Key_X, {}, 0);
        // Changed while the menu is open: x selected position 2, y is now ignored, and Return
        // still finds the third item selected and gives 12.
        g_owner.menuCharAnswer = MAKELRESULT(0, MNC_IGNORE);
        QTest::keyClick(w, Qt::Key_Y, {}, 0);
        EXPECT_TRUE(IsWindow(mw));
        QTest::keyClick(w, Qt::Key_Return);
    };
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, owner, nullptr), 12);
    EXPECT_EQ(g_owner.menuChars.size(), 2u);
    DestroyMenu(m);
}

TEST_F(MenuTest, SubmenusOpenToTheRightAndCloseWithLeft)
{
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 21, "&First");
    AppendMenu(sub, MF_STRING, 22, "&Second");
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, 20, "&Top");
    AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More");
    HWND topWindow = nullptr, subWindow = nullptr;
    RECT topRect{}, subRect{};
    g_owner.onIdle = [&](HWND mw) {
        topWindow = mw;
        QWidget* w = GetWindowWidget(mw);
        QTest::keyClick(w, Qt::Key_Down);
        QTest::keyClick(w, Qt::Key_Down);
        // Two Downs selected "&More", so Right opens its submenu. Keys go on being sent to the top
        // menu's widget, and the menu loop applies them to the innermost open menu.
        QTest::keyClick(w, Qt::Key_Right);
        subWindow = GetOpenMenuWindow();
        // Both rectangles have to be read here, while both windows are open.
        GetWindowRect(topWindow, &topRect);
        GetWindowRect(subWindow, &subRect);
        QTest::keyClick(w, Qt::Key_Left);
        EXPECT_EQ(GetOpenMenuWindow(), topWindow);
        QTest::keyClick(w, Qt::Key_Right); // opens again with its first item selected
        QTest::keyClick(w, Qt::Key_Down);
        QTest::keyClick(w, Qt::Key_Return);
    };
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, owner, nullptr), 22);
    ASSERT_TRUE(subWindow);
    EXPECT_NE(subWindow, topWindow);
    // The submenu may overlap its parent a little, so the check asks only that it starts beyond
    // the parent's middle.
    EXPECT_GT(subRect.left, topRect.left + (topRect.right - topRect.left) / 2);
    ASSERT_GE(g_owner.initPopups.size(), 2u);
    // Entry 0 belongs to the top menu and entry 1 to the first opening of the submenu, which sits
    // at position 1.
    EXPECT_EQ(g_owner.initPopups[1], MAKELPARAM(1, 0)); // the submenu's position in its parent
    DestroyMenu(m);
}

// ---- Owner-drawn items through CMenu and CWnd's default handling ----

int g_drawsSeen = 0;

class LoggingMenu : public CMenu
{
public:
    void DrawItem(LPDRAWITEMSTRUCT d) override
    {
        draws.push_back(d->itemID);
        ++g_drawsSeen;
    }
    // The item needs a size from here, since an owner-drawn item has no text to measure.
    void MeasureItem(LPMEASUREITEMSTRUCT mi) override
    {
        measures.push_back(mi->itemID);
        mi->itemWidth = 60;
        mi->itemHeight = 18;
    }
    std::vector<UINT> draws, measures;
};

TEST_F(MenuTest, CWndDefaultHandlingHandsMenuItemsToThePermanentMenu)
{
    // A plain CWnd without handlers, so any call that reaches LoggingMenu has come through the
    // window class's default handling.
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "AfxWnd", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 150, nullptr, 0));
    LoggingMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_OWNERDRAW, 31, reinterpret_cast<LPCTSTR>(std::uintptr_t(1)));
    menu.AppendMenu(MF_OWNERDRAW, 32, reinterpret_cast<LPCTSTR>(std::uintptr_t(2)));
    auto hook = [](int code, WPARAM w, LPARAM l) -> LRESULT {
        auto* cwp = reinterpret_cast<CWPSTRUCT*>(l);
        // Stands in for an owner script: at the first idle it waits until both items are drawn,
        // then closes the menu.
        if (cwp->message == WM_ENTERIDLE) {
            (void)GetWindowWidget(reinterpret_cast<HWND>(cwp->lParam));
            PumpUntil([] { return g_drawsSeen >= 2; });
            EndMenu();
        }
        return CallNextHookEx(nullptr, code, w, l);
    };
    // Installed before tracking starts, because TrackPopupMenu blocks and the hook is what ends
    // it.
    HHOOK h = SetWindowsHookEx(WH_CALLWNDPROC, hook, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(h);
    EXPECT_EQ(AfxGetThreadState()->m_hTrackingMenu, nullptr);
    g_owner.onIdle = nullptr;
    EXPECT_TRUE(menu.TrackPopupMenu(0, 100, 100, &wnd));
    UnhookWindowsHookEx(h);
    // Each item is measured and drawn once, in menu order.
    EXPECT_EQ(menu.measures, (std::vector<UINT>{31, 32}));
    EXPECT_EQ(menu.draws, (std::vector<UINT>{31, 32}));
    EXPECT_EQ(AfxGetThreadState()->m_hTrackingWindow, nullptr);
    wnd.DestroyWindow();
}

// ---- Command-UI updates ----

class CmdUIWnd : public CWnd
{
public:
    // Empty because its presence in the message map is what counts: that alone lets the update
    // pass enable item 100.
    void OnOpen() {}
    // Changes state, check mark and text together, so one update can be checked for all three.
    void OnUpdateSave(CCmdUI* ui)
    {
        ui->Enable(FALSE);
        ui->SetCheck(1);
        ui->SetText("Save &all");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CmdUIWnd, CWnd)
    ON_COMMAND(100, &CmdUIWnd::OnOpen)
    ON_UPDATE_COMMAND_UI(101, &CmdUIWnd::OnUpdateSave)
END_MESSAGE_MAP()

TEST_F(MenuTest, CommandUIUpdatesAskTheMessageMap)
{
    // No window is created. Both the update pass and OnCmdMsg work from the class's message map.
    CmdUIWnd wnd;
    CMenu menu;
    menu.CreatePopupMenu();
    // Starts grayed, so finding it enabled later proves that the update pass changed it.
    menu.AppendMenu(MF_STRING | MF_GRAYED, 100, "&Open");
    menu.AppendMenu(MF_STRING, 101, "&Save");
    menu.AppendMenu(MF_STRING, 102, "&Print");
    menu.AppendMenu(MF_STRING, SC_CLOSE, "Close");
    // disable asks for items without a handler to be disabled, and handled is the expected result
    // of DoUpdate.
    struct Row
    {
        UINT id;
        BOOL disable;
        BOOL handled;
        UINT state;
        const char* text;
    };
    const Row rows[] = {
        {100, TRUE, FALSE, MF_ENABLED, "&Open"},               // a command handler enables it
        {101, TRUE, TRUE, MF_GRAYED | MF_DISABLED | MF_CHECKED, "Save &all"}, // its update handler decides
        {102, TRUE, FALSE, MF_GRAYED | MF_DISABLED, "&Print"}, // no handler at all: disabled
        {SC_CLOSE, FALSE, FALSE, MF_ENABLED, "Close"},          // not disabled without the flag
    };
    CCmdUI ui;
    ui.m_pMenu = &menu;
    ui.m_nIndexMax = menu.GetMenuItemCount();
    for (UINT i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // DoUpdate works on the item named by index and id, so both are set anew for each row.
        ui.m_nIndex = i;
        ui.m_nID = menu.GetMenuItemID(int(i));
        // The result tells whether an update handler ran. Item 100 therefore gives FALSE even
        // though its command handler got it enabled.
        EXPECT_EQ(ui.DoUpdate(&wnd, rows[i].disable), rows[i].handled);
        EXPECT_EQ(menu.GetMenuState(i, MF_BYPOSITION), rows[i].state);
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        EXPECT_EQ(text, rows[i].text);
    }
    EXPECT_TRUE(wnd.OnCmdMsg(100, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(wnd.OnCmdMsg(102, CN_COMMAND, nullptr, nullptr));
}

// ---- Hooks and the menu window ----

struct HookLog
{
    std::vector<UINT> created; // WM_CREATE of "#32768" windows seen by the hook
    // Message numbers in the order received, counted after the menu has closed.
    std::vector<UINT> subclassed; // messages the subclass saw
    std::vector<WINDOWPOS> positions;
    int framePaints = 0;
    bool dcMatches = false;
    bool windowFromDC = false;
    // The procedure that was replaced. SubclassProc passes on to it whatever it does not answer
    // itself.
    WNDPROC previous = nullptr;
    HHOOK hook = nullptr;
    int secondHookCalls = 0;
};
// Shared by the hook and the subclass procedure, which are plain functions without a context
// argument.
HookLog g_hook;

LRESULT SubclassProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    g_hook.subclassed.push_back(m);
    switch (m) {
    // Changes the proposed place before passing it on, so the window takes the altered size. Three
    // items of 20 plus a 3-pixel frame on both sides make 66, which becomes 64.
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(l);
        wp->cx -= 2;
        wp->cy -= 2;
        wp->y -= 1;
        // Stored after the changes, so the test can compare it directly with the final window
        // rectangle.
        g_hook.positions.push_back(*wp);
        break;
    }
    case WM_NCCALCSIZE: {
        // The frame is taken away altogether.
        return 0;
    }
    case WM_NCPAINT:
        ++g_hook.framePaints;
        if (HDC dc = GetDCEx(h, nullptr, DCX_WINDOW | DCX_INTERSECTRGN)) {
            // Asking for the window DC in two ways has to give the same handle while it is in use.
            g_hook.dcMatches = dc == GetWindowDC(h);
            g_hook.windowFromDC = WindowFromDC(dc) == h;
        }
        // Not passed on, so the menu's own frame is not painted.
        return 0;
    default: break;
    }
    return CallWindowProc(g_hook.previous, h, m, w, l);
}

LRESULT CallWndHook(int code, WPARAM w, LPARAM l)
{
    auto* cwp = reinterpret_cast<CWPSTRUCT*>(l);
    if (code == HC_ACTION && cwp->message == WM_CREATE) {
        char name[20];
        // GetClassName returns the length without the terminator, and "#32768", the system's class
        // name for menu windows, has 6 characters. Other windows created meanwhile are left alone.
        if (GetClassName(cwp->hwnd, name, sizeof name) == 6 && std::strcmp(name, "#32768") == 0) {
            g_hook.created.push_back(cwp->message);
            // SetWindowLong returns the former procedure, which has to be kept for CallWindowProc.
            g_hook.previous = reinterpret_cast<WNDPROC>(SetWindowLong(cwp->hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
        }
    }
    return CallNextHookEx(g_hook.hook, code, w, l);
}

// Only counts and passes on. A count above zero shows that CallWndHook lets the chain continue.
LRESULT SecondHook(int code, WPARAM w, LPARAM l)
{
    ++g_hook.secondHookCalls;
    return CallNextHookEx(nullptr, code, w, l);
}

TEST_F(MenuTest, CallWndProcHookSeesTheMenuWindowCreatedAndCanSubclassIt)
{
    g_hook = HookLog{};
    // Installed first and therefore called after CallWndHook, as the newest hook comes first in
    // the chain.
    HHOOK second = SetWindowsHookEx(WH_CALLWNDPROC, &SecondHook, nullptr, 0);
    g_hook.hook = SetWindowsHookEx(WH_CALLWNDPROC, &CallWndHook, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(g_hook.hook);
    // A hook type that is not supported gives null and sets the error, which is read straight away
    // before another call can replace it.
    EXPECT_EQ(SetWindowsHookEx(3, &SecondHook, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HOOK_FILTER);
    HMENU m = OwnerDrawnPopup();
    RECT window{}, client{};
    g_owner.onIdle = [&](HWND mw) {
        // Waits for both the frame message and an item, since the rectangles and DC checks need a
        // menu that has really been shown.
        PumpUntil([] { return g_hook.framePaints > 0 && !g_owner.drawn.empty(); });
        GetWindowRect(mw, &window);
        GetClientRect(mw, &client);
        EndMenu();
    };
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, owner, nullptr), 0);
    EXPECT_EQ(g_hook.created.size(), 1u);
    // The subclass placed the window 2 pixels smaller and 1 higher, and took its frame away.
    ASSERT_FALSE(g_hook.positions.empty());
    const WINDOWPOS& wp = g_hook.positions.front();
    EXPECT_EQ(wp.y, 150 - 1);
    EXPECT_EQ(window.right - window.left, wp.cx);
    EXPECT_EQ(window.bottom - window.top, wp.cy);
    // 60 for the items, 6 for the frame and minus 2 give 64. The client area is as high as the
    // window because WM_NCCALCSIZE took no frame off.
    EXPECT_EQ(client.bottom - client.top, 3 * 20 + 2 * 3 - 2); // items + the original frame - 2
    EXPECT_GE(g_hook.framePaints, 1);
    EXPECT_TRUE(g_hook.dcMatches);
    EXPECT_TRUE(g_hook.windowFromDC);
    // Shown and hidden, placed, and destroyed under the subclass.
    auto saw = [](UINT msg) { return std::count(g_hook.subclassed.begin(), g_hook.subclassed.end(), msg); };
    EXPECT_GE(saw(WM_WINDOWPOSCHANGED), 1);
    // Once for showing and once for hiding, which also proves that the subclass stayed in place
    // until the end.
    EXPECT_EQ(saw(WM_SHOWWINDOW), 2);
    EXPECT_GE(saw(WM_ERASEBKGND), 1);
    EXPECT_EQ(saw(WM_NCDESTROY), 1);
    EXPECT_GT(g_hook.secondHookCalls, 0); // the chain went on
    EXPECT_TRUE(UnhookWindowsHookEx(g_hook.hook));
    EXPECT_FALSE(UnhookWindowsHookEx(g_hook.hook));
    EXPECT_TRUE(UnhookWindowsHookEx(second));
    const int before = g_hook.secondHookCalls;
    // With both hooks removed, a sent message must no longer raise the count.
    SendMessage(owner, WM_USER + 5, 0, 0);
    EXPECT_EQ(g_hook.secondHookCalls, before);
    DestroyMenu(m);
}

TEST_F(MenuTest, MenuWindowPrintsItsFrameAndItems)
{
    HMENU m = OwnerDrawnPopup();
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    g_owner.onIdle = [&](HWND mw) {
        const size_t drawnBefore = g_owner.drawn.size();
        HDC dc = CreateMemoryDC(nullptr);
        CBitmap bitmap;
        bitmap.Attach(CreateBitmapHandle(image));
        CDC* cdc = CDC::FromHandle(dc);
        // Printing goes into this bitmap, so the pixels read below come from WM_PRINT and not from
        // the screen.
        cdc->SelectObject(&bitmap);
        EXPECT_EQ(WindowFromDC(dc), nullptr); // a memory DC belongs to no window
        SendMessage(mw, WM_PRINT, WPARAM(dc), PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT);
        // WM_PRINT is sent and not posted, so the three item draws are complete when it returns.
        EXPECT_EQ(g_owner.drawn.size(), drawnBefore + 3);
        // Items are drawn below and right of the 3-pixel frame.
        EXPECT_EQ(cdc->GetPixel(5, 5), RGB(0, 200, 0));
        EXPECT_NE(cdc->GetPixel(0, 0), RGB(0, 200, 0));
        // The DC goes before the bitmap selected into it, which is destroyed when the lambda ends.
        DeleteDC(dc);
        EndMenu();
    };
    TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, owner, nullptr);
    DestroyMenu(m);
}

// ---- The system menu from the window's default processing ----

TEST_F(MenuTest, AltSpaceOpensTheWindowMenuAndItsChoiceIsASystemCommand)
{
    // The owner must be the active window before the Alt+Space key is sent to it.
    ASSERT_TRUE(Activate(owner));
    g_owner.onIdle = [](HWND mw) {
        QWidget* w = GetWindowWidget(mw);
        // The keyboard opens it with the first item selected; "n" is Minimize's mnemonic.
        QTest::keyClick(w, Qt::Key_N, {}, 0);
    };
    // The menu loop runs inside this call, so the popup is already logged when it returns.
    Key(GetWindowWidget(owner), Qt::Key_Space, Qt::AltModifier, " ");
    ASSERT_FALSE(g_owner.initPopups.empty());
    EXPECT_EQ(HIWORD(g_owner.initPopups[0]), 1); // the system-menu flag
    // Delivers the chosen command, which is posted when the menu closes.
    Pump();
    // Alt+Space arrives as the keyboard's system command, the choice as another.
    ASSERT_EQ(g_owner.commands.size(), 2u);
    EXPECT_EQ(g_owner.commands[0], std::make_pair(UINT(WM_SYSCOMMAND), WPARAM(SC_KEYMENU)));
    EXPECT_EQ(g_owner.commands[1], std::make_pair(UINT(WM_SYSCOMMAND), WPARAM(SC_MINIMIZE)));
    EXPECT_TRUE(IsIconic(owner));
}

TEST_F(MenuTest, RightClickOnTheCaptionOpensTheWindowMenuAtThePointer)
{
    RECT item{};
    g_owner.onIdle = [&](HWND) {
        // Read while the menu is open, because a closed menu has no item rectangles.
        GetMenuItemRect(nullptr, GetSystemMenu(owner, FALSE), 0, &item);
        EndMenu();
    };
    // lParam holds the pointer in screen coordinates. The first item then starts 3 pixels further
    // right and down, after the menu's frame.
    SendMessage(owner, WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM(220, 130));
    EXPECT_EQ(item.left, 220 + 3);
    EXPECT_EQ(item.top, 130 + 3);
}

// ---- Small system services ----

TEST_F(MenuTest, LastErrorIsPerThreadAndAtomsAreCounted)
{
    SetLastError(1234);
    DWORD other = 1;
    // The new thread has set no error of its own and must read 0. Joining it first makes the
    // result ready to check.
    std::thread([&] { other = GetLastError(); }).join();
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(GetLastError(), 1234u);

    const ATOM a = GlobalAddAtom("OldMenuProc");
    ASSERT_NE(a, 0);
    // Atoms for strings start at 0xC000; lower values are for integer atoms.
    EXPECT_GE(a, 0xC000);
    // Names match without regard to case, so this adds a second reference to the same atom.
    EXPECT_EQ(GlobalAddAtom("oldmenuproc"), a);
    EXPECT_EQ(GlobalFindAtom("OLDMENUPROC"), a);
    // Zero means success. Two adds need two deletes: the first leaves one reference, the second
    // removes the name, and the third fails and returns the atom itself.
    EXPECT_EQ(GlobalDeleteAtom(a), 0);
    EXPECT_EQ(GlobalFindAtom("OldMenuProc"), a); // one reference left
    EXPECT_EQ(GlobalDeleteAtom(a), 0);
    EXPECT_EQ(GlobalFindAtom("OldMenuProc"), 0);
    EXPECT_EQ(GlobalDeleteAtom(a), a);
    EXPECT_EQ(GlobalAddAtom(""), 0);

    NONCLIENTMETRICS ncm;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
    EXPECT_STREQ(ncm.lfMenuFont.lfFaceName, "MS Sans Serif");
    // A negative height asks for the character height and not the cell height.
    EXPECT_EQ(ncm.lfMenuFont.lfHeight, -11);
    EXPECT_EQ(QFontFromLogFont(ncm.lfMenuFont).family(), QFontFromLogFont(ncm.lfMessageFont).family());
    NONCLIENTMETRICS wrong;
    // A structure size that does not fit must be refused, so callers have to pass the real size.
    wrong.cbSize = 4;
    EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 4, &wrong, 0));
    EXPECT_FALSE(SystemParametersInfo(0x1234, 0, &ncm, 0));
}

} // namespace
