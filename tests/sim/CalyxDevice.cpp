/*
 * Answers register requests as a Calyx dome would, keeping numbers and texts under a key of group,
 * register and camera mode. The adapter's settings table is expanded once into a map that tells
 * which registers exist, which are kept per mode and which hold text. Handle works through its
 * cases in a fixed order: refused registers, loader status and address, commands, the mode select,
 * texts and finally plain numbers. Tests preset or inspect the same maps through the public
 * accessors, under the same mutex.
 */
#include "tests/sim/CalyxDevice.h"

#include "adapters/CalyxAdapter.h"
#include "tests/sim/IdentityRegisters.h"

#include <cstring>

namespace sim {

namespace {

constexpr int kSystem = 0x20;
constexpr int kCamera = 0x40;
constexpr int kMotion = 0x80;

// What a register of the table holds.
struct Kind
{
    bool perMode = false;  // kept per camera mode (behind the mode select of its group)
    bool text = false;
};
using Registers = std::map<std::pair<int, int>, Kind>;

// Every register the Calyx settings table names, by the shape of its row.
struct Adder
{
    Registers& out;

    // A register named by several rows keeps the kind of the last one.
    void add(int group, int reg, bool perMode, bool text = false) { out[{group, reg}] = Kind{perMode, text}; }
    // Repeated blocks lie 16 registers apart: for a first register of 0x200, index 2 gives 0x220.
    template <class F> void each(int count, int reg, F f)
    {
        for (int index = 0; index < count; ++index)
            f(reg + 16 * index);
    }
    // A rectangle takes four consecutive registers, one for each edge.
    void four(int group, int reg, bool perMode)
    {
        for (int edge = 0; edge < 4; ++edge)
            add(group, reg + edge, perMode);
    }

    // From here on the method names are the shape words of the settings table, because the row
    // macro turns each shape into a call. A new shape in the table needs a method of the same name
    // here, or this file does not compile.
    void Mode(int group, int reg) { add(group, reg, true); }
    void ModeReg(int group, int reg) { Mode(group, reg); }
    void Common(int group, int reg) { add(group, reg, false); }
    void Reg(int group, int reg) { Common(group, reg); }
    void GetReg(int group, int reg) { Common(group, reg); }
    void SetReg(int group, int reg) { Common(group, reg); }
    void ModeText(int group, int reg) { add(group, reg, true, true); }
    void Text(int group, int reg) { add(group, reg, false, true); }
    void Area(int group, int reg) { four(group, reg, true); }
    void AreaValue(int group, int reg) { each(kCalyxRowAreas, reg, [&](int r) { add(group, r, true); }); }
    void AreaReg(int group, int reg) { AreaValue(group, reg); }
    void AreaRect(int group, int reg) { each(kCalyxRowAreas, reg, [&](int r) { four(group, r, true); }); }
    // Area texts are shared by all camera modes, unlike the area values and rectangles above.
    void AreaText(int group, int reg) { each(kCalyxRowAreas, reg, [&](int r) { add(group, r, false, true); }); }
    // Mask registers are not kept per mode, so the mode select has no effect on them.
    void MaskValue(int group, int reg) { each(kCalyxRowMasks, reg, [&](int r) { add(group, r, false); }); }
    void MaskRect(int group, int reg) { each(kCalyxRowMasks, reg, [&](int r) { four(group, r, false); }); }
};

// Built on the first call and never changed afterwards, so references and pointers into it stay
// valid and reading needs no lock.
const Registers& TableRegisters()
{
    static const Registers registers = [] {
        Registers out;
        Adder add{out};
// A row with shape Area becomes add.Area(group, reg); the stem and the remaining columns are
// ignored.
#define VIMCO_SIM_CALYX_ROW(Stem, shape, group, reg, ...) add.shape(group, reg);
        VIMCO_CALYX_SETTINGS(VIMCO_SIM_CALYX_ROW)
#undef VIMCO_SIM_CALYX_ROW
        return out;
    }();
    return registers;
}

// Returns null for a register the table does not name, which callers must check before using the
// kind.
const Kind* KindOf(int group, int reg)
{
    const Registers& registers = TableRegisters();
    const auto it = registers.find({group, reg});
    return it == registers.end() ? nullptr : &it->second;
}

bool IsTextRegister(int group, int reg)
{
    const Kind* kind = KindOf(group, reg);
    return kind && kind->text;
}

} // namespace

CalyxDevice::CalyxDevice()
{
    // An entry under mode 0 is what makes a register known to Handle when the settings table does
    // not name it; without these lines a request for one would get the unknown-register error.
    m_values[{kSystem, 0x100, 0}] = 0x0518;
    m_values[{kSystem, 0x101, 0}] = 0x0518;
    m_values[{kSystem, 0x110, 0}] = 0x0107;
    m_values[{kSystem, 0x170, 0}] = 0;
    // Boot-loader registers: load address, block size and count, loader address, boot request,
    // checksum.
    for (int reg = 0x181; reg <= 0x186; ++reg)
        m_values[{kSystem, reg, 0}] = 0;
}

bool CalyxDevice::IsPerMode(int group, int reg)
{
    const Kind* kind = KindOf(group, reg);
    return kind && kind->perMode;
}

// Reads the selected mode, so the caller must hold the mutex. With mode 3 selected in group 0x40,
// a per-mode register there gets the key {0x40, reg, 3}; any other register gets mode 0.
CalyxDevice::Key CalyxDevice::KeyOf(int group, int reg) const
{
    int mode = 0;
    if (IsPerMode(group, reg)) {
        auto it = m_selected.find(group);
        mode = it == m_selected.end() ? 0 : it->second;
    }
    return {group, reg, mode};
}

// Looks under the mode passed in, not the one currently selected, and gives 0 for a value never
// stored.
int CalyxDevice::Value(int group, int reg, int mode) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_values.find({group, reg, mode});
    return it == m_values.end() ? 0 : it->second;
}

void CalyxDevice::SetValue(int group, int reg, int value, int mode)
{
    std::lock_guard lock(m_mutex);
    m_values[{group, reg, mode}] = value;
}

std::string CalyxDevice::Text(int group, int reg, int mode) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_texts.find({group, reg, mode});
    return it == m_texts.end() ? std::string() : it->second;
}

void CalyxDevice::SetText(int group, int reg, const std::string& text, int mode)
{
    std::lock_guard lock(m_mutex);
    m_texts[{group, reg, mode}] = text;
}

int CalyxDevice::SelectedMode(int group) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_selected.find(group);
    return it == m_selected.end() ? 0 : it->second;
}

// From now on every request to this register gets an error, commands included, as Handle tests
// this first. Nothing takes the refusal back.
void CalyxDevice::RefuseRegister(int group, int reg)
{
    std::lock_guard lock(m_mutex);
    m_refused.insert({group, reg});
}

std::vector<CalyxDevice::Command> CalyxDevice::Commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

// Runs under the lock taken by Handle and must not take it again. Returning false means that the
// message gets no answer.
bool CalyxDevice::HandleModule(const std::uint8_t* data, int count, Bytes& reply)
{
    // The module speaks 7-byte messages; only the unlock opens its parameter channel, and only
    // the queries answer.
    if (count != CCalyxAdapter::kModuleMessageSize)
        return false;
    // The size was checked above, so the comparison stays inside the message. Once unlocked, the
    // channel stays open for the life of the object.
    if (std::memcmp(data, CCalyxAdapter::kCameraModuleUnlock, std::size_t(count)) == 0) {
        m_moduleUnlocked = true;
        return false;
    }
    if (!m_moduleUnlocked) {
        reply = ErrorReply(0x1C0, kErrorLocked);
        return true;
    }
    // A query is answered with its own bytes and only the last one replaced. For the type 0x1234,
    // parameter 0x09 returns 0x12 and parameter 0x0A returns 0x34.
    Bytes answer(data, data + count);
    // Parameter 0x09 is the high byte of the module's firmware type, parameter 0x0A its low byte.
    if (data[2] == 0x01 && data[5] == 0x09)
        answer[6] = std::uint8_t(m_moduleTypeHigh);
    else if (data[2] == 0x01 && data[5] == 0x0A)
        answer[6] = std::uint8_t(m_moduleParameter);
    else {
        // A write to parameter 0x0A replaces the low byte of the type, so a later query returns
        // the new value. It gets no answer, like any unlocked message that is not one of the two
        // queries.
        if (data[2] == 0x02 && data[5] == 0x0A)
            m_moduleParameter = data[6];
        return false;
    }
    reply = DataReply(0x1C0, answer);
    return true;
}

bool CalyxDevice::Handle(int group, const std::uint8_t* request, int length, Bytes& reply)
{
    if (length < 3)
        return false;
    std::lock_guard lock(m_mutex);
    const int reg = (request[0] << 8) | request[1];
    const int type = request[2];
    const std::uint8_t* payload = request + 3;
    const int count = length - 3;
    const int word = count >= 2 ? (payload[0] << 8) | payload[1] : 0;

    if (m_refused.count({group, reg})) {
        reply = ErrorReply(reg, kErrorUnknownRegister);
        return true;
    }
    // Has to come before the general command branch, which would record these status polls as
    // commands and leave them unanswered.
    if (type == 0x82 && group == kSystem && (reg == 0x180 || reg == 0x186)) {
        reply = WordReply(reg, 0);  // the loader is ready, the verify done
        return true;
    }
    if (group == kSystem && reg == 0x181 && type == 0x02 && count == 4) {
        // The address fills four bytes, while the numeric path below would keep only the first
        // two. It is recorded among the commands instead: 00 01 00 00 becomes 65536.
        m_commands.push_back({reg, type, (payload[0] << 24) | (payload[1] << 16) | (payload[2] << 8) | payload[3]});
        reply = WordReply(reg, 0);
        return true;
    }
    if (type >= 0x80) {
        // Commands: keys, aux codes, factory defaults, commits and area commands take no answer;
        // the menu entry is answered like a write.
        if (group == kSystem && reg == 0x1C0)
            return HandleModule(payload, count, reply);
        // Three payload bytes form one number, so 01 02 03 gives 66051; any other length uses the
        // first two bytes, or 0 if there are fewer.
        const int value = count == 3 ? (payload[0] << 16) | (payload[1] << 8) | payload[2] : word;
        m_commands.push_back({reg, type, value});
        if (group == kSystem && reg == 0x190) {
            reply = WordReply(reg, word);
            return true;
        }
        return false;
    }
    if (group == kCamera || group == kMotion) {
        // The mode select is answered here because it is stored apart from the values. It sets the
        // mode for its own group only, and a group never selected reads as mode 0.
        if (reg == 0x10) {
            if (type == 0x02)
                m_selected[group] = word;
            reply = WordReply(reg, m_selected[group]);
            return true;
        }
    }
    if (IsTextRegister(group, reg)) {
        // The key is formed with the mode selected at this moment, so the same register can hold a
        // different text in each mode if its row is per mode.
        const Key key = KeyOf(group, reg);
        if (type == 0x02)
            m_texts[key] = TextOfUtf16(payload, count);
        // A write is confirmed with a zero word and does not echo the text; a read returns the
        // stored text, empty if none was set.
        reply = type == 0x02 ? WordReply(reg, 0) : DataReply(reg, Utf16Text(m_texts[key]));
        return true;
    }
    const Key key = KeyOf(group, reg);
    // A register counts as known if the table names it or a value exists under mode 0. A value
    // preset only under another mode does not make an unlisted register known.
    const bool known = m_values.count({group, reg, 0}) || KindOf(group, reg);
    if (!known) {
        reply = ErrorReply(reg, kErrorUnknownRegister);
        return true;
    }
    // The word is stored as signed 16 bits, so 0xFFF6 is kept as -10 and Value returns it that
    // way.
    if (type == 0x02)
        m_values[key] = std::int16_t(word);
    // Reads and writes share this reply, so a write is answered with the value as stored.
    reply = WordReply(reg, m_values[key]);
    return true;
}

} // namespace sim
