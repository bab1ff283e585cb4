/*
 * Logs each request of three bytes or more, then lets the injected faults decide between silence,
 * an error reply and the register table's own answer. One mutex guards the table, the faults and
 * the log, so tests can inspect them while another thread sends requests. Faults last until
 * ClearFaults, and the log grows until ClearRequests.
 */
#include "tests/sim/ZephraDome.h"

#include "platform/CString.h"

namespace sim {

namespace {

constexpr std::uint8_t kWrite = 0x02;
constexpr std::uint8_t kError = 0x6F;
constexpr std::uint8_t kEventType = 0x70;

// Register and value both go high byte first: register 0x0123 with value -2 becomes 01 23, the
// type, FF FE.
ZephraDome::Bytes wordMessage(int reg, std::uint8_t type, int value)
{
    return {std::uint8_t(reg >> 8), std::uint8_t(reg), type, std::uint8_t(value >> 8), std::uint8_t(value)};
}

} // namespace

ZephraDome::ZephraDome() { m_loaded = m_table.LoadFamily(kFamily, &m_loadError); }

// Needs no lock, as both members are set only in the constructor.
bool ZephraDome::Loaded(std::string* error) const
{
    if (error)
        *error = m_loadError;
    return m_loaded;
}

bool ZephraDome::Handle(int group, const std::uint8_t* request, int length, Bytes& reply)
{
    std::lock_guard lock(m_mutex);
    if (length < 3)
        return false;
    // Logged before the faults are looked at, so Requests and Writes also show what was muted or
    // refused.
    m_requests.emplace_back(group, Bytes(request, request + length));
    const Key key{group, (request[0] << 8) | request[1]};
    // Silence is checked first: a register both muted and refused gets no reply.
    if (m_silent || m_muted.count(key))
        return false;
    // Returns before the table sees the request, so a refused write changes no value.
    if (m_refuseAll || m_refused.count(key)) {
        reply = wordMessage(key.second, kError, kErrorRefused);
        return true;
    }
    reply = m_table.Execute(group, request, length);
    return !reply.empty();
}

int ZephraDome::Value(int group, int reg) const
{
    std::lock_guard lock(m_mutex);
    const int word = m_table.Word(group, reg);
    // A stored 0xFFFF also reads as -1, the same as a missing register.
    return word < 0 ? -1 : int(std::int16_t(word));
}

void ZephraDome::SetValue(int group, int reg, int value)
{
    std::lock_guard lock(m_mutex);
    m_table.Set(group, reg, RegisterValue::FromWord(value));
}

std::string ZephraDome::Text(int group, int reg) const
{
    std::lock_guard lock(m_mutex);
    RegisterValue value;
    if (!m_table.Get(group, reg, value))
        return {};
    return CString::FromUtf16BE(value.data.data(), int(value.data.size())).str();
}

void ZephraDome::SetText(int group, int reg, const std::string& utf8)
{
    std::lock_guard lock(m_mutex);
    m_table.Set(group, reg, RegisterValue::FromText(utf8));
}

void ZephraDome::Refuse(int group, int reg)
{
    std::lock_guard lock(m_mutex);
    m_refused.insert({group, reg});
}

void ZephraDome::RefuseAll()
{
    std::lock_guard lock(m_mutex);
    m_refuseAll = true;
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

// Table values and the request log stay as they are.
void ZephraDome::ClearFaults()
{
    std::lock_guard lock(m_mutex);
    m_refused.clear();
    m_muted.clear();
    m_refuseAll = false;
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
    // Only messages of exactly five bytes count: register, type and one word. Value bytes FF FE
    // are listed as -2.
    for (const auto& [g, bytes] : m_requests)
        if (g == group && bytes.size() == 5 && ((bytes[0] << 8) | bytes[1]) == reg && bytes[2] == kWrite)
            values.push_back(std::int16_t((bytes[3] << 8) | bytes[4]));
    return values;
}

void ZephraDome::ClearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

// Only builds the bytes; the table keeps its value, so a later read shows the change only after
// SetValue.
ZephraDome::Bytes ZephraDome::Event(int reg, int value) { return wordMessage(reg, kEventType, value); }

} // namespace sim
