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
        kAutoBlackCaption = 1252, kAutoBlackOn = 1180, kAutoBlackOff = 1181, kAutoBlackSelect = 1186,
        kBlackCaption = 1182, kBlack = 1183, kBlackSelect = 1113,
        kSharpCaption = 1114, kSharp = 1115, kSharpSelect = 1119,
        kNoiseCaption = 1006, kNoiseAuto = 1012, kNoiseOff = 1013, kNoiseSelect = 1120,
        kRangeCaption = 1184, kRange = 1185, kRangeSelect = 1121,
    };
    CCameraEnhanceDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

class CCameraMidEnhanceDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_PAGES_290;
    enum : UINT {
        kBLCCaption = 1327, kBLCOn = 1328, kBLCOff = 1329, kBLCSelect = 1330,
        kAutoBlackCaption = 1331, kAutoBlackOn = 1332, kAutoBlackOff = 1333, kAutoBlackSelect = 1334,
    };
    CCameraMidEnhanceDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

class CCameraDNVantorEnhanceDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_PAGES_442;
    enum : UINT {
        kBLCCaption = 2471, kBLCOn = 2472, kBLCOff = 2473, kBLCSelect = 2477,
        kAutoBlackCaption = 2474, kAutoBlackOn = 2475, kAutoBlackOff = 2476, kAutoBlackSelect = 2478,
    };
    CCameraDNVantorEnhanceDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
