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
} // namespace

int CCameraVMDDlg::PollPeriodFromProfile()
{
    const int period = int(platform::GetProfileInt("Init", "VMDDelay", 1000));
    return period < kMinimumPollPeriod ? kMinimumPollPeriod : period;
}

CCameraVMDDlg::CCameraVMDDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraPadPage(parent, name, resourceId, {kUp, kDown, kLeft, kRight, kCentre})
{
    PageRow mode;
    mode.setting = "VMDMode";
    mode.captionCtrl = kModeCaption;
    mode.captionText = 531;
    mode.kind = PageControl::List;
    mode.control = kMode;
    mode.choices = {{0, 532}, {1, 533}, {2, 534}};  // Off, Silent, OSD
    mode.reportFallback = 0;
    mode.report = ReportAs::Choice;
    mode.selectBox = kModeSelect;
    mode.selectIndex = CameraSelect::VMDMode;
    mode.modeField = &CAMERA_MODE_STRUCT::VMDMode;
    mode.upload = ClosingMenuFirst([](CFixedCameraPage& p, int v) { return p.Camera().UploadCameraVMDMode(p.ModeIndex(), v); });
    mode.download = [](CFixedCameraPage& p, int& v) { return p.Camera().DownloadCameraVMDMode(p.ModeIndex(), v); };
    AddRow(mode);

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
    state.upload = ClosingMenuFirst([](CFixedCameraPage& p, int v) {
        return p.Camera().UploadCameraVMDAreaState(p.ModeIndex(), vmd(p).AreaIndex(), v);
    });
    state.report = ReportAs::Nothing;  // the report lists all four areas (WriteReportLines)
    AddRow(state);

    PageRow sensitivity;
    sensitivity.setting = "VMDAreaSensitivity";
    sensitivity.captionCtrl = kSensitivityCaption;
    sensitivity.captionText = 539;
    sensitivity.kind = PageControl::Slider;
    sensitivity.control = kSensitivity;
    sensitivity.minimum = 0;
    sensitivity.maximum = 127;
    sensitivity.fieldOf = [](CFixedCameraPage& p) -> std::int32_t* {
        return p.Settings() ? &p.Mode().VMDSensitivity[vmd(p).AreaIndex()] : nullptr;
    };
    sensitivity.upload = ClosingMenuFirst([](CFixedCameraPage& p, int v) {
        return p.Camera().UploadCameraVMDSensitivity(p.ModeIndex(), vmd(p).AreaIndex(), v);
    });
    sensitivity.report = ReportAs::Nothing;
    AddRow(sensitivity);

    // The rectangle: shown as text, never written by the page; its box stands for all four areas.
    PageRow size;
    size.captionCtrl = kSizeCaption;
    size.captionText = 541;
    size.selectBox = kSizeSelect;
    size.selectOf = [](CFixedCameraPage& p) -> BYTE* {
        return p.SelectFlags() ? &p.SelectFlags()[CameraSelect::ModeFlag(p.ModeIndex(), CameraSelect::VMDArea + vmd(p).AreaIndex())]
                               : nullptr;
    };
    size.report = ReportAs::Nothing;
    AddRow(size);
}

void CCameraVMDDlg::BindOtherControls()
{
    BindPad(kSetupCaption, 537);
    AddCaption(kAreaListCaption, 535);
    CComboWrapper& areas = AddList(kAreaList, {});
    for (const char* text : {"1", "2", "3", "4"})
        areas.AddString(text);
    AddCaption(kMotionCaption, 538);
    CProgressBarWrapper& bar = AddLevelBar(kMotion);
    if (CKLTProgressBar* b = bar.Ctrl()) {
        b->SetBarSpace(0);
        b->SetBarWidth(23);
        b->SetDisplayProgressValue(2);
        b->SetRange(0, 128, 0);
        b->SetPos(0, 0);
    }
    AddPushButton(kReset, 540);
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
    if (CComboWrapper* areas = List(kAreaList); areas && areas->Ctrl())
        areas->Ctrl()->SelectByItemData(m_nArea);
    const std::int32_t* r = Mode().VMDArea[m_nArea];
    CString text;
    text.Format("(%d,%d) - (%d,%d)", r[0], r[1], r[2], r[3]);
    if (m_hWnd)
        SetDlgItemText(kSize, text.c_str());

    ShowPad(Online());
    for (UINT id : {kMotionCaption, kMotion, kSensitivityCaption, kSensitivity, kReset})
        ShowControl(id, Online());
    ShowControl(kSizeCaption, !Online());
    ShowControl(kSizeSelect, !Online());
    if (!Online() && !m_bAreaMoved) {
        // Offline the area group takes the room of the set-up group, below the area state.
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
        m_bAreaMoved = true;
    }
}

LRESULT CCameraVMDDlg::OnSettingChanged(UINT controlId, LPARAM value)
{
    const LRESULT result = CFixedCameraPage::OnSettingChanged(controlId, value);
    // One box stands for the states (and one for the rectangles) of all four areas.
    BYTE* select = SelectFlags();
    if (select && (controlId == kStateSelect || controlId == kSizeSelect)) {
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
    if (controlId == kAreaList) {
        if (value >= 0 && value < kCameraMotionAreas)
            m_nArea = int(value);
        CloseCameraMenu();
        UpdateControlLayout();
        return true;
    }
    if (controlId == kReset) {
        CloseCameraMenu();
        if (CDeviceControl* c = Control())
            c->SendVMDAreaCommand(ModeIndex(), m_nArea);
        return true;
    }
    return false;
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
        if (CProgressBarWrapper* bar = dynamic_cast<CProgressBarWrapper*>(Wrapper(kMotion)); bar && bar->Ctrl())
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
    if (!LineRule("VMDAreaState"))
        return;
    Print(context, "%s%r$al$u$t%s%r%s", context.pageHeadingStart.c_str(), 535, context.pageHeadingStart.c_str(), 536,
          context.pageHeadingEnd.c_str());
    for (int area = 0; area < kCameraMotionAreas; ++area)
        Print(context, "%d$t%r$n", area + 1, Mode().VMDAreaState[area] != 0 ? int(kOnTextId) : int(kOffTextId));
}

void CCameraVMDDlg::WriteReportTail(ReportContext& context)
{
    CFixedCameraPage::WriteReportTail(context);
    Print(context, "$k");
}

REGISTER_PAGE_CLASS(CCameraVMDDlg, 243);
