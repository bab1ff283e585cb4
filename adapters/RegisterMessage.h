// The wire layout of a register message, as pure functions: request builders, reply readers and the
// reply checker. No queue, no clock, no globals, so the adapters, the simulated device and tests
// share one definition of the protocol.
//
// Request: register high, register low, type, then an optional payload (16-bit or 32-bit value,
// raw bytes, or UTF-16 text with the high byte first). Reply: the register echoed, a status byte
// (0x6F marks an error) and a 16-bit value, the device's error code, or data. Multi-byte values
// are big-endian. The register group travels beside the message, not in it.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

#include <string>

// Requests and replies are handled in buffers of this size.
constexpr int kRegisterBufferSize = 4096;
// Length of the register, type/status header.
constexpr int kRegisterHeaderSize = 3;
// Text payloads carry at most this many UTF-16 characters, so header and text fit the buffer.
constexpr int kMaxTextChars = 2046;
// Status byte of an error reply ('o').
constexpr BYTE kReplyStatusError = 0x6F;

// Register groups: each is one connection of the video-line transport.
namespace RegisterGroup {
constexpr int System = 0x20;  // identity, on-screen display, boot loader
constexpr int Camera = 0x40;  // camera, video and lens; camera modes
constexpr int Ptz = 0x60;     // pan, tilt, zoom, scenes, sectors, tours
constexpr int Motion = 0x80;  // motion detection, masks, analytics
constexpr int Alarm = 0xA0;   // alarm inputs, outputs and rules
} // namespace RegisterGroup

// Request types (byte 2). A command type means what its register makes of it.
namespace RequestType {
constexpr int Read = 0x01;
constexpr int Write = 0x02;
constexpr int RawExchange = 0x03;  // raw-data exchange of the analytics dump
constexpr int ReadAlt = 0x0B;      // second read kind of the fixed cameras, same reply layout
constexpr int Command = 0x80;
constexpr int Command2 = 0x81;
constexpr int StatusRead = 0x82;
constexpr int Command3 = 0x83;
constexpr int Command4 = 0x84;
constexpr int Command5 = 0x85;
constexpr int Command6 = 0x86;
constexpr int EventFirst = 0x70;   // 0x70..0x7F: unsolicited device messages, never sent
constexpr int EventLast = 0x7F;
} // namespace RequestType

// Builders: each writes into buffer (kRegisterBufferSize bytes) and returns the request length.
int BuildHeader(int reg, int type, BYTE* buffer);
int BuildRequest(int reg, int type, BYTE* buffer);
int BuildWordRequest(int reg, int type, int value, BYTE* buffer);
int BuildLongRequest(int reg, int type, DWORD value, BYTE* buffer);
// At most kRegisterBufferSize - 3 bytes are taken.
int BuildDataRequest(int reg, int type, const BYTE* bytes, int count, BYTE* buffer);
// A device text (Windows-1252 bytes up to a zero) as UTF-16 high byte first, at most
// kMaxTextChars characters; a null or empty text goes out as one space.
int BuildTextRequest(int reg, int type, const char* text, BYTE* buffer);
// One byte for every two hexadecimal digits of the text (an odd last digit is ignored); -1 when a
// pair is not hexadecimal, so a mistyped request is never sent.
int BuildHexRequest(int reg, int type, const char* hex, int textLength, BYTE* buffer);

// Readers of a reply of at least 5 (7 for the long) bytes.
int GetReplyRegister(const BYTE* reply);
int GetReplyStatus(const BYTE* reply);
int GetReplyWord(const BYTE* reply);
int GetReplySignedWord(const BYTE* reply);
DWORD GetReplyLong(const BYTE* reply);
// Copies the bytes after the header, at most capacity; returns the number copied.
int GetReplyData(const BYTE* reply, int length, BYTE* out, int capacity);
// The (length - 3) / 2 UTF-16 characters after the header, high byte first, as the device text's
// Windows-1252 bytes (up to a NUL character; a character without a byte becomes '?').
std::string GetReplyText(const BYTE* reply, int length);

// What a reply means for the request it is checked against.
enum class ReplyStatus {
    Match,        // the request's own reply, success status, long enough for its value
    DeviceError,  // the request's own reply with status 0x6F: the device refused
    Stale,        // another group or register: the late reply of an earlier request
    Garbled,      // too short to hold a header, or the value the request needs
};

struct ReplyCheck
{
    ReplyStatus status = ReplyStatus::Garbled;
    int errorCode = 0;  // the device's 16-bit code of a DeviceError reply
};

// Checks a reply (taken with replyGroup) against a request of reg in group; valueBytes is the
// number of bytes after the header that a success must carry (2 for a word, 4 for a long, 0 for
// data or text).
ReplyCheck CheckReply(const BYTE* reply, int length, int replyGroup, int reg, int group, int valueBytes);
