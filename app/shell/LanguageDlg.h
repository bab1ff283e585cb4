// The language dialog: the language of the user interface at the next start, kept in the profile.
#pragma once

#include "ui-klt/dialogs/KLTDialog.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/ComboEditWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"

class CDeviceSession;

constexpr UINT IDD_LANGUAGE = 273;

// Set while the language dialog is open.
extern bool LanguageDialogOpen;

class CLanguageDlg : public CKLTDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CLanguageDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL DestroyWindow() override;
    LRESULT OnLanguageChanged(WPARAM id, LPARAM);
    LRESULT OnButtonClicked(WPARAM id, LPARAM);

    // The list variant: the reduced one for the Rux 5085 cameras.
    bool IsReduced() const { return m_bReduced; }
    // Language identifiers in list order, and the position of an identifier (0 when absent).
    static const int* LanguageTable(bool reduced, int& count);
    int FindLanguagePosition(int language) const;
    CComboWrapper& List() { return m_list; }

    BYTE m_bChanged = 0;

private:
    CLabelWhiteBold m_label;
    CComboWrapper m_list;
    CButtonWrapper m_ok;
    CButtonWrapper m_cancel;
    CDeviceSession* m_pSession = nullptr;
    bool m_bReduced = false;
};
