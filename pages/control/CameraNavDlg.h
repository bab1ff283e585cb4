// CCameraNavDlg: the camera-control page of the main dialog for cameras. Five picture buttons send
// the camera's own menu keys (up, down, left, right, centre: pressed while the button is down,
// released when it comes up) through the adapter of the connected family; "AUX" opens the
// auxiliary-command keypad. The page holds no setting and writes no report section.
#pragma once

#include "pages-zrv/pages/ZRV_Page.h"
#include "pages/engine/CameraKeyPad.h"
#include "resources/ResourceIds.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"

class IPageSession;
class IPageContainer;

class CCameraNavDlg : public CDialog, public ZRV_Page
{
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kTemplate = IDD_CAMERA_NAV_RUX_PAGES_197;
    static constexpr CCameraKeyPad::Ids kPad{IDC_CONTROL_NAV_UP, IDC_CONTROL_NAV_DOWN, IDC_CONTROL_NAV_LEFT,
                                             IDC_CONTROL_NAV_RIGHT, IDC_CONTROL_NAV_CENTRE};

    // The page of the main dialog ("Control2"); its session is its container's (PageViewFor).
    explicit CCameraNavDlg(CWnd* parent, const std::string& name = "Control2", int resourceId = kTemplate);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnPaint();
    void OnAux();
    void OnDestroy();

    void SendPadKeyPress(UINT id);
    void SendPadKeyRelease(UINT id);
    // The pad button whose key the camera holds pressed (0: none).
    UINT HeldKeyButton() const { return m_heldButton; }

private:
    void SendKey(int key, int action);
    void ReleaseHeldKey();

    CNonRectangularButton m_pad[5]; // in the order of kPad
    CLineWrapper m_heading;
    CButtonWrapper m_aux;
    IPageSession* m_pSession;
    IPageContainer* m_pContainer;
    bool m_bDoubleClickMark = false;
    UINT m_heldButton = 0;
};
