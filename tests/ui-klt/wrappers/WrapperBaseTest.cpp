// The wrapper base over a plain in-house control that replaces an "Edit" placeholder: attaching,
// refusals, teardown at the dialog's WM_DESTROY and the registry, driven through real dialogs.
#include "ui-klt/wrappers/WrapperBase.h"

#include "platform/win/Dialog.h"
#include "platform/win/Window.h"
#include "tests/support/DialogControls.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr UINT kTemplate = 0x7E10;
constexpr int kBefore = 99, kEdit = 100, kEditDisabled = 101, kButton = 102, kAfter = 103;

DialogControlTemplate Item(const char* cls, int id, DWORD style, int x, int y, int cx, int cy)
{
    return testsupport::Control(cls, "", id, style, x, y, cx, cy);
}

const DialogTemplate& Template()
{
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = kTemplate;
        d.style = WS_POPUP | WS_CAPTION;
        d.cx = 200;
        d.cy = 100;
        d.controls = {
            Item("Static", kBefore, 0, 70, 30, 40, 10),
            Item("Edit", kEdit, WS_TABSTOP | WS_BORDER, 5, 5, 60, 12),
            Item("Edit", kEditDisabled, WS_TABSTOP | WS_DISABLED, 5, 25, 60, 12),
            Item("Button", kButton, 0, 5, 45, 40, 14),
            Item("Static", kAfter, 0, 70, 5, 40, 10),
        };
        return d;
    }();
    return t;
}

// A minimal in-house control: a "Static" window that takes an "Edit" placeholder's place.
class CPlainControl : public CWnd, public CKLTControl
{
public:
    explicit CPlainControl(CWnd* owner) : CKLTControl(owner ? owner : this) { ++alive; ++made; }
    ~CPlainControl() override { --alive; }
    using CKLTControl::SetFocus;
    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override
    {
        return CWnd::Create("Static", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id);
    }
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override { return ReplacePlaceholder(id, parent, "Edit"); }
    static inline int alive = 0;
    static inline int made = 0;
};

class CPlainWrapper : public CWrapperBaseTemplate<CPlainControl>
{
public:
    void ApplyStyle() override { ++styled; }
    int styled = 0;
};

struct Page
{
    CDialog dlg;
    Page() { EXPECT_TRUE(dlg.CreateIndirect(&Template(), nullptr)); }
    ~Page()
    {
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
    }
    HWND Item(int id) const { return ::GetDlgItem(dlg.m_hWnd, id); }
};

CString ClassOf(HWND h)
{
    char name[32] = {};
    ::GetClassName(h, name, int(sizeof(name)));
    return CString(name);
}

TEST(WrapperBase, AttachTakesThePlaceholdersPlaceAndState)
{
    Page page;
    const HWND placeholder = page.Item(kEdit);
    CRect before;
    ::GetWindowRect(placeholder, &before);
    const HWND prev = ::GetWindow(placeholder, GW_HWNDPREV);
    const HWND next = ::GetWindow(placeholder, GW_HWNDNEXT);

    CPlainWrapper wrapper;
    CPlainWrapper disabled;
    EXPECT_FALSE(wrapper.IsCreated());
    ASSERT_TRUE(wrapper.Attach(kEdit, &page.dlg));
    ASSERT_TRUE(disabled.Attach(kEditDisabled, &page.dlg));

    const HWND control = wrapper->m_hWnd;
    for (HWND h = ::GetWindow(page.dlg.m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        EXPECT_NE(ClassOf(h), CString("Edit")); // both placeholders are gone
    EXPECT_EQ(page.Item(kEdit), control);
    EXPECT_EQ(ClassOf(control), CString("Static"));
    CRect after;
    ::GetWindowRect(control, &after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(::GetWindow(control, GW_HWNDPREV), prev);
    EXPECT_EQ(::GetWindow(control, GW_HWNDNEXT), next == nullptr ? nullptr : page.Item(kEditDisabled));
    EXPECT_TRUE(::IsWindowEnabled(control));
    EXPECT_FALSE(::IsWindowEnabled(disabled->m_hWnd));
    EXPECT_FALSE(disabled->GetEnabled());

    EXPECT_TRUE(wrapper.IsCreated());
    EXPECT_EQ(wrapper.styled, 1);
    EXPECT_TRUE(wrapper.IsHooked());
    EXPECT_EQ(wrapper.GetParent(), &page.dlg);
    EXPECT_EQ(wrapper.GetControl(), wrapper.Ctrl());
    EXPECT_EQ(wrapper.GetText(), CString());
    EXPECT_EQ(FindWrapper(control), &wrapper);
    EXPECT_EQ(FindWrapper(page.Item(kButton)), nullptr);
    EXPECT_EQ(FindWrapper(HWND(nullptr)), nullptr);

    // The focus on the control (or a window inside it) belongs to the wrapper.
    CWnd inner;
    ASSERT_TRUE(inner.Create("Edit", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), wrapper.Ctrl(), 5));
    EXPECT_EQ(FindWrapper(inner.m_hWnd), &wrapper);
    wrapper.SetFocus(TRUE); // also draws the dashed frame on the dialog
    EXPECT_TRUE(wrapper.HasFocus());
    EXPECT_EQ(FindFocusWrapper(), &wrapper);
    inner.SetFocus();
    EXPECT_TRUE(wrapper.HasFocus());
    EXPECT_FALSE(disabled.HasFocus());

    wrapper.Enable(0x100); // only the low byte counts
    EXPECT_FALSE(::IsWindowEnabled(control));
    wrapper.Enable(TRUE);
    EXPECT_TRUE(::IsWindowEnabled(control));
}

TEST(WrapperBase, RefusedAttachChangesNothing)
{
    Page page;
    CPlainWrapper wrapper;
    ASSERT_TRUE(wrapper.Attach(kEdit, &page.dlg));
    CPlainControl* control = wrapper.Ctrl();
    const size_t entries = RegisteredWrapperCount();

    // A second Attach (even to another placeholder) fails and keeps control, hook and entry.
    EXPECT_FALSE(wrapper.Attach(kEditDisabled, &page.dlg));
    EXPECT_EQ(wrapper.Ctrl(), control);
    EXPECT_EQ(wrapper.styled, 1);
    EXPECT_TRUE(::IsWindow(page.Item(kEditDisabled)));
    EXPECT_EQ(ClassOf(page.Item(kEditDisabled)), CString("Edit"));
    EXPECT_EQ(RegisteredWrapperCount(), entries);
    EXPECT_EQ(FindWrapper(control->m_hWnd), &wrapper);

    // A placeholder of another class, and a missing one: refused, no style, no hook, no entry,
    // and no control kept (it would never be freed: no dialog destroy reaches an unhooked wrapper).
    for (int id : {kButton, 999}) {
        const int alive = CPlainControl::alive;
        CPlainWrapper wrong;
        EXPECT_FALSE(wrong.Attach(UINT(id), &page.dlg)) << id;
        EXPECT_EQ(wrong.styled, 0);
        EXPECT_FALSE(wrong.IsHooked());
        EXPECT_FALSE(wrong.IsCreated());
        EXPECT_EQ(wrong.Ctrl(), nullptr);
        EXPECT_EQ(CPlainControl::alive, alive) << id;
        EXPECT_EQ(RegisteredWrapperCount(), entries);
    }
    EXPECT_EQ(ClassOf(page.Item(kButton)), CString("Button"));
}

TEST(WrapperBase, AWrapperThatGoesBeforeItsDialogTakesItsControlAlong)
{
    Page page;
    const int alive = CPlainControl::alive;
    const size_t entries = RegisteredWrapperCount();
    HWND control = nullptr;
    {
        CPlainWrapper wrapper;
        ASSERT_TRUE(wrapper.Attach(kEdit, &page.dlg));
        control = wrapper->m_hWnd;
        EXPECT_EQ(CPlainControl::alive, alive + 1);
    }
    EXPECT_EQ(CPlainControl::alive, alive);
    EXPECT_FALSE(::IsWindow(control));
    EXPECT_EQ(RegisteredWrapperCount(), entries);
    EXPECT_TRUE(::IsWindow(page.dlg.m_hWnd)); // the dialog lives on, without the control
}

TEST(WrapperBase, DialogDestroyTearsDownAndAShowAgainStartsAfresh)
{
    const int aliveBefore = CPlainControl::alive;
    const size_t entriesBefore = RegisteredWrapperCount();
    CPlainWrapper wrapper; // one member of a page that is shown twice
    CPlainControl* first = nullptr;
    for (int round = 0; round < 2; ++round) {
        const int madeBefore = CPlainControl::made;
        Page page;
        ASSERT_TRUE(wrapper.Attach(kEdit, &page.dlg)) << round;
        EXPECT_EQ(CPlainControl::made, madeBefore + 1);
        if (round == 0)
            first = wrapper.Ctrl();
        const HWND control = wrapper->m_hWnd;
        EXPECT_EQ(RegisteredWrapperCount(), entriesBefore + 1);

        // The control object goes at the dialog's WM_DESTROY, before the dialog's children hear
        // of the destruction; its window ends with them.
        int controlGoneFirst = -1; // -1: the button saw no WM_DESTROY
        struct Watch : CMsgHook
        {
            HWND control;
            int aliveAtStart;
            int* seen;
            LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
            {
                if (m == WM_DESTROY)
                    *seen = CPlainControl::alive == aliveAtStart ? 1 : 0;
                return Default(m, w, l);
            }
        } watch;
        watch.control = control;
        watch.aliveAtStart = aliveBefore;
        watch.seen = &controlGoneFirst;
        watch.HookWindow(CWnd::FromHandle(page.Item(kButton)));

        page.dlg.DestroyWindow();
        EXPECT_EQ(controlGoneFirst, 1);
        EXPECT_FALSE(::IsWindow(control));
        EXPECT_EQ(wrapper.Ctrl(), nullptr);
        EXPECT_EQ(wrapper.GetParent(), nullptr);
        EXPECT_FALSE(wrapper.IsCreated());
        EXPECT_FALSE(wrapper.IsHooked());
        EXPECT_EQ(CPlainControl::alive, aliveBefore);
        EXPECT_EQ(RegisteredWrapperCount(), entriesBefore);
        EXPECT_EQ(FindWrapper(control), nullptr);
    }
    EXPECT_NE(first, nullptr);
}

TEST(WrapperBase, AttachAtCreatesAtTheRectangle)
{
    Page page;
    CPlainWrapper wrapper;
    ASSERT_TRUE(wrapper.AttachAt(0xFFFF, CRect(10, 20, 110, 60), &page.dlg));
    CRect rect;
    wrapper->CWnd::GetWindowRect(&rect);
    page.dlg.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(10, 20, 110, 60));
    EXPECT_EQ(wrapper.styled, 1);
    EXPECT_TRUE(wrapper.IsHooked());
}

TEST(WrapperBase, AWrapperGoneBeforeItsDialogLeavesNoEntry)
{
    const size_t entriesBefore = RegisteredWrapperCount();
    Page page;
    HWND control = nullptr;
    {
        CPlainWrapper wrapper;
        ASSERT_TRUE(wrapper.Attach(kEdit, &page.dlg));
        control = wrapper->m_hWnd;
    }
    EXPECT_EQ(RegisteredWrapperCount(), entriesBefore);
    EXPECT_EQ(FindWrapper(control), nullptr);
    page.dlg.DestroyWindow(); // no hook of the gone wrapper runs
    EXPECT_FALSE(::IsWindow(control));
}

// Every wrapper of a dialog watches it through one shared hook: the dialog's hook chain is one link
// deep with one wrapper or with many, a message of the dialog still reaches its procedure, and the
// link goes with the last wrapper (whichever order they leave in), putting the procedure back.
TEST(WrapperBase, TheWrappersOfADialogShareOneHook)
{
    const size_t watchedBefore = WatchedWindowCount();
    Page page;
    const LONG_PTR procedure = ::GetWindowLongPtr(page.dlg.m_hWnd, GWL_WNDPROC);
    constexpr int kMany = 12;
    std::vector<std::unique_ptr<CPlainWrapper>> wrappers;
    for (int i = 0; i < kMany; ++i) {
        wrappers.push_back(std::make_unique<CPlainWrapper>());
        ASSERT_TRUE(wrappers.back()->AttachAt(UINT(200 + i), CRect(0, 12 * i, 50, 12 * i + 10), &page.dlg));
        EXPECT_EQ(HookChainDepth(page.dlg.m_hWnd), 1u) << "after wrapper " << i;
    }
    EXPECT_EQ(WatchedWindowCount(), watchedBefore + 1);
    ::SetWindowText(page.dlg.m_hWnd, "through the chain");
    char text[32] = {};
    ::GetWindowText(page.dlg.m_hWnd, text, int(sizeof(text)));
    EXPECT_STREQ(text, "through the chain");

    // Out of order: the middle ones, then the first, then the newest.
    for (int i : {5, 6, 0, 3, 1, 2, 4, 7, 8, 9, 10}) {
        wrappers[size_t(i)].reset();
        EXPECT_EQ(HookChainDepth(page.dlg.m_hWnd), 1u) << "after wrapper " << i << " went";
    }
    EXPECT_TRUE(wrappers.back()->IsHooked());
    wrappers.back().reset();
    EXPECT_EQ(HookChainDepth(page.dlg.m_hWnd), 0u);
    EXPECT_EQ(::GetWindowLongPtr(page.dlg.m_hWnd, GWL_WNDPROC), procedure);
    EXPECT_EQ(WatchedWindowCount(), watchedBefore);

    // A wrapper moved to another dialog leaves the first one's chain.
    Page other;
    CPlainWrapper moving;
    ASSERT_TRUE(moving.AttachAt(300, CRect(0, 0, 20, 10), &page.dlg));
    moving.ReleaseControl();
    ASSERT_TRUE(moving.AttachAt(300, CRect(0, 0, 20, 10), &other.dlg));
    EXPECT_EQ(HookChainDepth(page.dlg.m_hWnd), 0u);
    EXPECT_EQ(HookChainDepth(other.dlg.m_hWnd), 1u);
}

// The dialog's own handling of a message lets its last wrapper go (a page that drops its controls
// on a command): the shared hook outlives that message, then goes; the dialog's later messages and
// its destruction run as before.
TEST(WrapperBase, TheLastWrapperLeavingWhileAMessageRunsThroughTheHook)
{
    constexpr UINT kDrop = WM_USER + 321;
    Page page;
    auto* wrapper = new CPlainWrapper;
    struct Dropper : CMsgHook
    {
        CPlainWrapper** wrapper = nullptr;
        int seen = 0;
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
        {
            if (m == kDrop) {
                ++seen;
                delete *wrapper;
                *wrapper = nullptr;
                return 7;
            }
            return Default(m, w, l);
        }
    } dropper;
    dropper.wrapper = &wrapper;
    dropper.HookWindow(&page.dlg); // below the wrappers' hook: it runs inside its message
    ASSERT_TRUE(wrapper->Attach(kEdit, &page.dlg));
    EXPECT_EQ(HookChainDepth(page.dlg.m_hWnd), 2u);
    EXPECT_EQ(::SendMessage(page.dlg.m_hWnd, kDrop, 0, 0), 7);
    EXPECT_EQ(dropper.seen, 1);
    EXPECT_EQ(wrapper, nullptr);
    EXPECT_EQ(HookChainDepth(page.dlg.m_hWnd), 1u);
    EXPECT_EQ(::SendMessage(page.dlg.m_hWnd, kDrop, 0, 0), 7);
    EXPECT_EQ(dropper.seen, 2);

    // A dialog whose window went while a wrapper still lived: a new wrapper on another dialog
    // starts afresh, and the old wrapper watches nothing.
    CPlainWrapper survivor;
    {
        Page shortLived;
        ASSERT_TRUE(survivor.Attach(kEdit, &shortLived.dlg));
        EXPECT_TRUE(survivor.IsHooked());
    }
    EXPECT_FALSE(survivor.IsHooked());
    CPlainWrapper fresh;
    ASSERT_TRUE(fresh.Attach(kEditDisabled, &page.dlg));
    EXPECT_EQ(HookChainDepth(page.dlg.m_hWnd), 2u);
}

} // namespace
