// The per-setting steps of the Tarn dome family: each moves one single-valued setting between the
// configuration image and the connected dome (upload: PC to device, download: device to PC), and
// the camera-key steps of the Tarn fixed-camera models.
//
// Every step follows one shape: look the setting up in the model's configuration table (a row
// with State 0 disables the step; no row, no table or a database error leaves it enabled), write
// or read the row of the same stem in the Tarn register map (adapters/TarnRegisters.h) through the
// adapter, and report the result with ReportStepResult. A disabled step returns true and sends,
// stores and reports nothing. A successful upload stores the value it wrote into the ONLINE block
// (the image of the device), whichever block the value came from; a download writes only the
// caller's variable, and only when the read succeeded.
//
// The object holds nothing but the link to the image, so pages and transfers build one where they
// need it: CTarnSteps(image).UploadTarnWhiteBalance(3). Steps block their caller's thread until
// the dome answered or the adapter's wait ran out.
#pragma once

#include "session/blocks/TarnSettings.h"

#include <vector>

class CConfigImage;
class CDeviceSession;
class CTarnAdapter;
class CString;
struct RegisterInfo;

// Which device type a step reports with: the family's own 3, or the connected device's type.
enum class TarnReportType { Family, Online };

// Steps that run only on some main boards of the dome (the session's Tarn board kind).
enum class TarnBoardGate { None, PreComp /* boards 1, 3, 4, 5 */, IpPanel /* board 2 */ };

// X(Stem, setting name, caption id, upload report type, download report type, board gate): the
// plain steps, whose field, register row and step names all carry the stem.
#define VIMCO_TARN_PLAIN_STEPS(X)                                                                     \
    X(WhiteBalance, "WhiteBalance", 211, Family, Family, None)                                        \
    X(GainControl, "GainControl", 217, Family, Family, None)                                          \
    X(MaxGainLevel, "MaxGainLevel", 218, Family, Family, None)                                        \
    X(Sharpness, "Sharpness", 219, Family, Family, None)                                              \
    X(RGain, "RGain", 2616, Family, Family, None)                                                     \
    X(BGain, "BGain", 2617, Family, Family, None)                                                     \
    X(SyncMode, "SyncMode", 220, Family, Family, None)                                                \
    X(LineLockDelay, "LineLockDelay", 223, Family, Family, None)                                      \
    X(ShutterMode, "ShutterMode", 2386, Family, Family, None)                                         \
    X(Shutter, "Shutter", 224, Family, Family, None)                                                  \
    X(AutoSlowShutterMin, "AutoSlowShutterMin", 2367, Family, Family, None)                           \
    X(NightMode, "NightMode", 226, Family, Family, None)                                              \
    X(NightModeThreshold, "NightModeThreshold", 230, Family, Family, None)                            \
    X(NightModeColor, "NightModeColor", 231, Family, Family, None)                                    \
    X(Stabilization, "Stabilization", 232, Family, Family, None)                                      \
    X(CropVideo, "CropVideo", 2373, Family, Family, None)                                             \
    X(BackLightComp, "BackLightComp", 233, Family, Family, None)                                      \
    X(Wiper, "Wiper", 2618, Family, Family, None)                                                     \
    X(WiperWasher, "WiperWasher", 2620, Family, Family, None)                                         \
    X(Washer, "Washer", 2619, Family, Family, None)                                                   \
    X(Illuminator, "Illuminator", 2593, Family, Online, None)                                         \
    X(IlluminatorSetup, "Illuminator Setup", 2636, Online, Online, None)                              \
    X(IRFocusCorrection, "IR Focus Correction", 2642, Online, Online, None)                           \
    X(ThermalImage, "ThermalImage", 2648, Online, Online, None)                                       \
    X(SecondaryVideoChannel, "Secondary Video Channel", 2678, Online, Online, None)                   \
    X(Brightness, "Brightness", 2665, Online, Online, None)                                           \
    X(HolmContrast, "HolmContrast", 2666, Online, Online, None)                                       \
    X(DisplayTestPattern, "DisplayTestPattern", 2672, Online, Online, None)                           \
    X(SpotMeterDisplay, "SpotMeterDisplay", 2668, Online, Online, None)                               \
    X(AGCType, "AGC Type", 2683, Online, Online, None)                                                \
    X(AutoFocus, "AutoFocus", 251, Family, Family, None)                                              \
    X(AutoIris, "AutoIris", 255, Family, Family, None)                                                \
    X(AutoIrisLevel, "AutoIrisLevel", 258, Family, Family, None)                                      \
    X(IrisSpeed, "IrisSpeed", 259, Family, Family, None)                                              \
    X(FocusSpeed, "FocusSpeed", 260, Family, Family, None)                                            \
    X(MaxZoomSpeed, "MaxZoomSpeed", 261, Family, Family, None)                                        \
    X(DigitalZoom, "DigitalZoom", 265, Family, Family, None)                                          \
    X(ZoomPolarity, "ZoomPolarity", 266, Family, Family, None)                                        \
    X(FocusPolarity, "FocusPolarity", 267, Family, Family, None)                                      \
    X(IrisPolarity, "IrisPolarity", 268, Family, Family, None)                                        \
    X(AutoPanSpeed, "AutoPanSpeed", 291, Family, Family, None)                                        \
    X(TourPeriod, "TourPeriod", 292, Family, Family, None)                                            \
    X(PTZFixedSpeed, "PTZFixedSpeed", 293, Family, Family, None)                                      \
    X(Inactivity, "Inactivity", 294, Family, Family, None)                                            \
    X(InactivityPeriod, "InactivityPeriod", 298, Family, Family, None)                                \
    X(Swivex, "Swivex", 299, Family, Family, None)                                                    \
    X(Tracker, "Tracker", 300, Family, Family, None)                                                  \
    X(TrackerCommunication, "TrackerCommunication", 301, Family, Family, None)                        \
    X(CameraHeight, "CameraHeight", 302, Family, Family, None)                                        \
    X(Orientation, "Orientation", 2006, Family, Family, None)                                         \
    X(CustomTourPeriod, "CustomTourPeriod", 2013, Family, Family, None)                               \
    X(FreezeFrame, "FreezeFrame", 2366, Family, Family, None)                                         \
    X(TitleOSD, "TitleOSD", 303, Family, Family, None)                                                \
    X(CameraOSD, "CameraOSD", 304, Family, Family, None)                                              \
    X(Language, "Language", 305, Family, Family, None)                                                \
    X(DisplayPosition, "DisplayPosition", 306, Family, Family, None)                                  \
    X(OSDBrightness, "OSDBrightness", 307, Family, Family, None)                                      \
    X(Password, "Password", 331, Family, Family, None)                                                \
    X(Address, "Address", 332, Family, Family, None)                                                  \
    X(BaudRate, "BaudRate", 333, Family, Family, None)                                                \
    X(AutoBaud, "AutoBaud", 2003, Family, Family, None)                                               \
    X(PreComp, "Pre-Comp", 2368, Family, Family, PreComp)                                             \
    X(AudioVarrel, "AudioVarrel", 2374, Family, Family, IpPanel)                                      \
    X(ThermalAddress, "Thermal Address", 2675, Online, Online, None)                                  \
    X(MultiAlarmIOSupprt, "MultiAlarmIOSupprt", 2631, Online, Online, None)                           \
    X(WideDynamicRange, "WideDynamicRange", 2410, Family, Family, None)                               \
    X(SeekroSensitivity, "SeekroSensitivity", 2411, Family, Family, None)                             \
    X(SeekroTimeout, "SeekroTimeout", 2442, Family, Family, None)                                     \
    X(SeekroTimeoutPeriod, "SeekroTimeoutPeriod", 2443, Family, Family, None)

// X(Stem, setting name, caption id, member): the camera keys of the fixed-camera models. Steps are
// UploadTarnCamera<Stem> and DownloadTarnCamera<Stem>, the register row Camera<Stem>; they always
// report with the family's type 3.
#define VIMCO_TARN_CAMERA_STEPS(X)                                                                    \
    X(ALCLevel, "ALCLevel", 2136, ALCLevel)                                                           \
    X(Shutter, "Shutter", 421, ShutterMode)                                                           \
    X(FixedShutter, "FixedShutter", 426, Shutter)                                                     \
    X(SensitivityUp, "SensitivityUp", 427, SensitivityUp)                                             \
    X(FixedGain, "FixedGain", 433, FixedGain)                                                         \
    X(Lunex, "Lunex", 434, Lunex)                                                                     \
    X(NightModeThreshold, "NightModeThreshold", 230, CameraNightModeThreshold)                        \
    X(Sharpness, "Sharpness", 219, CameraSharpness)                                                   \
    X(DynamicNoiseReduction, "DynamicNoiseReduction", 457, DynamicNoiseReduction)                     \
    X(DynamicRange, "DynamicRange", 460, DynamicRange)                                                \
    X(MotionDetection, "MotionDetection", 2379, MotionDetection)

class CTarnSteps
{
public:
    // Caption ids of the steps that are not in the lists above.
    static constexpr int kCaptionNoiseReductionMode = 2689;
    static constexpr int kCaptionNoiseReductionLevel = 2690;
    static constexpr int kCaptionPerformFFC = 2663;
    static constexpr int kCaptionAlarmInputOutputNumber = 2630;
    static constexpr int kCaptionErrorOccurred = 829;
    // Registers of the noise reduction (group 0x40), which the adapter has no accessors for.
    static constexpr int kRegNoiseReductionMode = 0x280;
    static constexpr int kRegNoiseReductionLevel = 0x281;

    explicit CTarnSteps(CConfigImage& image);

    CConfigImage& Image() const { return m_image; }

#define VIMCO_TARN_DECLARE_STEP(Stem, ...)                                                            \
    bool UploadTarn##Stem(int value);                                                                 \
    bool DownloadTarn##Stem(int* value);
    VIMCO_TARN_PLAIN_STEPS(VIMCO_TARN_DECLARE_STEP)
#undef VIMCO_TARN_DECLARE_STEP
#define VIMCO_TARN_DECLARE_CAMERA_STEP(Stem, ...)                                                     \
    bool UploadTarnCamera##Stem(int value);                                                           \
    bool DownloadTarnCamera##Stem(int* value);
    VIMCO_TARN_CAMERA_STEPS(VIMCO_TARN_DECLARE_CAMERA_STEP)
#undef VIMCO_TARN_DECLARE_CAMERA_STEP

    // The page's one-shot wiper button: the same setting through the adapter's second setter.
    bool UploadTarnWiper2(int value);
    // No setting name: always run, whatever the model's table says.
    bool UploadTarnNoiseReductionMode(int value);
    bool DownloadTarnNoiseReductionMode(int* value);
    bool UploadTarnNoiseReductionLevel(int value);
    bool DownloadTarnNoiseReductionLevel(int* value);
    // The flat-field correction command; nothing is stored.
    bool UploadTarnPerformFFC();
    // Read only.
    bool DownloadTarnAlarmInputOutputNumber(int* value);

    // The family's failure notice, called by ReportStepResult after a failed step: a modeless
    // error message with the status line, only while the connected device is in view, the main
    // window exists and no bulk or list transfer runs. Always true; the caption is not used.
    static bool ReportTarnStepFailure(CConfigImage& image, int captionId, const CString& text);

    // An error reply that came after its write had counted as done: reported as that setting's
    // upload failure when a Tarn step wrote the register for this image. False when no Tarn write
    // waits on it. (The image's adapters hand it every late error reply themselves.)
    bool ReportLateWriteFailure(int group, int reg, int errorCode);

    // Every setting name the steps look up in the model's configuration table.
    static std::vector<const char*> SettingNames();

    struct Key;

protected:
    CDeviceSession* session() const;
    CTarnAdapter* adapter() const;
    TARN_SETTINGS_STRUCT& online() const;
    int reportType(TarnReportType type) const;
    bool enabled(const char* settingName) const;
    bool boardAllows(TarnBoardGate gate) const;
    void report(TarnReportType type, int captionId, int result);
    bool upload(const Key& key, int value);
    bool download(const Key& key, int* value);
    void rememberWrite(const RegisterInfo& row, int deviceType, int caption);
    void forgetWrite(const RegisterInfo& row);

    CConfigImage& m_image;

private:
};
