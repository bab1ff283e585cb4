// The enhance page of the Plexa set: backlight compensation and auto black, both switched on or
// off.
#pragma once

#include "pages/calyx/CalyxPage.h"
#include "resources/ResourceIds.h"

class CCalyxPlexaEnhanceDlg : public CCalyxPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_ENHANCE_LOCKING_PAGES_387;
    enum : UINT {
        kBlcCaption = 2049, kBlcOn = 2050, kBlcOff = 2051, kBlcSelect = 2052,
        kAutoBlackCaption = 2053, kAutoBlackOn = 2054, kAutoBlackOff = 2055, kAutoBlackSelect = 2056,
    };

    CCalyxPlexaEnhanceDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    UINT ReportTitle() const override { return 2344; }
};
