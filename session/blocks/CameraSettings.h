// The settings block of the fixed cameras (device types 2, 5, 9 and 10): seven mode records and a
// common part of 32-bit integers and fixed texts, without gaps. The configuration file and the
// pages address fields by position, so the layout below is fixed and checked at compile time.
#pragma once

#include <cstddef>
#include <cstdint>

// One camera mode: record 0 is the camera's active mode, records 1 to 6 its stored modes.
struct CAMERA_MODE_STRUCT
{
    char ModeId[12];               // mode name, at most 10 characters and a zero
    std::int32_t CopyMode;
    std::int32_t ALCLevel;
    std::int32_t PeakAverage;
    std::int32_t ALCSpeed;
    std::int32_t Shutter;
    std::int32_t DefaultShutter;
    std::int32_t FixedShutter;
    std::int32_t SensitivityUp;
    std::int32_t Gain;
    std::int32_t MaxGain;
    std::int32_t FixedGain;
    std::int32_t Lunex;
    std::int32_t DayNightColor;
    std::int32_t DayNightSwitchLevel;
    std::int32_t DayNightSwitchDelay;
    std::int32_t DayNightPriority;
    std::int32_t DayNightIRContrast;
    std::int32_t DayNightMonoBurst;
    std::int32_t DayNightSwitchLevelPhoto;
    std::int32_t Illuminator;
    std::int32_t IlluminatorIntensity;  // setting name "Illuminator Intensity"
    std::int32_t AnalougueSystem;
    std::int32_t WideDynamicRange;
    std::int32_t AutoBlack;
    std::int32_t BlackLevel;
    std::int32_t Contour;
    std::int32_t ContourLevel;
    std::int32_t EnhanceContrast;
    std::int32_t NoiseReduction3D;      // setting name "3DNoiseReduction"
    std::int32_t NoiseReduction2D;      // setting name "2DNoiseReduction"
    std::int32_t DynamicNoiseReduction;
    std::int32_t DynamicRange;
    std::int32_t QMXR;
    std::int32_t WhiteBalance;
    std::int32_t ColorSpeed;
    std::int32_t RGain;
    std::int32_t GGain;
    std::int32_t BGain;
    std::int32_t AutoRedPaint;
    std::int32_t AutoBluePaint;
    std::int32_t HoldRedPaint;
    std::int32_t HoldBluePaint;
    std::int32_t Saturation;
    std::int32_t BLCMode;
    std::int32_t WDRBLCMode;
    std::int32_t BLCLevel;
    std::int32_t BLCArea[4];            // edges in the order of registers 0x152 to 0x155
    std::int32_t VMDMode;
    std::int32_t VMDAreaState[4];
    std::int32_t VMDSensitivity[4];
    std::int32_t VMDArea[4][4];         // per area: left, top, right, bottom
    char OSDAlarmText[4][18];           // setting name "OSD Alarm Text"
    std::int32_t DigitalZoom;
    std::int32_t ZoomStabilization;
    std::int32_t DigitalRate;
};

constexpr int kCameraModeRecords = 7;
constexpr int kCameraPrivacyMasks = 15;
constexpr int kCameraMotionAreas = 4;

struct CAMERA_SETTINGS_STRUCT
{
    CAMERA_MODE_STRUCT Mode[kCameraModeRecords];

    // Common part. Several settings exist twice: the Quarn-platform pages and transfers use the
    // "Quarn" field, the other fixed cameras the plain one.
    std::int32_t CurrentMode;
    std::int32_t CurrentModeQuarn;
    std::int32_t OSDFeedback;
    char CameraId[20];                  // at most 18 characters
    std::int32_t CameraIdPosition;
    std::int32_t Synchronization;
    std::int32_t DetectedSynchronization;
    std::int32_t VerticalPhase;
    std::int32_t HorizontalPhase;
    std::int32_t SubCarrierPhase;
    std::int32_t AlarmOutSelect;
    std::int32_t AlarmOutRelay;
    std::int32_t AlarmOutContact;
    std::int32_t AlarmInActive;
    std::int32_t AlarmInAction;
    std::int32_t Reserved1[4];
    std::int32_t CableCompType;
    std::int32_t CableCompLevel;
    std::int32_t Reserved2;
    std::int32_t ButtonsModeQuarn;
    std::int32_t ButtonsMode;
    std::int32_t SyncIn;
    std::int32_t Reserved3[2];
    std::int32_t ShowCameraID;
    std::int32_t TPGPattern;
    std::int32_t TPGActivate;
    std::int32_t Reserved4;
    std::int32_t Notch;
    std::int32_t TickerBar;
    std::int32_t DisplayAGC;
    std::int32_t DisplayShutter;
    std::int32_t DisplayGamma;
    std::int32_t DisplayWBPixels;
    char CameraIdQuarn[20];
    std::int32_t CameraIdPositionQuarn;
    std::int32_t DisplayMacAddress;
    std::int32_t DisplayModeID;
    std::int32_t CameraIDBorder;
    std::int32_t Language;
    std::int32_t OSDFeedbackQuarn;
    std::int32_t PrivacyZonePatterns;
    std::int32_t SelectedPrivacyMask;   // the mask the privacy-mask page is editing
    std::int32_t PrivacyZonePatternsArea[kCameraPrivacyMasks];
    std::int32_t PrivacyMosaic[kCameraPrivacyMasks];
    std::int32_t PrivacyMask[kCameraPrivacyMasks];
    std::int32_t PrivacyMaskOutline[kCameraPrivacyMasks][8];  // four corners as x, y pairs
    std::int32_t ActualShutter;
    std::int32_t ActualAGC;
    std::int32_t CombiFlip;
    std::int32_t Heater;
};

// Where the common part starts; everything from here on is mode independent.
constexpr std::size_t kCameraCommonOffset = offsetof(CAMERA_SETTINGS_STRUCT, CurrentMode);
constexpr std::size_t kCameraCommonSize = sizeof(CAMERA_SETTINGS_STRUCT) - kCameraCommonOffset;

// Select flags. Each mode record has 65 byte flags: flag k of mode m is byte m * 65 + k of the
// image's Select flags. The element number of a setting is the index of its flag.
namespace CameraSelect {
constexpr int kPerMode = 65;
constexpr int ModeFlag(int mode, int flag) { return mode * kPerMode + flag; }

constexpr int ModeId = 0;
constexpr int CopyMode = 1;
constexpr int ALCLevel = 2;
constexpr int PeakAverage = 3;
constexpr int ALCSpeed = 4;
constexpr int Shutter = 5;
constexpr int DefaultShutter = 6;
constexpr int FixedShutter = 7;
constexpr int SensitivityUp = 8;
constexpr int Gain = 9;
constexpr int MaxGain = 10;
constexpr int FixedGain = 11;
constexpr int Lunex = 12;
constexpr int DayNightColor = 13;
constexpr int DayNightSwitchLevel = 14;
constexpr int DayNightSwitchDelay = 15;
constexpr int DayNightPriority = 16;
constexpr int DayNightIRContrast = 17;
constexpr int DayNightMonoBurst = 18;
constexpr int DayNightSwitchLevelPhoto = 19;
constexpr int Illuminator = 20;
constexpr int IlluminatorIntensity = 21;
constexpr int AnalougueSystem = 22;
constexpr int WideDynamicRange = 23;    // exists by position, never read
constexpr int AutoBlack = 24;
constexpr int BlackLevel = 25;
constexpr int Contour = 26;             // exists by position, never read
constexpr int ContourLevel = 27;
constexpr int EnhanceContrast = 28;
constexpr int NoiseReduction3D = 29;
constexpr int NoiseReduction2D = 30;
constexpr int DynamicNoiseReduction = 31;
constexpr int DynamicRange = 32;
constexpr int QMXR = 33;
constexpr int WhiteBalance = 34;
constexpr int ColorSpeed = 35;
constexpr int RGain = 36;
constexpr int GGain = 37;
constexpr int BGain = 38;
constexpr int AutoRedPaint = 39;
constexpr int AutoBluePaint = 40;
constexpr int HoldRedPaint = 41;
constexpr int HoldBluePaint = 42;
constexpr int Saturation = 43;
constexpr int BLCMode = 44;
constexpr int WDRBLCMode = 45;
constexpr int BLCLevel = 46;
constexpr int BLCArea = 47;             // one flag for all four edges
constexpr int VMDMode = 48;
constexpr int VMDAreaState = 49;        // + area
constexpr int VMDSensitivity = 53;      // + area
constexpr int VMDArea = 57;             // + area
constexpr int OSDAlarmText = 61;        // one flag for all four areas
constexpr int DigitalZoom = 62;         // exists by position, never read
constexpr int ZoomStabilization = 63;
constexpr int DigitalRate = 64;

// Common part: byte flags ...
constexpr int OSDFeedback = 458;
constexpr int CameraId = 459;
constexpr int CameraIdPosition = 460;
constexpr int Synchronization = 461;
constexpr int DetectedSynchronization = 462;
constexpr int VerticalPhase = 463;
constexpr int HorizontalPhase = 464;
constexpr int SubCarrierPhase = 465;
constexpr int AlarmOutSelect = 466;
constexpr int AlarmOutRelay = 467;
constexpr int AlarmInActive = 468;
constexpr int AlarmInAction = 469;
constexpr int AlarmOutContact = 470;
constexpr int CableCompType = 475;
constexpr int CableCompLevel = 476;
constexpr int ButtonsModeQuarn = 478;
constexpr int ButtonsMode = 479;
constexpr int SyncIn = 480;
constexpr int ShowCameraID = 483;
constexpr int TPGPattern = 484;
constexpr int TPGActivate = 485;
constexpr int Notch = 487;
constexpr int TickerBar = 488;
constexpr int DisplayAGC = 489;         // never read by this family's transfers
constexpr int DisplayShutter = 490;
constexpr int DisplayGamma = 491;
constexpr int DisplayWBPixels = 492;
constexpr int CameraIdQuarn = 493;
constexpr int CameraIdPositionQuarn = 494;
constexpr int DisplayMacAddress = 495;  // never read
constexpr int DisplayModeID = 496;
constexpr int CameraIDBorder = 497;
constexpr int Language = 498;
constexpr int OSDFeedbackQuarn = 499;
constexpr int CombiFlip = 748;

// ... and 32-bit flags (non-zero = selected) at these byte positions.
constexpr int PrivacyZonePatterns = 500;
constexpr int PrivacyZonePatternsArea = 564;  // + 4 * mask
constexpr int PrivacyMosaic = 624;            // one for all masks
constexpr int PrivacyMask = 628;              // + 4 * mask
constexpr int PrivacyMaskOutline = 688;       // + 4 * mask
constexpr int Heater = 752;

// The flags a fixed-camera configuration uses: bytes 0 to 755.
constexpr int kFlagCount = 756;
} // namespace CameraSelect

// Layout checks: the configuration file and the pages address the block by offset.
static_assert(sizeof(CAMERA_MODE_STRUCT) == 396, "a mode record is 99 words");
static_assert(offsetof(CAMERA_MODE_STRUCT, ALCLevel) == 16);
static_assert(offsetof(CAMERA_MODE_STRUCT, PeakAverage) == 20);
static_assert(offsetof(CAMERA_MODE_STRUCT, ALCSpeed) == 24);
static_assert(offsetof(CAMERA_MODE_STRUCT, Shutter) == 28);
static_assert(offsetof(CAMERA_MODE_STRUCT, DefaultShutter) == 32);
static_assert(offsetof(CAMERA_MODE_STRUCT, FixedShutter) == 36);
static_assert(offsetof(CAMERA_MODE_STRUCT, SensitivityUp) == 40);
static_assert(offsetof(CAMERA_MODE_STRUCT, Gain) == 44);
static_assert(offsetof(CAMERA_MODE_STRUCT, MaxGain) == 48);
static_assert(offsetof(CAMERA_MODE_STRUCT, FixedGain) == 52);
static_assert(offsetof(CAMERA_MODE_STRUCT, Lunex) == 56);
static_assert(offsetof(CAMERA_MODE_STRUCT, AnalougueSystem) == 96);
static_assert(offsetof(CAMERA_MODE_STRUCT, CopyMode) == 3 * 4);
static_assert(offsetof(CAMERA_MODE_STRUCT, IlluminatorIntensity) == 23 * 4);
static_assert(offsetof(CAMERA_MODE_STRUCT, AutoBlack) == 26 * 4);
static_assert(offsetof(CAMERA_MODE_STRUCT, QMXR) == 35 * 4);
static_assert(offsetof(CAMERA_MODE_STRUCT, WhiteBalance) == 36 * 4);
static_assert(offsetof(CAMERA_MODE_STRUCT, Saturation) == 45 * 4);
static_assert(offsetof(CAMERA_MODE_STRUCT, WDRBLCMode) == 47 * 4);
static_assert(offsetof(CAMERA_MODE_STRUCT, VMDMode) == 53 * 4);
static_assert(offsetof(CAMERA_MODE_STRUCT, VMDAreaState) == 54 * 4);
static_assert(offsetof(CAMERA_MODE_STRUCT, VMDSensitivity) == 58 * 4);
static_assert(offsetof(CAMERA_MODE_STRUCT, VMDArea) == 62 * 4);
static_assert(offsetof(CAMERA_MODE_STRUCT, OSDAlarmText) == 78 * 4);
static_assert(offsetof(CAMERA_MODE_STRUCT, DigitalRate) == 98 * 4);

// From ALCLevel on, a mode field's flag is its word index minus 2 (up to BLCArea); the motion
// fields follow with their own numbers.
static_assert(CameraSelect::ALCLevel == int(offsetof(CAMERA_MODE_STRUCT, ALCLevel) / 4) - 2);
static_assert(CameraSelect::AnalougueSystem == int(offsetof(CAMERA_MODE_STRUCT, AnalougueSystem) / 4) - 2);
static_assert(CameraSelect::BLCLevel == int(offsetof(CAMERA_MODE_STRUCT, BLCLevel) / 4) - 2);
static_assert(CameraSelect::VMDMode == int(offsetof(CAMERA_MODE_STRUCT, VMDMode) / 4) - 5);
static_assert(CameraSelect::VMDAreaState == int(offsetof(CAMERA_MODE_STRUCT, VMDAreaState) / 4) - 5);
static_assert(CameraSelect::VMDSensitivity == int(offsetof(CAMERA_MODE_STRUCT, VMDSensitivity) / 4) - 5);
static_assert(CameraSelect::ModeFlag(kCameraModeRecords, 0) == 455, "common flags follow seven groups of 65");

static_assert(kCameraCommonOffset == 2772, "the common part starts after seven records");
static_assert(sizeof(CAMERA_SETTINGS_STRUCT) == 916 * 4, "the block is 916 words");
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, CurrentModeQuarn) == 694 * 4);
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, CameraId) == 696 * 4);
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, AlarmOutSelect) == 707 * 4);
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, AlarmOutRelay) == 708 * 4);
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, AlarmOutContact) == 709 * 4);
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, AlarmInActive) == 710 * 4);
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, AlarmInAction) == 711 * 4);
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, TickerBar) == 729 * 4);
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, DisplayWBPixels) == 733 * 4);
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, CameraIdQuarn) == 734 * 4);
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, CameraIdPositionQuarn) == 739 * 4);
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, DisplayModeID) == 741 * 4);
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, CameraIDBorder) == 742 * 4);
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, OSDFeedbackQuarn) == 744 * 4);
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, ActualShutter) == 912 * 4);
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, ActualAGC) == 913 * 4);
static_assert(offsetof(CAMERA_SETTINGS_STRUCT, CombiFlip) == 914 * 4);
static_assert(CameraSelect::Heater + 4 == CameraSelect::kFlagCount);
