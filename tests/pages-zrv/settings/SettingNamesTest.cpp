/*
 * Checks the helpers for dotted setting names: syntax, path splitting and ordering, pattern
 * filtering and set operations. The later tests cover text formatting, BSTR conversion, system
 * error messages and the device listing. Tables of cases hold the boundary inputs, and each test
 * stands alone without shared state.
 */
#include "pages-zrv/settings/SettingNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace ZRV;

TEST(SettingNames, ValidNamesFollowTheDottedComponentSyntax)
{
    struct Case
    {
        std::string name;
        BOOL valid;
    };
    // Components consist of ASCII letters, digits, underscores and hyphens, may begin with any of
    // these, and must not be empty. The longest accepted name has 511 characters.
    const Case cases[] = {
        {"a", TRUE},
        {"a.b_c-1", TRUE},
        {"-x._y.9", TRUE},
        {std::string(511, 'n'), TRUE},
        {"", FALSE},
        {".a", FALSE},
        {"a.", FALSE},
        {"a..b", FALSE},
        {"a b", FALSE},
        {"a\xc3\xa9", FALSE}, // non-ASCII letter
        {"a/b", FALSE},
        {std::string(512, 'n'), FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidName(CString(c.name)), c.valid) << c.name.substr(0, 20);
}

TEST(SettingNames, PathOperationsSplitAtDots)
{
    EXPECT_EQ(ParentPath("a.b.c"), "a.b");
    EXPECT_EQ(ParentPath("a"), "");
    EXPECT_EQ(FirstComponent("a.b.c"), "a");
    EXPECT_EQ(FirstComponent("abc"), "abc");
    EXPECT_EQ(RestAfterFirst("a.b.c"), "b.c");
    EXPECT_EQ(RestAfterFirst("abc"), "");
    EXPECT_EQ(ComponentCount("a.b.c"), 3);
    EXPECT_EQ(ComponentCount(""), 0);
    EXPECT_EQ(RelativePath("a.b", "a.b.c.d"), "c.d");
    // a.bc begins with the text a.b but not at a component boundary, so it is not below it. A path
    // relative to itself is empty too.
    EXPECT_EQ(RelativePath("a.b", "a.bc"), "");
    EXPECT_EQ(RelativePath("a.b", "a.b"), "");

    struct Case
    {
        const char* a;
        const char* b;
        BOOL ancestor;
        int compare; // sign
    };
    const Case cases[] = {
        {"a", "a.b", TRUE, -1}, {"a.b", "a", FALSE, 1}, {"a.a", "a", FALSE, 1},
        {"a.b", "a.b", TRUE, 0}, {"a.b", "a.c", FALSE, -1}, {"ab", "a.b", FALSE, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsAncestorOrSelf(c.a, c.b), c.ancestor) << c.a << " " << c.b;
        const int r = ComparePaths(c.a, c.b);
        // Only the sign of the comparison matters, so any positive result becomes 1 and any
        // negative one -1.
        EXPECT_EQ((r > 0) - (r < 0), c.compare) << c.a << " " << c.b;
    }
}

TEST(SettingNames, FilterKeepsNamesByPatternAndComponentBoundaries)
{
    const ZRV_NameSet names{"cam.gain", "gain.max", "cam.gainmax", "Cam.Gain", "cam.gainmax.gain", "iris"};
    struct Case
    {
        const char* pattern;
        BOOL whole;
        BOOL caseSensitive;
        ZRV_NameSet expected;
    };
    // With whole set, a match must begin and end at a dot or at an end of the name: gain rejects
    // cam.gainmax but accepts cam.gainmax.gain for its last component. A dot in the pattern must
    // match a real dot, so .gain leaves out gain.max. Empty or malformed patterns select nothing.
    const Case cases[] = {
        {"gain", TRUE, TRUE, {"cam.gain", "gain.max", "cam.gainmax.gain"}},
        {"gain", FALSE, TRUE, {"cam.gain", "gain.max", "cam.gainmax", "cam.gainmax.gain"}},
        {"gain", TRUE, FALSE, {"cam.gain", "gain.max", "Cam.Gain", "cam.gainmax.gain"}},
        {"gain.", TRUE, TRUE, {"gain.max"}},
        {".gain", TRUE, TRUE, {"cam.gain", "cam.gainmax.gain"}},
        {"cam.gain", TRUE, TRUE, {"cam.gain"}},
        {".", FALSE, TRUE, {"cam.gain", "gain.max", "cam.gainmax", "Cam.Gain", "cam.gainmax.gain"}},
        {".", TRUE, TRUE, {}},
        {"..", FALSE, TRUE, {}},
        {"", FALSE, TRUE, {}},
        {"ga in", FALSE, TRUE, {}},
        {"a..", FALSE, TRUE, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterNames(names, c.pattern, c.whole, c.caseSensitive), c.expected)
            << c.pattern << " whole=" << c.whole << " case=" << c.caseSensitive;
}

TEST(SettingNames, SetRoutines)
{
    const ZRV_NameSet set{"a", "a.b", "a.b.c", "ab", "x.y"};
    EXPECT_EQ(SelectUnder(set, {"a.b", "q"}), (ZRV_NameSet{"a.b", "a.b.c"}));
    // x is not in the set, but x.y lies under it, so x is included in the result. q above has
    // nothing under it and is left out.
    EXPECT_EQ(SelectUnder(set, {"x"}), (ZRV_NameSet{"x", "x.y"}));
    EXPECT_EQ(FirstComponents(set), (ZRV_NameSet{"a", "ab", "x"}));
    EXPECT_EQ(CountCommon(set, {"a", "zz", "ab"}), 2);
    EXPECT_EQ(Intersection(set, {"a", "zz"}), (ZRV_NameSet{"a"}));
    EXPECT_EQ(SymmetricDifference({"a", "b"}, {"b", "c"}), (ZRV_NameSet{"a", "c"}));
    ZRV_NameSet s{"a"};
    AddAll(s, {"b", "c"});
    RemoveAll(s, {"a", "zz"});
    EXPECT_EQ(s, (ZRV_NameSet{"b", "c"}));
}

TEST(SettingNames, FormatGrowsItsBufferUntilTheTextFits)
{
    // Covers empty text, both sides of length 32, and a text several times longer.
    for (int len : {0, 31, 32, 33, 200}) {
        const CString out = Format("%s", std::string(std::size_t(len), 'x').c_str());
        EXPECT_EQ(out.GetLength(), len);
    }
    EXPECT_EQ(Format("%d-%s", 7, "z"), "7-z");
    EXPECT_EQ(ToUpper("ab.C1"), "AB.C1");
    EXPECT_EQ(ToLower(""), "");
    EXPECT_EQ(Left("abc", 5), "abc");
    EXPECT_EQ(Right("abc", 2), "bc");
}

TEST(SettingNames, BstrRoundTripKeepsNonAsciiText)
{
    BSTR b = ToBSTR("caf\xc3\xa9");
    ASSERT_NE(b, nullptr);
    // The two UTF-8 bytes of the last letter become one UTF-16 unit, so five bytes give a length
    // of 4.
    EXPECT_EQ(SysStringLen(b), 4u);
    EXPECT_EQ(b[3], u'\u00e9');
    EXPECT_EQ(FromBSTR(b), "caf\xc3\xa9");
    // The caller owns the string returned by ToBSTR and must free it.
    SysFreeString(b);
    EXPECT_EQ(FromBSTR(nullptr), "");
}

TEST(SettingNames, SystemErrorTextAppendsTheExtraLine)
{
    const CString text = SystemErrorText(ENOENT, "while opening");
    EXPECT_EQ(text, CString(std::strerror(ENOENT)) + "\nwhile opening");
    // Without extra text no line break is added.
    EXPECT_EQ(SystemErrorText(ENOENT, ""), CString(std::strerror(ENOENT)));
    // An unknown code gives empty text, and the extra line is dropped with it.
    EXPECT_EQ(SystemErrorText(987654, "x"), "");
}

TEST(SettingNames, DosDeviceListFiltersNamesAndStaysInTheDeviceFolder)
{
    std::list<CString> out;
    // A lookup by name ignores case and returns the full path, in capitals when the last argument
    // is FALSE.
    ASSERT_TRUE(ListDosDevices(out, "null", nullptr, nullptr, FALSE));
    EXPECT_EQ(out, (std::list<CString>{"/DEV/NULL"}));

    // Without a name the folder is listed as bare names, here limited to those containing the
    // given text.
    ASSERT_TRUE(ListDosDevices(out, nullptr, "NULL", nullptr, FALSE));
    EXPECT_NE(std::find(out.begin(), out.end(), CString("NULL")), out.end());
    for (const auto& n : out)
        EXPECT_GE(n.Find("NULL"), 0);

    // The same text is both required and excluded, and exclusion wins. An empty list still counts
    // as success.
    ASSERT_TRUE(ListDosDevices(out, nullptr, "null", "null", TRUE));
    EXPECT_TRUE(out.empty());

    // A name that climbs out of the device folder is refused, just like a device that does not
    // exist.
    EXPECT_FALSE(ListDosDevices(out, "../etc/passwd", nullptr, nullptr, TRUE));
    EXPECT_FALSE(ListDosDevices(out, "no-such-device-here", nullptr, nullptr, TRUE));
}
