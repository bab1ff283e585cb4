// What the device link asks of the object that starts its transports, and the progress requests
// to the main dialog. Everything else the layers use of the application is a narrow service of
// core/Services.h, handed down by the composition entry; the transport, the serial rate and the
// firmware flags are the connection's (device-link/Connection.h).
#pragma once

#include "core/Services.h"
#include "device-link/AppMessages.h"
#include "platform/CString.h"
#include "platform/Types.h"

class CMessageQueue;
class CConnection;
class CWinThread;

// The object that starts the transports for a device side (the application object, a test's
// services): the device side attaches its queue, its worker and its connection (which runs the
// transport) when it is built, and detaches them when it goes.
class IDeviceSideHost
{
public:
    virtual ~IDeviceSideHost() = default;
    virtual void AttachDeviceSide(CMessageQueue* queue, CWinThread* worker, CConnection* connection) = 0;
    // Clears what was attached, only while it is still this queue's device side.
    virtual void DetachDeviceSide(CMessageQueue* queue) = 0;
};

// Progress requests to the main dialog's progress bar (WM_APP_PROGRESS), posted to the
// application thread it was given (nothing without one).
class CProgressNotifier
{
public:
    explicit CProgressNotifier(const CServices& services) : m_appThread(services.AppThread()) {}
    void SetRange(int count);
    void Show(bool on);
    void Step();
    void ResetPosition();
    void Finish();

private:
    void post(WPARAM code, LPARAM value);
    IAppThread* m_appThread = nullptr;
};

// Stateless helper the adapters, the session and the image hold as a member.
class CAppTools
{
};
