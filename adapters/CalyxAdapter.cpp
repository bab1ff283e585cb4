/*
 * Turns the settings, commands and checks of one camera family into register requests of the base
 * adapter, and passes the camera's own messages on to an event sink. Plain settings get their
 * accessors from a macro list; each looks up its row in a compile-time register table and goes
 * through writeRow or readRow. Settings kept per mode share one set of registers, so the mode must
 * be selected on the device before the access, which autoSelect does where the device type calls
 * for it. The camera module is reached through a single channel register, where an unlock goes
 * first and each answer is taken before the next query.
 */
#include "adapters/CalyxAdapter.h"

#include "adapters/CameraFirmwareImage.h"
#include "adapters/DeviceEventSink.h"
#include "device-link/AppServices.h"
#include "device-link/MessageQueue.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "adapters/SessionLink.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kSystemGroup = RegisterGroup::System;
constexpr int kCameraGroup = RegisterGroup::Camera;
constexpr int kMotionGroup = RegisterGroup::Motion;
constexpr int kAlarmGroup = RegisterGroup::Alarm;

// Resource ids of the status lines; textOf supplies an English text when the resource yields none.
constexpr UINT IDS_MOTION_DETECTED = 888;
constexpr UINT IDS_ALARM_DETECTED = 887;

// The two queries differ only in byte 5. The adjust message carries the same 0x0A there as the low
// query, and its new value 0x20 in byte 6, the place where takeModuleAnswer finds the value of an
// answer.
constexpr BYTE kQueryTypeHigh[CCalyxAdapter::kModuleMessageSize] = {0x06, 0x07, 0x01, 0x00, 0x00, 0x09, 0x00};
constexpr BYTE kQueryTypeLow[CCalyxAdapter::kModuleMessageSize] = {0x06, 0x07, 0x01, 0x00, 0x00, 0x0A, 0x00};
constexpr BYTE kAdjustSetting[CCalyxAdapter::kModuleMessageSize] = {0x06, 0x07, 0x02, 0x00, 0x00, 0x0A, 0x20};
// The low query's answer at which AdjustInternalSetting sends kAdjustSetting; with another answer
// the module is left as it is.
constexpr BYTE kAdjustNeeded = 0x18;

CString textOf(UINT id, const char* fallback)
{
    CString text = LoadStringById(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

} // namespace


// The session may be null: mode selection, the boot-loader test and the menu reset each check for
// it. The base is built first, so Services() can already reach the queue when the default sink is
// made from it.
CCalyxAdapter::CCalyxAdapter(CMessageQueue* queue, IDeviceSessionLink* session)
    : CCameraFamilyAdapter(queue), m_pSession(session), m_defaultSink(Services())
{
}

// Falls back to the adapter's own sink while none is set, so callers can use the result without a
// null check.
CDeviceEventSink& CCalyxAdapter::sink() const { return m_pSink ? *m_pSink : m_defaultSink; }

// Needs the flag, a session and the one device type that works this way. Otherwise autoSelect
// sends nothing and the mode argument of a setting has no effect on the device.
bool CCalyxAdapter::SelectsModes() const
{
    if (!m_bModeSelection || !m_pSession)
        return false;
    return m_pSession->GetCurrentViewDeviceType() == kPlexaDeviceType;
}

bool CCalyxAdapter::autoSelect(int mode, int group)
{
    // The access of a mode whose selection the camera refused would land in whichever mode was
    // selected before: it fails and touches nothing. Mode 0 keeps going after a failed selection.
    if (!SelectsModes())
        return true;
    // The selection is a write that waits for its outcome, so the register access that follows
    // finds the mode in place. With mode 2 refused, 2 < 1 is false and the caller stops; with mode
    // 0 refused, 0 < 1 lets it go on.
    return SelectMode(mode, group) || mode < 1;
}

// The selection stays on the device afterwards; nothing here puts the former mode back. The false
// result does not tell a refused selection from a refused write.
bool CCalyxAdapter::writeMode(int mode, int modeGroup, int reg, int group, int value)
{
    if (!autoSelect(mode, modeGroup))
        return false;
    return WriteValue(reg, group, value);
}

bool CCalyxAdapter::readMode(int mode, int modeGroup, int reg, int group, int* value, bool isSigned)
{
    if (!autoSelect(mode, modeGroup))
        return false;
    return isSigned ? ReadSigned(reg, group, value) : ReadRegister(reg, group, value);
}

// A modeGroup of 0 marks a row that is not kept per mode: mode is then ignored and nothing is
// selected.
bool CCalyxAdapter::writeRow(const RegisterInfo& row, int mode, int value)
{
    if (row.modeGroup)
        return writeMode(mode, row.modeGroup, row.reg, row.group, value);
    return WriteValue(row.reg, row.group, value);
}

// Follows the same rule as writeRow; the row's isSigned decides how the register's value is
// widened to int.
bool CCalyxAdapter::readRow(const RegisterInfo& row, int mode, int* value)
{
    if (row.modeGroup)
        return readMode(mode, row.modeGroup, row.reg, row.group, value, row.isSigned);
    return row.isSigned ? ReadSigned(row.reg, row.group, value) : ReadRegister(row.reg, row.group, value);
}

// Reads four consecutive registers, the edges of a rectangle. After a false result some of the
// outputs may already hold new values, so callers must not use them as a set.
bool CCalyxAdapter::readFour(int firstReg, int group, int* e0, int* e1, int* e2, int* e3)
{
    // Every read is made, each counting its own failure; the result needs all four.
    int* outs[4] = {e0, e1, e2, e3};
    bool ok = true;
    // The read has to stand left of &&: with ok on that side, the first failure would skip the
    // reads after it.
    for (int i = 0; i < 4; ++i)
        ok = ReadRegister(firstReg + i, group, outs[i]) && ok;
    return ok;
}

// --- Settings ------------------------------------------------------------------------------------

namespace {
// Being consteval, the lookup is done by the compiler, which lets the static_asserts below test a
// row's modeGroup and leaves no search by name at run time.
consteval const RegisterInfo& calyxRow(std::string_view name) { return RegisterRow(kCalyxRegisters, name); }
} // namespace

// Each row's setter and getter reach the register of the row they are named after.
#define VIMCO_CALYX_DEFINE_Mode(Stem)                                                                    \
    bool CCalyxAdapter::Set##Stem(int mode, int value)                                                   \
    {                                                                                                    \
        static_assert(calyxRow(#Stem).modeGroup != 0);                                                   \
        return writeRow(calyxRow(#Stem), mode, value);                                                   \
    }                                                                                                    \
    bool CCalyxAdapter::Get##Stem(int mode, int* value) { return readRow(calyxRow(#Stem), mode, value); }
#define VIMCO_CALYX_DEFINE_ModeReg VIMCO_CALYX_DEFINE_Mode
// The assertion stops the build when a row that is kept per mode is listed under a shape without a
// mode argument. The 0 passed as mode is therefore never selected by these setters.
#define VIMCO_CALYX_DEFINE_SET(Stem)                                                                     \
    bool CCalyxAdapter::Set##Stem(int value)                                                             \
    {                                                                                                    \
        static_assert(calyxRow(#Stem).modeGroup == 0);                                                   \
        return writeRow(calyxRow(#Stem), 0, value);                                                      \
    }
#define VIMCO_CALYX_DEFINE_GetReg(Stem)                                                                  \
    bool CCalyxAdapter::Get##Stem(int* value) { return readRow(calyxRow(#Stem), 0, value); }
#define VIMCO_CALYX_DEFINE_SetReg(Stem) VIMCO_CALYX_DEFINE_SET(Stem)
#define VIMCO_CALYX_DEFINE_Common(Stem) VIMCO_CALYX_DEFINE_SET(Stem) VIMCO_CALYX_DEFINE_GetReg(Stem)
#define VIMCO_CALYX_DEFINE_Reg VIMCO_CALYX_DEFINE_Common
// The shapes from here on expand to nothing: they need texts, indexes or edges that the generated
// accessors cannot express, so a row with such a shape needs its functions written out by hand.
#define VIMCO_CALYX_DEFINE_ModeText(Stem)
#define VIMCO_CALYX_DEFINE_Text(Stem)
#define VIMCO_CALYX_DEFINE_Area(Stem)
#define VIMCO_CALYX_DEFINE_AreaValue(Stem)
#define VIMCO_CALYX_DEFINE_AreaRect(Stem)
#define VIMCO_CALYX_DEFINE_AreaReg(Stem)
#define VIMCO_CALYX_DEFINE_AreaText(Stem)
#define VIMCO_CALYX_DEFINE_MaskValue(Stem)
#define VIMCO_CALYX_DEFINE_MaskRect(Stem)
// Pastes the shape onto the macro name to choose what is generated: a row X of shape Common
// becomes VIMCO_CALYX_DEFINE_Common(X), which defines SetX and GetX. A new shape needs its own
// macro above, even an empty one, or the list does not compile.
#define VIMCO_CALYX_DEFINE(Stem, shape, ...) VIMCO_CALYX_DEFINE_##shape(Stem)
VIMCO_CALYX_SETTINGS(VIMCO_CALYX_DEFINE)
#undef VIMCO_CALYX_DEFINE

namespace {
// The register of an own operation: its row's, at an index (16 registers apart) and an offset.
constexpr const RegisterInfo& kModeIdRow = calyxRow("ModeId");
constexpr const RegisterInfo& kCameraIdRow = calyxRow("CameraId");
constexpr const RegisterInfo& kBLCAreaRow = calyxRow("BLCArea");
constexpr const RegisterInfo& kPrivacyMaskRow = calyxRow("PrivacyMask");
constexpr const RegisterInfo& kPrivacyMaskPositionRow = calyxRow("PrivacyMaskPosition");
constexpr const RegisterInfo& kVMDAreaLevelRow = calyxRow("VMDAreaLevel");
constexpr const RegisterInfo& kVMDAreaStateRow = calyxRow("VMDAreaState");
constexpr const RegisterInfo& kVMDAreaRow = calyxRow("VMDArea");
constexpr const RegisterInfo& kVMDSensitivityRow = calyxRow("VMDSensitivity");
constexpr const RegisterInfo& kOSDAlarmTextRow = calyxRow("OSDAlarmText");
} // namespace

bool CCalyxAdapter::GetModeId(int mode, char* buffer, int size)
{
    if (!autoSelect(mode, kModeIdRow.modeGroup))
        return false;
    // ReadText fills at most size - 1 bytes and terminates them, so the smaller of the two sizes
    // guards the caller's buffer and limits the text to kModeIdChars - 1 bytes.
    return ReadText(kModeIdRow.reg, kModeIdRow.group, buffer, size < kModeIdChars ? size : kModeIdChars);
}

bool CCalyxAdapter::SetModeId(int mode, const char* text)
{
    if (!autoSelect(mode, kModeIdRow.modeGroup))
        return false;
    return WriteText(kModeIdRow.reg, kModeIdRow.group, text);
}

bool CCalyxAdapter::SetBLCAreaEdge(int mode, int value, int edge)
{
    if (!autoSelect(mode, kBLCAreaRow.modeGroup))
        return false;
    // Edges 0 to 3 are the four registers GetBLCArea reads, in the same order. Another number
    // would reach a register beyond them, so it fails before the write; the mode has been selected
    // by then.
    if (edge < 0 || edge > 3)
        return false;
    return WriteValue(kBLCAreaRow.reg + edge, kBLCAreaRow.group, value);
}

bool CCalyxAdapter::GetBLCArea(int mode, int* edge0, int* edge1, int* edge2, int* edge3)
{
    if (!autoSelect(mode, kBLCAreaRow.modeGroup))
        return false;
    return readFour(kBLCAreaRow.reg, kBLCAreaRow.group, edge0, edge1, edge2, edge3);
}

bool CCalyxAdapter::GetPrivacyMask(int n, int* value)
{
    return ReadRegister(RegisterAt(kPrivacyMaskRow, n), kPrivacyMaskRow.group, value);
}
bool CCalyxAdapter::SetPrivacyMask(int n, int value)
{
    return WriteValue(RegisterAt(kPrivacyMaskRow, n), kPrivacyMaskRow.group, value);
}

bool CCalyxAdapter::GetPrivacyMaskRect(int n, int* edge0, int* edge1, int* edge2, int* edge3)
{
    return readFour(RegisterAt(kPrivacyMaskPositionRow, n), kPrivacyMaskPositionRow.group, edge0, edge1, edge2, edge3);
}

// Writes one edge at a time, so moving a whole mask takes four calls and the device holds mixed
// old and new edges in between.
bool CCalyxAdapter::SetPrivacyMaskEdge(int n, int value, int edge)
{
    if (edge < 0 || edge > 3)
        return false;
    return WriteValue(RegisterAt(kPrivacyMaskPositionRow, n) + edge, kPrivacyMaskPositionRow.group, value);
}

bool CCalyxAdapter::GetCameraId(char* buffer, int size)
{
    return ReadText(kCameraIdRow.reg, kCameraIdRow.group, buffer, size < kCameraIdChars ? size : kCameraIdChars);
}

bool CCalyxAdapter::SetCameraId(const char* text) { return WriteText(kCameraIdRow.reg, kCameraIdRow.group, text); }

// --- Motion detection ------------------------------------------------------------------------------

bool CCalyxAdapter::GetVMDAreaLevel(int mode, int area, int* value)
{
    // This is also the register under which the camera reports motion by itself; OnDeviceMessage
    // works the area out from it.
    const RegisterInfo& row = kVMDAreaLevelRow;
    return readMode(mode, row.modeGroup, RegisterAt(row, area), row.group, value, false);
}

bool CCalyxAdapter::SendVMDAreaCommand(int mode, int area)
{
    const RegisterInfo& row = kVMDAreaLevelRow;
    if (!autoSelect(mode, row.modeGroup))
        return false;
    // Only the mode selection waits for the device. The command itself does not, so true means it
    // was sent, not that the camera carried it out.
    return SendCommand(RegisterAt(row, area), row.group, RequestType::Command);
}

bool CCalyxAdapter::GetVMDAreaState(int mode, int area, int* value)
{
    const RegisterInfo& row = kVMDAreaStateRow;
    return readMode(mode, row.modeGroup, RegisterAt(row, area), row.group, value, false);
}

bool CCalyxAdapter::SetVMDAreaState(int mode, int area, int value)
{
    const RegisterInfo& row = kVMDAreaStateRow;
    return writeMode(mode, row.modeGroup, RegisterAt(row, area), row.group, value);
}

bool CCalyxAdapter::GetVMDArea(int mode, int area, int* edge0, int* edge1, int* edge2, int* edge3)
{
    const RegisterInfo& row = kVMDAreaRow;
    if (!autoSelect(mode, row.modeGroup))
        return false;
    return readFour(RegisterAt(row, area), row.group, edge0, edge1, edge2, edge3);
}

bool CCalyxAdapter::SetVMDAreaEdge(int mode, int area, int value, int edge)
{
    const RegisterInfo& row = kVMDAreaRow;
    if (!autoSelect(mode, row.modeGroup))
        return false;
    if (edge < 0 || edge > 3)
        return false;
    return WriteValue(RegisterAt(row, area) + edge, row.group, value);
}

bool CCalyxAdapter::GetVMDSensitivity(int mode, int area, int* value)
{
    const RegisterInfo& row = kVMDSensitivityRow;
    return readMode(mode, row.modeGroup, RegisterAt(row, area), row.group, value, false);
}

bool CCalyxAdapter::SetVMDSensitivity(int mode, int area, int value)
{
    const RegisterInfo& row = kVMDSensitivityRow;
    return writeMode(mode, row.modeGroup, RegisterAt(row, area), row.group, value);
}

// Alarm texts share the length limit of the camera id, kCameraIdChars.
bool CCalyxAdapter::GetOSDAlarmText(int n, char* buffer, int size)
{
    return ReadText(RegisterAt(kOSDAlarmTextRow, n), kOSDAlarmTextRow.group, buffer,
                    size < kCameraIdChars ? size : kCameraIdChars);
}

bool CCalyxAdapter::SetOSDAlarmText(int n, const char* text)
{
    return WriteText(RegisterAt(kOSDAlarmTextRow, n), kOSDAlarmTextRow.group, text);
}
// These overloads ignore their second argument, so the same text is reached whatever is passed
// there.
bool CCalyxAdapter::GetOSDAlarmText(int n, int, char* buffer, int size) { return GetOSDAlarmText(n, buffer, size); }
bool CCalyxAdapter::SetOSDAlarmText(int n, int, const char* text) { return SetOSDAlarmText(n, text); }

// --- Commands ----------------------------------------------------------------------------------------

bool CCalyxAdapter::SelectMode(int mode, int group) { return WriteValue(kRegModeSelect, group, mode); }

bool CCalyxAdapter::SendCameraKey(int key, int action)
{
    if (!sink().MainDialogExists())
        return false;
    // The key goes out as 16 bits, high byte first: 0x0102 is sent as 01 02. The action travels as
    // the request type, not in the payload.
    const BYTE payload[2] = {BYTE(key >> 8), BYTE(key)};
    return SendData(kRegCameraKey, kSystemGroup, payload, 2, action);
}

// Waits for the device's reply, unlike the commands around it. When the camera later reports 0 in
// this register, OnDeviceMessage resets the page value.
bool CCalyxAdapter::EnterMenu(int value) { return WriteRegister(kRegMenu, kSystemGroup, value, RequestType::Command); }

bool CCalyxAdapter::RestoreFactoryDefaults()
{
    return SendCommand(kRegFactoryDefaults, kSystemGroup, RequestType::Command);
}

bool CCalyxAdapter::CommitModes() { return SendCommand(kRegActiveMode, kCameraGroup, RequestType::Command2); }

// Packs value in two pieces, its low 7 bits at the bottom and the rest from bit 12 up, leaving bit
// 7 clear. Function 2 with value 200 gives 0x1000 | 0x70000 | 0x200 | 0x48 = 0x71248. Up to 2047
// the upper piece stays within bits 12 to 15.
DWORD CCalyxAdapter::AuxCode(int function, int value)
{
    // A bitwise OR: a function above 15 overlaps the upper value bits, as the devices expect.
    return (DWORD(value >> 7) << 12) | 0x70000u | (DWORD(function) << 8) | DWORD(value & 0x7F);
}

bool CCalyxAdapter::SendAuxCommand(int function, int value) { return SendAuxCode(AuxCode(function, value)); }

bool CCalyxAdapter::SendAuxCode(DWORD code)
{
    if (!sink().MainDialogExists())
        return false;
    // Sends the low 24 bits, high byte first: 0x71248 goes out as 07 12 48.
    const BYTE payload[3] = {BYTE(code >> 16), BYTE(code >> 8), BYTE(code)};
    return SendData(kRegAuxCode, kSystemGroup, payload, 3, RequestType::Command);
}

// --- Camera module channel ---------------------------------------------------------------------------

bool CCalyxAdapter::sendModuleMessage(const BYTE* bytes)
{
    return SendData(kRegModuleChannel, kSystemGroup, bytes, kModuleMessageSize, RequestType::Command);
}

bool CCalyxAdapter::sendModuleQuery(const BYTE* bytes)
{
    // The unlock before it may go unanswered: the query's answer must be told from its.
    return SendQuery(kRegModuleChannel, kSystemGroup, bytes, kModuleMessageSize, RequestType::Command);
}

bool CCalyxAdapter::takeModuleAnswer(int* answer)
{
    // Waited for, not slept for: it ends when the answer comes, up to the link's reply limit.
    BYTE reply[kModuleMessageSize] = {};
    if (!ReceiveData(kRegModuleChannel, kSystemGroup, reply, kModuleMessageSize))
        return false;
    // The value sits in byte 6 of the answer. A null pointer is allowed for a caller that only
    // needs to know that the answer came.
    if (answer)
        *answer = reply[6];
    return true;
}

// Asks for the two halves one after the other. Both answers arrive under the same register, so the
// high one is taken before the low query goes out. Answers 0x12 and 0x34 give 0x1234; if a step
// fails, *type is left untouched.
bool CCalyxAdapter::QueryModuleFirmwareType(int* type)
{
    int high = 0, low = 0;
    if (!sendModuleMessage(kCameraModuleUnlock) || !sendModuleQuery(kQueryTypeHigh) || !takeModuleAnswer(&high))
        return false;
    if (!sendModuleQuery(kQueryTypeLow) || !takeModuleAnswer(&low))
        return false;
    if (type)
        *type = (high << 8) | low;
    return true;
}

bool CCalyxAdapter::AdjustInternalSetting()
{
    int answer = 0;
    if (!sendModuleMessage(kCameraModuleUnlock) || !sendModuleQuery(kQueryTypeLow) || !takeModuleAnswer(&answer))
        return false;
    // Only the answer 0x18 leads to a change; with another one the method succeeds without sending
    // more. The adjust message is not waited for, so true does not prove that the module applied
    // it.
    if (answer == kAdjustNeeded && !sendModuleMessage(kAdjustSetting))
        return false;
    return true;
}

// --- Firmware checks -----------------------------------------------------------------------------------

bool CCalyxAdapter::readTypeRegister(int* value)
{
    // From the boot loader the loader's own code register answers.
    const bool loader = m_pSession && m_pSession->IsBootloaderMode();
    return ReadRegister(loader ? kRegLoaderCode : kRegHardwareCode, kSystemGroup, value);
}

// Keeps the low 16 bits of whichever type register answers. A failed read leaves *value as it was;
// value must not be null.
bool CCalyxAdapter::deviceTypeValue(int* value)
{
    int read = 0;
    if (!readTypeRegister(&read))
        return false;
    *value = read & 0xFFFF;
    return true;
}

// This family makes no difference between model and type, so both checks give the same result.
bool CCalyxAdapter::MatchesFirmwareModel(const CString& path) { return MatchesFirmwareType(path); }

// --- Unsolicited messages --------------------------------------------------------------------------------

bool CCalyxAdapter::OnDeviceMessage(const BYTE* data, int group, int length)
{
    // Only while the transport's link is up; a message too short for its value is dropped.
    if (!data || length < 5 || !m_pQueue || m_pQueue->IsRefused())
        return true;
    // Both numbers are sent high byte first, and byte 2 is not used here: 01 80 xx 00 05 means
    // register 0x180 with value 5. The length check above guarantees that byte 4 exists.
    const int reg = (data[0] << 8) | data[1];
    const int value = (data[3] << 8) | data[4];
    CDeviceEventSink& s = sink();

    if (group == kCameraGroup && reg == kRegActiveMode) {
        s.SelectControlPage();
    } else if (const int first = kVMDAreaLevelRow.reg; group == kVMDAreaLevelRow.group && reg >= first &&
                                                      reg < first + 16 * kMotionAreas && ((reg - first) & 0x0F) == 0) {
        // The condition admits only registers a multiple of 16 above the first, so area lies
        // between 0 and kMotionAreas - 1 before it is used as an index. First + 0x20 gives area 2,
        // shown as area 3; first + 0x21 is not taken as motion.
        const int area = (reg - first) / 16;
        if (value != 0) {
            // One line per burst of motion: an area is reported again only after it went quiet.
            if (!m_motionReported[area].exchange(true)) {
                CString line;
                // The loaded text serves as the format string, so a translation must keep exactly
                // one %d for the area number, which is counted from 1 for the user.
                line.Format(textOf(IDS_MOTION_DETECTED, "Motion is detected, area %d."), area + 1);
                s.AddStatusLine(line);
            }
            // Called for each message with motion, including those whose status line is held back.
            s.ShowMotionState(true);
        } else {
            // Only arms the status line again for this area; the motion display is not switched
            // off from here.
            m_motionReported[area] = false;
        }
    } else if (group == kAlarmGroup && reg == 0x100) {
        // There is no burst filter as for motion: each message with a value other than 0 adds a
        // line, and 0 does nothing.
        if (value != 0) {
            s.AddStatusLine(textOf(IDS_ALARM_DETECTED, "External alarm is detected."));
            s.ShowAlarmState(true);
        }
    } else if (group == kSystemGroup && reg == kRegMenu) {
        // The camera closed its menu: the menu pages count their centre-key presses from 0 again.
        if (value == 0 && m_pSession)
            m_pSession->ResetCameraPageValue();
    }
    // Messages that match no branch, like those dropped at the top, also return true, so the
    // result does not tell whether anything was done.
    return true;
}
