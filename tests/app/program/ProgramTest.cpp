// The program as a user drives it: the built Vimco runs on a virtual X display (Xvfb) with its own
// profile and state folder, the simulated camera plays behind a pseudo-terminal, and the test
// moves only the mouse and the keyboard (xdotool). Each step's screen is kept as a PNG in the
// build folder (program_shots/).
#include "binding/fixed/CameraFileBlock.h"
#include "session/ConfigFile.h"
#include "session/ConfigImage.h"
#include "tests/sim/SimIdentity.h"
#include "tests/support/OfflineImageHost.h"
#include "tests/support/WaitFor.h"
#include "tests/sim/SimVexolDevice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "tests/app/program/ProgramFixture.h"

namespace {

// A configuration file as the program's own reader reads it; empty with the reason on failure.
std::unique_ptr<OFFLINE_CONFIG_IMAGE> readConfigFile(const QString& path, std::string& error)
{
    testsupport::OfflineImageHost host("Vimco");
    CConfigImage image;
    RegisterFixedCameraFileBlock(image.Registry());
    image.SetHost(&host);
    CConfigFile file(image);
    if (!file.Load(CString(path))) {
        error = file.LastError().c_str();
        return nullptr;
    }
    return std::make_unique<OFFLINE_CONFIG_IMAGE>(image.Offline());
}

// The byte ranges in which two settings areas differ, as [begin, end) offsets.
std::vector<std::pair<std::size_t, std::size_t>> differences(const CONFIG_SETTINGS_AREA& a, const CONFIG_SETTINGS_AREA& b)
{
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (std::size_t i = 0; i < sizeof(a.Raw); ++i) {
        if (a.Raw[i] == b.Raw[i])
            continue;
        if (!out.empty() && out.back().second == i)
            out.back().second = i + 1;
        else
            out.emplace_back(i, i + 1);
    }
    return out;
}

} // namespace

using namespace programtest;

TEST_F(ProgramEndToEnd, StartsWithoutADeviceChoosesTheSerialPortChangesASettingAndStartsAgainOnTheSavedFile)
{
    sim::SetIdentity(device, sim::ProfileOf("vantor"));
    std::string error;
    // The Vantor's identity over the register table of a fixed camera with every setting.
    ASSERT_TRUE(device.Start("fixedcam", &error)) << error;

    // 1. The device wait (no device answers on the video line), cancelled.
    // 2. The interface choice, "Select a Serial Interface" preselected: Continue.
    const XWindow choice = StartToTheInterfaceChoice("01_device_wait");
    ASSERT_TRUE(choice.valid()) << "no interface choice";
    EXPECT_TRUE(looksDrawn(shot(choice, "02_interface_choice")));
    clickItem(choice, kInterfaceChoice, 48, 130, 63, 18);

    // 3. The protocol and port dialog: the pseudo-terminal typed as the port, Continue.
    const XWindow protocol = waitForWindow("^Select Interface$", [](const QRect&) { return true; });
    ASSERT_TRUE(protocol.valid()) << "no protocol dialog";
    EXPECT_TRUE(looksDrawn(shot(protocol, "03_protocol_dialog")));
    // A port that does not exist: the dialog says so and stays open.
    clickItem(protocol, kProtocol, 112, 128, 60, 12);
    key("ctrl+a");
    type("/dev/vimco-no-such-port");
    clickItem(protocol, kProtocol, 44, 170, 63, 18);
    const XWindow refused = waitForWindow("^Error$", [](const QRect&) { return true; });
    ASSERT_TRUE(refused.valid()) << "a port that cannot be opened was not reported";
    EXPECT_TRUE(shownOnScreen(refused, "03b_port_cannot_be_opened"));
    answer(refused, 176);
    ASSERT_TRUE(waitGone("^Error$")) << "OK left the message open";
    clickItem(protocol, kProtocol, 112, 128, 60, 12);
    key("ctrl+a");
    type(device.PortName().c_str());
    shot(protocol, "04_protocol_port_typed");
    clickItem(protocol, kProtocol, 44, 170, 63, 18);

    // 4. The RS-232 transport reaches the camera, which is identified; the main dialog runs.
    EXPECT_TRUE(device.WaitUntil([&] { return device.ExecutedCount(0x20, 0x100) > 0; }))
        << "the camera was never asked for its identity";
    auto isMain = [](const QRect& r) { return r.width() > 600; };
    const XWindow main = waitForWindow("^Vimco", isMain);
    ASSERT_TRUE(main.valid()) << "no main dialog";
    // The 1000 ms tick shows the product above the page, left of the connection light (which
    // is not flat in either colour).
    const QImage product = waitForPicture(itemRect(main, kMain, 176, 7, 176, 10), [](const QImage& i) { return !flat(i); });
    EXPECT_FALSE(flat(product)) << "the connected camera's product is not shown";
    EXPECT_TRUE(looksDrawn(shot(main, "05_main_dialog_connected")));
    {
        // Tab takes the focus along the buttons to the Exit button, which shows its dotted focus
        // mark. The keys go to the window with the keyboard focus, so the main dialog must have it
        // first. Which buttons Tab passes on its way depends on which are on: the first read of
        // the settings after the connection turns more of them on as it ends (after it, Online
        // Config and Keyboard come before Exit), and its update puts the focus back on the shown
        // page's navigation button. So Tab is given again each time the buttons have answered the
        // last one (the mark moved, or the update moved it back), until Exit shows the mark.
        ASSERT_TRUE(waitFocused(main)) << "the main dialog never took the keyboard";
        const QRect exitButton(main.frame.x() + 18, main.frame.y() + 612, 108, 58);
        const QImage before = waitForPicture(exitButton, [](const QImage& i) { return !flat(i); });
        // The button columns beside the page, in the main dialog's picture (the product, the
        // connection light, the page, the status log and the progress bar change on their own).
        const QPoint origin = main.frame.topLeft();
        const QRect navigation = itemRect(main, kMain, 0, 0, 78, 383).translated(-origin);
        const QRect commands = itemRect(main, kMain, 382, 32, 74, 300).translated(-origin);
        auto buttons = [&](const QImage& whole) { return std::make_pair(whole.copy(navigation), whole.copy(commands)); };
        QImage after = before;
        QElapsedTimer waited;
        waited.start();
        while (after == before && waited.elapsed() < kWaitMs) {
            const auto shown = buttons(grab(main.frame));
            key("Tab");
            const QImage now = waitForPicture(main.frame, [&](const QImage& i) { return !i.isNull() && buttons(i) != shown; }, 10000);
            after = now.copy(exitButton.translated(-origin));
        }
        shot(main, "05b_main_tab_focus");
        EXPECT_NE(after, before) << "Tab showed no focus mark on the Exit button";
    }

    // 4b. Load: the start choice, the device templates of the shipped model database, Cancel.
    // Each dialog over the main dialog is checked on the screen: what the screen shows there is
    // what the dialog's window holds.
    // The buttons wait for the first read of the settings after the connection to end: a click
    // before that is not taken, so it is given again until the choice opens.
    // (A click that comes while the choice is already up, not yet seen here, meets the main
    // dialog disabled under it and is not taken.)
    XWindow start;
    QElapsedTimer loading;
    loading.start();
    while (!start.valid() && loading.elapsed() < kWaitMs) {
        clickItem(main, kMain, 388, 38, 30, 26);
        start = waitForWindow("^Load Configuration$", [](const QRect&) { return true; }, 300);
    }
    ASSERT_TRUE(start.valid()) << "Load opened no start choice";
    EXPECT_TRUE(shownOnScreen(start, "07_start_choice"));
    clickItem(start, kStartChoice, 40, 52, 140, 14);
    clickItem(start, kStartChoice, 37, 92, 63, 18);
    const XWindow templates = waitForWindow("^Select Template$", [](const QRect&) { return true; });
    ASSERT_TRUE(templates.valid()) << "no device template dialog";
    EXPECT_TRUE(shownOnScreen(templates, "08_device_template"));
    clickItem(templates, kDeviceTemplate, 120, 178, 63, 18);
    EXPECT_TRUE(waitGone("^Select Template$")) << "Cancel left the device template dialog open";
    clickItem(start, kStartChoice, 120, 92, 63, 18);
    EXPECT_TRUE(waitGone("^Load Configuration$")) << "Cancel left the start choice open";

    // 4c. Download: the camera's settings come into the offline configuration (the buttons wait
    // for the first read of the settings after the connection to end).
    const int readsBefore = device.ExecutedCount(0x40, 0x100);
    XWindow downloaded;
    for (int attempt = 0; attempt < 6 && !downloaded.valid(); ++attempt) {
        clickItem(main, kMain, 420, 66, 30, 26);
        downloaded = waitForWindow("^Information$", [](const QRect&) { return true; }, 10000);
    }
    ASSERT_TRUE(downloaded.valid()) << "the download reported nothing";
    if (device.ExecutedCount(0x40, 0x100) == readsBefore) {
        // The status log below the box says what the program thought of the link.
        shot(main, "09a_not_downloaded");
        ADD_FAILURE() << "the camera was not read: the Download click found no device connected";
    }
    // The link held from the connection through the download: every connection identifies the
    // camera anew (its identification begins with the write of register 0x187 of group 0x20),
    // and the camera was identified once, by this program alone.
    auto identifications = [&] { return device.ExecutedCount(0x20, 0x187); };
    EXPECT_EQ(identifications(), 1) << "the link was lost and made again, or another program reached the camera";
    EXPECT_TRUE(shownOnScreen(downloaded, "09_downloaded"));
    answer(downloaded, 176);
    EXPECT_TRUE(waitGone("^Information$"));

    // Save: the file dialog takes the path; the configuration is written through a temporary
    // file that ends as the named one.
    auto saveAs = [&](const QString& path) {
        clickItem(main, kMain, 420, 38, 30, 26);
        const XWindow saveDialog = waitForWindow("Save", [](const QRect&) { return true; });
        if (!saveDialog.valid() || !waitFocused(saveDialog))
            return false;
        type(path);
        key("Return");
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(path) && waited.elapsed() < kWaitMs)
            QThread::msleep(100);
        // The dialog goes away before the main dialog takes the next click.
        return waitGone("Save") && QFile::exists(path);
    };
    // 4d. The downloaded configuration saved as it came from the camera.
    const QString asDownloaded = dir.path() + "/work/downloaded.qv";
    ASSERT_TRUE(saveAs(asDownloaded)) << "no configuration file was written after the download";

    // 4e. Offline Config: the settings navigator opens on the camera's first page (ALC), its
    // button checked.
    clickItem(main, kMain, 8, 71, 62, 34);
    // Gain, a check box on the page.
    const QRect gainBox = itemRect(main, kMain, 183, 117, 12, 10);
    const QRect offlineProbe = itemRect(main, kMain, 11, 74, 3, 3).translated(-main.frame.topLeft());
    const QImage gainOff = waitForPicture(main.frame, [&](const QImage& i) {
        return looksDrawn(i) && buttonChecked(i.copy(offlineProbe));
    });
    ASSERT_TRUE(buttonChecked(gainOff.copy(offlineProbe))) << "Offline Config did not open";
    gainOff.save(shots + "/11_offline_settings.png");
    const QImage gainOffBox = grab(gainBox);

    // 4f. A setting changed on the page as a user does (Gain: On instead of Off), then Upload:
    // question 804, Yes; the camera holds the new value afterwards.
    // The camera's settings as the camera holds them.
    using Slots = std::map<int, int>;
    auto cameraRegisters = [&] {
        Slots values;
        for (int reg = 0x100; reg < 0x300; ++reg)
            if (const int v = device.RegisterWord(0x40, reg); v >= 0)
                values[reg] = v;
        return values;
    };
    const Slots before = cameraRegisters();
    clickItem(main, kMain, 183, 117, 12, 10);
    const QImage gainOnBox = waitForPicture(gainBox, [&](const QImage& i) { return i != gainOffBox; });
    EXPECT_NE(gainOnBox, gainOffBox) << "the check box did not change on the screen";
    shot(main, "12_setting_changed");
    clickItem(main, kMain, 388, 66, 30, 26);
    const XWindow overwrite = waitForWindow("^Information$", [](const QRect&) { return true; });
    ASSERT_TRUE(overwrite.valid()) << "Upload asked nothing";
    EXPECT_TRUE(shownOnScreen(overwrite, "12b_upload_question"));
    answer(overwrite, 104);
    auto changedRegisters = [&] {
        std::vector<int> changed;
        for (const auto& [reg, value] : cameraRegisters())
            if (before.count(reg) && before.at(reg) != value)
                changed.push_back(reg);
        return changed;
    };
    // The upload ends with its message.
    const XWindow uploaded = waitForWindow("^Information$", [&](const QRect&) { return true; }, 60000, overwrite.id);
    ASSERT_TRUE(uploaded.valid()) << "the upload did not say that it ended";
    shot(main, "13_uploaded");
    EXPECT_TRUE(shownOnScreen(uploaded, "13b_upload_message"));
    answer(uploaded, 176);
    EXPECT_TRUE(waitGone("^Information$"));
    // Gain (register 0x130) of the page's mode, and nothing else.
    EXPECT_EQ(changedRegisters(), std::vector<int>{0x130}) << "the setting changed on the page reached the camera";

    // 4g. Save after the change.
    const QString saved = dir.path() + "/work/camera.qv";
    ASSERT_TRUE(saveAs(saved)) << "no configuration file was written";
    EXPECT_GT(QFile(saved).size(), 1000);
    EXPECT_EQ(QDir(dir.path() + "/work").entryList(QDir::Files), (QStringList{"camera.qv", "downloaded.qv"}))
        << "a temporary file was left";

    // The saved file, read by the program's own reader: the changed Gain, and everything else as
    // downloaded.
    {
        std::string why;
        const auto was = readConfigFile(asDownloaded, why);
        ASSERT_TRUE(was) << why;
        const auto now = readConfigFile(saved, why);
        ASSERT_TRUE(now) << why;
        EXPECT_EQ(now->Header.DeviceType, was->Header.DeviceType);
        EXPECT_STREQ(now->Header.Model, was->Header.Model);
        EXPECT_EQ(now->Header.VideoStandard, was->Header.VideoStandard);
        const auto changed = differences(was->Settings, now->Settings);
        ASSERT_EQ(changed.size(), 1u) << "more than the one setting differs from the download";
        bool isGain = false;
        for (int mode = 0; mode < kCameraModeRecords; ++mode) {
            const std::size_t at = offsetof(CAMERA_SETTINGS_STRUCT, Mode) + mode * sizeof(CAMERA_MODE_STRUCT) +
                                   offsetof(CAMERA_MODE_STRUCT, Gain);
            if (changed[0].first >= at && changed[0].second <= at + sizeof(std::int32_t)) {
                isGain = true;
                EXPECT_EQ(was->Settings.Camera.Mode[mode].Gain, 0) << "Gain was Off as downloaded";
                EXPECT_NE(now->Settings.Camera.Mode[mode].Gain, 0) << "Gain is On in the saved file";
            }
        }
        EXPECT_TRUE(isGain) << "the difference at byte " << changed[0].first << " is not a mode's Gain";
    }

    // 4g'. Every settings page offline, one after the other (the tree's first page, then the
    // Down key), each kept as a picture.
    walkPages(main, "18_offline_page", kPagesToWalk);
    if (HasFatalFailure())
        return;

    const QString pdfFolder = dir.path() + "/work";
    // 4g''. Print with a page shown, on a machine without a printer: the preview shows the report and
    // Escape closes it; again, and its Print (Ctrl+P) opens the print dialog with the PDF file
    // chosen; Return prints the report into it.
    
    {
        clickItem(main, kMain, 420, 122, 30, 26);
        const XWindow preview = waitForWindow("^Print Preview$", [](const QRect&) { return true; });
        ASSERT_TRUE(preview.valid()) << "Print showed no preview";
        EXPECT_TRUE(shotWhenShown(preview, "18b_print_preview"));
        ASSERT_TRUE(waitFocused(preview));
        key("Escape");
        EXPECT_TRUE(waitGone("^Print Preview$")) << "Escape left the preview open";

        clickItem(main, kMain, 420, 122, 30, 26);
        const XWindow again = waitForWindow("^Print Preview$", [](const QRect&) { return true; });
        ASSERT_TRUE(again.valid()) << "Print showed no preview the second time";
        ASSERT_TRUE(waitFocused(again));
        key("ctrl+p");
        const XWindow print = waitForWindow("^Print", [&](const QRect&) { return true; }, 15000, again.id);
        ASSERT_TRUE(print.valid()) << "the preview's Print opened no print dialog";
        ASSERT_TRUE(waitFocused(print));
        EXPECT_TRUE(shotWhenShown(print, "18c_print_dialog"));
        key("Return");
        QStringList pdfs;
        QElapsedTimer waited;
        waited.start();
        while (pdfs.isEmpty() && waited.elapsed() < 20000) {
            QThread::msleep(200);
            pdfs = QDir(pdfFolder).entryList({"*.pdf"}, QDir::Files);
            if (pdfs.isEmpty())
                pdfs = QDir(dir.path()).entryList({"*.pdf"}, QDir::Files);
        }
        ASSERT_FALSE(pdfs.isEmpty()) << "no PDF file was written";
        QString pdf = QDir(pdfFolder).filePath(pdfs.front());
        if (!QFile::exists(pdf))
            pdf = QDir(dir.path()).filePath(pdfs.front());
        QString text;
        for (int attempt = 0; attempt < 50 && !text.contains("Device Information"); ++attempt) {
            QThread::msleep(200);
            text = run(tool("pdftotext"), {pdf, "-"});
        }
        EXPECT_TRUE(text.contains("Device Information (Offline)")) << text.toStdString();
        EXPECT_GT(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 4) << "the report holds no settings: " << text.toStdString();
        QFile::copy(pdf, shots + "/18d_printed_report.pdf");
        EXPECT_TRUE(waitGone("^Print$"));
    }

    for (const QString& pdf : QDir(pdfFolder).entryList({"*.pdf"}, QDir::Files))
        QFile::remove(QDir(pdfFolder).filePath(pdf));

    EXPECT_EQ(identifications(), 1) << "the link was lost and made again after the download";

    // 4h. Language: the dialog lists the languages; Cancel keeps the profile as it is.
    clickItem(main, kMain, 388, 200, 62, 14);
    const XWindow language = waitForWindow("^Language$", [](const QRect&) { return true; });
    ASSERT_TRUE(language.valid()) << "no language dialog";
    EXPECT_TRUE(shownOnScreen(language, "10_language"));
    clickItem(language, kLanguage, 100, 66, 63, 18);
    EXPECT_TRUE(waitGone("^Language$"));

    // 5. A second copy asks the first to come forward and ends at once.
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(dir.path() + "/work");
    second.start(QStringLiteral(VIMCO_PROGRAM), {});
    ASSERT_TRUE(second.waitForFinished(kWaitMs)) << "the second copy did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(program.state(), QProcess::Running);

    // 6. The close box asks; Yes ends the program.
    auto closeAndEnd = [&](const XWindow& window, const char* shotName) {
        click(window, window.frame.width() - 15, 11);
        const XWindow question = waitForWindow("^Information$", [](const QRect&) { return true; });
        ASSERT_TRUE(question.valid()) << "the close box asked nothing";
        EXPECT_TRUE(shownOnScreen(question, shotName));
        answer(question, 104);
        ASSERT_TRUE(program.waitForFinished(kWaitMs)) << "the program did not end after Yes";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(dir.path() + "/state/Vimco.lock")) << "the lock file was left behind";
        EXPECT_FALSE(QFile::exists(dir.path() + "/state/Vimco.socket"));
    };
    closeAndEnd(main, "06_exit_question");
    if (HasFatalFailure())
        return;

    // 7. The program again, on the saved file: no device on the video line, "Load Configuration",
    // "Configuration File", the file; the settings page shows Gain On.
    const XWindow choiceAgain = StartToTheInterfaceChoice();
    ASSERT_TRUE(choiceAgain.valid()) << "no interface choice at the second start";
    clickItem(choiceAgain, kInterfaceChoice, 50, 84, 160, 14);
    clickItem(choiceAgain, kInterfaceChoice, 48, 130, 63, 18);
    const XWindow startAgain = waitForWindow("^Load Configuration$", [](const QRect&) { return true; });
    ASSERT_TRUE(startAgain.valid()) << "no start choice";
    EXPECT_TRUE(looksDrawn(shot(startAgain, "14_start_choice_without_device")));
    clickItem(startAgain, kStartChoice, 40, 32, 140, 14);
    clickItem(startAgain, kStartChoice, 37, 92, 63, 18);
    const XWindow open = waitForWindow("^Open", [](const QRect&) { return true; });
    ASSERT_TRUE(open.valid()) << "Configuration File opened no file dialog";
    ASSERT_TRUE(waitFocused(open)) << "the file dialog never took the keyboard";
    type(saved);
    key("Return");
    const XWindow mainAgain = waitForWindow("^Vimco", isMain);
    ASSERT_TRUE(mainAgain.valid()) << "no main dialog on the loaded file";
    EXPECT_TRUE(looksDrawn(shot(mainAgain, "15_main_dialog_from_file")));
    clickItem(mainAgain, kMain, 8, 71, 62, 34);
    const QRect gainBoxAgain = itemRect(mainAgain, kMain, 183, 117, 12, 10);
    const QImage shown = waitForPicture(gainBoxAgain, [&](const QImage& i) { return i == gainOnBox; });
    shot(mainAgain, "16_loaded_settings");
    EXPECT_EQ(shown, gainOnBox) << "the page does not show Gain On from the loaded file";
    closeAndEnd(mainAgain, "17_exit_question");
}

TEST_F(ProgramEndToEnd, APlatformCameraShowsEveryPageWholeAndItsStatusLogScrollsByTheWheel)
{
    // A platform camera (KRM0495): every fixed-camera page, Day/Night and Shutter/AGC among them,
    // online (the shipped database has no offline template of it).
    sim::IdentityProfile identity = sim::ProfileOf("vantor");
    identity.hardwareCode = 0x0118;
    sim::SetIdentity(device, identity);
    std::string error;
    ASSERT_TRUE(device.Start("fixedcam", &error)) << error;
    const XWindow choice = StartToTheInterfaceChoice();
    ASSERT_TRUE(choice.valid()) << "no interface choice";
    clickItem(choice, kInterfaceChoice, 48, 130, 63, 18);
    const XWindow protocol = waitForWindow("^Select Interface$", [](const QRect&) { return true; });
    ASSERT_TRUE(protocol.valid()) << "no protocol dialog";
    clickItem(protocol, kProtocol, 112, 128, 60, 12);
    key("ctrl+a");
    type(device.PortName().c_str());
    clickItem(protocol, kProtocol, 44, 170, 63, 18);
    const XWindow main = waitForWindow("^Vimco", [](const QRect& r) { return r.width() > 600; });
    ASSERT_TRUE(main.valid()) << "no main dialog";

    // Online Config (the first read after the connection may still be running: click again
    // until its button shows checked, in yellow; a click on it once it is chosen changes nothing).
    const QRect buttonProbe = itemRect(main, kMain, 11, 126, 3, 3);
    bool online = false;
    QElapsedTimer opening;
    opening.start();
    while (!online && opening.elapsed() < kWaitMs) {
        clickItem(main, kMain, 8, 123, 62, 34);
        online = buttonChecked(waitForPicture(buttonProbe, buttonChecked, 300));
    }
    ASSERT_TRUE(online) << "Online Config did not open";
    // Every settings page online: the tree's first page, then the Down key.
    walkPages(main, "30_online_page", kPagesToWalk);
    if (HasFatalFailure())
        return;

    // The status log scrolls by the mouse wheel: a notch down shows other lines, a notch up the
    // first ones again.
    {
        const QRect log = itemRect(main, kMain, 80, 298, 298, 62);
        const QImage top = waitForPicture(log, [](const QImage& i) { return !flat(i); });
        top.save(shots + "/32_status_log.png");
        mouseTo(log.center());
        press(5);
        const QImage down = waitForPicture(log, [&](const QImage& i) { return i != top; }, 5000);
        down.save(shots + "/32_status_log_wheel_down.png");
        EXPECT_NE(down, top) << "the wheel did not scroll the status log";
        mouseTo(log.center());
        press(4);
        const QImage up = waitForPicture(log, [&](const QImage& i) { return i == top; }, 5000);
        EXPECT_EQ(up, top) << "the wheel did not scroll the status log back";
    }

    // The close box asks; Yes ends the program.
    click(main, main.frame.width() - 15, 11);
    const XWindow question = waitForWindow("^Information$", [](const QRect&) { return true; });
    ASSERT_TRUE(question.valid()) << "the close box asked nothing";
    answer(question, 104);
    ASSERT_TRUE(program.waitForFinished(15000)) << "the program did not end after Yes";
    EXPECT_EQ(program.exitCode(), 0);
}

// The start dialogs by the keyboard alone: in the interface choice an arrow key changes the
// choice and Return continues with it (Continue is the default button); in the start choice the
// same, Return continuing with the source the arrows chose while the focus is on a choice.
TEST_F(ProgramEndToEnd, TheStartDialogsAnswerTheArrowKeysAndReturn)
{
    std::string error;
    ASSERT_TRUE(device.Start("fixedcam", &error)) << error;
    // The interface choice opens on "Select a Serial Interface": Down chooses "Load Configuration",
    // Return continues with it (the start choice opens, not the protocol dialog).
    const XWindow choice = StartToTheInterfaceChoice();
    ASSERT_TRUE(choice.valid()) << "no interface choice";
    ASSERT_TRUE(waitFocused(choice));
    const QRect loadRadio = itemRect(choice, kInterfaceChoice, 50, 84, 160, 14);
    const QImage loadBefore = waitForPicture(loadRadio, [](const QImage& i) { return !flat(i); });
    key("Down");
    const QImage loadAfter = waitForPicture(loadRadio, [&](const QImage& i) { return i != loadBefore; });
    shot(choice, "50_interface_choice_down");
    EXPECT_NE(loadAfter, loadBefore) << "Down did not check \"Load Configuration\"";
    key("Return");
    const XWindow start = waitForWindow("^Load Configuration$", [](const QRect&) { return true; });
    ASSERT_TRUE(start.valid()) << "Return did not continue with \"Load Configuration\"";
    EXPECT_FALSE(waitForWindow("^Select Interface$", [](const QRect&) { return true; }, 500).valid());
    EXPECT_TRUE(waitGone("^Alternate Interface Dialog$"));

    // The start choice: Down chooses "Device Template", Up "Configuration File" again, Down the
    // template once more; Return continues with it.
    ASSERT_TRUE(waitFocused(start));
    const QRect templateButton = itemRect(start, kStartChoice, 40, 52, 140, 14);
    const QImage templateBefore = waitForPicture(templateButton, [](const QImage& i) { return !flat(i); });
    key("Down");
    const QImage templateAfter = waitForPicture(templateButton, [&](const QImage& i) { return i != templateBefore; });
    shot(start, "51_start_choice_down");
    EXPECT_NE(templateAfter, templateBefore) << "Down did not choose \"Device Template\"";
    key("Up");
    EXPECT_EQ(waitForPicture(templateButton, [&](const QImage& i) { return i == templateBefore; }), templateBefore)
        << "Up did not choose \"Configuration File\" again";
    key("Down");
    waitForPicture(templateButton, [&](const QImage& i) { return i == templateAfter; });
    key("Return");
    const XWindow templates = waitForWindow("^Select Template$", [](const QRect&) { return true; });
    ASSERT_TRUE(templates.valid()) << "Return did not continue with \"Device Template\"";
    shownOnScreen(templates, "52_template_by_return");
    clickItem(templates, kDeviceTemplate, 120, 178, 63, 18);
    ASSERT_TRUE(waitGone("^Select Template$"));

    // Cancel closes the start choice.
    clickItem(start, kStartChoice, 120, 92, 63, 18);
    EXPECT_TRUE(waitGone("^Load Configuration$"));
}

// The start dialogs by Tab and Space: in each, Tab leaves the checked choice (the first of the
// two, as the dialog opens) for Continue, then Cancel, Shift+Tab goes back, the button with the
// focus shows its focus mark, and Space presses that button. In the interface choice Space on
// Continue goes on with "Load Configuration" to the start choice; in the start choice Space on
// Continue opens the device templates, and after them Space on Cancel closes the start choice.
TEST_F(ProgramEndToEnd, TheStartDialogsTakeTabToContinueAndCancelAndSpacePressesThem)
{
    std::string error;
    ASSERT_TRUE(device.Start("fixedcam", &error)) << error;
    // A picture once it is drawn, once it differs from another, once it equals another.
    auto drawn = [&](const QRect& r) { return waitForPicture(r, [](const QImage& i) { return !i.isNull() && !flat(i); }); };
    auto changed = [&](const QRect& r, const QImage& before) {
        return waitForPicture(r, [&](const QImage& i) { return !i.isNull() && i != before; });
    };
    auto again = [&](const QRect& r, const QImage& was) { return waitForPicture(r, [&](const QImage& i) { return i == was; }); };

    // The interface choice opens on "Select a Serial Interface", which has the focus.
    const XWindow choice = StartToTheInterfaceChoice();
    ASSERT_TRUE(choice.valid()) << "no interface choice";
    ASSERT_TRUE(waitFocused(choice));
    const QRect serialRadio = itemRect(choice, kInterfaceChoice, 50, 62, 160, 14);
    const QRect choiceContinue = itemRect(choice, kInterfaceChoice, 48, 130, 63, 18);
    const QRect choiceCancel = itemRect(choice, kInterfaceChoice, 135, 130, 63, 18);
    const QImage serialFocused = drawn(serialRadio);
    const QImage continueUnfocused = drawn(choiceContinue);
    const QImage cancelUnfocused = drawn(choiceCancel);
    key("Tab");
    const QImage continueFocused = changed(choiceContinue, continueUnfocused);
    EXPECT_NE(continueFocused, continueUnfocused) << "Tab did not reach Continue";
    EXPECT_NE(changed(serialRadio, serialFocused), serialFocused) << "the choice kept the focus mark";
    shot(choice, "53_interface_choice_tab_continue");
    key("Tab");
    EXPECT_NE(changed(choiceCancel, cancelUnfocused), cancelUnfocused) << "a second Tab did not reach Cancel";
    EXPECT_EQ(again(choiceContinue, continueUnfocused), continueUnfocused) << "Continue kept the focus mark";
    shot(choice, "54_interface_choice_tab_cancel");
    key("shift+Tab");
    EXPECT_EQ(again(choiceContinue, continueFocused), continueFocused) << "Shift+Tab did not go back to Continue";
    key("shift+Tab");
    EXPECT_EQ(again(serialRadio, serialFocused), serialFocused) << "Shift+Tab did not go back to the choice";
    // Down chooses "Load Configuration"; Tab to Continue and Space continue with it.
    key({"Down", "Tab"});
    EXPECT_EQ(again(choiceContinue, continueFocused), continueFocused) << "Tab did not reach Continue";
    key("space");
    const XWindow start = waitForWindow("^Load Configuration$", [](const QRect&) { return true; });
    ASSERT_TRUE(start.valid()) << "Space on Continue did not continue with \"Load Configuration\"";
    EXPECT_TRUE(waitGone("^Alternate Interface Dialog$"));

    // The start choice opens on "Configuration File", which has the focus: Tab reaches Continue,
    // Shift+Tab goes back; Down chooses "Device Template", Tab and Space open the templates.
    ASSERT_TRUE(waitFocused(start));
    const QRect fileButton = itemRect(start, kStartChoice, 40, 32, 140, 14);
    const QRect startContinue = itemRect(start, kStartChoice, 37, 92, 63, 18);
    const QRect startCancel = itemRect(start, kStartChoice, 120, 92, 63, 18);
    const QImage fileFocused = drawn(fileButton);
    const QImage startContinueUnfocused = drawn(startContinue);
    const QImage startCancelUnfocused = drawn(startCancel);
    key("Tab");
    const QImage startContinueFocused = changed(startContinue, startContinueUnfocused);
    EXPECT_NE(startContinueFocused, startContinueUnfocused) << "Tab did not reach Continue";
    shot(start, "55_start_choice_tab_continue");
    key("Tab");
    EXPECT_NE(changed(startCancel, startCancelUnfocused), startCancelUnfocused) << "a second Tab did not reach Cancel";
    key({"shift+Tab", "shift+Tab"});
    EXPECT_EQ(again(fileButton, fileFocused), fileFocused) << "Shift+Tab did not go back to the choice";
    key({"Down", "Tab"});
    EXPECT_EQ(again(startContinue, startContinueFocused), startContinueFocused) << "Tab did not reach Continue";
    key("space");
    const XWindow templates = waitForWindow("^Select Template$", [](const QRect&) { return true; });
    ASSERT_TRUE(templates.valid()) << "Space on Continue did not open the device templates";
    clickItem(templates, kDeviceTemplate, 120, 178, 63, 18);
    ASSERT_TRUE(waitGone("^Select Template$"));

    // Back in the start choice the focus is on Continue again: Tab to Cancel, Space cancels.
    ASSERT_TRUE(waitFocused(start));
    EXPECT_EQ(again(startContinue, startContinueFocused), startContinueFocused) << "Continue lost the focus";
    key("Tab");
    EXPECT_NE(changed(startCancel, startCancelUnfocused), startCancelUnfocused) << "Tab did not reach Cancel";
    shot(start, "56_start_choice_tab_cancel");
    key("space");
    EXPECT_TRUE(waitGone("^Load Configuration$")) << "Space on Cancel did not close the start choice";
}
