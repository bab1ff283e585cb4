/*
 * Collects a number of up to four digits and a command kind, and sends both to the device on
 * Enter. Digits arrive from the buttons, from the keyboard through PreTranslateMessage, or from
 * the edit box itself, and m_entered holds the text that OnEnter turns into the number. The
 * session carries the open flag: OnInitDialog sets it, PostNcDestroy clears it, and OpenAuxDialog
 * tests it before making another keypad. A 100 ms timer keeps the window disabled while the main
 * dialog is modal.
 */
#include "pages/control/AuxDlg.h"

#include "adapters/DeviceControl.h"
#include "pages/MainDialogPageLink.h"
#include "pages/PageServices.h"
#include "pages/engine/SettingsPage.h"
#include "pages/fixed/CameraValueTables.h"
#include "platform/win/PendingWait.h"
#include "resources/ResourceIds.h"
#include "session/PageSessionView.h"
#include "ui-klt/controls/KLTEditBox.h"

#include <string>

namespace {
// OnDigit takes the digit from id - kFirstDigit, so the ten resource ids must be consecutive and
// in order from 0 to 9.
constexpr UINT kFirstDigit = IDC_CONTROL_AUX_DIGIT_0, kLastDigit = IDC_CONTROL_AUX_DIGIT_9;
constexpr UINT_PTR kModalPollTimer = 0;
constexpr int kMaxDigits = 4;

// The command kinds in the order of CAuxDlg::m_kinds: their button, text and function code.
struct Kind
{
    UINT button, text;
    int function;
};
// The order matters: CheckKind captions kinds 0 and 1 as shots, and OnInitDialog disables these
// two by index. A function code must not be 0, which OnEnter reads as nothing checked.
constexpr Kind kKinds[4] = {{IDC_CONTROL_AUX_SHOW_SHOT, IDS_SHOW_SHOT, CAuxDlg::kShowShot},
                            {IDC_CONTROL_AUX_SET_SHOT, IDS_SET_SHOT, CAuxDlg::kSetShot},
                            {IDC_CONTROL_AUX_ON, IDS_AUX_ON, CAuxDlg::kAuxOn},
                            {IDC_CONTROL_AUX_OFF, IDS_AUX_OFF, CAuxDlg::kAuxOff}};
} // namespace

BEGIN_MESSAGE_MAP(CAuxDlg, CKLTDialog)
ON_CONTROL_RANGE(BN_CLICKED, kFirstDigit, kLastDigit, &CAuxDlg::OnDigit)
ON_CONTROL_RANGE(BN_DOUBLECLICKED, kFirstDigit, kLastDigit, &CAuxDlg::OnDigitDoubleClick)
ON_BN_CLICKED(IDC_CONTROL_AUX_CLEAR, &CAuxDlg::ClearEntry)
ON_BN_CLICKED(IDC_CONTROL_AUX_ENTER, &CAuxDlg::OnEnter)
ON_BN_CLICKED(IDC_CONTROL_AUX_BACKSPACE, &CAuxDlg::OnBackspace)
ON_WM_CLOSE()
ON_WM_TIMER()
ON_MESSAGE(WM_KLT_EDIT_CHANGED, &CAuxDlg::OnEntryEdited)
ON_MESSAGE(WM_KLTBUTTON_CHECK, &CAuxDlg::OnCommandKind)
END_MESSAGE_MAP()

CAuxDlg::CAuxDlg(IPageSession* session, IPageContainer* container)
    : CKLTDialog(IDD_CAMERA_NAV_RUX_PAGES_256, nullptr), m_pSession(session)
{
    // A container that is no window leaves the handle null, and the keypad then follows no main
    // dialog.
    if (auto* window = dynamic_cast<CWnd*>(container))
        m_hContainer = window->GetSafeHwnd();
}

IMainDialogPageLink* CAuxDlg::mainDialog() const
{
    if (!m_hContainer || !::IsWindow(m_hContainer))
        return nullptr;
    // Looked up afresh on each call, since the opener's window may have gone; only a window with a
    // permanent MFC object can yield a container.
    return PageMainDialog(dynamic_cast<IPageContainer*>(CWnd::FromHandlePermanent(m_hContainer)));
}

BOOL CAuxDlg::OnInitDialog()
{
    if (m_pSession)
        m_pSession->SetAuxKeypadOpen(true);
    CKLTDialog::OnInitDialog();
    SetTitle(KLTLoadResourceText(IDS_AUX_COMMANDS).c_str());

    m_numberCaption.Attach(IDC_CONTROL_AUX_NUMBER_CAPTION, this);
    m_entry.Attach(IDC_CONTROL_AUX_ENTRY, this);
    static const UINT others[3] = {IDC_CONTROL_AUX_BACKSPACE, IDC_CONTROL_AUX_CLEAR, IDC_CONTROL_AUX_ENTER};
    static const char* const texts[12] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Bk", "Clr"};
    for (int b = 0; b < 13; ++b) {
        // Buttons 0 to 9 are the digits and 10 to 12 come from others, so b = 11 takes others[1],
        // Clear, with the text "Clr". Enter has no entry in texts and gets its caption from the
        // resources after the loop.
        m_buttons[b].Attach(b < 10 ? kFirstDigit + UINT(b) : others[b - 10], this);
        if (b < 12 && m_buttons[b].Ctrl())
            m_buttons[b]->SetText(texts[b]);
    }
    m_buttons[12].SetText(IDS_ENTER);

    if (CKLTEditBox* box = m_entry.Ctrl()) {
        box->SetValidationPattern("[0-9]*");
        box->SetMaxLength(kMaxDigits);
        box->SetAlignment(2);
    }
    for (int k = 0; k < 4; ++k) {
        m_kinds[k].Attach(kKinds[k].button, this);
        if (m_kinds[k].Ctrl())
            m_kinds[k]->SetBackColor(kPageDialogColour);
        m_kinds[k].SetText(kKinds[k].text);
    }

    // Fixed cameras and compact domes have no shots: only the auxiliary outputs can be switched.
    const int type = m_pSession ? m_pSession->GetOnlineDeviceType() : 0;
    const bool noShots = type == 2 || type == 4 || type == 8 || type == 9 || type == 10;
    if (noShots) {
        m_kinds[0].Enable(FALSE);
        m_kinds[1].Enable(FALSE);
    }
    // The starting kind has to be an enabled one: output on where shots are disabled, otherwise
    // show shot.
    CheckKind(noShots ? 2 : 0);

    SetTimer(kModalPollTimer, 100, nullptr);
    return TRUE;
}

void CAuxDlg::CheckKind(int kind)
{
    for (int k = 0; k < 4; ++k)
        m_kinds[k].SetCheck(k == kind ? TRUE : FALSE);
    m_numberCaption.SetTextId(kind < 2 ? IDS_SHOT_2 : IDS_AUX_2, FALSE); // "Shot #", "AUX #"
}

void CAuxDlg::ShowEntry()
{
    if (m_entry.Ctrl())
        m_entry->SetText(m_entered.c_str());
}

void CAuxDlg::OnDigit(UINT id)
{
    // With "1234" entered, a further digit changes nothing.
    if (id >= kFirstDigit && id <= kLastDigit && m_entered.GetLength() < kMaxDigits) {
        m_entered += CString(std::to_string(int(id - kFirstDigit)).c_str());
        ShowEntry();
    }
    m_bDoubleClickSeen = false;
}

// Windows reports the second of two fast clicks as a double click, so it has to count as a digit
// too: two quick clicks on 5 give "55". The flag is set after OnDigit because OnDigit clears it;
// another double click with no plain click between is ignored.
void CAuxDlg::OnDigitDoubleClick(UINT id)
{
    if (m_bDoubleClickSeen)
        return;
    OnDigit(id);
    m_bDoubleClickSeen = true;
}

void CAuxDlg::OnBackspace()
{
    if (m_entered.IsEmpty())
        return;
    m_entered = m_entered.Left(m_entered.GetLength() - 1);
    ShowEntry();
}

void CAuxDlg::ClearEntry()
{
    m_entered.Empty();
    ShowEntry();
}

LRESULT CAuxDlg::OnEntryEdited(WPARAM, LPARAM)
{
    // Text changed in the box itself replaces the collected number, so a later button digit is
    // appended to what the user sees.
    CString text;
    m_entry.GetEditText(text);
    m_entered = text;
    return 0;
}

LRESULT CAuxDlg::OnCommandKind(WPARAM id, LPARAM)
{
    int kind = 0;
    while (kind < 4 && kKinds[kind].button != UINT(id))
        ++kind;
    if (kind < 4) {
        CheckKind(kind);
    } else {
        // An id outside the table leaves no kind checked, and OnEnter then sends nothing.
        for (auto& k : m_kinds)
            k.SetCheck(FALSE);
    }
    ClearEntry();
    return 0;
}

void CAuxDlg::OnEnter()
{
    // Reads the leading digits: "12" gives 1, then 1 * 10 + 2 = 12, and "0007" gives 7.
    int number = 0;
    for (int i = 0; i < m_entered.GetLength() && m_entered[i] >= '0' && m_entered[i] <= '9'; ++i)
        number = number * 10 + (m_entered[i] - '0');
    if (!m_entered.IsEmpty()) {
        int function = 0;
        for (int k = 0; k < 4 && function == 0; ++k)
            if (m_kinds[k].Ctrl() && m_kinds[k]->GetCheck() == 1)
                function = kKinds[k].function;
        // The command carries eleven bits of number: a larger one would reach another shot or
        // output (2049 would reprogram shot 1), so it is refused, and the user told the range.
        if (number > camtables::kMaxAuxNumber) {
            RefuseWithRange(m_entry.Ctrl(), m_pSession, RangeText());
        } else if (function != 0 && m_pSession) {
            // Queued without a reply; a slow line's wait for it keeps the keypad painting. The
            // keypad owns itself: a close that came meanwhile has deleted it.
            const HWND self = m_hWnd;
            {
                const CPendingWait pending(self);
                m_pSession->Control().SendAuxCommand(function, number);
            }
            if (!::IsWindow(self))
                return;
        }
    }
    // Reached after a refused number as well as after a sent one, so the next entry starts empty.
    ClearEntry();
}

CString CAuxDlg::RangeText()
{
    CString text;
    text.Format("Numbers run from 0 to %d.", camtables::kMaxAuxNumber);
    return text;
}

BOOL CAuxDlg::PreTranslateMessage(MSG* msg)
{
    // Characters stop here whichever control has the focus: digits and backspace act as their
    // buttons do, and other characters are dropped.
    switch (msg->message) {
    case WM_CHAR:
        if (msg->wParam >= '0' && msg->wParam <= '9')
            OnDigit(kFirstDigit + UINT(msg->wParam - '0'));
        else if (msg->wParam == 8)
            OnBackspace();
        return TRUE;
    case WM_KEYDOWN:
        if (msg->wParam == VK_ESCAPE) {
            // Destroying the window deletes this object through PostNcDestroy, so return at once
            // without touching a member.
            DestroyWindow();
            return TRUE;
        }
        if (msg->wParam == VK_RETURN) {
            // Enter is the default button's click.
            OnEnter();
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        FollowLeftButton(mainDialog(), msg->message);
        break;
    default:
        break;
    }
    return CKLTDialog::PreTranslateMessage(msg);
}

void CAuxDlg::OnTimer(UINT_PTR)
{
    // Disabled while the main dialog shows a modal dialog of its own.
    IMainDialogPageLink* main = mainDialog();
    const bool modal = main && main->IsModalDialogOpen();
    // Equal values mean the state has changed: modal and still enabled disables the window, not
    // modal and still disabled enables it. On other ticks EnableWindow is not called.
    if (modal == m_bEnabled) {
        m_bEnabled = !modal;
        EnableWindow(m_bEnabled ? TRUE : FALSE);
    }
}

void CAuxDlg::OnClose()
{
    // The close box ends the keypad for good, as Escape does: a hidden keypad would leave no way
    // to open another one.
    DestroyWindow();
}

void CAuxDlg::PostNcDestroy()
{
    // The session must outlive the keypad, because its flag is cleared only now. The deletion
    // stays last, as nothing may use the object after it.
    if (m_pSession)
        m_pSession->SetAuxKeypadOpen(false);
    CKLTDialog::PostNcDestroy();
    delete this;
}

bool AuxDialogOpen(const IPageSession* session) { return session && session->IsAuxKeypadOpen(); }

CAuxDlg* OpenAuxDialog(IPageSession* session, IPageContainer* container)
{
    if (AuxDialogOpen(session))
        return nullptr;
    // The object must come from new, since PostNcDestroy deletes it. Create runs OnInitDialog, so
    // the session's flag is set before the window is shown.
    auto* dialog = new CAuxDlg(session, container);
    if (!dialog->Create(IDD_CAMERA_NAV_RUX_PAGES_256, nullptr)) {
        delete dialog;
        return nullptr;
    }
    dialog->ShowWindow(SW_SHOWNORMAL);
    return dialog;
}
