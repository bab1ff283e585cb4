/*
 * Implements the locking rows shared by two pages that differ in control ids, sources and
 * descriptor. Each derived constructor passes its ids and source list to the base, which fills the
 * row table, and then sets its own descriptor. Phase values pass through PhaseValue and
 * PhasePosition, and BindOtherControls gives the slider matching texts. The Plexa page chooses its
 * sources when asked for them, by the model.
 */
#include "pages/calyx/CalyxLockingPage.h"

#include "pages/PageFactory.h"
#include "ui-klt/controls/KLTSliderEdit.h"

#include <cstdio>

namespace {
// Source 0 is Line Lock in both source lists; the phase row's enabling and reporting hang on that
// value.
const PageRule kLineLock{.setting = "Synchronization", .values = {0}};
const PageDescriptor kPage{.title = IDS_LOCKING, .opensColumns = false};
const PageDescriptor kPlexaPage{.title = IDS_LOCKING, .group = CalyxPageText::InstallerOptions};
} // namespace

namespace calyxlocking {
const std::vector<PageChoice> kTwoSources = {{0, IDS_LINE_LOCK_2}, {1, IDS_INTERNAL_3}};
const std::vector<PageChoice> kFourSources = {{0, IDS_LINE_LOCK_2}, {1, IDS_INTERNAL_3}, {2, IDS_GENLOCK_2},
    {3, IDS_HV_LOCK_2}};
} // namespace calyxlocking

CCalyxLockingPage::CCalyxLockingPage(CWnd* parent, const std::string& name, int resourceId, const Controls& c,
                                     const std::vector<PageChoice>& sources)
    : CCalyxPage(parent, name, resourceId), m_nPhaseSlider(c.phase),
      m_rowTable{{
          {.setting = "Synchronization", .caption = {c.syncCaption, 2238}, .kind = PageControl::List, .control = c.sync,
           .choices = sources, .select = c.syncSelect, .at = CALYX_COMMON(Synchronization), .report = ReportAs::Choice},
          {.setting = "VerticalPhase", .caption = {c.phaseCaption, 2243}, .kind = PageControl::Slider, .control = c.phase,
           .range = {0, kPhaseSteps - 1}, .select = c.phaseSelect, .at = CALYX_COMMON(VerticalPhase),
           .valueOfPosition = PhaseValue, .positionOfValue = PhasePosition, .enabledWhen = kLineLock,
           .reportedWhen = kLineLock},
      }}
{
    // The table is a member, not a static, because its control ids and sources differ between the
    // two pages.
    SetRows(m_rowTable);
}

int CCalyxLockingPage::PhaseValue(const CSettingsPage&, int position) { return 2 * position; }

// Inverse of PhaseValue: 90 gives 45 and 358 gives 179, while an odd 91 rounds down to 45. Values
// below 0 or from 360 up give -1. The lower bound must be tested before dividing, since -1 / 2 is
// 0 in C++ and would pass for a real position.
int CCalyxLockingPage::PhasePosition(const CSettingsPage&, int value)
{
    return value >= 0 && value < 2 * kPhaseSteps ? value / 2 : -1;
}

void CCalyxLockingPage::BindOtherControls()
{
    CCalyxPage::BindOtherControls();
    CSliderEditWrapper* w = Slider(m_nPhaseSlider);
    if (!w || !w->Ctrl())
        return;
    // One text per position, entry p reading 2p, from "0" to "358". The step is written out here
    // again, so a change to it must also be made in PhaseValue and PhasePosition.
    std::vector<CString> texts;
    texts.reserve(kPhaseSteps);
    for (int p = 0; p < kPhaseSteps; ++p) {
        char text[8];
        std::snprintf(text, sizeof text, "%d", 2 * p);
        texts.emplace_back(text);
    }
    w->Ctrl()->SetValueList(texts);
}

// ---- The two pages ------------------------------------------------------------------------------

CCalyxLockingDlg::CCalyxLockingDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxLockingPage(parent, name, resourceId,
                        {IDC_CALYX_LOCKING_SYNC_CAPTION, IDC_CALYX_LOCKING_SYNC, IDC_CALYX_LOCKING_SYNC_SELECT,
                        IDC_CALYX_LOCKING_PHASE_CAPTION, IDC_CALYX_LOCKING_PHASE, IDC_CALYX_LOCKING_PHASE_SELECT},
                        calyxlocking::kFourSources)
{
    SetDescriptor(kPage);
}

CCalyxPlexaLockingDlg::CCalyxPlexaLockingDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxLockingPage(parent, name, resourceId,
                        {IDC_CALYX_PLEXA_LOCKING_SYNC_CAPTION, IDC_CALYX_PLEXA_LOCKING_SYNC,
                        IDC_CALYX_PLEXA_LOCKING_SYNC_SELECT, IDC_CALYX_PLEXA_LOCKING_PHASE_CAPTION,
                        IDC_CALYX_PLEXA_LOCKING_PHASE, IDC_CALYX_PLEXA_LOCKING_PHASE_SELECT},
                        calyxlocking::kTwoSources)
{
    SetDescriptor(kPlexaPage);
}

// The sources of the view's model.
const std::vector<PageChoice>& CCalyxPlexaLockingDlg::ChoicesOf(const PageRow& row) const
{
    // Only the source list varies by model; other rows, and first-series models, keep the choices
    // of the table.
    if (row.control == IDC_CALYX_PLEXA_LOCKING_SYNC && !Caps().calyxFirstSeries)
        return calyxlocking::kFourSources;
    return row.choices;
}

REGISTER_PAGE_CLASS(CCalyxLockingDlg);
REGISTER_PAGE_CLASS(CCalyxPlexaLockingDlg);
