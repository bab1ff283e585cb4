/*
 * Draws a static text in the control's own colours and font, and turns numbers, dates and times
 * into that text. The SetNumber, SetDate and SetTime calls build a string from the current
 * settings and store it through SetText; the number or date itself is not kept in a member of the
 * label. Property setters store a value and call Refresh, which invalidates the window, so OnPaint
 * later reads the text and settings afresh. GetTextHeight wraps a text with the same font and
 * frame inset as the painting, so its answer depends on the window's present size.
 */
#include "ui-klt/controls/KLTLabel.h"

#include "platform/win/PaintDC.h"
#include "ui-klt/core/KLTUtil.h"

#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <string>

BEGIN_MESSAGE_MAP(CKLTLabel, CStatic)
ON_WM_NCHITTEST()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

CKLTLabel::CKLTLabel(CWnd* owner) : CStatic(), CKLTControl(owner ? owner : this)
{
    // Colours are COLORREF values, blue in the high byte: 0x9C6435 is red 0x35, green 0x64, blue
    // 0x9C.
    SetAmbientBackColor(0x9C6435);
    SetAmbientForeColor(0xFFFFFF);
    // 0 frame, 1 dark line, 2 light line.
    SetColorTable({0x9C6435, 0x663624, 0xFFB499, 0xFFFFFF});
    // Gives the base the member's default of 2 so that both copies agree from the start; the
    // qualified call skips this class's override and its Refresh.
    CKLTControl::SetDigits(m_nSignificantDigits);
}

CKLTLabel::~CKLTLabel() = default;

BOOL CKLTLabel::Create(UINT id, const RECT& rect, CWnd* parent)
{
    if (!parent)
        KLTTrace("");
    return CStatic::Create("KLTLabel", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

BOOL CKLTLabel::AttachToPlaceholder(UINT id, CWnd* parent) { return SubclassPlaceholder(id, parent, "Static"); }

void CKLTLabel::PreSubclassWindow()
{
    // The window layer routes the mouse by widget, not by hit test: a widget transparent for the
    // mouse hands clicks to what lies beneath, as the hit-test answer asks.
    if (QWidget* widget = CWnd::GetWidget())
        widget->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    CStatic::PreSubclassWindow();
}

void CKLTLabel::Refresh()
{
    // Properties may be set before the window exists; then there is nothing to invalidate, but the
    // base still gets its Refresh.
    if (IsWindowThere())
        Invalidate(TRUE);
    CKLTControl::Refresh();
}

// ---- properties ----

#define KLT_LABEL_SETTER(Name, Type, member)                                                                          \
    void CKLTLabel::Set##Name(Type value)                                                                             \
    {                                                                                                                 \
        member = value;                                                                                               \
        Refresh();                                                                                                    \
    }
// These setters do not rebuild a text already formatted. A changed separator, date or time setting
// shows after the next SetNumber, SetDate or SetTime, while the line settings take effect at the
// next painting.
KLT_LABEL_SETTER(UseDigitSeparator, BOOL, m_bUseDigitSeparator)
KLT_LABEL_SETTER(UseShortDate, BOOL, m_bUseShortDate)
KLT_LABEL_SETTER(UseLine, BOOL, m_bUseLine)
KLT_LABEL_SETTER(UseSunkenFrame, BOOL, m_bUseSunkenFrame)
KLT_LABEL_SETTER(UseLocale, BOOL, m_bUseLocale)
KLT_LABEL_SETTER(Use24HourStyle, BOOL, m_bUse24HourStyle)
KLT_LABEL_SETTER(LineIndent, int, m_nLineIndent)
KLT_LABEL_SETTER(LineSpacing, int, m_nLineSpacing)
KLT_LABEL_SETTER(TimeStyle, int, m_nTimeStyle)
KLT_LABEL_SETTER(DateStyle, int, m_nDateStyle)
#undef KLT_LABEL_SETTER

void CKLTLabel::SetHorAlignment(int alignment)
{
    if (alignment < 0 || alignment > 2)
        KLTTrace("");
    m_nHorAlignment = alignment;
    Refresh();
}

void CKLTLabel::SetVerAlignment(int alignment)
{
    if (alignment < 0 || alignment > 2)
        KLTTrace("");
    m_nVerAlignment = alignment;
    Refresh();
}

void CKLTLabel::SetTruncateStyle(int style)
{
    if (style != 0 && style != 1)
        KLTTrace("");
    m_nTruncateStyle = style;
    Refresh();
}

void CKLTLabel::SetDigits(int digits)
{
    // The count is held twice: the member serves the getter and the property exchange, the base
    // copy serves the control's number format. Set both, or the two drift apart.
    m_nSignificantDigits = digits;
    CKLTControl::SetDigits(digits);
    Refresh();
}

void CKLTLabel::DoPropExchange(CPropExchange* px)
{
    CKLTControl::DoPropExchange(px);
    BOOL ok = TRUE;
    // The current value goes in both as the variable and as its default, so a property absent from
    // the stored set keeps what the label has. The result then passes through the setter, which
    // also runs when saving.
    auto exBool = [&](const char* name, BOOL value, void (CKLTLabel::*set)(BOOL)) {
        // The call stands on the right of &=, so it runs even after an earlier failure; one failed
        // property does not stop the rest.
        ok &= PX_Bool(px, name, value, value) ? TRUE : FALSE;
        (this->*set)(value);
    };
    auto exLong = [&](const char* name, int value, void (CKLTLabel::*set)(int)) {
        // PX_Long works on a long, the setters on an int, hence the local copy.
        long v = value;
        ok &= PX_Long(px, name, v, v) ? TRUE : FALSE;
        (this->*set)(int(v));
    };
    exBool("UseDigitSeparator", m_bUseDigitSeparator, &CKLTLabel::SetUseDigitSeparator);
    exBool("UseShortDate", m_bUseShortDate, &CKLTLabel::SetUseShortDate);
    exBool("UseLine", m_bUseLine, &CKLTLabel::SetUseLine);
    exBool("UseSunkenFrame", m_bUseSunkenFrame, &CKLTLabel::SetUseSunkenFrame);
    exBool("UseLocale", m_bUseLocale, &CKLTLabel::SetUseLocale);
    exBool("Use24HourStyle", m_bUse24HourStyle, &CKLTLabel::SetUse24HourStyle);
    exLong("LineIndent", m_nLineIndent, &CKLTLabel::SetLineIndent);
    exLong("LineSpacing", m_nLineSpacing, &CKLTLabel::SetLineSpacing);
    exLong("HorAlignment", m_nHorAlignment, &CKLTLabel::SetHorAlignment);
    exLong("VerAlignment", m_nVerAlignment, &CKLTLabel::SetVerAlignment);
    exLong("TruncateStyle", m_nTruncateStyle, &CKLTLabel::SetTruncateStyle);
    exLong("TimeStyle", m_nTimeStyle, &CKLTLabel::SetTimeStyle);
    exLong("SignificantDigits", m_nSignificantDigits, &CKLTLabel::SetDigits);
    exLong("DateStyle", m_nDateStyle, &CKLTLabel::SetDateStyle);
    if (!ok)
        KLTTrace("");
}

// ---- formatted texts ----

CString KLTApplyNumberFormat(const CString& number, const NUMBERFMT& format)
{
    // A text that does not start with a number reads as 0.
    const double value = std::strtod(number.c_str(), nullptr);
    const bool negative = value < 0;
    char buffer[400];
    // The absolute value is printed, as the sign is placed last. Rounding comes before grouping so
    // that a carry is grouped too: 999.999 with 2 digits becomes 1000.00, then 1,000.00.
    std::snprintf(buffer, sizeof buffer, "%.*f", int(format.NumDigits), std::fabs(value));
    std::string digits = buffer;
    std::string fraction;
    if (const auto dot = digits.find('.'); dot != std::string::npos) {
        fraction = digits.substr(dot + 1);
        digits.erase(dot);
    }
    // Without a leading zero 0.5 becomes .50, but a plain 0 with no decimals keeps its digit, or
    // the text would be empty.
    if (digits == "0" && !format.LeadingZero && !fraction.empty())
        digits.clear();
    // Grouping: the first digit is the size of the group next to the separator, a second digit
    // the size of every further group (3 gives 3;3;3..., 32 gives 3;2;2...).
    const std::string sep = format.lpThousandSep ? format.lpThousandSep : "";
    const int first = int(format.Grouping >= 10 ? format.Grouping / 10 : format.Grouping);
    const int rest = int(format.Grouping >= 10 ? format.Grouping % 10 : format.Grouping);
    std::string grouped;
    // Groups are cut from the right. With grouping 32, 1234567 gives 567, then 34, then 12:
    // 12,34,567. A number no longer than the first group needs no separator.
    if (first > 0 && int(digits.size()) > first) {
        int end = int(digits.size());
        int size = first;
        std::string out;
        while (end > 0) {
            // A following size of 0 takes all remaining digits as one group, which also ends the
            // loop: grouping 30 turns 1234567 into 1234,567.
            const int start = size > 0 ? std::max(0, end - size) : 0;
            out = digits.substr(std::size_t(start), std::size_t(end - start)) + (out.empty() ? "" : sep + out);
            end = start;
            size = rest;
        }
        grouped = out;
    } else {
        grouped = digits;
    }
    std::string text = grouped;
    if (!fraction.empty())
        text += (format.lpDecimalSep ? format.lpDecimalSep : ".") + fraction;
    if (negative && value != 0) {
        // For 5.00 below zero the orders give (5.00), -5.00, - 5.00, 5.00- and 5.00 -, from 0 to
        // 4; 1 is handled by the default.
        switch (format.NegativeOrder) {
        case 0: text = "(" + text + ")"; break;
        case 2: text = "- " + text; break;
        case 3: text += "-"; break;
        case 4: text += " -"; break;
        default: text = "-" + text; break;
        }
    }
    return CString(text.c_str());
}

CString CKLTLabel::FormatNumber(const CString& number)
{
    // Grouping is written into the control before the format is read back from it, so the
    // separator setting counts for this very number.
    SetGrouping(m_bUseDigitSeparator ? GetLocaleGrouping() : 0);
    NUMBERFMT format;
    GetNumberFormat(&format);
    CString out = KLTApplyNumberFormat(number, format);
    // The text buffer of the original formatting holds 64 characters.
    if (out.GetLength() >= 64) {
        KLTTrace("");
        out.Empty();
    }
    return out;
}

void CKLTLabel::SetNumber(long value)
{
    CString number;
    number.Format("%ld", value);
    SetText(FormatNumber(number).c_str());
    Refresh();
}

void CKLTLabel::SetNumber(double value)
{
    CString number;
    // Six decimals survive this step, so a larger digit count cannot bring back finer ones.
    number.Format("%f", value);
    SetText(FormatNumber(number).c_str());
    Refresh();
}

void CKLTLabel::SetDate(unsigned short day, unsigned short month, unsigned short year)
{
    SetText(FormatDate(day, month, year, m_nDateStyle, m_bUseLocale, m_bUseShortDate).c_str());
    Refresh();
}

void CKLTLabel::SetTime(unsigned short hour, unsigned short minute, unsigned short second)
{
    SetText(FormatTime(hour, minute, second, m_nTimeStyle, m_bUseLocale, m_bUse24HourStyle).c_str());
    Refresh();
}

DWORD CKLTLabel::GetCreateStyle() { return WS_CHILD | WS_GROUP | (GetEnabled() ? 0 : WS_DISABLED); }

// Returns 0 when the text fits, but also when there is no window or no device context, so 0 alone
// does not prove a fit.
int CKLTLabel::GetTextHeight(const CString& text)
{
    if (!IsWindowThere())
        return 0;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        return 0;
    LOGFONT lf;
    GetLogFont(&lf);
    CFont font;
    font.CreateFontIndirect(&lf);
    // Wrapping and metrics both use the font selected in the context, so it must be selected
    // before either.
    CFont* old = dc.SelectObject(&font);
    CRect client;
    CWnd::GetClientRect(&client);
    if (m_bUseSunkenFrame)
        client.DeflateRect(2, 2);
    // Line feeds first, then word wrapping to the width, as the painting splits the text.
    CStringArray lines;
    const QString all = text.ToQString();
    const QStringList parts = all.split(QLatin1Char('\n'));
    for (const QString& part : parts)
        WrapTextLines(CString::FromQString(part), &dc, client.Width(), lines);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // The font is released from the context before its destructor deletes it.
    if (old)
        dc.SelectObject(old);
    // Three lines of 16 pixels need 48: a client height of 40 returns 48, a height of 48 returns
    // 0.
    const int needed = int(tm.tmHeight + tm.tmExternalLeading) * int(lines.size());
    return needed > client.Height() ? needed : 0;
}

// ---- painting ----

LRESULT CKLTLabel::OnNcHitTest(CPoint /*point*/) { return kHitTransparent; }

// The whole client area is painted from a memory bitmap; erasing first would only flicker.
BOOL CKLTLabel::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

// Draws the line in two parts with a gap for the text. With indent 10, spacing 4 and a text 50
// wide, the parts run from 0 to 10 and from 68 to the right edge, and the text starts at 14.
void CKLTLabel::DrawLine(CDC* dc, const CRect& client, const CString& text)
{
    const CSize extent = dc->GetTextExtent(text);
    int y = 0;
    switch (m_nVerAlignment) {
    case 0: y = client.top + extent.cy / 2; break;
    case 1: y = (client.top + client.bottom) / 2; break;
    case 2: y = client.bottom - extent.cy / 2; break;
    default: KLTTrace(""); break;
    }
    const int x1 = client.left, x2 = client.left + m_nLineIndent;
    const int x3 = client.left + m_nLineIndent + extent.cx + 2 * m_nLineSpacing, x4 = client.right;
    CPen dark(PS_SOLID, 1, GetColor(1));
    CPen light(PS_SOLID, 1, GetColor(2));
    CPen* old = dc->SelectObject(&dark);
    // The first pass draws in the dark colour, the second one pixel lower in the light one, which
    // gives the etched look.
    for (int pass = 0; pass < 2; ++pass) {
        dc->MoveTo(x1, y + pass);
        dc->LineTo(x2, y + pass);
        dc->MoveTo(x3, y + pass);
        dc->LineTo(x4, y + pass);
        dc->SelectObject(&light);
    }
    dc->SelectObject(old);
}

void CKLTLabel::OnPaint()
{
    if (!IsWindowThere())
        return;
    CPaintDC paint(this);
    CBrush brush(GetColor(-1));
    CRect client;
    CWnd::GetClientRect(&client);
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&paint) || !bitmap.CreateCompatibleBitmap(&paint, client.Width(), client.Height()))
        KLTTrace("");
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    // Saved after the bitmap is selected, so RestoreDC returns to a state that still holds it; the
    // old bitmap has to be put back separately at the end.
    const int saved = memory.SaveDC();
    memory.FillRect(&client, &brush);
    memory.SetBkMode(TRANSPARENT);
    LOGFONT lf;
    GetLogFont(&lf);
    CFont font;
    if (!font.CreateFontIndirect(&lf))
        KLTTrace("");
    CFont* oldFont = memory.SelectObject(&font);

    const CString& text = GetTextRef();
    CRect textRect = client;
    if (m_bUseSunkenFrame) {
        CBrush frame(GetColor(0));
        memory.FrameRect(&client, &frame);
        textRect.DeflateRect(2, 2);
    }
    // The gap is computed from the left edge, so the line is drawn for left-aligned text alone.
    if (m_bUseLine && m_nHorAlignment == 0) {
        DrawLine(&memory, client, text);
        textRect.left += m_nLineIndent + m_nLineSpacing;
    }
    memory.SetTextColor(GetColor(-2));
    DrawTextLines(text, &memory, textRect, m_nHorAlignment, m_nVerAlignment, GetSingleLine(), m_nTruncateStyle,
                  GetEnabled(), GetColor(-1));
    // The copy must come before the bitmap is deselected below.
    paint.BitBlt(client.left, client.top, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    if (oldFont)
        memory.SelectObject(oldFont);
    memory.RestoreDC(saved);
    memory.SelectObject(oldBitmap);
}
