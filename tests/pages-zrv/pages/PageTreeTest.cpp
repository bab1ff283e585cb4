// The page interface and the container without windows: paths, leaf answers, adding and removing,
// neighbours, the re-entry guard.
#include "tests/pages-zrv/pages/PageTestSupport.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

// A container that stands alone (no dialog), as a node of a tree built in code.
class Node : public ZRV_MultiPage
{
public:
    explicit Node(const std::string& name) : ZRV_MultiPage(nullptr, name, 0) {}
    void SyncSelector() override {}
};

class Leaf : public CVimco_ZRV_Page
{
public:
    explicit Leaf(const std::string& name) : CVimco_ZRV_Page(nullptr, name, 0) {}
};

} // namespace

TEST(PagePaths, FullNamesJoinTheNamesBelowTheRoot)
{
    Node root("Main");
    auto* settings = new Node("Settings");
    auto* input = new Leaf("Input 1");
    ASSERT_TRUE(root.AddPage(settings, -1));
    ASSERT_TRUE(settings->AddPage(input, -1));

    EXPECT_EQ(root.GetFullName(), "");
    EXPECT_EQ(settings->GetFullName(), "Settings");
    EXPECT_EQ(input->GetFullName(), "Settings.Input 1");
    EXPECT_EQ(input->GetActiveLeafPath(), "Settings.Input 1");
    EXPECT_EQ(input->GetCurrentPath(), "");
    EXPECT_EQ(root.GetActiveLeafPath(), "Settings.Input 1");
    EXPECT_EQ(root.GetCurrentPath(), "Settings");
    EXPECT_EQ(input->GetRoot(), &root);
    EXPECT_EQ(input->GetIndexInParent(), 0);
    EXPECT_EQ(root.GetIndexInParent(), -1);
    EXPECT_EQ(root.GetTotalPageCount(), 2);

    EXPECT_EQ(root.FindPage("Settings"), settings);
    EXPECT_EQ(root.FindPage("Settings.Input 1"), input);
    EXPECT_EQ(root.FindPage("Settings.Input 1.More"), nullptr);
    EXPECT_EQ(root.FindPage("Nothing"), nullptr);

    EXPECT_EQ(input->GetRelativePath("Settings.Input 1"), "");
    EXPECT_EQ(settings->GetRelativePath("Settings.Input 1"), "Input 1");
    EXPECT_EQ(settings->GetRelativePath("Other.Input 1"), "");
    EXPECT_EQ(ZRV_FirstPathComponent("a.b.c"), "a");
    EXPECT_EQ(ZRV_RestOfPath("a.b.c"), "b.c");
    EXPECT_EQ(ZRV_RestOfPath("a"), "");
    EXPECT_TRUE(ZRV_AbstractPage::IsValidName("Mode_3-a"));
    EXPECT_FALSE(ZRV_AbstractPage::IsValidName("Mode 3"));

    std::vector<std::string> visited;
    static std::vector<std::string>* sink;
    sink = &visited;
    root.ForEachPage([](ZRV_AbstractPage* page, DWORD) -> BOOL {
        sink->push_back(page->GetName());
        return TRUE;
    }, 0);
    EXPECT_EQ(visited, (std::vector<std::string>{"Main", "Settings", "Input 1"}));
    root.RemoveAllPages();
}

TEST(PagePaths, LeafAnswersAndAPageWithoutParent)
{
    Leaf leaf("Alone");
    Leaf other("Other");
    EXPECT_FALSE(leaf.AddPage(&other, -1));
    EXPECT_FALSE(leaf.RemovePage(0));
    EXPECT_TRUE(leaf.RemoveAllPages());
    EXPECT_FALSE(leaf.SelectPage("x"));
    EXPECT_FALSE(leaf.SelectPageAt(0));
    EXPECT_EQ(leaf.GetCurrentIndex(), -1);
    EXPECT_FALSE(leaf.IsMultiPage());
    EXPECT_EQ(leaf.GetPage(0), nullptr);
    EXPECT_EQ(leaf.GetActiveLeaf(), &leaf);
    EXPECT_TRUE(leaf.ShowCurrentPage(TRUE, TRUE));
    // History lives at a root container; a lone leaf has none.
    EXPECT_FALSE(leaf.GoBack());
    EXPECT_FALSE(leaf.GoForward());
    EXPECT_EQ(leaf.GetBackCount(), -1);
    EXPECT_EQ(leaf.GetForwardCount(), -1);
    leaf.ClearHistory();
    // Without a parent there is no window to create it in.
    EXPECT_FALSE(leaf.CreatePageWindow());
    EXPECT_FALSE(leaf.HasWindow());
    // An all-zero rectangle is only stored.
    leaf.SetRect(CRect(0, 0, 0, 0));
    EXPECT_TRUE(leaf.GetRect().IsRectNull());
    // The base report writes nothing and needs no view.
    leaf.WriteReport(ReportContext{});
}

TEST(PageContainer, AddingAndRemovingKeepTheCurrentChild)
{
    Node root("Main");
    EXPECT_EQ(root.GetCurrentIndex(), -1);
    EXPECT_FALSE(root.AddPage(nullptr, -1));
    ASSERT_TRUE(root.AddPage(new Leaf("A"), -1));
    EXPECT_EQ(root.GetCurrentIndex(), 0); // the first page is current before anything is shown
    ASSERT_TRUE(root.AddPage(new Leaf("B"), 1)); // index == count appends
    auto* beyond = new Leaf("X");
    EXPECT_FALSE(root.AddPage(beyond, 3)); // count + 1
    EXPECT_EQ(beyond->GetParent(), nullptr);
    delete beyond;
    ASSERT_TRUE(root.SelectPageAt(1));
    ASSERT_TRUE(root.AddPage(new Leaf("Z"), 0)); // before the current child
    EXPECT_EQ(root.GetCurrentIndex(), 2);
    EXPECT_EQ(root.GetCurrentPage()->GetName(), "B");
    EXPECT_EQ(root.GetPage(0)->GetName(), "Z");

    EXPECT_FALSE(root.RemovePage(3));
    ASSERT_TRUE(root.RemovePage(2)); // the current one
    EXPECT_EQ(root.GetCurrentIndex(), 0);
    ASSERT_TRUE(root.RemovePage(0));
    ASSERT_TRUE(root.RemovePage(0));
    EXPECT_EQ(root.GetCurrentIndex(), -1);
    EXPECT_EQ(root.GetPageCount(), 0);
}

TEST(PageContainer, DestructorLeavesPagesToTheOwner)
{
    auto* leaf = new Leaf("Kept");
    {
        Node container("Box");
        container.AddPage(leaf, -1);
    }
    EXPECT_EQ(leaf->GetName(), "Kept");
    delete leaf;
}

TEST(PageContainer, TreeAndTabContainersTakePagesOnlyWithAnEntry)
{
    CTreeMultiPage tree(nullptr, "Settings", 139);
    ZRV_MFCTabMultiPage tabs(nullptr, "Tabs", 0);
    Leaf leaf("Loose");
    EXPECT_FALSE(tree.AddPage(&leaf, -1));
    EXPECT_FALSE(tabs.AddPage(&leaf, -1));
    EXPECT_EQ(tree.GetPageCount(), 0);
    EXPECT_EQ(tabs.GetPageCount(), 0);
    EXPECT_FALSE(tabs.AddTab(nullptr, "Nothing", -1));
    EXPECT_TRUE(tree.AddItem(nullptr, "Heading", 0, -1));
    EXPECT_EQ(tree.GetPageCount(), 0);
    EXPECT_EQ(tree.GetEntries().size(), 1u);
    // An entry index beyond the end is refused before the page is taken.
    auto* page = new Leaf("Late");
    TVITEM item;
    EXPECT_FALSE(tree.InsertItem(page, &item, 0, 5));
    EXPECT_EQ(tree.GetPageCount(), 0);
    delete page;
    tree.RemoveAllPages();
}

TEST(PageContainer, NeighboursWithinAndAcrossLevels)
{
    Node root("Main");
    auto* x = new Node("X");
    auto* y = new Node("Y");
    auto* empty = new Node("Empty");
    root.AddPage(x, -1);
    root.AddPage(y, -1);
    root.AddPage(empty, -1);
    auto* a = new Leaf("a");
    auto* b = new Leaf("b");
    auto* c = new Leaf("c");
    auto* d = new Leaf("d");
    x->AddPage(a, -1);
    x->AddPage(b, -1);
    y->AddPage(c, -1);
    y->AddPage(d, -1);

    // Within one container: no wrap-around.
    x->SelectPageAt(1);
    EXPECT_EQ(x->FindNeighbour(TRUE, FALSE), nullptr);
    EXPECT_EQ(x->FindNeighbour(FALSE, FALSE), a);
    EXPECT_EQ(empty->FindNeighbour(TRUE, FALSE), nullptr);

    // Across levels: the last leaf of one branch leads to the first leaf of the next.
    root.SelectPageAt(0);
    EXPECT_EQ(root.FindNeighbour(TRUE, TRUE), c);
    EXPECT_TRUE(root.HasNextPage(TRUE));
    root.SelectPageAt(1);
    y->SelectPageAt(0);
    EXPECT_EQ(root.FindNeighbour(FALSE, TRUE), b);
    // The search stays below the page asked.
    EXPECT_EQ(y->FindNeighbour(FALSE, TRUE), nullptr);
    // From the last leaf of the last branch there is nothing further.
    y->SelectPageAt(1);
    root.SelectPageAt(1);
    EXPECT_EQ(y->FindNeighbour(TRUE, TRUE), nullptr);
    // A container whose active leaf is itself has no neighbour across levels.
    EXPECT_EQ(empty->FindNeighbour(TRUE, TRUE), nullptr);
    root.RemoveAllPages();
}

TEST(PageContainer, RemovingAPageBeforeTheCurrentKeepsItCurrent)
{
    Node box("Box");
    auto* p = new Leaf("p");
    auto* q = new Leaf("q");
    auto* r = new Leaf("r");
    box.AddPage(p, -1);
    box.AddPage(q, -1);
    box.AddPage(r, -1);
    box.SelectPageAt(2);
    ASSERT_TRUE(box.RemovePage(0));
    EXPECT_EQ(box.GetCurrentIndex(), 1);
    EXPECT_EQ(box.GetCurrentPage(), r);
    EXPECT_EQ(box.FindNeighbour(TRUE, FALSE), nullptr);
    EXPECT_EQ(box.FindNeighbour(FALSE, FALSE), q);
    box.RemoveAllPages();
}

TEST(ReentryGuard, ScopesRaiseTheCountForTheirLifetime)
{
    ZRV_ReentryCounter counter;
    EXPECT_EQ(counter.GetCount(), 0);
    {
        ZRV_ReentryScope outer(counter);
        EXPECT_EQ(counter.GetCount(), 1);
        {
            ZRV_ReentryScope inner(counter);
            EXPECT_EQ(counter.GetCount(), 2);
        }
        EXPECT_EQ(counter.GetCount(), 1);
    }
    EXPECT_EQ(counter.GetCount(), 0);
}

TEST(PageModule, SwitchesReturnTheValueSet)
{
    EXPECT_TRUE(ZRV_GetDestroyHiddenPageWindows());
    EXPECT_EQ(ZRV_GetHistoryLimit(), 100);
    EXPECT_EQ(ZRV_SetHistoryLimit(7), 7);
    EXPECT_EQ(ZRV_SetHistoryLimit(100), 100);
    EXPECT_EQ(ZRV_SetDestroyHiddenPageWindows(TRUE), TRUE);
}
