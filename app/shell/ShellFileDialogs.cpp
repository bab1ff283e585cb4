#include "app/shell/ShellFileDialogs.h"

#include "platform/CString.h"
#include "platform/win/CommonDialogs.h"

#include <QDir>
#include <QStandardPaths>

namespace {
ShellFileChooser& chooser()
{
    static ShellFileChooser c;
    return c;
}

// The folder the dialogs open in: the user's documents, else the home folder.
CString startFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return CString(folder);
}
} // namespace

void SetShellFileChooser(ShellFileChooser c) { chooser() = std::move(c); }

bool ChooseShellFile(const ShellFileRequest& request, CWnd* parent, CString& path)
{
    if (chooser())
        return chooser()(request, path);
    const CString filter = LoadStringById(request.filterId);
    DWORD flags = OFN_HIDEREADONLY;
    if (!request.open)
        flags |= OFN_OVERWRITEPROMPT;
    CFileDialog dialog(request.open ? TRUE : FALSE, request.defaultExtension, nullptr, flags, filter.c_str(), parent);
    const CString folder = startFolder();
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return !path.IsEmpty();
}
