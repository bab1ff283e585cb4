/*
 * Checks how report markup is parsed: which markup is refused and with what message, which unusual
 * forms still pass, how string references and styles expand, and how device text is escaped. The
 * fixture fills a fake device with strings and a bitmap under fixed ids, and the markup in the
 * tests refers to those ids. Most tests send markup through FormatMarkup with the fixture's
 * formatter and then look at the last error or at the nodes the layout produced.
 */
#include "FakeDevice.h"

#include "pages-zrv/report/ReportMarkup.h"

#include <gtest/gtest.h>

namespace {

struct ErrorCase
{
    const char* markup;
    const char* message;
};

class ParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ids 101 and 102 hold plain text, while 20 holds markup, so the same string can be
        // inserted with $r and with $R and compared. Id 999 must stay undefined here, because the
        // error cases use it for a missing string and a missing bitmap.
        dev.strings[101] = "Shutter";
        dev.strings[102] = "Auto";
        dev.strings[20] = "$n";
        dev.strings[7] = "$R(7)"; // inserts itself
        dev.bitmaps[5] = {30, 20};
    }
    FakeDevice dev;
    ZRV_Formatter f;
};

TEST_F(ParserTest, EveryMarkupErrorGivesItsMessage)
{
    // Messages are compared in full, spelling included, so rewording one in the parser means
    // changing it here too. Stops count from 0: a lone $t asks for stop 0 of 0 tabs. In two
    // columns the text starts in column 0, so the first $t leads to column 1 and the second asks
    // for 2, which is refused. Two columns need three tabs: both edges of the first column and the
    // left edge of the second.
    const ErrorCase cases[] = {
        {"abc$", "Unexpected end of line"},
        {"$a", "Unexpected end of line"},
        {"$c", "Unexpected end of line"},
        {"$ax", "Illegal allignment $ax"},
        {"x$ar$al", "Alignment may only decrease from ARIGHT to ALEFT during start of a line or column"},
        {"x$N(3)", "$N may only be used at the beginning of a line"},
        {"A$T(100)", "$T may only be used at the beginning of a line"},
        {"x$K(1)", "$K may only be used at the beginning of a line"},
        {"x$-(5)", "$- may only be used at the beginning of a line"},
        {"x$W", "$W may only be used at the beginning of a line"},
        {"x$w", "$w may only be used at the beginning of a line"},
        {"$-(0)", "Line thickness should be larger then 0"},
        {"$x(999)", "Failed to load bitmap"},
        {"$cz(1)", "Unknown color $cz"},
        {"$r(999)", "Could not load string"},
        {"$R(999)", "Could not load string"},
        {"$s(nope)", "Style nope does not exist"},
        {"$q", "Format specifier $q"},
        {"$p(12", "Unexpected end of text"},
        {"$p", "Unexpected end of text"},
        {"$p(1,", "Unexpected end of text"},
        {"$p 12)", "Expected '(' but found ' '"},
        {"$p(1.5)", "Expected ')' but found '.'"},
        {"$T(10,)", "Expected parameter after ','"},
        {"$f(Arial,Tahoma)", "Illegal number of parameters in parameter-list"},
        {"$p()", "Illegal number of parameters in parameter-list"},
        {"$p( )", "Empty argument string; Should be a number"},
        {"$T(10,,20)", "Empty argument string; Should be a number"},
        {"$p(-)", "Invalid argument string -; Should be a number"},
        {"$cb(red)", "Invalid argument string \"red\"; Should be a number"},
        {"$K(-1)", "Columns should be >= 0"},
        {"$T(0)", "Tabs should be larger then zero"},
        {"$T(100,50)", "Tabs should ascending"},
        {"$t", "Tab stop (0) exceeded number of tabs (0)"},
        {"$T(10,20,30,40,50)$K(2)a$tb$tc", "Tab stop (2) exceeded number of columns (2)"},
        {"$T(10,20)$K(2)", "There must be at least 3 tabs for 2 columns; but there are only 2 tabs"},
        {"$T(50)$ar$t", "Can only use tabs with left-alignment; current alignment is ARIGHT"},
        {"$R(7)", "Inserted strings nested deeper than 16 levels"},
    };
    for (const auto& c : cases) {
        // Names the markup in a failure report; the checks below are shared by the whole table, so
        // their line alone would not tell which case failed.
        SCOPED_TRACE(c.markup);
        EXPECT_FALSE(FormatMarkup(f, dev, c.markup));
        EXPECT_EQ(f.GetLastError(), CString(c.message));
    }
}

TEST_F(ParserTest, ValidMarkupIsAccepted)
{
    // Several of these are the permitted neighbours of an error above. $ar$al passes because no
    // text stands before it, and $ar may be followed by $t inside columns, though not with plain
    // tabs. $T() may be empty while $p() may not, and blanks around the numbers of $T are
    // accepted.
    const char* cases[] = {
        "$T(100)A",
        "$T()$n",
        "$T( 100, 500 , 600)A$tB$tC$tD",
        "$ar$al",
        "$T(10,20,30)$K(2)x$ar$t$al",
        "$cb(TrAnSpArEnT)x",
        "$cb(255)x",
        "$f(MS Sans Serif)x",
        "$$",
        "$-(1)",
        "$x(5)$x(5, 16711935)$x(5,0,ignored)",
        "$p(- 5)x", // the C conversion reads "- 5" as 0
        "$T(15, 540, 550)$n$K(2)$p(9)$f(Arial)$Ba$b$t$Ub$u$n$k",
        "$S(h)$s(h)text$s(h)",
    };
    for (const char* markup : cases) {
        SCOPED_TRACE(markup);
        EXPECT_TRUE(FormatMarkup(f, dev, markup));
        EXPECT_TRUE(f.GetLastError().IsEmpty());
    }
}

TEST_F(ParserTest, AppendFormatRewritesStringReferences)
{
    // %r is no printf conversion, so it is first rewritten to $r(%d), which then takes the id from
    // the arguments as an ordinary integer.
    f.AppendFormat("%r$t%r$n", 101, 102);
    EXPECT_EQ(f.GetMarkup(), CString("$r(101)$t$r(102)$n"));
    // Appending adds to the markup already held, so without this the next comparison would still
    // see the first string.
    f.Clear();
    f.AppendFormat("%R x%d", 20, 5);
    EXPECT_EQ(f.GetMarkup(), CString("$R(20) x5"));
    EXPECT_EQ(ZRV_Formatter::RewriteStringRefs("100%"), "100%");
    // The rewrite looks only for a percent sign followed by r: here the second sign is replaced
    // together with the r, and the first stays.
    EXPECT_EQ(ZRV_Formatter::RewriteStringRefs("%%r"), "%$r(%d)");
}

TEST_F(ParserTest, StringReferencesAreTextOrMarkup)
{
    ASSERT_TRUE(FormatMarkup(f, dev, "$T(100)$r(101)$t$r(102)$n"));
    auto nodes = TextNodes(f);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].text, "Shutter");
    EXPECT_EQ(nodes[1].text, "Auto");
    EXPECT_EQ(nodes[1].box.left, 100);

    // $r shows "$n" as it is; $R parses it and ends the line.
    ASSERT_TRUE(FormatMarkup(f, dev, "a$r(20)b"));
    nodes = TextNodes(f);
    // A single node shows that the inserted string joins the text on both sides into one run.
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].text, "a$nb");
    ASSERT_TRUE(FormatMarkup(f, dev, "a$R(20)b"));
    nodes = TextNodes(f);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].text, "a");
    EXPECT_EQ(nodes[1].text, "b");
    EXPECT_GT(nodes[1].box.top, nodes[0].box.top);
}

TEST_F(ParserTest, EscapedDeviceTextShowsItsDollarSigns)
{
    EXPECT_EQ(EscapeMarkup(""), CString(""));
    EXPECT_EQ(EscapeMarkup("Camera 1"), CString("Camera 1"));
    // Each dollar sign is doubled, and the parser reads a pair as one literal sign. Below, Cam$n$1
    // becomes Cam$$n$$1, so its $n cannot end the line.
    EXPECT_EQ(EscapeMarkup("$$"), CString("$$$$"));

    f.AppendFormat("Name: %s$n", EscapeMarkup("Cam$n$1").c_str());
    ZRV_Rect area(0, 0, 400, 1000);
    ASSERT_TRUE(f.Format(&dev, &area));
    const auto nodes = TextNodes(f);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].text, "Name: Cam$n$1");
}

TEST_F(ParserTest, AttributesAndStylesReachTheTextRuns)
{
    ASSERT_TRUE(FormatMarkup(f, dev, "$B$I$U$f(Tahoma)$p(20)$cf(255)$cb(65280)a$S(hot)$b$i$u$cb(transparent)b$s(hot)c$n"));
    std::vector<const ZRV_Formatter::CText*> t;
    for (const auto& n : f.GetNodes())
        if (auto* p = dynamic_cast<const ZRV_Formatter::CText*>(n.get()))
            t.push_back(p);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0]->m_font.lfWeight, 700);
    EXPECT_EQ(t[0]->m_font.lfItalic, 1);
    EXPECT_EQ(t[0]->m_font.lfUnderline, 1);
    EXPECT_STREQ(t[0]->m_font.lfFaceName, "Tahoma");
    // As in a GDI LOGFONT, a negative height asks for the character height and not the cell
    // height.
    EXPECT_EQ(t[0]->m_font.lfHeight, -20);
    // Colours are stored as 0x00BBGGRR, so 255 is pure red and 65280 (0xFF00) pure green.
    EXPECT_EQ(t[0]->m_colour, 255u);
    EXPECT_EQ(t[0]->m_backMode, ZRV_OPAQUE);
    EXPECT_EQ(t[0]->m_backColour, 65280u);
    EXPECT_EQ(t[1]->m_font.lfWeight, 400);
    EXPECT_EQ(t[1]->m_backMode, ZRV_TRANSPARENT);
    // The style was stored with the collected "a" of its moment, which comes back with it.
    EXPECT_EQ(t[2]->m_text.str(), "ac");
    EXPECT_EQ(t[2]->m_font.lfWeight, 700);

    // Format starts from the defaults again; styles survive it.
    ASSERT_TRUE(FormatMarkup(f, dev, "x$s(hot)y"));
    // Had the style been lost, the call above would have failed with "Style hot does not exist".
    const auto nodes = TextNodes(f);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].text, "x");
}

} // namespace
