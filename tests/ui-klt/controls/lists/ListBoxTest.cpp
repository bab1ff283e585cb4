// The list box on a dialog: item order for inserting and swapping, the walks, the notifications
// of user input (and none for the program's own changes), indents, sorting and item pictures.
#include "ListTestSupport.h"

#include <QScrollBar>

#include <gtest/gtest.h>

using namespace listtest;

namespace {

// A dialog with the list in place of its placeholder control, built anew for each test. The dialog
// records the list's notifications.
struct ListPage
{
    CListDlg dlg;
    CKLTListBox* list = new CKLTListBox;
    ListPage()
    {
        // The dialog has to exist first, because the list takes over the placeholder found in it.
        dlg.CreateIndirect(&Template(), nullptr);
        list->AttachToPlaceholder(kList, &dlg);
    }
    ~ListPage()
    {
        // The window goes before the list object, so the list is still whole while the dialog
        // closes. The check allows for a dialog whose window is already gone.
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
        delete list;
    }
    CKLTListItem* Add(const char* text)
    {
        // CreateItem puts an item after the given one, so the last item is passed in order to
        // append. In an empty list LastItem returns null, which means the head, the same place.
        CKLTListItem* item = list->CreateItem(LastItem());
        list->SetItemText(item, text);
        return item;
    }
    CKLTListItem* LastItem()
    {
        CKLTListItem* last = nullptr;
        for (CKLTListItem* i = list->GetFirstItem(); i; i = list->GetNextItem(i))
            last = i;
        return last;
    }
    void Fill(std::initializer_list<const char*> texts)
    {
        for (const char* t : texts)
            Add(t);
    }
};

using Strings = std::vector<std::string>;

TEST(ListBox, TakesThePlaceOfItsPlaceholderAndAnswersItsDialogCode)
{
    ListPage page;
    EXPECT_EQ(page.dlg.GetDlgItem(kList), static_cast<CWnd*>(page.list));
    // A dialog sends this message to learn which keys a control wants to handle itself.
    EXPECT_EQ(page.list->SendMessage(WM_GETDLGCODE, 0, 0), LRESULT(0x81));
    EXPECT_TRUE(page.list->header()->isHidden());
    EXPECT_EQ(page.list->GetCount(), 0);
    EXPECT_EQ(page.list->GetFirstItem(), nullptr);
    EXPECT_EQ(page.list->GetItem(0), nullptr);
    EXPECT_FALSE(page.list->SwapItems(0, 1));
    // Starts with an entry on purpose: GetSelectedItems has to empty the vector, not just add to
    // it.
    std::vector<CKLTListItem*> selected{nullptr};
    page.list->GetSelectedItems(selected);
    EXPECT_TRUE(selected.empty());
    // Without its own Q_OBJECT the class would report the name of its Qt base here.
    EXPECT_STREQ(page.list->metaObject()->className(), "CKLTListBox");
}

TEST(ListBox, NewItemsGoToTheHeadOrAfterTheGivenItem)
{
    ListPage page;
    // Null means the head of the list, so the second item created this way ends up before the
    // first.
    CKLTListItem* first = page.list->CreateItem(nullptr);
    page.list->SetItemText(first, "first");
    CKLTListItem* second = page.list->CreateItem(nullptr);
    page.list->SetItemText(second, "second");
    EXPECT_EQ(Texts(page.list), (Strings{"second", "first"}));
    CKLTListItem* last = page.list->CreateItem(first);
    page.list->SetItemText(last, "last");
    EXPECT_EQ(Texts(page.list), (Strings{"second", "first", "last"}));
    // A negative index gives the first item, while an index past the end gives null.
    EXPECT_EQ(page.list->GetItem(-3), second);
    EXPECT_EQ(page.list->GetItem(2), last);
    EXPECT_EQ(page.list->GetItem(3), nullptr);

    EXPECT_EQ(last->GetItemData(), LPARAM(0));
    int column = 0, x = 0, y = 0;
    // Without a click there is no column or point to report, and both calls say so by returning
    // FALSE.
    EXPECT_FALSE(last->GetClickedColumn(column));
    EXPECT_FALSE(last->GetClickPoint(x, y));
    EXPECT_STREQ(last->GetColumnText(0), "last");
    EXPECT_EQ(last->GetColumnText(3), nullptr);
}

// The indices count from 0, so 1 and 4 exchange "b" and "e" and leave "c" and "d" between them.
// Neighbours, the first item and both argument orders are cases of their own because taking one
// item out shifts the others.
TEST(ListBox, SwapExchangesExactlyTheTwoItems)
{
    struct Case
    {
        int a, b;
        bool ok;
        Strings after;
    } cases[] = {
        {1, 2, true, {"a", "c", "b", "d", "e"}},  // neighbours
        {3, 2, true, {"a", "b", "d", "c", "e"}},  // neighbours, given the other way round
        {1, 4, true, {"a", "e", "c", "d", "b"}},  // far apart
        {0, 3, true, {"d", "b", "c", "a", "e"}},  // the first item
        {0, 1, true, {"b", "a", "c", "d", "e"}},  // the first two
        {4, 0, true, {"e", "b", "c", "d", "a"}},  // first and last
        {2, 2, false, {"a", "b", "c", "d", "e"}}, // the same item
        {1, 5, false, {"a", "b", "c", "d", "e"}}, // past the end
    };
    for (const Case& c : cases) {
        // Each case gets a new page, so no swap builds on the result of another.
        ListPage page;
        page.Fill({"a", "b", "c", "d", "e"});
        EXPECT_EQ(page.list->SwapItems(c.a, c.b), BOOL(c.ok)) << c.a << "," << c.b;
        EXPECT_EQ(Texts(page.list), c.after) << c.a << "," << c.b;
        EXPECT_EQ(page.list->GetCount(), 5);
    }
}

TEST(ListBox, SwapKeepsTheSelectionOnTheMovedItem)
{
    ListPage page;
    page.Fill({"a", "b", "c"});
    CKLTListItem* b = page.list->GetItem(1);
    page.list->SetSelected(b, TRUE);
    // Discards what has been recorded so far, so that the check at the end concerns the swap
    // alone.
    page.dlg.Take();
    ASSERT_TRUE(page.list->SwapItems(1, 2));
    // The selection belongs to the item, not to the position: "b" moves from index 1 to 2 and is
    // still selected.
    EXPECT_EQ(page.list->GetSelectedItem(), b);
    EXPECT_EQ(page.list->GetItem(2), b);
    EXPECT_TRUE(page.dlg.Take().empty()); // the program's own changes are not reported
}

TEST(ListBox, AClickSelectsAndReportsTheItemWithItsColumnAndPoint)
{
    ListPage page;
    page.Fill({"one", "two", "three"});
    CKLTListItem* two = page.list->GetItem(1);
    bool knewPoint = false;
    // Column and point are read inside the notification, as a dialog would do when it handles the
    // click. They must be set before the message is sent.
    page.dlg.onNote = [&](const Note& n) {
        int x = -1, y = -1, column = -1;
        if (n.message == WM_KLT_LIST_CLICKED)
            knewPoint = two->GetClickPoint(x, y) && two->GetClickedColumn(column) && column == 0;
    };
    ClickItem(page.list, two);
    Pump();
    EXPECT_TRUE(knewPoint);
    // A click that selects an item sends two changes, first with a null item and then with the new
    // one. A handler must be ready for the null.
    const auto sel = page.dlg.Of(WM_KLT_LIST_SELCHANGE);
    ASSERT_EQ(sel.size(), 2u);
    EXPECT_EQ(sel[0].value, LPARAM(0));
    EXPECT_EQ(sel[1].value, LPARAM(two));
    EXPECT_EQ(sel[0].id, WPARAM(kList));
    ASSERT_EQ(page.dlg.Of(WM_KLT_LIST_PRESSED).size(), 1u);
    ASSERT_EQ(page.dlg.Of(WM_KLT_LIST_CLICKED).size(), 1u);
    EXPECT_EQ(page.dlg.Of(WM_KLT_LIST_CLICKED)[0].value, LPARAM(two));
    ASSERT_EQ(page.dlg.Of(WM_KLT_LIST_CURRENT).size(), 1u);
    EXPECT_EQ(page.list->GetSelectedItem(), two);
    page.dlg.Take();

    // Below the items: no click on an item.
    Click(page.list->viewport(), QPoint(10, page.list->viewport()->height() - 3));
    Pump();
    // Other notifications may arrive for a click on empty space, so only the click itself is
    // checked.
    EXPECT_TRUE(page.dlg.Of(WM_KLT_LIST_CLICKED).empty());
    page.dlg.Take();

    ClickItem(page.list, two, 0, Qt::RightButton);
    ASSERT_EQ(page.dlg.Of(WM_KLT_LIST_RCLICKED).size(), 1u);
    EXPECT_EQ(page.dlg.Of(WM_KLT_LIST_RCLICKED)[0].value, LPARAM(two));
}

TEST(ListBox, ReturnAndDoubleClickReportTheItem)
{
    ListPage page;
    page.Fill({"one", "two"});
    CKLTListItem* one = page.list->GetItem(0);
    // Makes "one" the current item, the one Return reports. What this call causes is discarded in
    // the next line.
    page.list->setCurrentItem(one);
    page.dlg.Take();
    // Sent straight to the list, so the test needs neither the focus nor an active window.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(page.list, &press);
    ASSERT_EQ(page.dlg.Of(WM_KLT_LIST_RETURN).size(), 1u);
    EXPECT_EQ(page.dlg.Of(WM_KLT_LIST_RETURN)[0].value, LPARAM(one));
    // Raises Qt's signal directly, which avoids depending on the timing of two real clicks.
    emit page.list->itemDoubleClicked(one, 0);
    ASSERT_EQ(page.dlg.Of(WM_KLT_LIST_DBLCLK).size(), 1u);
}

TEST(ListBox, IndentPadsEveryTextWithTheCurrentPaddingOnly)
{
    ListPage page;
    page.Fill({"a", "b"});
    QString space;
    // The number of spaces that fill a width in pixels depends on the font, so it is asked for and
    // not written into the test.
    const int n20 = page.list->PadWithSpaces(20, space);
    const int n5 = page.list->PadWithSpaces(5, space);
    // If both widths gave the same number of spaces, the checks below could not tell one indent
    // from the other.
    ASSERT_GT(n20, n5);
    page.list->SetIndent(20, 0);
    EXPECT_EQ(page.list->GetItem(0)->text(0), QString(n20, ' ') + "a");
    page.list->SetIndent(5, 0);
    // The new padding replaces the old one. Were it added, n20 + n5 spaces would stand before the
    // "a".
    EXPECT_EQ(page.list->GetItem(0)->text(0), QString(n5, ' ') + "a");
    EXPECT_EQ(page.list->GetItem(1)->text(0), QString(n5, ' ') + "b");
    // Texts set afterwards carry the same padding.
    page.list->SetItemText(page.list->GetItem(1), "c");
    EXPECT_EQ(page.list->GetItem(1)->text(0), QString(n5, ' ') + "c");
}

// Negative when the first text is shorter, 0 for equal lengths. It orders by length, so it can
// differ from the alphabetical order.
int ByLength(const CString* mine, const CString* other)
{
    return int(mine->GetLength()) - int(other->GetLength());
}

TEST(ListBox, SortingUsesTheCompareFunctionOfColumnZero)
{
    ListPage page;
    page.Fill({"ccc", "a", "bb"});
    page.list->SetSort(TRUE);
    EXPECT_EQ(Texts(page.list), (Strings{"a", "bb", "ccc"}));
    // With sorting off, Fill appends again, so "e" stands last until the list is sorted anew.
    page.list->SetSort(FALSE);
    page.Fill({"dddd", "e"});
    ASSERT_TRUE(page.list->SetCompareFunction(&ByLength, 0));
    // Column 0 accepts a compare function, column 1 does not.
    EXPECT_FALSE(page.list->SetCompareFunction(&ByLength, 1));
    page.list->SetSort(TRUE);
    // "a" and "e" have the same length and compare as equal, and "a" stays before "e" as it was.
    // Alphabetical order would put "e" last.
    EXPECT_EQ(Texts(page.list), (Strings{"a", "e", "bb", "ccc", "dddd"}));
    // A new item joins the order.
    page.list->SetItemText(page.list->CreateItem(nullptr), "zzzzz");
    // While sorting is on, null no longer means the head: with five characters the item belongs at
    // the end. It is created empty, so setting its text has to move it there.
    EXPECT_EQ(Texts(page.list), (Strings{"a", "e", "bb", "ccc", "dddd", "zzzzz"}));
}

TEST(ListBox, ALeafStaysClosedAndShowsItsClosedPicture)
{
    ListPage page;
    CKLTListItem* item = page.list->CreateItem(nullptr);
    new CKLTListItem(item); // a child, so the toolkit could open it
    // Two plain colours, so that one pixel tells which picture is shown.
    QPixmap open(8, 8), closed(8, 8);
    open.fill(Qt::red);
    closed.fill(Qt::blue);
    item->SetPixmap(open, QBitmap());
    item->SetStatePixmap(closed, QBitmap());
    EXPECT_TRUE(item->HasPixmaps());
    // From here on the item refuses to open, although it has a child.
    item->SetLeaf();
    item->setOpen(TRUE);
    EXPECT_FALSE(item->isExpanded());
    EXPECT_EQ(item->data(0, Qt::DecorationRole).value<QPixmap>().toImage().pixelColor(1, 1), QColor(Qt::blue));
    // This goes through the toolkit and not through setOpen, so the list has to hold the leaf
    // closed on this path too.
    page.list->expandItem(item); // as the user would
    EXPECT_FALSE(item->isExpanded());
    // The same set-up without SetLeaf, to show that the leaf mark alone kept the first item
    // closed.
    CKLTListItem* other = page.list->CreateItem(item);
    new CKLTListItem(other);
    other->SetPixmap(open, QBitmap());
    other->SetStatePixmap(closed, QBitmap());
    other->setOpen(TRUE);
    EXPECT_TRUE(other->isExpanded());
    EXPECT_EQ(other->data(0, Qt::DecorationRole).value<QPixmap>().toImage().pixelColor(1, 1), QColor(Qt::red));
}

TEST(ListBox, TakenItemsComeBackAtTheHead)
{
    ListPage page;
    page.Fill({"a", "b", "c"});
    CKLTListItem* c = page.list->GetItem(2);
    // The item leaves the list but is not deleted, so the pointer stays good for the calls below.
    page.list->TakeItem(c);
    EXPECT_EQ(Texts(page.list), (Strings{"a", "b"}));
    EXPECT_EQ(page.list->GetNextItem(c), nullptr);
    // The item returns at the head, not at its former place at the end.
    page.list->InsertItem(c);
    EXPECT_EQ(Texts(page.list), (Strings{"c", "a", "b"}));
    page.list->ResetContent();
    EXPECT_EQ(page.list->GetCount(), 0);
}

TEST(ListBox, ScrollingReportsThePositionInPercent)
{
    ListPage page;
    for (int i = 0; i < 60; ++i)
        page.Add("row");
    // The bar gets its range from the layout of a visible window, so the dialog is shown and the
    // events are run first.
    page.dlg.ShowWindow(SW_SHOW);
    Pump();
    QScrollBar* bar = page.list->verticalScrollBar();
    // Also guards the division by the maximum below.
    ASSERT_GT(bar->maximum(), 0);
    page.dlg.Take();
    bar->setValue(bar->maximum() / 2);
    const auto slides = page.dlg.Of(WM_KLT_LIST_VSLIDE);
    ASSERT_EQ(slides.size(), 1u);
    // The percentage is cut off, not rounded: with a maximum of 45 the bar goes to 22, which is
    // 48.9 percent and is reported as 48.
    EXPECT_EQ(slides[0].value, LPARAM(int((bar->maximum() / 2) * 100.0 / bar->maximum())));
    // Scrolling the program asks for is not reported.
    page.dlg.Take();
    // The bar stands halfway, so showing the first item really moves it and the silence means
    // something.
    page.list->EnsureVisible(page.list->GetItem(0));
    EXPECT_TRUE(page.dlg.Of(WM_KLT_LIST_VSLIDE).empty());
}

TEST(ListBox, MultiSelectionHasNoSingleSelectedItem)
{
    ListPage page;
    page.Fill({"a", "b", "c"});
    page.list->SetMultiSelect(TRUE);
    page.list->SetSelected(page.list->GetItem(0), TRUE);
    page.list->SetSelected(page.list->GetItem(2), TRUE);
    // With several items selected there is no single answer, so the call gives null. Callers in
    // this mode need GetSelectedItems.
    EXPECT_EQ(page.list->GetSelectedItem(), nullptr);
    std::vector<CKLTListItem*> selected;
    page.list->GetSelectedItems(selected);
    // The unselected item between the two is left out, and the items come in list order.
    EXPECT_EQ(selected, (std::vector<CKLTListItem*>{page.list->GetItem(0), page.list->GetItem(2)}));
}

} // namespace
