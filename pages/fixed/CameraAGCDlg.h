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
        kShutterCaption = IDC_FIXED_AGC_SHUTTER_CAPTION, kShutter = IDC_FIXED_AGC_SHUTTER,
            kShutterSelect = IDC_FIXED_AGC_SHUTTER_SELECT,
        kDefaultCaption = IDC_FIXED_AGC_DEFAULT_CAPTION, kDefault = IDC_FIXED_AGC_DEFAULT, 
        kFixedCaption = IDC_FIXED_AGC_FIXED_CAPTION, kFixed = IDC_FIXED_AGC_FIXED, 
        kBoostCaption = IDC_FIXED_BOOST_CAPTION, 
        kGainCaption = IDC_FIXED_AGC_GAIN_CAPTION, kGainSelect = IDC_FIXED_AGC_GAIN_SELECT,
        kMaxGainCaption = IDC_FIXED_MAX_GAIN_CAPTION, kMaxGain = IDC_FIXED_MAX_GAIN, 
        kFixedGainCaption = IDC_FIXED_AGC_FIXED_GAIN_CAPTION, kFixedGain = IDC_FIXED_AGC_FIXED_GAIN, 
    };
    CCameraAGCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;
    bool RowApplies(const PageRow& row) const override;
};
