// Per-mode steps of the fixed cameras, the mode operations and the step-failure notice.
#include "binding/fixed/CameraSteps.h"

#include "binding/common/StepNotice.h"

#include "adapters/CameraAdapter.h"
#include "core/MessageDialogs.h"
#include "device-link/AppServices.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/LateRefusals.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

bool validMode(int mode) { return mode >= 0 && mode < kCameraModeRecords; }
bool validArea(int area) { return area >= 0 && area < kCameraMotionAreas; }

// The rows' records are the register map's rows, in the same order.
constexpr bool sameName(const char* a, const char* b)
{
    if (!a)
        return true;  // a row the adapter moves with its own operation
    // Stops at the first difference or at the end of a, so b is never read past its terminator.
    // For "Gain" against "GainX" the loop ends on a's terminator, which differs from 'X', and the
    // names count as different.
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}
// Turns the row's Stem into a string and compares it with the register name found through the
// row's key. A row out of step with the register map therefore stops the build instead of
// addressing the wrong register at run time.
#define VIMCO_CAMERA_SAME_ROW(Stem, field, key, caption, shape, ...)                                     \
    static_assert(sameName(camera::Record(camera::Key::field).reg.name, #Stem));
VIMCO_CAMERA_SETTINGS(VIMCO_CAMERA_SAME_ROW)
#undef VIMCO_CAMERA_SAME_ROW

// The records of an AreaValue row, one an area and one for an area outside them: the field and
// the adapter's operations of the area, indexed by the mode; the value of the active mode is
// mirrored in record 0.
template <camera::Key K, auto Member, auto Set, auto Get, int Area>
constexpr CameraRecord areaRecord()
{
    // Starts from the plain row, so caption, register and rules stay shared, and only the
    // accessors below become specific to the area.
    CameraRecord r = camera::Record(K);
    // The extra record, with Area equal to kCameraMotionAreas, skips this branch and keeps the
    // accessors of the plain row. Area is a template argument, so the lambdas capture nothing and
    // can be stored as plain function pointers.
    if constexpr (Area < kCameraMotionAreas) {
        // The mode is used as an index unchecked, so whoever calls through the record must have
        // validated it.
        r.field = [](CAMERA_SETTINGS_STRUCT& b, int mode) { return &(b.Mode[mode].*Member)[Area]; };
        r.set = [](CCameraAdapter& a, int mode, int value) { return (a.*Set)(mode, Area, value); };
        r.get = [](CCameraAdapter& a, int mode, int* value) { return (a.*Get)(mode, Area, value); };
    }
    return r;
}
template <camera::Key K, auto Member, auto Set, auto Get, int... Area>
constexpr std::array<CameraRecord, sizeof...(Area)> areaRecords(std::integer_sequence<int, Area...>)
{
    // Expands in sequence order, so the record at position n belongs to area n; AreaRecord indexes
    // the array on that basis.
    return {areaRecord<K, Member, Set, Get, Area>()...};
}

// The records of an AreaRect row (the area's four edges) and an AreaText row (the area's text, the
// active mode's mirrored in record 0), built the same way.
template <camera::Key K, auto Member, auto SetEdge, auto Get, int Area>
constexpr CameraRecord areaRectRecord()
{
    // Member goes unused here: the block field stays whatever the plain row defines, and only the
    // transfer functions are bound to the area.
    CameraRecord r = camera::Record(K);
    if constexpr (Area < kCameraMotionAreas) {
        // The pointer must lead to four values. They go out as four separate commands, so a
        // failure at edge 1 still leaves edges 2 and 3 sent and the result false; the area can
        // then hold a mix of old and new edges.
        r.setValues = [](CCameraAdapter& a, int mode, const int* edges) {
            bool ok = true;
            for (int edge = 0; edge < 4; ++edge)
                ok = (a.*SetEdge)(mode, Area, edge, edges[edge]) && ok;  // every edge is sent
            return ok;
        };
        r.getValues = [](CCameraAdapter& a, int mode, int* edges) { return (a.*Get)(mode, Area, edges); };
    }
    return r;
}
template <camera::Key K, auto Member, auto Set, auto Get, int Area>
constexpr CameraRecord areaTextRecord()
{
    CameraRecord r = camera::Record(K);
    if constexpr (Area < kCameraMotionAreas) {
        r.text = [](CAMERA_SETTINGS_STRUCT& b, int mode) { return (b.Mode[mode].*Member)[Area]; };
        // A null text is sent as an empty string, so the adapter does not receive a null pointer
        // from here.
        r.setText = [](CCameraAdapter& a, int mode, const char* t) { return (a.*Set)(mode, Area, t ? t : ""); };
        r.getText = [](CCameraAdapter& a, int mode, char* buffer, int size) { return (a.*Get)(mode, Area, buffer, size); };
    }
    return r;
}
template <camera::Key K, auto Member, auto Set, auto Get, int... Area>
constexpr std::array<CameraRecord, sizeof...(Area)> areaRectRecords(std::integer_sequence<int, Area...>)
{
    return {areaRectRecord<K, Member, Set, Get, Area>()...};
}
template <camera::Key K, auto Member, auto Set, auto Get, int... Area>
constexpr std::array<CameraRecord, sizeof...(Area)> areaTextRecords(std::integer_sequence<int, Area...>)
{
    return {areaTextRecord<K, Member, Set, Get, Area>()...};
}

// The mode the camera runs in: written as a command of the pages, the block keeps it itself.
constexpr CameraRecord kCurrentMode{.caption = CameraCaption::CurrentMode, .set = AdapterSet<&CCameraAdapter::SetCurrentMode>,
                                    .store = StoreRule::None, .uploadReport = ReportType::Online,
                                    .downloadReport = ReportType::Online, .remembered = false};

} // namespace

const CameraRecord& camera::AreaRecord(Key key, int area)
{
    // An area out of range is led to the additional last record instead of past the array: both -1
    // and kCameraMotionAreas + 2 select index kCameraMotionAreas.
    const int at = validArea(area) ? area : kCameraMotionAreas;
    switch (key) {
// Each area row gets its own case with its own table. The table is static because the function
// returns a reference into it, which has to outlive the call.
#define VIMCO_CAMERA_AREA_RECORDS(Fld, build, Set, Get)                                                           \
    case Key::Fld: {                                                                                              \
        static constexpr auto records = build<Key::Fld, &CAMERA_MODE_STRUCT::Fld, Set, Get>(                     \
            std::make_integer_sequence<int, kCameraMotionAreas + 1>{});                                           \
        return records[at];                                                                                       \
    }
// The three shapes with area records differ in the builder and in how the adapter's method names
// are formed from Stem; the rectangle's setter works on single edges, hence the Edge suffix.
#define VIMCO_CAMERA_AREA_AreaValue(Stem, Fld)                                                                    \
    VIMCO_CAMERA_AREA_RECORDS(Fld, areaRecords, &CCameraAdapter::Set##Stem, &CCameraAdapter::Get##Stem)
#define VIMCO_CAMERA_AREA_AreaRect(Stem, Fld)                                                                     \
    VIMCO_CAMERA_AREA_RECORDS(Fld, areaRectRecords, &CCameraAdapter::Set##Stem##Edge, &CCameraAdapter::Get##Stem)
#define VIMCO_CAMERA_AREA_AreaText(Stem, Fld)                                                                     \
    VIMCO_CAMERA_AREA_RECORDS(Fld, areaTextRecords, &CCameraAdapter::Set##Stem, &CCameraAdapter::Get##Stem)
// Pastes the row's shape onto the macro prefix, so the settings table itself decides which rows
// produce a case.
#define VIMCO_CAMERA_AREA_ROW(Stem, Fld, key, caption, shape, ...) VIMCO_CAMERA_AREA_##shape(Stem, Fld)
// Shapes without area records expand to nothing. A shape added to the settings table needs a
// definition here too, or its row leaves an unknown name inside the switch.
#define VIMCO_CAMERA_AREA_Mode(Stem, Fld)
#define VIMCO_CAMERA_AREA_ModeNoIndex(Stem, Fld)
#define VIMCO_CAMERA_AREA_Common(Stem, Fld)
#define VIMCO_CAMERA_AREA_Command(Stem, Fld)
#define VIMCO_CAMERA_AREA_GetOnly(Stem, Fld)
#define VIMCO_CAMERA_AREA_SetOnly(Stem, Fld)
#define VIMCO_CAMERA_AREA_Register(Stem, Fld)
#define VIMCO_CAMERA_AREA_Area(Stem, Fld)
#define VIMCO_CAMERA_AREA_ModeText(Stem, Fld)
#define VIMCO_CAMERA_AREA_Text(Stem, Fld)
#define VIMCO_CAMERA_AREA_MaskValue(Stem, Fld)
#define VIMCO_CAMERA_AREA_MaskOutline(Stem, Fld)
        VIMCO_CAMERA_SETTINGS(VIMCO_CAMERA_AREA_ROW)
    default: break;
    }
    // Reached for keys whose rows have no area shape; the area argument then has no effect.
    return camera::Record(key);
}

bool CameraFamily::GatesAllow(CConfigImage& image, unsigned gates)
{
    // The two gates work in opposite senses: FS demands that its flag is zero, DN that its flag is
    // not zero. A gate missing from the mask imposes nothing, and with both set both conditions
    // must hold.
    if ((gates & camera::FS) && image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag] != 0)
        return false;
    return !((gates & camera::DN) && image.m_bindingFlags[CConfigImage::PlatformCameraFlag] == 0);
}

CDeviceSession* CCameraSteps::session() const { return m_image.GetSession(); }
CCameraAdapter* CCameraSteps::adapter() const { return m_image.GetCameraAdapter(); }
int CCameraSteps::onlineDeviceType() const { return OnlineDeviceType(m_image); }
// Refers to the image's online block itself, so a write through it changes the image at once.
CAMERA_SETTINGS_STRUCT& CCameraSteps::online() const { return m_image.CameraBlock(true); }

void CCameraSteps::report(int captionId, int result, int index)
{
    ReportStep(m_image, onlineDeviceType(), captionId, result, index);
}

bool CCameraSteps::isQuarnVantor(bool onlineIdentity) const
{
    // Without a session the answer is false, so callers fall to the branch for other models.
    CDeviceSession* s = session();
    return s && s->IsQuarnVantor(onlineIdentity);
}

bool CCameraSteps::isRux(bool onlineIdentity) const
{
    CDeviceSession* s = session();
    return s && s->IsRux5085Family(onlineIdentity);
}

// --- Steps by key ----------------------------------------------------------------------------------

#define VIMCO_CAMERA_UP_Gen_Mode(Stem) return UploadCamera##Stem(index, value);
// Common rows have no mode, so the index given to Upload is dropped here.
#define VIMCO_CAMERA_UP_Gen_Common(Stem) return UploadCamera##Stem(value);
#define VIMCO_CAMERA_DOWN_Gen_Mode(Stem) return DownloadCamera##Stem(index, value);
#define VIMCO_CAMERA_DOWN_Gen_Common(Stem) return DownloadCamera##Stem(value);
// These aliases carry no parameter list: the name is replaced first, and the (Stem) that follows
// in the case macro then becomes the argument of the macro it stands for.
#define VIMCO_CAMERA_UP_Gen_ModeNoIndex VIMCO_CAMERA_UP_Gen_Mode
#define VIMCO_CAMERA_UP_Gen_Command VIMCO_CAMERA_UP_Gen_Common
#define VIMCO_CAMERA_UP_Own_Mode VIMCO_CAMERA_UP_Gen_Mode
#define VIMCO_CAMERA_UP_Own_Common VIMCO_CAMERA_UP_Gen_Common
#define VIMCO_CAMERA_DOWN_Gen_ModeNoIndex VIMCO_CAMERA_DOWN_Gen_Mode
#define VIMCO_CAMERA_DOWN_Gen_Command VIMCO_CAMERA_DOWN_Gen_Common
#define VIMCO_CAMERA_DOWN_Own_Mode VIMCO_CAMERA_DOWN_Gen_Mode
#define VIMCO_CAMERA_DOWN_Own_Common VIMCO_CAMERA_DOWN_Gen_Common
#define VIMCO_CAMERA_DOWN_Read_Command VIMCO_CAMERA_DOWN_Gen_Common
#define VIMCO_CAMERA_UP_Read_Command(Stem) break;
// The break leaves the switch and reaches the final return true, so a key without a step of this
// signature reports success although nothing was transferred.
#define VIMCO_CAMERA_NONE(Stem) break;
#define VIMCO_CAMERA_UP_Gen_SetOnly VIMCO_CAMERA_UP_Gen_Mode
#define VIMCO_CAMERA_UP_Own_GetOnly VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_UP_Own_Register VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_UP_Own_Area VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_UP_Own_Text VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_UP_Own_ModeText VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_DOWN_Gen_SetOnly VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_DOWN_Own_GetOnly VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_DOWN_Own_Register VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_DOWN_Own_Area VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_DOWN_Own_Text VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_DOWN_Own_ModeText VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_UP_Gen_AreaValue VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_UP_Own_AreaRect VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_UP_Own_AreaText VIMCO_CAMERA_NONE
// For masks the index is the mask, not the mode, and the step called is the one with the At
// suffix.
#define VIMCO_CAMERA_UP_Gen_MaskValue(Stem) return UploadCamera##Stem##At(index, value);
#define VIMCO_CAMERA_UP_Own_MaskOutline VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_DOWN_Gen_AreaValue VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_DOWN_Own_AreaRect VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_DOWN_Own_AreaText VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_DOWN_Gen_MaskValue(Stem) return DownloadCamera##Stem##At(index, value);
#define VIMCO_CAMERA_DOWN_Own_MaskOutline VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_UP_Live_GetOnly VIMCO_CAMERA_NONE
#define VIMCO_CAMERA_DOWN_Live_GetOnly VIMCO_CAMERA_DOWN_Gen_Common
// The steps and shape columns together select the macro that forms the case body. A new pairing in
// the table must get both an UP and a DOWN definition above, or the build fails.
#define VIMCO_CAMERA_UP_CASE(Stem, Fld, key, caption, shape, group, reg, sign, sel, up, down, store, steps, ...)  \
    case camera::Key::Fld: VIMCO_CAMERA_UP_##steps##_##shape(Stem)
#define VIMCO_CAMERA_DOWN_CASE(Stem, Fld, key, caption, shape, group, reg, sign, sel, up, down, store, steps, ...) \
    case camera::Key::Fld: VIMCO_CAMERA_DOWN_##steps##_##shape(Stem)

// True means "no failure", not "sent": texts, rectangles and area values have their own methods
// and pass through here untouched.
bool CCameraSteps::Upload(camera::Key key, int index, int value)
{
    switch (key) { VIMCO_CAMERA_SETTINGS(VIMCO_CAMERA_UP_CASE) }
    return true;
}

// For a key without a download case the result is true and value keeps what the caller put in, so
// callers should initialise it.
bool CCameraSteps::Download(camera::Key key, int index, int& value)
{
    switch (key) { VIMCO_CAMERA_SETTINGS(VIMCO_CAMERA_DOWN_CASE) }
    return true;
}

// --- Rows with rules of their own -------------------------------------------------------------------

// WideDynamicRange: its download's line names no mode.
bool CCameraSteps::UploadCameraWideDynamicRange(int mode, int value)
{
    // Passing a record instead of a key picks the general overload; passing the key would come
    // straight back to this method.
    return Upload(camera::Record(camera::Key::WideDynamicRange), mode, value);
}

bool CCameraSteps::DownloadCameraWideDynamicRange(int mode, int& value)
{
    // A compile-time copy of the row that differs only in its report index. The mode still goes to
    // Download below and selects what is read.
    static constexpr CameraRecord read = [] {
        CameraRecord r = camera::Record(camera::Key::WideDynamicRange);
        r.reportIndex = ReportIndex::None;
        return r;
    }();
    return Download(read, mode, value);
}

// WDRBLCMode: device type 10 knows the page's value 2 as 3; the online block keeps the page's.
bool CCameraSteps::UploadCameraWDRBLCMode(int mode, int value)
{
    const CameraRecord& r = camera::Record(camera::Key::WDRBLCMode);
    // A row that Allows turns down counts as done: the method returns true with nothing sent,
    // stored or reported.
    if (!Allows(r, mode, true))
        return true;
    // On device type 10 the page's 2 goes out as 3, while on type 9 it stays 2.
    // DownloadCameraWDRBLCMode reverses this, so both must change together.
    const int sent = (onlineDeviceType() == 10 && value == 2) ? 3 : value;
    CCameraAdapter* camera = adapter();
    const bool ok = camera && camera->SetWDRBLCMode(mode, sent);
    // The block is updated only after a successful write to the mode that is currently active.
    // validMode comes before the index, since CurrentMode alone would not prove that mode lies
    // within the records.
    if (ok && validMode(mode) && mode == online().CurrentMode)
        online().Mode[mode].WDRBLCMode = value;  // the page's value, not the device's
    // A failed write is remembered as well when its reply may still arrive, so that a later
    // refusal can be matched to this row and mode.
    if (ok || ReplyMayComeLate())
        RememberWrite(m_image, CLateRefusals::kCamera, r.reg, onlineDeviceType(), r.caption, mode);
    report(r.caption, ok ? StepUploaded : StepUploadFailed, mode);
    return ok;
}

bool CCameraSteps::DownloadCameraWDRBLCMode(int mode, int& value)
{
    const bool ok = Download(camera::Record(camera::Key::WDRBLCMode), mode, value);
    // Maps back only after a successful read on device type 10, turning 3 into the page's 2; other
    // values and device types pass through unchanged.
    if (ok && onlineDeviceType() == 10 && value == 3)
        value = 2;
    return ok;
}

// --- Texts and rectangles: records of their rows with steps of their own signatures ---------------

bool CCameraSteps::UploadCameraModeId(int mode, const char* text)
{
    return UploadText(camera::Record(camera::Key::ModeId), mode, text);
}

bool CCameraSteps::DownloadCameraModeId(int mode, char* buffer, int size)
{
    return DownloadText(camera::Record(camera::Key::ModeId), mode, buffer, size);
}

bool CCameraSteps::UploadCameraOSDAlarmText(int mode, int area, const char* text)
{
    // The area selects the record and the mode travels as the index, so one UploadText serves both
    // the mode names and the alarm texts.
    return UploadText(camera::AreaRecord(camera::Key::OSDAlarmText, area), mode, text);
}

bool CCameraSteps::DownloadCameraOSDAlarmText(int mode, int area, char* buffer, int size)
{
    return DownloadText(camera::AreaRecord(camera::Key::OSDAlarmText, area), mode, buffer, size);
}

bool CCameraSteps::UploadCameraBLCArea(int mode, int e0, int e1, int e2, int e3)
{
    // Gathers the edges into an array because records transfer a rectangle through one pointer to
    // four values.
    const int edges[4] = {e0, e1, e2, e3};
    return UploadValues(camera::Record(camera::Key::BLCArea), mode, edges);
}

bool CCameraSteps::DownloadCameraBLCArea(int mode, int& e0, int& e1, int& e2, int& e3)
{
    // Seeded with the caller's values, since the array is copied back even when the read fails: an
    // edge the read did not write returns as it came in.
    int edges[4] = {e0, e1, e2, e3};
    const bool ok = DownloadValues(camera::Record(camera::Key::BLCArea), mode, edges);
    e0 = edges[0], e1 = edges[1], e2 = edges[2], e3 = edges[3];
    return ok;
}

bool CCameraSteps::UploadCameraVMDArea(int mode, int area, int e0, int e1, int e2, int e3)
{
    const int edges[4] = {e0, e1, e2, e3};
    return UploadValues(camera::AreaRecord(camera::Key::VMDArea, area), mode, edges);
}

bool CCameraSteps::DownloadCameraVMDArea(int mode, int area, int& e0, int& e1, int& e2, int& e3)
{
    int edges[4] = {e0, e1, e2, e3};
    // As with the BLC area, the result does not guard the copy back below; only the array's
    // starting values protect edges that were not read.
    const bool ok = DownloadValues(camera::AreaRecord(camera::Key::VMDArea, area), mode, edges);
    e0 = edges[0], e1 = edges[1], e2 = edges[2], e3 = edges[3];
    return ok;
}

// --- Mode operations ------------------------------------------------------------------------------

bool CCameraSteps::UploadCameraCurrentMode(int mode) { return Upload(kCurrentMode, -1, mode); }

bool CCameraSteps::GetCameraCurrentMode(int& mode)
{
    CCameraAdapter* camera = adapter();
    // Reads into a copy, so a failed read leaves the caller's mode as it was, even if the adapter
    // had already written to its output.
    int read = mode;
    const bool ok = camera && camera->GetCurrentMode(&read);
    if (ok)
        mode = read;
    return ok;
}

void CCameraSteps::SetCameraAutoModeSelect(bool on)
{
    // Sets a member of the adapter and sends nothing from here; with no adapter the choice is
    // dropped without notice.
    if (CCameraAdapter* camera = adapter())
        camera->AutoModeSelect = on;
}

bool CCameraSteps::SelectCameraMode(int mode)
{
    CCameraAdapter* camera = adapter();
    if (!camera)
        return false;
    // Each result is held in its own variable, because joining the two calls directly with &&
    // would skip the second after a failed first. The method succeeds only if both groups were
    // selected.
    const bool camGroup = camera->SelectMode(mode, 0x40);
    const bool motionGroup = camera->SelectMode(mode, 0x80);  // sent whatever the first gave
    return camGroup && motionGroup;
}

bool CCameraSteps::BeginCameraModeTransfer()
{
    // The identity follows the view currently shown. Models outside the Rux family need no bracket
    // around a mode transfer and get true without a command; the same happens when there is no
    // session.
    if (!isRux(session() && session()->IsCurrentViewOnline()))
        return true;
    CCameraAdapter* camera = adapter();
    // Opens the transfer with 1; EndCameraModeTransfer closes it with 0 under the same second
    // argument, so the two calls belong in pairs.
    return camera && camera->SetModeTransfer(1, 0x20);
}

bool CCameraSteps::EndCameraModeTransfer()
{
    // Tests the view again instead of remembering what Begin did, so the view should not change
    // between the two calls, or the closing command may be left out.
    if (!isRux(session() && session()->IsCurrentViewOnline()))
        return true;
    CCameraAdapter* camera = adapter();
    return camera && camera->SetModeTransfer(0, 0x20);
}

// --- Failure notice -------------------------------------------------------------------------------

bool CCameraSteps::ReportCameraStepFailure(CConfigImage& image, int captionId, const CString& line)
{
    // A late failure carries the code of its own error reply.
    const int late = CLateRefusals::ReportedErrorCode();
    // The two lists group the captions that belong to the colour and the phase notices, followed
    // by the notice texts themselves; a new colour or phase setting has to be added to its list to
    // be counted with its group.
    const CameraErrorNoticeTexts texts{
        {CameraCaption::WhiteBalance, CameraCaption::ColorSpeed, CameraCaption::RGain, CameraCaption::GGain, CameraCaption::BGain, CameraCaption::Saturation},
        {CameraCaption::VerticalPhase, CameraCaption::HorizontalPhase, CameraCaption::SubCarrierPhase},
        CameraCaption::MonochromeNotice,
        CameraCaption::PhaseNotice,
        CameraCaption::MenuOpenNotice};
    // Any late code from 0 upwards takes precedence, as the last device error may by then belong
    // to another command. With late at -1 the last device error is used.
    ShowCameraErrorNotice(image, late >= 0 ? late : image.Services().LastDeviceError(), captionId, line, texts,
                          CameraCaption::ErrorOccurred);
    // The result is true in every case and says nothing about which notice was chosen.
    return true;
}
