// The backlight-compensation page of the ordinary Calyx set: the compensation On or Off and its
// level; the compensation window is edited in the camera's own set-up menu through the pad (the
// first centre press opens it with 2000, two more step it; an arrow sends a whole stroke on its
// press and nothing on its button-up). The pad's menu count is the session's, shared with the
// motion-detection page. Offline the pad is hidden and the stored window shows as text below the
// level. The report gives the mode as the page shows it and the level.
#pragma once

#include "pages/calyx/CalyxPadPage.h"
#include "resources/ResourceIds.h"

class CCalyxBLCDlg : public CCalyxPadPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_SETUP_PAD_PAGES_380;
    enum : UINT {
        kModeCaption = 1954, kModeOn = 1955, kModeOff = 1956, kModeSelect = 1957,
        kLevelCaption = 1958, kLevel = 1959, kLevelSelect = 1960,
        kSetupCaption = 1961, kWindowCaption = 1962, kWindow = 1963, kWindowSelect = 1964,
    };
    // Offline the window group stands this far below the level row (client pixels), its text this
    // much wider than the level slider.
    static constexpr int kWindowShift = 68, kWindowWiden = 50;
    static constexpr int kMenuValue = 2000;

    CCalyxBLCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    int MenuValue() const override { return kMenuValue; }
    BYTE* SelectByteOf(const PageRow& row) override;
    void BindOtherControls() override;
    void ArrangeGroups() override;
    UINT ReportTitle() const override { return 2346; }
};
