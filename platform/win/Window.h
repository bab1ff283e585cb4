// The window layer: windows backed by QWidgets, window procedures and subclassing, sent and posted
// messages, timers, capture, focus, properties and destruction in the Win32 order. WM_* messages
// are made from Qt's events (see Window.cpp). All windows live on the thread that created them
// (the application thread); a message sent from another thread runs on the window's thread.
#pragma once

#include "platform/CString.h"
#include "platform/Thread.h"
#include "platform/win/WinDefs.h"

#include <functional>
#include <vector>

class QWidget;

// Window classes: a class name (case-insensitive, as Win32 compares them), its window procedure
// and the Qt widget that backs a window of the class.
struct WindowClassInfo
{
    CString name;
    WNDPROC proc = nullptr;
    // Builds the widget (parent may be null for a top-level window); null for a plain QWidget.
    std::function<QWidget*(const CREATESTRUCT& cs, QWidget* parent)> makeWidget;
    // The program owns the widget (a Qt widget hosted as a window): destroying the window takes
    // the widget out of its parent and hides it instead of deleting it.
    bool programOwnsWidget = false;
};
void RegisterWindowClass(const WindowClassInfo& info);
bool IsWindowClassRegistered(const char* className);

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int cx,
                    int cy, HWND parent, UINT_PTR idOrMenu, void* createParam = nullptr);

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
inline LONG_PTR GetWindowLong(HWND hwnd, int index) { return GetWindowLongPtr(hwnd, index); }
inline LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) { return SetWindowLongPtr(hwnd, index, value); }
int GetClassName(HWND hwnd, LPSTR buffer, int maxCount);
CString GetWindowClassName(HWND hwnd);

BOOL IsWindow(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetWindow(HWND hwnd, UINT command);
HWND GetTopLevelWindow(HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount);

BOOL EnableWindow(HWND hwnd, BOOL enable); // answers whether it was disabled before
BOOL IsWindowEnabled(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command); // answers whether it was visible before
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint = TRUE);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount);
int GetWindowTextLength(HWND hwnd);
CString GetWindowTextString(HWND hwnd);
BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, LPCRECT rect, void* region, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
BOOL SetForegroundWindow(HWND hwnd);
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND GetDesktopWindow();

HWND SetFocus(HWND hwnd); // answers the window that had the focus
HWND GetFocus();

// Where the keyboard was when a window that takes it (a dialog, a message box, a file dialog, the
// print preview) opened. GiveBack, once that window has closed, hands the keyboard back to the
// control that had it and activates that control's window, whether or not a window manager
// activates a window then; only while the keyboard is with no window, with the closed window or
// inside the window it goes back to (which a window manager may have activated meanwhile), and
// only to a control that is still there, shown and usable.
// In a chain of such windows (one opened while the keyboard was in another), a window whose own
// control went with the window before it gives the keyboard to that window's control instead,
// and so on back to the control that had it before the first: whatever the order in which the
// windows of the chain close.
class KeyboardReturn
{
public:
    KeyboardReturn();
    explicit KeyboardReturn(HWND control) : m_control(control) {}
    HWND Control() const { return m_control; }
    // The window that takes the keyboard now (a window of the layer): a window opened while the
    // keyboard is in it finds the chain here.
    void Opened(HWND window) const;
    // closed: the window that closed, when it is one of the layer's windows (it may be gone).
    void GiveBack(HWND closed = nullptr) const;

private:
    HWND m_control;
    std::vector<HWND> m_earlier; // the controls of the chain's earlier windows, nearest first
};
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL GetCursorPos(LPPOINT point);
// The pointer: its position on the screen, the shape shown over the program's windows (null: the
// windows' own shapes, the arrow) and the rectangle it is held in (screen coordinates, right and
// bottom excluded; null frees it). The desktop may refuse to move the pointer (a Wayland session,
// the offscreen platform); the program's windows then still receive the held position, so a drag
// inside the rectangle keeps working.
BOOL SetCursorPos(int x, int y);
struct GdiIconData;
GdiIconData* SetCursor(GdiIconData* cursor); // answers the shape set before
GdiIconData* GetCursor();
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(LPRECT rect); // FALSE while the pointer is free

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

BOOL SetProp(HWND hwnd, LPCSTR name, void* data);
void* GetProp(HWND hwnd, LPCSTR name);
void* RemoveProp(HWND hwnd, LPCSTR name);

// Painting: while a WM_PAINT (or WM_ERASEBKGND) made from a paint event runs, the device context
// paints the window; outside one there is nothing to paint and the DC is null.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// The whole window's DC (window coordinates, non-client area included) while the window paints its
// non-client area (WM_NCPAINT made from the frame's paint event); null elsewhere. Ask for that paint
// with RedrawWindow(..., RDW_FRAME | RDW_INVALIDATE).
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// The pre-translation of input and posted messages: the thread's PreTranslateMessage, which walks
// the window and its parents (CWnd::PreTranslateMessage). TRUE when a window took the message.
BOOL PreTranslateWindowMessage(MSG* msg);

// Access to the widget behind a window (the controls and the hosting of Qt widgets need it).
QWidget* GetWindowWidget(HWND hwnd);
// The widget that shows the whole window: the non-client frame of a top-level window that has one,
// else the window's own widget.
QWidget* GetWindowOuterWidget(HWND hwnd);
HWND WindowFromWidget(const QWidget* widget);
// The nearest window whose widget is the given widget or one of its ancestors.
HWND WindowFromWidgetOrAncestor(const QWidget* widget);

// The message currently being handled on this thread (the record CWnd::GetCurrentMessage and
// Default() use).
MSG* GetCurrentMessageRecord();
// Windows that exist now, of every thread: created and not yet past their WM_NCDESTROY (for checks
// and tests that the program's windows do not pile up).
size_t LiveWindowCount();
