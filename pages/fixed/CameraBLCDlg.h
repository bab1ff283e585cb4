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
    CCameraBLCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
