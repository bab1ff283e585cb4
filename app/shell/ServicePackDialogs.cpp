/*
 * Runs the dialogs that choose a service-pack folder and the components to upload from it, and
 * puts them behind yes-or-no questions for the caller. The folder dialog keeps the tree, the drive
 * list, the path box and the file list in step, and remembers the chosen folder in the profile.
 * The component dialog works directly on the table in the session's image: the ticks are written
 * to its Choices, and IDOK only says that they were confirmed. The questions at the end open their
 * dialogs through RunShellDialog, which an installed runner can take over.
 */
#include "app/shell/ServicePackDialogs.h"

#include "adapters/TarnServicePack.h"
#include "app/ZentaQVApp.h"
#include "app/shell/FirmwareDialogs.h"
#include "app/shell/QVDlg.h"
#include "app/AppServicesAccess.h"
#include "platform/win/PendingWait.h"
#include "platform/DeviceText.h"
#include "platform/Profile.h"
#include "platform/gdi/GdiObjects.h"
#include "session/DeviceSession.h"
#include "ui-klt/controls/KLTBitmapButton.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <QDir>
#include <QStringList>

namespace {

constexpr int kInformation = 0, kWarning = 1;
constexpr int kButtonsOk = 0, kButtonsYesNo = 4;
constexpr int kTagUpload = 100;

// Folder choice.
constexpr int kFileList = 1881, kTree = 1886, kDrives = 1884, kFileType = 1005;
constexpr int kSelect = 1887, kCancel = 1888, kSelectedLabel = 1880, kFilesLabel = 1885, kTypeLabel = 1883,
              kLookLabel = 1882, kTitle = 1889, kPathEdit = 1299;

// Sub-component choice.
constexpr int kComponentList = 1890, kHeading = 1805, kUploadButton = 1286, kCancelButton = 2,
              kServicePackLabel = 1802, kProductLabel = 1803;
constexpr COLORREF kListBack = 0xF4D8CC;
const char* const kNoText = "-----";
// A device version with this text is shown as dashes in the rows of components the package does
// not contain.
const char* const kNoDeviceVersion = "255.255.255.255";

ShellDialogRunner& runner()
{
    // A static inside the function is built on first use, so the runner can be set from other
    // start-up code whatever the order of initialisation.
    static ShellDialogRunner r;
    return r;
}

// The main dialog shows a modal dialog of its own meanwhile.
struct ModalFlag
{
    // Marks the main dialog for as long as the object lives, so each way out of the calling
    // function clears the mark again.
    ModalFlag()
    {
        if (CQVDlg* main = CQVDlg::Current())
            main->m_bModalDialogOpen = true;
    }
    ~ModalFlag()
    {
        // The main dialog is looked up anew instead of keeping a pointer, because messages handled
        // during the modal dialog may have closed it.
        if (CQVDlg* main = CQVDlg::Current())
            main->m_bModalDialogOpen = false;
    }
};

} // namespace

void SetShellDialogRunner(ShellDialogRunner r) { runner() = std::move(r); }

// An installed runner gets the dialog in place of DoModal, and its return value counts as the
// dialog's result; callers compare it with IDOK either way.
INT_PTR RunShellDialog(CDialog& dialog)
{
    if (runner())
        return runner()(dialog);
    return dialog.DoModal();
}

// ---- Service-pack folder ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CServicePackSelectDlg, CDialog)
ON_MESSAGE(WM_KLTBUTTON_CLICK, &CServicePackSelectDlg::OnButtonClicked)
ON_CBN_SELCHANGE(kDrives, &CServicePackSelectDlg::OnDriveChanged)
ON_CBN_SELCHANGE(kFileType, &CServicePackSelectDlg::OnFileTypeChanged)
END_MESSAGE_MAP()

CServicePackSelectDlg::CServicePackSelectDlg(CWnd* parent) : CDialog(IDD_SERVICE_PACK_SELECT, parent) {}

CServicePackSelectDlg::~CServicePackSelectDlg() = default;

// Data exchange can run many times, but a control may be subclassed only once, hence the test of
// each window handle. The controls must be bound before OnInitDialog starts to fill them.
void CServicePackSelectDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    if (!m_files.m_hWnd)
        m_files.SubclassDlgItem(kFileList, this);
    if (!m_tree.m_hWnd)
        m_tree.SubclassDlgItem(kTree, this);
    if (!m_drives.m_hWnd)
        m_drives.SubclassDlgItem(kDrives, this);
    if (!m_fileType.m_hWnd)
        m_fileType.SubclassDlgItem(kFileType, this);
}

BOOL CServicePackSelectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Over the middle of the window it belongs to, not over that window's caption.
    CenterWindow();
    m_fileType.AddString("(*.Dez/img)Tarn Image Files");
    m_fileType.AddString("(*.*)");
    m_fileType.SetCurSel(0);

    // The folder pictures in the tree's image order (closed, closed selected, open, open
    // selected); the desktop colour around them is left out.
    m_treeImages.Create(16, 16, 0, 4, 4);
    for (UINT id : {IDB_FOLDER_CLOSED, IDB_FOLDER_CLOSED_SELECTED, IDB_FOLDER_OPEN, IDB_FOLDER_OPEN_SELECTED}) {
        CBitmap bitmap;
        if (bitmap.LoadBitmap(id))
            m_treeImages.Add(&bitmap, GetSysColor(COLOR_BACKGROUND));
    }
    m_tree.SetNormalImageList(&m_treeImages);

    m_title.Attach(kTitle, this);
    m_selectedLabel.Attach(kSelectedLabel, this);
    m_filesLabel.Attach(kFilesLabel, this);
    m_typeLabel.Attach(kTypeLabel, this);
    m_lookLabel.Attach(kLookLabel, this);
    m_path.Attach(kPathEdit, this);
    // A folder name holds whatever the file system does, not only the device code page.
    if (m_path.Ctrl())
        m_path->SetCodePageCheck(FALSE);
    m_select.Attach(kSelect, this);
    m_cancel.Attach(kCancel, this);
    if (m_title.Ctrl())
        m_title->SetFont(20, "Microsoft Sans Serif", 800);
    m_title.SetTextId(2320, TRUE);
    m_selectedLabel.SetTextId(2321, FALSE);
    m_filesLabel.SetTextId(2322, FALSE);
    m_typeLabel.SetTextId(2323, FALSE);
    m_lookLabel.SetTextId(2324, FALSE);
    m_select.SetText(2318);
    m_cancel.SetText(785);

    // The drive list and the tree both start from the stored folder. The path box and the file
    // list are then filled from the tree, so they show the folder it really selected.
    m_strStored = platform::GetProfileString("Init", "ServicePack", "");
    m_drives.FillDrives(m_strStored.c_str());
    m_tree.SetSelectedPath(m_strStored.c_str());
    ShowTreePath();
    RefreshFileList();
    if (CDeviceSession* session = theApp() ? theApp()->m_pDeviceSession : nullptr)
        session->SetServicePackActive(true);
    return TRUE;
}

void CServicePackSelectDlg::ShowTreePath()
{
    if (m_path.Ctrl())
        m_path->SetText(m_tree.GetSelectedPath().c_str());
}

// Shows the files of the tree's current folder. The list is emptied before the folder is checked,
// so with no folder selected it stays empty instead of showing the files of the last one.
void CServicePackSelectDlg::RefreshFileList()
{
    if (!m_files.m_hWnd)
        return;
    m_files.ResetContent();
    const CString folder = m_tree.GetSelectedPath();
    if (folder.IsEmpty())
        return;
    const QDir dir(folder.ToQString());
    // Hidden and system files are listed too; subfolders are not, as the tree shows those.
    const QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System;
    // The image files by kind: first the .Dez files, then the .img ones (names in any case).
    const QStringList patterns = m_fileType.GetCurSel() == 0 ? QStringList{"*.Dez", "*.img"} : QStringList{"*"};
    for (const QString& pattern : patterns)
        for (const QString& name : dir.entryList(QStringList{pattern}, filters, QDir::Name | QDir::IgnoreCase))
            m_files.AddString(CString::FromQString(name).c_str());
}

void CServicePackSelectDlg::OnFolderListed()
{
    ShowTreePath();
    RefreshFileList();
}

// Takes the typed folder into the tree, where 1 means it was accepted. The drive list then
// follows; the path box and file list are refreshed in OnFolderListed when the tree reports its
// listing. A refused folder puts the tree's path back in the box, and the message still names what
// was typed.
void CServicePackSelectDlg::OnPathTyped()
{
    CString typed;
    m_path.GetEditText(typed);
    if (m_tree.SetSelectedPath(typed.c_str()) == 1) {
        m_drives.SelectDrive(typed.c_str());
        return;
    }
    ShowTreePath();
    if (CKLTEditBox* box = m_path.Ctrl())
        box->ShowRefusal(CString("The folder \"") + typed + "\" cannot be opened.");
}

BOOL CServicePackSelectDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The tree's listing only: the path box's typing (WM_KLT_EDIT_CHANGED) stays in the box until
    // Return takes it.
    if (message == WM_DIRTREE_FOLDER_LISTED) {
        OnFolderListed();
        // The caller may pass no place for a result, so the pointer is tested before it is
        // written.
        if (result)
            *result = 0;
        return TRUE;
    }
    // Return that reached the path box itself (not taken on its way by PreTranslateMessage).
    if (message == WM_KLT_EDIT_RETURN && int(wParam) == kPathEdit) {
        OnPathTyped();
        if (result)
            *result = 0;
        return TRUE;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}

BOOL CServicePackSelectDlg::PreTranslateMessage(MSG* msg)
{
    // Escape is swallowed, so it does not cancel the dialog by accident while a path is being
    // typed.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
        return TRUE;
    // Return in the path box means "go to this folder". It is taken here, before the dialog's own
    // key handling could treat it as a press of the default button.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_path.HasFocus()) {
        OnPathTyped();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CServicePackSelectDlg::OnDriveChanged()
{
    const int index = m_drives.GetCurSel();
    // A negative index means that no entry is selected.
    if (index < 0)
        return;
    // Entry 0 is the desktop and needs no ready test; the other entries are drives, which may have
    // no medium in them.
    if (index != 0) {
        if (!m_drives.IsDriveReady(index)) {
            // A drive that is not ready is not entered: the list goes back to its current drive
            // and the tree keeps its folder.
            m_drives.SelectCurrentDrive(0);
            return;
        }
        m_drives.SetDesktopMode(index);
        m_tree.SetDriveLetter(m_drives.GetDriveFolder(index));
        m_tree.SetDesktopMode(FALSE);
    } else {
        m_drives.SetDesktopMode(0);
        m_tree.SetDesktopMode(TRUE);
    }
    // The old path belongs to the drive just left, so the selection is cleared before the path box
    // is refreshed from the tree.
    m_tree.SetSelectedPath("");
    ShowTreePath();
}

void CServicePackSelectDlg::OnFileTypeChanged() { RefreshFileList(); }

LRESULT CServicePackSelectDlg::OnButtonClicked(WPARAM id, LPARAM)
{
    if (int(id) == kSelect) {
        // The tree's folder, not a text typed without Return.
        m_strChosen = m_tree.GetSelectedPath();
        // Stored only on Select, so Cancel leaves the remembered folder as it was. The next
        // opening starts from this one.
        platform::WriteProfileString("Init", "ServicePack", m_strChosen);
        EndDialog(IDOK);
    } else if (int(id) == kCancel) {
        EndDialog(IDCANCEL);
    }
    return 0;
}

// ---- Sub-component choice --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTarnSelectFirmwareUploadDlg, CKLTDialog)
ON_MESSAGE(WM_KLTBUTTON_CLICK, &CTarnSelectFirmwareUploadDlg::OnButtonClicked)
ON_MESSAGE(WM_MSGDLG_ANSWER, &CTarnSelectFirmwareUploadDlg::OnMessageAnswer)
ON_MESSAGE(WM_KLT_CHECKLIST_TOGGLED, &CTarnSelectFirmwareUploadDlg::OnCheckToggled)
END_MESSAGE_MAP()

CTarnSelectFirmwareUploadDlg::CTarnSelectFirmwareUploadDlg(CWnd* parent)
    : CKLTDialog(IDD_TARN_SELECT_FIRMWARE_UPLOAD, parent),
      m_pSession(theApp() ? theApp()->m_pDeviceSession : nullptr)
{
}

// Points into the session's image and is null without a session, which callers have to test. It is
// asked for on each use and not kept, so the dialog holds no table pointer of its own.
TarnSubComponentTable* CTarnSelectFirmwareUploadDlg::Table()
{
    return m_pSession ? &m_pSession->Image().m_tarnComponents : nullptr;
}

void CTarnSelectFirmwareUploadDlg::DoDataExchange(CDataExchange* dx)
{
    CKLTDialog::DoDataExchange(dx);
    if (!m_list.m_hWnd)
        m_list.Attach(kComponentList, this);
}

BOOL CTarnSelectFirmwareUploadDlg::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    // The session may not have existed when the dialog object was built, so it is looked up once
    // more before the list is filled.
    if (!m_pSession && theApp())
        m_pSession = theApp()->m_pDeviceSession;
    SetTitle("Select Firmware Upload");
    m_upload.Attach(kUploadButton, this);
    m_cancel.Attach(kCancelButton, this);
    m_heading.Attach(kHeading, this);
    m_servicePackLabel.Attach(kServicePackLabel, this);
    m_productLabel.Attach(kProductLabel, this);
    m_upload.SetText(171);
    m_cancel.SetText(2337);
    m_heading.SetText(2274);
    m_servicePackLabel.SetTextId(2277, FALSE);
    m_productLabel.SetTextId(2278, FALSE);

    if (m_list.m_hWnd) {
        m_list.SetBkColor(kListBack);
        CRect rect;
        m_list.GetClientRect(&rect);
        // The first four columns take 7, 14, 16 and 14 parts of 64, and the last takes what
        // remains, rounding losses included, less 2. A client width of 642 gives usable 640,
        // widths 70, 140, 160 and 140, and 640 - 510 - 2 = 128 for the last.
        const int usable = rect.Width() - 2;
        static const UINT headings[] = {2325, 2326, 2327, 2328, 2329};
        static const int shares[] = {7, 14, 16, 14};
        int used = 0;
        for (int c = 0; c < 5; ++c) {
            int width = 0;
            if (c < 4) {
                width = usable * shares[c] / 64;
                used += width;
            } else {
                width = usable - used - 2;
            }
            m_list.InsertColumn(c, LoadStringById(headings[c]).c_str(), LVCFMT_CENTER, width);
        }
        // Magenta is the mask colour, so those pixels of the header pictures are drawn
        // transparent.
        m_headerImages.Create(IDB_SUBCOMPONENTS_HEADER, 16, 3, RGB(255, 0, 255));
        m_list.GetHeader().SetImageList(&m_headerImages);
        for (int c = 0; c < 5; ++c)
            m_list.GetHeader().SetItemImage(c, 0);
    }
    FillList();
    if (m_pSession)
        m_pSession->SetServicePackActive(true);
    return TRUE;
}

// Builds one row per valid table entry. Row i is table entry i, and OnCheckToggled relies on that
// when it indexes the table with the row, so the list must not be sorted or filtered on its own.
void CTarnSelectFirmwareUploadDlg::FillList()
{
    TarnSubComponentTable* table = Table();
    if (!table || !m_list.m_hWnd)
        return;
    const int count = table->ValidCount();
    if (count == 0)
        return;
    m_list.DeleteAllItems();
    const CString upgrade = LoadStringById(2334), downgrade = LoadStringById(2335), same = LoadStringById(2336);
    bool anyBoot = false, bootUpgrade = false;
    for (int i = 0; i < count; ++i) {
        const CTarnComponentState& state = table->States[i];
        TarnComponentChoice& choice = table->Choices[i];
        m_list.InsertItem(i, "");
        m_list.SetItemText(i, 1, devicetext::Show(state.Name).c_str(), 0);  // the device's code-page bytes
        const CString device(state.Version);
        // A component missing from the package cannot be uploaded: the row is unticked and locked,
        // and shows dashes for the package version and the action.
        if (!choice.Available) {
            m_list.SetCheckbox(i, 0, 0);
            m_list.SetItemEnabled(i, FALSE);
            m_list.SetItemText(i, 2, kNoText, 0);
            m_list.SetItemText(i, 3, device == kNoDeviceVersion ? kNoText : device.c_str(), 0);
            m_list.SetItemText(i, 4, kNoText, 0);
            continue;
        }
        const int result = choice.Result;
        // Both kinds of newer image count as an upgrade and start ticked. With
        // TarnImageNewerNoVersion the row is locked as well, so its tick cannot be taken off by
        // hand. An older image starts unticked but can be ticked, and any other result is shown as
        // the same version.
        const bool upgradeResult = result == TarnImageNewer || result == TarnImageNewerNoVersion;
        m_list.SetCheckbox(i, 0, upgradeResult ? 1 : 0);
        m_list.SetItemEnabled(i, result != TarnImageNewerNoVersion);
        m_list.SetItemText(i, 2, table->Entries[i].Version, 0);
        m_list.SetItemText(i, 3, device.c_str(), 0);
        m_list.SetItemText(i, 4, (upgradeResult ? upgrade : (result == TarnImageOlder ? downgrade : same)).c_str(), 0);
        const int code = state.Code;
        if (IsBootComponent(code) || code == 0x1610)
            anyBoot = true;
        if (IsBootComponent(code) && upgradeResult)
            bootUpgrade = true;
    }
    // The linking runs after the loop because it needs to know whether any boot component
    // upgrades, and a later row can still decide that. It then replaces the ticks and locks set
    // above.
    if (anyBoot)
        ApplyLinkedSelection(bootUpgrade);
}

// Keeps boot components and the others from being chosen together. With bootUpgrade true, the boot
// entries that upgrade are ticked and the other components are unticked and locked. With false,
// the boot entries are unticked and the others get their upgrade ticks back. If a boot and an
// application image are both TarnImageNewer, the boot image alone starts ticked; unticking it
// ticks and unlocks the application.
void CTarnSelectFirmwareUploadDlg::ApplyLinkedSelection(bool bootUpgrade)
{
    TarnSubComponentTable* table = Table();
    if (!table)
        return;
    const int count = table->ValidCount();
    for (int i = 0; i < count; ++i) {
        TarnComponentChoice& choice = table->Choices[i];
        const bool inPackage = choice.Available != 0;
        const int result = choice.Result;
        int check = 0;
        bool enabled = false;
        const bool upgrades = result == TarnImageNewer || result == TarnImageNewerNoVersion;
        if (IsBootComponent(table->States[i].Code)) {
            // Each boot entry by its own state: one that the package would take back or leave as
            // it is stays unticked, so an older boot image goes only with the downgrade question.
            if (inPackage) {
                check = bootUpgrade && upgrades ? 1 : 0;
                enabled = result != TarnImageNewerNoVersion;
            }
        } else {
            enabled = !bootUpgrade && inPackage && result != TarnImageNewerNoVersion;
            check = !bootUpgrade && inPackage && upgrades ? 1 : 0;
        }
        // The table is written even without a list window, as the choice is read from there and
        // not from the boxes on screen.
        choice.Selected = BYTE(check);
        if (m_list.m_hWnd) {
            m_list.SetCheckbox(i, 0, check);
            m_list.SetItemEnabled(i, enabled);
        }
    }
}

// The answer returns through OnMessageAnswer with the same tag. Tag 0 marks a plain notice whose
// answer changes nothing.
void CTarnSelectFirmwareUploadDlg::Ask(int kind, int buttons, UINT id, int tag)
{
    CreateMessageDialog(m_hWnd, kind, buttons, id, CString(), tag);
}

LRESULT CTarnSelectFirmwareUploadDlg::OnCheckToggled(WPARAM row, LPARAM state)
{
    TarnSubComponentTable* table = Table();
    // The row comes from a message and is used as an index into the table, so it is checked
    // against the valid entries first.
    if (!table || int(row) < 0 || int(row) >= table->ValidCount())
        return 0;
    TarnComponentChoice& choice = table->Choices[row];
    choice.Selected = state != 0 ? 1 : 0;
    // A boot tick changes what the other rows may do, so all rows are worked out again. A tick on
    // another component affects only its own row.
    if (IsBootComponent(table->States[row].Code)) {
        ApplyLinkedSelection(choice.Selected != 0);
        // The row the user ticked keeps the tick, a downgrade included (it is asked about below).
        choice.Selected = state != 0 ? 1 : 0;
        if (m_list.m_hWnd)
            m_list.SetCheckbox(int(row), 0, choice.Selected);
    }
    // The new state is already stored, and these warnings only inform: leaving out an upgrade or
    // ticking a downgrade stays in force after OK.
    if (choice.Result == TarnImageNewer && !choice.Selected)
        Ask(kWarning, kButtonsOk, 2273, 0);
    else if (choice.Result == TarnImageOlder && choice.Selected)
        Ask(kWarning, kButtonsOk, 2275, 0);
    return 0;
}

LRESULT CTarnSelectFirmwareUploadDlg::OnButtonClicked(WPARAM id, LPARAM)
{
    if (int(id) == kCancelButton) {
        OnCancel();
        return 0;
    }
    if (int(id) != kUploadButton)
        return 0;
    TarnSubComponentTable* table = Table();
    const int count = table ? table->ValidCount() : 0;
    bool any = false;
    for (int i = 0; i < count; ++i)
        any = any || table->Choices[i].Selected;
    // With nothing ticked there is nothing to upload, so the user is told and the dialog stays
    // open.
    if (!any) {
        Ask(kInformation, kButtonsOk, 2285, 0);
        return 0;
    }
    bool bootSelected = false;
    for (int i = 0; i < count; ++i)
        if (IsBootComponent(table->States[i].Code)) {
            bootSelected = table->Choices[i].Selected != 0;
            break;
        }
    // Nothing is closed yet. The Yes or No arrives in OnMessageAnswer under kTagUpload, and the
    // question's text depends on whether a boot component goes along.
    Ask(kInformation, kButtonsYesNo, bootSelected ? 2391 : 805, kTagUpload);
    return 0;
}

LRESULT CTarnSelectFirmwareUploadDlg::OnMessageAnswer(WPARAM tag, LPARAM answer)
{
    // No ends the whole dialog as cancelled; it does not lead back to the list.
    if (int(tag) == kTagUpload)
        EndDialog(int(answer) == IDYES ? IDOK : IDCANCEL);
    return 0;
}

// ---- The facade's questions ------------------------------------------------------------------------

bool CShellServicePackQuestions::ConfirmServicePack(const CString& folder, int deviceType)
{
    // The suspension and the flag below need names: an unnamed temporary would end at its
    // semicolon, before the dialog has even opened. As locals they last until the dialog has
    // returned its answer.
    const CPendingWait::Suspend asking;
    ModalFlag modal;
    CFirmUpConfirmDlg confirm(CString(), folder, deviceType, &m_session);
    return RunShellDialog(confirm) == IDOK;
}

bool CShellServicePackQuestions::ChooseServicePackFolder(CString& folder)
{
    const CPendingWait::Suspend asking;
    ModalFlag modal;
    CServicePackSelectDlg select;
    // The caller's folder is written only after IDOK, so a cancelled choice leaves it unchanged.
    if (RunShellDialog(select) != IDOK)
        return false;
    folder = select.GetServicePackPath();
    return true;
}

bool CShellServicePackQuestions::ChooseServicePackComponents()
{
    const CPendingWait::Suspend asking;
    ModalFlag modal;
    CTarnSelectFirmwareUploadDlg choose;
    // Only the yes or no is returned. Which components were ticked is left in the Selected fields
    // of the session's component table, and a cancelled dialog does not put earlier ticks back.
    return RunShellDialog(choose) == IDOK;
}
