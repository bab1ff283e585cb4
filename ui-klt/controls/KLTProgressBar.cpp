/*
 * Stores two positions relative to their own minimum and turns them into pixel lengths for a
 * double-buffered paint. SetPos and SetRange clamp the new value through ClampPos and then ask for
 * a repaint. RecalcScale derives the units per pixel from the client width, and BarLength divides
 * by that scale when OnPaint draws. The property setters finish in RecalcScale, which also
 * repaints, so a caller needs no separate Refresh.
 */
#include "ui-klt/controls/KLTProgressBar.h"

#include "platform/win/PaintDC.h"
#include "ui-klt/core/KLTUtil.h"

#include <algorithm>
#include <climits>

BEGIN_MESSAGE_MAP(CKLTProgressBar, CStatic)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SIZE()
END_MESSAGE_MAP()

CKLTProgressBar::CKLTProgressBar(CWnd* owner) : CStatic(), CKLTControl(owner ? owner : this)
{
    SetAmbientBackColor(0x9C6435);
    SetAmbientForeColor(0xFF28FF);
    // 0 empty strip, 1 end marks, 2 inner frame and bar 0, 3 outer frame and bar 1.
    SetColorTable({0xFFE6DC, 0xFEBDA4, 0x9C6435, 0xE59072});
}

CKLTProgressBar::~CKLTProgressBar() = default;

BOOL CKLTProgressBar::Create(UINT id, const RECT& rect, CWnd* parent)
{
    if (!parent)
        KLTTrace("");
    return CStatic::Create("KLTProgressBar", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

BOOL CKLTProgressBar::AttachToPlaceholder(UINT id, CWnd* parent)
{
    return ReplacePlaceholder(id, parent, "msctls_progress32");
}

void CKLTProgressBar::PreSubclassWindow()
{
    if (IsWindowThere())
        Refresh();
    CStatic::PreSubclassWindow();
}

void CKLTProgressBar::Refresh()
{
    if (IsWindowThere())
        Invalidate(TRUE);
    CKLTControl::Refresh();
}

// ---- range and positions ----

BOOL CKLTProgressBar::ClampPos(int bar)
{
    // Works on relative values and answers TRUE when the position already fitted. std::clamp needs
    // lower not above upper, which is why SetRange refuses min > max.
    Bar& b = m_bars[bar];
    const int clamped = std::clamp(b.position, b.lower, b.upper);
    const BOOL unchanged = clamped == b.position;
    b.position = clamped;
    return unchanged;
}

void CKLTProgressBar::RecalcScale(int bar)
{
    // An index of -1 rescales both bars. With a client width of 230 and a space of 15 the length
    // is 200, so a range of 100 gives 0.5 units per pixel. A zero length keeps the former scale
    // instead of dividing by zero.
    for (int i = 0; i < 2; ++i) {
        if (bar != -1 && bar != i)
            continue;
        if (!IsWindowThere())
            continue;
        CRect client;
        CWnd::GetClientRect(&client);
        const int length = client.Width() - 2 * m_nBarSpace;
        if (length != 0)
            m_bars[i].unitsPerPixel = float(m_bars[i].upper - m_bars[i].lower) / float(length);
    }
    Refresh();
}

BOOL CKLTProgressBar::SetRange(int min, int max, int bar)
{
    if (!ValidBar(bar) || min > max)
        return FALSE;
    // The absolute position is read before the minimum changes, then expressed against the new
    // one. At 50, a new range of 20 to 40 gives 30, which is clamped to 20, so GetPos answers 40.
    const int p = GetPos(bar);
    Bar& b = m_bars[bar];
    b.minimum = min;
    b.lower = 0;
    b.upper = max - min;
    b.position = p - min;
    ClampPos(bar);
    RecalcScale(bar);
    return TRUE;
}

int CKLTProgressBar::GetPos(int bar) const { return ValidBar(bar) ? m_bars[bar].position + m_bars[bar].minimum : 0; }

BOOL CKLTProgressBar::SetPos(int pos, int bar)
{
    if (!ValidBar(bar))
        return FALSE;
    // The subtraction runs in 64 bits because pos minus minimum may not fit an int. The result is
    // saturated to int before clamping, so comparing with relative afterwards still reports a
    // value that the saturation changed.
    const long long relative = (long long)pos - m_bars[bar].minimum;
    Bar& b = m_bars[bar];
    b.position = int(std::clamp<long long>(relative, INT_MIN, INT_MAX));
    const BOOL inRange = ClampPos(bar) && relative == b.position;
    Refresh();
    return inRange;
}

int CKLTProgressBar::OffsetPos(int delta, int bar)
{
    const int previous = GetPos(bar);
    SetPos(previous + delta, bar);
    return previous;
}

int CKLTProgressBar::SetStep(int step, int bar)
{
    if (!ValidBar(bar))
        return 0;
    const int previous = m_bars[bar].step;
    m_bars[bar].step = step;
    return previous;
}

int CKLTProgressBar::StepIt(int bar)
{
    // The step starts at 0, so the position stays put until SetStep is called. There is no wrap at
    // the end: at 95 of 0 to 100, a step of 10 stops at 100 and 95 is returned.
    const int previous = GetPos(bar);
    if (ValidBar(bar))
        SetPos(previous + m_bars[bar].step, bar);
    return previous;
}

// ---- properties ----

void CKLTProgressBar::SetDisplayMaxMinValues(int mode)
{
    // An unknown mode is traced and the former one stays in force.
    if (mode < 0 || mode > 2)
        KLTTrace("");
    else
        m_nDisplayMaxMin = mode;
    RecalcScale(-1);
}

void CKLTProgressBar::SetDisplayProgressValue(int mode)
{
    if (mode < 0 || mode > 2)
        KLTTrace("");
    else
        m_nDisplayValue = mode;
    RecalcScale(-1);
}

void CKLTProgressBar::SetBarWidth(int pixels)
{
    // The strip is horizontal, so this width is its height in GetBarRect. The scale does not
    // depend on it; the call serves for the repaint.
    m_nBarWidth = pixels;
    RecalcScale(-1);
}

void CKLTProgressBar::SetOrientation(int orientation)
{
    if (orientation != 1)
        KLTTrace("");
    else
        m_nOrientation = orientation;
    RecalcScale(-1);
}

void CKLTProgressBar::SetBarSpace(int pixels)
{
    m_nBarSpace = pixels;
    RecalcScale(-1);
}

void CKLTProgressBar::DoPropExchange(CPropExchange* px)
{
    CKLTControl::DoPropExchange(px);
    BOOL ok = TRUE;
    // The current value is passed both as the value and as the default. The result goes through
    // the setter, so the mode checks and the repaint apply here too. A failure is collected in ok
    // and does not stop the remaining properties.
    auto exLong = [&](const char* name, int value, void (CKLTProgressBar::*set)(int)) {
        long v = value;
        ok &= PX_Long(px, name, v, v) ? TRUE : FALSE;
        (this->*set)(int(v));
    };
    exLong("DisplayProgressValue", m_nDisplayValue, &CKLTProgressBar::SetDisplayProgressValue);
    exLong("BarWidth", m_nBarWidth, &CKLTProgressBar::SetBarWidth);
    exLong("Orientation", m_nOrientation, &CKLTProgressBar::SetOrientation);
    exLong("BarSpace", m_nBarSpace, &CKLTProgressBar::SetBarSpace);
    exLong("DisplayMaxMinValues", m_nDisplayMaxMin, &CKLTProgressBar::SetDisplayMaxMinValues);
    if (!ok)
        KLTTrace("");
}

// ---- painting ----

int CKLTProgressBar::BarLength(int bar) const
{
    // The scale is 0 before the first RecalcScale with a window and also for an empty range, so
    // this test prevents a division by zero. Otherwise the length is rounded: position 50 at 0.5
    // units per pixel gives 100 pixels.
    if (!ValidBar(bar) || m_bars[bar].unitsPerPixel == 0)
        return 0;
    return int(float(m_bars[bar].position) / m_bars[bar].unitsPerPixel + 0.5f);
}

CRect CKLTProgressBar::GetBarRect()
{
    CRect client;
    if (IsWindowThere())
        CWnd::GetClientRect(&client);
    return CRect(client.left + m_nBarSpace, client.top, client.right - m_nBarSpace, client.top + m_nBarWidth);
}

CString CKLTProgressBar::GetValueText() const
{
    CString text;
    const Bar& b = m_bars[0];
    switch (m_nDisplayValue) {
    case 0: break;
    // Position and upper are both relative, so 30 in a range of 20 to 40 is 10 of 20, or 50%. The
    // fraction is cut off, so 2 of 3 shows 66%, and an empty range shows 0%.
    case 1: text.Format("%d%%", b.upper != 0 ? int(float(b.position) / float(b.upper) * 100.0f) : 0); break;
    case 2: text.Format("%d", GetPos(0)); break;
    default: KLTTrace(""); break;
    }
    return text;
}

// OnPaint covers the whole client area, so erasing first would only add flicker.
BOOL CKLTProgressBar::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

void CKLTProgressBar::OnSize(UINT type, int cx, int cy)
{
    DefWindowProc(WM_SIZE, type, MAKELPARAM(cx, cy));
    if (IsWindowThere()) {
        CWnd::ShowWindow(SW_SHOWNA);
        Refresh();
    }
}

void CKLTProgressBar::OnPaint()
{
    if (!IsWindowThere())
        return;
    CPaintDC paint(this);
    CRect client;
    CWnd::GetClientRect(&client);
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&paint) || !bitmap.CreateCompatibleBitmap(&paint, client.Width(), client.Height()))
        KLTTrace("");
    // The former bitmap, font and pen are kept so that the local GDI objects are no longer
    // selected when they are destroyed.
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    const int saved = memory.SaveDC();
    memory.FillSolidRect(&client, GetColor(-1));
    LOGFONT lf;
    GetLogFont(&lf);
    CFont font;
    CFont* oldFont = font.CreateFontIndirect(&lf) ? memory.SelectObject(&font) : nullptr;

    const CRect s = GetBarRect();
    CBrush outer(GetColor(3)), inner(GetColor(2));
    memory.FrameRect(&s, &outer);
    CRect r = s;
    // This shrinks the height alone, so both frames share their left and right columns. For a
    // strip 20 high the frames span rows 0 to 20 and 1 to 19, and the fill covers 2 to 18.
    r.DeflateRect(0, 1);
    memory.FrameRect(&r, &inner);
    r.DeflateRect(1, 1);
    memory.FillSolidRect(&r, GetColor(0));

    CRect bar0 = s;
    // Bar 0 is inset by two rows and bar 1 by one. Bar 1 is painted later and is taller, so it
    // hides bar 0 as far as it reaches.
    bar0.DeflateRect(0, 2);
    bar0.right = bar0.left + BarLength(0);
    if (bar0.right > bar0.left)
        memory.FillSolidRect(&bar0, GetColor(2));
    CRect bar1 = s;
    bar1.DeflateRect(0, 1);
    bar1.right = bar1.left + BarLength(1);
    if (bar1.right > bar1.left)
        memory.FillSolidRect(&bar1, GetColor(3));

    CPen pen(PS_SOLID, 1, GetColor(1));
    CPen* oldPen = memory.SelectObject(&pen);
    memory.MoveTo(s.left, s.top);
    memory.LineTo(s.left, s.bottom + 5);
    memory.MoveTo(s.right - 1, s.top);
    // The right edge of a rectangle is exclusive, hence the -1. The marks run 5 pixels below the
    // strip, and the texts start 2 pixels lower.
    memory.LineTo(s.right - 1, s.bottom + 5);
    memory.SelectObject(oldPen);

    memory.SetBkMode(TRANSPARENT);
    memory.SetTextColor(GetColor(-2));
    const CString value = GetValueText();
    if (!value.IsEmpty()) {
        const CSize extent = memory.GetTextExtent(value);
        memory.TextOut(s.left + 6, s.top + s.Height() / 2 - extent.cy / 2, value);
    }
    CString first, second;
    switch (m_nDisplayMaxMin) {
    case 0: break;
    case 1:
        first = "0%";
        second = "100%";
        break;
    case 2:
        first.Format("%d", m_bars[0].minimum);
        // The upper limit is stored relative to the minimum, so the sum is the absolute maximum.
        second.Format("%d", m_bars[0].minimum + m_bars[0].upper);
        break;
    default: KLTTrace(""); break;
    }
    if (!first.IsEmpty()) {
        memory.TextOut(s.left - memory.GetTextExtent(first).cx / 2, s.bottom + 7, first);
        memory.TextOut(s.right - memory.GetTextExtent(second).cx / 2, s.bottom + 7, second);
    }

    paint.BitBlt(client.left, client.top, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    if (oldFont)
        memory.SelectObject(oldFont);
    // The state was saved with the memory bitmap already selected, and restoring brings that
    // bitmap back. The former bitmap must therefore be selected after this call.
    memory.RestoreDC(saved);
    memory.SelectObject(oldBitmap);
}
