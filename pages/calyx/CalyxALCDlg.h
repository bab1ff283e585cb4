// The ALC page of the ordinary Calyx set: the level and the peak/average weighting of the automatic
// level control and its speed.
#pragma once

#include "pages/calyx/CalyxPage.h"
#include "resources/ResourceIds.h"

class CCalyxALCDlg : public CCalyxPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_EXPOSURE_PAGES_376;
    enum : UINT {
        kLevelCaption = 2083, kLevel = 2082, kLevelSelect = 2084,
        kPeakCaption = 2085, kPeak = 2086, kPeakSelect = 2087,
        kSpeedCaption = 2088, kSpeed = 2089, kSpeedSelect = 2090,
    };

    CCalyxALCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    UINT ReportTitle() const override { return 2341; }
};
