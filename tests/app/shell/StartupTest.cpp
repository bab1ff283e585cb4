// Start-up of the application object: the language library and the help file chosen by the
// profile or the locale (only from the program's own folder), the single-instance lock, and the
// start-up dialogs' first state.
#include "ui-klt/core/UiCharSet.h"
#include "app/ZentaQVApp.h"
#include "app/shell/StartChoiceDlg.h"
#include "app/shell/StartupDialogs.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/SingleInstance.h"
#include "platform/res/Resources.h"
#include "session/DeviceSession.h"
#include "platform/win/Window.h"
#include "tests/support/PumpMessages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct LanguageCase
{
    int profile;         // -1: no "Language" value
    const char* locale;  // the user's locale
    const char* helpSuffix;
    BYTE charSet;
    bool germanTexts;    // the German library beside the program was loaded
};

class LanguageStartUp : public ::testing::TestWithParam<LanguageCase>
{
protected:
    void SetUp() override
    {
        app.m_pDeviceSession = &session;
        // Whatever ran before in this process: the case says whether the profile has a value.
        platform::WriteProfileString("Init", "Language", "");
    }
    void TearDown() override
    {
        app.ShutDown(); // unloads the language library again
        QLocale::setDefault(QLocale::c());
        platform::WriteProfileString("Init", "Language", "");
        UiCharSet = 0;
    }
    CZentaQVApp app;
    CDeviceSession session{app.Services()};
};

} // namespace

TEST_P(LanguageStartUp, ChoosesLibraryHelpFileAndCharacterSet)
{
    const LanguageCase& c = GetParam();
    if (c.profile >= 0)
        platform::WriteProfileInt("Init", "Language", c.profile);
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));

    app.LoadLanguageLibrary();
    session.InitFromProfile();
    app.SetHelpFilePath();

    const CString expectedHelp = platform::ProgramFolder() + "/VIMCO" + c.helpSuffix + ".html";
    EXPECT_EQ(app.GetHelpFilePath(), expectedHelp);
    EXPECT_EQ(UiCharSet, c.charSet);
    EXPECT_EQ(LoadStringById(785), CString(c.germanTexts ? "Abbrechen" : "Cancel"));
    EXPECT_EQ(!app.GetLanguageLibraryPath().IsEmpty(), c.germanTexts);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, LanguageStartUp,
    ::testing::Values(
        // Russian in the profile: Russian help, Cyrillic fonts; no Russian library beside the program.
        LanguageCase{25, "en_GB", "_RU", 204, false},
        // No profile value on a German desktop: the German library, but the English help file.
        LanguageCase{-1, "de_DE", "_EN", 0, true},
        // German in the profile: both German.
        LanguageCase{7, "en_US", "_DE", 0, true},
        LanguageCase{5, "en_US", "_CZ", 238, false}, LanguageCase{21, "en_US", "_PL", 238, false},
        LanguageCase{9, "de_DE", "_EN", 0, false}, LanguageCase{-1, "fr_FR", "_EN", 0, false}));

TEST(LanguageLibrary, ACopyPlantedInTheCurrentFolderNeverLoads)
{
    CZentaQVApp app;
    CDeviceSession session{app.Services()};
    app.m_pDeviceSession = &session;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QFile::exists(QStringLiteral(VIMCO_PLANTED_DIR "/VIMCO_RU.so")));
    QDir::setCurrent(QStringLiteral(VIMCO_PLANTED_DIR));
    platform::WriteProfileInt("Init", "Language", 25);
    app.LoadLanguageLibrary();
    QDir::setCurrent(before);
    EXPECT_TRUE(app.GetLanguageLibraryPath().IsEmpty());
    EXPECT_EQ(LoadStringById(785), CString("Cancel"));
    app.ShutDown();
    platform::WriteProfileString("Init", "Language", "");
    UiCharSet = 0;
}

TEST(SingleInstance, ASecondCopyAsksTheFirstToComeForwardAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    platform::SingleInstance first("Vimco", CString(dir.path()));
    int raised = 0;
    first.SetRaiseHandler([&] { ++raised; });
    ASSERT_TRUE(first.Acquire());
    EXPECT_TRUE(QFile::exists(QString::fromUtf8(first.LockPath().c_str())));

    platform::SingleInstance second("Vimco", CString(dir.path()));
    EXPECT_FALSE(second.Acquire(2000));
    QElapsedTimer t;
    t.start();
    while (raised == 0 && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(raised, 1);

    first.Release();
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(first.LockPath().c_str())));
    EXPECT_FALSE(QFile::exists(QString::fromUtf8(first.SocketPath().c_str())));
    // Once the first copy has gone, the next one starts normally.
    platform::SingleInstance third("Vimco", CString(dir.path()));
    EXPECT_TRUE(third.Acquire());
}

TEST(StartupDialogs, TheInterfaceChoiceOpensOnTheSerialInterfaceAndKeepsExactlyOneChoice)
{
    CZentaQVApp app;
    CAlternateInterfaceDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_ALTERNATE_INTERFACE, nullptr));
    EXPECT_EQ(dlg.m_bSerialInterface, 1);
    EXPECT_EQ(dlg.m_bLoadConfiguration, 0);
    dlg.ShowWindow(SW_SHOW);
    const QImage shot = GetWindowOuterWidget(dlg.m_hWnd)->grab().toImage();
    shot.save(QStringLiteral(VIMCO_SHOT_DIR "/shell_interface_choice.png"));
    EXPECT_EQ(dlg.OnChoiceChanged(2187, 1), 0);
    EXPECT_EQ(dlg.m_bSerialInterface + dlg.m_bLoadConfiguration, 1);
    EXPECT_EQ(dlg.m_bLoadConfiguration, 1);
    dlg.OnChoiceChanged(9999, 1);
    EXPECT_EQ(dlg.m_bLoadConfiguration, 1) << "another id changes nothing";
    dlg.OnChoiceChanged(1286, 1);
    EXPECT_EQ(dlg.m_bSerialInterface, 1);
    EXPECT_EQ(dlg.m_bLoadConfiguration, 0);
    dlg.DestroyWindow();
}

// The keyboard in the interface choice, as the dialog layer hands it on: Down and Up change the
// choice with the focus, Return continues with the chosen item (Continue, the default button)
// wherever the focus is, except on Cancel.
TEST(StartupDialogs, TheInterfaceChoiceAnswersTheArrowKeysAndReturn)
{
    CZentaQVApp app;
    auto key = [](CDialog& dlg, UINT vk) {
        MSG msg{};
        msg.hwnd = ::GetFocus();
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        return dlg.PreTranslateMessage(&msg);
    };
    struct Case
    {
        const char* what;
        std::vector<UINT> keys;
        int serial, load;
        bool ended;
        int result;
    } cases[] = {
        {"Down chooses the configuration", {VK_DOWN}, 0, 1, false, 0},
        {"Down and Up choose the serial interface again", {VK_DOWN, VK_UP}, 1, 0, false, 0},
        {"Return continues with the serial interface", {VK_RETURN}, 1, 0, true, IDOK},
        {"Down, Return continues with the configuration", {VK_DOWN, VK_RETURN}, 0, 1, true, IDOK},
    };
    struct Choice : CAlternateInterfaceDialog
    {
        int GetModalResult() const { return m_nModalResult; }
    };
    for (const Case& c : cases) {
        Choice dlg;
        ASSERT_TRUE(dlg.Create(IDD_ALTERNATE_INTERFACE, nullptr));
        dlg.ShowWindow(SW_SHOW);
        dlg.GetDlgItem(1286)->SetFocus();
        for (UINT vk : c.keys)
            EXPECT_TRUE(key(dlg, vk)) << c.what;
        EXPECT_EQ(dlg.m_bSerialInterface, c.serial) << c.what;
        EXPECT_EQ(dlg.m_bLoadConfiguration, c.load) << c.what;
        EXPECT_EQ(dlg.GetModalResult() != -1 && dlg.GetModalResult() != 0, c.ended) << c.what << " " << dlg.GetModalResult();
        if (c.ended)
            EXPECT_EQ(dlg.GetModalResult(), c.result) << c.what;
        dlg.DestroyWindow();
    }
}

// Tab and Shift+Tab in the two start dialogs, by the keys as the toolkit delivers them: the pair
// of choices is one stop, Tab goes on to Continue and Cancel, and Space presses the button that
// has the focus.
TEST(StartupDialogs, TabReachesContinueAndCancelInBothStartDialogsAndSpacePressesThem)
{
    CZentaQVApp app;
    struct Ids
    {
        UINT dialog;
        int choice, continueId, cancelId;
    };
    constexpr Ids kInterface{IDD_ALTERNATE_INTERFACE, 1286, 1008, IDCANCEL};
    constexpr Ids kStart{IDD_START_CHOICE, 1008, 1061, IDCANCEL};
    enum Key { Tab, BackTab, Space };
    enum Focus { OnChoice, OnContinue, OnCancel };
    struct Case
    {
        const char* what;
        std::vector<Key> keys;
        Focus focus;
        int result; // the dialog's end, -1 while it stays open
    } cases[] = {
        {"Tab reaches Continue", {Tab}, OnContinue, -1},
        {"a second Tab reaches Cancel", {Tab, Tab}, OnCancel, -1},
        {"a third Tab comes back to the choice", {Tab, Tab, Tab}, OnChoice, -1},
        {"Shift+Tab reaches Cancel", {BackTab}, OnCancel, -1},
        {"Shift+Tab twice reaches Continue", {BackTab, BackTab}, OnContinue, -1},
        {"Space on Cancel cancels", {Tab, Tab, Space}, OnCancel, IDCANCEL},
    };
    struct Interface : CAlternateInterfaceDialog
    {
        int Result() const { return m_nModalResult; }
    };
    struct Start : COpenFileDlg
    {
        int Result() const { return m_nModalResult; }
    };
    auto press = [](Key key) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        const int code = key == Tab ? Qt::Key_Tab : key == BackTab ? Qt::Key_Backtab : Qt::Key_Space;
        const Qt::KeyboardModifiers mods = key == BackTab ? Qt::ShiftModifier : Qt::NoModifier;
        const QString text = key == Space ? QStringLiteral(" ") : QString();
        QKeyEvent down(QEvent::KeyPress, code, mods, text);
        QCoreApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, code, mods, text);
        QCoreApplication::sendEvent(target, &up);
        testsupport::PumpMessages();
    };
    auto run = [&](CDialog& dlg, const Ids& ids, const std::function<int()>& result, const char* name) {
        for (const Case& c : cases) {
            ASSERT_TRUE(dlg.Create(ids.dialog, nullptr)) << name;
            dlg.ShowWindow(SW_SHOW);
            QWidget* window = GetWindowOuterWidget(dlg.m_hWnd);
            window->activateWindow();
            QApplication::setActiveWindow(window);
            dlg.GetDlgItem(ids.choice)->SetFocus();
            testsupport::PumpMessages();
            ASSERT_EQ(::GetDlgCtrlID(::GetFocus()), ids.choice) << name;
            for (Key key : c.keys)
                press(key);
            const int focus[] = {ids.choice, ids.continueId, ids.cancelId};
            const int ended = result();
            if (c.result == -1) { // (an ended dialog gives the focus away)
                EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), focus[c.focus]) << name << ": " << c.what;
            }
            EXPECT_EQ(ended == IDOK || ended == IDCANCEL ? ended : -1, c.result) << name << ": " << c.what;
            dlg.DestroyWindow();
        }
    };
    {
        Interface dlg;
        run(dlg, kInterface, [&] { return dlg.Result(); }, "interface choice");
    }
    {
        Start dlg;
        run(dlg, kStart, [&] { return dlg.Result(); }, "start choice");
    }
    // Space on Continue continues: the interface choice ends with its choice, the start choice
    // goes on to the source (here it has no session to load into, so it only notes the act).
    {
        Interface dlg;
        ASSERT_TRUE(dlg.Create(IDD_ALTERNATE_INTERFACE, nullptr));
        dlg.ShowWindow(SW_SHOW);
        QApplication::setActiveWindow(GetWindowOuterWidget(dlg.m_hWnd));
        dlg.GetDlgItem(1286)->SetFocus();
        testsupport::PumpMessages();
        press(Tab);
        press(Space);
        EXPECT_EQ(dlg.Result(), IDOK);
        dlg.DestroyWindow();
    }
    {
        Start dlg;
        ASSERT_TRUE(dlg.Create(IDD_START_CHOICE, nullptr));
        dlg.ShowWindow(SW_SHOW);
        QApplication::setActiveWindow(GetWindowOuterWidget(dlg.m_hWnd));
        dlg.GetDlgItem(1008)->SetFocus();
        testsupport::PumpMessages();
        press(Tab);
        EXPECT_EQ(dlg.m_bActed, 0);
        press(Space);
        EXPECT_EQ(dlg.m_bActed, 1) << "Space on Continue did not continue";
        dlg.DestroyWindow();
    }
}

TEST(StartupDialogs, TheDeviceWaitEndsAfterWaitDelaySecondsWithoutADevice)
{
    CZentaQVApp app;
    platform::WriteProfileInt("Init", "WaitDelay", 1);
    CDeviceWaitDlg wait;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(wait.DoModal(), 0);
    EXPECT_GE(t.elapsed(), 900);
    // Well short of the 60 s it would wait without the profile value (a loaded machine may add
    // seconds to the one it takes).
    EXPECT_LT(t.elapsed(), 30000);
    EXPECT_EQ(wait.WaitLimit(), 1);
    platform::WriteProfileInt("Init", "WaitDelay", 60);
}
