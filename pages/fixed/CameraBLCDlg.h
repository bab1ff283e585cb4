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
        kModeCaption = IDC_FIXED_BLC_MODE_CAPTION, kModeOn = IDC_FIXED_BLC_MODE_ON, kModeOff = IDC_FIXED_BLC_MODE_OFF,
            kModeSelect = IDC_FIXED_BLC_MODE_SELECT,
        kLevelCaption = IDC_FIXED_BLC_LEVEL_CAPTION, kLevel = IDC_FIXED_BLC_LEVEL,
            kLevelSelect = IDC_FIXED_BLC_LEVEL_SELECT,
    };
    CCameraBLCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    void UpdateControlLayout() override;

protected:
    void BindOtherControls() override { BindPad(IDC_FIXED_PAD_CAPTION, 513); }
};
