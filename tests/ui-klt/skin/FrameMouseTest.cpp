// The skinned frame under the mouse, as the user works it: Qt mouse events on the frame widget
// become the non-client messages the skin answers (caption buttons, moving, sizing, double click).
#include "SkinTestSupport.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

namespace {

struct FrameMouseTest : ::testing::Test
{
    void SetUp() override { RegisterSkinTestTemplates(); }
    // Creates and shows the dialog; answers the widget that shows the whole window.
    static QWidget* Open(TestDialog& dlg, UINT templateId)
    {
        if (!dlg.Create(templateId, nullptr))
            return nullptr;
        dlg.ShowWindow(SW_SHOW);
        return GetWindowOuterWidget(dlg.m_hWnd);
    }
};

// The centre of a rectangle in window coordinates, as a point on the frame widget.
QPoint centreOf(const CRect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

CRect clientOf(CWnd& wnd)
{
    CRect r;
    wnd.GetClientRect(&r);
    return r;
}

} // namespace

TEST_F(FrameMouseTest, CloseButtonAnswersOnlyAReleaseOverIt)
{
    TestDialog dlg(kPlainTemplate);
    QWidget* frame = Open(dlg, kPlainTemplate);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame, GetWindowWidget(dlg.m_hWnd)) << "a skinned window has a frame of its own";
    ASSERT_TRUE(frame->isWindow());
    CKLTStyleWindowHook& skin = dlg.GetSkin();
    ShotOfSkinnedWindow(dlg.m_hWnd); // painted once: the button slots are known
    const CRect closeRect = skin.GetCloseRect();
    const QPoint onClose = centreOf(closeRect), onCaption(40, 10);

    QTest::mousePress(frame, Qt::LeftButton, {}, onClose);
    EXPECT_EQ(skin.GetPressedButton(), HTCLOSE);
    EXPECT_EQ(PixelRef(ShotOfSkinnedWindow(dlg.m_hWnd), closeRect.left, closeRect.top), KLT_BUTTON_SHADOW)
        << "drawn pushed";
    QTest::mouseMove(frame, onCaption);
    EXPECT_EQ(skin.GetHotButton(), HTCAPTION);
    EXPECT_EQ(PixelRef(ShotOfSkinnedWindow(dlg.m_hWnd), closeRect.left, closeRect.top), KLT_BUTTON_HIGHLIGHT)
        << "up again while the mouse is off it";
    QTest::mouseRelease(frame, Qt::LeftButton, {}, onCaption);
    EXPECT_EQ(skin.GetPressedButton(), 0);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(dlg.cancels, 0);

    QTest::mouseClick(frame, Qt::LeftButton, {}, onClose);
    EXPECT_EQ(dlg.cancels, 1) << "SC_CLOSE closes the dialog as Cancel";

    // A disabled window (its message dialog is open) takes no clicks on its frame either.
    dlg.EnableWindow(FALSE);
    QTest::mouseClick(frame, Qt::LeftButton, {}, onClose);
    EXPECT_EQ(dlg.cancels, 1);
    dlg.DestroyWindow();
}

TEST_F(FrameMouseTest, CaptionDragMovesTheWindowAndCornerDragSizesIt)
{
    TestDialog dlg(kBoxesTemplate);
    QWidget* frame = Open(dlg, kBoxesTemplate);
    ASSERT_NE(frame, nullptr);
    const CRect before = WindowRectOf(dlg.m_hWnd);
    const CRect clientBefore = clientOf(dlg);

    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(60, 10));
    QTest::mouseMove(frame, QPoint(90, 30));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(90, 30));
    CRect moved = before;
    moved.OffsetRect(30, 20);
    EXPECT_EQ(WindowRectOf(dlg.m_hWnd), moved);
    CPoint origin(0, 0);
    dlg.ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(moved.left + 4, moved.top + 23)) << "the client area moves with its frame";

    const QPoint corner(moved.Width() - 2, moved.Height() - 2);
    EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(moved.left + corner.x(), moved.top + corner.y())),
              HTBOTTOMRIGHT);
    QTest::mousePress(frame, Qt::LeftButton, {}, corner);
    QTest::mouseMove(frame, corner + QPoint(40, 25));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, corner + QPoint(40, 25));
    const CRect sized = WindowRectOf(dlg.m_hWnd);
    EXPECT_EQ(sized.TopLeft(), moved.TopLeft());
    EXPECT_EQ(sized.Size(), CSize(moved.Width() + 40, moved.Height() + 25));
    EXPECT_EQ(clientOf(dlg).Size(), CSize(clientBefore.Width() + 40, clientBefore.Height() + 25));
    // The caption follows the new width: the close button sits at the new right end.
    const QImage shot = ShotOfSkinnedWindow(dlg.m_hWnd);
    EXPECT_EQ(dlg.GetSkin().GetCloseRect(), CRect(sized.Width() - 21, 4, sized.Width() - 4, 20));
    EXPECT_EQ(PixelRef(shot, sized.Width() - 19, 6), KLT_BUTTON_FACE);
    dlg.DestroyWindow();
}

TEST_F(FrameMouseTest, DoubleClickOnTheCaptionMaximisesAndTheButtonRestores)
{
    TestDialog dlg(kBoxesTemplate);
    QWidget* frame = Open(dlg, kBoxesTemplate);
    ASSERT_NE(frame, nullptr);
    const CRect normal = WindowRectOf(dlg.m_hWnd);
    const QRect screen = frame->screen()->availableGeometry();

    QTest::mouseDClick(frame, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_TRUE(::IsZoomed(dlg.m_hWnd));
    EXPECT_TRUE(PumpUntil([&] { return WindowRectOf(dlg.m_hWnd).Width() == screen.width(); }));
    EXPECT_EQ(dlg.GetStyle() & WS_CAPTION, 0u) << "the caption style is taken off again";
    EXPECT_EQ(dlg.GetSkin().GetEffectiveStyle() & WS_CAPTION, WS_CAPTION);

    // The maximise button shows the restore glyph now and restores the window.
    ShotOfSkinnedWindow(dlg.m_hWnd);
    QTest::mouseClick(frame, Qt::LeftButton, {}, centreOf(dlg.GetSkin().GetMaxRect()));
    EXPECT_FALSE(::IsZoomed(dlg.m_hWnd));
    EXPECT_TRUE(PumpUntil([&] { return WindowRectOf(dlg.m_hWnd) == normal; }));
    dlg.DestroyWindow();
}
