/*
 * Turns camera operations into register requests of the base class and turns the camera's own
 * messages into calls on an event sink. A per-mode access goes through autoSelect first, which
 * writes the mode into a select register, so the request that follows reaches that mode's copy of
 * the register. The plain setters and getters are generated from the settings table and meet in
 * writeRow and readRow, while indexed, text and control operations are written out by hand.
 * AutoModeSelect switches the preceding selection off, and then the caller must have selected the
 * mode itself. Incoming messages arrive in OnDeviceMessage, which keeps one flag per motion area
 * between calls.
 */
#include "adapters/CameraAdapter.h"

#include "adapters/CameraFirmwareImage.h"
#include "device-link/AppServices.h"
#include "device-link/MessageQueue.h"
#include "platform/Clock.h"
#include "platform/Profile.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kAlarmGroup = RegisterGroup::Alarm;
constexpr int kCameraGroup = RegisterGroup::Camera;
constexpr int kMotionGroup = RegisterGroup::Motion;
constexpr int kSystemGroup = RegisterGroup::System;
constexpr int kPtzGroup = RegisterGroup::Ptz;

constexpr UINT IDS_MOTION_DETECTED = 888;
constexpr UINT IDS_ALARM_DETECTED = 887;

// The fallback covers a string resource that loads empty. The motion text is later used as a
// format string, so both the resource and its fallback need exactly one integer placeholder.
CString textOf(UINT id, const char* fallback)
{
    CString text = LoadStringById(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

// The registers of the adapter's own operations, from the settings table.
consteval int rowRegister(std::string_view stem) { return RegisterRow(kCameraRowRegisters, stem).reg; }
// These lookups run during compilation, so the hand-written accessors share the table's register
// numbers at no cost at run time.
constexpr int kRegModeId = rowRegister("ModeId");
constexpr int kRegCameraId = rowRegister("CameraId");
constexpr int kRegHorizontalPhase = rowRegister("HorizontalPhase");
// Areas and masks lie 16 registers apart: area 2 is reached at this base + 32.
constexpr int kRegAreaState = rowRegister("VMDAreaState");        // + 16 x area
constexpr int kRegAreaSensitivity = rowRegister("VMDSensitivity");
constexpr int kRegAreaEdges = rowRegister("VMDArea");             // + edge + 16 x area
constexpr int kRegAreaText = rowRegister("OSDAlarmText");
constexpr int kRegBLCEdges = rowRegister("BLCArea");              // + edge
constexpr int kRegMask = rowRegister("PrivacyMask");              // + 16 x mask
constexpr int kRegMaskOutline = rowRegister("PrivacyMaskOutline");  // + corner or edge + 16 x mask
constexpr int kRegMaskPattern = rowRegister("PrivacyZonePatternsArea");
constexpr int kRegMaskMosaic = rowRegister("PrivacyMosaic");
// The live motion level of an area (+ 16 x area), no setting.
constexpr int kRegAreaLevel = 0x200;

// Callers test the index before they select a mode, so a bad index sends nothing and leaves the
// camera's selected mode as it was. The accepted range is also the size of the motion flag array.
bool validArea(int area) { return area >= 0 && area < CCameraAdapter::kMotionAreas; }
bool validMask(int mask) { return mask >= 0 && mask < CCameraAdapter::kPrivacyMasks; }

// Without a sink from the shell: lines to the status log, nothing else.
class DefaultSink : public ICameraEventSink
{
public:
    explicit DefaultSink(const CServices& services) : m_services(services) {}
    bool MainDialogExists() override { return m_services.HasMainDialog(); }
    // A message with a non-zero active mode therefore counts as a change under this sink, which is
    // harmless because its SelectControlPage does nothing.
    int OnlineCurrentMode() override { return 0; }
    void SelectControlPage() override {}
    void AddStatusLine(const CString& line) override { m_services.PostStatusLine(line); }
    void ShowMotionState(bool) override {}
    void ShowAlarmState(bool) override {}
    void ResetCameraPageValue() override {}

private:
    CServices m_services;
};


} // namespace


// The default sink is built after the base class, whose Services() it needs, and exists for the
// adapter's whole life.
CCameraAdapter::CCameraAdapter(CMessageQueue* queue)
    : CCameraFamilyAdapter(queue), m_pDefaultSink(std::make_unique<DefaultSink>(Services()))
{
}

CCameraAdapter::~CCameraAdapter() = default;

// An installed sink takes precedence and passing null to SetEventSink brings the default back, so
// the result is never null. The adapter does not own an installed sink: whoever installs it must
// keep it alive until it is replaced.
ICameraEventSink* CCameraAdapter::sink() { return m_pSink ? m_pSink : m_pDefaultSink.get(); }

bool CCameraAdapter::autoSelect(int mode, int group)
{
    // The access of a mode whose selection the camera refused would land in whichever mode was
    // selected before: it fails and touches nothing. Mode 0 keeps going after a failed selection.
    if (!AutoModeSelect)
        return true;
    // The selection is attempted for mode 0 too, only its failure is ignored. A refused mode 3
    // gives false, a refused mode 0 gives true.
    return SelectMode(mode, group) || mode < 1;
}

// modeGroup is where the mode is selected and group is where the register lives. They are separate
// parameters because a selection counts per group.
bool CCameraAdapter::writeModeRegister(int mode, int modeGroup, int reg, int group, int value)
{
    if (!autoSelect(mode, modeGroup))
        return false;
    return WriteRegister(reg, group, value);
}

// A failed selection returns before the read, so the caller's value is left untouched in that
// case.
bool CCameraAdapter::readModeRegister(int mode, int modeGroup, int reg, int group, int* value, bool isSigned)
{
    if (!autoSelect(mode, modeGroup))
        return false;
    return isSigned ? ReadSigned(reg, group, value) : ReadRegister(reg, group, value);
}

// A row's modeGroup doubles as a flag: zero means the register is common to all modes and the mode
// argument is ignored, anything else names the group in which to select the mode.
bool CCameraAdapter::writeRow(const RegisterInfo& row, int mode, int value)
{
    if (row.modeGroup)
        return writeModeRegister(mode, row.modeGroup, row.reg, row.group, value);
    return WriteRegister(row.reg, row.group, value);
}

// Follows the same rule as writeRow, and the row also decides whether the raw value is read as
// signed.
bool CCameraAdapter::readRow(const RegisterInfo& row, int mode, int* value)
{
    if (row.modeGroup)
        return readModeRegister(mode, row.modeGroup, row.reg, row.group, value, row.isSigned);
    return row.isSigned ? ReadSigned(row.reg, row.group, value) : ReadRegister(row.reg, row.group, value);
}

// Reads count consecutive registers, four for edges and eight for mask corners, so out must have
// room for count values. On false some entries may already be filled, so the array must not be
// used as a whole.
bool CCameraAdapter::readFour(int firstReg, int group, int* out, int count, int type)
{
    // Every read is issued, each counting its own failure; the result needs all of them.
    bool ok = true;
    // The read stands to the left of && so that it still runs once ok is false. With the operands
    // swapped, the first failure would skip the remaining registers.
    for (int i = 0; i < count; ++i)
        ok = ReadRegister(firstReg + i, group, &out[i], type) && ok;
    return ok;
}

// --- Plain settings --------------------------------------------------------------------------

namespace {
// The name is the stem of the generated method, turned into a string by the macros below, so a
// method and its table row cannot drift apart.
consteval const RegisterInfo& cameraRow(std::string_view name) { return RegisterRow(kCameraRegisters, name); }
} // namespace

// A setting's setter and getter reach the register of the row named like them.
#define VIMCO_CAMERA_ACCESS_Mode(Stem)                                                                   \
    bool CCameraAdapter::Set##Stem(int mode, int value) { return writeRow(cameraRow(#Stem), mode, value); } \
    bool CCameraAdapter::Get##Stem(int mode, int* value) { return readRow(cameraRow(#Stem), mode, value); }
// Passes 0 as the mode because these shapes have no mode parameter; writeRow and readRow look at
// it only for a row with a mode group.
#define VIMCO_CAMERA_ACCESS_Common(Stem)                                                                 \
    bool CCameraAdapter::Set##Stem(int value) { return writeRow(cameraRow(#Stem), 0, value); }           \
    bool CCameraAdapter::Get##Stem(int* value) { return readRow(cameraRow(#Stem), 0, value); }
#define VIMCO_CAMERA_ACCESS_GetOnly(Stem)                                                                \
    bool CCameraAdapter::Get##Stem(int* value) { return readRow(cameraRow(#Stem), 0, value); }
#define VIMCO_CAMERA_ACCESS_SetOnly(Stem)                                                                \
    bool CCameraAdapter::Set##Stem(int value) { return writeRow(cameraRow(#Stem), 0, value); }
// Shapes that differ in the table but need the same accessors are aliases of one macro.
#define VIMCO_CAMERA_ACCESS_ModeNoIndex VIMCO_CAMERA_ACCESS_Mode
#define VIMCO_CAMERA_ACCESS_Register VIMCO_CAMERA_ACCESS_Common
#define VIMCO_CAMERA_ACCESS_Command VIMCO_CAMERA_ACCESS_Common
// The empty shapes generate nothing because their accessors need an area, mask, edge or text
// argument and are written by hand below. They must still be defined, since a table row of such a
// shape would otherwise expand to an unknown name.
#define VIMCO_CAMERA_ACCESS_Area(Stem)
#define VIMCO_CAMERA_ACCESS_ModeText(Stem)
#define VIMCO_CAMERA_ACCESS_Text(Stem)
#define VIMCO_CAMERA_ACCESS_AreaValue(Stem)
#define VIMCO_CAMERA_ACCESS_AreaRect(Stem)
#define VIMCO_CAMERA_ACCESS_AreaText(Stem)
#define VIMCO_CAMERA_ACCESS_MaskValue(Stem)
#define VIMCO_CAMERA_ACCESS_MaskOutline(Stem)
// Only Stem and shape are used: the shape is pasted onto the prefix to pick one of the macros
// above. A row with shape Common and stem X gives SetX(int) and GetX(int*).
#define VIMCO_CAMERA_ACCESS(Stem, field, key, caption, shape, group, reg, sign, select, up, down, store, steps, ...) \
    VIMCO_CAMERA_ACCESS_##shape(Stem)
// Defines the accessors for the whole table. The header expands the same table into declarations
// with its own set of shape macros, so a new shape has to be added in both places with matching
// signatures.
VIMCO_CAMERA_SETTINGS(VIMCO_CAMERA_ACCESS)
#undef VIMCO_CAMERA_ACCESS
#undef VIMCO_CAMERA_ACCESS_Mode
#undef VIMCO_CAMERA_ACCESS_ModeNoIndex
#undef VIMCO_CAMERA_ACCESS_Common
#undef VIMCO_CAMERA_ACCESS_Register
#undef VIMCO_CAMERA_ACCESS_Command
#undef VIMCO_CAMERA_ACCESS_GetOnly
#undef VIMCO_CAMERA_ACCESS_SetOnly
#undef VIMCO_CAMERA_ACCESS_Area
#undef VIMCO_CAMERA_ACCESS_ModeText
#undef VIMCO_CAMERA_ACCESS_Text
#undef VIMCO_CAMERA_ACCESS_AreaValue
#undef VIMCO_CAMERA_ACCESS_AreaRect
#undef VIMCO_CAMERA_ACCESS_AreaText
#undef VIMCO_CAMERA_ACCESS_MaskValue
#undef VIMCO_CAMERA_ACCESS_MaskOutline

bool CCameraAdapter::SetModeId(int mode, const char* text)
{
    if (!autoSelect(mode, kCameraGroup))
        return false;
    return WriteText(kRegModeId, kCameraGroup, text);
}

bool CCameraAdapter::GetModeId(int mode, char* buffer, int size)
{
    if (!autoSelect(mode, kCameraGroup))
        return false;
    // Asks for 11 at most, the ten characters plus terminator, and for less if the buffer is
    // smaller: size 32 gives 11, size 8 gives 8.
    return ReadText(kRegModeId, kCameraGroup, buffer, size < 11 ? size : 11);
}

bool CCameraAdapter::SetCameraId(const char* text) { return WriteText(kRegCameraId, kSystemGroup, text); }

bool CCameraAdapter::GetCameraId(char* buffer, int size)
{
    // The camera's name is not per mode, so no selection precedes it. The limit of 18 is 17
    // characters plus terminator.
    return ReadText(kRegCameraId, kSystemGroup, buffer, size < 18 ? size : 18);
}

// Writes the register directly instead of through its table row, so autoSelect is not involved.
bool CCameraAdapter::SetHorizontalPhaseValue(int value)
{
    return WriteRegister(kRegHorizontalPhase, kCameraGroup, value);
}

// Reads as signed whatever the table row says about the sign.
bool CCameraAdapter::GetHorizontalPhaseSigned(int* value)
{
    return ReadSigned(kRegHorizontalPhase, kCameraGroup, value);
}

// --- Indexed and compound -----------------------------------------------------------------------

bool CCameraAdapter::SetVMDAreaState(int mode, int area, int value)
{
    // The && stops at a bad area before any request goes out. Area 3 is written at the base
    // register + 48.
    return validArea(area) && writeModeRegister(mode, kMotionGroup, kRegAreaState + 16 * area, kMotionGroup, value);
}

bool CCameraAdapter::GetVMDAreaState(int mode, int area, int* value)
{
    return validArea(area) &&
           readModeRegister(mode, kMotionGroup, kRegAreaState + 16 * area, kMotionGroup, value, false);
}

bool CCameraAdapter::SetVMDSensitivity(int mode, int area, int value)
{
    return validArea(area) &&
           writeModeRegister(mode, kMotionGroup, kRegAreaSensitivity + 16 * area, kMotionGroup, value);
}

bool CCameraAdapter::GetVMDSensitivity(int mode, int area, int* value)
{
    return validArea(area) &&
           readModeRegister(mode, kMotionGroup, kRegAreaSensitivity + 16 * area, kMotionGroup, value, false);
}

bool CCameraAdapter::SetVMDAreaEdge(int mode, int area, int edge, int value)
{
    // Both indexes are checked because they are added into one register number: edge 2 of area 1
    // is base + 18, and a larger edge would reach a register that is not an edge of this area.
    if (!validArea(area) || edge < 0 || edge > 3)
        return false;
    return writeModeRegister(mode, kMotionGroup, kRegAreaEdges + edge + 16 * area, kMotionGroup, value);
}

bool CCameraAdapter::GetVMDArea(int mode, int area, int edges[4])
{
    if (!validArea(area))
        return false;
    // One selection serves all four reads that follow.
    if (!autoSelect(mode, kMotionGroup))
        return false;
    return readFour(kRegAreaEdges + 16 * area, kMotionGroup, edges, 4, RequestType::Read);
}

bool CCameraAdapter::GetVMDAreaLimits(int mode, int area, int edges[4])
{
    if (!validArea(area))
        return false;
    if (!autoSelect(mode, kMotionGroup))
        return false;
    // Uses the same registers as GetVMDArea; only the request type ReadAlt makes the camera answer
    // with the limits instead of the current edges.
    return readFour(kRegAreaEdges + 16 * area, kMotionGroup, edges, 4, RequestType::ReadAlt);
}

bool CCameraAdapter::GetVMDAreaLevel(int mode, int area, int* value)
{
    // These are the registers 0x200 to 0x230, the same ones whose unsolicited messages
    // OnDeviceMessage treats as motion.
    return validArea(area) &&
           readModeRegister(mode, kMotionGroup, kRegAreaLevel + 16 * area, kMotionGroup, value, false);
}

bool CCameraAdapter::SendVMDAreaCommand(int mode, int area)
{
    if (!validArea(area))
        return false;
    if (!autoSelect(mode, kMotionGroup))
        return false;
    // Addresses the live level register of the area, but as a command without a value.
    return SendCommand(kRegAreaLevel + 16 * area, kMotionGroup, RequestType::Command);
}

// The alarm texts live in the motion group but belong to the mode selected in the camera group:
// selecting the mode in the motion group would leave the text in whatever mode the camera group
// had last.
bool CCameraAdapter::SetOSDAlarmText(int mode, int area, const char* text)
{
    if (!validArea(area))
        return false;
    if (!autoSelect(mode, kCameraGroup))
        return false;
    return WriteText(kRegAreaText + 16 * area, kMotionGroup, text);
}

bool CCameraAdapter::GetOSDAlarmText(int mode, int area, char* buffer, int size)
{
    if (!validArea(area))
        return false;
    // Selects in the camera group just as the setter does, so that it reads back the text the
    // setter wrote for this mode.
    if (!autoSelect(mode, kCameraGroup))
        return false;
    return ReadText(kRegAreaText + 16 * area, kMotionGroup, buffer, size < 18 ? size : 18);
}

bool CCameraAdapter::SetBLCAreaEdge(int mode, int edge, int value)
{
    if (edge < 0 || edge > 3)
        return false;
    // There is a single backlight area per mode, so the edge is the only offset.
    return writeModeRegister(mode, kCameraGroup, kRegBLCEdges + edge, kCameraGroup, value);
}

bool CCameraAdapter::GetBLCArea(int mode, int edges[4])
{
    if (!autoSelect(mode, kCameraGroup))
        return false;
    return readFour(kRegBLCEdges, kCameraGroup, edges, 4, RequestType::Read);
}

bool CCameraAdapter::GetBLCAreaLimits(int mode, int edges[4])
{
    if (!autoSelect(mode, kCameraGroup))
        return false;
    return readFour(kRegBLCEdges, kCameraGroup, edges, 4, RequestType::ReadAlt);
}

// Privacy masks are common to all modes: none of the mask accessors selects a mode. Mask 14, the
// last one, lies at the base + 224.
bool CCameraAdapter::SetPrivacyMask(int mask, int value)
{
    return validMask(mask) && WriteRegister(kRegMask + 16 * mask, kCameraGroup, value);
}

bool CCameraAdapter::GetPrivacyMask(int mask, int* value)
{
    return validMask(mask) && ReadRegister(kRegMask + 16 * mask, kCameraGroup, value);
}

bool CCameraAdapter::SetPrivacyMaskEdge(int mask, int edge, int value)
{
    if (!validMask(mask) || edge < 0 || edge > 3)
        return false;
    // Edges use the first four of the outline registers that SetPrivacyMaskCorner also writes.
    // Edge 2 and coordinate 2 of a mask are the same register, so the two views overwrite each
    // other.
    return WriteRegister(kRegMaskOutline + edge + 16 * mask, kCameraGroup, value);
}

bool CCameraAdapter::GetPrivacyMaskRect(int mask, int edges[4])
{
    return validMask(mask) && readFour(kRegMaskOutline + 16 * mask, kCameraGroup, edges, 4, RequestType::Read);
}

bool CCameraAdapter::SetPrivacyMaskCorner(int mask, int coordinate, int value)
{
    // Eight coordinates, numbered 0 to 7, fit within the 16 registers between one mask and the
    // next.
    if (!validMask(mask) || coordinate < 0 || coordinate > 7)
        return false;
    return WriteRegister(kRegMaskOutline + coordinate + 16 * mask, kCameraGroup, value);
}

bool CCameraAdapter::GetPrivacyMaskCorners(int mask, int coordinates[8])
{
    // Despite its name, readFour reads as many registers as it is told, here all eight
    // coordinates.
    return validMask(mask) && readFour(kRegMaskOutline + 16 * mask, kCameraGroup, coordinates, 8, RequestType::Read);
}

bool CCameraAdapter::SetPrivacyZonePatternsArea(int mask, int value)
{
    return validMask(mask) && WriteRegister(kRegMaskPattern + 16 * mask, kCameraGroup, value);
}

bool CCameraAdapter::GetPrivacyZonePatternsArea(int mask, int* value)
{
    return validMask(mask) && ReadRegister(kRegMaskPattern + 16 * mask, kCameraGroup, value);
}

bool CCameraAdapter::SetPrivacyMosaic(int mask, int value)
{
    return validMask(mask) && WriteRegister(kRegMaskMosaic + 16 * mask, kCameraGroup, value);
}

bool CCameraAdapter::GetPrivacyMosaic(int mask, int* value)
{
    return validMask(mask) && ReadRegister(kRegMaskMosaic + 16 * mask, kCameraGroup, value);
}

// --- Modes and system ---------------------------------------------------------------------------

bool CCameraAdapter::SelectMode(int mode, int group)
{
    const bool ok = WriteRegister(kRegModeSelect, group, mode);
    // Remembered only after a successful write, so it stays at the last mode the camera accepted.
    // Slot 1 is the motion group; any other group lands in slot 0. autoSelect does not consult
    // this value and sends the selection each time.
    if (ok)
        m_selectedMode[group == kMotionGroup ? 1 : 0] = mode;
    return ok;
}

// Asks the camera, whereas SelectedMode returns what this adapter remembers. Only the camera
// group's selection is read.
bool CCameraAdapter::GetSelectedMode(int* mode) { return ReadRegister(kRegModeSelect, kCameraGroup, mode); }
// The active mode is a different register from the mode selection: changing it does not change
// which mode the per-mode accessors reach, nor m_selectedMode.
bool CCameraAdapter::SetCurrentMode(int mode) { return WriteRegister(kRegActiveMode, kCameraGroup, mode); }
bool CCameraAdapter::GetCurrentMode(int* mode) { return ReadRegister(kRegActiveMode, kCameraGroup, mode); }

bool CCameraAdapter::SendModeCommand(int value)
{
    // Same register and value layout as SetCurrentMode, but sent with the type Command rather than
    // as a plain write.
    return WriteRegister(kRegActiveMode, kCameraGroup, value, RequestType::Command);
}

bool CCameraAdapter::CommitModes() { return SendCommand(kRegActiveMode, kCameraGroup, RequestType::Command2); }

bool CCameraAdapter::SetModeTransfer(int value, int group) { return WriteRegister(kRegModeTransfer, group, value); }

bool CCameraAdapter::EnterMenu(int value) { return WriteRegister(kRegMenu, kSystemGroup, value, RequestType::Command); }

bool CCameraAdapter::RestoreFactoryDefaults()
{
    return SendCommand(kRegFactoryDefaults, kSystemGroup, RequestType::Command);
}

// --- Control commands -----------------------------------------------------------------------------

bool CCameraAdapter::sendControl(int reg, int group, int type, const BYTE* payload, int count)
{
    // The sink decides whether a main dialog exists, so a sink that answers false blocks the
    // control commands here, and callers see the same false as for a failed send.
    if (!sink()->MainDialogExists())
        return false;
    return SendData(reg, group, payload, count, type);
}

bool CCameraAdapter::SendControlCommand(int reg, int type, int value)
{
    // High byte first, the order in which OnDeviceMessage also reads its values: 0x1234 becomes
    // 0x12, 0x34. Bits above the sixteenth are dropped.
    const BYTE word[2] = {BYTE(value >> 8), BYTE(value)};
    // The 24-bit form, for example 0x010203 as 0x01, 0x02, 0x03.
    const BYTE speed[3] = {BYTE(value >> 16), BYTE(value >> 8), BYTE(value)};
    switch (reg) {
    case kRegCameraKey: return sendControl(reg, kSystemGroup, type, word, 2);
    case kRegMotion:
        // The request type sets the payload length: a pan/tilt speed needs three bytes, other
        // motion commands two.
        return type == RequestType::Command5 ? sendControl(reg, kPtzGroup, type, speed, 3)
                                             : sendControl(reg, kPtzGroup, type, word, 2);
    case kRegFocus:
    case kRegIris: return sendControl(reg, kCameraGroup, type, word, 2);
    default: return false;
    }
}

// The action is not part of the payload; KeyPress or KeyRelease is itself the request type, and
// the key travels as the 16-bit value.
bool CCameraAdapter::SendCameraKey(int key, int action) { return SendControlCommand(kRegCameraKey, action, key); }

bool CCameraAdapter::SendMotionCommand(int value)
{
    return SendControlCommand(kRegMotion, RequestType::StatusRead, value);
}

bool CCameraAdapter::SendPanTiltSpeed(int value)
{
    return SendControlCommand(kRegMotion, RequestType::Command5, value);
}

bool CCameraAdapter::SendLensCommand(int value, int lens)
{
    switch (lens) {
    case 1: return SendControlCommand(kRegFocus, RequestType::StatusRead, value);
    // Lens 2 shares the motion register, so this sends the same request as SendMotionCommand with
    // this value.
    case 2: return SendControlCommand(kRegMotion, RequestType::StatusRead, value);
    case 3: return SendControlCommand(kRegIris, RequestType::StatusRead, value);
    default: return false;
    }
}

bool CCameraAdapter::SendWiperCommand(int, int action)
{
    // Plain register writes that do not pass through sendControl, so they do not depend on a main
    // dialog. The first argument is ignored.
    switch (action) {
    case 4: return WriteRegister(kRegWiper, kCameraGroup, 1);
    case 5: return WriteRegister(kRegWasher, kCameraGroup, 1);
    case 6: return WriteRegister(kRegWiper, kCameraGroup, 0);
    default: return false;
    }
}

// --- Cable compensation -----------------------------------------------------------------------------

bool CCameraAdapter::SendCableCompStart()
{
    // Sends the device's own address as the value. WaitCableCompResult later asks for the result
    // under that same address, so this call must come first.
    return WriteRegister(kRegCableComp, kSystemGroup, DeviceAddress(), RequestType::Command);
}

bool CCameraAdapter::WaitCableCompResult(int* measured)
{
    // Blocks the calling thread. The pause also follows the last failed poll, so giving up takes
    // at least ten pauses of one second.
    for (int poll = 0; poll < kCableCompPolls; ++poll) {
        if (ReadCableCompResult(DeviceAddress(), measured))
            return true;
        Sleep(kCableCompPauseMs);
    }
    return false;
}

bool CCameraAdapter::ConvertCableLength(int cableType, int measured, int* level)
{
    // Type 0 is "Off": no compensation, so no level follows from a measurement (a raw reading
    // taken as the level would be far too high and can cut the camera's communication).
    if (cableType == 0)
        return false;
    int result;
    // Divisions drop the fraction. A reading of 400 gives 10 for type 2, 6 for type 3 (400 / 63.3
    // = 6.3) and 3 for type 1 or any other type.
    switch (cableType) {
    case 2: result = measured / 40; break;
    case 3: result = int(measured / 63.3); break;
    default: result = measured / 120; break;
    }
    // 15 is the highest level returned: a reading of 640 with type 2 gives 16 and is cut to 15.
    if (result > 15)
        result = 15;
    // level may be null; the call then only tells whether the cable type has a level at all.
    if (level)
        *level = result;
    return true;
}

// --- Firmware ---------------------------------------------------------------------------------------


bool CCameraAdapter::QueryFirmwareType(int* type)
{
    // The order of the requests matters: kOpen goes first, then kHigh and kLow, each followed by
    // its own ReceiveData before the next one is sent.
    static const BYTE kOpen[7] = {0x06, 0x07, 0x02, 0x28, 0x00, 0x5A, 0x5A};
    static const BYTE kHigh[7] = {0x06, 0x07, 0x01, 0x00, 0x00, 0x09, 0x00};
    static const BYTE kLow[7] = {0x06, 0x07, 0x01, 0x00, 0x00, 0x0A, 0x00};
    // Each answer is waited for (ReceiveData), not slept for: a slow link has its whole reply limit.
    BYTE reply[16] = {};
    // kOpen is sent without collecting an answer; only the two queries are paired with
    // ReceiveData.
    if (!SendData(kRegFirmwareQuery, kSystemGroup, kOpen, 7, RequestType::Command) ||
        !SendQuery(kRegFirmwareQuery, kSystemGroup, kHigh, 7, RequestType::Command))
        return false;
    if (!ReceiveData(kRegFirmwareQuery, kSystemGroup, reply, sizeof reply))
        return false;
    // Each answer carries one half of the type in its byte 6. The buffers start zeroed, so that
    // byte has a defined value even if fewer bytes are filled in.
    const int high = reply[6];
    if (!SendQuery(kRegFirmwareQuery, kSystemGroup, kLow, 7, RequestType::Command))
        return false;
    BYTE replyLow[16] = {};
    if (!ReceiveData(kRegFirmwareQuery, kSystemGroup, replyLow, sizeof replyLow))
        return false;
    if (type)
        *type = (high << 8) | replyLow[6];
    return true;
}

bool CCameraAdapter::readDeviceFirmwareType(bool withLoader, int* value)
{
    // This register is read even when the loader's is wanted. The second read then replaces the
    // value, and a failure of either makes the whole call fail.
    if (!ReadRegister(kRegFirmwareType, kSystemGroup, value))
        return false;
    // From the boot loader the type register of the loader counts.
    if (withLoader && !ReadRegister(kRegLoaderType, kSystemGroup, value))
        return false;
    return true;
}

bool CCameraAdapter::MatchesFirmwareModel(const CString& path)
{
    // The callback compares the high byte of the device's type register with the model byte of the
    // image, so a type of 0x1234 needs an image byte of 0x12. If the type cannot be read, the
    // callback reports no match.
    return camerafw::ImageMatchesDevice(FirmwareChecksEnabled(), path, [this](const std::vector<BYTE>& bytes) {
        int value = 0;
        return readDeviceFirmwareType(m_bBootloaderMode, &value) &&
               ((value >> 8) & 0xFF) == camerafw::ImageModelByte(bytes);
    });
}


// --- Events -------------------------------------------------------------------------------------------

bool CCameraAdapter::OnDeviceMessage(const BYTE* data, int group, int length)
{
    // Five bytes are the minimum because the value ends at data[4]. Messages that are ignored also
    // return true, as does every other path here.
    if (!data || length < 5 || !m_pQueue || m_pQueue->IsRefused())
        return true;
    // Register and value are both high byte first: 0x02, 0x10, a byte not used here, 0x00, 0x05
    // means register 0x210 with value 5.
    const int reg = (data[0] << 8) | data[1];
    const int value = (data[3] << 8) | data[4];
    ICameraEventSink* s = sink();
    const bool dialog = s->MainDialogExists();

    // The group must be tested along with the register, since 0x200 is the active mode in the
    // camera group but the level of area 0 in the motion group.
    if (group == kCameraGroup && reg == kRegActiveMode) {
        // A message that repeats the mode already held in the online settings does not move the
        // user to another page.
        if (dialog && value != s->OnlineCurrentMode())
            s->SelectControlPage();
    } else if (group == kMotionGroup && reg >= 0x200 && reg <= 0x230 && (reg & 0x0F) == 0) {
        // The condition above lets through only 0x200, 0x210, 0x220 and 0x230, so the result is 0
        // to 3 and stays inside m_motionReported.
        const int area = (reg - 0x200) / 16;
        if (value != 0) {
            // One line per burst of motion: an area is reported again only after it went quiet.
            const bool reported = m_motionReported[area].exchange(true);
            // The flag has been set by now, dialog or not: motion that began without a dialog adds
            // no status line until the area has gone quiet and moved again. The exchange sets the
            // flag and returns its old value in one step, so two messages at once cannot both add
            // a line.
            if (dialog) {
                if (!reported) {
                    CString line;
                    // Areas count from 0 here but from 1 in the text, so area 0 is shown as 1.
                    line.Format(textOf(IDS_MOTION_DETECTED, "Motion is detected, area %d."), area + 1);
                    s->AddStatusLine(line);
                }
                // Called for each non-zero level, not just the first of a burst.
                s->ShowMotionState(true);
            }
        } else {
            // A zero level arms the area for its next status line.
            m_motionReported[area] = false;
        }
    } else if (group == kAlarmGroup && reg == kRegAlarmInput && value != 0) {
        if (dialog) {
            s->AddStatusLine(textOf(IDS_ALARM_DETECTED, "External alarm is detected."));
            s->ShowAlarmState(true);
        }
    }
    // Runs whether or not a main dialog exists, so an installed sink must cope with this call
    // without one.
    if (group == kSystemGroup && reg == kRegMenu && value == 0)
        s->ResetCameraPageValue();
    return true;
}
