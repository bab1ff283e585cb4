// The list wrappers on a dialog: top-level navigation of the list box wrapper, the custom-tour
// editing a dome page does with it (insert above the selection, remove, move up and down), and
// the list control wrapper's columns and look.
#include "ListTestSupport.h"

#include "ui-klt/wrappers/ListWrappers.h"

#include <gtest/gtest.h>

using namespace listtest;

namespace {

using Strings = std::vector<std::string>;

struct WrapperPage
{
    CListDlg dlg;
    CListBoxWrapper tour;
    CTreeCtrlWrapper tree;
    CListCtrlWrapper report;
    bool attached = false;
    WrapperPage()
    {
        attached = dlg.CreateIndirect(&Template(), nullptr) && tour.Attach(kTour, &dlg) && tree.Attach(kTree, &dlg) &&
                   report.Attach(kView, &dlg);
    }
    ~WrapperPage()
    {
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
    }
    CKLTListItem* Append(const char* text, LPARAM data)
    {
        CKLTListItem* item = tour->CreateItem(tour.GetLastItem());
        tour->SetItemText(item, text);
        item->SetItemData(data);
        return item;
    }

    // What the custom-tour page does with its list.
    void FillTour(const std::vector<int>& scenes)
    {
        tour->ResetContent();
        for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) {
            CKLTListItem* item = tour->CreateItem(nullptr);
            tour->SetItemText(item, ("Scene " + std::to_string(*it)).c_str());
            item->SetItemData(*it);
        }
    }
    void AddScene(int scene)
    {
        CKLTListItem* selected = tour->GetSelectedItem();
        CKLTListItem* after = tour.GetItemAboveSelection();
        if (!after)
            after = tour.GetLastItem();
        CKLTListItem* item = tour->CreateItem(after);
        tour->SetItemText(item, ("Scene " + std::to_string(scene)).c_str());
        item->SetItemData(scene);
        tour->EnsureVisible(item);
        if (selected && selected == tour->GetFirstItem())
            MoveScene(false); // the new item stands just after the first: exchange the two
    }
    void RemoveScene()
    {
        CKLTListItem* selected = tour->GetSelectedItem();
        if (!selected)
            return;
        CKLTListItem* next = tour->GetNextItem(selected);
        tour->TakeItem(selected);
        delete selected;
        if (next)
            tour->SetSelected(next, TRUE);
    }
    void MoveScene(bool up)
    {
        if (tour->GetCount() < 2)
            return;
        const int d = tour.GetCurSel();
        if (up && d >= 1)
            tour->SwapItems(d, d - 1);
        else if (!up && d >= 0 && d + 1 < tour->GetCount())
            tour->SwapItems(d, d + 1);
    }
};

TEST(ListWrappers, BindTheirControlsToThePlaceholders)
{
    WrapperPage page;
    ASSERT_TRUE(page.attached);
    EXPECT_EQ(page.dlg.GetDlgItem(kTour), static_cast<CWnd*>(page.tour.Ctrl()));
    EXPECT_EQ(page.dlg.GetDlgItem(kTree), static_cast<CWnd*>(page.tree.Ctrl()));
    EXPECT_EQ(page.dlg.GetDlgItem(kView), static_cast<CWnd*>(page.report.Ctrl()));
    EXPECT_FALSE(page.report->rootIsDecorated());
    EXPECT_EQ(page.report->GetIndent(0), 3);
    EXPECT_EQ(page.report.GetWrapperName(), CString("CListCtrlWrapper"));
    EXPECT_EQ(CListCtrlWrapperCC().GetWrapperName(), CString("CListCtrlWrapperCC"));
    // Hiding the page deletes the controls.
    page.dlg.DestroyWindow();
    EXPECT_EQ(page.tour.Ctrl(), nullptr);
    EXPECT_EQ(page.report.Ctrl(), nullptr);
}

TEST(ListWrappers, ListBoxWrapperNavigatesTopLevelItems)
{
    WrapperPage page;
    ASSERT_TRUE(page.attached);
    EXPECT_EQ(page.tour.GetLastItem(), nullptr);
    EXPECT_EQ(page.tour.GetCurSel(), -1);
    EXPECT_EQ(page.tour.GetItemAboveSelection(), nullptr);
    CKLTListItem* a = page.Append("a", 1);
    page.Append("b", 2);
    CKLTListItem* c = page.Append("c", 3);
    CKLTListItem* child = new CKLTListItem(a);
    child->SetItemData(7);
    EXPECT_EQ(page.tour.GetLastItem(), c);
    EXPECT_EQ(page.tour.FindItemByData(3), c);
    EXPECT_EQ(page.tour.FindItemByData(7), nullptr); // children are not searched
    EXPECT_EQ(page.tour.GetItemIndex(child), -1);
    EXPECT_EQ(page.tour.GetItemIndex(nullptr), -1);
    page.tour->SetSelected(c, TRUE);
    EXPECT_EQ(page.tour.GetCurSel(), 2);
    page.tour->SetSelected(a, TRUE);
    EXPECT_EQ(page.tour.GetItemAboveSelection(), a);

    QBitmap mask(4, 4);
    mask.fill(Qt::color1);
    CBitmap picture;
    ASSERT_TRUE(picture.CreateBitmap(4, 4, 1, 32, nullptr));
    EXPECT_TRUE(page.tour.SetItemBitmaps(a, &picture, nullptr));
    EXPECT_TRUE(a->HasPixmaps());
}

TEST(ListWrappers, TheCustomTourIsEditedThroughTheListBoxWrapper)
{
    WrapperPage page;
    ASSERT_TRUE(page.attached);
    page.FillTour({3, 1, 4});
    EXPECT_EQ(Texts(page.tour.Ctrl()), (Strings{"Scene 3", "Scene 1", "Scene 4"}));

    // Without a selection a scene goes to the end.
    page.AddScene(5);
    EXPECT_EQ(Texts(page.tour.Ctrl()), (Strings{"Scene 3", "Scene 1", "Scene 4", "Scene 5"}));

    // With a selection it goes just before the selected entry, which stays selected.
    CKLTListItem* four = page.tour->GetItem(2);
    page.tour->SetSelected(four, TRUE);
    page.AddScene(9);
    EXPECT_EQ(Texts(page.tour.Ctrl()), (Strings{"Scene 3", "Scene 1", "Scene 9", "Scene 4", "Scene 5"}));
    EXPECT_EQ(page.tour->GetSelectedItem(), four);

    // Before the first entry: inserted after it, then the two change places.
    CKLTListItem* three = page.tour->GetItem(0);
    page.tour->SetSelected(three, TRUE);
    page.AddScene(2);
    EXPECT_EQ(Texts(page.tour.Ctrl()), (Strings{"Scene 2", "Scene 3", "Scene 1", "Scene 9", "Scene 4", "Scene 5"}));
    EXPECT_EQ(page.tour->GetSelectedItem(), three);
    EXPECT_EQ(page.tour.GetCurSel(), 1);

    // Up and down move the selected entry, which stays selected.
    page.MoveScene(false);
    EXPECT_EQ(Texts(page.tour.Ctrl()), (Strings{"Scene 2", "Scene 1", "Scene 3", "Scene 9", "Scene 4", "Scene 5"}));
    EXPECT_EQ(page.tour.GetCurSel(), 2);
    page.MoveScene(true);
    page.MoveScene(true);
    EXPECT_EQ(Texts(page.tour.Ctrl()), (Strings{"Scene 3", "Scene 2", "Scene 1", "Scene 9", "Scene 4", "Scene 5"}));
    page.MoveScene(true); // the first cannot go up
    EXPECT_EQ(page.tour.GetCurSel(), 0);

    // Removing selects the entry that followed.
    page.RemoveScene();
    EXPECT_EQ(Texts(page.tour.Ctrl()), (Strings{"Scene 2", "Scene 1", "Scene 9", "Scene 4", "Scene 5"}));
    EXPECT_EQ(page.tour.GetCurSel(), 0);
    page.tour->SetSelected(page.tour.GetLastItem(), TRUE);
    page.RemoveScene();
    EXPECT_EQ(page.tour.GetCurSel(), -1);
    page.MoveScene(false); // no selection: nothing
    EXPECT_EQ(Texts(page.tour.Ctrl()), (Strings{"Scene 2", "Scene 1", "Scene 9", "Scene 4"}));
}

TEST(ListWrappers, ListControlWrapperTitlesColumnsFromTheStringTable)
{
    WrapperPage page;
    ASSERT_TRUE(page.attached);
    CString title;
    const UINT id = 815; // a string the table has
    const bool known = page.report.LoadText(title, id);
    page.report.AddColumn(id, 80);
    page.report.AddColumn(0xFFF0, 40); // missing: an empty title
    EXPECT_EQ(page.report->GetColumnCount(), 2);
    EXPECT_EQ(page.report->headerItem()->text(0).toStdString(), known ? std::string(title.c_str()) : std::string());
    EXPECT_EQ(page.report->headerItem()->text(1), "");
    CKLTListItem* a = page.report->CreateItem(nullptr);
    CKLTListItem* b = page.report->CreateItem(a);
    page.report->SetMultiSelect(TRUE);
    page.report.SelectItem(a, TRUE);
    page.report.SelectItem(b, TRUE);
    EXPECT_EQ(page.report.GetSelectedCount(), 2);
    EXPECT_EQ(page.report.GetLastItem(), b);
    EXPECT_EQ(page.report.GetItemIndex(b), 1);
}

} // namespace
