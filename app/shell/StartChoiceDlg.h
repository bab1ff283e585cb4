// The start choice dialog (where the configuration to edit comes from: a configuration file or a
// device template) and the migration dialog (upload a migration file to the connected Tarn device
// or download one from it).
#pragma once

#include "ui-klt/dialogs/KLTDialog.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"

class CDeviceSession;

constexpr UINT IDD_START_CHOICE = 102;
constexpr UINT IDD_MIGRATION = 404;

// Set while a start choice dialog exists; the main dialog opens no second one.
extern bool StartDialogOpen;

class COpenFileDlg : public CKLTDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit COpenFileDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override { return CKLTDialog::PreTranslateMessage(msg); }
    void OnContinue();
    LRESULT OnSourceChanged(WPARAM id, LPARAM);
    LRESULT OnButtonClicked(WPARAM id, LPARAM);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    bool FileChosen() { return m_file.GetCheck() != FALSE; }

    // Set as soon as the user clicks File, Template or Continue (or preset by the caller): a
    // device that connects then no longer closes the dialog.
    BYTE m_bActed = 0;

private:
    CLabelWhiteBold m_label;
    CRadioButtonWrapper m_file;
    CRadioButtonWrapper m_template;
    CButtonWrapper m_continue;
    CButtonWrapper m_cancel;
    CDeviceSession* m_pSession = nullptr;
};

class CMigrationOpt : public CKLTDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CMigrationOpt(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT OnDirectionChanged(WPARAM id, LPARAM);
    LRESULT OnButtonClicked(WPARAM id, LPARAM);
    int ModalResult() const { return m_nModalResult; }

    // 1: a migration file has been read into the online settings image, an upload follows;
    // 0: a download follows.
    int m_nUpload = 0;

private:
    CRadioButtonWrapper m_download;
    CRadioButtonWrapper m_upload;
    CButtonWrapper m_ok;
    CButtonWrapper m_cancel;
    CDeviceSession* m_pSession = nullptr;
};
