// The simulated fixed camera's setting registers, read from the camera's settings table
// (VIMCO_CAMERA_SETTINGS, adapters/CameraRegisters.h) rather than listed again: a table file says
// "settings camera modes=<n> areas=<n> masks=<n>" and gets every register the table names, each
// with the value 0 (texts empty), per camera mode where the row is per mode.
#pragma once

#include "SimRegisterTable.h"

namespace sim {

void AddCameraTableRegisters(RegisterTable& table, int modes, int areas, int masks);

} // namespace sim
