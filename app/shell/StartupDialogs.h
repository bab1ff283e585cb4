// The dialogs that start-up runs modally before the main dialog: the splash, the device wait and
// the interface choice; and the About box of the main dialog's window menu.
#pragma once

#include "ui-klt/dialogs/KLTDialog.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"

constexpr UINT IDD_SPLASH = 253;
constexpr UINT IDB_SPLASH = 252;
constexpr UINT IDD_DEVICE_WAIT = 281;
constexpr UINT IDD_ALTERNATE_INTERFACE = 400;
constexpr UINT IDD_ABOUTBOX = 100;

// The start-up picture, shown for a fixed number of timer ticks and then closed by itself.
class CAlphaSplashDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CAlphaSplashDlg(CWnd* parent = nullptr);

    // The ticks the picture stays: the shared accumulator passes the limit on the 91st.
    static constexpr int kDisplayLimit = 2000;
    // The tick the user saw on the original desktop (its timer resolution): 91 ticks of it keep
    // the picture up for about 1.4 s.
    static constexpr UINT kTickMs = 16;

    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint();
    void OnTimer(UINT_PTR id);
    int Ticks() const { return m_nTicks; }

private:
    CBitmap m_bitmap;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nStep = 0;
    int m_nTicks = 0;
    static int s_nAccumulator; // shared by every splash of the process
};

// Waits for a device to answer on the current transport: at most "WaitDelay" seconds, or until
// the user cancels. The caller reads the transport's connected flag afterwards.
class CDeviceWaitDlg : public CKLTDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CDeviceWaitDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id);
    void OnCancel() override;
    LRESULT OnButtonClicked(WPARAM id, LPARAM);
    int WaitLimit() const { return m_nWaitLimit; }
    int Ticks() const { return m_nTicks; }

private:
    // True once the device answers and its model is read; a failed model read starts the link
    // over and holds the next look back for a pause.
    bool DeviceFound();

    CLabelWhiteBold m_label;
    CButtonWrapper m_cancel;
    int m_nTicks = 0;
    int m_nWaitLimit = 60;
    UINT_PTR m_nTimer = 0;
    bool m_bRetryPending = false;
    DWORD m_nRetryAt = 0; // while a retry is pending, no look before this tick count
};

// No device answered: the user picks another (serial) interface or an offline configuration.
class CAlternateInterfaceDialog : public CKLTDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CAlternateInterfaceDialog(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    LRESULT OnChoiceChanged(WPARAM id, LPARAM);
    LRESULT OnButtonClicked(WPARAM id, LPARAM);
    void OnContinue() { EndDialog(IDOK); }

    // Exactly one of the two is set.
    BYTE m_bSerialInterface = 1;
    BYTE m_bLoadConfiguration = 0;

private:
    CRadioButtonWrapper m_serial;
    CRadioButtonWrapper m_load;
    CButtonWrapper m_continue;
    CButtonWrapper m_cancel;
    CLabelWhiteBold m_label;
};

// The About box: program title, technology line and the program's version texts.
class CAboutDlg : public CKLTDialog
{
    DECLARE_MESSAGE_MAP()
public:
    CAboutDlg();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL DestroyWindow() override;
    LRESULT OnButtonClicked(WPARAM id, LPARAM);

private:
    CLabelWhiteBold m_title;
    CLabelWhiteRegular m_lines[5];
    CButtonWrapper m_ok;
};

// The version texts of the program (its version block).
struct ProgramVersionInfo
{
    const char* productVersion;
    const char* legalCopyright;
    const char* companyName;
    const char* legalTrademarks;
    const char* comments;
};
const ProgramVersionInfo& GetProgramVersionInfo();
