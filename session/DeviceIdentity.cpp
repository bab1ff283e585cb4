#include "DeviceIdentity.h"

namespace session {

CString CutIdentityText(const CString& text, int maxChars)
{
    if (text.GetLength() <= maxChars)
        return text;
    int cut = maxChars;
    // Step back over UTF-8 continuation bytes so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.Left(cut);
}

} // namespace session
