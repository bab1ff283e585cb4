/*
 * Computes a CRC-8 one byte per lookup, through a table built at compile time.
 */
#include "Crc8.h"

#include <array>

namespace {

constexpr std::array<BYTE, 256> makeTable()
{
    std::array<BYTE, 256> table{};
    for (int i = 0; i < 256; ++i) {
        BYTE crc = BYTE(i);
        // Entry 1 reaches 0x80 after seven shifts; the eighth pushes that bit out and leaves 0x25.
        for (int bit = 0; bit < 8; ++bit)
            crc = BYTE((crc & 0x80) ? ((crc << 1) ^ 0x25) : (crc << 1));
        table[std::size_t(i)] = crc;
    }
    return table;
}

constexpr auto kTable = makeTable();

} // namespace

BYTE ComputeCrc8(const BYTE* buffer, int size, int start)
{
    if (!buffer || start < 0 || start >= size)
        return 0;
    BYTE crc = 0;
    for (int i = start; i < size; ++i)
        crc = kTable[crc ^ buffer[i]];
    return crc;
}
