// The Tarn blocks of the configuration and migration files: the dome block (the current layout and
// the four layouts of version-1 files), the fixed-camera block, and the two migration blocks.
#pragma once

#include <cstddef>

class CDeviceRegistry;

// The version-1 dome layouts. The length of the whole file names the layout of a file without
// custom-tour slots; a file with slots is read in the one layout that reads it whole (or refused
// when more than one does and its values do not tell them apart).
enum class TarnVersion1Layout { A, B, C, D, None };
TarnVersion1Layout TarnVersion1LayoutFor(std::size_t fileLength);

// Registers the blocks' writers and readers with the configuration file (part of
// RegisterTarnBinding).
void RegisterTarnFileBlocks(CDeviceRegistry& registry);
