// A slow device for every simulated serial device at once, switched on from the environment, so
// the tests run unchanged against a device that answers late on a slow line:
//   VIMCO_SIM_REPLY_DELAY_MS=<ms>  every reply goes out that many milliseconds (of the program's
//                                  clock) after its request, on top of any delay a test injects
//   VIMCO_SIM_LINE_RATE=<baud>     the line is paced at that rate, whatever rate a test asks for
// For example:  VIMCO_SIM_REPLY_DELAY_MS=150 VIMCO_SIM_LINE_RATE=9600 ctest -L device
#pragma once

#include "platform/Types.h"

#include <cstdlib>

namespace sim {

inline long SlowDeviceSetting(const char* name)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return 0;
    const long value = std::strtol(text, nullptr, 0);
    return value > 0 ? value : 0;
}

// Milliseconds every reply is held back; 0 when not switched on.
inline DWORD SlowDeviceReplyDelay() { return DWORD(SlowDeviceSetting("VIMCO_SIM_REPLY_DELAY_MS")); }
// The line rate every simulated line keeps; 0 when not switched on.
inline int SlowDeviceLineRate() { return int(SlowDeviceSetting("VIMCO_SIM_LINE_RATE")); }

} // namespace sim
