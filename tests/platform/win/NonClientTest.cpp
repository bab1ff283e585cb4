// Top-level windows with a non-client area of their own: the frame widget the layer builds when
// WM_NCCALCSIZE leaves one, its geometry, painting through the window DC, hit testing and mouse
// messages, and taking the frame away again.
#include "WinTestSupport.h"

#include "platform/gdi/DC.h"
#include "platform/win/Wnd.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include <vector>

using namespace wintest;

namespace {

constexpr COLORREF kFrameColour = RGB(200, 30, 30);

// What the test window saw; its procedure keeps a 5-pixel frame with a 20-pixel top while asked to.
struct FramedLog
{
    bool wantFrame = true;
    int ncPaints = 0;
    struct Mouse
    {
        UINT message;
        LRESULT hit;
        CPoint point;
    };
    std::vector<Mouse> ncMouse;
    std::vector<CPoint> moves;
};
FramedLog g_log;

LRESULT FramedProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    switch (m) {
    case WM_NCCALCSIZE:
        if (g_log.wantFrame) {
            auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(l);
            p->rgrc[0].left += 5;
            p->rgrc[0].top += 20;
            p->rgrc[0].right -= 5;
            p->rgrc[0].bottom -= 5;
        }
        return 0;
    case WM_NCPAINT:
        ++g_log.ncPaints;
        if (HDC dc = GetWindowDC(h)) {
            CRect r;
            GetWindowRect(h, &r);
            CDC::FromHandle(dc)->FillSolidRect(0, 0, r.Width(), r.Height(), kFrameColour);
            ReleaseDC(h, dc);
        }
        return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
        g_log.ncMouse.push_back({m, LRESULT(w), CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))});
        break;
    case WM_MOVE: g_log.moves.push_back(CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))); break;
    default: break;
    }
    return DefWindowProc(h, m, w, l);
}

struct NonClientTest : ::testing::Test
{
    void SetUp() override
    {
        g_log = FramedLog{};
        RegisterWindowClass(WindowClassInfo{"FramedTestWnd", &FramedProc, {}, false});
    }
};

CRect windowRect(HWND h)
{
    CRect r;
    GetWindowRect(h, &r);
    return r;
}

CRect clientRect(HWND h)
{
    CRect r;
    GetClientRect(h, &r);
    return r;
}

} // namespace

TEST_F(NonClientTest, FramedWindowGeometryPaintingAndHitTesting)
{
    HWND h = CreateWindowEx(0, "FramedTestWnd", "Framed", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, 0);
    ASSERT_NE(h, nullptr);
    QWidget* frame = GetWindowOuterWidget(h);
    ASSERT_NE(frame, GetWindowWidget(h));
    EXPECT_TRUE(frame->isWindow());
    EXPECT_FALSE(GetWindowWidget(h)->isWindow());
    EXPECT_EQ(windowRect(h), CRect(100, 100, 400, 300)) << "the window rectangle is the outer one";
    EXPECT_EQ(clientRect(h), CRect(0, 0, 290, 175));
    CPoint origin(0, 0);
    ClientToScreen(h, &origin);
    EXPECT_EQ(origin, CPoint(105, 120));

    // The default hit test: the client area is the window's, the rest nowhere.
    EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(102, 102)), HTNOWHERE);
    EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(150, 150)), HTCLIENT);

    // The non-client area is painted through the window DC, only in the frame's paint event.
    EXPECT_EQ(GetWindowDC(h), nullptr);
    const QImage shot = frame->grab().toImage();
    EXPECT_GT(g_log.ncPaints, 0);
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(200, 30, 30));
    EXPECT_EQ(shot.pixelColor(297, 197), QColor(200, 30, 30));

    // The mouse over the frame comes as non-client messages with the hit code and a screen point.
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(2, 3));
    ASSERT_EQ(g_log.ncMouse.size(), 2u);
    EXPECT_EQ(g_log.ncMouse[0].message, WM_NCLBUTTONDOWN);
    EXPECT_EQ(g_log.ncMouse[0].hit, HTNOWHERE);
    EXPECT_EQ(g_log.ncMouse[0].point, CPoint(102, 103));
    EXPECT_EQ(g_log.ncMouse[1].message, WM_NCLBUTTONUP);

    // Moving and sizing take the outer rectangle; WM_MOVE tells where the client area went.
    g_log.moves.clear();
    MoveWindow(h, 10, 20, 200, 100, TRUE);
    EXPECT_EQ(windowRect(h), CRect(10, 20, 210, 120));
    EXPECT_EQ(clientRect(h), CRect(0, 0, 190, 75));
    ASSERT_FALSE(g_log.moves.empty());
    EXPECT_EQ(g_log.moves.back(), CPoint(15, 40));

    // Once the window keeps no non-client area, the frame goes and the client is the window.
    g_log.wantFrame = false;
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(GetWindowOuterWidget(h), GetWindowWidget(h));
    EXPECT_TRUE(GetWindowWidget(h)->isWindow());
    EXPECT_TRUE(GetWindowWidget(h)->isVisible());
    EXPECT_EQ(GetWindowWidget(h)->geometry(), QRect(10, 20, 200, 100)) << "the whole window is client now";
    EXPECT_EQ(clientRect(h), CRect(0, 0, 200, 100));
    QPointer<QWidget> gone = frame;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    DestroyWindow(h);
}

TEST_F(NonClientTest, ChildWindowsAndDestroyedFrames)
{
    HWND top = CreateWindowEx(0, "FramedTestWnd", "Framed", WS_POPUP, 50, 50, 200, 150, nullptr, 0);
    ASSERT_NE(top, nullptr);
    QPointer<QWidget> frame = GetWindowOuterWidget(top);
    EXPECT_FALSE(frame->isVisible()) << "shown only with the window";
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(IsWindowVisible(top));
    ShowWindow(top, SW_HIDE);
    EXPECT_FALSE(frame->isVisible());

    // A child answering WM_NCCALCSIZE the same way stays a plain child widget.
    HWND child = CreateWindowEx(0, "FramedTestWnd", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 40, top, 7);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetWindowOuterWidget(child), GetWindowWidget(child));
    EXPECT_EQ(GetWindowWidget(child)->parentWidget(), GetWindowWidget(top));

    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(child));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull()) << "the frame goes with its window";
}
