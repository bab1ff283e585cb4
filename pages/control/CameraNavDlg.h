// CCameraNavDlg: the camera-control page of the main dialog for cameras. Five picture buttons send
// the camera's own menu keys (up, down, left, right, centre: pressed while the button is down,
// released when it comes up) through the adapter of the connected family; "AUX" opens the
// auxiliary-command keypad. The page holds no setting and writes no report section.
#pragma once

#include "pages-zrv/pages/ZRV_Page.h"
#include "resources/ResourceIds.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"

class IPageSession;
class IPageContainer;
class CDC;

class CCameraNavDlg : public CDialog, public ZRV_Page
{
    DECLARE_MESSAGE_MAP()
public:
    // Camera key actions.
    static constexpr int kKeyPress = 0x80, kKeyRelease = 0x81;
    static constexpr int kTemplate = IDD_CAMERA_NAV_RUX_PAGES_197;

    // The page of the main dialog ("Control2"); its session is its container's (PageViewFor).
    explicit CCameraNavDlg(CWnd* parent, const std::string& name = "Control2", int resourceId = IDD_CAMERA_NAV_RUX_PAGES_197);
    ~CCameraNavDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnPaint();
    void OnAux();
    void OnDestroy();

    // The camera key of a pad button id; 0 for any other id.
    static int PadKey(UINT id);
    void SendPadKeyPress(UINT id);
    void SendPadKeyRelease(UINT id);
    void DrawPadBackground(CDC* dc);
    // The pad button whose key the camera holds pressed (0: none).
    UINT HeldKeyButton() const { return m_heldButton; }

private:
    void SendKey(int key, int action);
    void ReleaseHeldKey();

    CNonRectangularButton m_pad[5]; // up, down, left, right, centre
    CLineWrapper m_heading;
    CButtonWrapper m_aux;
    IPageSession* m_pSession;
    IPageContainer* m_pContainer;
    bool m_bDoubleClickKeySent = false;
    UINT m_heldButton = 0;
};
