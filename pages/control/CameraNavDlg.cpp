#include "pages/control/CameraNavDlg.h"

#include "adapters/DeviceControl.h"
#include "pages/PageFactory.h"
#include "platform/win/PendingWait.h"
#include "session/PageSessionView.h"

BEGIN_MESSAGE_MAP(CCameraNavDlg, CControlPanel)
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_CONTROL_NAV_AUX, &CCameraNavDlg::OnAux)
END_MESSAGE_MAP()

CCameraNavDlg::CCameraNavDlg(CWnd* parent, const std::string& name, int resourceId)
    : CControlPanel(parent, name, resourceId)
{
}

BOOL CCameraNavDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_heldButton = 0;
    m_heading.Attach(IDC_CONTROL_NAV_HEADING, this);
    m_heading.SetText(IDS_CAMERA_NAVIGATION);
    const auto buttons = CCameraKeyPad::ButtonsOf(kPad);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        m_pad[i].Attach(buttons[i], this);
        m_pad[i].SetPictures(CCameraKeyPad::kPictures[i].up, CCameraKeyPad::kPictures[i].down);
    }
    // Whether the device takes AUX commands.
    BindAux(IDC_CONTROL_NAV_AUX, "Aux");
    // Close a camera menu another page left open.
    if (m_pSession)
        CCameraKeyPad::CloseMenu(*m_pSession, 3, [this](int key, int action) { SendKey(key, action); });
    return TRUE;
}

void CCameraNavDlg::SendKey(int key, int action)
{
    if (!m_pSession)
        return;
    CDeviceControl& control = m_pSession->Control();
    const int type = m_pSession->GetOnlineDeviceType();
    // Key requests are queued without waiting for the camera; a request that cannot be queued is
    // dropped silently. A slow line's wait for the queue keeps the window painting.
    const CPendingWait pending(m_hWnd);
    if (type == 3 && m_pSession->Capabilities(true).tarnFixedCamera)
        control.SendTarnCameraKey(key, action);
    else if (type == 4 || type == 8)
        control.SendCalyxCameraKey(key, action);
    else
        control.SendCameraKey(key, action);
}

void CCameraNavDlg::SendPadKeyPress(UINT id)
{
    const int key = CCameraKeyPad::KeyOf(kPad, id);
    if (key == 0)
        return;
    // A key still held (its release never came) is let go before the next one is pressed.
    if (m_heldButton != 0 && m_heldButton != id)
        ReleaseHeldKey();
    SendKey(key, CCameraKeyPad::kPress);
    m_heldButton = id;
}

void CCameraNavDlg::SendPadKeyRelease(UINT id)
{
    if (const int key = CCameraKeyPad::KeyOf(kPad, id)) {
        SendKey(key, CCameraKeyPad::kRelease);
        if (m_heldButton == id)
            m_heldButton = 0;
    }
    // A button-up elsewhere (the mouse left the button, a transparent part) still ends the key
    // the camera holds.
    ReleaseHeldKey();
}

void CCameraNavDlg::ReleaseHeldKey()
{
    if (m_heldButton == 0)
        return;
    const UINT held = m_heldButton;
    m_heldButton = 0;
    SendKey(CCameraKeyPad::KeyOf(kPad, held), CCameraKeyPad::kRelease);
}

void CCameraNavDlg::OnPanelMessage(const MSG& msg, UINT id)
{
    const CCameraKeyPad::Click click = CCameraKeyPad::ClickOf(msg.message, m_bDoubleClickMark);
    if (click == CCameraKeyPad::Click::Press)
        SendPadKeyPress(id);
    else if (click == CCameraKeyPad::Click::Release)
        SendPadKeyRelease(id);
    // The button came up where the page did not see it (capture lost): let the key go.
    if (msg.message == WM_MOUSEMOVE && m_heldButton != 0 && (msg.wParam & MK_LBUTTON) == 0)
        ReleaseHeldKey();
}

void CCameraNavDlg::OnDestroy()
{
    // A page that goes while a key is held must not leave the camera's key pressed.
    ReleaseHeldKey();
    CDialog::OnDestroy();
}

REGISTER_PAGE_CLASS(CCameraNavDlg);
