// The enhance pages of one camera mode: the full page (auto black, black level, sharpness, dynamic
// noise reduction, "QJ Dynamic" range) and the reduced pages of the first Vantor series and of
// the day/night model (BLC mode and auto black).
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

class CCameraEnhanceDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_PAGES_240;
    enum : UINT {
        kAutoBlackCaption = IDC_FIXED_ENHANCE_AUTO_BLACK_CAPTION, kAutoBlackOn = IDC_FIXED_ENHANCE_AUTO_BLACK_ON,
            kAutoBlackOff = IDC_FIXED_ENHANCE_AUTO_BLACK_OFF, kAutoBlackSelect = IDC_FIXED_ENHANCE_AUTO_BLACK_SELECT,
    };
    CCameraEnhanceDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

class CCameraMidEnhanceDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_PAGES_290;
    enum : UINT {
        kBLCCaption = IDC_FIXED_MID_ENHANCE_BLC_CAPTION, kBLCOn = IDC_FIXED_MID_ENHANCE_BLC_ON,
            kBLCOff = IDC_FIXED_MID_ENHANCE_BLC_OFF, kBLCSelect = IDC_FIXED_MID_ENHANCE_BLC_SELECT,
        kAutoBlackCaption = IDC_FIXED_MID_ENHANCE_AUTO_BLACK_CAPTION,
            kAutoBlackOn = IDC_FIXED_MID_ENHANCE_AUTO_BLACK_ON, kAutoBlackOff = IDC_FIXED_MID_ENHANCE_AUTO_BLACK_OFF,
            kAutoBlackSelect = IDC_FIXED_MID_ENHANCE_AUTO_BLACK_SELECT,
    };
    CCameraMidEnhanceDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

class CCameraDNVantorEnhanceDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_PAGES_442;
    enum : UINT {
        kBLCCaption = IDC_FIXED_DN_VANTOR_ENHANCE_BLC_CAPTION, kBLCOn = IDC_FIXED_DN_VANTOR_ENHANCE_BLC_ON,
            kBLCOff = IDC_FIXED_DN_VANTOR_ENHANCE_BLC_OFF, kBLCSelect = IDC_FIXED_DN_VANTOR_ENHANCE_BLC_SELECT,
        kAutoBlackCaption = IDC_FIXED_DN_VANTOR_ENHANCE_AUTO_BLACK_CAPTION,
            kAutoBlackOn = IDC_FIXED_DN_VANTOR_ENHANCE_AUTO_BLACK_ON,
            kAutoBlackOff = IDC_FIXED_DN_VANTOR_ENHANCE_AUTO_BLACK_OFF,
            kAutoBlackSelect = IDC_FIXED_DN_VANTOR_ENHANCE_AUTO_BLACK_SELECT,
    };
    CCameraDNVantorEnhanceDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
