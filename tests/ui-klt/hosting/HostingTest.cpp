/*
 * Drives a Qt line edit hosted as a window control and compares the two sides of it: handle,
 * styles, id and z-order on one, and geometry, focus policy, palette and font on the other. Tests
 * that need a parent create a top-level CRecorder, then bring the edit in with Create or let it
 * replace an existing child through AttachToPlaceholder. Enabled state, colours and visibility are
 * set through the control's own methods and read back from the QWidget. Pending events are pumped
 * before the tab order checks and the screenshot.
 */
#include "HostTestSupport.h"

#include <QDir>
#include <QFrame>
#include <QWidget>

#include <gtest/gtest.h>

using namespace hosttest;

namespace {

// COLORREF keeps red in the lowest byte, so 0xF4D8CC stands for red 0xCC, green 0xD8 and blue
// 0xF4. Alpha is dropped.
COLORREF Ref(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// For a child window the menu argument of CreateWindowEx carries the control id. Children are
// created in the order the tab order checks rely on.
HWND MakeItem(HWND parent, const char* cls, int id, DWORD style, int x, int y, int w, int h)
{
    return ::CreateWindowEx(0, cls, "", WS_CHILD | style, x, y, w, h, parent, UINT_PTR(id));
}

} // namespace

TEST(QtHosting, NewControlIsAHiddenChildStyleWindowWithTheLibraryColours)
{
    CTestLineEdit edit;
    ASSERT_TRUE(::IsWindow(edit.m_hWnd));
    // Compares the whole style word, so a stray WS_VISIBLE or WS_TABSTOP on a new control would
    // fail here.
    EXPECT_EQ(edit.GetStyle(), DWORD(WS_CHILD));
    EXPECT_FALSE(edit.IsWidgetVisible());
    EXPECT_EQ(edit.geometry(), QRect(10, 10, 100, 100));
    EXPECT_TRUE(edit.IsControlCreated());
    EXPECT_EQ(edit.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(edit.GetColor(-1), COLORREF(0xF4D8CC));
    // The value combines DLGC_WANTCHARS (0x80) and DLGC_WANTARROWS (0x01), which keep a dialog
    // from using up characters and arrow keys itself.
    EXPECT_EQ(edit.SendMessage(WM_GETDLGCODE), LRESULT(0x81));
    std::vector<COLORREF> table;
    ASSERT_EQ(edit.GetColorTable(table), 17);
    // background, text, shades of the background, the fixed entries
    const COLORREF b = 0xF4D8CC;
    // The two shades of the background lie halfway to white and halfway to black: blue 0xF4
    // becomes 0xF9 and 0x7A.
    const std::vector<COLORREF> expected = {b, 0, b, 0, b, 0, 0xFFFFFF, 0xF9EBE5, 0x7A6C66, 0, 0, 0xFAFAFA, 0, 0,
                                            0x633B15, 0xF1C1B0, 0x808080};
    EXPECT_EQ(table, expected);
}

TEST(QtHosting, PlaceholderGivesPlaceTabOrderVisibilityAndEnabledState)
{
    CRecorder dlg;
    ASSERT_TRUE(dlg.CreateTop());
    HWND before = MakeItem(dlg.m_hWnd, "Static", 100, WS_VISIBLE, 5, 5, 50, 20);
    // The border is there to be lost: the control keeps the placeholder's tab stop but must not
    // take over WS_BORDER.
    MakeItem(dlg.m_hWnd, "Edit", 101, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 60, 5, 120, 22);
    HWND after = MakeItem(dlg.m_hWnd, "Static", 102, WS_VISIBLE, 5, 40, 50, 20);
    MakeItem(dlg.m_hWnd, "Edit", 103, WS_TABSTOP | WS_DISABLED, 60, 40, 120, 22); // hidden, disabled

    CTestLineEdit shown, hidden;
    EXPECT_TRUE(shown.AttachToPlaceholder(101, &dlg));
    EXPECT_TRUE(hidden.AttachToPlaceholder(103, &dlg));
    Pump();

    // The id now finds the new control, so dialog code that looks items up by id keeps working
    // after the swap.
    EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, 101), shown.m_hWnd);
    EXPECT_EQ(::GetParent(shown.m_hWnd), dlg.m_hWnd);
    EXPECT_EQ(shown.geometry(), QRect(60, 5, 120, 22));
    // Sibling z-order is the tab order of a dialog. The control has to sit exactly between the two
    // neighbours, not at the end where a newly added child might land.
    EXPECT_EQ(::GetWindow(before, GW_HWNDNEXT), shown.m_hWnd);
    EXPECT_EQ(::GetWindow(shown.m_hWnd, GW_HWNDNEXT), after);
    EXPECT_TRUE(shown.IsWidgetVisible());
    EXPECT_TRUE(shown.GetStyle() & WS_TABSTOP);
    EXPECT_FALSE(shown.GetStyle() & WS_BORDER);
    EXPECT_TRUE(shown.isEnabled());

    EXPECT_FALSE(hidden.IsWidgetVisible());
    // The disabled state must arrive both in the control's own flag and in the Qt widget.
    EXPECT_FALSE(hidden.GetEnabled());
    EXPECT_FALSE(hidden.isEnabled());

    // Only SW_SHOW and SW_HIDE act.
    hidden.ShowWindow(SW_SHOWNA);
    EXPECT_FALSE(hidden.IsWidgetVisible());
    hidden.ShowWindow(SW_SHOW);
    EXPECT_TRUE(hidden.IsWidgetVisible());
    shown.ShowWindow(SW_HIDE);
    EXPECT_FALSE(shown.IsWidgetVisible());
    dlg.DestroyWindow();
    // The widgets outlive the dialog's windows, out of any parent.
    EXPECT_FALSE(::IsWindow(shown.m_hWnd));
    // A Qt parent deletes its children. These edits are local objects, so one still attached would
    // be destroyed twice.
    EXPECT_EQ(shown.parentWidget(), nullptr);
}

TEST(QtHosting, MissingPlaceholderChangesNothing)
{
    CRecorder dlg;
    ASSERT_TRUE(dlg.CreateTop());
    CTestLineEdit edit;
    EXPECT_FALSE(edit.AttachToPlaceholder(555, &dlg));
    // A failed attach must not leave the control half moved into the dialog.
    EXPECT_EQ(::GetParent(edit.m_hWnd), nullptr);
    EXPECT_FALSE(edit.AttachToPlaceholder(555, nullptr));
}

TEST(QtHosting, CreateMakesAVisibleTabStopChild)
{
    CRecorder dlg;
    ASSERT_TRUE(dlg.CreateTop());
    CTestLineEdit edit;
    EXPECT_TRUE(edit.Create(7, CRect(20, 30, 220, 54), &dlg));
    EXPECT_EQ(edit.GetDlgCtrlID(), 7);
    EXPECT_EQ(edit.GetStyle() & (WS_CHILD | WS_VISIBLE | WS_TABSTOP), DWORD(WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    // Create takes a rectangle by its edges while Qt wants a size: 220 - 20 = 200 wide and 54 - 30
    // = 24 high.
    EXPECT_EQ(edit.geometry(), QRect(20, 30, 200, 24));
    CRect r;
    edit.CKLTControl::GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates, so they are mapped back before the comparison
    // with the rectangle given to Create.
    dlg.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(20, 30, 220, 54));
}

TEST(QtHosting, FocusPoliciesByCode)
{
    CTestLineEdit edit;
    const struct
    {
        // Codes 0 to 4 each have a policy; the unknown 9 ends as StrongFocus, the policy a new
        // control starts with.
        int code;
        Qt::FocusPolicy policy;
    } focusMode[] = {{0, Qt::TabFocus}, {1, Qt::ClickFocus}, {2, Qt::StrongFocus}, {3, Qt::WheelFocus},
                     {4, Qt::NoFocus}, {9, Qt::StrongFocus}};
    for (const auto& c : focusMode) {
        edit.SetFocusMode(c.code);
        EXPECT_EQ(edit.focusPolicy(), c.policy) << c.code;
    }
    const struct
    {
        // This setting has its own numbering: 0 means no focus here, but TabFocus in SetFocusMode.
        int mode;
        Qt::FocusPolicy policy;
    } useFocus[] = {{0, Qt::NoFocus}, {1, Qt::TabFocus}, {2, Qt::StrongFocus}};
    for (const auto& c : useFocus) {
        edit.SetUseFocus(c.mode);
        EXPECT_EQ(edit.focusPolicy(), c.policy) << c.mode;
        EXPECT_EQ(edit.GetUseFocus(), c.mode);
    }
}

TEST(QtHosting, PaletteEnabledAndDisabledWithScreenshot)
{
    CRecorder dlg;
    ASSERT_TRUE(dlg.CreateTop(300, 80));
    CTestLineEdit enabled, disabled;
    ASSERT_TRUE(enabled.Create(1, CRect(10, 10, 290, 34), &dlg));
    ASSERT_TRUE(disabled.Create(2, CRect(10, 44, 290, 68), &dlg));
    enabled.setText("Enabled line edit");
    disabled.setText("Disabled line edit");
    disabled.SetEnabled(FALSE);
    EXPECT_FALSE(disabled.isEnabled());
    EXPECT_FALSE(::IsWindowEnabled(disabled.m_hWnd));

    const QPalette& a = enabled.palette();
    EXPECT_EQ(Ref(a.color(QPalette::Active, QPalette::Base)), COLORREF(0xF4D8CC));
    EXPECT_EQ(Ref(a.color(QPalette::Active, QPalette::Button)), COLORREF(0xF4D8CC));
    EXPECT_EQ(Ref(a.color(QPalette::Active, QPalette::Text)), COLORREF(0x000000));
    EXPECT_EQ(Ref(a.color(QPalette::Active, QPalette::WindowText)), COLORREF(0x000000));
    EXPECT_EQ(Ref(a.color(QPalette::Inactive, QPalette::Base)), COLORREF(0xF4D8CC));
    EXPECT_EQ(Ref(a.color(QPalette::Active, QPalette::Highlight)), COLORREF(0xFAFAFA));
    // The disabled base, text and button text are the last three entries of the colour table
    // checked in the first test.
    const QPalette& d = disabled.palette();
    EXPECT_EQ(Ref(d.color(QPalette::Disabled, QPalette::Base)), COLORREF(0x633B15));
    EXPECT_EQ(Ref(d.color(QPalette::Disabled, QPalette::Text)), COLORREF(0xF1C1B0));
    EXPECT_EQ(Ref(d.color(QPalette::Disabled, QPalette::ButtonText)), COLORREF(0x808080));

    // Disabling rebuilt only the disabled group; enabling again rebuilds active and inactive.
    disabled.SetUseAmbientBackColor(FALSE);
    // The ambient colour has to be switched off for an own colour to count. The control is
    // disabled at this point, so the active group keeps the old colour until SetEnabled(TRUE).
    disabled.SetBackColor(0x112233);
    EXPECT_EQ(Ref(disabled.palette().color(QPalette::Active, QPalette::Base)), COLORREF(0xF4D8CC));
    disabled.SetEnabled(TRUE);
    EXPECT_EQ(Ref(disabled.palette().color(QPalette::Active, QPalette::Base)), COLORREF(0x112233));
    // Disabled again so that the picture below shows one edit in each state.
    disabled.SetEnabled(FALSE);

    // The font: the ambient control font (Arial, height -12 -> 12 points), never italic.
    EXPECT_EQ(enabled.font().pointSize(), 12);
    EXPECT_FALSE(enabled.font().italic());

    Pump();
    QImage shot = GetWindowWidget(dlg.m_hWnd)->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QDir(VIMCO_TEST_OUTPUT_DIR).filePath("hosted_line_edits.png")));
    // Inside each edit, away from frame and text: the base colour of its state.
    EXPECT_EQ(Ref(shot.pixelColor(280, 22)), COLORREF(0xF4D8CC));
    // The second edit covers rows 44 to 68 and ends at x = 290, so (280, 56) is mid-height and ten
    // pixels in from the right, clear of the short text.
    EXPECT_EQ(Ref(shot.pixelColor(280, 56)), COLORREF(0x633B15));
}

TEST(QtHosting, DisabledColoursAreSettable)
{
    CTestLineEdit edit;
    // The colours are set while the control is still enabled and must be kept until it is
    // disabled.
    edit.SetDisabledTextColor(0x0000FF);
    edit.SetDisabledBackColor(0x00FF00);
    edit.SetEnabled(FALSE);
    EXPECT_EQ(Ref(edit.palette().color(QPalette::Disabled, QPalette::Text)), COLORREF(0x0000FF));
    EXPECT_EQ(Ref(edit.palette().color(QPalette::Disabled, QPalette::Base)), COLORREF(0x00FF00));
}

TEST(QtHosting, FontConversion)
{
    LOGFONT lf;
    std::strcpy(lf.lfFaceName, "Arial");
    const struct
    {
        // A positive height is taken as the point size unchanged. The rows with -11 and 0 both
        // give 12 points, so a negative height is not converted by its amount.
        LONG height;
        // Weight 500 maps to Normal rather than Medium; the other rows go to the Qt weight of the
        // same grade.
        LONG weight;
        int points;
        QFont::Weight qtWeight;
    } cases[] = {{-11, 700, 12, QFont::Bold}, {10, 500, 10, QFont::Normal}, {0, 300, 12, QFont::Light},
                 {14, 900, 14, QFont::Black}, {9, 600, 9, QFont::DemiBold}};
    for (const auto& c : cases) {
        lf.lfHeight = c.height;
        lf.lfWeight = c.weight;
        // Italic is requested on purpose, to show that the conversion drops it.
        lf.lfItalic = 1;
        const QFont f = KLTToQFont(lf);
        EXPECT_EQ(f.pointSize(), c.points) << c.height;
        EXPECT_EQ(f.weight(), c.qtWeight) << c.weight;
        EXPECT_FALSE(f.italic());
    }
}

TEST(QtHosting, FrameShadowKeepsShape)
{
    // GetFrame is what gives the shadow setter a QFrame to work on; CTestLineEdit does not
    // override it, which the last call of this test relies on.
    struct CFramed : CKLTQTControl, QFrame
    {
        CFramed() { CreateWidgetWindow(); }
        ~CFramed() override { DestroyWidgetWindow(); }
        QWidget* GetWidget() override { return this; }
        QFrame* GetFrame() override { return this; }
        BOOL Create(UINT id, const RECT& r, CWnd* p) override { return CKLTQTControl::Create(id, r, p); }
        BOOL AttachToPlaceholder(UINT, CWnd*) override { return FALSE; }
    } framed;
    // QFrame keeps shape and shadow together in one frame style, so a careless shadow change could
    // wipe out the Box shape.
    framed.setFrameShape(QFrame::Box);
    const struct
    {
        int type;
        // Types other than 1 and 2, here 0 and 7, give a plain shadow.
        QFrame::Shadow shadow;
    } cases[] = {{1, QFrame::Raised}, {2, QFrame::Sunken}, {0, QFrame::Plain}, {7, QFrame::Plain}};
    for (const auto& c : cases) {
        framed.SetFrameShadow(c.type);
        EXPECT_EQ(framed.frameShadow(), c.shadow);
        EXPECT_EQ(framed.frameShape(), QFrame::Box);
    }
    CTestLineEdit edit; // no frame: nothing happens
    edit.SetFrameShadow(2);
}
