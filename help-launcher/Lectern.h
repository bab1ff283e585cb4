// The help launcher: reads its ini file beside itself, takes the user's language from the
// program's profile (the place the ini names) and opens that language's help file through the
// desktop. It runs once; every failure ends it with one message, unless the ini silences them.
#pragma once

#include <QSettings>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace lectern {

struct Environment
{
    // The launcher's own file.
    QString programPath;
    // The profile named by the ini's "Registry" entries: root 0 the machine's, 1 the user's
    // settings of organisation/application. Null when it does not exist.
    std::function<std::unique_ptr<QSettings>(int root, const QString& organisation, const QString& application)> openProfile;
    // Hands an existing local file to the desktop; false when the desktop could not open it.
    std::function<bool(const QString& localFile)> open;
    // One error message (caption "Error").
    std::function<void(const QString& text)> showMessage;
};

// The whole run: 1 when the help file was opened, else 0 (the process's exit code).
int Run(const Environment& env);

// The ini file of a launcher at programPath: the same folder and name, extension ".ini".
QString IniPathFor(const QString& programPath);
// The language code of a language id ("DE" for 0x0407), empty for a language without help.
QString LanguageCode(unsigned languageId);

// The ini file as the original's profile-file functions read it: sections and keys without regard
// to letter case, blanks around names and values trimmed, ";" comment lines.
class IniFile
{
public:
    bool Load(const QString& path);
    // Missing: the default. Otherwise the leading integer of the text (0 when it has none).
    int Int(const QString& section, const QString& key, int defaultValue) const;
    QString String(const QString& section, const QString& key, const QString& defaultValue = {}) const;

private:
    std::map<QString, std::map<QString, QString>> m_sections; // lower-case names
    const QString* Find(const QString& section, const QString& key) const;
};

} // namespace lectern
