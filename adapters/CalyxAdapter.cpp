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

// Motion areas already reported; one set for the whole process.
std::atomic<bool> g_motionReported[CCalyxAdapter::kMotionAreas];

CString textOf(UINT id, const char* fallback)
{
    CString text = LoadStringById(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

} // namespace

const CalyxRegisterInfo kCalyxRegisters[] = {
    {"ALCLevel", 0x100, 0x40, true, 0x40},
    {"ALCSpeed", 0x101, 0x40, false, 0x40},
    {"PeakAverage", 0x102, 0x40, true, 0x40},
    {"Shutter", 0x110, 0x40, false, 0x40},
    {"FixedShutter", 0x111, 0x40, false, 0x40},
    {"SensitivityUp", 0x112, 0x40, false, 0x40},
    {"DefaultShutter", 0x113, 0x40, false, 0x40},
    {"Gain", 0x130, 0x40, false, 0x40},
    {"FixedGain", 0x131, 0x40, false, 0x40},
    {"MaxGain", 0x132, 0x40, false, 0x40},
    {"Lunex", 0x133, 0x40, false, 0x40},
    {"DayNightColor", 0x140, 0x40, false, 0x40},
    {"DayNightPriority", 0x143, 0x40, false, 0x40},
    {"DayNightSwitchLevel", 0x144, 0x40, true, 0x40},
    {"DayNightIRContrast", 0x145, 0x40, false, 0x40},
    {"DayNightMonoBurst", 0x146, 0x40, false, 0x40},
    {"BLCMode", 0x150, 0x40, false, 0x40},
    {"BLCLevel", 0x151, 0x40, true, 0x40},
    {"AutoBlack", 0x160, 0x40, false, 0x40},
    {"BlackLevel", 0x161, 0x40, true, 0x40},
    {"Contour", 0x170, 0x40, false, 0x40},
    {"ContourLevel", 0x171, 0x40, true, 0x40},
    {"DynamicNoiseReduction", 0x180, 0x40, false, 0x40},
    {"WhiteBalance", 0x191, 0x40, false, 0x40},
    {"ColorSpeed", 0x192, 0x40, false, 0x40},
    {"RGain", 0x193, 0x40, true, 0x40},
    {"BGain", 0x194, 0x40, true, 0x40},
    {"GGain", 0x195, 0x40, true, 0x40},
    {"Saturation", 0x196, 0x40, true, 0x40},
    {"AutoRedPaint", 0x197, 0x40, true, 0x40},
    {"AutoBluePaint", 0x198, 0x40, true, 0x40},
    {"HoldRedPaint", 0x199, 0x40, true, 0x40},
    {"HoldBluePaint", 0x19A, 0x40, true, 0x40},
    {"DynamicRange", 0x210, 0x40, false, 0x40},
    {"WideDynamicRange", 0x260, 0x40, false, 0x40},
    {"QMXR", 0x290, 0x40, false, 0x40},
    {"AnalougueSystem", 0x2C0, 0x40, false, 0x40},
    {"WDRBLCMode", 0x2E0, 0x40, false, 0x40},
    {"ActualShutter", 0x115, 0x40, false, 0},
    {"ActualAGC", 0x134, 0x40, true, 0},
    {"Synchronization", 0x1A0, 0x40, false, 0},
    {"VerticalPhase", 0x1A1, 0x40, false, 0},
    {"DetectedSync", 0x1A5, 0x40, false, 0},
    {"CurrentMode", 0x200, 0x40, false, 0},
    {"CopyMode", 0x202, 0x40, false, 0},
    {"Heater", 0x230, 0x40, false, 0},
    {"TPGPattern", 0x2A1, 0x40, false, 0},
    {"TPGActivate", 0x2A2, 0x40, false, 0},
    {"ShowCameraID", 0x2A4, 0x40, false, 0},
    {"Notch", 0x2B0, 0x40, false, 0},
    {"DisplayAGC", 0x2D1, 0x40, false, 0},
    {"DisplayShutter", 0x2D2, 0x40, false, 0},
    {"DisplayGamma", 0x2D3, 0x40, false, 0},
    {"DisplayWBPixels", 0x2D4, 0x40, false, 0},
    {"PrivacyZonePatterns", 0x2F0, 0x40, false, 0},
    {"CameraIdPosition", 0x151, 0x20, false, 0},
    {"ButtonsMode", 0x192, 0x20, false, 0},
    {"OSDFeedback", 0x194, 0x20, false, 0},
    {"Language", 0x197, 0x20, false, 0},
    {"DisplayMacAddress", 0x19B, 0x20, false, 0},
    {"DisplayModeID", 0x19C, 0x20, false, 0},
    {"TickerBar", 0x19D, 0x20, false, 0},
    {"CameraIDBorder", 0x19E, 0x20, false, 0},
};
const int kCalyxRegisterCount = int(sizeof kCalyxRegisters / sizeof kCalyxRegisters[0]);

CCalyxAdapter::CCalyxAdapter(CMessageQueue* queue, IDeviceSessionLink* session) : CAppAdapter(queue), m_pSession(session) {}

CDeviceEventSink& CCalyxAdapter::sink() const { return m_pSink ? *m_pSink : CDeviceEventSink::Default(); }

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

bool CCalyxAdapter::SetALCLevel(int value, int mode) { return writeMode(mode, kCameraGroup, 0x100, kCameraGroup, value); }
bool CCalyxAdapter::GetALCLevel(int* value, int mode) { return readMode(mode, kCameraGroup, 0x100, kCameraGroup, value, true); }
bool CCalyxAdapter::SetALCSpeed(int value, int mode) { return writeMode(mode, kCameraGroup, 0x101, kCameraGroup, value); }
bool CCalyxAdapter::GetALCSpeed(int* value, int mode) { return readMode(mode, kCameraGroup, 0x101, kCameraGroup, value, false); }
bool CCalyxAdapter::SetPeakAverage(int value, int mode) { return writeMode(mode, kCameraGroup, 0x102, kCameraGroup, value); }
bool CCalyxAdapter::GetPeakAverage(int* value, int mode) { return readMode(mode, kCameraGroup, 0x102, kCameraGroup, value, true); }
bool CCalyxAdapter::SetShutter(int value, int mode) { return writeMode(mode, kCameraGroup, 0x110, kCameraGroup, value); }
bool CCalyxAdapter::GetShutter(int* value, int mode) { return readMode(mode, kCameraGroup, 0x110, kCameraGroup, value, false); }
bool CCalyxAdapter::SetFixedShutter(int value, int mode) { return writeMode(mode, kCameraGroup, 0x111, kCameraGroup, value); }
bool CCalyxAdapter::GetFixedShutter(int* value, int mode) { return readMode(mode, kCameraGroup, 0x111, kCameraGroup, value, false); }
bool CCalyxAdapter::SetSensitivityUp(int value, int mode) { return writeMode(mode, kCameraGroup, 0x112, kCameraGroup, value); }
bool CCalyxAdapter::GetSensitivityUp(int* value, int mode) { return readMode(mode, kCameraGroup, 0x112, kCameraGroup, value, false); }
bool CCalyxAdapter::SetDefaultShutter(int value, int mode) { return writeMode(mode, kCameraGroup, 0x113, kCameraGroup, value); }
bool CCalyxAdapter::GetDefaultShutter(int* value, int mode) { return readMode(mode, kCameraGroup, 0x113, kCameraGroup, value, false); }
bool CCalyxAdapter::SetGain(int value, int mode) { return writeMode(mode, kCameraGroup, 0x130, kCameraGroup, value); }
bool CCalyxAdapter::GetGain(int* value, int mode) { return readMode(mode, kCameraGroup, 0x130, kCameraGroup, value, false); }
bool CCalyxAdapter::SetFixedGain(int value, int mode) { return writeMode(mode, kCameraGroup, 0x131, kCameraGroup, value); }
bool CCalyxAdapter::GetFixedGain(int* value, int mode) { return readMode(mode, kCameraGroup, 0x131, kCameraGroup, value, false); }
bool CCalyxAdapter::SetMaxGain(int value, int mode) { return writeMode(mode, kCameraGroup, 0x132, kCameraGroup, value); }
bool CCalyxAdapter::GetMaxGain(int* value, int mode) { return readMode(mode, kCameraGroup, 0x132, kCameraGroup, value, false); }
bool CCalyxAdapter::SetLunex(int value, int mode) { return writeMode(mode, kCameraGroup, 0x133, kCameraGroup, value); }
bool CCalyxAdapter::GetLunex(int* value, int mode) { return readMode(mode, kCameraGroup, 0x133, kCameraGroup, value, false); }
bool CCalyxAdapter::SetDayNightColor(int value, int mode) { return writeMode(mode, kCameraGroup, 0x140, kCameraGroup, value); }
bool CCalyxAdapter::GetDayNightColor(int* value, int mode) { return readMode(mode, kCameraGroup, 0x140, kCameraGroup, value, false); }
bool CCalyxAdapter::SetDayNightPriority(int value, int mode) { return writeMode(mode, kCameraGroup, 0x143, kCameraGroup, value); }
bool CCalyxAdapter::GetDayNightPriority(int* value, int mode) { return readMode(mode, kCameraGroup, 0x143, kCameraGroup, value, false); }
bool CCalyxAdapter::SetDayNightSwitchLevel(int value, int mode) { return writeMode(mode, kCameraGroup, 0x144, kCameraGroup, value); }
bool CCalyxAdapter::GetDayNightSwitchLevel(int* value, int mode) { return readMode(mode, kCameraGroup, 0x144, kCameraGroup, value, true); }
bool CCalyxAdapter::SetDayNightIRContrast(int value, int mode) { return writeMode(mode, kCameraGroup, 0x145, kCameraGroup, value); }
bool CCalyxAdapter::GetDayNightIRContrast(int* value, int mode) { return readMode(mode, kCameraGroup, 0x145, kCameraGroup, value, false); }
bool CCalyxAdapter::SetDayNightMonoBurst(int value, int mode) { return writeMode(mode, kCameraGroup, 0x146, kCameraGroup, value); }
bool CCalyxAdapter::GetDayNightMonoBurst(int* value, int mode) { return readMode(mode, kCameraGroup, 0x146, kCameraGroup, value, false); }
bool CCalyxAdapter::SetBLCMode(int value, int mode) { return writeMode(mode, kCameraGroup, 0x150, kCameraGroup, value); }
bool CCalyxAdapter::GetBLCMode(int* value, int mode) { return readMode(mode, kCameraGroup, 0x150, kCameraGroup, value, false); }
bool CCalyxAdapter::SetBLCLevel(int value, int mode) { return writeMode(mode, kCameraGroup, 0x151, kCameraGroup, value); }
bool CCalyxAdapter::GetBLCLevel(int* value, int mode) { return readMode(mode, kCameraGroup, 0x151, kCameraGroup, value, true); }
bool CCalyxAdapter::SetAutoBlack(int value, int mode) { return writeMode(mode, kCameraGroup, 0x160, kCameraGroup, value); }
bool CCalyxAdapter::GetAutoBlack(int* value, int mode) { return readMode(mode, kCameraGroup, 0x160, kCameraGroup, value, false); }
bool CCalyxAdapter::SetBlackLevel(int value, int mode) { return writeMode(mode, kCameraGroup, 0x161, kCameraGroup, value); }
bool CCalyxAdapter::GetBlackLevel(int* value, int mode) { return readMode(mode, kCameraGroup, 0x161, kCameraGroup, value, true); }
bool CCalyxAdapter::SetContour(int value, int mode) { return writeMode(mode, kCameraGroup, 0x170, kCameraGroup, value); }
bool CCalyxAdapter::GetContour(int* value, int mode) { return readMode(mode, kCameraGroup, 0x170, kCameraGroup, value, false); }
bool CCalyxAdapter::SetContourLevel(int value, int mode) { return writeMode(mode, kCameraGroup, 0x171, kCameraGroup, value); }
bool CCalyxAdapter::GetContourLevel(int* value, int mode) { return readMode(mode, kCameraGroup, 0x171, kCameraGroup, value, true); }
bool CCalyxAdapter::SetDynamicNoiseReduction(int value, int mode) { return writeMode(mode, kCameraGroup, 0x180, kCameraGroup, value); }
bool CCalyxAdapter::GetDynamicNoiseReduction(int* value, int mode) { return readMode(mode, kCameraGroup, 0x180, kCameraGroup, value, false); }
bool CCalyxAdapter::SetWhiteBalance(int value, int mode) { return writeMode(mode, kCameraGroup, 0x191, kCameraGroup, value); }
bool CCalyxAdapter::GetWhiteBalance(int* value, int mode) { return readMode(mode, kCameraGroup, 0x191, kCameraGroup, value, false); }
bool CCalyxAdapter::SetColorSpeed(int value, int mode) { return writeMode(mode, kCameraGroup, 0x192, kCameraGroup, value); }
bool CCalyxAdapter::GetColorSpeed(int* value, int mode) { return readMode(mode, kCameraGroup, 0x192, kCameraGroup, value, false); }
bool CCalyxAdapter::SetRGain(int value, int mode) { return writeMode(mode, kCameraGroup, 0x193, kCameraGroup, value); }
bool CCalyxAdapter::GetRGain(int* value, int mode) { return readMode(mode, kCameraGroup, 0x193, kCameraGroup, value, true); }
bool CCalyxAdapter::SetBGain(int value, int mode) { return writeMode(mode, kCameraGroup, 0x194, kCameraGroup, value); }
bool CCalyxAdapter::GetBGain(int* value, int mode) { return readMode(mode, kCameraGroup, 0x194, kCameraGroup, value, true); }
bool CCalyxAdapter::SetGGain(int value, int mode) { return writeMode(mode, kCameraGroup, 0x195, kCameraGroup, value); }
bool CCalyxAdapter::GetGGain(int* value, int mode) { return readMode(mode, kCameraGroup, 0x195, kCameraGroup, value, true); }
bool CCalyxAdapter::SetSaturation(int value, int mode) { return writeMode(mode, kCameraGroup, 0x196, kCameraGroup, value); }
bool CCalyxAdapter::GetSaturation(int* value, int mode) { return readMode(mode, kCameraGroup, 0x196, kCameraGroup, value, true); }
bool CCalyxAdapter::SetAutoRedPaint(int value, int mode) { return writeMode(mode, kCameraGroup, 0x197, kCameraGroup, value); }
bool CCalyxAdapter::GetAutoRedPaint(int* value, int mode) { return readMode(mode, kCameraGroup, 0x197, kCameraGroup, value, true); }
bool CCalyxAdapter::SetAutoBluePaint(int value, int mode) { return writeMode(mode, kCameraGroup, 0x198, kCameraGroup, value); }
bool CCalyxAdapter::GetAutoBluePaint(int* value, int mode) { return readMode(mode, kCameraGroup, 0x198, kCameraGroup, value, true); }
bool CCalyxAdapter::SetHoldRedPaint(int value, int mode) { return writeMode(mode, kCameraGroup, 0x199, kCameraGroup, value); }
bool CCalyxAdapter::GetHoldRedPaint(int* value, int mode) { return readMode(mode, kCameraGroup, 0x199, kCameraGroup, value, true); }
bool CCalyxAdapter::SetHoldBluePaint(int value, int mode) { return writeMode(mode, kCameraGroup, 0x19A, kCameraGroup, value); }
bool CCalyxAdapter::GetHoldBluePaint(int* value, int mode) { return readMode(mode, kCameraGroup, 0x19A, kCameraGroup, value, true); }
bool CCalyxAdapter::SetDynamicRange(int value, int mode) { return writeMode(mode, kCameraGroup, 0x210, kCameraGroup, value); }
bool CCalyxAdapter::GetDynamicRange(int* value, int mode) { return readMode(mode, kCameraGroup, 0x210, kCameraGroup, value, false); }
bool CCalyxAdapter::SetWideDynamicRange(int value, int mode) { return writeMode(mode, kCameraGroup, 0x260, kCameraGroup, value); }
bool CCalyxAdapter::GetWideDynamicRange(int* value, int mode) { return readMode(mode, kCameraGroup, 0x260, kCameraGroup, value, false); }
bool CCalyxAdapter::SetQMXR(int value, int mode) { return writeMode(mode, kCameraGroup, 0x290, kCameraGroup, value); }
bool CCalyxAdapter::GetQMXR(int* value, int mode) { return readMode(mode, kCameraGroup, 0x290, kCameraGroup, value, false); }
bool CCalyxAdapter::SetAnalougueSystem(int value, int mode) { return writeMode(mode, kCameraGroup, 0x2C0, kCameraGroup, value); }
bool CCalyxAdapter::GetAnalougueSystem(int mode, int* value) { return readMode(mode, kCameraGroup, 0x2C0, kCameraGroup, value, false); }
bool CCalyxAdapter::SetWDRBLCMode(int value, int mode) { return writeMode(mode, kCameraGroup, 0x2E0, kCameraGroup, value); }
bool CCalyxAdapter::GetWDRBLCMode(int* value, int mode) { return readMode(mode, kCameraGroup, 0x2E0, kCameraGroup, value, false); }
bool CCalyxAdapter::GetActualShutter(int* value) { return ReadRegister(0x115, 0x40, value); }
bool CCalyxAdapter::GetActualAGC(int* value) { return ReadSigned(0x134, 0x40, value); }
bool CCalyxAdapter::SetSynchronization(int value) { return WriteValue(0x1A0, 0x40, value); }
bool CCalyxAdapter::GetSynchronization(int* value) { return ReadRegister(0x1A0, 0x40, value); }
bool CCalyxAdapter::SetVerticalPhase(int value) { return WriteValue(0x1A1, 0x40, value); }
bool CCalyxAdapter::GetVerticalPhase(int* value) { return ReadRegister(0x1A1, 0x40, value); }
bool CCalyxAdapter::GetDetectedSync(int* value) { return ReadRegister(0x1A5, 0x40, value); }
bool CCalyxAdapter::SetCurrentMode(int value) { return WriteValue(0x200, 0x40, value); }
bool CCalyxAdapter::GetCurrentMode(int* value) { return ReadRegister(0x200, 0x40, value); }
bool CCalyxAdapter::SetCopyMode(int value) { return WriteValue(0x202, 0x40, value); }
bool CCalyxAdapter::SetHeater(int& value) { return WriteValue(0x230, 0x40, value); }
bool CCalyxAdapter::GetHeater(int* value) { return ReadRegister(0x230, 0x40, value); }
bool CCalyxAdapter::SetTPGPattern(int value) { return WriteValue(0x2A1, 0x40, value); }
bool CCalyxAdapter::GetTPGPattern(int* value) { return ReadRegister(0x2A1, 0x40, value); }
bool CCalyxAdapter::SetTPGActivate(int value) { return WriteValue(0x2A2, 0x40, value); }
bool CCalyxAdapter::GetTPGActivate(int* value) { return ReadRegister(0x2A2, 0x40, value); }
bool CCalyxAdapter::SetShowCameraID(int value) { return WriteValue(0x2A4, 0x40, value); }
bool CCalyxAdapter::GetShowCameraID(int* value) { return ReadRegister(0x2A4, 0x40, value); }
bool CCalyxAdapter::SetNotch(int value) { return WriteValue(0x2B0, 0x40, value); }
bool CCalyxAdapter::GetNotch(int* value) { return ReadRegister(0x2B0, 0x40, value); }
bool CCalyxAdapter::SetDisplayAGC(int value) { return WriteValue(0x2D1, 0x40, value); }
bool CCalyxAdapter::GetDisplayAGC(int* value) { return ReadRegister(0x2D1, 0x40, value); }
bool CCalyxAdapter::SetDisplayShutter(int value) { return WriteValue(0x2D2, 0x40, value); }
bool CCalyxAdapter::GetDisplayShutter(int* value) { return ReadRegister(0x2D2, 0x40, value); }
bool CCalyxAdapter::SetDisplayGamma(int value) { return WriteValue(0x2D3, 0x40, value); }
bool CCalyxAdapter::GetDisplayGamma(int* value) { return ReadRegister(0x2D3, 0x40, value); }
bool CCalyxAdapter::SetDisplayWBPixels(int value) { return WriteValue(0x2D4, 0x40, value); }
bool CCalyxAdapter::GetDisplayWBPixels(int* value) { return ReadRegister(0x2D4, 0x40, value); }
bool CCalyxAdapter::SetPrivacyZonePatterns(int value) { return WriteValue(0x2F0, 0x40, value); }
bool CCalyxAdapter::GetPrivacyZonePatterns(int* value) { return ReadRegister(0x2F0, 0x40, value); }
bool CCalyxAdapter::SetCameraIdPosition(int value) { return WriteValue(0x151, 0x20, value); }
bool CCalyxAdapter::GetCameraIdPosition(int* value) { return ReadRegister(0x151, 0x20, value); }
bool CCalyxAdapter::SetButtonsMode(int value) { return WriteValue(0x192, 0x20, value); }
bool CCalyxAdapter::GetButtonsMode(int* value) { return ReadRegister(0x192, 0x20, value); }
bool CCalyxAdapter::SetOSDFeedback(int value) { return WriteValue(0x194, 0x20, value); }
bool CCalyxAdapter::GetOSDFeedback(int* value) { return ReadRegister(0x194, 0x20, value); }
bool CCalyxAdapter::SetLanguage(int value) { return WriteValue(0x197, 0x20, value); }
bool CCalyxAdapter::GetLanguage(int* value) { return ReadRegister(0x197, 0x20, value); }
bool CCalyxAdapter::SetDisplayMacAddress(int value) { return WriteValue(0x19B, 0x20, value); }
bool CCalyxAdapter::GetDisplayMacAddress(int* value) { return ReadRegister(0x19B, 0x20, value); }
bool CCalyxAdapter::SetDisplayModeID(int value) { return WriteValue(0x19C, 0x20, value); }
bool CCalyxAdapter::GetDisplayModeID(int* value) { return ReadRegister(0x19C, 0x20, value); }
bool CCalyxAdapter::SetTickerBar(int value) { return WriteValue(0x19D, 0x20, value); }
bool CCalyxAdapter::GetTickerBar(int* value) { return ReadRegister(0x19D, 0x20, value); }
bool CCalyxAdapter::SetCameraIDBorder(int value) { return WriteValue(0x19E, 0x20, value); }
bool CCalyxAdapter::GetCameraIDBorder(int* value) { return ReadRegister(0x19E, 0x20, value); }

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

bool CCalyxAdapter::SetBLCAreaEdge(int value, int edge, int mode)
{
    if (!autoSelect(mode, kCameraGroup))
        return false;
    if (edge < 0 || edge > 3)
        return false;
    return WriteValue(0x152 + edge, kCameraGroup, value);
}

bool CCalyxAdapter::GetBLCArea(int* edge0, int* edge1, int* edge2, int* edge3, int mode)
{
    if (!autoSelect(mode, kCameraGroup))
        return false;
    return readFour(0x152, kCameraGroup, edge0, edge1, edge2, edge3);
}

bool CCalyxAdapter::GetPrivacyMask(int* value, int n) { return ReadRegister(0x300 + 16 * n, kCameraGroup, value); }
bool CCalyxAdapter::SetPrivacyMask(int value, int n) { return WriteValue(0x300 + 16 * n, kCameraGroup, value); }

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

bool CCalyxAdapter::GetVMDMode(int* value, int mode) { return readMode(mode, kMotionGroup, 0x100, kMotionGroup, value, false); }
bool CCalyxAdapter::SetVMDMode(int value, int mode) { return writeMode(mode, kMotionGroup, 0x100, kMotionGroup, value); }

bool CCalyxAdapter::GetVMDAreaLevel(int area, int* value, int mode)
{
    return readMode(mode, kMotionGroup, 0x200 + 16 * area, kMotionGroup, value, false);
}

bool CCalyxAdapter::SendVMDAreaCommand(int area, int mode)
{
    if (!autoSelect(mode, kMotionGroup))
        return false;
    return SendCommand(0x200 + 16 * area, kMotionGroup, RequestType::Command);
}

bool CCalyxAdapter::GetVMDAreaState(int area, int* value, int mode)
{
    return readMode(mode, kMotionGroup, 0x201 + 16 * area, kMotionGroup, value, false);
}

bool CCalyxAdapter::SetVMDAreaState(int area, int value, int mode)
{
    return writeMode(mode, kMotionGroup, 0x201 + 16 * area, kMotionGroup, value);
}

bool CCalyxAdapter::GetVMDArea(int area, int* edge0, int* edge1, int* edge2, int* edge3, int mode)
{
    if (!autoSelect(mode, kMotionGroup))
        return false;
    return readFour(0x202 + 16 * area, kMotionGroup, edge0, edge1, edge2, edge3);
}

bool CCalyxAdapter::SetVMDAreaEdge(int area, int value, int edge, int mode)
{
    if (!autoSelect(mode, kMotionGroup))
        return false;
    if (edge < 0 || edge > 3)
        return false;
    return WriteValue(0x202 + edge + 16 * area, kMotionGroup, value);
}

bool CCalyxAdapter::GetVMDSensitivity(int area, int* value, int mode)
{
    return readMode(mode, kMotionGroup, 0x206 + 16 * area, kMotionGroup, value, false);
}

bool CCalyxAdapter::SetVMDSensitivity(int area, int value, int mode)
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

bool CCalyxAdapter::IsValidFirmwareFile(const CString& path)
{
    return !camerafw::ChecksEnabled() || camerafw::IsValidImageFile(path);
}

bool CCalyxAdapter::IsFirmwareForDevice(const CString& path)
{
    if (!camerafw::ChecksEnabled())
        return true;
    std::vector<BYTE> bytes;
    if (!camerafw::ReadSizedImage(path, bytes))
        return false;
    int present = 0;
    if (!ReadRegister(kRegHardwareCode, kSystemGroup, &present))
        return false;
    int type = 0;
    if (!QueryModuleFirmwareType(&type))
        return false;
    return type == camerafw::ImageType(bytes);
}

bool CCalyxAdapter::readTypeRegister(int* value)
{
    // From the boot loader the loader's own code register answers.
    const bool loader = m_pSession && m_pSession->IsBootloaderMode();
    return ReadRegister(loader ? kRegLoaderCode : kRegHardwareCode, kSystemGroup, value);
}

bool CCalyxAdapter::MatchesFirmwareType(const CString& path)
{
    if (!camerafw::ChecksEnabled())
        return true;
    std::vector<BYTE> bytes;
    if (!camerafw::ReadSizedImage(path, bytes))
        return false;
    int value = 0;
    if (!readTypeRegister(&value))
        return false;
    return (value & 0xFFFF) == camerafw::ImageType(bytes);
}

bool CCalyxAdapter::MatchesFirmwareModel(const CString& path) { return MatchesFirmwareType(path); }

bool CCalyxAdapter::CheckFirmwareVersion(const CString& path)
{
    return camerafw::ImageNotOlderThanDevice(
        path, [this](int* version) { return ReadRegister(kRegFirmwareVersion, kSystemGroup, version); });
}

int CCalyxAdapter::GetImageHeaderSize(const CString& path) { return camerafw::ImageFileHeaderSize(path); }

// --- Upload preparation --------------------------------------------------------------------------------

bool CCalyxAdapter::PrepareUpload(int blockSize, int blockCount, int component)
{
    const DWORD address = platform::GetProfileInt("Init", "FirmwareAddress", 0x8000);
    SendEraseCommand();
    if (!WaitLoaderReady(component))
        return false;
    // The address goes three times; the loader needs to have taken it once. A size or count it
    // did not take would have the blocks written wrongly: the upload does not start.
    bool addressTaken = false;
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            Sleep(kLoadAddressPauseMs);
        addressTaken = SetLoadAddress(address) || addressTaken;
    }
    const bool sizeTaken = SetUploadBlockSize(blockSize);
    const bool countTaken = SetUploadBlockCount(blockCount);
    return addressTaken && sizeTaken && countTaken;
}

bool CCalyxAdapter::PreparePagedUpload(int, int, int component)
{
    const DWORD address = platform::GetProfileInt("Init", "FirmwareAddress", 0);
    SendEraseCommand();
    if (!WaitLoaderReadyShort(component))
        return false;
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            Sleep(kLoadAddressPauseMs);
        SetLoadAddress(address);
    }
    return true;
}

int CCalyxAdapter::GetBlockSize() { return int(platform::GetProfileInt("Init", "FirmwareBlock", 21)); }

// --- Unsolicited messages --------------------------------------------------------------------------------

void CCalyxAdapter::ClearMotionMarks()
{
    for (auto& mark : g_motionReported)
        mark = false;
}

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
            if (!g_motionReported[area].exchange(true)) {
                CString line;
                line.Format(textOf(IDS_MOTION_DETECTED, "Motion is detected, area %d."), area + 1);
                s.AddStatusLine(line);
            }
            s.ShowMotionState(true);
        } else {
            g_motionReported[area] = false;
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
