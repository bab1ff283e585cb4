/*
 * Builds dialogs from a DialogTemplate, moves the keyboard focus between their controls and runs
 * the modal loop. CreateDialogIndirectParam creates a "#32770" window, whose DefDlgProc attaches a
 * DialogState on WM_NCCREATE; that state carries the default button and the last focus between
 * messages. Key messages pass from CDialog::PreTranslateMessage to IsDialogMessage, which turns
 * them into focus moves or WM_COMMAND. OnOK and OnCancel end in EndDialog, which for a modal
 * dialog only sets the flag that the loop in DoModal watches; DoModal then destroys the window
 * itself.
 */
#include "platform/win/Dialog.h"

#include "platform/WinApp.h"
#include "platform/win/WindowInternal.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

constexpr UINT BM_GETCHECK_ = 0x00F0;
constexpr UINT BM_CLICK_ = 0x00F5;
// High word of a DM_GETDEFID reply that carries an id. DefDlgProc packs it and the Return handling
// in IsDialogMessage tests it, so a plain 0 reads as "no default".
constexpr LRESULT DC_HASDEFID = 0x534B;

// Lives in the window object's control slot, which owns it, so a pointer to it must not be used
// once the window is gone.
struct DialogState : ControlState
{
    // The default button: the template's default push button, or one set with DM_SETDEFID; 0 for
    // none, when Return takes IDOK.
    int defId = 0;
    // Set while Return's command is being sent: a default-button command nobody handles then
    // takes the dialog's OK step.
    bool returnPressed = false;
    // The control that gets the focus when the dialog window itself receives it. The control can
    // be destroyed meanwhile, so WM_SETFOCUS tests the handle before using it.
    HWND lastFocus = nullptr;
    // Kept after creation so that MapDialogRect scales with the same units as the template's
    // controls.
    DialogBaseUnits units;
};

// Null when the handle has no window object or its control is of another kind, so callers test the
// result.
DialogState* dialogState(HWND h)
{
    auto* wo = winlayer::Get(h);
    return wo ? dynamic_cast<DialogState*>(wo->control.get()) : nullptr;
}

// Modifiers handed in through SetLastKeyModifiers; they count as held in GetKeyState until the
// next call replaces them.
Qt::KeyboardModifiers g_keyModifiers;

bool usableTabItem(HWND h)
{
    const auto style = DWORD(GetWindowLongPtr(h, GWL_STYLE));
    // The style bit speaks for the control alone; IsWindowVisible also covers a control inside a
    // hidden parent.
    return (style & WS_VISIBLE) && !(style & WS_DISABLED) && IsWindowVisible(h);
}

// The dialog's controls in z-order (template order), descending into nested control parents.
void collectControls(HWND parent, std::vector<HWND>& out)
{
    auto* wo = winlayer::Get(parent);
    if (!wo)
        return;
    for (HWND c : wo->children) {
        out.push_back(c);
        // A container is listed before its own controls, so the list is depth first, and Tab
        // follows that order.
        if ((c->exStyle & WS_EX_CONTROLPARENT) || c->className == "#32770")
            collectControls(c, out);
    }
}

// Asks the control for its dialog code instead of looking at its class, so a custom control that
// answers DLGC_RADIOBUTTON counts too.
bool isChoiceButton(HWND h) { return h && (SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON); }

// Where a control stands among its siblings (tab order) and where its group begins: the nearest
// sibling at or before it that starts a group (WS_GROUP), or the first sibling. Null when the
// control is not among its parent's children.
const std::vector<HWND>* groupPlace(HWND control, std::size_t& index, std::size_t& first)
{
    auto* wo = winlayer::Get(GetParent(control));
    if (!wo)
        return nullptr;
    const auto& sib = wo->children;
    auto it = std::find(sib.begin(), sib.end(), control);
    if (it == sib.end())
        return nullptr;
    // Both outputs are written only from here on, so a caller must check for null before reading
    // them. With WS_GROUP on siblings 0 and 3, a control at 4 gives index 4 and first 3. The
    // returned list is the parent's live one and is valid only while its children don't change.
    index = first = std::size_t(it - sib.begin());
    while (first > 0 && !(sib[first]->style & WS_GROUP))
        --first;
    return &sib;
}

// The first item of the group a control belongs to.
HWND groupStart(HWND control)
{
    std::size_t index = 0, first = 0;
    const std::vector<HWND>* sib = groupPlace(control, index, first);
    return sib ? (*sib)[first] : nullptr;
}

// Two choice buttons of one group: Tab treats the group as one stop.
bool sameChoiceGroup(HWND a, HWND b)
{
    return isChoiceButton(a) && isChoiceButton(b) && GetParent(a) == GetParent(b) && groupStart(a) == groupStart(b);
}


} // namespace

// Knows the five keys below and reports others as up. Only the high bit is set, with no toggle
// state in the low bit; as a short the result is negative when the key is down.
short GetKeyState(int virtualKey)
{
    Qt::KeyboardModifiers mods = g_keyModifiers | QGuiApplication::keyboardModifiers();
    bool down = false;
    switch (virtualKey) {
    case VK_SHIFT: down = mods & Qt::ShiftModifier; break;
    case VK_CONTROL: down = mods & Qt::ControlModifier; break;
    case VK_MENU: down = mods & Qt::AltModifier; break;
    case VK_LBUTTON: down = QGuiApplication::mouseButtons() & Qt::LeftButton; break;
    case VK_RBUTTON: down = QGuiApplication::mouseButtons() & Qt::RightButton; break;
    default: break;
    }
    return down ? short(0x8000) : short(0);
}

void SetLastKeyModifiers(Qt::KeyboardModifiers mods) { g_keyModifiers = mods; }

// Works once creation has stored the units, which happens before the controls are made and
// WM_INITDIALOG is sent. On FALSE the rectangle is left as it was.
BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    DialogState* st = dialogState(dialog);
    if (!st || !rect)
        return FALSE;
    *rect = ::MapDialogRect(CRect(rect), st->units);
    return TRUE;
}

// With attach, the window is created through that object's CreateEx, so it is tied to the object
// from the start. Returns null if creation fails or if a handler destroys the dialog on the way.
HWND CreateDialogIndirectParam(const DialogTemplate& tpl, HWND parent, CWnd* attach, LPARAM initParam)
{
    const DialogBaseUnits u = GetDialogBaseUnits(tpl);
    const QFont font = DialogFont(tpl);
    const bool child = (tpl.style & WS_CHILD) != 0;
    int x = DluToPixelX(tpl.x, u), y = DluToPixelY(tpl.y, u);
    const int cx = DluToPixelX(tpl.cx, u), cy = DluToPixelY(tpl.cy, u);
    // A popup's template position is relative to the owner's top-level window and becomes a screen
    // position: an x of 30 pixels with the owner at 200 gives 230. A child keeps its position
    // relative to the parent.
    if (!child && parent) {
        RECT pr;
        GetWindowRect(GetTopLevelWindow(parent), &pr);
        x += pr.left;
        y += pr.top;
    }
    // The window stays hidden until its controls exist and WM_INITDIALOG has run; the template's
    // own visible bit is applied at the end.
    const DWORD style = tpl.style & ~WS_VISIBLE;
    HWND h = nullptr;
    if (attach) {
        if (!attach->CreateEx(tpl.exStyle, "#32770", tpl.caption, style, x, y, cx, cy, parent, 0, nullptr))
            return nullptr;
        h = attach->m_hWnd;
    } else {
        h = CreateWindowEx(tpl.exStyle, "#32770", tpl.caption, style, x, y, cx, cy, parent, 0, nullptr);
    }
    if (!h)
        return nullptr;
    // The template sizes the client area: a window with a non-client area of its own grows around it.
    if (GetWindowOuterWidget(h) != GetWindowWidget(h)) {
        RECT outer, client;
        GetWindowRect(h, &outer);
        GetClientRect(h, &client);
        // The difference between outer and client size is the frame. For a cx of 300 with an outer
        // width of 300 and a client width of 284, the new width is 300 + 300 - 284 = 316.
        SetWindowPos(h, nullptr, 0, 0, cx + (outer.right - outer.left) - client.right,
                     cy + (outer.bottom - outer.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (auto* st = dialogState(h))
        st->units = u;
    if (QWidget* w = GetWindowWidget(h))
        w->setFont(font);
    HWND firstTab = nullptr;
    for (const auto& c : tpl.controls) {
        const int px = DluToPixelX(c.x, u), py = DluToPixelY(c.y, u);
        const int pcx = DluToPixelX(c.cx, u), pcy = DluToPixelY(c.cy, u);
        HWND item = CreateWindowEx(c.exStyle, c.className, c.text, c.style | WS_CHILD, px, py, pcx, pcy, h,
                                   UINT_PTR(c.id), nullptr);
        // Judged by the template's styles, because the dialog is still hidden and visibility can't
        // be asked yet.
        if (item && !firstTab && (c.style & WS_TABSTOP) && !(c.style & WS_DISABLED))
            firstTab = item;
        // Creating a control can run handlers that destroy the dialog, and then the remaining
        // controls would have no parent.
        if (!IsWindow(h))
            return nullptr;
        // The template's default push button is the dialog's default: Return presses it, even after
        // an in-house control took the item over and restyled it.
        if (item && (SendMessage(item, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            if (auto* st = dialogState(h); st && st->defId == 0)
                st->defId = int(c.id);
    }
    if (!firstTab)
        firstTab = GetNextDlgTabItem(h, nullptr, FALSE);
    // A nonzero answer asks for the focus to go to firstTab; zero means the handler has placed it.
    // The handler may also have destroyed the dialog or that control, hence the two IsWindow tests
    // that follow.
    const LRESULT setFocus = SendMessage(h, WM_INITDIALOG, WPARAM(firstTab), initParam);
    if (!IsWindow(h))
        return nullptr;
    if (setFocus && firstTab && IsWindow(firstTab)) {
        SetFocus(firstTab);
        if (auto* st = dialogState(h))
            st->lastFocus = firstTab;
    }
    if (tpl.style & WS_VISIBLE)
        ShowWindow(h, SW_SHOWNORMAL);
    return h;
}

// A null control, or one outside the dialog, yields the first tab stop, or the last when going
// back. Null means the dialog has no usable stop.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> all;
    collectControls(dialog, all);
    std::vector<HWND> tabs;
    for (HWND c : all)
        if ((GetWindowLongPtr(c, GWL_STYLE) & WS_TABSTOP) && usableTabItem(c))
            tabs.push_back(c);
    if (tabs.empty())
        return nullptr;
    auto it = std::find(all.begin(), all.end(), control);
    if (it == all.end())
        return previous ? tabs.back() : tabs.front();
    // Walk the z-order from the control, wrapping around, to the next tab stop.
    const std::size_t start = std::size_t(it - all.begin());
    const std::size_t n = all.size();
    // Adding n before subtracting keeps the unsigned index from wrapping below zero: with 5
    // controls, going back from 0 gives (0 + 5 - 1) % 5 = 4. The last step, n, lands on the
    // control itself, so a lone tab stop is its own neighbour.
    for (std::size_t step = 1; step <= n; ++step) {
        const std::size_t i = previous ? (start + n - step) % n : (start + step) % n;
        HWND c = all[i];
        if ((GetWindowLongPtr(c, GWL_STYLE) & WS_TABSTOP) && usableTabItem(c))
            return c;
    }
    return control;
}

// Moves among direct siblings only, unlike the Tab search, and ignores WS_TABSTOP. Null means the
// control isn't inside the dialog.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::size_t index = 0, first = 0;
    const std::vector<HWND>* siblings = IsChild(dialog, control) ? groupPlace(control, index, first) : nullptr;
    if (!siblings)
        return nullptr;
    const auto& sib = *siblings;
    // The group runs from an item with WS_GROUP up to the next one.
    std::size_t last = index;
    while (last + 1 < sib.size() && !(sib[last + 1]->style & WS_GROUP))
        ++last;
    const std::size_t n = last - first + 1;
    const std::size_t pos = index - first;
    // Wraps within the group: for siblings 3 to 5, n is 3, and going forward from 5 (pos 2) gives
    // 3 + (2 + 1) % 3 = 3.
    for (std::size_t step = 1; step <= n; ++step) {
        const std::size_t i = first + (previous ? (pos + n - step) % n : (pos + step) % n);
        if (usableTabItem(sib[i]))
            return sib[i];
    }
    return control;
}

// TRUE means the message is used up and must not be dispatched as well; FALSE leaves it to normal
// handling.
BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    if (!msg || !IsWindow(dialog))
        return FALSE;
    HWND h = static_cast<HWND>(msg->hwnd);
    if (h != dialog && !IsChild(dialog, h))
        return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_CHAR)
        return FALSE;
    // The control is asked afresh for each message and is given the message itself, so its answer
    // can depend on the key.
    const UINT code = UINT(SendMessage(h, WM_GETDLGCODE, msg->wParam, LPARAM(msg)));
    if (code & DLGC_WANTALLKEYS)
        return FALSE;
    const UINT vk = UINT(msg->wParam);
    // Here wParam holds a character, not a key code. A tab is passed on only if the control wants
    // Tab, matching the key-down branch.
    if (msg->message == WM_CHAR) {
        // The characters of the navigation keys were handled with their key-down.
        return (vk == '\t' && !(code & DLGC_WANTTAB)) || vk == '\r' || vk == 0x1B;
    }
    switch (vk) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB)
            return FALSE;
        const BOOL back = (GetKeyState(VK_SHIFT) & 0x8000) ? TRUE : FALSE;
        // With the focus on the dialog itself there is no starting control, and null makes the
        // search begin at an end of the tab order.
        HWND from = h == dialog ? nullptr : h;
        HWND next = GetNextDlgTabItem(dialog, from, back);
        // A group of radio buttons is one stop, whichever of its buttons carry WS_TABSTOP: Tab
        // from a choice leaves the group (the arrow keys move within it).
        for (HWND walked = next; from && next && next != from && sameChoiceGroup(from, next);) {
            next = GetNextDlgTabItem(dialog, next, back);
            // Back at the first stop found, so the walk has gone full circle. This ends the loop
            // when `from` has no WS_TABSTOP and therefore never comes up as a stop.
            if (next == walked)
                break;
        }
        // Tabbing into a group of radio buttons lands on the checked one.
        if (next && isChoiceButton(next) && !SendMessage(next, BM_GETCHECK_, 0, 0)) {
            // Goes once round the group and ends on returning to next; if no button is checked,
            // the focus goes to the stop already found.
            for (HWND r = GetNextDlgGroupItem(dialog, next, FALSE); r && r != next; r = GetNextDlgGroupItem(dialog, r, FALSE))
                if (isChoiceButton(r) && SendMessage(r, BM_GETCHECK_, 0, 0)) {
                    next = r;
                    break;
                }
        }
        if (next) {
            SetFocus(next);
            if (auto* st = dialogState(dialog))
                st->lastFocus = next;
        }
        return TRUE;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS || h == dialog)
            return FALSE;
        HWND next = GetNextDlgGroupItem(dialog, h, vk == VK_LEFT || vk == VK_UP);
        if (next && next != h) {
            SetFocus(next);
            // The dialog comes back to it after another window had the focus.
            if (auto* st = dialogState(dialog))
                st->lastFocus = next;
            // Arrowing onto a radio button also clicks it, so the selection follows the focus;
            // other controls only take the focus.
            if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
                SendMessage(next, BM_CLICK_, 0, 0);
        }
        return TRUE;
    }
    case VK_RETURN: {
        int id;
        HWND button;
        // A focused push button comes before the default one: Return on a focused Cancel button
        // sends IDCANCEL even when OK is the default.
        if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsWindowEnabled(h)) {
            id = GetDlgCtrlID(h);
            button = h;
        } else {
            const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
            // With a default of 5 the reply's high word matches and id becomes 5; a reply of 0
            // falls back to IDOK.
            id = HIWORD(DWORD_PTR(def)) == DC_HASDEFID ? LOWORD(DWORD_PTR(def)) : IDOK;
            button = GetDlgItem(dialog, id);
            // A disabled default button swallows Return instead of letting the command through. A
            // missing button doesn't stop it: the command is then sent with a null handle.
            if (button && !IsWindowEnabled(button))
                return TRUE;
        }
        DialogState* st = dialogState(dialog);
        // The command may run a nested loop in which Return is pressed again; only the call that
        // set the flag clears it.
        const bool outer = st && !st->returnPressed;
        if (outer)
            st->returnPressed = true;
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(button));
        // The command may have destroyed the dialog and its state, so the state is looked up
        // again.
        if (outer && (st = dialogState(dialog)) != nullptr)
            st->returnPressed = false;
        return TRUE;
    }
    case VK_ESCAPE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        // A disabled Cancel button blocks Escape, while a dialog without one still gets IDCANCEL.
        if (cancel && !IsWindowEnabled(cancel))
            return TRUE;
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(cancel));
        return TRUE;
    }
    default: return FALSE;
    }
}

LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_NCCREATE has attached the state, so the cases below test it before use.
    DialogState* st = dialogState(hwnd);
    switch (message) {
    case WM_NCCREATE:
        if (auto* wo = winlayer::Get(hwnd); wo && !wo->control)
            wo->control = std::make_unique<DialogState>();
        return DefWindowProc(hwnd, message, wParam, lParam);
    case DM_GETDEFID: return st && st->defId ? MAKELRESULT(st->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (st)
            st->defId = int(wParam);
        return TRUE;
    case WM_CLOSE:
        // Closing a dialog is a Cancel.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(hwnd, IDCANCEL)));
        return 0;
    case WM_SETFOCUS: {
        // The remembered control may have been destroyed or moved to another parent; the first tab
        // stop then takes its place.
        HWND target = (st && IsWindow(st->lastFocus) && IsChild(hwnd, st->lastFocus)) ? st->lastFocus
                                                                                      : GetNextDlgTabItem(hwnd, nullptr, FALSE);
        if (target)
            SetFocus(target);
        return 0;
    }
    case WM_NEXTDLGCTL: {
        // lParam selects the meaning of wParam: nonzero makes it the handle of the target, zero
        // makes it a direction, where nonzero goes back.
        HWND target = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(hwnd, GetFocus(), wParam ? TRUE : FALSE);
        if (target && IsChild(hwnd, target)) {
            SetFocus(target);
            if (st)
                st->lastFocus = target;
        }
        return 0;
    }
    // The returnPressed test keeps a mouse click on the default button from also running OnOK.
    // With a default of 100, Return sends command 100, and if that arrives here unhandled the
    // dialog is accepted.
    case WM_COMMAND:
        // Return pressed the default button and the dialog has no handler for that button's
        // command (an in-house button tells its own click message only): the dialog's OK step
        // answers Return, as it did before the template named a default.
        if (st && st->returnPressed && HIWORD(wParam) == BN_CLICKED && st->defId != 0 &&
            int(LOWORD(wParam)) == st->defId && st->defId != IDOK && st->defId != IDCANCEL)
            if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd)))
                dialog->OnOK();
        return 0;
    case WM_GETDLGCODE: return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void RegisterDialogClass()
{
    WindowClassInfo info;
    info.name = "#32770";
    info.proc = &DefDlgProc;
    RegisterWindowClass(info);
}

// FALSE tells the caller to leave its loop because of WM_QUIT. Without a thread object, one call
// handles at most one queued message, and waits only when the queue is empty.
BOOL PumpOneMessage()
{
    if (CWinThread* thread = AfxGetThread())
        return thread->PumpMessage();
    // A thread without a thread object (a test's main thread): Qt's events and our queue.
    MSG msg;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (::PeekMessage(&msg, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            return FALSE;
        // Translation comes first so that a dialog can claim navigation keys before they reach a
        // control. A message without a window, such as the WM_NULL from EndDialog, is not
        // dispatched.
        if (!PreTranslateWindowMessage(&msg) && msg.hwnd)
            ::DispatchMessage(&msg);
        return TRUE;
    }
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    else
        WaitForThreadMessage(INFINITE);
    return TRUE;
}

// Escape and WM_CLOSE are both turned into an IDCANCEL command, so they reach OnCancel the same
// way as a Cancel button.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_nIDTemplate(templateId), m_pParentWnd(parent)
{
}

CDialog::CDialog(LPCTSTR templateName, CWnd* parent) : m_pParentWnd(parent)
{
    const auto value = reinterpret_cast<std::uintptr_t>(templateName);
    // A value up to 0xFFFF is an id packed into the pointer and must not be read as a string.
    if (value <= 0xFFFF) {
        m_nIDTemplate = UINT(value);
    } else {
        m_strTemplateName = templateName;
        // Both "#102" and "102" give id 102; a name that doesn't start with digits gives 0.
        const char* s = templateName[0] == '#' ? templateName + 1 : templateName;
        m_nIDTemplate = UINT(std::strtoul(s, nullptr, 10));
    }
    m_nIDHelp = m_nIDTemplate;
}

CDialog::~CDialog()
{
    // Destroys the window only while the handle still maps to this object, so a window that now
    // belongs to another object is left alone.
    if (m_hWnd && ::IsWindow(m_hWnd) && winlayer::PermanentWnd(m_hWnd) == this)
        DestroyWindow();
}

// A template given directly comes before one looked up by id.
const DialogTemplate* CDialog::FindTemplate() const
{
    return m_lpDialogTemplate ? m_lpDialogTemplate : FindDialogTemplate(m_nIDTemplate);
}

BOOL CDialog::InitModalIndirect(const DialogTemplate* tpl, CWnd* parent)
{
    // Only the pointer is kept, so the template has to live until DoModal has made its copy.
    m_lpDialogTemplate = tpl;
    if (parent)
        m_pParentWnd = parent;
    return tpl != nullptr;
}

// Returns the value passed to EndDialog, or -1 if there is no template, a window already exists,
// creation fails or WM_QUIT arrives.
INT_PTR CDialog::DoModal()
{
    const DialogTemplate* tpl = FindTemplate();
    if (!tpl || m_hWnd)
        return -1;
    HWND owner = m_pParentWnd ? ::GetTopLevelWindow(m_pParentWnd->m_hWnd) : ::GetActiveWindow();
    if (owner == nullptr && AfxGetApp())
        owner = nullptr;
    // An owner that is already disabled, say by another modal dialog, must not be enabled when
    // this one closes.
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    // The control that has the keyboard gets it back when the dialog closes (disabling the owner
    // takes the focus from it).
    const KeyboardReturn keyboard;
    if (disableOwner)
        ::EnableWindow(owner, FALSE);
    m_bModal = true;
    // Reset before creation, since OnInitDialog may already call EndDialog; the loop is then
    // skipped and the result kept.
    m_bEndModal = false;
    m_nModalResult = -1;
    // Works on a copy, so clearing WS_CHILD doesn't alter a template that others may use.
    DialogTemplate popup = *tpl;
    popup.style &= ~WS_CHILD;
    if (CreateDialogIndirectParam(popup, owner, this) && m_hWnd) {
        keyboard.Opened(m_hWnd);
        if (!m_bEndModal) {
            // Shown when the loop starts, wherever the dialog placed itself while hidden.
            if (!IsWindowVisible())
                ShowWindow(SW_SHOWNORMAL);
            // Also ends when the window is destroyed without EndDialog; the result is then still
            // -1.
            while (!m_bEndModal && m_hWnd) {
                if (!PumpOneMessage()) {
                    // WM_QUIT ends the modal loop with -1; the quit goes on to the outer loop.
                    const int code = AfxGetThread() ? AfxGetThread()->m_nExitCode : 0;
                    ::PostQuitMessage(code);
                    m_nModalResult = -1;
                    break;
                }
            }
        }
    }
    m_bModal = false;
    // The owner is enabled before the dialog goes away; otherwise Windows couldn't activate it and
    // would pick another window.
    if (disableOwner)
        ::EnableWindow(owner, TRUE);
    // Saved because GiveBack needs the handle after the window has been destroyed.
    const HWND closed = m_hWnd;
    if (m_hWnd) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        DestroyWindow();
    }
    if (owner && ::IsWindow(owner))
        ::SetActiveWindow(owner);
    keyboard.GiveBack(closed);
    return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    // A help id set earlier, for instance by the constructor, is kept.
    if (!m_nIDHelp)
        m_nIDHelp = templateId;
    return CreateIndirect(FindDialogTemplate(templateId), parent);
}

BOOL CDialog::Create(LPCTSTR templateName, CWnd* parent)
{
    // A windowless temporary that lends its constructor's parsing of names and packed ids.
    CDialog probe(templateName);
    return Create(probe.m_nIDTemplate, parent);
}

// Modeless creation: returns at once, and the window stays hidden unless the template has
// WS_VISIBLE or a handler shows it. Fails if this object already has a window.
BOOL CDialog::CreateIndirect(const DialogTemplate* tpl, CWnd* parent)
{
    if (!tpl || m_hWnd)
        return FALSE;
    if (parent)
        m_pParentWnd = parent;
    m_lpDialogTemplate = tpl;
    return CreateDialogIndirectParam(*tpl, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, this) && m_hWnd ? TRUE : FALSE;
}

// Doesn't destroy the window. For a modal dialog DoModal does that after its loop; a modeless one
// is only hidden, and destroying it is left to its owner.
void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    if (m_bModal) {
        m_bEndModal = true;
        // The loop may be asleep waiting for a message; this empty one wakes it so that it sees
        // the flag.
        if (auto* thread = AfxGetThread())
            ::PostThreadMessage(thread->m_nThreadID, WM_NULL, 0, 0);
    } else if (m_hWnd) {
        ShowWindow(SW_HIDE);
    }
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

// Fills the controls from the members. TRUE lets the first tab stop take the focus; an override
// that sets the focus itself returns FALSE.
BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// TRUE moves data from the controls to the members, FALSE the other way; DoDataExchange reads the
// direction from dx.
BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx;
    dx.m_bSaveAndValidate = saveAndValidate;
    dx.m_pDlgWnd = this;
    DoDataExchange(&dx);
    return TRUE;
}

// Runs before dispatch, so navigation keys are taken here and don't reach the focused control.
BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR)
        return ::IsDialogMessage(m_hWnd, msg);
    return FALSE;
}

void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
// The final 1 marks wParam as a handle; NextDlgCtrl and PrevDlgCtrl pass 0 there and a direction
// in wParam.
void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control)
        ::SendMessage(m_hWnd, WM_NEXTDLGCTL, WPARAM(control->m_hWnd), 1);
}
void CDialog::SetDefID(UINT id) { ::SendMessage(m_hWnd, DM_SETDEFID, id, 0); }
// Returns the whole reply, not just the id: a default of 5 gives 0x534B0005, so the caller takes
// the low word. 0 means no default.
DWORD CDialog::GetDefID() const { return DWORD(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }
