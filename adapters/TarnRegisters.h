// The Tarn dome's register map, one row a register: every setting, reading, text and indexed list
// value the family reaches with one plain read or write. Everything that names one reads its row:
// the adapter's Set and Get (no setting has an accessor of its own), the binding's setting records
// and named steps (binding/tarn/TarnSteps.h), the simulated dome and the tests. Adding a setting
// is adding its row (and its page row).
//
// X(Stem, shape, group, register, kind, (columns of the kind)):
//   shape   Word (16 bits), Signed (16 bits read as signed), Long (32 bits), Indexed (the
//           register of index 0, the others 16 apart), IndexedSigned, Text (a text register),
//           IndexedText, Data (a byte record of the size its kind's first column gives),
//           IndexedData
//   kind    Reg     a register without a setting step of its own (readings, identity, list values)
//           Plain   a setting: ("model-table key" or nullptr (the step runs whatever the model's
//                   table says), caption id, upload report, download report, board gate); its
//                   block member and Select byte carry the stem
//           Read    a setting that is only read: the same columns, nothing stored
//           Camera  a camera key of the fixed-camera models: ("model-table key", caption id, block
//                   member, Select byte); its steps are UploadTarn<Stem>/DownloadTarn<Stem>
//           Command a command without a value: ("model-table key", caption id); its step is
//                   UploadTarn<Stem>(), reported with the connected device's type, nothing stored
//           Option  an alarm input, output or rule setting, one per element: ("model-table key",
//                   caption id, block member (an array) and first Select byte, element count); its
//                   steps are UploadTarn<member>/DownloadTarn<member>, index first
//           List    a value of each scene or mask: (caption id, element count, Fails or Skips: what
//                   an index outside the elements answers, false or true); the model-table key is
//                   the stem with the element's number, the block member the stem
//           Title   a text: ("model-table key", Numbered (the element's number appended) or Single,
//                   caption id, element count (0: one text), its size with the terminator, Stored (an
//                   upload step that stores into the block member of the stem) or Read (only read));
//                   its steps are UploadTarn<Stem>/DownloadTarn<Stem>([index,] text); an index
//                   outside the elements answers true
//           Own     a setting whose record the binding completes with rules of its own (a custom-tour
//                   slot, a preposition's stored flag, a sector's blanking, a rule's output periods:
//                   binding/tarn/TarnListSteps.cpp): ("model-table key" or nullptr, Numbered or
//                   Single, caption id, element count)
//           Bytes   a byte record without a step of its own (the tour walk's records, the address):
//                   (its size in bytes)
//           Record  a byte record with steps: (its size in bytes, "model-table key", caption id,
//                   element count (0: one record), Stored (an upload stores into the block member
//                   of the stem) or Kept (nothing stored), the pause in ms between its two chunks);
//                   its steps are UploadTarn<Stem>/DownloadTarn<Stem>([index,] bytes). A record of
//                   an indexed row (a mask's shape) goes in two chunks with that pause between them
//   The settings (Plain, Read, Camera and Title rows) end with their place in the bulk transfers of
//   a whole configuration: NoBulk, or Bulk(section, condition, upload, download, fixed camera):
//   section Sys, Cam, Ptz, Trk (group 0x20, 0x40, 0x60, 0x80: walked when the dome serves it, in
//           this order), TrkPtz (between Ptz and Trk, when the dome serves both), CamTrk (in Cam
//           under the condition, and in Trk)
//   condition of the dome transfers: All, NotLumo, Noise (Holm Z41, Z17, Fenn), Holm (Z41, Z17),
//           Z17
//   upload, download: the place in the dome's transfer of that direction (0: not in it); the
//           walk goes by these numbers within a section, so a new setting takes a free number
//           between its neighbours and the wire order of the others stays
//   fixed camera: the place in both transfers of the fixed-camera models (0: not in them); Trk and
//           CamTrk rows only when the camera serves group 0x80, TrkPtz ones also group 0x60
// The rows stay in this order: tests walk the map by position.
#pragma once

#include "adapters/RegisterTable.h"

#define VIMCO_TARN_REGISTERS(X) \
    X(DisplayPosition, Word, 0x20, 0x193, Plain, ("DisplayPosition", 306, Family, Family, None, Bulk(Sys, All, 30, 60, 30)))                                             \
    X(TitleOSD, Word, 0x20, 0x195, Plain, ("TitleOSD", 303, Family, Family, None, Bulk(Sys, All, 10, 10, 0)))                                                            \
    X(CameraOSD, Word, 0x20, 0x196, Plain, ("CameraOSD", 304, Family, Family, None, Bulk(Sys, All, 0, 20, 10)))                                                          \
    X(Language, Word, 0x20, 0x197, Plain, ("Language", 305, Family, Family, None, Bulk(Sys, All, 20, 30, 20)))                                                           \
    X(OSDBrightness, Word, 0x20, 0x198, Plain, ("OSDBrightness", 307, Family, Family, None, Bulk(Sys, All, 40, 70, 40)))                                                 \
    X(CustomLanguage, Word, 0x20, 0x199, Read, ("CustomLanguage", 2416, Family, Family, None, Bulk(Sys, All, 0, 40, 0)))                                                 \
    X(CustomLanguageName, Text, 0x20, 0x19A, Title, ("CustomLanguageName", Single, 2416, 0, kCustomLanguageNameSize, Read, Bulk(Sys, All, 0, 50, 0)))                    \
    X(Password, Word, 0x20, 0x160, Plain, ("Password", 331, Family, Family, None, Bulk(Sys, All, 50, 80, 50)))                                                           \
    X(PreComp, Word, 0x20, 0x1A2, Plain, ("Pre-Comp", 2368, Family, Family, PreComp, Bulk(Sys, All, 80, 120, 90)))                                                       \
    X(BaudRate, Word, 0x20, 0x1D1, Plain, ("BaudRate", 333, Family, Family, None, Bulk(Sys, All, 0, 100, 70)))                                                           \
    X(AutoBaud, Word, 0x20, 0x1D2, Plain, ("AutoBaud", 2003, Family, Family, None, Bulk(Sys, All, 70, 110, 80)))                                                         \
    X(SerialLinkOption, Word, 0x20, 0x1D3, Reg, ())                                                                                                                      \
    X(Address, Word, 0x20, 0x1F0, Plain, ("Address", 332, Family, Family, None, Bulk(Sys, All, 60, 90, 60)))                                                             \
    X(ThermalAddress, Word, 0x20, 0x1F1, Plain, ("Thermal Address", 2675, Online, Online, None, Bulk(Sys, Z17, 100, 140, 0)))                                            \
    X(AudioVarrel, Word, 0x20, 0x235, Plain, ("AudioVarrel", 2374, Family, Family, IpPanel, Bulk(Sys, All, 90, 130, 100)))                                               \
    X(HighestTemperature, Signed, 0x20, 0x252, Reg, ())                                                                                                                  \
    X(LowestTemperature, Signed, 0x20, 0x253, Reg, ())                                                                                                                   \
    X(LowPressure, Word, 0x20, 0x260, Read, ("LowPressure", 2542, Family, Family, None, Bulk(Cam, All, 0, 410, 0)))                                                      \
    X(Humidity, Word, 0x20, 0x2D0, Reg, ())                                                                                                                              \
    X(HardwareCode, Word, 0x20, 0x100, Reg, ())                                                                                                                          \
    X(AlternateHardwareCode, Word, 0x20, 0x101, Reg, ())                                                                                                                 \
    X(ComponentParameter, Word, 0x20, 0x120, Reg, ())                                                                                                                    \
    X(LogLength, Word, 0x20, 0x221, Reg, ())                                                                                                                             \
    X(ShutterMode, Word, 0x40, 0x110, Plain, ("ShutterMode", 2386, Family, Family, None, Bulk(Cam, All, 190, 230, 0)))                                                   \
    X(Shutter, Word, 0x40, 0x111, Plain, ("Shutter", 224, Family, Family, None, Bulk(Cam, All, 200, 240, 0)))                                                            \
    X(AutoSlowShutterMin, Word, 0x40, 0x114, Plain, ("AutoSlowShutterMin", 2367, Family, Family, None, Bulk(Cam, All, 350, 400, 0)))                                     \
    X(Stabilization, Word, 0x40, 0x120, Plain, ("Stabilization", 232, Family, Family, None, Bulk(CamTrk, Holm, 400, 450, 290)))                                          \
    X(CropVideo, Word, 0x40, 0x121, Plain, ("CropVideo", 2373, Family, Family, None, Bulk(Trk, All, 0, 0, 300)))                                                         \
    X(GainControl, Word, 0x40, 0x130, Plain, ("GainControl", 217, Family, Family, None, Bulk(Cam, All, 120, 160, 120)))                                                  \
    X(MaxGainLevel, Word, 0x40, 0x132, Plain, ("MaxGainLevel", 218, Family, Family, None, Bulk(Cam, All, 130, 170, 130)))                                                \
    X(NightMode, Word, 0x40, 0x140, Plain, ("NightMode", 226, Family, Family, None, Bulk(Cam, All, 210, 250, 250)))                                                      \
    X(NightModeThreshold, Word, 0x40, 0x141, Plain, ("NightModeThreshold", 230, Family, Family, None, Bulk(Cam, All, 220, 260, 0)))                                      \
    X(NightModeColor, Word, 0x40, 0x142, Plain, ("NightModeColor", 231, Family, Family, None, Bulk(Cam, All, 230, 270, 0)))                                              \
    X(BackLightComp, Word, 0x40, 0x150, Plain, ("BackLightComp", 233, Family, Family, None, Bulk(Cam, All, 260, 300, 220)))                                              \
    X(WhiteBalance, Word, 0x40, 0x191, Plain, ("WhiteBalance", 211, Family, Family, None, Bulk(Cam, All, 110, 150, 110)))                                                \
    X(RGain, Signed, 0x40, 0x193, Plain, ("RGain", 2616, Family, Family, None, Bulk(Cam, NotLumo, 150, 190, 0)))                                                         \
    X(BGain, Signed, 0x40, 0x194, Plain, ("BGain", 2617, Family, Family, None, Bulk(Cam, NotLumo, 160, 200, 0)))                                                         \
    X(SyncMode, Word, 0x40, 0x1A0, Plain, ("SyncMode", 220, Family, Family, None, Bulk(Cam, NotLumo, 170, 210, 160)))                                                    \
    X(LineLockDelay, Word, 0x40, 0x1A1, Plain, ("LineLockDelay", 223, Family, Family, None, Bulk(Cam, NotLumo, 180, 220, 170)))                                          \
    X(AutoIris, Word, 0x40, 0x1B0, Plain, ("AutoIris", 255, Family, Family, None, Bulk(Cam, All, 280, 330, 0)))                                                          \
    X(AutoIrisLevel, Word, 0x40, 0x1B2, Plain, ("AutoIrisLevel", 258, Family, Family, None, Bulk(Cam, All, 290, 340, 0)))                                                \
    X(IrisSpeed, Word, 0x40, 0x1B3, Plain, ("IrisSpeed", 259, Family, Family, None, Bulk(Cam, All, 300, 350, 0)))                                                        \
    X(IrisPolarity, Word, 0x40, 0x1B4, Plain, ("IrisPolarity", 268, Family, Family, None, Bulk(Cam, All, 340, 390, 0)))                                                  \
    X(DigitalZoom, Word, 0x40, 0x1D0, Plain, ("DigitalZoom", 265, Family, Family, None, Bulk(Cam, All, 320, 370, 0)))                                                    \
    X(Sharpness, Word, 0x40, 0x1E0, Plain, ("Sharpness", 219, Family, Family, None, Bulk(Cam, All, 140, 180, 0)))                                                        \
    X(AutoFocus, Word, 0x40, 0x1F0, Plain, ("AutoFocus", 251, Family, Family, None, Bulk(Cam, All, 270, 320, 0)))                                                        \
    X(FocusSpeed, Word, 0x40, 0x1F2, Plain, ("FocusSpeed", 260, Family, Family, None, Bulk(Cam, All, 310, 360, 0)))                                                      \
    X(FocusPolarity, Word, 0x40, 0x1F3, Plain, ("FocusPolarity", 267, Family, Family, None, Bulk(Cam, All, 330, 380, 0)))                                                \
    X(WiperWasher, Word, 0x40, 0x240, Plain, ("WiperWasher", 2620, Family, Family, None, NoBulk))                                                                        \
    X(Wiper, Word, 0x40, 0x241, Plain, ("Wiper", 2618, Family, Family, None, Bulk(Cam, Holm, 370, 420, 0)))                                                              \
    X(Washer, Word, 0x40, 0x242, Plain, ("Washer", 2619, Family, Family, None, NoBulk))                                                                                  \
    X(WideDynamicRange, Word, 0x40, 0x260, Plain, ("WideDynamicRange", 2410, Family, Family, None, Bulk(Cam, All, 360, 310, 230)))                                       \
    X(Illuminator, Word, 0x40, 0x410, Plain, ("Illuminator", 2593, Family, Online, None, Bulk(Cam, Holm, 380, 430, 0)))                                                  \
    X(IlluminatorSetup, Word, 0x40, 0x412, Plain, ("Illuminator Setup", 2636, Online, Online, None, NoBulk))                                                             \
    X(IRFocusCorrection, Word, 0x40, 0x413, Plain, ("IR Focus Correction", 2642, Online, Online, None, Bulk(Cam, Holm, 390, 440, 0)))                                    \
    X(Brightness, Word, 0x40, 0x461, Plain, ("Brightness", 2665, Online, Online, None, Bulk(Cam, Z17, 420, 470, 0)))                                                     \
    X(HolmContrast, Word, 0x40, 0x462, Plain, ("HolmContrast", 2666, Online, Online, None, Bulk(Cam, Z17, 430, 480, 0)))                                                 \
    X(ThermalImage, Word, 0x40, 0x4C0, Plain, ("ThermalImage", 2648, Online, Online, None, Bulk(Cam, Z17, 410, 460, 0)))                                                 \
    X(SecondaryVideoChannel, Word, 0x40, 0x4C1, Plain, ("Secondary Video Channel", 2678, Online, Online, None, Bulk(Cam, Z17, 460, 510, 0)))                             \
    X(DisplayTestPattern, Word, 0x40, 0x501, Plain, ("DisplayTestPattern", 2672, Online, Online, None, Bulk(Cam, Z17, 450, 500, 0)))                                     \
    X(SpotMeterDisplay, Word, 0x40, 0x503, Plain, ("SpotMeterDisplay", 2668, Online, Online, None, Bulk(Cam, Z17, 440, 490, 0)))                                         \
    X(AGCType, Word, 0x40, 0x504, Plain, ("AGC Type", 2683, Online, Online, None, Bulk(Cam, Z17, 470, 520, 0)))                                                          \
    X(NoiseReductionMode, Word, 0x40, 0x280, Plain, (nullptr, 2689, Family, Family, None, Bulk(Cam, Noise, 250, 280, 0)))                                                \
    X(NoiseReductionLevel, Word, 0x40, 0x281, Plain, (nullptr, 2690, Family, Family, None, Bulk(Cam, Noise, 240, 290, 0)))                                               \
    X(PerformFFC, Word, 0x40, 0x505, Command, ("PerformFFC", 2663))                                                                                                      \
    X(CameraALCLevel, Signed, 0x40, 0x100, Camera, ("ALCLevel", 2136, ALCLevel, ALCLevel, Bulk(Cam, All, 0, 0, 180)))                                                    \
    X(CameraShutter, Word, 0x40, 0x110, Camera, ("Shutter", 421, ShutterMode, ShutterMode, Bulk(Cam, All, 0, 0, 190)))                                                   \
    X(CameraFixedShutter, Word, 0x40, 0x111, Camera, ("FixedShutter", 426, Shutter, Shutter, Bulk(Cam, All, 0, 0, 200)))                                                 \
    X(CameraSensitivityUp, Word, 0x40, 0x112, Camera, ("SensitivityUp", 427, SensitivityUp, SensitivityUp, Bulk(Cam, All, 0, 0, 210)))                                   \
    X(CameraFixedGain, Word, 0x40, 0x131, Camera, ("FixedGain", 433, FixedGain, FixedGain, Bulk(Cam, All, 0, 0, 140)))                                                   \
    X(CameraLunex, Word, 0x40, 0x133, Camera, ("Lunex", 434, Lunex, Lunex, Bulk(Cam, All, 0, 0, 240)))                                                                   \
    X(CameraNightModeThreshold, Signed, 0x40, 0x144, Camera, ("NightModeThreshold", 230, CameraNightModeThreshold, CameraNightModeThreshold, Bulk(Cam, All, 0, 0, 260))) \
    X(CameraSharpness, Signed, 0x40, 0x171, Camera, ("Sharpness", 219, CameraSharpness, Sharpness, Bulk(Cam, All, 0, 0, 150)))                                           \
    X(CameraDynamicNoiseReduction, Word, 0x40, 0x180, Camera, ("DynamicNoiseReduction", 457, DynamicNoiseReduction, DynamicNoiseReduction, Bulk(Cam, All, 0, 0, 270)))   \
    X(CameraDynamicRange, Word, 0x40, 0x210, Camera, ("DynamicRange", 460, DynamicRange, DynamicRange, Bulk(Cam, All, 0, 0, 280)))                                       \
    X(CameraMotionDetection, Word, 0x80, 0x201, Camera, ("MotionDetection", 2379, MotionDetection, MotionDetection, Bulk(Trk, All, 0, 0, 310)))                          \
    X(AutoPanSpeed, Word, 0x60, 0x102, Plain, ("AutoPanSpeed", 291, Family, Family, None, Bulk(Ptz, All, 500, 550, 0)))                                                  \
    X(Swivex, Word, 0x60, 0x111, Plain, ("Swivex", 299, Family, Family, None, Bulk(Ptz, All, 550, 600, 0)))                                                              \
    X(PTZFixedSpeed, Word, 0x60, 0x116, Plain, ("PTZFixedSpeed", 293, Family, Family, None, Bulk(Ptz, All, 520, 570, 0)))                                                \
    X(Orientation, Word, 0x60, 0x11A, Plain, ("Orientation", 2006, Family, Family, None, Bulk(Ptz, All, 560, 610, 0)))                                                   \
    X(MaxZoomSpeed, Word, 0x60, 0x121, Plain, ("MaxZoomSpeed", 261, Family, Family, None, Bulk(Ptz, All, 480, 530, 0)))                                                  \
    X(ZoomPolarity, Word, 0x60, 0x122, Plain, ("ZoomPolarity", 266, Family, Family, None, Bulk(Ptz, All, 490, 540, 0)))                                                  \
    X(TourPeriod, Word, 0x60, 0x131, Plain, ("TourPeriod", 292, Family, Family, None, Bulk(Ptz, All, 510, 560, 0)))                                                      \
    X(FreezeFrame, Word, 0x60, 0x135, Plain, ("FreezeFrame", 2366, Family, Family, None, Bulk(Ptz, All, 580, 630, 0)))                                                   \
    X(Inactivity, Word, 0x60, 0x140, Plain, ("Inactivity", 294, Family, Family, None, Bulk(Ptz, All, 530, 580, 0)))                                                      \
    X(InactivityPeriod, Word, 0x60, 0x141, Plain, ("InactivityPeriod", 298, Family, Family, None, Bulk(Ptz, All, 540, 590, 0)))                                          \
    X(CustomTourPeriod, Word, 0x60, 0x181, Plain, ("CustomTourPeriod", 2013, Family, Family, None, Bulk(Ptz, All, 570, 620, 0)))                                         \
    X(CustomTourSlot, Word, 0x60, 0x185, Own, ("CustomTourSlot", Single, 2016, kCustomTourSlots))                                                                        \
    X(Tracker, Word, 0x60, 0xA00, Plain, ("Tracker", 300, Family, Family, None, Bulk(TrkPtz, All, 590, 640, 0)))                                                         \
    X(CameraHeight, Word, 0x60, 0xA02, Plain, ("CameraHeight", 302, Family, Family, None, Bulk(TrkPtz, All, 600, 650, 320)))                                             \
    X(TrackerCommunication, Word, 0x60, 0xA03, Plain, ("TrackerCommunication", 301, Family, Family, None, NoBulk))                                                       \
    X(SeekroTimeout, Word, 0x60, 0xA05, Plain, ("SeekroTimeout", 2442, Family, Family, None, Bulk(TrkPtz, All, 610, 660, 0)))                                            \
    X(SeekroTimeoutPeriod, Word, 0x60, 0xA06, Plain, ("SeekroTimeoutPeriod", 2443, Family, Family, None, Bulk(TrkPtz, All, 620, 670, 0)))                                \
    X(PanTimeOn, Long, 0x60, 0xA11, Reg, ())                                                                                                                             \
    X(TiltTimeOn, Long, 0x60, 0xA12, Reg, ())                                                                                                                            \
    X(TourASize, Long, 0x60, 0x161, Read, (nullptr, 2453, Family, Family, None, NoBulk))                                                                                 \
    X(TourBSize, Long, 0x60, 0x171, Read, (nullptr, 2455, Family, Family, None, NoBulk))                                                                                 \
    X(SeekroSensitivity, Word, 0x80, 0x261, Plain, ("SeekroSensitivity", 2411, Family, Family, None, Bulk(Trk, All, 640, 690, 330)))                                     \
    X(MultiAlarmIOSupprt, Word, 0xA0, 0x2600, Plain, ("MultiAlarmIOSupprt", 2631, Online, Online, None, NoBulk))                                                         \
    X(AlarmInputOutputNumber, Word, 0xA0, 0x2610, Read, ("AlarmInputOutputNumber", 2630, Online, Online, None, NoBulk))                                                  \
    X(ScenePanPosition, Indexed, 0x60, 0x2003, List, (2420, kScenes, Fails))                                                                                             \
    X(SceneTiltPosition, Indexed, 0x60, 0x2004, List, (2421, kScenes, Fails))                                                                                            \
    X(SceneZoomPosition, Indexed, 0x60, 0x2005, List, (2422, kScenes, Fails))                                                                                            \
    X(SceneGainSetting, Indexed, 0x60, 0x2006, List, (2423, kScenes, Fails))                                                                                             \
    X(SceneStored, Indexed, 0x60, 0x2007, Own, ("SceneStored", Numbered, 2339, kScenes))                                                                                 \
    X(SceneBLC, Indexed, 0x60, 0x2008, List, (2424, kScenes, Fails))                                                                                                     \
    X(SceneManualFocus, Indexed, 0x60, 0x2009, List, (2425, kScenes, Fails))                                                                                             \
    X(SceneInTour, Indexed, 0x60, 0x200B, List, (311, kScenes, Skips))                                                                                                   \
    X(SceneVCAMode, Indexed, 0x60, 0x200C, List, (2458, kScenes, Fails))                                                                                                 \
    X(SceneROI, Indexed, 0x60, 0x200D, List, (2459, kScenes, Fails))                                                                                                     \
    X(SceneFocusPosition, Indexed, 0x60, 0x200E, List, (2460, kScenes, Fails))                                                                                           \
    X(SceneIrisPosition, Indexed, 0x60, 0x200F, List, (2572, kScenes, Fails))                                                                                            \
    X(SceneTitle, IndexedText, 0x60, 0x2002, Title, ("SceneTitle", Numbered, 310, kScenes, kTitleSize, Stored, NoBulk))                                                  \
    X(SectorBlanking, Indexed, 0x60, 0x3001, Own, (nullptr, Single, 315, kSectors))                                                                                      \
    X(SectorTitle, IndexedText, 0x60, 0x3002, Title, ("SectorTitle", Numbered, 314, kSectors, kTitleSize, Stored, NoBulk))                                               \
    X(PrivacyMaskStored, Indexed, 0x60, 0x3801, List, (2426, kPrivacyMasks, Fails))                                                                                      \
    X(PrivacyMaskPanPosition, Indexed, 0x60, 0x3802, List, (2432, kPrivacyMasks, Fails))                                                                                 \
    X(PrivacyMaskTiltPosition, Indexed, 0x60, 0x3803, List, (2433, kPrivacyMasks, Fails))                                                                                \
    X(PrivacyMaskZoomPosition, Indexed, 0x60, 0x3804, List, (2434, kPrivacyMasks, Fails))                                                                                \
    X(PrivacyMaskHeight, Indexed, 0x60, 0x3805, List, (2435, kPrivacyMasks, Fails))                                                                                      \
    X(PrivacyMaskWidth, Indexed, 0x60, 0x3806, List, (2438, kPrivacyMasks, Fails))                                                                                       \
    X(PrivacyMaskPanPosWideAngle, Indexed, 0x60, 0x3807, List, (2436, kPrivacyMasks, Fails))                                                                             \
    X(PrivacyMaskTiltPosWideAngle, Indexed, 0x60, 0x3808, List, (2437, kPrivacyMasks, Fails))                                                                            \
    X(PrivacyMaskStyle, Indexed, 0x60, 0x380A, List, (2427, kPrivacyMasks, Fails))                                                                                       \
    X(VirtualMaskStored, Indexed, 0x80, 0x3801, List, (2439, kVirtualMasks, Fails))                                                                                      \
    X(ROIStored, Indexed, 0x80, 0x4801, List, (2448, kRegions, Fails))                                                                                                   \
    X(AlarmInput, Indexed, 0xA0, 0x101, Reg, ())                                                                                                                         \
    X(AlarmInputType, Indexed, 0xA0, 0x2001, Option, ("AlarmType", 2100, InputAlarmType, kAlarmInputs))                                                                  \
    X(AlarmInputData, IndexedSigned, 0xA0, 0x2002, Option, ("AlarmData", 2101, InputAlarmData, kAlarmInputs))                                                            \
    X(AlarmOutputType, Indexed, 0xA0, 0x2201, Option, ("AlarmType", 2102, OutputAlarmType, kAlarmOutputs))                                                               \
    X(AlarmOutputData, Indexed, 0xA0, 0x2202, Option, ("AlarmData", 2103, OutputAlarmData, kAlarmOutputs))                                                               \
    X(AlarmRuleEnabled, Indexed, 0xA0, 0x2401, Option, ("AlarmRuleEnabled", 2126, AlarmRuleEnabled, kAlarmRules))                                                        \
    X(AlarmRuleInputs, Indexed, 0xA0, 0x2404, Option, ("AlarmRuleInputs", 2127, AlarmRuleInputs, kAlarmRules))                                                           \
    X(AlarmRuleOutputs, Indexed, 0xA0, 0x2405, Option, ("AlarmRuleOutputs", 2128, AlarmRuleOutputs, kAlarmRules))                                                        \
    X(AlarmRuleTitle, IndexedText, 0xA0, 0x2403, Title, ("AlarmRuleTitle", Single, 2116, kAlarmRules, kTitleSize, Read, NoBulk)) \
    X(AlarmRuleOutputPeriod, Indexed, 0xA0, 0x2406, Own, ("AlarmRuleOutputPeriod", Single, 2123, kAlarmRules * kRuleOutputPeriods))                                      \
    X(IPAddress, Data, 0x20, 0x141, Bytes, (4))                                                                                                                          \
    X(TourARecord, Data, 0x60, 0x160, Bytes, (16))                                                                                                                       \
    X(TourBRecord, Data, 0x60, 0x170, Bytes, (16))                                                                                                                       \
    X(TourAStartingPosition, Data, 0x60, 0x162, Record, (32, "StartingPosition", 2452, 0, Stored, 0))                                                                   \
    X(TourBStartingPosition, Data, 0x60, 0x172, Record, (32, "StartingPosition", 2454, 0, Stored, 0))                                                                   \
    X(AutoPanRightLimit, Data, 0x60, 0x103, Record, (32, "AutoPanRightLimit", 2467, 0, Kept, 0))                                                                        \
    X(AutoPanLeftLimit, Data, 0x60, 0x104, Record, (32, "AutoPanLeftLimit", 2466, 0, Kept, 0))                                                                          \
    X(PrivacyMaskData, IndexedData, 0x60, 0x3809, Record, (48, "PrivacyMaskData", 2428, kPrivacyMasks, Stored, 400))                                                   \
    X(VirtualMaskData, IndexedData, 0x80, 0x3802, Record, (46, "VirtualMaskData", 2447, kVirtualMasks, Stored, 300))                                                   \
    X(ROIData, IndexedData, 0x80, 0x4802, Record, (46, "ROIData", 2449, kRegions, Stored, 300))

#define VIMCO_TARN_ROW_Word(Stem, group, reg, columns) {#Stem, reg, group}
#define VIMCO_TARN_ROW_Signed(Stem, group, reg, columns) {#Stem, reg, group, true}
#define VIMCO_TARN_ROW_Long(Stem, group, reg, columns) {#Stem, reg, group, false, 0, true}
#define VIMCO_TARN_ROW_Indexed(Stem, group, reg, columns) {#Stem, reg, group, false, 0, false, true}
#define VIMCO_TARN_ROW_IndexedSigned(Stem, group, reg, columns) {#Stem, reg, group, true, 0, false, true}
#define VIMCO_TARN_ROW_Text(Stem, group, reg, columns) {#Stem, reg, group, false, 0, false, false, 0, true}
#define VIMCO_TARN_ROW_IndexedText(Stem, group, reg, columns) {#Stem, reg, group, false, 0, false, true, 0, true}
#define VIMCO_TARN_FIRST(first, ...) first
#define VIMCO_TARN_ROW_Data(Stem, group, reg, columns)                                                \
    {#Stem, reg, group, false, 0, false, false, 0, false, VIMCO_TARN_FIRST columns}
#define VIMCO_TARN_ROW_IndexedData(Stem, group, reg, columns)                                         \
    {#Stem, reg, group, false, 0, false, true, 0, false, VIMCO_TARN_FIRST columns}
#define VIMCO_TARN_ROW(Stem, shape, group, reg, kind, columns) VIMCO_TARN_ROW_##shape(Stem, group, reg, columns),
inline constexpr RegisterInfo kTarnRegisters[] = {VIMCO_TARN_REGISTERS(VIMCO_TARN_ROW)};
#undef VIMCO_TARN_ROW
#undef VIMCO_TARN_ROW_Word
#undef VIMCO_TARN_ROW_Signed
#undef VIMCO_TARN_ROW_Long
#undef VIMCO_TARN_ROW_Indexed
#undef VIMCO_TARN_ROW_IndexedSigned
#undef VIMCO_TARN_ROW_Text
#undef VIMCO_TARN_ROW_IndexedText
#undef VIMCO_TARN_ROW_Data
#undef VIMCO_TARN_ROW_IndexedData
#undef VIMCO_TARN_FIRST
inline constexpr int kTarnRegisterCount = int(sizeof kTarnRegisters / sizeof kTarnRegisters[0]);

// The position of each row: kTarnRegisters[int(TarnReg::WhiteBalance)].
#define VIMCO_TARN_REG(Stem, ...) Stem,
enum class TarnReg : int { VIMCO_TARN_REGISTERS(VIMCO_TARN_REG) };
#undef VIMCO_TARN_REG

constexpr const RegisterInfo& TarnRow(TarnReg reg) { return kTarnRegisters[int(reg)]; }
// The row of a Tarn setting name, found while compiling: TarnRow("WhiteBalance").
consteval const RegisterInfo& TarnRow(std::string_view name) { return RegisterRow(kTarnRegisters, name); }

// The pause between the two chunks of each row's record, by the row's position (0: none).
#define VIMCO_TARN_PAUSE_Record(size, key, caption, count, where, pauseMs) pauseMs
#define VIMCO_TARN_PAUSE_None(...) 0
#define VIMCO_TARN_PAUSE_Reg VIMCO_TARN_PAUSE_None
#define VIMCO_TARN_PAUSE_Plain VIMCO_TARN_PAUSE_None
#define VIMCO_TARN_PAUSE_Read VIMCO_TARN_PAUSE_None
#define VIMCO_TARN_PAUSE_Camera VIMCO_TARN_PAUSE_None
#define VIMCO_TARN_PAUSE_Command VIMCO_TARN_PAUSE_None
#define VIMCO_TARN_PAUSE_Option VIMCO_TARN_PAUSE_None
#define VIMCO_TARN_PAUSE_List VIMCO_TARN_PAUSE_None
#define VIMCO_TARN_PAUSE_Title VIMCO_TARN_PAUSE_None
#define VIMCO_TARN_PAUSE_Bytes VIMCO_TARN_PAUSE_None
#define VIMCO_TARN_PAUSE_Own VIMCO_TARN_PAUSE_None
#define VIMCO_TARN_PAUSE(Stem, shape, group, reg, kind, columns) VIMCO_TARN_PAUSE_##kind columns,
inline constexpr int kTarnChunkPauseMs[] = {VIMCO_TARN_REGISTERS(VIMCO_TARN_PAUSE)};
#undef VIMCO_TARN_PAUSE
#undef VIMCO_TARN_PAUSE_Record
#undef VIMCO_TARN_PAUSE_None
#undef VIMCO_TARN_PAUSE_Reg
#undef VIMCO_TARN_PAUSE_Plain
#undef VIMCO_TARN_PAUSE_Read
#undef VIMCO_TARN_PAUSE_Camera
#undef VIMCO_TARN_PAUSE_Command
#undef VIMCO_TARN_PAUSE_Option
#undef VIMCO_TARN_PAUSE_List
#undef VIMCO_TARN_PAUSE_Title
#undef VIMCO_TARN_PAUSE_Bytes
#undef VIMCO_TARN_PAUSE_Own
constexpr int TarnChunkPauseMs(TarnReg reg) { return kTarnChunkPauseMs[int(reg)]; }
