// The alarm page of the Quarn encoder: only the alarm output, that is, what drives it and, while an
// external device drives it, the remote state of its relay. The report names the output source
// alone.
#pragma once

#include "pages/camplatform/PlatformPage.h"
#include "resources/ResourceIds.h"

class CQuarnAlarmRT55 : public CPlatformPage
{
public:
    static constexpr int kTemplate = IDD_PLATFORM_ALARM_INSTALLER_PAGES_444;
    enum : UINT {
        kSelectCaption = 1179,
        kOutputCaption = 2540, kOutput = 2541, kOutputSelect = 2542,
        kRelayCaption = 2255, kRelayOpen = 2253, kRelayClosed = 2254, kRelaySelect = 2333,
    };

    CQuarnAlarmRT55(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
