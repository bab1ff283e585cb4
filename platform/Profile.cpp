/*
 * Reads and writes profile values through a QSettings object opened anew for each call. Storage
 * holds the one shared choice of place, an ini file or the user's native settings, and each access
 * takes its mutex first. A change of identity or file therefore takes effect at the next read or
 * write.
 */
#include "Profile.h"

#include <QSettings>

#include <memory>
#include <mutex>

namespace platform {

namespace {

struct Storage
{
    std::mutex mutex;
    QString organisation = QStringLiteral("Korvo");
    QString application = QStringLiteral("Vimco");
    QString iniPath;
};

Storage& storage()
{
    static Storage s;
    return s;
}

// The caller must hold s.mutex, since the fields are read here. A non-empty iniPath wins over
// organisation and application.
std::unique_ptr<QSettings> open(const Storage& s)
{
    if (!s.iniPath.isEmpty())
        return std::make_unique<QSettings>(s.iniPath, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, s.organisation, s.application);
}

// Section "Setup" and entry "Port" give "Setup/Port", which QSettings treats as a value in a
// group.
QString key(const char* section, const char* entry)
{
    return QString::fromUtf8(section ? section : "") + QLatin1Char('/') + QString::fromUtf8(entry ? entry : "");
}

} // namespace

void SetProfileIdentity(const char* organisation, const char* application)
{
    auto& s = storage();
    std::lock_guard lock(s.mutex);
    s.organisation = QString::fromUtf8(organisation);
    s.application = QString::fromUtf8(application);
}

void SetProfileFile(const CString& iniPath)
{
    auto& s = storage();
    std::lock_guard lock(s.mutex);
    s.iniPath = iniPath.ToQString();
}

// An empty path makes open() fall back to the native settings; the identity stays as last set.
void ResetProfileStorage() { SetProfileFile(CString()); }

UINT GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    auto& s = storage();
    std::lock_guard lock(s.mutex);
    const QVariant v = open(s)->value(key(section, entry));
    bool ok = false;
    const int value = v.toInt(&ok);
    // A missing value or text that is no number gives the default. A negative number wraps to a
    // large unsigned one, so callers must cast it back to int.
    return UINT(ok ? value : defaultValue);
}

CString GetProfileString(const char* section, const char* entry, const char* defaultValue)
{
    auto& s = storage();
    std::lock_guard lock(s.mutex);
    const QVariant v = open(s)->value(key(section, entry));
    // Only a missing entry yields the default; a stored empty string is returned as empty.
    if (!v.isValid())
        return CString(defaultValue);
    return CString(v.toString());
}

BOOL WriteProfileInt(const char* section, const char* entry, int value)
{
    auto& s = storage();
    std::lock_guard lock(s.mutex);
    auto settings = open(s);
    settings->setValue(key(section, entry), value);
    // setValue only changes memory; sync writes it out, so the status read next covers the write
    // itself.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

BOOL WriteProfileString(const char* section, const char* entry, const char* value)
{
    auto& s = storage();
    std::lock_guard lock(s.mutex);
    auto settings = open(s);
    settings->setValue(key(section, entry), QString::fromUtf8(value ? value : ""));
    settings->sync();
    return settings->status() == QSettings::NoError;
}

} // namespace platform
