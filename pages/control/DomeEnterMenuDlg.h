// CDomeEnterMenuDlg: the service-menu dialog of the PTZ panels. The user types a menu code in
// hexadecimal and Send (or Enter) opens that service menu on the connected Zephra or Tarn dome.
// A code that is empty, zero, unreadable or wider than 16 bits is not sent and stays in the field;
// any but the empty one is refused with the range (beside the field and in the status log). Return
// presses Send, the template's default button. The dome answers the opening; the dialog paints
// while it waits, and a menu that did not open says so in the status log.
#pragma once

#include "ui-klt/dialogs/KLTDialog.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/ComboEditWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"

class IPageSession;

class CDomeEnterMenuDlg : public CKLTDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CDomeEnterMenuDlg(IPageSession* session, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnSend();

    // The code of a text: hexadecimal digits after leading blanks, up to the first other
    // character; -1 when there is none or the value does not fit in 16 bits.
    static int ParseCode(const CString& text);
    // What a refused code is told.
    static CString RangeText();

private:
    CLabelWhiteBold m_label;
    CEditWrapper m_code;
    CButtonWrapper m_send;
    IPageSession* m_pSession;
};
