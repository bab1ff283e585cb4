/*
 * Lets the user pick a language from a list whose rows run parallel to a table of language
 * identifiers. OnInitDialog chooses the full or the reduced table, fills the list in that order
 * and preselects the session's language. A message from the list marks the choice as changed, and
 * only then does OnOK turn the selected row back into an identifier for the session and the
 * profile.
 */
#include "app/shell/LanguageDlg.h"

#include "app/ZentaQVApp.h"
#include "app/shell/QVDlg.h"
#include "app/shell/StartupDialogs.h"
#include "app/AppServicesAccess.h"
#include "platform/Profile.h"
#include "session/DeviceSession.h"
#include "ui-klt/controls/KLTComboBox.h"
#include "ui-klt/controls/KLTEditBox.h"

bool LanguageDialogOpen = false;

namespace {
constexpr int kLabel = 1004, kLanguageList = 1005;

// Each identifier table and its text table must keep the same order and length, because a list row
// is used as the index into the identifiers.
constexpr int kFullLanguages[] = {9, 12, 10, 7, 16, 19, 22, 21, 25, 5};
constexpr UINT kFullTexts[] = {681, 682, 683, 684, 685, 687, 686, 688, 2430, 2543};
// Not just a shortened full table: 7 and 10 swap places, so a position holds for one table only.
// Identifier 22 is at position 6 in the full table and at 4 here.
constexpr int kReducedLanguages[] = {9, 12, 7, 10, 22, 25};
constexpr UINT kReducedTexts[] = {681, 682, 684, 683, 686, 2430};
} // namespace

BEGIN_MESSAGE_MAP(CLanguageDlg, CKLTDialog)
ON_MESSAGE(WM_KLT_COMBO_SELECT, &CLanguageDlg::OnLanguageChanged)
ON_MESSAGE(WM_KLT_EDIT_CHANGED, &CLanguageDlg::OnLanguageChanged)
ON_MESSAGE(WM_KLTBUTTON_CLICK, &CLanguageDlg::OnButtonClicked)
END_MESSAGE_MAP()

CLanguageDlg::CLanguageDlg(CWnd* parent) : CKLTDialog(IDD_LANGUAGE, parent)
{
    CZentaQVApp* app = theApp();
    m_pSession = app ? app->m_pDeviceSession : nullptr;
}

const int* CLanguageDlg::LanguageTable(bool reduced, int& count)
{
    count = reduced ? int(std::size(kReducedLanguages)) : int(std::size(kFullLanguages));
    return reduced ? kReducedLanguages : kFullLanguages;
}

int CLanguageDlg::FindLanguagePosition(int language) const
{
    int count = 0;
    const int* table = LanguageTable(m_bReduced, count);
    for (int i = 0; i < count; ++i)
        if (table[i] == language)
            return i;
    // An identifier the table lacks falls back to the first entry, which is 9 in both tables; 16
    // in the reduced table is such a case.
    return 0;
}

BOOL CLanguageDlg::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    if (CQVDlg* main = CQVDlg::Current())
        main->m_bModalDialogOpen = true;
    LanguageDialogOpen = true;
    // Must be settled before the list is filled. FindLanguagePosition and OnOK read the same flag,
    // so row and table stay matched.
    m_bReduced = m_pSession && m_pSession->IsRux5085Family(m_pSession->IsCurrentViewOnline());
    m_label.Attach(kLabel, this);
    m_label.SetTextId(878, TRUE);
    m_list.Attach(kLanguageList, this);
    if (m_bReduced)
        for (UINT id : kReducedTexts)
            m_list.AddStringId(id);
    else
        for (UINT id : kFullTexts)
            m_list.AddStringId(id);
    if (m_list.Ctrl())
        m_list->SelectByItemData(FindLanguagePosition(m_pSession ? m_pSession->GetLanguageIndex() : 9));
    m_ok.Attach(IDOK, this);
    m_ok.SetText(784);
    m_cancel.Attach(IDCANCEL, this);
    m_cancel.SetText(785);
    SetTitle(LoadStringById(763).c_str());
    return TRUE;
}

LRESULT CLanguageDlg::OnLanguageChanged(WPARAM id, LPARAM)
{
    // No comparison with the earlier language is made, so picking the same one again counts as a
    // change too.
    if (int(id) == kLanguageList)
        m_bChanged = 1;
    return 0;
}

LRESULT CLanguageDlg::OnButtonClicked(WPARAM id, LPARAM)
{
    if (int(id) == IDOK)
        OnOK();
    else if (int(id) == IDCANCEL)
        OnCancel();
    return 0;
}

void CLanguageDlg::OnOK()
{
    if (m_bChanged) {
        int count = 0;
        const int* table = LanguageTable(m_bReduced, count);
        const int position = m_list.GetCurSel();
        // Only a listed language is stored.
        if (position >= 0 && position < count) {
            // Row 2 gives 10 from the full table but 7 from the reduced one.
            const int language = table[position];
            if (m_pSession)
                m_pSession->SetLanguageIndex(language);
            CQVDlg* main = CQVDlg::Current();
            CreateMessageDialog(main ? main->m_hWnd : nullptr, 0, kMessageButtonsOk, 813, CString(), 0);
            platform::WriteProfileInt("Init", "Language", language);
        }
    }
    LanguageDialogOpen = false;
    EndDialog(IDOK);
}

void CLanguageDlg::OnCancel()
{
    LanguageDialogOpen = false;
    EndDialog(IDCANCEL);
}

BOOL CLanguageDlg::DestroyWindow()
{
    // Clears the flag that OnInitDialog set, when the window goes and not when a button is
    // pressed.
    if (CQVDlg* main = CQVDlg::Current())
        main->m_bModalDialogOpen = false;
    return CKLTDialog::DestroyWindow();
}
