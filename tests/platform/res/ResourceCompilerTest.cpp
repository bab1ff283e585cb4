/*
 * Feeds small resource scripts to the compiler and checks either the diagnostic it throws or the
 * tables, C++ source and id header it yields. Most scripts run under the name t.rc in the data
 * directory, so includes and bitmaps are looked up there and diagnostics begin with that path.
 * Failures arrive as rc::Error, from compiling or, for clashing names, only from generating the
 * header. The tests share nothing but the constant directory, so their order does not matter.
 */
#include "ResourceCompiler.h"

#include <gtest/gtest.h>

namespace {

// The macro must expand to a string literal, since it is joined to "/data" by literal
// concatenation.
const std::string kDir = VIMCO_RES_TEST_DIR "/data";

// The script's text is passed in directly; t.rc is only the name that diagnostics carry.
rc::Resources Compile(const std::string& text) { return rc::CompileText(text, "t.rc", kDir); }

// Turns the outcome into text a test can compare. Only rc::Error is caught: an exception of
// another type leaves the function and fails the running test, which is how the hostile inputs
// show that nothing else escapes.
std::string ErrorOf(const std::string& text)
{
    try {
        Compile(text);
    } catch (const rc::Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ResourceCompiler, MalformedScriptsStopWithFileLineAndReason)
{
    struct Case
    {
        const char* script;
        // The start of the diagnostic after the directory, with the line where the compiler
        // notices the fault.
        const char* message;
    };
    const Case cases[] = {
        {"STRINGTABLE\nBEGIN\n 100 \"a\"\n 100 \"b\"\nEND\n", "t.rc:4: error: duplicate string id 100"},
        {"STRINGTABLE\nBEGIN\n 100 \"open\nEND\n", "t.rc:3: error: unterminated string"},
        {"STRINGTABLE\nBEGIN\n 100 \"a\"\n", "t.rc:3: error: missing END of STRINGTABLE"},
        {"STRINGTABLE\nBEGIN\n IDS_NOWHERE \"a\"\nEND\n", "t.rc:3: error: unknown symbol \"IDS_NOWHERE\""},
        {"STRINGTABLE\nBEGIN\n 70000 \"a\"\nEND\n", "t.rc:3: error: string id 70000 is out of range"},
        {"1 DIALOGEX 0, 0, 10\nBEGIN\nEND\n", "t.rc:2: error: expected ','"},
        {"1 DIALOGEX 0,0,10,10\nBEGIN\n  LTEXT \"a\", 5, 1, 2, 3\nEND\n", "t.rc:4: error: expected ','"},
        {"1 DIALOGEX 0,0,10,10\nBEGIN\n  SLIDER \"a\", 5, 1, 2, 3, 4\nEND\n", "t.rc:3: error: unknown control statement \"SLIDER\""},
        {"1 DIALOGEX 0,0,10,10\nBEGIN\n  CONTROL \"a\", 5, Slider, 0, 1, 2, 3, 4\nEND\n", "t.rc:3: error: unknown control class \"Slider\""},
        {"1 DIALOGEX 0,0,10,10\nFONT 8\nBEGIN\nEND\n", "t.rc:3: error: expected ','"},
        {"1 BITMAP \"missing.bmp\"\n", "t.rc:1: error: cannot open \"missing.bmp\""},
        {"1 BITMAP \"keyed.bmp\"\n1 BITMAP \"keyed.bmp\"\n", "t.rc:2: error: duplicate BITMAP id 1"},
        {"1 RCDATA \"x\"\n", "t.rc:1: error: unsupported resource type \"RCDATA\""},
        {"#include \"nothere.h\"\n", "t.rc:1: error: cannot find include file \"nothere.h\""},
        {"#define A 1\n#define A 2\n", "t.rc:2: error: \"A\" redefined"},
        {"#if 1\n", "t.rc:1: error: #if without #endif"},
        {"/* open\n\n", "t.rc:1: error: unterminated comment"},
        {"\n\n  @\n", "t.rc:3: error: unexpected character '@'"},
    };
    for (const Case& c : cases) {
        std::string error = ErrorOf(c.script);
        // rfind with position 0 can match only at the very start, so this is a prefix test: path,
        // line and reason must lead, while text after them is left free.
        EXPECT_EQ(error.rfind(kDir + "/" + c.message, 0), 0u) << c.script << "\n-> " << error;
    }
}

// Inputs found by fuzzing: each once aborted the compiler (an exception it did not catch, a stack
// overflow, SIGFPE, all memory); each is a diagnostic with the script's file and line now.
TEST(ResourceCompiler, HostileInputsAreDiagnostics)
{
    // Three ways to nest too deep: parentheses, unary minus signs and macros that expand to one
    // another. All three must end in the same diagnostic instead of using up the stack.
    std::string deepParens = "#if ";
    deepParens += std::string(5000, '(') + "1" + std::string(5000, ')') + "\n#endif\n";
    std::string deepMinus = "#if " + std::string(5000, '-') + "1\n#endif\n";
    std::string chain = "#define A0 1\n";
    // Each macro expands to the one before, so working out A4999 passes through 4999 further names
    // before it reaches the 1 of A0.
    for (int i = 1; i < 5000; ++i)
        chain += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + "\n";
    chain += "#if A4999\n#endif\n";
    struct Case
    {
        std::string script;
        const char* message;
    };
    // The overflow cases step just outside the signed 64-bit range, whose ends are
    // -9223372036854775808 and 9223372036854775807. For example, -9223372036854775807 - 2 is one
    // below the minimum, and 4611686018427387904 * 2 is one above the maximum. The twenty nines do
    // not fit even as a literal, hence "bad number". /dev/zero never ends, so it has to be turned
    // down rather than read.
    const Case cases[] = {
        {"#include \"" + std::string(300, 'a') + ".h\"\n", "cannot find include file"},
        {"#include \".\"\n", "not a file"},
        {"#include \"/\"\n", "not a file"},
        {"1 BITMAP \".\"\n", "cannot open \".\": not a file"},
        {"1 BITMAP \"/\"\n", "cannot open \"/\": not a file"},
        {"1 BITMAP \"/dev/zero\"\n", "cannot open \"/dev/zero\": not a file"},
        {"#if (-9223372036854775807-1) / -1\n#endif\n", "integer overflow in expression"},
        {"#if 9223372036854775807 + 1\n#endif\n", "integer overflow in expression"},
        {"#if -9223372036854775807 - 2\n#endif\n", "integer overflow in expression"},
        {"#if 4611686018427387904 * 2\n#endif\n", "integer overflow in expression"},
        {"#if -(-9223372036854775807-1)\n#endif\n", "integer overflow in expression"},
        {"#if 99999999999999999999\n#endif\n", "bad number"},
        {deepParens, "expression nested deeper than"},
        {deepMinus, "expression nested deeper than"},
        {chain, "expression nested deeper than"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.script);
        // The line number is left open here; the path, the error marker and the reason are checked
        // separately. Scripts are cut to 60 characters in the output because some run to
        // thousands.
        EXPECT_EQ(error.rfind(kDir + "/t.rc:", 0), 0u) << c.script.substr(0, 60) << "\n-> " << error;
        EXPECT_NE(error.find(": error: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos)
            << c.script.substr(0, 60) << "\n-> " << error;
    }
    // Within the limits an expression is worked out as before.
    EXPECT_EQ(ErrorOf("#if (9223372036854775807 - 1) / 2 * 2 + 1 == 9223372036854775807\n#else\n#error wrong\n#endif\n"),
              "(no error)");
}

TEST(ResourceCompiler, StylesExpressionsAndConditions)
{
    // BASE is 200, so NEXT is 202. BASE is defined, so IN_IF is 1, the #error is skipped and the
    // last id is 200 + 1 * 10 = 210. The comma after a string id is optional, and the layout block
    // may share id 7 with the dialog.
    auto r = Compile(R"(#define BASE 200
#define NEXT (BASE + 2)
#ifdef BASE
#define IN_IF 1
#else
#define IN_IF 2
#endif
#if IN_IF == 2
#error not here
#endif
STRINGTABLE
BEGIN
    BASE, "first" " joined"
    NEXT "L\"esc\" ""dq"" \\back"
    BASE+IN_IF*10 "arith"
END
VS_VERSION_INFO VERSIONINFO
 FILEVERSION 1,0,0,1
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        VALUE "CompanyName", "x"
    END
END
7 AFX_DIALOG_LAYOUT
BEGIN
    0
END
7 DIALOG 1, 2, 3, 4
CAPTION "c"
BEGIN
    PUSHBUTTON "p", 10, 1, 2, 3, 4, NOT WS_TABSTOP | WS_DISABLED
    CONTROL 300, 11, "Static", SS_BITMAP, 0, 0, 0, 0
    ICON 301, 12, 5, 6
END
)");
    // Three entries also show that the version block's texts did not end up among the strings.
    ASSERT_EQ(r.strings.size(), 3u);
    EXPECT_EQ(r.strings[200], "first joined");
    // Both spellings of a quote inside a string, \" and "", give one quote character.
    EXPECT_EQ(r.strings[202], "L\"esc\" \"dq\" \\back");
    EXPECT_EQ(r.strings[210], "arith");
    const rc::Dialog& d = r.dialogs.at(7);
    // There is no STYLE statement, so a default applies. The caption's 0x00C00000 already contains
    // the 0x00800000 bit, and the whole comes to 0x80C80000.
    EXPECT_EQ(d.style, 0x80000000u | 0x00800000u | 0x00080000u | 0x00C00000u); // default + caption
    EXPECT_FALSE(d.hasFont);
    ASSERT_EQ(d.controls.size(), 3u);
    // NOT removes a bit the statement sets by default, while WS_DISABLED is added as usual:
    // 0x58000000 in all.
    EXPECT_EQ(d.controls[0].style, 0x40000000u | 0x10000000u | 0x08000000u); // tab stop taken out
    // A number in place of the text refers to a resource by id. It is kept as "#" and the number,
    // so one text field serves both forms.
    EXPECT_EQ(d.controls[1].text, "#300");
    EXPECT_EQ(d.controls[1].style, 0x40000000u | 0x10000000u | 0xEu);
    // ICON is shorthand for a Static control with type 3, and it may leave out width and height.
    EXPECT_EQ(d.controls[2].className, "Static");
    EXPECT_EQ(d.controls[2].text, "#301");
    EXPECT_EQ(d.controls[2].style, 0x40000000u | 0x10000000u | 0x3u);
}

TEST(ResourceCompiler, GeneratedSourceEscapesTexts)
{
    // After C++ unescaping the script holds an escaped quote, a question mark, \n and the two
    // UTF-8 bytes C3 A4.
    auto r = Compile("STRINGTABLE\nBEGIN\n 5 \"a\\\"b?\\n\xC3\xA4\"\nEND\n");
    std::string cpp = rc::GenerateCpp(r, "Tables");
    // The question mark becomes \077, which keeps trigraphs from forming, and the other bytes
    // become three-digit octal: C3 is 303, A4 is 244. An octal escape ends after three digits, so
    // a digit that follows in the text cannot be drawn into it.
    EXPECT_NE(cpp.find("{5u, \"a\\\"b\\077\\012\\303\\244\"}"), std::string::npos) << cpp;
    EXPECT_NE(cpp.find("const RcTables& Tables()"), std::string::npos);
}

TEST(ResourceCompiler, IdNamesComeFromTheScriptOrTheFileThatHoldsTheResource)
{
    struct Case
    {
        const char* word;
        const char* upper;
    };
    // A word starts at a capital after a small letter or digit, and at the last capital of a run
    // when a small letter follows, so PTZPanels splits before "Panels". Digits stay with the word
    // before them. Other characters collapse into one underscore, and a trailing one is dropped.
    const Case words[] = {
        {"PlatformPages", "PLATFORM_PAGES"}, {"PTZPanels", "PTZ_PANELS"},   {"DomeDisplay2Page", "DOME_DISPLAY2_PAGE"},
        {"check_on_dis", "CHECK_ON_DIS"},    {"CalyxIdDayNight", "CALYX_ID_DAY_NIGHT"}, {"a--b_", "A_B"},
    };
    for (const Case& c : words)
        EXPECT_EQ(rc::UpperSnake(c.word), c.upper) << c.word;

    // Written ids keep their symbol; bare numbers are named by file and number.
    auto named = rc::Compile({kDir + "/TestResources.rc"}, {});
    std::string header = rc::GenerateHeader(named);
    for (const char* line : {"inline constexpr unsigned IDD_TEST_DIALOG = 9100;", "inline constexpr unsigned IDB_KEYED = 781;",
                             "inline constexpr unsigned IDI_BLUE = 9110;", "inline constexpr unsigned IDC_RED = 9111;",
                             "inline constexpr unsigned IDC_TEST_LABEL = 9101;", "inline constexpr unsigned IDS_TEST_ONLY = 9120;",
                             "inline constexpr unsigned IDS_TEST_QUOTED = 9121;"})
        EXPECT_NE(header.find(line), std::string::npos) << line << "\n" << header;

    // A dialog with a bare number is named after the script, a bitmap after its own image file.
    auto bare = rc::CompileText("422 DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n5 BITMAP \"keyed.bmp\"\n", "PlatformPages.rc", kDir);
    header = rc::GenerateHeader(bare);
    EXPECT_NE(header.find("inline constexpr unsigned IDD_PLATFORM_PAGES_422 = 422;"), std::string::npos) << header;
    EXPECT_NE(header.find("inline constexpr unsigned IDB_KEYED_5 = 5;"), std::string::npos) << header;

    // A symbol that takes the name another id is given stops the header.
    auto clash = rc::CompileText("#define IDB_KEYED_5 6\n5 BITMAP \"keyed.bmp\"\nIDB_KEYED_5 BITMAP \"keyed.bmp\"\n", "t.rc", kDir);
    // Compiling succeeds, as 5 and 6 are different ids. Only the header gives the bare 5 the name
    // IDB_KEYED_5, which the script already uses for 6.
    try {
        rc::GenerateHeader(clash);
        ADD_FAILURE() << "two ids named IDB_KEYED_5";
    } catch (const rc::Error& e) {
        EXPECT_NE(std::string(e.what()).find("are both IDB_KEYED_5"), std::string::npos) << e.what();
    }
}

TEST(ResourceCompiler, ControlAndStringIdsAreNamedWhereTheScriptNamesThem)
{
    // One dialog and one string table around the line of each case.
    struct Case
    {
        // Not only a label: the text is compared below to pick the case that repeats its control,
        // so rewording that case changes the test.
        const char* what;
        const char* defines;
        const char* controls;
        const char* strings;
        std::vector<std::string> named;   // lines the header holds
        std::vector<std::string> unnamed; // text the header must not hold
        const char* error;                // the compile or header error, "" for none
    };
    // A control or string id gets a name only if the script defines the symbol and uses it alone:
    // IDOK and IDC_STATIC are not defined here, and IDC_BASE + 1 is an expression. In the last
    // case dialog 7 of t.rc is itself given the name IDD_T_7.
    const Case cases[] = {
        {"a named control", "#define IDC_ALC_LEVEL 1171\n", "CONTROL \"\", IDC_ALC_LEVEL, \"msctls_trackbar32\", 0, 8, 24, 150, 14\n",
         "", {"inline constexpr unsigned IDC_ALC_LEVEL = 1171;"}, {}, ""},
        {"a named string", "#define IDS_TYPE 2068\n", "", "IDS_TYPE \"Type\"\n",
         {"inline constexpr unsigned IDS_TYPE = 2068;"}, {}, ""},
        {"one symbol in two dialogs is one name", "#define IDC_SELECT_CAPTION 1179\n",
         "LTEXT \"Select\", IDC_SELECT_CAPTION, 134, 2, 42, 10\n", "",
         {"inline constexpr unsigned IDC_SELECT_CAPTION = 1179;"}, {}, ""},
        {"unnamed ids stay unnamed", "#define IDC_BASE 1200\n",
         "LTEXT \"\", 1004, 8, 8, 200, 10\nDEFPUSHBUTTON \"OK\", IDOK, 8, 20, 40, 12\n"
         "LTEXT \"\", IDC_STATIC, 8, 40, 40, 12\nLTEXT \"\", IDC_BASE + 1, 8, 60, 40, 12\n",
         "2068 \"Type\"\n", {}, {"1004", "IDOK", "IDC_STATIC", "IDC_BASE", "2068"}, ""},
        {"a symbol defined twice with two values", "#define IDC_LEVEL 1171\n",
         "CONTROL \"\", IDC_LEVEL, \"Button\", 0, 8, 24, 150, 14\n#define IDC_LEVEL 1172\n", "", {}, {},
         "t.rc:5: error: \"IDC_LEVEL\" redefined (first defined at " VIMCO_RES_TEST_DIR "/data/t.rc:1)"},
        {"a control symbol that names a string", "#define IDS_ON 859\n", "LTEXT \"On\", IDS_ON, 8, 8, 40, 10\n",
         "IDS_ON \"On\"\n", {}, {}, "IDS_ON names string 859 but also control 859"},
        {"a control symbol that takes a template's name", "#define IDD_T_7 1001\n",
         "LTEXT \"\", IDD_T_7, 8, 8, 40, 10\n", "", {}, {}, "IDD_T_7 names control 1001 but also dialog 7"},
    };
    for (const Case& c : cases) {
        std::string text = c.defines;
        text += "7 DIALOGEX 0, 0, 200, 100\nBEGIN\n";
        text += c.controls;
        text += "END\n8 DIALOGEX 0, 0, 200, 100\nBEGIN\n";
        if (std::string(c.what) == "one symbol in two dialogs is one name")
            text += c.controls;
        text += "END\n";
        if (*c.strings)
            text += std::string("STRINGTABLE\nBEGIN\n") + c.strings + "END\n";
        std::string header, error;
        try {
            // Compiling and header generation share one try, because the expected error may come
            // from either.
            header = rc::GenerateHeader(Compile(text));
        } catch (const rc::Error& e) {
            error = e.what();
        }
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error << "\n" << text;
            continue;
        }
        EXPECT_EQ(error, "") << c.what;
        for (const std::string& line : c.named) {
            EXPECT_NE(header.find(line), std::string::npos) << c.what << ": " << line << "\n" << header;
            // First and last occurrence at the same place means the line appears exactly once.
            EXPECT_EQ(header.find(line), header.rfind(line)) << c.what << ": named once";
        }
        // The whole header is searched, so the word may not turn up even inside a longer name.
        for (const std::string& word : c.unnamed)
            EXPECT_EQ(header.find(word), std::string::npos) << c.what << ": " << word << "\n" << header;
    }
}

} // namespace
