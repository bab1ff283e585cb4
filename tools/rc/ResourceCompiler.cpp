#include "ResourceCompiler.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace rc {
namespace {

// ---- symbols known without a header: window, dialog and control styles ----
const std::map<std::string, int64_t>& BuiltinSymbols()
{
    static const std::map<std::string, int64_t> s = {
        {"WS_OVERLAPPED", 0x00000000}, {"WS_POPUP", 0x80000000}, {"WS_CHILD", 0x40000000},
        {"WS_MINIMIZE", 0x20000000}, {"WS_VISIBLE", 0x10000000}, {"WS_DISABLED", 0x08000000},
        {"WS_CLIPSIBLINGS", 0x04000000}, {"WS_CLIPCHILDREN", 0x02000000}, {"WS_MAXIMIZE", 0x01000000},
        {"WS_CAPTION", 0x00C00000}, {"WS_BORDER", 0x00800000}, {"WS_DLGFRAME", 0x00400000},
        {"WS_VSCROLL", 0x00200000}, {"WS_HSCROLL", 0x00100000}, {"WS_SYSMENU", 0x00080000},
        {"WS_THICKFRAME", 0x00040000}, {"WS_GROUP", 0x00020000}, {"WS_TABSTOP", 0x00010000},
        {"WS_MINIMIZEBOX", 0x00020000}, {"WS_MAXIMIZEBOX", 0x00010000}, {"WS_SIZEBOX", 0x00040000},
        {"WS_OVERLAPPEDWINDOW", 0x00CF0000}, {"WS_POPUPWINDOW", 0x80880000},
        {"WS_EX_DLGMODALFRAME", 0x1}, {"WS_EX_NOPARENTNOTIFY", 0x4}, {"WS_EX_TOPMOST", 0x8},
        {"WS_EX_ACCEPTFILES", 0x10}, {"WS_EX_TRANSPARENT", 0x20}, {"WS_EX_TOOLWINDOW", 0x80},
        {"WS_EX_WINDOWEDGE", 0x100}, {"WS_EX_CLIENTEDGE", 0x200}, {"WS_EX_CONTEXTHELP", 0x400},
        {"WS_EX_RIGHT", 0x1000}, {"WS_EX_STATICEDGE", 0x20000}, {"WS_EX_APPWINDOW", 0x40000},
        {"WS_EX_CONTROLPARENT", 0x10000},
        {"DS_ABSALIGN", 0x1}, {"DS_SYSMODAL", 0x2}, {"DS_3DLOOK", 0x4}, {"DS_FIXEDSYS", 0x8},
        {"DS_NOFAILCREATE", 0x10}, {"DS_LOCALEDIT", 0x20}, {"DS_SETFONT", 0x40}, {"DS_MODALFRAME", 0x80},
        {"DS_NOIDLEMSG", 0x100}, {"DS_SETFOREGROUND", 0x200}, {"DS_CONTROL", 0x400}, {"DS_CENTER", 0x800},
        {"DS_CENTERMOUSE", 0x1000}, {"DS_CONTEXTHELP", 0x2000}, {"DS_SHELLFONT", 0x48},
        {"SS_LEFT", 0x0}, {"SS_CENTER", 0x1}, {"SS_RIGHT", 0x2}, {"SS_ICON", 0x3}, {"SS_BLACKRECT", 0x4},
        {"SS_GRAYRECT", 0x5}, {"SS_WHITERECT", 0x6}, {"SS_BLACKFRAME", 0x7}, {"SS_GRAYFRAME", 0x8},
        {"SS_WHITEFRAME", 0x9}, {"SS_SIMPLE", 0xB}, {"SS_LEFTNOWORDWRAP", 0xC}, {"SS_OWNERDRAW", 0xD},
        {"SS_BITMAP", 0xE}, {"SS_ETCHEDHORZ", 0x10}, {"SS_ETCHEDVERT", 0x11}, {"SS_ETCHEDFRAME", 0x12},
        {"SS_NOPREFIX", 0x80}, {"SS_NOTIFY", 0x100}, {"SS_CENTERIMAGE", 0x200}, {"SS_RIGHTJUST", 0x400},
        {"SS_SUNKEN", 0x1000}, {"SS_ENDELLIPSIS", 0x4000}, {"SS_PATHELLIPSIS", 0x8000},
        {"SS_WORDELLIPSIS", 0xC000},
        {"BS_PUSHBUTTON", 0x0}, {"BS_DEFPUSHBUTTON", 0x1}, {"BS_CHECKBOX", 0x2}, {"BS_AUTOCHECKBOX", 0x3},
        {"BS_RADIOBUTTON", 0x4}, {"BS_3STATE", 0x5}, {"BS_AUTO3STATE", 0x6}, {"BS_GROUPBOX", 0x7},
        {"BS_USERBUTTON", 0x8}, {"BS_AUTORADIOBUTTON", 0x9}, {"BS_PUSHBOX", 0xA}, {"BS_OWNERDRAW", 0xB},
        {"BS_LEFTTEXT", 0x20}, {"BS_TEXT", 0x0}, {"BS_ICON", 0x40}, {"BS_BITMAP", 0x80}, {"BS_LEFT", 0x100},
        {"BS_RIGHT", 0x200}, {"BS_CENTER", 0x300}, {"BS_TOP", 0x400}, {"BS_BOTTOM", 0x800},
        {"BS_VCENTER", 0xC00}, {"BS_PUSHLIKE", 0x1000}, {"BS_MULTILINE", 0x2000}, {"BS_NOTIFY", 0x4000},
        {"BS_FLAT", 0x8000}, {"BS_RIGHTBUTTON", 0x20},
        {"ES_LEFT", 0x0}, {"ES_CENTER", 0x1}, {"ES_RIGHT", 0x2}, {"ES_MULTILINE", 0x4}, {"ES_UPPERCASE", 0x8},
        {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20}, {"ES_AUTOVSCROLL", 0x40}, {"ES_AUTOHSCROLL", 0x80},
        {"ES_NOHIDESEL", 0x100}, {"ES_OEMCONVERT", 0x400}, {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000},
        {"ES_NUMBER", 0x2000},
        {"CBS_SIMPLE", 0x1}, {"CBS_DROPDOWN", 0x2}, {"CBS_DROPDOWNLIST", 0x3}, {"CBS_OWNERDRAWFIXED", 0x10},
        {"CBS_OWNERDRAWVARIABLE", 0x20}, {"CBS_AUTOHSCROLL", 0x40}, {"CBS_OEMCONVERT", 0x80},
        {"CBS_SORT", 0x100}, {"CBS_HASSTRINGS", 0x200}, {"CBS_NOINTEGRALHEIGHT", 0x400},
        {"CBS_DISABLENOSCROLL", 0x800}, {"CBS_UPPERCASE", 0x2000}, {"CBS_LOWERCASE", 0x4000},
        {"LBS_NOTIFY", 0x1}, {"LBS_SORT", 0x2}, {"LBS_NOREDRAW", 0x4}, {"LBS_MULTIPLESEL", 0x8},
        {"LBS_OWNERDRAWFIXED", 0x10}, {"LBS_OWNERDRAWVARIABLE", 0x20}, {"LBS_HASSTRINGS", 0x40},
        {"LBS_USETABSTOPS", 0x80}, {"LBS_NOINTEGRALHEIGHT", 0x100}, {"LBS_MULTICOLUMN", 0x200},
        {"LBS_WANTKEYBOARDINPUT", 0x400}, {"LBS_EXTENDEDSEL", 0x800}, {"LBS_DISABLENOSCROLL", 0x1000},
        {"LBS_NODATA", 0x2000}, {"LBS_NOSEL", 0x4000}, {"LBS_STANDARD", 0xA00003},
        {"SBS_HORZ", 0x0}, {"SBS_VERT", 0x1},
        {"TVS_HASBUTTONS", 0x1}, {"TVS_HASLINES", 0x2}, {"TVS_LINESATROOT", 0x4}, {"TVS_EDITLABELS", 0x8},
        {"TVS_DISABLEDRAGDROP", 0x10}, {"TVS_SHOWSELALWAYS", 0x20}, {"TVS_CHECKBOXES", 0x100},
        {"TVS_TRACKSELECT", 0x200}, {"TVS_SINGLEEXPAND", 0x400}, {"TVS_FULLROWSELECT", 0x1000},
        {"LVS_ICON", 0x0}, {"LVS_REPORT", 0x1}, {"LVS_SMALLICON", 0x2}, {"LVS_LIST", 0x3},
        {"LVS_SINGLESEL", 0x4}, {"LVS_SHOWSELALWAYS", 0x8}, {"LVS_SORTASCENDING", 0x10},
        {"LVS_SORTDESCENDING", 0x20}, {"LVS_SHAREIMAGELISTS", 0x40}, {"LVS_NOLABELWRAP", 0x80},
        {"LVS_AUTOARRANGE", 0x100}, {"LVS_EDITLABELS", 0x200}, {"LVS_OWNERDATA", 0x1000},
        {"LVS_NOSCROLL", 0x2000}, {"LVS_ALIGNLEFT", 0x800}, {"LVS_OWNERDRAWFIXED", 0x400},
        {"LVS_NOCOLUMNHEADER", 0x4000}, {"LVS_NOSORTHEADER", 0x8000},
        {"TCS_TABS", 0x0}, {"TCS_BUTTONS", 0x100}, {"TCS_MULTILINE", 0x200}, {"TCS_FIXEDWIDTH", 0x400},
        {"TCS_OWNERDRAWFIXED", 0x2000}, {"TCS_TOOLTIPS", 0x4000}, {"TCS_FOCUSNEVER", 0x8000},
        {"TBS_AUTOTICKS", 0x1}, {"TBS_VERT", 0x2}, {"TBS_HORZ", 0x0}, {"TBS_TOP", 0x4}, {"TBS_BOTTOM", 0x0},
        {"TBS_LEFT", 0x4}, {"TBS_RIGHT", 0x0}, {"TBS_BOTH", 0x8}, {"TBS_NOTICKS", 0x10},
        {"TBS_ENABLESELRANGE", 0x20}, {"TBS_NOTHUMB", 0x80},
        {"UDS_WRAP", 0x1}, {"UDS_SETBUDDYINT", 0x2}, {"UDS_ALIGNRIGHT", 0x4}, {"UDS_ALIGNLEFT", 0x8},
        {"UDS_AUTOBUDDY", 0x10}, {"UDS_ARROWKEYS", 0x20}, {"UDS_HORZ", 0x40}, {"UDS_NOTHOUSANDS", 0x80},
        {"PBS_SMOOTH", 0x1}, {"PBS_VERTICAL", 0x4},
        {"DTS_UPDOWN", 0x1}, {"DTS_SHOWNONE", 0x2}, {"DTS_SHORTDATEFORMAT", 0x0}, {"DTS_LONGDATEFORMAT", 0x4},
        {"DTS_TIMEFORMAT", 0x9}, {"DTS_RIGHTALIGN", 0x20},
        {"HDS_HORZ", 0x0}, {"HDS_BUTTONS", 0x2}, {"CCS_TOP", 0x1}, {"CCS_BOTTOM", 0x3}, {"CCS_NORESIZE", 0x4},
        {"CCS_NOPARENTALIGN", 0x8}, {"CCS_NODIVIDER", 0x40},
        {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5}, {"IDYES", 6},
        {"IDNO", 7}, {"IDCLOSE", 8}, {"IDHELP", 9}, {"IDC_STATIC", -1},
        {"LANG_NEUTRAL", 0}, {"LANG_ENGLISH", 9}, {"LANG_GERMAN", 7}, {"LANG_FRENCH", 0xC},
        {"SUBLANG_NEUTRAL", 0}, {"SUBLANG_DEFAULT", 1}, {"SUBLANG_SYS_DEFAULT", 2},
        {"SUBLANG_ENGLISH_US", 1}, {"SUBLANG_ENGLISH_UK", 2}, {"SUBLANG_GERMAN", 1},
    };
    return s;
}

// ---- preprocessing ----

struct Line
{
    std::string text;
    std::string file;
    int line;
};

struct Macro
{
    std::string value;
    std::string file;
    int line;
};

// Largest script or file resource read: far above any real one, and a device such as /dev/zero
// or a huge file stops with an error instead of filling the memory.
constexpr std::uintmax_t kMaxInputBytes = 64u << 20;
// Deepest nesting of parentheses, unary operators and macros within macros in one expression.
constexpr int kMaxExpressionDepth = 200;

class Preprocessor
{
public:
    Preprocessor(std::vector<std::string> includeDirs, Resources& out) : m_dirs(std::move(includeDirs)), m_out(out) {}
    std::map<std::string, Macro> macros;
    std::vector<Line> lines;

    void File(const std::string& path, const std::string& fromFile, int fromLine)
    {
        const std::string where = fromFile.empty() ? path : fromFile;
        // A folder or a device would read as an empty or an endless script.
        std::error_code ec;
        if (!fs::is_regular_file(path, ec))
            throw Error(where, fromLine, "cannot open \"" + path + "\": not a file");
        if (fs::file_size(path, ec) > kMaxInputBytes)
            throw Error(where, fromLine, "\"" + path + "\" is too large");
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw Error(where, fromLine, "cannot open \"" + path + "\"");
        std::stringstream ss;
        ss << in.rdbuf();
        m_out.dependencies.push_back(path);
        Text(ss.str(), path);
    }

    void Text(std::string text, const std::string& name)
    {
        if (text.size() >= 3 && (unsigned char)text[0] == 0xEF && (unsigned char)text[1] == 0xBB && (unsigned char)text[2] == 0xBF)
            text.erase(0, 3);
        if (++m_depth > 32)
            throw Error(name, 1, "#include nested too deeply");
        std::string stripped = StripComments(text, name);
        std::istringstream in(stripped);
        std::string raw;
        int lineNo = 0;
        std::vector<Cond> conds;
        while (std::getline(in, raw)) {
            ++lineNo;
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            int startLine = lineNo;
            while (!raw.empty() && raw.back() == '\\') { // continuation
                raw.pop_back();
                std::string next;
                if (!std::getline(in, next))
                    break;
                ++lineNo;
                if (!next.empty() && next.back() == '\r')
                    next.pop_back();
                raw += next;
                lines.push_back({"", name, lineNo}); // keep line numbers aligned
            }
            std::string t = Trim(raw);
            bool active = std::all_of(conds.begin(), conds.end(), [](const Cond& c) { return c.active; });
            if (!t.empty() && t[0] == '#') {
                Directive(t.substr(1), name, startLine, conds, active);
                continue;
            }
            if (active)
                lines.push_back({raw, name, startLine});
        }
        if (!conds.empty())
            throw Error(name, conds.back().line, "#if without #endif");
        --m_depth;
    }

private:
    struct Cond
    {
        bool active;
        bool taken;
        bool parentActive;
        int line;
    };
    std::vector<std::string> m_dirs;
    Resources& m_out;
    int m_depth = 0;

    static std::string Trim(const std::string& s)
    {
        size_t a = s.find_first_not_of(" \t");
        if (a == std::string::npos)
            return "";
        size_t b = s.find_last_not_of(" \t");
        return s.substr(a, b - a + 1);
    }

    static std::string StripComments(const std::string& text, const std::string& name)
    {
        std::string out;
        out.reserve(text.size());
        bool inString = false;
        int line = 1;
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '\n')
                ++line, inString = false;
            if (inString) {
                out += c;
                if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n')
                    out += text[++i];
                else if (c == '"')
                    inString = false;
                continue;
            }
            if (c == '"') {
                inString = true;
                out += c;
            } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
                while (i < text.size() && text[i] != '\n')
                    ++i;
                if (i < text.size())
                    out += '\n', ++line;
            } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
                int start = line;
                i += 2;
                while (i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/')) {
                    if (text[i] == '\n')
                        out += '\n', ++line;
                    ++i;
                }
                if (i + 1 >= text.size())
                    throw Error(name, start, "unterminated comment");
                ++i;
                out += ' ';
            } else {
                out += c;
            }
        }
        return out;
    }

    std::string Resolve(const std::string& name, const std::string& fromFile)
    {
        // Without exceptions: a name the system refuses (too long, say) is a name not found.
        std::error_code ec;
        fs::path base = fs::path(fromFile).parent_path();
        if (fs::exists(base / name, ec))
            return (base / name).lexically_normal().string();
        for (const auto& d : m_dirs)
            if (fs::exists(fs::path(d) / name, ec))
                return (fs::path(d) / name).lexically_normal().string();
        return {};
    }

    bool Evaluate(const std::string& expr, const std::string& file, int line);

    void Directive(const std::string& body, const std::string& file, int line, std::vector<Cond>& conds, bool active)
    {
        std::string t = Trim(body);
        size_t sp = t.find_first_of(" \t");
        std::string word = t.substr(0, sp);
        std::string rest = sp == std::string::npos ? "" : Trim(t.substr(sp));
        if (word == "if" || word == "ifdef" || word == "ifndef") {
            bool v = false;
            if (active) {
                if (word == "ifdef")
                    v = macros.count(rest) != 0;
                else if (word == "ifndef")
                    v = macros.count(rest) == 0;
                else
                    v = Evaluate(rest, file, line);
            }
            conds.push_back({active && v, active && v, active, line});
            return;
        }
        if (word == "elif" || word == "else") {
            if (conds.empty())
                throw Error(file, line, "#" + word + " without #if");
            Cond& c = conds.back();
            bool v = word == "else" ? true : (c.parentActive && !c.taken && Evaluate(rest, file, line));
            c.active = c.parentActive && !c.taken && v;
            c.taken = c.taken || c.active;
            return;
        }
        if (word == "endif") {
            if (conds.empty())
                throw Error(file, line, "#endif without #if");
            conds.pop_back();
            return;
        }
        if (!active)
            return;
        if (word == "define") {
            size_t s2 = rest.find_first_of(" \t(");
            std::string name = rest.substr(0, s2);
            if (name.empty() || !(std::isalpha((unsigned char)name[0]) || name[0] == '_'))
                throw Error(file, line, "#define without a name");
            if (s2 != std::string::npos && rest[s2] == '(')
                return; // function-like macros are not used by scripts
            std::string value = s2 == std::string::npos ? "" : Trim(rest.substr(s2));
            auto it = macros.find(name);
            if (it != macros.end() && it->second.value != value)
                throw Error(file, line, "\"" + name + "\" redefined (first defined at " + it->second.file + ":" +
                                            std::to_string(it->second.line) + ")");
            macros[name] = {value, file, line};
        } else if (word == "undef") {
            macros.erase(rest);
        } else if (word == "include") {
            if (rest.size() < 2 || !((rest.front() == '"' && rest.back() == '"') || (rest.front() == '<' && rest.back() == '>')))
                throw Error(file, line, "#include needs a file name in quotes");
            std::string name = rest.substr(1, rest.size() - 2);
            std::string path = Resolve(name, file);
            if (path.empty()) {
                // System headers of the original toolchain carry only the style constants we know.
                if (rest.front() == '<' || name == "afxres.h" || name == "windows.h" || name == "winres.h" ||
                    name == "commctrl.h")
                    return;
                throw Error(file, line, "cannot find include file \"" + name + "\"");
            }
            File(path, file, line);
        } else if (word == "pragma" || word == "error" || word == "line") {
            if (word == "error")
                throw Error(file, line, "#error " + rest);
        } else {
            throw Error(file, line, "unknown directive #" + word);
        }
    }
};

// ---- tokens ----

enum class Tok { Ident, Number, String, Punct, End };
struct Token
{
    Tok kind = Tok::End;
    std::string text;
    int64_t number = 0;
    std::string file;
    int line = 0;
};

std::vector<Token> Tokenize(const std::vector<Line>& lines)
{
    std::vector<Token> out;
    for (const Line& l : lines) {
        const std::string& s = l.text;
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (std::isspace((unsigned char)c)) {
                ++i;
                continue;
            }
            Token t;
            t.file = l.file;
            t.line = l.line;
            if (c == '"' || ((c == 'L' || c == 'l') && i + 1 < s.size() && s[i + 1] == '"')) {
                if (c != '"')
                    ++i;
                ++i;
                std::string v;
                bool closed = false;
                while (i < s.size()) {
                    char d = s[i];
                    if (d == '"') {
                        if (i + 1 < s.size() && s[i + 1] == '"') { // "" is one quote
                            v += '"';
                            i += 2;
                            continue;
                        }
                        closed = true;
                        ++i;
                        break;
                    }
                    if (d == '\\' && i + 1 < s.size()) {
                        char e = s[i + 1];
                        i += 2;
                        switch (e) {
                        case 'n': v += '\n'; break;
                        case 't': v += '\t'; break;
                        case 'r': v += '\r'; break;
                        case 'a': v += '\b'; break; // right-aligns text after it in menus; kept as a mark
                        case '\\': v += '\\'; break;
                        case '"': v += '"'; break;
                        case '0': v += '\0'; break;
                        default: v += '\\'; v += e; break;
                        }
                        continue;
                    }
                    v += d;
                    ++i;
                }
                if (!closed)
                    throw Error(l.file, l.line, "unterminated string");
                t.kind = Tok::String;
                t.text = v;
            } else if (std::isdigit((unsigned char)c)) {
                size_t j = i;
                while (j < s.size() && (std::isalnum((unsigned char)s[j])))
                    ++j;
                std::string num = s.substr(i, j - i);
                std::string digits = num;
                while (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l' || digits.back() == 'U' || digits.back() == 'u'))
                    digits.pop_back();
                try {
                    size_t used = 0;
                    t.number = std::stoll(digits, &used, 0);
                    if (used != digits.size())
                        throw std::invalid_argument("");
                } catch (...) {
                    throw Error(l.file, l.line, "bad number \"" + num + "\"");
                }
                t.kind = Tok::Number;
                t.text = num;
                i = j;
            } else if (std::isalpha((unsigned char)c) || c == '_') {
                size_t j = i;
                while (j < s.size() && (std::isalnum((unsigned char)s[j]) || s[j] == '_'))
                    ++j;
                t.kind = Tok::Ident;
                t.text = s.substr(i, j - i);
                i = j;
            } else if (i + 1 < s.size() && (s.compare(i, 2, "==") == 0 || s.compare(i, 2, "!=") == 0 ||
                                             s.compare(i, 2, "<=") == 0 || s.compare(i, 2, ">=") == 0 ||
                                             s.compare(i, 2, "&&") == 0 || s.compare(i, 2, "||") == 0)) {
                t.kind = Tok::Punct;
                t.text = s.substr(i, 2);
                i += 2;
            } else if (std::string("{},|()+-~&*/<>!").find(c) != std::string::npos) {
                t.kind = Tok::Punct;
                t.text = std::string(1, c);
                ++i;
            } else {
                throw Error(l.file, l.line, std::string("unexpected character '") + c + "'");
            }
            out.push_back(t);
        }
    }
    return out;
}

// ---- parsing ----

std::string Upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper((unsigned char)c));
    return s;
}

class Parser
{
public:
    Parser(std::vector<Token> tokens, Preprocessor& pp, Resources& out)
        : m_t(std::move(tokens)), m_pp(pp), m_out(out)
    {
        Token end;
        end.kind = Tok::End;
        if (!m_t.empty()) {
            end.file = m_t.back().file;
            end.line = m_t.back().line;
        }
        m_t.push_back(end);
    }

    void Run()
    {
        while (Peek().kind != Tok::End)
            Statement();
    }

    // Evaluates an expression of numbers, macros and operators (used by #if too).
    int64_t Expression() { return LogicalOr(); }

private:
    std::vector<Token> m_t;
    size_t m_i = 0;
    Preprocessor& m_pp;
    Resources& m_out;
    std::set<std::string> m_expanding;
    int m_nesting = 0; // parentheses, unary operators and macro expansions under way

    // Counts one level of nesting for the lifetime of the guard.
    struct Nest
    {
        Nest(Parser& p, const Token& at) : parser(p)
        {
            if (parser.m_nesting >= kMaxExpressionDepth)
                parser.Fail("expression nested deeper than " + std::to_string(kMaxExpressionDepth) + " levels", &at);
            ++parser.m_nesting;
        }
        ~Nest() { --parser.m_nesting; }
        Parser& parser;
    };

    int64_t Checked(bool overflow, int64_t value, const Token& at) const
    {
        if (overflow)
            Fail("integer overflow in expression", &at);
        return value;
    }

    const Token& Peek(size_t k = 0) const { return m_t[std::min(m_i + k, m_t.size() - 1)]; }
    Token Next()
    {
        Token t = Peek();
        if (m_i < m_t.size() - 1)
            ++m_i;
        return t;
    }
    [[noreturn]] void Fail(const std::string& reason, const Token* at = nullptr) const
    {
        const Token& t = at ? *at : Peek();
        throw Error(t.file, t.line, reason);
    }
    static std::string Describe(const Token& t)
    {
        switch (t.kind) {
        case Tok::End: return "end of file";
        case Tok::String: return "\"" + t.text + "\"";
        default: return "'" + t.text + "'";
        }
    }
    bool IsPunct(const char* p, size_t k = 0) const { return Peek(k).kind == Tok::Punct && Peek(k).text == p; }
    bool IsWord(const char* w, size_t k = 0) const { return Peek(k).kind == Tok::Ident && Upper(Peek(k).text) == w; }
    void Comma()
    {
        if (!IsPunct(","))
            Fail("expected ',' but found " + Describe(Peek()));
        Next();
    }
    bool OptionalComma()
    {
        if (IsPunct(",")) {
            Next();
            return true;
        }
        return false;
    }
    bool AtArgument() const
    {
        const Token& t = Peek();
        return t.kind == Tok::Number || (t.kind == Tok::Ident && !IsStatementWord(t)) ||
               (t.kind == Tok::Punct && (t.text == "(" || t.text == "-" || t.text == "~"));
    }
    static bool IsStatementWord(const Token& t)
    {
        static const std::set<std::string> words = {"BEGIN", "END", "CONTROL", "LTEXT", "RTEXT", "CTEXT",
            "PUSHBUTTON", "DEFPUSHBUTTON", "PUSHBOX", "CHECKBOX", "AUTOCHECKBOX", "STATE3", "AUTO3STATE",
            "RADIOBUTTON", "AUTORADIOBUTTON", "GROUPBOX", "EDITTEXT", "COMBOBOX", "LISTBOX", "SCROLLBAR", "ICON",
            "STYLE", "EXSTYLE", "CAPTION", "FONT", "MENU", "CLASS", "LANGUAGE", "CHARACTERISTICS", "VERSION"};
        return t.kind == Tok::Ident && words.count(Upper(t.text));
    }

    int64_t Symbol(const Token& t)
    {
        auto it = m_pp.macros.find(t.text);
        if (it != m_pp.macros.end()) {
            if (m_expanding.count(t.text))
                Fail("\"" + t.text + "\" refers to itself", &t);
            Line l{it->second.value, it->second.file, it->second.line};
            std::vector<Token> toks = Tokenize({l});
            if (toks.empty())
                Fail("\"" + t.text + "\" has no value", &t);
            Nest nest(*this, t);
            m_expanding.insert(t.text);
            Parser sub(toks, m_pp, m_out);
            sub.m_expanding = m_expanding;
            sub.m_nesting = m_nesting;
            int64_t v = sub.Expression();
            if (sub.Peek().kind != Tok::End)
                Fail("\"" + t.text + "\" is not a number", &t);
            m_expanding.erase(t.text);
            return v;
        }
        auto b = BuiltinSymbols().find(t.text);
        if (b != BuiltinSymbols().end())
            return b->second;
        Fail("unknown symbol \"" + t.text + "\"", &t);
    }

    int64_t Primary()
    {
        Token t = Next();
        Nest nest(*this, t);
        if (t.kind == Tok::Number)
            return t.number;
        if (t.kind == Tok::Ident) {
            if (Upper(t.text) == "NOT")
                return ~Primary();
            if (t.text == "defined") {
                bool paren = IsPunct("(");
                if (paren)
                    Next();
                Token n = Next();
                if (paren) {
                    if (!IsPunct(")"))
                        Fail("expected ')'");
                    Next();
                }
                return m_pp.macros.count(n.text) ? 1 : 0;
            }
            return Symbol(t);
        }
        if (t.kind == Tok::Punct && t.text == "(") {
            int64_t v = LogicalOr();
            if (!IsPunct(")"))
                Fail("expected ')' but found " + Describe(Peek()));
            Next();
            return v;
        }
        if (t.kind == Tok::Punct && t.text == "-") {
            const int64_t v = Primary();
            int64_t r = 0;
            const bool overflow = __builtin_sub_overflow(int64_t(0), v, &r);
            return Checked(overflow, r, t);
        }
        if (t.kind == Tok::Punct && t.text == "~")
            return ~Primary();
        if (t.kind == Tok::Punct && t.text == "!")
            return !Primary();
        Fail("expected a number but found " + Describe(t), &t);
    }
    int64_t Mul()
    {
        int64_t v = Primary();
        while (IsPunct("*") || IsPunct("/")) {
            const Token op = Next();
            const bool mul = op.text == "*";
            int64_t r = Primary();
            if (!mul && r == 0)
                Fail("division by zero");
            int64_t out = 0;
            // INT64_MIN / -1 is the one quotient that does not fit.
            const bool overflow = mul ? __builtin_mul_overflow(v, r, &out) : (v == INT64_MIN && r == -1);
            if (!mul && !overflow)
                out = v / r;
            v = Checked(overflow, out, op);
        }
        return v;
    }
    int64_t Add()
    {
        int64_t v = Mul();
        while (IsPunct("+") || IsPunct("-")) {
            const Token op = Next();
            const int64_t r = Mul();
            int64_t out = 0;
            const bool overflow = op.text == "+" ? __builtin_add_overflow(v, r, &out) : __builtin_sub_overflow(v, r, &out);
            v = Checked(overflow, out, op);
        }
        return v;
    }
    int64_t Compare()
    {
        int64_t v = Add();
        while (IsPunct("<") || IsPunct(">") || IsPunct("<=") || IsPunct(">=")) {
            std::string op = Next().text;
            int64_t r = Add();
            v = op == "<" ? v < r : op == ">" ? v > r : op == "<=" ? v <= r : v >= r;
        }
        return v;
    }
    int64_t Equality()
    {
        int64_t v = Compare();
        while (IsPunct("==") || IsPunct("!=")) {
            bool eq = Next().text == "==";
            int64_t r = Compare();
            v = eq ? v == r : v != r;
        }
        return v;
    }
    int64_t And()
    {
        int64_t v = Equality();
        while (IsPunct("&")) {
            Next();
            v &= Equality();
        }
        return v;
    }
    int64_t LogicalAnd()
    {
        int64_t v = Or();
        while (IsPunct("&&")) {
            Next();
            int64_t r = Or();
            v = v && r;
        }
        return v;
    }
    int64_t LogicalOr()
    {
        int64_t v = LogicalAnd();
        while (IsPunct("||")) {
            Next();
            int64_t r = LogicalAnd();
            v = v || r;
        }
        return v;
    }
    int64_t Or()
    {
        int64_t v = And();
        while (IsPunct("|")) {
            Next();
            v |= And();
        }
        return v;
    }

    // A style: terms joined by '|', where "NOT x" takes x out of the defaults.
    uint32_t Style(uint32_t defaults)
    {
        uint64_t v = defaults;
        for (;;) {
            if (IsWord("NOT")) {
                Next();
                v &= ~uint64_t(And());
            } else {
                v |= uint64_t(And());
            }
            if (!IsPunct("|"))
                break;
            Next();
        }
        return uint32_t(v);
    }

    int Int() { return int(Expression()); }

    std::string String(const char* what)
    {
        if (Peek().kind != Tok::String)
            Fail(std::string("expected ") + what + " in quotes but found " + Describe(Peek()));
        return Next().text;
    }

    unsigned ResourceId(const Token& t)
    {
        int64_t v = 0;
        if (t.kind == Tok::Number)
            v = t.number;
        else if (t.kind == Tok::Ident)
            v = Symbol(t);
        else
            Fail("expected a resource id but found " + Describe(t), &t);
        if (v < 0 || v > 0xFFFF)
            Fail("resource id " + std::to_string(v) + " is out of range 0..65535", &t);
        return unsigned(v);
    }

    void Begin()
    {
        if (IsWord("BEGIN") || IsPunct("{")) {
            Next();
            return;
        }
        Fail("expected BEGIN but found " + Describe(Peek()));
    }
    bool AtEnd() const { return IsWord("END") || IsPunct("}"); }

    void SkipBlock()
    {
        // Everything up to the matching END (blocks nest).
        while (!(IsWord("BEGIN") || IsPunct("{"))) {
            if (Peek().kind == Tok::End)
                Fail("expected BEGIN before end of file");
            Next();
        }
        int depth = 0;
        do {
            if (Peek().kind == Tok::End)
                Fail("missing END");
            if (IsWord("BEGIN") || IsPunct("{"))
                ++depth;
            else if (IsWord("END") || IsPunct("}"))
                --depth;
            Next();
        } while (depth > 0);
    }

    void Statement()
    {
        Token first = Peek();
        if (IsWord("STRINGTABLE")) {
            Next();
            StringTable();
            return;
        }
        if (IsWord("LANGUAGE")) {
            Next();
            Int();
            Comma();
            Int();
            return;
        }
        if (first.kind != Tok::Ident && first.kind != Tok::Number)
            Fail("expected a resource statement but found " + Describe(first));
        Next();
        Token typeTok = Peek();
        std::string type = Upper(typeTok.text);
        if (typeTok.kind != Tok::Ident)
            Fail("expected a resource type after " + Describe(first) + " but found " + Describe(typeTok));
        Next();
        // Memory options of old scripts.
        while (IsWord("DISCARDABLE") || IsWord("MOVEABLE") || IsWord("PURE") || IsWord("PRELOAD") ||
               IsWord("LOADONCALL") || IsWord("FIXED") || IsWord("IMPURE"))
            Next();
        if (type == "DIALOG" || type == "DIALOGEX") {
            const unsigned id = ResourceId(first);
            DialogStatement(id, first);
            if (first.kind == Tok::Ident)
                m_out.dialogs[id].symbol = first.text;
        } else if (type == "BITMAP" || type == "ICON" || type == "CURSOR") {
            unsigned id = ResourceId(first);
            Token nameTok = Peek();
            std::string name = String("a file name");
            auto& table = type == "BITMAP" ? m_out.bitmaps : type == "ICON" ? m_out.icons : m_out.cursors;
            if (table.count(id))
                Fail("duplicate " + Upper(type) + " id " + std::to_string(id), &first);
            FileResource f;
            f.id = id;
            f.name = name;
            if (first.kind == Tok::Ident)
                f.symbol = first.text;
            f.path = ResolveFile(name, nameTok);
            std::error_code ec;
            if (!fs::is_regular_file(f.path, ec))
                Fail("cannot open \"" + name + "\": not a file", &nameTok);
            if (fs::file_size(f.path, ec) > kMaxInputBytes)
                Fail("\"" + name + "\" is too large", &nameTok);
            std::ifstream in(f.path, std::ios::binary);
            if (!in)
                Fail("cannot open \"" + name + "\"", &nameTok);
            f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (f.data.empty())
                Fail("\"" + name + "\" is empty", &nameTok);
            m_out.dependencies.push_back(f.path);
            table[id] = std::move(f);
        } else if (type == "MENU" || type == "MENUEX" || type == "ACCELERATORS" || type == "VERSIONINFO" ||
                   type == "TEXTINCLUDE" || type == "DESIGNINFO" || type == "TOOLBAR" || type == "DLGINIT" ||
                   type == "AFX_DIALOG_LAYOUT") {
            SkipBlock();
        } else {
            Fail("unsupported resource type \"" + typeTok.text + "\"", &typeTok);
        }
    }

    std::string ResolveFile(const std::string& name, const Token& at)
    {
        std::string n = name;
        for (char& c : n)
            if (c == '\\')
                c = '/';
        fs::path p = fs::path(at.file).parent_path() / n;
        return p.lexically_normal().string();
    }

    void StringTable()
    {
        while (IsWord("DISCARDABLE") || IsWord("MOVEABLE") || IsWord("PURE") || IsWord("PRELOAD") ||
               IsWord("LOADONCALL") || IsWord("FIXED") || IsWord("IMPURE"))
            Next();
        while (IsWord("LANGUAGE") || IsWord("CHARACTERISTICS") || IsWord("VERSION")) {
            bool lang = IsWord("LANGUAGE");
            Next();
            Int();
            if (lang) {
                Comma();
                Int();
            }
        }
        Begin();
        while (!AtEnd()) {
            if (Peek().kind == Tok::End)
                Fail("missing END of STRINGTABLE");
            Token idTok = Peek();
            const std::string symbol = WrittenSymbol();
            int64_t v = Expression();
            if (v < 0 || v > 0xFFFF)
                Fail("string id " + std::to_string(v) + " is out of range 0..65535", &idTok);
            OptionalComma();
            std::string text = String("a string");
            // Adjacent strings join.
            while (Peek().kind == Tok::String)
                text += Next().text;
            if (m_out.strings.count(unsigned(v)))
                Fail("duplicate string id " + std::to_string(v), &idTok);
            m_out.strings[unsigned(v)] = text;
            if (!symbol.empty())
                m_out.stringSymbols[unsigned(v)] = {symbol, idTok.file, idTok.line};
        }
        Next();
    }

    static constexpr uint32_t WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000, WS_TABSTOP = 0x00010000,
                              WS_GROUP = 0x00020000, WS_BORDER = 0x00800000, WS_POPUP = 0x80000000,
                              WS_SYSMENU = 0x00080000, WS_CAPTION = 0x00C00000;

    void DialogStatement(unsigned id, const Token& at)
    {
        if (m_out.dialogs.count(id))
            Fail("duplicate DIALOG id " + std::to_string(id), &at);
        Dialog d;
        d.id = id;
        d.file = at.file;
        d.line = at.line;
        d.x = Int();
        Comma();
        d.y = Int();
        Comma();
        d.cx = Int();
        Comma();
        d.cy = Int();
        if (OptionalComma())
            Int(); // help id
        bool hasStyle = false, hasCaption = false;
        for (;;) {
            if (IsWord("STYLE")) {
                Next();
                d.style = Style(0);
                hasStyle = true;
            } else if (IsWord("EXSTYLE")) {
                Next();
                d.exStyle = Style(0);
            } else if (IsWord("CAPTION")) {
                Next();
                d.caption = String("a caption");
                hasCaption = true;
            } else if (IsWord("FONT")) {
                Next();
                d.hasFont = true;
                d.fontPointSize = Int();
                Comma();
                d.fontName = String("a font name");
                if (OptionalComma()) {
                    d.fontWeight = Int();
                    if (OptionalComma()) {
                        d.fontItalic = Int();
                        if (OptionalComma())
                            Int(); // character set
                    }
                }
            } else if (IsWord("MENU")) {
                Next();
                Token m = Next();
                d.menu = m.text;
            } else if (IsWord("CLASS")) {
                Next();
                d.windowClass = String("a class name");
            } else if (IsWord("LANGUAGE")) {
                Next();
                Int();
                Comma();
                Int();
            } else if (IsWord("CHARACTERISTICS") || IsWord("VERSION")) {
                Next();
                Int();
            } else {
                break;
            }
        }
        if (!hasStyle)
            d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        if (hasCaption)
            d.style |= WS_CAPTION;
        Begin();
        while (!AtEnd()) {
            if (Peek().kind == Tok::End)
                Fail("missing END of DIALOG");
            d.controls.push_back(ControlStatement());
        }
        Next();
        m_out.dialogs[id] = std::move(d);
    }

    std::string ControlText()
    {
        // A caption, or a resource id (an icon or a bitmap), which the layer sees as "#id".
        if (Peek().kind == Tok::String)
            return Next().text;
        Token t = Peek();
        return "#" + std::to_string(ResourceId(Next()));
    }

    Control ControlStatement()
    {
        Token kw = Next();
        std::string word = Upper(kw.text);
        Control c;
        if (kw.kind != Tok::Ident)
            Fail("expected a control statement but found " + Describe(kw), &kw);
        if (word == "CONTROL") {
            c.text = ControlText();
            Comma();
            ControlId(c);
            Comma();
            c.className = Peek().kind == Tok::String ? Next().text : ClassFromIdent(Next());
            Comma();
            c.style = Style(WS_CHILD | WS_VISIBLE);
            Comma();
            Rect(c);
            if (OptionalComma()) {
                c.exStyle = Style(0);
                if (OptionalComma())
                    Int();
            }
            return c;
        }
        struct Kind
        {
            const char* cls;
            uint32_t style;
            bool text;
        };
        static const std::map<std::string, Kind> kinds = {
            {"LTEXT", {"Static", 0x0 | WS_GROUP, true}},
            {"RTEXT", {"Static", 0x2 | WS_GROUP, true}},
            {"CTEXT", {"Static", 0x1 | WS_GROUP, true}},
            {"PUSHBUTTON", {"Button", 0x0 | WS_TABSTOP, true}},
            {"DEFPUSHBUTTON", {"Button", 0x1 | WS_TABSTOP, true}},
            {"PUSHBOX", {"Button", 0xA | WS_TABSTOP, true}},
            {"CHECKBOX", {"Button", 0x2 | WS_TABSTOP, true}},
            {"AUTOCHECKBOX", {"Button", 0x3 | WS_TABSTOP, true}},
            {"STATE3", {"Button", 0x5 | WS_TABSTOP, true}},
            {"AUTO3STATE", {"Button", 0x6 | WS_TABSTOP, true}},
            {"RADIOBUTTON", {"Button", 0x4, true}},
            {"AUTORADIOBUTTON", {"Button", 0x9, true}},
            {"GROUPBOX", {"Button", 0x7, true}},
            {"EDITTEXT", {"Edit", 0x0 | WS_BORDER | WS_TABSTOP, false}},
            {"COMBOBOX", {"ComboBox", 0x1 | WS_TABSTOP, false}},
            {"LISTBOX", {"ListBox", 0x1 | WS_BORDER, false}},
            {"SCROLLBAR", {"ScrollBar", 0x0, false}},
        };
        if (word == "ICON") {
            c.className = "Static";
            c.text = ControlText();
            Comma();
            ControlId(c);
            Comma();
            c.x = Int();
            Comma();
            c.y = Int();
            c.style = WS_CHILD | WS_VISIBLE | 0x3;
            if (OptionalComma()) {
                c.cx = Int();
                Comma();
                c.cy = Int();
                if (OptionalComma()) {
                    c.style = Style(c.style);
                    if (OptionalComma())
                        c.exStyle = Style(0);
                }
            }
            return c;
        }
        auto it = kinds.find(word);
        if (it == kinds.end())
            Fail("unknown control statement \"" + kw.text + "\"", &kw);
        c.className = it->second.cls;
        if (it->second.text) {
            c.text = ControlText();
            Comma();
        }
        ControlId(c);
        Comma();
        Rect(c);
        c.style = WS_CHILD | WS_VISIBLE | it->second.style;
        if (OptionalComma()) {
            c.style = Style(c.style);
            if (OptionalComma())
                c.exStyle = Style(0);
        }
        return c;
    }

    // The script's own symbol for an id, when the id is written as one #define'd name (not a
    // built-in such as IDOK or IDC_STATIC, not an expression); else empty.
    std::string WrittenSymbol() const
    {
        const Token& t = Peek();
        if (t.kind != Tok::Ident || m_pp.macros.count(t.text) == 0)
            return {};
        const Token& after = Peek(1);
        if (after.kind == Tok::Punct && after.text != ",")
            return {};
        return t.text;
    }

    void ControlId(Control& c)
    {
        c.line = Peek().line;
        c.symbol = WrittenSymbol();
        c.id = Int();
    }

    std::string ClassFromIdent(const Token& t)
    {
        static const std::map<std::string, std::string> classes = {
            {"BUTTON", "Button"}, {"EDIT", "Edit"}, {"STATIC", "Static"}, {"LISTBOX", "ListBox"},
            {"COMBOBOX", "ComboBox"}, {"SCROLLBAR", "ScrollBar"}};
        auto it = classes.find(Upper(t.text));
        if (it == classes.end())
            Fail("unknown control class \"" + t.text + "\" (write class names in quotes)", &t);
        return it->second;
    }

    void Rect(Control& c)
    {
        c.x = Int();
        Comma();
        c.y = Int();
        Comma();
        c.cx = Int();
        Comma();
        c.cy = Int();
    }

};

} // namespace

bool Preprocessor::Evaluate(const std::string& expr, const std::string& file, int line)
{
    Line l{expr, file, line};
    std::vector<Token> toks = Tokenize({l});
    if (toks.empty())
        throw Error(file, line, "#if without a condition");
    Parser p(toks, *this, m_out);
    return p.Expression() != 0;
}

namespace {
Resources Finish(Preprocessor& pp, Resources& out)
{
    Parser parser(Tokenize(pp.lines), pp, out);
    parser.Run();
    return out;
}
} // namespace

Resources Compile(const std::vector<std::string>& scripts, const std::vector<std::string>& includeDirs)
{
    Resources out;
    Preprocessor pp(includeDirs, out);
    for (const auto& s : scripts)
        pp.File(s, "", 0);
    return Finish(pp, out);
}

Resources CompileText(const std::string& text, const std::string& name, const std::string& baseDir,
                      const std::vector<std::string>& includeDirs)
{
    Resources out;
    Preprocessor pp(includeDirs, out);
    pp.Text(text, (fs::path(baseDir) / name).string());
    return Finish(pp, out);
}

namespace {
std::string Literal(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?') {
            out += char(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}
} // namespace

std::string GenerateCpp(const Resources& r, const std::string& functionName)
{
    std::ostringstream o;
    o << "// Generated by the resource compiler from the resource scripts. Do not edit.\n"
      << "#include \"platform/res/ResourceTable.h\"\n\nnamespace {\n";
    o << "const RcString kStrings[] = {\n";
    for (const auto& [id, text] : r.strings)
        o << "    {" << id << "u, " << Literal(text) << "},\n";
    if (r.strings.empty())
        o << "    {0u, nullptr},\n";
    o << "};\n";
    for (const auto& [id, d] : r.dialogs) {
        o << "const RcControl kControls" << id << "[] = {\n";
        for (const Control& c : d.controls)
            o << "    {" << Literal(c.className) << ", " << Literal(c.text) << ", " << c.id << ", 0x" << std::hex
              << c.style << "u, 0x" << c.exStyle << "u, " << std::dec << c.x << ", " << c.y << ", " << c.cx << ", "
              << c.cy << "},\n";
        if (d.controls.empty())
            o << "    {nullptr, nullptr, 0, 0u, 0u, 0, 0, 0, 0},\n";
        o << "};\n";
    }
    o << "const RcDialog kDialogs[] = {\n";
    for (const auto& [id, d] : r.dialogs)
        o << "    {" << id << "u, 0x" << std::hex << d.style << "u, 0x" << d.exStyle << "u, " << std::dec << d.x << ", "
          << d.y << ", " << d.cx << ", " << d.cy << ", " << Literal(d.caption) << ", "
          << (d.hasFont ? Literal(d.fontName) : std::string("nullptr")) << ", " << d.fontPointSize << ", "
          << d.fontWeight << ", " << d.fontItalic << ", " << Literal(d.menu) << ", " << Literal(d.windowClass)
          << ", kControls" << id << ", " << d.controls.size() << "},\n";
    if (r.dialogs.empty())
        o << "    {0u, 0u, 0u, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, nullptr, nullptr, nullptr, 0},\n";
    o << "};\n";
    auto files = [&](const char* prefix, const std::map<unsigned, FileResource>& table) {
        for (const auto& [id, f] : table) {
            o << "const unsigned char k" << prefix << "Data" << id << "[] = {";
            for (size_t i = 0; i < f.data.size(); ++i)
                o << (i % 24 == 0 ? "\n    " : "") << unsigned(f.data[i]) << ",";
            o << "\n};\n";
        }
        o << "const RcFile k" << prefix << "[] = {\n";
        for (const auto& [id, f] : table)
            o << "    {" << id << "u, " << Literal(f.name) << ", k" << prefix << "Data" << id << ", " << f.data.size()
              << "u},\n";
        if (table.empty())
            o << "    {0u, nullptr, nullptr, 0u},\n";
        o << "};\n";
    };
    files("Bitmaps", r.bitmaps);
    files("Icons", r.icons);
    files("Cursors", r.cursors);
    o << "const RcTables kTables = {kStrings, " << r.strings.size() << ", kDialogs, " << r.dialogs.size()
      << ", kBitmaps, " << r.bitmaps.size() << ", kIcons, " << r.icons.size() << ", kCursors, " << r.cursors.size()
      << "};\n} // namespace\n\n";
    o << "const RcTables& " << functionName << "()\n{\n    return kTables;\n}\n";
    return o.str();
}

std::string UpperSnake(const std::string& word)
{
    std::string out;
    auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
    auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != '_')
                out += '_';
            continue;
        }
        // A word starts at an upper-case letter after a lower-case letter or a digit
        // (CalyxColor, Display2Page), and at the last capital of a run followed by a lower-case
        // letter (PTZPanels).
        if (i > 0 && upper(c) && !out.empty() && out.back() != '_' &&
            (lower(word[i - 1]) || digit(word[i - 1]) ||
             (upper(word[i - 1]) && i + 1 < word.size() && lower(word[i + 1]))))
            out += '_';
        out += char(std::toupper(static_cast<unsigned char>(c)));
    }
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    return out;
}

std::vector<ResourceName> ResourceNames(const Resources& r)
{
    std::vector<ResourceName> names;
    struct Holder
    {
        std::string kind;
        unsigned id;
        std::string what; // "dialog 422"
        std::string file;
        int line;
    };
    std::map<std::string, Holder> taken; // name -> the id that has it
    auto add = [&](const std::string& kind, unsigned id, const std::string& symbol, const std::string& prefix,
                   const std::string& file) {
        std::string name = symbol;
        if (name.empty())
            name = prefix + UpperSnake(fs::path(file).stem().string()) + "_" + std::to_string(id);
        const std::string what = kind + " " + std::to_string(id);
        auto [it, fresh] = taken.emplace(name, Holder{kind, id, what, file, 0});
        if (!fresh)
            throw Error(file, 0, "the names of " + it->second.what + " and " + what + " are both " + name);
        names.push_back({kind, id, name});
    };
    // A symbol written in the scripts: one control symbol stands in every dialog that uses it, so
    // the same name for the same id is one name; for another id, or an id of another kind, the
    // script that wrote it second stops with its line.
    auto addWritten = [&](const std::string& kind, unsigned id, const std::string& symbol, const std::string& file,
                          int line) {
        const std::string what = kind + " " + std::to_string(id);
        auto [it, fresh] = taken.emplace(symbol, Holder{kind, id, what, file, line});
        if (fresh) {
            names.push_back({kind, id, symbol});
            return;
        }
        if (it->second.kind == kind && it->second.id == id)
            return;
        const std::string first = it->second.line > 0 ? " (" + it->second.file + ":" + std::to_string(it->second.line) + ")"
                                                      : std::string();
        throw Error(file, line, symbol + " names " + what + " but also " + it->second.what + first);
    };
    for (const auto& [id, d] : r.dialogs)
        add("dialog", id, d.symbol, "IDD_", d.file);
    for (const auto& [id, f] : r.bitmaps)
        add("bitmap", id, f.symbol, "IDB_", f.name);
    for (const auto& [id, f] : r.icons)
        add("icon", id, f.symbol, "IDI_", f.name);
    for (const auto& [id, f] : r.cursors)
        add("cursor", id, f.symbol, "IDC_", f.name);
    const size_t firstControl = names.size();
    for (const auto& [dialogId, d] : r.dialogs)
        for (const Control& c : d.controls)
            if (!c.symbol.empty())
                addWritten("control", unsigned(c.id), c.symbol, d.file, c.line);
    // Controls by name, so that the header does not move when a template is renumbered.
    std::sort(names.begin() + std::ptrdiff_t(firstControl), names.end(),
              [](const ResourceName& a, const ResourceName& b) { return a.name < b.name; });
    for (const auto& [id, use] : r.stringSymbols)
        addWritten("string", id, use.symbol, use.file, use.line);
    return names;
}

std::string GenerateHeader(const Resources& r)
{
    std::ostringstream o;
    o << "// Generated by the resource compiler from the resource scripts. Do not edit.\n"
      << "// Each dialog template, bitmap, icon and cursor id is named by the symbol its script writes for\n"
      << "// it, or else by IDD_, IDB_, IDI_ or IDC_, the stem of the file that holds it (the script for a\n"
      << "// dialog, the picture for the others) in upper case with '_' between words, and its number.\n"
      << "// Control ids and string ids are named where a script names them with a #define.\n"
      << "#pragma once\n";
    std::string kind;
    for (const ResourceName& n : ResourceNames(r)) {
        if (n.kind != kind) {
            kind = n.kind;
            static const std::map<std::string, std::string> headings = {
                {"dialog", "Dialog templates"}, {"bitmap", "Bitmaps"}, {"icon", "Icons"},
                {"cursor", "Cursors"},          {"control", "Control ids"}, {"string", "String ids"}};
            o << "\n// " << headings.at(kind) << ".\n";
        }
        o << "inline constexpr unsigned " << n.name << " = " << n.id << ";\n";
    }
    return o.str();
}

} // namespace rc
