// The Calyx settings, one row each: everything that names a Calyx setting reads its row. The
// adapter's named setters and getters find their register here, the binding builds its setting
// records from the rows (binding/calyx/CalyxSteps.h: model key, block fields and Select flag carry
// the row's stem), and the simulated device and the tests read the register map.
//
// X(Stem, shape, group, register, signed, caption, gates, blocks, report, download caption,
//   download gates):
//   shape   Mode     a camera setting per mode (the mode is selected in the group first on a Plexa)
//           Common   a setting without a mode
//           ModeReg  a per-mode register without a step of its own; Reg: the same without a mode
//   caption the status line's caption (0: no step); the download's where it differs (0: the same)
//   gates   B: skipped for a first-series model, W: skipped unless the model has a wide dynamic
//           range; the download's where they differ (Same: the same)
//   blocks  which settings blocks hold the field: Both, Calyx (type 4), Plexa (type 8),
//           CalyxStored (both hold it, an upload mirrors it in the type-4 block only) or None
//   report  the status line's device type: Family (4) or Online (the connected device's)
#pragma once

#include "adapters/RegisterTable.h"

#define VIMCO_CALYX_SETTINGS(X)                                                       \
    X(ALCLevel, Mode, 0x40, 0x100, true, 2136, 0, Both, Family, 0, Same)              \
    X(ALCSpeed, Mode, 0x40, 0x101, false, 2138, B, Both, Family, 0, Same)             \
    X(PeakAverage, Mode, 0x40, 0x102, true, 2137, B, Both, Family, 0, Same)           \
    X(Shutter, Mode, 0x40, 0x110, false, 2143, 0, Both, Family, 0, Same)              \
    X(FixedShutter, Mode, 0x40, 0x111, false, 2148, B, Both, Family, 0, Same)         \
    X(SensitivityUp, Mode, 0x40, 0x112, false, 2149, B, Both, Family, 0, Same)        \
    X(DefaultShutter, Mode, 0x40, 0x113, false, 2147, B, Both, Family, 0, Same)       \
    X(Gain, Mode, 0x40, 0x130, false, 2151, 0, Both, Family, 0, Same)                 \
    X(FixedGain, Mode, 0x40, 0x131, false, 2155, B, Both, Family, 0, Same)            \
    X(MaxGain, Mode, 0x40, 0x132, false, 2154, B, Both, Family, 0, Same)              \
    X(Lunex, Mode, 0x40, 0x133, false, 2156, 0, Calyx, Family, 0, Same)               \
    X(DayNightColor, Mode, 0x40, 0x140, false, 2172, B | W, Both, Family, 0, Same)    \
    X(DayNightPriority, Mode, 0x40, 0x143, false, 2177, B | W, Both, Family, 0, Same) \
    X(DayNightSwitchLevel, Mode, 0x40, 0x144, true, 2176, B | W, Both, Family, 0, Same)\
    X(DayNightIRContrast, Mode, 0x40, 0x145, false, 2180, B | W, Both, Family, 0, Same)\
    X(DayNightMonoBurst, Mode, 0x40, 0x146, false, 2183, B | W, Both, Family, 0, Same)\
    X(BLCMode, Mode, 0x40, 0x150, false, 2210, 0, Calyx, Family, 0, Same)             \
    X(BLCLevel, Mode, 0x40, 0x151, true, 2211, B, Calyx, Family, 0, Same)             \
    X(AutoBlack, Mode, 0x40, 0x160, false, 2184, 0, Both, Family, 0, Same)            \
    X(BlackLevel, Mode, 0x40, 0x161, true, 452, 0, Plexa, Family, 2185, B)            \
    X(Contour, ModeReg, 0x40, 0x170, false, 0, 0, None, Family, 0, Same)              \
    X(ContourLevel, Mode, 0x40, 0x171, true, 2189, B, Both, Family, 0, Same)          \
    X(DynamicNoiseReduction, Mode, 0x40, 0x180, false, 2190, B, Both, Family, 0, Same)\
    X(WhiteBalance, Mode, 0x40, 0x191, false, 2198, 0, Both, Family, 0, Same)         \
    X(ColorSpeed, Mode, 0x40, 0x192, false, 2202, B, Both, Family, 0, Same)           \
    X(RGain, Mode, 0x40, 0x193, true, 2206, B, Both, Family, 0, Same)                 \
    X(BGain, Mode, 0x40, 0x194, true, 2208, B, Both, Family, 0, Same)                 \
    X(GGain, Mode, 0x40, 0x195, true, 2207, B, Both, Family, 0, Same)                 \
    X(Saturation, Mode, 0x40, 0x196, true, 2209, B, Both, Family, 0, Same)            \
    X(AutoRedPaint, Mode, 0x40, 0x197, true, 2206, 0, Both, Family, 0, Same)          \
    X(AutoBluePaint, Mode, 0x40, 0x198, true, 2208, 0, Both, Family, 0, Same)         \
    X(HoldRedPaint, Mode, 0x40, 0x199, true, 2206, 0, Both, Family, 0, Same)          \
    X(HoldBluePaint, Mode, 0x40, 0x19A, true, 2208, 0, Both, Family, 0, Same)         \
    X(DynamicRange, Mode, 0x40, 0x210, false, 2193, B, Both, Family, 0, Same)         \
    X(WideDynamicRange, ModeReg, 0x40, 0x260, false, 0, 0, None, Family, 0, Same)     \
    X(QMXR, Mode, 0x40, 0x290, false, 2479, 0, Plexa, Family, 0, Same)                \
    X(AnalougueSystem, Mode, 0x40, 0x2C0, false, 2481, 0, Plexa, Family, 0, Same)     \
    X(WDRBLCMode, Mode, 0x40, 0x2E0, false, 2210, 0, Plexa, Family, 0, Same)          \
    X(VMDMode, Mode, 0x80, 0x100, false, 2214, 0, Both, Family, 0, Same)              \
    X(ActualShutter, Reg, 0x40, 0x115, false, 0, 0, None, Family, 0, Same)            \
    X(ActualAGC, Reg, 0x40, 0x134, true, 0, 0, None, Family, 0, Same)                 \
    X(Synchronization, Common, 0x40, 0x1A0, false, 2238, 0, Both, Family, 0, Same)    \
    X(VerticalPhase, Common, 0x40, 0x1A1, false, 2243, 0, CalyxStored, Family, 0, Same)\
    X(DetectedSync, Reg, 0x40, 0x1A5, false, 0, 0, None, Family, 0, Same)             \
    X(CurrentMode, Reg, 0x40, 0x200, false, 0, 0, None, Family, 0, Same)              \
    X(CopyMode, Reg, 0x40, 0x202, false, 0, 0, None, Family, 0, Same)                 \
    X(Heater, Common, 0x40, 0x230, false, 2352, 0, Both, Family, 0, Same)             \
    X(TPGPattern, Common, 0x40, 0x2A1, false, 2495, 0, Plexa, Family, 0, Same)        \
    X(TPGActivate, Common, 0x40, 0x2A2, false, 2501, 0, Plexa, Family, 0, Same)       \
    X(ShowCameraID, Common, 0x40, 0x2A4, false, 2499, 0, Plexa, Family, 0, Same)      \
    X(Notch, Common, 0x40, 0x2B0, false, 2480, 0, Plexa, Family, 0, Same)             \
    X(DisplayAGC, Common, 0x40, 0x2D1, false, 2483, 0, Plexa, Family, 0, Same)        \
    X(DisplayShutter, Common, 0x40, 0x2D2, false, 2484, 0, Plexa, Family, 0, Same)    \
    X(DisplayGamma, Common, 0x40, 0x2D3, false, 2485, 0, Plexa, Family, 0, Same)      \
    X(DisplayWBPixels, Common, 0x40, 0x2D4, false, 2486, 0, Plexa, Family, 0, Same)   \
    X(PrivacyZonePatterns, Common, 0x40, 0x2F0, false, 2527, 0, Plexa, Online, 0, Same)\
    X(CameraIdPosition, Common, 0x20, 0x151, false, 2234, B, Both, Family, 0, Same)   \
    X(ButtonsMode, Common, 0x20, 0x192, false, 2226, 0, Both, Family, 0, Same)        \
    X(OSDFeedback, Common, 0x20, 0x194, false, 2225, 0, Both, Family, 0, Same)        \
    X(Language, Common, 0x20, 0x197, false, 305, 0, Plexa, Family, 0, Same)           \
    X(DisplayMacAddress, Reg, 0x20, 0x19B, false, 0, 0, None, Family, 0, Same)        \
    X(DisplayModeID, Common, 0x20, 0x19C, false, 2503, 0, Plexa, Family, 0, Same)     \
    X(TickerBar, Common, 0x20, 0x19D, false, 2482, 0, Plexa, Family, 0, Same)         \
    X(CameraIDBorder, Common, 0x20, 0x19E, false, 2563, B, Plexa, Family, 0, Same)

// The register row of a shape: a per-mode row selects its mode in its own group.
#define VIMCO_CALYX_MODE_GROUP_Mode(group) group
#define VIMCO_CALYX_MODE_GROUP_ModeReg(group) group
#define VIMCO_CALYX_MODE_GROUP_Common(group) 0
#define VIMCO_CALYX_MODE_GROUP_Reg(group) 0
#define VIMCO_CALYX_REGISTER_ROW(Stem, Shape, Group, Reg, Signed, ...) \
    {#Stem, Reg, Group, Signed, VIMCO_CALYX_MODE_GROUP_##Shape(Group)},
inline constexpr RegisterInfo kCalyxRegisters[] = {VIMCO_CALYX_SETTINGS(VIMCO_CALYX_REGISTER_ROW)};
#undef VIMCO_CALYX_REGISTER_ROW
inline constexpr int kCalyxRegisterCount = int(sizeof kCalyxRegisters / sizeof kCalyxRegisters[0]);
