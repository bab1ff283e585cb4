// The base of the Calyx pages that reach a setting through the camera's own on-screen set-up
// menu (the motion-detection areas, the backlight window): a Calyx page with the engine's shared
// camera key pad on the Calyx adapter's key and menu calls.
//
// Online the pad's centre button opens the camera's set-up menu of the page's item (MenuValue)
// and then steps it; the arrows are disabled at every showing until the first centre press. The
// page leaves a menu open from anywhere (the session's count) when its window opens, before every
// write of a setting (the camera takes no setting while its menu is open) and when its window
// goes. Offline the pad is hidden and a count left over is only forgotten.
#pragma once

#include "pages/calyx/CalyxPage.h"
#include "pages/engine/CameraKeyPad.h"

#include <cstdint>

// The Calyx camera's keys and set-up menu (register 0x191 and 0x190 of group 0x20); a cycle is
// the opening and two centre strokes.
class CCalyxCameraKeys : public ICameraKeyLink
{
public:
    static const CCalyxCameraKeys& Instance();
    bool SendKey(CDeviceControl& control, int key, int action) const override;
    bool EnterMenu(CDeviceControl& control, int value) const override;
};

class CCalyxPadPage : public CCalyxPage
{
public:
    // The pad's buttons in the Calyx templates.
    enum : UINT { kUp = 1032, kDown = 1033, kLeft = 1034, kRight = 1035, kCentre = 1012 };

    CCalyxPadPage(CWnd* parent, const std::string& name, int resourceId);
    // The window goes while the page is still this class, so that an open menu is closed.
    ~CCalyxPadPage() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CCameraKeyPad& Pad() { return m_pad; }

protected:
    // The value that opens the camera's menu of the page's item.
    virtual int MenuValue() const = 0;
    // Binds the pad with its "Setup" caption (call in BindOtherControls).
    void BindPad(UINT captionId, UINT captionText) { m_pad.Bind(captionId, captionText); }
    bool UploadRow(const PageRow& row, int value) override;
    void OnPageDestroyed() override;

    // The window the camera's menu edits: its caption, its rectangle as text and its Select box.
    struct WindowGroup { UINT caption, text, select; };
    // A row of the page (caption, value control, Select box) the offline window group stands below.
    struct AnchorRow { UINT caption, value, select; };
    // Shows the window's rectangle (nullptr: the text is left) and the pad online; offline the pad
    // is hidden and the window group takes its room, shift pixels below the anchor row, its text
    // widened by widen but ending before the Select box.
    void ArrangeWindowGroup(const std::int32_t* rect, WindowGroup group, AnchorRow anchor, int shift, int widen);

private:
    CCameraKeyPad m_pad;
};
