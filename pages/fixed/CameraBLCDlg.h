// The backlight compensation page of one camera mode: BLC on or off and its level, the BLC area as
// text (changed only through the camera's own menu and carried by the bulk transfers), and online
// a key pad that drives the camera's on-screen menu with emulated camera keys. The page closes an
// open camera menu when its window opens and closes and before it writes a setting.
#pragma once

#include "pages/fixed/FixedCameraPage.h"

class CDeviceControl;

class CCameraBLCDlg : public CFixedCameraPage
{
public:
    static constexpr int kTemplate = 247;
    enum : UINT {
        kModeCaption = 1205, kModeOn = 1206, kModeOff = 1207, kModeSelect = 1208,
        kLevelCaption = 1209, kLevel = 1210, kLevelSelect = 1211,
        kAreaCaption = 1213, kArea = 1304, kAreaSelect = 1214,
        kPadCaption = 1212, kUp = 1032, kDown = 1033, kLeft = 1034, kRight = 1035, kCentre = 1012,
    };
    // Offline the area group moves this far up into the room of the hidden key pad.
    static constexpr int kAreaShift = 68;

    CCameraBLCDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);
    // A page deleted with its window still open closes the camera's menu first.
    ~CCameraBLCDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void UpdateControlLayout() override;

    // The key pad: one key press and release (arrows), the menu's opening or a centre key (centre).
    void OnPadKey(UINT id);
    // Sends centre keys until the camera's menu is closed.
    void CloseCameraMenu();

protected:
    void BindOtherControls() override;
    UINT ReportTitle() const override { return 140; }
    void OnPageDestroyed() override;

private:
    CDeviceControl* control() const;
    void sendKey(int key);
    void paintPadDisc();
    bool m_bDoubleClickMark = false;
    bool m_bAreaMoved = false;
};
