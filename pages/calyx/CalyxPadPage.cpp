#include "pages/calyx/CalyxPadPage.h"

#include "adapters/DeviceControl.h"
#include "platform/win/Window.h"
#include "ui-klt/wrappers/LabelWrappers.h"

#include <algorithm>
#include <memory>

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

CCalyxPadPage::CCalyxPadPage(CWnd* parent, const std::string& name, int resourceId, const Setup& setup)
    : CCalyxPage(parent, name, resourceId), m_setup(setup)
{
    UseKeyPad(std::make_unique<CCameraKeyPad>(*this, CCameraKeyPad::Ids{kUp, kDown, kLeft, kRight, kCentre},
                                              CCalyxCameraKeys::Instance(),
                                              [this] { return m_setup.menuValue(*this); }),
              setup.padCaption)
        .SetArrowRule(setup.arrowRule);
}

void CCalyxPadPage::BindOtherControls() { AddLabel(m_setup.window.text); }

void CCalyxPadPage::ArrangeGroups()
{
    const auto& window = m_setup.window;
    const auto& anchor = m_setup.anchor;
    if (const std::int32_t* rect = m_setup.windowRect(*this)) {
        CString text;
        text.Format("(%d,%d) - (%d,%d)", rect[0], rect[1], rect[2], rect[3]);
        if (CLabelWrapper* label = dynamic_cast<CLabelWrapper*>(Wrapper(window.text)))
            label->SetText(text, FALSE);
    }
    const bool online = Online();
    Pad().Show(online);
    ShowControl(window.caption, !online);
    ShowControl(window.text, true);
    if (online) {
        Invalidate();  // the disc behind the pad
        return;
    }
    const int shift = ControlRect(anchor.caption).top - ControlRect(m_setup.captionAbove).top;
    auto below = [this, shift](UINT id) {
        CRect r = ControlRect(id);
        r.OffsetRect(0, shift);
        return r;
    };
    MoveControl(window.caption, below(anchor.caption));
    CRect text = below(anchor.value);
    text.right = std::min(text.right + m_setup.widen, ControlRect(anchor.select).left - 2);
    MoveControl(window.text, text);
    MoveControl(window.select, below(anchor.select));
}
