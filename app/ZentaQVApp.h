// The application object: the process-wide context. It implements the narrow services of
// core/Services.h and hands them, with its message dialog requests, to the device side it builds;
// nothing below app/ reaches it otherwise. It is the user-interface
// library's application object (CKLTApp: our CWinApp and the process's QApplication in one), so
// every modal loop of the program also runs Qt's events. The shell grows it into the running
// application (start-up, main dialog); this part holds what needs no window. One object per
// process, built before any widget.
#pragma once

#include "app/AppServicesAccess.h"
#include "core/MessageDialogs.h"
#include "core/Services.h"
#include "device-link/AppServices.h"
#include "pages/PageFactory.h"
#include "platform/CString.h"
#include "ui-klt/core/KLTApp.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class CMessageQueue;
class CDeviceSession;
class CConnection;
class CQVDlg;
class CKLTRichViewWnd;
namespace platform {
class SingleInstance;
}

class CZentaQVApp : public CKLTApp,
                    public IStatusLog,
                    public IFailureCounters,
                    public IAppThread,
                    public IMainDialogPost,
                    public IShutdownState,
                    public IConnectionSettings,
                    public ISettings,
                    public IDeviceSideHost
{
public:
    CZentaQVApp();
    // For main(): Qt reads its own command-line options (argc must outlive the object).
    CZentaQVApp(int& argc, char** argv);
    ~CZentaQVApp() override;


    // What the device side gets of the application (the composition hands it down).
    CServices Services() { return CServices::From(*this, &m_messageDialogs); }
    CMessageDialogs& MessageDialogs() { return m_messageDialogs; }
    // The page classes the main dialog and the settings navigator make pages of: every class of
    // the program, registered at the first call (the shell's: the main dialog's making at
    // start-up, or a test that puts a class of its own in a program class's place).
    CPageFactory& PageClasses();

    // Connection modes: IConnectionSettings::kMode...
    int GetConnectionMode() const override { return m_nConnectionMode; }
    void SetConnectionMode(int mode) { m_nConnectionMode = mode; }

    void GetComPort(CString& port) const override;
    // The connection's baud rate: 57600 while a firmware transfer runs, else the chosen rate.
    // Without a connection the rate is not kept.
    int GetBaudRate() const;
    void SetBaudRate(int rate);
    void SetComPort(const CString& port);
    int GetSerialInterface() const override { return m_nSerialInterface; }
    void SetSerialInterface(int choice) { m_nSerialInterface = choice; }
    // 1 = 2 wire, 0 = 4 wire.
    // The choice lives in the profile ("HolmZ41RS485Wires"), where the protocol dialog keeps it.
    int GetRs485Wires() const override;
    void SetRs485Wires(int wires);
    int GetMultipointAddress() const override { return m_nMultipointAddress; }
    void SetMultipointAddress(int address) { m_nMultipointAddress = address; }

    // The stored settings the layers below read and write: the profile's section "Init".
    int GetSettingInt(const char* key, int defaultValue) const override;
    CString GetSettingString(const char* key, const char* defaultValue) const override;
    void WriteSettingInt(const char* key, int value) override;
    void WriteSettingString(const char* key, const char* value) override;

    // Posts a status text to the application thread (WM_APP_STATUS_TEXT).
    BOOL PostStatusText(CString* text, WPARAM freeFlag) override;
    // Posts a thread message to the application thread.
    BOOL PostAppMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Hands a packet-log line to the logging thread; false (caller keeps the text) when none runs.
    bool PostLoggingLine(CString* text, int direction) override;
    // Posts a window message to the main dialog; FALSE while it does not exist.
    BOOL PostMainDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The rest of the services, over the members below.
    void SetAppMessageHandler(UINT message, std::function<void(WPARAM, LPARAM)> handler) override;
    DWORD AppThreadId() const override { return m_nAppThreadId; }
    void* MainWindow() const override { return m_hMainWnd.load(); }
    bool MainDialogExists() const override { return m_hMainWnd.load() || m_pMainDlg; }
    bool MainDialogShowsDialog() const override;
    // What MainDialogShowsDialog asks (the main dialog sets it while it exists; nullptr: none).
    // It is never called after it was replaced.
    void SetMainDialogShowsDialog(std::function<bool()> probe);
    // The device side's queue, worker and connection while it exists.
    void AttachDeviceSide(CMessageQueue* queue, CWinThread* worker, CConnection* connection) override;
    void DetachDeviceSide(CMessageQueue* queue) override;
    bool IsShuttingDown() const override { return m_bShuttingDown; }
    std::atomic<int>& LastDeviceErrorCode() override { return LastDeviceError; }
    std::atomic<int>& ReadFailures() override { return ReadFailureCount; }

    // The device side's connection (attached with the device side while it exists; nullptr
    // otherwise): it owns the transport, the baud rate and the firmware flags.
    CConnection* Connection() const { return m_pConnection; }
    // Starts the transport of the connection mode on the connection; stops it.
    void StartTransport();
    void StopTransport();
    bool IsTransportConnected() const;
    void StartLoggingThread();
    void StopLoggingThread();

    // Status lines (WM_APP_STATUS_TEXT). Until the main dialog installs its sink, at most 50
    // texts are kept, newest first.
    void OnStatusText(WPARAM freeFlag, LPARAM text);
    using StatusSink = std::function<void(const CString& line)>;
    void SetStatusSink(StatusSink sink);
    std::deque<CString> PendingStatusLines() const;
    // The status-line list: at most 50 lines, newest first; the main dialog shows all of them.
    void BufferStatusLine(const CString& line);
    void RenderStatusLines(CKLTRichViewWnd* view);
    void FreeStatusLines();

    // ---- Start-up and shut-down (the shell) ------------------------------------------------------
    // The whole run of the program: start-up, the start-up dialogs, the main dialog, shut-down.
    // Returns FALSE (the process ends) as the framework expects of a dialog-based program.
    BOOL StartUp();
    // False when another copy runs (it has been asked to show its main window).
    bool CheckSingleInstance();
    void LoadLanguageLibrary();
    void SetHelpFilePath();
    CString GetHelpFilePath() const { return m_strHelpFilePath; }
    void StartWorkerThread();
    void StopWorkerThread();
    void ShowSplash();
    void AskResumeFirmwareUpload();
    void RunSession();
    bool WaitForDevice();
    void ShutDown();
    void OnBootState(WPARAM bootLoader);
    // Help: opens the help file through the desktop (nothing while the main dialog's left button
    // is down). The opener can be replaced (tests); it answers whether the file was opened.
    void OnHelp();
    bool WinHelp();
    std::function<bool(const CString& path)> m_helpOpener;
    // The language library loaded at start-up (empty when the built-in English texts are used).
    CString GetLanguageLibraryPath() const { return m_strLanguageLibrary; }

    // The shared state of the device link.
    int m_nConnectionMode = kModeSerial;
    CConnection* m_pConnection = nullptr;
    CWinThread* m_pLoggingThread = nullptr;
    CWinThread* m_pWorkerThread = nullptr;
    DWORD m_nAppThreadId = 0;
    std::atomic<bool> m_bShuttingDown{false};
    CQVDlg* m_pMainDlg = nullptr;
    mutable std::mutex m_mainDialogProbeMutex;
    std::function<bool()> m_mainDialogShowsDialog;
    // The main dialog's window (the CWnd* its messages are posted to), set by the shell while the
    // main dialog exists; the transports post their connection state to it.
    std::atomic<void*> m_hMainWnd{nullptr};
    CMessageQueue* m_pQueue = nullptr;
    CDeviceSession* m_pDeviceSession = nullptr;
    // 16-bit code of the last error reply; consecutive reads without a matching reply.
    std::atomic<int> LastDeviceError{0};
    std::atomic<int> ReadFailureCount{0};

    static constexpr int kMaxPendingStatusLines = 50;

private:
    void Init();
    CString m_strHelpFilePath;
    CString m_strLanguageLibrary;
    void* m_pLanguageLibrary = nullptr;
    std::unique_ptr<platform::SingleInstance> m_pSingleInstance;
    CString m_strComPort;
    int m_nSerialInterface = 0;
    int m_nMultipointAddress = 1;
    CMessageDialogs m_messageDialogs;
    CPageFactory m_pageClasses;
    bool m_bPageClassesRegistered = false;
    mutable std::mutex m_statusMutex;
    std::deque<CString> m_pendingStatus;
    StatusSink m_statusSink;
};

// The application object of the process (nullptr before it is built).
CZentaQVApp* theApp();
