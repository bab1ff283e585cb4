#include "FakeDevice.h"

#include <gtest/gtest.h>

#include <list>

namespace {

class DrawTest : public ::testing::Test
{
protected:
    FakeDevice dev;
    ZRV_Formatter f;
};

TEST_F(DrawTest, ALineCrossingTheBandBottomMovesWholeToTheNextBand)
{
    // Lines at 0, 19 and 38, each 16 high.
    ASSERT_TRUE(FormatMarkup(f, dev, "L1$nL2$nL3$n"));

    EXPECT_EQ(f.PrintBand(&dev, ZRV_Rect(0, 0, 200, 30), 0), 19);
    auto texts = dev.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "L1");

    dev.calls.clear();
    EXPECT_EQ(f.PrintBand(&dev, ZRV_Rect(0, 19, 200, 49), 19), 19);
    texts = dev.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "L2");
    EXPECT_EQ(texts[0].y, 0); // shifted up by the offset

    dev.calls.clear();
    EXPECT_EQ(f.PrintBand(&dev, ZRV_Rect(0, 38, 200, 68), 38), 0);
    texts = dev.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "L3");

    // After the last node nothing is drawn and the whole band counts.
    dev.calls.clear();
    EXPECT_EQ(f.PrintBand(&dev, ZRV_Rect(0, 68, 200, 98), 68), 0);
    EXPECT_TRUE(dev.calls.empty());
}

TEST_F(DrawTest, ANodeTallerThanABandIsPrintedCutInsteadOfLost)
{
    dev.bitmaps[9] = {50, 100};
    ASSERT_TRUE(FormatMarkup(f, dev, "$x(9)$n"));
    EXPECT_EQ(f.PrintBand(&dev, ZRV_Rect(0, 0, 200, 60), 0), 0);
    ASSERT_EQ(dev.calls.size(), 1u);
    EXPECT_EQ(dev.calls[0].kind, "bitmap");
}

TEST_F(DrawTest, ColumnLinesRunOverPagesWithoutRepeatingRows)
{
    // Three rows at 0, 19 and 38; the column line spans them all.
    ASSERT_TRUE(FormatMarkup(f, dev, "$T(10,90,100)$K(2)a$tb$nc$td$ne$tf$n$k(2)"));
    EXPECT_EQ(f.PrintBand(&dev, ZRV_Rect(0, 0, 200, 30), 0), 19);
    EXPECT_EQ(f.PrintBand(&dev, ZRV_Rect(0, 19, 200, 49), 19), 19);
    EXPECT_EQ(f.PrintBand(&dev, ZRV_Rect(0, 38, 200, 68), 38), 0);
    std::vector<std::string> printed;
    int lines = 0;
    for (const auto& c : dev.calls) {
        if (c.kind == "text")
            printed.push_back(c.text);
        lines += c.kind == "line";
    }
    EXPECT_EQ(printed, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(lines, 3 * 2); // its part on each page, two pixels thick
}

TEST_F(DrawTest, DrawPaintsBackgroundAndEveryNode)
{
    ASSERT_TRUE(FormatMarkup(f, dev, "Hello$n$-(2)$n"));
    f.Draw(&dev, ZRV_Rect(0, 0, 200, 100));
    ASSERT_GE(dev.calls.size(), 3u);
    EXPECT_EQ(dev.calls[0].kind, "fill");
    EXPECT_EQ(dev.calls[1].kind, "text");
    EXPECT_EQ(dev.calls[1].text, "Hello");
    // A rule of thickness 2 is two one-pixel lines across the band.
    EXPECT_EQ(dev.calls[2].kind, "line");
    EXPECT_EQ(dev.calls[2].w, 200);
    EXPECT_EQ(dev.calls.size(), 4u);

    // A 16 x 16 background is tiled over 40 x 20 (3 x 2 copies) or stretched once.
    dev.calls.clear();
    f.SetBackground(0xE5DBD5, std::make_unique<FakeBitmap>(16, 16), TRUE);
    f.Draw(&dev, ZRV_Rect(0, 0, 40, 20));
    int tiles = 0;
    for (const auto& c : dev.calls)
        tiles += c.kind == "bitmap";
    EXPECT_EQ(tiles, 6);
    dev.calls.clear();
    f.SetBackground(0xE5DBD5, std::make_unique<FakeBitmap>(16, 16), FALSE);
    f.Draw(&dev, ZRV_Rect(0, 0, 40, 20));
    EXPECT_EQ(dev.calls[0].kind, "stretch");
    EXPECT_EQ(dev.calls[0].w, 40);
}

TEST_F(DrawTest, PlainTextPlacesRunsByColumnAndRulesAsDashes)
{
    dev.bitmaps[5] = {10, 10};
    ZRV_Rect area(0, 0, 400, 1000);
    ASSERT_TRUE(FormatMarkup(f, dev, "$T(200)A$tB$n$-(2)$n$x(5)$n$p(24)Big$p(12)small$n", area));
    std::list<CString> lines;
    f.GetPlainText(lines, &area);
    ASSERT_EQ(lines.size(), 3u);
    auto it = lines.begin();
    EXPECT_EQ(*it++, CString("A" + std::string(39, ' ') + "B\n"));
    EXPECT_EQ(*it++, CString(std::string(76, '-') + "\n"));
    // Two runs centred in one line are one text line; the picture gives nothing.
    // "small" starts at x 60 of 400: column 12.
    EXPECT_EQ(*it++, CString("Big" + std::string(9, ' ') + "small\n"));
}

} // namespace
