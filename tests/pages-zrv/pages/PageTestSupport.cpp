/*
 * Builds the dialog templates for the page tests and gives the test pages and containers their
 * window handlers. RegisterTestTemplates has to run before a window is created from those
 * templates. When a page's or container's window is created, its OnInitDialog runs; there a
 * container attaches its tree or tab control, and later selection notices from that control go
 * back to the container. Pages, the navigator and the main container's hooks write to one shared
 * log, whose order tests compare.
 */
#include "tests/pages-zrv/pages/PageTestSupport.h"

#include "platform/res/Resources.h"

namespace pagetest {

std::vector<std::string>& Log()
{
    // Built on the first call and kept until the program ends, so entries outlive a test unless it
    // clears them.
    static std::vector<std::string> log;
    return log;
}

void RegisterTestTemplates()
{
    // The navigator's template, 139, is not among those built below.
    EnsureProgramResources();

    DialogTemplate main;
    main.id = kMainTemplate;
    main.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    main.cx = 290;
    main.cy = 290;
    main.caption = "Pages";
    main.fontName = "MS Sans Serif";
    RegisterDialogTemplate(main);

    DialogTemplate page;
    page.id = kPageTemplate;
    // A child style, because a page's window lies inside its container's window; DS_CONTROL lets
    // Tab move into its controls.
    page.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    page.cx = 170;
    page.cy = 120;
    page.fontName = "MS Sans Serif";
    DialogControlTemplate label;
    label.className = "Static";
    label.id = kLabelId;
    label.style = WS_CHILD | WS_VISIBLE;
    label.x = 8;
    label.y = 8;
    label.cx = 150;
    label.cy = 10;
    page.controls.push_back(label);
    RegisterDialogTemplate(page);

    DialogTemplate tabs;
    tabs.id = kTabTemplate;
    tabs.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    tabs.cx = 200;
    tabs.cy = 150;
    DialogControlTemplate tab;
    tab.className = "SysTabControl32";
    tab.id = kTabId;
    tab.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    tab.cx = 200;
    tab.cy = 20;
    tabs.controls.push_back(tab);
    RegisterDialogTemplate(tabs);
}

int LiveWindows(const std::vector<ZRV_AbstractPage*>& pages)
{
    int live = 0;
    // Pointers are followed unchecked: a null or deleted page must not be in the list.
    for (const ZRV_AbstractPage* page : pages)
        live += page->HasWindow() ? 1 : 0;
    return live;
}

// ---- TestPage ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TestPage, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL TestPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kLabelId, GetName().c_str());
    Log().push_back("init:" + GetName());
    return TRUE;
}

void TestPage::OnDestroy()
{
    // Logged before the base handler runs, while the page is still whole.
    Log().push_back("destroy:" + GetName());
    CDialog::OnDestroy();
}

// ---- TestMain ------------------------------------------------------------------------------

BOOL TestMain::CreateHost() { return CDialog::Create(kMainTemplate, nullptr); }

// ---- TestNavigator -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TestNavigator, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, kTreeId, &TestNavigator::OnTreeSelChanged)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL TestNavigator::OnInitDialog()
{
    CDialog::OnInitDialog();
    CTreeCtrl* tree = Tree();
    tree->SetBkColor(0xE5DBD5);
    // GetWindowRect answers in screen coordinates, but child windows are placed in the dialog's
    // client coordinates, hence the conversion. The area is set before the tree is attached.
    CRect area;
    GetDlgItem(kPageAreaId)->GetWindowRect(&area);
    ScreenToClient(&area);
    SetPagesRect(area);
    AttachTree(tree);
    // Opens the top-level entries only. A click on a page's item needs this, as an item in a
    // closed branch has no rectangle.
    for (HTREEITEM item = tree->GetRootItem(); item; item = tree->GetNextSiblingItem(item))
        tree->Expand(item, TVE_EXPAND);
    Log().push_back("init:" + GetName());
    return TRUE;
}

void TestNavigator::OnDestroy()
{
    Log().push_back("destroy:" + GetName());
    CDialog::OnDestroy();
}

void TestNavigator::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    // Counted before the container decides, so a notice it ignores still shows in the count.
    ++selChanges;
    OnSelectionChanged();
    *result = 0;
}

// ---- TestTabs ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TestTabs, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, kTabId, &TestTabs::OnTabSelChange)
END_MESSAGE_MAP()

BOOL TestTabs::OnInitDialog()
{
    CDialog::OnInitDialog();
    AttachTabCtrl(Tabs());
    return TRUE;
}

void TestTabs::OnTabSelChange(NMHDR*, LRESULT* result)
{
    OnSelChange();
    *result = 0;
}

} // namespace pagetest
