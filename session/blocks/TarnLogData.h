// The logs and readings of a Tarn dome as the last log download left them: the system controller's
// and the analytics sub-component's event logs, the event counters and the diagnostic readings,
// each reading with a flag that says whether it could be read.
#pragma once

#include "adapters/TarnAdapter.h"
#include "platform/CString.h"
#include "platform/Types.h"

#include <cstdint>
#include <vector>

struct TarnLogData
{
    static constexpr int kCounters = 13;      // slots 0-9 the dome's counters 0-9, slot 10 its counter 16
    static constexpr int kCounterFlags = 11;  // slots 11 and 12 are never read

    CString Date;  // "%A, %B %d, %Y" of the PC when the last download started
    CString Time;  // "%H:%M:%S"
    std::vector<TARN_EVENT_STRUCT> Events;
    std::int32_t Length = 0;
    std::int32_t Counters[kCounters] = {};
    std::vector<TARN_EVENT_STRUCT> VcaEvents;
    std::int32_t VcaLength = 0;
    float HighestTemperature = 0.0f;  // degrees Celsius
    float LowestTemperature = 0.0f;
    BYTE HighestTemperatureValid = 0;
    BYTE LowestTemperatureValid = 0;
    BYTE CounterValid[kCounterFlags] = {};
    std::int32_t PanTimeOn = 0;
    std::int32_t TiltTimeOn = 0;
    BYTE PanTimeOnValid = 0;
    BYTE TiltTimeOnValid = 0;
    std::int32_t Humidity = 0;  // percent
    BYTE HumidityValid = 0;
    BYTE Downloaded = 0;  // the last log download (worker operation 11) succeeded
};
