// The settings navigator inside the main dialog: the tree of the view's family, the last page per
// view, folders, the keyboard, reports, and the main dialog's pages.
#include "app/ZentaQVApp.h"
#include "app/shell/QVDlg.h"
#include "app/shell/SettingsDlg.h"
#include "pages/PageFactory.h"
#include "pages/PlaceholderPage.h"
#include "pages/engine/SettingsPage.h"
#include "platform/res/DialogTemplate.h"
#include "platform/res/Resources.h"
#include "platform/win/Window.h"
#include "session/DeviceSession.h"
#include "tests/app/shell/MainDialogWindow.h"
#include "tests/support/PumpMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr UINT kEditPageTemplate = 8991;
constexpr int kEditId = 100;

void pump() { testsupport::PumpMessages(); }

std::vector<std::string>& reports()
{
    static std::vector<std::string> r;
    return r;
}

// A settings page with an edit field (which a new dialog would give the focus) and a report.
class EditPage : public CDialog, public CVimco_ZRV_Page
{
public:
    EditPage(CWnd* parent, const std::string& name, int)
        : CDialog(kEditPageTemplate, parent), CVimco_ZRV_Page(this, name, int(kEditPageTemplate))
    {
    }
    void WriteReport(ReportContext) override { reports().push_back(GetName()); }
};

// A page with no report section at all (the current-mode page is one).
class NoReportPage : public CDialog, public ZRV_Page
{
public:
    NoReportPage(CWnd* parent, const std::string& name, int)
        : CDialog(kEditPageTemplate, parent), ZRV_Page(this, name, int(kEditPageTemplate))
    {
    }
};

// A page with a live poll (as the motion-detection pages have): its timer runs from its opening.
class LivePage : public EditPage
{
public:
    using EditPage::EditPage;
    BOOL OnInitDialog() override
    {
        const BOOL result = EditPage::OnInitDialog();
        SetTimer(kPageLiveTimer, 60000);
        return result;
    }
};

// Registers a test class under a program class name for the test's lifetime and puts back what
// was there before.
class ScopedRegistration
{
public:
    template <class P>
    static ScopedRegistration Make(CPageFactory& classes, const std::string& name)
    {
        ScopedRegistration r;
        r.classes = &classes;
        r.name = name;
        if (const PageClassEntry* e = classes.Find(name))
            r.before = *e;
        classes.Register<P>(name, int(kEditPageTemplate));
        return r;
    }
    ScopedRegistration(ScopedRegistration&& o) noexcept : classes(o.classes), name(std::move(o.name)), before(o.before)
    {
        o.name.clear();
    }
    ~ScopedRegistration()
    {
        if (name.empty())
            return;
        if (before)
            classes->Register(before->className, before->templateId, before->create);
        else
            classes->Unregister(name);
    }

private:
    ScopedRegistration() = default;
    CPageFactory* classes = nullptr;
    std::string name;
    std::optional<PageClassEntry> before;
};

void registerEditTemplate()
{
    DialogTemplate page;
    page.id = kEditPageTemplate;
    page.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    page.cx = 170;
    page.cy = 120;
    page.fontName = "MS Sans Serif";
    DialogControlTemplate edit;
    edit.className = "Edit";
    edit.id = kEditId;
    edit.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
    edit.x = 8;
    edit.y = 8;
    edit.cx = 100;
    edit.cy = 12;
    page.controls.push_back(edit);
    RegisterDialogTemplate(page);
}

class SettingsNavigator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureProgramResources();
        registerEditTemplate();
        reports().clear();
        app.m_pDeviceSession = &session;
    }
    void TearDown() override
    {
        testsupport::CloseMainDialog(dlg);
    }
    void Open() { testsupport::OpenMainDialog(dlg); }
    void Offline(int type, const char* model)
    {
        session.SetOfflineDeviceType(type);
        session.SetOfflineModel(model);
        session.SetCurrentViewOnline(false);
    }
    CSettingsDlg* ShowSettings()
    {
        session.SetPageState(2);
        EXPECT_TRUE(dlg->SelectPageAt(2));
        pump();
        return dynamic_cast<CSettingsDlg*>(dlg->GetPage(2));
    }
    // The caption of the tree's selected item.
    std::string Selected(CSettingsDlg* nav)
    {
        CTreeCtrl* tree = nav->Tree();
        HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
        return item ? std::string(tree->GetItemText(item).c_str()) : std::string();
    }
    CZentaQVApp app;
    CDeviceSession session{app.Services()};
    CQVDlg* dlg = nullptr;
};

} // namespace

TEST_F(SettingsNavigator, MainDialogHoldsItsEightPagesInOrder)
{
    Open();
    ASSERT_EQ(dlg->GetPageCount(), 8);
    const char* names[] = {"Dummy", "Overview", "Settings", "Control1", "Control2", "Control3", "Control4", "Logs"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(dlg->GetPage(i)->GetName(), names[i]);
    EXPECT_NE(dynamic_cast<CSettingsDlg*>(dlg->GetPage(2)), nullptr);
    auto* logs = dynamic_cast<CPlaceholderPage*>(dlg->GetPage(7));
    if (!app.PageClasses().Find("CTarnLogsDlg")) {
        ASSERT_NE(logs, nullptr);
        EXPECT_EQ(logs->StandsFor(), "CTarnLogsDlg");
        EXPECT_EQ(logs->StandsForTemplate(), 319);
    }
}

TEST_F(SettingsNavigator, TreeOfTheViewLastPagePerViewFoldersKeepThePage)
{
    Offline(1, "KRM071X"); // Zephra: 14 pages under 5 folders offline
    Open();
    CSettingsDlg* nav = ShowSettings();
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->HasWindow());
    EXPECT_EQ(nav->GetPageCount(), 14);
    EXPECT_EQ(nav->GetEntries().size(), 19u);
    EXPECT_EQ(nav->GetCurrentIndex(), 0) << "a new session shows the first page";
    EXPECT_EQ(Selected(nav), "Setting Group 1");

    // The user picks the fourth page ("Lens", "Setting Group 2").
    CTreeCtrl* tree = nav->Tree();
    ZRV_AbstractPage* ptz2 = nav->GetPage(3);
    ASSERT_EQ(ptz2->GetName(), "Lens Setting Group 2");
    HTREEITEM item = ZRV_FindTreeItemByPage(tree, ptz2);
    ASSERT_NE(item, nullptr);
    tree->SelectItem(item);
    pump();
    EXPECT_EQ(nav->GetCurrentIndex(), 3);
    EXPECT_TRUE(ptz2->HasWindow());
    EXPECT_EQ(session.LastSettingsPage(0), 3);

    // A folder click keeps the page (current, with its window) but no longer shows it: the page
    // area shows no page of another group. Choosing the page again shows it.
    HTREEITEM folder = tree->GetRootItem();
    tree->SelectItem(folder);
    pump();
    EXPECT_EQ(nav->GetCurrentIndex(), 3);
    EXPECT_TRUE(ptz2->HasWindow());
    EXPECT_TRUE(GetWindowWidget(ptz2->GetWindow()->m_hWnd)->isHidden());
    tree->SelectItem(item);
    pump();
    EXPECT_EQ(nav->GetCurrentIndex(), 3);
    EXPECT_FALSE(GetWindowWidget(ptz2->GetWindow()->m_hWnd)->isHidden());

    // Leaving Settings destroys the navigator's window; coming back rebuilds and reselects.
    dlg->SelectPageAt(1);
    pump();
    EXPECT_FALSE(nav->HasWindow());
    nav = ShowSettings();
    EXPECT_EQ(nav->GetCurrentIndex(), 3);
    EXPECT_EQ(nav->GetPage(3)->GetName(), "Lens Setting Group 2");
    EXPECT_TRUE(nav->GetPage(3)->HasWindow());

    // Online (another family) shows its own tree and the online view's own last page (0).
    dlg->SelectPageAt(1);
    session.SetOnlineDeviceType(4);
    session.SetOnlineModel("KRM145X");
    session.SetCurrentViewOnline(true);
    nav = ShowSettings();
    EXPECT_EQ(nav->GetPageCount(), 5);
    EXPECT_EQ(nav->GetCurrentIndex(), 0);
    EXPECT_EQ(session.LastSettingsPage(0), 3) << "the offline view keeps its own";

    // A device type without a tree removes nothing.
    dlg->SelectPageAt(1);
    session.SetOnlineDeviceType(6);
    nav = ShowSettings();
    EXPECT_EQ(nav->GetPageCount(), 5);
}

TEST_F(SettingsNavigator, ALivePollRestsWhileAFolderIsChosenAndGoesOnWithThePage)
{
    auto live = ScopedRegistration::Make<LivePage>(app.PageClasses(), "CDomeLens2Dlg");
    Offline(1, "KRM071X");
    Open();
    CSettingsDlg* nav = ShowSettings();
    ASSERT_NE(nav, nullptr);
    CTreeCtrl* tree = nav->Tree();
    ZRV_AbstractPage* page = nav->GetPage(3);
    HTREEITEM item = ZRV_FindTreeItemByPage(tree, page);
    ASSERT_NE(item, nullptr);
    tree->SelectItem(item);
    pump();
    ASSERT_TRUE(page->HasWindow());
    const HWND window = page->GetWindow()->m_hWnd;
    ASSERT_NE(dynamic_cast<LivePage*>(page), nullptr);
    EXPECT_TRUE(::KillTimer(window, kPageLiveTimer)) << "the page's poll runs";
    ::SetTimer(window, kPageLiveTimer, 60000);

    // A folder is chosen: the poll stops at once (its timer is gone), with the page hidden.
    tree->SelectItem(tree->GetRootItem());
    pump();
    EXPECT_FALSE(::KillTimer(window, kPageLiveTimer)) << "the live timer still runs behind the folder";

    // The page is chosen again: its window is made anew, and its poll runs as it opens.
    tree->SelectItem(item);
    pump();
    ASSERT_TRUE(page->HasWindow());
    EXPECT_TRUE(GetWindowWidget(page->GetWindow()->m_hWnd)->isVisible());
    EXPECT_TRUE(::KillTimer(page->GetWindow()->m_hWnd, kPageLiveTimer)) << "the live timer runs again";
}

TEST_F(SettingsNavigator, EveryItemOfEveryFamilysTreeShowsItsWholeText)
{
    // The deepest and longest captions: a Tarn dome with every group (the alarm options 10 to
    // 12), the Zephra dome, a camera platform, a Calyx, a fixed camera.
    struct Case
    {
        int type;
        const char* model;
        std::vector<int> groups;
    };
    const Case cases[] = {
        {3, "DeZ_26DN", {0x20, 0x40, 0x60, 0x80, 0xA0}},
        {23, "Holm_Z17_36X_E_320", {0x20, 0x40, 0x60, 0x80, 0xA0}},
        {3, "Tn_500_FIXED_DN", {0x20, 0x40, 0x80, 0xA0}},
        {1, "KRM071X", {}},
        {9, "KHS-5085", {}},
        {8, "Calyx WDR KHS 498", {}},
        {4, "KRM148X", {}},
        {2, "KRM0465", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Offline(c.type, c.model);
        session.SetServerList(false, c.groups.data(), int(c.groups.size()));
        Open();
        CSettingsDlg* nav = ShowSettings();
        ASSERT_NE(nav, nullptr);
        auto* tree = qobject_cast<QTreeWidget*>(GetWindowWidget(nav->Tree()->m_hWnd));
        ASSERT_NE(tree, nullptr);
        tree->expandAll();
        pump();
        const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        const int right = tree->viewport()->width();
        int items = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it, ++items) {
            const QString text = (*it)->text(0);
            const QRect cell = tree->visualItemRect(*it);
            const int needed = cell.left() + tree->fontMetrics().horizontalAdvance(text) + margin;
            EXPECT_LE(needed, right) << "\"" << text.toStdString() << "\" is cut: needs " << needed << " px, the tree has "
                                     << right;
        }
        EXPECT_GT(items, 3);
        testsupport::CloseMainDialog(dlg);
    }
}

TEST_F(SettingsNavigator, UpAndDownWalkEveryNodeAndTheFocusStaysInTheTree)
{
    auto reg = ScopedRegistration::Make<EditPage>(app.PageClasses(), "CDomeCamera2Dlg");
    Offline(1, "KRM071X");
    Open();
    CSettingsDlg* nav = ShowSettings();
    ASSERT_NE(nav, nullptr);
    CTreeCtrl* tree = nav->Tree();
    ::SetFocus(tree->m_hWnd);
    pump();
    ASSERT_EQ(::GetFocus(), tree->m_hWnd);
    std::vector<std::string> seen{Selected(nav)};
    auto press = [&](int key) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &down);
        QApplication::sendEvent(w, &up);
        pump();
    };
    // From "Setting Group 1" under "Camera" down to "Miscellaneous": 18 steps over 19 entries.
    for (int i = 0; i < 18; ++i) {
        press(Qt::Key_Down);
        EXPECT_EQ(::GetFocus(), tree->m_hWnd) << "step " << i << ": a new page took the focus";
        seen.push_back(Selected(nav));
        if (i == 0)
            EXPECT_TRUE(nav->GetPage(1)->HasWindow()) << "the page with the edit field is shown";
    }
    EXPECT_EQ(seen[1], "Setting Group 2");
    EXPECT_EQ(seen[2], "Lens");
    EXPECT_EQ(seen.back(), "Miscellaneous");
    EXPECT_EQ(nav->GetCurrentIndex(), 13);
    for (int i = 0; i < 18; ++i)
        press(Qt::Key_Up);
    EXPECT_EQ(Selected(nav), "Camera");
    EXPECT_EQ(::GetFocus(), tree->m_hWnd);
}

TEST_F(SettingsNavigator, ReportsGoInTreeOrderAndPagesWithoutOneArePassedOver)
{
    auto current = ScopedRegistration::Make<NoReportPage>(app.PageClasses(), "CCameraCurrentModeDlg");
    auto alc = ScopedRegistration::Make<EditPage>(app.PageClasses(), "CCameraALCDlg");
    auto misc = ScopedRegistration::Make<EditPage>(app.PageClasses(), "CCameraMiscDlg");
    session.SetOnlineDeviceType(5);
    session.SetOnlineModel("KPX-3D10W");
    session.SetCurrentViewOnline(true);
    Open();
    CSettingsDlg* nav = ShowSettings();
    ASSERT_NE(nav, nullptr);
    ASSERT_EQ(nav->GetPage(0)->GetName(), "Mode 0 (Mode)");
    nav->AppendReports(ReportContext{});
    EXPECT_EQ(reports(), (std::vector<std::string>{"Mode 0 (ALC)", "Misc"}));
}

TEST_F(SettingsNavigator, OfflinePlatformTreeScreenshot)
{
    Offline(8, "Calyx WDR KHS 498");
    Open();
    CSettingsDlg* nav = ShowSettings();
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->GetPageCount(), 6 * 7 + 7);
    EXPECT_EQ(nav->GetCurrentIndex(), 0);
    auto* first = dynamic_cast<CPlaceholderPage*>(nav->GetPage(0));
    if (first)
        EXPECT_EQ(first->StandsFor(), "CCameraQuarnMode");
    QWidget* window = GetWindowOuterWidget(dlg->m_hWnd);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->grab().save(QStringLiteral(VIMCO_SHOT_DIR "/shell_settings_offline_type8.png")));
}
