#include "adapters/TarnAdapter.h"

#include "adapters/DeviceEventSink.h"
#include "device-link/AppServices.h"
#include "device-link/MessageQueue.h"
#include "platform/DeviceText.h"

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

CDeviceEventSink& CTarnAdapter::sink() const { return m_pSink ? *m_pSink : m_defaultSink; }

// --- Plain and indexed settings --------------------------------------------------------------------

bool CTarnAdapter::SetDisplayPosition(int value) { return WriteValue(0x193, 0x20, value); }
bool CTarnAdapter::GetDisplayPosition(int* value) { return ReadRegister(0x193, 0x20, value); }
bool CTarnAdapter::SetTitleOSD(int value) { return WriteValue(0x195, 0x20, value); }
bool CTarnAdapter::GetTitleOSD(int* value) { return ReadRegister(0x195, 0x20, value); }
bool CTarnAdapter::SetCameraOSD(int value) { return WriteValue(0x196, 0x20, value); }
bool CTarnAdapter::GetCameraOSD(int* value) { return ReadRegister(0x196, 0x20, value); }
bool CTarnAdapter::SetLanguage(int value) { return WriteValue(0x197, 0x20, value); }
bool CTarnAdapter::GetLanguage(int* value) { return ReadRegister(0x197, 0x20, value); }
bool CTarnAdapter::SetOSDBrightness(int value) { return WriteValue(0x198, 0x20, value); }
bool CTarnAdapter::GetOSDBrightness(int* value) { return ReadRegister(0x198, 0x20, value); }
bool CTarnAdapter::GetCustomLanguage(int* value) { return ReadRegister(0x199, 0x20, value); }
bool CTarnAdapter::SetPassword(int value) { return WriteValue(0x160, 0x20, value); }
bool CTarnAdapter::GetPassword(int* value) { return ReadRegister(0x160, 0x20, value); }
bool CTarnAdapter::SetPreComp(int value) { return WriteValue(0x1A2, 0x20, value); }
bool CTarnAdapter::GetPreComp(int* value) { return ReadRegister(0x1A2, 0x20, value); }
bool CTarnAdapter::SetBaudRate(int value) { return WriteValue(0x1D1, 0x20, value); }
bool CTarnAdapter::GetBaudRate(int* value) { return ReadRegister(0x1D1, 0x20, value); }
bool CTarnAdapter::SetAutoBaud(int value) { return WriteValue(0x1D2, 0x20, value); }
bool CTarnAdapter::GetAutoBaud(int* value) { return ReadRegister(0x1D2, 0x20, value); }
bool CTarnAdapter::SetSerialLinkOption(int value) { return WriteValue(0x1D3, 0x20, value); }
bool CTarnAdapter::SetAddress(int value) { return WriteValue(0x1F0, 0x20, value); }
bool CTarnAdapter::GetAddress(int* value) { return ReadRegister(0x1F0, 0x20, value); }
bool CTarnAdapter::SetThermalAddress(int value) { return WriteValue(0x1F1, 0x20, value); }
bool CTarnAdapter::GetThermalAddress(int* value) { return ReadRegister(0x1F1, 0x20, value); }
bool CTarnAdapter::SetAudioVarrel(int value) { return WriteValue(0x235, 0x20, value); }
bool CTarnAdapter::GetAudioVarrel(int* value) { return ReadRegister(0x235, 0x20, value); }
bool CTarnAdapter::GetHighestTemperature(int* value) { return ReadSigned(0x252, 0x20, value); }
bool CTarnAdapter::GetLowestTemperature(int* value) { return ReadSigned(0x253, 0x20, value); }
bool CTarnAdapter::GetLowPressure(int* value) { return ReadRegister(0x260, 0x20, value); }
bool CTarnAdapter::GetHumidity(int* value) { return ReadRegister(0x2D0, 0x20, value); }
bool CTarnAdapter::GetHardwareCode(int* value) { return ReadRegister(0x100, 0x20, value); }
bool CTarnAdapter::GetAlternateHardwareCode(int* value) { return ReadRegister(0x101, 0x20, value); }
bool CTarnAdapter::GetComponentParameter(int* value) { return ReadRegister(0x120, 0x20, value); }
bool CTarnAdapter::GetLogLength(int* value) { return ReadRegister(0x221, 0x20, value); }
bool CTarnAdapter::SetShutterMode(int value) { return WriteValue(0x110, 0x40, value); }
bool CTarnAdapter::GetShutterMode(int* value) { return ReadRegister(0x110, 0x40, value); }
bool CTarnAdapter::GetShutter(int* value) { return ReadRegister(0x111, 0x40, value); }
bool CTarnAdapter::SetAutoSlowShutterMin(int value) { return WriteValue(0x114, 0x40, value); }
bool CTarnAdapter::GetAutoSlowShutterMin(int* value) { return ReadRegister(0x114, 0x40, value); }
bool CTarnAdapter::SetStabilization(int value) { return WriteValue(0x120, 0x40, value); }
bool CTarnAdapter::GetStabilization(int* value) { return ReadRegister(0x120, 0x40, value); }
bool CTarnAdapter::SetCropVideo(int value) { return WriteValue(0x121, 0x40, value); }
bool CTarnAdapter::GetCropVideo(int* value) { return ReadRegister(0x121, 0x40, value); }
bool CTarnAdapter::SetGainControl(int value) { return WriteValue(0x130, 0x40, value); }
bool CTarnAdapter::GetGainControl(int* value) { return ReadRegister(0x130, 0x40, value); }
bool CTarnAdapter::SetMaxGainLevel(int value) { return WriteValue(0x132, 0x40, value); }
bool CTarnAdapter::GetMaxGainLevel(int* value) { return ReadRegister(0x132, 0x40, value); }
bool CTarnAdapter::SetNightMode(int value) { return WriteValue(0x140, 0x40, value); }
bool CTarnAdapter::GetNightMode(int* value) { return ReadRegister(0x140, 0x40, value); }
bool CTarnAdapter::SetNightModeThreshold(int value) { return WriteValue(0x141, 0x40, value); }
bool CTarnAdapter::GetNightModeThreshold(int* value) { return ReadRegister(0x141, 0x40, value); }
bool CTarnAdapter::SetNightModeColor(int value) { return WriteValue(0x142, 0x40, value); }
bool CTarnAdapter::GetNightModeColor(int* value) { return ReadRegister(0x142, 0x40, value); }
bool CTarnAdapter::SetBackLightComp(int value) { return WriteValue(0x150, 0x40, value); }
bool CTarnAdapter::GetBackLightComp(int* value) { return ReadRegister(0x150, 0x40, value); }
bool CTarnAdapter::SetWhiteBalance(int value) { return WriteValue(0x191, 0x40, value); }
bool CTarnAdapter::GetWhiteBalance(int* value) { return ReadRegister(0x191, 0x40, value); }
bool CTarnAdapter::SetRGain(int value) { return WriteValue(0x193, 0x40, value); }
bool CTarnAdapter::GetRGain(int* value) { return ReadSigned(0x193, 0x40, value); }
bool CTarnAdapter::SetBGain(int value) { return WriteValue(0x194, 0x40, value); }
bool CTarnAdapter::GetBGain(int* value) { return ReadSigned(0x194, 0x40, value); }
bool CTarnAdapter::SetSyncMode(int value) { return WriteValue(0x1A0, 0x40, value); }
bool CTarnAdapter::GetSyncMode(int* value) { return ReadRegister(0x1A0, 0x40, value); }
bool CTarnAdapter::SetLineLockDelay(int value) { return WriteValue(0x1A1, 0x40, value); }
bool CTarnAdapter::GetLineLockDelay(int* value) { return ReadRegister(0x1A1, 0x40, value); }
bool CTarnAdapter::SetAutoIris(int value) { return WriteValue(0x1B0, 0x40, value); }
bool CTarnAdapter::GetAutoIris(int* value) { return ReadRegister(0x1B0, 0x40, value); }
bool CTarnAdapter::SetAutoIrisLevel(int value) { return WriteValue(0x1B2, 0x40, value); }
bool CTarnAdapter::GetAutoIrisLevel(int* value) { return ReadRegister(0x1B2, 0x40, value); }
bool CTarnAdapter::SetIrisSpeed(int value) { return WriteValue(0x1B3, 0x40, value); }
bool CTarnAdapter::GetIrisSpeed(int* value) { return ReadRegister(0x1B3, 0x40, value); }
bool CTarnAdapter::SetIrisPolarity(int value) { return WriteValue(0x1B4, 0x40, value); }
bool CTarnAdapter::GetIrisPolarity(int* value) { return ReadRegister(0x1B4, 0x40, value); }
bool CTarnAdapter::SetDigitalZoom(int value) { return WriteValue(0x1D0, 0x40, value); }
bool CTarnAdapter::GetDigitalZoom(int* value) { return ReadRegister(0x1D0, 0x40, value); }
bool CTarnAdapter::SetSharpness(int value) { return WriteValue(0x1E0, 0x40, value); }
bool CTarnAdapter::GetSharpness(int* value) { return ReadRegister(0x1E0, 0x40, value); }
bool CTarnAdapter::SetAutoFocus(int value) { return WriteValue(0x1F0, 0x40, value); }
bool CTarnAdapter::GetAutoFocus(int* value) { return ReadRegister(0x1F0, 0x40, value); }
bool CTarnAdapter::SetFocusSpeed(int value) { return WriteValue(0x1F2, 0x40, value); }
bool CTarnAdapter::GetFocusSpeed(int* value) { return ReadRegister(0x1F2, 0x40, value); }
bool CTarnAdapter::SetFocusPolarity(int value) { return WriteValue(0x1F3, 0x40, value); }
bool CTarnAdapter::GetFocusPolarity(int* value) { return ReadRegister(0x1F3, 0x40, value); }
bool CTarnAdapter::SetWiperWasher(int value) { return WriteValue(0x240, 0x40, value); }
bool CTarnAdapter::GetWiperWasher(int* value) { return ReadRegister(0x240, 0x40, value); }
bool CTarnAdapter::SetWiper(int value) { return WriteValue(0x241, 0x40, value); }
bool CTarnAdapter::GetWiper(int* value) { return ReadRegister(0x241, 0x40, value); }
bool CTarnAdapter::SetWasher(int value) { return WriteValue(0x242, 0x40, value); }
bool CTarnAdapter::GetWasher(int* value) { return ReadRegister(0x242, 0x40, value); }
bool CTarnAdapter::SetWideDynamicRange(int value) { return WriteValue(0x260, 0x40, value); }
bool CTarnAdapter::GetWideDynamicRange(int* value) { return ReadRegister(0x260, 0x40, value); }
bool CTarnAdapter::SetIlluminator(int value) { return WriteValue(0x410, 0x40, value); }
bool CTarnAdapter::GetIlluminator(int* value) { return ReadRegister(0x410, 0x40, value); }
bool CTarnAdapter::SetIlluminatorSetup(int value) { return WriteValue(0x412, 0x40, value); }
bool CTarnAdapter::GetIlluminatorSetup(int* value) { return ReadRegister(0x412, 0x40, value); }
bool CTarnAdapter::SetIRFocusCorrection(int value) { return WriteValue(0x413, 0x40, value); }
bool CTarnAdapter::GetIRFocusCorrection(int* value) { return ReadRegister(0x413, 0x40, value); }
bool CTarnAdapter::SetBrightness(int value) { return WriteValue(0x461, 0x40, value); }
bool CTarnAdapter::GetBrightness(int* value) { return ReadRegister(0x461, 0x40, value); }
bool CTarnAdapter::SetHolmContrast(int value) { return WriteValue(0x462, 0x40, value); }
bool CTarnAdapter::GetHolmContrast(int* value) { return ReadRegister(0x462, 0x40, value); }
bool CTarnAdapter::SetThermalImage(int value) { return WriteValue(0x4C0, 0x40, value); }
bool CTarnAdapter::GetThermalImage(int* value) { return ReadRegister(0x4C0, 0x40, value); }
bool CTarnAdapter::SetSecondaryVideoChannel(int value) { return WriteValue(0x4C1, 0x40, value); }
bool CTarnAdapter::GetSecondaryVideoChannel(int* value) { return ReadRegister(0x4C1, 0x40, value); }
bool CTarnAdapter::SetDisplayTestPattern(int value) { return WriteValue(0x501, 0x40, value); }
bool CTarnAdapter::GetDisplayTestPattern(int* value) { return ReadRegister(0x501, 0x40, value); }
bool CTarnAdapter::SetSpotMeterDisplay(int value) { return WriteValue(0x503, 0x40, value); }
bool CTarnAdapter::GetSpotMeterDisplay(int* value) { return ReadRegister(0x503, 0x40, value); }
bool CTarnAdapter::SetAGCType(int value) { return WriteValue(0x504, 0x40, value); }
bool CTarnAdapter::GetAGCType(int* value) { return ReadRegister(0x504, 0x40, value); }
bool CTarnAdapter::SetCameraALCLevel(int value) { return WriteValue(0x100, 0x40, value); }
bool CTarnAdapter::GetCameraALCLevel(int* value) { return ReadSigned(0x100, 0x40, value); }
bool CTarnAdapter::SetCameraShutter(int value) { return WriteValue(0x110, 0x40, value); }
bool CTarnAdapter::GetCameraShutter(int* value) { return ReadRegister(0x110, 0x40, value); }
bool CTarnAdapter::SetCameraFixedShutter(int value) { return WriteValue(0x111, 0x40, value); }
bool CTarnAdapter::GetCameraFixedShutter(int* value) { return ReadRegister(0x111, 0x40, value); }
bool CTarnAdapter::SetCameraSensitivityUp(int value) { return WriteValue(0x112, 0x40, value); }
bool CTarnAdapter::GetCameraSensitivityUp(int* value) { return ReadRegister(0x112, 0x40, value); }
bool CTarnAdapter::SetCameraFixedGain(int value) { return WriteValue(0x131, 0x40, value); }
bool CTarnAdapter::GetCameraFixedGain(int* value) { return ReadRegister(0x131, 0x40, value); }
bool CTarnAdapter::SetCameraLunex(int value) { return WriteValue(0x133, 0x40, value); }
bool CTarnAdapter::GetCameraLunex(int* value) { return ReadRegister(0x133, 0x40, value); }
bool CTarnAdapter::SetCameraNightModeThreshold(int value) { return WriteValue(0x144, 0x40, value); }
bool CTarnAdapter::GetCameraNightModeThreshold(int* value) { return ReadSigned(0x144, 0x40, value); }
bool CTarnAdapter::SetCameraSharpness(int value) { return WriteValue(0x171, 0x40, value); }
bool CTarnAdapter::GetCameraSharpness(int* value) { return ReadSigned(0x171, 0x40, value); }
bool CTarnAdapter::SetCameraDynamicNoiseReduction(int value) { return WriteValue(0x180, 0x40, value); }
bool CTarnAdapter::GetCameraDynamicNoiseReduction(int* value) { return ReadRegister(0x180, 0x40, value); }
bool CTarnAdapter::SetCameraDynamicRange(int value) { return WriteValue(0x210, 0x40, value); }
bool CTarnAdapter::GetCameraDynamicRange(int* value) { return ReadRegister(0x210, 0x40, value); }
bool CTarnAdapter::SetCameraMotionDetection(int value) { return WriteValue(0x201, 0x80, value); }
bool CTarnAdapter::GetCameraMotionDetection(int* value) { return ReadRegister(0x201, 0x80, value); }
bool CTarnAdapter::SetAutoPanSpeed(int value) { return WriteValue(0x102, 0x60, value); }
bool CTarnAdapter::GetAutoPanSpeed(int* value) { return ReadRegister(0x102, 0x60, value); }
bool CTarnAdapter::SetSwivex(int value) { return WriteValue(0x111, 0x60, value); }
bool CTarnAdapter::GetSwivex(int* value) { return ReadRegister(0x111, 0x60, value); }
bool CTarnAdapter::SetPTZFixedSpeed(int value) { return WriteValue(0x116, 0x60, value); }
bool CTarnAdapter::GetPTZFixedSpeed(int* value) { return ReadRegister(0x116, 0x60, value); }
bool CTarnAdapter::SetOrientation(int value) { return WriteValue(0x11A, 0x60, value); }
bool CTarnAdapter::GetOrientation(int* value) { return ReadRegister(0x11A, 0x60, value); }
bool CTarnAdapter::SetMaxZoomSpeed(int value) { return WriteValue(0x121, 0x60, value); }
bool CTarnAdapter::GetMaxZoomSpeed(int* value) { return ReadRegister(0x121, 0x60, value); }
bool CTarnAdapter::SetZoomPolarity(int value) { return WriteValue(0x122, 0x60, value); }
bool CTarnAdapter::GetZoomPolarity(int* value) { return ReadRegister(0x122, 0x60, value); }
bool CTarnAdapter::SetTourPeriod(int value) { return WriteValue(0x131, 0x60, value); }
bool CTarnAdapter::GetTourPeriod(int* value) { return ReadRegister(0x131, 0x60, value); }
bool CTarnAdapter::SetFreezeFrame(int value) { return WriteValue(0x135, 0x60, value); }
bool CTarnAdapter::GetFreezeFrame(int* value) { return ReadRegister(0x135, 0x60, value); }
bool CTarnAdapter::SetInactivity(int value) { return WriteValue(0x140, 0x60, value); }
bool CTarnAdapter::GetInactivity(int* value) { return ReadRegister(0x140, 0x60, value); }
bool CTarnAdapter::SetInactivityPeriod(int value) { return WriteValue(0x141, 0x60, value); }
bool CTarnAdapter::GetInactivityPeriod(int* value) { return ReadRegister(0x141, 0x60, value); }
bool CTarnAdapter::SetCustomTourPeriod(int value) { return WriteValue(0x181, 0x60, value); }
bool CTarnAdapter::GetCustomTourPeriod(int* value) { return ReadRegister(0x181, 0x60, value); }
bool CTarnAdapter::SetCustomTourSlot(int value) { return WriteValue(0x185, 0x60, value); }
bool CTarnAdapter::SetTracker(int value) { return WriteValue(0xA00, 0x60, value); }
bool CTarnAdapter::GetTracker(int* value) { return ReadRegister(0xA00, 0x60, value); }
bool CTarnAdapter::SetCameraHeight(int value) { return WriteValue(0xA02, 0x60, value); }
bool CTarnAdapter::GetCameraHeight(int* value) { return ReadRegister(0xA02, 0x60, value); }
bool CTarnAdapter::SetTrackerCommunication(int value) { return WriteValue(0xA03, 0x60, value); }
bool CTarnAdapter::GetTrackerCommunication(int* value) { return ReadRegister(0xA03, 0x60, value); }
bool CTarnAdapter::SetSeekroTimeout(int value) { return WriteValue(0xA05, 0x60, value); }
bool CTarnAdapter::GetSeekroTimeout(int* value) { return ReadRegister(0xA05, 0x60, value); }
bool CTarnAdapter::SetSeekroTimeoutPeriod(int value) { return WriteValue(0xA06, 0x60, value); }
bool CTarnAdapter::GetSeekroTimeoutPeriod(int* value) { return ReadRegister(0xA06, 0x60, value); }
bool CTarnAdapter::GetPanTimeOn(DWORD* value) { return ReadLong(0xA11, 0x60, value); }
bool CTarnAdapter::GetTiltTimeOn(DWORD* value) { return ReadLong(0xA12, 0x60, value); }
bool CTarnAdapter::GetTourASize(DWORD* value) { return ReadLong(0x161, 0x60, value); }
bool CTarnAdapter::GetTourBSize(DWORD* value) { return ReadLong(0x171, 0x60, value); }
bool CTarnAdapter::SetSeekroSensitivity(int value) { return WriteValue(0x261, 0x80, value); }
bool CTarnAdapter::GetSeekroSensitivity(int* value) { return ReadRegister(0x261, 0x80, value); }
bool CTarnAdapter::SetMultiAlarmIOSupprt(int value) { return WriteValue(0x2600, 0xA0, value); }
bool CTarnAdapter::GetMultiAlarmIOSupprt(int* value) { return ReadRegister(0x2600, 0xA0, value); }
bool CTarnAdapter::GetAlarmInputOutputNumber(int* value) { return ReadRegister(0x2610, 0xA0, value); }
bool CTarnAdapter::SetScenePanPosition(int index, int value) { return WriteValue(0x2003 + 16 * index, 0x60, value); }
bool CTarnAdapter::GetScenePanPosition(int index, int* value) { return ReadRegister(0x2003 + 16 * index, 0x60, value); }
bool CTarnAdapter::SetSceneTiltPosition(int index, int value) { return WriteValue(0x2004 + 16 * index, 0x60, value); }
bool CTarnAdapter::GetSceneTiltPosition(int index, int* value) { return ReadRegister(0x2004 + 16 * index, 0x60, value); }
bool CTarnAdapter::SetSceneZoomPosition(int index, int value) { return WriteValue(0x2005 + 16 * index, 0x60, value); }
bool CTarnAdapter::GetSceneZoomPosition(int index, int* value) { return ReadRegister(0x2005 + 16 * index, 0x60, value); }
bool CTarnAdapter::SetSceneGainSetting(int index, int value) { return WriteValue(0x2006 + 16 * index, 0x60, value); }
bool CTarnAdapter::GetSceneGainSetting(int index, int* value) { return ReadRegister(0x2006 + 16 * index, 0x60, value); }
bool CTarnAdapter::SetSceneStored(int index, int value) { return WriteValue(0x2007 + 16 * index, 0x60, value); }
bool CTarnAdapter::GetSceneStored(int index, int* value) { return ReadRegister(0x2007 + 16 * index, 0x60, value); }
bool CTarnAdapter::SetSceneBLC(int index, int value) { return WriteValue(0x2008 + 16 * index, 0x60, value); }
bool CTarnAdapter::GetSceneBLC(int index, int* value) { return ReadRegister(0x2008 + 16 * index, 0x60, value); }
bool CTarnAdapter::SetSceneManualFocus(int index, int value) { return WriteValue(0x2009 + 16 * index, 0x60, value); }
bool CTarnAdapter::GetSceneManualFocus(int index, int* value) { return ReadRegister(0x2009 + 16 * index, 0x60, value); }
bool CTarnAdapter::SetSceneInTour(int index, int value) { return WriteValue(0x200B + 16 * index, 0x60, value); }
bool CTarnAdapter::GetSceneInTour(int index, int* value) { return ReadRegister(0x200B + 16 * index, 0x60, value); }
bool CTarnAdapter::SetSceneVCAMode(int index, int value) { return WriteValue(0x200C + 16 * index, 0x60, value); }
bool CTarnAdapter::GetSceneVCAMode(int index, int* value) { return ReadRegister(0x200C + 16 * index, 0x60, value); }
bool CTarnAdapter::SetSceneROI(int index, int value) { return WriteValue(0x200D + 16 * index, 0x60, value); }
bool CTarnAdapter::GetSceneROI(int index, int* value) { return ReadRegister(0x200D + 16 * index, 0x60, value); }
bool CTarnAdapter::SetSceneFocusPosition(int index, int value) { return WriteValue(0x200E + 16 * index, 0x60, value); }
bool CTarnAdapter::GetSceneFocusPosition(int index, int* value) { return ReadRegister(0x200E + 16 * index, 0x60, value); }
bool CTarnAdapter::SetSceneIrisPosition(int index, int value) { return WriteValue(0x200F + 16 * index, 0x60, value); }
bool CTarnAdapter::GetSceneIrisPosition(int index, int* value) { return ReadRegister(0x200F + 16 * index, 0x60, value); }
bool CTarnAdapter::SetSectorBlanking(int index, int value) { return WriteValue(0x3001 + 16 * index, 0x60, value); }
bool CTarnAdapter::GetSectorBlanking(int index, int* value) { return ReadRegister(0x3001 + 16 * index, 0x60, value); }
bool CTarnAdapter::SetPrivacyMaskStored(int index, int value) { return WriteValue(0x3801 + 16 * index, 0x60, value); }
bool CTarnAdapter::GetPrivacyMaskStored(int index, int* value) { return ReadRegister(0x3801 + 16 * index, 0x60, value); }
bool CTarnAdapter::SetPrivacyMaskPanPosition(int index, int value) { return WriteValue(0x3802 + 16 * index, 0x60, value); }
bool CTarnAdapter::GetPrivacyMaskPanPosition(int index, int* value) { return ReadRegister(0x3802 + 16 * index, 0x60, value); }
bool CTarnAdapter::SetPrivacyMaskTiltPosition(int index, int value) { return WriteValue(0x3803 + 16 * index, 0x60, value); }
bool CTarnAdapter::GetPrivacyMaskTiltPosition(int index, int* value) { return ReadRegister(0x3803 + 16 * index, 0x60, value); }
bool CTarnAdapter::SetPrivacyMaskZoomPosition(int index, int value) { return WriteValue(0x3804 + 16 * index, 0x60, value); }
bool CTarnAdapter::GetPrivacyMaskZoomPosition(int index, int* value) { return ReadRegister(0x3804 + 16 * index, 0x60, value); }
bool CTarnAdapter::SetPrivacyMaskHeight(int index, int value) { return WriteValue(0x3805 + 16 * index, 0x60, value); }
bool CTarnAdapter::GetPrivacyMaskHeight(int index, int* value) { return ReadRegister(0x3805 + 16 * index, 0x60, value); }
bool CTarnAdapter::SetPrivacyMaskWidth(int index, int value) { return WriteValue(0x3806 + 16 * index, 0x60, value); }
bool CTarnAdapter::GetPrivacyMaskWidth(int index, int* value) { return ReadRegister(0x3806 + 16 * index, 0x60, value); }
bool CTarnAdapter::SetPrivacyMaskPanPosWideAngle(int index, int value) { return WriteValue(0x3807 + 16 * index, 0x60, value); }
bool CTarnAdapter::GetPrivacyMaskPanPosWideAngle(int index, int* value) { return ReadRegister(0x3807 + 16 * index, 0x60, value); }
bool CTarnAdapter::SetPrivacyMaskTiltPosWideAngle(int index, int value) { return WriteValue(0x3808 + 16 * index, 0x60, value); }
bool CTarnAdapter::GetPrivacyMaskTiltPosWideAngle(int index, int* value) { return ReadRegister(0x3808 + 16 * index, 0x60, value); }
bool CTarnAdapter::SetPrivacyMaskStyle(int index, int value) { return WriteValue(0x380A + 16 * index, 0x60, value); }
bool CTarnAdapter::GetPrivacyMaskStyle(int index, int* value) { return ReadRegister(0x380A + 16 * index, 0x60, value); }
bool CTarnAdapter::SetVirtualMaskStored(int index, int value) { return WriteValue(0x3801 + 16 * index, 0x80, value); }
bool CTarnAdapter::GetVirtualMaskStored(int index, int* value) { return ReadRegister(0x3801 + 16 * index, 0x80, value); }
bool CTarnAdapter::SetROIStored(int index, int value) { return WriteValue(0x4801 + 16 * index, 0x80, value); }
bool CTarnAdapter::GetROIStored(int index, int* value) { return ReadRegister(0x4801 + 16 * index, 0x80, value); }
bool CTarnAdapter::GetAlarmInput(int index, int* value) { return ReadRegister(0x101 + 16 * index, 0xA0, value); }
bool CTarnAdapter::SetAlarmInputType(int index, int value) { return WriteValue(0x2001 + 16 * index, 0xA0, value); }
bool CTarnAdapter::GetAlarmInputType(int index, int* value) { return ReadRegister(0x2001 + 16 * index, 0xA0, value); }
bool CTarnAdapter::SetAlarmInputData(int index, int value) { return WriteValue(0x2002 + 16 * index, 0xA0, value); }
bool CTarnAdapter::GetAlarmInputData(int index, int* value) { return ReadSigned(0x2002 + 16 * index, 0xA0, value); }
bool CTarnAdapter::SetAlarmOutputType(int index, int value) { return WriteValue(0x2201 + 16 * index, 0xA0, value); }
bool CTarnAdapter::GetAlarmOutputType(int index, int* value) { return ReadRegister(0x2201 + 16 * index, 0xA0, value); }
bool CTarnAdapter::SetAlarmOutputData(int index, int value) { return WriteValue(0x2202 + 16 * index, 0xA0, value); }
bool CTarnAdapter::GetAlarmOutputData(int index, int* value) { return ReadRegister(0x2202 + 16 * index, 0xA0, value); }
bool CTarnAdapter::SetAlarmRuleEnabled(int index, int value) { return WriteValue(0x2401 + 16 * index, 0xA0, value); }
bool CTarnAdapter::GetAlarmRuleEnabled(int index, int* value) { return ReadRegister(0x2401 + 16 * index, 0xA0, value); }
bool CTarnAdapter::SetAlarmRuleInputs(int index, int value) { return WriteValue(0x2404 + 16 * index, 0xA0, value); }
bool CTarnAdapter::GetAlarmRuleInputs(int index, int* value) { return ReadRegister(0x2404 + 16 * index, 0xA0, value); }
bool CTarnAdapter::SetAlarmRuleOutputs(int index, int value) { return WriteValue(0x2405 + 16 * index, 0xA0, value); }
bool CTarnAdapter::GetAlarmRuleOutputs(int index, int* value) { return ReadRegister(0x2405 + 16 * index, 0xA0, value); }

bool CTarnAdapter::GetCustomLanguageName(char* buffer, int size)
{
    return ReadText(0x19A, kSystemGroup, buffer, size < kCustomLanguageNameChars ? size : kCustomLanguageNameChars);
}

bool CTarnAdapter::SetShutter(int value)
{
    // Shutter 0 means automatic: the device takes it as shutter mode 3.
    if (value == 0)
        return WriteValue(0x110, kCameraGroup, 3);
    return WriteValue(0x111, kCameraGroup, value);
}

bool CTarnAdapter::SetWiperFromPage(int value) { return WriteValue(0x241, kCameraGroup, value); }

bool CTarnAdapter::PerformFFC() { return SendCommand(kRegFFC, kCameraGroup, RequestType::Command); }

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
        std::snprintf(hex, sizeof hex, "%x", unsigned((value >> (24 - 8 * i)) & 0xFF));
        parts[i] = std::atoi(hex);
    }
    CString text;
    text.Format("%02d.%02d.%02d.%02d", parts[0], parts[1], parts[2], parts[3]);
    return text;
}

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
    BYTE bytes[4] = {};
    int count = 0;
    if (!ReadData(kRegIPAddress, kSystemGroup, bytes, 4, RequestType::Read, &count))
        return false;
    CString address;
    address.Format("%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    copyText(address, text, size);
    return true;
}

// --- Logs ------------------------------------------------------------------------------------------

bool CTarnAdapter::ClearLogs() { return SendCommandWait(kRegLogs, kSystemGroup, RequestType::Command); }
bool CTarnAdapter::ClearLogCounters() { return SendCommandWait(kRegLogs, kSystemGroup, RequestType::Command2); }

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

bool CTarnAdapter::SendControlCommand(int reg, int type, int value)
{
    const BYTE word[2] = {BYTE(value >> 8), BYTE(value)};
    const bool wordType = type == RequestType::StatusRead || type == 0;
    switch (reg) {
    case kRegCameraKey:
        return sendControl(reg, kSystemGroup, type, word, 2);
    case kRegMotion:
        if (type == RequestType::Command5) {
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
    case 2: return SendControlCommand(kRegMotion, RequestType::StatusRead, value);
    case 3: return SendControlCommand(kRegIris, RequestType::StatusRead, value);
    default: return false;
    }
}

bool CTarnAdapter::SendCameraKey(int key, int action) { return SendControlCommand(kRegCameraKey, action, key); }

bool CTarnAdapter::EnterMenu(int value) { return WriteRegister(kRegMenu, kSystemGroup, value, RequestType::Command); }
bool CTarnAdapter::EnterCameraMenu(int value) { return WriteRegister(kRegMenu, kSystemGroup, value, RequestType::Command); }

bool CTarnAdapter::RestoreFactoryDefaults()
{
    return SendCommand(kRegFactoryDefaults, kSystemGroup, RequestType::Command);
}

bool CTarnAdapter::SendAuxCommand(int function, int value)
{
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
        while (m_pQueue->Take(head, CMessageQueue::KindReply, true) && head) {
            const bool late = head->group == kSystemGroup && head->length >= 2 &&
                              ((head->bytes[0] << 8) | head->bytes[1]) == kRegVCAData;
            m_pQueue->ReleasePeek(CMessageQueue::KindReply);
            if (!late || !m_pQueue->DropHead(CMessageQueue::KindReply))
                break;
        }
    }
    return ExchangeData(kRegVCAData, kSystemGroup, bytes, length, reply, replySize, replyLength, RequestType::RawExchange);
}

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
    const int reg = (data[0] << 8) | data[1];
    const int value = (data[3] << 8) | data[4];
    CDeviceEventSink& s = sink();

    if (group == kAlarmGroup && reg >= kRegAlarmRuleState && reg < kRegAlarmRuleState + 16 * kAlarmRules &&
        ((reg - kRegAlarmRuleState) & 0x0F) == 0) {
        const int rule = (reg - kRegAlarmRuleState) / 16;
        CString line;
        line.Format("%s %d: %s", textOf(IDS_ALARM_RULE, "Alarm Rule").c_str(), rule + 1,
                    value != 0 ? textOf(IDS_ON, "On").c_str() : textOf(IDS_OFF, "Off").c_str());
        s.AddStatusLine(line);
        if (m_pAlarmRuleStates)
            m_pAlarmRuleStates[rule] = value != 0 ? 1 : 0;
        if (value != 0) {
            s.ShowAlarmState(true);
        } else {
            bool anyOn = false;
            for (int i = 0; m_pAlarmRuleStates && i < kAlarmRules; ++i)
                anyOn = anyOn || m_pAlarmRuleStates[i] == 1;
            if (!anyOn)
                s.ShowAlarmState(false);
        }
    } else if (group == kSystemGroup && reg == kRegPassword) {
        // The dome asks to be read back; the value itself is not used.
        int ignored = 0;
        ReadRegister(kRegPassword, kSystemGroup, &ignored);
    } else if (group == kSystemGroup && reg == kRegFactoryDefaults) {
        CString line;
        line.Format("%s:%s", textOf(IDS_FACTORY_RESET, "Factory Reset").c_str(),
                    textOf(IDS_DOWNLOADING_SETTINGS, "Downloading Settings ...").c_str());
        s.AddStatusLine(line);
        s.ResetOnlineSettingsToDefaults();
        s.BeginDownload();
    }
    return true;
}
