// The check-list box on a dialog through its wrapper: parents derived from their children, a
// parent's click setting every descendant, refused clicks, the top index clamped, and a
// selection that never points at a freed or moved item.
#include "ui-klt/wrappers/TabWrappers.h"

#include "platform/win/Dialog.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kTemplate = 0x7E32;
constexpr int kBox = 701;

const DialogTemplate& Template()
{
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = kTemplate;
        d.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        d.cx = 150;
        d.cy = 80;
        DialogControlTemplate c;
        c.className = "Static";
        c.id = kBox;
        c.style = WS_CHILD | WS_VISIBLE;
        c.x = 5;
        c.y = 5;
        c.cx = 140;
        c.cy = 70;
        d.controls = {c};
        return d;
    }();
    return t;
}

class CBoxDlg : public CDialog
{
public:
    std::vector<LPARAM> clicks;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_KLT_CHECKLISTBOX_CLICK && wParam == WPARAM(kBox))
            clicks.push_back(lParam);
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
};

void Pump()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE))
            DispatchMessage(&msg);
    }
}

struct BoxPage
{
    CBoxDlg dlg;
    CKLTVizListBoxWrapper box;
    bool attached = false;
    BoxPage()
    {
        attached = dlg.CreateIndirect(&Template(), nullptr) && box.Attach(kBox, &dlg);
        dlg.ShowWindow(SW_SHOW);
    }
    ~BoxPage()
    {
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
    }
    CCheckList& List() { return box->List(); }
    // A click on the check box of a row (0 = the top visible row).
    void ClickBox(int row)
    {
        CCheckList& list = List();
        CCheckListItem* item = list.GetItem(row);
        CCheckControl* surface = list.Surface();
        const int visible = row - surface->m_topRow;
        const int x = (item->level - 1) * list.m_checkCellWidth + 5 + 3;
        const int y = visible * list.m_rowHeight + 5 + 3;
        surface->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    }
};

TEST(CheckListBox, ParentsFollowTheirChildren)
{
    BoxPage page;
    ASSERT_TRUE(page.attached);
    EXPECT_EQ(page.box.GetWrapperName(), CString("CKLTVizListBoxWrapper"));
    CCheckList& list = page.List();
    EXPECT_EQ(list.m_checkCellWidth, 17); // 11-pixel pictures
    CCheckListItem* parent = list.AddItem("Parent", nullptr, 0, 1);
    list.AddItem("a", parent, 1, 2);
    list.AddItem("b", parent, 1, 3);
    list.AddItem("c", parent, 0, 4);
    CCheckListItem* other = list.AddItem("Other", nullptr, 0, 5);
    list.AddItem("x", other, 3, 6);
    list.AddItem("y", other, 3, 7);
    EXPECT_EQ(list.GetChildCount(nullptr), 7);
    EXPECT_EQ(list.AddItem("bad", nullptr, 4, 0), nullptr);

    ASSERT_EQ(list.SetCheck(3, 2), 0); // c partly checked: 1, 1, 2 -> checked
    EXPECT_EQ(list.GetCheck(0), 1);
    ASSERT_EQ(list.SetCheck(5, 3), 0); // only disabled children -> partly checked
    EXPECT_EQ(list.GetCheck(4), 2);
    EXPECT_EQ(list.SetCheck(0, 0), 0); // a parent set by program: children unchanged
    EXPECT_EQ(list.GetCheck(1), 1);
    EXPECT_EQ(list.SetCheck(9, 1), -1);
    EXPECT_EQ(list.SetCheck(1, 4), -1);
    EXPECT_EQ(list.GetCheck(-2), -1);
}

TEST(CheckListBox, AParentClickSetsEveryDescendantAndRefusedClicksPostNothing)
{
    BoxPage page;
    ASSERT_TRUE(page.attached);
    CCheckList& list = page.List();
    CCheckListItem* parent = list.AddItem("Parent", nullptr, 0, 1);
    CCheckListItem* child = list.AddItem("child", parent, 0, 2);
    list.AddItem("grandchild", child, 3, 3);
    list.AddItem("Middle", nullptr, 2, 4);
    page.ClickBox(0);
    Pump();
    EXPECT_EQ(list.GetCheck(0), 1);
    EXPECT_EQ(list.GetCheck(1), 1);
    EXPECT_EQ(list.GetCheck(2), 1); // disabled ones too
    ASSERT_EQ(page.dlg.clicks.size(), 1u);
    EXPECT_EQ(page.dlg.clicks[0], LPARAM(0));
    // The host never selects on a click.
    EXPECT_EQ(list.GetCurSel(), -1);
    page.dlg.clicks.clear();
    page.ClickBox(3); // partly checked: refused
    Pump();
    EXPECT_EQ(list.GetCheck(3), 2);
    EXPECT_TRUE(page.dlg.clicks.empty());
    // Below the last item: posted with a row past the end.
    list.Surface()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 4 * list.m_rowHeight + 7));
    Pump();
    ASSERT_EQ(page.dlg.clicks.size(), 1u);
    EXPECT_GE(page.dlg.clicks[0], LPARAM(4));

    const QImage shot = list.Surface()->GetWidget()->grab().toImage();
    const QString dir = QStringLiteral(VIMCO_TEST_OUTPUT_DIR) + "/screenshots";
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + "/check_list_box.png"));
}

TEST(CheckListBox, TopIndexAndSelectionStaySound)
{
    BoxPage page;
    ASSERT_TRUE(page.attached);
    CCheckList& list = page.List();
    for (int i = 0; i < 20; ++i)
        list.AddItem("row", nullptr, 0, i);
    CCheckControl* surface = list.Surface();
    ASSERT_GT(surface->m_visibleRows, 0);
    ASSERT_LT(surface->m_visibleRows, 20);
    EXPECT_EQ(list.SetTopIndex(100), -1);
    EXPECT_EQ(list.SetTopIndex(19), 0);
    EXPECT_EQ(list.GetTopIndex(), 20 - surface->m_visibleRows);
    // Clicks in the partly visible bottom row never scroll past the last page.
    for (int i = 0; i < 5; ++i)
        surface->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, surface->m_visibleRows * list.m_rowHeight + 2));
    EXPECT_EQ(list.GetTopIndex(), 20 - surface->m_visibleRows);
    list.SetTopIndex(0);

    ASSERT_EQ(list.SetCurSel(5), 0);
    EXPECT_EQ(list.GetCurSel(), 5);
    ASSERT_EQ(list.RemoveItem(2), 0); // an item above: the selection moves up with its item
    EXPECT_EQ(list.GetCurSel(), 4);
    EXPECT_EQ(list.GetItem(4)->data, 5);
    ASSERT_EQ(list.RemoveItem(4), 0); // the selected item itself
    EXPECT_EQ(list.GetCurSel(), -1);
    list.SetCurSel(1);
    list.ResetContent();
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_EQ(list.GetChildCount(nullptr), 0);
    list.AddItem("fresh", nullptr, 0, 0);
    page.ClickBox(0); // no stale selected item to write to
    Pump();
    EXPECT_EQ(list.GetCheck(0), 1);
}

} // namespace
