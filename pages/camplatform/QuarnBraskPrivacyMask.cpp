/*
 * Edits a camera's privacy masks one at a time, in either the fixed-camera or the Calyx settings
 * block. CurrentBinding picks the block and ShownMask the mask, and the rows' fields, their
 * uploads and the pad's menu number follow from these two at each call. A Rux camera on the
 * fixed-camera binding has its own mask count, a pattern for each mask, a mosaic and a second
 * outline line, and it reads a mask from the device when that mask is chosen; the other cameras
 * read the states of their masks together. Code that dereferences Camera() or Plexa() relies on
 * CurrentBinding having returned something other than None.
 */
#include "pages/camplatform/QuarnBraskPrivacyMask.h"

#include "pages/PageFactory.h"
#include "platform/win/Window.h"
#include "session/ConfigImage.h"

#include <algorithm>

namespace {
// Offline the coordinates stand below Mask Active (the area set's anchor); hidden rows keep their
// places.
const PageDescriptor kPage{.title = IDS_PRIVACY_MASK, .closesColumns = true, .keepsPlaces = true};
const PageRule kOffline{.test = [](const CSettingsPage& page) { return !page.Online(); }};
// The downcast is unchecked, so the rules and the area set in this file can serve only pages of
// this class. The const is cast away because some callbacks go on to ShowMask and ReadShownMask,
// which change the page.
CQuarnBraskPrivacyMask& masks(const CSettingsPage& page)
{
    return const_cast<CQuarnBraskPrivacyMask&>(static_cast<const CQuarnBraskPrivacyMask&>(page));
}
// The second line of the outline: the Rux 5085 family's masks have eight corners.
bool ruxCamera(const CSettingsPage& page)
{
    return masks(page).CurrentBinding() == CQuarnBraskPrivacyMask::Binding::Camera && masks(page).Rux();
}
const PageRule kSecondLine{.test = [](const CSettingsPage& p) { return !p.Online() && ruxCamera(p); }};
// Makes the box's control id part of the function's type, so each entry of the boxes list gets a
// plain function that needs to be told only the page and the mask.
template <UINT Box>
AreaFlag boxFlag(const CSettingsPage& page, int mask)
{
    return masks(page).FlagOf(Box, mask);
}

// The list shows one mask of the model at a time; the camera's menu of the shown mask edits its
// outline. One box stands for the state, and one for the outline, of every mask of the model; the
// boxes follow the flags of the shown mask (the rows name no setting: the engine keeps none of
// these flags).
const AreaSet kMasks{
    .caption = {IDC_PLATFORM_MASK_CAPTION, IDS_MASK_SELECT},
    .list = IDC_PLATFORM_MASK,
    .countOf = [](const CSettingsPage& page) { return masks(page).MaskCount(); },
    .chosen = [](const CSettingsPage& page) { return masks(page).ShownMask(); },
    .choose = [](CSettingsPage& page, int mask) { masks(page).ShowMask(mask); },
    // The Rux 5085 family reads the new mask (a failed read re-reads the page).
    .afterChoice = [](CSettingsPage& page) { return !page.Online() || !ruxCamera(page) || masks(page).ReadShownMask(true); },
    .group = {IDC_PLATFORM_SIZE_CAPTION, IDC_PLATFORM_SIZE, IDC_PLATFORM_SIZE_SELECT},
    .text2 = IDC_PLATFORM_SIZE2,
    .rect = [](CSettingsPage& page, int mask) { return masks(page).Outline(mask); },
    .rect2 = [](CSettingsPage& page, int mask) { return ruxCamera(page) ? masks(page).Outline(mask) + 4 : nullptr; },
    .anchor = {IDC_PLATFORM_ACTIVE_CAPTION, IDC_PLATFORM_ACTIVE_ON, IDC_PLATFORM_ACTIVE_SELECT},
    .shiftOf = [](const CSettingsPage& page) {
        // The shift is asked for by page because the model, and with it the layout, is known only
        // through the view.
        return ruxCamera(page) ? CQuarnBraskPrivacyMask::kSizeShiftRux : CQuarnBraskPrivacyMask::kSizeShift;
    },
    .secondShift = CQuarnBraskPrivacyMask::kSecondLineShift,
    .widen = CQuarnBraskPrivacyMask::kSizeWiden,
    .boxes = {{IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN_SELECT, boxFlag<IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN_SELECT>, false},
              {IDC_PLATFORM_ACTIVE_SELECT, boxFlag<IDC_PLATFORM_ACTIVE_SELECT>},
              {IDC_PLATFORM_MOSAIC_SELECT, boxFlag<IDC_PLATFORM_MOSAIC_SELECT>, false},
              {IDC_PLATFORM_SIZE_SELECT, boxFlag<IDC_PLATFORM_SIZE_SELECT>}},
    .boxesShowChosen = true,
};
} // namespace

// The hooks passed to the pad capture this and work out their answers when called, so the menu
// number follows the list: mask index 0 opens menu 2005, index 3 opens 2008.
CQuarnBraskPrivacyMask::CQuarnBraskPrivacyMask(CWnd* parent, const std::string& name, int resourceId)
    : CPlatformPadPage(parent, name, resourceId,
                       {IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_UP, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_DOWN,
                       IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_LEFT, IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_RIGHT,
                       IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_CENTRE},
                       {[this] { return CurrentBinding(); }, [this] { return 2005 + ShownMask(); },
                        // A mask menu of the Rux 5085 family takes five centre presses, the others three.
                        [this] { return CurrentBinding() == Binding::Camera && Rux() ? 5 : 3; }})
{
    // The rows' fields, Select flags and steps follow the binding and the shown mask (FieldOf,
    // UploadRow, the area set's boxes).
    static const PageRow kRows[] = {
        {.setting = "PrivacyZonePatterns",
         .caption = {IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN_CAPTION, IDS_PATTERN}, .kind = PageControl::List,
         .control = IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN,
         .choices = {{0, IDS_BLACK}, {1, IDS_GREY}, {2, IDS_WHITE}, {3, IDS_NOISE}},
         .select = IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN_SELECT, .report = ReportAs::Nothing},
        {.setting = "PrivacyMaskState", .caption = {IDC_PLATFORM_ACTIVE_CAPTION, IDS_MASK_ACTIVE},
         .kind = PageControl::Pair, .control = IDC_PLATFORM_ACTIVE_ON, .control2 = IDC_PLATFORM_ACTIVE_OFF,
         .choices = {{1, IDS_ON_3}, {0, IDS_OFF_16}}, .select = IDC_PLATFORM_ACTIVE_SELECT,
         .report = ReportAs::Nothing},
        {.setting = "PrivacyMosaic", .caption = {IDC_PLATFORM_MOSAIC_CAPTION, IDS_PRIVACY_MOSAIC},
         .kind = PageControl::Pair, .control = IDC_PLATFORM_MOSAIC_ON, .control2 = IDC_PLATFORM_MOSAIC_OFF,
         .choices = {{1, IDS_ON_3}, {0, IDS_OFF_16}}, .select = IDC_PLATFORM_MOSAIC_SELECT, .report = ReportAs::Nothing,
         .appliesWhen = {.test = ruxCamera}},
        // The coordinates: shown as text offline, never written by the page.
        {.caption = {IDC_PLATFORM_SIZE_CAPTION, IDS_PRIVACY_MASK_SIZE}, .select = IDC_PLATFORM_SIZE_SELECT,
         .report = ReportAs::Nothing, .extras = {IDC_PLATFORM_SIZE}, .shownWhen = kOffline},
        {.report = ReportAs::Nothing, .extras = {IDC_PLATFORM_SIZE2}, .shownWhen = kSecondLine},
    };
    SetRows(kRows);
    SetDescriptor(kPage);
    UseAreaSet(kMasks);
    m_pad.SetDoubleClickReleases(true);
}

// Once this body ends the object is no more than its base, and the pad's hooks, which call
// CurrentBinding and ShownMask through this, must not run again. The window is tested first
// because it may never have been created or may already be gone.
CQuarnBraskPrivacyMask::~CQuarnBraskPrivacyMask()
{
    // The window goes while the page is still this class, so that an open mask menu is closed.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

CQuarnBraskPrivacyMask::Binding CQuarnBraskPrivacyMask::CurrentBinding() const
{
    // Any result but None promises a settings area, so the other methods use Camera() and Plexa()
    // without testing them for null after checking the binding.
    if (!View() || !SettingsArea())
        return Binding::None;
    if (Caps().quarnVantor)
        return Binding::Camera;
    if (Caps().quarnCalyx)
        return Binding::Calyx;
    // A view with neither capability has no binding here, whereas CPlatformPolicy::CalyxBinding
    // counts a view without quarnVantor as Calyx.
    return Binding::None;
}

int CQuarnBraskPrivacyMask::MaskCount() const
{
    // Fixed cameras outside the Rux family share the Calyx count, and so does a page without a
    // binding. ShownMask, the list and the report take their limit from here.
    return CurrentBinding() == Binding::Camera && Rux() ? kCameraPrivacyMasks : kCalyxPrivacyMasks;
}

std::int32_t* CQuarnBraskPrivacyMask::maskIndexField() const
{
    // Each binding keeps its own index inside its settings block, so the shown mask belongs to the
    // configuration and not to the window.
    switch (CurrentBinding()) {
    case Binding::Camera: return &Camera()->SelectedPrivacyMask;
    case Binding::Calyx: return &Plexa()->Common.PrivacyMaskIndex;
    default: return nullptr;
    }
}

int CQuarnBraskPrivacyMask::ShownMask() const
{
    // A stored -1 reads as 0 and a number at or past MaskCount() reads as the last mask, so the
    // result can index the per-mask arrays. The stored number itself is not corrected.
    const std::int32_t* index = maskIndexField();
    // The index is the page's own, but a block may come with anything in it.
    return index ? std::clamp(int(*index), 0, MaskCount() - 1) : 0;
}

void CQuarnBraskPrivacyMask::ShowMask(int mask)
{
    // Stored as given, since ShownMask limits the index when it is read. Without a binding nothing
    // is stored and the shown mask stays 0.
    if (std::int32_t* index = maskIndexField())
        *index = std::int32_t(mask);
}

const std::int32_t* CQuarnBraskPrivacyMask::Outline(int mask) const
{
    // The mask is not checked here and must lie below MaskCount(). The result points at the first
    // number of that mask's outline; on a Rux camera the area set takes the second line from the
    // fifth number on.
    switch (CurrentBinding()) {
    case Binding::Camera: return Camera()->PrivacyMaskOutline[mask];
    case Binding::Calyx: return Plexa()->Common.PrivacyMaskPosition[mask];
    default: return nullptr;
    }
}

std::int32_t* CQuarnBraskPrivacyMask::activeField(int mask) const
{
    // The mask is not checked here either; ShownMask and the report's loop over MaskCount() supply
    // it.
    switch (CurrentBinding()) {
    case Binding::Camera: return &Camera()->PrivacyMask[mask];
    case Binding::Calyx: return &Plexa()->Common.PrivacyMask[mask];
    default: return nullptr;
    }
}

std::int32_t* CQuarnBraskPrivacyMask::FieldOf(const PageRow& row)
{
    // Rows are told apart by their first control, so for a pair of buttons the On button stands
    // for the whole row. Giving a row another control means changing the tests here and in
    // UploadRow together.
    const Binding binding = CurrentBinding();
    if (binding == Binding::None)
        return nullptr;
    const int m = ShownMask();
    if (row.control == IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN) {
        if (binding == Binding::Calyx)
            return &Plexa()->Common.PrivacyZonePatterns;
        // A Rux camera has a pattern for each mask; on the others one pattern serves all masks,
        // and changing it under one mask changes what the rest show.
        return Rux() ? &Camera()->PrivacyZonePatternsArea[m] : &Camera()->PrivacyZonePatterns;
    }
    if (row.control == IDC_PLATFORM_ACTIVE_ON)
        return activeField(m);
    if (row.control == IDC_PLATFORM_MOSAIC_ON && binding == Binding::Camera)
        return &Camera()->PrivacyMosaic[m];
    // Null tells that the row has no value here: the coordinate rows, and the mosaic on the Calyx
    // binding.
    return nullptr;
}

bool CQuarnBraskPrivacyMask::UploadRow(const PageRow& row, int value)
{
    // Makes the same choices as FieldOf, so that the value sent to the camera and the field that
    // keeps it belong to the same mask. With nothing to send the answer is true, which counts as
    // success.
    const Binding binding = CurrentBinding();
    if (binding == Binding::None)
        return true;
    const int m = ShownMask();
    if (row.control == IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN) {
        if (binding == Binding::Calyx)
            return CCalyxSteps(Image()).UploadCalyxPrivacyZonePatterns(value);
        CCameraSteps steps(Image());
        return Rux() ? steps.UploadCameraPrivacyZonePatternsAreaAt(m, value) : steps.UploadCameraPrivacyZonePatterns(value);
    }
    // The Calyx step takes the value first and the mask second, the camera step the other way
    // round. Both are plain ints, so the compiler would not notice a swap.
    if (row.control == IDC_PLATFORM_ACTIVE_ON)
        return binding == Binding::Calyx ? CCalyxSteps(Image()).UploadCalyxPrivacyMask(value, m)
                                         : CCameraSteps(Image()).UploadCameraPrivacyMaskAt(m, value);
    if (row.control == IDC_PLATFORM_MOSAIC_ON && binding == Binding::Camera)
        return CCameraSteps(Image()).UploadCameraPrivacyMosaicAt(m, value);
    return true;
}

// ---- Select flags -------------------------------------------------------------------------------

AreaFlag CQuarnBraskPrivacyMask::FlagOf(UINT box, int mask) const
{
    // In flags that go by mask, the second number equals the distance from one mask to the next.
    // For mask index 2 the active box gives PrivacyMask + 8 with 4 on the fixed-camera binding,
    // and PrivacyMask + 2 with 1 on Calyx.
    switch (CurrentBinding()) {
    case Binding::Camera:
        switch (box) {
        case IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN_SELECT:
            // Follows the field FieldOf picks: a flag place for each mask on a Rux camera, one
            // shared place otherwise.
            return {Rux() ? CameraSelect::PrivacyZonePatternsArea + 4 * mask : CameraSelect::PrivacyZonePatterns, 4};
        case IDC_PLATFORM_ACTIVE_SELECT: return {CameraSelect::PrivacyMask + 4 * mask, 4};
        // The mosaic value is kept for each mask, but its flag place is the same for all of them,
        // so the mask plays no part here.
        case IDC_PLATFORM_MOSAIC_SELECT: return {CameraSelect::PrivacyMosaic, 4};
        case IDC_PLATFORM_SIZE_SELECT: return {CameraSelect::PrivacyMaskOutline + 4 * mask, 4};
        default: break;
        }
        break;
    case Binding::Calyx:
        switch (box) {
        case IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN_SELECT: return {PlexaSelect::PrivacyZonePatterns, 1};
        case IDC_PLATFORM_ACTIVE_SELECT: return {PlexaSelect::PrivacyMask + mask, 1};
        case IDC_PLATFORM_SIZE_SELECT: return {PlexaSelect::PrivacyMaskPosition + mask, 1};
        default: break;
        }
        break;
    case Binding::None: break;
    }
    // An empty flag answers for a box the binding does not have, such as the mosaic on Calyx, and
    // for a page without a binding.
    return {};
}

// ---- Showing -------------------------------------------------------------------------------------

void CQuarnBraskPrivacyMask::BindOtherControls()
{
    m_pad.Bind(IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_SETUP_CAPTION, IDS_SETUP_5);
}

BOOL CQuarnBraskPrivacyMask::OnInitDialog()
{
    // The page always opens on mask 1.
    ShowMask(0);
    // Comes after ShowMask(0), so that whatever the base fills in already takes the fields and
    // flags of the first mask and not of the index the block came with.
    CPlatformPadPage::OnInitDialog();
    return TRUE;
}

void CQuarnBraskPrivacyMask::ArrangeGroups()
{
    // The pad drives the shown mask's menu: only while that mask is active, and online.
    m_pad.Show(Online() && maskActive());
    if (m_hWnd)
        Invalidate();  // the disc behind the pad follows the pad
}

// ---- Changes and reads -------------------------------------------------------------------------

bool CQuarnBraskPrivacyMask::ReadShownMask(bool stopAtFailure)
{
    // Camera() is dereferenced without a test, so the caller must have found the fixed-camera
    // binding first, as the area set does through ruxCamera and ReadFromDevice through its first
    // branch.
    CCameraSteps steps(Image());
    CAMERA_SETTINGS_STRUCT& c = *Camera();
    const int m = ShownMask();
    bool ok = true;
    // A read that fails leaves its value as it was.
    auto read = [&](std::int32_t& field, bool (CCameraSteps::*down)(int, int&)) {
        // With stopAtFailure the first failed read makes the later ones skip the device. Without
        // it each value is tried, and ok only remembers that something failed.
        if ((ok || !stopAtFailure) && !ReadInto(field, [&](int& v) { return (steps.*down)(m, v); }))
            ok = false;
    };
    read(c.PrivacyZonePatternsArea[m], &CCameraSteps::DownloadCameraPrivacyZonePatternsAreaAt);
    read(c.PrivacyMosaic[m], &CCameraSteps::DownloadCameraPrivacyMosaicAt);
    read(c.PrivacyMask[m], &CCameraSteps::DownloadCameraPrivacyMaskAt);
    if (!ok && stopAtFailure)
        return false;
    // The outline is read into a copy, so a read that fails halfway cannot leave a mixture of old
    // and new corners in the settings. The copy starts from the stored numbers, so those the read
    // does not set keep their value.
    int outline[8];
    std::copy(std::begin(c.PrivacyMaskOutline[m]), std::end(c.PrivacyMaskOutline[m]), outline);
    if (!steps.DownloadCameraPrivacyMaskPolygon(m, outline))
        return false;
    std::copy(std::begin(outline), std::end(outline), c.PrivacyMaskOutline[m]);
    // Can be false although the outline was stored, when an earlier value failed and stopAtFailure
    // is off.
    return ok;
}

void CQuarnBraskPrivacyMask::ReadFromDevice()
{
    const Binding binding = CurrentBinding();
    // A Rux camera is read for the shown mask alone, since choosing another mask in the list reads
    // that one in turn. The other two branches read the state of each mask here, because a new
    // choice there brings no read of its own.
    if (binding == Binding::Camera && Rux()) {
        ReadShownMask(false);
    } else if (binding == Binding::Camera) {
        CCameraSteps steps(Image());
        CAMERA_SETTINGS_STRUCT& c = *Camera();
        // Failed reads are passed over: ReadInto keeps the old value and the next read goes ahead.
        // The outlines are not read in this branch or the next; their rows are shown only offline.
        ReadInto(c.PrivacyZonePatterns, [&](int& v) { return steps.DownloadCameraPrivacyZonePatterns(v); });
        for (int mask = 0; mask < kCalyxPrivacyMasks; ++mask)
            ReadInto(c.PrivacyMask[mask], [&](int& v) { return steps.DownloadCameraPrivacyMaskAt(mask, v); });
    } else if (binding == Binding::Calyx) {
        // The Calyx reads take a pointer to the value first and the mask second, unlike the camera
        // reads above.
        CCalyxSteps steps(Image());
        PlexaCommon& c = Plexa()->Common;
        ReadInto(c.PrivacyZonePatterns, [&](int& v) { return steps.DownloadCalyxPrivacyZonePatterns(&v); });
        for (int mask = 0; mask < kCalyxPrivacyMasks; ++mask)
            ReadInto(c.PrivacyMask[mask], [&](int& v) { return steps.DownloadCalyxPrivacyMask(&v, mask); });
    }
}

bool CQuarnBraskPrivacyMask::maskActive() const
{
    // Without a binding there is no field and the mask counts as inactive, which keeps the pad
    // hidden; any number but 0 counts as active.
    const std::int32_t* active = activeField(ShownMask());
    return active && *active != 0;
}

// ---- Report --------------------------------------------------------------------------------------

void CQuarnBraskPrivacyMask::WriteReportLines(ReportContext& context)
{
    const Binding binding = CurrentBinding();
    // The rule of the pattern row decides for the whole report, the table of mask states included.
    // Leaving on None is also what allows the blocks and activeField to be dereferenced below.
    if (binding == Binding::None || !LineRule("PrivacyZonePatterns"))
        return;
    const int count = MaskCount();
    // What the page edits: one pattern for all masks, or on the Rux 5085 family one per mask; the
    // state of every mask of the model.
    if (binding == Binding::Camera && Rux()) {
        PrintAreaTable(context, IDS_MASK_SELECT, IDS_PATTERN, count, [this](int mask) {
            return ChoiceMarkup(*RowOf(IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN), Camera()->PrivacyZonePatternsArea[mask]);
        });
    } else {
        // The Rux case is handled above, so a fixed camera that gets here has the one shared
        // pattern.
        const int pattern = binding == Binding::Camera ? Camera()->PrivacyZonePatterns : Plexa()->Common.PrivacyZonePatterns;
        PrintChoice(context, IDS_PATTERN, *RowOf(IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN), pattern);
    }
    // Printed from the stored fields for each mask up to the model's count, not just for the one
    // the list shows.
    PrintAreaTable(context, IDS_MASK_SELECT, IDS_MASK_ACTIVE, count,
                   [this](int mask) { return ChoiceMarkup(*RowOf(IDC_PLATFORM_ACTIVE_ON), *activeField(mask)); });
}

REGISTER_PAGE_CLASS(CQuarnBraskPrivacyMask);
