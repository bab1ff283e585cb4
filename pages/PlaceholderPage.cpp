#include "pages/PlaceholderPage.h"

CPlaceholderPage::CPlaceholderPage(CWnd* parent, const std::string& pageName, const std::string& className,
                                   int templateId)
    : CDialog(IDD_PLACEHOLDER_PAGE_8990, parent), CVimco_ZRV_Page(this, pageName, int(IDD_PLACEHOLDER_PAGE_8990)),
      m_className(className), m_nTemplateId(templateId)
{
}

CPlaceholderPage::~CPlaceholderPage() = default;

CString CPlaceholderPage::Text() const
{
    CString text;
    text.Format("\"%s\": the page %s (dialog %d) is not available in this version.", GetName().c_str(),
                m_className.c_str(), m_nTemplateId);
    return text;
}

BOOL CPlaceholderPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* label = GetDlgItem(kPlaceholderPageText))
        label->SetWindowText(Text().c_str());
    Layout();
    // Nothing on the page takes the keyboard: the focus stays where the user left it.
    return FALSE;
}

void CPlaceholderPage::OnShowPage()
{
    // The container has placed the window by now.
    Layout();
}

void CPlaceholderPage::Layout()
{
    CWnd* label = GetDlgItem(kPlaceholderPageText);
    if (!label)
        return;
    // Within the part of the page its parent shows (a page area may reach past it).
    CRect r;
    GetClientRect(&r);
    if (CWnd* parent = CWnd::GetParent()) {
        CRect visible;
        parent->GetClientRect(&visible);
        parent->ClientToScreen(&visible);
        ScreenToClient(&visible);
        r = r & visible;
    }
    r.DeflateRect(8, 8);
    label->MoveWindow(&r, TRUE);
}
