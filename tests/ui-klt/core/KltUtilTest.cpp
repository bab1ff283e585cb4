// Colour shading, bitmap centring, text fitting and wrapping, the dotted rectangle and the
// case-insensitive search of the library's shared helpers.
#include "ui-klt/core/KLTUtil.h"

#include "tests/platform/gdi/GdiTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(KltUtil, ShadeColorTable)
{
    struct Case
    {
        int mode;
        COLORREF in, out;
    } cases[] = {
        {0, 0x000000, 0x7F7F7F}, {0, 0xFFFFFF, 0xFFFFFF}, {0, 0x9C6435, 0xCDB19A}, {1, 0x123456, 0xFFFFFF},
        {2, 0x123456, 0x000000}, {3, 0xFFFFFF, 0x7F7F7F}, {3, 0x9C6435, 0x4E321A}, {7, 0x123456, 0x123456},
        {-1, 0x123456, 0x123456},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadeColor(c.mode, c.in), c.out) << "mode " << c.mode << " colour " << std::hex << c.in;
}

TEST(KltUtil, UnknownShadeModeReportsToTheTraceSink)
{
    int reports = 0;
    KLTSetTraceListener([&](const CString&) { ++reports; });
    ShadeColor(7, 0x123456);
    ShadeColor(1, 0x123456);
    KLTSetTraceListener(nullptr);
    EXPECT_EQ(reports, 1);
    KLTTrace("nobody listens"); // no effect without a listener
}

TEST(KltUtil, BitmapSizesAndCentring)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 7, 4));
    EXPECT_EQ(GetBitmapSize(&bitmap), CSize(7, 4));
    EXPECT_EQ(GetBitmapHandleSize(bitmap), CSize(7, 4));
    EXPECT_NE(bitmap.GetSafeHandle(), nullptr) << "measuring a handle does not take it";
    EXPECT_EQ(BitmapRectAtPoint(&bitmap, CPoint(10, 10)), CRect(7, 8, 14, 12));
    EXPECT_EQ(BitmapRectInRect(&bitmap, CRect(0, 0, 20, 21)), CRect(7, 8, 14, 12));

    CBitmap empty;
    EXPECT_EQ(GetBitmapSize(&empty), CSize(0, 0));
    EXPECT_EQ(GetBitmapHandleSize(nullptr), CSize(0, 0));
    EXPECT_EQ(BitmapRectAtPoint(&empty, CPoint(3, 3)), CRect(3, 3, 3, 3));
}

class KltText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        font.CreateFont(-14, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        s.dc.SelectObject(&font);
    }
    int W(const char* text) { return s.dc.GetTextExtent(CString(text)).cx; }
    CFont font;
    Surface s{200, 120};
};

TEST_F(KltText, FitTextWithEllipsis)
{
    struct Case
    {
        const char* text;
        BOOL cutAtStart;
        int width;
        BOOL dots;
        const char* out;
    } cases[] = {
        // A text that fits still ends in the ellipsis.
        {"Alpha", FALSE, W("Alpha...") + 1, TRUE, "Alpha..."},
        {"Alpha", FALSE, W("Alpha") + 1, FALSE, "Alpha"},
        {"Alphabet", FALSE, W("Alp...") + 1, TRUE, "Alp..."},
        {"Alphabet", TRUE, W("...bet") + 1, TRUE, "...bet"},
        {"Alphabet", FALSE, W("Alph") + 1, FALSE, "Alph"},
        // Strictly narrower than the width.
        {"Alphabet", FALSE, W("Alp..."), TRUE, "Al..."},
        // Nothing fits: the ellipsis alone.
        {"Alphabet", FALSE, 1, TRUE, "..."},
        {"Alphabet", FALSE, 1, FALSE, ""},
    };
    for (const Case& c : cases) {
        CString text = c.text;
        FitTextWithEllipsis(text, &s.dc, c.cutAtStart, c.width, c.dots);
        EXPECT_EQ(text, c.out) << c.text << " at " << c.width;
    }
}

TEST_F(KltText, WrapTextLines)
{
    struct Case
    {
        const char* text;
        int width;
        std::vector<CString> lines;
        BOOL result;
    } cases[] = {
        {"alpha beta", W("alpha beta"), {"alpha beta"}, TRUE},
        // Only the first word fits: one word a line, the space dropped.
        {"alpha beta", W("alpha beta") - 1, {"alpha", "beta"}, TRUE},
        {"one two three", W("one two") + 1, {"one two", "three"}, TRUE},
        {"one   two", W("one"), {"one", "two"}, TRUE},
        // A word wider than the width is split inside the word.
        {"abcdefgh", W("abcd") + 1, {"abcd", "efgh"}, TRUE},
        // Not even one character fits.
        {"abc", 1, {}, FALSE},
    };
    for (const Case& c : cases) {
        CStringArray lines;
        EXPECT_EQ(WrapTextLines(c.text, &s.dc, c.width, lines), c.result) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text << " at " << c.width;
    }
}

TEST_F(KltText, WrapKeepsMultiByteCharactersWhole)
{
    CStringArray lines;
    const CString text = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC"; // äöüäöü
    ASSERT_TRUE(WrapTextLines(text, &s.dc, W("\xC3\xA4\xC3\xB6\xC3\xBC") + 1, lines));
    EXPECT_EQ(lines, (std::vector<CString>{"\xC3\xA4\xC3\xB6\xC3\xBC", "\xC3\xA4\xC3\xB6\xC3\xBC"}));
}

TEST_F(KltText, ALongTokenAndALongTextWrapWhole)
{
    // A token many lines long is cut into full lines; a long text of words keeps every word.
    CStringArray lines;
    ASSERT_TRUE(WrapTextLines(CString(std::string(2000, 'x').c_str()), &s.dc, W("xxxxxxxxxx") + 1, lines));
    ASSERT_EQ(lines.size(), 200u);
    for (const CString& line : lines)
        EXPECT_EQ(line, CString("xxxxxxxxxx"));

    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "word" + std::to_string(i) + " ";
    lines.clear();
    const int width = W("word100 word101 word102") + 1;
    ASSERT_TRUE(WrapTextLines(CString(text.c_str()), &s.dc, width, lines));
    std::string joined;
    for (const CString& line : lines) {
        EXPECT_LE(W(line.c_str()), width) << line.c_str();
        std::string words = line.c_str();
        words.erase(words.find_last_not_of(' ') + 1);
        joined += words + " ";
    }
    EXPECT_EQ(joined, text);
}

bool Ink(const Surface& surface, int top, int bottom, int right = 200)
{
    for (int y = std::max(0, top); y < std::min(120, bottom); ++y)
        for (int x = 0; x < right; ++x)
            if (surface.At(x, y) != kWhite)
                return true;
    return false;
}

TEST_F(KltText, DrawTextLinesKeepsTheEmptyLineBetweenTwoLineFeeds)
{
    TEXTMETRIC tm;
    ASSERT_TRUE(s.dc.GetTextMetrics(&tm));
    const int lh = tm.tmHeight + tm.tmExternalLeading;
    const CRect rect(0, 0, W("Alpha") + 4, 4 * lh);
    EXPECT_FALSE(DrawTextLines("Alpha\n\nBeta", &s.dc, rect, 0, 0, FALSE, TRUE, TRUE, 0));
    EXPECT_TRUE(Ink(s, 0, lh));
    EXPECT_FALSE(Ink(s, lh + 1, 2 * lh - 1));
    EXPECT_TRUE(Ink(s, 2 * lh, 3 * lh));
}

TEST_F(KltText, DrawTextLinesCutsWithEllipsisAndFromTheBottom)
{
    TEXTMETRIC tm;
    ASSERT_TRUE(s.dc.GetTextMetrics(&tm));
    const int lh = tm.tmHeight + tm.tmExternalLeading;
    // Three lines, room for two: cut, the second strip holds the last visible line.
    const CRect rect(0, 10, W("three") + 4, 10 + 2 * lh);
    EXPECT_TRUE(DrawTextLines("one\ntwo\nthree", &s.dc, rect, 0, 0, FALSE, TRUE, TRUE, 0));
    EXPECT_FALSE(Ink(s, rect.bottom, 120));

    Surface b(200, 120);
    b.dc.SelectObject(&font);
    EXPECT_TRUE(DrawTextLines("one\ntwo\nthree", &b.dc, rect, 0, 2, FALSE, TRUE, TRUE, 0));
    EXPECT_FALSE(Ink(b, 0, rect.top));
    EXPECT_TRUE(Ink(b, rect.bottom - lh, rect.bottom));

    // A rectangle lower than one line: no line fits and every line is drawn down from the top.
    Surface low(200, 120);
    low.dc.SelectObject(&font);
    const CRect lowRect(0, 0, W("three") + 4, lh / 2);
    EXPECT_TRUE(DrawTextLines("one\ntwo\nthree", &low.dc, lowRect, 0, 0, FALSE, TRUE, TRUE, 0));
    EXPECT_TRUE(Ink(low, 2 * lh, 3 * lh));

    // Single line: one ellipsis-cut line, reported as cut.
    Surface one(200, 120);
    one.dc.SelectObject(&font);
    EXPECT_TRUE(DrawTextLines("a rather long text", &one.dc, CRect(0, 0, W("a rat"), lh), 0, 0, TRUE, TRUE, TRUE, 0));
    EXPECT_FALSE(Ink(one, lh, 120));
}

TEST(KltUtil, DisabledTextIsDrawnInTheEngravedColours)
{
    Surface s(200, 80);
    CFont big;
    big.CreateFont(-40, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    s.dc.SelectObject(&big);
    s.dc.SetBkMode(TRANSPARENT); // as the owner-drawn controls draw
    const CRect rect(10, 10, 190, 70);
    DrawControlText(&s.dc, "HI", rect, DT_SINGLELINE | DT_LEFT | DT_TOP, FALSE, RGB(0, 0, 0));
    // The light copy shows one pixel right of the dark one, which lies over the rest of it.
    bool light = false, dark = false;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = s.At(x, y);
            light = light || c == ShadeColor(0, 0);
            dark = dark || c == ShadeColor(3, 0);
        }
    EXPECT_TRUE(light);
    EXPECT_TRUE(dark);
}

TEST(KltUtil, DottedRectAlternatesAroundTheCorners)
{
    Surface s(6, 6);
    std::vector<std::pair<int, int>> set;
    EXPECT_EQ(DrawDottedRect(&s.dc, CRect(0, 0, 4, 4), TRUE, 0), 0);
    std::set<std::pair<int, int>> dotted;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (s.At(x, y) == 0)
                dotted.insert({x, y});
    EXPECT_EQ(dotted, (std::set<std::pair<int, int>>{{0, 0}, {2, 0}, {3, 1}, {3, 3}, {1, 3}, {0, 2}}));

    Surface t(8, 8);
    // Starting one after the corner on a 5-wide square: the corners (4,0), (0,4) are dotted.
    const int c = DrawDottedRect(&t.dc, CRect(0, 0, 5, 5), FALSE, 0);
    EXPECT_EQ(t.At(1, 0), 0u);
    EXPECT_EQ(t.At(0, 0), kWhite);
    EXPECT_EQ(t.At(3, 0), 0u);
    EXPECT_EQ(t.At(4, 1), 0u);
    EXPECT_EQ(c, 1);
}

TEST(KltUtil, FindNoCase)
{
    EXPECT_EQ(FindNoCase("the quick fox", "QUICK"), CString("the quick fox").Find("quick"));
    EXPECT_EQ(FindNoCase("The Quick Fox", "fox"), 10);
    EXPECT_EQ(FindNoCase("abc", "x"), -1);
}

} // namespace
