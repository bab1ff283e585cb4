// Folders of the program. Fixed Windows paths of the original ("c:\VIMCO_Log.txt") become the same
// file names in the user's state folder.
#pragma once

#include "CString.h"

namespace platform {

// The user's state folder (created on first use). VIMCO_STATE_DIR overrides it, for tests.
CString StateFolder();
// name inside the state folder; name must be a plain file name (no separators, no "..").
CString StatePath(const char* name);
// The folder of the running program.
CString ProgramFolder();
// True when name is a plain file name that cannot leave the folder it is joined to.
bool IsPlainFileName(const CString& name);

} // namespace platform
