// The start-up question after an interrupted firmware upload: resume it (IDOK) or give it up (0).
#pragma once

#include "ui-klt/dialogs/KLTDialog.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"

constexpr UINT IDD_FIRMWARE_CONTINUE = 282;

class CFirmUpContinueDlg : public CKLTDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CFirmUpContinueDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override { EndDialog(IDOK); }
    void OnCancel() override { EndDialog(0); }
    LRESULT OnButtonClicked(WPARAM id, LPARAM);

private:
    CLabelWhiteBold m_label;
    CButtonWrapper m_yes;
    CButtonWrapper m_no;
};
