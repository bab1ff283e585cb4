// Value tables of the fixed-camera pages for synchronization, day/night, alarms, miscellaneous
// settings, cable compensation, camera identification, Rux exposure and digital zoom: the
// mappings between what a control shows (a list or slider position, a text) and what the settings
// block stores, the report texts of stored values, and the choices several pages share. Pure
// functions and constant tables, no window and no session.
#pragma once

#include "pages/engine/PageRow.h"
#include "platform/CString.h"
#include "resources/ResourceIds.h"

#include <cstddef>
#include <vector>

namespace camtables {

// ---- Choices several pages share (value, text) -------------------------------------------------
// Defined here (inline), so that the rows of the pages without a class, made before main, find
// them made.
inline const std::vector<PageChoice> kOnOff = {{1, IDS_ON}, {0, IDS_OFF}};
inline const std::vector<PageChoice> kShutterModes = {{0, IDS_FIXED}, {1, IDS_AES}, {2, IDS_FL_2}};
inline const std::vector<PageChoice> kALCSpeeds = {{0, IDS_FAST_3}, {1, IDS_MEDIUM_5}, {2, IDS_SLOW_3}};
inline const std::vector<PageChoice> kLunexModes = {{0, IDS_OFF_10}, {1, IDS_FORCED}, {2, IDS_AUTO}};
// 1 is no boost; the 0 that factory defaults hold shows and prints as "Off" too.
inline const std::vector<PageChoice> kSensitivityUp = {{.value = 1, .textId = IDS_OFF_9, .alsoShows = 0}, {2, 0, "2x"}, {3, 0, "3x"}, {4, 0, "4x"},
                                                       {5, 0, "5x"},   {6, 0, "6x"}, {7, 0, "7x"}, {8, 0, "8x"},
                                                       {9, 0, "9x"},   {10, 0, "10x"}};
inline const std::vector<PageChoice> kContacts = {{0, IDS_N_O}, {1, IDS_N_C}};  // N.O. 0, N.C. 1

// ---- Synchronization -------------------------------------------------------------------------
// The string id of a synchronization code (0 "Line Lock", 1 "Internal", 2 "Genlock", 3 "HV Lock");
// 0 for a code outside 0 to 3.
int SyncTextId(int code);

// A phase slider's value list: position p holds the phase 2p ("0", "2", ... "358", 180 items), or
// p for every degree ("0" ... "359", 360 items).
struct PhaseList
{
    std::vector<int> phaseTable;
    std::vector<CString> texts;
};
PhaseList BuildPhaseList(bool everyDegree);
// The slider position that shows a stored phase: the value itself for every-degree lists, else
// half of it (truncated toward zero); clamped to the list.
int PhasePosition(int value, bool everyDegree);
// The phase of a slider position (0 outside the table).
int PhaseValue(const PhaseList& list, int position);

// ---- Day/night -------------------------------------------------------------------------------
// The switch delay list: the stored value of entry n is n up to 2 and n + 1 above (3 never
// occurs); a stored value v is shown at v up to 2 and v - 1 above.
int SwitchDelayValue(int position);
int SwitchDelayPosition(int value);
extern const char* const kSwitchDelayTexts[10];

// ---- Cable compensation and camera identification ---------------------------------------------
// Report text of a cable type: 1 "Default", 2 "RG59", 3 "Coax 12", 4 "Coax 6", else "Off".
int CableTypeTextId(int type);
// Report text of an identification position: 1 "Top", 2 "Bottom", else "Off".
int CameraIdPositionTextId(int position);
// The identification's length in the device code page's bytes (the page's text row pads it with
// blanks).
constexpr int kCameraIdLength = 17;

// ---- Rux exposure -----------------------------------------------------------------------------
// The shortest shutter time, 1/100000 s, is stored and sent as this code.
constexpr int kShutter100000Code = 2815;
// The shutter list of a shutter mode and video standard: flickerless (mode 2) when flickerless,
// else NTSC (video standard 0) or PAL (any other value). Values as stored.
const std::vector<int>& ShutterList(bool flickerless, int videoStandard);
// "1/%d" of a shutter value, 2815 as "1/100000".
CString ShutterText(int value);
// The shutter list of ShutterList as a list's choices, in those texts.
const std::vector<PageChoice>& ShutterChoices(bool flickerless, int videoStandard);
// The number shown for a live shutter value: 2815 as 100000.
int ShutterDisplayNumber(int value);
// The position of a shutter time in a list, -1 when it is not there.
int ShutterIndex(const std::vector<int>& list, int value);
// The default of a shutter mode's shutter field (fixed: the fixed shutter; AES and flickerless:
// the default shutter); false for any other shutter mode.
bool ShutterDefault(int shutterMode, int videoStandard, int cameraMode, int& value);

// ---- Digital zoom -----------------------------------------------------------------------------
// x1, x2, x4, x8, x16 (0 to 4).
inline const std::vector<PageChoice> kDigitalRates = {{0, 0, "x1"}, {1, 0, "x2"}, {2, 0, "x4"}, {3, 0, "x8"},
                                                      {4, 0, "x16"}};

// ---- Auxiliary commands -----------------------------------------------------------------------
// The largest number a numbered auxiliary command carries: the packing keeps eleven bits.
constexpr int kMaxAuxNumber = 2047;

} // namespace camtables
