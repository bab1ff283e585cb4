// Styled windows: CKLTWindowStyle<Base> sits between a window class and the program's class and
// gives the window the skinned frame, the library's control colours and owner-drawn menus (the
// system menu and a menu bar, whose items it draws hot under the mouse); CKLTDialog is the styled
// dialog base (system menu and menu bar taken over, placement over the parent with a cascade,
// command-UI updates of popups, captions, restore through the system command so the skin sees it).
#pragma once

#include "platform/win/Dialog.h"
#include "ui-klt/core/MenuSupport.h"
#include "ui-klt/menu/KLTMenu.h"
#include "ui-klt/skin/KLTStyleWindowHook.h"

// Control colours of styled windows (0x00BBGGRR).
constexpr COLORREF KLT_EDIT_BACK = 0xE5DBD5;
constexpr COLORREF KLT_LIST_BACK = 0xE69173;
constexpr COLORREF KLT_DIALOG_BACK = 0x9C6435;
constexpr COLORREF KLT_STATIC_TEXT = 0xFFBEA5;
// A styled dialog ends with this result when WM_USER+211 arrives.
constexpr UINT WM_KLT_END_DIALOG = WM_USER + 211;
constexpr int KLT_END_DIALOG_RESULT = 6002;

// The brush and DC settings of one control kind (CTLCOLOR_*), as every styled window answers them.
HBRUSH KLTStyleCtlColor(CDC* dc, UINT ctlColor);

template <typename Base>
class CKLTWindowStyle : public Base
{
    DECLARE_MESSAGE_MAP()
public:
    CKLTWindowStyle() = default;
    template <typename... Args>
    explicit CKLTWindowStyle(Args&&... args) : Base(std::forward<Args>(args)...) {}
    ~CKLTWindowStyle() override { LetGoOfWindowMenus(); }

    virtual void SetCaptionRightText(const char* text) { m_skin.SetRightText(text); }
    virtual void GetCaptionRightText(CString& out) { m_skin.GetRightText(out); }
    virtual int ReadCaptionRightText(char* buffer, int size) { return m_skin.ReadRightText(buffer, size); }

    CKLTStyleWindowHook& GetSkin() { return m_skin; }
    CKLTMenu& GetMenuBarMenu() { return m_menuBar; }
    CKLTMenu& GetSystemMenuMenu() { return m_sysMenu; }
    int GetHotMenuBarItem() const { return m_hotItem; }
    UINT_PTR GetHoverTimer() const { return m_hoverTimer; }
    BOOL IsInMenuLoop() const { return m_bInMenuLoop; }

    LRESULT OnNcCreate(WPARAM, LPARAM lParam)
    {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        m_skin.SetTitleText(cs && cs->lpszName ? cs->lpszName : "");
        m_skin.Install(this);
        return this->Default() ? TRUE : FALSE;
    }
    int OnCreate(LPCREATESTRUCT)
    {
        if (this->Default() == -1)
            return -1;
        if (!m_sysMenu.m_hMenu)
            if (HMENU sys = ::GetSystemMenu(this->m_hWnd, FALSE))
                m_sysMenu.Attach(sys);
        return 0;
    }
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis)
    {
        if (!CKLTMenu::OnMeasureItem(CWnd::GetCurrentMessage()))
            CWnd::OnMeasureItem(id, mis);
    }
    LRESULT OnMenuCharMessage(WPARAM wParam, LPARAM lParam)
    {
        CMenu* menu = CMenu::FromHandle(reinterpret_cast<HMENU>(lParam));
        if (DYNAMIC_DOWNCAST(CKLTMenu, menu))
            return CKLTMenu::OnMenuChar(LOWORD(wParam), HIWORD(wParam), menu);
        return this->Default();
    }
    LRESULT OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam)
    {
        OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu)
    {
        this->Default();
        CKLTMenu::OnInitMenuPopup(this->m_hWnd, popup, index, systemMenu);
    }
    LRESULT OnEnterMenuLoop(WPARAM, LPARAM)
    {
        m_bInMenuLoop = TRUE;
        StopHoverTimer();
        if (m_hotItem != -1) {
            CKLTMenu::DrawMenuBarItem(this, WindowMenuBar(), m_hotItem, 0);
            m_hotItem = -1;
        }
        return this->Default();
    }
    LRESULT OnExitMenuLoop(WPARAM, LPARAM)
    {
        m_bInMenuLoop = FALSE;
        return this->Default();
    }
    LRESULT OnNcHitTestMessage(WPARAM, LPARAM lParam)
    {
        const LRESULT hit = this->Default();
        TrackMenuBar(hit, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return hit;
    }
    HBRUSH OnCtlColor(CDC* dc, CWnd*, UINT ctlColor) { return KLTStyleCtlColor(dc, ctlColor); }
    void OnTimer(UINT_PTR id)
    {
        this->Default();
        if (m_hoverTimer && id == m_hoverTimer) {
            // The cursor may have left the bar without another non-client message: look again.
            POINT p{0, 0};
            ::GetCursorPos(&p);
            this->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
        }
    }
    void OnDestroy()
    {
        StopHoverTimer();
        CWnd::OnDestroy();
        LetGoOfWindowMenus();
    }

protected:
    // The window's menu bar when it is one of the library's menus.
    CKLTMenu* WindowMenuBar() const
    {
        HMENU bar = ::GetMenu(this->m_hWnd);
        return bar ? DYNAMIC_DOWNCAST(CKLTMenu, CMenu::FromHandlePermanent(bar)) : nullptr;
    }
    // The window destroys its own system menu and menu bar: the menu objects free their records
    // and let go of those handles, so that no menu is destroyed twice or through a stale handle.
    void LetGoOfWindowMenus()
    {
        HWND hwnd = this->m_hWnd;
        if (!hwnd || !::IsWindow(hwnd))
            return;
        if (m_sysMenu.m_hMenu && m_sysMenu.m_hMenu == ::GetSystemMenu(hwnd, FALSE))
            m_sysMenu.DetachMenuTree();
        if (m_menuBar.m_hMenu && m_menuBar.m_hMenu == ::GetMenu(hwnd))
            m_menuBar.DetachMenuTree();
    }
    void StopHoverTimer()
    {
        if (m_hoverTimer)
            this->KillTimer(m_hoverTimer);
        m_hoverTimer = 0;
    }
    // Draws the menu-bar item under the cursor hot and the one it left normal. Windows 2000 and XP
    // track their menu bars themselves.
    void TrackMenuBar(LRESULT hit, CPoint point)
    {
        const int os = KLTGetOsKind();
        if (os == 6 || os == 7)
            return;
        const BOOL focusInside = ::IsChild(this->m_hWnd, ::GetFocus());
        CKLTMenu* menu = WindowMenuBar();
        const UINT normal = focusInside ? 0 : ODS_INACTIVE;
        if (!m_bInMenuLoop && hit == HTMENU && menu) {
            const int item = ::MenuItemFromPoint(this->m_hWnd, menu->m_hMenu, point);
            if (item != -1) {
                const UINT state = focusInside ? ODS_HOTLIGHT : (ODS_HOTLIGHT | ODS_INACTIVE);
                if (item != m_hotItem) {
                    if (m_hotItem != -1)
                        CKLTMenu::DrawMenuBarItem(this, menu, m_hotItem, normal);
                    if (!CKLTMenu::DrawMenuBarItem(this, menu, item, state)) {
                        m_hotItem = -1;
                        return;
                    }
                } else if (KLTHotMenuBarItem() || !CKLTMenu::DrawMenuBarItem(this, menu, item, state)) {
                    return;
                }
                if (!m_hoverTimer)
                    m_hoverTimer = KLTStartFreeTimer(this->m_hWnd, 100);
                m_hotItem = item;
                return;
            }
        }
        if (m_hotItem != -1) {
            CKLTMenu::DrawMenuBarItem(this, menu, m_hotItem, normal);
            m_hotItem = -1;
        }
        StopHoverTimer();
    }

    // Destroyed in the reverse order: the skin first, then the system menu, then the menu bar.
    CKLTMenu m_menuBar;
    CKLTMenu m_sysMenu;
    CKLTStyleWindowHook m_skin;
    BOOL m_bInMenuLoop = FALSE;
    UINT_PTR m_hoverTimer = 0;
    int m_hotItem = -1;
};

BEGIN_TEMPLATE_MESSAGE_MAP(CKLTWindowStyle, Base, Base)
ON_MESSAGE(WM_NCCREATE, &CKLTWindowStyle::OnNcCreate)
ON_WM_CREATE()
ON_WM_MEASUREITEM()
ON_MESSAGE(WM_MENUCHAR, &CKLTWindowStyle::OnMenuCharMessage)
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_INITMENUPOPUP, &CKLTWindowStyle::OnInitMenuPopupMessage)
ON_MESSAGE(WM_ENTERMENULOOP, &CKLTWindowStyle::OnEnterMenuLoop)
ON_MESSAGE(WM_EXITMENULOOP, &CKLTWindowStyle::OnExitMenuLoop)
ON_MESSAGE(WM_NCHITTEST, &CKLTWindowStyle::OnNcHitTestMessage)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

class CKLTDialog : public CKLTWindowStyle<CDialog>
{
    DECLARE_DYNAMIC(CKLTDialog)
    DECLARE_MESSAGE_MAP()
public:
    CKLTDialog();
    explicit CKLTDialog(LPCTSTR templateName, CWnd* parent = nullptr);
    explicit CKLTDialog(UINT templateId, CWnd* parent = nullptr);
    ~CKLTDialog() override;

    BOOL OnInitDialog() override;
    void SetTitle(const char* text);
    // Restoring goes through the system command (the skin must see it): answers whether the
    // window was visible before. Other commands are CWnd::ShowWindow.
    BOOL ShowWindow(int command);

    LRESULT OnEndDialogRequest(WPARAM, LPARAM);
    LRESULT OnInitMenuPopupDialogMessage(WPARAM wParam, LPARAM lParam);
    // Cancels other modes, updates a popup's items through the command-UI pass (not the system
    // menu's) and hands the popup to the owner-drawn menus.
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);
};
