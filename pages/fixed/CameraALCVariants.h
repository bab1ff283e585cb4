// The ALC pages of two Vantor variants of device type 2: the day/night model (its one mode, with
// shutter and gain mode on the same page) and the first series (its mode 1 offline, the live mode
// online, with the night sensitivity as well). Both head their report section with their mode.
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

class CCameraDNVantorALCDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_PAGES_440;
    enum : UINT {
        kLevelCaption = 2454, kLevel = 2449, kLevelSelect = 2450, kShutterCaption = 2455, kShutter = 1005,
        kShutterSelect = 2451, kGainCaption = 2456, kGainOn = 1286, kGainOff = 2452, kGainSelect = 2453,
    };
    CCameraDNVantorALCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

class CCameraMidALCDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_PAGES_289;
    enum : UINT {
        kLevelCaption = 1314, kLevel = 1315, kLevelSelect = 1316, kShutterCaption = 1317, kShutter = 1318,
        kShutterSelect = 1319, kGainCaption = 1320, kGainOn = 1321, kGainOff = 1322, kGainSelect = 1323,
        kLunexCaption = 1324, kLunex = 1325, kLunexSelect = 1326,
    };
    CCameraMidALCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
