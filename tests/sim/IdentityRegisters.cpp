/*
 * Answers identification reads from a plain profile: ProfileOf fills one by family name,
 * AnswerIdentity picks the value for a register, and the reply builders frame it, high byte first.
 * No state is kept between calls, so the answer depends on the arguments alone. A false result
 * leaves the request to the caller, while a refusal is a true result with an error reply.
 */
#include "IdentityRegisters.h"

namespace sim {

namespace {
constexpr std::uint8_t kOk = 0x02;
constexpr std::uint8_t kError = 0x6F;
constexpr int kSystem = 0x20;
constexpr int kCamera = 0x40;
} // namespace

// WordReply(0x100, 0x0518) gives the bytes 01 00 02 05 18.
std::vector<std::uint8_t> WordReply(int reg, int value)
{
    return {std::uint8_t(reg >> 8), std::uint8_t(reg), kOk, std::uint8_t(value >> 8), std::uint8_t(value)};
}

std::vector<std::uint8_t> LongReply(int reg, std::uint32_t value)
{
    return {std::uint8_t(reg >> 8), std::uint8_t(reg),        kOk, std::uint8_t(value >> 24), std::uint8_t(value >> 16),
            std::uint8_t(value >> 8), std::uint8_t(value)};
}

std::vector<std::uint8_t> DataReply(int reg, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> reply = {std::uint8_t(reg >> 8), std::uint8_t(reg), kOk};
    reply.insert(reply.end(), data.begin(), data.end());
    return reply;
}

// Has the length of a word reply, so only the status byte at index 2 tells the two apart.
std::vector<std::uint8_t> ErrorReply(int reg, int code)
{
    return {std::uint8_t(reg >> 8), std::uint8_t(reg), kError, std::uint8_t(code >> 8), std::uint8_t(code)};
}

IdentityProfile ProfileOf(const std::string& family)
{
    // These defaults hold unless a family below replaces them. An unknown name is not refused: it
    // returns them with hardware code 0.
    IdentityProfile p;
    p.firmware = 0x0107;
    p.serial = 123456;
    p.groups = {2, 4};
    if (family == "zephra") {
        p.hardwareCode = 0x0011; // KRM093X, PAL
        p.groups = {2, 4, 6};
    } else if (family == "vantor") {
        p.hardwareCode = 0x0210; // KRM0335, NTSC
    } else if (family == "vantor-pal") {
        p.hardwareCode = 0x0211;
    } else if (family == "calyx") {
        p.hardwareCode = 0x0518; // KRM147X
    } else if (family == "trav") {
        p.hardwareCode = 0x0620; // KPX-2D10
    } else if (family == "plexa") {
        p.hardwareCode = 0x0811; // Calyx WDR KHS 498
    } else if (family == "quarn") {
        p.hardwareCode = 0x0920; // KWE-30 gen2
    } else if (family == "rux") {
        p.hardwareCode = 0x1D10; // RUX-5085
    } else if (family == "tarn-dez" || family == "tarn-tn") {
        p.hardwareCode = 0x0311;
        p.hasProductCode = true;
        p.productCode = 0x0345; // 36x day/night, PAL
        // A firmware wider than 16 bits needs hasProductCode as well, since AnswerIdentity sends
        // only the low word without it.
        p.firmware = 0x02010A05;
        // Order matters, as the list is read by index: index 2 gives 8 for tarn-dez and 10 for
        // tarn-tn.
        p.groups = family == "tarn-dez" ? std::vector<int>{2, 4, 8, 10, 6} : std::vector<int>{2, 4, 10, 6};
    } else if (family == "lumo") {
        p.hardwareCode = 0x0D14;
        p.hasProductCode = true;
        p.productCode = 0x0D4C;
        p.firmware = 0x01020304;
        p.groups = {2, 4, 10, 6};
    } else if (family == "fenn") {
        p.hardwareCode = 0x1612;
        p.hasProductCode = true;
        p.productCode = 0x1651;
        p.firmware = 0x03000001;
        p.groups = {2, 4, 8, 10, 6};
    } else if (family == "holm-z41" || family == "holm-z17" || family == "holm-tessel") {
        p.hardwareCode = family == "holm-z41" ? 0x1111 : family == "holm-z17" ? 0x1711 : 0x1B11;
        p.hasProductCode = true;
        p.productCode = family == "holm-z41" ? 0x1150 : family == "holm-z17" ? 0x1752 : 0x1B51;
        p.firmware = 0x04050607;
        p.serialBytes = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x01};
        p.groups = {2, 4, 10, 6};
        if (family == "holm-z17")
            p.modelSuffix = "320";
    } else if (family == "bootloader") {
        // The low byte is zero, the same form RebootingDevice gives a hardware code while its
        // loader runs.
        p.hardwareCode = 0x0300;
        p.hasProductCode = true;
        p.productCode = 0x0344;
    }
    return p;
}

bool AnswerIdentity(const IdentityProfile& p, int group, const std::uint8_t* request, int length,
                    std::vector<std::uint8_t>& reply)
{
    // Two bytes of register and one of type are the least that can be read below.
    if (!request || length < 3)
        return false;
    const int reg = (request[0] << 8) | request[1];
    const int type = request[2];
    // Only type 0x01 is answered here; a write to one of these registers goes back to the caller.
    if (type != 0x01)
        return false;
    // Must come before the group test below, which turns away everything outside group 0x20.
    if (group == kCamera && reg == 0x220) {
        reply = p.hasProductCode ? WordReply(reg, p.productCode) : ErrorReply(reg, 1);
        return true;
    }
    if (group != kSystem)
        return false;
    switch (reg) {
    case 0x100:
        reply = WordReply(reg, p.hardwareCode);
        return true;
    case 0x110:
        reply = p.hasProductCode ? LongReply(reg, p.firmware) : WordReply(reg, int(p.firmware & 0xFFFF));
        return true;
    case 0x130:
        // A byte serial takes precedence over the number. Without one, 123456 goes out as 00 01 E2
        // 40.
        reply = p.serialBytes.empty() ? LongReply(reg, p.serial) : DataReply(reg, p.serialBytes);
        return true;
    case 0x140:
        reply = DataReply(reg, std::vector<std::uint8_t>(p.mac, p.mac + 6));
        return true;
    case 0x160:
        reply = p.answersPassword ? WordReply(reg, 0) : ErrorReply(reg, 1);
        return true;
    case 0x004: {
        // A request too short to carry an index reads entry 0. With groups {2, 4}, index 1 answers
        // 4 and index 2 gets the error.
        const int index = length >= 5 ? ((request[3] << 8) | request[4]) : 0;
        // The list ends with an error reply.
        reply = index >= 0 && index < int(p.groups.size()) ? WordReply(reg, p.groups[std::size_t(index)]) : ErrorReply(reg, 2);
        return true;
    }
    case 0x2E1: {
        if (p.modelSuffix.empty()) {
            reply = ErrorReply(reg, 1);
            return true;
        }
        // The text starts at byte 2, so "320" fills bytes 2 to 4 and the rest stay zero. At most
        // 30 characters fit; longer ones are cut off.
        std::vector<std::uint8_t> data(32, 0);
        for (std::size_t i = 0; i < p.modelSuffix.size() && i + 2 < data.size(); ++i)
            data[i + 2] = std::uint8_t(p.modelSuffix[i]);
        reply = DataReply(reg, data);
        return true;
    }
    default:
        return false;
    }
}

} // namespace sim
