// Markup and layouts that once froze, overflowed, lost or garbled a report.
#include "FakeDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_traces;
void RecordTrace(const char* text) { g_traces.emplace_back(text); }

class ReportFaultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_traces.clear();
        ZRV_SetTraceSink(RecordTrace);
    }
    void TearDown() override { ZRV_SetTraceSink(nullptr); }

    // Prints the whole report in bands of the given height as a printer does and counts how
    // often each text is drawn.
    std::map<std::string, int> PrintInBands(int bandHeight, int width = 200)
    {
        std::map<std::string, int> seen;
        const int bottom = f.GetExtent().bottom;
        int top = 0;
        for (int pages = 0; top < bottom && pages < 1000; ++pages) {
            dev.calls.clear();
            const int used = f.PrintBand(&dev, ZRV_Rect(0, top, width, top + bandHeight), top);
            for (const auto& t : dev.Texts()) {
                const auto first = t.text.find_first_not_of(' ');
                ++seen[first == std::string::npos ? t.text : t.text.substr(first)];
            }
            top += used > 0 ? used : bandHeight;
        }
        return seen;
    }

    FakeDevice dev;
    ZRV_Formatter f;
};

bool ValidUtf8(const CString& s)
{
    const std::string text = s.str();
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (more < 0 || i + static_cast<std::size_t>(more) >= text.size() + (more == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// Numbers a page cannot hold are clamped: the layout stays ordered and finite and drawing a page
// costs no more than the page.
struct LimitCase
{
    const char* markup;
    bool forward = true; // lines only move down (no negative spacing asked for)
};

class MarkupLimitsTest : public ReportFaultsTest, public ::testing::WithParamInterface<LimitCase>
{
};

TEST_P(MarkupLimitsTest, HugeNumbersAreClampedToWhatAPageHolds)
{
    ASSERT_TRUE(FormatMarkup(f, dev, GetParam().markup, ZRV_Rect(0, 0, 200, 800))) << f.GetLastError().str();
    const ZRV_Rect extent = f.GetExtent();
    EXPECT_LE(std::abs(static_cast<long long>(extent.bottom)), ZRV_Formatter::kMaxPosition);
    int lastTop = INT_MIN;
    for (const auto& node : TextNodes(f)) {
        if (GetParam().forward) {
            EXPECT_GE(node.box.top, lastTop) << node.text; // no position wrapped around
            EXPECT_GE(extent.bottom, node.box.bottom) << node.text;
        }
        EXPECT_GE(node.box.bottom, node.box.top) << node.text;
        EXPECT_LE(std::abs(static_cast<long long>(node.box.top)), ZRV_Formatter::kMaxPosition) << node.text;
        lastTop = node.box.top;
    }
    for (const auto& node : f.GetNodes())
        if (auto* text = dynamic_cast<const ZRV_Formatter::CText*>(node.get())) {
            EXPECT_LE(std::abs(static_cast<long long>(text->m_font.lfHeight)), ZRV_Formatter::kMaxLength);
        }

    dev.calls.clear();
    f.Draw(&dev, ZRV_Rect(0, 0, 200, 800));
    EXPECT_LE(dev.calls.size(), 1000u);
    dev.calls.clear();
    f.PrintBand(&dev, ZRV_Rect(0, 0, 200, 800), 0);
    EXPECT_LE(dev.calls.size(), 1000u);
}

INSTANTIATE_TEST_SUITE_P(Fuzzed, MarkupLimitsTest,
                         ::testing::Values(LimitCase{"$p(-2147483648)x$n"}, LimitCase{"$p(2147483647)x$n"},
                                           LimitCase{"$N(2147483647)x$ny$n"}, LimitCase{"$N(-2147483647)x$ny$n", false},
                                           LimitCase{"x$n(2147483647)y$n(1)z$n"},
                                           LimitCase{"x$n(-2147483647)y$n(-2147483647)z$n", false},
                                           LimitCase{"$-(2147483647)$nx$n"}, LimitCase{"$-(1000000)$n"},
                                           LimitCase{"$T(10,20,2147483647)$K(2)a$tb$n$k(2147483647)"},
                                           LimitCase{"$T(2147483647)$tx$n"}));

TEST_F(ReportFaultsTest, WordWrapCostGrowsNearLinearly)
{
    std::string markup;
    for (int i = 0; i < 4000; ++i)
        markup += "a ";
    markup += "$n";
    ASSERT_TRUE(FormatMarkup(f, dev, markup.c_str(), ZRV_Rect(0, 0, 41, 1000)));
    EXPECT_EQ(TextNodes(f).size(), 2000u); // two words a line
    // Each line measures its own few words; the whole paragraph is never measured per line.
    EXPECT_LT(dev.measuredChars, 50LL * static_cast<long long>(markup.size()));
}

// A table row is printed whole: when one cell does not fit, the whole row moves to the next page.
struct RowCase
{
    const char* before; // what stands above the row, so the row starts at different heights
    int band;
};

class PrintRowTest : public ReportFaultsTest, public ::testing::WithParamInterface<RowCase>
{
};

TEST_P(PrintRowTest, EveryCellOfAWrappedRowIsPrintedOnce)
{
    std::string markup = GetParam().before;
    markup += "$T(10,90,100)$K(2) AAAAAAA BBBBBBB CCCCCCC$tVALUE$nnext$tNEXT$n$k";
    ASSERT_TRUE(FormatMarkup(f, dev, markup.c_str()));
    const auto seen = PrintInBands(GetParam().band);
    for (const char* text : {"AAAAAAA", "BBBBBBB", "CCCCCCC", "VALUE", "next", "NEXT"}) {
        const auto it = seen.find(text);
        EXPECT_EQ(it == seen.end() ? 0 : it->second, 1) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, PrintRowTest,
                         ::testing::Values(RowCase{"", 30}, RowCase{"", 45}, RowCase{"top$n", 30}, RowCase{"top$n", 45},
                                           RowCase{"top$n", 60}, RowCase{"top$n$n", 50}, RowCase{"$n(7)", 45}));

TEST_F(ReportFaultsTest, ARowMovesWholeToTheNextBand)
{
    // "top" at 0; the row at 19 with its name on 19, 38, 57 and its value on 19.
    ASSERT_TRUE(FormatMarkup(f, dev, "top$n$T(10,90,100)$K(2) AAAAAAA BBBBBBB CCCCCCC$tVALUE$n$k"));
    EXPECT_EQ(f.PrintBand(&dev, ZRV_Rect(0, 0, 200, 45), 0), 19);
    auto texts = dev.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "top");
}

// Plain text keeps every cell whole, in its column and in valid UTF-8.
struct PlainCase
{
    const char* markup;
    int width;
    std::vector<std::string> lines;
};

class PlainTextTest : public ReportFaultsTest, public ::testing::WithParamInterface<PlainCase>
{
};

TEST_P(PlainTextTest, CellsStayWholeInTheirColumns)
{
    const PlainCase& c = GetParam();
    ASSERT_TRUE(FormatMarkup(f, dev, c.markup, ZRV_Rect(0, 0, c.width, 1000)));
    std::list<CString> lines;
    const ZRV_Rect area(0, 0, c.width, 1000);
    f.GetPlainText(lines, &area);
    std::vector<std::string> got;
    for (const auto& line : lines) {
        EXPECT_TRUE(ValidUtf8(line)) << line.str();
        got.push_back(line.str());
    }
    EXPECT_EQ(got, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, PlainTextTest,
    ::testing::Values(
        // At 1600 px a text column is 20 px, two characters: the value's column (7) lies inside
        // the name, so the value follows the name instead.
        PlainCase{"$T(10,140,150)$K(2)Exposure time$t1/50$n$k", 1600, {"Exposure time 1/50\n"}},
        // The value's column (3) lies inside a two-byte character of the name.
        PlainCase{"$T(10,60,70)$K(2)\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4$tx$n$k", 1600,
                  {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4 x\n"}},
        // The value of a wrapped name stands on the name's first line, at column 40.
        PlainCase{"$T(10,90,100)$K(2)AAAAAAA BBBBBBB$tVALUE$n$k", 200,
                  {std::string(4, ' ') + "AAAAAAA" + std::string(29, ' ') + "VALUE\n", std::string(4, ' ') + "BBBBBBB\n"}},
        // A row that fits: each cell at its own column, the line no longer than that.
        PlainCase{"$T(10,90,100)$K(2)Name$tValue$n$k", 200,
                  {std::string(4, ' ') + "Name" + std::string(32, ' ') + "Value\n"}}));

// Text the view cannot show is reported, never dropped silently.
struct HiddenCase
{
    const char* markup;
    std::vector<std::string> texts; // every text the markup holds
};

class HiddenTextTest : public ReportFaultsTest, public ::testing::WithParamInterface<HiddenCase>
{
};

TEST_P(HiddenTextTest, TextOutsideTheAreaIsTraced)
{
    const ZRV_Rect area(0, 0, 200, 1000);
    ASSERT_TRUE(FormatMarkup(f, dev, GetParam().markup, area));
    std::string visible;
    for (const auto& node : TextNodes(f))
        if (node.box.left < area.right)
            visible += node.text + "|";
    std::string all;
    for (const auto& t : GetParam().texts)
        all += t + "|";
    if (visible != all) {
        EXPECT_FALSE(g_traces.empty()) << "shown: " << visible;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HiddenTextTest,
                         ::testing::Values(HiddenCase{"$w$T(10,90,300)$K(2)a$tb$n$k", {"a", "b"}},
                                           HiddenCase{"$T(10,90,300)$K(2)a$tb$n$k", {"a", "b"}},
                                           HiddenCase{"$w$T(250)$tx$n", {"x"}}, HiddenCase{"$T(250)$tx$n", {"x"}},
                                           HiddenCase{"$w$T(10,90,100)$K(2)a$tb$n$k", {"a", "b"}}));

} // namespace
