// Operating-system texts, device names, the locale's code page, USB host controllers and process
// start: the system queries that the settings module and the installer helper ask for.
#pragma once

#include "CString.h"
#include "Types.h"

#include <string>
#include <vector>

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;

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

namespace platform {

// The code page of the user's locale, as the original's ANSI code page number: 65001 for UTF-8,
// 1252 for Windows-1252, 28591..28605 for ISO-8859-n, 20127 for plain ASCII; 0 when the
// character set has no such number.
UINT AnsiCodePage();

// Whether a present USB host controller or hub exists, read from the USB device list of sysfs
// below sysfsRoot ("/sys" in the product). On 0, *error holds why: the errno of a list that could
// not be read, or ERROR_NO_MORE_ITEMS when the list holds no hub.
BOOL UsbHostControllerPresent(const char* sysfsRoot, DWORD* error);

// Starts a program with its arguments (argv[0] is the program: a path, or a name searched on
// PATH) in workingDirectory (empty: the caller's), with the caller's environment and without a
// shell. The process is not waited for; it is reaped in the background when it ends. On 0,
// *error holds the errno of the failed start.
BOOL StartDetachedProcess(const std::vector<std::string>& argv, const std::string& workingDirectory, DWORD* error);

} // namespace platform
