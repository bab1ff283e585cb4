// The adapter of the Tarn dome family (device types 3, 13, 17, 22, 23 and 27): the settings of the
// Tarn register map by their rows, the Tarn camera and PTZ commands, the identity and logs of the
// dome's sub-components, scenes, sectors, tours, masks, regions and alarm rules, and the device's
// unsolicited messages (alarm-rule states, factory reset).
//
// A Tarn dome answers as several sub-components: after SelectSubComponent every request of any
// group reaches the selected one until the next selection; sub-component 0 is the main controller.
// Indexed settings use a base register plus 16 times the caller's index, which is not checked.
#pragma once

#include "adapters/AppAdapter.h"
#include "adapters/DeviceEventSink.h"
#include "adapters/TarnLogEntry.h"
#include "adapters/TarnRegisters.h"
#include "adapters/TarnServicePack.h"
#include "platform/CString.h"

class IDeviceSessionLink;
class CDeviceEventSink;

class CTarnAdapter : public CAppAdapter
{
public:
    static constexpr int kAlarmRules = 12;
    static constexpr int kRegAlarmRuleState = 0x2402;   // + 16 x rule, group 0xA0 (events only)
    static constexpr int kRegFactoryDefaults = 0x170;   // of group 0x20
    static constexpr int kRegMenu = 0x190;              // of group 0x20
    static constexpr int kRegCameraKey = 0x191;         // of group 0x20
    static constexpr int kRegSubComponent = 0x187;      // of group 0x20
    static constexpr int kRegComponentName = 0x188;     // of group 0x20
    static constexpr int kRegVCAData = 0x18A;           // of group 0x20
    static constexpr int kRegFirmwareVersion = 0x110;   // of group 0x20
    static constexpr int kRegLogs = 0x220;              // of group 0x20: clear (0x80), clear counters (0x81)
    static constexpr int kRegLogCounter = 0x223;        // of group 0x20
    static constexpr int kRegAuxCode = 0x1B0;           // of group 0x20
    static constexpr int kRegMotion = 0x110;            // of group 0x60: pan, tilt, zoom
    static constexpr int kRegFocus = 0x1F0;             // of group 0x40
    static constexpr int kRegIris = 0x1B0;              // of group 0x40
    static constexpr int kRegCustomTourOrder = 0x180;   // of group 0x60
    static constexpr int kTourRecordSize = TarnRow(TarnReg::TourARecord).dataSize;
    static constexpr int kPositionSize = TarnRow(TarnReg::TourAStartingPosition).dataSize;
    static constexpr int kPrivacyMaskDataSize = TarnRow(TarnReg::PrivacyMaskData).dataSize;
    static constexpr int kVirtualMaskDataSize = TarnRow(TarnReg::VirtualMaskData).dataSize;  // also a region
    static constexpr int kMaskFirstChunk = 40;
    static constexpr int kComponentNameChars = 17;
    static constexpr int kTitleChars = 21;              // scene, sector and alarm-rule titles
    static constexpr int kCustomLanguageNameChars = 17;
    static constexpr int kVersionTextSize = 16;         // "255.255.255.255" and its terminator
    static constexpr int kMaxTarnTextChars = 2048;
    static constexpr DWORD kDefaultImageHeaderSize = 0x4000;

    // Binds the adapter to the session's queue and to the session (not owned).
    CTarnAdapter(CMessageQueue* queue, IDeviceSessionLink* session);

    void SetEventSink(CDeviceEventSink* sink) { m_pSink = sink; }
    // The twelve alarm-rule state bytes of the online Tarn settings block (1 = on); the Tarn
    // binding points the adapter at them. Until then the events only report.
    void SetAlarmRuleStates(BYTE* twelveBytes) { m_pAlarmRuleStates = twelveBytes; }
    BYTE* GetAlarmRuleStates() const { return m_pAlarmRuleStates; }
    IDeviceSessionLink* GetSession() const { return m_pSession; }

    // ===== The settings of the register map (adapters/TarnRegisters.h) =====
    // A setting is its row: Set(TarnRow("WhiteBalance"), 2). An indexed row addresses its
    // register + 16 x index, a plain row its register whatever the index. A read is signed or
    // 32-bit as the row says; a failed read leaves *value alone.
    bool Set(const RegisterInfo& row, int value) { return Set(row, 0, value); }
    bool Get(const RegisterInfo& row, int* value) { return Get(row, 0, value); }
    bool Set(const RegisterInfo& row, int index, int value);
    bool Get(const RegisterInfo& row, int index, int* value);
    // A 32-bit row (times on, tour sizes) as the dome counts it.
    bool Get(const RegisterInfo& row, DWORD* value);
    // A command row: the header alone (type 0x80), no reply awaited.
    bool Command(const RegisterInfo& row);
    // A byte-record row (a Data shape: a position, a tour record, a mask's shape) at an index: its
    // dataSize bytes. A plain row's record is one request, written without awaiting a reply. An
    // indexed row's (a mask's shape) goes in two chunks: 40 bytes (write 0x81 / read 0x80), the
    // row's pause (TarnChunkPauseMs), then the rest (write 0x83 / read 0x82); both requests are
    // always made and the record counts as moved only when both succeeded.
    bool SetData(TarnReg row, int index, const BYTE* record);
    bool GetData(TarnReg row, int index, BYTE* record);
    // A text row (a title, a name) at an index: read with at most size - 1 characters into a
    // buffer of size bytes; written as a Tarn text request whose reply is awaited (a refusal
    // fails the write; no text writes an empty one).
    bool GetText(const RegisterInfo& row, int index, char* buffer, int size);
    bool SetText(const RegisterInfo& row, int index, const char* text);

    // ===== Group 0x20: display, serial link, environment, identity =====
    // The custom language's name, at most 16 characters.
    bool GetCustomLanguageName(char* buffer, int size = kCustomLanguageNameChars);

    // ===== Group 0x40: camera and lens =====
    // The shutter row with its one exception: value 0 writes 3 to ShutterMode (register 0x110)
    // instead of writing register 0x111.
    bool SetShutter(int value);
    // Flat-field correction: the command row PerformFFC.
    bool PerformFFC();

    // ===== Identity and sub-components (group 0x20) =====
    // Register 0x110 as "%02d.%02d.%02d.%02d" of its four bytes, most significant first. The
    // buffer is left alone on failure; the text is cut to the buffer.
    bool GetFirmwareVersion(char* text, int size);
    bool GetFirmwareVersion(CString& text);
    // The same register, each byte's hexadecimal digits read as a decimal number (the IP panel).
    bool GetPanelVersion(char* text, int size);
    bool GetPanelVersion(CString& text);
    static CString FormatFirmwareVersion(DWORD value);
    static CString FormatPanelVersion(DWORD value);
    // Register 0x188, at most 16 characters.
    bool GetComponentName(char* buffer, int size = kComponentNameChars);
    // Writes register 0x187 with the 300 ms wait; every later request reaches that sub-component.
    bool SelectSubComponent(int id);
    // The four bytes of the row IPAddress as "%d.%d.%d.%d"; false without a request when no buffer.
    bool GetIPAddress(char* text, int size);

    // ===== Diagnostic logs (group 0x20) =====
    bool ClearLogs();
    bool ClearLogCounters();
    // Register 0x222 with the index; the record is filled only on success.
    bool GetLogEntry(TARN_EVENT_STRUCT* entry, int index);
    static void UnpackLogEntry(const BYTE data[16], TARN_EVENT_STRUCT* entry);
    bool GetLogCounter(int index, int* value);

    // ===== Commands =====
    // Queued without an awaited reply, refused while the main dialog does not exist. The register
    // decides group and data: 0x191 camera key (group 0x20, the type given, 16-bit value); 0x110
    // pan/tilt/zoom (group 0x60; type 0x85 three bytes, type 0x82 or 0 a 16-bit value); 0x1F0
    // focus and 0x1B0 iris (group 0x40, type 0x82 or 0, 16-bit value). Other combinations send
    // nothing.
    bool SendControlCommand(int reg, int type, int value);
    bool SendPanTiltSpeed(int value);
    // 0 stops.
    bool SendMotionCommand(int value);
    // lens 1 focus, 2 zoom, 3 iris; any other sends nothing.
    bool SendLensCommand(int value, int lens);
    bool SendCameraKey(int key, int action);
    // Register 0x190 of group 0x20, type 0x80, with the write wait: the menu-entry dialog and the
    // command facade.
    bool EnterMenu(int value);
    bool EnterCameraMenu(int value);
    bool RestoreFactoryDefaults();
    bool SendAuxCommand(int function, int value);
    bool SendAuxCode(DWORD code);
    // The raw-request console: group, register, type and text length by reference.
    bool WriteHexRequest(int& group, int& reg, int& type, const char* hex, int& length);
    // The analytics data dump: type 3 on register 0x18A, waiting for its reply; at most replySize
    // reply bytes are copied.
    bool ExchangeVCAData(const BYTE* bytes, int length, BYTE* reply, int replySize, int* replyLength);
    // Register, type 2 and the text as UTF-16 high byte first (at most 2048 characters); an empty
    // text is one character 0. The buffer holds kRegisterBufferSize + 2 bytes. Returns the length.
    static int BuildTarnTextRequest(int reg, int type, const char* text, BYTE* buffer);
    static constexpr int kTarnTextBufferSize = kRegisterHeaderSize + 2 * kMaxTarnTextChars;

    // ===== Group 0x60: pan, tilt, zoom, tracking, tours =====
    // Custom tour: order reset (type 0x80 with the 100 ms wait) and the slot read that carries
    // *value and replaces it with the reply.
    bool ResetCustomTourOrder();
    bool GetCustomTourSlot(int* value);
    // The auto-pan limits and the tours' starting positions are byte-record rows (GetData/SetData).
    // Preset tours A and B by their record rows (TourARecord, TourBRecord): begin read (0x85),
    // begin write (0x84) and end (0x86) are queued without a reply; between them each record is
    // the row's data.
    bool BeginTourRead(TarnReg tour);
    bool BeginTourWrite(TarnReg tour);
    bool EndTourTransfer(TarnReg tour);
    // Reads the records of tour 0 (A) or 1 (B) until a read fails or maxRecords records are in
    // the buffer (maxRecords x 16 bytes), between begin-read and end; returns the count read.
    int ReadTourRecords(int tour, BYTE* records, int maxRecords);

    // ----- Scenes (0x2000 + 16 x n), sectors (0x3000 + 16 x n) -----
    // Titles: read with at most 20 characters; written as a Tarn text request whose reply is
    // awaited (a refusal fails the write).
    bool GetSceneTitle(int index, char* buffer, int size = kTitleChars);
    bool SetSceneTitle(int index, const char* title);
    bool GetSectorTitle(int index, char* buffer, int size = kTitleChars);
    bool SetSectorTitle(int index, const char* title);

    // ===== Group 0xA0: alarm inputs, outputs and rules =====
    // The title of a rule, at most 20 characters.
    bool GetAlarmRuleTitle(int rule, char* buffer, int size = kTitleChars);
    // Period k (0 to 3) at the row AlarmRuleOutputPeriod's register of the rule + k; another k
    // fails without a request.
    bool GetAlarmRuleOutputPeriod(int rule, int k, int* value);
    bool SetAlarmRuleOutputPeriod(int rule, int k, int& value);

    // ===== Operations of the base adapter =====
    bool OnDeviceMessage(const BYTE* data, int group, int length) override;
    bool IsValidFirmwareFile(const CString& path) override;
    bool IsFirmwareForDevice(const CString& path) override;
    int GetImageHeaderSize(const CString& path) override;
    int GetBlockSize() override;

    // ===== Sub-components and service packs (TarnSubComponents.cpp) =====
    // The service-pack tables the walks and the package reader fill (the configuration image's;
    // not owned). Without one they fail.
    void SetComponentTable(TarnSubComponentTable* table) { m_pComponents = table; }
    TarnSubComponentTable* GetComponentTable() const { return m_pComponents; }
    // Empties the tables and walks sub-components 1 to 20 into the identity table, with a status
    // line pair per sub-component and progress; true when at least one was found.
    bool ReadSubComponents();
    // Code, version ("IP-Panel": the panel format), name and parameter of the selected
    // sub-component, each with its default when its read fails.
    void ReadSelectedComponent(int number, CTarnComponentState& state);
    // Stores a package image with the sub-component it fits (see TarnSubComponentTable::Match).
    bool MatchServicePackEntry(const CTarnSubComponentInfo& entry);
    // Usable images of a folder with one pattern ("*.Dez", "*.fw", "*.img"; the extension matched
    // without regard to case) that fit a sub-component.
    int CountPackageFiles(const CString& folder, const char* pattern);
    // The setting "CheckFirmware" at 0 passes every file; else magic text and checksum.
    bool IsValidPackageFile(const CString& path) const;
    bool ReadImageInfo(const CString& path, const char* pattern);
    bool HasFirmwareFiles(const CString& folder) override;
    // Selects the slot's sub-component, erases its flash (all, or its sectors), waits for its
    // loader and writes load address, block size and count; every write must be confirmed.
    bool PrepareUpload(int blockSize, int blockCount, int component) override;
    bool SelectComponent(int blockSize, int blockCount, int component) override;
    // Up to 60 times: select the sub-component (by its number), ask the loader; 1 s apart.
    bool WaitLoaderReady(int number) override;
    static constexpr DWORD kEraseWaitLongMs = 30000;   // hardware codes 0x05xx
    static constexpr DWORD kEraseWaitSerialMs = 5000;
    static constexpr DWORD kSelectComponentWaitMs = 5000;

private:
    bool sendControl(int reg, int group, int type, const BYTE* payload, int count);
    bool readVersion(DWORD* value);
    CDeviceEventSink& sink() const;

    IDeviceSessionLink* m_pSession;
    CDeviceEventSink* m_pSink = nullptr;
    // Used while no sink is installed.
    mutable CDeviceEventSink m_defaultSink;
    BYTE* m_pAlarmRuleStates = nullptr;
    TarnSubComponentTable* m_pComponents = nullptr;
};
