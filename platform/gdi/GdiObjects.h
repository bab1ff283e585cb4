// Drawing objects: pens, brushes, fonts, bitmaps and regions. A handle (HPEN, HBITMAP ...) is a
// pointer to a small object of ours that holds the Qt value (QPen, QBrush, QFont, QImage,
// QRegion); the C* classes own a handle the way their callers expect (Attach/Detach, FromHandle
// for a non-owning wrapper, DeleteObject). Bitmaps are QImages in RGB32; a monochrome bitmap keeps
// only black and white pixels and remembers that it has one bit per pixel.
#pragma once

#include "platform/CString.h"
#include "platform/gdi/GdiTypes.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRegion>

#include <memory>

class CGdiObject;

// The object behind every drawing handle. Deleting it (DeleteObject) frees the Qt value.
struct GdiObjectData
{
    enum Kind { Pen, Brush, Font, Bitmap, Region };
    explicit GdiObjectData(Kind k) : kind(k) {}
    virtual ~GdiObjectData();
    Kind kind;
    bool stock = false;                    // stock objects are never deleted
    std::unique_ptr<CGdiObject> temporary; // the wrapper FromHandle hands out
};
struct GdiPenData : GdiObjectData
{
    GdiPenData() : GdiObjectData(Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};
struct GdiBrushData : GdiObjectData
{
    GdiBrushData() : GdiObjectData(Brush) {}
    int style = BS_SOLID;
    int hatch = 0;
    COLORREF color = 0;
    QImage pattern;
};
struct GdiFontData : GdiObjectData
{
    GdiFontData() : GdiObjectData(Font) {}
    LOGFONT logFont;
};
struct GdiBitmapData : GdiObjectData
{
    GdiBitmapData() : GdiObjectData(Bitmap) {}
    QImage image;         // Format_RGB32
    int bitsPixel = 32;   // 1 for a monochrome bitmap
    struct GdiDC* selectedInto = nullptr;
};
struct GdiRegionData : GdiObjectData
{
    GdiRegionData() : GdiObjectData(Region) {}
    QRegion region;
};

using HGDIOBJ = GdiObjectData*;
using HPEN = GdiPenData*;
using HBRUSH = GdiBrushData*;
using HFONT = GdiFontData*;
using HBITMAP = GdiBitmapData*;
using HRGN = GdiRegionData*;

BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
int GetObject(HGDIOBJ object, int size, void* out); // BITMAP, LOGFONT (bytes written, 0 on failure)
HBRUSH GetSysColorBrush(int index);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL PtInRegion(HRGN region, int x, int y);
HBITMAP CreateBitmapHandle(const QImage& image); // an owned bitmap handle holding a copy of the image
LONG GetBitmapBits(HBITMAP bitmap, LONG byteCount, void* bits); // rows of 32-bit 0x00RRGGBB pixels

// ---- the classes ----
class CGdiObject
{
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, void* out) const { return ::GetObject(m_hObject, size, out); }
    static CGdiObject* FromHandle(HGDIOBJ object);

    HGDIOBJ m_hObject = nullptr;

protected:
    bool m_temporary = false; // a FromHandle wrapper: never deletes the handle
    template <class W> static W* TemporaryFor(HGDIOBJ object);
};

class CPen : public CGdiObject
{
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN pen);
};

class CBrush : public CGdiObject
{
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatch, COLORREF color);
    BOOL CreatePatternBrush(class CBitmap* bitmap);
    BOOL CreateSysColorBrush(int index) { return CreateSolidBrush(GetSysColor(index)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH brush);
};

// Font faces of the original desktop map to pinned Liberation/DejaVu families (FontSubstitute),
// and sizes are pixel sizes, so text measures the same on every machine.
class CFont : public CGdiObject
{
public:
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, const char* faceName);
    // Point size in tenths of a point at the screen's 96 dots per inch.
    BOOL CreatePointFont(int pointSizeTenths, const char* faceName);
    BOOL CreatePointFontIndirect(const LOGFONT* logFont);
    int GetLogFont(LOGFONT* out) const { return GetObject(sizeof(LOGFONT), out); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT font);
};

class CBitmap : public CGdiObject
{
public:
    // Loads a bitmap resource by id (see platform/res/Resources.h).
    BOOL LoadBitmap(UINT resourceId);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
    BOOL CreateFromImage(const QImage& image);
    BOOL GetBitmap(BITMAP* out) const { return GetObject(sizeof(BITMAP), out) != 0; }
    CSize GetBitmapDimension() const;
    LONG GetBitmapBits(LONG byteCount, void* bits) const { return ::GetBitmapBits(*this, byteCount, bits); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP bitmap);
    // The pixels (an empty image without a handle).
    QImage Image() const;
};

class CRgn : public CGdiObject
{
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(const RECT* rect);
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
    int CombineRgn(CRgn* src1, CRgn* src2, int mode);
    int CopyRgn(CRgn* src) { return CombineRgn(src, nullptr, RGN_COPY); }
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    BOOL RectInRegion(const RECT* rect) const;
    int OffsetRgn(int dx, int dy);
    int GetRgnBox(RECT* out) const;
    BOOL EqualRgn(const CRgn* other) const;
    void SetRectRgn(int left, int top, int right, int bottom);
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    static CRgn* FromHandle(HRGN region);
    QRegion Region() const; // empty without a handle
};
constexpr int ALTERNATE = 1, WINDING = 2;

// Face names of the original desktop and their pinned substitutes: sans-serif UI faces become
// "Liberation Sans", serif faces "Liberation Serif", fixed-pitch faces "Liberation Mono", and
// "Verdana"/"Tahoma"-style humanist faces "DejaVu Sans". Unknown faces pass through.
QString FontSubstitute(const QString& face);
// The Qt font for a LOGFONT (a negative height is the character height in pixels).
QFont QFontFromLogFont(const LOGFONT& logFont);
// Registers the substitutes with Qt once (called by the resource and drawing layers).
void InstallFontSubstitutes();

// The text cell of a font as the drawing layer measures it: the ascent above the baseline and a
// descent that holds the descenders' last pixel row. Qt rounds the font's descent to the nearest
// pixel, which leaves the lowest row of "g", "j", "p", "q" and "y" outside the cell at small sizes;
// a control sized to such a cell cut them off ("Day/Night" read "Dav/Niaht").
struct FontCell
{
    int ascent = 0;
    int descent = 0;
    int height() const { return ascent + descent; }
};
FontCell FontCellOf(const QFont& font);

inline QColor QColorFromRef(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF RefFromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// Icons and cursors: an image with a hot spot (a cursor's), loaded from resources and never
// deleted by their users (shared resources).
struct GdiIconData
{
    QImage image;
    int hotX = 0, hotY = 0;
    bool cursor = false;
    int standardShape = -1; // a standard cursor (Qt::CursorShape) when >= 0
};
using HICON = GdiIconData*;
using HCURSOR = GdiIconData*;
