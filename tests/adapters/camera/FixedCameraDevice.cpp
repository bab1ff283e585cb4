/*
 * Puts a lock and a request log around the simulated register table. Requests from the queue come
 * in through Handle, which logs and executes them, while the helpers look at or change the table
 * directly and leave no log entry. Reads of per-mode registers switch the mode for a moment and
 * put it back, all under the same lock.
 */
#include "FixedCameraDevice.h"

#include "platform/CString.h"

#include <stdexcept>

CFixedCameraDevice::CFixedCameraDevice()
{
    std::string error;
    if (!m_table.LoadFamily("fixedcam", &error))
        throw std::runtime_error(error);
}

bool CFixedCameraDevice::Handle(int group, const BYTE* request, int length, std::vector<BYTE>& reply)
{
    std::lock_guard lock(m_mutex);
    // Logged before execution, so requests that are refused or get no reply are counted as well.
    m_log.push_back({group, std::vector<BYTE>(request, request + length)});
    reply = m_table.Execute(group, request, length);
    return !reply.empty();
}

// The caller must already hold m_mutex; the mutex is not recursive, so locking here again would
// deadlock.
template <class F> auto CFixedCameraDevice::inMode(int group, int mode, F f)
{
    // Look through the mode select without leaving a trace of it (group: the one whose selection
    // addresses the register).
    const int before = m_table.Mode(group);
    const BYTE select[5] = {0x00, 0x10, 0x02, BYTE(mode >> 8), BYTE(mode)};
    if (m_table.HasModes(group))
        m_table.Execute(group, select, 5);
    // The result is taken before the old mode is restored, since f reads whatever mode is
    // selected.
    auto result = f();
    const BYTE restore[5] = {0x00, 0x10, 0x02, BYTE(before >> 8), BYTE(before)};
    if (m_table.HasModes(group))
        m_table.Execute(group, restore, 5);
    return result;
}

int CFixedCameraDevice::Value(int group, int reg, int mode)
{
    std::lock_guard lock(m_mutex);
    const int word = inMode(m_table.ModeGroupOf(group, reg), mode, [&] { return m_table.Word(group, reg); });
    // A negative word is passed on as it is; otherwise the 16 bits are read as signed, so 0xFFFB
    // becomes -5.
    return word < 0 ? word : int(std::int16_t(word));
}

std::string CFixedCameraDevice::Text(int group, int reg, int mode)
{
    std::lock_guard lock(m_mutex);
    sim::RegisterValue value;
    if (!inMode(m_table.ModeGroupOf(group, reg), mode, [&] { return m_table.Get(group, reg, value); }))
        return {};
    return CString::FromUtf16BE(value.data.data(), int(value.data.size())).str();
}

void CFixedCameraDevice::SetText(int group, int reg, const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_table.Set(group, reg, sim::RegisterValue::FromText(text));
}

int CFixedCameraDevice::Count(int group, int reg, int type) const
{
    std::lock_guard lock(m_mutex);
    int count = 0;
    // The size check keeps requests shorter than a header from being indexed.
    for (const Executed& e : m_log)
        if (e.group == group && e.request.size() >= 3 && ((e.request[0] << 8) | e.request[1]) == reg &&
            e.request[2] == type)
            ++count;
    return count;
}

void CFixedCameraDevice::RefuseRegister(int group, int reg, int mode)
{
    std::lock_guard lock(m_mutex);
    // The error is stored as the register's value, replacing what was there.
    m_table.Set(group, reg, sim::RegisterValue::FromError(kErrorRefused), mode);
}

std::vector<BYTE> CFixedCameraDevice::Event(int reg, int value)
{
    // Event(0x230, 7) gives 02 30 70 00 07.
    return {BYTE(reg >> 8), BYTE(reg), 0x70, BYTE(value >> 8), BYTE(value)};
}
