// Per-setting steps of the Calyx domes, the mode operations and the step-failure notice.
#include "binding/calyx/CalyxSteps.h"

#include "binding/common/StepNotice.h"

#include "adapters/CalyxAdapter.h"
#include "core/MessageDialogs.h"
#include "device-link/AppServices.h"
#include "binding/calyx/CalyxText.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"

#include <cstring>
#include <string>

namespace {

// Passed to own() as the status line's index when the line names none. Steps with an area or mask
// index pass it too, so that number does not reach their line.
constexpr int kNoIndex = -1;
// The two register groups SelectCalyxMode writes; a mode has to be selected in each of them
// separately.
constexpr int kCameraGroup = 0x40;
constexpr int kMotionGroup = 0x80;

// Guards the Mode[] records of the image, not the device: uploads send the mode number unchecked
// and use this only before storing. Mode 0 passes, so record 0 can be written.
bool validMode(int mode) { return mode >= 0 && mode < kPlexaModeRecords; }
// Given to own() as its fits argument, so an index outside the range ends the step with false
// before the adapter is called or the image arrays are indexed.
bool validArea(int index) { return index >= 0 && index < kCalyxMotionAreas; }
bool validMask(int index) { return index >= 0 && index < kCalyxPrivacyMasks; }

bool plexaShown(CConfigImage& image)
{
    // The model is asked for the side now in view, online or offline. Without a session the answer
    // is false, which sends uploads to the type-4 block.
    CDeviceSession* s = image.GetSession();
    return s && s->IsQuarnCalyx(s->IsCurrentViewOnline());
}

PLEXA_SETTINGS_STRUCT& currentPlexaOf(CConfigImage& image)
{
    // CurrentSettings() may be null; the online area then stands in, so callers get a block to
    // write to in either case. The reference points into the image itself.
    CONFIG_SETTINGS_AREA* area = image.CurrentSettings();
    return area ? area->CalyxFamily.Plexa : PlexaBlock(image, true);
}

} // namespace

CALYX_SETTINGS_STRUCT& CalyxBlock(CConfigImage& image, bool online) { return image.SettingsArea(online).CalyxFamily.Calyx; }
PLEXA_SETTINGS_STRUCT& PlexaBlock(CConfigImage& image, bool online) { return image.SettingsArea(online).CalyxFamily.Plexa; }

// --- The family ------------------------------------------------------------------------------------

CCalyxAdapter* CalyxFamily::AdapterOf(CConfigImage& image)
{
    // The session owns the family adapters; the Calyx one also takes the device's events.
    CDeviceSession* s = image.GetSession();
    // Null both without a session and when the family's adapter is of another class. Each caller
    // has to test for it; the steps treat it as a failed operation.
    return s ? dynamic_cast<CCalyxAdapter*>(s->GetFamilyAdapter(CDeviceSession::kFamilyCalyx)) : nullptr;
}

CALYX_SETTINGS_STRUCT& CalyxFamily::OnlineBlock(CConfigImage& image) { return CalyxBlock(image, true); }

bool CalyxFamily::GatesAllow(CConfigImage& image, unsigned gates)
{
    // The gates are bits and each one set must pass. With B | W (3), a first-series model is
    // refused here, and another model passes only if its wide dynamic range flag is set. With 0
    // neither test applies and the result is true.
    if ((gates & calyx::B) && image.m_bindingFlags[CConfigImage::CalyxFirstSeriesFlag] != 0)
        return false;
    return !(gates & calyx::W) || image.m_bindingFlags[CConfigImage::CalyxWdrFlag] != 0;
}

// The record must be an element of calyx::kSettings itself, not a copy or one from kOwnRecords:
// its distance from the start of that array is the row number used to find its Plexa field. Both
// arrays are generated from the same table, so their rows line up.
void CalyxFamily::Store(CConfigImage& image, const CalyxRecord& record, int mode, int value)
{
    // A setting the Plexa holds goes to its current block when a Plexa is in view or the type-4
    // block lacks it; per mode into the mode's record. Otherwise into the online type-4 block.
    const calyx::PlexaField plexa = calyx::kPlexaFields[&record - calyx::kSettings];
    if (plexa && (!record.field || plexaShown(image))) {
        // The check has to come before the call, because a per-mode field indexes Mode[mode]. A
        // per-mode value with an invalid mode is dropped and does not fall back to the type-4
        // block. Common rows arrive with mode -1, which their field function ignores.
        if (!record.reg.modeGroup || validMode(mode))
            *plexa(currentPlexaOf(image), mode) = value;
    } else if (record.field) {
        *record.field(OnlineBlock(image), mode) = value;
    }
}

// --- What the hand-written steps share ----------------------------------------------------------------

CDeviceSession* CCalyxSteps::session() const { return m_image.GetSession(); }

bool CCalyxSteps::plexaInView() const { return plexaShown(m_image); }

PLEXA_SETTINGS_STRUCT& CCalyxSteps::currentPlexa() const { return currentPlexaOf(m_image); }

namespace {

// A text read into a buffer of Capacity bytes of its own (the adapter reads at most what the
// caller's holds), then into the caller's.
template <int Capacity, class Read>
bool readText(char* text, int size, Read read)
{
    char buffer[Capacity] = {};
    // The read is limited by the smaller of the two buffers. With Capacity 11, a caller's size of
    // 64 asks for 11 bytes and a size of 5 asks for 5. Size must be above zero, which the steps
    // check through fits.
    const bool ok = read(buffer, size < Capacity ? size : Capacity);
    // The caller's text is left as it was when the read fails, whatever the adapter put into the
    // local buffer.
    if (ok)
        calyxtext::CopyInto(text, std::size_t(size), buffer);
    return ok;
}

// A value read into the caller's variable, which may be absent.
template <class Read>
bool readValue(int* value, Read read)
{
    int got = 0;
    const bool ok = read(&got);
    // A null value does not fail the step: the device is still read and the result still counts,
    // only the number is dropped.
    if (ok && value)
        *value = got;
    return ok;
}

// A rectangle's four edges: every edge is sent even after one failed; no edges fail the step.
template <class Write>
bool writeEdges(const int edges[4], Write write)
{
    bool ok = edges != nullptr;
    // The write stands before "&& ok" on purpose; the other way round, the first failure would
    // short-circuit the rest. If edge 1 fails, edges 2 and 3 are still sent and the result is
    // false.
    if (ok)
        for (int edge = 0; edge < 4; ++edge)
            ok = write(edges[edge], edge) && ok;
    return ok;
}

// The four edges read at once, into the caller's only when all were read.
template <class Read>
bool readEdges(int edges[4], Read read)
{
    int got[4] = {};
    // A null target fails without reading the device. The local array keeps a partly read
    // rectangle from mixing new edges with the caller's old ones.
    const bool ok = edges && read(&got[0], &got[1], &got[2], &got[3]);
    if (ok)
        std::memcpy(edges, got, sizeof got);
    return ok;
}

} // namespace

// --- Values the pages poll (no status line) -------------------------------------------------------

namespace {

// A live value: its model-table key, then the adapter's read; the caller's variable only when it
// succeeded.
bool readLive(CConfigImage& image, const char* key, bool (CCalyxAdapter::*get)(int*), int* value)
{
    // A disabled entry returns true without touching *value, so true does not prove that a value
    // was read. Callers should set the variable beforehand.
    if (!ModelTableAllows(image, key))
        return true;
    CCalyxAdapter* calyx = CalyxFamily::AdapterOf(image);
    int read = 0;
    const bool ok = calyx && (calyx->*get)(&read);
    if (ok && value)
        *value = read;
    return ok;
}

} // namespace

bool CCalyxSteps::DownloadCalyxDetectedSync(int* value)
{
    return readLive(m_image, "DetectedSync", &CCalyxAdapter::GetDetectedSync, value);
}

// The mode is accepted but not used: the adapter's read takes none, so the same value is asked for
// whatever mode is passed.
bool CCalyxSteps::DownloadCalyxActualShutter(int* value, int)
{
    return readLive(m_image, "Actual Shutter", &CCalyxAdapter::GetActualShutter, value);
}

bool CCalyxSteps::DownloadCalyxActualAGC(int* value, int)
{
    return readLive(m_image, "Actual AGC", &CCalyxAdapter::GetActualAGC, value);
}

// --- Texts ----------------------------------------------------------------------------------------------

bool CCalyxSteps::UploadCalyxModeId(const char* name, int mode)
{
    // What the device gets is what the record's name field can hold.
    const std::string text = calyxtext::Fitting(name, sizeof(PlexaModeRecord::ModeName));
    // Here the mode doubles as the index named in the status line. The lambdas given to own() may
    // capture locals by reference because own() runs them before it returns.
    return own(calyx::Key::ModeId, "ModeId", true, true, mode, [&](CCalyxAdapter& calyx) {
        const bool ok = calyx.SetModeId(mode, text.c_str());
        // The device has already taken the name by now. An invalid mode only skips the copy into
        // the image and does not turn the result into a failure.
        if (ok && validMode(mode))
            calyxtext::CopyInto(currentPlexa().Mode[mode].ModeName, text);
        return ok;
    });
}

bool CCalyxSteps::DownloadCalyxModeId(int mode, char* name, int size)
{
    // A missing or empty target buffer fails the step without a device read, but own() tests the
    // gates first, so a closed step returns true even then.
    return own(calyx::Key::ModeId, "ModeId", false, name && size > 0, mode, [&](CCalyxAdapter& calyx) {
        return readText<kModeIdBuffer>(name, size, [&](char* read, int n) { return calyx.GetModeId(mode, read, n); });
    });
}

bool CCalyxSteps::UploadCalyxCameraId(const char* text)
{
    // Both blocks hold the same 20 bytes.
    const std::string fitting = calyxtext::Fitting(text, sizeof(CALYX_SETTINGS_STRUCT::CameraId));
    return own(calyx::Key::CameraId, "CameraId", true, true, kNoIndex, [&](CCalyxAdapter& calyx) {
        const bool ok = calyx.SetCameraId(fitting.c_str());
        // The same text has a place in both blocks, so the view decides which one is updated; the
        // other keeps its old text.
        if (ok)
            calyxtext::CopyInto(plexaInView() ? currentPlexa().Common.CameraId : onlineCalyx().CameraId, fitting);
        return ok;
    });
}

bool CCalyxSteps::DownloadCalyxCameraId(char* text, int size)
{
    return own(calyx::Key::CameraId, "CameraId", false, text && size > 0, kNoIndex, [&](CCalyxAdapter& calyx) {
        return readText<kCameraIdBuffer>(text, size, [&](char* read, int n) { return calyx.GetCameraId(read, n); });
    });
}

bool CCalyxSteps::UploadCalyxOSDAlarmText(int index, const char* text, int mode)
{
    const std::string fitting = calyxtext::Fitting(text, sizeof(PlexaModeRecord::OSDAlarmText));
    // This adapter call takes the area before the mode, while SetVMDAreaState takes the mode
    // first. Both are int, so swapped arguments would still compile.
    return own(calyx::Key::OSDAlarmText, "OSD Alarm Text", true, validArea(index), kNoIndex,
               [&](CCalyxAdapter& calyx) { return calyx.SetOSDAlarmText(index, mode, fitting.c_str()); });
}

bool CCalyxSteps::DownloadCalyxOSDAlarmText(int index, char* text, int mode, int size)
{
    return own(calyx::Key::OSDAlarmText, "OSD Alarm Text", false, validArea(index) && text && size > 0, kNoIndex,
               [&](CCalyxAdapter& calyx) {
                   // The alarm text shares the camera id's buffer size, so at most 18 bytes are
                   // asked for even if the caller's buffer is larger.
                   return readText<kCameraIdBuffer>(
                       text, size, [&](char* read, int n) { return calyx.GetOSDAlarmText(index, mode, read, n); });
               });
}

// --- Indexed settings -----------------------------------------------------------------------------------

bool CCalyxSteps::UploadCalyxVMDAreaState(int index, int value, int mode)
{
    return own(calyx::Key::VMDAreaState, "VMDAreaState", true, validArea(index), kNoIndex, [&](CCalyxAdapter& calyx) {
        const bool ok = calyx.SetVMDAreaState(mode, index, value);
        // The type-4 array has one entry per area and none per mode, so uploads for different
        // modes overwrite the same entry. The index was checked by own().
        if (ok)
            onlineCalyx().VMDAreaState[index] = value;
        return ok;
    });
}

bool CCalyxSteps::DownloadCalyxVMDAreaState(int index, int* value, int mode)
{
    return own(calyx::Key::VMDAreaState, "VMDAreaState", false, validArea(index), kNoIndex, [&](CCalyxAdapter& calyx) {
        return readValue(value, [&](int* read) { return calyx.GetVMDAreaState(mode, index, read); });
    });
}

bool CCalyxSteps::UploadCalyxVMDSensitivity(int index, int value, int mode)
{
    return own(calyx::Key::VMDSensitivity, "VMDSensitivity", true, validArea(index), kNoIndex, [&](CCalyxAdapter& calyx) {
        const bool ok = calyx.SetVMDSensitivity(mode, index, value);
        if (ok) {
            // A Plexa keeps sensitivities per mode, the type-4 block only per area. With a Plexa
            // in view and an invalid mode, the device has the value, nothing is stored and the
            // step still succeeds.
            if (plexaInView()) {
                if (validMode(mode))
                    currentPlexa().Mode[mode].VMDSensitivity[index] = value;
            } else {
                onlineCalyx().VMDSensitivity[index] = value;
            }
        }
        return ok;
    });
}

bool CCalyxSteps::DownloadCalyxVMDSensitivity(int index, int* value, int mode)
{
    return own(calyx::Key::VMDSensitivity, "VMDSensitivity", false, validArea(index), kNoIndex, [&](CCalyxAdapter& calyx) {
        return readValue(value, [&](int* read) { return calyx.GetVMDSensitivity(mode, index, read); });
    });
}

bool CCalyxSteps::UploadCalyxPrivacyMask(int value, int index)
{
    return own(calyx::Key::PrivacyMask, "PrivacyMask", true, validMask(index), kNoIndex, [&](CCalyxAdapter& calyx) {
        const bool ok = calyx.SetPrivacyMask(index, value);
        // Stored in the common part of the current Plexa block whichever device is in view, unlike
        // the camera id. Note that the step takes value then index, the adapter index then value.
        if (ok)
            currentPlexa().Common.PrivacyMask[index] = value;
        return ok;
    });
}

bool CCalyxSteps::DownloadCalyxPrivacyMask(int* value, int index)
{
    return own(calyx::Key::PrivacyMask, "PrivacyMask", false, validMask(index), kNoIndex, [&](CCalyxAdapter& calyx) {
        return readValue(value, [&](int* read) { return calyx.GetPrivacyMask(index, read); });
    });
}

// --- Rectangles (four registers, no configuration entry, nothing stored) --------------------------------

bool CCalyxSteps::UploadCalyxBLCArea(const int edges[4], int mode)
{
    // Null edges are not tested through fits but fail inside writeEdges, so that failure still
    // passes through uploaded(), while a bad area or mask index returns before it. The null model
    // key means no configuration lookup.
    return own(calyx::Key::BLCArea, nullptr, true, true, kNoIndex, [&](CCalyxAdapter& calyx) {
        return writeEdges(edges, [&](int value, int edge) { return calyx.SetBLCAreaEdge(mode, value, edge); });
    });
}

bool CCalyxSteps::DownloadCalyxBLCArea(int edges[4], int mode)
{
    return own(calyx::Key::BLCArea, nullptr, false, true, kNoIndex, [&](CCalyxAdapter& calyx) {
        return readEdges(edges, [&](int* e0, int* e1, int* e2, int* e3) { return calyx.GetBLCArea(mode, e0, e1, e2, e3); });
    });
}

bool CCalyxSteps::UploadCalyxVMDArea(int index, const int corners[4], int mode)
{
    return own(calyx::Key::VMDArea, nullptr, true, validArea(index), kNoIndex, [&](CCalyxAdapter& calyx) {
        // Each corner goes out as its value followed by its position: {10, 20, 30, 40} is sent as
        // (10, 0), (20, 1), (30, 2), (40, 3). A false result can therefore leave the device with
        // some new corners and some old ones.
        return writeEdges(corners, [&](int value, int corner) { return calyx.SetVMDAreaEdge(mode, index, value, corner); });
    });
}

bool CCalyxSteps::DownloadCalyxVMDArea(int index, int corners[4], int mode)
{
    return own(calyx::Key::VMDArea, nullptr, false, validArea(index), kNoIndex, [&](CCalyxAdapter& calyx) {
        return readEdges(corners,
                         [&](int* e0, int* e1, int* e2, int* e3) { return calyx.GetVMDArea(mode, index, e0, e1, e2, e3); });
    });
}

bool CCalyxSteps::UploadCalyxPrivacyMaskPosition(const int corners[4], int index)
{
    // Masks belong to no mode, so only the mask index is checked and sent along with each corner.
    return own(calyx::Key::PrivacyMaskPosition, nullptr, true, validMask(index), kNoIndex, [&](CCalyxAdapter& calyx) {
        return writeEdges(corners, [&](int value, int corner) { return calyx.SetPrivacyMaskEdge(index, value, corner); });
    });
}

bool CCalyxSteps::DownloadCalyxPrivacyMaskPosition(int corners[4], int index)
{
    return own(calyx::Key::PrivacyMaskPosition, nullptr, false, validMask(index), kNoIndex, [&](CCalyxAdapter& calyx) {
        return readEdges(corners,
                         [&](int* e0, int* e1, int* e2, int* e3) { return calyx.GetPrivacyMaskRect(index, e0, e1, e2, e3); });
    });
}

// --- Camera modes -----------------------------------------------------------------------------------------

bool CCalyxSteps::UploadCalyxCopyMode(int mode, int value)
{
    return own(calyx::Key::CopyMode, "CopyMode", true, true, kNoIndex, [&](CCalyxAdapter& calyx) {
        // The command carries only the value; the mode merely picks the record that remembers it,
        // and an invalid mode leaves the image unchanged.
        const bool ok = calyx.SetCopyMode(value);
        if (ok && validMode(mode))
            currentPlexa().Mode[mode].CopyMode = value;
        return ok;
    });
}

bool CCalyxSteps::UploadCalyxCurrentMode(int mode)
{
    // The mode is passed on without a range check, and the image keeps no trace of it. True can
    // also mean that the row's gates closed the step.
    return own(calyx::Key::CurrentMode, nullptr, true, true, kNoIndex,
               [&](CCalyxAdapter& calyx) { return calyx.SetCurrentMode(mode); });
}

bool CCalyxSteps::GetCalyxCurrentMode(int* mode)
{
    // Goes to the adapter directly instead of through own(), so no gates apply and true means the
    // read really took place. On failure *mode keeps its value.
    CCalyxAdapter* calyx = adapter();
    int read = 0;
    const bool ok = calyx && calyx->GetCurrentMode(&read);
    if (ok && mode)
        *mode = read;
    return ok;
}

bool CCalyxSteps::SelectCalyxMode(int mode)
{
    CCalyxAdapter* calyx = adapter();
    if (!calyx)
        return false;
    const bool camera = calyx->SelectMode(mode, kCameraGroup);
    const bool motion = calyx->SelectMode(mode, kMotionGroup);  // sent whatever the first gave
    // False may mean that only one of the two groups took the mode, so the groups can differ until
    // a later selection succeeds in both.
    return camera && motion;
}

bool CCalyxSteps::FinishCalyxUpload()
{
    CCalyxAdapter* calyx = adapter();
    // Belongs after the per-mode writes it commits. Without an adapter nothing is sent and the
    // result is false.
    return calyx && calyx->CommitModes();
}

void CCalyxSteps::SetCalyxModeSelection(bool on)
{
    // Without an adapter the request is dropped, and the caller gets no sign of it.
    if (CCalyxAdapter* calyx = adapter())
        calyx->SetModeSelection(on);
}

// --- Failure notice ---------------------------------------------------------------------------------------

bool CCalyxSteps::ReportCalyxStepFailure(CConfigImage& image, int captionId, const CString& line)
{
    // The members are filled by position: the white balance and colour captions, the phase
    // captions, then the three notices. The notices are in a different order here than in
    // CalyxCaption, and since all are int a mix-up would compile.
    const CameraErrorNoticeTexts texts{
        {CalyxCaption::WhiteBalance, CalyxCaption::ColorSpeed, CalyxCaption::RGain, CalyxCaption::GGain, CalyxCaption::BGain, CalyxCaption::Saturation},
        {CalyxCaption::VerticalPhase, CalyxCaption::HorizontalPhase, CalyxCaption::SubCarrierPhase},
        CalyxCaption::MonochromeNotice,
        CalyxCaption::PhaseNotice,
        CalyxCaption::MenuOpenNotice};
    // The error is fetched at this moment, so call this while the last device error is still that
    // of the failed step.
    ShowCameraErrorNotice(image, image.Services().LastDeviceError(), captionId, line, texts, CalyxCaption::ErrorOccurred);
    return true;
}
