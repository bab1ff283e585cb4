#include "pages/fixed/CameraVMDDlg.h"

#include "pages/PageFactory.h"
#include "pages/fixed/CameraValueTables.h"

#include "adapters/DeviceControl.h"
#include "ui-klt/controls/KLTProgressBar.h"

namespace {
const PageDescriptor kPage{.title = IDS_VMD_3, .closesColumns = true};
constexpr int kMinimumPollPeriod = 500;
} // namespace

// A page's controls by their ids' common part P (mode: the VMD mode's first value control).
#define VIMCO_VMD_IDS(P, mode, sizeCaption, size, sizeSelect)                                                     \
    {P##_MODE_CAPTION, mode, sizeCaption, size, sizeSelect, P##_SETUP_CAPTION, P##_MOTION_CAPTION, P##_MOTION,     \
     P##_SENSITIVITY_CAPTION, P##_SENSITIVITY, P##_RESET, {P##_UP, P##_DOWN, P##_LEFT, P##_RIGHT, P##_CENTRE}}

int CCameraVMDDlg::PollPeriodFromProfile(const IPageSession* session)
{
    return StoredPollPeriod(session, "VMDDelay", 1000, kMinimumPollPeriod);
}

// The area's rows (state, sensitivity, rectangle) have no descriptor: their field and Select flag
// follow the area chosen in the list (FieldOf, SelectByteOf, UploadRow).
CCameraVMDDlg::CCameraVMDDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraVMDDlg(parent, name, resourceId, Variant::Full,
                    VIMCO_VMD_IDS(IDC_FIXED_VMD, IDC_FIXED_VMD_MODE, IDC_FIXED_VMD_SIZE_CAPTION, IDC_FIXED_VMD_SIZE,
                                  IDC_FIXED_VMD_SIZE_SELECT))
{
    static const PageRow kRows[] = {
        // Off, Silent, OSD.
        {.setting = "VMDMode", .caption = {IDC_FIXED_VMD_MODE_CAPTION, IDS_VMD_MODE}, .kind = PageControl::List,
         .control = IDC_FIXED_VMD_MODE,
         .choices = {{0, IDS_OFF_18}, {1, IDS_SILENT_2}, {2, IDS_OSD_3}}, .select = IDC_FIXED_VMD_MODE_SELECT,
         .at = CAMERA_SETTING(VMDMode), .report = ReportAs::Choice},
        // One Select box for the states of all four areas (OnSettingChanged); the report lists them all.
        {.setting = "VMDAreaState", .caption = {IDC_FIXED_STATE_CAPTION, IDS_AREA_STATE}, .kind = PageControl::Pair,
         .control = IDC_FIXED_STATE_ON,
         .control2 = IDC_FIXED_STATE_OFF, .choices = camtables::kOnOff, .select = IDC_FIXED_STATE_SELECT,
         .report = ReportAs::Nothing},
        {.setting = "VMDAreaSensitivity", .caption = {IDC_FIXED_VMD_SENSITIVITY_CAPTION, IDS_SENSITIVITY},
         .kind = PageControl::Slider,
         .control = IDC_FIXED_VMD_SENSITIVITY, .range = {0, 127}, .report = ReportAs::Nothing},
        // The rectangle: shown as text, never written by the page.
        {.caption = {IDC_FIXED_VMD_SIZE_CAPTION, IDS_AREA_SIZE_3}, .select = IDC_FIXED_VMD_SIZE_SELECT,
         .report = ReportAs::Nothing},
    };
    SetRows(kRows);
}

CCameraVMDDlg::CCameraVMDDlg(CWnd* parent, const std::string& name, int resourceId, Variant variant,
                             const ReducedIds& ids)
    : CCameraPadPage(parent, name, resourceId, ids.pad), m_variant(variant), m_ids(ids)
{
    SetDescriptor(kPage);
    SetLivePoll("VMDDelay", 1000, kMinimumPollPeriod);
    if (variant == Variant::Mid)
        UseFirstSeriesModes();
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
    if (isState(row) || isSensitivity(row)) {
        CloseCameraMenu();
        return isState(row) ? Camera().UploadCameraVMDAreaState(ModeIndex(), m_nArea, value)
                            : Camera().UploadCameraVMDSensitivity(ModeIndex(), m_nArea, value);
    }
    return CCameraPadPage::UploadRow(row, value);
}

// The reduced pages: the VMD mode as On/Off and the first area's sensitivity.
#define VIMCO_REDUCED_VMD_ROWS(P)                                                                                  \
    {.setting = "VMDMode", .caption = {P##_MODE_CAPTION, IDS_VMD_MODE}, .kind = PageControl::Pair,                  \
     .control = P##_MODE_ON, .control2 = P##_MODE_OFF, .choices = camtables::kOnOff, .select = P##_MODE_SELECT,     \
     .at = CAMERA_SETTING(VMDMode), .report = ReportAs::Choice},                                                   \
    {.setting = "VMDAreaSensitivity", .caption = {P##_SENSITIVITY_CAPTION, IDS_SENSITIVITY},                       \
     .kind = PageControl::Slider, .control = P##_SENSITIVITY, .range = {0, 127}, .report = ReportAs::Nothing},

CCameraMidVMDDlg::CCameraMidVMDDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraVMDDlg(parent, name, resourceId, Variant::Mid,
                    VIMCO_VMD_IDS(IDC_FIXED_MID_VMD, IDC_FIXED_MID_VMD_MODE_ON, 0, 0, 0))
{
    static const PageRow kRows[] = {VIMCO_REDUCED_VMD_ROWS(IDC_FIXED_MID_VMD)};
    SetRows(kRows);
}

CCameraDNVantorVMDDlg::CCameraDNVantorVMDDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraVMDDlg(parent, name, resourceId, Variant::DN,
                    VIMCO_VMD_IDS(IDC_FIXED_DN_VANTOR_VMD, IDC_FIXED_DN_VANTOR_VMD_MODE_ON,
                                  IDC_FIXED_DN_VANTOR_VMD_SIZE_CAPTION, IDC_FIXED_DN_VANTOR_VMD_SIZE,
                                  IDC_FIXED_DN_VANTOR_VMD_SIZE_SELECT))
{
    static const PageRow kRows[] = {
        VIMCO_REDUCED_VMD_ROWS(IDC_FIXED_DN_VANTOR_VMD)
        {.caption = {IDC_FIXED_DN_VANTOR_VMD_SIZE_CAPTION, IDS_AREA_SIZE},
         .select = IDC_FIXED_DN_VANTOR_VMD_SIZE_SELECT,
         .report = ReportAs::Nothing},
    };
    SetRows(kRows);
    // The page's tree is built for one model; its pad drives no other camera. Its menu is left
    // to the next page that drives the camera's menu.
    m_bPadDrivesCamera = Caps().krm0465;
    m_bHoldsArrowKeys = true;
    m_bClosesMenuOnDestroy = false;
}
#undef VIMCO_REDUCED_VMD_ROWS
#undef VIMCO_VMD_IDS

void CCameraVMDDlg::BindOtherControls()
{
    BindPad(m_ids.setupCaption, IDS_SETUP_2);
    if (m_variant == Variant::Full) {
        AddCaption(IDC_FIXED_AREA_LIST_CAPTION, IDS_AREA_SELECT);
        CComboWrapper& areas = AddList(IDC_FIXED_AREA_LIST, {});
        for (const char* text : {"1", "2", "3", "4"})
            areas.AddString(text);
    }
    AddCaption(m_ids.motionCaption, IDS_MOTION_4);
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

    ShowPad(Online());
    for (UINT id : {m_ids.motionCaption, m_ids.motion, m_ids.sensitivityCaption, m_ids.sensitivity, m_ids.reset})
        ShowControl(id, Online());
    if (m_ids.sizeCaption) {
        ShowControl(m_ids.sizeCaption, !Online());
        ShowControl(m_ids.sizeSelect, !Online());
        // The full page keeps its rectangle in view; the day/night page shows it offline only.
        if (m_variant == Variant::DN)
            ShowControl(m_ids.size, !Online());
    }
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
    if (m_variant == Variant::Full && select && (controlId == IDC_FIXED_STATE_SELECT || controlId == IDC_FIXED_VMD_SIZE_SELECT)) {
        const int first = CameraSelect::ModeFlag(ModeIndex(),
                                                                                         controlId == IDC_FIXED_STATE_SELECT ? CameraSelect::VMDAreaState
                                                                                         : CameraSelect::VMDArea);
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

void CCameraVMDDlg::PollLive()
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
          context.pageHeadingStart.c_str(), IDS_AREA_STATE,
          context.pageHeadingEnd.c_str());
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
REGISTER_PAGE_CLASS(CCameraMidVMDDlg);
REGISTER_PAGE_CLASS(CCameraDNVantorVMDDlg);
