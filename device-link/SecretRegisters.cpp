/*
 * Keeps the value of a secret register out of log text: LoggableLength counts the leading bytes a
 * log may show, the count HexForLog takes as hideFrom.
 */
#include "device-link/SecretRegisters.h"

namespace {
constexpr int kHeaderSize = 3;  // register high, register low, type or status
} // namespace

bool IsSecretRegister(int group, int reg) { return group == kSecretGroup && reg == kSecretRegister; }

int LoggableLength(int group, const BYTE* message, int length)
{
    if (!message || length < 2)
        return length < 0 ? 0 : length;
    const int reg = (message[0] << 8) | message[1];
    if (!IsSecretRegister(group, reg))
        return length;
    // In group 0x20 a seven-byte message starting 01 60 gives 3, hiding four value bytes.
    return length < kHeaderSize ? length : kHeaderSize;
}

CString HexForLog(const BYTE* bytes, int length, int hideFrom, bool upperCase)
{
    CString text;
    for (int i = 0; i < length; ++i) {
        if (i >= hideFrom)
            text += "** ";
        else
            text.AppendFormat(upperCase ? "%.2X " : "%.2x ", bytes[i]);
    }
    return text;
}
