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

SETTINGS_TABLE_PAGE(CDigitalZoomDlg, CFixedCameraPage, IDD_CAMERA_NAV_RUX_PAGES_2812);
