/*
 * Drives dialog controls, tooltips, common dialogs and paint handlers through their MFC and Win32
 * interfaces and checks the outcome there and on the Qt widgets beneath. The control tests share a
 * fixture that registers one dialog template for the suite and creates a fresh dialog from it for
 * each test. That dialog logs the commands, notifications and scroll reports reaching it, so a
 * test clears a log, acts, and then looks at what arrived. Controls are found by the numeric ids
 * given in the template. Tests of modal dialogs queue their answer on a timer first, because the
 * call that opens the dialog blocks.
 */
#include "WinTestSupport.h"

#include "platform/win/Controls.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Dialog.h"
#include "platform/win/PaintDC.h"
#include "platform/win/ToolTip.h"

#include "tests/support/DialogControls.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidget>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>

using namespace wintest;

namespace {

// Used both to register the template and to create the dialog from it, so the two must agree.
constexpr UINT kTemplate = 9101;

using testsupport::Control;

void RegisterTemplate()
{
    DialogTemplate t;
    t.id = kTemplate;
    t.style = WS_POPUP | WS_CAPTION;
    t.cx = 220;
    t.cy = 160;
    // The order of the buttons matters. WS_GROUP on 22 opens a radio group that takes in 23 and
    // ends at 24, where WS_GROUP starts the next one. Button 25 is a plain BS_CHECKBOX, so it does
    // not toggle itself.
    t.controls = {
        Control("Button", "", 20, BS_OWNERDRAW, 5, 5, 40, 14),
        Control("Edit", "abc", 21, WS_TABSTOP | WS_BORDER, 50, 5, 60, 12),
        Control("Button", "One", 22, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 25, 40, 10),
        Control("Button", "Two", 23, BS_AUTORADIOBUTTON, 50, 25, 40, 10),
        Control("Button", "Other", 24, BS_AUTORADIOBUTTON | WS_GROUP, 95, 25, 40, 10),
        Control("Button", "Manual", 25, BS_CHECKBOX, 140, 25, 50, 10),
        Control("ComboBox", "", 26, CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP, 5, 40, 80, 60),
        Control("ListBox", "", 27, LBS_NOTIFY | WS_TABSTOP, 90, 40, 80, 40),
        Control("msctls_progress32", "", 28, 0, 5, 85, 80, 8),
        Control("msctls_trackbar32", "", 29, WS_TABSTOP, 90, 85, 80, 15),
        Control("SysTabControl32", "", 30, WS_TABSTOP, 5, 105, 100, 40),
        Control("SysTreeView32", "", 31, WS_TABSTOP, 110, 105, 50, 40),
        Control("SysListView32", "", 32, WS_TABSTOP | LVS_REPORT, 165, 105, 50, 40),
    };
    RegisterDialogTemplate(t);
}

// Dialog that answers owner-draw and colour requests with fixed colours and logs what its controls
// report. The logs are filled before the base class handles the message, so they hold a report
// whatever is done with it afterwards.
class CControlsDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    // The brush is a member because OnCtlColor hands out its handle: it has to stay alive as long
    // as the edit box may be painted with it.
    CControlsDlg() : CDialog(kTemplate) { m_editBrush.CreateSolidBrush(RGB(213, 219, 229)); }
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis)
    {
        ++drawItems;
        lastDrawId = id;
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, RGB(255, 0, 0));
    }
    // Text colour goes into the DC while the background goes back as the brush. Kinds other than
    // the edit box keep the base class's answer.
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind)
    {
        if (kind == CTLCOLOR_EDIT) {
            dc->SetTextColor(RGB(0, 0, 128));
            return m_editBrush;
        }
        return CDialog::OnCtlColor(dc, wnd, kind);
    }
    BOOL OnCommand(WPARAM w, LPARAM l) override
    {
        // WM_COMMAND packs the control id in the low word and the notification code in the high
        // word; Has() searches for this pair.
        commands.push_back({LOWORD(w), HIWORD(w)});
        return CDialog::OnCommand(w, l);
    }
    BOOL OnNotify(WPARAM w, LPARAM l, LRESULT* r) override
    {
        auto* nm = reinterpret_cast<NMHDR*>(l);
        notifies.push_back({int(nm->idFrom), nm->code});
        // Two values are needed to refuse a tab change: TRUE in *r is the answer to the control,
        // and the TRUE returned marks the notification as handled so that this answer counts.
        if (nm->code == TCN_SELCHANGING && refuseTabChange) {
            *r = TRUE;
            return TRUE;
        }
        return CDialog::OnNotify(w, l, r);
    }
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar)
    {
        // Here the pair is code and position, not id and code as in the other two logs, so it does
        // not tell which control scrolled.
        scrolls.push_back({code, pos});
        CDialog::OnHScroll(code, pos, bar);
    }
    int drawItems = 0;
    int lastDrawId = 0;
    bool refuseTabChange = false;
    std::vector<std::pair<int, UINT>> commands;
    std::vector<std::pair<int, UINT>> notifies;
    std::vector<std::pair<UINT, UINT>> scrolls;
    CBrush m_editBrush;
};

BEGIN_MESSAGE_MAP(CControlsDlg, CDialog)
    ON_WM_DRAWITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

struct ControlsTest : ::testing::Test
{
    // Runs once for the suite, ahead of the first SetUp, since dlg.Create needs the template to be
    // registered.
    static void SetUpTestSuite() { RegisterTemplate(); }
    void SetUp() override
    {
        // A fatal failure here makes googletest skip the test body, so tests may take the dialog's
        // window for granted.
        ASSERT_TRUE(dlg.Create(kTemplate));
        dlg.ShowWindow(SW_SHOW);
        Pump();
    }
    void TearDown() override { dlg.DestroyWindow(); }
    // Tells whether the control sent this code at any time since the log was last cleared, not
    // whether it came last or just once.
    bool Has(int id, UINT code) const
    {
        return std::find(dlg.commands.begin(), dlg.commands.end(), std::pair<int, UINT>{id, code}) != dlg.commands.end();
    }
    // Declared before dlg so that it is constructed first and destroyed last: the application must
    // exist for as long as the dialog does.
    AppFixture fx;
    CControlsDlg dlg;
};

} // namespace

TEST_F(ControlsTest, OwnerDrawnButtonIsPaintedByItsParentAndEditsTakeTheParentsColours)
{
    // Grabbing renders the dialog at once, which makes the owner-drawn button ask its parent to
    // paint it.
    QImage shot = dlg.GetWidget()->grab().toImage();
    // A lower bound, because showing the dialog in SetUp may already have painted the button
    // before the grab did.
    EXPECT_GE(dlg.drawItems, 1);
    EXPECT_EQ(dlg.lastDrawId, 20);
    CRect r;
    ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, 20), &r);
    // GetWindowRect answers in screen coordinates, while the pixels of the grabbed image are
    // counted from the dialog's own corner.
    dlg.ScreenToClient(&r);
    EXPECT_EQ(QColor(shot.pixel(r.left + 3, r.top + 3)), QColor(255, 0, 0));

    // The parent's WM_CTLCOLOREDIT answer colours the edit box.
    dlg.GetWidget()->grab();
    QWidget* edit = dlg.GetDlgItem(21)->GetWidget();
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(213, 219, 229));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0, 0, 128));
}

TEST_F(ControlsTest, ButtonsReportClicksAndAutomaticRadiosKeepTheirGroup)
{
    ItemView<CButton> one(dlg, 22);
    ItemView<CButton> two(dlg, 23);
    ItemView<CButton> other(dlg, 24);
    ItemView<CButton> manual(dlg, 25);
    // Checked up front so that the later clicks on 22 and 23 can prove they leave the neighbouring
    // group alone.
    other->SetCheck(BST_CHECKED);
    Click(one->GetWidget());
    EXPECT_TRUE(Has(22, BN_CLICKED));
    EXPECT_EQ(one->GetCheck(), BST_CHECKED);
    Click(two->GetWidget());
    EXPECT_EQ(one->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(two->GetCheck(), BST_CHECKED);
    EXPECT_EQ(other->GetCheck(), BST_CHECKED); // another group
    // A manual check box leaves its state to the program.
    Click(manual->GetWidget());
    EXPECT_TRUE(Has(25, BN_CLICKED));
    EXPECT_EQ(manual->GetCheck(), BST_UNCHECKED);
    // The state does change when the program sets it, which shows that the click above was ignored
    // by design of the style and not because the button cannot be checked.
    dlg.CheckDlgButton(25, BST_CHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(25), BST_CHECKED);
}

TEST_F(ControlsTest, EditTextAndChangeNotification)
{
    ItemView<CEdit> edit(dlg, 21);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, "abc");
    dlg.commands.clear();
    // Text set by the program is reported with EN_CHANGE, unlike a selection set by the program in
    // the combo or list box.
    edit->SetWindowText("Größe 12");
    EXPECT_TRUE(Has(21, EN_CHANGE));
    edit->GetWindowText(text);
    EXPECT_EQ(text, "Größe 12");
    // Positions count characters: "Größe" is five of them but seven bytes in UTF-8. Counting bytes
    // would cut the word short and the replacement below would not give "Size 12".
    edit->SetSel(0, 5);
    int s = -1, e = -1;
    edit->GetSel(s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 5);
    edit->ReplaceSel("Size");
    edit->GetWindowText(text);
    EXPECT_EQ(text, "Size 12");
    edit->LimitText(3);
    EXPECT_EQ(edit->GetLimitText(), 3u);
}

TEST_F(ControlsTest, ComboAndListBoxItemsSelectionAndData)
{
    ItemView<CComboBox> combo(dlg, 26);
    EXPECT_EQ(combo->AddString("beta"), 0);
    // "alpha" sorts ahead and pushes "beta" to index 1, so "gamma" is then added at 2. The
    // returned index is where the string landed, not the order of the calls.
    EXPECT_EQ(combo->AddString("alpha"), 0); // sorted
    EXPECT_EQ(combo->AddString("gamma"), 2);
    EXPECT_EQ(combo->GetCurSel(), CB_ERR);
    // The value needs 48 bits, so storage that kept just 32 would fail the comparison.
    combo->SetItemData(2, DWORD_PTR(0xDEADBEEFCAFEull));
    EXPECT_EQ(combo->GetItemData(2), DWORD_PTR(0xDEADBEEFCAFEull));
    dlg.commands.clear();
    EXPECT_EQ(combo->SetCurSel(1), 1);
    EXPECT_FALSE(Has(26, CBN_SELCHANGE)); // the program's own change is not reported
    CString text;
    combo->GetLBText(1, text);
    EXPECT_EQ(text, "beta");
    // The exact search ignores case but wants the whole string, while FindString is content with a
    // prefix. Starting at -1 searches from the first item.
    EXPECT_EQ(combo->FindStringExact(-1, "GAMMA"), 2);
    EXPECT_EQ(combo->FindString(-1, "al"), 0);
    EXPECT_EQ(combo->SetCurSel(7), CB_ERR);
    EXPECT_EQ(combo->GetLBTextLen(9), CB_ERR);
    // DeleteString returns the number of items left, here 3 - 1 = 2, and not the index removed.
    EXPECT_EQ(combo->DeleteString(0), 2);

    ItemView<CListBox> list(dlg, 27);
    list->AddString("one");
    list->AddString("two");
    list->SetItemDataPtr(1, &dlg);
    EXPECT_EQ(list->GetItemDataPtr(1), &dlg);
    EXPECT_EQ(list->GetCurSel(), LB_ERR);
    list->SetCurSel(1);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_FALSE(Has(27, LBN_SELCHANGE));
    list->GetText(0, text);
    EXPECT_EQ(text, "one");
    EXPECT_EQ(list->GetText(5, text.str().data()), LB_ERR);

    // LB_DIR lists the files of a folder that match, and with DDL_DIRECTORY its folders.
    QTemporaryDir dir;
    QFile(dir.filePath("a.qv")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("b.txt")).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("sub");
    // Dir adds to what the list already holds, so it is emptied before each listing to keep the
    // counts and searches meaningful.
    list->ResetContent();
    list->Dir(DDL_READWRITE, CString(dir.filePath("*.qv")));
    ASSERT_EQ(list->GetCount(), 1);
    list->GetText(0, text);
    EXPECT_EQ(text, "a.qv");
    list->ResetContent();
    // DDL_EXCLUSIVE leaves out ordinary files although "a.qv" matches the pattern. Folder names
    // are listed in square brackets.
    list->Dir(DDL_DIRECTORY | DDL_EXCLUSIVE, CString(dir.path() + "/*.*"));
    EXPECT_NE(list->FindStringExact(-1, "[sub]"), LB_ERR);
    EXPECT_EQ(list->FindStringExact(-1, "a.qv"), LB_ERR);
}

TEST_F(ControlsTest, ProgressTrackbarTabsTreeAndListView)
{
    ItemView<CProgressCtrl> progress(dlg, 28);
    // With a range of 0 to 10 and a step of 4 the position goes 4, 8 and then 12, which passes the
    // end by 2 and wraps to 2.
    progress->SetRange32(0, 10);
    progress->SetStep(4);
    progress->StepIt();
    progress->StepIt();
    EXPECT_EQ(progress->GetPos(), 8);
    progress->StepIt(); // past the end: starts again
    EXPECT_EQ(progress->GetPos(), 2);
    // SetPos returns the position it replaces, and a value beyond the range is clamped: 50 becomes
    // 10.
    EXPECT_EQ(progress->SetPos(50), 2);
    EXPECT_EQ(progress->GetPos(), 10);

    ItemView<CSliderCtrl> slider(dlg, 29);
    slider->SetRange(0, 20);
    slider->SetPos(5);
    EXPECT_EQ(slider->GetPos(), 5);
    EXPECT_TRUE(dlg.scrolls.empty()); // set by the program: no report
    // A key press stands for the user, so it is reported: the position moves from 5 to 6 with
    // TB_LINEDOWN, and TB_ENDTRACK closes the sequence.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(slider->GetWidget(), &right);
    ASSERT_FALSE(dlg.scrolls.empty());
    EXPECT_EQ(dlg.scrolls.front(), (std::pair<UINT, UINT>{TB_LINEDOWN, 6}));
    EXPECT_EQ(dlg.scrolls.back().first, TB_ENDTRACK);

    ItemView<CTabCtrl> tabs(dlg, 30);
    tabs->InsertItem(0, "First");
    tabs->InsertItem(1, "Second");
    EXPECT_EQ(tabs->GetItemCount(), 2);
    EXPECT_EQ(tabs->GetCurSel(), 0);
    CRect area(0, 0, 100, 100);
    // FALSE turns the window's rectangle into the page area below the tabs, so the top edge must
    // move down by at least the height of a tab row.
    tabs->AdjustRect(FALSE, &area);
    EXPECT_GT(area.top, 10);
    dlg.notifies.clear();
    // The dialog now vetoes TCN_SELCHANGING, and the control has to stay on the first tab even
    // though the tab bar was told to move.
    dlg.refuseTabChange = true;
    QWidget* bar = tabs->GetWidget()->findChild<QTabBar*>();
    ASSERT_TRUE(bar);
    static_cast<QTabBar*>(bar)->setCurrentIndex(1); // as a click would
    EXPECT_EQ(tabs->GetCurSel(), 0);
    dlg.refuseTabChange = false;
    static_cast<QTabBar*>(bar)->setCurrentIndex(1);
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_EQ(dlg.notifies.back(), (std::pair<int, UINT>{30, TCN_SELCHANGE}));

    ItemView<CTreeCtrl> tree(dlg, 31);
    HTREEITEM root = tree->InsertItem("Root");
    HTREEITEM b = tree->InsertItem("b", root);
    // TVI_FIRST puts "a" ahead of the existing "b", which the child and sibling checks below rely
    // on.
    HTREEITEM a = tree->InsertItem("a", root, TVI_FIRST);
    tree->SetItemData(b, 42);
    EXPECT_EQ(tree->GetChildItem(root), a);
    EXPECT_EQ(tree->GetNextSiblingItem(a), b);
    EXPECT_EQ(tree->GetParentItem(b), root);
    EXPECT_EQ(tree->GetItemData(b), 42u);
    EXPECT_EQ(tree->GetCount(), 3u);
    dlg.notifies.clear();
    // Unlike the combo and list box, the tree reports a selection made by the program.
    tree->SelectItem(b);
    EXPECT_EQ(tree->GetSelectedItem(), b);
    EXPECT_EQ(dlg.notifies.back(), (std::pair<int, UINT>{31, TVN_SELCHANGED}));

    ItemView<CListCtrl> list(dlg, 32);
    list->InsertColumn(0, "Name", LVCFMT_LEFT, 40);
    list->InsertColumn(1, "Value", LVCFMT_RIGHT, 30);
    EXPECT_EQ(list->GetHeaderCtrl()->GetItemCount(), 2);
    list->InsertItem(0, "x");
    list->InsertItem(1, "y");
    list->SetItemText(1, 1, "7");
    list->SetItemData(1, 99);
    EXPECT_EQ(list->GetItemText(1, 1), "7");
    EXPECT_EQ(list->GetItemData(1), 99u);
    EXPECT_FALSE(list->SetItemText(5, 0, "out of range"));
    dlg.notifies.clear();
    list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list->GetSelectedCount(), 1u);
    EXPECT_EQ(dlg.notifies.back(), (std::pair<int, UINT>{32, LVN_ITEMCHANGED}));
    // The position is a cursor: GetNextSelectedItem returns the row and advances it, leaving null
    // once no selected row remains.
    POSITION pos = list->GetFirstSelectedItemPosition();
    EXPECT_EQ(list->GetNextSelectedItem(pos), 1);
    EXPECT_EQ(pos, nullptr);
    list->DeleteItem(0);
    EXPECT_EQ(list->GetItemText(0, 0), "y");
    LVITEM lv;
    lv.mask = LVIF_TEXT | LVIF_PARAM;
    // Index 1 equals the current row count after the deletion, so the item is appended. A negative
    // index is rejected with -1 below.
    lv.iItem = 1;
    char text[] = "z";
    lv.pszText = text;
    lv.lParam = 5;
    EXPECT_EQ(list->InsertItem(&lv), 1);
    EXPECT_EQ(list->GetItemData(1), 5u);
    lv.iItem = -1;
    EXPECT_EQ(list->InsertItem(&lv), -1);
    // SetItem addresses an existing cell by row and column; the mask is cut down to the text so
    // that the item data is not part of the change.
    lv.iItem = 1;
    lv.iSubItem = 1;
    char value[] = "9";
    lv.pszText = value;
    lv.mask = LVIF_TEXT;
    EXPECT_TRUE(list->SetItem(&lv));
    EXPECT_EQ(list->GetItemText(1, 1), "9");
}

TEST(CommonDialogs, FilterTextBecomesQtNameFilters)
{
    struct Case
    {
        const char* filter;
        QStringList expected;
    };
    // Descriptions and patterns alternate between bars. A pattern already in the description is
    // not repeated, "*.*" turns into "*", semicolons turn into spaces, and a description without a
    // pattern yields nothing.
    const Case cases[] = {
        {"Configuration Files (*.qv)|*.qv|All Files (*.*)|*.*||",
         {QStringLiteral("Configuration Files (*.qv)"), QStringLiteral("All Files (*)")}},
        {"Images|*.img;*.Dez||", {QStringLiteral("Images (*.img *.Dez)")}},
        {"", {}},
        {nullptr, {}},
        {"Broken|", {}},
    };
    // The null filter is swapped for a word in the failure message, since streaming a null char
    // pointer is undefined.
    for (const auto& c : cases)
        EXPECT_EQ(FileDialogNameFilters(c.filter), c.expected) << (c.filter ? c.filter : "null");
}

TEST(CommonDialogs, FileDialogRunsInsideThePumpAndReportsTheChosenFile)
{
    AppFixture fx;
    QTemporaryDir dir;
    const QString file = dir.filePath("saved.qv");
    int pings = 0;
    fx.app.OnThreadMessage(WM_USER + 3, [&](WPARAM, LPARAM) { ++pings; });
    ::PostThreadMessage(fx.app.m_nThreadID, WM_USER + 3, 0, 0);
    // Queued before DoModal blocks, so the lambda runs inside the dialog's own event loop. It
    // waits there for the posted message, proving that thread messages still get through while the
    // dialog is open.
    QTimer::singleShot(0, [&] {
        // Answer the dialog once the posted message was handled meanwhile.
        PumpUntil([&] { return pings == 1; });
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* fd = qobject_cast<QFileDialog*>(w); fd && fd->isVisible()) {
                fd->selectFile(file);
                // QFileDialog makes accept() protected, so it is called through QDialog, where it
                // is public; being virtual, it still runs the file dialog's version.
                static_cast<QDialog*>(fd)->accept();
            }
    });
    // FALSE asks for a save dialog, which accepts a file that does not exist yet; the test never
    // creates "saved.qv".
    CFileDialog dlg(FALSE, "qv", nullptr, OFN_HIDEREADONLY, "Configuration Files (*.qv)|*.qv||");
    dlg.m_ofn.lpstrInitialDir = nullptr;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(pings, 1);
    EXPECT_EQ(dlg.GetFileName(), "saved.qv");
    EXPECT_EQ(dlg.GetFileExt(), "qv");
    EXPECT_EQ(dlg.GetFileTitle(), "saved");
    EXPECT_EQ(dlg.GetPathName(), CString(file));
}

TEST_F(ControlsTest, ToolTipTextsFollowTheToolsAndTheActiveState)
{
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&dlg));
    CWnd* edit = dlg.GetDlgItem(21);
    ASSERT_TRUE(tip.AddTool(edit));
    tip.UpdateTipText("Type here", edit);
    EXPECT_EQ(edit->GetWidget()->toolTip(), QStringLiteral("Type here"));
    // Deactivating empties the widget's tooltip but keeps the registered text, so activating again
    // brings it back without another UpdateTipText.
    tip.Activate(FALSE);
    EXPECT_TRUE(edit->GetWidget()->toolTip().isEmpty());
    tip.Activate(TRUE);
    EXPECT_EQ(edit->GetWidget()->toolTip(), QStringLiteral("Type here"));
    tip.DelTool(edit);
    EXPECT_TRUE(edit->GetWidget()->toolTip().isEmpty());
    EXPECT_EQ(tip.GetToolCount(), 0);
    tip.DestroyWindow();
}

TEST(CommonDialogs, MessageBoxAnswersWithTheButtonChosen)
{
    AppFixture fx;
    // Set up before the call to MessageBox, which does not return until a button is pressed.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(::MessageBox(nullptr, "Overwrite?", "Question", MB_YESNO | MB_ICONQUESTION), IDNO);
    SetMessageBoxHook([](LPCSTR, LPCSTR, UINT) { return IDRETRY; });
    EXPECT_EQ(AfxMessageBox("Again?", MB_RETRYCANCEL), IDRETRY);
    // The hook is not tied to the fixture, so it is removed here to keep it from answering boxes
    // in later tests. The checks above are EXPECTs, so a failed one still gets here.
    SetMessageBoxHook(nullptr);
}

TEST_F(ControlsTest, TreeMessagesDriveTheSameTreeAsTheWrapper)
{
    HWND h = ::GetDlgItem(dlg.m_hWnd, 31);
    TVINSERTSTRUCT ins;
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    char text[] = "Camera";
    ins.item.pszText = text;
    ins.item.lParam = 7;
    auto root = reinterpret_cast<HTREEITEM>(::SendMessage(h, TVM_INSERTITEM, 0, LPARAM(&ins)));
    ASSERT_TRUE(root);
    // The structure is reused with a new parent and text only, so the child also carries lParam 7,
    // as checked further down.
    ins.hParent = root;
    char child[] = "Exposure";
    ins.item.pszText = child;
    auto leaf = reinterpret_cast<HTREEITEM>(::SendMessage(h, TVM_INSERTITEM, 0, LPARAM(&ins)));
    EXPECT_EQ(::SendMessage(h, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(root)), LPARAM(leaf));
    EXPECT_TRUE(::SendMessage(h, TVM_EXPAND, TVE_EXPAND, LPARAM(root)));
    dlg.notifies.clear();
    EXPECT_TRUE(::SendMessage(h, TVM_SELECTITEM, TVGN_CARET, LPARAM(leaf)));
    EXPECT_EQ(dlg.notifies.back(), (std::pair<int, UINT>{31, TVN_SELCHANGED}));
    TVITEM item;
    // The caller supplies the buffer and its size, and the tree writes the text into it. With
    // one-byte characters sizeof equals the character count.
    char buffer[32] = {};
    item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    item.hItem = leaf;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    ASSERT_TRUE(::SendMessage(h, TVM_GETITEM, 0, LPARAM(&item)));
    EXPECT_STREQ(buffer, "Exposure");
    EXPECT_EQ(item.lParam, 7);
    EXPECT_TRUE(item.state & TVIS_SELECTED);
    ::SendMessage(h, TVM_SETBKCOLOR, 0, LPARAM(RGB(213, 219, 229)));
    EXPECT_EQ(dlg.GetDlgItem(31)->GetWidget()->palette().color(QPalette::Base), QColor(213, 219, 229));
    // Passing TVI_ROOT instead of an item empties the whole tree.
    EXPECT_TRUE(::SendMessage(h, TVM_DELETEITEM, 0, LPARAM(TVI_ROOT)));
    EXPECT_EQ(::SendMessage(h, TVM_GETCOUNT, 0, 0), 0);
}

// A tree shorter than its items shows the item it is asked to show whole, the last one too: a
// settings tree whose last page is chosen must not show that page's name cut at the bottom.
TEST_F(ControlsTest, EnsureVisibleShowsTheLastItemWhole)
{
    CWnd* tree = dlg.GetDlgItem(31);
    ASSERT_NE(tree, nullptr);
    HWND h = tree->m_hWnd;
    HTREEITEM last = nullptr;
    for (int i = 0; i < 40; ++i) {
        TVINSERTSTRUCT ins{};
        ins.hParent = TVI_ROOT;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT;
        // A named string keeps the characters alive while SendMessage runs, which returns only
        // after the insertion is done.
        std::string text = "Page " + std::to_string(i);
        ins.item.pszText = text.data();
        last = reinterpret_cast<HTREEITEM>(::SendMessage(h, TVM_INSERTITEM, 0, LPARAM(&ins)));
    }
    ASSERT_TRUE(last);
    auto* widget = qobject_cast<QTreeWidget*>(tree->GetWidget());
    ASSERT_NE(widget, nullptr);
    // Heights that are no multiple of the row height leave a part of a row at the bottom.
    for (int extra = 0; extra < 12; ++extra) {
        widget->resize(widget->width(), 60 + extra);
        ::SendMessage(h, TVM_SELECTITEM, TVGN_CARET, LPARAM(last));
        ::SendMessage(h, TVM_ENSUREVISIBLE, 0, LPARAM(last));
        // Lets layout and scrolling work still in the queue finish before the row is measured.
        QCoreApplication::processEvents();
        const QRect row = widget->visualItemRect(widget->topLevelItem(widget->topLevelItemCount() - 1));
        // QRect::bottom() is top + height - 1, so the comparison is strict: a row at 40 with
        // height 20 ends at 59 and just fits a viewport of 60.
        EXPECT_TRUE(row.top() >= 0 && row.bottom() < widget->viewport()->height()) << "height " << widget->height() << ": row " << row.y()
                                                              << "+" << row.height() << " in "
                                                              << widget->viewport()->height();
    }
    ::SendMessage(h, TVM_DELETEITEM, 0, LPARAM(TVI_ROOT));
}

TEST_F(ControlsTest, TabIntoARadioGroupLandsOnItsCheckedButton)
{
    ASSERT_TRUE(Activate(dlg.m_hWnd));
    // Checks 23 and clears the rest of the range 22 to 23. Button 22 carries the tab stop and
    // comes first, so landing on 23 shows that the check mark decides.
    dlg.CheckRadioButton(22, 23, 23);
    dlg.GetDlgItem(21)->SetFocus();
    ASSERT_EQ(::GetDlgCtrlID(::GetFocus()), 21);
    KeyToFocus(Qt::Key_Tab);
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), 23);
}

namespace {
class CMarkedLabel : public CStatic
{
    DECLARE_MESSAGE_MAP()
public:
    bool callDefault = true;
    void OnPaint()
    {
        // The label's own painting has to come first, or it could cover the marker square drawn
        // below.
        if (callDefault)
            Default();
        CPaintDC dc(this);
        dc.FillSolidRect(0, 0, 4, 4, RGB(0, 0, 255));
    }
};
BEGIN_MESSAGE_MAP(CMarkedLabel, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()
} // namespace

TEST_F(ControlsTest, PaintHandlerDrawsOverTheControlsOwnPaintingAfterTheDefault)
{
    CMarkedLabel label;
    ASSERT_TRUE(label.Create("XXXXXXXX", WS_CHILD | WS_VISIBLE, CRect(0, 130, 120, 150), &dlg, 40));
    // Counts dark pixels from column 8 on, which skips the marker in columns 0 to 3: its pure blue
    // has a grey value of 39 and would count as text.
    auto darkPixels = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 8; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 100)
                    ++n;
        return n;
    };
    QImage withDefault = label.GetWidget()->grab().toImage();
    EXPECT_EQ(QColor(withDefault.pixel(1, 1)), QColor(0, 0, 255));
    EXPECT_GT(darkPixels(withDefault), 0); // the label's own text is there
    label.callDefault = false;
    QImage without = label.GetWidget()->grab().toImage();
    EXPECT_EQ(QColor(without.pixel(1, 1)), QColor(0, 0, 255));
    EXPECT_EQ(darkPixels(without), 0);
    // Destroyed while its parent dialog still exists, and before the local object goes out of
    // scope.
    label.DestroyWindow();
}

namespace {
// List that logs mouse presses and, while swallow is set, keeps them from the base class, which
// would otherwise select the row.
class CClickList : public CListCtrl
{
    DECLARE_MESSAGE_MAP()
public:
    bool swallow = true;
    std::vector<CPoint> downs;
    void OnLButtonDown(UINT flags, CPoint p)
    {
        downs.push_back(p);
        if (!swallow)
            CListCtrl::OnLButtonDown(flags, p);
    }
};
BEGIN_MESSAGE_MAP(CClickList, CListCtrl)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()
} // namespace

TEST_F(ControlsTest, ClicksInAListsRowsReachItsWindowProcedureFirst)
{
    CClickList list;
    // Attaches this object to the control the template already created, so the dialog still owns
    // the window.
    ASSERT_TRUE(list.SubclassDlgItem(32, &dlg));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 40);
    list.InsertItem(0, "row");
    CRect row;
    ASSERT_TRUE(list.GetItemRect(0, &row, 0));
    auto* area = qobject_cast<QAbstractScrollArea*>(list.GetWidget());
    ASSERT_TRUE(area);
    // Item rectangles are in the list's coordinates, but the click goes to the viewport, whose
    // origin differs. The handler is expected to see list coordinates again.
    const QPoint inViewport = area->viewport()->mapFrom(area, QPoint(row.left + 2, row.top + 2));
    Click(area->viewport(), inViewport);
    ASSERT_EQ(list.downs.size(), 1u);
    EXPECT_EQ(list.downs[0], CPoint(row.left + 2, row.top + 2));
    EXPECT_EQ(list.GetSelectedCount(), 0u); // taken by the handler: the list did not select
    list.swallow = false;
    Click(area->viewport(), inViewport);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    // Detaches before the local object is destroyed, since the control itself lives on until
    // TearDown.
    list.UnsubclassWindow();
}
