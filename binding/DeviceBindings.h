// The family bindings of the program, registered in the device registry a device side is built
// with: RegisterDeviceBindings(options.registry) before building the CDeviceSide.
#pragma once

class CDeviceRegistry;

// Registers the fixed-camera, Zephra, Calyx and Tarn bindings (bulk entry points, worker
// operations, file blocks, late-error handlers) and what every device side built with the
// registry gets attached: the Zephra image sink on the side's dome adapter.
void RegisterDeviceBindings(CDeviceRegistry& registry);
