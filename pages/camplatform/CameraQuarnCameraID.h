// The camera identification page of the camera platforms (Quarn: device types 9 and 10; Melos and
// Brask: device type 8): the text the camera lays over its picture, where it and the mode's name
// stand, a border around the text, the ticker bar and the on-screen feedback, and the connected
// camera's MAC address. Mode-independent settings in both bindings.
//
// The text is the camera's 17 bytes (Windows-1252), always stored padded with blanks: a finished
// entry (Return, focus out) is written once as the whole padded text. The Rux 5085 family takes
// only digits, capital letters and blanks, and has no on-screen feedback.
#pragma once

#include "pages/camplatform/PlatformPage.h"
#include "resources/ResourceIds.h"

class CCameraQuarnCameraID : public CPlatformPage
{
public:
    static constexpr int kTemplate = IDD_PLATFORM_CONNECTION_PAGES_430;

    CCameraQuarnCameraID(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    void BindOtherControls() override;
    void ArrangeGroups() override;
    void ReadFromDevice() override;
};
