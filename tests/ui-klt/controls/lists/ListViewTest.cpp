// The list view on a dialog: columns with their compare functions, sorting by header clicks and
// the header notification, per-column texts and alignment, header labels, and the header band
// beside the vertical scroll bar (screenshot).
#include "ListTestSupport.h"

#include <QDir>
#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace listtest;

namespace {

// Runs a list view inside a real, shown dialog and checks columns, sorting, texts, alignment and
// header drawing through its public calls and through header clicks. Each test makes its own page,
// which attaches the view to the placeholder, so no state passes between tests. Columns are added
// before rows, because texts are stored by column. Clicks travel from the header to the view and
// on to the dialog's log, which the sorting test drains between steps.
struct ViewPage
{
    CListDlg dlg;
    CKLTListView* view = new CKLTListView;
    ViewPage()
    {
        // The placeholder exists only once the dialog is created, so the attaching must follow.
        // Showing comes last, with the view already in place for the visibility and drawing
        // checks.
        dlg.CreateIndirect(&Template(), nullptr);
        view->AttachToPlaceholder(kView, &dlg);
        dlg.ShowWindow(SW_SHOW);
    }
    ~ViewPage()
    {
        // The window goes first, if it still exists, and the view after it; the page owns the view
        // through a plain pointer, so this delete is what frees it.
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
        delete view;
    }
    CKLTListItem* Row(const char* a, const char* b, const char* c)
    {
        // CreateItem puts the new row after the given one, so the walk finds the last row to
        // append to. In an empty list it stays null and the row becomes the first.
        CKLTListItem* last = nullptr;
        for (CKLTListItem* i = view->GetFirstItem(); i; i = view->GetNextItem(i))
            last = i;
        CKLTListItem* row = view->CreateItem(last);
        view->SetItemText(row, 0, a);
        view->SetItemText(row, 1, b);
        view->SetItemText(row, 2, c);
        return row;
    }
};

using Strings = std::vector<std::string>;

// Negating the result turns the order round. Two different functions let the removal test tell
// which column's entry survived.
int Reverse(const CString* mine, const CString* other) { return -mine->Compare(*other); }
int Plain(const CString* mine, const CString* other) { return mine->Compare(*other); }

TEST(ListView, StartsWithoutColumnsAndAVisibleHeader)
{
    ViewPage page;
    EXPECT_EQ(page.view->GetColumnCount(), 0);
    EXPECT_FALSE(page.view->header()->isHidden());
    EXPECT_EQ(page.view->AddColumn("Name", 60), 0);
    EXPECT_EQ(page.view->AddColumn("Value", 50), 1);
    // AddColumn returns the index of the new column, and a width of -1 still adds one.
    EXPECT_EQ(page.view->AddColumn("Unit", -1), 2);
    EXPECT_EQ(page.view->GetColumnCount(), 3);
    EXPECT_EQ(page.view->headerItem()->text(1), "Value");
}

TEST(ListView, RemovingAColumnDropsOnlyItsCompareFunction)
{
    ViewPage page;
    for (const char* t : {"a", "b", "c"})
        page.view->AddColumn(t, 40);
    // Column 1 gets no function, so removing it must move Reverse from 2 to 1 together with its
    // column. Removing column 0 afterwards leaves Reverse alone at 0.
    page.view->SetCompareFunction(&Plain, 0);
    page.view->SetCompareFunction(&Reverse, 2);
    CKLTListItem* row = page.Row("x", "y", "z");
    page.view->RemoveColumn(1);
    std::vector<CKLTListBox::CompareFunction> compare;
    page.view->GetCompareFunctions(compare);
    EXPECT_EQ(compare, (std::vector<CKLTListBox::CompareFunction>{&Plain, &Reverse}));
    EXPECT_EQ(row->text(1).trimmed(), "z");
    EXPECT_EQ(page.view->headerItem()->text(1), "c");
    page.view->RemoveColumn(0);
    // The vector still holds the two earlier entries, so this call must replace its content, not
    // add to it.
    page.view->GetCompareFunctions(compare);
    EXPECT_EQ(compare, (std::vector<CKLTListBox::CompareFunction>{&Reverse}));
    page.view->RemoveColumn(5); // out of range: nothing
    EXPECT_EQ(page.view->GetColumnCount(), 1);
}

TEST(ListView, AHeaderClickOnTheSortColumnReversesTheOrderAndIsReported)
{
    ViewPage page;
    for (const char* t : {"Name", "Size", "Rank"})
        page.view->AddColumn(t, 45);
    // The ranks go in as 20, 10, 30, neither rising nor falling, so both expected orders need a
    // real sort. They have two digits each, so comparing them as text or as numbers gives the same
    // order.
    page.Row("b", "2", "20");
    page.Row("a", "3", "10");
    page.Row("c", "1", "30");
    page.view->SetSortColumn(TRUE, 2);
    EXPECT_EQ(Texts(page.view, 2), (Strings{"10", "20", "30"}));
    page.dlg.Take();

    ClickHeader(page.view, 2);
    Pump();
    EXPECT_EQ(Texts(page.view, 2), (Strings{"30", "20", "10"}));
    auto clicks = page.dlg.Of(WM_KLT_LIST_HEADERCLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].value, LPARAM(2));
    EXPECT_EQ(clicks[0].id, WPARAM(kView));
    page.dlg.Take();

    ClickHeader(page.view, 1); // not sortable: reported only
    Pump();
    EXPECT_EQ(Texts(page.view, 2), (Strings{"30", "20", "10"}));
    clicks = page.dlg.Of(WM_KLT_LIST_HEADERCLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].value, LPARAM(1));
    page.dlg.Take();

    // The click on column 1 must not have touched the direction: this second click on the sort
    // column turns 30, 20, 10 back to 10, 20, 30.
    ClickHeader(page.view, 2);
    Pump();
    EXPECT_EQ(Texts(page.view, 2), (Strings{"10", "20", "30"}));

    // With sorting off the rows stay where they are, and a header click is still reported.
    page.view->SetSortColumn(FALSE, 0);
    page.dlg.Take();
    ClickHeader(page.view, 2);
    Pump();
    EXPECT_EQ(Texts(page.view, 2), (Strings{"10", "20", "30"}));
    EXPECT_EQ(page.dlg.Of(WM_KLT_LIST_HEADERCLICK).size(), 1u);
}

TEST(ListView, TextsGoByColumnWithTheColumnsIndent)
{
    ViewPage page;
    page.view->AddColumn("A", 40);
    page.view->AddColumn("B", 40);
    CKLTListItem* row = page.Row("x", "y", "z");
    // The form without a column leaves a list view's row alone, so column 0 keeps "x".
    page.view->SetItemText(row, "ignored");
    EXPECT_EQ(row->text(0), "x");
    page.view->SetIndent(3, 0);
    QString pad;
    // The expected count comes from the view itself, so the test assumes nothing about how many
    // spaces make a width of 3.
    const int n = page.view->PadWithSpaces(3, pad);
    EXPECT_EQ(row->text(0), QString(n, ' ') + "x");
    // A text set after the indent gets the column's padding too, once only.
    page.view->SetItemText(row, 0, "w");
    EXPECT_EQ(row->text(0), QString(n, ' ') + "w");
    page.view->SetItemText(row, 5, "nothing"); // out of range
    EXPECT_EQ(row->text(1), "y");
}

TEST(ListView, ResizingASectionPutsColumnZeroBackToTheListAlignment)
{
    ViewPage page;
    page.view->AddColumn("A", 40);
    page.view->AddColumn("B", 40);
    CKLTListItem* row = page.Row("x", "y", "z");
    Pump();
    auto horizontal = [](CKLTListItem* item, int column) {
        // The role holds horizontal and vertical flags in one number; the mask leaves only the
        // horizontal part to compare.
        return item->data(column, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask;
    };
    // The alignment comes first and the column second: 2 is right and 1 is centred, so these calls
    // set column 0 right and column 1 centred.
    page.view->SetColumnAlignment(2, 0);
    page.view->SetColumnAlignment(1, 1);
    EXPECT_EQ(horizontal(row, 0), int(Qt::AlignRight));
    EXPECT_EQ(horizontal(row, 1), int(Qt::AlignHCenter));
    page.view->SetColumnAlignment(7, 1); // not an alignment: column 1 stays centred
    EXPECT_EQ(horizontal(row, 1), int(Qt::AlignHCenter));
    // Column 1 is resized, yet it is column 0 that falls back to left. An alignment set on column
    // 0 has to be set again after a width change.
    page.view->SetColumnWidth(1, 60);
    EXPECT_EQ(horizontal(row, 0), int(Qt::AlignLeft));
    EXPECT_EQ(horizontal(row, 1), int(Qt::AlignHCenter));
}

TEST(ListView, HeaderLabelsArePaddedToTheirAlignment)
{
    ViewPage page;
    // The blanks around the label are stripped before padding: the result ends in "Name" without
    // the trailing blank, and the spaces in front come from the alignment.
    page.view->AddColumn("  Name ", 120);
    page.view->AddColumn("Long label", 10);
    page.view->AlignColumnHeader(2, 0);
    const QString right = page.view->headerItem()->text(0);
    EXPECT_TRUE(right.endsWith("Name"));
    EXPECT_TRUE(right.startsWith(" "));
    page.view->AlignColumnHeader(2, 1); // narrower than the label: the stripped label stays
    EXPECT_EQ(page.view->headerItem()->text(1), "Long label");
    page.view->AlignColumnHeader(7, 1);
    EXPECT_EQ(page.view->headerItem()->text(1), "Long label");
    // Unlike the alignment, the indent pads the label even though the column is only 10 wide.
    page.view->IndentColumnHeader(10, 1);
    QString pad;
    EXPECT_EQ(page.view->headerItem()->text(1), QString(page.view->PadWithSpaces(10, pad), ' ') + "Long label");
}

TEST(ListView, TheBandBesideTheHeaderShowsTheHeaderColour)
{
    ViewPage page;
    page.view->AddColumn("Scene", 80);
    page.view->AddColumn("Preset", 60);
    // Forty rows are far more than the view can show at once, which brings up the vertical scroll
    // bar the band belongs to.
    for (int i = 0; i < 40; ++i)
        page.Row("Scene", "1", "");
    page.view->SetHeaderColors(RGB(115, 145, 230), RGB(255, 218, 87));
    Pump();
    QScrollBar* bar = page.view->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    QWidget* band = page.view->GetHeaderBand();
    ASSERT_TRUE(band->isVisible());
    const QRect head = page.view->header()->geometry();
    // The bar's position is mapped into the view's coordinates, so that it can be compared with
    // the geometry of the band and the header.
    const QPoint barAt = bar->mapTo(page.view, QPoint(0, 0));
    EXPECT_EQ(band->geometry(), QRect(barAt.x(), head.top(), bar->width(), head.height()));
    EXPECT_GE(barAt.y(), head.bottom()); // the bar starts below the header

    const QImage shot = page.view->grab().toImage();
    const QPoint mid = band->geometry().center();
    // Two points are sampled because the band is not one flat colour: its centre has the header
    // colour, its top row the band's own back colour.
    EXPECT_EQ(shot.pixelColor(mid), ToQColor(RGB(115, 145, 230)));
    EXPECT_EQ(shot.pixelColor(mid.x(), band->geometry().top()), page.view->GetBandBackColor());
    const QString dir = QStringLiteral(VIMCO_TEST_OUTPUT_DIR) + "/screenshots";
    // Saving does not create folders, so without this the save would fail on a fresh output
    // directory.
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + "/list_view_header_band.png"));
}

} // namespace
