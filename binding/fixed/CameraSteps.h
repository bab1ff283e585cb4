// The per-setting steps of the fixed cameras: each moves one setting between the configuration
// image and the connected camera (upload: image to device, download: device to image), gated by
// the model's configuration table and the binding flags, and reports one result line.
//
// Every step follows the same pattern: family gates (first-series, day/night), the configuration
// entry (a row with State 0 disables the step; no row or no table leaves it enabled), one adapter
// call, on a successful upload the mirror store into the ONLINE image (the image that mirrors the
// device), and ReportStepResult. A disabled step returns true and reports nothing. Steps never
// select the camera mode themselves: the adapter does while its AutoModeSelect is set, the bulk
// transfers select it explicitly.
//
// The steps work on a configuration image; the object itself holds nothing but the links, so the
// pages and the transfers build one where they need it: CCameraSteps(image).UploadCameraGain(m, v).
#pragma once

#include "adapters/AppAdapter.h"
#include "session/blocks/CameraSettings.h"

class CConfigImage;
class CCameraAdapter;
class CDeviceSession;
class CString;

// Caption ids of the fixed-camera status lines and notices.
namespace CameraCaption {
constexpr int CurrentMode = 661;
constexpr int WhiteBalance = 481;
constexpr int ColorSpeed = 485;
constexpr int RGain = 489;
constexpr int GGain = 490;
constexpr int BGain = 491;
constexpr int Saturation = 492;
constexpr int VerticalPhase = 576;
constexpr int HorizontalPhase = 577;
constexpr int SubCarrierPhase = 578;
constexpr int BLCArea = 514;
constexpr int VMDArea = 541;
constexpr int PrivacyMaskPosition = 2540;
constexpr int ErrorOccurred = 829;
constexpr int MonochromeNotice = 1000;
constexpr int PhaseNotice = 1001;
constexpr int MenuOpenNotice = 1002;
} // namespace CameraCaption

class CCameraSteps
{
public:
    explicit CCameraSteps(CConfigImage& image);

    CConfigImage& Image() const { return m_image; }

    // --- Defaults and restore commands ------------------------------------------------------------
    // The built-in defaults of the chosen image's camera block (whole, one mode record, the common
    // part); each points the image's current block at it first. A mode out of 0 to 6 does nothing.
    void SetCameraDefaults(bool online);
    void SetTravDefaults(bool online);
    void SetCameraModeDefaults(int mode, bool online);
    void SetCameraQuarnModeDefaults(int mode, bool online);
    void SetCameraCommonDefaults(bool online);
    // The camera's own commands: its factory defaults, the defaults of one mode.
    bool RestoreCameraFactoryDefaults();
    bool ResetCameraModeDefaults(int mode);

    // --- Mode operations ------------------------------------------------------------------------
    bool UploadCameraCurrentMode(int mode);
    bool GetCameraCurrentMode(int& mode);
    void SetCameraAutoModeSelect(bool on);
    // Selects the mode in group 0x40 and then 0x80 (both are sent); true when both succeeded.
    bool SelectCameraMode(int mode);
    // Rux cameras only: the mode-transfer bracket (register 0x172 of group 0x20).
    bool BeginCameraModeTransfer();
    bool EndCameraModeTransfer();

    // --- Per-mode steps (mode 0 to 6) -------------------------------------------------------------
    bool UploadCameraModeId(int mode, const char* text);
    bool DownloadCameraModeId(int mode, char* buffer, int size);
    bool UploadCameraCopyMode(int mode, int value);
#define VIMCO_CAMERA_MODE_STEP(Name) \
    bool UploadCamera##Name(int mode, int value); \
    bool DownloadCamera##Name(int mode, int& value);
    VIMCO_CAMERA_MODE_STEP(ALCLevel)
    VIMCO_CAMERA_MODE_STEP(PeakAverage)
    VIMCO_CAMERA_MODE_STEP(ALCSpeed)
    VIMCO_CAMERA_MODE_STEP(Shutter)
    VIMCO_CAMERA_MODE_STEP(DefaultShutter)
    VIMCO_CAMERA_MODE_STEP(FixedShutter)
    VIMCO_CAMERA_MODE_STEP(SensitivityUp)
    VIMCO_CAMERA_MODE_STEP(Gain)
    VIMCO_CAMERA_MODE_STEP(MaxGain)
    VIMCO_CAMERA_MODE_STEP(FixedGain)
    VIMCO_CAMERA_MODE_STEP(Lunex)
    VIMCO_CAMERA_MODE_STEP(DayNightColor)
    VIMCO_CAMERA_MODE_STEP(DayNightSwitchLevel)
    VIMCO_CAMERA_MODE_STEP(DayNightSwitchDelay)
    VIMCO_CAMERA_MODE_STEP(DayNightPriority)
    VIMCO_CAMERA_MODE_STEP(DayNightIRContrast)
    VIMCO_CAMERA_MODE_STEP(DayNightMonoBurst)
    VIMCO_CAMERA_MODE_STEP(DayNightSwitchLevelPhoto)
    VIMCO_CAMERA_MODE_STEP(Illuminator)
    VIMCO_CAMERA_MODE_STEP(IlluminatorIntensity)
    VIMCO_CAMERA_MODE_STEP(AnalougueSystem)
    VIMCO_CAMERA_MODE_STEP(WideDynamicRange)
    VIMCO_CAMERA_MODE_STEP(AutoBlack)
    VIMCO_CAMERA_MODE_STEP(BlackLevel)
    VIMCO_CAMERA_MODE_STEP(Contour)
    VIMCO_CAMERA_MODE_STEP(ContourLevel)
    VIMCO_CAMERA_MODE_STEP(EnhanceContrast)
    VIMCO_CAMERA_MODE_STEP(3DNoiseReduction)
    VIMCO_CAMERA_MODE_STEP(2DNoiseReduction)
    VIMCO_CAMERA_MODE_STEP(DynamicNoiseReduction)
    VIMCO_CAMERA_MODE_STEP(DynamicRange)
    VIMCO_CAMERA_MODE_STEP(QMXR)
    VIMCO_CAMERA_MODE_STEP(WhiteBalance)
    VIMCO_CAMERA_MODE_STEP(ColorSpeed)
    VIMCO_CAMERA_MODE_STEP(RGain)
    VIMCO_CAMERA_MODE_STEP(GGain)
    VIMCO_CAMERA_MODE_STEP(BGain)
    VIMCO_CAMERA_MODE_STEP(AutoRedPaint)
    VIMCO_CAMERA_MODE_STEP(AutoBluePaint)
    VIMCO_CAMERA_MODE_STEP(HoldRedPaint)
    VIMCO_CAMERA_MODE_STEP(HoldBluePaint)
    VIMCO_CAMERA_MODE_STEP(Saturation)
    VIMCO_CAMERA_MODE_STEP(BLCMode)
    VIMCO_CAMERA_MODE_STEP(WDRBLCMode)
    VIMCO_CAMERA_MODE_STEP(BLCLevel)
    VIMCO_CAMERA_MODE_STEP(VMDMode)
    VIMCO_CAMERA_MODE_STEP(DigitalZoom)
    VIMCO_CAMERA_MODE_STEP(ZoomStabilization)
    VIMCO_CAMERA_MODE_STEP(DigitalRate)
#undef VIMCO_CAMERA_MODE_STEP
    // Area 0 to 3 after the mode.
    bool UploadCameraVMDAreaState(int mode, int area, int value);
    bool DownloadCameraVMDAreaState(int mode, int area, int& value);
    bool UploadCameraVMDSensitivity(int mode, int area, int value);
    bool DownloadCameraVMDSensitivity(int mode, int area, int& value);
    bool UploadCameraOSDAlarmText(int mode, int area, const char* text);
    bool DownloadCameraOSDAlarmText(int mode, int area, char* buffer, int size);
    // Rectangles (edges 0 to 3); all four edges are sent even when one fails.
    bool UploadCameraBLCArea(int mode, int e0, int e1, int e2, int e3);
    bool DownloadCameraBLCArea(int mode, int& e0, int& e1, int& e2, int& e3);
    bool UploadCameraVMDArea(int mode, int area, int e0, int e1, int e2, int e3);
    bool DownloadCameraVMDArea(int mode, int area, int& e0, int& e1, int& e2, int& e3);

    // --- Common steps -------------------------------------------------------------------------------
    bool UploadCameraCameraId(const char* text);
    bool DownloadCameraCameraId(char* buffer, int size);
#define VIMCO_CAMERA_COMMON_STEP(Name) \
    bool UploadCamera##Name(int value); \
    bool DownloadCamera##Name(int& value);
    VIMCO_CAMERA_COMMON_STEP(CameraIdPosition)
    VIMCO_CAMERA_COMMON_STEP(Synchronization)
    VIMCO_CAMERA_COMMON_STEP(VerticalPhase)
    VIMCO_CAMERA_COMMON_STEP(HorizontalPhase)
    VIMCO_CAMERA_COMMON_STEP(SubCarrierPhase)
    VIMCO_CAMERA_COMMON_STEP(AlarmOutSelect)
    VIMCO_CAMERA_COMMON_STEP(AlarmOutRelay)
    VIMCO_CAMERA_COMMON_STEP(AlarmOutContact)
    VIMCO_CAMERA_COMMON_STEP(AlarmInActive)
    VIMCO_CAMERA_COMMON_STEP(AlarmInAction)
    VIMCO_CAMERA_COMMON_STEP(CableCompType)
    VIMCO_CAMERA_COMMON_STEP(CableCompLevel)
    VIMCO_CAMERA_COMMON_STEP(OSDFeedback)
    VIMCO_CAMERA_COMMON_STEP(ButtonsMode)
    VIMCO_CAMERA_COMMON_STEP(SyncIn)
    VIMCO_CAMERA_COMMON_STEP(ShowCameraID)
    VIMCO_CAMERA_COMMON_STEP(TPGPattern)
    VIMCO_CAMERA_COMMON_STEP(TPGActivate)
    VIMCO_CAMERA_COMMON_STEP(VideoBlank)
    VIMCO_CAMERA_COMMON_STEP(Notch)
    VIMCO_CAMERA_COMMON_STEP(TickerBar)
    VIMCO_CAMERA_COMMON_STEP(DisplayAGC)
    VIMCO_CAMERA_COMMON_STEP(DisplayShutter)
    VIMCO_CAMERA_COMMON_STEP(DisplayGamma)
    VIMCO_CAMERA_COMMON_STEP(DisplayWBPixels)
    VIMCO_CAMERA_COMMON_STEP(DisplayMacAddress)
    VIMCO_CAMERA_COMMON_STEP(DisplayModeID)
    VIMCO_CAMERA_COMMON_STEP(CameraIDBorder)
    VIMCO_CAMERA_COMMON_STEP(Language)
    VIMCO_CAMERA_COMMON_STEP(PrivacyZonePatterns)
    VIMCO_CAMERA_COMMON_STEP(CombiFlip)
    VIMCO_CAMERA_COMMON_STEP(Heater)
#undef VIMCO_CAMERA_COMMON_STEP
    // Download only.
    bool DownloadCameraDetectedSynchronization(int& value);
    bool DownloadCameraShowMacAddress(int& value);
    bool DownloadCameraActualShutter(int& value);
    bool DownloadCameraActualAGC(int& value);
    // Per privacy mask 0 to 14.
    bool UploadCameraPrivacyZonePatternsArea(int value, int mask);
    bool DownloadCameraPrivacyZonePatternsArea(int& value, int mask);
    bool UploadCameraPrivacyMosaic(int value, int mask);
    bool DownloadCameraPrivacyMosaic(int& value, int mask);
    bool UploadCameraPrivacyMask(int value, int mask);
    bool DownloadCameraPrivacyMask(int& value, int mask);
    // A mask's four corners (x, y pairs) and its rectangle (edges 0 to 3).
    bool UploadCameraPrivacyMaskPolygon(int mask, const int coordinates[8]);
    bool DownloadCameraPrivacyMaskPolygon(int mask, int coordinates[8]);
    bool UploadCameraPrivacyMaskRect(int mask, const int edges[4]);
    bool DownloadCameraPrivacyMaskRect(int mask, int edges[4]);

    // The notice of a failed step (device types 2, 9, 10): a modeless message dialog, only while
    // the connected device is in view, a main window exists and no bulk transfer runs.
    static bool ReportCameraStepFailure(CConfigImage& image, int captionId, const CString& line);

    // The list value of the camera's "Mono" alarm action, which the device knows as 100.
    int MonoAlarmActionValue() const;

protected:
    CDeviceSession* session() const;
    CCameraAdapter* adapter() const;
    int onlineDeviceType() const;
    CAMERA_SETTINGS_STRUCT& online() const;
    // The configuration entry of a setting: false when a row with State 0 disables it.
    bool enabled(const char* settingName) const;
    bool firstSeriesGate() const;  // true: skip (first-series camera)
    bool dayNightGate() const;     // true: skip (not a day/night camera)
    void report(int captionId, int result, int index);
    // The write of a setting whose late error reply is to be reported, and its end by a read.
    void RememberWrite(const char* setting, int captionId, int index);
    // The last write failed for want of its reply: the device may still refuse it late, and the
    // refusal then names the reason.
    static bool ReplyMayComeLate() { return CAppAdapter::LastOutcome() == RequestOutcome::NoReply; }
    void ForgetWrite(const char* setting);
    // Predicates of the session, false without one.
    bool isQuarnVantor(bool online) const;
    bool isRux(bool online) const;

    CConfigImage& m_image;

private:
    struct ModeKey;
    struct CommonKey;
    bool uploadModeKey(const ModeKey& key, int mode, int value);
    bool downloadModeKey(const ModeKey& key, int mode, int& value);
    bool uploadCommonKey(const CommonKey& key, int value);
    bool downloadCommonKey(const CommonKey& key, int& value);
};
