#include "pages/camplatform/PlatformKeyPad.h"

#include "adapters/DeviceControl.h"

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

CPlatformPadPage::CPlatformPadPage(CWnd* parent, const std::string& name, int resourceId, CPlatformKeyPad::Ids ids,
                                   CPlatformKeyPad::Hooks hooks)
    : CPlatformPage(parent, name, resourceId), m_pad(*this, ids, std::move(hooks))
{
}

BOOL CPlatformPadPage::PreTranslateMessage(MSG* msg)
{
    m_pad.PreTranslate(msg);
    return CPlatformPage::PreTranslateMessage(msg);
}

BOOL CPlatformPadPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if ((message != WM_PAINT || PadShown()) && m_pad.HandleMessage(message, wParam, result))
        return TRUE;
    return CPlatformPage::OnWndMsg(message, wParam, lParam, result);
}
