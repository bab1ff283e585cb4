#include "pages/fixed/CameraLockingDlg.h"

#include "pages/engine/TablePage.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "ui-klt/controls/KLTSliderEdit.h"

namespace {
const PageDescriptor kPage{.title = IDS_SYNCHRONIZATION_2};
// In the first-series tree the page opens the "Installer Options" group.
const PageDescriptor kInstallerPage{.title = IDS_SYNCHRONIZATION_2, .group = IDS_INSTALLER_OPTIONS};

const std::vector<PageChoice> kTwoSources = {{0, IDS_LINE_LOCK}, {1, IDS_INTERNAL}};  // Line Lock, Internal

bool rux(const CSettingsPage& p) { return p.Caps().rux; }
const PageRule kRux{.test = rux};

// The phase sliders step through a value list: by 2 degrees or, for the vertical phase of the full
// page on the Rux cameras, every degree.
int phaseValue(const CSettingsPage&, int position) { return camtables::PhaseValue(camtables::BuildPhaseList(false), position); }
int phasePosition(const CSettingsPage&, int value) { return camtables::PhasePosition(value, false); }
int verticalValueByModel(const CSettingsPage& p, int position)
{
    return camtables::PhaseValue(camtables::BuildPhaseList(rux(p)), position);
}
int verticalPositionByModel(const CSettingsPage& p, int value) { return camtables::PhasePosition(value, rux(p)); }

// The detected source ("Detected Sync"), shown online where the camera reports one: a row of its
// own, so that it moves up into the place of the phases a camera does not have; its text is empty
// for a code outside 0 to 3. Its read reads it where the page polls it (a failed read shows the
// value held before).
CString syncText(int code)
{
    const int id = camtables::SyncTextId(code);
    return id ? LoadStringById(UINT(id)) : CString();
}
#define VIMCO_DETECTED_SYNC_ROW(captionId, shown, readingOfPage)                                                   \
    {.caption = {captionId, IDS_DETECTED_SYNC}, .kind = PageControl::Reading, .control = IDC_FIXED_DETECTED_SYNC,  \
     .report = ReportAs::Nothing,                                                                                  \
     .shownWhen = {.test = [](const CSettingsPage& p) { return p.Online() && p.View() && (shown); }},               \
     .reading = readingOfPage}

} // namespace

// ---- Shared ----------------------------------------------------------------------------------------

void CCameraLockingBase::BindOtherControls()
{
    for (const PageRow& row : Rows()) {
        CSliderEditWrapper* w = row.valueOfPosition ? Slider(row.control) : nullptr;
        if (!w || !w->Ctrl())
            continue;
        // The slider steps through the listed phases; its edit box stays read-only while the list
        // is set, so a typed number can never be taken for a list position.
        const bool everyDegree = row.valueOfPosition == &verticalValueByModel && rux(*this);
        w->Ctrl()->SetValueList(camtables::BuildPhaseList(everyDegree).texts);
    }
}

void CCameraLockingBase::AfterChange(const PageRow& row, int)
{
    const PageRow* detected = RowOf(IDC_FIXED_DETECTED_SYNC);
    if (detected && Online() && &row == RowOfSetting("Synchronization"))
        detected->reading.read(*this);
}


// ---- Full page -------------------------------------------------------------------------------------

CCameraLockingDlg::CCameraLockingDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraLockingBase(parent, name, resourceId)
{
    SetDescriptor(kPage);
    UseLivePoll("DetectedSyncDelay", 1000, 1000);
    // Device types 9 and 10 report the source they detected.
    static const PageReading kDetected{
        .read = [](CSettingsPage& p) {
            CAMERA_SETTINGS_STRUCT* s = static_cast<CFixedCameraPage&>(p).Settings();
            if ((p.DeviceType() != 9 && p.DeviceType() != 10) || !s)
                return;
            int value = s->DetectedSynchronization;
            if (static_cast<CFixedCameraPage&>(p).Camera().DownloadCameraDetectedSynchronization(value))
                s->DetectedSynchronization = value;
        },
        .text = [](const CSettingsPage& p) {
            const auto* s = static_cast<const CFixedCameraPage&>(p).Settings();
            return syncText(s ? s->DetectedSynchronization : 0);
        }};
    // The Rux cameras have the vertical phase alone, set by dragging; the newer models also the
    // sub-carrier phase.
    static const PageRow kRows[] = {
        // The sources the camera has.
        {.setting = "Synchronization", .caption = {IDC_FIXED_LOCKING_SYNC_CAPTION, IDS_SYNCHRONIZATION},
         .kind = PageControl::List,
         .control = IDC_FIXED_LOCKING_SYNC,
         .select = IDC_FIXED_LOCKING_SYNC_SELECT, .at = CAMERA_SETTING(Synchronization), .report = ReportAs::Choice,
         .choicesOf = [](const CSettingsPage& p) -> const std::vector<PageChoice>& {
             static const std::vector<PageChoice> withGenlock = {{0, IDS_LINE_LOCK}, {1, IDS_INTERNAL},
                                                                 {2, IDS_GENLOCK}};
             static const std::vector<PageChoice> withHVLock = {{0, IDS_LINE_LOCK}, {1, IDS_INTERNAL},
                                                                {2, IDS_GENLOCK}, {3, IDS_HV_LOCK}};
             if (rux(p))
                 return kTwoSources;
             return p.Caps().newGeneration ? withHVLock : withGenlock;
         }},
        {.setting = "VerticalPhase", .caption = {IDC_FIXED_LOCKING_V_CAPTION, IDS_VERTICAL_PHASE},
         .kind = PageControl::Slider,
         .control = IDC_FIXED_LOCKING_V,
         .range = {0, 179}, .select = IDC_FIXED_LOCKING_V_SELECT, .at = CAMERA_SETTING(VerticalPhase),
         .valueOfPosition = verticalValueByModel,
         .positionOfValue = verticalPositionByModel,
         // A Rux camera takes a vertical phase only while it is locked to the line.
         .enabledWhen = {.test = [](const CSettingsPage& p) {
             const CAMERA_SETTINGS_STRUCT* s = static_cast<const CFixedCameraPage&>(p).Settings();
             return p.RuleHolds({"Synchronization", {0}}) &&
                    !(rux(p) && p.Online() && s && s->DetectedSynchronization != 0);
         }},
         .reportedWhen = {"Synchronization", {0}}, .dragOnlyWhen = kRux},
        {.setting = "HorizontalPhase", .caption = {IDC_FIXED_H_CAPTION, IDS_HORIZONTAL_PHASE},
         .kind = PageControl::Slider,
         .control = IDC_FIXED_H,
         .range = {-25, 125}, .select = IDC_FIXED_H_SELECT, .at = CAMERA_SETTING(HorizontalPhase),
         .enabledWhen = {"Synchronization", {0, 1}, true}, .reportedWhen = {"Synchronization", {2, 3}},
         .appliesWhen = {.test = [](const CSettingsPage& p) { return !rux(p); }}},
        {.setting = "SubCarrierPhase", .caption = {IDC_FIXED_SC_CAPTION, IDS_SUB_CARRIER_PHASE},
         .kind = PageControl::Slider,
         .control = IDC_FIXED_SC,
         .range = {0, 179}, .select = IDC_FIXED_SC_SELECT, .at = CAMERA_SETTING(SubCarrierPhase),
         .valueOfPosition = phaseValue,
         .positionOfValue = phasePosition, .enabledWhen = {"Synchronization", {2}},
         .reportedWhen = {.test = [](const CSettingsPage& p) {
             return p.RuleHolds({"Synchronization", {2}}) && p.View() && p.View()->Capabilities(false).newGeneration;
         }},
         .appliesWhen = {.test = [](const CSettingsPage& p) { return !rux(p) && p.Caps().newGeneration; }}},
        VIMCO_DETECTED_SYNC_ROW(IDC_FIXED_LOCKING_DETECTED_CAPTION, p.Caps().quarnVantor, kDetected),
    };
    SetRows(kRows);
}

// ---- Day/night model -------------------------------------------------------------------------------

// The two sources and the vertical phase of the two reduced pages (P: their ids' common part;
// enabled: the phase's enabled-when rule, where the page has one).
#define VIMCO_TWO_SOURCE_ROWS(P, enabled)                                                                          \
    {.setting = "Synchronization", .caption = {P##_SYNC_CAPTION, IDS_SYNCHRONIZATION}, .kind = PageControl::List,  \
     .control = P##_SYNC, .choices = kTwoSources, .select = P##_SYNC_SELECT, .at = CAMERA_SETTING(Synchronization), \
     .report = ReportAs::Choice},                                                                                  \
    {.setting = "VerticalPhase", .caption = {P##_V_CAPTION, IDS_VERTICAL_PHASE}, .kind = PageControl::Slider,      \
     .control = P##_V, .range = {0, 179}, .select = P##_V_SELECT, .at = CAMERA_SETTING(VerticalPhase),             \
     .valueOfPosition = phaseValue, .positionOfValue = phasePosition, .enabledWhen = enabled,                      \
     .reportedWhen = {"Synchronization", {0}}},

namespace {
const PageRow kDNRows[] = {VIMCO_TWO_SOURCE_ROWS(IDC_FIXED_DN_VANTOR_LOCKING, (PageRule{"Synchronization", {0}}))};
} // namespace

// ---- First series and device type 8 ---------------------------------------------------------------

CCameraMidLockingDlg::CCameraMidLockingDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCameraLockingBase(parent, name, resourceId)
{
    const int type = DeviceType();
    SetDescriptor(type == 9 || type == 10 || type == 8 ? kPage : kInstallerPage);
    UseLivePoll("DetectedSyncDelay", 1000, 1000);
    // Device type 8 reports the source it detected through the Calyx steps.
    static const PageReading kDetected{
        .read = [](CSettingsPage& p) {
            auto& page = static_cast<CCameraMidLockingDlg&>(p);
            int value = page.m_nDetectedSync;
            if (p.View() && p.Caps().quarnCalyx && CCalyxSteps(p.Image()).DownloadCalyxDetectedSync(&value))
                page.m_nDetectedSync = value;
        },
        .text = [](const CSettingsPage& p) {
            return syncText(static_cast<const CCameraMidLockingDlg&>(p).m_nDetectedSync);
        }};
    // The phase's enabling is the page's own (ArrangeGroups).
    static const PageRow kRows[] = {
        VIMCO_TWO_SOURCE_ROWS(IDC_FIXED_MID_LOCKING, PageRule{})
        VIMCO_DETECTED_SYNC_ROW(IDC_FIXED_MID_LOCKING_DETECTED_CAPTION, p.Caps().quarnCalyx, kDetected),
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
}

#undef VIMCO_DETECTED_SYNC_ROW
#undef VIMCO_TWO_SOURCE_ROWS

REGISTER_PAGE_CLASS(CCameraLockingDlg);
REGISTER_TABLE_PAGE(CCameraDNVantorLockingDlg, CCameraLockingBase, IDD_CAMERA_PAGES_COMMON_893, kPage, kDNRows);
REGISTER_PAGE_CLASS(CCameraMidLockingDlg);
