// The device side of the program (message queue, device session, configuration image, family
// adapters, command facade, worker thread and the bindings' registrations), built once at
// start-up and torn down in reverse at shut-down.
#pragma once

#include <memory>

class CDeviceSession;
class CConfigImage;
class CWorkerThread;

struct ShellDeviceSide;
struct ShellDeviceSideDeleter
{
    void operator()(ShellDeviceSide* side) const;
};
using ShellDeviceSidePtr = std::unique_ptr<ShellDeviceSide, ShellDeviceSideDeleter>;

// Builds the device side; the session registers itself with the application object.
ShellDeviceSidePtr BuildDeviceSide();
CDeviceSession* SessionOf(ShellDeviceSide& side);
CConfigImage* ImageOf(ShellDeviceSide& side);
// A new worker thread object over the session and image (not started).
CWorkerThread* NewWorker(ShellDeviceSide& side);
void TearDownDeviceSide(ShellDeviceSidePtr side);
