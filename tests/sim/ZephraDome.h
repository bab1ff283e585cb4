// The Zephra dome (device type 1) as the simulated device plays it: every settings register of
// the dome with a value of its own, the scene and sector title registers (UTF-16 text, high byte
// first), the alarm registers, the identity of a Zephra dome, and the unsolicited alarm messages
// it sends. Pure: a request in, a reply out (no thread, no I/O), so a queue pump and the serial
// link device can both drive it.
//
// Faults by register: Refuse answers with an error reply, Mute answers nothing (a read then times
// out), and SetSilent mutes the whole dome.
#pragma once

#include <cstdint>
#include <map>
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

    static constexpr int kErrorUnknownRegister = 0x0001;
    static constexpr int kErrorRefused = 0x0020;
    static constexpr int kHardwareCode = 0x0011;  // Zephra dome, PAL
    static constexpr int kFirmware = 0x0203;

    // One register of the dome's table: its group, number and value after power-up.
    struct Register
    {
        int group;
        int reg;
        int value;
    };
    // The word registers of the table: the dome's settings (every register the adapter reads and
    // writes), alarm output, identity. Scene and sector flags are generated from their bases.
    static std::vector<Register> WordRegisters();
    // Title registers: 0x2002 + 16 x scene (99) and 0x3002 + 16 x sector (16), group 0x60.
    static std::vector<std::pair<int, int>> TextRegisters();

    ZephraDome();

    // One request; false when the dome sends no reply.
    bool Handle(int group, const std::uint8_t* request, int length, Bytes& reply);

    int Value(int group, int reg) const;
    void SetValue(int group, int reg, int value);
    std::string Text(int group, int reg) const;
    void SetText(int group, int reg, const std::string& utf8);
    bool Has(int group, int reg) const;

    void Refuse(int group, int reg);
    void Mute(int group, int reg);
    void SetSilent(bool silent);
    void ClearFaults();

    // Every request the dome got, as (group, message bytes), in order.
    std::vector<std::pair<int, Bytes>> Requests() const;
    // Written values of one register, in order (texts as their UTF-8).
    std::vector<int> Writes(int group, int reg) const;
    void ClearRequests();

    // An unsolicited message: register, type 0x70, 16-bit value.
    static Bytes Event(int reg, int value);

private:
    using Key = std::pair<int, int>;

    mutable std::mutex m_mutex;
    std::map<Key, int> m_words;
    std::map<Key, std::string> m_texts;
    std::set<Key> m_refused;
    std::set<Key> m_muted;
    bool m_silent = false;
    std::vector<std::pair<int, Bytes>> m_requests;
};

} // namespace sim
