// The Tarn setting steps, the camera-key steps of the fixed-camera models and the family's
// failure notice.
#include "binding/tarn/TarnSteps.h"

#include "adapters/TarnAdapter.h"
#include "binding/common/StepNotice.h"
#include "core/MessageDialogs.h"
#include "device-link/AppServices.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/LateRefusals.h"

#include <string_view>

struct CTarnSteps::Key
{
    const char* setting;  // nullptr: no lookup, always run
    int caption;
    TarnReportType uploadType;
    TarnReportType downloadType;
    TarnBoardGate gate;
    const RegisterInfo& row;
    std::int32_t TARN_SETTINGS_STRUCT::*field;  // nullptr: the upload stores nothing
    bool (CTarnAdapter::*set)(int) = nullptr;   // the adapter's write where the row's is not plain
    bool lateRefusal = true;                    // a late refusal of the row's write is this step's failure
};

namespace {

constexpr int kNoIndex = -1;
constexpr int kFamilyReportType = 3;

using WriteOp = bool (CTarnAdapter::*)(int);

// The rows whose write is an operation of the adapter rather than a plain register write.
constexpr WriteOp writeOpOf(std::string_view row) { return row == "Shutter" ? &CTarnAdapter::SetShutter : nullptr; }

} // namespace

void CTarnSteps::rememberWrite(const RegisterInfo& row, int deviceType, int caption)
{
    m_image.LateRefusals().Remember(CLateRefusals::kTarn, row.group, row.reg, {deviceType, caption, kNoIndex});
}

void CTarnSteps::forgetWrite(const RegisterInfo& row)
{
    m_image.LateRefusals().Forget(CLateRefusals::kTarn, row.group, row.reg);
}

bool CTarnSteps::ReportLateWriteFailure(int group, int reg, int errorCode)
{
    return m_image.LateRefusals().Report(CLateRefusals::kTarn, group, reg, errorCode);
}

CTarnSteps::CTarnSteps(CConfigImage& image) : m_image(image) {}

CDeviceSession* CTarnSteps::session() const { return m_image.GetSession(); }
CTarnAdapter* CTarnSteps::adapter() const { return m_image.GetTarnAdapter(); }
TARN_SETTINGS_STRUCT& CTarnSteps::online() const { return m_image.SettingsArea(true).Tarn; }

int CTarnSteps::reportType(TarnReportType type) const
{
    if (type == TarnReportType::Family)
        return kFamilyReportType;
    if (CDeviceSession* s = session())
        return s->GetOnlineDeviceType();
    return m_image.DeviceType(true);
}

bool CTarnSteps::enabled(const char* settingName) const
{
    CDeviceSession* s = session();
    if (!settingName || !s)
        return true;
    ConfigEntry entry;
    // No table, no row or a database error never blocks a step.
    if (!s->GetConfigEntry(settingName, entry))
        return true;
    return entry.State != 0;
}

bool CTarnSteps::boardAllows(TarnBoardGate gate) const
{
    const int board = m_image.m_nTarnBoardKind;
    switch (gate) {
    case TarnBoardGate::PreComp: return board == 1 || board == 3 || board == 4 || board == 5;
    case TarnBoardGate::IpPanel: return board == 2;
    case TarnBoardGate::None: break;
    }
    return true;
}

void CTarnSteps::report(TarnReportType type, int captionId, int result)
{
    m_image.ReportStepResult(reportType(type), captionId, result, kNoIndex);
}

// --- The step shape -------------------------------------------------------------------------------

bool CTarnSteps::upload(const Key& key, int value)
{
    if (!boardAllows(key.gate) || !enabled(key.setting))
        return true;
    CTarnAdapter* tarn = adapter();
    const bool ok = tarn && (key.set ? (tarn->*key.set)(value) : tarn->Set(key.row, value));
    // The online block mirrors the device: it keeps the value as given, even where the register
    // only takes its low 16 bits.
    if (ok && key.field)
        online().*key.field = value;
    // A write that failed for want of its reply may still be refused late: the refusal then
    // names the reason.
    if (key.lateRefusal && (ok || CAppAdapter::LastOutcome() == RequestOutcome::NoReply))
        rememberWrite(key.row, reportType(key.uploadType), key.caption);
    report(key.uploadType, key.caption, ok ? StepUploaded : StepUploadFailed);
    return ok;
}

bool CTarnSteps::download(const Key& key, int* value)
{
    if (!boardAllows(key.gate) || !enabled(key.setting))
        return true;
    CTarnAdapter* tarn = adapter();
    int read = value ? *value : 0;
    if (key.lateRefusal)
        forgetWrite(key.row);
    const bool ok = tarn && tarn->Get(key.row, &read);
    if (ok && value)
        *value = read;
    report(key.downloadType, key.caption, ok ? StepDownloaded : StepDownloadFailed);
    return ok;
}

// --- Plain steps ----------------------------------------------------------------------------------

#define VIMCO_TARN_KEY(Stem, Setting, Caption, Up, Down, Gate)                                        \
    static const Key key{Setting,                                                                     \
                         Caption,                                                                     \
                         TarnReportType::Up,                                                          \
                         TarnReportType::Down,                                                        \
                         TarnBoardGate::Gate,                                                         \
                         TarnRow(#Stem),                                                              \
                         &TARN_SETTINGS_STRUCT::Stem,                                                 \
                         writeOpOf(#Stem)};

#define VIMCO_TARN_DEFINE_STEP(Stem, Setting, Caption, Up, Down, Gate)                                \
    bool CTarnSteps::UploadTarn##Stem(int value)                                                      \
    {                                                                                                 \
        VIMCO_TARN_KEY(Stem, Setting, Caption, Up, Down, Gate)                                        \
        return upload(key, value);                                                                    \
    }                                                                                                 \
    bool CTarnSteps::DownloadTarn##Stem(int* value)                                                   \
    {                                                                                                 \
        VIMCO_TARN_KEY(Stem, Setting, Caption, Up, Down, Gate)                                        \
        return download(key, value);                                                                  \
    }
VIMCO_TARN_PLAIN_STEPS(VIMCO_TARN_DEFINE_STEP)
#undef VIMCO_TARN_DEFINE_STEP

bool CTarnSteps::UploadTarnWiper2(int value)
{
    // The one-shot button: the wiper's write, whose late refusal is not the wiper setting's.
    static const Key key{"Wiper",
                         2618,
                         TarnReportType::Family,
                         TarnReportType::Family,
                         TarnBoardGate::None,
                         TarnRow("Wiper"),
                         &TARN_SETTINGS_STRUCT::Wiper,
                         nullptr,
                         false};
    return upload(key, value);
}

// --- Camera keys of the fixed-camera models -------------------------------------------------------

#define VIMCO_TARN_CAMERA_KEY(Stem, Setting, Caption, Member)                                         \
    static const Key key{Setting,                                                                     \
                         Caption,                                                                     \
                         TarnReportType::Family,                                                      \
                         TarnReportType::Family,                                                      \
                         TarnBoardGate::None,                                                         \
                         TarnRow("Camera" #Stem),                                                     \
                         &TARN_SETTINGS_STRUCT::Member};

#define VIMCO_TARN_DEFINE_CAMERA_STEP(Stem, Setting, Caption, Member)                                 \
    bool CTarnSteps::UploadTarnCamera##Stem(int value)                                                \
    {                                                                                                 \
        VIMCO_TARN_CAMERA_KEY(Stem, Setting, Caption, Member)                                         \
        return upload(key, value);                                                                    \
    }                                                                                                 \
    bool CTarnSteps::DownloadTarnCamera##Stem(int* value)                                             \
    {                                                                                                 \
        VIMCO_TARN_CAMERA_KEY(Stem, Setting, Caption, Member)                                         \
        return download(key, value);                                                                  \
    }
VIMCO_TARN_CAMERA_STEPS(VIMCO_TARN_DEFINE_CAMERA_STEP)
#undef VIMCO_TARN_DEFINE_CAMERA_STEP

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

bool CTarnSteps::DownloadTarnAlarmInputOutputNumber(int* value)
{
    static const Key key{"AlarmInputOutputNumber",
                         kCaptionAlarmInputOutputNumber,
                         TarnReportType::Online,
                         TarnReportType::Online,
                         TarnBoardGate::None,
                         TarnRow("AlarmInputOutputNumber"),
                         nullptr,
                         nullptr,
                         false};
    return download(key, value);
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
#define VIMCO_TARN_NAME(Stem, Setting, ...) names.push_back(Setting);
    VIMCO_TARN_PLAIN_STEPS(VIMCO_TARN_NAME)
    VIMCO_TARN_CAMERA_STEPS(VIMCO_TARN_NAME)
#undef VIMCO_TARN_NAME
    names.push_back("PerformFFC");
    names.push_back("AlarmInputOutputNumber");
    return names;
}
