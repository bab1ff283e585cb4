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
    enum : UINT {
        kModeCaption = 1305, kMode = 1306, kModeSelect = 1307, kLevelCaption = 1113, kLevel = 1114, kLevelSelect = 1308,
        kDelayCaption = 2801, kDelay = 2800, kDelaySelect = 2802, kPriorityCaption = 1309, kMotion = 1310,
        kColour = 1311, kPrioritySelect = 1312, kIRCaption = 1316, kEnhanced = 1313, kNormal = 1314,
        kIRSelect = 1315, kIlluminatorCaption = 2446, kIlluminator = 2443, kIlluminatorSelect = 2448,
        kBurstCaption = 1320, kBurstOn = 1317, kBurstOff = 1318, kBurstSelect = 1319,
    };
    CCameraDayNightDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    bool IsRux() const { return m_bRux; }

protected:
    void BindOtherControls() override;
    bool RowApplies(const PageRow& row) const override;
    UINT CaptionTextOf(const PageRow& row) const override;

private:
    bool m_bRux = false;
};

class CCameraDNVantorDayNightDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_441;
    enum : UINT { kModeCaption = 2457, kMode = 2458, kModeSelect = 2459, kLevelCaption = 2460, kLevel = 2461, kLevelSelect = 2462 };
    CCameraDNVantorDayNightDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
