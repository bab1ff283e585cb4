#pragma once

#include "binding/DeviceBindings.h"
#include "core/MessageDialogs.h"
#include "session/DeviceSide.h"

namespace testsupport {

// The device side as the rigs build it: the given services, the program's bindings registered, no
// profile read (the rigs choose their model database), with or without the worker thread.
template <class Services>
CDeviceSide::Options RigOptions(Services& services, bool worker = false)
{
    CDeviceSide::Options options;
    options.services = services.Services();
    options.host = &services;
    RegisterDeviceBindings(options.registry);
    options.readProfile = false;
    options.startWorker = worker;
    return options;
}

// The same without application services: nothing is posted, the queue refuses every request (a
// device side for the offline configuration only); message dialog requests go to dialogs.
inline CDeviceSide::Options RigOptions(CMessageDialogs* dialogs = nullptr)
{
    CDeviceSide::Options options;
    options.services.m_dialogs = dialogs;
    RegisterDeviceBindings(options.registry);
    options.readProfile = false;
    options.startWorker = false;
    return options;
}

} // namespace testsupport
