// OLE Automation strings: UTF-16 texts with a length prefix, allocated by SysAllocStringLen and
// freed by SysFreeString. Only the settings module's text conversions use them.
#pragma once

#include "Types.h"

using OLECHAR = char16_t;
using BSTR = OLECHAR*;

// A new string of len units copied from text (zero-filled when text is null); nullptr when the
// memory cannot be had. The result is NUL-terminated and carries its length.
BSTR SysAllocStringLen(const OLECHAR* text, UINT len);
void SysFreeString(BSTR s);
// Length in 16-bit units; 0 for nullptr.
UINT SysStringLen(BSTR s);
