// A version-1 Tarn configuration file, built from its rows: titles of 17 bytes, the rows each
// layout lacks left out (the lengths the loader selects by come out of these rows). The numbers
// go 1, 0, 1, 0 ...: values every setting of a dome may hold. Loaded, it leaves the settings of
// the later rows unheld, so saving it in today's layout asks first.
#pragma once

#include "binding/tarn/TarnFileBlock.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

inline std::vector<unsigned char> TarnVersion1File(TarnVersion1Layout layout,
                                                   const std::vector<std::int32_t>& tourSlots = {})
{
    struct Writer
    {
        std::vector<unsigned char> bytes;
        std::int32_t next = 1;
        void ints(int n)
        {
            for (int i = 0; i < n; ++i) {
                const std::int32_t v = next++ % 2;
                for (int b = 0; b < 4; ++b)
                    bytes.push_back(static_cast<unsigned char>((v >> (8 * b)) & 0xFF));
            }
        }
        void text(const std::string& t, std::size_t n)
        {
            for (std::size_t i = 0; i < n; ++i)
                bytes.push_back(i < t.size() ? static_cast<unsigned char>(t[i]) : 0);
        }
    };
    const bool d = layout == TarnVersion1Layout::D;
    const bool shutterMode = layout == TarnVersion1Layout::C || d;
    const bool crop = layout != TarnVersion1Layout::A;
    Writer f;
    f.text("Pellow Vimco Configuration File Version 1.00", 100);
    f.ints(2); // type 3 and video standard are set below
    f.text("Tn_26DN", 100);
    f.text("", 100);
    f.text("1.0", 100);
    f.text("", 20);
    std::memcpy(&f.bytes[100], "\x03\0\0\0\0\0\0\0", 8);
    f.next = 1;
    f.ints(6);
    if (shutterMode)
        f.ints(1);
    f.ints(6);
    if (d)
        f.ints(1);
    f.ints(crop ? 3 : 1);
    f.ints(19);
    if (d)
        f.ints(1);
    if (crop)
        f.ints(1);
    f.ints(6);
    if (d) {
        f.ints(1);
        f.text("CUSTOM", 17);
    }
    for (int i = 0; i < 99; ++i)
        f.text("SCENE " + std::to_string(i), 17);
    f.ints(99);
    for (int i = 0; i < 16; ++i)
        f.text("SECTOR " + std::to_string(i), 17);
    f.ints(16);
    f.ints(1); // custom tour period
    const std::int32_t count = std::int32_t(tourSlots.size());
    for (int b = 0; b < 4; ++b)
        f.bytes.push_back(static_cast<unsigned char>((count >> (8 * b)) & 0xFF));
    for (std::int32_t slot : tourSlots)
        for (int b = 0; b < 4; ++b)
            f.bytes.push_back(static_cast<unsigned char>((slot >> (8 * b)) & 0xFF));
    f.ints(12 * 7 + 12 * 4);
    f.ints(4);
    f.next = 1; // Varrel/audio on
    if (crop)
        f.ints(1);
    f.next = 0; // the Seekro timeout off, its period 1
    if (d)
        f.ints(2);
    return f.bytes;
}

} // namespace testsupport
