// The enhance page of the ordinary Calyx set: auto black, sharpness, dynamic noise reduction and
// the dynamic range.
#pragma once

#include "pages/calyx/CalyxPage.h"
#include "resources/ResourceIds.h"

class CCalyxEnhanceDlg : public CCalyxPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_ENHANCE_LOCKING_PAGES_378;
    enum : UINT {
        kAutoBlackCaption = 1919, kAutoBlackOn = 1920, kAutoBlackOff = 1921, kAutoBlackSelect = 1922,
        kSharpnessCaption = 1926, kSharpness = 1927, kSharpnessSelect = 1928,
        kNoiseCaption = 1929, kNoiseAuto = 1930, kNoiseOff = 1931, kNoiseSelect = 1932,
        kRangeCaption = 1933, kRange = 1934, kRangeSelect = 1935,
    };

    CCalyxEnhanceDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    UINT ReportTitle() const override { return 2344; }
};
