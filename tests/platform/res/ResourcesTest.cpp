/*
 * Checks how strings, bitmaps, icons, cursors and dialog templates are found at run time. A lookup
 * with a null module walks a chain: a module pushed in front answers first, and the program's own
 * resources supply what it lacks. The chain is shared by all tests in the process, so a test that
 * puts a module in front takes it out again; those that expect an id to be absent rely on this.
 * Dialog templates take another path: their tables are registered first and then searched by id.
 */
#include "platform/gdi/DC.h"
#include "platform/res/DialogTemplate.h"
#include "platform/res/Resources.h"
#include "data/test_resource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

// Must stay outside the unnamed namespace, where it would declare a different function with
// internal linkage.
const RcTables& TestResources();

namespace {

// The test module in front of the chain for one test.
class TestModule
{
public:
    TestModule() : m_module(CreateResourceModule(&TestResources(), "test")) { PushResourceModule(m_module); }
    // Destroying the module also takes it out of the chain. As a destructor it runs even when a
    // failed ASSERT leaves the test early.
    ~TestModule() { DestroyResourceModule(m_module); }
    HINSTANCE get() const { return m_module; }

private:
    HINSTANCE m_module;
};

// The table keeps one entry per line, so a line break in a text is written there as a backslash
// and an n. Only that pair is converted; any other backslash, even a last one, stays as it is.
std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

TEST(StringTable, EveryKnownIdResolvesToItsText)
{
    std::ifstream in(VIMCO_RES_TEST_DIR "/string_ids.tsv");
    ASSERT_TRUE(in.good());
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        auto tab = line.find('\t');
        // Without a tab the split below would be meaningless, so the test stops at such a line.
        ASSERT_NE(tab, std::string::npos) << line;
        UINT id = UINT(std::stoul(line.substr(0, tab)));
        // An entry with nothing after the tab is valid and gives an empty text.
        std::string text = Unescape(line.substr(tab + 1));
        EXPECT_EQ(std::string(LoadStringText(id).c_str()), text) << "id " << id;
        CString viaCString;
        // LoadString returns FALSE for an empty text too, so its result alone cannot tell an empty
        // entry from a missing id.
        EXPECT_EQ(viaCString.LoadString(id), text.empty() ? FALSE : TRUE) << "id " << id;
        EXPECT_EQ(std::string(LoadStringById(id).c_str()), text) << "id " << id;
        ++count;
    }
    // Guards against a cut or empty table, with which the loop would pass without checking much.
    EXPECT_GT(count, 900);
}

TEST(StringTable, KeepsTextsExactly)
{
    // Trailing blanks, doubled blanks and line breaks are part of the texts.
    EXPECT_EQ(LoadStringText(803), "Device settings are successfully downloaded! ");
    EXPECT_EQ(LoadStringText(2392),
              "VEZiva firmware has been successfully uploaded.  Please click OK to upload the RuzOduz firmware.");
    EXPECT_EQ(LoadStringText(746), "is uploaded.");
    EXPECT_NE(LoadStringText(2273).Find("\n"), -1);
}

TEST(StringTable, MissingIdGivesEmptyText)
{
    // Filled beforehand, so the test shows that a failed load clears the buffer rather than
    // leaving it alone.
    char buffer[16] = "x";
    EXPECT_EQ(LoadString(nullptr, 65000, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(LoadStringText(65000).IsEmpty());
    CString s("old");
    EXPECT_FALSE(s.LoadString(65000));
    EXPECT_TRUE(s.IsEmpty());
}

TEST(StringTable, BufferFormCutsAtCharacterBoundary)
{
    TestModule test;
    AddResourceString(test.get(), 9130, CString("ab\xC3\xA4"));
    // Four bytes leave three for text beside the terminator. "ab" and the first byte of the
    // two-byte "ä" would fit, but half a character must not be written, so the result is 2.
    char buffer[4];
    EXPECT_EQ(LoadString(nullptr, 9130, buffer, sizeof buffer), 2); // "ä" does not fit whole
    EXPECT_STREQ(buffer, "ab");
    char big[16];
    // The count is in bytes: 2 for "ab" and 2 for "ä".
    EXPECT_EQ(LoadString(test.get(), 9130, big, sizeof big), 4);
    // The program has a string 781, but naming a module keeps the search from going on to it.
    EXPECT_EQ(LoadString(test.get(), 781, big, sizeof big), 0); // only that module is asked
}

TEST(ResourceChain, OneIdSpacePerType)
{
    TestModule test;
    // 781 is a string of the program and a bitmap of the test module.
    EXPECT_EQ(LoadStringText(781), "Error");
    HBITMAP bitmap = LoadBitmap(nullptr, IDB_KEYED);
    ASSERT_NE(bitmap, nullptr);
    CBitmap b;
    b.Attach(bitmap);
    BITMAP bm;
    ASSERT_TRUE(b.GetBitmap(&bm));
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 3);
    QImage img = b.Image();
    // pixel() gives 0xAARRGGBB; the mask drops alpha, so the values compared read as red, green,
    // blue.
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(img.pixel(1, 0) & 0xFFFFFF, 0xFF0000u);
    // The last pixel of the 4 by 3 image: it would differ if rows were flipped or their padding
    // misread.
    EXPECT_EQ(img.pixel(3, 2) & 0xFFFFFF, 0x0000FFu);
    // The same number leads to different modules depending on the type asked for.
    EXPECT_EQ(AfxFindResourceHandle(IDB_KEYED, RT_BITMAP), test.get());
    EXPECT_EQ(AfxFindResourceHandle(781, RT_STRING), AfxGetInstanceHandle());
    EXPECT_EQ(LoadStringText(IDS_TEST_QUOTED), "Say \"hi\"\tthen\nbreak");
}

TEST(ResourceChain, BitmapIsAbsentWithoutTheModule)
{
    EXPECT_EQ(LoadBitmap(nullptr, IDB_KEYED), nullptr);
    CBitmap b;
    EXPECT_FALSE(b.LoadBitmap(IDB_KEYED));
    EXPECT_EQ(LoadStringText(IDS_TEST_ONLY), "");
}

TEST(ResourceChain, LanguageLibraryInFrontReplacesWhatItCarries)
{
    // Null tables make a module that starts out empty and holds only the strings added to it.
    HINSTANCE german = CreateResourceModule(nullptr, "german");
    AddResourceString(german, 781, CString("Fehler"));
    PushResourceModule(german);
    EXPECT_EQ(LoadStringText(781), "Fehler");
    EXPECT_EQ(LoadStringText(746), "is uploaded."); // not translated: the program's text
    EXPECT_EQ(AfxFindResourceHandle(781, RT_STRING), german);
    EXPECT_EQ(AfxFindResourceHandle(746, RT_STRING), AfxGetInstanceHandle());
    DestroyResourceModule(german);
    EXPECT_EQ(LoadStringText(781), "Error");

    // The other way to put a module in front: setting the resource handle instead of pushing.
    HINSTANCE french = CreateResourceModule(nullptr, "french");
    AddResourceString(french, 781, CString("Erreur"));
    AfxSetResourceHandle(french);
    EXPECT_EQ(AfxGetResourceHandle(), french);
    EXPECT_EQ(LoadStringText(781), "Erreur");
    // Setting the program's handle back takes the French module out of use while it still exists;
    // only then is it destroyed.
    AfxSetResourceHandle(AfxGetInstanceHandle());
    EXPECT_EQ(LoadStringText(781), "Error");
    DestroyResourceModule(french);
}

TEST(ResourceChain, IconsAndCursors)
{
    TestModule test;
    HICON icon = LoadIcon(nullptr, IDI_BLUE);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->image.size(), QSize(16, 16));
    EXPECT_EQ(icon->image.pixel(8, 8) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(LoadIcon(nullptr, IDI_BLUE), icon); // shared

    HCURSOR cursor = LoadCursor(nullptr, IDC_RED);
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->cursor);
    EXPECT_EQ(cursor->hotX, 3);
    EXPECT_EQ(cursor->hotY, 5);
    EXPECT_EQ(cursor->image.pixel(1, 1) & 0xFFFFFF, 0xFF0000u);

    // The arrow is a standard shape, not an image from a module, so the Qt shape is checked
    // instead of pixels.
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->standardShape, int(Qt::ArrowCursor));
    // An unknown id gives null, with no fallback to the arrow.
    EXPECT_EQ(LoadCursor(nullptr, 9999), nullptr);
}

TEST(DialogTemplates, CompiledTemplateHasWhatTheScriptSays)
{
    // Registration has to come first, since the template is looked up among the registered tables.
    RegisterDialogTemplates(TestResources());
    const DialogTemplate* d = FindDialogTemplate(IDD_TEST_DIALOG);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->caption, "Test Dialog");
    EXPECT_EQ(d->fontName, "MS Shell Dlg");
    EXPECT_EQ(d->fontPointSize, 8);
    EXPECT_EQ(d->style, 0x40u | 0x80u | 0x80000000u | 0x00C00000u | 0x00080000u);
    EXPECT_EQ(d->exStyle, 0x10000u);
    EXPECT_EQ(d->cx, 100);
    EXPECT_EQ(d->cy, 50);
    // Must be an ASSERT: the loop below runs over the controls and indexes the eight expected rows
    // with the same number.
    ASSERT_EQ(d->controls.size(), 8u);

    struct Expected
    {
        const char* cls;
        const char* text;
        int id;
        DWORD style;
        DWORD exStyle;
        int x, y, cx, cy;
    };
    const DWORD child = 0x40000000 | 0x10000000, tab = 0x10000, group = 0x20000, border = 0x800000;
    // Rows follow the order of the template's controls. Where the id does not matter it is -1, so
    // ids are compared as signed numbers.
    const Expected expected[] = {
        {"Static", "Label:", IDC_TEST_LABEL, child | group, 0, 7, 9, 40, 8},
        {"Edit", "", IDC_TEST_EDIT, child | border | tab | 0x80 | 0x2000, 0, 50, 7, 43, 12},
        {"ComboBox", "", IDC_TEST_COMBO, (child | 0x1 | 0x3 | 0x200000) & ~tab, 0, 50, 22, 43, 60},
        {"Button", "Group", IDC_TEST_GROUP, child | 0x7, 0, 2, 2, 96, 46},
        {"SysTreeView32", "Tree1", IDC_TEST_TREE, child | 0x1 | 0x2 | border | tab, 0x200, 5, 36, 20, 10},
        {"Button", "Check \"quoted\"", IDC_TEST_CHECK, child | 0x3 | tab, 0, 30, 36, 40, 10},
        {"Button", "OK", 1, child | 0x1 | tab, 0, 72, 36, 24, 10},
        {"Static", "", -1, child | group, 0, 0, 0, 1, 1},
    };
    for (size_t i = 0; i < d->controls.size(); ++i) {
        const auto& c = d->controls[i];
        const auto& e = expected[i];
        // Adds the control's index to each failure message, which otherwise would not say which
        // row differs.
        SCOPED_TRACE(i);
        EXPECT_EQ(c.className, e.cls);
        EXPECT_EQ(c.text, e.text);
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.style, e.style);
        EXPECT_EQ(c.exStyle, e.exStyle);
        EXPECT_EQ(c.x, e.x);
        EXPECT_EQ(c.y, e.y);
        EXPECT_EQ(c.cx, e.cx);
        EXPECT_EQ(c.cy, e.cy);
    }
}

} // namespace
