// The byte streams of the configuration and migration files. Every value goes in and out one field
// at a time with an explicit width and byte order (32-bit little-endian signed integers, fixed-size
// 8-bit byte runs), never as a copy of an in-memory structure, so the file layout does not depend
// on the compiler's padding or the machine's byte order.
//
// A reader never reads past the end of its data: a read that would is refused, fills nothing and
// marks the stream failed, so a file cut short is recognised instead of loading zeros.
#pragma once

#include "platform/CString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CConfigFileWriter
{
public:
    void Int(std::int32_t value);
    void Ints(const std::int32_t* values, int count);
    // count bytes as they stand.
    void Bytes(const void* data, std::size_t count);
    void Zeros(std::size_t count);

    const std::vector<unsigned char>& Data() const { return m_data; }
    std::size_t Size() const { return m_data.size(); }

    // The same calls as the reader's, so that one field list serves both directions.
    static constexpr bool kReading = false;
    void Field(std::int32_t& value) { Int(value); }
    template <std::size_t N>
    void Field(std::int32_t (&values)[N])
    {
        Ints(values, int(N));
    }
    void Fields(std::int32_t* values, int count) { Ints(values, count); }
    void Raw(void* data, std::size_t count) { Bytes(data, count); }
    // Bytes the file holds that carry nothing: written as zeros.
    void Gap(std::size_t count) { Zeros(count); }
    bool Ok() const { return true; }

private:
    std::vector<unsigned char> m_data;
};

class CConfigFileReader
{
public:
    CConfigFileReader(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}

    // Each returns false (and leaves the target as it was) when the data ends early or the stream
    // has already failed.
    bool Int(std::int32_t& value);
    bool Ints(std::int32_t* values, int count);
    bool Bytes(void* target, std::size_t count);
    bool Skip(std::size_t count);

    // The same calls as the writer's, so that one field list serves both directions.
    static constexpr bool kReading = true;
    void Field(std::int32_t& value) { Int(value); }
    template <std::size_t N>
    void Field(std::int32_t (&values)[N])
    {
        Ints(values, int(N));
    }
    void Fields(std::int32_t* values, int count) { Ints(values, count); }
    void Raw(void* target, std::size_t count) { Bytes(target, count); }
    // Bytes the file holds that carry nothing: skipped.
    void Gap(std::size_t count) { Skip(count); }

    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_size - m_pos; }
    bool Ok() const { return !m_failed; }
    // Marks the stream failed with a reason (the first reason is kept).
    void Fail(const CString& reason);
    const CString& Error() const { return m_error; }

private:
    bool take(std::size_t count);

    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_failed = false;
    CString m_error;
};

namespace configfile {

// Texts are Windows-1252 bytes in the image as in the file, so a block's text fields are written
// as they stand. After a block was read each text field is bounded: everything after its first
// zero is cleared and its last byte is the terminator, so a damaged or foreign file never leaves
// a text longer than its field allows.
void TerminateTextField(char* field, std::size_t size);

template <std::size_t N>
void TerminateText(char (&field)[N])
{
    TerminateTextField(field, N);
}

} // namespace configfile
