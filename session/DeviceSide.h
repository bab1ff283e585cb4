// CDeviceSide: the one composition entry of the device side. It builds the connection (the
// transport thread, the baud rate and the firmware flags the threads share) and the device session
// (which builds the message queue, the configuration image, the generic and family adapters and
// the device command facade) with the services it was given, lets the layer above register its
// family bindings, starts the worker thread and attaches them to the host; its destruction takes
// everything down in reverse, the transport first. The services (core/Services.h) are all the
// device side gets of the running application: the session hands them to its queue, image and
// adapters, the bindings and pages find them there; the connection goes to the session, its
// device commands and the transports it starts. The
// program, the test rigs and the benchmarks all build their device side through it, and a process
// may build it again after the first is gone, or a second one for another device beside it (with
// services of its own): what a side holds lives in the objects it builds.
#pragma once

#include "core/Services.h"
#include "session/DeviceRegistry.h"
#include "platform/CString.h"

#include <functional>
#include <memory>
#include <vector>

class CConfigImage;
class CConnection;
class CDeviceControl;
class CDeviceSession;
class CMessageQueue;
class CWorkerThread;
class IDeviceSideHost;
class IVideoLineSession;

class CDeviceSide
{
public:
    struct Options
    {
        // What the device side uses of the running application (the application object's, or a
        // test's); absent services are done without.
        CServices services;
        // Starts the transports that carry the queue (nullptr: nobody does).
        IDeviceSideHost* host = nullptr;
        // What the family bindings registered, filled at start-up (binding/DeviceBindings.h:
        // RegisterDeviceBindings(options.registry)); the side keeps a copy. Its side attachment
        // runs at every build, after the session and before the worker.
        CDeviceRegistry registry;
        // The model database; empty: the program's choice (CDeviceSession::GetDatabasePath).
        CString databasePath;
        // Reads the start-up values of the profile (language, device address, video standard).
        bool readProfile = true;
        // Starts the worker thread for the long operations (the first download among them).
        bool startWorker = true;
    };

    explicit CDeviceSide(const Options& options);
    ~CDeviceSide();
    CDeviceSide(const CDeviceSide&) = delete;
    CDeviceSide& operator=(const CDeviceSide&) = delete;

    CDeviceSession& Session() { return *m_pSession; }
    CConfigImage& Image();
    CMessageQueue& Queue();
    CDeviceControl& Control();
    // The transport and the line settings; the layer above starts and stops the transport here.
    CConnection& Connection() { return *m_pConnection; }
    // nullptr when built without a worker.
    CWorkerThread* Worker() const { return m_pWorker; }

    // Keeps an object a binding attached (an event sink) until the worker has stopped; such
    // objects go before the session, newest first.
    void Keep(std::shared_ptr<void> object) { m_kept.push_back(std::move(object)); }
    // Runs at teardown, before the kept objects go (a binding unhooks what it attached).
    void OnTeardown(std::function<void()> undo) { m_undo.push_back(std::move(undo)); }

private:
    void stopWorker();

    class VideoLineLink;
    const CServices m_services;
    IDeviceSideHost* const m_pHost;
    // Outlives the session and the worker: they reach the transport only through it.
    std::unique_ptr<CConnection> m_pConnection;
    std::unique_ptr<CDeviceSession> m_pSession;
    std::unique_ptr<VideoLineLink> m_pVideoLine;
    std::vector<std::function<void()>> m_undo;
    std::vector<std::shared_ptr<void>> m_kept;
    CWorkerThread* m_pWorker = nullptr;
};
