#pragma once

#include "platform/win/WinDefs.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

// Writes a firmware image's checksum into its header: the 16-bit sum of every byte but the two
// (offsets 50 and 51, low byte first) that hold it.
inline void SealFirmwareChecksum(std::vector<std::uint8_t>& image)
{
    WORD sum = 0;
    for (std::size_t i = 0; i < image.size(); ++i)
        if (i != 50 && i != 51)
            sum = WORD(sum + image[i]);
    image[50] = std::uint8_t(sum);
    image[51] = std::uint8_t(sum >> 8);
}

} // namespace testsupport
