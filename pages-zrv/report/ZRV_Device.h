// The drawing surface the report formatter lays out and draws on. The parser and the layout only
// ever talk to this interface, so they run the same over a printer, a window or a fixed test
// measurer; ZRV_QtDevice.h is the product's implementation over QPainter.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"
#include "platform/gdi/GdiTypes.h"

#include <memory>

// Device units (pixels); y grows downwards. Right and bottom are exclusive.
struct ZRV_Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr ZRV_Rect() = default;
    constexpr ZRV_Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool Intersects(const ZRV_Rect& o) const
    {
        return (left > o.left ? left : o.left) < (right < o.right ? right : o.right)
            && (top > o.top ? top : o.top) < (bottom < o.bottom ? bottom : o.bottom);
    }
    friend bool operator==(const ZRV_Rect& a, const ZRV_Rect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

struct ZRV_Size
{
    int cx = 0;
    int cy = 0;
};

// A logical font in the classic shape: a negative height is the character height, a positive one
// the cell height, in device units.
struct ZRV_LogFont
{
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 400;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[32] = {};

    void SetFaceName(const char* face);
};

// A picture loaded by the device; the device that made it knows how to draw it.
class ZRV_Bitmap
{
public:
    virtual ~ZRV_Bitmap() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

// Background modes of a text run.
constexpr int ZRV_TRANSPARENT = 1;
constexpr int ZRV_OPAQUE = 2;

class ZRV_Device
{
public:
    virtual ~ZRV_Device() = default;

    // Logical pixels per inch of the surface.
    virtual int LogPixelsX() const = 0;
    virtual int LogPixelsY() const = 0;
    // Width of the text and height of the font's cell, as a text extent.
    virtual ZRV_Size MeasureText(const ZRV_LogFont& font, const CString& text) = 0;
    // A bitmap resource by id; null when there is none.
    virtual std::unique_ptr<ZRV_Bitmap> LoadBitmap(int id) = 0;
    // Text of the string table; empty when the id is unknown.
    virtual CString LoadString(UINT id) { return LoadStringById(id); }

    // Drawing. A device may draw a whole report into an off-screen image between these two and
    // copy it at the end, so the screen does not flicker.
    virtual void BeginOffscreen(const ZRV_Rect& /*area*/) {}
    virtual void EndOffscreen(const ZRV_Rect& /*area*/) {}
    virtual void FillRect(const ZRV_Rect& rect, COLORREF colour) = 0;
    // Text at (x, y) (top-left of its cell), clipped to clip; an opaque background fills the
    // text's cells only.
    virtual void DrawText(const ZRV_LogFont& font, const CString& text, int x, int y, const ZRV_Rect& clip,
                          int backgroundMode, COLORREF background, COLORREF colour) = 0;
    // A one-pixel solid line from (x1, y1) to (x2, y2), the end point left out.
    virtual void DrawLine(int x1, int y1, int x2, int y2, COLORREF colour) = 0;
    // width x height of the bitmap from its top-left corner at (x, y), unscaled; with keyed the
    // pixels of keyColour are left out.
    virtual void DrawBitmap(const ZRV_Bitmap& bitmap, int x, int y, int width, int height, bool keyed,
                            COLORREF keyColour) = 0;
    // The whole bitmap stretched over dest.
    virtual void StretchBitmap(const ZRV_Bitmap& bitmap, const ZRV_Rect& dest) = 0;
};

// Windows' MulDiv: a * b / c rounded to the nearest integer, -1 when c is 0.
int ZRV_MulDiv(int a, int b, int c);

// Diagnostic texts of the formatter (a failed layout, an overwritten style, a syntax error). The
// default sink drops them; the user-interface core installs its own.
using ZRV_TraceSink = void (*)(const char* text);
void ZRV_SetTraceSink(ZRV_TraceSink sink);
void ZRV_Trace(const char* text);
