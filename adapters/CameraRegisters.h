// The fixed cameras' settings, one row each. Everything that names a fixed-camera setting reads its
// row: the adapter's named setters and getters (Set<Stem>, Get<Stem>), the register map below, the
// binding's setting records and named steps (binding/fixed/CameraSteps.h), the page rows (by the
// record), the simulated cameras and the tests.
//
// X(Stem, field, model key, caption, shape, group, register, signed, select, upload gates,
//   download gates, store rule, steps):
//   field     the member of the mode record (per-mode shapes) or of the common part
//   shape     Mode: one register per camera mode (the mode is selected in its group first);
//             ModeNoIndex: the same, its status line names no mode; Common: one register;
//             Command: one register the block keeps no field for;
//             GetOnly, SetOnly, Register: a register the adapter reads or writes with no setting
//             record; Area, ModeText, Text: a rectangle or text the adapter moves with its own
//             operation (no register row here)
//   select    Yes: the setting has a Select flag named like its field; No: none
//   gates     0, FS (skipped on a first-series camera), DN (skipped unless a day/night camera)
//   steps     Gen: the named steps are the record's; Read: only its download; Own: written by hand
#pragma once

#include "adapters/RegisterTable.h"

#define VIMCO_CAMERA_SETTINGS(X)                                                                                   \
    X(ALCLevel, ALCLevel, "ALCLevel", 401, Mode, 0x40, 0x100, true, Yes, 0, 0, ActiveRecord, Gen)                  \
    X(ALCSpeed, ALCSpeed, "ALCSpeed", 403, Mode, 0x40, 0x101, false, Yes, FS, FS, ActiveRecord, Gen)               \
    X(PeakAverage, PeakAverage, "PeakAverage", 402, Mode, 0x40, 0x102, true, Yes, FS, FS, ActiveRecord, Gen)       \
    X(Shutter, Shutter, "Shutter", 421, Mode, 0x40, 0x110, false, Yes, 0, 0, ActiveRecord, Gen)                    \
    X(DefaultShutter, DefaultShutter, "DefaultShutter", 425, Mode, 0x40, 0x113, false, Yes, FS, FS, ActiveRecord, Gen) \
    X(FixedShutter, FixedShutter, "FixedShutter", 426, Mode, 0x40, 0x111, false, Yes, FS, FS, ActiveRecord, Gen)   \
    X(SensitivityUp, SensitivityUp, "SensitivityUp", 427, Mode, 0x40, 0x112, false, Yes, FS, FS, ActiveRecord, Gen) \
    X(Gain, Gain, "Gain", 429, Mode, 0x40, 0x130, false, Yes, 0, 0, ActiveRecord, Gen)                             \
    X(MaxGain, MaxGain, "MaxGain", 432, Mode, 0x40, 0x132, false, Yes, FS, FS, ActiveRecord, Gen)                  \
    X(FixedGain, FixedGain, "FixedGain", 433, Mode, 0x40, 0x131, false, Yes, FS, FS, ActiveRecord, Gen)            \
    X(Lunex, Lunex, "Lunex", 434, Mode, 0x40, 0x133, false, Yes, 0, 0, ActiveRecord, Gen)                          \
    X(DayNightColor, DayNightColor, "DayNightColor", 440, Mode, 0x40, 0x140, false, Yes, FS | DN, FS | DN,         \
      ActiveRecord, Gen)                                                                                          \
    X(DayNightSwitchLevel, DayNightSwitchLevel, "DayNightSwitchLevel", 444, Mode, 0x40, 0x144, true, Yes, FS | DN, \
      FS | DN, ActiveRecord, Gen)                                                                                 \
    X(DayNightSwitchDelay, DayNightSwitchDelay, "DayNightSwitchDelay", 2706, Mode, 0x40, 0x14A, true, Yes,         \
      FS | DN, 0, ActiveRecord, Gen)                                                                              \
    X(DayNightPriority, DayNightPriority, "DayNightPriority", 445, Mode, 0x40, 0x143, false, Yes, FS | DN, FS | DN, \
      ActiveRecord, Gen)                                                                                          \
    X(DayNightIRContrast, DayNightIRContrast, "DayNightIRContrast", 448, Mode, 0x40, 0x145, false, Yes, FS | DN,   \
      FS | DN, ActiveRecord, Gen)                                                                                 \
    X(DayNightMonoBurst, DayNightMonoBurst, "DayNightMonoBurst", 2000, Mode, 0x40, 0x146, false, Yes, FS | DN,     \
      FS | DN, ActiveRecord, Gen)                                                                                 \
    X(DayNightSwitchLevelPhoto, DayNightSwitchLevelPhoto, "DayNightSwitchLevelPhoto", 2591, Mode, 0x40, 0x148,     \
      true, Yes, FS | DN, FS | DN, ActiveRecord, Gen)                                                             \
    X(Illuminator, Illuminator, "Illuminator", 2593, Mode, 0x40, 0x410, false, Yes, DN, DN, ActiveRecord, Gen)     \
    X(IlluminatorIntensity, IlluminatorIntensity, "Illuminator Intensity", 2594, Mode, 0x40, 0x14B, false, Yes,    \
      DN, DN, ActiveRecord, Gen)                                                                                  \
    X(ZoomStabilization, ZoomStabilization, "ZoomStabilization", 265, Mode, 0x40, 0x120, false, Yes, FS, FS,       \
      ActiveRecord, Gen)                                                                                          \
    X(EnhanceContrast, EnhanceContrast, "EnhanceContrast", 2707, Mode, 0x40, 0x490, false, Yes, 0, 0,              \
      ActiveRecord, Gen)                                                                                          \
    X(AutoBlack, AutoBlack, "AutoBlack", 451, Mode, 0x40, 0x160, false, Yes, 0, 0, ActiveRecord, Gen)              \
    X(BlackLevel, BlackLevel, "BlackLevel", 452, Mode, 0x40, 0x161, true, Yes, FS, FS, ActiveRecord, Gen)          \
    X(Contour, Contour, "Contour", 453, Mode, 0x40, 0x170, false, Yes, FS, FS, ActiveRecord, Gen)                  \
    X(ContourLevel, ContourLevel, "ContourLevel", 456, Mode, 0x40, 0x171, true, Yes, FS, FS, ActiveRecord, Gen)    \
    X(DynamicNoiseReduction, DynamicNoiseReduction, "DynamicNoiseReduction", 457, Mode, 0x40, 0x180, false, Yes,   \
      FS, FS, ActiveRecord, Gen)                                                                                  \
    X(3DNoiseReduction, NoiseReduction3D, "3DNoiseReduction", 2709, Mode, 0x40, 0x186, false, Yes, FS, FS,         \
      ActiveRecord, Gen)                                                                                          \
    X(2DNoiseReduction, NoiseReduction2D, "2DNoiseReduction", 2710, Mode, 0x40, 0x187, false, Yes, FS, FS,         \
      ActiveRecord, Gen)                                                                                          \
    X(DynamicRange, DynamicRange, "DynamicRange", 460, Mode, 0x40, 0x210, false, Yes, FS, FS, ActiveRecord, Gen)   \
    X(WhiteBalance, WhiteBalance, "WhiteBalance", 481, Mode, 0x40, 0x191, false, Yes, 0, 0, ActiveRecord, Gen)     \
    X(ColorSpeed, ColorSpeed, "ColorSpeed", 485, Mode, 0x40, 0x192, false, Yes, FS, FS, ActiveRecord, Gen)         \
    X(RGain, RGain, "RGain", 489, Mode, 0x40, 0x193, true, Yes, FS, FS, ActiveRecord, Gen)                         \
    X(GGain, GGain, "GGain", 490, Mode, 0x40, 0x195, true, Yes, FS, FS, ActiveRecord, Gen)                         \
    X(BGain, BGain, "BGain", 491, Mode, 0x40, 0x194, true, Yes, FS, FS, ActiveRecord, Gen)                         \
    X(AutoRedPaint, AutoRedPaint, "AutoRedPaint", 489, Mode, 0x40, 0x197, true, Yes, 0, 0, ActiveRecord, Gen)      \
    X(AutoBluePaint, AutoBluePaint, "AutoBluePaint", 491, Mode, 0x40, 0x198, true, Yes, 0, 0, ActiveRecord, Gen)   \
    X(HoldRedPaint, HoldRedPaint, "HoldRedPaint", 489, Mode, 0x40, 0x199, true, Yes, 0, 0, ActiveRecord, Gen)      \
    X(HoldBluePaint, HoldBluePaint, "HoldBluePaint", 491, Mode, 0x40, 0x19A, true, Yes, 0, 0, ActiveRecord, Gen)   \
    X(Saturation, Saturation, "Saturation", 492, Mode, 0x40, 0x196, true, Yes, FS, FS, ActiveRecord, Gen)          \
    X(BLCMode, BLCMode, "BLCMode", 511, Mode, 0x40, 0x150, false, Yes, 0, 0, ActiveRecord, Gen)                    \
    X(BLCLevel, BLCLevel, "BLCLevel", 512, Mode, 0x40, 0x151, true, Yes, FS, FS, ActiveRecord, Gen)                \
    X(VMDMode, VMDMode, "VMDMode", 531, Mode, 0x80, 0x100, false, Yes, 0, 0, ActiveRecord, Gen)                    \
    X(WideDynamicRange, WideDynamicRange, "WideDynamicRange", 2410, Mode, 0x40, 0x260, false, Yes, 0, 0,           \
      IndexRecord, Own)                                                                                           \
    X(QMXR, QMXR, "QMXR", 2479, Mode, 0x40, 0x290, false, Yes, 0, 0, IndexRecordIfActive, Gen)                     \
    X(DigitalZoom, DigitalZoom, "DigitalZoom", 265, Mode, 0x40, 0x1D0, false, Yes, FS, FS, ActiveRecord, Gen)      \
    X(DigitalRate, DigitalRate, "DigitalRate", 2722, Mode, 0x40, 0x1D2, false, Yes, FS, FS, ActiveRecord, Gen)     \
    X(AnalougueSystem, AnalougueSystem, "AnalougueSystem", 2481, ModeNoIndex, 0x40, 0x2C0, false, Yes, 0, 0,       \
      ActiveRecord, Gen)                                                                                          \
    X(WDRBLCMode, WDRBLCMode, "WDRBLCMode", 2546, Mode, 0x40, 0x2E0, false, Yes, 0, 0, IndexRecordIfActive, Own)   \
    X(CameraIdPosition, CameraIdPosition, "CameraIdPosition", 553, Common, 0x20, 0x151, false, Yes, FS, FS,        \
      Online, Gen)                                                                                                \
    X(Synchronization, Synchronization, "Synchronization", 571, Common, 0x40, 0x1A0, false, Yes, 0, 0, Online, Gen) \
    X(VerticalPhase, VerticalPhase, "VerticalPhase", 576, Common, 0x40, 0x1A1, false, Yes, 0, 0, Online, Gen)      \
    X(HorizontalPhase, HorizontalPhase, "HorizontalPhase", 577, Common, 0x40, 0x1A2, false, Yes, FS, FS, Online,    \
      Own)                                                                                                        \
    X(SubCarrierPhase, SubCarrierPhase, "SubCarrierPhase", 578, Common, 0x40, 0x1A3, false, Yes, FS, FS, Online,    \
      Gen)                                                                                                        \
    X(AlarmOutSelect, AlarmOutSelect, "AlarmOutSelect", 591, Common, 0xA0, 0x803, false, Yes, FS, FS, Online, Gen) \
    X(AlarmOutRelay, AlarmOutRelay, "AlarmOutRelay", 595, Common, 0xA0, 0x800, false, Yes, FS, FS, Online, Gen)    \
    X(AlarmOutContact, AlarmOutContact, "AlarmOutContact", 2598, Common, 0xA0, 0x801, false, Yes, FS, FS, Online,   \
      Own)                                                                                                        \
    X(AlarmInActive, AlarmInActive, "AlarmInActive", 598, Common, 0xA0, 0x101, false, Yes, FS, FS, Online, Gen)    \
    X(AlarmInAction, AlarmInAction, "AlarmInAction", 602, Common, 0xA0, 0x102, false, Yes, FS, FS, Online, Own)    \
    X(Heater, Heater, "Heater", 2352, Common, 0x40, 0x230, false, Yes, 0, 0, Online, Gen)                          \
    X(CableCompType, CableCompType, "CableCompType", 621, Common, 0x20, 0x1A4, false, Yes, FS, FS, Online, Gen)    \
    X(CableCompLevel, CableCompLevel, "CableCompLevel", 627, Common, 0x20, 0x1A2, false, Yes, FS, FS, Online, Gen) \
    X(OSDFeedback, OSDFeedback, "OSDFeedback", 641, Common, 0x20, 0x194, false, Yes, 0, 0, Online, Gen)            \
    X(ButtonsMode, ButtonsMode, "ButtonsMode", 642, Common, 0x20, 0x192, false, Yes, 0, 0, Online, Gen)            \
    X(SyncIn, SyncIn, "SyncIn", 645, Common, 0x40, 0x1A4, false, Yes, FS, FS, Online, Gen)                         \
    X(CopyMode, CopyMode, "CopyMode", 2488, SetOnly, 0x40, 0x202, false, No, 0, 0, None, Own)                      \
    X(ActualShutter, ActualShutter, nullptr, 0, GetOnly, 0x40, 0x115, false, No, 0, 0, None, Own)                  \
    X(ActualAGC, ActualAGC, nullptr, 0, GetOnly, 0x40, 0x134, true, No, 0, 0, None, Own)                           \
    X(DetectedSynchronization, DetectedSynchronization, nullptr, 0, GetOnly, 0x40, 0x1A5, false, No, 0, 0, None,   \
      Own)                                                                                                        \
    X(ShowMacAddress, ShowMacAddress, "ShowMacAddress", 2498, Command, 0x40, 0x2A3, false, No, 0, 0, None, Read)    \
    X(ShowCameraID, ShowCameraID, "ShowCameraID", 2499, Common, 0x40, 0x2A4, false, Yes, 0, 0, Online, Gen)        \
    X(TPGPattern, TPGPattern, "TPGPattern", 2495, Common, 0x40, 0x2A1, false, Yes, 0, 0, Online, Gen)              \
    X(TPGActivate, TPGActivate, "TPGActivate", 2501, Common, 0x40, 0x2A2, false, Yes, 0, 0, None, Gen)             \
    X(VideoBlank, VideoBlank, "VideoBlank", 2708, Command, 0x40, 0x250, false, No, 0, 0, None, Gen)                 \
    X(CombiFlip, CombiFlip, "CombiFlip", 2711, Common, 0x40, 0x453, false, Yes, 0, 0, Online, Gen)                 \
    X(Notch, Notch, "Notch", 2480, Common, 0x40, 0x2B0, false, Yes, 0, 0, Online, Gen)                             \
    X(TickerBar, TickerBar, "TickerBar", 2482, Common, 0x20, 0x19D, false, Yes, 0, 0, Online, Gen)                 \
    X(DisplayAGC, DisplayAGC, "DisplayAGC", 2483, Common, 0x40, 0x2D1, false, Yes, 0, 0, Online, Gen)              \
    X(DisplayShutter, DisplayShutter, "DisplayShutter", 2484, Common, 0x40, 0x2D2, false, Yes, 0, 0, Online, Gen)  \
    X(DisplayGamma, DisplayGamma, "DisplayGamma", 2485, Common, 0x40, 0x2D3, false, Yes, 0, 0, Online, Gen)        \
    X(DisplayWBPixels, DisplayWBPixels, "DisplayWBPixels", 2486, Common, 0x40, 0x2D4, false, Yes, 0, 0, Online, Gen) \
    X(Language, Language, "Language", 305, Common, 0x20, 0x197, false, Yes, 0, 0, Online, Gen)                     \
    X(DisplayModeID, DisplayModeID, "DisplayModeID", 2503, Common, 0x20, 0x19C, false, Yes, 0, 0, Online, Gen)     \
    X(DisplayMacAddress, DisplayMacAddress, "DisplayMacAddress", 2502, Common, 0x20, 0x19B, false, Yes, 0, 0,      \
      Online, Gen)                                                                                                \
    X(PrivacyZonePatterns, PrivacyZonePatterns, "PrivacyZonePatterns", 2527, Common, 0x40, 0x2F0, false, Yes, FS,  \
      0, Online, Gen)                                                                                             \
    X(CameraIDBorder, CameraIDBorder, "CameraIDBorder", 2563, Common, 0x20, 0x19E, false, Yes, 0, 0, Online, Gen)  \
    X(AlarmInAction2, AlarmInAction2, nullptr, 0, Register, 0xA0, 0x112, false, No, 0, 0, None, Own)               \
    X(AlarmOutSelect2, AlarmOutSelect2, nullptr, 0, GetOnly, 0xA0, 0x813, false, No, 0, 0, None, Own)             \
    X(ModeId, ModeId, "ModeId", 381, ModeText, 0x40, 0x201, false, Yes, FS, FS, None, Own)                         \
    X(CameraId, CameraId, "CameraId", 552, Text, 0x20, 0x150, false, Yes, FS, FS, None, Own)                       \
    X(BLCArea, BLCArea, nullptr, 514, Area, 0x40, 0x152, false, Yes, FS, FS, None, Own)

// The register row of each shape (none for the shapes the adapter moves with its own operation).
#define VIMCO_CAMERA_ROW_Mode(Stem, group, reg, sign) {#Stem, reg, group, sign, group},
#define VIMCO_CAMERA_ROW_ModeNoIndex VIMCO_CAMERA_ROW_Mode
#define VIMCO_CAMERA_ROW_Common(Stem, group, reg, sign) {#Stem, reg, group, sign, 0},
#define VIMCO_CAMERA_ROW_Command VIMCO_CAMERA_ROW_Common
#define VIMCO_CAMERA_ROW_GetOnly VIMCO_CAMERA_ROW_Common
#define VIMCO_CAMERA_ROW_SetOnly VIMCO_CAMERA_ROW_Common
#define VIMCO_CAMERA_ROW_Register VIMCO_CAMERA_ROW_Common
#define VIMCO_CAMERA_ROW_Area(Stem, group, reg, sign)
#define VIMCO_CAMERA_ROW_ModeText(Stem, group, reg, sign)
#define VIMCO_CAMERA_ROW_Text(Stem, group, reg, sign)
#define VIMCO_CAMERA_ROW(Stem, field, key, caption, shape, group, reg, sign, select, up, down, store, steps)    \
    VIMCO_CAMERA_ROW_##shape(Stem, group, reg, sign)

// The register map of the plain settings, in the table's order.
inline constexpr RegisterInfo kCameraRegisters[] = {VIMCO_CAMERA_SETTINGS(VIMCO_CAMERA_ROW)};
inline constexpr int kCameraRegisterCount = int(sizeof kCameraRegisters / sizeof kCameraRegisters[0]);
