// The camera key pad of the camera-platform pages (motion detection, privacy masks): the engine's
// shared camera key pad (pages/engine/CameraKeyPad.h) on the binding the page's view uses now.
//
// The first centre press opens the camera's menu of the page's item (an area editor, a mask's
// menu); each further centre press steps the menu with the centre key, and after a whole cycle of
// presses (three, or five for a mask of the Rux 5085 family) the menu counts as closed. The count
// is the session's, shared by every page that drives a camera menu, and the camera resets it when
// it reports its menu closed. Leaving the menu presses centre until the cycle is complete.
//
// Only an online page talks to the camera: offline, leaving the menu forgets the count and sends
// nothing, since the device that may be connected is not the one the page shows. A menu that did
// not open is no step: the next centre press tries to open it again.
//
// The pad acts on mouse presses as the page sees them before the dialog (PreTranslate): an arrow
// sends its press when the button goes down and its release when it comes up; the second press
// of a double-click is a press too.
#pragma once

#include "pages/camplatform/PlatformPage.h"
#include "pages/engine/CameraKeyPad.h"
#include "platform/Thread.h"
#include "platform/win/WinDefs.h"

#include <functional>

// The pad's link: the binding the page's view uses at each call carries the keys and the menu.
class CPlatformKeyLink : public ICameraKeyLink
{
public:
    enum class Binding
    {
        None,    // neither: nothing is sent, the count is not stepped
        Camera,  // the fixed-camera adapter (device types 9, 10)
        Calyx,   // the Calyx adapter (device type 8)
    };
    struct Hooks
    {
        std::function<Binding()> binding;
        std::function<int()> menuValue;   // opens the menu of the page's item
        std::function<int()> cycle;       // centre presses of one menu cycle
    };

    explicit CPlatformKeyLink(Hooks hooks) : m_hooks(std::move(hooks)) {}
    bool Drives(const CSettingsPage& page) const override;
    bool SendKey(CDeviceControl& control, int key, int action) const override;
    bool EnterMenu(CDeviceControl& control, int value) const override;
    int MenuCycle(const CSettingsPage& page) const override;
    int MenuValue() const { return m_hooks.menuValue ? m_hooks.menuValue() : 0; }

private:
    Binding binding() const { return m_hooks.binding ? m_hooks.binding() : Binding::None; }
    Hooks m_hooks;
};

// The base of the pages the pad belongs to: the pad (the engine's camera key pad on the link above;
// an arrow holds its key while its button is down) is handed to the engine, which gives it the
// page's mouse presses before the dialog and the buttons' clicks, paints the disc behind it online
// while the pad is shown, and leaves the camera's menu before every write of a row and when the
// window goes. A page whose pad drives a menu destroys its window in its own destructor, so that
// the menu is left while the page is whole.
class CPlatformPadPage : public CPlatformPage
{
public:
    using Binding = CPlatformKeyLink::Binding;

    CPlatformPadPage(CWnd* parent, const std::string& name, int resourceId, CCameraKeyPad::Ids ids,
                     CPlatformKeyLink::Hooks hooks);

    CCameraKeyPad& Pad() { return m_pad; }

protected:
    CPlatformKeyLink m_link;
    CCameraKeyPad m_pad;
};
