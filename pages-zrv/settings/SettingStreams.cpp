/*
 * Writes a container's settings as keyword lines with value text between them, and reads such a
 * text back after checking it. Writing runs Open, Write, Close: Write hands the stream to the
 * container for each value, and Close adds a checksum over all that came before. Reading runs
 * Open, then ReadLayout or ReadValues, with Rewind before a second pass. Each stream keeps a fail
 * flag in its buffer that stops further output or scanning, so a pass can report an error once, at
 * its end.
 */
#include "SettingStreams.h"

#include "SettingContainer.h"

#include <cctype>
#include <cstdio>

namespace {

struct KeywordEntry
{
    const char* name;
    int kind;
};

// The null name ends both lookups below. "None" shares its kind with an unknown name, so the
// reader passes over a "#None" line like any unknown keyword.
const KeywordEntry kKeywords[] = {
    {"None", ZRV_KEYWORD_NONE},         {"Block", ZRV_KEYWORD_BLOCK},     {"Group", ZRV_KEYWORD_GROUP},
    {"Setting", ZRV_KEYWORD_SETTING},   {"End", ZRV_KEYWORD_END},         {"Checksum", ZRV_KEYWORD_CHECKSUM},
    {"Version", ZRV_KEYWORD_VERSION},   {nullptr, 0},
};

const char kBlockStart[] = "Start-of-Settings";
const char kBlockEnd[] = "End-of-Settings";

bool isSpace(int c) { return c >= 0 && std::isspace(c); }
bool isLineBreak(int c) { return c == '\n' || c == '\r'; }

int hexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A valid name has no space, parenthesis or "#", so an argument cannot end its keyword line early.
bool acceptableArgument(const CString& argument) { return argument.IsEmpty() || ZRV::IsValidName(argument); }

} // namespace

namespace ZRV {

int KeywordKind(const CString& name)
{
    for (const KeywordEntry* k = kKeywords; k->name; ++k) {
        if (name == k->name)
            return k->kind;
    }
    return ZRV_KEYWORD_NONE;
}

CString KeywordName(int kind)
{
    for (const KeywordEntry* k = kKeywords; k->name; ++k) {
        if (k->kind == kind)
            return CString(k->name);
    }
    return CString();
}

DWORD SettingChecksum(const char* text, std::size_t length)
{
    DWORD sum = 0;
    DWORD word = 0;
    int filled = 0;
    for (std::size_t i = 0; text && i < length && text[i] != '\0'; ++i) {
        const char c = text[i];
        // Leaving line breaks out means that a text whose line ends were converted keeps its sum.
        // Spaces do count, so changed indentation alters it.
        if (c == '\n' || c == '\r')
            continue;
        word |= DWORD(static_cast<unsigned char>(c)) << (8 * filled);
        if (++filled == 4) {
            sum ^= word;
            word = 0;
            filled = 0;
        }
    }
    // A last group of fewer than four characters is still in word. "ABCDE" gives 0x44434241 for
    // the first four and 0x45 for the rest, together 0x44434204.
    return sum ^ word;
}

ZRV_NameSet GetSettingNames(const ZRV_SettingLayout& layout)
{
    ZRV_NameSet out;
    for (const auto& [setting, group] : layout.groupOfSetting)
        out.insert(setting);
    return out;
}

ZRV_NameSet GetGroupsOfSettings(const ZRV_SettingLayout& layout, const ZRV_NameSet& settings)
{
    ZRV_NameSet out;
    for (const auto& [setting, group] : layout.groupOfSetting) {
        if (settings.count(setting))
            out.insert(group);
    }
    return out;
}

ZRV_NameSet GetSettingsOfGroups(const ZRV_SettingLayout& layout, const ZRV_NameSet& groups)
{
    ZRV_NameSet out;
    for (const auto& [setting, group] : layout.groupOfSetting) {
        if (groups.count(group))
            out.insert(setting);
    }
    return out;
}

ZRV_NameSet GetEmptyGroups(const ZRV_SettingLayout& layout)
{
    ZRV_NameSet out = layout.groups;
    for (const auto& [setting, group] : layout.groupOfSetting)
        out.erase(group);
    return out;
}

} // namespace ZRV

// ---- writer ----

ZRV_SettingOutputStream::ZRV_SettingOutputStream(ZRV_SettingContainer* container, const CString& version)
    : m_strVersion(version), m_pContainer(container)
{
}

ZRV_SettingOutputStream::~ZRV_SettingOutputStream() = default;

void ZRV_SettingOutputStream::Open()
{
    if (!m_pContainer || m_pStream)
        return;
    m_nIndent = 0;
    m_pStream = std::make_unique<Buffer>();
    m_bWritten = FALSE;
    m_bWritingValues = FALSE;
}

void ZRV_SettingOutputStream::Put(const char* s)
{
    if (m_pStream && !m_pStream->fail)
        m_pStream->text += s;
}

void ZRV_SettingOutputStream::NewLine()
{
    if (!m_pStream)
        return;
    Put("\n");
    for (int i = 0; i < m_nIndent; ++i)
        Put("  ");
}

void ZRV_SettingOutputStream::Indent(BOOL deeper)
{
    if (!m_pStream)
        return;
    if (deeper)
        ++m_nIndent;
    else if (m_nIndent > 0)
        --m_nIndent;
}

void ZRV_SettingOutputStream::WriteKeyword(int kind, const CString& argument)
{
    if (!m_pStream)
        return;
    if (!acceptableArgument(argument) || m_pStream->fail) {
        m_pStream->fail = true;
        return;
    }
    // The break puts the "#" on a new line, where ReadKeyword looks for it. At indent 1 the line
    // reads "  #Group(net) ".
    NewLine();
    Put("#");
    Put(ZRV::KeywordName(kind));
    Put("(");
    Put(argument);
    Put(") ");
}

void ZRV_SettingOutputStream::WriteString(const CString& text)
{
    if (!m_pStream || !m_bWritingValues)
        return;
    std::string out = "\"";
    for (char ch : text.str()) {
        const auto c = static_cast<unsigned char>(ch);
        // ReadKeyword scans through the value text of settings that are passed over, and would
        // take an unescaped "#" there for the start of a keyword.
        if (c == '"' || c == '\\' || c == '#') {
            out += '\\';
            out += ch;
        } else if (c >= 0x20 && c <= 0x7E) {
            out += ch;
        } else {
            // A line feed is written as \x0a and a two-byte UTF-8 character as two escapes, so the
            // value stays printable ASCII on one line.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02hx", static_cast<unsigned short>(c));
            out += hex;
        }
    }
    out += '"';
    Put(out.c_str());
}

void ZRV_SettingOutputStream::WriteWideString(const std::u16string& text)
{
    if (!m_pStream || !m_bWritingValues)
        return;
    std::string out = "\"";
    for (char16_t unit : text) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\u%04hx", static_cast<unsigned short>(unit));
        out += hex;
    }
    out += '"';
    Put(out.c_str());
}

BOOL ZRV_SettingOutputStream::Write(const ZRV_NameSet& groups)
{
    if (!m_pContainer || !m_pStream)
        return FALSE;
    ZRV_SettingContainer& c = *m_pContainer;
    m_bWritingValues = TRUE;
    WriteKeyword(ZRV_KEYWORD_VERSION, m_strVersion);
    WriteKeyword(ZRV_KEYWORD_BLOCK, kBlockStart);
    Indent(TRUE);
    bool ok = true;
    for (const auto& group : groups) {
        if (!ok || !IsGood())
            break;
        const int g = c.FindGroup(group);
        // A group the container does not know is left out without failing the write.
        if (g < 0)
            continue;
        WriteKeyword(ZRV_KEYWORD_GROUP, group);
        Indent(TRUE);
        for (std::size_t s = 0; s < c.m_settings.size(); ++s) {
            // A setting may belong to several groups and is then written once in each listed one.
            if (!c.m_settings[s].groups.count(g))
                continue;
            const CString name = c.SettingName(int(s));
            WriteKeyword(ZRV_KEYWORD_SETTING, name);
            NewLine();
            Put("{");
            Indent(TRUE);
            NewLine();
            // The value-text methods write here only because m_bWritingValues is set. The change
            // notice goes out and the brace is closed even when the value was refused; the loop
            // stops after that.
            const BOOL accepted = c.WriteValue(int(s), *this);
            c.OnValueChanged(name, ZRV_REASON_SAVE);
            Indent(FALSE);
            NewLine();
            Put("}");
            if (!accepted || !IsGood()) {
                ok = false;
                break;
            }
        }
        Indent(FALSE);
        WriteKeyword(ZRV_KEYWORD_END, group);
    }
    Indent(FALSE);
    WriteKeyword(ZRV_KEYWORD_END, kBlockEnd);
    m_bWritingValues = FALSE;
    m_bWritten = TRUE;
    return ok && IsGood();
}

CString ZRV_SettingOutputStream::Close()
{
    if (!m_pContainer || !m_pStream)
        return CString();
    // The sum is taken before the checksum line is added. That line starts with a break, which the
    // sum ignores, so the reader gets the same value from all text before its "#". This holds only
    // at indent 0: indent spaces would enter the reader's sum but not this one.
    const DWORD sum = ZRV::SettingChecksum(m_pStream->text.data(), m_pStream->text.size());
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(sum));
    WriteKeyword(ZRV_KEYWORD_CHECKSUM, hex);
    std::string text = std::move(m_pStream->text);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    m_pStream.reset();
    return CString(std::move(text));
}

// ---- reader ----

ZRV_SettingInputStream::ZRV_SettingInputStream(ZRV_SettingContainer* container) : m_pContainer(container) {}

ZRV_SettingInputStream::~ZRV_SettingInputStream() = default;

BOOL ZRV_SettingInputStream::Open(const char* text)
{
    if (!m_pStream) {
        m_pStream = std::make_unique<Buffer>();
        m_pStream->text = text ? text : "";
        m_bLoaded = FALSE;
        m_bReadingValues = FALSE;
    }
    Buffer& in = *m_pStream;
    int kind = ZRV_KEYWORD_VERSION;
    const CString version = ReadKeyword(kind);
    if (kind != ZRV_KEYWORD_VERSION || in.fail) {
        in.fail = true;
        return FALSE;
    }
    m_strVersion = version;

    in.pos = 0;
    kind = ZRV_KEYWORD_CHECKSUM;
    std::size_t afterHash = 0;
    const CString stored = ReadKeyword(kind, &afterHash);
    if (kind != ZRV_KEYWORD_CHECKSUM || in.fail || stored.IsEmpty() || afterHash == 0) {
        in.fail = true;
        return FALSE;
    }
    unsigned long long value = 0;
    for (char ch : stored.str()) {
        const int digit = hexValue(static_cast<unsigned char>(ch));
        // Testing before the next digit is added keeps the value within 32 bits: 0xFFFFFFF * 16 +
        // 15 is 0xFFFFFFFF, and one digit more is refused.
        if (digit < 0 || value > 0xFFFFFFFull) {
            in.fail = true;
            return FALSE;
        }
        value = value * 16 + unsigned(digit);
    }
    // afterHash lies just past the "#", so afterHash - 1 bytes are exactly the text before it.
    if (DWORD(value) != ZRV::SettingChecksum(in.text.data(), afterHash - 1)) {
        in.fail = true;
        return FALSE;
    }
    in.pos = 0;
    return !in.fail;
}

// A finished pass leaves the position behind the block's End, where another ReadSettings would
// find no Block line. The fail state is cleared too.
BOOL ZRV_SettingInputStream::Rewind()
{
    if (!m_pStream)
        return FALSE;
    m_pStream->fail = false;
    m_pStream->pos = 0;
    m_bLoaded = FALSE;
    return TRUE;
}

BOOL ZRV_SettingInputStream::ReadLayout(ZRV_SettingLayout& layout)
{
    layout.version = m_strVersion;
    layout.groupOfSetting.clear();
    layout.groups.clear();
    return ReadSettings(READ_LAYOUT, nullptr, &layout);
}

BOOL ZRV_SettingInputStream::ReadValues(const ZRV_NameSet& groups, BOOL tolerateUnknown)
{
    return ReadSettings(READ_LISTED_ONLY | READ_VALUES | (tolerateUnknown ? READ_SKIP_UNKNOWN : 0), &groups, nullptr);
}

void ZRV_SettingInputStream::SkipWhitespace()
{
    if (!m_pStream)
        return;
    Buffer& in = *m_pStream;
    // The end is tested before Get, because Get at the end sets the fail state.
    while (!in.fail && !in.AtEnd() && isSpace(in.Peek()))
        in.Get();
}

bool ZRV_SettingInputStream::Expect(char c)
{
    SkipWhitespace();
    if (!m_pStream || m_pStream->fail || m_pStream->Get() != static_cast<unsigned char>(c)) {
        SetFail();
        return false;
    }
    return true;
}

CString ZRV_SettingInputStream::ReadKeyword(int& kind, std::size_t* afterHash)
{
    const int wanted = kind;
    kind = ZRV_KEYWORD_NONE;
    if (!m_pStream)
        return CString();
    Buffer& in = *m_pStream;
    // Keywords start lines. The rest of the line the scan starts on is passed over, except at
    // the very start of the text, which is a line start too.
    bool afterBreak = in.pos == 0;
    if (afterBreak)
        SkipWhitespace();
    int previous = -1;
    int last = ZRV_KEYWORD_NONE;
    bool found = false;
    CString result;
    while (!in.fail && !in.AtEnd() && !found) {
        const int c = in.Get();
        // Until a line break has gone by, characters are dropped. After it an unescaped "#" counts
        // wherever it stands, not just as the first character of a line.
        if (!afterBreak) {
            if (isLineBreak(c)) {
                afterBreak = true;
                SkipWhitespace();
                previous = -1;
            }
            continue;
        }
        // "\#" is a "#" inside a value's text, never a keyword.
        if (c != '#' || previous == '\\') {
            previous = c;
            continue;
        }
        if (afterHash)
            *afterHash = in.pos;
        // The name ends at "(", at whitespace or at the end of the text. The character after it is
        // consumed too; -1 stands for the end, so a keyword there does not set the fail state.
        std::string name;
        while (name.size() < std::size_t(ZRV::kMaxNameLength) && !in.AtEnd() && in.Peek() != '(' &&
               !isSpace(in.Peek()))
            name += char(in.Get());
        const int after = in.AtEnd() ? -1 : in.Get();
        last = ZRV::KeywordKind(CString(name));
        // An unknown or unwanted keyword is passed over, and last keeps its kind for the caller.
        // If a line break ended the name, the next line is scanned at once; otherwise the rest of
        // this line is dropped.
        if (last == ZRV_KEYWORD_NONE || (wanted != ZRV_KEYWORD_NONE && last != wanted)) {
            afterBreak = isLineBreak(after);
            if (afterBreak)
                SkipWhitespace();
            previous = -1;
            continue;
        }
        found = true;
        if (after == '(') {
            std::string argument;
            while (argument.size() < std::size_t(ZRV::kMaxNameLength) && !in.AtEnd() && in.Peek() != ')' &&
                   !isSpace(in.Peek()))
                argument += char(in.Get());
            // An empty argument is what the writer puts for an empty text (an empty version).
            if (in.Peek() == ')' && acceptableArgument(CString(argument))) {
                in.Get();
                result = CString(std::move(argument));
            } else {
                in.fail = true;
            }
        }
    }
    kind = last;
    return result;
}

void ZRV_SettingInputStream::ReadString(CString& text)
{
    if (!m_pStream || !m_bReadingValues)
        return;
    text.Empty();
    if (!Expect('"'))
        return;
    Buffer& in = *m_pStream;
    std::string out;
    for (;;) {
        const int c = in.Get();
        if (c < 0 || isLineBreak(c)) {
            in.fail = true;
            return;
        }
        if (c == '"')
            break;
        if (c != '\\') {
            out += char(c);
            continue;
        }
        const int e = in.Get();
        if (e == '"' || e == '\\' || e == '#') {
            out += char(e);
        } else if (e == 'x') {
            // The second digit is read only when the first was good. \x41 gives 4 * 16 + 1 = 65,
            // which is "A".
            const int hi = hexValue(in.Get());
            const int lo = hi < 0 ? -1 : hexValue(in.Get());
            if (lo < 0) {
                in.fail = true;
                return;
            }
            out += char(hi * 16 + lo);
        } else {
            in.fail = true;
            return;
        }
    }
    text = CString(std::move(out));
}

void ZRV_SettingInputStream::ReadWideString(std::u16string& text)
{
    if (!m_pStream || !m_bReadingValues)
        return;
    text.clear();
    if (!Expect('"'))
        return;
    Buffer& in = *m_pStream;
    std::u16string out;
    for (;;) {
        const int c = in.Get();
        if (c == '"')
            break;
        // Plain characters are refused, as WriteWideString escapes each unit. At the end of the
        // text Get returns -1, which fails here too.
        if (c != '\\' || in.Get() != 'u') {
            in.fail = true;
            return;
        }
        unsigned unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = hexValue(in.Get());
            if (d < 0) {
                in.fail = true;
                return;
            }
            unit = unit * 16 + unsigned(d);
        }
        out += char16_t(unit);
    }
    text = std::move(out);
}

BOOL ZRV_SettingInputStream::ReadSettings(int flags, const ZRV_NameSet* groups, ZRV_SettingLayout* layout)
{
    // Each pointer must be given exactly when its flag is set, since the loop uses groups on the
    // strength of READ_LISTED_ONLY alone.
    if (!m_pStream || (groups != nullptr) != bool(flags & READ_LISTED_ONLY) ||
        (layout != nullptr) != bool(flags & READ_LAYOUT))
        return FALSE;
    if ((flags & READ_VALUES) && !m_pContainer)
        return FALSE;
    Buffer& in = *m_pStream;
    m_bReadingValues = TRUE;
    int kind = ZRV_KEYWORD_BLOCK;
    ReadKeyword(kind);
    if (kind != ZRV_KEYWORD_BLOCK || in.fail) {
        m_bReadingValues = FALSE;
        return FALSE;
    }
    bool groupOpen = false;
    bool groupWanted = false;
    bool blockEnded = false;
    CString group;
    while (!in.fail && !blockEnded) {
        kind = ZRV_KEYWORD_NONE;
        const CString argument = ReadKeyword(kind);
        if (in.fail)
            break;
        switch (kind) {
        case ZRV_KEYWORD_GROUP:
            if (groupOpen) {
                in.fail = true;
                break;
            }
            groupOpen = true;
            group = argument;
            if (layout)
                layout->groups.insert(group);
            groupWanted = !(flags & READ_LISTED_ONLY) || groups->count(group);
            break;
        case ZRV_KEYWORD_SETTING: {
            if (!groupOpen) {
                in.fail = true;
                break;
            }
            // The value text of a setting passed over is not parsed; the next ReadKeyword scans
            // through it to the next unescaped "#".
            if (!groupWanted)
                break;
            // A setting met again in a later group is recorded under the later one.
            if (layout)
                layout->groupOfSetting[argument] = group;
            if (!(flags & READ_VALUES))
                break;
            const int s = m_pContainer->FindSetting(argument);
            if (s < 0) {
                if (!(flags & READ_SKIP_UNKNOWN))
                    in.fail = true;
                break;
            }
            if (!Expect('{'))
                break;
            // The container must consume its whole value text, since only whitespace may stand
            // between that and the "}". The notice goes out even when the read failed.
            m_pContainer->ReadValue(s, *this);
            m_pContainer->OnValueChanged(argument, ZRV_REASON_LOAD);
            if (in.fail)
                break;
            Expect('}');
            break;
        }
        // An End closes the open group, or the block when no group is open; its argument is not
        // compared with the group's name.
        case ZRV_KEYWORD_END:
            if (groupOpen)
                groupOpen = false;
            else
                blockEnded = true;
            break;
        case ZRV_KEYWORD_CHECKSUM:
        case ZRV_KEYWORD_VERSION:
            break;
        default: // nothing more, an unknown name, or a second Block
            in.fail = true;
            break;
        }
    }
    // A text that runs out before the block's End fails, while a listed group that the text lacks
    // does not. Values read before a failure have already gone to the container.
    const BOOL result = blockEnded && !in.fail;
    m_bReadingValues = FALSE;
    if (result && (flags & READ_VALUES))
        m_bLoaded = TRUE;
    return result;
}
