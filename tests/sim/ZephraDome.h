// The Zephra dome (device type 1) at the queue: the register table of data/zephradome.regs (every
// settings register of the dome, the scene and sector titles, the alarm registers, its identity)
// answering requests as the serial-link device does, plus faults by register for the queue-level
// tests. Pure: a request in, a reply out (no thread, no I/O beyond loading the table).
//
// Faults: Refuse answers a register with an error reply, Mute answers it with nothing (a read then
// times out), RefuseAll refuses every register, SetSilent mutes the whole dome.
#pragma once

#include "tests/sim/SimRegisterTable.h"

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sim {

class ZephraDome
{
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr const char* kFamily = "zephradome";
    static constexpr int kErrorRefused = 0x0020;

    ZephraDome();
    // Whether the table loaded, with the loader's message when it did not.
    bool Loaded(std::string* error = nullptr) const;

    // One request; false when the dome sends no reply.
    bool Handle(int group, const std::uint8_t* request, int length, Bytes& reply);

    // A word register as a signed 16-bit value; -1 when the dome lacks it.
    int Value(int group, int reg) const;
    void SetValue(int group, int reg, int value);
    std::string Text(int group, int reg) const;
    void SetText(int group, int reg, const std::string& utf8);

    void Refuse(int group, int reg);
    void RefuseAll();
    void Mute(int group, int reg);
    void SetSilent(bool silent);
    void ClearFaults();

    // Every request the dome got, as (group, message bytes), in order.
    std::vector<std::pair<int, Bytes>> Requests() const;
    // Values written to one word register (type 2), in order.
    std::vector<int> Writes(int group, int reg) const;
    void ClearRequests();

    // An unsolicited message: register, type 0x70, 16-bit value.
    static Bytes Event(int reg, int value);

private:
    using Key = std::pair<int, int>;

    mutable std::mutex m_mutex;
    RegisterTable m_table;
    bool m_loaded = false;
    std::string m_loadError;
    std::set<Key> m_refused;
    std::set<Key> m_muted;
    bool m_refuseAll = false;
    bool m_silent = false;
    std::vector<std::pair<int, Bytes>> m_requests;
};

} // namespace sim
