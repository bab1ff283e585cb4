/*
 * Drives real dialogs built from in-memory templates with simulated keys and checks who gets the
 * focus and which handlers ran. RegisterTemplates fills the template registry once for the suite,
 * and each test then creates a dialog by template id, activates it, sends keys to the focused
 * control and reads counters kept by small CDialog subclasses. Modal tests hand their script to
 * CModalDlg::onInit, because DoModal does not return until the dialog has ended. The order of
 * controls in a template is part of what is tested, as it sets both the tab order and the Z-order.
 */
#include "WinTestSupport.h"

#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"

#include "tests/support/DialogControls.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QTimer>

#include <vector>

using namespace wintest;

namespace {

// Posted to the thread, not to a window, so the handler registered with OnThreadMessage is what
// counts it.
constexpr UINT kPing = WM_USER + 9;
// Templates are looked up by these ids, so they must differ from one another. 12345 has to stay
// free, since a later test needs an id without a template.
constexpr UINT kTemplateNav = 9001;
constexpr UINT kTemplateAll = 9002;
constexpr UINT kTemplateModal = 9003;
constexpr UINT kTemplateSend = 9004;
constexpr UINT kTemplateUnhandled = 9005;
constexpr UINT kTemplateChoices = 9006;
// Choices One and Two in kTemplateChoices have these numbers too. That does not clash, because a
// control id need only be unique within its dialog and CDefaultDlg is not built from that
// template.
constexpr int kSend = 20, kUnhandled = 21;

using testsupport::Control;

void RegisterTemplates()
{
    DialogTemplate nav;
    nav.id = kTemplateNav;
    nav.style = WS_POPUP | WS_CAPTION;
    nav.cx = 200;
    nav.cy = 100;
    nav.caption = "Navigation";
    // The tab test expects this order: 10, 11, 12, OK, Cancel, then 10 again. The label has no
    // WS_TABSTOP and Hidden is not visible, so both are passed over.
    nav.controls = {
        Control("Edit", "", 10, WS_TABSTOP | WS_BORDER, 5, 5, 80, 12),
        Control("Static", "Label", -1, SS_LEFT, 5, 20, 80, 8),
        Control("Button", "Apply", 11, WS_TABSTOP | BS_PUSHBUTTON, 5, 30, 50, 14),
        Control("Button", "Check", 12, WS_TABSTOP | BS_AUTOCHECKBOX, 5, 50, 80, 10),
        Control("Button", "Hidden", 13, WS_TABSTOP | BS_PUSHBUTTON, 5, 62, 50, 14),
        Control("Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 90, 80, 50, 14),
        Control("Button", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 145, 80, 50, 14),
    };
    // Index 4 counts the label as well: 0 edit, 1 label, 2 Apply, 3 Check, 4 Hidden. A control
    // inserted ahead of it would make this line hide the wrong one.
    nav.controls[4].style &= ~WS_VISIBLE; // a hidden control is no tab stop
    RegisterDialogTemplate(nav);

    DialogTemplate all;
    all.id = kTemplateAll;
    all.style = WS_POPUP | WS_CAPTION;
    all.cx = 260;
    all.cy = 200;
    all.caption = "Every control";
    // The test walks this list side by side with the child windows and later fills some controls
    // by id, so order and ids have to match what it uses.
    all.controls = {
        Control("Static", "Static text", 100, SS_LEFT, 5, 5, 70, 8),
        Control("Button", "Push", 101, WS_TABSTOP, 5, 16, 50, 14),
        Control("Button", "Check", 102, WS_TABSTOP | BS_AUTOCHECKBOX, 60, 18, 50, 10),
        Control("Button", "Radio", 103, WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, 115, 18, 50, 10),
        Control("Button", "Group", 104, BS_GROUPBOX, 170, 5, 85, 40),
        Control("Button", "", 105, BS_OWNERDRAW, 175, 16, 40, 14),
        Control("Edit", "Edit", 106, WS_TABSTOP | WS_BORDER, 5, 35, 70, 12),
        Control("ComboBox", "", 107, WS_TABSTOP | CBS_DROPDOWNLIST, 80, 35, 70, 60),
        Control("ListBox", "", 108, WS_TABSTOP | LBS_NOTIFY, 5, 52, 70, 40),
        Control("SysTreeView32", "", 109, WS_TABSTOP, 80, 52, 70, 40),
        Control("SysListView32", "", 110, WS_TABSTOP | LVS_REPORT, 155, 52, 100, 40),
        Control("msctls_progress32", "", 111, 0, 5, 97, 120, 8),
        Control("msctls_trackbar32", "", 112, WS_TABSTOP, 130, 95, 125, 15),
        Control("RichEdit", "Rich text", 113, WS_TABSTOP | ES_MULTILINE, 5, 112, 120, 30),
        Control("SysTabControl32", "", 114, WS_TABSTOP, 130, 112, 125, 40),
    };
    RegisterDialogTemplate(all);

    DialogTemplate modal;
    modal.id = kTemplateModal;
    modal.style = WS_POPUP | WS_CAPTION;
    modal.cx = 100;
    modal.cy = 50;
    // With no override of OnOK in CModalDlg, a click on this button takes the base class path and
    // ends the dialog with IDOK.
    modal.controls = {Control("Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 5, 40, 14)};
    RegisterDialogTemplate(modal);

    // A group of three choices between an edit box and OK/Cancel, every choice a tab stop (as the
    // in-house buttons make themselves).
    DialogTemplate choices;
    choices.id = kTemplateChoices;
    choices.style = WS_POPUP | WS_CAPTION;
    choices.cx = 160;
    choices.cy = 100;
    // WS_GROUP on One starts the group and WS_GROUP on OK ends it, since a group runs up to the
    // next control with that style. Without the second one OK and Cancel would belong to the
    // choices.
    choices.controls = {
        Control("Edit", "", 10, WS_TABSTOP | WS_BORDER, 5, 5, 80, 12),
        Control("Button", "One", 20, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 5, 22, 80, 10),
        Control("Button", "Two", 21, WS_TABSTOP | BS_AUTORADIOBUTTON, 5, 34, 80, 10),
        Control("Button", "Three", 22, WS_TABSTOP | BS_AUTORADIOBUTTON, 5, 46, 80, 10),
        Control("Button", "OK", IDOK, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 5, 70, 50, 14),
        Control("Button", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 60, 70, 50, 14),
    };
    RegisterDialogTemplate(choices);

    // Default push buttons that are not OK: one the dialog handles, one it does not.
    for (UINT id : {kTemplateSend, kTemplateUnhandled}) {
        DialogTemplate t;
        t.id = id;
        t.style = WS_POPUP | WS_CAPTION;
        t.cx = 160;
        t.cy = 60;
        // Both templates are alike but for the id of the default button. Neither has an IDOK
        // control, so a rise of the ok counter can only come from the dialog's fallback for an
        // unhandled default.
        t.controls = {
            Control("Edit", "", 10, WS_TABSTOP | WS_BORDER, 5, 5, 80, 12),
            Control("Button", "Other", 11, WS_TABSTOP | BS_PUSHBUTTON, 5, 30, 50, 14),
            Control("Button", "Send", id == kTemplateSend ? kSend : kUnhandled, WS_TABSTOP | BS_DEFPUSHBUTTON, 60, 30, 50, 14),
        };
        RegisterDialogTemplate(t);
    }
}

// Counts OK, Cancel and the Send button's command; the default button is restyled as owner-drawn
// after creation, as the in-house buttons do, and stays the default.
class CDefaultDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CDefaultDlg(UINT id) : CDialog(id) {}
    // Restyling has to wait for this point because the child controls exist only once the dialog
    // is being initialised.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // A template holds just one of the two buttons; GetDlgItem gives null for the other, which
        // is skipped.
        for (int id : {kSend, kUnhandled})
            if (HWND b = ::GetDlgItem(m_hWnd, id))
                ::SendMessage(b, BM_SETSTYLE, BS_OWNERDRAW, 0);
        return TRUE;
    }
    // Does not call the base class, so the dialog stays open and the test can read the counter
    // afterwards. OnCancel works the same way.
    void OnOK() override { ++ok; }
    void OnCancel() override { ++cancel; }
    void OnSend() { ++send; }
    int ok = 0, cancel = 0, send = 0;
};

// kUnhandled has no entry, so its click finds no handler and the dialog goes on to OnOK.
BEGIN_MESSAGE_MAP(CDefaultDlg, CDialog)
    ON_BN_CLICKED(kSend, &CDefaultDlg::OnSend)
END_MESSAGE_MAP()

class CNavDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    // The id does not tie the class to one template: the group test creates it with CreateIndirect
    // from kTemplateChoices.
    CNavDlg() : CDialog(kTemplateNav) {}
    // Counting without the base call keeps the window alive, so one dialog can take several Enter
    // and Escape presses in a row.
    void OnOK() override { ++ok; }
    void OnCancel() override { ++cancel; }
    void OnApply() { ++apply; }
    // The Escape check comes before the base call, because the base turns Escape into a Cancel.
    // Returning TRUE marks the message as consumed, so that step is not reached.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (swallowEscape && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
            return TRUE;
        return CDialog::PreTranslateMessage(msg);
    }
    int ok = 0, cancel = 0, apply = 0;
    bool swallowEscape = false;
};

BEGIN_MESSAGE_MAP(CNavDlg, CDialog)
    ON_BN_CLICKED(11, &CNavDlg::OnApply)
END_MESSAGE_MAP()

class CModalDlg : public CDialog
{
public:
    explicit CModalDlg(CWnd* parent = nullptr) : CDialog(kTemplateModal, parent) {}
    // Runs inside DoModal before the modal loop starts, when the owner should already be disabled.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // -1 means there was no parent to ask, which keeps that case apart from FALSE for a
        // disabled owner.
        ownerEnabledDuringModal = m_pParentWnd ? m_pParentWnd->IsWindowEnabled() : -1;
        if (onInit)
            onInit(*this);
        return TRUE;
    }
    // The way for a test to run code while DoModal is blocking. It may be left empty.
    std::function<void(CModalDlg&)> onInit;
    int ownerEnabledDuringModal = -1;
};

struct DialogTest : ::testing::Test
{
    // Runs once before the first test, so the templates are shared by all tests while each test
    // gets its own AppFixture.
    static void SetUpTestSuite() { RegisterTemplates(); }
    AppFixture fx;
};

HWND FocusItem(CDialog& dlg) { return ::GetFocus(); }

} // namespace

TEST_F(DialogTest, TabFollowsTemplateOrderAndEnterEscapeReachOkCancel)
{
    CNavDlg dlg;
    ASSERT_TRUE(dlg.Create(kTemplateNav));
    dlg.ShowWindow(SW_SHOW);
    ASSERT_TRUE(Activate(dlg.m_hWnd));
    dlg.GetDlgItem(10)->SetFocus();
    ASSERT_EQ(FocusItem(dlg), ::GetDlgItem(dlg.m_hWnd, 10));

    // Starting from 10, five Tabs visit the four other stops and wrap back to 10.
    const int forward[] = {11, 12, IDOK, IDCANCEL, 10};
    for (int id : forward) {
        KeyToFocus(Qt::Key_Tab);
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), id);
    }
    // One step back from the first stop wraps to the last.
    KeyToFocus(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDCANCEL);

    // Enter in the edit box is the default button; on a push button it is that button.
    dlg.GetDlgItem(10)->SetFocus();
    KeyToFocus(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(dlg.ok, 1);
    // Apply is not the template's default, yet Enter must press it while it has the focus: apply
    // goes to 1 and ok stays at 1.
    dlg.GetDlgItem(11)->SetFocus();
    KeyToFocus(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(dlg.apply, 1);
    EXPECT_EQ(dlg.ok, 1);

    KeyToFocus(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_EQ(dlg.cancel, 1);
    // The count staying at 1 shows that PreTranslateMessage sees the key before the dialog's own
    // Escape handling.
    dlg.swallowEscape = true;
    KeyToFocus(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_EQ(dlg.cancel, 1);

    // Closing the window is a Cancel too.
    dlg.SendMessage(WM_CLOSE);
    EXPECT_EQ(dlg.cancel, 2);
    // Needed because the overridden OnCancel leaves the window open after WM_CLOSE.
    dlg.DestroyWindow();
}

// Tab and Shift+Tab walk every control that takes the focus, a group of choices being one stop
// (its checked choice), whichever of its choices carry WS_TABSTOP; the arrow keys move within the
// group; Space presses the focused button.
TEST_F(DialogTest, TabTakesAGroupOfChoicesAsOneStop)
{
    constexpr int kTab = Qt::Key_Tab, kBack = Qt::Key_Backtab, kDown = Qt::Key_Down, kSpace = Qt::Key_Space;
    // Each case focuses from, sends keys in order, then compares the focused id, the checked
    // choice and the two counters.
    struct Case
    {
        const char* what;
        int from;
        std::vector<int> keys;
        int focus;
        int checked;
        int ok, cancel;
    } cases[] = {
        {"Tab into the group lands on its checked choice", 10, {kTab}, 21, 21, 0, 0},
        {"Tab from the choice leaves the group", 21, {kTab}, IDOK, 21, 0, 0},
        {"and reaches Cancel", 21, {kTab, kTab}, IDCANCEL, 21, 0, 0},
        {"and wraps to the edit box", 21, {kTab, kTab, kTab}, 10, 21, 0, 0},
        {"Shift+Tab from the choice leaves the group", 21, {kBack}, 10, 21, 0, 0},
        {"Shift+Tab from OK lands on the checked choice", IDOK, {kBack}, 21, 21, 0, 0},
        {"Tab from the first choice, unchecked but focused, leaves the group", 20, {kTab}, IDOK, 21, 0, 0},
        {"Down moves the choice, Tab then leaves the group", 21, {kDown, kTab}, IDOK, 22, 0, 0},
        {"Space presses OK", 21, {kTab, kSpace}, IDOK, 21, 1, 0},
        {"Space presses Cancel", 21, {kTab, kTab, kSpace}, IDCANCEL, 21, 0, 1},
    };
    // A new dialog for each case starts the counters at zero and keeps a moved choice from leaking
    // into the next one.
    for (const Case& c : cases) {
        CNavDlg dlg;
        ASSERT_TRUE(dlg.CreateIndirect(&*FindDialogTemplate(kTemplateChoices), nullptr)) << c.what;
        dlg.ShowWindow(SW_SHOW);
        ASSERT_TRUE(Activate(dlg.m_hWnd));
        // Choice 21 is checked before the focus is set. Focusing the unchecked choice 20 must not
        // move the check, as the case starting from 20 expects 21 still checked.
        dlg.CheckRadioButton(20, 22, 21);
        dlg.GetDlgItem(c.from)->SetFocus();
        for (int key : c.keys) {
            const bool space = key == kSpace;
            KeyToFocus(key, key == kBack ? Qt::ShiftModifier : Qt::NoModifier, space ? QStringLiteral(" ") : QString());
        }
        // For {kDown, kTab} from 21, Down moves both focus and check to 22 and Tab leaves the
        // group, so the focus ends on IDOK with 22 checked.
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), c.focus) << c.what;
        for (int id : {20, 21, 22})
            EXPECT_EQ(dlg.IsDlgButtonChecked(id), id == c.checked ? 1u : 0u) << c.what << ": " << id;
        EXPECT_EQ(dlg.ok, c.ok) << c.what;
        EXPECT_EQ(dlg.cancel, c.cancel) << c.what;
        dlg.DestroyWindow();
    }
}

TEST_F(DialogTest, ReturnPressesTheDefaultButtonTheTemplateNames)
{
    struct Case
    {
        UINT templateId;
        int focus;
        int send, ok; // what one Return does
    } cases[] = {
        {kTemplateSend, 10, 1, 0},      // the named default, handled by the dialog
        {kTemplateSend, kSend, 1, 0},   // on the default button itself
        {kTemplateSend, 11, 0, 0},      // another button without a handler: nothing
        {kTemplateUnhandled, 10, 0, 1}, // a default nobody handles: the dialog's OK step
        {kTemplateUnhandled, 11, 0, 0},
    };
    for (const Case& c : cases) {
        CDefaultDlg dlg(c.templateId);
        ASSERT_TRUE(dlg.Create(c.templateId));
        dlg.ShowWindow(SW_SHOW);
        ASSERT_TRUE(Activate(dlg.m_hWnd));
        // OnInitDialog has already replaced the button's default style with owner-draw, so the
        // default id has to be remembered apart from the current style.
        EXPECT_EQ(LOWORD(dlg.GetDefID()), c.templateId == kTemplateSend ? kSend : kUnhandled);
        dlg.GetDlgItem(c.focus)->SetFocus();
        // With kTemplateUnhandled and the focus in the edit box, Return presses button 21, which
        // has no handler, so ok becomes 1. With the focus on 11 that button is pressed instead,
        // and nothing is counted.
        KeyToFocus(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_EQ(dlg.send, c.send) << c.templateId << " focus " << c.focus;
        EXPECT_EQ(dlg.ok, c.ok) << c.templateId << " focus " << c.focus;
        EXPECT_EQ(dlg.cancel, 0);
        dlg.DestroyWindow();
    }
}

// A modal dialog opened from a button (no parent given: the active dialog owns it) gives the focus
// back to that button when it ends, so Tab goes on from there.
TEST_F(DialogTest, TheOwnersFocusedControlHasTheFocusAgainAfterAModalDialog)
{
    CNavDlg owner;
    ASSERT_TRUE(owner.Create(kTemplateNav));
    owner.ShowWindow(SW_SHOW);
    ASSERT_TRUE(Activate(owner.m_hWnd));
    owner.GetDlgItem(IDOK)->SetFocus();
    ASSERT_EQ(::GetDlgCtrlID(::GetFocus()), IDOK);
    CModalDlg dlg;
    BOOL ownerEnabled = TRUE;
    dlg.onInit = [&](CModalDlg& d) {
        ownerEnabled = owner.IsWindowEnabled();
        // The zero timer puts off EndDialog until the modal loop runs, so the dialog is ended from
        // its loop and not from within its initialisation.
        QTimer::singleShot(0, [&d] { d.EndDialog(IDOK); });
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(ownerEnabled) << "the modal dialog did not take the owner";
    // Activation comes back through the event loop, so the focus is checked only after the owner
    // is the active window again.
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == GetWindowOuterWidget(owner.m_hWnd); }));
    Pump();
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDOK);
    // Tab going on to Cancel shows that the dialog's navigation, too, continues from the restored
    // button.
    KeyToFocus(Qt::Key_Tab);
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDCANCEL);
    owner.DestroyWindow();
}

TEST_F(DialogTest, ModalLoopHandlesThreadMessagesOnceAndKeepsQtTimersRunning)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, "AfxWnd", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, 0));
    int pings = 0;
    fx.app.OnThreadMessage(kPing, [&](WPARAM, LPARAM) { ++pings; });
    int ticks = 0;
    CModalDlg dlg(&owner);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        // Three ticks and exactly one ping are both required, so the dialog ends only if the modal
        // loop serves Qt timers as well as thread messages.
        if (ticks >= 3 && pings == 1)
            dlg.EndDialog(IDOK);
    });
    // Posting from here leaves the message in the queue for the modal loop to dispatch.
    dlg.onInit = [&](CModalDlg&) {
        ::PostThreadMessage(fx.app.m_nThreadID, kPing, 0, 0);
        timer.start(1);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    timer.stop();
    EXPECT_EQ(pings, 1);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(dlg.ownerEnabledDuringModal, FALSE);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    // Pumping further would bring out a second delivery of the same thread message.
    Pump(10);
    EXPECT_EQ(pings, 1);
    owner.DestroyWindow();
}

TEST_F(DialogTest, QuitEndsTheModalLoopWithMinusOneAndReachesTheOuterLoop)
{
    CModalDlg dlg;
    dlg.onInit = [](CModalDlg&) { ::PostQuitMessage(3); };
    EXPECT_EQ(dlg.DoModal(), -1);
    MSG m;
    // Taking the quit message out of the queue also matters for what follows: left there, it would
    // end the next modal loop as well.
    ASSERT_TRUE(::PeekMessage(&m, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_QUIT));
    EXPECT_EQ(m.wParam, 3u);

    // The OK button ends it with IDOK; a template that does not exist fails with -1.
    CModalDlg ok;
    // Posted, so the modal loop delivers it as it would a click. The low word is the button id and
    // the high word the notification.
    ok.onInit = [](CModalDlg& d) { d.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); };
    EXPECT_EQ(ok.DoModal(), IDOK);
    CDialog missing(12345u);
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(DialogTest, TemplateWithEveryControlClassOpensAtItsDialogUnitRectangles)
{
    const DialogTemplate* tpl = FindDialogTemplate(kTemplateAll);
    ASSERT_TRUE(tpl);
    CDialog dlg(kTemplateAll);
    ASSERT_TRUE(dlg.Create(kTemplateAll));
    dlg.ShowWindow(SW_SHOW);
    Pump();
    const DialogBaseUnits units = GetDialogBaseUnits(*tpl);
    EXPECT_GT(units.cx, 3);
    EXPECT_GT(units.cy, 8);
    CRect client;
    dlg.GetClientRect(&client);
    // The template's size describes the client area, without the caption. By the usual rule of x *
    // base / 4, a base width of 6 would make 260 units 390 pixels.
    EXPECT_EQ(client.Width(), DluToPixelX(tpl->cx, units));
    EXPECT_EQ(client.Height(), DluToPixelY(tpl->cy, units));
    HWND child = ::GetWindow(dlg.m_hWnd, GW_CHILD);
    for (const auto& c : tpl->controls) {
        // Z-order is template order.
        ASSERT_TRUE(child);
        EXPECT_EQ(::GetDlgCtrlID(child), c.id);
        EXPECT_EQ(::GetWindowClassName(child), c.className);
        // Position and size convert separately, as dialog creation does.
        CRect origin(c.x, c.y, c.cx, c.cy);
        // The rectangle holds width and height in its right and bottom fields, so after mapping
        // these are pixel sizes, not edges. That is why they are compared with r.Width() and
        // r.Height() below.
        dlg.MapDialogRect(&origin);
        CRect r;
        ::GetWindowRect(child, &r);
        // Window rectangles are in screen coordinates, while the template places controls relative
        // to the dialog's client area.
        dlg.ScreenToClient(&r);
        EXPECT_EQ(r.left, origin.left) << c.className.c_str();
        EXPECT_EQ(r.top, origin.top) << c.className.c_str();
        EXPECT_EQ(r.Width(), origin.right) << c.className.c_str();
        if (c.className != "ComboBox") { // the closed box takes its own height
            EXPECT_EQ(r.Height(), origin.bottom) << c.className.c_str();
        }
        child = ::GetWindow(child, GW_HWNDNEXT);
    }
    // Nothing may follow the last template control, so the dialog has no extra children.
    EXPECT_EQ(child, nullptr);

    // Fill a few so the picture shows them working.
    ItemView<CComboBox> combo(dlg, 107);
    combo->AddString("First");
    combo->SetCurSel(0);
    ItemView<CListBox>(dlg, 108)->AddString("List item");
    ItemView<CTreeCtrl> tree(dlg, 109);
    HTREEITEM root = tree->InsertItem("Root");
    tree->InsertItem("Child", root);
    // Expanding comes after the child is inserted, as an item without children has nothing to
    // expand.
    tree->Expand(root, TVE_EXPAND);
    ItemView<CListCtrl> list(dlg, 110);
    list->InsertColumn(0, "Name", LVCFMT_LEFT, 50);
    list->InsertColumn(1, "Value", LVCFMT_LEFT, 40);
    // InsertItem returns the row's index, which SetItemText needs. Both columns must be there
    // first, since the text goes into column 1.
    list->SetItemText(list->InsertItem(0, "Row"), 1, "1");
    ItemView<CProgressCtrl>(dlg, 111)->SetPos(40);
    ItemView<CSliderCtrl>(dlg, 112)->SetPos(70);
    ItemView<CTabCtrl>(dlg, 114)->InsertItem(0, "Tab 1");
    ItemView<CTabCtrl>(dlg, 114)->InsertItem(1, "Tab 2");
    // Lets the controls process their changes before the picture is taken.
    Pump();

    const QImage shot = dlg.GetWidget()->grab().toImage();
    EXPECT_EQ(shot.width(), client.Width());
    const QString path = QStringLiteral(VIMCO_TEST_ARTIFACT_DIR "/every_control.png");
    EXPECT_TRUE(shot.save(path));
    EXPECT_TRUE(QFileInfo::exists(path));
    dlg.DestroyWindow();
}
