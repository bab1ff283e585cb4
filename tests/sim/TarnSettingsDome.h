// The Tarn dome the settings tests talk to: the simulated dome of the register map, with the noise
// reduction's registers (rows of the map like every setting) named for the tests.
#pragma once

#include "adapters/TarnRegisters.h"
#include "tests/sim/TarnDevice.h"

namespace sim {

class TarnSettingsDome : public TarnDevice
{
public:
    static constexpr int kRegNoiseReductionMode = TarnRow(TarnReg::NoiseReductionMode).reg;
    static constexpr int kRegNoiseReductionLevel = TarnRow(TarnReg::NoiseReductionLevel).reg;

    // A register of the noise reduction's group (the mode or the level).
    int NoiseReduction(int reg) const { return Value(TarnRow(TarnReg::NoiseReductionMode).group, reg); }
    void SetNoiseReduction(int reg, int value) { SetValue(TarnRow(TarnReg::NoiseReductionMode).group, reg, value); }
};

} // namespace sim
