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
        kLevelCaption = 1170, kLevel = 1171, kPeakCaption = 1112, kPeak = 1113, kSpeedCaption = 1172, kSpeed = 1173,
        kLevelSelect = 1114, kPeakSelect = 1115, kSpeedSelect = 1116,
        kOutputCaption = 2256, kOutputOn = 2254, kOutputOff = 2255, kOutputSelect = 2261,
    };

    CCameraALCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    bool RowApplies(const PageRow& row) const override;
};
