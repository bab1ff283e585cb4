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

constexpr int kNoIndex = -1;
// The report's device type of the steps that do not name the online one.
constexpr int kCalyxReportType = CalyxFamily::kReportType;
constexpr int kCameraGroup = 0x40;
constexpr int kMotionGroup = 0x80;

bool validMode(int mode) { return mode >= 0 && mode < kPlexaModeRecords; }
bool validArea(int index) { return index >= 0 && index < kCalyxMotionAreas; }
bool validMask(int index) { return index >= 0 && index < kCalyxPrivacyMasks; }

bool plexaShown(CConfigImage& image)
{
    CDeviceSession* s = image.GetSession();
    return s && s->IsQuarnCalyx(s->IsCurrentViewOnline());
}

PLEXA_SETTINGS_STRUCT& currentPlexaOf(CConfigImage& image)
{
    CONFIG_SETTINGS_AREA* area = image.CurrentSettings();
    return area ? area->CalyxFamily.Plexa : PlexaBlock(image, true);
}

} // namespace

CALYX_SETTINGS_STRUCT& CalyxBlock(CConfigImage& image, bool online) { return image.SettingsArea(online).CalyxFamily.Calyx; }
PLEXA_SETTINGS_STRUCT& PlexaBlock(CConfigImage& image, bool online) { return image.SettingsArea(online).CalyxFamily.Plexa; }

// --- The family ------------------------------------------------------------------------------------

CCalyxAdapter* CalyxFamily::AdapterOf(CConfigImage& image)
{
    // The session owns the family adapters; the Calyx one also takes the device's events.
    CDeviceSession* s = image.GetSession();
    return s ? dynamic_cast<CCalyxAdapter*>(s->GetFamilyAdapter(CDeviceSession::kFamilyCalyx)) : nullptr;
}

CALYX_SETTINGS_STRUCT& CalyxFamily::OnlineBlock(CConfigImage& image) { return CalyxBlock(image, true); }

bool CalyxFamily::GatesAllow(CConfigImage& image, unsigned gates)
{
    if ((gates & calyx::B) && image.m_bindingFlags[CConfigImage::CalyxFirstSeriesFlag] != 0)
        return false;
    return !(gates & calyx::W) || image.m_bindingFlags[CConfigImage::CalyxWdrFlag] != 0;
}

void CalyxFamily::Store(CConfigImage& image, const CalyxRecord& record, int mode, int value)
{
    // A setting the Plexa holds goes to its current block when a Plexa is in view or the type-4
    // block lacks it; per mode into the mode's record. Otherwise into the online type-4 block.
    const calyx::PlexaField plexa = calyx::kPlexaFields[&record - calyx::kSettings];
    if (plexa && (!record.field || plexaShown(image))) {
        if (!record.reg.modeGroup || validMode(mode))
            *plexa(currentPlexaOf(image), mode) = value;
    } else if (record.field) {
        *record.field(OnlineBlock(image), mode) = value;
    }
}

// --- What the hand-written steps share ----------------------------------------------------------------

CDeviceSession* CCalyxSteps::session() const { return m_image.GetSession(); }

bool CCalyxSteps::plexaInView() const { return plexaShown(m_image); }

PLEXA_SETTINGS_STRUCT& CCalyxSteps::currentPlexa() const { return currentPlexaOf(m_image); }

void CCalyxSteps::report(int captionId, int result, int index, bool onlineType)
{
    ReportStep(m_image, onlineType ? onlineDeviceType() : kCalyxReportType, captionId, result, index);
}

// --- Values the pages poll (no status line) -------------------------------------------------------

namespace {

// A live value: its model-table key, then the adapter's read; the caller's variable only when it
// succeeded.
bool readLive(CConfigImage& image, const char* key, bool (CCalyxAdapter::*get)(int*), int* value)
{
    if (!ModelTableAllows(image, key))
        return true;
    CCalyxAdapter* calyx = CalyxFamily::AdapterOf(image);
    int read = 0;
    const bool ok = calyx && (calyx->*get)(&read);
    if (ok && value)
        *value = read;
    return ok;
}

} // namespace

bool CCalyxSteps::DownloadCalyxDetectedSync(int* value)
{
    return readLive(m_image, "DetectedSync", &CCalyxAdapter::GetDetectedSync, value);
}

bool CCalyxSteps::DownloadCalyxActualShutter(int* value, int)
{
    return readLive(m_image, "Actual Shutter", &CCalyxAdapter::GetActualShutter, value);
}

bool CCalyxSteps::DownloadCalyxActualAGC(int* value, int)
{
    return readLive(m_image, "Actual AGC", &CCalyxAdapter::GetActualAGC, value);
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
