/*
 * Cuts texts to a byte limit and writes them into fixed char fields, zero-filled to the end.
 */
#include "DeviceIdentity.h"

#include <cstring>

namespace session {

CString CutIdentityText(const CString& text, int maxChars)
{
    if (text.GetLength() <= maxChars)
        return text;
    // Identity texts are the device's code-page bytes, one a character.
    return text.Left(maxChars < 0 ? 0 : maxChars);
}

CIdentityText& CIdentityText::operator=(const CString& text)
{
    const CString cut = CutIdentityText(text, m_max);
    // The field must have m_max + 1 bytes; clearing them all leaves a terminator even after a
    // full-length text.
    std::memset(m_field, 0, std::size_t(m_max) + 1);
    std::memcpy(m_field, cut.c_str(), std::size_t(cut.GetLength()));
    return *this;
}

bool CIdentityText::operator==(const char* text) const { return std::strcmp(m_field, text ? text : "") == 0; }

} // namespace session
