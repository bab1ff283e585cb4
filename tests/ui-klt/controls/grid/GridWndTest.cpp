// The grid frame as a user works it: Qt mouse and key events on the grid, the parent's
// notifications, the frame's bars on resizing and thumb drags, in-place editing (edit box and
// drop-down list), the colours of a grab, and empty grids and out-of-range cells.
#include "ui-klt/controls/grid/ComboGridCtrl.h"
#include "ui-klt/controls/grid/InPlaceEditors.h"
#include "ui-klt/controls/grid/KLTGridWnd.h"

#include "platform/win/Window.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

// Declared at global scope, outside the unnamed namespace below, so that it names the function
// defined elsewhere. Inside the namespace it would declare a separate one with no definition.
void SetLastKeyModifiers(Qt::KeyboardModifiers mods);

namespace {

// Runs the event loop several times because handling one batch of events can post another, such as
// a repaint that follows a resize.
void Pump()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// A COLORREF keeps red in its lowest byte and blue in its third, the reverse of the usual RRGGBB
// notation. So 0xF4D8CC becomes red 0xCC, green 0xD8, blue 0xF4, a light blue.
QColor Rgb(COLORREF c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// One notification, copied while it is handled, because the structure behind lParam belongs to the
// sender. The text is filled for GVN_ENDLABELEDIT and stays empty for the other codes.
struct Heard
{
    UINT code;
    int row;
    int col;
    CString text;
};

// Stands in for the window that owns a grid: it records the WM_NOTIFY messages in order of arrival
// and gives the answers a test has chosen.
class CParent : public CWnd
{
public:
    std::vector<Heard> heard;
    // Returned for GVN_BEGINLABELEDIT: 0 lets the edit start, -1 refuses it.
    LRESULT beginAnswer = 0;
    // Returned for GVN_ENDLABELEDIT: 0 accepts the new text, -1 leaves the old text in the cell.
    LRESULT endAnswer = 0;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_NOTIFY) {
            auto* nm = reinterpret_cast<NMHDR*>(lParam);
            // WM_NOTIFY carries the sender's id twice, in wParam and in the header, and the two
            // have to agree.
            EXPECT_EQ(nm->idFrom, wParam);
            // This code comes with a GV_DISPINFO, whose layout differs from NM_GRIDVIEW, so it has
            // to be sorted out before the cast further down.
            if (nm->code == GVN_ENDLABELEDIT) {
                auto* info = reinterpret_cast<GV_DISPINFO*>(lParam);
                heard.push_back({nm->code, info->item.row, info->item.col, info->item.strText});
                *result = endAnswer;
                return TRUE;
            }
            // Every other code is read as NM_GRIDVIEW. A notification that brings another
            // structure needs its own branch above this line.
            auto* gv = reinterpret_cast<NM_GRIDVIEW*>(lParam);
            heard.push_back({nm->code, gv->iRow, gv->iColumn, {}});
            *result = nm->code == GVN_BEGINLABELEDIT ? beginAnswer : 0;
            return TRUE;
        }
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const Heard& h : heard)
            codes.push_back(h.code);
        return codes;
    }
};

// Google Test builds a new fixture for each test, so each starts with a fresh 10 by 5 grid, no
// selection and an empty record of notifications.
class GridTest : public ::testing::Test
{
protected:
    static constexpr UINT kId = 31;

    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 600, 500, nullptr, 0));
        // The frame's border takes 4 pixels in each direction, which leaves a content of 336 by
        // 160. That is five columns of 64 plus 16 for a vertical bar, and eight of the ten rows of
        // 20.
        ASSERT_TRUE(grid.Create(kId, CRect(10, 10, 10 + 4 + 64 * 5 + 16, 10 + 4 + 20 * 8), &parent));
        Fill(10, 5);
        Pump();
    }
    // The key modifiers are held outside the fixture, so they are cleared here lest a test leave
    // Shift or Ctrl down for the next one.
    void TearDown() override { SetLastKeyModifiers({}); }

    // fixed row 0 and column 0; cell texts "r,c"
    void Fill(int rows, int cols)
    {
        // The counts come first: fixed rows and columns are part of the totals, and a text for a
        // cell that does not exist is refused.
        grid.SetColumnCount(cols);
        grid.SetRowCount(rows);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                grid.SetItemText(r, c, (std::to_string(r) + "," + std::to_string(c)).c_str());
    }
    // The widget of the inner grid, not of the frame. Mouse positions and grabbed pixels are
    // relative to it, like the rectangles from GetCellRect.
    QWidget* GridWidget() { return grid.GetGridCtrl().GetWidget(); }
    QPoint CellCentre(int row, int col)
    {
        CRect rect;
        // GetCellRect fails for a cell scrolled out of view, so a test has to bring a cell into
        // view before it asks for its centre.
        EXPECT_TRUE(grid.GetGridCtrl().GetCellRect(row, col, &rect));
        return QPoint(int(rect.left + rect.right) / 2, int(rect.top + rect.bottom) / 2);
    }
    void Click(int row, int col, Qt::KeyboardModifiers mods = {})
    {
        // The modifiers go both to this state and into the Qt event, so the two agree while the
        // click is handled. They are cleared afterwards so that later input starts plain.
        SetLastKeyModifiers(mods);
        QTest::mouseClick(GridWidget(), Qt::LeftButton, mods, CellCentre(row, col));
        SetLastKeyModifiers({});
    }
    // Sends the key straight to the grid's window, so it works without the keyboard focus or an
    // active window.
    void Key(UINT vk, Qt::KeyboardModifiers mods = {})
    {
        // WM_KEYDOWN has no field for Shift or Ctrl, so the grid can learn of them only from this
        // state, which must be set before the message is sent.
        SetLastKeyModifiers(mods);
        ::SendMessage(grid.GetGridCtrl().m_hWnd, WM_KEYDOWN, vk, 1);
        SetLastKeyModifiers({});
    }
    CCellRange Selection() { return grid.GetSelectedCellRange(); }
    // The grid's own client area, which shrinks by 16 pixels for a bar that the frame shows beside
    // or below it.
    CRect GridClient()
    {
        CRect r;
        grid.GetGridCtrl().GetClientRect(&r);
        return r;
    }

    // The parent is declared before the grid so that it is destroyed after it. The grid then never
    // outlives the window that it notifies.
    CParent parent;
    CKLTGridWnd grid;
};

TEST_F(GridTest, FrameHoldsTheGridInItsContent)
{
    CString text;
    grid.GetWindowText(text);
    EXPECT_EQ(text, CString("Grid Frame"));
    EXPECT_EQ(grid.GetGridCtrl().GetHost(), &grid);
    // The inner grid carries the id given to the frame's Create, the id a parent finds in its
    // notifications.
    EXPECT_EQ(grid.GetGridCtrl().GetDlgCtrlID(), int(kId));
    // 10 rows of 20 pixels in a content 160 high: the vertical bar, no horizontal one.
    EXPECT_TRUE(grid.IsScrollBarShown(FALSE));
    // TRUE asks about the horizontal bar, FALSE about the vertical one. The vertical bar leaves
    // 336 - 16 = 320 pixels, exactly five columns of 64.
    EXPECT_FALSE(grid.IsScrollBarShown(TRUE));
    CRect content;
    grid.GetContentRect(&content);
    EXPECT_EQ(GridClient().Size(), content.Size());
    EXPECT_EQ(GridClient().Width(), 64 * 5);
}

TEST_F(GridTest, ColoursOfAGrab)
{
    // The cells whose background is sampled are emptied first, so that no glyph lies under the
    // sampled pixel.
    grid.SetItemText(2, 2, "");
    grid.SetItemText(3, 3, "");
    grid.SetItemBkColour(4, 4, 0x00FFFF);
    grid.SetItemText(4, 4, "");
    // Column 4 shrinks from 64 to 30 pixels, which leaves 34 pixels of the grid that belong to no
    // cell. The last sample, at own.right + 5, falls there.
    grid.SetColumnWidth(4, 30); // room right of the cells
    // Selects (3, 3), the cell sampled below for the selected colour.
    Click(3, 3);
    Pump();
    const QImage shot = GridWidget()->grab().toImage();
    // Saving fails when the output directory does not exist, and the test then stops here.
    ASSERT_TRUE(shot.save(QString(VIMCO_TEST_OUTPUT_DIR) + "/grid.png"));
    CRect plain, selected, fixed, own;
    CGridCtrl& g = grid.GetGridCtrl();
    ASSERT_TRUE(g.GetCellRect(2, 2, &plain));
    ASSERT_TRUE(g.GetCellRect(3, 3, &selected));
    ASSERT_TRUE(g.GetCellRect(0, 2, &fixed));
    ASSERT_TRUE(g.GetCellRect(4, 4, &own));
    // The samples lie two pixels in from the lower left corner, clear of the lines and edges
    // around the cell.
    EXPECT_EQ(shot.pixelColor(plain.left + 2, plain.bottom - 2), Rgb(0xF4D8CC));
    EXPECT_EQ(shot.pixelColor(selected.left + 2, selected.bottom - 2), Rgb(0x800000));
    EXPECT_EQ(shot.pixelColor(fixed.left + 2, fixed.bottom - 2), Rgb(0xE69173));
    EXPECT_EQ(shot.pixelColor(fixed.left, fixed.top + 3), Rgb(0xE0E0E0));     // light edge
    EXPECT_EQ(shot.pixelColor(fixed.right - 1, fixed.top + 3), Rgb(0xC0C0C0)); // dark edge
    EXPECT_EQ(shot.pixelColor(own.left + 2, own.bottom - 2), Rgb(0x00FFFF));
    // The line is drawn at rect.right, the pixel just past the last one that belongs to the cell's
    // own area.
    EXPECT_EQ(shot.pixelColor(plain.right, plain.top + 5), Rgb(0xC0C0C0));     // grid line
    EXPECT_EQ(shot.pixelColor(own.right + 5, own.top + 5), Rgb(0xF4D8CC));     // beside the cells
    // Text: black in a plain cell, white in a selected one.
    auto count = [&](const CRect& r, QColor colour) {
        // Counts exact matches, so the blended pixels at the edge of smoothed glyphs are left out.
        // One pixel in the pure colour is enough for the check.
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += shot.pixelColor(x, y) == colour;
        return n;
    };
    CRect textCell, selectedText;
    // Cell (2, 1) still has its text "2,1" from Fill, unlike the emptied cells.
    ASSERT_TRUE(g.GetCellRect(2, 1, &textCell));
    EXPECT_GT(count(textCell, Qt::black), 0);
    grid.SetItemText(3, 3, "8888");
    Pump();
    // The first image was taken while (3, 3) was empty, so its new text needs a second grab. The
    // lambda reads the first image, hence the separate loop.
    const QImage again = GridWidget()->grab().toImage();
    int white = 0;
    for (int y = selected.top; y < selected.bottom; ++y)
        for (int x = selected.left; x < selected.right; ++x)
            white += again.pixelColor(x, y) == Qt::white;
    EXPECT_GT(white, 0);
}

TEST_F(GridTest, ClicksSelectAndTellTheParent)
{
    Click(2, 1);
    // The selection notices come before NM_CLICK, so a parent that handles the click already finds
    // the new selection.
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{GVN_SELCHANGING, GVN_SELCHANGED, NM_CLICK}));
    EXPECT_EQ(parent.heard.back().row, 2);
    EXPECT_EQ(parent.heard.back().col, 1);
    EXPECT_EQ(Selection(), CCellRange(2, 1, 2, 1));
    EXPECT_EQ(grid.GetGridCtrl().GetFocusCell(), CCellID(2, 1));
    EXPECT_TRUE(grid.GetItemState(2, 1) & GVIS_FOCUSED);

    Click(4, 3, Qt::ShiftModifier); // extends from the anchor
    EXPECT_EQ(Selection(), CCellRange(2, 1, 4, 3));
    // Rows 2 to 4 by columns 1 to 3: 3 x 3 = 9 cells.
    EXPECT_EQ(grid.GetGridCtrl().GetSelectedCount(), 9);

    Click(3, 2, Qt::ControlModifier); // toggles one cell off
    EXPECT_FALSE(grid.GetItemState(3, 2) & GVIS_SELECTED);
    EXPECT_EQ(grid.GetGridCtrl().GetSelectedCount(), 8);

    parent.heard.clear();
    Click(3, 2); // again the focus cell, now alone
    EXPECT_EQ(Selection(), CCellRange(3, 2, 3, 2));
    // The click above reduced a block of eight cells to one, which is a change of selection. Its
    // notices are dropped so that the next click is judged alone.
    parent.heard.clear();
    Click(3, 2); // nothing changes: only the click
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{NM_CLICK}));

    Click(0, 2); // a column header: the whole column
    // Header clicks select non-fixed cells only: the range starts at row 1, not at the header in
    // row 0.
    EXPECT_EQ(Selection(), CCellRange(1, 2, 9, 2));
    Click(5, 0); // a row header: the whole row
    EXPECT_EQ(Selection(), CCellRange(5, 1, 5, 4));
    Click(0, 0); // the corner: everything
    EXPECT_EQ(Selection(), CCellRange(1, 1, 9, 4));
}

TEST_F(GridTest, DragSelectsABlockAndPastTheCellsStopsAtTheLast)
{
    QWidget* w = GridWidget();
    // Pressed without a release, so the moves that follow belong to one drag with its anchor at
    // (1, 1).
    QTest::mousePress(w, Qt::LeftButton, {}, CellCentre(1, 1));
    QTest::mouseMove(w, CellCentre(3, 2));
    EXPECT_EQ(Selection(), CCellRange(1, 1, 3, 2));
    // An x of 5000 lies far beyond the columns and is held at the last one, 4. The y has gone back
    // to row 2, so the block also loses row 3.
    QTest::mouseMove(w, QPoint(5000, CellCentre(2, 2).y()));
    EXPECT_EQ(Selection(), CCellRange(1, 1, 2, 4));
    QTest::mouseRelease(w, Qt::LeftButton, {}, CellCentre(2, 4));
    // NM_CLICK closes the drag, after the selection notices.
    EXPECT_EQ(parent.Codes().back(), NM_CLICK);
    // The focus ends on the cell where the drag stopped, while the anchor remains a corner of the
    // selection.
    EXPECT_EQ(grid.GetGridCtrl().GetFocusCell(), CCellID(2, 4));
}

TEST_F(GridTest, KeysMoveTheFocusAndScrollIntoView)
{
    Click(1, 1);
    // Typed on the grid as Qt delivers it (the click gave the grid the focus).
    QWidget* top = GridWidget()->window();
    top->activateWindow();
    // Makes the window active for Qt even where the platform does not activate it by itself.
    // Without an active window no widget has the keyboard focus.
    QApplication::setActiveWindow(top);
    Pump();
    QTest::keyClick(GridWidget(), Qt::Key_Down);
    EXPECT_EQ(grid.GetGridCtrl().GetFocusCell(), CCellID(2, 1));
    // Up returns the focus to (1, 1). Right and Down then lead through (1, 2) to (2, 2).
    QTest::keyClick(GridWidget(), Qt::Key_Up);
    Key(VK_RIGHT);
    Key(VK_DOWN);
    EXPECT_EQ(grid.GetGridCtrl().GetFocusCell(), CCellID(2, 2));
    // With Shift the anchor stays at (2, 2) while the focus moves to (3, 3), and the selection
    // spans the two.
    Key(VK_DOWN, Qt::ShiftModifier);
    Key(VK_RIGHT, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), CCellRange(2, 2, 3, 3));
    // From row 3 the first two presses reach row 1. The third would enter the fixed row and leaves
    // the focus where it is.
    Key(VK_UP);
    Key(VK_UP);
    Key(VK_UP); // held at the first non-fixed row
    EXPECT_EQ(grid.GetGridCtrl().GetFocusCell(), CCellID(1, 3));
    Key(VK_END);
    // End and Home move within the row, and Home stops at column 1, the first one that is not
    // fixed.
    EXPECT_EQ(grid.GetGridCtrl().GetFocusCell(), CCellID(1, 4));
    Key(VK_HOME);
    EXPECT_EQ(grid.GetGridCtrl().GetFocusCell(), CCellID(1, 1));
    EXPECT_EQ(grid.GetScrollPos(FALSE), 0);
    // Row 9 covers the pixels 180 to 200 of the rows, below a view 160 high, so the grid has to
    // scroll to show it.
    Key(VK_END, Qt::ControlModifier); // the last cell, scrolled into view
    EXPECT_EQ(grid.GetGridCtrl().GetFocusCell(), CCellID(9, 4));
    EXPECT_GT(grid.GetScrollPos(FALSE), 0);
    CRect last;
    ASSERT_TRUE(grid.GetGridCtrl().GetCellRect(9, 4, &last));
    EXPECT_LE(last.bottom, GridClient().bottom);
    // Ctrl+End moves without extending: the selection shrinks to the new focus cell.
    EXPECT_EQ(Selection(), CCellRange(9, 4, 9, 4));
}

TEST_F(GridTest, ResizingShowsAndHidesTheBarsAndSetsTheirRange)
{
    // All rows fit: no bar, the grid fills the content.
    grid.MoveWindow(CRect(10, 10, 10 + 4 + 64 * 5 + 16, 10 + 4 + 20 * 10));
    // The frame is given time to lay out its bars and its grid before they are measured.
    Pump();
    EXPECT_FALSE(grid.IsScrollBarShown(FALSE));
    EXPECT_FALSE(grid.IsScrollBarShown(TRUE));
    EXPECT_EQ(GridClient().Size(), CSize(64 * 5 + 16, 20 * 10));
    // 120 pixels of the 200: the vertical bar; the grid is 16 pixels narrower.
    grid.MoveWindow(CRect(10, 10, 10 + 4 + 64 * 5 + 16, 10 + 4 + 120));
    Pump();
    EXPECT_TRUE(grid.IsScrollBarShown(FALSE));
    EXPECT_FALSE(grid.IsScrollBarShown(TRUE));
    EXPECT_EQ(GridClient().Size(), CSize(64 * 5, 120));
    // The vertical bar takes the room the columns needed: the horizontal one follows.
    grid.MoveWindow(CRect(10, 10, 10 + 4 + 64 * 5 + 8, 10 + 4 + 120));
    Pump();
    // The content is 328 wide, enough for the 320 of the columns. With the vertical bar taken off
    // 312 remain, so showing one bar makes the other necessary.
    EXPECT_TRUE(grid.IsScrollBarShown(TRUE));
    // Back to a width where the vertical bar stands alone. A horizontal bar would take 16 pixels
    // of height and raise the maximum checked below from 80 to 96.
    grid.MoveWindow(CRect(10, 10, 10 + 4 + 64 * 5 + 16, 10 + 4 + 120));
    Pump();
    CKLTScrollBar& bar = grid.GetScrollBar(FALSE);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 200 - 120); // the last position shows the last row
    EXPECT_EQ(grid.GetGridCtrl().GetScrollMax(FALSE), 80);
    // Narrower than the columns too: both bars.
    grid.MoveWindow(CRect(10, 10, 10 + 4 + 200, 10 + 4 + 120));
    Pump();
    EXPECT_TRUE(grid.IsScrollBarShown(TRUE));
    EXPECT_EQ(GridClient().Size(), CSize(200 - 16, 120 - 16));
    // Positions are in pixels: 320 of columns less the 184 in view gives a maximum of 136.
    EXPECT_EQ(grid.GetScrollBar(TRUE).maximum(), 64 * 5 - (200 - 16));
}

TEST_F(GridTest, TheBarsScrollTheGrid)
{
    // The content is 200 by 120. With both bars shown, 184 by 104 are left for the grid.
    grid.MoveWindow(CRect(10, 10, 10 + 4 + 200, 10 + 4 + 120));
    Pump();
    CGridCtrl& g = grid.GetGridCtrl();
    ASSERT_TRUE(grid.IsScrollBarShown(TRUE));
    // Dragging the horizontal thumb to 64: column 2 is the first non-fixed one shown.
    QScrollBar& hbar = grid.GetScrollBar(TRUE);
    // Holding the slider down while it moves makes the change a thumb drag, as opposed to a value
    // set by the program.
    hbar.setSliderDown(true);
    hbar.setSliderPosition(64);
    hbar.setSliderDown(false);
    // 64 pixels are the width of column 1, so exactly that column is scrolled away. Column 0 is
    // fixed and stays in place.
    EXPECT_EQ(g.GetTopleftNonFixedCell().col, 2);
    CRect rect;
    EXPECT_FALSE(g.GetCellRect(1, 1, &rect)); // scrolled away
    ASSERT_TRUE(g.GetCellRect(1, 2, &rect));
    EXPECT_EQ(rect.left, 64); // right of the fixed column
    // A line forward on the vertical bar: one row; a page: the rows shown.
    QScrollBar& vbar = grid.GetScrollBar(FALSE);
    vbar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(g.GetTopleftNonFixedCell().row, 2);
    // A line is one row of 20 pixels, so position 20 puts row 2 first.
    EXPECT_EQ(grid.GetScrollPos(FALSE), 20);
    vbar.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(g.GetTopleftNonFixedCell().row, 1);
    vbar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page is the visible height without the fixed row: 104 - 20 = 84 pixels, which need not be
    // a whole number of rows.
    EXPECT_EQ(grid.GetScrollPos(FALSE), 120 - 16 - 20);
    vbar.triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(grid.GetScrollPos(FALSE), g.GetScrollMax(FALSE));
    ASSERT_TRUE(g.GetCellRect(9, 2, &rect));
    // The maximum is 200 - 104 = 96, so row 9 ends exactly at the lower edge of the view.
    EXPECT_LE(rect.bottom, GridClient().bottom);
    // The wheel scrolls back three rows a notch.
    const int before = g.GetTopleftNonFixedCell().row;
    ::SendMessage(g.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    // A wheel delta of 120 is one notch, and a positive one turns away from the user, towards the
    // first row.
    EXPECT_EQ(g.GetTopleftNonFixedCell().row, before - 3);
    // The delta is a signed value in the high word of wParam, so -60 goes in as the 16-bit 0xFFC4.
    // Half a notch is too little to scroll by itself: the grid must carry the remainder over to
    // the next message.
    for (int i = 0; i < 2; ++i)
        ::SendMessage(g.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-60))), 0);
    EXPECT_EQ(g.GetTopleftNonFixedCell().row, before); // two half notches make one
    // A frame reset puts both bars at 0.
    g.ResetScrollBars();
    EXPECT_EQ(grid.GetScrollPos(FALSE), 0);
    EXPECT_EQ(grid.GetScrollPos(TRUE), 0);
    EXPECT_EQ(g.GetTopleftNonFixedCell(), CCellID(1, 1));
}

TEST_F(GridTest, EditingThroughTheInPlaceEditor)
{
    // Not editable: a double click only tells the parent.
    QTest::mouseDClick(GridWidget(), Qt::LeftButton, {}, CellCentre(2, 2));
    EXPECT_FALSE(grid.GetGridCtrl().IsEditing());

    // Editing is off in a new grid and has to be switched on before any cell opens an editor.
    grid.SetEditable(TRUE);
    EXPECT_TRUE(grid.IsEditable());
    parent.heard.clear();
    QTest::mouseDClick(GridWidget(), Qt::LeftButton, {}, CellCentre(2, 2));
    ASSERT_TRUE(grid.GetGridCtrl().IsEditing());
    // The cast also checks the kind of editor: this grid opens an edit box, where CComboGridCtrl
    // opens a list.
    auto* edit = dynamic_cast<CInPlaceEdit*>(grid.GetGridCtrl().GetInPlaceEditor());
    ASSERT_NE(edit, nullptr);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, CString("2,2"));
    QWidget* top = GridWidget()->window();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    Pump();
    // Checked with ASSERT because the typing below makes sense only when the editor really has the
    // focus.
    ASSERT_EQ(QApplication::focusWidget(), edit->GetWidget());
    // Setting the text leaves the cursor at its end, so the typed "w" completes it to "new".
    edit->SetWindowText("ne");
    QTest::keyClicks(edit->GetWidget(), "w");
    QTest::keyClick(edit->GetWidget(), Qt::Key_Return);
    EXPECT_FALSE(grid.GetGridCtrl().IsEditing());
    EXPECT_EQ(grid.GetGridCtrl().GetItemText(2, 2), CString("new"));
    // An accepted edit by the user marks the cell as modified.
    EXPECT_TRUE(grid.GetItemState(2, 2) & GVIS_MODIFIED);
    ASSERT_FALSE(parent.heard.empty());
    EXPECT_EQ(parent.heard.back().code, GVN_ENDLABELEDIT);
    EXPECT_EQ(parent.heard.back().text, CString("new"));
    Pump(); // the editor is disposed of

    // Escape drops the text; a typed character starts with that character.
    EXPECT_EQ(QApplication::focusWidget(), GridWidget());
    QTest::keyClicks(GridWidget(), "x");
    edit = dynamic_cast<CInPlaceEdit*>(grid.GetGridCtrl().GetInPlaceEditor());
    ASSERT_NE(edit, nullptr);
    edit->GetWindowText(text);
    // The typed character replaces "new" in the editor and is not appended to it.
    EXPECT_EQ(text, CString("x"));
    ::SendMessage(edit->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(grid.GetGridCtrl().GetItemText(2, 2), CString("new"));

    // The parent may refuse an edit, or its result.
    parent.beginAnswer = -1;
    // Return opens the editor on the focus cell, still (2, 2). The parent's -1 stops it before an
    // editor appears.
    Key(VK_RETURN);
    EXPECT_FALSE(grid.GetGridCtrl().IsEditing());
    parent.beginAnswer = 0;
    parent.endAnswer = -1;
    // The same key now gets an editor, since only the result will be refused.
    Key(VK_RETURN);
    edit = dynamic_cast<CInPlaceEdit*>(grid.GetGridCtrl().GetInPlaceEditor());
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText("refused");
    ::SendMessage(edit->m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(grid.GetGridCtrl().GetItemText(2, 2), CString("new"));

    // A click on another cell, or scrolling, ends the edit keeping the text.
    parent.endAnswer = 0;
    Click(4, 1);
    Key(VK_F1 + 1); // F2
    edit = dynamic_cast<CInPlaceEdit*>(grid.GetGridCtrl().GetInPlaceEditor());
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText("clicked away");
    Click(5, 1);
    EXPECT_FALSE(grid.GetGridCtrl().IsEditing());
    EXPECT_EQ(grid.GetGridCtrl().GetItemText(4, 1), CString("clicked away"));
    // A character passed to EditCell works like a typed one: the editor starts with "z" in place
    // of the cell's text.
    ASSERT_TRUE(grid.GetGridCtrl().EditCell(5, 1, 'z'));
    grid.GetScrollBar(FALSE).triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FALSE(grid.GetGridCtrl().IsEditing());
    EXPECT_EQ(grid.GetGridCtrl().GetItemText(5, 1), CString("z"));

    // Read-only and fixed cells are not edited.
    grid.SetItemState(3, 3, GVIS_READONLY);
    // The grid as a whole is editable here, so the refusal comes from the cell's own state. For
    // (0, 3) it comes from the fixed row.
    EXPECT_FALSE(grid.GetGridCtrl().EditCell(3, 3));
    EXPECT_FALSE(grid.GetGridCtrl().EditCell(0, 3));
    // Lets the ended editors be disposed of while the grid still exists.
    Pump();
}

TEST_F(GridTest, ProgramChangesSendNothing)
{
    grid.SetItemState(2, 2, GVIS_SELECTED | GVIS_FOCUSED);
    grid.GetGridCtrl().SetSelectedRange(1, 1, 2, 2);
    grid.GetGridCtrl().SetFocusCell(2, 2);
    GV_ITEM item;
    item.row = 1;
    item.col = 1;
    // The mask names the fields that count. SetItem takes over these three and leaves the rest of
    // the cell alone.
    item.mask = GVIF_TEXT | GVIF_PARAM | GVIF_FGCLR;
    item.strText = "item";
    item.lParam = 77;
    item.crFgClr = 0x0000FF;
    EXPECT_TRUE(grid.SetItem(&item));
    // Nothing has been cleared since SetUp, so this also shows that filling the grid sent no
    // notification.
    EXPECT_TRUE(parent.heard.empty());
    EXPECT_EQ(Selection(), CCellRange(1, 1, 2, 2));
    GV_ITEM back;
    back.row = 1;
    back.col = 1;
    // The background colour is asked for although it was not set, to see that such a cell reports
    // CLR_DEFAULT and not a real colour.
    back.mask = GVIF_TEXT | GVIF_PARAM | GVIF_FGCLR | GVIF_BKCLR;
    EXPECT_TRUE(grid.GetGridCtrl().GetItem(&back));
    EXPECT_EQ(back.strText, CString("item"));
    EXPECT_EQ(back.lParam, 77);
    EXPECT_EQ(back.crFgClr, COLORREF(0x0000FF));
    EXPECT_EQ(back.crBkClr, CLR_DEFAULT);
}

TEST_F(GridTest, EmptyGridsAndCellsOutOfRange)
{
    CGridCtrl& g = grid.GetGridCtrl();
    // Cells outside the grid: refused, nothing stored, nothing thrown.
    struct Case { int row, col; };
    // The grid has rows 0 to 9 and columns 0 to 4, so {10, 0} and {0, 5} are the first cells past
    // the end. The others try negative indices and one far outside.
    for (Case c : {Case{-1, 0}, Case{0, -1}, Case{10, 0}, Case{0, 5}, Case{100, 100}}) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        EXPECT_FALSE(grid.SetItemText(c.row, c.col, "x"));
        EXPECT_FALSE(grid.SetItemData(c.row, c.col, 1));
        EXPECT_FALSE(grid.SetItemState(c.row, c.col, GVIS_SELECTED));
        EXPECT_FALSE(grid.SetItemBkColour(c.row, c.col, 0));
        EXPECT_FALSE(grid.SetItemFont(c.row, c.col, nullptr));
        EXPECT_EQ(g.GetItemText(c.row, c.col), CString());
        EXPECT_EQ(grid.GetItemState(c.row, c.col), 0u);
        CRect r;
        EXPECT_FALSE(g.GetCellRect(c.row, c.col, &r));
    }
    EXPECT_FALSE(grid.SetRowCount(-1));
    EXPECT_FALSE(grid.SetRowHeight(10, 5));
    EXPECT_FALSE(grid.SetColumnWidth(-1, 5));

    // Fewer rows: the focus and the selection in the removed rows go.
    Click(8, 2);
    EXPECT_TRUE(grid.DeleteNonFixedRows());
    // The one row left is the fixed header, which needs no vertical bar.
    EXPECT_EQ(g.GetRowCount(), 1);
    EXPECT_FALSE(g.GetFocusCell().IsValid());
    EXPECT_FALSE(Selection().IsValid());
    EXPECT_FALSE(grid.IsScrollBarShown(FALSE));

    // No cells at all: clicks, keys and paints do nothing.
    grid.SetRowCount(0);
    grid.SetColumnCount(0);
    // The fixed count cannot exceed the rows, so it falls to 0 along with them.
    EXPECT_EQ(g.GetFixedRowCount(), 0);
    parent.heard.clear();
    // The point is given directly, since CellCentre needs a cell to measure.
    QTest::mouseClick(GridWidget(), Qt::LeftButton, {}, QPoint(20, 20));
    Key(VK_DOWN);
    ::SendMessage(g.m_hWnd, WM_CHAR, 'a', 1);
    EXPECT_TRUE(parent.heard.empty());
    EXPECT_FALSE(Selection().IsValid());
    const QImage shot = GridWidget()->grab().toImage();
    // With no cells the whole area shows the same colour as the space beside the cells.
    EXPECT_EQ(shot.pixelColor(20, 20), Rgb(0xF4D8CC));

    // Only headers: nothing to select either.
    EXPECT_TRUE(grid.SetFixedRowCount(2)); // grows the rows to hold them
    EXPECT_EQ(g.GetRowCount(), 2);
    grid.SetColumnCount(3);
    // The point lies in the first row. Both rows are fixed, so there is no cell that a header
    // click could select.
    QTest::mouseClick(GridWidget(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(Selection().IsValid());
}

TEST_F(GridTest, RedrawOffBatchesAndAutoSizeFitsTheTexts)
{
    grid.SetRedraw(FALSE);
    grid.SetRowCount(40);
    // With redraw off the bar keeps its old range, although the rows now need 40 x 20 = 800
    // pixels.
    EXPECT_FALSE(grid.GetScrollBar(FALSE).maximum() == 40 * 20 - GridClient().Height());
    grid.SetRedraw(TRUE, TRUE);
    // Turning redraw on catches up with the change: 800 less the visible height.
    EXPECT_EQ(grid.GetScrollBar(FALSE).maximum(), 40 * 20 - GridClient().Height());

    // The grid's font: AutoSize measures with it.
    CFont big;
    // A negative height asks for the character height itself, so the rows must grow beyond 30
    // pixels to hold a line.
    ASSERT_TRUE(big.CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
    grid.SetFont(&big);
    ASSERT_NE(grid.GetFont(), nullptr);
    EXPECT_EQ(grid.GetFont()->GetSafeHandle(), big.GetSafeHandle());
    grid.SetItemText(1, 2, "a much longer text than the others");
    const int before = grid.GetGridCtrl().GetColumnWidth(2);
    grid.AutoSize();
    EXPECT_GT(grid.GetGridCtrl().GetColumnWidth(2), before);
    EXPECT_GT(grid.GetGridCtrl().GetColumnWidth(2), grid.GetGridCtrl().GetColumnWidth(3));
    EXPECT_GT(grid.GetGridCtrl().GetRowHeight(1), 30);
    // The virtual width covers all five columns, the fixed one included.
    EXPECT_EQ(grid.GetGridCtrl().GetVirtualWidth(), [&] {
        int sum = 0;
        for (int c = 0; c < 5; ++c)
            sum += grid.GetGridCtrl().GetColumnWidth(c);
        return sum;
    }());
}

// CComboGridCtrl is placed in a frame by hand here, where CKLTGridWnd brings its own grid.
TEST(ComboGrid, OptionListsAndTheDropDownEditor)
{
    CKLTControlFrame frame;
    CParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, 0));
    ASSERT_TRUE(frame.CKLTControlWnd::Create("frame", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                                             CRect(0, 0, 300, 200), &parent, 5));
    CComboGridCtrl combo;
    // Counts are kept by the grid itself, so they can be set before its window exists.
    combo.SetColumnCount(3);
    combo.SetRowCount(4);
    combo.SetFixedRowCount(1);
    CRect content;
    frame.GetContentRect(&content);
    ASSERT_TRUE(combo.Create(content, &frame, 6));

    EXPECT_EQ(combo.AddColumnOption(1, "PAL"), 0);
    EXPECT_EQ(combo.AddColumnOption(1, "NTSC"), 1);
    EXPECT_EQ(combo.AddColumnOption(2, "On"), 0);
    // The first call makes lists for the three columns of that moment, 0 to 2, so column 3 has
    // none.
    EXPECT_EQ(combo.AddColumnOption(3, "out"), -1); // no such column at the first call
    combo.SetColumnCount(5);
    // Column 4 exists by now, but it came after the lists were made. Set the column count before
    // adding the first option.
    EXPECT_EQ(combo.AddColumnOption(4, "late"), -1); // lists are not extended
    EXPECT_TRUE(combo.GetColumnOptions(4).empty());

    // Not editable: no editor.
    EXPECT_FALSE(combo.EditCell(1, 1));
    combo.SetEditable(TRUE);
    combo.SetItemText(1, 1, "NTSC");
    ASSERT_TRUE(combo.EditCell(1, 1));
    auto* list = dynamic_cast<CInPlaceList*>(combo.GetInPlaceEditor());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 2);
    // The cell's text "NTSC" is looked up among the options and preselects index 1.
    EXPECT_EQ(list->GetCurSel(), 1);
    // The two lowest style bits hold the kind of combo box. CBS_DROPDOWN allows typing as well as
    // choosing, which the free text below depends on.
    EXPECT_EQ(list->GetStyle() & 0x3, CBS_DROPDOWN);
    list->SetCurSel(0);
    ::SendMessage(list->m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(combo.GetItemText(1, 1), CString("PAL"));

    // A column without options still edits (a free text).
    Pump();
    ASSERT_TRUE(combo.EditCell(2, 4));
    list = dynamic_cast<CInPlaceList*>(combo.GetInPlaceEditor());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 0);
    list->SetWindowText("free");
    ::SendMessage(list->m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(combo.GetItemText(2, 4), CString("free"));
    Pump();
    // The combo's window goes while its frame and parent are still there.
    combo.DestroyWindow();
}

} // namespace

TEST_F(GridTest, CreateFailsWhenAStepFails)
{
    // The frame and its grid exist already: neither can be created again, and the creation
    // says so instead of reporting success.
    EXPECT_FALSE(grid.Create(kId + 1, CRect(0, 0, 100, 100), &parent));
    // The frame keeps its first id, so the failed call left the existing window as it was.
    EXPECT_EQ(grid.GetDlgCtrlID(), int(kId));
}
