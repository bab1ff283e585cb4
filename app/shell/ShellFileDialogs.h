// The file dialogs of the shell's commands: open or save one file with a filter from the string
// table. They start in the folder of the last file used (profile value "LastFolder"), else in the
// user's documents folder, never in the program's folder. Tests answer them through a chooser of
// their own.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

#include <functional>

class CWnd;

struct ShellFileRequest
{
    bool open = true;        // open an existing file (true) or name a file to save (false)
    const char* defaultExtension = "";
    UINT filterId = 0;       // "Name (*.x)|*.x|All Files (*.*)|*.*||"
};

// True with the chosen path when the user confirmed the dialog.
bool ChooseShellFile(const ShellFileRequest& request, CWnd* parent, CString& path);

// The folder the dialogs start in, and the record of a file used (its folder becomes that folder).
CString ShellFileFolder();
void RememberShellFile(const CString& path);

// Replaces the dialog (tests); an empty function restores it.
using ShellFileChooser = std::function<bool(const ShellFileRequest& request, CString& path)>;
void SetShellFileChooser(ShellFileChooser chooser);
