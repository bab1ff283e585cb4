// Looking for files in folders: the current folder, a file name in any letter case (names of
// the original's files were not case-sensitive), existence checks.
#pragma once

#include "CString.h"

namespace platform {

// The absolute path of the current folder.
CString CurrentFolder();
// folder joined with a relative path, cleaned ("a/b/../c" -> "a/c").
CString JoinPath(const CString& folder, const CString& relative);
// True when path names an existing regular file.
bool FileExists(const CString& path);
// The full path of the file in folder whose name equals name without regard to letter case;
// empty when there is none.
CString FindFileNoCase(const CString& folder, const char* name);

} // namespace platform
