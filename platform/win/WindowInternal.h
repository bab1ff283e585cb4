// The window record behind an HWND; shared by the window layer's own sources only.
#pragma once

#include "platform/win/Window.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CWnd;
class QTimer;

// Per-class state a control keeps beside its widget (list items' data, default button ...).
struct ControlState
{
    virtual ~ControlState() = default;
};

struct WindowTimer
{
    QTimer* timer = nullptr;
    TIMERPROC proc = nullptr;
    bool pending = false; // a WM_TIMER of this timer waits in the queue
};

struct WindowObject
{
    QPointer<QWidget> widget; // the client area (the whole window when it has no non-client area)
    // A top-level window whose WM_NCCALCSIZE answer leaves a non-client area: the outer top-level
    // widget, which holds the client widget and shows the non-client area the window paints.
    QPointer<QWidget> frame;
    RECT insets{0, 0, 0, 0}; // non-client widths: left, top, right, bottom
    CString className;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    LONG_PTR userData = 0;
    HWND parent = nullptr; // child windows
    HWND owner = nullptr;  // owned top-level windows
    std::vector<HWND> children; // z-order, top first: template order, tab order
    std::vector<HWND> owned;
    CWnd* cwnd = nullptr;    // the permanent window object (subclassed or created by a CWnd)
    CWnd* tempWnd = nullptr; // made by CWnd::FromHandle for a window without one; ours to delete
    DWORD threadId = 0;
    CString text;
    std::map<std::string, void*> props;
    std::map<UINT_PTR, WindowTimer> timers;
    std::unique_ptr<ControlState> control;
    HFONT font = nullptr; // WM_SETFONT
    void* smallIcon = nullptr; // WM_SETICON (HICON)
    void* bigIcon = nullptr;
    bool destroying = false;
    bool keepWidget = false; // the class's programOwnsWidget
};

namespace winlayer {
// Window objects call these to attach and forget themselves.
void SetPermanentWnd(HWND hwnd, CWnd* wnd);
CWnd* PermanentWnd(HWND hwnd);
CWnd*& TempWnd(HWND hwnd);
// Deletes a temporary window object (set by the CWnd side).
void SetTempWndDeleter(void (*deleter)(CWnd*));
// The record, or null for a stale handle.
WindowObject* Get(HWND hwnd);
// The default processing of a message that came from a Qt event; the controls call it for the
// messages whose default is the widget's own handling of that event.
void MarkDefaultReached(HWND hwnd, UINT message);

// The menu layer (Menu.cpp): the window procedure calls of the window layer reach it here.
// The thread's WH_CALLWNDPROC hooks, before the window procedure of a sent message.
void CallWndProcHooks(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The window gets WM_NCDESTROY: its menu bar and system menu go.
void MenuWindowGone(HWND hwnd);
// DefWindowProc's handling of the messages that open the system menu; true when taken.
bool MenuDefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// CWnd's default WM_DRAWITEM / WM_MEASUREITEM for menu items; true when a CMenu took it.
bool DrawMenuItemDefault(LPDRAWITEMSTRUCT dis);
bool MeasureMenuItemDefault(HWND hwnd, LPMEASUREITEMSTRUCT mis);
} // namespace winlayer
