/*
 * Maps named settings, control commands, texts and log reads onto the base adapter's register
 * calls, and reacts to messages the device sends unasked. Settings take register, group and value
 * kind from their table row. Control commands pass through sendControl, which sends nothing while
 * the event sink reports no main dialog. OnDeviceMessage decodes the raw bytes itself and passes
 * status lines, alarm state and a new settings download to that same sink.
 */
#include "adapters/TarnAdapter.h"

#include "adapters/DeviceEventSink.h"
#include "device-link/AppServices.h"
#include "device-link/MessageQueue.h"
#include "platform/DeviceText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kSystemGroup = RegisterGroup::System;
constexpr int kCameraGroup = RegisterGroup::Camera;
constexpr int kPtzGroup = RegisterGroup::Ptz;
constexpr int kAlarmGroup = RegisterGroup::Alarm;

constexpr UINT IDS_ON = 859;
constexpr UINT IDS_OFF = 860;
constexpr UINT IDS_ALARM_RULE = 2303;
constexpr UINT IDS_FACTORY_RESET = 2377;
constexpr UINT IDS_DOWNLOADING_SETTINGS = 2378;

CString textOf(UINT id, const char* fallback)
{
    CString text = LoadStringById(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

// Copies a text into a caller's buffer of size bytes, cut to fit and always terminated.
void copyText(const CString& text, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    std::snprintf(buffer, std::size_t(size), "%s", text.c_str());
}

} // namespace


CTarnAdapter::CTarnAdapter(CMessageQueue* queue, IDeviceSessionLink* session)
    : CAppAdapter(queue), m_pSession(session), m_defaultSink(Services())
{
}

// The choice is made at each call, so a sink set later takes over from the default one at once.
CDeviceEventSink& CTarnAdapter::sink() const { return m_pSink ? *m_pSink : m_defaultSink; }

// --- Settings of the register map -------------------------------------------------------------------

bool CTarnAdapter::Set(const RegisterInfo& row, int index, int value)
{
    // RegisterAt adds 16 for each index, so index 2 of an indexed row is 32 registers above its
    // base; a plain row ignores the index.
    return WriteValue(RegisterAt(row, index), row.group, value);
}

// The row decides how the reply is read. A 32-bit value keeps its bits but arrives as an int, so
// 0xFFFFFFFF becomes -1; the DWORD overload keeps it unsigned. For such a row a null value still
// causes the read, and a failed read leaves *value alone.
bool CTarnAdapter::Get(const RegisterInfo& row, int index, int* value)
{
    const int reg = RegisterAt(row, index);
    if (row.isLong) {
        DWORD word = 0;
        if (!ReadLong(reg, row.group, &word))
            return false;
        if (value)
            *value = int(word);
        return true;
    }
    return row.isSigned ? ReadSigned(reg, row.group, value) : ReadRegister(reg, row.group, value);
}

bool CTarnAdapter::Get(const RegisterInfo& row, DWORD* value) { return ReadLong(row.reg, row.group, value); }

bool CTarnAdapter::Command(const RegisterInfo& row) { return SendCommand(row.reg, row.group, RequestType::Command); }

bool CTarnAdapter::GetText(const RegisterInfo& row, int index, char* buffer, int size)
{
    return ReadText(RegisterAt(row, index), row.group, buffer, size);
}

bool CTarnAdapter::SetText(const RegisterInfo& row, int index, const char* text)
{
    const int reg = RegisterAt(row, index);
    BYTE request[kTarnTextBufferSize];
    // A null text is treated as an empty one, which BuildTarnTextRequest sends as a single
    // character 0.
    const int length = BuildTarnTextRequest(reg, RequestType::Write, text ? text : "", request);
    // The dome's answer is awaited like any write's: a refused text is reported as refused, not
    // as written and then refused late.
    return WriteAndWait(reg, row.group, request, length);
}

bool CTarnAdapter::GetCustomLanguageName(char* buffer, int size)
{
    return GetText(TarnRow(TarnReg::CustomLanguageName), 0, buffer, std::min(size, kCustomLanguageNameChars));
}

bool CTarnAdapter::SetShutter(int value)
{
    // Shutter 0 means automatic: the device takes it as shutter mode 3.
    if (value == 0)
        return Set(TarnRow("ShutterMode"), 3);
    // Any value but 0 goes to the Shutter row unchanged, and ShutterMode is not written on this
    // path.
    return Set(TarnRow("Shutter"), value);
}

bool CTarnAdapter::PerformFFC() { return Command(TarnRow(TarnReg::PerformFFC)); }

// --- Identity and sub-components -------------------------------------------------------------------

CString CTarnAdapter::FormatFirmwareVersion(DWORD value)
{
    CString text;
    text.Format("%02d.%02d.%02d.%02d", int((value >> 24) & 0xFF), int((value >> 16) & 0xFF), int((value >> 8) & 0xFF),
                int(value & 0xFF));
    return text;
}

CString CTarnAdapter::FormatPanelVersion(DWORD value)
{
    // Each byte holds two decimal digits: its hexadecimal digits read as a decimal number, up to
    // the first letter (0x12 gives 12, 0x1A gives 1, 0xA1 gives 0).
    int parts[4];
    for (int i = 0; i < 4; ++i) {
        char hex[4];
        // Two hexadecimal digits and the terminator fit the four characters. There is no leading
        // zero, so 0x05 becomes "5" and 0x0A becomes "a", which atoi turns into 0.
        std::snprintf(hex, sizeof hex, "%x", unsigned((value >> (24 - 8 * i)) & 0xFF));
        parts[i] = std::atoi(hex);
    }
    CString text;
    text.Format("%02d.%02d.%02d.%02d", parts[0], parts[1], parts[2], parts[3]);
    return text;
}

// Firmware and panel version come from this same register; only the formatting of the four bytes
// differs.
bool CTarnAdapter::readVersion(DWORD* value) { return ReadLong(kRegFirmwareVersion, kSystemGroup, value); }

bool CTarnAdapter::GetFirmwareVersion(CString& text)
{
    DWORD value = 0;
    if (!readVersion(&value))
        return false;
    text = FormatFirmwareVersion(value);
    return true;
}

bool CTarnAdapter::GetFirmwareVersion(char* text, int size)
{
    CString version;
    if (!GetFirmwareVersion(version))
        return false;
    copyText(version, text, size);
    return true;
}

bool CTarnAdapter::GetPanelVersion(CString& text)
{
    DWORD value = 0;
    if (!readVersion(&value))
        return false;
    text = FormatPanelVersion(value);
    return true;
}

bool CTarnAdapter::GetPanelVersion(char* text, int size)
{
    CString version;
    if (!GetPanelVersion(version))
        return false;
    copyText(version, text, size);
    return true;
}

bool CTarnAdapter::GetComponentName(char* buffer, int size)
{
    return ReadText(kRegComponentName, kSystemGroup, buffer, size < kComponentNameChars ? size : kComponentNameChars);
}

bool CTarnAdapter::SelectSubComponent(int id) { return WriteRegisterSlow(kRegSubComponent, kSystemGroup, id); }

bool CTarnAdapter::GetIPAddress(char* text, int size)
{
    if (!text || size <= 0)
        return false;
    // The array takes its size from the table row while compiling, so it follows the row if the
    // record changes. The text below needs at least four bytes.
    BYTE bytes[TarnRow(TarnReg::IPAddress).dataSize] = {};
    if (!GetData(TarnReg::IPAddress, 0, bytes))
        return false;
    CString address;
    address.Format("%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    copyText(address, text, size);
    return true;
}

// --- Logs ------------------------------------------------------------------------------------------

bool CTarnAdapter::ClearLogs() { return SendCommandWait(kRegLogs, kSystemGroup, RequestType::Command); }
// Uses the same register as ClearLogs; the request type alone tells the device which of the two to
// clear.
bool CTarnAdapter::ClearLogCounters() { return SendCommandWait(kRegLogs, kSystemGroup, RequestType::Command2); }

// Multi-byte fields have the high byte first. Hours is a 24-bit number: bytes 4 to 6 of 00 01 2C
// give 300. The last 8 bytes are copied as they are, with no terminator added here.
void CTarnAdapter::UnpackLogEntry(const BYTE d[16], TARN_EVENT_STRUCT* entry)
{
    entry->Number = WORD((d[0] << 8) | d[1]);
    entry->Byte1 = d[2];
    entry->Byte2 = d[3];
    entry->Hours = (DWORD(d[4]) << 16) | (DWORD(d[5]) << 8) | d[6];
    entry->Minutes = d[7];
    std::memcpy(entry->Text, d + 8, 8);
}

bool CTarnAdapter::GetLogEntry(TARN_EVENT_STRUCT* entry, int index)
{
    BYTE data[kLogEntrySize] = {};
    if (!ReadIndexedData(data, index, kLogEntrySize))
        return false;
    // With a null entry the read still takes place, and its success is reported without handing
    // out the data.
    if (entry)
        UnpackLogEntry(data, entry);
    return true;
}

bool CTarnAdapter::GetLogCounter(int index, int* value) { return ReadIndexed(kRegLogCounter, kSystemGroup, value, index); }

// --- Commands --------------------------------------------------------------------------------------

bool CTarnAdapter::sendControl(int reg, int group, int type, const BYTE* payload, int count)
{
    if (!sink().MainDialogExists())
        return false;
    return SendData(reg, group, payload, count, type);
}

// Picks group and payload size from the register, and refuses pairs of register and type it does
// not list, so nothing is sent for them. The word payload keeps only the low 16 bits of value,
// high byte first.
bool CTarnAdapter::SendControlCommand(int reg, int type, int value)
{
    const BYTE word[2] = {BYTE(value >> 8), BYTE(value)};
    const bool wordType = type == RequestType::StatusRead || type == 0;
    switch (reg) {
    case kRegCameraKey:
        // The type is not restricted here, because SendCameraKey passes its action as the type.
        return sendControl(reg, kSystemGroup, type, word, 2);
    case kRegMotion:
        if (type == RequestType::Command5) {
            // This one type carries 24 bits instead of 16: 0x012345 goes out as 01 23 45.
            const BYTE speed[3] = {BYTE(value >> 16), BYTE(value >> 8), BYTE(value)};
            return sendControl(reg, kPtzGroup, type, speed, 3);
        }
        return wordType && sendControl(reg, kPtzGroup, type, word, 2);
    case kRegFocus:
    case kRegIris:
        return wordType && sendControl(reg, kCameraGroup, type, word, 2);
    default:
        return false;
    }
}

bool CTarnAdapter::SendPanTiltSpeed(int value) { return SendControlCommand(kRegMotion, RequestType::Command5, value); }
bool CTarnAdapter::SendMotionCommand(int value) { return SendControlCommand(kRegMotion, RequestType::StatusRead, value); }

bool CTarnAdapter::SendLensCommand(int value, int lens)
{
    switch (lens) {
    case 1: return SendControlCommand(kRegFocus, RequestType::StatusRead, value);
    // Lens function 2 goes to the motion register and so to the pan/tilt group, while 1 and 3 go
    // to the camera group.
    case 2: return SendControlCommand(kRegMotion, RequestType::StatusRead, value);
    case 3: return SendControlCommand(kRegIris, RequestType::StatusRead, value);
    default: return false;
    }
}

// The arguments change places: the action becomes the request type and the key becomes the payload
// word.
bool CTarnAdapter::SendCameraKey(int key, int action) { return SendControlCommand(kRegCameraKey, action, key); }

bool CTarnAdapter::EnterMenu(int value) { return WriteRegister(kRegMenu, kSystemGroup, value, RequestType::Command); }
// Sends the very same request as EnterMenu, so only the value can tell the two apart.
bool CTarnAdapter::EnterCameraMenu(int value) { return WriteRegister(kRegMenu, kSystemGroup, value, RequestType::Command); }

bool CTarnAdapter::RestoreFactoryDefaults()
{
    // When the device later sends a message on this same register, OnDeviceMessage resets the
    // settings and starts a download.
    return SendCommand(kRegFactoryDefaults, kSystemGroup, RequestType::Command);
}

bool CTarnAdapter::SendAuxCommand(int function, int value)
{
    // The value is split: its low 7 bits stay in bits 0 to 6 and the rest moves to bit 12 and up,
    // with the function from bit 8. Function 3 with value 200 gives 0x1000 | 0x70000 | 0x300 |
    // 0x48 = 0x71348, sent as 07 13 48. The fields stay apart only for functions 0 to 15 and
    // values 0 to 2047.
    return SendAuxCode((DWORD(value >> 7) << 12) | 0x70000u | (DWORD(function) << 8) | DWORD(value & 0x7F));
}

bool CTarnAdapter::SendAuxCode(DWORD code)
{
    const BYTE payload[3] = {BYTE(code >> 16), BYTE(code >> 8), BYTE(code)};
    return sendControl(kRegAuxCode, kSystemGroup, RequestType::Command, payload, 3);
}

bool CTarnAdapter::WriteHexRequest(int& group, int& reg, int& type, const char* hex, int& length)
{
    return WriteHexText(group, reg, type, hex, length);
}

bool CTarnAdapter::ExchangeVCAData(const BYTE* bytes, int length, BYTE* reply, int replySize, int* replyLength)
{
    // An exchange's reply that came after its wait is waiting here now: it is not the answer to
    // this one and must not be taken as such.
    if (m_pQueue) {
        QueueEntry* head = nullptr;
        // Late replies in a row are dropped one by one. The first reply that belongs to something
        // else ends the loop and stays in the queue for its own reader.
        while (m_pQueue->Take(head, CMessageQueue::KindReply, true) && head) {
            // This is worked out before ReleasePeek, since head must not be read once the peek is
            // given back. The length test comes first because the register needs two bytes.
            const bool late = head->group == kSystemGroup && head->length >= 2 &&
                              ((head->bytes[0] << 8) | head->bytes[1]) == kRegVCAData;
            m_pQueue->ReleasePeek(CMessageQueue::KindReply);
            // A failed drop also ends the loop; otherwise the same head would be looked at again
            // and again.
            if (!late || !m_pQueue->DropHead(CMessageQueue::KindReply))
                break;
        }
    }
    return ExchangeData(kRegVCAData, kSystemGroup, bytes, length, reply, replySize, replyLength, RequestType::RawExchange);
}

// The buffer must hold 3 + 2 * kMaxTarnTextChars bytes; longer texts are cut there. "AB" becomes
// the header and 00 41 00 42, length 7, and an empty text has length 5.
int CTarnAdapter::BuildTarnTextRequest(int reg, int type, const char* text, BYTE* buffer)
{
    int length = BuildHeader(reg, type, buffer);
    const std::vector<BYTE> units = devicetext::ToWire(text, text ? std::strlen(text) : 0);
    int count = int(units.size() / 2);
    if (count > kMaxTarnTextChars)
        count = kMaxTarnTextChars;
    if (count == 0) {
        // An empty title is one character 0, where the plain text request would send a space.
        buffer[length++] = 0;
        buffer[length++] = 0;
        return length;
    }
    std::memcpy(buffer + length, units.data(), std::size_t(2 * count));
    length += 2 * count;
    return length;
}

// --- Operations of the base adapter ----------------------------------------------------------------

bool CTarnAdapter::IsValidFirmwareFile(const CString&) { return true; }
bool CTarnAdapter::IsFirmwareForDevice(const CString&) { return true; }
int CTarnAdapter::GetImageHeaderSize(const CString&) { return int(kDefaultImageHeaderSize); }
int CTarnAdapter::GetBlockSize() { return Services().SettingInt("FirmwareBlock", 32); }

// --- Unsolicited messages --------------------------------------------------------------------------

bool CTarnAdapter::OnDeviceMessage(const BYTE* data, int group, int length)
{
    // Only while the transport's link is up; a message too short for its value is dropped.
    if (!data || length < 5 || !m_pQueue || m_pQueue->IsRefused())
        return true;
    // Byte 2, the type, is not looked at. The result is true on every path, so it does not tell a
    // caller whether the message was used.
    const int reg = (data[0] << 8) | data[1];
    const int value = (data[3] << 8) | data[4];
    CDeviceEventSink& s = sink();

    // Rule registers lie 16 apart. An offset of 0x20 is rule index 2, shown as "Alarm Rule 3",
    // while 0x21 belongs to no rule and is ignored. The upper bound also keeps the index inside a
    // state array of kAlarmRules entries.
    if (group == kAlarmGroup && reg >= kRegAlarmRuleState && reg < kRegAlarmRuleState + 16 * kAlarmRules &&
        ((reg - kRegAlarmRuleState) & 0x0F) == 0) {
        const int rule = (reg - kRegAlarmRuleState) / 16;
        CString line;
        line.Format("%s %d: %s", textOf(IDS_ALARM_RULE, "Alarm Rule").c_str(), rule + 1,
                    value != 0 ? textOf(IDS_ON, "On").c_str() : textOf(IDS_OFF, "Off").c_str());
        s.AddStatusLine(line);
        // The new state must be stored before the scan below, or a rule that just went off would
        // still count as on.
        if (m_pAlarmRuleStates)
            m_pAlarmRuleStates[rule] = value != 0 ? 1 : 0;
        if (value != 0) {
            s.ShowAlarmState(true);
        } else {
            // The alarm display goes off only when no rule is left on: with rules 1 and 3 on, the
            // end of rule 1 leaves it showing. Without a state array nothing is remembered, and
            // any rule going off clears it.
            bool anyOn = false;
            for (int i = 0; m_pAlarmRuleStates && i < kAlarmRules; ++i)
                anyOn = anyOn || m_pAlarmRuleStates[i] == 1;
            if (!anyOn)
                s.ShowAlarmState(false);
        }
    } else if (group == kSystemGroup && reg == TarnRow(TarnReg::Password).reg) {
        // The dome asks to be read back; the value itself is not used.
        int ignored = 0;
        Get(TarnRow(TarnReg::Password), &ignored);
    } else if (group == kSystemGroup && reg == kRegFactoryDefaults) {
        CString line;
        line.Format("%s:%s", textOf(IDS_FACTORY_RESET, "Factory Reset").c_str(),
                    textOf(IDS_DOWNLOADING_SETTINGS, "Downloading Settings ...").c_str());
        s.AddStatusLine(line);
        // The defaults are set before the download begins, so that they cannot replace values
        // already read back from the device.
        s.ResetOnlineSettingsToDefaults();
        s.BeginDownload();
    }
    return true;
}
