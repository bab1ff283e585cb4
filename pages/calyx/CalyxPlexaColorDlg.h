// The colour page of the Plexa set (new-generation first-series Calyx models): white balance (ATW or
// AWB Hold) with the red and blue paints of the mode (CalyxColorPage.h).
#pragma once

#include "pages/calyx/CalyxColorPage.h"
#include "resources/ResourceIds.h"

class CCalyxPlexaColorDlg : public CCalyxColorPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_COLOR_PAGES_388;
    enum : UINT {
        kWhiteBalanceCaption = 2057, kWhiteBalance = 2058, kWhiteBalanceSelect = 2059,
        kRedCaption = 2060, kRed = 2061, kRedSelect = 2062,
        kBlueCaption = 2063, kBlue = 2064, kBlueSelect = 2065,
    };

    CCalyxPlexaColorDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
