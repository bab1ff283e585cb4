#include "pages/control/CameraNavDlg.h"

#include "pages/PageFactory.h"
#include "adapters/DeviceControl.h"
#include "pages/MainDialogPageLink.h"
#include "pages/PageServices.h"
#include "pages/control/AuxDlg.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/PaintDC.h"
#include "resources/ResourceIds.h"
#include "session/PageSessionView.h"

#include <cmath>

namespace {
constexpr UINT kHeading = 1004, kUp = 1032, kDown = 1033, kLeft = 1034, kRight = 1035, kCentre = 1012, kAux = 1095;
struct PadButton
{
    UINT id;
    UINT pictureUp;
    UINT pictureDown;
};
constexpr PadButton kPadButtons[5] = {{kUp, IDB_PAD_UP_181, IDB_PAD_UP_DOWN_182},
                                      {kDown, IDB_PAD_DOWN_175, IDB_PAD_DOWN_DOWN_176},
                                      {kLeft, IDB_PAD_LEFT_177, IDB_PAD_LEFT_DOWN_178},
                                      {kRight, IDB_PAD_RIGHT_179, IDB_PAD_RIGHT_DOWN_180},
                                      {kCentre, IDB_PAD_CENTRE_198, IDB_PAD_CENTRE_DOWN_205}};
constexpr COLORREF kPageColour = 0x9C6435;   // RGB(53, 100, 156)
constexpr COLORREF kEllipseColour = 0x8A6550; // RGB(80, 101, 138)
} // namespace

BEGIN_MESSAGE_MAP(CCameraNavDlg, CDialog)
ON_WM_PAINT()
ON_WM_DESTROY()
ON_BN_CLICKED(kAux, &CCameraNavDlg::OnAux)
END_MESSAGE_MAP()

CCameraNavDlg::CCameraNavDlg(CWnd* parent, const std::string& name, int resourceId)
    : CDialog(UINT(resourceId), parent), ZRV_Page(this, name, resourceId), m_pSession(PageViewFor(parent)), m_pContainer(PageContainerFor(parent))
{
}

CCameraNavDlg::~CCameraNavDlg() = default;

int CCameraNavDlg::PadKey(UINT id)
{
    switch (id) {
    case kCentre: return 5;
    case kUp: return 3;
    case kDown: return 4;
    case kLeft: return 1;
    case kRight: return 2;
    default: return 0;
    }
}

BOOL CCameraNavDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_heldButton = 0;
    m_heading.Attach(kHeading, this);
    m_heading.SetText(852); // "Camera Navigation"
    for (int i = 0; i < 5; ++i) {
        m_pad[i].Attach(kPadButtons[i].id, this);
        m_pad[i].SetPictures(kPadButtons[i].pictureUp, kPadButtons[i].pictureDown);
    }
    m_aux.Attach(kAux, this);
    if (m_aux.Ctrl())
        m_aux->SetText("AUX");

    if (m_pSession) {
        // The model rows the session selected last decide whether the device takes AUX commands.
        ConfigEntry entry;
        if (m_pSession->GetConfigEntry("Aux", entry))
            m_aux.Enable(entry.State != 0 ? TRUE : FALSE);

        // Close a camera menu another page left open: centre steps up to a multiple of three.
        while (m_pSession->CameraPageValue() % 3 != 0) {
            SendKey(5, kKeyPress);
            SendKey(5, kKeyRelease);
            m_pSession->StepCameraPageValue();
        }
        m_pSession->SetCameraPageValue(0);
    }
    return TRUE;
}

void CCameraNavDlg::SendKey(int key, int action)
{
    if (!m_pSession)
        return;
    CDeviceControl& control = m_pSession->Control();
    const int type = m_pSession->GetOnlineDeviceType();
    // Key requests are queued without waiting for the camera; a request that cannot be queued is
    // dropped silently.
    if (type == 3 && m_pSession->Capabilities(true).tarnFixedCamera)
        control.SendTarnCameraKey(key, action);
    else if (type == 4 || type == 8)
        control.SendCalyxCameraKey(key, action);
    else
        control.SendCameraKey(key, action);
}

void CCameraNavDlg::SendPadKeyPress(UINT id)
{
    const int key = PadKey(id);
    if (key == 0)
        return;
    // A key still held (its release never came) is let go before the next one is pressed.
    if (m_heldButton != 0 && m_heldButton != id)
        ReleaseHeldKey();
    SendKey(key, kKeyPress);
    m_heldButton = id;
}

void CCameraNavDlg::SendPadKeyRelease(UINT id)
{
    const int key = PadKey(id);
    if (key != 0) {
        SendKey(key, kKeyRelease);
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
    SendKey(PadKey(held), kKeyRelease);
}

BOOL CCameraNavDlg::PreTranslateMessage(MSG* msg)
{
    const UINT id = msg->hwnd ? UINT(::GetDlgCtrlID(static_cast<HWND>(msg->hwnd))) : 0;
    FollowLeftButton(PageMainDialog(m_pContainer), msg->message);
    switch (msg->message) {
    case WM_LBUTTONDOWN:
        SendPadKeyPress(id);
        m_bDoubleClickKeySent = false;
        break;
    case WM_LBUTTONDBLCLK:
        if (!m_bDoubleClickKeySent) {
            SendPadKeyPress(id);
            m_bDoubleClickKeySent = true;
        }
        break;
    case WM_LBUTTONUP:
        SendPadKeyRelease(id);
        break;
    case WM_MOUSEMOVE:
        // The button came up where the page did not see it (capture lost): let the key go.
        if (m_heldButton != 0 && (msg->wParam & MK_LBUTTON) == 0)
            ReleaseHeldKey();
        break;
    case WM_KEYDOWN:
        if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)
            return TRUE;
        break;
    default:
        break;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CCameraNavDlg::OnDestroy()
{
    // A page that goes while a key is held must not leave the camera's key pressed.
    ReleaseHeldKey();
    CDialog::OnDestroy();
}

void CCameraNavDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kPageColour);
    DrawPadBackground(&dc);
}

void CCameraNavDlg::DrawPadBackground(CDC* dc)
{
    CWnd* left = GetDlgItem(kLeft);
    CWnd* right = GetDlgItem(kRight);
    CWnd* up = GetDlgItem(kUp);
    CWnd* down = GetDlgItem(kDown);
    if (!dc || !left || !right || !up || !down)
        return;
    CRect l, r, u, d;
    left->GetWindowRect(&l);
    right->GetWindowRect(&r);
    up->GetWindowRect(&u);
    down->GetWindowRect(&d);
    const double w = double(r.right - l.left);
    const double h = double(d.bottom - l.top);
    CRect ellipse(int(l.left - 0.15 * w), int(u.top - 0.15 * h), int(r.right + 0.15 * w), int(d.bottom + 0.15 * h));
    ScreenToClient(&ellipse);
    CBrush brush(kEllipseColour);
    CBrush* old = dc->SelectObject(&brush);
    dc->Ellipse(&ellipse);
    dc->SelectObject(old);
}

void CCameraNavDlg::OnAux()
{
    if (AuxDialogOpen(m_pSession))
        return;
    OpenAuxDialog(m_pSession, m_pContainer);
}

REGISTER_PAGE_CLASS(CCameraNavDlg);
