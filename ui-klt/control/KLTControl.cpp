/*
 * Common behaviour of a control object that works through a separate window, m_pWindow: fonts,
 * colours, texts, number and date formats, tool tip and shared bitmaps. Setters store a value and
 * usually end in Refresh, which invalidates the window once it exists; GetColor and GetFont choose
 * between own, ambient and palette values at the time of the call. A control reaches a dialog
 * through SubclassPlaceholder, which takes over the template's window, or ReplacePlaceholder,
 * which creates a new one in its place. DoPropExchange runs stored properties through the same
 * setters. Bitmap calls go to the thread's cache and need AddBitmap for the id first.
 */
#include "ui-klt/control/KLTControl.h"

#include "ui-klt/core/UiCharSet.h"
#include "platform/gdi/DC.h"
#include "platform/win/PaintDC.h"
#include "ui-klt/control/KLTBitmapCache.h"
#include "ui-klt/core/KLTLocalization.h"
#include "ui-klt/core/KLTUtil.h"

#include <QDate>
#include <QString>

#include <cstring>

namespace {
void setFaceName(LOGFONT& font, const char* face)
{
    std::memset(font.lfFaceName, 0, sizeof(font.lfFaceName));
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
}

LOGFONT ambientFont(LONG height)
{
    LOGFONT f;
    f.lfHeight = height;
    f.lfWeight = FW_NORMAL;
    f.lfCharSet = UiCharSet;
    f.lfPitchAndFamily = FF_SWISS | DEFAULT_PITCH;
    setFaceName(f, "Arial");
    return f;
}

// A private copy of a separator kept in a buffer that lives as long as the control, so that the
// number format can point into it.
char* keepBuffer(CString& s)
{
    // GetBuffer is not followed by ReleaseBuffer, as the pointer is kept. The string must not be
    // changed afterwards, since that may move the buffer.
    const int n = s.GetLength();
    return s.GetBuffer(n + 1);
}
} // namespace

// The length counts UTF-16 units, not characters or bytes: a character outside the basic plane
// counts as 2. The caller owns the result and frees it with SysFreeString.
BSTR KLTAllocSysString(const CString& text)
{
    const QString q = text.ToQString();
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(q.utf16()), UINT(q.size()));
}

CString KLTFromSysString(BSTR text)
{
    if (!text)
        return CString();
    return CString::FromQString(QString::fromUtf16(text, qsizetype(SysStringLen(text))));
}

// The four PX functions answer FALSE for a null px and leave value as it was, so callers can go on
// with what they passed in.
BOOL PX_Bool(CPropExchange* px, const char* name, BOOL& value, BOOL defaultValue)
{
    return px ? px->ExchangeBool(name, value, defaultValue) : FALSE;
}
BOOL PX_Long(CPropExchange* px, const char* name, long& value, long defaultValue)
{
    return px ? px->ExchangeLong(name, value, defaultValue) : FALSE;
}
BOOL PX_Color(CPropExchange* px, const char* name, COLORREF& value, COLORREF defaultValue)
{
    return px ? px->ExchangeColor(name, value, defaultValue) : FALSE;
}
BOOL PX_String(CPropExchange* px, const char* name, CString& value, const CString& defaultValue)
{
    return px ? px->ExchangeString(name, value, defaultValue) : FALSE;
}

// A negative height asks for the character height, a positive one for the whole cell, so -12 and
// 14 are measured differently.
CKLTAmbient::CKLTAmbient() : m_controlFont(ambientFont(-12)), m_tipFont(ambientFont(14)) {}

// ---- construction ----

CKLTControl::CKLTControl(CWnd* window) : m_pWindow(window)
{
    if (!m_pWindow)
        KLTTrace("");
    // The control's own window does not exist yet, so the tool tip is a top-level window.
    if (!m_toolTip.Create(m_pWindow && m_pWindow->m_hWnd ? m_pWindow : nullptr))
        KLTTrace("");
    m_ownFont = LOGFONT();
    m_pAmbient = new CKLTAmbient;
    m_toolTip.Activate(FALSE);
    m_toolTip.SetTipBkColor(KLT_TOOLTIP_BACKCOLOR);
    m_toolTip.SetTipTextColor(KLT_TOOLTIP_TEXTCOLOR);
    LOGFONT tip;
    m_pAmbient->GetTipFont(&tip);
    // WM_SETFONT does not hand the font over: the tool tip goes on using the handle, so the font
    // is a member and not a local.
    if (m_toolTipFont.CreateFontIndirect(&tip) && m_toolTip.m_hWnd)
        m_toolTip.SendMessage(WM_SETFONT, WPARAM(HFONT(m_toolTipFont)), TRUE);

    m_pLocalization = new CKLTLocalization;
    m_decimalSeparator = m_pLocalization->GetDecimalSeparator();
    m_thousandSeparator = m_pLocalization->GetThousandSeparator();
    m_numberFormat.NumDigits = UINT(m_pLocalization->GetDigits());
    m_numberFormat.LeadingZero = 0;
    m_numberFormat.Grouping = UINT(m_pLocalization->GetGrouping());
    // The format points into the two separator members, which must therefore not be assigned again
    // while m_numberFormat is in use.
    m_numberFormat.lpDecimalSep = keepBuffer(m_decimalSeparator);
    m_numberFormat.lpThousandSep = keepBuffer(m_thousandSeparator);
    m_numberFormat.NegativeOrder = UINT(m_pLocalization->GetNegativeOrder());
}

CKLTControl::~CKLTControl()
{
    delete m_pAmbient;
    m_pAmbient = nullptr;
    delete m_pLocalization;
    m_pLocalization = nullptr;
    // The tool tip window goes here, while m_toolTipFont still exists; members are destroyed only
    // after this body.
    if (m_toolTip.m_hWnd)
        m_toolTip.DestroyWindow();
}

// ---- properties ----

BOOL CKLTControl::GetUseAmbientFont() { return m_bUseAmbientFont; }
void CKLTControl::SetUseAmbientFont(BOOL use)
{
    if (m_bUseAmbientFont == use)
        return;
    m_bUseAmbientFont = use;
    Refresh();
}
BOOL CKLTControl::GetUseAmbientForeColor() { return m_bUseAmbientForeColor; }
void CKLTControl::SetUseAmbientForeColor(BOOL use)
{
    if (m_bUseAmbientForeColor == use)
        return;
    m_bUseAmbientForeColor = use;
    Refresh();
}
BOOL CKLTControl::GetUseAmbientBackColor() { return m_bUseAmbientBackColor; }
void CKLTControl::SetUseAmbientBackColor(BOOL use)
{
    if (m_bUseAmbientBackColor == use)
        return;
    m_bUseAmbientBackColor = use;
    Refresh();
}
void CKLTControl::SetAmbientBackColor(COLORREF color)
{
    m_ambientBackColor = color;
    Refresh();
}
void CKLTControl::SetAmbientForeColor(COLORREF color)
{
    m_ambientForeColor = color;
    Refresh();
}
void CKLTControl::SetAmbientFont(CFont* font)
{
    LOGFONT lf;
    if (font && font->GetLogFont(&lf))
        m_pAmbient->SetControlFont(&lf);
    else
        KLTTrace("");
    Refresh();
}
// Keeps the description and not the CFont, so the caller may destroy the font after the call.
// GetFont answers it only while the ambient font is off.
void CKLTControl::SetFont(CFont* font)
{
    LOGFONT lf;
    if (!font || !font->GetLogFont(&lf)) {
        KLTTrace("");
        return;
    }
    m_ownFont = lf;
    Refresh();
}
void CKLTControl::SetFont(int height, const char* face, int weight)
{
    // Every negative height becomes -8, so -12 and -20 give the same size; 0 and positive heights
    // pass unchanged.
    m_ownFont.lfHeight = height < 0 ? -8 : height;
    m_ownFont.lfWeight = weight;
    m_ownFont.lfCharSet = UiCharSet;
    m_ownFont.lfPitchAndFamily = FF_SWISS | DEFAULT_PITCH;
    setFaceName(m_ownFont, face ? face : "Arial");
    Refresh();
}
// Only a TRUE force moves the focus. It also marks the focus as forced, and ShouldShowFocus then
// shows it whatever the focus mode, until an ODA_FOCUS action has used the mark up.
void CKLTControl::SetFocus(BOOL force)
{
    m_bFocusForced = force;
    if (force && m_pWindow && IsCreated())
        m_pWindow->SetFocus();
}
const CString& CKLTControl::GetTextRef() { return m_text; }
COLORREF CKLTControl::GetForeColor() { return m_foreColor; }
void CKLTControl::SetForeColor(COLORREF color)
{
    m_foreColor = color;
    Refresh();
}
COLORREF CKLTControl::GetBackColor() { return m_backColor; }
void CKLTControl::SetBackColor(COLORREF color)
{
    m_backColor = color;
    Refresh();
}
BOOL CKLTControl::GetContainerValidate() { return m_bContainerValidate; }
void CKLTControl::SetContainerValidate(BOOL validate) { m_bContainerValidate = validate; }
BOOL CKLTControl::GetEnabled() { return m_bEnabled; }
void CKLTControl::SetEnabled(BOOL enabled)
{
    m_bEnabled = enabled;
    EnableWindow(enabled);
    Refresh();
}
COLORREF CKLTControl::GetKeyingColor() { return m_keyingColor; }
void CKLTControl::SetKeyingColor(COLORREF color)
{
    m_keyingColor = color;
    Refresh();
}
int CKLTControl::GetUseFocus() { return m_useFocus; }
void CKLTControl::SetUseFocus(int mode)
{
    if (mode < 0 || mode > 2)
        KLTTrace("");
    m_useFocus = mode;
    Refresh();
}

// Decides whether a drawing action shows the focus mark. The decision is kept in m_bFocusShown, so
// an action that is neither focus nor select, such as a whole redraw, repeats the last one. The
// answer is TRUE only when the window or one of its children also has the focus at that moment.
BOOL CKLTControl::ShouldShowFocus(int itemAction, BOOL suppress)
{
    if (m_bFocusForced) {
        m_bFocusShown = TRUE;
        if (itemAction == int(ODA_FOCUS))
            m_bFocusForced = FALSE;
    } else if (itemAction == int(ODA_FOCUS) || itemAction == int(ODA_SELECT)) {
        switch (m_useFocus) {
        case 0: m_bFocusShown = FALSE; break;
        // Mode 1 shows the mark for a focus change alone: a select, or a TRUE suppress, hides it.
        // Mode 0 hides and mode 2 shows it for both actions.
        case 1: m_bFocusShown = (itemAction == int(ODA_FOCUS) && !suppress) ? TRUE : FALSE; break;
        case 2: m_bFocusShown = TRUE; break;
        default: break;
        }
    }
    return (m_bFocusShown && HasFocus()) ? TRUE : FALSE;
}

BOOL CKLTControl::HasFocus()
{
    if (!IsCreated())
        return FALSE;
    const HWND focus = ::GetFocus();
    if (!focus)
        return FALSE;
    return (focus == m_pWindow->m_hWnd || ::IsChild(m_pWindow->m_hWnd, focus)) ? TRUE : FALSE;
}

BSTR CKLTControl::GetToolTip() { return KLTAllocSysString(m_toolTipText); }

void CKLTControl::SetToolTip(const char* text)
{
    m_toolTipText = text ? text : "";
    if (m_toolTipText.IsEmpty()) {
        m_toolTip.DelTool(m_pWindow, 0);
        m_toolTip.Activate(FALSE);
        return;
    }
    // The tool is known by the window and id 0, which have to be the same in AddTool,
    // UpdateTipText and DelTool. It is entered with a callback placeholder and receives its real
    // text from the next call.
    m_toolTip.AddTool(m_pWindow, LPSTR_TEXTCALLBACK, nullptr, 0);
    m_toolTip.UpdateTipText(m_toolTipText.c_str(), m_pWindow, 0);
    m_toolTip.Activate(TRUE);
}

BOOL CKLTControl::GetUsePalette() { return m_bUsePalette; }
void CKLTControl::SetUsePalette(BOOL use)
{
    m_bUsePalette = use;
    Refresh();
}
BOOL CKLTControl::GetBuildInactiveFromActivePalette() { return m_bBuildInactiveFromActive; }
void CKLTControl::SetBuildInactiveFromActivePalette(BOOL build)
{
    m_bBuildInactiveFromActive = build;
    Refresh();
}
BOOL CKLTControl::GetBuildDisabledFromActivePalette() { return m_bBuildDisabledFromActive; }
void CKLTControl::SetBuildDisabledFromActivePalette(BOOL build)
{
    m_bBuildDisabledFromActive = build;
    Refresh();
}
BOOL CKLTControl::GetSingleLine() { return m_bSingleLine; }
void CKLTControl::SetSingleLine(BOOL singleLine)
{
    m_bSingleLine = singleLine;
    Refresh();
}
long CKLTControl::GetStringId() { return 0; }
void CKLTControl::SetStringId(long) {}
void CKLTControl::SetProperty276(BOOL readOnly)
{
    m_bReadOnly = readOnly;
    Refresh();
}
BOOL CKLTControl::GetProperty276() { return m_bReadOnly; }
BOOL CKLTControl::GetRedrawControl() { return m_bRedrawControl; }
void CKLTControl::SetRedrawControl(BOOL redraw)
{
    // Stored before Refresh: switching redraw on thus paints the changes made while it was off,
    // and switching it off invalidates nothing.
    m_bRedrawControl = redraw;
    Refresh();
}

// ---- the window ----

BOOL CKLTControl::SetZOrder(CWnd* after, CWnd* before)
{
    // SetWindowPos puts a window behind the one named: first this control behind the window
    // "after", then the window "before" behind this control. Null neighbours are skipped; with
    // neither given the answer is TRUE, with both the second call decides it.
    BOOL result = TRUE;
    if (after) {
        result = m_pWindow->SetWindowPos(after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        if (!result)
            KLTTrace("");
    }
    if (before) {
        result = before->SetWindowPos(m_pWindow, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        if (!result)
            KLTTrace("");
    }
    return result;
}

BOOL CKLTControl::SetStyles(const DWORD& style, const DWORD& exStyle)
{
    // The control id is read first and set again at the end, so that the parent still finds the
    // control under it after the styles were cleared and replaced.
    const int id = m_pWindow->GetDlgCtrlID();
    m_pWindow->ModifyStyle(0xFFFFFFFF, 0);
    m_pWindow->ModifyStyle(0, style);
    m_pWindow->ModifyStyleEx(0xFFFFFFFF, 0);
    m_pWindow->ModifyStyleEx(0, exStyle);
    m_pWindow->SetDlgCtrlID(id);
    return TRUE;
}

void CKLTControl::SetPalette(int group, std::vector<COLORREF> colors)
{
    // Group 0 is the active palette, 1 the inactive and 2 the disabled one; another number is
    // reported and the colours are dropped.
    switch (group) {
    case 0: m_activePalette = std::move(colors); break;
    case 1: m_inactivePalette = std::move(colors); break;
    case 2: m_disabledPalette = std::move(colors); break;
    default: KLTTrace(""); break;
    }
    Refresh();
}

void CKLTControl::SetText(const char* text)
{
    m_text = text ? text : "";
    Refresh();
}

BSTR CKLTControl::GetText() { return KLTAllocSysString(m_text); }

void CKLTControl::DoPropExchange(CPropExchange* px)
{
    BOOL ok = TRUE;
    // Each property keeps its current value when the loaded set lacks its name.
    auto exBool = [&](const char* name, BOOL (CKLTControl::*get)(), void (CKLTControl::*set)(BOOL)) {
        // The current value serves as both value and default; with a null px the setter simply
        // gets it back.
        BOOL v = (this->*get)();
        // The &= evaluates the exchange even after an earlier failure, so one bad property does
        // not keep the rest from being exchanged.
        ok &= PX_Bool(px, name, v, v) ? TRUE : FALSE;
        (this->*set)(v);
    };
    exBool("UseAmbientFont", &CKLTControl::GetUseAmbientFont, &CKLTControl::SetUseAmbientFont);
    exBool("UseAmbientForeColor", &CKLTControl::GetUseAmbientForeColor, &CKLTControl::SetUseAmbientForeColor);
    exBool("UseAmbientBackColor", &CKLTControl::GetUseAmbientBackColor, &CKLTControl::SetUseAmbientBackColor);
    exBool("ContainerValidate", &CKLTControl::GetContainerValidate, &CKLTControl::SetContainerValidate);
    exBool("Enabled", &CKLTControl::GetEnabled, &CKLTControl::SetEnabled);
    exBool("UsePalette", &CKLTControl::GetUsePalette, &CKLTControl::SetUsePalette);
    exBool("BuildInactiveFromActivePalette", &CKLTControl::GetBuildInactiveFromActivePalette,
           &CKLTControl::SetBuildInactiveFromActivePalette);
    exBool("BuildDisabledFromActivePalette", &CKLTControl::GetBuildDisabledFromActivePalette,
           &CKLTControl::SetBuildDisabledFromActivePalette);
    exBool("RedrawControl", &CKLTControl::GetRedrawControl, &CKLTControl::SetRedrawControl);
    long stringId = GetStringId();
    ok &= PX_Long(px, "StringId", stringId, 0) ? TRUE : FALSE;
    SetStringId(stringId);
    long useFocus = GetUseFocus();
    ok &= PX_Long(px, "UseFocus", useFocus, useFocus) ? TRUE : FALSE;
    SetUseFocus(int(useFocus));
    auto exColor = [&](const char* name, COLORREF (CKLTControl::*get)(), void (CKLTControl::*set)(COLORREF)) {
        COLORREF c = (this->*get)();
        ok &= PX_Color(px, name, c, c) ? TRUE : FALSE;
        (this->*set)(c);
    };
    exColor("KeyingColor", &CKLTControl::GetKeyingColor, &CKLTControl::SetKeyingColor);
    exColor("BackColor", &CKLTControl::GetBackColor, &CKLTControl::SetBackColor);
    exColor("ForeColor", &CKLTControl::GetForeColor, &CKLTControl::SetForeColor);
    CString tip = m_toolTipText;
    ok &= PX_String(px, "ToolTip", tip, tip) ? TRUE : FALSE;
    SetToolTip(tip.c_str());
    CString text = m_text;
    ok &= PX_String(px, "Text", text, text) ? TRUE : FALSE;
    SetText(text.c_str());
    if (!ok)
        KLTTrace("");
}

void CKLTControl::Refresh()
{
    if (IsCreated() && m_bRedrawControl)
        m_pWindow->Invalidate(TRUE);
}

BOOL CKLTControl::CheckPlaceholder(UINT id, CWnd* parent, CString className)
{
    if (!parent) {
        KLTTrace("");
        return FALSE;
    }
    const HWND item = ::GetDlgItem(parent->m_hWnd, int(id));
    if (!item)
        return FALSE;
    // Room for 19 characters and the terminator; GetClassName cuts longer names, so className can
    // match only up to that length.
    char name[20] = {};
    ::GetClassName(item, name, int(sizeof(name)));
    return className == CString(name) ? TRUE : FALSE;
}

void CKLTControl::MoveWindow(const CRect& rect)
{
    if (m_pWindow)
        m_pWindow->MoveWindow(&rect, TRUE);
}
void CKLTControl::GetClientRect(CRect* rect)
{
    if (m_pWindow && rect)
        m_pWindow->GetClientRect(rect);
}
void CKLTControl::GetWindowRect(CRect* rect)
{
    if (m_pWindow && rect)
        m_pWindow->GetWindowRect(rect);
}
BOOL CKLTControl::ShowWindow(int command) { return m_pWindow ? m_pWindow->ShowWindow(command) : FALSE; }

// Finds out whether the text is too wide for the control. The answer is -1 when it fits or cannot
// be measured, with the strings left empty; otherwise it is the control id, with the whole text in
// full and the longest part that fits in fitting.
int CKLTControl::FitText(CString* full, CString* fitting, int margin)
{
    if (full)
        full->Empty();
    if (fitting)
        fitting->Empty();
    if (!IsCreated() || !full || !fitting)
        return -1;
    // GetText returns an owned BSTR; the unique_ptr frees it at the end of this statement, after
    // the text was copied.
    const CString text = KLTFromSysString(std::unique_ptr<OLECHAR, void (*)(BSTR)>(GetText(), SysFreeString).get());
    CClientDC dc(m_pWindow);
    LOGFONT lf;
    CFont font;
    font.CreateFontIndirect(GetFont(&lf));
    CFont* old = dc.SelectObject(&font);
    CRect client;
    m_pWindow->GetClientRect(&client);
    // The margin counts on both sides: a client width of 100 with margin 5 leaves 90.
    const int room = client.Width() - 2 * margin;
    int answer = -1;
    // A text exactly as wide as the room still fits whole, while a cut part must be narrower than
    // the room.
    if (dc.GetTextExtent(text).cx > room) {
        answer = m_pWindow->GetDlgCtrlID();
        *full = text;
        // Longest leading part narrower than the room, by whole characters (UTF-8 aware).
        const QString q = text.ToQString();
        for (qsizetype n = q.size(); n > 0; --n) {
            const CString part = CString::FromQString(q.left(n));
            if (dc.GetTextExtent(part).cx < room) {
                *fitting = part;
                break;
            }
        }
    }
    // The old font goes back first, because the local font is destroyed while the dc still exists,
    // and a font must not be deleted while selected.
    dc.SelectObject(old);
    return answer;
}

// Takes over the existing window, so its position, id and order stay. A wrong class is reported
// but does not stop it, and since the answer is TRUE on each path, failures show only through
// KLTTrace.
BOOL CKLTControl::SubclassPlaceholder(UINT id, CWnd* parent, CString className)
{
    if (!parent) {
        KLTTrace("");
        return TRUE;
    }
    const HWND item = ::GetDlgItem(parent->m_hWnd, int(id));
    if (!item) {
        KLTTrace("");
        return TRUE;
    }
    if (!CheckPlaceholder(id, parent, className))
        KLTTrace("");
    if (!m_pWindow || !m_pWindow->SubclassWindow(item))
        KLTTrace("");
    return TRUE;
}

// Gives the new window the id, rectangle, visibility, enabled state and place in the order of the
// dialog item. The item is destroyed last, after all of this was read from it, and the result of
// that is the answer; the early FALSE answers leave it in place.
BOOL CKLTControl::ReplacePlaceholder(UINT id, CWnd* parent, CString className)
{
    if (!parent) {
        KLTTrace("");
        return FALSE;
    }
    // A placeholder of another class means the template and the control disagree; the control
    // is not put there (a wrong window in the dialog would be worse than a missing one).
    if (!CheckPlaceholder(id, parent, className)) {
        KLTTrace("");
        return FALSE;
    }
    CWnd* item = parent->GetDlgItem(int(id));
    if (!item) {
        KLTTrace("");
        return FALSE;
    }
    CRect rect;
    item->GetWindowRect(&rect);
    // GetWindowRect answers screen coordinates, but a child window is created and moved in those
    // of its parent.
    parent->ScreenToClient(&rect);
    // The style bit is asked, since IsWindowVisible would also answer FALSE while the dialog
    // itself is still hidden.
    const BOOL visible = (item->GetStyle() & WS_VISIBLE) ? TRUE : FALSE;
    const BOOL enabled = item->IsWindowEnabled();
    // Read before Create, while the new window is not yet among the siblings; otherwise it could
    // turn up as a neighbour of the item.
    CWnd* prev = item->GetWindow(GW_HWNDPREV);
    CWnd* next = item->GetWindow(GW_HWNDNEXT);
    if (!Create(id, rect, parent))
        KLTTrace("");
    SetZOrder(prev, next);
    MoveWindow(rect);
    if (IsCreated())
        m_pWindow->ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
    SetEnabled(enabled);
    return item->DestroyWindow();
}

void CKLTControl::EnableWindow(BOOL enable)
{
    if (IsCreated())
        m_pWindow->EnableWindow(enable);
}

BOOL CKLTControl::IsCreated() { return (m_pWindow && ::IsWindow(m_pWindow->m_hWnd)) ? TRUE : FALSE; }

BOOL CKLTControl::ShouldLoadBitmap() { return TRUE; }

// Chooses the colour by state: disabled goes before read-only, and both before the active palette.
// When the palette of the state is empty, or its build flag is set, the active colour is taken and
// shaded twice with ShadeColor; a palette of its own is used unshaded. An index beyond the chosen
// palette gives 0.
COLORREF CKLTControl::GetPaletteColor(unsigned index)
{
    if (m_activePalette.empty())
        KLTTrace("");
    const std::vector<COLORREF>* used = &m_activePalette;
    bool derive = false;
    if (!GetEnabled()) {
        if (m_disabledPalette.empty() || GetBuildDisabledFromActivePalette())
            derive = true;
        else
            used = &m_disabledPalette;
    } else if (GetProperty276()) {
        if (m_inactivePalette.empty() || GetBuildInactiveFromActivePalette())
            derive = true;
        else
            used = &m_inactivePalette;
    }
    if (index >= used->size()) {
        KLTTrace("");
        return 0;
    }
    COLORREF color = (*used)[index];
    if (derive)
        color = ShadeColor(3, ShadeColor(3, color));
    return color;
}

// -1 means the back colour and -2 the fore colour; other negative numbers give 0. From 0 on the
// number is an index into the palette or, with palettes off, into the colour table.
COLORREF CKLTControl::GetColor(int index)
{
    if (index == -1)
        return GetUseAmbientBackColor() ? m_ambientBackColor : GetBackColor();
    if (index == -2)
        return GetUseAmbientForeColor() ? m_ambientForeColor : GetForeColor();
    if (index < 0) {
        KLTTrace("");
        return 0;
    }
    if (GetUsePalette())
        return GetPaletteColor(unsigned(index));
    if (std::size_t(index) >= m_colorTable.size()) {
        KLTTrace("");
        return 0;
    }
    return m_colorTable[std::size_t(index)];
}

LOGFONT* CKLTControl::GetFont(LOGFONT* out)
{
    if (!out)
        return out;
    if (GetUseAmbientFont())
        m_pAmbient->GetControlFont(out);
    else
        *out = m_ownFont;
    return out;
}

void CKLTControl::SetColorTable(const std::vector<COLORREF>& colors) { m_colorTable = colors; }

int CKLTControl::GetColorTable(std::vector<COLORREF>& colors)
{
    colors = m_colorTable;
    return int(colors.size());
}

// A fields value of 2 gives hours, minutes and seconds, 1 gives hours and minutes, another value
// hours alone. Times outside 0:00:00 to 23:59:59 give an empty string.
CString CKLTControl::FormatTime(int hour, int minute, int second, int fields, BOOL useLocale, BOOL use24Hour)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return CString();
    if (useLocale) {
        SYSTEMTIME t{};
        t.wYear = 100;
        t.wMonth = 1;
        t.wDay = 1;
        t.wHour = WORD(hour);
        t.wMinute = WORD(minute);
        t.wSecond = WORD(second);
        CString out;
        m_pLocalization->FormatTime(&t, fields == 2 ? 2 : fields == 1 ? 1 : 0, &out);
        return out;
    }
    unsigned h = unsigned(hour);
    CString suffix;
    if (!use24Hour) {
        // Taken from the full hour, before h is folded. Hour 0 becomes 12 AM, 12 stays 12 PM, and
        // 13 with minute 5 and fields 1 gives "01:05  PM".
        suffix = hour > 11 ? "  PM" : "  AM";
        h = h % 12;
        if (h == 0)
            h = 12;
    }
    CString text;
    if (fields == 2)
        text.Format("%02u:%02u:%02u", h, unsigned(minute), unsigned(second));
    else if (fields == 1)
        text.Format("%02u:%02u", h, unsigned(minute));
    else
        text.Format("%02u", h);
    return text + suffix;
}

// Order 0 is month-day-year, 1 day-month-year and 2 year-month-day, so 7 March 2024 gives
// 03-07-2024, 07-03-2024 or 2024-03-07. With useLocale the order is ignored. A day the calendar
// lacks, such as 30 February, gives an empty string.
CString CKLTControl::FormatDate(int day, int month, int year, int order, BOOL useLocale, BOOL shortForm)
{
    // The date range of the original date-time type: years 100 to 9999.
    if (year < 100 || year > 9999 || !QDate::isValid(year, month, day))
        return CString();
    if (useLocale) {
        SYSTEMTIME d{};
        d.wYear = WORD(year);
        d.wMonth = WORD(month);
        d.wDay = WORD(day);
        CString out;
        m_pLocalization->FormatDate(&d, shortForm ? 0 : 1, &out);
        return out;
    }
    CString text;
    switch (order) {
    case 0: text.Format("%02u-%02u-%04u", unsigned(month), unsigned(day), unsigned(year)); break;
    case 1: text.Format("%02u-%02u-%04u", unsigned(day), unsigned(month), unsigned(year)); break;
    case 2: text.Format("%04u-%02u-%02u", unsigned(year), unsigned(month), unsigned(day)); break;
    default: KLTTrace(""); break;
    }
    return text;
}

void CKLTControl::SetGrouping(int grouping) { m_numberFormat.Grouping = UINT(grouping); }

// The copy's separator pointers still lead into this control's buffers, so it may be used only
// while the control lives.
NUMBERFMT* CKLTControl::GetNumberFormat(NUMBERFMT* out)
{
    if (out)
        *out = m_numberFormat;
    return out;
}

int CKLTControl::GetLocaleGrouping() { return m_pLocalization->GetGrouping(); }

void CKLTControl::SetDigits(int digits)
{
    m_numberFormat.NumDigits = UINT(digits < 0 ? m_pLocalization->GetDigits() : digits);
}

BOOL CKLTControl::FilterStyles(DWORD&, DWORD&) { return FALSE; }

BOOL CKLTControl::RelayToolTipEvent(UINT message, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    // Passes on mouse moves and the presses and releases of the three buttons; the two double
    // clicks in this range are left out.
    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP && message != WM_LBUTTONDBLCLK &&
        message != WM_RBUTTONDBLCLK) {
        MSG msg{};
        msg.hwnd = m_pWindow ? m_pWindow->m_hWnd : nullptr;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        m_toolTip.RelayEvent(&msg);
    }
    return FALSE;
}

LOGFONT* CKLTControl::GetAmbientFont(LOGFONT* out)
{
    // Gives the tip font, the one the constructor sets on the tool tip; the ambient control font
    // comes from GetFont.
    if (out)
        m_pAmbient->GetTipFont(out);
    return out;
}

// ---- bitmap cache ----

BOOL CKLTControl::AddBitmap(int id) { return KLTBitmapAllocator().AddBitmap(id, ShouldLoadBitmap(), m_pContainerSite); }
CBitmap* CKLTControl::GetBitmap(int id) { return KLTBitmapAllocator().GetBitmap(id); }
BOOL CKLTControl::GetBitmapSize(int id, CSize* size) { return KLTBitmapAllocator().GetBitmapSize(id, size); }
// The entry is shared, so the key counts for every control of the thread that shows this id, and
// after a change the region is out of date until BuildBitmapRegion runs.
void CKLTControl::SetBitmapKeyingColor(int id, COLORREF color) { KLTBitmapAllocator().SetKeyingColor(id, color); }
BOOL CKLTControl::HasBitmap(int id) { return KLTBitmapAllocator().HasBitmap(id); }
// The point is in the bitmap's own coordinates, with (0, 0) at its top left.
BOOL CKLTControl::PtInBitmap(int id, POINT* point)
{
    if (!point) {
        KLTTrace("");
        return FALSE;
    }
    return KLTBitmapAllocator().PtInRegion(id, *point);
}
void CKLTControl::BuildBitmapRegion(int id, BOOL force) { KLTBitmapAllocator().BuildRegion(id, force); }
int CKLTControl::GetBitmapRegion(int id, CRgn* region) { return KLTBitmapAllocator().GetRegion(id, region); }
