// Colour arithmetic, OS kinds, the menu-bar colour, the symbol glyph, free timer ids and the error
// report of the menu support helpers.
#include "ui-klt/core/MenuSupport.h"

#include "platform/win/CommonDialogs.h"
#include "platform/win/Window.h"
#include "tests/platform/gdi/GdiTestSupport.h"

#include "platform/win/Menu.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// COLORREF literals read blue, green, red from the left. The blend rows fit six parts of the first
// colour to one of the second, rounded: for blue in the first row, (6 * 0xE5 + 0x9C) / 7 = 218.57,
// giving 0xDB. Swapping the arguments therefore changes the result.
TEST(KltMenuSupport, ColourArithmeticTable)
{
    struct Case
    {
        const char* what;
        // In the scale rows the first argument is the amount of darkening, not the brightness: 0
        // keeps the colour, 128 takes blue from 0x9C to 0x4E, and 255 gives black.
        COLORREF got, expected;
    } cases[] = {
        {"blend light/background", KLTBlendColors(0xE5DBD5, 0x9C6435), 0xDBCABE},
        {"blend background/light", KLTBlendColors(0x9C6435, 0xE5DBD5), 0xA6754C},
        {"blend light/non-client", KLTBlendColors(0xE5DBD5, 0x8A6550), 0xD8CAC2},
        {"blend non-client/light", KLTBlendColors(0x8A6550, 0xE5DBD5), 0x977663},
        {"darken white", KLTDarkenColorBlue(0xFFFFFF), 0xD9B3B3},
        {"scale 128", KLTScaleColor(128, 0x9C6435), 0x4E321A},
        {"scale 0", KLTScaleColor(0, 0x9C6435), 0x9C6435},
        {"scale 255", KLTScaleColor(255, 0x9C6435), 0x000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what << ": " << std::hex << c.got;
}

TEST(KltMenuSupport, OsKindsAndTheMenuBarColour)
{
    struct Case
    {
        // The flag is needed because version numbers overlap: 4.0 is kind 2 without it and kind 5
        // with it. NT versions outside the known ones, such as 3.51, 5.2 and 6.1, share kind 1.
        bool nt;
        int major, minor, kind;
    } cases[] = {
        {false, 3, 10, 0}, {false, 4, 0, 2}, {false, 4, 10, 3}, {false, 4, 90, 4}, {true, 3, 51, 1},
        {true, 4, 0, 5},   {true, 5, 0, 6},  {true, 5, 1, 7},   {true, 5, 2, 1},   {true, 6, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KLTOsKindFromVersion(c.nt, c.major, c.minor), c.kind) << c.nt << " " << c.major << "." << c.minor;

    // This system is a later version: kind 1, the non-XP menu-bar colour.
    EXPECT_EQ(KLTQueryOsKind(), 1);
    EXPECT_EQ(KLTGetOsKind(), 1);
    EXPECT_EQ(KLTMenuBarColor(), 0x8A6550u);
    // The stored kind can be overridden, and the menu-bar colour follows at once without a new
    // system query.
    KLTSetOsKind(7);
    EXPECT_EQ(KLTMenuBarColor(), 0x9C6435u);
    // The kind is shared by the process, so it goes back to the detected value for later tests.
    KLTSetOsKind(1);
}

struct Box
{
    CString text, caption;
    UINT type;
};
// The message box hook is a plain function pointer without a context argument, so its records have
// to live at namespace scope.
std::vector<Box> g_boxes;
// Copies both texts into the record and answers IDOK, so no real box opens and waits for a user.
int RecordBox(LPCSTR text, LPCSTR caption, UINT type)
{
    g_boxes.push_back({text, caption, type});
    return IDOK;
}

TEST(KltMenuSupport, ReportLastErrorShowsTheSystemTextOrTheCode)
{
    g_boxes.clear();
    SetMessageBoxHook(&RecordBox);
    ::SetLastError(0);
    errno = ENOENT; // errno is not the thread's last error
    KLTReportLastError();
    EXPECT_TRUE(g_boxes.empty());

    ::SetLastError(ENOENT);
    KLTReportLastError();
    ::SetLastError(0x1234);
    KLTReportLastError();
    ::SetLastError(0);
    // The hook comes off before the ASSERT below, which would leave the function on failure and
    // keep it installed.
    SetMessageBoxHook(nullptr);
    ASSERT_EQ(g_boxes.size(), 2u);
    EXPECT_EQ(g_boxes[0].text, "No such file or directory");
    EXPECT_EQ(g_boxes[0].caption, "Error");
    EXPECT_EQ(g_boxes[0].type, MB_OK | MB_ICONINFORMATION);
    // A code without a system text is reported in hexadecimal instead of being dropped.
    EXPECT_EQ(g_boxes[1].text, "Error message 0x1234 not found");
}

TEST(KltMenuSupport, FreeTimerTakesTheFirstUnusedIdFrom31)
{
    // Window classes stay registered for the process, so the check lets the test run more than
    // once.
    if (!IsWindowClassRegistered("KltTimerProbe"))
        RegisterWindowClass({"KltTimerProbe", &DefWindowProc, nullptr});
    HWND hwnd = ::CreateWindowEx(0, "KltTimerProbe", "t", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(KLTStartFreeTimer(hwnd, 1000), 31u);
    EXPECT_EQ(KLTStartFreeTimer(hwnd, 1000), 32u);
    ::KillTimer(hwnd, 31);
    // The search starts again from 31 each time, so an id that was released is handed out before
    // higher ones.
    EXPECT_EQ(KLTStartFreeTimer(hwnd, 1000), 31u);
    for (UINT id = 33; id <= 99; ++id)
        ::SetTimer(hwnd, id, 1000);
    // With 31 and 32 running and 33 to 99 taken by the loop, no id is left and the result is 0,
    // the same answer as for a destroyed or null window.
    EXPECT_EQ(KLTStartFreeTimer(hwnd, 1000), 0u);
    ::DestroyWindow(hwnd);
    EXPECT_EQ(KLTStartFreeTimer(hwnd, 1000), 0u);
    EXPECT_EQ(KLTStartFreeTimer(nullptr, 1000), 0u);
}

TEST(KltMenuSupport, GlyphIsCentredInsideTheShrunkRectangle)
{
    Surface s(40, 40);
    s.dc.SetTextColor(RGB(0, 0, 0));
    const RECT rect{10, 10, 30, 30};
    KLTDrawMarlettGlyph(&s.dc, &rect, 'a', FALSE);
    // The rectangle 10 to 30 loses two pixels on each side, so ink may only appear from 12 to 27
    // in both directions.
    bool inside = false, outside = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (s.At(x, y) != RGB(255, 255, 255))
                (x >= 12 && x < 28 && y >= 12 && y < 28 ? inside : outside) = true;
    EXPECT_TRUE(inside);
    EXPECT_FALSE(outside);
    EXPECT_EQ(KLTMarlettSymbol('a'), QString(QChar(0x2713)));
    EXPECT_EQ(KLTMarlettSymbol('r'), QString(QChar(0x2715)));
}

} // namespace
