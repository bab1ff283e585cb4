#include "pages/control/AuxDlg.h"

#include "adapters/DeviceControl.h"
#include "pages/MainDialogPageLink.h"
#include "pages/PageServices.h"
#include "pages/fixed/CameraValueTables.h"
#include "session/PageSessionView.h"
#include "ui-klt/controls/KLTEditBox.h"

#include <string>

namespace {
constexpr UINT kFirstDigit = 1081, kLastDigit = 1090;
constexpr UINT kClear = 1091, kEnter = 1092, kNumberCaption = 1094, kEntry = 1093, kBackspace = 1095;
constexpr UINT kShowShotButton = 1077, kSetShotButton = 1078, kAuxOnButton = 1079, kAuxOffButton = 1080;
constexpr COLORREF kDialogColour = 0x9C6435;
constexpr UINT_PTR kModalPollTimer = 0;
} // namespace

BEGIN_MESSAGE_MAP(CAuxDlg, CKLTDialog)
ON_CONTROL_RANGE(BN_CLICKED, kFirstDigit, kLastDigit, &CAuxDlg::OnDigit)
ON_CONTROL_RANGE(BN_DOUBLECLICKED, kFirstDigit, kLastDigit, &CAuxDlg::OnDigitDoubleClick)
ON_BN_CLICKED(kClear, &CAuxDlg::ClearEntry)
ON_BN_CLICKED(kEnter, &CAuxDlg::OnEnter)
ON_BN_CLICKED(kBackspace, &CAuxDlg::OnBackspace)
ON_WM_CLOSE()
ON_WM_TIMER()
ON_MESSAGE(WM_KLT_EDIT_CHANGED, &CAuxDlg::OnEntryEdited)
ON_MESSAGE(WM_KLTBUTTON_CHECK, &CAuxDlg::OnCommandKind)
END_MESSAGE_MAP()

CAuxDlg::CAuxDlg(IPageSession* session, IPageContainer* container)
    : CKLTDialog(IDD_CAMERA_NAV_RUX_PAGES_256, nullptr), m_pSession(session)
{
    if (auto* window = dynamic_cast<CWnd*>(container))
        m_hContainer = window->GetSafeHwnd();
}

IMainDialogPageLink* CAuxDlg::mainDialog() const
{
    if (!m_hContainer || !::IsWindow(m_hContainer))
        return nullptr;
    return PageMainDialog(dynamic_cast<IPageContainer*>(CWnd::FromHandlePermanent(m_hContainer)));
}

CAuxDlg::~CAuxDlg() = default;

BOOL CAuxDlg::OnInitDialog()
{
    if (m_pSession)
        m_pSession->SetAuxKeypadOpen(true);
    CKLTDialog::OnInitDialog();
    SetTitle(KLTLoadResourceText(762).c_str()); // "AUX Commands"

    m_numberCaption.Attach(kNumberCaption, this);
    m_entry.Attach(kEntry, this);
    for (int d = 0; d < 10; ++d) {
        m_digits[d].Attach(kFirstDigit + UINT(d), this);
        if (m_digits[d].Ctrl())
            m_digits[d]->SetText(std::to_string(d).c_str());
    }
    m_backspace.Attach(kBackspace, this);
    m_clear.Attach(kClear, this);
    m_enter.Attach(kEnter, this);
    m_enter.SetText(727); // "Enter"
    if (m_backspace.Ctrl())
        m_backspace->SetText("Bk");
    if (m_clear.Ctrl())
        m_clear->SetText("Clr");

    if (CKLTEditBox* box = m_entry.Ctrl()) {
        box->SetValidationPattern("[0-9]*");
        box->SetMaxLength(kMaxDigits);
        box->SetAlignment(2);
    }

    static const UINT kindIds[4] = {kShowShotButton, kSetShotButton, kAuxOnButton, kAuxOffButton};
    static const UINT kindTexts[4] = {721, 722, 723, 724};
    for (int k = 0; k < 4; ++k) {
        m_kinds[k].Attach(kindIds[k], this);
        if (m_kinds[k].Ctrl())
            m_kinds[k]->SetBackColor(kDialogColour);
        m_kinds[k].SetText(kindTexts[k]);
    }
    SetNumberCaption(725); // "Shot #"

    // Fixed cameras and compact domes have no shots: only the auxiliary outputs can be switched.
    const int type = m_pSession ? m_pSession->GetOnlineDeviceType() : 0;
    if (type == 2 || type == 4 || type == 8 || type == 9 || type == 10) {
        m_kinds[0].Enable(FALSE);
        m_kinds[1].Enable(FALSE);
        m_kinds[2].SetCheck(TRUE);
        SetNumberCaption(726); // "AUX #"
    } else {
        m_kinds[0].SetCheck(TRUE);
    }

    SetTimer(kModalPollTimer, 100, nullptr);
    return TRUE;
}

void CAuxDlg::SetNumberCaption(UINT stringId) { m_numberCaption.SetTextId(stringId, FALSE); }

void CAuxDlg::ShowEntry()
{
    if (m_entry.Ctrl())
        m_entry->SetText(m_entered.c_str());
}

void CAuxDlg::OnDigit(UINT id)
{
    if (id >= kFirstDigit && id <= kLastDigit && m_entered.GetLength() < kMaxDigits) {
        m_entered += CString(std::to_string(int(id - kFirstDigit)).c_str());
        ShowEntry();
    }
    m_bDoubleClickSeen = false;
}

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
    CString text;
    m_entry.GetEditText(text);
    m_entered = text;
    return 0;
}

LRESULT CAuxDlg::OnCommandKind(WPARAM id, LPARAM)
{
    for (auto& kind : m_kinds)
        kind.SetCheck(FALSE);
    switch (UINT(id)) {
    case kShowShotButton:
    case kSetShotButton:
        m_kinds[UINT(id) - kShowShotButton].SetCheck(TRUE);
        SetNumberCaption(725);
        break;
    case kAuxOnButton:
    case kAuxOffButton:
        m_kinds[UINT(id) - kShowShotButton].SetCheck(TRUE);
        SetNumberCaption(726);
        break;
    default:
        break;
    }
    ClearEntry();
    return 0;
}

void CAuxDlg::OnEnter()
{
    int number = 0;
    for (int i = 0; i < m_entered.GetLength() && m_entered[i] >= '0' && m_entered[i] <= '9'; ++i)
        number = number * 10 + (m_entered[i] - '0');
    if (!m_entered.IsEmpty()) {
        int function = 0;
        if (m_kinds[0].Ctrl() && m_kinds[0]->GetCheck() == 1)
            function = kShowShot;
        else if (m_kinds[1].Ctrl() && m_kinds[1]->GetCheck() == 1)
            function = kSetShot;
        else if (m_kinds[2].Ctrl() && m_kinds[2]->GetCheck() == 1)
            function = kAuxOn;
        else if (m_kinds[3].Ctrl() && m_kinds[3]->GetCheck() == 1)
            function = kAuxOff;
        // The command carries eleven bits of number: a larger one would reach another shot or
        // output (2049 would reprogram shot 1), so it is refused, and the user told the range.
        if (number > camtables::kMaxAuxNumber) {
            if (CKLTEditBox* box = m_entry.Ctrl())
                box->ShowRefusal(RangeText());
            if (m_pSession)
                m_pSession->PostStatusLine(RangeText(), false);
        } else if (function != 0 && m_pSession) {
            m_pSession->Control().SendAuxCommand(function, number);
        }
    }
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
    switch (msg->message) {
    case WM_CHAR:
        if (msg->wParam >= '0' && msg->wParam <= '9')
            OnDigit(kFirstDigit + UINT(msg->wParam - '0'));
        else if (msg->wParam == 8)
            OnBackspace();
        return TRUE;
    case WM_KEYDOWN:
        if (msg->wParam == VK_ESCAPE) {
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
    IMainDialogPageLink* main = mainDialog();
    const bool modal = main && main->IsModalDialogOpen();
    if (modal && m_bEnabled) {
        m_bEnabled = false;
        EnableWindow(FALSE);
    } else if (!modal && !m_bEnabled) {
        m_bEnabled = true;
        EnableWindow(TRUE);
    }
}

void CAuxDlg::OnClose()
{
    if (m_pSession)
        m_pSession->SetAuxKeypadOpen(false);
    // The close box ends the keypad for good, as Escape does: a hidden keypad would leave no way
    // to open another one.
    DestroyWindow();
}

void CAuxDlg::PostNcDestroy()
{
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
    auto* dialog = new CAuxDlg(session, container);
    if (!dialog->Create(IDD_CAMERA_NAV_RUX_PAGES_256, nullptr)) {
        delete dialog;
        return nullptr;
    }
    dialog->ShowWindow(SW_SHOWNORMAL);
    return dialog;
}
