// The main dialog's commands and the dialogs they open: configuration files through the start
// choice, the device template, the language, the questions of upload, download and factory
// defaults, print, and an upload to the simulated camera.
#include "app/ZentaQVApp.h"
#include "device-link/Connection.h"
#include "app/shell/DeviceTemplateDlg.h"
#include "app/shell/FirmwareDialogs.h"
#include "app/shell/LanguageDlg.h"
#include "app/shell/QVDlg.h"
#include "app/shell/ShellFileDialogs.h"
#include "app/shell/StartChoiceDlg.h"
#include "app/AppServicesAccess.h"
#include "device-link/VimcoCommThread.h"
#include "pages-zrv/richview/KLTRichView.h"
#include "platform/Profile.h"
#include "platform/gdi/Printer.h"
#include "platform/win/Window.h"
#include "session/ConfigFile.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/binding/fixed_steps/SerialCameraRig.h"
#include "tests/binding/tarn/TarnVersion1File.h"
#include "tests/app/shell/MainDialogWindow.h"
#include "tests/support/ConnectedIdentity.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/ModelDatabase.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/PumpMessages.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// PumpUntil takes this as its step between two looks at its condition, so work posted to the event
// loop gets its turn while a test waits.
void pump() { testsupport::PumpMessages(); }

// A file that can't be opened gives an empty array, just as an empty file does. Comparing two
// missing files would therefore pass, which is why the round-trip test also checks that the first
// file isn't empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Scans the recorded message dialogs for one with this caption. A negative tag or kind matches
// whatever was recorded, but 0 is a real value to match: asked(815, 0) requires callerTag 0,
// asked(815) doesn't look at it. It says nothing of how many dialogs there were, so tests that
// need exactly one look at the list itself.
bool asked(UINT captionId, int tag = -1, int kind = -1)
{
    for (const MessageDialogRequest& r : RecordedMessageDialogs())
        if (r.captionId == captionId && (tag < 0 || r.callerTag == tag) && (kind < 0 || r.kind == kind))
            return true;
    return false;
}

// The dialogs' results without running them modally.
template <class Dialog> struct Probe : Dialog
{
    using Dialog::Dialog;
    // The template's base depends on its parameter, so the inherited member is found only through
    // this->. The tests read -1 as "still open, no result yet" and IDOK as accepted.
    int Result() const { return this->m_nModalResult; }
};

// Runs the main dialog's commands against a session without a simulated camera. The file chooser
// is replaced by a lambda that logs each request and answers from `chosen`, and message dialogs
// are read back from the recorded list. A test therefore sets `chosen`, calls a command, checks
// what was asked and passes the answer to OnMessageAnswer itself.
class Commands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The recorded list is shared by the whole program, so what an earlier test left there
        // would satisfy asked() here.
        ClearRecordedMessageDialogs();
        // The app must point at this fixture's session before the main dialog is opened or a
        // command runs, as the dialogs are constructed without being handed one.
        app.m_pDeviceSession = &session;
        SetShellFileChooser([this](const ShellFileRequest& r, CString& path) {
            requests.push_back(r);
            // An empty path plays the user pressing Cancel. The request is logged before this
            // check, so a cancelled dialog still counts in `requests`.
            if (chosen.IsEmpty())
                return false;
            path = chosen;
            return true;
        });
    }
    void TearDown() override
    {
        // The chooser lambda holds `this`, so it has to be gone before the fixture is destroyed. A
        // call from a later test would otherwise write into a dead object.
        SetShellFileChooser(nullptr);
        // Closed here, while session, app and side still exist. The members are destroyed after
        // TearDown returns.
        testsupport::CloseMainDialog(dlg);
        platform::WriteProfileString("Init", "Language", "");  // the language cases store one
    }
    // Kept out of SetUp so that a test can first prepare the session the dialog opens on. Until it
    // is called dlg is null, and the template tests do without it.
    void Open() { testsupport::OpenMainDialog(dlg); }
    // Gives the session an offline configuration of device type 2. The upload checks compare this
    // model with the connected one, so a test that wants them to agree connects "KRM0495" as well.
    void OfflineCamera(const char* model = "KRM0495")
    {
        session.SetOfflineDeviceType(2);
        session.SetOfflineModel(model);
        session.SetOfflineVideoType(1);
        session.SetOfflineFirmware("2.1");
    }
    QString Path(const char* name) const { return dir.path() + "/" + name; }

    // The order of these members matters, since they are built from top to bottom. `side` needs
    // `app` for its options, and `session` is a reference into `side`. Destruction runs the other
    // way, so the temporary folder outlives the objects that may have files in it.
    QTemporaryDir dir;
    CZentaQVApp app;
    CDeviceSide side{testsupport::RigOptions(app)};
    CDeviceSession& session = side.Session();
    CQVDlg* dlg = nullptr;
    CString chosen;
    std::vector<ShellFileRequest> requests;
};

} // namespace

TEST_F(Commands, ASavedConfigurationLoadsBackByteForByteAndAnInvalidFileIsRefused)
{
    OfflineCamera();
    // 17 is a marker: it is set to 0 before the load, so finding 17 again proves that it came from
    // the file.
    session.Image().CameraBlock(false).Mode[2].ALCLevel = 17;
    // Set so that the save has something to clear; the flag is expected to be false afterwards.
    session.SetOfflineModified(true);
    Open();
    chosen = CString(Path("first.qv"));
    ASSERT_TRUE(dlg->SaveConfigurationAs(false));
    // An ASSERT, because the next lines index requests[0] and would read past the end of an empty
    // list.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].open);
    EXPECT_STREQ(requests[0].defaultExtension, "qv");
    EXPECT_EQ(requests[0].filterId, 768u);
    EXPECT_FALSE(session.IsOfflineModified());
    EXPECT_FALSE(dlg->m_bModalDialogOpen);

    // Something else in memory; the start choice loads the file back.
    session.SetOfflineDeviceType(1);
    session.SetOfflineModel("KRM093X");
    session.Image().CameraBlock(false).Mode[2].ALCLevel = 0;
    // The view is put online so that the load visibly has to switch it back to offline.
    session.SetCurrentViewOnline(true);
    {
        Probe<COpenFileDlg> start;
        ASSERT_TRUE(start.Create(IDD_START_CHOICE, nullptr));
        EXPECT_TRUE(StartDialogOpen);
        EXPECT_TRUE(start.FileChosen()) << "a configuration file is the default source";
        // The probe isn't run modally, so the button's handler is called directly. It picks the
        // file through the replaced chooser, which still answers with first.qv.
        start.OnContinue();
        EXPECT_EQ(start.Result(), IDOK);
        EXPECT_TRUE(start.m_bActed);
        start.DestroyWindow();
        EXPECT_FALSE(StartDialogOpen);
    }
    EXPECT_FALSE(session.IsCurrentViewOnline()) << "a loaded file is shown offline";
    EXPECT_EQ(session.GetOfflineDeviceType(), 2);
    EXPECT_EQ(session.Image().CameraBlock(false).Mode[2].ALCLevel, 17);
    // Saving the loaded configuration under a second name and comparing the bytes covers every
    // field the format holds, not just the two checked above.
    chosen = CString(Path("second.qv"));
    ASSERT_TRUE(dlg->SaveConfigurationAs(false));
    const QByteArray first = readAll(Path("first.qv")), second = readAll(Path("second.qv"));
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(first, second);

    // Not a configuration file: string 816, the dialog stays, nothing changes.
    QFile bad(Path("bad.qv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a configuration file at all");
    bad.close();
    chosen = CString(Path("bad.qv"));
    Probe<COpenFileDlg> start;
    ASSERT_TRUE(start.Create(IDD_START_CHOICE, nullptr));
    // Shown explicitly, as the test asks below whether the window is still visible after the
    // refusal.
    start.ShowWindow(SW_SHOW);
    start.OnContinue();
    EXPECT_TRUE(asked(816, -1, kMessageDialogError));
    EXPECT_EQ(start.Result(), -1) << "the start choice stays open";
    EXPECT_TRUE(start.IsWindowVisible());
    EXPECT_FALSE(dlg->m_bModalDialogOpen);
    // Type 2 came from the good file, so this shows that the refused file didn't overwrite it.
    EXPECT_EQ(session.GetOfflineDeviceType(), 2);
    start.DestroyWindow();
}

// A version-1 Tarn dome file of layout 1B, written here byte by byte, whose one custom-tour slot
// holds 0: it is as long as a 1C file without slots, and 1C reads it whole too, its tour count
// falling on that slot. Scene 0 is no scene a dome has, so the 1B reading is not sound and only
// the 1C reading is: the file loads as 1C, with no error.
TEST_F(Commands, AnOldFileThatTwoLayoutsReadWholeLoadsItsOneSoundReading)
{
    OfflineCamera();
    // Gives the configuration in memory a value of its own, so that the comparison with the copy
    // taken before the load has something to tell apart.
    session.Image().CameraBlock(false).Mode[2].ALCLevel = 17;
    Open();
    // A text header of fixed length: the 44 characters are written over the first zeros, and the
    // array stays 100 bytes long. The sizes below rely on that.
    QByteArray file(100, '\0');
    file.replace(0, 44, "Pellow Vimco Configuration File Version 1.00");
    // Appends a 32-bit value with its low byte first, whatever the byte order of the machine:
    // put(3) adds 03 00 00 00.
    auto put = [&file](std::int32_t v) {
        for (int k = 0; k < 4; ++k)
            file.append(char((std::uint32_t(v) >> (8 * k)) & 0xFF));
    };
    put(3);  // Tarn dome
    put(1);  // PAL
    // The model name sits in a field of 100 bytes padded with zeros. Its 7 characters replace 7
    // zeros, so the length doesn't change.
    QByteArray model(100, '\0');
    model.replace(0, 7, "Tn_26DN");
    file.append(model).append(QByteArray(100 + 100 + 20, '\0'));
    // Rows 1, 3, 5 (with crop and Pre-Comp), 6, 8 and 9: 41 values; 99 scene titles of 17 bytes
    // and their tour flags; 16 sector titles of 17 bytes and their blanking; the tour's period.
    file.append(QByteArray(4 * 41 + 99 * 17 + 4 * 99 + 16 * 17 + 4 * 16 + 4, '\0'));
    put(1);  // the tour's slot count
    put(0);  // its slot
    // The alarm arrays and rule periods, the communication row and Varrel/audio.
    file.append(QByteArray(4 * (12 * 7 + 12 * 4) + 4 * 4 + 4, '\0'));
    // The sum: 100 for the header, 8 for the two values, 100 for the model and 220 of zeros make
    // 428. The rows, titles and flags add 2583, which gives 3011. The tour adds 8 and the alarm
    // and communication part 548, so 3567. A wrong count above would shift the fields and test
    // another file than intended.
    ASSERT_EQ(file.size(), 3567) << "as long as a 1C file without slots";
    QFile out(Path("old.qv"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();

    // A copy on the heap rather than a reference, as the load changes the image in place.
    const auto before = std::make_unique<OFFLINE_CONFIG_IMAGE>(session.Image().Offline());
    chosen = CString(Path("old.qv"));
    Probe<COpenFileDlg> start;
    ASSERT_TRUE(start.Create(IDD_START_CHOICE, nullptr));
    start.ShowWindow(SW_SHOW);
    start.OnContinue();
    EXPECT_NE(start.Result(), -1) << "the start choice closed on the loaded file";
    bool shown = false;
    for (const MessageDialogRequest& r : RecordedMessageDialogs())
        shown = shown || (r.captionId == 816 && r.kind == kMessageDialogError);
    EXPECT_FALSE(shown) << "no refusal";
    EXPECT_NE(std::memcmp(before.get(), &session.Image().Offline(), sizeof *before), 0) << "the file was loaded";
    // The 3 written after the header comes back as the device type, so the values were read from
    // the right offset.
    EXPECT_EQ(session.GetOfflineDeviceType(), 3) << "a Tarn dome";
    start.DestroyWindow();
}

TEST_F(Commands, AFailedSaveIsReportedAndTheCancelledSaveBringsTheQuestionBack)
{
    OfflineCamera();
    Open();
    // The chooser answers with a path whose folder doesn't exist, so the save fails when it opens
    // the file and not because it was cancelled.
    chosen = CString(Path("no-such-folder/x.qv"));
    EXPECT_FALSE(dlg->SaveConfigurationAs(false));
    EXPECT_TRUE(asked(3304, -1, kMessageDialogError));

    // Load with a modified configuration asks first; Yes with a cancelled Save As asks again.
    ClearRecordedMessageDialogs();
    session.SetOfflineModified(true);
    // OnLoad returns with its question still open. The tag 500 ties the later OnMessageAnswer call
    // to this question.
    dlg->OnLoad();
    EXPECT_TRUE(asked(808, 500));
    ClearRecordedMessageDialogs();
    // From here on the Save As dialog counts as cancelled, so Yes leads to a save that doesn't
    // take place.
    chosen = CString();
    dlg->OnMessageAnswer(500, IDYES);
    EXPECT_TRUE(asked(808, 500)) << "the question comes back";
    ClearRecordedMessageDialogs();
    // Cancel ends the exchange: the list was cleared just before, so an empty list means that no
    // further question was raised.
    dlg->OnMessageAnswer(500, IDCANCEL);
    EXPECT_TRUE(RecordedMessageDialogs().empty());
}

// A Tarn dome configuration loaded from a version-1C file lacks the settings that layout had no
// field for (the wide dynamic range, the Seekro settings, the colour gains ...). Save writes the
// current layout, which has fields for them: it asks first, naming them, and writes nothing until
// the answer. No saves nothing (before a load, the load's question comes back, as after a
// cancelled Save As); Yes saves the model's factory defaults for them, never zeros.
TEST_F(Commands, ASaveAsksBeforeItWritesValuesForWhatALoadedFileLacked)
{
    constexpr int kTag = 900;
    constexpr UINT kQuestion = 3305;
    // Returns the whole request rather than a bool, as the test also checks its buttons, kind and
    // text. With no match a default request comes back, and the caption check that follows each
    // call is what reports it.
    auto question = [] {
        for (const MessageDialogRequest& r : RecordedMessageDialogs())
            if (r.captionId == kQuestion && r.callerTag == kTag)
                return r;
        return MessageDialogRequest{};
    };
    TARN_SETTINGS_STRUCT block{};
    // A setting this old layout does have. It must not be named in the question, and it must still
    // be 2 in the file saved at the end.
    block.WhiteBalance = 2;
    const QString old = Path("old.qv");
    {
        const std::vector<unsigned char> bytes = tarnfiles::Version1File(block, TarnVersion1Layout::C, "Tn_26DN");
        QFile out(old);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    // Loaded through the session and not through the start choice, so that the message list holds
    // nothing but what the save raises.
    ASSERT_TRUE(session.ConfigFile().Load(CString(old))) << session.ConfigFile().LastError().c_str();
    Open();

    // No has to come first. It must leave the loaded configuration and its gaps as they were, or
    // the pass with Yes would find nothing to ask about.
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        ClearRecordedMessageDialogs();
        const QString saved = Path(answer == IDYES ? "yes.qv" : "no.qv");
        chosen = CString(saved);
        // False here means "not saved yet" and not a failure; SaveQuestionOpen tells the two apart
        // until the answer arrives.
        EXPECT_FALSE(dlg->SaveConfigurationAs(false)) << "not saved before the answer";
        EXPECT_TRUE(dlg->SaveQuestionOpen());
        const MessageDialogRequest request = question();
        ASSERT_EQ(request.captionId, kQuestion);
        EXPECT_EQ(request.buttons, 4) << "Yes and No";
        EXPECT_EQ(request.kind, 0) << "a question: the caption Information beside the information sign";
        // The alarm section's illuminator set-up and multi-alarm support are written by every
        // dome's upload, so they are named too.
        for (const char* name : {"Wide Dynamic Range", "Seekro Sensitivity", "Seekro Timeout Period", "R-Gain",
                                 "Illuminator", "Multi alarm"})
            EXPECT_GE(request.text.Find(name), 0) << name << " in " << request.text.c_str();
        // Find gives a negative index when the text isn't there, so "less than 0" means not named
        // and "0 or more" means named.
        EXPECT_LT(request.text.Find("White Balance"), 0) << "the file held it";
        // A Tarn 26 has neither wiper nor thermal camera.
        for (const char* name : {"Wiper", "Washer", "Thermal", "Spot Meter"})
            EXPECT_LT(request.text.Find(name), 0) << name << " in " << request.text.c_str();
        // A blank before a comma would mean that a name was put into the list with its padding.
        EXPECT_LT(request.text.Find(" ,"), 0) << request.text.c_str();
        EXPECT_FALSE(QFile::exists(saved));
        dlg->OnMessageAnswer(WPARAM(kTag), LPARAM(answer));
        EXPECT_FALSE(dlg->SaveQuestionOpen());
        EXPECT_FALSE(asked(3304)) << "no failure";
        // One check for both passes: after No the file must not exist, after Yes it must.
        EXPECT_EQ(QFile::exists(saved), answer == IDYES);
    }
    // The saved file holds the factory defaults (the built-in ones: this rig has no model table).
    ASSERT_TRUE(session.ConfigFile().Load(CString(Path("yes.qv")))) << session.ConfigFile().LastError().c_str();
    // The saved file is in the current layout, which has a field for this setting, so after
    // loading it the gap is gone and the value counts as held.
    EXPECT_FALSE(session.Image().IsFileGap(TarnFlag::SeekroTimeoutPeriod));
    EXPECT_TRUE(session.ConfigFile().UnheldSettings(false).empty());
    EXPECT_EQ(session.Image().SettingsArea(false).Tarn.SeekroTimeoutPeriod, 5);
    // 2050 is 0x0802, with 8 in the high byte and 2 in the low byte.
    EXPECT_EQ(session.Image().SettingsArea(false).Tarn.AlarmInputOutputNumber, 2050) << "8 inputs, 2 outputs, not 0";
    EXPECT_EQ(session.Image().SettingsArea(false).Tarn.WhiteBalance, 2);

    // Save before Load: the question of the save comes first; No brings the load's question back.
    ASSERT_TRUE(session.ConfigFile().Load(CString(old)));
    // The modified flag is what makes OnLoad ask. The old file is loaded again before it, so the
    // save started by that question meets the gaps once more.
    session.SetOfflineModified(true);
    ClearRecordedMessageDialogs();
    dlg->OnLoad();
    EXPECT_TRUE(asked(808, 500));
    ClearRecordedMessageDialogs();
    chosen = CString(Path("before-load.qv"));
    // Two questions are now nested. Tag 500 belongs to the load and 900 to the save inside it, and
    // the load waits until the inner one is answered.
    dlg->OnMessageAnswer(500, IDYES);
    EXPECT_EQ(question().captionId, kQuestion);
    EXPECT_FALSE(asked(808, 500));
    ClearRecordedMessageDialogs();
    dlg->OnMessageAnswer(WPARAM(kTag), LPARAM(IDNO));
    EXPECT_TRUE(asked(808, 500)) << "the load's question comes back";
    EXPECT_FALSE(QFile::exists(Path("before-load.qv")));
    // Answers the question that came back, so that the main dialog is closed without one pending.
    dlg->OnMessageAnswer(500, IDCANCEL);
}

// Walks the checks that come before a device command, in the order the command makes them. The
// cases share one session and each starts from the state the one before left, so an empty
// `prepare` means "same state, other command" and the order of the rows must be kept.
TEST_F(Commands, DeviceCommandsCheckTheConnectionTheIdentityAndTheSelection)
{
    OfflineCamera();
    Open();
    struct Case
    {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> command;
        UINT caption;
        int tag;
    } cases[] = {
        {"upload without a device", [&] { session.SetConnectionState(2); }, [&] { dlg->OnUpload(); }, 815, 0},
        {"download without a device", [&] {}, [&] { dlg->OnDownload(); }, 815, 0},
        {"defaults without a device", [&] {}, [&] { dlg->OnFactoryDefault(); }, 815, 0},
        {"upload to another model",
         [&] {
             // Connected now, but as KRM0620 while the offline configuration is a KRM0495, so the
             // command gets past the connection check and stops at the comparison of models.
             session.SetConnectionState(1);
             session.SetOnlineDeviceType(2);
             session.SetOnlineModel("KRM0620");
         },
         [&] { dlg->OnUpload(); }, 817, 0},
        {"upload with nothing selected",
         [&] {
             // The models agree from here on. With all flags cleared the selection is the one
             // thing left to object to.
             testsupport::SetConnectedIdentity(session, 2, "KRM0495");
             session.Image().SetAllSelectFlags(false);
         },
         [&] { dlg->OnUpload(); }, 806, 0},
        {"download with nothing selected", [&] {}, [&] { dlg->OnDownload(); }, 807, 0},
        {"upload asks", [&] { session.Image().SelectFlags(false)[5] = 1; }, [&] { dlg->OnUpload(); }, 804, 100},
        {"download of a changed configuration asks to save it", [&] { session.SetOfflineModified(true); },
         [&] { dlg->OnDownload(); }, 808, 300},
        {"defaults ask", [&] {}, [&] { dlg->OnFactoryDefault(); }, 2025, 700},
    };
    for (const Case& c : cases) {
        ClearRecordedMessageDialogs();
        c.prepare();
        c.command();
        // A copy, and exactly one entry is required. asked() alone would not notice a command that
        // goes on to a second message after the first.
        const auto shown = RecordedMessageDialogs();
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_EQ(shown[0].captionId, c.caption) << c.what;
        EXPECT_EQ(shown[0].callerTag, c.tag) << c.what;
    }
    // Without an offline configuration a download makes one from the device, all selected, and
    // starts without a question.
    ClearRecordedMessageDialogs();
    // Device type 0 stands for "no offline configuration". The modified flag is cleared as well,
    // since a changed configuration would bring up question 808.
    session.SetOfflineDeviceType(0);
    session.SetOfflineModified(false);
    session.Image().SetAllSelectFlags(false);
    dlg->OnDownload();
    EXPECT_TRUE(RecordedMessageDialogs().empty());
    EXPECT_EQ(session.GetOfflineDeviceType(), 2);
    EXPECT_EQ(session.GetOfflineModel(), CString("KRM0495"));
    EXPECT_TRUE(session.Image().AnySelectFlagSet(2));
    EXPECT_NE(std::string(dlg->StatusLog()->View().Formatter().GetMarkup().c_str()).find("Downloading config..."),
              std::string::npos);
}

// Calls BeginDownload directly to see when the offline configuration is replaced by a fresh one
// for the connected device. The offline side gets marks of its own (serial SN-1, firmware 2.1, one
// byte, one flag), and each case checks whether they are kept or gone.
TEST_F(Commands, ADownloadFromAnotherDeviceStartsItsOfflineConfigurationAfresh)
{
    Open();
    struct Case
    {
        const char* what;
        int offlineType;
        const char* offlineModel;
        int onlineType;
        const char* onlineModel;
        // True when type or model differ and there was something to replace. With offline type 0
        // it is false and the type stays 0: making a configuration from the device, as the test
        // before saw, happened through OnDownload.
        bool replaced;
        std::vector<int> groups; // the offline model's register groups afterwards
    } cases[] = {
        {"no offline configuration: nothing to replace", 0, "", 2, "KRM0620", false, {}},
        {"the same device keeps its settings", 2, "KRM0495", 2, "KRM0495", false, {}},
        {"another model of the same type", 2, "KRM0495", 2, "KRM0620", true, {}},
        {"another type", 2, "KRM0495", 9, "KRM0495", true, {}},
        {"a Tarn dome records its model's groups", 2, "KRM0495", 3, "Tn_26DN", true, {0x20, 0x40, 0xA0, 0x60}},
    };
    for (const Case& c : cases) {
        // The download of the case before has had its turn (it finds no worker here).
        ASSERT_TRUE(testsupport::PumpUntil(pump, [&] { return !dlg->IsBusy(); }));
        ClearRecordedMessageDialogs();
        CConfigImage& image = session.Image();
        testsupport::SetConnectedIdentity(session, c.onlineType, c.onlineModel);
        // The connected device gets a serial and firmware that differ from the offline ones below,
        // so it's clear which side a value came from afterwards.
        session.Identity(true).serial = "SN-7";
        session.SetOnlineFirmware("3.07");
        session.SetOfflineDeviceType(c.offlineType);
        session.SetOfflineModel(c.offlineModel);
        session.SetOfflineSerial("SN-1");
        session.SetOfflineFirmware("2.1");
        image.m_serverLists[1] = {};
        // A marker byte in the raw settings: 0x5A must survive when the configuration is kept and
        // must be gone when it is replaced.
        image.SettingsArea(false).Raw[17] = 0x5A;
        image.SetAllSelectFlags(false);
        // One flag out of all is set, and flag 4 next to it stays clear. A kept configuration
        // leaves flag 4 at 0, while a replaced one has every flag at 1.
        image.SelectFlags(false)[3] = 1;
        dlg->BeginDownload(0, 1, 0);
        EXPECT_TRUE(RecordedMessageDialogs().empty()) << c.what;
        if (!c.replaced) {
            EXPECT_EQ(session.GetOfflineDeviceType(), c.offlineType) << c.what;
            EXPECT_EQ(session.GetOfflineModel(), CString(c.offlineModel)) << c.what;
            EXPECT_EQ(session.GetOfflineSerial(), CString("SN-1")) << c.what;
            EXPECT_EQ(image.SettingsArea(false).Raw[17], 0x5A) << c.what;
            EXPECT_EQ(image.SelectFlags(false)[4], 0) << c.what;
            continue;
        }
        EXPECT_EQ(session.GetOfflineDeviceType(), c.onlineType) << c.what;
        EXPECT_EQ(session.GetOfflineModel(), CString(c.onlineModel)) << c.what;
        EXPECT_EQ(session.GetOfflineVideoType(), 1) << c.what;
        EXPECT_EQ(session.GetOfflineSerial(), CString("SN-7")) << c.what;
        EXPECT_EQ(session.GetOfflineFirmware(), CString("3.07")) << c.what;
        EXPECT_TRUE(session.OnlineMatchesOffline()) << c.what;
        EXPECT_NE(image.SettingsArea(false).Raw[17], 0x5A) << c.what << ": the other device's settings are gone";
        for (int i = 0; i < kConfigSelectFlagCount; ++i)
            ASSERT_EQ(image.SelectFlags(false)[i], 1) << c.what << " flag " << i;
        // ASSERT, because the loop below reads Ids by position and would compare stale entries if
        // the count were wrong. For the types without groups the list must be empty.
        ASSERT_EQ(image.m_serverLists[1].Count, int(c.groups.size())) << c.what;
        for (size_t i = 0; i < c.groups.size(); ++i)
            EXPECT_EQ(image.m_serverLists[1].Ids[i], c.groups[i]) << c.what;
        // The block holds the new model's defaults, so a setting the download does not reach is
        // never uploaded as a zero nobody chose (a Tarn dome's illuminator set-up defaults to 1).
        const std::vector<BYTE> held(std::begin(image.SettingsArea(false).Raw), std::end(image.SettingsArea(false).Raw));
        // Overwrites the block with the defaults and compares it with the copy taken just before.
        // Equal bytes mean that the block already held the defaults when the download began.
        image.SetDefaults(false);
        EXPECT_TRUE(std::equal(held.begin(), held.end(), std::begin(image.SettingsArea(false).Raw))) << c.what;
        if (c.onlineType == 3)
            EXPECT_EQ(image.SettingsArea(false).Tarn.IlluminatorSetup, 1) << c.what;
    }
}

// Starts from cleared flags, so the first press selects and the second clears again. The button's
// text is worked out from the dialog's state, so it is asked for after each press: 862 while
// everything is selected, 861 when nothing is.
TEST_F(Commands, SelectAllTogglesEveryFlagAndTheButtonText)
{
    OfflineCamera();
    Open();
    session.Image().SetAllSelectFlags(false);
    dlg->OnSelectAll();
    EXPECT_TRUE(dlg->SelectAllToggle());
    EXPECT_TRUE(session.Image().AnySelectFlagSet(2));
    EXPECT_EQ(ComputeMainButtonStates(dlg->ButtonInputs()).selectAllText, 862u);
    dlg->OnSelectAll();
    EXPECT_FALSE(session.Image().AnySelectFlagSet(2));
    EXPECT_EQ(ComputeMainButtonStates(dlg->ButtonInputs()).selectAllText, 861u);
}

TEST_F(Commands, MigrationDownloadIsSavedOnlyWhenItSucceeded)
{
    session.SetConnectionState(1);
    Open();
    chosen = CString(Path("m.qvm"));
    // The worker reports the end of a migration download as notification 13, with 0 for failed and
    // 1 for succeeded. Both are sent by hand here, as no worker runs in this fixture.
    dlg->OnWorkerNotification(13, 0);
    EXPECT_TRUE(asked(3303, -1, kMessageDialogError));
    EXPECT_TRUE(requests.empty()) << "no Save As for a failed download";
    EXPECT_FALSE(QFile::exists(Path("m.qvm")));
    dlg->OnWorkerNotification(13, 1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_STREQ(requests[0].defaultExtension, "qvm");
    EXPECT_EQ(requests[0].filterId, 2446u);
}

TEST_F(Commands, FirmwareChecksStopAtTheFirstFailureWithTheirOwnMessage)
{
    testsupport::SetConnectedIdentity(session, 2, "KRM0495");
    Open();
    platform::WriteProfileInt("Init", "MelosDlg", 1);
    // The path is handed out by the chooser but no such file is made. The question 805 appears all
    // the same, as the image is examined after the answer.
    chosen = CString(Path("missing.img"));
    dlg->OnUploadFirmware();
    EXPECT_TRUE(asked(805, 200));
    EXPECT_EQ(dlg->FirmwareImagePath(), chosen);
    // An image that is not there is no valid image: 841 for a camera of type 2 ...
    ClearRecordedMessageDialogs();
    // Goes straight to the checks that follow the confirmation, so the same stored path can be
    // tried for two device types.
    dlg->RunCheckedFirmwareUpload();
    EXPECT_TRUE(asked(841, -1, kMessageDialogError));
    // ... 2571 for the platform cameras.
    ClearRecordedMessageDialogs();
    session.SetOnlineDeviceType(9);
    dlg->RunCheckedFirmwareUpload();
    EXPECT_TRUE(asked(2571, -1, kMessageDialogError));
    // Reads 0 also when the key isn't there at all; both mean that no upload was begun.
    EXPECT_EQ(platform::GetProfileInt("Init", "Bootloader", 0), 0) << "nothing was started";
}

namespace {
// Answers the print preview once it is open: checks that it shows pages, then presses its Print
// (press == true) or closes it (false). Runs inside the preview's modal loop.
struct PreviewAnswer
{
    bool seen = false;
    int pages = 0;
    // Polls with a timer, since the preview blocks its caller in a modal loop. Each shot that
    // finds no preview arms the next one 20 ms later. The lambda holds `this`, so the object has
    // to outlive OnPrint.
    void Arm(bool press)
    {
        QTimer::singleShot(20, [this, press] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview) {
                Arm(press);
                return;
            }
            seen = true;
            // Without a preview widget `pages` stays 0, and the test's check for at least one page
            // fails.
            if (auto* widget = preview->findChild<QPrintPreviewWidget*>())
                pages = widget->pageCount();
            if (!press) {
                preview->reject();
                return;
            }
            // The Print button is found by its standard shortcut and not by its label, so the
            // language of the dialog doesn't matter.
            for (QAction* action : preview->findChildren<QAction*>())
                if (action->shortcut() == QKeySequence(QKeySequence::Print))
                    action->trigger();
        });
    }
};

// Runs pdftotext with "-" as its output, which sends the text to standard output. A program that
// doesn't start or takes longer than 10 s gives an empty string, and the caller's checks on the
// content then fail.
QString PdfText(const QString& pdf)
{
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    if (!text.waitForFinished(10000))
        return QString();
    return QString::fromUtf8(text.readAllStandardOutput());
}
} // namespace

TEST_F(Commands, PrintShowsThePreviewAndPrintsTheOfflineReportToPdf)
{
    // Checked before anything is opened or printed, so a machine without the tool reports a
    // skipped test and not a failed one.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is needed";
    OfflineCamera("KRM0495");
    Open();
    const QString pdf = Path("report.pdf");
    SetPrintToPdfFile(pdf);
    PreviewAnswer answer;
    // Has to be armed before OnPrint, which doesn't return until the preview is closed.
    answer.Arm(true);
    const bool printed = dlg->OnPrint();
    // The PDF target is a global setting. It is put back before the first ASSERT, as that would
    // leave the test early and let later prints go to this file.
    SetPrintToPdfFile(QString());
    EXPECT_TRUE(answer.seen);
    EXPECT_GE(answer.pages, 1);
    ASSERT_TRUE(printed);
    const QString out = PdfText(pdf);
    EXPECT_TRUE(out.contains("Device Information (Offline)")) << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8(session.GetModelDisplayName("KRM0495", false).c_str()))) << out.toStdString();
    EXPECT_FALSE(asked(845));
}

// The counterpart with the preview rejected. OnPrint returns false here too, so the absence of
// message 845 is what tells a cancelled print from a failed one.
TEST_F(Commands, ClosingThePreviewPrintsNothingAndIsNoFailure)
{
    OfflineCamera("KRM0495");
    Open();
    const QString pdf = Path("never.pdf");
    SetPrintToPdfFile(pdf);
    PreviewAnswer answer;
    answer.Arm(false);
    const bool printed = dlg->OnPrint();
    SetPrintToPdfFile(QString());
    EXPECT_TRUE(answer.seen);
    EXPECT_FALSE(printed);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(asked(845));
}

// ---- Device template ---------------------------------------------------------------------------------

namespace {
// The rows the template tests work on; they refer to them by position in the list, so a row added
// in the middle shifts the numbers. The hidden row takes no position: "Wide range" is list row 1
// although it is the third row inserted. The Type column decides the video standards offered: 2
// NTSC, 3 PAL, 0 a free choice.
const char* const kTemplates = R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
INSERT INTO Model VALUES ('NTSC only', 'Vantor', 'KRM0800', '1.2', 'T', 2, 1);
INSERT INTO Model VALUES ('Hidden', 'Vantor', 'KRM0999', '', 'T', 0, 0);
INSERT INTO Model VALUES ('Wide range', 'Vantor WDR', 'KRM0900', '3.0', 'T', 0, 1);
INSERT INTO Model VALUES ('Old camera', 'Vantor', 'KRM0335', '', 'T', 0, 1);
INSERT INTO Model VALUES ('PAL only', 'Dome', 'KRM094X', '', 'T', 3, 1);
INSERT INTO Model VALUES ('Gadget', 'Gizmo', 'G1', '', 'T', 0, 1);
)";

std::vector<std::string> names(CKLTListBox* list)
{
    std::vector<std::string> out;
    for (CKLTListItem* i = list->GetFirstItem(); i; i = list->GetNextItem(i))
        out.push_back(i->text(0).trimmed().toStdString());
    return out;
}
} // namespace

TEST_F(Commands, TheTemplateListHidesInvisibleRowsAndTheVideoListFollowsTheRow)
{
    // Set before the dialog is created, since the list is expected to be filled as soon as Create
    // returns.
    session.SetDatabasePath(testsupport::WriteModelDatabase(dir, kTemplates));
    Probe<CDeviceTemplateDlg> t;
    ASSERT_TRUE(t.Create(IDD_DEVICE_TEMPLATE, nullptr));
    CKLTListBox* list = t.TemplateList().Ctrl();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(names(list), (std::vector<std::string>{"NTSC only", "Wide range", "Old camera", "PAL only", "Gadget"}));
    ASSERT_NE(list->GetSelectedItem(), nullptr);
    EXPECT_EQ(list->GetSelectedItem(), list->GetFirstItem());
    // The selected item's text carries product, model, type and firmware joined by commas. This is
    // the form that ParseTemplateText takes apart and ApplyTemplate accepts.
    EXPECT_EQ(CString(list->GetFirstItem()->GetText()), CString("Vantor,KRM0800,2,1.2"));

    // Row 0 is fixed to the first standard and row 3 to the second, so their list is disabled;
    // rows 1 and 2 allow both. The old camera in row 2 shows that the wording depends on the model
    // too, with EIA in place of NTSC.
    struct Case
    {
        int row;
        int index;      // the video standard selected
        bool enabled;
        const char* first;  // the text of item 0
    } cases[] = {
        {0, 0, false, "NTSC"}, {1, 0, true, "NTSC"}, {2, 0, true, "EIA"}, {3, 1, false, "NTSC"},
    };
    for (const Case& c : cases) {
        list->SetSelected(list->GetItem(c.row), TRUE);
        // Selecting a row in code is followed by the notification by hand, as the dialog updates
        // the video list in this handler.
        t.OnListNotify(1064, 0);
        CKLTComboBox* video = t.VideoList().Ctrl();
        EXPECT_EQ(video->GetCurSel(), c.index) << "row " << c.row;
        EXPECT_EQ(t.VideoList().GetControlWnd()->IsWindowEnabled() != FALSE, c.enabled) << "row " << c.row;
        EXPECT_EQ(video->itemText(0).toStdString(), c.first) << "row " << c.row;
    }

    // "Vantor WDR" applies as device type 9, with the chosen standard and the template's identity.
    list->SetSelected(list->GetItem(1), TRUE);
    t.OnListNotify(1064, 0);
    // Applying a template makes a fresh configuration, so this flag must be cleared by it.
    session.SetOfflineModified(true);
    t.OnContinue();
    EXPECT_EQ(t.Result(), IDOK);
    EXPECT_EQ(session.GetOfflineDeviceType(), 9);
    EXPECT_EQ(session.GetOfflineModel(), CString("KRM0900"));
    EXPECT_EQ(session.GetOfflineFirmware(), CString("3.0"));
    EXPECT_EQ(session.GetOfflineSerial(), CString("N/A"));
    EXPECT_EQ(session.GetOfflineVideoType(), 0);
    EXPECT_FALSE(session.IsOfflineModified());
    t.DestroyWindow();
}

TEST_F(Commands, ATemplateIsRefusedForAnUnknownProductWhileTheWorkerRunsAndWhenTheListIsEmpty)
{
    session.SetDatabasePath(testsupport::WriteModelDatabase(dir, kTemplates));
    // Type 1 and KRM093X are the values the refusals must leave in place; they are checked again
    // after each group of attempts.
    session.SetOfflineDeviceType(1);
    session.SetOfflineModel("KRM093X");
    {
        Probe<CDeviceTemplateDlg> t;
        ASSERT_TRUE(t.Create(IDD_DEVICE_TEMPLATE, nullptr));
        // "Gizmo" classifies as device type 0, the value for a product that isn't known, so the
        // template is refused although its text is well formed.
        EXPECT_FALSE(t.ApplyTemplate("Gizmo,G1,0,"));
        EXPECT_TRUE(asked(3302, -1, kMessageDialogError));
        // This template applies without trouble in the test above, so the busy worker is the
        // reason for the refusal here.
        session.SetWorkerBusy(true);
        EXPECT_FALSE(t.ApplyTemplate("Vantor WDR,KRM0900,0,3.0"));
        session.SetWorkerBusy(false);
        EXPECT_TRUE(asked(3301));
        EXPECT_EQ(session.GetOfflineDeviceType(), 1) << "nothing changed";
        EXPECT_EQ(session.GetOfflineModel(), CString("KRM093X"));
        // A Tarn template records the register groups its model answers on (then the dome
        // configuration is put back for the rest of the case).
        session.Image().SetTarnGroupsForModel("");
        EXPECT_TRUE(t.ApplyTemplate("Tarn,Tn_26DN,0,1.0"));
        EXPECT_EQ(session.GetOfflineDeviceType(), 3);
        for (int group : {0x20, 0x40, 0x60, 0xA0})
            EXPECT_TRUE(session.Image().IsServerListed(group, false)) << group;
        // A group outside the four the model answers on, which shows that the list wasn't simply
        // filled with everything.
        EXPECT_FALSE(session.Image().IsServerListed(0x80, false));
        session.SetOfflineDeviceType(1);
        session.SetOfflineModel("KRM093X");
        t.DestroyWindow();
    }
    // With no database behind it the dialog still opens, but its list is empty and Continue has no
    // row to apply.
    session.SetDatabasePath(CString(Path("missing.db")));
    Probe<CDeviceTemplateDlg> empty;
    ASSERT_TRUE(empty.Create(IDD_DEVICE_TEMPLATE, nullptr));
    ClearRecordedMessageDialogs();
    empty.OnContinue();
    EXPECT_TRUE(asked(3300));
    EXPECT_EQ(empty.Result(), -1) << "Continue on an empty list is refused";
    EXPECT_EQ(session.GetOfflineDeviceType(), 1);
    empty.DestroyWindow();
}

// The key is cut at its first three commas and the rest is the firmware, so "1,2" keeps its comma.
// The type is read from the leading digits, which makes "3x" a 3. A field counts when a comma ends
// it: in "Dome,M" the model has none and comes back empty.
TEST(TemplateText, TakesTheKeyApartAndClassifiesTheProduct)
{
    const TemplateRow full = CDeviceTemplateDlg::ParseTemplateText("Tarn,TnX,3x,1,2");
    EXPECT_EQ(full.product, CString("Tarn"));
    EXPECT_EQ(full.model, CString("TnX"));
    EXPECT_EQ(full.type, 3);
    EXPECT_EQ(full.firmware, CString("1,2"));
    EXPECT_TRUE(CDeviceTemplateDlg::ParseTemplateText(",a,1,b").product.IsEmpty());
    EXPECT_EQ(CDeviceTemplateDlg::ParseTemplateText("Dome,M").model, CString());
    // Family and device type are separate answers, and family 0 alone doesn't mean "unknown":
    // "vantor" has family 0 and type 2, while "Gizmo" has 0 for both. The rows mix upper and lower
    // case because the comparison ignores it. Longer names such as "Calyx 3R" must not be taken
    // for plain "calyx".
    struct Case
    {
        const char* product;
        int family;
        int type;
    } cases[] = {
        {"dome", 1, 1},         {"Vantor WDR", 2, 9},   {"Vantor 7400", 2, 9}, {"Vantor QJ+", 2, 10},
        {"vantor", 0, 2},       {"Calyx 6200", 0, 9},   {"Calyx 3R", 0, 8},    {"calyx", 4, 4},
        {"Tarn Lumo", 13, 13},  {"HOLMZ41", 17, 17},    {"Fenn", 22, 22},      {"Gizmo", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CDeviceTemplateDlg::ProductFamily(c.product), c.family) << c.product;
        EXPECT_EQ(CDeviceTemplateDlg::ProductDeviceType(c.product), c.type) << c.product;
    }
}

// ---- Language ------------------------------------------------------------------------------------------

TEST_F(Commands, TheLanguageIsStoredForTheNextStartOnlyWhenTheListWasTouched)
{
    Open();
    // 4242 is no language the dialog could store, so finding it unchanged afterwards proves that
    // nothing was written.
    platform::WriteProfileInt("Init", "Language", 4242);
    session.SetLanguageIndex(4); // a language the dialog does not list: English is preselected
    {
        CLanguageDlg language;
        ASSERT_TRUE(language.Create(IDD_LANGUAGE, nullptr));
        // The two flags end at different moments: LanguageDialogOpen is cleared by OnOK, while the
        // main dialog's m_bModalDialogOpen stays set until the window is destroyed.
        EXPECT_TRUE(LanguageDialogOpen);
        EXPECT_TRUE(dlg->m_bModalDialogOpen);
        EXPECT_EQ(language.List().GetCurSel(), 0);
        language.OnOK();
        EXPECT_EQ(platform::GetProfileInt("Init", "Language", 0), 4242) << "untouched: nothing stored";
        EXPECT_FALSE(asked(813));
        EXPECT_FALSE(LanguageDialogOpen);
        language.DestroyWindow();
        EXPECT_FALSE(dlg->m_bModalDialogOpen);
    }
    // A position in the list isn't a language number, and the same position can mean different
    // languages: 3 is language 7 in the full list and 10 in the reduced one, where language 7 is
    // at position 2.
    struct Case
    {
        const char* model; // offline model of type 9 (a Rux 5085 model gets the reduced list)
        int position;
        int language;
    } cases[] = {{"KRM0495", 3, 7}, {"KRM0495", 9, 5}, {"RUX-5085", 2, 7}, {"RUX-5085", 3, 10}};
    for (const Case& c : cases) {
        ClearRecordedMessageDialogs();
        session.SetCurrentViewOnline(false);
        // Type and model are set before Create, as they decide which of the two lists the dialog
        // is filled with.
        session.SetOfflineDeviceType(9);
        session.SetOfflineModel(c.model);
        CLanguageDlg language;
        ASSERT_TRUE(language.Create(IDD_LANGUAGE, nullptr));
        language.List()->setCurrentIndex(c.position);
        // This handler is what marks the list as touched. Without the call OnOK would treat the
        // choice as unchanged and store nothing.
        language.OnLanguageChanged(1005, 0);
        language.OnOK();
        EXPECT_EQ(platform::GetProfileInt("Init", "Language", 0), c.language) << c.model << " " << c.position;
        EXPECT_EQ(session.GetLanguageIndex(), c.language);
        const auto shown = RecordedMessageDialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].captionId, 813u);
        EXPECT_EQ(shown[0].parent, static_cast<void*>(dlg->m_hWnd)) << "the message outlives the language dialog";
        language.DestroyWindow();
    }
}

// ---- Upload to the simulated camera ------------------------------------------------------------------

namespace {

// Runs the main dialog against a simulated camera with the worker at work, so the tests wait with
// PumpUntil for a message or state rather than checking at once. `camera` reads the device's
// registers, and `progress` collects the worker's progress messages.
class CameraUpload : public ::testing::Test, protected testsupport::SimulatedCameraRig
{
protected:
    void SetUp() override
    {
        Prepare();
        // Registering a handler takes the message over, so after recording it the lambda has to
        // pass it on to the main dialog, which would otherwise see no progress. The message
        // handler below forwards for the same reason.
        app.OnThreadMessage(WM_APP_PROGRESS, [this](WPARAM code, LPARAM value) {
            progress.emplace_back(int(code), int(value));
            app.PostMainDialogMessage(WM_APP_PROGRESS, code, value);
        });
        app.OnThreadMessage(WM_APP_MESSAGE_BY_ID,
                            [this](WPARAM w, LPARAM l) { app.PostMainDialogMessage(WM_APP_MESSAGE_BY_ID, w, l); });
        session.SetDatabasePath(testsupport::WriteModelDatabase(dir, rig::kModels));
        testsupport::ConnectSimulatedCamera(app, device, session, clock);
        testsupport::OpenMainDialog(dlg, 0);
        // Before the test's own identity is set.
        ASSERT_TRUE(testsupport::WaitForConnectionSettled(*dlg, session));
        pump();
        // Replaces the identity found on connecting by a known one. It comes after the connection
        // has settled, as the connection would write its own over it. Messages raised on the way
        // are then cleared, so the tests start with an empty list.
        testsupport::SetConnectedIdentity(session, 2, "KRM0495");
        ClearRecordedMessageDialogs();
    }
    void TearDown() override { Close(); }
    std::string Log() { return testsupport::StatusLogText(*dlg); }

    rig::CameraTable camera{device};
    std::vector<std::pair<int, int>> progress;
};

} // namespace

TEST_F(CameraUpload, TheQuestionYesAndTheUploadedSettingsReachTheCamera)
{
    CConfigImage& image = session.Image();
    image.SetAllSelectFlags(false);
    image.CameraBlock(false).Mode[2].ALCLevel = 12;
    // A single flag is set, so the upload has just this one setting to write.
    image.SelectFlags(false)[CameraSelect::ModeFlag(2, CameraSelect::ALCLevel)] = 1;
    dlg->OnUpload();
    ASSERT_TRUE(asked(804, 100)) << (RecordedMessageDialogs().empty() ? 0 : RecordedMessageDialogs().back().captionId);
    // The answer starts the upload and returns; the log line is there at once, while the result
    // arrives later through the worker's messages.
    dlg->OnMessageAnswer(100, IDYES);
    EXPECT_NE(Log().find("Uploading config..."), std::string::npos);
    ASSERT_TRUE(testsupport::PumpUntil(pump, [] { return asked(801); })) << Log();
    EXPECT_NE(Log().find("is uploaded."), std::string::npos) << Log();
    EXPECT_EQ(Log().find("upload failed."), std::string::npos) << Log();
    // Read from the camera's own registers (group 0x40, register 0x100, mode 2), so the value is
    // known to have arrived and not just to have been reported as sent.
    EXPECT_EQ(camera.Value(0x40, 0x100, 2), 12);
    int steps = 0;
    for (const auto& p : progress)
        steps += p.first == ProgressStep;
    EXPECT_GT(steps, 0) << "the progress bar moved";
    // The shown page may start a read of its own after the upload; the worker comes to rest.
    EXPECT_TRUE(testsupport::PumpUntil(pump, [&] { return !session.IsWorkerBusy(); }));
}

// Starts a download, silences the camera part way and compares the offline configuration with two
// references taken before: a saved file and a copy in memory. The log must then report the failure
// under the product's name.
TEST_F(CameraUpload, ADownloadCutByTheCameraLeavesTheOfflineConfigurationAsItWasAndSaysSo)
{
    // An offline configuration of this camera, saved: the reference of what must survive.
    CConfigImage& image = session.Image();
    image.SetAllSelectFlags(true);
    // Values the camera isn't expected to hold, so a part of the download left in the offline
    // configuration would show up in the comparison.
    image.CameraBlock(false).Mode[2].ALCLevel = 12;
    std::strcpy(image.CameraBlock(false).CameraId, "BEFORE");
    session.SetOfflineModified(false);
    const QString before = dir.path() + "/before.qv";
    ASSERT_TRUE(session.ConfigFile().Save(CString(before), false));
    session.SetOfflineModified(false);
    // Taken after the flags and the save, right before the download, so that no later step of the
    // test itself makes a difference.
    auto kept = std::make_unique<OFFLINE_CONFIG_IMAGE>(image.Offline());
    CString product;
    ASSERT_TRUE(session.GetProductName(product, true));
    // The log lines are searched for the name followed directly by a colon, so padding at its end
    // would spoil the match.
    product.TrimRight();

    // The camera goes silent part way through the download (at once, whatever the machine's pace).
    device.ClearRecords();
    // The camera answers a few requests and then stops. The download therefore has already
    // received data when it fails, which is the case where a half-filled configuration could be
    // left behind.
    ASSERT_TRUE(device.InjectFault("silence-after", 10));
    dlg->OnDownload();
    // Allows a full minute, as the download has to wait for replies that don't come before it
    // gives up.
    ASSERT_TRUE(testsupport::PumpUntil(pump, [] { return asked(820); }, 60000)) << Log();
    EXPECT_TRUE(testsupport::PumpUntil(pump, [&] { return !session.IsWorkerBusy(); }, 5000));
    pump();
    EXPECT_FALSE(asked(803)) << "no success is shown";

    // The offline configuration and its modified flag are those of before, byte for byte.
    EXPECT_EQ(std::memcmp(kept.get(), &image.Offline(), sizeof *kept), 0);
    EXPECT_FALSE(session.IsOfflineModified());
    // Saving once more and comparing the files checks the same thing through the file format, as
    // the user would meet it.
    const QString after = dir.path() + "/after.qv";
    ASSERT_TRUE(session.ConfigFile().Save(CString(after), false));
    EXPECT_EQ(readAll(before), readAll(after));

    // Every failure line names the product.
    const std::string log = Log();
    int failures = 0;
    std::size_t start = 0;
    while (start < log.size()) {
        // "$n" ends a line in the log's markup. It is two characters long, hence the step to end +
        // 2; the last line may lack it and then runs to the end of the text.
        std::size_t end = log.find("$n", start);
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(start, end - start);
        if (line.find("download failed.") != std::string::npos ||
            line.find("Failed to download device settings!") != std::string::npos) {
            ++failures;
            EXPECT_NE(line.find(std::string(product) + ": "), std::string::npos) << line;
        }
        start = end + 2;
    }
    // Without this the test would pass on a log with no failure line at all, since the check in
    // the loop would not have run.
    EXPECT_GT(failures, 0) << log;
}

namespace {
// A well-formed camera image: header text, header size 100, hardware code, version, payload and
// the 16-bit checksum.
QByteArray cameraImage(int code, int major, int minor, bool corrupt = false)
{
    QByteArray img(300, '\0');
    std::memcpy(img.data(), "KORVO FIRMWARE", 14);
    img[60] = 100;
    // The hardware code is stored high byte first, so 0x0912 becomes 09 12, while the checksum
    // further down is stored low byte first.
    img[74] = char(code >> 8);
    img[75] = char(code);
    img[78] = char(major);
    img[79] = char(minor);
    for (int i = 100; i < img.size(); ++i)
        img[i] = char(i * 7);
    // The sum leaves out its own two bytes at 50 and 51, which aren't known yet. Only its low 16
    // bits are stored.
    unsigned sum = 0;
    for (int i = 0; i < img.size(); ++i)
        if (i != 50 && i != 51)
            sum += quint8(img[i]);
    img[50] = char(sum);
    img[51] = char(sum >> 8);
    // Done after the checksum was written, so the two disagree: byte 200 goes from 0x78 to 0x79
    // and the sum is off by one. Before it, the change would simply be summed in.
    if (corrupt)
        img[200] = char(img[200] ^ 1);
    return img;
}
} // namespace

// Each image fails exactly one check against a camera with code 0x0912 and version 9.00. With type
// 9, 0x0955 differs in the low byte (2569) and 0x0A12 in the high byte (2570). Type 2 has one
// message for a wrong code (842). Version 8.99 is older than 9.00, which is a question with tag
// 600 and not a refusal.
TEST_F(CameraUpload, EachFirmwareCheckStopsWithItsOwnMessageBeforeAnythingIsSent)
{
    platform::WriteProfileInt("Init", "CheckFirmware", 1);
    // Reset first, so that a value left by another test can't be mistaken for an upload started
    // here.
    platform::WriteProfileInt("Init", "Bootloader", 0);
    struct Case
    {
        const char* file;
        QByteArray bytes;
        int deviceType;   // the connected camera (hardware code 0x0912, version 9.00)
        UINT message;
        int tag;
    } cases[] = {
        {"corrupt.img", cameraImage(0x0912, 10, 0, true), 9, 2571, 0},
        {"corrupt2.img", cameraImage(0x0912, 10, 0, true), 2, 841, 0},
        {"video.img", cameraImage(0x0955, 10, 0), 9, 2569, 0},
        {"model.img", cameraImage(0x0A12, 10, 0), 9, 2570, 0},
        {"other.img", cameraImage(0x0A12, 10, 0), 2, 842, 0},
        {"older.img", cameraImage(0x0912, 8, 99), 9, 843, 600},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.file);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        testsupport::SetConnectedIdentity(session, c.deviceType, "KRM0495");
        ClearRecordedMessageDialogs();
        // The lambda refers to `path`, which lives for one turn of the loop, so the chooser is
        // removed again right after the command.
        SetShellFileChooser([&](const ShellFileRequest&, CString& out) {
            out = CString(path);
            return true;
        });
        dlg->RunCommand(1016);
        SetShellFileChooser(nullptr);
        ASSERT_TRUE(asked(805, 200)) << c.file;
        dlg->OnMessageAnswer(200, IDYES);
        // Waits on the caption alone, as the check runs after the answer has returned; the tag is
        // compared once the message is there.
        ASSERT_TRUE(testsupport::PumpUntil(pump, [&] { return asked(c.message); })) << c.file;
        EXPECT_TRUE(asked(c.message, c.tag)) << c.file;
        // Turns down the question about the older version. The other cases end in a plain message,
        // and the dialogs still open are closed by the next line before the following case starts.
        dlg->OnMessageAnswer(600, IDNO);
        testsupport::AnswerOpenDialogs<CQVDialogBase>(IDOK);
        EXPECT_EQ(platform::GetProfileInt("Init", "Bootloader", 0), 0) << c.file << ": nothing was started";
    }
    // 0x20/0x185 is the boot request. Counting it on the device covers all six cases together,
    // independently of what the program noted in its profile.
    EXPECT_EQ(device.ExecutedCount(0x20, 0x185), 0) << "the camera never went into its boot loader";
}

TEST_F(Commands, TheResumeQuestionNamesTheStoredImage)
{
    // The file name contains %s on purpose: the question must show it unchanged, so the path may
    // not be used as a format string.
    Probe<CFirmUpConfirmDlg> confirm(CString("/images/cam %s.img"), &session);
    // Cleared first, so that the true read after Create was set by the dialog.
    session.SetFirmwareSelectionConfirmed(false);
    ASSERT_TRUE(confirm.Create(IDD_FIRMWARE_CONFIRM, nullptr));
    EXPECT_TRUE(session.IsFirmwareSelectionConfirmed());
    EXPECT_EQ(confirm.Question(), CString("Continue to upload firmware using the image file: /images/cam %s.img ?"));
    confirm.DestroyWindow();
}

// RememberShellFile keeps the folder of a file's path and ShellFileFolder returns it. The steps
// build on each other, as the folder is shared state that lasts from one call to the next.
TEST(ShellFileFolder, TheFileDialogsStartInTheFolderOfTheLastFileUsed)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("configs");
    ASSERT_TRUE(QDir().mkpath(folder));
    RememberShellFile(CString(folder + "/camera.qv"));
    EXPECT_EQ(ShellFileFolder(), CString(folder));
    // A relative name says nothing about a folder; the one before stays.
    RememberShellFile(CString("other.qv"));
    EXPECT_EQ(ShellFileFolder(), CString(folder));
    // A file chosen through the dialog moves it.
    SetShellFileChooser([&](const ShellFileRequest&, CString& path) {
        path = CString(dir.path() + "/saved.qv");
        return true;
    });
    CString chosen;
    // A successful choice is remembered by ChooseShellFile itself, so its callers don't have to
    // call RememberShellFile.
    EXPECT_TRUE(ChooseShellFile(ShellFileRequest{}, nullptr, chosen));
    // Removed before the test ends, as the lambda refers to the local `dir`.
    SetShellFileChooser({});
    EXPECT_EQ(ShellFileFolder(), CString(dir.path()));
    // A folder that is gone: the documents folder or home again.
    const QString gone = dir.filePath("gone");
    // The folder has to exist when it is remembered and be deleted afterwards, so that it is
    // ShellFileFolder that meets the missing folder.
    ASSERT_TRUE(QDir().mkpath(gone));
    RememberShellFile(CString(gone + "/x.qv"));
    ASSERT_TRUE(QDir(gone).removeRecursively());
    EXPECT_NE(ShellFileFolder(), CString(gone));
}
