/*
 * Passes pad keys and menu openings on to the device control, and gives a Calyx page its key pad
 * from the setup.
 */
#include "pages/calyx/CalyxPadPage.h"

#include "adapters/DeviceControl.h"

#include <memory>

const CCalyxCameraKeys& CCalyxCameraKeys::Instance()
{
    static const CCalyxCameraKeys keys;
    return keys;
}

bool CCalyxCameraKeys::SendKey(CDeviceControl& control, int key, int action) const
{
    return control.SendCalyxCameraKey(key, action);
}

bool CCalyxCameraKeys::EnterMenu(CDeviceControl& control, int value) const { return control.EnterCalyxMenu(value); }

CCalyxPadPage::CCalyxPadPage(CWnd* parent, const std::string& name, int resourceId, const Setup& setup)
    : CCalyxPage(parent, name, resourceId)
{
    // The lambda copies the menuValue pointer, as the setup may be gone once the constructor
    // returns, and calls it at each use, so the value follows the page's current state.
    UseKeyPad(std::make_unique<CCameraKeyPad>(*this, CCameraKeyPad::Ids{kUp, kDown, kLeft, kRight, kCentre},
                                              CCalyxCameraKeys::Instance(),
                                              [this, menuValue = setup.menuValue] { return menuValue(*this); }),
              setup.padCaption)
        .SetArrowRule(setup.arrowRule);
}
