#include "ui-klt/dialogs/MsgDlg.h"

#include "platform/win/Controls.h"

#include "core/MessageDialogs.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QWidget>

#include <algorithm>

#include <cstdint>

IMPLEMENT_DYNAMIC(CQVDialogBase, CKLTDialog)
IMPLEMENT_DYNAMIC(CMsgDlg, CQVDialogBase)

namespace {

// The owner window keeps the count of its open message dialogs as a window property (it goes with
// the window): each dialog gives its owner back when the last dialog of that owner closes.
constexpr LPCSTR kOpenDialogsProperty = "KLT.OpenMessageDialogs";

int openDialogsOf(HWND owner)
{
    return int(reinterpret_cast<std::intptr_t>(::GetProp(owner, kOpenDialogsProperty)));
}

void countDialogOf(HWND owner)
{
    ::SetProp(owner, kOpenDialogsProperty, reinterpret_cast<void*>(std::intptr_t(openDialogsOf(owner) + 1)));
}

// True when the owner had open dialogs and this was the last of them.
bool uncountDialogOf(HWND owner)
{
    const int open = openDialogsOf(owner);
    if (open <= 0)
        return false;
    if (open == 1) {
        ::RemoveProp(owner, kOpenDialogsProperty);
        return true;
    }
    ::SetProp(owner, kOpenDialogsProperty, reinterpret_cast<void*>(std::intptr_t(open - 1)));
    return false;
}

// The window that counts a dialog answering to the top-level window: the first, from it along the
// owners, that keeps a count (null when none does).
HWND countingWindowOf(HWND topLevel)
{
    for (HWND h = topLevel; h; h = ::GetWindow(h, GW_OWNER)) {
        h = ::GetTopLevelWindow(h);
        if (dynamic_cast<CMessageDialogOwner*>(CWnd::FromHandlePermanent(h)))
            return h;
    }
    return nullptr;
}

constexpr UINT kPicture = 1036, kFirstLabel = 1037, kSecondLabel = 1038;
constexpr UINT kButtons[3] = {1008, 1009, 1010};

struct ButtonSpec
{
    UINT textId; // 0: hidden
    int answer;
};
// Captions: 784 OK, 785 Cancel, 786 Retry, 787 Yes, 788 No, 789 Ignore, 790 Abort.
constexpr ButtonSpec kSets[7][3] = {
    {{0, -1}, {0, -1}, {784, IDOK}},
    {{0, -1}, {784, IDOK}, {785, IDCANCEL}},
    {{790, IDABORT}, {786, IDRETRY}, {789, IDIGNORE}},
    {{787, IDYES}, {788, IDNO}, {785, IDCANCEL}},
    {{0, -1}, {787, IDYES}, {788, IDNO}},
    {{0, -1}, {786, IDRETRY}, {785, IDCANCEL}},
    {{0, -1}, {787, IDYES}, {785, IDCANCEL}},
};

// The rectangle the screen offers a top-level window.
QRect WorkArea(QWidget* widget)
{
    QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

CRect ClientRectOf(HWND dialog, HWND child)
{
    CRect r;
    ::GetWindowRect(child, &r);
    ::ScreenToClient(dialog, reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(dialog, reinterpret_cast<POINT*>(&r.right));
    return r;
}

} // namespace

// ---- CQVDialogBase ----

BEGIN_MESSAGE_MAP(CQVDialogBase, CKLTDialog)
ON_MESSAGE(WM_MSGDLG_DISABLE_OWNER, &CQVDialogBase::OnDisableOwner)
ON_MESSAGE(WM_MSGDLG_CLOSE, &CQVDialogBase::OnCloseRequest)
END_MESSAGE_MAP()

CQVDialogBase::CQVDialogBase(UINT templateId, CWnd* notifyWnd) : m_nTemplateId(templateId), m_pNotifyWnd(notifyWnd) {}

CQVDialogBase::~CQVDialogBase() = default;

BOOL CQVDialogBase::Create()
{
    // The keyboard goes back where it is now when the dialog closes.
    m_keyboard = KeyboardReturn();
    if (!CDialog::Create(m_nTemplateId, m_pNotifyWnd))
        return FALSE;
    m_keyboard.Opened(m_hWnd);
    CKLTDialog::ShowWindow(SW_SHOW);
    ::PostMessage(m_hWnd, WM_MSGDLG_DISABLE_OWNER, 0, 0);
    m_bCounted = true;
    m_hAnswerTo = m_pNotifyWnd ? m_pNotifyWnd->GetSafeHwnd() : nullptr;
    // A question holds the whole window it belongs to (the main dialog of a page that asks), not
    // only its notify window: nothing else of it is asked or started meanwhile.
    m_hNotify = m_pNotifyWnd && m_pNotifyWnd->GetSafeHwnd() ? ::GetTopLevelWindow(m_pNotifyWnd->GetSafeHwnd()) : nullptr;
    if (m_hNotify)
        countDialogOf(m_hNotify);
    m_hCountedIn = countingWindowOf(m_hNotify);
    AddToOpenCount(1);
    return TRUE;
}

void CQVDialogBase::AddToOpenCount(int change)
{
    // Found again by its handle: a window object that is going (its window goes after the dialogs
    // it owns) is no longer one that counts.
    if (auto* owner = dynamic_cast<CMessageDialogOwner*>(CWnd::FromHandlePermanent(m_hCountedIn)))
        owner->m_nOpenMessageDialogs += change;
}

void CQVDialogBase::EndWithResult(int answer)
{
    m_nModalResult = answer;
    ::PostMessage(m_hWnd, WM_MSGDLG_CLOSE, 0, 0);
}

LRESULT CQVDialogBase::OnDisableOwner(WPARAM, LPARAM)
{
    if (m_hNotify && ::IsWindow(m_hNotify))
        ::EnableWindow(m_hNotify, FALSE);
    // The owner is disabled after the dialog took the focus; a focus that did not survive that
    // goes back to the dialog's first button, so the keyboard works at once.
    const HWND focus = ::GetFocus();
    if (!focus || !::IsChild(m_hWnd, focus) || !::IsWindowVisible(focus) || !::IsWindowEnabled(focus))
        FocusFirstControl();
    return 0;
}

void CQVDialogBase::FocusFirstControl()
{
    if (HWND first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE))
        ::SetFocus(first);
}

LRESULT CQVDialogBase::OnCloseRequest(WPARAM, LPARAM)
{
    if (m_bCounted) {
        m_bCounted = false;
        AddToOpenCount(-1);
        if (m_hNotify && uncountDialogOf(m_hNotify) && ::IsWindow(m_hNotify))
            ::EnableWindow(m_hNotify, TRUE);
    }
    // The window object goes with its window.
    const KeyboardReturn keyboard = m_keyboard;
    const HWND closed = m_hWnd;
    DestroyWindow();
    keyboard.GiveBack(closed);
    return 0;
}

void CQVDialogBase::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    // A window that went without a close request (its owner was destroyed) leaves the count too.
    if (m_bCounted) {
        m_bCounted = false;
        AddToOpenCount(-1);
        if (m_hNotify)
            uncountDialogOf(m_hNotify);
    }
    delete this;
}

// ---- CMsgDlg ----

BEGIN_MESSAGE_MAP(CMsgDlg, CQVDialogBase)
ON_MESSAGE(WM_KLTBUTTON_CLICK, &CMsgDlg::OnButtonClicked)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CMsgDlg::CMsgDlg(CWnd* parent, int iconKind, int buttonSet, UINT firstTextId, UINT secondTextId, int tag)
    : CQVDialogBase(IDD_MESSAGE_DIALOG, parent), m_nIconKind(iconKind), m_nButtonSet(buttonSet),
      m_nFirstTextId(firstTextId), m_nSecondTextId(int(secondTextId)), m_nTag(tag)
{
}

CMsgDlg::CMsgDlg(CWnd* parent, int iconKind, int buttonSet, UINT firstTextId, const CString& secondText, int tag)
    : CQVDialogBase(IDD_MESSAGE_DIALOG, parent), m_nIconKind(iconKind), m_nButtonSet(buttonSet),
      m_nFirstTextId(firstTextId), m_nSecondTextId(-1), m_strSecondText(secondText), m_nTag(tag)
{
}

int CMsgDlg::AnswerOf(int buttonSet, UINT buttonId)
{
    if (buttonSet < 0 || buttonSet > 6)
        return -1;
    for (int i = 0; i < 3; ++i)
        if (kButtons[i] == buttonId)
            return kSets[buttonSet][i].answer;
    return -1;
}

int CMsgDlg::SetLabelText(UINT id, const CString& text)
{
    CLabelWhiteBold& label = id == kFirstLabel ? m_firstLabel : m_secondLabel;
    label.SetText(text, TRUE);
    return label.FitHeightToText(this);
}

BOOL CMsgDlg::OnInitDialog()
{
    CKLTDialog::OnInitDialog();
    // The icon: magenta around the sign is left out, the dialog's colour shows there.
    m_picture.AttachToPlaceholder(kPicture, this);
    m_picture.SetKeyingColor(0xFF00FF);
    m_picture.SetUseAmbientBackColor(FALSE);
    m_picture.SetBackColor(0x9C6435);
    // Texts: bold white on the dialog colour, wrapped when long.
    for (CLabelWhiteBold* label : {&m_firstLabel, &m_secondLabel}) {
        const UINT id = label == &m_firstLabel ? kFirstLabel : kSecondLabel;
        if (label->Attach(id, this))
            (*label)->SetSingleLine(FALSE);
    }
    for (int i = 0; i < 3; ++i)
        m_buttons[i].Attach(kButtons[i], this);

    const UINT captionId = m_nIconKind == 0 ? 783 : m_nIconKind == 2 ? 781 : 782;
    SetTitle(LoadStringById(captionId).c_str());
    m_picture.SetEnabledBitmapID(m_nIconKind == 2 ? 201 : 200);

    for (int i = 0; i < 3; ++i) {
        HWND button = ::GetDlgItem(m_hWnd, int(kButtons[i]));
        if (!button)
            continue;
        const UINT textId = (m_nButtonSet >= 0 && m_nButtonSet <= 6) ? kSets[m_nButtonSet][i].textId : 0;
        if (textId == 0)
            ::ShowWindow(button, SW_HIDE);
        else if (m_buttons[i].IsCreated())
            m_buttons[i].SetText(textId);
    }

    m_nFirstExtra = SetLabelText(kFirstLabel, LoadStringById(m_nFirstTextId));
    if (m_nSecondTextId != -1 || !m_strSecondText.IsEmpty()) {
        const CString second = m_nSecondTextId != -1 ? LoadStringById(UINT(m_nSecondTextId)) : m_strSecondText;
        m_nSecondExtra = SetLabelText(kSecondLabel, second);
    } else if (HWND l = ::GetDlgItem(m_hWnd, int(kSecondLabel))) {
        ::ShowWindow(l, SW_HIDE);
    }

    FitOnScreen();
    const int total = m_nFirstExtra + m_nSecondExtra;
    if (total >= 1) {
        CRect w;
        ::GetWindowRect(m_hWnd, &w);
        ::MoveWindow(m_hWnd, w.left, w.top, w.Width(), w.Height() + total, TRUE);
        for (UINT id : kButtons)
            if (HWND b = ::GetDlgItem(m_hWnd, int(id))) {
                CRect r;
                ::GetWindowRect(b, &r);
                CPoint tl(r.left, r.top);
                ::ScreenToClient(m_hWnd, &tl);
                ::MoveWindow(b, tl.x, tl.y + total, r.Width(), r.Height(), TRUE);
            }
        if (m_nFirstExtra >= 1) {
            if (QScrollArea* scroller = m_scrollers[kSecondLabel]) {
                scroller->move(scroller->x(), scroller->y() + m_nFirstExtra);
            } else if (HWND l = ::GetDlgItem(m_hWnd, int(kSecondLabel))) {
                CRect r;
                ::GetWindowRect(l, &r);
                CPoint tl(r.left, r.top);
                ::ScreenToClient(m_hWnd, &tl);
                ::MoveWindow(l, tl.x, tl.y + m_nFirstExtra, r.Width(), r.Height(), TRUE);
            }
        }
        // The grown dialog stays on the screen.
        const QRect area = WorkArea(GetWindowWidget(m_hWnd));
        CRect placed;
        ::GetWindowRect(m_hWnd, &placed);
        if (!area.isEmpty() && placed.bottom > area.bottom() + 1) {
            const int top = std::max(area.top(), area.bottom() + 1 - placed.Height());
            ::SetWindowPos(m_hWnd, nullptr, placed.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // The first tab stop the dialog layer chose may be a button hidden above.
    FocusFirstControl();
    return FALSE;
}

void CMsgDlg::FitOnScreen()
{
    const QRect area = WorkArea(GetWindowWidget(m_hWnd));
    if (area.isEmpty())
        return;
    CRect w;
    ::GetWindowRect(m_hWnd, &w);
    int over = w.Height() + m_nFirstExtra + m_nSecondExtra - area.height();
    if (over <= 0)
        return;
    // The texts give up height, the second (the details) first; each keeps a few lines and shows
    // the rest through a scroll bar.
    constexpr int kKeep = 48;
    for (auto [id, extra] : {std::pair{kSecondLabel, &m_nSecondExtra}, std::pair{kFirstLabel, &m_nFirstExtra}}) {
        CLabelWhiteBold& label = id == kFirstLabel ? m_firstLabel : m_secondLabel;
        HWND hwnd = label.IsCreated() ? label.Ctrl()->m_hWnd : nullptr;
        QWidget* widget = hwnd ? GetWindowWidget(hwnd) : nullptr;
        // The dialog is not shown yet: the label's own visibility counts.
        if (over <= 0 || !widget || !(::GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VISIBLE))
            continue;
        CRect r = ClientRectOf(m_hWnd, hwnd);
        const int give = std::min(over, r.Height() - kKeep);
        if (give <= 0)
            continue;
        auto* scroller = new QScrollArea(widget->parentWidget());
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroller->setAutoFillBackground(false);
        scroller->viewport()->setAutoFillBackground(false);
        scroller->setGeometry(r.left, r.top, r.Width(), r.Height() - give);
        // The text keeps the label's width less the scroll bar, wrapped again to that width, and
        // its full height inside the scroller.
        const int width = r.Width() - scroller->verticalScrollBar()->sizeHint().width();
        ::MoveWindow(hwnd, r.left, r.top, width, r.Height(), FALSE);
        label.FitHeightToText(this);
        r = ClientRectOf(m_hWnd, hwnd);
        scroller->setWidget(widget);
        widget->move(0, 0);
        scroller->show();
        *extra -= give;
        over -= give;
        m_scrollers[id] = scroller;
    }
}

HBRUSH CMsgDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = KLTStyleCtlColor(dc, ctlColor);
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    if (dc && (id == int(kFirstLabel) || id == int(kSecondLabel)))
        dc->SetTextColor(0xFFFFFF);
    return brush;
}

BOOL CMsgDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        OnButtonClicked(kButtons[2], 0);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CMsgDlg::OnButtonClicked(WPARAM id, LPARAM)
{
    if (id == kButtons[0] || id == kButtons[1] || id == kButtons[2])
        EndWithResult(AnswerOf(m_nButtonSet, UINT(id)));
    return 0;
}

BOOL CMsgDlg::DestroyWindow() { return CWnd::DestroyWindow(); }

void CMsgDlg::PostNcDestroy()
{
    if (m_pNotifyWnd && ::IsWindow(m_hAnswerTo))
        ::PostMessage(m_hAnswerTo, WM_MSGDLG_ANSWER, WPARAM(m_nTag), LPARAM(m_nModalResult));
    m_pNotifyWnd = nullptr;
    CQVDialogBase::PostNcDestroy();
}

CMsgDlg* KLTShowMessageDialog(CMsgDlg* dlg, CWnd* parent, int tag)
{
    if (dlg->Create())
        return dlg;
    // Nothing was counted or disabled; the caller still gets its answer.
    if (parent && parent->GetSafeHwnd())
        ::PostMessage(parent->GetSafeHwnd(), WM_MSGDLG_ANSWER, WPARAM(tag), LPARAM(-1));
    delete dlg;
    return nullptr;
}

CMsgDlg* KLTCreateMessageDialog(CWnd* parent, int iconKind, int buttonSet, UINT textId, const CString& text, int tag)
{
    return KLTShowMessageDialog(new CMsgDlg(parent, iconKind, buttonSet, textId, text, tag), parent, tag);
}

CMsgDlg* KLTCreateMessageDialogById(CWnd* parent, int iconKind, int buttonSet, UINT textId, UINT secondTextId, int tag)
{
    return KLTShowMessageDialog(new CMsgDlg(parent, iconKind, buttonSet, textId, secondTextId, tag), parent, tag);
}

namespace {
void* messageDialogFactory(void* parent, int kind, int buttons, UINT captionId, const CString& text, int tag)
{
    auto owner = static_cast<HWND>(parent);
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread() ||
        !::IsWindow(owner))
        return nullptr;
    return KLTCreateMessageDialog(CWnd::FromHandle(owner), kind, buttons, captionId, text, tag);
}
} // namespace

MessageDialogFactory KLTMessageDialogFactory() { return &messageDialogFactory; }
