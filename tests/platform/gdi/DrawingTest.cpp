/*
 * Draws on small in-memory surfaces and reads pixels back, so that shapes, fills, mapping modes,
 * clipping, regions and object selection are fixed by exact colours. Surface supplies a DC with
 * its own bitmap, filled white by default, so drawing shows up as a change from white. Glyph
 * shapes depend on the font, so text is checked by its measured size and by which areas stay
 * white. The last two tests draw through a DC laid over a QPainter and inspect the QImage once the
 * DC is deleted and the painter has ended.
 */
#include "GdiTestSupport.h"

#include <QFontInfo>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = 0;

// The area is half-open: column x1 and row y1 are not looked at, so two areas can share a bound
// without overlapping.
bool AnyNonWhite(const Surface& s, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (s.At(x, y) != kWhite)
                return true;
    return false;
}

TEST(Drawing, RectanglesAndLinesArePixelExact)
{
    Surface s(6, 6);
    CPen pen(PS_SOLID, 1, kBlack);
    CBrush brush(RGB(0, 255, 0));
    s.dc.SelectObject(&pen);
    s.dc.SelectObject(&brush);
    // Covers pixels 0 to 3 each way: a black border one pixel wide around a green interior of
    // pixels 1 and 2.
    s.dc.Rectangle(0, 0, 4, 4);
    EXPECT_EQ(s.At(0, 0), kBlack);
    EXPECT_EQ(s.At(3, 0), kBlack);
    EXPECT_EQ(s.At(3, 3), kBlack);
    EXPECT_EQ(s.At(1, 1), RGB(0, 255, 0));
    EXPECT_EQ(s.At(4, 4), kWhite); // right and bottom are outside

    Surface l(6, 2);
    l.dc.SelectObject(&pen);
    l.dc.MoveTo(0, 0);
    l.dc.LineTo(3, 0);
    EXPECT_EQ(l.At(0, 0), kBlack);
    EXPECT_EQ(l.At(2, 0), kBlack);
    EXPECT_EQ(l.At(3, 0), kWhite); // the end point is not drawn
    EXPECT_EQ(l.dc.GetCurrentPosition(), CPoint(3, 0));
}

TEST(Drawing, Draw3dRectAndFills)
{
    Surface s(5, 5);
    const COLORREF tl = RGB(255, 0, 0), br = RGB(0, 0, 255);
    s.dc.Draw3dRect(0, 0, 4, 4, tl, br);
    EXPECT_EQ(s.At(0, 0), tl);
    EXPECT_EQ(s.At(2, 0), tl);
    EXPECT_EQ(s.At(0, 2), tl);
    // The corners (3, 0) and (0, 3) take the second colour, so the right and bottom edges win
    // where they meet the left and top ones.
    EXPECT_EQ(s.At(3, 0), br);
    EXPECT_EQ(s.At(0, 3), br);
    EXPECT_EQ(s.At(3, 3), br);
    EXPECT_EQ(s.At(1, 1), kWhite);
    EXPECT_EQ(s.At(4, 4), kWhite);

    CBrush frame(RGB(1, 2, 3));
    Surface f(4, 4);
    f.dc.FrameRect(CRect(0, 0, 4, 4), &frame);
    EXPECT_EQ(f.At(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(f.At(3, 3), RGB(1, 2, 3));
    EXPECT_EQ(f.At(1, 1), kWhite);
}

TEST(Drawing, PixelsAndEllipse)
{
    Surface s(9, 9);
    EXPECT_EQ(s.dc.SetPixel(2, 3, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(s.At(2, 3), RGB(10, 20, 30));
    // The surface is 9 pixels wide, so x = 20 is outside it, as is x = -1 below; CLR_INVALID is
    // the answer to both.
    EXPECT_EQ(s.dc.SetPixel(20, 3, kBlack), CLR_INVALID);
    EXPECT_EQ(s.dc.GetPixel(-1, 0), CLR_INVALID);

    Surface e(9, 9);
    CBrush red(RGB(255, 0, 0));
    e.dc.SelectObject(&red);
    // Without a pen there is no outline, which leaves just the brush colour and untouched white to
    // tell apart.
    e.dc.SelectStockObject(NULL_PEN);
    e.dc.Ellipse(0, 0, 9, 9);
    EXPECT_EQ(e.At(4, 4), RGB(255, 0, 0));
    EXPECT_EQ(e.At(0, 0), kWhite);
    EXPECT_EQ(e.At(8, 8), kWhite);
}

TEST(Drawing, FontsFromLogFontAndMetrics)
{
    LOGFONT lf;
    // A negative height gives the character height itself rather than the cell height, so -14
    // becomes a pixel size of 14.
    lf.lfHeight = -14;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Times New Roman");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    QFont q = QFontFromLogFont(lf);
    EXPECT_EQ(q.pixelSize(), 14);
    EXPECT_EQ(q.weight(), QFont::Bold);
    // QFontInfo reports the font really used, not the one asked for, so this passes only where
    // Times New Roman resolves to Liberation Serif.
    EXPECT_EQ(QFontInfo(q).family().toStdString(), "Liberation Serif");

    Surface s(10, 10);
    s.dc.SelectObject(&font);
    TEXTMETRIC tm;
    ASSERT_TRUE(s.dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    CSize ab = s.dc.GetTextExtent("ab", 2), a = s.dc.GetTextExtent("a", 1);
    EXPECT_GT(ab.cx, a.cx);
    EXPECT_EQ(ab.cy, tm.tmHeight);
    SIZE sz;
    ASSERT_TRUE(s.dc.GetTextExtentPoint32("ab", 2, &sz));
    EXPECT_EQ(CSize(sz), ab);
    LOGFONT back;
    ASSERT_EQ(font.GetLogFont(&back), int(sizeof(LOGFONT)));
    EXPECT_STREQ(back.lfFaceName, "Times New Roman");
}

TEST(Drawing, DrawTextFlags)
{
    Surface s(120, 40);
    CRect calc(0, 0, 0, 0);
    // DT_CALCRECT writes the measured size back into the rectangle, so an empty one is enough to
    // start with. The height is also the return value.
    int h = s.dc.DrawText("Hello", &calc, DT_SINGLELINE | DT_CALCRECT);
    TEXTMETRIC tm;
    s.dc.GetTextMetrics(&tm);
    EXPECT_EQ(h, tm.tmHeight);
    EXPECT_EQ(calc.Width(), s.dc.GetTextExtent("Hello").cx);
    EXPECT_FALSE(AnyNonWhite(s, 0, 0, 120, 40)); // measuring draws nothing

    // Word wrap makes the text taller; "&&" shows as one '&' unless DT_NOPREFIX.
    CRect wrap(0, 0, 40, 0);
    int wrapped = s.dc.DrawText("one two three four", &wrap, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(wrapped, 2 * tm.tmHeight);
    CRect amp(0, 0, 0, 0), raw(0, 0, 0, 0);
    s.dc.DrawText("a&&b", &amp, DT_SINGLELINE | DT_CALCRECT);
    s.dc.DrawText("a&&b", &raw, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_LT(amp.Width(), raw.Width());

    // Centred in a rectangle and clipped to it.
    s.dc.SetBkMode(TRANSPARENT);
    // The text is meant to be wider than the 40 pixels of the box. Being centred, it would then
    // spill over both sides, which is why the areas left and right of it are checked.
    CRect box(40, 10, 80, 30);
    s.dc.DrawText("WWWWWWWWWWWW", &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    EXPECT_TRUE(AnyNonWhite(s, 40, 10, 80, 30));
    EXPECT_FALSE(AnyNonWhite(s, 0, 0, 40, 40));
    EXPECT_FALSE(AnyNonWhite(s, 80, 0, 120, 40));
}

TEST(Drawing, ExtTextOutClipsAndOpaques)
{
    Surface s(100, 20);
    s.dc.SetBkMode(TRANSPARENT);
    CRect clip(0, 0, 10, 20);
    s.dc.ExtTextOut(0, 0, ETO_CLIPPED, &clip, CString("WWWWWWWW"), nullptr);
    EXPECT_TRUE(AnyNonWhite(s, 0, 0, 10, 20));
    EXPECT_FALSE(AnyNonWhite(s, 10, 0, 100, 20));

    Surface o(40, 20);
    o.dc.SetBkColor(RGB(0, 0, 255));
    CRect fill(0, 0, 40, 20);
    // The rectangle is filled with the background colour even though there is no text, right up to
    // its last pixel (39, 19).
    o.dc.ExtTextOut(0, 0, ETO_OPAQUE, &fill, CString(""), nullptr);
    EXPECT_EQ(o.At(39, 19), RGB(0, 0, 255));

    // An opaque background fills only the text's cells.
    Surface t(100, 20);
    t.dc.SetBkMode(OPAQUE);
    t.dc.SetBkColor(RGB(0, 255, 0));
    t.dc.TextOut(0, 0, CString("i"));
    EXPECT_EQ(t.At(0, 1), RGB(0, 255, 0));
    EXPECT_EQ(t.At(90, 1), kWhite);
}

TEST(Drawing, MappingModesAsThePrintedPageUsesThem)
{
    Surface s(100, 100);
    s.dc.SetMapMode(MM_ANISOTROPIC);
    s.dc.SetWindowExt(200, 200);
    s.dc.SetViewportExt(100, 100);
    s.dc.SetWindowOrg(-40, 0);
    // Device x is the logical x less the window origin, times viewport extent over window extent:
    // (0 + 40) * 100 / 200 = 20. The point (60, 100) gives (60 + 40) / 2 = 50 and 100 / 2 = 50.
    CPoint p(0, 0);
    s.dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(20, 0));
    CPoint q(60, 100);
    s.dc.LPtoDP(&q);
    EXPECT_EQ(q, CPoint(50, 50));
    s.dc.DPtoLP(&q);
    EXPECT_EQ(q, CPoint(60, 100));
    // Logical 0 to 20 becomes device 20 to 30 across and 0 to 10 down, which the pixel checks at
    // the end confirm in device units.
    s.dc.FillSolidRect(0, 0, 20, 20, kBlack);
    EXPECT_EQ(s.At(0, 0), kBlack); // read back in logical units too

    s.dc.SetMapMode(MM_TEXT);
    // The origin of -40 has to be undone as well, or logical and device x would still differ.
    s.dc.SetWindowOrg(0, 0);
    CPoint r(7, 8);
    s.dc.LPtoDP(&r);
    EXPECT_EQ(r, CPoint(7, 8));
    EXPECT_EQ(s.At(20, 0), kBlack);
    EXPECT_EQ(s.At(29, 9), kBlack);
    EXPECT_EQ(s.At(30, 10), kWhite);
    EXPECT_EQ(s.At(19, 0), kWhite);
}

TEST(Drawing, SaveAndRestoreState)
{
    Surface s(4, 4);
    s.dc.SetTextColor(RGB(1, 1, 1));
    // One save covers the text colour, the mapping mode and the clip, and a single RestoreDC with
    // its number brings all three back.
    int saved = s.dc.SaveDC();
    s.dc.SetTextColor(RGB(2, 2, 2));
    s.dc.SetMapMode(MM_ANISOTROPIC);
    s.dc.IntersectClipRect(0, 0, 1, 1);
    ASSERT_TRUE(s.dc.RestoreDC(saved));
    EXPECT_EQ(s.dc.GetTextColor(), RGB(1, 1, 1));
    EXPECT_EQ(s.dc.GetMapMode(), MM_TEXT);
    CRect box;
    s.dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 4, 4));
    // In RestoreDC, -1 means the most recent save. The restore above used up the only one, so
    // nothing is left to go back to.
    EXPECT_FALSE(s.dc.RestoreDC(-1));
}

TEST(Drawing, RegionsAsQRegion)
{
    CRgn a, b, both;
    a.CreateRectRgn(0, 0, 2, 2);
    b.CreateRectRgn(4, 0, 6, 2);
    // CombineRgn stores its result in a region that already exists, so the target is created
    // first, even if empty.
    both.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(both.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(both.PtInRegion(1, 1));
    EXPECT_FALSE(both.PtInRegion(3, 1));
    EXPECT_TRUE(both.PtInRegion(5, 0));
    CRect box;
    EXPECT_EQ(both.GetRgnBox(&box), COMPLEXREGION);
    // The bounding box spans the gap between the two squares, although a point in that gap, such
    // as (3, 1), is not in the region.
    EXPECT_EQ(box, CRect(0, 0, 6, 2));
    CRgn copy;
    copy.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(copy.CombineRgn(&both, nullptr, RGN_COPY), COMPLEXREGION);
    EXPECT_TRUE(copy.EqualRgn(&both));
    EXPECT_EQ(copy.CombineRgn(&a, &a, RGN_DIFF), NULLREGION);

    Surface s(6, 2);
    CBrush red(RGB(255, 0, 0));
    s.dc.FillRgn(&both, &red);
    EXPECT_EQ(s.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(s.At(3, 0), kWhite);
    EXPECT_EQ(s.At(5, 1), RGB(255, 0, 0));
}

TEST(Drawing, ObjectsAndHandles)
{
    Surface s(2, 2);
    CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
    // SelectObject hands back what was selected before: first the stock black pen, then, when that
    // is put back, the test's own pen.
    CPen* old = s.dc.SelectObject(&pen);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(s.dc.SelectObject(old)->m_hObject, pen.m_hObject);
    // A bitmap selected into a DC is not deleted; the wrapper FromHandle gives does not own it.
    HBITMAP selected = s.bitmap;
    EXPECT_FALSE(DeleteObject(selected));
    EXPECT_EQ(CBitmap::FromHandle(selected), CBitmap::FromHandle(selected));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), kWhite);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    BITMAP bm;
    ASSERT_TRUE(s.bitmap.GetBitmap(&bm));
    EXPECT_EQ(bm.bmWidth, 2);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    unsigned char bits[16];
    // Two by two pixels at 32 bits each make 16 bytes.
    EXPECT_EQ(s.bitmap.GetBitmapBits(sizeof bits, bits), 16);
    EXPECT_EQ(bits[0], 0xFF); // white, 0x00RRGGBB little-endian
}

TEST(Drawing, PainterDCOnAWindowImage)
{
    // What the window layer does in a paint handler: a DC over its painter.
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    HDC h = CreatePainterDC(&painter);
    CDC* dc = CDC::FromHandle(h);
    dc->FillSolidRect(0, 0, 5, 5, RGB(255, 0, 0));
    Surface src(2, 2, RGB(0, 0, 255));
    dc->BitBlt(6, 6, 2, 2, &src.dc, 0, 0, SRCCOPY);
    // OR combines the red already there with the blue source, giving magenta in the top left 2 x 2
    // pixels only.
    dc->BitBlt(0, 0, 2, 2, &src.dc, 0, 0, SRCPAINT);
    EXPECT_EQ(dc->GetPixel(1, 1), RGB(255, 0, 255));
    // The DC draws through the painter, so it is deleted while the painter is still active, and
    // the image is read after both are finished.
    DeleteDC(h);
    painter.end();
    // QImage keeps red in the high colour byte, so red is 0xFF0000 here although a COLORREF holds
    // it in the low byte. The mask drops the alpha byte.
    EXPECT_EQ(image.pixel(4, 4) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(6, 6) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(image.pixel(9, 9) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(Drawing, PainterDCKeepsTheOwnersOffsetAndClip)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(2, 2);
    painter.setClipRect(0, 0, 3, 3);
    HDC h = CreatePainterDC(&painter);
    CDC* dc = CDC::FromHandle(h);
    // The fill asks for 6 x 6 pixels, but the painter's offset starts it at (2, 2) and its 3 x 3
    // clip ends it at (4, 4).
    dc->FillSolidRect(0, 0, 6, 6, RGB(0, 0, 0));
    DeleteDC(h);
    painter.end();
    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(4, 4) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu); // before the offset
    EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu); // outside the owner's clip
}

} // namespace
