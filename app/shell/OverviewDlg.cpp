/*
 * Fills the overview page with up to two blocks of text, one for the connected device and one for
 * the offline configuration. OnInitDialog does all the work: it puts a rich text view in the place
 * of the template's placeholder, asks the session for names, firmware and addresses, and prints
 * them as markup. Nothing is refreshed later, so newer session data appears only when the dialog
 * is created again.
 */
#include "app/shell/OverviewDlg.h"

#include "app/ZentaQVApp.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "platform/win/PaintDC.h"
#include "session/DeviceSession.h"
#include "pages-zrv/richview/KLTRichView.h"

namespace {
constexpr int kPlaceholder = 0xFFFF;
// A COLORREF holds red in its low byte: red 0x35, green 0x64, blue 0x9C.
constexpr COLORREF kPageColour = 0x9C6435;

} // namespace

BEGIN_MESSAGE_MAP(COverviewDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

COverviewDlg::COverviewDlg(CWnd* parent, const std::string& name, int resourceId)
    : CDialog(IDD_OVERVIEW, parent), ZRV_Page(this, name, resourceId)
{
    CZentaQVApp* app = theApp();
    // Stays null without an application object; OnInitDialog then prints nothing.
    m_pSession = app ? app->m_pDeviceSession : nullptr;
}

COverviewDlg::~COverviewDlg() = default;

BOOL COverviewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect r;
    if (CWnd* placeholder = GetDlgItem(kPlaceholder)) {
        // The rectangle has to be read before the window is destroyed. The view then takes over
        // the placeholder's id.
        placeholder->GetWindowRect(&r);
        ScreenToClient(&r);
        placeholder->DestroyWindow();
        // The page is given the main dialog's page area, which its template's units need not
        // match: the report keeps its margin and fills the rest.
        const CRect page = GetRect();
        // With a margin of 10 by 10 on a page of 400 by 300, the report spans (10, 10) to (390,
        // 290). A page too small for both margins keeps the placeholder's size.
        if (page.Width() > 2 * r.left && page.Height() > 2 * r.top)
            r = CRect(r.left, r.top, page.Width() - r.left, page.Height() - r.top);
    } else {
        GetClientRect(&r);
    }
    if (!m_view.AttachAt(kPlaceholder, r, this) || !m_view.Ctrl() || !m_pSession)
        return TRUE;
    CKLTRichViewWnd& v = *m_view.Ctrl();
    CDeviceSession& s = *m_pSession;
    v.Printf("$p(9)");
    v.Printf("$T(50, 500, 550)");
    v.Printf("$f(MS Sans Serif)");
    // Values are escaped because Printf interprets markup: text from a device must not act as a
    // layout command.
    auto field = [&v](UINT caption, const CString& value) { v.Printf("%r$t%s$n", caption, EscapeMarkup(value).c_str()); };
    if (s.GetConnectionState() == 1) {
        // The boot loader is tested first, so no model or firmware is asked for in that state. A
        // connected device of type 0 gets no block.
        if (s.IsBootloaderMode()) {
            v.Printf("%R%r%R", 197, 199, 198);
            v.Printf("$K(2)");
            field(191, "BootLoader");
            v.Printf("$k");
        } else if (s.GetOnlineDeviceType() != 0) {
            v.Printf("%R%r%R", 197, 199, 198);
            v.Printf("$K(2)");
            CString product, video;
            s.GetProductName(product, true);
            s.GetVideoStandardText(video, true);
            field(191, product);
            field(192, s.GetModelDisplayName(s.GetOnlineModel(), true));
            field(194, video);
            if (s.IsNotKpxR26Alt(true)) {
                if (s.IsTarnISeries() || s.IsFennModel())
                    v.Printf("%r$t%s / %s$n", 195, EscapeMarkup(s.GetOnlineFirmware()).c_str(),
                             EscapeMarkup(s.GetBootloaderVersion()).c_str());
                else
                    field(195, s.GetOnlineFirmware());
            }
            if (s.IsNotKpxR26(true))
                field(196, s.GetOnlineMacAddress());
            const int type = s.GetOnlineDeviceType();
            if ((type == 3 || type == 13) && s.GetTarnBoardKind() == 2)
                field(2389, s.GetIpAddress());
            v.Printf("$k");
        }
    }
    // Independent of the connection, so both blocks can stand one below the other.
    if (s.GetOfflineDeviceType() != 0) {
        v.Printf("%R%r%R", 197, 200, 198);
        v.Printf("$K(2)");
        CString product, video;
        s.GetProductName(product, false);
        s.GetVideoStandardText(video, false);
        field(191, product);
        field(192, s.GetModelDisplayName(s.GetOfflineModel(), false));
        field(194, video);
        if (s.IsNotKpxR26(false))
            field(195, s.MakeFirmwareWildcard(s.GetOfflineFirmware()));
        v.Printf("$k");
    }
    v.Relayout();
    return TRUE;
}

void COverviewDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, kPageColour);
}
