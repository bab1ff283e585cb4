// The per-setting steps of the fixed cameras: each moves one setting between the configuration
// image and the connected camera (upload: image to device, download: device to image), gated by
// the model's configuration table and the binding flags, and reports one result line.
//
// Each setting is one row of VIMCO_CAMERA_SETTINGS (adapters/CameraRegisters.h); camera::kSettings
// holds the records built from the rows and camera::Record(camera::Key::<field>) finds one. The
// records run through the one step runner (CSettingSteps, binding/common/SettingSteps.h): family
// gates (first series, day/night), the model-table gate, one adapter call, on a successful upload
// the store into the ONLINE image by the row's store rule, the late-refusal memory, one status
// line. The named steps (UploadCameraGain(mode, value), DownloadCameraSyncIn(value)) are the
// records' one-line wrappers; the rows marked Own have steps of their own rules below. Steps
// never select the camera mode themselves: the adapter does while its AutoModeSelect is set, the
// bulk transfers select it explicitly.
//
// The steps work on a configuration image; the object itself holds nothing but the links, so the
// pages and the transfers build one where they need it: CCameraSteps(image).UploadCameraGain(m, v).
#pragma once

#include "adapters/AppAdapter.h"
#include "adapters/CameraAdapter.h"
#include "binding/common/SettingSteps.h"
#include "session/LateRefusals.h"
#include "session/blocks/CameraSettings.h"

class CConfigImage;
class CCameraAdapter;
class CDeviceSession;
class CString;

// Caption ids of the fixed-camera status lines and notices.
namespace CameraCaption {
constexpr int CurrentMode = 661;
constexpr int WhiteBalance = 481;
constexpr int ColorSpeed = 485;
constexpr int RGain = 489;
constexpr int GGain = 490;
constexpr int BGain = 491;
constexpr int Saturation = 492;
constexpr int VerticalPhase = 576;
constexpr int HorizontalPhase = 577;
constexpr int SubCarrierPhase = 578;
constexpr int ErrorOccurred = 829;
constexpr int MonochromeNotice = 1000;
constexpr int PhaseNotice = 1001;
constexpr int MenuOpenNotice = 1002;
} // namespace CameraCaption

// The fixed-camera family of the step runner. Every status line names the connected device's type.
struct CameraFamily
{
    using Block = CAMERA_SETTINGS_STRUCT;
    using Adapter = CCameraAdapter;
    static constexpr int kReportType = 2;
    static constexpr int kLateRefusals = CLateRefusals::kCamera;
    static Adapter* AdapterOf(CConfigImage& image) { return image.GetCameraAdapter(); }
    static Block& OnlineBlock(CConfigImage& image) { return image.CameraBlock(true); }
    // FS skips a first-series camera, DN a camera without day/night.
    static bool GatesAllow(CConfigImage& image, unsigned gates);
    // The mode the active-record store rules compare with.
    static int ActiveIndex(CConfigImage& image) { return image.CameraBlock(true).CurrentMode; }
};
using CameraRecord = SettingRecord<CameraFamily>;

namespace camera {

// Gate bits of the rows.
constexpr unsigned FS = 1, DN = 2;

#define VIMCO_CAMERA_KEY(Stem, field, ...) field,
enum class Key : int { VIMCO_CAMERA_SETTINGS(VIMCO_CAMERA_KEY) };
#undef VIMCO_CAMERA_KEY

// Every value of a group through the adapter's setter of one (index, item, value): all are sent,
// the group is written when each was.
template <auto Set, int N>
bool SetEach(CCameraAdapter& adapter, int index, const int* values)
{
    bool ok = true;
    for (int i = 0; i < N; ++i)
        ok = (adapter.*Set)(index, i, values[i]) && ok;
    return ok;
}
template <auto Get>
bool GetAll(CCameraAdapter& adapter, int index, int* values) { return (adapter.*Get)(index, values); }

// The record of each shape. A per-mode setting is indexed by the mode (its Select flag is the
// mode's: CameraSelect::ModeFlag(mode, select)); a mode out of range goes to the adapter, which
// refuses it, and is never stored. The shapes the adapter moves with its own operations carry
// their key, caption and Select flag only.
#define VIMCO_CAMERA_SELECT_Yes(Fld) CameraSelect::Fld
#define VIMCO_CAMERA_SELECT_No(Fld) -1
#define VIMCO_CAMERA_RECORD_MODE(Stem, Fld, key_, caption_, sel, up, down, store_, index)                        \
    CameraRecord{.key = key_, .caption = caption_, .reg = kCameraRegisters[int(Key::Fld)],                       \
                 .select = VIMCO_CAMERA_SELECT_##sel(Fld), .count = kCameraModeRecords,                          \
                 .field = RecordField<CAMERA_SETTINGS_STRUCT, &CAMERA_SETTINGS_STRUCT::Mode, &CAMERA_MODE_STRUCT::Fld>, \
                 .set = AdapterSet<&CCameraAdapter::Set##Stem>, .get = AdapterGet<&CCameraAdapter::Get##Stem>,      \
                 .uploadGates = (up), .downloadGates = (down), .store = StoreRule::store_,                          \
                 .uploadReport = ReportType::Online, .downloadReport = ReportType::Online,                         \
                 .reportIndex = ReportIndex::index, .checksIndex = false}
#define VIMCO_CAMERA_RECORD_Mode(Stem, Fld, key, caption, sel, up, down, store)                                 \
    VIMCO_CAMERA_RECORD_MODE(Stem, Fld, key, caption, sel, up, down, store, AsIs)
#define VIMCO_CAMERA_RECORD_ModeNoIndex(Stem, Fld, key, caption, sel, up, down, store)                          \
    VIMCO_CAMERA_RECORD_MODE(Stem, Fld, key, caption, sel, up, down, store, None)
#define VIMCO_CAMERA_RECORD_Common(Stem, Fld, key_, caption_, sel, up, down, store_)                            \
    CameraRecord{.key = key_, .caption = caption_, .reg = kCameraRegisters[int(Key::Fld)],                       \
                 .select = VIMCO_CAMERA_SELECT_##sel(Fld),                                                       \
                 .field = PlainField<CAMERA_SETTINGS_STRUCT, &CAMERA_SETTINGS_STRUCT::Fld>,                      \
                 .set = AdapterSet<&CCameraAdapter::Set##Stem>, .get = AdapterGet<&CCameraAdapter::Get##Stem>,      \
                 .uploadGates = (up), .downloadGates = (down), .store = StoreRule::store_,                          \
                 .uploadReport = ReportType::Online, .downloadReport = ReportType::Online}
#define VIMCO_CAMERA_RECORD_Command(Stem, Fld, key_, caption_, sel, up, down, store_)                           \
    CameraRecord{.key = key_, .caption = caption_, .reg = kCameraRegisters[int(Key::Fld)], .select = -1,           \
                 .set = AdapterSet<&CCameraAdapter::Set##Stem>, .get = AdapterGet<&CCameraAdapter::Get##Stem>,      \
                 .uploadGates = (up), .downloadGates = (down), .store = StoreRule::store_,                          \
                 .uploadReport = ReportType::Online, .downloadReport = ReportType::Online}
#define VIMCO_CAMERA_RECORD_GetOnly(Stem, Fld, key_, caption_, sel, up, down, store_)                           \
    CameraRecord{.key = key_, .caption = caption_, .select = VIMCO_CAMERA_SELECT_##sel(Fld),                     \
                 .uploadGates = (up), .downloadGates = (down), .store = StoreRule::None, .checksIndex = false}
// A value for a mode's record that the register takes without the mode (the copy command).
#define VIMCO_CAMERA_RECORD_SetOnly(Stem, Fld, key_, caption_, sel, up, down, store_)                           \
    CameraRecord{.key = key_, .caption = caption_, .count = kCameraModeRecords,                                   \
                 .field = RecordField<CAMERA_SETTINGS_STRUCT, &CAMERA_SETTINGS_STRUCT::Mode, &CAMERA_MODE_STRUCT::Fld>, \
                 .set = AdapterSet<&CCameraAdapter::Set##Stem>, .uploadGates = (up), .downloadGates = (down),      \
                 .store = StoreRule::store_, .uploadReport = ReportType::Online, .downloadReport = ReportType::Online, \
                 .remembered = false, .checksIndex = false}
#define VIMCO_CAMERA_RECORD_Register VIMCO_CAMERA_RECORD_GetOnly
// The texts and rectangles the adapter moves with operations of their own; never remembered for a
// late refusal. A text is given to the adapter as it is, no text as an empty one.
#define VIMCO_CAMERA_RECORD_OWN(Fld, key_, caption_, sel, count_, up, down, store_, index, downIndex, ...)        \
    CameraRecord{.key = key_, .caption = caption_, .select = VIMCO_CAMERA_SELECT_##sel(Fld), .count = count_,    \
                 __VA_ARGS__, .uploadGates = (up), .downloadGates = (down), .store = StoreRule::store_,          \
                 .uploadReport = ReportType::Online, .downloadReport = ReportType::Online,                         \
                 .reportIndex = ReportIndex::index, .downloadReportIndex = ReportIndex::downIndex,                  \
                 .remembered = false, .checksIndex = false}
#define VIMCO_CAMERA_RECORD_Text(Stem, Fld, key, caption, sel, up, down, store)                                 \
    VIMCO_CAMERA_RECORD_OWN(Fld, key, caption, sel, 0, up, down, store, None, Same,                             \
                            .text = [](CAMERA_SETTINGS_STRUCT& b, int) { return b.Fld; },                        \
                            .textSize = int(sizeof(CAMERA_SETTINGS_STRUCT::Fld)),                                \
                            .setText = [](CCameraAdapter& a, int, const char* t) { return a.Set##Stem(t ? t : ""); }, \
                            .getText = [](CCameraAdapter& a, int, char* b, int n) { return a.Get##Stem(b, n); })
#define VIMCO_CAMERA_RECORD_ModeText(Stem, Fld, key, caption, sel, up, down, store)                             \
    VIMCO_CAMERA_RECORD_OWN(Fld, key, caption, sel, kCameraModeRecords, up, down, store, AsIs, Same,            \
                            .text = [](CAMERA_SETTINGS_STRUCT& b, int mode) { return b.Mode[mode].Fld; },        \
                            .textSize = int(sizeof(CAMERA_MODE_STRUCT::Fld)),                                    \
                            .setText = [](CCameraAdapter& a, int mode, const char* t) { return a.Set##Stem(mode, t ? t : ""); }, \
                            .getText = AdapterGetText<&CCameraAdapter::Get##Stem>)
// A rectangle's four edges, all sent even when one fails.
#define VIMCO_CAMERA_RECORD_Area(Stem, Fld, key, caption, sel, up, down, store)                                 \
    VIMCO_CAMERA_RECORD_OWN(Fld, key, caption, sel, kCameraModeRecords, up, down, store, AsIs, Same,            \
                            .values = 4, .setValues = &SetEach<&CCameraAdapter::Set##Stem##Edge, 4>,             \
                            .getValues = &GetAll<&CCameraAdapter::Get##Stem>)
// A motion area's value of a mode: indexed by the mode, one record an area (camera::AreaRecord);
// the row's record carries what the areas share.
#define VIMCO_CAMERA_RECORD_AreaValue(Stem, Fld, key_, caption_, sel, up, down, store_)                         \
    CameraRecord{.key = key_, .caption = caption_, .select = VIMCO_CAMERA_SELECT_##sel(Fld),                     \
                 .count = kCameraModeRecords, .uploadGates = (up), .downloadGates = (down),                      \
                 .store = StoreRule::store_, .uploadReport = ReportType::Online, .downloadReport = ReportType::Online, \
                 .reportIndex = ReportIndex::AsIs, .remembered = false, .checksIndex = false}
// An area's rectangle or text, indexed by the mode, one record an area (camera::AreaRecord); the
// row's record carries what the areas share.
#define VIMCO_CAMERA_RECORD_AreaRect(Stem, Fld, key, caption, sel, up, down, store)                             \
    VIMCO_CAMERA_RECORD_OWN(Fld, key, caption, sel, kCameraModeRecords, up, down, store, AsIs, Same, .values = 4)
#define VIMCO_CAMERA_RECORD_AreaText(Stem, Fld, key, caption, sel, up, down, store)                             \
    VIMCO_CAMERA_RECORD_OWN(Fld, key, caption, sel, kCameraModeRecords, up, down, store, None, AsIs,            \
                            .textSize = int(sizeof(CAMERA_MODE_STRUCT::Fld[0])))
// A privacy mask's value: indexed by the mask; its upload's line names none, its download's the
// mask's number; not remembered for late refusals.
#define VIMCO_CAMERA_RECORD_MaskValue(Stem, Fld, key_, caption_, sel, up, down, store_)                        \
    CameraRecord{.key = key_, .caption = caption_, .select = VIMCO_CAMERA_SELECT_##sel(Fld),                     \
                 .count = kCameraPrivacyMasks, .field = ArrayField<CAMERA_SETTINGS_STRUCT, &CAMERA_SETTINGS_STRUCT::Fld>, \
                 .set = AdapterSet<&CCameraAdapter::Set##Stem>, .get = AdapterGet<&CCameraAdapter::Get##Stem>,      \
                 .uploadGates = (up), .downloadGates = (down), .store = StoreRule::store_,                          \
                 .uploadReport = ReportType::Online, .downloadReport = ReportType::Online,                         \
                 .downloadReportIndex = ReportIndex::OneBased, .remembered = false, .checksIndex = false}
// A privacy mask's outline as its rectangle (edges 0 to 3); the steps of its four corners take the
// record with the corner operations instead.
#define VIMCO_CAMERA_RECORD_MaskOutline(Stem, Fld, key, caption, sel, up, down, store)                          \
    VIMCO_CAMERA_RECORD_OWN(Fld, key, caption, sel, 0, up, down, store, None, Same, .values = 4,                \
                            .setValues = &SetEach<&CCameraAdapter::SetPrivacyMaskEdge, 4>,                       \
                            .getValues = &GetAll<&CCameraAdapter::GetPrivacyMaskRect>)
#define VIMCO_CAMERA_RECORD(Stem, Fld, key, caption, shape, group, reg, sign, sel, up, down, store, steps, ...) \
    VIMCO_CAMERA_RECORD_##shape(Stem, Fld, key, caption, sel, up, down, store),
inline constexpr CameraRecord kSettings[] = {VIMCO_CAMERA_SETTINGS(VIMCO_CAMERA_RECORD)};
#undef VIMCO_CAMERA_RECORD

constexpr const CameraRecord& Record(Key key) { return kSettings[int(key)]; }
// The record of an AreaValue row at one motion area (0 to 3); an area outside them has a record
// whose steps fail and store nothing.
const CameraRecord& AreaRecord(Key key, int area);

} // namespace camera

class CCameraSteps : public CSettingSteps<CameraFamily>
{
public:
    using CSettingSteps::CSettingSteps;
    using CSettingSteps::Download;
    using CSettingSteps::Upload;

    // A row's steps by its key, index first (the mode of a per-mode row; ignored otherwise): the
    // record's, or the row's own rule. A row without such steps (texts, rectangles, live values)
    // does nothing here and succeeds.
    bool Upload(camera::Key key, int index, int value);
    bool Download(camera::Key key, int index, int& value);

    // --- Defaults and restore commands ------------------------------------------------------------
    // The built-in defaults of the chosen image's camera block (whole, one mode record, the common
    // part); each points the image's current block at it first. A mode out of 0 to 6 does nothing.
    void SetCameraDefaults(bool online);
    void SetTravDefaults(bool online);
    void SetCameraModeDefaults(int mode, bool online);
    void SetCameraQuarnModeDefaults(int mode, bool online);
    void SetCameraCommonDefaults(bool online);
    // The camera's own commands: its factory defaults, the defaults of one mode.
    bool RestoreCameraFactoryDefaults();
    bool ResetCameraModeDefaults(int mode);

    // --- Mode operations ------------------------------------------------------------------------
    bool UploadCameraCurrentMode(int mode);
    bool GetCameraCurrentMode(int& mode);
    void SetCameraAutoModeSelect(bool on);
    // Selects the mode in group 0x40 and then 0x80 (both are sent); true when both succeeded.
    bool SelectCameraMode(int mode);
    // Rux cameras only: the mode-transfer bracket (register 0x172 of group 0x20).
    bool BeginCameraModeTransfer();
    bool EndCameraModeTransfer();

    // --- Per-mode steps (mode 0 to 6) -------------------------------------------------------------
    bool UploadCameraModeId(int mode, const char* text);
    bool DownloadCameraModeId(int mode, char* buffer, int size);
    // The named steps of the rows: per mode (mode 0 to 6) the mode first, then the value (a motion
    // area's value: the mode, the area 0 to 3, the value); per privacy mask (0 to 14,
    // UploadCamera<Stem>At) the mask first.
#define VIMCO_CAMERA_STEP_Gen_Mode(Stem, field)                                                                   \
    bool UploadCamera##Stem(int mode, int value) { return Upload(camera::Record(camera::Key::field), mode, value); } \
    bool DownloadCamera##Stem(int mode, int& value)                                                              \
    {                                                                                                            \
        return Download(camera::Record(camera::Key::field), mode, value);                                        \
    }
#define VIMCO_CAMERA_STEP_Gen_ModeNoIndex VIMCO_CAMERA_STEP_Gen_Mode
#define VIMCO_CAMERA_STEP_Gen_Common(Stem, field)                                                                 \
    bool UploadCamera##Stem(int value) { return Upload(camera::Record(camera::Key::field), -1, value); }         \
    bool DownloadCamera##Stem(int& value) { return Download(camera::Record(camera::Key::field), -1, value); }
#define VIMCO_CAMERA_STEP_Gen_Command VIMCO_CAMERA_STEP_Gen_Common
#define VIMCO_CAMERA_STEP_Gen_SetOnly(Stem, field)                                                                \
    bool UploadCamera##Stem(int mode, int value) { return Upload(camera::Record(camera::Key::field), mode, value); }
#define VIMCO_CAMERA_STEP_Gen_AreaValue(Stem, field)                                                              \
    bool UploadCamera##Stem(int mode, int area, int value)                                                       \
    {                                                                                                            \
        return Upload(camera::AreaRecord(camera::Key::field, area), mode, value);                                \
    }                                                                                                            \
    bool DownloadCamera##Stem(int mode, int area, int& value)                                                    \
    {                                                                                                            \
        return Download(camera::AreaRecord(camera::Key::field, area), mode, value);                              \
    }
#define VIMCO_CAMERA_STEP_Gen_MaskValue(Stem, field)                                                              \
    bool UploadCamera##Stem##At(int mask, int value)                                                             \
    {                                                                                                            \
        return Upload(camera::Record(camera::Key::field), mask, value);                                          \
    }                                                                                                            \
    bool DownloadCamera##Stem##At(int mask, int& value)                                                          \
    {                                                                                                            \
        return Download(camera::Record(camera::Key::field), mask, value);                                        \
    }
#define VIMCO_CAMERA_STEP_Read_Command(Stem, field)                                                                \
    bool DownloadCamera##Stem(int& value) { return Download(camera::Record(camera::Key::field), -1, value); }
#define VIMCO_CAMERA_STEP_Live_GetOnly(Stem, field)                                                               \
    bool DownloadCamera##Stem(int& value) { return readLive(camera::Key::field, &CCameraAdapter::Get##Stem, value); }
#define VIMCO_CAMERA_STEP_Own(Stem, field, shape)
#define VIMCO_CAMERA_STEP_Gen(Stem, field, shape) VIMCO_CAMERA_STEP_Gen_##shape(Stem, field)
#define VIMCO_CAMERA_STEP_Read(Stem, field, shape) VIMCO_CAMERA_STEP_Read_##shape(Stem, field)
#define VIMCO_CAMERA_STEP_Live(Stem, field, shape) VIMCO_CAMERA_STEP_Live_##shape(Stem, field)
#define VIMCO_CAMERA_STEP(Stem, field, key, caption, shape, group, reg, sign, sel, up, down, store, steps, ...)   \
    VIMCO_CAMERA_STEP_##steps(Stem, field, shape)
    VIMCO_CAMERA_SETTINGS(VIMCO_CAMERA_STEP)
#undef VIMCO_CAMERA_STEP
    // The rows with rules of their own.
    bool UploadCameraWideDynamicRange(int mode, int value);
    bool DownloadCameraWideDynamicRange(int mode, int& value);
    bool UploadCameraWDRBLCMode(int mode, int value);
    bool DownloadCameraWDRBLCMode(int mode, int& value);
    // Area 0 to 3 after the mode.
    bool UploadCameraOSDAlarmText(int mode, int area, const char* text);
    bool DownloadCameraOSDAlarmText(int mode, int area, char* buffer, int size);
    // Rectangles (edges 0 to 3); all four edges are sent even when one fails.
    bool UploadCameraBLCArea(int mode, int e0, int e1, int e2, int e3);
    bool DownloadCameraBLCArea(int mode, int& e0, int& e1, int& e2, int& e3);
    bool UploadCameraVMDArea(int mode, int area, int e0, int e1, int e2, int e3);
    bool DownloadCameraVMDArea(int mode, int area, int& e0, int& e1, int& e2, int& e3);

    // --- Common steps -------------------------------------------------------------------------------
    bool UploadCameraCameraId(const char* text);
    bool DownloadCameraCameraId(char* buffer, int size);
    bool UploadCameraHorizontalPhase(int value);
    bool DownloadCameraHorizontalPhase(int& value);
    bool UploadCameraAlarmOutContact(int value);
    bool DownloadCameraAlarmOutContact(int& value);
    bool UploadCameraAlarmInAction(int value);
    bool DownloadCameraAlarmInAction(int& value);
    // A mask's four corners (x, y pairs) and its rectangle (edges 0 to 3).
    bool UploadCameraPrivacyMaskPolygon(int mask, const int coordinates[8]);
    bool DownloadCameraPrivacyMaskPolygon(int mask, int coordinates[8]);
    bool UploadCameraPrivacyMaskRect(int mask, const int edges[4]);
    bool DownloadCameraPrivacyMaskRect(int mask, int edges[4]);

    // The notice of a failed step (device types 2, 9, 10): a modeless message dialog, only while
    // the connected device is in view, a main window exists and no bulk transfer runs.
    static bool ReportCameraStepFailure(CConfigImage& image, int captionId, const CString& line);

    // The list value of the camera's "Mono" alarm action, which the device knows as 100.
    int MonoAlarmActionValue() const;

protected:
    CDeviceSession* session() const;
    CCameraAdapter* adapter() const;
    int onlineDeviceType() const;
    CAMERA_SETTINGS_STRUCT& online() const;
    // The model-table gate of a key (false: a row with State 0 disables it).
    bool enabled(const char* settingName) const { return ModelTableAllows(m_image, settingName); }
    bool firstSeriesGate() const { return !CameraFamily::GatesAllow(m_image, camera::FS); }  // true: skip
    void report(int captionId, int result, int index);
    // Predicates of the session, false without one.
    bool isQuarnVantor(bool online) const;
    bool isRux(bool online) const;

private:
    // The horizontal phase's record: signed on the Quarn platform and the Calyx Plexa in view.
    const CameraRecord& horizontalPhase() const;
    // A live value the pages poll: the model-table gate and the read, no status line.
    bool readLive(camera::Key key, bool (CCameraAdapter::*get)(int*), int& value);
};
