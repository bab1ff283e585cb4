// One record per setting, and the one step runner over it.
//
// A family describes each of its settings once, in one table of SettingRecord<Family>: the model
// table's key, the caption of its status line, its register row (or the adapter's operation where
// the register needs more than one plain read or write), its block field, its Select index, its
// gates, its store rule and how its line is reported. The steps (CSettingSteps<Family>), the page
// policy, the adapter and the simulators read the record; none repeats what it holds.
//
// Family is a traits class:
//     using Block = ...;                 the settings block the fields are members of
//     using Adapter = ...;               the family adapter the operations are called on
//     static constexpr int kReportType;  the device type of a ReportType::Family line
//     static Adapter* AdapterOf(CConfigImage&);
//     static Block& OnlineBlock(CConfigImage&);  the block that mirrors the device
//   optional:
//     static constexpr int kLateRefusals;        a CLateRefusals::Family: uploads are remembered
//                                                until the register is read (absent: not remembered)
//     static bool GatesAllow(CConfigImage&, unsigned gates);  the family's own gate bits (first
//                                                series, day/night, board kind ...); absent: no gates
//     static int ActiveIndex(CConfigImage&);     the index (mode) the Active* store rules compare
//     static void Store(CConfigImage&, const SettingRecord<Family>&, int index, int value);
//                                                stores a successful upload instead of the store
//                                                rule (a family with more than one block to mirror)
//
// One signature order everywhere: the index (mode, area, item; -1 for a plain setting) first, the
// value last; a download's value goes out through int& and is left alone when the read failed.
#pragma once

#include "adapters/RegisterTable.h"

#include <cstdint>
#include <optional>
#include <type_traits>

class CConfigImage;

// Where a successful upload mirrors its value in the family's online block.
enum class StoreRule : unsigned char {
    None,                 // nowhere
    Online,               // the field at the step's index, whichever block the value came from
    ActiveRecord,         // index 0 of the field, when the step's index is the active one
    IndexRecord,          // the field at the step's index, whatever the active one
    IndexRecordIfActive,  // the field at the step's index, when it is the active one
};

// Which device type a status line names: the family's own, or the connected device's.
enum class ReportType : unsigned char { Family, Online };

// Which index a status line names.
enum class ReportIndex : unsigned char {
    None,      // none
    AsIs,      // the step's index (a camera mode)
    OneBased,  // the step's index + 1 (an alarm input, a scene)
    Column,    // the step's column + 1 (of a setting in rows: an alarm rule's output)
    Same,      // (downloadReportIndex only) the upload's
};

template <class Family>
struct SettingRecord
{
    using Block = typename Family::Block;
    using Adapter = typename Family::Adapter;

    // The model table's key; nullptr: never looked up. numberedKey: the 1-based index is appended
    // ("AlarmTrack4" for input 3).
    const char* key = nullptr;
    bool numberedKey = false;
    int caption = 0;
    // The download's caption where it differs (0: caption).
    int downloadCaption = 0;
    // The register row (the first register of an operation that spans several).
    RegisterInfo reg{};
    // The Select index (of index 0; an indexed setting's index is added); -1: none.
    int select = -1;
    // An indexed setting: how many (0 to count - 1); 0: a plain setting.
    int count = 0;
    // An indexed setting in rows of this many (an alarm rule's output periods): the step's index
    // is row * columns + column; 0: one row.
    int columns = 0;
    // The field in a block at an index (a plain setting ignores it); a text setting has text and
    // textSize instead.
    std::int32_t* (*field)(Block& block, int index) = nullptr;
    char* (*text)(Block& block, int index) = nullptr;
    int textSize = 0;
    // The adapter's operations.
    bool (*set)(Adapter& adapter, int index, int value) = nullptr;
    bool (*get)(Adapter& adapter, int index, int* value) = nullptr;
    bool (*setText)(Adapter& adapter, int index, const char* text) = nullptr;
    bool (*getText)(Adapter& adapter, int index, char* buffer, int size) = nullptr;
    // A byte record of reg.dataSize bytes (a position, a mask's shape) instead of a value: where the
    // block keeps it (none: an upload stores nothing) and the adapter's operations.
    unsigned char* (*bytes)(Block& block, int index) = nullptr;
    bool (*setBytes)(Adapter& adapter, int index, const unsigned char* record) = nullptr;
    bool (*getBytes)(Adapter& adapter, int index, unsigned char* record) = nullptr;
    // A group of values moved together (a rectangle's four edges, an outline's corners): values of
    // them, never stored.
    int values = 0;
    bool (*setValues)(Adapter& adapter, int index, const int* values) = nullptr;
    bool (*getValues)(Adapter& adapter, int index, int* values) = nullptr;
    // Gate bits of the family (Family::GatesAllow), by direction.
    unsigned uploadGates = 0;
    unsigned downloadGates = 0;
    StoreRule store = StoreRule::Online;
    ReportType uploadReport = ReportType::Family;
    ReportType downloadReport = ReportType::Family;
    ReportIndex reportIndex = ReportIndex::None;
    // The download's status-line index where it differs from the upload's.
    ReportIndex downloadReportIndex = ReportIndex::Same;
    // false: the family's late-refusal memory leaves this setting alone (nothing remembered or
    // forgotten).
    bool remembered = true;
    // An index outside 0 to count - 1 fails the step before anything else (false, no report);
    // otherwise it goes to the adapter, which refuses it.
    bool checksIndex = true;
    // An index outside 0 to count - 1 answers true and sends, stores and reports nothing (the
    // list steps a walk may call past what the model has); it goes before checksIndex.
    bool outsideSkips = false;
    // An upload's value is held to minimum to maximum (0, 0: any value).
    int minimum = 0;
    int maximum = 0;
    // The value that stands for no entry (an unused rule period): its upload answers true and
    // sends, stores and reports nothing.
    std::optional<int> emptyValue = std::nullopt;
    // A value whose download is not reported (an empty custom-tour slot, the end of the tour).
    std::optional<int> unreportedValue = std::nullopt;

    constexpr bool Indexed() const { return count > 0; }
    constexpr bool IsText() const { return text != nullptr; }
    constexpr bool ValidIndex(int index) const { return !Indexed() || (index >= 0 && index < count); }
    // The Select index of an index (-1: none).
    constexpr int SelectAt(int index) const { return select < 0 ? -1 : select + (Indexed() ? index : 0); }
};

// --- Building records -------------------------------------------------------------------------------

// A block field: a plain member, an element of an array member, a member of a record of an array
// member (Block::*Records)[N] whose elements have the member Field.
template <class Block, auto Member>
std::int32_t* PlainField(Block& block, int) { return &(block.*Member); }
template <class Block, auto Member>
std::int32_t* ArrayField(Block& block, int index) { return &(block.*Member)[index]; }
template <class Block, auto Records, auto Member>
std::int32_t* RecordField(Block& block, int index) { return &((block.*Records)[index].*Member); }
template <class Block, auto Member>
char* TextField(Block& block, int index) { return (block.*Member)[index]; }

namespace settingrecord {
template <class T>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)>
{
    using Class = C;
    static constexpr int kArity = int(sizeof...(A));
};
} // namespace settingrecord

// An adapter operation in the one shape of a record: a plain setter Set(value) / getter Get(int*)
// ignores the index, an indexed one Set(index, value) / Get(index, int*) takes it first.
template <auto Setter>
bool AdapterSet(typename settingrecord::MemberOf<decltype(Setter)>::Class& adapter, int index, int value)
{
    if constexpr (settingrecord::MemberOf<decltype(Setter)>::kArity == 1)
        return (adapter.*Setter)(value);
    else
        return (adapter.*Setter)(index, value);
}
template <auto Getter>
bool AdapterGet(typename settingrecord::MemberOf<decltype(Getter)>::Class& adapter, int index, int* value)
{
    if constexpr (settingrecord::MemberOf<decltype(Getter)>::kArity == 1)
        return (adapter.*Getter)(value);
    else
        return (adapter.*Getter)(index, value);
}
// Text operations: Set(index, text), Get(index, buffer[, size]).
template <auto Setter>
bool AdapterSetText(typename settingrecord::MemberOf<decltype(Setter)>::Class& adapter, int index, const char* text)
{
    return (adapter.*Setter)(index, text);
}
template <auto Getter>
bool AdapterGetText(typename settingrecord::MemberOf<decltype(Getter)>::Class& adapter, int index, char* buffer,
                    int size)
{
    if constexpr (settingrecord::MemberOf<decltype(Getter)>::kArity == 2)
        return (adapter.*Getter)(index, buffer);
    else
        return (adapter.*Getter)(index, buffer, size);
}

// --- What every family's steps share ------------------------------------------------------------------

// The model-table gate: a setting is allowed unless the model's table has a row for its key with
// State 0 (no key, no table or no row never blocks it). index >= 0 appends index + 1 to the key.
bool ModelTableAllows(CConfigImage& image, const char* key, int index = -1);
// The device type the connected device reports (the online image's without a session).
int OnlineDeviceType(CConfigImage& image);
// Whether the last request of this thread may still be answered (its wait ran out).
bool ReplyMayComeLate();
// The late-refusal memory of the image: a write that may still be refused, a register read again.
void RememberWrite(CConfigImage& image, int family, const RegisterInfo& row, int deviceType, int caption, int index);
void ForgetWrite(CConfigImage& image, int family, const RegisterInfo& row);
// The status line of a step.
void ReportStep(CConfigImage& image, int deviceType, int caption, int result, int index);
// Copies a text (which may be the field itself) into a field of size bytes: at most size - 1 of
// it, the rest zero.
void StoreText(char* field, int size, const char* text);
