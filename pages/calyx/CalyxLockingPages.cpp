// Both Calyx locking pages, the ordinary set's CCalyxLockingDlg and the Plexa set's
// CCalyxPlexaLockingDlg (the same two rows): the synchronisation source and the vertical phase, which
// the slider steps through by 2 degrees (position p stands for 2p, 0 to 358). The phase and its
// Select box are enabled only while the camera locks to the line (source 0) and the model has the
// phase; the report has the phase line only then.
#include "pages/calyx/CalyxPage.h"
#include "pages/engine/TablePage.h"
#include "resources/ResourceIds.h"

namespace {
constexpr int kPhaseSteps = 180;
int phaseValue(const CSettingsPage&, int position) { return 2 * position; }
int phasePosition(const CSettingsPage&, int value) { return value >= 0 && value < 2 * kPhaseSteps ? value / 2 : -1; }
const PageRule kLineLock{.setting = "Synchronization", .values = {0}};

// The synchronisation sources: Line Lock, Internal, and outside the first series Genlock and HV
// Lock.
const std::vector<PageChoice> kTwoSources = {{0, IDS_LINE_LOCK_2}, {1, IDS_INTERNAL_3}};
const std::vector<PageChoice> kFourSources = {{0, IDS_LINE_LOCK_2}, {1, IDS_INTERNAL_3}, {2, IDS_GENLOCK_2},
    {3, IDS_HV_LOCK_2}};
const std::vector<PageChoice>& sourcesOfModel(const CSettingsPage& page)
{
    return page.Caps().calyxFirstSeries ? kTwoSources : kFourSources;
}

// The phase row of a template.
PageRow phaseRow(UINT caption, UINT slider, UINT select)
{
    return {.setting = "VerticalPhase", .caption = {caption, IDS_VERTICAL_PHASE_2}, .kind = PageControl::Slider,
            .control = slider, .range = {0, kPhaseSteps - 1}, .select = select, .at = CALYX_COMMON(VerticalPhase),
            .valueOfPosition = phaseValue, .positionOfValue = phasePosition, .boxNumber = phaseValue,
            .enabledWhen = kLineLock, .reportedWhen = kLineLock};
}

// The ordinary set's page: Line Lock, Internal, Genlock or HV Lock.
const PageDescriptor kLocking{.title = IDS_LOCKING, .opensColumns = false};
const PageRow kLockingRows[] = {
    {.setting = "Synchronization", .caption = {IDC_CALYX_LOCKING_SYNC_CAPTION, IDS_SYNCHRONIZATION_3},
     .kind = PageControl::List, .control = IDC_CALYX_LOCKING_SYNC, .choices = kFourSources,
     .select = IDC_CALYX_LOCKING_SYNC_SELECT, .at = CALYX_COMMON(Synchronization), .report = ReportAs::Choice},
    phaseRow(IDC_CALYX_LOCKING_PHASE_CAPTION, IDC_CALYX_LOCKING_PHASE, IDC_CALYX_LOCKING_PHASE_SELECT),
};

// The Plexa set's page, first page of its "Installer Options" group: Line Lock or Internal (a view
// outside the first series also offers and reports Genlock and HV Lock).
const PageDescriptor kPlexaLocking{.title = IDS_LOCKING, .group = IDS_INSTALLER_OPTIONS_2};
const PageRow kPlexaLockingRows[] = {
    {.setting = "Synchronization", .caption = {IDC_CALYX_PLEXA_LOCKING_SYNC_CAPTION, IDS_SYNCHRONIZATION_3},
     .kind = PageControl::List, .control = IDC_CALYX_PLEXA_LOCKING_SYNC, .choices = kTwoSources,
     .select = IDC_CALYX_PLEXA_LOCKING_SYNC_SELECT, .at = CALYX_COMMON(Synchronization), .report = ReportAs::Choice,
     .choicesOf = sourcesOfModel},
    phaseRow(IDC_CALYX_PLEXA_LOCKING_PHASE_CAPTION, IDC_CALYX_PLEXA_LOCKING_PHASE,
             IDC_CALYX_PLEXA_LOCKING_PHASE_SELECT),
};
} // namespace

REGISTER_TABLE_PAGE(CCalyxLockingDlg, CCalyxPage, IDD_CALYX_ENHANCE_LOCKING_PAGES_385, kLocking, kLockingRows);
REGISTER_TABLE_PAGE(CCalyxPlexaLockingDlg, CCalyxPage, IDD_CALYX_ENHANCE_LOCKING_PAGES_390, kPlexaLocking,
                    kPlexaLockingRows);
