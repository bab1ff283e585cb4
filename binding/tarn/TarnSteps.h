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

#include <type_traits>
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
template <TarnReg Row>
bool CommandRow(CTarnAdapter& adapter, int, int) { return adapter.Command(TarnRow(Row)); }
template <TarnReg Row>
bool SetTextRow(CTarnAdapter& adapter, int index, const char* text) { return adapter.SetText(TarnRow(Row), index, text); }
template <TarnReg Row>
bool GetTextRow(CTarnAdapter& adapter, int index, char* buffer, int size)
{
    return adapter.GetText(TarnRow(Row), index, buffer, size);
}
template <TarnReg Row>
bool SetDataRow(CTarnAdapter& adapter, int index, const unsigned char* record) { return adapter.SetData(Row, index, record); }
template <TarnReg Row>
bool GetDataRow(CTarnAdapter& adapter, int index, unsigned char* record) { return adapter.GetData(Row, index, record); }
// Shutter 0 is the automatic shutter, written as shutter mode 3 (CTarnAdapter::SetShutter).
inline bool SetShutterRow(CTarnAdapter& adapter, int, int value) { return adapter.SetShutter(value); }
template <TarnReg Row>
constexpr auto kSetOf = Row == TarnReg::Shutter ? &SetShutterRow : &SetRow<Row>;
// A text member: one text, or the element of an array of texts.
template <auto Member>
char* TextMember(TARN_SETTINGS_STRUCT& block, int index)
{
    if constexpr (std::rank_v<std::remove_reference_t<decltype(block.*Member)>> == 2)
        return (block.*Member)[index];
    else
        return block.*Member;
}
// A byte-record member: one record, or the element of an array of records.
template <auto Member>
unsigned char* DataMember(TARN_SETTINGS_STRUCT& block, int index)
{
    if constexpr (std::rank_v<std::remove_reference_t<decltype(block.*Member)>> == 2)
        return (block.*Member)[index];
    else
        return block.*Member;
}

// The settings of the register map that have steps (the Plain, Read and Camera rows of
// VIMCO_TARN_REGISTERS), in the map's order; Record(Key::WhiteBalance) finds one.
#define VIMCO_TARN_CALL(macro, ...) macro(__VA_ARGS__)
#define VIMCO_TARN_COLUMNS(...) __VA_ARGS__
#define VIMCO_TARN_NONE(...)
#define VIMCO_TARN_KEY_Plain(Stem) Stem,
#define VIMCO_TARN_KEY_Read(Stem) Stem,
#define VIMCO_TARN_KEY_Camera(Stem) Stem,
#define VIMCO_TARN_KEY_Reg VIMCO_TARN_NONE
#define VIMCO_TARN_KEY_Option VIMCO_TARN_NONE
#define VIMCO_TARN_KEY_List VIMCO_TARN_NONE
#define VIMCO_TARN_KEY_Command VIMCO_TARN_NONE
#define VIMCO_TARN_KEY_Title VIMCO_TARN_NONE
#define VIMCO_TARN_KEY_Bytes VIMCO_TARN_NONE
#define VIMCO_TARN_KEY_Record VIMCO_TARN_NONE
#define VIMCO_TARN_KEY_Own VIMCO_TARN_NONE
#define VIMCO_TARN_KEY(Stem, shape, group, reg, kind, columns) VIMCO_TARN_KEY_##kind(Stem)
enum class Key : int { VIMCO_TARN_REGISTERS(VIMCO_TARN_KEY) };
#undef VIMCO_TARN_KEY

#define VIMCO_TARN_RECORD_Reg VIMCO_TARN_NONE
#define VIMCO_TARN_RECORD_Option VIMCO_TARN_NONE
#define VIMCO_TARN_RECORD_List VIMCO_TARN_NONE
#define VIMCO_TARN_RECORD_Command VIMCO_TARN_NONE
#define VIMCO_TARN_RECORD_Title VIMCO_TARN_NONE
#define VIMCO_TARN_RECORD_Bytes VIMCO_TARN_NONE
#define VIMCO_TARN_RECORD_Record VIMCO_TARN_NONE
#define VIMCO_TARN_RECORD_Own VIMCO_TARN_NONE
#define VIMCO_TARN_RECORD_Plain(Stem, Key, Caption, Up, Down, Gate, ...)                                 \
    TarnRecord{.key = Key, .caption = Caption, .reg = TarnRow(TarnReg::Stem), .select = TarnFlag::Stem, \
               .field = PlainField<TARN_SETTINGS_STRUCT, &TARN_SETTINGS_STRUCT::Stem>,                 \
               .set = kSetOf<TarnReg::Stem>, .get = GetRow<TarnReg::Stem>,                            \
               .uploadGates = TarnFamily::kGate##Gate, .downloadGates = TarnFamily::kGate##Gate,      \
               .uploadReport = ReportType::Up, .downloadReport = ReportType::Down},
#define VIMCO_TARN_RECORD_Read(Stem, Key, Caption, Up, Down, Gate, ...)                                 \
    TarnRecord{.key = Key, .caption = Caption, .reg = TarnRow(TarnReg::Stem),                        \
               .get = GetRow<TarnReg::Stem>, .store = StoreRule::None,                                \
               .uploadReport = ReportType::Up, .downloadReport = ReportType::Down},
#define VIMCO_TARN_RECORD_Camera(Stem, Key, Caption, Member, Flag, ...)                                 \
    TarnRecord{.key = Key, .caption = Caption, .reg = TarnRow(TarnReg::Stem), .select = TarnFlag::Flag, \
               .field = PlainField<TARN_SETTINGS_STRUCT, &TARN_SETTINGS_STRUCT::Member>,               \
               .set = SetRow<TarnReg::Stem>, .get = GetRow<TarnReg::Stem>},
#define VIMCO_TARN_RECORD(Stem, shape, group, reg, kind, columns)                                     \
    VIMCO_TARN_CALL(VIMCO_TARN_RECORD_##kind, Stem, VIMCO_TARN_COLUMNS columns)
inline constexpr TarnRecord kSettings[] = {VIMCO_TARN_REGISTERS(VIMCO_TARN_RECORD)};
#undef VIMCO_TARN_RECORD
#undef VIMCO_TARN_RECORD_Reg
#undef VIMCO_TARN_RECORD_Plain
#undef VIMCO_TARN_RECORD_Read
#undef VIMCO_TARN_RECORD_Camera
#undef VIMCO_TARN_RECORD_Option
#undef VIMCO_TARN_RECORD_List
#undef VIMCO_TARN_RECORD_Command
#undef VIMCO_TARN_RECORD_Title
#undef VIMCO_TARN_RECORD_Bytes
#undef VIMCO_TARN_RECORD_Record
#undef VIMCO_TARN_RECORD_Own

constexpr const TarnRecord& Record(Key key) { return kSettings[int(key)]; }

// The records whose writes are not remembered for a late refusal (the Option, List, Command, Title,
// Record and Own rows): the alarm options, the scene and mask values, the commands, the texts and
// the byte records, one record per array of elements: Option(OptionKey::AlarmInputType) and so on.
// An Own row's record holds what its row says; the steps run the binding's completion of it.
#define VIMCO_TARN_OPTION_KEY_Option(Stem) Stem,
#define VIMCO_TARN_OPTION_KEY_List(Stem) Stem,
#define VIMCO_TARN_OPTION_KEY_Command(Stem) Stem,
#define VIMCO_TARN_OPTION_KEY_Title(Stem) Stem,
#define VIMCO_TARN_OPTION_KEY_Record(Stem) Stem,
#define VIMCO_TARN_OPTION_KEY_Own(Stem) Stem,
#define VIMCO_TARN_OPTION_KEY_Bytes VIMCO_TARN_NONE
#define VIMCO_TARN_OPTION_KEY_Reg VIMCO_TARN_NONE
#define VIMCO_TARN_OPTION_KEY_Plain VIMCO_TARN_NONE
#define VIMCO_TARN_OPTION_KEY_Read VIMCO_TARN_NONE
#define VIMCO_TARN_OPTION_KEY_Camera VIMCO_TARN_NONE
#define VIMCO_TARN_OPTION_KEY(Stem, shape, group, reg, kind, columns) VIMCO_TARN_OPTION_KEY_##kind(Stem)
enum class OptionKey : int { VIMCO_TARN_REGISTERS(VIMCO_TARN_OPTION_KEY) };
#undef VIMCO_TARN_OPTION_KEY

#define VIMCO_TARN_OUTSIDE_Fails false
#define VIMCO_TARN_OUTSIDE_Skips true
#define VIMCO_TARN_NUMBERED_Numbered true
#define VIMCO_TARN_NUMBERED_Single false
#define VIMCO_TARN_TEXT_Stored(Stem) &TextMember<&TARN_SETTINGS_STRUCT::Stem>
#define VIMCO_TARN_TEXT_Read(Stem) nullptr
#define VIMCO_TARN_SET_TEXT_Stored(Stem) &SetTextRow<TarnReg::Stem>
#define VIMCO_TARN_SET_TEXT_Read(Stem) nullptr
#define VIMCO_TARN_DATA_Stored(Stem) &DataMember<&TARN_SETTINGS_STRUCT::Stem>
#define VIMCO_TARN_DATA_Kept(Stem) nullptr
#define VIMCO_TARN_OPTION_Option(Stem, Key, Caption, Member, Count)                                   \
    TarnOptionRecord{.key = Key, .caption = Caption, .reg = TarnRow(TarnReg::Stem), .select = TarnFlag::Member, \
                     .count = Count, .field = ArrayField<TARN_SETTINGS_STRUCT, &TARN_SETTINGS_STRUCT::Member>, \
                     .set = SetRow<TarnReg::Stem>, .get = GetRow<TarnReg::Stem>,                      \
                     .reportIndex = ReportIndex::OneBased, .outsideSkips = true},
#define VIMCO_TARN_OPTION_List(Stem, Caption, Count, Outside)                                         \
    TarnOptionRecord{.key = #Stem, .numberedKey = true, .caption = Caption, .reg = TarnRow(TarnReg::Stem), \
                     .count = Count, .field = ArrayField<TARN_SETTINGS_STRUCT, &TARN_SETTINGS_STRUCT::Stem>, \
                     .set = SetRow<TarnReg::Stem>, .get = GetRow<TarnReg::Stem>,                      \
                     .reportIndex = ReportIndex::OneBased, .outsideSkips = VIMCO_TARN_OUTSIDE_##Outside},
#define VIMCO_TARN_OPTION_Command(Stem, Key, Caption)                                                 \
    TarnOptionRecord{.key = Key, .caption = Caption, .reg = TarnRow(TarnReg::Stem),                  \
                     .set = CommandRow<TarnReg::Stem>, .store = StoreRule::None,                      \
                     .uploadReport = ReportType::Online},
#define VIMCO_TARN_OPTION_Title(Stem, Key, Numbering, Caption, Count, Size, Where, ...)                 \
    TarnOptionRecord{.key = Key, .numberedKey = VIMCO_TARN_NUMBERED_##Numbering, .caption = Caption,  \
                     .reg = TarnRow(TarnReg::Stem), .count = Count, .text = VIMCO_TARN_TEXT_##Where(Stem), \
                     .textSize = Size, .setText = VIMCO_TARN_SET_TEXT_##Where(Stem),                  \
                     .getText = &GetTextRow<TarnReg::Stem>,                                           \
                     .reportIndex = Count > 0 ? ReportIndex::OneBased : ReportIndex::None, .outsideSkips = true},
#define VIMCO_TARN_OPTION_Record(Stem, Size, Key, Caption, Count, Where, PauseMs)                    \
    TarnOptionRecord{.key = Key, .caption = Caption, .reg = TarnRow(TarnReg::Stem), .count = Count,    \
                     .bytes = VIMCO_TARN_DATA_##Where(Stem), .setBytes = &SetDataRow<TarnReg::Stem>,   \
                     .getBytes = &GetDataRow<TarnReg::Stem>},
// What an Own row says of its record; the binding adds its rules (TarnListSteps.cpp).
#define VIMCO_TARN_OPTION_Own(Stem, Key, Numbering, Caption, Count)                                   \
    TarnOptionRecord{.key = Key, .numberedKey = VIMCO_TARN_NUMBERED_##Numbering, .caption = Caption,  \
                     .reg = TarnRow(TarnReg::Stem), .count = Count},
#define VIMCO_TARN_OPTION(Stem, shape, group, reg, kind, columns)                                     \
    VIMCO_TARN_CALL(VIMCO_TARN_OPTION_##kind, Stem, VIMCO_TARN_COLUMNS columns)
#define VIMCO_TARN_OPTION_Reg VIMCO_TARN_NONE
#define VIMCO_TARN_OPTION_Plain VIMCO_TARN_NONE
#define VIMCO_TARN_OPTION_Read VIMCO_TARN_NONE
#define VIMCO_TARN_OPTION_Camera VIMCO_TARN_NONE
#define VIMCO_TARN_OPTION_Bytes VIMCO_TARN_NONE
inline constexpr TarnOptionRecord kOptions[] = {VIMCO_TARN_REGISTERS(VIMCO_TARN_OPTION)};
#undef VIMCO_TARN_OPTION

constexpr const TarnOptionRecord& Option(OptionKey key) { return kOptions[int(key)]; }

// Every byte record is as long as the block member that keeps it (one record, or each element).
#define VIMCO_TARN_FITS_Record(Stem, Size, ...)                                                        \
    static_assert(std::extent_v<decltype(TARN_SETTINGS_STRUCT::Stem),                                 \
                                std::rank_v<decltype(TARN_SETTINGS_STRUCT::Stem)> - 1> == Size, #Stem);
#define VIMCO_TARN_FITS(Stem, shape, group, reg, kind, columns)                                       \
    VIMCO_TARN_CALL(VIMCO_TARN_FITS_##kind, Stem, VIMCO_TARN_COLUMNS columns)
#define VIMCO_TARN_FITS_Reg VIMCO_TARN_NONE
#define VIMCO_TARN_FITS_Plain VIMCO_TARN_NONE
#define VIMCO_TARN_FITS_Read VIMCO_TARN_NONE
#define VIMCO_TARN_FITS_Camera VIMCO_TARN_NONE
#define VIMCO_TARN_FITS_Command VIMCO_TARN_NONE
#define VIMCO_TARN_FITS_Option VIMCO_TARN_NONE
#define VIMCO_TARN_FITS_List VIMCO_TARN_NONE
#define VIMCO_TARN_FITS_Title VIMCO_TARN_NONE
#define VIMCO_TARN_FITS_Bytes VIMCO_TARN_NONE
#define VIMCO_TARN_FITS_Own VIMCO_TARN_NONE
VIMCO_TARN_REGISTERS(VIMCO_TARN_FITS)
#undef VIMCO_TARN_FITS
#undef VIMCO_TARN_FITS_Record
#undef VIMCO_TARN_FITS_Reg
#undef VIMCO_TARN_FITS_Plain
#undef VIMCO_TARN_FITS_Read
#undef VIMCO_TARN_FITS_Camera
#undef VIMCO_TARN_FITS_Command
#undef VIMCO_TARN_FITS_Option
#undef VIMCO_TARN_FITS_List
#undef VIMCO_TARN_FITS_Title
#undef VIMCO_TARN_FITS_Bytes
#undef VIMCO_TARN_FITS_Own

} // namespace tarn

class CTarnSteps : public CSettingSteps<TarnFamily>
{
public:
    static constexpr int kCaptionErrorOccurred = 829;

    using CSettingSteps::CSettingSteps;

    // The named steps of the records, one pair a row (a Read row: its download alone; a Command
    // row: its upload alone; a Record row: its bytes, with the index or without it for one
    // record). A download writes *value only when the read succeeded. An option's index outside
    // its array sends, stores and reports nothing (true); a list value's or a record's index
    // outside its array fails (false, no report) unless its row says Skips.
#define VIMCO_TARN_STEP_Reg VIMCO_TARN_NONE
#define VIMCO_TARN_STEP_Read(Stem, ...)                                                               \
    bool DownloadTarn##Stem(int* value) { return downloadInto(tarn::Record(tarn::Key::Stem), value); }
#define VIMCO_TARN_STEP_Plain(Stem, ...)                                                              \
    bool UploadTarn##Stem(int value) { return Upload(tarn::Record(tarn::Key::Stem), -1, value); }      \
    VIMCO_TARN_STEP_Read(Stem)
#define VIMCO_TARN_STEP_Camera VIMCO_TARN_STEP_Plain
#define VIMCO_TARN_STEP_List(Stem, ...) VIMCO_TARN_STEP_ELEMENT(Stem, Stem)
#define VIMCO_TARN_STEP_Option(Stem, Key, Caption, Member, Count) VIMCO_TARN_STEP_ELEMENT(Stem, Member)
#define VIMCO_TARN_STEP_ELEMENT(Stem, Name)                                                           \
    bool UploadTarn##Name(int index, int value) { return options().Upload(tarn::Option(tarn::OptionKey::Stem), index, value); } \
    bool DownloadTarn##Name(int index, int* value) { return downloadInto(tarn::OptionKey::Stem, index, value); }
#define VIMCO_TARN_STEP_Command(Stem, ...)                                                            \
    bool UploadTarn##Stem() { return options().Upload(tarn::Option(tarn::OptionKey::Stem), -1, 0); }
#define VIMCO_TARN_STEP_Title(Stem, Key, Numbering, Caption, Count, Size, Where, ...)                   \
    VIMCO_TARN_STEP_TEXT_UP_##Where(Stem)                                                             \
    bool DownloadTarn##Stem(int index, char* text) { return options().DownloadText(tarn::Option(tarn::OptionKey::Stem), index, text); } \
    bool DownloadTarn##Stem(char* text) { return DownloadTarn##Stem(-1, text); }
#define VIMCO_TARN_STEP_TEXT_UP_Read(Stem)
#define VIMCO_TARN_STEP_Bytes VIMCO_TARN_NONE
#define VIMCO_TARN_STEP_Own VIMCO_TARN_NONE
#define VIMCO_TARN_STEP_Record(Stem, ...)                                                             \
    bool UploadTarn##Stem(int index, const unsigned char* record)                                     \
    {                                                                                                 \
        return options().UploadBytes(tarn::Option(tarn::OptionKey::Stem), index, record);             \
    }                                                                                                 \
    bool DownloadTarn##Stem(int index, unsigned char* record)                                         \
    {                                                                                                 \
        return options().DownloadBytes(tarn::Option(tarn::OptionKey::Stem), index, record);           \
    }                                                                                                 \
    bool UploadTarn##Stem(const unsigned char* record) { return UploadTarn##Stem(-1, record); }       \
    bool DownloadTarn##Stem(unsigned char* record) { return DownloadTarn##Stem(-1, record); }
#define VIMCO_TARN_STEP_TEXT_UP_Stored(Stem)                                                          \
    bool UploadTarn##Stem(int index, const char* text) { return options().UploadText(tarn::Option(tarn::OptionKey::Stem), index, text); }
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
#undef VIMCO_TARN_STEP_ELEMENT
#undef VIMCO_TARN_STEP_Command
#undef VIMCO_TARN_STEP_Title
#undef VIMCO_TARN_STEP_TEXT_UP_Read
#undef VIMCO_TARN_STEP_TEXT_UP_Stored
#undef VIMCO_TARN_STEP_Bytes
#undef VIMCO_TARN_STEP_Own
#undef VIMCO_TARN_STEP_Record

    // The page's one-shot wiper button: the wiper setting's write.
    bool UploadTarnWiper2(int value) { return UploadTarnWiper(value); }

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
    // The runner of the records that are not remembered for a late refusal.
    CSettingSteps<TarnOptionFamily> options() const { return CSettingSteps<TarnOptionFamily>(m_image); }
    // A record's download into a caller's variable that may be absent.
    bool downloadInto(const TarnRecord& record, int* value);
    bool downloadInto(const TarnOptionRecord& record, int index, int* value);
    bool downloadInto(tarn::OptionKey key, int index, int* value) { return downloadInto(tarn::Option(key), index, value); }
};

#undef VIMCO_TARN_CALL
#undef VIMCO_TARN_COLUMNS
#undef VIMCO_TARN_NONE
