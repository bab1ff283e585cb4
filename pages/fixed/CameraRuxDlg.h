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

protected:
    void WriteReportHead(ReportContext& context) override;
    void BindOtherControls() override;
    void ArrangeGroups() override { showActualValues(); }
    void AfterChange(const PageRow& row, int value) override;
    void ReadFromDevice() override;
    void PollLiveValues() override;

private:
    // The list position of a shutter time in the list of the mode's shutter mode (-1: not there).
    int findShutterIndex(int shutterTime);
    void resetShutterValue(int shutterMode);
    void showActualValues();
    void readActualValues();
};

// The image adjustment page, CDigitalZoomDlg, has no class of its own (REGISTER_TABLE_PAGE,
// CameraRuxDlg.cpp).
