// The day/night page of one camera mode of the Quarn encoder: colour, monochrome or an automatic
// choice by the video level or by a photocell, the switch level of the automatic choice, its
// priority, the infrared contrast and the colour burst in monochrome. One slider serves both
// switch levels: the video level's under "Auto Video", the photocell's under "Auto Photocell"; its
// Select box follows the level it edits. The encoder is a Quarn camera: every setting goes through
// the fixed-camera binding.
#pragma once

#include "pages/camplatform/PlatformPage.h"
#include "resources/ResourceIds.h"

class CCameraDayNightRT55 : public CPlatformPage
{
public:
    static constexpr int kTemplate = IDD_PLATFORM_ALARM_INSTALLER_PAGES_438;
    // The day/night choices.
    enum : int { kFixedColor = 0, kMonochrome = 1, kAutoVideo = 2, kAutoPhotocell = 3 };

    CCameraDayNightRT55(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    void ReadFromDevice() override;
};
