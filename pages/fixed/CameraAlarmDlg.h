// The alarm pages of the fixed cameras: the alarm input (polarity and the action it starts) and
// the alarm output (what drives it, the remote relay, the contact type). The generic pages serve
// device types 2 and 5; the day/night model has pages of its own; the Rux cameras have one page
// for both. The settings belong to the whole camera.
#pragma once

#include "pages/fixed/FixedCameraPage.h"
#include "resources/ResourceIds.h"

// The pages that are only rows have no class of their own (REGISTER_TABLE_PAGE, CameraAlarmDlg.cpp):
// the alarm input (CCameraAlarmInDlg; the lists grow on the model's cameras: the monochrome action,
// more sources), the day/night model's input and output (CCameraVantorDNAlarmInDlg,
// CCameraDNVantorAlarmOutDlg) and the Rux cameras' input and output on one page (CCameraRuxAlarmIO).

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
