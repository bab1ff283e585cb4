#include "pages/camplatform/QuarnBraskPrivacyMask.h"

#include "pages/PageFactory.h"
#include "platform/win/Window.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTComboBox.h"

#include <algorithm>
#include <cstring>

namespace {
// Offline the coordinates stand below Mask Active (arrangeSizeGroup); hidden rows keep their places.
const PageDescriptor kPage{.title = IDS_PRIVACY_MASK, .closesColumns = true, .keepsPlaces = true};
const PageRule kOffline{.test = [](const CSettingsPage& page) { return !page.Online(); }};
// The second line of the outline: the Rux 5085 family's masks have eight corners.
bool ruxCamera(const CSettingsPage& p)
{
    const auto& page = static_cast<const CQuarnBraskPrivacyMask&>(p);
    return page.CurrentBinding() == CQuarnBraskPrivacyMask::Binding::Camera && page.Rux();
}
const PageRule kSecondLine{.test = [](const CSettingsPage& p) { return !p.Online() && ruxCamera(p); }};
} // namespace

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
    // UploadRow, setSelectFlags).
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
    m_pad.SetDoubleClickReleases(true);
}

CQuarnBraskPrivacyMask::~CQuarnBraskPrivacyMask()
{
    // The window goes while the page is still this class, so that an open mask menu is closed.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

CQuarnBraskPrivacyMask::Binding CQuarnBraskPrivacyMask::CurrentBinding() const
{
    if (!View() || !SettingsArea())
        return Binding::None;
    if (Caps().quarnVantor)
        return Binding::Camera;
    if (Caps().quarnCalyx)
        return Binding::Calyx;
    return Binding::None;
}

int CQuarnBraskPrivacyMask::MaskCount() const
{
    return CurrentBinding() == Binding::Camera && Rux() ? kCameraPrivacyMasks : kCalyxPrivacyMasks;
}

std::int32_t* CQuarnBraskPrivacyMask::maskIndexField() const
{
    switch (CurrentBinding()) {
    case Binding::Camera: return &Camera()->SelectedPrivacyMask;
    case Binding::Calyx: return &Plexa()->Common.PrivacyMaskIndex;
    default: return nullptr;
    }
}

int CQuarnBraskPrivacyMask::ShownMask() const
{
    const std::int32_t* index = maskIndexField();
    // The index is the page's own, but a block may come with anything in it.
    return index ? std::clamp(int(*index), 0, MaskCount() - 1) : 0;
}

std::int32_t* CQuarnBraskPrivacyMask::activeField(int mask) const
{
    switch (CurrentBinding()) {
    case Binding::Camera: return &Camera()->PrivacyMask[mask];
    case Binding::Calyx: return &Plexa()->Common.PrivacyMask[mask];
    default: return nullptr;
    }
}

std::int32_t* CQuarnBraskPrivacyMask::FieldOf(const PageRow& row)
{
    const Binding binding = CurrentBinding();
    if (binding == Binding::None)
        return nullptr;
    const int m = ShownMask();
    if (row.control == IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN) {
        if (binding == Binding::Calyx)
            return &Plexa()->Common.PrivacyZonePatterns;
        return Rux() ? &Camera()->PrivacyZonePatternsArea[m] : &Camera()->PrivacyZonePatterns;
    }
    if (row.control == IDC_PLATFORM_ACTIVE_ON)
        return activeField(m);
    if (row.control == IDC_PLATFORM_MOSAIC_ON && binding == Binding::Camera)
        return &Camera()->PrivacyMosaic[m];
    return nullptr;
}

bool CQuarnBraskPrivacyMask::UploadRow(const PageRow& row, int value)
{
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
    if (row.control == IDC_PLATFORM_ACTIVE_ON) {
        // The camera takes no setting while the mask's menu is open.
        m_pad.LeaveMenu();
        return binding == Binding::Calyx ? CCalyxSteps(Image()).UploadCalyxPrivacyMask(value, m)
                                         : CCameraSteps(Image()).UploadCameraPrivacyMaskAt(m, value);
    }
    if (row.control == IDC_PLATFORM_MOSAIC_ON && binding == Binding::Camera)
        return CCameraSteps(Image()).UploadCameraPrivacyMosaicAt(m, value);
    return true;
}

// ---- Select flags -------------------------------------------------------------------------------

CQuarnBraskPrivacyMask::Flag CQuarnBraskPrivacyMask::flagOf(UINT box, int mask) const
{
    switch (CurrentBinding()) {
    case Binding::Camera:
        switch (box) {
        case IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN_SELECT:
            return {Rux() ? CameraSelect::PrivacyZonePatternsArea + 4 * mask : CameraSelect::PrivacyZonePatterns, 4};
        case IDC_PLATFORM_ACTIVE_SELECT: return {CameraSelect::PrivacyMask + 4 * mask, 4};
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
    return {};
}

bool CQuarnBraskPrivacyMask::selectFlagOf(UINT box)
{
    const Flag flag = flagOf(box, ShownMask());
    const BYTE* flags = SelectFlags();
    if (!flags || flag.width == 0 || flag.position < 0 || flag.position + flag.width > kConfigSelectFlagCount)
        return false;
    std::int32_t word = 0;
    std::memcpy(&word, flags + flag.position, std::size_t(flag.width));
    return word != 0;
}

void CQuarnBraskPrivacyMask::setSelectFlags(UINT box, bool selected)
{
    BYTE* flags = SelectFlags();
    // One box stands for the state, and one for the outline, of every mask of the model.
    const bool everyMask = box == IDC_PLATFORM_ACTIVE_SELECT || box == IDC_PLATFORM_SIZE_SELECT;
    const int first = everyMask ? 0 : ShownMask();
    const int last = everyMask ? MaskCount() - 1 : first;
    for (int mask = first; mask <= last; ++mask) {
        const Flag flag = flagOf(box, mask);
        if (!flags || flag.width == 0 || flag.position < 0 || flag.position + flag.width > kConfigSelectFlagCount)
            return;
        const std::int32_t word = selected ? 1 : 0;
        if (flag.width == 1)
            flags[flag.position] = BYTE(word);
        else
            std::memcpy(flags + flag.position, &word, sizeof word);
    }
}

LRESULT CQuarnBraskPrivacyMask::OnSettingChanged(UINT controlId, LPARAM value)
{
    if (controlId == IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN_SELECT || controlId == IDC_PLATFORM_ACTIVE_SELECT || controlId == IDC_PLATFORM_MOSAIC_SELECT ||
        controlId == IDC_PLATFORM_SIZE_SELECT) {
        // The Select column is the offline configuration's; nothing goes to the device.
        if (Online())
            return 0;
        MarkModified();
        CCheckboxWrapper* box = SelectBox(controlId);
        setSelectFlags(controlId, box ? box->GetCheck() != FALSE : value != 0);
        return 0;
    }
    return CPlatformPadPage::OnSettingChanged(controlId, value);
}

// ---- Showing -------------------------------------------------------------------------------------

void CQuarnBraskPrivacyMask::BindOtherControls()
{
    AddCaption(IDC_PLATFORM_MASK_CAPTION, IDS_MASK_SELECT);
    CComboWrapper& masks = AddList(IDC_PLATFORM_MASK, {});
    for (int mask = 1; mask <= MaskCount(); ++mask)
        masks.AddString(std::to_string(mask).c_str());
    m_pad.Bind(IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_SETUP_CAPTION, IDS_SETUP_5);
}

BOOL CQuarnBraskPrivacyMask::OnInitDialog()
{
    // The page always opens on mask 1.
    if (std::int32_t* index = maskIndexField())
        *index = 0;
    CPlatformPadPage::OnInitDialog();
    return TRUE;
}

void CQuarnBraskPrivacyMask::arrangeSizeGroup()
{
    // Below the Mask Active row, in the page's client pixels.
    const int dy = Rux() && CurrentBinding() == Binding::Camera ? kSizeShiftRux : kSizeShift;
    CRect heading = ControlRect(IDC_PLATFORM_ACTIVE_CAPTION);
    CRect on = ControlRect(IDC_PLATFORM_ACTIVE_ON);
    CRect box = ControlRect(IDC_PLATFORM_ACTIVE_SELECT);
    CRect second = on;
    heading.OffsetRect(0, dy);
    on.OffsetRect(0, dy);
    on.right += kSizeWiden;
    box.OffsetRect(0, dy);
    second.OffsetRect(0, kSecondLineShift);
    second.right += kSizeWiden;
    MoveControl(IDC_PLATFORM_SIZE_CAPTION, heading);
    MoveControl(IDC_PLATFORM_SIZE, on);
    MoveControl(IDC_PLATFORM_SIZE_SELECT, box);
    MoveControl(IDC_PLATFORM_SIZE2, second);
}

void CQuarnBraskPrivacyMask::ArrangeGroups()
{
    const Binding binding = CurrentBinding();
    const int m = ShownMask();
    const bool rux = binding == Binding::Camera && Rux();
    if (CComboWrapper* masks = List(IDC_PLATFORM_MASK); masks && masks->Ctrl())
        masks->Ctrl()->SelectByItemData(m);

    if (m_hWnd && binding != Binding::None) {
        const std::int32_t* c = binding == Binding::Camera ? Camera()->PrivacyMaskOutline[m] : Plexa()->Common.PrivacyMaskPosition[m];
        CString text;
        text.Format("(%d,%d) - (%d,%d)", c[0], c[1], c[2], c[3]);
        SetDlgItemText(IDC_PLATFORM_SIZE, text.c_str());
        if (rux) {
            text.Format("(%d,%d) - (%d,%d)", c[4], c[5], c[6], c[7]);
            SetDlgItemText(IDC_PLATFORM_SIZE2, text.c_str());
        }
    }
    if (!Online())
        arrangeSizeGroup();

    // The boxes follow the flags of the shown mask (the rows name no setting: the engine keeps none
    // of these flags); a setting the model switches off shows a greyed tick.
    for (const PageRow& row : Rows())
        if (CCheckboxWrapper* box = SelectBox(row.select))
            box->SetCheck((selectFlagOf(row.select) && State(row) != 0) || (Found(row) && State(row) == 0));

    // The pad drives the shown mask's menu: only while that mask is active, and online.
    m_pad.Show(Online() && PadShown());
    if (m_hWnd)
        Invalidate();  // the disc behind the pad follows the pad
}

// ---- Changes and reads -------------------------------------------------------------------------

bool CQuarnBraskPrivacyMask::readShownMask(bool stopAtFailure)
{
    CCameraSteps steps(Image());
    CAMERA_SETTINGS_STRUCT& c = *Camera();
    const int m = ShownMask();
    bool ok = true;
    // A read that fails leaves its value as it was.
    auto read = [&](std::int32_t& field, bool (CCameraSteps::*down)(int, int&)) {
        if ((ok || !stopAtFailure) && !ReadInto(field, [&](int& v) { return (steps.*down)(m, v); }))
            ok = false;
    };
    read(c.PrivacyZonePatternsArea[m], &CCameraSteps::DownloadCameraPrivacyZonePatternsAreaAt);
    read(c.PrivacyMosaic[m], &CCameraSteps::DownloadCameraPrivacyMosaicAt);
    read(c.PrivacyMask[m], &CCameraSteps::DownloadCameraPrivacyMaskAt);
    if (!ok && stopAtFailure)
        return false;
    int outline[8];
    std::copy(std::begin(c.PrivacyMaskOutline[m]), std::end(c.PrivacyMaskOutline[m]), outline);
    if (!steps.DownloadCameraPrivacyMaskPolygon(m, outline))
        return false;
    std::copy(std::begin(outline), std::end(outline), c.PrivacyMaskOutline[m]);
    return ok;
}

bool CQuarnBraskPrivacyMask::OnOtherControl(UINT controlId, LPARAM value, bool& failed)
{
    if (controlId != IDC_PLATFORM_MASK)
        return false;
    std::int32_t* index = maskIndexField();
    if (index && value >= 0 && value < MaskCount()) {
        *index = std::int32_t(value);
        if (Online() && CurrentBinding() == Binding::Camera && Rux() && !readShownMask(true))
            failed = true;  // the re-read of the page follows
    }
    m_pad.LeaveMenu();
    UpdateControlLayout();
    return true;
}

void CQuarnBraskPrivacyMask::ReadFromDevice()
{
    const Binding binding = CurrentBinding();
    if (binding == Binding::Camera && Rux()) {
        readShownMask(false);
    } else if (binding == Binding::Camera) {
        CCameraSteps steps(Image());
        CAMERA_SETTINGS_STRUCT& c = *Camera();
        ReadInto(c.PrivacyZonePatterns, [&](int& v) { return steps.DownloadCameraPrivacyZonePatterns(v); });
        for (int mask = 0; mask < kCalyxPrivacyMasks; ++mask)
            ReadInto(c.PrivacyMask[mask], [&](int& v) { return steps.DownloadCameraPrivacyMaskAt(mask, v); });
    } else if (binding == Binding::Calyx) {
        CCalyxSteps steps(Image());
        PlexaCommon& c = Plexa()->Common;
        ReadInto(c.PrivacyZonePatterns, [&](int& v) { return steps.DownloadCalyxPrivacyZonePatterns(&v); });
        for (int mask = 0; mask < kCalyxPrivacyMasks; ++mask)
            ReadInto(c.PrivacyMask[mask], [&](int& v) { return steps.DownloadCalyxPrivacyMask(&v, mask); });
    }
}

bool CQuarnBraskPrivacyMask::PadShown()
{
    const std::int32_t* active = activeField(ShownMask());
    return active && *active != 0;
}

// ---- Report --------------------------------------------------------------------------------------

void CQuarnBraskPrivacyMask::WriteReportLines(ReportContext& context)
{
    const Binding binding = CurrentBinding();
    if (binding == Binding::None || !LineRule("PrivacyZonePatterns"))
        return;
    const int count = MaskCount();
    const char* s6 = context.pageHeadingStart.c_str();
    const char* s7 = context.pageHeadingEnd.c_str();
    // What the page edits: one pattern for all masks, or on the Rux 5085 family one per mask; the
    // state of every mask of the model.
    if (binding == Binding::Camera && Rux()) {
        Print(context, "%s%r$al$u$t%s%r%s", s6, IDS_MASK_SELECT, s6, IDS_PATTERN, s7);
        for (int mask = 0; mask < count; ++mask)
            Print(context, "%d$t%s$n", mask + 1,
                ChoiceMarkup(*RowOf(IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN),
                Camera()->PrivacyZonePatternsArea[mask]).c_str());
    } else {
        const int pattern = binding == Binding::Camera ? Camera()->PrivacyZonePatterns : Plexa()->Common.PrivacyZonePatterns;
        PrintChoice(context, IDS_PATTERN, *RowOf(IDC_PLATFORM_QUARN_BRASK_PRIVACY_MASK_PATTERN), pattern);
    }
    Print(context, "%s%r$al$u$t%s%r%s", s6, IDS_MASK_SELECT, s6, IDS_MASK_ACTIVE, s7);
    for (int mask = 0; mask < count; ++mask)
        Print(context, "%d$t%s$n", mask + 1, ChoiceMarkup(*RowOf(IDC_PLATFORM_ACTIVE_ON), *activeField(mask)).c_str());
}

REGISTER_PAGE_CLASS(CQuarnBraskPrivacyMask);
