// One entry of a Tarn dome's event log, as the adapter unpacks it and the log data keeps it.
#pragma once

#include "platform/Types.h"

// One log entry as the dome reports it (16 reply bytes unpacked into 20).
struct TARN_EVENT_STRUCT
{
    WORD Number;      // bytes 0-1, big-endian
    BYTE Byte1;       // byte 2
    BYTE Byte2;       // byte 3
    DWORD Hours;      // bytes 4-6, big-endian 24-bit
    DWORD Minutes;    // byte 7
    char Text[8];     // bytes 8-15, not terminated
};
static_assert(sizeof(TARN_EVENT_STRUCT) == 20);
