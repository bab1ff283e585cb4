// The fixed camera as the simulated device plays it: its registers, per-mode registers addressed
// through the mode select (register 0x10 of groups 0x40 and 0x80), the active mode (0x200), the
// commit and reset commands, text registers, and the unsolicited messages it sends. Pure: a
// request in, a reply out, so a queue pump and a serial-link device can both drive it.
#pragma once

#include "platform/Types.h"

#include <map>
#include <set>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

class CFixedCameraDevice
{
public:
    static constexpr int kErrorUnknownRegister = 0x0102;

    CFixedCameraDevice();

    // One request; false when the device sends no reply (commands of type 0x80..0x86 on
    // registers that take no answer).
    bool Handle(int group, const BYTE* request, int length, std::vector<BYTE>& reply);

    // Values as stored: per-mode registers under the mode, the others under mode 0.
    int Value(int group, int reg, int mode = 0) const;
    void SetValue(int group, int reg, int value, int mode = 0);
    std::string Text(int group, int reg, int mode = 0) const;
    void SetText(int group, int reg, const std::string& text, int mode = 0);
    int SelectedMode(int group) const;
    int ActiveMode() const { return Value(0x40, 0x200); }
    int Commits() const { return m_commits; }
    int ModeResets(int mode) const;
    int FactoryResets() const { return m_factoryResets; }
    // Registers refused with an error reply.
    void RefuseRegister(int group, int reg) { m_refused.insert({group, reg}); }

    // An unsolicited message: register, type 0x70, 16-bit value.
    static std::vector<BYTE> Event(int reg, int value);

    static bool IsPerMode(int group, int reg);

private:
    using Key = std::tuple<int, int, int>;
    Key key(int group, int reg) const;

    mutable std::mutex m_mutex;
    std::map<Key, int> m_values;
    std::map<Key, std::string> m_texts;
    std::map<int, int> m_selected;
    std::map<int, int> m_modeResets;
    std::set<std::pair<int, int>> m_refused;
    int m_commits = 0;
    int m_factoryResets = 0;
};
