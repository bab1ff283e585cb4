// The tab and tree page containers on the in-house controls: one tab per page however often the
// control is rebuilt, removal by page whatever the tab's position (with the selection kept
// sound), the user's tab choice selecting its page, and the tree built from entries by level.
#include "PageTestSupport.h"

#include "pages-zrv/pages/ZRV_CFCMultiPage.h"
#include "ui-klt/controls/lists/KLTTreeView.h"
#include "ui-klt/wrappers/TabWrappers.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

// The item data the containers give a page's tab or item.
LPARAM Data(ZRV_AbstractPage* page) { return LPARAM(page); }

class CFCTabs : public CDialog, public CTabMultiPage
{
public:
    explicit CFCTabs(const std::string& name = "Tabs") : CTabMultiPage(this, name, int(kTabTemplate)) {}
    ~CFCTabs() override { RemoveAllPages(); }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_tabs.Attach(kTabId, this);
        AttachTab(&m_tabs);
        return TRUE;
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_KLT_TAB_SELECT)
            OnSelChange();
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
    CKLTTabControl* Tabs() { return m_tabs.Ctrl(); }
    CTabCtrlWrapper m_tabs;
};

class CfcPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestTemplates();
        Log().clear();
    }
};

TEST_F(CfcPages, TabContainerKeepsOneTabPerPageAndFollowsTheUsersChoice)
{
    TestMain main;
    auto* tabs = new CFCTabs;
    auto* one = new TestPage("One");
    auto* two = new TestPage("Two");
    auto* three = new TestPage("Three");
    ASSERT_TRUE(tabs->AddTab(one, "First", -1));
    ASSERT_TRUE(tabs->AddTab(three, "Third", -1));
    ASSERT_TRUE(main.AddPage(tabs, -1));
    ASSERT_TRUE(main.CreateHost());
    ASSERT_TRUE(main.SelectPageAt(0));
    CKLTTabControl* ctrl = tabs->Tabs();
    ASSERT_NE(ctrl, nullptr);
    ASSERT_EQ(ctrl->GetItemCount(), 2);
    EXPECT_EQ(ctrl->GetCurSel(), 0);
    // Each tab is as wide as its caption.
    EXPECT_GT(ctrl->GetTab(0)->captionSize.cx, 5);

    ASSERT_TRUE(tabs->AddTab(two, "Second", 1));
    ASSERT_EQ(ctrl->GetItemCount(), 3);
    EXPECT_EQ(ZRV_FindTabItemByData(ctrl, Data(two)), 1);
    tabs->AttachTab(&tabs->m_tabs); // attaching again: still one tab per page
    EXPECT_EQ(ctrl->GetItemCount(), 3);

    // An index past the end is refused before the page is taken.
    auto* late = new TestPage("Late");
    EXPECT_FALSE(tabs->AddTab(late, "Late", 7));
    EXPECT_EQ(tabs->GetPageCount(), 3);
    delete late;

    // The user's click selects the page; clicking the selected tab again changes nothing.
    const CRect r = ctrl->GetTab(2)->rect;
    ctrl->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.CenterPoint().x, r.bottom - 3));
    EXPECT_EQ(tabs->GetCurrentIndex(), 2);
    EXPECT_TRUE(three->HasWindow());
    ctrl->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.CenterPoint().x, r.bottom - 3));
    EXPECT_EQ(tabs->GetCurrentIndex(), 2);

    // Removing the middle page takes its tab; the selection stays on the third page's tab.
    ASSERT_TRUE(tabs->RemovePage(1));
    ASSERT_EQ(ctrl->GetItemCount(), 2);
    EXPECT_EQ(ZRV_FindTabItemByData(ctrl, Data(two)), -1);
    ASSERT_GE(ctrl->GetCurSel(), 0);
    EXPECT_EQ(ctrl->GetItemData(ctrl->GetCurSel()), Data(three));
    tabs->OnSelChange();
    EXPECT_EQ(tabs->GetCurrentPage(), three);

    // Removing the page of the selected tab leaves no selection to misread.
    ASSERT_TRUE(tabs->RemovePage(1));
    tabs->OnSelChange();
    EXPECT_EQ(ctrl->GetItemCount(), 1);
    EXPECT_TRUE(tabs->RemoveAllPages());
    EXPECT_EQ(ctrl->GetItemCount(), 0);
    main.RemoveAllPages();
}

TEST_F(CfcPages, TreeContainerBuildsItemsByLevelAndLeavesTooDeepEntriesOut)
{
    ZRV_CFCTreeMultiPage tree(nullptr, "Settings", 139);
    auto* a = new TestPage("A");
    auto* a1 = new TestPage("A1");
    auto* b = new TestPage("B");
    auto* deep = new TestPage("Deep");
    ASSERT_TRUE(tree.AddItem(nullptr, "Heading", 0, -1));
    ASSERT_TRUE(tree.AddItem(a, "A", 1, -1));
    ASSERT_TRUE(tree.AddItem(a1, "A1", 2, -1));
    ASSERT_TRUE(tree.AddItem(b, "B", 0, -1));
    ASSERT_TRUE(tree.AddItem(deep, "Deep", 2, -1)); // B has no children: too deep
    EXPECT_FALSE(tree.AddItem(nullptr, "Late", 0, 9));
    EXPECT_EQ(tree.GetPageCount(), 4);

    CKLTTreeView view;
    tree.AttachTree(&view);
    CKLTListItem* heading = view.GetFirstItem();
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(0), "Heading");
    CKLTListItem* itemA = view.GetChildItem(heading);
    ASSERT_NE(itemA, nullptr);
    EXPECT_EQ(itemA->GetItemData(), Data(a));
    EXPECT_EQ(view.GetChildItem(itemA)->GetItemData(), Data(a1));
    CKLTListItem* itemB = view.GetNextItem(heading);
    ASSERT_NE(itemB, nullptr);
    EXPECT_EQ(itemB->GetItemData(), Data(b));
    EXPECT_EQ(view.GetChildCount(itemB), 0);
    EXPECT_EQ(ZRV_FindListItemByPage(&view, deep, nullptr), nullptr);
    EXPECT_EQ(ZRV_FindListItemByPage(&view, a1, nullptr), view.GetChildItem(itemA));
    EXPECT_EQ(view.GetCount(), 4);

    tree.OnItemExpanded(TRUE, itemA);
    ASSERT_NE(tree.FindEntryByItem(itemA), nullptr);
    EXPECT_TRUE(tree.FindEntryByItem(itemA)->expanded);
    tree.AttachTree(&view); // rebuilt: the entry's item opens again
    EXPECT_TRUE(view.IsExpanded(ZRV_FindListItemByPage(&view, a, nullptr)));
    tree.AttachTree(nullptr);
    tree.RemoveAllPages();
}

} // namespace
