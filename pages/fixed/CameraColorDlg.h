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
    // White balance modes as stored.
    static constexpr int kATW = 0, kHold = 3, kManual = 5;

    CCameraColorDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // The white balance the page works with: a stored mode it does not know is ATW, as the list
    // shows it, so that sliders and report agree with the list.
    int Balance() const;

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
    void ReadFromDevice() override;

private:
    template <int Mode>
    static PageRule balanceIs();
    bool colourAllowed() const;
    bool m_bReduced = false;
    ColourGate m_gate = ColourGate::Full;
};

// The first series' colour page: edits mode record 0 online and 1 offline, whatever its name; its
// report always shows mode record 1. The day/night model's colour page ("(Color)": mode record 0).
SETTINGS_TABLE_PAGE(CCameraMidColorDlg, CCameraColorDlg, IDD_FIXED_CAMERA_REDUCED_PAGES_292);
SETTINGS_TABLE_PAGE(CCameraDNVantorColorDlg, CCameraColorDlg, IDD_FIXED_CAMERA_REDUCED_PAGES_891);
