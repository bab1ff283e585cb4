// What every layer asks of the running application: the connection settings, posting to the
// application thread and the main dialog, status lines, the error counters and the flags the link
// and the session share. Declared here, below the adapters, so that the device link, the adapters,
// the session, the bindings and the user-interface library reach the application without
// including it; the application object (app/) implements it and registers itself.
#pragma once

#include "device-link/AppMessages.h"
#include "platform/CString.h"
#include "platform/Types.h"

#include <atomic>
#include <functional>

class CMessageQueue;
class CVimcoCommThread;
class CWinThread;

class IAppServices
{
public:
    // Connection modes.
    static constexpr int kModeVideoLine = 1;
    static constexpr int kModeSerial = 2;
    static constexpr int kModeMultipoint = 3;
    static constexpr int kModeMultipointAlt = 4;

    virtual ~IAppServices() = default;

    // ---- Connection settings -----------------------------------------------------------------
    virtual int GetConnectionMode() const = 0;
    virtual void GetComPort(CString& port, int& baudRate) const = 0;
    // 57600 while a firmware transfer runs, else the stored rate.
    virtual int GetBaudRate() const = 0;
    virtual void SetBaudRate(int rate) = 0;
    virtual int GetSerialInterface() const = 0;
    // 1 = 2 wire, 0 = 4 wire.
    virtual int GetRs485Wires() const = 0;
    // The bus address of the device on RS-485 multipoint.
    virtual int GetMultipointAddress() const = 0;

    // ---- The application thread and the main dialog ------------------------------------------
    // Posts a thread message to the application thread.
    virtual BOOL PostAppMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Sets the application thread's handler of a thread message (an empty handler removes it).
    virtual void SetAppMessageHandler(UINT message, std::function<void(WPARAM, LPARAM)> handler) = 0;
    virtual DWORD AppThreadId() const = 0;
    // Hands a packet-log line to the logging thread; false (caller keeps the text) when none runs.
    virtual bool PostLoggingLine(CString* text, int direction) = 0;
    // Posts a window message to the main dialog; FALSE while it does not exist.
    virtual BOOL PostMainDialogMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The main dialog's window while it exists (nullptr otherwise).
    virtual void* MainWindow() const = 0;
    // True while the main dialog exists (its window or its object).
    virtual bool MainDialogExists() const = 0;
    // True while the main dialog shows a dialog of its own or a message dialog; callable from any
    // thread.
    virtual bool MainDialogShowsDialog() const { return false; }

    // ---- The device side's shared objects ----------------------------------------------------
    virtual CMessageQueue* Queue() const = 0;
    virtual void SetQueue(CMessageQueue* queue) = 0;
    virtual CVimcoCommThread* Transport() const = 0;
    virtual CWinThread* WorkerThread() const = 0;
    virtual void SetWorkerThread(CWinThread* worker) = 0;
    virtual bool IsShuttingDown() const = 0;

    // ---- Flags and counters shared between the threads ---------------------------------------
    // A firmware or service-pack transfer is active (the serial rate is then 57600).
    virtual std::atomic<bool>& FirmwareTransferActive() = 0;
    // The worker runs a firmware upload (the serial transport holds its keep-alive back).
    virtual std::atomic<bool>& FirmwareOperationRunning() = 0;
    // 16-bit code of the last error reply.
    virtual std::atomic<int>& LastDeviceErrorCode() = 0;
    // Consecutive reads without a matching reply.
    virtual std::atomic<int>& ReadFailures() = 0;
};

// The application's services (nullptr before the application object is built and after it is
// gone). The application object registers itself; tests may register their own.
IAppServices* AppServices();
void SetAppServices(IAppServices* services);
// Clears the registration only while it still names these services.
void ClearAppServices(IAppServices* services);

// Posts a status text to the application thread; a heap text (freeFlag 1) is handed over.
BOOL PostStatusText(CString* text, WPARAM freeFlag);
// Convenience: copies text into a heap CString and posts it.
BOOL PostStatusLine(const CString& text);

// Progress requests to the main dialog's progress bar (WM_APP_PROGRESS).
class CProgressNotifier
{
public:
    void SetRange(int count);
    void Show(bool on);
    void Step();
    void ResetPosition();
    void Finish();
};

// Stateless helper the adapters, the session and the image hold as a member.
class CAppTools
{
};
