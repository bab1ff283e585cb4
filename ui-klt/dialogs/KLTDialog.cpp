#include "ui-klt/dialogs/KLTDialog.h"

#include "ui-klt/core/KLTApp.h"

#include <cstring>

#include <QGuiApplication>
#include <QScreen>

IMPLEMENT_DYNAMIC(CKLTDialog, CDialog)

BEGIN_MESSAGE_MAP(CKLTDialog, CKLTWindowStyle<CDialog>)
ON_MESSAGE(WM_KLT_END_DIALOG, &CKLTDialog::OnEndDialogRequest)
ON_MESSAGE(WM_INITMENUPOPUP, &CKLTDialog::OnInitMenuPopupDialogMessage)
END_MESSAGE_MAP()

namespace {

// Private messages through which a main window would lend its title to captions.
constexpr UINT kGetTitleLength = 0x800E;
constexpr UINT kGetTitle = 0x800D;

CBrush& brush(COLORREF color)
{
    // Three brushes of the thread that paints (a window's thread), made at first use; the handle
    // handed out stays valid until the thread ends.
    static thread_local CBrush edit(KLT_EDIT_BACK);
    static thread_local CBrush list(KLT_LIST_BACK);
    static thread_local CBrush back(KLT_DIALOG_BACK);
    return color == KLT_EDIT_BACK ? edit : color == KLT_LIST_BACK ? list : back;
}

CRect desktopRect()
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        return CRect(g.left(), g.top(), g.right() + 1, g.bottom() + 1);
    }
    return CRect(0, 0, 1024, 768);
}

} // namespace

HBRUSH KLTStyleCtlColor(CDC* dc, UINT ctlColor)
{
    switch (ctlColor) {
    case CTLCOLOR_MSGBOX:
    case CTLCOLOR_EDIT:
        if (dc)
            dc->SetBkMode(TRANSPARENT);
        return HBRUSH(brush(KLT_EDIT_BACK).GetSafeHandle());
    case CTLCOLOR_LISTBOX:
    case CTLCOLOR_SCROLLBAR: return HBRUSH(brush(KLT_LIST_BACK).GetSafeHandle());
    case CTLCOLOR_BTN:
        if (dc) {
            dc->SetBkMode(TRANSPARENT);
            dc->SetBkColor(KLT_DIALOG_BACK);
            dc->SetTextColor(0xFFFFFF);
        }
        return HBRUSH(brush(KLT_DIALOG_BACK).GetSafeHandle());
    default:
        if (dc) {
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(KLT_STATIC_TEXT);
        }
        return HBRUSH(brush(KLT_DIALOG_BACK).GetSafeHandle());
    }
}

CKLTDialog::CKLTDialog() = default;

CKLTDialog::CKLTDialog(LPCTSTR templateName, CWnd* parent) : CKLTWindowStyle<CDialog>(templateName, parent) {}

CKLTDialog::CKLTDialog(UINT templateId, CWnd* parent) : CKLTWindowStyle<CDialog>(templateId, parent)
{
    m_nIDHelp = templateId;
}

CKLTDialog::~CKLTDialog() = default;

BOOL CKLTDialog::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    // The system menu as the dialog has it now; a different one taken at creation is let go.
    HMENU previous = m_sysMenu.Detach();
    HMENU current = ::GetSystemMenu(m_hWnd, FALSE);
    if (previous && previous != current && ::IsMenu(previous))
        ::DestroyMenu(previous);
    if (current)
        m_sysMenu.Attach(current);
    m_menuBar.AttachMenu(::GetMenu(m_hWnd));
    // Placement: centred over the parent (cascaded by 30 pixels over a styled dialog) or the
    // desktop, then kept on the desktop. The window is placed while hidden; its creator shows it.
    const CRect desktop = desktopRect();
    CRect P = desktop;
    if (HWND parent = ::GetParent(m_hWnd)) {
        if (::GetWindowLongPtr(parent, GWL_STYLE) & WS_MINIMIZE || ::IsIconic(parent)) {
            if (CWnd* p = CWnd::FromHandle(parent); p && p->IsKindOf(RUNTIME_CLASS(CKLTDialog)))
                static_cast<CKLTDialog*>(p)->ShowWindow(SW_RESTORE);
            else
                ::ShowWindow(parent, SW_RESTORE);
        }
        ::SetActiveWindow(parent);
        ::GetWindowRect(parent, &P);
        CWnd* p = CWnd::FromHandle(parent);
        if (p && p->IsKindOf(RUNTIME_CLASS(CKLTDialog)))
            P.OffsetRect(30, 30);
    }
    CRect R;
    GetWindowRect(&R);
    R.MoveToXY(P.left + (P.Width() - R.Width()) / 2, P.top + (P.Height() - R.Height()) / 2);
    if (R.right > desktop.right)
        R.OffsetRect(desktop.right - R.right, 0);
    if (R.bottom > desktop.bottom)
        R.OffsetRect(0, desktop.bottom - R.bottom);
    if (R.left < desktop.left)
        R.OffsetRect(desktop.left - R.left, 0);
    if (R.top < desktop.top)
        R.OffsetRect(0, desktop.top - R.top);
    ::SetWindowPos(m_hWnd, nullptr, R.left, R.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    return result;
}

void CKLTDialog::SetTitle(const char* text)
{
    CKLTApp* app = CKLTApp::Instance();
    HWND main = app ? static_cast<HWND>(app->MainWindow()) : nullptr;
    const int length = main && ::IsWindow(main) ? int(::SendMessage(main, kGetTitleLength, 0, 0)) : 0;
    if (length < 1) {
        SetWindowText(text);
        return;
    }
    std::string title(std::size_t(length) + 1, '\0');
    ::SendMessage(main, kGetTitle, WPARAM(length + 1), LPARAM(title.data()));
    title.resize(std::strlen(title.c_str()));
    CString caption;
    caption.Format("%s - %s", title.c_str(), text ? text : "");
    SetWindowText(caption.c_str());
}

BOOL CKLTDialog::ShowWindow(int command)
{
    if (command == SW_RESTORE) {
        const BOOL wasVisible = IsWindowVisible();
        SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        return wasVisible;
    }
    return CWnd::ShowWindow(command);
}

LRESULT CKLTDialog::OnInitMenuPopupDialogMessage(WPARAM wParam, LPARAM lParam)
{
    OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
    return 0;
}

void CKLTDialog::OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu)
{
    AfxCancelModes(m_hWnd);
    if (popup && !systemMenu) {
        // The update pass of frame windows, routed to the dialog: each item asks the dialog's
        // command-UI handlers whether it is enabled, checked or has another text.
        CCmdUI state;
        state.m_pMenu = popup;
        state.m_pParentMenu = nullptr;
        const AFX_THREAD_STATE* thread = AfxGetThreadState();
        if (thread && thread->m_hTrackingMenu == popup->m_hMenu) {
            state.m_pParentMenu = popup;
        } else if (::GetMenu(m_hWnd)) {
            HWND top = ::GetTopLevelWindow(m_hWnd);
            if (HMENU bar = top ? ::GetMenu(top) : nullptr) {
                const int count = ::GetMenuItemCount(bar);
                for (int i = 0; i < count; ++i)
                    if (::GetSubMenu(bar, i) == popup->m_hMenu) {
                        state.m_pParentMenu = CMenu::FromHandle(bar);
                        break;
                    }
            }
        }
        state.m_nIndexMax = UINT(popup->GetMenuItemCount());
        for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
            state.m_nID = popup->GetMenuItemID(int(state.m_nIndex));
            if (state.m_nID == 0)
                continue; // separator
            if (state.m_nID == UINT(-1)) {
                // A popup item updates through the first item of its submenu, never disabled.
                state.m_pSubMenu = popup->GetSubMenu(int(state.m_nIndex));
                if (!state.m_pSubMenu)
                    continue;
                state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
                if (state.m_nID == 0 || state.m_nID == UINT(-1))
                    continue;
                state.DoUpdate(this, FALSE);
            } else {
                state.m_pSubMenu = nullptr;
                state.DoUpdate(this, state.m_nID < 0xF000);
            }
            // An update that removed items: step back and skip the items of the same command.
            const UINT count = UINT(popup->GetMenuItemCount());
            if (count < state.m_nIndexMax) {
                state.m_nIndex -= state.m_nIndexMax - count;
                while (state.m_nIndex < count && popup->GetMenuItemID(int(state.m_nIndex)) == state.m_nID)
                    ++state.m_nIndex;
            }
            state.m_nIndexMax = count;
        }
    }
    CKLTWindowStyle<CDialog>::OnInitMenuPopup(popup, index, systemMenu);
}

LRESULT CKLTDialog::OnEndDialogRequest(WPARAM, LPARAM)
{
    EndDialog(KLT_END_DIALOG_RESULT);
    return 0;
}
