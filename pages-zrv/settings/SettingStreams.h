// The settings text: keyword lines ("#", a keyword name and its argument in parentheses) holding
// groups of settings, each with its value text, closed by a checksum line. The writer saves a
// container into such a text, the reader checks one and loads values or just its layout.
#pragma once

#include "SettingNames.h"

#include "platform/CString.h"
#include "platform/Types.h"

#include <map>
#include <memory>
#include <string>

class ZRV_SettingContainer;

enum ZRV_SettingKeyword {
    ZRV_KEYWORD_NONE = 0,
    ZRV_KEYWORD_BLOCK = 1,
    ZRV_KEYWORD_GROUP = 2,
    ZRV_KEYWORD_SETTING = 3,
    ZRV_KEYWORD_END = 4,
    ZRV_KEYWORD_CHECKSUM = 5,
    ZRV_KEYWORD_VERSION = 6,
};

namespace ZRV {
// Exact, case-sensitive lookup; 0 for an unknown name.
int KeywordKind(const CString& name);
// Empty for a kind that is not a keyword.
CString KeywordName(int kind);
// XOR of the text's characters taken four at a time as little-endian words, line feeds and
// carriage returns left out, up to a NUL or length bytes. It detects damage, nothing more.
DWORD SettingChecksum(const char* text, std::size_t length);
} // namespace ZRV

// What a reader finds in a text without touching any value.
struct ZRV_SettingLayout
{
    CString version;
    std::map<CString, CString> groupOfSetting; // setting name -> group it was read in
    ZRV_NameSet groups;
};

namespace ZRV {
ZRV_NameSet GetSettingNames(const ZRV_SettingLayout& layout);
ZRV_NameSet GetGroupsOfSettings(const ZRV_SettingLayout& layout, const ZRV_NameSet& settings);
ZRV_NameSet GetSettingsOfGroups(const ZRV_SettingLayout& layout, const ZRV_NameSet& groups);
ZRV_NameSet GetEmptyGroups(const ZRV_SettingLayout& layout);
} // namespace ZRV

class ZRV_SettingOutputStream
{
public:
    // The container is not owned; the version text goes into the text's Version line and must be
    // empty or a valid setting name.
    ZRV_SettingOutputStream(ZRV_SettingContainer* container, const CString& version);
    virtual ~ZRV_SettingOutputStream();
    ZRV_SettingOutputStream(const ZRV_SettingOutputStream&) = delete;
    ZRV_SettingOutputStream& operator=(const ZRV_SettingOutputStream&) = delete;

    void Open();
    // Saves the listed groups (in name order) with their settings; FALSE when anything failed.
    BOOL Write(const ZRV_NameSet& groups);
    // Appends the checksum line and gives the text; empty without a container or an open stream.
    CString Close();

    virtual void NewLine();
    void Indent(BOOL deeper);
    void WriteKeyword(int kind, const CString& argument);
    // The two value-text forms; they write only while the stream writes values.
    void WriteString(const CString& text);
    void WriteWideString(const std::u16string& text);

    BOOL IsOpen() const { return m_pStream != nullptr; }
    BOOL IsGood() const { return m_pStream && !m_pStream->fail; }
    void SetFail()
    {
        if (m_pStream)
            m_pStream->fail = true;
    }
    BOOL IsWritten() const { return m_bWritten; }

private:
    struct Buffer
    {
        std::string text;
        bool fail = false;
    };
    void Put(const char* s);

    CString m_strVersion;
    BOOL m_bWritten = FALSE;
    BOOL m_bWritingValues = FALSE;
    std::unique_ptr<Buffer> m_pStream;
    ZRV_SettingContainer* m_pContainer;
    int m_nIndent = 0;
};

class ZRV_SettingInputStream
{
public:
    explicit ZRV_SettingInputStream(ZRV_SettingContainer* container);
    virtual ~ZRV_SettingInputStream();
    ZRV_SettingInputStream(const ZRV_SettingInputStream&) = delete;
    ZRV_SettingInputStream& operator=(const ZRV_SettingInputStream&) = delete;

    // Takes the text (up to its NUL) unless a text was taken already, reads its version and checks
    // its checksum; TRUE when both are in order.
    BOOL Open(const char* text);
    BOOL Rewind();
    BOOL ReadLayout(ZRV_SettingLayout& layout);
    BOOL ReadValues(const ZRV_NameSet& groups, BOOL tolerateUnknown);

    enum ReadFlags {
        READ_LAYOUT = 1,      // fill the layout record
        READ_LISTED_ONLY = 2, // only the listed groups are wanted
        READ_VALUES = 4,      // load values into the container
        READ_SKIP_UNKNOWN = 8 // settings the container does not know are passed over
    };
    BOOL ReadSettings(int flags, const ZRV_NameSet* groups, ZRV_SettingLayout* layout);
    // The next keyword line of the kind asked for in kind (any kind when 0); kind then holds the
    // kind of the last keyword name met (0 when none) and the result is its argument. afterHash,
    // when given, gets the position just after the keyword's "#".
    CString ReadKeyword(int& kind, std::size_t* afterHash = nullptr);

    // The two value-text forms; they read only while the stream reads values. The target is
    // emptied first; a malformed text sets the fail state.
    void ReadString(CString& text);
    void ReadWideString(std::u16string& text);
    void SkipWhitespace();

    CString GetVersion() const { return m_strVersion; }
    BOOL IsLoaded() const { return m_bLoaded; }
    BOOL IsGood() const { return m_pStream && !m_pStream->fail; }
    void SetFail()
    {
        if (m_pStream)
            m_pStream->fail = true;
    }

private:
    struct Buffer
    {
        std::string text;
        std::size_t pos = 0;
        bool fail = false;
        bool AtEnd() const { return pos >= text.size(); }
        // Next character, or -1 (and the fail state) at the end.
        int Get()
        {
            if (AtEnd()) {
                fail = true;
                return -1;
            }
            return static_cast<unsigned char>(text[pos++]);
        }
        int Peek() const { return AtEnd() ? -1 : static_cast<unsigned char>(text[pos]); }
    };
    bool Expect(char c);

    CString m_strVersion;
    BOOL m_bLoaded = FALSE;
    BOOL m_bReadingValues = FALSE;
    std::unique_ptr<Buffer> m_pStream;
    ZRV_SettingContainer* m_pContainer;
};
