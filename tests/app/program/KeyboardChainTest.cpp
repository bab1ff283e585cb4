// The keyboard through chains of dialogs in the real program under X without a window manager
// (ProgramFixture.h): one dialog opening the next while it closes gives the keyboard back, at the
// end, to the control that opened the chain, and every dialog of a chain has the keyboard the
// moment it shows (Tab moves in it, Escape closes it). Each chain runs many times in one program
// run; every wait ends on what it waits for.
#include "tests/app/program/ProgramFixture.h"
#include "tests/sim/SimIdentity.h"
#include "tests/sim/TarnSettingsDome.h"
#include "tests/support/FirmwareImage.h"
#include "tests/support/TarnVersion1File.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <iterator>

using namespace programtest;

namespace {

struct Item
{
    int x, y, cx, cy;
};
// The main dialog's Save, Offline Config, Firmware and Language buttons, and the buttons of the
// Yes/No question (its template's x).
constexpr Item kSave{420, 38, 30, 26}, kOfflineConfig{8, 71, 62, 34}, kFirmware{388, 94, 30, 26};
constexpr Item kLanguageButton{388, 200, 62, 14};
// The service-pack folder choice (its client area is the whole window) with its Select and Cancel
// buttons; the sub-component choice.
constexpr Template kServicePackFolder{285, 247}, kComponentChoice{385, 238};
constexpr Item kFolderSelect{76, 226, 60, 16}, kFolderCancel{150, 226, 60, 16}, kUploadFirmware{100, 212, 80, 18};
constexpr int kYesButton = 104;
constexpr int kRepetitions = 20;

class KeyboardChain : public ProgramEndToEnd
{
protected:
    // Polls until the condition holds (short steps: a chain's step is quick).
    static bool until(const std::function<bool()>& condition, int timeoutMs = kWaitMs)
    {
        QElapsedTimer t;
        t.start();
        while (!condition()) {
            if (t.elapsed() > timeoutMs)
                return false;
            QThread::msleep(kPollMs);
        }
        return true;
    }

    XWindow window(const QString& name, int timeoutMs = kWaitMs)
    {
        XWindow found;
        until(
            [&] {
                const QStringList ids = visibleWindows(name);
                for (const QString& id : ids)
                    if (const XWindow w = geometry(id); w.valid()) {
                        found = w;
                        return true;
                    }
                return false;
            },
            timeoutMs);
        // Drawn (as waitForWindow).
        if (found.valid())
            caughtUp();
        return found;
    }
    // No window of the name left, and what it uncovered drawn again (as waitGone).
    bool gone(const QString& name)
    {
        return until([&] { return visibleWindows(name).isEmpty(); }) && caughtUp();
    }
    bool focused(const XWindow& w)
    {
        return until([&] { return focusedWindow() == w.id; });
    }
    QImage pictureOnceItIs(const QRect& r, const std::function<bool(const QImage&)>& fits, int timeoutMs = kWaitMs)
    {
        QImage image;
        until(
            [&] {
                image = grab(r);
                return fits(image);
            },
            timeoutMs);
        return image;
    }

    // The picture once it passes the test and has not changed for a while (a move of the
    // keyboard paints two controls, one after the other); at once when it is the picture the same
    // step settled on in an earlier repetition (known), which is a whole one.
    QImage settled(const QRect& r, const std::function<bool(const QImage&)>& fits, const QImage& known = QImage(),
                   int timeoutMs = kWaitMs)
    {
        auto whole = [&](const QImage& i) { return !known.isNull() && i == known && fits(i); };
        QImage last = pictureOnceItIs(r, fits, timeoutMs);
        QElapsedTimer still;
        still.start();
        until(
            [&] {
                if (whole(last))
                    return true;
                const QImage now = grab(r);
                if (now != last) {
                    last = now;
                    still.restart();
                }
                return whole(last) || (still.elapsed() >= 200 && fits(last));
            },
            timeoutMs);
        return last;
    }

    QRect rect(const XWindow& w, Item i) { return itemRect(w, kMain, i.x, i.y, i.cx, i.cy); }
    // The buttons row of a message dialog of the usual height.
    static QRect buttonsOf(const XWindow& message) { return itemRect(message, kMessage, 32, 46, 210, 22); }

    // The program on a version-1 Tarn file loaded through the start choice, offline: its
    // configuration lacks the settings of today's last rows, so a Save asks first. The main
    // dialog.
    XWindow StartOnAnOldFile()
    {
        const QString file = dir.path() + "/work/old.qv";
        {
            const auto bytes = testsupport::TarnVersion1File(TarnVersion1Layout::D);
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly))
                return {};
            out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        }
        std::string error;
        if (!device.Start("fixedcam", &error)) {
            ADD_FAILURE() << error;
            return {};
        }
        const XWindow choice = StartToTheInterfaceChoice();
        if (!choice.valid())
            return {};
        clickItem(choice, kInterfaceChoice, 50, 84, 160, 14);
        clickItem(choice, kInterfaceChoice, 48, 130, 63, 18);
        const XWindow start = window("^Load Configuration$");
        if (!start.valid())
            return {};
        clickItem(start, kStartChoice, 40, 32, 140, 14);
        clickItem(start, kStartChoice, 37, 92, 63, 18);
        const XWindow open = window("^Open");
        if (!open.valid() || !focused(open))
            return {};
        type(file);
        key("Return");
        const XWindow main = waitForWindow("^Vimco", [](const QRect& r) { return r.width() > 600; });
        if (main.valid())
            shot(main, "60_main_dialog_on_an_old_file");
        return main;
    }

    // The program connected over the serial line to a Tarn dome of two sub-components, with a
    // service pack for them in the folder the profile holds; the main dialog, once it takes
    // clicks.
    XWindow StartOnATarnDomeWithAServicePack()
    {
        const QString pack = dir.path() + "/pack";
        QDir().mkpath(pack);
        // A sub-component image: the header with the hardware code and the version 02.00.00.00,
        // a payload, the checksum.
        auto image = [&](int code, const char* name) {
            std::vector<std::uint8_t> bytes(128, 0);
            std::memcpy(bytes.data(), "KORVO FIRMWARE", 14);
            bytes[53] = 0x80;
            bytes[60] = 128;
            bytes[74] = std::uint8_t(code >> 8);
            bytes[75] = std::uint8_t(code);
            bytes[76] = 2;
            for (int i = 0; i < 200; ++i)
                bytes.push_back(std::uint8_t((i * 7 + code) % 253));
            testsupport::SealFirmwareChecksum(bytes);
            QFile file(pack + "/" + name);
            if (file.open(QIODevice::WriteOnly))
                file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        };
        image(0x0320, "board.Dez");
        image(0x0340, "camera.Dez");
        QDir(dir.path() + "/config").mkpath("Korvo");
        {
            QFile profile(dir.path() + "/config/Korvo/Vimco.conf");
            if (!profile.open(QIODevice::WriteOnly))
                return {};
            profile.write(("[Init]\nServicePack=" + pack + "/\n").toUtf8());
        }
        int id = 1;
        for (const auto& [code, name] : {std::pair{0x0320, "Board"}, std::pair{0x0340, "Camera"}}) {
            sim::TarnDevice::SubComponent c;
            c.hardwareCode = code;
            c.firmware = 0x01000000;
            c.name = name;
            dome->AddSubComponent(id++, c);
        }
        // A selected sub-component answers with its own identity.
        auto profile = std::make_shared<const sim::IdentityProfile>(TarnDomeProfile());
        device.SetResponder([profile, dome = dome](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
            if (dome->SelectedComponent() == 0 && sim::AnswerIdentity(*profile, group, message, length, reply))
                return true;
            if (!dome->Handle(group, message, length, reply))
                reply.clear();
            return true;
        });
        std::string error;
        if (!device.Start("vantor", &error)) {
            ADD_FAILURE() << error;
            return {};
        }
        device.SetLineRate(57600);
        const XWindow choice = StartToTheInterfaceChoice();
        if (!choice.valid())
            return {};
        clickItem(choice, kInterfaceChoice, 48, 130, 63, 18);
        const XWindow protocol = window("^Select Interface$");
        if (!protocol.valid())
            return {};
        clickItem(protocol, kProtocol, 112, 128, 60, 12);
        key("ctrl+a");
        type(device.PortName().c_str());
        clickItem(protocol, kProtocol, 44, 170, 63, 18);
        const XWindow main = waitForWindow("^Vimco", [](const QRect& r) { return r.width() > 600; });
        if (!main.valid())
            return {};
        // The Language dialog opens once the main dialog takes clicks (the read after the
        // connection may still run).
        XWindow language;
        for (int attempt = 0; attempt < 300 && !language.valid(); ++attempt) {
            clickItem(main, kMain, kLanguageButton.x, kLanguageButton.y, kLanguageButton.cx, kLanguageButton.cy);
            language = window("^Language$", 300);
        }
        if (!language.valid())
            return {};
        clickItem(language, kLanguage, 100, 66, 63, 18);
        if (!gone("^Language$"))
            return {};
        return main;
    }

    // The service-pack folder choice: a window without a caption over the main dialog, smaller.
    XWindow folderOver(const XWindow& main, int timeoutMs = kWaitMs)
    {
        return waitForWindow("", [&](const QRect& r) { return main.frame.contains(r) && r != main.frame && r.width() > 300; },
                             timeoutMs);
    }
    static QRect folderItem(const XWindow& folder, Item i)
    {
        const double sx = double(folder.frame.width()) / kServicePackFolder.cx;
        const double sy = double(folder.frame.height()) / kServicePackFolder.cy;
        return QRect(folder.frame.x() + int(i.x * sx), folder.frame.y() + int(i.y * sy), int(i.cx * sx), int(i.cy * sy));
    }
    void clickInFolder(const XWindow& folder, Item i)
    {
        const QRect r = folderItem(folder, i);
        ProgramEndToEnd::click(folder, r.center().x() - folder.frame.x(), r.center().y() - folder.frame.y());
    }

    std::shared_ptr<sim::TarnSettingsDome> dome = std::make_shared<sim::TarnSettingsDome>();

    // The Save button's picture while it has the keyboard; the question's buttons with the
    // keyboard on Yes and on No.
    QImage saveFocused, onYes, onNo;
};

} // namespace

// Save -> Save As -> the question about the settings the file lacked -> Yes, by the keyboard, 20
// times: Space on Save opens Save As with the keyboard in it (Tab leaves the name, Escape closes
// it), the name and Return open the question with the keyboard on it (Tab moves between Yes and
// No, Escape closes it), Yes saves the file; the keyboard is on Save after each chain, so the
// next Space opens Save As again. Then the same chain by the mouse.
TEST_F(KeyboardChain, TheSaveChainGivesTheKeyboardBackToSave)
{
    const XWindow main = StartOnAnOldFile();
    ASSERT_TRUE(main.valid()) << "no main dialog on the old file";

    // Save by the mouse once; Escape closes Save As, and the keyboard is on Save.
    const QRect save = rect(main, kSave);
    const QImage saveUnfocused = pictureOnceItIs(save, [](const QImage& i) { return !flat(i); });
    // Offline Config, then Save (the main dialog may show a moment before it takes clicks).
    XWindow saveAs;
    for (int attempt = 0; attempt < 100 && !saveAs.valid(); ++attempt) {
        clickItem(main, kMain, kOfflineConfig.x, kOfflineConfig.y, kOfflineConfig.cx, kOfflineConfig.cy);
        clickItem(main, kMain, kSave.x, kSave.y, kSave.cx, kSave.cy);
        saveAs = window("^Save As$", 500);
    }
    if (!saveAs.valid()) {
        grab(QRect(0, 0, 1280, 1024)).save(shots + "/61_no_save_as.png");
        for (const QString& id : visibleWindows(""))
            std::fprintf(stderr, "window %s: %s\n", qPrintable(id), qPrintable(windowName(id)));
    }
    ASSERT_TRUE(saveAs.valid()) << "Save opened no Save As";
    ASSERT_TRUE(focused(saveAs)) << "Save As opened without the keyboard";
    key("Escape");
    ASSERT_TRUE(gone("^Save As$")) << "Escape did not close Save As";
    ASSERT_TRUE(focused(main));
    parkMouse();
    saveFocused = pictureOnceItIs(save, [&](const QImage& i) { return !flat(i) && i != saveUnfocused; });
    grab(main.frame).save(shots + "/61_save_has_the_keyboard.png");
    ASSERT_NE(saveFocused, saveUnfocused) << "Save does not show the keyboard after Save As closed";

    auto saveHasTheKeyboard = [&](int repetition, const char* after) {
        const QImage now = pictureOnceItIs(save, [&](const QImage& i) { return i == saveFocused; });
        if (now != saveFocused) {
            grab(main.frame).save(shots + QString("/62_keyboard_lost_%1.png").arg(repetition));
            const QString focus = focusedWindow();
            ADD_FAILURE() << "repetition " << repetition << ": after " << after << " Save has not the keyboard (X gives it to "
                          << focus.toStdString() << " \"" << windowName(focus).toStdString() << "\", the main dialog is "
                          << main.id.toStdString() << ")";
            return false;
        }
        return true;
    };

    // The question as the chain before settled on it.
    QImage openedBefore;
    for (int r = 0; r < kRepetitions; ++r) {
        SCOPED_TRACE(r);
        const QString path = dir.path() + QString("/work/saved_%1.qv").arg(r);
        // Every other time Escape ends the chain at one of its dialogs first.
        key("space");
        saveAs = window("^Save As$");
        ASSERT_TRUE(saveAs.valid()) << "Space on Save opened no Save As";
        ASSERT_TRUE(focused(saveAs)) << "Save As opened without the keyboard";
        if (r % 4 == 1) {
            key("Escape");
            ASSERT_TRUE(gone("^Save As$")) << "Escape did not close Save As";
            ASSERT_TRUE(saveHasTheKeyboard(r, "Save As closed by Escape"));
            key("space");
            saveAs = window("^Save As$");
            ASSERT_TRUE(saveAs.valid() && focused(saveAs));
        }
        // Tab leaves the name: what is typed then does not go into it.
        key("Tab");
        type("x");
        key("shift+Tab");
        // (Save As opens in the folder of the file loaded: the name alone is enough.)
        type(QString("saved_%1.qv").arg(r));
        key("Return");
        XWindow question = window("^Information$");
        ASSERT_TRUE(question.valid()) << "saving the old file asked nothing";
        ASSERT_TRUE(focused(question)) << "the question opened without the keyboard";
        // The question's buttons with the keyboard on Yes and on No, as the first chain shows
        // them after Tab and Shift+Tab; every later question opens with the keyboard on Yes.
        const QRect buttons = buttonsOf(question);
        if (!onYes.isNull())
            ASSERT_EQ(pictureOnceItIs(buttons, [&](const QImage& i) { return i == onYes; }), onYes)
                << "the question opened without the keyboard on Yes";
        const QImage opened = settled(buttons, [](const QImage& i) { return !flat(i); }, openedBefore);
        openedBefore = opened;
        key("Tab");
        if (onNo.isNull())
            onNo = settled(buttons, [&](const QImage& i) { return i != opened; });
        ASSERT_EQ(pictureOnceItIs(buttons, [&](const QImage& i) { return i == onNo; }), onNo)
            << "Tab did not move to No";
        ASSERT_NE(onNo, opened) << "Tab did not move in the question";
        if (r % 4 == 3) {
            key("Escape");
            ASSERT_TRUE(gone("^Information$")) << "Escape did not close the question";
            EXPECT_FALSE(QFile::exists(path));
            ASSERT_TRUE(saveHasTheKeyboard(r, "the question closed by Escape"));
            continue;
        }
        key("shift+Tab");
        if (onYes.isNull()) {
            onYes = settled(buttons, [&](const QImage& i) { return i != onNo; });
            grab(question.frame).save(shots + "/63_save_question_on_yes.png");
        }
        ASSERT_EQ(pictureOnceItIs(buttons, [&](const QImage& i) { return i == onYes; }), onYes)
            << "Shift+Tab did not go back to Yes";
        key("space");
        ASSERT_TRUE(gone("^Information$")) << "Yes did not close the question";
        ASSERT_TRUE(until([&] { return QFile::exists(path); })) << "Yes saved no file (or not under the name typed)";
        ASSERT_TRUE(saveHasTheKeyboard(r, "Yes"));
    }

    // The chain by the mouse: Save, the name, Yes.
    clickItem(main, kMain, kSave.x, kSave.y, kSave.cx, kSave.cy);
    saveAs = window("^Save As$");
    ASSERT_TRUE(saveAs.valid() && focused(saveAs));
    const QString path = dir.path() + "/work/saved_by_mouse.qv";
    type(path);
    key("Return");
    const XWindow question = window("^Information$");
    ASSERT_TRUE(question.valid() && focused(question));
    answer(question, kYesButton);
    ASSERT_TRUE(gone("^Information$"));
    ASSERT_TRUE(until([&] { return QFile::exists(path); }));
    EXPECT_TRUE(saveHasTheKeyboard(kRepetitions, "the chain by the mouse"));
    key("space");
    saveAs = window("^Save As$");
    ASSERT_TRUE(saveAs.valid()) << "Space after the chain by the mouse opened no Save As";
    key("Escape");
    EXPECT_TRUE(gone("^Save As$"));
}

// The Save question answered as a quick user types: the answer and the Space after it go at
// once, without waiting for the program, so the Space comes while the question closes. It goes
// where the keyboard is then, to Save, which opens Save As again, and the answer stays the one
// given. Answers in turn: Return (No), Escape, Yes by the mouse, and Escape right after a click on
// the main dialog the question holds (without a window manager the click gives the main dialog
// X's keyboard a moment: the Escape still goes to the question). (No key twice in a row: X
// stamps keys given at once with one time, and the toolkit takes a release and a press of one key
// so close together for a key held down; so no Yes by Space here.)
TEST_F(KeyboardChain, KeysTypedAheadOfTheSaveQuestionsCloseGoToSave)
{
    struct Answer
    {
        const char* name;
        bool saves;
    };
    const Answer answers[] = {
        {"Return (No)", false}, {"Escape", false}, {"Yes by the mouse", true}, {"Escape after a click on the main dialog", false}};

    const XWindow main = StartOnAnOldFile();
    ASSERT_TRUE(main.valid()) << "no main dialog on the old file";
    XWindow saveAs;
    for (int attempt = 0; attempt < 100 && !saveAs.valid(); ++attempt) {
        clickItem(main, kMain, kOfflineConfig.x, kOfflineConfig.y, kOfflineConfig.cx, kOfflineConfig.cy);
        clickItem(main, kMain, kSave.x, kSave.y, kSave.cx, kSave.cy);
        saveAs = window("^Save As$", 500);
    }
    ASSERT_TRUE(saveAs.valid() && focused(saveAs)) << "Save opened no Save As with the keyboard";
    key("Escape");
    ASSERT_TRUE(gone("^Save As$") && focused(main));
    parkMouse();
    key("space");
    for (int r = 0; r < kRepetitions; ++r) {
        const Answer& a = answers[r % std::size(answers)];
        SCOPED_TRACE(QString("repetition %1, %2").arg(r).arg(a.name).toStdString());
        // Each name begins with a letter of its own (none as the loaded file's): Save As offers
        // no earlier name while it is typed.
        const QString name = QString("%1_ahead.qv").arg(QChar(u"abcdefghijklmnpqrstuvwxyz"[r]));
        const QString path = dir.path() + "/work/" + name;
        saveAs = window("^Save As$");
        ASSERT_TRUE(saveAs.valid()) << "the Space typed ahead opened no Save As (X gives the keyboard to \""
                                    << windowName(focusedWindow()).toStdString() << "\")";
        ASSERT_TRUE(focused(saveAs)) << "Save As opened without the keyboard";
        type(name);
        key("Return");
        const XWindow question = window("^Information$");
        ASSERT_TRUE(question.valid()) << "saving the old file asked nothing";
        ASSERT_TRUE(focused(question)) << "the question opened without the keyboard";
        switch (r % std::size(answers)) {
        case 0: key("Return", false); break;
        case 1: key("Escape", false); break;
        case 2: answer(question, kYesButton, false); break;
        default:
            click(main, kFrameSide + 8, main.frame.height() - kFrameSide - 8, false);
            key("Escape", false);
            break;
        }
        key("space", false);
        ASSERT_TRUE(gone("^Information$")) << "the question did not close";
        saveAs = window("^Save As$");
        ASSERT_TRUE(saveAs.valid()) << "the Space typed ahead opened no Save As (X gives the keyboard to \""
                                    << windowName(focusedWindow()).toStdString() << "\")";
        // The answer was handled before the Space opened Save As.
        EXPECT_EQ(QFile::exists(path), a.saves) << (a.saves ? "Yes saved no file" : "the file was saved without a Yes");
    }
    ASSERT_TRUE(focused(saveAs)) << "the last Save As opened without the keyboard";
    key("Escape");
    ASSERT_TRUE(gone("^Save As$"));
    EXPECT_TRUE(focused(main)) << "the keyboard is not back in the main dialog";
}

// Firmware -> the service-pack folder choice -> Select -> "Select Firmware Upload" -> Escape, by
// the keyboard, 20 times: the folder choice opens with the keyboard in it (Tab reaches Select),
// Space on Select reads the dome's sub-components and opens their choice with the keyboard on its
// list (Tab moves on to its buttons, Escape closes it); then the keyboard is on Firmware, so the next Space opens
// the folder choice again. Every other time Upload Firmware's question ends the chain instead,
// after clicks on the windows it holds: it keeps the keyboard, Return and Escape answer it.
TEST_F(KeyboardChain, TheFirmwareChainGivesTheKeyboardBackToFirmware)
{
    const XWindow main = StartOnATarnDomeWithAServicePack();
    ASSERT_TRUE(main.valid()) << "no main dialog taking clicks";

    // Firmware by the mouse; Cancel in the folder choice: the keyboard is on Firmware.
    const QRect firmware = rect(main, kFirmware);
    parkMouse();
    const QImage firmwareUnfocused = pictureOnceItIs(firmware, [](const QImage& i) { return !flat(i); });
    clickItem(main, kMain, kFirmware.x, kFirmware.y, kFirmware.cx, kFirmware.cy);
    XWindow folder = folderOver(main);
    ASSERT_TRUE(folder.valid()) << "Firmware opened no service-pack folder choice";
    ASSERT_TRUE(focused(folder)) << "the folder choice opened without the keyboard";
    clickInFolder(folder, kFolderCancel);
    ASSERT_TRUE(until([&] { return !folderOver(main, 0).valid(); })) << "Cancel did not close the folder choice";
    parkMouse();
    const QImage firmwareFocused =
        pictureOnceItIs(firmware, [&](const QImage& i) { return !flat(i) && i != firmwareUnfocused; });
    grab(main.frame).save(shots + "/64_firmware_has_the_keyboard.png");
    ASSERT_NE(firmwareFocused, firmwareUnfocused) << "Firmware does not show the keyboard after the folder choice";

    // The folder choice opens with the keyboard on its first stop, the drive list; Select is the
    // sixth (drives, folders, files, file type, the folder's path, Select).
    constexpr int kTabsToSelect = 5;
    QImage selectFocused;
    // The pictures the chain before settled on (the same step shows them again).
    QImage selectUnfocusedBefore, openedBefore, onUploadBefore, onCancelBefore;
    for (int r = 0; r < kRepetitions; ++r) {
        SCOPED_TRACE(r);
        key("space");
        folder = folderOver(main);
        ASSERT_TRUE(folder.valid()) << "Space on Firmware opened no folder choice";
        ASSERT_TRUE(focused(folder)) << "the folder choice opened without the keyboard";
        const QRect select = folderItem(folder, kFolderSelect);
        const QImage selectUnfocused = settled(select, [](const QImage& i) { return !flat(i); }, selectUnfocusedBefore);
        selectUnfocusedBefore = selectUnfocused;
        for (int tabs = 0; tabs < kTabsToSelect; ++tabs)
            key("Tab");
        if (selectFocused.isNull())
            selectFocused = settled(select, [&](const QImage& i) { return i != selectUnfocused; });
        ASSERT_EQ(pictureOnceItIs(select, [&](const QImage& i) { return i == selectFocused; }), selectFocused)
            << "Tab did not reach Select";
        ASSERT_NE(selectFocused, selectUnfocused) << "Select does not show the keyboard";
        key("space");
        const XWindow choice = window("^Select Firmware Upload$");
        ASSERT_TRUE(choice.valid()) << "Select opened no sub-component choice";
        ASSERT_TRUE(focused(choice)) << "the sub-component choice opened without the keyboard";
        const QImage opened = settled(choice.frame, [](const QImage& i) { return looksDrawn(i); }, openedBefore);
        openedBefore = opened;
        // It opens with the keyboard on the list of sub-components (its first row framed); Tab
        // goes on to Upload Firmware, then to Cancel, each showing the keyboard.
        key("Tab");
        const QImage onUpload = settled(choice.frame, [&](const QImage& i) { return i != opened; }, onUploadBefore);
        onUploadBefore = onUpload;
        ASSERT_NE(onUpload, opened) << "Tab did not move in the sub-component choice";
        const QRect list = itemRect(choice, kComponentChoice, 10, 54, 365, 148).translated(-choice.frame.topLeft());
        ASSERT_NE(opened.copy(list), onUpload.copy(list)) << "the list did not show that it had the keyboard";
        key("Tab");
        const QImage onCancel = settled(choice.frame, [&](const QImage& i) { return i != onUpload; }, onCancelBefore);
        onCancelBefore = onCancel;
        ASSERT_NE(onCancel, onUpload) << "a second Tab did not move in the sub-component choice";
        if (r == 0) {
            opened.save(shots + "/65_component_list_has_the_keyboard.png");
            onUpload.save(shots + "/65_upload_firmware_has_the_keyboard.png");
        }
        if (r % 4 < 2) {
            key("Escape");
        } else {
            // Upload Firmware asks; clicks on the windows the question holds (the main dialog and
            // the choice) leave it the keyboard: Return (No) or Escape answers it, and the choice
            // closes with the answer.
            clickItem(choice, kComponentChoice, kUploadFirmware.x, kUploadFirmware.y, kUploadFirmware.cx,
                      kUploadFirmware.cy);
            const XWindow question = window("^Information$");
            ASSERT_TRUE(question.valid()) << "Upload Firmware asked nothing";
            ASSERT_TRUE(focused(question)) << "the question opened without the keyboard";
            clickItem(main, kMain, 200, 150, 20, 20);
            clickItem(choice, kComponentChoice, 10, 40, 100, 10);
            // (Without a window manager a click activates the window clicked; the program hands
            // the keyboard back to the question once it has met the click.)
            ASSERT_TRUE(focused(question)) << "a click on the windows it holds took the keyboard from the question";
            key(r % 4 == 2 ? "Return" : "Escape");
            ASSERT_TRUE(gone("^Information$")) << "the question took no key after the clicks";
        }
        ASSERT_TRUE(gone("^Select Firmware Upload$")) << "the sub-component choice did not close";
        const QImage now = pictureOnceItIs(firmware, [&](const QImage& i) { return i == firmwareFocused; });
        if (now != firmwareFocused) {
            grab(main.frame).save(shots + QString("/66_firmware_keyboard_lost_%1.png").arg(r));
            FAIL() << "after the chain Firmware has not the keyboard";
        }
    }
    EXPECT_EQ(device.ExecutedCount(0x20, 0x185), 0) << "the dome was sent to its boot loader";
}
