// White labels on the dialog colour for the shell's dialogs: a plain static of the template gets
// its text from the string table, bold or regular, left or centred, drawn white.
#pragma once

#include "platform/win/Dialog.h"

#include <map>

class CShellLabels
{
public:
    // Binds static id of dialog: text, bold or regular, centred or left aligned.
    void Set(CWnd* dialog, int id, const CString& text, bool bold, bool centred);
    void SetId(CWnd* dialog, int id, UINT textId, bool bold, bool centred);
    // The dialog's WM_CTLCOLOR: white text for the bound labels, the styled colours for the rest.
    HBRUSH CtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

private:
    CFont& FontFor(CWnd* dialog, bool bold);
    std::map<int, bool> m_ids;
    CFont m_bold;
    CFont m_regular;
};
