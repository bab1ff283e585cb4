// The adapter of the fixed cameras (device types 2, 9, 10 and 5): the camera's register map,
// the camera-mode selection before every per-mode access, the camera keys and menu, the lens,
// motion and wiper commands, cable compensation, the camera's unsolicited messages and the
// firmware questions of the upload flow for a camera image file.
#pragma once

#include "adapters/CameraFamilyAdapter.h"
#include "adapters/CameraRegisters.h"
#include "platform/CString.h"

#include <atomic>
#include <memory>

// The main-dialog side of the camera's unsolicited messages. The shell installs its own; without
// one, status lines go to the status log and the indicators are left alone.
class ICameraEventSink
{
public:
    virtual ~ICameraEventSink() = default;
    virtual bool MainDialogExists() = 0;
    // The active mode held in the online camera settings.
    virtual int OnlineCurrentMode() = 0;
    virtual void SelectControlPage() = 0;
    virtual void AddStatusLine(const CString& line) = 0;
    virtual void ShowMotionState(bool on) = 0;
    virtual void ShowAlarmState(bool on) = 0;
    // The device closed its on-screen menu.
    virtual void ResetCameraPageValue() = 0;
};

class CCameraAdapter : public CCameraFamilyAdapter
{
public:
    // Registers of the mode and system operations.
    static constexpr int kRegModeSelect = 0x10;     // of groups 0x40 and 0x80
    static constexpr int kRegActiveMode = 0x200;    // of group 0x40
    static constexpr int kRegModeTransfer = 0x172;
    static constexpr int kRegFactoryDefaults = 0x170;
    static constexpr int kRegMenu = 0x190;          // of group 0x20
    static constexpr int kRegCameraKey = 0x191;     // of group 0x20
    static constexpr int kRegMotion = 0x110;        // of group 0x60
    static constexpr int kRegFocus = 0x1F0;         // of group 0x40
    static constexpr int kRegIris = 0x1B0;          // of group 0x40
    static constexpr int kRegWasher = 0x240;
    static constexpr int kRegWiper = 0x241;
    static constexpr int kRegAlarmInput = 0x100;    // of group 0xA0
    static constexpr int kRegFirmwareType = 0x100;  // of group 0x20
    static constexpr int kRegLoaderType = 0x101;    // of group 0x20
    static constexpr int kRegFirmwareQuery = 0x1C0;    // of group 0x20
    static constexpr int kMotionAreas = 4;
    static constexpr int kPrivacyMasks = 15;
    static constexpr int kCableCompPolls = 10;
    static constexpr DWORD kCableCompPauseMs = 1000;

    // Camera keys (register 0x191) and their actions.
    enum CameraKey { KeyLeft = 1, KeyRight = 2, KeyUp = 3, KeyDown = 4, KeyCentre = 5 };
    enum KeyAction { KeyPress = 0x80, KeyRelease = 0x81 };

    explicit CCameraAdapter(CMessageQueue* queue);
    ~CCameraAdapter() override;

    // While set, every per-mode accessor first selects its mode (register 0x10 of its group).
    std::atomic<bool> AutoModeSelect{true};
    void SetEventSink(ICameraEventSink* sink) { m_pSink = sink; }

    // --- Settings: a setter and a getter per row of VIMCO_CAMERA_SETTINGS (adapters/CameraRegisters.h),
    // the mode first where the row is per mode ---------------------------------------------------
#define VIMCO_CAMERA_ACCESS_Mode(Stem) bool Set##Stem(int mode, int value); bool Get##Stem(int mode, int* value);
#define VIMCO_CAMERA_ACCESS_ModeNoIndex VIMCO_CAMERA_ACCESS_Mode
#define VIMCO_CAMERA_ACCESS_Common(Stem) bool Set##Stem(int value); bool Get##Stem(int* value);
#define VIMCO_CAMERA_ACCESS_Register VIMCO_CAMERA_ACCESS_Common
#define VIMCO_CAMERA_ACCESS_Command VIMCO_CAMERA_ACCESS_Common
#define VIMCO_CAMERA_ACCESS_GetOnly(Stem) bool Get##Stem(int* value);
#define VIMCO_CAMERA_ACCESS_SetOnly(Stem) bool Set##Stem(int value);
#define VIMCO_CAMERA_ACCESS_Area(Stem)
#define VIMCO_CAMERA_ACCESS_ModeText(Stem)
#define VIMCO_CAMERA_ACCESS_Text(Stem)
#define VIMCO_CAMERA_ACCESS_AreaValue(Stem)
#define VIMCO_CAMERA_ACCESS_AreaRect(Stem)
#define VIMCO_CAMERA_ACCESS_AreaText(Stem)
#define VIMCO_CAMERA_ACCESS_MaskValue(Stem)
#define VIMCO_CAMERA_ACCESS_MaskOutline(Stem)
#define VIMCO_CAMERA_ACCESS(Stem, field, key, caption, shape, group, reg, sign, select, up, down, store, steps, ...) \
    VIMCO_CAMERA_ACCESS_##shape(Stem)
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

    bool SetModeId(int mode, const char* text);
    // At most 10 characters.
    bool GetModeId(int mode, char* buffer, int size);
    bool SetCameraId(const char* text);
    // At most 17 characters.
    bool GetCameraId(char* buffer, int size);
    // The same request as SetHorizontalPhase; a signed reader for one model branch.
    bool SetHorizontalPhaseValue(int value);
    bool GetHorizontalPhaseSigned(int* value);

    // --- Indexed and compound accessors (area 0 to 3, privacy mask 0 to 14; edges 0 to 3) -------
    // Every setter takes its indexes first (mode, area, mask, edge) and the value last.
    bool SetVMDAreaState(int mode, int area, int value);
    bool GetVMDAreaState(int mode, int area, int* value);
    bool SetVMDSensitivity(int mode, int area, int value);
    bool GetVMDSensitivity(int mode, int area, int* value);
    bool SetVMDAreaEdge(int mode, int area, int edge, int value);
    bool GetVMDArea(int mode, int area, int edges[4]);
    bool GetVMDAreaLimits(int mode, int area, int edges[4]);
    // The live motion level of an area.
    bool GetVMDAreaLevel(int mode, int area, int* value);
    bool SendVMDAreaCommand(int mode, int area);
    bool SetOSDAlarmText(int mode, int area, const char* text);
    // At most 17 characters.
    bool GetOSDAlarmText(int mode, int area, char* buffer, int size);
    bool SetBLCAreaEdge(int mode, int edge, int value);
    bool GetBLCArea(int mode, int edges[4]);
    bool GetBLCAreaLimits(int mode, int edges[4]);
    bool SetPrivacyMask(int mask, int value);
    bool GetPrivacyMask(int mask, int* value);
    bool SetPrivacyMaskEdge(int mask, int edge, int value);
    bool GetPrivacyMaskRect(int mask, int edges[4]);
    bool SetPrivacyMaskCorner(int mask, int coordinate, int value);
    bool GetPrivacyMaskCorners(int mask, int coordinates[8]);
    bool SetPrivacyZonePatternsArea(int mask, int value);
    bool GetPrivacyZonePatternsArea(int mask, int* value);
    bool SetPrivacyMosaic(int mask, int value);
    bool GetPrivacyMosaic(int mask, int* value);

    // --- Modes and system ---------------------------------------------------------------------
    bool SelectMode(int mode, int group);
    bool GetSelectedMode(int* mode);
    // The mode last selected successfully in group 0x40 (false) or 0x80 (true); 0 before any.
    int SelectedMode(bool motionGroup) const { return m_selectedMode[motionGroup ? 1 : 0]; }
    bool SetCurrentMode(int mode);
    bool GetCurrentMode(int* mode);
    bool SendModeCommand(int value);
    // Makes the camera take over the modes written; sent at the end of a bulk transfer of all modes.
    bool CommitModes();
    bool SetModeTransfer(int value, int group);
    bool EnterMenu(int value);
    bool RestoreFactoryDefaults();

    // --- Control commands (queued without waiting, only while the main dialog exists) -----------
    // Camera key 0x191 (16-bit key), motion 0x110 (type 0x85: 24-bit speed, else 16-bit), focus
    // 0x1F0 and iris 0x1B0 (16-bit); any other register sends nothing.
    bool SendControlCommand(int reg, int type, int value);
    bool SendCameraKey(int key, int action);
    bool SendMotionCommand(int value);
    bool SendPanTiltSpeed(int value);
    // lens 1 focus, 2 zoom, 3 iris.
    bool SendLensCommand(int value, int lens);
    // action 4 wiper on, 5 washer, 6 wiper off.
    bool SendWiperCommand(int value, int action);

    // --- Cable compensation ---------------------------------------------------------------------
    bool SendCableCompStart();
    bool WaitCableCompResult(int* measured);
    static bool ConvertCableLength(int cableType, int measured, int* level);

    // --- Firmware -------------------------------------------------------------------------------
    // The rest of the firmware checks and the upload preparation are CCameraFamilyAdapter's.
    bool QueryFirmwareType(int* type);
    bool MatchesFirmwareModel(const CString& path) override;
    // Whether the session answers from the boot loader (the upload flow sets it).
    void SetBootloaderMode(bool on) { m_bBootloaderMode = on; }

    // --- Events ---------------------------------------------------------------------------------
    bool OnDeviceMessage(const BYTE* data, int group, int length) override;

protected:
    bool queryModuleType(int* type) override { return QueryFirmwareType(type); }
    bool deviceTypeValue(int* value) override { return readDeviceFirmwareType(m_bBootloaderMode, value); }
    bool pausesAfterLastAddress() const override { return true; }

private:
    bool writeModeRegister(int mode, int modeGroup, int reg, int group, int value);
    bool readModeRegister(int mode, int modeGroup, int reg, int group, int* value, bool isSigned);
    // The access of a register table row: per mode (mode first selected) when the row says so.
    bool writeRow(const RegisterInfo& row, int mode, int value);
    bool readRow(const RegisterInfo& row, int mode, int* value);
    // Selects the mode before a per-mode access; false: the access must not go on.
    bool autoSelect(int mode, int group);
    bool readFour(int firstReg, int group, int* out, int count, int type);
    bool sendControl(int reg, int group, int type, const BYTE* payload, int count);
    bool readDeviceFirmwareType(bool withLoader, int* value);
    ICameraEventSink* sink();

    ICameraEventSink* m_pSink = nullptr;
    // Used while no sink is installed.
    std::unique_ptr<ICameraEventSink> m_pDefaultSink;
    std::atomic<int> m_selectedMode[2] = {0, 0};
    std::atomic<bool> m_bBootloaderMode{false};
    // The motion areas already reported: one line per burst of motion.
    std::atomic<bool> m_motionReported[kMotionAreas] = {};
};
