// CCameraNavDlg: the camera-control page of the main dialog for cameras. Five picture buttons send
// the camera's own menu keys (up, down, left, right, centre: pressed while the button is down,
// released when it comes up) through the adapter of the connected family; "AUX" opens the
// auxiliary-command keypad. The page holds no setting and writes no report section.
#pragma once

#include "pages/control/ControlPanel.h"
#include "pages/engine/CameraKeyPad.h"
#include "resources/ResourceIds.h"
#include "ui-klt/wrappers/LabelWrappers.h"

class CCameraNavDlg : public CControlPanel
{
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kTemplate = IDD_CAMERA_NAV_RUX_PAGES_197;
    static constexpr CCameraKeyPad::Ids kPad{IDC_CONTROL_NAV_UP, IDC_CONTROL_NAV_DOWN, IDC_CONTROL_NAV_LEFT,
                                             IDC_CONTROL_NAV_RIGHT, IDC_CONTROL_NAV_CENTRE};

    // The page of the main dialog ("Control2"); its session is its container's (PageViewFor).
    explicit CCameraNavDlg(CWnd* parent, const std::string& name = "Control2", int resourceId = kTemplate);

    BOOL OnInitDialog() override;
    void OnDestroy();

    void SendPadKeyPress(UINT id);
    void SendPadKeyRelease(UINT id);
    // The pad button whose key the camera holds pressed (0: none).
    UINT HeldKeyButton() const { return m_heldButton; }

private:
    // A pad button's press or release sends its key; a move with the button up lets a held key go.
    void OnPanelMessage(const MSG& msg, UINT id) override;
    // The disc behind the arrows.
    void PaintOver(CDC& dc) override { CCameraKeyPad::PaintDisc(dc, *this, kPad); }
    void SendKey(int key, int action);
    void ReleaseHeldKey();

    CNonRectangularButton m_pad[5]; // in the order of kPad
    CLineWrapper m_heading;
    bool m_bDoubleClickMark = false;
    UINT m_heldButton = 0;
};
