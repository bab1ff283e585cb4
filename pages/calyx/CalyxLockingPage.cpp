#include "pages/calyx/CalyxLockingPage.h"

#include "pages/PageFactory.h"
#include "ui-klt/controls/KLTSliderEdit.h"

#include <cstdio>

namespace {
const PageRule kLineLock{.setting = "Synchronization", .values = {0}};
const PageDescriptor kPage{.title = 2350, .opensColumns = false};
const PageDescriptor kPlexaPage{.title = 2350, .group = CalyxPageText::InstallerOptions};
} // namespace

namespace calyxlocking {
const std::vector<PageChoice> kTwoSources = {{0, 2239}, {1, 2240}};
const std::vector<PageChoice> kFourSources = {{0, 2239}, {1, 2240}, {2, 2242}, {3, 2241}};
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
    SetRows(m_rowTable);
}

int CCalyxLockingPage::PhaseValue(const CSettingsPage&, int position) { return 2 * position; }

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
    : CCalyxLockingPage(parent, name, resourceId, {kSyncCaption, kSync, kSyncSelect, kPhaseCaption, kPhase, kPhaseSelect},
                        calyxlocking::kFourSources)
{
    SetDescriptor(kPage);
}

CCalyxPlexaLockingDlg::CCalyxPlexaLockingDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxLockingPage(parent, name, resourceId, {kSyncCaption, kSync, kSyncSelect, kPhaseCaption, kPhase, kPhaseSelect},
                        calyxlocking::kTwoSources)
{
    SetDescriptor(kPlexaPage);
}

// The sources of the view's model.
const std::vector<PageChoice>& CCalyxPlexaLockingDlg::ChoicesOf(const PageRow& row) const
{
    if (row.control == kSync && !Caps().calyxFirstSeries)
        return calyxlocking::kFourSources;
    return row.choices;
}

REGISTER_PAGE_CLASS(CCalyxLockingDlg);
REGISTER_PAGE_CLASS(CCalyxPlexaLockingDlg);
