// The Tarn steps of their own shape, the board gates, the late-refusal report and the family's
// failure notice; the setting steps are the records' (TarnSteps.h).
#include "binding/tarn/TarnSteps.h"

#include "binding/common/StepNotice.h"
#include "core/MessageDialogs.h"
#include "device-link/AppServices.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

namespace {
constexpr int kNoIndex = -1;
} // namespace

bool TarnFamily::GatesAllow(CConfigImage& image, unsigned gates)
{
    const int board = image.m_nTarnBoardKind;
    if ((gates & kGatePreComp) && !(board == 1 || board == 3 || board == 4 || board == 5))
        return false;
    if ((gates & kGateIpPanel) && board != 2)
        return false;
    return true;
}

bool CTarnSteps::ReportLateWriteFailure(int group, int reg, int errorCode)
{
    return m_image.LateRefusals().Report(CLateRefusals::kTarn, group, reg, errorCode);
}

CDeviceSession* CTarnSteps::session() const { return m_image.GetSession(); }
CTarnAdapter* CTarnSteps::adapter() const { return m_image.GetTarnAdapter(); }
TARN_SETTINGS_STRUCT& CTarnSteps::online() const { return m_image.SettingsArea(true).Tarn; }

int CTarnSteps::reportType(TarnReportType type) const
{
    return type == TarnReportType::Family ? TarnFamily::kReportType : OnlineDeviceType(m_image);
}

void CTarnSteps::report(TarnReportType type, int captionId, int result)
{
    m_image.ReportStepResult(reportType(type), captionId, result, kNoIndex);
}

bool CTarnSteps::downloadInto(const TarnRecord& record, int* value)
{
    int read = value ? *value : 0;
    const bool ok = Download(record, -1, read);
    if (ok && value)
        *value = read;
    return ok;
}

bool CTarnSteps::uploadOption(tarn::OptionKey key, int index, int value)
{
    const TarnOptionRecord& record = tarn::Option(key);
    return !record.ValidIndex(index) || CSettingSteps<TarnOptionFamily>(m_image).Upload(record, index, value);
}

bool CTarnSteps::downloadOption(tarn::OptionKey key, int index, int* value)
{
    return !tarn::Option(key).ValidIndex(index) || downloadInto(key, index, value);
}

bool CTarnSteps::downloadInto(tarn::OptionKey key, int index, int* value)
{
    int read = value ? *value : 0;
    const bool ok = CSettingSteps<TarnOptionFamily>(m_image).Download(tarn::Option(key), index, read);
    if (ok && value)
        *value = read;
    return ok;
}

// --- Steps of their own shape ---------------------------------------------------------------------

bool CTarnSteps::UploadTarnNoiseReductionMode(int value)
{
    CTarnAdapter* tarn = adapter();
    const bool ok = tarn && tarn->WriteRegister(kRegNoiseReductionMode, 0x40, value, RequestType::Write);
    if (ok)
        online().NoiseReductionMode = value;
    report(TarnReportType::Family, kCaptionNoiseReductionMode, ok ? StepUploaded : StepUploadFailed);
    return ok;
}

bool CTarnSteps::DownloadTarnNoiseReductionMode(int* value)
{
    CTarnAdapter* tarn = adapter();
    int read = value ? *value : 0;
    const bool ok = tarn && tarn->ReadRegister(kRegNoiseReductionMode, 0x40, &read, RequestType::Read);
    if (ok && value)
        *value = read;
    report(TarnReportType::Family, kCaptionNoiseReductionMode, ok ? StepDownloaded : StepDownloadFailed);
    return ok;
}

bool CTarnSteps::UploadTarnNoiseReductionLevel(int value)
{
    CTarnAdapter* tarn = adapter();
    const bool ok = tarn && tarn->WriteRegister(kRegNoiseReductionLevel, 0x40, value, RequestType::Write);
    if (ok)
        online().NoiseReductionLevel = value;
    report(TarnReportType::Family, kCaptionNoiseReductionLevel, ok ? StepUploaded : StepUploadFailed);
    return ok;
}

bool CTarnSteps::DownloadTarnNoiseReductionLevel(int* value)
{
    CTarnAdapter* tarn = adapter();
    int read = value ? *value : 0;
    const bool ok = tarn && tarn->ReadRegister(kRegNoiseReductionLevel, 0x40, &read, RequestType::Read);
    if (ok && value)
        *value = read;
    report(TarnReportType::Family, kCaptionNoiseReductionLevel, ok ? StepDownloaded : StepDownloadFailed);
    return ok;
}

bool CTarnSteps::UploadTarnPerformFFC()
{
    if (!enabled("PerformFFC"))
        return true;
    CTarnAdapter* tarn = adapter();
    const bool ok = tarn && tarn->PerformFFC();
    report(TarnReportType::Online, kCaptionPerformFFC, ok ? StepUploaded : StepUploadFailed);
    return ok;
}

// --- Failure notice -------------------------------------------------------------------------------

bool CTarnSteps::ReportTarnStepFailure(CConfigImage& image, int /*captionId*/, const CString& text)
{
    CDeviceSession* s = image.GetSession();
    const CServices& services = image.Services();
    const bool hasMainWindow = services.HasMainDialog();
    // No dialog during a transfer: it runs on the worker thread, and a failed setting there is
    // reported by its status line alone.
    if (!s || !s->IsCurrentViewOnline() || !hasMainWindow || image.m_bBulkTransferRunning)
        return true;
    ShowStepFailureNotice(services, kCaptionErrorOccurred, text);
    return true;
}

std::vector<const char*> CTarnSteps::SettingNames()
{
    std::vector<const char*> names;
    for (const TarnRecord& r : tarn::kSettings)
        if (r.key)
            names.push_back(r.key);
    names.push_back("PerformFFC");
    return names;
}
