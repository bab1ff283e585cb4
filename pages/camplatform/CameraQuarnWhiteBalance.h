// The colour page of one camera mode on the camera platforms (Quarn, Melos and Brask): white
// balance mode and speed, red, green and blue and the saturation. The white balance mode decides
// what the red and blue sliders stand for: the automatic paint offsets (ATW), the hold paint
// offsets (AWB Hold) or the manual gains (Manual), each with its range; one Select box stands for
// the three red settings and one for the three blue ones. The indoor/outdoor variant (the Rux 5085
// family) has four white balance modes, manual red and blue gains only and no paint offsets.
// Online, a platform camera whose mode is monochrome (day/night colour 1) keeps the colour
// controls disabled.
#pragma once

#include "pages/camplatform/PlatformPage.h"
#include "resources/ResourceIds.h"

class CCameraQuarnWhiteBalance : public CPlatformPage
{
public:
    static constexpr int kTemplate = IDD_PLATFORM_MODE_PAGES_424;

    CCameraQuarnWhiteBalance(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // Whether the page is the indoor/outdoor variant's.
    bool IndoorOutdoor() const;
    // Whether the colour can be set: not in a monochrome mode of a platform camera (online, where
    // only the camera's own block knows the mode's day/night colour).
    bool ColourShown() const;

protected:
    void ArrangeGroups() override;
    void ReadFromDevice() override;
};
