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

constexpr UINT IDS_MOTION_DETECTED = 888;
constexpr UINT IDS_ALARM_DETECTED = 887;

constexpr BYTE kQueryTypeHigh[CCalyxAdapter::kModuleMessageSize] = {0x06, 0x07, 0x01, 0x00, 0x00, 0x09, 0x00};
constexpr BYTE kQueryTypeLow[CCalyxAdapter::kModuleMessageSize] = {0x06, 0x07, 0x01, 0x00, 0x00, 0x0A, 0x00};
constexpr BYTE kAdjustSetting[CCalyxAdapter::kModuleMessageSize] = {0x06, 0x07, 0x02, 0x00, 0x00, 0x0A, 0x20};
constexpr BYTE kAdjustNeeded = 0x18;

CString textOf(UINT id, const char* fallback)
{
    CString text = LoadStringById(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

} // namespace


CCalyxAdapter::CCalyxAdapter(CMessageQueue* queue, IDeviceSessionLink* session)
    : CCameraFamilyAdapter(queue), m_pSession(session), m_defaultSink(Services())
{
}

CDeviceEventSink& CCalyxAdapter::sink() const { return m_pSink ? *m_pSink : m_defaultSink; }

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
    return SelectMode(mode, group) || mode < 1;
}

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

bool CCalyxAdapter::writeRow(const RegisterInfo& row, int mode, int value)
{
    if (row.modeGroup)
        return writeMode(mode, row.modeGroup, row.reg, row.group, value);
    return WriteValue(row.reg, row.group, value);
}

bool CCalyxAdapter::readRow(const RegisterInfo& row, int mode, int* value)
{
    if (row.modeGroup)
        return readMode(mode, row.modeGroup, row.reg, row.group, value, row.isSigned);
    return row.isSigned ? ReadSigned(row.reg, row.group, value) : ReadRegister(row.reg, row.group, value);
}

bool CCalyxAdapter::readFour(int firstReg, int group, int* e0, int* e1, int* e2, int* e3)
{
    // Every read is made, each counting its own failure; the result needs all four.
    int* outs[4] = {e0, e1, e2, e3};
    bool ok = true;
    for (int i = 0; i < 4; ++i)
        ok = ReadRegister(firstReg + i, group, outs[i]) && ok;
    return ok;
}

// --- Settings ------------------------------------------------------------------------------------

namespace {
consteval const RegisterInfo& calyxRow(std::string_view name) { return RegisterRow(kCalyxRegisters, name); }
} // namespace

// A setting's setter and getter reach the register of the row named like them.
#define CALYX_MODE_SETTING(Name)                                                                         \
    bool CCalyxAdapter::Set##Name(int mode, int value)                                                   \
    {                                                                                                    \
        static_assert(calyxRow(#Name).modeGroup != 0);                                                   \
        return writeRow(calyxRow(#Name), mode, value);                                                   \
    }                                                                                                    \
    bool CCalyxAdapter::Get##Name(int mode, int* value) { return readRow(calyxRow(#Name), mode, value); }
#define CALYX_SETTING(Name)                                                                              \
    bool CCalyxAdapter::Set##Name(int value)                                                             \
    {                                                                                                    \
        static_assert(calyxRow(#Name).modeGroup == 0);                                                   \
        return writeRow(calyxRow(#Name), 0, value);                                                      \
    }                                                                                                    \
    bool CCalyxAdapter::Get##Name(int* value) { return readRow(calyxRow(#Name), 0, value); }

CALYX_MODE_SETTING(ALCLevel)
CALYX_MODE_SETTING(ALCSpeed)
CALYX_MODE_SETTING(PeakAverage)
CALYX_MODE_SETTING(Shutter)
CALYX_MODE_SETTING(FixedShutter)
CALYX_MODE_SETTING(SensitivityUp)
CALYX_MODE_SETTING(DefaultShutter)
CALYX_MODE_SETTING(Gain)
CALYX_MODE_SETTING(FixedGain)
CALYX_MODE_SETTING(MaxGain)
CALYX_MODE_SETTING(Lunex)
CALYX_MODE_SETTING(DayNightColor)
CALYX_MODE_SETTING(DayNightPriority)
CALYX_MODE_SETTING(DayNightSwitchLevel)
CALYX_MODE_SETTING(DayNightIRContrast)
CALYX_MODE_SETTING(DayNightMonoBurst)
CALYX_MODE_SETTING(BLCMode)
CALYX_MODE_SETTING(BLCLevel)
CALYX_MODE_SETTING(AutoBlack)
CALYX_MODE_SETTING(BlackLevel)
CALYX_MODE_SETTING(Contour)
CALYX_MODE_SETTING(ContourLevel)
CALYX_MODE_SETTING(DynamicNoiseReduction)
CALYX_MODE_SETTING(WhiteBalance)
CALYX_MODE_SETTING(ColorSpeed)
CALYX_MODE_SETTING(RGain)
CALYX_MODE_SETTING(BGain)
CALYX_MODE_SETTING(GGain)
CALYX_MODE_SETTING(Saturation)
CALYX_MODE_SETTING(AutoRedPaint)
CALYX_MODE_SETTING(AutoBluePaint)
CALYX_MODE_SETTING(HoldRedPaint)
CALYX_MODE_SETTING(HoldBluePaint)
CALYX_MODE_SETTING(DynamicRange)
CALYX_MODE_SETTING(WideDynamicRange)
CALYX_MODE_SETTING(QMXR)
bool CCalyxAdapter::SetAnalougueSystem(int mode, int value) { return writeRow(calyxRow("AnalougueSystem"), mode, value); }
bool CCalyxAdapter::GetAnalougueSystem(int mode, int* value) { return readRow(calyxRow("AnalougueSystem"), mode, value); }
CALYX_MODE_SETTING(WDRBLCMode)
CALYX_MODE_SETTING(VMDMode)
bool CCalyxAdapter::GetActualShutter(int* value) { return readRow(calyxRow("ActualShutter"), 0, value); }
bool CCalyxAdapter::GetActualAGC(int* value) { return readRow(calyxRow("ActualAGC"), 0, value); }
CALYX_SETTING(Synchronization)
CALYX_SETTING(VerticalPhase)
bool CCalyxAdapter::GetDetectedSync(int* value) { return readRow(calyxRow("DetectedSync"), 0, value); }
CALYX_SETTING(CurrentMode)
bool CCalyxAdapter::SetCopyMode(int value) { return writeRow(calyxRow("CopyMode"), 0, value); }
bool CCalyxAdapter::SetHeater(int value) { return writeRow(calyxRow("Heater"), 0, value); }
bool CCalyxAdapter::GetHeater(int* value) { return readRow(calyxRow("Heater"), 0, value); }
CALYX_SETTING(TPGPattern)
CALYX_SETTING(TPGActivate)
CALYX_SETTING(ShowCameraID)
CALYX_SETTING(Notch)
CALYX_SETTING(DisplayAGC)
CALYX_SETTING(DisplayShutter)
CALYX_SETTING(DisplayGamma)
CALYX_SETTING(DisplayWBPixels)
CALYX_SETTING(PrivacyZonePatterns)
CALYX_SETTING(CameraIdPosition)
CALYX_SETTING(ButtonsMode)
CALYX_SETTING(OSDFeedback)
CALYX_SETTING(Language)
CALYX_SETTING(DisplayMacAddress)
CALYX_SETTING(DisplayModeID)
CALYX_SETTING(TickerBar)
CALYX_SETTING(CameraIDBorder)

#undef CALYX_MODE_SETTING
#undef CALYX_SETTING

bool CCalyxAdapter::GetModeId(int mode, char* buffer, int size)
{
    if (!autoSelect(mode, kCameraGroup))
        return false;
    return ReadText(0x201, kCameraGroup, buffer, size < kModeIdChars ? size : kModeIdChars);
}

bool CCalyxAdapter::SetModeId(int mode, const char* text)
{
    if (!autoSelect(mode, kCameraGroup))
        return false;
    return WriteText(0x201, kCameraGroup, text);
}

bool CCalyxAdapter::SetBLCAreaEdge(int mode, int value, int edge)
{
    if (!autoSelect(mode, kCameraGroup))
        return false;
    if (edge < 0 || edge > 3)
        return false;
    return WriteValue(0x152 + edge, kCameraGroup, value);
}

bool CCalyxAdapter::GetBLCArea(int mode, int* edge0, int* edge1, int* edge2, int* edge3)
{
    if (!autoSelect(mode, kCameraGroup))
        return false;
    return readFour(0x152, kCameraGroup, edge0, edge1, edge2, edge3);
}

bool CCalyxAdapter::GetPrivacyMask(int n, int* value) { return ReadRegister(0x300 + 16 * n, kCameraGroup, value); }
bool CCalyxAdapter::SetPrivacyMask(int n, int value) { return WriteValue(0x300 + 16 * n, kCameraGroup, value); }

bool CCalyxAdapter::GetPrivacyMaskRect(int n, int* edge0, int* edge1, int* edge2, int* edge3)
{
    return readFour(0x301 + 16 * n, kCameraGroup, edge0, edge1, edge2, edge3);
}

bool CCalyxAdapter::SetPrivacyMaskEdge(int n, int value, int edge)
{
    if (edge < 0 || edge > 3)
        return false;
    return WriteValue(0x301 + edge + 16 * n, kCameraGroup, value);
}

bool CCalyxAdapter::GetCameraId(char* buffer, int size)
{
    return ReadText(0x150, kSystemGroup, buffer, size < kCameraIdChars ? size : kCameraIdChars);
}

bool CCalyxAdapter::SetCameraId(const char* text) { return WriteText(0x150, kSystemGroup, text); }

// --- Motion detection ------------------------------------------------------------------------------


bool CCalyxAdapter::GetVMDAreaLevel(int mode, int area, int* value)
{
    return readMode(mode, kMotionGroup, 0x200 + 16 * area, kMotionGroup, value, false);
}

bool CCalyxAdapter::SendVMDAreaCommand(int mode, int area)
{
    if (!autoSelect(mode, kMotionGroup))
        return false;
    return SendCommand(0x200 + 16 * area, kMotionGroup, RequestType::Command);
}

bool CCalyxAdapter::GetVMDAreaState(int mode, int area, int* value)
{
    return readMode(mode, kMotionGroup, 0x201 + 16 * area, kMotionGroup, value, false);
}

bool CCalyxAdapter::SetVMDAreaState(int mode, int area, int value)
{
    return writeMode(mode, kMotionGroup, 0x201 + 16 * area, kMotionGroup, value);
}

bool CCalyxAdapter::GetVMDArea(int mode, int area, int* edge0, int* edge1, int* edge2, int* edge3)
{
    if (!autoSelect(mode, kMotionGroup))
        return false;
    return readFour(0x202 + 16 * area, kMotionGroup, edge0, edge1, edge2, edge3);
}

bool CCalyxAdapter::SetVMDAreaEdge(int mode, int area, int value, int edge)
{
    if (!autoSelect(mode, kMotionGroup))
        return false;
    if (edge < 0 || edge > 3)
        return false;
    return WriteValue(0x202 + edge + 16 * area, kMotionGroup, value);
}

bool CCalyxAdapter::GetVMDSensitivity(int mode, int area, int* value)
{
    return readMode(mode, kMotionGroup, 0x206 + 16 * area, kMotionGroup, value, false);
}

bool CCalyxAdapter::SetVMDSensitivity(int mode, int area, int value)
{
    return writeMode(mode, kMotionGroup, 0x206 + 16 * area, kMotionGroup, value);
}

bool CCalyxAdapter::GetOSDAlarmText(int n, char* buffer, int size)
{
    return ReadText(0x207 + 16 * n, kMotionGroup, buffer, size < kCameraIdChars ? size : kCameraIdChars);
}

bool CCalyxAdapter::SetOSDAlarmText(int n, const char* text) { return WriteText(0x207 + 16 * n, kMotionGroup, text); }
bool CCalyxAdapter::GetOSDAlarmText(int n, int, char* buffer, int size) { return GetOSDAlarmText(n, buffer, size); }
bool CCalyxAdapter::SetOSDAlarmText(int n, int, const char* text) { return SetOSDAlarmText(n, text); }

// --- Commands ----------------------------------------------------------------------------------------

bool CCalyxAdapter::SelectMode(int mode, int group) { return WriteValue(kRegModeSelect, group, mode); }

bool CCalyxAdapter::SendCameraKey(int key, int action)
{
    if (!sink().MainDialogExists())
        return false;
    const BYTE payload[2] = {BYTE(key >> 8), BYTE(key)};
    return SendData(kRegCameraKey, kSystemGroup, payload, 2, action);
}

bool CCalyxAdapter::EnterMenu(int value) { return WriteRegister(kRegMenu, kSystemGroup, value, RequestType::Command); }

bool CCalyxAdapter::RestoreFactoryDefaults()
{
    return SendCommand(kRegFactoryDefaults, kSystemGroup, RequestType::Command);
}

bool CCalyxAdapter::CommitModes() { return SendCommand(kRegActiveMode, kCameraGroup, RequestType::Command2); }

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
    const BYTE payload[3] = {BYTE(code >> 16), BYTE(code >> 8), BYTE(code)};
    return SendData(kRegAuxCode, kSystemGroup, payload, 3, RequestType::Command);
}

// --- Camera module channel ---------------------------------------------------------------------------

bool CCalyxAdapter::sendModuleMessage(const BYTE* bytes)
{
    return SendData(kRegModuleChannel, kSystemGroup, bytes, kModuleMessageSize, RequestType::Command);
}

bool CCalyxAdapter::takeModuleAnswer(int* answer)
{
    Sleep(kModuleAnswerWaitMs);
    BYTE reply[kModuleMessageSize] = {};
    if (!ReceiveData(kRegModuleChannel, kSystemGroup, reply, kModuleMessageSize))
        return false;
    if (answer)
        *answer = reply[6];
    return true;
}

bool CCalyxAdapter::QueryModuleFirmwareType(int* type)
{
    int high = 0, low = 0;
    if (!sendModuleMessage(kCameraModuleUnlock) || !sendModuleMessage(kQueryTypeHigh) || !takeModuleAnswer(&high))
        return false;
    if (!sendModuleMessage(kQueryTypeLow) || !takeModuleAnswer(&low))
        return false;
    if (type)
        *type = (high << 8) | low;
    return true;
}

bool CCalyxAdapter::AdjustInternalSetting()
{
    int answer = 0;
    if (!sendModuleMessage(kCameraModuleUnlock) || !sendModuleMessage(kQueryTypeLow) || !takeModuleAnswer(&answer))
        return false;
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

bool CCalyxAdapter::deviceTypeValue(int* value)
{
    int read = 0;
    if (!readTypeRegister(&read))
        return false;
    *value = read & 0xFFFF;
    return true;
}

bool CCalyxAdapter::MatchesFirmwareModel(const CString& path) { return MatchesFirmwareType(path); }

// --- Unsolicited messages --------------------------------------------------------------------------------

bool CCalyxAdapter::OnDeviceMessage(const BYTE* data, int group, int length)
{
    // Only while the transport's link is up; a message too short for its value is dropped.
    if (!data || length < 5 || !m_pQueue || m_pQueue->IsRefused())
        return true;
    const int reg = (data[0] << 8) | data[1];
    const int value = (data[3] << 8) | data[4];
    CDeviceEventSink& s = sink();

    if (group == kCameraGroup && reg == kRegActiveMode) {
        s.SelectControlPage();
    } else if (group == kMotionGroup && reg >= 0x200 && reg < 0x200 + 16 * kMotionAreas && (reg & 0x0F) == 0) {
        const int area = (reg - 0x200) / 16;
        if (value != 0) {
            // One line per burst of motion: an area is reported again only after it went quiet.
            if (!m_motionReported[area].exchange(true)) {
                CString line;
                line.Format(textOf(IDS_MOTION_DETECTED, "Motion is detected, area %d."), area + 1);
                s.AddStatusLine(line);
            }
            s.ShowMotionState(true);
        } else {
            m_motionReported[area] = false;
        }
    } else if (group == kAlarmGroup && reg == 0x100) {
        if (value != 0) {
            s.AddStatusLine(textOf(IDS_ALARM_DETECTED, "External alarm is detected."));
            s.ShowAlarmState(true);
        }
    } else if (group == kSystemGroup && reg == kRegMenu) {
        // The camera closed its menu: the menu pages count their centre-key presses from 0 again.
        if (value == 0 && m_pSession)
            m_pSession->ResetCameraPageValue();
    }
    return true;
}
