/*
 * Runs the DirectX version query against two fake sources: diagnostics properties looked up by
 * name, and a table of file versions. The fixture installs both through SetDxSources before each
 * of its tests, and a test steers the query by setting providerPresent, diag and files. The
 * expected values show the path through the query: usable properties answer first, file versions
 * answer when the properties cannot, and without a system folder the query fails. The last test
 * needs no sources and checks the packing and comparing of versions directly.
 */
#include "installer-helper/DirectXVersion.h"
#include "installer-helper/Jib.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace jib;

class FakeDiagnostics : public DxDiagSystemInfo
{
public:
    std::map<std::string, DxProperty> props;
    DxProperty Property(const char* name) override
    {
        auto it = props.find(name);
        // An absent name gives a default-constructed property, not an error.
        return it == props.end() ? DxProperty{} : it->second;
    }
};

class FakeFiles : public SystemFiles
{
public:
    bool hasFolder = true;
    std::map<std::string, std::uint64_t> versions; // by file name
    bool SystemDirectory(std::string& folder) override
    {
        // The folder is filled in even when hasFolder is false, so only the return value tells
        // failure.
        folder = "/sys32";
        return hasFolder;
    }
    HRESULT FileVersion(const std::string& path, std::uint64_t& version) override
    {
        // Versions are keyed by bare file name: "/sys32/ddraw.dll" is looked up as "ddraw.dll".
        // Without a slash, npos + 1 wraps to 0 and the whole path is the key.
        auto it = versions.find(path.substr(path.rfind('/') + 1));
        if (it == versions.end())
            return E_FAIL;
        version = it->second;
        return S_OK;
    }
};

DxProperty Ui4(DWORD v)
{
    DxProperty p;
    p.type = DxProperty::UI4;
    p.ui4 = v;
    return p;
}
DxProperty Text(const char16_t* s)
{
    DxProperty p;
    p.type = DxProperty::BSTR;
    p.text = s;
    return p;
}

class DirectXVersionTest : public ::testing::Test
{
protected:
    FakeFiles files;
    std::map<std::string, DxProperty> diag;
    bool providerPresent = false;

    void SetUp() override
    {
        // The factory reads providerPresent and diag when it is called, not here, so a test may
        // change them after SetUp and even between two queries. Each provider gets its own copy of
        // diag.
        SetDxSources(DxSources{[this]() -> std::unique_ptr<DxDiagSystemInfo> {
                                   if (!providerPresent)
                                       return nullptr;
                                   auto d = std::make_unique<FakeDiagnostics>();
                                   d->props = diag;
                                   return d;
                               },
                               &files});
    }
    // The installed sources hold this fixture's address and that of files, so they must be
    // replaced before the fixture is destroyed.
    void TearDown() override { SetDxSources({}); }

    std::string Query(DWORD& packed, int textLength = 10)
    {
        // The x's fill the buffer up to its own terminator, so a result left unterminated would
        // come back with x's on its end. textLength must not exceed 16.
        char text[16] = "xxxxxxxxxxxxxxx";
        EXPECT_EQ(QueryDirectXVersion(&packed, text, textLength), S_OK);
        return text;
    }
};

TEST_F(DirectXVersionTest, TheDiagnosticsProviderAnswersFirst)
{
    providerPresent = true;
    diag = {{"dwDirectXVersionMajor", Ui4(9)}, {"dwDirectXVersionMinor", Ui4(0)}, {"szDirectXVersionLetter", Text(u"C")}};
    // On its own this file would give 7.0, so the 9.0c below can only come from the provider.
    files.versions = {{"ddraw.dll", PackVersion64(4, 7, 0, 700)}};
    DWORD packed = 0;
    EXPECT_EQ(Query(packed), "9.0c");
    // The capital C is shown in lower case and packed as 3, the third letter: 9, 0, 3 gives
    // 0x090003.
    EXPECT_EQ(packed, 0x090003u);
    DWORD out = 1;
    EXPECT_EQ(_Jib__GetDXVersion(&out), 1);
    EXPECT_EQ(out, 0x090003u);
}

TEST_F(DirectXVersionTest, APropertyOfTheWrongTypeSendsTheQueryToTheFiles)
{
    providerPresent = true;
    // The major number arrives as text. One unusable property discards the provider's whole
    // answer, although minor and letter are good.
    DxProperty wrong = Text(u"9");
    diag = {{"dwDirectXVersionMajor", wrong}, {"dwDirectXVersionMinor", Ui4(0)}, {"szDirectXVersionLetter", Text(u"c")}};
    files.versions = {{"ddraw.dll", PackVersion64(4, 7, 0, 700)}};
    DWORD packed = 0;
    EXPECT_EQ(Query(packed), "7.0");
    DxProperty nullText = Text(u"");
    // The type is right here, but a null string also counts as no answer, so the files decide
    // again.
    nullText.bstrNull = true;
    diag = {{"dwDirectXVersionMajor", Ui4(9)}, {"dwDirectXVersionMinor", Ui4(0)}, {"szDirectXVersionLetter", nullText}};
    EXPECT_EQ(Query(packed), "7.0");
}

TEST_F(DirectXVersionTest, TheFileTableGivesThePartsVersions)
{
    struct Case
    {
        std::map<std::string, std::uint64_t> versions;
        const char* text;
        DWORD packed;
    };
    // The packed form is major, minor and letter number, one byte each: 8.1b is 0x080102. The rows
    // with 95 and 94 lie on either side of a threshold, and for d3d9.dll being there is enough,
    // even with version 0.
    const Case cases[] = {
        {{{"ddraw.dll", PackVersion64(4, 7, 0, 700)}, {"dinput.dll", PackVersion64(4, 7, 0, 716)}}, "7.0a", 0x070001},
        {{{"ddraw.dll", PackVersion64(5, 1, 2600, 0)}}, "8.0", 0x080000},
        {{{"ddraw.dll", PackVersion64(4, 2, 0, 95)}}, "1.0", 0x010000},
        {{{"ddraw.dll", PackVersion64(4, 2, 0, 94)}}, "0.0", 0},
        {{{"ddraw.dll", PackVersion64(4, 4, 0, 68)}, {"d3drg8x.dll", PackVersion64(4, 4, 0, 70)}}, "3.0a", 0x030001},
        {{{"d3d8.dll", PackVersion64(5, 1, 2600, 901)}}, "8.1a", 0x080101},
        // A two-threshold row skips a file whose major part is neither 4 nor 5.
        {{{"d3d8.dll", PackVersion64(6, 0, 0, 0)}}, "0.0", 0},
        {{{"mpg2splt.ax", PackVersion64(6, 3, 1, 885)}}, "8.1b", 0x080102},
        {{{"dpnet.dll", PackVersion64(5, 2, 3677, 134)}}, "8.2", 0x080200},
        {{{"d3d9.dll", PackVersion64(0, 0, 0, 0)}}, "9.0", 0x090000},
        {{{"d3d9.dll", 1}, {"dpnet.dll", PackVersion64(5, 2, 3677, 134)}}, "9.0", 0x090000},
        {{}, "0.0", 0},
    };
    for (const Case& c : cases) {
        files.versions = c.versions;
        // Starting from 1 shows that the "0.0" rows really write a zero.
        DWORD packed = 1;
        EXPECT_EQ(Query(packed), c.text);
        EXPECT_EQ(packed, c.packed) << c.text;
    }
}

TEST_F(DirectXVersionTest, TextIsCutToTheCallersBufferAndTerminated)
{
    files.versions = {{"mpg2splt.ax", PackVersion64(6, 3, 1, 885)}};
    DWORD packed = 0;
    // Four bytes hold three characters and the terminator, so "8.1b" loses its letter in the text
    // but keeps it in the packed value.
    EXPECT_EQ(Query(packed, 4), "8.1");
    EXPECT_EQ(packed, 0x080102u);
    EXPECT_EQ(QueryDirectXVersion(nullptr, nullptr, 0), S_OK);
}

TEST_F(DirectXVersionTest, WithoutASystemFolderTheQueryFailsInsteadOfAnsweringNoneAsSuccess)
{
    files.hasFolder = false;
    // This file would give 9.0 if it were read, so the failure comes from the missing folder
    // alone. The presets 7 and "x" show that a failed query still clears its outputs.
    files.versions = {{"d3d9.dll", 1}};
    DWORD packed = 7;
    char text[10] = "x";
    EXPECT_EQ(QueryDirectXVersion(&packed, text, 10), E_FAIL);
    EXPECT_EQ(packed, 0u);
    EXPECT_STREQ(text, "");
    DWORD out = 7;
    EXPECT_EQ(_Jib__GetDXVersion(&out), 0);
    EXPECT_EQ(out, 0u);
}

TEST_F(DirectXVersionTest, ThisSystemHasNoDirectX)
{
    // Empty sources replace the fakes from SetUp, so this query goes to the real system.
    SetDxSources({});
    DWORD out = 7;
    EXPECT_EQ(_Jib__GetDXVersion(&out), 0);
    EXPECT_EQ(out, 0u);
}

TEST(DirectXVersionParts, VersionsCompareHighWordsFirstUnsigned)
{
    // The higher word decides even when all lower words are at their maximum.
    EXPECT_EQ(CompareVersion64(PackVersion64(5, 0, 0, 0), PackVersion64(4, 0xFFFF, 0xFFFF, 0xFFFF)), 1);
    EXPECT_EQ(CompareVersion64(PackVersion64(4, 8, 1, 881), PackVersion64(4, 8, 1, 881)), 0);
    EXPECT_EQ(CompareVersion64(PackVersion64(4, 8, 0, 0x8000), PackVersion64(4, 8, 1, 0)), -1);
    EXPECT_EQ(PackDxVersion({8, 1, 'B'}), 0x080102u);
    // A character that is not a letter packs as 0, the same as no letter.
    EXPECT_EQ(PackDxVersion({9, 0, '1'}), 0x090000u);
    std::uint64_t v = 0;
    EXPECT_EQ(ReadFileVersion(nullptr, &v), E_INVALIDARG);
    EXPECT_EQ(ReadFileVersion("/x", nullptr), E_INVALIDARG);
}

} // namespace
