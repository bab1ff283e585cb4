/*
 * Checks raster operations first as plain arithmetic on colours and then as blits between memory
 * DCs. The blit tests build on two conversions: colour to monochrome depends on the source DC's
 * background colour, and monochrome to colour on the target's text and background colours. With
 * both, a one-bit mask can choose pixel by pixel between a brush or image and what is already
 * there. Stretching, mirroring and clipping are covered last.
 */
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = 0, kMagenta = RGB(255, 0, 255);

// Gives ApplyRop3 one pixel each of pattern, source and target. The expected value is the same
// bitwise formula on the colours: for SRCAND the red byte is 0x55 & 0x33 = 0x11. Inverted values
// are masked with 0xFFFFFF because ~ would also set the unused top byte.
TEST(RasterOps, TernaryCodesOnPixels)
{
    struct Case
    {
        const char* name;
        DWORD rop;
        COLORREF pattern, source, dest, expected;
    };
    const COLORREF P = RGB(0x0F, 0xF0, 0x33), S = RGB(0x55, 0x0F, 0xCC), D = RGB(0x33, 0x3C, 0xAA);
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, P, S, D, S},
        {"SRCAND", SRCAND, P, S, D, S & D},
        {"SRCPAINT", SRCPAINT, P, S, D, S | D},
        {"SRCINVERT", SRCINVERT, P, S, D, S ^ D},
        {"NOTSRCCOPY", NOTSRCCOPY, P, S, D, ~S & 0xFFFFFF},
        {"DSTINVERT", DSTINVERT, P, S, D, ~D & 0xFFFFFF},
        {"PATCOPY", PATCOPY, P, S, D, P},
        {"BLACKNESS", BLACKNESS, P, S, D, 0},
        {"WHITENESS", WHITENESS, P, S, D, 0xFFFFFF},
        {"MERGECOPY", MERGECOPY, P, S, D, P & S},
        // Brush through a mask: where the source is 0 the pattern, where 1 the target.
        {"0xB8074A zero", 0x00B8074A, P, kBlack, D, P},
        {"0xB8074A one", 0x00B8074A, P, kWhite, D, D},
        // Brush where the mask is 1, target elsewhere.
        {"0xE20746 one", 0x00E20746, P, kWhite, D, P},
        {"0xE20746 zero", 0x00E20746, P, kBlack, D, D},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyRop3(c.rop, c.pattern, c.source, c.dest), c.expected) << c.name;
}

TEST(RasterOps, BlitsBetweenMemoryDCs)
{
    struct Case
    {
        const char* name;
        DWORD rop;
        COLORREF expected;
    };
    const COLORREF src = RGB(0xF0, 0x0F, 0x55), dst = RGB(0x3C, 0x3C, 0xAA), brush = RGB(1, 2, 3);
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, src},           {"SRCAND", SRCAND, src & dst},
        {"SRCPAINT", SRCPAINT, src | dst},   {"SRCINVERT", SRCINVERT, src ^ dst},
        {"DSTINVERT", DSTINVERT, ~dst & 0xFFFFFF}, {"WHITENESS", WHITENESS, 0xFFFFFF},
        {"BLACKNESS", BLACKNESS, 0},         {"PATCOPY", PATCOPY, brush},
    };
    for (const Case& c : cases) {
        // Both surfaces are made anew for each case, since a blit changes its target and the next
        // case needs dst there again.
        Surface s(3, 3, src), d(4, 4, dst);
        CBrush b(brush);
        d.dc.SelectObject(&b);
        // Writes 2 x 2 pixels from (1, 1), so (1, 1) and (2, 2) are the first and last pixels
        // changed, while (0, 0) and (3, 3) lie just outside.
        ASSERT_TRUE(d.dc.BitBlt(1, 1, 2, 2, &s.dc, 0, 0, c.rop)) << c.name;
        EXPECT_EQ(d.At(1, 1), c.expected) << c.name;
        EXPECT_EQ(d.At(2, 2), c.expected) << c.name;
        EXPECT_EQ(d.At(0, 0), dst) << c.name << ": outside the rectangle";
        EXPECT_EQ(d.At(3, 3), dst) << c.name << ": outside the rectangle";
    }
}

TEST(RasterOps, MonochromeConversions)
{
    // Colour to mono: the source DC's background colour becomes 1 (white), all else 0.
    Surface colour(2, 1, kMagenta);
    colour.dc.SetPixel(1, 0, RGB(10, 20, 30));
    Surface mask(2, 1, kBlack, true);
    colour.dc.SetBkColor(kMagenta);
    ASSERT_TRUE(mask.dc.BitBlt(0, 0, 2, 1, &colour.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(mask.At(0, 0), kWhite);
    EXPECT_EQ(mask.At(1, 0), kBlack);
    EXPECT_EQ(mask.dc.GetDeviceCaps(BITSPIXEL), 1);

    // Mono to colour: 0 takes the target's text colour, 1 its background colour.
    Surface target(2, 1, kWhite);
    target.dc.SetTextColor(RGB(1, 2, 3));
    target.dc.SetBkColor(RGB(4, 5, 6));
    ASSERT_TRUE(target.dc.BitBlt(0, 0, 2, 1, &mask.dc, 0, 0, SRCCOPY));
    // The mask holds 1 and then 0, so the first pixel takes the background colour and the second
    // the text colour.
    EXPECT_EQ(target.At(0, 0), RGB(4, 5, 6));
    EXPECT_EQ(target.At(1, 0), RGB(1, 2, 3));
}

TEST(RasterOps, TransparentCopyThroughAMask)
{
    // The plain transparency sequence: keyed pixels leave the target as it was.
    Surface image(3, 1, kMagenta);
    image.dc.SetPixel(1, 0, RGB(0, 128, 0));
    Surface mask(3, 1, kBlack, true);
    image.dc.SetBkColor(kMagenta);
    mask.dc.BitBlt(0, 0, 3, 1, &image.dc, 0, 0, SRCCOPY);
    // These colours expand a mask bit of 1 to black and 0 to white, so the AND blackens the keyed
    // pixels and keeps the green one.
    image.dc.SetBkColor(kBlack);
    image.dc.SetTextColor(kWhite);
    image.dc.BitBlt(0, 0, 3, 1, &mask.dc, 0, 0, SRCAND); // keyed pixels black
    Surface target(3, 1, RGB(200, 100, 50));
    // The colours are now the other way round: 1 becomes white and keeps the target, 0 becomes
    // black and clears it. The final OR then adds green to black in the middle, and black to (200,
    // 100, 50) at both ends.
    target.dc.SetBkColor(kWhite);
    target.dc.SetTextColor(kBlack);
    target.dc.BitBlt(0, 0, 3, 1, &mask.dc, 0, 0, SRCAND); // opaque area black
    target.dc.BitBlt(0, 0, 3, 1, &image.dc, 0, 0, SRCPAINT);
    EXPECT_EQ(target.At(0, 0), RGB(200, 100, 50));
    EXPECT_EQ(target.At(1, 0), RGB(0, 128, 0));
    EXPECT_EQ(target.At(2, 0), RGB(200, 100, 50));
}

TEST(RasterOps, SolidBrushThroughMaskOperations)
{
    Surface mask(2, 1, kBlack, true);
    mask.dc.SetPixel(1, 0, kWhite);
    Surface target(2, 1, RGB(9, 9, 9));
    // Black and white make the mask expand to all bits clear or all bits set, so the operation
    // picks whole colours and does not mix brush and target bits.
    target.dc.SetTextColor(kBlack);
    target.dc.SetBkColor(kWhite);
    CBrush red(RGB(255, 0, 0));
    target.dc.SelectObject(&red);
    target.dc.BitBlt(0, 0, 2, 1, &mask.dc, 0, 0, 0x00B8074A);
    EXPECT_EQ(target.At(0, 0), RGB(255, 0, 0)); // bit 0: brush
    EXPECT_EQ(target.At(1, 0), RGB(9, 9, 9));   // bit 1: target stays
    Surface other(2, 1, RGB(9, 9, 9));
    other.dc.SetTextColor(kBlack);
    other.dc.SetBkColor(kWhite);
    other.dc.SelectObject(&red);
    // Chooses the other way from the operation above: the brush goes where the mask is 1, and the
    // target stays where it is 0.
    other.dc.BitBlt(0, 0, 2, 1, &mask.dc, 0, 0, 0x00E20746);
    EXPECT_EQ(other.At(0, 0), RGB(9, 9, 9));
    EXPECT_EQ(other.At(1, 0), RGB(255, 0, 0));
}

TEST(RasterOps, StretchAndTile)
{
    Surface src(2, 1, RGB(255, 0, 0));
    src.dc.SetPixel(1, 0, RGB(0, 0, 255));
    Surface dst(4, 2, kWhite);
    // Each source pixel becomes a block of 2 x 2: red covers columns 0 and 1, blue columns 2 and
    // 3.
    ASSERT_TRUE(dst.dc.StretchBlt(0, 0, 4, 2, &src.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(dst.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(dst.At(3, 1), RGB(0, 0, 255));
    // Mirrored by a negative width.
    Surface mirrored(2, 1, kWhite);
    // Drawing starts at x = 1 and runs to the left, so the red source pixel lands on x = 1 and the
    // blue one on x = 0.
    ASSERT_TRUE(mirrored.dc.StretchBlt(1, 0, -2, 1, &src.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(mirrored.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(mirrored.At(1, 0), RGB(255, 0, 0));
}

TEST(RasterOps, ClippingLimitsBlits)
{
    Surface src(4, 4, RGB(1, 1, 1));
    Surface dst(4, 4, kWhite);
    dst.dc.IntersectClipRect(0, 0, 2, 4);
    dst.dc.BitBlt(0, 0, 4, 4, &src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.At(1, 1), RGB(1, 1, 1));
    // The clip is lifted before the check because GetPixel in Win32 gives CLR_INVALID, not the
    // colour, for a point outside the clipping region.
    dst.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(dst.At(2, 1), kWhite);
}

} // namespace
