// The dialog helpers on windows of our window layer, with the library's own wizard templates.
#include "installer-helper/Jib.h"

#include "../platform/win/WinTestSupport.h"

#include "platform/gdi/DC.h"
#include "platform/res/DialogTemplate.h"
#include "platform/res/Resources.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"

#include <gtest/gtest.h>

#include <QLabel>

const RcTables& JibResources();

namespace {

using namespace wintest;

class JibDialogHelpers : public ::testing::Test
{
protected:
    AppFixture fixture;
    CDialog page;
    HWND h = nullptr;

    void SetUp() override
    {
        RegisterDialogTemplates(JibResources());
        ASSERT_TRUE(page.Create(30002u)); // component choice: check boxes 501 and 502
        h = page.GetSafeHwnd();
        ASSERT_TRUE(IsWindow(h));
    }
    void TearDown() override
    {
        if (IsWindow(h))
            page.DestroyWindow();
        Pump();
    }
};

TEST_F(JibDialogHelpers, ItemsAreCheckedEnabledShownAndFocusedAndAMissingItemGivesZero)
{
    HWND box = GetDlgItem(h, 501);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(_Jib__CheckDlgButton(h, 501, 7), 1);
    EXPECT_EQ(SendMessage(box, BM_GETCHECK), LRESULT(BST_CHECKED));
    EXPECT_EQ(_Jib__CheckDlgButton(h, 501, 0), 1);
    EXPECT_EQ(SendMessage(box, BM_GETCHECK), LRESULT(BST_UNCHECKED));

    _Jib__EnableWindow(h, 502, 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, 502)));
    EXPECT_NE(_Jib__EnableWindow(h, 502, 1), 0); // it was disabled
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, 502)));

    _Jib__ShowWindow(h, 502, 0);
    EXPECT_FALSE(GetWindowLongPtr(GetDlgItem(h, 502), GWL_STYLE) & WS_VISIBLE);
    _Jib__ShowWindow(h, 502, 1);
    EXPECT_TRUE(GetWindowLongPtr(GetDlgItem(h, 502), GWL_STYLE) & WS_VISIBLE);

    ShowWindow(h, SW_SHOW);
    Activate(h);
    _Jib__SetFocus(h, 501);
    EXPECT_EQ(GetFocus(), box);

    for (int id : {4711, 0}) {
        EXPECT_EQ(_Jib__CheckDlgButton(h, id, 1), 0);
        EXPECT_EQ(_Jib__EnableWindow(h, id, 1), 0);
        EXPECT_EQ(_Jib__ShowWindow(h, id, 1), 0);
        EXPECT_EQ(_Jib__SetFocus(h, id), 0);
    }
    EXPECT_EQ(_Jib__EnableWindow(nullptr, 501, 1), 0);
    EXPECT_EQ(_Jib__GetWindowOrigin(nullptr), 0);
    page.MoveWindow(-10, 20, 300, 200);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(h, &r));
    EXPECT_EQ(_Jib__GetWindowOrigin(h), jib::PackWindowOrigin(r.left, r.top));
    EXPECT_LT(r.left, 0);
}

TEST_F(JibDialogHelpers, BitmapsComeFromTheLibraryWithPicture103ForAnUnknownId)
{
    CDialog finalPage;
    ASSERT_TRUE(finalPage.Create(30004u)); // bitmap 551
    HWND f = finalPage.GetSafeHwnd();
    HWND picture = GetDlgItem(f, 551);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(_Jib__LoadSdBitmap(f, 551, 0x10000 | 200), 0); // the id's low word counts
    auto* shown = reinterpret_cast<HBITMAP>(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->image.size(), QSize(250, 29));

    // The previous picture comes back to the caller as the result (and is freed by the library).
    EXPECT_EQ(_Jib__LoadSdBitmap(f, 551, 999), LRESULT(shown));
    shown = reinterpret_cast<HBITMAP>(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->image.size(), QSize(82, 157));
    auto* label = qobject_cast<QLabel*>(GetWindowWidget(picture));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pixmap().size(), QSize(82, 157));
    finalPage.DestroyWindow();
}

TEST_F(JibDialogHelpers, StaticControlsGetTheWindowColourAndOtherMessagesReachEachWindowsOwnProcedure)
{
    CDialog second;
    ASSERT_TRUE(second.Create(30008u));
    HWND h2 = second.GetSafeHwnd();
    const LONG_PTR original1 = GetWindowLongPtr(h, GWL_WNDPROC);
    const LONG_PTR original2 = GetWindowLongPtr(h2, GWL_WNDPROC);

    EXPECT_EQ(_Jib__SubclassWindow(h), original1);
    // A second call on the same window keeps the procedure it saved instead of saving itself.
    EXPECT_EQ(_Jib__SubclassWindow(h), original1);
    EXPECT_EQ(_Jib__SubclassWindow(h2), original2);
    EXPECT_EQ(GetWindowLongPtr(h, GWL_WNDPROC), LONG_PTR(&_Jib__SubclassFunc));

    HDC dc = CreateMemoryDC(nullptr);
    const LRESULT brush = SendMessage(h, WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(GetDlgItem(h, 501)));
    ASSERT_NE(brush, 0);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush)->color, 0xFFFFFFu);
    EXPECT_EQ(CDC::FromHandle(dc)->GetBkColor(), 0xFFFFFFu);
    DeleteDC(dc);

    // Other messages go on to the window's own procedure: the text reaches the dialog.
    SendMessage(h, WM_SETTEXT, 0, LPARAM("Set-up"));
    EXPECT_EQ(GetWindowTextString(h), CString("Set-up"));

    // Unsubclassing one window leaves the other's saved procedure alone.
    EXPECT_EQ(_Jib__UnSubclassWindow(h, original1), LONG_PTR(&_Jib__SubclassFunc));
    EXPECT_EQ(GetWindowLongPtr(h, GWL_WNDPROC), original1);
    SendMessage(h2, WM_SETTEXT, 0, LPARAM("Options"));
    EXPECT_EQ(GetWindowTextString(h2), CString("Options"));
    // The destroyed window's entry goes with it.
    second.DestroyWindow();
    Pump();
    EXPECT_EQ(_Jib__SubclassWindow(h), original1);
    EXPECT_EQ(_Jib__UnSubclassWindow(h, original1), LONG_PTR(&_Jib__SubclassFunc));
}

} // namespace
