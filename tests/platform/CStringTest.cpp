/*
 * Checks how CString cuts, searches, compares and formats text, and how it converts to and from
 * UTF-16 and Windows-1252. Non-ASCII text in the CString literals is spelled as UTF-8 bytes.
 */
#include "platform/CString.h"

#include <gtest/gtest.h>

TEST(CString, EditingHelpersClampTheirArguments)
{
    CString s("Hello World");
    EXPECT_EQ(s.Left(5), CString("Hello"));
    EXPECT_EQ(s.Right(5), CString("World"));
    EXPECT_EQ(s.Mid(6), CString("World"));
    // A start past the 11 characters gives an empty string, as does the negative count below.
    EXPECT_EQ(s.Mid(20), CString(""));
    EXPECT_EQ(s.Left(-1), CString(""));
    EXPECT_EQ(s.Find('o'), 4);
    EXPECT_EQ(s.Find("World"), 6);
    EXPECT_EQ(s.ReverseFind('o'), 7);
    EXPECT_EQ(s.CompareNoCase("hello world"), 0);
    CString f;
    f.Format("%s=%04X", "reg", 0x1D10);
    EXPECT_EQ(f, CString("reg=1D10"));
    CString t("  x  ");
    EXPECT_EQ(t.Trim(), CString("x"));
}

TEST(CString, DeviceTextsAreUtf16HighByteFirst)
{
    const CString s("A\xC3\xA9"); // "Aé"
    const auto bytes = s.ToUtf16BE();
    // Stops on a wrong size, because the next lines index four bytes.
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x41);
    EXPECT_EQ(bytes[2], 0x00);
    EXPECT_EQ(bytes[3], 0xE9);
    EXPECT_EQ(CString::FromUtf16BE(bytes.data(), int(bytes.size())), s);
    // An odd trailing byte is ignored; a NUL ends the text.
    const BYTE odd[] = {0x00, 0x42, 0x00, 0x00, 0x00, 0x43, 0x01};
    EXPECT_EQ(CString::FromUtf16BE(odd, 7), CString("B"));
}

TEST(CString, FileTextsAreWindows1252)
{
    // Byte 0x80 is the euro sign in Windows-1252, U+20AC, so this one byte becomes three in UTF-8.
    const char raw[] = {'E', char(0x80), char(0xE9), 0};
    const CString s = CString::FromWindows1252(raw, 3);
    EXPECT_EQ(s, CString("E\xE2\x82\xAC\xC3\xA9")); // "E€é"
    EXPECT_EQ(s.ToWindows1252(), std::string(raw, 3));
    EXPECT_EQ(CString("\xE2\x98\x83").ToWindows1252(), std::string("?")); // snowman has no byte
}
