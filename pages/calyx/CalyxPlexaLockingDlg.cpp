/*
 * Sets up a synchronization list and a phase slider from one static table, and swaps the list's
 * choices at run time to suit the model being viewed.
 */
#include "pages/calyx/CalyxPlexaLockingDlg.h"

#include "pages/PageFactory.h"

CCalyxPlexaLockingDlg::CCalyxPlexaLockingDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxLockingPage(parent, name, resourceId, kSync, kPhase)
{
    // The slider has kPhaseSteps positions counted from 0; PhaseValue and PhasePosition convert
    // between position and stored value, so they must stay inverse to each other.
    static const PageRow kRows[] = {
        // The sources of the view's model (ChoicesOf).
        {.setting = "Synchronization", .caption = {kSyncCaption, 2238}, .kind = PageControl::List, .control = kSync,
         .choices = calyxlocking::kTwoSources, .select = kSyncSelect,
         .at = CALYX_COMMON(Synchronization), .report = ReportAs::Choice},
        {.setting = "VerticalPhase", .caption = {kPhaseCaption, 2243}, .kind = PageControl::Slider, .control = kPhase,
         .range = {0, kPhaseSteps - 1}, .select = kPhaseSelect, .at = CALYX_COMMON(VerticalPhase),
         .valueOfPosition = PhaseValue, .positionOfValue = PhasePosition},
    };
    SetRows(kRows);
}

// Returns a reference, so whatever is returned must outlive the call; a list built locally here
// would dangle.
const std::vector<PageChoice>& CCalyxPlexaLockingDlg::ChoicesOf(const PageRow& row) const
{
    if (row.control == kSync && !ViewIsFirstSeries())
        return calyxlocking::kFourSources;
    return row.choices;
}

REGISTER_PAGE_CLASS(CCalyxPlexaLockingDlg);
