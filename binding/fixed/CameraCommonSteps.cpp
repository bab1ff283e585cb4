// Common-setting steps of the fixed cameras: the settings that do not depend on the camera mode.
// A successful upload mirrors its value into the online image (the image that mirrors the device),
// whichever image the value came from.
#include "binding/fixed/CameraSteps.h"

#include "adapters/CameraAdapter.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

#include <cstring>

namespace {

constexpr int kNoIndex = -1;

// The device's code of the "Mono" alarm action.
constexpr int kDeviceMonoAction = 100;

} // namespace

// --- Keys with their own rules ---------------------------------------------------------------------

bool CCameraSteps::UploadCameraCameraId(const char* text)
{
    const CameraRecord& r = camera::Record(camera::Key::CameraId);
    if (!Allows(r, -1, true))
        return true;
    CCameraAdapter* camera = adapter();
    const bool ok = camera && camera->SetCameraId(text ? text : "");
    if (ok) {
        char (&field)[sizeof(CAMERA_SETTINGS_STRUCT::CameraId)] = online().CameraId;
        std::memset(field, 0, sizeof field);
        if (text)
            std::strncpy(field, text, sizeof field - 1);
    }
    report(r.caption, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool CCameraSteps::DownloadCameraCameraId(char* buffer, int size)
{
    const CameraRecord& r = camera::Record(camera::Key::CameraId);
    if (!Allows(r, -1, false))
        return true;
    CCameraAdapter* camera = adapter();
    const bool ok = camera && buffer && size > 0 && camera->GetCameraId(buffer, size);
    report(r.caption, ok ? StepDownloaded : StepDownloadFailed, kNoIndex);
    return ok;
}

// The Quarn platform (and the Calyx Plexa) keep the horizontal phase as a signed value.
namespace {
constexpr CameraRecord kSignedHorizontalPhase = [] {
    CameraRecord r = camera::Record(camera::Key::HorizontalPhase);
    r.set = AdapterSet<&CCameraAdapter::SetHorizontalPhaseValue>;
    r.get = AdapterGet<&CCameraAdapter::GetHorizontalPhaseSigned>;
    return r;
}();
} // namespace

const CameraRecord& CCameraSteps::horizontalPhase() const
{
    CDeviceSession* s = session();
    const bool view = s && s->IsCurrentViewOnline();
    const bool signedPhase = s && (s->IsQuarnVantor(view) || s->IsQuarnCalyx(view));
    return signedPhase ? kSignedHorizontalPhase : camera::Record(camera::Key::HorizontalPhase);
}

bool CCameraSteps::UploadCameraHorizontalPhase(int value) { return Upload(horizontalPhase(), -1, value); }
bool CCameraSteps::DownloadCameraHorizontalPhase(int& value) { return Download(horizontalPhase(), -1, value); }

bool CCameraSteps::UploadCameraAlarmOutContact(int value)
{
    return Upload(camera::Record(camera::Key::AlarmOutContact), -1, value);
}

bool CCameraSteps::DownloadCameraAlarmOutContact(int& value)
{
    const CameraRecord& r = camera::Record(camera::Key::AlarmOutContact);
    if (!Allows(r, -1, false))
        return true;
    const bool ok = Download(r, -1, value);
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
    const CameraRecord& r = camera::Record(camera::Key::AlarmInAction);
    if (!Allows(r, -1, true))
        return true;
    const int sent = value == MonoAlarmActionValue() ? kDeviceMonoAction : value;
    CCameraAdapter* camera = adapter();
    const bool ok = camera && camera->SetAlarmInAction(sent);
    if (ok)
        online().AlarmInAction = value;  // the page's value
    if (ok || ReplyMayComeLate())
        RememberWrite(m_image, CLateRefusals::kCamera, r.reg, onlineDeviceType(), r.caption, kNoIndex);
    report(r.caption, ok ? StepUploaded : StepUploadFailed, kNoIndex);
    return ok;
}

bool CCameraSteps::DownloadCameraAlarmInAction(int& value)
{
    // The monochrome action is kept as the camera's own code 100, whichever list value the
    // camera reports it as; the pages show 100 as "Mono" and the upload sends it unchanged.
    const bool ok = Download(camera::Record(camera::Key::AlarmInAction), -1, value);
    if (ok && value == MonoAlarmActionValue())
        value = kDeviceMonoAction;
    return ok;
}

// --- Live values: read without a status line -------------------------------------------------------

bool CCameraSteps::readLive(camera::Key key, bool (CCameraAdapter::*get)(int*), int& value)
{
    if (!enabled(camera::Record(key).key))
        return true;
    ForgetWrite(m_image, CLateRefusals::kCamera, kCameraRegisters[int(key)]);
    CCameraAdapter* camera = adapter();
    int read = value;
    const bool ok = camera && (camera->*get)(&read);
    if (ok)
        value = read;
    return ok;
}

// --- Privacy mask outlines ------------------------------------------------------------------------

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
