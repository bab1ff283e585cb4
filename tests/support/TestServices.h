// The services a test below app/ hands to what it builds, in place of the application object: the
// application thread is the test's own thread (a CWinApp of the platform layer, pumped by the
// test), status lines and message dialog requests are recorded for the test to read, the
// connection settings are plain members, the stored settings the test profile's, and the device
// side attaches itself here. No transport
// is started: a test that needs one starts it on the device side's connection (or gives the queue a
// link probe).
#pragma once

#include "core/MessageDialogs.h"
#include "core/Services.h"
#include "device-link/AppMessages.h"
#include "device-link/AppServices.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/WinApp.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace testsupport {

class CTestServices : public CWinApp,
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
    CTestServices() : CWinApp("Vimco test"), m_dialogs(this, nullptr, WM_APP_MESSAGE_DIALOG)
    {
        InitApplicationThread();
        OnThreadMessage(WM_APP_STATUS_TEXT, [this](WPARAM freeFlag, LPARAM text) { onStatusText(freeFlag, text); });
    }
    ~CTestServices() override
    {
        // Texts still queued for this thread are freed here.
        MSG msg;
        while (::PeekMessage(&msg, PM_REMOVE))
            if (msg.message == WM_APP_STATUS_TEXT && msg.wParam)
                delete reinterpret_cast<CString*>(msg.lParam);
    }

    // All of them, as the device side takes them.
    CServices Services() { return CServices::From(*this, &m_dialogs); }

    // ---- What the test reads and sets -------------------------------------------------------------
    // The status lines delivered on this thread so far (each with the trailing blank the main
    // dialog's list adds), oldest first; the sink, when set, gets each one as well.
    std::vector<CString> StatusLines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    void ClearStatusLines()
    {
        std::lock_guard lock(m_mutex);
        m_lines.clear();
    }
    void SetStatusSink(std::function<void(const CString&)> sink)
    {
        std::lock_guard lock(m_mutex);
        m_sink = std::move(sink);
    }
    // What MainDialogShowsDialog answers (any thread); nullptr: no dialog shown.
    void SetMainDialogShowsDialog(std::function<bool()> probe)
    {
        std::lock_guard lock(m_mutex);
        m_showsDialog = std::move(probe);
    }
    // The message dialog requests made through these services.
    CMessageDialogs& MessageDialogs() { return m_dialogs; }
    std::vector<MessageDialogRequest> RecordedMessageDialogs() const { return m_dialogs.Recorded(); }
    void ClearRecordedMessageDialogs() { m_dialogs.Clear(); }

    void SetConnectionMode(int mode) { m_nConnectionMode = mode; }
    void SetComPort(const CString& port) { m_strComPort = port; }
    void SetSerialInterface(int choice) { m_nSerialInterface = choice; }
    void SetRs485Wires(int wires) { m_nRs485Wires = wires; }
    void SetMultipointAddress(int address) { m_nMultipointAddress = address; }

    int m_nConnectionMode = kModeSerial;
    CString m_strComPort;
    int m_nSerialInterface = 0;
    int m_nRs485Wires = 1;
    int m_nMultipointAddress = 1;
    std::atomic<bool> m_bShuttingDown{false};
    std::atomic<void*> m_hMainWnd{nullptr};
    // What the device side attached.
    CMessageQueue* m_pQueue = nullptr;
    CWinThread* m_pWorkerThread = nullptr;
    CConnection* m_pConnection = nullptr;

    // ---- The services ---------------------------------------------------------------------------
    BOOL PostStatusText(CString* text, WPARAM freeFlag) override
    {
        const BOOL ok = PostAppMessage(WM_APP_STATUS_TEXT, freeFlag, LPARAM(text));
        if (!ok && freeFlag)
            delete text;
        return ok;
    }
    bool PostLoggingLine(CString*, int) override { return false; }

    std::atomic<int>& LastDeviceErrorCode() override { return m_lastError; }
    std::atomic<int>& ReadFailures() override { return m_readFailures; }

    BOOL PostAppMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const BOOL ok = ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
        platform::CurrentClock().Notify();
        return ok;
    }
    void SetAppMessageHandler(UINT message, std::function<void(WPARAM, LPARAM)> handler) override
    {
        if (!handler)
            handler = [](WPARAM, LPARAM) {};
        OnThreadMessage(message, std::move(handler));
    }
    DWORD AppThreadId() const override { return m_nThreadID; }

    BOOL PostMainDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        void* window = m_hMainWnd.load();
        return window ? ::PostMessageToWindowThread(window, message, wParam, lParam) : FALSE;
    }
    void* MainWindow() const override { return m_hMainWnd.load(); }
    bool MainDialogExists() const override { return m_hMainWnd.load() != nullptr; }
    bool MainDialogShowsDialog() const override
    {
        std::lock_guard lock(m_mutex);
        return m_showsDialog && m_showsDialog();
    }

    bool IsShuttingDown() const override { return m_bShuttingDown; }

    int GetConnectionMode() const override { return m_nConnectionMode; }
    void GetComPort(CString& port) const override { port = m_strComPort; }
    int GetSerialInterface() const override { return m_nSerialInterface; }
    int GetRs485Wires() const override { return m_nRs485Wires; }
    int GetMultipointAddress() const override { return m_nMultipointAddress; }

    // The stored settings are the test profile's section "Init", as the program's are the user's.
    int GetSettingInt(const char* key, int defaultValue) const override
    {
        return int(platform::GetProfileInt("Init", key, defaultValue));
    }
    CString GetSettingString(const char* key, const char* defaultValue) const override
    {
        return platform::GetProfileString("Init", key, defaultValue);
    }
    void WriteSettingInt(const char* key, int value) override { platform::WriteProfileInt("Init", key, value); }
    void WriteSettingString(const char* key, const char* value) override
    {
        platform::WriteProfileString("Init", key, value);
    }

    void AttachDeviceSide(CMessageQueue* queue, CWinThread* worker, CConnection* connection) override
    {
        m_pQueue = queue;
        m_pWorkerThread = worker;
        m_pConnection = connection;
    }
    void DetachDeviceSide(CMessageQueue* queue) override
    {
        if (m_pQueue != queue)
            return;
        m_pQueue = nullptr;
        m_pWorkerThread = nullptr;
        m_pConnection = nullptr;
    }

private:
    void onStatusText(WPARAM freeFlag, LPARAM text)
    {
        auto* line = reinterpret_cast<CString*>(text);
        if (!line)
            return;
        const CString shown = *line + " ";
        if (freeFlag)
            delete line;
        std::function<void(const CString&)> sink;
        {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(shown);
            sink = m_sink;
        }
        if (sink)
            sink(shown);
    }

    CMessageDialogs m_dialogs;
    mutable std::mutex m_mutex;
    std::vector<CString> m_lines;
    std::function<void(const CString&)> m_sink;
    std::function<bool()> m_showsDialog;
    std::atomic<int> m_lastError{0};
    std::atomic<int> m_readFailures{0};
};

} // namespace testsupport
