// Puts the identification registers of a family in front of a simulated Vexol device's register
// table, so the device identifies as that family over the pseudo-terminal.
#pragma once

#include "tests/sim/IdentityRegisters.h"
#include "tests/sim/SimVexolDevice.h"

#include <memory>
#include <mutex>

namespace sim {

// The profile can be changed while the device runs (SetIdentity again).
inline void SetIdentity(VexolDevice& device, const IdentityProfile& profile)
{
    auto shared = std::make_shared<const IdentityProfile>(profile);
    device.SetResponder([shared](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        return AnswerIdentity(*shared, group, message, length, reply);
    });
}

} // namespace sim
