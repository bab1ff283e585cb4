// The check-list control in a dialog shaped like the firmware selection: check-box clicks that
// repaint and post the new value, disabled rows that ignore clicks, cell records for columns
// added late, the empty list's message and the painted header (screenshots).
#include "ui-klt/controls/checklist/CheckListCtrl.h"
#include "ui-klt/control/KLTQtConvert.h"

#include "platform/win/Dialog.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A dialog built from an in-memory template hosts the list, and the page attaches the wrapper to
// the template's control and adds three columns. Tests fill four rows, send Qt mouse events to the
// tree's viewport, and compare the wrapper's cell values with the messages the dialog recorded. A
// click changes the cell at once but its message is only posted, so Pump must run before the
// recorded toggles are checked.
constexpr UINT kTemplate = 0x7E31;
constexpr int kList = 601;

const DialogTemplate& Template()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // for each dialog.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = kTemplate;
        d.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        d.cx = 220;
        d.cy = 110;
        DialogControlTemplate c;
        c.className = "SysListView32";
        c.id = kList;
        c.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL;
        c.x = 5;
        c.y = 5;
        c.cx = 210;
        c.cy = 100;
        d.controls = {c};
        return d;
    }();
    return t;
}

struct Toggle
{
    // The message's two parameters as they arrive: a click that checks row 2 gives {2, 1}, the
    // next one there {2, 0}.
    WPARAM row;
    LPARAM value;
};

class CFirmwareDlg : public CDialog
{
public:
    std::vector<Toggle> toggles;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == 0x82E)
            toggles.push_back({wParam, lParam});
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
};

// Qt's events and the posted window messages.
void Pump()
{
    // Two queues are served in turn, since handling an event in one can add work to the other; a
    // single pass could leave that work waiting.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE))
            DispatchMessage(&msg);
    }
}

struct FirmwarePage
{
    CFirmwareDlg dlg;
    CCheckListCtrlWrapper list;
    bool attached = false;
    FirmwarePage()
    {
        // Attach runs only if the dialog was created. When either fails, the columns are skipped
        // and attached stays false, which is why the tests assert it before touching the list.
        attached = dlg.CreateIndirect(&Template(), nullptr) && list.Attach(kList, &dlg);
        if (attached) {
            list.InsertColumn(0, "Select", LVCFMT_LEFT, 50);
            list.InsertColumn(1, "Sub-component with a long name", LVCFMT_LEFT, 90);
            list.InsertColumn(2, "Version", LVCFMT_LEFT, 60);
        }
        dlg.ShowWindow(SW_SHOW);
    }
    ~FirmwarePage()
    {
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
    }
    // Gives null if the window's widget is not a QTreeWidget.
    QTreeWidget* Tree() { return qobject_cast<QTreeWidget*>(GetWindowWidget(list.m_hWnd)); }
    void Fill()
    {
        const char* names[] = {"Boot loader", "Camera module", "Lens", "Main"};
        for (int row = 0; row < 4; ++row) {
            // The row must exist before its cells can be set. Each row starts with an unchecked
            // box in column 0 and none in the other columns.
            list.InsertItem(row, "");
            list.SetItemText(row, 1, names[row], COLORREF(-1));
            list.SetItemText(row, 2, "1.02", COLORREF(-1));
            list.SetCheckbox(row, 0, 0);
        }
    }
    void ClickCell(int row, int column)
    {
        const CRect r = list.CellRect(row, column);
        QTreeWidget* tree = Tree();
        // CellRect is taken as relative to the whole tree, header included, while mouse events
        // need viewport coordinates. If the viewport starts 25 pixels down, y = 60 becomes 35. The
        // x offset of 13 pixels from the cell's left edge aims at the check box.
        const QPoint at = tree->viewport()->mapFrom(tree, QPoint(r.left + 9 + 4, r.CenterPoint().y));
        const QPointF g(tree->viewport()->mapToGlobal(at));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &press);
        // The buttons argument is the state after the event, so it holds the left button on the
        // press and none on the release.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &release);
    }
};

void Save(const QImage& shot, const char* name)
{
    const QString dir = QStringLiteral(VIMCO_TEST_OUTPUT_DIR) + "/screenshots";
    // Saving an image does not create missing folders; mkpath also succeeds when the folder is
    // already there.
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + "/" + name));
}

TEST(CheckListCtrl, ACheckBoxClickTogglesRepaintsAndPostsTheRowAndValue)
{
    FirmwarePage page;
    ASSERT_TRUE(page.attached);
    page.Fill();
    Pump();
    page.dlg.toggles.clear();
    page.ClickCell(2, 0);
    // The cell is repainted at once, the parent hears of it when the post arrives.
    EXPECT_EQ(page.list.GetCheckbox(2, 0), 1);
    // Still empty because the message waits in the queue until Pump dispatches it.
    EXPECT_TRUE(page.dlg.toggles.empty());
    Pump();
    ASSERT_EQ(page.dlg.toggles.size(), 1u);
    EXPECT_EQ(page.dlg.toggles[0].row, WPARAM(2));
    EXPECT_EQ(page.dlg.toggles[0].value, LPARAM(1));
    page.ClickCell(2, 0);
    Pump();
    ASSERT_EQ(page.dlg.toggles.size(), 2u);
    EXPECT_EQ(page.dlg.toggles[1].value, LPARAM(0));
    page.ClickCell(1, 0);
    page.ClickCell(3, 0);
    Pump();
    // Row 2 was checked and unchecked again, so only rows 1 and 3 count. A column that does not
    // exist counts as 0, not as an error.
    EXPECT_EQ(page.list.CountChecked(0), 2);
    EXPECT_EQ(page.list.CountChecked(7), 0);
    // Setting a value by program posts nothing.
    page.dlg.toggles.clear();
    page.list.SetCheckbox(0, 0, 1);
    Pump();
    EXPECT_TRUE(page.dlg.toggles.empty());
    Save(page.Tree()->grab().toImage(), "check_list_rows.png");
}

TEST(CheckListCtrl, ADisabledRowIgnoresTheClickAndIsNotSelected)
{
    FirmwarePage page;
    ASSERT_TRUE(page.attached);
    page.Fill();
    ASSERT_TRUE(page.list.SetItemEnabled(1, FALSE));
    EXPECT_FALSE(page.list.GetItemEnabled(1));
    page.dlg.toggles.clear();
    page.ClickCell(1, 0);
    Pump();
    // 0 means the box is still there and unchecked; a cell without one would give -1.
    EXPECT_EQ(page.list.GetCheckbox(1, 0), 0);
    EXPECT_TRUE(page.dlg.toggles.empty());
    EXPECT_FALSE(page.Tree()->topLevelItem(1)->isSelected());
    // A cell without a check box only selects the row.
    page.ClickCell(0, 2);
    Pump();
    EXPECT_TRUE(page.dlg.toggles.empty());
}

TEST(CheckListCtrl, RowOperationsCheckTheirIndexesAndLateColumns)
{
    FirmwarePage page;
    ASSERT_TRUE(page.attached);
    EXPECT_EQ(page.list.InsertItem(-1, "x"), -1);
    page.Fill();
    // Valid rows are 0 to 3 and valid columns 0 to 2 here. Setters refuse anything else with
    // FALSE, and GetCheckbox answers -1, which stays distinct from an unchecked 0.
    EXPECT_FALSE(page.list.SetCheckbox(9, 0, 1));
    EXPECT_EQ(page.list.GetCheckbox(0, 9), -1);
    EXPECT_FALSE(page.list.SetItemText(0, 5, "x", COLORREF(-1)));
    LVITEM bad;
    bad.iItem = -1;
    EXPECT_EQ(page.list.SetItem(&bad), FALSE);
    EXPECT_TRUE(page.list.SetItemData(3, 77));
    EXPECT_EQ(page.list.GetItemData(3), 77);
    // A column added after the rows has cell records too.
    page.list.InsertColumn(3, "Late", LVCFMT_LEFT, 40);
    EXPECT_TRUE(page.list.SetCheckbox(0, 3, 1));
    EXPECT_EQ(page.list.GetCheckbox(0, 3), 1);
    EXPECT_TRUE(page.list.DeleteItem(0));
    // The former row 1 is now row 0, and its late column never got a check box. A result of 1
    // would mean that the deleted row's records had stayed behind.
    EXPECT_EQ(page.list.GetCheckbox(0, 3), -1);
    EXPECT_TRUE(page.list.DeleteAllItems());
    EXPECT_EQ(page.list.GetItemCount(), 0);
}

TEST(CheckListCtrl, AnEmptyListShowsItsMessageBelowTheHeaderAndTheHeaderIsPainted)
{
    FirmwarePage page;
    ASSERT_TRUE(page.attached);
    Pump();
    QTreeWidget* tree = page.Tree();
    // Without the keyboard (with it, the list frames its first line as well).
    ::SetFocus(nullptr);
    Pump();
    const QImage shot = tree->grab().toImage();
    Save(shot, "check_list_empty.png");
    // The screenshot covers the header too, so each sample below is offset by the viewport's
    // origin.
    const QPoint view = tree->viewport()->mapTo(tree, QPoint(0, 0));
    // The list background turns the cell colour; the message starts 10 pixels down.
    EXPECT_EQ(shot.pixelColor(view.x() + 2, view.y() + 5), ToQColor(CCheckListCtrlWrapper::kCellBack));
    bool textSeen = false;
    // Looks for one pixel that differs from the background in the 14 lines from 10 to 23, so the
    // test does not depend on the font's exact shapes.
    for (int x = view.x(); x < view.x() + tree->viewport()->width() && !textSeen; ++x)
        for (int y = view.y() + 10; y < view.y() + 24 && !textSeen; ++y)
            textSeen = shot.pixelColor(x, y) != ToQColor(CCheckListCtrlWrapper::kCellBack);
    EXPECT_TRUE(textSeen);
    // The nine lines above the message, 0 to 8, must be plain background; ASSERT stops at the
    // first wrong pixel instead of reporting each one.
    for (int x = view.x(); x < view.x() + tree->viewport()->width(); ++x)
        for (int y = view.y(); y < view.y() + 9; ++y)
            ASSERT_EQ(shot.pixelColor(x, y), ToQColor(CCheckListCtrlWrapper::kCellBack)) << x << "," << y;
    // The header band in its blue, with white label pixels.
    QHeaderView* header = tree->header();
    const QImage head = header->viewport()->grab().toImage();
    EXPECT_EQ(head.pixelColor(3, head.height() / 2), ToQColor(RGB(79, 117, 222)));
    // One pure white pixel is enough, as smoothed glyph edges blend with the blue.
    bool white = false;
    for (int x = 0; x < head.width() && !white; ++x)
        for (int y = 0; y < head.height() && !white; ++y)
            white = head.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(white);
    Save(head, "check_list_header.png");
}

} // namespace
