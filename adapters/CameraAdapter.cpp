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

// Motion areas already reported; one set for the whole process.
std::atomic<bool> g_motionReported[CCameraAdapter::kMotionAreas];

CString textOf(UINT id, const char* fallback)
{
    CString text = LoadStringById(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

bool validArea(int area) { return area >= 0 && area < CCameraAdapter::kMotionAreas; }
bool validMask(int mask) { return mask >= 0 && mask < CCameraAdapter::kPrivacyMasks; }

// Without a sink from the shell: lines to the status log, nothing else.
class DefaultSink : public ICameraEventSink
{
public:
    bool MainDialogExists() override
    {
        IAppServices* app = AppServices();
        return app && app->MainDialogExists();
    }
    int OnlineCurrentMode() override { return 0; }
    void SelectControlPage() override {}
    void AddStatusLine(const CString& line) override { PostStatusLine(line); }
    void ShowMotionState(bool) override {}
    void ShowAlarmState(bool) override {}
    void ResetCameraPageValue() override {}
};

DefaultSink g_defaultSink;

} // namespace

const CameraRegisterInfo kCameraRegisters[] = {
    {"ALCLevel", 0x100, 0x40, true, 0x40},
    {"ALCSpeed", 0x101, 0x40, false, 0x40},
    {"PeakAverage", 0x102, 0x40, true, 0x40},
    {"Shutter", 0x110, 0x40, false, 0x40},
    {"DefaultShutter", 0x113, 0x40, false, 0x40},
    {"FixedShutter", 0x111, 0x40, false, 0x40},
    {"SensitivityUp", 0x112, 0x40, false, 0x40},
    {"Gain", 0x130, 0x40, false, 0x40},
    {"MaxGain", 0x132, 0x40, false, 0x40},
    {"FixedGain", 0x131, 0x40, false, 0x40},
    {"Lunex", 0x133, 0x40, false, 0x40},
    {"DayNightColor", 0x140, 0x40, false, 0x40},
    {"DayNightSwitchLevel", 0x144, 0x40, true, 0x40},
    {"DayNightSwitchDelay", 0x14A, 0x40, true, 0x40},
    {"DayNightPriority", 0x143, 0x40, false, 0x40},
    {"DayNightIRContrast", 0x145, 0x40, false, 0x40},
    {"DayNightMonoBurst", 0x146, 0x40, false, 0x40},
    {"DayNightSwitchLevelPhoto", 0x148, 0x40, true, 0x40},
    {"Illuminator", 0x410, 0x40, false, 0x40},
    {"IlluminatorIntensity", 0x14B, 0x40, false, 0x40},
    {"ZoomStabilization", 0x120, 0x40, false, 0x40},
    {"EnhanceContrast", 0x490, 0x40, false, 0x40},
    {"AutoBlack", 0x160, 0x40, false, 0x40},
    {"BlackLevel", 0x161, 0x40, true, 0x40},
    {"Contour", 0x170, 0x40, false, 0x40},
    {"ContourLevel", 0x171, 0x40, true, 0x40},
    {"DynamicNoiseReduction", 0x180, 0x40, false, 0x40},
    {"3DNoiseReduction", 0x186, 0x40, false, 0x40},
    {"2DNoiseReduction", 0x187, 0x40, false, 0x40},
    {"DynamicRange", 0x210, 0x40, false, 0x40},
    {"WhiteBalance", 0x191, 0x40, false, 0x40},
    {"ColorSpeed", 0x192, 0x40, false, 0x40},
    {"RGain", 0x193, 0x40, true, 0x40},
    {"GGain", 0x195, 0x40, true, 0x40},
    {"BGain", 0x194, 0x40, true, 0x40},
    {"AutoRedPaint", 0x197, 0x40, true, 0x40},
    {"AutoBluePaint", 0x198, 0x40, true, 0x40},
    {"HoldRedPaint", 0x199, 0x40, true, 0x40},
    {"HoldBluePaint", 0x19A, 0x40, true, 0x40},
    {"Saturation", 0x196, 0x40, true, 0x40},
    {"BLCMode", 0x150, 0x40, false, 0x40},
    {"BLCLevel", 0x151, 0x40, true, 0x40},
    {"VMDMode", 0x100, 0x80, false, 0x80},
    {"WideDynamicRange", 0x260, 0x40, false, 0x40},
    {"QMXR", 0x290, 0x40, false, 0x40},
    {"DigitalZoom", 0x1D0, 0x40, false, 0x40},
    {"DigitalRate", 0x1D2, 0x40, false, 0x40},
    {"AnalougueSystem", 0x2C0, 0x40, false, 0x40},
    {"WDRBLCMode", 0x2E0, 0x40, false, 0x40},
    {"CameraIdPosition", 0x151, 0x20, false, 0},
    {"Synchronization", 0x1A0, 0x40, false, 0},
    {"VerticalPhase", 0x1A1, 0x40, false, 0},
    {"HorizontalPhase", 0x1A2, 0x40, false, 0},
    {"SubCarrierPhase", 0x1A3, 0x40, false, 0},
    {"AlarmOutSelect", 0x803, 0xA0, false, 0},
    {"AlarmOutRelay", 0x800, 0xA0, false, 0},
    {"AlarmOutContact", 0x801, 0xA0, false, 0},
    {"AlarmInActive", 0x101, 0xA0, false, 0},
    {"AlarmInAction", 0x102, 0xA0, false, 0},
    {"Heater", 0x230, 0x40, false, 0},
    {"CableCompType", 0x1A4, 0x20, false, 0},
    {"CableCompLevel", 0x1A2, 0x20, false, 0},
    {"OSDFeedback", 0x194, 0x20, false, 0},
    {"ButtonsMode", 0x192, 0x20, false, 0},
    {"SyncIn", 0x1A4, 0x40, false, 0},
    {"CopyMode", 0x202, 0x40, false, 0},
    {"ActualShutter", 0x115, 0x40, false, 0},
    {"ActualAGC", 0x134, 0x40, true, 0},
    {"DetectedSynchronization", 0x1A5, 0x40, false, 0},
    {"ShowMacAddress", 0x2A3, 0x40, false, 0},
    {"ShowCameraID", 0x2A4, 0x40, false, 0},
    {"TPGPattern", 0x2A1, 0x40, false, 0},
    {"TPGActivate", 0x2A2, 0x40, false, 0},
    {"VideoBlank", 0x250, 0x40, false, 0},
    {"CombiFlip", 0x453, 0x40, false, 0},
    {"Notch", 0x2B0, 0x40, false, 0},
    {"TickerBar", 0x19D, 0x20, false, 0},
    {"DisplayAGC", 0x2D1, 0x40, false, 0},
    {"DisplayShutter", 0x2D2, 0x40, false, 0},
    {"DisplayGamma", 0x2D3, 0x40, false, 0},
    {"DisplayWBPixels", 0x2D4, 0x40, false, 0},
    {"Language", 0x197, 0x20, false, 0},
    {"DisplayModeID", 0x19C, 0x20, false, 0},
    {"DisplayMacAddress", 0x19B, 0x20, false, 0},
    {"PrivacyZonePatterns", 0x2F0, 0x40, false, 0},
    {"CameraIDBorder", 0x19E, 0x20, false, 0},
    {"AlarmInAction2", 0x112, 0xA0, false, 0},
    {"AlarmOutSelect2", 0x813, 0xA0, false, 0},
};
const int kCameraRegisterCount = int(sizeof kCameraRegisters / sizeof kCameraRegisters[0]);

CCameraAdapter::CCameraAdapter(CMessageQueue* queue) : CAppAdapter(queue) {}

ICameraEventSink* CCameraAdapter::sink() { return m_pSink ? m_pSink : &g_defaultSink; }

bool CCameraAdapter::autoSelect(int mode, int group)
{
    // The access of a mode whose selection the camera refused would land in whichever mode was
    // selected before: it fails and touches nothing. Mode 0 keeps going after a failed selection.
    if (!AutoModeSelect)
        return true;
    return SelectMode(mode, group) || mode < 1;
}

bool CCameraAdapter::writeModeRegister(int mode, int modeGroup, int reg, int group, int value)
{
    if (!autoSelect(mode, modeGroup))
        return false;
    return WriteRegister(reg, group, value);
}

bool CCameraAdapter::readModeRegister(int mode, int modeGroup, int reg, int group, int* value, bool isSigned)
{
    if (!autoSelect(mode, modeGroup))
        return false;
    return isSigned ? ReadSigned(reg, group, value) : ReadRegister(reg, group, value);
}

bool CCameraAdapter::readFour(int firstReg, int group, int* out, int count, int type)
{
    // Every read is issued, each counting its own failure; the result needs all of them.
    bool ok = true;
    for (int i = 0; i < count; ++i)
        ok = ReadRegister(firstReg + i, group, &out[i], type) && ok;
    return ok;
}

// --- Plain settings --------------------------------------------------------------------------

bool CCameraAdapter::SetALCLevel(int mode, int value) { return writeModeRegister(mode, 0x40, 0x100, 0x40, value); }
bool CCameraAdapter::GetALCLevel(int mode, int* value) { return readModeRegister(mode, 0x40, 0x100, 0x40, value, true); }
bool CCameraAdapter::SetALCSpeed(int mode, int value) { return writeModeRegister(mode, 0x40, 0x101, 0x40, value); }
bool CCameraAdapter::GetALCSpeed(int mode, int* value) { return readModeRegister(mode, 0x40, 0x101, 0x40, value, false); }
bool CCameraAdapter::SetPeakAverage(int mode, int value) { return writeModeRegister(mode, 0x40, 0x102, 0x40, value); }
bool CCameraAdapter::GetPeakAverage(int mode, int* value) { return readModeRegister(mode, 0x40, 0x102, 0x40, value, true); }
bool CCameraAdapter::SetShutter(int mode, int value) { return writeModeRegister(mode, 0x40, 0x110, 0x40, value); }
bool CCameraAdapter::GetShutter(int mode, int* value) { return readModeRegister(mode, 0x40, 0x110, 0x40, value, false); }
bool CCameraAdapter::SetDefaultShutter(int mode, int value) { return writeModeRegister(mode, 0x40, 0x113, 0x40, value); }
bool CCameraAdapter::GetDefaultShutter(int mode, int* value) { return readModeRegister(mode, 0x40, 0x113, 0x40, value, false); }
bool CCameraAdapter::SetFixedShutter(int mode, int value) { return writeModeRegister(mode, 0x40, 0x111, 0x40, value); }
bool CCameraAdapter::GetFixedShutter(int mode, int* value) { return readModeRegister(mode, 0x40, 0x111, 0x40, value, false); }
bool CCameraAdapter::SetSensitivityUp(int mode, int value) { return writeModeRegister(mode, 0x40, 0x112, 0x40, value); }
bool CCameraAdapter::GetSensitivityUp(int mode, int* value) { return readModeRegister(mode, 0x40, 0x112, 0x40, value, false); }
bool CCameraAdapter::SetGain(int mode, int value) { return writeModeRegister(mode, 0x40, 0x130, 0x40, value); }
bool CCameraAdapter::GetGain(int mode, int* value) { return readModeRegister(mode, 0x40, 0x130, 0x40, value, false); }
bool CCameraAdapter::SetMaxGain(int mode, int value) { return writeModeRegister(mode, 0x40, 0x132, 0x40, value); }
bool CCameraAdapter::GetMaxGain(int mode, int* value) { return readModeRegister(mode, 0x40, 0x132, 0x40, value, false); }
bool CCameraAdapter::SetFixedGain(int mode, int value) { return writeModeRegister(mode, 0x40, 0x131, 0x40, value); }
bool CCameraAdapter::GetFixedGain(int mode, int* value) { return readModeRegister(mode, 0x40, 0x131, 0x40, value, false); }
bool CCameraAdapter::SetLunex(int mode, int value) { return writeModeRegister(mode, 0x40, 0x133, 0x40, value); }
bool CCameraAdapter::GetLunex(int mode, int* value) { return readModeRegister(mode, 0x40, 0x133, 0x40, value, false); }
bool CCameraAdapter::SetDayNightColor(int mode, int value) { return writeModeRegister(mode, 0x40, 0x140, 0x40, value); }
bool CCameraAdapter::GetDayNightColor(int mode, int* value) { return readModeRegister(mode, 0x40, 0x140, 0x40, value, false); }
bool CCameraAdapter::SetDayNightSwitchLevel(int mode, int value) { return writeModeRegister(mode, 0x40, 0x144, 0x40, value); }
bool CCameraAdapter::GetDayNightSwitchLevel(int mode, int* value) { return readModeRegister(mode, 0x40, 0x144, 0x40, value, true); }
bool CCameraAdapter::SetDayNightSwitchDelay(int mode, int value) { return writeModeRegister(mode, 0x40, 0x14A, 0x40, value); }
bool CCameraAdapter::GetDayNightSwitchDelay(int mode, int* value) { return readModeRegister(mode, 0x40, 0x14A, 0x40, value, true); }
bool CCameraAdapter::SetDayNightPriority(int mode, int value) { return writeModeRegister(mode, 0x40, 0x143, 0x40, value); }
bool CCameraAdapter::GetDayNightPriority(int mode, int* value) { return readModeRegister(mode, 0x40, 0x143, 0x40, value, false); }
bool CCameraAdapter::SetDayNightIRContrast(int mode, int value) { return writeModeRegister(mode, 0x40, 0x145, 0x40, value); }
bool CCameraAdapter::GetDayNightIRContrast(int mode, int* value) { return readModeRegister(mode, 0x40, 0x145, 0x40, value, false); }
bool CCameraAdapter::SetDayNightMonoBurst(int mode, int value) { return writeModeRegister(mode, 0x40, 0x146, 0x40, value); }
bool CCameraAdapter::GetDayNightMonoBurst(int mode, int* value) { return readModeRegister(mode, 0x40, 0x146, 0x40, value, false); }
bool CCameraAdapter::SetDayNightSwitchLevelPhoto(int mode, int value) { return writeModeRegister(mode, 0x40, 0x148, 0x40, value); }
bool CCameraAdapter::GetDayNightSwitchLevelPhoto(int mode, int* value) { return readModeRegister(mode, 0x40, 0x148, 0x40, value, true); }
bool CCameraAdapter::SetIlluminator(int mode, int value) { return writeModeRegister(mode, 0x40, 0x410, 0x40, value); }
bool CCameraAdapter::GetIlluminator(int mode, int* value) { return readModeRegister(mode, 0x40, 0x410, 0x40, value, false); }
bool CCameraAdapter::SetIlluminatorIntensity(int mode, int value) { return writeModeRegister(mode, 0x40, 0x14B, 0x40, value); }
bool CCameraAdapter::GetIlluminatorIntensity(int mode, int* value) { return readModeRegister(mode, 0x40, 0x14B, 0x40, value, false); }
bool CCameraAdapter::SetZoomStabilization(int mode, int value) { return writeModeRegister(mode, 0x40, 0x120, 0x40, value); }
bool CCameraAdapter::GetZoomStabilization(int mode, int* value) { return readModeRegister(mode, 0x40, 0x120, 0x40, value, false); }
bool CCameraAdapter::SetEnhanceContrast(int mode, int value) { return writeModeRegister(mode, 0x40, 0x490, 0x40, value); }
bool CCameraAdapter::GetEnhanceContrast(int mode, int* value) { return readModeRegister(mode, 0x40, 0x490, 0x40, value, false); }
bool CCameraAdapter::SetAutoBlack(int mode, int value) { return writeModeRegister(mode, 0x40, 0x160, 0x40, value); }
bool CCameraAdapter::GetAutoBlack(int mode, int* value) { return readModeRegister(mode, 0x40, 0x160, 0x40, value, false); }
bool CCameraAdapter::SetBlackLevel(int mode, int value) { return writeModeRegister(mode, 0x40, 0x161, 0x40, value); }
bool CCameraAdapter::GetBlackLevel(int mode, int* value) { return readModeRegister(mode, 0x40, 0x161, 0x40, value, true); }
bool CCameraAdapter::SetContour(int mode, int value) { return writeModeRegister(mode, 0x40, 0x170, 0x40, value); }
bool CCameraAdapter::GetContour(int mode, int* value) { return readModeRegister(mode, 0x40, 0x170, 0x40, value, false); }
bool CCameraAdapter::SetContourLevel(int mode, int value) { return writeModeRegister(mode, 0x40, 0x171, 0x40, value); }
bool CCameraAdapter::GetContourLevel(int mode, int* value) { return readModeRegister(mode, 0x40, 0x171, 0x40, value, true); }
bool CCameraAdapter::SetDynamicNoiseReduction(int mode, int value) { return writeModeRegister(mode, 0x40, 0x180, 0x40, value); }
bool CCameraAdapter::GetDynamicNoiseReduction(int mode, int* value) { return readModeRegister(mode, 0x40, 0x180, 0x40, value, false); }
bool CCameraAdapter::Set3DNoiseReduction(int mode, int value) { return writeModeRegister(mode, 0x40, 0x186, 0x40, value); }
bool CCameraAdapter::Get3DNoiseReduction(int mode, int* value) { return readModeRegister(mode, 0x40, 0x186, 0x40, value, false); }
bool CCameraAdapter::Set2DNoiseReduction(int mode, int value) { return writeModeRegister(mode, 0x40, 0x187, 0x40, value); }
bool CCameraAdapter::Get2DNoiseReduction(int mode, int* value) { return readModeRegister(mode, 0x40, 0x187, 0x40, value, false); }
bool CCameraAdapter::SetDynamicRange(int mode, int value) { return writeModeRegister(mode, 0x40, 0x210, 0x40, value); }
bool CCameraAdapter::GetDynamicRange(int mode, int* value) { return readModeRegister(mode, 0x40, 0x210, 0x40, value, false); }
bool CCameraAdapter::SetWhiteBalance(int mode, int value) { return writeModeRegister(mode, 0x40, 0x191, 0x40, value); }
bool CCameraAdapter::GetWhiteBalance(int mode, int* value) { return readModeRegister(mode, 0x40, 0x191, 0x40, value, false); }
bool CCameraAdapter::SetColorSpeed(int mode, int value) { return writeModeRegister(mode, 0x40, 0x192, 0x40, value); }
bool CCameraAdapter::GetColorSpeed(int mode, int* value) { return readModeRegister(mode, 0x40, 0x192, 0x40, value, false); }
bool CCameraAdapter::SetRGain(int mode, int value) { return writeModeRegister(mode, 0x40, 0x193, 0x40, value); }
bool CCameraAdapter::GetRGain(int mode, int* value) { return readModeRegister(mode, 0x40, 0x193, 0x40, value, true); }
bool CCameraAdapter::SetGGain(int mode, int value) { return writeModeRegister(mode, 0x40, 0x195, 0x40, value); }
bool CCameraAdapter::GetGGain(int mode, int* value) { return readModeRegister(mode, 0x40, 0x195, 0x40, value, true); }
bool CCameraAdapter::SetBGain(int mode, int value) { return writeModeRegister(mode, 0x40, 0x194, 0x40, value); }
bool CCameraAdapter::GetBGain(int mode, int* value) { return readModeRegister(mode, 0x40, 0x194, 0x40, value, true); }
bool CCameraAdapter::SetAutoRedPaint(int mode, int value) { return writeModeRegister(mode, 0x40, 0x197, 0x40, value); }
bool CCameraAdapter::GetAutoRedPaint(int mode, int* value) { return readModeRegister(mode, 0x40, 0x197, 0x40, value, true); }
bool CCameraAdapter::SetAutoBluePaint(int mode, int value) { return writeModeRegister(mode, 0x40, 0x198, 0x40, value); }
bool CCameraAdapter::GetAutoBluePaint(int mode, int* value) { return readModeRegister(mode, 0x40, 0x198, 0x40, value, true); }
bool CCameraAdapter::SetHoldRedPaint(int mode, int value) { return writeModeRegister(mode, 0x40, 0x199, 0x40, value); }
bool CCameraAdapter::GetHoldRedPaint(int mode, int* value) { return readModeRegister(mode, 0x40, 0x199, 0x40, value, true); }
bool CCameraAdapter::SetHoldBluePaint(int mode, int value) { return writeModeRegister(mode, 0x40, 0x19A, 0x40, value); }
bool CCameraAdapter::GetHoldBluePaint(int mode, int* value) { return readModeRegister(mode, 0x40, 0x19A, 0x40, value, true); }
bool CCameraAdapter::SetSaturation(int mode, int value) { return writeModeRegister(mode, 0x40, 0x196, 0x40, value); }
bool CCameraAdapter::GetSaturation(int mode, int* value) { return readModeRegister(mode, 0x40, 0x196, 0x40, value, true); }
bool CCameraAdapter::SetBLCMode(int mode, int value) { return writeModeRegister(mode, 0x40, 0x150, 0x40, value); }
bool CCameraAdapter::GetBLCMode(int mode, int* value) { return readModeRegister(mode, 0x40, 0x150, 0x40, value, false); }
bool CCameraAdapter::SetBLCLevel(int mode, int value) { return writeModeRegister(mode, 0x40, 0x151, 0x40, value); }
bool CCameraAdapter::GetBLCLevel(int mode, int* value) { return readModeRegister(mode, 0x40, 0x151, 0x40, value, true); }
bool CCameraAdapter::SetVMDMode(int mode, int value) { return writeModeRegister(mode, 0x80, 0x100, 0x80, value); }
bool CCameraAdapter::GetVMDMode(int mode, int* value) { return readModeRegister(mode, 0x80, 0x100, 0x80, value, false); }
bool CCameraAdapter::SetWideDynamicRange(int mode, int value) { return writeModeRegister(mode, 0x40, 0x260, 0x40, value); }
bool CCameraAdapter::GetWideDynamicRange(int mode, int* value) { return readModeRegister(mode, 0x40, 0x260, 0x40, value, false); }
bool CCameraAdapter::SetQMXR(int mode, int value) { return writeModeRegister(mode, 0x40, 0x290, 0x40, value); }
bool CCameraAdapter::GetQMXR(int mode, int* value) { return readModeRegister(mode, 0x40, 0x290, 0x40, value, false); }
bool CCameraAdapter::SetDigitalZoom(int mode, int value) { return writeModeRegister(mode, 0x40, 0x1D0, 0x40, value); }
bool CCameraAdapter::GetDigitalZoom(int mode, int* value) { return readModeRegister(mode, 0x40, 0x1D0, 0x40, value, false); }
bool CCameraAdapter::SetDigitalRate(int mode, int value) { return writeModeRegister(mode, 0x40, 0x1D2, 0x40, value); }
bool CCameraAdapter::GetDigitalRate(int mode, int* value) { return readModeRegister(mode, 0x40, 0x1D2, 0x40, value, false); }
bool CCameraAdapter::SetAnalougueSystem(int mode, int value) { return writeModeRegister(mode, 0x40, 0x2C0, 0x40, value); }
bool CCameraAdapter::GetAnalougueSystem(int mode, int* value) { return readModeRegister(mode, 0x40, 0x2C0, 0x40, value, false); }
bool CCameraAdapter::SetWDRBLCMode(int mode, int value) { return writeModeRegister(mode, 0x40, 0x2E0, 0x40, value); }
bool CCameraAdapter::GetWDRBLCMode(int mode, int* value) { return readModeRegister(mode, 0x40, 0x2E0, 0x40, value, false); }
bool CCameraAdapter::SetCameraIdPosition(int value) { return WriteRegister(0x151, 0x20, value); }
bool CCameraAdapter::GetCameraIdPosition(int* value) { return ReadRegister(0x151, 0x20, value); }
bool CCameraAdapter::SetSynchronization(int value) { return WriteRegister(0x1A0, 0x40, value); }
bool CCameraAdapter::GetSynchronization(int* value) { return ReadRegister(0x1A0, 0x40, value); }
bool CCameraAdapter::SetVerticalPhase(int value) { return WriteRegister(0x1A1, 0x40, value); }
bool CCameraAdapter::GetVerticalPhase(int* value) { return ReadRegister(0x1A1, 0x40, value); }
bool CCameraAdapter::SetHorizontalPhase(int value) { return WriteRegister(0x1A2, 0x40, value); }
bool CCameraAdapter::GetHorizontalPhase(int* value) { return ReadRegister(0x1A2, 0x40, value); }
bool CCameraAdapter::SetSubCarrierPhase(int value) { return WriteRegister(0x1A3, 0x40, value); }
bool CCameraAdapter::GetSubCarrierPhase(int* value) { return ReadRegister(0x1A3, 0x40, value); }
bool CCameraAdapter::SetAlarmOutSelect(int value) { return WriteRegister(0x803, 0xA0, value); }
bool CCameraAdapter::GetAlarmOutSelect(int* value) { return ReadRegister(0x803, 0xA0, value); }
bool CCameraAdapter::SetAlarmOutRelay(int value) { return WriteRegister(0x800, 0xA0, value); }
bool CCameraAdapter::GetAlarmOutRelay(int* value) { return ReadRegister(0x800, 0xA0, value); }
bool CCameraAdapter::SetAlarmOutContact(int value) { return WriteRegister(0x801, 0xA0, value); }
bool CCameraAdapter::GetAlarmOutContact(int* value) { return ReadRegister(0x801, 0xA0, value); }
bool CCameraAdapter::SetAlarmInActive(int value) { return WriteRegister(0x101, 0xA0, value); }
bool CCameraAdapter::GetAlarmInActive(int* value) { return ReadRegister(0x101, 0xA0, value); }
bool CCameraAdapter::SetAlarmInAction(int value) { return WriteRegister(0x102, 0xA0, value); }
bool CCameraAdapter::GetAlarmInAction(int* value) { return ReadRegister(0x102, 0xA0, value); }
bool CCameraAdapter::SetHeater(int value) { return WriteRegister(0x230, 0x40, value); }
bool CCameraAdapter::GetHeater(int* value) { return ReadRegister(0x230, 0x40, value); }
bool CCameraAdapter::SetCableCompType(int value) { return WriteRegister(0x1A4, 0x20, value); }
bool CCameraAdapter::GetCableCompType(int* value) { return ReadRegister(0x1A4, 0x20, value); }
bool CCameraAdapter::SetCableCompLevel(int value) { return WriteRegister(0x1A2, 0x20, value); }
bool CCameraAdapter::GetCableCompLevel(int* value) { return ReadRegister(0x1A2, 0x20, value); }
bool CCameraAdapter::SetOSDFeedback(int value) { return WriteRegister(0x194, 0x20, value); }
bool CCameraAdapter::GetOSDFeedback(int* value) { return ReadRegister(0x194, 0x20, value); }
bool CCameraAdapter::SetButtonsMode(int value) { return WriteRegister(0x192, 0x20, value); }
bool CCameraAdapter::GetButtonsMode(int* value) { return ReadRegister(0x192, 0x20, value); }
bool CCameraAdapter::SetSyncIn(int value) { return WriteRegister(0x1A4, 0x40, value); }
bool CCameraAdapter::GetSyncIn(int* value) { return ReadRegister(0x1A4, 0x40, value); }
bool CCameraAdapter::SetCopyMode(int value) { return WriteRegister(0x202, 0x40, value); }
bool CCameraAdapter::GetActualShutter(int* value) { return ReadRegister(0x115, 0x40, value); }
bool CCameraAdapter::GetActualAGC(int* value) { return ReadSigned(0x134, 0x40, value); }
bool CCameraAdapter::GetDetectedSynchronization(int* value) { return ReadRegister(0x1A5, 0x40, value); }
bool CCameraAdapter::SetShowMacAddress(int value) { return WriteRegister(0x2A3, 0x40, value); }
bool CCameraAdapter::GetShowMacAddress(int* value) { return ReadRegister(0x2A3, 0x40, value); }
bool CCameraAdapter::SetShowCameraID(int value) { return WriteRegister(0x2A4, 0x40, value); }
bool CCameraAdapter::GetShowCameraID(int* value) { return ReadRegister(0x2A4, 0x40, value); }
bool CCameraAdapter::SetTPGPattern(int value) { return WriteRegister(0x2A1, 0x40, value); }
bool CCameraAdapter::GetTPGPattern(int* value) { return ReadRegister(0x2A1, 0x40, value); }
bool CCameraAdapter::SetTPGActivate(int value) { return WriteRegister(0x2A2, 0x40, value); }
bool CCameraAdapter::GetTPGActivate(int* value) { return ReadRegister(0x2A2, 0x40, value); }
bool CCameraAdapter::SetVideoBlank(int value) { return WriteRegister(0x250, 0x40, value); }
bool CCameraAdapter::GetVideoBlank(int* value) { return ReadRegister(0x250, 0x40, value); }
bool CCameraAdapter::SetCombiFlip(int value) { return WriteRegister(0x453, 0x40, value); }
bool CCameraAdapter::GetCombiFlip(int* value) { return ReadRegister(0x453, 0x40, value); }
bool CCameraAdapter::SetNotch(int value) { return WriteRegister(0x2B0, 0x40, value); }
bool CCameraAdapter::GetNotch(int* value) { return ReadRegister(0x2B0, 0x40, value); }
bool CCameraAdapter::SetTickerBar(int value) { return WriteRegister(0x19D, 0x20, value); }
bool CCameraAdapter::GetTickerBar(int* value) { return ReadRegister(0x19D, 0x20, value); }
bool CCameraAdapter::SetDisplayAGC(int value) { return WriteRegister(0x2D1, 0x40, value); }
bool CCameraAdapter::GetDisplayAGC(int* value) { return ReadRegister(0x2D1, 0x40, value); }
bool CCameraAdapter::SetDisplayShutter(int value) { return WriteRegister(0x2D2, 0x40, value); }
bool CCameraAdapter::GetDisplayShutter(int* value) { return ReadRegister(0x2D2, 0x40, value); }
bool CCameraAdapter::SetDisplayGamma(int value) { return WriteRegister(0x2D3, 0x40, value); }
bool CCameraAdapter::GetDisplayGamma(int* value) { return ReadRegister(0x2D3, 0x40, value); }
bool CCameraAdapter::SetDisplayWBPixels(int value) { return WriteRegister(0x2D4, 0x40, value); }
bool CCameraAdapter::GetDisplayWBPixels(int* value) { return ReadRegister(0x2D4, 0x40, value); }
bool CCameraAdapter::SetLanguage(int value) { return WriteRegister(0x197, 0x20, value); }
bool CCameraAdapter::GetLanguage(int* value) { return ReadRegister(0x197, 0x20, value); }
bool CCameraAdapter::SetDisplayModeID(int value) { return WriteRegister(0x19C, 0x20, value); }
bool CCameraAdapter::GetDisplayModeID(int* value) { return ReadRegister(0x19C, 0x20, value); }
bool CCameraAdapter::SetDisplayMacAddress(int value) { return WriteRegister(0x19B, 0x20, value); }
bool CCameraAdapter::GetDisplayMacAddress(int* value) { return ReadRegister(0x19B, 0x20, value); }
bool CCameraAdapter::SetPrivacyZonePatterns(int value) { return WriteRegister(0x2F0, 0x40, value); }
bool CCameraAdapter::GetPrivacyZonePatterns(int* value) { return ReadRegister(0x2F0, 0x40, value); }
bool CCameraAdapter::SetCameraIDBorder(int value) { return WriteRegister(0x19E, 0x20, value); }
bool CCameraAdapter::GetCameraIDBorder(int* value) { return ReadRegister(0x19E, 0x20, value); }
bool CCameraAdapter::SetAlarmInAction2(int value) { return WriteRegister(0x112, 0xA0, value); }
bool CCameraAdapter::GetAlarmInAction2(int* value) { return ReadRegister(0x112, 0xA0, value); }
bool CCameraAdapter::GetAlarmOutSelect2(int* value) { return ReadRegister(0x813, 0xA0, value); }

bool CCameraAdapter::SetModeId(int mode, const char* text)
{
    if (!autoSelect(mode, kCameraGroup))
        return false;
    return WriteText(0x201, kCameraGroup, text);
}

bool CCameraAdapter::GetModeId(int mode, char* buffer, int size)
{
    if (!autoSelect(mode, kCameraGroup))
        return false;
    return ReadText(0x201, kCameraGroup, buffer, size < 11 ? size : 11);
}

bool CCameraAdapter::SetCameraId(const char* text) { return WriteText(0x150, kSystemGroup, text); }

bool CCameraAdapter::GetCameraId(char* buffer, int size)
{
    return ReadText(0x150, kSystemGroup, buffer, size < 18 ? size : 18);
}

bool CCameraAdapter::SetHorizontalPhaseValue(int value) { return WriteRegister(0x1A2, kCameraGroup, value); }
bool CCameraAdapter::GetHorizontalPhaseSigned(int* value) { return ReadSigned(0x1A2, kCameraGroup, value); }

// --- Indexed and compound -----------------------------------------------------------------------

bool CCameraAdapter::SetVMDAreaState(int mode, int area, int value)
{
    return validArea(area) && writeModeRegister(mode, kMotionGroup, 0x201 + 16 * area, kMotionGroup, value);
}

bool CCameraAdapter::GetVMDAreaState(int mode, int area, int* value)
{
    return validArea(area) && readModeRegister(mode, kMotionGroup, 0x201 + 16 * area, kMotionGroup, value, false);
}

bool CCameraAdapter::SetVMDSensitivity(int mode, int area, int value)
{
    return validArea(area) && writeModeRegister(mode, kMotionGroup, 0x206 + 16 * area, kMotionGroup, value);
}

bool CCameraAdapter::GetVMDSensitivity(int mode, int area, int* value)
{
    return validArea(area) && readModeRegister(mode, kMotionGroup, 0x206 + 16 * area, kMotionGroup, value, false);
}

bool CCameraAdapter::SetVMDAreaEdge(int mode, int area, int value, int edge)
{
    if (!validArea(area) || edge < 0 || edge > 3)
        return false;
    return writeModeRegister(mode, kMotionGroup, 0x202 + edge + 16 * area, kMotionGroup, value);
}

bool CCameraAdapter::GetVMDArea(int mode, int area, int edges[4])
{
    if (!validArea(area))
        return false;
    if (!autoSelect(mode, kMotionGroup))
        return false;
    return readFour(0x202 + 16 * area, kMotionGroup, edges, 4, RequestType::Read);
}

bool CCameraAdapter::GetVMDAreaLimits(int mode, int area, int edges[4])
{
    if (!validArea(area))
        return false;
    if (!autoSelect(mode, kMotionGroup))
        return false;
    return readFour(0x202 + 16 * area, kMotionGroup, edges, 4, RequestType::ReadAlt);
}

bool CCameraAdapter::GetVMDAreaLevel(int mode, int area, int* value)
{
    return validArea(area) && readModeRegister(mode, kMotionGroup, 0x200 + 16 * area, kMotionGroup, value, false);
}

bool CCameraAdapter::SendVMDAreaCommand(int mode, int area)
{
    if (!validArea(area))
        return false;
    if (!autoSelect(mode, kMotionGroup))
        return false;
    return SendCommand(0x200 + 16 * area, kMotionGroup, RequestType::Command);
}

// The alarm texts live in the motion group, so the mode is selected there: selecting it in the
// camera group would leave the text in whatever mode the motion group had last.
bool CCameraAdapter::SetOSDAlarmText(int area, int mode, const char* text)
{
    if (!validArea(area))
        return false;
    if (!autoSelect(mode, kMotionGroup))
        return false;
    return WriteText(0x207 + 16 * area, kMotionGroup, text);
}

bool CCameraAdapter::GetOSDAlarmText(int area, int mode, char* buffer, int size)
{
    if (!validArea(area))
        return false;
    if (!autoSelect(mode, kMotionGroup))
        return false;
    return ReadText(0x207 + 16 * area, kMotionGroup, buffer, size < 18 ? size : 18);
}

bool CCameraAdapter::SetBLCAreaEdge(int mode, int value, int edge)
{
    if (edge < 0 || edge > 3)
        return false;
    return writeModeRegister(mode, kCameraGroup, 0x152 + edge, kCameraGroup, value);
}

bool CCameraAdapter::GetBLCArea(int mode, int edges[4])
{
    if (!autoSelect(mode, kCameraGroup))
        return false;
    return readFour(0x152, kCameraGroup, edges, 4, RequestType::Read);
}

bool CCameraAdapter::GetBLCAreaLimits(int mode, int edges[4])
{
    if (!autoSelect(mode, kCameraGroup))
        return false;
    return readFour(0x152, kCameraGroup, edges, 4, RequestType::ReadAlt);
}

bool CCameraAdapter::SetPrivacyMask(int mask, int value)
{
    return validMask(mask) && WriteRegister(0x300 + 16 * mask, kCameraGroup, value);
}

bool CCameraAdapter::GetPrivacyMask(int mask, int* value)
{
    return validMask(mask) && ReadRegister(0x300 + 16 * mask, kCameraGroup, value);
}

bool CCameraAdapter::SetPrivacyMaskEdge(int mask, int value, int edge)
{
    if (!validMask(mask) || edge < 0 || edge > 3)
        return false;
    return WriteRegister(0x301 + edge + 16 * mask, kCameraGroup, value);
}

bool CCameraAdapter::GetPrivacyMaskRect(int mask, int edges[4])
{
    return validMask(mask) && readFour(0x301 + 16 * mask, kCameraGroup, edges, 4, RequestType::Read);
}

bool CCameraAdapter::SetPrivacyMaskCorner(int mask, int value, int coordinate)
{
    if (!validMask(mask) || coordinate < 0 || coordinate > 7)
        return false;
    return WriteRegister(0x301 + coordinate + 16 * mask, kCameraGroup, value);
}

bool CCameraAdapter::GetPrivacyMaskCorners(int mask, int coordinates[8])
{
    return validMask(mask) && readFour(0x301 + 16 * mask, kCameraGroup, coordinates, 8, RequestType::Read);
}

bool CCameraAdapter::SetPrivacyZonePatternsArea(int mask, int value)
{
    return validMask(mask) && WriteRegister(0x309 + 16 * mask, kCameraGroup, value);
}

bool CCameraAdapter::GetPrivacyZonePatternsArea(int mask, int* value)
{
    return validMask(mask) && ReadRegister(0x309 + 16 * mask, kCameraGroup, value);
}

bool CCameraAdapter::SetPrivacyMosaic(int mask, int value)
{
    return validMask(mask) && WriteRegister(0x30A + 16 * mask, kCameraGroup, value);
}

bool CCameraAdapter::GetPrivacyMosaic(int mask, int* value)
{
    return validMask(mask) && ReadRegister(0x30A + 16 * mask, kCameraGroup, value);
}

// --- Modes and system ---------------------------------------------------------------------------

bool CCameraAdapter::SelectMode(int mode, int group)
{
    const bool ok = WriteRegister(kRegModeSelect, group, mode);
    if (ok)
        m_selectedMode[group == kMotionGroup ? 1 : 0] = mode;
    return ok;
}

bool CCameraAdapter::GetSelectedMode(int* mode) { return ReadRegister(kRegModeSelect, kCameraGroup, mode); }
bool CCameraAdapter::SetCurrentMode(int mode) { return WriteRegister(kRegActiveMode, kCameraGroup, mode); }
bool CCameraAdapter::GetCurrentMode(int* mode) { return ReadRegister(kRegActiveMode, kCameraGroup, mode); }

bool CCameraAdapter::SendModeCommand(int value)
{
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
    if (!sink()->MainDialogExists())
        return false;
    return SendData(reg, group, payload, count, type);
}

bool CCameraAdapter::SendControlCommand(int reg, int type, int value)
{
    const BYTE word[2] = {BYTE(value >> 8), BYTE(value)};
    const BYTE speed[3] = {BYTE(value >> 16), BYTE(value >> 8), BYTE(value)};
    switch (reg) {
    case kRegCameraKey: return sendControl(reg, kSystemGroup, type, word, 2);
    case kRegMotion:
        return type == RequestType::Command5 ? sendControl(reg, kPtzGroup, type, speed, 3)
                                             : sendControl(reg, kPtzGroup, type, word, 2);
    case kRegFocus:
    case kRegIris: return sendControl(reg, kCameraGroup, type, word, 2);
    default: return false;
    }
}

bool CCameraAdapter::SendCameraKey(int key, int action) { return SendControlCommand(kRegCameraKey, action, key); }

bool CCameraAdapter::SendMotionCommand(int value)
{
    return SendControlCommand(kRegMotion, RequestType::StatusRead, value);
}

bool CCameraAdapter::SendPanTiltSpeed(int value) { return SendControlCommand(kRegMotion, RequestType::Command5, value); }

bool CCameraAdapter::SendLensCommand(int value, int lens)
{
    switch (lens) {
    case 1: return SendControlCommand(kRegFocus, RequestType::StatusRead, value);
    case 2: return SendControlCommand(kRegMotion, RequestType::StatusRead, value);
    case 3: return SendControlCommand(kRegIris, RequestType::StatusRead, value);
    default: return false;
    }
}

bool CCameraAdapter::SendWiperCommand(int, int action)
{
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
    return WriteRegister(kRegCableComp, kSystemGroup, DeviceAddress(), RequestType::Command);
}

bool CCameraAdapter::WaitCableCompResult(int* measured)
{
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
    switch (cableType) {
    case 2: result = measured / 40; break;
    case 3: result = int(measured / 63.3); break;
    default: result = measured / 120; break;
    }
    if (result > 15)
        result = 15;
    if (level)
        *level = result;
    return true;
}

// --- Firmware ---------------------------------------------------------------------------------------


bool CCameraAdapter::QueryFirmwareType(int* type)
{
    static const BYTE kOpen[7] = {0x06, 0x07, 0x02, 0x28, 0x00, 0x5A, 0x5A};
    static const BYTE kHigh[7] = {0x06, 0x07, 0x01, 0x00, 0x00, 0x09, 0x00};
    static const BYTE kLow[7] = {0x06, 0x07, 0x01, 0x00, 0x00, 0x0A, 0x00};
    BYTE reply[16] = {};
    if (!SendData(kRegFirmwareQuery, kSystemGroup, kOpen, 7, RequestType::Command) ||
        !SendData(kRegFirmwareQuery, kSystemGroup, kHigh, 7, RequestType::Command))
        return false;
    Sleep(kFirmwareQueryWaitMs);
    if (!ReceiveData(kRegFirmwareQuery, kSystemGroup, reply, sizeof reply))
        return false;
    const int high = reply[6];
    if (!SendData(kRegFirmwareQuery, kSystemGroup, kLow, 7, RequestType::Command))
        return false;
    Sleep(kFirmwareQueryWaitMs);
    BYTE replyLow[16] = {};
    if (!ReceiveData(kRegFirmwareQuery, kSystemGroup, replyLow, sizeof replyLow))
        return false;
    if (type)
        *type = (high << 8) | replyLow[6];
    return true;
}

bool CCameraAdapter::IsValidFirmwareFile(const CString& path)
{
    return !camerafw::ChecksEnabled() || camerafw::IsValidImageFile(path);
}

bool CCameraAdapter::IsFirmwareForDevice(const CString& path)
{
    if (!camerafw::ChecksEnabled())
        return true;
    std::vector<BYTE> bytes;
    if (!camerafw::ReadSizedImage(path, bytes))
        return false;
    int ignored = 0;
    if (!ReadRegister(kRegFirmwareType, kSystemGroup, &ignored))
        return false;
    int type = 0;
    if (!QueryFirmwareType(&type))
        return false;
    return type == camerafw::ImageType(bytes);
}

bool CCameraAdapter::readDeviceFirmwareType(bool withLoader, int* value)
{
    if (!ReadRegister(kRegFirmwareType, kSystemGroup, value))
        return false;
    // From the boot loader the type register of the loader counts.
    if (withLoader && !ReadRegister(kRegLoaderType, kSystemGroup, value))
        return false;
    return true;
}

bool CCameraAdapter::MatchesFirmwareType(const CString& path)
{
    if (!camerafw::ChecksEnabled())
        return true;
    std::vector<BYTE> bytes;
    if (!camerafw::ReadSizedImage(path, bytes))
        return false;
    int value = 0;
    if (!readDeviceFirmwareType(m_bBootloaderMode, &value))
        return false;
    return value == camerafw::ImageType(bytes);
}

bool CCameraAdapter::MatchesFirmwareModel(const CString& path)
{
    if (!camerafw::ChecksEnabled())
        return true;
    std::vector<BYTE> bytes;
    if (!camerafw::ReadSizedImage(path, bytes))
        return false;
    int value = 0;
    if (!readDeviceFirmwareType(m_bBootloaderMode, &value))
        return false;
    return ((value >> 8) & 0xFF) == camerafw::ImageModelByte(bytes);
}

bool CCameraAdapter::CheckFirmwareVersion(const CString& path)
{
    return camerafw::ImageNotOlderThanDevice(
        path, [this](int* version) { return ReadRegister(kRegFirmwareVersion, kSystemGroup, version); });
}

int CCameraAdapter::GetImageHeaderSize(const CString& path) { return camerafw::ImageFileHeaderSize(path); }

int CCameraAdapter::GetBlockSize() { return int(platform::GetProfileInt("Init", "FirmwareBlock", 21)); }

bool CCameraAdapter::PrepareUpload(int blockSize, int blockCount, int component)
{
    const DWORD address = platform::GetProfileInt("Init", "FirmwareAddress", 0x8000);
    SendEraseCommand();
    if (!WaitLoaderReady(component))
        return false;
    // The address goes three times; the loader needs to have taken it once. A size or count it
    // did not take would have the blocks written wrongly: the upload does not start.
    bool addressTaken = false;
    for (int i = 0; i < 3; ++i) {
        addressTaken = SetLoadAddress(address) || addressTaken;
        Sleep(kLoadAddressPauseMs);
    }
    const bool sizeTaken = SetUploadBlockSize(blockSize);
    const bool countTaken = SetUploadBlockCount(blockCount);
    return addressTaken && sizeTaken && countTaken;
}

bool CCameraAdapter::PreparePagedUpload(int blockSize, int blockCount, int component)
{
    const DWORD address = platform::GetProfileInt("Init", "FirmwareAddress", 0);
    SendEraseCommand();
    if (!WaitLoaderReadyShort(component))
        return false;
    for (int i = 0; i < 3; ++i) {
        SetLoadAddress(address);
        Sleep(kLoadAddressPauseMs);
    }
    return true;
}


// --- Events -------------------------------------------------------------------------------------------

void CCameraAdapter::ClearMotionMarks()
{
    for (auto& mark : g_motionReported)
        mark = false;
}

bool CCameraAdapter::OnDeviceMessage(const BYTE* data, int group, int length)
{
    if (!data || length < 5 || !m_pQueue || m_pQueue->IsRefused())
        return true;
    const int reg = (data[0] << 8) | data[1];
    const int value = (data[3] << 8) | data[4];
    ICameraEventSink* s = sink();
    const bool dialog = s->MainDialogExists();

    if (group == kCameraGroup && reg == kRegActiveMode) {
        if (dialog && value != s->OnlineCurrentMode())
            s->SelectControlPage();
    } else if (group == kMotionGroup && reg >= 0x200 && reg <= 0x230 && (reg & 0x0F) == 0) {
        const int area = (reg - 0x200) / 16;
        if (value != 0) {
            // One line per burst of motion: an area is reported again only after it went quiet.
            const bool reported = g_motionReported[area].exchange(true);
            if (dialog) {
                if (!reported) {
                    CString line;
                    line.Format(textOf(IDS_MOTION_DETECTED, "Motion is detected, area %d."), area + 1);
                    s->AddStatusLine(line);
                }
                s->ShowMotionState(true);
            }
        } else {
            g_motionReported[area] = false;
        }
    } else if (group == kAlarmGroup && reg == kRegAlarmInput && value != 0) {
        if (dialog) {
            s->AddStatusLine(textOf(IDS_ALARM_DETECTED, "External alarm is detected."));
            s->ShowAlarmState(true);
        }
    }
    if (group == kSystemGroup && reg == kRegMenu && value == 0)
        s->ResetCameraPageValue();
    return true;
}
