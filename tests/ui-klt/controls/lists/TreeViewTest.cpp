// The tree view on a dialog: open and close notifications, leaves, child order, indents at every
// depth, the selection walk, swapping children with their subtrees, and the focus leaving.
#include "ListTestSupport.h"

#include <QScrollBar>

#include <gtest/gtest.h>

using namespace listtest;

namespace {

// Runs a tree view inside a shown dialog and checks its structure, texts and selection directly,
// and its notifications through the dialog's log. Each test builds a small tree with Child(), then
// opens, selects, swaps or indents items and compares the outcome. Tests of notifications drain
// the log after the set-up, then act, pump the event queue and count what arrived. The item
// pointers kept from building serve as identities, so a test can tell a moved item from a copy.
struct TreePage
{
    CListDlg dlg;
    CKLTTreeView* tree = new CKLTTreeView;
    TreePage()
    {
        // Attaching needs the placeholder that creating the dialog makes, so this order is fixed.
        dlg.CreateIndirect(&Template(), nullptr);
        tree->AttachToPlaceholder(kTree, &dlg);
        dlg.ShowWindow(SW_SHOW);
    }
    ~TreePage()
    {
        // The dialog's window is destroyed before the tree that stood in it; the page holds the
        // tree by plain pointer and frees it here.
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
        delete tree;
    }
    CKLTListItem* Child(CKLTListItem* parent, CKLTListItem* after, const char* text)
    {
        // A null parent makes a top-level item and a null predecessor puts the item first among
        // its siblings, so building in reading order means passing the previous sibling.
        CKLTListItem* item = tree->CreateChildItem(parent, after);
        item->setText(0, text);
        return item;
    }
};

TEST(TreeView, OpeningByTheDecorationReportsIt)
{
    TreePage page;
    CKLTListItem* top = page.Child(nullptr, nullptr, "top");
    page.Child(top, nullptr, "child");
    EXPECT_TRUE(page.tree->rootIsDecorated());
    page.dlg.Take();
    // The decoration sits left of the text, inside the indentation.
    const QRect r = page.tree->visualItemRect(top);
    // Half an indentation left of the text is the middle of the decoration: with an indentation of
    // 20 and the text starting at 20, the click lands at x = 10.
    Click(page.tree->viewport(), QPoint(r.left() - page.tree->indentation() / 2, r.center().y()));
    Pump();
    EXPECT_TRUE(page.tree->IsExpanded(top));
    auto opened = page.dlg.Of(WM_KLT_LIST_EXPANDED);
    ASSERT_EQ(opened.size(), 1u);
    // The note carries the item's pointer as its value and the control's id beside it, so a dialog
    // can tell both which list and which item.
    EXPECT_EQ(opened[0].value, LPARAM(top));
    EXPECT_EQ(opened[0].id, WPARAM(kTree));
    EXPECT_FALSE(top->IsShownClosed());
    page.dlg.Take();
    // The old rectangle still holds, since opening an item moves only the rows below it.
    Click(page.tree->viewport(), QPoint(r.left() - page.tree->indentation() / 2, r.center().y()));
    Pump();
    EXPECT_FALSE(page.tree->IsExpanded(top));
    ASSERT_EQ(page.dlg.Of(WM_KLT_LIST_COLLAPSED).size(), 1u);
    EXPECT_TRUE(top->IsShownClosed());
    // The program's own opening is not reported.
    page.dlg.Take();
    page.tree->Expand(top, TRUE);
    EXPECT_TRUE(page.tree->IsExpanded(top));
    EXPECT_TRUE(page.dlg.Take().empty());
}

TEST(TreeView, ALeafIsNeitherOpenedNorReported)
{
    TreePage page;
    CKLTListItem* top = page.Child(nullptr, nullptr, "leaf");
    // The child matters: without it the item would have nothing to open, and staying closed would
    // prove nothing about SetLeaf.
    page.Child(top, nullptr, "child");
    top->SetLeaf();
    page.dlg.Take();
    page.tree->expandItem(top); // as the toolkit does for the user
    Pump();
    EXPECT_FALSE(page.tree->IsExpanded(top));
    EXPECT_TRUE(page.dlg.Of(WM_KLT_LIST_EXPANDED).empty());
}

TEST(TreeView, ChildrenGoFirstOrAfterTheGivenChild)
{
    TreePage page;
    CKLTListItem* top = page.Child(nullptr, nullptr, "top");
    CKLTListItem* first = page.Child(top, nullptr, "first");
    // With no predecessor this child goes to the front and pushes "first" to index 1; "last",
    // placed after "first", then lands at index 2.
    CKLTListItem* second = page.Child(top, nullptr, "second");
    EXPECT_EQ(page.tree->GetChildAt(top, 0), second);
    EXPECT_EQ(page.tree->GetChildAt(top, 1), first);
    CKLTListItem* last = page.Child(top, first, "last");
    EXPECT_EQ(page.tree->GetChildAt(top, 2), last);
    // An index just past the end gives null rather than the last child.
    EXPECT_EQ(page.tree->GetChildAt(top, 3), nullptr);
    EXPECT_EQ(page.tree->GetParentItem(last), top);
    EXPECT_EQ(page.tree->GetParentItem(top), nullptr);
    page.Child(nullptr, top, "top2");
    // GetChildCount counts one level only, with null standing for the top, while GetCount takes in
    // every depth: 2 top-level items and 3 children make 5.
    EXPECT_EQ(page.tree->GetChildCount(nullptr), 2);
    EXPECT_EQ(page.tree->GetChildCount(top), 3);
    EXPECT_EQ(page.tree->GetCount(), 5);
}

TEST(TreeView, IndentPadsAColumnAtEveryDepthAndRemovesTheOldPadding)
{
    TreePage page;
    // The indent below goes to column 1, which needs a second column to exist.
    page.tree->setColumnCount(2);
    CKLTListItem* top = page.Child(nullptr, nullptr, "top");
    CKLTListItem* child = page.Child(top, nullptr, "child");
    CKLTListItem* grandchild = page.Child(child, nullptr, "grand");
    for (CKLTListItem* i : {top, child, grandchild})
        i->setText(1, "x");
    QString pad;
    const int n10 = page.tree->PadWithSpaces(10, pad);
    const int n30 = page.tree->PadWithSpaces(30, pad);
    page.tree->SetIndent(10, 1);
    for (CKLTListItem* i : {top, child, grandchild})
        EXPECT_EQ(i->text(1), QString(n10, ' ') + "x");
    // The new padding replaces the old: the texts must have n30 spaces, not n10 + n30, so the
    // earlier spaces have to be removed first.
    page.tree->SetIndent(30, 1);
    for (CKLTListItem* i : {top, child, grandchild})
        EXPECT_EQ(i->text(1), QString(n30, ' ') + "x");
    EXPECT_EQ(grandchild->text(0), "grand");
}

TEST(TreeView, SelectedItemsComeInPreOrderEachParentBeforeItsChildren)
{
    TreePage page;
    page.tree->SetMultiSelect(TRUE);
    CKLTListItem* a = page.Child(nullptr, nullptr, "a");
    CKLTListItem* b = page.Child(nullptr, a, "b");
    CKLTListItem* a1 = page.Child(a, nullptr, "a1");
    CKLTListItem* a2 = page.Child(a, a1, "a2");
    CKLTListItem* a21 = page.Child(a2, nullptr, "a21");
    // The items are selected out of order, so the result must come from walking the tree. a2 is
    // left out while its child a21 is selected, which shows that the walk also goes below an
    // unselected parent.
    for (CKLTListItem* i : {b, a21, a, a1})
        page.tree->SetSelected(i, TRUE);
    std::vector<CKLTListItem*> selected;
    page.tree->GetSelectedItems(selected);
    EXPECT_EQ(selected, (std::vector<CKLTListItem*>{a, a1, a21, b}));
}

TEST(TreeView, SwappingTheFirstAndLastChildKeepsEveryGrandchildWithItsParent)
{
    TreePage page;
    CKLTListItem* top = page.Child(nullptr, nullptr, "top");
    CKLTListItem* c0 = page.Child(top, nullptr, "c0");
    CKLTListItem* c1 = page.Child(top, c0, "c1");
    CKLTListItem* c2 = page.Child(top, c1, "c2");
    CKLTListItem* c3 = page.Child(top, c2, "c3");
    // Three of the children get one grandchild each, so a subtree that ended up under the wrong
    // parent would show.
    CKLTListItem* g1 = page.Child(c1, nullptr, "g1");
    CKLTListItem* g2 = page.Child(c2, nullptr, "g2");
    CKLTListItem* g3 = page.Child(c3, nullptr, "g3");
    page.tree->Expand(top, TRUE);
    // Qt drops an item's open state when the item is taken out of the tree. The two middle
    // children are opened to check that a swap around them leaves them open.
    page.tree->Expand(c1, TRUE);
    page.tree->Expand(c2, TRUE);
    // The order c0, c1, c2, c3 becomes c3, c1, c2, c0.
    ASSERT_TRUE(page.tree->SwapChildren(top, 0, 3));
    EXPECT_EQ(page.tree->GetChildAt(top, 0), c3);
    EXPECT_EQ(page.tree->GetChildAt(top, 1), c1);
    EXPECT_EQ(page.tree->GetChildAt(top, 2), c2);
    EXPECT_EQ(page.tree->GetChildAt(top, 3), c0);
    EXPECT_EQ(g1->parent(), c1);
    EXPECT_EQ(g2->parent(), c2);
    EXPECT_EQ(g3->parent(), c3);
    EXPECT_TRUE(c1->isExpanded());
    EXPECT_TRUE(c2->isExpanded());
    // The higher index may come first: c3, c1, c2, c0 becomes c3, c2, c1, c0.
    ASSERT_TRUE(page.tree->SwapChildren(top, 2, 1)); // neighbours
    EXPECT_EQ(page.tree->GetChildAt(top, 1), c2);
    EXPECT_EQ(page.tree->GetChildAt(top, 2), c1);
    // Equal indices or one past the end are refused with FALSE.
    EXPECT_FALSE(page.tree->SwapChildren(top, 1, 1));
    EXPECT_FALSE(page.tree->SwapChildren(top, 1, 9));
}

TEST(TreeView, FocusLeavingForAnotherControlIsReportedButNotForItsOwnParts)
{
    TreePage page;
    page.Child(nullptr, nullptr, "item");
    // The tree must hold the focus before it can lose it, and the log is drained afterwards so
    // that notes from gaining it do not count.
    page.tree->setFocus();
    Pump();
    page.dlg.Take();
    // Into the tree's own scroll bar and header: the focus stays.
    Click(page.tree->verticalScrollBar(), QPoint(2, 2));
    Pump();
    EXPECT_TRUE(page.dlg.Of(WM_KLT_LIST_FOCUSLEFT).empty());
    // Into the dialog's edit box.
    CWnd* edit = page.dlg.GetDlgItem(kEdit);
    ASSERT_NE(edit, nullptr);
    // One move of the focus must give exactly one note, and its value is 0 because it concerns the
    // whole list and no single item.
    edit->SetFocus();
    Pump();
    ASSERT_EQ(page.dlg.Of(WM_KLT_LIST_FOCUSLEFT).size(), 1u);
    EXPECT_EQ(page.dlg.Of(WM_KLT_LIST_FOCUSLEFT)[0].value, LPARAM(0));
}

} // namespace
