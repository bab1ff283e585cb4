// The Zephra dome's settings, one row each, in the order of the dome's bulk transfers (the order of
// the settings block's elements). Everything that names a dome setting reads its row: the
// adapter's named setters and getters, the binding's setting records (binding/zephra/DomeSteps.h:
// model key, block field and Select element carry the row's stem), the simulated dome and the
// tests.
//
// X(Stem, caption id, shape, group, register, count):
//   Word     one 16-bit register
//   Op       the adapter's own operation (the register is its first one): Shutter spans 0x110 and
//            0x111, the alarm trigger flags are one register per input
//   Indexed  `count` registers 16 apart (scene, sector, alarm input), from the register of index 0
//   Text     `count` title registers 16 apart
#pragma once

#include "adapters/RegisterTable.h"

#define VIMCO_ZEPHRA_SETTINGS(X)                                   \
    X(WhiteBalance, 211, Word, 0x40, 0x191, 0)                     \
    X(GainControl, 217, Word, 0x40, 0x130, 0)                      \
    X(MaxGainLevel, 218, Word, 0x40, 0x132, 0)                     \
    X(Sharpness, 219, Word, 0x40, 0x1E0, 0)                        \
    X(SyncMode, 220, Word, 0x40, 0x1A0, 0)                         \
    X(LineLockDelay, 223, Word, 0x40, 0x1A1, 0)                    \
    X(Shutter, 224, Op, 0x40, 0x110, 0)                            \
    X(NightMode, 226, Word, 0x40, 0x140, 0)                        \
    X(NightModeThreshold, 230, Word, 0x40, 0x141, 0)               \
    X(NightModeColor, 231, Word, 0x40, 0x142, 0)                   \
    X(Stabilization, 232, Word, 0x40, 0x120, 0)                    \
    X(BackLightComp, 233, Word, 0x40, 0x150, 0)                    \
    X(AutoFocus, 251, Word, 0x40, 0x1F0, 0)                        \
    X(AutoIris, 255, Word, 0x40, 0x1B0, 0)                         \
    X(AutoIrisLevel, 258, Word, 0x40, 0x1B2, 0)                    \
    X(IrisSpeed, 259, Word, 0x40, 0x1B3, 0)                        \
    X(FocusSpeed, 260, Word, 0x40, 0x1F2, 0)                       \
    X(MaxZoomSpeed, 261, Word, 0x60, 0x121, 0)                     \
    X(DigitalZoom, 265, Word, 0x40, 0x1D0, 0)                      \
    X(ZoomPolarity, 266, Word, 0x60, 0x122, 0)                     \
    X(FocusPolarity, 267, Word, 0x40, 0x1F3, 0)                    \
    X(IrisPolarity, 268, Word, 0x40, 0x1B4, 0)                     \
    X(AutoPanSpeed, 291, Word, 0x60, 0x102, 0)                     \
    X(TourPeriod, 292, Word, 0x60, 0x131, 0)                       \
    X(PTZFixedSpeed, 293, Word, 0x60, 0x116, 0)                    \
    X(Inactivity, 294, Word, 0x60, 0x140, 0)                       \
    X(InactivityPeriod, 298, Word, 0x60, 0x141, 0)                 \
    X(Swivex, 299, Word, 0x60, 0x111, 0)                           \
    X(Tracker, 300, Word, 0x60, 0xA00, 0)                          \
    X(TrackerCommunication, 301, Word, 0x60, 0xA03, 0)             \
    X(CameraHeight, 302, Word, 0x60, 0xA02, 0)                     \
    X(TitleOSD, 303, Word, 0x20, 0x195, 0)                         \
    X(CameraOSD, 304, Word, 0x20, 0x196, 0)                        \
    X(Language, 305, Word, 0x20, 0x197, 0)                         \
    X(DisplayPosition, 306, Word, 0x20, 0x193, 0)                  \
    X(OSDBrightness, 307, Word, 0x20, 0x198, 0)                    \
    X(SceneTitle, 310, Text, 0x60, 0x2002, 99)                     \
    X(SceneInTour, 311, Indexed, 0x60, 0x200B, 99)                 \
    X(SectorTitle, 314, Text, 0x60, 0x3002, 16)                    \
    X(SectorBlanking, 315, Indexed, 0x60, 0x3001, 16)              \
    X(AlarmInput, 351, Indexed, 0xA0, 0x101, 4)                    \
    X(AlarmGoto, 356, Indexed, 0xA0, 0x103, 4)                     \
    X(AlarmTransmit, 357, Indexed, 0xA0, 0x105, 4)                 \
    X(AlarmOSD, 358, Indexed, 0xA0, 0x104, 4)                      \
    X(AlarmTrack, 359, Indexed, 0xA0, 0x106, 4)                    \
    X(AlarmTrigger, 360, Op, 0xA0, 0x107, 0)                       \
    X(AlarmPeriod, 365, Word, 0xA0, 0x802, 0)                      \
    X(AlarmTrackerPeriod, 369, Word, 0xA0, 0x1000, 0)              \
    X(Password, 331, Word, 0x20, 0x160, 0)                         \
    X(Address, 332, Word, 0x20, 0x1F0, 0)                          \
    X(BaudRate, 333, Word, 0x20, 0x1D1, 0)

// The register row of each shape.
#define VIMCO_ZEPHRA_ROW_Word(Stem, group, reg, count) {#Stem, reg, group}
#define VIMCO_ZEPHRA_ROW_Op(Stem, group, reg, count) {#Stem, reg, group}
#define VIMCO_ZEPHRA_ROW_Indexed(Stem, group, reg, count) {#Stem, reg, group, false, 0, false, true, count}
#define VIMCO_ZEPHRA_ROW_Text(Stem, group, reg, count) {#Stem, reg, group, false, 0, false, true, count, true}

// Every setting's register row, in the table's order.
#define VIMCO_ZEPHRA_ROW(Stem, caption, shape, group, reg, count) VIMCO_ZEPHRA_ROW_##shape(Stem, group, reg, count),
inline constexpr RegisterInfo kDomeSettingRegisters[] = {VIMCO_ZEPHRA_SETTINGS(VIMCO_ZEPHRA_ROW)};
#undef VIMCO_ZEPHRA_ROW

// The plain one-register settings alone (not Shutter and the alarm trigger flags, which span two
// and four registers, nor the indexed ones).
#define VIMCO_ZEPHRA_WORD_Word(Stem, group, reg) {#Stem, reg, group},
#define VIMCO_ZEPHRA_WORD_Op(Stem, group, reg)
#define VIMCO_ZEPHRA_WORD_Indexed(Stem, group, reg)
#define VIMCO_ZEPHRA_WORD_Text(Stem, group, reg)
#define VIMCO_ZEPHRA_WORD(Stem, caption, shape, group, reg, count) VIMCO_ZEPHRA_WORD_##shape(Stem, group, reg)
inline constexpr RegisterInfo kDomeRegisters[] = {VIMCO_ZEPHRA_SETTINGS(VIMCO_ZEPHRA_WORD)};
#undef VIMCO_ZEPHRA_WORD
#undef VIMCO_ZEPHRA_WORD_Word
#undef VIMCO_ZEPHRA_WORD_Op
#undef VIMCO_ZEPHRA_WORD_Indexed
#undef VIMCO_ZEPHRA_WORD_Text
inline constexpr int kDomeRegisterCount = int(sizeof kDomeRegisters / sizeof kDomeRegisters[0]);
