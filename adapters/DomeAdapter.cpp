/*
 * Turns the dome's settings, control commands and firmware steps into register requests, and the
 * dome's own messages into calls on an event sink. The settings table is expanded by macros into
 * Set and Get accessors, which check the index against the row before a request goes out. Control
 * commands first ask the sink whether the main dialog exists, then send their value high byte
 * first. Incoming messages take the opposite path, from OnDeviceMessage to the same sink. An
 * upload begins with PrepareUpload, which must erase and wait before it describes the image to the
 * loader.
 */
#include "adapters/DomeAdapter.h"

#include "adapters/LoaderErase.h"
#include "device-link/AppServices.h"
#include "device-link/MessageQueue.h"
#include "platform/File.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstring>

namespace {

constexpr int kSystemGroup = RegisterGroup::System;
constexpr int kCameraGroup = RegisterGroup::Camera;
constexpr int kPtzGroup = RegisterGroup::Ptz;
constexpr int kAlarmGroup = RegisterGroup::Alarm;

constexpr UINT IDS_ALARM = 113;
constexpr UINT IDS_ON = 859;
constexpr UINT IDS_OFF = 860;

// Compared as eight characters without the terminating zero, which the file need not contain.
const char kImageMarker[] = "FEEDBEEF";

CString textOf(UINT id, const char* fallback)
{
    // The fallback keeps a status line readable when the string resource is missing or empty.
    CString text = LoadStringById(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

// Without a sink from the shell: lines to the status log, nothing else.
class DefaultSink : public IDomeEventSink
{
public:
    explicit DefaultSink(const CServices& services) : m_services(services) {}
    // Without a sink from the shell, control commands are still refused until the services report
    // a main dialog.
    bool MainDialogExists() override { return m_services.HasMainDialog(); }
    void AddStatusLine(const CString& line) override { m_services.PostStatusLine(line); }
    void ShowAlarmState(bool) override {}
    void StoreAlarmState(int, BYTE) override {}
    void StoreAlarmOutput(int) override {}

private:
    CServices m_services;
};


// The row of a setting of the table, found while compiling.
#define VIMCO_ZEPHRA_ROW_OF(Stem) RegisterRow(kDomeSettingRegisters, #Stem)

} // namespace


// The per-input alarm settings: the indexed rows of the alarm group.
#define VIMCO_ZEPHRA_ALARM_Word(Stem, group, reg)
// Word, Op and Text rows expand to nothing here, so the array below receives indexed rows alone.
#define VIMCO_ZEPHRA_ALARM_Op(Stem, group, reg)
#define VIMCO_ZEPHRA_ALARM_Text(Stem, group, reg)
// The offset from the alarm base is computed for indexed rows of other groups too, where it has no
// use; alarmRows drops those by the group stored beside it.
#define VIMCO_ZEPHRA_ALARM_Indexed(Stem, group, reg)                                                      \
    {#Stem, reg - CDomeAdapter::kRegAlarmInputBase, &CDomeAdapter::Set##Stem, &CDomeAdapter::Get##Stem, group},
#define VIMCO_ZEPHRA_ALARM(Stem, caption, shape, group, reg, count) VIMCO_ZEPHRA_ALARM_##shape(Stem, group, reg)
namespace {
struct IndexedAccessors
{
    DomeAlarmRegisterInfo info;
    int group;
};
constexpr IndexedAccessors kIndexed[] = {VIMCO_ZEPHRA_SETTINGS(VIMCO_ZEPHRA_ALARM)};
// Counted in a separate pass because the size of the std::array in alarmRows must be a
// compile-time constant.
constexpr int alarmCount()
{
    int n = 0;
    for (const IndexedAccessors& a : kIndexed)
        n += a.group == RegisterGroup::Alarm;
    return n;
}
// Copies the alarm rows in table order. The condition must stay the same as in alarmCount: a wider
// one would write past the array, a narrower one would leave zeroed rows at the end.
constexpr auto alarmRows()
{
    std::array<DomeAlarmRegisterInfo, alarmCount()> rows{};
    int n = 0;
    for (const IndexedAccessors& a : kIndexed)
        if (a.group == RegisterGroup::Alarm)
            rows[n++] = a.info;
    return rows;
}
constexpr auto kAlarmRows = alarmRows();
} // namespace
#undef VIMCO_ZEPHRA_ALARM
#undef VIMCO_ZEPHRA_ALARM_Word
#undef VIMCO_ZEPHRA_ALARM_Op
#undef VIMCO_ZEPHRA_ALARM_Text
#undef VIMCO_ZEPHRA_ALARM_Indexed

// Points into the constexpr array above, so it stays valid for the whole run and is not to be
// freed.
const DomeAlarmRegisterInfo* const kDomeAlarmRegisters = kAlarmRows.data();
const int kDomeAlarmRegisterCount = int(kAlarmRows.size());

CDomeAdapter::CDomeAdapter(CMessageQueue* queue)
    : CAppAdapter(queue), m_pDefaultSink(std::make_unique<DefaultSink>(Services()))
{
}

CDomeAdapter::~CDomeAdapter() = default;

// The default sink is built in the constructor, so callers use the result without a null check.
IDomeEventSink* CDomeAdapter::sink() { return m_pSink ? m_pSink : m_pDefaultSink.get(); }

// --- Settings ----------------------------------------------------------------------------------------

bool CDomeAdapter::WriteSetting(const RegisterInfo& row, int index, int value)
{
    // An index outside the row returns false and nothing is sent. Settings without an index pass
    // -1.
    return IndexInRow(row, index) && WriteRegister(RegisterAt(row, index), row.group, value);
}

bool CDomeAdapter::ReadSetting(const RegisterInfo& row, int index, int* value)
{
    // With a refused index no read takes place and *value keeps its old content.
    return IndexInRow(row, index) && ReadRegister(RegisterAt(row, index), row.group, value);
}

bool CDomeAdapter::sendText(int reg, int group, const char* text)
{
    // This goes to the queue directly, so the missing queue has to be caught here.
    if (!m_pQueue)
        return false;
    BYTE request[kRegisterBufferSize];
    const int length = BuildTextRequest(reg, RequestType::Write, text, request);
    return m_pQueue->Send(group, request, length);
}

bool CDomeAdapter::WriteSettingText(const RegisterInfo& row, int index, const char* text)
{
    return IndexInRow(row, index) && sendText(RegisterAt(row, index), row.group, text);
}

bool CDomeAdapter::ReadSettingText(const RegisterInfo& row, int index, char* buffer)
{
    // The buffer is emptied on a bad index, so a caller that ignores the result shows no stale
    // text.
    if (!IndexInRow(row, index)) {
        if (buffer)
            buffer[0] = '\0';
        return false;
    }
    // The caller's buffer must hold kTitleSize bytes: that size is passed on whatever the real one
    // is.
    return ReadText(RegisterAt(row, index), row.group, buffer, kTitleSize);
}

// Each setting's register is its row of the settings table.
#define VIMCO_ZEPHRA_DEFINE_Word(Stem)                                                                   \
    bool CDomeAdapter::Set##Stem(int value) { return WriteSetting(VIMCO_ZEPHRA_ROW_OF(Stem), -1, value); } \
    bool CDomeAdapter::Get##Stem(int* value) { return ReadSetting(VIMCO_ZEPHRA_ROW_OF(Stem), -1, value); }
// An Op row gets no generated accessors; any Set or Get it needs is written by hand.
#define VIMCO_ZEPHRA_DEFINE_Op(Stem)
#define VIMCO_ZEPHRA_DEFINE_Indexed(Stem)                                                                \
    bool CDomeAdapter::Set##Stem(int index, int value)                                                   \
    {                                                                                                    \
        return WriteSetting(VIMCO_ZEPHRA_ROW_OF(Stem), index, value);                                    \
    }                                                                                                    \
    bool CDomeAdapter::Get##Stem(int index, int* value)                                                  \
    {                                                                                                    \
        return ReadSetting(VIMCO_ZEPHRA_ROW_OF(Stem), index, value);                                     \
    }
#define VIMCO_ZEPHRA_DEFINE_Text(Stem)                                                                   \
    bool CDomeAdapter::Set##Stem(int index, const char* text)                                            \
    {                                                                                                    \
        return WriteSettingText(VIMCO_ZEPHRA_ROW_OF(Stem), index, text);                                 \
    }                                                                                                    \
    bool CDomeAdapter::Get##Stem(int index, char* buffer)                                                \
    {                                                                                                    \
        return ReadSettingText(VIMCO_ZEPHRA_ROW_OF(Stem), index, buffer);                                \
    }
// The shape column is pasted into the macro name and so picks the generator. A new row needs no
// code here, but the class must declare its accessors, and an unknown shape does not compile.
#define VIMCO_ZEPHRA_DEFINE(Stem, caption, shape, group, reg, count) VIMCO_ZEPHRA_DEFINE_##shape(Stem)
VIMCO_ZEPHRA_SETTINGS(VIMCO_ZEPHRA_DEFINE)
#undef VIMCO_ZEPHRA_DEFINE
#undef VIMCO_ZEPHRA_DEFINE_Word
#undef VIMCO_ZEPHRA_DEFINE_Op
#undef VIMCO_ZEPHRA_DEFINE_Indexed
#undef VIMCO_ZEPHRA_DEFINE_Text

// Shutter: its row is the automatic-shutter register; any other value lives in the next one.
bool CDomeAdapter::SetShutter(int value)
{
    // Zero means automatic to callers; the device instead gets kShutterAutoValue in the automatic
    // register.
    if (value == 0)
        return WriteRegister(kRegShutterAuto, kCameraGroup, kShutterAutoValue);
    return WriteRegister(kRegShutter, kCameraGroup, value);
}

bool CDomeAdapter::GetShutter(int* value)
{
    int automatic = 0;
    // If the automatic register can't be read or holds another value, the answer comes from the
    // manual register.
    if (ReadRegister(kRegShutterAuto, kCameraGroup, &automatic) && automatic == kShutterAutoValue) {
        if (value)
            *value = 0;
        return true;
    }
    return ReadRegister(kRegShutter, kCameraGroup, value);
}

// The alarm trigger: its row is input 0's flag register, one more per input.
bool CDomeAdapter::SetAlarmTrigger(int value)
{
    constexpr const RegisterInfo& row = VIMCO_ZEPHRA_ROW_OF(AlarmTrigger);
    bool ok = true;
    // The write stands before "&& ok", so a failure at one input does not skip the later ones.
    // Value 5 writes 1 for input 0, 0 for input 1 and 1 for input 2, at row.reg, row.reg + 16 and
    // row.reg + 32.
    for (int i = 0; i < kAlarmInputs; ++i)
        ok = WriteRegister(row.reg + 16 * i, row.group, (value >> i) & 1) && ok;
    return ok;
}

bool CDomeAdapter::GetAlarmTrigger(int* value)
{
    constexpr const RegisterInfo& row = VIMCO_ZEPHRA_ROW_OF(AlarmTrigger);
    int packed = 0;
    bool ok = true;
    for (int i = 0; i < kAlarmInputs; ++i) {
        int flag = 0;
        const bool read = ReadRegister(row.reg + 16 * i, row.group, &flag);
        // A failed read stops the packing of later flags, not the later reads.
        ok = ok && read;
        // Reverses SetAlarmTrigger: flags 1, 0, 1 pack to 5. Each flag is expected to be 0 or 1,
        // since a larger one would spill into the bits of later inputs.
        if (ok)
            packed |= flag << i;
    }
    // Stored after a failure too, holding just the flags read before it, so the return value must
    // be checked first.
    if (value)
        *value = packed;
    return ok;
}

// The dome also reports this register unasked; OnDeviceMessage then hands the value to the sink.
bool CDomeAdapter::GetAlarmOutput(int* value) { return ReadRegister(kRegAlarmOutput, kAlarmGroup, value); }

// --- Menu and control commands ----------------------------------------------------------------------

bool CDomeAdapter::EnterMenu(int code) { return WriteRegister(kRegMenu, kSystemGroup, code, RequestType::Command); }

bool CDomeAdapter::sendControl(int reg, int group, int type, const BYTE* payload, int count)
{
    if (!sink()->MainDialogExists())
        return false;
    return SendData(reg, group, payload, count, type);
}

bool CDomeAdapter::SendControlCommand(int reg, int type, int value)
{
    // Bits above 15 are dropped in this form; the speed form below keeps bits 16 to 23 as well, so
    // 0x010203 goes out as 01 02 03.
    const BYTE word[2] = {BYTE(value >> 8), BYTE(value)};
    const BYTE speed[3] = {BYTE(value >> 16), BYTE(value >> 8), BYTE(value)};
    switch (reg) {
    case kRegMotion:
        // The request type decides the payload length: Command5 carries three bytes, every other
        // type two.
        return type == RequestType::Command5 ? sendControl(reg, kPtzGroup, type, speed, 3)
                                             : sendControl(reg, kPtzGroup, type, word, 2);
    case kRegFocus:
    case kRegIris: return sendControl(reg, kCameraGroup, type, word, 2);
    default: return false;
    }
}

bool CDomeAdapter::SendPanTiltSpeed(int value) { return SendControlCommand(kRegMotion, RequestType::Command5, value); }

bool CDomeAdapter::SendMotionCommand(int value)
{
    return SendControlCommand(kRegMotion, RequestType::StatusRead, value);
}

bool CDomeAdapter::SendLensCommand(int value, int lens)
{
    switch (lens) {
    case 1: return SendControlCommand(kRegFocus, RequestType::StatusRead, value);
    // Lens 2 uses the motion register, so it sends the same request as SendMotionCommand.
    case 2: return SendControlCommand(kRegMotion, RequestType::StatusRead, value);
    case 3: return SendControlCommand(kRegIris, RequestType::StatusRead, value);
    default: return false;
    }
}

int CDomeAdapter::AuxCode(int function, int number)
{
    // Function 1 with number 130 gives 0x71102: 130 >> 7 is 1 and lands in bit 12, the remainder 2
    // stays in the low seven bits. The function must fit in four bits and the number stay below
    // 2048, or the fields overlap.
    return 0x70000 | (function << 8) | ((number >> 7) << 12) | (number & 0x7F);
}

bool CDomeAdapter::SendAuxCommand(int function, int number) { return SendAuxCode(AuxCode(function, number)); }

bool CDomeAdapter::SendAuxCode(int code)
{
    // This path does not pass through sendControl, so it needs its own check for the main dialog.
    if (!sink()->MainDialogExists())
        return false;
    const BYTE bytes[3] = {BYTE(code >> 16), BYTE(code >> 8), BYTE(code)};
    return SendData(kRegAux, kSystemGroup, bytes, 3, RequestType::Command);
}

// --- Firmware ----------------------------------------------------------------------------------------

bool CDomeAdapter::IsValidFirmwareFile(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary))
        return false;
    char marker[8] = {};
    UINT read = 0;
    if (file.Seek(kImageMarkerOffset, CFile::begin) == kImageMarkerOffset)
        read = file.Read(marker, sizeof marker);
    file.Close();
    // A file that ends before or inside the marker gives a short read and is refused.
    return read == sizeof marker && std::memcmp(marker, kImageMarker, sizeof marker) == 0;
}

// Reads the hexadecimal digits that follow the first character of the file name, up to the first
// other character or the extension. "Z0532.bin" gives 0x532, and so does "Z0532_a.bin".
int CDomeAdapter::GetImageNumber(const CString& path)
{
    // With no separator both searches give -1, and Mid(0) then takes the whole path as the name.
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    const CString name = path.Mid(slash + 1);
    int end = name.ReverseFind('.');
    if (end < 0)
        end = name.GetLength();
    long long number = 0;
    bool any = false;
    for (int i = 1; i < end; ++i) {
        // The cast matters: the character functions are undefined for negative values, which a
        // plain char above 127 can have.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isxdigit(c))
            break;
        any = true;
        const int digit = std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
        // A name too long for an int counts as the highest image number, never as a low one.
        number = std::min<long long>(number * 16 + digit, INT_MAX);
    }
    // A name without digits counts as 0, below every limit of LowestImageNumber.
    return any ? int(number) : 0;
}

int CDomeAdapter::LowestImageNumber(int hardwareCode)
{
    // Clearing the lowest bit lets each pair of codes share a case: 0x35 is treated as 0x34. A
    // result of -1 means that no limit is known.
    switch (hardwareCode & ~1) {
    case 0x30: return 0x531;
    case 0x34:
    case 0x36:
    case 0x38: return 0x532;
    default: return -1;
    }
}

bool CDomeAdapter::IsFirmwareForDevice(const CString& path)
{
    if (!FirmwareChecksEnabled())
        return true;
    int hardware = 0;
    // A dome that doesn't answer is refused, whereas one that answers with a code of unknown
    // meaning is accepted below.
    if (!ReadRegister(kRegHardwareCode, kSystemGroup, &hardware))
        return false;
    if ((hardware & 0xFF) == 0)
        return true;
    const int limit = LowestImageNumber(hardware);
    if (limit < 0)
        return true;
    // Hardware 0x35 has the limit 0x532, so "Z0531.bin" is refused and "Z0532.bin" accepted.
    return GetImageNumber(path) >= limit;
}

int CDomeAdapter::GetImageHeaderSize(const CString&) { return kImageHeaderSize; }

bool CDomeAdapter::PrepareUpload(int blockSize, int blockCount, int)
{
    const DWORD address = DWORD(Services().SettingInt("FirmwareAddress", kDefaultLoadAddress));
    // If the erase request fails, the upload ends here, before the loader gets an address or
    // sizes.
    if (!loadererase::Send(*this))
        return false;
    // The loader has to be ready again after the erase before it is given the next requests.
    if (!WaitLoaderReady(0))
        return false;
    // The loader reports no result for these; a wrong value shows up at the verify.
    SetLoadAddress(address);
    SetUploadBlockSize(blockSize);
    SetUploadBlockCount(blockCount);
    return true;
}

int CDomeAdapter::GetBlockSize() { return Services().SettingInt("FirmwareBlock", kDefaultBlockSize); }

// --- Events --------------------------------------------------------------------------------------------

bool CDomeAdapter::OnDeviceMessage(const BYTE* data, int group, int length)
{
    // The register number takes the first two bytes. Every path returns true, including those that
    // ignore the message.
    if (!data || length < 2)
        return true;
    const int reg = (data[0] << 8) | data[1];
    // The transport's connected flag is what the queue's refusal rule reads.
    if (!m_pQueue || m_pQueue->IsRefused())
        return true;
    IDomeEventSink* s = sink();

    // Matches registers 0x100, 0x110, 0x120 and 0x130, one per alarm input. Register 0x120 is
    // input 2 and appears in the status line as number 3.
    if (group == kAlarmGroup && (reg & 0x0F) == 0 && reg / 16 >= 16 && reg / 16 <= 19) {
        // The value lies in bytes 3 and 4, so a shorter message is dropped before they are read.
        if (length < 5)
            return true;
        const int input = reg / 16 - 16;
        const int state = (data[3] << 8) | data[4];
        CString line = textOf(IDS_ALARM, "Alarm");
        line.AppendFormat("%d", input + 1);
        line += ": ";
        line += state != 0 ? textOf(IDS_ON, "On") : textOf(IDS_OFF, "Off");
        s->AddStatusLine(line);
        // The indicator is only switched on from here; the stored state follows both On and Off.
        if (state != 0)
            s->ShowAlarmState(true);
        s->StoreAlarmState(input, state != 0 ? 1 : 0);
    } else if (group == kAlarmGroup && reg == kRegAlarmOutput) {
        if (length < 5)
            return true;
        s->StoreAlarmOutput((data[3] << 8) | data[4]);
    } else if (group == kSystemGroup && reg == kRegPassword) {
        // The dome announces a password change; the read keeps the link's view current, and the
        // value is neither kept nor shown.
        int ignored = 0;
        GetPassword(&ignored);
    }
    return true;
}
