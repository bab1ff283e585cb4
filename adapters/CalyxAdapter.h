// The adapter of the Calyx compact domes (device type 4) and of their Plexa variant (device type
// 8): every Calyx setting as register reads and writes, the camera-mode selection of the Plexa,
// the camera commands (menu keys, menu entry, factory defaults, auxiliary codes), the firmware
// checks of a Calyx image, and the device's unsolicited messages (motion, external alarm, menu).
//
// A Plexa keeps its camera settings per camera mode. While the device type of the session's
// current view is 8 and mode selection is on, every per-mode accessor first writes the mode to
// register 0x10 of the setting's group (0x40 for the camera settings, 0x80 for motion detection);
// a refused selection of mode 1 or up fails the access without sending it (it would land in the
// mode selected before); mode 0 goes on. A type-4 device ignores the mode.
#pragma once

#include "adapters/CameraFamilyAdapter.h"
#include "adapters/CalyxRegisters.h"
#include "adapters/DeviceEventSink.h"
#include "platform/CString.h"

#include <atomic>

class IDeviceSessionLink;
class CDeviceEventSink;

class CCalyxAdapter : public CCameraFamilyAdapter
{
public:
    static constexpr int kPlexaDeviceType = 8;
    static constexpr int kRegModeSelect = 0x10;      // of groups 0x40 and 0x80
    static constexpr int kRegActiveMode = 0x200;     // of group 0x40: current mode, commit (0x81)
    static constexpr int kRegFactoryDefaults = 0x170;
    static constexpr int kRegMenu = 0x190;           // of group 0x20
    static constexpr int kRegCameraKey = 0x191;      // of group 0x20
    static constexpr int kRegAuxCode = 0x1B0;        // of group 0x20
    static constexpr int kRegModuleChannel = 0x1C0;  // of group 0x20: messages to the camera module
    static constexpr int kRegHardwareCode = 0x100;   // of group 0x20
    static constexpr int kRegLoaderCode = 0x101;     // of group 0x20, while in the boot loader
    static constexpr int kMotionAreas = 4;
    static constexpr int kModeIdChars = 11;          // read buffer of a mode name
    static constexpr int kCameraIdChars = 18;        // read buffer of the camera id and alarm texts
    static constexpr DWORD kModuleAnswerWaitMs = 500;
    static constexpr int kModuleMessageSize = 7;
    // The camera module opens its parameter channel only after this fixed message; it is part of
    // the module's protocol, the same for every module, not a secret.
    static constexpr BYTE kCameraModuleUnlock[kModuleMessageSize] = {0x06, 0x07, 0x02, 0x28, 0x00, 0x5A, 0x5A};

    // Camera keys and their actions (register 0x191).
    enum CameraKey { KeyLeft = 1, KeyRight = 2, KeyUp = 3, KeyDown = 4, KeyCentre = 5 };
    enum KeyAction { KeyPress = 0x80, KeyRelease = 0x81 };

    // Binds the adapter to the session's queue and to the session (not owned); either may be
    // null in tests (without a session the device counts as type 4).
    CCalyxAdapter(CMessageQueue* queue, IDeviceSessionLink* session);

    // Mode selection, on after construction; the Plexa bulk transfers switch it off while they
    // select the modes themselves.
    std::atomic<bool> m_bModeSelection{true};
    void SetModeSelection(bool on) { m_bModeSelection = on; }
    bool IsModeSelection() const { return m_bModeSelection; }
    // Whether the per-mode accessors select their mode now (Plexa and mode selection on).
    bool SelectsModes() const;

    void SetEventSink(CDeviceEventSink* sink) { m_pSink = sink; }
    IDeviceSessionLink* GetSession() const { return m_pSession; }

    // --- Per-mode settings of group 0x40 (the mode is selected first on a Plexa) ---
    bool SetALCLevel(int mode, int value);
    bool GetALCLevel(int mode, int* value);
    bool SetALCSpeed(int mode, int value);
    bool GetALCSpeed(int mode, int* value);
    bool SetPeakAverage(int mode, int value);
    bool GetPeakAverage(int mode, int* value);
    bool SetShutter(int mode, int value);
    bool GetShutter(int mode, int* value);
    bool SetFixedShutter(int mode, int value);
    bool GetFixedShutter(int mode, int* value);
    bool SetSensitivityUp(int mode, int value);
    bool GetSensitivityUp(int mode, int* value);
    bool SetDefaultShutter(int mode, int value);
    bool GetDefaultShutter(int mode, int* value);
    bool SetGain(int mode, int value);
    bool GetGain(int mode, int* value);
    bool SetFixedGain(int mode, int value);
    bool GetFixedGain(int mode, int* value);
    bool SetMaxGain(int mode, int value);
    bool GetMaxGain(int mode, int* value);
    bool SetLunex(int mode, int value);
    bool GetLunex(int mode, int* value);
    bool SetDayNightColor(int mode, int value);
    bool GetDayNightColor(int mode, int* value);
    bool SetDayNightPriority(int mode, int value);
    bool GetDayNightPriority(int mode, int* value);
    bool SetDayNightSwitchLevel(int mode, int value);
    bool GetDayNightSwitchLevel(int mode, int* value);
    bool SetDayNightIRContrast(int mode, int value);
    bool GetDayNightIRContrast(int mode, int* value);
    bool SetDayNightMonoBurst(int mode, int value);
    bool GetDayNightMonoBurst(int mode, int* value);
    bool SetBLCMode(int mode, int value);
    bool GetBLCMode(int mode, int* value);
    bool SetBLCLevel(int mode, int value);
    bool GetBLCLevel(int mode, int* value);
    bool SetAutoBlack(int mode, int value);
    bool GetAutoBlack(int mode, int* value);
    bool SetBlackLevel(int mode, int value);
    bool GetBlackLevel(int mode, int* value);
    bool SetContour(int mode, int value);
    bool GetContour(int mode, int* value);
    bool SetContourLevel(int mode, int value);
    bool GetContourLevel(int mode, int* value);
    bool SetDynamicNoiseReduction(int mode, int value);
    bool GetDynamicNoiseReduction(int mode, int* value);
    bool SetWhiteBalance(int mode, int value);
    bool GetWhiteBalance(int mode, int* value);
    bool SetColorSpeed(int mode, int value);
    bool GetColorSpeed(int mode, int* value);
    bool SetRGain(int mode, int value);
    bool GetRGain(int mode, int* value);
    bool SetBGain(int mode, int value);
    bool GetBGain(int mode, int* value);
    bool SetGGain(int mode, int value);
    bool GetGGain(int mode, int* value);
    bool SetSaturation(int mode, int value);
    bool GetSaturation(int mode, int* value);
    bool SetAutoRedPaint(int mode, int value);
    bool GetAutoRedPaint(int mode, int* value);
    bool SetAutoBluePaint(int mode, int value);
    bool GetAutoBluePaint(int mode, int* value);
    bool SetHoldRedPaint(int mode, int value);
    bool GetHoldRedPaint(int mode, int* value);
    bool SetHoldBluePaint(int mode, int value);
    bool GetHoldBluePaint(int mode, int* value);
    bool SetDynamicRange(int mode, int value);
    bool GetDynamicRange(int mode, int* value);
    bool SetWideDynamicRange(int mode, int value);
    bool GetWideDynamicRange(int mode, int* value);
    bool SetQMXR(int mode, int value);
    bool GetQMXR(int mode, int* value);
    bool SetAnalougueSystem(int mode, int value);
    bool GetAnalougueSystem(int mode, int* value);
    bool SetWDRBLCMode(int mode, int value);
    bool GetWDRBLCMode(int mode, int* value);

    // --- Settings that are not per mode (groups 0x40 and 0x20) ---
    bool GetActualShutter(int* value);
    bool GetActualAGC(int* value);
    bool SetSynchronization(int value);
    bool GetSynchronization(int* value);
    bool SetVerticalPhase(int value);
    bool GetVerticalPhase(int* value);
    bool GetDetectedSync(int* value);
    bool SetCurrentMode(int value);
    bool GetCurrentMode(int* value);
    bool SetCopyMode(int value);
    bool SetHeater(int value);
    bool GetHeater(int* value);
    bool SetTPGPattern(int value);
    bool GetTPGPattern(int* value);
    bool SetTPGActivate(int value);
    bool GetTPGActivate(int* value);
    bool SetShowCameraID(int value);
    bool GetShowCameraID(int* value);
    bool SetNotch(int value);
    bool GetNotch(int* value);
    bool SetDisplayAGC(int value);
    bool GetDisplayAGC(int* value);
    bool SetDisplayShutter(int value);
    bool GetDisplayShutter(int* value);
    bool SetDisplayGamma(int value);
    bool GetDisplayGamma(int* value);
    bool SetDisplayWBPixels(int value);
    bool GetDisplayWBPixels(int* value);
    bool SetPrivacyZonePatterns(int value);
    bool GetPrivacyZonePatterns(int* value);
    bool SetCameraIdPosition(int value);
    bool GetCameraIdPosition(int* value);
    bool SetButtonsMode(int value);
    bool GetButtonsMode(int* value);
    bool SetOSDFeedback(int value);
    bool GetOSDFeedback(int* value);
    bool SetLanguage(int value);
    bool GetLanguage(int* value);
    bool SetDisplayMacAddress(int value);
    bool GetDisplayMacAddress(int* value);
    bool SetDisplayModeID(int value);
    bool GetDisplayModeID(int* value);
    bool SetTickerBar(int value);
    bool GetTickerBar(int* value);
    bool SetCameraIDBorder(int value);
    bool GetCameraIDBorder(int* value);

    // --- Further per-mode accessors ---
    // The mode's name (register 0x201 of group 0x40); at most 10 characters are read.
    bool GetModeId(int mode, char* buffer, int size = kModeIdChars);
    bool SetModeId(int mode, const char* text);
    // Backlight-compensation window, edges 0 to 3 (registers 0x152 to 0x155); all four reads are
    // made, true only when all succeeded.
    bool SetBLCAreaEdge(int mode, int value, int edge);
    bool GetBLCArea(int mode, int* edge0, int* edge1, int* edge2, int* edge3);

    // --- Privacy masks of group 0x40 (mask n at 0x300 + 16 x n) ---
    bool GetPrivacyMask(int n, int* value);
    bool SetPrivacyMask(int n, int value);
    bool GetPrivacyMaskRect(int n, int* edge0, int* edge1, int* edge2, int* edge3);
    bool SetPrivacyMaskEdge(int n, int value, int edge);

    // --- Camera id of group 0x20 (at most 17 characters) ---
    bool GetCameraId(char* buffer, int size = kCameraIdChars);
    bool SetCameraId(const char* text);

    // --- Motion detection, group 0x80 (area a = 0 to 3 at 0x200 + 16 x a); the mode is selected
    //     in group 0x80 ---
    bool GetVMDMode(int mode, int* value);
    bool SetVMDMode(int mode, int value);
    // The live motion level of an area.
    bool GetVMDAreaLevel(int mode, int area, int* value);
    // Header-only request of type 0x80, no reply awaited.
    bool SendVMDAreaCommand(int mode, int area);
    bool GetVMDAreaState(int mode, int area, int* value);
    bool SetVMDAreaState(int mode, int area, int value);
    bool GetVMDArea(int mode, int area, int* edge0, int* edge1, int* edge2, int* edge3);
    bool SetVMDAreaEdge(int mode, int area, int value, int edge);
    bool GetVMDSensitivity(int mode, int area, int* value);
    bool SetVMDSensitivity(int mode, int area, int value);

    // --- Alarm texts of group 0x80 (register 0x207 + 16 x n), not per mode ---
    bool GetOSDAlarmText(int n, char* buffer, int size = kCameraIdChars);
    bool SetOSDAlarmText(int n, const char* text);
    // The binding's form; the mode is not used.
    bool GetOSDAlarmText(int n, int mode, char* buffer, int size = kCameraIdChars);
    bool SetOSDAlarmText(int n, int mode, const char* text);

    // --- Commands ---
    // Writes the mode to register 0x10 of the group; the per-mode accessors ignore its result.
    bool SelectMode(int mode, int group);
    // Queued without awaiting a reply; refused while the main dialog does not exist.
    bool SendCameraKey(int key, int action);
    // Register 0x190 of group 0x20, type 0x80, with the write wait (the menu pages pass 2000).
    bool EnterMenu(int value);
    // Header-only type 0x80 on register 0x170 of group 0x20, no reply awaited.
    bool RestoreFactoryDefaults();
    // Header-only type 0x81 on register 0x200 of group 0x40, no reply awaited (end of a bulk upload).
    bool CommitModes();
    // Code ((value >> 7) << 12) | 0x70000 | (function << 8) | (value & 0x7F), sent by SendAuxCode.
    bool SendAuxCommand(int function, int value);
    static DWORD AuxCode(int function, int value);
    // Type 0x80 on register 0x1B0 of group 0x20 with the code's bits 16-23, 8-15, 0-7; refused
    // while the main dialog does not exist.
    bool SendAuxCode(DWORD code);

    // The camera module's firmware type over register 0x1C0 (unlock, then two 500 ms queries).
    bool QueryModuleFirmwareType(int* type);

    // --- Operations of the base adapter ---
    bool OnDeviceMessage(const BYTE* data, int group, int length) override;
    // The rest of the firmware checks and the upload preparation are CCameraFamilyAdapter's.
    bool MatchesFirmwareModel(const CString& path) override;
    bool AdjustInternalSetting() override;

protected:
    bool queryModuleType(int* type) override { return QueryModuleFirmwareType(type); }
    bool deviceTypeValue(int* value) override;

private:
    bool writeMode(int mode, int modeGroup, int reg, int group, int value);
    bool readMode(int mode, int modeGroup, int reg, int group, int* value, bool isSigned);
    // The access of a register table row: per mode (mode first selected) when the row says so.
    bool writeRow(const RegisterInfo& row, int mode, int value);
    bool readRow(const RegisterInfo& row, int mode, int* value);
    // Selects the mode before a per-mode access; false: the access must not go on.
    bool autoSelect(int mode, int group);
    bool readFour(int firstReg, int group, int* e0, int* e1, int* e2, int* e3);
    bool sendModuleMessage(const BYTE* bytes);
    bool takeModuleAnswer(int* answer);
    bool readTypeRegister(int* value);
    CDeviceEventSink& sink() const;

    IDeviceSessionLink* m_pSession;
    CDeviceEventSink* m_pSink = nullptr;
    // Used while no sink is installed.
    mutable CDeviceEventSink m_defaultSink;
    // The motion areas already reported: one line per burst of motion.
    std::atomic<bool> m_motionReported[kMotionAreas] = {};
};
