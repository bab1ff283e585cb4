// The simulated fixed camera for queue-level tests: the register table of tests/sim/data/
// fixedcam.regs (per-mode registers addressed through the mode select, the active mode, texts,
// commands) behind a lock, with a log of the requests it executed and helpers to look at a
// register of one mode. The pseudo-terminal device of the end-to-end tests plays the same table.
#pragma once

#include "tests/sim/SimRegisterTable.h"

#include "platform/Types.h"

#include <mutex>
#include <string>
#include <vector>

class CFixedCameraDevice
{
public:
    static constexpr int kErrorRefused = 0x0102;

    CFixedCameraDevice();

    // One request; false when the device sends no reply.
    bool Handle(int group, const BYTE* request, int length, std::vector<BYTE>& reply);

    // The signed 16-bit value of a register in one mode (per-mode registers) or shared.
    int Value(int group, int reg, int mode = 0);
    std::string Text(int group, int reg, int mode = 0);
    void SetText(int group, int reg, const std::string& text);
    int ActiveMode() { return Value(0x40, 0x200); }
    // Requests executed with this register, group and type byte.
    int Count(int group, int reg, int type) const;
    // Every access of the register is refused with kErrorRefused (in one mode, or in all).
    void RefuseRegister(int group, int reg, int mode = sim::RegisterTable::kAnyMode);

    // An unsolicited message: register, type 0x70, 16-bit value.
    static std::vector<BYTE> Event(int reg, int value);

private:
    struct Executed
    {
        int group;
        std::vector<BYTE> request;
    };
    template <class F> auto inMode(int group, int mode, F f);

    mutable std::mutex m_mutex;
    sim::RegisterTable m_table;
    std::vector<Executed> m_log;
};
