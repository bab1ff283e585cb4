/*
 * Runs the small modal dialogs around start-up, plus the About box. The splash and the device wait
 * are driven by window timers: each tick advances a count or looks at the link, and the handler
 * itself ends the dialog. The wait ends with the same result whether a device was found, time ran
 * out or the user cancelled, so its outcome is read from the application's transport state. The
 * interface choice instead leaves its answer in two flags that the caller reads after IDOK. The
 * About box marks the main dialog as busy while its window exists.
 */
#include "app/shell/StartupDialogs.h"

#include "app/ZentaQVApp.h"
#include "app/shell/QVDlg.h"
#include "device-link/Connection.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/win/Controls.h"
#include "platform/win/PaintDC.h"
#include "session/DeviceSession.h"

#include <cstdint>

namespace {
constexpr int kDialogBackColour = 0x9C6435; // RGB(53, 100, 156)
constexpr UINT_PTR kSplashTimer = 1;
constexpr UINT_PTR kWaitTimer = 0;
constexpr UINT kWaitTickMs = 1000;
// How often the device wait looks whether the device answers: the dialog ends as soon as it does,
// not at the next one-second tick (those still count the wait's limit).
constexpr UINT_PTR kConnectionTimer = 2;
constexpr UINT kConnectionPollMs = 50;
// After a device answered but its model could not be read: the pause before the next attempt.
constexpr DWORD kModelRetryPauseMs = 500;

bool transportConnected()
{
    CZentaQVApp* app = theApp();
    return app && app->IsTransportConnected();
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
        // The window takes the bitmap's size because OnPaint copies the picture unscaled. This has
        // to come before CenterWindow, which works from the current size.
        SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    }
    // Only the per-dialog counters start over here. The shared accumulator is already 0, from its
    // initial value or from the closing tick of the splash before.
    m_nStep = 0;
    m_nTicks = 0;
    CenterWindow();
    SetTimer(kSplashTimer, kTickMs);
    return TRUE;
}

void CAlphaSplashDlg::OnPaint()
{
    // Constructed before the bitmap check on purpose: it validates the update region, and without
    // that Windows would keep sending WM_PAINT when no bitmap was loaded.
    CPaintDC dc(this);
    if (!m_bitmap.GetSafeHandle())
        return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&m_bitmap);
    dc.BitBlt(0, 0, m_nWidth, m_nHeight, &memory, 0, 0, SRCCOPY);
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // before the memory context ends.
    memory.SelectObject(old);
}

void CAlphaSplashDlg::OnTimer(UINT_PTR id)
{
    ++m_nTicks;
    // The step grows by 50 a tick and is divided by 100 in integers, so the ticks add 0, 1, 1, 2,
    // 2, 3 and so on. After 89 ticks the sum is 1980, after 90 it is 2025; the 91st tick finds it
    // above 1990 and closes. Clearing the sum gives a later splash its full time.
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
ON_MESSAGE(WM_KLTBUTTON_CLICK, &CDeviceWaitDlg::OnButtonClicked)
END_MESSAGE_MAP()

CDeviceWaitDlg::CDeviceWaitDlg(CWnd* parent) : CKLTDialog(IDD_DEVICE_WAIT, parent) {}

BOOL CDeviceWaitDlg::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    SetTitle(LoadStringById(761).c_str());
    m_label.Attach(1063, this);
    if (m_label.Ctrl())
        m_label->SetSingleLine(FALSE);
    m_label.SetTextId(875, TRUE);
    m_cancel.Attach(IDCANCEL, this);
    if (m_cancel.Ctrl())
        m_cancel->SetBackColor(kDialogBackColour);
    m_cancel.SetText(785);
    // Read once as the dialog opens; 60 one-second ticks apply when the profile has no value.
    m_nWaitLimit = int(platform::GetProfileInt("Init", "WaitDelay", 60));
    m_nTicks = 0;
    m_nTimer = SetTimer(kWaitTimer, kWaitTickMs);
    SetTimer(kConnectionTimer, kConnectionPollMs);
    return TRUE;
}

// Called from both timers, so it must return quickly while there is nothing to do: first the retry
// pause, then the link flag, and only then the model read.
bool CDeviceWaitDlg::DeviceFound()
{
    // The signed difference stays right when the tick count wraps: with the retry due at 0x100 and
    // the clock at 0xFFFFFF00 it is -512, so the pause still holds.
    if (m_bRetryPending && std::int32_t(GetTickCount() - m_nRetryAt) < 0)
        return false;
    m_bRetryPending = false;
    if (!transportConnected())
        return false;
    CZentaQVApp* app = theApp();
    CDeviceSession* session = app ? app->m_pDeviceSession : nullptr;
    // A missing session is treated like a failed model read and takes the retry path below.
    if (session && session->ReadOnlineModel())
        return true;
    // The device answers the link but not the model read: start the link over, and look again
    // after the pause and a tick (the window painting meanwhile), as far apart as the ticks alone
    // would. The wait's limit counts from here.
    if (CConnection* connection = app ? app->Connection() : nullptr)
        connection->RequestReconnect();
    m_nTicks = 0;
    m_bRetryPending = true;
    // 500 + 1000 ms: the 50 ms polls return early for about 1.5 s, which gives the link time to
    // come up again.
    m_nRetryAt = GetTickCount() + kModelRetryPauseMs + kWaitTickMs;
    // Setting a timer with an id already in use replaces it, so the one-second period restarts
    // together with the cleared count.
    m_nTimer = SetTimer(kWaitTimer, kWaitTickMs);
    return false;
}

void CDeviceWaitDlg::OnTimer(UINT_PTR id)
{
    if (id == kWaitTimer || id == kConnectionTimer) {
        if (DeviceFound()) {
            KillTimer(kWaitTimer);
            KillTimer(kConnectionTimer);
            EndDialog(0);
            return;
        }
        // The fast poll only looks for the device. Counting its ticks too would use up a limit of
        // 60 in about three seconds.
        if (id == kConnectionTimer)
            return;
        ++m_nTicks;
        // The device was looked for first, so one that answers on the last tick is still found.
        // The count is at least 1 here, so a limit of 0 never matches and the wait then lasts
        // until a device answers or the user cancels.
        if (m_nTicks == m_nWaitLimit) {
            KillTimer(kWaitTimer);
            KillTimer(kConnectionTimer);
            EndDialog(0);
            return;
        }
    }
    CKLTDialog::OnTimer(id);
}

LRESULT CDeviceWaitDlg::OnButtonClicked(WPARAM id, LPARAM)
{
    if (id == IDCANCEL)
        OnCancel();
    return 0;
}

void CDeviceWaitDlg::OnCancel()
{
    // Both timers stop before the dialog ends, as on the other two ways out, so no further tick
    // starts another look at the device.
    KillTimer(kWaitTimer);
    KillTimer(kConnectionTimer);
    EndDialog(0);
}

// ---- Interface choice ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAlternateInterfaceDialog, CKLTDialog)
ON_MESSAGE(WM_KLTBUTTON_CHECK, &CAlternateInterfaceDialog::OnChoiceChanged)
ON_MESSAGE(WM_KLTBUTTON_CLICK, &CAlternateInterfaceDialog::OnButtonClicked)
END_MESSAGE_MAP()

CAlternateInterfaceDialog::CAlternateInterfaceDialog(CWnd* parent) : CKLTDialog(IDD_ALTERNATE_INTERFACE, parent) {}

BOOL CAlternateInterfaceDialog::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    m_serial.Attach(1286, this);
    m_load.Attach(2187, this);
    m_continue.Attach(1008, this);
    m_cancel.Attach(IDCANCEL, this);
    m_label.Attach(2194, this);
    if (m_label.Ctrl())
        m_label->SetSingleLine(FALSE);
    m_label.SetTextId(2397, TRUE);
    m_serial.SetText(2394);
    m_load.SetText(764);
    for (CRadioButtonWrapper* r : {&m_serial, &m_load})
        if (r->Ctrl())
            (*r)->SetBackColor(kDialogBackColour);
    // The buttons and the flags are set to the same choice, so Continue without a click means the
    // serial interface.
    m_serial.SetCheck(TRUE);
    m_load.SetCheck(FALSE);
    m_bSerialInterface = 1;
    m_bLoadConfiguration = 0;
    m_continue.SetText(791);
    m_cancel.SetText(785);
    return TRUE;
}

// The handler sets both buttons and both flags itself, which keeps exactly one choice active even
// when the checked button is clicked again. Other ids change nothing.
LRESULT CAlternateInterfaceDialog::OnChoiceChanged(WPARAM id, LPARAM)
{
    if (id == 1286) {
        m_serial.SetCheck(TRUE);
        m_load.SetCheck(FALSE);
        m_bSerialInterface = 1;
        m_bLoadConfiguration = 0;
    } else if (id == 2187) {
        m_serial.SetCheck(FALSE);
        m_load.SetCheck(TRUE);
        m_bSerialInterface = 0;
        m_bLoadConfiguration = 1;
    }
    return 0;
}

LRESULT CAlternateInterfaceDialog::OnButtonClicked(WPARAM id, LPARAM)
{
    if (id == 1008)
        OnContinue();
    else if (id == IDCANCEL)
        EndDialog(IDCANCEL);
    return 0;
}

// ---- About box -----------------------------------------------------------------------------------

const ProgramVersionInfo& GetProgramVersionInfo()
{
#ifndef VIMCO_VERSION
// Used only when the build does not define the version.
#define VIMCO_VERSION "0.0"
#endif
    static const ProgramVersionInfo info{VIMCO_VERSION, "Copyright (C) Korvo", "Korvo", "Pellow is a trademark of Korvo",
                                         "Set-up tool for analogue CCTV cameras and PTZ domes"};
    return info;
}

BEGIN_MESSAGE_MAP(CAboutDlg, CKLTDialog)
ON_MESSAGE(WM_KLTBUTTON_CLICK, &CAboutDlg::OnButtonClicked)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CKLTDialog(IDD_ABOUTBOX, nullptr) {}

BOOL CAboutDlg::OnInitDialog()
{
    // Set before the base class builds the dialog and cleared in DestroyWindow; the two must stay
    // paired.
    if (CQVDlg* main = CQVDlg::Current())
        main->m_bModalDialogOpen = true;
    if (!CKLTDialog::OnInitDialog())
        return FALSE;
    m_title.Attach(1287, this);
    if (m_title.Ctrl())
        m_title->SetFont(24, "Times New Roman", 800);
    m_title.SetTextId(885, TRUE);
    m_lines[0].Attach(1288, this);
    m_lines[0].SetTextId(886, TRUE);

    // A version text the program has not got leaves its label as the template has it.
    const ProgramVersionInfo& v = GetProgramVersionInfo();
    // Each text has a fixed slot and control id, so a skipped one does not shift the others. Line
    // breaking is switched on before the text is set.
    auto bind = [this](int index, UINT id, const CString& text) {
        m_lines[index].Attach(id, this);
        if (m_lines[index].Ctrl())
            m_lines[index]->SetSingleLine(FALSE);
        m_lines[index].SetText(text, TRUE);
    };
    if (v.productVersion && *v.productVersion)
        bind(1, 1289, LoadStringById(889) + v.productVersion);
    if (v.legalCopyright && *v.legalCopyright) {
        CString text = v.legalCopyright;
        if (v.companyName && *v.companyName)
            text += CString(", ") + v.companyName;
        bind(2, 1290, text);
    }
    if (v.legalTrademarks && *v.legalTrademarks)
        bind(3, 1291, v.legalTrademarks);
    if (v.comments && *v.comments)
        bind(4, 1292, v.comments);
    m_ok.Attach(IDOK, this);
    m_ok.SetText(784);
    SetTitle(LoadStringById(760).c_str());
    return TRUE;
}

// Returning TRUE drops the key before it is dispatched. Alt+F4 still gets through, because its
// message carries the F4 key and not VK_MENU.
BOOL CAboutDlg::PreTranslateMessage(MSG* msg)
{
    // Alt alone would open the window menu.
    if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_MENU)
        return TRUE;
    return CKLTDialog::PreTranslateMessage(msg);
}

LRESULT CAboutDlg::OnButtonClicked(WPARAM id, LPARAM)
{
    if (id == IDOK)
        EndDialog(IDOK);
    return 0;
}

// Clearing the flag here rather than in the OK handler covers each way of closing that destroys
// the window through this call.
BOOL CAboutDlg::DestroyWindow()
{
    if (CQVDlg* main = CQVDlg::Current())
        main->m_bModalDialogOpen = false;
    return CKLTDialog::DestroyWindow();
}
