// CControlPanel: what the main dialog's hand-made control pages (the camera navigation page, the
// PTZ panels) share: the session and the container of the page that holds them, every left-button
// press and release told to the main dialog, Return and Escape kept inside the page (they never
// end it), the page's colour behind the controls and the "AUX" button that opens the
// auxiliary-command keypad.
#pragma once

#include "pages-zrv/pages/ZRV_Page.h"
#include "ui-klt/wrappers/ButtonWrappers.h"

class IPageSession;
class IPageContainer;

class CControlPanel : public CDialog, public ZRV_Page
{
    DECLARE_MESSAGE_MAP()
public:
    // The session and the container are the parent's (PageViewFor, PageContainerFor).
    CControlPanel(CWnd* parent, const std::string& name, int templateId);

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnPaint();
    // Opens the auxiliary-command keypad (one at a time).
    virtual void OnAux();

protected:
    // A message of the page before the dialog sees it; id: the control it came to (0: none).
    virtual void OnPanelMessage(const MSG& msg, UINT id) = 0;
    // What the page draws over its colour.
    virtual void PaintOver(CDC& dc) { (void)dc; }
    // Binds the AUX button; with a model entry, enabled as the model's table says (without that
    // entry it stays enabled).
    void BindAux(UINT id, const char* entry = nullptr);
    // Enables a button as the model's table enables the entry; without the entry it stays as it is.
    void EnableByEntry(CButtonWrapper& button, const char* entry);

    IPageSession* m_pSession;
    IPageContainer* m_pContainer;
    CButtonWrapper m_aux;
};
