/*
 * Routes the camera pad's keys and menu openings to one of two adapters, asking the binding hook
 * again on each call, so that one pad follows the page's view when its device type changes. With
 * no binding nothing is sent and the call returns false.
 */
#include "pages/camplatform/PlatformKeyPad.h"

#include "adapters/DeviceControl.h"

bool CPlatformKeyLink::Drives(const CSettingsPage& page) const
{
    (void)page;
    return binding() != Binding::None;
}

bool CPlatformKeyLink::SendKey(CDeviceControl& control, int key, int action) const
{
    switch (binding()) {
    case Binding::Camera: return control.SendCameraKey(key, action);
    case Binding::Calyx: return control.SendCalyxCameraKey(key, action);
    case Binding::None: break;
    }
    return false;
}

bool CPlatformKeyLink::EnterMenu(CDeviceControl& control, int value) const
{
    switch (binding()) {
    case Binding::Camera: return control.EnterCameraMenu(value);
    case Binding::Calyx: return control.EnterCalyxMenu(value);
    case Binding::None: break;
    }
    return false;
}

int CPlatformKeyLink::MenuCycle(const CSettingsPage& page) const
{
    (void)page;
    return m_hooks.cycle ? m_hooks.cycle() : 3;
}

// m_link is declared before m_pad and so is built first: the pad takes it by reference, and the
// menu lambda reads it.
CPlatformPadPage::CPlatformPadPage(CWnd* parent, const std::string& name, int resourceId, CCameraKeyPad::Ids ids,
                                   CPlatformKeyLink::Hooks hooks)
    : CPlatformPage(parent, name, resourceId), m_link(std::move(hooks)),
      m_pad(*this, ids, m_link, [this] { return m_link.MenuValue(); })
{
    m_pad.SetArrowRule(CCameraKeyPad::ArrowRule::PressOnDownReleaseOnUp);
    UseKeyPad(m_pad);
}
