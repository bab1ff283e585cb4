// The simulated Calyx with device error codes of the caller's choice: a register can be made to
// refuse requests with a given error reply (32: not possible in the current state, such as a
// colour setting in monochrome mode; 33: the camera's menu is open). Everything else goes to the
// wrapped device.
#pragma once

#include "tests/sim/CalyxDevice.h"
#include "tests/sim/IdentityRegisters.h"

#include <map>
#include <mutex>
#include <utility>

namespace sim {

class CalyxErrorReplies : public RegisterResponder
{
public:
    explicit CalyxErrorReplies(CalyxDevice& device) : m_device(device) {}

    // Every request of the register is answered with this error code from now on; 0 stops it.
    void SetError(int group, int reg, int code)
    {
        std::lock_guard lock(m_mutex);
        if (code == 0)
            m_errors.erase({group, reg});
        else
            m_errors[{group, reg}] = code;
    }

    bool Handle(int group, const std::uint8_t* request, int length, Bytes& reply) override
    {
        if (length >= 3) {
            const int reg = (request[0] << 8) | request[1];
            std::lock_guard lock(m_mutex);
            const auto it = m_errors.find({group, reg});
            if (it != m_errors.end()) {
                reply = ErrorReply(reg, it->second);
                return true;
            }
        }
        return m_device.Handle(group, request, length, reply);
    }

private:
    CalyxDevice& m_device;
    std::mutex m_mutex;
    std::map<std::pair<int, int>, int> m_errors;
};

} // namespace sim
