// The identification registers of a simulated device, per family: hardware code (0x100 of group
// 0x20), Tarn product code (0x220 of group 0x40), firmware version (0x110), serial number (0x130),
// MAC address (0x140), the register-group list (indexed 0x004, ending with an error reply) and the
// Holm Z17 model suffix (0x2E1). Pure data and a pure answer function, so the pseudo-terminal
// device and the queue-level fakes answer alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct IdentityProfile
{
    std::uint16_t hardwareCode = 0;
    bool hasProductCode = false;   // Tarn hardware answers register 0x220 of group 0x40
    std::uint16_t productCode = 0;
    std::uint32_t firmware = 0;    // 16-bit value for cameras, 32-bit for Tarn devices
    std::uint32_t serial = 0;      // 32-bit serial number
    std::vector<std::uint8_t> serialBytes; // 9 bytes on the Holm devices (types 17, 23, 27)
    std::uint8_t mac[6] = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    std::vector<int> groups;       // values of the group list: 2 = group 0x20 ...
    std::string modelSuffix;       // data bytes 2.. of register 0x2E1 (Holm Z17); empty: error reply
    bool answersPassword = true;   // Tarn register 0x160
};

// A typical device of each family, by name: "zephra", "vantor", "vantor-pal", "tarn-dez",
// "tarn-tn", "calyx", "trav", "plexa", "quarn", "rux", "lumo", "fenn", "holm-z41", "holm-z17",
// "holm-tessel", "bootloader".
IdentityProfile ProfileOf(const std::string& family);

// Answers one register request of the identification. Returns false when the request is no
// identification register (the caller answers it otherwise); the reply is a complete register
// reply (register echoed, status, value or data), an error reply (status 0x6F) where the device
// refuses (the end of the group list, a missing suffix).
bool AnswerIdentity(const IdentityProfile& profile, int group, const std::uint8_t* request, int length,
                    std::vector<std::uint8_t>& reply);

// Builders of replies.
std::vector<std::uint8_t> WordReply(int reg, int value);
std::vector<std::uint8_t> LongReply(int reg, std::uint32_t value);
std::vector<std::uint8_t> DataReply(int reg, const std::vector<std::uint8_t>& data);
std::vector<std::uint8_t> ErrorReply(int reg, int code);

} // namespace sim
