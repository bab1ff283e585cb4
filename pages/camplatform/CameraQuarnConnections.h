// The connections page of the Quarn cameras (device types 9 and 10): the sync input termination,
// the notch filter, the camera buttons, the heater, and the coax cable compensation (cable type,
// level and the camera's own measurement of the cable, "Auto Setup"). Mode-independent settings of
// the camera block, fixed-camera binding only. The rows follow the model: the Rux 5085 family has
// no sync input nor notch filter and a shorter cable list, only the KHS-5085 has the heater, and
// the KJN-9095 has no cable compensation.
//
// A level set by hand too high can cut the link to the camera, so the level is written only after
// the user confirms it: one question per finished change of the slider.
#pragma once

#include "pages/camplatform/PlatformPage.h"
#include "resources/ResourceIds.h"

#include <vector>

class CCameraQuarnConnections : public CPlatformPage
{
public:
    static constexpr int kTemplate = IDD_PLATFORM_CONNECTION_PAGES_426;
    static constexpr int kAutoSetupTag = 100;
    static constexpr int kLevelTag = 200;

    CCameraQuarnConnections(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    LRESULT OnSettingChanged(UINT controlId, LPARAM value) override;
    // The answer Yes to the auto set-up's question: the camera measures the cable of the list's
    // chosen type and sets the level.
    void MeasureCable();

protected:
    void BindOtherControls() override;
    void OnQuestionAnswer(int tag, int button) override;

private:
    // The cable type of the list's chosen item (the stored one when none is chosen).
    int chosenCableType();
    void onLevelChanged();
};
