// The modeless message dialog: owner disabled while open, the answer posted after the window is
// gone, keyboard and buttons by button set, growth for long texts, several dialogs and owners,
// and the program's CreateMessageDialog opening it.
#include "SkinTestSupport.h"
#include "core/MessageDialogs.h"
#include "ui-klt/dialogs/MsgDlg.h"
#include "ui-klt/wrappers/WrapperBase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <vector>

namespace {

// A top-level window that receives the answers and counts the message dialogs open over it.
class OwnerWnd : public CWnd, public CMessageDialogOwner
{
    DECLARE_MESSAGE_MAP()
public:
    // The window exists as soon as the object does, so a test can hand &owner or owner.m_hWnd to a
    // dialog straight away. It is a popup without a parent, which makes it a top-level window of
    // its own.
    OwnerWnd() { CreateEx(0, "AfxWnd", "Owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, 0); }
    // The window goes first, while the CMessageDialogOwner part still exists: a destructor body
    // runs before its bases are destroyed, so the count can still be read. A test that stops early
    // on a failed assertion leaves its dialogs open, and this is where they have to disappear.
    ~OwnerWnd() override
    {
        DestroyWindow();
        EXPECT_EQ(OpenMessageDialogs(), 0) << "the owner's dialogs went with it";
    }
    // Runs when WM_MSGDLG_ANSWER is delivered, with the caller's tag in wParam and the button's
    // answer in lParam. Whether the dialog's window still exists has to be looked up here, because
    // by the time the test reads the result the window would be gone in either case.
    LRESULT OnAnswer(WPARAM tag, LPARAM answer)
    {
        answers.push_back({int(tag), int(answer)});
        dialogWindowWasGone = !::IsWindow(watched);
        return 0;
    }
    struct Answer
    {
        int tag, answer;
    };
    std::vector<Answer> answers;
    // Set by a test that cares about the order of closing and answering. While it is null,
    // IsWindow fails and dialogWindowWasGone becomes true with the first answer, so the flag means
    // something only after this is set.
    HWND watched = nullptr;
    bool dialogWindowWasGone = false;
};
BEGIN_MESSAGE_MAP(OwnerWnd, CWnd)
ON_MESSAGE(WM_MSGDLG_ANSWER, &OwnerWnd::OnAnswer)
END_MESSAGE_MAP()

// Enter as the message loop delivers it: pre-translation first, to the focused button.
void pressEnter(HWND dialog, UINT focusedButton)
{
    MSG msg{};
    msg.hwnd = ::GetDlgItem(dialog, int(focusedButton));
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    // The key counts as handled only if pre-translation takes it; nothing is dispatched to the
    // button afterwards. A failed ASSERT leaves just this helper, so the calling test goes on and
    // then fails at its own wait for the answer.
    ASSERT_TRUE(PreTranslateWindowMessage(&msg));
}

// What a label or button of the dialog shows: its control text (the window text is the template's).
CString shownText(HWND dialog, int id)
{
    // An item without a wrapper gives null, both casts of null give null, and the marker text at
    // the end is returned. The comparison then fails with a readable message instead of a crash.
    CWrapperBase* wrapper = FindWrapper(::GetDlgItem(dialog, id));
    if (auto* label = dynamic_cast<CLabelWrapper*>(wrapper))
        return label->GetLabelText();
    if (auto* button = dynamic_cast<CButtonWrapper*>(wrapper))
        return button->Ctrl()->GetTextRef();
    return CString("<no wrapper>");
}

// A left click in the middle of a dialog item, as the button receives it.
void clickItem(HWND dialog, int id)
{
    HWND item = ::GetDlgItem(dialog, id);
    CRect r;
    ::GetClientRect(item, &r);
    // A client rectangle starts at 0,0, so half the width and height is the middle, in the client
    // coordinates that mouse messages carry. A button 60 by 16 would be clicked at 30,8.
    const LPARAM at = MAKELPARAM(r.Width() / 2, r.Height() / 2);
    ::SendMessage(item, WM_MOUSEMOVE, 0, at);
    ::SendMessage(item, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessage(item, WM_LBUTTONUP, 0, at);
}

// Gives the item's rectangle in the dialog's client coordinates. The screen rectangle is converted
// as two points, left/top and right/bottom, which works because the four members lie in that order
// in memory.
CRect childRect(HWND dialog, int id)
{
    CRect r;
    ::GetWindowRect(::GetDlgItem(dialog, id), &r);
    ::ScreenToClient(dialog, reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(dialog, reinterpret_cast<POINT*>(&r.right));
    return r;
}

struct MsgDlgTest : ::testing::Test
{
};

} // namespace

TEST_F(MsgDlgTest, EnterAnswersWithTheRightButtonAfterTheWindowIsGone)
{
    OwnerWnd owner;
    // Kind 1 gives the "Warning" title, set 3 the Yes, No and Cancel buttons, and 42 is the tag
    // that must come back with the answer.
    CMsgDlg* dlg = KLTCreateMessageDialog(&owner, 1, 3, 829, CString("Save the changes?"), 42);
    ASSERT_NE(dlg, nullptr);
    HWND h = dlg->m_hWnd;
    owner.watched = h;
    EXPECT_TRUE(::IsWindowVisible(h));
    EXPECT_EQ(owner.OpenMessageDialogs(), 1);
    // The disabled state is awaited by pumping messages, not expected at the moment the create
    // call returns. Other tests here wait for it in the same way before they rely on it.
    ASSERT_TRUE(PumpUntil([&] { return !owner.IsWindowEnabled(); })) << "the owner is disabled while open";
    EXPECT_EQ(::GetWindowTextString(h), "Warning");
    EXPECT_EQ(shownText(h, 1008), "Yes");
    EXPECT_EQ(shownText(h, 1010), "Cancel");

    // Enter with the focus on "Yes" still answers as the right-hand button does.
    ::SetFocus(::GetDlgItem(h, 1008));
    pressEnter(h, 1008);
    EXPECT_TRUE(::IsWindow(h)) << "the window closes later, from the message loop";
    ASSERT_TRUE(PumpUntil([&] { return !owner.answers.empty(); }));
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_EQ(owner.answers[0].tag, 42);
    EXPECT_EQ(owner.answers[0].answer, IDCANCEL);
    EXPECT_TRUE(owner.dialogWindowWasGone);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(MsgDlgTest, ButtonsAndEscapeAnswerByTheButtonSet)
{
    // Each row opens a dialog with one button set, triggers one control and names the answer
    // expected. In {2, 1009, IDRETRY} the middle button of set 2 is clicked and must answer Retry.
    // {4, IDCANCEL, IDCANCEL} shows that Escape answers Cancel even though the set's own buttons
    // answer Yes and No, and {9, Enter, -1} that a set outside 0 to 6 answers -1.
    struct Case
    {
        int set;
        int click; // button id, or IDCANCEL for Escape/close, or -VK_RETURN for Enter
        int answer;
    } cases[] = {
        {0, 1010, IDOK},      {1, 1009, IDOK},      {1, 1010, IDCANCEL}, {2, 1008, IDABORT}, {2, 1009, IDRETRY},
        {2, 1010, IDIGNORE},  {3, 1009, IDNO},      {4, 1009, IDYES},    {4, 1010, IDNO},    {4, IDCANCEL, IDCANCEL},
        {5, 1009, IDRETRY},   {6, 1010, IDCANCEL},  {9, -int(VK_RETURN), -1},
    };
    for (const Case& c : cases) {
        // A new owner for each row, so that answers[0] belongs to this row and not to an earlier
        // one.
        OwnerWnd owner;
        CMsgDlg* dlg = KLTCreateMessageDialog(&owner, 0, c.set, 829, CString(), 7);
        ASSERT_NE(dlg, nullptr);
        HWND h = dlg->m_hWnd;
        // Enter is stored negated, as -13, so it cannot collide with a button id or with IDCANCEL.
        // Items 1009 and 1010 fall through to a real click with mouse messages, while 1008 is
        // answered through its notification.
        if (c.click == -int(VK_RETURN))
            pressEnter(h, 1010);
        else if (c.click == IDCANCEL)
            ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        else if (c.click == 1008)
            ::SendMessage(h, WM_KLTBUTTON_CLICK, 1008, 0); // the bitmap buttons' notification
        else
            clickItem(h, c.click);
        ASSERT_TRUE(PumpUntil([&] { return !owner.answers.empty(); })) << c.set << "/" << c.click;
        EXPECT_EQ(owner.answers[0].answer, c.answer) << c.set << "/" << c.click;
    }
}

TEST_F(MsgDlgTest, HiddenButtonsAndSecondLabelFollowTheArguments)
{
    OwnerWnd owner;
    CMsgDlg* dlg = KLTCreateMessageDialog(&owner, 2, 0, 829, CString(), 0);
    ASSERT_NE(dlg, nullptr);
    HWND h = dlg->m_hWnd;
    EXPECT_EQ(::GetWindowTextString(h), "Error");
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, 1008)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, 1009)));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, 1010)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, 1038))) << "an empty second text hides its label";
    EXPECT_EQ(shownText(h, 1037), "Error occurred during operation");
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // Lets the answer arrive and the dialog close before the owner is destroyed at the end of the
    // scope.
    PumpUntil([&] { return !owner.answers.empty(); });
}

TEST_F(MsgDlgTest, LongTextsGrowTheDialogAndMoveTheButtonsDown)
{
    OwnerWnd owner;
    CMsgDlg* plain = KLTCreateMessageDialog(&owner, 1, 3, 829, CString("Short."), 1);
    ASSERT_NE(plain, nullptr);
    CRect plainRect;
    ::GetWindowRect(plain->m_hWnd, &plainRect);
    const CRect plainButton = childRect(plain->m_hWnd, 1009);
    // Even the short text may have needed extra height, so the baseline's own growth is remembered
    // and taken off below. With a plainTotal of 10 and a total of 60, the long dialog must be 50
    // higher than the plain one and its buttons 50 lower.
    const int plainTotal = plain->GetFirstExtraHeight() + plain->GetSecondExtraHeight();
    ::SendMessage(plain->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // The first dialog has to be answered before the second opens, so that the later wait for two
    // answers can only end with the second one's.
    PumpUntil([&] { return owner.answers.size() == 1; });

    const CString longText(
        "The device did not accept the new configuration. Check that the device is connected, that its "
        "address matches the one chosen for this port and that no other program uses the port, then try "
        "the upload again. Settings that were already written stay in the device.");
    CMsgDlg* dlg = KLTCreateMessageDialog(&owner, 1, 3, 829, longText, 2);
    ASSERT_NE(dlg, nullptr);
    HWND h = dlg->m_hWnd;
    const int total = dlg->GetFirstExtraHeight() + dlg->GetSecondExtraHeight();
    EXPECT_GT(dlg->GetSecondExtraHeight(), 10) << "the long text needs several lines";
    CRect grown;
    ::GetWindowRect(h, &grown);
    EXPECT_EQ(grown.Height(), plainRect.Height() - plainTotal + total);
    EXPECT_EQ(childRect(h, 1009).top, plainButton.top - plainTotal + total);
    EXPECT_GE(childRect(h, 1038).top, childRect(h, 1037).bottom) << "the second label stays below the first";
    EXPECT_LE(childRect(h, 1038).bottom, childRect(h, 1009).top);
    // The condition never holds, so this only keeps the message loop running for a while, to let
    // the dialog settle before its picture is taken.
    PumpUntil([] { return false; }, 5);
    const QImage shot = ShotOfSkinnedWindow(h);
    EXPECT_TRUE(shot.save(QDir(VIMCO_SHOT_DIR).filePath("message_dialog.png")));
    pressEnter(h, 1010);
    PumpUntil([&] { return owner.answers.size() == 2; });
}

TEST_F(MsgDlgTest, EachOwnerIsEnabledAgainWhenItsLastDialogCloses)
{
    // Two independent owners, to show that the count and the disabled state belong to one owner
    // and are not shared. a goes from 2 open dialogs to 1 and stays disabled, then to 0 and is
    // enabled; b goes from 1 to 0 and is enabled while a still waits.
    OwnerWnd a, b;
    CMsgDlg* a1 = KLTCreateMessageDialog(&a, 0, 0, 829, CString("a1"), 1);
    CMsgDlg* a2 = KLTCreateMessageDialog(&a, 0, 0, 829, CString("a2"), 2);
    CMsgDlg* b1 = KLTCreateMessageDialog(&b, 0, 0, 829, CString("b1"), 3);
    ASSERT_TRUE(a1 && a2 && b1);
    ASSERT_TRUE(PumpUntil([&] { return !a.IsWindowEnabled() && !b.IsWindowEnabled(); }));
    EXPECT_EQ(a.OpenMessageDialogs(), 2);
    EXPECT_EQ(b.OpenMessageDialogs(), 1);

    pressEnter(b1->m_hWnd, 1010);
    ASSERT_TRUE(PumpUntil([&] { return b.answers.size() == 1; }));
    EXPECT_TRUE(b.IsWindowEnabled()) << "b's only dialog closed, while a's are still open";
    EXPECT_FALSE(a.IsWindowEnabled());
    EXPECT_EQ(b.OpenMessageDialogs(), 0);
    EXPECT_EQ(a.OpenMessageDialogs(), 2);

    pressEnter(a1->m_hWnd, 1010);
    ASSERT_TRUE(PumpUntil([&] { return a.answers.size() == 1; }));
    EXPECT_FALSE(a.IsWindowEnabled()) << "a still has a dialog open";
    pressEnter(a2->m_hWnd, 1010);
    ASSERT_TRUE(PumpUntil([&] { return a.answers.size() == 2; }));
    EXPECT_TRUE(a.IsWindowEnabled());
    EXPECT_EQ(a.answers[0].tag, 1);
    EXPECT_EQ(a.answers[1].tag, 2);
}

TEST_F(MsgDlgTest, ADialogOverAChildOrOverAnotherDialogCountsInTheWindowThatCounts)
{
    OwnerWnd owner;
    // A plain CWnd, not a CMessageDialogOwner, so it cannot count dialogs itself. The count has to
    // be found by going up from it to its top-level window.
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, "AfxWnd", "Child", WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, owner.m_hWnd, 0));
    CMsgDlg* overChild = KLTCreateMessageDialog(&child, 0, 0, 829, CString("child"), 1);
    ASSERT_NE(overChild, nullptr);
    EXPECT_EQ(owner.OpenMessageDialogs(), 1) << "the child's top-level window counts it";
    CMsgDlg* overDialog = KLTCreateMessageDialog(overChild, 0, 0, 829, CString("nested"), 2);
    ASSERT_NE(overDialog, nullptr);
    EXPECT_EQ(owner.OpenMessageDialogs(), 2) << "the dialog's owner counts a question asked over it";

    // The nested dialog is closed before the one it was opened over. The waits look at the owner's
    // count because neither child nor overChild has a list of answers to read.
    pressEnter(overDialog->m_hWnd, 1010);
    ASSERT_TRUE(PumpUntil([&] { return owner.OpenMessageDialogs() == 1; }));
    pressEnter(overChild->m_hWnd, 1010);
    EXPECT_TRUE(PumpUntil([&] { return owner.OpenMessageDialogs() == 0; }));
    child.DestroyWindow();
}

namespace {
// Kept outside the object, since it is read after the object has been deleted. It is reset before
// use, so that a repeated run does not see the old value.
bool g_brokenDeleted = false;
class BrokenMsgDlg : public CMsgDlg
{
public:
    // The base is built with ordinary arguments and only the template id is replaced afterwards,
    // so that creating the window is the step that fails. This relies on no template being
    // registered under 999999.
    explicit BrokenMsgDlg(CWnd* owner) : CMsgDlg(owner, 0, 0, 829, CString(), 5) { m_nTemplateId = 999999; }
    ~BrokenMsgDlg() override { g_brokenDeleted = true; }
};
} // namespace

TEST_F(MsgDlgTest, ADialogThatCannotBeCreatedIsFreedAndStillAnswers)
{
    OwnerWnd owner;
    g_brokenDeleted = false;
    // The call takes over the new dialog: on failure it frees it and answers null, so nothing here
    // may delete or touch it. The deletion and the owner's state are checked right after the call,
    // while the -1 answer is waited for, because it arrives through the message loop. The tag is
    // passed separately, as 5 again.
    EXPECT_EQ(KLTShowMessageDialog(new BrokenMsgDlg(&owner), &owner, 5), nullptr);
    EXPECT_TRUE(g_brokenDeleted);
    EXPECT_EQ(owner.OpenMessageDialogs(), 0);
    EXPECT_TRUE(owner.IsWindowEnabled());
    ASSERT_TRUE(PumpUntil([&] { return !owner.answers.empty(); }));
    EXPECT_EQ(owner.answers[0].tag, 5);
    EXPECT_EQ(owner.answers[0].answer, -1);
}

TEST_F(MsgDlgTest, CreateMessageDialogOpensTheDialogForAnOwnerWindowAndStillRecords)
{
    CMessageDialogs dialogs(nullptr, KLTMessageDialogFactory());
    OwnerWnd owner;
    void* dialog = dialogs.Create(owner.m_hWnd, kMessageDialogError, kMessageButtonsOk, 829, CString("Lost"), 9);
    ASSERT_NE(dialog, nullptr);
    // The factory's dialog comes back as a void pointer, so the cast has to name exactly the type
    // that was stored. The compiler cannot check this; a factory producing another type would need
    // a different cast here.
    auto* dlg = static_cast<CMsgDlg*>(dialog);
    EXPECT_EQ(shownText(dlg->m_hWnd, 1038), "Lost");
    ASSERT_EQ(dialogs.Recorded().size(), 1u);
    // Without an owner window the request is only recorded.
    EXPECT_EQ(dialogs.Create(nullptr, kMessageDialogError, kMessageButtonsOk, 829, CString("x"), 0), nullptr);
    // Both requests are on record, the one that opened a dialog and the one that had no owner
    // window.
    EXPECT_EQ(dialogs.Recorded().size(), 2u);
    pressEnter(dlg->m_hWnd, 1010);
    ASSERT_TRUE(PumpUntil([&] { return !owner.answers.empty(); }));
    EXPECT_EQ(owner.answers[0].tag, 9);
    EXPECT_EQ(owner.answers[0].answer, IDOK);
}

TEST_F(MsgDlgTest, TheIconShowsTheKindsBitmapOnTheDialogColour)
{
    // Fill colours of bitmaps 200 (blue, information and warning) and 201 (red, error).
    constexpr COLORREF blue = RGB(0x18, 0x60, 0xD8), red = RGB(0xD0, 0x20, 0x20);
    // fill is the colour the kind's icon must show, absent the other bitmap's colour, which must
    // not appear anywhere in it. Error (2) expects red and no blue; kinds 0 and 1 expect the
    // reverse.
    struct Case
    {
        int kind;
        COLORREF fill, absent;
    } cases[] = {{2, red, blue}, {0, blue, red}, {1, blue, red}};
    for (const Case& c : cases) {
        OwnerWnd owner;
        CMsgDlg* dlg = KLTCreateMessageDialog(&owner, c.kind, 0, 829, CString(), 0);
        ASSERT_NE(dlg, nullptr);
        const CRect at = childRect(dlg->m_hWnd, 1036);
        // The picture is cut out of the whole dialog and not taken from the icon's control alone,
        // so that the see-through parts show what is really behind them.
        const QImage icon = GetWindowWidget(dlg->m_hWnd)->grab().toImage().copy(at.left, at.top, at.Width(), at.Height());
        EXPECT_EQ(PixelRef(icon, 5, 10), c.fill) << c.kind;
        // A COLORREF holds blue in its high byte and red in its low one: 0x9C6435 is red 0x35,
        // green 0x64, blue 0x9C.
        EXPECT_EQ(PixelRef(icon, 0, 0), COLORREF(0x9C6435)) << "the keyed corner shows the dialog colour";
        // The comparison below adds 1 for each pixel that has the other bitmap's fill or is pure
        // magenta, so a single such pixel is enough to fail.
        int absent = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                absent += PixelRef(icon, x, y) == c.absent || PixelRef(icon, x, y) == RGB(0xFF, 0, 0xFF);
        EXPECT_EQ(absent, 0) << c.kind;
        ::SendMessage(dlg->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        ASSERT_TRUE(PumpUntil([&] { return !owner.answers.empty(); }));
    }
}

TEST_F(MsgDlgTest, EveryButtonSetOpensWithTheFocusOnAShownButton)
{
    // The first shown button of each set.
    const UINT first[7] = {1010, 1009, 1008, 1008, 1009, 1009, 1009};
    // The set number also serves as the index into the table and as the tag. In set 3 the focus
    // starts on 1008, although Enter answers there as 1010 does: where the focus is and what Enter
    // answers are separate rules.
    for (int set = 0; set < 7; ++set) {
        OwnerWnd owner;
        CMsgDlg* dlg = KLTCreateMessageDialog(&owner, 0, set, 829, CString("Focus?"), set);
        ASSERT_NE(dlg, nullptr);
        HWND h = dlg->m_hWnd;
        ASSERT_TRUE(PumpUntil([&] { return !owner.IsWindowEnabled(); })) << set;
        PumpUntil([] { return false; }, 5);
        const HWND focus = ::GetFocus();
        EXPECT_EQ(focus, ::GetDlgItem(h, int(first[set]))) << "set " << set;
        EXPECT_TRUE(focus && ::IsWindowVisible(focus)) << "set " << set;
        ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        ASSERT_TRUE(PumpUntil([&] { return !owner.answers.empty(); }));
    }
}

TEST_F(MsgDlgTest, AVeryLongTextKeepsTheDialogOnTheScreenAndScrolls)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    CString sentences;
    for (int i = 0; i < 70; ++i)
        sentences += "The device did not accept the new configuration, check the cable and try again. ";
    // Two ways of being too long: many sentences that can break at spaces, and 400 letters without
    // a space, which fit the label only if the text is also broken inside a word.
    struct Case
    {
        const char* what;
        CString text;
    } cases[] = {
        {"70 sentences", sentences},
        {"a long token", CString(std::string(400, 'W').c_str())},
    };
    for (const Case& c : cases) {
        OwnerWnd owner;
        CMsgDlg* dlg = KLTCreateMessageDialog(&owner, 1, 3, 829, c.text, 1);
        ASSERT_NE(dlg, nullptr);
        HWND h = dlg->m_hWnd;
        PumpUntil([] { return false; }, 5);
        CRect w;
        ::GetWindowRect(h, &w);
        EXPECT_GE(w.top, screen.top()) << c.what;
        // QRect::bottom() is the last row inside the rectangle, while a window rectangle's bottom
        // is one past it. On an area of 1080 rows starting at 0, bottom() is 1079 and the window
        // may reach 1080.
        EXPECT_LE(w.bottom, screen.bottom() + 1) << c.what;
        // The buttons lie inside the dialog, below the texts.
        CRect client;
        ::GetClientRect(h, &client);
        for (int id : {1008, 1009, 1010})
            EXPECT_LE(childRect(h, id).bottom, client.bottom) << c.what << " button " << id;
        // The text wraps to its label's width (a long token too) and lies inside the dialog.
        QWidget* label = GetWindowWidget(::GetDlgItem(h, 1038));
        ASSERT_NE(label, nullptr);
        QWidget* top = GetWindowWidget(h);
        // mapTo needs the dialog's widget to be an ancestor of the label's. The position is then
        // in the same client coordinates as childRect, so the two can be compared.
        const QPoint at = label->mapTo(top, QPoint(0, 0));
        // The first label gives the column that the second must keep to, left and right, with one
        // pixel of tolerance.
        const CRect box = childRect(h, 1037);
        EXPECT_GE(at.x(), box.left - 1) << c.what;
        EXPECT_LE(at.x() + label->width(), box.right + 1) << c.what;
        EXPECT_GT(label->height(), 40) << c.what << ": several lines";
        // Recognises the first row by its address, which works only because c is a reference into
        // the array; with a copy the picture would never be saved.
        if (&c == &cases[0]) {
            const QImage shot = ShotOfSkinnedWindow(h);
            EXPECT_TRUE(shot.save(QDir(VIMCO_SHOT_DIR).filePath("message_dialog_long.png")));
        }
        ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        ASSERT_TRUE(PumpUntil([&] { return !owner.answers.empty(); }));
    }
}
