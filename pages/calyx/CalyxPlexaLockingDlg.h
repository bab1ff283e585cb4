// The locking page of the Plexa set, first page of its "Installer Options" group: Line Lock or
// Internal (a view outside the first series also offers and reports Genlock and HV Lock), and the
// vertical phase while the camera locks to the line.
#pragma once

#include "pages/calyx/CalyxLockingPage.h"
#include "resources/ResourceIds.h"

class CCalyxPlexaLockingDlg : public CCalyxLockingPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_ENHANCE_LOCKING_PAGES_390;
    enum : UINT {
        kSyncCaption = 2075, kSync = 2076, kSyncSelect = 2077,
        kPhaseCaption = 2078, kPhase = 2079, kPhaseSelect = 2080,
    };

    CCalyxPlexaLockingDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;

protected:
    UINT ReportGroup() const override { return CalyxPageText::InstallerOptions; }
};
