#include "tests/sim/ZephraDome.h"

#include "platform/CString.h"

namespace sim {

namespace {

constexpr std::uint8_t kRead = 0x01;
constexpr std::uint8_t kWrite = 0x02;
constexpr std::uint8_t kError = 0x6F;
constexpr std::uint8_t kEventType = 0x70;

ZephraDome::Bytes wordReply(int reg, std::uint8_t status, int value)
{
    return {std::uint8_t(reg >> 8), std::uint8_t(reg), status, std::uint8_t(value >> 8), std::uint8_t(value)};
}

ZephraDome::Bytes errorReply(int reg, int code) { return wordReply(reg, kError, code); }

} // namespace

std::vector<ZephraDome::Register> ZephraDome::WordRegisters()
{
    std::vector<Register> regs = {
        // Camera and lens (group 0x40).
        {0x40, 0x191, 1}, {0x40, 0x130, 2}, {0x40, 0x132, 5}, {0x40, 0x1E0, 7}, {0x40, 0x1A0, 1},
        {0x40, 0x1A1, 3}, {0x40, 0x110, 0}, {0x40, 0x111, 100}, {0x40, 0x140, 1}, {0x40, 0x141, 25},
        {0x40, 0x142, 1}, {0x40, 0x120, 0}, {0x40, 0x150, 1}, {0x40, 0x1F0, 1}, {0x40, 0x1B0, 1},
        {0x40, 0x1B2, 9}, {0x40, 0x1B3, 4}, {0x40, 0x1F2, 3}, {0x40, 0x1D0, 0}, {0x40, 0x1F3, 1},
        {0x40, 0x1B4, 1},
        // Pan, tilt, zoom (group 0x60).
        {0x60, 0x121, 2}, {0x60, 0x122, 1}, {0x60, 0x102, 40}, {0x60, 0x131, 5}, {0x60, 0x116, 6},
        {0x60, 0x140, 1}, {0x60, 0x141, 15}, {0x60, 0x111, 0}, {0x60, 0xA00, 1}, {0x60, 0xA03, 0},
        {0x60, 0xA02, 20},
        // On-screen display and system (group 0x20).
        {0x20, 0x195, 1}, {0x20, 0x196, 0}, {0x20, 0x197, 2}, {0x20, 0x193, 1}, {0x20, 0x198, 3},
        {0x20, 0x160, 4711}, {0x20, 0x1F0, 7}, {0x20, 0x1D1, 3},
        // Identity.
        {0x20, 0x100, kHardwareCode}, {0x20, 0x110, kFirmware}, {0x20, 0x002, 0},
        // Alarm output, periods (group 0xA0).
        {0xA0, 0x800, 0}, {0xA0, 0x802, 10}, {0xA0, 0x1000, 30},
    };
    // Alarm inputs: state, setting, go-to shot, OSD, transmit, track, trigger flag.
    for (int i = 0; i < 4; ++i) {
        const int base = 0x100 + 16 * i;
        regs.push_back({0xA0, base + 0, 0});
        regs.push_back({0xA0, base + 1, i % 2});
        regs.push_back({0xA0, base + 3, 10 + i});
        regs.push_back({0xA0, base + 4, 0});
        regs.push_back({0xA0, base + 5, 1});
        regs.push_back({0xA0, base + 6, i == 2 ? 1 : 0});
        regs.push_back({0xA0, base + 7, i == 1 ? 1 : 0});
    }
    for (int i = 0; i < 99; ++i)
        regs.push_back({0x60, 0x2000 + 16 * i + 0x0B, i % 3 == 0 ? 1 : 0});
    for (int i = 0; i < 16; ++i)
        regs.push_back({0x60, 0x3000 + 16 * i + 1, i % 2});
    return regs;
}

std::vector<std::pair<int, int>> ZephraDome::TextRegisters()
{
    std::vector<std::pair<int, int>> regs;
    for (int i = 0; i < 99; ++i)
        regs.emplace_back(0x60, 0x2000 + 16 * i + 2);
    for (int i = 0; i < 16; ++i)
        regs.emplace_back(0x60, 0x3000 + 16 * i + 2);
    return regs;
}

ZephraDome::ZephraDome()
{
    for (const Register& r : WordRegisters())
        m_words[{r.group, r.reg}] = r.value;
    for (const auto& [group, reg] : TextRegisters()) {
        const bool scene = reg < 0x3000;
        const int index = ((reg & 0x0FF0) >> 4) + 1;
        m_texts[{group, reg}] = (scene ? "Scene " : "Sector ") + std::to_string(index);
    }
}

bool ZephraDome::Handle(int group, const std::uint8_t* request, int length, Bytes& reply)
{
    std::lock_guard lock(m_mutex);
    if (length < 3)
        return false;
    m_requests.emplace_back(group, Bytes(request, request + length));
    if (m_silent)
        return false;
    const int reg = (request[0] << 8) | request[1];
    const int type = request[2];
    const Key key{group, reg};
    if (m_muted.count(key))
        return false;
    if (m_refused.count(key)) {
        reply = errorReply(reg, kErrorRefused);
        return true;
    }
    const bool isText = m_texts.count(key) != 0;
    const bool isWord = m_words.count(key) != 0;
    if (!isText && !isWord) {
        // Commands the dome carries out without a word to say (motion, lens, auxiliary, loader).
        if (type >= 0x80)
            return false;
        reply = errorReply(reg, kErrorUnknownRegister);
        return true;
    }
    if (type == kRead) {
        if (isText) {
            const std::vector<BYTE> utf16 = CString(m_texts[key].c_str()).ToUtf16BE();
            reply = {std::uint8_t(reg >> 8), std::uint8_t(reg), kWrite};
            reply.insert(reply.end(), utf16.begin(), utf16.end());
        } else {
            reply = wordReply(reg, kWrite, m_words[key]);
        }
        return true;
    }
    if (type == kWrite) {
        if (isText) {
            m_texts[key] = CString::FromUtf16BE(request + 3, length - 3).c_str();
            reply = wordReply(reg, kWrite, 0);
            return true;
        }
        if (length < 5) {
            reply = errorReply(reg, kErrorRefused);
            return true;
        }
        m_words[key] = std::int16_t((request[3] << 8) | request[4]);
        reply = wordReply(reg, kWrite, m_words[key]);
        return true;
    }
    // Commands on a settings register (the menu on 0x190) take no answer.
    return false;
}

int ZephraDome::Value(int group, int reg) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_words.find({group, reg});
    return it == m_words.end() ? -1 : it->second;
}

void ZephraDome::SetValue(int group, int reg, int value)
{
    std::lock_guard lock(m_mutex);
    m_words[{group, reg}] = value;
}

std::string ZephraDome::Text(int group, int reg) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_texts.find({group, reg});
    return it == m_texts.end() ? std::string() : it->second;
}

void ZephraDome::SetText(int group, int reg, const std::string& utf8)
{
    std::lock_guard lock(m_mutex);
    m_texts[{group, reg}] = utf8;
}

bool ZephraDome::Has(int group, int reg) const
{
    std::lock_guard lock(m_mutex);
    return m_words.count({group, reg}) || m_texts.count({group, reg});
}

void ZephraDome::Refuse(int group, int reg)
{
    std::lock_guard lock(m_mutex);
    m_refused.insert({group, reg});
}

void ZephraDome::Mute(int group, int reg)
{
    std::lock_guard lock(m_mutex);
    m_muted.insert({group, reg});
}

void ZephraDome::SetSilent(bool silent)
{
    std::lock_guard lock(m_mutex);
    m_silent = silent;
}

void ZephraDome::ClearFaults()
{
    std::lock_guard lock(m_mutex);
    m_refused.clear();
    m_muted.clear();
    m_silent = false;
}

std::vector<std::pair<int, ZephraDome::Bytes>> ZephraDome::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<int> ZephraDome::Writes(int group, int reg) const
{
    std::lock_guard lock(m_mutex);
    std::vector<int> values;
    for (const auto& [g, bytes] : m_requests)
        if (g == group && bytes.size() >= 5 && ((bytes[0] << 8) | bytes[1]) == reg && bytes[2] == kWrite)
            values.push_back(std::int16_t((bytes[3] << 8) | bytes[4]));
    return values;
}

void ZephraDome::ClearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

ZephraDome::Bytes ZephraDome::Event(int reg, int value) { return wordReply(reg, kEventType, value); }

} // namespace sim
