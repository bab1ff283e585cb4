// The colour page of one camera mode: the white balance mode, the red and blue sliders that show
// the paints of ATW or AWB hold or the gains of manual balance, the green gain (manual only), the
// colour speed (ATW only) and the saturation. Online the colour controls rest while the camera
// gives a monochrome picture. The reduced pages of the first series and of the day/night model
// keep the white balance (ATW or AWB hold) with the red and blue paint.
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

class CCameraColorDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_PAGES_257;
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

protected:
    // How a page tells a monochrome picture online.
    enum class ColourGate
    {
        Full,      // the family predicate by device type, else the Lunex setting
        Platform,  // the platform cameras by the day/night mode, others by the Lunex setting
        Lunex,     // the Lunex setting only
    };
    // A reduced page: its rows name the white balance, the red and the blue paint.
    CCameraColorDlg(CWnd* parent, const std::string& name, int resourceId, ColourGate gate);

    void ArrangeGroups() override;
    void AfterChange(const PageRow& row, int value) override;
    std::int32_t* FieldOf(const PageRow& row) override;
    bool UploadRow(const PageRow& row, int value) override;
    void ReadFromDevice() override;

private:
    template <int Mode>
    static PageRule balanceIs();
    bool colourAllowed() const;
    const void* paintOf(const PageRow& row) const;
    bool m_bReduced = false;
    ColourGate m_gate = ColourGate::Full;
};

// The first series' colour page: edits mode record 0 online and 1 offline, whatever its name; its
// report always shows mode record 1.
class CCameraMidColorDlg : public CCameraColorDlg
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_REDUCED_PAGES_292;
    enum : UINT {
        kBalanceCaption = 1344, kBalance = 1345, kBalanceSelect = 1346,
        kRedCaption = 1347, kRed = 1348, kRedSelect = 1349,
        kBlueCaption = 1350, kBlue = 1351, kBlueSelect = 1352,
    };
    CCameraMidColorDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The day/night model's colour page ("(Color)": mode record 0).
class CCameraDNVantorColorDlg : public CCameraColorDlg
{
public:
    static constexpr int kTemplate = IDD_FIXED_CAMERA_REDUCED_PAGES_891;
    enum : UINT {
        kBalanceCaption = 2497, kBalance = 2498, kBalanceSelect = 2499,
        kRedCaption = 2500, kRed = 2501, kRedSelect = 2502,
        kBlueCaption = 2503, kBlue = 2504, kBlueSelect = 2505,
    };
    CCameraDNVantorColorDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
