// The Tarn service-pack dialogs: the choice of the service-pack folder (a drive, a folder tree and
// the image files of the folder), the choice of the sub-components to upload over the
// configuration image's service-pack tables, and the shell's side of the device facade's
// questions (IServicePackQuestions), handed to the facade at start-up.
#pragma once

#include "adapters/ServicePackQuestions.h"
#include "app/shell/DirectoryTree.h"
#include "ui-klt/controls/checklist/CheckListCtrl.h"
#include "ui-klt/dialogs/KLTDialog.h"
#include "ui-klt/wrappers/ButtonWrappers.h"
#include "ui-klt/wrappers/ComboEditWrappers.h"
#include "ui-klt/wrappers/LabelWrappers.h"

#include <functional>

constexpr UINT IDD_SERVICE_PACK_SELECT = 359;
constexpr UINT IDD_TARN_SELECT_FIRMWARE_UPLOAD = 348;
// The folder tree's pictures: closed, closed selected, open, open selected.
constexpr UINT IDB_FOLDER_CLOSED = 370, IDB_FOLDER_CLOSED_SELECTED = 366, IDB_FOLDER_OPEN = 369,
               IDB_FOLDER_OPEN_SELECTED = 365;
// The picture of the sub-component list's header.
constexpr UINT IDB_SUBCOMPONENTS_HEADER = 371;

class CDeviceSession;
struct TarnSubComponentTable;

class CServicePackSelectDlg : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CServicePackSelectDlg(CWnd* parent = nullptr);
    ~CServicePackSelectDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Escape leaves the dialog open; only Cancel closes it.
    void OnCancel() override {}
    void OnOK() override {}

    LRESULT OnButtonClicked(WPARAM id, LPARAM);
    void OnDriveChanged();
    void OnFileTypeChanged();
    // The tree listed a folder: the edit box and the file list follow it.
    void OnFolderListed();
    // Return in the edit box: the tree goes to the typed folder, or the box shows the tree's again.
    void OnPathTyped();

    CString GetServicePackPath() const { return m_strChosen; }
    int ModalResult() const { return m_nModalResult; }
    CDirectoryTree& Tree() { return m_tree; }
    CDriveCombo& Drives() { return m_drives; }
    CListBox& Files() { return m_files; }
    CComboBox& FileTypes() { return m_fileType; }
    CEditWrapper& PathEdit() { return m_path; }

private:
    void RefreshFileList();
    void ShowTreePath();

    CButtonWrapper m_select;
    CButtonWrapper m_cancel;
    CListBox m_files;
    CDirectoryTree m_tree;
    CLabelWhiteBold m_selectedLabel;
    CLabelWrapper m_filesLabel;
    CLabelWrapper m_typeLabel;
    CLabelWrapper m_lookLabel;
    CLabelWhiteBold m_title;
    CEditWrapper m_path;
    CDriveCombo m_drives;
    CComboBox m_fileType;
    CImageList m_treeImages;
    CString m_strStored;
    CString m_strChosen;
};

class CTarnSelectFirmwareUploadDlg : public CKLTDialog
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CTarnSelectFirmwareUploadDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override { EndDialog(IDCANCEL); }

    LRESULT OnButtonClicked(WPARAM id, LPARAM);
    LRESULT OnMessageAnswer(WPARAM tag, LPARAM answer);
    LRESULT OnCheckToggled(WPARAM row, LPARAM state);

    int ModalResult() const { return m_nModalResult; }
    CCheckListCtrlWrapper& List() { return m_list; }

    // Boot sub-components are uploaded on their own.
    static bool IsBootComponent(int code) { return code == 0x310 || code == 0x1110; }

private:
    TarnSubComponentTable* Table();
    void FillList();
    void ApplyLinkedSelection(bool bootUpgrade);
    void Ask(int kind, int buttons, UINT id, int tag);

    CCheckListCtrlWrapper m_list;
    CLineWrapper m_heading;
    CButtonWrapper m_upload;
    CButtonWrapper m_cancel;
    CLabelWhiteBold m_servicePackLabel;
    CLabelWhiteBold m_productLabel;
    CImageList m_headerImages;
    CDeviceSession* m_pSession;
};

// Runs the shell's dialogs modally; tests answer them through a runner of their own (it gets the
// dialog unopened and returns its result). An empty function restores DoModal.
using ShellDialogRunner = std::function<INT_PTR(CDialog& dialog)>;
void SetShellDialogRunner(ShellDialogRunner runner);
INT_PTR RunShellDialog(CDialog& dialog);

// The facade's service-pack questions, answered with the dialogs above and the firmware
// confirmation; the main dialog is marked as showing a modal dialog meanwhile.
class CShellServicePackQuestions : public IServicePackQuestions
{
public:
    explicit CShellServicePackQuestions(CDeviceSession& session) : m_session(session) {}
    bool ConfirmServicePack(const CString& folder, int deviceType) override;
    bool ChooseServicePackFolder(CString& folder) override;
    bool ChooseServicePackComponents() override;

private:
    CDeviceSession& m_session;
};
