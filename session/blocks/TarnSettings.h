// The settings block of the Tarn dome family (device types 3, 13, 17, 22, 23 and 27) and its
// Select-flag indexes. Every part of the program addresses the block by member name; the
// configuration file writes and reads it member by member, so no code depends on offsets into it.
// The block lives in the configuration image's settings area, which it must fit.
#pragma once

#include <cstdint>

namespace tarn {

constexpr int kScenes = 99;            // prepositions; Holm Z41 Vezodod devices use the first 64
constexpr int kVezododScenes = 64;
constexpr int kPrivacyMasks = 24;
constexpr int kVirtualMasks = 24;
constexpr int kRegions = 10;           // regions of interest
constexpr int kSectors = 16;
constexpr int kCustomTourSlots = 50;
constexpr int kAlarmInputs = 12;
constexpr int kAlarmOutputs = 12;
constexpr int kAlarmRules = 12;
constexpr int kRuleOutputPeriods = 4;
constexpr int kTitleSize = 21;         // 20 characters and the terminator
constexpr int kCustomLanguageNameSize = 17;
constexpr int kPrivacyMaskDataSize = 48;
constexpr int kMaskDataSize = 46;      // virtual masks and regions of interest
constexpr int kPositionSize = 32;      // tour starting positions and auto-pan limits
constexpr int kEmptyRulePeriod = 16;   // an alarm-rule output period of 16 is an empty entry
constexpr int kAllAlarmLines = 65535;  // rule input and output masks: every line

// The size of the configuration image's settings area, which the block shares with the other
// families.
constexpr int kSettingsAreaSize = 12208;

} // namespace tarn

// Every numeric member holds the device's 16-bit register value or a code as a signed 32-bit
// integer; texts are NUL-terminated; byte runs are records as the device sends them. Element i of
// an array belongs to the device's object number i + 1.
struct TARN_SETTINGS_STRUCT
{
    // Camera and housing.
    std::int32_t WhiteBalance;
    std::int32_t GainControl;
    std::int32_t MaxGainLevel;
    std::int32_t Sharpness;
    std::int32_t RGain;
    std::int32_t BGain;
    std::int32_t SyncMode;
    std::int32_t LineLockDelay;
    std::int32_t Shutter;                    // the fixed shutter ("FixedShutter") of the fixed-camera models
    std::int32_t NightMode;
    std::int32_t NightModeThreshold;
    std::int32_t NightModeColor;
    std::int32_t Stabilization;
    std::int32_t BackLightComp;
    std::int32_t WideDynamicRange;
    std::int32_t AutoSlowShutterMin;
    std::int32_t Wiper;
    std::int32_t WiperWasher;
    std::int32_t Washer;
    std::int32_t Illuminator;
    std::int32_t IlluminatorSetup;           // setting "Illuminator Setup"
    std::int32_t IRFocusCorrection;          // setting "IR Focus Correction"
    // Lens.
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
    // Pan and tilt behaviour, tracking.
    std::int32_t AutoPanSpeed;
    std::int32_t TourPeriod;
    std::int32_t PTZFixedSpeed;
    std::int32_t Inactivity;
    std::int32_t InactivityPeriod;
    std::int32_t Swivex;
    std::int32_t Tracker;
    std::int32_t TrackerCommunication;
    std::int32_t CameraHeight;
    std::int32_t SeekroSensitivity;
    std::int32_t SeekroTimeout;              // setting "SeekroTimeOut"
    std::int32_t SeekroTimeoutPeriod;        // setting "SeekroTimeOutPeriod"
    // On-screen display and mounting.
    std::int32_t TitleOSD;
    std::int32_t CameraOSD;
    std::int32_t Language;
    std::int32_t DisplayPosition;
    std::int32_t OSDBrightness;
    std::int32_t Orientation;
    // Prepositions (setting names begin with "Scene").
    char SceneTitle[tarn::kScenes][tarn::kTitleSize];
    std::int32_t SceneInTour[tarn::kScenes];
    std::int32_t SceneStored[tarn::kScenes];
    std::int32_t ScenePanPosition[tarn::kScenes];
    std::int32_t SceneTiltPosition[tarn::kScenes];
    std::int32_t SceneZoomPosition[tarn::kScenes];
    std::int32_t SceneGainSetting[tarn::kScenes];
    std::int32_t SceneBLC[tarn::kScenes];
    std::int32_t SceneManualFocus[tarn::kScenes];
    std::int32_t SceneVCAMode[tarn::kScenes];
    std::int32_t SceneROI[tarn::kScenes];
    std::int32_t SceneFocusPosition[tarn::kScenes];
    std::int32_t SceneIrisPosition[tarn::kScenes];
    // Privacy masks, virtual masks, regions of interest.
    std::int32_t PrivacyMaskStored[tarn::kPrivacyMasks];
    std::int32_t PrivacyMaskPanPosition[tarn::kPrivacyMasks];
    std::int32_t PrivacyMaskTiltPosition[tarn::kPrivacyMasks];
    std::int32_t PrivacyMaskZoomPosition[tarn::kPrivacyMasks];
    std::int32_t PrivacyMaskHeight[tarn::kPrivacyMasks];
    std::int32_t PrivacyMaskWidth[tarn::kPrivacyMasks];
    std::int32_t PrivacyMaskPanPosWideAngle[tarn::kPrivacyMasks];
    std::int32_t PrivacyMaskTiltPosWideAngle[tarn::kPrivacyMasks];
    std::int32_t PrivacyMaskStyle[tarn::kPrivacyMasks];
    unsigned char PrivacyMaskData[tarn::kPrivacyMasks][tarn::kPrivacyMaskDataSize];
    std::int32_t VirtualMaskStored[tarn::kVirtualMasks];
    unsigned char VirtualMaskData[tarn::kVirtualMasks][tarn::kMaskDataSize];
    std::int32_t ROIStored[tarn::kRegions];
    unsigned char ROIData[tarn::kRegions][tarn::kMaskDataSize];
    // Recorded tours A and B; their position records lie in the image's data-block lists.
    unsigned char TourAStartingPosition[tarn::kPositionSize];
    unsigned char TourBStartingPosition[tarn::kPositionSize];
    std::int32_t TourASize;
    std::int32_t TourBSize;
    // Sectors.
    char SectorTitle[tarn::kSectors][tarn::kTitleSize];
    std::int32_t SectorBlanking[tarn::kSectors];
    // Communication and the custom tour.
    std::int32_t Password;
    std::int32_t Address;
    std::int32_t BaudRate;                   // baud code: 0 9600, 1 19200, 2 38400, 4 2400, 5 4800, other 57600
    std::int32_t AutoBaud;
    std::int32_t CustomTourPeriod;
    std::int32_t CustomTourSlot[tarn::kCustomTourSlots];
    std::int32_t CustomTourCount;            // valid slots, 0 to 50
    // Alarm inputs, outputs and rules.
    std::int32_t InputAlarmType[tarn::kAlarmInputs];
    std::int32_t InputAlarmData[tarn::kAlarmInputs];
    std::int32_t OutputAlarmType[tarn::kAlarmOutputs];
    std::int32_t OutputAlarmData[tarn::kAlarmOutputs];
    std::int32_t AlarmRuleEnabled[tarn::kAlarmRules];
    std::int32_t AlarmRuleOutputPeriod[tarn::kAlarmRules][tarn::kRuleOutputPeriods];
    std::int32_t AlarmRuleInputs[tarn::kAlarmRules];
    std::int32_t AlarmRuleOutputs[tarn::kAlarmRules];
    // Further camera settings; FixedGain to MotionDetection (with Shutter) are the camera keys of
    // the fixed-camera models.
    std::int32_t FreezeFrame;
    std::int32_t PreComp;                    // setting "Pre-Comp"
    std::int32_t CropVideo;
    std::int32_t AudioVarrel;
    std::int32_t FixedGain;
    std::int32_t ALCLevel;
    std::int32_t ShutterMode;                // the shutter ("Shutter") of the fixed-camera models
    std::int32_t SensitivityUp;
    std::int32_t CameraSharpness;            // "Sharpness" of the fixed-camera models
    std::int32_t Lunex;
    std::int32_t CameraNightModeThreshold;   // "NightModeThreshold" of the fixed-camera models
    std::int32_t DynamicNoiseReduction;
    std::int32_t DynamicRange;
    std::int32_t MotionDetection;
    // Custom OSD language, auto-pan limits, low pressure.
    std::int32_t CustomLanguage;
    char CustomLanguageName[tarn::kCustomLanguageNameSize];
    unsigned char AutoPanRightLimit[tarn::kPositionSize];
    unsigned char AutoPanLeftLimit[tarn::kPositionSize];
    std::int32_t LowPressure;
    // Bits 8-15 the number of alarm inputs, bits 0-7 the number of outputs.
    std::int32_t AlarmInputOutputNumber;
    // Multi-alarm support; the Holm thermal and Fenn models.
    std::int32_t MultiAlarmIOSupprt;
    std::int32_t ThermalImage;
    std::int32_t Brightness;
    std::int32_t HolmContrast;
    std::int32_t SpotMeterDisplay;
    std::int32_t DisplayTestPattern;
    std::int32_t ThermalAddress;             // setting "Thermal Address"
    std::int32_t SecondaryVideoChannel;      // setting "Secondary Video Channel"
    std::int32_t AGCType;                    // setting "AGC Type"
    std::int32_t NoiseReductionMode;
    std::int32_t NoiseReductionLevel;

    // --- Kept by the program, not settings of the device ---
    // The alarm rules' on/off states (1 = on) as the dome's events report them; the Tarn adapter
    // writes them in the online block.
    unsigned char AlarmRuleState[tarn::kAlarmRules];
    // Set when the scenes, the sectors and the custom tour of the device have been read.
    unsigned char ScenesRead;
    unsigned char SectorsRead;
    unsigned char CustomTourRead;
};
static_assert(sizeof(TARN_SETTINGS_STRUCT) <= tarn::kSettingsAreaSize,
              "the Tarn block must fit the configuration image's settings area");

// Select-flag index of each member (of element 0 for arrays: element i uses the index + i). The
// indexes are fixed: they are not in member order, and some members share one flag.
namespace TarnFlag {
constexpr int WhiteBalance = 0;
constexpr int GainControl = 1;
constexpr int MaxGainLevel = 2;
constexpr int Sharpness = 3;                 // also CameraSharpness
constexpr int RGain = 4;
constexpr int BGain = 5;
constexpr int SyncMode = 6;
constexpr int LineLockDelay = 7;
constexpr int Shutter = 8;
constexpr int NightMode = 9;
constexpr int NightModeThreshold = 10;
constexpr int NightModeColor = 11;
constexpr int Stabilization = 12;
constexpr int BackLightComp = 13;
constexpr int WideDynamicRange = 14;
constexpr int AutoSlowShutterMin = 15;
constexpr int Wiper = 16;
constexpr int WiperWasher = 17;
constexpr int Washer = 18;
constexpr int Illuminator = 19;
constexpr int IlluminatorSetup = 20;
constexpr int IRFocusCorrection = 21;
constexpr int AutoFocus = 22;
constexpr int AutoIris = 23;
constexpr int AutoIrisLevel = 24;
constexpr int IrisSpeed = 25;
constexpr int FocusSpeed = 26;
constexpr int MaxZoomSpeed = 27;
constexpr int DigitalZoom = 28;
constexpr int ZoomPolarity = 29;
constexpr int FocusPolarity = 30;
constexpr int IrisPolarity = 31;
constexpr int AutoPanSpeed = 32;
constexpr int TourPeriod = 33;
constexpr int PTZFixedSpeed = 34;
constexpr int Inactivity = 35;
constexpr int InactivityPeriod = 36;
constexpr int Swivex = 37;
constexpr int Tracker = 38;
constexpr int TrackerCommunication = 39;
constexpr int CameraHeight = 40;
constexpr int AutoPanLeftLimit = 41;
constexpr int AutoPanRightLimit = 42;
constexpr int TitleOSD = 43;
constexpr int CameraOSD = 44;
constexpr int Language = 45;
constexpr int DisplayPosition = 46;
constexpr int OSDBrightness = 47;
constexpr int Orientation = 48;
constexpr int SceneTitle = 49;
constexpr int SceneInTour = 148;
constexpr int SceneStored = 247;
constexpr int ScenePanPosition = 346;
constexpr int SceneTiltPosition = 445;
constexpr int SceneZoomPosition = 544;
constexpr int SceneGainSetting = 643;
constexpr int SceneBLC = 742;
constexpr int SceneManualFocus = 841;
constexpr int SceneVCAMode = 940;
constexpr int SceneROI = 1039;
constexpr int SceneFocusPosition = 1138;
constexpr int SceneIrisPosition = 1237;
constexpr int PrivacyMaskStored = 1336;
// 1360-1527 are reserved.
constexpr int PrivacyMaskData = 1528;
constexpr int PrivacyMaskStyle = 1552;
constexpr int VirtualMaskStored = 1576;
constexpr int VirtualMaskData = 1600;
constexpr int ROIStored = 1624;
constexpr int ROIData = 1634;
constexpr int TourA = 1644;                  // TourAStartingPosition with TourASize
constexpr int TourB = 1645;                  // TourBStartingPosition with TourBSize
constexpr int SectorTitle = 1646;
constexpr int SectorBlanking = 1662;
constexpr int Password = 1678;
constexpr int Address = 1679;
constexpr int BaudRate = 1680;
constexpr int AutoBaud = 1681;
constexpr int CustomTourPeriod = 1682;
constexpr int CustomTour = 1683;             // CustomTourSlot and CustomTourCount, one flag
constexpr int InputAlarmType = 1684;
constexpr int InputAlarmData = 1696;
constexpr int OutputAlarmType = 1708;
constexpr int OutputAlarmData = 1720;
constexpr int AlarmRuleEnabled = 1732;
// 1744-1755 are reserved.
constexpr int AlarmRuleOutputPeriod = 1756;  // one flag per rule
constexpr int AlarmRuleInputs = 1768;
constexpr int AlarmRuleOutputs = 1780;
constexpr int FreezeFrame = 1792;
constexpr int PreComp = 1793;
constexpr int CropVideo = 1794;
constexpr int AudioVarrel = 1795;
constexpr int FixedGain = 1796;
constexpr int ALCLevel = 1797;
constexpr int ShutterMode = 1798;
constexpr int SensitivityUp = 1799;
// 1800 is reserved.
constexpr int Lunex = 1801;
constexpr int CameraNightModeThreshold = 1802;
constexpr int DynamicNoiseReduction = 1803;
constexpr int DynamicRange = 1804;
constexpr int MotionDetection = 1805;
constexpr int SeekroSensitivity = 1806;
constexpr int CustomLanguage = 1807;
constexpr int CustomLanguageName = 1808;
constexpr int SeekroTimeout = 1809;
constexpr int SeekroTimeoutPeriod = 1810;
constexpr int LowPressure = 1811;
// 1812 is reserved; AlarmInputOutputNumber has no flag. What a loaded file lacked of it is kept
// under that reserved index, which no transfer consults, so that a save fills it with its default.
constexpr int AlarmInputOutputNumberGap = 1812;
constexpr int MultiAlarmIOSupprt = 1813;
constexpr int ThermalImage = 1814;
constexpr int SecondaryVideoChannel = 1815;
constexpr int Brightness = 1816;
constexpr int HolmContrast = 1817;
constexpr int SpotMeterDisplay = 1818;
constexpr int DisplayTestPattern = 1819;
constexpr int ThermalAddress = 1820;
constexpr int AGCType = 1821;
constexpr int NoiseReductionMode = 1822;
constexpr int NoiseReductionLevel = 1823;
} // namespace TarnFlag
