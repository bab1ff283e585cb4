// The Tarn accessors that move more than one 16-bit word: titles, the byte records (positions,
// tour records, mask shapes in two chunks), the custom and preset tours, alarm-rule titles and
// output periods.
#include "adapters/TarnAdapter.h"

#include "device-link/MessageQueue.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {

constexpr int kPtzGroup = RegisterGroup::Ptz;

// The first of an alarm rule's four output periods.
constexpr const RegisterInfo& kPeriodRow = TarnRow(TarnReg::AlarmRuleOutputPeriod);

} // namespace

// --- Titles ----------------------------------------------------------------------------------------

bool CTarnAdapter::GetSceneTitle(int index, char* buffer, int size)
{
    return GetText(TarnRow(TarnReg::SceneTitle), index, buffer, std::min(size, kTitleChars));
}

bool CTarnAdapter::SetSceneTitle(int index, const char* title) { return SetText(TarnRow(TarnReg::SceneTitle), index, title); }

bool CTarnAdapter::GetSectorTitle(int index, char* buffer, int size)
{
    return GetText(TarnRow(TarnReg::SectorTitle), index, buffer, std::min(size, kTitleChars));
}

bool CTarnAdapter::SetSectorTitle(int index, const char* title) { return SetText(TarnRow(TarnReg::SectorTitle), index, title); }

// --- Byte records ------------------------------------------------------------------------------------

bool CTarnAdapter::SetData(TarnReg reg, int index, const BYTE* record)
{
    const RegisterInfo& row = TarnRow(reg);
    if (!record)
        return false;
    const int at = RegisterAt(row, index);
    if (!row.isIndexed)
        return WriteData(at, row.group, record, row.dataSize, false);
    // A mask's shape: both chunks always go out, the dome settling between them; the shape counts
    // as written only when both were taken.
    const bool first = WriteData(at, row.group, record, kMaskFirstChunk, true, RequestType::Command2);
    Sleep(DWORD(TarnChunkPauseMs(reg)));
    const bool second =
        WriteData(at, row.group, record + kMaskFirstChunk, row.dataSize - kMaskFirstChunk, true, RequestType::Command3);
    return first && second;
}

bool CTarnAdapter::GetData(TarnReg reg, int index, BYTE* record)
{
    const RegisterInfo& row = TarnRow(reg);
    if (!record)
        return false;
    const int at = RegisterAt(row, index);
    // A tour's record register hands out the next record with each read.
    if (reg == TarnReg::TourARecord || reg == TarnReg::TourBRecord)
        return ReadNextData(at, row.group, record, row.dataSize);
    if (!row.isIndexed)
        return ReadData(at, row.group, record, row.dataSize);
    const bool first = ReadData(at, row.group, record, kMaskFirstChunk, RequestType::Command);
    const bool second =
        ReadData(at, row.group, record + kMaskFirstChunk, row.dataSize - kMaskFirstChunk, RequestType::StatusRead);
    return first && second;
}

// --- Custom tour ------------------------------------------------------------------------------------

bool CTarnAdapter::ResetCustomTourOrder()
{
    return SendCommandWait(kRegCustomTourOrder, kPtzGroup, RequestType::Command);
}

bool CTarnAdapter::GetCustomTourSlot(int* value) { return ReadTourSlot(value); }

// --- Preset tours ------------------------------------------------------------------------------------

bool CTarnAdapter::BeginTourRead(TarnReg tour) { return SendCommand(TarnRow(tour).reg, TarnRow(tour).group, RequestType::Command5); }
bool CTarnAdapter::BeginTourWrite(TarnReg tour) { return SendCommand(TarnRow(tour).reg, TarnRow(tour).group, RequestType::Command4); }
bool CTarnAdapter::EndTourTransfer(TarnReg tour) { return SendCommand(TarnRow(tour).reg, TarnRow(tour).group, RequestType::Command6); }

int CTarnAdapter::ReadTourRecords(int tour, BYTE* records, int maxRecords)
{
    if (!records || maxRecords <= 0 || (tour != 0 && tour != 1))
        return 0;
    const TarnReg row = tour == 0 ? TarnReg::TourARecord : TarnReg::TourBRecord;
    if (!BeginTourRead(row))
        return 0;
    // A dome that reports more records than the block holds is cut off at the block's end.
    int count = 0;
    while (count < maxRecords && GetData(row, 0, records + std::size_t(count) * kTourRecordSize))
        ++count;
    EndTourTransfer(row);
    return count;
}

// --- Alarm rules ------------------------------------------------------------------------------------------

bool CTarnAdapter::GetAlarmRuleTitle(int rule, char* buffer, int size)
{
    return GetText(TarnRow(TarnReg::AlarmRuleTitle), rule, buffer, std::min(size, kTitleChars));
}

bool CTarnAdapter::GetAlarmRuleOutputPeriod(int rule, int k, int* value)
{
    // Only four periods exist; another k would address the next rule's registers.
    if (k < 0 || k > 3)
        return false;
    return ReadRegister(RegisterAt(kPeriodRow, rule) + k, kPeriodRow.group, value);
}

bool CTarnAdapter::SetAlarmRuleOutputPeriod(int rule, int k, int& value)
{
    if (k < 0 || k > 3)
        return false;
    return WriteValue(RegisterAt(kPeriodRow, rule) + k, kPeriodRow.group, value);
}
