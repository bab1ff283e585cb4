#include "pages/camplatform/PlatformKeyPad.h"

#include "adapters/DeviceControl.h"
#include "pages/camplatform/PlatformPage.h"

CPlatformKeyPad::CPlatformKeyPad(CPlatformPage& page, Ids ids, Hooks hooks)
    : m_hooks(std::move(hooks)), m_link(m_hooks), m_pad(page, ids, m_link, [this] {
          return m_hooks.menuValue ? m_hooks.menuValue() : 0;
      })
{
    // An arrow holds its key while its button is down.
    m_pad.SetArrowRule(CCameraKeyPad::ArrowRule::PressOnDownReleaseOnUp);
}

bool CPlatformKeyPad::Link::Drives(const CSettingsPage& page) const
{
    (void)page;
    return binding() != Binding::None;
}

bool CPlatformKeyPad::Link::SendKey(CDeviceControl& control, int key, int action) const
{
    switch (binding()) {
    case Binding::Camera: return control.SendCameraKey(key, action);
    case Binding::Calyx: return control.SendCalyxCameraKey(key, action);
    case Binding::None: break;
    }
    return false;
}

bool CPlatformKeyPad::Link::EnterMenu(CDeviceControl& control, int value) const
{
    switch (binding()) {
    case Binding::Camera: return control.EnterCameraMenu(value);
    case Binding::Calyx: return control.EnterCalyxMenu(value);
    case Binding::None: break;
    }
    return false;
}

int CPlatformKeyPad::Link::MenuCycle(const CSettingsPage& page) const
{
    (void)page;
    return m_hooks.cycle ? m_hooks.cycle() : 3;
}
