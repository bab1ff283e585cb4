// The colour page of one camera mode: the white balance mode, the red and blue sliders that show
// the paints of ATW or AWB hold or the gains of manual balance, the green gain (manual only), the
// colour speed (ATW only) and the saturation. Online the colour controls rest while the camera
// gives a monochrome picture.
#pragma once

#include "pages/fixed/FixedCameraPage.h"

class CCameraColorDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = 257;
    enum : UINT {
        kBalanceCaption = 1187, kBalance = 1188, kBalanceSelect = 1189,
        kSpeedCaption = 1054, kSpeed = 1057, kSpeedSelect = 1049,
        kRedCaption = 1109, kRed = 1110, kRedSelect = 1074,
        kGreenCaption = 1104, kGreen = 1105, kGreenSelect = 1071,
        kBlueCaption = 1106, kBlue = 1027, kBlueSelect = 1072,
        kSaturationCaption = 1107, kSaturation = 1108, kSaturationSelect = 1073,
    };
    // White balance modes as stored.
    static constexpr int kATW = 0, kHold = 3, kManual = 5;

    CCameraColorDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // The white balance the page works with: a stored mode it does not know is ATW, as the list
    // shows it, so that sliders and report agree with the list.
    int Balance() const;
    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;
    void WriteReport(ReportContext context) override;

protected:
    void ArrangeGroups() override;
    void AfterChange(PageRow& row, int value) override;
    void ReadFromDevice() override;
    bool ReportLineApplies(const PageRow& row) override;
    UINT ReportTitle() const override { return 139; }

private:
    bool colourAllowed() const;
};
