// The Zephra dome's block in the configuration file (device type 1): the numbered elements but the
// reserved one and the live alarm status, in file order, 2663 bytes.
#pragma once

class CDeviceRegistry;

constexpr int kDomeFileBlockSize = 2663;

// Registers the block's writer and reader with the configuration file (part of
// RegisterZephraBinding).
void RegisterZephraFileBlock(CDeviceRegistry& registry);
