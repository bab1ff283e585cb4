#pragma once

#include "binding/DeviceBindings.h"
#include "session/DeviceSide.h"

namespace testsupport {

// The device side as the rigs build it: the program's bindings registered, no profile read (the
// rigs choose their model database), with or without the worker thread.
inline CDeviceSide::Options RigOptions(bool worker = false)
{
    CDeviceSide::Options options;
    options.registerBindings = &RegisterDeviceBindings;
    options.readProfile = false;
    options.startWorker = worker;
    return options;
}

} // namespace testsupport
