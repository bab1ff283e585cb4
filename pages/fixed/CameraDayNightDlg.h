// The day/night pages of one camera mode: how the camera switches between colour and monochrome.
// CCameraDayNightDlg serves three kinds of camera: the Rux 5085 family (the camera steps plus the
// switch delay and the illuminator intensity), device type 8 (the Calyx steps and layout) and
// every other camera (the camera steps, five settings). CCameraDNVantorDayNightDlg is the day/night
// model's reduced page: the day/night mode and the switch level.
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

class CCameraDayNightDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_288;
    // The names the engine's descriptor tests use.
    enum : UINT {
        kModeCaption = IDC_FIXED_DAY_NIGHT_MODE_CAPTION, kMode = IDC_FIXED_DAY_NIGHT_MODE,
        kModeSelect = IDC_FIXED_DAY_NIGHT_MODE_SELECT, kLevelCaption = IDC_FIXED_DAY_NIGHT_LEVEL_CAPTION,
        kLevel = IDC_FIXED_DAY_NIGHT_LEVEL, kLevelSelect = IDC_FIXED_DAY_NIGHT_LEVEL_SELECT,
    };
    CCameraDayNightDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    UINT CaptionTextOf(const PageRow& row) const override;
};

// CCameraDNVantorDayNightDlg has no class of its own (REGISTER_TABLE_PAGE, CameraDayNightDlg.cpp).
