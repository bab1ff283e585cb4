// The backlight compensation page of one camera mode: BLC on or off and its level, the BLC area as
// text (changed only through the camera's own menu and carried by the bulk transfers), and online
// the key pad that drives the camera's set-up menu.
#pragma once

#include "pages/fixed/CameraPadPage.h"
#include "resources/ResourceIds.h"

class CCameraBLCDlg : public CCameraPadPage
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_PAGES_247;
    enum : UINT {
        kModeCaption = 1205, kModeOn = 1206, kModeOff = 1207, kModeSelect = 1208,
        kLevelCaption = 1209, kLevel = 1210, kLevelSelect = 1211,
        kAreaCaption = 1213, kArea = 1304, kAreaSelect = 1214,
        kPadCaption = 1212, kUp = 1032, kDown = 1033, kLeft = 1034, kRight = 1035, kCentre = 1012,
    };
    CCameraBLCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    void UpdateControlLayout() override;

protected:
    void BindOtherControls() override { BindPad(kPadCaption, 513); }
};
