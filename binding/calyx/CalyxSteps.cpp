// Per-setting steps of the Calyx domes, the mode operations and the step-failure notice.
#include "binding/calyx/CalyxSteps.h"

#include "binding/common/StepNotice.h"

#include "adapters/CalyxAdapter.h"
#include "core/MessageDialogs.h"
#include "device-link/AppServices.h"
#include "binding/calyx/CalyxText.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

#include <cstring>
#include <string>

namespace {

enum Gate : unsigned { NoGate = 0, B = 1, W = 2 };

constexpr int kNoIndex = -1;
// The report's device type of the steps that do not name the online one.
constexpr int kCalyxReportType = 4;
constexpr int kCameraGroup = 0x40;
constexpr int kMotionGroup = 0x80;

bool validMode(int mode) { return mode >= 0 && mode < kPlexaModeRecords; }
bool validArea(int index) { return index >= 0 && index < kCalyxMotionAreas; }
bool validMask(int index) { return index >= 0 && index < kCalyxPrivacyMasks; }

using ModeSet = bool (*)(CCalyxAdapter&, int value, int mode);
using ModeGet = bool (*)(CCalyxAdapter&, int* value, int mode);
using CommonSet = bool (*)(CCalyxAdapter&, int value);
using CommonGet = bool (*)(CCalyxAdapter&, int* value);

} // namespace

struct CCalyxSteps::ModeKey
{
    const char* setting;
    int uploadCaption;
    int downloadCaption;
    unsigned uploadGates;
    unsigned downloadGates;
    ModeSet set;
    ModeGet get;
    std::int32_t CALYX_SETTINGS_STRUCT::*calyx;  // nullptr: the type-4 block has no such field
    std::int32_t PlexaModeRecord::*plexa;        // nullptr: the Plexa records have no such field
};

struct CCalyxSteps::CommonKey
{
    const char* setting;
    int caption;
    unsigned gates;
    bool onlineType;  // report with the online device type
    CommonSet set;
    CommonGet get;
    std::int32_t CALYX_SETTINGS_STRUCT::*calyx;
    std::int32_t PlexaCommon::*plexa;
    bool plexaUpload = true;  // false: the upload serves the type-4 block only
};

CALYX_SETTINGS_STRUCT& CalyxBlock(CConfigImage& image, bool online) { return image.SettingsArea(online).CalyxFamily.Calyx; }
PLEXA_SETTINGS_STRUCT& PlexaBlock(CConfigImage& image, bool online) { return image.SettingsArea(online).CalyxFamily.Plexa; }

CCalyxSteps::CCalyxSteps(CConfigImage& image) : m_image(image) {}

CDeviceSession* CCalyxSteps::session() const { return m_image.GetSession(); }

CCalyxAdapter* CCalyxSteps::adapter() const
{
    // The session owns the family adapters; the Calyx one also takes the device's events.
    CDeviceSession* s = session();
    return s ? dynamic_cast<CCalyxAdapter*>(s->GetFamilyAdapter(CDeviceSession::kFamilyCalyx)) : nullptr;
}

int CCalyxSteps::onlineDeviceType() const
{
    if (CDeviceSession* s = session())
        return s->GetOnlineDeviceType();
    return m_image.DeviceType(true);
}

bool CCalyxSteps::enabled(const char* settingName) const
{
    CDeviceSession* s = session();
    if (!s)
        return true;
    ConfigEntry entry;
    // No table or no row never blocks a step.
    if (!s->GetConfigEntry(settingName, entry))
        return true;
    return entry.State != 0;
}

bool CCalyxSteps::basicGate() const { return m_image.m_bindingFlags[CConfigImage::CalyxFirstSeriesFlag] != 0; }
bool CCalyxSteps::wdrGate() const { return m_image.m_bindingFlags[CConfigImage::CalyxWdrFlag] == 0; }

bool CCalyxSteps::plexaInView() const
{
    CDeviceSession* s = session();
    return s && s->IsQuarnCalyx(s->IsCurrentViewOnline());
}

CALYX_SETTINGS_STRUCT& CCalyxSteps::onlineCalyx() const { return CalyxBlock(m_image, true); }

PLEXA_SETTINGS_STRUCT& CCalyxSteps::currentPlexa() const
{
    CONFIG_SETTINGS_AREA* area = m_image.CurrentSettings();
    return area ? area->CalyxFamily.Plexa : PlexaBlock(m_image, true);
}

void CCalyxSteps::report(int captionId, int result, int index, bool onlineType)
{
    m_image.ReportStepResult(onlineType ? onlineDeviceType() : kCalyxReportType, captionId, result, index);
}

// --- The step pattern -----------------------------------------------------------------------------

bool CCalyxSteps::uploadMode(const ModeKey& key, int value, int mode)
{
    if ((key.uploadGates & B) && basicGate())
        return true;
    if ((key.uploadGates & W) && wdrGate())
        return true;
    if (!enabled(key.setting))
        return true;
    CCalyxAdapter* calyx = adapter();
    const bool ok = calyx && key.set(*calyx, value, mode);
    if (ok) {
        if (key.plexa && (!key.calyx || plexaInView())) {
            if (validMode(mode))
                currentPlexa().Mode[mode].*key.plexa = value;
        } else if (key.calyx) {
            onlineCalyx().*key.calyx = value;
        }
    }
    report(key.uploadCaption, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool CCalyxSteps::downloadMode(const ModeKey& key, int* value, int mode)
{
    if ((key.downloadGates & B) && basicGate())
        return true;
    if ((key.downloadGates & W) && wdrGate())
        return true;
    if (!enabled(key.setting))
        return true;
    CCalyxAdapter* calyx = adapter();
    int read = 0;
    const bool ok = calyx && key.get(*calyx, &read, mode);
    if (ok && value)
        *value = read;
    report(key.downloadCaption, ok ? StepDownloaded : StepDownloadFailed, kNoIndex);
    return ok;
}

bool CCalyxSteps::uploadCommon(const CommonKey& key, int value)
{
    if ((key.gates & B) && basicGate())
        return true;
    if (!enabled(key.setting))
        return true;
    CCalyxAdapter* calyx = adapter();
    const bool ok = calyx && key.set(*calyx, value);
    if (ok) {
        const bool plexa = key.plexa && key.plexaUpload;
        if (plexa && (!key.calyx || plexaInView()))
            currentPlexa().Common.*key.plexa = value;
        else if (key.calyx)
            onlineCalyx().*key.calyx = value;
    }
    report(key.caption, ok ? StepUploaded : StepUploadFailed, kNoIndex, key.onlineType);
    return ok;
}

bool CCalyxSteps::downloadCommon(const CommonKey& key, int* value)
{
    if ((key.gates & B) && basicGate())
        return true;
    if (!enabled(key.setting))
        return true;
    CCalyxAdapter* calyx = adapter();
    int read = 0;
    const bool ok = calyx && key.get(*calyx, &read);
    if (ok && value)
        *value = read;
    report(key.caption, ok ? StepDownloaded : StepDownloadFailed, kNoIndex, key.onlineType);
    return ok;
}

// --- Per-mode settings ------------------------------------------------------------------------------

#define VIMCO_MODE_KEY(Name, Up, Down, UpGates, DownGates, CalyxField, PlexaField)                       \
    static const ModeKey key{#Name,                                                                     \
                             Up,                                                                        \
                             Down,                                                                      \
                             UpGates,                                                                   \
                             DownGates,                                                                 \
                             [](CCalyxAdapter& a, int v, int m) { return a.Set##Name(m, v); },          \
                             [](CCalyxAdapter& a, int* v, int m) { return a.Get##Name(m, v); },         \
                             CalyxField,                                                                \
                             PlexaField};

#define VIMCO_MODE_STEP_EX(Name, Up, Down, UpGates, DownGates, CalyxField, PlexaField)                   \
    bool CCalyxSteps::UploadCalyx##Name(int value, int mode)                                            \
    {                                                                                                   \
        VIMCO_MODE_KEY(Name, Up, Down, UpGates, DownGates, CalyxField, PlexaField)                      \
        return uploadMode(key, value, mode);                                                            \
    }                                                                                                   \
    bool CCalyxSteps::DownloadCalyx##Name(int* value, int mode)                                         \
    {                                                                                                   \
        VIMCO_MODE_KEY(Name, Up, Down, UpGates, DownGates, CalyxField, PlexaField)                      \
        return downloadMode(key, value, mode);                                                          \
    }

// Both blocks have the field.
#define VIMCO_MODE_STEP(Name, Caption, Gates) \
    VIMCO_MODE_STEP_EX(Name, Caption, Caption, Gates, Gates, &CALYX_SETTINGS_STRUCT::Name, &PlexaModeRecord::Name)
// Only the type-4 block has it.
#define VIMCO_MODE_STEP_CALYX(Name, Caption, Gates) \
    VIMCO_MODE_STEP_EX(Name, Caption, Caption, Gates, Gates, &CALYX_SETTINGS_STRUCT::Name, nullptr)
// Only the Plexa records have it.
#define VIMCO_MODE_STEP_PLEXA(Name, Caption, Gates) \
    VIMCO_MODE_STEP_EX(Name, Caption, Caption, Gates, Gates, nullptr, &PlexaModeRecord::Name)

VIMCO_MODE_STEP(ALCLevel, 2136, NoGate)
VIMCO_MODE_STEP(PeakAverage, 2137, B)
VIMCO_MODE_STEP(ALCSpeed, 2138, B)
VIMCO_MODE_STEP(Shutter, 2143, NoGate)
VIMCO_MODE_STEP(DefaultShutter, 2147, B)
VIMCO_MODE_STEP(FixedShutter, 2148, B)
VIMCO_MODE_STEP(SensitivityUp, 2149, B)
VIMCO_MODE_STEP(Gain, 2151, NoGate)
VIMCO_MODE_STEP(MaxGain, 2154, B)
VIMCO_MODE_STEP(FixedGain, 2155, B)
VIMCO_MODE_STEP_CALYX(Lunex, 2156, NoGate)
VIMCO_MODE_STEP(DayNightColor, 2172, B | W)
VIMCO_MODE_STEP(DayNightSwitchLevel, 2176, B | W)
VIMCO_MODE_STEP(DayNightPriority, 2177, B | W)
VIMCO_MODE_STEP(DayNightIRContrast, 2180, B | W)
VIMCO_MODE_STEP(DayNightMonoBurst, 2183, B | W)
VIMCO_MODE_STEP(AutoBlack, 2184, NoGate)
VIMCO_MODE_STEP_EX(BlackLevel, 452, 2185, NoGate, B, nullptr, &PlexaModeRecord::BlackLevel)
VIMCO_MODE_STEP(ContourLevel, 2189, B)
VIMCO_MODE_STEP(DynamicNoiseReduction, 2190, B)
VIMCO_MODE_STEP(DynamicRange, 2193, B)
VIMCO_MODE_STEP_PLEXA(QMXR, 2479, NoGate)
VIMCO_MODE_STEP(WhiteBalance, CalyxCaption::WhiteBalance, NoGate)
VIMCO_MODE_STEP(ColorSpeed, CalyxCaption::ColorSpeed, B)
VIMCO_MODE_STEP(RGain, CalyxCaption::RGain, B)
VIMCO_MODE_STEP(GGain, CalyxCaption::GGain, B)
VIMCO_MODE_STEP(BGain, CalyxCaption::BGain, B)
VIMCO_MODE_STEP(AutoRedPaint, CalyxCaption::RGain, NoGate)
VIMCO_MODE_STEP(AutoBluePaint, CalyxCaption::BGain, NoGate)
VIMCO_MODE_STEP(HoldRedPaint, CalyxCaption::RGain, NoGate)
VIMCO_MODE_STEP(HoldBluePaint, CalyxCaption::BGain, NoGate)
VIMCO_MODE_STEP(Saturation, CalyxCaption::Saturation, B)
VIMCO_MODE_STEP_PLEXA(WDRBLCMode, 2210, NoGate)
VIMCO_MODE_STEP_CALYX(BLCMode, 2210, NoGate)
VIMCO_MODE_STEP_CALYX(BLCLevel, 2211, B)
VIMCO_MODE_STEP(VMDMode, 2214, NoGate)

#undef VIMCO_MODE_STEP_PLEXA
#undef VIMCO_MODE_STEP_CALYX
#undef VIMCO_MODE_STEP
#undef VIMCO_MODE_STEP_EX
#undef VIMCO_MODE_KEY

// The adapter takes the mode first for this one.
bool CCalyxSteps::UploadCalyxAnalougueSystem(int value, int mode)
{
    static const ModeKey key{"AnalougueSystem", 2481, 2481, NoGate, NoGate,
                             [](CCalyxAdapter& a, int v, int m) { return a.SetAnalougueSystem(m, v); },
                             [](CCalyxAdapter& a, int* v, int m) { return a.GetAnalougueSystem(m, v); },
                             nullptr, &PlexaModeRecord::AnalougueSystem};
    return uploadMode(key, value, mode);
}

bool CCalyxSteps::DownloadCalyxAnalougueSystem(int* value, int mode)
{
    static const ModeKey key{"AnalougueSystem", 2481, 2481, NoGate, NoGate,
                             [](CCalyxAdapter& a, int v, int m) { return a.SetAnalougueSystem(m, v); },
                             [](CCalyxAdapter& a, int* v, int m) { return a.GetAnalougueSystem(m, v); },
                             nullptr, &PlexaModeRecord::AnalougueSystem};
    return downloadMode(key, value, mode);
}

// --- Common settings ----------------------------------------------------------------------------------

#define VIMCO_COMMON_KEY(Name, Caption, Gates, OnlineType, CalyxField, PlexaField, PlexaUpload)           \
    static const CommonKey key{#Name,                                                                     \
                               Caption,                                                                   \
                               Gates,                                                                     \
                               OnlineType,                                                                \
                               [](CCalyxAdapter& a, int v) { return a.Set##Name(v); },                    \
                               [](CCalyxAdapter& a, int* v) { return a.Get##Name(v); },                   \
                               CalyxField,                                                                \
                               PlexaField,                                                                \
                               PlexaUpload};

#define VIMCO_COMMON_STEP_EX(Name, Caption, Gates, OnlineType, CalyxField, PlexaField, PlexaUpload)       \
    bool CCalyxSteps::UploadCalyx##Name(int value)                                                       \
    {                                                                                                     \
        VIMCO_COMMON_KEY(Name, Caption, Gates, OnlineType, CalyxField, PlexaField, PlexaUpload)           \
        return uploadCommon(key, value);                                                                  \
    }                                                                                                     \
    bool CCalyxSteps::DownloadCalyx##Name(int* value)                                                    \
    {                                                                                                     \
        VIMCO_COMMON_KEY(Name, Caption, Gates, OnlineType, CalyxField, PlexaField, PlexaUpload)           \
        return downloadCommon(key, value);                                                                \
    }

#define VIMCO_COMMON_STEP(Name, Caption, Gates) \
    VIMCO_COMMON_STEP_EX(Name, Caption, Gates, false, &CALYX_SETTINGS_STRUCT::Name, &PlexaCommon::Name, true)
#define VIMCO_COMMON_STEP_PLEXA(Name, Caption, Gates, OnlineType) \
    VIMCO_COMMON_STEP_EX(Name, Caption, Gates, OnlineType, nullptr, &PlexaCommon::Name, true)

VIMCO_COMMON_STEP(CameraIdPosition, 2234, B)
VIMCO_COMMON_STEP_PLEXA(CameraIDBorder, 2563, B, false)
VIMCO_COMMON_STEP(Synchronization, 2238, NoGate)
// The Plexa pages only read the vertical phase; its upload serves the type-4 block.
VIMCO_COMMON_STEP_EX(VerticalPhase, CalyxCaption::VerticalPhase, NoGate, false, &CALYX_SETTINGS_STRUCT::VerticalPhase,
                     &PlexaCommon::VerticalPhase, false)
VIMCO_COMMON_STEP(OSDFeedback, 2225, NoGate)
VIMCO_COMMON_STEP(ButtonsMode, 2226, NoGate)
VIMCO_COMMON_STEP(Heater, 2352, NoGate)
VIMCO_COMMON_STEP_PLEXA(ShowCameraID, 2499, NoGate, false)
VIMCO_COMMON_STEP_PLEXA(TPGPattern, 2495, NoGate, false)
VIMCO_COMMON_STEP_PLEXA(TPGActivate, 2501, NoGate, false)
VIMCO_COMMON_STEP_PLEXA(Notch, 2480, NoGate, false)
VIMCO_COMMON_STEP_PLEXA(TickerBar, 2482, NoGate, false)
VIMCO_COMMON_STEP_PLEXA(DisplayAGC, 2483, NoGate, false)
VIMCO_COMMON_STEP_PLEXA(DisplayShutter, 2484, NoGate, false)
VIMCO_COMMON_STEP_PLEXA(DisplayGamma, 2485, NoGate, false)
VIMCO_COMMON_STEP_PLEXA(DisplayWBPixels, 2486, NoGate, false)
VIMCO_COMMON_STEP_PLEXA(DisplayModeID, 2503, NoGate, false)
VIMCO_COMMON_STEP_PLEXA(Language, 305, NoGate, false)
VIMCO_COMMON_STEP_PLEXA(PrivacyZonePatterns, 2527, NoGate, true)

#undef VIMCO_COMMON_STEP_PLEXA
#undef VIMCO_COMMON_STEP
#undef VIMCO_COMMON_STEP_EX
#undef VIMCO_COMMON_KEY

// --- Values the pages poll (no status line) -------------------------------------------------------

bool CCalyxSteps::DownloadCalyxDetectedSync(int* value)
{
    if (!enabled("DetectedSync"))
        return true;
    CCalyxAdapter* calyx = adapter();
    int read = 0;
    const bool ok = calyx && calyx->GetDetectedSync(&read);
    if (ok && value)
        *value = read;
    return ok;
}

bool CCalyxSteps::DownloadCalyxActualShutter(int* value, int)
{
    if (!enabled("Actual Shutter"))
        return true;
    CCalyxAdapter* calyx = adapter();
    int read = 0;
    const bool ok = calyx && calyx->GetActualShutter(&read);
    if (ok && value)
        *value = read;
    return ok;
}

bool CCalyxSteps::DownloadCalyxActualAGC(int* value, int)
{
    if (!enabled("Actual AGC"))
        return true;
    CCalyxAdapter* calyx = adapter();
    int read = 0;
    const bool ok = calyx && calyx->GetActualAGC(&read);
    if (ok && value)
        *value = read;
    return ok;
}

// --- Texts ----------------------------------------------------------------------------------------------

bool CCalyxSteps::UploadCalyxModeId(const char* name, int mode)
{
    if (!enabled("ModeId"))
        return true;
    // What the device gets is what the record's name field can hold.
    const std::string text = calyxtext::Fitting(name, sizeof(PlexaModeRecord::ModeName));
    CCalyxAdapter* calyx = adapter();
    const bool ok = calyx && calyx->SetModeId(mode, text.c_str());
    if (ok && validMode(mode))
        calyxtext::CopyInto(currentPlexa().Mode[mode].ModeName, text);
    report(CalyxCaption::ModeId, ok ? StepUploaded : StepUploadFailed, mode, true);
    return ok;
}

bool CCalyxSteps::DownloadCalyxModeId(int mode, char* name, int size)
{
    if (!enabled("ModeId"))
        return true;
    if (!name || size <= 0)
        return false;
    char read[kModeIdBuffer] = {};
    CCalyxAdapter* calyx = adapter();
    const bool ok = calyx && calyx->GetModeId(mode, read, size < kModeIdBuffer ? size : kModeIdBuffer);
    if (ok)
        calyxtext::CopyInto(name, std::size_t(size), read);
    report(CalyxCaption::ModeId, ok ? StepDownloaded : StepDownloadFailed, mode, true);
    return ok;
}

bool CCalyxSteps::UploadCalyxCameraId(const char* text)
{
    if (basicGate() || !enabled("CameraId"))
        return true;
    // Both blocks hold the same 20 bytes.
    const std::string fitting = calyxtext::Fitting(text, sizeof(CALYX_SETTINGS_STRUCT::CameraId));
    CCalyxAdapter* calyx = adapter();
    const bool ok = calyx && calyx->SetCameraId(fitting.c_str());
    if (ok) {
        if (plexaInView())
            calyxtext::CopyInto(currentPlexa().Common.CameraId, fitting);
        else
            calyxtext::CopyInto(onlineCalyx().CameraId, fitting);
    }
    report(2233, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool CCalyxSteps::DownloadCalyxCameraId(char* text, int size)
{
    if (basicGate() || !enabled("CameraId"))
        return true;
    if (!text || size <= 0)
        return false;
    char read[kCameraIdBuffer] = {};
    CCalyxAdapter* calyx = adapter();
    const bool ok = calyx && calyx->GetCameraId(read, size < kCameraIdBuffer ? size : kCameraIdBuffer);
    if (ok)
        calyxtext::CopyInto(text, std::size_t(size), read);
    report(2233, ok ? StepDownloaded : StepDownloadFailed, kNoIndex);
    return ok;
}

bool CCalyxSteps::UploadCalyxOSDAlarmText(int index, const char* text, int mode)
{
    if (!enabled("OSD Alarm Text"))
        return true;
    if (!validArea(index))
        return false;
    const std::string fitting = calyxtext::Fitting(text, sizeof(PlexaModeRecord::OSDAlarmText));
    CCalyxAdapter* calyx = adapter();
    const bool ok = calyx && calyx->SetOSDAlarmText(index, mode, fitting.c_str());
    report(2516, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool CCalyxSteps::DownloadCalyxOSDAlarmText(int index, char* text, int mode, int size)
{
    if (!enabled("OSD Alarm Text"))
        return true;
    if (!validArea(index) || !text || size <= 0)
        return false;
    char read[kCameraIdBuffer] = {};
    CCalyxAdapter* calyx = adapter();
    const bool ok = calyx && calyx->GetOSDAlarmText(index, mode, read, size < kCameraIdBuffer ? size : kCameraIdBuffer);
    if (ok)
        calyxtext::CopyInto(text, std::size_t(size), read);
    report(2516, ok ? StepDownloaded : StepDownloadFailed, kNoIndex);
    return ok;
}

// --- Indexed settings -----------------------------------------------------------------------------------

bool CCalyxSteps::UploadCalyxVMDAreaState(int index, int value, int mode)
{
    if (basicGate() || !enabled("VMDAreaState"))
        return true;
    if (!validArea(index))
        return false;
    CCalyxAdapter* calyx = adapter();
    const bool ok = calyx && calyx->SetVMDAreaState(mode, index, value);
    if (ok)
        onlineCalyx().VMDAreaState[index] = value;
    report(2219, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool CCalyxSteps::DownloadCalyxVMDAreaState(int index, int* value, int mode)
{
    if (basicGate() || !enabled("VMDAreaState"))
        return true;
    if (!validArea(index))
        return false;
    CCalyxAdapter* calyx = adapter();
    int read = 0;
    const bool ok = calyx && calyx->GetVMDAreaState(mode, index, &read);
    if (ok && value)
        *value = read;
    report(2219, ok ? StepDownloaded : StepDownloadFailed, kNoIndex);
    return ok;
}

bool CCalyxSteps::UploadCalyxVMDSensitivity(int index, int value, int mode)
{
    if (!enabled("VMDSensitivity"))
        return true;
    if (!validArea(index))
        return false;
    CCalyxAdapter* calyx = adapter();
    const bool ok = calyx && calyx->SetVMDSensitivity(mode, index, value);
    if (ok) {
        if (plexaInView()) {
            if (validMode(mode))
                currentPlexa().Mode[mode].VMDSensitivity[index] = value;
        } else {
            onlineCalyx().VMDSensitivity[index] = value;
        }
    }
    report(2222, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool CCalyxSteps::DownloadCalyxVMDSensitivity(int index, int* value, int mode)
{
    if (!enabled("VMDSensitivity"))
        return true;
    if (!validArea(index))
        return false;
    CCalyxAdapter* calyx = adapter();
    int read = 0;
    const bool ok = calyx && calyx->GetVMDSensitivity(mode, index, &read);
    if (ok && value)
        *value = read;
    report(2222, ok ? StepDownloaded : StepDownloadFailed, kNoIndex);
    return ok;
}

bool CCalyxSteps::UploadCalyxPrivacyMask(int value, int index)
{
    if (!enabled("PrivacyMask"))
        return true;
    if (!validMask(index))
        return false;
    CCalyxAdapter* calyx = adapter();
    const bool ok = calyx && calyx->SetPrivacyMask(index, value);
    if (ok)
        currentPlexa().Common.PrivacyMask[index] = value;
    report(2538, ok ? StepUploaded : StepUploadFailed, kNoIndex, true);
    return ok;
}

bool CCalyxSteps::DownloadCalyxPrivacyMask(int* value, int index)
{
    if (!enabled("PrivacyMask"))
        return true;
    if (!validMask(index))
        return false;
    CCalyxAdapter* calyx = adapter();
    int read = 0;
    const bool ok = calyx && calyx->GetPrivacyMask(index, &read);
    if (ok && value)
        *value = read;
    report(2538, ok ? StepDownloaded : StepDownloadFailed, kNoIndex, true);
    return ok;
}

// --- Rectangles (four registers, no configuration entry, nothing stored) --------------------------------

bool CCalyxSteps::UploadCalyxBLCArea(const int edges[4], int mode)
{
    if (basicGate())
        return true;
    CCalyxAdapter* calyx = adapter();
    bool ok = calyx != nullptr && edges != nullptr;
    // Every edge is sent even after one failed; the step fails when any did.
    if (ok)
        for (int edge = 0; edge < 4; ++edge)
            ok = calyx->SetBLCAreaEdge(mode, edges[edge], edge) && ok;
    report(CalyxCaption::BLCArea, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool CCalyxSteps::DownloadCalyxBLCArea(int edges[4], int mode)
{
    if (basicGate())
        return true;
    CCalyxAdapter* calyx = adapter();
    int read[4] = {};
    const bool ok = calyx && edges && calyx->GetBLCArea(mode, &read[0], &read[1], &read[2], &read[3]);
    if (ok)
        std::memcpy(edges, read, sizeof read);
    report(CalyxCaption::BLCArea, ok ? StepDownloaded : StepDownloadFailed, kNoIndex);
    return ok;
}

bool CCalyxSteps::UploadCalyxVMDArea(int index, const int corners[4], int mode)
{
    if (!validArea(index))
        return false;
    CCalyxAdapter* calyx = adapter();
    bool ok = calyx != nullptr && corners != nullptr;
    if (ok)
        for (int corner = 0; corner < 4; ++corner)
            ok = calyx->SetVMDAreaEdge(mode, index, corners[corner], corner) && ok;
    report(CalyxCaption::VMDArea, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool CCalyxSteps::DownloadCalyxVMDArea(int index, int corners[4], int mode)
{
    if (!validArea(index))
        return false;
    CCalyxAdapter* calyx = adapter();
    int read[4] = {};
    const bool ok = calyx && corners && calyx->GetVMDArea(mode, index, &read[0], &read[1], &read[2], &read[3]);
    if (ok)
        std::memcpy(corners, read, sizeof read);
    report(CalyxCaption::VMDArea, ok ? StepDownloaded : StepDownloadFailed, kNoIndex);
    return ok;
}

bool CCalyxSteps::UploadCalyxPrivacyMaskPosition(const int corners[4], int index)
{
    if (!validMask(index))
        return false;
    CCalyxAdapter* calyx = adapter();
    bool ok = calyx != nullptr && corners != nullptr;
    if (ok)
        for (int corner = 0; corner < 4; ++corner)
            ok = calyx->SetPrivacyMaskEdge(index, corners[corner], corner) && ok;
    report(CalyxCaption::PrivacyMaskPosition, ok ? StepUploaded : StepUploadFailed, kNoIndex, true);
    return ok;
}

bool CCalyxSteps::DownloadCalyxPrivacyMaskPosition(int corners[4], int index)
{
    if (!validMask(index))
        return false;
    CCalyxAdapter* calyx = adapter();
    int read[4] = {};
    const bool ok = calyx && corners && calyx->GetPrivacyMaskRect(index, &read[0], &read[1], &read[2], &read[3]);
    if (ok)
        std::memcpy(corners, read, sizeof read);
    report(CalyxCaption::PrivacyMaskPosition, ok ? StepDownloaded : StepDownloadFailed, kNoIndex, true);
    return ok;
}

// --- Camera modes -----------------------------------------------------------------------------------------

bool CCalyxSteps::UploadCalyxCopyMode(int mode, int value)
{
    if (!enabled("CopyMode"))
        return true;
    CCalyxAdapter* calyx = adapter();
    const bool ok = calyx && calyx->SetCopyMode(value);
    if (ok && validMode(mode))
        currentPlexa().Mode[mode].CopyMode = value;
    report(2488, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool CCalyxSteps::UploadCalyxCurrentMode(int mode)
{
    CCalyxAdapter* calyx = adapter();
    const bool ok = calyx && calyx->SetCurrentMode(mode);
    report(CalyxCaption::CurrentMode, ok ? StepUploaded : StepUploadFailed, kNoIndex, true);
    return ok;
}

bool CCalyxSteps::GetCalyxCurrentMode(int* mode)
{
    CCalyxAdapter* calyx = adapter();
    int read = 0;
    const bool ok = calyx && calyx->GetCurrentMode(&read);
    if (ok && mode)
        *mode = read;
    return ok;
}

bool CCalyxSteps::SelectCalyxMode(int mode)
{
    CCalyxAdapter* calyx = adapter();
    if (!calyx)
        return false;
    const bool camera = calyx->SelectMode(mode, kCameraGroup);
    const bool motion = calyx->SelectMode(mode, kMotionGroup);  // sent whatever the first gave
    return camera && motion;
}

bool CCalyxSteps::FinishCalyxUpload()
{
    CCalyxAdapter* calyx = adapter();
    return calyx && calyx->CommitModes();
}

void CCalyxSteps::SetCalyxModeSelection(bool on)
{
    if (CCalyxAdapter* calyx = adapter())
        calyx->SetModeSelection(on);
}

// --- Failure notice ---------------------------------------------------------------------------------------

bool CCalyxSteps::ReportCalyxStepFailure(CConfigImage& image, int captionId, const CString& line)
{
    CDeviceSession* s = image.GetSession();
    const CServices& services = image.Services();
    const bool hasMainWindow = services.HasMainDialog();
    if (!s || !s->IsCurrentViewOnline() || !hasMainWindow || image.m_bBulkTransferRunning)
        return true;

    const int error = services.LastDeviceError();
    const CameraErrorNoticeTexts texts{
        {CalyxCaption::WhiteBalance, CalyxCaption::ColorSpeed, CalyxCaption::RGain, CalyxCaption::GGain, CalyxCaption::BGain, CalyxCaption::Saturation},
        {CalyxCaption::VerticalPhase, CalyxCaption::HorizontalPhase, CalyxCaption::SubCarrierPhase},
        CalyxCaption::MonochromeNotice,
        CalyxCaption::PhaseNotice,
        CalyxCaption::MenuOpenNotice};
    const CString message = CameraErrorNotice(error, captionId, line, texts);
    ShowStepFailureNotice(services, CalyxCaption::ErrorOccurred, message);
    return true;
}
