// The connections page of the Melos and Brask cameras (device type 8): the heater, the notch
// filter and the camera buttons, three On/Off rows of the Plexa common part, Calyx binding only.
// The heater's buttons read "Auto" and "Off"; its report line says "On" or "Off".
#pragma once

#include "pages/camplatform/PlatformPage.h"
#include "resources/ResourceIds.h"

class CMelosBraskConnection : public CPlatformPage
{
public:
    static constexpr int kTemplate = IDD_PLATFORM_CONNECTION_PAGES_437;

    CMelosBraskConnection(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
