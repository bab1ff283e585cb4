#include "FakeDevice.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class LayoutTest : public ::testing::Test
{
protected:
    FakeDevice dev;
    ZRV_Formatter f;
};

// Default text: 10 pixels a character, 16 high, 3 pixels of line spacing.

TEST_F(LayoutTest, WrapsAtTheLastBlankAndContinuesAtTheTabStop)
{
    ASSERT_TRUE(FormatMarkup(f, dev, "$T(50)$tAAAA BBBB CCCC DDDD$n"));
    const auto n = TextNodes(f);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].text, "AAAA BBBB CCCC");
    EXPECT_EQ(n[0].box, ZRV_Rect(50, 0, 190, 16));
    EXPECT_EQ(n[1].text, "DDDD");
    EXPECT_EQ(n[1].box, ZRV_Rect(50, 19, 90, 35));
}

TEST_F(LayoutTest, LeadingBlanksOfTheContinuationAreDropped)
{
    ASSERT_TRUE(FormatMarkup(f, dev, "AAAAAAAAAA      BBB$n", ZRV_Rect(0, 0, 120, 1000)));
    const auto n = TextNodes(f);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].text, "AAAAAAAAAA");
    EXPECT_EQ(n[1].text, "BBB");
    EXPECT_EQ(n[1].box.left, 0);
}

TEST_F(LayoutTest, WordsWiderThanALineBreakBetweenCharacters)
{
    ASSERT_TRUE(FormatMarkup(f, dev, "ABCDEFGHIJKLMNOPQRSTUVWXY$n", ZRV_Rect(0, 0, 100, 1000)));
    const auto n = TextNodes(f);
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[0].text, "ABCDEFGHIJ");
    EXPECT_EQ(n[1].text, "KLMNOPQRST");
    EXPECT_EQ(n[2].text, "UVWXY");

    // A first character wider than a whole line leaves the segment out.
    ASSERT_TRUE(FormatMarkup(f, dev, "$p(60)W$n", ZRV_Rect(0, 0, 40, 1000)));
    EXPECT_TRUE(TextNodes(f).empty());
}

TEST_F(LayoutTest, WithoutWrapTextRunsOnButIsCutInAColumn)
{
    ASSERT_TRUE(FormatMarkup(f, dev, "$wAAAAAAAAAAAAAAAAAAAA$n", ZRV_Rect(0, 0, 100, 1000)));
    auto n = TextNodes(f);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].box.right, 200);
    EXPECT_EQ(f.GetExtent().right, 200);

    ASSERT_TRUE(FormatMarkup(f, dev, "$w$T(10,60,70)$K(2)AAAAAAAAAA$tB$n", ZRV_Rect(0, 0, 100, 1000)));
    n = TextNodes(f);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].text, "AAAAA");
    EXPECT_EQ(n[0].box, ZRV_Rect(10, 0, 60, 16));

    // A column too narrow for two characters: a cut down to one character leaves the text out.
    ASSERT_TRUE(FormatMarkup(f, dev, "$w$T(10,25,70)$K(2)AB$tB$n", ZRV_Rect(0, 0, 100, 1000)));
    n = TextNodes(f);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].text, "B");
}

TEST_F(LayoutTest, AColumnRowIsAsHighAsItsTallestColumn)
{
    ASSERT_TRUE(FormatMarkup(f, dev, "$T(10,90,100)$K(2)AAAAAAA AAAAAAA$tB$nC$n$k(4)"));
    const auto n = TextNodes(f);
    ASSERT_EQ(n.size(), 4u);
    EXPECT_EQ(n[0].box, ZRV_Rect(10, 0, 80, 16));
    EXPECT_EQ(n[1].box, ZRV_Rect(10, 19, 80, 35));
    EXPECT_EQ(n[2].text, "B");
    EXPECT_EQ(n[2].box, ZRV_Rect(100, 0, 110, 16)); // starts at the row's top
    EXPECT_EQ(n[3].text, "C");
    EXPECT_EQ(n[3].box.top, 38); // below the taller column
    // The column line stands in the gap between the columns, from the block's top down.
    const ZRV_Formatter::CVCLine* line = nullptr;
    for (const auto& node : f.GetNodes())
        if (auto* v = dynamic_cast<const ZRV_Formatter::CVCLine*>(node.get()))
            line = v;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetRect(), ZRV_Rect(93, 0, 97, 57 + 3));
}

TEST_F(LayoutTest, AlignmentGroupsShareALine)
{
    ASSERT_TRUE(FormatMarkup(f, dev, "L$acMid$arR$n", ZRV_Rect(0, 0, 200, 1000)));
    const auto n = TextNodes(f);
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[0].box.left, 0);
    EXPECT_EQ(n[2].box, ZRV_Rect(190, 0, 200, 16));
    // Centred between the end of "L" (10) and the start of "R" (190).
    EXPECT_EQ(n[1].box.left, 10 + (190 - 40) / 2);
}

TEST_F(LayoutTest, RightAlignedTextInTheLastColumnWithoutWrapStaysOnThePage)
{
    ASSERT_TRUE(FormatMarkup(f, dev, "$w$T(10,90,100)$K(2)a$t$arR$n", ZRV_Rect(0, 0, 200, 1000)));
    const auto n = TextNodes(f);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[1].box, ZRV_Rect(190, 0, 200, 16));
    EXPECT_EQ(f.GetExtent().right, 200);
    EXPECT_LT(f.GetExtent().right, INT_MAX);
}

TEST_F(LayoutTest, VerticalSpacing)
{
    // An empty line adds only the line spacing.
    ASSERT_TRUE(FormatMarkup(f, dev, "A$n$nB$n"));
    auto n = TextNodes(f);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[1].box.top, 16 + 3 + 3);

    // Two sizes on one line: the smaller run is centred in the taller line.
    ASSERT_TRUE(FormatMarkup(f, dev, "$p(24)Big$p(12)small$n"));
    n = TextNodes(f);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].box.Height(), 28);
    EXPECT_EQ(n[1].box.top, (28 - 16) / 2);

    // A rule opened before a title lies below it; "$n(7)" adds 7 after everything.
    ASSERT_TRUE(FormatMarkup(f, dev, "$-(5)Title$n(7)X"));
    n = TextNodes(f);
    ASSERT_EQ(n.size(), 2u);
    const ZRV_Formatter::CLine* rule = nullptr;
    for (const auto& node : f.GetNodes())
        if (auto* l = dynamic_cast<const ZRV_Formatter::CLine*>(node.get()))
            rule = l;
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetRect(), ZRV_Rect(0, 19, 200, 24));
    EXPECT_EQ(n[1].box.top, 19 + 5 + 3 + 7);

    // $N sets the spacing of the lines that follow.
    ASSERT_TRUE(FormatMarkup(f, dev, "$N(10)A$nB"));
    n = TextNodes(f);
    EXPECT_EQ(n[1].box.top, 26);
}

TEST_F(LayoutTest, PicturesMoveToTheNextLineOrAreLeftOut)
{
    dev.bitmaps[5] = {80, 20};
    ASSERT_TRUE(FormatMarkup(f, dev, "AAAAAAAAAAAA$x(5)$n", ZRV_Rect(0, 0, 150, 1000)));
    const ZRV_Formatter::CPicture* pic = nullptr;
    for (const auto& node : f.GetNodes())
        if (auto* p = dynamic_cast<const ZRV_Formatter::CPicture*>(node.get()))
            pic = p;
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->GetRect(), ZRV_Rect(0, 19, 80, 39));

    ASSERT_TRUE(FormatMarkup(f, dev, "A$x(5)$n", ZRV_Rect(0, 0, 60, 1000)));
    for (const auto& node : f.GetNodes())
        EXPECT_EQ(dynamic_cast<const ZRV_Formatter::CPicture*>(node.get()), nullptr);
}

} // namespace
