/*
 * Works out where the program keeps its state and where it runs from. StatePath checks a file name
 * and joins it to StateFolder, which creates the folder on demand.
 */
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace platform {

CString StateFolder()
{
    QString dir = qEnvironmentVariable("VIMCO_STATE_DIR");
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (dir.isEmpty())
            dir = QDir::homePath() + QStringLiteral("/.local/share");
        dir += QStringLiteral("/Korvo/Vimco");
    }
    QDir().mkpath(dir);
    return CString(dir);
}

bool IsPlainFileName(const CString& name)
{
    if (name.IsEmpty() || name == "." || name == "..")
        return false;
    // Both separators are refused on every system. Dots inside a longer name pass, as in "a..txt".
    return name.Find('/') < 0 && name.Find('\\') < 0;
}

CString StatePath(const char* name)
{
    const CString n(name);
    // An empty string tells the caller that the name was refused.
    if (!IsPlainFileName(n))
        return CString();
    return StateFolder() + "/" + n;
}

CString ProgramFolder()
{
    if (QCoreApplication::instance())
        return CString(QCoreApplication::applicationDirPath());
    return CString(QDir::currentPath());
}

} // namespace platform
