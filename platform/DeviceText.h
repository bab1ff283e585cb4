// Texts of devices and configuration files. Inside the program such a text is what the device
// holds: Windows-1252 bytes in a fixed field, never longer than the field, terminated by a zero
// where the field has room for one. This file is the one conversion between those bytes and the
// text a control shows or a user types (a UTF-8 CString); reports and printed pages use it too.
// The wire carries the same characters as UTF-16 (see the register messages).
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

#include <cstddef>
#include <string>
#include <vector>

namespace devicetext {

// The character of a code-page byte. The five bytes the code page leaves undefined stand for
// the control characters of the same number, so every byte survives a round trip.
char32_t CharOfByte(unsigned char byte);
// The code-page byte of a character; -1 when the code page cannot hold it.
int ByteOfChar(char32_t ch);

// The bytes of a field up to its first zero (or its end), as they stand.
std::string FieldBytes(const char* field, std::size_t size);

// What a control shows for a field: its bytes up to the first zero, converted.
CString Show(const char* field, std::size_t size);
template <std::size_t N>
CString Show(const char (&field)[N])
{
    return Show(field, N);
}
// The same for bytes already taken out of a field.
CString ShowBytes(const std::string& bytes);

// The code-page bytes of a typed text. False when a character cannot be held: bytes is left
// empty and refused names the first such character.
bool FromTyped(const CString& typed, std::string& bytes, CString* refused = nullptr);
// The first character of a text the code page cannot hold; empty when every one fits.
CString FirstUnheldCharacter(const CString& typed);

// Stores bytes in a field of size bytes: at most limit bytes (the field less its terminator
// when limit is 0), the rest filled with pad. Never writes past the field; the byte after the
// text (when the field has room) is always a zero unless the text was padded to the limit.
void Store(char* field, std::size_t size, const std::string& bytes, std::size_t limit = 0, char pad = '\0');
// A field read from a file or a device: everything after its first zero is cleared and the last
// byte becomes the terminator, so the text is never longer than the field allows.
void Terminate(char* field, std::size_t size);
template <std::size_t N>
void Terminate(char (&field)[N])
{
    Terminate(field, N);
}

// The wire form: each character as UTF-16, high byte first. A text the device sends with a
// character the code page cannot hold keeps a '?' in its place (the device's text is then not
// ours to refuse); a zero character ends the text and an odd last byte is ignored.
std::vector<BYTE> ToWire(const char* bytes, std::size_t count);
std::string FromWire(const BYTE* data, int byteCount);

} // namespace devicetext
