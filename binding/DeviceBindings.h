// The family bindings of the program, registered with a device side as it is built: pass
// RegisterDeviceBindings as CDeviceSide::Options::registerBindings.
#pragma once

class CDeviceSide;

// Registers the fixed-camera, Zephra, Calyx and Tarn bindings (bulk entry points, worker
// operations) and attaches the Zephra image sink to the side's dome adapter.
void RegisterDeviceBindings(CDeviceSide& side);
