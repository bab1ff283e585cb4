// Operating-system texts and device names that the settings module's support routines ask for.
#pragma once

#include "CString.h"
#include "Types.h"

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;

namespace platform {

// The system's message text for an error code (an errno value here); empty when the system has
// no text for it.
CString SystemMessageText(DWORD code);

// Device names in the manner of QueryDosDevice, over the system's device folder (/dev):
// deviceName == nullptr lists every device name, each NUL-terminated, with one more NUL at the
// end; a name gives its device path, NUL-terminated, with one more NUL. Returns the number of
// characters stored, or 0 with *error set (ERROR_INSUFFICIENT_BUFFER when the buffer is too
// small, ERROR_FILE_NOT_FOUND for a name that is no device or that is not a plain name).
DWORD QueryDosDevice(const char* deviceName, char* buffer, DWORD size, DWORD* error);

} // namespace platform
