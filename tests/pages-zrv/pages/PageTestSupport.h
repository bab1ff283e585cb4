// Pages and containers as the program builds them (a dialog that is also a page), with a log of
// what they saw, for the page framework tests.
#pragma once

#include "pages-zrv/pages/CVimco_ZRV_Page.h"
#include "pages-zrv/pages/ZRV_MultiPage.h"
#include "pages-zrv/pages/ZRV_TabMultiPage.h"
#include "pages-zrv/pages/ZRV_TreeMultiPage.h"
#include "platform/res/DialogTemplate.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"

#include <string>
#include <vector>

namespace pagetest {

constexpr UINT kMainTemplate = 9100; // top-level host of the page tree
constexpr UINT kPageTemplate = 9101; // a settings page: one label that shows the page name
constexpr UINT kTabTemplate = 9102;  // a child dialog holding a tab control
constexpr UINT kSettingsTemplate = 139;
constexpr int kTreeId = 1009;
constexpr int kPageAreaId = 1004;
constexpr int kLabelId = 100;
constexpr int kTabId = 101;

// What happened, in order: "show:Name", "hide:Name" (root hooks), "init:Name", "destroy:Name".
std::vector<std::string>& Log();
void RegisterTestTemplates();

class TestPage : public CDialog, public CVimco_ZRV_Page
{
    DECLARE_MESSAGE_MAP()
public:
    explicit TestPage(const std::string& name) : CVimco_ZRV_Page(this, name, int(kPageTemplate)) {}
    BOOL OnInitDialog() override;
    void OnDestroy();
    void OnShowPage() override { ++shows; }
    int shows = 0;
};

class TestMain : public CDialog, public ZRV_MultiPage
{
public:
    TestMain() : ZRV_MultiPage(this, "Main", int(kMainTemplate)) {}
    ~TestMain() override { RemoveAllPages(); }
    void SyncSelector() override {}
    void OnPageShown(ZRV_AbstractPage* page) override { Log().push_back("show:" + page->GetName()); }
    void OnPageHidden(ZRV_AbstractPage* page) override { Log().push_back("hide:" + page->GetName()); }
    BOOL CreateHost();
};

// The settings navigator as the program builds it: the entries are added before the window is
// created; the dialog attaches its tree and shows the current page when it initialises.
class TestNavigator : public CDialog, public CTreeMultiPage
{
    DECLARE_MESSAGE_MAP()
public:
    explicit TestNavigator(const std::string& name = "Settings") : CTreeMultiPage(this, name, int(kSettingsTemplate)) {}
    ~TestNavigator() override { RemoveAllPages(); }
    BOOL OnInitDialog() override;
    void OnDestroy();
    void OnTreeSelChanged(NMHDR*, LRESULT* result);
    // The tree through its handle: the dialog item's own window object is a plain window.
    CTreeCtrl* Tree()
    {
        treeView.m_hWnd = ::GetDlgItem(m_hWnd, kTreeId);
        return treeView.m_hWnd ? &treeView : nullptr;
    }
    CTreeCtrl treeView;
    int selChanges = 0;
};

class TestTabs : public CDialog, public ZRV_MFCTabMultiPage
{
    DECLARE_MESSAGE_MAP()
public:
    explicit TestTabs(const std::string& name = "Tabs") : ZRV_MFCTabMultiPage(this, name, int(kTabTemplate)) {}
    ~TestTabs() override { RemoveAllPages(); }
    BOOL OnInitDialog() override;
    void OnTabSelChange(NMHDR*, LRESULT* result);
    CTabCtrl* Tabs()
    {
        tabsView.m_hWnd = ::GetDlgItem(m_hWnd, kTabId);
        return tabsView.m_hWnd ? &tabsView : nullptr;
    }
    CTabCtrl tabsView;
    ZRV_ReentryCounter& Guard() { return m_guard; }
};

// The number of the given pages whose window is alive.
int LiveWindows(const std::vector<ZRV_AbstractPage*>& pages);

} // namespace pagetest
