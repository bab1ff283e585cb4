// The test signal page of the platform cameras (both platforms): whether the camera shows its
// identification in the picture, which pattern its generator produces and a button that switches
// the generator on and off. The Rux 5085 family has its own, shorter pattern list whose positions
// stand for the camera's pattern codes. While the generator runs, the identification and the
// pattern cannot be changed.
#pragma once

#include "pages/camplatform/PlatformPage.h"
#include "resources/ResourceIds.h"

class CCameraBraskTestPatterns : public CPlatformCommonPage
{
public:
    static constexpr int kTemplate = IDD_PLATFORM_ALARM_INSTALLER_PAGES_427;

    CCameraBraskTestPatterns(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    // The generator's button: switches it on or off.
    void Switch();

protected:
    void ArrangeGroups() override;
};
