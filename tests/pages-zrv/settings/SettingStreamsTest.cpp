/*
 * Writes setting containers to text and reads them back, checking the checksum, the layout, the
 * escapes and which malformed texts are refused. Save turns a container into text; Load opens a
 * text, which is where its checksum is tested, and then reads the listed groups into a container.
 * Fixture holds filled values and Blank the same names with empty ones, so a value that turns up
 * in Blank came from the text. Seal gives hand-made texts a matching sum, so that a refusal comes
 * from the fault under test. A reader must be opened before it reads, and rewound before a second
 * pass.
 */
#include "pages-zrv/settings/SettingContainer.h"
#include "pages-zrv/settings/SettingStreams.h"

#include <gtest/gtest.h>

namespace {

// A text with a correct checksum line for body.
std::string Seal(const std::string& body)
{
    // A 32-bit sum needs at most eight hexadecimal digits and the terminator, so 16 characters are
    // enough.
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", unsigned(ZRV::SettingChecksum(body.data(), body.size())));
    // The sum is taken over body alone, yet it also holds with the added line feed, because line
    // breaks do not count.
    return body + "\n#Checksum(" + hex + ") ";
}

struct Fixture
{
    ZRV_SettingContainer c;
    Fixture()
    {
        c.AddGroups({"cam", "lens"}, 0);
        // Quote, hash, backslash, tab and a byte above 0x7F: the kinds of character that the
        // narrow form has to escape.
        c.AddSetting("cam", "cam.title", std::make_unique<ZRV_StringSettingValue>(CString("Gate \"#1\"\\\t\xe9")));
        // U+1F600 does not fit in 16 bits and becomes the two units D83D and DE00, so the label
        // also carries a surrogate pair through the round trip.
        c.AddSetting("cam", "cam.label", std::make_unique<ZRV_WideStringSettingValue>(std::u16string(u"A\u00e9\U0001F600")));
        c.AddSetting("lens", "lens.zoom", std::make_unique<ZRV_IntSettingValue>(-42));
    }
};

// Same settings, other values.
struct Blank
{
    ZRV_SettingContainer c;
    Blank()
    {
        c.AddGroups({"cam", "lens"}, 0);
        c.AddSetting("cam", "cam.title", std::make_unique<ZRV_StringSettingValue>());
        c.AddSetting("cam", "cam.label", std::make_unique<ZRV_WideStringSettingValue>());
        c.AddSetting("lens", "lens.zoom", std::make_unique<ZRV_IntSettingValue>(0));
    }
};

// Runs the writer in its required order, Open, Write, Close, and takes the text from Close. A
// failed Write is reported but does not end the test, so cases where writing must fail drive the
// stream themselves.
CString Save(ZRV_SettingContainer& c, const ZRV_NameSet& groups, const CString& version = "v1-2")
{
    ZRV_SettingOutputStream out(&c, version);
    out.Open();
    EXPECT_TRUE(out.Write(groups));
    return out.Close();
}

// FALSE can mean that Open refused the text or that reading failed later; a test that must tell
// the two apart uses the stream directly. With tolerate set, settings the container does not know
// are passed over instead of failing the load.
BOOL Load(ZRV_SettingContainer& c, const char* text, const ZRV_NameSet& groups, BOOL tolerate = FALSE)
{
    ZRV_SettingInputStream in(&c);
    if (!in.Open(text))
        return FALSE;
    return in.ReadValues(groups, tolerate);
}

// Walks the names of a only, so a setting that exists just in b goes unnoticed. The ASSERT leaves
// this helper and not the calling test.
void ExpectSameValues(ZRV_SettingContainer& a, ZRV_SettingContainer& b)
{
    for (const auto& name : a.GetSettingNames()) {
        ASSERT_NE(b.GetValue(name), nullptr) << name;
        EXPECT_TRUE(a.GetValue(name)->IsEqual(*b.GetValue(name))) << name;
    }
}

} // namespace

TEST(SettingChecksum, XorsLittleEndianWordsAndIgnoresLineBreaks)
{
    // The bytes 61 62 63 form one little-endian word whose absent fourth byte counts as zero,
    // giving 0x00636261.
    EXPECT_EQ(ZRV::SettingChecksum("abc", 3), 0x636261u);
    // Line breaks are dropped before the bytes are grouped into words; otherwise b and c would
    // move to other positions in the word.
    EXPECT_EQ(ZRV::SettingChecksum("a\nb\r\nc", 6), 0x636261u);
    EXPECT_EQ(Seal("abc"), "abc\n#Checksum(636261) ");
    EXPECT_EQ(ZRV::SettingChecksum("", 0), 0u);
    // Two equal words cancel each other under XOR.
    EXPECT_EQ(ZRV::SettingChecksum("abcdabcd", 8), 0u);
    // Counting stops at the zero byte even though the length goes on. With "def" as a second word
    // the result would be 0x636261 ^ 0x666564 = 0x050705.
    EXPECT_EQ(ZRV::SettingChecksum("abc\0def", 7), 0x636261u);
    // Here the length is the limit, and the bytes after it are not counted.
    EXPECT_EQ(ZRV::SettingChecksum("abcdef", 3), 0x636261u);
}

// Names are case-sensitive. A name without a kind gives ZRV_KEYWORD_NONE, and a number without a
// name gives an empty string, so neither direction fails.
TEST(SettingKeywords, LookupIsExactBothWays)
{
    EXPECT_EQ(ZRV::KeywordKind("Group"), ZRV_KEYWORD_GROUP);
    EXPECT_EQ(ZRV::KeywordKind("group"), ZRV_KEYWORD_NONE);
    EXPECT_EQ(ZRV::KeywordKind("Whatever"), ZRV_KEYWORD_NONE);
    EXPECT_EQ(ZRV::KeywordName(ZRV_KEYWORD_CHECKSUM), "Checksum");
    EXPECT_EQ(ZRV::KeywordName(42), "");
}

TEST(SettingText, OneSettingIsWrittenInTheExactLayout)
{
    ZRV_SettingContainer c;
    c.AddGroups({"cam"}, 0);
    c.AddSetting("cam", "cam.gain", std::make_unique<ZRV_StringSettingValue>(CString("abc")));
    const CString text = Save(c, {"cam"});
    // Nesting indents by two spaces per level, each keyword's closing parenthesis is followed by a
    // space, and the line feed comes before a line, not after it. Spaces count in the checksum,
    // unlike line breaks.
    const std::string body = "\n#Version(v1-2) "
                             "\n#Block(Start-of-Settings) "
                             "\n  #Group(cam) "
                             "\n    #Setting(cam.gain) "
                             "\n    {"
                             "\n      \"abc\""
                             "\n    }"
                             "\n  #End(cam) "
                             "\n#End(End-of-Settings) ";
    EXPECT_EQ(text.str(), Seal(body));
}

TEST(SettingText, TwoGroupsOfNarrowWideAndIntegerValuesRoundTrip)
{
    Fixture src;
    // A group name the container does not have is no error for Write and leaves no trace: the
    // layout read below lists only cam and lens.
    const CString text = Save(src.c, {"cam", "lens", "not-a-group"});
    Blank dst;
    ZRV_SettingInputStream in(&dst.c);
    ASSERT_TRUE(in.Open(text));
    EXPECT_EQ(in.GetVersion(), "v1-2");
    ASSERT_TRUE(in.ReadValues({"cam", "lens"}, FALSE));
    EXPECT_TRUE(in.IsLoaded());
    ExpectSameValues(src.c, dst.c);
    EXPECT_EQ(dst.c.GetValue("cam.title")->GetText(), "Gate \"#1\"\\\t\xe9");
    EXPECT_EQ(dst.c.GetValue("lens.zoom")->GetText(), "-42");

    // The layout of the same text, after a rewind.
    ASSERT_TRUE(in.Rewind());
    ZRV_SettingLayout layout;
    ASSERT_TRUE(in.ReadLayout(layout));
    EXPECT_EQ(layout.version, "v1-2");
    EXPECT_EQ(layout.groups, (ZRV_NameSet{"cam", "lens"}));
    EXPECT_EQ(ZRV::GetSettingsOfGroups(layout, {"cam"}), (ZRV_NameSet{"cam.label", "cam.title"}));
    EXPECT_EQ(ZRV::GetGroupsOfSettings(layout, {"lens.zoom"}), (ZRV_NameSet{"lens"}));
    EXPECT_EQ(ZRV::GetSettingNames(layout).size(), 3u);
    EXPECT_TRUE(ZRV::GetEmptyGroups(layout).empty());
}

TEST(SettingText, NarrowAndWideFormsEscapeEveryUnsafeCharacter)
{
    ZRV_SettingContainer c;
    c.AddGroups({"g"}, 0);
    c.AddSetting("g", "g.n", std::make_unique<ZRV_StringSettingValue>(CString("\xe9\t#\"\\ok")));
    c.AddSetting("g", "g.w", std::make_unique<ZRV_WideStringSettingValue>(std::u16string(u"A\u00e9")));
    const std::string text = Save(c, {"g"}).str();
    // In the file's own characters this is "\xe9\x09\#\"\\ok": two hex digits for the high byte
    // and the tab, a backslash before hash, quote and backslash, and plain letters as they are.
    EXPECT_NE(text.find("\"\\xe9\\x09\\#\\\"\\\\ok\""), std::string::npos) << text;
    // The wide form writes even a plain A as four hex digits; the reader in turn refuses an
    // unescaped letter there.
    EXPECT_NE(text.find("\"\\u0041\\u00e9\""), std::string::npos) << text;
}

TEST(SettingText, ChangingOneCharacterFailsButLineBreaksDoNot)
{
    Fixture src;
    const std::string text = Save(src.c, {"cam", "lens"}).str();
    const std::size_t checksumLine = text.rfind("\n#Checksum(");
    ASSERT_NE(checksumLine, std::string::npos);
    // Changing one counted byte changes exactly one word of the XOR, so the sum must differ at
    // each position tried. Line breaks are skipped because they are not part of the sum.
    for (std::size_t i = 0; i < checksumLine; ++i) {
        if (text[i] == '\n' || text[i] == '\r')
            continue;
        std::string damaged = text;
        // The replacement is y where the text already has x, so the copy is sure to differ.
        damaged[i] = damaged[i] == 'x' ? 'y' : 'x';
        // Open needs no container, since it only examines the text; values are stored by the later
        // read.
        ZRV_SettingInputStream in(nullptr);
        EXPECT_FALSE(in.Open(damaged.c_str())) << "position " << i;
    }

    // Extra line breaks (CR LF after every line, a blank line) leave the text loadable.
    std::string crlf;
    for (char ch : text) {
        if (ch == '\n')
            crlf += "\r\n";
        else
            crlf += ch;
    }
    // The search has to succeed, because insert throws for a position past the end.
    crlf.insert(crlf.find("#Block"), "\n\n");
    Blank dst;
    ASSERT_TRUE(Load(dst.c, crlf.c_str(), {"cam", "lens"}));
    ExpectSameValues(src.c, dst.c);
}

TEST(SettingText, EmptyVersionAndFirstLineKeywordReadBack)
{
    Fixture src;
    const std::string text = Save(src.c, {"lens"}, "").str();
    ZRV_SettingInputStream in(nullptr);
    ASSERT_TRUE(in.Open(text.c_str()));
    EXPECT_EQ(in.GetVersion(), "");

    // Without its leading line feed the Version keyword sits on the first line (the checksum
    // does not count line feeds, so it still holds).
    ASSERT_EQ(text[0], '\n');
    Blank dst;
    EXPECT_TRUE(Load(dst.c, text.c_str() + 1, {"lens"}));
    EXPECT_EQ(dst.c.GetValue("lens.zoom")->GetText(), "-42");
}

TEST(SettingText, VersionThatIsNoNameCannotBeWritten)
{
    Fixture src;
    // The space makes this no valid name. Write reports it and the stream stays in its failed
    // state.
    ZRV_SettingOutputStream out(&src.c, "v 1");
    out.Open();
    EXPECT_FALSE(out.Write({"cam"}));
    EXPECT_FALSE(out.IsGood());

    ZRV_SettingOutputStream noContainer(nullptr, "v");
    noContainer.Open();
    EXPECT_FALSE(noContainer.Write({"cam"}));
    EXPECT_EQ(noContainer.Close(), "");
}

TEST(SettingText, UnknownSettingFailsUnlessTolerated)
{
    Fixture src;
    const CString text = Save(src.c, {"cam", "lens"});
    // Knows both groups but none of the cam settings, so the strict load meets names it cannot
    // place, while the tolerant one goes past them and still delivers lens.zoom.
    ZRV_SettingContainer partial;
    partial.AddGroups({"cam", "lens"}, 0);
    partial.AddSetting("lens", "lens.zoom", std::make_unique<ZRV_IntSettingValue>(0));
    EXPECT_FALSE(Load(partial, text, {"cam", "lens"}, FALSE));
    EXPECT_TRUE(Load(partial, text, {"cam", "lens"}, TRUE));
    EXPECT_EQ(partial.GetValue("lens.zoom")->GetText(), "-42");
}

TEST(SettingText, OnlyListedGroupsAreLoaded)
{
    Fixture src;
    const CString text = Save(src.c, {"cam", "lens"});
    Blank dst;
    ASSERT_TRUE(Load(dst.c, text, {"lens"}));
    EXPECT_EQ(dst.c.GetValue("lens.zoom")->GetText(), "-42");
    // Still the empty value from Blank: cam was in the text but not in the list.
    EXPECT_EQ(dst.c.GetValue("cam.title")->GetText(), "");
}

TEST(SettingText, HashInsideAValueOfASkippedGroupIsNoKeyword)
{
    ZRV_SettingContainer src;
    src.AddGroups({"a", "b"}, 0);
    // If the hash in this value counted as a keyword, #End would close group a too early and
    // #Group(x) would add a third group to the layout.
    src.AddSetting("a", "a.note", std::make_unique<ZRV_StringSettingValue>(CString("Item #End of list #Group(x)")));
    src.AddSetting("b", "b.n", std::make_unique<ZRV_IntSettingValue>(7));
    const CString text = Save(src, {"a", "b"});

    ZRV_SettingContainer dst;
    // There is no a.note here, and the load is strict. It succeeds all the same, because settings
    // of a group that is not listed are not looked up.
    dst.AddGroups({"a", "b"}, 0);
    dst.AddSetting("b", "b.n", std::make_unique<ZRV_IntSettingValue>(0));
    ASSERT_TRUE(Load(dst, text, {"b"}));
    EXPECT_EQ(dst.GetValue("b.n")->GetText(), "7");

    ZRV_SettingInputStream in(nullptr);
    ASSERT_TRUE(in.Open(text));
    ZRV_SettingLayout layout;
    ASSERT_TRUE(in.ReadLayout(layout));
    EXPECT_EQ(layout.groups, (ZRV_NameSet{"a", "b"}));
    EXPECT_EQ(layout.groupOfSetting.size(), 2u);
}

TEST(SettingText, MalformedTextsFailToLoad)
{
    const std::string head = "\n#Version(v) \n#Block(Start-of-Settings) ";
    const std::string value = "\n#Setting(g.s) \n{\n\"x\"\n}";
    struct Case
    {
        const char* what;
        std::string text;
    };
    // Structural faults are sealed so that the checksum holds and cannot be what refuses them. The
    // three checksum cases stay unsealed, as there the sum itself is at fault.
    const Case cases[] = {
        {"no version", Seal("\n#Block(Start-of-Settings) \n#Group(g) " + value + "\n#End(g) \n#End(e) ")},
        {"no checksum", head + "\n#Group(g) " + value + "\n#End(g) \n#End(e) "},
        {"wrong checksum", head + "\n#End(e) \n#Checksum(1234) "},
        {"checksum not hexadecimal", head + "\n#End(e) \n#Checksum(xyz) "},
        {"nested group", Seal(head + "\n#Group(g) \n#Group(h) " + value + "\n#End(h) \n#End(g) \n#End(e) ")},
        {"setting outside a group", Seal(head + value + "\n#End(e) ")},
        {"missing brace", Seal(head + "\n#Group(g) \n#Setting(g.s) \n\"x\"\n}\n#End(g) \n#End(e) ")},
        {"missing closing brace", Seal(head + "\n#Group(g) \n#Setting(g.s) \n{\"x\"\n#End(g) \n#End(e) ")},
        {"second block", Seal(head + "\n#Block(Start-of-Settings) \n#End(e) ")},
        {"text ends inside the block", Seal(head + "\n#Group(g) " + value + "\n#End(g) ")},
        {"argument not closed", Seal(head + "\n#Group(g h) " + value + "\n#End(g) \n#End(e) ")},
        {"argument no name", Seal(head + "\n#Group(g..h) " + value + "\n#End(g) \n#End(e) ")},
        {"string not closed", Seal(head + "\n#Group(g) \n#Setting(g.s) \n{\n\"x\n}\n#End(g) \n#End(e) ")},
        {"unknown escape", Seal(head + "\n#Group(g) \n#Setting(g.s) \n{\n\"a\\qb\"\n}\n#End(g) \n#End(e) ")},
        {"short hex escape", Seal(head + "\n#Group(g) \n#Setting(g.s) \n{\n\"\\x4\"\n}\n#End(g) \n#End(e) ")},
        {"no quote", Seal(head + "\n#Group(g) \n#Setting(g.s) \n{\nx\n}\n#End(g) \n#End(e) ")},
        {"wide plain letter", Seal(head + "\n#Group(g) \n#Setting(g.w) \n{\n\"\\u0041B\"\n}\n#End(g) \n#End(e) ")},
        {"wide short unit", Seal(head + "\n#Group(g) \n#Setting(g.w) \n{\n\"\\u041\"\n}\n#End(g) \n#End(e) ")},
        {"integer text", Seal(head + "\n#Group(g) \n#Setting(g.i) \n{\n\"12a\"\n}\n#End(g) \n#End(e) ")},
    };
    for (const auto& c : cases) {
        ZRV_SettingContainer dst;
        dst.AddGroups({"g", "h"}, 0);
        // The checks below leave g.s out: in a case such as "text ends inside the block" its value
        // "x" is well formed and stands before the fault.
        dst.AddSetting("g", "g.s", std::make_unique<ZRV_StringSettingValue>(CString("keep")));
        dst.AddSetting("g", "g.w", std::make_unique<ZRV_WideStringSettingValue>(std::u16string(u"keep")));
        dst.AddSetting("g", "g.i", std::make_unique<ZRV_IntSettingValue>(5));
        EXPECT_FALSE(Load(dst, c.text.c_str(), {"g", "h"})) << c.what;
        // A value whose text was malformed keeps what it had.
        EXPECT_EQ(dst.GetValue("g.w")->GetText(), "keep") << c.what;
        EXPECT_EQ(dst.GetValue("g.i")->GetText(), "5") << c.what;
    }
}

TEST(SettingText, ReadingEdgeCasesThatSucceed)
{
    const std::string head = "\n#Version(v) \n#Block(Start-of-Settings) ";
    struct Case
    {
        const char* what;
        std::string text;
        const char* value; // expected g.s afterwards
    };
    // An #End closes the innermost open level whatever its argument says, so x closes the group
    // and y the block. In the last case 0x4A is J and 0x4b is K.
    const Case cases[] = {
        {"two ends close group and block", Seal(head + "\n#Group(g) \n#End(x) \n#End(y) "), "keep"},
        {"empty end arguments", Seal(head + "\n#Group(g) \n#End() \n#End() "), "keep"},
        {"unknown keyword passed over", Seal(head + "\n#Remark(r) \n#End(e) "), "keep"},
        {"600-character keyword name is unknown",
         Seal(head + "\n#" + std::string(600, 'V') + "(r) \n#Group(g) \n#Setting(g.s) \n{\n\"new\"\n}\n#End(g) \n#End(e) "),
         "new"},
        {"hex escapes in either case", Seal(head + "\n#Group(g) \n#Setting(g.s) \n{\n\"\\x4A\\x4b\"\n}\n#End(g) \n#End(e) "),
         "JK"},
    };
    for (const auto& c : cases) {
        ZRV_SettingContainer dst;
        dst.AddGroups({"g"}, 0);
        dst.AddSetting("g", "g.s", std::make_unique<ZRV_StringSettingValue>(CString("keep")));
        EXPECT_TRUE(Load(dst, c.text.c_str(), {"g"})) << c.what;
        EXPECT_EQ(dst.GetValue("g.s")->GetText(), c.value) << c.what;
    }
}

TEST(SettingText, ReadSettingsChecksItsArguments)
{
    Fixture src;
    const CString text = Save(src.c, {"cam"});
    ZRV_SettingInputStream in(&src.c);
    ZRV_SettingLayout layout;
    EXPECT_FALSE(in.ReadLayout(layout)); // not opened
    ASSERT_TRUE(in.Open(text));
    const ZRV_NameSet groups{"cam"};
    // READ_LISTED_ONLY needs a group set and READ_LAYOUT a layout to fill. The refused calls do
    // not use up the text, as the last call succeeds without a rewind.
    EXPECT_FALSE(in.ReadSettings(ZRV_SettingInputStream::READ_LISTED_ONLY, nullptr, nullptr));
    EXPECT_FALSE(in.ReadSettings(ZRV_SettingInputStream::READ_LAYOUT, &groups, nullptr));
    EXPECT_TRUE(in.ReadSettings(ZRV_SettingInputStream::READ_LAYOUT, nullptr, &layout));
}

namespace {

// Saves the value doubled and refuses values loaded as "bad".
BOOL DoublingFilter(int reason, ZRV_SettingContainer* c, ZRV_SettingValueBase* current, ZRV_SettingValueBase* proposed,
                    int)
{
    EXPECT_EQ(c->GetCurrentReason(), reason);
    // Changes the proposed value in place, so "ab" is written as "abab" and, being accepted, also
    // becomes the container's own value.
    if (reason == ZRV_REASON_SAVE)
        proposed->SetFromText(proposed->GetText() + proposed->GetText(), "");
    if (reason == ZRV_REASON_LOAD)
        return proposed->GetText() != "bad";
    return TRUE;
}

} // namespace

TEST(SettingText, ChangeFilterSeesSavingAndLoading)
{
    ZRV_SettingContainer c;
    c.AddGroups({"g"}, 0);
    c.AddSetting("g", "g.a", std::make_unique<ZRV_StringSettingValue>(CString("ab")), DoublingFilter);
    // Has no filter in this container, so "bad" reaches the text unchanged and is refused only by
    // the filter in d.
    c.AddSetting("g", "g.b", std::make_unique<ZRV_StringSettingValue>(CString("bad")));
    const CString text = Save(c, {"g"});
    EXPECT_NE(text.Find("\"abab\""), -1);
    EXPECT_EQ(c.GetValue("g.a")->GetText(), "abab"); // the filter accepted its own change

    ZRV_SettingContainer d;
    d.AddGroups({"g"}, 0);
    d.AddSetting("g", "g.a", std::make_unique<ZRV_StringSettingValue>(CString("x")), DoublingFilter);
    d.AddSetting("g", "g.b", std::make_unique<ZRV_StringSettingValue>(CString("y")), DoublingFilter);
    // The refused value stays; reading goes on past it.
    ASSERT_TRUE(Load(d, text, {"g"}));
    // Not doubled again, since the filter alters values only when saving.
    EXPECT_EQ(d.GetValue("g.a")->GetText(), "abab");
    EXPECT_EQ(d.GetValue("g.b")->GetText(), "y");
}
