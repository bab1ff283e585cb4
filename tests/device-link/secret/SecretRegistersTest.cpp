// What the logs may show of a register message: everything but the dome password's value.
#include "device-link/SecretRegisters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SecretRegisters, OnlyThePasswordOfTheSystemGroupIsHidden)
{
    const struct { int group; std::vector<BYTE> message; int loggable; } cases[] = {
        {0x20, {0x01, 0x60, 0x02, 0x12, 0x67}, 3},  // password write
        {0x20, {0x01, 0x60, 0x02, 0x12, 0x67, 0x00}, 3},
        {0x20, {0x01, 0x60, 0x01}, 3},              // password read: nothing to hide
        {0x20, {0x01, 0x60}, 2},
        {0x40, {0x01, 0x60, 0x02, 0x12, 0x67}, 5},  // same number, another group
        {0x20, {0x01, 0x61, 0x02, 0x12, 0x67}, 5},
        {0x20, {0x01}, 1},
        {0x20, {}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoggableLength(c.group, c.message.data(), int(c.message.size())), c.loggable)
            << std::hex << c.group << " " << c.message.size();
    EXPECT_TRUE(IsSecretRegister(0x20, 0x160));
    EXPECT_FALSE(IsSecretRegister(0xA0, 0x160));
}

TEST(SecretRegisters, HiddenBytesPrintAsStars)
{
    const BYTE bytes[] = {0x01, 0x60, 0x02, 0x12, 0x67};
    EXPECT_EQ(HexForLog(bytes, 5, 3), CString("01 60 02 ** ** "));
    EXPECT_EQ(HexForLog(bytes, 5, 5), CString("01 60 02 12 67 "));
    EXPECT_EQ(HexForLog(bytes, 0, 0), CString(""));
}

} // namespace
