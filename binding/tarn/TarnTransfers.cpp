// The bulk transfers of a whole Tarn configuration, the preposition and sector list transfers and
// the alarm read-back.
#include "binding/tarn/TarnTransfers.h"

#include "binding/tarn/TarnMigration.h"
#include "binding/zephra/DomeBinding.h"

#include "adapters/TarnAdapter.h"
#include "device-link/AppServices.h"
#include "platform/Clock.h"
#include "session/ConfigImage.h"
#include "session/DeviceRegistry.h"
#include "session/DeviceSession.h"
#include "session/WorkerThread.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kGroupSystem = 0x20;
constexpr int kGroupCamera = 0x40;
constexpr int kGroupPtz = 0x60;
constexpr int kGroupTracking = 0x80;
constexpr int kGroupAlarm = 0xA0;
// Option types whose data is a scene number the dome may refuse.
constexpr int kInputSceneType = 11;
constexpr int kOutputSceneType = 7;

bool isHolm(int type) { return type == 17 || type == 23 || type == 27; }

// --- The places of the settings in the bulk transfers (the Bulk column of the register map) ------

enum class Section { None, Sys, Cam, Ptz, TrkPtz, Trk, CamTrk };
enum class When { All, NotLumo, Noise, Holm, Z17 };

// A setting's place: its section and condition, its number in the dome's upload and download and
// in the fixed-camera transfers (0: not in it), its Select byte, its steps and the record whose
// gates and model-table check they run (nullptr: the titles, whose steps check their own).
struct BulkPlace
{
    TarnReg row;
    Section section;
    When when;
    int upload;
    int download;
    int fixed;
    int select;
    bool (*up)(CTarnSteps&, TARN_SETTINGS_STRUCT&);
    bool (*down)(CTarnSteps&, TARN_SETTINGS_STRUCT&);
    const TarnRecord* record;
};

#define VIMCO_TARN_CALL(macro, ...) macro(__VA_ARGS__)
#define VIMCO_TARN_COLUMNS(...) __VA_ARGS__
#define VIMCO_TARN_KEEP(...) __VA_ARGS__
#define VIMCO_TARN_SWALLOW(...)
// A row with a place keeps its entry; a NoBulk row has none.
#define VIMCO_TARN_GATE_Bulk(...) VIMCO_TARN_KEEP
#define VIMCO_TARN_GATE_NoBulk VIMCO_TARN_SWALLOW
#define VIMCO_TARN_PLACE_Bulk(S, W, U, D, F) Section::S, When::W, U, D, F
#define VIMCO_TARN_RECORD(Stem) (&tarn::Record(tarn::Key::Stem))
#define VIMCO_TARN_ENTRY(Stem, Bulk, flag, up, down, record)                                          \
    VIMCO_TARN_GATE_##Bulk(BulkPlace{TarnReg::Stem, VIMCO_TARN_PLACE_##Bulk, flag, up, down, record}, )
#define VIMCO_TARN_BULK_Plain(Stem, Key, Caption, Up, Down, Gate, Bulk)                               \
    VIMCO_TARN_ENTRY(Stem, Bulk, TarnFlag::Stem,                                                      \
                     [](CTarnSteps& s, TARN_SETTINGS_STRUCT& b) { return s.UploadTarn##Stem(b.Stem); }, \
                     [](CTarnSteps& s, TARN_SETTINGS_STRUCT& b) { return s.DownloadTarn##Stem(&b.Stem); }, \
                     VIMCO_TARN_RECORD(Stem))
#define VIMCO_TARN_BULK_Read(Stem, Key, Caption, Up, Down, Gate, Bulk)                                \
    VIMCO_TARN_ENTRY(Stem, Bulk, TarnFlag::Stem, nullptr,                                             \
                     [](CTarnSteps& s, TARN_SETTINGS_STRUCT& b) { return s.DownloadTarn##Stem(&b.Stem); }, \
                     VIMCO_TARN_RECORD(Stem))
#define VIMCO_TARN_BULK_Camera(Stem, Key, Caption, Member, Flag, Bulk)                                \
    VIMCO_TARN_ENTRY(Stem, Bulk, TarnFlag::Flag,                                                      \
                     [](CTarnSteps& s, TARN_SETTINGS_STRUCT& b) { return s.UploadTarn##Stem(b.Member); }, \
                     [](CTarnSteps& s, TARN_SETTINGS_STRUCT& b) { return s.DownloadTarn##Stem(&b.Member); }, \
                     VIMCO_TARN_RECORD(Stem))
#define VIMCO_TARN_BULK_Title(Stem, Key, Numbering, Caption, Count, Size, Where, Bulk)                \
    VIMCO_TARN_ENTRY(Stem, Bulk, TarnFlag::Stem, nullptr,                                             \
                     [](CTarnSteps& s, TARN_SETTINGS_STRUCT& b) { return s.DownloadTarn##Stem(b.Stem); }, nullptr)
#define VIMCO_TARN_BULK_Reg(...)
#define VIMCO_TARN_BULK_Option(...)
#define VIMCO_TARN_BULK_List(...)
#define VIMCO_TARN_BULK_Command(...)
#define VIMCO_TARN_BULK_Bytes(...)
#define VIMCO_TARN_BULK_Record(...)
#define VIMCO_TARN_BULK_Own(...)
#define VIMCO_TARN_BULK(Stem, shape, group, reg, kind, columns)                                       \
    VIMCO_TARN_CALL(VIMCO_TARN_BULK_##kind, Stem, VIMCO_TARN_COLUMNS columns)
const BulkPlace kBulk[] = {VIMCO_TARN_REGISTERS(VIMCO_TARN_BULK)};
#undef VIMCO_TARN_BULK
#undef VIMCO_TARN_BULK_Plain
#undef VIMCO_TARN_BULK_Read
#undef VIMCO_TARN_BULK_Camera
#undef VIMCO_TARN_BULK_Title
#undef VIMCO_TARN_BULK_Reg
#undef VIMCO_TARN_BULK_Option
#undef VIMCO_TARN_BULK_List
#undef VIMCO_TARN_BULK_Command
#undef VIMCO_TARN_BULK_Bytes
#undef VIMCO_TARN_BULK_Record
#undef VIMCO_TARN_BULK_Own
#undef VIMCO_TARN_ENTRY
#undef VIMCO_TARN_RECORD
#undef VIMCO_TARN_PLACE_Bulk
#undef VIMCO_TARN_GATE_Bulk
#undef VIMCO_TARN_GATE_NoBulk
#undef VIMCO_TARN_SWALLOW
#undef VIMCO_TARN_KEEP
#undef VIMCO_TARN_COLUMNS
#undef VIMCO_TARN_CALL

// The dome's class, for the conditions of the places.
struct DomeClass
{
    bool lumo;
    bool noise;
    bool holm;
    bool z17;

    bool Holds(When when) const
    {
        switch (when) {
        case When::NotLumo: return !lumo;
        case When::Noise: return noise;
        case When::Holm: return holm;
        case When::Z17: return z17;
        case When::All: break;
        }
        return true;
    }
};

// The settings the dome models' upload writes by hand in its alarm section, ahead of the alarm
// lines: the illuminator set-up (it decides how the dome counts its lines), then the multi-alarm
// support, which only a set-up of 1 takes. The upload and the question of what a loaded file lacks
// both walk this one list, so the question names what the upload would write.
struct AlarmSectionSetting
{
    int flag;
    tarn::Key key;
    bool (*writes)(int illuminatorSetup);
    bool (CTarnSteps::*upload)(int value);
    std::int32_t TARN_SETTINGS_STRUCT::*field;
};
const AlarmSectionSetting kAlarmSectionSettings[] = {
    {TarnFlag::IlluminatorSetup, tarn::Key::IlluminatorSetup, [](int) { return true; },
     &CTarnSteps::UploadTarnIlluminatorSetup, &TARN_SETTINGS_STRUCT::IlluminatorSetup},
    {TarnFlag::MultiAlarmIOSupprt, tarn::Key::MultiAlarmIOSupprt, [](int setup) { return setup == 1; },
     &CTarnSteps::UploadTarnMultiAlarmIOSupprt, &TARN_SETTINGS_STRUCT::MultiAlarmIOSupprt},
};

// The sections of the dome's transfers, in their order.
constexpr Section kSections[] = {Section::Sys, Section::Cam, Section::Ptz, Section::TrkPtz, Section::Trk};

// Whether a place is walked in a section of the dome's transfers: a CamTrk place in the camera
// section under its condition, and in the tracking section.
bool inSection(const BulkPlace& p, Section section, const DomeClass& dome)
{
    if (p.section == Section::CamTrk)
        return section == Section::Trk || (section == Section::Cam && dome.Holds(p.when));
    return p.section == section && dome.Holds(p.when);
}

// The places with a number in the given column that the filter takes, by that number.
template <class Filter>
std::vector<const BulkPlace*> placesBy(int BulkPlace::*number, Filter take)
{
    std::vector<const BulkPlace*> out;
    for (const BulkPlace& p : kBulk)
        if (p.*number > 0 && take(p))
            out.push_back(&p);
    std::sort(out.begin(), out.end(), [&](const BulkPlace* a, const BulkPlace* b) { return a->*number < b->*number; });
    return out;
}

} // namespace

// One running transfer: the running flag, the selection rule, the stop check, the progress steps
// and the pause between the steps of a paced download.
class CTarnTransfers::Run
{
public:
    Run(CTarnTransfers& owner, CProgressNotifier& progress, bool all, bool upload, bool paced)
        : m_owner(owner), m_progress(progress), m_all(all), m_upload(upload), m_paced(paced)
    {
        m_owner.Image().m_bBulkTransferRunning = 1;
    }

    bool All() const { return m_all; }
    // takes: the connected model takes the setting (its step's gates and model-table check let it
    // run); a setting it never takes is not named among those a file lacked.
    bool Selected(int flag, bool takes = true) const
    {
        return m_owner.Image().TransferTakes(flag, m_all, m_upload, takes);
    }
    // Whether the step of a record would run on the connected model in this direction.
    bool Takes(const TarnRecord* record) const
    {
        return !record || !m_upload || !m_owner.Image().HasFileGaps() || m_owner.Allows(*record, -1, true);
    }

    // A member: its step when selected, the pause of a paced transfer, then the stop check.
    bool Member(int flag, const std::function<bool()>& step, bool pause = true, bool takes = true)
    {
        if (m_stopped)
            return false;
        if (Selected(flag, takes)) {
            m_ok = step() && m_ok;
            if (pause)
                Pause();
        }
        return Check();
    }

    // Steps that pick their own members and share one stop check.
    bool Block(const std::function<bool()>& steps)
    {
        if (m_stopped)
            return false;
        m_ok = steps() && m_ok;
        return Check();
    }

    void Pause()
    {
        if (m_paced)
            ::Sleep(kPauseMs);
    }

    bool Check()
    {
        if (m_stopped)
            return false;
        if (ReadFailuresExceeded(m_owner.Image().Services())) {
            CConfigImage& image = m_owner.Image();
            image.ReportTransferFailure(m_upload);
            Stop();
            return false;
        }
        m_progress.Step();
        return true;
    }

    // Ends the transfer without a line of its own (a part of it already posted one).
    void Stop()
    {
        m_stopped = true;
        m_progress.Show(false);
        if (CDeviceSession* s = m_owner.Image().GetSession())
            s->FlushQueues();
        m_owner.Image().m_bBulkTransferRunning = 0;
    }

    void Fail() { m_ok = false; }
    bool Ok() const { return m_ok; }

    bool Finish()
    {
        m_owner.Image().m_bBulkTransferRunning = 0;
        return !m_stopped && m_ok;
    }

private:
    CTarnTransfers& m_owner;
    CProgressNotifier& m_progress;
    bool m_all;
    bool m_upload;
    bool m_paced;
    bool m_ok = true;
    bool m_stopped = false;
};

// --- The walks of the settings ------------------------------------------------------------------

namespace {

// The group a section of the dome's transfers needs (TrkPtz: both).
bool served(Section section, const std::function<bool(int)>& server)
{
    switch (section) {
    case Section::Sys: return server(kGroupSystem);
    case Section::Cam: return server(kGroupCamera);
    case Section::Ptz: return server(kGroupPtz);
    case Section::TrkPtz: return server(kGroupTracking) && server(kGroupPtz);
    case Section::Trk:
    case Section::CamTrk: return server(kGroupTracking);
    case Section::None: break;
    }
    return false;
}

// The places a section of a dome's transfer walks, by their numbers in its direction.
std::vector<const BulkPlace*> domePlaces(bool upload, Section section, const DomeClass& dome)
{
    return placesBy(upload ? &BulkPlace::upload : &BulkPlace::download,
                    [&](const BulkPlace& p) { return inSection(p, section, dome); });
}

// The places a fixed camera's transfer walks, by their numbers; an upload leaves the baud rate to
// uploadBaudRate.
std::vector<const BulkPlace*> fixedCameraPlaces(bool upload, const std::function<bool(int)>& server)
{
    return placesBy(&BulkPlace::fixed, [&](const BulkPlace& p) {
        if (upload && p.row == TarnReg::BaudRate)
            return false;
        return p.section == Section::Sys || p.section == Section::Cam || served(p.section, server);
    });
}

// The settings of a dome's transfer, section by section in the order of their numbers. The
// download paces its steps, except the Holm Z17's own camera settings and the stabilisation in the
// camera section. before: called before each setting (the download's custom language).
bool walkDome(CTarnTransfers::Run& r, CTarnTransfers& steps, TARN_SETTINGS_STRUCT& b, bool upload, const DomeClass& dome,
              const std::function<bool(int)>& server, const std::function<void(TarnReg)>& before)
{
    for (Section section : kSections) {
        if (!served(section, server))
            continue;
        for (const BulkPlace* p : domePlaces(upload, section, dome)) {
            if (before)
                before(p->row);
            const bool pause = section != Section::Cam || (p->when != When::Z17 && p->section != Section::CamTrk);
            if (!r.Member(p->select, [&] { return upload ? p->up(steps, b) : p->down(steps, b); }, pause,
                          r.Takes(p->record)))
                return false;
        }
    }
    return true;
}

// The settings of a fixed camera's transfer in the order of their numbers; the tracking ones only
// when the camera serves that group (and the PTZ group for a TrkPtz one). An upload writes the baud
// rate last (uploadBaudRate).
bool walkFixedCamera(CTarnTransfers::Run& r, CTarnTransfers& steps, TARN_SETTINGS_STRUCT& b, bool upload,
                     const std::function<bool(int)>& server)
{
    for (const BulkPlace* p : fixedCameraPlaces(upload, server))
        if (!r.Member(p->select, [&] { return upload ? p->up(steps, b) : p->down(steps, b); }, true,
                      r.Takes(p->record)))
            return false;
    return true;
}

// --- The steps of the transfers ------------------------------------------------------------------
// A progress bar's range is the count of the steps its transfer will run, counted as the walks
// run them: every setting one step whether selected or not, every alarm input, output and rule one
// step, the dome's illuminator and alarm-count reads one. How many alarm lines a Holm dome fixes
// decides only which of their reads go out, never their steps, so the counts are known before the
// first step.

// The steps of walkDome.
int domeSteps(bool upload, const DomeClass& dome, const std::function<bool(int)>& server)
{
    int n = 0;
    for (Section section : kSections)
        if (served(section, server))
            n += int(domePlaces(upload, section, dome).size());
    return n;
}

// The steps of walkFixedCamera.
int fixedCameraSteps(bool upload, const std::function<bool(int)>& server)
{
    return int(fixedCameraPlaces(upload, server).size());
}

// The steps of the alarm inputs, outputs and rules (downloadAlarmLines and the upload's own).
constexpr int kAlarmLineSteps = tarn::kAlarmInputs + tarn::kAlarmOutputs + tarn::kAlarmRules;

// The steps of the alarm read-back on a dome that serves the alarm group: only a Holm dome reads
// its counts and lines, the others the rules.
int alarmReadBackSteps(bool holm) { return holm ? 1 + kAlarmLineSteps : tarn::kAlarmRules; }

} // namespace

// --- Alarm read-back -----------------------------------------------------------------------------

bool CTarnTransfers::DownloadTarnAlarmSettings(bool all, bool part, bool online)
{
    return alarmReadBack(all, part, online, nullptr);
}

bool CTarnTransfers::alarmReadBack(bool all, bool part, bool online, const AlarmWritten* written)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, false, false);
    m_image.PointCurrentAt(online);
    // A dome without the alarm group reads nothing: no bar for it.
    if (!s || !s->IsServerAvailable(kGroupAlarm, true))
        return r.Finish();
    const bool holm = isHolm(s->GetOnlineDeviceType());
    if (!part) {
        progress.SetRange(alarmReadBackSteps(holm));
        progress.Show(true);
    }
    auto finish = [&] {
        if (!part)
            progress.Show(false);
        return r.Finish();
    };

    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    TARN_SETTINGS_STRUCT& on = online ? b : block(true);
    int nIn = 0, nOut = 0;
    if (holm) {
        if (!r.Block([&] {
                bool ok = DownloadTarnIlluminatorSetup(&b.IlluminatorSetup);
                if (b.IlluminatorSetup == 1)
                    ok = DownloadTarnMultiAlarmIOSupprt(&b.MultiAlarmIOSupprt) && ok;
                ok = DownloadTarnAlarmInputOutputNumber(&b.AlarmInputOutputNumber) && ok;
                return ok;
            }))
            return false;
        // The dome's counts are kept within the block's option arrays.
        nIn = std::min((b.AlarmInputOutputNumber >> 8) & 0xFF, tarn::kAlarmInputs);
        nOut = std::min(b.AlarmInputOutputNumber & 0xFF, tarn::kAlarmOutputs);
    }
    // Only the Holm domes tell their alarm lines; the other types transfer only the rules.
    for (int i = 0; i < tarn::kAlarmInputs; ++i) {
        const bool ok = !holm || r.Block([&] {
            bool ok = true;
            if (i < nIn) {
                b.InputAlarmType[i] = on.InputAlarmType[i] = i + 1;
            } else if (r.Selected(TarnFlag::InputAlarmType + i)) {
                ok = DownloadTarnInputAlarmType(i, &b.InputAlarmType[i]) && ok;
            }
            if (r.Selected(TarnFlag::InputAlarmData + i))
                ok = DownloadTarnInputAlarmData(i, &b.InputAlarmData[i]) && ok;
            return ok;
        });
        if (!ok)
            return false;
        ::Sleep(kPauseMs);
    }
    for (int j = 0; j < tarn::kAlarmOutputs; ++j) {
        const bool ok = !holm || r.Block([&] {
            bool ok = true;
            if (j < nOut && nOut != 1) {
                b.OutputAlarmType[j] = on.OutputAlarmType[j] = j + 1;
            } else if (r.Selected(TarnFlag::OutputAlarmType + j)) {
                ok = DownloadTarnOutputAlarmType(j, &b.OutputAlarmType[j]) && ok;
                ::Sleep(kPauseMs);
            }
            if (r.Selected(TarnFlag::OutputAlarmData + j))
                ok = DownloadTarnOutputAlarmData(j, &b.OutputAlarmData[j]) && ok;
            return ok;
        });
        if (!ok)
            return false;
        ::Sleep(kPauseMs);
    }
    for (int k = 0; k < tarn::kAlarmRules; ++k) {
        const bool ok = r.Block([&] {
            bool ok = true;
            if (r.Selected(TarnFlag::AlarmRuleEnabled + k))
                ok = DownloadTarnAlarmRuleEnabled(k, &b.AlarmRuleEnabled[k]) && ok;
            ::Sleep(kPauseMs);
            if (r.Selected(TarnFlag::AlarmRuleInputs + k))
                ok = DownloadTarnAlarmRuleInputs(k, &b.AlarmRuleInputs[k]) && ok;
            ::Sleep(kPauseMs);
            if (r.Selected(TarnFlag::AlarmRuleOutputs + k))
                ok = DownloadTarnAlarmRuleOutputs(k, &b.AlarmRuleOutputs[k]) && ok;
            ::Sleep(kPauseMs);
            if (r.Selected(TarnFlag::AlarmRuleOutputPeriod + k)) {
                for (int p = 0; p < tarn::kRuleOutputPeriods; ++p) {
                    ok = DownloadTarnAlarmRuleOutputPeriod(k, p, &b.AlarmRuleOutputPeriod[k][p]) && ok;
                    ::Sleep(kPauseMs);
                }
            }
            return ok;
        });
        if (!ok)
            return false;
    }

    // The offline configuration takes the alarm settings as the device has them; after an upload
    // only the elements it wrote, so an edit that was not uploaded stays.
    TARN_SETTINGS_STRUCT& from = block(true);
    TARN_SETTINGS_STRUCT& to = block(false);
    for (int i = 0; i < tarn::kAlarmInputs; ++i) {
        if (!written || written->inputType[i])
            to.InputAlarmType[i] = from.InputAlarmType[i];
        if (!written || written->inputData[i])
            to.InputAlarmData[i] = from.InputAlarmData[i];
    }
    for (int j = 0; j < tarn::kAlarmOutputs; ++j) {
        if (!written || written->outputType[j])
            to.OutputAlarmType[j] = from.OutputAlarmType[j];
        if (!written || written->outputData[j])
            to.OutputAlarmData[j] = from.OutputAlarmData[j];
    }
    for (int k = 0; k < tarn::kAlarmRules; ++k) {
        if (!written || written->ruleEnabled[k])
            to.AlarmRuleEnabled[k] = from.AlarmRuleEnabled[k];
        if (!written || written->ruleInputs[k])
            to.AlarmRuleInputs[k] = from.AlarmRuleInputs[k];
        if (!written || written->ruleOutputs[k])
            to.AlarmRuleOutputs[k] = from.AlarmRuleOutputs[k];
        if (!written || written->rulePeriods[k])
            std::memcpy(to.AlarmRuleOutputPeriod[k], from.AlarmRuleOutputPeriod[k], sizeof to.AlarmRuleOutputPeriod[k]);
    }
    return finish();
}

// --- Upload of the general models ----------------------------------------------------------------


bool CTarnTransfers::uploadAlarmSection(Run& r, TARN_SETTINGS_STRUCT& b)
{
    CDeviceSession* s = session();
    const int type = s ? s->GetOnlineDeviceType() : m_image.DeviceType(true);
    const bool holm = isHolm(type);
    const bool lumo = type == 13;
    AlarmWritten w;

    // The illuminator set-up decides how the dome counts its alarm lines: it goes first, when
    // it is part of the upload (a selective upload writes nothing that was not selected).
    if (!r.Block([&] {
            bool ok = true;
            for (const AlarmSectionSetting& a : kAlarmSectionSettings)
                if (a.writes(b.IlluminatorSetup) && r.Selected(a.flag, r.Takes(&tarn::Record(a.key))))
                    ok = (this->*a.upload)(b.*a.field) && ok;
            ok = DownloadTarnAlarmInputOutputNumber(&b.AlarmInputOutputNumber) && ok;
            block(true).AlarmInputOutputNumber = b.AlarmInputOutputNumber;
            return ok;
        }))
        return false;
    // The dome's counts are kept within the block's option arrays.
    const int nIn = std::min((b.AlarmInputOutputNumber >> 8) & 0xFF, tarn::kAlarmInputs);
    const int nOut = std::min(b.AlarmInputOutputNumber & 0xFF, tarn::kAlarmOutputs);
    const int firstInput = lumo ? 2 : holm ? nIn : 7;
    const int firstOutput = lumo ? 1 : holm ? nOut : 4;

    auto refused = [&](const char* format, int read, int wanted) {
        CString line;
        line.Format(format, read, wanted, wanted);
        if (s)
            s->PostStatusLine(line, false);
    };

    for (int i = 0; i < tarn::kAlarmInputs; ++i) {
        if (!r.Block([&] {
                bool ok = true;
                if (holm && i < nIn) {
                    b.InputAlarmType[i] = block(true).InputAlarmType[i] = i + 1;
                } else if (i >= firstInput && r.Selected(TarnFlag::InputAlarmType + i)) {
                    w.inputType[i] = UploadTarnInputAlarmType(i, b.InputAlarmType[i]);
                    ok = w.inputType[i] && ok;
                }
                if (r.Selected(TarnFlag::InputAlarmData + i)) {
                    const int wanted = b.InputAlarmData[i];
                    w.inputData[i] = UploadTarnInputAlarmData(i, wanted);
                    ok = w.inputData[i] && ok;
                    ok = DownloadTarnInputAlarmData(i, &b.InputAlarmData[i]) && ok;
                    if (b.InputAlarmType[i] == kInputSceneType && b.InputAlarmData[i] != wanted) {
                        refused("Alarm Input option was set to scene %d instead of scene %d  . Check if scene %d is defined",
                                b.InputAlarmData[i], wanted);
                        block(true).InputAlarmData[i] = b.InputAlarmData[i];
                    }
                }
                return ok;
            }))
            return false;
    }
    for (int j = 0; j < tarn::kAlarmOutputs; ++j) {
        if (!r.Block([&] {
                bool ok = true;
                if (holm && j < nOut) {
                    b.OutputAlarmType[j] = block(true).OutputAlarmType[j] = j + 1;
                } else if (j >= firstOutput && r.Selected(TarnFlag::OutputAlarmType + j)) {
                    w.outputType[j] = UploadTarnOutputAlarmType(j, b.OutputAlarmType[j]);
                    ok = w.outputType[j] && ok;
                }
                if (r.Selected(TarnFlag::OutputAlarmData + j)) {
                    const int wanted = b.OutputAlarmData[j];
                    w.outputData[j] = UploadTarnOutputAlarmData(j, wanted);
                    ok = w.outputData[j] && ok;
                    ok = DownloadTarnOutputAlarmData(j, &b.OutputAlarmData[j]) && ok;
                    if (b.OutputAlarmType[j] == kOutputSceneType && b.OutputAlarmData[j] != wanted) {
                        refused("Alarm Output option was set to scene %d instead of scene %d  . Check if scene %d is defined",
                                b.OutputAlarmData[j], wanted);
                        block(true).OutputAlarmData[j] = b.OutputAlarmData[j];
                    }
                }
                return ok;
            }))
            return false;
    }
    for (int k = 0; k < tarn::kAlarmRules; ++k) {
        if (!r.Block([&] {
                bool ok = true;
                if (r.Selected(TarnFlag::AlarmRuleInputs + k))
                    ok = (w.ruleInputs[k] = UploadTarnAlarmRuleInputs(k, b.AlarmRuleInputs[k])) && ok;
                if (r.Selected(TarnFlag::AlarmRuleOutputs + k))
                    ok = (w.ruleOutputs[k] = UploadTarnAlarmRuleOutputs(k, b.AlarmRuleOutputs[k])) && ok;
                if (r.Selected(TarnFlag::AlarmRuleOutputPeriod + k)) {
                    bool periods = true;
                    for (int p = 0; p < tarn::kRuleOutputPeriods; ++p)
                        periods = UploadTarnAlarmRuleOutputPeriod(k, p, b.AlarmRuleOutputPeriod[k][p]) && periods;
                    w.rulePeriods[k] = periods;
                    ok = periods && ok;
                }
                if (r.Selected(TarnFlag::AlarmRuleEnabled + k))
                    ok = (w.ruleEnabled[k] = UploadTarnAlarmRuleEnabled(k, b.AlarmRuleEnabled[k])) && ok;
                return ok;
            }))
            return false;
    }

    // Read the alarm settings back as the dome keeps them, then return to the uploaded image: the
    // closing steps send its values, not the device's.
    CONFIG_SETTINGS_AREA* settings = m_image.CurrentSettings();
    const bool uploadedOnline = settings == &m_image.SettingsArea(true);
    const bool readBack = alarmReadBack(true, true, true, uploadedOnline ? nullptr : &w);
    m_image.m_bBulkTransferRunning = 1;
    m_image.PointCurrentAt(uploadedOnline);
    if (!readBack) {
        if (ReadFailuresExceeded(m_image.Services())) {
            // The read-back posted the failure line and emptied the queues.
            r.Stop();
            return false;
        }
        r.Fail();
    }
    return true;
}

// CameraOSD, the display back on, BaudRate, and the switch to a new rate once the dome took it.
bool CTarnTransfers::closeUpload(Run& r, TARN_SETTINGS_STRUCT& b, bool all, bool switchDisplay)
{
    if (!r.Member(TarnFlag::CameraOSD, [&] { return UploadTarnCameraOSD(b.CameraOSD); }))
        return false;
    if (switchDisplay) {
        if (CTarnAdapter* tarn = adapter())
            tarn->Set(TarnRow("CameraOSD"), b.CameraOSD);
    }
    return uploadBaudRate(r, b, all);
}

// The baud rate, last: the link follows the dome only when the dome took the new rate; else it
// would be lost.
bool CTarnTransfers::uploadBaudRate(Run& r, TARN_SETTINGS_STRUCT& b, bool all)
{
    bool baudWritten = false;
    if (!r.Member(TarnFlag::BaudRate, [&] {
            baudWritten = enabled("BaudRate") && UploadTarnBaudRate(b.BaudRate);
            return baudWritten || !enabled("BaudRate");
        }))
        return false;
    if ((all || m_image.IsSelected(TarnFlag::BaudRate)) && baudWritten && m_image.BaudRateDiffers(b.BaudRate))
        m_image.ApplyBaudRate(b.BaudRate);
    return true;
}

int CTarnTransfers::SettingsSteps(bool upload, bool online)
{
    CDeviceSession* s = session();
    auto server = [&](int group) { return s && s->IsServerAvailable(group, true); };
    const bool view = upload ? false : online;
    const bool z41 = s && s->IsHolmZ41(view);
    const bool z17 = s && s->IsHolmZ17(view);
    const bool lumo = s && s->IsTarnLumo();
    const bool fenn = s && s->IsFennModel();
    const int settings = domeSteps(upload, DomeClass{lumo, z41 || z17 || fenn, z41 || z17, z17}, server);
    if (!server(kGroupAlarm))
        return settings + (upload ? 2 : 0);
    // The upload: the settings, the alarm lines with their read-back, then the display and the
    // baud rate. The download: the settings, the illuminator and alarm-count reads, the alarm lines.
    if (upload)
        return settings + 1 + kAlarmLineSteps + alarmReadBackSteps(isHolm(s->GetOnlineDeviceType())) + 2;
    return settings + 1 + kAlarmLineSteps;
}

int CTarnTransfers::FixedCameraSettingsSteps(bool upload)
{
    CDeviceSession* s = session();
    auto server = [&](int group) { return s && s->IsServerAvailable(group, true); };
    // The settings, the alarm lines, then (upload) the baud rate.
    return fixedCameraSteps(upload, server) + (server(kGroupAlarm) ? kAlarmLineSteps : 0) + (upload ? 1 : 0);
}

bool CTarnTransfers::UploadTarnSettings(bool all, bool online)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, true, false);
    m_image.PointCurrentAt(online);
    if (s)
        s->FindModel(false);
    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    auto server = [&](int group) { return s && s->IsServerAvailable(group, true); };
    const bool z41 = s && s->IsHolmZ41(false);
    const bool z17 = s && s->IsHolmZ17(false);
    const bool lumo = s && s->IsTarnLumo();
    const bool fenn = s && s->IsFennModel();
    if (!online) {
        progress.SetRange(SettingsSteps(true, false));
        progress.Show(true);
    }

    if (CTarnAdapter* tarn = adapter())
        tarn->Set(TarnRow("CameraOSD"), 0);

    if (!walkDome(r, *this, b, true, DomeClass{lumo, z41 || z17 || fenn, z41 || z17, z17}, server, nullptr))
        return false;
    if (server(kGroupAlarm) && !uploadAlarmSection(r, b))
        return false;
    if (!closeUpload(r, b, all, true))
        return false;
    if (!online)
        progress.Show(false);
    return r.Finish();
}

bool CTarnTransfers::UploadTarnFixedCameraSettings(bool all, bool online)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, true, false);
    m_image.PointCurrentAt(online);
    if (s)
        s->FindModel(false);
    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    auto server = [&](int group) { return s && s->IsServerAvailable(group, true); };
    // The settings, the alarm lines, then the baud rate. The upload of the online image is part of
    // a migration, whose bar counts it.
    if (!online) {
        progress.SetRange(FixedCameraSettingsSteps(true));
        progress.Show(true);
    }

    if (!walkFixedCamera(r, *this, b, true, server))
        return false;
    if (server(kGroupAlarm)) {
        for (int i = 0; i < tarn::kAlarmInputs; ++i) {
            if (!r.Block([&] {
                    bool ok = true;
                    if (i < 7)
                        b.InputAlarmType[i] = i + 1;
                    else if (r.Selected(TarnFlag::InputAlarmType + i))
                        ok = UploadTarnInputAlarmType(i, b.InputAlarmType[i]) && ok;
                    if (r.Selected(TarnFlag::InputAlarmData + i))
                        ok = UploadTarnInputAlarmData(i, b.InputAlarmData[i]) && ok;
                    return ok;
                }))
                return false;
        }
        for (int j = 0; j < tarn::kAlarmOutputs; ++j) {
            if (!r.Block([&] {
                    bool ok = true;
                    if (j < 4)
                        b.OutputAlarmType[j] = j + 1;
                    else if (r.Selected(TarnFlag::OutputAlarmType + j))
                        ok = UploadTarnOutputAlarmType(j, b.OutputAlarmType[j]) && ok;
                    if (r.Selected(TarnFlag::OutputAlarmData + j))
                        ok = UploadTarnOutputAlarmData(j, b.OutputAlarmData[j]) && ok;
                    return ok;
                }))
                return false;
        }
        for (int k = 0; k < tarn::kAlarmRules; ++k) {
            if (!r.Block([&] {
                    bool ok = true;
                    if (r.Selected(TarnFlag::AlarmRuleEnabled + k))
                        ok = UploadTarnAlarmRuleEnabled(k, b.AlarmRuleEnabled[k]) && ok;
                    if (r.Selected(TarnFlag::AlarmRuleInputs + k))
                        ok = UploadTarnAlarmRuleInputs(k, b.AlarmRuleInputs[k]) && ok;
                    if (r.Selected(TarnFlag::AlarmRuleOutputs + k))
                        ok = UploadTarnAlarmRuleOutputs(k, b.AlarmRuleOutputs[k]) && ok;
                    if (r.Selected(TarnFlag::AlarmRuleOutputPeriod + k))
                        for (int p = 0; p < tarn::kRuleOutputPeriods; ++p)
                            ok = UploadTarnAlarmRuleOutputPeriod(k, p, b.AlarmRuleOutputPeriod[k][p]) && ok;
                    return ok;
                }))
                return false;
        }
    }
    if (!uploadBaudRate(r, b, all))
        return false;
    if (!online)
        progress.Show(false);
    return r.Finish();
}


// --- Downloads -----------------------------------------------------------------------------------


namespace {

// The alarm section of a download: the I/O numbers of a Holm dome, then inputs, outputs and rules.
// Option types the family fixes are set without a read.
struct AlarmLayout
{
    bool holm;
    int fixedInputs;
    int fixedOutputs;
};

} // namespace

// The alarm inputs, outputs and rules of a download: the option types the family fixes (the first
// fixedInputs inputs and fixedOutputs outputs) are set without a read; each rule step is paced like
// the settings before it.
bool CTarnTransfers::downloadAlarmLines(Run& r, TARN_SETTINGS_STRUCT& b, int fixedInputs, int fixedOutputs)
{
    for (int i = 0; i < tarn::kAlarmInputs; ++i) {
        if (!r.Block([&] {
                bool ok = true;
                if (i < fixedInputs)
                    b.InputAlarmType[i] = i + 1;
                else if (r.Selected(TarnFlag::InputAlarmType + i))
                    ok = DownloadTarnInputAlarmType(i, &b.InputAlarmType[i]) && ok;
                if (r.Selected(TarnFlag::InputAlarmData + i))
                    ok = DownloadTarnInputAlarmData(i, &b.InputAlarmData[i]) && ok;
                return ok;
            }))
            return false;
    }
    for (int j = 0; j < tarn::kAlarmOutputs; ++j) {
        if (!r.Block([&] {
                bool ok = true;
                if (j < fixedOutputs)
                    b.OutputAlarmType[j] = j + 1;
                else if (r.Selected(TarnFlag::OutputAlarmType + j))
                    ok = DownloadTarnOutputAlarmType(j, &b.OutputAlarmType[j]) && ok;
                if (r.Selected(TarnFlag::OutputAlarmData + j))
                    ok = DownloadTarnOutputAlarmData(j, &b.OutputAlarmData[j]) && ok;
                return ok;
            }))
            return false;
    }
    for (int k = 0; k < tarn::kAlarmRules; ++k) {
        if (!r.Block([&] {
                bool ok = true;
                // The rule steps are paced like the settings before them.
                auto step = [&](int flag, const std::function<bool()>& read) {
                    if (r.Selected(flag)) {
                        ok = read() && ok;
                        r.Pause();
                    }
                };
                step(TarnFlag::AlarmRuleEnabled + k, [&] { return DownloadTarnAlarmRuleEnabled(k, &b.AlarmRuleEnabled[k]); });
                step(TarnFlag::AlarmRuleInputs + k, [&] { return DownloadTarnAlarmRuleInputs(k, &b.AlarmRuleInputs[k]); });
                step(TarnFlag::AlarmRuleOutputs + k, [&] { return DownloadTarnAlarmRuleOutputs(k, &b.AlarmRuleOutputs[k]); });
                for (int p = 0; p < tarn::kRuleOutputPeriods; ++p)
                    step(TarnFlag::AlarmRuleOutputPeriod + k,
                         [&] { return DownloadTarnAlarmRuleOutputPeriod(k, p, &b.AlarmRuleOutputPeriod[k][p]); });
                return ok;
            }))
            return false;
    }
    return true;
}

bool CTarnTransfers::DownloadTarnSettings(bool all, bool online, bool quiet)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, false, true);
    m_image.PointCurrentAt(online);
    if (s)
        s->FindModel(online);
    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    auto server = [&](int group) { return s && s->IsServerAvailable(group, true); };
    const bool z41 = s && s->IsHolmZ41(online);
    const bool z17 = s && s->IsHolmZ17(online);
    const bool lumo = s && s->IsTarnLumo();
    const bool fenn = s && s->IsFennModel();
    const DomeClass dome{lumo, z41 || z17 || fenn, z41 || z17, z17};
    if (!quiet) {
        progress.SetRange(SettingsSteps(false, online));
        progress.Show(true);
    }
    auto finish = [&] {
        if (!quiet)
            progress.Show(false);
        m_image.m_bLoaded = 1;
        return r.Finish();
    };

    // A selective download into the offline image that asks for the language brings the custom
    // language along, silently and without counting.
    auto before = [&](TarnReg row) {
        if (row != TarnReg::Language || all || online || !m_image.IsSelected(TarnFlag::Language)
            || m_image.IsSelected(TarnFlag::CustomLanguage) || m_image.IsSelected(TarnFlag::CustomLanguageName))
            return;
        const BYTE quietBefore = m_image.m_bQuiet;
        m_image.m_bQuiet = 1;
        DownloadTarnCustomLanguage(&b.CustomLanguage);
        DownloadTarnCustomLanguageName(b.CustomLanguageName);
        m_image.m_bQuiet = quietBefore;
    };
    if (!walkDome(r, *this, b, false, dome, server, before))
        return false;
    if (!server(kGroupAlarm))
        return finish();

    const int type = s ? s->GetOnlineDeviceType() : m_image.DeviceType(true);
    AlarmLayout layout{isHolm(type), lumo ? 2 : 7, lumo ? 1 : 4};
    // Every upload writes the illuminator set-up (and with set-up 1 the multi-alarm support) on
    // any dome with alarms, so every download reads them: else the upload of a downloaded
    // configuration would change the dome's illuminator mode. Only the Holm domes count their
    // alarm lines.
    if (!r.Block([&] {
            bool ok = DownloadTarnIlluminatorSetup(&b.IlluminatorSetup);
            if (b.IlluminatorSetup == 1)
                ok = DownloadTarnMultiAlarmIOSupprt(&b.MultiAlarmIOSupprt) && ok;
            if (layout.holm)
                ok = DownloadTarnAlarmInputOutputNumber(&b.AlarmInputOutputNumber) && ok;
            return ok;
        }))
        return false;
    if (layout.holm) {
        layout.fixedInputs = std::min((b.AlarmInputOutputNumber >> 8) & 0xFF, tarn::kAlarmInputs);
        const int nOut = std::min(b.AlarmInputOutputNumber & 0xFF, tarn::kAlarmOutputs);
        layout.fixedOutputs = nOut >= 2 ? nOut : 0;
    }
    if (!downloadAlarmLines(r, b, layout.fixedInputs, layout.fixedOutputs))
        return false;
    return finish();
}

bool CTarnTransfers::DownloadTarnFixedCameraSettings(bool all, bool online, bool quiet)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, false, false);
    m_image.PointCurrentAt(online);
    if (s)
        s->FindModel(online);
    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    auto server = [&](int group) { return s && s->IsServerAvailable(group, true); };
    if (!quiet) {
        progress.SetRange(FixedCameraSettingsSteps(false));
        progress.Show(true);
    }

    if (!walkFixedCamera(r, *this, b, false, server))
        return false;
    // The first seven inputs and four outputs of a fixed camera have their fixed types. (The
    // transfer is not paced.)
    if (server(kGroupAlarm) && !downloadAlarmLines(r, b, 7, 4))
        return false;
    if (!quiet)
        progress.Show(false);
    m_image.m_bLoaded = 1;
    return r.Finish();
}


// --- Prepositions and sectors --------------------------------------------------------------------

int CTarnTransfers::ListCount(const char* settingName, int builtIn, int limit)
{
    int count = builtIn;
    ConfigEntry entry;
    if (CDeviceSession* s = session(); s && s->GetConfigEntry(settingName, entry))
        count = int(entry.MaximumValue);
    // The database may name more elements than the block holds; the rest of the block is not
    // theirs.
    return std::clamp(count, 0, limit);
}

int CTarnTransfers::PrepositionListCount()
{
    CDeviceSession* s = session();
    return ListCount("Prepositions", s && s->IsHolmZ41Vezodod() ? tarn::kVezododScenes : tarn::kScenes, tarn::kScenes);
}

bool CTarnTransfers::UploadTarnPrepositionTitles(bool all)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, true, false);
    m_image.PointCurrentAt(s && s->IsCurrentViewOnline());
    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    const int count = PrepositionListCount();
    progress.SetRange(count);
    progress.Show(true);
    for (int i = 0; i < count; ++i) {
        if (!r.Block([&] {
                bool ok = true;
                if (r.Selected(TarnFlag::SceneTitle + i))
                    ok = UploadTarnSceneTitle(i, b.SceneTitle[i]) && ok;
                if (r.Selected(TarnFlag::SceneInTour + i))
                    ok = UploadTarnSceneInTour(i, b.SceneInTour[i]) && ok;
                return ok;
            }))
            return false;
    }
    progress.Show(false);
    return r.Finish();
}

bool CTarnTransfers::DownloadTarnPrepositionTitles(bool all)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, false, false);
    m_image.PointCurrentAt(s && s->IsCurrentViewOnline());
    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    const int count = PrepositionListCount();
    progress.SetRange(count);
    progress.Show(true);
    for (int i = 0; i < count; ++i) {
        if (!r.Block([&] {
                bool ok = true;
                if (r.Selected(TarnFlag::SceneTitle + i))
                    ok = DownloadTarnSceneTitle(i, b.SceneTitle[i]) && ok;
                if (r.Selected(TarnFlag::SceneInTour + i))
                    ok = DownloadTarnSceneInTour(i, &b.SceneInTour[i]) && ok;
                // Whether a scene is stored does not decide the transfer's result.
                if (r.Selected(TarnFlag::SceneStored + i))
                    DownloadTarnSceneStored(i, &b.SceneStored[i]);
                return ok;
            }))
            return false;
    }
    progress.Show(false);
    return r.Finish();
}

bool CTarnTransfers::UploadTarnSectors(bool all)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, true, false);
    m_image.PointCurrentAt(s && s->IsCurrentViewOnline());
    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    const bool vezodod = s && s->IsHolmZ41Vezodod();
    progress.SetRange(tarn::kSectors);
    progress.Show(true);
    for (int i = 0; i < tarn::kSectors; ++i) {
        if (!r.Block([&] {
                bool ok = true;
                if (r.Selected(TarnFlag::SectorTitle + i))
                    ok = UploadTarnSectorTitle(i, b.SectorTitle[i]) && ok;
                if (!vezodod && r.Selected(TarnFlag::SectorBlanking + i))
                    ok = UploadTarnSectorBlanking(i, b.SectorBlanking[i]) && ok;
                return ok;
            }))
            return false;
    }
    progress.Show(false);
    return r.Finish();
}

bool CTarnTransfers::DownloadTarnSectors(bool all)
{
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    Run r(*this, progress, all, false, false);
    m_image.PointCurrentAt(s && s->IsCurrentViewOnline());
    TARN_SETTINGS_STRUCT& b = m_image.CurrentSettings()->Tarn;
    const bool vezodod = s && s->IsHolmZ41Vezodod();
    progress.SetRange(tarn::kSectors);
    progress.Show(true);
    for (int i = 0; i < tarn::kSectors; ++i) {
        if (!r.Block([&] {
                bool ok = true;
                if (r.Selected(TarnFlag::SectorTitle + i))
                    ok = DownloadTarnSectorTitle(i, b.SectorTitle[i]) && ok;
                if (!vezodod && r.Selected(TarnFlag::SectorBlanking + i))
                    ok = DownloadTarnSectorBlanking(i, &b.SectorBlanking[i]) && ok;
                return ok;
            }))
            return false;
    }
    progress.Show(false);
    return r.Finish();
}

// --- Dispatch and worker operations --------------------------------------------------------------

bool TarnOfflineModelTakes(CConfigImage& image, int, int flag)
{
    // What an upload of the offline configuration would write to its model: the places its upload
    // walks for that model whose step would run there (the model table and the board of the dome
    // last identified, as the step itself checks them), and the alarm section's own settings.
    CDeviceSession* s = image.GetSession();
    const bool z41 = s && s->IsHolmZ41(false);
    const bool z17 = s && s->IsHolmZ17(false);
    const bool lumo = s && s->IsTarnLumo();
    const bool fenn = s && s->IsFennModel();
    const bool fixed = s && s->IsTarnFixedCamera(false);
    const DomeClass dome{lumo, z41 || z17 || fenn, z41 || z17, z17};
    const bool onlineView = s && s->IsCurrentViewOnline();
    if (s)
        s->FindModel(false);
    const CTarnSteps steps(image);
    bool placed = false, takes = false;
    for (const BulkPlace& p : kBulk) {
        if (p.select != flag)
            continue;
        placed = true;
        const bool walked = fixed ? p.fixed > 0 && p.up
                                  : p.upload > 0 && (p.section == Section::CamTrk || dome.Holds(p.when));
        takes = takes || (walked && (!p.record || steps.Allows(*p.record, -1, true)));
    }
    if (s && onlineView)
        s->FindModel(true);
    if (placed)
        return takes;
    for (const AlarmSectionSetting& a : kAlarmSectionSettings) {
        if (flag != a.flag)
            continue;
        // The dome models' alarm section, on a model that serves the alarm group, with the value
        // of the illuminator set-up the saved file will hold: the configuration's, or the
        // default a save gives it when the file lacked it too.
        if (fixed || !(s && s->IsServerAvailable(kGroupAlarm, false)) || !steps.Allows(tarn::Record(a.key), -1, true))
            return false;
        int setup = image.SettingsArea(false).Tarn.IlluminatorSetup;
        for (const ConfigFileGap& gap : image.FileGaps()) {
            if (gap.flag != TarnFlag::IlluminatorSetup)
                continue;
            auto defaults = std::make_unique<CONFIG_SETTINGS_AREA>();
            std::memset(defaults.get(), 0, sizeof *defaults);
            if (image.OfflineFactoryDefaults(*defaults))
                setup = defaults->Tarn.IlluminatorSetup;
        }
        return a.writes(setup);
    }
    // Settings no upload writes: those of the Holm models' own pages, and the alarm counts, which
    // the upload reads from the dome.
    for (int unwritten : {TarnFlag::WiperWasher, TarnFlag::Washer, TarnFlag::AlarmInputOutputNumberGap})
        if (flag == unwritten)
            return false;
    return true;
}

bool TarnUploadAll(CConfigImage& image, int, bool all)
{
    CTarnTransfers transfers(image);
    CDeviceSession* s = image.GetSession();
    if (s && s->IsTarnFixedCamera(false))
        return transfers.UploadTarnFixedCameraSettings(all, false);
    return transfers.UploadTarnSettings(all, false);
}

bool TarnDownloadAll(CConfigImage& image, int, bool all, bool online)
{
    CTarnTransfers transfers(image);
    CDeviceSession* s = image.GetSession();
    if (s && s->IsTarnFixedCamera(online))
        return transfers.DownloadTarnFixedCameraSettings(all, online, false);
    return transfers.DownloadTarnSettings(all, online, false);
}

namespace {

bool onlineTarn(const CWorkerThread::Context& c, std::initializer_list<int> types)
{
    if (!c.image || !c.session)
        return false;
    const int type = c.session->GetOnlineDeviceType();
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool uploadPrepositions(const CWorkerThread::Context& c)
{
    return onlineTarn(c, {3, 13, 17, 22, 23, 27}) && CTarnTransfers(*c.image).UploadTarnPrepositionTitles(c.argument != 0);
}
bool downloadPrepositions(const CWorkerThread::Context& c)
{
    return onlineTarn(c, {3, 13, 17, 22, 23, 27}) && CTarnTransfers(*c.image).DownloadTarnPrepositionTitles(c.argument != 0);
}
bool uploadSectors(const CWorkerThread::Context& c)
{
    return onlineTarn(c, {3, 17, 22, 23, 27}) && CTarnTransfers(*c.image).UploadTarnSectors(c.argument != 0);
}
bool downloadSectors(const CWorkerThread::Context& c)
{
    return onlineTarn(c, {3, 17, 22, 23, 27}) && CTarnTransfers(*c.image).DownloadTarnSectors(c.argument != 0);
}
bool uploadCustomTour(const CWorkerThread::Context& c)
{
    return c.image && CTarnTransfers(*c.image).UploadTarnCustomTour(c.argument != 0, false);
}
bool downloadCustomTour(const CWorkerThread::Context& c)
{
    return c.image && CTarnTransfers(*c.image).DownloadTarnCustomTour(c.argument != 0, false);
}
bool downloadAlarms(const CWorkerThread::Context& c)
{
    return onlineTarn(c, {17, 23, 27}) && CTarnTransfers(*c.image).DownloadTarnAlarmSettings(true, false, true);
}

} // namespace

void RegisterTarnWorkerOperations(CDeviceRegistry& registry)
{
    // Codes 4 to 7 are shared with the Zephra scenes and sectors: the Zephra binding owns them and
    // hands a Tarn device's request on to these.
    SetTarnSceneOperation(registry, 4, uploadPrepositions);
    SetTarnSceneOperation(registry, 5, downloadPrepositions);
    SetTarnSceneOperation(registry, 6, uploadSectors);
    SetTarnSceneOperation(registry, 7, downloadSectors);
    registry.RegisterOperation(9, uploadCustomTour);
    registry.RegisterOperation(10, downloadCustomTour);
    registry.RegisterOperation(17, downloadAlarms);

    // The complete transfers of the online image: the downloads leave the progress to them.
    using I = TarnMigrationItem;
    SetTarnMigrationTransfer(registry, I::Settings, false, [](CConfigImage& image, bool all) {
        return CTarnTransfers(image).DownloadTarnSettings(all, true, true);
    });
    SetTarnMigrationTransfer(registry, I::Settings, true, [](CConfigImage& image, bool all) {
        return CTarnTransfers(image).UploadTarnSettings(all, true);
    });
    SetTarnMigrationTransfer(registry, I::FixedCameraSettings, false, [](CConfigImage& image, bool all) {
        return CTarnTransfers(image).DownloadTarnFixedCameraSettings(all, true, true);
    });
    SetTarnMigrationTransfer(registry, I::FixedCameraSettings, true, [](CConfigImage& image, bool all) {
        return CTarnTransfers(image).UploadTarnFixedCameraSettings(all, true);
    });
    SetTarnMigrationTransfer(registry, I::CustomTour, false, [](CConfigImage& image, bool all) {
        return CTarnTransfers(image).DownloadTarnCustomTour(all, true);
    });
    SetTarnMigrationTransfer(registry, I::CustomTour, true, [](CConfigImage& image, bool all) {
        return CTarnTransfers(image).UploadTarnCustomTour(all, true);
    });
}
