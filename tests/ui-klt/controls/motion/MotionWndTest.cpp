// The motion zone editor on a top-level window: layout to whole cells, drags with and without
// Shift, Alt and Ctrl, clamping, growing and shrinking the grid, the read-only state, empty sizes,
// the parent's notifications and a screenshot.
#include "ui-klt/controls/motion/KLTMotionWnd.h"

#include "platform/win/Window.h"
#include "ui-klt/core/KLTUtil.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

// The platform's record of the modifier keys of the last input event.
void SetLastKeyModifiers(Qt::KeyboardModifiers mods);

namespace {

constexpr int kPicture = 140; // a picture the program ships

void Pump()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

class CParent : public CWnd
{
public:
    int changes = 0;
    int asks = 0;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_KLTMOTION_CHANGED)
            ++changes;
        if (message == WM_KLTMOTION_DRAWPICTURE)
            ++asks;
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
};

class MotionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, 0));
        b = motion.GetFrameWidth();
        // A content rectangle of 205 x 103 pixels.
        ASSERT_TRUE(motion.Create(7, CRect(10, 10, 10 + 205 + 2 * b, 10 + 103 + 2 * b), &parent));
        motion.SetBitmap(kPicture);
        Pump();
    }
    void TearDown() override { SetLastKeyModifiers({}); }

    void Drag(CPoint from, CPoint to, UINT keys, Qt::KeyboardModifiers mods = {})
    {
        HWND w = motion.GetMotionWnd().m_hWnd;
        SetLastKeyModifiers(mods);
        ::SendMessage(w, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(from.x, from.y));
        ::SendMessage(w, WM_MOUSEMOVE, MK_LBUTTON | keys, MAKELPARAM(to.x, to.y));
        ::SendMessage(w, WM_LBUTTONUP, keys, MAKELPARAM(to.x, to.y));
        SetLastKeyModifiers({});
    }
    int Active(int c, int r) { return motion.GetCells().Get(c, r); }
    int CountActive()
    {
        int n = 0;
        for (int c = 0; c < 10; ++c)
            for (int r = 0; r < 10; ++r)
                n += Active(c, r);
        return n;
    }

    CParent parent;
    CKLTMotionWnd motion;
    int b = 0;
};

TEST_F(MotionTest, ShrinksToWholeCells)
{
    CActiveZone& zone = motion.GetMotionWnd().GetZone();
    EXPECT_EQ(zone.GetCellRect(0, 0), CRect(0, 0, 20, 10));
    EXPECT_EQ(zone.GetCellRect(9, 9), CRect(180, 90, 200, 100));
    CRect inner, frame;
    motion.GetMotionWnd().CWnd::GetClientRect(&inner);
    motion.CWnd::GetClientRect(&frame);
    EXPECT_EQ(inner.Size(), CSize(200, 100));
    EXPECT_EQ(frame.Size(), CSize(200 + 2 * b, 100 + 2 * b));
}

TEST_F(MotionTest, ModifierKeysChooseSetClearOrToggle)
{
    motion.SetSelectionMode(1); // plain drags clear
    Drag({5, 5}, {45, 25}, MK_SHIFT); // Shift sets columns 0-2, rows 0-2
    EXPECT_EQ(CountActive(), 9);
    Drag({25, 15}, {25, 15}, 0, Qt::AltModifier); // Alt clears the one clicked cell
    EXPECT_EQ(Active(1, 1), 0);
    EXPECT_EQ(CountActive(), 8);
    Drag({5, 5}, {25, 15}, MK_CONTROL); // Ctrl toggles (0,0) (1,0) (0,1) (1,1)
    EXPECT_EQ(Active(0, 0), 0);
    EXPECT_EQ(Active(1, 1), 1);
    EXPECT_EQ(CountActive(), 6);
    Drag({45, 25}, {45, 25}, 0); // the selection mode: clear
    EXPECT_EQ(Active(2, 2), 0);
    EXPECT_EQ(parent.changes, 4);

    QImage shot = motion.GetWidget()->grab().toImage();
    EXPECT_TRUE(shot.save(QString(VIMCO_TEST_OUTPUT_DIR) + "/motion.png"));
    EXPECT_GT(parent.asks, 0);
}

TEST_F(MotionTest, DragOutsideIsClampedToTheLastCell)
{
    Drag({150, 50}, {1000, 1000}, MK_SHIFT);
    EXPECT_EQ(Active(9, 9), 1);
    EXPECT_EQ(Active(7, 5), 1);
    EXPECT_EQ(CountActive(), 3 * 5);
}

TEST_F(MotionTest, GrowingShowsNewCellsInactiveAndShrinkingKeepsOldOnes)
{
    motion.SetAllActive();
    motion.SetGridSize(5, 5);
    motion.SetGridSize(12, 10);
    EXPECT_EQ(Active(9, 9), 1); // kept while the grid was smaller
    EXPECT_EQ(Active(11, 0), 0);
}

TEST_F(MotionTest, ReadOnlyAndEmptySizesChangeNothing)
{
    motion.SetEditable(FALSE);
    Drag({5, 5}, {100, 50}, MK_SHIFT);
    EXPECT_EQ(CountActive(), 0);
    EXPECT_EQ(parent.changes, 0);

    int traces = 0;
    KLTSetTraceListener([&](const CString&) { ++traces; });
    motion.SetGridSize(0, 10);
    motion.SetGridSize(10, 0);
    KLTSetTraceListener(nullptr);
    EXPECT_EQ(traces, 2);
    EXPECT_EQ(motion.GetMotionWnd().GetZone().GetColumns(), 10);

    CActiveZone zone;
    EXPECT_EQ(zone.Layout(0, 0, 0, 0), CSize(0, 0));
    zone.SetSelection(0, 0, 0, 0);
    zone.ApplySelection(0); // no cell holds the point: nothing happens
    EXPECT_EQ(zone.Cells().Get(0, 0), 0);
}

TEST_F(MotionTest, CreateFailsWhenAStepFails)
{
    // The frame and its editing window exist already: neither can be created again, and the
    // creation says so instead of reporting success.
    int traces = 0;
    KLTSetTraceListener([&](const CString&) { ++traces; });
    EXPECT_FALSE(motion.Create(8, CRect(0, 0, 100, 100), &parent));
    KLTSetTraceListener(nullptr);
    EXPECT_GE(traces, 1);
    EXPECT_EQ(motion.GetDlgCtrlID(), 7);
}

} // namespace
