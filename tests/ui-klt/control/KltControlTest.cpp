/*
 * Checks the common base of the library's controls: default answers, refresh rules,
 * state-dependent colours, the focus mark, tool tips, placeholder handling, formatting and the
 * shared bitmaps. Each case drives a TestControl, which joins a plain window with the control
 * base, and the fixture supplies a live parent window for it. Many cases start without a window,
 * as the setters and getters work before creation; they call Create or AttachToPlaceholder only
 * when painting, focus or geometry matters. Calls within a case often build on the state left by
 * the one before, so their order is part of the check.
 */
#include "ui-klt/control/KLTControl.h"

#include "platform/res/Resources.h"
#include "platform/win/Controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <memory>

namespace {
// The smallest control: a plain child window that takes a "ComboBox" placeholder's place and
// counts its refreshes.
class TestControl : public CWnd, public CKLTControl
{
public:
    // The control base works on the window half of this same object. The using lines settle which
    // base's font and focus members a plain call reaches; SetFocus is taken from both, so
    // SetFocus(TRUE) finds the one that forces the mark.
    TestControl() : CKLTControl(this) {}
    using CKLTControl::GetFont;
    using CKLTControl::SetFont;
    using CKLTControl::SetFocus;
    using CWnd::SetFocus;
    BOOL Create(UINT id, const RECT& rect, CWnd* parent) override
    {
        return CWnd::CreateEx(0, "KltTestControl", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id);
    }
    // Only a "ComboBox" window is accepted as placeholder, which is what lets a case offer an
    // "Edit" and see it refused.
    BOOL AttachToPlaceholder(UINT id, CWnd* parent) override { return ReplacePlaceholder(id, parent, "ComboBox"); }
    void Refresh() override
    {
        // Counted before the base runs, so a refresh counts even when there is no window to paint.
        ++refreshes;
        CKLTControl::Refresh();
    }
    int refreshes = 0;
};

class KltControl : public ::testing::Test
{
protected:
    // A failed assertion here makes the test framework skip the case's body, so cases can use the
    // parent without checking it.
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, "KltTestParent", "parent", WS_POPUP, 0, 0, 300, 200, nullptr, 0));
    }
    // Runs after the case's own locals, its controls included, are gone. Destroying the parent
    // also takes the raw items left in it.
    void TearDown() override
    {
        if (::IsWindow(parent.m_hWnd))
            parent.DestroyWindow();
    }
    // Adds a raw child window with no C++ object. It is hidden unless style holds WS_VISIBLE, and
    // for a child window the menu argument carries the id that GetDlgItem looks up.
    HWND AddItem(const char* cls, int id, DWORD style, int x, int y, int cx, int cy)
    {
        return ::CreateWindowEx(0, cls, "", WS_CHILD | style, x, y, cx, cy, parent.m_hWnd, UINT_PTR(id));
    }
    CWnd parent;
};
} // namespace

TEST_F(KltControl, NewControlAnswersTheLibraryDefaults)
{
    TestControl c;
    EXPECT_TRUE(c.GetEnabled());
    EXPECT_FALSE(c.GetReadOnly());
    EXPECT_EQ(c.GetUseFocus(), 1);
    EXPECT_EQ(c.GetForeColor(), 0x000000u);
    // Colours are COLORREF values, blue in the high byte: 0x9C6435 is blue 9C, green 64, red 35.
    EXPECT_EQ(c.GetBackColor(), 0x9C6435u);
    EXPECT_EQ(c.GetKeyingColor(), 0xFF00FFu);
    EXPECT_TRUE(c.GetSingleLine());
    // Negative indexes name the control's base colours, -1 the background and -2 the foreground.
    // While the ambient switches are on they hide the control's own values, so the own 0x9C6435
    // shows only after the switch is off.
    EXPECT_EQ(c.GetColor(-1), 0xE69173u); // the ambient colours are in use
    EXPECT_EQ(c.GetColor(-2), 0x57DAFFu);
    c.SetUseAmbientBackColor(FALSE);
    EXPECT_EQ(c.GetColor(-1), 0x9C6435u);
    c.SetUseAmbientForeColor(FALSE);
    c.SetForeColor(0x123456);
    EXPECT_EQ(c.GetColor(-2), 0x123456u);

    // The control's own font and the ambient one are kept apart: heights -12 and 14.
    LOGFONT lf;
    c.GetFont(&lf);
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfPitchAndFamily, 0x20);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    c.GetAmbientFont(&lf);
    EXPECT_EQ(lf.lfHeight, 14);
    EXPECT_FALSE(c.IsCreated());
}

TEST_F(KltControl, SettersRefreshByTheirRuleAndOnlyALiveRedrawingWindowIsInvalidated)
{
    TestControl c;
    c.SetUseAmbientFont(TRUE); // unchanged: no refresh
    c.SetUseAmbientBackColor(TRUE);
    EXPECT_EQ(c.refreshes, 0);
    c.SetForeColor(c.GetForeColor()); // always
    c.SetUseFocus(1);
    c.SetPalette(7, {}); // unknown group: nothing stored, refreshed all the same
    EXPECT_EQ(c.refreshes, 3);
    c.SetContainerValidate(TRUE); // never
    c.SetColorTable({1, 2});
    c.SetDigits(3);
    c.SetStringId(5);
    EXPECT_EQ(c.refreshes, 3);
    // The 5 given above is not what comes back: the id still reads 0.
    EXPECT_EQ(c.GetStringId(), 0);

    // The base refresh paints only a live window whose RedrawControl is set.
    int paints = 0;
    ASSERT_TRUE(c.Create(1, CRect(10, 10, 60, 30), &parent));
    QWidget* w = c.GetWidget();
    // Showing the window causes paints of its own. They are worked off before the filter goes in,
    // so the count starts from a settled window.
    parent.ShowWindow(SW_SHOW);
    QApplication::processEvents();
    struct PaintCounter : QObject
    {
        int* n;
        explicit PaintCounter(int* count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++*n;
            // False passes the event on, so the widget still paints as usual.
            return false;
        }
    } counter(&paints);
    w->installEventFilter(&counter);
    c.SetRedrawControl(FALSE);
    // This setter refreshes, but with RedrawControl off no paint may follow, even once the event
    // queue is worked off.
    c.SetBackColor(0x010203);
    QApplication::processEvents();
    EXPECT_EQ(paints, 0);
    // Switching redrawing on is itself enough to bring a paint. The number is left open, since Qt
    // may merge paint requests.
    c.SetRedrawControl(TRUE);
    QApplication::processEvents();
    EXPECT_GT(paints, 0);
    w->removeEventFilter(&counter);
}

TEST_F(KltControl, PaletteColoursFollowTheStateAndDeriveAtQuarterIntensity)
{
    TestControl c;
    c.SetUsePalette(TRUE);
    // Group 0 is the active palette, 1 the inactive and 2 the disabled one; the index in GetColor
    // picks the entry within the group.
    c.SetPalette(0, {0xFFFFFF, 0x808080});
    c.SetPalette(1, {0x111111, 0x222222});
    c.SetPalette(2, {0x333333, 0x444444});
    EXPECT_EQ(c.GetColor(0), 0xFFFFFFu);

    // A derived colour is the active entry with each channel divided by four: 0xFF is 255, 255 / 4
    // gives 63, which is 0x3F.
    struct Case
    {
        BOOL enabled, readOnly, buildInactive, buildDisabled;
        COLORREF expected;
    } cases[] = {
        {FALSE, FALSE, TRUE, TRUE, 0x3F3F3F},   // disabled, derived from active
        {FALSE, FALSE, TRUE, FALSE, 0x333333},  // disabled palette
        {TRUE, TRUE, FALSE, TRUE, 0x111111},    // read-only: inactive palette
        {TRUE, TRUE, TRUE, FALSE, 0x3F3F3F},    // read-only, derived
        {FALSE, TRUE, FALSE, FALSE, 0x333333},  // disabled rules win over read-only
    };
    // Every row sets all four switches, so no row depends on the one before it.
    for (const Case& k : cases) {
        c.SetEnabled(k.enabled);
        c.SetReadOnly(k.readOnly);
        c.SetBuildInactiveFromActivePalette(k.buildInactive);
        c.SetBuildDisabledFromActivePalette(k.buildDisabled);
        EXPECT_EQ(c.GetColor(0), k.expected) << k.enabled << k.readOnly << k.buildInactive << k.buildDisabled;
    }
    // The control is still disabled and read-only from the last row, yet the colour table's entry
    // comes back unchanged: the state rules belong to the palettes.
    c.SetUsePalette(FALSE);
    c.SetColorTable({0xABCDEF});
    EXPECT_EQ(c.GetColor(0), 0xABCDEFu);
    std::vector<COLORREF> table{9, 9, 9};
    // The answer is the number of entries, and the caller's vector is replaced, not filled up:
    // three nines become one colour.
    EXPECT_EQ(c.GetColorTable(table), 1);
    EXPECT_EQ(table, std::vector<COLORREF>{0xABCDEF});
}

TEST_F(KltControl, FocusMarkFollowsTheModeTheForcingAndTheFocus)
{
    TestControl c;
    ASSERT_TRUE(c.Create(1, CRect(0, 0, 40, 20), &parent));
    // A Qt widget in a hidden window does not hold the focus, and without the focus every answer
    // below would be false.
    parent.ShowWindow(SW_SHOW);
    c.CWnd::SetFocus();
    ASSERT_TRUE(c.HasFocus());

    // Mode 1: focus shows, select hides, draw-entire keeps.
    EXPECT_TRUE(c.ShouldShowFocus(ODA_FOCUS, FALSE));
    // The mark is remembered between calls: the same draw-entire action answers true after a focus
    // action and false after a select action.
    EXPECT_TRUE(c.ShouldShowFocus(ODA_DRAWENTIRE, FALSE));
    EXPECT_FALSE(c.ShouldShowFocus(ODA_SELECT, FALSE));
    EXPECT_FALSE(c.ShouldShowFocus(ODA_DRAWENTIRE, FALSE));
    EXPECT_FALSE(c.ShouldShowFocus(ODA_FOCUS, TRUE)); // mouse down suppresses
    c.SetUseFocus(2);
    EXPECT_TRUE(c.ShouldShowFocus(ODA_SELECT, TRUE));
    c.SetUseFocus(0);
    EXPECT_FALSE(c.ShouldShowFocus(ODA_FOCUS, FALSE));
    // The mark was left off by the mode 0 call above, and that is what mode 5 goes on answering.
    c.SetUseFocus(5); // stored as given; leaves the mark as it is
    EXPECT_EQ(c.GetUseFocus(), 5);
    EXPECT_FALSE(c.ShouldShowFocus(ODA_FOCUS, FALSE));

    // Forced: every action shows it; the first focus action ends the forcing.
    c.SetUseFocus(0);
    c.SetFocus(TRUE);
    EXPECT_TRUE(c.ShouldShowFocus(ODA_DRAWENTIRE, FALSE));
    EXPECT_TRUE(c.ShouldShowFocus(ODA_SELECT, FALSE));
    EXPECT_TRUE(c.ShouldShowFocus(ODA_FOCUS, FALSE));
    EXPECT_FALSE(c.ShouldShowFocus(ODA_SELECT, FALSE));

    // Without the focus no mark, whatever the state.
    c.SetUseFocus(2);
    parent.CWnd::SetFocus();
    EXPECT_FALSE(c.ShouldShowFocus(ODA_FOCUS, FALSE));
}

TEST_F(KltControl, ToolTipIsRemovedByAnEmptyTextAndComesBack)
{
    TestControl c;
    ASSERT_TRUE(c.Create(1, CRect(0, 0, 40, 20), &parent));
    c.SetToolTip("Zoom");
    EXPECT_TRUE(c.GetToolTipCtrl().IsActive());
    EXPECT_EQ(c.GetToolTipCtrl().GetToolText(&c), CString("Zoom"));
    EXPECT_EQ(c.GetWidget()->toolTip(), QString("Zoom"));
    c.SetToolTip("");
    EXPECT_FALSE(c.GetToolTipCtrl().IsActive());
    EXPECT_EQ(c.GetToolTipCtrl().GetToolCount(), 0);
    EXPECT_TRUE(c.GetWidget()->toolTip().isEmpty());
    c.SetToolTip("Focus");
    EXPECT_EQ(c.GetWidget()->toolTip(), QString("Focus"));
    // The caller owns the returned BSTR and frees it once its text has been compared.
    BSTR tip = c.GetToolTip();
    EXPECT_EQ(KLTFromSysString(tip), CString("Focus"));
    SysFreeString(tip);
    LRESULT r = 0;
    EXPECT_FALSE(c.RelayToolTipEvent(WM_MOUSEMOVE, 0, 0, &r));
}

TEST_F(KltControl, ReplacingAHiddenPlaceholderKeepsItsPlaceRectangleAndState)
{
    // The neighbours on both sides show whether the control takes the placeholder's position in
    // the window order, which is also the tab order. The placeholder is hidden and disabled, so
    // both states have to be carried over.
    const HWND before = AddItem("Edit", 10, WS_VISIBLE | WS_TABSTOP, 5, 5, 80, 20);
    const HWND placeholder = AddItem("ComboBox", 11, WS_TABSTOP | WS_DISABLED, 20, 40, 120, 24);
    const HWND after = AddItem("Button", 12, WS_VISIBLE | WS_TABSTOP, 5, 80, 60, 20);
    ASSERT_TRUE(before && placeholder && after);

    // The window rectangle the placeholder has (a combo box keeps its own field height).
    CRect expected;
    ::GetWindowRect(placeholder, &expected);
    // GetWindowRect gives screen coordinates. The rectangle is taken now because attaching
    // destroys the placeholder.
    parent.ScreenToClient(&expected);
    EXPECT_EQ(expected.left, 20);
    EXPECT_EQ(expected.top, 40);

    TestControl c;
    EXPECT_TRUE(c.AttachToPlaceholder(11, &parent));
    EXPECT_FALSE(::IsWindow(placeholder));
    ASSERT_TRUE(c.IsCreated());
    EXPECT_EQ(::GetDlgItem(parent.m_hWnd, 11), c.m_hWnd);
    CRect r;
    c.CWnd::GetWindowRect(&r);
    parent.ScreenToClient(&r);
    EXPECT_TRUE(r == expected) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    EXPECT_FALSE(c.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(c.IsWindowEnabled());
    // The control's own enabled flag has to follow the window's state, or it would draw itself as
    // enabled.
    EXPECT_FALSE(c.GetEnabled());
    EXPECT_EQ(::GetWindow(before, GW_HWNDNEXT), c.m_hWnd);
    EXPECT_EQ(::GetWindow(c.m_hWnd, GW_HWNDNEXT), after);
}

TEST_F(KltControl, PlaceholderOfAnotherClassOrAMissingOneIsRefused)
{
    const HWND edit = AddItem("Edit", 10, WS_VISIBLE, 5, 5, 80, 20);
    TestControl c;
    EXPECT_FALSE(c.CheckPlaceholder(10, &parent, "ComboBox"));
    EXPECT_TRUE(c.CheckPlaceholder(10, &parent, "Edit"));
    EXPECT_FALSE(c.CheckPlaceholder(99, &parent, "ComboBox"));
    EXPECT_FALSE(c.CheckPlaceholder(10, nullptr, "Edit"));

    // A refusal leaves everything as it was: the control has no window, and the edit lives on and
    // still answers for id 10.
    EXPECT_FALSE(c.AttachToPlaceholder(10, &parent));
    EXPECT_FALSE(c.IsCreated());
    EXPECT_TRUE(::IsWindow(edit));
    EXPECT_EQ(::GetDlgItem(parent.m_hWnd, 10), edit);
    EXPECT_FALSE(c.AttachToPlaceholder(99, &parent));
    EXPECT_FALSE(c.IsCreated());
}

TEST_F(KltControl, SubclassingTakesOverThePlaceholderWindow)
{
    const HWND edit = AddItem("Edit", 10, WS_VISIBLE, 5, 5, 80, 20);
    TestControl c;
    // Unlike a replacement, no window is made or destroyed: the control takes on the edit's own
    // handle.
    EXPECT_TRUE(c.SubclassPlaceholder(10, &parent, "Edit"));
    EXPECT_EQ(c.m_hWnd, edit);
    EXPECT_TRUE(c.IsCreated());
    // Lets go of the edit before c goes out of scope; the window stays the parent's child and ends
    // with it.
    c.UnsubclassWindow();
}

TEST_F(KltControl, StylesAreReplacedAndTheIdKept)
{
    TestControl c;
    ASSERT_TRUE(c.Create(42, CRect(0, 0, 40, 20), &parent));
    // The styles are replaced, not added to: the WS_TABSTOP given by Create must be gone.
    // Visibility is masked out of the comparison.
    EXPECT_TRUE(c.SetStyles(WS_CHILD | WS_BORDER, 0x200));
    EXPECT_EQ(c.GetStyle() & ~WS_VISIBLE, WS_CHILD | WS_BORDER);
    EXPECT_EQ(c.GetExStyle(), 0x200u);
    EXPECT_EQ(c.GetDlgCtrlID(), 42);
    DWORD style = 1, ex = 2;
    EXPECT_FALSE(c.AdjustCreateStyles(style, ex));
    EXPECT_EQ(style, 1u);
}

TEST_F(KltControl, TimesAndDatesWithoutTheLocale)
{
    TestControl c;
    // The fields value tells how far the time goes: 0 hours, 1 minutes, 2 seconds. On the 12-hour
    // clock 13 becomes 01 PM and 0 becomes 12 AM, with two blanks before the mark. Hour 24 and
    // minute 60 are out of range and give an empty text.
    struct TimeCase
    {
        int h, m, s, fields;
        BOOL h24;
        const char* text;
    } times[] = {
        {24, 0, 0, 2, TRUE, ""},           {13, 5, 9, 2, FALSE, "01:05:09  PM"},
        {0, 7, 0, 1, FALSE, "12:07  AM"},  {12, 0, 0, 0, FALSE, "12  PM"},
        {23, 59, 59, 2, TRUE, "23:59:59"}, {9, 60, 0, 1, TRUE, ""},
    };
    for (const auto& t : times)
        EXPECT_EQ(c.FormatTime(t.h, t.m, t.s, t.fields, FALSE, t.h24), CString(t.text)) << t.text;
    // Order 0 is month-day-year, 1 day-month-year, 2 year-month-day; any such unknown order as 3
    // gives an empty text. The day is checked against the month and leap year: 29 February 2004
    // passes, 31 February does not. Year 99 is refused.
    struct DateCase
    {
        int d, m, y, order;
        const char* text;
    } dates[] = {
        {31, 2, 2004, 2, ""},           {5, 3, 2004, 1, "05-03-2004"}, {5, 3, 2004, 0, "03-05-2004"},
        {29, 2, 2004, 2, "2004-02-29"}, {5, 3, 2004, 3, ""},           {1, 1, 99, 1, ""},
    };
    for (const auto& d : dates)
        EXPECT_EQ(c.FormatDate(d.d, d.m, d.y, d.order, FALSE, TRUE), CString(d.text)) << d.text;
    // The locale's text differs between machines, so it is only required not to be empty.
    EXPECT_FALSE(c.FormatTime(13, 5, 9, 2, TRUE, TRUE).IsEmpty());
    EXPECT_FALSE(c.FormatDate(5, 3, 2004, 0, TRUE, TRUE).IsEmpty());
}

TEST_F(KltControl, NumberFormatAndOwnFont)
{
    TestControl c;
    NUMBERFMT nf;
    c.GetNumberFormat(&nf);
    ASSERT_NE(nf.lpDecimalSep, nullptr);
    ASSERT_NE(nf.lpThousandSep, nullptr);
    EXPECT_EQ(nf.LeadingZero, 0u);
    EXPECT_EQ(int(nf.Grouping), c.GetLocaleGrouping());
    // Kept for the end of the check: -1 digits must bring back the locale's own number, whatever
    // it is here.
    const UINT localeDigits = nf.NumDigits;
    c.SetDigits(3);
    EXPECT_EQ(c.GetNumberFormat(&nf)->NumDigits, 3u);
    c.SetDigits(-1);
    EXPECT_EQ(c.GetNumberFormat(&nf)->NumDigits, localeDigits);

    c.SetUseAmbientFont(FALSE);
    // The height -20 comes back as -8, while 16 further down is kept. A null face name leaves
    // "Arial" in place, but an empty one is stored as empty.
    c.SetFont(-20, nullptr, 700);
    LOGFONT lf;
    c.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -8);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    c.SetFont(16, "", 400);
    c.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, 16);
    EXPECT_STREQ(lf.lfFaceName, "");
}

TEST_F(KltControl, TextAndFitting)
{
    TestControl c;
    c.SetText("A rather long caption for a small control");
    BSTR text = c.GetText();
    EXPECT_EQ(KLTFromSysString(text), c.GetTextRef());
    SysFreeString(text);
    CString full, fitting;
    EXPECT_EQ(c.FitText(full, fitting), -1); // no window yet
    ASSERT_TRUE(c.Create(7, CRect(0, 0, 60, 20), &parent));
    // A shortened text is answered with 7, the id the control was created with; a text that fits
    // gives -1.
    EXPECT_EQ(c.FitText(&full, &fitting, 2), 7);
    EXPECT_EQ(full, c.GetTextRef());
    EXPECT_FALSE(fitting.IsEmpty());
    EXPECT_LT(fitting.GetLength(), full.GetLength());
    c.SetText("A");
    EXPECT_EQ(c.FitText(&full, &fitting, 2), -1);
    // The output is cleared when nothing was cut, so the long caption from the earlier call does
    // not linger.
    EXPECT_TRUE(full.IsEmpty());
}

TEST_F(KltControl, ControlsShareCachedBitmapsAndHitTestTheirOpaquePixels)
{
    HINSTANCE module = CreateResourceModule(nullptr, "control-bitmaps");
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(0xFFFF00FF);
    image.setPixel(1, 0, 0xFF336699);
    image.setPixel(2, 1, 0xFF336699);
    AddResourceBitmap(module, 61201, image);
    PushResourceModule(module);

    TestControl a, b;
    // True only for the first entry of an id, so no other case in this process may have cached
    // 61201 before.
    EXPECT_TRUE(a.AddBitmap(61201));
    EXPECT_FALSE(b.AddBitmap(61201)); // already cached: shared
    EXPECT_EQ(a.GetBitmap(61201), b.GetBitmap(61201));
    CSize size;
    ASSERT_TRUE(b.GetBitmapSize(61201, &size));
    EXPECT_EQ(size, CSize(4, 2));
    // Built through b and asked through a below: the region belongs to the shared bitmap, not to
    // the control.
    b.BuildBitmapRegion(61201, FALSE);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            POINT p{x, y};
            EXPECT_EQ(a.PtInBitmapRegion(61201, &p), (x == 1 && y == 0) || (x == 2 && y == 1)) << x << "," << y;
        }
    CRgn region;
    EXPECT_EQ(a.GetBitmapRegion(61201, &region), COMPLEXREGION);
    EXPECT_EQ(region.Region(), QRegion(1, 0, 1, 1) + QRegion(2, 1, 1, 1));

    // The module leaves the lookup list before it is destroyed, so no later resource search can
    // reach it.
    RemoveResourceModule(module);
    DestroyResourceModule(module);
}
