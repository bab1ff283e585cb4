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

    // Reads the shutter time and the gain in use (with the re-read and at every tick of the live
    // poll; a failed read keeps the value as it was).
    void ReadActualValues();

protected:
    void WriteReportHead(ReportContext& context) override;
    void AfterChange(const PageRow& row, int value) override;

private:
    // The list position of a shutter time in the list of the mode's shutter mode (-1: not there).
    int findShutterIndex(int shutterTime);
    void resetShutterValue(int shutterMode);
};

// The image adjustment page, CDigitalZoomDlg, has no class of its own (REGISTER_TABLE_PAGE,
// CameraRuxDlg.cpp).
