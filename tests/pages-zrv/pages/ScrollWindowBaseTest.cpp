// The scroll window hook: wheel turns add up to whole steps, the page keys scroll by a page and
// the characters with the same codes ('!' and '"') do not scroll.
#include "pages-zrv/pages/ZRV_ScrollWindowBase.h"

#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Scroller : public ZRV_ScrollWindowBase
{
public:
    std::vector<int> moves; // + up, - down
    void ScrollUp(int count) override { moves.push_back(count); }
    void ScrollDown(int count) override { moves.push_back(-count); }
    int GetPageSize() override { return 7; }
};

struct Host
{
    CWnd wnd;
    // The window is created without WS_VISIBLE, so it can receive messages without appearing on
    // screen.
    Host() { wnd.CreateEx(0, nullptr, "scrolled", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, 0); }
    ~Host()
    {
        if (::IsWindow(wnd.m_hWnd))
            wnd.DestroyWindow();
    }
    // The delta travels in the high word; going through short and WORD keeps its sign bits, so
    // -240 is sent as 0xFF10.
    void Wheel(int delta) { wnd.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(delta))), 0); }
};

TEST(ScrollWindowBase, WheelTurnsAddUpToWholeSteps)
{
    Host host;
    // Declared after host and so destroyed first, while the window it is attached to still exists.
    Scroller scroller;
    scroller.Attach(&host.wnd);
    host.Wheel(40);
    host.Wheel(40);
    EXPECT_TRUE(scroller.moves.empty());
    // 40 + 40 = 80 stays below the 120 of one wheel step; this third turn reaches it.
    host.Wheel(40);
    EXPECT_EQ(scroller.moves, (std::vector<int>{1}));
    // Two steps arrive as one ScrollDown(2), not as two calls.
    host.Wheel(-240);
    EXPECT_EQ(scroller.moves, (std::vector<int>{1, -2}));
    host.Wheel(100);
    // +100 and -100 cancel out, leaving no remainder for the next turn.
    host.Wheel(-100);
    EXPECT_EQ(scroller.moves.size(), 2u);
    EXPECT_EQ(scroller.GetWheelAccumulator(), 0);
}

TEST(ScrollWindowBase, PageKeysScrollAPageButTheirCharactersDoNot)
{
    Host host;
    Scroller scroller;
    scroller.Attach(&host.wnd);
    host.wnd.SendMessage(WM_CHAR, '!', 0);
    host.wnd.SendMessage(WM_CHAR, '"', 0);
    EXPECT_TRUE(scroller.moves.empty());
    host.wnd.SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    host.wnd.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(scroller.moves, (std::vector<int>{7, -7}));
}

} // namespace
