// CString: the program's text type for what the screen shows and the user types (UTF-8). Device
// and file texts stay Windows-1252 bytes in their fields; platform/DeviceText.h converts.
#pragma once

#include "Types.h"

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

class QString;

class CString
{
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    CString(const char* s, int len) : m_s(s ? std::string(s, std::size_t(len < 0 ? 0 : len)) : std::string()) {}
    CString(std::string s) : m_s(std::move(s)) {}
    CString(std::string_view s) : m_s(s) {}
    CString(char ch, int count = 1) : m_s(std::size_t(count < 0 ? 0 : count), ch) {}
    CString(const QString& s);

    // Length in bytes of the UTF-8 text.
    int GetLength() const { return int(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    char GetAt(int i) const { return (i >= 0 && i < GetLength()) ? m_s[std::size_t(i)] : '\0'; }
    void SetAt(int i, char ch)
    {
        if (i >= 0 && i < GetLength())
            m_s[std::size_t(i)] = ch;
    }
    char operator[](int i) const { return GetAt(i); }

    operator const char*() const { return m_s.c_str(); }
    const char* c_str() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }
    std::string& str() { return m_s; }
    QString ToQString() const;
    static CString FromQString(const QString& s);

    CString& operator=(const char* s)
    {
        m_s = s ? s : "";
        return *this;
    }
    CString& operator+=(const CString& s)
    {
        m_s += s.m_s;
        return *this;
    }
    CString& operator+=(const char* s)
    {
        if (s)
            m_s += s;
        return *this;
    }
    CString& operator+=(char ch)
    {
        m_s += ch;
        return *this;
    }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_s + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString(std::string(a ? a : "") + b.m_s); }
    friend CString operator+(const CString& a, char b) { return CString(a.m_s + b); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_s != b.m_s; }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }

    int Compare(const char* s) const;
    // Case-insensitive for ASCII letters, as the program's keys and file names need.
    int CompareNoCase(const char* s) const;

    // printf-style formatting; %s takes const char* (a CString converts implicitly).
    void Format(const char* fmt, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void FormatV(const char* fmt, va_list args);
    void AppendFormat(const char* fmt, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;
    int Replace(const char* from, const char* to);
    int Replace(char from, char to);
    int Remove(char ch);
    int Insert(int index, const char* s);
    int Delete(int index, int count = 1);
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim();
    CString& TrimLeft(char ch);
    CString& TrimRight(char ch);
    CString& MakeUpper();
    CString& MakeLower();
    CString SpanExcluding(const char* set) const;

    // Direct buffer access in MFC style: the buffer holds at least minLength bytes plus the NUL.
    char* GetBuffer(int minLength = 0);
    void ReleaseBuffer(int newLength = -1);

    // Boundary conversions.
    // Replaces the text with the string-table text of an id; FALSE (and an empty text) when the
    // id is unknown.
    BOOL LoadString(UINT id);

    static CString FromUtf16BE(const BYTE* data, int byteCount);
    std::vector<BYTE> ToUtf16BE() const;
    static CString FromWindows1252(const char* data, int byteCount);
    // Characters that Windows-1252 cannot hold become '?'.
    std::string ToWindows1252() const;

private:
    std::string m_s;
};

using CStringArray = std::vector<CString>;

// Text of a string-table id (empty when the id is unknown). The resource layer installs the
// table; until then this gives empty texts.
CString LoadStringById(UINT id);
using StringTableLookup = bool (*)(UINT id, CString& out);
void SetStringTableLookup(StringTableLookup lookup);
