// The services the device side and the pages use of the running application, each a narrow
// interface: the status log, the failure counters, posting to the application thread, posting to
// the main dialog, the shut-down state, the connection settings and the stored settings. The application object (app/)
// implements them, a test services object (tests/support/) stands in for it below app/. The
// composition entry (session/DeviceSide.h) hands them as one CServices to the session, the
// transports, the adapters, the bindings and the page containers; nothing reaches them through a
// process-wide slot.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

#include <atomic>
#include <functional>

class CMessageDialogs;

// Status lines for the main dialog's list and lines for the packet log.
class IStatusLog
{
public:
    virtual ~IStatusLog() = default;
    // Posts a status text to the application thread; a heap text (freeFlag 1) is handed over and
    // freed here when it cannot be posted.
    virtual BOOL PostStatusText(CString* text, WPARAM freeFlag) = 0;
    // Hands a packet-log line to the logging thread; false (caller keeps the text) when none runs.
    virtual bool PostLoggingLine(CString* text, int direction) = 0;
};

// The counters the link and the session share between threads.
class IFailureCounters
{
public:
    virtual ~IFailureCounters() = default;
    // 16-bit code of the last error reply.
    virtual std::atomic<int>& LastDeviceErrorCode() = 0;
    // Consecutive reads without a matching reply.
    virtual std::atomic<int>& ReadFailures() = 0;
};

// The application thread's message queue.
class IAppThread
{
public:
    virtual ~IAppThread() = default;
    // Posts a thread message to the application thread.
    virtual BOOL PostAppMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Sets the application thread's handler of a thread message (an empty handler removes it).
    virtual void SetAppMessageHandler(UINT message, std::function<void(WPARAM, LPARAM)> handler) = 0;
    virtual DWORD AppThreadId() const = 0;
};

// The main dialog, which exists for part of the run only.
class IMainDialogPost
{
public:
    virtual ~IMainDialogPost() = default;
    // Posts a window message to the main dialog; FALSE while it does not exist.
    virtual BOOL PostMainDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The main dialog's window while it exists (nullptr otherwise).
    virtual void* MainWindow() const = 0;
    // True while the main dialog exists (its window or its object).
    virtual bool MainDialogExists() const = 0;
    // True while the main dialog shows a dialog of its own or a message dialog; any thread.
    virtual bool MainDialogShowsDialog() const { return false; }
};

// Whether the program is ending (long operations stop early then).
class IShutdownState
{
public:
    virtual ~IShutdownState() = default;
    virtual bool IsShuttingDown() const = 0;
};

// The connection the user chose.
class IConnectionSettings
{
public:
    // Connection modes.
    static constexpr int kModeVideoLine = 1;
    static constexpr int kModeSerial = 2;
    static constexpr int kModeMultipoint = 3;
    static constexpr int kModeMultipointAlt = 4;

    virtual ~IConnectionSettings() = default;
    virtual int GetConnectionMode() const = 0;
    // The baud rate is the connection's (device-link/Connection.h).
    virtual void GetComPort(CString& port) const = 0;
    virtual int GetSerialInterface() const = 0;
    // 1 = 2 wire, 0 = 4 wire.
    virtual int GetRs485Wires() const = 0;
    // The bus address of the device on RS-485 multipoint.
    virtual int GetMultipointAddress() const = 0;
};

// The program's stored settings that the layers below app/ read and write, by key of the
// profile's section "Init"; each reader passes the default it has always had, so a stored profile
// keeps its meaning. The application object keeps them in the profile (the test services too, so
// a test sets a value as a user's profile would).
class ISettings
{
public:
    virtual ~ISettings() = default;
    virtual int GetSettingInt(const char* key, int defaultValue) const = 0;
    virtual CString GetSettingString(const char* key, const char* defaultValue) const = 0;
    virtual void WriteSettingInt(const char* key, int value) = 0;
    virtual void WriteSettingString(const char* key, const char* value) = 0;
};

// The services one object was given, by value. Any of them may be absent (nullptr): an object
// built without an application (a test of one layer, an offline image) does without it, as the
// accessors' callers check.
class CServices
{
public:
    CServices() = default;

    // All of the narrow services from one object that implements them (the application object,
    // the test services).
    template <class T>
    static CServices From(T& all, CMessageDialogs* dialogs = nullptr)
    {
        CServices s;
        s.m_status = &all;
        s.m_failures = &all;
        s.m_appThread = &all;
        s.m_mainDialog = &all;
        s.m_shutdown = &all;
        s.m_connection = &all;
        s.m_settings = &all;
        s.m_dialogs = dialogs;
        return s;
    }

    IStatusLog* Status() const { return m_status; }
    IFailureCounters* Failures() const { return m_failures; }
    IAppThread* AppThread() const { return m_appThread; }
    IMainDialogPost* MainDialog() const { return m_mainDialog; }
    IShutdownState* Shutdown() const { return m_shutdown; }
    IConnectionSettings* Connection() const { return m_connection; }
    ISettings* Settings() const { return m_settings; }
    // The message dialog requests (core/MessageDialogs.h).
    CMessageDialogs* MessageDialogs() const { return m_dialogs; }

    // Posts a status text through the status log; a heap text (freeFlag 1) is handed over (freed
    // when there is no status log or it refuses).
    BOOL PostStatusText(CString* text, WPARAM freeFlag) const;
    // Copies text into a heap CString and posts it.
    BOOL PostStatusLine(const CString& text) const;
    // A message dialog request (CMessageDialogs::Create); nullptr and nothing recorded without
    // message dialogs.
    void* CreateMessageDialog(void* parent, int kind, int buttons, UINT captionId, const CString& text,
                              int callerTag) const;
    // The 16-bit code of the last error reply (0 without failure counters).
    int LastDeviceError() const { return m_failures ? m_failures->LastDeviceErrorCode().load() : 0; }
    // More consecutive unanswered reads than limit (false without failure counters).
    bool ReadFailuresAbove(int limit) const { return m_failures && m_failures->ReadFailures() > limit; }
    // The main dialog's window, nullptr while it does not exist or without one.
    void* MainWindow() const { return m_mainDialog ? m_mainDialog->MainWindow() : nullptr; }
    // The main dialog exists (its window or its object).
    bool HasMainDialog() const { return m_mainDialog && (m_mainDialog->MainWindow() || m_mainDialog->MainDialogExists()); }
    // True when there is no shut-down state to ask or it says the program ends.
    bool ShuttingDownOrAlone() const { return !m_shutdown || m_shutdown->IsShuttingDown(); }
    // A stored setting (ISettings); the default without settings.
    int SettingInt(const char* key, int defaultValue) const
    {
        return m_settings ? m_settings->GetSettingInt(key, defaultValue) : defaultValue;
    }
    CString SettingString(const char* key, const char* defaultValue) const
    {
        return m_settings ? m_settings->GetSettingString(key, defaultValue) : CString(defaultValue);
    }
    // Stores a setting; nothing without settings.
    void WriteSetting(const char* key, int value) const
    {
        if (m_settings)
            m_settings->WriteSettingInt(key, value);
    }
    void WriteSetting(const char* key, const char* value) const
    {
        if (m_settings)
            m_settings->WriteSettingString(key, value);
    }

    IStatusLog* m_status = nullptr;
    IFailureCounters* m_failures = nullptr;
    IAppThread* m_appThread = nullptr;
    IMainDialogPost* m_mainDialog = nullptr;
    IShutdownState* m_shutdown = nullptr;
    IConnectionSettings* m_connection = nullptr;
    ISettings* m_settings = nullptr;
    CMessageDialogs* m_dialogs = nullptr;
};
