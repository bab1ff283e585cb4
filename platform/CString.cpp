/*
 * Implements the text type over one std::string of UTF-8 bytes, so positions, counts and lengths
 * are bytes, not characters. The substring methods clamp their arguments to the text, and the
 * searches answer -1 when nothing is found. UTF-16 conversions pass through QString, while the
 * Windows-1252 ones go through devicetext. String-table texts come from a lookup function shared
 * by the whole program, which the first load requests if none is installed yet.
 */
#include "CString.h"

#include "DeviceText.h"

#include <QString>

void EnsureProgramResources(); // platform/res/Resources.h

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>

CString::CString(const QString& s) : m_s(s.toStdString()) {}

QString CString::ToQString() const { return QString::fromStdString(m_s); }

CString CString::FromQString(const QString& s) { return CString(s.toStdString()); }

int CString::Compare(const char* s) const { return std::strcmp(m_s.c_str(), s ? s : ""); }

int CString::CompareNoCase(const char* s) const
{
    const char* a = m_s.c_str();
    const char* b = s ? s : "";
    for (;; ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        // Stops at the first difference or at the common end. A shorter text meets the other's
        // letter with its NUL: "ab" against "abc" gives 0 - 99, so it sorts first.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

void CString::FormatV(const char* fmt, va_list args)
{
    va_list copy;
    // A va_list can be walked only once, so the measuring pass uses a copy and the writing pass
    // the original.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) {
        m_s.clear();
        return;
    }
    // The extra byte takes the NUL that vsnprintf writes, and the resize drops it again. Building
    // in a separate string also lets an argument point into this text, which is replaced only
    // after formatting.
    std::string out(std::size_t(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(std::size_t(n));
    m_s = std::move(out);
}

void CString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormat(const char* fmt, ...)
{
    // Formatted apart and then appended, so arguments that point into this text stay valid while
    // they are read.
    CString more;
    va_list args;
    va_start(args, fmt);
    more.FormatV(fmt, args);
    va_end(args);
    m_s += more.m_s;
}

CString CString::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_s.substr(0, std::size_t(count)));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_s.substr(m_s.size() - std::size_t(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    // The count is limited to what remains after the clamped start: Mid(4, 5) of "abcdef" gives
    // "ef", and a start past the end gives an empty text.
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_s.substr(std::size_t(first), std::size_t(count)));
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const auto pos = m_s.find(ch, std::size_t(start));
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::Find(const char* sub, int start) const
{
    // A start equal to the length is allowed here, unlike in the character search: an empty sub is
    // found at that position.
    if (start < 0 || start > GetLength() || !sub)
        return -1;
    const auto pos = m_s.find(sub, std::size_t(start));
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::ReverseFind(char ch) const
{
    const auto pos = m_s.rfind(ch);
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::FindOneOf(const char* set) const
{
    const auto pos = m_s.find_first_of(set ? set : "");
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::Replace(const char* from, const char* to)
{
    if (!from || !*from)
        return 0;
    // Copied first, because either argument may point into this text, whose buffer the loop
    // changes.
    const std::string f(from), t(to ? to : "");
    int count = 0;
    std::size_t pos = 0;
    while ((pos = m_s.find(f, pos)) != std::string::npos) {
        m_s.replace(pos, f.size(), t);
        // Continues behind the inserted text, so a replacement that contains the searched text is
        // not replaced again: "a" to "aa" in "aa" gives "aaaa" and a count of 2, and the loop
        // ends.
        pos += t.size();
        ++count;
    }
    return count;
}

int CString::Replace(char from, char to)
{
    int count = 0;
    for (char& c : m_s)
        if (c == from) {
            c = to;
            ++count;
        }
    return count;
}

int CString::Remove(char ch)
{
    const auto before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return int(before - m_s.size());
}

int CString::Insert(int index, const char* s)
{
    index = std::clamp(index, 0, GetLength());
    m_s.insert(std::size_t(index), s ? s : "");
    // The result is the new length, not the position of the insertion.
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // A count beyond the end removes the rest: Delete(1, 100) on "abc" leaves "a" and returns 1.
    // An index outside the text changes nothing.
    if (index >= 0 && index < GetLength() && count > 0)
        m_s.erase(std::size_t(index), std::size_t(count));
    return GetLength();
}

CString& CString::TrimLeft()
{
    std::size_t i = 0;
    // The cast matters where char is signed: bytes of non-ASCII UTF-8 characters would be
    // negative, which isspace does not accept.
    while (i < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[i])))
        ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_s.empty() && std::isspace(static_cast<unsigned char>(m_s.back())))
        m_s.pop_back();
    return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft(char ch)
{
    std::size_t i = 0;
    while (i < m_s.size() && m_s[i] == ch)
        ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimRight(char ch)
{
    while (!m_s.empty() && m_s.back() == ch)
        m_s.pop_back();
    return *this;
}

CString& CString::MakeUpper()
{
    // Converts byte by byte, so in the "C" locale only ASCII letters change and multi-byte
    // characters keep their bytes.
    for (char& c : m_s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return *this;
}

CString CString::SpanExcluding(const char* set) const
{
    const auto pos = m_s.find_first_of(set ? set : "");
    // When no character of the set occurs, the whole text is the result.
    return pos == std::string::npos ? *this : CString(m_s.substr(0, pos));
}

char* CString::GetBuffer(int minLength)
{
    // Grows the text itself with NULs and never shortens it, so GetLength counts the padding until
    // ReleaseBuffer sets the real length. The pointer holds only until the text is next changed.
    if (minLength > GetLength())
        m_s.resize(std::size_t(minLength), '\0');
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means up to the first NUL: after GetBuffer(100) on an empty text and
    // writing "abc", the length becomes 3.
    if (newLength < 0)
        newLength = int(std::strlen(m_s.c_str()));
    // The cap means this call can shorten the text but not lengthen it.
    m_s.resize(std::size_t(std::min(newLength, GetLength())));
}

CString CString::FromUtf16BE(const BYTE* data, int byteCount)
{
    if (!data || byteCount < 2)
        return CString();
    std::u16string units;
    units.reserve(std::size_t(byteCount / 2));
    // Takes whole pairs, high byte first, so 0x20 0xAC becomes 0x20AC and an odd last byte is
    // ignored. A zero unit ends the text, as in a padded field.
    for (int i = 0; i + 1 < byteCount; i += 2) {
        const char16_t u = char16_t((data[i] << 8) | data[i + 1]);
        if (u == 0)
            break;
        units.push_back(u);
    }
    return CString(QString::fromUtf16(units.data(), qsizetype(units.size())));
}

std::vector<BYTE> CString::ToUtf16BE() const
{
    const QString q = ToQString();
    std::vector<BYTE> out;
    out.reserve(std::size_t(q.size()) * 2);
    // Walks UTF-16 units, so a character beyond 0xFFFF yields a surrogate pair, four bytes. No
    // terminator is added.
    for (QChar c : q) {
        out.push_back(BYTE(c.unicode() >> 8));
        out.push_back(BYTE(c.unicode() & 0xFF));
    }
    return out;
}

CString CString::FromWindows1252(const char* data, int byteCount)
{
    return devicetext::Show(data, std::size_t(byteCount < 0 ? 0 : byteCount));
}

std::string CString::ToWindows1252() const
{
    // The wire's conversion: what has no byte keeps a '?' in its place.
    const std::vector<BYTE> wire = ToUtf16BE();
    return devicetext::FromWire(wire.data(), int(wire.size()));
}

namespace {
std::atomic<StringTableLookup> g_lookup{nullptr};
}

BOOL CString::LoadString(UINT id)
{
    *this = LoadStringById(id);
    // Judged by the text alone: an id whose text is empty also gives FALSE.
    return !m_s.empty();
}

void SetStringTableLookup(StringTableLookup lookup) { g_lookup.store(lookup); }

CString LoadStringById(UINT id)
{
    CString out;
    if (!g_lookup.load())
        EnsureProgramResources(); // installs the lookup of the resource chain
    // Read again, since the call above may have installed the lookup; if there is still none, the
    // text stays empty.
    if (auto f = g_lookup.load())
        f(id, out);
    return out;
}
