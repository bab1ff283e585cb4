/*
 * Converts between the single-byte text held in device fields, the CString shown or typed, and the
 * two-byte wire form. CharOfByte and ByteOfChar carry the mapping, and the conversions go through
 * them one character at a time. FieldBytes decides where a text ends, and Show, Store and
 * Terminate all rely on it. Zero ends a text in every form.
 */
#include "platform/DeviceText.h"

#include <QString>

#include <algorithm>
#include <cstring>

namespace devicetext {

namespace {
// Characters of the bytes 0x80..0x9F; 0 where the code page leaves a byte undefined.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::u32string charsOf(const CString& text) { return text.ToQString().toStdU32String(); }

CString textOf(const std::u32string& chars) { return CString(QString::fromStdU32String(chars)); }
} // namespace

char32_t CharOfByte(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0 && kHigh[byte - 0x80])
        return kHigh[byte - 0x80];
    return byte;
}

int ByteOfChar(char32_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch < 0x100))
        return int(ch);
    // 0x20AC matches slot 0 and gives 0x80. Slot 1 is empty, so only the character 0x81 gives
    // 0x81. The character 0x80 gives -1, because its slot belongs to 0x20AC.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] ? kHigh[i] == ch : ch == char32_t(0x80 + i))
            return 0x80 + i;
    return -1;
}

std::string FieldBytes(const char* field, std::size_t size)
{
    if (!field)
        return {};
    std::size_t n = 0;
    while (n < size && field[n] != '\0')
        ++n;
    return std::string(field, n);
}

CString ShowBytes(const std::string& bytes)
{
    std::u32string chars;
    chars.reserve(bytes.size());
    for (char b : bytes) {
        if (b == '\0')
            break;
        chars.push_back(CharOfByte(static_cast<unsigned char>(b)));
    }
    return textOf(chars);
}

CString Show(const char* field, std::size_t size) { return ShowBytes(FieldBytes(field, size)); }

bool FromTyped(const CString& typed, std::string& bytes, CString* refused)
{
    bytes.clear();
    std::string out;
    for (char32_t ch : charsOf(typed)) {
        const int b = ByteOfChar(ch);
        // A zero has a byte, but in a field it would cut the text short, so it is refused like a
        // character without one.
        if (b < 0 || b == 0) {
            if (refused)
                *refused = textOf(std::u32string(1, ch));
            return false;
        }
        out.push_back(char(b));
    }
    bytes = std::move(out);
    return true;
}

CString FirstUnheldCharacter(const CString& typed)
{
    std::string bytes;
    CString refused;
    return FromTyped(typed, bytes, &refused) ? CString() : refused;
}

void Store(char* field, std::size_t size, const std::string& bytes, std::size_t limit, char pad)
{
    if (!field || size == 0)
        return;
    // One byte is kept back for the terminator. With size 8, limit 0, bytes "AB" and a blank as
    // pad, limit becomes 7: two letters, five blanks, and the zero at field[7] left by the memset
    // below.
    if (limit == 0 || limit > size - 1)
        limit = size - 1;
    std::memset(field, 0, size);
    const std::size_t n = std::min(FieldBytes(bytes.data(), bytes.size()).size(), limit);
    std::memcpy(field, bytes.data(), n);
    if (pad != '\0')
        std::memset(field + n, pad, limit - n);
}

void Terminate(char* field, std::size_t size)
{
    if (!field || size == 0)
        return;
    // In a full field n equals size and the memset clears nothing, so the last byte is given up:
    // four bytes "ABCD" become "ABC".
    const std::size_t n = FieldBytes(field, size).size();
    std::memset(field + n, 0, size - n);
    field[size - 1] = '\0';
}

std::vector<BYTE> ToWire(const char* bytes, std::size_t count)
{
    std::vector<BYTE> out;
    out.reserve(count * 2);
    for (std::size_t i = 0; bytes && i < count && bytes[i] != '\0'; ++i) {
        // Byte 0x80 becomes 0x20AC and goes out as 0x20, 0xAC.
        const char32_t ch = CharOfByte(static_cast<unsigned char>(bytes[i]));
        out.push_back(BYTE(ch >> 8));
        out.push_back(BYTE(ch & 0xFF));
    }
    return out;
}

std::string FromWire(const BYTE* data, int byteCount)
{
    std::string out;
    for (int i = 0; data && i + 1 < byteCount; i += 2) {
        char32_t ch = char32_t((data[i] << 8) | data[i + 1]);
        if (ch == 0)
            break;
        // A pair of surrogates is one character: it has no byte either.
        if (ch >= 0xD800 && ch < 0xDC00 && i + 3 < byteCount) {
            const char32_t low = char32_t((data[i + 2] << 8) | data[i + 3]);
            if (low >= 0xDC00 && low < 0xE000)
                i += 2;
        }
        // After a pair, ch still holds the high surrogate, which has no byte, so D83D DE00 yields
        // a single '?'. A surrogate without its partner yields one as well.
        const int b = ByteOfChar(ch);
        out.push_back(b > 0 ? char(b) : '?');
    }
    return out;
}

} // namespace devicetext
