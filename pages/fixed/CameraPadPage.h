// A fixed-camera page with the engine's camera key pad (pages/engine/CameraKeyPad.h) on the camera
// adapter's keys and menu: the pad drives the camera's own on-screen menu by emulated camera keys
// (up, down, left, right, centre). The first centre press opens the menu, the next two step it with
// the centre key; the session counts these steps, so that any page closes a menu another left open.
// The page closes an open menu when its window opens (on any camera, online or offline), before it
// writes a setting and when its window goes. The pad acts on mouse presses (a double-click's second
// press counts). A page whose arrows hold their key while the button is down lets the key go on the
// button-up, also when the button comes up elsewhere, the mouse capture is lost or the page goes,
// so that the camera is never left with a key held.
#pragma once

#include "pages/engine/CameraKeyPad.h"
#include "pages/fixed/FixedCameraPage.h"

class CDeviceControl;
class CCameraPadPage;

// The fixed cameras' keys and set-up menu (registers 0x191 and 0x190 of group 0x20) on the camera
// adapter, for one page; a cycle is the opening and two centre strokes. Nothing goes to a camera the
// page's pad does not drive (a menu never opens there, so the count stays as the opening left it).
class CFixedCameraKeys : public ICameraKeyLink
{
public:
    explicit CFixedCameraKeys(const CCameraPadPage& page) : m_page(page) {}
    bool Drives(const CSettingsPage& page) const override;
    bool SendKey(CDeviceControl& control, int key, int action) const override;
    bool EnterMenu(CDeviceControl& control, int value) const override;

private:
    const CCameraPadPage& m_page;
};

class CCameraPadPage : public CFixedCameraPage
{
public:
    using PadIds = CCameraKeyPad::Ids;
    // The step from one row group to the next in the pad pages' templates (30 dialog units at the
    // page font), in pixels: how far the offline area group stands below the group above it.
    static constexpr int kAreaShift = 49;

    // The pad's buttons and its "Setup" caption (bound with the page's controls); the pad shows
    // online only.
    struct PadOfPage
    {
        PadIds buttons;
        PageCaption caption;
    };
    CCameraPadPage(CWnd* parent, const std::string& name, int resourceId, const PadOfPage& pad);
    // A page deleted with its window still open closes the camera's menu first.
    ~CCameraPadPage() override;

    // A menu another page left open is closed, on every pad page whatever its camera and view.
    BOOL OnInitDialog() override;
    void UpdateControlLayout() override;

    CCameraKeyPad& Pad() { return m_pad; }
    // The arrow key the camera holds (0: none).
    int HeldKey() const { return m_pad.HeldKey(); }
    // Whether the pad drives this camera at all (the centre still enables the arrows).
    bool PadDrivesCamera() const { return m_bPadDrivesCamera; }
    void CloseCameraMenu();

protected:
    // The value that opens the camera's menu (2000: the set-up menu).
    virtual int MenuEnterValue() const { return 2000; }
    void BindOtherControls() override { m_pad.Bind(m_padCaption.control, m_padCaption.text); }
    // Set by a page's constructor (a flag, not a virtual call: the window may go in the destructor).
    bool m_bPadDrivesCamera = true;
    CDeviceControl* Control() const;

private:
    CFixedCameraKeys m_keys{*this};
    CCameraKeyPad m_pad;
    PageCaption m_padCaption;
};
