/*
 * Asks the user for one file to open or save and keeps the folder of each confirmed choice in the
 * profile, so that the next dialog starts there. A chooser that has been set takes the place of
 * the dialog, yet its answer is recorded in the same way.
 */
#include "app/shell/ShellFileDialogs.h"

#include "platform/CString.h"
#include "platform/Profile.h"
#include "platform/win/CommonDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
ShellFileChooser& chooser()
{
    static ShellFileChooser c;
    return c;
}

constexpr const char* kLastFolderKey = "LastFolder";
} // namespace

CString ShellFileFolder()
{
    const QString last = platform::GetProfileString("Init", kLastFolderKey, "").ToQString();
    // A stored folder that has since gone fails exists(), and a relative one would depend on the
    // current directory. Either falls through to the documents folder, then to home.
    if (!last.isEmpty() && QFileInfo(last).isAbsolute() && QDir(last).exists())
        return CString(last);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return CString(folder);
}

void RememberShellFile(const CString& path)
{
    if (path.IsEmpty())
        return;
    // absolutePath() drops the file name: "/cfg/a.qv" stores "/cfg".
    const QFileInfo file(path.ToQString());
    if (file.isAbsolute())
        platform::WriteProfileString("Init", kLastFolderKey, CString(file.absolutePath()).c_str());
}

void SetShellFileChooser(ShellFileChooser c) { chooser() = std::move(c); }

bool ChooseShellFile(const ShellFileRequest& request, CWnd* parent, CString& path)
{
    if (chooser()) {
        const bool chosen = chooser()(request, path);
        if (chosen)
            RememberShellFile(path);
        return chosen;
    }
    const CString filter = LoadStringById(request.filterId);
    DWORD flags = OFN_HIDEREADONLY;
    if (!request.open)
        flags |= OFN_OVERWRITEPROMPT;
    CFileDialog dialog(request.open ? TRUE : FALSE, request.defaultExtension, nullptr, flags, filter.c_str(), parent);
    // The dialog structure only points into this string, so it must outlive DoModal.
    const CString folder = ShellFileFolder();
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    if (path.IsEmpty())
        return false;
    RememberShellFile(path);
    return true;
}
