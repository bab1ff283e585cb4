// CSettingsDlg: the "Settings" page of the main dialog, the settings navigator. A tree of setting
// groups on the left and, beside it, the settings page chosen in the tree. Every time its window
// is created it throws its tree away and builds the tree of the current view's device family
// again, so the tree always reflects the device, model and view of that moment.
#pragma once

#include "app/shell/PageTrees.h"
#include "pages/PageServices.h"
#include "pages-zrv/pages/CVimco_ZRV_Page.h"
#include "pages-zrv/pages/ZRV_TreeMultiPage.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialog.h"

#include <string>

class CDeviceSession;
class CPageFactory;

constexpr UINT IDD_SETTINGS = 139;

class CSettingsDlg : public CDialog, public CTreeMultiPage, private IPageTreeSink, public IPageContainer
{
    DECLARE_MESSAGE_MAP()
public:
    // The pages this window creates show and change its session.
    CDeviceSession* SessionForPages() override { return m_pSession; }
    // Its pages follow the main dialog that holds it.
    IMainDialogPageLink* MainDialogForPages() override { return PageMainDialog(m_pContainer); }
    CSettingsDlg(CWnd* parent, const std::string& name, int resourceId);
    ~CSettingsDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}
    void OnCancel() override {}

    // Empties and refills the container with the tree of the current view; a device type without
    // a tree leaves the container as it is.
    void BuildTree();
    // Adds a folder entry captioned by a string id.
    void AddFolder(UINT captionId, int level) override;
    // The tree-page factory: makes the page of the class (the placeholder page when the class is
    // not built) and adds it with its caption at the level.
    void AddPage(const char* className, int templateId, const std::string& pageName, UINT captionId,
                 int level) override;
    // Every page writes its report section, in tree order; pages without one are passed over.
    void AppendReports(const ReportContext& context);

    // Remembers the page shown as the current view's last page.
    BOOL ShowCurrentPage(BOOL show, BOOL recursive) override;

    void OnTreeSelChanged(NMHDR*, LRESULT* result);
    // The tree control through its handle (the dialog item's own window object is a plain window).
    CTreeCtrl* Tree();

private:
    CTreeCtrl m_tree;
    bool m_pageHidden = false; // a group node is chosen: no page shows
    CDeviceSession* m_pSession;
    const CPageFactory* m_pPageClasses; // the program's page classes (the application object's)
    IPageContainer* m_pContainer;
};
