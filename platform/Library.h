// Shared libraries the program loads at run time (the language libraries). Only a full path is
// accepted: a library is never looked up through a search path, so a planted copy in the current
// folder cannot run.
#pragma once

#include "CString.h"

namespace platform {

// nullptr when path is not absolute or the library cannot be loaded (*error says why).
void* OpenLibrary(const CString& path, CString* error = nullptr);
void* LibrarySymbol(void* library, const char* name);
void CloseLibrary(void* library);

// The primary language of the user's locale as a Windows primary language identifier (9 English,
// 7 German, 25 Russian ...); 0 for a language without one.
int UserPrimaryLanguage();

} // namespace platform
