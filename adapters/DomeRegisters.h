// The Zephra dome's register map of the plain settings, by setting name: the adapter's named
// setters and getters, the simulated dome and the tests read it. Shutter and the alarm trigger
// flags, which span two and four registers, are not in it.
#pragma once

#include "adapters/RegisterTable.h"

inline constexpr RegisterInfo kDomeRegisters[] = {
    {"WhiteBalance", 0x191, 0x40},
    {"GainControl", 0x130, 0x40},
    {"MaxGainLevel", 0x132, 0x40},
    {"Sharpness", 0x1E0, 0x40},
    {"SyncMode", 0x1A0, 0x40},
    {"LineLockDelay", 0x1A1, 0x40},
    {"NightMode", 0x140, 0x40},
    {"NightModeThreshold", 0x141, 0x40},
    {"NightModeColor", 0x142, 0x40},
    {"Stabilization", 0x120, 0x40},
    {"BackLightComp", 0x150, 0x40},
    {"AutoFocus", 0x1F0, 0x40},
    {"AutoIris", 0x1B0, 0x40},
    {"AutoIrisLevel", 0x1B2, 0x40},
    {"IrisSpeed", 0x1B3, 0x40},
    {"FocusSpeed", 0x1F2, 0x40},
    {"MaxZoomSpeed", 0x121, 0x60},
    {"DigitalZoom", 0x1D0, 0x40},
    {"ZoomPolarity", 0x122, 0x60},
    {"FocusPolarity", 0x1F3, 0x40},
    {"IrisPolarity", 0x1B4, 0x40},
    {"AutoPanSpeed", 0x102, 0x60},
    {"TourPeriod", 0x131, 0x60},
    {"PTZFixedSpeed", 0x116, 0x60},
    {"Inactivity", 0x140, 0x60},
    {"InactivityPeriod", 0x141, 0x60},
    {"Swivex", 0x111, 0x60},
    {"Tracker", 0xA00, 0x60},
    {"TrackerCommunication", 0xA03, 0x60},
    {"CameraHeight", 0xA02, 0x60},
    {"TitleOSD", 0x195, 0x20},
    {"CameraOSD", 0x196, 0x20},
    {"Language", 0x197, 0x20},
    {"DisplayPosition", 0x193, 0x20},
    {"OSDBrightness", 0x198, 0x20},
    {"AlarmPeriod", 0x802, 0xA0},
    {"AlarmTrackerPeriod", 0x1000, 0xA0},
    {"Password", 0x160, 0x20},
    {"Address", 0x1F0, 0x20},
    {"BaudRate", 0x1D1, 0x20},
};
inline constexpr int kDomeRegisterCount = int(sizeof kDomeRegisters / sizeof kDomeRegisters[0]);
