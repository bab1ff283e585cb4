/*
 * Tests a window layer that offers the Win32 and MFC window calls on top of Qt widgets. Nearly all
 * of them create windows whose message map records what arrives, drive them through the API or
 * through synthetic Qt events, and compare the recorded vectors with the expected traffic. Sent
 * messages run their handler before the call returns, while posted messages and timers wait until
 * the test pumps, so the order of pumping and checking is part of what is tested. Each test
 * declares its AppFixture first, so that it is destroyed after the windows declared below it.
 */
#include "WinTestSupport.h"

#include "platform/win/Dialog.h"
#include "platform/win/Wnd.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace wintest;

// gtest finds PrintTo through the namespace of the argument's type, so these two stay outside the
// unnamed namespace. A failed comparison then shows edges, as in (20,30,70,50), not width and
// height.
void PrintTo(const CRect& r, std::ostream* os) { *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")"; }
void PrintTo(const CSize& s, std::ostream* os) { *os << "(" << s.cx << "x" << s.cy << ")"; }

namespace {

// Messages from WM_USER upwards are private to a window class, so this number cannot clash with
// the system messages handled below.
constexpr UINT kPing = WM_USER + 7;

// A window that records the messages the tests look at.
class CLogWnd : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    // The log is borrowed and must outlive the window. Several windows may share one, which gives
    // their destruction a common order; with null nothing is logged.
    explicit CLogWnd(std::vector<std::string>* log = nullptr, std::string name = "w") : m_log(log), m_name(std::move(name)) {}
    // The sum lets a sender check that both parameters arrived and that the result travelled back:
    // 3 and 4 give 7.
    LRESULT OnPing(WPARAM w, LPARAM l)
    {
        pings.push_back(int(w));
        pingThread = GetCurrentThreadId();
        return LRESULT(w + l);
    }
    void OnTimer(UINT_PTR id)
    {
        // Recorded before the callback runs, so the id is kept whatever the callback does, such as
        // killing the timer. An empty std::function would throw if called, hence the test before
        // it.
        timers.push_back(id);
        if (onTimer)
            onTimer(id);
    }
    void OnDestroy()
    {
        // Logged before the base handler runs, so the entry marks when the message reached this
        // window.
        if (m_log)
            m_log->push_back("destroy " + m_name);
        CWnd::OnDestroy();
    }
    void OnNcDestroy()
    {
        // The callback and the log entry come before the base handler, because in MFC that handler
        // detaches the object from its window and ends in PostNcDestroy, where an object may
        // delete itself.
        if (onNcDestroy)
            onNcDestroy();
        if (m_log)
            m_log->push_back("ncdestroy " + m_name);
        CWnd::OnNcDestroy();
    }
    void OnLButtonDown(UINT flags, CPoint p)
    {
        mouse.push_back({WM_LBUTTONDOWN, flags, p});
        CWnd::OnLButtonDown(flags, p);
    }
    void OnLButtonUp(UINT flags, CPoint p) { mouse.push_back({WM_LBUTTONUP, flags, p}); }
    void OnMouseMove(UINT flags, CPoint p) { mouse.push_back({WM_MOUSEMOVE, flags, p}); }
    // The repeat count is dropped; auto-repeat is read from bit 0x4000 of the flags instead.
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) { keys.push_back({WM_KEYDOWN, ch, flags}); }
    void OnKeyUp(UINT ch, UINT repeat, UINT flags) { keys.push_back({WM_KEYUP, ch, flags}); }
    void OnChar(UINT ch, UINT repeat, UINT flags) { keys.push_back({WM_CHAR, ch, flags}); }
    // Keeps the handle of the window on the other side of the focus change, or null if there is
    // none, so no CWnd pointer is held after the call.
    void OnSetFocus(CWnd* old) { focus.push_back({"set", old ? old->m_hWnd : nullptr}); }
    void OnKillFocus(CWnd* next) { focus.push_back({"kill", next ? next->m_hWnd : nullptr}); }
    void OnSize(UINT, int cx, int cy) { sizes.push_back(CSize(cx, cy)); }
    void OnPaint()
    {
        // BeginPaint and EndPaint must stay paired. In Win32, BeginPaint also validates the update
        // region, without which WM_PAINT would keep coming.
        PAINTSTRUCT ps;
        BeginPaint(m_hWnd, &ps);
        paints.push_back(CRect(ps.rcPaint));
        EndPaint(m_hWnd, &ps);
    }

    // flags holds the MK_ bits of the buttons and modifiers down at that moment; point is in
    // client coordinates of the receiving window.
    struct Mouse
    {
        UINT message;
        UINT flags;
        CPoint point;
    };
    // code is a virtual key for WM_KEYDOWN and WM_KEYUP but a character for WM_CHAR: the A key
    // gives 'A' in the first two and 'a' in the last.
    struct KeyMsg
    {
        UINT message;
        UINT code;
        UINT flags;
    };
    std::vector<int> pings;
    DWORD pingThread = 0;
    std::vector<UINT_PTR> timers;
    std::function<void(UINT_PTR)> onTimer;
    std::function<void()> onNcDestroy;
    std::vector<Mouse> mouse;
    std::vector<KeyMsg> keys;
    std::vector<std::pair<std::string, HWND>> focus;
    std::vector<CSize> sizes;
    std::vector<CRect> paints;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

// A handler runs only if it has an entry here; declaring the method alone is not enough.
// ON_MESSAGE passes the raw parameters, while the ON_WM_ macros unpack them into the typed
// arguments.
BEGIN_MESSAGE_MAP(CLogWnd, CWnd)
    ON_MESSAGE(kPing, &CLogWnd::OnPing)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_CHAR()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_SIZE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CreateTop(CWnd& w, int cx = 200, int cy = 100)
{
    // A popup style without border or caption leaves the client area as large as the window, so a
    // 120 by 80 window is expected to paint (0,0,120,80).
    return w.CreateEx(0, "AfxWnd", "top", WS_POPUP | WS_VISIBLE, 10, 10, cx, cy, nullptr, 0);
}

BOOL CreateChild(CWnd& w, CWnd& parent, int id, CRect r = CRect(0, 0, 50, 20))
{
    // The rectangle is in the parent's client coordinates and given by its edges: (20,30,70,50) is
    // 50 wide and 20 high. The id is what GetDlgItem later searches for.
    return w.Create("AfxWnd", "child", WS_CHILD | WS_VISIBLE | WS_TABSTOP, r, &parent, UINT(id));
}

} // namespace

TEST(WindowLayer, SendAndPostReachTheMessageMapAndPostedMessagesRunOnce)
{
    AppFixture fx;
    CLogWnd w;
    ASSERT_TRUE(CreateTop(w));
    EXPECT_EQ(w.SendMessage(kPing, 3, 4), 7);
    EXPECT_TRUE(w.PostMessage(kPing, 5, 0));
    EXPECT_EQ(w.pings.size(), 1u); // posted: not before the pump runs
    Pump();
    EXPECT_EQ(w.pings, (std::vector<int>{3, 5}));
    // A second pump would run the posted ping again if the first had left it in the queue.
    Pump();
    EXPECT_EQ(w.pings.size(), 2u);
    EXPECT_EQ(CWnd::FromHandle(w.m_hWnd), &w);
    w.DestroyWindow();
    EXPECT_FALSE(::IsWindow(w.m_hWnd));
    EXPECT_EQ(w.m_hWnd, nullptr);
    // In Win32 a null window addresses the calling thread's own queue; this layer is expected to
    // refuse the post.
    EXPECT_FALSE(::PostMessage(nullptr, kPing, 0, 0));
}

TEST(WindowLayer, MessageSentFromAnotherThreadRunsOnTheWindowsThread)
{
    AppFixture fx;
    CLogWnd w;
    ASSERT_TRUE(CreateTop(w));
    HWND h = w.m_hWnd;
    std::atomic<LRESULT> result{0};
    std::atomic<bool> done{false};
    // The sender blocks inside SendMessage until the window's thread serves it. This thread must
    // therefore pump first and join afterwards; joining first would deadlock.
    std::thread sender([&] {
        result = ::SendMessage(h, kPing, 10, 20);
        done = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    sender.join();
    EXPECT_EQ(result.load(), 30);
    ASSERT_EQ(w.pings.size(), 1u);
    // The handler ran on the application's thread, not on the one that sent the message.
    EXPECT_EQ(w.pingThread, fx.app.m_nThreadID);
}

TEST(WindowLayer, DestroyReachesTheParentBeforeItsChildrenThenNcDestroyChildrenFirst)
{
    AppFixture fx;
    std::vector<std::string> log;
    // One log for the whole tree: top holds a and b, and a holds a1.
    CLogWnd top(&log, "top"), a(&log, "a"), b(&log, "b"), grand(&log, "a1");
    ASSERT_TRUE(CreateTop(top));
    ASSERT_TRUE(CreateChild(a, top, 1));
    ASSERT_TRUE(CreateChild(b, top, 2));
    ASSERT_TRUE(CreateChild(grand, a, 3));
    top.DestroyWindow();
    // WM_DESTROY walks the tree from parent to child (top, a, a1, b), WM_NCDESTROY from child to
    // parent (a1, a, b, top).
    EXPECT_EQ(log, (std::vector<std::string>{"destroy top", "destroy a", "destroy a1", "destroy b", "ncdestroy a1",
                                             "ncdestroy a", "ncdestroy b", "ncdestroy top"}));
    for (CWnd* w : {(CWnd*)&top, (CWnd*)&a, (CWnd*)&b, (CWnd*)&grand})
        EXPECT_EQ(w->m_hWnd, nullptr);
}

namespace {
// A window procedure is a plain function and cannot capture, so the hook keeps its state in
// globals. They outlive a test, which must reset them before use.
WNDPROC g_hookPrevious = nullptr;
std::vector<UINT> g_hookSaw;
// Stays null unless the class procedure itself received WM_NCDESTROY.
WNDPROC g_procAtNcDestroy = nullptr;

// A hook in the shape the hook library installs: sees every message, unhooks itself at
// WM_NCDESTROY and hands that message to the procedure it replaced.
LRESULT HookProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_NCDESTROY) {
        ::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_hookPrevious));
        // The old procedure is put back before the message goes on, so the layers below find their
        // own procedure installed and can unhook in turn.
        return ::CallWindowProc(g_hookPrevious, h, m, w, l);
    }
    // Reached for everything except WM_NCDESTROY, which returned above.
    g_hookSaw.push_back(m);
    return ::CallWindowProc(g_hookPrevious, h, m, w, l);
}

LRESULT RecordingClassProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_NCDESTROY)
        g_procAtNcDestroy = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(h, GWLP_WNDPROC));
    return ::DefWindowProc(h, m, w, l);
}
} // namespace

TEST(WindowLayer, SubclassingChainsAndEveryLayerIsUnhookedAtNcDestroy)
{
    AppFixture fx;
    WindowClassInfo info;
    info.name = "RecordingClass";
    info.proc = &RecordingClassProc;
    RegisterWindowClass(info);
    CLogWnd top;
    ASSERT_TRUE(CreateTop(top));
    // A bare window with no CWnd behind it. For a child, the argument after the parent is its
    // control id, here 42.
    HWND item = ::CreateWindowEx(0, "RecordingClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top.m_hWnd, 42);
    ASSERT_TRUE(item);
    EXPECT_EQ(::GetWindowClassName(item), "RecordingClass");

    CLogWnd sub;
    // Puts AfxWndProc in front of the class's own procedure, which stays at the end of the chain.
    ASSERT_TRUE(sub.SubclassDlgItem(42, &top));
    EXPECT_EQ(::GetWindowLongPtr(item, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&AfxWndProc));
    g_hookSaw.clear();
    // The call returns the procedure it replaced, here AfxWndProc, so the chain is now HookProc,
    // AfxWndProc, RecordingClassProc.
    g_hookPrevious = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(item, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookProc)));
    EXPECT_EQ(::SendMessage(item, kPing, 1, 1), 2); // hook, then the window object's map
    EXPECT_EQ(g_hookSaw, std::vector<UINT>{kPing});

    g_procAtNcDestroy = nullptr;
    WNDPROC procSeenByWindowObject = nullptr;
    // Runs ahead of CWnd::OnNcDestroy, so it sees which procedure is installed before the window
    // object lets go of the window.
    sub.onNcDestroy = [&] { procSeenByWindowObject = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(item, GWLP_WNDPROC)); };
    top.DestroyWindow();
    // By the time the window object saw WM_NCDESTROY the hook had given the window back; the
    // class's own procedure saw it last.
    EXPECT_EQ(procSeenByWindowObject, &AfxWndProc);
    EXPECT_NE(g_procAtNcDestroy, nullptr);
    EXPECT_EQ(sub.m_hWnd, nullptr);
    EXPECT_EQ(std::count(g_hookSaw.begin(), g_hookSaw.end(), WM_NCDESTROY), 0);
}

TEST(WindowLayer, TimersAreKeptPerWindowAndZeroMsOneShotsFireAfterTheCurrentMessage)
{
    AppFixture fx;
    CLogWnd a, b;
    ASSERT_TRUE(CreateTop(a));
    ASSERT_TRUE(CreateTop(b));
    // The same id on two windows is two timers.
    a.SetTimer(0, 0);
    b.SetTimer(0, 0);
    // A timer repeats until it is killed, so each callback stops its own. Only then can exactly
    // one entry per window be expected.
    a.onTimer = [&](UINT_PTR id) { a.KillTimer(id); };
    b.onTimer = [&](UINT_PTR id) { b.KillTimer(id); };
    ASSERT_TRUE(PumpUntil([&] { return !a.timers.empty() && !b.timers.empty(); }));
    // Pumping on gives a timer that survived KillTimer, or one mixed up with the other window's,
    // the chance to fire again.
    Pump(20);
    EXPECT_EQ(a.timers, std::vector<UINT_PTR>{0});
    EXPECT_EQ(b.timers, std::vector<UINT_PTR>{0});

    // Started inside a handler, a 0 ms timer runs only after that handler returned.
    std::vector<std::string> order;
    a.timers.clear();
    a.onTimer = [&](UINT_PTR id) {
        a.KillTimer(id);
        order.push_back("timer");
    };
    a.SendMessage(kPing, 0, 0);
    // SetTimer only arms the timer. Even at 0 ms nothing runs until the pump below, so the entry
    // on the next line comes first.
    a.SetTimer(5, 0);
    order.push_back("after SetTimer");
    ASSERT_TRUE(PumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"after SetTimer", "timer"}));

    // A timer killed while its WM_TIMER waits in the queue stays silent.
    a.timers.clear();
    // Without a callback nothing else would stop timer 7, so a WM_TIMER that slipped through would
    // show up in the list.
    a.onTimer = nullptr;
    a.SetTimer(7, 0);
    ASSERT_TRUE(PumpUntil([&] {
        QCoreApplication::processEvents();
        MSG m;
        // PM_NOREMOVE leaves the WM_TIMER in the queue undispatched, which is the state the
        // following KillTimer has to deal with.
        return ::PeekMessage(&m, PM_NOREMOVE) && m.message == WM_TIMER;
    }));
    a.KillTimer(7);
    Pump(20);
    EXPECT_TRUE(a.timers.empty());
    // The timer is already gone, so killing it again reports failure.
    EXPECT_FALSE(a.KillTimer(7));
}

TEST(WindowLayer, MouseKeysFocusAndCaptureBecomeMessages)
{
    AppFixture fx;
    CLogWnd top, left, right;
    ASSERT_TRUE(CreateTop(top, 300, 200));
    ASSERT_TRUE(CreateChild(left, top, 1, CRect(0, 0, 100, 100)));
    ASSERT_TRUE(CreateChild(right, top, 2, CRect(150, 0, 250, 100)));
    Activate(top.m_hWnd);

    Click(left.GetWidget(), QPoint(5, 6), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_GE(left.mouse.size(), 2u);
    EXPECT_EQ(left.mouse[0].message, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(left.mouse[0].flags, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(left.mouse[0].point, CPoint(5, 6));
    EXPECT_EQ(left.mouse[1].message, UINT(WM_LBUTTONUP));
    // The flags describe the state after the event: the button is already up, so only Shift
    // remains, whereas the press carried both.
    EXPECT_EQ(left.mouse[1].flags, MK_SHIFT);

    // While the left window holds the capture, clicks on the right one come to it, in its
    // client coordinates.
    left.mouse.clear();
    left.SetCapture();
    EXPECT_EQ(::GetCapture(), left.m_hWnd);
    Click(right.GetWidget(), QPoint(10, 10));
    EXPECT_TRUE(right.mouse.empty());
    ASSERT_FALSE(left.mouse.empty());
    // The right window starts at x = 150 and the left one at 0, so x = 10 in the right window is
    // 150 + 10 = 160 in the left; y is unchanged as both start at 0.
    EXPECT_EQ(left.mouse[0].point, CPoint(160, 10));
    ::ReleaseCapture();
    EXPECT_EQ(::GetCapture(), nullptr);

    // Focus messages name the other window.
    left.SetFocus();
    right.SetFocus();
    ASSERT_FALSE(left.focus.empty());
    // Only the last entry is compared, since the earlier activation and clicks may have moved the
    // focus too.
    EXPECT_EQ(left.focus.back(), (std::pair<std::string, HWND>{"kill", right.m_hWnd}));
    ASSERT_FALSE(right.focus.empty());
    EXPECT_EQ(right.focus.back(), (std::pair<std::string, HWND>{"set", left.m_hWnd}));
    EXPECT_EQ(::GetFocus(), right.m_hWnd);

    // Keys: down with the repeat bit for auto-repeat, the character, up.
    QWidget* target = right.GetWidget();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(target, &press);
    // The final argument marks the press as auto-repeat.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
    QCoreApplication::sendEvent(target, &repeat);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(target, &release);
    // Press and repeat each give a WM_KEYDOWN and a WM_CHAR, and the release one WM_KEYUP: 2 + 2 +
    // 1 = 5.
    ASSERT_EQ(right.keys.size(), 5u);
    EXPECT_EQ(right.keys[0].message, UINT(WM_KEYDOWN));
    EXPECT_EQ(right.keys[0].code, UINT('A'));
    EXPECT_EQ(right.keys[0].flags & 0x4000, 0u);
    EXPECT_EQ(right.keys[1].message, UINT(WM_CHAR));
    EXPECT_EQ(right.keys[1].code, UINT('a'));
    EXPECT_EQ(right.keys[2].flags & 0x4000, 0x4000u);
    EXPECT_EQ(right.keys[4].message, UINT(WM_KEYUP));
}

TEST(WindowLayer, GeometryTextPropertiesAndRelations)
{
    AppFixture fx;
    CLogWnd top, child;
    ASSERT_TRUE(CreateTop(top, 300, 200));
    ASSERT_TRUE(CreateChild(child, top, 77, CRect(20, 30, 70, 50)));
    CRect r;
    child.GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates; converting them to the top window's client area
    // makes the result independent of where that window stands.
    top.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(20, 30, 70, 50));
    child.MoveWindow(5, 6, 40, 10);
    child.GetWindowRect(&r);
    top.ScreenToClient(&r);
    // MoveWindow takes a position and a size, the rectangle holds edges: 5 + 40 = 45 and 6 + 10 =
    // 16.
    EXPECT_EQ(r, CRect(5, 6, 45, 16));
    EXPECT_EQ(child.sizes.back(), CSize(40, 10));
    child.GetClientRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 40, 10));

    EXPECT_EQ(top.GetDlgItem(77), &child);
    EXPECT_EQ(child.GetDlgCtrlID(), 77);
    EXPECT_EQ(child.GetParent(), &top);
    EXPECT_TRUE(top.IsChild(&child));
    EXPECT_FALSE(child.IsChild(&top));

    child.SetWindowText("Größe");
    CString text;
    child.GetWindowText(text);
    EXPECT_EQ(text, "Größe");

    int marker = 0;
    EXPECT_TRUE(::SetProp(top.m_hWnd, "Instance", &marker));
    // Property names are matched without regard to case.
    EXPECT_EQ(::GetProp(top.m_hWnd, "instance"), &marker);
    EXPECT_EQ(::RemoveProp(top.m_hWnd, "Instance"), &marker);
    EXPECT_EQ(::GetProp(top.m_hWnd, "Instance"), nullptr);

    EXPECT_TRUE(child.IsWindowEnabled());
    // EnableWindow returns whether the window was disabled before the call: false here, true when
    // it is enabled again below.
    EXPECT_FALSE(child.EnableWindow(FALSE));
    EXPECT_FALSE(child.IsWindowEnabled());
    EXPECT_TRUE(child.EnableWindow(TRUE));

    // ShowWindow returns whether the window was visible before, so hiding gives true and showing
    // it again gives false.
    EXPECT_TRUE(child.ShowWindow(SW_HIDE));
    EXPECT_FALSE(child.IsWindowVisible());
    EXPECT_FALSE(child.ShowWindow(SW_SHOW));

    EXPECT_TRUE(child.ModifyStyle(0, WS_BORDER));
    EXPECT_TRUE(child.GetStyle() & WS_BORDER);

    // A stale handle is answered safely.
    HWND stale = child.m_hWnd;
    // Destroying the window clears m_hWnd, so the handle had to be copied first.
    child.DestroyWindow();
    EXPECT_FALSE(::IsWindow(stale));
    EXPECT_EQ(::GetParent(stale), nullptr);
    // A live window would answer 1 + 1 = 2; zero shows that no handler ran.
    EXPECT_EQ(::SendMessage(stale, kPing, 1, 1), 0);
}

TEST(WindowLayer, PaintEventBecomesWmPaintWithTheRectangleToPaint)
{
    AppFixture fx;
    CLogWnd top;
    ASSERT_TRUE(CreateTop(top, 120, 80));
    Pump();
    // grab renders the widget into a pixmap, which forces a paint even if nothing is exposed on a
    // screen.
    top.GetWidget()->grab();
    ASSERT_FALSE(top.paints.empty());
    EXPECT_EQ(top.paints.back(), CRect(0, 0, 120, 80));
}

namespace {
// Must be created with new, since it deletes itself once its window is gone. The flag belongs to
// the caller and has to outlive the object.
class CSelfDeleting : public CWnd
{
public:
    explicit CSelfDeleting(bool* deleted) : m_deleted(deleted) {}
    ~CSelfDeleting() override { *m_deleted = true; }
    void PostNcDestroy() override { delete this; }

private:
    bool* m_deleted;
};
} // namespace

TEST(WindowLayer, PostNcDestroyMayDeleteTheWindowObjectAndFontsReachTheWidget)
{
    AppFixture fx;
    bool deleted = false;
    auto* w = new CSelfDeleting(&deleted);
    ASSERT_TRUE(w->CreateEx(0, "AfxWnd", "modeless", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, 0));
    HWND h = w->m_hWnd;
    CFont font;
    // The size is in tenths of a point, so 120 means 12 points.
    ASSERT_TRUE(font.CreatePointFont(120, "Liberation Serif"));
    w->SetFont(&font);
    // Compares the font handles, because GetFont need not return the same CFont object that was
    // set.
    EXPECT_EQ(w->GetFont()->m_hObject, font.m_hObject);
    EXPECT_EQ(w->GetWidget()->font().family(), QStringLiteral("Liberation Serif"));
    ::DestroyWindow(h);
    // Destruction is synchronous, so w is already dangling here; only the copied handle may still
    // be used.
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(::IsWindow(h));
}

// A window brought forward while it waits on a dialog it owns (disabled for it) gives the keyboard
// to that dialog, which stays above it; an enabled window takes the keyboard itself.
TEST(WindowLayer, AWindowBroughtForwardOverItsOwnDialogLeavesTheDialogTheKeyboard)
{
    AppFixture fx;
    CLogWnd owner, other;
    ASSERT_TRUE(CreateTop(owner, 300, 200));
    ASSERT_TRUE(CreateTop(other, 100, 80));
    CLogWnd question;
    // For a popup, the window passed as parent becomes its owner: the dialog belongs to it without
    // being its child.
    ASSERT_TRUE(question.CreateEx(0, "AfxWnd", "question", WS_POPUP | WS_VISIBLE, 40, 40, 120, 60, owner.m_hWnd, 0));
    owner.EnableWindow(FALSE);
    // Activates a third window first, so that the dialog can become active only through the call
    // that follows.
    ASSERT_TRUE(Activate(other.m_hWnd));

    EXPECT_TRUE(::SetForegroundWindow(owner.m_hWnd));
    EXPECT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == question.m_hWnd; }))
        << "the owner took the keyboard from the dialog it waits on";

    // The second half repeats the call with no dialog left and the owner enabled, and now the
    // owner itself must become active.
    question.DestroyWindow();
    owner.EnableWindow(TRUE);
    ASSERT_TRUE(Activate(other.m_hWnd));
    EXPECT_TRUE(::SetForegroundWindow(owner.m_hWnd));
    EXPECT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == owner.m_hWnd; }));
}

// A key the window system hands to a window that no longer takes keys goes where the keyboard is
// when the program comes to it, as on the original platform: a key typed right after the one that
// closed a dialog, whose close is still posted, goes to the control the close gave the keyboard
// back to (the posted close runs first); a key for a window held by a dialog it waits on (a click
// on it gave it the window system's focus a moment) goes to the dialog's control.
TEST(WindowLayer, AKeyForAWindowThatNoLongerTakesKeysGoesWhereTheKeyboardIs)
{
    AppFixture fx;
    CLogWnd owner, control;
    ASSERT_TRUE(CreateTop(owner, 300, 200));
    ASSERT_TRUE(CreateChild(control, owner, 1));
    // A key as the window system hands it out: to the top-level window. (Its release only while
    // the window is there: once a window is destroyed, X's keys for it reach the program through
    // the layer's filter of X's events, which the offscreen platform has none of.)
    auto keyTo = [](HWND top, Qt::Key key) {
        // The press may destroy the window while it is being delivered; the QPointer then turns
        // null and the release is skipped.
        const QPointer<QWindow> window = GetWindowOuterWidget(top)->windowHandle();
        QTest::keyPress(window, key);
        if (window)
            QTest::keyRelease(window, key);
    };
    // Both rounds must leave the owner enabled and the dialog gone: the closing round does so
    // through onNcDestroy, the other one explicitly at its end.
    for (const bool closing : {true, false}) {
        SCOPED_TRACE(closing ? "the dialog's close posted" : "the owner held");
        CLogWnd dialog, button;
        ASSERT_TRUE(dialog.CreateEx(0, "AfxWnd", "dialog", WS_POPUP | WS_VISIBLE, 40, 40, 120, 60, owner.m_hWnd, 0));
        ASSERT_TRUE(CreateChild(button, dialog, 2));
        owner.EnableWindow(FALSE);
        ASSERT_TRUE(Activate(dialog.m_hWnd));
        button.SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == button.m_hWnd; }));
        // Drops keys left from the previous round, so front() is the first one of this round.
        control.keys.clear();
        if (closing) {
            // The close gives the owner and its control the keyboard back, as a message dialog's.
            dialog.onNcDestroy = [&] {
                owner.EnableWindow(TRUE);
                ::SetFocus(control.m_hWnd);
            };
            ::PostMessage(dialog.m_hWnd, WM_CLOSE, 0, 0);
            // Nothing pumps between the post and this key, so the close is still queued when the
            // key arrives.
            keyTo(dialog.m_hWnd, Qt::Key_Space);
            EXPECT_FALSE(::IsWindow(dialog.m_hWnd)) << "the key came before the close posted before it";
            EXPECT_TRUE(button.keys.empty()) << "the closing dialog took the key";
            ASSERT_FALSE(control.keys.empty()) << "the key went nowhere";
            EXPECT_EQ(control.keys.front().message, UINT(WM_KEYDOWN));
            EXPECT_EQ(control.keys.front().code, UINT(VK_SPACE));
        } else {
            // The owner survives this key, so its release is delivered too, which is why a
            // WM_KEYUP is expected at the end.
            keyTo(owner.m_hWnd, Qt::Key_A);
            EXPECT_TRUE(control.keys.empty()) << "the held owner's control took the key";
            ASSERT_FALSE(button.keys.empty()) << "the key went nowhere";
            EXPECT_EQ(button.keys.front().message, UINT(WM_KEYDOWN));
            EXPECT_EQ(button.keys.front().code, UINT('A'));
            EXPECT_EQ(button.keys.back().message, UINT(WM_KEYUP));
            dialog.DestroyWindow();
            owner.EnableWindow(TRUE);
        }
    }
}
