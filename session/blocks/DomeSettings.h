// The settings block of the Zephra dome (device type 1): 293 numbered elements (the element number
// is also the index of the setting's Select flag) followed by two live status fields that the
// dome's alarm messages keep current. Ints are 32-bit; titles are zero-terminated texts of at most
// 16 bytes. The configuration file and the pages address fields by name, the Select flags by the
// element numbers below.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dome {

constexpr int kScenes = 99;
constexpr int kSectors = 16;
constexpr int kAlarmInputs = 4;
constexpr int kTitleSize = 17;  // 16 characters and the terminating zero

// Element numbers (Select flag indexes).
enum Element : int
{
    ElWhiteBalance = 0,
    ElGainControl = 1,
    ElMaxGainLevel = 2,
    ElSharpness = 3,
    ElSyncMode = 4,
    ElLineLockDelay = 5,
    ElShutter = 6,
    ElNightMode = 7,
    ElNightModeThreshold = 8,
    ElNightModeColor = 9,
    ElStabilization = 10,
    ElBackLightComp = 11,
    ElReserved = 12,  // no setting: never transferred, not in the configuration file
    ElAutoFocus = 13,
    ElAutoIris = 14,
    ElAutoIrisLevel = 15,
    ElIrisSpeed = 16,
    ElFocusSpeed = 17,
    ElMaxZoomSpeed = 18,
    ElDigitalZoom = 19,
    ElZoomPolarity = 20,
    ElFocusPolarity = 21,
    ElIrisPolarity = 22,
    ElAutoPanSpeed = 23,
    ElTourPeriod = 24,
    ElPTZFixedSpeed = 25,
    ElInactivity = 26,
    ElInactivityPeriod = 27,
    ElSwivex = 28,
    ElTracker = 29,
    ElTrackerCommunication = 30,
    ElCameraHeight = 31,
    ElTitleOSD = 32,
    ElCameraOSD = 33,
    ElLanguage = 34,
    ElDisplayPosition = 35,
    ElOSDBrightness = 36,
    ElSceneTitle = 37,        // + scene 0..98
    ElSceneInTour = 136,      // + scene 0..98
    ElSectorTitle = 235,      // + sector 0..15
    ElSectorBlanking = 251,   // + sector 0..15
    ElAlarmInput = 267,       // + input 0..3
    ElAlarmGoto = 271,
    ElAlarmTransmit = 275,
    ElAlarmOSD = 279,
    ElAlarmTrack = 283,
    ElAlarmTrigger = 287,
    ElAlarmPeriod = 288,
    ElAlarmTrackerPeriod = 289,
    ElPassword = 290,
    ElAddress = 291,
    ElBaudRate = 292,
    ElementCount = 293,
};

} // namespace dome

struct DOME_SETTINGS_STRUCT
{
    std::int32_t WhiteBalance;
    std::int32_t GainControl;
    std::int32_t MaxGainLevel;
    std::int32_t Sharpness;
    std::int32_t SyncMode;
    std::int32_t LineLockDelay;
    std::int32_t Shutter;
    std::int32_t NightMode;
    std::int32_t NightModeThreshold;
    std::int32_t NightModeColor;
    std::int32_t Stabilization;
    std::int32_t BackLightComp;
    std::int32_t Reserved;
    std::int32_t AutoFocus;
    std::int32_t AutoIris;
    std::int32_t AutoIrisLevel;
    std::int32_t IrisSpeed;
    std::int32_t FocusSpeed;
    std::int32_t MaxZoomSpeed;
    std::int32_t DigitalZoom;
    std::int32_t ZoomPolarity;
    std::int32_t FocusPolarity;
    std::int32_t IrisPolarity;
    std::int32_t AutoPanSpeed;
    std::int32_t TourPeriod;
    std::int32_t PTZFixedSpeed;
    std::int32_t Inactivity;
    std::int32_t InactivityPeriod;
    std::int32_t Swivex;
    std::int32_t Tracker;
    std::int32_t TrackerCommunication;
    std::int32_t CameraHeight;
    std::int32_t TitleOSD;
    std::int32_t CameraOSD;
    std::int32_t Language;
    std::int32_t DisplayPosition;
    std::int32_t OSDBrightness;
    char SceneTitle[dome::kScenes][dome::kTitleSize];
    std::int32_t SceneInTour[dome::kScenes];
    char SectorTitle[dome::kSectors][dome::kTitleSize];
    std::int32_t SectorBlanking[dome::kSectors];
    std::int32_t AlarmInput[dome::kAlarmInputs];
    std::int32_t AlarmGoto[dome::kAlarmInputs];
    std::int32_t AlarmTransmit[dome::kAlarmInputs];
    std::int32_t AlarmOSD[dome::kAlarmInputs];
    std::int32_t AlarmTrack[dome::kAlarmInputs];
    std::int32_t AlarmTrigger;  // bit i set: alarm input i + 1 triggers the alarm output
    std::int32_t AlarmPeriod;
    std::int32_t AlarmTrackerPeriod;
    std::int32_t Password;
    std::int32_t Address;
    std::int32_t BaudRate;
    // Live status, written only by the dome's alarm messages into the online block.
    std::uint8_t AlarmState[dome::kAlarmInputs];  // 1 = alarm input active
    std::int32_t AlarmOutput;
    // 1 after the last download of all scene (sector) titles in the online view succeeded; the
    // display page enables its scene (sector) controls on it. Not in the file.
    std::uint8_t ScenesRead;
    std::uint8_t SectorsRead;
};

static_assert(offsetof(DOME_SETTINGS_STRUCT, OSDBrightness) == 36 * 4);
static_assert(offsetof(DOME_SETTINGS_STRUCT, SceneTitle) == 37 * 4);
static_assert(offsetof(DOME_SETTINGS_STRUCT, SceneInTour) == 1832, "titles end on a word boundary after padding");
static_assert(offsetof(DOME_SETTINGS_STRUCT, SectorTitle) == 2228);
static_assert(offsetof(DOME_SETTINGS_STRUCT, SectorBlanking) == 2500);
static_assert(offsetof(DOME_SETTINGS_STRUCT, AlarmInput) == 2564);
static_assert(offsetof(DOME_SETTINGS_STRUCT, AlarmTrigger) == 2644);
static_assert(offsetof(DOME_SETTINGS_STRUCT, BaudRate) == 2664);
static_assert(offsetof(DOME_SETTINGS_STRUCT, AlarmState) == 2668);
static_assert(sizeof(DOME_SETTINGS_STRUCT) == 2680);
