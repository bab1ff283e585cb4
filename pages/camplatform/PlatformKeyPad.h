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

class CPlatformKeyPad
{
public:
    using Ids = CCameraKeyPad::Ids;
    // Which camera binding carries the keys now.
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
    // The camera keys and their actions.
    enum Key { KeyLeft = 1, KeyRight = 2, KeyUp = 3, KeyDown = 4, KeyCentre = 5 };
    static constexpr int kPress = CCameraKeyPad::kPress, kRelease = CCameraKeyPad::kRelease;

    CPlatformKeyPad(CPlatformPage& page, Ids ids, Hooks hooks);

    // Binds the caption and the five buttons with their pictures (released, pressed; the released
    // one also when disabled).
    void Bind(UINT captionId, UINT captionText) { m_pad.Bind(captionId, captionText); }
    void Show(bool show) { m_pad.Show(show); }
    void EnableArrows(bool enable) { m_pad.EnableArrows(enable); }
    // Whether the control id is one of the pad's buttons.
    bool IsPadButton(UINT id) const { return m_pad.IsPadButton(id); }

    // A double-click's second press also lets the key go (the privacy page) or not (motion page).
    void SetDoubleClickReleases(bool releases) { m_pad.SetDoubleClickReleases(releases); }
    // The mouse rule, for every message before the dialog sees it.
    void PreTranslate(const MSG* msg) { m_pad.PreTranslate(msg); }
    void ButtonDown(UINT id) { m_pad.ButtonDown(id); }
    void ButtonUp(UINT id) { m_pad.ButtonUp(id); }
    // Completes the menu cycle (online) and sets the count to 0.
    void LeaveMenu() { m_pad.LeaveMenu(); }
    // The page's message hook: the buttons' click notifications and, online, the disc.
    bool HandleMessage(UINT message, WPARAM wParam, LRESULT* result) { return m_pad.HandleMessage(message, wParam, result); }

    // The disc behind the four arrows (client coordinates of the page), drawn by the page.
    void PaintDisc() { m_pad.PaintDisc(); }

private:
    // The binding chosen at each call carries the keys and the menu.
    class Link : public ICameraKeyLink
    {
    public:
        explicit Link(const Hooks& hooks) : m_hooks(hooks) {}
        bool Drives(const CSettingsPage& page) const override;
        bool SendKey(CDeviceControl& control, int key, int action) const override;
        bool EnterMenu(CDeviceControl& control, int value) const override;
        int MenuCycle(const CSettingsPage& page) const override;

    private:
        Binding binding() const { return m_hooks.binding ? m_hooks.binding() : Binding::None; }
        const Hooks& m_hooks;
    };

    Hooks m_hooks;
    Link m_link;
    CCameraKeyPad m_pad;
};

// The base of the pages the pad belongs to: the pad sees the page's mouse presses before the
// dialog, the buttons' clicks are its own, online the disc behind it is painted while the pad
// stands on the page, and the page's end leaves the camera's menu. A page whose pad drives a menu
// destroys its window in its own destructor, so that the menu is left while the page is whole.
class CPlatformPadPage : public CPlatformPage
{
public:
    CPlatformPadPage(CWnd* parent, const std::string& name, int resourceId, CPlatformKeyPad::Ids ids,
                     CPlatformKeyPad::Hooks hooks);

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    CPlatformKeyPad& Pad() { return m_pad; }

protected:
    // Whether the pad stands on the page now (its disc is painted online).
    virtual bool PadShown() { return true; }
    void OnPageDestroyed() override { m_pad.LeaveMenu(); }

    CPlatformKeyPad m_pad;
};
