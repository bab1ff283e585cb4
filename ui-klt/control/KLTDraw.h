// Drawing services of the user-interface library: bitmaps drawn with one keying colour left out
// (optionally with the keyed pixels replaced by a background colour in one opaque copy), bitmaps
// drawn as a two-colour silhouette, and CKLTDrawFrame, the painter of bevelled frames. Colours
// are passed by pointer; null means "not given". Application thread only.
#pragma once

#include "platform/gdi/DC.h"

#include <vector>

BOOL DrawTransparentBitmap(CDC* target, int x, int y, int width, int height, HBITMAP bitmap, int xSrc, int ySrc,
                           const COLORREF* keyingColor, const COLORREF* backColor, const COLORREF* shapeBackColor,
                           const COLORREF* shapeColor, BOOL embossed);
BOOL TransparentBlit(CDC* target, int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                     const COLORREF* keyingColor, const COLORREF* backColor, const COLORREF* shapeBackColor,
                     const COLORREF* shapeColor, BOOL embossed);
// The source as a silhouette: pixels of the source DC's background colour are left out, the
// others painted in color2 over a rectangle of color1 (or, embossed, color1 offset by one pixel
// under color2).
BOOL DrawMonoShape(CDC* target, int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                   COLORREF color1, COLORREF color2, BOOL embossed);

// Shading of the frame painter: the fill colour with the delta of a mode (0..11) and line (0..3),
// each channel clamped to 0..255.
COLORREF KLTFrameShade(int mode, int line, COLORREF color);
// Per channel (a x c1 + b x c2) / c, clamped to 255.
COLORREF KLTFrameBlend(COLORREF color1, int a, COLORREF color2, int b, int c);

class CKLTDrawFrame
{
public:
    explicit CKLTDrawFrame(int width);
    virtual ~CKLTDrawFrame() = default;

    // style 0 raised, 1 sunken, 3 flat; any other style draws black lines.
    void Create(COLORREF fillColor, const CRect& rect, COLORREF lineColor, BOOL border, int style, BOOL fill);
    // An outline of count edges starting at (x, y); each SetLineColors adds the point that ends
    // the next edge, with the edge's line colours (line 0 outermost) and the direction in which the
    // lines step (0 up, 1 down, 2 left, 3 right). FALSE for a point beyond the count.
    void SetLineCount(int x, int y, int count);
    BOOL SetLineColors(int x, int y, const std::vector<COLORREF>& colors, int direction);
    void Draw(CDC* dc);

    struct Point
    {
        std::vector<COLORREF> colors;
        int x = 0, y = 0;
        int direction = 0;
    };

private:
    void DrawCorner(CDC* dc, int at, int hEdge, int vEdge);
    CPoint Probe(int at, int edge) const;

    int m_pointCount = 0;
    int m_width;
    BOOL m_bEnabled = FALSE;
    BOOL m_bBorder = FALSE;
    BOOL m_bFill = FALSE;
    int m_currentPoint = -1;
    std::vector<Point> m_points;
    BOOL m_bPolygonBegun = FALSE;
    CRect m_rect;
    COLORREF m_fillColor = 0;
    COLORREF m_lineColor = 0;
};
