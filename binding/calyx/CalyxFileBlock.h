// The Calyx blocks in the configuration file: the Calyx (device type 4, 318 bytes) and the Plexa
// variant (device type 8).
#pragma once

class CDeviceRegistry;

constexpr int kCalyxFileBlockSize = 318;

// Registers the blocks' writers and readers with the configuration file (part of
// RegisterCalyxBinding).
void RegisterCalyxFileBlock(CDeviceRegistry& registry);
