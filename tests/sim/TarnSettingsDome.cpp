/*
 * Answers word reads and writes of two group 0x40 registers from a map of its own and passes every
 * other request to TarnDevice. Handle, the two accessors and the dump share that map, each locking
 * m_extraMutex, so a value set through SetNoiseReduction is what the next read request returns.
 */
#include "tests/sim/TarnSettingsDome.h"

#include "tests/sim/IdentityRegisters.h"

#include <cstdio>

namespace sim {

bool TarnSettingsDome::Handle(int group, const std::uint8_t* request, int length, Bytes& reply)
{
    // A request too short for a field gives -1, which matches no register or type here, so it goes
    // to the base class.
    const int reg = length >= 2 ? (request[0] << 8) | request[1] : -1;
    const int type = length >= 3 ? request[2] : -1;
    const bool noiseReduction = group == 0x40 && (reg == kRegNoiseReductionMode || reg == kRegNoiseReductionLevel);
    // Only the main controller has them; a selected sub-component refuses them as any setting.
    if (!noiseReduction || SelectedComponent() != 0 || (type != 0x01 && type != 0x02))
        return TarnDevice::Handle(group, request, length, reply);
    std::lock_guard lock(m_extraMutex);
    if (type == 0x02 && length >= 5)
        m_noiseReduction[reg] = std::int16_t((request[3] << 8) | request[4]);
    // A write is answered like a read, with the value now stored; bytes FF FE come back as -2.
    // Reading a register never set inserts it as 0.
    reply = WordReply(reg, m_noiseReduction[reg]);
    return true;
}

int TarnSettingsDome::NoiseReduction(int reg) const
{
    std::lock_guard lock(m_extraMutex);
    const auto it = m_noiseReduction.find(reg);
    return it == m_noiseReduction.end() ? 0 : it->second;
}

void TarnSettingsDome::SetNoiseReduction(int reg, int value)
{
    std::lock_guard lock(m_extraMutex);
    m_noiseReduction[reg] = value;
}

TarnDevice::Dump TarnSettingsDome::DumpRegisters() const
{
    Dump dump = TarnDevice::DumpRegisters();
    std::lock_guard lock(m_extraMutex);
    for (const auto& [reg, value] : m_noiseReduction) {
        // Zero entries can come from a mere read, so they stay out of the dump.
        if (value == 0)
            continue;
        char key[32];
        std::snprintf(key, sizeof key, "value 40:%04X", reg);
        dump[key] = std::to_string(value);
    }
    return dump;
}

} // namespace sim
