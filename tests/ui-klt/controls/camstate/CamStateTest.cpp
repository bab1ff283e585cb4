// The camera row on a top-level window: clicks on the camera buttons in exclusive and in free
// mode with the parent's notifications, the keyboard, tool tips, the checked mask and indexes out
// of range; a screenshot of the row.
#include "ui-klt/controls/camstate/KLTCamState.h"

#include "platform/win/Window.h"
#include "ui-klt/core/KLTUtil.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The tests drive a row of four camera buttons under a parent window that records what the row
// reports back. Clicks go to the button windows and keys to the row window as direct messages. The
// fixture creates the parent first, then the row, and sets the count and picture, so a test only
// chooses the mode, acts, and compares the checked mask, the focus index and the notes.
constexpr UINT kRowId = 300;
constexpr int kPicture = 140; // a picture the program ships (its width is the button width)

void Pump()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

class CParent : public CWnd
{
public:
    std::vector<std::pair<WPARAM, LPARAM>> notes;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_KLTCAMSTATE_CHANGED)
            notes.emplace_back(wParam, lParam);
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
};

class CamStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 120, nullptr, 0));
        ASSERT_TRUE(row.Create(kRowId, CRect(10, 10, 390, 60), &parent));
        row.SetNumberOfCameras(4);
        row.SetPictureUp(kPicture);
        Pump();
    }
    // Runs after the test body and before the members are destroyed, so no later trace reaches a
    // listener whose captured counter is already gone.
    void TearDown() override { KLTSetTraceListener(nullptr); }

    // A real click in the middle of camera i's button.
    void Click(int i)
    {
        CKLTBitmapButton* button = row.GetCameraButton(i);
        CRect r;
        button->CWnd::GetClientRect(&r);
        // A point on the picture's opaque pixels: the button answers only there.
        CPoint hit(r.Width() / 2, r.Height() / 2);
        // Scans line by line from the top left and stops at the first opaque pixel. Setting y to
        // the height ends the outer loop, as break leaves only the inner one. If no pixel matches,
        // the centre point stays.
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x) {
                POINT p{x, y};
                if (button->PtInBitmap(kPicture, &p)) {
                    hit = CPoint(x, y);
                    y = r.Height();
                    break;
                }
            }
        const LPARAM at = MAKELPARAM(hit.x, hit.y);
        ::SendMessage(button->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessage(button->m_hWnd, WM_LBUTTONUP, 0, at);
    }

    CParent parent;
    // Declared after the parent, so it is destroyed before it.
    CKLTCamState row;
};

TEST_F(CamStateTest, LaysOutOneButtonPerCameraAndShrinksToTheLast)
{
    CSize picture;
    ASSERT_TRUE(row.GetBitmapSize(kPicture, &picture));
    for (int i = 0; i < 4; ++i) {
        // Neighbouring buttons are two pixels apart: with a picture 30 wide the left edges are 0,
        // 32, 64 and 96, and the row ends at 126.
        EXPECT_EQ(row.GetButtonRect(i).left, (picture.cx + 2) * i);
        EXPECT_EQ(row.GetButtonRect(i).Width(), picture.cx);
        EXPECT_TRUE(::IsWindow(row.GetCameraButton(i)->m_hWnd));
    }
    // The button past the count may have no window or a hidden one; both pass.
    EXPECT_FALSE(row.GetCameraButton(4)->m_hWnd && ::IsWindowVisible(row.GetCameraButton(4)->m_hWnd));
    CRect window;
    row.CWnd::GetWindowRect(&window);
    EXPECT_EQ(window.Width(), row.GetButtonRect(3).right);

    row.SetCameraCheck(1, 1);
    QImage shot = row.GetWidget()->grab().toImage();
    EXPECT_TRUE(shot.save(QString(VIMCO_TEST_OUTPUT_DIR) + "/camstate.png"));
}

TEST_F(CamStateTest, ExclusiveModeKeepsOneCameraAndReportsOnlyMoves)
{
    row.SetUseExclusive(TRUE);
    Click(2);
    // Camera i is bit i of the mask, so index 2 gives 1 << 2 = 0x4.
    EXPECT_EQ(row.GetCheckedMask(), 0x4u);
    Click(2); // the checked camera stays checked, nothing is reported
    EXPECT_EQ(row.GetCameraCheck(2), 1);
    Click(0);
    EXPECT_EQ(row.GetCheckedMask(), 0x1u);
    // Three clicks give two notes, each with the row's id and the camera's index.
    const std::vector<std::pair<WPARAM, LPARAM>> expected{{kRowId, 2}, {kRowId, 0}};
    EXPECT_EQ(parent.notes, expected);
    EXPECT_EQ(row.GetFocusIndex(), 0);
}

TEST_F(CamStateTest, FreeModeToggles)
{
    Click(1);
    Click(3);
    Click(1);
    // The mask goes 0x2, 0xA, 0x8: the third click clears bit 1 again, and unchecking is reported
    // too.
    EXPECT_EQ(row.GetCheckedMask(), 0x8u);
    EXPECT_EQ(parent.notes.size(), 3u);
}

TEST_F(CamStateTest, KeysMoveTheFocusOverDisabledCamerasAndSpaceChecks)
{
    row.SetUseExclusive(TRUE);
    // The index counts from 0, so this is the second camera.
    row.EnableCamera(1, FALSE);
    ::SendMessage(row.m_hWnd, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(row.GetFocusIndex(), 0);
    ::SendMessage(row.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(row.GetFocusIndex(), 2); // camera 2 is disabled
    ::SendMessage(row.m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    ::SendMessage(row.m_hWnd, WM_KEYDOWN, VK_SPACE, 0); // already checked: left alone
    EXPECT_EQ(row.GetCheckedMask(), 0x4u);
    EXPECT_EQ(parent.notes.size(), 1u);
    ::SendMessage(row.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0);
    ::SendMessage(row.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0); // stays on the last
    EXPECT_EQ(row.GetFocusIndex(), 3);
    EXPECT_EQ(::SendMessage(row.m_hWnd, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS));
}

TEST_F(CamStateTest, ToolTipsBeyondTheListAreEmpty)
{
    row.SetToolTips({"Front", "Gate"});
    auto tip = [&](int i) {
        // The caller owns the returned string, so it is copied into a CString before it is freed.
        BSTR text = row.GetCameraButton(i)->GetToolTip();
        CString out = KLTFromSysString(text);
        ::SysFreeString(text);
        return out;
    };
    EXPECT_EQ(tip(0), CString("Front"));
    EXPECT_EQ(tip(1), CString("Gate"));
    EXPECT_TRUE(tip(2).IsEmpty());
    EXPECT_TRUE(tip(3).IsEmpty());
}

TEST_F(CamStateTest, OutOfRangeIsReportedAndTouchesNothing)
{
    int traces = 0;
    KLTSetTraceListener([&](const CString&) { ++traces; });
    row.SetCameraCheck(4, 1);
    row.SetCameraCheck(0, 3);
    // Index 15 is out of range only while the row has four cameras, so this must come before the
    // count is raised to 16.
    EXPECT_EQ(row.GetCameraCheck(15), 0);
    row.SetNumberOfCameras(17);
    EXPECT_EQ(row.GetNumberOfCameras(), 16);
    EXPECT_EQ(traces, 4);
    EXPECT_EQ(row.GetCheckedMask(), 0u);
}

} // namespace
