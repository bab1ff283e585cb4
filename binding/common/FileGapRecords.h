// The fields a family's setting records send, named to the configuration file's gap finder
// (ConfigFileGaps): every record with a Select flag and a block field, text (of textSize bytes
// with its terminator) or byte record gives the field of each of its indexes, under the record's
// caption. A family adds by hand only the
// settings its records do not carry with a field.
#pragma once

#include "binding/common/SettingRecord.h"
#include "platform/CString.h"
#include "session/ConfigFile.h"

#include <cstddef>
#include <cstdint>

namespace filegaps {

// The name a status line gives a record's setting: its caption, else its model-table key.
template <class Family>
CString NameOf(const SettingRecord<Family>& record)
{
    CString name = record.caption > 0 ? LoadStringById(UINT(record.caption)) : CString();
    if (name.IsEmpty() && record.key)
        name = record.key;
    return name;
}

// Names the field of every index of each record with a Select flag in the block (which lies in
// gaps.Area()). flagOf(record, index) gives the Select flag of an index (-1: none).
template <class Family, std::size_t N, class FlagOf>
void NoteRecords(ConfigFileGaps& gaps, const SettingRecord<Family> (&records)[N], typename Family::Block& block,
                 FlagOf flagOf)
{
    for (const SettingRecord<Family>& record : records) {
        if (record.select < 0)
            continue;
        const int count = record.Indexed() ? record.count : 1;
        const CString name = NameOf(record);
        for (int i = 0; i < count; ++i) {
            const int index = record.Indexed() ? i : -1;
            const int flag = flagOf(record, index);
            if (flag < 0)
                continue;
            if (record.field)
                gaps.Field(flag, record.field(block, i), sizeof(std::int32_t), name);
            else if (record.text)
                gaps.Text(flag, record.text(block, i), std::size_t(record.textSize) - 1, name);
            else if (record.bytes)
                gaps.Field(flag, record.bytes(block, i), std::size_t(record.reg.dataSize), name);
        }
    }
}

template <class Family, std::size_t N>
void NoteRecords(ConfigFileGaps& gaps, const SettingRecord<Family> (&records)[N], typename Family::Block& block)
{
    NoteRecords(gaps, records, block, [](const SettingRecord<Family>& r, int index) { return r.SelectAt(index); });
}

} // namespace filegaps
