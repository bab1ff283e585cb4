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

    // --- The settings of the table's rows (adapters/CalyxRegisters.h), one Set<Stem>/Get<Stem>
    //     pair a row: per-mode rows take the mode first (selected first on a Plexa), the value
    //     last; a row the adapter only reads (GetReg) or only writes (SetReg) has the one ---
#define VIMCO_CALYX_ACCESSORS_Mode(Stem)                                                              \
    bool Set##Stem(int mode, int value);                                                              \
    bool Get##Stem(int mode, int* value);
#define VIMCO_CALYX_ACCESSORS_ModeReg VIMCO_CALYX_ACCESSORS_Mode
#define VIMCO_CALYX_ACCESSORS_Common(Stem)                                                            \
    bool Set##Stem(int value);                                                                        \
    bool Get##Stem(int* value);
#define VIMCO_CALYX_ACCESSORS_Reg VIMCO_CALYX_ACCESSORS_Common
#define VIMCO_CALYX_ACCESSORS_GetReg(Stem) bool Get##Stem(int* value);
#define VIMCO_CALYX_ACCESSORS_SetReg(Stem) bool Set##Stem(int value);
#define VIMCO_CALYX_ACCESSORS_ModeText(Stem)
#define VIMCO_CALYX_ACCESSORS_Text(Stem)
#define VIMCO_CALYX_ACCESSORS_Area(Stem)
#define VIMCO_CALYX_ACCESSORS_AreaValue(Stem)
#define VIMCO_CALYX_ACCESSORS_AreaRect(Stem)
#define VIMCO_CALYX_ACCESSORS_AreaReg(Stem)
#define VIMCO_CALYX_ACCESSORS_AreaText(Stem)
#define VIMCO_CALYX_ACCESSORS_MaskValue(Stem)
#define VIMCO_CALYX_ACCESSORS_MaskRect(Stem)
#define VIMCO_CALYX_ACCESSORS(Stem, shape, ...) VIMCO_CALYX_ACCESSORS_##shape(Stem)
    VIMCO_CALYX_SETTINGS(VIMCO_CALYX_ACCESSORS)
#undef VIMCO_CALYX_ACCESSORS

    // --- The rows' own operations (their registers are the rows') ---
    // The mode's name (row ModeId); at most 10 characters are read.
    bool GetModeId(int mode, char* buffer, int size = kModeIdChars);
    bool SetModeId(int mode, const char* text);
    // Backlight-compensation window, edges 0 to 3 (row BLCArea); all four reads are made, true
    // only when all succeeded.
    bool SetBLCAreaEdge(int mode, int value, int edge);
    bool GetBLCArea(int mode, int* edge0, int* edge1, int* edge2, int* edge3);

    // Privacy mask n (rows PrivacyMask and PrivacyMaskPosition, 16 registers a mask).
    bool GetPrivacyMask(int n, int* value);
    bool SetPrivacyMask(int n, int value);
    bool GetPrivacyMaskRect(int n, int* edge0, int* edge1, int* edge2, int* edge3);
    bool SetPrivacyMaskEdge(int n, int value, int edge);

    // The camera id (row CameraId, at most 17 characters).
    bool GetCameraId(char* buffer, int size = kCameraIdChars);
    bool SetCameraId(const char* text);

    // Motion area a = 0 to 3 (rows VMDAreaLevel to VMDSensitivity, 16 registers an area); the
    // mode is selected in the motion group.
    // The live motion level of an area.
    bool GetVMDAreaLevel(int mode, int area, int* value);
    // Header-only request of type 0x80 on the area's level register, no reply awaited.
    bool SendVMDAreaCommand(int mode, int area);
    bool GetVMDAreaState(int mode, int area, int* value);
    bool SetVMDAreaState(int mode, int area, int value);
    bool GetVMDArea(int mode, int area, int* edge0, int* edge1, int* edge2, int* edge3);
    bool SetVMDAreaEdge(int mode, int area, int value, int edge);
    bool GetVMDSensitivity(int mode, int area, int* value);
    bool SetVMDSensitivity(int mode, int area, int value);

    // Alarm text n (row OSDAlarmText, 16 registers a text), not per mode.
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

    // The camera module's firmware type over register 0x1C0 (unlock, then two queries, each answer waited for).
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
    bool sendModuleQuery(const BYTE* bytes);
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
