/*
 * Works on dotted names such as "net.proxy.port" and on sorted sets of them, and converts text to
 * and from other forms. Paths are compared by whole components, so "net" is above "net.port" but
 * not above "network"; selecting names by prefix rests on that test. No state is kept between
 * calls: AddAll and RemoveAll change their first argument in place, while the filtering routines
 * build a new set. Error texts and device names come from the platform layer, and failure shows as
 * an empty text or FALSE.
 */
#include "SettingNames.h"

#include "platform/SystemInfo.h"

#include <QString>

#include <cctype>
#include <cstdio>
#include <vector>

namespace ZRV {

namespace {

// The cast comes first because isalnum needs a non-negative value, and the 0x80 limit keeps the
// bytes of UTF-8 sequences out in any locale.
bool isNameChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x80 && std::isalnum(u)) || c == '_' || c == '-';
}

// Splits at each dot and keeps empty parts: "a..b" gives "a", "" and "b". An empty name has no
// components at all, which makes it an ancestor of every path in IsAncestorOrSelf.
std::vector<std::string> components(const CString& name)
{
    std::vector<std::string> out;
    if (name.IsEmpty())
        return out;
    const std::string& s = name.str();
    std::size_t start = 0;
    for (;;) {
        const auto dot = s.find('.', start);
        out.push_back(s.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return out;
}

} // namespace

BOOL IsValidName(const CString& name)
{
    const std::string& s = name.str();
    if (s.empty() || s.size() > std::size_t(kMaxNameLength) || !isNameChar(s[0]))
        return FALSE;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (isNameChar(s[i]))
            continue;
        // A dot passes only when a character other than a dot follows, so "a.b" is valid while
        // "a." and "a..b" are not. The next round checks that character itself.
        if (s[i] == '.' && i + 1 < s.size() && s[i + 1] != '.')
            continue;
        return FALSE;
    }
    return TRUE;
}

CString FirstComponent(const CString& name)
{
    const int dot = name.Find('.');
    return dot < 0 ? name : name.Left(dot);
}

CString RestAfterFirst(const CString& name)
{
    const int dot = name.Find('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString ParentPath(const CString& name)
{
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Left(dot);
}

int ComponentCount(const CString& name)
{
    if (name.IsEmpty())
        return 0;
    int dots = 0;
    for (char c : name.str())
        dots += c == '.';
    return dots + 1;
}

CString RelativePath(const CString& base, const CString& name)
{
    const std::string& b = base.str();
    const std::string& n = name.str();
    // The size test asks for at least one character behind the dot and keeps n[b.size()] in range.
    // With base "net", "net.port" gives "port", while "network" fails at the dot test.
    if (n.size() > b.size() + 1 && n.compare(0, b.size(), b) == 0 && n[b.size()] == '.')
        return CString(n.substr(b.size() + 1));
    return CString();
}

BOOL IsAncestorOrSelf(const CString& a, const CString& b)
{
    if (a == b)
        return TRUE;
    const auto ca = components(a);
    const auto cb = components(b);
    if (cb.size() < ca.size())
        return FALSE;
    for (std::size_t i = 0; i < ca.size(); ++i) {
        if (ca[i] != cb[i])
            return FALSE;
    }
    return TRUE;
}

// Orders by components, so a parent and all that lies under it stay together. Plain text
// comparison puts "a-b" before "a.b"; here "a" is compared with "a-b", and "a.b" comes first.
int ComparePaths(const CString& a, const CString& b)
{
    const auto ca = components(a);
    const auto cb = components(b);
    for (std::size_t i = 0; i < ca.size() && i < cb.size(); ++i) {
        const int c = ca[i].compare(cb[i]);
        if (c != 0)
            return c;
    }
    if (ca.size() == cb.size())
        return 0;
    return ca.size() < cb.size() ? -1 : 1;
}

ZRV_NameSet& AddAll(ZRV_NameSet& set, const ZRV_NameSet& other)
{
    set.insert(other.begin(), other.end());
    return set;
}

ZRV_NameSet& RemoveAll(ZRV_NameSet& set, const ZRV_NameSet& other)
{
    for (const auto& n : other)
        set.erase(n);
    return set;
}

int CountCommon(const ZRV_NameSet& set, const ZRV_NameSet& other)
{
    int count = 0;
    for (const auto& n : other)
        count += int(set.count(n));
    return count;
}

ZRV_NameSet FirstComponents(const ZRV_NameSet& set)
{
    ZRV_NameSet out;
    for (const auto& n : set)
        out.insert(FirstComponent(n));
    return out;
}

// A prefix with a match is added itself, even when set lacks it: {"net.port"} with prefix "net"
// gives {"net", "net.port"}. A prefix without a match adds nothing.
ZRV_NameSet SelectUnder(const ZRV_NameSet& set, const ZRV_NameSet& prefixes)
{
    ZRV_NameSet out;
    for (const auto& prefix : prefixes) {
        bool found = false;
        for (const auto& n : set) {
            if (IsAncestorOrSelf(prefix, n)) {
                out.insert(n);
                found = true;
            }
        }
        if (found)
            out.insert(prefix);
    }
    return out;
}

ZRV_NameSet Intersection(const ZRV_NameSet& a, const ZRV_NameSet& b)
{
    ZRV_NameSet out;
    for (const auto& n : a) {
        if (b.count(n))
            out.insert(n);
    }
    return out;
}

ZRV_NameSet SymmetricDifference(const ZRV_NameSet& a, const ZRV_NameSet& b)
{
    ZRV_NameSet out;
    for (const auto& n : a) {
        if (!b.count(n))
            out.insert(n);
    }
    for (const auto& n : b) {
        if (!a.count(n))
            out.insert(n);
    }
    return out;
}

ZRV_NameSet FilterNames(const ZRV_NameSet& set, const CString& pattern, BOOL wholeComponents, BOOL caseSensitive)
{
    ZRV_NameSet out;
    if (pattern.IsEmpty() || pattern == "..")
        return out;
    const bool leadingDot = pattern.GetAt(0) == '.';
    const bool trailingDot = pattern.GetAt(pattern.GetLength() - 1) == '.';
    if (pattern == ".") {
        if (wholeComponents)
            return out;
    } else {
        // One outer dot on each side is taken off for this check only; the search uses the pattern
        // with its dots. ".port" is accepted, "..port" is refused because its core still starts
        // with a dot.
        CString core = pattern;
        if (leadingDot)
            core = core.Mid(1);
        if (!core.IsEmpty() && core.GetAt(core.GetLength() - 1) == '.')
            core = core.Left(core.GetLength() - 1);
        if (!IsValidName(core))
            return out;
    }
    const std::string pat = caseSensitive ? pattern.str() : ToLower(pattern).str();
    for (const auto& name : set) {
        const std::string cand = caseSensitive ? name.str() : ToLower(name).str();
        // Every occurrence is tried, so a later whole component still counts when an earlier
        // occurrence sits inside a longer component.
        for (auto at = cand.find(pat); at != std::string::npos; at = cand.find(pat, at + 1)) {
            if (wholeComponents) {
                // Both ends must touch a dot or the edge of the name. For "net" in "internet.net",
                // the match at 5 fails because "r" stands before it; the one at 9 follows a dot
                // and ends at 12, the name's size.
                const std::size_t end = at + pat.size();
                if (!leadingDot && at != 0 && cand[at - 1] != '.')
                    continue;
                if (!trailingDot && end != cand.size() && cand[end] != '.')
                    continue;
            }
            out.insert(name);
            break;
        }
    }
    return out;
}

CString Left(const CString& text, int count) { return text.Left(count); }

CString Right(const CString& text, int count) { return text.Right(count); }

CString ToLower(const CString& text)
{
    CString out = text;
    return out.MakeLower();
}

CString ToUpper(const CString& text)
{
    CString out = text;
    return out.MakeUpper();
}

CString Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CString out = FormatV(format, args);
    va_end(args);
    return out;
}

CString FormatV(const char* format, va_list args)
{
    std::vector<char> buffer(32);
    for (;;) {
        // vsnprintf uses up the list it is given, so each try needs a fresh copy.
        va_list copy;
        va_copy(copy, args);
        const int n = std::vsnprintf(buffer.data(), buffer.size(), format ? format : "", copy);
        va_end(copy);
        if (n < 0)
            return CString();
        // n leaves out the closing NUL, hence the + 1. A result of 40 characters fails at 32 bytes
        // and fits after one doubling to 64.
        if (std::size_t(n) + 1 <= buffer.size())
            return CString(buffer.data(), n);
        try {
            buffer.resize(buffer.size() * 2);
        } catch (const std::bad_alloc&) {
            return CString();
        }
    }
}

BSTR ToBSTR(const CString& text)
{
    const QString wide = QString::fromUtf8(text.c_str(), text.GetLength());
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.utf16()), UINT(wide.size()));
}

CString FromBSTR(BSTR text)
{
    if (!text)
        return CString();
    // The length comes from the BSTR itself, so a NUL inside the text does not cut it short. The
    // BSTR is not freed here.
    return CString(QString::fromUtf16(text, qsizetype(SysStringLen(text))));
}

CString SystemErrorText(DWORD code, const CString& extra)
{
    CString text = platform::SystemMessageText(code);
    if (text.IsEmpty())
        return text;
    if (!extra.IsEmpty())
        text += "\n" + extra;
    return text;
}

BOOL ListDosDevices(std::list<CString>& out, const char* deviceName, const char* include, const char* exclude,
                    BOOL caseSensitive)
{
    // The list may grow between calls; it is taken once two calls in a row agree on its length.
    constexpr DWORD kLargest = 64u * 1024u * 1024u;
    std::vector<char> buffer;
    DWORD size = 256;
    DWORD previous = 0;
    for (;;) {
        if (size > kLargest)
            return FALSE;
        buffer.assign(size, '\0');
        DWORD error = ERROR_SUCCESS;
        const DWORD len = platform::QueryDosDevice(deviceName, buffer.data(), size, &error);
        // Length 0 with ERROR_INSUFFICIENT_BUFFER means another try with more room. Any other
        // error gives up, and out still has its old content.
        if (len == 0 && error != ERROR_INSUFFICIENT_BUFFER)
            return FALSE;
        // Length 0 must not count as agreement, or two calls with too small a buffer would end the
        // loop. If 256 is too small and 512 and 1024 both give 300, the second 300 is taken.
        if (len != 0 && len == previous)
            break;
        previous = len;
        size *= 2;
    }
    out.clear();
    CString inc = include ? include : "";
    CString exc = exclude ? exclude : "";
    if (!caseSensitive) {
        inc = ToUpper(inc);
        exc = ToUpper(exc);
    }
    // The names stand one after another, each closed by a NUL, and an empty name marks the end;
    // the step is therefore the name's length plus one.
    for (std::size_t at = 0; at < previous && buffer[at] != '\0';) {
        CString name(buffer.data() + at);
        at += std::size_t(name.GetLength()) + 1;
        if (!caseSensitive)
            name = ToUpper(name);
        if ((inc.IsEmpty() || name.Find(inc) >= 0) && (exc.IsEmpty() || name.Find(exc) < 0))
            out.push_back(name);
    }
    return TRUE;
}

} // namespace ZRV
