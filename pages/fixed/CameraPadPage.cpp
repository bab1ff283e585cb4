/*
 * Ties the camera key pad to a fixed-camera page: the pad sends its keys through CFixedCameraKeys,
 * which asks the page whether its pad drives the camera before anything goes out.
 */
#include "pages/fixed/CameraPadPage.h"

#include "adapters/DeviceControl.h"
#include "platform/win/Window.h"

bool CFixedCameraKeys::Drives(const CSettingsPage& page) const
{
    (void)page;
    return m_page.PadDrivesCamera();
}

bool CFixedCameraKeys::SendKey(CDeviceControl& control, int key, int action) const
{
    // The flag is tested first, so a camera that is not driven gets no key and the caller gets
    // false.
    return m_page.PadDrivesCamera() && control.SendCameraKey(key, action);
}

bool CFixedCameraKeys::EnterMenu(CDeviceControl& control, int value) const
{
    return m_page.PadDrivesCamera() && control.EnterCameraMenu(value);
}

CCameraPadPage::CCameraPadPage(CWnd* parent, const std::string& name, int resourceId, const PadOfPage& pad)
    : CFixedCameraPage(parent, name, resourceId),
      m_pad(*this, pad.buttons, m_keys, [this] { return MenuEnterValue(); }), m_padCaption(pad.caption)
{
    // The lambda given to m_pad defers MenuEnterValue until the pad needs it; called during
    // construction, a derived page's override would not be reached.
    UseKeyPad(m_pad);
}

CCameraPadPage::~CCameraPadPage()
{
    // Derived parts are already gone here, but m_pad still exists while the window closes.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

CDeviceControl* CCameraPadPage::Control() const { return View() ? &View()->Control() : nullptr; }

BOOL CCameraPadPage::OnInitDialog()
{
    CFixedCameraPage::OnInitDialog();
    // A menu another page left open is closed on every pad page, whatever its camera and view.
    if (IPageSession* view = View())
        CCameraKeyPad::CloseMenu(*view, 3, [view](int key, int action) { view->Control().SendCameraKey(key, action); });
    m_pad.EnableArrows(false);
    return TRUE;
}

void CCameraPadPage::UpdateControlLayout()
{
    CFixedCameraPage::UpdateControlLayout();
    if (Settings())
        m_pad.Show(Online());
}

void CCameraPadPage::CloseCameraMenu()
{
    // A page whose pad drives no camera leaves the count as it is.
    if (PadDrivesCamera())
        m_pad.LeaveMenu();
}
