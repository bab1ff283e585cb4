// The Calyx blocks in the configuration file: the Calyx (device type 4, 318 bytes) and the Plexa
// variant (device type 8).
#pragma once

class CDeviceRegistry;
class ConfigFileGaps;

constexpr int kCalyxFileBlockSize = 318;

// Registers the blocks' writers and readers with the configuration file (part of
// RegisterCalyxBinding).
void RegisterCalyxFileBlock(CDeviceRegistry& registry);

// Names to the configuration file's gap finder the field behind each Select flag the Calyx
// transfers send (the type-4 block, or the Plexa's mode records and common part), as the
// transfers' steps take them (CalyxTransfers.cpp, beside the transfers' table).
void NoteCalyxFileFields(ConfigFileGaps& gaps, bool plexa);
