/*
 * Turns register accesses into request bytes and reply bytes back into values, with plain
 * functions that keep no state between calls. Every builder has BuildHeader fill bytes 0 to 2,
 * puts any payload from byte 3 on and returns the length to send. The register, status and value
 * readers take no length, so CheckReply comes first, with the valueBytes that the chosen reader
 * needs.
 */
#include "RegisterMessage.h"

#include "platform/DeviceText.h"

#include <algorithm>
#include <cstring>
#include <vector>

int BuildHeader(int reg, int type, BYTE* buffer)
{
    buffer[0] = BYTE((reg >> 8) & 0xFF);
    buffer[1] = BYTE(reg & 0xFF);
    buffer[2] = BYTE(type & 0xFF);
    return kRegisterHeaderSize;
}

int BuildRequest(int reg, int type, BYTE* buffer) { return BuildHeader(reg, type, buffer); }

int BuildWordRequest(int reg, int type, int value, BYTE* buffer)
{
    BuildHeader(reg, type, buffer);
    buffer[3] = BYTE((value >> 8) & 0xFF);
    buffer[4] = BYTE(value & 0xFF);
    return 5;
}

int BuildLongRequest(int reg, int type, DWORD value, BYTE* buffer)
{
    BuildHeader(reg, type, buffer);
    buffer[3] = BYTE(value >> 24);
    buffer[4] = BYTE(value >> 16);
    buffer[5] = BYTE(value >> 8);
    buffer[6] = BYTE(value);
    return 7;
}

int BuildDataRequest(int reg, int type, const BYTE* bytes, int count, BYTE* buffer)
{
    BuildHeader(reg, type, buffer);
    // The clamp keeps a negative count from turning into a huge size_t in memcpy, and stops at
    // 4096 - 3 = 4093 payload bytes.
    count = std::clamp(count, 0, kRegisterBufferSize - kRegisterHeaderSize);
    if (count > 0 && bytes)
        std::memcpy(buffer + kRegisterHeaderSize, bytes, std::size_t(count));
    else
        count = 0;
    return count + kRegisterHeaderSize;
}

int BuildTextRequest(int reg, int type, const char* text, BYTE* buffer)
{
    BuildHeader(reg, type, buffer);
    std::vector<BYTE> utf16 = devicetext::ToWire(text, text ? std::strlen(text) : 0);
    if (utf16.empty())
        utf16 = {0x00, 0x20};
    // The limit is in bytes: 2046 characters take 4092, and with the header 4095 bytes still fit
    // the buffer.
    const std::size_t bytes = std::min<std::size_t>(utf16.size(), std::size_t(kMaxTextChars) * 2);
    std::memcpy(buffer + kRegisterHeaderSize, utf16.data(), bytes);
    return int(bytes) + kRegisterHeaderSize;
}

namespace {
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

int BuildHexRequest(int reg, int type, const char* hex, int textLength, BYTE* buffer)
{
    BuildHeader(reg, type, buffer);
    if (!hex || textLength <= 0)
        return kRegisterHeaderSize;
    // "1aF" has three characters and so one pair: 1 * 16 + 10 = 26 (0x1A).
    const int pairs = std::min(textLength / 2, kRegisterBufferSize - kRegisterHeaderSize);
    for (int i = 0; i < pairs; ++i) {
        const int hi = HexDigit(hex[2 * i]);
        const int lo = HexDigit(hex[2 * i + 1]);
        // Pairs before the bad one are already in the buffer, so callers must go by the -1 and not
        // by the content.
        if (hi < 0 || lo < 0)
            return -1;
        buffer[kRegisterHeaderSize + i] = BYTE(hi * 16 + lo);
    }
    return pairs + kRegisterHeaderSize;
}

int GetReplyRegister(const BYTE* reply) { return (int(reply[0]) << 8) | reply[1]; }

int GetReplyStatus(const BYTE* reply) { return reply[2]; }

int GetReplyWord(const BYTE* reply) { return (int(reply[3]) << 8) | reply[4]; }

// Passing through 16 signed bits makes bit 15 the sign: 0xFFFE gives -2, not 65534.
int GetReplySignedWord(const BYTE* reply) { return int(std::int16_t(WORD(GetReplyWord(reply)))); }

DWORD GetReplyLong(const BYTE* reply)
{
    return (DWORD(reply[3]) << 24) | (DWORD(reply[4]) << 16) | (DWORD(reply[5]) << 8) | DWORD(reply[6]);
}

int GetReplyData(const BYTE* reply, int length, BYTE* out, int capacity)
{
    const int n = std::clamp(length - kRegisterHeaderSize, 0, std::max(capacity, 0));
    if (n > 0 && out)
        std::memcpy(out, reply + kRegisterHeaderSize, std::size_t(n));
    return out ? n : 0;
}

std::string GetReplyText(const BYTE* reply, int length)
{
    // An odd last byte is left out: a length of 8 has 5 bytes after the header, which makes 2
    // characters.
    const int chars = std::max(length - kRegisterHeaderSize, 0) / 2;
    // A NUL character ends the text: devices pad fixed-size texts with them.
    return devicetext::FromWire(reply + kRegisterHeaderSize, chars * 2);
}

ReplyCheck CheckReply(const BYTE* reply, int length, int replyGroup, int reg, int group, int valueBytes)
{
    ReplyCheck check;
    if (!reply || length < kRegisterHeaderSize)
        return check;  // Garbled
    // This test comes before the status test, so a late error reply to an earlier request is not
    // taken as a refusal of this one. Only 16 bits of the register travel in a message, hence the
    // mask.
    if (replyGroup != group || GetReplyRegister(reply) != (reg & 0xFFFF)) {
        check.status = ReplyStatus::Stale;
        return check;
    }
    if (GetReplyStatus(reply) == kReplyStatusError) {
        check.status = ReplyStatus::DeviceError;
        // A cut error reply still is a refusal; its missing code bytes read as zero.
        const int hi = length > 3 ? reply[3] : 0;
        const int lo = length > 4 ? reply[4] : 0;
        check.errorCode = (hi << 8) | lo;
        return check;
    }
    if (length < kRegisterHeaderSize + valueBytes)
        return check;  // Garbled
    check.status = ReplyStatus::Match;
    return check;
}
