/*
 * Ties C++ window objects to window handles and turns the messages a window gets into calls of
 * message map handlers. CreateEx or SubclassWindow puts AfxWndProc in place of the window's
 * procedure and keeps the old one in m_pfnSuper. From then on a message runs through AfxWndProc,
 * WindowProc and OnWndMsg into the maps, and what no handler takes goes on to the old procedure.
 * The thread's current message record links these steps: Default and ReflectLastMsg read the
 * message from it, so they only make sense while a message is being handled. WM_NCDESTROY ends the
 * tie, and many of the other methods are thin calls into the window layer.
 */
#include "platform/win/Wnd.h"

#include "platform/win/WindowInternal.h"

#include <QScreen>
#include <QGuiApplication>

#include <atomic>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {
// The object whose window is being created on this thread: set by CreateEx, taken by
// AttachPendingWindow. It is per thread so that two threads creating windows at once don't take
// each other's object.
thread_local CWnd* t_pendingAttach = nullptr;
// Counts temporary objects from FromHandle too, since they run the same constructor; atomic
// because objects may be made on several threads.
std::atomic<size_t> g_liveObjects{0};
} // namespace

// Frees an object made by FromHandle. The handle is cleared first, so no destructor can act on a
// window the object never owned.
void DeleteTempWnd(CWnd* wnd)
{
    wnd->m_hWnd = nullptr;
    delete wnd;
}

// The root of the map chain. The entry with a null pfn ends FindInMap's inner loop, and the null
// base map pointer ends its outer one.
const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::CWnd()
{
    // Set again by each constructor, which is cheap and guarantees that the window layer knows the
    // deleter before FromHandle can store a temporary object.
    winlayer::SetTempWndDeleter(&DeleteTempWnd);
    ++g_liveObjects;
}

size_t CWnd::LiveObjectCount() { return g_liveObjects.load(); }

// Destroys the window too when this is its permanent object. A temporary object, or one already
// detached, leaves the window alone.
CWnd::~CWnd()
{
    --g_liveObjects;
    if (m_bTemporary || !m_hWnd)
        return;
    HWND h = m_hWnd;
    if (::IsWindow(h) && winlayer::PermanentWnd(h) == this) {
        // The derived parts are gone: the window ends under its class's own procedure.
        if (m_pfnSuper)
            ::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        // Must come before DestroyWindow: the messages sent during destruction would otherwise
        // find this half-destroyed object through AfxWndProc.
        winlayer::SetPermanentWnd(h, nullptr);
        m_hWnd = nullptr;
        ::DestroyWindow(h);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return winlayer::PermanentWnd(hwnd); }

// Answers null for a handle that is no window, else the permanent object, else a temporary one. A
// temporary object receives no messages, because AfxWndProc looks up permanent objects only.
CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!::IsWindow(hwnd))
        return nullptr;
    if (CWnd* w = winlayer::PermanentWnd(hwnd))
        return w;
    // A reference into the window's record, so the object made below is stored there and later
    // calls for the same window answer the same pointer.
    CWnd*& temp = winlayer::TempWnd(hwnd);
    if (!temp) {
        temp = new CWnd;
        temp->m_bTemporary = true;
        temp->m_hWnd = hwnd;
    }
    return temp;
}

// Binds a newly created window to the object CreateEx left waiting on this thread; does nothing
// when none waits, as for a window created without a CWnd.
void CWnd::AttachPendingWindow(HWND hwnd)
{
    CWnd* wnd = t_pendingAttach;
    if (!wnd)
        return;
    // Cleared before PreSubclassWindow runs, so that a window created inside that call is not
    // bound to this object as well.
    t_pendingAttach = nullptr;
    wnd->m_hWnd = hwnd;
    winlayer::SetPermanentWnd(hwnd, wnd);
    wnd->m_pfnSuper = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // With AfxWndProc as its own predecessor, DefWindowProc would call back into AfxWndProc
    // without end; null sends the message to ::DefWindowProc instead.
    if (wnd->m_pfnSuper == &AfxWndProc)
        wnd->m_pfnSuper = nullptr;
    wnd->PreSubclassWindow();
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* context)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* param)
{
    // Turns the rectangle's edges into a size: left 10, right 110 gives a width of 100. A null
    // parent object becomes a null parent handle.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, id, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int cx,
                    int cy, HWND parent, UINT_PTR idOrMenu, void* param)
{
    // An object holds one window at a time; a second creation is refused rather than losing the
    // first handle.
    if (m_hWnd)
        return FALSE;
    t_pendingAttach = this;
    HWND h = ::CreateWindowEx(exStyle, className, windowName, style, x, y, cx, cy, parent, idOrMenu, param);
    // Still set when creation ended before the window was bound. Left in place, it would bind this
    // object to the next window created on the thread.
    if (t_pendingAttach == this)
        t_pendingAttach = nullptr;
    return h ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// Takes over an existing window. PreSubclassWindow runs with the handle already set but the old
// procedure still installed, unlike in AttachPendingWindow, where the procedure is exchanged
// first.
BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!Attach(hwnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (old != &AfxWndProc)
        m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND item = parent ? ::GetDlgItem(parent->m_hWnd, int(id)) : nullptr;
    return item ? SubclassWindow(item) : FALSE;
}

// Gives the window back its earlier procedure and lets go of it without destroying it; the caller
// gets the handle. The procedure has to be restored before Detach clears m_hWnd.
HWND CWnd::UnsubclassWindow()
{
    if (!m_hWnd)
        return nullptr;
    if (m_pfnSuper)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// Keeps the pairing one to one: fails when this object already has a window, the handle is stale
// or the window has another permanent object. The window procedure is not changed here.
BOOL CWnd::Attach(HWND hwnd)
{
    if (m_hWnd || !::IsWindow(hwnd) || winlayer::PermanentWnd(hwnd))
        return FALSE;
    m_hWnd = hwnd;
    winlayer::SetPermanentWnd(hwnd, this);
    return TRUE;
}

// The check against the record keeps a temporary object from removing the window's permanent one.
HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h && winlayer::PermanentWnd(h) == this)
        winlayer::SetPermanentWnd(h, nullptr);
    m_hWnd = nullptr;
    return h;
}

// The procedure of windows tied to a CWnd. It publishes the message in the thread's record, where
// Default, GetCurrentMessage and ReflectLastMsg find it.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = winlayer::PermanentWnd(hwnd);
    if (!wnd)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    MSG* cur = GetCurrentMessageRecord();
    // Handlers send messages themselves, and each nested call overwrites the record. Restoring the
    // copy lets the outer handler's later Default still see its own message.
    const MSG saved = *cur;
    cur->hwnd = hwnd;
    cur->message = message;
    cur->wParam = wParam;
    cur->lParam = lParam;
    // The object may delete itself while handling WM_NCDESTROY, so wnd must not be used after this
    // call.
    const LRESULT r = wnd->WindowProc(message, wParam, lParam);
    *cur = saved;
    return r;
}

// Offers a message to the permanent objects from the target window upwards until one takes it.
// Windows without such an object are skipped, not a reason to stop.
BOOL WalkPreTranslateTree(MSG* msg)
{
    HWND h = static_cast<HWND>(msg->hwnd);
    while (::IsWindow(h)) {
        if (CWnd* wnd = winlayer::PermanentWnd(h))
            if (wnd->PreTranslateMessage(msg))
                return TRUE;
        // A window without WS_CHILD is asked first and then ends the walk, so a dialog's messages
        // are not offered to the window that owns it.
        if (!(::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD))
            break;
        h = ::GetParent(h);
    }
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// Goes to the procedure that was there before subclassing, so a control keeps its own behaviour;
// without one, to the layer's general default.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Repeats the message as it arrived, not as a handler changed it: new values given to the
// arguments of a base class handler have no effect here.
LRESULT CWnd::Default()
{
    const MSG* m = GetCurrentMessage();
    return DefWindowProc(m->message, m->wParam, m->lParam);
}

const MSG* CWnd::GetCurrentMessage() { return GetCurrentMessageRecord(); }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Searches from the most derived class's map to the base maps, so a derived handler is asked
// first. sigFrom and sigTo limit the kinds of entry considered; code and id count only for
// commands, notifications and command updates.
BOOL CWnd::FindInMap(UINT message, WPARAM wParam, LPARAM lParam, int sigFrom, int sigTo, UINT code, UINT id,
                     LRESULT* result)
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e) {
            if (e->nSig < sigFrom || e->nSig > sigTo)
                continue;
            if (message < e->nMessage || message > e->nLastMessage)
                continue;
            if (e->nSig == AfxSig_Command || e->nSig == AfxSig_Notify || e->nSig == AfxSig_CmdUI) {
                // Ids match as an inclusive range: an entry with nID 100 and nLastID 110 takes 105
                // and 110, but not 111.
                if (e->nCode != code || id < e->nID || id > e->nLastID)
                    continue;
            } else if (e->nSig == AfxSig_ReflectCommand || e->nSig == AfxSig_ReflectNotify) {
                // A reflected entry sits in the control's own class, so the id is not compared and
                // callers pass 0.
                if (e->nCode != code)
                    continue;
            }
            // A handler that answers FALSE doesn't end the search; later entries and base class
            // maps still get their chance.
            if (e->pfn(this, message, wParam, lParam, result))
                return TRUE;
        }
    }
    return FALSE;
}

// Commands and notifications have their own virtual routes. Other messages try the map first, and
// only then the built-in handling below. FALSE tells WindowProc to run the default.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT r = 0;
    BOOL handled = FALSE;
    if (message == WM_COMMAND) {
        handled = OnCommand(wParam, lParam);
    } else if (message == WM_NOTIFY) {
        handled = OnNotify(wParam, lParam, &r);
    } else {
        handled = FindInMap(message, wParam, lParam, AfxSig_Message, AfxSig_Message, 0, 0, &r);
        if (!handled) {
            switch (message) {
            // Reached only if no map entry took the message. A handler that does take it has to
            // call CWnd::OnNcDestroy, or the object stays tied to a dead window.
            case WM_NCDESTROY: OnNcDestroy(); handled = TRUE; break;
            case WM_DRAWITEM: {
                auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
                // For a menu item hwndItem holds a menu handle, not a window, so it must not be
                // looked up as a control.
                if (dis && dis->CtlType != ODT_MENU && ReflectLastMsg(dis->hwndItem, &r))
                    handled = TRUE;
                else if (winlayer::DrawMenuItemDefault(dis)) {
                    handled = TRUE;
                    r = TRUE;
                }
                break;
            }
            case WM_MEASUREITEM:
                if (winlayer::MeasureMenuItemDefault(m_hWnd, reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam))) {
                    handled = TRUE;
                    r = TRUE;
                    break;
                }
                // An item no menu took ends unhandled: the test below excludes WM_MEASUREITEM
                // because its lParam points to a structure and is not a window handle.
                [[fallthrough]];
            case WM_HSCROLL:
            case WM_VSCROLL:
                // lParam is null when the window's own scroll bar sent the message; then there is
                // no control to reflect it to.
                if (lParam && message != WM_MEASUREITEM && ReflectLastMsg(reinterpret_cast<HWND>(lParam), &r))
                    handled = TRUE;
                break;
            default:
                // These messages carry the control's handle in lParam, and the brush the control
                // answers becomes the result.
                if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC &&
                    ReflectLastMsg(reinterpret_cast<HWND>(lParam), &r))
                    handled = TRUE;
                break;
            }
        }
    }
    // The caller's result is written only for a handled message, so WindowProc's value is
    // otherwise replaced by the default's.
    if (handled && result)
        *result = r;
    return handled;
}

// Offers the parent's current message to the control it came from. The message is read from the
// record, so this works only while the parent is handling it, and only for a control with a
// permanent object.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result)
{
    CWnd* wnd = winlayer::PermanentWnd(child);
    if (!wnd)
        return FALSE;
    const MSG* m = GetCurrentMessage();
    LRESULT r = 0;
    // A direct call, not a sent message: the record keeps the parent's message, and Default inside
    // a reflected handler passes that message to the control's old procedure.
    const BOOL taken = wnd->OnChildNotify(m->message, m->wParam, m->lParam, &r);
    if (taken && result)
        *result = r;
    return taken;
}

// Runs on the control's object and searches its map for reflected entries only, so its ordinary
// handlers for the same message number are not called by mistake.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND)
        return FindInMap(WM_COMMAND, wParam, lParam, AfxSig_ReflectCommand, AfxSig_ReflectCommand, HIWORD(wParam), 0,
                         result);
    if (message == WM_NOTIFY) {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        return nm && FindInMap(WM_NOTIFY, wParam, lParam, AfxSig_ReflectNotify, AfxSig_ReflectNotify, nm->code, 0, result);
    }
    return FindInMap(message, wParam, lParam, AfxSig_ReflectMessage, AfxSig_ReflectMessage, 0, 0, result);
}

// The control gets the first chance, then this window's map. A wParam of 0x00010065 means code 1
// from id 101. Menu commands have a null lParam and skip the control.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND control = reinterpret_cast<HWND>(lParam);
    LRESULT r = 0;
    if (control && ReflectLastMsg(control, &r))
        return TRUE;
    return FindInMap(WM_COMMAND, wParam, lParam, AfxSig_Command, AfxSig_Command, HIWORD(wParam), LOWORD(wParam), &r);
}

BOOL CCmdTarget::OnCmdMsg(UINT, int, void*, void*) { return FALSE; }

// Routes a command or an update request by id, without a window message. With pHandlerInfo set
// nothing is called; the answer only tells whether a matching entry exists.
BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    const bool update = nCode == CN_UPDATE_COMMAND_UI;
    const int sig = update ? AfxSig_CmdUI : AfxSig_Command;
    const UINT code = update ? UINT(CN_UPDATE_COMMAND_UI) : UINT(nCode);
    if (pHandlerInfo) {
        // Only the question whether the map has a handler.
        for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
            for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e)
                if (e->nSig == sig && e->nMessage == WM_COMMAND && e->nCode == code && nID >= e->nID && nID <= e->nLastID)
                    return TRUE;
        return FALSE;
    }
    LRESULT r = 0;
    // The update code is matched through the separate code argument, so the high word stays 0.
    // pExtra reaches the handler as lParam.
    const WPARAM w = MAKEWPARAM(nID, update ? 0 : nCode);
    return FindInMap(WM_COMMAND, w, reinterpret_cast<LPARAM>(pExtra), sig, sig, code, nID, &r);
}

// Like OnCommand, the sending control comes first, then this window's map by code and idFrom. A
// null lParam counts as not handled.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    if (!nm)
        return FALSE;
    if (nm->hwndFrom && ReflectLastMsg(nm->hwndFrom, result))
        return TRUE;
    return FindInMap(WM_NOTIFY, wParam, lParam, AfxSig_Notify, AfxSig_Notify, nm->code, UINT(nm->idFrom), result);
}

// The window's last message. The old procedure sees it first, while the object is still attached;
// PostNcDestroy comes last because an override may delete the object.
void CWnd::OnNcDestroy()
{
    Default();
    // The old procedure goes back only if AfxWndProc is still the installed one; a procedure put
    // on top later is not overwritten.
    if (m_hWnd && m_pfnSuper && ::IsWindow(m_hWnd) &&
        ::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AfxWndProc))
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    Detach();
    PostNcDestroy();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis)
{
    // A menu item is drawn by the permanent CMenu of its menu; a control's by the control.
    if (dis && dis->CtlType == ODT_MENU) {
        if (!winlayer::DrawMenuItemDefault(dis))
            Default();
        return;
    }
    // OnWndMsg reflects only what the map didn't take. An override in the map that calls this base
    // version therefore gets the reflection from here.
    if (!(dis && ReflectLastMsg(dis->hwndItem)))
        Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT mis)
{
    // A menu item is measured by the permanent CMenu of the menu holding it (the menu being
    // tracked for this window, its menu bar or its system menu).
    if (!winlayer::MeasureMenuItemDefault(m_hWnd, mis))
        Default();
}

// bar is null for the window's own scroll bar; that case, and a control that doesn't take the
// message, end in Default.
void CWnd::OnHScroll(UINT, UINT, CScrollBar* bar)
{
    if (!(bar && ReflectLastMsg(bar->m_hWnd)))
        Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* bar)
{
    if (!(bar && ReflectLastMsg(bar->m_hWnd)))
        Default();
}

// The control's answer is a brush handle carried in an LRESULT, hence the cast; without an answer
// the default brush is used.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT)
{
    LRESULT r = 0;
    if (wnd && ReflectLastMsg(wnd->m_hWnd, &r))
        return reinterpret_cast<HBRUSH>(r);
    return reinterpret_cast<HBRUSH>(Default());
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(::GetDlgItem(m_hWnd, id), message, wParam, lParam);
}

// Like the other lookups below, goes through FromHandle: null if there is no such window, a
// temporary object if the window has no CWnd of its own.
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

int CWnd::SetDlgCtrlID(int id) { return int(::SetWindowLongPtr(m_hWnd, GWL_ID, id)); }

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }

CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetTopLevelWindow(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* newParent) { return FromHandle(::SetParent(m_hWnd, newParent ? newParent->m_hWnd : nullptr)); }

CWnd* CWnd::GetWindow(UINT command) const { return FromHandle(::GetWindow(m_hWnd, command)); }

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    HWND after = insertAfter ? insertAfter->m_hWnd : HWND_TOP;
    if (insertAfter == reinterpret_cast<const CWnd*>(1))
        after = HWND_BOTTOM;
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}

// Converts the two corners separately and writes the result back into the caller's rectangle.
void CWnd::ScreenToClient(LPRECT rect) const
{
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    ::ScreenToClient(m_hWnd, &a);
    ::ScreenToClient(m_hWnd, &b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ClientToScreen(LPRECT rect) const
{
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    ::ClientToScreen(m_hWnd, &a);
    ::ClientToScreen(m_hWnd, &b);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

// Treats the RECT as two consecutive POINTs, left/top and right/bottom, hence the count of 2. A
// null target means screen coordinates.
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

// A missing control gives an empty text and length 0, the same as an empty control.
int CWnd::GetDlgItemText(int id, CString& text) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    text = item ? ::GetWindowTextString(item) : CString();
    return text.GetLength();
}

// Reads leading decimal digits: "12 mm" gives 12. Empty text, or a negative number when isSigned
// is FALSE, fails with 0, so only translated tells a failure from a real 0. A signed -5 comes back
// as a UINT to be cast to int.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    CString text;
    GetDlgItemText(id, text);
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    const bool ok = end && end != text.c_str() && (isSigned || v >= 0);
    if (translated)
        *translated = ok ? TRUE : FALSE;
    return ok ? UINT(v) : 0;
}

// The same bits print differently: 4294967295 becomes "-1" when isSigned is set.
void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    CString text;
    if (isSigned)
        text.Format("%d", int(value));
    else
        text.Format("%u", value);
    SetDlgItemText(id, text);
}

void CWnd::CheckDlgButton(int id, UINT check) { SendDlgItemMessage(id, 0x00F1 /*BM_SETCHECK*/, check, 0); }

UINT CWnd::IsDlgButtonChecked(int id) const { return UINT(SendDlgItemMessage(id, 0x00F0 /*BM_GETCHECK*/, 0, 0)); }

// Sets each id from firstId to lastId, both included; a checkId outside that range leaves the
// whole group unchecked.
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(id, id == checkId ? 1 : 0);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = GetStyle();
    // Removal comes first, so a bit in both masks ends up set: style 6, remove 2, add 1 gives 5.
    // FALSE means that nothing changed, not that the call failed.
    const DWORD updated = (style & ~remove) | add;
    if (style == updated)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_STYLE, LONG_PTR(updated));
    // Moves and resizes nothing; it only passes on the caller's flags, such as SWP_FRAMECHANGED,
    // so the window can react to the new style.
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

// Works as ModifyStyle does, on the extended style.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = GetExStyle();
    const DWORD updated = (style & ~remove) | add;
    if (style == updated)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, LONG_PTR(updated));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

// Centres over the given window, else over the owner, else in the primary screen's available area.
void CWnd::CenterWindow(CWnd* alternateOwner)
{
    CRect me;
    GetWindowRect(&me);
    CRect area;
    CWnd* ref = alternateOwner ? alternateOwner : GetOwner();
    if (ref)
        ref->GetWindowRect(&area);
    else if (auto* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        // QRect's right and bottom are the last pixels inside, while a RECT's edges lie one past
        // them, hence the + 1.
        area = CRect(g.left(), g.top(), g.right() + 1, g.bottom() + 1);
    }
    // With an area from 0 to 1920 and a window 400 wide, x is 760. A window wider than the area
    // gets a negative offset and sticks out on both sides.
    const int x = area.left + (area.Width() - me.Width()) / 2;
    const int y = area.top + (area.Height() - me.Height()) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    // A null font object sends a null handle.
    SendMessage(WM_SETFONT, WPARAM(reinterpret_cast<std::uintptr_t>(font ? static_cast<HFONT>(*font) : nullptr)), redraw);
}

CFont* CWnd::GetFont() const
{
    auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    return font ? CFont::FromHandle(font) : nullptr;
}

void CWnd::SetRedraw(BOOL redraw)
{
    // Switches the Qt widget's updates directly; no message is sent, so a handler in the map
    // doesn't see the change.
    if (QWidget* w = GetWidget())
        w->setUpdatesEnabled(redraw != FALSE);
}

// This and the handlers below ignore their arguments, as Default takes the message from the
// record. An override calls them to run the old procedure, and they must run during that message.
int CWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return int(Default());
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnPaint()
{
    Default();
}

// The answer tells whether the background was erased; pDC is not used because the record's wParam
// already carries the device context.
BOOL CWnd::OnEraseBkgnd(CDC* pDC)
{
    return BOOL(Default());
}

void CWnd::OnTimer(UINT_PTR nIDEvent)
{
    Default();
}

void CWnd::OnSize(UINT nType, int cx, int cy)
{
    Default();
}

void CWnd::OnMove(int x, int y)
{
    Default();
}

void CWnd::OnClose()
{
    Default();
}

void CWnd::OnShowWindow(BOOL bShow, UINT nStatus)
{
    Default();
}

void CWnd::OnSetFocus(CWnd* pOldWnd)
{
    Default();
}

void CWnd::OnKillFocus(CWnd* pNewWnd)
{
    Default();
}

void CWnd::OnEnable(BOOL bEnable)
{
    Default();
}

// The default gets the coordinates packed in the recorded lParam, so an adjusted point doesn't
// reach it.
void CWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    Default();
}

void CWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    Default();
}

void CWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    Default();
}

void CWnd::OnRButtonUp(UINT nFlags, CPoint point)
{
    Default();
}

void CWnd::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    Default();
}

void CWnd::OnMButtonDown(UINT nFlags, CPoint point)
{
    Default();
}

void CWnd::OnMButtonUp(UINT nFlags, CPoint point)
{
    Default();
}

void CWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    Default();
}

void CWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    Default();
}

void CWnd::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    Default();
}

void CWnd::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    Default();
}

void CWnd::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    Default();
}

void CWnd::OnCaptureChanged(CWnd* pWnd)
{
    Default();
}

void CWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    Default();
}

UINT CWnd::OnGetDlgCode()
{
    return UINT(Default());
}

// Returns the old procedure's hit code unchanged; an override can call this first and replace only
// the codes it cares about.
LRESULT CWnd::OnNcHitTest(CPoint point)
{
    return Default();
}

BOOL CWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    return BOOL(Default());
}

void CWnd::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    Default();
}
