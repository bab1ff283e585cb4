// Geometry, colours and the constants of the drawing layer: POINT/SIZE/RECT with their CPoint/
// CSize/CRect helpers, COLORREF, LOGFONT, TEXTMETRIC, BITMAP and the flag values the drawing code
// passes around. Coordinates are logical units of the DC they are used with.
#pragma once

#include "platform/Types.h"

#include <algorithm>
#include <string>

using COLORREF = DWORD;

// Packs red into the lowest byte, then green, then blue: RGB(255, 128, 0) is 0x000080FF. That is
// the reverse of the 0x00RRGGBB pixels GetBitmapBits returns, so the two can't be mixed. Each
// channel is masked to 8 bits, so 256 becomes 0 instead of spilling into the next channel.
inline constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
inline constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
inline constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }
// RGB leaves the top byte zero, so no colour it packs can equal this marker.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// Scales number by numerator / denominator; the quotient has to fit an int. A zero denominator
// gives -1, which is also a possible ordinary result, so callers that must tell them apart check
// the denominator first.
inline int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // The cast comes before the multiplication so that the product is formed in 64 bits; 100000 *
    // 100000 would already overflow a 32-bit int.
    long long v = (long long)number * numerator;
    // Rounds half away from zero, as the original helper does.
    long long half = (denominator < 0 ? -denominator : denominator) / 2;
    // Division truncates toward zero, so half the denominator is applied first, with the sign of
    // the quotient. For 7 * 1 / 2 this is (7 + 1) / 2 = 4, and for -7 * 1 / 2 it is (-7 - 1) / 2 =
    // -4.
    long long r = ((v < 0) != (denominator < 0)) ? (v - half) / denominator : (v + half) / denominator;
    return int(r);
}

struct POINT
{
    LONG x = 0, y = 0;
};
struct SIZE
{
    LONG cx = 0, cy = 0;
};
struct RECT
{
    LONG left = 0, top = 0, right = 0, bottom = 0;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

// Adds only helpers to POINT, no fields and no virtual functions, so a CPoint can be passed or
// copied wherever a POINT is expected without losing anything.
class CPoint : public POINT
{
public:
    CPoint() = default;
    CPoint(int ix, int iy) { x = ix; y = iy; }
    CPoint(const POINT& p) : POINT(p) {}
    void Offset(int dx, int dy) { x += dx; y += dy; }
    // A friend rather than a member, so a plain POINT converts on either side; one operand still
    // has to be a CPoint for the operator to be found.
    friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const CPoint& a, const CPoint& b) { return !(a == b); }
    CPoint operator+(const CPoint& o) const { return CPoint(x + o.x, y + o.y); }
    CPoint operator-(const CPoint& o) const { return CPoint(x - o.x, y - o.y); }
    CPoint& operator+=(const CPoint& o) { x += o.x; y += o.y; return *this; }
    CPoint& operator-=(const CPoint& o) { x -= o.x; y -= o.y; return *this; }
};

class CSize : public SIZE
{
public:
    CSize() = default;
    CSize(int w, int h) { cx = w; cy = h; }
    CSize(const SIZE& s) : SIZE(s) {}
    friend bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
    friend bool operator!=(const CSize& a, const CSize& b) { return !(a == b); }
};

// A rectangle whose left and top edges are inside and whose right and bottom edges are outside.
// Nothing keeps the edges in order: constructors and setters store what they are given, and
// swapped edges count as empty until NormalizeRect is called.
class CRect : public RECT
{
public:
    CRect() = default;
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& r) : RECT(r) {}
    // A null pointer leaves the (0,0,0,0) of the RECT defaults; CopyRect with null keeps the old
    // coordinates instead.
    CRect(const RECT* r) { if (r) static_cast<RECT&>(*this) = *r; }
    CRect(POINT p, SIZE s) { left = p.x; top = p.y; right = p.x + s.cx; bottom = p.y + s.cy; }
    CRect(POINT tl, POINT br) { left = tl.x; top = tl.y; right = br.x; bottom = br.y; }

    // Negative when the edges are swapped, so test IsRectEmpty before using it as a size.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division truncates toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // Weaker than IsRectNull: (5,5,5,9) has no width and is empty, but it is not null.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // The excluded right and bottom edges let rectangles that share an edge divide the points
    // between them: (0,0,10,10) holds (9,9) but not (10,10).
    bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { left = top = right = bottom = 0; }
    void CopyRect(const RECT* r) { if (r) static_cast<RECT&>(*this) = *r; }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    // Shifts all four edges by the distance to the target, so the size is kept: (10,10,30,20)
    // moved to (0,5) becomes (0,5,20,15).
    void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    void MoveToX(int x) { OffsetRect(x - left, 0); }
    void MoveToY(int y) { OffsetRect(0, y - top); }
    // Moves both opposite edges, so the width grows by 2 * dx and the height by 2 * dy.
    void InflateRect(int dx, int dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    // Deflating by more than half the size crosses the edges: (0,0,10,10) by 6 gives (6,6,4,4),
    // which is empty. NormalizeRect would turn that into a non-empty (4,4,6,6), so check for
    // emptiness first.
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void NormalizeRect()
    {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    // TRUE when the intersection is not empty; an empty intersection leaves (0,0,0,0).
    BOOL IntersectRect(const RECT* a, const RECT* b)
    {
        // Built in a local first, so a or b may point to this rectangle. Neither may be null.
        CRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                std::min(a->bottom, b->bottom));
        // Rectangles that only touch do not intersect: (0,0,10,10) and (10,0,20,10) give left =
        // right = 10.
        if (r.IsRectEmpty()) { SetRectEmpty(); return FALSE; }
        *this = r;
        return TRUE;
    }
    // Yields the bounding box of both, including any gap: (0,0,10,10) and (20,20,30,30) give
    // (0,0,30,30). An empty input is ignored so that its coordinates don't stretch the result.
    BOOL UnionRect(const RECT* a, const RECT* b)
    {
        // Copies allow a or b to be this rectangle, and turn a null pointer into an empty one.
        CRect ra(a), rb(b);
        // When both are empty the result is FALSE, but this rectangle takes b's coordinates rather
        // than zeros.
        if (ra.IsRectEmpty()) { *this = rb; return !rb.IsRectEmpty(); }
        if (rb.IsRectEmpty()) { *this = ra; return TRUE; }
        SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                std::max(ra.bottom, rb.bottom));
        return TRUE;
    }
    // Lets a CRect be passed where a RECT pointer is expected. The pointer is never null, so using
    // a CRect as a condition says nothing about whether it is empty.
    operator RECT*() { return this; }
    operator const RECT*() const { return this; }
    friend bool operator==(const CRect& a, const CRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const CRect& a, const CRect& b) { return !(a == b); }
    // Drops the BOOL, so test the returned rectangle with IsRectEmpty; without overlap it is
    // (0,0,0,0).
    CRect operator&(const CRect& o) const { CRect r; r.IntersectRect(this, &o); return r; }
    CRect operator|(const CRect& o) const { CRect r; r.UnionRect(this, &o); return r; }
};

// ---- fonts ----
constexpr int LF_FACESIZE = 32;
struct LOGFONT
{
    LONG lfHeight = 0; // < 0: character height; > 0: cell height; 0: default size
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    // The zero default is ANSI_CHARSET; DEFAULT_CHARSET is 1 and has to be set explicitly.
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    // Holds at most 31 characters, since the last byte is needed for the terminating zero.
    char lfFaceName[LF_FACESIZE] = {};
};
using LPLOGFONT = LOGFONT*;

struct TEXTMETRIC
{
    LONG tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0;
    LONG tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0, tmOverhang = 0;
    LONG tmDigitizedAspectX = 96, tmDigitizedAspectY = 96;
    BYTE tmItalic = 0, tmUnderlined = 0, tmStruckOut = 0, tmPitchAndFamily = 0, tmCharSet = 0;
};

constexpr int FW_DONTCARE = 0, FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_MEDIUM = 500,
              FW_SEMIBOLD = 600, FW_BOLD = 700, FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2;
constexpr BYTE OUT_DEFAULT_PRECIS = 0, OUT_CHARACTER_PRECIS = 2, OUT_TT_PRECIS = 4;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0, CLIP_CHARACTER_PRECIS = 1;
constexpr BYTE DEFAULT_QUALITY = 0, DRAFT_QUALITY = 1, PROOF_QUALITY = 2, ANTIALIASED_QUALITY = 4;
constexpr BYTE DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;
// The family sits in the high four bits and the pitch in the low ones, so both fit in
// lfPitchAndFamily: FIXED_PITCH | FF_MODERN is 0x31.
constexpr BYTE FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30;

// ---- bitmaps ----
struct BITMAP
{
    LONG bmType = 0, bmWidth = 0, bmHeight = 0, bmWidthBytes = 0;
    WORD bmPlanes = 1, bmBitsPixel = 0;
    void* bmBits = nullptr;
};

// ---- DrawText ----
constexpr UINT DT_TOP = 0x0000, DT_LEFT = 0x0000, DT_CENTER = 0x0001, DT_RIGHT = 0x0002,
               DT_VCENTER = 0x0004, DT_BOTTOM = 0x0008, DT_WORDBREAK = 0x0010, DT_SINGLELINE = 0x0020,
               DT_EXPANDTABS = 0x0040, DT_TABSTOP = 0x0080, DT_NOCLIP = 0x0100,
               DT_EXTERNALLEADING = 0x0200, DT_CALCRECT = 0x0400, DT_NOPREFIX = 0x0800,
               DT_INTERNAL = 0x1000, DT_EDITCONTROL = 0x2000, DT_PATH_ELLIPSIS = 0x4000,
               DT_END_ELLIPSIS = 0x8000, DT_MODIFYSTRING = 0x10000, DT_RTLREADING = 0x20000,
               DT_WORD_ELLIPSIS = 0x40000, DT_HIDEPREFIX = 0x100000;

// ---- ExtTextOut / text alignment / background ----
constexpr UINT ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004;
// These are not independent bits: TA_CENTER (6) contains TA_RIGHT (2), and TA_BASELINE (24)
// contains TA_BOTTOM (8). Mask with the larger value and compare; a plain test for TA_RIGHT also
// matches centred text.
constexpr UINT TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6,
               TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24;
constexpr int TRANSPARENT = 1, OPAQUE = 2;

// ---- raster operations (ternary: pattern P, source S, destination D) ----
constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                SRCINVERT = 0x00660046, SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008,
                NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226,
                PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049,
                DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
// Each value less one is a truth table indexed by pen * 2 + destination. R2_XORPEN gives 6, binary
// 0110: set only where pen and destination differ.
constexpr int R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_NOP = 11, R2_COPYPEN = 13, R2_WHITE = 16;
constexpr int BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4;

// ---- mapping modes ----
constexpr int MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5,
              MM_TWIPS = 6, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;

// ---- pens, brushes, stock objects ----
constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
              PS_INSIDEFRAME = 6;
constexpr int BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2, BS_PATTERN = 3;
constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
              HS_DIAGCROSS = 5;
// Brushes, pens and fonts share one numbering because GetStockObject takes just an index.
constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
              NULL_BRUSH = 5, HOLLOW_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
              ANSI_VAR_FONT = 12, SYSTEM_FONT = 13, DEVICE_DEFAULT_FONT = 14, DEFAULT_GUI_FONT = 17;

// ---- regions ----
constexpr int RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;
// An empty region is 1, not 0, so a non-zero result means success, not that the region has any
// area.
constexpr int ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3;

// ---- device capabilities ----
constexpr int HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14,
              NUMCOLORS = 24, LOGPIXELSX = 88, LOGPIXELSY = 90, PHYSICALWIDTH = 110,
              PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113;

// ---- Draw3dRect / DrawEdge / DrawFrameControl ----
constexpr UINT BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4, BDR_SUNKENINNER = 0x8;
// Each edge joins an outer and an inner border: EDGE_ETCHED is BDR_SUNKENOUTER | BDR_RAISEDINNER
// (0x2 | 0x4), EDGE_BUMP the opposite pair (0x1 | 0x8).
constexpr UINT EDGE_RAISED = 0x5, EDGE_SUNKEN = 0xA, EDGE_ETCHED = 0x6, EDGE_BUMP = 0x9;
constexpr UINT BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8, BF_RECT = 0xF,
               BF_MIDDLE = 0x800, BF_ADJUST = 0x2000, BF_FLAT = 0x4000;
// DFCS_BUTTONCHECK is zero and can't be tested with &; a check box is recognised by the absence of
// the radio and push bits.
constexpr UINT DFC_BUTTON = 4, DFCS_BUTTONCHECK = 0x0000, DFCS_BUTTONRADIO = 0x0004,
               DFCS_BUTTONPUSH = 0x0010, DFCS_INACTIVE = 0x0100, DFCS_PUSHED = 0x0200,
               DFCS_CHECKED = 0x0400, DFCS_FLAT = 0x4000;
constexpr UINT DI_MASK = 1, DI_IMAGE = 2, DI_NORMAL = 3;

// ---- system colours (fixed classic values, so drawings are the same on every desktop) ----
constexpr int COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2,
              COLOR_INACTIVECAPTION = 3, COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6,
              COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8, COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10,
              COLOR_INACTIVEBORDER = 11, COLOR_APPWORKSPACE = 12, COLOR_HIGHLIGHT = 13,
              COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15, COLOR_3DFACE = 15, COLOR_BTNSHADOW = 16,
              COLOR_3DSHADOW = 16, COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18,
              COLOR_INACTIVECAPTIONTEXT = 19, COLOR_BTNHIGHLIGHT = 20, COLOR_3DHILIGHT = 20,
              COLOR_3DHIGHLIGHT = 20, COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22, COLOR_INFOTEXT = 23,
              COLOR_INFOBK = 24;
// Takes a COLOR_ index, some of which are aliases: COLOR_BTNFACE and COLOR_3DFACE are both 15.
// CBrush::CreateSysColorBrush makes its solid brush from this value.
COLORREF GetSysColor(int index);
