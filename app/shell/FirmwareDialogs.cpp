#include "app/shell/FirmwareDialogs.h"

#include "app/shell/StartupDialogs.h"

namespace {
constexpr int kDialogBackColour = 0x9C6435;
constexpr int kYes = 6, kNo = 7, kLabel = 1063;
} // namespace

BEGIN_MESSAGE_MAP(CFirmUpContinueDlg, CKLTDialog)
ON_MESSAGE(WM_KLT_BUTTON_CLICK, &CFirmUpContinueDlg::OnButtonClicked)
END_MESSAGE_MAP()

CFirmUpContinueDlg::CFirmUpContinueDlg(CWnd* parent) : CKLTDialog(IDD_FIRMWARE_CONTINUE, parent) {}

BOOL CFirmUpContinueDlg::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    SetTitle(LoadStringById(171).c_str());
    m_label.Attach(kLabel, this);
    if (m_label.Ctrl())
        m_label->SetSingleLine(FALSE);
    m_label.SetTextId(825, TRUE);
    m_yes.Attach(kYes, this);
    m_no.Attach(kNo, this);
    for (CButtonWrapper* b : {&m_yes, &m_no})
        if (b->Ctrl())
            (*b)->SetBackColor(kDialogBackColour);
    m_yes.SetText(787);
    m_no.SetText(788);
    return TRUE;
}

LRESULT CFirmUpContinueDlg::OnButtonClicked(WPARAM id, LPARAM)
{
    if (int(id) == kYes)
        EndDialog(IDOK);
    else if (int(id) == kNo)
        EndDialog(0);
    return 0;
}
