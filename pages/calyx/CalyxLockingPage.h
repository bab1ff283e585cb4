// Both Calyx locking pages, the ordinary set's CCalyxLockingDlg and the Plexa set's
// CCalyxPlexaLockingDlg (the same two rows): the synchronisation source and the vertical phase, which
// the slider steps through by 2 degrees (position p stands for 2p, 0 to 358). The phase and its
// Select box are enabled only while the camera locks to the line (source 0) and the model has the
// phase; the report has the phase line only then.
#pragma once

#include "pages/calyx/CalyxPage.h"
#include "resources/ResourceIds.h"

#include <array>
#include <vector>

class CCalyxLockingPage : public CCalyxPage
{
public:
    static constexpr int kPhaseSteps = 180;
    // The controls of a template's rows.
    struct Controls
    {
        UINT syncCaption, sync, syncSelect, phaseCaption, phase, phaseSelect;
    };

    // sources: the synchronisation sources the list offers.
    CCalyxLockingPage(CWnd* parent, const std::string& name, int resourceId, const Controls& controls,
                      const std::vector<PageChoice>& sources);

    // The slider position of a phase and the phase of a position.
    static int PhaseValue(const CSettingsPage& page, int position);
    static int PhasePosition(const CSettingsPage& page, int value);

protected:
    void BindOtherControls() override;

private:
    UINT m_nPhaseSlider;
    std::array<PageRow, 2> m_rowTable;
};

// The synchronisation sources: Line Lock, Internal, and outside the first series Genlock and HV
// Lock.
namespace calyxlocking {
extern const std::vector<PageChoice> kTwoSources;
extern const std::vector<PageChoice> kFourSources;
} // namespace calyxlocking

// The ordinary set's page: Line Lock, Internal, Genlock or HV Lock.
class CCalyxLockingDlg : public CCalyxLockingPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_ENHANCE_LOCKING_PAGES_385;

    CCalyxLockingDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The Plexa set's page, first page of its "Installer Options" group: Line Lock or Internal (a view
// outside the first series also offers and reports Genlock and HV Lock).
class CCalyxPlexaLockingDlg : public CCalyxLockingPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_ENHANCE_LOCKING_PAGES_390;

    CCalyxPlexaLockingDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;
};
