// The Tarn accessors that move more than one 16-bit word: titles, auto-pan limits, the custom and
// preset tours, mask shapes in two chunks, alarm-rule titles and output periods.
#include "adapters/TarnAdapter.h"

#include "device-link/MessageQueue.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {

constexpr int kPtzGroup = RegisterGroup::Ptz;
constexpr int kMotionGroup = RegisterGroup::Motion;
constexpr int kAlarmGroup = RegisterGroup::Alarm;

constexpr int kRegAutoPanRight = 0x103;
constexpr int kRegAutoPanLeft = 0x104;
constexpr int kTourPositionOffset = 2;  // tour base + 2: its starting position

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

// --- Auto-pan limits and custom tour --------------------------------------------------------------

bool CTarnAdapter::GetAutoPanRightLimit(BYTE* buffer) { return ReadData(kRegAutoPanRight, kPtzGroup, buffer, kPositionSize); }
bool CTarnAdapter::SetAutoPanRightLimit(const BYTE* buffer)
{
    return WriteData(kRegAutoPanRight, kPtzGroup, buffer, kPositionSize, false);
}
bool CTarnAdapter::GetAutoPanLeftLimit(BYTE* buffer) { return ReadData(kRegAutoPanLeft, kPtzGroup, buffer, kPositionSize); }
bool CTarnAdapter::SetAutoPanLeftLimit(const BYTE* buffer)
{
    return WriteData(kRegAutoPanLeft, kPtzGroup, buffer, kPositionSize, false);
}

bool CTarnAdapter::ResetCustomTourOrder()
{
    return SendCommandWait(kRegCustomTourOrder, kPtzGroup, RequestType::Command);
}

bool CTarnAdapter::GetCustomTourSlot(int* value) { return ReadTourSlot(value); }

// --- Preset tours ------------------------------------------------------------------------------------

bool CTarnAdapter::BeginTourARead() { return SendCommand(kRegTourA, kPtzGroup, RequestType::Command5); }
bool CTarnAdapter::BeginTourAWrite() { return SendCommand(kRegTourA, kPtzGroup, RequestType::Command4); }
bool CTarnAdapter::EndTourATransfer() { return SendCommand(kRegTourA, kPtzGroup, RequestType::Command6); }
bool CTarnAdapter::ReadTourARecord(BYTE* record) { return ReadData(kRegTourA, kPtzGroup, record, kTourRecordSize); }
bool CTarnAdapter::WriteTourARecord(const BYTE* record)
{
    return WriteData(kRegTourA, kPtzGroup, record, kTourRecordSize, false);
}
bool CTarnAdapter::GetTourAStartingPosition(BYTE* buffer)
{
    return ReadData(kRegTourA + kTourPositionOffset, kPtzGroup, buffer, kPositionSize);
}
bool CTarnAdapter::SetTourAStartingPosition(const BYTE* buffer)
{
    return WriteData(kRegTourA + kTourPositionOffset, kPtzGroup, buffer, kPositionSize, false);
}

bool CTarnAdapter::BeginTourBRead() { return SendCommand(kRegTourB, kPtzGroup, RequestType::Command5); }
bool CTarnAdapter::BeginTourBWrite() { return SendCommand(kRegTourB, kPtzGroup, RequestType::Command4); }
bool CTarnAdapter::EndTourBTransfer() { return SendCommand(kRegTourB, kPtzGroup, RequestType::Command6); }
bool CTarnAdapter::ReadTourBRecord(BYTE* record) { return ReadData(kRegTourB, kPtzGroup, record, kTourRecordSize); }
bool CTarnAdapter::WriteTourBRecord(const BYTE* record)
{
    return WriteData(kRegTourB, kPtzGroup, record, kTourRecordSize, false);
}
bool CTarnAdapter::GetTourBStartingPosition(BYTE* buffer)
{
    return ReadData(kRegTourB + kTourPositionOffset, kPtzGroup, buffer, kPositionSize);
}
bool CTarnAdapter::SetTourBStartingPosition(const BYTE* buffer)
{
    return WriteData(kRegTourB + kTourPositionOffset, kPtzGroup, buffer, kPositionSize, false);
}

int CTarnAdapter::ReadTourRecords(int tour, BYTE* records, int maxRecords)
{
    if (!records || maxRecords <= 0 || (tour != 0 && tour != 1))
        return 0;
    const bool a = tour == 0;
    if (!(a ? BeginTourARead() : BeginTourBRead()))
        return 0;
    // A dome that reports more records than the block holds is cut off at the block's end.
    int count = 0;
    while (count < maxRecords) {
        BYTE* record = records + std::size_t(count) * kTourRecordSize;
        if (!(a ? ReadTourARecord(record) : ReadTourBRecord(record)))
            break;
        ++count;
    }
    if (a)
        EndTourATransfer();
    else
        EndTourBTransfer();
    return count;
}

// --- Mask shapes in two chunks -------------------------------------------------------------------------

bool CTarnAdapter::writeMaskData(int reg, int group, const BYTE* record, int size, DWORD pauseMs)
{
    if (!record)
        return false;
    // Both chunks always go out; the shape counts as written only when both were taken.
    const bool first = WriteData(reg, group, record, kMaskFirstChunk, true, RequestType::Command2);
    Sleep(pauseMs);
    const bool second =
        WriteData(reg, group, record + kMaskFirstChunk, size - kMaskFirstChunk, true, RequestType::Command3);
    return first && second;
}

bool CTarnAdapter::readMaskData(int reg, int group, BYTE* record, int size)
{
    if (!record)
        return false;
    const bool first = ReadData(reg, group, record, kMaskFirstChunk, RequestType::Command);
    const bool second =
        ReadData(reg, group, record + kMaskFirstChunk, size - kMaskFirstChunk, RequestType::StatusRead);
    return first && second;
}

bool CTarnAdapter::GetPrivacyMaskData(int index, BYTE* record)
{
    return readMaskData(0x3809 + 16 * index, kPtzGroup, record, kPrivacyMaskDataSize);
}
bool CTarnAdapter::SetPrivacyMaskData(int index, const BYTE* record)
{
    return writeMaskData(0x3809 + 16 * index, kPtzGroup, record, kPrivacyMaskDataSize, kPrivacyMaskPauseMs);
}
bool CTarnAdapter::GetVirtualMaskData(int index, BYTE* record)
{
    return readMaskData(0x3802 + 16 * index, kMotionGroup, record, kVirtualMaskDataSize);
}
bool CTarnAdapter::SetVirtualMaskData(int index, const BYTE* record)
{
    return writeMaskData(0x3802 + 16 * index, kMotionGroup, record, kVirtualMaskDataSize, kVirtualMaskPauseMs);
}
bool CTarnAdapter::GetROIData(int index, BYTE* record)
{
    return readMaskData(0x4802 + 16 * index, kMotionGroup, record, kVirtualMaskDataSize);
}
bool CTarnAdapter::SetROIData(int index, const BYTE* record)
{
    return writeMaskData(0x4802 + 16 * index, kMotionGroup, record, kVirtualMaskDataSize, kVirtualMaskPauseMs);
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
    return ReadRegister(0x2406 + k + 16 * rule, kAlarmGroup, value);
}

bool CTarnAdapter::SetAlarmRuleOutputPeriod(int rule, int k, int& value)
{
    if (k < 0 || k > 3)
        return false;
    return WriteValue(0x2406 + k + 16 * rule, kAlarmGroup, value);
}
