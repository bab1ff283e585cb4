#pragma once

#include "platform/Types.h"

// CRC-8 of buffer[start .. size-1]: polynomial 0x25, most significant bit first, initial value 0,
// no final inversion. 0 when start lies beyond size.
BYTE ComputeCrc8(const BYTE* buffer, int size, int start = 0);
