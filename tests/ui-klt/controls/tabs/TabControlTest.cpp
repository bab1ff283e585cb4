// The in-house tab control on a dialog through its wrapper: tabs added and deleted with the
// selection kept on its tab, the notification for clicks (also on the selected tab) and for the
// arrow keys that stop at the ends, and a screenshot of the row.
#include "ui-klt/wrappers/TabWrappers.h"

#include "platform/win/Dialog.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kTemplate = 0x7E30;
constexpr int kTabs = 501;

const DialogTemplate& Template()
{
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = kTemplate;
        d.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        d.cx = 200;
        d.cy = 60;
        DialogControlTemplate c;
        c.className = "SysTabControl32";
        c.id = kTabs;
        c.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        c.x = 0;
        c.y = 0;
        c.cx = 200;
        c.cy = 40;
        d.controls = {c};
        return d;
    }();
    return t;
}

class CTabDlg : public CDialog
{
public:
    std::vector<LPARAM> chosen;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_KLT_TAB_SELECT && wParam == WPARAM(kTabs))
            chosen.push_back(lParam);
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
};

struct TabPage
{
    CTabDlg dlg;
    CTabCtrlWrapper tabs;
    bool attached = false;
    TabPage() { attached = dlg.CreateIndirect(&Template(), nullptr) && tabs.Attach(kTabs, &dlg); }
    ~TabPage()
    {
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
    }
    void ClickTab(int index)
    {
        const CRect r = tabs->GetTab(index)->rect;
        const QPoint at(r.CenterPoint().x, r.bottom - 3);
        QWidget* w = tabs->GetWidget();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
};

TEST(TabControl, TheWrapperAddsTabsToAnEmptyControlEachAsWideAsItsCaption)
{
    TabPage page;
    ASSERT_TRUE(page.attached);
    EXPECT_TRUE(page.tabs.AddTab("Camera", 10));
    EXPECT_TRUE(page.tabs.AddTab("A much longer caption", 20));
    ASSERT_EQ(page.tabs->GetItemCount(), 2);
    const auto* first = page.tabs->GetTab(0);
    const auto* second = page.tabs->GetTab(1);
    EXPECT_GT(first->captionSize.cx, 20);
    EXPECT_GT(second->captionSize.cx, first->captionSize.cx);
    EXPECT_EQ(first->rect.Width(), first->captionSize.cx + 2 * first->pictureSize.cx);
    EXPECT_FALSE(page.tabs.AddTabsFormatted(0xFFF0, 2, 1));
    EXPECT_EQ(page.tabs->GetItemCount(), 2);
}

TEST(TabControl, InsertAndDeleteKeepTheSelectionOnItsTab)
{
    TabPage page;
    ASSERT_TRUE(page.attached);
    CKLTTabControl* tabs = page.tabs.Ctrl();
    tabs->InsertItem(1, "one", -1, -1);
    tabs->InsertItem(2, "two", -1, -1);
    tabs->InsertItem(3, "three", -1, -1);
    EXPECT_FALSE(tabs->InsertItem(4, "four", -1, 99)); // no tab 99 to insert before
    EXPECT_TRUE(tabs->InsertItem(2, "again", -1, -1)); // the same item data is kept
    EXPECT_EQ(tabs->GetItemCount(), 4);
    ASSERT_TRUE(tabs->SelectItem(3));
    EXPECT_EQ(tabs->GetCurSel(), 2);
    EXPECT_TRUE(tabs->DeleteItem(2)); // the first tab with data 2
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_EQ(tabs->GetItemData(tabs->GetCurSel()), LPARAM(3));
    EXPECT_TRUE(tabs->DeleteItem(3)); // the selected tab goes: no selection
    EXPECT_EQ(tabs->GetCurSel(), -1);
    tabs->SelectItem(2);
    EXPECT_TRUE(tabs->DeleteAllItems());
    EXPECT_EQ(tabs->GetCurSel(), -1);
    page.dlg.UpdateWindow(); // drawing with nothing left reads no tab
}

TEST(TabControl, ClicksAndArrowKeysNotifyTheParent)
{
    TabPage page;
    ASSERT_TRUE(page.attached);
    page.tabs.AddTab("One", 11);
    page.tabs.AddTab("Two", 22);
    page.tabs.AddTab("Three", 33);
    page.dlg.ShowWindow(SW_SHOW);
    page.tabs->SelectItem(11); // the program's choice: no notification
    EXPECT_TRUE(page.dlg.chosen.empty());
    page.ClickTab(1);
    page.ClickTab(1); // the selected tab again
    EXPECT_EQ(page.dlg.chosen, (std::vector<LPARAM>{22, 22}));
    EXPECT_EQ(page.tabs->GetCurSel(), 1);
    page.dlg.chosen.clear();
    const HWND h = page.tabs->m_hWnd;
    ::SendMessage(h, WM_KEYDOWN, VK_RIGHT, 0);
    ::SendMessage(h, WM_KEYDOWN, VK_RIGHT, 0); // at the end: nothing
    ::SendMessage(h, WM_KEYDOWN, VK_LEFT, 0);
    ::SendMessage(h, WM_KEYDOWN, VK_UP, 0);
    ::SendMessage(h, WM_KEYDOWN, VK_UP, 0); // at the start: nothing
    EXPECT_EQ(page.dlg.chosen, (std::vector<LPARAM>{33, 22, 11}));

    const QImage shot = page.tabs->GetWidget()->grab().toImage();
    const QString dir = QStringLiteral(VIMCO_TEST_OUTPUT_DIR) + "/screenshots";
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + "/tab_control.png"));
}

} // namespace
