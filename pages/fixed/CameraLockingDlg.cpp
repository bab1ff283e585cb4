#include "pages/fixed/CameraLockingDlg.h"

#include "pages/PageFactory.h"
#include "binding/calyx/CalyxSteps.h"
#include "binding/fixed/CameraSteps.h"
#include "platform/Profile.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/controls/KLTSliderEdit.h"

#include <algorithm>

namespace {

constexpr int kMinimumPollPeriod = 1000;

PageRow syncRow(UINT caption, UINT list, UINT select, bool genlock, bool hvLock)
{
    PageRow row;
    row.setting = "Synchronization";
    row.captionCtrl = caption;
    row.captionText = 571;
    row.kind = PageControl::List;
    row.control = list;
    row.choices = {{0, 572}, {1, 573}};  // Line Lock, Internal
    if (genlock)
        row.choices.push_back({2, 575});
    if (hvLock)
        row.choices.push_back({3, 574});
    row.selectBox = select;
    row.selectIndex = CameraSelect::Synchronization;
    row.commonSelect = true;
    row.commonField = &CAMERA_SETTINGS_STRUCT::Synchronization;
    row.upload = [](CFixedCameraPage& p, int v) { return p.Camera().UploadCameraSynchronization(v); };
    row.download = [](CFixedCameraPage& p, int& v) { return p.Camera().DownloadCameraSynchronization(v); };
    row.report = ReportAs::Custom;
    return row;
}

} // namespace

// ---- Shared ----------------------------------------------------------------------------------------

CCameraLockingBase::CCameraLockingBase(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
}

PageRow CCameraLockingBase::PhaseRow(const char* setting, UINT caption, UINT captionText, UINT slider, UINT select,
                                     int selectIndex, std::int32_t CAMERA_SETTINGS_STRUCT::*field, bool everyDegree)
{
    PageRow row;
    row.setting = setting;
    row.captionCtrl = caption;
    row.captionText = captionText;
    row.kind = PageControl::Slider;
    row.control = slider;
    row.minimum = 0;
    row.maximum = everyDegree ? 359 : 179;
    row.valueOfPosition = [everyDegree](CFixedCameraPage&, int position) {
        return camtables::PhaseValue(camtables::BuildPhaseList(everyDegree), position);
    };
    row.positionOfValue = [everyDegree](CFixedCameraPage&, int value) { return camtables::PhasePosition(value, everyDegree); };
    row.selectBox = select;
    row.selectIndex = selectIndex;
    row.commonSelect = true;
    row.commonField = field;
    row.report = ReportAs::Number;
    m_phaseSliders.push_back({slider, everyDegree});
    return row;
}

void CCameraLockingBase::BindPhaseLists(bool disableEditBoxes)
{
    for (const PhaseSlider& phase : m_phaseSliders) {
        CSliderEditWrapper* w = Slider(phase.slider);
        if (!w || !w->Ctrl())
            continue;
        if (disableEditBoxes)
            w->Ctrl()->SetEditBoxEnabled(FALSE);
        // The slider steps through the listed phases; its edit box stays read-only while the list
        // is set, so a typed number can never be taken for a list position.
        w->Ctrl()->SetValueList(camtables::BuildPhaseList(phase.everyDegree).texts);
    }
}

void CCameraLockingBase::BindOtherControls()
{
    BindPhaseLists(m_bPhaseEditDisabled);
    if (m_nDetectedCaption) {
        AddCaption(m_nDetectedCaption, 2541);  // "Detected Sync"
        AddEdit(kDetectedBox);
    }
}

BOOL CCameraLockingBase::OnInitDialog()
{
    const BOOL result = CFixedCameraPage::OnInitDialog();
    m_nPollPeriod = std::max(int(platform::GetProfileInt("Init", "DetectedSyncDelay", kMinimumPollPeriod)), kMinimumPollPeriod);
    if (Online() && m_nDetectedCaption)
        m_nPollTimerId = SetTimer(kPageLiveTimer, UINT(m_nPollPeriod));
    return result;
}

int CCameraLockingBase::Sync()
{
    for (const PageRow& row : Rows())
        if (row.setting && std::string(row.setting) == "Synchronization")
            if (const std::int32_t* f = FieldOf(row))
                return *f;
    return 0;
}

void CCameraLockingBase::ShowDetectedSync()
{
    CEditWrapper* box = dynamic_cast<CEditWrapper*>(Wrapper(kDetectedBox));
    if (!box || !box->Ctrl())
        return;
    const int id = camtables::SyncTextId(DetectedSync());
    box->Ctrl()->SetText(id ? LoadStringById(UINT(id)).c_str() : "");
    box->Ctrl()->SetReadOnly(TRUE);
}

void CCameraLockingBase::OnOtherTimer(UINT_PTR timerId)
{
    if (timerId != kPageLiveTimer)
        return;
    // The poll waits for the camera: it stays away while a device operation runs on the worker.
    const bool busy = Session() && Session()->IsWorkerBusy();
    if (!busy && PollsDetectedSync()) {
        ReadDetectedSync();  // a failed read shows the value held before
        ShowDetectedSync();
    }
    if (m_hWnd) {
        KillTimer(m_nPollTimerId);
        m_nPollTimerId = SetTimer(kPageLiveTimer, UINT(m_nPollPeriod));
    }
}

// ---- Full page -------------------------------------------------------------------------------------

CCameraLockingDlg::CCameraLockingDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraLockingBase(parent, name, resourceId)
{
    if (Session()) {
        m_bRux = Session()->IsRux5085Family(Online());
        m_bNewGeneration = Session()->IsNewGenerationModel(Online());
    }
    m_nDetectedCaption = kDetectedCaption;
    m_bPhaseEditDisabled = m_bRux;

    PageRow sync = syncRow(kSyncCaption, kSync, kSyncSelect, !m_bRux, !m_bRux && m_bNewGeneration);
    sync.reportTextId = [](CFixedCameraPage& p, int v) {
        CDeviceSession* s = p.Session();
        // The first series and the Rux cameras know only Line Lock and Internal.
        if (s && (s->IsVantorFirstSeries(false) || s->IsRux5085Family(false)))
            return int(v == 1 ? 573 : 572);
        const int id = camtables::SyncTextId(v);
        return int(id ? id : 572);
    };
    AddRow(sync);

    PageRow v = PhaseRow("VerticalPhase", kVCaption, 576, kV, kVSelect, CameraSelect::VerticalPhase,
                         &CAMERA_SETTINGS_STRUCT::VerticalPhase, m_bRux);
    v.upload = [](CFixedCameraPage& p, int value) { return p.Camera().UploadCameraVerticalPhase(value); };
    v.download = [](CFixedCameraPage& p, int& value) { return p.Camera().DownloadCameraVerticalPhase(value); };
    AddRow(v);

    PageRow h;
    h.setting = "HorizontalPhase";
    h.captionCtrl = kHCaption;
    h.captionText = 577;
    h.kind = PageControl::Slider;
    h.control = kH;
    h.minimum = -25;
    h.maximum = 125;
    h.selectBox = kHSelect;
    h.selectIndex = CameraSelect::HorizontalPhase;
    h.commonSelect = true;
    h.commonField = &CAMERA_SETTINGS_STRUCT::HorizontalPhase;
    h.upload = [](CFixedCameraPage& p, int value) { return p.Camera().UploadCameraHorizontalPhase(value); };
    h.download = [](CFixedCameraPage& p, int& value) { return p.Camera().DownloadCameraHorizontalPhase(value); };
    h.report = ReportAs::Number;
    AddRow(h);

    PageRow sc = PhaseRow("SubCarrierPhase", kSCCaption, 578, kSC, kSCSelect, CameraSelect::SubCarrierPhase,
                          &CAMERA_SETTINGS_STRUCT::SubCarrierPhase, false);
    sc.upload = [](CFixedCameraPage& p, int value) { return p.Camera().UploadCameraSubCarrierPhase(value); };
    sc.download = [](CFixedCameraPage& p, int& value) { return p.Camera().DownloadCameraSubCarrierPhase(value); };
    AddRow(sc);
}

bool CCameraLockingDlg::RowApplies(const PageRow& row) const
{
    if (row.control == kH)
        return !m_bRux;
    if (row.control == kSC)
        return !m_bRux && m_bNewGeneration;
    return true;
}

void CCameraLockingDlg::ArrangeGroups()
{
    const int s = Sync();
    const bool quarn = Session() && Session()->IsQuarnVantor(Online());
    for (PageRow& row : Rows()) {
        bool enable = true;
        if (row.control == kV) {
            enable = row.state != 0 && s == 0;
            // A Rux camera takes a vertical phase only while it is locked to the line.
            if (m_bRux && Online())
                enable = enable && Settings() && Settings()->DetectedSynchronization == 0;
        } else if (row.control == kH) {
            enable = row.state != 0 && s >= 2;
        } else if (row.control == kSC) {
            enable = row.state != 0 && s == 2;
        } else {
            continue;
        }
        if (!RowApplies(row))
            continue;
        EnableControl(row.control, enable);
        EnableControl(row.selectBox, enable);
    }
    ShowDetectedSync();
    const bool detected = Online() && quarn;
    ShowControl(kDetectedCaption, detected);
    ShowControl(kDetectedBox, detected);
}

void CCameraLockingDlg::AfterChange(PageRow& row, int)
{
    if (row.control != kSync)
        return;
    if (Online() && (DeviceType() == 9 || DeviceType() == 10))
        ReadDetectedSync();
    UpdateControlLayout();
}

void CCameraLockingDlg::ReadFromDevice()
{
    CFixedCameraPage::ReadFromDevice();
    if (DeviceType() == 9 || DeviceType() == 10)
        ReadDetectedSync();
}

bool CCameraLockingDlg::PollsDetectedSync() const { return DeviceType() == 9 || DeviceType() == 10; }

bool CCameraLockingDlg::ReadDetectedSync()
{
    if (!Settings())
        return false;
    int value = Settings()->DetectedSynchronization;
    const bool ok = Camera().DownloadCameraDetectedSynchronization(value);
    if (ok)
        Settings()->DetectedSynchronization = value;
    return ok;
}

bool CCameraLockingDlg::ReportLineApplies(const PageRow& row)
{
    const int s = Sync();
    if (row.control == kV)
        return s == 0;
    if (row.control == kH)
        return s == 2 || s == 3;
    if (row.control == kSC)
        return s == 2 && Session() && Session()->IsNewGenerationModel(false);
    return true;
}

// ---- Day/night model -------------------------------------------------------------------------------

CCameraDNVantorLockingDlg::CCameraDNVantorLockingDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraLockingBase(parent, name, resourceId)
{
    PageRow sync = syncRow(kSyncCaption, kSync, kSyncSelect, false, false);
    sync.reportTextId = [](CFixedCameraPage&, int v) { return int(v == 1 ? 573 : 572); };
    AddRow(sync);
    PageRow v = PhaseRow("VerticalPhase", kVCaption, 576, kV, kVSelect, CameraSelect::VerticalPhase,
                         &CAMERA_SETTINGS_STRUCT::VerticalPhase, false);
    v.upload = [](CFixedCameraPage& p, int value) { return p.Camera().UploadCameraVerticalPhase(value); };
    v.download = [](CFixedCameraPage& p, int& value) { return p.Camera().DownloadCameraVerticalPhase(value); };
    AddRow(v);
}

void CCameraDNVantorLockingDlg::ArrangeGroups()
{
    for (PageRow& row : Rows())
        if (row.control == kV) {
            const bool enable = row.state != 0 && Sync() == 0;
            EnableControl(kV, enable);
            EnableControl(kVSelect, enable);
        }
}

void CCameraDNVantorLockingDlg::AfterChange(PageRow& row, int)
{
    if (row.control == kSync)
        UpdateControlLayout();
}

bool CCameraDNVantorLockingDlg::ReportLineApplies(const PageRow& row) { return row.control != kV || Sync() == 0; }

// ---- First series and device type 8 ---------------------------------------------------------------

CCameraMidLockingDlg::CCameraMidLockingDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraLockingBase(parent, name, resourceId)
{
    m_nDetectedCaption = kDetectedCaption;
    auto plexa = [](CFixedCameraPage& p) -> PlexaCommon* {
        return p.SettingsArea() ? &p.SettingsArea()->CalyxFamily.Plexa.Common : nullptr;
    };
    auto type8 = [](CFixedCameraPage& p) { return p.Session() && p.Session()->IsQuarnCalyx(p.Online()); };

    PageRow sync = syncRow(kSyncCaption, kSync, kSyncSelect, false, false);
    sync.fieldOf = [plexa, type8](CFixedCameraPage& p) -> std::int32_t* {
        if (type8(p))
            return plexa(p) ? &plexa(p)->Synchronization : nullptr;
        return p.Settings() ? &p.Settings()->Synchronization : nullptr;
    };
    sync.selectOf = [type8](CFixedCameraPage& p) -> BYTE* {
        if (!p.SelectFlags())
            return nullptr;
        return &p.SelectFlags()[type8(p) ? PlexaSelect::Synchronization : CameraSelect::Synchronization];
    };
    sync.upload = [type8](CFixedCameraPage& p, int v) {
        if (type8(p))
            return CCalyxSteps(p.Image()).UploadCalyxSynchronization(v);
        return p.Camera().UploadCameraSynchronization(v);
    };
    sync.download = [type8](CFixedCameraPage& p, int& v) {
        if (type8(p))
            return CCalyxSteps(p.Image()).DownloadCalyxSynchronization(&v);
        return p.Camera().DownloadCameraSynchronization(v);
    };
    sync.reportTextId = [](CFixedCameraPage& p, int v) {
        CDeviceSession* s = p.Session();
        if (s && s->IsVantorFirstSeries(false))
            return int(v == 1 ? 573 : 572);
        const int id = camtables::SyncTextId(v);
        return int(id ? id : 572);
    };
    AddRow(sync);

    PageRow v = PhaseRow("VerticalPhase", kVCaption, 576, kV, kVSelect, CameraSelect::VerticalPhase,
                         &CAMERA_SETTINGS_STRUCT::VerticalPhase, false);
    v.fieldOf = [plexa, type8](CFixedCameraPage& p) -> std::int32_t* {
        if (type8(p))
            return plexa(p) ? &plexa(p)->VerticalPhase : nullptr;
        return p.Settings() ? &p.Settings()->VerticalPhase : nullptr;
    };
    v.selectOf = [type8](CFixedCameraPage& p) -> BYTE* {
        if (!p.SelectFlags())
            return nullptr;
        return &p.SelectFlags()[type8(p) ? PlexaSelect::VerticalPhase : CameraSelect::VerticalPhase];
    };
    v.upload = [type8](CFixedCameraPage& p, int value) {
        if (type8(p))
            return CCalyxSteps(p.Image()).UploadCalyxVerticalPhase(value);
        return p.Camera().UploadCameraVerticalPhase(value);
    };
    v.download = [type8](CFixedCameraPage& p, int& value) {
        if (type8(p))
            return CCalyxSteps(p.Image()).DownloadCalyxVerticalPhase(&value);
        return p.Camera().DownloadCameraVerticalPhase(value);
    };
    AddRow(v);
}

void CCameraMidLockingDlg::ArrangeGroups()
{
    const bool calyx = Session() && Session()->IsQuarnCalyx(Online());
    for (PageRow& row : Rows())
        if (row.control == kV) {
            const bool enable = Sync() == 0 && (calyx || row.state != 0);
            EnableControl(kV, enable);
            EnableControl(kVSelect, enable);
        }
    if (calyx)
        ShowDetectedSync();
    ShowControl(kDetectedCaption, calyx && Online());
    ShowControl(kDetectedBox, calyx && Online());
}

void CCameraMidLockingDlg::AfterChange(PageRow& row, int)
{
    if (row.control != kSync)
        return;
    if (Online() && Session() && Session()->IsQuarnCalyx(true))
        ReadDetectedSync();
    UpdateControlLayout();
}

void CCameraMidLockingDlg::ReadFromDevice()
{
    CFixedCameraPage::ReadFromDevice();
    if (Session() && Session()->IsQuarnCalyx(Online()))
        ReadDetectedSync();
}

bool CCameraMidLockingDlg::PollsDetectedSync() const { return Session() && Session()->IsQuarnCalyx(Online()); }

bool CCameraMidLockingDlg::ReadDetectedSync()
{
    int value = m_nDetectedSync;
    const bool ok = CCalyxSteps(Image()).DownloadCalyxDetectedSync(&value);
    if (ok)
        m_nDetectedSync = value;
    return ok;
}

bool CCameraMidLockingDlg::ReportLineApplies(const PageRow& row) { return row.control != kV || Sync() == 0; }

void CCameraMidLockingDlg::WriteReportHead(ReportContext& context)
{
    const int type = DeviceType();
    if (type == 9 || type == 10 || type == 8) {
        CFixedCameraPage::WriteReportHead(context);
        return;
    }
    // In the first-series tree this page opens the "Installer Options" group.
    Print(context, "$K(2)");
    Print(context, "%s", context.groupTabStops.c_str());
    if (context.withGroupHeadings)
        Print(context, "%s%r%s", context.groupHeadingStart.c_str(), 143, context.groupHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.settingTabStops.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
}

REGISTER_PAGE_CLASS(CCameraLockingDlg, 248);
REGISTER_PAGE_CLASS(CCameraDNVantorLockingDlg, 893);
REGISTER_PAGE_CLASS(CCameraMidLockingDlg, 294);
