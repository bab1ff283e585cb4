// Window hooks: chains newest first, unhooking in any order, automatic unhooking at WM_NCDESTROY,
// the current-message record around nested messages, and both families on one window.
#include "ui-klt/core/MsgHook.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT kProbe = WM_USER + 300;
constexpr UINT kInner = WM_USER + 301;

std::vector<std::string> g_log;

LRESULT ProbeWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kProbe || message == kInner) {
        g_log.push_back("window");
        return 100 + LRESULT(wParam);
    }
    if (message == WM_NCDESTROY)
        g_log.push_back("window-ncdestroy");
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

struct Window
{
    Window()
    {
        if (!IsWindowClassRegistered("KltHookProbe"))
            RegisterWindowClass({"KltHookProbe", &ProbeWndProc, nullptr});
        hwnd = ::CreateWindowEx(0, "KltHookProbe", "probe", WS_POPUP, 0, 0, 50, 50, nullptr, 0);
        wnd.Attach(hwnd);
    }
    ~Window()
    {
        if (::IsWindow(hwnd))
            ::DestroyWindow(hwnd);
        wnd.Detach();
    }
    HWND hwnd = nullptr;
    CWnd wnd;
};

class LogHook : public CMsgHook
{
public:
    LogHook(const char* name, bool handle = false) : name(name), handle(handle) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kProbe || message == kInner || message == WM_NCDESTROY)
            g_log.push_back(name);
        if (handle && message == kProbe)
            return 1;
        return Default(message, wParam, lParam);
    }
    std::string name;
    bool handle;
};

class LogSubclass : public CSubclassWnd
{
public:
    explicit LogSubclass(const char* name) : name(name) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kProbe || message == kInner || message == WM_NCDESTROY)
            g_log.push_back(name);
        if (message == kProbe && sendInner)
            ::SendMessage(m_pWndHooked->m_hWnd, kInner, 5, 0);
        return Default();
    }
    std::string name;
    bool sendInner = false;
};

using Log = std::vector<std::string>;

class KltHook : public ::testing::Test
{
protected:
    void SetUp() override { g_log.clear(); }
};

TEST_F(KltHook, TwoHooksRunNewestFirstAndEndInTheWindowProcedure)
{
    Window w;
    const LONG_PTR original = ::GetWindowLongPtr(w.hwnd, GWL_WNDPROC);
    LogHook older("older"), newer("newer");
    EXPECT_TRUE(older.HookWindow(&w.wnd));
    EXPECT_TRUE(newer.HookWindow(&w.wnd));
    EXPECT_EQ(::SendMessage(w.hwnd, kProbe, 2, 0), 102);
    EXPECT_EQ(g_log, (Log{"newer", "older", "window"}));
    EXPECT_EQ(CMsgHookMap::GetHookMap().Lookup(w.hwnd), &newer);

    // A hook that handles the message ends the chain.
    LogHook stopper("stopper", true);
    stopper.HookWindow(&w.wnd);
    g_log.clear();
    EXPECT_EQ(::SendMessage(w.hwnd, kProbe, 2, 0), 1);
    EXPECT_EQ(g_log, (Log{"stopper"}));

    // Unhooking the middle, then the newest, then the last restores the window procedure.
    newer.HookWindow(nullptr);
    g_log.clear();
    stopper.handle = false;
    ::SendMessage(w.hwnd, kProbe, 0, 0);
    EXPECT_EQ(g_log, (Log{"stopper", "older", "window"}));
    EXPECT_NE(::GetWindowLongPtr(w.hwnd, GWL_WNDPROC), original);
    stopper.HookWindow(nullptr);
    EXPECT_EQ(CMsgHookMap::GetHookMap().Lookup(w.hwnd), &older);
    older.HookWindow(nullptr);
    EXPECT_EQ(CMsgHookMap::GetHookMap().Lookup(w.hwnd), nullptr);
    EXPECT_EQ(::GetWindowLongPtr(w.hwnd, GWL_WNDPROC), original);
    // Unhooking an idle hook does nothing.
    older.HookWindow(nullptr);
    EXPECT_FALSE(older.IsHooked());
}

TEST_F(KltHook, DestroyingTheWindowUnhooksBothBeforeItsOwnNcDestroy)
{
    LogHook first("first"), second("second");
    HWND hwnd = nullptr;
    {
        Window w;
        hwnd = w.hwnd;
        first.HookWindow(&w.wnd);
        second.HookWindow(&w.wnd);
        ::DestroyWindow(w.hwnd);
    }
    EXPECT_EQ(g_log, (Log{"window-ncdestroy"}));
    EXPECT_FALSE(first.IsHooked());
    EXPECT_FALSE(second.IsHooked());
    EXPECT_EQ(CMsgHookMap::GetHookMap().Lookup(hwnd), nullptr);
}

TEST_F(KltHook, DestroyingAnInstalledHookUnhooksIt)
{
    Window w;
    const LONG_PTR original = ::GetWindowLongPtr(w.hwnd, GWL_WNDPROC);
    LogHook keeper("keeper");
    keeper.HookWindow(&w.wnd);
    {
        LogHook shortLived("short");
        shortLived.HookWindow(&w.wnd);
    }
    ::SendMessage(w.hwnd, kProbe, 0, 0);
    EXPECT_EQ(g_log, (Log{"keeper", "window"}));
    keeper.HookWindow(nullptr);
    EXPECT_EQ(::GetWindowLongPtr(w.hwnd, GWL_WNDPROC), original);
}

TEST_F(KltHook, DefaultPassesOnItsOwnMessageAfterANestedOne)
{
    Window w;
    LogSubclass hook("subclass");
    hook.HookWindow(&w.wnd);
    hook.sendInner = true;
    // The inner message runs through the hook while the outer one is being handled; the outer
    // Default still passes kProbe with its own wParam on.
    EXPECT_EQ(::SendMessage(w.hwnd, kProbe, 3, 0), 103);
    EXPECT_EQ(g_log, (Log{"subclass", "subclass", "window", "window"}));
    EXPECT_TRUE(hook.IsKindOf(RUNTIME_CLASS(CSubclassWnd)));
    EXPECT_EQ(w.wnd.GetCurrentMessage()->message, 0u) << "the record outside any message is restored";
}

TEST_F(KltHook, BothFamiliesOnOneWindowTheLaterRunsFirst)
{
    Window w;
    const LONG_PTR original = ::GetWindowLongPtr(w.hwnd, GWL_WNDPROC);
    LogHook msgHook("msghook");
    LogSubclass subclass("subclass");
    msgHook.HookWindow(&w.wnd);
    subclass.HookWindow(&w.wnd);
    ::SendMessage(w.hwnd, kProbe, 0, 0);
    EXPECT_EQ(g_log, (Log{"subclass", "msghook", "window"}));

    // The window's destruction unhooks both families; neither sees WM_NCDESTROY.
    g_log.clear();
    ::DestroyWindow(w.hwnd);
    EXPECT_EQ(g_log, (Log{"window-ncdestroy"}));
    EXPECT_FALSE(msgHook.IsHooked());
    EXPECT_FALSE(subclass.IsHooked());
    (void)original;
}

// The older family leaves first while the later one sits above it in the window's procedure chain;
// in every order the later hooks and the window's own procedure still see the messages, and the
// window's procedure is its own again once both families have gone. The depth counts the hooks of
// both families.
TEST_F(KltHook, AFamilyLeavingUnderTheOtherKeepsTheChainWhole)
{
    struct Case
    {
        const char* name;
        bool msgHookFirst;  // which family hooks the window first
        bool firstLeavesFirst;
    };
    const Case cases[] = {
        {"message hook under subclass, leaves first", true, true},
        {"subclass under message hook, leaves first", false, true},
        {"message hook under subclass, leaves last", true, false},
        {"subclass under message hook, leaves last", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        LogHook msgHook("msghook");
        LogSubclass subclass("subclass");
        const std::function<void(bool)> hookMsg = [&](bool on) { msgHook.HookWindow(on ? &w.wnd : nullptr); };
        const std::function<void(bool)> hookSub = [&](bool on) { subclass.HookWindow(on ? &w.wnd : nullptr); };
        auto first = c.msgHookFirst ? hookMsg : hookSub;
        auto second = c.msgHookFirst ? hookSub : hookMsg;
        const std::string firstName = c.msgHookFirst ? "msghook" : "subclass";
        const std::string secondName = c.msgHookFirst ? "subclass" : "msghook";
        EXPECT_EQ(HookChainDepth(w.hwnd), 0u);
        first(true);
        second(true);
        EXPECT_EQ(HookChainDepth(w.hwnd), 2u);

        (c.firstLeavesFirst ? first : second)(false);
        EXPECT_EQ(HookChainDepth(w.hwnd), 1u);
        g_log.clear();
        EXPECT_EQ(::SendMessage(w.hwnd, kProbe, 1, 0), 101);
        EXPECT_EQ(g_log, (Log{c.firstLeavesFirst ? secondName : firstName, "window"}));

        // The family that left comes back: it runs again, in front of the window's procedure.
        (c.firstLeavesFirst ? first : second)(true);
        g_log.clear();
        EXPECT_EQ(::SendMessage(w.hwnd, kProbe, 1, 0), 101);
        EXPECT_EQ(g_log.size(), 3u);
        EXPECT_EQ(g_log.back(), "window");

        hookMsg(false);
        hookSub(false);
        EXPECT_EQ(HookChainDepth(w.hwnd), 0u);
        g_log.clear();
        EXPECT_EQ(::SendMessage(w.hwnd, kProbe, 1, 0), 101);
        EXPECT_EQ(g_log, (Log{"window"}));
        g_log.clear();
        ::DestroyWindow(w.hwnd);
        EXPECT_EQ(g_log, (Log{"window-ncdestroy"}));
    }
}

} // namespace
