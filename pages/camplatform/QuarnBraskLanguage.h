// The language of the camera's own on-screen menu (both platforms). The list's positions stand for
// Windows primary language identifiers, which the camera keeps; the Rux 5085 family lists its own
// seven languages.
#pragma once

#include "pages/camplatform/PlatformPage.h"
#include "resources/ResourceIds.h"

class CQuarnBraskLanguage : public CPlatformCommonPage
{
public:
    static constexpr int kTemplate = IDD_PLATFORM_ALARM_INSTALLER_PAGES_436;

    CQuarnBraskLanguage(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
