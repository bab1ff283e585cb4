/*
 * Moves narrow text, wide text and integers between memory, setting streams and plain text. Each
 * Read fills a local first and copies it only when the stream is still good, so a failed read
 * keeps the old value. Integers go through Parse from both a stream and SetFromText, so both
 * routes accept the same texts.
 */
#include "SettingValues.h"

#include "SettingStreams.h"

#include <QString>

#include <cerrno>
#include <cstdlib>
#include <climits>

void ZRV_StringSettingValue::Write(ZRV_SettingOutputStream& out) const { out.WriteString(m_value); }

void ZRV_StringSettingValue::Read(ZRV_SettingInputStream& in)
{
    CString text;
    in.ReadString(text);
    if (in.IsGood())
        m_value = text;
}

BOOL ZRV_StringSettingValue::SetFromText(const CString& text, const CString& extra)
{
    m_value = text;
    m_strText = extra;
    return TRUE;
}

void ZRV_WideStringSettingValue::Write(ZRV_SettingOutputStream& out) const { out.WriteWideString(m_value); }

void ZRV_WideStringSettingValue::Read(ZRV_SettingInputStream& in)
{
    std::u16string text;
    in.ReadWideString(text);
    if (in.IsGood())
        m_value = text;
}

BOOL ZRV_WideStringSettingValue::SetFromText(const CString& text, const CString& extra)
{
    // Malformed UTF-8 turns into replacement characters instead of failing, so this always
    // succeeds.
    m_value = QString::fromUtf8(text.c_str(), text.GetLength()).toStdU16String();
    m_strText = extra;
    return TRUE;
}

CString ZRV_WideStringSettingValue::GetText() const { return CString(QString::fromStdU16String(m_value)); }

void ZRV_IntSettingValue::Write(ZRV_SettingOutputStream& out) const { out.WriteString(GetText()); }

void ZRV_IntSettingValue::Read(ZRV_SettingInputStream& in)
{
    CString text;
    in.ReadString(text);
    if (!in.IsGood())
        return;
    int value = 0;
    if (!Parse(text, value)) {
        // The string itself arrived intact, so the stream stays good until it is told that the
        // number is bad.
        in.SetFail();
        return;
    }
    m_value = value;
}

BOOL ZRV_IntSettingValue::SetFromText(const CString& text, const CString& extra)
{
    int value = 0;
    if (!Parse(text, value))
        return FALSE;
    m_value = value;
    m_strText = extra;
    return TRUE;
}

CString ZRV_IntSettingValue::GetText() const
{
    CString s;
    s.Format("%d", m_value);
    return s;
}

bool ZRV_IntSettingValue::Parse(const CString& text, int& value)
{
    const char* s = text.c_str();
    // strtoll would skip leading blanks, so " 5" has to be refused here.
    if (!*s || !(*s == '-' || *s == '+' || (*s >= '0' && *s <= '9')))
        return false;
    // strtoll sets errno on overflow but never clears it; an old error would refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s, &end, 10);
    // "12x" stops at the x and "-" converts nothing; 2147483648 fits long long but exceeds
    // INT_MAX.
    if (errno != 0 || *end != '\0' || end == s || v < INT_MIN || v > INT_MAX)
        return false;
    value = int(v);
    return true;
}
