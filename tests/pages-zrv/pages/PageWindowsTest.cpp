// Page windows: showing one page at a time, selection by path and by index, history, the tree
// container on the navigator template and the tab container.
#include "tests/pages-zrv/pages/PageTestSupport.h"
#include "tests/platform/win/WinTestSupport.h"

#include <QFileInfo>
#include <QImage>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace pagetest;

namespace {

// Gives each test its own main container and an empty log. Tests build the page tree first, then
// call CreateHost, then select a page, which is what creates the page's window.
class PageWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestTemplates();
        // The log is shared by the whole program, so entries of the test before would spoil the
        // counts.
        Log().clear();
        main = new TestMain;
    }
    void TearDown() override
    {
        // Pages go first, while the main window still exists, then the window, then the object. A
        // test stopped by a failed assertion before CreateHost has no window, hence the check. The
        // pump at the end handles what the destruction left in the queue.
        main->RemoveAllPages();
        if (main->GetSafeHwnd())
            main->DestroyWindow();
        delete main;
        wintest::Pump();
    }

    // The navigator of the program's example family: two headings holding 2 and 1 pages.
    TestNavigator* AddNavigator()
    {
        // Entries are numbered 0 Camera, 1 a, 2 b, 3 Lens, 4 c, while the pages are 0 a, 1 b, 2 c.
        // An entry's text is not the page's name: b shows as "Setting Group 2" but its path is
        // "Settings.Input 1". EXPECT is used because ASSERT cannot stand in a function that
        // returns a value.
        auto* nav = new TestNavigator;
        a = new TestPage("Camera Setting Group 1");
        b = new TestPage("Input 1");
        c = new TestPage("Lens Setting Group 1");
        EXPECT_TRUE(nav->AddItem(nullptr, "Camera", 0, -1));
        EXPECT_TRUE(nav->AddItem(a, "Setting Group 1", 1, -1));
        EXPECT_TRUE(nav->AddItem(b, "Setting Group 2", 1, -1));
        EXPECT_TRUE(nav->AddItem(nullptr, "Lens", 0, -1));
        EXPECT_TRUE(nav->AddItem(c, "Setting Group 1", 1, -1));
        // Dummy takes index 0 in the main container and the navigator index 1, so SelectPageAt(0)
        // leaves the navigator and SelectPageAt(1) returns to it.
        EXPECT_TRUE(main->AddPage(new TestPage("Dummy"), -1));
        EXPECT_TRUE(main->AddPage(nav, -1));
        return nav;
    }

    // Use only after AddNavigator: until then the three pointers are null, and LiveWindows would
    // follow them.
    std::vector<ZRV_AbstractPage*> Pages() const { return {a, b, c}; }

    static QTreeWidget* TreeWidget(TestNavigator* nav)
    {
        // The navigator must have its window, since Tree() gives null without one. The cast gives
        // null for another kind of widget, so callers check the result.
        return qobject_cast<QTreeWidget*>(GetWindowWidget(nav->Tree()->GetSafeHwnd()));
    }

    static void ClickItem(QTreeWidget* tree, const QString& text, int occurrence = 0)
    {
        // The recursive search also finds items below the headings. The same text can occur twice:
        // "Setting Group 1" stands under Camera (occurrence 0) and under Lens (occurrence 1).
        const auto items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_GT(items.size(), occurrence);
        const QRect r = tree->visualItemRect(items[occurrence]);
        // The rectangle is invalid when the item lies in a closed branch. A failed ASSERT leaves
        // only this helper; the calling test goes on.
        ASSERT_TRUE(r.isValid());
        // The rectangle is in the viewport's coordinates, so the click goes to the viewport and
        // not to the tree widget.
        wintest::Click(tree->viewport(), r.center());
        wintest::Pump();
    }

    static int Count(const std::string& entry)
    {
        // Compares whole entries, so the prefix belongs in the argument, as in "init:Input 1".
        return int(std::count(Log().begin(), Log().end(), entry));
    }

    wintest::AppFixture app;
    TestMain* main = nullptr;
    TestPage* a = nullptr;
    TestPage* b = nullptr;
    TestPage* c = nullptr;
};

} // namespace

TEST_F(PageWindows, TreeShowsHeadingsWithTheirPages)
{
    TestNavigator* nav = AddNavigator();
    ASSERT_TRUE(main->CreateHost());
    // This creates the navigator's window, and its OnInitDialog fills the tree. Before it there is
    // no tree to read.
    ASSERT_TRUE(main->SelectPageAt(1));
    main->ShowWindow(SW_SHOW);
    wintest::Pump();

    // Pages are numbered without the headings; the entries keep their own order.
    EXPECT_EQ(nav->GetPage(0), a);
    EXPECT_EQ(nav->GetPage(1), b);
    EXPECT_EQ(nav->GetPage(2), c);
    EXPECT_EQ(nav->GetPage(3), nullptr);
    const auto& entries = nav->GetEntries();
    ASSERT_EQ(entries.size(), 5u);
    std::vector<int> entryOfPage;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].page)
            entryOfPage.push_back(int(i));
    // Entries 0 and 3 are headings without a page, which leaves 1, 2 and 4.
    EXPECT_EQ(entryOfPage, (std::vector<int>{1, 2, 4}));

    CTreeCtrl* tree = nav->Tree();
    HTREEITEM camera = tree->GetRootItem();
    ASSERT_TRUE(camera);
    EXPECT_EQ(CString(tree->GetItemText(camera)), "Camera");
    HTREEITEM lens = tree->GetNextSiblingItem(camera);
    ASSERT_TRUE(lens);
    EXPECT_EQ(CString(tree->GetItemText(lens)), "Lens");
    EXPECT_EQ(tree->GetNextSiblingItem(lens), nullptr);
    HTREEITEM first = tree->GetChildItem(camera);
    ASSERT_TRUE(first);
    // TestPage has two bases, so its address as a ZRV_AbstractPage can differ from its own. The
    // cast must come before the conversion to a number, or the comparison could fail for the right
    // page.
    EXPECT_EQ(tree->GetItemData(first), DWORD_PTR(static_cast<ZRV_AbstractPage*>(a)));
    HTREEITEM second = tree->GetNextSiblingItem(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(tree->GetItemData(second), DWORD_PTR(static_cast<ZRV_AbstractPage*>(b)));
    EXPECT_EQ(tree->GetNextSiblingItem(second), nullptr);
    HTREEITEM third = tree->GetChildItem(lens);
    ASSERT_TRUE(third);
    EXPECT_EQ(tree->GetItemData(third), DWORD_PTR(static_cast<ZRV_AbstractPage*>(c)));
    EXPECT_EQ(tree->GetNextSiblingItem(third), nullptr);
    EXPECT_EQ(tree->GetItemData(camera), DWORD_PTR(0));

    // The current page is shown in the page area and selected in the tree.
    EXPECT_TRUE(a->HasWindow());
    // Page a is current without having been selected: the first page added to a container becomes
    // its current one.
    EXPECT_EQ(tree->GetSelectedItem(), first);
    EXPECT_EQ(nav->GetSelectedPage(), a);
    EXPECT_EQ(ZRV_FindTreeItemByPage(tree, c), third);
    EXPECT_EQ(nav->FindEntryByItem(third), 4);
    CRect area;
    nav->GetDlgItem(kPageAreaId)->GetWindowRect(&area);
    CRect page;
    a->GetWindowRect(&page);
    // Both rectangles are in screen coordinates. Only the corner is compared, not the size.
    EXPECT_EQ(page.TopLeft(), area.TopLeft());

    // The picture is written for people to look at; the test checks only that it was saved.
    const QImage shot = main->GetWidget()->grab().toImage();
    const QString path = QStringLiteral(VIMCO_TEST_ARTIFACT_DIR "/settings_tree.png");
    EXPECT_TRUE(shot.save(path));
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(PageWindows, SelectingAPathShowsOnlyThatPage)
{
    TestNavigator* nav = AddNavigator();
    ASSERT_TRUE(main->CreateHost());
    main->ShowWindow(SW_SHOW);
    ASSERT_TRUE(main->SelectPageAt(1));
    ASSERT_TRUE(a->HasWindow());
    // Drops the entries from opening the navigator, so the counts below cover the path selection
    // alone.
    Log().clear();

    ASSERT_TRUE(main->SelectPage("Settings.Input 1"));
    wintest::Pump();
    EXPECT_TRUE(b->HasWindow());
    EXPECT_TRUE(b->IsWindowVisible());
    // Holds because hidden pages lose their windows, which depends on the switch read by
    // ZRV_GetDestroyHiddenPageWindows.
    EXPECT_EQ(LiveWindows(Pages()), 1);
    EXPECT_FALSE(a->HasWindow());
    EXPECT_EQ(Count("destroy:Camera Setting Group 1"), 1);
    EXPECT_EQ(Count("init:Input 1"), 1);
    EXPECT_EQ(nav->GetSelectedPage(), b);
    EXPECT_EQ(main->GetActiveLeafPath(), "Settings.Input 1");
    EXPECT_EQ(b->GetIndexInParent(), 1);

    // A path whose second component names no page switches the first level and fails.
    ASSERT_TRUE(main->SelectPageAt(0));
    EXPECT_FALSE(nav->HasWindow());
    EXPECT_FALSE(main->SelectPage("Settings.Nothing"));
    EXPECT_TRUE(nav->HasWindow());
    EXPECT_EQ(main->GetCurrentIndex(), 1);
    // Recording is on again afterwards.
    const int back = main->GetBackCount();
    // Compared with the count read just before, so the earlier changes in this test do not matter.
    ASSERT_TRUE(main->SelectPageAt(0));
    EXPECT_EQ(main->GetBackCount(), back + 1);
}

TEST_F(PageWindows, ClicksInTheTreeSelectPagesButNotHeadings)
{
    TestNavigator* nav = AddNavigator();
    ASSERT_TRUE(main->CreateHost());
    ASSERT_TRUE(main->SelectPageAt(1));
    main->ShowWindow(SW_SHOW);
    wintest::Pump();
    QTreeWidget* tree = TreeWidget(nav);
    ASSERT_TRUE(tree);
    Log().clear();

    // A heading has no page, so the container keeps a as its current page although the tree's
    // selection has moved.
    ClickItem(tree, "Lens");
    EXPECT_GE(nav->selChanges, 1); // the tree did report the click
    EXPECT_TRUE(a->HasWindow());
    // The sum is 0 only if a was neither hidden nor shown again.
    EXPECT_EQ(Count("show:Camera Setting Group 1") + Count("hide:Camera Setting Group 1"), 0);

    ClickItem(tree, "Setting Group 1", 1); // the page under "Lens"
    EXPECT_TRUE(c->HasWindow());
    EXPECT_EQ(LiveWindows(Pages()), 1);
    EXPECT_EQ(Count("show:Lens Setting Group 1"), 1);
    EXPECT_EQ(nav->GetSelectedPage(), c);

    // The click recorded the page it left; going back shows it again across both levels.
    ASSERT_TRUE(main->SelectPageAt(0));
    // The back list now ends with the Camera page, left by the click, and the Lens page, left by
    // SelectPageAt(0). Each step back takes the last one, so Lens comes first and then Camera.
    EXPECT_TRUE(main->GoBack());
    EXPECT_EQ(main->GetActiveLeafPath(), "Settings.Lens Setting Group 1");
    EXPECT_TRUE(c->HasWindow());
    EXPECT_TRUE(main->GoBack());
    EXPECT_EQ(main->GetActiveLeafPath(), "Settings.Camera Setting Group 1");
    EXPECT_TRUE(a->HasWindow());
    EXPECT_EQ(nav->GetSelectedPage(), a);
    EXPECT_EQ(LiveWindows(Pages()), 1);
    // Two steps back leave two paths ahead: the Lens page and Dummy.
    EXPECT_EQ(main->GetForwardCount(), 2);
}

TEST_F(PageWindows, SelectingByIndexSelectsTheTreeItemOnce)
{
    TestNavigator* nav = AddNavigator();
    ASSERT_TRUE(main->CreateHost());
    main->ShowWindow(SW_SHOW);
    ASSERT_TRUE(main->SelectPageAt(1));
    wintest::Pump();
    Log().clear();
    // Opening the navigator may already have raised the count, so only the growth from here is
    // checked.
    const int changes = nav->selChanges;

    // The container moves the tree's selection itself, and the tree reports that through
    // OnTreeSelChanged like a user's choice. Without the re-entry guard the report would lead to a
    // second selection of the same page.
    ASSERT_TRUE(nav->SelectPageAt(2));
    wintest::Pump();
    EXPECT_EQ(nav->GetSelectedPage(), c);
    EXPECT_GT(nav->selChanges, changes); // the tree reported the container's own selection ...
    // The page counts its own OnShowPage calls, apart from the root's "show:" entries checked
    // below.
    EXPECT_EQ(c->shows, 1);              // ... and it did not select the page a second time
    EXPECT_EQ(Count("show:Lens Setting Group 1"), 1);
    EXPECT_EQ(Count("hide:Camera Setting Group 1"), 1);

    // The same index again, visible: nothing is hidden, shown or recorded.
    const int back = main->GetBackCount();
    Log().clear();
    EXPECT_TRUE(nav->SelectPage(2));
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(main->GetBackCount(), back);
}

TEST_F(PageWindows, HistoryKeepsItsLimitAndGoesBackAndForward)
{
    std::vector<TestPage*> pages;
    for (const char* name : {"One", "Two", "Three"}) {
        pages.push_back(new TestPage(name));
        ASSERT_TRUE(main->AddPage(pages.back(), -1));
    }
    ASSERT_TRUE(main->CreateHost());
    ASSERT_TRUE(main->SelectPageAt(0));
    // Page 0 was current from the moment it was added, so selecting it above changed nothing and
    // recorded nothing.
    EXPECT_FALSE(main->GoBack()); // nothing to go back to
    EXPECT_EQ(main->GetBackCount(), 0);

    // One change, back, forward.
    ASSERT_TRUE(main->SelectPageAt(1));
    EXPECT_EQ(main->GetBackCount(), 1);
    EXPECT_TRUE(main->GoBack());
    EXPECT_EQ(main->GetCurrentIndex(), 0);
    EXPECT_EQ(main->GetForwardCount(), 1);
    EXPECT_EQ(main->GetBackCount(), 0);
    EXPECT_EQ(pages[0]->GetBackCount(), 0); // a child asks the root
    EXPECT_TRUE(main->GoForward());
    EXPECT_EQ(main->GetCurrentIndex(), 1);
    EXPECT_EQ(main->GetForwardCount(), 0);
    EXPECT_EQ(main->GetBackCount(), 1);
    EXPECT_TRUE(main->GoBack());
    EXPECT_EQ(main->GetForwardCount(), 1);
    // A new change empties the forward list.
    ASSERT_TRUE(main->SelectPageAt(2));
    EXPECT_EQ(main->GetForwardCount(), 0);

    // The same page twice in a row is stored once.
    main->ClearHistory();
    // Called directly, with no page change between the two calls, so both offer the same path.
    main->RecordHistory();
    main->RecordHistory();
    EXPECT_EQ(main->GetBackCount(), 1);

    // Trimming comes before each new path: 150 changes leave limit + 1 paths.
    main->ClearHistory();
    // Neighbouring values of i give different indices (1, 2, 0, 1, ...), and the loop starts from
    // page 2, so every step is a real change.
    for (int i = 1; i <= 150; ++i)
        ASSERT_TRUE(main->SelectPageAt(i % 3));
    // With a limit of 100, the list reaches 101 paths at change 101. Each later change trims it to
    // 100 and adds one, giving 101 again. The check needs a limit below 150, or the loop would not
    // fill the list.
    EXPECT_EQ(main->GetBackCount(), ZRV_GetHistoryLimit() + 1);
    EXPECT_EQ(LiveWindows({pages[0], pages[1], pages[2]}), 1);

    // Removing a page clears the history.
    ASSERT_TRUE(main->RemovePage(2));
    EXPECT_EQ(main->GetBackCount(), 0);
}

TEST_F(PageWindows, HidingABranchDestroysTheGrandchildFirst)
{
    AddNavigator();
    ASSERT_TRUE(main->CreateHost());
    ASSERT_TRUE(main->SelectPageAt(1));
    Log().clear();
    // The first argument, FALSE, asks for hiding.
    ASSERT_TRUE(main->ShowCurrentPage(FALSE, TRUE));
    // The page's window lies inside the navigator's. Destroying the navigator first would take the
    // page's window along, and "destroy:Settings" would come before the page's own entries. The
    // whole log is compared, so an extra entry fails too.
    const std::vector<std::string> expected{"hide:Camera Setting Group 1", "destroy:Camera Setting Group 1",
                                            "hide:Settings", "destroy:Settings"};
    EXPECT_EQ(Log(), expected);
}

TEST_F(PageWindows, AnEmptyNavigatorIsHiddenLikeAnyPage)
{
    auto* nav = new TestNavigator;
    ASSERT_TRUE(main->AddPage(nav, -1));
    auto* other = new TestPage("Other");
    ASSERT_TRUE(main->AddPage(other, -1));
    ASSERT_TRUE(main->CreateHost());
    // The navigator has no entries, so it has no current child to show or hide; its own window
    // must still come and go.
    ASSERT_TRUE(main->SelectPageAt(0));
    EXPECT_TRUE(nav->HasWindow());
    ASSERT_TRUE(main->SelectPageAt(1));
    EXPECT_FALSE(nav->HasWindow());
    EXPECT_TRUE(other->HasWindow());
}

TEST_F(PageWindows, EntriesTooDeepStayOutOfTheTree)
{
    auto* nav = new TestNavigator;
    auto* deep = new TestPage("Deep");
    auto* later = new TestPage("Later");
    auto* first = new TestPage("First");
    // The very first entry goes to the top level even at level 1.
    ASSERT_TRUE(nav->AddItem(first, "First", 1, -1));
    ASSERT_TRUE(nav->AddItem(nullptr, "Camera", 0, -1));
    // Level 2 directly after a level 0 entry: there is no level 1 item for it to hang under.
    ASSERT_TRUE(nav->AddItem(deep, "Deep", 2, -1));
    ASSERT_TRUE(nav->AddItem(later, "Later", 0, -1));
    ASSERT_TRUE(main->AddPage(nav, -1));
    ASSERT_TRUE(main->CreateHost());
    ASSERT_TRUE(main->SelectPageAt(0));

    CTreeCtrl* tree = nav->Tree();
    HTREEITEM top = tree->GetRootItem();
    ASSERT_TRUE(top);
    EXPECT_EQ(CString(tree->GetItemText(top)), "First");
    HTREEITEM camera = tree->GetNextSiblingItem(top);
    ASSERT_TRUE(camera);
    EXPECT_EQ(tree->GetNextSiblingItem(camera), nullptr);
    EXPECT_EQ(tree->GetChildItem(camera), nullptr);
    // Only First and Camera get items. Later is left out as well, though its level is 0, because
    // it comes after the entry that is too deep. The container still holds all three pages and
    // finds them by name.
    EXPECT_EQ(tree->GetCount(), 2u);
    EXPECT_EQ(nav->GetPageCount(), 3);
    EXPECT_EQ(nav->FindPage("Later"), later);
}

TEST_F(PageWindows, RemovingAPageTakesItsItemAndEntry)
{
    TestNavigator* nav = AddNavigator();
    ASSERT_TRUE(main->CreateHost());
    ASSERT_TRUE(main->SelectPageAt(1));
    // Page index 1 is entry 2. Once it is gone, Lens moves from entry 3 to entry 2.
    ASSERT_TRUE(nav->RemovePage(1)); // B
    b = nullptr;
    const auto& entries = nav->GetEntries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[2].page, nullptr);
    EXPECT_EQ(CString(entries[2].text), "Lens");
    CTreeCtrl* tree = nav->Tree();
    HTREEITEM camera = tree->GetRootItem();
    EXPECT_EQ(CString(tree->GetItemText(camera)), "Camera");
    EXPECT_EQ(tree->GetNextSiblingItem(tree->GetChildItem(camera)), nullptr);
    EXPECT_EQ(CString(tree->GetItemText(tree->GetNextSiblingItem(camera))), "Lens");
    // Camera, a, Lens and c remain.
    EXPECT_EQ(tree->GetCount(), 4u);
    EXPECT_FALSE(nav->RemovePage(5));

    // Hiding the navigator forgets its tree; entries added then do not touch it.
    ASSERT_TRUE(main->SelectPageAt(0));
    // GetTree() is the tree the container is attached to, while the test class's Tree() looks the
    // control up by its id.
    EXPECT_EQ(nav->GetTree(), nullptr);
    EXPECT_TRUE(nav->AddEntry(new TestPage("Added"), "Added", 0));
    ASSERT_TRUE(main->SelectPageAt(1));
    // Opening the navigator again builds the tree from the entries: the four that were left and
    // the one added while it was hidden.
    EXPECT_EQ(nav->Tree()->GetCount(), 5u);
}

TEST_F(PageWindows, ExpandedEntriesStayExpandedWhenRebuilt)
{
    TestNavigator* nav = AddNavigator();
    ASSERT_TRUE(main->CreateHost());
    ASSERT_TRUE(main->SelectPageAt(1));
    CTreeCtrl* tree = nav->Tree();
    HTREEITEM lens = tree->GetNextSiblingItem(tree->GetRootItem());
    // The notice is filled in by hand, because the test navigator's message map passes on
    // selection changes only, not expansions.
    NMTREEVIEW notify;
    notify.itemNew.hItem = lens;
    notify.itemNew.mask = TVIF_STATE;
    notify.itemNew.state = TVIS_EXPANDED;
    nav->OnItemExpanded(&notify);
    // Entry 3 is Lens.
    EXPECT_EQ(nav->GetEntries()[3].expanded, 1);
    notify.itemNew.mask = 0;
    notify.itemNew.state = 0;
    nav->OnItemExpanded(&notify); // no state reported: nothing learnt
    EXPECT_EQ(nav->GetEntries()[3].expanded, 1);
    // Closes both branches in the control without telling the container. If Lens is open after the
    // rebuild, that can only come from the state kept in its entry.
    tree->Expand(tree->GetRootItem(), TVE_COLLAPSE);
    tree->Expand(lens, TVE_COLLAPSE);
    nav->AttachTree(tree);
    // The rebuild makes new items, so handles taken before AttachTree must be looked up again.
    HTREEITEM camera = tree->GetRootItem();
    lens = tree->GetNextSiblingItem(camera);
    EXPECT_TRUE(tree->GetItemState(lens, TVIS_EXPANDED) & TVIS_EXPANDED);
    // Reported collapsed: the rebuilt tree leaves it collapsed.
    notify.itemNew.hItem = lens;
    notify.itemNew.mask = TVIF_STATE;
    notify.itemNew.state = 0;
    nav->OnItemExpanded(&notify);
    EXPECT_EQ(nav->GetEntries()[3].expanded, 0);
    nav->AttachTree(tree);
    lens = tree->GetNextSiblingItem(tree->GetRootItem());
    EXPECT_FALSE(tree->GetItemState(lens, TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(PageWindows, TabContainerFollowsItsTabs)
{
    auto* tabs = new TestTabs;
    auto* one = new TestPage("One");
    auto* two = new TestPage("Two");
    auto* three = new TestPage("Three");
    // The middle page is held back, so that it can be inserted between these two later.
    ASSERT_TRUE(tabs->AddTab(one, "First", -1));
    ASSERT_TRUE(tabs->AddTab(three, "Third", -1));
    ASSERT_TRUE(main->AddPage(tabs, -1));
    ASSERT_TRUE(main->CreateHost());
    ASSERT_TRUE(main->SelectPageAt(0));
    // The tab control exists only once the container's window does. The pointer is to a member of
    // the container, so it stays good while tabs are rebuilt.
    CTabCtrl* ctrl = tabs->Tabs();
    ASSERT_EQ(ctrl->GetItemCount(), 2);
    EXPECT_EQ(ctrl->GetCurSel(), 0);

    // Inserting while attached rebuilds the tabs in page order.
    ASSERT_TRUE(tabs->AddTab(two, "Second", 1));
    ASSERT_EQ(ctrl->GetItemCount(), 3);
    EXPECT_EQ(ZRV_FindTabByPage(ctrl, two), 1);
    EXPECT_EQ(tabs->GetPage(1), two);

    // Selecting a page selects its tab; choosing a tab selects its page.
    ASSERT_TRUE(tabs->SelectPageAt(2));
    EXPECT_EQ(ctrl->GetCurSel(), 2);
    EXPECT_TRUE(three->HasWindow());
    ctrl->SetCurSel(1);
    // Setting the tab from code does not send the notice a user's click sends, so the handler is
    // called by hand.
    tabs->OnSelChange();
    EXPECT_EQ(tabs->GetCurrentIndex(), 1);
    EXPECT_TRUE(two->HasWindow());
    EXPECT_EQ(LiveWindows({one, two, three}), 1);
    // While the container changes its own control the choice is not followed.
    {
        // Raises the container's own counter for this block, as the container does around its
        // changes to the control. OnSelChange then leaves the page alone: the control stands at
        // tab 0, the container at page 1.
        ZRV_ReentryScope own(tabs->Guard());
        ctrl->SetCurSel(0);
        tabs->OnSelChange();
    }
    EXPECT_EQ(tabs->GetCurrentIndex(), 1);
    // Puts the control back in step with the container, from tab 0 to tab 1.
    tabs->SyncSelector();
    EXPECT_EQ(ctrl->GetCurSel(), 1);

    // Removing the first page moves the others down by one: two goes from index 1 to 0 and three
    // from 2 to 1, in the tabs and in the entries alike.
    ASSERT_TRUE(tabs->RemovePage(0));
    EXPECT_EQ(ctrl->GetItemCount(), 2);
    EXPECT_EQ(tabs->GetEntries().size(), 2u);
    EXPECT_EQ(tabs->GetEntries()[0].page, two);
    EXPECT_EQ(ZRV_FindTabByPage(ctrl, three), 1);
}
