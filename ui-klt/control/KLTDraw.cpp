/*
 * Copies bitmap areas with one colour left out or reduced to two-colour or embossed shapes, and
 * paints bevelled frames line by line. On the bitmap side DrawTransparentBitmap wraps a bitmap in
 * a memory DC for TransparentBlit, which hands shape drawing to DrawMonoShape; their one-bit masks
 * depend on the background colour set in the source DC at the moment of the copy. On the frame
 * side CKLTDrawFrame holds a chain of points: SetLineCount starts it, each SetLineColors adds one
 * edge, and Draw paints the edges and then the corners over them. Create builds a closed rectangle
 * this way, with colours from the shade table.
 */
#include "ui-klt/control/KLTDraw.h"

#include "ui-klt/core/KLTUtil.h"

#include <algorithm>

namespace {
// Raster operations that paint a selected brush through a monochrome mask: 0xB8074A writes the
// brush where the mask bit is 0, 0xE20746 where it is 1; elsewhere the target stays.
constexpr DWORD ROP_BRUSH_WHERE_MASK_0 = 0xB8074A;
constexpr DWORD ROP_BRUSH_WHERE_MASK_1 = 0xE20746;

// Paints a solid colour through the monochrome shape in shapeDC (bit 0 = shape) at (x, y).
BOOL paintThroughShape(CDC* target, int x, int y, int width, int height, CDC* shapeDC, COLORREF color)
{
    // The brush is made before the target is touched, so the early return leaves its colours and
    // selection as they were.
    CBrush brush;
    if (!brush.CreateSolidBrush(color)) {
        KLTTrace("");
        return FALSE;
    }
    // Mono -> colour takes the text colour for 0 and the background colour for 1: black and white
    // make the mask bits all-zero and all-one pixels for the raster operation.
    const COLORREF oldText = target->SetTextColor(0x000000);
    const COLORREF oldBk = target->SetBkColor(0xFFFFFF);
    CBrush* oldBrush = target->SelectObject(&brush);
    // The operation computes ((D ^ P) & S) ^ P: with S all zeros the brush P remains, with S all
    // ones the target D comes back unchanged.
    const BOOL ok = target->BitBlt(x, y, width, height, shapeDC, 0, 0, ROP_BRUSH_WHERE_MASK_0);
    target->SelectObject(oldBrush);
    target->SetTextColor(oldText);
    target->SetBkColor(oldBk);
    return ok;
}
} // namespace

// The shape is every source pixel that differs from the source DC's current background colour, so
// the caller must set that colour first. Flat drawing covers the whole rectangle with color1 and
// puts the shape on it in color2; embossed drawing leaves the pixels around the shape alone.
BOOL DrawMonoShape(CDC* target, int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                   COLORREF color1, COLORREF color2, BOOL embossed)
{
    if (!target || !source || width <= 0 || height <= 0) {
        KLTTrace("");
        return FALSE;
    }
    CDC shapeDC;
    CBitmap shape;
    if (!shapeDC.CreateCompatibleDC(target) || !shape.CreateBitmap(width, height, 1, 1, nullptr)) {
        KLTTrace("");
        return FALSE;
    }
    CBitmap* oldBitmap = shapeDC.SelectObject(&shape);
    // A new bitmap has undefined bits when none are passed. Setting them to 1 first lets the
    // SRCAND below yield exactly the converted source.
    BOOL ok = shapeDC.BitBlt(0, 0, width, height, nullptr, 0, 0, WHITENESS);
    // Colour -> mono: the source's background colour becomes white (1), everything else black.
    ok = shapeDC.BitBlt(0, 0, width, height, source, xSrc, ySrc, SRCAND) && ok;
    // The color1 copy lies one pixel right and down and must come first, so that color2 covers it
    // except along the lower right rim. The rim can reach one pixel beyond the given rectangle.
    if (embossed) {
        ok = paintThroughShape(target, x + 1, y + 1, width, height, &shapeDC, color1) && ok;
        ok = paintThroughShape(target, x, y, width, height, &shapeDC, color2) && ok;
    } else {
        target->FillSolidRect(x, y, width, height, color1);
        ok = paintThroughShape(target, x, y, width, height, &shapeDC, color2) && ok;
    }
    // The bitmap is destroyed before the DC, being declared later, and GDI does not delete a
    // bitmap that is still selected.
    shapeDC.SelectObject(oldBitmap);
    if (!ok)
        KLTTrace("");
    return ok;
}

// The optional colours choose the path. No key and no shape colours: plain copy. Shape colours
// without a key: DrawMonoShape directly. With a key, image and mask are prepared off screen, then
// combined with backColor, embossed, or laid over what the target already shows.
BOOL TransparentBlit(CDC* target, int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                     const COLORREF* keyingColor, const COLORREF* backColor, const COLORREF* shapeBackColor,
                     const COLORREF* shapeColor, BOOL embossed)
{
    const bool shapes = shapeBackColor && shapeColor;
    // The two shape colours come as a pair or not at all, embossing needs them, and a background
    // colour without a key is accepted only when embossing, since the other unkeyed paths cover
    // the whole rectangle.
    if (!target || !source || width <= 0 || height <= 0 || (!shapeBackColor != !shapeColor) || (embossed && !shapes) ||
        (!keyingColor && backColor && !embossed)) {
        KLTTrace("");
        return FALSE;
    }
    if (!keyingColor && !shapes)
        return target->BitBlt(x, y, width, height, source, xSrc, ySrc, SRCCOPY);
    if (!keyingColor) {
        if (backColor)
            target->FillSolidRect(x, y, width, height, *backColor);
        return DrawMonoShape(target, x, y, width, height, source, xSrc, ySrc, *shapeBackColor, *shapeColor, embossed);
    }

    // These colours steer the conversion between one-bit and colour bitmaps and are changed below,
    // so cleanUp has to put them back on each later exit.
    const COLORREF oldSourceBk = source->GetBkColor();
    const COLORREF oldTargetBk = target->GetBkColor();
    const COLORREF oldTargetText = target->GetTextColor();

    CDC imageDC, maskDC;
    CBitmap image, mask;
    // A failure here can return without cleanUp: nothing has been selected and no colour changed
    // yet.
    if (!imageDC.CreateCompatibleDC(target) || !image.CreateCompatibleBitmap(target, width, height) ||
        !maskDC.CreateCompatibleDC(target) || !mask.CreateBitmap(width, height, 1, 1, nullptr)) {
        KLTTrace("");
        return FALSE;
    }
    CBitmap* oldImage = imageDC.SelectObject(&image);
    CBitmap* oldMask = maskDC.SelectObject(&mask);
    auto cleanUp = [&] {
        source->SetBkColor(oldSourceBk);
        target->SetBkColor(oldTargetBk);
        target->SetTextColor(oldTargetText);
        imageDC.SelectObject(oldImage);
        maskDC.SelectObject(oldMask);
    };

    BOOL ok;
    // This has to run before the source's background colour becomes the key: DrawMonoShape takes
    // the shape from the caller's background colour, while the mask needs the key.
    if (shapes && !embossed)
        ok = DrawMonoShape(&imageDC, 0, 0, width, height, source, xSrc, ySrc, *shapeBackColor, *shapeColor, FALSE);
    else
        ok = imageDC.BitBlt(0, 0, width, height, source, xSrc, ySrc, SRCCOPY);
    // The mask: keyed pixels of the source become 1.
    source->SetBkColor(*keyingColor);
    ok = ok && maskDC.BitBlt(0, 0, width, height, source, xSrc, ySrc, SRCCOPY);
    if (!ok) {
        KLTTrace("");
        cleanUp();
        return FALSE;
    }

    BOOL result = TRUE;
    if (backColor && !embossed) {
        // Keyed pixels take the background colour in the image, which is then copied in one go.
        CBrush brush(*backColor);
        CBrush* oldBrush = imageDC.SelectObject(&brush);
        imageDC.SetBkColor(0xFFFFFF);
        imageDC.SetTextColor(0x000000);
        // With white as background and black as text colour, mask bit 1 turns into all ones, and
        // the operation writes the brush there; pixels with bit 0 keep the image.
        result = imageDC.BitBlt(0, 0, width, height, &maskDC, 0, 0, ROP_BRUSH_WHERE_MASK_1);
        imageDC.SelectObject(oldBrush);
        result = target->BitBlt(x, y, width, height, &imageDC, 0, 0, SRCCOPY) && result;
    } else if (embossed) {
        if (backColor)
            target->FillSolidRect(x, y, width, height, *backColor);
        imageDC.SetBkColor(0xFFFFFF);
        imageDC.SetTextColor(0x000000);
        // OR with white turns the keyed pixels white and leaves the others. White is then the
        // image's background colour, so DrawMonoShape counts keyed pixels, and image pixels that
        // were white already, as outside the shape.
        result = imageDC.BitBlt(0, 0, width, height, &maskDC, 0, 0, SRCPAINT);
        imageDC.SetBkColor(0xFFFFFF);
        result = DrawMonoShape(target, x, y, width, height, &imageDC, 0, 0, *shapeBackColor, *shapeColor, TRUE) && result;
    } else {
        // The colours are swapped here: mask bit 1 becomes black, so the AND clears the keyed
        // pixels of the image and they add nothing in the final OR.
        imageDC.SetBkColor(0x000000);
        imageDC.SetTextColor(0xFFFFFF);
        result = imageDC.BitBlt(0, 0, width, height, &maskDC, 0, 0, SRCAND);
        target->SetBkColor(0xFFFFFF);
        target->SetTextColor(0x000000);
        // The AND keeps the target where the mask is 1 and blackens it elsewhere; the OR then adds
        // the image. A keyed pixel gives (T & 0xFFFFFF) | 0 = T, another one (T & 0) | S = S.
        result = target->BitBlt(x, y, width, height, &maskDC, 0, 0, SRCAND) && result;
        result = target->BitBlt(x, y, width, height, &imageDC, 0, 0, SRCPAINT) && result;
    }
    if (!result)
        KLTTrace("");
    cleanUp();
    return result;
}

// The memory DC starts with GDI's default white background colour, so with shape colours each
// non-white pixel belongs to the shape. The bitmap must not be selected into another DC during the
// call, as GDI allows only one at a time.
BOOL DrawTransparentBitmap(CDC* target, int x, int y, int width, int height, HBITMAP bitmap, int xSrc, int ySrc,
                           const COLORREF* keyingColor, const COLORREF* backColor, const COLORREF* shapeBackColor,
                           const COLORREF* shapeColor, BOOL embossed)
{
    if (!target || !bitmap) {
        KLTTrace("");
        return FALSE;
    }
    CDC memDC;
    if (!memDC.CreateCompatibleDC(target)) {
        KLTTrace("");
        return FALSE;
    }
    CBitmap* old = memDC.SelectObject(CBitmap::FromHandle(bitmap));
    const BOOL ok = TransparentBlit(target, x, y, width, height, &memDC, xSrc, ySrc, keyingColor, backColor,
                                    shapeBackColor, shapeColor, embossed);
    memDC.SelectObject(old);
    if (!ok)
        KLTTrace("");
    return ok;
}

// ---- frame painter ----

namespace {
struct Shade
{
    int sign;
    // The first index is the line, counted from the outer edge inwards, the second the channel.
    // Zeros leave the fill colour as it is.
    int delta[4][3];
};
// Per mode: the sign and the red, green and blue deltas of lines 0 to 3.
constexpr Shade kShades[12] = {
    {-1, {{54, 80, 85}, {37, 42, 45}, {9, 10, 11}, {5, 6, 7}}},
    {+1, {{76, 60, 14}, {59, 47, 11}, {25, 19, 4}, {13, 10, 2}}},
    {-1, {{35, 39, 42}, {11, 13, 14}, {5, 6, 7}, {0, 0, 0}}},
    {+1, {{30, 23, 5}, {14, 11, 2}, {7, 5, 1}, {0, 0, 0}}},
    {+1, {{0, 37, 71}, {0, 16, 30}, {0, 0, 0}, {0, 0, 0}}},
    {-1, {{121, 93, 25}, {42, 32, 9}, {0, 0, 0}, {0, 0, 0}}},
    {+1, {{0, 8, 36}, {0, 4, 16}, {0, 0, 0}, {0, 0, 0}}},
    {-1, {{77, 59, 16}, {25, 19, 5}, {0, 0, 0}, {0, 0, 0}}},
    {-1, {{30, 45, 60}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {-1, {{30, 45, 60}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {-1, {{30, 45, 60}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {-1, {{30, 45, 60}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
};
// Modes of the top, right, bottom and left edges per style; -1: black lines.
int styleMode(int style, int edge)
{
    // Style 0 lightens top and left and darkens right and bottom, which looks raised; style 1 does
    // the reverse and looks sunken; style 3 darkens one line on all four sides.
    static constexpr int modes[4][4] = {{1, 2, 0, 3}, {5, 6, 4, 7}, {-1, -1, -1, -1}, {9, 10, 8, 11}};
    return (style >= 0 && style < 4) ? modes[style][edge] : -1;
}
// The direction says which way an edge's further lines are stacked, not which way the edge runs: 0
// up, 1 down, 2 left, otherwise right. Lines stacked up or down therefore belong to a horizontal
// edge.
CPoint stepOf(int direction)
{
    switch (direction) {
    case 0: return CPoint(0, -1);
    case 1: return CPoint(0, 1);
    case 2: return CPoint(-1, 0);
    default: return CPoint(1, 0);
    }
}
bool horizontalEdge(int direction) { return direction == 0 || direction == 1; }
COLORREF lineColor(const CKLTDrawFrame::Point& p, int k)
{
    return (k >= 0 && std::size_t(k) < p.colors.size()) ? p.colors[std::size_t(k)] : 0;
}
} // namespace

COLORREF KLTFrameShade(int mode, int line, COLORREF color)
{
    if (mode < 0 || mode >= 12)
        return 0;
    // Wider bevels than the table serves repeat its innermost line.
    const Shade& s = kShades[mode];
    const int* d = s.delta[std::clamp(line, 0, 3)];
    const auto ch = [&](int v, int delta) { return std::clamp(v + s.sign * delta, 0, 255); };
    return RGB(ch(GetRValue(color), d[0]), ch(GetGValue(color), d[1]), ch(GetBValue(color), d[2]));
}

// Each channel is (a * v1 + b * v2) / c, rounded down: 200 and 100 with weights 1, 1 and divisor 2
// give 150. Only the upper end is capped, so the weights must not be negative.
COLORREF KLTFrameBlend(COLORREF color1, int a, COLORREF color2, int b, int c)
{
    if (c < 1) {
        KLTTrace("");
        c = 1;
    }
    const auto ch = [&](int v1, int v2) { return std::min((a * v1 + b * v2) / c, 255); };
    return RGB(ch(GetRValue(color1), GetRValue(color2)), ch(GetGValue(color1), GetGValue(color2)),
               ch(GetBValue(color1), GetBValue(color2)));
}

CKLTDrawFrame::CKLTDrawFrame(int width) : m_width(width), m_rect(0, 0, 0, 0) {}

// With a border the bevel starts one pixel further in. Rect (0, 0, 100, 20) becomes (1, 1, 99,
// 19), and the points run (1,1), (98,1), (98,18), (1,18), (1,1), because right and bottom are
// exclusive. The directions 1, 2, 0, 3 all stack the lines inwards.
void CKLTDrawFrame::Create(COLORREF fillColor, const CRect& rect, COLORREF lineColor, BOOL border, int style, BOOL fill)
{
    m_fillColor = fillColor;
    m_rect = rect;
    m_lineColor = lineColor;
    m_bBorder = border;
    m_bFill = fill;
    m_bEnabled = TRUE;
    if (m_width <= 0)
        return;
    CRect r = rect;
    if (border)
        r.DeflateRect(1, 1);
    SetLineCount(r.left, r.top, 4);
    std::vector<COLORREF> edges[4]; // top, right, bottom, left
    for (int k = 0; k < m_width; ++k)
        for (int e = 0; e < 4; ++e) {
            const int mode = styleMode(style, e);
            edges[e].push_back(mode < 0 ? 0 : KLTFrameShade(mode, k, fillColor));
        }
    SetLineColors(r.right - 1, r.top, edges[0], 1);
    SetLineColors(r.right - 1, r.bottom - 1, edges[1], 2);
    SetLineColors(r.left, r.bottom - 1, edges[2], 0);
    SetLineColors(r.left, r.top, edges[3], 3);
}

// Drops the former chain and stores the start as point 0, which carries no edge. From then on
// point i holds the edge that runs from point i - 1 to it; count limits the edges, not the points.
void CKLTDrawFrame::SetLineCount(int x, int y, int count)
{
    if (count < 1)
        KLTTrace("");
    m_points.clear();
    m_points.reserve(std::size_t(std::max(count, 0)) + 1);
    Point start;
    start.x = x;
    start.y = y;
    m_points.push_back(start);
    m_pointCount = count;
    m_currentPoint = 0;
    m_bPolygonBegun = TRUE;
}

// Adds the edge from the current point to (x, y). One edge more than announced is refused with
// FALSE; a slanting edge, or a direction that does not fit its orientation, is only traced and
// still added.
BOOL CKLTDrawFrame::SetLineColors(int x, int y, const std::vector<COLORREF>& colors, int direction)
{
    if (!m_bPolygonBegun || m_points.empty()) {
        KLTTrace("");
        Point p{colors, x, y, direction};
        m_points.push_back(p);
        m_currentPoint = int(m_points.size()) - 1;
        return TRUE;
    }
    if (m_currentPoint + 1 > m_pointCount)
        return FALSE;
    // This reference is used only before the push_back below, which may move the elements.
    const Point& prev = m_points[std::size_t(m_currentPoint)];
    const bool horizontal = prev.y == y;
    const bool vertical = prev.x == x;
    if (!horizontal && !vertical)
        KLTTrace("");
    else if (horizontal != horizontalEdge(direction) && !(horizontal && vertical))
        KLTTrace("");
    m_points.push_back(Point{colors, x, y, direction});
    ++m_currentPoint;
    return TRUE;
}

void CKLTDrawFrame::Draw(CDC* dc)
{
    if (!dc)
        return;
    // Disabling drops only the fill and the border; the bevel lines below are still drawn.
    if (m_bEnabled) {
        if (m_bFill)
            dc->FillSolidRect(&m_rect, m_fillColor);
        if (m_bBorder) {
            CBrush brush(m_lineColor);
            dc->FrameRect(&m_rect, &brush);
        }
    }
    if (m_width <= 0 || m_currentPoint < 1)
        return;
    for (int i = 1; i <= m_currentPoint; ++i) {
        const Point& prev = m_points[std::size_t(i - 1)];
        const Point& p = m_points[std::size_t(i)];
        const CPoint d = stepOf(p.direction);
        for (int k = 0; k < m_width; ++k) {
            CPen pen(PS_SOLID, 1, lineColor(p, k));
            CPen* old = dc->SelectObject(&pen);
            dc->MoveTo(prev.x + k * d.x, prev.y + k * d.y);
            // LineTo leaves out its end pixel, and neighbouring edges cross within the corner
            // squares. The corners are therefore painted after all the lines.
            dc->LineTo(p.x + k * d.x, p.y + k * d.y);
            dc->SelectObject(old);
        }
    }
    for (int i = 1; i < m_currentPoint; ++i)
        DrawCorner(dc, i, i, i + 1);
    const Point& last = m_points[std::size_t(m_currentPoint)];
    // When the last point falls on the start, the chain is closed, and the last edge also forms a
    // corner with edge 1.
    if (m_currentPoint > 1 && last.x == m_points[0].x && last.y == m_points[0].y)
        DrawCorner(dc, m_currentPoint, m_currentPoint, 1);
}

// Gives the point m_width away from the corner both across the edge and along it, towards a
// neighbouring point. For corner (98,1) of the rectangle above with width 2, the top and right
// edges both give (96,3), so the corner is convex. After the last point the next is point 1, as
// point 0 is the same place in a closed chain.
CPoint CKLTDrawFrame::Probe(int at, int edge) const
{
    const Point& p = m_points[std::size_t(at)];
    const Point& a = m_points[std::size_t(at - 1)];
    const Point& b = m_points[std::size_t(at + 1 <= m_currentPoint ? at + 1 : 1)];
    const int direction = m_points[std::size_t(edge)].direction;
    const CPoint d = stepOf(direction);
    CPoint probe(p.x + m_width * d.x, p.y + m_width * d.y);
    if (horizontalEdge(direction))
        probe.x += (a.x < p.x || b.x < p.x) ? -m_width : m_width;
    else
        probe.y += (a.y < p.y || b.y < p.y) ? -m_width : m_width;
    return probe;
}

void CKLTDrawFrame::DrawCorner(CDC* dc, int at, int edge1, int edge2)
{
    const bool firstHorizontal = horizontalEdge(m_points[std::size_t(edge1)].direction);
    if (firstHorizontal == horizontalEdge(m_points[std::size_t(edge2)].direction))
        return; // two edges in one line meet without a corner
    const int h = firstHorizontal ? edge1 : edge2;
    const int v = firstHorizontal ? edge2 : edge1;
    const Point& hp = m_points[std::size_t(h)];
    const Point& vp = m_points[std::size_t(v)];
    const Point& p = m_points[std::size_t(at)];
    // The vertical edge supplies the horizontal step and the horizontal edge the vertical one;
    // together they point into the square that both bevels share.
    int dx = stepOf(vp.direction).x;
    int dy = stepOf(hp.direction).y;
    const CPoint hProbe = Probe(at, h), vProbe = Probe(at, v);
    const bool convex = hProbe.x == vProbe.x && hProbe.y == vProbe.y;
    int sx = p.x, sy = p.y;
    if (!convex) {
        // A concave corner is walked from its far corner.
        sx += (m_width - 1) * dx;
        sy += (m_width - 1) * dy;
        dx = -dx;
        dy = -dy;
    }
    for (int q = 0; q < m_width; ++q)
        for (int pp = 0; pp < m_width; ++pp) {
            const int m = std::min(pp, q);
            const int line = convex ? m : (m_width - 1) - m;
            const COLORREF hc = lineColor(hp, line), vc = lineColor(vp, line);
            const COLORREF diagonal = KLTFrameBlend(hc, 1, vc, 1, 2);
            COLORREF c = diagonal;
            // Off the diagonal the colour moves from the average towards the edge whose side the
            // pixel is on. With width 4, q = 3, pp = 0, hc = 200 and vc = 100, the diagonal is 150
            // and the pixel (150 * 1 + 100 * 3) / 4 = 112.
            if (q > pp)
                c = KLTFrameBlend(diagonal, m_width - q, vc, q, m_width);
            else if (pp > q)
                c = KLTFrameBlend(diagonal, m_width - pp, hc, pp, m_width);
            dc->SetPixel(sx + pp * dx, sy + q * dy, c);
        }
}
