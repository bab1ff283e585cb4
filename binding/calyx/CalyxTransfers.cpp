// Bulk transfers of the Calyx domes and the registration of the Calyx binding.
#include "binding/calyx/CalyxTransfers.h"
#include "binding/calyx/CalyxFileBlock.h"
#include "binding/common/TransferPart.h"
#include "binding/common/TransferSlots.h"

#include "device-link/AppServices.h"
#include "session/ConfigFile.h"
#include "session/ConfigImage.h"
#include "session/DeviceRegistry.h"
#include "session/DeviceSession.h"

#include <cstdint>
#include <functional>
#include <iterator>

namespace {

// The Plexa's transfers move its stored modes.
constexpr int kPlexaStoredModes = kPlexaLastStoredMode - kPlexaFirstStoredMode + 1;
// The type-4 transfers work in mode 1 and leave the device in mode 0.
constexpr int kTransferMode = 1;
constexpr int kLiveMode = 0;

} // namespace

// Rewrites both binding flags of the image for the transfer about to run; without a session both
// become 0. A Plexa transfer passes plexa as true, which forces the first-series flag to 0
// whatever the session would say, while the WDR flag is still asked for.
void CCalyxTransfers::setModelFlags(bool online, bool plexa)
{
    CDeviceSession* s = session();
    m_image.m_bindingFlags[CConfigImage::CalyxFirstSeriesFlag] = (!plexa && s && s->IsCalyxFirstSeries(online)) ? 1 : 0;
    m_image.m_bindingFlags[CConfigImage::CalyxWdrFlag] = (s && s->IsCalyxWdrModel(online)) ? 1 : 0;
}

// Passes the request on to the session; without a session nothing happens and the transfer goes
// on.
void CCalyxTransfers::findModel(bool online)
{
    if (CDeviceSession* s = session())
        s->FindModel(online);
}

bool CCalyxTransfers::hasMainWindow() const
{
    return m_image.Services().HasMainDialog();
}

// --- Where each setting stands in the transfers: the transfers column of VIMCO_CALYX_SETTINGS ---------

namespace calyx::transfer {

// The type-4 block has a section for each direction, so upload and download can each have their
// own order. A Plexa section serves both directions, and Slot::Holds sorts out which slots count
// in the one being run.
enum class Section : unsigned char { Up4, Down4, PlexaMode, PlexaCommon };

// Conditions of a slot beside the direction (all must hold).
enum Condition : unsigned {
    // The family's bits start at kFirstFamilyCondition, one shift apart, so that met() can OR them
    // into one mask. A further condition needs the next shift and its own term in met().
    Full = transferslots::kFirstFamilyCondition << 0,    // a model other than the first-series one
    Motion = transferslots::kFirstFamilyCondition << 1,  // a model with motion detection
};

// One place of a setting in one part.
struct Slot : transferslots::TransferSlot<Section, Slot>
{
    bool unchecked = false;  // neither a stop check nor a progress step after it

    // Gives a changed copy, so the mark can be chained onto a position inside the constexpr table,
    // as in Up4(3).Unchecked().
    constexpr Slot Unchecked() const { return with([](Slot& s) { s.unchecked = true; }); }
};

// These four short names are what the transfers column of the settings table is written with; they
// have to be visible where kRows expands it.
constexpr Slot Up4(int position) { return Slot::At(Section::Up4, position); }
constexpr Slot Down4(int position) { return Slot::At(Section::Down4, position); }
constexpr Slot PlexaMode(int position) { return Slot::At(Section::PlexaMode, position); }
constexpr Slot PlexaCommon(int position) { return Slot::At(Section::PlexaCommon, position); }

using RowSlots = transferslots::RowSlots<Key, Slot, 4>;
// The transfers column is a list in parentheses. Putting this macro's name directly before it
// makes those parentheses a macro call, which turns (Up4(3), Down4(5)) into {Up4(3), Down4(5)}; an
// empty () becomes {}.
#define VIMCO_CALYX_SLOT_LIST(...) {__VA_ARGS__}
#define VIMCO_CALYX_SLOTS(Stem, shape, group, reg, sign, caption, gates, blocks, report, dcaption, dgates, xfer) \
    RowSlots{Key::Stem, VIMCO_CALYX_SLOT_LIST xfer},
constexpr RowSlots kRows[] = {VIMCO_CALYX_SETTINGS(VIMCO_CALYX_SLOTS)};
#undef VIMCO_CALYX_SLOTS
#undef VIMCO_CALYX_SLOT_LIST

// The Select flag of each row in the type-4 block and in the Plexa's (of a mode's flags for a
// per-mode row); -1: none.
#define VIMCO_CALYX_FLAG4_Both(Stem) CalyxSelect::Stem
// The blocks column is pasted onto the prefix, and the alias then expands to the Both macro, which
// takes the (Stem) that follows. The variants giving -1 drop Stem, so a row without a type-4 flag
// needs no CalyxSelect member of that name.
#define VIMCO_CALYX_FLAG4_Calyx VIMCO_CALYX_FLAG4_Both
#define VIMCO_CALYX_FLAG4_CalyxStored VIMCO_CALYX_FLAG4_Both
#define VIMCO_CALYX_FLAG4_Plexa(Stem) -1
// PlexaNoFlag rows get -1 here and in the Plexa set as well, so FlagsAreThere() refuses them a
// slot and noteBlock() passes over them.
#define VIMCO_CALYX_FLAG4_PlexaNoFlag(Stem) -1
#define VIMCO_CALYX_FLAG4_None(Stem) -1
#define VIMCO_CALYX_FLAG8_Both(Stem) PlexaSelect::Stem
#define VIMCO_CALYX_FLAG8_Plexa VIMCO_CALYX_FLAG8_Both
// A CalyxStored row therefore has a flag in both blocks, just like a Both row.
#define VIMCO_CALYX_FLAG8_CalyxStored VIMCO_CALYX_FLAG8_Both
#define VIMCO_CALYX_FLAG8_Calyx(Stem) -1
#define VIMCO_CALYX_FLAG8_PlexaNoFlag(Stem) -1
#define VIMCO_CALYX_FLAG8_None(Stem) -1
// The two Select flags of one settings row, before any mode or index is added; -1 means the row
// has none in that block.
struct Flags
{
    int calyx;
    int plexa;
};
#define VIMCO_CALYX_FLAGS(Stem, shape, group, reg, sign, caption, gates, blocks, ...) \
    Flags{VIMCO_CALYX_FLAG4_##blocks(Stem), VIMCO_CALYX_FLAG8_##blocks(Stem)},
// One entry for each table row in table order. It is indexed with int(key), so the Key enumerators
// have to count the same rows from 0 in the same order.
constexpr Flags kFlags[] = {VIMCO_CALYX_SETTINGS(VIMCO_CALYX_FLAGS)};
#undef VIMCO_CALYX_FLAGS

using Entry = transferslots::Entry<Key, Slot>;
// Every slot, by part and position.
constexpr auto kOrder = transferslots::SortedSlots<transferslots::SlotCount(kRows), Key, Slot>(kRows);

// A slot has the Select flag of its part.
constexpr bool FlagsAreThere()
{
    // Runner::Flag adds an index to the flag without testing it for -1: index 1 of a row without a
    // flag would give -1 + 1 = 0, the flag of another setting. Checking every slot at compile time
    // rules that out.
    for (const Entry& e : kOrder) {
        const Flags& flags = kFlags[int(e.key)];
        const bool plexa = e.slot.part == Section::PlexaMode || e.slot.part == Section::PlexaCommon;
        if ((plexa ? flags.plexa : flags.calyx) < 0)
            return false;
    }
    return true;
}
// The table is checked while compiling, so a position typed twice in the transfers column stops
// the build instead of changing the order of a transfer.
static_assert(transferslots::NoTwoAtOnePlace(kOrder), "two settings at one place of a transfer, or a position whose "
                                                      "slots disagree");
static_assert(FlagsAreThere(), "a slot without a Select flag in its part");

} // namespace calyx::transfer

namespace {

namespace xfer = calyx::transfer;
using xfer::Section;

// Turns the two model properties into the mask Slot::Holds takes: full without motion gives Full
// alone, neither gives 0.
unsigned met(bool full, bool motion) { return (full ? xfer::Full : 0u) | (motion ? xfer::Motion : 0u); }

// The progress steps a walk of one part makes: every slot that holds, but those without a stop
// check. A bar's range is the count of the steps its transfer runs.
int partSteps(Section section, bool upload, bool full = true, bool motion = false)
{
    // The mask is built as in Runner::Holds. The caller has to give this count and the runner the
    // same full and motion, or the bar's range no longer matches the steps made.
    const unsigned m = met(full, motion);
    return transferslots::PartSteps(
        xfer::kOrder, section, [&](const xfer::Slot& slot) { return slot.Holds(upload, m); },
        [](const xfer::Slot& slot) { return !slot.unchecked; });
}

// Runs the slots of one part in its direction on the type-4 block, a Plexa mode record or the
// Plexa's common part.
struct Runner
{
    // The runner owns nothing: it borrows the transfers object, the part and one block for the
    // length of a walk. It is filled by position in braces, so the order of these fields matters
    // to each place that builds one.
    CCalyxTransfers& s;
    CTransferPart& r;
    Section section;
    int mode = 0;  // the mode the per-mode steps take
    // Just the pointer belonging to section has to be set. OnBlock dereferences it without a null
    // test, and the other two may stay null.
    CALYX_SETTINGS_STRUCT* calyx = nullptr;
    PlexaModeRecord* record = nullptr;
    PlexaCommon* common = nullptr;
    // These defaults equal those of partSteps(), so the Plexa parts, which set neither, are
    // counted and walked under the same conditions.
    bool full = true;
    bool motion = false;

    bool Holds(const xfer::Slot& slot) const { return slot.Holds(r.Upload(), met(full, motion)); }

    // The Select flag of one slot at one index. A negative index marks a row without indexes and
    // adds nothing. A type-4 row with flag 20 gives 23 at index 3; in a mode record, ModeFlag
    // first moves the row's flag to that mode's own flags and the index is added after.
    int Flag(const xfer::Entry& e, int index) const
    {
        const xfer::Flags& flags = xfer::kFlags[int(e.key)];
        const int offset = index >= 0 ? index : 0;
        switch (section) {
        case Section::Up4:
        case Section::Down4: return flags.calyx + offset;
        case Section::PlexaMode: return PlexaSelect::ModeFlag(mode, flags.plexa) + offset;
        case Section::PlexaCommon: return flags.plexa + offset;
        }
        return -1;
    }

    bool Selected(const xfer::Entry& e, int index) const { return r.Selected(Flag(e, index)); }

    // One slot at one index; false once the transfer has stopped.
    bool Item(const xfer::Entry& e, int index)
    {
        // An unchecked slot reports true whatever its step gave, so it cannot end the walk by
        // itself. A stop is noticed at the next checked slot.
        const bool selected = Selected(e, index);
        if (e.slot.unchecked) {
            r.Unchecked(selected, [&] { return Step(e, index); });
            return true;
        }
        return r.Step(selected, [&] { return Step(e, index); });
    }
    // Runs a group of steps as one checked step. It is passed as selected and no Select flag is
    // looked at here, so the callable has to test the flags of the slots it covers.
    bool OneStep(const std::function<bool()>& steps) { return r.Step(true, steps); }

    // The part's slots in position order; false once the transfer has stopped.
    bool Walk() { return transferslots::RunPart(xfer::kOrder, section, *this); }

    // The block of the part, for a member named like the row's stem.
    template <class F> bool OnBlock(F f)
    {
        // The switch picks the block at run time, but f is compiled for all three block types.
        // That is why the callers pass a generic lambda that tests for the member before using it.
        switch (section) {
        case Section::Up4:
        case Section::Down4: return f(*calyx);
        case Section::PlexaMode: return f(*record);
        case Section::PlexaCommon: return f(*common);
        }
        return true;
    }

    // Both callables are compiled and just the one for the part's direction runs, so a row can
    // state its upload and download side by side.
    template <class Up, class Down> bool Steps(Up up, Down down) { return r.Upload() ? up() : down(); }

    // A plain setting's value: the record's step, a download stores only what was read.
    bool Value(calyx::Key key, int stepMode, std::int32_t& field)
    {
        // stepMode goes to the step as it is: the runner's mode for a per-mode row, -1 for a
        // common one.
        const CalyxRecord& record = calyx::Record(key);
        if (r.Upload())
            return s.Upload(record, stepMode, field);
        // The download works on a local that starts with the field's present value. If the step
        // fails, a field holding 5 still holds 5, and no half-read value reaches the image.
        int value = field;
        const bool ok = s.Download(record, stepMode, value);
        if (ok)
            field = value;
        return ok;
    }

    // The step of a row at an index, by its shape.
    bool Step(const xfer::Entry& e, int i)
    {
        // The table makes one case for each key, and the row's shape chooses the macro that builds
        // its call. A new shape needs a macro here and also a VIMCO_GAP_ macro and a
        // VIMCO_GAP_PART_ macro further down.
        switch (e.key) {
// Wraps a row's step in a lambda over the section's block. In a block without the member the step
// compiles to false, so a slot put in the wrong section shows up as a failed step. The expression
// comes in as variadic arguments because it contains commas.
#define VIMCO_XFER_MEMBER(Stem, ...)                                                                               \
    OnBlock([&](auto& b) {                                                                                         \
        if constexpr (requires { b.Stem; })                                                                        \
            return __VA_ARGS__;                                                                                    \
        else                                                                                                       \
            return false;                                                                                          \
    })
#define VIMCO_XFER_Mode(Stem) VIMCO_XFER_MEMBER(Stem, Value(calyx::Key::Stem, mode, b.Stem))
#define VIMCO_XFER_Common(Stem) VIMCO_XFER_MEMBER(Stem, Value(calyx::Key::Stem, -1, b.Stem))
// The register shapes below have no step of their own in a bulk transfer; a slot given to such a
// row would fail when its turn comes.
#define VIMCO_XFER_NONE(Stem) false
#define VIMCO_XFER_ModeReg VIMCO_XFER_NONE
#define VIMCO_XFER_Reg VIMCO_XFER_NONE
#define VIMCO_XFER_GetReg VIMCO_XFER_NONE
#define VIMCO_XFER_SetReg VIMCO_XFER_NONE
#define VIMCO_XFER_AreaReg VIMCO_XFER_NONE
// The field is ModeName whatever the row's stem, while the stem still names the step methods. The
// sizeof needs ModeName to be an array in the block; with a pointer it would give the pointer's
// size.
#define VIMCO_XFER_ModeText(Stem)                                                                                  \
    VIMCO_XFER_MEMBER(ModeName, Steps([&] { return s.UploadCalyx##Stem(b.ModeName, mode); },                      \
                                      [&] { return s.DownloadCalyx##Stem(mode, b.ModeName, int(sizeof b.ModeName)); }))
#define VIMCO_XFER_Text(Stem)                                                                                      \
    VIMCO_XFER_MEMBER(Stem, Steps([&] { return s.UploadCalyx##Stem(b.Stem); },                                    \
                                  [&] { return s.DownloadCalyx##Stem(b.Stem, int(sizeof b.Stem)); }))
// An area row moves its whole member in one step and leaves the index unused, unlike the three
// shapes after it, which hand the index to the step.
#define VIMCO_XFER_Area(Stem)                                                                                      \
    VIMCO_XFER_MEMBER(Stem, Steps([&] { return s.UploadCalyx##Stem(b.Stem, mode); },                              \
                                  [&] { return s.DownloadCalyx##Stem(b.Stem, mode); }))
// One element for each index. The download takes the element's address, whereas the rectangle
// shape below passes the element itself.
#define VIMCO_XFER_AreaValue(Stem)                                                                                 \
    VIMCO_XFER_MEMBER(Stem, Steps([&] { return s.UploadCalyx##Stem(i, b.Stem[i], mode); },                        \
                                  [&] { return s.DownloadCalyx##Stem(i, &b.Stem[i], mode); }))
#define VIMCO_XFER_AreaRect(Stem)                                                                                  \
    VIMCO_XFER_MEMBER(Stem, Steps([&] { return s.UploadCalyx##Stem(i, b.Stem[i], mode); },                        \
                                  [&] { return s.DownloadCalyx##Stem(i, b.Stem[i], mode); }))
// The index goes to the step, but the text field is passed whole and is not indexed.
#define VIMCO_XFER_AreaText(Stem)                                                                                  \
    VIMCO_XFER_MEMBER(Stem, Steps([&] { return s.UploadCalyx##Stem(i, b.Stem, mode); },                           \
                                  [&] { return s.DownloadCalyx##Stem(i, b.Stem, mode, int(sizeof b.Stem)); }))
// The mask steps take the value first and the index second, the reverse of the area steps, and no
// mode, since masks lie in the common part or the type-4 block.
#define VIMCO_XFER_MaskValue(Stem)                                                                                 \
    VIMCO_XFER_MEMBER(Stem, Steps([&] { return s.UploadCalyx##Stem(b.Stem[i], i); },                              \
                                  [&] { return s.DownloadCalyx##Stem(&b.Stem[i], i); }))
#define VIMCO_XFER_MaskRect(Stem)                                                                                  \
    VIMCO_XFER_MEMBER(Stem, Steps([&] { return s.UploadCalyx##Stem(b.Stem[i], i); },                              \
                                  [&] { return s.DownloadCalyx##Stem(b.Stem[i], i); }))
#define VIMCO_XFER_CASE(Stem, shape, ...) \
    case calyx::Key::Stem: return VIMCO_XFER_##shape(Stem);
            VIMCO_CALYX_SETTINGS(VIMCO_XFER_CASE)
#undef VIMCO_XFER_CASE
#undef VIMCO_XFER_MEMBER
#undef VIMCO_XFER_Mode
#undef VIMCO_XFER_Common
#undef VIMCO_XFER_NONE
#undef VIMCO_XFER_ModeReg
#undef VIMCO_XFER_Reg
#undef VIMCO_XFER_GetReg
#undef VIMCO_XFER_SetReg
#undef VIMCO_XFER_AreaReg
#undef VIMCO_XFER_ModeText
#undef VIMCO_XFER_Text
#undef VIMCO_XFER_Area
#undef VIMCO_XFER_AreaValue
#undef VIMCO_XFER_AreaRect
#undef VIMCO_XFER_AreaText
#undef VIMCO_XFER_MaskValue
#undef VIMCO_XFER_MaskRect
        }
        // Reached when the key matches no row; the slot then counts as a failed step.
        return false;
    }
};

} // namespace

// --- Device type 4 ----------------------------------------------------------------------------------

bool CCalyxTransfers::UploadCalyxSettings(bool all)
{
    // Order matters in this upload: the current image is set first, then the model flags and mode
    // 1, then the walk, then mode 0 and last the commit. Without a session, full stays true and
    // motion false.
    CDeviceSession* s = session();
    CProgressNotifier progress(m_image.Services());
    CTransferPart r(m_image, progress, all, true);
    // A first-series model in view leaves the full models' slots out.
    const bool full = !(s && s->IsCalyxFirstSeries(s->IsCurrentViewOnline()));
    const bool motion = s && s->IsCalyxSecondSeries(false);
    // Counted with the same full and motion the runner gets below, so that a complete walk ends at
    // the end of the bar.
    progress.SetRange(partSteps(Section::Up4, true, full, motion));
    progress.Show(true);

    m_image.PointCurrentAt(false);
    setModelFlags(false, false);
    SelectCalyxMode(kTransferMode);
    findModel(false);

    // The per-mode steps are given mode 0 although the device has been put in mode 1 for the walk.
    // The block is the offline image's.
    Runner run{*this, r, Section::Up4, kLiveMode, &CalyxBlock(m_image, false)};
    run.full = full;
    run.motion = motion;
    // A stopped walk leaves at once, ahead of the switch to mode 0 and the commit, so the settings
    // sent so far are not committed by this call.
    if (!run.Walk())
        return false;

    SelectCalyxMode(kLiveMode);
    // The device takes the written settings over only with the commit; one that could not even
    // be queued fails the upload.
    const bool committed = FinishCalyxUpload();
    // The commit has its own variable and has already run by now, so a failed Finish() cannot skip
    // it. Both have to succeed for the upload to count.
    return r.Finish() && committed;
}

bool CCalyxTransfers::DownloadCalyxSettings(bool all, bool online)
{
    CDeviceSession* s = session();
    // The model is judged for the side being filled, online or offline. Without a session the
    // device is taken as a full model without motion detection.
    const bool basic = s && s->IsCalyxFirstSeries(online);
    CProgressNotifier progress(m_image.Services());
    CTransferPart r(m_image, progress, all, false);
    const bool motion = s && s->IsCalyxSecondSeries(online);
    progress.SetRange(partSteps(Section::Down4, false, !basic, motion));
    progress.Show(true);

    // Makes the image being filled the current one before any step runs; the runner below gets the
    // block of that same image.
    m_image.PointCurrentAt(online);
    setModelFlags(online, false);
    SelectCalyxMode(kTransferMode);
    findModel(online);

    Runner run{*this, r, Section::Down4, kLiveMode, &CalyxBlock(m_image, online)};
    run.full = !basic;
    run.motion = motion;
    if (!run.Walk())
        return false;

    SelectCalyxMode(kLiveMode);
    const bool ok = r.Finish();
    // Set even when Finish() reports failed steps, since the walk reached its end and the image
    // holds what was read. A stopped walk returned earlier and leaves the mark as it was.
    m_image.m_bLoaded = 1;
    return ok;
}

// --- What a configuration file holds of the settings the transfers send -----------------------------

namespace {

// The longest texts the cameras keep: a mode's name, the camera's and the alarm text.
constexpr std::size_t kModeNameChars = 10;
// Characters without the terminating zero, which is how ConfigFileGaps::Text is also given its
// length for setting records (textSize - 1).
constexpr std::size_t kCalyxTextChars = 17;

// The name shown for a setting. An id of 0 or below, or a string resource that comes back empty,
// falls back to the row's stem, so a name is there even for rows without a caption.
CString captionOf(int caption, const char* stem)
{
    CString name = caption > 0 ? LoadStringById(UINT(caption)) : CString();
    return name.IsEmpty() ? CString(stem) : name;
}

// The field behind the Select flag of each row in one block (the type-4 block, a Plexa mode
// record or the Plexa's common part), by the row's shape, as the transfers' steps take it: a
// member named like the row's stem; an area's or a mask's value at flag + index.
#define VIMCO_GAP_MEMBER(Member, ...)                                                                       \
    if constexpr (requires { b.Member; }) {                                                                 \
        __VA_ARGS__;                                                                                        \
    }
// The member test is settled at compile time for each block type: a row whose member the block
// lacks adds no code there instead of failing to compile.
#define VIMCO_GAP_Mode(Stem) VIMCO_GAP_MEMBER(Stem, gaps.Field(flag, b.Stem, name))
#define VIMCO_GAP_Common VIMCO_GAP_Mode
#define VIMCO_GAP_Area VIMCO_GAP_Mode
#define VIMCO_GAP_ModeText(Stem) VIMCO_GAP_MEMBER(ModeName, gaps.Text(flag, b.ModeName, kModeNameChars, name))
#define VIMCO_GAP_Text(Stem) VIMCO_GAP_MEMBER(Stem, gaps.Text(flag, b.Stem, kCalyxTextChars, name))
#define VIMCO_GAP_AreaText VIMCO_GAP_Text
// Gives each element its own flag, in step with Runner::Flag: a row with flag 40 and three values
// is noted under 40, 41 and 42. The count comes from the array in the block.
#define VIMCO_GAP_EACH(Stem)                                                                                \
    VIMCO_GAP_MEMBER(Stem, for (int i = 0; i < int(std::size(b.Stem)); ++i) gaps.Field(flag + i, b.Stem[i], name))
#define VIMCO_GAP_AreaValue VIMCO_GAP_EACH
#define VIMCO_GAP_AreaRect VIMCO_GAP_EACH
#define VIMCO_GAP_MaskValue VIMCO_GAP_EACH
#define VIMCO_GAP_MaskRect VIMCO_GAP_EACH
// Register shapes have no field in the block, so nothing is noted for them.
#define VIMCO_GAP_NONE(Stem)
#define VIMCO_GAP_ModeReg VIMCO_GAP_NONE
#define VIMCO_GAP_Reg VIMCO_GAP_NONE
#define VIMCO_GAP_GetReg VIMCO_GAP_NONE
#define VIMCO_GAP_SetReg VIMCO_GAP_NONE
#define VIMCO_GAP_AreaReg VIMCO_GAP_NONE
// Which of the Plexa's parts a shape belongs to.
#define VIMCO_GAP_PART_Mode Section::PlexaMode
#define VIMCO_GAP_PART_ModeText Section::PlexaMode
#define VIMCO_GAP_PART_AreaValue Section::PlexaMode
#define VIMCO_GAP_PART_AreaRect Section::PlexaMode
#define VIMCO_GAP_PART_AreaText Section::PlexaMode
#define VIMCO_GAP_PART_Area Section::PlexaMode
#define VIMCO_GAP_PART_Common Section::PlexaCommon
#define VIMCO_GAP_PART_Text Section::PlexaCommon
#define VIMCO_GAP_PART_MaskValue Section::PlexaCommon
#define VIMCO_GAP_PART_MaskRect Section::PlexaCommon
// Up4 here means neither Plexa part. These shapes pass the test in noteBlock() for the type-4
// block alone, and there their macro is empty.
#define VIMCO_GAP_PART_ModeReg Section::Up4
#define VIMCO_GAP_PART_Reg Section::Up4
#define VIMCO_GAP_PART_GetReg Section::Up4
#define VIMCO_GAP_PART_SetReg Section::Up4
#define VIMCO_GAP_PART_AreaReg Section::Up4

// flagOf(row, part) gives the row's Select flag in the part's block (-1: none there).
template <class Block, class FlagOf>
void noteBlock(ConfigFileGaps& gaps, Block& b, Section part, FlagOf flagOf)
{
// For the type-4 block (part Up4) every row passes the first test, whatever its shape; for a Plexa
// part just the shapes belonging to it do. The flag is tested before the caption is loaded, so
// rows without a flag cost no string lookup.
#define VIMCO_GAP_ROW(Stem, shape, group, reg, sign, caption, ...)                                          \
    if (VIMCO_GAP_PART_##shape == part || part == Section::Up4) {                                          \
        const int flag = flagOf(xfer::kFlags[int(calyx::Key::Stem)]);                                       \
        if (flag >= 0) {                                                                                    \
            const CString name = captionOf(caption, #Stem);                                                 \
            VIMCO_GAP_##shape(Stem)                                                                         \
        }                                                                                                   \
    }
    VIMCO_CALYX_SETTINGS(VIMCO_GAP_ROW)
#undef VIMCO_GAP_ROW
}
#undef VIMCO_GAP_MEMBER
#undef VIMCO_GAP_Mode
#undef VIMCO_GAP_Common
#undef VIMCO_GAP_Area
#undef VIMCO_GAP_ModeText
#undef VIMCO_GAP_Text
#undef VIMCO_GAP_AreaText
#undef VIMCO_GAP_EACH
#undef VIMCO_GAP_AreaValue
#undef VIMCO_GAP_AreaRect
#undef VIMCO_GAP_MaskValue
#undef VIMCO_GAP_MaskRect
#undef VIMCO_GAP_NONE
#undef VIMCO_GAP_ModeReg
#undef VIMCO_GAP_Reg
#undef VIMCO_GAP_GetReg
#undef VIMCO_GAP_SetReg
#undef VIMCO_GAP_AreaReg
#undef VIMCO_GAP_PART_Mode
#undef VIMCO_GAP_PART_ModeText
#undef VIMCO_GAP_PART_AreaValue
#undef VIMCO_GAP_PART_AreaRect
#undef VIMCO_GAP_PART_AreaText
#undef VIMCO_GAP_PART_Area
#undef VIMCO_GAP_PART_Common
#undef VIMCO_GAP_PART_Text
#undef VIMCO_GAP_PART_MaskValue
#undef VIMCO_GAP_PART_MaskRect
#undef VIMCO_GAP_PART_ModeReg
#undef VIMCO_GAP_PART_Reg
#undef VIMCO_GAP_PART_GetReg
#undef VIMCO_GAP_PART_SetReg
#undef VIMCO_GAP_PART_AreaReg

} // namespace

void NoteCalyxFileFields(ConfigFileGaps& gaps, bool plexa)
{
    // The type-4 block and the Plexa's blocks are both members of this one family block, so plexa
    // has to match the device type the file was read for.
    CALYX_FAMILY_BLOCK& family = gaps.Area().CalyxFamily;
    if (!plexa) {
        noteBlock(gaps, family.Calyx, Section::Up4, [](const xfer::Flags& f) { return f.calyx; });
        return;
    }
    // Goes through every mode record, including record 0 of the live mode, and not just the stored
    // modes a bulk transfer moves.
    for (int mode = 0; mode < kPlexaModeRecords; ++mode)
        noteBlock(gaps, family.Plexa.Mode[mode], Section::PlexaMode, [mode](const xfer::Flags& f) {
            // The -1 has to be caught before ModeFlag, which would otherwise work out a flag
            // number from it that no longer reads as none.
            return f.plexa < 0 ? -1 : PlexaSelect::ModeFlag(mode, f.plexa);
        });
    noteBlock(gaps, family.Plexa.Common, Section::PlexaCommon, [](const xfer::Flags& f) { return f.plexa; });
}

// --- Plexa ------------------------------------------------------------------------------------------

bool CCalyxTransfers::UploadCalyxPlexaSettings(bool all, bool)
{
    m_image.PointCurrentAt(false);
    setModelFlags(false, true);
    findModel(false);
    // With six stored modes, 20 steps in a mode part and 15 in the common part the range is 6 * 20
    // + 1 + 15 = 136. The 1 is the r.Check() in UploadCalyxPlexaCommon.
    CProgressNotifier progress(m_image.Services());
    // Each stored mode, then the common part after its check of the current mode.
    progress.SetRange(kPlexaStoredModes * partSteps(Section::PlexaMode, true) + 1 + partSteps(Section::PlexaCommon, true));
    progress.Show(true);

    // The transfer selects each mode itself; a mode part that stops does not end the upload.
    bool ok = true;
    // The adapter's own mode selection stays off for the whole loop and comes back on before the
    // common part. Nothing returns in between, so a failed mode part cannot leave it off.
    SetCalyxModeSelection(false);
    for (int mode = kPlexaFirstStoredMode; mode <= kPlexaLastStoredMode; ++mode) {
        SelectCalyxMode(mode);
        // The call stands left of the &&, so each mode is sent even after an earlier one failed,
        // while ok remembers the failure.
        ok = UploadCalyxPlexaMode(progress, all, mode) && ok;
    }
    SetCalyxModeSelection(true);
    ok = UploadCalyxPlexaCommon(progress, all) && ok;
    progress.Show(false);
    // The commit runs even when a part failed, so the parts that did get through are taken over;
    // the result still reports the failure.
    const bool committed = FinishCalyxUpload();
    return ok && committed;
}

bool CCalyxTransfers::DownloadCalyxPlexaActiveSettings()
{
    // The online image is already the current one when a missing main window ends the call; flags,
    // progress bar and device mode are not touched in that case.
    m_image.PointCurrentAt(true);
    if (!hasMainWindow())
        return false;
    setModelFlags(true, true);
    CProgressNotifier progress(m_image.Services());
    // One mode part and the common part. There is no extra step for the current mode, because the
    // common download makes no check after reading it.
    progress.SetRange(partSteps(Section::PlexaMode, false) + partSteps(Section::PlexaCommon, false));
    progress.Show(true);
    findModel(true);

    SetCalyxModeSelection(false);
    SelectCalyxMode(kLiveMode);
    // Mode 0 is filled into record 0 of the online image. Passing true for all moves every setting
    // whatever the Select flags.
    bool ok = DownloadCalyxPlexaMode(progress, true, kLiveMode);
    SetCalyxModeSelection(true);
    ok = DownloadCalyxPlexaCommon(progress, true) && ok;
    progress.Show(false);
    m_image.m_bLoaded = 1;
    return ok;
}

bool CCalyxTransfers::DownloadCalyxPlexaSettings(bool all)
{
    CProgressNotifier progress(m_image.Services());
    progress.SetRange(kPlexaStoredModes * partSteps(Section::PlexaMode, false) + partSteps(Section::PlexaCommon, false));
    progress.Show(true);
    // DownloadCalyxPlexaMode and DownloadCalyxPlexaCommon write to the current image, so this line
    // is what sends the stored modes into the offline one.
    m_image.PointCurrentAt(false);
    setModelFlags(false, true);
    findModel(false);

    bool ok = true;
    SetCalyxModeSelection(false);
    for (int mode = kPlexaFirstStoredMode; mode <= kPlexaLastStoredMode; ++mode) {
        SelectCalyxMode(mode);
        ok = DownloadCalyxPlexaMode(progress, all, mode) && ok;
    }
    SetCalyxModeSelection(true);
    ok = DownloadCalyxPlexaCommon(progress, all) && ok;
    progress.Show(false);
    // Set whatever ok says: a part that stopped ends just itself, and the image keeps what the
    // others read.
    m_image.m_bLoaded = 1;
    return ok;
}

bool CCalyxTransfers::UploadCalyxPlexaMode(CProgressNotifier& progress, bool all, int mode)
{
    // The mode indexes the record array below, so a number outside 0 to kPlexaModeRecords - 1 is
    // refused before any step is made.
    if (mode < 0 || mode >= kPlexaModeRecords)
        return false;
    CTransferPart r(m_image, progress, all, true);
    // Takes its record from the offline image by name, not from the current one. The result of
    // Walk() is not needed, as Finish() gives the outcome of the part, stopped or not.
    Runner{*this, r, Section::PlexaMode, mode, nullptr, &PlexaBlock(m_image, false).Mode[mode]}.Walk();
    return r.Finish();
}

bool CCalyxTransfers::DownloadCalyxPlexaMode(CProgressNotifier& progress, bool all, int mode)
{
    if (mode < 0 || mode >= kPlexaModeRecords)
        return false;
    CTransferPart r(m_image, progress, all, false);
    // Fills the record of whichever image the caller made current: online for the live mode,
    // offline for the stored modes.
    Runner{*this, r, Section::PlexaMode, mode, nullptr, &currentPlexa().Mode[mode]}.Walk();
    return r.Finish();
}

bool CCalyxTransfers::UploadCalyxPlexaCommon(CProgressNotifier& progress, bool all)
{
    CTransferPart r(m_image, progress, all, true);
    PlexaCommon& c = currentPlexa().Common;

    // CurrentMode is read from the device into the block before the common settings go out. The
    // check after it takes the one extra progress step and ends the part early if the transfer has
    // stopped.
    GetCalyxCurrentMode(&c.CurrentMode);
    if (!r.Check())
        return r.Finish();
    // The flags of common rows do not depend on the mode, so kLiveMode here is just the value
    // handed to steps that ask for one.
    Runner{*this, r, Section::PlexaCommon, kLiveMode, nullptr, nullptr, &c}.Walk();
    return r.Finish();
}

bool CCalyxTransfers::DownloadCalyxPlexaCommon(CProgressNotifier& progress, bool all)
{
    CTransferPart r(m_image, progress, all, false);
    PlexaCommon& c = currentPlexa().Common;

    // Read before the walk as in the upload, but with no check of its own, so the download ranges
    // carry no extra step.
    GetCalyxCurrentMode(&c.CurrentMode);
    Runner{*this, r, Section::PlexaCommon, kLiveMode, nullptr, nullptr, &c}.Walk();
    return r.Finish();
}

// --- Registration ------------------------------------------------------------------------------------

namespace {

// Type 8 is the Plexa and any other type is treated as type 4. That holds because the family is
// registered for 4 and 8 alone; a further type would need its own branch in these functions.
void setDefaults(CConfigImage& image, int deviceType, bool online)
{
    CCalyxSteps steps(image);
    if (deviceType == 8)
        steps.SetCalyxPlexaDefaults(online);
    else
        steps.SetCalyxDefaults(online);
}

bool uploadAll(CConfigImage& image, int deviceType, bool all)
{
    CCalyxTransfers transfers(image);
    // The Plexa upload ignores its second argument and works from the offline image, so the false
    // has no effect.
    return deviceType == 8 ? transfers.UploadCalyxPlexaSettings(all, false) : transfers.UploadCalyxSettings(all);
}

bool downloadAll(CConfigImage& image, int deviceType, bool all, bool online)
{
    CCalyxTransfers transfers(image);
    // An online Plexa download drops the all argument, because reading the live settings takes
    // everything.
    if (deviceType == 8)
        return online ? transfers.DownloadCalyxPlexaActiveSettings() : transfers.DownloadCalyxPlexaSettings(all);
    return transfers.DownloadCalyxSettings(all, online);
}

void reportStepFailure(CConfigImage& image, int, int captionId, const CString& line)
{
    CCalyxSteps::ReportCalyxStepFailure(image, captionId, line);
}

// The registry is given the address of this table, so it has static lifetime instead of being
// built inside the registration function.
const CConfigImage::FamilyOps kCalyxOps{.setDefaults = setDefaults,
                                        .uploadAll = uploadAll,
                                        .downloadAll = downloadAll,
                                        .reportStepFailure = reportStepFailure};

} // namespace

// Both device types share one table of operations, and its functions tell them apart by the device
// type they are passed. The file block of the family is registered along with it.
void RegisterCalyxBinding(CDeviceRegistry& registry)
{
    registry.RegisterFamily({4, 8}, &kCalyxOps);
    RegisterCalyxFileBlock(registry);
}
