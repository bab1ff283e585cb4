// The alarm pages of the fixed cameras: the alarm input (polarity and the action it starts) and
// the alarm output (what drives it, the remote relay, the contact type). The generic pages serve
// device types 2 and 5; the day/night model has pages of its own; the Rux cameras have one page
// for both. The settings belong to the whole camera.
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

// The lists grow on the model's cameras (the monochrome action, more sources).
SETTINGS_TABLE_PAGE(CCameraAlarmInDlg, CFixedCameraPage, IDD_CAMERA_PAGES_COMMON_246);
SETTINGS_TABLE_PAGE(CCameraVantorDNAlarmInDlg, CFixedCameraPage, IDD_CAMERA_PAGES_COMMON_894);
SETTINGS_TABLE_PAGE(CCameraDNVantorAlarmOutDlg, CFixedCameraPage, IDD_CAMERA_PAGES_COMMON_895);
// The Rux cameras' alarm input and output on one page.
SETTINGS_TABLE_PAGE(CCameraRuxAlarmIO, CFixedCameraPage, IDD_CAMERA_NAV_RUX_PAGES_2835);

class CCameraAlarmOutDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = IDD_CAMERA_PAGES_COMMON_208;
    CCameraAlarmOutDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
    // The relay texts chosen when the page was made: the camera answered the contact register.
    bool ContactTexts() const { return m_bContactTexts; }

protected:
    void ReadFromDevice() override;

private:
    bool m_bContactTexts = false;
};
