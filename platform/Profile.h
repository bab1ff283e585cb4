// Profile values of the program (MFC's registry profile) over QSettings: organisation = the maker's
// company key, application = the program, one group per section, each value keeps its name.
#pragma once

#include "CString.h"

namespace platform {

// Where the profile lives. By default the user's native settings for ("Korvo", "Vimco"); a test
// or a portable run points it at an ini file instead.
void SetProfileIdentity(const char* organisation, const char* application);
void SetProfileFile(const CString& iniPath);
void ResetProfileStorage();

UINT GetProfileInt(const char* section, const char* entry, int defaultValue);
CString GetProfileString(const char* section, const char* entry, const char* defaultValue = "");
BOOL WriteProfileInt(const char* section, const char* entry, int value);
BOOL WriteProfileString(const char* section, const char* entry, const char* value);

} // namespace platform
