// The overview page of the main dialog: the identity of the connected device and of the offline
// configuration as a laid-out text, built anew each time the page is shown.
#pragma once

#include "pages-zrv/pages/ZRV_Page.h"
#include "platform/win/Dialog.h"
#include "pages-zrv/richview/RichViewWrapper.h"

class CDeviceSession;

constexpr UINT IDD_OVERVIEW = 150;

class COverviewDlg : public CDialog, public ZRV_Page
{
    DECLARE_MESSAGE_MAP()
public:
    COverviewDlg(CWnd* parent, const std::string& name, int resourceId);
    ~COverviewDlg() override;

    BOOL OnInitDialog() override;
    void OnPaint();

    CKLTRichViewWnd* View() { return m_view.Ctrl(); }

private:
    CRichViewWrapper m_view;
    CDeviceSession* m_pSession;
};
