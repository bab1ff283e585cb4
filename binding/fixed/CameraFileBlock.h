// The fixed cameras' block in the configuration file (device types 2, 5, 9 and 10): the first
// series, the KRM0465, the camera platform and the Rux platform layouts, chosen by the device type
// and model code of the file's own header.
#pragma once

class CDeviceRegistry;

// Registers the block's writer and reader with the configuration file (part of
// RegisterFixedCameraBinding).
void RegisterFixedCameraFileBlock(CDeviceRegistry& registry);
