/*
 * Checks the drawing helpers by painting into small memory bitmaps and reading single pixels back.
 * The drawing cases fill a target Surface with a known colour, call a helper and compare pixels it
 * should have changed with pixels it should have left alone. The frame cases take their shaded
 * edges and blended corners from KLTFrameShade and KLTFrameBlend, which a case before them pins to
 * fixed numbers. Fills are QRgb values while pixels read back are COLORREF, so red and blue swap
 * places between the two.
 */
#include "ui-klt/control/KLTDraw.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {
// Magenta reads the same as 0xBBGGRR and as 0xRRGGBB, so the value needs no conversion between
// COLORREF and QRgb.
constexpr COLORREF kKey = 0xFF00FF;

// A memory DC painting into a small image.
struct Surface
{
    Surface(int w, int h, QRgb fill)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(fill);
        bitmap.CreateFromImage(image);
        dc.CreateCompatibleDC(nullptr);
        old = dc.SelectObject(&bitmap);
    }
    // The bitmap must leave the DC before it is destroyed, since GDI does not delete a bitmap that
    // is still selected. The members then go in reverse order, the DC before the bitmap.
    ~Surface() { dc.SelectObject(old); }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    CBitmap bitmap;
    CDC dc;
    CBitmap* old = nullptr;
};

// Source 3 x 2: magenta at (1, 0) and (2, 1), red elsewhere.
Surface* makeSource()
{
    auto* s = new Surface(3, 2, 0xFFFF0000);
    s->dc.SetPixel(1, 0, kKey);
    s->dc.SetPixel(2, 1, kKey);
    return s;
}
} // namespace

TEST(KltDraw, PlainTransparencyLeavesKeyedPixelsOfTheTargetUntouched)
{
    std::unique_ptr<Surface> src(makeSource());
    Surface target(5, 4, 0xFF00FF00);
    target.dc.SetPixel(2, 1, 0x123456);
    // With the target offset of (1, 1), source pixel (1, 0) lands on (2, 1) and source pixel (2,
    // 1) on (3, 2).
    ASSERT_TRUE(TransparentBlit(&target.dc, 1, 1, 3, 2, &src->dc, 0, 0, &kKey, nullptr, nullptr, nullptr, FALSE));
    EXPECT_EQ(target.At(1, 1), 0x0000FFu); // red as COLORREF
    EXPECT_EQ(target.At(2, 1), 0x123456u); // keyed: untouched
    EXPECT_EQ(target.At(3, 2), 0x00FF00u); // keyed: untouched
    EXPECT_EQ(target.At(3, 1), 0x0000FFu);
    EXPECT_EQ(target.At(0, 0), 0x00FF00u); // outside
    EXPECT_EQ(src->dc.GetBkColor(), 0xFFFFFFu); // colours restored
}

TEST(KltDraw, BackgroundColourReplacesKeyedPixelsInOneCopy)
{
    std::unique_ptr<Surface> src(makeSource());
    Surface target(3, 2, 0xFF00FF00);
    // The three channels differ, so a swap of red and blue would show.
    const COLORREF back = 0x9C6435;
    ASSERT_TRUE(TransparentBlit(&target.dc, 0, 0, 3, 2, &src->dc, 0, 0, &kKey, &back, nullptr, nullptr, FALSE));
    EXPECT_EQ(target.At(0, 0), 0x0000FFu);
    EXPECT_EQ(target.At(1, 0), back);
    EXPECT_EQ(target.At(2, 1), back);
}

TEST(KltDraw, TransparentBitmapFromAHandle)
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, 0xFF0000FF);
    image.setPixel(1, 0, 0xFFFF00FF);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromImage(image));
    Surface target(2, 1, 0xFF00FF00);
    ASSERT_TRUE(DrawTransparentBitmap(&target.dc, 0, 0, 2, 1, bitmap, 0, 0, &kKey, nullptr, nullptr, nullptr, FALSE));
    EXPECT_EQ(target.At(0, 0), 0xFF0000u); // blue
    EXPECT_EQ(target.At(1, 0), 0x00FF00u);
    EXPECT_FALSE(DrawTransparentBitmap(&target.dc, 0, 0, 2, 1, nullptr, 0, 0, &kKey, nullptr, nullptr, nullptr, FALSE));
}

TEST(KltDraw, RefusedArgumentsDrawNothing)
{
    std::unique_ptr<Surface> src(makeSource());
    Surface target(3, 2, 0xFF00FF00);
    const COLORREF shape = 0x000000, back = 0xFFFFFF;
    // A shape colour without a back colour is refused. The calls after it try a back colour
    // without a key, a width of zero, and the last flag set with neither colour given.
    EXPECT_FALSE(TransparentBlit(&target.dc, 0, 0, 3, 2, &src->dc, 0, 0, &kKey, nullptr, &shape, nullptr, FALSE));
    EXPECT_FALSE(TransparentBlit(&target.dc, 0, 0, 3, 2, &src->dc, 0, 0, nullptr, &back, nullptr, nullptr, FALSE));
    EXPECT_FALSE(TransparentBlit(&target.dc, 0, 0, 0, 2, &src->dc, 0, 0, &kKey, nullptr, nullptr, nullptr, FALSE));
    EXPECT_FALSE(TransparentBlit(&target.dc, 0, 0, 3, 2, &src->dc, 0, 0, &kKey, nullptr, nullptr, nullptr, TRUE));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(target.At(x, y), 0x00FF00u);
}

TEST(KltDraw, MonoShapePaintsTheSilhouetteOverTheFirstColour)
{
    std::unique_ptr<Surface> src(makeSource());
    src->dc.SetBkColor(kKey); // the keyed pixels are outside the shape
    Surface target(3, 2, 0xFF00FF00);
    // Source pixels equal to the background colour set above take the first colour; the others
    // form the silhouette in the second.
    ASSERT_TRUE(DrawMonoShape(&target.dc, 0, 0, 3, 2, &src->dc, 0, 0, 0xC0C0C0, 0x404040, FALSE));
    EXPECT_EQ(target.At(0, 0), 0x404040u);
    EXPECT_EQ(target.At(1, 0), 0xC0C0C0u);
    EXPECT_EQ(target.At(2, 1), 0xC0C0C0u);
    EXPECT_EQ(target.At(2, 0), 0x404040u);
}

TEST(KltDraw, FrameShadesOnGreyAndClamps)
{
    const COLORREF grey = RGB(128, 128, 128);
    // The expected channels lie 76, 60 and 14 above the grey's 128.
    EXPECT_EQ(KLTFrameShade(1, 0, grey), RGB(204, 188, 142)); // style 0 top, line 0
    EXPECT_EQ(KLTFrameShade(0, 0, grey), RGB(74, 48, 43));    // style 0 bottom, line 0
    EXPECT_EQ(KLTFrameShade(5, 0, RGB(10, 250, 3)), RGB(0, 157, 0));
    // The same steps would take 250 to 326, 310 and 264, so each channel stops at 255.
    EXPECT_EQ(KLTFrameShade(1, 0, RGB(250, 250, 250)), RGB(255, 255, 255));
    // The last argument divides the weighted sum: (200 * 1 + 100 * 1) / 2 = 150 and (10 + 30) / 2
    // = 20.
    EXPECT_EQ(KLTFrameBlend(RGB(200, 0, 10), 1, RGB(100, 0, 30), 1, 2), RGB(150, 0, 20));
    // A divisor below the sum of the weights can overflow a channel: (200 * 2 + 200 * 1) / 1 =
    // 600, held at 255.
    EXPECT_EQ(KLTFrameBlend(RGB(200, 200, 200), 2, RGB(200, 200, 200), 1, 1), RGB(255, 255, 255));
}

TEST(KltDraw, RaisedFrameEdgesAndCornersOnGrey)
{
    const COLORREF grey = RGB(128, 128, 128);
    Surface target(10, 8, 0xFFFFFFFF);
    CKLTDrawFrame frame(2);
    frame.Create(grey, CRect(0, 0, 10, 8), 0, FALSE, 0, TRUE);
    frame.Draw(&target.dc);
    const COLORREF top0 = KLTFrameShade(1, 0, grey), left0 = KLTFrameShade(3, 0, grey);
    const COLORREF top1 = KLTFrameShade(1, 1, grey), bottom0 = KLTFrameShade(0, 0, grey);
    const COLORREF right0 = KLTFrameShade(2, 0, grey);
    EXPECT_EQ(target.At(4, 0), top0);
    EXPECT_EQ(target.At(4, 1), top1);
    EXPECT_EQ(target.At(4, 7), bottom0);
    EXPECT_EQ(target.At(9, 4), right0);
    EXPECT_EQ(target.At(0, 4), left0);
    EXPECT_EQ(target.At(4, 4), grey); // filled inside
    const COLORREF mean = KLTFrameBlend(top0, 1, left0, 1, 2);
    EXPECT_EQ(target.At(0, 0), mean);
    // The pixels next to the corner average the corner's mean with their own edge once more, which
    // softens the step from one edge to the other.
    EXPECT_EQ(target.At(0, 1), KLTFrameBlend(mean, 1, left0, 1, 2));
    EXPECT_EQ(target.At(1, 0), KLTFrameBlend(mean, 1, top0, 1, 2));
}

TEST(KltDraw, FrameOfWidthZeroPaintsFillAndBorderOnly)
{
    Surface target(6, 6, 0xFFFFFFFF);
    CKLTDrawFrame frame(0);
    frame.Create(0x808080, CRect(0, 0, 6, 6), 0x0000FF, TRUE, 0, TRUE);
    frame.Draw(&target.dc);
    EXPECT_EQ(target.At(0, 0), 0x0000FFu);
    EXPECT_EQ(target.At(5, 3), 0x0000FFu);
    // The border is one pixel wide, so the fill already starts at (1, 1).
    EXPECT_EQ(target.At(1, 1), 0x808080u);
    EXPECT_EQ(target.At(3, 3), 0x808080u);

    CKLTDrawFrame open(1); // an outline of two edges, as around a tab area
    open.SetLineCount(0, 5, 2);
    // The last argument uses the edge numbers of KLTFrameShade: 3 is the left edge, read back at
    // (0, 3), and 1 the top edge, read back at (3, 0).
    EXPECT_TRUE(open.SetLineColors(0, 0, {0x111111}, 3));
    EXPECT_TRUE(open.SetLineColors(5, 0, {0x222222}, 1));
    EXPECT_FALSE(open.SetLineColors(5, 5, {0x333333}, 2));
    Surface t2(6, 6, 0xFFFFFFFF);
    open.Draw(&t2.dc);
    EXPECT_EQ(t2.At(0, 3), 0x111111u);
    EXPECT_EQ(t2.At(3, 0), 0x222222u);
    EXPECT_EQ(t2.At(0, 0), KLTFrameBlend(0x222222, 1, 0x111111, 1, 2));
}
