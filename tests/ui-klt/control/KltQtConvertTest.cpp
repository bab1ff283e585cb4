/*
 * Checks the conversions from Windows-style pixels, fonts, colours and masks to their Qt
 * counterparts, and the holders that own the resulting pixmaps. Raw buffers test row padding and
 * bit order directly, while bitmaps built from a QImage test the whole way to a pixmap and back.
 * Copying or assigning a holder moves the picture out of its source unless the holder was marked
 * shared, so the order of the copies in these cases matters.
 */
#include "ui-klt/control/KLTQtConvert.h"

#include <gtest/gtest.h>

#include <QImage>

TEST(KltQtConvert, SixteenAndTwentyFourBitPixelsExpandToThirtyTwo)
{
    // Little-endian 0xF81F in 5-6-5 form: red 31, green 0, blue 31. Five bits are shifted up by
    // three without filling the low bits, so 31 becomes 0xF8 and not 0xFF.
    const BYTE px16[] = {0x1F, 0xF8};
    // The caller owns the returned array and must free it with delete[].
    std::unique_ptr<BYTE[]> out(KLTExpandTo32(px16, 1, 1, 16));
    ASSERT_TRUE(out);
    EXPECT_EQ(std::vector<BYTE>(out.get(), out.get() + 4), (std::vector<BYTE>{0xF8, 0x00, 0xF8, 0x00}));

    // Width 3: rows of 9 bytes padded to 10; the right-most column of the second row.
    BYTE px24[20] = {};
    // Row 1 starts at byte 10 and its third pixel 6 bytes later. Code that ignored the padding
    // would start at 9 + 6 = 15 and read 0, 1, 2.
    px24[10 + 6] = 0x01, px24[10 + 7] = 0x02, px24[10 + 8] = 0x03;
    out.reset(KLTExpandTo32(px24, 3, 2, 24));
    ASSERT_TRUE(out);
    // The output rows have no padding: pixel 5 starts at byte 20.
    const BYTE* last = out.get() + (1 * 3 + 2) * 4;
    EXPECT_EQ(std::vector<BYTE>(last, last + 4), (std::vector<BYTE>{0x01, 0x02, 0x03, 0x00}));
    EXPECT_EQ(KLTExpandTo32(px24, 3, 2, 8), nullptr);
}

TEST(KltQtConvert, FontsTakeFaceSizeAndQtWeights)
{
    // A negative height is a size in pixels and a positive one a size in points; Qt reports -1 for
    // the unit that was not set. Weight 500 maps to Normal, and DemiBold is expected at 600.
    struct Case
    {
        LONG height;
        LONG weight;
        int pixels, points;
        QFont::Weight qtWeight;
    } cases[] = {
        {-11, 700, 11, -1, QFont::Bold}, {-12, 500, 12, -1, QFont::Normal}, {10, 300, -1, 10, QFont::Light},
        {-12, 600, 12, -1, QFont::DemiBold}, {-12, 900, 12, -1, QFont::Black}, {-12, 400, 12, -1, QFont::Normal},
    };
    for (const Case& k : cases) {
        LOGFONT lf;
        lf.lfHeight = k.height;
        lf.lfWeight = k.weight;
        lf.lfItalic = 1;
        strcpy(lf.lfFaceName, "Arial");
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        const QFont q = FontToQFont(&font);
        EXPECT_EQ(q.family(), QString("Arial"));
        EXPECT_EQ(q.pixelSize(), k.pixels) << k.height;
        EXPECT_EQ(q.pointSize(), k.points) << k.height;
        EXPECT_EQ(q.weight(), k.qtWeight) << k.weight;
        // Italic was set in the LOGFONT, but the conversion does not carry it over.
        EXPECT_FALSE(q.italic());
    }
    // A COLORREF keeps red in its low byte, so 0x563412 has red 0x12 and blue 0x56.
    EXPECT_EQ(ToQColor(0x563412), QColor(0x12, 0x34, 0x56));
}

TEST(KltQtConvert, HoldersMoveTheirPictureAndDeleteItOnce)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(0xFF102030);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromImage(image));
    QPixmapData a = BitmapToPixmap(bitmap);
    ASSERT_NE(a.m_pPixmap, nullptr);
    EXPECT_EQ(a.m_pPixmap->toImage().pixel(3, 2), 0xFF102030u);
    QPixmapData b(a);
    EXPECT_EQ(a.m_pPixmap, nullptr);
    EXPECT_EQ(a.m_pBits, nullptr);
    ASSERT_NE(b.m_pPixmap, nullptr);
    QPixmapData c;
    c = b;
    EXPECT_EQ(b.m_pPixmap, nullptr);
    ASSERT_NE(c.m_pPixmap, nullptr);
    // Self-assignment must keep the picture; freeing the old one first would lose it.
    c = c;
    EXPECT_NE(c.m_pPixmap, nullptr);

    QPixmapWithMask item;
    EXPECT_TRUE(item.IsNull());
    item.m_pixmap = c;
    EXPECT_FALSE(item.IsNull());
    // A shared holder neither gives up nor deletes its picture.
    item.MarkShared();
    QPixmapWithMask copy(item);
    EXPECT_EQ(copy.m_pixmap.m_pPixmap, item.m_pixmap.m_pPixmap);
    copy.Reset(); // frees it whatever the flag: the other holder must not use it any more
    // The shared holder still has the pointers it had before copy freed the picture, so they are
    // cleared by hand.
    item.m_pixmap.m_pPixmap = nullptr;
    item.m_pixmap.m_pBits = nullptr;
    EXPECT_TRUE(copy.IsNull());
}

TEST(KltQtConvert, WindowsMaskBitsAreInvertedAndRepacked)
{
    // Width 10: two bytes a row in both forms; all 0xFF is all transparent on the original.
    const BYTE allClear[] = {0xFF, 0xFF, 0xFF, 0xFF};
    // In the Qt mask index 0 is transparent and 1 opaque, the reverse of the Windows bits.
    QImage mask = KLTMaskFromWindowsBits(allClear, 10, 2, 2).toImage();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(mask.pixelIndex(x, y), 0) << x;
    // Width 3, rows padded to 16 bits: bit 1 of the first byte (pixel 1) transparent.
    const BYTE one[] = {0x40, 0x00, 0x00, 0x00};
    // The highest bit is the leftmost pixel, so 0x40 marks pixel 1. Row 1 starts at byte 2, which
    // is zero, hence opaque.
    mask = KLTMaskFromWindowsBits(one, 3, 2, 2).toImage();
    EXPECT_EQ(mask.pixelIndex(0, 0), 1);
    EXPECT_EQ(mask.pixelIndex(1, 0), 0);
    EXPECT_EQ(mask.pixelIndex(2, 1), 1);

    // Through bitmaps: white mask pixels leave the picture's pixels out.
    QImage pic(3, 1, QImage::Format_RGB32);
    pic.fill(0xFF0000FF);
    QImage win(3, 1, QImage::Format_RGB32);
    win.fill(0xFF000000);
    win.setPixel(1, 0, 0xFFFFFFFF);
    CBitmap picture, windowsMask;
    ASSERT_TRUE(picture.CreateFromImage(pic));
    ASSERT_TRUE(windowsMask.CreateFromImage(win));
    QPixmapWithMask item;
    item.m_pixmap = BitmapToPixmap(picture);
    QBitmapData m = BitmapToMask(windowsMask);
    // The picture is already in place here; the mask ends up as alpha in that pixmap, and the item
    // takes the bitmap over from m.
    item.SetMask(m);
    EXPECT_EQ(m.m_pBitmap, nullptr);
    const QImage shown = item.m_pixmap.m_pPixmap->toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(shown.pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(2, 0)), 255);
}
