/*
 * Passes messages to the main dialog link and to the derived page before the normal dialog
 * handling, and paints the shared background. The derived page supplies OnPanelMessage and may
 * override PaintOver; the session and container found from the parent at construction serve the
 * AUX button.
 */
#include "pages/control/ControlPanel.h"

#include "pages/MainDialogPageLink.h"
#include "pages/PageServices.h"
#include "pages/control/AuxDlg.h"
#include "pages/engine/SettingsPage.h"
#include "platform/win/PaintDC.h"
#include "session/PageSessionView.h"

BEGIN_MESSAGE_MAP(CControlPanel, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CControlPanel::CControlPanel(CWnd* parent, const std::string& name, int templateId)
    : CDialog(UINT(templateId), parent), ZRV_Page(this, name, templateId), m_pSession(PageViewFor(parent)),
      m_pContainer(PageContainerFor(parent))
{
}

BOOL CControlPanel::PreTranslateMessage(MSG* msg)
{
    FollowLeftButton(PageMainDialog(m_pContainer), msg->message);
    OnPanelMessage(*msg, msg->hwnd ? UINT(::GetDlgCtrlID(static_cast<HWND>(msg->hwnd))) : 0);
    // CDialog would turn these keys into OK and Cancel, which end the dialog; OnPanelMessage has
    // already seen them.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CControlPanel::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Filled first, or it would cover what PaintOver draws.
    dc.FillSolidRect(&client, kPageDialogColour);
    PaintOver(dc);
}

void CControlPanel::BindAux(UINT id, const char* entry)
{
    m_aux.Attach(id, this);
    if (m_aux.Ctrl())
        m_aux->SetText("AUX");
    if (entry)
        EnableByEntry(m_aux, entry);
}

void CControlPanel::EnableByEntry(CButtonWrapper& button, const char* entry)
{
    // The model rows the session selected last decide.
    ConfigEntry found;
    // A State other than 0 enables the button.
    if (m_pSession && m_pSession->GetConfigEntry(entry, found))
        button.Enable(found.State != 0 ? TRUE : FALSE);
}

void CControlPanel::OnAux() { OpenAuxDialog(m_pSession, m_pContainer); }
