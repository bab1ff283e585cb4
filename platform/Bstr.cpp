/*
 * Allocates, frees and measures length-prefixed UTF-16 strings; the pointer handed out lies past
 * the start of the malloc block, so it must go back through SysFreeString, not free.
 */
#include "Bstr.h"

#include <cstdlib>
#include <cstring>
#include <new>

// Layout: a 32-bit length in bytes, then the units, then a NUL unit; the BSTR points at the units.
BSTR SysAllocStringLen(const OLECHAR* text, UINT len)
{
    const std::size_t bytes = std::size_t(len) * sizeof(OLECHAR);
    // Keeps the size, with prefix and terminator added, below 2^31, so it fits the 32-bit prefix.
    if (bytes > 0x7FFFFFF0u)
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(std::uint32_t) + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    const std::uint32_t prefix = std::uint32_t(bytes);
    std::memcpy(block, &prefix, sizeof prefix);
    auto* units = reinterpret_cast<OLECHAR*>(block + sizeof prefix);
    if (text)
        std::memcpy(units, text, bytes);
    else
        std::memset(units, 0, bytes);
    // The terminator is not counted in the prefix: three units store 6.
    units[len] = 0;
    return units;
}

void SysFreeString(BSTR s)
{
    if (s)
        std::free(reinterpret_cast<unsigned char*>(s) - sizeof(std::uint32_t));
}

UINT SysStringLen(BSTR s)
{
    if (!s)
        return 0;
    std::uint32_t prefix = 0;
    std::memcpy(&prefix, reinterpret_cast<unsigned char*>(s) - sizeof prefix, sizeof prefix);
    return UINT(prefix / sizeof(OLECHAR));
}
