/*
 * Checks that profile reads fall back to the caller's default until a value is written, that
 * numbers and text read back as written, and that the same key in another section stays unset.
 */
#include "platform/Profile.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Profile, UnwrittenValueGivesTheDefaultAndAWrittenOneReadsBack)
{
    EXPECT_EQ(GetProfileInt("Init", "NeverWritten", 1234), 1234u);
    EXPECT_EQ(GetProfileString("Init", "NeverWrittenText", "dflt"), CString("dflt"));
    EXPECT_TRUE(WriteProfileInt("Init", "ZTAddress", 7));
    EXPECT_TRUE(WriteProfileString("Init", "FirmwareImage", "/tmp/a b.img"));
    EXPECT_EQ(GetProfileInt("Init", "ZTAddress", 4), 7u);
    EXPECT_EQ(GetProfileString("Init", "FirmwareImage"), CString("/tmp/a b.img"));
    // Sections are separate.
    EXPECT_EQ(GetProfileInt("Other", "ZTAddress", 4), 4u);
}
