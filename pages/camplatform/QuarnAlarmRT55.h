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

    CQuarnAlarmRT55(CWnd* parent, const std::string& name, int resourceId = kTemplate);
};
