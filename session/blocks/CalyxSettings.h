// The settings blocks of the Calyx compact domes: the block of device type 4 (one set of values)
// and the block of the Plexa variant, device type 8 (seven camera-mode records and a common
// part). Both start at the beginning of the configuration image's settings area and overlay each
// other; the image's device type says which one is meant. The configuration file and the pages
// address the fields by position, so the layout is fixed and checked at compile time.
//
// Every setting field is a 32-bit integer holding one 16-bit device register (signed registers
// may hold negative values); texts are fixed, zero-terminated 8-bit character arrays.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kCalyxMotionAreas = 4;
constexpr int kCalyxPrivacyMasks = 4;
constexpr int kPlexaModeRecords = 7;  // record 0: the live mode; 1 to 6: the stored modes
constexpr int kPlexaFirstStoredMode = 1;
constexpr int kPlexaLastStoredMode = 6;

// Device type 4.
struct CALYX_SETTINGS_STRUCT
{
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
    std::int32_t DayNightPriority;
    std::int32_t DayNightIRContrast;
    std::int32_t DayNightMonoBurst;
    std::int32_t AutoBlack;
    std::int32_t Spare17;
    std::int32_t Contour;
    std::int32_t ContourLevel;
    std::int32_t DynamicNoiseReduction;
    std::int32_t DynamicRange;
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
    std::int32_t BLCLevel;
    std::int32_t BLCArea[4];                       // edges in the order of registers 0x152 to 0x155
    std::int32_t VMDMode;
    std::int32_t VMDAreaState[kCalyxMotionAreas];
    std::int32_t VMDSensitivity[kCalyxMotionAreas];
    std::int32_t VMDArea[kCalyxMotionAreas][4];    // corners in the order of the area's registers
    std::int32_t OSDFeedback;
    char CameraId[20];                             // a read fills at most 17 characters
    std::int32_t CameraIdPosition;
    std::int32_t Synchronization;
    std::int32_t VerticalPhase;
    std::int32_t Spare53[8];                       // the configuration file keeps the first six
    std::int32_t ButtonsMode;
    std::int32_t Spare62;
    std::int32_t Heater;
    std::int32_t Spare64[2];
};

// One camera mode of a Plexa.
struct PlexaModeRecord
{
    char ModeName[12];  // setting name "ModeId"; at most 10 characters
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
    std::int32_t DayNightColor;
    std::int32_t DayNightSwitchLevel;
    std::int32_t DayNightPriority;
    std::int32_t DayNightIRContrast;
    std::int32_t DayNightMonoBurst;
    std::int32_t AnalougueSystem;   // video output for a DVR or IP encoder (1) or analogue (0)
    std::int32_t WideDynamicRange;
    std::int32_t AutoBlack;
    std::int32_t BlackLevel;
    std::int32_t ContourLevel;
    std::int32_t Spare22;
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
    std::int32_t Saturation;
    std::int32_t HoldRedPaint;
    std::int32_t HoldBluePaint;
    std::int32_t Spare36;
    std::int32_t Spare37;
    std::int32_t Spare38[4];
    std::int32_t WDRBLCMode;
    std::int32_t VMDMode;
    std::int32_t VMDAreaState[kCalyxMotionAreas];
    std::int32_t VMDSensitivity[kCalyxMotionAreas];
    std::int32_t VMDArea[kCalyxMotionAreas][4];
    char OSDAlarmText[20];          // setting name "OSD Alarm Text"; a read fills at most 17 characters
};

// The part of a Plexa that is the same in every mode.
struct PlexaCommon
{
    std::int32_t CurrentMode;  // the mode that was live when the common part was last transferred
    std::int32_t Synchronization;
    std::int32_t VerticalPhase;
    std::int32_t Heater;
    std::int32_t Spare448;
    std::int32_t ButtonsMode;
    std::int32_t Spare450[2];
    std::int32_t ShowCameraID;
    std::int32_t TPGPattern;
    std::int32_t TPGActivate;
    std::int32_t Notch;
    std::int32_t TickerBar;
    std::int32_t DisplayAGC;
    std::int32_t DisplayShutter;
    std::int32_t DisplayGamma;
    std::int32_t DisplayWBPixels;
    char CameraId[20];
    std::int32_t CameraIdPosition;
    std::int32_t DisplayMacAddress;
    std::int32_t DisplayModeID;
    std::int32_t CameraIDBorder;
    std::int32_t Language;
    std::int32_t OSDFeedback;
    std::int32_t Spare467[2];
    std::int32_t PrivacyZonePatterns;
    std::int32_t PrivacyMaskIndex;  // the mask the privacy-mask page shows (not stored in files)
    std::int32_t PrivacyMask[kCalyxPrivacyMasks];
    std::int32_t PrivacyMaskPosition[kCalyxPrivacyMasks][4];  // corners in the order of the mask's registers
};

// Device type 8. The head has the size of a type-4 block and is not used by the Plexa binding.
struct PLEXA_SETTINGS_STRUCT
{
    CALYX_SETTINGS_STRUCT Head;
    PlexaModeRecord Mode[kPlexaModeRecords];
    PlexaCommon Common;
};

// The Calyx family's view of the image's settings area.
union CALYX_FAMILY_BLOCK
{
    CALYX_SETTINGS_STRUCT Calyx;
    PLEXA_SETTINGS_STRUCT Plexa;
};

// The pages of the Calyx variant on the camera platforms address mode record m at 340 + 300 m,
// with ALCLevel at +16, PeakAverage +20, ALCSpeed +24 and AnalougueSystem +76.
static_assert(sizeof(CALYX_SETTINGS_STRUCT) == 340);
static_assert(sizeof(PlexaModeRecord) == 300);
static_assert(offsetof(PLEXA_SETTINGS_STRUCT, Mode) == 340);
static_assert(offsetof(PlexaModeRecord, CopyMode) == 12);
static_assert(offsetof(PlexaModeRecord, ALCLevel) == 16);
static_assert(offsetof(PlexaModeRecord, PeakAverage) == 20);
static_assert(offsetof(PlexaModeRecord, ALCSpeed) == 24);
static_assert(offsetof(PlexaModeRecord, AnalougueSystem) == 76);
static_assert(offsetof(PlexaModeRecord, OSDAlarmText) == 280);
static_assert(offsetof(PLEXA_SETTINGS_STRUCT, Common) == 340 + 300 * kPlexaModeRecords);
static_assert(sizeof(PlexaCommon) == 208);
static_assert(offsetof(CALYX_SETTINGS_STRUCT, BLCArea) == 136);
static_assert(offsetof(CALYX_SETTINGS_STRUCT, CameraId) == 256);
static_assert(offsetof(CALYX_SETTINGS_STRUCT, Heater) == 328);

// Indexes of the Select flags (one byte per setting) of the type-4 block: 0 to 65.
namespace CalyxSelect {
constexpr int ALCLevel = 0;
constexpr int PeakAverage = 1;
constexpr int ALCSpeed = 2;
constexpr int Shutter = 3;
constexpr int DefaultShutter = 4;
constexpr int FixedShutter = 5;
constexpr int SensitivityUp = 6;
constexpr int Gain = 7;
constexpr int MaxGain = 8;
constexpr int FixedGain = 9;
constexpr int Lunex = 10;
constexpr int DayNightColor = 11;
constexpr int DayNightSwitchLevel = 12;
constexpr int DayNightPriority = 13;
constexpr int DayNightIRContrast = 14;
constexpr int DayNightMonoBurst = 15;
constexpr int AutoBlack = 16;
constexpr int Contour = 18;
constexpr int ContourLevel = 19;
constexpr int DynamicNoiseReduction = 20;
constexpr int DynamicRange = 21;
constexpr int WhiteBalance = 22;
constexpr int ColorSpeed = 23;
constexpr int RGain = 24;
constexpr int GGain = 25;
constexpr int BGain = 26;
constexpr int AutoRedPaint = 27;
constexpr int AutoBluePaint = 28;
constexpr int HoldRedPaint = 29;
constexpr int HoldBluePaint = 30;
constexpr int Saturation = 31;
constexpr int BLCMode = 32;
constexpr int BLCLevel = 33;
constexpr int BLCArea = 34;
constexpr int VMDMode = 35;
constexpr int VMDAreaState = 36;    // + area
constexpr int VMDSensitivity = 40;  // + area
constexpr int VMDArea = 44;         // + area
constexpr int OSDFeedback = 48;
constexpr int CameraId = 49;
constexpr int CameraIdPosition = 50;
constexpr int Synchronization = 51;
constexpr int VerticalPhase = 52;
constexpr int ButtonsMode = 61;
constexpr int Heater = 63;
constexpr int Last = 65;
} // namespace CalyxSelect

// Indexes of the Plexa's Select flags: 54 per mode record from 66, then the common part (444 to
// 477).
namespace PlexaSelect {
constexpr int FirstMode = 66;
constexpr int PerMode = 54;
// Offsets inside one mode's flags.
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
constexpr int DayNightColor = 12;
constexpr int DayNightSwitchLevel = 13;
constexpr int DayNightPriority = 14;
constexpr int DayNightIRContrast = 15;
constexpr int DayNightMonoBurst = 16;
constexpr int AnalougueSystem = 17;
constexpr int WideDynamicRange = 18;
constexpr int AutoBlack = 19;
constexpr int BlackLevel = 20;
constexpr int ContourLevel = 21;
constexpr int DynamicNoiseReduction = 23;
constexpr int DynamicRange = 24;
constexpr int QMXR = 25;
constexpr int WhiteBalance = 26;
constexpr int ColorSpeed = 27;
constexpr int RGain = 28;
constexpr int GGain = 29;
constexpr int BGain = 30;
constexpr int AutoRedPaint = 31;
constexpr int AutoBluePaint = 32;
constexpr int Saturation = 33;
constexpr int HoldRedPaint = 34;
constexpr int HoldBluePaint = 35;
constexpr int WDRBLCMode = 39;
constexpr int VMDMode = 40;
constexpr int VMDAreaState = 41;    // + area
constexpr int VMDSensitivity = 45;  // + area
constexpr int VMDArea = 49;         // + area
constexpr int OSDAlarmText = 53;
constexpr int ModeFlag(int mode, int offset) { return FirstMode + PerMode * mode + offset; }

// The common part.
constexpr int CurrentMode = 444;
constexpr int Synchronization = 445;
constexpr int VerticalPhase = 446;
constexpr int Heater = 447;
constexpr int ButtonsMode = 449;
constexpr int ShowCameraID = 451;
constexpr int TPGPattern = 452;
constexpr int TPGActivate = 453;
constexpr int Notch = 454;
constexpr int TickerBar = 455;
constexpr int CameraId = 460;
constexpr int CameraIdPosition = 461;
constexpr int DisplayModeID = 463;
constexpr int CameraIDBorder = 464;
constexpr int Language = 465;
constexpr int OSDFeedback = 466;
constexpr int PrivacyZonePatterns = 469;
constexpr int PrivacyMaskPosition = 470;  // + mask
constexpr int PrivacyMask = 474;          // + mask
constexpr int Last = 477;
} // namespace PlexaSelect

// The pages address the flags of mode m from 68 + 54 m (ALCLevel) and the synchronisation flags
// at 445 and 446.
static_assert(PlexaSelect::ModeFlag(0, PlexaSelect::ALCLevel) == 68);
static_assert(PlexaSelect::ModeFlag(0, PlexaSelect::PeakAverage) == 69);
static_assert(PlexaSelect::ModeFlag(0, PlexaSelect::ALCSpeed) == 70);
static_assert(PlexaSelect::ModeFlag(0, PlexaSelect::AnalougueSystem) == 83);
static_assert(PlexaSelect::ModeFlag(kPlexaModeRecords, 0) == PlexaSelect::CurrentMode);
static_assert(CalyxSelect::Last + 1 == PlexaSelect::FirstMode);
