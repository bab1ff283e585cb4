// The camera key pad that pages of every camera family share: a cross of five picture buttons
// (up, down, left, right, centre) that drives the camera's own on-screen menu by emulated camera
// keys, for the settings a camera edits only in its menu (motion areas, masks, backlight window).
//
// The first centre press opens the camera's menu of the page's item; each further centre press
// steps the menu with the centre key, and after a whole cycle of presses the menu counts as closed
// again. The count is the session's (CameraPageValue), shared by every page with a pad, and the
// adapters reset it when the camera reports its menu closed; leaving the menu presses centre until
// the cycle is complete, so any pad page closes a menu another left open. The opening waits for
// the camera's answer with the window painting (CPendingWait). A menu that did not open is no
// step and says so in the status log: the next centre press tries to open it again, and closing
// sends nothing for it.
//
// What differs between the cameras is a small link (ICameraKeyLink): the adapter calls that carry a
// key and open the menu, and the menu-count rule (presses of a cycle; whether an offline page
// closes a menu on the connected camera or only forgets the count). How an arrow's mouse press and
// release become key actions is the page's choice (ArrowRule). The pad acts on the mouse messages
// the page sees before the dialog (PreTranslate); the buttons' own click notifications are
// swallowed (HandleMessage). Only an online page sends keys from a button. Application thread only.
#pragma once

#include "platform/Thread.h"
#include "platform/win/WinDefs.h"

#include <array>
#include <functional>

class CDC;
class CDeviceControl;
class CSettingsPage;
class CWnd;
class IPageSession;

class ICameraKeyLink
{
public:
    virtual ~ICameraKeyLink() = default;
    // Whether the pad drives a camera now; false: keys go nowhere and the count is not stepped.
    virtual bool Drives(const CSettingsPage& page) const { (void)page; return true; }
    // Queues one key action (press 0x80, release 0x81); the camera's answer is not awaited.
    virtual bool SendKey(CDeviceControl& control, int key, int action) const = 0;
    // Opens the camera's menu with the value; true only when the camera took it.
    virtual bool EnterMenu(CDeviceControl& control, int value) const = 0;
    // Centre presses of one menu cycle, the opening included.
    virtual int MenuCycle(const CSettingsPage& page) const { (void)page; return 3; }
    // Whether an offline page completes a cycle on the connected camera (else it only forgets the
    // count: the device connected may not be the one the page shows).
    virtual bool ClosesOffline() const { return false; }
};

class CCameraKeyPad
{
public:
    struct Ids
    {
        UINT up, down, left, right, centre;
    };
    enum Key { KeyLeft = 1, KeyRight = 2, KeyUp = 3, KeyDown = 4, KeyCentre = 5 };
    static constexpr int kPress = 0x80, kRelease = 0x81;

    // How an arrow's mouse press and release reach the camera.
    enum class ArrowRule
    {
        PressOnDownReleaseOnUp,         // the key is held while the button is down
        PressReleaseOnDown,             // a whole stroke on the press, nothing on the button-up
        PressReleaseOnDownReleaseOnUp,  // a whole stroke on the press and one more release on the up
        // The key is held while the button is down, one key at a time (a key still held goes before
        // the next), and let go on the button-up anywhere on the page, a move with the button up, a
        // lost capture, the page hidden or gone (LetGo): the camera is never left with a key held.
        HeldUntilLetGo,
    };

    // What a window with pad buttons of its own shares with the pad (the camera navigation page):
    // the buttons' pictures (released, pressed) and the buttons, in the order of Ids; the camera key
    // of a button (0: none); the disc behind the four arrows on a device context of the window; the
    // menu cycle completed with centre strokes, after which the count is 0.
    struct Pictures
    {
        UINT up, down;
    };
    static const Pictures kPictures[5];
    static std::array<UINT, 5> ButtonsOf(const Ids& ids) { return {ids.up, ids.down, ids.left, ids.right, ids.centre}; }
    static int KeyOf(const Ids& ids, UINT id);
    static void PaintDisc(CDC& dc, CWnd& window, const Ids& ids);
    static void CloseMenu(IPageSession& session, int cycle, const std::function<void(int key, int action)>& send);
    // A pad button's left-button message as a press or a release: the second press of a
    // double-click comes as WM_LBUTTONDBLCLK and is one press more, once (mark, the window's own,
    // remembers it until the next press or release).
    enum class Click { Other, Press, Release };
    static Click ClickOf(UINT message, bool& doubleClickMark);

    // menuValue: the value that opens the menu of the page's item (read at every opening).
    CCameraKeyPad(CSettingsPage& page, Ids ids, const ICameraKeyLink& link, std::function<int()> menuValue);

    void SetArrowRule(ArrowRule rule) { m_arrowRule = rule; }
    // A double-click's second press also lets an arrow go (with ArrowRule::PressOnDownReleaseOnUp).
    void SetDoubleClickReleases(bool releases) { m_bDoubleClickReleases = releases; }

    // Binds the caption and the five buttons with their pictures (released, pressed; the released
    // one also when disabled). Call while the page binds its controls.
    void Bind(UINT captionId, UINT captionText);
    // Shows or hides the caption and the buttons; the disc behind them is painted only while shown.
    void Show(bool show);
    void EnableArrows(bool enable);
    bool IsPadButton(UINT id) const { return keyOf(id) != 0; }
    const Ids& Buttons() const { return m_ids; }

    // The mouse rule, for every message before the dialog sees it.
    void PreTranslate(const MSG* msg);
    void ButtonDown(UINT id);
    void ButtonUp(UINT id);
    // Completes the menu cycle (online, or offline where the link says so) and sets the count to 0.
    void LeaveMenu();
    // The arrow key the camera holds (ArrowRule::HeldUntilLetGo; 0: none), and its release.
    int HeldKey() const { return m_nHeldKey; }
    void LetGo();

    // The page's message hook: the pad buttons' click notifications (the pad acts on the mouse
    // presses) and, online while the pad is shown, the disc behind the arrows. True when the message was handled. A lost
    // capture or the page hidden lets a held key go.
    bool HandleMessage(UINT message, WPARAM wParam, LRESULT* result);
    // The disc behind the four arrows (client coordinates of the page).
    void PaintDisc() { PaintDisc(m_page, m_ids); }
    // The same for a page whose pad is its own.
    static void PaintDisc(CSettingsPage& page, const Ids& ids);

private:
    int keyOf(UINT id) const;
    UINT buttonOf(HWND hwnd) const;
    bool talksToCamera() const;
    void send(int key, int action);

    CSettingsPage& m_page;
    Ids m_ids;
    const ICameraKeyLink& m_link;
    std::function<int()> m_menuValue;
    ArrowRule m_arrowRule = ArrowRule::PressReleaseOnDown;
    UINT m_caption = 0;
    bool m_bDoubleClickReleases = false;
    bool m_bDoubleClickMark = false;
    bool m_bShown = true;
    int m_nHeldKey = 0;
};
