// Common-setting steps of the fixed cameras: the settings that do not depend on the camera mode.
// A successful upload mirrors its value into the online image (the image that mirrors the device),
// whichever image the value came from.
#include "binding/fixed/CameraSteps.h"

#include "adapters/CameraAdapter.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

#include <cstring>

namespace {

enum Gate : unsigned { NoGate = 0, FS = 1 };
constexpr int kNoIndex = -1;
constexpr int kNoCaption = 0;  // a step without a status line

// The device's code of the "Mono" alarm action.
constexpr int kDeviceMonoAction = 100;

bool validMask(int mask) { return mask >= 0 && mask < kCameraPrivacyMasks; }

} // namespace

struct CCameraSteps::CommonKey
{
    const char* setting;
    int caption;
    unsigned uploadGates;
    unsigned downloadGates;
    bool (CCameraAdapter::*set)(int);
    bool (CCameraAdapter::*get)(int*);
    std::int32_t CAMERA_SETTINGS_STRUCT::*field;  // mirrored in the online image; nullptr: none
};

bool CCameraSteps::uploadCommonKey(const CommonKey& key, int value)
{
    if ((key.uploadGates & FS) && firstSeriesGate())
        return true;
    if (!enabled(key.setting))
        return true;
    CCameraAdapter* camera = adapter();
    const bool ok = camera && key.set && (camera->*key.set)(value);
    if (ok && key.field)
        online().*key.field = value;
    if (ok || ReplyMayComeLate())
        RememberWrite(key.setting, key.caption, kNoIndex);
    else
        ForgetWrite(key.setting);
    if (key.caption != kNoCaption)
        report(key.caption, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool CCameraSteps::downloadCommonKey(const CommonKey& key, int& value)
{
    if ((key.downloadGates & FS) && firstSeriesGate())
        return true;
    if (!enabled(key.setting))
        return true;
    ForgetWrite(key.setting);
    CCameraAdapter* camera = adapter();
    int read = value;
    const bool ok = camera && key.get && (camera->*key.get)(&read);
    if (ok)
        value = read;
    if (key.caption != kNoCaption)
        report(key.caption, ok ? StepDownloaded : StepDownloadFailed, kNoIndex);
    return ok;
}

#define VIMCO_COMMON_KEY(Name, Setting, Caption, Up, Down, Field)                                         \
    bool CCameraSteps::UploadCamera##Name(int value)                                                     \
    {                                                                                                   \
        static const CommonKey key{Setting, Caption, Up, Down, &CCameraAdapter::Set##Name,         \
                                   &CCameraAdapter::Get##Name, Field};                                  \
        return uploadCommonKey(key, value);                                                             \
    }                                                                                                   \
    bool CCameraSteps::DownloadCamera##Name(int& value)                                                  \
    {                                                                                                   \
        static const CommonKey key{Setting, Caption, Up, Down, &CCameraAdapter::Set##Name,         \
                                   &CCameraAdapter::Get##Name, Field};                                  \
        return downloadCommonKey(key, value);                                                           \
    }

#define ONLINE(Field) &CAMERA_SETTINGS_STRUCT::Field

VIMCO_COMMON_KEY(CameraIdPosition, "CameraIdPosition", 553, FS, FS, ONLINE(CameraIdPosition))
VIMCO_COMMON_KEY(Synchronization, "Synchronization", 571, NoGate, NoGate, ONLINE(Synchronization))
VIMCO_COMMON_KEY(VerticalPhase, "VerticalPhase", 576, NoGate, NoGate, ONLINE(VerticalPhase))
VIMCO_COMMON_KEY(SubCarrierPhase, "SubCarrierPhase", 578, FS, FS, ONLINE(SubCarrierPhase))
VIMCO_COMMON_KEY(AlarmOutSelect, "AlarmOutSelect", 591, FS, FS, ONLINE(AlarmOutSelect))
VIMCO_COMMON_KEY(AlarmOutRelay, "AlarmOutRelay", 595, FS, FS, ONLINE(AlarmOutRelay))
VIMCO_COMMON_KEY(AlarmInActive, "AlarmInActive", 598, FS, FS, ONLINE(AlarmInActive))
VIMCO_COMMON_KEY(CableCompType, "CableCompType", 621, FS, FS, ONLINE(CableCompType))
VIMCO_COMMON_KEY(CableCompLevel, "CableCompLevel", 627, FS, FS, ONLINE(CableCompLevel))
VIMCO_COMMON_KEY(OSDFeedback, "OSDFeedback", 641, NoGate, NoGate, ONLINE(OSDFeedback))
VIMCO_COMMON_KEY(ButtonsMode, "ButtonsMode", 642, NoGate, NoGate, ONLINE(ButtonsMode))
VIMCO_COMMON_KEY(SyncIn, "SyncIn", 645, FS, FS, ONLINE(SyncIn))
VIMCO_COMMON_KEY(ShowCameraID, "ShowCameraID", 2499, NoGate, NoGate, ONLINE(ShowCameraID))
VIMCO_COMMON_KEY(TPGPattern, "TPGPattern", 2495, NoGate, NoGate, ONLINE(TPGPattern))
VIMCO_COMMON_KEY(TPGActivate, "TPGActivate", 2501, NoGate, NoGate, nullptr)
VIMCO_COMMON_KEY(VideoBlank, "VideoBlank", 2708, NoGate, NoGate, nullptr)
VIMCO_COMMON_KEY(Notch, "Notch", 2480, NoGate, NoGate, ONLINE(Notch))
VIMCO_COMMON_KEY(TickerBar, "TickerBar", 2482, NoGate, NoGate, ONLINE(TickerBar))
VIMCO_COMMON_KEY(DisplayAGC, "DisplayAGC", 2483, NoGate, NoGate, ONLINE(DisplayAGC))
VIMCO_COMMON_KEY(DisplayShutter, "DisplayShutter", 2484, NoGate, NoGate, ONLINE(DisplayShutter))
VIMCO_COMMON_KEY(DisplayGamma, "DisplayGamma", 2485, NoGate, NoGate, ONLINE(DisplayGamma))
VIMCO_COMMON_KEY(DisplayWBPixels, "DisplayWBPixels", 2486, NoGate, NoGate, ONLINE(DisplayWBPixels))
VIMCO_COMMON_KEY(DisplayMacAddress, "DisplayMacAddress", 2502, NoGate, NoGate, ONLINE(DisplayMacAddress))
VIMCO_COMMON_KEY(DisplayModeID, "DisplayModeID", 2503, NoGate, NoGate, ONLINE(DisplayModeID))
VIMCO_COMMON_KEY(CameraIDBorder, "CameraIDBorder", 2563, NoGate, NoGate, ONLINE(CameraIDBorder))
VIMCO_COMMON_KEY(Language, "Language", 305, NoGate, NoGate, ONLINE(Language))
VIMCO_COMMON_KEY(PrivacyZonePatterns, "PrivacyZonePatterns", 2527, FS, NoGate, ONLINE(PrivacyZonePatterns))
VIMCO_COMMON_KEY(CombiFlip, "CombiFlip", 2711, NoGate, NoGate, ONLINE(CombiFlip))
VIMCO_COMMON_KEY(Heater, "Heater", 2352, NoGate, NoGate, ONLINE(Heater))

#undef VIMCO_COMMON_KEY

// --- Keys with their own rules ---------------------------------------------------------------------

bool CCameraSteps::UploadCameraCameraId(const char* text)
{
    if (firstSeriesGate() || !enabled("CameraId"))
        return true;
    CCameraAdapter* camera = adapter();
    const bool ok = camera && camera->SetCameraId(text ? text : "");
    if (ok) {
        char (&field)[sizeof(CAMERA_SETTINGS_STRUCT::CameraId)] = online().CameraId;
        std::memset(field, 0, sizeof field);
        if (text)
            std::strncpy(field, text, sizeof field - 1);
    }
    report(552, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool CCameraSteps::DownloadCameraCameraId(char* buffer, int size)
{
    if (firstSeriesGate() || !enabled("CameraId"))
        return true;
    CCameraAdapter* camera = adapter();
    const bool ok = camera && buffer && size > 0 && camera->GetCameraId(buffer, size);
    report(552, ok ? StepDownloaded : StepDownloadFailed, kNoIndex);
    return ok;
}

// The Quarn platform (and the Calyx Plexa) keep the horizontal phase as a signed value.
bool CCameraSteps::UploadCameraHorizontalPhase(int value)
{
    static const CommonKey plain{"HorizontalPhase", CameraCaption::HorizontalPhase, FS, FS,
                                 &CCameraAdapter::SetHorizontalPhase, &CCameraAdapter::GetHorizontalPhase,
                                 ONLINE(HorizontalPhase)};
    static const CommonKey quarn{"HorizontalPhase", CameraCaption::HorizontalPhase, FS, FS,
                                 &CCameraAdapter::SetHorizontalPhaseValue, &CCameraAdapter::GetHorizontalPhaseSigned,
                                 ONLINE(HorizontalPhase)};
    CDeviceSession* s = session();
    const bool view = s && s->IsCurrentViewOnline();
    const bool signedPhase = s && (s->IsQuarnVantor(view) || s->IsQuarnCalyx(view));
    return uploadCommonKey(signedPhase ? quarn : plain, value);
}

bool CCameraSteps::DownloadCameraHorizontalPhase(int& value)
{
    static const CommonKey plain{"HorizontalPhase", CameraCaption::HorizontalPhase, FS, FS,
                                 &CCameraAdapter::SetHorizontalPhase, &CCameraAdapter::GetHorizontalPhase, nullptr};
    static const CommonKey quarn{"HorizontalPhase", CameraCaption::HorizontalPhase, FS, FS,
                                 &CCameraAdapter::SetHorizontalPhaseValue, &CCameraAdapter::GetHorizontalPhaseSigned,
                                 nullptr};
    CDeviceSession* s = session();
    const bool view = s && s->IsCurrentViewOnline();
    const bool signedPhase = s && (s->IsQuarnVantor(view) || s->IsQuarnCalyx(view));
    return downloadCommonKey(signedPhase ? quarn : plain, value);
}

bool CCameraSteps::UploadCameraAlarmOutContact(int value)
{
    static const CommonKey key{"AlarmOutContact", 2598, FS, FS, &CCameraAdapter::SetAlarmOutContact,
                               &CCameraAdapter::GetAlarmOutContact, ONLINE(AlarmOutContact)};
    return uploadCommonKey(key, value);
}

bool CCameraSteps::DownloadCameraAlarmOutContact(int& value)
{
    static const CommonKey key{"AlarmOutContact", 2598, FS, FS, &CCameraAdapter::SetAlarmOutContact,
                               &CCameraAdapter::GetAlarmOutContact, nullptr};
    if (firstSeriesGate() || !enabled(key.setting))
        return true;
    const bool ok = downloadCommonKey(key, value);
    // Whether the camera has an alarm contact at all: the pages show it only when it answered.
    if (CDeviceSession* s = session())
        s->SetAlarmContactPresent(ok);
    return ok;
}

int CCameraSteps::MonoAlarmActionValue() const
{
    CDeviceSession* s = session();
    if (s && s->IsModelKrm0465(true))
        return 1;
    if ((s && s->IsQuarnVantor(true)) || onlineDeviceType() == 8)
        return 7;
    return 4;
}

bool CCameraSteps::UploadCameraAlarmInAction(int value)
{
    if (firstSeriesGate() || !enabled("AlarmInAction"))
        return true;
    const int sent = value == MonoAlarmActionValue() ? kDeviceMonoAction : value;
    CCameraAdapter* camera = adapter();
    const bool ok = camera && camera->SetAlarmInAction(sent);
    if (ok)
        online().AlarmInAction = value;  // the page's value
    if (ok || ReplyMayComeLate())
        RememberWrite("AlarmInAction", 602, kNoIndex);
    report(602, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool CCameraSteps::DownloadCameraAlarmInAction(int& value)
{
    static const CommonKey key{"AlarmInAction", 602, FS, FS, &CCameraAdapter::SetAlarmInAction,
                               &CCameraAdapter::GetAlarmInAction, nullptr};
    // The monochrome action is kept as the camera's own code 100, whichever list value the
    // camera reports it as; the pages show 100 as "Mono" and the upload sends it unchanged.
    const bool ok = downloadCommonKey(key, value);
    if (ok && value == MonoAlarmActionValue())
        value = kDeviceMonoAction;
    return ok;
}

// --- Download-only keys ----------------------------------------------------------------------------

bool CCameraSteps::DownloadCameraDetectedSynchronization(int& value)
{
    static const CommonKey key{"DetectedSynchronization", kNoCaption, NoGate, NoGate, nullptr,
                               &CCameraAdapter::GetDetectedSynchronization, nullptr};
    return downloadCommonKey(key, value);
}

bool CCameraSteps::DownloadCameraShowMacAddress(int& value)
{
    static const CommonKey key{"ShowMacAddress", 2498, NoGate, NoGate, nullptr, &CCameraAdapter::GetShowMacAddress,
                               nullptr};
    return downloadCommonKey(key, value);
}

bool CCameraSteps::DownloadCameraActualShutter(int& value)
{
    static const CommonKey key{"ActualShutter", kNoCaption, NoGate, NoGate, nullptr, &CCameraAdapter::GetActualShutter,
                               nullptr};
    return downloadCommonKey(key, value);
}

bool CCameraSteps::DownloadCameraActualAGC(int& value)
{
    static const CommonKey key{"ActualAGC", kNoCaption, NoGate, NoGate, nullptr, &CCameraAdapter::GetActualAGC, nullptr};
    return downloadCommonKey(key, value);
}

#undef ONLINE

// --- Privacy masks -------------------------------------------------------------------------------

namespace {

struct MaskKey
{
    const char* setting;
    int caption;
    bool (CCameraAdapter::*set)(int, int);
    bool (CCameraAdapter::*get)(int, int*);
    std::int32_t (CAMERA_SETTINGS_STRUCT::*field)[kCameraPrivacyMasks];
};

const MaskKey kPatternsArea{"PrivacyZonePatternsArea", 2527, &CCameraAdapter::SetPrivacyZonePatternsArea,
                            &CCameraAdapter::GetPrivacyZonePatternsArea, &CAMERA_SETTINGS_STRUCT::PrivacyZonePatternsArea};
const MaskKey kMosaic{"PrivacyMosaic", 2730, &CCameraAdapter::SetPrivacyMosaic, &CCameraAdapter::GetPrivacyMosaic,
                      &CAMERA_SETTINGS_STRUCT::PrivacyMosaic};
const MaskKey kMask{"PrivacyMask", 2538, &CCameraAdapter::SetPrivacyMask, &CCameraAdapter::GetPrivacyMask,
                    &CAMERA_SETTINGS_STRUCT::PrivacyMask};

} // namespace

// The mask keys: first-series gate on upload only; the upload reports without index, the download
// with the 1-based mask number.
#define VIMCO_MASK_STEP(Name, Key)                                                                        \
    bool CCameraSteps::UploadCamera##Name(int value, int mask)                                           \
    {                                                                                                   \
        if (firstSeriesGate() || !enabled(Key.setting))                                                 \
            return true;                                                                                \
        CCameraAdapter* camera = adapter();                                                             \
        const bool ok = camera && (camera->*Key.set)(mask, value);                                      \
        if (ok && validMask(mask))                                                                      \
            (online().*Key.field)[mask] = value;                                                        \
        report(Key.caption, ok ? StepUploaded : StepUploadFailed, kNoIndex);                            \
        return ok;                                                                                      \
    }                                                                                                   \
    bool CCameraSteps::DownloadCamera##Name(int& value, int mask)                                        \
    {                                                                                                   \
        if (!enabled(Key.setting))                                                                      \
            return true;                                                                                \
        CCameraAdapter* camera = adapter();                                                             \
        int read = value;                                                                               \
        const bool ok = camera && (camera->*Key.get)(mask, &read);                                      \
        if (ok)                                                                                         \
            value = read;                                                                               \
        report(Key.caption, ok ? StepDownloaded : StepDownloadFailed, mask + 1);                        \
        return ok;                                                                                      \
    }

VIMCO_MASK_STEP(PrivacyZonePatternsArea, kPatternsArea)
VIMCO_MASK_STEP(PrivacyMosaic, kMosaic)
VIMCO_MASK_STEP(PrivacyMask, kMask)

#undef VIMCO_MASK_STEP

bool CCameraSteps::UploadCameraPrivacyMaskPolygon(int mask, const int coordinates[8])
{
    CCameraAdapter* camera = adapter();
    bool ok = camera != nullptr && coordinates != nullptr;
    if (camera && coordinates)
        for (int i = 0; i < 8; ++i)
            ok = camera->SetPrivacyMaskCorner(mask, i, coordinates[i]) && ok;  // all eight are sent
    report(CameraCaption::PrivacyMaskPosition, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool CCameraSteps::DownloadCameraPrivacyMaskPolygon(int mask, int coordinates[8])
{
    CCameraAdapter* camera = adapter();
    int read[8] = {};
    const bool ok = camera && coordinates && camera->GetPrivacyMaskCorners(mask, read);
    if (ok)
        std::memcpy(coordinates, read, sizeof read);
    report(CameraCaption::PrivacyMaskPosition, ok ? StepDownloaded : StepDownloadFailed, mask + 1);
    return ok;
}

bool CCameraSteps::UploadCameraPrivacyMaskRect(int mask, const int edges[4])
{
    CCameraAdapter* camera = adapter();
    bool ok = camera != nullptr && edges != nullptr;
    if (camera && edges)
        for (int edge = 0; edge < 4; ++edge)
            ok = camera->SetPrivacyMaskEdge(mask, edge, edges[edge]) && ok;
    report(CameraCaption::PrivacyMaskPosition, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool CCameraSteps::DownloadCameraPrivacyMaskRect(int mask, int edges[4])
{
    CCameraAdapter* camera = adapter();
    int read[4] = {};
    const bool ok = camera && edges && camera->GetPrivacyMaskRect(mask, read);
    if (ok)
        std::memcpy(edges, read, sizeof read);
    report(CameraCaption::PrivacyMaskPosition, ok ? StepDownloaded : StepDownloadFailed, kNoIndex);
    return ok;
}
