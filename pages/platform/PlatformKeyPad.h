// The camera key pad of the camera-platform pages (motion detection, privacy masks): a cross of
// five picture buttons that drives the camera's own on-screen menu by emulated camera keys.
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

#include "platform/Thread.h"
#include "platform/win/WinDefs.h"

#include <functional>

class CPlatformPage;

class CPlatformKeyPad
{
public:
    struct Ids
    {
        UINT up, down, left, right, centre;
    };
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
    static constexpr int kPress = 0x80, kRelease = 0x81;

    CPlatformKeyPad(CPlatformPage& page, Ids ids, Hooks hooks);

    // Binds the caption and the five buttons with their pictures (released, pressed; the released
    // one also when disabled).
    void Bind(UINT captionId, UINT captionText);
    void Show(bool show);
    void EnableArrows(bool enable);
    // Whether the control id is one of the pad's buttons.
    bool IsPadButton(UINT id) const { return keyOf(id) != 0; }

    // A double-click's second press also lets the key go (the privacy page) or not (motion page).
    void SetDoubleClickReleases(bool releases) { m_bDoubleClickReleases = releases; }
    // The mouse rule, for every message before the dialog sees it.
    void PreTranslate(const MSG* msg);
    void ButtonDown(UINT id);
    void ButtonUp(UINT id);
    // Completes the menu cycle (online) and sets the count to 0.
    void LeaveMenu();

    // The disc behind the four arrows (client coordinates of the page), drawn by the page.
    void PaintDisc();

private:
    int keyOf(UINT id) const;
    UINT buttonOf(HWND hwnd) const;
    void send(Binding binding, int key, int action);
    bool talksToCamera() const;

    CPlatformPage& m_page;
    Ids m_ids;
    Hooks m_hooks;
    UINT m_caption = 0;
    bool m_bDoubleClickReleases = false;
    bool m_bDoubleClickMark = false;
};
