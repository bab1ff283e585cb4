/*
 * Path helpers that hand the work to Qt's QDir and QFileInfo, converting CString to QString and
 * back.
 */
#include "Folders.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

CString CurrentFolder() { return CString(QDir::currentPath()); }

CString JoinPath(const CString& folder, const CString& relative)
{
    // An absolute second argument wins: folder is then ignored.
    return CString(QDir::cleanPath(QDir(folder.ToQString()).absoluteFilePath(relative.ToQString())));
}

bool FileExists(const CString& path) { return !path.IsEmpty() && QFileInfo(path.ToQString()).isFile(); }

CString FindFileNoCase(const CString& folder, const char* name)
{
    const QDir dir(folder.ToQString());
    for (const QString& entry : dir.entryList(QDir::Files)) {
        // The first match is returned, spelled as on the disk rather than as in name.
        if (CString(entry).CompareNoCase(name) == 0)
            return CString(dir.absoluteFilePath(entry));
    }
    return CString();
}

} // namespace platform
