// The ALC page of one camera mode: the level the automatic level control aims at, the weighting
// of peak against average, the reaction speed and, on the platform cameras (device types 8, 9,
// 10), the analogue output for a recorder or encoder. Device type 8 keeps its settings in the
// Calyx-platform block and goes through the Calyx steps; the others through the camera steps.
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

class CCameraALCDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_PAGES_241;
    enum : UINT {
        kLevelCaption = IDC_FIXED_ALC_LEVEL_CAPTION, kLevel = IDC_FIXED_ALC_LEVEL,
            kSpeedCaption = IDC_FIXED_ALC_SPEED_CAPTION, 
        kLevelSelect = IDC_FIXED_ALC_LEVEL_SELECT, 
    };

    CCameraALCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    bool RowApplies(const PageRow& row) const override;
};
