// What both Calyx locking pages share: the synchronisation source and the vertical phase, which
// the slider steps through by 2 degrees (position p stands for 2p, 0 to 358). The phase and its
// Select box are enabled only while the camera locks to the line (source 0) and the model has the
// phase; the report has the phase line only then.
#pragma once

#include "pages/calyx/CalyxPage.h"

class CCalyxLockingPage : public CCalyxPage
{
public:
    static constexpr int kPhaseSteps = 180;

    CCalyxLockingPage(CWnd* parent, const std::string& name, int resourceId, UINT syncList, UINT phaseSlider);

    // The slider position of a phase and the phase of a position.
    static int PhaseValue(const CSettingsPage& page, int position);
    static int PhasePosition(const CSettingsPage& page, int value);

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
    void AfterChange(const PageRow& row, int value) override;
    bool ReportLineApplies(const PageRow& row) override;
    UINT ReportTitle() const override { return 2350; }

    int Sync();

private:
    UINT m_nSyncList;
    UINT m_nPhaseSlider;
};

// The synchronisation sources: Line Lock, Internal, and outside the first series Genlock and HV
// Lock.
namespace calyxlocking {
extern const std::vector<PageChoice> kTwoSources;
extern const std::vector<PageChoice> kFourSources;
} // namespace calyxlocking
