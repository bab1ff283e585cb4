/*
 * Holds a simulated device's registers and answers requests against them. A text is split into
 * tokens line by line, and a line either sets a property of the whole table or adds registers
 * under their group, mode and number. Execute looks a value up for the selected mode first, falls
 * back to the one shared by all modes, and builds a read, write, command or error reply. Loading,
 * mode selection and writes change the same maps without a lock here, so callers on several
 * threads must serialise their calls.
 */
#include "SimRegisterTable.h"

#include "CameraTableRegisters.h"

#include "platform/CString.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sim {

namespace {

// High byte first, the order in which Word and Execute take numbers apart. Negative values keep
// their two's complement bits, so -2 becomes FF FE.
std::vector<BYTE> wordBytes(int value) { return {BYTE((value >> 8) & 0xFF), BYTE(value & 0xFF)}; }

// Base 0 lets the file write 0x10 for 16, but also makes 010 octal, which is 8. The end pointer
// has to reach the terminator, so 12x is refused and not read as 12.
bool parseNumber(const std::string& token, long& out)
{
    if (token.empty())
        return false;
    char* end = nullptr;
    out = std::strtol(token.c_str(), &end, 0);
    return end && *end == '\0';
}

// Splits a line into tokens; a token in double quotes may hold blanks.
std::vector<std::string> tokenize(const std::string& line)
{
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        // A # starts a comment only where a token would begin; inside a word or quotes it is an
        // ordinary character.
        if (line[i] == '#')
            break;
        // The opening quote stays on the token as a mark and the closing one is dropped. LoadText
        // uses the mark to tell quoted text from a bare word, and empty text still gives a token
        // this way. Without a closing quote the text runs to the end of the line.
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            const std::size_t end = close == std::string::npos ? line.size() : close;
            tokens.push_back("\"" + line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        std::size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j])))
            ++j;
        tokens.push_back(line.substr(i, j - i));
        i = j;
    }
    return tokens;
}

// Colons and dashes are dropped wherever they stand, so 01:A0-ff gives 01 A0 FF. An odd number of
// digits is refused; a bad digit later in the token leaves the bytes before it in out.
bool parseBytes(const std::string& token, std::vector<BYTE>& out)
{
    out.clear();
    std::string digits;
    for (char c : token)
        if (c != ':' && c != '-')
            digits += c;
    if (digits.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        if (!std::isxdigit(static_cast<unsigned char>(digits[i])) || !std::isxdigit(static_cast<unsigned char>(digits[i + 1])))
            return false;
        out.push_back(BYTE(std::strtol(digits.substr(i, 2).c_str(), nullptr, 16)));
    }
    return true;
}

} // namespace

RegisterValue RegisterValue::FromWord(int value, bool readOnly)
{
    RegisterValue v;
    v.kind = Word;
    v.data = wordBytes(value);
    v.readOnly = readOnly;
    return v;
}

RegisterValue RegisterValue::FromLong(DWORD value, bool readOnly)
{
    RegisterValue v;
    v.kind = Long;
    v.data = {BYTE(value >> 24), BYTE(value >> 16), BYTE(value >> 8), BYTE(value)};
    v.readOnly = readOnly;
    return v;
}

RegisterValue RegisterValue::FromBytes(std::vector<BYTE> bytes, bool readOnly)
{
    RegisterValue v;
    v.kind = Bytes;
    v.data = std::move(bytes);
    v.readOnly = readOnly;
    return v;
}

RegisterValue RegisterValue::FromText(const std::string& utf8, bool readOnly)
{
    RegisterValue v;
    v.kind = Text;
    v.data = CString(utf8).ToUtf16BE();
    v.readOnly = readOnly;
    return v;
}

// data stays empty, so Word gives -1 for such a register, while Execute answers with the code once
// Find returns the entry.
RegisterValue RegisterValue::FromError(int code)
{
    RegisterValue v;
    v.kind = Error;
    v.errorCode = code;
    return v;
}

std::string RegisterTable::DataFolder() { return VIMCO_SIM_DATA_DIR; }

bool RegisterTable::LoadFamily(const std::string& family, std::string* error)
{
    return LoadFile(DataFolder() + "/" + family + ".regs", error);
}

bool RegisterTable::LoadFile(const std::string& path, std::string* error)
{
    std::ifstream in(path);
    if (!in) {
        if (error)
            *error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path, error);
}

// Lines take effect as they are read, on top of what the table already holds, so after a failure
// the lines before the bad one remain. A line whose first word is no keyword is taken as a
// register line.
bool RegisterTable::LoadText(const std::string& text, const std::string& name, std::string* error)
{
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = name + ":" + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        const std::vector<std::string> t = tokenize(line);
        if (t.empty())
            continue;
        long n = 0;
        if (t[0] == "family") {
            if (t.size() != 2)
                return fail("family needs one name");
            m_family = t[1];
            continue;
        }
        if (t[0] == "device-type" || t[0] == "unknown-error" || t[0] == "readonly-error") {
            if (t.size() != 2 || !parseNumber(t[1], n))
                return fail(t[0] + " needs one number");
            (t[0] == "device-type" ? m_deviceType : t[0] == "unknown-error" ? m_unknownError : m_readOnlyError) = int(n);
            continue;
        }
        if (t[0] == "modes") {
            for (std::size_t i = 1; i < t.size(); ++i) {
                if (!parseNumber(t[i], n))
                    return fail("modes takes register groups");
                // A mode group starts in mode 0 until a request writes its mode register.
                m_modeGroups.insert(int(n));
                m_modes[int(n)] = 0;
            }
            continue;
        }
        if (t[0] == "select") {
            // select <mode group> <group> <register> ...: those registers of the group address the
            // mode selected in the mode group, not in their own
            long modeGroup = 0, group = 0;
            if (t.size() < 4 || !parseNumber(t[1], modeGroup) || !parseNumber(t[2], group))
                return fail("select takes a mode group, a group and registers");
            for (std::size_t i = 3; i < t.size(); ++i) {
                if (!parseNumber(t[i], n))
                    return fail("select takes a mode group, a group and registers");
                SetModeGroup(int(group), int(n), int(modeGroup));
            }
            continue;
        }
        if (t[0] == "settings") {
            // settings camera modes=N areas=N masks=N: the registers of the camera's settings table
            std::map<std::string, long> counts{{"modes", 0}, {"areas", 0}, {"masks", 0}};
            for (std::size_t i = 2; i < t.size(); ++i) {
                const std::size_t eq = t[i].find('=');
                if (eq == std::string::npos || !counts.count(t[i].substr(0, eq)) || !parseNumber(t[i].substr(eq + 1), n))
                    return fail("settings takes modes=, areas= and masks=");
                counts[t[i].substr(0, eq)] = n;
            }
            if (t.size() < 2 || t[1] != "camera")
                return fail("settings of an unknown table");
            AddCameraTableRegisters(*this, int(counts["modes"]), int(counts["areas"]), int(counts["masks"]));
            continue;
        }
        // group register kind value [mode=N] [ro]
        long group = 0;
        long reg = 0;
        if (t.size() < 4 || !parseNumber(t[0], group) || !parseNumber(t[1], reg))
            return fail("expected: group register kind value [mode=N] [ro]");
        int mode = kAnyMode;
        bool readOnly = false;
        for (std::size_t i = 4; i < t.size(); ++i) {
            if (t[i] == "ro")
                readOnly = true;
            else if (t[i].rfind("mode=", 0) == 0 && parseNumber(t[i].substr(5), n))
                mode = int(n);
            else
                return fail("unknown attribute '" + t[i] + "'");
        }
        const std::string& kind = t[2];
        const std::string& value = t[3];
        // A value that does not fit its kind falls through the branches to the failure at the end.
        // Text needs the leading quote that tokenize leaves, which is cut off here.
        RegisterValue v;
        // The range takes signed and unsigned spellings of 16 bits: -1 and 0xFFFF store the same
        // two bytes.
        if (kind == "word" && parseNumber(value, n) && n >= -32768 && n <= 0xFFFF)
            v = RegisterValue::FromWord(int(n), readOnly);
        else if (kind == "long" && parseNumber(value, n))
            v = RegisterValue::FromLong(DWORD(n), readOnly);
        else if (kind == "bytes" && parseBytes(value, v.data))
            v = RegisterValue::FromBytes(v.data, readOnly);
        else if (kind == "text" && !value.empty() && value[0] == '"')
            v = RegisterValue::FromText(value.substr(1), readOnly);
        else if (kind == "error" && parseNumber(value, n))
            v = RegisterValue::FromError(int(n));
        else
            return fail("bad " + kind + " value '" + value + "'");
        Set(int(group), int(reg), v, mode);
    }
    return true;
}

void RegisterTable::Set(int group, int reg, const RegisterValue& value, int mode)
{
    m_values[Key(group, mode, reg)] = value;
}

int RegisterTable::ModeGroupOf(int group, int reg) const
{
    auto it = m_modeGroupOf.find({group, reg});
    return it == m_modeGroupOf.end() ? group : it->second;
}

// If group 5 is in mode 2, a value loaded with mode=2 is found first, and a register without such
// an entry gives its shared value. One that exists only for other modes is not found, which
// Execute turns into the unknown-error code. The pointer leads to the stored value itself, so
// Execute can write through it.
RegisterValue* RegisterTable::Find(int group, int reg)
{
    if (const int modeGroup = ModeGroupOf(group, reg); HasModes(modeGroup)) {
        auto it = m_values.find(Key(group, Mode(modeGroup), reg));
        if (it != m_values.end())
            return &it->second;
    }
    auto it = m_values.find(Key(group, kAnyMode, reg));
    return it == m_values.end() ? nullptr : &it->second;
}

bool RegisterTable::Get(int group, int reg, RegisterValue& value) const
{
    const RegisterValue* v = Find(group, reg);
    if (!v)
        return false;
    value = *v;
    return true;
}

// -1 means no such register or fewer than two bytes; real results lie in 0 to 0xFFFF. A long gives
// its upper half: 0x12345678 reads as 0x1234.
int RegisterTable::Word(int group, int reg) const
{
    const RegisterValue* v = Find(group, reg);
    if (!v || v->data.size() < 2)
        return -1;
    return (v->data[0] << 8) | v->data[1];
}

int RegisterTable::Mode(int group) const
{
    auto it = m_modes.find(group);
    return it == m_modes.end() ? 0 : it->second;
}

std::vector<BYTE> RegisterTable::ErrorReply(int reg, int code)
{
    return {BYTE(reg >> 8), BYTE(reg), kErrorStatus, BYTE(code >> 8), BYTE(code)};
}

std::vector<BYTE> RegisterTable::Execute(int group, const BYTE* request, int length)
{
    // Register number and type take three bytes. An empty result means no reply at all, not an
    // error reply.
    if (!request || length < 3)
        return {};
    const int reg = (request[0] << 8) | request[1];
    const int type = request[2];
    if (type >= 0x70 && type <= 0x7F)
        return {}; // an event type is never a request
    const BYTE* payload = request + 3;
    const int payloadLength = length - 3;
    std::vector<BYTE> reply = {request[0], request[1], BYTE(type)};

    // The mode register is served from m_modes and not from m_values, and writing it changes which
    // values later requests see. The number is not checked against the loaded modes. A write of
    // fewer than two bytes, or a command, goes on to the ordinary lookup below.
    if (HasModes(group) && reg == kModeRegister) {
        if (type == 0x02 && payloadLength >= 2) {
            m_modes[group] = (payload[0] << 8) | payload[1];
            reply.insert(reply.end(), payload, payload + 2);
            return reply;
        }
        if (type == 0x01 || type == 0x0B) {
            const std::vector<BYTE> mode = wordBytes(Mode(group));
            reply.insert(reply.end(), mode.begin(), mode.end());
            return reply;
        }
    }

    RegisterValue* found = Find(group, reg);
    if (!found)
        return ErrorReply(reg, m_unknownError);
    if (found->kind == RegisterValue::Error)
        return ErrorReply(reg, found->errorCode);

    if (type == 0x01 || type == 0x0B) {
        reply.insert(reply.end(), found->data.begin(), found->data.end());
        return reply;
    }
    if (type == 0x02) {
        if (found->readOnly)
            return ErrorReply(reg, m_readOnlyError);
        // Write into the slot the read came from (the current mode's, or the shared one).
        RegisterValue& slot = *found;
        slot.data.assign(payload, payload + payloadLength);
        // Data of another length is stored as it came, and the kind gives way so that it does not
        // claim a size the data no longer has: three bytes written to a long make it Bytes.
        if ((slot.kind == RegisterValue::Word && payloadLength != 2) || (slot.kind == RegisterValue::Long && payloadLength != 4))
            slot.kind = RegisterValue::Bytes;
        // Only the first two bytes are echoed, so writing 12 34 56 78 returns 12 34; a shorter
        // payload returns 00 00.
        const std::vector<BYTE> echo = payloadLength >= 2 ? std::vector<BYTE>(payload, payload + 2) : wordBytes(0);
        reply.insert(reply.end(), echo.begin(), echo.end());
        return reply;
    }
    // Commands: acknowledged with a zero value.
    reply.push_back(0);
    reply.push_back(0);
    return reply;
}

} // namespace sim
