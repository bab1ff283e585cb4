#include "pages/fixed/CameraLockingDlg.h"

#include "pages/PageFactory.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/controls/KLTSliderEdit.h"

namespace {
const PageDescriptor kPage{.title = IDS_SYNCHRONIZATION_2};

const std::vector<PageChoice> kTwoSources = {{0, IDS_LINE_LOCK}, {1, IDS_INTERNAL}};  // Line Lock, Internal

// The phase sliders step through a value list: the vertical phase by 2 degrees or, on the Rux
// cameras, every degree; the sub-carrier phase by 2 degrees.
bool verticalEveryDegree(const CSettingsPage& p) { return static_cast<const CCameraLockingBase&>(p).VerticalEveryDegree(); }
int verticalValue(const CSettingsPage& p, int position)
{
    return camtables::PhaseValue(camtables::BuildPhaseList(verticalEveryDegree(p)), position);
}
int verticalPosition(const CSettingsPage& p, int value) { return camtables::PhasePosition(value, verticalEveryDegree(p)); }
int phaseValue(const CSettingsPage&, int position) { return camtables::PhaseValue(camtables::BuildPhaseList(false), position); }
int phasePosition(const CSettingsPage&, int value) { return camtables::PhasePosition(value, false); }

bool rux(const CSettingsPage& p) { return p.Caps().rux; }

// The detected source ("Detected Sync"), shown online where the camera reports one: a row of its
// own, so that it moves up into the place of the phases a camera does not have.
#define VIMCO_DETECTED_SYNC_ROW(captionId, shown)                                                                  \
    {.caption = {captionId, IDS_DETECTED_SYNC}, .report = ReportAs::Nothing, .extras = {IDC_FIXED_DETECTED_SYNC},  \
     .shownWhen = {.test = [](const CSettingsPage& p) { return p.Online() && p.View() && (shown); }}}

} // namespace

// ---- Shared ----------------------------------------------------------------------------------------

void CCameraLockingBase::BindOtherControls()
{
    for (const PageRow& row : Rows()) {
        CSliderEditWrapper* w = row.valueOfPosition ? Slider(row.control) : nullptr;
        if (!w || !w->Ctrl())
            continue;
        if (m_bPhaseEditDisabled)
            w->Ctrl()->SetEditBoxEnabled(FALSE);
        // The slider steps through the listed phases; its edit box stays read-only while the list
        // is set, so a typed number can never be taken for a list position.
        const bool everyDegree = row.valueOfPosition == &verticalValue && VerticalEveryDegree();
        w->Ctrl()->SetValueList(camtables::BuildPhaseList(everyDegree).texts);
    }
    if (m_bShowsDetected)
        AddEdit(IDC_FIXED_DETECTED_SYNC);  // its caption is a row's
}

void CCameraLockingBase::ShowsDetectedSync()
{
    m_bShowsDetected = true;
    SetLivePoll("DetectedSyncDelay", 1000, 1000);
}

void CCameraLockingBase::ShowDetectedSync()
{
    CEditWrapper* box = dynamic_cast<CEditWrapper*>(Wrapper(IDC_FIXED_DETECTED_SYNC));
    if (!box || !box->Ctrl())
        return;
    const int id = camtables::SyncTextId(DetectedSync());
    box->Ctrl()->SetText(id ? LoadStringById(UINT(id)).c_str() : "");
    box->Ctrl()->SetReadOnly(TRUE);
}

void CCameraLockingBase::AfterChange(const PageRow& row, int)
{
    if (Online() && PollsDetectedSync() && &row == RowOfSetting("Synchronization"))
        ReadDetectedSync();
}

void CCameraLockingBase::ReadFromDevice()
{
    CFixedCameraPage::ReadFromDevice();
    if (PollsDetectedSync())
        ReadDetectedSync();
}

void CCameraLockingBase::PollLive()
{
    if (PollsDetectedSync()) {
        ReadDetectedSync();  // a failed read shows the value held before
        ShowDetectedSync();
    }
}

// ---- Full page -------------------------------------------------------------------------------------

CCameraLockingDlg::CCameraLockingDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraLockingBase(parent, name, resourceId)
{
    SetDescriptor(kPage);
    m_bRux = Caps().rux;
    m_bNewGeneration = Caps().newGeneration;
    ShowsDetectedSync();
    m_bPhaseEditDisabled = m_bRux;
    static const PageRow kRows[] = {
        // The sources the camera has (ChoicesOf).
        {.setting = "Synchronization", .caption = {IDC_FIXED_LOCKING_SYNC_CAPTION, IDS_SYNCHRONIZATION},
         .kind = PageControl::List,
         .control = IDC_FIXED_LOCKING_SYNC,
         .select = IDC_FIXED_LOCKING_SYNC_SELECT, .at = CAMERA_SETTING(Synchronization), .report = ReportAs::Choice},
        {.setting = "VerticalPhase", .caption = {IDC_FIXED_LOCKING_V_CAPTION, IDS_VERTICAL_PHASE},
         .kind = PageControl::Slider,
         .control = IDC_FIXED_LOCKING_V,
         .range = {0, 179}, .select = IDC_FIXED_LOCKING_V_SELECT, .at = CAMERA_SETTING(VerticalPhase),
         .valueOfPosition = verticalValue,
         .positionOfValue = verticalPosition,
         // A Rux camera takes a vertical phase only while it is locked to the line.
         .enabledWhen = {.test = [](const CSettingsPage& p) {
             const CAMERA_SETTINGS_STRUCT* s = static_cast<const CFixedCameraPage&>(p).Settings();
             return p.RuleHolds({"Synchronization", {0}}) &&
                    !(rux(p) && p.Online() && s && s->DetectedSynchronization != 0);
         }},
         .reportedWhen = {"Synchronization", {0}}},
        {.setting = "HorizontalPhase", .caption = {IDC_FIXED_H_CAPTION, IDS_HORIZONTAL_PHASE},
         .kind = PageControl::Slider,
         .control = IDC_FIXED_H,
         .range = {-25, 125}, .select = IDC_FIXED_H_SELECT, .at = CAMERA_SETTING(HorizontalPhase),
         .enabledWhen = {"Synchronization", {0, 1}, true}, .reportedWhen = {"Synchronization", {2, 3}}},
        {.setting = "SubCarrierPhase", .caption = {IDC_FIXED_SC_CAPTION, IDS_SUB_CARRIER_PHASE},
         .kind = PageControl::Slider,
         .control = IDC_FIXED_SC,
         .range = {0, 179}, .select = IDC_FIXED_SC_SELECT, .at = CAMERA_SETTING(SubCarrierPhase),
         .valueOfPosition = phaseValue,
         .positionOfValue = phasePosition, .enabledWhen = {"Synchronization", {2}},
         .reportedWhen = {.test = [](const CSettingsPage& p) {
             return p.RuleHolds({"Synchronization", {2}}) && p.View() && p.View()->Capabilities(false).newGeneration;
         }}},
        VIMCO_DETECTED_SYNC_ROW(IDC_FIXED_LOCKING_DETECTED_CAPTION, p.Caps().quarnVantor),
    };
    SetRows(kRows);
}

const std::vector<PageChoice>& CCameraLockingDlg::ChoicesOf(const PageRow& row) const
{
    static const std::vector<PageChoice> withGenlock = {{0, IDS_LINE_LOCK}, {1, IDS_INTERNAL}, {2, IDS_GENLOCK}};
    static const std::vector<PageChoice> withHVLock = {{0, IDS_LINE_LOCK}, {1, IDS_INTERNAL}, {2, IDS_GENLOCK},
        {3, IDS_HV_LOCK}};
    if (row.control != IDC_FIXED_LOCKING_SYNC)
        return row.choices;
    if (m_bRux)
        return kTwoSources;
    return m_bNewGeneration ? withHVLock : withGenlock;
}

bool CCameraLockingDlg::RowApplies(const PageRow& row) const
{
    if (row.control == IDC_FIXED_H)
        return !m_bRux;
    if (row.control == IDC_FIXED_SC)
        return !m_bRux && m_bNewGeneration;
    return true;
}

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

// ---- Day/night model -------------------------------------------------------------------------------

CCameraDNVantorLockingDlg::CCameraDNVantorLockingDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraLockingBase(parent, name, resourceId)
{
    SetDescriptor(kPage);
    static const PageRow kRows[] = {
        {.setting = "Synchronization", .caption = {IDC_FIXED_DN_VANTOR_LOCKING_SYNC_CAPTION, IDS_SYNCHRONIZATION},
         .kind = PageControl::List, .control = IDC_FIXED_DN_VANTOR_LOCKING_SYNC,
         .choices = kTwoSources, .select = IDC_FIXED_DN_VANTOR_LOCKING_SYNC_SELECT,
         .at = CAMERA_SETTING(Synchronization),
         .report = ReportAs::Choice},
        {.setting = "VerticalPhase", .caption = {IDC_FIXED_DN_VANTOR_LOCKING_V_CAPTION, IDS_VERTICAL_PHASE},
         .kind = PageControl::Slider, .control = IDC_FIXED_DN_VANTOR_LOCKING_V,
         .range = {0, 179}, .select = IDC_FIXED_DN_VANTOR_LOCKING_V_SELECT, .at = CAMERA_SETTING(VerticalPhase),
         .valueOfPosition = verticalValue,
         .positionOfValue = verticalPosition, .enabledWhen = {"Synchronization", {0}},
         .reportedWhen = {"Synchronization", {0}}},
    };
    SetRows(kRows);
}

// ---- First series and device type 8 ---------------------------------------------------------------

CCameraMidLockingDlg::CCameraMidLockingDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraLockingBase(parent, name, resourceId)
{
    SetDescriptor(kPage);
    ShowsDetectedSync();
    static const PageRow kRows[] = {
        {.setting = "Synchronization", .caption = {IDC_FIXED_MID_LOCKING_SYNC_CAPTION, IDS_SYNCHRONIZATION},
         .kind = PageControl::List,
         .control = IDC_FIXED_MID_LOCKING_SYNC,
         .choices = kTwoSources, .select = IDC_FIXED_MID_LOCKING_SYNC_SELECT, .at = CAMERA_SETTING(Synchronization),
         .report = ReportAs::Choice},
        {.setting = "VerticalPhase", .caption = {IDC_FIXED_MID_LOCKING_V_CAPTION, IDS_VERTICAL_PHASE},
         .kind = PageControl::Slider,
         .control = IDC_FIXED_MID_LOCKING_V,
         .range = {0, 179}, .select = IDC_FIXED_MID_LOCKING_V_SELECT, .at = CAMERA_SETTING(VerticalPhase),
         .valueOfPosition = verticalValue, .positionOfValue = verticalPosition, .reportedWhen = {"Synchronization", {0}}},
        VIMCO_DETECTED_SYNC_ROW(IDC_FIXED_MID_LOCKING_DETECTED_CAPTION, p.Caps().quarnCalyx),
    };
    SetRows(kRows);
}

void CCameraMidLockingDlg::ArrangeGroups()
{
    // Device type 8 takes a vertical phase under Line Lock whatever the model's table says.
    const bool calyx = View() && Caps().quarnCalyx;
    if (const PageRow* row = RowOf(IDC_FIXED_MID_LOCKING_V)) {
        const bool enable = ValueOf(*RowOfSetting("Synchronization")) == 0 && (calyx || State(*row) != 0);
        EnableControl(IDC_FIXED_MID_LOCKING_V, enable);
        EnableControl(IDC_FIXED_MID_LOCKING_V_SELECT, enable);
    }
    if (calyx)
        ShowDetectedSync();
}

bool CCameraMidLockingDlg::ReadDetectedSync()
{
    int value = m_nDetectedSync;
    const bool ok = CCalyxSteps(Image()).DownloadCalyxDetectedSync(&value);
    if (ok)
        m_nDetectedSync = value;
    return ok;
}

UINT CCameraMidLockingDlg::ReportGroup() const
{
    // In the first-series tree this page opens the "Installer Options" group.
    const int type = DeviceType();
    return type == 9 || type == 10 || type == 8 ? 0 : IDS_INSTALLER_OPTIONS;
}

#undef VIMCO_DETECTED_SYNC_ROW

REGISTER_PAGE_CLASS(CCameraLockingDlg);
REGISTER_PAGE_CLASS(CCameraDNVantorLockingDlg);
REGISTER_PAGE_CLASS(CCameraMidLockingDlg);
