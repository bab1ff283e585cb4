// The pages of the Rux cameras: the exposure page of one camera mode (ALC, shutter, sensitivity-up,
// gain, and online the shutter time and gain in use, polled) and the image adjustment page of one
// camera mode (digital zoom rate and image stabilisation).
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

class CCameraRuxExposure : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_CAMERA_NAV_RUX_PAGES_2834;
    enum : UINT {
        kLevelCaption = 1170, kLevel = 1171, kLevelSelect = 1114, kSpeedCaption = 1172, kSpeed = 1173, kSpeedSelect = 1116,
        kShutterCaption = 2247, kShutter = 2248, kShutterSelect = 2249, kDefaultCaption = 1176, kDefault = 1180,
        kDefaultSelect = 1113, kFixedCaption = 1178, kFixed = 1177, kFixedSelect = 3114, kActualShutterCaption = 1179,
        kActualShutter = 2250, kSensCaption = 1182, kSens = 1181, kSensSelect = 3116, kGainCaption = 2251, kAgc = 2252,
        kFixedGainButton = 2257, kGainSelect = 2260, kMaxCaption = 2254, kMax = 2255, kMaxSelect = 2256,
        kActualAgcCaption = 1183, kActualAgc = 2242, kFixedGainCaption = 1947, kFixedGain = 1945,
        kFixedGainSelect = 1946, kSelectCaption = 1185,
    };
    CCameraRuxExposure(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    void WriteReport(ReportContext context) override;

    // The list position of a shutter time in the list of the mode's shutter mode (-1: not there).
    int FindShutterIndex(int shutterTime);
    void ResetShutterValue(int shutterMode);

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
    void AfterChange(const PageRow& row, int value) override;
    void ReadFromDevice() override;
    void PollLive() override;
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;

private:
    void showActualValues();
    void readActualValues();
    // The shutter time lists: default, fixed, each made for its key (flickerless, video standard).
    mutable std::vector<PageChoice> m_shutterChoices[2];
    mutable std::vector<std::string> m_shutterTexts[2];
    mutable int m_shutterKey[2] = {-1, -1};
};

class CDigitalZoomDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_CAMERA_NAV_RUX_PAGES_2812;
    enum : UINT { kZoomCaption = 1149, kRate = 2841, kRateSelect = 2840, kDisCaption = 2836, kDisOn = 2837, kDisOff = 2838, kDisSelect = 2839 };
    CDigitalZoomDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
