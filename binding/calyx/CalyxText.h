// Texts of the Calyx blocks: fixed 8-bit fields with a terminating zero. A text never fills more
// of a field than it holds, and a field read as a source never reads past its end, even when a
// configuration file left it without its zero.
#pragma once

#include <cstddef>
#include <string>

namespace calyxtext {

// The part of text (read at most size - 1 bytes far) that fits a field of size bytes with its
// zero. Texts are the device's Windows-1252 bytes, one byte a character.
std::string Fitting(const char* text, std::size_t size);

// Copies what fits of text into a field of size bytes, with its terminating zero; the bytes after
// the zero are left as they are.
void CopyInto(char* field, std::size_t size, const char* text);
void CopyInto(char* field, std::size_t size, const std::string& text);
template <std::size_t N>
void CopyInto(char (&field)[N], const std::string& text)
{
    CopyInto(field, N, text);
}

} // namespace calyxtext
