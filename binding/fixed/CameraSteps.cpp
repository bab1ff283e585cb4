// Per-mode steps of the fixed cameras, the mode operations and the step-failure notice.
#include "binding/fixed/CameraSteps.h"

#include "binding/common/StepNotice.h"

#include "adapters/CameraAdapter.h"
#include "core/MessageDialogs.h"
#include "device-link/AppServices.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/LateRefusals.h"

#include <string>

#include <cstring>

namespace {

enum Gate : unsigned { NoGate = 0, FS = 1, DN = 2 };

// Where a successful upload mirrors its value in the online image.
enum class Store {
    ActiveRecord,        // record 0, when the step's mode is the active one
    ModeRecord,          // record `mode`, whatever the active mode
    ModeRecordIfActive,  // record `mode`, when the step's mode is the active one
};

constexpr int kNoIndex = -1;

bool validMode(int mode) { return mode >= 0 && mode < kCameraModeRecords; }
bool validArea(int area) { return area >= 0 && area < kCameraMotionAreas; }

// Copies a text into a fixed field, cut to the field and always terminated.
template <std::size_t N>
void copyText(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    if (text)
        std::strncpy(field, text, N - 1);
}

const RegisterInfo* registerOf(const char* setting)
{
    if (!setting)
        return nullptr;
    std::string name;
    for (const char* c = setting; *c; ++c)
        if (*c != ' ')
            name += *c;
    return FindRegisterRow(kCameraRegisters, name);
}

} // namespace

struct CCameraSteps::ModeKey
{
    const char* setting;
    int caption;
    unsigned uploadGates;
    unsigned downloadGates;
    bool (CCameraAdapter::*set)(int, int);
    bool (CCameraAdapter::*get)(int, int*);
    std::int32_t CAMERA_MODE_STRUCT::*field;
    Store store = Store::ActiveRecord;
    bool uploadIndex = true;    // report the mode as index
    bool downloadIndex = true;
};

CCameraSteps::CCameraSteps(CConfigImage& image) : m_image(image) {}

CDeviceSession* CCameraSteps::session() const { return m_image.GetSession(); }
CCameraAdapter* CCameraSteps::adapter() const { return m_image.GetCameraAdapter(); }

int CCameraSteps::onlineDeviceType() const
{
    if (CDeviceSession* s = session())
        return s->GetOnlineDeviceType();
    return m_image.DeviceType(true);
}

CAMERA_SETTINGS_STRUCT& CCameraSteps::online() const { return m_image.CameraBlock(true); }

bool CCameraSteps::enabled(const char* settingName) const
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

bool CCameraSteps::firstSeriesGate() const { return m_image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag] != 0; }
bool CCameraSteps::dayNightGate() const { return m_image.m_bindingFlags[CConfigImage::PlatformCameraFlag] == 0; }

void CCameraSteps::report(int captionId, int result, int index)
{
    m_image.ReportStepResult(onlineDeviceType(), captionId, result, index);
}

bool CCameraSteps::isQuarnVantor(bool onlineIdentity) const
{
    CDeviceSession* s = session();
    return s && s->IsQuarnVantor(onlineIdentity);
}

bool CCameraSteps::isRux(bool onlineIdentity) const
{
    CDeviceSession* s = session();
    return s && s->IsRux5085Family(onlineIdentity);
}

// --- The step pattern -----------------------------------------------------------------------------

bool CCameraSteps::uploadModeKey(const ModeKey& key, int mode, int value)
{
    if ((key.uploadGates & FS) && firstSeriesGate())
        return true;
    if ((key.uploadGates & DN) && dayNightGate())
        return true;
    if (!enabled(key.setting))
        return true;
    CCameraAdapter* camera = adapter();
    const bool ok = camera && (camera->*key.set)(mode, value);
    if (ok && validMode(mode)) {
        CAMERA_SETTINGS_STRUCT& block = online();
        const bool active = mode == block.CurrentMode;
        switch (key.store) {
        case Store::ActiveRecord:
            if (active)
                block.Mode[0].*key.field = value;
            break;
        case Store::ModeRecord:
            block.Mode[mode].*key.field = value;
            break;
        case Store::ModeRecordIfActive:
            if (active)
                block.Mode[mode].*key.field = value;
            break;
        }
    }
    const int index = key.uploadIndex ? mode : kNoIndex;
    if (ok || ReplyMayComeLate())
        RememberWrite(key.setting, key.caption, index);
    else
        ForgetWrite(key.setting);
    report(key.caption, ok ? StepUploaded : StepUploadFailed, index);
    return ok;
}

bool CCameraSteps::downloadModeKey(const ModeKey& key, int mode, int& value)
{
    if ((key.downloadGates & FS) && firstSeriesGate())
        return true;
    if ((key.downloadGates & DN) && dayNightGate())
        return true;
    if (!enabled(key.setting))
        return true;
    ForgetWrite(key.setting);
    CCameraAdapter* camera = adapter();
    int read = value;
    const bool ok = camera && (camera->*key.get)(mode, &read);
    if (ok)
        value = read;
    report(key.caption, ok ? StepDownloaded : StepDownloadFailed, key.downloadIndex ? mode : kNoIndex);
    return ok;
}

// --- Per-mode keys --------------------------------------------------------------------------------

#define VIMCO_MODE_STEP(Name, Field, Setting, Caption, Up, Down, ...)                                    \
    bool CCameraSteps::UploadCamera##Name(int mode, int value)                                           \
    {                                                                                                   \
        static const ModeKey key{Setting, Caption, Up, Down, &CCameraAdapter::Set##Name,                 \
                                 &CCameraAdapter::Get##Name, &CAMERA_MODE_STRUCT::Field, __VA_ARGS__};   \
        return uploadModeKey(key, mode, value);                                                         \
    }                                                                                                   \
    bool CCameraSteps::DownloadCamera##Name(int mode, int& value)                                        \
    {                                                                                                   \
        static const ModeKey key{Setting, Caption, Up, Down, &CCameraAdapter::Set##Name,                 \
                                 &CCameraAdapter::Get##Name, &CAMERA_MODE_STRUCT::Field, __VA_ARGS__};   \
        return downloadModeKey(key, mode, value);                                                       \
    }

VIMCO_MODE_STEP(ALCLevel, ALCLevel, "ALCLevel", 401, NoGate, NoGate, Store::ActiveRecord)
VIMCO_MODE_STEP(PeakAverage, PeakAverage, "PeakAverage", 402, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(ALCSpeed, ALCSpeed, "ALCSpeed", 403, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(Shutter, Shutter, "Shutter", 421, NoGate, NoGate, Store::ActiveRecord)
VIMCO_MODE_STEP(DefaultShutter, DefaultShutter, "DefaultShutter", 425, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(FixedShutter, FixedShutter, "FixedShutter", 426, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(SensitivityUp, SensitivityUp, "SensitivityUp", 427, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(Gain, Gain, "Gain", 429, NoGate, NoGate, Store::ActiveRecord)
VIMCO_MODE_STEP(MaxGain, MaxGain, "MaxGain", 432, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(FixedGain, FixedGain, "FixedGain", 433, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(Lunex, Lunex, "Lunex", 434, NoGate, NoGate, Store::ActiveRecord)
VIMCO_MODE_STEP(DayNightColor, DayNightColor, "DayNightColor", 440, FS | DN, FS | DN, Store::ActiveRecord)
VIMCO_MODE_STEP(DayNightSwitchLevel, DayNightSwitchLevel, "DayNightSwitchLevel", 444, FS | DN, FS | DN, Store::ActiveRecord)
VIMCO_MODE_STEP(DayNightSwitchDelay, DayNightSwitchDelay, "DayNightSwitchDelay", 2706, FS | DN, NoGate, Store::ActiveRecord)
VIMCO_MODE_STEP(DayNightPriority, DayNightPriority, "DayNightPriority", 445, FS | DN, FS | DN, Store::ActiveRecord)
VIMCO_MODE_STEP(DayNightIRContrast, DayNightIRContrast, "DayNightIRContrast", 448, FS | DN, FS | DN, Store::ActiveRecord)
VIMCO_MODE_STEP(DayNightMonoBurst, DayNightMonoBurst, "DayNightMonoBurst", 2000, FS | DN, FS | DN, Store::ActiveRecord)
VIMCO_MODE_STEP(DayNightSwitchLevelPhoto, DayNightSwitchLevelPhoto, "DayNightSwitchLevelPhoto", 2591, FS | DN, FS | DN, Store::ActiveRecord)
VIMCO_MODE_STEP(Illuminator, Illuminator, "Illuminator", 2593, DN, DN, Store::ActiveRecord)
VIMCO_MODE_STEP(IlluminatorIntensity, IlluminatorIntensity, "Illuminator Intensity", 2594, DN, DN, Store::ActiveRecord)
VIMCO_MODE_STEP(AnalougueSystem, AnalougueSystem, "AnalougueSystem", 2481, NoGate, NoGate, Store::ActiveRecord, false, false)
VIMCO_MODE_STEP(WideDynamicRange, WideDynamicRange, "WideDynamicRange", 2410, NoGate, NoGate, Store::ModeRecord, true, false)
VIMCO_MODE_STEP(AutoBlack, AutoBlack, "AutoBlack", 451, NoGate, NoGate, Store::ActiveRecord)
VIMCO_MODE_STEP(BlackLevel, BlackLevel, "BlackLevel", 452, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(Contour, Contour, "Contour", 453, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(ContourLevel, ContourLevel, "ContourLevel", 456, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(EnhanceContrast, EnhanceContrast, "EnhanceContrast", 2707, NoGate, NoGate, Store::ActiveRecord)
VIMCO_MODE_STEP(3DNoiseReduction, NoiseReduction3D, "3DNoiseReduction", 2709, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(2DNoiseReduction, NoiseReduction2D, "2DNoiseReduction", 2710, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(DynamicNoiseReduction, DynamicNoiseReduction, "DynamicNoiseReduction", 457, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(DynamicRange, DynamicRange, "DynamicRange", 460, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(QMXR, QMXR, "QMXR", 2479, NoGate, NoGate, Store::ModeRecordIfActive)
VIMCO_MODE_STEP(WhiteBalance, WhiteBalance, "WhiteBalance", 481, NoGate, NoGate, Store::ActiveRecord)
VIMCO_MODE_STEP(ColorSpeed, ColorSpeed, "ColorSpeed", 485, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(RGain, RGain, "RGain", 489, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(GGain, GGain, "GGain", 490, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(BGain, BGain, "BGain", 491, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(AutoRedPaint, AutoRedPaint, "AutoRedPaint", 489, NoGate, NoGate, Store::ActiveRecord)
VIMCO_MODE_STEP(AutoBluePaint, AutoBluePaint, "AutoBluePaint", 491, NoGate, NoGate, Store::ActiveRecord)
VIMCO_MODE_STEP(HoldRedPaint, HoldRedPaint, "HoldRedPaint", 489, NoGate, NoGate, Store::ActiveRecord)
VIMCO_MODE_STEP(HoldBluePaint, HoldBluePaint, "HoldBluePaint", 491, NoGate, NoGate, Store::ActiveRecord)
VIMCO_MODE_STEP(Saturation, Saturation, "Saturation", 492, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(BLCMode, BLCMode, "BLCMode", 511, NoGate, NoGate, Store::ActiveRecord)
VIMCO_MODE_STEP(BLCLevel, BLCLevel, "BLCLevel", 512, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(VMDMode, VMDMode, "VMDMode", 531, NoGate, NoGate, Store::ActiveRecord)
VIMCO_MODE_STEP(DigitalZoom, DigitalZoom, "DigitalZoom", 265, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(ZoomStabilization, ZoomStabilization, "ZoomStabilization", 265, FS, FS, Store::ActiveRecord)
VIMCO_MODE_STEP(DigitalRate, DigitalRate, "DigitalRate", 2722, FS, FS, Store::ActiveRecord)

#undef VIMCO_MODE_STEP

// WDRBLCMode: device type 10 knows the page's value 2 as 3.
bool CCameraSteps::UploadCameraWDRBLCMode(int mode, int value)
{
    static const ModeKey key{"WDRBLCMode", 2546, NoGate, NoGate, &CCameraAdapter::SetWDRBLCMode,
                             &CCameraAdapter::GetWDRBLCMode, &CAMERA_MODE_STRUCT::WDRBLCMode,
                             Store::ModeRecordIfActive};
    if (!enabled(key.setting))
        return true;
    const int sent = (onlineDeviceType() == 10 && value == 2) ? 3 : value;
    CCameraAdapter* camera = adapter();
    const bool ok = camera && camera->SetWDRBLCMode(mode, sent);
    if (ok && validMode(mode) && mode == online().CurrentMode)
        online().Mode[mode].WDRBLCMode = value;  // the page's value, not the device's
    if (ok || ReplyMayComeLate())
        RememberWrite(key.setting, key.caption, mode);
    report(key.caption, ok ? StepUploaded : StepUploadFailed, mode);
    return ok;
}

bool CCameraSteps::DownloadCameraWDRBLCMode(int mode, int& value)
{
    static const ModeKey key{"WDRBLCMode", 2546, NoGate, NoGate, &CCameraAdapter::SetWDRBLCMode,
                             &CCameraAdapter::GetWDRBLCMode, &CAMERA_MODE_STRUCT::WDRBLCMode,
                             Store::ModeRecordIfActive};
    const bool ok = downloadModeKey(key, mode, value);
    if (ok && onlineDeviceType() == 10 && value == 3)
        value = 2;
    return ok;
}

// CopyMode: upload only; the writer takes the value alone.
bool CCameraSteps::UploadCameraCopyMode(int mode, int value)
{
    if (!enabled("CopyMode"))
        return true;
    CCameraAdapter* camera = adapter();
    const bool ok = camera && camera->SetCopyMode(value);
    if (ok && validMode(mode))
        online().Mode[mode].CopyMode = value;
    report(2488, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

// --- Texts ----------------------------------------------------------------------------------------

bool CCameraSteps::UploadCameraModeId(int mode, const char* text)
{
    if (firstSeriesGate() || !enabled("ModeId"))
        return true;
    CCameraAdapter* camera = adapter();
    const bool ok = camera && camera->SetModeId(mode, text ? text : "");
    if (ok && validMode(mode) && mode == online().CurrentMode)
        copyText(online().Mode[0].ModeId, text);
    report(381, ok ? StepUploaded : StepUploadFailed, mode);
    return ok;
}

bool CCameraSteps::DownloadCameraModeId(int mode, char* buffer, int size)
{
    if (firstSeriesGate() || !enabled("ModeId"))
        return true;
    CCameraAdapter* camera = adapter();
    const bool ok = camera && buffer && size > 0 && camera->GetModeId(mode, buffer, size);
    report(381, ok ? StepDownloaded : StepDownloadFailed, mode);
    return ok;
}

bool CCameraSteps::UploadCameraOSDAlarmText(int mode, int area, const char* text)
{
    if (!enabled("OSD Alarm Text"))
        return true;
    CCameraAdapter* camera = adapter();
    const bool ok = camera && camera->SetOSDAlarmText(mode, area, text ? text : "");
    if (ok && validMode(mode) && validArea(area) && mode == online().CurrentMode)
        copyText(online().Mode[0].OSDAlarmText[area], text);
    report(2516, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool CCameraSteps::DownloadCameraOSDAlarmText(int mode, int area, char* buffer, int size)
{
    if (!enabled("OSD Alarm Text"))
        return true;
    CCameraAdapter* camera = adapter();
    const bool ok = camera && buffer && size > 0 && camera->GetOSDAlarmText(mode, area, buffer, size);
    report(2516, ok ? StepDownloaded : StepDownloadFailed, mode);
    return ok;
}

// --- Motion-detection areas -----------------------------------------------------------------------

bool CCameraSteps::UploadCameraVMDAreaState(int mode, int area, int value)
{
    if (firstSeriesGate() || !enabled("VMDAreaState"))
        return true;
    CCameraAdapter* camera = adapter();
    const bool ok = camera && camera->SetVMDAreaState(mode, area, value);
    if (ok && validMode(mode) && validArea(area) && mode == online().CurrentMode)
        online().Mode[0].VMDAreaState[area] = value;
    report(536, ok ? StepUploaded : StepUploadFailed, mode);
    return ok;
}

bool CCameraSteps::DownloadCameraVMDAreaState(int mode, int area, int& value)
{
    if (firstSeriesGate() || !enabled("VMDAreaState"))
        return true;
    CCameraAdapter* camera = adapter();
    int read = value;
    const bool ok = camera && camera->GetVMDAreaState(mode, area, &read);
    if (ok)
        value = read;
    report(536, ok ? StepDownloaded : StepDownloadFailed, mode);
    return ok;
}

bool CCameraSteps::UploadCameraVMDSensitivity(int mode, int area, int value)
{
    if (!enabled("VMDSensitivity"))
        return true;
    CCameraAdapter* camera = adapter();
    const bool ok = camera && camera->SetVMDSensitivity(mode, area, value);
    if (ok && validMode(mode) && validArea(area) && mode == online().CurrentMode)
        online().Mode[0].VMDSensitivity[area] = value;
    report(539, ok ? StepUploaded : StepUploadFailed, mode);
    return ok;
}

bool CCameraSteps::DownloadCameraVMDSensitivity(int mode, int area, int& value)
{
    if (!enabled("VMDSensitivity"))
        return true;
    CCameraAdapter* camera = adapter();
    int read = value;
    const bool ok = camera && camera->GetVMDSensitivity(mode, area, &read);
    if (ok)
        value = read;
    report(539, ok ? StepDownloaded : StepDownloadFailed, mode);
    return ok;
}

// --- Rectangles (no configuration entry) -----------------------------------------------------------

bool CCameraSteps::UploadCameraBLCArea(int mode, int e0, int e1, int e2, int e3)
{
    if (firstSeriesGate())
        return true;
    CCameraAdapter* camera = adapter();
    const int edges[4] = {e0, e1, e2, e3};
    bool ok = camera != nullptr;
    for (int edge = 0; camera && edge < 4; ++edge)
        ok = camera->SetBLCAreaEdge(mode, edge, edges[edge]) && ok;  // every edge is sent
    report(CameraCaption::BLCArea, ok ? StepUploaded : StepUploadFailed, mode);
    return ok;
}

bool CCameraSteps::DownloadCameraBLCArea(int mode, int& e0, int& e1, int& e2, int& e3)
{
    if (firstSeriesGate())
        return true;
    CCameraAdapter* camera = adapter();
    int edges[4] = {e0, e1, e2, e3};
    const bool ok = camera && camera->GetBLCArea(mode, edges);
    if (ok) {
        e0 = edges[0];
        e1 = edges[1];
        e2 = edges[2];
        e3 = edges[3];
    }
    report(CameraCaption::BLCArea, ok ? StepDownloaded : StepDownloadFailed, mode);
    return ok;
}

bool CCameraSteps::UploadCameraVMDArea(int mode, int area, int e0, int e1, int e2, int e3)
{
    CCameraAdapter* camera = adapter();
    const int edges[4] = {e0, e1, e2, e3};
    bool ok = camera != nullptr;
    for (int edge = 0; camera && edge < 4; ++edge)
        ok = camera->SetVMDAreaEdge(mode, area, edge, edges[edge]) && ok;
    report(CameraCaption::VMDArea, ok ? StepUploaded : StepUploadFailed, mode);
    return ok;
}

bool CCameraSteps::DownloadCameraVMDArea(int mode, int area, int& e0, int& e1, int& e2, int& e3)
{
    CCameraAdapter* camera = adapter();
    int edges[4] = {e0, e1, e2, e3};
    const bool ok = camera && camera->GetVMDArea(mode, area, edges);
    if (ok) {
        e0 = edges[0];
        e1 = edges[1];
        e2 = edges[2];
        e3 = edges[3];
    }
    report(CameraCaption::VMDArea, ok ? StepDownloaded : StepDownloadFailed, mode);
    return ok;
}

// --- Mode operations ------------------------------------------------------------------------------

bool CCameraSteps::UploadCameraCurrentMode(int mode)
{
    CCameraAdapter* camera = adapter();
    const bool ok = camera && camera->SetCurrentMode(mode);
    report(CameraCaption::CurrentMode, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool CCameraSteps::GetCameraCurrentMode(int& mode)
{
    CCameraAdapter* camera = adapter();
    int read = mode;
    const bool ok = camera && camera->GetCurrentMode(&read);
    if (ok)
        mode = read;
    return ok;
}

void CCameraSteps::SetCameraAutoModeSelect(bool on)
{
    if (CCameraAdapter* camera = adapter())
        camera->AutoModeSelect = on;
}

bool CCameraSteps::SelectCameraMode(int mode)
{
    CCameraAdapter* camera = adapter();
    if (!camera)
        return false;
    const bool camGroup = camera->SelectMode(mode, 0x40);
    const bool motionGroup = camera->SelectMode(mode, 0x80);  // sent whatever the first gave
    return camGroup && motionGroup;
}

bool CCameraSteps::BeginCameraModeTransfer()
{
    if (!isRux(session() && session()->IsCurrentViewOnline()))
        return true;
    CCameraAdapter* camera = adapter();
    return camera && camera->SetModeTransfer(1, 0x20);
}

bool CCameraSteps::EndCameraModeTransfer()
{
    if (!isRux(session() && session()->IsCurrentViewOnline()))
        return true;
    CCameraAdapter* camera = adapter();
    return camera && camera->SetModeTransfer(0, 0x20);
}

// --- Failure notice -------------------------------------------------------------------------------

bool CCameraSteps::ReportCameraStepFailure(CConfigImage& image, int captionId, const CString& line)
{
    CDeviceSession* s = image.GetSession();
    const CServices& services = image.Services();
    const bool hasMainWindow = services.HasMainDialog();
    if (!s || !s->IsCurrentViewOnline() || !hasMainWindow || image.m_bBulkTransferRunning)
        return true;

    // A late failure carries the code of its own error reply.
    const int late = CLateRefusals::ReportedErrorCode();
    const int error = late >= 0 ? late : services.LastDeviceError();
    const CameraErrorNoticeTexts texts{
        {CameraCaption::WhiteBalance, CameraCaption::ColorSpeed, CameraCaption::RGain, CameraCaption::GGain, CameraCaption::BGain, CameraCaption::Saturation},
        {CameraCaption::VerticalPhase, CameraCaption::HorizontalPhase, CameraCaption::SubCarrierPhase},
        CameraCaption::MonochromeNotice,
        CameraCaption::PhaseNotice,
        CameraCaption::MenuOpenNotice};
    const CString message = CameraErrorNotice(error, captionId, line, texts);
    ShowStepFailureNotice(services, CameraCaption::ErrorOccurred, message);
    return true;
}

void CCameraSteps::RememberWrite(const char* setting, int captionId, int index)
{
    const RegisterInfo* r = registerOf(setting);
    if (captionId != 0 && r)
        m_image.LateRefusals().Remember(CLateRefusals::kCamera, r->group, r->reg, {onlineDeviceType(), captionId, index});
}

void CCameraSteps::ForgetWrite(const char* setting)
{
    if (const RegisterInfo* r = registerOf(setting))
        m_image.LateRefusals().Forget(CLateRefusals::kCamera, r->group, r->reg);
}
