// Registry key access over the settings files: typed values, defaults for missing or mistyped
// values, long texts read whole, and a root that cannot be opened.
#include "pages-zrv/pages/ZRV_RegistryKey.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RegistryKey, ValuesKeepTheirTypeAndMissingOnesGiveTheDefault)
{
    QTemporaryDir dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    ZRV_RegistryKey key(HKEY_CURRENT_USER, "Software\\Korvo\\Vimco\\Test");
    EXPECT_TRUE(key.SetDword("Count", 0xDEADBEEF));
    EXPECT_EQ(key.GetDword("Count", 7), DWORD(0xDEADBEEF));
    EXPECT_TRUE(key.SetString("Name", "Dome"));
    EXPECT_EQ(key.GetString("Name", "x"), CString("Dome"));
    EXPECT_EQ(key.GetDword("Name", 7), DWORD(7));           // a text read as a number
    EXPECT_EQ(key.GetString("Count", "d"), CString("d"));   // a number read as a text
    EXPECT_EQ(key.GetString("Missing", "d"), CString("d"));
    EXPECT_TRUE(key.SetString("Empty", ""));
    EXPECT_EQ(key.GetString("Empty", "d"), CString(""));
    const std::string longText(4096, 'a');
    EXPECT_TRUE(key.SetString("Long", longText.c_str()));
    EXPECT_EQ(std::string(key.GetString("Long", "").c_str()), longText);
    // Another key of the same tree does not see these values.
    ZRV_RegistryKey other(HKEY_CURRENT_USER, "Software\\Korvo\\Other");
    EXPECT_EQ(other.GetDword("Count", 3), DWORD(3));
}

TEST(RegistryKey, AnUnknownRootCannotBeWritten)
{
    ZRV_RegistryKey key(reinterpret_cast<HKEY>(std::intptr_t(0x1234)), "Software");
    EXPECT_EQ(key.Open(), nullptr);
    EXPECT_FALSE(key.SetDword("x", 1));
    EXPECT_FALSE(key.SetString("x", "y"));
    EXPECT_EQ(key.GetDword("x", 5), DWORD(5));
}

} // namespace
