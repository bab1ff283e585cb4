// The firmware questions: at start-up after an interrupted upload, resume it (IDOK) or give it up
// (0); when the resume begins, the stored image (IDOK) or another one (0).
#pragma once

#include "ui-klt/dialogs/KLTDialog.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"

constexpr UINT IDD_FIRMWARE_CONTINUE = 282;
constexpr UINT IDD_FIRMWARE_CONFIRM = 287;

class CDeviceSession;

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

class CFirmUpConfirmDlg : public CKLTDialog
{
    DECLARE_MESSAGE_MAP()
public:
    CFirmUpConfirmDlg(const CString& imagePath, CDeviceSession* session, CWnd* parent = nullptr);
    // For a Tarn type the question names the service-pack folder, otherwise the image.
    CFirmUpConfirmDlg(const CString& imagePath, const CString& servicePack, int deviceType, CDeviceSession* session,
                      CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override { EndDialog(IDOK); }
    void OnCancel() override { EndDialog(0); }
    LRESULT OnButtonClicked(WPARAM id, LPARAM);
    // The question as shown.
    const CString& Question() const { return m_strQuestion; }
    int ModalResult() const { return m_nModalResult; }

private:
    CString m_strQuestion;
    CString m_strImagePath;
    CString m_strServicePack;
    int m_nDeviceType = 0;
    CDeviceSession* m_pSession;
    CLabelWhiteBold m_label;
    CButtonWrapper m_yes;
    CButtonWrapper m_no;
};

// Before an interrupted upload is resumed: the stored image, or one the user chooses and the
// checks accept (841, 842 otherwise). False gives the resume up.
bool ConfirmFirmwareResume(CDeviceSession& session, CString& path, int deviceType);
