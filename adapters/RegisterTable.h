// The one shape of a family's register map: one row a setting, read by the family's adapter (its
// named setters and getters find their row), by the binding's steps, by the simulated devices and
// by the tests. Each family's rows are in <Family>Registers.h.
#pragma once

#include <cstddef>
#include <string_view>

struct RegisterInfo
{
    const char* name;
    int reg;
    int group;
    bool isSigned = false;   // read as a signed word
    int modeGroup = 0;       // the group whose mode selection comes before an access; 0: not per mode
    bool isLong = false;     // a 32-bit value
    bool isIndexed = false;  // the base register of an indexed setting (+ 16 x index)
    int count = 0;           // an indexed setting: how many (index 0 to count - 1)
    bool isText = false;     // a text register (a title, a name)
    int dataSize = 0;        // a byte record of this many bytes (a position, a mask's shape); 0: none
};

// The register of index `index` of an indexed row (the row's own register for a plain one).
constexpr int RegisterAt(const RegisterInfo& row, int index) { return row.isIndexed ? row.reg + 16 * index : row.reg; }
// Whether an index addresses one of an indexed row's registers (a plain row takes any).
constexpr bool IndexInRow(const RegisterInfo& row, int index) { return !row.isIndexed || (index >= 0 && index < row.count); }

// The row of a setting name, found while compiling: a name that has no row does not compile.
template <std::size_t N>
consteval const RegisterInfo& RegisterRow(const RegisterInfo (&table)[N], std::string_view name)
{
    for (const RegisterInfo& row : table)
        if (name == row.name)
            return row;
    throw "a setting without a row in its register table";
}

// The row of a setting name at run time; null when the table has none.
template <std::size_t N>
const RegisterInfo* FindRegisterRow(const RegisterInfo (&table)[N], std::string_view name)
{
    for (const RegisterInfo& row : table)
        if (name == row.name)
            return &row;
    return nullptr;
}
