// The Tarn list steps over the records of the register map's Own rows, which get their rules here:
// the preposition stored flag (in the dome's sense), the sector blanking (its own model-table
// gate), the custom-tour slots and the alarm-rule output periods; the whole custom tour; the
// selection checks and the alarm input's data bounds.
#include "binding/tarn/TarnTransfers.h"

#include "binding/tarn/TarnListPass.h"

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

// The record of an Own row's value of each scene, sector or slot: its field and operations; the
// line names the element's number, and an index outside the elements sends, stores and reports
// nothing.
constexpr TarnOptionRecord elementRecord(tarn::OptionKey key, decltype(TarnOptionRecord::field) field,
                                         decltype(TarnOptionRecord::set) set, decltype(TarnOptionRecord::get) get)
{
    TarnOptionRecord r = tarn::Option(key);
    r.field = field;
    r.set = set;
    r.get = get;
    r.reportIndex = ReportIndex::OneBased;
    r.outsideSkips = true;
    return r;
}

// Whether a preposition is stored: the dome reads 0 for a stored one. The flag goes both ways in
// the dome's sense, so a download and upload leave the dome as it was.
constexpr const RegisterInfo& kStoredRow = TarnRow(TarnReg::SceneStored);
constexpr TarnOptionRecord kSceneStored = elementRecord(
    tarn::OptionKey::SceneStored, ArrayField<TARN_SETTINGS_STRUCT, &TARN_SETTINGS_STRUCT::SceneStored>,
    [](CTarnAdapter& adapter, int i, int v) { return adapter.Set(kStoredRow, i, v != 0 ? 0 : 1); },
    [](CTarnAdapter& adapter, int i, int* v) {
        int read = 0;
        if (!adapter.Get(kStoredRow, i, &read))
            return false;
        *v = read == 0 ? 1 : 0;
        return true;
    });

// A sector's blanking: its model-table gate is the transfers' own (blankingEnabled).
constexpr TarnOptionRecord kSectorBlanking =
    elementRecord(tarn::OptionKey::SectorBlanking, ArrayField<TARN_SETTINGS_STRUCT, &TARN_SETTINGS_STRUCT::SectorBlanking>,
                  tarn::SetRow<TarnReg::SectorBlanking>, tarn::GetRow<TarnReg::SectorBlanking>);

// A custom-tour slot: the slot travels in the high byte and the scene in the low byte of one word,
// and a read carries the slot to the dome. A scene past the scenes is written as the last; an
// empty slot ends the tour and is not worth a line.
constexpr TarnOptionRecord kCustomTourSlot = [] {
    TarnOptionRecord r = elementRecord(
        tarn::OptionKey::CustomTourSlot, ArrayField<TARN_SETTINGS_STRUCT, &TARN_SETTINGS_STRUCT::CustomTourSlot>,
        [](CTarnAdapter& adapter, int slot, int scene) {
            return adapter.Set(TarnRow(TarnReg::CustomTourSlot), slot * 256 + scene);
        },
        [](CTarnAdapter& adapter, int slot, int* scene) {
            int word = slot * 256;
            if (!adapter.GetCustomTourSlot(&word))
                return false;
            *scene = word & 0xFF;
            return true;
        });
    r.maximum = tarn::kScenes;
    r.unreportedValue = 0;
    return r;
}();

// An alarm rule's output periods, four a rule (a row of the record each): the number after the
// caption is the output's, not the rule's; an empty entry is not written.
constexpr TarnOptionRecord kRuleOutputPeriod = [] {
    constexpr int n = tarn::kRuleOutputPeriods;
    TarnOptionRecord r = elementRecord(
        tarn::OptionKey::AlarmRuleOutputPeriod,
        [](TARN_SETTINGS_STRUCT& b, int i) { return &b.AlarmRuleOutputPeriod[i / n][i % n]; },
        [](CTarnAdapter& adapter, int i, int v) { return adapter.SetAlarmRuleOutputPeriod(i / n, i % n, v); },
        [](CTarnAdapter& adapter, int i, int* v) { return adapter.GetAlarmRuleOutputPeriod(i / n, i % n, v); });
    r.columns = n;
    r.reportIndex = ReportIndex::Column;
    r.emptyValue = tarn::kEmptyRulePeriod;
    return r;
}();

// The record's index of a rule's output; outside the rules or outputs, one outside the record.
int periodIndex(int rule, int output)
{
    return output >= 0 && output < tarn::kRuleOutputPeriods ? rule * tarn::kRuleOutputPeriods + output : -1;
}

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

bool CTarnTransfers::UploadTarnCustomTourSlot(int slot, int scene) { return options().Upload(kCustomTourSlot, slot, scene); }

bool CTarnTransfers::DownloadTarnCustomTourSlot(int slot, int* scene)
{
    int read = scene ? *scene : 0;
    const bool ok = options().Download(kCustomTourSlot, slot, read);
    // A failed read hands out no scene: the tour ends there.
    if (scene)
        *scene = ok ? read : 0;
    return ok;
}

// --- Alarm rules' output periods ---------------------------------------------------------------------

bool CTarnTransfers::UploadTarnAlarmRuleOutputPeriod(int rule, int output, int value)
{
    return options().Upload(kRuleOutputPeriod, periodIndex(rule, output), value);
}

bool CTarnTransfers::DownloadTarnAlarmRuleOutputPeriod(int rule, int output, int* value)
{
    return downloadInto(kRuleOutputPeriod, periodIndex(rule, output), value);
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

namespace {

// A bound of an alarm input's data (the request type names which), into *value on success.
bool readInputBound(CTarnAdapter* tarn, int input, int request, int* value)
{
    int read = 0;
    if (!tarn || !tarn->ReadSigned(RegisterAt(kAlarmInputData, input), kAlarmInputData.group, &read, request))
        return false;
    if (value)
        *value = read;
    return true;
}

// The block a whole-tour transfer works on, with the transfer-running flag up: quiet, the tour is
// part of a complete transfer and stays on the image that transfer chose; otherwise the image in
// view.
TARN_SETTINGS_STRUCT& tourBlock(CConfigImage& image, bool quiet)
{
    image.m_bBulkTransferRunning = 1;
    CDeviceSession* s = image.GetSession();
    if (!quiet || !image.CurrentSettings())
        image.PointCurrentAt(s && s->IsCurrentViewOnline());
    return image.CurrentSettings()->Tarn;
}

// The scenes of the custom tour the upload writes, into scenes; answers their count. A count from a
// file or the database never reaches past the slots; an entry that names no scene (0, or past the
// scenes) is not written as some other scene: the dome gets the others, in their order.
int tourScenes(const TARN_SETTINGS_STRUCT& src, int* scenes)
{
    const int entries = std::clamp(int(src.CustomTourCount), 0, tarn::kCustomTourSlots);
    int count = 0;
    for (int p = 0; p < entries; ++p)
        if (src.CustomTourSlot[p] >= 1 && src.CustomTourSlot[p] <= tarn::kScenes)
            scenes[count++] = src.CustomTourSlot[p];
    return count;
}

} // namespace

int CTarnTransfers::CustomTourSteps(bool upload, bool all)
{
    if (!m_image.CurrentSettings())
        return 0;
    if (!upload)
        return all || m_image.IsSelected(TarnFlag::CustomTour) ? tarn::kCustomTourSlots : 0;
    if (!m_image.TransferTakes(TarnFlag::CustomTour, all, true))
        return 0;
    int scenes[tarn::kCustomTourSlots] = {};
    return 1 + tourScenes(m_image.CurrentSettings()->Tarn, scenes);
}

bool CTarnTransfers::GetTarnInputOptionDataLimit(int input, int* value)
{
    return readInputBound(adapter(), input, kRequestLowerBound, value);
}

bool CTarnTransfers::GetTarnInputOptionDataMax(int input, int* value)
{
    return readInputBound(adapter(), input, kRequestUpperBound, value);
}

// --- The whole custom tour ---------------------------------------------------------------------------

bool CTarnTransfers::UploadTarnCustomTour(bool all, bool quiet)
{
    TARN_SETTINGS_STRUCT& src = tourBlock(m_image, quiet);
    const bool selected = m_image.TransferTakes(TarnFlag::CustomTour, all, true);
    int scenes[tarn::kCustomTourSlots] = {};
    const int count = tourScenes(src, scenes);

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

    if (CTarnAdapter* tarn = adapter())
        tarn->ResetCustomTourOrder();
    if (ReadFailuresExceeded(m_image.Services()))
        return StopBulkTransfer(m_image, progress, true);
    progress.Step();
    bool result = true;
    for (int slot = 0; slot < count && result; ++slot) {
        result = UploadTarnCustomTourSlot(slot, scenes[slot]) && result;
        if (ReadFailuresExceeded(m_image.Services()))
            return StopBulkTransfer(m_image, progress, true);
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
    TARN_SETTINGS_STRUCT& target = tourBlock(m_image, quiet);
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
                if (ReadFailuresExceeded(m_image.Services()))
                    return StopBulkTransfer(m_image, progress, false);
                break;
            }
            if (scene == 0) {
                // The tour ends here: the slots past it need no read, and the bar ends full.
                for (int rest = slot; rest < tarn::kCustomTourSlots; ++rest)
                    progress.Step();
                break;
            }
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
