// The fixed cameras' settings, one row each. Everything that names a fixed-camera setting reads its
// row: the adapter's named setters and getters (Set<Stem>, Get<Stem>), the register map below, the
// binding's setting records, named steps and bulk transfers (binding/fixed/), the page rows (by the
// record), the simulated cameras and the tests.
//
// X(Stem, field, model key, caption, shape, group, register, signed, select, upload gates,
//   download gates, store rule, steps, transfers):
//   field     the member of the mode record (per-mode shapes) or of the common part
//   shape     Mode: one register per camera mode (the mode is selected in its group first);
//             ModeNoIndex: the same, its status line names no mode; Common: one register;
//             Command: one register the block keeps no field for; SetOnly: a register that takes
//             a value for a mode's record without the mode (written only); GetOnly, Register: a
//             register only read, or read and written, by the adapter; Area, ModeText, Text: a
//             rectangle or text the adapter moves with its own operation; AreaValue, AreaRect,
//             AreaText: a value, rectangle or text per motion area of a mode (register + 16 x
//             area); MaskValue, MaskOutline: a value or the outline of a privacy mask (register
//             + 16 x mask). The shapes after Register have no row in the register map below;
//             their register is the first one, for the reader and the simulated camera.
//   select    Yes: the setting has a Select flag named like its field; No: none
//   gates     0, FS (skipped on a first-series camera), DN (skipped unless a day/night camera)
//   steps     Gen: the named steps are the record's; Read: only its download; Live: a value the
//             pages poll (its download alone, without a status line); Own: steps of signatures
//             of their own (a text, a rectangle) or rules of their own, written by hand
//   transfers where the setting stands in the bulk transfers (binding/fixed/CameraTransfers.cpp):
//             one slot a part, Part(position); the parts run their slots by position. Parts:
//             ModeStd, ModeRux (a mode record of the standard and the Rux cameras), Mid (the Mid
//             camera's one part), CommonStd, CommonQuarn, CommonRux (the common part). A slot may
//             add .Up() or .Down() (that direction only), .If(condition), .Each(n).Sub(k) (a loop
//             over n areas or masks, with the other slots of its position, in Sub order),
//             .OneKey() (the whole loop is one step of the transfer), .At(index), .Wide(stride)
//             (a 32-bit Select flag, stride bytes an index), .Stride(0) (one flag for every index),
//             .Twin(member) (the Quarn platform's own member and Select flag), .Corners() (the
//             outline as four corners).
#pragma once

#include "adapters/RegisterTable.h"

// Each row calls the macro given as X, so a reader defines a macro with these parameters and
// expands the table with it. The transfers stand in parentheses to keep their commas inside one
// argument; a setting in no transfer has an empty pair. Stem is for quoting and pasting:
// 3DNoiseReduction starts with a digit and is no identifier, hence its field NoiseReduction3D. The
// model key cannot be derived from either, as "Illuminator Intensity" shows. Captions repeat: 489
// stands in three rows. Register numbers repeat across groups: 0x100 is ALCLevel in 0x40 and
// VMDMode in 0x80.
#define VIMCO_CAMERA_SETTINGS(X)                                                                                      \
    X(ALCLevel, ALCLevel, "ALCLevel", 401, Mode, 0x40, 0x100, true, Yes, 0, 0, ActiveRecord, Gen,                     \
      (ModeStd(20), ModeRux(20), Mid(10)))                                                                            \
    X(ALCSpeed, ALCSpeed, "ALCSpeed", 403, Mode, 0x40, 0x101, false, Yes, FS, FS, ActiveRecord, Gen,                  \
      (ModeStd(40), ModeRux(30)))                                                                                     \
    X(PeakAverage, PeakAverage, "PeakAverage", 402, Mode, 0x40, 0x102, true, Yes, FS, FS, ActiveRecord, Gen,          \
      (ModeStd(30)))                                                                                                  \
    X(Shutter, Shutter, "Shutter", 421, Mode, 0x40, 0x110, false, Yes, 0, 0, ActiveRecord, Gen,                       \
      (ModeStd(60), ModeRux(40), Mid(20)))                                                                            \
    X(DefaultShutter, DefaultShutter, "DefaultShutter", 425, Mode, 0x40, 0x113, false, Yes, FS, FS, ActiveRecord,     \
      Gen,                                                                                                            \
      (ModeStd(70), ModeRux(50)))                                                                                     \
    X(FixedShutter, FixedShutter, "FixedShutter", 426, Mode, 0x40, 0x111, false, Yes, FS, FS, ActiveRecord, Gen,      \
      (ModeStd(80), ModeRux(60)))                                                                                     \
    X(SensitivityUp, SensitivityUp, "SensitivityUp", 427, Mode, 0x40, 0x112, false, Yes, FS, FS, ActiveRecord, Gen,   \
      (ModeStd(90), ModeRux(100)))                                                                                    \
    X(Gain, Gain, "Gain", 429, Mode, 0x40, 0x130, false, Yes, 0, 0, ActiveRecord, Gen,                                \
      (ModeStd(100), ModeRux(70), Mid(30)))                                                                           \
    X(MaxGain, MaxGain, "MaxGain", 432, Mode, 0x40, 0x132, false, Yes, FS, FS, ActiveRecord, Gen,                     \
      (ModeStd(110), ModeRux(80)))                                                                                    \
    X(FixedGain, FixedGain, "FixedGain", 433, Mode, 0x40, 0x131, false, Yes, FS, FS, ActiveRecord, Gen,               \
      (ModeStd(120), ModeRux(90)))                                                                                    \
    X(Lunex, Lunex, "Lunex", 434, Mode, 0x40, 0x133, false, Yes, 0, 0, ActiveRecord, Gen,                             \
      (ModeStd(130).If(NotQuarn)))                                                                                    \
    X(DayNightColor, DayNightColor, "DayNightColor", 440, Mode, 0x40, 0x140, false, Yes, FS | DN, FS | DN,            \
      ActiveRecord, Gen,                                                                                              \
      (ModeStd(140), ModeRux(110), Mid(40)))                                                                          \
    X(DayNightSwitchLevel, DayNightSwitchLevel, "DayNightSwitchLevel", 444, Mode, 0x40, 0x144, true, Yes, FS | DN,    \
      FS | DN, ActiveRecord, Gen,                                                                                     \
      (ModeStd(150), ModeRux(120), Mid(50)))                                                                          \
    X(DayNightSwitchDelay, DayNightSwitchDelay, "DayNightSwitchDelay", 2706, Mode, 0x40, 0x14A, true, Yes, FS | DN,   \
      0, ActiveRecord, Gen,                                                                                           \
      (ModeRux(130)))                                                                                                 \
    X(DayNightPriority, DayNightPriority, "DayNightPriority", 445, Mode, 0x40, 0x143, false, Yes, FS | DN, FS | DN,   \
      ActiveRecord, Gen,                                                                                              \
      (ModeStd(160), ModeRux(140)))                                                                                   \
    X(DayNightIRContrast, DayNightIRContrast, "DayNightIRContrast", 448, Mode, 0x40, 0x145, false, Yes, FS | DN,      \
      FS | DN, ActiveRecord, Gen,                                                                                     \
      (ModeStd(170), ModeRux(160)))                                                                                   \
    X(DayNightMonoBurst, DayNightMonoBurst, "DayNightMonoBurst", 2000, Mode, 0x40, 0x146, false, Yes, FS | DN,        \
      FS | DN, ActiveRecord, Gen,                                                                                     \
      (ModeStd(180), ModeRux(180)))                                                                                   \
    X(DayNightSwitchLevelPhoto, DayNightSwitchLevelPhoto, "DayNightSwitchLevelPhoto", 2591, Mode, 0x40, 0x148, true,  \
      Yes, FS | DN, FS | DN, ActiveRecord, Gen,                                                                       \
      (ModeStd(190).If(Encoder)))                                                                                     \
    X(Illuminator, Illuminator, "Illuminator", 2593, Mode, 0x40, 0x410, false, Yes, DN, DN, ActiveRecord, Gen,        \
      (ModeStd(200)))                                                                                                 \
    X(IlluminatorIntensity, IlluminatorIntensity, "Illuminator Intensity", 2594, Mode, 0x40, 0x14B, false, Yes, DN,   \
      DN, ActiveRecord, Gen,                                                                                          \
      (ModeStd(210), ModeRux(150).Up(), ModeRux(170).Down()))                                                         \
    X(ZoomStabilization, ZoomStabilization, "ZoomStabilization", 265, Mode, 0x40, 0x120, false, Yes, FS, FS,          \
      ActiveRecord, Gen,                                                                                              \
      (ModeRux(300)))                                                                                                 \
    X(EnhanceContrast, EnhanceContrast, "EnhanceContrast", 2707, Mode, 0x40, 0x490, false, Yes, 0, 0, ActiveRecord,   \
      Gen,                                                                                                            \
      (ModeRux(200)))                                                                                                 \
    X(AutoBlack, AutoBlack, "AutoBlack", 451, Mode, 0x40, 0x160, false, Yes, 0, 0, ActiveRecord, Gen,                 \
      (ModeStd(230), Mid(70)))                                                                                        \
    X(BlackLevel, BlackLevel, "BlackLevel", 452, Mode, 0x40, 0x161, true, Yes, FS, FS, ActiveRecord, Gen,             \
      (ModeStd(240)))                                                                                                 \
    X(Contour, Contour, "Contour", 453, Mode, 0x40, 0x170, false, Yes, FS, FS, ActiveRecord, Gen,                     \
      ())                                                                                                             \
    X(ContourLevel, ContourLevel, "ContourLevel", 456, Mode, 0x40, 0x171, true, Yes, FS, FS, ActiveRecord, Gen,       \
      (ModeStd(250), ModeRux(230)))                                                                                   \
    X(DynamicNoiseReduction, DynamicNoiseReduction, "DynamicNoiseReduction", 457, Mode, 0x40, 0x180, false, Yes, FS,  \
      FS, ActiveRecord, Gen,                                                                                          \
      (ModeStd(260)))                                                                                                 \
    X(3DNoiseReduction, NoiseReduction3D, "3DNoiseReduction", 2709, Mode, 0x40, 0x186, false, Yes, FS, FS,            \
      ActiveRecord, Gen,                                                                                              \
      (ModeRux(210)))                                                                                                 \
    X(2DNoiseReduction, NoiseReduction2D, "2DNoiseReduction", 2710, Mode, 0x40, 0x187, false, Yes, FS, FS,            \
      ActiveRecord, Gen,                                                                                              \
      (ModeRux(220)))                                                                                                 \
    X(DynamicRange, DynamicRange, "DynamicRange", 460, Mode, 0x40, 0x210, false, Yes, FS, FS, ActiveRecord, Gen,      \
      (ModeStd(270).If(NotQuarn)))                                                                                    \
    X(WhiteBalance, WhiteBalance, "WhiteBalance", 481, Mode, 0x40, 0x191, false, Yes, 0, 0, ActiveRecord, Gen,        \
      (ModeStd(290), ModeRux(250), Mid(140)))                                                                         \
    X(ColorSpeed, ColorSpeed, "ColorSpeed", 485, Mode, 0x40, 0x192, false, Yes, FS, FS, ActiveRecord, Gen,            \
      (ModeStd(300), ModeRux(260)))                                                                                   \
    X(RGain, RGain, "RGain", 489, Mode, 0x40, 0x193, true, Yes, FS, FS, ActiveRecord, Gen,                            \
      (ModeStd(310), ModeRux(270)))                                                                                   \
    X(GGain, GGain, "GGain", 490, Mode, 0x40, 0x195, true, Yes, FS, FS, ActiveRecord, Gen,                            \
      (ModeStd(340)))                                                                                                 \
    X(BGain, BGain, "BGain", 491, Mode, 0x40, 0x194, true, Yes, FS, FS, ActiveRecord, Gen,                            \
      (ModeStd(350), ModeRux(280)))                                                                                   \
    X(AutoRedPaint, AutoRedPaint, "AutoRedPaint", 489, Mode, 0x40, 0x197, true, Yes, 0, 0, ActiveRecord, Gen,         \
      (ModeStd(320), Mid(150)))                                                                                       \
    X(AutoBluePaint, AutoBluePaint, "AutoBluePaint", 491, Mode, 0x40, 0x198, true, Yes, 0, 0, ActiveRecord, Gen,      \
      (ModeStd(360), Mid(170)))                                                                                       \
    X(HoldRedPaint, HoldRedPaint, "HoldRedPaint", 489, Mode, 0x40, 0x199, true, Yes, 0, 0, ActiveRecord, Gen,         \
      (ModeStd(330), Mid(160)))                                                                                       \
    X(HoldBluePaint, HoldBluePaint, "HoldBluePaint", 491, Mode, 0x40, 0x19A, true, Yes, 0, 0, ActiveRecord, Gen,      \
      (ModeStd(370), Mid(180)))                                                                                       \
    X(Saturation, Saturation, "Saturation", 492, Mode, 0x40, 0x196, true, Yes, FS, FS, ActiveRecord, Gen,             \
      (ModeStd(380), ModeRux(290)))                                                                                   \
    X(BLCMode, BLCMode, "BLCMode", 511, Mode, 0x40, 0x150, false, Yes, 0, 0, ActiveRecord, Gen,                       \
      (ModeStd(390).If(NotQuarn), Mid(60).Up(), Mid(80).Down()))                                                      \
    X(BLCLevel, BLCLevel, "BLCLevel", 512, Mode, 0x40, 0x151, true, Yes, FS, FS, ActiveRecord, Gen,                   \
      (ModeStd(400)))                                                                                                 \
    X(VMDMode, VMDMode, "VMDMode", 531, Mode, 0x80, 0x100, false, Yes, 0, 0, ActiveRecord, Gen,                       \
      (ModeStd(420), Mid(90)))                                                                                        \
    X(WideDynamicRange, WideDynamicRange, "WideDynamicRange", 2410, Mode, 0x40, 0x260, false, Yes, 0, 0, IndexRecord, \
      Own,                                                                                                            \
      ())                                                                                                             \
    X(QMXR, QMXR, "QMXR", 2479, Mode, 0x40, 0x290, false, Yes, 0, 0, IndexRecordIfActive, Gen,                        \
      (ModeStd(280).If(Quarn), ModeRux(240)))                                                                         \
    X(DigitalZoom, DigitalZoom, "DigitalZoom", 265, Mode, 0x40, 0x1D0, false, Yes, FS, FS, ActiveRecord, Gen,         \
      ())                                                                                                             \
    X(DigitalRate, DigitalRate, "DigitalRate", 2722, Mode, 0x40, 0x1D2, false, Yes, FS, FS, ActiveRecord, Gen,        \
      (ModeRux(310)))                                                                                                 \
    X(AnalougueSystem, AnalougueSystem, "AnalougueSystem", 2481, ModeNoIndex, 0x40, 0x2C0, false, Yes, 0, 0,          \
      ActiveRecord, Gen,                                                                                              \
      (ModeStd(50).If(Quarn)))                                                                                        \
    X(WDRBLCMode, WDRBLCMode, "WDRBLCMode", 2546, Mode, 0x40, 0x2E0, false, Yes, 0, 0, IndexRecordIfActive, Own,      \
      (ModeStd(220).If(Quarn), ModeRux(190)))                                                                         \
    X(CameraIdPosition, CameraIdPosition, "CameraIdPosition", 553, Common, 0x20, 0x151, false, Yes, FS, FS, Online,   \
      Gen,                                                                                                            \
      (CommonStd(20), CommonQuarn(230).Twin(CameraIdPositionQuarn), CommonRux(180).Twin(CameraIdPositionQuarn)))      \
    X(Synchronization, Synchronization, "Synchronization", 571, Common, 0x40, 0x1A0, false, Yes, 0, 0, Online, Gen,   \
      (Mid(210), CommonStd(30).If(NotType5), CommonQuarn(40), CommonRux(30)))                                         \
    X(VerticalPhase, VerticalPhase, "VerticalPhase", 576, Common, 0x40, 0x1A1, false, Yes, 0, 0, Online, Gen,         \
      (Mid(220), CommonStd(40).If(NotType5), CommonQuarn(60), CommonRux(50)))                                         \
    X(HorizontalPhase, HorizontalPhase, "HorizontalPhase", 577, Common, 0x40, 0x1A2, false, Yes, FS, FS, Online, Own, \
      (CommonStd(50).If(NotType5), CommonQuarn(70)))                                                                  \
    X(SubCarrierPhase, SubCarrierPhase, "SubCarrierPhase", 578, Common, 0x40, 0x1A3, false, Yes, FS, FS, Online, Gen, \
      (CommonStd(60).If(NotType5), CommonQuarn(80)))                                                                  \
    X(AlarmOutSelect, AlarmOutSelect, "AlarmOutSelect", 591, Common, 0xA0, 0x803, false, Yes, FS, FS, Online, Gen,    \
      (Mid(250), CommonStd(70), CommonQuarn(90), CommonRux(90)))                                                      \
    X(AlarmOutRelay, AlarmOutRelay, "AlarmOutRelay", 595, Common, 0xA0, 0x800, false, Yes, FS, FS, Online, Gen,       \
      (Mid(260), CommonStd(80), CommonQuarn(100)))                                                                    \
    X(AlarmOutContact, AlarmOutContact, "AlarmOutContact", 2598, Common, 0xA0, 0x801, false, Yes, FS, FS, Online,     \
      Own,                                                                                                            \
      (Mid(270), CommonStd(110).Down().If(NoEncoder), CommonQuarn(130).Down().If(NoEncoder), CommonRux(80)))          \
    X(AlarmInActive, AlarmInActive, "AlarmInActive", 598, Common, 0xA0, 0x101, false, Yes, FS, FS, Online, Gen,       \
      (Mid(230), CommonStd(90), CommonQuarn(110), CommonRux(60)))                                                     \
    X(AlarmInAction, AlarmInAction, "AlarmInAction", 602, Common, 0xA0, 0x102, false, Yes, FS, FS, Online, Own,       \
      (Mid(240), CommonStd(100), CommonQuarn(120), CommonRux(70)))                                                    \
    X(Heater, Heater, "Heater", 2352, Common, 0x40, 0x230, false, Yes, 0, 0, Online, Gen,                             \
      (CommonRux(110).Wide().If(Khs5085)))                                                                            \
    X(CableCompType, CableCompType, "CableCompType", 621, Common, 0x20, 0x1A4, false, Yes, FS, FS, Online, Gen,       \
      (CommonStd(120).If(NotType5), CommonQuarn(170), CommonRux(120).If(NotKjn9095)))                                 \
    X(CableCompLevel, CableCompLevel, "CableCompLevel", 627, Common, 0x20, 0x1A2, false, Yes, FS, FS, Online, Gen,    \
      (CommonStd(130).If(NotType5), CommonQuarn(180), CommonRux(130).If(NotKjn9095)))                                 \
    X(OSDFeedback, OSDFeedback, "OSDFeedback", 641, Common, 0x20, 0x194, false, Yes, 0, 0, Online, Gen,               \
      (Mid(190), CommonStd(140), CommonQuarn(270).Twin(OSDFeedbackQuarn)))                                            \
    X(ButtonsMode, ButtonsMode, "ButtonsMode", 642, Common, 0x20, 0x192, false, Yes, 0, 0, Online, Gen,               \
      (Mid(200), CommonStd(150), CommonQuarn(160).Twin(ButtonsModeQuarn), CommonRux(100).Twin(ButtonsModeQuarn)))     \
    X(SyncIn, SyncIn, "SyncIn", 645, Common, 0x40, 0x1A4, false, Yes, FS, FS, Online, Gen,                            \
      (CommonStd(160), CommonQuarn(140).Up(), CommonQuarn(140).Down().If(NoEncoder)))                                 \
    X(CopyMode, CopyMode, "CopyMode", 2488, SetOnly, 0x40, 0x202, false, No, 0, 0, IndexRecord, Gen,                  \
      ())                                                                                                             \
    X(ActualShutter, ActualShutter, "ActualShutter", 0, GetOnly, 0x40, 0x115, false, No, 0, 0, None, Live,            \
      ())                                                                                                             \
    X(ActualAGC, ActualAGC, "ActualAGC", 0, GetOnly, 0x40, 0x134, true, No, 0, 0, None, Live,                         \
      ())                                                                                                             \
    X(DetectedSynchronization, DetectedSynchronization, "DetectedSynchronization", 0, GetOnly, 0x40, 0x1A5, false,    \
      Yes, 0, 0, None, Live,                                                                                          \
      (CommonQuarn(50).Down(), CommonRux(40).Down()))                                                                 \
    X(ShowMacAddress, ShowMacAddress, "ShowMacAddress", 2498, Command, 0x40, 0x2A3, false, No, 0, 0, None, Read,      \
      ())                                                                                                             \
    X(ShowCameraID, ShowCameraID, "ShowCameraID", 2499, Common, 0x40, 0x2A4, false, Yes, 0, 0, Online, Gen,           \
      (CommonQuarn(190), CommonRux(140)))                                                                             \
    X(TPGPattern, TPGPattern, "TPGPattern", 2495, Common, 0x40, 0x2A1, false, Yes, 0, 0, Online, Gen,                 \
      (CommonQuarn(200), CommonRux(150)))                                                                             \
    X(TPGActivate, TPGActivate, "TPGActivate", 2501, Common, 0x40, 0x2A2, false, Yes, 0, 0, None, Gen,                \
      (CommonQuarn(210), CommonRux(160)))                                                                             \
    X(VideoBlank, VideoBlank, "VideoBlank", 2708, Command, 0x40, 0x250, false, No, 0, 0, None, Gen,                   \
      ())                                                                                                             \
    X(CombiFlip, CombiFlip, "CombiFlip", 2711, Common, 0x40, 0x453, false, Yes, 0, 0, Online, Gen,                    \
      (CommonRux(220)))                                                                                               \
    X(Notch, Notch, "Notch", 2480, Common, 0x40, 0x2B0, false, Yes, 0, 0, Online, Gen,                                \
      (CommonQuarn(150).Up(), CommonQuarn(150).Down().If(NoEncoder)))                                                 \
    X(TickerBar, TickerBar, "TickerBar", 2482, Common, 0x20, 0x19D, false, Yes, 0, 0, Online, Gen,                    \
      (CommonQuarn(260), CommonRux(210)))                                                                             \
    X(DisplayAGC, DisplayAGC, "DisplayAGC", 2483, Common, 0x40, 0x2D1, false, Yes, 0, 0, Online, Gen,                 \
      ())                                                                                                             \
    X(DisplayShutter, DisplayShutter, "DisplayShutter", 2484, Common, 0x40, 0x2D2, false, Yes, 0, 0, Online, Gen,     \
      ())                                                                                                             \
    X(DisplayGamma, DisplayGamma, "DisplayGamma", 2485, Common, 0x40, 0x2D3, false, Yes, 0, 0, Online, Gen,           \
      ())                                                                                                             \
    X(DisplayWBPixels, DisplayWBPixels, "DisplayWBPixels", 2486, Common, 0x40, 0x2D4, false, Yes, 0, 0, Online, Gen,  \
      ())                                                                                                             \
    X(Language, Language, "Language", 305, Common, 0x20, 0x197, false, Yes, 0, 0, Online, Gen,                        \
      (CommonQuarn(10), CommonRux(10)))                                                                               \
    X(DisplayModeID, DisplayModeID, "DisplayModeID", 2503, Common, 0x20, 0x19C, false, Yes, 0, 0, Online, Gen,        \
      (CommonQuarn(240), CommonRux(190)))                                                                             \
    X(DisplayMacAddress, DisplayMacAddress, "DisplayMacAddress", 2502, Common, 0x20, 0x19B, false, Yes, 0, 0, Online, \
      Gen,                                                                                                            \
      ())                                                                                                             \
    X(PrivacyZonePatterns, PrivacyZonePatterns, "PrivacyZonePatterns", 2527, Common, 0x40, 0x2F0, false, Yes, FS, 0,  \
      Online, Gen,                                                                                                    \
      (CommonQuarn(20).Wide()))                                                                                       \
    X(CameraIDBorder, CameraIDBorder, "CameraIDBorder", 2563, Common, 0x20, 0x19E, false, Yes, 0, 0, Online, Gen,     \
      (CommonQuarn(250), CommonRux(200)))                                                                             \
    X(AlarmInAction2, AlarmInAction2, nullptr, 0, Register, 0xA0, 0x112, false, No, 0, 0, None, Own,                  \
      ())                                                                                                             \
    X(AlarmOutSelect2, AlarmOutSelect2, nullptr, 0, GetOnly, 0xA0, 0x813, false, No, 0, 0, None, Own,                 \
      ())                                                                                                             \
    X(ModeId, ModeId, "ModeId", 381, ModeText, 0x40, 0x201, false, Yes, FS, FS, ActiveRecord, Own,                    \
      (ModeStd(10), ModeRux(10)))                                                                                     \
    X(CameraId, CameraId, "CameraId", 552, Text, 0x20, 0x150, false, Yes, FS, FS, Online, Own,                        \
      (CommonStd(10), CommonQuarn(220).Twin(CameraIdQuarn), CommonRux(170).Twin(CameraIdQuarn)))                      \
    X(BLCArea, BLCArea, nullptr, 514, Area, 0x40, 0x152, false, Yes, FS, FS, None, Own,                               \
      (ModeStd(410)))                                                                                                 \
    X(VMDAreaState, VMDAreaState, "VMDAreaState", 536, AreaValue, 0x80, 0x201, false, Yes, FS, FS, ActiveRecord, Gen, \
      (ModeStd(430).Each(kCameraMotionAreas).Sub(1).OneKey().If(NotQuarn),                                            \
      ModeRux(330).Each(kCameraMotionAreas).Sub(1), Mid(100).At(0)))                                                  \
    X(VMDSensitivity, VMDSensitivity, "VMDSensitivity", 539, AreaValue, 0x80, 0x206, false, Yes, 0, 0, ActiveRecord,  \
      Gen,                                                                                                            \
      (ModeStd(440).Each(kCameraMotionAreas).Sub(1).OneKey().If(NotQuarn), ModeStd(460).At(0).If(Quarn),              \
      ModeRux(320).At(0), Mid(120).At(0)))                                                                            \
    X(VMDArea, VMDArea, nullptr, 541, AreaRect, 0x80, 0x202, false, Yes, 0, 0, None, Own,                             \
      (ModeStd(430).Each(kCameraMotionAreas).Sub(2).OneKey().If(NotQuarn), ModeStd(450).At(0).If(Quarn),              \
      ModeRux(330).Each(kCameraMotionAreas).Sub(2), Mid(110).At(0).Up(), Mid(130).At(0).Down()))                      \
    X(OSDAlarmText, OSDAlarmText, "OSD Alarm Text", 2516, AreaText, 0x80, 0x207, false, Yes, 0, 0, ActiveRecord, Own, \
      (ModeStd(470).At(0).Stride(0).If(Quarn), ModeRux(330).Each(kCameraMotionAreas).Sub(3).Stride(0)))               \
    X(PrivacyMask, PrivacyMask, "PrivacyMask", 2538, MaskValue, 0x40, 0x300, false, Yes, FS, 0, Online, Gen,          \
      (CommonQuarn(30).Each(4).Sub(1).Wide(4), CommonRux(20).Each(kCameraPrivacyMasks).Sub(1).Wide(4).Up(),           \
      CommonRux(20).Each(kCameraPrivacyMasks).Sub(4).Wide(4).Down()))                                                 \
    X(PrivacyZonePatternsArea, PrivacyZonePatternsArea, "PrivacyZonePatternsArea", 2527, MaskValue, 0x40, 0x309,      \
      false, Yes, FS, 0, Online, Gen,                                                                                 \
      (CommonRux(20).Each(kCameraPrivacyMasks).Sub(2).Wide(4)))                                                       \
    X(PrivacyMosaic, PrivacyMosaic, "PrivacyMosaic", 2730, MaskValue, 0x40, 0x30A, false, Yes, FS, 0, Online, Gen,    \
      (CommonRux(20).Each(kCameraPrivacyMasks).Sub(3).Wide(0)))                                                       \
    X(PrivacyMaskOutline, PrivacyMaskOutline, nullptr, 2540, MaskOutline, 0x40, 0x301, false, Yes, 0, 0, None, Own,   \
      (CommonQuarn(30).Each(4).Sub(2).Wide(4), CommonRux(20).Each(kCameraPrivacyMasks).Sub(5).Wide(4).Corners()))

// The register row of each shape (none for the shapes the adapter moves with its own operation).
#define VIMCO_CAMERA_ROW_Mode(Stem, group, reg, sign) {#Stem, reg, group, sign, group},
// The alias needs no parameters: once the shape is pasted on, this name is replaced by the Mode
// macro, which finds the row's arguments right behind it. A change to the Mode row therefore
// reaches this shape too. AnalougueSystem becomes {"AnalougueSystem", 0x2C0, 0x40, false, 0x40}.
// The last value repeats the row's own group and is not a constant, because the mode is selected
// in the group the register belongs to: VMDMode, a Mode row, ends in 0x80 and not in 0x40.
#define VIMCO_CAMERA_ROW_ModeNoIndex VIMCO_CAMERA_ROW_Mode
// The arguments arrive with the group before the register, as in the table, while the initializer
// wants the register first; the swap happens here and must stay in step with the member order of
// RegisterInfo. The last value is 0 where a per-mode row has its group, so no mode is selected for
// these settings. CameraIdPosition becomes {"CameraIdPosition", 0x151, 0x20, false, 0}. A register
// is identified only together with its group: 0x1A4 is CableCompType in group 0x20 and SyncIn in
// group 0x40.
#define VIMCO_CAMERA_ROW_Common(Stem, group, reg, sign) {#Stem, reg, group, sign, 0},
// A command is addressed like a common setting, so it shares that row: VideoBlank becomes
// {"VideoBlank", 0x250, 0x40, false, 0}. What sets the shape apart lies outside the register map.
// Its rows, ShowMacAddress and VideoBlank, have no Select flag, the store rule None and an empty
// transfer list, so a bulk transfer does not run them. Giving such a row a transfer slot would
// call for a field and a flag that it lacks.
#define VIMCO_CAMERA_ROW_Command VIMCO_CAMERA_ROW_Common
// The entry does not record that the register is only read: ActualAGC becomes {"ActualAGC", 0x134,
// 0x40, true, 0}, in form the same as a writable setting. A reader that must know the direction
// has to look at the shape in the table. Of these rows, DetectedSynchronization alone has a Select
// flag and transfer slots, and both slots are marked Down. It stands between Synchronization and
// VerticalPhase there, at 50 between 40 and 60 for Quarn, and at 40 between 30 and 50 for Rux.
#define VIMCO_CAMERA_ROW_GetOnly VIMCO_CAMERA_ROW_Common
// CopyMode is the row of this shape and becomes {"CopyMode", 0x202, 0x40, false, 0}. The 0 at the
// end holds although the value belongs to a mode's record: the register is written without
// selecting a mode first, and the Mode macro here would mark it as one that needs the selection.
// As with GetOnly, the entry does not tell the direction, so nothing in the map itself keeps a
// reader from trying to read this register.
#define VIMCO_CAMERA_ROW_SetOnly VIMCO_CAMERA_ROW_Common
// Serves AlarmInAction2, which becomes {"AlarmInAction2", 0x112, 0xA0, false, 0}. The row has
// nullptr as its model key, caption 0, no Select flag and no transfer slot, so code that walks the
// table must not take a key or a caption for granted. The adapter can still find the register by
// its name in the map, since the name is made from the stem and not from the key.
#define VIMCO_CAMERA_ROW_Register VIMCO_CAMERA_ROW_Common
// The shapes from here on need a macro even though it expands to nothing. Without it, the pasted
// name would stay in the initializer list of kCameraRegisters as an unknown identifier, and the
// header would not compile. The comma belongs to the row macros above, so an empty expansion
// leaves no stray one behind. BLCArea has this shape. Its slot is ModeStd(410), after BLCMode at
// 390 and BLCLevel at 400, so the rectangle is moved once the mode and the level have been.
#define VIMCO_CAMERA_ROW_Area(Stem, group, reg, sign)
// ModeId is the row of this shape. Its register 0x201 in group 0x40 shares its number with
// VMDAreaState in group 0x80, so a lookup has to take the group along. It holds position 10 in
// both the ModeStd and the ModeRux part, the lowest of either, so a mode's text is moved before
// the other settings of that mode. The Mid part has no slot for it.
#define VIMCO_CAMERA_ROW_ModeText(Stem, group, reg, sign)
// CameraId is the row of this shape, and in each part that has it the text comes one position
// before CameraIdPosition: 10 and 20 for CommonStd, 220 and 230 for CommonQuarn, 170 and 180 for
// CommonRux. The Quarn and Rux slots name CameraIdQuarn as their twin, so those parts work on
// another member and another Select flag than the standard one. Code that sets the flag of
// CameraId alone does not select the text for them.
#define VIMCO_CAMERA_ROW_Text(Stem, group, reg, sign)
// One row stands for a series of registers 16 apart: VMDAreaState is 0x201 for area 0, 0x211 for
// area 1 and 0x221 for area 2; VMDSensitivity goes 0x206, 0x216, 0x226. Listing the first register
// in the map as if it were the whole setting would hide the others. In ModeStd the states run in
// the loop at 430 and the sensitivities in a second loop at 440, both for cameras that are not
// Quarn. A Quarn camera takes just the sensitivity of area 0, at 460.
#define VIMCO_CAMERA_ROW_AreaValue(Stem, group, reg, sign)
// VMDArea starts at 0x202, so area 3 is at 0x202 + 48 = 0x232. In the ModeStd loop at 430 it is
// Sub(2) behind the state's Sub(1), which gives state and rectangle of area 0, then state and
// rectangle of area 1, and so on. The Mid part has it twice, because the order depends on the
// direction: an upload runs state 100, rectangle 110, sensitivity 120, while a download runs state
// 100, sensitivity 120, rectangle 130.
#define VIMCO_CAMERA_ROW_AreaRect(Stem, group, reg, sign)
// OSDAlarmText starts at 0x207, so the text of area 1 is at 0x217. In ModeRux it is the third slot
// of the loop at 330, after the state and the rectangle of the same area. In ModeStd it is moved
// for area 0 alone, at 470 and on Quarn cameras. Both slots have Stride(0): every area looks at
// the same Select flag, so the texts are selected together and not one by one.
#define VIMCO_CAMERA_ROW_AreaText(Stem, group, reg, sign)
// The registers of a mask lie 16 apart as well: for mask 2, PrivacyMask is 0x320,
// PrivacyZonePatternsArea 0x329 and PrivacyMosaic 0x32A. The flags differ in their step: Wide(4)
// moves 4 bytes on for each mask, so mask 2 has its flag 8 bytes in, while Wide(0) of
// PrivacyMosaic stays on one flag for all masks. The gates of the three rows are FS for uploads
// and 0 for downloads, so a first-series camera skips the upload and still takes part in the
// download.
#define VIMCO_CAMERA_ROW_MaskValue(Stem, group, reg, sign)
// PrivacyMaskOutline starts at 0x301, so mask 1 is at 0x311. In CommonRux it is Sub(5), the last
// slot of the loop at 20, and the value of PrivacyMask changes place with the direction. An upload
// runs value, pattern, mosaic, outline for each mask; a download runs pattern, mosaic, value,
// outline. In CommonQuarn the loop at 30 has just the value and then the outline, for four masks.
// Unlike the values, the outline has no gate in either direction.
#define VIMCO_CAMERA_ROW_MaskOutline(Stem, group, reg, sign)
// Picks the row macro by pasting the shape onto its name, so a new shape needs a macro of that
// name above. The parameters that are not passed on vanish here unevaluated, which is why FS, DN,
// Gen or the slot names need no definition for this expansion; the trailing dots take the
// transfers. The stem is passed through one more macro before it is quoted, so it gets expanded on
// the way: a macro defined elsewhere with the name of a stem, such as Gain or Language, would
// change the name in the map.
#define VIMCO_CAMERA_ROW(Stem, field, key, caption, shape, group, reg, sign, select, up, down, store, steps, ...) \
    VIMCO_CAMERA_ROW_##shape(Stem, group, reg, sign)

// The register map of the plain settings, in the table's order.
inline constexpr RegisterInfo kCameraRegisters[] = {VIMCO_CAMERA_SETTINGS(VIMCO_CAMERA_ROW)};
// Taken from the array itself, so it follows the table when rows are added or removed. It counts
// the entries of the map and not the rows of the table, which are 11 more: ModeId to
// PrivacyMaskOutline expand to nothing. Because those 11 stand together at the table's end, an
// index below this count means the same setting here and in kCameraRowRegisters. A plain setting
// added behind them would break that match.
inline constexpr int kCameraRegisterCount = int(sizeof kCameraRegisters / sizeof kCameraRegisters[0]);

// Every row's register by its stem (of an area's, a mask's or a text's row the first one, + 16 x
// area or mask): what the adapter's own operations address.
#define VIMCO_CAMERA_FIRST_REGISTER(Stem, field, key, caption, shape, group, reg, sign, ...) {#Stem, reg, group, sign},
// Here no shape is consulted, so each row of the table gives an entry, for example {"VMDArea",
// 0x202, 0x80, false}. The fifth value is left out and takes the default of RegisterInfo, also for
// the per-mode rows: ALCLevel ends in its group in kCameraRegisters but not here, so this list
// does not tell whether a mode has to be selected first. For an area or a mask the caller adds the
// offset itself: area 2 of VMDArea is 0x202 + 32 = 0x222. The stem is quoted directly, without the
// extra expansion of VIMCO_CAMERA_ROW.
inline constexpr RegisterInfo kCameraRowRegisters[] = {VIMCO_CAMERA_SETTINGS(VIMCO_CAMERA_FIRST_REGISTER)};
#undef VIMCO_CAMERA_FIRST_REGISTER
