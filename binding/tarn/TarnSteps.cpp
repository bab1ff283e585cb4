// The board gates, the late-refusal report and the family's failure notice; the steps are the
// records' (TarnSteps.h).
#include "binding/tarn/TarnSteps.h"

#include "binding/common/StepNotice.h"
#include "core/MessageDialogs.h"
#include "device-link/AppServices.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

// Lets a step run only on the main boards its gates admit, and gives the steps their session,
// adapter, online block, checked downloads and failure notice, all reached through the image. Each
// gate bit is tested separately and can refuse: kGatePreComp refuses board 2, kGateIpPanel admits
// board 2 alone, so both together refuse every board and no gate admits any.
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

bool CTarnSteps::downloadInto(const TarnRecord& record, int* value)
{
    // Reading into a local lets a caller pass null and still have the step run and report; the
    // caller's variable changes only on success.
    int read = value ? *value : 0;
    const bool ok = Download(record, -1, read);
    if (ok && value)
        *value = read;
    return ok;
}

bool CTarnSteps::downloadInto(const TarnOptionRecord& record, int index, int* value)
{
    // Works the same way, but through the options runner, whose writes are not remembered for a
    // late refusal.
    int read = value ? *value : 0;
    const bool ok = options().Download(record, index, read);
    if (ok && value)
        *value = read;
    return ok;
}

// --- Failure notice -------------------------------------------------------------------------------

bool CTarnSteps::ReportTarnStepFailure(CConfigImage& image, int /*captionId*/, const CString& text)
{
    if (StepNoticeDue(image))
        ShowStepFailureNotice(image.Services(), kCaptionErrorOccurred, text);
    return true;
}

std::vector<const char*> CTarnSteps::SettingNames()
{
    std::vector<const char*> names;
    // Rows without a model-table key have no name to look up and are left out.
    for (const TarnRecord& r : tarn::kSettings)
        if (r.key)
            names.push_back(r.key);
    // The commands' names (the other records of the table name elements or texts).
#define VIMCO_TARN_NAME_Command(Stem, Key, ...) names.push_back(Key);
#define VIMCO_TARN_NAME_CALL(macro, ...) macro(__VA_ARGS__)
#define VIMCO_TARN_NAME_COLUMNS(...) __VA_ARGS__
// Pasting the row's kind selects one of the macros here, so a new kind needs its own, even an
// empty one. The detour through CALL unwraps the bracketed columns into separate arguments first.
#define VIMCO_TARN_NAME(Stem, shape, group, reg, kind, columns)                                       \
    VIMCO_TARN_NAME_CALL(VIMCO_TARN_NAME_##kind, Stem, VIMCO_TARN_NAME_COLUMNS columns)
#define VIMCO_TARN_NAME_Reg(...)
#define VIMCO_TARN_NAME_Plain(...)
#define VIMCO_TARN_NAME_Read(...)
#define VIMCO_TARN_NAME_Camera(...)
#define VIMCO_TARN_NAME_Option(...)
#define VIMCO_TARN_NAME_List(...)
#define VIMCO_TARN_NAME_Title(...)
#define VIMCO_TARN_NAME_Bytes(...)
#define VIMCO_TARN_NAME_Record(...)
#define VIMCO_TARN_NAME_Own(...)
    VIMCO_TARN_REGISTERS(VIMCO_TARN_NAME)
#undef VIMCO_TARN_NAME
    return names;
}
