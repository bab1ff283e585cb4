// The setting records and per-setting steps of the Tarn dome family: each step moves one
// single-valued setting between the configuration image and the connected dome (upload: PC to
// device, download: device to PC); the camera keys of the Tarn fixed-camera models are settings
// too.
//
// A setting is one row of the register map (VIMCO_TARN_REGISTERS, adapters/TarnRegisters.h): its
// stem names the block member, the Select byte and the named steps, the row adds its register,
// model-table key, caption, report types and board gate. tarn::kSettings holds the records built
// from the rows; the runner (CSettingSteps, binding/common/SettingSteps.h) runs each step in one
// shape: gates, the model table (State 0 disables the step: it returns true and sends, stores and
// reports nothing), the row's write or read, the store of an uploaded value into the ONLINE block
// (the image of the device, whichever block the value came from), the late-refusal memory, one
// status line. A download writes only the caller's variable, and only when the read succeeded.
//
// The object holds nothing but the link to the image, so pages and transfers build one where they
// need it: CTarnSteps(image).UploadTarnWhiteBalance(3), or Upload(tarn::Record(tarn::Key::
// WhiteBalance), -1, 3). Steps block their caller's thread until the dome answered or the
// adapter's wait ran out.
#pragma once

#include "adapters/TarnAdapter.h"
#include "binding/common/SettingSteps.h"
#include "session/LateRefusals.h"
#include "session/blocks/TarnSettings.h"

#include <vector>

class CDeviceSession;
class CString;

// The device type a step reports with: the family's own 3, or the connected device's.
using TarnReportType = ReportType;

// The family of the step runner: its block, adapter and late-refusal memory, and the gates of the
// steps that run only on some main boards of the dome (the session's Tarn board kind).
struct TarnFamily
{
    using Block = TARN_SETTINGS_STRUCT;
    using Adapter = CTarnAdapter;
    static constexpr int kReportType = 3;
    static constexpr int kLateRefusals = CLateRefusals::kTarn;
    static constexpr unsigned kGateNone = 0;
    static constexpr unsigned kGatePreComp = 1;  // boards 1, 3, 4, 5
    static constexpr unsigned kGateIpPanel = 2;  // board 2
    static Adapter* AdapterOf(CConfigImage& image) { return image.GetTarnAdapter(); }
    static Block& OnlineBlock(CConfigImage& image) { return image.SettingsArea(true).Tarn; }
    static bool GatesAllow(CConfigImage& image, unsigned gates);
};
using TarnRecord = SettingRecord<TarnFamily>;

// The alarm options (inputs, outputs, rules: an array element each, index first). The same block
// and adapter; their writes are not remembered for a late refusal.
struct TarnOptionFamily
{
    using Block = TARN_SETTINGS_STRUCT;
    using Adapter = CTarnAdapter;
    static constexpr int kReportType = TarnFamily::kReportType;
    static Adapter* AdapterOf(CConfigImage& image) { return TarnFamily::AdapterOf(image); }
    static Block& OnlineBlock(CConfigImage& image) { return TarnFamily::OnlineBlock(image); }
};
using TarnOptionRecord = SettingRecord<TarnOptionFamily>;

namespace tarn {

// The register row's operations for a record: plain and indexed rows alike, by their position.
template <TarnReg Row>
bool SetRow(CTarnAdapter& adapter, int index, int value) { return adapter.Set(TarnRow(Row), index, value); }
template <TarnReg Row>
bool GetRow(CTarnAdapter& adapter, int index, int* value) { return adapter.Get(TarnRow(Row), index, value); }
// Shutter 0 is the automatic shutter, written as shutter mode 3 (CTarnAdapter::SetShutter).
inline bool SetShutterRow(CTarnAdapter& adapter, int, int value) { return adapter.SetShutter(value); }
template <TarnReg Row>
constexpr auto kSetOf = Row == TarnReg::Shutter ? &SetShutterRow : &SetRow<Row>;

// The settings of the register map that have steps (the Plain, Read and Camera rows of
// VIMCO_TARN_REGISTERS), in the map's order; Record(Key::WhiteBalance) finds one.
#define VIMCO_TARN_CALL(macro, ...) macro(__VA_ARGS__)
#define VIMCO_TARN_KEY_Reg(Stem)
#define VIMCO_TARN_KEY_Plain(Stem) Stem,
#define VIMCO_TARN_KEY_Read(Stem) Stem,
#define VIMCO_TARN_KEY_Camera(Stem) Stem,
#define VIMCO_TARN_KEY_Option(Stem)
#define VIMCO_TARN_KEY_List(Stem)
#define VIMCO_TARN_KEY(Stem, shape, group, reg, kind, columns) VIMCO_TARN_KEY_##kind(Stem)
enum class Key : int { VIMCO_TARN_REGISTERS(VIMCO_TARN_KEY) };
#undef VIMCO_TARN_KEY

#define VIMCO_TARN_RECORD_Reg(...)
#define VIMCO_TARN_RECORD_Option(...)
#define VIMCO_TARN_RECORD_List(...)
#define VIMCO_TARN_RECORD_Plain(Stem, Key, Caption, Up, Down, Gate)                                   \
    TarnRecord{.key = Key, .caption = Caption, .reg = TarnRow(TarnReg::Stem), .select = TarnFlag::Stem, \
               .field = PlainField<TARN_SETTINGS_STRUCT, &TARN_SETTINGS_STRUCT::Stem>,                 \
               .set = kSetOf<TarnReg::Stem>, .get = GetRow<TarnReg::Stem>,                            \
               .uploadGates = TarnFamily::kGate##Gate, .downloadGates = TarnFamily::kGate##Gate,      \
               .uploadReport = ReportType::Up, .downloadReport = ReportType::Down},
#define VIMCO_TARN_RECORD_Read(Stem, Key, Caption, Up, Down, Gate)                                    \
    TarnRecord{.key = Key, .caption = Caption, .reg = TarnRow(TarnReg::Stem),                        \
               .get = GetRow<TarnReg::Stem>, .store = StoreRule::None,                                \
               .uploadReport = ReportType::Up, .downloadReport = ReportType::Down},
#define VIMCO_TARN_RECORD_Camera(Stem, Key, Caption, Member, Flag)                                    \
    TarnRecord{.key = Key, .caption = Caption, .reg = TarnRow(TarnReg::Stem), .select = TarnFlag::Flag, \
               .field = PlainField<TARN_SETTINGS_STRUCT, &TARN_SETTINGS_STRUCT::Member>,               \
               .set = SetRow<TarnReg::Stem>, .get = GetRow<TarnReg::Stem>},
#define VIMCO_TARN_RECORD(Stem, shape, group, reg, kind, columns)                                     \
    VIMCO_TARN_CALL(VIMCO_TARN_RECORD_##kind, Stem, VIMCO_TARN_COLUMNS columns)
#define VIMCO_TARN_COLUMNS(...) __VA_ARGS__
inline constexpr TarnRecord kSettings[] = {VIMCO_TARN_REGISTERS(VIMCO_TARN_RECORD)};
#undef VIMCO_TARN_RECORD
#undef VIMCO_TARN_RECORD_Reg
#undef VIMCO_TARN_RECORD_Plain
#undef VIMCO_TARN_RECORD_Read
#undef VIMCO_TARN_RECORD_Camera
#undef VIMCO_TARN_RECORD_Option
#undef VIMCO_TARN_RECORD_List

constexpr const TarnRecord& Record(Key key) { return kSettings[int(key)]; }

// The alarm options and the scene and mask values (the Option and List rows), one record per
// array of elements: Option(OptionKey::AlarmInputType) and so on.
#define VIMCO_TARN_OPTION_KEY_Option(Stem) Stem,
#define VIMCO_TARN_OPTION_KEY_List(Stem) Stem,
#define VIMCO_TARN_OPTION_KEY(Stem, shape, group, reg, kind, columns) VIMCO_TARN_OPTION_KEY_##kind(Stem)
#define VIMCO_TARN_OPTION_KEY_Reg(Stem)
#define VIMCO_TARN_OPTION_KEY_Plain(Stem)
#define VIMCO_TARN_OPTION_KEY_Read(Stem)
#define VIMCO_TARN_OPTION_KEY_Camera(Stem)
enum class OptionKey : int { VIMCO_TARN_REGISTERS(VIMCO_TARN_OPTION_KEY) };
#undef VIMCO_TARN_OPTION_KEY

#define VIMCO_TARN_OPTION_Option(Stem, Key, Caption, Member, Count)                                   \
    TarnOptionRecord{.key = Key, .caption = Caption, .reg = TarnRow(TarnReg::Stem), .select = TarnFlag::Member, \
                     .count = tarn::Count, .field = ArrayField<TARN_SETTINGS_STRUCT, &TARN_SETTINGS_STRUCT::Member>, \
                     .set = SetRow<TarnReg::Stem>, .get = GetRow<TarnReg::Stem>,                      \
                     .reportIndex = ReportIndex::OneBased},
#define VIMCO_TARN_OPTION_List(Stem, Caption, Count)                                                  \
    TarnOptionRecord{.key = #Stem, .numberedKey = true, .caption = Caption, .reg = TarnRow(TarnReg::Stem), \
                     .count = tarn::Count, .field = ArrayField<TARN_SETTINGS_STRUCT, &TARN_SETTINGS_STRUCT::Stem>, \
                     .set = SetRow<TarnReg::Stem>, .get = GetRow<TarnReg::Stem>,                      \
                     .reportIndex = ReportIndex::OneBased},
#define VIMCO_TARN_OPTION(Stem, shape, group, reg, kind, columns)                                     \
    VIMCO_TARN_CALL(VIMCO_TARN_OPTION_##kind, Stem, VIMCO_TARN_COLUMNS columns)
#define VIMCO_TARN_OPTION_Reg(...)
#define VIMCO_TARN_OPTION_Plain(...)
#define VIMCO_TARN_OPTION_Read(...)
#define VIMCO_TARN_OPTION_Camera(...)
inline constexpr TarnOptionRecord kOptions[] = {VIMCO_TARN_REGISTERS(VIMCO_TARN_OPTION)};
#undef VIMCO_TARN_OPTION

constexpr const TarnOptionRecord& Option(OptionKey key) { return kOptions[int(key)]; }

} // namespace tarn

class CTarnSteps : public CSettingSteps<TarnFamily>
{
public:
    // Caption ids of the steps that are not in the register map.
    static constexpr int kCaptionNoiseReductionMode = 2689;
    static constexpr int kCaptionNoiseReductionLevel = 2690;
    static constexpr int kCaptionPerformFFC = 2663;
    static constexpr int kCaptionErrorOccurred = 829;
    // Registers of the noise reduction (group 0x40), which the register map has no rows for.
    static constexpr int kRegNoiseReductionMode = 0x280;
    static constexpr int kRegNoiseReductionLevel = 0x281;

    using CSettingSteps::CSettingSteps;

    // The named steps of the records, one pair a row (the Read row: its download alone). A
    // download writes *value only when the read succeeded.
#define VIMCO_TARN_STEP_Reg(...)
#define VIMCO_TARN_STEP_Read(Stem, ...)                                                               \
    bool DownloadTarn##Stem(int* value) { return downloadInto(tarn::Record(tarn::Key::Stem), value); }
#define VIMCO_TARN_STEP_Plain(Stem, ...)                                                              \
    bool UploadTarn##Stem(int value) { return Upload(tarn::Record(tarn::Key::Stem), -1, value); }      \
    VIMCO_TARN_STEP_Read(Stem)
#define VIMCO_TARN_STEP_Camera VIMCO_TARN_STEP_Plain
// An option's index outside its array sends, stores and reports nothing (true).
// A list value's index outside its array fails (false, no report).
#define VIMCO_TARN_STEP_List(Stem, ...)                                                               \
    bool UploadTarn##Stem(int index, int value)                                                       \
    {                                                                                                 \
        return CSettingSteps<TarnOptionFamily>(m_image).Upload(tarn::Option(tarn::OptionKey::Stem), index, value); \
    }                                                                                                 \
    bool DownloadTarn##Stem(int index, int* value) { return downloadInto(tarn::OptionKey::Stem, index, value); }
#define VIMCO_TARN_STEP_Option(Stem, Key, Caption, Member, Count)                                     \
    bool UploadTarn##Member(int index, int value) { return uploadOption(tarn::OptionKey::Stem, index, value); } \
    bool DownloadTarn##Member(int index, int* value) { return downloadOption(tarn::OptionKey::Stem, index, value); }
#define VIMCO_TARN_STEP(Stem, shape, group, reg, kind, columns)                                       \
    VIMCO_TARN_CALL(VIMCO_TARN_STEP_##kind, Stem, VIMCO_TARN_COLUMNS columns)
    VIMCO_TARN_REGISTERS(VIMCO_TARN_STEP)
#undef VIMCO_TARN_STEP
#undef VIMCO_TARN_STEP_Reg
#undef VIMCO_TARN_STEP_Read
#undef VIMCO_TARN_STEP_Plain
#undef VIMCO_TARN_STEP_Camera
#undef VIMCO_TARN_STEP_Option
#undef VIMCO_TARN_STEP_List

    // The page's one-shot wiper button: the wiper setting's write.
    bool UploadTarnWiper2(int value) { return UploadTarnWiper(value); }
    // No setting name: always run, whatever the model's table says.
    bool UploadTarnNoiseReductionMode(int value);
    bool DownloadTarnNoiseReductionMode(int* value);
    bool UploadTarnNoiseReductionLevel(int value);
    bool DownloadTarnNoiseReductionLevel(int* value);
    // The flat-field correction command; nothing is stored.
    bool UploadTarnPerformFFC();

    // The family's failure notice, called by ReportStepResult after a failed step: a modeless
    // error message with the status line, only while the connected device is in view, the main
    // window exists and no bulk or list transfer runs. Always true; the caption is not used.
    static bool ReportTarnStepFailure(CConfigImage& image, int captionId, const CString& text);

    // An error reply that came after its write had counted as done: reported as that setting's
    // upload failure when a Tarn step wrote the register for this image. False when no Tarn write
    // waits on it. (The image's adapters hand it every late error reply themselves.)
    bool ReportLateWriteFailure(int group, int reg, int errorCode);

    // Every setting name the steps look up in the model's configuration table.
    static std::vector<const char*> SettingNames();

protected:
    CDeviceSession* session() const;
    CTarnAdapter* adapter() const;
    TARN_SETTINGS_STRUCT& online() const;
    int reportType(TarnReportType type) const;
    bool enabled(const char* settingName) const { return ModelTableAllows(m_image, settingName); }
    void report(TarnReportType type, int captionId, int result);
    // A record's download into a caller's variable that may be absent.
    bool downloadInto(const TarnRecord& record, int* value);
    bool downloadInto(tarn::OptionKey key, int index, int* value);
    bool uploadOption(tarn::OptionKey key, int index, int value);
    bool downloadOption(tarn::OptionKey key, int index, int* value);
};

#undef VIMCO_TARN_CALL
#undef VIMCO_TARN_COLUMNS
