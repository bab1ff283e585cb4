// The locking page of the ordinary Calyx set: Line Lock, Internal, Genlock or HV Lock, and the
// vertical phase while the camera locks to the line.
#pragma once

#include "pages/calyx/CalyxLockingPage.h"
#include "resources/ResourceIds.h"

class CCalyxLockingDlg : public CCalyxLockingPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_ENHANCE_LOCKING_PAGES_385;
    enum : UINT {
        kSyncCaption = 2010, kSync = 2011, kSyncSelect = 2012,
        kPhaseCaption = 2013, kPhase = 2014, kPhaseSelect = 2015,
    };

    CCalyxLockingDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    bool ReportOpensColumns() const override { return false; }
};
