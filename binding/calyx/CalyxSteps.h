// The per-setting steps of the Calyx compact domes (device type 4) and of their Plexa variant
// (device type 8): each moves one setting between the configuration image and the connected
// device (upload: PC to device, download: device to PC) and reports one status line.
//
// Every step has the same shape: the model gates (B: skipped for a basic model; W: skipped unless
// the model has a wide dynamic range), the configuration entry (a row with State 0 disables the
// step; no row or no table leaves it enabled), one adapter call, after a successful upload the
// store of the value into the image, and ReportStepResult. A gated or disabled step returns true
// and reports nothing; a download writes only the caller's variable, and only when the read
// succeeded.
//
// Where an upload stores: with a type-4 device in view, into the online type-4 block; with a Plexa
// in view, into the current settings block (the one the last bulk transfer or defaults fill
// pointed at), per-mode fields into the record of the step's mode. A field that only one of the
// blocks has always goes to that block.
//
// Each plain or per-mode setting is one row of VIMCO_CALYX_SETTINGS (adapters/CalyxRegisters.h),
// whose records (calyx::Record(calyx::Key::<Stem>)) the runner (binding/common/SettingSteps.h)
// steps: CCalyxSteps(image).Upload(record, mode, value). The object holds nothing but the image,
// so the pages and the transfers build one where they need it; the defaults of both blocks are
// operations of the same object.
#pragma once

#include "adapters/CalyxAdapter.h"
#include "binding/common/SettingSteps.h"
#include "session/blocks/CalyxSettings.h"

class CConfigImage;
class CDeviceSession;
class CString;

// The Calyx family of the step runner. The records' block is the type-4 block; a Plexa's uploads
// go to its current block (the mode's record, or the common part), so the family stores them.
struct CalyxFamily
{
    using Block = CALYX_SETTINGS_STRUCT;
    using Adapter = CCalyxAdapter;
    static constexpr int kReportType = 4;
    static Adapter* AdapterOf(CConfigImage& image);
    static Block& OnlineBlock(CConfigImage& image);
    static bool GatesAllow(CConfigImage& image, unsigned gates);
    static void Store(CConfigImage& image, const SettingRecord<CalyxFamily>& record, int mode, int value);
};
using CalyxRecord = SettingRecord<CalyxFamily>;

namespace calyx {

// The gates of the table (adapters/CalyxRegisters.h): B skips a first-series model, W a model
// without a wide dynamic range.
enum Gate : unsigned { B = 1, W = 2 };

#define VIMCO_CALYX_KEY(Stem, ...) Stem,
enum class Key : int { VIMCO_CALYX_SETTINGS(VIMCO_CALYX_KEY) };
#undef VIMCO_CALYX_KEY

// A record of each row: the model key, block field and Select flag of the row's stem, the adapter's
// Set/Get of the stem, the gates and captions of the row. A row without a step, or with steps of
// its own (texts, windows, areas, masks), has a record of its key and register only.
constexpr CalyxRecord KeyRecord(const char* key, const RegisterInfo& reg)
{
    CalyxRecord r;
    r.key = key;
    r.reg = reg;
    r.checksIndex = false;
    return r;
}
#define VIMCO_CALYX_BY_STEPS(prefix, shape) VIMCO_CALYX_PASTE(prefix, VIMCO_CALYX_STEPS_##shape)
#define VIMCO_CALYX_RECORD_Mode(keyOnly, ...) __VA_ARGS__
#define VIMCO_CALYX_RECORD_Common VIMCO_CALYX_RECORD_Mode
#define VIMCO_CALYX_RECORD_None(keyOnly, ...) keyOnly
#define VIMCO_CALYX_FIELD_Both(Stem) PlainField<CALYX_SETTINGS_STRUCT, &CALYX_SETTINGS_STRUCT::Stem>
#define VIMCO_CALYX_FIELD_Calyx VIMCO_CALYX_FIELD_Both
#define VIMCO_CALYX_FIELD_CalyxStored VIMCO_CALYX_FIELD_Both
#define VIMCO_CALYX_FIELD_Plexa(Stem) nullptr
#define VIMCO_CALYX_FIELD_PlexaNoFlag(Stem) nullptr
#define VIMCO_CALYX_FIELD_None(Stem) nullptr
#define VIMCO_CALYX_SELECT_Both(Stem) CalyxSelect::Stem
#define VIMCO_CALYX_SELECT_Calyx VIMCO_CALYX_SELECT_Both
#define VIMCO_CALYX_SELECT_CalyxStored VIMCO_CALYX_SELECT_Both
#define VIMCO_CALYX_SELECT_Plexa(Stem) -1
#define VIMCO_CALYX_SELECT_PlexaNoFlag(Stem) -1
#define VIMCO_CALYX_SELECT_None(Stem) -1
#define VIMCO_CALYX_GATES_Same(Gates) Gates
#define VIMCO_CALYX_GATES_B(Gates) B
#define VIMCO_CALYX_RECORD(Stem, Shape, Group, Reg, Signed, Caption, Gates, Blocks, Report, DownCaption, DownGates, \
                           ...)                                                                                   \
    VIMCO_CALYX_BY_STEPS(VIMCO_CALYX_RECORD_, Shape)(                                                             \
        KeyRecord(#Stem, kCalyxRegisters[int(Key::Stem)]),                                                        \
        CalyxRecord{.key = #Stem, .caption = Caption, .downloadCaption = DownCaption,                             \
                    .reg = kCalyxRegisters[int(Key::Stem)], .select = VIMCO_CALYX_SELECT_##Blocks(Stem),          \
                    .field = VIMCO_CALYX_FIELD_##Blocks(Stem), .set = AdapterSet<&CCalyxAdapter::Set##Stem>,      \
                    .get = AdapterGet<&CCalyxAdapter::Get##Stem>, .uploadGates = Gates,                           \
                    .downloadGates = VIMCO_CALYX_GATES_##DownGates(Gates), .uploadReport = ReportType::Report,    \
                    .downloadReport = ReportType::Report, .checksIndex = false}),
inline constexpr CalyxRecord kSettings[] = {VIMCO_CALYX_SETTINGS(VIMCO_CALYX_RECORD)};
#undef VIMCO_CALYX_RECORD

constexpr const CalyxRecord& Record(Key key) { return kSettings[int(key)]; }

// The records of the rows with steps of their own (texts, windows, motion areas, masks, the mode
// commands): the row's register, caption, gates and status line's device type; the steps
// (CalyxSteps.cpp) bring their operations and model-table keys and name the index of their line.
// The other rows' are empty.
#define VIMCO_CALYX_OWN_Mode(...) CalyxRecord{},
#define VIMCO_CALYX_OWN_Common VIMCO_CALYX_OWN_Mode
#define VIMCO_CALYX_OWN_None(...) __VA_ARGS__,
#define VIMCO_CALYX_OWN(Stem, Shape, Group, Reg, Signed, Caption, Gates, Blocks, Report, DownCaption, DownGates, ...) \
    VIMCO_CALYX_BY_STEPS(VIMCO_CALYX_OWN_, Shape)(                                                                  \
        CalyxRecord{.caption = Caption, .downloadCaption = DownCaption, .reg = kCalyxRegisters[int(Key::Stem)],      \
                    .uploadGates = Gates, .downloadGates = VIMCO_CALYX_GATES_##DownGates(Gates),                     \
                    .uploadReport = ReportType::Report, .downloadReport = ReportType::Report,                        \
                    .reportIndex = ReportIndex::AsIs, .checksIndex = false})
inline constexpr CalyxRecord kOwnRecords[] = {VIMCO_CALYX_SETTINGS(VIMCO_CALYX_OWN)};
#undef VIMCO_CALYX_OWN
#undef VIMCO_CALYX_OWN_Mode
#undef VIMCO_CALYX_OWN_Common
#undef VIMCO_CALYX_OWN_None

constexpr const CalyxRecord& OwnRecord(Key key) { return kOwnRecords[int(key)]; }

// Where a Plexa keeps a setting: the field in a mode's record (per-mode rows) or in the common
// part; nullptr where an upload does not go to the Plexa block.
using PlexaField = std::int32_t* (*)(PLEXA_SETTINGS_STRUCT& block, int mode);
template <auto Member>
std::int32_t* PlexaModeField(PLEXA_SETTINGS_STRUCT& block, int mode) { return &(block.Mode[mode].*Member); }
template <auto Member>
std::int32_t* PlexaCommonField(PLEXA_SETTINGS_STRUCT& block, int) { return &(block.Common.*Member); }
#define VIMCO_CALYX_PLEXA_Mode(Stem) PlexaModeField<&PlexaModeRecord::Stem>
#define VIMCO_CALYX_PLEXA_Common(Stem) PlexaCommonField<&PlexaCommon::Stem>
#define VIMCO_CALYX_PLEXA_None(Stem) nullptr
#define VIMCO_CALYX_PLEXA_FIELD_Both(steps, Stem) VIMCO_CALYX_PASTE(VIMCO_CALYX_PLEXA_, steps)(Stem)
#define VIMCO_CALYX_PLEXA_FIELD_Plexa VIMCO_CALYX_PLEXA_FIELD_Both
#define VIMCO_CALYX_PLEXA_FIELD_PlexaNoFlag VIMCO_CALYX_PLEXA_FIELD_Both
#define VIMCO_CALYX_PLEXA_FIELD_Calyx(steps, Stem) nullptr
#define VIMCO_CALYX_PLEXA_FIELD_CalyxStored(steps, Stem) nullptr
#define VIMCO_CALYX_PLEXA_FIELD_None(steps, Stem) nullptr
#define VIMCO_CALYX_PLEXA_ROW(Stem, Shape, Group, Reg, Signed, Caption, Gates, Blocks, ...) \
    PlexaField(VIMCO_CALYX_PLEXA_FIELD_##Blocks(VIMCO_CALYX_STEPS_##Shape, Stem)),
inline constexpr PlexaField kPlexaFields[] = {VIMCO_CALYX_SETTINGS(VIMCO_CALYX_PLEXA_ROW)};
#undef VIMCO_CALYX_PLEXA_ROW

} // namespace calyx

// Caption ids of the Calyx status lines and notices.
namespace CalyxCaption {
constexpr int WhiteBalance = 2198;
constexpr int ColorSpeed = 2202;
constexpr int RGain = 2206;
constexpr int GGain = 2207;
constexpr int BGain = 2208;
constexpr int Saturation = 2209;
constexpr int VerticalPhase = 2243;
constexpr int HorizontalPhase = 2244;
constexpr int SubCarrierPhase = 2245;
constexpr int ErrorOccurred = 829;
constexpr int MonochromeNotice = 2356;
constexpr int MenuOpenNotice = 2357;
constexpr int PhaseNotice = 2358;
} // namespace CalyxCaption

// The Calyx family's blocks of one settings image.
CALYX_SETTINGS_STRUCT& CalyxBlock(CConfigImage& image, bool online);
PLEXA_SETTINGS_STRUCT& PlexaBlock(CConfigImage& image, bool online);

class CCalyxSteps : public CSettingSteps<CalyxFamily>
{
public:
    // Read buffers of the texts (with their terminating zero).
    static constexpr int kModeIdBuffer = 11;
    static constexpr int kCameraIdBuffer = 18;

    using CSettingSteps::CSettingSteps;

    // --- Defaults (of the image's current block; the callers point it first) ------------------
    // Type 4: the basic-model or the standard values by the chosen identity's model.
    void SetCalyxDefaults(bool online);
    void SetCalyxBasicModelDefaults();
    void SetCalyxStandardDefaults();
    // Plexa: modes 1 to 6, then the common part; record 0 and the head are left alone.
    void SetCalyxPlexaDefaults(bool online);
    void SetCalyxPlexaModeDefaults(int mode, bool online);
    void SetCalyxPlexaCommonDefaults(bool online);
    // The device's own factory reset; the image is not touched. No reply is awaited.
    bool RestoreCalyxFactoryDefaults();

    // --- Per-setting steps, one pair a row of the table (generated): per-mode steps take the
    //     value and the mode (0 the live mode; 1 to 6 the stored modes of a Plexa), the others the
    //     value. Upload(record, mode, value) and Download(record, mode, value) are the same steps.
#define VIMCO_CALYX_STEP_Mode(Stem)                                                                    \
    bool UploadCalyx##Stem(int value, int mode) { return Upload(calyx::Record(calyx::Key::Stem), mode, value); } \
    bool DownloadCalyx##Stem(int* value, int mode) { return download(calyx::Key::Stem, mode, value); }
#define VIMCO_CALYX_STEP_Common(Stem)                                                                  \
    bool UploadCalyx##Stem(int value) { return Upload(calyx::Record(calyx::Key::Stem), -1, value); }  \
    bool DownloadCalyx##Stem(int* value) { return download(calyx::Key::Stem, -1, value); }
#define VIMCO_CALYX_STEP_None(Stem)
#define VIMCO_CALYX_STEP(Stem, shape, ...) VIMCO_CALYX_BY_STEPS(VIMCO_CALYX_STEP_, shape)(Stem)
    VIMCO_CALYX_SETTINGS(VIMCO_CALYX_STEP)
#undef VIMCO_CALYX_STEP
#undef VIMCO_CALYX_STEP_Mode
#undef VIMCO_CALYX_STEP_Common
#undef VIMCO_CALYX_STEP_None
    // The BLC window, edges 0 to 3 (registers 0x152 to 0x155); all four are sent or read.
    bool UploadCalyxBLCArea(const int edges[4], int mode);
    bool DownloadCalyxBLCArea(int edges[4], int mode);
    // The mode's name (at most 10 characters are read).
    bool UploadCalyxModeId(const char* name, int mode);
    bool DownloadCalyxModeId(int mode, char* name, int size = kModeIdBuffer);
    // The value last sent with the copy-active-mode command, for the mode's record.
    bool UploadCalyxCopyMode(int mode, int value);
    // Read-only values the pages poll; no status line.
    bool DownloadCalyxActualShutter(int* value, int mode);
    bool DownloadCalyxActualAGC(int* value, int mode);

    // --- Motion detection (area 0 to 3) ------------------------------------------------------------
    bool UploadCalyxVMDAreaState(int index, int value, int mode);
    bool DownloadCalyxVMDAreaState(int index, int* value, int mode);
    bool UploadCalyxVMDSensitivity(int index, int value, int mode);
    bool DownloadCalyxVMDSensitivity(int index, int* value, int mode);
    bool UploadCalyxVMDArea(int index, const int corners[4], int mode);
    bool DownloadCalyxVMDArea(int index, int corners[4], int mode);
    bool UploadCalyxOSDAlarmText(int index, const char* text, int mode);
    bool DownloadCalyxOSDAlarmText(int index, char* text, int mode, int size = kCameraIdBuffer);

    // --- Identification (not per mode) -------------------------------------------------------------
    bool UploadCalyxCameraId(const char* text);
    bool DownloadCalyxCameraId(char* text, int size = kCameraIdBuffer);
    bool DownloadCalyxDetectedSync(int* value);
    // Privacy mask 0 to 3: its state and its four corners.
    bool UploadCalyxPrivacyMask(int value, int index);
    bool DownloadCalyxPrivacyMask(int* value, int index);
    bool UploadCalyxPrivacyMaskPosition(const int corners[4], int index);
    bool DownloadCalyxPrivacyMaskPosition(int corners[4], int index);

    // --- Camera modes -------------------------------------------------------------------------------
    // Makes a mode the live one (register 0x200 of group 0x40).
    bool UploadCalyxCurrentMode(int mode);
    // Reads the live mode; no lookup, no status line.
    bool GetCalyxCurrentMode(int* mode);
    // Register 0x10 of group 0x40 and of group 0x80; both writes are made.
    bool SelectCalyxMode(int mode);
    // The commit of the modes written (type 0x81 on register 0x200 of group 0x40, no reply).
    bool FinishCalyxUpload();
    // The adapter's own mode selection before per-mode accesses of a Plexa.
    void SetCalyxModeSelection(bool on);

    // The notice of a failed step (device types 4 and 8): a modeless message dialog, only while the
    // connected device is in view, a main window exists and no bulk transfer runs. Always true.
    static bool ReportCalyxStepFailure(CConfigImage& image, int captionId, const CString& line);

protected:
    CDeviceSession* session() const;
    CCalyxAdapter* adapter() const { return CalyxFamily::AdapterOf(m_image); }
    // The configuration entry of a setting: false when a row with State 0 disables it.
    bool enabled(const char* settingName) const { return ModelTableAllows(m_image, settingName); }
    // Whether the session shows a Plexa, which decides where uploads store.
    bool plexaInView() const;
    CALYX_SETTINGS_STRUCT& onlineCalyx() const { return CalyxFamily::OnlineBlock(m_image); }
    // The block Plexa uploads store into; the online one while nothing was pointed at yet.
    PLEXA_SETTINGS_STRUCT& currentPlexa() const;

    // A step of a row with steps of its own (calyx::OwnRecord): the row's gates and the setting's
    // model-table key (nullptr: none) close it (true, nothing sent or reported); arguments that do
    // not fit fail it (false, no line); otherwise the operation on the adapter and the row's
    // status line, naming index (-1: none).
    template <class Op>
    bool own(calyx::Key key, const char* modelKey, bool upload, bool fits, int index, Op op)
    {
        const CalyxRecord& r = calyx::OwnRecord(key);
        if (!Allows(r, -1, upload) || (modelKey && !enabled(modelKey)))
            return true;
        if (!fits)
            return false;
        CCalyxAdapter* calyx = adapter();
        const bool ok = calyx && op(*calyx);
        return upload ? uploaded(r, index, ok) : downloaded(r, index, ok);
    }

private:
    // A named download into an optional int*: written only when the read succeeded.
    bool download(calyx::Key key, int mode, int* value)
    {
        int read = value ? *value : 0;
        const bool ok = Download(calyx::Record(key), mode, read);
        if (ok && value)
            *value = read;
        return ok;
    }
};
