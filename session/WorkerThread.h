// The worker thread: runs the long device operations (bulk transfers, firmware and service-pack
// uploads, scene, sector, tour, log and migration transfers) one at a time, so the application
// thread keeps its windows alive while the device is busy. It waits for WM_APP_WORKER (operation
// code in wParam, argument in lParam), runs the operation and posts WM_APP_WORKER back to the
// application thread with the code and the result (1 success, 0 failure).
//
// Operations 0 to 2 go through the configuration image's bulk dispatch, operation 3 (firmware) through
// the session's UploadFirmware. The others are registered by the family bindings as they exist,
// in the image's registry (CDeviceRegistry::RegisterOperation); an operation nobody registered
// answers "not available" in the status log and result 0 without touching the device.
#pragma once

#include "core/Services.h"
#include "platform/Thread.h"

#include <atomic>

class CDeviceSession;
class CConfigImage;

class CWorkerThread : public CWinThread
{
public:
    static constexpr int kOperationCount = 18;  // codes 0 to 17
    static constexpr int kOpUploadAll = 0;
    static constexpr int kOpReload = 1;
    static constexpr int kOpDownloadAll = 2;
    static constexpr int kOpFirmware = 3;
    static constexpr int kOpActiveSettings = 8;

    // What an operation sees: the session, the image, the argument of the request.
    struct Context
    {
        CDeviceSession* session;
        CConfigImage* image;
        int argument;
    };
    // Runs one operation; the result is what the application thread receives.
    using Operation = bool (*)(const Context& context);

    CWorkerThread(CDeviceSession* session, CConfigImage* image);
    ~CWorkerThread() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // True from the start of an operation until its result is posted.
    bool IsBusy() const { return m_bBusy; }

    // The handler of WM_APP_WORKER (runs on the worker thread).
    void OnOperation(WPARAM operation, LPARAM argument);

private:
    // The services of the session (or of the image without one).
    const CServices& services() const;
    bool run(int operation, int argument, bool& postResult);
    // The operation now running (-1: none).
    void setBusy(int operation);

    std::atomic<bool> m_bBusy{false};
    CDeviceSession* m_pSession;
    CConfigImage* m_pImage;
};
