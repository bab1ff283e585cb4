#include "pages/fixed/CameraPadPage.h"

#include "adapters/DeviceControl.h"
#include "platform/win/Window.h"

bool CFixedCameraKeys::SendKey(CDeviceControl& control, int key, int action) const
{
    return m_page.PadDrivesCamera() && control.SendCameraKey(key, action);
}

bool CFixedCameraKeys::EnterMenu(CDeviceControl& control, int value) const
{
    return m_page.PadDrivesCamera() && control.EnterCameraMenu(value);
}

CCameraPadPage::CCameraPadPage(CWnd* parent, const std::string& name, int resourceId, PadIds pad)
    : CFixedCameraPage(parent, name, resourceId), m_pad(*this, pad, m_keys, [this] { return MenuEnterValue(); })
{
    UseKeyPad(m_pad);
}

CCameraPadPage::~CCameraPadPage()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

CDeviceControl* CCameraPadPage::Control() const { return View() ? &View()->Control() : nullptr; }

void CCameraPadPage::PlaceAreaGroupOffline(const AreaGroup& g)
{
    if (Online() || m_bAreaPlaced)
        return;
    m_bAreaPlaced = true;
    CRect caption = ControlRect(g.aboveCaption), text = ControlRect(g.aboveValue), box = ControlRect(g.aboveBox);
    caption.OffsetRect(0, kAreaShift);
    text.OffsetRect(0, kAreaShift);
    text.right += g.widen;
    if (g.boxBesideText) {
        box = ControlRect(g.box);
        box.OffsetRect(0, text.top - box.top);  // keeps its own size
    } else {
        box.OffsetRect(0, kAreaShift);
    }
    MoveControl(g.caption, caption);
    MoveControl(g.text, text);
    MoveControl(g.box, box);
}

void CCameraPadPage::ShowAreaText(UINT text, const std::int32_t* r)
{
    CString area;
    area.Format("(%d,%d) - (%d,%d)", r[0], r[1], r[2], r[3]);
    if (m_hWnd)
        SetDlgItemText(text, area.c_str());
}

BOOL CCameraPadPage::OnInitDialog()
{
    m_bAreaPlaced = false;
    CFixedCameraPage::OnInitDialog();
    // A menu another page left open is closed on every pad page, whatever its camera and view.
    if (IPageSession* view = View())
        CCameraKeyPad::CloseMenu(*view, 3, [view](int key, int action) { view->Control().SendCameraKey(key, action); });
    m_pad.EnableArrows(false);
    return TRUE;
}

void CCameraPadPage::CloseCameraMenu()
{
    // A page whose pad drives no camera leaves the count as it is.
    if (PadDrivesCamera())
        m_pad.LeaveMenu();
}
