// The Calyx settings, one row each: everything that names a Calyx setting reads its row. The
// adapter's named setters and getters (declared and defined from the rows) and its own operations
// find their register here, the binding builds its setting records, named steps and the places of
// the bulk transfers from the rows (binding/calyx/: model key, block fields and Select flags carry
// the row's stem), and the simulated device takes its registers from them.
//
// X(Stem, shape, group, register, signed, caption, gates, blocks, report, download caption,
//   download gates, transfers):
//   shape   Mode     a camera setting per mode (the mode is selected in the group first on a Plexa)
//           Common   a setting without a mode
//           ModeReg  a per-mode register the adapter reads and writes, without a step of its own;
//           Reg: the same without a mode; GetReg, SetReg: a register the adapter only reads, or
//           only writes
//           The shapes below have steps of their own (binding/calyx/CalyxSteps.cpp), moved by
//           operations of the adapter's own; the register is their first one:
//           ModeText a text per mode; Text a text; Area four per-mode registers (a window's edges)
//           AreaValue, AreaRect  a per-mode value, or four registers, per motion area (register
//           + 16 x area); AreaReg the same as AreaValue, without a step; AreaText a text per
//           motion area, the same in every mode
//           MaskValue, MaskRect  a value, or four registers, per privacy mask (register + 16 x mask)
//   caption the status line's caption (0: no step); the download's where it differs (0: the
//           same). The rows with steps of their own report theirs too (calyx::OwnRecord)
//   gates   B: skipped for a first-series model, W: skipped unless the model has a wide dynamic
//           range; the download's where they differ (Same: the same)
//   blocks  which settings blocks hold the field: Both, Calyx (type 4), Plexa (type 8),
//           PlexaNoFlag (the Plexa without a Select flag), CalyxStored (both hold it, an upload
//           mirrors it in the type-4 block only) or None; a field is named like the stem
//   report  the status line's device type: Family (4) or Online (the connected device's)
//   transfers where the setting stands in the bulk transfers (binding/calyx/CalyxTransfers.cpp),
//           one slot a place, Part(position); each part runs its slots by position. Parts: Up4,
//           Down4 (the type-4 upload and download), PlexaMode (a Plexa mode record, both
//           directions), PlexaCommon (the Plexa's common part). A slot may add .Up() or .Down()
//           (that direction only), .If(Full) (not for a first-series model), .If(Motion) (a
//           motion-detection model), .Sub(k) with .OneKey() (the slots of the position are one
//           step of the transfer, in Sub order), .Each(n) (a loop over n areas or masks with the
//           other slots of its position), .At(index), .Unchecked() (no stop check, no progress).
//           Two slots at one place do not compile.
#pragma once

#include "adapters/RegisterTable.h"

#define VIMCO_CALYX_SETTINGS(X)                                                                                      \
    X(ALCLevel, Mode, 0x40, 0x100, true, 2136, 0, Both, Family, 0, Same,                                              \
      (Up4(10), Down4(10), PlexaMode(20)))                                                                            \
    X(ALCSpeed, Mode, 0x40, 0x101, false, 2138, B, Both, Family, 0, Same,                                             \
      (Up4(130).If(Full), Down4(220).If(Full), PlexaMode(40)))                                                        \
    X(PeakAverage, Mode, 0x40, 0x102, true, 2137, B, Both, Family, 0, Same,                                           \
      (Up4(120).If(Full), Down4(210).If(Full), PlexaMode(30)))                                                        \
    X(Shutter, Mode, 0x40, 0x110, false, 2143, 0, Both, Family, 0, Same,                                              \
      (Up4(20), Down4(20), PlexaMode(60)))                                                                            \
    X(FixedShutter, Mode, 0x40, 0x111, false, 2148, B, Both, Family, 0, Same,                                         \
      (Up4(150).If(Full), Down4(240).If(Full), PlexaMode(80)))                                                        \
    X(SensitivityUp, Mode, 0x40, 0x112, false, 2149, B, Both, Family, 0, Same,                                        \
      (Up4(160).If(Full), Down4(250).If(Full), PlexaMode(90)))                                                        \
    X(DefaultShutter, Mode, 0x40, 0x113, false, 2147, B, Both, Family, 0, Same,                                       \
      (Up4(140).If(Full), Down4(230).If(Full), PlexaMode(70)))                                                        \
    X(Gain, Mode, 0x40, 0x130, false, 2151, 0, Both, Family, 0, Same,                                                 \
      (Up4(30), Down4(30), PlexaMode(100)))                                                                           \
    X(FixedGain, Mode, 0x40, 0x131, false, 2155, B, Both, Family, 0, Same,                                            \
      (Up4(180).If(Full), Down4(270).If(Full), PlexaMode(120)))                                                       \
    X(MaxGain, Mode, 0x40, 0x132, false, 2154, B, Both, Family, 0, Same,                                              \
      (Up4(170).If(Full), Down4(260).If(Full), PlexaMode(110)))                                                       \
    X(Lunex, Mode, 0x40, 0x133, false, 2156, 0, Calyx, Family, 0, Same,                                               \
      (Up4(40), Down4(40)))                                                                                           \
    X(DayNightColor, Mode, 0x40, 0x140, false, 2172, B | W, Both, Family, 0, Same,                                    \
      (Up4(190).If(Full), Down4(280).If(Full), PlexaMode(130)))                                                       \
    X(DayNightPriority, Mode, 0x40, 0x143, false, 2177, B | W, Both, Family, 0, Same,                                 \
      (Up4(210).If(Full), Down4(300).If(Full), PlexaMode(150)))                                                       \
    X(DayNightSwitchLevel, Mode, 0x40, 0x144, true, 2176, B | W, Both, Family, 0, Same,                               \
      (Up4(200).If(Full), Down4(290).If(Full), PlexaMode(140)))                                                       \
    X(DayNightIRContrast, Mode, 0x40, 0x145, false, 2180, B | W, Both, Family, 0, Same,                               \
      (Up4(220).If(Full), Down4(310).If(Full), PlexaMode(160)))                                                       \
    X(DayNightMonoBurst, Mode, 0x40, 0x146, false, 2183, B | W, Both, Family, 0, Same,                                \
      (Up4(230).If(Full), Down4(320).If(Full), PlexaMode(170)))                                                       \
    X(BLCMode, Mode, 0x40, 0x150, false, 2210, 0, Calyx, Family, 0, Same,                                             \
      (Up4(90), Down4(130)))                                                                                          \
    X(BLCLevel, Mode, 0x40, 0x151, true, 2211, B, Calyx, Family, 0, Same,                                             \
      (Up4(300).If(Full), Down4(390).If(Full)))                                                                       \
    X(AutoBlack, Mode, 0x40, 0x160, false, 2184, 0, Both, Family, 0, Same,                                            \
      (Up4(50), Down4(50), PlexaMode(190)))                                                                           \
    X(BlackLevel, Mode, 0x40, 0x161, true, 452, 0, Plexa, Family, 2185, B,                                            \
      (PlexaMode(200)))                                                                                               \
    X(Contour, ModeReg, 0x40, 0x170, false, 0, 0, None, Family, 0, Same,                                              \
      ())                                                                                                             \
    X(ContourLevel, Mode, 0x40, 0x171, true, 2189, B, Both, Family, 0, Same,                                          \
      (Up4(240).If(Full), Down4(330).If(Full), PlexaMode(210)))                                                       \
    X(DynamicNoiseReduction, Mode, 0x40, 0x180, false, 2190, B, Both, Family, 0, Same,                                \
      (Up4(250).If(Full), Down4(340).If(Full), PlexaMode(220)))                                                       \
    X(WhiteBalance, Mode, 0x40, 0x191, false, 2198, 0, Both, Family, 0, Same,                                         \
      (Up4(60), Down4(60), PlexaMode(240)))                                                                           \
    X(ColorSpeed, Mode, 0x40, 0x192, false, 2202, B, Both, Family, 0, Same,                                           \
      (Up4(270).If(Full), Down4(370).If(Full), PlexaMode(250)))                                                       \
    X(RGain, Mode, 0x40, 0x193, true, 2206, B, Both, Family, 0, Same,                                                 \
      (Up4(70).Sub(1).OneKey(), Down4(70), PlexaMode(260)))                                                           \
    X(BGain, Mode, 0x40, 0x194, true, 2208, B, Both, Family, 0, Same,                                                 \
      (Up4(80).Sub(1).OneKey(), Down4(100), PlexaMode(280)))                                                          \
    X(GGain, Mode, 0x40, 0x195, true, 2207, B, Both, Family, 0, Same,                                                 \
      (Up4(280).If(Full), Down4(360).If(Full), PlexaMode(270)))                                                       \
    X(Saturation, Mode, 0x40, 0x196, true, 2209, B, Both, Family, 0, Same,                                            \
      (Up4(290).If(Full), Down4(380).If(Full), PlexaMode(330)))                                                       \
    X(AutoRedPaint, Mode, 0x40, 0x197, true, 2206, 0, Both, Family, 0, Same,                                          \
      (Up4(70).Sub(2).OneKey(), Down4(80), PlexaMode(290)))                                                           \
    X(AutoBluePaint, Mode, 0x40, 0x198, true, 2208, 0, Both, Family, 0, Same,                                         \
      (Up4(80).Sub(2).OneKey(), Down4(110), PlexaMode(310)))                                                          \
    X(HoldRedPaint, Mode, 0x40, 0x199, true, 2206, 0, Both, Family, 0, Same,                                          \
      (Up4(70).Sub(3).OneKey(), Down4(90), PlexaMode(300).Down()))                                                    \
    X(HoldBluePaint, Mode, 0x40, 0x19A, true, 2208, 0, Both, Family, 0, Same,                                         \
      (Up4(80).Sub(3).OneKey(), Down4(120), PlexaMode(320).Down()))                                                   \
    X(DynamicRange, Mode, 0x40, 0x210, false, 2193, B, Both, Family, 0, Same,                                         \
      (Up4(260).If(Full), Down4(350).If(Full)))                                                                       \
    X(WideDynamicRange, ModeReg, 0x40, 0x260, false, 0, 0, None, Family, 0, Same,                                     \
      ())                                                                                                             \
    X(QMXR, Mode, 0x40, 0x290, false, 2479, 0, Plexa, Family, 0, Same,                                                \
      (PlexaMode(230)))                                                                                               \
    X(AnalougueSystem, Mode, 0x40, 0x2C0, false, 2481, 0, Plexa, Family, 0, Same,                                     \
      (PlexaMode(50)))                                                                                                \
    X(WDRBLCMode, Mode, 0x40, 0x2E0, false, 2210, 0, Plexa, Family, 0, Same,                                          \
      (PlexaMode(180)))                                                                                               \
    X(VMDMode, Mode, 0x80, 0x100, false, 2214, 0, Both, Family, 0, Same,                                              \
      (Up4(100).If(Full | Motion), Down4(190).If(Full | Motion), PlexaMode(340)))                                     \
    X(ActualShutter, GetReg, 0x40, 0x115, false, 0, 0, None, Family, 0, Same,                                         \
      ())                                                                                                             \
    X(ActualAGC, GetReg, 0x40, 0x134, true, 0, 0, None, Family, 0, Same,                                              \
      ())                                                                                                             \
    X(Synchronization, Common, 0x40, 0x1A0, false, 2238, 0, Both, Family, 0, Same,                                    \
      (Up4(350), Down4(150), PlexaCommon(40)))                                                                        \
    X(VerticalPhase, Common, 0x40, 0x1A1, false, 2243, 0, CalyxStored, Family, 0, Same,                               \
      (Up4(360), Down4(160), PlexaCommon(50).Down()))                                                                 \
    X(DetectedSync, GetReg, 0x40, 0x1A5, false, 0, 0, None, Family, 0, Same,                                          \
      ())                                                                                                             \
    X(CurrentMode, Reg, 0x40, 0x200, false, 661, 0, None, Online, 0, Same,                                            \
      ())                                                                                                             \
    X(CopyMode, SetReg, 0x40, 0x202, false, 2488, 0, None, Family, 0, Same,                                           \
      ())                                                                                                             \
    X(Heater, Common, 0x40, 0x230, false, 2352, 0, Both, Family, 0, Same,                                             \
      (Up4(340), Down4(140), PlexaCommon(60)))                                                                        \
    X(TPGPattern, Common, 0x40, 0x2A1, false, 2495, 0, Plexa, Family, 0, Same,                                        \
      (PlexaCommon(100)))                                                                                             \
    X(TPGActivate, Common, 0x40, 0x2A2, false, 2501, 0, Plexa, Family, 0, Same,                                       \
      (PlexaCommon(110)))                                                                                             \
    X(ShowCameraID, Common, 0x40, 0x2A4, false, 2499, 0, Plexa, Family, 0, Same,                                      \
      (PlexaCommon(90)))                                                                                              \
    X(Notch, Common, 0x40, 0x2B0, false, 2480, 0, Plexa, Family, 0, Same,                                             \
      (PlexaCommon(70)))                                                                                              \
    X(DisplayAGC, Common, 0x40, 0x2D1, false, 2483, 0, PlexaNoFlag, Family, 0, Same,                                  \
      ())                                                                                                             \
    X(DisplayShutter, Common, 0x40, 0x2D2, false, 2484, 0, PlexaNoFlag, Family, 0, Same,                              \
      ())                                                                                                             \
    X(DisplayGamma, Common, 0x40, 0x2D3, false, 2485, 0, PlexaNoFlag, Family, 0, Same,                                \
      ())                                                                                                             \
    X(DisplayWBPixels, Common, 0x40, 0x2D4, false, 2486, 0, PlexaNoFlag, Family, 0, Same,                             \
      ())                                                                                                             \
    X(PrivacyZonePatterns, Common, 0x40, 0x2F0, false, 2527, 0, Plexa, Online, 0, Same,                               \
      (PlexaCommon(20)))                                                                                              \
    X(CameraIdPosition, Common, 0x20, 0x151, false, 2234, B, Both, Family, 0, Same,                                   \
      (Up4(330).If(Full), Down4(420).If(Full), PlexaCommon(130)))                                                     \
    X(ButtonsMode, Common, 0x20, 0x192, false, 2226, 0, Both, Family, 0, Same,                                        \
      (Up4(380), Down4(180), PlexaCommon(80)))                                                                        \
    X(OSDFeedback, Common, 0x20, 0x194, false, 2225, 0, Both, Family, 0, Same,                                        \
      (Up4(370), Down4(170), PlexaCommon(170)))                                                                       \
    X(Language, Common, 0x20, 0x197, false, 305, 0, Plexa, Family, 0, Same,                                           \
      (PlexaCommon(10)))                                                                                              \
    X(DisplayMacAddress, Reg, 0x20, 0x19B, false, 0, 0, None, Family, 0, Same,                                        \
      ())                                                                                                             \
    X(DisplayModeID, Common, 0x20, 0x19C, false, 2503, 0, Plexa, Family, 0, Same,                                     \
      (PlexaCommon(140)))                                                                                             \
    X(TickerBar, Common, 0x20, 0x19D, false, 2482, 0, Plexa, Family, 0, Same,                                         \
      (PlexaCommon(160)))                                                                                             \
    X(CameraIDBorder, Common, 0x20, 0x19E, false, 2563, B, Plexa, Family, 0, Same,                                    \
      (PlexaCommon(150)))                                                                                             \
    X(ModeId, ModeText, 0x40, 0x201, false, 381, 0, Plexa, Online, 0, Same,                                           \
      (PlexaMode(10)))                                                                                                \
    X(CameraId, Text, 0x20, 0x150, false, 2233, B, Both, Family, 0, Same,                                             \
      (Up4(320).If(Full), Down4(410).If(Full), PlexaCommon(120)))                                                     \
    X(BLCArea, Area, 0x40, 0x152, false, 2213, B, Calyx, Family, 0, Same,                                             \
      (Up4(310).If(Full), Down4(400).If(Full)))                                                                       \
    X(VMDAreaLevel, AreaReg, 0x80, 0x200, false, 0, 0, None, Family, 0, Same,                                         \
      ())                                                                                                             \
    X(VMDAreaState, AreaValue, 0x80, 0x201, false, 2219, B, Both, Family, 0, Same,                                    \
      (Up4(110).Each(kCalyxMotionAreas).Sub(1).OneKey().If(Full | Motion),                                            \
       Down4(200).Each(kCalyxMotionAreas).Sub(1).OneKey().If(Full | Motion)))                                         \
    X(VMDArea, AreaRect, 0x80, 0x202, false, 2224, 0, Both, Family, 0, Same,                                          \
      (Up4(110).Each(kCalyxMotionAreas).Sub(2).OneKey().If(Full | Motion),                                            \
       Down4(200).Each(kCalyxMotionAreas).Sub(2).OneKey().If(Full | Motion), PlexaMode(370).At(0).Up(),               \
       PlexaMode(370).At(0).Down().Unchecked()))                                                                      \
    X(VMDSensitivity, AreaValue, 0x80, 0x206, false, 2222, 0, Both, Family, 0, Same,                                  \
      (Up4(110).Each(kCalyxMotionAreas).Sub(3).OneKey().If(Full | Motion),                                            \
       Down4(200).Each(kCalyxMotionAreas).Sub(3).OneKey().If(Full | Motion), PlexaMode(350).At(0)))                   \
    X(OSDAlarmText, AreaText, 0x80, 0x207, false, 2516, 0, Plexa, Family, 0, Same,                                    \
      (PlexaMode(360).At(0).Up(), PlexaMode(360).At(0).Down().Unchecked()))                                           \
    X(PrivacyMask, MaskValue, 0x40, 0x300, false, 2538, 0, Plexa, Online, 0, Same,                                    \
      (PlexaCommon(30).Each(kCalyxPrivacyMasks).Sub(1)))                                                              \
    X(PrivacyMaskPosition, MaskRect, 0x40, 0x301, false, 2540, 0, Plexa, Online, 0, Same,                             \
      (PlexaCommon(30).Each(kCalyxPrivacyMasks).Sub(2)))

// The register row of a shape: a per-mode row selects its mode in its own group; the rows of the
// areas and masks are indexed (16 apart), the texts say so.
#define VIMCO_CALYX_ROW_Mode(Stem, group, reg, sign) {#Stem, reg, group, sign, group},
#define VIMCO_CALYX_ROW_ModeReg VIMCO_CALYX_ROW_Mode
#define VIMCO_CALYX_ROW_Common(Stem, group, reg, sign) {#Stem, reg, group, sign, 0},
#define VIMCO_CALYX_ROW_Reg VIMCO_CALYX_ROW_Common
#define VIMCO_CALYX_ROW_GetReg VIMCO_CALYX_ROW_Common
#define VIMCO_CALYX_ROW_SetReg VIMCO_CALYX_ROW_Common
#define VIMCO_CALYX_ROW_Area VIMCO_CALYX_ROW_Mode
#define VIMCO_CALYX_ROW_ModeText(Stem, group, reg, sign) {#Stem, reg, group, sign, group, false, false, 0, true},
#define VIMCO_CALYX_ROW_Text(Stem, group, reg, sign) {#Stem, reg, group, sign, 0, false, false, 0, true},
#define VIMCO_CALYX_ROW_AreaValue(Stem, group, reg, sign)                                                        \
    {#Stem, reg, group, sign, group, false, true, kCalyxRowAreas},
#define VIMCO_CALYX_ROW_AreaRect VIMCO_CALYX_ROW_AreaValue
#define VIMCO_CALYX_ROW_AreaReg VIMCO_CALYX_ROW_AreaValue
#define VIMCO_CALYX_ROW_AreaText(Stem, group, reg, sign)                                                         \
    {#Stem, reg, group, sign, 0, false, true, kCalyxRowAreas, true},
#define VIMCO_CALYX_ROW_MaskValue(Stem, group, reg, sign)                                                        \
    {#Stem, reg, group, sign, 0, false, true, kCalyxRowMasks},
#define VIMCO_CALYX_ROW_MaskRect VIMCO_CALYX_ROW_MaskValue
#define VIMCO_CALYX_REGISTER_ROW(Stem, Shape, Group, Reg, Signed, ...) VIMCO_CALYX_ROW_##Shape(Stem, Group, Reg, Signed)

// The motion areas and privacy masks of a Calyx.
inline constexpr int kCalyxRowAreas = 4;
inline constexpr int kCalyxRowMasks = 4;
// Every row's register (of an area's, a mask's or a text's row the first one), in the table's order.
inline constexpr RegisterInfo kCalyxRegisters[] = {VIMCO_CALYX_SETTINGS(VIMCO_CALYX_REGISTER_ROW)};
inline constexpr int kCalyxRegisterCount = int(sizeof kCalyxRegisters / sizeof kCalyxRegisters[0]);

// What the binding makes of a shape: Mode or Common, a record with the named steps of its kind;
// None, a record of the key and register alone (no step, or steps of the row's own).
#define VIMCO_CALYX_STEPS_Mode Mode
#define VIMCO_CALYX_STEPS_Common Common
#define VIMCO_CALYX_STEPS_ModeReg None
#define VIMCO_CALYX_STEPS_Reg None
#define VIMCO_CALYX_STEPS_GetReg None
#define VIMCO_CALYX_STEPS_SetReg None
#define VIMCO_CALYX_STEPS_ModeText None
#define VIMCO_CALYX_STEPS_Text None
#define VIMCO_CALYX_STEPS_Area None
#define VIMCO_CALYX_STEPS_AreaValue None
#define VIMCO_CALYX_STEPS_AreaRect None
#define VIMCO_CALYX_STEPS_AreaReg None
#define VIMCO_CALYX_STEPS_AreaText None
#define VIMCO_CALYX_STEPS_MaskValue None
#define VIMCO_CALYX_STEPS_MaskRect None
// Pastes after expanding (a shape's kind above).
#define VIMCO_CALYX_PASTE(a, b) VIMCO_CALYX_PASTE_EXPANDED(a, b)
#define VIMCO_CALYX_PASTE_EXPANDED(a, b) a##b
