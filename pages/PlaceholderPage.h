// The page that stands in for a page class not built yet: it shows the page's name, the class and
// the dialog template it stands for, and writes nothing into a settings report.
#pragma once

#include "pages-zrv/pages/CVimco_ZRV_Page.h"
#include "platform/win/Dialog.h"
#include "resources/ResourceIds.h"

#include <string>

constexpr int kPlaceholderPageText = 1000;

class CPlaceholderPage : public CDialog, public CVimco_ZRV_Page
{
public:
    CPlaceholderPage(CWnd* parent, const std::string& pageName, const std::string& className, int templateId);
    ~CPlaceholderPage() override;

    BOOL OnInitDialog() override;
    // A page never closes by keyboard.
    void OnOK() override {}
    void OnCancel() override {}
    void OnShowPage() override;

    const std::string& StandsFor() const { return m_className; }
    int StandsForTemplate() const { return m_nTemplateId; }
    // The text the page shows.
    CString Text() const;

private:
    void Layout();

    std::string m_className;
    int m_nTemplateId;
};
