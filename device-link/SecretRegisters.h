// Registers whose value is a secret: the dome password (register 0x160 of group 0x20, on the
// Zephra and the Tarn domes alike). It travels in clear on the wire, since the device expects it
// so, but no log shows it: the packet log and the link log print the header of such a message
// and stars for the rest. Pure functions, so every log writer applies the same rule.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

constexpr int kSecretGroup = 0x20;
constexpr int kSecretRegister = 0x160;

bool IsSecretRegister(int group, int reg);

// The number of leading bytes of a register message (request or reply: register, type or
// status, value) of a group that a log may show: the header when the message names a secret
// register, else the whole message.
int LoggableLength(int group, const BYTE* message, int length);

// The bytes as two-digit hexadecimal numbers (lower-case digits for the link log, upper-case for
// the packet log), each followed by a blank, with "** " in place of every byte from hideFrom on.
CString HexForLog(const BYTE* bytes, int length, int hideFrom, bool upperCase = false);
