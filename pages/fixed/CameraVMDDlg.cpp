#include "pages/fixed/CameraVMDDlg.h"

#include "pages/engine/AreaSet.h"
#include "pages/engine/TablePage.h"
#include "pages/fixed/CameraValueTables.h"

#include "adapters/DeviceControl.h"

#include <string_view>

namespace {
// The area group takes the set-up group's room offline (the area set's anchor): hidden rows keep
// their places.
const PageDescriptor kPage{.title = IDS_VMD_3, .closesColumns = true, .keepsPlaces = true};
constexpr int kMinimumPollPeriod = 500;
const PageRule kOnline{.test = [](const CSettingsPage& p) { return p.Online(); }};
const PageRule kOffline{.test = [](const CSettingsPage& p) { return !p.Online(); }};

// The live level and the reset, online only: a row of their own (no setting; P: the ids' common part).
#define VIMCO_VMD_MOTION_ROW(P)                                                                                    \
    {.caption = {P##_MOTION_CAPTION, IDS_MOTION_4}, .report = ReportAs::Nothing, .extras = {P##_MOTION, P##_RESET}, \
     .shownWhen = kOnline}

// The area's rows (state, sensitivity, rectangle) have no descriptor: their field and Select flag
// follow the area chosen in the list (FieldOf, SelectByteOf, UploadRow).
const PageRow kRows[] = {
    // Off, Silent, OSD.
    {.setting = "VMDMode", .caption = {IDC_FIXED_VMD_MODE_CAPTION, IDS_VMD_MODE}, .kind = PageControl::List,
     .control = IDC_FIXED_VMD_MODE, .choices = {{0, IDS_OFF_18}, {1, IDS_SILENT_2}, {2, IDS_OSD_3}},
     .select = IDC_FIXED_VMD_MODE_SELECT, .at = CAMERA_SETTING(VMDMode), .report = ReportAs::Choice},
    // One Select box for the states of all four areas (the area set); the report lists them all.
    {.setting = "VMDAreaState", .caption = {IDC_FIXED_STATE_CAPTION, IDS_AREA_STATE}, .kind = PageControl::Pair,
     .control = IDC_FIXED_STATE_ON, .control2 = IDC_FIXED_STATE_OFF, .choices = camtables::kOnOff,
     .select = IDC_FIXED_STATE_SELECT, .report = ReportAs::Nothing},
    {.setting = "VMDAreaSensitivity", .caption = {IDC_FIXED_VMD_SENSITIVITY_CAPTION, IDS_SENSITIVITY},
     .kind = PageControl::Slider, .control = IDC_FIXED_VMD_SENSITIVITY, .range = {0, 127},
     .report = ReportAs::Nothing, .shownWhen = kOnline},
    VIMCO_VMD_MOTION_ROW(IDC_FIXED_VMD),
    // The rectangle: shown as text (online too), never written by the page; its caption and box offline.
    {.caption = {IDC_FIXED_VMD_SIZE_CAPTION, IDS_AREA_SIZE_3}, .select = IDC_FIXED_VMD_SIZE_SELECT,
     .report = ReportAs::Nothing, .shownWhen = kOffline},
};

// The reduced pages: the VMD mode as On/Off and the first area's sensitivity.
#define VIMCO_REDUCED_VMD_ROWS(P)                                                                                  \
    {.setting = "VMDMode", .caption = {P##_MODE_CAPTION, IDS_VMD_MODE}, .kind = PageControl::Pair,                  \
     .control = P##_MODE_ON, .control2 = P##_MODE_OFF, .choices = camtables::kOnOff, .select = P##_MODE_SELECT,     \
     .at = CAMERA_SETTING(VMDMode), .report = ReportAs::Choice},                                                   \
    {.setting = "VMDAreaSensitivity", .caption = {P##_SENSITIVITY_CAPTION, IDS_SENSITIVITY},                       \
     .kind = PageControl::Slider, .control = P##_SENSITIVITY, .range = {0, 127}, .report = ReportAs::Nothing,      \
     .shownWhen = kOnline},                                                                                        \
    VIMCO_VMD_MOTION_ROW(P),

const PageRow kMidRows[] = {VIMCO_REDUCED_VMD_ROWS(IDC_FIXED_MID_VMD)};
const PageRow kDNRows[] = {
    VIMCO_REDUCED_VMD_ROWS(IDC_FIXED_DN_VANTOR_VMD)
    // The first area's rectangle, offline only.
    {.caption = {IDC_FIXED_DN_VANTOR_VMD_SIZE_CAPTION, IDS_AREA_SIZE}, .select = IDC_FIXED_DN_VANTOR_VMD_SIZE_SELECT,
     .report = ReportAs::Nothing, .extras = {IDC_FIXED_DN_VANTOR_VMD_SIZE}, .shownWhen = kOffline},
};
#undef VIMCO_REDUCED_VMD_ROWS
#undef VIMCO_VMD_MOTION_ROW

const CCameraVMDDlg& vmd(const CSettingsPage& page) { return static_cast<const CCameraVMDDlg&>(page); }
// The camera's area editor edits the area it was opened for; a pad that drives no camera leaves
// the count as it is.
void closeMenu(CSettingsPage& page) { static_cast<CCameraVMDDlg&>(page).CloseCameraMenu(); }
const std::int32_t* areaRect(CSettingsPage& page, int area)
{
    return vmd(page).Settings() ? vmd(page).Mode().VMDArea[area] : nullptr;
}
bool areaLevel(CSettingsPage& page, int area, int& level)
{
    return page.View() && page.View()->Control().GetVMDAreaLevel(vmd(page).ModeIndex(), area, &level);
}
void sendReset(CSettingsPage& page, int area)
{
    if (page.View())
        page.View()->Control().SendVMDAreaCommand(vmd(page).ModeIndex(), area);
}
template <int Setting>
AreaFlag modeFlag(const CSettingsPage& page, int area)
{
    return {CameraSelect::ModeFlag(vmd(page).ModeIndex(), Setting) + area};
}
// The level, Reset and the set-up pad of a page (P: the ids' common part).
#define VIMCO_VMD_LIVE(P)                                                                                          \
    .levelBar = P##_MOTION, .level = areaLevel, .reset = {P##_RESET, IDS_RESET_3}, .sendReset = sendReset

// One box stands for the states (and one for the rectangles) of all four areas.
const AreaSet kFullAreas{
    .caption = {IDC_FIXED_AREA_LIST_CAPTION, IDS_AREA_SELECT},
    .list = IDC_FIXED_AREA_LIST,
    .count = kCameraMotionAreas,
    .leaveMenu = closeMenu,
    .group = {IDC_FIXED_VMD_SIZE_CAPTION, IDC_FIXED_VMD_SIZE, IDC_FIXED_VMD_SIZE_SELECT},
    .rect = areaRect,
    .anchor = {IDC_FIXED_STATE_CAPTION, IDC_FIXED_STATE_ON, IDC_FIXED_STATE_SELECT},
    .shift = CCameraPadPage::kAreaShift,
    .widen = 100,
    VIMCO_VMD_LIVE(IDC_FIXED_VMD),
    .boxes = {{IDC_FIXED_STATE_SELECT, modeFlag<CameraSelect::VMDAreaState>},
              {IDC_FIXED_VMD_SIZE_SELECT, modeFlag<CameraSelect::VMDArea>}},
};
const AreaSet kMidAreas{.leaveMenu = closeMenu, VIMCO_VMD_LIVE(IDC_FIXED_MID_VMD)};
// The first area's rectangle below the VMD mode, its box the first area's alone.
const AreaSet kDNAreas{
    .leaveMenu = closeMenu,
    .group = {IDC_FIXED_DN_VANTOR_VMD_SIZE_CAPTION, IDC_FIXED_DN_VANTOR_VMD_SIZE, IDC_FIXED_DN_VANTOR_VMD_SIZE_SELECT},
    .rect = areaRect,
    .anchor = {IDC_FIXED_DN_VANTOR_VMD_MODE_CAPTION, IDC_FIXED_DN_VANTOR_VMD_MODE_ON},
    .shift = CCameraPadPage::kAreaShift,
    .widen = 100,
    .boxBesideText = true,
    VIMCO_VMD_LIVE(IDC_FIXED_DN_VANTOR_VMD),
};
#undef VIMCO_VMD_LIVE

bool isSensitivity(const PageRow& row) { return row.setting && std::string_view(row.setting) == "VMDAreaSensitivity"; }
} // namespace

CCameraVMDDlg::Variant CCameraVMDDlg::VariantOf(int resourceId)
{
    switch (resourceId) {
    case IDD_FIXED_CAMERA_REDUCED_PAGES_291: return Variant::Mid;
    case IDD_FIXED_CAMERA_REDUCED_PAGES_443: return Variant::DN;
    default: return Variant::Full;
    }
}

// The pad and its caption on a page's template (P: the ids' common part).
#define VIMCO_VMD_PAD(P) {{P##_UP, P##_DOWN, P##_LEFT, P##_RIGHT, P##_CENTRE}, {P##_SETUP_CAPTION, IDS_SETUP_2}}
CCameraVMDDlg::PadOfPage CCameraVMDDlg::PadOf(Variant variant)
{
    switch (variant) {
    case Variant::Mid: return VIMCO_VMD_PAD(IDC_FIXED_MID_VMD);
    case Variant::DN: return VIMCO_VMD_PAD(IDC_FIXED_DN_VANTOR_VMD);
    case Variant::Full: break;
    }
    return VIMCO_VMD_PAD(IDC_FIXED_VMD);
}
#undef VIMCO_VMD_PAD

int CCameraVMDDlg::PollPeriodFromProfile(const IPageSession* session)
{
    return StoredPollPeriod(session, "VMDDelay", 1000, kMinimumPollPeriod);
}

// The reduced pages are this class on their templates, with their rows (REGISTER_TABLE_PAGE).
CCameraVMDDlg::CCameraVMDDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraPadPage(parent, name, resourceId, PadOf(VariantOf(resourceId))), m_variant(VariantOf(resourceId))
{
    SetDescriptor(kPage);
    SetRows(kRows);
    UseLivePoll("VMDDelay", 1000, kMinimumPollPeriod);
    UseAreaSet(m_variant == Variant::Mid ? kMidAreas : m_variant == Variant::DN ? kDNAreas : kFullAreas);
    if (m_variant == Variant::Mid)
        UseFirstSeriesModes();
    if (m_variant == Variant::DN) {
        // The page's tree is built for one model; its pad drives no other camera, an arrow holds its
        // key while the button is down. Its menu is left to the next page that drives the menu.
        m_bPadDrivesCamera = Caps().krm0465;
        Pad().SetArrowRule(CCameraKeyPad::ArrowRule::HeldUntilLetGo);
        UseKeyPad(Pad(), false);
    }
}

std::int32_t* CCameraVMDDlg::FieldOf(const PageRow& row)
{
    if (!Settings())
        return nullptr;
    if (row.control == IDC_FIXED_STATE_ON)
        return &Mode().VMDAreaState[ChosenArea()];
    if (isSensitivity(row))
        return &Mode().VMDSensitivity[ChosenArea()];
    return CCameraPadPage::FieldOf(row);
}

BYTE* CCameraVMDDlg::SelectByteOf(const PageRow& row)
{
    if (!SelectFlags())
        return nullptr;
    const int area = ChosenArea();
    if (row.select == IDC_FIXED_STATE_SELECT)
        return &SelectFlags()[CameraSelect::ModeFlag(ModeIndex(), CameraSelect::VMDAreaState + area)];
    if (row.select == IDC_FIXED_VMD_SIZE_SELECT || row.select == IDC_FIXED_DN_VANTOR_VMD_SIZE_SELECT)
        return &SelectFlags()[CameraSelect::ModeFlag(ModeIndex(), CameraSelect::VMDArea + area)];
    return CCameraPadPage::SelectByteOf(row);
}

bool CCameraVMDDlg::UploadRow(const PageRow& row, int value)
{
    if (row.control == IDC_FIXED_STATE_ON)
        return Camera().UploadCameraVMDAreaState(ModeIndex(), ChosenArea(), value);
    if (isSensitivity(row))
        return Camera().UploadCameraVMDSensitivity(ModeIndex(), ChosenArea(), value);
    return CCameraPadPage::UploadRow(row, value);
}

void CCameraVMDDlg::ReadFromDevice()
{
    if (!Settings())
        return;
    CCameraSteps steps = Camera();
    CAMERA_MODE_STRUCT& m = Mode();
    const int mode = ModeIndex();
    steps.DownloadCameraVMDMode(mode, m.VMDMode);
    // The rectangles are edited on the camera and never re-read here.
    const int areas = m_variant == Variant::DN ? 1 : kCameraMotionAreas;
    for (int area = 0; area < areas; ++area) {
        steps.DownloadCameraVMDAreaState(mode, area, m.VMDAreaState[area]);
        steps.DownloadCameraVMDSensitivity(mode, area, m.VMDSensitivity[area]);
    }
}

void CCameraVMDDlg::WriteReportLines(ReportContext& context)
{
    CFixedCameraPage::WriteReportLines(context);  // the VMD mode
    if (m_variant == Variant::Mid || !LineRule("VMDAreaState"))
        return;
    // In the words of the area-state pair (On 1, Off 0); another value as its number.
    PrintAreaTable(context, IDS_AREA_SELECT, IDS_AREA_STATE, m_variant == Variant::DN ? 1 : kCameraMotionAreas,
                   [this](int area) { return OnOffMarkup(Mode().VMDAreaState[area]); });
}

REGISTER_PAGE_CLASS(CCameraVMDDlg);
REGISTER_TABLE_PAGE(CCameraMidVMDDlg, CCameraVMDDlg, IDD_FIXED_CAMERA_REDUCED_PAGES_291, kPage, kMidRows);
REGISTER_TABLE_PAGE(CCameraDNVantorVMDDlg, CCameraVMDDlg, IDD_FIXED_CAMERA_REDUCED_PAGES_443, kPage, kDNRows);
