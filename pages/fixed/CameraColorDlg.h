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

    // On a reduced page's template: that page (its rows are set after, REGISTER_TABLE_PAGE).
    CCameraColorDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
    // The reduced pages' rows: the white balance (ATW or AWB hold), the red and the blue paint.
    static const PageRow kMidRows[3], kDNRows[3];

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
    static ColourGate GateOf(int resourceId);

    void ReadFromDevice() override;

private:
    template <int Mode>
    static PageRule balanceIs();
    // The colour rows' rule: colour allowed, under the balance (-1: any).
    template <int Mode>
    static PageRule colourFor();
    bool colourAllowed() const;
    bool m_bReduced = false;
    ColourGate m_gate = ColourGate::Full;
};

// The reduced pages have no class of their own (REGISTER_TABLE_PAGE, CameraColorDlg.cpp): the first
// series' colour page CCameraMidColorDlg edits mode record 0 online and 1 offline, whatever its
// name, and its report always shows mode record 1; the day/night model's colour page
// CCameraDNVantorColorDlg ("(Color)": mode record 0).
