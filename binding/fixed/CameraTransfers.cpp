// Bulk transfers of the fixed cameras.
#include "binding/fixed/CameraTransfers.h"

#include "adapters/CameraAdapter.h"
#include "device-link/AppServices.h"
#include "binding/fixed/CameraBinding.h"
#include "binding/common/TransferPart.h"
#include "binding/common/TransferSlots.h"
#include "session/ConfigImage.h"
#include "session/DeviceRegistry.h"
#include "session/DeviceSession.h"
#include "session/WorkerThread.h"

#include <cstdint>
#include <functional>

namespace {

// Whole transfers loop over modes 1 to this count, for Quarn and Rux cameras alike. Record 0 stays
// out of the loops; the active download and the Mid part use it.
constexpr int kQuarnModes = 6;
constexpr int kOtherModes = 3;
// One past the last looped mode. It goes to SelectCameraMode alone and never indexes Mode[]; the
// common part itself runs with mode 0.
constexpr int kRuxCommonMode = 7;  // the Rux camera takes its common part as mode 7
constexpr int kQuarnMasks = 4;     // the standard Quarn common part moves masks 0 to 3

// What the transfers distinguish of a camera, asked of one identity.
struct Shape
{
    // All false is a usable shape, not an error: met() turns it into NotQuarn, NotType5 and
    // NotKjn9095. The Mid and ModeRux parts run with exactly that.
    bool quarn = false;
    bool rux = false;
    bool encoder = false;
    bool platformNoEncoder = false;
    bool khs5085 = false;
    bool kjn9095 = false;
};

// The online flag picks the identity the session is asked about. Without a session the shape stays
// all false, so step counting still works.
Shape shapeOf(CDeviceSession* session, bool online)
{
    Shape s;
    if (!session)
        return s;
    s.quarn = session->IsQuarnVantor(online);
    s.rux = session->IsRux5085Family(online);
    s.encoder = session->IsKweEncoder(online);
    s.platformNoEncoder = session->IsPlatformCameraNoEncoder(online);
    s.khs5085 = session->IsModelKhs5085(online);
    s.kjn9095 = session->IsModelKjn9095(online);
    return s;
}

} // namespace

// --- Where each setting stands in the transfers: the transfers column of VIMCO_CAMERA_SETTINGS ---------

namespace camera::transfer {

// One transfer uses either Mid alone, or one mode section per camera mode followed by one common
// section. A slot's position orders it within its section.
enum class Section : unsigned char { ModeStd, ModeRux, Mid, CommonStd, CommonQuarn, CommonRux };

// Conditions of a slot beside the direction (all must hold).
enum Condition : unsigned {
    // The bits start at kFirstFamilyCondition to stay clear of the lower ones. A slot's conditions
    // must all be among the bits met() sets, so excluding a family needs a bit of its own, such as
    // NotQuarn.
    Quarn = transferslots::kFirstFamilyCondition << 0,       // a Quarn-platform camera
    NotQuarn = transferslots::kFirstFamilyCondition << 1,
    Encoder = transferslots::kFirstFamilyCondition << 2,     // the encoder
    // Comes from the type of the online device, not from Shape. The standard common parts work it
    // out; the other parts leave it at its default of true.
    NotType5 = transferslots::kFirstFamilyCondition << 3,    // the online device is not a Trav camera
    NoEncoder = transferslots::kFirstFamilyCondition << 4,   // a platform camera other than the encoder
    Khs5085 = transferslots::kFirstFamilyCondition << 5,
    NotKjn9095 = transferslots::kFirstFamilyCondition << 6,
};

using Block = CAMERA_SETTINGS_STRUCT;
using CameraIdText = char[sizeof(Block::CameraId)];

// One place of a setting in one section, with how it finds its Select flag and block member.
struct Slot : transferslots::TransferSlot<Section, Slot>
{
    // Makes Runner::Selected ask Selected32 instead of Selected.
    bool wide = false;    // a 32-bit Select flag
    int stride = 1;       // Select-flag bytes from one index to the next
    // For a mask outline: true moves the four corners (eight coordinates), false the rectangle
    // (four edges). Both use the same block member.
    bool corners = false;
    // Lets a slot run the row's own step on a different block member, with that member's Select
    // flag. The key, and so the register and gates, remain the row's.
    std::int32_t Block::*twin = nullptr;
    CameraIdText Block::*twinText = nullptr;
    // Below 0 means the row's own flag applies. The test is for 0 and up, so 0 counts as a real
    // flag.
    int twinFlag = -1;

    // Also sets the stride, to 0 by default, so after Wide() all indexes share one flag, while
    // Wide(4) moves index 2 on by 8 bytes. Calling it after Stride() overwrites that stride.
    constexpr Slot Wide(int bytes = 0) const { return with([bytes](Slot& s) { s.wide = true, s.stride = bytes; }); }
    constexpr Slot Stride(int bytes) const { return with([bytes](Slot& s) { s.stride = bytes; }); }
    constexpr Slot Corners() const { return with([](Slot& s) { s.corners = true; }); }
    constexpr Slot TwinOf(std::int32_t Block::*member, int flag) const
    {
        return with([=](Slot& s) { s.twin = member, s.twinFlag = flag; });
    }
    // The pointer type fits only arrays of exactly CameraId's size, so the size taken from
    // CameraId also holds for its twin when a download writes the text.
    constexpr Slot TwinOf(CameraIdText Block::*member, int flag) const
    {
        return with([=](Slot& s) { s.twinText = member, s.twinFlag = flag; });
    }
};

constexpr Slot ModeStd(int position) { return Slot::At(Section::ModeStd, position); }
constexpr Slot ModeRux(int position) { return Slot::At(Section::ModeRux, position); }
constexpr Slot Mid(int position) { return Slot::At(Section::Mid, position); }
constexpr Slot CommonStd(int position) { return Slot::At(Section::CommonStd, position); }
constexpr Slot CommonQuarn(int position) { return Slot::At(Section::CommonQuarn, position); }
constexpr Slot CommonRux(int position) { return Slot::At(Section::CommonRux, position); }

using RowSlots = transferslots::RowSlots<Key, Slot, 6>;
// Takes the member and the Select flag from one name so the two cannot drift apart; the member's
// type picks the TwinOf overload.
#define Twin(Member) TwinOf(&Block::Member, CameraSelect::Member)
// The transfers column is a list in parentheses. Put in front of it, this macro turns (a, b) into
// {a, b}, and () into an empty list: a row that takes part in no transfer.
#define VIMCO_CAMERA_SLOT_LIST(...) {__VA_ARGS__}
#define VIMCO_CAMERA_SLOTS(Stem, Fld, key, caption, shape, group, reg, sign, sel, up, down, store, steps, xfer)   \
    RowSlots{Key::Fld, VIMCO_CAMERA_SLOT_LIST xfer},
constexpr RowSlots kRows[] = {VIMCO_CAMERA_SETTINGS(VIMCO_CAMERA_SLOTS)};
#undef VIMCO_CAMERA_SLOTS
#undef VIMCO_CAMERA_SLOT_LIST
#undef Twin

// The shape of each row.
enum class RowShape : unsigned char {
    // The names must match the shape column word for word. A new shape also needs its VIMCO_XFER_
    // macro in Runner::Step, or the switch does not compile.
    Mode, ModeNoIndex, Common, Command, GetOnly, SetOnly, Register, Area, ModeText, Text,
    AreaValue, AreaRect, AreaText, MaskValue, MaskOutline
};
#define VIMCO_CAMERA_SHAPE(Stem, Fld, key, caption, shape, ...) RowShape::shape,
// Indexed by int(Key). Both come from the same table in the same order, so the entries line up
// without a check.
constexpr RowShape kShapes[] = {VIMCO_CAMERA_SETTINGS(VIMCO_CAMERA_SHAPE)};
#undef VIMCO_CAMERA_SHAPE

// Per camera mode: the Select flag is the mode's.
constexpr bool PerMode(RowShape s)
{
    // The mask shapes are missing on purpose: their index is a mask of the common block, so their
    // flag moves by the stride alone. Area shapes use both, the mode's flag first and then the
    // stride for the area.
    return s == RowShape::Mode || s == RowShape::ModeNoIndex || s == RowShape::ModeText || s == RowShape::Area ||
           s == RowShape::AreaValue || s == RowShape::AreaRect || s == RowShape::AreaText;
}

using Entry = transferslots::Entry<Key, Slot>;
// Every slot, by section and position.
constexpr auto kOrder = transferslots::SortedSlots<transferslots::SlotCount(kRows), Key, Slot>(kRows);
static_assert(transferslots::NoTwoAtOnePlace(kOrder), "two settings at one place of a transfer, or a loop whose "
                                                      "slots disagree");

} // namespace camera::transfer

namespace {

namespace xfer = camera::transfer;
using xfer::Section;

// The family conditions a camera of this shape meets.
unsigned met(const Shape& shape, bool notType5)
{
    // Exactly one of Quarn and NotQuarn is set. Example: Shape{} with notType5 true gives bits 1,
    // 3 and 6 above the first family bit.
    return (shape.quarn ? xfer::Quarn : xfer::NotQuarn) | (shape.encoder ? xfer::Encoder : 0u) |
           (notType5 ? xfer::NotType5 : 0u) | (shape.platformNoEncoder ? xfer::NoEncoder : 0u) |
           (shape.khs5085 ? xfer::Khs5085 : 0u) | (shape.kjn9095 ? 0u : xfer::NotKjn9095);
}

// The progress steps one section makes for a camera of this shape in one direction: every slot
// that holds is one step.
int sectionSteps(Section section, bool upload, const Shape& shape, bool notType5 = true)
{
    // Uses the same met() and Holds() as Runner. The progress range therefore agrees with the
    // steps made only while both are given the same shape and notType5.
    const unsigned m = met(shape, notType5);
    return transferslots::PartSteps(
        xfer::kOrder, section, [&](const xfer::Slot& slot) { return slot.Holds(upload, m); },
        [](const xfer::Slot&) { return true; });
}

// Runs the slots of one section in the part's direction on one mode record and the common part
// of the current settings block.
struct Runner
{
    // Runner is passed by value, but this and the part are references, so a copy still drives the
    // same transfer and the same progress.
    CCameraSteps& s;
    CTransferPart& p;
    // Both the mode number given to the steps and the index behind rec. Common parts pass 0.
    int mode;
    // Must not be null even for a common part, since Step() dereferences it before it looks at the
    // row; common parts hand in Mode[0] for this.
    CAMERA_MODE_STRUCT* rec;
    // Downloads write straight into this block, uploads read from it. It is the image's current
    // block, so whoever builds a Runner depends on PointCurrentAt having been called.
    CAMERA_SETTINGS_STRUCT* block;
    Shape shape;
    bool notType5 = true;

    bool Holds(const xfer::Slot& slot) const { return slot.Holds(p.Upload(), met(shape, notType5)); }

    int Flag(const xfer::Entry& e, int index) const
    {
        // Three stages in a fixed order: the twin's or row's base flag, then the mode's copy of
        // it, then the index offset.
        int flag = e.slot.twinFlag >= 0 ? e.slot.twinFlag : camera::Record(e.key).select;
        if (xfer::PerMode(xfer::kShapes[int(e.key)]))
            flag = CameraSelect::ModeFlag(mode, flag);
        // With a stride of 4, index 2 adds 8 to the flag. A negative index stands for a setting
        // without one and adds nothing.
        return index >= 0 ? flag + e.slot.stride * index : flag;
    }

    bool Selected(const xfer::Entry& e, int index) const
    {
        // The model table is consulted only for an upload from an image with file gaps; in the
        // other cases the short circuit leaves takes true.
        const int flag = Flag(e, index);
        // A setting the model's table switches off is not named as one a file lacked.
        const bool takes = !p.Upload() || !s.Image().HasFileGaps() || s.Allows(camera::Record(e.key), index, true);
        return e.slot.wide ? p.Selected32(flag, takes) : p.Selected(flag, takes);
    }

    // One slot at one index: one step of the transfer; false once the part has stopped.
    bool Item(const xfer::Entry& e, int index)
    {
        // The selection is worked out first and passed as a value, the camera access as a
        // callback, so the part can count the step without running it.
        return p.Step(Selected(e, index), [&] { return Step(e, index); });
    }
    // Several operations as one progress step. It passes true for the selection, so no Select flag
    // is consulted for the group as a whole.
    bool OneStep(const std::function<bool()>& steps) { return p.Step(true, steps); }

    // Hands this object to RunPart, which works through its Holds, Item and OneStep; nothing else
    // here calls them, so their names and signatures belong to that contract.
    void Run(Section section) { transferslots::RunPart(xfer::kOrder, section, *this); }

    // The step of a setting at an index, by its shape.
    bool Value(camera::Key key, int index, std::int32_t& value)
    {
        // The value is a reference into the settings block: an upload reads it, a download has the
        // step fill it in place.
        return p.Upload() ? s.Upload(key, index, value) : s.Download(key, index, value);
    }
    // Both callables must compile, but only the one for the part's direction runs.
    template <class Up, class Down> bool Steps(Up up, Down down) { return p.Upload() ? up() : down(); }

    bool Step(const xfer::Entry& e, int i)
    {
        // The macros below rely on the names slot, m, b, i and mode; renaming one breaks their
        // expansion.
        const xfer::Slot& slot = e.slot;
        CAMERA_MODE_STRUCT& m = *rec;
        CAMERA_SETTINGS_STRUCT& b = *block;
        // One case per row of the settings table. The row's shape column chooses the macro that
        // builds the call, so a new row of a known shape needs no code here.
        switch (e.key) {
#define VIMCO_XFER_Mode(Stem, Fld, steps) Value(camera::Key::Fld, mode, m.Fld)
#define VIMCO_XFER_ModeNoIndex VIMCO_XFER_Mode
// Index -1 says that no mode applies. With a twin the same key moves the twin's member instead of
// the row's own.
#define VIMCO_XFER_Common(Stem, Fld, steps) Value(camera::Key::Fld, -1, slot.twin ? b.*slot.twin : b.Fld)
// Picks a second macro by the row's steps column. A Live row uploaded through Value does nothing
// and succeeds; an Own row is not moved here at all.
#define VIMCO_XFER_GetOnly(Stem, Fld, steps) VIMCO_XFER_GetOnly_##steps(Stem, Fld)
#define VIMCO_XFER_GetOnly_Live(Stem, Fld) Value(camera::Key::Fld, -1, b.Fld)
#define VIMCO_XFER_GetOnly_Own(Stem, Fld) true
// Commands, set-only rows and plain registers have no value to carry over. A slot of such a row
// would still count as a successful step.
#define VIMCO_XFER_Command(Stem, Fld, steps) true
#define VIMCO_XFER_SetOnly VIMCO_XFER_Command
#define VIMCO_XFER_Register VIMCO_XFER_Command
// The sizeof works because the field is an array inside the record; turned into a pointer it would
// give the pointer's size.
#define VIMCO_XFER_ModeText(Stem, Fld, steps)                                                                     \
    Steps([&] { return s.UploadCamera##Stem(mode, m.Fld); },                                                    \
          [&] { return s.DownloadCamera##Stem(mode, m.Fld, int(sizeof m.Fld)); })
#define VIMCO_XFER_Text(Stem, Fld, steps)                                                                         \
    Steps([&] { return s.UploadCamera##Stem(slot.twinText ? b.*slot.twinText : b.Fld); },                      \
          [&] { return s.DownloadCamera##Stem(slot.twinText ? b.*slot.twinText : b.Fld, int(sizeof b.Fld)); })
// The edges are passed one by one, and on a download by reference, so each lands directly in the
// record.
#define VIMCO_XFER_Area(Stem, Fld, steps)                                                                         \
    Steps([&] { return s.UploadCamera##Stem(mode, m.Fld[0], m.Fld[1], m.Fld[2], m.Fld[3]); },                   \
          [&] { return s.DownloadCamera##Stem(mode, m.Fld[0], m.Fld[1], m.Fld[2], m.Fld[3]); })
// The index is the motion area, while the mode has already chosen the record m.
#define VIMCO_XFER_AreaValue(Stem, Fld, steps)                                                                    \
    Steps([&] { return s.UploadCamera##Stem(mode, i, m.Fld[i]); },                                              \
          [&] { return s.DownloadCamera##Stem(mode, i, m.Fld[i]); })
#define VIMCO_XFER_AreaRect(Stem, Fld, steps)                                                                     \
    Steps([&] { return s.UploadCamera##Stem(mode, i, m.Fld[i][0], m.Fld[i][1], m.Fld[i][2], m.Fld[i][3]); },    \
          [&] { return s.DownloadCamera##Stem(mode, i, m.Fld[i][0], m.Fld[i][1], m.Fld[i][2], m.Fld[i][3]); })
#define VIMCO_XFER_AreaText(Stem, Fld, steps)                                                                     \
    Steps([&] { return s.UploadCamera##Stem(mode, i, m.Fld[i]); },                                              \
          [&] { return s.DownloadCamera##Stem(mode, i, m.Fld[i], int(sizeof m.Fld[i])); })
// Masks live in the common block, so the index takes the place of the mode in the call.
#define VIMCO_XFER_MaskValue(Stem, Fld, steps) Value(camera::Key::Fld, i, b.Fld[i])
// Corners fill eight values of the mask's array and the rectangle four. The arrays are passed as
// pointers, so the compiler does not check that the row's member is long enough.
#define VIMCO_XFER_MaskOutline(Stem, Fld, steps)                                                                  \
    slot.corners ? Steps([&] { return s.UploadCameraPrivacyMaskPolygon(i, b.Fld[i]); },                         \
                         [&] { return s.DownloadCameraPrivacyMaskPolygon(i, b.Fld[i]); })                       \
                 : Steps([&] { return s.UploadCameraPrivacyMaskRect(i, b.Fld[i]); },                            \
                         [&] { return s.DownloadCameraPrivacyMaskRect(i, b.Fld[i]); })
#define VIMCO_XFER_CASE(Stem, Fld, key, caption, shape, group, reg, sign, sel, up, down, store, steps, ...)      \
    case camera::Key::Fld: return VIMCO_XFER_##shape(Stem, Fld, steps);
            VIMCO_CAMERA_SETTINGS(VIMCO_XFER_CASE)
#undef VIMCO_XFER_CASE
#undef VIMCO_XFER_Mode
#undef VIMCO_XFER_ModeNoIndex
#undef VIMCO_XFER_Common
#undef VIMCO_XFER_GetOnly
#undef VIMCO_XFER_GetOnly_Live
#undef VIMCO_XFER_GetOnly_Own
#undef VIMCO_XFER_Command
#undef VIMCO_XFER_SetOnly
#undef VIMCO_XFER_Register
#undef VIMCO_XFER_ModeText
#undef VIMCO_XFER_Text
#undef VIMCO_XFER_Area
#undef VIMCO_XFER_AreaValue
#undef VIMCO_XFER_AreaRect
#undef VIMCO_XFER_AreaText
#undef VIMCO_XFER_MaskValue
#undef VIMCO_XFER_MaskOutline
        }
        // Each case returns, so only a key without a row arrives here.
        return true;
    }

    // A download of the common part first reads which mode is active.
    void ReadCurrentMode(std::int32_t& current)
    {
        // Read into a copy, so a failed read leaves the stored mode as it was. The read lies
        // outside the part's steps: it is not in the progress range, and its failure does not fail
        // the part.
        int value = current;
        if (!p.Upload() && s.GetCameraCurrentMode(value))
            current = value;
    }
};

void runStandardCommon(Runner r)
{
    // Quarn cameras keep their active mode in a member of its own; the member read here has to
    // belong to the section run next.
    r.ReadCurrentMode(r.shape.quarn ? r.block->CurrentModeQuarn : r.block->CurrentMode);
    r.Run(r.shape.quarn ? Section::CommonQuarn : Section::CommonStd);
}

void runRuxCommon(Runner r)
{
    // Rux cameras share the Quarn member for the active mode but have their own section.
    r.ReadCurrentMode(r.block->CurrentModeQuarn);
    r.Run(Section::CommonRux);
}

} // namespace

// --- Helpers ----------------------------------------------------------------------------------------

void CCameraTransfers::setModelFlags(int deviceType, bool onlineIdentity)
{
    // Without a session, and for device types not listed below, the flags keep their previous
    // values.
    CDeviceSession* s = session();
    if (!s)
        return;
    if (deviceType == 2 || deviceType == 9 || deviceType == 10) {
        m_image.m_bindingFlags[CConfigImage::PlatformCameraFlag] = s->IsPlatformCamera(onlineIdentity) ? 1 : 0;
        m_image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag] = s->IsVantorFirstSeries(onlineIdentity) ? 1 : 0;
    } else if (deviceType == 5) {
        // The same flag answers a different question for type 5, and the first-series flag is
        // cleared, so a Trav camera is never cut down to one mode.
        m_image.m_bindingFlags[CConfigImage::PlatformCameraFlag] = s->IsKpx2D10Family(onlineIdentity) ? 1 : 0;
        m_image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag] = 0;
    }
}

void CCameraTransfers::findModel(bool onlineIdentity)
{
    if (CDeviceSession* s = session())
        s->FindModel(onlineIdentity);
}

bool CCameraTransfers::hasMainWindow() const
{
    return m_image.Services().HasMainDialog();
}

bool CCameraTransfers::FinishCameraUpload()
{
    // A missing adapter counts as a failed commit and so fails the whole upload.
    CCameraAdapter* camera = adapter();
    return camera && camera->CommitModes();
}

int CCameraTransfers::modeSteps(bool upload, bool onlineIdentity) const
{
    // Rux mode parts are counted with an empty shape because they also run with one; change both
    // together.
    return isRux(onlineIdentity) ? sectionSteps(Section::ModeRux, upload, Shape{})
                                 : sectionSteps(Section::ModeStd, upload, shapeOf(session(), onlineIdentity));
}

int CCameraTransfers::commonSteps(bool upload, bool onlineIdentity) const
{
    // The type 5 condition is passed only for the standard sections, just as the parts do. A
    // difference would make the progress bar end early or late.
    const Shape shape = shapeOf(session(), onlineIdentity);
    if (isRux(onlineIdentity))
        return sectionSteps(Section::CommonRux, upload, shape);
    return sectionSteps(shape.quarn ? Section::CommonQuarn : Section::CommonStd, upload, shape,
                        onlineDeviceType() != 5);
}

// --- Parts ------------------------------------------------------------------------------------------

bool CCameraTransfers::UploadCameraModeSettings(CProgressNotifier& progress, bool all, int mode, bool onlineImage)
{
    // Checked before the mode range because the Rux variant checks the range itself.
    if (isRux(onlineImage))
        return UploadCameraQuarnModeSettings(progress, all, mode, onlineImage);
    if (mode < 0 || mode >= kCameraModeRecords)
        return false;
    CTransferPart p(m_image, progress, all, true);
    // Has to come before CurrentCameraBlock(), which returns the block of the image pointed at
    // here.
    m_image.PointCurrentAt(onlineImage);
    findModel(onlineImage);
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    Runner{*this, p, mode, &block->Mode[mode], block, shapeOf(session(), onlineImage)}.Run(Section::ModeStd);
    return p.Finish();
}

bool CCameraTransfers::DownloadCameraModeSettings(CProgressNotifier& progress, bool all, int mode, bool onlineIdentity)
{
    if (isRux(onlineIdentity))
        return DownloadCameraQuarnModeSettings(progress, all, mode, onlineIdentity);
    // Unlike the upload, the download does not choose the image: the caller must have pointed it
    // at the one to fill. The null check comes before a record's address is taken.
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    if (mode < 0 || mode >= kCameraModeRecords || !block)
        return false;
    CTransferPart p(m_image, progress, all, false);
    Runner{*this, p, mode, &block->Mode[mode], block, shapeOf(session(), onlineIdentity)}.Run(Section::ModeStd);
    return p.Finish();
}

bool CCameraTransfers::UploadCameraQuarnModeSettings(CProgressNotifier& progress, bool all, int mode, bool onlineImage)
{
    if (mode < 0 || mode >= kCameraModeRecords)
        return false;
    CTransferPart p(m_image, progress, all, true);
    m_image.PointCurrentAt(onlineImage);
    findModel(onlineImage);
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    // The empty shape means that slots asking for Quarn, Encoder, NoEncoder or Khs5085 do not run
    // in this section.
    Runner{*this, p, mode, &block->Mode[mode], block, Shape{}}.Run(Section::ModeRux);
    return p.Finish();
}

bool CCameraTransfers::DownloadCameraQuarnModeSettings(CProgressNotifier& progress, bool all, int mode, bool)
{
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    if (mode < 0 || mode >= kCameraModeRecords || !block)
        return false;
    CTransferPart p(m_image, progress, all, false);
    Runner{*this, p, mode, &block->Mode[mode], block, Shape{}}.Run(Section::ModeRux);
    return p.Finish();
}

bool CCameraTransfers::UploadCameraCommonSettings(CProgressNotifier& progress, bool all)
{
    // There is no identity parameter; m_commonOnline, set by UploadCameraSettings, stands in for
    // it. The block is the one the caller pointed the image at.
    if (isRux(m_commonOnline))
        return UploadCameraQuarnCommonSettings(progress, all);
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    if (!block)
        return false;
    CTransferPart p(m_image, progress, all, true);
    const bool notType5 = onlineDeviceType() != 5;
    runStandardCommon(Runner{*this, p, 0, &block->Mode[0], block, shapeOf(session(), m_commonOnline), notType5});
    return p.Finish();
}

bool CCameraTransfers::DownloadCameraCommonSettings(CProgressNotifier& progress, bool all, bool onlineIdentity)
{
    if (isRux(onlineIdentity))
        return DownloadCameraQuarnCommonSettings(progress, all, onlineIdentity);
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    if (!block)
        return false;
    CTransferPart p(m_image, progress, all, false);
    // Asks the connected device even when the shape comes from the offline identity.
    const bool notType5 = onlineDeviceType() != 5;
    runStandardCommon(Runner{*this, p, 0, &block->Mode[0], block, shapeOf(session(), onlineIdentity), notType5});
    return p.Finish();
}

bool CCameraTransfers::UploadCameraQuarnCommonSettings(CProgressNotifier& progress, bool all)
{
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    if (!block)
        return false;
    CTransferPart p(m_image, progress, all, true);
    runRuxCommon(Runner{*this, p, 0, &block->Mode[0], block, shapeOf(session(), m_commonOnline)});
    return p.Finish();
}

bool CCameraTransfers::DownloadCameraQuarnCommonSettings(CProgressNotifier& progress, bool all, bool onlineIdentity)
{
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    if (!block)
        return false;
    CTransferPart p(m_image, progress, all, false);
    runRuxCommon(Runner{*this, p, 0, &block->Mode[0], block, shapeOf(session(), onlineIdentity)});
    return p.Finish();
}

bool CCameraTransfers::UploadCameraMidSettings(CProgressNotifier& progress, bool all, int mode, bool onlineImage)
{
    if (mode < 0 || mode >= kCameraModeRecords)
        return false;
    CTransferPart p(m_image, progress, all, true);
    m_image.PointCurrentAt(onlineImage);
    findModel(onlineImage);
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    // The mode is just the record to send. UploadCameraSettings passes 0 here while the camera
    // itself has been switched to mode 1.
    Runner{*this, p, mode, &block->Mode[mode], block, Shape{}}.Run(Section::Mid);
    return p.Finish();
}

bool CCameraTransfers::DownloadCameraMidSettings(CProgressNotifier& progress, bool all)
{
    CAMERA_SETTINGS_STRUCT* block = m_image.CurrentCameraBlock();
    if (!block)
        return false;
    CTransferPart p(m_image, progress, all, false);
    // Fills record 0, the same one the Mid upload sends.
    Runner{*this, p, 0, &block->Mode[0], block, Shape{}}.Run(Section::Mid);
    return p.Finish();
}

// --- Top level --------------------------------------------------------------------------------------

bool CCameraTransfers::UploadCameraSettings(bool all, bool onlineImage)
{
    // Image, model flags and model come first, because the mode count, the step gates and the
    // progress range depend on them. Then follow the modes, the common part and the commit. A
    // failing part does not stop the later ones; it only turns the result false.
    CDeviceSession* s = session();
    m_image.PointCurrentAt(onlineImage);
    setModelFlags(m_image.DeviceType(onlineImage), onlineImage);
    findModel(onlineImage);
    // Must be set before the common part, which has no other way to learn the identity.
    m_commonOnline = onlineImage;

    const bool rux = isRux(false);
    const bool quarn = isQuarnVantor(false);
    const bool mid = s && s->IsModelKrm0465(s->IsCurrentViewOnline());

    // A first-series camera has one mode.
    const bool oneMode = !(rux || quarn) && m_image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag];
    // Quarn and Rux run 6 modes, a first-series camera 1, others 3. This number only sizes the
    // progress range; the loop below reaches the same count through its break.
    const int modesRun = (rux || quarn) ? kQuarnModes : oneMode ? 1 : kOtherModes;

    CProgressNotifier progress(m_image.Services());
    // With 40 slots in the mode section and 30 in the common one, a first-series camera gets 1 *
    // 40 + 30 = 70 steps, a three-mode camera 150 and a Quarn camera 270.
    progress.SetRange(mid ? sectionSteps(Section::Mid, true, Shape{})
                          : modesRun * modeSteps(true, onlineImage) + commonSteps(true, onlineImage));
    progress.Show(true);
    // While this is on, the adapter selects modes by itself, which would interfere with the
    // explicit selection below. Each path has to switch it on again.
    SetCameraAutoModeSelect(false);

    bool ok = true;
    if (mid) {
        SelectCameraMode(1);
        ok = UploadCameraMidSettings(progress, all, 0, onlineImage);
        SetCameraAutoModeSelect(true);
    } else {
        const int modes = (rux || quarn) ? kQuarnModes : kOtherModes;
        // Starts at 1, so record 0 is not sent.
        for (int mode = 1; mode <= modes; ++mode) {
            SelectCameraMode(mode);
            if (rux || quarn) {
                BeginCameraModeTransfer();
                // The transfer stands left of && so that it runs even after an earlier mode
                // failed; the other way round, one failure would skip all later modes.
                ok = UploadCameraModeSettings(progress, all, mode, onlineImage) && ok;
                // Reached whether or not the mode's transfer succeeded, so an opened bracket is
                // closed again.
                EndCameraModeTransfer();
            } else {
                ok = UploadCameraModeSettings(progress, all, mode, onlineImage) && ok;
                if (m_image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag])
                    break;  // a first-series camera has one mode
            }
        }
        SetCameraAutoModeSelect(true);
        if (rux) {
            // Selected after automatic selection is back on, and bracketed like a mode, since the
            // Rux common part is addressed as one.
            SelectCameraMode(kRuxCommonMode);
            BeginCameraModeTransfer();
            ok = UploadCameraCommonSettings(progress, all) && ok;
            EndCameraModeTransfer();
        } else {
            ok = UploadCameraCommonSettings(progress, all) && ok;
        }
    }
    progress.Show(false);
    // The camera takes the written modes over only with the commit; a failed commit fails the upload.
    if (!rux)
        ok = FinishCameraUpload() && ok;
    return ok;
}

bool CCameraTransfers::DownloadCameraSettings(bool all)
{
    CDeviceSession* s = session();
    // A full download fills the offline image; DownloadCameraActiveSettings is the one that fills
    // the online image.
    m_image.PointCurrentAt(false);
    setModelFlags(m_image.DeviceType(false), false);

    const bool rux = isRux(false);
    const bool quarn = isQuarnVantor(false);
    const bool mid = s && s->IsModelKrm0465(true);
    // A Mid camera is looked up by its online identity, any other by the offline one.
    findModel(mid);

    const bool oneMode = !(rux || quarn) && m_image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag];
    const int modesRun = (rux || quarn) ? kQuarnModes : oneMode ? 1 : kOtherModes;

    CProgressNotifier progress(m_image.Services());
    progress.SetRange(mid ? sectionSteps(Section::Mid, false, Shape{})
                          : modesRun * modeSteps(false, false) + commonSteps(false, false));
    progress.Show(true);
    SetCameraAutoModeSelect(false);

    bool ok = true;
    if (mid) {
        SelectCameraMode(1);
        // The values are read from camera mode 1 but land in record 0.
        ok = DownloadCameraMidSettings(progress, all);
        SetCameraAutoModeSelect(true);
    } else {
        const int modes = (rux || quarn) ? kQuarnModes : kOtherModes;
        for (int mode = 1; mode <= modes; ++mode) {
            SelectCameraMode(mode);
            if (rux || quarn) {
                BeginCameraModeTransfer();
                ok = DownloadCameraModeSettings(progress, all, mode, false) && ok;
                EndCameraModeTransfer();
            } else {
                ok = DownloadCameraModeSettings(progress, all, mode, false) && ok;
                if (m_image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag])
                    break;
            }
        }
        SetCameraAutoModeSelect(true);
        if (rux) {
            SelectCameraMode(kRuxCommonMode);
            BeginCameraModeTransfer();
            ok = DownloadCameraCommonSettings(progress, all, false) && ok;
            EndCameraModeTransfer();
        } else {
            ok = DownloadCameraCommonSettings(progress, all, false) && ok;
        }
    }
    progress.Show(false);
    // Set even when a part failed, so it does not tell a complete download from a partial one; the
    // return value does.
    m_image.m_bLoaded = 1;
    return ok;
}

bool CCameraTransfers::DownloadCameraActiveSettings()
{
    CDeviceSession* s = session();
    m_image.PointCurrentAt(true);
    setModelFlags(onlineDeviceType(), true);
    // Gives up before any camera access, but the image already points at the online block and the
    // model flags are already set.
    if (!hasMainWindow())
        return false;

    const bool mid = s && s->IsModelKrm0465(true);
    findModel(true);
    CProgressNotifier progress(m_image.Services());
    // One mode record and no loop: with 40 mode slots and 30 common ones the range is 70.
    progress.SetRange(mid ? sectionSteps(Section::Mid, false, Shape{}) : modeSteps(false, true) + commonSteps(false, true));
    progress.Show(true);
    SetCameraAutoModeSelect(false);
    // Valid for both branches: each fills record 0 of the online image.
    SelectCameraMode(0);

    bool ok;
    if (mid) {
        ok = DownloadCameraMidSettings(progress, true);
        SetCameraAutoModeSelect(true);
    } else {
        ok = DownloadCameraModeSettings(progress, true, 0, true);
        SetCameraAutoModeSelect(true);
        ok = DownloadCameraCommonSettings(progress, true, true) && ok;
    }
    progress.Show(false);
    m_image.m_bLoaded = 1;
    return ok;
}

bool CCameraTransfers::UploadTravSettings(bool all, bool onlineIdentity)
{
    CDeviceSession* s = session();
    // The identity serves this check only; the settings sent are those of the offline image.
    // Returning true keeps a missing camera from failing a larger transfer.
    if (s && s->IsKpxR26(onlineIdentity))
        return true;  // a positioner without camera has no camera settings
    return UploadCameraSettings(all, false);
}

bool CCameraTransfers::DownloadTravSettings(bool all)
{
    CDeviceSession* s = session();
    if (s && s->IsKpxR26(false))
        return true;
    return DownloadCameraSettings(all);
}

bool CCameraTransfers::DownloadTravActiveSettings()
{
    CDeviceSession* s = session();
    if (s && s->IsKpxR26(true))
        return true;
    return DownloadCameraActiveSettings();
}

// --- Registration -----------------------------------------------------------------------------------

namespace {

bool uploadAll(CConfigImage& image, int deviceType, bool all)
{
    // The object lives for one call, so m_commonOnline carries nothing over into the next
    // transfer.
    CCameraTransfers transfers(image);
    return deviceType == 5 ? transfers.UploadTravSettings(all, false) : transfers.UploadCameraSettings(all, false);
}

bool downloadAll(CConfigImage& image, int deviceType, bool all, bool activeOnly)
{
    CCameraTransfers transfers(image);
    // With activeOnly the all argument is dropped, since the active downloads take every setting.
    if (deviceType == 5)
        return activeOnly ? transfers.DownloadTravActiveSettings() : transfers.DownloadTravSettings(all);
    return activeOnly ? transfers.DownloadCameraActiveSettings() : transfers.DownloadCameraSettings(all);
}

void reportStepFailure(CConfigImage& image, int deviceType, int captionId, const CString& line)
{
    // The Trav camera gets no notice.
    if (deviceType == 2 || deviceType == 9 || deviceType == 10)
        CCameraSteps::ReportCameraStepFailure(image, captionId, line);
}

bool activeSettingsOperation(const CWorkerThread::Context& context)
{
    // An operation started without an image reports failure instead of dereferencing null.
    return context.image && CCameraTransfers(*context.image).DownloadCameraActiveSettings();
}

// The family's whole entry points: the defaults of the binding and the transfers of this file.
const CConfigImage::FamilyOps kFixedCameraOps{.setDefaults = SetFixedCameraFamilyDefaults,
                                              .uploadAll = uploadAll,
                                              .downloadAll = downloadAll,
                                              .reportStepFailure = reportStepFailure,
                                              .offlineFactoryDefaults = FixedCameraOfflineFactoryDefaults};

} // namespace

void RegisterFixedCameraTransfers(CDeviceRegistry& registry)
{
    // The registry is given a pointer, which is fine because the table has static storage. The
    // types listed must agree with the type checks in setModelFlags, uploadAll, downloadAll and
    // reportStepFailure.
    registry.RegisterFamily({2, 5, 9, 10}, &kFixedCameraOps);
    registry.RegisterOperation(CWorkerThread::kOpActiveSettings, activeSettingsOperation);
}
