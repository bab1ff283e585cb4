/*
 * Turns a language number stored in a profile into a help file and hands that file to the desktop.
 * Run_::Go drives the chain: the ini beside the program names the profile and value, the value's
 * low ten bits select a language code, and that code is the key under [HelpFiles] that names the
 * file for OpenHelpFile. IniFile holds the parsed ini and answers the lookups, so Load must come
 * before them. The profile, the desktop and the message display are reached through the callbacks
 * in Environment.
 */
#include "help-launcher/Lectern.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

#include <cerrno>
#include <system_error>

namespace lectern {

namespace {

struct LanguageEntry
{
    unsigned id;
    const char* code;
};
// The ids are the low ten bits of a language id; the codes double as key names in the ini's
// [HelpFiles] section.
const LanguageEntry kLanguages[] = {
    {5, "CZ"}, {7, "DE"}, {9, "EN"}, {10, "ES"}, {12, "FR"},
    {16, "IT"}, {19, "NL"}, {21, "PL"}, {22, "PT"}, {25, "RU"},
};

const char kNotOpened[] = "The help file could not be opened.\n\n";
const char kFileNotFound[] = "The specified file was not found.";
const char kNoAssociation[] =
    "There is no application associated with the given file name extension. This error will also be "
    "returned if you attempt to print a file that is not printable.";
const char kNotHelpFile[] = "Only an HTML help file in the program's folder can be opened.";

class Run_
{
public:
    // Keeps a reference, so the Environment must outlive this object.
    explicit Run_(const Environment& env) : m_env(env) {}

    int Go();

private:
    const Environment& m_env;
    IniFile m_ini;
    // Starts at 1 so that an empty program path, found before the ini is loaded, can still be
    // reported.
    int m_showMessages = 1;

    void ShowErrorMessage(const QString& text) const
    {
        if (m_showMessages != 0 && m_env.showMessage)
            m_env.showMessage(text);
    }
    void ShowApiError(int code, const char* function) const
    {
        if (m_showMessages == 0)
            return;
        const QString text = QString::fromStdString(std::generic_category().message(code));
        ShowErrorMessage(QString::fromLatin1(function) + QStringLiteral("() Failed.\n\n") + text);
    }
    void ShowMissing(const char* section, const char* key) const
    {
        ShowErrorMessage(QStringLiteral("Value not found for: [%1] %2 ").arg(QLatin1String(section), QLatin1String(key)));
    }
    // Uses -1 to mean missing, so an entry actually set to -1 is reported as not found too.
    bool ReadInt(int& out, const char* section, const char* key) const
    {
        out = m_ini.Int(QLatin1String(section), QLatin1String(key), -1);
        if (out != -1)
            return true;
        ShowMissing(section, key);
        return false;
    }
    // An entry that is present but empty fails like a missing one, because String returns its
    // empty default for both.
    bool ReadString(QString& out, const char* section, const char* key) const
    {
        out = m_ini.String(QLatin1String(section), QLatin1String(key));
        if (!out.isEmpty())
            return true;
        ShowMissing(section, key);
        return false;
    }
    bool OpenHelpFile(const QString& named) const;
};

int Run_::Go()
{
    if (m_env.programPath.isEmpty()) {
        ShowApiError(ENOENT, "GetModuleFileName");
        return 0;
    }
    // A failed load leaves the ini empty, and the check for ShowErrorMessages below then reports
    // the missing value.
    m_ini.Load(IniPathFor(m_env.programPath));

    // The switch is read before anything can be shown; a missing switch (-1) shows messages.
    m_showMessages = m_ini.Int(QStringLiteral("UI"), QStringLiteral("ShowErrorMessages"), -1);
    if (m_showMessages == -1) {
        ShowMissing("UI", "ShowErrorMessages");
        return 0;
    }
    int root = -1;
    QString key, valueName;
    // The || stops at the first entry that fails, so one message appears even when several are
    // absent.
    if (!ReadInt(root, "Registry", "RootKey") || !ReadString(key, "Registry", "Key") || !ReadString(valueName, "Registry", "Value"))
        return 0;
    if (root != 0 && root != 1) {
        ShowErrorMessage(QStringLiteral("INI RootKey undefined!"));
        return 0;
    }

    // The key names the program's profile as its registry path did: [Software\]company\program
    // then the section.
    QStringList parts = key.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    // Software\Company\Program\UI leaves Company and Program for openProfile and UI as the group.
    if (!parts.isEmpty() && parts.front().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    std::unique_ptr<QSettings> profile;
    if (parts.size() >= 2 && m_env.openProfile)
        profile = m_env.openProfile(root, parts[0], parts[1]);
    if (!profile) {
        ShowApiError(ENOENT, "RegOpenKeyEx");
        return 0;
    }
    const QString group = parts.mid(2).join(QLatin1Char('/'));
    if (!group.isEmpty())
        profile->beginGroup(group);
    // QSettings does not report a nonexistent group as an error, so one with neither keys nor
    // subgroups is taken as missing.
    if (profile->childKeys().isEmpty() && profile->childGroups().isEmpty()) {
        ShowApiError(ENOENT, "RegOpenKeyEx");
        return 0;
    }
    const QVariant raw = profile->value(valueName);
    if (!raw.isValid()) {
        ShowApiError(ENOENT, "RegQueryValueEx");
        return 0;
    }
    // The value is a 32-bit number; anything else is refused rather than read as one.
    bool ok = false;
    // Base 0 accepts decimal and 0x notation, so 1031 and 0x407 give the same number.
    const qlonglong number = raw.toString().trimmed().toLongLong(&ok, 0);
    if (!ok || number < INT32_MIN || number > qlonglong(UINT32_MAX)) {
        ShowApiError(EINVAL, "RegQueryValueEx");
        return 0;
    }
    // The mask drops the regional part: 1031 is 0x407, which leaves 7 and selects DE, and 0x807
    // gives the same.
    const QString code = LanguageCode(unsigned(number) & 0x3FF);
    if (code.isEmpty()) {
        ShowErrorMessage(QStringLiteral("Unsupported language ID!"));
        return 0;
    }
    QString helpFile;
    if (!ReadString(helpFile, "HelpFiles", code.toLatin1().constData()))
        return 0;
    return OpenHelpFile(helpFile) ? 1 : 0;
}

bool Run_::OpenHelpFile(const QString& named) const
{
    // Only a help file in the program's folder goes to the desktop: a program, a script or an
    // address named in the ini would otherwise be run or fetched.
    const QUrl url(named);
    // A drive path such as C:/help/de.html parses with the one-letter scheme c, so only longer
    // schemes count as addresses.
    const bool isAddress = url.isValid() && url.scheme().size() > 1 && !url.isLocalFile();
    if (isAddress || named.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        ShowErrorMessage(QString::fromLatin1(kNotOpened) + QString::fromLatin1(kNotHelpFile));
        return false;
    }
    const QDir programFolder = QFileInfo(m_env.programPath).absoluteDir();
    // A relative name is resolved against the program's folder, not the working directory; an
    // absolute one is kept as it is.
    const QFileInfo file(programFolder, named);
    if (!file.exists() || !file.isFile()) {
        ShowErrorMessage(QString::fromLatin1(kNotOpened) + QString::fromLatin1(kFileNotFound));
        return false;
    }
    // Help files belong to the program's folder (or a folder below it), like its libraries.
    const QString folder = programFolder.canonicalPath();
    // Canonical paths have links and .. resolved, so ../other/de.html is refused. The added slash
    // keeps the folder /opt/help from matching /opt/helpold/de.html.
    const bool inProgramFolder = !folder.isEmpty() && file.canonicalFilePath().startsWith(folder + QLatin1Char('/'));
    const QString suffix = file.suffix().toLower();
    if (!inProgramFolder || (suffix != QLatin1String("html") && suffix != QLatin1String("htm"))) {
        ShowErrorMessage(QString::fromLatin1(kNotOpened) + QString::fromLatin1(kNotHelpFile));
        return false;
    }
    if (!m_env.open || !m_env.open(file.absoluteFilePath())) {
        ShowErrorMessage(QString::fromLatin1(kNotOpened) + QString::fromLatin1(kNoAssociation));
        return false;
    }
    return true;
}

} // namespace

QString IniPathFor(const QString& programPath)
{
    const QFileInfo info(programPath);
    // completeBaseName removes just the last extension: launcher.v2.exe gives launcher.v2.ini.
    return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".ini"));
}

// Compares the id as given, so the caller must mask it first: 7 finds DE, while 0x0407 matches no
// row.
QString LanguageCode(unsigned languageId)
{
    for (const auto& l : kLanguages)
        if (l.id == languageId)
            return QString::fromLatin1(l.code);
    return {};
}

// Clears the old contents before opening, so a false return leaves no sections. Entries ahead of
// the first header are stored under an empty section name.
bool IniFile::Load(const QString& path)
{
    m_sections.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&f);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int end = line.indexOf(QLatin1Char(']'));
            // For [UI] the bracket is at 3, so two characters are taken; without a closing bracket
            // the rest of the line is the name.
            section = line.mid(1, end < 0 ? -1 : end - 1).trimmed().toLower();
            m_sections[section];
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips lines that have no equals sign or no name before it.
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // A value in matching quotes loses them, as the profile-file functions do.
        if (value.size() >= 2 && value.front() == value.back() && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2);
        auto& keys = m_sections[section];
        const QString name = line.left(eq).trimmed().toLower();
        if (!keys.count(name)) // the first of two equal keys holds
            keys[name] = value;
    }
    return true;
}

// Null means missing, which Int and String tell apart from an empty value. The pointer refers into
// m_sections and does not survive another Load.
const QString* IniFile::Find(const QString& section, const QString& key) const
{
    auto s = m_sections.find(section.toLower());
    if (s == m_sections.end())
        return nullptr;
    auto k = s->second.find(key.toLower());
    return k == s->second.end() ? nullptr : &k->second;
}

int IniFile::Int(const QString& section, const QString& key, int defaultValue) const
{
    const QString* v = Find(section, key);
    if (!v)
        return defaultValue;
    // 12abc gives 12; text without leading digits, or a number too large for int, gives 0.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^[+-]?\\d+")).match(*v);
    return m.hasMatch() ? m.captured(0).toInt() : 0;
}

QString IniFile::String(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QString* v = Find(section, key);
    return v && !v->isEmpty() ? *v : defaultValue;
}

int Run(const Environment& env) { return Run_(env).Go(); }

} // namespace lectern
