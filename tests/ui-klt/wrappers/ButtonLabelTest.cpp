// Buttons and labels as a page binds them: the four button looks and the label and heading looks
// on a real dialog, the notifications of clicks, press-and-hold, the space key and disabled
// buttons, the check-box wrapper's check rules, the label's texts, formats and height fitting, and
// a screenshot of all of them.
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"

#include "platform/win/Dialog.h"
#include "platform/win/Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a small dialog from a template, binds a wrapper to each of its placeholder controls and
// checks the result by messages, by state and by pixels. The fixture creates the dialog first,
// attaches the wrappers next and only then sets styles and texts through them. Input goes in as
// window messages or Qt events; the page's message handler stores the resulting notifications in a
// list, which Take() hands over and empties, so an expectation covers just what happened since the
// previous Take(). Looks are checked by grabbing a window into an image and comparing single
// pixels or whole images.
enum : int { kCommand = 200, kToggle, kHold, kCheck, kOnOff, kHeading = 210, kLabelBold, kLabelRegular, kLabelPlain };

// Adds WS_CHILD and WS_VISIBLE to every control, so callers pass only the styles that differ.
DialogControlTemplate Item(const char* cls, const char* text, int id, DWORD style, int x, int y, int cx, int cy)
{
    return DialogControlTemplate{cls, text, id, style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy};
}

const DialogTemplate& Template()
{
    // Built by the lambda on the first call and kept for the whole run, so the address handed to
    // CreateIndirect stays valid for every fixture.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = 0x7E30;
        d.style = WS_POPUP | WS_VISIBLE;
        d.cx = 220;
        d.cy = 120;
        d.controls = {
            Item("Static", "Heading", kHeading, 0, 5, 4, 210, 11),
            Item("Static", "Bold", kLabelBold, 0, 10, 20, 90, 10),
            Item("Static", "Regular", kLabelRegular, 0, 110, 20, 100, 10),
            Item("Button", "Check", kCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 10, 36, 90, 10),
            Item("Button", "OnOff", kOnOff, BS_AUTORADIOBUTTON | WS_TABSTOP, 110, 36, 90, 10),
            Item("Button", "Command", kCommand, WS_TABSTOP, 10, 54, 60, 16),
            Item("Button", "Toggle", kToggle, WS_TABSTOP, 80, 54, 60, 16),
            Item("Button", "Hold", kHold, WS_TABSTOP, 150, 54, 60, 16),
            Item("Static", "Plain", kLabelPlain, 0, 10, 80, 60, 30),
        };
        return d;
    }();
    return t;
}

// One recorded notification: the id comes from wParam and the value from lParam.
struct Note
{
    UINT message;
    int id;
    LPARAM value;
    // Lets the tests compare whole lists of notes, so a missing, extra or reordered notification
    // fails as well as a wrong value.
    bool operator==(const Note&) const = default;
};

// The page: a dialog in the program's heading colour that records the controls' notifications.
class CPageDlg : public CDialog
{
public:
    // The colour is in COLORREF order, blue in the high byte: 0x9C6435 is red 0x35, green 0x64,
    // blue 0x9C.
    CPageDlg() { m_back.CreateSolidBrush(0x9C6435); }
    // The window has to go while this class and its brush still exist, because its messages arrive
    // in OnWndMsg. The check is needed since a test may already have destroyed the window.
    ~CPageDlg() override
    {
        if (::IsWindow(m_hWnd))
            DestroyWindow();
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // The answer to this message is the brush itself, passed back through result; returning
        // TRUE ends the handling here, so the base class cannot replace it. The page keeps
        // ownership of the brush.
        if (message == WM_CTLCOLORDLG) {
            *result = LRESULT(HBRUSH(m_back));
            return TRUE;
        }
        // A range test, so it depends on the numeric order of the WM_KLTBUTTON_ constants: the
        // press and check messages have to lie between these two. The message still goes on to the
        // base class.
        if (message >= WM_KLTBUTTON_CLICK && message <= WM_KLTBUTTON_CHECK_NOTIFY)
            notes.push_back({message, int(wParam), lParam});
        // WM_COMMAND carries the notification code in the high word of wParam. The count is for
        // all buttons together, and Take() does not reset it.
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            ++commands;
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
    std::vector<Note> notes;
    int commands = 0;

private:
    CBrush m_back;
};

// Runs several passes because handling one event can post another, which a single pass might leave
// waiting.
void Pump()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Renders the widget into an image directly, so the result does not depend on what covers the
// window on screen.
QImage Grab(HWND h) { return GetWindowWidget(h)->grab().toImage(); }

// Each coordinate is packed into 16 bits: x = -20 becomes 0xFFEC in the low word, which the
// receiver has to read as a signed value to see a point left of the button.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

struct ButtonLabelTest : ::testing::Test
{
    // Declared before the wrappers, so it is constructed before them and destroyed after them.
    CPageDlg dlg;
    CButtonWrapper command, toggle, hold;
    CCheckboxWrapper check;
    CRadioButtonWrapper onOff;
    CLineWrapper heading;
    CLabelWhiteBold bold;
    CLabelWhiteRegular regular;
    CLabelWrapper plain;

    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use the
        // wrappers without checking them again.
        ASSERT_TRUE(dlg.CreateIndirect(&Template(), nullptr));
        ASSERT_TRUE(command.Attach(kCommand, &dlg));
        ASSERT_TRUE(toggle.Attach(kToggle, &dlg));
        ASSERT_TRUE(hold.Attach(kHold, &dlg));
        ASSERT_TRUE(check.Attach(kCheck, &dlg));
        ASSERT_TRUE(onOff.Attach(kOnOff, &dlg));
        ASSERT_TRUE(heading.Attach(kHeading, &dlg));
        ASSERT_TRUE(bold.Attach(kLabelBold, &dlg));
        ASSERT_TRUE(regular.Attach(kLabelRegular, &dlg));
        ASSERT_TRUE(plain.Attach(kLabelPlain, &dlg));
        // Styles and texts are set on the attached controls, so these calls have to come after the
        // Attach calls.
        toggle->SetButtonStyle(CKLTBitmapButton::kToggle);
        hold->SetButtonStyle(CKLTBitmapButton::kPressHold);
        command->SetText("Apply");
        toggle->SetText("Toggle");
        hold->SetText("Hold");
        check->SetText("Select");
        onOff->SetText("Backlight");
        heading->SetText("Exposure");
        bold.SetText("Bold label", FALSE);
        regular.SetText("Regular label", FALSE);
        // Paints everything once and drains the waiting events, so that a test starts from a
        // settled page.
        Grab(dlg.m_hWnd);
        Pump();
    }
    // Looks the window up by id at each call, so it finds the control now holding that id and not
    // a handle kept from before Attach.
    HWND H(int id) { return ::GetDlgItem(dlg.m_hWnd, id); }
    // Moves the mouse to the point before pressing, as a real mouse would. SendMessage returns
    // only after the message is handled, so Take() can follow without a Pump().
    void Down(int id, int x = 5, int y = 5)
    {
        ::SendMessage(H(id), WM_MOUSEMOVE, 0, At(x, y));
        ::SendMessage(H(id), WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    }
    void Up(int id, int x = 5, int y = 5) { ::SendMessage(H(id), WM_LBUTTONUP, 0, At(x, y)); }
    void Click(int id, int x = 5, int y = 5)
    {
        Down(id, x, y);
        Up(id, x, y);
    }
    // Returns the notes in the order they arrived and leaves the list empty for the next step.
    std::vector<Note> Take()
    {
        auto n = dlg.notes;
        dlg.notes.clear();
        return n;
    }
};

} // namespace

TEST_F(ButtonLabelTest, TheLooksAreThoseOfTheProgram)
{
    LOGFONT lf;
    EXPECT_TRUE(command->GetUseDrawFrame());
    EXPECT_TRUE(command->GetUseAmbientBackColor()) << "a command button follows the ambient colour";
    // Index -1 is the colour SetBackColor changes, as the on/off button shows further down.
    // 0x8A6550 is red 0x50, green 0x65, blue 0x8A, the same values the pixel check below looks
    // for.
    EXPECT_EQ(command->GetColor(-1), 0x8A6550u);
    EXPECT_EQ(command->GetColor(-2), 0xFFFFFFu);
    command->GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, "Tahoma");
    EXPECT_EQ(lf.lfHeight, 14);
    EXPECT_EQ(lf.lfWeight, 700);

    EXPECT_EQ(check->GetButtonStyle(), CKLTBitmapButton::kCheckBox);
    EXPECT_EQ(check->GetPictureUp(), 141);
    EXPECT_EQ(check->GetPictureSelected(), 140);
    EXPECT_EQ(check->GetColor(-1), 0x9C6435u);
    EXPECT_EQ(onOff->GetButtonStyle(), CKLTBitmapButton::kOnOff);
    EXPECT_EQ(onOff->GetColor(-1), 0x8A6550u);
    // A page's own colour set after binding holds.
    onOff->SetBackColor(0x123456);
    EXPECT_EQ(onOff->GetColor(-1), 0x123456u);
    // Put back because this button also appears in the screenshot taken below.
    onOff->SetBackColor(0x8A6550);

    bold->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, 16);
    EXPECT_EQ(lf.lfWeight, 800);
    EXPECT_EQ(bold->GetColor(-1), 0x9C6435u);
    EXPECT_EQ(bold->GetColor(-2), 0xFFFFFFu);
    regular->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, 15);
    EXPECT_EQ(lf.lfWeight, 400);
    CLabelBlackRegular black;
    // The id is 313, which no control in the template has, so Attach must report failure.
    EXPECT_FALSE(black.Attach(kLabelPlain + 100, &dlg)) << "no such placeholder";
    EXPECT_TRUE(heading->GetUseLine());
    EXPECT_EQ(heading->GetLineIndent(), 15);
    EXPECT_EQ(heading->GetLineSpacing(), 3);
    EXPECT_TRUE(plain->GetUseAmbientFont()) << "a plain label keeps its own look";

    // The screenshot: every look on the page colour.
    check.SetCheck(TRUE);
    onOff.SetCheck(TRUE);
    Pump();
    const QImage shot = Grab(dlg.m_hWnd);
    ASSERT_FALSE(shot.isNull());
    // QImage::save does not create directories, so VIMCO_SHOT_DIR has to exist or this check
    // fails.
    EXPECT_TRUE(shot.save(QDir(VIMCO_SHOT_DIR).filePath("buttons_and_labels.png")));
    // The command button's face is the button colour; the heading's line is etched (dark over light).
    CRect r;
    ::GetWindowRect(H(kCommand), &r);
    ::ScreenToClient(dlg.m_hWnd, reinterpret_cast<POINT*>(&r.left));
    // Only the top left corner of r was converted to client coordinates; right and bottom are
    // still screen values and must not be used here. The mask drops the alpha byte before the
    // colours are compared.
    EXPECT_EQ(shot.pixel(r.left + 4, r.top + 4) & 0xFFFFFF, qRgb(0x50, 0x65, 0x8A) & 0xFFFFFF);
    const QImage line = Grab(H(kHeading));
    bool dark = false, light = false;
    // Compares row y with row y + 1 in column 2, hence the loop bound one short of the height.
    // Both flags are set only when the two colours lie directly under each other.
    for (int y = 0; y + 1 < line.height(); ++y)
        if ((line.pixel(2, y) & 0xFFFFFF) == (qRgb(0x24, 0x36, 0x66) & 0xFFFFFF) &&
            (line.pixel(2, y + 1) & 0xFFFFFF) == (qRgb(0x99, 0xB4, 0xFF) & 0xFFFFFF))
            dark = light = true;
    EXPECT_TRUE(dark && light) << "a dark line over a light one before the text";
}

TEST_F(ButtonLabelTest, ClicksOfEachStyleReportWhatTheyDid)
{
    // Push button: a completed click, also the system's click command.
    Click(kCommand);
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTBUTTON_CLICK, kCommand, 0}}));

    // Toggle: two clicks check and uncheck.
    Click(kToggle);
    Click(kToggle);
    // The toggle starts unchecked, and the value in the note is the new state: 1 after the first
    // click, 0 after the second.
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTBUTTON_CHECK, kToggle, 1}, {WM_KLTBUTTON_CHECK, kToggle, 0}}));

    // A release outside the button toggles nothing and reports nothing.
    Down(kToggle);
    ::SendMessage(H(kToggle), WM_MOUSEMOVE, MK_LBUTTON, At(-20, 5));
    Up(kToggle, -20, 5);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(toggle->GetCheck(), 0);
    // Moving back in before the release completes the click.
    Down(kToggle);
    ::SendMessage(H(kToggle), WM_MOUSEMOVE, MK_LBUTTON, At(-20, 5));
    ::SendMessage(H(kToggle), WM_MOUSEMOVE, MK_LBUTTON, At(6, 6));
    // The button is still pressed while the mouse is outside; only the position at the release
    // decides, so this click counts and leaves the toggle checked.
    Up(kToggle, 6, 6);
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTBUTTON_CHECK, kToggle, 1}}));

    // The intermediate state goes to checked.
    toggle->SetCheck(2);
    Click(kToggle);
    // A single note shows that SetCheck itself reports nothing. The state went from 2 to 1.
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTBUTTON_CHECK, kToggle, 1}}));

    // Press and hold: press, leave, come back, release; no click report.
    Down(kHold);
    ::SendMessage(H(kHold), WM_MOUSEMOVE, MK_LBUTTON, At(-20, 5));
    ::SendMessage(H(kHold), WM_MOUSEMOVE, MK_LBUTTON, At(5, 5));
    Up(kHold);
    // Leaving the button counts as letting go and coming back as pressing again, so each 1 is
    // followed by a 0 and the page can start and stop an action on them.
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTBUTTON_PRESS, kHold, 1},
                                         {WM_KLTBUTTON_PRESS, kHold, 0},
                                         {WM_KLTBUTTON_PRESS, kHold, 1},
                                         {WM_KLTBUTTON_PRESS, kHold, 0}}));

    // The extra notify window hears the check changes too.
    check->SetNotifyWindow(dlg.m_hWnd);
    Click(kCheck, 3, 5);
    // The page is both the parent and the notify window here, so it records both messages, the
    // parent's first.
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTBUTTON_CHECK, kCheck, 1}, {WM_KLTBUTTON_CHECK_NOTIFY, kCheck, 1}}));
    EXPECT_TRUE(check.GetCheck());
}

TEST_F(ButtonLabelTest, RealMouseClicksAndKeysGoTheSameWay)
{
    // Through the toolkit's own events, as the user's mouse and keyboard deliver them.
    QWidget* push = GetWindowWidget(H(kCommand));
    QTest::mouseClick(push, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    Pump();
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTBUTTON_CLICK, kCommand, 0}}));
    // Holds because this is the first button clicked in a fresh fixture; the counter has been
    // running since the page was made.
    EXPECT_EQ(dlg.commands, 1) << "the system's click command comes too";
    // The press must not leave the mouse captured, or later mouse input would keep going to this
    // button.
    EXPECT_EQ(::GetCapture(), nullptr);

    QWidget* box = GetWindowWidget(H(kCheck));
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 7));
    Pump();
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTBUTTON_CHECK, kCheck, 1}}));
    EXPECT_TRUE(check.GetCheck());

    ::SetFocus(H(kToggle));
    QWidget* toggleWidget = GetWindowWidget(H(kToggle));
    QTest::keyClick(toggleWidget, Qt::Key_Space);
    Pump();
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTBUTTON_CHECK, kToggle, 1}}));
}

TEST_F(ButtonLabelTest, TheSpaceKeyPressesOnceAndOnlyWhereItWentDown)
{
    // A key message as auto-repeat sends it: a repeat count of 1 plus the flag that the key was
    // already down.
    constexpr LPARAM kRepeat = 1 | KF_REPEAT_BIT;
    ::SendMessage(H(kToggle), WM_KEYDOWN, VK_SPACE, 1);
    ::SendMessage(H(kToggle), WM_KEYDOWN, VK_SPACE, kRepeat);
    ::SendMessage(H(kToggle), WM_KEYDOWN, VK_SPACE, kRepeat);
    ::SendMessage(H(kToggle), WM_KEYUP, VK_SPACE, 1 | KF_REPEAT_BIT | KF_UP_BIT);
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTBUTTON_CHECK, kToggle, 1}})) << "a held space is one press";

    // Space held on the command button, Tab to the toggle, release there: no click anywhere.
    ::SendMessage(H(kCommand), WM_KEYDOWN, VK_SPACE, 1);
    ::SendMessage(H(kCommand), WM_KILLFOCUS, WPARAM(H(kToggle)), 0);
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTBUTTON_CLICK, kCommand, 0}}))
        << "losing the focus with space held completes the press on the button where it went down";
    ::SendMessage(H(kToggle), WM_KEYUP, VK_SPACE, 1 | KF_REPEAT_BIT | KF_UP_BIT);
    EXPECT_TRUE(Take().empty()) << "a space released on another button is no click";
    // Still checked from the held space above; had the stray release counted as a click, the state
    // would now be 0.
    EXPECT_EQ(toggle->GetCheck(), 1);

    // Press and hold by key: 1 on the key-down, 0 on the key-up.
    ::SendMessage(H(kHold), WM_KEYDOWN, VK_SPACE, 1);
    ::SendMessage(H(kHold), WM_KEYUP, VK_SPACE, 1 | KF_REPEAT_BIT | KF_UP_BIT);
    EXPECT_EQ(Take(), (std::vector<Note>{{WM_KLTBUTTON_PRESS, kHold, 1}, {WM_KLTBUTTON_PRESS, kHold, 0}}));
}

TEST_F(ButtonLabelTest, ADisabledButtonShowsItsDisabledPictureAndSendsNothing)
{
    // Taken before disabling, as the enabled and unchecked picture to compare with.
    const QImage enabled = Grab(H(kCheck));
    check.Enable(FALSE);
    EXPECT_FALSE(::IsWindowEnabled(H(kCheck)));
    const QImage unchecked = Grab(H(kCheck));
    // The disabled box is grey where the enabled one is white.
    EXPECT_EQ(enabled.pixel(5, 6) & 0xFFFFFF, qRgb(0xFF, 0xFF, 0xFF) & 0xFFFFFF);
    EXPECT_EQ(unchecked.pixel(5, 6) & 0xFFFFFF, qRgb(0xC8, 0xC8, 0xC8) & 0xFFFFFF);
    check.SetCheck(TRUE);
    const QImage checkedShot = Grab(H(kCheck));
    // The program can still change the state of a disabled box, and the picture follows.
    EXPECT_NE(checkedShot, unchecked) << "the disabled checked picture";
    Click(kCheck, 3, 5);
    ::SendMessage(H(kCheck), WM_KEYDOWN, VK_SPACE, 1);
    ::SendMessage(H(kCheck), WM_KEYUP, VK_SPACE, 1 | KF_REPEAT_BIT | KF_UP_BIT);
    command.Enable(FALSE);
    Click(kCommand);
    EXPECT_TRUE(Take().empty());
    // The box was checked by the program, so a click or a space that got through would have turned
    // it off.
    EXPECT_TRUE(check.GetCheck());
}

TEST_F(ButtonLabelTest, CheckWrappersCountTheLowByteAndReadOnlyTheCheckedState)
{
    // What is passed to the wrapper, the state the control then holds, and what the wrapper reads
    // back. 2 has a non-zero low byte and is stored as 1; 0x100 has a low byte of 0 and is stored
    // as 0, although the whole value is not zero.
    struct Case
    {
        BOOL set;
        int state;
        BOOL read;
    } cases[] = {{2, 1, TRUE}, {0x100, 0, FALSE}, {1, 1, TRUE}, {0, 0, FALSE}};
    for (const Case& c : cases) {
        check.SetCheck(c.set);
        EXPECT_EQ(check->GetCheck(), c.state) << c.set;
        EXPECT_EQ(check.GetCheck(), c.read) << c.set;
        onOff.SetCheck(c.set);
        EXPECT_EQ(onOff.GetCheck(), c.read) << c.set;
    }
    // Set on the control itself, past the wrapper's conversion, so the 2 is really stored.
    check->SetCheck(2);
    EXPECT_FALSE(check.GetCheck()) << "the intermediate state reads as unchecked";
    check->SetCheck(5);
    EXPECT_EQ(check->GetCheck(), 5);
    Click(kCheck, 3, 5);
    EXPECT_EQ(check->GetCheck(), 1) << "an out-of-range state becomes checked on the next click";
}

TEST_F(ButtonLabelTest, LabelTextsFormatsAndHeights)
{
    // Centring sticks; a later uncentred text keeps it.
    plain.SetText("one", TRUE);
    plain.SetText("two", FALSE);
    // TRUE sets the alignment to 1, and FALSE leaves it as it is instead of going back to the
    // left.
    EXPECT_EQ(plain->GetHorAlignment(), 1);
    EXPECT_EQ(plain.GetLabelText(), "two");
    EXPECT_EQ(::GetWindowTextString(H(kLabelPlain)), "Plain") << "the window text is not what it shows";

    plain->SetUseLocale(FALSE);
    plain->SetUse24HourStyle(FALSE);
    plain->SetTimeStyle(2);
    plain->SetTime(13, 5, 9);
    // 13 - 12 gives hour 1, padded to two digits; two spaces stand before the PM.
    EXPECT_EQ(plain.GetLabelText(), "01:05:09  PM");
    plain->SetTime(0, 0, 0);
    // Hour 0 shows as 12 AM on the 12-hour clock.
    EXPECT_EQ(plain.GetLabelText(), "12:00:00  AM");
    plain->SetDate(31, 2, 2004);
    // February has no 31st, so the text becomes empty rather than keeping the time shown before.
    EXPECT_EQ(plain.GetLabelText(), "");
    plain->SetDateStyle(1);
    plain->SetDate(29, 2, 2004);
    // 2004 is a leap year, so this date is valid.
    EXPECT_EQ(plain.GetLabelText(), "29-02-2004");

    NUMBERFMT f;
    // The format holds only pointers to these arrays, so they have to live as long as f is used.
    char dec[] = ".", sep[] = ",";
    f.NumDigits = 2;
    f.lpDecimalSep = dec;
    f.lpThousandSep = sep;
    f.Grouping = 3;
    f.NegativeOrder = 1;
    EXPECT_EQ(KLTApplyNumberFormat("1234567", f), "1,234,567.00");
    // The third decimal rounds .567 up to .57, and negative order 1 puts the minus directly before
    // the number.
    EXPECT_EQ(KLTApplyNumberFormat("-1234.567", f), "-1,234.57");
    f.Grouping = 0;
    EXPECT_EQ(KLTApplyNumberFormat("1234567", f), "1234567.00");
    f.Grouping = 32;
    // Grouping 32 means a last group of three digits and groups of two before it: 678, then 45, 23
    // and the remaining 1.
    EXPECT_EQ(KLTApplyNumberFormat("12345678", f), "1,23,45,678.00");
    plain->SetUseDigitSeparator(FALSE);
    plain->SetNumber(1234567L);
    EXPECT_EQ(plain.GetLabelText().Find(","), -1);

    // Fitting the height: a long wrapped text grows the label, a short one shrinks it, an empty
    // one changes nothing.
    plain->SetSingleLine(FALSE);
    CRect before;
    ::GetWindowRect(H(kLabelPlain), &before);
    plain.SetText("a text long enough to need several lines in this narrow label", FALSE);
    // The return value is the change in height, not the new height, as the comparison with the old
    // rectangle below shows.
    const int grown = plain.FitHeightToText(&dlg);
    EXPECT_GT(grown, 0);
    CRect after;
    ::GetWindowRect(H(kLabelPlain), &after);
    EXPECT_EQ(after.Height(), before.Height() + grown);
    // The label grows downwards; its top edge stays in place.
    EXPECT_EQ(after.top, before.top);
    plain.SetText("short", FALSE);
    EXPECT_EQ(plain->GetTextHeight("short"), 0) << "a text that fits needs no height";
    plain.SetText("", FALSE);
    EXPECT_EQ(plain.FitHeightToText(&dlg), 0);
}

TEST_F(ButtonLabelTest, LabelsLetTheMouseThroughAndTheWrappersGoWithThePage)
{
    EXPECT_EQ(::SendMessage(H(kLabelBold), WM_NCHITTEST, 0, 0), CKLTLabel::kHitTransparent);
    // The hit test covers the window messages, this attribute Qt's own mouse delivery; both have
    // to let the mouse through to what lies below.
    EXPECT_TRUE(GetWindowWidget(H(kLabelBold))->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(FindWrapper(H(kCheck)), &check);
    dlg.DestroyWindow();
    // The wrapper is a member of the fixture and outlives its control, so it has to notice the
    // destruction and drop its pointer, and the lookup by window must no longer find it.
    EXPECT_FALSE(check.IsCreated());
    EXPECT_EQ(check.Ctrl(), nullptr);
    EXPECT_EQ(FindWrapper(H(kCheck)), nullptr);
}

TEST_F(ButtonLabelTest, TheFocusedButtonShowsADottedMarkInsideItsFaceAndOnlyWhileFocused)
{
    // A keyboard user must see where the focus is: a dotted rectangle four pixels inside the face,
    // drawn in the text colour (white), while the button holds the focus.
    ::SetFocus(H(kCheck));
    // The focus waits on the check box, which is not in the list below, so that each button is
    // first grabbed without it.
    Pump();
    for (int id : {kCommand, kToggle, kHold}) {
        SCOPED_TRACE(id);
        const QImage before = Grab(H(id));
        ::SetFocus(H(id));
        Pump();
        ASSERT_EQ(::GetFocus(), H(id));
        const QImage focused = Grab(H(id));
        const int w = focused.width(), h = focused.height();
        int marked = 0, dots = 0;
        // Samples every second pixel along row 4 and then down column w - 5. For a width of 60, x
        // runs from 5 to 55, which is 26 dots.
        for (int x = 5; x < w - 4; x += 2, ++dots)
            marked += (focused.pixel(x, 4) & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
        for (int y = 4; y < h - 4; y += 2, ++dots)
            marked += (focused.pixel(w - 5, y) & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
        // Without this, a tiny or empty image would pass the next check with 0 equal to 0.
        EXPECT_GT(dots, 10);
        EXPECT_EQ(marked, dots) << "every dot of the mark's top and right edges is drawn";
        EXPECT_NE(focused, before);

        ::SetFocus(H(kCheck));
        Pump();
        // Compares the whole image, so anything left of the mark after the focus moves away fails
        // here.
        EXPECT_EQ(Grab(H(id)), before) << "the mark goes with the focus";
    }
}
