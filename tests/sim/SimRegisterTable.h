// The register table of one simulated device family, loaded from a small text file in
// tests/sim/data/ (see vantor.regs for the format). It answers register requests as the device
// would: reads, writes, commands, error replies for what the device lacks or refuses, and camera
// modes (writing register 0x10 of a mode group selects the mode that the group's other registers
// then address; a register named in a "select" line follows another group's selection instead, and
// each group keeps its own). Pure: no I/O besides loading, no thread of its own.
#pragma once

#include "platform/Types.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace sim {

struct RegisterValue
{
    enum Kind
    {
        Word,  // 16-bit big-endian
        Long,  // 32-bit big-endian
        Bytes, // raw data bytes
        Text,  // UTF-16, high byte first
        Error, // every request of the register is answered with an error reply
    };
    Kind kind = Word;
    std::vector<BYTE> data; // the value as it travels on the wire
    int errorCode = 0;      // of an Error register
    bool readOnly = false;

    static RegisterValue FromWord(int value, bool readOnly = false);
    static RegisterValue FromLong(DWORD value, bool readOnly = false);
    static RegisterValue FromBytes(std::vector<BYTE> bytes, bool readOnly = false);
    static RegisterValue FromText(const std::string& utf8, bool readOnly = false);
    static RegisterValue FromError(int code);
};

class RegisterTable
{
public:
    static constexpr int kAnyMode = -1;
    static constexpr int kModeRegister = 0x10;
    static constexpr BYTE kErrorStatus = 0x6F;

    // Loads a family's file: data/<family>.regs. False with a message naming file and line.
    bool LoadFamily(const std::string& family, std::string* error = nullptr);
    bool LoadFile(const std::string& path, std::string* error = nullptr);
    // Parses the text of a table file (name is used in messages).
    bool LoadText(const std::string& text, const std::string& name, std::string* error = nullptr);
    static std::string DataFolder();

    const std::string& Family() const { return m_family; }
    int DeviceType() const { return m_deviceType; }

    // Executes one register request of a group and returns the device's reply (empty when the
    // device does not answer, as for a message too short to name a register).
    std::vector<BYTE> Execute(int group, const BYTE* request, int length);

    void Set(int group, int reg, const RegisterValue& value, int mode = kAnyMode);
    // The value the register has in the group's current mode; false when the device lacks it.
    bool Get(int group, int reg, RegisterValue& value) const;
    // The 16-bit value (or the first two bytes of any other kind); -1 when the device lacks it.
    int Word(int group, int reg) const;
    int Mode(int group) const;
    bool HasModes(int group) const { return m_modeGroups.count(group) != 0; }
    // The group whose mode selection addresses a register: its own unless a "select" line names
    // another.
    int ModeGroupOf(int group, int reg) const;
    void SetModeGroup(int group, int reg, int modeGroup) { m_modeGroupOf[{group, reg}] = modeGroup; }

    // Every value the table holds: group, mode (kAnyMode for a register shared by all modes),
    // register and value, in that order.
    template <class F> void ForEachValue(F f) const
    {
        for (const auto& [key, value] : m_values)
            f(std::get<0>(key), std::get<1>(key), std::get<2>(key), value);
    }

    int UnknownRegisterError() const { return m_unknownError; }
    int ReadOnlyError() const { return m_readOnlyError; }

private:
    using Key = std::tuple<int, int, int>; // group, mode, register
    RegisterValue* Find(int group, int reg);
    const RegisterValue* Find(int group, int reg) const { return const_cast<RegisterTable*>(this)->Find(group, reg); }
    static std::vector<BYTE> ErrorReply(int reg, int code);

    std::string m_family;
    int m_deviceType = 0;
    int m_unknownError = 0x0001;
    int m_readOnlyError = 0x0002;
    std::set<int> m_modeGroups;
    std::map<int, int> m_modes;
    std::map<std::pair<int, int>, int> m_modeGroupOf; // (group, register) -> selecting group
    std::map<Key, RegisterValue> m_values;
};

} // namespace sim
