#include "pages/fixed/CameraVMDDlg.h"

#include "pages/PageFactory.h"

#include "adapters/DeviceControl.h"
#include "binding/fixed/CameraSteps.h"
#include "platform/Profile.h"
#include "session/DeviceSession.h"
#include "ui-klt/controls/KLTProgressBar.h"

namespace {
constexpr int kMinimumPollPeriod = 500;

CCameraVMDDlg& vmd(CFixedCameraPage& p) { return static_cast<CCameraVMDDlg&>(p); }

// The VMD mode row of a page; the reduced pages show it as an On/Off pair (any value but 0 "On").
PageRow modeRow(UINT caption, UINT control, UINT control2, UINT selectBox)
{
    PageRow mode;
    mode.setting = "VMDMode";
    mode.captionCtrl = caption;
    mode.captionText = 531;
    mode.control = control;
    mode.selectBox = selectBox;
    mode.selectIndex = CameraSelect::VMDMode;
    mode.modeField = &CAMERA_MODE_STRUCT::VMDMode;
    mode.report = ReportAs::Choice;
    if (control2) {
        mode.kind = PageControl::Pair;
        mode.control2 = control2;
        mode.choices = {{1, kOnTextId}, {0, kOffTextId}};
        mode.fallback = 0;
    } else {
        mode.kind = PageControl::List;
        mode.choices = {{0, 532}, {1, 533}, {2, 534}};  // Off, Silent, OSD
        mode.reportFallback = 0;
    }
    mode.upload = [](CFixedCameraPage& p, int v) {
        static_cast<CCameraPadPage&>(p).CloseCameraMenu();
        return p.Camera().UploadCameraVMDMode(p.ModeIndex(), v);
    };
    mode.download = [](CFixedCameraPage& p, int& v) { return p.Camera().DownloadCameraVMDMode(p.ModeIndex(), v); };
    return mode;
}

PageRow sensitivityRow(UINT caption, UINT control)
{
    PageRow sensitivity;
    sensitivity.setting = "VMDAreaSensitivity";
    sensitivity.captionCtrl = caption;
    sensitivity.captionText = 539;
    sensitivity.kind = PageControl::Slider;
    sensitivity.control = control;
    sensitivity.minimum = 0;
    sensitivity.maximum = 127;
    sensitivity.fieldOf = [](CFixedCameraPage& p) -> std::int32_t* {
        return p.Settings() ? &p.Mode().VMDSensitivity[vmd(p).AreaIndex()] : nullptr;
    };
    sensitivity.upload = [](CFixedCameraPage& p, int v) {
        static_cast<CCameraPadPage&>(p).CloseCameraMenu();
        return p.Camera().UploadCameraVMDSensitivity(p.ModeIndex(), vmd(p).AreaIndex(), v);
    };
    sensitivity.report = ReportAs::Nothing;
    return sensitivity;
}

// The rectangle: shown as text, never written by the page.
PageRow sizeRow(UINT caption, UINT captionText, UINT selectBox)
{
    PageRow size;
    size.captionCtrl = caption;
    size.captionText = captionText;
    size.selectBox = selectBox;
    size.selectOf = [](CFixedCameraPage& p) -> BYTE* {
        return p.SelectFlags() ? &p.SelectFlags()[CameraSelect::ModeFlag(p.ModeIndex(), CameraSelect::VMDArea + vmd(p).AreaIndex())]
                               : nullptr;
    };
    size.report = ReportAs::Nothing;
    return size;
}
} // namespace

int CCameraVMDDlg::PollPeriodFromProfile()
{
    const int period = int(platform::GetProfileInt("Init", "VMDDelay", 1000));
    return period < kMinimumPollPeriod ? kMinimumPollPeriod : period;
}

CCameraVMDDlg::CCameraVMDDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraVMDDlg(parent, name, resourceId, Variant::Full,
                    {kModeCaption, kMode, 0, kModeSelect, kSizeCaption, kSize, kSizeSelect, kSetupCaption, kMotionCaption,
                     kMotion, kSensitivityCaption, kSensitivity, kReset, {kUp, kDown, kLeft, kRight, kCentre}})
{
}

CCameraVMDDlg::CCameraVMDDlg(CWnd* parent, const std::string& name, int resourceId, Variant variant,
                             const ReducedIds& ids)
    : CCameraPadPage(parent, name, resourceId, ids.pad), m_variant(variant), m_ids(ids)
{
    AddRow(modeRow(ids.modeCaption, ids.modeOn, ids.modeOff, ids.modeSelect));

    if (variant == Variant::Full) {
        // The area's state: the Select box stands for all four areas (OnSettingChanged).
        PageRow state;
        state.setting = "VMDAreaState";
        state.captionCtrl = kStateCaption;
        state.captionText = 536;
        state.kind = PageControl::Pair;
        state.control = kStateOn;
        state.control2 = kStateOff;
        state.choices = {{1, kOnTextId}, {0, kOffTextId}};
        state.fallback = 0;
        state.selectBox = kStateSelect;
        state.fieldOf = [](CFixedCameraPage& p) -> std::int32_t* {
            return p.Settings() ? &p.Mode().VMDAreaState[vmd(p).AreaIndex()] : nullptr;
        };
        state.selectOf = [](CFixedCameraPage& p) -> BYTE* {
            return p.SelectFlags() ? &p.SelectFlags()[CameraSelect::ModeFlag(p.ModeIndex(), CameraSelect::VMDAreaState + vmd(p).AreaIndex())]
                                   : nullptr;
        };
        state.upload = [](CFixedCameraPage& p, int v) {
            static_cast<CCameraPadPage&>(p).CloseCameraMenu();
            return p.Camera().UploadCameraVMDAreaState(p.ModeIndex(), vmd(p).AreaIndex(), v);
        };
        state.report = ReportAs::Nothing;  // the report lists all four areas (WriteReportLines)
        AddRow(state);
    }

    AddRow(sensitivityRow(ids.sensitivityCaption, ids.sensitivity));
    if (ids.sizeCaption)
        AddRow(sizeRow(ids.sizeCaption, variant == Variant::DN ? 2224 : 541, ids.sizeSelect));
    if (variant == Variant::Mid)
        SetModeIndex(Online() ? 0 : 1);
}

CCameraMidVMDDlg::CCameraMidVMDDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraVMDDlg(parent, name, resourceId, Variant::Mid,
                    {kModeCaption, kModeOn, kModeOff, kModeSelect, 0, 0, 0, kSetupCaption, kMotionCaption, kMotion,
                     kSensitivityCaption, kSensitivity, kReset, {kUp, kDown, kLeft, kRight, kCentre}})
{
}

CCameraDNVantorVMDDlg::CCameraDNVantorVMDDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraVMDDlg(parent, name, resourceId, Variant::DN,
                    {kModeCaption, kModeOn, kModeOff, kModeSelect, kSizeCaption, kSize, kSizeSelect, kSetupCaption,
                     kMotionCaption, kMotion, kSensitivityCaption, kSensitivity, kReset,
                     {kUp, kDown, kLeft, kRight, kCentre}})
{
    // The page's tree is built for one model; its pad drives no other camera. Its menu is left
    // to the next page that drives the camera's menu.
    m_bPadDrivesCamera = Session() && Session()->IsModelKrm0465Alt(Online());
    m_bHoldsArrowKeys = true;
    m_bClosesMenuOnDestroy = false;
}

void CCameraVMDDlg::BindOtherControls()
{
    BindPad(m_ids.setupCaption, 537);
    if (m_variant == Variant::Full) {
        AddCaption(kAreaListCaption, 535);
        CComboWrapper& areas = AddList(kAreaList, {});
        for (const char* text : {"1", "2", "3", "4"})
            areas.AddString(text);
    }
    AddCaption(m_ids.motionCaption, 538);
    AddPushButton(m_ids.reset, 540);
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

BOOL CCameraVMDDlg::OnInitDialog()
{
    m_bAreaMoved = false;
    CCameraPadPage::OnInitDialog();
    m_nPollPeriod = PollPeriodFromProfile();
    if (Online() && m_hWnd)
        SetTimer(kPageLiveTimer, UINT(m_nPollPeriod));
    return TRUE;
}

void CCameraVMDDlg::UpdateControlLayout()
{
    CFixedCameraPage::UpdateControlLayout();
    if (!Settings())
        return;
    if (m_variant == Variant::Full) {
        if (CComboWrapper* areas = List(kAreaList); areas && areas->Ctrl())
            areas->Ctrl()->SelectByItemData(m_nArea);
    }
    if (m_ids.size) {
        const std::int32_t* r = Mode().VMDArea[m_nArea];
        CString text;
        text.Format("(%d,%d) - (%d,%d)", r[0], r[1], r[2], r[3]);
        if (m_hWnd)
            SetDlgItemText(m_ids.size, text.c_str());
    }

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
    if (!Online() && !m_bAreaMoved) {
        moveAreaGroup();
        m_bAreaMoved = true;
    }
}

void CCameraVMDDlg::moveAreaGroup()
{
    // Offline the area group takes the room of the set-up group, below the page's last setting.
    if (m_variant == Variant::Full) {
        CRect caption = ControlRect(kStateCaption);
        CRect label = ControlRect(kStateOn);
        CRect box = ControlRect(kStateSelect);
        caption.OffsetRect(0, kAreaShift);
        label.OffsetRect(0, kAreaShift);
        label.right += 100;
        box.OffsetRect(0, kAreaShift);
        MoveControl(kSizeCaption, caption);
        MoveControl(kSize, label);
        MoveControl(kSizeSelect, box);
    } else if (m_variant == Variant::DN) {
        constexpr int shift = CCameraDNVantorVMDDlg::kAreaShift;
        CRect caption = ControlRect(m_ids.modeCaption);
        CRect label = ControlRect(m_ids.modeOn);
        CRect box = ControlRect(m_ids.sizeSelect);
        caption.OffsetRect(0, shift);
        label.OffsetRect(0, shift);
        label.right += 100;
        // The box lines up with the moved label and keeps its own size.
        box.OffsetRect(0, label.top - box.top);
        MoveControl(m_ids.sizeCaption, caption);
        MoveControl(m_ids.size, label);
        MoveControl(m_ids.sizeSelect, box);
    }
}

LRESULT CCameraVMDDlg::OnSettingChanged(UINT controlId, LPARAM value)
{
    const LRESULT result = CFixedCameraPage::OnSettingChanged(controlId, value);
    // On the full page one box stands for the states (and one for the rectangles) of all four
    // areas; the day/night page's rectangle box is the first area's alone.
    BYTE* select = SelectFlags();
    if (m_variant == Variant::Full && select && (controlId == kStateSelect || controlId == kSizeSelect)) {
        const int first = CameraSelect::ModeFlag(ModeIndex(), controlId == kStateSelect ? CameraSelect::VMDAreaState
                                                                                         : CameraSelect::VMDArea);
        for (int area = 0; area < kCameraMotionAreas; ++area)
            select[first + area] = select[first + m_nArea];
    }
    return result;
}

bool CCameraVMDDlg::OnOtherControl(UINT controlId, LPARAM value, bool& failed)
{
    (void)failed;
    if (m_variant == Variant::Full && controlId == kAreaList) {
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

void CCameraVMDDlg::OnOtherTimer(UINT_PTR timerId)
{
    if (timerId != kPageLiveTimer || !Session())
        return;
    // A transfer of the worker has the link: the live level waits until it is done.
    if (Session()->IsWorkerBusy())
        return;
    int level = 0;
    if (CDeviceControl* c = Control(); c && c->GetVMDAreaLevel(ModeIndex(), m_nArea, &level)) {
        if (CProgressBarWrapper* bar = dynamic_cast<CProgressBarWrapper*>(Wrapper(m_ids.motion)); bar && bar->Ctrl())
            bar->Ctrl()->SetPos(level, 0);
    }
    if (m_hWnd) {
        KillTimer(kPageLiveTimer);
        SetTimer(kPageLiveTimer, UINT(m_nPollPeriod));
    }
}

void CCameraVMDDlg::WriteReportLines(ReportContext& context)
{
    CFixedCameraPage::WriteReportLines(context);  // the VMD mode
    if (m_variant == Variant::Mid || !LineRule("VMDAreaState"))
        return;
    Print(context, "%s%r$al$u$t%s%r%s", context.pageHeadingStart.c_str(), 535, context.pageHeadingStart.c_str(), 536,
          context.pageHeadingEnd.c_str());
    const int areas = m_variant == Variant::DN ? 1 : kCameraMotionAreas;
    for (int area = 0; area < areas; ++area)
        Print(context, "%d$t%r$n", area + 1, Mode().VMDAreaState[area] != 0 ? int(kOnTextId) : int(kOffTextId));
}

void CCameraVMDDlg::WriteReportTail(ReportContext& context)
{
    CFixedCameraPage::WriteReportTail(context);
    Print(context, "$k");
}

REGISTER_PAGE_CLASS(CCameraVMDDlg, 243);
REGISTER_PAGE_CLASS(CCameraMidVMDDlg, 291);
REGISTER_PAGE_CLASS(CCameraDNVantorVMDDlg, 443);
