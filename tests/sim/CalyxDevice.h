// The Calyx compact dome (device type 4) and its Plexa variant (type 8) as the simulated device
// plays them: the registers of the Calyx settings table (VIMCO_CALYX_SETTINGS,
// adapters/CalyxRegisters.h: per-mode registers addressed through the mode select, register 0x10
// of groups 0x40 and 0x80, texts, the motion areas' and privacy masks' registers, by the shape of
// each row), camera keys, menu, auxiliary codes, the camera module's channel on register 0x1C0 and
// the motion, alarm and menu events.
#pragma once

#include "tests/sim/RegisterResponder.h"

#include <map>
#include <set>
#include <tuple>

namespace sim {

class CalyxDevice : public RegisterResponder
{
public:
    static constexpr int kErrorUnknownRegister = 0x0102;
    static constexpr int kErrorLocked = 0x0105;

    CalyxDevice();

    bool Handle(int group, const std::uint8_t* request, int length, Bytes& reply) override;

    // Stored values: per-mode registers under their mode, the others under mode 0.
    int Value(int group, int reg, int mode = 0) const;
    void SetValue(int group, int reg, int value, int mode = 0);
    std::string Text(int group, int reg, int mode = 0) const;
    void SetText(int group, int reg, const std::string& text, int mode = 0);
    int SelectedMode(int group) const;
    void RefuseRegister(int group, int reg);
    // The camera module's firmware type (answered on register 0x1C0 after the unlock message).
    void SetModuleFirmwareType(int type)
    {
        std::lock_guard lock(m_mutex);
        m_moduleTypeHigh = (type >> 8) & 0xFF;
        m_moduleParameter = type & 0xFF;
    }
    // Module parameter 0x0A (the type's low byte), which 06 07 02 00 00 0A xx overwrites.
    int ModuleParameter() const
    {
        std::lock_guard lock(m_mutex);
        return m_moduleParameter;
    }

    // Commands seen (register, type, value) in order: keys, menu, factory defaults, commit,
    // auxiliary codes, area commands.
    struct Command { int reg; int type; int value; };
    std::vector<Command> Commands() const;

    // Unsolicited messages the camera sends.
    void ReportMotion(int area, int level) { QueueEvent(0x80, 0x200 + 16 * area, level); }
    void ReportExternalAlarm(int value) { QueueEvent(0xA0, 0x100, value); }
    void ReportMenuClosed() { QueueEvent(0x20, 0x190, 0); }
    void ReportModeChanged(int mode) { QueueEvent(0x40, 0x200, mode); }

    static bool IsPerMode(int group, int reg);

private:
    using Key = std::tuple<int, int, int>;
    Key KeyOf(int group, int reg) const;
    bool HandleModule(const std::uint8_t* data, int count, Bytes& reply);

    mutable std::mutex m_mutex;
    std::map<Key, int> m_values;
    std::map<Key, std::string> m_texts;
    std::map<int, int> m_selected;
    std::set<std::pair<int, int>> m_refused;
    std::vector<Command> m_commands;
    bool m_moduleUnlocked = false;
    int m_moduleTypeHigh = 0x12;
    int m_moduleParameter = 0x34;
};

} // namespace sim
