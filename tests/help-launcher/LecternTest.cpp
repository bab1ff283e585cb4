/*
 * Runs the help launcher against a temporary folder and checks what it hands to the desktop or
 * shows as a message. The environment object replaces the outside world: it opens a profile from
 * an ini file, records the files to open and collects the messages. A run reads the launcher's ini
 * file, follows it to the language number in the profile, turns that into a language code and
 * opens the help file named for it. Run returns 1 when the desktop took the file and 0 for a
 * failure, so the tests check the result together with the two lists.
 */
#include "help-launcher/Lectern.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Stands outside the unnamed namespace because GoogleTest finds it by the namespace of its
// argument, and QString lives in the global one.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A launcher installed in a temporary folder with its ini file, the program's profile as an ini
// file of its own, a fake desktop and the messages it would show.
class LecternTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString profilePath;
    QStringList opened, messages;
    // What the fake desktop answers. The file is recorded in opened either way.
    bool desktopOpens = true;
    lectern::Environment env;

    void SetUp() override
    {
        profilePath = dir.path() + "/profile.conf";
        // The launcher itself is never created. Its path serves to find the ini file and the
        // folder of the help files.
        env.programPath = dir.path() + "/Lectern";
        env.openProfile = [this](int root, const QString& org, const QString& app) -> std::unique_ptr<QSettings> {
            // Plays the registry: root 1 with this one organisation and application exists, and
            // anything else yields null, which the launcher reports as a key that cannot be
            // opened.
            if (root != 1 || org != "Korvo" || app != "Vimco" || !QFile::exists(profilePath))
                return nullptr;
            return std::make_unique<QSettings>(profilePath, QSettings::IniFormat);
        };
        env.open = [this](const QString& f) {
            opened << f;
            return desktopOpens;
        };
        env.showMessage = [this](const QString& t) { messages << t; };
        WriteIni(kIni);
        SetLanguage("1031"); // 0x0407, German
        Touch("VIMCO_DE.html");
        Touch("VIMCO_EN.html");
    }

    // The working setup, which failure cases vary. It has no ES entry, and the file named for FR
    // is not created.
    static constexpr const char* kIni =
        "[UI]\nShowErrorMessages=1\n"
        "[Registry]\nRootKey=1\nKey=Software\\Korvo\\Vimco\\Init\nValue=Language\n"
        "[HelpFiles]\nDE=VIMCO_DE.html\nEN=VIMCO_EN.html\nFR=help/VIMCO_FR.html\n";

    void WriteIni(const QString& text)
    {
        QFile f(dir.path() + "/Lectern.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    void SetLanguage(const QString& value)
    {
        // The settings object writes its file when it goes out of scope, so the value is on disk
        // before Run reads it. The first call also creates the profile.
        QSettings s(profilePath, QSettings::IniFormat);
        s.setValue("Init/Language", value);
        s.setValue("Init/Logging", 0);
    }
    // An empty file is enough, since the tests need it to exist and not to have contents. A folder
    // in the name must be there already.
    void Touch(const QString& name)
    {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    int Run() { return lectern::Run(env); }
};

TEST_F(LecternTest, TheHelpFileOfTheProfilesLanguageIsOpenedBesideTheLauncher)
{
    // The number 1031 is 0x0407, and its low ten bits are 7, the language DE.
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(opened, QStringList{dir.path() + "/VIMCO_DE.html"});
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();

    opened.clear();
    // The profile may also hold the number in hexadecimal: 0x0409 leaves 9, which is EN.
    SetLanguage("0x0409");
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(opened, QStringList{dir.path() + "/VIMCO_EN.html"});
}

TEST_F(LecternTest, FailuresShowTheirExactTexts)
{
    // One setup and the single message it must produce, compared in full, including the blank at
    // the end of some texts.
    struct Case
    {
        const char* ini;
        const char* language;
        const char* message;
    };
    // An empty Key counts as missing, just like an absent Value line. 0x0411 leaves 0x11, which
    // has no code, while 10 has the code ES but no file entry, and a word in place of a number is
    // an invalid argument. A missing message switch is itself reported.
    const Case cases[] = {
        {"[UI]\nShowErrorMessages=1\n[Registry]\nRootKey=2\nKey=Korvo\\Vimco\\Init\nValue=Language\n", "7",
         "INI RootKey undefined!"},
        {"[UI]\nShowErrorMessages=1\n[Registry]\nRootKey=1\nKey=\nValue=Language\n", "7", "Value not found for: [Registry] Key "},
        {"[UI]\nShowErrorMessages=1\n[Registry]\nRootKey=1\nKey=Korvo\\Vimco\\Init\n", "7", "Value not found for: [Registry] Value "},
        {"[Registry]\nRootKey=1\n", "7", "Value not found for: [UI] ShowErrorMessages "},
        {kIni, "0x0411", "Unsupported language ID!"},
        {kIni, "10", "Value not found for: [HelpFiles] ES "},
        {"[UI]\nShowErrorMessages=1\n[Registry]\nRootKey=1\nKey=Korvo\\Vimco\\Init\nValue=Language\n[HelpFiles]\nDE=gone.html\n", "7",
         "The help file could not be opened.\n\nThe specified file was not found."},
        {"[UI]\nShowErrorMessages=1\n[Registry]\nRootKey=1\nKey=Software\\Korvo\\Other\\Init\nValue=Language\n", "7",
         "RegOpenKeyEx() Failed.\n\nNo such file or directory"},
        {"[UI]\nShowErrorMessages=1\n[Registry]\nRootKey=1\nKey=Korvo\\Vimco\\Init\nValue=Lang\n", "7",
         "RegQueryValueEx() Failed.\n\nNo such file or directory"},
        {kIni, "German", "RegQueryValueEx() Failed.\n\nInvalid argument"},
    };
    for (const Case& c : cases) {
        // The ini file and the language are both written anew, so no case depends on the one
        // before it.
        WriteIni(c.ini);
        SetLanguage(c.language);
        messages.clear();
        opened.clear();
        EXPECT_EQ(Run(), 0) << c.message;
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_TRUE(opened.isEmpty());
    }
}

TEST_F(LecternTest, OnlyAnExistingLocalHelpFileGoesToTheDesktop)
{
    // These two exist in the program's folder, so they are refused for not being HTML files and
    // not for being absent.
    Touch("setup.sh");
    Touch("Vimco");
    const char* refused[] = {"setup.sh", "Vimco", "https://example.com/help.html", "file:///etc/passwd.html",
                             "javascript:alert(1)"};
    for (const char* named : refused) {
        WriteIni(QString("[UI]\nShowErrorMessages=1\n[Registry]\nRootKey=1\nKey=Korvo\\Vimco\\Init\nValue=Language\n"
                         "[HelpFiles]\nDE=%1\n").arg(named));
        messages.clear();
        EXPECT_EQ(Run(), 0) << named;
        // Must stop the test on failure, because the next line reads the first message.
        ASSERT_EQ(messages.size(), 1) << named;
        // The second half of the text is left open, as the names in this list need not fail for
        // the same reason.
        EXPECT_TRUE(messages[0].startsWith("The help file could not be opened.\n\n")) << named;
        EXPECT_TRUE(opened.isEmpty()) << named;
    }
    // A help file elsewhere is refused, also by a full path or a way out of the folder; one in a
    // folder below the program's is taken.
    QTemporaryDir other;
    QFile outside(other.path() + "/Hilfe.html");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    // The folder has to exist before Touch can create a file in it. The capital ending .HTM checks
    // that case does not matter.
    QDir(dir.path()).mkpath("help");
    Touch("help/Hilfe.HTM");
    // Leads out of the program's folder through parent steps to a file that does exist, so its
    // place is the reason for the refusal.
    const QString rel = QDir(dir.path()).relativeFilePath(outside.fileName());
    for (const QString& named : {outside.fileName(), rel}) {
        WriteIni(QString("[UI]\nShowErrorMessages=1\n[Registry]\nRootKey=1\nKey=Korvo\\Vimco\\Init\nValue=Language\n"
                         "[HelpFiles]\nDE=%1\n").arg(named));
        messages.clear();
        EXPECT_EQ(Run(), 0) << named.toStdString();
        EXPECT_EQ(messages, QStringList{"The help file could not be opened.\n\nOnly an HTML help file in the program's folder can be opened."});
        EXPECT_TRUE(opened.isEmpty());
    }
    // A relative name and a full path to the same file are both accepted, and the desktop gets the
    // full path in either case.
    for (const QString& named : {QString("help/Hilfe.HTM"), dir.path() + "/help/Hilfe.HTM"}) {
        WriteIni(QString("[UI]\nShowErrorMessages=1\n[Registry]\nRootKey=1\nKey=Korvo\\Vimco\\Init\nValue=Language\n"
                         "[HelpFiles]\nDE=%1\n").arg(named));
        opened.clear();
        EXPECT_EQ(Run(), 1) << named.toStdString();
        EXPECT_EQ(opened, QStringList{dir.path() + "/help/Hilfe.HTM"});
    }
}

TEST_F(LecternTest, ADesktopThatCannotOpenTheFileIsReported)
{
    // The setup is otherwise the working one, so the run gets as far as the desktop and fails
    // there.
    desktopOpens = false;
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The help file could not be opened.\n\nThere is no application associated"));
}

TEST_F(LecternTest, MessagesSwitchedOffFailSilently)
{
    // The root number is not valid and other entries are missing, so the run fails. With the
    // switch at 0, the result 0 is the one sign of it.
    WriteIni("[UI]\nShowErrorMessages=0\n[Registry]\nRootKey=5\n");
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LecternTest, TheIniSitsBesideTheLauncherUnderItsOwnName)
{
    // The dot in the folder name is not taken for an ending, so .ini is added to the bare name.
    EXPECT_EQ(lectern::IniPathFor("/opt/v1.2/Lectern"), "/opt/v1.2/Lectern.ini");
    EXPECT_EQ(lectern::IniPathFor("/opt/app/Lectern.EXE"), "/opt/app/Lectern.ini");
    // Just the last ending of the file name is replaced, and .exe inside the folder name stays.
    EXPECT_EQ(lectern::IniPathFor("/opt/my.exe.dir/help.launcher.bin"), "/opt/my.exe.dir/help.launcher.ini");
    EXPECT_EQ(lectern::LanguageCode(0x0407 & 0x3FF), "DE");
    EXPECT_EQ(lectern::LanguageCode(0x0409 & 0x3FF), "EN");
    // 0x0411 & 0x3FF is 0x11. An unknown language gives an empty code, not a default language.
    EXPECT_EQ(lectern::LanguageCode(0x0411 & 0x3FF), "");
}

} // namespace
