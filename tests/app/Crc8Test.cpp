/*
 * Holds ComputeCrc8 to a fixed value, to its limits for the start offset, and to a second
 * calculation that shares no table with it.
 */
#include "device-link/Crc8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Bit-by-bit reference, written independently of the table.
BYTE reference(const std::vector<BYTE>& data)
{
    unsigned crc = 0;
    for (BYTE b : data) {
        for (int bit = 7; bit >= 0; --bit) {
            const unsigned in = (b >> bit) & 1u;
            const unsigned top = (crc >> 7) & 1u;
            crc = (crc << 1) & 0xFFu;
            // The bit shifted out is compared with the incoming one. For the single byte 0x01,
            // seven zero bits leave crc at 0 and the last bit makes it 0x25.
            if (top ^ in)
                crc ^= 0x25u;
        }
    }
    return BYTE(crc);
}

std::vector<BYTE> bytes(const std::string& s) { return {s.begin(), s.end()}; }

} // namespace

TEST(Crc8, KnownValueOfAbc)
{
    const auto b = bytes("abc");
    EXPECT_EQ(ComputeCrc8(b.data(), 3, 0), 0x78);
}

TEST(Crc8, StartBeyondSizeGivesZero)
{
    const auto b = bytes("abc");
    EXPECT_EQ(ComputeCrc8(b.data(), 3, 3), 0);
    EXPECT_EQ(ComputeCrc8(b.data(), 3, 4), 0);
    EXPECT_EQ(ComputeCrc8(b.data(), 0, 0), 0);
}

TEST(Crc8, TableMatchesBitwiseReference)
{
    // 300 bytes is more than a one-byte length could count.
    const std::vector<std::vector<BYTE>> cases = {
        {0x00},
        {0xFF},
        {0x01, 0x00, 0x01},
        {0xC0, 0xDB, 0x11, 0x13},
        bytes("123456789"),
        bytes("The quick brown fox"),
        std::vector<BYTE>(300, 0xA5),
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputeCrc8(c.data(), int(c.size()), 0), reference(c)) << "size " << c.size();
    // A start offset covers only the tail.
    const auto b = bytes("xxabc");
    // Offset 2 skips the two x's, leaving abc.
    EXPECT_EQ(ComputeCrc8(b.data(), 5, 2), 0x78);
}
