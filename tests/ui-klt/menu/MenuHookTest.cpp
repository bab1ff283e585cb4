// The menu window hook: which windows it takes over, the records it keeps, and when it gives a
// window back.
#include "MenuTestSupport.h"

#include "platform/win/Window.h"

#include <gtest/gtest.h>

namespace {

LRESULT plainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

void registerLookAlikes()
{
    for (const char* name : {"#327680", "#3276"})
        if (!IsWindowClassRegistered(name)) {
            WindowClassInfo info;
            info.name = name;
            info.proc = &plainProc;
            RegisterWindowClass(info);
        }
}

constexpr DWORD kMenuStyle = WS_POPUP | WS_BORDER;
constexpr DWORD kMenuExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW;

HWND makeWindow(const char* className)
{
    return ::CreateWindowEx(kMenuExStyle, className, "", kMenuStyle, 50, 50, 120, 80, nullptr, 0);
}

LONG_PTR procOf(HWND hwnd) { return ::GetWindowLong(hwnd, GWL_WNDPROC); }
const LONG_PTR kHookProc = reinterpret_cast<LONG_PTR>(&CKLTMenuHook::MenuWindowProc);

struct MenuHookTest : ::testing::Test
{
    void SetUp() override
    {
        registerLookAlikes();
        CKLTMenuHook::SetPendingPopupMenu(nullptr);
        baseline = CKLTMenuHook::HookDataCount();
    }
    void TearDown() override
    {
        for (HWND h : windows)
            if (::IsWindow(h))
                ::DestroyWindow(h);
        EXPECT_EQ(CKLTMenuHook::HookDataCount(), baseline); // nothing left behind
        CKLTMenuHook::SetPendingPopupMenu(nullptr);
    }
    HWND make(const char* className)
    {
        HWND h = makeWindow(className);
        windows.push_back(h);
        return h;
    }
    int baseline = 0;
    std::vector<HWND> windows;
};

} // namespace

TEST_F(MenuHookTest, OnlyMenuWindowsAreTakenOver)
{
    ASSERT_NE(CKLTMenuHook::HookHandle(), nullptr);
    HWND menu = make("#32768");
    HWND longer = make("#327680");
    HWND shorter = make("#3276");
    HWND dialog = make("#32770");
    ASSERT_TRUE(menu && longer && shorter && dialog);

    CKLTMenuHook::CMenuHookData* data = CKLTMenuHook::FindHookData(menu);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(CKLTMenuHook::HookDataCount(), baseline + 1);
    EXPECT_EQ(procOf(menu), kHookProc);
    EXPECT_NE(::GetProp(menu, KLT_OLD_MENU_PROC), nullptr);
    EXPECT_NE(::GlobalFindAtom(KLT_OLD_MENU_PROC), 0);
    EXPECT_EQ(data->m_state, CKLTMenuHook::kStylesChanged);
    EXPECT_EQ(data->m_savedStyle & kMenuStyle, LONG_PTR(kMenuStyle));
    // The theme took the borders off.
    EXPECT_EQ(::GetWindowLong(menu, GWL_STYLE) & WS_BORDER, 0);
    EXPECT_EQ(::GetWindowLong(menu, GWL_EXSTYLE) & (WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE), 0);
    EXPECT_NE(::GetWindowLong(menu, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);

    for (HWND other : {longer, shorter, dialog}) {
        EXPECT_EQ(CKLTMenuHook::FindHookData(other), nullptr);
        EXPECT_NE(procOf(other), kHookProc);
        EXPECT_EQ(::GetProp(other, KLT_OLD_MENU_PROC), nullptr);
        EXPECT_EQ(::GetWindowLong(other, GWL_STYLE) & WS_BORDER, LONG_PTR(WS_BORDER));
    }
    // Destroying the menu window gives it back (and deletes its record).
    ::DestroyWindow(menu);
    EXPECT_EQ(CKLTMenuHook::HookDataCount(), baseline);
}

TEST_F(MenuHookTest, ASecondCreationMakesNoSecondRecordButTakesThePendingMenu)
{
    HMENU first = ::CreatePopupMenu();
    HMENU second = ::CreatePopupMenu();
    CKLTMenuHook::SetPendingPopupMenu(first);
    HWND menu = make("#32768");
    CKLTMenuHook::CMenuHookData* data = CKLTMenuHook::FindHookData(menu);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_menu, first);
    EXPECT_EQ(CKLTMenuHook::PendingPopupMenu(), nullptr);

    CKLTMenuHook::SetPendingPopupMenu(second);
    EXPECT_FALSE(CKLTMenuHook::SubclassMenuWindow(menu, FALSE)); // as a second WM_CREATE
    EXPECT_EQ(CKLTMenuHook::FindHookData(menu), data);
    EXPECT_EQ(data->m_menu, second);
    EXPECT_EQ(CKLTMenuHook::PendingPopupMenu(), nullptr);

    CKLTMenuHook::SetPendingPopupMenu(first);
    ::SendMessage(menu, MN_SIZEWINDOW, 0, 0); // the size message, through the hook
    EXPECT_EQ(CKLTMenuHook::FindHookData(menu), data);
    EXPECT_EQ(CKLTMenuHook::HookDataCount(), baseline + 1);
    EXPECT_EQ(data->m_menu, first);
    EXPECT_EQ(procOf(menu), kHookProc);
    ::DestroyMenu(first);
    ::DestroyMenu(second);
}

TEST_F(MenuHookTest, HidingGivesTheWindowBackAndTheSizeMessageTakesItOverAgain)
{
    HWND menu = make("#32768");
    ASSERT_NE(CKLTMenuHook::FindHookData(menu), nullptr);
    const LONG_PTR own = reinterpret_cast<LONG_PTR>(::GetProp(menu, KLT_OLD_MENU_PROC));
    ::SendMessage(menu, WM_SHOWWINDOW, FALSE, 0);
    EXPECT_EQ(CKLTMenuHook::FindHookData(menu), nullptr);
    EXPECT_EQ(procOf(menu), own);
    EXPECT_EQ(::GetProp(menu, KLT_OLD_MENU_PROC), nullptr);
    EXPECT_EQ(::GetWindowLong(menu, GWL_STYLE) & WS_BORDER, LONG_PTR(WS_BORDER)); // styles back
    EXPECT_EQ(::GetWindowLong(menu, GWL_EXSTYLE) & WS_EX_WINDOWEDGE, LONG_PTR(WS_EX_WINDOWEDGE));

    // Shown again for another menu: taken over on the size message, and WS_VISIBLE is part of
    // the styles put back later.
    ::SendMessage(menu, MN_SIZEWINDOW, 0, 0);
    CKLTMenuHook::CMenuHookData* data = CKLTMenuHook::FindHookData(menu);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_state, CKLTMenuHook::kMadeOnSize | CKLTMenuHook::kStylesChanged);
    EXPECT_EQ(procOf(menu), kHookProc);
    ::SendMessage(menu, WM_SHOWWINDOW, FALSE, 0);
    EXPECT_EQ(CKLTMenuHook::FindHookData(menu), nullptr);
    EXPECT_NE(::GetWindowLong(menu, GWL_STYLE) & WS_VISIBLE, 0);

    // Giving back a window that is not taken over leaves its procedure alone.
    CKLTMenuHook::UnsubclassMenuWindow(menu);
    EXPECT_EQ(procOf(menu), own);
}

TEST_F(MenuHookTest, MovingKeepsTheThemeMovingAndResizingGivesTheWindowBack)
{
    HWND menu = make("#32768");
    CKLTMenuHook::CMenuHookData* data = CKLTMenuHook::FindHookData(menu);
    ASSERT_NE(data, nullptr);
    auto send = [&](UINT message, int x, int y, UINT flags) {
        WINDOWPOS pos;
        pos.hwnd = menu;
        pos.x = x;
        pos.y = y;
        pos.cx = 100;
        pos.cy = 60;
        pos.flags = flags;
        ::SendMessage(menu, message, 0, reinterpret_cast<LPARAM>(&pos));
        return pos;
    };
    // Positioning takes 2 off the size and 1 off the top.
    const WINDOWPOS first = send(WM_WINDOWPOSCHANGING, 200, 100, 0);
    EXPECT_EQ(first.cx, 98);
    EXPECT_EQ(first.cy, 58);
    EXPECT_EQ(first.y, 99);
    EXPECT_EQ(data->m_position.x, 200);
    EXPECT_EQ(data->m_position.y, 99);
    // No move: nothing recorded.
    send(WM_WINDOWPOSCHANGED, 10, 10, SWP_NOMOVE);
    EXPECT_EQ(data->m_position.x, 200);
    // Moved without resizing: still themed, new position.
    send(WM_WINDOWPOSCHANGED, 220, 120, SWP_NOSIZE);
    ASSERT_EQ(CKLTMenuHook::FindHookData(menu), data);
    EXPECT_EQ(data->m_position.x, 220);
    EXPECT_EQ(data->m_position.y, 120);
    // The same position with a new size: still themed.
    send(WM_WINDOWPOSCHANGED, 220, 120, 0);
    EXPECT_EQ(CKLTMenuHook::FindHookData(menu), data);
    // Moved and resized together: given back at once.
    send(WM_WINDOWPOSCHANGED, 300, 120, 0);
    EXPECT_EQ(CKLTMenuHook::FindHookData(menu), nullptr);
    EXPECT_NE(procOf(menu), kHookProc);
}

TEST_F(MenuHookTest, ClientAreaAndPrintedFrame)
{
    HMENU popup = ::CreatePopupMenu();
    CKLTMenuHook::SetPendingPopupMenu(popup);
    HWND menu = make("#32768");
    CKLTMenuHook::CMenuHookData* data = CKLTMenuHook::FindHookData(menu);
    ASSERT_NE(data, nullptr);
    // WM_NCCALCSIZE: 2 pixels in from every edge, then the window's own computation.
    NCCALCSIZE_PARAMS params;
    params.rgrc[0] = CRect(10, 10, 110, 70);
    ::SendMessage(menu, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    EXPECT_LE(params.rgrc[0].left - 10, 2 + 0);
    EXPECT_GE(params.rgrc[0].left, 12);
    EXPECT_GE(params.rgrc[0].top, 12);
    EXPECT_LE(params.rgrc[0].right, 108);
    EXPECT_LE(params.rgrc[0].bottom, 68);

    // WM_PRINT: the theme paints the frame; the next WM_NCPAINT goes to the window itself.
    CRect window;
    ::GetWindowRect(menu, &window);
    MenuSurface print(window.Width(), window.Height());
    ::SendMessage(menu, WM_PRINT, reinterpret_cast<WPARAM>(print.dc.GetSafeHdc()), PRF_NONCLIENT | PRF_CLIENT);
    EXPECT_FALSE(data->m_bPaintFrame);
    // The frame: a 2-pixel bevel on the background blend; the client in the bar colour.
    EXPECT_NE(print.At(0, 0), 0x00FF00u);
    EXPECT_NE(print.At(window.Width() / 2, 1), 0x00FF00u);
    CPoint origin(0, 0);
    ::ClientToScreen(menu, &origin);
    CRect client;
    ::GetClientRect(menu, &client);
    const int cx = origin.x - window.left + client.Width() / 2;
    const int cy = origin.y - window.top + client.Height() / 2;
    EXPECT_EQ(print.At(cx, cy), kBarColor);
    ::SendMessage(menu, WM_NCPAINT, 1, 0);
    EXPECT_TRUE(data->m_bPaintFrame);
    ::DestroyMenu(popup);
}
