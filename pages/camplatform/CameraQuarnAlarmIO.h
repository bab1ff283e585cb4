// The alarm page of the Quarn cameras (not the encoder): how the alarm input is activated and which
// camera mode an alarm switches to, what drives the alarm output, whether its contact is normally
// open or closed, and, while an external device drives the output, the remote state of its relay.
// The contact row is there only for a camera with an alarm contact (online: the camera answered
// its contact register; offline: the model has it); without it the relay row takes its place.
// The recorder has a shorter output list and no "None" or "Mono" action, and its input is fixed.
#pragma once

#include "pages/camplatform/PlatformPage.h"
#include "resources/ResourceIds.h"

class CCameraQuarnAlarmIO : public CPlatformPage
{
public:
    static constexpr int kTemplate = IDD_PLATFORM_ALARM_INSTALLER_PAGES_428;
    // The camera's own code of the "Mono" action, which a read may leave in the image.
    static constexpr int kDeviceMono = 100;

    CCameraQuarnAlarmIO(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    void ArrangeGroups() override;
    void ReadFromDevice() override;

private:
    const PageRow& row(UINT control) const { return *RowOf(control); }
};
