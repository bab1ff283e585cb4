// Helpers for code that writes report markup.
#pragma once

#include "platform/CString.h"

// Text from a device or a file that goes into report markup ("%s"): every "$" doubled, so the
// formatter shows it as a plain dollar sign instead of reading a code. Header-only so the
// rich-view wrapper of the control library can offer it without linking the formatter.
inline CString EscapeMarkup(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        out += text[i];
        if (text[i] == '$')
            out += '$';
    }
    return out;
}
