// A fixed-camera page with a key pad that drives the camera's own on-screen menu by emulated
// camera keys (up, down, left, right, centre). The first centre press opens the menu, the next two
// step it with the centre key; the session counts these steps, so that any page closes a menu
// another left open. The page closes an open menu when its window opens and closes and before it
// writes a setting online. The pad acts on mouse presses (a double-click's second press counts).
#pragma once

#include "pages/fixed/FixedCameraPage.h"

class CDeviceControl;

class CCameraPadPage : public CFixedCameraPage
{
public:
    struct PadIds
    {
        UINT up, down, left, right, centre;
    };

    CCameraPadPage(CWnd* parent, const std::string& name, int resourceId, PadIds pad);
    // A page deleted with its window still open closes the camera's menu first.
    ~CCameraPadPage() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void OnPadKey(UINT id);
    void CloseCameraMenu();
    const PadIds& Pad() const { return m_pad; }

protected:
    // The value that opens the camera's menu (2000: the set-up menu).
    virtual int MenuEnterValue() const { return 2000; }
    void OnPageDestroyed() override { CloseCameraMenu(); }
    void BindPad(UINT captionId, UINT captionText);
    void ShowPad(bool show);
    CDeviceControl* Control() const;
    // A row's upload that first closes an open camera menu.
    static std::function<bool(CFixedCameraPage&, int)> ClosingMenuFirst(std::function<bool(CFixedCameraPage&, int)> upload);

private:
    int keyOf(UINT id) const;
    void sendKey(int key);
    void paintPadDisc();
    PadIds m_pad;
    UINT m_padCaption = 0;
    bool m_bDoubleClickMark = false;
};
