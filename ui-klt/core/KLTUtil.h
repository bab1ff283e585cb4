// Small helpers the whole user-interface library shares: the diagnostic sink of failed checks,
// colour shading for the disabled look, bitmap measuring and centring, owner-drawn text (one line
// with an ellipsis, or word-wrapped lines in a rectangle), a dotted focus rectangle and a
// case-insensitive search. Application thread only (the colour helpers excepted).
#pragma once

#include "platform/CString.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"

#include <functional>

// Where the library's failed checks report. It has no effect; a debugging session may install a
// listener (KLTSetTraceListener) to see the reports.
void KLTTrace(const CString& text);
using KLTTraceListener = std::function<void(const CString&)>;
void KLTSetTraceListener(KLTTraceListener listener);

// Per channel: 0 halfway to white, 1 white, 2 black, 3 half intensity; other modes leave the colour.
COLORREF ShadeColor(int mode, COLORREF color);

CSize GetBitmapSize(const CBitmap* bitmap);
CSize GetBitmapHandleSize(HBITMAP bitmap);
CRect BitmapRectAtPoint(const CBitmap* bitmap, CPoint centre);
CRect BitmapRectInRect(const CBitmap* bitmap, const CRect& rect);

// DrawText in the DC's text colour, or (disabled) the engraved look of the given colour. Returns
// the height of the first DrawText.
int DrawControlText(CDC* dc, const CString& text, CRect rect, UINT format, BOOL enabled, COLORREF color);
// Text in a rectangle: horizontal 0 left, 2 right, other centred; vertical 0 top, 2 bottom, other
// centred. Wider text is cut with an ellipsis (single line) or word-wrapped. TRUE when cut.
BOOL DrawTextLines(const CString& text, CDC* dc, const CRect& rect, int hAlign, int vAlign, BOOL singleLine,
                   BOOL dots, BOOL enabled, COLORREF color);
// Word wrap of one line of text into lines no wider than width (appended); FALSE when not even
// one character of a word fits.
BOOL WrapTextLines(const CString& text, CDC* dc, int width, CStringArray& lines);
// Shortens the text (at its end, or its start) until it is narrower than width, adding "..."
// when dots is set (also when the whole text fits).
void FitTextWithEllipsis(CString& text, CDC* dc, BOOL cutAtStart, int width, BOOL dots);
// Every second pixel of the rectangle's inner border, clockwise, without a break at the corners.
// Returns the continuation of the left edge (0 or 1).
int DrawDottedRect(CDC* dc, const CRect& rect, BOOL startAtCorner, COLORREF color);
int FindNoCase(const CString& text, const CString& sought);
