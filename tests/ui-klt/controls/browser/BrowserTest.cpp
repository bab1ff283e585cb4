// The folder browser on a dialog over a temporary folder tree: lazy loading, the file list and
// its filters, the classification of the selection, selecting by path, the drop-down toggle and
// the file-name entry; the file finder's namespace mode; display paths.
#include "ui-klt/controls/browser/KLTBrowser.h"
#include "ui-klt/controls/browser/KLTFileFind.h"

#include "platform/WinApp.h"
#include "platform/win/Dialog.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kBrowserId = 501;

struct Report
{
    UINT message;
    std::string text;
};

class CBrowserDlg : public CDialog
{
public:
    std::vector<Report> reports;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message >= WM_USER + 143 && message <= WM_USER + 154 && wParam == kBrowserId)
            reports.push_back({message, lParam ? reinterpret_cast<const char*>(lParam) : ""});
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
    std::vector<std::string> Of(UINT message) const
    {
        std::vector<std::string> out;
        for (const Report& r : reports)
            if (r.message == message)
                out.push_back(r.text);
        return out;
    }
};

const DialogTemplate& Template()
{
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = 0x7E31;
        d.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        d.cx = 300;
        d.cy = 220;
        DialogControlTemplate c;
        c.className = "SysTreeView32";
        c.id = kBrowserId;
        c.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        c.x = 5;
        c.y = 5;
        c.cx = 280;
        c.cy = 200;
        d.controls = {c};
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

// root/{A,b,c}/..., files x.txt, y.log, z.txt; b holds b1 and b2, A holds A1.
struct Tree
{
    QTemporaryDir dir;
    CString root;
    Tree()
    {
        root = CString::FromQString(dir.path());
        for (const char* sub : {"b/b2", "b/b1", "A/A1", "c"})
            QDir(dir.path()).mkpath(sub);
        for (const char* file : {"z.txt", "y.log", "x.txt"}) {
            QFile f(dir.path() + "/" + file);
            f.open(QIODevice::WriteOnly);
        }
    }
    CString Path(const char* relative) const { return root + "/" + relative; }
};

struct App
{
    App() { app.InitApplicationThread(); }
    CWinApp app;
};

struct Page
{
    App app;
    CBrowserDlg dlg;
    CKLTBrowser* browser = new CKLTBrowser;
    Page()
    {
        dlg.CreateIndirect(&Template(), nullptr);
        browser->AttachToPlaceholder(kBrowserId, &dlg);
        dlg.ShowWindow(SW_SHOW);
    }
    ~Page()
    {
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
        delete browser;
    }
    CKLTTreeView& tree() { return browser->Tree(); }
    std::vector<std::string> Children(CKLTListItem* item)
    {
        std::vector<std::string> out;
        for (CKLTListItem* c = tree().GetChildItem(item); c; c = tree().GetNextSiblingItem(c))
            out.push_back(c->text(0).trimmed().toStdString());
        return out;
    }
    CKLTListItem* Child(CKLTListItem* item, const char* name)
    {
        for (CKLTListItem* c = tree().GetChildItem(item); c; c = tree().GetNextSiblingItem(c))
            if (c->text(0).trimmed() == name)
                return c;
        return nullptr;
    }
    std::vector<std::string> Files()
    {
        std::vector<std::string> out;
        for (CKLTListItem* i = browser->List().GetFirstItem(); i; i = browser->List().GetNextItem(i))
            out.push_back(i->text(0).trimmed().toStdString());
        return out;
    }
};

TEST(Browser, APathRootShowsItsFirstFolderAndOpeningLoadsTheRest)
{
    Tree fs;
    Page page;
    ASSERT_TRUE(page.browser->Browse(0, (fs.root + "/").c_str()));
    EXPECT_EQ(page.browser->GetBrowsePath(), fs.root);
    CKLTListItem* top = page.tree().GetFirstItem();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(page.browser->GetItemPath(top), fs.root);
    // Only the first sub-folder is read at first.
    EXPECT_EQ(page.Children(top), std::vector<std::string>({"A"}));

    page.tree().expandItem(top); // as the toolkit does for the user
    Pump();
    // Opening loads the others, in name order without regard to case, and gives each child
    // its own first sub-folder so it shows an expand mark.
    EXPECT_EQ(page.Children(top), std::vector<std::string>({"A", "b", "c"}));
    EXPECT_EQ(page.Children(page.Child(top, "b")), std::vector<std::string>({"b1"}));
    EXPECT_TRUE(page.Children(page.Child(top, "c")).empty());
    EXPECT_EQ(page.browser->GetItemPath(page.Child(page.Child(top, "b"), "b1")), fs.Path("b/b1"));

    // The same folders use the same pictures: loading more adds none.
    const int pictures = page.browser->GetPictureCount();
    page.tree().expandItem(page.Child(top, "b"));
    Pump();
    EXPECT_EQ(page.Children(page.Child(top, "b")), std::vector<std::string>({"b1", "b2"}));
    EXPECT_EQ(page.browser->GetPictureCount(), pictures);
}

TEST(Browser, AFolderThatIsNotThereLeavesTheTreeEmpty)
{
    Tree fs;
    Page page;
    const CString missing = fs.Path("missing");
    EXPECT_FALSE(page.browser->Browse(0, missing.c_str()));
    EXPECT_EQ(page.tree().GetFirstItem(), nullptr);
    EXPECT_TRUE(page.browser->GetBrowsePath().IsEmpty());
    // The process's current folder is never touched.
    const QString before = QDir::currentPath();
    page.browser->Browse(0, fs.root.c_str());
    page.browser->SelectFolder(fs.Path("b/b2").c_str());
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST(Browser, TheFileListShowsEachFiltersMatchesInTurn)
{
    Tree fs;
    Page page;
    page.browser->Browse(0, fs.root.c_str());
    EXPECT_EQ(page.Files(), std::vector<std::string>({"x.txt", "y.log", "z.txt"}));

    Page filtered;
    filtered.browser->AddFilter("*.txt");
    filtered.browser->AddFilter("*.log");
    filtered.browser->Browse(0, fs.root.c_str());
    EXPECT_EQ(filtered.Files(), std::vector<std::string>({"x.txt", "z.txt", "y.log"}));
    EXPECT_TRUE(filtered.browser->List().isVisible());
    EXPECT_FALSE(filtered.browser->Tree().isVisible());
}

TEST(Browser, TheSelectionIsClassifiedByWhatThePathNames)
{
    Tree fs;
    Page page;
    page.browser->Browse(0, fs.root.c_str());
    struct Case
    {
        CString folder;
        const char* name;
        int expected;
    };
    const Case cases[] = {
        {fs.root, "", CKLTBrowser::kFolder},               // an existing folder
        {fs.root, "x.txt", CKLTBrowser::kExistingFile},    // an existing file
        {fs.root, "new.qv", CKLTBrowser::kNewName},        // a new name in an existing folder
        {fs.Path("missing"), "new.qv", CKLTBrowser::kInvalid}, // a folder that is not there
        {"", "new.qv", CKLTBrowser::kInvalid},             // a namespace name, no file-system path
    };
    for (const Case& c : cases) {
        page.browser->SetCurrentFolder(c.folder);
        page.browser->SetFileName(c.name);
        CString out;
        EXPECT_EQ(page.browser->GetSelection(out), c.expected) << c.folder.c_str() << " / " << c.name;
        EXPECT_EQ(out, page.browser->GetFullPath());
    }
    // An empty folder shows "Desktop" in the combo.
    page.browser->SetCurrentFolder("");
    EXPECT_EQ(page.browser->GetCurrentFolder(), "Desktop");
    EXPECT_EQ(page.browser->Combo().itemText(0), "Desktop");
    // The path combo keeps as many items as it is told.
    page.browser->Combo().SetMaxCount(3);
    EXPECT_EQ(page.browser->Combo().maxCount(), 3);
}

TEST(Browser, SelectingByPathLoadsTheWayDownAndDoesNotReportAFolderChoice)
{
    Tree fs;
    Page page;
    page.browser->Browse(0, fs.root.c_str());
    page.dlg.reports.clear();
    ASSERT_TRUE(page.browser->SelectFolder((fs.Path("b/b2") + "/").c_str()));
    EXPECT_EQ(page.browser->GetCurrentFolder(), fs.Path("b/b2"));
    CKLTListItem* selected = page.tree().GetSelectedItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(page.browser->GetItemPath(selected), fs.Path("b/b2"));
    EXPECT_TRUE(page.dlg.Of(WM_KLT_BROWSER_FOLDER_SELECTED).empty());
    // A folder outside the browsed one is refused.
    EXPECT_FALSE(page.browser->SelectFolder(QDir::tempPath().toUtf8().constData()));
    EXPECT_FALSE(page.browser->SelectFolder(fs.Path("missing").c_str()));

    // The user's choice in the tree is reported, with the folder.
    CKLTListItem* top = page.tree().GetFirstItem();
    CKLTListItem* a = page.Child(top, "A");
    ASSERT_NE(a, nullptr);
    page.tree().setCurrentItem(a); // as a click does
    Pump();
    EXPECT_EQ(page.dlg.Of(WM_KLT_BROWSER_FOLDER_SELECTED), std::vector<std::string>({fs.Path("A").c_str()}));
    EXPECT_EQ(page.browser->GetCurrentFolder(), fs.Path("A"));
}

TEST(Browser, TheCombosButtonTogglesTheFolderTree)
{
    Tree fs;
    Page page;
    page.browser->Browse(0, fs.root.c_str());
    Pump(); // the focus that Browse gives settles first, as before a user's click
    // The combo's own list never opens: its button asks the browser.
    page.browser->Combo().showPopup();
    Pump();
    EXPECT_TRUE(page.browser->Tree().isVisible());
    EXPECT_FALSE(page.browser->List().isVisible());
    EXPECT_EQ(page.browser->IsDropDownClosed(), 0);
    page.browser->Combo().showPopup();
    Pump();
    EXPECT_FALSE(page.browser->Tree().isVisible());
    EXPECT_TRUE(page.browser->List().isVisible());
    EXPECT_EQ(page.browser->IsDropDownClosed(), 1);

    // A double click on a folder brings the file view back, and the next click opens the tree.
    page.browser->Combo().showPopup();
    CKLTListItem* top = page.tree().GetFirstItem();
    ::SendMessage(page.browser->m_hWnd, WM_KLT_LIST_DBLCLK, WPARAM(-1), LPARAM(top));
    EXPECT_FALSE(page.browser->Tree().isVisible());
    page.browser->Combo().showPopup();
    EXPECT_TRUE(page.browser->Tree().isVisible());

    // The focus leaving the tree for another window is passed on, and the drop-down closes.
    page.dlg.reports.clear();
    ::SendMessage(page.browser->m_hWnd, WM_KLT_LIST_FOCUSLEFT, WPARAM(-1), 0);
    EXPECT_EQ(page.dlg.Of(WM_KLT_LIST_FOCUSLEFT).size(), 1u);
    Pump();
    EXPECT_EQ(page.browser->IsDropDownClosed(), 1);
    EXPECT_FALSE(page.browser->Tree().isVisible());
    EXPECT_TRUE(page.browser->List().isVisible());
}

TEST(Browser, TheFileNameEntryReportsTheFullPath)
{
    Tree fs;
    Page page;
    page.browser->SetViewMode(1);
    page.browser->Browse(0, fs.root.c_str());
    EXPECT_TRUE(page.browser->Edit().isVisible());
    EXPECT_FALSE(page.browser->List().isVisible());
    page.dlg.reports.clear();
    ::SendMessage(page.browser->m_hWnd, WM_KLT_EDIT_CHANGED, CKLTBrowser::kEditId, LPARAM("camera.qv  "));
    ::SendMessage(page.browser->m_hWnd, WM_KLT_EDIT_DONE, CKLTBrowser::kEditId, LPARAM("camera.qv"));
    const std::string expected = (fs.root + "/camera.qv").c_str();
    EXPECT_EQ(page.dlg.Of(WM_KLT_BROWSER_NAME_CHANGED), std::vector<std::string>({expected}));
    EXPECT_EQ(page.dlg.Of(WM_KLT_BROWSER_NAME_DONE), std::vector<std::string>({expected}));
    CString out;
    EXPECT_EQ(page.browser->GetSelection(out), CKLTBrowser::kNewName);

    // A folder chosen in the tree asks for the name again when the entry loses the focus.
    page.dlg.reports.clear();
    CKLTListItem* top = page.tree().GetFirstItem();
    page.tree().setCurrentItem(page.Child(top, "A"));
    Pump();
    ::SendMessage(page.browser->m_hWnd, WM_KLT_EDIT_FOCUSLEFT, CKLTBrowser::kEditId, LPARAM("camera.qv"));
    EXPECT_EQ(page.dlg.Of(WM_KLT_BROWSER_NAME_DONE), std::vector<std::string>({fs.Path("A/camera.qv").c_str()}));
    // Escape typed in the browser is swallowed.
    LRESULT result = -1;
    EXPECT_TRUE(page.browser->OnWndMsg(WM_CHAR, VK_ESCAPE, 0, &result));
}

TEST(Browser, DisplayPathsGiveTheFileSystemPath)
{
    CKLTBrowser browser;
    struct Case
    {
        const char* name;
        bool ok;
        const char* path;
    };
    const Case cases[] = {
        {"Data (/mnt/usb)", true, "/mnt/usb"},
        {"Data (/mnt/usb)/fw", true, "/mnt/usb/fw"},
        {"File System (/)", true, "/"},
        {"File System (/)/etc", true, "/etc"},
        {"/home/user/", true, "/home/user"},
        {"Documents", false, ""},
    };
    for (const Case& c : cases) {
        CString out;
        EXPECT_EQ(browser.ResolveDisplayPath(c.name, out), c.ok ? TRUE : FALSE) << c.name;
        EXPECT_EQ(out, c.path) << c.name;
    }
    CString drive;
    EXPECT_TRUE(browser.GetDriveFromDisplayName("Data (/mnt/usb)/fw", drive));
    EXPECT_EQ(drive, "/mnt/usb");
    // Drives sort by their mount point; names without regard to case.
    const CString a("Zeta (/a)"), b("Alpha (/b)");
    EXPECT_LT(CKLTBrowser::CompareNames(&a, &b), 0);
}

TEST(FileFind, TheNamespaceRootsAndFolderEnumeration)
{
    Tree fs;
    CKLTFileFind finder;
    ASSERT_TRUE(finder.FindFile(nullptr, 1));
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(finder.GetFileName(), "Desktop");
    ASSERT_TRUE(finder.GetIdList());
    EXPECT_EQ(finder.GetIdList()->kind, KLTShellItem::Kind::Desktop);
    EXPECT_TRUE(finder.GetFilePath().IsEmpty());
    EXPECT_TRUE(finder.IsDirectory());
    EXPECT_FALSE(finder.IsDots());

    // The Computer holds the mounted file systems, the root one among them.
    ASSERT_TRUE(finder.FindFile(nullptr, 2));
    bool sawRoot = false;
    ASSERT_TRUE(finder.FindInFolder(finder.GetItemFolder()));
    for (BOOL more = TRUE; more;) {
        more = finder.FindNextFile();
        sawRoot |= finder.GetParsingName() == "/";
    }
    EXPECT_TRUE(sawRoot);

    // A folder with one sub-folder: the first step is the last, on that sub-folder.
    ASSERT_TRUE(finder.FindInFolder(KLTBindToFolder(KLTFolderItem(fs.Path("A")))));
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(finder.GetDisplayName(), "A1");
    EXPECT_EQ(finder.GetParsingName(), fs.Path("A/A1"));
    // A folder without sub-folders gives nothing.
    EXPECT_FALSE(finder.FindInFolder(KLTBindToFolder(KLTFolderItem(fs.Path("c")))));
    EXPECT_FALSE(finder.FindInFolder(nullptr));

    // File mode walks the entries with the pattern.
    ASSERT_TRUE(finder.FindFile((fs.root + "/*.txt").c_str()));
    std::vector<std::string> names;
    for (BOOL more = TRUE; more;) {
        more = finder.FindNextFile();
        names.push_back(finder.GetFileName().c_str());
    }
    EXPECT_EQ(names, std::vector<std::string>({"x.txt", "z.txt"}));
}

TEST(Browser, TheDesktopAndDocumentsRoots)
{
    Tree fs;
    QDir(fs.dir.path()).mkpath("Documents/Cameras");
    QDir(fs.dir.path()).mkpath("Desk/Projects");
    QTemporaryDir config;
    QFile dirs(config.path() + "/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(("XDG_DOCUMENTS_DIR=\"" + fs.dir.path() + "/Documents\"\nXDG_DESKTOP_DIR=\"" + fs.dir.path() +
                "/Desk\"\n")
                   .toUtf8());
    dirs.close();
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    Page documents;
    EXPECT_TRUE(documents.browser->Browse(3, nullptr));
    CKLTListItem* top = documents.tree().GetFirstItem();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text(0).trimmed(), "Documents");
    // The root is a file-system folder: its path is the current folder, and its files list.
    EXPECT_EQ(documents.browser->GetCurrentFolder(), fs.Path("Documents"));
    EXPECT_EQ(documents.Children(top), std::vector<std::string>({"Cameras"}));
    // With no browse path only the Desktop and the Computer take any folder.
    EXPECT_FALSE(documents.browser->IsUnderRoot(fs.Path("Documents/Cameras")));

    Page desktop;
    EXPECT_TRUE(desktop.browser->Browse(1, nullptr));
    top = desktop.tree().GetFirstItem();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(desktop.browser->GetCurrentFolder(), "Desktop");
    const std::vector<std::string> children = desktop.Children(top);
    EXPECT_EQ(children.front(), "Computer");
    EXPECT_NE(std::find(children.begin(), children.end(), "Documents"), children.end());
    EXPECT_NE(std::find(children.begin(), children.end(), "Projects"), children.end());
    EXPECT_TRUE(desktop.browser->IsUnderRoot(fs.Path("Documents/Cameras")));
    // A folder on the desktop is found by its path and loads lazily below it.
    EXPECT_TRUE(desktop.browser->SelectFolder(fs.Path("Documents/Cameras").c_str()));
    EXPECT_EQ(desktop.browser->GetCurrentFolder(), fs.Path("Documents/Cameras"));

    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
