/*
 * Measures, cuts, wraps and draws the controls' text, and adds colour shading, bitmap placement
 * and the trace sink. DrawTextLines leads the text path: text that fits goes straight to
 * DrawControlText, wider text first passes FitTextWithEllipsis or is split at line feeds and
 * wrapped by WrapChars. Cutting works on QString characters, while measuring and drawing convert
 * back to CString. Widths hold for the font selected in the DC at that moment, so the caller
 * selects it beforehand. The trace listener, one per thread, is the only state kept between calls.
 */
#include "ui-klt/core/KLTUtil.h"

#include <algorithm>

#include <QString>

namespace {

// Each thread reports to the listener it set (the library's windows all live on the
// user-interface thread, so its traces go to that thread's listener).
KLTTraceListener& TraceListener()
{
    static thread_local KLTTraceListener listener;
    return listener;
}

// The text as characters, so cutting and measuring never split a multi-byte character.
QString Chars(const CString& text) { return QString::fromUtf8(text.c_str(), text.GetLength()); }

int WidthOf(CDC* dc, const QString& text) { return dc->GetTextExtent(CString(text)).cx; }

bool IsSpace(QChar c) { return c.isSpace(); }

} // namespace

// Without a listener the report is dropped. A listener must not call KLTSetTraceListener, as that
// would replace the function object while it runs.
void KLTTrace(const CString& text)
{
    if (const auto& listener = TraceListener())
        listener(text);
}

void KLTSetTraceListener(KLTTraceListener listener) { TraceListener() = std::move(listener); }

COLORREF ShadeColor(int mode, COLORREF color)
{
    // A channel of 100 becomes 177 in mode 0 and 50 in mode 3, the two shades DrawControlText uses
    // for disabled text.
    auto shade = [mode](int channel) {
        switch (mode) {
        case 0: return (channel + 255) / 2;
        case 1: return 255;
        case 2: return 0;
        default: return channel / 2;
        }
    };
    if (mode < 0 || mode > 3) {
        KLTTrace("");
        return color;
    }
    return RGB(shade(GetRValue(color)), shade(GetGValue(color)), shade(GetBValue(color)));
}

CSize GetBitmapSize(const CBitmap* bitmap)
{
    BITMAP info{};
    if (!bitmap || !bitmap->GetSafeHandle() || !bitmap->GetBitmap(&info)) {
        KLTTrace("");
        return CSize(0, 0);
    }
    return CSize(info.bmWidth, info.bmHeight);
}

CSize GetBitmapHandleSize(HBITMAP handle)
{
    if (!handle) {
        KLTTrace("");
        return CSize(0, 0);
    }
    CBitmap temporary;
    if (!temporary.Attach(handle)) {
        KLTTrace("");
        return CSize(0, 0);
    }
    // Measured before Detach, because afterwards the temporary holds no handle and the size would
    // come out as 0 by 0.
    const CSize size = GetBitmapSize(&temporary);
    temporary.Detach(); // the caller keeps the handle
    return size;
}

CRect BitmapRectAtPoint(const CBitmap* bitmap, CPoint centre)
{
    const CSize size = GetBitmapSize(bitmap);
    // A width of 5 around x = 10 gives left 8 and right 13. A bitmap that cannot be measured gives
    // an empty rectangle at the centre point.
    const int left = centre.x - size.cx / 2;
    const int top = centre.y - size.cy / 2;
    return CRect(left, top, left + size.cx, top + size.cy);
}

CRect BitmapRectInRect(const CBitmap* bitmap, const CRect& rect) { return BitmapRectAtPoint(bitmap, rect.CenterPoint()); }

int DrawControlText(CDC* dc, const CString& text, CRect rect, UINT format, BOOL enabled, COLORREF color)
{
    if (enabled)
        return dc->DrawText(text, &rect, format);
    // The light copy goes first and the dark one over it, one pixel up and left, so the light
    // shows only along the lower right edges. The shift stays local because rect is passed by
    // value. The DC's text colour is left at the dark shade; the enabled path above does not use
    // color at all.
    dc->SetTextColor(ShadeColor(0, color));
    const int height = dc->DrawText(text, &rect, format);
    dc->SetTextColor(ShadeColor(3, color));
    rect.OffsetRect(-1, -1);
    dc->DrawText(text, &rect, format);
    return height;
}

void FitTextWithEllipsis(CString& text, CDC* dc, BOOL cutAtStart, int width, BOOL dots)
{
    const QString ellipsis = dots ? QStringLiteral("...") : QString();
    const QString chars = Chars(text);
    // Drops one character at a time from the whole text down to none. At 10 units a character and
    // width 60, "Hello" with dots ends as "He..." (50), since "Hel..." is exactly 60 and must be
    // narrower. If not even the ellipsis is narrower, it is stored all the same.
    for (int k = int(chars.size()); k >= 0; --k) {
        const QString candidate = cutAtStart ? ellipsis + chars.right(k) : chars.left(k) + ellipsis;
        if (WidthOf(dc, candidate) < width) {
            text = CString(candidate);
            return;
        }
    }
    text = CString(ellipsis);
}

namespace {

// Breaks one paragraph into lines. Each line measures only its own characters (never the rest of
// the text nor the rest of a long word), so a long text or a long token wraps in near linear time.
BOOL WrapChars(const QString& text, CDC* dc, int width, CStringArray& lines)
{
    const int length = int(text.size());
    // An empty paragraph still yields one empty line, so a blank line between two line feeds keeps
    // its height.
    if (length == 0) {
        lines.push_back(CString());
        return TRUE;
    }
    int start = 0;
    for (;;) {
        int wordStart = start;
        while (wordStart < length && IsSpace(text[wordStart]))
            ++wordStart;
        int wordEnd = wordStart;
        while (wordEnd < length && !IsSpace(text[wordEnd]))
            ++wordEnd;

        // Does the first word fit? Prefixes of doubling length are measured until one is too wide
        // or the word is whole.
        bool wordFits = true;
        // A word of nine characters is measured at 1, 2, 4, 8 and 9, so a very long one is given
        // up soon after it exceeds the width. A paragraph of blanks has an empty word, which fits.
        for (int n = 1;; n *= 2) {
            const int take = std::min(n, wordEnd - wordStart);
            if (WidthOf(dc, text.mid(wordStart, take)) > width) {
                wordFits = false;
                break;
            }
            if (take == wordEnd - wordStart)
                break;
        }
        if (!wordFits) {
            // Wider than the line: split inside it, before the first character that does not fit.
            int k = start + 1;
            // At 10 units a character and width 35, "ABCDEFG" stops at k = start + 4 (40) and is
            // cut after "ABC". If not even one character is narrower than the line, the cut would
            // not advance and the loop would never end, hence FALSE; lines appended earlier stay
            // in the array.
            while (k <= length && WidthOf(dc, text.mid(start, k - start)) < width)
                ++k;
            const int cut = k - 1;
            if (cut <= start)
                return FALSE;
            lines.push_back(CString(text.mid(start, cut - start)));
            start = cut;
        } else {
            if (length - start < 2 && WidthOf(dc, text.mid(start)) > width)
                KLTTrace("Format error");
            // Take word after word while the line still fits.
            int pos = wordEnd;
            // Each candidate takes the blanks before the next word along. With 10 units a
            // character and width 50, "aa bb cc" accepts "aa bb" (50), refuses the whole (80) and
            // leaves "cc" for the next line.
            for (;;) {
                int next = pos;
                while (next < length && IsSpace(text[next]))
                    ++next;
                while (next < length && !IsSpace(text[next]))
                    ++next;
                if (next == pos || WidthOf(dc, text.mid(start, next - start)) > width)
                    break;
                pos = next;
            }
            const int cut = std::max(pos, start + 1);
            lines.push_back(CString(text.mid(start, cut - start)));
            start = cut;
        }
        // Blanks at a break are dropped, so a following line starts with a word; those at the very
        // start of the paragraph stay in its first line.
        while (start < length && IsSpace(text[start]))
            ++start;
        if (start >= length)
            return TRUE;
    }
}

} // namespace

// A line feed counts as a blank in WrapChars and does not end a line, so the text has to be split
// at its feeds first, as DrawTextLines does.
BOOL WrapTextLines(const CString& text, CDC* dc, int width, CStringArray& lines)
{
    return WrapChars(Chars(text), dc, width, lines);
}

BOOL DrawTextLines(const CString& text, CDC* dc, const CRect& rect, int hAlign, int vAlign, BOOL singleLine,
                   BOOL dots, BOOL enabled, COLORREF color)
{
    UINT format = DT_SINGLELINE;
    format |= hAlign == 0 ? DT_LEFT : hAlign == 2 ? DT_RIGHT : DT_CENTER;
    format |= vAlign == 0 ? DT_TOP : vAlign == 2 ? DT_BOTTOM : DT_VCENTER;

    const CSize whole = dc->GetTextExtent(text);
    // The width of the whole text decides, line feeds included; only wider text reaches the
    // cutting and wrapping below. The result then tells whether the rectangle is too low.
    if (rect.Width() >= whole.cx) {
        DrawControlText(dc, text, rect, format, enabled, color);
        return rect.Height() < whole.cy;
    }
    if (singleLine) {
        CString fitted = text;
        // Right-aligned text is cut at its start, so its end stays visible; hAlign 0 and 1 are cut
        // at the end.
        FitTextWithEllipsis(fitted, dc, hAlign != 0 && hAlign != 1, rect.Width(), dots);
        DrawControlText(dc, fitted, rect, format, enabled, color);
        return TRUE;
    }

    CStringArray lines;
    const QString chars = Chars(text);
    int start = 0;
    for (;;) {
        const int feed = int(chars.indexOf(QLatin1Char('\n'), start));
        if (feed < 0)
            break;
        WrapChars(chars.mid(start, feed - start), dc, rect.Width(), lines);
        start = feed + 1;
    }
    // Text after the last feed is the final paragraph; a feed at the very end adds no empty line,
    // so "a\n" gives one line and "a\n\nb" three.
    if (start < int(chars.size()))
        WrapChars(chars.mid(start), dc, rect.Width(), lines);

    TEXTMETRIC tm{};
    if (!dc->GetTextMetrics(&tm))
        KLTTrace("");
    const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
    // A rectangle 50 high with lines of 16 takes 3; with five lines the third is the one that gets
    // the ellipsis. A failed metrics call leaves the height at 0, which must not become the
    // divisor.
    const int fitting = lineHeight > 0 ? rect.Height() / lineHeight : 0;
    const bool cut = fitting < int(lines.size());

    if (vAlign != 2) {
        CRect line(rect.left, rect.top, rect.right, rect.top + lineHeight);
        for (int i = 0; i < int(lines.size()); ++i) {
            if (cut && i + 1 == fitting) {
                CString last = lines[std::size_t(i)];
                FitTextWithEllipsis(last, dc, FALSE, rect.Width(), dots);
                DrawControlText(dc, last, line, format, enabled, color);
                break;
            }
            DrawControlText(dc, lines[std::size_t(i)], line, format, enabled, color);
            line.OffsetRect(0, lineHeight);
        }
    } else {
        // Bottom alignment draws from the last line upwards, so the earliest lines are left out
        // and the topmost drawn one is cut at its start.
        CRect line(rect.left, rect.bottom - lineHeight, rect.right, rect.bottom);
        int drawn = 0;
        for (int i = int(lines.size()) - 1; i >= 0; --i) {
            ++drawn;
            if (cut && drawn == fitting) {
                CString top = lines[std::size_t(i)];
                FitTextWithEllipsis(top, dc, TRUE, rect.Width(), dots);
                DrawControlText(dc, top, line, format, enabled, color);
                break;
            }
            DrawControlText(dc, lines[std::size_t(i)], line, format, enabled, color);
            line.OffsetRect(0, -lineHeight);
        }
    }
    return cut;
}

int DrawDottedRect(CDC* dc, const CRect& rect, BOOL startAtCorner, COLORREF color)
{
    // One edge from `from` to `to` (inclusive) in steps of two; answers 1 when the end pixel (the
    // corner shared with the next edge) stayed empty.
    auto edge = [](int from, int to, int step, const std::function<void(int)>& set) {
        // The returned 0 or 1 carries the rhythm round the corner. From 0 to 5 the pixels 0, 2 and
        // 4 are set and the corner stays empty, so the next edge starts one pixel further; from 0
        // to 4 the corner is set and the next edge starts on it again. An edge whose start lies
        // beyond its end sets nothing.
        if ((to - from) * step < 0)
            return 0;
        int last = from;
        for (int v = from; (to - v) * step >= 0; v += 2 * step) {
            set(v);
            last = v;
        }
        return last != to ? 1 : 0;
    };
    int c = edge(rect.left + (startAtCorner ? 0 : 1), rect.right - 1, 1,
                 [&](int x) { dc->SetPixel(x, rect.top, color); });
    c = edge(rect.top + c, rect.bottom - 1, 1, [&](int y) { dc->SetPixel(rect.right - 1, y, color); });
    c = edge(rect.right - 1 - c, rect.left, -1, [&](int x) { dc->SetPixel(x, rect.bottom - 1, color); });
    c = edge(rect.bottom - 1 - c, rect.top, -1, [&](int y) { dc->SetPixel(rect.left, y, color); });
    return c;
}

int FindNoCase(const CString& text, const CString& sought)
{
    // The lowering works on copies, so the caller's strings stay unchanged, and the result is a
    // position in the lowered text.
    CString a = text;
    CString b = sought;
    a.MakeLower();
    b.MakeLower();
    return a.Find(b.c_str());
}
