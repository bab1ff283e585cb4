// A fixed-camera page with a key pad that drives the camera's own on-screen menu by emulated
// camera keys (up, down, left, right, centre). The first centre press opens the menu, the next two
// step it with the centre key; the session counts these steps, so that any page closes a menu
// another left open. The page closes an open menu when its window opens and closes and before it
// writes a setting online. The pad acts on mouse presses (a double-click's second press counts).
// A page whose arrows hold their key while the button is down (HoldsArrowKeys) lets the key go on
// the button-up, and also when the button comes up elsewhere, the mouse capture is lost or the page
// goes, so that the camera is never left with a key held.
#pragma once

#include "pages/engine/CameraKeyPad.h"
#include "pages/fixed/FixedCameraPage.h"

class CDeviceControl;

class CCameraPadPage : public CFixedCameraPage
{
public:
    using PadIds = CCameraKeyPad::Ids;
    // The step from one row group to the next in the pad pages' templates (30 dialog units at the
    // page font), in pixels: how far the offline area group stands below the group above it.
    static constexpr int kAreaShift = 49;

    CCameraPadPage(CWnd* parent, const std::string& name, int resourceId, PadIds pad);
    // A page deleted with its window still open closes the camera's menu first.
    ~CCameraPadPage() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void OnPadKey(UINT id);
    void OnPadKeyRelease(UINT id);
    void CloseCameraMenu();
    const PadIds& Pad() const { return m_pad; }
    // The arrow key the camera holds (0: none).
    int HeldKey() const { return m_nHeldKey; }

protected:
    // The value that opens the camera's menu (2000: the set-up menu).
    virtual int MenuEnterValue() const { return 2000; }
    // Whether the pad drives this camera at all (the centre still enables the arrows).
    bool PadDrivesCamera() const { return m_bPadDrivesCamera; }
    // Whether an arrow holds its key until the button comes up (else press and release at once).
    bool HoldsArrowKeys() const { return m_bHoldsArrowKeys; }
    // Set by a page's constructor (flags, not virtual calls: the window may go in the destructor).
    bool m_bPadDrivesCamera = true;
    bool m_bHoldsArrowKeys = false;
    bool m_bClosesMenuOnDestroy = true;  // the page closes an open camera menu when its window goes
    void OnPageDestroyed() override;
    void BindPad(UINT captionId, UINT captionText);
    void ShowPad(bool show);
    // Offline the pad is hidden and the page's area group (caption, text, Select box) takes its
    // room: one row step below the group above it, as any row stands below the one before, its
    // text widened to take the rectangle. Once per window (the template's places stay until then).
    struct AreaGroup
    {
        UINT aboveCaption, aboveValue, aboveBox;  // the group above
        UINT caption, text, box;
        int widen;           // pixels the text grows beyond the value control above
        bool boxBesideText;  // the box lines up with the text (else it keeps the column of the box above)
    };
    void PlaceAreaGroupOffline(const AreaGroup& group);
    // An area's rectangle (left, top, right, bottom) as "(l,t) - (r,b)" in the text control.
    void ShowAreaText(UINT text, const std::int32_t* rect);
    CDeviceControl* Control() const;
    // A row's write first closes an open camera menu (unless a page clears the flag).
    bool UploadRow(const PageRow& row, int value) override;
    bool m_bClosesMenuBeforeWrite = true;

private:
    int keyOf(UINT id) const;
    UINT padButtonOf(HWND hwnd) const;
    void enableArrows(bool enable) { m_buttons.EnableArrows(enable); }
    void sendKey(int key);
    void sendKeyAction(int key, int action);
    void closeMenuSteps();
    void releaseHeldKey();
    PadIds m_pad;
    // The engine's pad binds, shows and enables the buttons and paints the disc; the keys, the menu
    // count and the held arrow are this page's own.
    CCameraKeyPad m_buttons;
    bool m_bDoubleClickMark = false;
    int m_nHeldKey = 0;
    bool m_bAreaPlaced = false;
};
