// The one conversion between device texts (Windows-1252 bytes in fixed fields) and what the
// screen shows or the user types, and the wire form of those texts.
#include "platform/DeviceText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Case
{
    const char* name;
    const char* shown;  // UTF-8
    std::string bytes;  // the code page
    std::string wire;   // UTF-16, high byte first
};

const Case kCases[] = {
    {"Cafe", "Caf\xC3\xA9", "Caf\xE9", std::string("\0C\0a\0f\0\xE9", 8)},
    {"Aero", "\xC3\x86r\xC3\xB8", "\xC6r\xF8", std::string("\0\xC6\0r\0\xF8", 6)},
    {"y", "\xC3\xBF", "\xFF", std::string("\0\xFF", 2)},
    {"euro and caron", "\xE2\x82\xAC\xC5\xA0\xC5\xB8", "\x80\x8A\x9F", std::string("\x20\xAC\x01\x60\x01\x78", 6)},
    {"an undefined byte", "\xC2\x81", "\x81", std::string("\0\x81", 2)},
};

TEST(DeviceText, EveryCharacterOfTheCodePageKeepsItsByteOnEveryPath)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        ASSERT_TRUE(devicetext::FromTyped(CString(c.shown), bytes));
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(devicetext::ShowBytes(bytes), CString(c.shown));
        const std::vector<BYTE> wire = devicetext::ToWire(bytes.data(), bytes.size());
        EXPECT_EQ(std::string(wire.begin(), wire.end()), c.wire);
        EXPECT_EQ(devicetext::FromWire(wire.data(), int(wire.size())), c.bytes);
    }
    // Every byte but zero comes back from the screen and from the wire as itself.
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, char(b));
        std::string back;
        ASSERT_TRUE(devicetext::FromTyped(devicetext::ShowBytes(one), back)) << b;
        EXPECT_EQ(back, one) << b;
        const std::vector<BYTE> wire = devicetext::ToWire(one.data(), 1);
        EXPECT_EQ(devicetext::FromWire(wire.data(), int(wire.size())), one) << b;
    }
}

TEST(DeviceText, ATypedCharacterTheCodePageCannotHoldIsRefusedAndNamed)
{
    std::string bytes = "old";
    CString refused;
    EXPECT_FALSE(devicetext::FromTyped(CString("Caf\xC3\xA9 \xD0\x96\xD0\x98"), bytes, &refused));  // "Café ЖИ"
    EXPECT_EQ(refused, CString("\xD0\x96"));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(devicetext::FirstUnheldCharacter(CString("ok \xF0\x9F\x98\x80")), CString("\xF0\x9F\x98\x80"));
    EXPECT_TRUE(devicetext::FirstUnheldCharacter(CString("\xC3\x86r\xC3\xB8")).IsEmpty());
}

TEST(DeviceText, FieldsAreBoundedAndTerminated)
{
    char field[6];
    std::memset(field, 'x', sizeof field);
    devicetext::Store(field, sizeof field, "\xC6r\xF8 long text");
    EXPECT_EQ(std::string(field, sizeof field), std::string("\xC6r\xF8 l\0", 6));
    devicetext::Store(field, sizeof field, "ab", 4, ' ');
    EXPECT_EQ(std::string(field, sizeof field), std::string("ab  \0\0", 6));
    // A field without its zero, as a damaged file leaves it, is cut to what leaves room for it.
    std::memcpy(field, "ABCDEF", 6);
    devicetext::Terminate(field);
    EXPECT_EQ(std::string(field, 6), std::string("ABCDE\0", 6));
    std::memcpy(field, "AB\0DEF", 6);
    devicetext::Terminate(field);
    EXPECT_EQ(std::string(field, 6), std::string("AB\0\0\0\0", 6));
    EXPECT_EQ(devicetext::Show(field), CString("AB"));
    const char full[4] = {'\xC9', '\xC9', '\xC9', '\xC9'};
    EXPECT_EQ(devicetext::Show(full), CString("\xC3\x89\xC3\x89\xC3\x89\xC3\x89")) << "read no further than the field";
}

TEST(DeviceText, TheWireEndsAtAZeroCharacterAndMarksForeignCharacters)
{
    const BYTE wire[] = {0x00, 0x41, 0x04, 0x16, 0xD8, 0x3D, 0xDE, 0x00, 0x00, 0xE9, 0x00, 0x00, 0x00, 0x42, 0x01};
    EXPECT_EQ(devicetext::FromWire(wire, int(sizeof wire)), std::string("A??\xE9"));
    EXPECT_TRUE(devicetext::ToWire(nullptr, 3).empty());
}

} // namespace
