// The colour page of the ordinary Calyx set: white balance (ATW, AWB Hold, Manual) with its speed,
// the red, green and blue sliders of the mode, and the saturation (CalyxColorPage.h).
#pragma once

#include "pages/calyx/CalyxColorPage.h"
#include "resources/ResourceIds.h"

class CCalyxColorDlg : public CCalyxColorPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_COLOR_PAGES_379;
    enum : UINT {
        kWhiteBalanceCaption = 1936, kWhiteBalance = 1937, kWhiteBalanceSelect = 1938,
        kSpeedCaption = 1939, kSpeed = 1940, kSpeedSelect = 1941,
        kRedCaption = 1942, kRed = 1943, kRedSelect = 1944,
        kGreenCaption = 1945, kGreen = 1946, kGreenSelect = 1947,
        kBlueCaption = 1948, kBlue = 1949, kBlueSelect = 1950,
        kSaturationCaption = 1951, kSaturation = 1952, kSaturationSelect = 1953,
    };

    CCalyxColorDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
