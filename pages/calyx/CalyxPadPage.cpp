#include "pages/calyx/CalyxPadPage.h"

#include "adapters/DeviceControl.h"
#include "platform/win/Window.h"
#include "ui-klt/wrappers/LabelWrappers.h"

#include <algorithm>

const CCalyxCameraKeys& CCalyxCameraKeys::Instance()
{
    static const CCalyxCameraKeys keys;
    return keys;
}

bool CCalyxCameraKeys::SendKey(CDeviceControl& control, int key, int action) const
{
    return control.SendCalyxCameraKey(key, action);
}

bool CCalyxCameraKeys::EnterMenu(CDeviceControl& control, int value) const { return control.EnterCalyxMenu(value); }

CCalyxPadPage::CCalyxPadPage(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId),
      m_pad(*this, {kUp, kDown, kLeft, kRight, kCentre}, CCalyxCameraKeys::Instance(), [this] { return MenuValue(); })
{
}

CCalyxPadPage::~CCalyxPadPage()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CCalyxPadPage::OnInitDialog()
{
    CCalyxPage::OnInitDialog();
    // A menu another page left open is closed (online) or forgotten (offline).
    m_pad.LeaveMenu();
    m_pad.EnableArrows(false);
    return TRUE;
}

bool CCalyxPadPage::UploadRow(const PageRow& row, int value)
{
    // The camera takes no setting while its set-up menu is open.
    m_pad.LeaveMenu();
    return CCalyxPage::UploadRow(row, value);
}

void CCalyxPadPage::OnPageDestroyed() { m_pad.LeaveMenu(); }

BOOL CCalyxPadPage::PreTranslateMessage(MSG* msg)
{
    m_pad.PreTranslate(msg);
    return CCalyxPage::PreTranslateMessage(msg);
}

BOOL CCalyxPadPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (m_pad.HandleMessage(message, wParam, result))
        return TRUE;
    return CCalyxPage::OnWndMsg(message, wParam, lParam, result);
}

void CCalyxPadPage::ArrangeWindowGroup(const std::int32_t* rect, WindowGroup group, AnchorRow anchor,
                                       UINT captionAbove, int widen)
{
    if (rect) {
        CString text;
        text.Format("(%d,%d) - (%d,%d)", rect[0], rect[1], rect[2], rect[3]);
        if (CLabelWrapper* label = dynamic_cast<CLabelWrapper*>(Wrapper(group.text)))
            label->SetText(text, FALSE);
    }
    const bool online = Online();
    m_pad.Show(online);
    ShowControl(group.caption, !online);
    ShowControl(group.text, true);
    if (online) {
        Invalidate();  // the disc behind the pad
        return;
    }
    const int shift = ControlRect(anchor.caption).top - ControlRect(captionAbove).top;
    auto below = [this, shift](UINT id) {
        CRect r = ControlRect(id);
        r.OffsetRect(0, shift);
        return r;
    };
    MoveControl(group.caption, below(anchor.caption));
    CRect text = below(anchor.value);
    text.right = std::min(text.right + widen, ControlRect(anchor.select).left - 2);
    MoveControl(group.text, text);
    MoveControl(group.select, below(anchor.select));
}
