// Common-setting steps of the fixed cameras: the settings that do not depend on the camera mode.
// A successful upload mirrors its value into the online image (the image that mirrors the device),
// whichever image the value came from.
#include "binding/fixed/CameraSteps.h"

#include "adapters/CameraAdapter.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

namespace {

constexpr int kNoIndex = -1;

// The device's code of the "Mono" alarm action.
constexpr int kDeviceMonoAction = 100;

} // namespace

// --- Keys with their own rules ---------------------------------------------------------------------

bool CCameraSteps::UploadCameraCameraId(const char* text)
{
    return UploadText(camera::Record(camera::Key::CameraId), -1, text);
}

bool CCameraSteps::DownloadCameraCameraId(char* buffer, int size)
{
    return DownloadText(camera::Record(camera::Key::CameraId), -1, buffer, size);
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

namespace {
// The outline as its four corners (x, y pairs): the download's line names the mask.
constexpr CameraRecord kMaskCorners = [] {
    CameraRecord r = camera::Record(camera::Key::PrivacyMaskOutline);
    r.values = 8;
    r.setValues = &camera::SetEach<&CCameraAdapter::SetPrivacyMaskCorner, 8>;
    r.getValues = &camera::GetAll<&CCameraAdapter::GetPrivacyMaskCorners>;
    r.downloadReportIndex = ReportIndex::OneBased;
    return r;
}();
} // namespace

bool CCameraSteps::UploadCameraPrivacyMaskPolygon(int mask, const int coordinates[8])
{
    return UploadValues(kMaskCorners, mask, coordinates);
}

bool CCameraSteps::DownloadCameraPrivacyMaskPolygon(int mask, int coordinates[8])
{
    return DownloadValues(kMaskCorners, mask, coordinates);
}

bool CCameraSteps::UploadCameraPrivacyMaskRect(int mask, const int edges[4])
{
    return UploadValues(camera::Record(camera::Key::PrivacyMaskOutline), mask, edges);
}

bool CCameraSteps::DownloadCameraPrivacyMaskRect(int mask, int edges[4])
{
    return DownloadValues(camera::Record(camera::Key::PrivacyMaskOutline), mask, edges);
}
