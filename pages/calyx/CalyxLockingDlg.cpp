/*
 * Builds the ordinary locking page on the shared locking base: one row for the synchronization
 * source and one for the vertical phase. The phase row converts between slider position and
 * degrees through the base's PhaseValue and PhasePosition, so position 45 stands for 90.
 */
#include "pages/calyx/CalyxLockingDlg.h"

#include "pages/PageFactory.h"

CCalyxLockingDlg::CCalyxLockingDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxLockingPage(parent, name, resourceId, kSync, kPhase)
{
    static const PageRow kRows[] = {
        {.setting = "Synchronization", .caption = {kSyncCaption, 2238}, .kind = PageControl::List, .control = kSync,
         .choices = calyxlocking::kFourSources, .select = kSyncSelect,
         .at = CALYX_COMMON(Synchronization), .report = ReportAs::Choice},
        {.setting = "VerticalPhase", .caption = {kPhaseCaption, 2243}, .kind = PageControl::Slider, .control = kPhase,
         .range = {0, kPhaseSteps - 1}, .select = kPhaseSelect, .at = CALYX_COMMON(VerticalPhase),
         .valueOfPosition = PhaseValue, .positionOfValue = PhasePosition},
    };
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CCalyxLockingDlg);
