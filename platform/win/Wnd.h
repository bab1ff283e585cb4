// CWnd: a window object over a window of the window layer, with message maps in the shape the
// program's classes declare them (DECLARE_MESSAGE_MAP, BEGIN_MESSAGE_MAP ... END_MESSAGE_MAP).
//
// Handlers in ON_MESSAGE, ON_COMMAND, ON_CONTROL, ON_NOTIFY and their kin are written as member
// pointers: ON_MESSAGE(WM_APP_X, &CMyDlg::OnX). The ON_WM_* entries call the handler of the fixed
// name (OnTimer, OnPaint ...) that the class (or a base) declares; CWnd's versions do the default
// processing.
#pragma once

#include "platform/Object.h"
#include "platform/Thread.h"
#include "platform/win/Window.h"

// These declarations let the signatures below use pointers to classes that are not defined yet.
// CScrollBar is completed at the end, since it derives from CWnd and CWnd's scroll handlers
// already name it.
class CWnd;
class CScrollBar;
class CMenu;
class CCmdUI;

// nCode of OnCmdMsg: a command, or the question whether (and how) a command's item is enabled
// (pExtra: the CCmdUI).
constexpr int CN_COMMAND = 0;
// Notification codes taken from the high word of a WM_COMMAND wParam lie between 0 and 65535, so
// -1 cannot be mistaken for one. CN_COMMAND, being 0, has the same value as BN_CLICKED and
// STN_CLICKED.
constexpr int CN_UPDATE_COMMAND_UI = -1;

// Base of everything that can receive a mapped message: the stored handlers take a CCmdTarget* and
// cast it down to the class that owns the map. It declares no GetMessageMap, so
// DECLARE_MESSAGE_MAP, which marks that function override, needs a class below one that introduces
// it as virtual, such as CWnd.
class CCmdTarget : public CObject
{
public:
    DECLARE_DYNAMIC(CCmdTarget)
    // Routes a command (CN_COMMAND) or a command-UI update (CN_UPDATE_COMMAND_UI, pExtra the
    // CCmdUI*) to the handler of the message map. With pHandlerInfo set, only answers whether a
    // handler exists. TRUE when there is (or was) one.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);
};

// Says which kind of dispatch an entry is meant for. The message number alone cannot tell:
// ON_NOTIFY and ON_NOTIFY_REFLECT both store WM_NOTIFY. CWnd::FindInMap takes a sigFrom and a
// sigTo, so look at its use of them before reordering these values or inserting new ones.
enum AfxSig
{
    AfxSig_Message,        // message (range) with its own cracking
    AfxSig_Command,        // WM_COMMAND from a control or menu: notification code and id range
    AfxSig_Notify,         // WM_NOTIFY: notification code and id range
    // The reflected kinds are kept apart from the direct ones because a control can itself be a
    // parent. It may handle WM_COMMAND from its own children through ON_CONTROL and its own
    // notifications through ON_CONTROL_REFLECT, with the same code in both.
    AfxSig_ReflectCommand, // WM_COMMAND reflected to the control that sent it
    AfxSig_ReflectNotify,  // WM_NOTIFY reflected to the control that sent it
    AfxSig_ReflectMessage, // another parent notification (WM_DRAWITEM, WM_CTLCOLOR ...) reflected
    AfxSig_CmdUI,          // ON_UPDATE_COMMAND_UI: lParam is the CCmdUI (see platform/win/Menu.h)
};

// A handler answers whether it took the message (the _EX reflections may decline).
using AfxMsgHandler = BOOL (*)(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// One row of a message map. The macros fill it by position, and five of the members in a row are
// UINT, so swapping two of those would still compile and silently mix up codes and ids. Change the
// order only together with AFX_ENTRY, END_MESSAGE_MAP and the ON_WM_* macros.
struct AFX_MSGMAP_ENTRY
{
    // First message of an inclusive range. ON_WM_CTLCOLOR uses a real range, WM_CTLCOLORMSGBOX to
    // WM_CTLCOLORSTATIC, to serve seven messages with one row.
    UINT nMessage;
    // Equal to nMessage when the row serves a single message.
    UINT nLastMessage;
    // Notification code for WM_COMMAND and WM_NOTIFY rows; 0 in the plain message rows, where it
    // has no meaning. Codes of WM_NOTIFY are often negative numbers in Win32, and AFX_ENTRY
    // converts them to UINT, so compare them as UINT.
    UINT nCode;
    // First control or command id of an inclusive range. The reflected rows store 0 here and in
    // nLastID, because the control that handles them is also the sender and needs no id to pick it
    // out.
    UINT nID;
    UINT nLastID;
    // An AfxSig value.
    int nSig;
    // Calls the handler with the message's raw parameters unpacked. It is a lambda without
    // captures, which is what allows it to be stored as a plain function pointer. It is null only
    // in the closing row.
    AfxMsgHandler pfn;
};

// The map of one class, linked to the map of its base. Following the links from GetMessageMap()
// visits the most derived class first, so a search in that order finds a derived class's row
// before a base's row for the same message.
struct AFX_MSGMAP
{
    // A function and not a pointer to the map, because each map is a static inside its
    // GetThisMessageMap and comes into being when that function first runs. No order of
    // initialization between source files is needed this way.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    // First row of the array. No length is stored; the row with a null pfn that END_MESSAGE_MAP
    // adds marks the end.
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The static function gives the map of the named class, the virtual one the map of the object's
// actual class. The links between maps must use the static one: the virtual one would give the
// most derived map again at each step. The macro leaves the access at public, so write an access
// specifier after it if the members that follow are not meant to be public.
#define DECLARE_MESSAGE_MAP()                                                                                \
public:                                                                                                      \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens the body of GetThisMessageMap and the array in it, both of which stay open until
// END_MESSAGE_MAP. ThisClass is the type the rows cast to, and TheBaseClass is used for the link
// at the end. Since the rows' lambdas sit inside a member function of theClass, they may call its
// private and protected handlers. baseClass should be the direct base: naming one further up
// leaves the rows of the skipped classes out of the chain.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                          \
    {                                                                                                        \
        using ThisClass = theClass;                                                                          \
        using TheBaseClass = baseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// The same opening for a class template with one type parameter; END_MESSAGE_MAP closes it too.
// The base may depend on type_name. The preprocessor splits arguments at commas, so a base such as
// CBase<A, B> has to be given through an alias. As with other templates, the map must be visible
// where the class is instantiated.
#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, type_name, baseClass)                                           \
    template <typename type_name>                                                                            \
    const AFX_MSGMAP* theClass<type_name>::GetMessageMap() const                                             \
    {                                                                                                        \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    template <typename type_name>                                                                            \
    const AFX_MSGMAP* theClass<type_name>::GetThisMessageMap()                                               \
    {                                                                                                        \
        using ThisClass = theClass<type_name>;                                                               \
        using TheBaseClass = baseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Each row macro ends in a comma, so the closing row can follow directly, even in a map without
// rows. Array and map are function statics: the returned pointer stays valid and is the same at
// every call.
#define END_MESSAGE_MAP()                                                                                    \
    {0, 0, 0, 0, 0, 0, nullptr}                                                                              \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};            \
    return &messageMap;                                                                                      \
    }

// Builds one row whose handler is a lambda running body with self, m, w, l and r in scope. body
// has to return on every path, TRUE for a message that was taken, and may contain commas only
// inside parentheses. The static_cast is unchecked, so a row may be called only with an object of
// the class whose map holds it, or of one derived from it. The (void) casts merely silence
// warnings about parameters a body does not use.
#define AFX_ENTRY(msg, last, code, id, lastId, sig, body)                                                    \
    {UINT(msg), UINT(last), UINT(code), UINT(id), UINT(lastId), sig,                                          \
     [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL {                                     \
         auto* self = static_cast<ThisClass*>(t);                                                            \
         (void)self; (void)m; (void)w; (void)l; (void)r;                                                     \
         body                                                                                                \
     }},

// LRESULT OnX(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn)                                                                       \
    AFX_ENTRY(message, message, 0, 0, 0, AfxSig_Message, *r = (self->*(memberFxn))(w, l); return TRUE;)
// The number of a registered message is known only at run time. The row copies it when
// GetThisMessageMap first runs and keeps that copy, so the variable holding the number must be set
// before the class's map is first asked for.
#define ON_REGISTERED_MESSAGE(message, memberFxn) ON_MESSAGE(message, memberFxn)
// void OnX()
#define ON_COMMAND(id, memberFxn)                                                                            \
    AFX_ENTRY(WM_COMMAND, WM_COMMAND, 0, id, id, AfxSig_Command, (self->*(memberFxn))(); return TRUE;)
// void OnX(UINT id)
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                              \
    AFX_ENTRY(WM_COMMAND, WM_COMMAND, 0, id, idLast, AfxSig_Command,                                         \
              (self->*(memberFxn))(UINT(LOWORD(w))); return TRUE;)
// void OnX()
#define ON_CONTROL(code, id, memberFxn)                                                                      \
    AFX_ENTRY(WM_COMMAND, WM_COMMAND, code, id, id, AfxSig_Command, (self->*(memberFxn))(); return TRUE;)
// void OnX(UINT id)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                                        \
    AFX_ENTRY(WM_COMMAND, WM_COMMAND, code, id, idLast, AfxSig_Command,                                      \
              (self->*(memberFxn))(UINT(LOWORD(w))); return TRUE;)
// void OnX(NMHDR*, LRESULT*)
#define ON_NOTIFY(code, id, memberFxn)                                                                       \
    AFX_ENTRY(WM_NOTIFY, WM_NOTIFY, code, id, id, AfxSig_Notify,                                             \
              (self->*(memberFxn))(reinterpret_cast<NMHDR*>(l), r); return TRUE;)
// One code for a whole range of ids. The handler is void OnX(UINT id, NMHDR*, LRESULT*), and its
// id comes from the header's idFrom, not from wParam as in ON_COMMAND_RANGE.
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                                         \
    AFX_ENTRY(WM_NOTIFY, WM_NOTIFY, code, id, idLast, AfxSig_Notify,                                         \
              (self->*(memberFxn))(UINT(reinterpret_cast<NMHDR*>(l)->idFrom), reinterpret_cast<NMHDR*>(l), r); \
              return TRUE;)
// Reflections, handled by the control itself: void OnX(NMHDR*, LRESULT*) / BOOL for _EX.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                                   \
    AFX_ENTRY(WM_NOTIFY, WM_NOTIFY, code, 0, 0, AfxSig_ReflectNotify,                                        \
              (self->*(memberFxn))(reinterpret_cast<NMHDR*>(l), r); return TRUE;)
// The handler's own BOOL becomes the row's answer: FALSE says that the control did not take the
// notification, while ON_NOTIFY_REFLECT answers TRUE whatever its handler did.
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                                                \
    AFX_ENTRY(WM_NOTIFY, WM_NOTIFY, code, 0, 0, AfxSig_ReflectNotify,                                        \
              return (self->*(memberFxn))(reinterpret_cast<NMHDR*>(l), r);)
// The handler's return value, if it has one, is dropped. A BOOL OnX() written for the _EX form
// therefore compiles here as well, but its FALSE no longer declines anything.
#define ON_CONTROL_REFLECT(code, memberFxn)                                                                  \
    AFX_ENTRY(WM_COMMAND, WM_COMMAND, code, 0, 0, AfxSig_ReflectCommand, (self->*(memberFxn))(); return TRUE;)
// The handler must return BOOL; a void one does not compile here.
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                                               \
    AFX_ENTRY(WM_COMMAND, WM_COMMAND, code, 0, 0, AfxSig_ReflectCommand, return (self->*(memberFxn))();)
// HBRUSH CtlColor(CDC*, UINT) for the control's own WM_CTLCOLOR*
#define ON_WM_CTLCOLOR_REFLECT()                                                                             \
    AFX_ENTRY(WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC, 0, 0, 0, AfxSig_ReflectMessage,                          \
              *r = LRESULT(self->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(w)), m - WM_CTLCOLORMSGBOX)); return *r != 0;)
// void DrawItem(LPDRAWITEMSTRUCT) for the control's own WM_DRAWITEM
#define ON_WM_DRAWITEM_REFLECT()                                                                             \
    AFX_ENTRY(WM_DRAWITEM, WM_DRAWITEM, 0, 0, 0, AfxSig_ReflectMessage,                                      \
              self->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(l)); *r = TRUE; return TRUE;)
// Calls the virtual HScroll, so a class derived from the one with this row can override HScroll
// without adding a row of its own. No scroll bar pointer is passed, as the control itself is the
// sender.
#define ON_WM_HSCROLL_REFLECT()                                                                              \
    AFX_ENTRY(WM_HSCROLL, WM_HSCROLL, 0, 0, 0, AfxSig_ReflectMessage,                                        \
              self->HScroll(UINT(LOWORD(w)), UINT(HIWORD(w))); return TRUE;)

// Notification codes of the standard controls in WM_COMMAND.
constexpr UINT BN_CLICKED = 0;
// Codes are unique only within one kind of control: 5 is BN_DOUBLECLICKED, CBN_EDITCHANGE and
// LBN_KILLFOCUS. A row stores the code and the id but not the kind of control, so the macro chosen
// has to fit the control that has the id.
constexpr UINT BN_DOUBLECLICKED = 5;
constexpr UINT BN_SETFOCUS = 6;
constexpr UINT BN_KILLFOCUS = 7;
// The edit codes start at 0x0100 and so do not overlap the small numbers used by buttons, combo
// boxes and list boxes here.
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_UPDATE = 0x0400;
constexpr UINT EN_MAXTEXT = 0x0501;
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_DBLCLK = 2;
constexpr UINT CBN_SETFOCUS = 3;
constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT CBN_EDITCHANGE = 5;
constexpr UINT CBN_EDITUPDATE = 6;
constexpr UINT CBN_DROPDOWN = 7;
constexpr UINT CBN_CLOSEUP = 8;
constexpr UINT CBN_SELENDOK = 9;
constexpr UINT CBN_SELENDCANCEL = 10;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
// List box and combo box codes agree only for 1 and 2. From 3 on they differ: 3 is LBN_SELCANCEL
// here but CBN_SETFOCUS for a combo box.
constexpr UINT LBN_SELCANCEL = 3;
constexpr UINT LBN_SETFOCUS = 4;
constexpr UINT LBN_KILLFOCUS = 5;
constexpr UINT STN_CLICKED = 0;

// Shorthands for ON_CONTROL; their handlers are void OnX(). As BN_CLICKED is 0, this one produces
// the same row as ON_COMMAND(id, ...), so a menu command with the same id matches it too. Codes
// without a shorthand, such as LBN_SELCANCEL, can be mapped with ON_CONTROL directly.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)

// The ON_WM_* rows call the handler by name on a ThisClass pointer. The On... handlers in CWnd are
// not virtual, so the name is resolved at compile time: to the version in ThisClass or, failing
// that, in its nearest base. A version in a class derived from ThisClass is not reached by this
// row; that class needs its own. The handler's int becomes the message result, and in Win32 -1
// from WM_CREATE stops the creation.
#define ON_WM_CREATE() {WM_CREATE, WM_CREATE, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; *r = LRESULT(self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(l))); return TRUE; }},
// *r is left as the caller set it, as in the other rows here whose handler returns void, so the
// caller must give it a value beforehand.
#define ON_WM_DESTROY() {WM_DESTROY, WM_DESTROY, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnDestroy(); return TRUE; }},
#define ON_WM_NCDESTROY() {WM_NCDESTROY, WM_NCDESTROY, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnNcDestroy(); return TRUE; }},
// No device context is passed; the handler gets its own. In Win32, an update region that the
// handler does not validate brings WM_PAINT again and again.
#define ON_WM_PAINT() {WM_PAINT, WM_PAINT, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnPaint(); return TRUE; }},
// The result tells the sender whether the background was erased; in Win32 a zero leaves the
// erasing to the painting code.
#define ON_WM_ERASEBKGND() {WM_ERASEBKGND, WM_ERASEBKGND, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; *r = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(w))); return TRUE; }},
// Only the timer's id is passed on; lParam, which carries the callback in Win32, is dropped.
#define ON_WM_TIMER() {WM_TIMER, WM_TIMER, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnTimer(UINT_PTR(w)); return TRUE; }},
// The low half of lParam is the width and the high half the height: 0x00C80140 gives cx 320 and cy
// 200.
#define ON_WM_SIZE() {WM_SIZE, WM_SIZE, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnSize(UINT(w), GET_X_LPARAM(l), GET_Y_LPARAM(l)); return TRUE; }},
// The halves must be read as signed numbers, because a window can lie left of or above the origin:
// 0xFFF6 is -10, not 65526.
#define ON_WM_MOVE() {WM_MOVE, WM_MOVE, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnMove(GET_X_LPARAM(l), GET_Y_LPARAM(l)); return TRUE; }},
// The row answers TRUE after the call, so the message counts as handled. A handler that does not
// call its base's OnClose or destroy the window thereby keeps it open.
#define ON_WM_CLOSE() {WM_CLOSE, WM_CLOSE, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnClose(); return TRUE; }},
#define ON_WM_SHOWWINDOW() {WM_SHOWWINDOW, WM_SHOWWINDOW, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnShowWindow(BOOL(w), UINT(l)); return TRUE; }},
// wParam is the window that loses the focus. It is null in Win32 when no window had it, so the
// handler must not rely on a real window here.
#define ON_WM_SETFOCUS() {WM_SETFOCUS, WM_SETFOCUS, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(w))); return TRUE; }},
// Here wParam is the window that receives the focus, the opposite of WM_SETFOCUS; it can be null
// as well.
#define ON_WM_KILLFOCUS() {WM_KILLFOCUS, WM_KILLFOCUS, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(w))); return TRUE; }},
#define ON_WM_ENABLE() {WM_ENABLE, WM_ENABLE, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnEnable(BOOL(w)); return TRUE; }},
// The point of the button and move messages is in client coordinates, unlike that of WM_NCHITTEST
// and WM_CONTEXTMENU, which is in screen coordinates.
#define ON_WM_LBUTTONDOWN() {WM_LBUTTONDOWN, WM_LBUTTONDOWN, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnLButtonDown(UINT(w), PointFromLParam(l)); return TRUE; }},
#define ON_WM_LBUTTONUP() {WM_LBUTTONUP, WM_LBUTTONUP, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnLButtonUp(UINT(w), PointFromLParam(l)); return TRUE; }},
// In Win32 the second press of a double click arrives as this message in place of WM_LBUTTONDOWN.
// A control that must react to each press needs both rows.
#define ON_WM_LBUTTONDBLCLK() {WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnLButtonDblClk(UINT(w), PointFromLParam(l)); return TRUE; }},
#define ON_WM_RBUTTONDOWN() {WM_RBUTTONDOWN, WM_RBUTTONDOWN, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnRButtonDown(UINT(w), PointFromLParam(l)); return TRUE; }},
#define ON_WM_RBUTTONUP() {WM_RBUTTONUP, WM_RBUTTONUP, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnRButtonUp(UINT(w), PointFromLParam(l)); return TRUE; }},
#define ON_WM_RBUTTONDBLCLK() {WM_RBUTTONDBLCLK, WM_RBUTTONDBLCLK, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnRButtonDblClk(UINT(w), PointFromLParam(l)); return TRUE; }},
#define ON_WM_MBUTTONDOWN() {WM_MBUTTONDOWN, WM_MBUTTONDOWN, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnMButtonDown(UINT(w), PointFromLParam(l)); return TRUE; }},
#define ON_WM_MBUTTONUP() {WM_MBUTTONUP, WM_MBUTTONUP, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnMButtonUp(UINT(w), PointFromLParam(l)); return TRUE; }},
#define ON_WM_MOUSEMOVE() {WM_MOUSEMOVE, WM_MOUSEMOVE, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnMouseMove(UINT(w), PointFromLParam(l)); return TRUE; }},
// The low word of lParam is the repeat count and the high word the flags with the scan code:
// 0x001E0001 gives nRepCnt 1 and nFlags 0x001E. nChar is a virtual key code.
#define ON_WM_KEYDOWN() {WM_KEYDOWN, WM_KEYDOWN, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnKeyDown(UINT(w), UINT(LOWORD(DWORD_PTR(l))), UINT(HIWORD(DWORD_PTR(l)))); return TRUE; }},
#define ON_WM_KEYUP() {WM_KEYUP, WM_KEYUP, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnKeyUp(UINT(w), UINT(LOWORD(DWORD_PTR(l))), UINT(HIWORD(DWORD_PTR(l)))); return TRUE; }},
// nChar is a character here, not a virtual key code as in WM_KEYDOWN.
#define ON_WM_CHAR() {WM_CHAR, WM_CHAR, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnChar(UINT(w), UINT(LOWORD(DWORD_PTR(l))), UINT(HIWORD(DWORD_PTR(l)))); return TRUE; }},
// In Win32 the default processing turns combinations such as Alt+F4 into commands, so a handler
// should pass the keys it does not use to the base version.
#define ON_WM_SYSKEYDOWN() {WM_SYSKEYDOWN, WM_SYSKEYDOWN, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnSysKeyDown(UINT(w), UINT(LOWORD(DWORD_PTR(l))), UINT(HIWORD(DWORD_PTR(l)))); return TRUE; }},
// The window that gains the capture is in lParam, not in wParam as with the focus messages.
#define ON_WM_CAPTURECHANGED() {WM_CAPTURECHANGED, WM_CAPTURECHANGED, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(l))); return TRUE; }},
// The row for the parent of an owner-drawn control, with the control's id first.
// ON_WM_DRAWITEM_REFLECT is the counterpart for the control itself and calls DrawItem instead.
#define ON_WM_DRAWITEM() {WM_DRAWITEM, WM_DRAWITEM, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnDrawItem(int(w), reinterpret_cast<LPDRAWITEMSTRUCT>(l)); return TRUE; }},
// The structure is also the output: the handler answers by writing the item's size into it.
#define ON_WM_MEASUREITEM() {WM_MEASUREITEM, WM_MEASUREITEM, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnMeasureItem(int(w), reinterpret_cast<LPMEASUREITEMSTRUCT>(l)); return TRUE; }},
// lParam is the control that scrolled and is null for the window's own scroll bar. The
// reinterpret_cast does not make the object a CScrollBar: it may be of another class, such as a
// trackbar. That works out because CScrollBar adds nothing to CWnd, so use the pointer only for
// what CWnd offers. The position is the high word of wParam and therefore has only 16 bits.
#define ON_WM_HSCROLL() {WM_HSCROLL, WM_HSCROLL, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnHScroll(UINT(LOWORD(w)), UINT(HIWORD(w)), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(l)))); return TRUE; }},
#define ON_WM_VSCROLL() {WM_VSCROLL, WM_VSCROLL, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnVScroll(UINT(LOWORD(w)), UINT(HIWORD(w)), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(l)))); return TRUE; }},
// In Win32 the low four bits of the command are used by the system. Mask them before comparing:
// 0xF012 & 0xFFF0 is 0xF010, SC_MOVE.
#define ON_WM_SYSCOMMAND() {WM_SYSCOMMAND, WM_SYSCOMMAND, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnSysCommand(UINT(w), l); return TRUE; }},
#define ON_WM_GETDLGCODE() {WM_GETDLGCODE, WM_GETDLGCODE, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; *r = LRESULT(self->OnGetDlgCode()); return TRUE; }},
#define ON_WM_NCHITTEST() {WM_NCHITTEST, WM_NCHITTEST, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; *r = self->OnNcHitTest(PointFromLParam(l)); return TRUE; }},
// lParam holds two values: the hit-test code in its low word and the mouse message in its high
// word. A TRUE result ends the search for a cursor, so return it only when the handler has set
// one.
#define ON_WM_SETCURSOR() {WM_SETCURSOR, WM_SETCURSOR, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; *r = self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(w)), UINT(LOWORD(DWORD_PTR(l))), UINT(HIWORD(DWORD_PTR(l)))); return TRUE; }},
// The point is in screen coordinates. When the menu is asked for by keyboard, Win32 sends (-1,
// -1), and the handler has to choose a place itself.
#define ON_WM_CONTEXTMENU() {WM_CONTEXTMENU, WM_CONTEXTMENU, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(w)), PointFromLParam(l)); return TRUE; }},
// The difference turns the message into the CTLCOLOR_* number: WM_CTLCOLORMSGBOX gives 0 and
// WM_CTLCOLORSTATIC, 0x138 - 0x132, gives 6. The row answers TRUE even for a null brush, whereas
// the reflected form then declines. The brush is used after the handler returns, so it must not be
// a local object that deletes it.
#define ON_WM_CTLCOLOR() {WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC, 0, 0, 0, AfxSig_Message, [](CCmdTarget* t, UINT m, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { auto* self = static_cast<ThisClass*>(t); (void)self; (void)m; (void)w; (void)l; (void)r; *r = LRESULT(self->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(w)), CWnd::FromHandle(reinterpret_cast<HWND>(l)), m - WM_CTLCOLORMSGBOX)); return TRUE; }},

// The window procedure of windows that a CWnd owns: hands the message to CWnd::WindowProc with
// the thread's current-message record set for Default().
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Offers a message to the window's and its parents' PreTranslateMessage, up to the top level.
BOOL WalkPreTranslateTree(MSG* msg);

// Pairs an object with a window handle. Messages come in through WindowProc and are offered to the
// map by OnWndMsg and the routing functions; most of the inline functions just pass m_hWnd to the
// global function of the same name. The object and its window have separate lifetimes: the object
// can exist before the window is created and after it is gone.
class CWnd : public CCmdTarget
{
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;
    // A copy would hold the same m_hWnd and m_pfnSuper, leaving two objects for one window.
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Both are written out because DECLARE_MESSAGE_MAP would add override, and CCmdTarget has no
    // GetMessageMap to override. This is where the virtual function begins.
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The window object of a handle: the permanent one, or a temporary one that lives as long as
    // the window.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    // Window objects that exist now, with or without a window, of every thread (for checks and
    // tests that the program's window objects do not pile up).
    static size_t LiveObjectCount();
    // Creation hook: the window object that asked for the window being created takes it over before
    // WM_NCCREATE (called by the window layer).
    static void AttachPendingWindow(HWND hwnd);

    // Null while the object has no window. The function reads a member, so the object pointer
    // itself must be valid.
    HWND GetSafeHwnd() const { return m_hWnd; }
    // Lets a CWnd be passed where an HWND is expected. It also means that testing a CWnd object as
    // a condition asks whether it has a handle.
    operator HWND() const { return m_hWnd; }

    // AttachPendingWindow ties the new window to this object before WM_NCCREATE, so m_hWnd can
    // already be used in the handlers of WM_CREATE and not only after this call returns.
    virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, void* context = nullptr);
    // idOrMenu follows the Win32 convention: the control id for a child window, a menu handle
    // otherwise.
    virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                          int cx, int cy, HWND parent, UINT_PTR idOrMenu, void* param = nullptr);
    // Not virtual, unlike the overload above. A derived class that declares any CreateEx hides
    // both, and needs a using declaration to keep the other one callable on it.
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, void* param = nullptr);
    virtual BOOL DestroyWindow();
    // Takes over a window that already exists, such as a control made from a dialog template. The
    // procedure it had is kept in m_pfnSuper, and UnsubclassWindow is the counterpart that ends
    // this.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    BOOL Attach(HWND hwnd);
    HWND Detach();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Whether the message was taken and what it returned are two separate answers, because 0 is a
    // perfectly good result of a handled message. Read *result only after TRUE.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Inside the class this name hides the global DefWindowProc, which has to be written with ::
    // there.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Reached through WalkPreTranslateTree, so a parent also sees messages addressed to its
    // children; msg->hwnd tells which window is meant.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // wParam has the id in its low word and the notification code in its high word; in Win32
    // lParam is the control's handle, or 0 for menus and accelerators.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A notification of this control that its parent reflects back to it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void PreSubclassWindow() {}
    // Empty here, so this hook frees nothing. A class whose objects are made with new and should
    // end with their window can delete itself in an override, after which no member may be
    // touched.
    virtual void PostNcDestroy() {}
    // Reached through ON_WM_DRAWITEM_REFLECT. Being virtual, an override further down is called
    // without a row of its own, unlike OnDrawItem.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    // The null brush makes ON_WM_CTLCOLOR_REFLECT answer FALSE, so a control that does not
    // override this leaves its colours to the parent.
    virtual HBRUSH CtlColor(CDC*, UINT) { return nullptr; }
    virtual void HScroll(UINT, UINT) {}

    // The default processing of the message being handled.
    LRESULT Default();
    // The record belongs to the calling thread and is set by AfxWndProc, so it is meaningful only
    // while a message is being handled.
    static const MSG* GetCurrentMessage();
    // Hands a parent notification to the control that sent it; TRUE when the control took it.
    static BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Returns before the message is handled; the BOOL only says whether it was queued. A pointer
    // in lParam must therefore not refer to a local variable of the caller, which is fine with
    // SendMessage.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    CWnd* GetDlgItem(int id) const;
    // Gives the bare handle without going through a window object. out must not be null; *out
    // becomes null when there is no such child.
    void GetDlgItem(int id, HWND* out) const { *out = ::GetDlgItem(m_hWnd, id); }
    // The :: in these wrappers is needed: without it the name would find the member itself, not
    // the window layer's function.
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int id);
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    CWnd* SetParent(CWnd* newParent);
    CWnd* GetWindow(UINT command) const;
    CWnd* GetNextWindow(UINT command = GW_HWNDNEXT) const { return GetWindow(command); }
    // FALSE for a null wnd. In Win32 deeper descendants count as children too, but a window is not
    // its own child.
    BOOL IsChild(const CWnd* wnd) const { return wnd && ::IsChild(m_hWnd, wnd->m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    // As in Win32, the result is the earlier state, nonzero if the window was disabled, and not a
    // sign of success. ShowWindow likewise tells whether the window was visible before.
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE) { ::MoveWindow(m_hWnd, x, y, cx, cy, repaint); }
    // Converts edges to a size: (10, 20, 110, 70) becomes position 10, 20 and size 100 by 50. rect
    // must not be null. For a child window the position is relative to the parent's client area.
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE)
    {
        ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    // Screen coordinates, while MoveWindow wants a child's position in its parent's client area.
    // Convert with the parent's ScreenToClient first: with the parent's client origin at (100,
    // 200), (110, 220, 210, 250) becomes (10, 20, 110, 50).
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
    void ClientToScreen(LPRECT rect) const;
    void MapWindowPoints(CWnd* to, LPRECT rect) const;
    void SetWindowText(LPCTSTR text) { ::SetWindowText(m_hWnd, text); }
    // maxCount includes the terminating zero, so longer text is cut to maxCount - 1 characters.
    // The CString overload needs no size from the caller.
    int GetWindowText(LPTSTR buffer, int maxCount) const { return ::GetWindowText(m_hWnd, buffer, maxCount); }
    void GetWindowText(CString& text) const { text = ::GetWindowTextString(m_hWnd); }
    // The terminating zero is not counted; a buffer for GetWindowText needs one more character.
    int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
    void SetDlgItemText(int id, LPCTSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
    int GetDlgItemText(int id, CString& text) const;
    // A returned 0 can be the number 0 or text that is no number. Pass translated when the
    // difference matters.
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    // With isSigned TRUE the bits are read as a signed number: UINT(-5), which is 4294967291, is
    // shown as -5. Pass FALSE for values above 2147483647.
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    // Without proc the timer arrives as WM_TIMER and so at OnTimer, given an ON_WM_TIMER row. Ids
    // count per window, and setting one that is in use replaces that timer. The result is 0 on
    // failure.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr) { return ::SetTimer(m_hWnd, id, elapseMs, proc); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    // Returns the window that had the capture before, not this one. Like the other results of
    // FromHandle, it may be a temporary object, so do not keep the pointer beyond the life of that
    // window.
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    // The null rectangle stands for the whole client area. This only marks it for painting;
    // UpdateWindow has the pending painting done at once.
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    // Unlike Invalidate, the default flags include RDW_UPDATENOW, so the painting happens before
    // the call returns and handlers run inside it.
    BOOL RedrawWindow(LPCRECT rect = nullptr, void* region = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, rect, region, flags);
    }
    // Styles are 32 bits wide but are read through a pointer-sized value. The cast drops the upper
    // half, so a style with the top bit set, such as WS_POPUP (0x80000000), compares correctly
    // even if it was sign-extended.
    DWORD GetStyle() const { return DWORD(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return DWORD(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    void SetRedraw(BOOL redraw = TRUE);
    // Asks whether the handle still names a window, which is more than m_hWnd being non-null.
    BOOL IsWindowHandle() const { return ::IsWindow(m_hWnd); }
    // Qt widget behind the window (for hosting Qt widgets in it).
    QWidget* GetWidget() const { return ::GetWindowWidget(m_hWnd); }

    // Default-processing handlers (the ON_WM_* entries call the most derived of these).
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // A derived class replaces one of these by declaring the same name and adding the ON_WM_* row
    // to its own map; without a row there or in a base that sees the new version, it is not
    // called. The parameters must accept what the row passes. Calling the CWnd version from the
    // new one keeps the default processing.
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnTimer(UINT_PTR nIDEvent);
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    void OnClose();
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnEnable(BOOL bEnable);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDblClk(UINT nFlags, CPoint point);
    void OnMButtonDown(UINT nFlags, CPoint point);
    void OnMButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnCaptureChanged(CWnd* pWnd);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // pScrollBar can stand for a control of another class; see ON_WM_HSCROLL before using it as
    // more than a CWnd.
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnSysCommand(UINT nID, LPARAM lParam);
    UINT OnGetDlgCode();
    LRESULT OnNcHitTest(CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnNcDestroy();

    // Menus (platform/win/Menu.h). The menu objects are temporary unless a CMenu is attached.
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);
    void DrawMenuBar();
    CMenu* GetSystemMenu(BOOL revert) const;
    // Default handlers of the menu messages (ON_WM_INITMENUPOPUP ... in Menu.h).
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnUnInitMenuPopup(CMenu* pPopupMenu, UINT nFlags);
    LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
    // Takes the bare menu handle, while the neighbouring handlers receive a CMenu*.
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    void OnEnterMenuLoop(BOOL bIsTrackPopupMenu);
    void OnExitMenuLoop(BOOL bIsTrackPopupMenu);

    // Null while there is no window. The inline wrappers pass it on unchecked, and some Win32
    // functions give a null handle a meaning of its own: InvalidateRect then redraws all windows.
    // Tie a handle to the object through the functions above and not by assigning this member.
    HWND m_hWnd = nullptr;

protected:
    // The procedure the window had before this object subclassed it (the class's own).
    WNDPROC m_pfnSuper = nullptr;

private:
    // Lets the function that disposes of temporary objects reach the private flag below.
    friend void DeleteTempWnd(CWnd*);
    // False by default, so objects the program declares or creates itself count as permanent.
    bool m_bTemporary = false;
    // One search serves the different kinds of dispatch: the parameters mirror a row's nSig, nCode
    // and id range, and result is what a handler receives as r.
    BOOL FindInMap(UINT message, WPARAM wParam, LPARAM lParam, int sigFrom, int sigTo, UINT code, UINT id,
                   LRESULT* result);
};

// The scroll bar window class; the trackbar reports through its parent's OnHScroll too.
class CScrollBar : public CWnd
{
};
