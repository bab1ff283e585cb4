// The window menu of a skinned dialog, as the user opens it: a click on the icon of the skinned
// caption opens the system menu below it, and choosing Close reaches the dialog as the system
// command SC_CLOSE, which the skin and the dialog handle as their close button does.
#include "SkinTestSupport.h"

#include "platform/res/Resources.h"
#include "platform/win/Menu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <vector>

namespace {

// A styled dialog that logs its system commands and chooses Close when the menu is up.
class SysMenuDialog : public TestDialog
{
public:
    SysMenuDialog() : TestDialog(kPlainTemplate) {}

    LRESULT OnEnterIdle(WPARAM reason, LPARAM menuWindow)
    {
        if (reason != MSGF_MENU || idles++ > 0)
            return 0;
        auto* mw = reinterpret_cast<HWND>(menuWindow);
        HMENU sys = ::GetSystemMenu(m_hWnd, FALSE);
        menuShown = ::IsWindowVisible(mw) != FALSE;
        ::GetWindowRect(mw, &menuRect);
        const int count = ::GetMenuItemCount(sys);
        for (int i = 0; i < count; ++i)
            items.push_back(::GetMenuItemID(sys, i));
        RECT close{};
        if (::GetMenuItemRect(m_hWnd, sys, UINT(count - 1), &close)) {
            POINT p{(close.left + close.right) / 2, (close.top + close.bottom) / 2};
            ::ScreenToClient(mw, &p);
            QTest::mouseClick(GetWindowWidget(mw), Qt::LeftButton, {}, QPoint(p.x, p.y));
        }
        ::EndMenu(); // nothing more when the click already ended it
        return 0;
    }
    void OnSysCommand(UINT id, LPARAM l)
    {
        commands.push_back(id);
        CKLTDialog::OnSysCommand(id, l);
    }

    int idles = 0;
    bool menuShown = false;
    RECT menuRect{};
    std::vector<UINT> items;
    std::vector<UINT> commands;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SysMenuDialog, TestDialog)
    ON_MESSAGE(WM_ENTERIDLE, &SysMenuDialog::OnEnterIdle)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

} // namespace

TEST(SkinSystemMenuTest, ClickOnTheIconOpensTheWindowMenuAndCloseSendsScClose)
{
    RegisterSkinTestTemplates();
    SysMenuDialog dlg;
    ASSERT_TRUE(dlg.Create(kPlainTemplate, nullptr));
    // The program's dialogs carry the application icon, which the skin shows as the menu button.
    dlg.SendMessage(WM_SETICON, ICON_SMALL, LPARAM(::LoadIcon(nullptr, IDI_WINLOGO)));
    dlg.ShowWindow(SW_SHOW);
    QWidget* frame = GetWindowOuterWidget(dlg.m_hWnd);
    ASSERT_TRUE(frame);
    ShotOfSkinnedWindow(dlg.m_hWnd); // painted once
    const QPoint onIcon(12, 12);
    CRect window = WindowRectOf(dlg.m_hWnd);
    ASSERT_EQ(::SendMessage(dlg.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(window.left + 12, window.top + 12)), HTSYSMENU);

    QTest::mousePress(frame, Qt::LeftButton, {}, onIcon);
    QTest::mouseRelease(frame, Qt::LeftButton, {}, onIcon);
    EXPECT_EQ(dlg.idles, 1);
    EXPECT_TRUE(dlg.menuShown);
    // The dialog's short window menu, below the icon at the window's left edge.
    EXPECT_EQ(dlg.items, (std::vector<UINT>{SC_MOVE, 0, SC_CLOSE}));
    POINT clientOrigin{0, 0};
    ::ClientToScreen(dlg.m_hWnd, &clientOrigin);
    EXPECT_EQ(dlg.menuRect.left, window.left);
    // The flat menu theme places every menu window one pixel higher (its frame is one pixel
    // thinner than the system's).
    EXPECT_EQ(dlg.menuRect.top, clientOrigin.y - 1);

    PumpUntil([&] { return dlg.cancels > 0; });
    ASSERT_FALSE(dlg.commands.empty());
    EXPECT_EQ(dlg.commands.front() & 0xFFF0, SC_MOUSEMENU);
    EXPECT_EQ(dlg.commands.back(), SC_CLOSE);
    EXPECT_EQ(dlg.cancels, 1) << "SC_CLOSE closes the dialog as Cancel, as its close button does";
    EXPECT_EQ(GetOpenMenuWindow(), nullptr);
    dlg.DestroyWindow();
}

TEST(SkinSystemMenuTest, AltSpaceInAControlOpensTheDialogsWindowMenu)
{
    RegisterSkinTestTemplates();
    SysMenuDialog dlg;
    ASSERT_TRUE(dlg.Create(kPlainTemplate, nullptr));
    dlg.ShowWindow(SW_SHOW);
    HWND edit = ::GetDlgItem(dlg.m_hWnd, 1002);
    ASSERT_TRUE(edit);
    QWidget* frame = GetWindowOuterWidget(dlg.m_hWnd);
    frame->activateWindow();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == frame; }));
    ::SetFocus(edit);
    ASSERT_EQ(::GetFocus(), edit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(dlg.idles, 1);
    EXPECT_EQ(dlg.items, (std::vector<UINT>{SC_MOVE, 0, SC_CLOSE}));
    PumpUntil([&] { return dlg.cancels > 0; });
    ASSERT_FALSE(dlg.commands.empty());
    EXPECT_EQ(dlg.commands.front(), SC_KEYMENU);
    EXPECT_EQ(dlg.commands.back(), SC_CLOSE);
    EXPECT_EQ(dlg.cancels, 1);
    EXPECT_EQ(GetWindowTextString(edit), "Dome 7") << "the space did not reach the edit";
    dlg.DestroyWindow();
}
