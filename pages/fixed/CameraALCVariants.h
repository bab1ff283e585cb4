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
        kLevelCaption = IDC_FIXED_DN_VANTOR_ALC_LEVEL_CAPTION, kLevel = IDC_FIXED_DN_VANTOR_ALC_LEVEL,
            kLevelSelect = IDC_FIXED_DN_VANTOR_ALC_LEVEL_SELECT,
            kShutterCaption = IDC_FIXED_DN_VANTOR_ALC_SHUTTER_CAPTION, kShutter = IDC_FIXED_DN_VANTOR_ALC_SHUTTER,
        kShutterSelect = IDC_FIXED_DN_VANTOR_ALC_SHUTTER_SELECT, kGainCaption = IDC_FIXED_DN_VANTOR_ALC_GAIN_CAPTION,
            kGainOn = IDC_FIXED_DN_VANTOR_ALC_GAIN_ON, kGainOff = IDC_FIXED_DN_VANTOR_ALC_GAIN_OFF,
            kGainSelect = IDC_FIXED_DN_VANTOR_ALC_GAIN_SELECT,
    };
    CCameraDNVantorALCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

class CCameraMidALCDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_PAGES_289;
    enum : UINT {
        kLevelCaption = IDC_FIXED_MID_ALC_LEVEL_CAPTION, kLevel = IDC_FIXED_MID_ALC_LEVEL,
            kLevelSelect = IDC_FIXED_MID_ALC_LEVEL_SELECT, kShutterCaption = IDC_FIXED_MID_ALC_SHUTTER_CAPTION,
            kShutter = IDC_FIXED_MID_ALC_SHUTTER,
        kShutterSelect = IDC_FIXED_MID_ALC_SHUTTER_SELECT, kGainCaption = IDC_FIXED_MID_ALC_GAIN_CAPTION,
            kGainOn = IDC_FIXED_MID_ALC_GAIN_ON, kGainOff = IDC_FIXED_MID_ALC_GAIN_OFF,
            kGainSelect = IDC_FIXED_MID_ALC_GAIN_SELECT,
    };
    CCameraMidALCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
