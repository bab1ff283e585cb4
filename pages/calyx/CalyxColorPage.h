// The two Calyx colour pages, the ordinary set's CCalyxColorDlg and the Plexa set's
// CCalyxPlexaColorDlg: the white-balance mode decides what the red, green and blue sliders edit.
//
//   white balance   red slider      green slider          blue slider      range
//   0 ATW           AutoRedPaint    0, disabled           AutoBluePaint    -5 to 5
//   3 AWB Hold      HoldRedPaint    0, disabled           HoldBluePaint    -5 to 5
//   5 Manual        RGain           GGain                 BGain            -30 to 30 (ordinary page only)
//   any other       keeps its place, a move is neither stored nor written; the list shows ATW
//
// Each slider's availability is that of the step it writes in the mode (the paint steps have their
// own model-table keys), so a slider is never open for a write the step would skip. The red and
// blue Select boxes show the gain's flag and set the gain's and both paints' flags together.
// Online a monochrome camera (Lunex 1, or on a wide-dynamic-range model the day/night colour 1)
// locks every colour control; the re-read reads both, so the lock follows the camera.
#pragma once

#include "pages/calyx/CalyxPage.h"
#include "resources/ResourceIds.h"

class CCalyxColorPage : public CCalyxPage
{
public:
    // The page's controls; 0 for those the page does not have (the Plexa page: speed, green,
    // saturation).
    struct Controls
    {
        UINT whiteBalance, speed, red, redSelect, green, blue, blueSelect, saturation;
    };
    enum class Mode { Atw, Hold, Manual, Other };

    CCalyxColorPage(CWnd* parent, const std::string& name, int resourceId, const Controls& controls);

    Mode WhiteBalanceMode() const;
    // Whether the colour controls may be changed: not while the connected camera is monochrome.
    bool Adjustable() const;

    void UpdateControlLayout() override;
    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;
    std::int32_t* FieldOf(const PageRow& row) override;

protected:
    void ArrangeGroups() override;
    void AfterChange(const PageRow& row, int value) override;
    bool UploadRow(const PageRow& row, int value) override;
    void ReadFromDevice() override;
    // The red and blue lines: the paint or gain of the mode, by its key's line rule.
    bool ReportLineApplies(const PageRow& row) override;

private:
    bool manualOffered() const { return m_controls.green != 0; }
    // The setting a colour slider writes in the mode (nullptr: none).
    const PageSetting* sliderSetting(const PageRow& row, Mode mode) const;
    // The model-table key of that setting's step.
    const char* sliderKey(const PageRow& row, Mode mode) const;
    void read(const PageSetting* setting);

    Controls m_controls;
};

// The ordinary set's page: white balance (ATW, AWB Hold, Manual) with its speed, the red, green and
// blue sliders of the mode, and the saturation.
class CCalyxColorDlg : public CCalyxColorPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_COLOR_PAGES_379;

    CCalyxColorDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};

// The Plexa set's page (new-generation first-series models): white balance (ATW or AWB Hold) with
// the red and blue paints of the mode.
class CCalyxPlexaColorDlg : public CCalyxColorPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_COLOR_PAGES_388;

    CCalyxPlexaColorDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
