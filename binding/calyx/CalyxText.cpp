#include "binding/calyx/CalyxText.h"

#include <cstring>

namespace calyxtext {

std::string Fitting(const char* text, std::size_t size)
{
    if (!text || size == 0)
        return std::string();
    std::size_t n = 0;
    // One byte is one character of the device code page: the cut is a byte count.
    while (n + 1 < size && text[n] != '\0')
        ++n;
    return std::string(text, n);
}

void CopyInto(char* field, std::size_t size, const std::string& text)
{
    if (!field || size == 0)
        return;
    const std::string fitting = Fitting(text.c_str(), size);
    std::memcpy(field, fitting.data(), fitting.size());
    field[fitting.size()] = '\0';
}

void CopyInto(char* field, std::size_t size, const char* text)
{
    CopyInto(field, size, Fitting(text, size));
}

} // namespace calyxtext
