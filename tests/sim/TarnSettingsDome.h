// The Tarn dome with the camera registers the settings binding needs beyond the adapter's register
// map: the noise reduction mode and level (registers 0x280 and 0x281 of group 0x40), which the
// binding reaches through the base register operations.
#pragma once

#include "tests/sim/TarnDevice.h"

#include <map>
#include <mutex>

namespace sim {

class TarnSettingsDome : public TarnDevice
{
public:
    static constexpr int kRegNoiseReductionMode = 0x280;
    static constexpr int kRegNoiseReductionLevel = 0x281;

    bool Handle(int group, const std::uint8_t* request, int length, Bytes& reply) override;

    Dump DumpRegisters() const override;

    int NoiseReduction(int reg) const;
    void SetNoiseReduction(int reg, int value);

private:
    mutable std::mutex m_extraMutex;
    std::map<int, int> m_noiseReduction;
};

} // namespace sim
