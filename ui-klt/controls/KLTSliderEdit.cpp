/*
 * Joins a slider and an edit box into one value control whose own window paints nothing. Layout
 * creates both child windows when it first runs on an existing window and moves them on later
 * runs. A value from the program enters through SetPos, a thumb or key move through OnSliderMoved,
 * and typing through OnTyped and then OnEntryFinished; ShowValue writes the box, and NotifyValue
 * or Send tells the parent. m_held carries a number the slider's range cannot take, while
 * m_bEntryStart and m_nValueAtEntryStart mark where a typed entry began.
 */
#include "ui-klt/controls/KLTSliderEdit.h"


#include "ui-klt/core/KLTUtil.h"

#include <cstdlib>
#include <memory>

namespace {
// Owner-drawn so that the button paints no face of its own: DrawItem is empty and the children
// make up the picture.
constexpr DWORD kOwnerDrawTabStop = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW; // 0x5001000B
}

// Without an owner the control is its own owner.
CKLTSliderEdit::CKLTSliderEdit(CWnd* owner) : CButton(), CKLTControl(owner ? owner : this) {}

CKLTSliderEdit::~CKLTSliderEdit()
{
    m_values.clear();
    // A child window may already have gone together with this window, hence the IsWindow tests
    // before each is destroyed.
    if (m_edit.m_hWnd && ::IsWindow(m_edit.m_hWnd))
        m_edit.DestroyWindow();
    if (m_slider.m_hWnd && ::IsWindow(m_slider.m_hWnd))
        m_slider.DestroyWindow();
}

BOOL CKLTSliderEdit::Create(UINT id, const RECT& rect, CWnd* parent)
{
    if (!parent)
        KLTTrace("");
    const BOOL created = CWnd::Create("BUTTON", "KLTSliderEdit", kOwnerDrawTabStop, rect, parent, id);
    // Needs no test of the result: Layout returns at once when there is no window.
    Layout();
    return created;
}

BOOL CKLTSliderEdit::AttachToPlaceholder(UINT id, CWnd* parent)
{
    const BOOL result = ReplacePlaceholder(id, parent, "msctls_trackbar32");
    if (IsWindowThere()) {
        // The style bits are added to those the window already has, so nothing set on it before is
        // lost.
        SetStyles(DWORD(::GetWindowLongPtr(m_hWnd, GWL_STYLE)) | kOwnerDrawTabStop,
                  DWORD(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)));
        Layout();
    }
    return result;
}

// ---- layout and showing ----

void CKLTSliderEdit::Layout()
{
    if (!IsWindowThere())
        return;
    CRect c;
    CWnd::GetClientRect(&c);
    // With a client area of 200 x 24 and the default width 70 and distance 3, the box spans x 130
    // to 200 and the slider 0 to 127. A height decrease of 2 takes 2 pixels off the top and 2 off
    // the bottom, leaving the box y 2 to 22.
    const CRect editRect(c.right - m_nEditBoxWidth, c.top + m_nDecreaseEditBoxHeight, c.right,
                         c.bottom - m_nDecreaseEditBoxHeight);
    const CRect sliderRect(c.left, c.top, c.right - m_nEditBoxWidth - m_nDistance, c.bottom);
    if (m_slider.m_hWnd && ::IsWindow(m_slider.m_hWnd)) {
        ::MoveWindow(m_slider.m_hWnd, sliderRect.left, sliderRect.top, sliderRect.Width(), sliderRect.Height(), TRUE);
    } else if (m_slider.Create(UINT(-1), sliderRect, this)) {
        m_slider.ModifyStyle(0, WS_TABSTOP);
    } else {
        KLTTrace("");
    }
    // Taken before the box is created, so that the block at the end runs only in the layout that
    // creates it.
    const bool first = !m_bEditCreated;
    if (m_bEditCreated) {
        ::MoveWindow(m_edit.m_hWnd, editRect.left, editRect.top, editRect.Width(), editRect.Height(), TRUE);
    } else if (m_edit.Create(kEditBoxId, editRect, this)) {
        m_bEditCreated = TRUE;
    } else {
        KLTTrace("");
    }
    m_edit.SetNumeric(TRUE);
    // The alignment a page chose survives every layout.
    m_edit.SetAlignment(m_nHorAlignment);
    // Redrawing is off while the channel settings change, so that the slider does not show the
    // steps in between.
    m_slider.SetRedrawControl(FALSE);
    // Follows the middle of the client area: a height of 40 with no shift gives 20 - 16 = 4, and a
    // height of 24 gives -4.
    m_slider.SetShiftChannel(c.Height() / 2 + m_nShiftChannel - 16);
    m_slider.SetOrientation(1);
    m_slider.SetChannelLeftBottomPos(5);
    m_slider.UpdatePictures();
    m_slider.Relayout();
    m_slider.SetRedrawControl(TRUE);
    // ShowValue and ApplyEditBoxEnabled do nothing while there is no box, so the enabled state and
    // the position set before then reach it here.
    if (first && m_bEditCreated) {
        ApplyEditBoxEnabled();
        ShowValue(GetPos());
    }
}

void CKLTSliderEdit::ShowValue(int value)
{
    if (!m_bEditCreated)
        return;
    // With a value list, a value that is no index into it leaves the text empty and so clears the
    // box.
    CString text;
    if (m_values.empty())
        text.Format("%d", value);
    else if (value >= 0 && std::size_t(value) < m_values.size())
        text = m_values[std::size_t(value)];
    m_edit.SetText(text.c_str());
}

// Hands the control's current font to the box and repaints at once; the base class is refreshed
// even when there is no window.
void CKLTSliderEdit::Refresh()
{
    if (IsWindowThere()) {
        LOGFONT lf;
        GetLogFont(&lf);
        CFont font;
        if (font.CreateFontIndirect(&lf))
            m_edit.SetFont(&font);
        if (!font.DeleteObject())
            KLTTrace("");
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
    }
    CKLTControl::Refresh();
}

// ---- range, position and value list ----

BOOL CKLTSliderEdit::SetPos(int pos)
{
    // The slider clamps and reports that by FALSE. With the range 0 to 100, SetPos(150) puts the
    // slider at 100, holds 150, shows "150" and returns FALSE.
    const BOOL accepted = m_slider.SetPos(pos);
    // A value outside the range stays what it is: the slider stands at its nearest end and the box
    // shows the value itself, so the owner's value is what the user sees; only a move or an entry of
    // the user's replaces it. The texts of a value list have no place for it.
    if (accepted || !m_values.empty())
        m_held.reset();
    else
        m_held = pos;
    ShowValue(ShownValue());
    return accepted;
}

BOOL CKLTSliderEdit::SetRange(int min, int max)
{
    if (!m_slider.SetRange(min, max))
        return FALSE;
    // A negative minimum lets the minus sign into the box.
    m_edit.SetNumericRange(min, max);
    // A value held outside the old range takes its place in a range that holds it.
    if (m_held && *m_held >= min && *m_held <= max) {
        // A value of 150 held over the range 0 to 100 moves the slider to 150 once the range
        // becomes 0 to 200, and is then an ordinary position.
        m_slider.SetPos(*m_held);
        m_held.reset();
    }
    // Written again in any case, since a narrower range may have moved the slider's position.
    ShowValue(ShownValue());
    return TRUE;
}

BOOL CKLTSliderEdit::SetValueList(const std::vector<CString>& values)
{
    // Stored first, because ApplyEditBoxEnabled and ShowValue below both choose by whether the
    // list is empty.
    m_values = values;
    if (!m_values.empty()) {
        m_held.reset();
        // Three texts give the range 0 to 2. An empty list leaves the range as it was, since a
        // maximum of -1 would lie below the minimum.
        m_slider.SetRange(0, int(m_values.size()) - 1);
    }
    ApplyEditBoxEnabled();
    ShowValue(GetPos());
    return TRUE;
}

BOOL CKLTSliderEdit::SetPageSize(int size)
{
    m_slider.SetPageSize(size);
    return TRUE;
}

void CKLTSliderEdit::ApplyEditBoxEnabled()
{
    // Remembers the setting last applied; SetEnabled reads it to decide whether the box has to
    // follow the slider.
    m_bEditBoxApplied = m_bEditBoxEnabled;
    if (!m_bEditCreated)
        return;
    // A value list keeps the box read-only (its texts are no numbers to type), whatever else is
    // enabled later.
    m_edit.SetEnabled(m_bEditBoxEnabled && m_values.empty() && m_slider.GetEnabled());
}

// ---- own properties ----

#define KLT_SLIDEREDIT_GEOMETRY(Name, member)                                                                         \
    void CKLTSliderEdit::Set##Name(int pixels)                                                                        \
    {                                                                                                                 \
        member = pixels;                                                                                              \
        Layout();                                                                                                     \
        Refresh();                                                                                                    \
    }
// These setters store the value even when there is no window, and the first layout then uses it.
KLT_SLIDEREDIT_GEOMETRY(EditBoxWidth, m_nEditBoxWidth)
KLT_SLIDEREDIT_GEOMETRY(DistanceBetweenSliderAndEditBox, m_nDistance)
KLT_SLIDEREDIT_GEOMETRY(DecreaseEditBoxHeight, m_nDecreaseEditBoxHeight)
KLT_SLIDEREDIT_GEOMETRY(ShiftChannel, m_nShiftChannel)
#undef KLT_SLIDEREDIT_GEOMETRY

void CKLTSliderEdit::SetEditBoxEnabled(BOOL enabled)
{
    m_bEditBoxEnabled = enabled;
    ApplyEditBoxEnabled();
}

void CKLTSliderEdit::SetHorAlignment(int alignment)
{
    // Kept here as well as in the box, because Layout applies it again each time.
    m_nHorAlignment = alignment;
    m_edit.SetAlignment(alignment);
}

// ---- the control interface over the children ----

BOOL CKLTSliderEdit::GetUseAmbientFont() { return m_edit.GetUseAmbientFont(); }

void CKLTSliderEdit::SetUseAmbientFont(BOOL use)
{
    // Both flags are set before GetLogFont is asked, so that the box gets the font that goes with
    // the new setting.
    CKLTControl::SetUseAmbientFont(use);
    m_edit.SetUseAmbientFont(use);
    LOGFONT lf;
    GetLogFont(&lf);
    CFont font;
    if (font.CreateFontIndirect(&lf))
        m_edit.SetFont(&font);
}

// The slider answers for the whole control, since the box may be disabled for reasons of its own,
// such as a value list.
BOOL CKLTSliderEdit::GetEnabled() { return m_slider.GetEnabled(); }

void CKLTSliderEdit::SetEnabled(BOOL enabled)
{
    // The slider goes first: ApplyEditBoxEnabled reads its enabled state. A box switched off by
    // its own setting is disabled already and needs no update.
    m_slider.SetEnabled(enabled);
    if (m_bEditBoxApplied)
        ApplyEditBoxEnabled();
}

COLORREF CKLTSliderEdit::GetKeyingColor() { return m_slider.GetKeyingColor(); }
void CKLTSliderEdit::SetKeyingColor(COLORREF color) { m_slider.SetKeyingColor(color); }

int CKLTSliderEdit::GetUseFocus() { return CKLTControl::GetUseFocus(); }
void CKLTSliderEdit::SetUseFocus(int mode)
{
    CKLTControl::SetUseFocus(mode);
    m_slider.SetUseFocus(mode);
    // Other modes reach the slider only and leave the box's mode as it was.
    if (mode == 0 || mode == 2)
        m_edit.SetUseFocus(mode);
}

BSTR CKLTSliderEdit::GetToolTip() { return m_slider.GetToolTip(); }
void CKLTSliderEdit::SetToolTip(const char* text)
{
    m_slider.SetToolTip(text);
    // A refused entry later replaces the box's text with the range; the slider keeps this one, and
    // GetToolTip reads it there.
    m_edit.SetToolTip(text);
}

BOOL CKLTSliderEdit::GetUsePalette() { return m_slider.GetUsePalette(); }
void CKLTSliderEdit::SetUsePalette(BOOL use)
{
    m_slider.SetUsePalette(use);
    m_edit.SetUsePalette(use);
    // Ambient colours are the opposite choice to the palette, so they are switched the other way
    // round.
    m_slider.SetUseAmbientBackColor(!use);
    m_edit.SetUseAmbientBackColor(!use);
    m_edit.SetUseAmbientForeColor(!use);
}

BOOL CKLTSliderEdit::GetBuildInactiveFromActivePalette() { return m_slider.GetBuildInactiveFromActivePalette(); }
void CKLTSliderEdit::SetBuildInactiveFromActivePalette(BOOL build)
{
    m_slider.SetBuildInactiveFromActivePalette(build);
    m_edit.SetBuildInactiveFromActivePalette(build);
}

BOOL CKLTSliderEdit::GetBuildDisabledFromActivePalette() { return m_slider.GetBuildDisabledFromActivePalette(); }
void CKLTSliderEdit::SetBuildDisabledFromActivePalette(BOOL build)
{
    m_slider.SetBuildDisabledFromActivePalette(build);
    m_edit.SetBuildDisabledFromActivePalette(build);
}

BOOL CKLTSliderEdit::GetRedrawControl() { return m_slider.GetRedrawControl(); }
void CKLTSliderEdit::SetRedrawControl(BOOL redraw)
{
    m_slider.SetRedrawControl(redraw);
    m_edit.SetRedrawControl(redraw);
}

void CKLTSliderEdit::SetColors(int group, const std::vector<COLORREF>& c)
{
    // Fewer than six colours change nothing, as the code below reads up to c[5].
    if (c.size() < 6) {
        KLTTrace("");
        return;
    }
    m_slider.SetBackColor(c[0]);
    m_slider.SetPalette(group, {c[1]});
    // The box's fourteen entries come from c[0] and c[2] to c[5], three shades of c[0] and black;
    // c[1] goes to the slider alone.
    m_edit.SetPalette(group, {c[0], c[3], c[2], c[3], c[2], c[3], ShadeColor(1, c[0]), ShadeColor(0, c[0]),
                              ShadeColor(3, c[0]), c[3], 0x000000, c[4], c[5], c[3]});
}

void CKLTSliderEdit::DoPropExchange(CPropExchange* px)
{
    CKLTControl::DoPropExchange(px);
    BOOL ok = TRUE;
    // Passes one number through the exchange and then through its setter, so that a loaded value
    // takes effect on the children too. A failure is noted in ok and the remaining properties are
    // still exchanged.
    auto exLong = [&](const char* name, int value, long defaultValue, auto set) {
        long v = value;
        ok &= PX_Long(px, name, v, defaultValue) ? TRUE : FALSE;
        set(int(v));
    };
    exLong("LineSize", GetLineSize(), 0, [this](int v) { SetLineSize(v); });
    exLong("PageSize", GetPageSize(), 0, [this](int v) { SetPageSize(v); });
    exLong("PictureThumbEnabled", GetPictureThumbEnabled(), 0, [this](int v) { SetPictureThumbEnabled(v); });
    exLong("PictureThumbDisabled", GetPictureThumbDisabled(), 0, [this](int v) { SetPictureThumbDisabled(v); });
    exLong("PictureThumbSelected", GetPictureThumbSelected(), 0, [this](int v) { SetPictureThumbSelected(v); });
    // From here on the current value is also the default, so a property that is not stored keeps
    // what the control has; the ones above fall back to 0.
    exLong("EditBoxWidth", m_nEditBoxWidth, m_nEditBoxWidth, [this](int v) { SetEditBoxWidth(v); });
    exLong("DistanceBetweenSliderAndEditBox", m_nDistance, m_nDistance,
           [this](int v) { SetDistanceBetweenSliderAndEditBox(v); });
    exLong("DecreaseEditBoxHeight", m_nDecreaseEditBoxHeight, m_nDecreaseEditBoxHeight,
           [this](int v) { SetDecreaseEditBoxHeight(v); });
    exLong("ShiftChannel", m_nShiftChannel, m_nShiftChannel, [this](int v) { SetShiftChannel(v); });
    BOOL enabled = m_bEditBoxEnabled;
    ok &= PX_Bool(px, "EditBoxEnabled", enabled, enabled) ? TRUE : FALSE;
    SetEditBoxEnabled(enabled);
    exLong("HorAlignment", m_nHorAlignment, m_nHorAlignment, [this](int v) { SetHorAlignment(v); });
    if (!ok)
        KLTTrace("");
}

// ---- notifications ----

void CKLTSliderEdit::Send(UINT message, int value)
{
    // Tested for every message, because SendMessage runs the parent's handler before it returns
    // and that handler may destroy this window.
    if (!IsWindowThere())
        return;
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessage(parent, message, WPARAM(::GetDlgCtrlID(m_hWnd)), LPARAM(value));
}

void CKLTSliderEdit::NotifyValue(int value)
{
    // The end of a typed entry is reported by this message alone, without the one sent after a
    // change.
    if (m_bFromEdit) {
        Send(WM_KLTSLIDEREDIT_ENTERED, value);
        return;
    }
    // The thumb's drag state picks the message, so a typed change counts as CHANGED while no drag
    // is going on.
    Send(m_slider.IsThumbReleased() ? WM_KLTSLIDEREDIT_CHANGED : WM_KLTSLIDEREDIT_TRACKING, value);
    Send(WM_KLTSLIDEREDIT_AFTER, value);
}

int CKLTSliderEdit::ReadEditValue()
{
    // The string from GetText is released with SysFreeString when this goes out of scope.
    const std::unique_ptr<OLECHAR, void (*)(BSTR)> wide(m_edit.GetText(), SysFreeString);
    // Text that does not start with a number, such as a lone minus sign, reads as 0.
    return std::atoi(KLTFromSysString(wide.get()).c_str());
}

// The user's move replaces a held value, and the box is written before the parent is told, so a
// handler that asks for ShownValue finds the new position.
void CKLTSliderEdit::OnSliderMoved(int position)
{
    m_held.reset();
    ShowValue(position);
    NotifyValue(position);
}

void CKLTSliderEdit::OnTyped()
{
    // A disabled box takes no typing, nor does a box that shows the texts of a value list.
    if (!m_edit.GetEnabled() || !m_values.empty())
        return;
    const int value = ReadEditValue();
    // The value the box showed: a value held outside the range is the one the entry starts from.
    const int current = ShownValue();
    // Only the first change of an entry records the starting value; OnEntryFinished compares with
    // it and goes back to it.
    if (m_bEntryStart) {
        m_nValueAtEntryStart = current;
        m_bEntryStart = FALSE;
    }
    // Text that differs but means the same number, such as "07" for 7, moves and reports nothing.
    if (value == current)
        return;
    if (m_slider.SetPos(value)) {
        m_held.reset();
        if (m_bTypingOnce)
            Send(WM_KLTSLIDEREDIT_TRACKING, value);  // the entry is not finished yet
        else
            NotifyValue(value);
    } else {
        // The failed attempt has put the slider at an end of its range, so it is set back. The box
        // keeps the typed text, as more digits may follow: with the range 10 to 100, "5" is not
        // taken but "50" is.
        m_slider.SetPos(current);
    }
}

void CKLTSliderEdit::OnEntryFinished()
{
    if (!m_values.empty())
        return;
    const int value = ReadEditValue();
    const int current = ShownValue();
    if (m_bTypingOnce) {
        // This also makes the focus change after Return harmless, and an entry dropped by
        // CancelEntry ends here.
        if (m_bEntryStart)
            return;  // nothing typed since the entry last ended
        // Set before anything is sent, so that a handler which moves the focus does not end the
        // same entry twice.
        m_bEntryStart = TRUE;
        if (value < m_slider.GetRangeMin() || value > m_slider.GetRangeMax()) {
            // Refused: back to where the entry started, with the range the value must keep to.
            m_refusal.Format("%d ... %d", m_slider.GetRangeMin(), m_slider.GetRangeMax());
            // With the range -15 to 15 and a start at 3, typing "40" first moves the slider to 4
            // and then leaves it there; this puts slider and box back to 3, and the parent is sent
            // 40. The control's own SetPos is used so that a start value outside the range is held
            // again.
            SetPos(m_nValueAtEntryStart);
            m_edit.SetToolTip(m_refusal.c_str());
            Send(WM_KLTSLIDEREDIT_REFUSED, value);
            return;
        }
        m_refusal.Empty();
        // An entry that comes back to its start sends no ENTERED, although the moves in between
        // were reported as tracking.
        if (value == m_nValueAtEntryStart) {
            SetPos(value);  // a value held outside the range, typed again, is still held
            return;
        }
        // Also rewrites the box in plain form, so "007" becomes "7".
        SetPos(value);
        m_bFromEdit = TRUE;
        NotifyValue(value);
        m_bFromEdit = FALSE;
        return;
    }
    // In this mode each accepted change was already reported while typing; what is left is to
    // report the end of the entry.
    m_bEntryStart = TRUE;
    if (value == m_nValueAtEntryStart)
        return;
    if (m_slider.SetPos(value)) {
        m_held.reset();
        m_bFromEdit = TRUE;
        NotifyValue(value);
        m_bFromEdit = FALSE;
    } else {
        // Starting at 20 in the range 0 to 100, typing "150" is accepted as 1 and 15 and then not
        // taken, so slider and box return to 15 and no ENTERED is sent.
        SetPos(current);
    }
}

BOOL CKLTSliderEdit::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Comes before the switch so that the tool tip sees every message, including those handled
    // here.
    RelayToolTipEvent(message, wParam, lParam, result);
    LRESULT r = 0;
    switch (message) {
    case WM_KLTSLIDER_CHANGED:
    case WM_KLTSLIDER_TRACKING: OnSliderMoved(int(lParam)); break;
    case WM_KLT_EDIT_CHANGED: OnTyped(); break;
    case WM_KLT_EDIT_DONE: OnEntryFinished(); break;
    case WM_KLT_EDIT_RETURN:
        // Return ends an entry that is reported once (a focus change reports the others).
        if (m_bTypingOnce)
            OnEntryFinished();
        break;
    case WM_SIZE:
        r = DefWindowProc(message, wParam, lParam);
        if (IsWindowThere())
            Layout();
        break;
    // Reports the background as erased, which keeps the default fill from flashing under the
    // children.
    case WM_ERASEBKGND: r = TRUE; break;
    case WM_SETFOCUS:
        r = DefWindowProc(message, wParam, lParam);
        // The focus is passed on to the slider, so the arrow keys work as soon as the control is
        // reached.
        if (m_slider.m_hWnd && ::IsWindow(m_slider.m_hWnd))
            ::SetFocus(m_slider.m_hWnd);
        break;
    default: return CButton::OnWndMsg(message, wParam, lParam, result);
    }
    if (result)
        *result = r;
    return TRUE;
}
