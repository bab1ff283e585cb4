/*
 * Taking the focus switches the browser from the folder tree back to its file view; other messages
 * go to the base combo box.
 */
#include "ui-klt/controls/browser/KLTBrowserCombo.h"

#include "ui-klt/controls/browser/KLTBrowser.h"

BOOL CKLTBrowserCombo::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_SETFOCUS)
        return CKLTComboBox::OnWndMsg(message, wParam, lParam, result);
    // Before SetBrowser the focus message is reported as unhandled, without reaching the base
    // class.
    if (!m_pBrowser)
        return FALSE;
    if (m_pBrowser->IsDropDownClosed() == 0) {
        if (m_pBrowser->GetViewMode() == 0)
            m_pBrowser->ShowFileList();
        else if (m_pBrowser->GetViewMode() == 1)
            m_pBrowser->ShowFileNameEdit();
    }
    m_pBrowser->SetIgnoreNextPopup(FALSE);
    if (result)
        *result = 0;
    return TRUE;
}
