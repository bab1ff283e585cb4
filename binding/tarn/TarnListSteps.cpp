// The Tarn list steps that are not the table's own records: the preposition stored flag (in the
// dome's sense), the sector blanking (its own model-table gate), the custom-tour slots and the
// alarm-rule output periods; the whole custom tour; the selection checks and the alarm input's data
// bounds.
#include "binding/tarn/TarnTransfers.h"

#include "adapters/TarnAdapter.h"
#include "device-link/AppServices.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

#include <algorithm>

namespace {

// The alarm input's data row also answers its lower and upper bound.
constexpr const RegisterInfo& kAlarmInputData = TarnRow("AlarmInputData");
constexpr int kRequestUpperBound = 11;
constexpr int kRequestLowerBound = 12;

bool validIndex(int index, int count) { return index >= 0 && index < count; }

// Whether a preposition is stored: the dome reads 0 for a stored one. The flag goes both ways in
// the dome's sense, so a download and upload leave the dome as it was.
constexpr const RegisterInfo& kStoredRow = TarnRow(TarnReg::SceneStored);
constexpr TarnOptionRecord kSceneStored{
    .key = kStoredRow.name, .numberedKey = true, .caption = CTarnTransfers::kCaptionSceneStored, .reg = kStoredRow,
    .count = tarn::kScenes, .field = ArrayField<TARN_SETTINGS_STRUCT, &TARN_SETTINGS_STRUCT::SceneStored>,
    .set = [](CTarnAdapter& adapter, int i, int v) { return adapter.Set(kStoredRow, i, v != 0 ? 0 : 1); },
    .get =
        [](CTarnAdapter& adapter, int i, int* v) {
            int read = 0;
            if (!adapter.Get(kStoredRow, i, &read))
                return false;
            *v = read == 0 ? 1 : 0;
            return true;
        },
    .reportIndex = ReportIndex::OneBased, .outsideSkips = true};

// A sector's blanking: its model-table gate is the transfers' own (blankingEnabled).
constexpr const RegisterInfo& kBlankingRow = TarnRow(TarnReg::SectorBlanking);
constexpr TarnOptionRecord kSectorBlanking{
    .caption = CTarnTransfers::kCaptionSectorBlanking, .reg = kBlankingRow, .count = tarn::kSectors,
    .field = ArrayField<TARN_SETTINGS_STRUCT, &TARN_SETTINGS_STRUCT::SectorBlanking>,
    .set = tarn::SetRow<TarnReg::SectorBlanking>, .get = tarn::GetRow<TarnReg::SectorBlanking>,
    .reportIndex = ReportIndex::OneBased, .outsideSkips = true};

// A custom-tour slot: the slot travels in the high byte and the scene in the low byte of one word,
// and a read carries the slot to the dome.
constexpr const RegisterInfo& kSlotRow = TarnRow(TarnReg::CustomTourSlot);
constexpr TarnOptionRecord kCustomTourSlot{
    .key = kSlotRow.name, .caption = CTarnTransfers::kCaptionCustomTourSlot, .reg = kSlotRow,
    .count = tarn::kCustomTourSlots, .field = ArrayField<TARN_SETTINGS_STRUCT, &TARN_SETTINGS_STRUCT::CustomTourSlot>,
    .set = [](CTarnAdapter& adapter, int slot, int scene) { return adapter.Set(kSlotRow, slot * 256 + scene); },
    .get =
        [](CTarnAdapter& adapter, int slot, int* scene) {
            int word = slot * 256;
            if (!adapter.GetCustomTourSlot(&word))
                return false;
            *scene = word & 0xFF;
            return true;
        },
    .reportIndex = ReportIndex::OneBased, .outsideSkips = true};

} // namespace

TARN_SETTINGS_STRUCT& CTarnTransfers::block(bool online) const { return m_image.SettingsArea(online).Tarn; }

bool CTarnTransfers::blankingEnabled(int index) const
{
    // One row for all sectors wins over the rows of single sectors.
    CDeviceSession* s = session();
    ConfigEntry entry;
    if (s && s->GetConfigEntry("SectorBlanking", entry))
        return entry.State != 0;
    return ModelTableAllows(m_image, "SectorBlanking", index);
}

void CTarnTransfers::listReport(int caption, int result, int reportIndex)
{
    m_image.ReportStepResult(TarnFamily::kReportType, caption, result, reportIndex);
}

// --- Preposition stored flags and sector blanking ----------------------------------------------------

bool CTarnTransfers::UploadTarnSceneStored(int index, int value)
{
    // An upload past the prepositions fails, as every list value's does.
    return kSceneStored.ValidIndex(index) && options().Upload(kSceneStored, index, value);
}

bool CTarnTransfers::DownloadTarnSceneStored(int index, int* stored) { return downloadInto(kSceneStored, index, stored); }

bool CTarnTransfers::UploadTarnSectorBlanking(int index, int value)
{
    return !blankingEnabled(index) || options().Upload(kSectorBlanking, index, value);
}

bool CTarnTransfers::DownloadTarnSectorBlanking(int index, int* flag)
{
    return !blankingEnabled(index) || downloadInto(kSectorBlanking, index, flag);
}

// --- Custom tour slots -------------------------------------------------------------------------------

bool CTarnTransfers::UploadTarnCustomTourSlot(int slot, int scene)
{
    return options().Upload(kCustomTourSlot, slot, std::clamp(scene, 0, tarn::kScenes));
}

bool CTarnTransfers::DownloadTarnCustomTourSlot(int slot, int* scene)
{
    if (!kCustomTourSlot.ValidIndex(slot) || !options().Allows(kCustomTourSlot, slot, false))
        return true;
    CTarnAdapter* tarn = adapter();
    int read = 0;
    const bool ok = tarn && kCustomTourSlot.get(*tarn, slot, &read);
    if (scene)
        *scene = read;
    // An empty slot ends the tour and is not worth a line: the record's own report is not used.
    if (!ok || read != 0)
        listReport(kCustomTourSlot.caption, ok ? StepDownloaded : StepDownloadFailed, slot + 1);
    return ok;
}

// --- Alarm inputs, outputs and rules -----------------------------------------------------------------

bool CTarnTransfers::UploadTarnAlarmRuleOutputPeriod(int rule, int output, int value)
{
    if (value == tarn::kEmptyRulePeriod)
        return true;
    if (!validIndex(rule, tarn::kAlarmRules) || !validIndex(output, tarn::kRuleOutputPeriods)
        || !enabled("AlarmRuleOutputPeriod"))
        return true;
    CTarnAdapter* tarn = adapter();
    int written = value;
    const bool ok = tarn && tarn->SetAlarmRuleOutputPeriod(rule, output, written);
    if (ok)
        online().AlarmRuleOutputPeriod[rule][output] = value;
    // The number after the caption is the output's, not the rule's.
    listReport(kCaptionRuleOutputPeriod, ok ? StepUploaded : StepUploadFailed, output + 1);
    return ok;
}

bool CTarnTransfers::DownloadTarnAlarmRuleOutputPeriod(int rule, int output, int* value)
{
    if (!validIndex(rule, tarn::kAlarmRules) || !validIndex(output, tarn::kRuleOutputPeriods)
        || !enabled("AlarmRuleOutputPeriod"))
        return true;
    CTarnAdapter* tarn = adapter();
    int read = 0;
    const bool ok = tarn && tarn->GetAlarmRuleOutputPeriod(rule, output, &read);
    if (ok && value)
        *value = read;
    listReport(kCaptionRuleOutputPeriod, ok ? StepDownloaded : StepDownloadFailed, output + 1);
    return ok;
}

// --- Selection checks and data bounds ----------------------------------------------------------------

bool CTarnTransfers::AnyTarnPrepositionSelected()
{
    const int count = m_image.DeviceType(false) == 27 ? tarn::kVezododScenes : tarn::kScenes;
    const BYTE* flags = m_image.SelectFlags(false);
    return std::any_of(flags + TarnFlag::SceneTitle, flags + TarnFlag::SceneTitle + count,
                       [](BYTE f) { return f == 1; });
}

bool CTarnTransfers::AnyTarnSectorSelected()
{
    const BYTE* flags = m_image.SelectFlags(false);
    return std::any_of(flags + TarnFlag::SectorTitle, flags + TarnFlag::SectorTitle + 2 * tarn::kSectors,
                       [](BYTE f) { return f == 1; });
}

bool CTarnTransfers::GetTarnInputOptionDataLimit(int input, int* value)
{
    CTarnAdapter* tarn = adapter();
    int read = 0;
    if (!tarn || !tarn->ReadSigned(kAlarmInputData.reg + 16 * input, kAlarmInputData.group, &read, kRequestLowerBound))
        return false;
    if (value)
        *value = read;
    return true;
}

bool CTarnTransfers::GetTarnInputOptionDataMax(int input, int* value)
{
    CTarnAdapter* tarn = adapter();
    int read = 0;
    if (!tarn || !tarn->ReadSigned(kAlarmInputData.reg + 16 * input, kAlarmInputData.group, &read, kRequestUpperBound))
        return false;
    if (value)
        *value = read;
    return true;
}

// --- The whole custom tour ---------------------------------------------------------------------------

bool CTarnTransfers::UploadTarnCustomTour(bool all, bool quiet)
{
    m_image.m_bBulkTransferRunning = 1;
    CDeviceSession* s = session();
    // Quiet, the tour is part of a complete transfer and stays on the image that transfer chose.
    if (!quiet || !m_image.CurrentSettings())
        m_image.PointCurrentAt(s && s->IsCurrentViewOnline());
    TARN_SETTINGS_STRUCT& src = m_image.CurrentSettings()->Tarn;
    const bool selected = all || m_image.IsSelected(TarnFlag::CustomTour);
    // A count from a file or the database never reaches past the slots; an entry that names no
    // scene (0, or past the scenes) is not written as some other scene: the dome gets the others,
    // in their order.
    const int entries = std::clamp(int(src.CustomTourCount), 0, tarn::kCustomTourSlots);
    int scenes[tarn::kCustomTourSlots] = {};
    int count = 0;
    for (int p = 0; p < entries; ++p)
        if (src.CustomTourSlot[p] >= 1 && src.CustomTourSlot[p] <= tarn::kScenes)
            scenes[count++] = src.CustomTourSlot[p];

    CProgressNotifier progress(m_image.Services());
    if (!quiet) {
        progress.SetRange(count + 1);
        progress.Show(true);
    }
    // A tour that is not to be uploaded is neither touched on the device nor reported.
    if (!selected) {
        if (!quiet)
            progress.Show(false);
        m_image.m_bBulkTransferRunning = 0;
        return true;
    }

    auto stop = [&] {
        m_image.ReportTransferFailure(true);
        progress.Show(false);
        if (s)
            s->FlushQueues();
        m_image.m_bBulkTransferRunning = 0;
        return false;
    };

    if (CTarnAdapter* tarn = adapter())
        tarn->ResetCustomTourOrder();
    if (ReadFailuresExceeded(m_image.Services()))
        return stop();
    bool result = true;
    for (int slot = 0; slot < count && result; ++slot) {
        result = UploadTarnCustomTourSlot(slot, scenes[slot]) && result;
        if (ReadFailuresExceeded(m_image.Services()))
            return stop();
        progress.Step();
    }
    if (result)
        online().CustomTourCount = count;
    listReport(kCaptionCustomTour, result ? StepUploaded : StepUploadFailed, -1);
    if (!quiet)
        progress.Show(false);
    m_image.m_bBulkTransferRunning = 0;
    return result;
}

bool CTarnTransfers::DownloadTarnCustomTour(bool all, bool quiet)
{
    m_image.m_bBulkTransferRunning = 1;
    CDeviceSession* s = session();
    if (!quiet || !m_image.CurrentSettings())
        m_image.PointCurrentAt(s && s->IsCurrentViewOnline());
    TARN_SETTINGS_STRUCT& target = m_image.CurrentSettings()->Tarn;
    const bool selected = all || m_image.IsSelected(TarnFlag::CustomTour);

    CProgressNotifier progress(m_image.Services());
    if (!quiet) {
        progress.SetRange(tarn::kCustomTourSlots);
        progress.Show(true);
    }
    bool result = true;
    // The tour changes only when it has been read whole: a failed read leaves the order as it was.
    if (selected) {
        std::int32_t read[tarn::kCustomTourSlots] = {};
        int readCount = 0;
        for (int slot = 0; slot < tarn::kCustomTourSlots; ++slot) {
            int scene = 0;
            const bool ok = DownloadTarnCustomTourSlot(slot, &scene);
            if (!ok) {
                // A failed read is no end of the tour: the download failed.
                result = false;
                if (ReadFailuresExceeded(m_image.Services())) {
                    m_image.ReportTransferFailure(false);
                    progress.Show(false);
                    if (s)
                        s->FlushQueues();
                    m_image.m_bBulkTransferRunning = 0;
                    return false;
                }
                break;
            }
            if (scene == 0)
                break;
            read[readCount++] = scene;
            progress.Step();
        }
        if (result) {
            std::copy(read, read + readCount, target.CustomTourSlot);
            target.CustomTourCount = readCount;
        }
    }
    if (!quiet)
        progress.Show(false);
    m_image.m_bBulkTransferRunning = 0;
    return result;
}

bool CTarnTransfers::ResetTarnCustomTour()
{
    CTarnAdapter* tarn = adapter();
    const bool ok = tarn && tarn->ResetCustomTourOrder();
    if (ok)
        online().CustomTourCount = 0;
    listReport(kCaptionCustomTourReset, ok ? StepUploaded : StepUploadFailed, -1);
    return ok;
}
