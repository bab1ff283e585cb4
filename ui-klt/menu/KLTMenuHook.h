// Menu themes and the menu window hook. The popup menus of this thread open in windows of the
// system class "#32768", whose frame, background and size the owner-drawn items cannot reach: a
// WH_CALLWNDPROC hook subclasses each such window as it is created and hands its frame, background,
// client area and position to the current theme; when the window hides or goes away its own
// procedure and styles come back and the popup's CKLTMenu is finished.
//
// Themes are registered by id; theme 2 (the flat theme) is made current at start and stays so.
// The hook, its records and its themes are the thread's own (the window system calls the hook for
// the windows of the thread that installed it): installed on a thread when its application object
// is built or its first CKLTMenu is made (any use of the functions below installs it too), and
// removed when the thread ends.
#pragma once

#include "ui-klt/menu/KLTMenu.h"

#include <list>

class CKLTMenuTheme
{
public:
    CKLTMenuTheme(int id, KLTMeasureRoutine measure, KLTDrawRoutine draw, int flag = 1);
    virtual ~CKLTMenuTheme() = default;

    // Takes the border styles off the menu window.
    virtual BOOL PrepareWindow(HWND hwnd);
    // Finishes the popup's menu and puts the saved styles back.
    virtual BOOL RestoreWindow(HWND hwnd);
    // TRUE when it painted the non-client area.
    virtual BOOL PaintFrame(HWND hwnd, HDC dc);
    // TRUE when it erased the background.
    virtual BOOL PaintBackground(HWND hwnd, HDC dc);
    // Shrinks the proposed window rectangle of WM_NCCALCSIZE by the borders; TRUE when the message
    // needs no further handling.
    virtual BOOL AdjustClientRect(HWND hwnd, RECT* proposed);
    virtual BOOL AdjustWindowPos(HWND hwnd, WINDOWPOS* pos);

    int m_id;
    KLTMeasureRoutine m_measure;
    KLTDrawRoutine m_draw;
    int m_leftBorder = 2;
    int m_topBorder = 2;
    int m_rightBorder = 2;
    int m_bottomBorder = 2;
};

// The flat theme: a frame in the bar colour, the background in the bar colour, the frame merged
// with the menu-bar item the popup drops from.
class CKLTMenuThemeXP : public CKLTMenuTheme
{
public:
    using CKLTMenuTheme::CKLTMenuTheme;
    BOOL PaintFrame(HWND hwnd, HDC dc) override;
    BOOL PaintBackground(HWND hwnd, HDC dc) override;
    void JoinMenuBarItem(HWND hwnd, HDC dc);
};

// Colours of the flat theme (0x00BBGGRR); the bar colour B is KLTMenuBarColor().
constexpr COLORREF KLT_MENU_LIGHT = 0xE5DBD5;
constexpr COLORREF KLT_MENU_TEXT = 0x663624;
constexpr COLORREF KLT_MENU_DISABLED_TEXT = 0xE69173;
constexpr COLORREF KLT_MENU_SELECTION = 0xFFFFFF;
constexpr COLORREF KLT_MENU_OUTLINE = 0xFFECCC;
constexpr COLORREF KLT_MENU_GLYPH = 0x6A240A;
constexpr COLORREF KLT_MENU_GLYPH_SHADOW = 0xF4D8CC;

class CKLTMenuHook
{
public:
    // One record per subclassed menu window.
    struct CMenuHookData
    {
        CMenuHookData(HWND hwnd, BOOL onSizeMessage);
        LONG_PTR m_savedStyle = 0;
        LONG_PTR m_savedExStyle = 0;
        POINT m_position{0, 0};
        UINT m_state = 0; // 1: made on the size message; 2: the theme changed the styles
        BOOL m_bPaintFrame = TRUE;
        HMENU m_menu = nullptr;
    };
    static constexpr UINT kMadeOnSize = 1;
    static constexpr UINT kStylesChanged = 2;

    CKLTMenuHook() = delete;

    // Installs the calling thread's hook with its themes, unless it already has one.
    static void InstallForThisThread();

    static LRESULT CallWndProc(int code, WPARAM wParam, LPARAM lParam);
    // TRUE when it subclassed the window now.
    static BOOL SubclassMenuWindow(HWND hwnd, BOOL onSizeMessage);
    static void UnsubclassMenuWindow(HWND hwnd);
    static CMenuHookData* FindHookData(HWND hwnd);
    static LRESULT MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    static BOOL AddTheme(CKLTMenuTheme* theme);
    static CKLTMenuTheme* FindTheme(int id);
    static CKLTMenuTheme* CurrentTheme();

    // The popup menu recorded by WM_INITMENUPOPUP, taken by the next menu window.
    static HMENU PendingPopupMenu();
    static void SetPendingPopupMenu(HMENU menu);
    // The installed hook (null when none).
    static HHOOK HookHandle();
    // The number of subclassed menu windows.
    static int HookDataCount();
};

// The name of the property that keeps a menu window's own procedure.
constexpr const char* KLT_OLD_MENU_PROC = "OldMenuProc";
