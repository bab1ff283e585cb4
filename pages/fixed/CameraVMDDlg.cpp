#include "pages/fixed/CameraVMDDlg.h"

#include "pages/engine/TablePage.h"
#include "pages/fixed/CameraValueTables.h"

#include "adapters/DeviceControl.h"
#include "ui-klt/controls/KLTProgressBar.h"

namespace {
// The area group takes the set-up group's room offline (PlaceAreaGroupOffline): hidden rows keep
// their places.
const PageDescriptor kPage{.title = IDS_VMD_3, .closesColumns = true, .keepsPlaces = true};
constexpr int kMinimumPollPeriod = 500;
const PageRule kOnline{.test = [](const CSettingsPage& p) { return p.Online(); }};
const PageRule kOffline{.test = [](const CSettingsPage& p) { return !p.Online(); }};
} // namespace

namespace {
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
    // One Select box for the states of all four areas (OnSettingChanged); the report lists them all.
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
} // namespace

// A page's controls by their ids' common part P (mode: the VMD mode's first value control).
#define VIMCO_VMD_IDS(P, mode, sizeCaption, size, sizeSelect)                                                     \
    {P##_MODE_CAPTION, mode, sizeCaption, size, sizeSelect, P##_SETUP_CAPTION, P##_MOTION, P##_SENSITIVITY,       \
     P##_RESET, {P##_UP, P##_DOWN, P##_LEFT, P##_RIGHT, P##_CENTRE}}

CCameraVMDDlg::Variant CCameraVMDDlg::VariantOf(int resourceId)
{
    switch (resourceId) {
    case IDD_FIXED_CAMERA_REDUCED_PAGES_291: return Variant::Mid;
    case IDD_FIXED_CAMERA_REDUCED_PAGES_443: return Variant::DN;
    default: return Variant::Full;
    }
}

CCameraVMDDlg::PageIds CCameraVMDDlg::IdsOf(Variant variant)
{
    switch (variant) {
    case Variant::Mid: return VIMCO_VMD_IDS(IDC_FIXED_MID_VMD, IDC_FIXED_MID_VMD_MODE_ON, 0, 0, 0);
    case Variant::DN:
        return VIMCO_VMD_IDS(IDC_FIXED_DN_VANTOR_VMD, IDC_FIXED_DN_VANTOR_VMD_MODE_ON,
                             IDC_FIXED_DN_VANTOR_VMD_SIZE_CAPTION, IDC_FIXED_DN_VANTOR_VMD_SIZE,
                             IDC_FIXED_DN_VANTOR_VMD_SIZE_SELECT);
    case Variant::Full: break;
    }
    return VIMCO_VMD_IDS(IDC_FIXED_VMD, IDC_FIXED_VMD_MODE, IDC_FIXED_VMD_SIZE_CAPTION, IDC_FIXED_VMD_SIZE,
                         IDC_FIXED_VMD_SIZE_SELECT);
}
#undef VIMCO_VMD_IDS

int CCameraVMDDlg::PollPeriodFromProfile(const IPageSession* session)
{
    return StoredPollPeriod(session, "VMDDelay", 1000, kMinimumPollPeriod);
}

// The reduced pages are this class on their templates, with their rows (REGISTER_TABLE_PAGE).
CCameraVMDDlg::CCameraVMDDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraPadPage(parent, name, resourceId, IdsOf(VariantOf(resourceId)).pad), m_variant(VariantOf(resourceId)),
      m_ids(IdsOf(m_variant))
{
    SetDescriptor(kPage);
    SetRows(kRows);
    SetLivePoll("VMDDelay", 1000, kMinimumPollPeriod);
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

bool CCameraVMDDlg::isState(const PageRow& row) const { return m_variant == Variant::Full && row.control == IDC_FIXED_STATE_ON; }
bool CCameraVMDDlg::isSensitivity(const PageRow& row) const { return row.control && row.control == m_ids.sensitivity; }
bool CCameraVMDDlg::isSize(const PageRow& row) const { return row.select && row.select == m_ids.sizeSelect; }

std::int32_t* CCameraVMDDlg::FieldOf(const PageRow& row)
{
    if (!Settings())
        return nullptr;
    if (isState(row))
        return &Mode().VMDAreaState[m_nArea];
    if (isSensitivity(row))
        return &Mode().VMDSensitivity[m_nArea];
    return CCameraPadPage::FieldOf(row);
}

BYTE* CCameraVMDDlg::SelectByteOf(const PageRow& row)
{
    if (!SelectFlags())
        return nullptr;
    if (isState(row))
        return &SelectFlags()[CameraSelect::ModeFlag(ModeIndex(), CameraSelect::VMDAreaState + m_nArea)];
    if (isSize(row))
        return &SelectFlags()[CameraSelect::ModeFlag(ModeIndex(), CameraSelect::VMDArea + m_nArea)];
    return CCameraPadPage::SelectByteOf(row);
}

bool CCameraVMDDlg::UploadRow(const PageRow& row, int value)
{
    if (isState(row))
        return Camera().UploadCameraVMDAreaState(ModeIndex(), m_nArea, value);
    if (isSensitivity(row))
        return Camera().UploadCameraVMDSensitivity(ModeIndex(), m_nArea, value);
    return CCameraPadPage::UploadRow(row, value);
}

void CCameraVMDDlg::BindOtherControls()
{
    Pad().Bind(m_ids.setupCaption, IDS_SETUP_2);
    if (m_variant == Variant::Full) {
        AddCaption(IDC_FIXED_AREA_LIST_CAPTION, IDS_AREA_SELECT);
        CComboWrapper& areas = AddList(IDC_FIXED_AREA_LIST, {});
        for (const char* text : {"1", "2", "3", "4"})
            areas.AddString(text);
    }
    AddPushButton(m_ids.reset, IDS_RESET_3);
    // The live level exists online only; offline the bar is not made (the control shows itself
    // again on every size message, which would bring it back over the offline area group).
    if (!Online())
        return;
    CProgressBarWrapper& bar = AddLevelBar(m_ids.motion);
    if (CKLTProgressBar* b = bar.Ctrl()) {
        b->SetBarSpace(0);
        b->SetBarWidth(23);
        b->SetDisplayProgressValue(2);
        b->SetRange(0, 128, 0);
        b->SetPos(0, 0);
    }
}

void CCameraVMDDlg::UpdateControlLayout()
{
    CFixedCameraPage::UpdateControlLayout();
    if (!Settings())
        return;
    if (m_variant == Variant::Full) {
        if (CComboWrapper* areas = List(IDC_FIXED_AREA_LIST); areas && areas->Ctrl())
            areas->Ctrl()->SelectByItemData(m_nArea);
    }
    if (m_ids.size)
        ShowAreaText(m_ids.size, Mode().VMDArea[m_nArea]);

    Pad().Show(Online());
    // Offline the area group takes the room of the set-up group, below the page's last setting.
    if (m_variant == Variant::Full)
        PlaceAreaGroupOffline({IDC_FIXED_STATE_CAPTION, IDC_FIXED_STATE_ON, IDC_FIXED_STATE_SELECT,
            IDC_FIXED_VMD_SIZE_CAPTION, IDC_FIXED_VMD_SIZE, IDC_FIXED_VMD_SIZE_SELECT, 100, false});
    else if (m_variant == Variant::DN)
        PlaceAreaGroupOffline({m_ids.modeCaption, m_ids.modeOn, m_ids.sizeSelect, m_ids.sizeCaption, m_ids.size,
                               m_ids.sizeSelect, 100, true});
}

LRESULT CCameraVMDDlg::OnSettingChanged(UINT controlId, LPARAM value)
{
    const LRESULT result = CFixedCameraPage::OnSettingChanged(controlId, value);
    // On the full page one box stands for the states (and one for the rectangles) of all four
    // areas; the day/night page's rectangle box is the first area's alone.
    BYTE* select = SelectFlags();
    const bool state = controlId == IDC_FIXED_STATE_SELECT;
    if (m_variant == Variant::Full && select && (state || controlId == IDC_FIXED_VMD_SIZE_SELECT)) {
        const int first = CameraSelect::ModeFlag(ModeIndex(), state ? CameraSelect::VMDAreaState : CameraSelect::VMDArea);
        for (int area = 0; area < kCameraMotionAreas; ++area)
            select[first + area] = select[first + m_nArea];
    }
    return result;
}

bool CCameraVMDDlg::OnOtherControl(UINT controlId, LPARAM value, bool& failed)
{
    (void)failed;
    if (m_variant == Variant::Full && controlId == IDC_FIXED_AREA_LIST) {
        if (value >= 0 && value < kCameraMotionAreas)
            m_nArea = int(value);
        CloseCameraMenu();
        UpdateControlLayout();
        return true;
    }
    if (controlId == m_ids.reset) {
        CloseCameraMenu();
        if (CDeviceControl* c = Control())
            c->SendVMDAreaCommand(ModeIndex(), m_nArea);
        return true;
    }
    return false;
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

void CCameraVMDDlg::PollLiveValues()
{
    int level = 0;
    if (CDeviceControl* c = Control(); c && c->GetVMDAreaLevel(ModeIndex(), m_nArea, &level)) {
        if (CProgressBarWrapper* bar = dynamic_cast<CProgressBarWrapper*>(Wrapper(m_ids.motion)); bar && bar->Ctrl())
            bar->Ctrl()->SetPos(level, 0);
    }
}

void CCameraVMDDlg::WriteReportLines(ReportContext& context)
{
    CFixedCameraPage::WriteReportLines(context);  // the VMD mode
    if (m_variant == Variant::Mid || !LineRule("VMDAreaState"))
        return;
    Print(context, "%s%r$al$u$t%s%r%s", context.pageHeadingStart.c_str(), IDS_AREA_SELECT,
          context.pageHeadingStart.c_str(), IDS_AREA_STATE, context.pageHeadingEnd.c_str());
    const int areas = m_variant == Variant::DN ? 1 : kCameraMotionAreas;
    for (int area = 0; area < areas; ++area) {
        // In the words of the area-state pair (On 1, Off 0); another value as its number.
        const int state = Mode().VMDAreaState[area];
        if (state == 0 || state == 1)
            Print(context, "%d$t%r$n", area + 1, int(state == 1 ? kOnTextId : kOffTextId));
        else
            Print(context, "%d$t%d$n", area + 1, state);
    }
}

REGISTER_PAGE_CLASS(CCameraVMDDlg);
REGISTER_TABLE_PAGE(CCameraMidVMDDlg, CCameraVMDDlg, IDD_FIXED_CAMERA_REDUCED_PAGES_291, kPage, kMidRows);
REGISTER_TABLE_PAGE(CCameraDNVantorVMDDlg, CCameraVMDDlg, IDD_FIXED_CAMERA_REDUCED_PAGES_443, kPage, kDNRows);
