// The shutter and gain page of one camera mode: the shutter mode with its default (AES, FL) or
// fixed shutter speed and the sensitivity boost, the gain mode with its maximum (AGC) or fixed
// gain, and the night sensitivity (Lunex). The default and the fixed group share one place, as do
// the maximum and the fixed gain: the page shows the one the mode asks for in that place.
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

class CCameraAGCDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_PAGES_239;
    enum : UINT {
        kShutterCaption = 1174, kShutter = 1175, kShutterSelect = 1112,
        kDefaultCaption = 1109, kDefault = 1110, kDefaultSelect = 1113,
        kFixedCaption = 1116, kFixed = 1117, kFixedSelect = 1130,
        kBoostCaption = 1118, kBoost = 1119, kBoostSelect = 1120,
        kGainCaption = 1176, kGainAGC = 1177, kGainFixed = 1178, kGainSelect = 1121,
        kMaxGainCaption = 1122, kMaxGain = 1123, kMaxGainSelect = 1126,
        kFixedGainCaption = 1124, kFixedGain = 1125, kFixedGainSelect = 1129,
        kLunexCaption = 1111, kLunex = 1115, kLunexSelect = 1127,
    };
    CCameraAGCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;
    bool RowApplies(const PageRow& row) const override;
};
