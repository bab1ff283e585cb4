// The directory tree and the drive combo on a dialog over a temporary folder tree: the chain and
// its listing, double clicks up and down the chain, a folder that cannot be entered, and the
// choice of the drive item.
#include "app/shell/DirectoryTree.h"

#include "platform/WinApp.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Dialog.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kTreeId = 601;
constexpr int kComboId = 602;

class CFolderDlg : public CDialog
{
public:
    int listed = 0;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_DIRTREE_FOLDER_LISTED)
            ++listed;
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
};

const DialogTemplate& Template()
{
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = 0x7E32;
        d.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        d.cx = 300;
        d.cy = 220;
        DialogControlTemplate tree;
        tree.className = "SysTreeView32";
        tree.id = kTreeId;
        tree.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES;
        tree.x = 5;
        tree.y = 30;
        tree.cx = 280;
        tree.cy = 180;
        DialogControlTemplate combo = tree;
        combo.className = "ComboBox";
        combo.id = kComboId;
        combo.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST;
        combo.y = 5;
        combo.cy = 100;
        d.controls = {tree, combo};
        return d;
    }();
    return t;
}

// Runs the Qt events and the window layer's posted messages.
void Pump()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (CWinApp* app = AfxGetApp())
            while (app->PumpPending()) {
            }
    }
}

struct App
{
    App() { app.InitApplicationThread(); }
    CWinApp app;
};

struct Page
{
    App app;
    QTemporaryDir dir;
    CString root;
    CFolderDlg dlg;
    CDirectoryTree tree;
    CDriveCombo combo;
    Page()
    {
        root = CString::FromQString(dir.path());
        for (const char* sub : {"fw/new", "fw/old/v1", "fw/old/v2", "docs"})
            QDir(dir.path()).mkpath(sub);
        dlg.CreateIndirect(&Template(), nullptr);
        tree.SubclassDlgItem(kTreeId, &dlg);
        combo.SubclassDlgItem(kComboId, &dlg);
        dlg.ShowWindow(SW_SHOW);
    }
    ~Page()
    {
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
    }
    std::vector<std::string> Children(HTREEITEM item) const
    {
        std::vector<std::string> out;
        for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
            out.push_back(tree.GetItemText(c).c_str());
        return out;
    }
    HTREEITEM Find(HTREEITEM from, const char* text) const
    {
        for (HTREEITEM c = from; c; c = tree.GetNextSiblingItem(c)) {
            if (tree.GetItemText(c) == text)
                return c;
            if (HTREEITEM below = Find(tree.GetChildItem(c), text))
                return below;
        }
        return nullptr;
    }
    void DoubleClick(HTREEITEM item)
    {
        tree.SelectItem(item);
        NMHDR header{};
        header.hwndFrom = tree.m_hWnd;
        header.idFrom = kTreeId;
        header.code = NM_DBLCLK;
        ::SendMessage(dlg.m_hWnd, WM_NOTIFY, kTreeId, LPARAM(&header));
    }
};

TEST(DirectoryTree, AFolderBecomesAChainWithItsSubfoldersListed)
{
    Page page;
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(page.tree.SetSelectedPath((page.root + "/fw").c_str()));
    EXPECT_EQ(page.tree.GetSelectedPath(), page.root + "/fw/");
    // The chain starts at the file-system root, so the path stays absolute.
    EXPECT_EQ(page.tree.GetItemText(page.tree.GetRootItem()), "/");
    HTREEITEM fw = page.tree.GetSelectedItem();
    ASSERT_NE(fw, nullptr);
    EXPECT_EQ(page.tree.GetItemText(fw), "fw");
    EXPECT_EQ(page.Children(fw), std::vector<std::string>({"new", "old"}));
    // Nothing changes the process's current folder.
    EXPECT_EQ(QDir::currentPath(), cwd);
    Pump();
    EXPECT_EQ(page.dlg.listed, 1);
}

TEST(DirectoryTree, DoubleClicksWalkDownAndUpTheChain)
{
    Page page;
    ASSERT_TRUE(page.tree.SetSelectedPath((page.root + "/fw").c_str()));
    Pump();
    page.dlg.listed = 0;
    HTREEITEM fw = page.tree.GetSelectedItem();

    // A listed sub-folder becomes the end of the chain; its siblings go.
    HTREEITEM old = page.Find(page.tree.GetChildItem(fw), "old");
    ASSERT_NE(old, nullptr);
    page.DoubleClick(old);
    EXPECT_EQ(page.tree.GetSelectedPath(), page.root + "/fw/old/");
    EXPECT_EQ(page.Children(fw), std::vector<std::string>({"old"}));
    EXPECT_EQ(page.Children(old), std::vector<std::string>({"v1", "v2"}));

    // A folder whose sub-folders are listed stays as it is.
    page.DoubleClick(old);
    EXPECT_EQ(page.Children(old), std::vector<std::string>({"v1", "v2"}));

    // A folder higher up cuts the chain below it and lists its sub-folders again.
    page.DoubleClick(fw);
    EXPECT_EQ(page.tree.GetSelectedPath(), page.root + "/fw/");
    EXPECT_EQ(page.Children(fw), std::vector<std::string>({"new", "old"}));
    Pump();
    EXPECT_EQ(page.dlg.listed, 2);
}

// Closing a folder (its expander) and opening it again with a double click lists it afresh: each
// sub-folder shows once, whether the folder ends the chain or stands higher up it.
TEST(DirectoryTree, AFolderClosedAndOpenedAgainListsEachSubfolderOnce)
{
    Page page;
    ASSERT_TRUE(page.tree.SetSelectedPath((page.root + "/fw").c_str()));
    HTREEITEM fw = page.tree.GetSelectedItem();
    HTREEITEM old = page.Find(page.tree.GetChildItem(fw), "old");
    ASSERT_NE(old, nullptr);
    page.DoubleClick(old);
    ASSERT_EQ(page.Children(old), std::vector<std::string>({"v1", "v2"}));

    struct Case
    {
        HTREEITEM item;
        std::vector<std::string> children;
        const char* path;
    } cases[] = {
        {old, {"v1", "v2"}, "/fw/old/"}, // the end of the chain
        {old, {"v1", "v2"}, "/fw/old/"}, // and again
        {fw, {"new", "old"}, "/fw/"},    // higher up: the chain below goes
    };
    for (const Case& c : cases) {
        page.tree.Expand(c.item, TVE_COLLAPSE);
        ASSERT_FALSE(page.tree.GetItemState(c.item, TVIS_EXPANDED) & TVIS_EXPANDED);
        page.DoubleClick(c.item);
        EXPECT_EQ(page.Children(c.item), c.children) << c.path;
        EXPECT_TRUE(page.tree.GetItemState(c.item, TVIS_EXPANDED) & TVIS_EXPANDED) << c.path;
        EXPECT_EQ(page.tree.GetSelectedPath(), page.root + c.path);
    }
}

// Double clicks of the mouse, as the user gives them: a folder of the path cuts the chain below it
// and lists its sub-folders, which stay listed (the tree's own handling of the double click
// leaves the folder open); a listed sub-folder is entered the same way.
TEST(DirectoryTree, MouseDoubleClicksOnFoldersOfThePathListTheirSubfolders)
{
    Page page;
    ASSERT_TRUE(page.tree.SetSelectedPath((page.root + "/fw/old").c_str()));
    Pump();
    auto* view = qobject_cast<QTreeWidget*>(GetWindowWidget(page.tree.m_hWnd));
    ASSERT_NE(view, nullptr);
    auto doubleClick = [&](const char* name) {
        HTREEITEM item = page.Find(page.tree.GetRootItem(), name);
        if (!item)
            return item;
        auto* qtItem = reinterpret_cast<QTreeWidgetItem*>(item);
        view->scrollToItem(qtItem);
        const QPoint at = view->visualItemRect(qtItem).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        Pump();
        // Found again: the chain is built anew below the folder.
        return page.Find(page.tree.GetRootItem(), name);
    };
    struct Case
    {
        const char* folder;
        std::vector<std::string> children;
        const char* path;
    } cases[] = {
        {"fw", {"new", "old"}, "/fw/"},     // a folder of the path
        {"old", {"v1", "v2"}, "/fw/old/"},  // one of its listed sub-folders
        {"fw", {"new", "old"}, "/fw/"},     // up again
    };
    for (const Case& c : cases) {
        HTREEITEM item = doubleClick(c.folder);
        ASSERT_NE(item, nullptr) << c.folder;
        EXPECT_EQ(page.Children(item), c.children) << c.folder;
        EXPECT_TRUE(page.tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) << c.folder << " closed again";
        EXPECT_TRUE(reinterpret_cast<QTreeWidgetItem*>(item)->isExpanded()) << c.folder << " closed on the screen";
        EXPECT_EQ(page.tree.GetSelectedPath(), page.root + c.path);
    }
}

TEST(DirectoryTree, AFolderThatCannotBeEnteredKeepsTheTree)
{
    Page page;
    ASSERT_TRUE(page.tree.SetSelectedPath((page.root + "/fw").c_str()));
    const UINT before = page.tree.GetCount();
    EXPECT_FALSE(page.tree.SetSelectedPath((page.root + "/missing").c_str()));
    EXPECT_EQ(page.tree.GetCount(), before);
    EXPECT_EQ(page.tree.GetSelectedPath(), page.root + "/fw/");
}

TEST(DriveCombo, TheDesktopComesFirstAndAPathSelectsItsDrive)
{
    Page page;
    QTemporaryDir config;
    QFile dirs(config.path() + "/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(("XDG_DESKTOP_DIR=\"" + page.dir.path() + "/docs\"\n").toUtf8());
    dirs.close();
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    ASSERT_TRUE(page.combo.FillDrives((page.root + "/docs/x").c_str()));
    CString first;
    page.combo.GetLBText(0, first);
    EXPECT_EQ(first, "Desktop");
    EXPECT_EQ(page.combo.GetCurSel(), 0);
    EXPECT_EQ(page.combo.GetItemImage(0), 0);
    EXPECT_EQ(page.combo.GetRememberedIndex(), 0);

    // The home folder is a drive; a path below it selects it.
    page.combo.SelectDrive((QDir::homePath() + "/x").toUtf8().constData());
    EXPECT_EQ(page.combo.GetDriveFolder(page.combo.GetCurSel()), CString::FromQString(QDir::homePath()));
    // A path elsewhere selects the file system that holds it.
    page.combo.SelectDrive((page.root + "/fw").c_str());
    EXPECT_GT(page.combo.GetCurSel(), 0);
    EXPECT_TRUE(page.combo.IsDriveReady(page.combo.GetCurSel()));

    // The remembered item comes back after a drive that is not ready.
    page.combo.SetDesktopMode(page.combo.GetCurSel());
    page.combo.SetCurSel(0);
    page.combo.SelectCurrentDrive(0);
    EXPECT_EQ(page.combo.GetCurSel(), page.combo.GetRememberedIndex());

    std::string said;
    static std::string* sink = nullptr;
    sink = &said;
    SetMessageBoxHook([](LPCSTR text, LPCSTR caption, UINT) {
        *sink = std::string(caption) + ": " + text;
        return IDOK;
    });
    QDir(page.dir.path() + "/docs").removeRecursively();
    EXPECT_FALSE(page.combo.IsDriveReady(0));
    EXPECT_EQ(said, "Error: Drive " + std::string(page.dir.path().toUtf8().constData()) + "/docs: is not ready.");
    SetMessageBoxHook(nullptr);

    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
