/*
 * Turns 32-bit integers and byte runs into a growing byte vector, and back again. On the reading
 * side each read passes through take(), which measures the whole request against what remains
 * before a byte is copied or the position moves. The first failure stays set, so a caller can run
 * a whole field list and ask Ok() once at the end.
 */
#include "session/ConfigFileStream.h"

#include "platform/DeviceText.h"

#include <cstring>

void CConfigFileWriter::Int(std::int32_t value)
{
    // Shifting the unsigned value keeps negative numbers well defined: -2 becomes 0xFFFFFFFE and
    // is written as FE FF FF FF.
    const auto u = static_cast<std::uint32_t>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(u & 0xFF), static_cast<unsigned char>((u >> 8) & 0xFF),
                                    static_cast<unsigned char>((u >> 16) & 0xFF), static_cast<unsigned char>((u >> 24) & 0xFF)};
    m_data.insert(m_data.end(), bytes, bytes + 4);
}

void CConfigFileWriter::Ints(const std::int32_t* values, int count)
{
    for (int i = 0; i < count; ++i)
        Int(values[i]);
}

void CConfigFileWriter::Bytes(const void* data, std::size_t count)
{
    const auto* p = static_cast<const unsigned char*>(data);
    m_data.insert(m_data.end(), p, p + count);
}

void CConfigFileWriter::Zeros(std::size_t count) { m_data.insert(m_data.end(), count, 0); }

bool CConfigFileReader::take(std::size_t count)
{
    if (m_failed)
        return false;
    // Compares with the remainder instead of adding count to the position, so a huge count cannot
    // wrap round and pass.
    if (count > Remaining()) {
        Fail("the file ends before its settings block does");
        return false;
    }
    return true;
}

namespace {
std::int32_t littleEndian(const unsigned char* p)
{
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                                     (std::uint32_t(p[3]) << 24));
}
} // namespace

bool CConfigFileReader::Int(std::int32_t& value)
{
    if (!take(4))
        return false;
    value = littleEndian(m_data + m_pos);
    m_pos += 4;
    return true;
}

bool CConfigFileReader::Ints(std::int32_t* values, int count)
{
    // Room for all values is checked at once, so a short file leaves the array untouched rather
    // than half filled.
    if (count < 0 || !take(std::size_t(count) * 4))
        return false;
    for (int i = 0; i < count; ++i, m_pos += 4)
        values[i] = littleEndian(m_data + m_pos);
    return true;
}

bool CConfigFileReader::Bytes(void* target, std::size_t count)
{
    if (!take(count))
        return false;
    std::memcpy(target, m_data + m_pos, count);
    m_pos += count;
    return true;
}

bool CConfigFileReader::Skip(std::size_t count)
{
    if (!take(count))
        return false;
    m_pos += count;
    return true;
}

void CConfigFileReader::Fail(const CString& reason)
{
    if (m_failed)
        return;
    m_failed = true;
    m_error = reason.IsEmpty() ? CString("the file is damaged") : reason;
}

namespace configfile {

void TerminateTextField(char* field, std::size_t size) { devicetext::Terminate(field, size); }

} // namespace configfile
