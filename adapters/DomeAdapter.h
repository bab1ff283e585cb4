// The adapter of the Zephra dome (device type 1): one dome register per setting, the pan, tilt,
// lens, auxiliary and menu commands, the dome's unsolicited alarm messages, and the firmware
// questions of the upload flow for a Zephra image file. It keeps no state of its own: what it
// learns goes back to its caller or, for the alarm messages, to its event sink.
#pragma once

#include "adapters/AppAdapter.h"
#include "adapters/DomeRegisters.h"
#include "platform/CString.h"

#include <memory>

// The main-dialog and online-image side of the dome's unsolicited messages. The shell (or the
// configuration image's binding) installs its own; without one, status lines go to the status log
// and nothing else happens.
class IDomeEventSink
{
public:
    virtual ~IDomeEventSink() = default;
    virtual bool MainDialogExists() = 0;
    // A line for the main dialog's status log, without time stamp.
    virtual void AddStatusLine(const CString& line) = 0;
    virtual void ShowAlarmState(bool on) = 0;
    // Live status of the online dome block: alarm input 0..3 active (1) or idle (0), and the
    // alarm output as the dome last reported it.
    virtual void StoreAlarmState(int input, BYTE state) = 0;
    virtual void StoreAlarmOutput(int value) = 0;
};

class CDomeAdapter : public CAppAdapter
{
public:
    static constexpr int kScenes = 99;
    static constexpr int kSectors = 16;
    static constexpr int kAlarmInputs = 4;
    // Title buffers: 16 characters and the terminating zero.
    static constexpr int kTitleSize = 17;

    // Registers of the indexed blocks (base + 16 x index).
    static constexpr int kRegSceneBase = 0x2000;     // group 0x60
    static constexpr int kRegSectorBase = 0x3000;    // group 0x60
    static constexpr int kRegAlarmInputBase = 0x100; // group 0xA0
    static constexpr int kRegAlarmOutput = 0x800;    // group 0xA0
    static constexpr int kRegPassword = 0x160;       // group 0x20
    static constexpr int kRegHardwareCode = 0x100;   // group 0x20
    static constexpr int kRegMenu = 0x190;           // group 0x20
    static constexpr int kRegShutterAuto = 0x110;    // group 0x40: 3 means shutter 0
    static constexpr int kRegShutter = 0x111;        // group 0x40
    static constexpr int kShutterAutoValue = 3;
    // Command registers.
    static constexpr int kRegMotion = 0x110;         // group 0x60
    static constexpr int kRegFocus = 0x1F0;          // group 0x40
    static constexpr int kRegIris = 0x1B0;           // group 0x40
    static constexpr int kRegAux = 0x1B0;            // group 0x20

    // Firmware image: the marker at this offset, the bytes before kImageHeaderSize are not sent.
    static constexpr long long kImageMarkerOffset = 0x3FFF0;
    static constexpr int kImageHeaderSize = 0x4000;
    static constexpr DWORD kDefaultLoadAddress = 0x8000;

    explicit CDomeAdapter(CMessageQueue* queue);
    ~CDomeAdapter() override;

    void SetEventSink(IDomeEventSink* sink) { m_pSink = sink; }
    IDomeEventSink* GetEventSink() const { return m_pSink; }

    // --- Settings: one named setter and getter per row of the settings table (DomeRegisters.h) --
    // A plain setting: one 16-bit register. Shutter 0 is register 0x110 holding 3; any other value
    // lives in register 0x111. The alarm trigger: the four inputs' flags packed into bits 0-3, all
    // four registers always written (read), true only when all four succeeded.
    // An indexed setting (scene 0..98, sector 0..15, alarm input 0..3) takes the index first; an
    // index outside the block never reaches the wire. Titles are queued without awaiting the dome's
    // answer (true when the queue took them) and read back as at most 16 characters, zero-terminated,
    // into a buffer of kTitleSize bytes.
#define VIMCO_ZEPHRA_ACCESS_Word(Stem) bool Set##Stem(int value); bool Get##Stem(int* value);
#define VIMCO_ZEPHRA_ACCESS_Op(Stem) VIMCO_ZEPHRA_ACCESS_Word(Stem)
#define VIMCO_ZEPHRA_ACCESS_Indexed(Stem) bool Set##Stem(int index, int value); bool Get##Stem(int index, int* value);
#define VIMCO_ZEPHRA_ACCESS_Text(Stem)                                                                   \
    bool Set##Stem(int index, const char* text);                                                         \
    bool Get##Stem(int index, char* buffer);
#define VIMCO_ZEPHRA_ACCESS(Stem, caption, shape, group, reg, count) VIMCO_ZEPHRA_ACCESS_##shape(Stem)
    VIMCO_ZEPHRA_SETTINGS(VIMCO_ZEPHRA_ACCESS)
#undef VIMCO_ZEPHRA_ACCESS
#undef VIMCO_ZEPHRA_ACCESS_Word
#undef VIMCO_ZEPHRA_ACCESS_Op
#undef VIMCO_ZEPHRA_ACCESS_Indexed
#undef VIMCO_ZEPHRA_ACCESS_Text

    // One word or text register of a settings row (index: of an indexed row; ignored for a plain
    // one). False without a request for an index outside the row.
    bool WriteSetting(const RegisterInfo& row, int index, int value);
    bool ReadSetting(const RegisterInfo& row, int index, int* value);
    bool WriteSettingText(const RegisterInfo& row, int index, const char* text);
    bool ReadSettingText(const RegisterInfo& row, int index, char* buffer);

    bool GetAlarmOutput(int* value);

    // --- Menu and control commands ------------------------------------------------------------
    bool EnterMenu(int code);
    // Queued without awaiting a reply, only while the main dialog exists. Register 0x110 (group
    // 0x60; type 0x85 carries 24 bits), 0x1F0 and 0x1B0 (group 0x40); type 0 or 0x82 carries 16 bits.
    bool SendControlCommand(int reg, int type, int value);
    bool SendPanTiltSpeed(int value);
    bool SendMotionCommand(int value);
    // lens 1 focus, 2 zoom, 3 iris; any other lens sends nothing.
    bool SendLensCommand(int value, int lens);
    bool SendAuxCommand(int function, int number);
    bool SendAuxCode(int code);
    // The auxiliary code of a function and a number (numbers above 127 spill into bits 12 and up).
    static int AuxCode(int function, int number);

    // --- Firmware -----------------------------------------------------------------------------
    bool IsValidFirmwareFile(const CString& path) override;
    bool IsFirmwareForDevice(const CString& path) override;
    int GetImageHeaderSize(const CString& path) override;
    bool PrepareUpload(int blockSize, int blockCount, int component) override;
    int GetBlockSize() override;
    // The hexadecimal image number of a file name: from the second character of the name (after
    // the last '\' or '/') up to its last dot; 0 when that does not begin with a hex digit.
    static int GetImageNumber(const CString& path);
    // The lowest image number a hardware code (bit 0 ignored) accepts; -1 when any image fits.
    static int LowestImageNumber(int hardwareCode);

    // --- Events ---------------------------------------------------------------------------------
    bool OnDeviceMessage(const BYTE* data, int group, int length) override;

private:
    IDomeEventSink* sink();
    bool sendControl(int reg, int group, int type, const BYTE* payload, int count);
    bool sendText(int reg, int group, const char* text);

    IDomeEventSink* m_pSink = nullptr;
    // Used while no sink is installed.
    std::unique_ptr<IDomeEventSink> m_pDefaultSink;
};

// Registers of the per-input alarm settings: base + 16 x input, group 0xA0.
struct DomeAlarmRegisterInfo
{
    const char* name;
    int offset;
    bool (CDomeAdapter::*set)(int, int);
    bool (CDomeAdapter::*get)(int, int*);
};
extern const DomeAlarmRegisterInfo* const kDomeAlarmRegisters;
extern const int kDomeAlarmRegisterCount;
