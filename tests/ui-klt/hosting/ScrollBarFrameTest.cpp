/*
 * Tests the scroll bar control and the frame window that carries a horizontal and a vertical one,
 * from range rules to painted pixels. A bar tells its parent about changes with messages from
 * WM_USER + 40 on, its own id in wParam and, for a value change, the new position in lParam. The
 * bar tests read these from a CRecorder, whose Take also empties the log, so leftovers of one step
 * must be taken before the next. The frame test overrides the frame's handlers instead and tells
 * the bars apart by id, 0 for vertical and 1 for horizontal.
 */
#include "HostTestSupport.h"

#include "platform/win/PaintDC.h"
#include "ui-klt/frame/KLTControlFrame.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace hosttest;

namespace {

// sendEvent delivers straight to the widget and returns after handling, so no focus is needed and
// the parent's log is complete when this returns.
void Key(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

// Keeps only the message numbers, so that a log can be compared with a plain list.
std::vector<UINT> Messages(const std::vector<CRecorder::Msg>& log)
{
    std::vector<UINT> out;
    for (const auto& m : log)
        out.push_back(m.message);
    return out;
}

// A frame that records the notifications its bars send.
class CRecordingFrame : public CKLTControlFrame
{
public:
    // Pairs of message number and bar id, in order of arrival.
    std::vector<std::pair<UINT, WPARAM>> seen;
    LRESULT OnScrollValueChanged(WPARAM w, LPARAM) override { return Note(WM_USER + 40, w); }
    LRESULT OnScrollPrevLine(WPARAM w, LPARAM) override { return Note(WM_USER + 46, w); }
    LRESULT OnScrollNextLine(WPARAM w, LPARAM) override { return Note(WM_USER + 47, w); }
    // The handlers end here without calling the base class, so the frame's own reaction to the
    // notification is replaced.
    LRESULT Note(UINT m, WPARAM w)
    {
        seen.emplace_back(m, w);
        return 0;
    }
};

} // namespace

TEST(ScrollBar, RangeAndPositionRulesAndTheirNotifications)
{
    CRecorder parent;
    ASSERT_TRUE(parent.CreateTop());
    CKLTScrollBar bar;
    ASSERT_TRUE(bar.Create(5, CRect(0, 0, 16, 200), &parent));
    bar.SetOrientation(0);
    EXPECT_TRUE(bar.SetRange(0, 20));
    // Discards whatever the setup sent, so that the counts below start from zero.
    parent.Take();

    // A minimum above the maximum is refused and the old range stays in force.
    EXPECT_FALSE(bar.SetRange(5, 4));
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 20);
    EXPECT_TRUE(bar.SetPos(0));
    EXPECT_TRUE(bar.SetPos(20));
    // Both ends of the range are valid positions; one step beyond either is refused rather than
    // clamped, and the value stays at 20.
    EXPECT_FALSE(bar.SetPos(21));
    EXPECT_FALSE(bar.SetPos(-1));
    EXPECT_EQ(bar.GetPos(), 20);
    auto log = parent.Take();
    ASSERT_EQ(log.size(), 1u); // only the change to 20 (0 was the value already)
    EXPECT_EQ(log[0].message, UINT(WM_USER + 40));
    EXPECT_EQ(log[0].wParam, WPARAM(5));
    EXPECT_EQ(log[0].lParam, LPARAM(20));

    EXPECT_TRUE(bar.SetPos(15));
    parent.Take();
    EXPECT_TRUE(bar.SetRange(0, 10)); // the value moves to the nearer end, and says so
    log = parent.Take();
    ASSERT_EQ(log.size(), 1u);
    // The value 15 lies outside 0 to 10 and moves to 10 with a single notification. SetRange
    // clamps where SetPos refuses.
    EXPECT_EQ(log[0].lParam, LPARAM(10));
    // A range of one value is legal and pulls the position from 10 to 4.
    EXPECT_TRUE(bar.SetRange(4, 4));
    EXPECT_EQ(bar.GetPos(), 4);
}

TEST(ScrollBar, KeysAlongTheBarSendLineAndPageNotifications)
{
    CRecorder parent;
    ASSERT_TRUE(parent.CreateTop());
    // Raising the lower bound keeps value changes, sent as WM_USER + 40, out of the log; a key
    // that moves the bar could otherwise add them to the expected lists.
    parent.first = WM_USER + 44; // the line and page notifications only
    CKLTScrollBar vertical, horizontal;
    ASSERT_TRUE(vertical.Create(0, CRect(0, 0, 16, 200), &parent));
    vertical.SetOrientation(0);
    ASSERT_TRUE(horizontal.Create(1, CRect(20, 0, 220, 16), &parent));
    horizontal.SetOrientation(1);
    for (CKLTScrollBar* b : {&vertical, &horizontal}) {
        b->SetRange(0, 100);
        // Starting in the middle leaves room to move both ways, so no key is tested at an end of
        // the range.
        b->SetPos(50);
    }
    parent.Take();

    const struct
    {
        CKLTScrollBar* bar;
        int key;
        // Arrow keys count only along the bar, so those across it expect an empty list, while the
        // page keys work for both orientations.
        std::vector<UINT> sent;
    } cases[] = {
        {&vertical, Qt::Key_Up, {WM_USER + 46}},       {&vertical, Qt::Key_Down, {WM_USER + 47}},
        {&vertical, Qt::Key_Left, {}},                 {&vertical, Qt::Key_Right, {}},
        {&horizontal, Qt::Key_Left, {WM_USER + 46}},   {&horizontal, Qt::Key_Right, {WM_USER + 47}},
        {&horizontal, Qt::Key_Up, {}},                 {&horizontal, Qt::Key_Down, {}},
        {&vertical, Qt::Key_PageUp, {WM_USER + 44}},   {&vertical, Qt::Key_PageDown, {WM_USER + 45}},
        {&horizontal, Qt::Key_PageUp, {WM_USER + 44}}, {&horizontal, Qt::Key_PageDown, {WM_USER + 45}},
        {&vertical, Qt::Key_A, {}},
    };
    for (const auto& c : cases) {
        Key(c.bar, c.key);
        const auto log = parent.Take();
        EXPECT_EQ(Messages(log), c.sent) << c.key;
        for (const auto& m : log)
            EXPECT_EQ(m.wParam, WPARAM(c.bar == &horizontal ? 1 : 0));
    }
}

TEST(ScrollBar, OrientationCodesAndPlaceholders)
{
    CRecorder parent;
    ASSERT_TRUE(parent.CreateTop());
    CKLTScrollBar bar;
    ASSERT_TRUE(bar.Create(3, CRect(0, 0, 16, 120), &parent));
    bar.SetOrientation(0);
    EXPECT_FALSE(bar.IsHorizontal());
    // Breadth is the thickness across the bar: the width of 16 here, and the height for the
    // horizontal bar further down.
    EXPECT_EQ(bar.GetBreadth(), 16);
    bar.SetOrientation(2); // unknown: unchanged, still shown
    EXPECT_FALSE(bar.IsHorizontal());
    EXPECT_TRUE(bar.IsWidgetVisible());
    EXPECT_FALSE(bar.GetStyle() & WS_BORDER);

    // The first placeholder carries this style bit and yields a vertical bar; the second lacks it
    // and yields a horizontal one. SetOrientation is not called for either.
    constexpr DWORD SBS_VERT = 0x1;
    ::CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | WS_BORDER | SBS_VERT, 100, 10, 18, 150, parent.m_hWnd, 40);
    ::CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE, 10, 200, 150, 14, parent.m_hWnd, 41);
    CKLTScrollBar v, h;
    EXPECT_TRUE(v.AttachToPlaceholder(40, &parent));
    EXPECT_TRUE(h.AttachToPlaceholder(41, &parent));
    EXPECT_FALSE(v.IsHorizontal());
    EXPECT_EQ(v.GetBreadth(), 18);
    EXPECT_TRUE(h.IsHorizontal());
    EXPECT_EQ(h.GetBreadth(), 14);
    EXPECT_EQ(h.geometry(), QRect(10, 200, 150, 14));
    EXPECT_EQ(::GetDlgItem(parent.m_hWnd, 40), v.m_hWnd);
}

TEST(ControlFrame, BarsLayoutAndContentRectangle)
{
    CRecorder parent;
    ASSERT_TRUE(parent.CreateTop());
    CKLTControlFrame bare;
    ASSERT_TRUE(bare.Create("bare", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 80), &parent, 1));
    CRect content;
    bare.GetContentRect(&content);
    // The frame edge takes two pixels on each side, so 100 by 80 leaves 2 to 98 and 2 to 78.
    EXPECT_EQ(content, CRect(2, 2, 98, 78));
    // Without the scroll styles a bar must not be a live child of the frame: either its window or
    // its parent has to be missing.
    EXPECT_FALSE(::IsWindow(bare.GetScrollBar(FALSE).m_hWnd) && ::GetParent(bare.GetScrollBar(FALSE).m_hWnd));
    EXPECT_FALSE(bare.GetStyle() & (WS_VSCROLL | WS_HSCROLL));

    CRecordingFrame frame;
    ASSERT_TRUE(frame.Create("framed", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, CRect(0, 0, 200, 150), &parent, 2));
    EXPECT_EQ(::GetParent(frame.GetScrollBar(TRUE).m_hWnd), frame.m_hWnd);
    // These ids become the wParam of the notifications, so they must match the 0 and 1 expected
    // further down.
    EXPECT_EQ(frame.GetScrollBar(TRUE).GetDlgCtrlID(), 1);
    EXPECT_EQ(frame.GetScrollBar(FALSE).GetDlgCtrlID(), 0);
    frame.GetContentRect(&content);
    EXPECT_EQ(content, CRect(2, 2, 198, 148)); // bars count once shown

    EXPECT_TRUE(frame.ShowScrollBar(FALSE, TRUE));
    // The result tells whether anything changed, so showing a bar that is already shown gives
    // FALSE.
    EXPECT_FALSE(frame.ShowScrollBar(FALSE, TRUE));
    EXPECT_TRUE(frame.ShowScrollBar(TRUE, TRUE));
    frame.GetContentRect(&content);
    // Each visible bar takes 16 pixels from the content: 198 - 16 = 182 on the right and 148 - 16
    // = 132 at the bottom.
    EXPECT_EQ(content, CRect(2, 2, 182, 132));
    // Both shown: the horizontal bar stops 16 short of the right, the vertical 16 above the bottom.
    EXPECT_EQ(frame.GetScrollBar(TRUE).geometry(), QRect(2, 132, 180, 16));
    EXPECT_EQ(frame.GetScrollBar(FALSE).geometry(), QRect(182, 2, 16, 130));

    // Notifications reach the frame's handlers with the bar as wParam.
    frame.SetScrollRange(FALSE, 0, 50);
    frame.SetScrollRange(TRUE, 0, 50);
    // Setting the ranges could notify as well, so the record starts afresh here.
    frame.seen.clear();
    EXPECT_TRUE(frame.SetScrollPos(FALSE, 7));
    EXPECT_TRUE(frame.SetScrollPos(TRUE, 9));
    EXPECT_FALSE(frame.SetScrollPos(TRUE, 51));
    EXPECT_FALSE(frame.SetScrollRange(TRUE, 3, 2));
    // The two refused calls, a position of 51 in a range up to 50 and a reversed range, must not
    // add a notification.
    ASSERT_EQ(frame.seen.size(), 2u);
    EXPECT_EQ(frame.seen[0], std::make_pair(UINT(WM_USER + 40), WPARAM(0)));
    EXPECT_EQ(frame.seen[1], std::make_pair(UINT(WM_USER + 40), WPARAM(1)));
    EXPECT_EQ(frame.GetScrollPos(TRUE), 9);

    // The frame's colour goes to both bars; the corner square is painted in it.
    frame.SetFrameBackColor(0x204060);
    // Choosing an own colour ends the use of the ambient one, for the frame and for both bars.
    EXPECT_FALSE(frame.GetUseAmbientBackColor());
    for (BOOL h : {TRUE, FALSE}) {
        EXPECT_EQ(frame.GetScrollBar(h).GetColor(-1), COLORREF(0x204060));
        EXPECT_FALSE(frame.GetScrollBar(h).GetUseAmbientBackColor());
    }
    frame.SetScrollBarSize(20); // painting only; the bars stay 16 thick
    Pump();
    const QImage shot = frame.CWnd::GetWidget()->grab().toImage();
    // With size 20 the painted corner starts at 198 - 20 = 178 and 148 - 20 = 128. The pixel (180,
    // 130) lies in it but outside the 16 thick bars, which start at 182 and 132, so it proves that
    // the new size is used for painting.
    const QColor corner = shot.pixelColor(180, 130);
    EXPECT_EQ(RGB(corner.red(), corner.green(), corner.blue()), COLORREF(0x204060));
    EXPECT_EQ(frame.GetScrollBar(TRUE).height(), 16);
    // Sunken frame: outer top-left half the background, inner top-left black.
    const QColor outer = shot.pixelColor(0, 50), inner = shot.pixelColor(1, 50);
    // Half of each channel of 0x204060 gives 0x102030.
    EXPECT_EQ(RGB(outer.red(), outer.green(), outer.blue()), COLORREF(0x102030));
    EXPECT_EQ(RGB(inner.red(), inner.green(), inner.blue()), COLORREF(0));
}

TEST(ControlFrame, PlainControlWindowIsRed)
{
    CRecorder parent;
    ASSERT_TRUE(parent.CreateTop());
    CKLTControlWnd plain;
    ASSERT_TRUE(plain.Create("plain", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 40), &parent, 3));
    Pump();
    // The window is 50 by 30, so this samples its centre. In a COLORREF, 0x0000FF is pure red.
    const QColor c = plain.CWnd::GetWidget()->grab().toImage().pixelColor(25, 15);
    EXPECT_EQ(RGB(c.red(), c.green(), c.blue()), COLORREF(0x0000FF));
    // The cast selects the three-argument Create of the control interface, which returns TRUE here
    // although the window already exists.
    EXPECT_TRUE(static_cast<CKLTControl&>(plain).Create(1, CRect(0, 0, 1, 1), &parent));
}
