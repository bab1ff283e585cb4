#include "app/shell/SettingsDlg.h"

#include "app/ZentaQVApp.h"
#include "pages/PageFactory.h"
#include "pages/engine/SettingsPage.h"
#include "session/DeviceSession.h"

namespace {
constexpr int kTree = 1009;
constexpr int kPageArea = 1004;
constexpr COLORREF kTreeBackground = 0x00E5DBD5; // RGB(213, 219, 229)
} // namespace

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
ON_NOTIFY(TVN_SELCHANGED, kTree, &CSettingsDlg::OnTreeSelChanged)
END_MESSAGE_MAP()

CSettingsDlg::CSettingsDlg(CWnd* parent, const std::string& name, int resourceId)
    : CDialog(IDD_SETTINGS, parent), CTreeMultiPage(this, name, resourceId), m_pContainer(PageContainerFor(parent))
{
    CZentaQVApp* app = theApp();
    m_pSession = app ? app->m_pDeviceSession : nullptr;
    m_pPageClasses = app ? &app->PageClasses() : nullptr;
}

CSettingsDlg::~CSettingsDlg() { RemoveAllPages(); }

CTreeCtrl* CSettingsDlg::Tree()
{
    m_tree.m_hWnd = m_hWnd ? ::GetDlgItem(m_hWnd, kTree) : nullptr;
    return m_tree.m_hWnd ? &m_tree : nullptr;
}

void CSettingsDlg::BuildTree()
{
    if (!m_pSession || !m_pPageClasses)
        return;
    const bool online = m_pSession->IsCurrentViewOnline();
    const int type = online ? m_pSession->GetOnlineDeviceType() : m_pSession->GetOfflineDeviceType();
    // A type without a tree removes nothing: the tree shows what it held.
    if (!HasPageTree(type))
        return;
    RemoveAllPages();
    BuildPageTree(*m_pSession, *this, *m_pPageClasses);
}

void CSettingsDlg::AddFolder(UINT captionId, int level) { AddEntry(nullptr, LoadStringById(captionId), level); }

void CSettingsDlg::AddPage(const char* className, int templateId, const std::string& pageName, UINT captionId,
                           int level)
{
    ZRV_AbstractPage* page = m_pPageClasses->Create(className, templateId, this, pageName);
    if (!AddEntry(page, LoadStringById(captionId), level))
        delete page; // not taken: the container owns only what it holds
}

void CSettingsDlg::AppendReports(const ReportContext& context)
{
    for (int i = 0; ZRV_AbstractPage* page = GetPage(i); ++i)
        if (auto* reporting = dynamic_cast<CVimco_ZRV_Page*>(page))
            reporting->WriteReport(context);
}

BOOL CSettingsDlg::ShowCurrentPage(BOOL show, BOOL recursive)
{
    const BOOL result = CTreeMultiPage::ShowCurrentPage(show, recursive);
    if (show && result && m_pSession && GetCurrentIndex() >= 0)
        m_pSession->SetLastSettingsPage(m_pSession->IsCurrentViewOnline() ? 1 : 0, GetCurrentIndex());
    return result;
}

BOOL CSettingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    BuildTree();
    CTreeCtrl* tree = Tree();
    if (tree) {
        tree->SendMessage(TVM_SETBKCOLOR, 0, LPARAM(kTreeBackground));
        // The tree's own text colour, not the main dialog's light caption colour.
        tree->SendMessage(TVM_SETTEXTCOLOR, 0, LPARAM(COLORREF(0)));
    }
    if (CWnd* area = GetDlgItem(kPageArea)) {
        CRect r;
        area->GetWindowRect(&r);
        ScreenToClient(&r);
        SetPagesRect(r);
    }
    if (tree)
        AttachTree(tree);
    if (m_pSession)
        SelectPage(m_pSession->LastSettingsPage(m_pSession->IsCurrentViewOnline() ? 1 : 0));
    if (tree) {
        // Every item opened, depth first; the first item at the top.
        struct Walk
        {
            static void expand(CTreeCtrl* t, HTREEITEM item)
            {
                for (; item; item = t->GetNextSiblingItem(item)) {
                    t->Expand(item, TVE_EXPAND);
                    expand(t, t->GetChildItem(item));
                }
            }
        };
        Walk::expand(tree, tree->GetRootItem());
        if (HTREEITEM root = tree->GetRootItem())
            tree->SendMessage(TVM_SELECTITEM, TVGN_FIRSTVISIBLE, LPARAM(root));
    }
    return TRUE;
}

BOOL CSettingsDlg::PreTranslateMessage(MSG* msg)
{
    // Escape never closes the navigator.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CSettingsDlg::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    CTreeCtrl* tree = Tree();
    const HTREEITEM selected = tree ? tree->GetSelectedItem() : nullptr;
    // A group node has no page of its own: the page area goes empty rather than keep showing the
    // page of another group. Choosing a page shows it again, also the one that was hidden.
    // The keyboard stays in the tree, so the arrow keys go on through it.
    const bool treeFocused = tree && ::GetFocus() == tree->m_hWnd;
    // Only the page's window is hidden: the page stays the current one, with its state. Its live
    // poll (motion levels, actual values) stops at once: nobody sees it. Choosing the page again
    // makes its window anew, whose poll starts as the page opens.
    auto showPage = [this](bool show) {
        ZRV_AbstractPage* page = GetCurrentPage();
        if (!page || !page->HasWindow())
            return;
        if (!show)
            ::KillTimer(page->GetWindow()->m_hWnd, kPageLiveTimer);
        page->GetWindow()->ShowWindow(show ? SW_SHOW : SW_HIDE);
    };
    if (selected && tree->GetItemData(selected) == 0) {
        if (!m_pageHidden) {
            showPage(false);
            m_pageHidden = true;
        }
    } else {
        OnSelectionChanged();
        if (m_pageHidden)
            showPage(true);
        m_pageHidden = false;
    }
    if (treeFocused && ::GetFocus() != tree->m_hWnd)
        tree->SetFocus();
}
