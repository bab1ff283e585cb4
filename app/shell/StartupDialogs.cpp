#include "app/shell/StartupDialogs.h"

#include "app/ZentaQVApp.h"
#include "app/shell/QVDlg.h"
#include "device-link/VimcoCommThread.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/win/Controls.h"
#include "platform/win/PaintDC.h"
#include "session/DeviceSession.h"

namespace {
constexpr int kDialogBackColour = 0x9C6435; // RGB(53, 100, 156)
constexpr UINT_PTR kSplashTimer = 1;
constexpr UINT_PTR kWaitTimer = 0;
constexpr UINT kWaitTickMs = 1000;
// After a device answered but its model could not be read: the pause before the next attempt.
constexpr DWORD kModelRetryPauseMs = 500;

bool transportConnected()
{
    CZentaQVApp* app = theApp();
    return app && app->m_pTransport && app->m_pTransport->IsConnected();
}
} // namespace

// ---- Splash --------------------------------------------------------------------------------------

int CAlphaSplashDlg::s_nAccumulator = 0;

BEGIN_MESSAGE_MAP(CAlphaSplashDlg, CDialog)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

CAlphaSplashDlg::CAlphaSplashDlg(CWnd* parent) : CDialog(IDD_SPLASH, parent) {}

BOOL CAlphaSplashDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_bitmap.LoadBitmap(IDB_SPLASH)) {
        BITMAP bm{};
        m_bitmap.GetObject(sizeof(bm), &bm);
        m_nWidth = bm.bmWidth;
        m_nHeight = bm.bmHeight;
        SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    }
    m_nStep = 0;
    m_nTicks = 0;
    CenterWindow();
    SetTimer(kSplashTimer, kTickMs);
    return TRUE;
}

void CAlphaSplashDlg::OnPaint()
{
    CPaintDC dc(this);
    if (!m_bitmap.GetSafeHandle())
        return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&m_bitmap);
    dc.BitBlt(0, 0, m_nWidth, m_nHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void CAlphaSplashDlg::OnTimer(UINT_PTR id)
{
    ++m_nTicks;
    if (s_nAccumulator > kDisplayLimit - 10) {
        s_nAccumulator = 0;
        KillTimer(kSplashTimer);
        EndDialog(IDOK);
    } else {
        m_nStep += 50;
        s_nAccumulator += m_nStep / 100;
        Invalidate(FALSE);
    }
    Default();
    (void)id;
}

// ---- Device wait -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDeviceWaitDlg, CKLTDialog)
ON_WM_TIMER()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDeviceWaitDlg::CDeviceWaitDlg(CWnd* parent) : CKLTDialog(IDD_DEVICE_WAIT, parent) {}

BOOL CDeviceWaitDlg::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    SetTitle(LoadStringById(761).c_str());
    m_labels.SetId(this, 1063, 875, true, true);
    SetDlgItemText(IDCANCEL, LoadStringById(785).c_str());
    m_nWaitLimit = int(platform::GetProfileInt("Init", "WaitDelay", 60));
    m_nTicks = 0;
    m_nTimer = SetTimer(kWaitTimer, kWaitTickMs);
    return TRUE;
}

void CDeviceWaitDlg::OnTimer(UINT_PTR id)
{
    if (id == kWaitTimer) {
        if (transportConnected()) {
            KillTimer(kWaitTimer);
            CZentaQVApp* app = theApp();
            CDeviceSession* session = app ? app->m_pDeviceSession : nullptr;
            if (session && session->ReadOnlineModel()) {
                EndDialog(0);
                return;
            }
            // The device answers the link but not the model read: start the link over.
            if (app && app->m_pTransport)
                app->m_pTransport->m_bReconnect = true;
            m_nTicks = 0;
            Sleep(kModelRetryPauseMs);
            m_nTimer = SetTimer(kWaitTimer, kWaitTickMs);
        }
        ++m_nTicks;
        if (m_nTicks == m_nWaitLimit) {
            KillTimer(kWaitTimer);
            EndDialog(0);
            return;
        }
    }
    CKLTDialog::OnTimer(id);
}

void CDeviceWaitDlg::OnCancel()
{
    KillTimer(kWaitTimer);
    EndDialog(0);
}

// ---- Interface choice ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAlternateInterfaceDialog, CKLTDialog)
ON_MESSAGE(WM_KLT_BUTTON_CHECK, &CAlternateInterfaceDialog::OnChoiceChanged)
ON_CONTROL_RANGE(BN_CLICKED, 1286, 1286, &CAlternateInterfaceDialog::OnRadioClicked)
ON_CONTROL_RANGE(BN_CLICKED, 2187, 2187, &CAlternateInterfaceDialog::OnRadioClicked)
ON_BN_CLICKED(1008, &CAlternateInterfaceDialog::OnContinue)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CAlternateInterfaceDialog::CAlternateInterfaceDialog(CWnd* parent) : CKLTDialog(IDD_ALTERNATE_INTERFACE, parent) {}

BOOL CAlternateInterfaceDialog::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    m_labels.SetId(this, 2194, 2397, true, true);
    SetDlgItemText(1286, LoadStringById(2394).c_str());
    SetDlgItemText(2187, LoadStringById(764).c_str());
    CheckDlgButton(1286, BST_CHECKED);
    CheckDlgButton(2187, BST_UNCHECKED);
    m_bSerialInterface = 1;
    m_bLoadConfiguration = 0;
    SetDlgItemText(1008, LoadStringById(791).c_str());
    SetDlgItemText(IDCANCEL, LoadStringById(785).c_str());
    return TRUE;
}

LRESULT CAlternateInterfaceDialog::OnChoiceChanged(WPARAM id, LPARAM)
{
    if (id == 1286) {
        CheckDlgButton(1286, BST_CHECKED);
        CheckDlgButton(2187, BST_UNCHECKED);
        m_bSerialInterface = 1;
        m_bLoadConfiguration = 0;
    } else if (id == 2187) {
        CheckDlgButton(1286, BST_UNCHECKED);
        CheckDlgButton(2187, BST_CHECKED);
        m_bSerialInterface = 0;
        m_bLoadConfiguration = 1;
    }
    return 0;
}

// ---- About box -----------------------------------------------------------------------------------

const ProgramVersionInfo& GetProgramVersionInfo()
{
#ifndef VIMCO_VERSION
#define VIMCO_VERSION "0.0"
#endif
    static const ProgramVersionInfo info{VIMCO_VERSION, "Copyright (C) Korvo", "Korvo", "Pellow is a trademark of Korvo",
                                         "Set-up tool for analogue CCTV cameras and PTZ domes"};
    return info;
}

BEGIN_MESSAGE_MAP(CAboutDlg, CKLTDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CKLTDialog(IDD_ABOUTBOX, nullptr) {}

BOOL CAboutDlg::OnInitDialog()
{
    if (CQVDlg* main = CQVDlg::Current())
        main->m_bModalDialogOpen = true;
    if (!CKLTDialog::OnInitDialog())
        return FALSE;
    m_labels.SetId(this, 1287, 885, true, true);
    LOGFONT lf{};
    lf.lfHeight = 24;
    lf.lfWeight = 800;
    std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", "Times New Roman");
    m_titleFont.CreateFontIndirect(&lf);
    if (CWnd* title = GetDlgItem(1287))
        title->SetFont(&m_titleFont);
    m_labels.SetId(this, 1288, 886, false, true);

    const ProgramVersionInfo& v = GetProgramVersionInfo();
    if (v.productVersion && *v.productVersion)
        m_labels.Set(this, 1289, LoadStringById(889) + v.productVersion, false, true);
    if (v.legalCopyright && *v.legalCopyright) {
        CString text = v.legalCopyright;
        if (v.companyName && *v.companyName)
            text += CString(", ") + v.companyName;
        m_labels.Set(this, 1290, text, false, true);
    }
    if (v.legalTrademarks && *v.legalTrademarks)
        m_labels.Set(this, 1291, v.legalTrademarks, false, true);
    if (v.comments && *v.comments)
        m_labels.Set(this, 1292, v.comments, false, true);
    SetDlgItemText(IDOK, LoadStringById(784).c_str());
    SetTitle(LoadStringById(760).c_str());
    return TRUE;
}

BOOL CAboutDlg::PreTranslateMessage(MSG* msg)
{
    // Alt alone would open the window menu.
    if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_MENU)
        return TRUE;
    return CKLTDialog::PreTranslateMessage(msg);
}

BOOL CAboutDlg::DestroyWindow()
{
    if (CQVDlg* main = CQVDlg::Current())
        main->m_bModalDialogOpen = false;
    return CKLTDialog::DestroyWindow();
}
