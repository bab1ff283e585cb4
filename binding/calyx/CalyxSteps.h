// The per-setting steps of the Calyx compact domes (device type 4) and of their Plexa variant
// (device type 8): each moves one setting between the configuration image and the connected
// device (upload: PC to device, download: device to PC) and reports one status line.
//
// Every step has the same shape: the model gates (B: skipped for a basic model; W: skipped unless
// the model has a wide dynamic range), the configuration entry (a row with State 0 disables the
// step; no row or no table leaves it enabled), one adapter call, after a successful upload the
// store of the value into the image, and ReportStepResult. A gated or disabled step returns true
// and reports nothing; a download writes only the caller's variable, and only when the read
// succeeded.
//
// Where an upload stores: with a type-4 device in view, into the online type-4 block; with a Plexa
// in view, into the current settings block (the one the last bulk transfer or defaults fill
// pointed at), per-mode fields into the record of the step's mode. A field that only one of the
// blocks has always goes to that block.
//
// The object holds nothing but the links, so the pages and the transfers build one where they
// need it: CCalyxSteps(image).UploadCalyxALCLevel(value, mode). The defaults of both blocks are
// operations of the same object.
#pragma once

#include "session/blocks/CalyxSettings.h"

class CConfigImage;
class CCalyxAdapter;
class CDeviceSession;
class CString;

// Caption ids of the Calyx status lines and notices.
namespace CalyxCaption {
constexpr int CurrentMode = 661;
constexpr int ModeId = 381;
constexpr int WhiteBalance = 2198;
constexpr int ColorSpeed = 2202;
constexpr int RGain = 2206;
constexpr int GGain = 2207;
constexpr int BGain = 2208;
constexpr int Saturation = 2209;
constexpr int VerticalPhase = 2243;
constexpr int HorizontalPhase = 2244;
constexpr int SubCarrierPhase = 2245;
constexpr int BLCArea = 2213;
constexpr int VMDArea = 2224;
constexpr int PrivacyMaskPosition = 2540;
constexpr int ErrorOccurred = 829;
constexpr int MonochromeNotice = 2356;
constexpr int MenuOpenNotice = 2357;
constexpr int PhaseNotice = 2358;
} // namespace CalyxCaption

// The Calyx family's blocks of one settings image.
CALYX_SETTINGS_STRUCT& CalyxBlock(CConfigImage& image, bool online);
PLEXA_SETTINGS_STRUCT& PlexaBlock(CConfigImage& image, bool online);

class CCalyxSteps
{
public:
    // Read buffers of the texts (with their terminating zero).
    static constexpr int kModeIdBuffer = 11;
    static constexpr int kCameraIdBuffer = 18;

    explicit CCalyxSteps(CConfigImage& image);

    CConfigImage& Image() const { return m_image; }

    // --- Defaults (of the image's current block; the callers point it first) ------------------
    // Type 4: the basic-model or the standard values by the chosen identity's model.
    void SetCalyxDefaults(bool online);
    void SetCalyxBasicModelDefaults();
    void SetCalyxStandardDefaults();
    // Plexa: modes 1 to 6, then the common part; record 0 and the head are left alone.
    void SetCalyxPlexaDefaults(bool online);
    void SetCalyxPlexaModeDefaults(int mode, bool online);
    void SetCalyxPlexaCommonDefaults(bool online);
    // The device's own factory reset; the image is not touched. No reply is awaited.
    bool RestoreCalyxFactoryDefaults();

    // --- Per-mode steps (mode 0 is the live mode; 1 to 6 the stored modes of a Plexa) ----------
#define VIMCO_CALYX_MODE_STEP(Name) \
    bool UploadCalyx##Name(int value, int mode); \
    bool DownloadCalyx##Name(int* value, int mode);
    VIMCO_CALYX_MODE_STEP(ALCLevel)
    VIMCO_CALYX_MODE_STEP(PeakAverage)
    VIMCO_CALYX_MODE_STEP(ALCSpeed)
    VIMCO_CALYX_MODE_STEP(Shutter)
    VIMCO_CALYX_MODE_STEP(DefaultShutter)
    VIMCO_CALYX_MODE_STEP(FixedShutter)
    VIMCO_CALYX_MODE_STEP(SensitivityUp)
    VIMCO_CALYX_MODE_STEP(Gain)
    VIMCO_CALYX_MODE_STEP(MaxGain)
    VIMCO_CALYX_MODE_STEP(FixedGain)
    VIMCO_CALYX_MODE_STEP(Lunex)
    VIMCO_CALYX_MODE_STEP(DayNightColor)
    VIMCO_CALYX_MODE_STEP(DayNightSwitchLevel)
    VIMCO_CALYX_MODE_STEP(DayNightPriority)
    VIMCO_CALYX_MODE_STEP(DayNightIRContrast)
    VIMCO_CALYX_MODE_STEP(DayNightMonoBurst)
    VIMCO_CALYX_MODE_STEP(AnalougueSystem)
    VIMCO_CALYX_MODE_STEP(AutoBlack)
    VIMCO_CALYX_MODE_STEP(BlackLevel)
    VIMCO_CALYX_MODE_STEP(ContourLevel)
    VIMCO_CALYX_MODE_STEP(DynamicNoiseReduction)
    VIMCO_CALYX_MODE_STEP(DynamicRange)
    VIMCO_CALYX_MODE_STEP(QMXR)
    VIMCO_CALYX_MODE_STEP(WhiteBalance)
    VIMCO_CALYX_MODE_STEP(ColorSpeed)
    VIMCO_CALYX_MODE_STEP(RGain)
    VIMCO_CALYX_MODE_STEP(GGain)
    VIMCO_CALYX_MODE_STEP(BGain)
    VIMCO_CALYX_MODE_STEP(AutoRedPaint)
    VIMCO_CALYX_MODE_STEP(AutoBluePaint)
    VIMCO_CALYX_MODE_STEP(HoldRedPaint)
    VIMCO_CALYX_MODE_STEP(HoldBluePaint)
    VIMCO_CALYX_MODE_STEP(Saturation)
    VIMCO_CALYX_MODE_STEP(WDRBLCMode)
    VIMCO_CALYX_MODE_STEP(BLCMode)
    VIMCO_CALYX_MODE_STEP(BLCLevel)
    VIMCO_CALYX_MODE_STEP(VMDMode)
#undef VIMCO_CALYX_MODE_STEP
    // The BLC window, edges 0 to 3 (registers 0x152 to 0x155); all four are sent or read.
    bool UploadCalyxBLCArea(const int edges[4], int mode);
    bool DownloadCalyxBLCArea(int edges[4], int mode);
    // The mode's name (at most 10 characters are read).
    bool UploadCalyxModeId(const char* name, int mode);
    bool DownloadCalyxModeId(int mode, char* name, int size = kModeIdBuffer);
    // The value last sent with the copy-active-mode command, for the mode's record.
    bool UploadCalyxCopyMode(int mode, int value);
    // Read-only values the pages poll; no status line.
    bool DownloadCalyxActualShutter(int* value, int mode);
    bool DownloadCalyxActualAGC(int* value, int mode);

    // --- Motion detection (area 0 to 3) ------------------------------------------------------------
    bool UploadCalyxVMDAreaState(int index, int value, int mode);
    bool DownloadCalyxVMDAreaState(int index, int* value, int mode);
    bool UploadCalyxVMDSensitivity(int index, int value, int mode);
    bool DownloadCalyxVMDSensitivity(int index, int* value, int mode);
    bool UploadCalyxVMDArea(int index, const int corners[4], int mode);
    bool DownloadCalyxVMDArea(int index, int corners[4], int mode);
    bool UploadCalyxOSDAlarmText(int index, const char* text, int mode);
    bool DownloadCalyxOSDAlarmText(int index, char* text, int mode, int size = kCameraIdBuffer);

    // --- Identification, synchronisation and operation (not per mode) ---------------------------
    bool UploadCalyxCameraId(const char* text);
    bool DownloadCalyxCameraId(char* text, int size = kCameraIdBuffer);
#define VIMCO_CALYX_COMMON_STEP(Name) \
    bool UploadCalyx##Name(int value); \
    bool DownloadCalyx##Name(int* value);
    VIMCO_CALYX_COMMON_STEP(CameraIdPosition)
    VIMCO_CALYX_COMMON_STEP(CameraIDBorder)
    VIMCO_CALYX_COMMON_STEP(Synchronization)
    VIMCO_CALYX_COMMON_STEP(VerticalPhase)
    VIMCO_CALYX_COMMON_STEP(OSDFeedback)
    VIMCO_CALYX_COMMON_STEP(ButtonsMode)
    VIMCO_CALYX_COMMON_STEP(Heater)
    VIMCO_CALYX_COMMON_STEP(ShowCameraID)
    VIMCO_CALYX_COMMON_STEP(TPGPattern)
    VIMCO_CALYX_COMMON_STEP(TPGActivate)
    VIMCO_CALYX_COMMON_STEP(Notch)
    VIMCO_CALYX_COMMON_STEP(TickerBar)
    VIMCO_CALYX_COMMON_STEP(DisplayAGC)
    VIMCO_CALYX_COMMON_STEP(DisplayShutter)
    VIMCO_CALYX_COMMON_STEP(DisplayGamma)
    VIMCO_CALYX_COMMON_STEP(DisplayWBPixels)
    VIMCO_CALYX_COMMON_STEP(DisplayModeID)
    VIMCO_CALYX_COMMON_STEP(Language)
    VIMCO_CALYX_COMMON_STEP(PrivacyZonePatterns)
#undef VIMCO_CALYX_COMMON_STEP
    bool DownloadCalyxDetectedSync(int* value);
    // Privacy mask 0 to 3: its state and its four corners.
    bool UploadCalyxPrivacyMask(int value, int index);
    bool DownloadCalyxPrivacyMask(int* value, int index);
    bool UploadCalyxPrivacyMaskPosition(const int corners[4], int index);
    bool DownloadCalyxPrivacyMaskPosition(int corners[4], int index);

    // --- Camera modes -------------------------------------------------------------------------------
    // Makes a mode the live one (register 0x200 of group 0x40).
    bool UploadCalyxCurrentMode(int mode);
    // Reads the live mode; no lookup, no status line.
    bool GetCalyxCurrentMode(int* mode);
    // Register 0x10 of group 0x40 and of group 0x80; both writes are made.
    bool SelectCalyxMode(int mode);
    // The commit of the modes written (type 0x81 on register 0x200 of group 0x40, no reply).
    bool FinishCalyxUpload();
    // The adapter's own mode selection before per-mode accesses of a Plexa.
    void SetCalyxModeSelection(bool on);

    // The notice of a failed step (device types 4 and 8): a modeless message dialog, only while the
    // connected device is in view, a main window exists and no bulk transfer runs. Always true.
    static bool ReportCalyxStepFailure(CConfigImage& image, int captionId, const CString& line);

    struct ModeKey;
    struct CommonKey;

protected:
    CDeviceSession* session() const;
    CCalyxAdapter* adapter() const;
    int onlineDeviceType() const;
    // The configuration entry of a setting: false when a row with State 0 disables it.
    bool enabled(const char* settingName) const;
    bool basicGate() const;  // true: skip (basic model)
    bool wdrGate() const;    // true: skip (not a wide-dynamic-range model)
    // Whether the session shows a Plexa, which decides where uploads store.
    bool plexaInView() const;
    CALYX_SETTINGS_STRUCT& onlineCalyx() const;
    // The block Plexa uploads store into; the online one while nothing was pointed at yet.
    PLEXA_SETTINGS_STRUCT& currentPlexa() const;
    void report(int captionId, int result, int index, bool onlineType = false);

    CConfigImage& m_image;

private:
    bool uploadMode(const ModeKey& key, int value, int mode);
    bool downloadMode(const ModeKey& key, int* value, int mode);
    bool uploadCommon(const CommonKey& key, int value);
    bool downloadCommon(const CommonKey& key, int* value);
};
