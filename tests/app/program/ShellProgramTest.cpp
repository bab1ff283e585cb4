// The main dialog as a user drives it, in the real program under X (ProgramFixture.h): a first
// download that the device breaks off leaves no offline configuration, a question holds the
// window it belongs to, the pages take no input while the worker runs an operation and the
// buttons come back when it ends, and the program ends at once during a long log download.
#include "tests/app/program/ProgramFixture.h"
#include "adapters/AppAdapter.h"
#include "tests/sim/SimIdentity.h"
#include "tests/sim/TarnSettingsDome.h"
#include "tests/support/FirmwareImage.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <memory>

using namespace programtest;

namespace {

// Items of the main dialog's template (dialog units).
struct Item
{
    int x, y, cx, cy;
};
constexpr Item kOverview{8, 19, 62, 34}, kOfflineConfig{8, 71, 62, 34}, kOnlineConfig{8, 123, 62, 34};
constexpr Item kLogs{8, 227, 62, 34}, kExit{8, 336, 62, 34};
// The page area, where the overview shows.
constexpr Item kOverviewArea{90, 48, 280, 230};
constexpr Item kFirmware{388, 94, 30, 26};
constexpr Item kLoad{388, 38, 30, 26}, kSave{420, 38, 30, 26}, kUpload{388, 66, 30, 26}, kDownload{420, 66, 30, 26};
constexpr Item kPrint{420, 122, 30, 26}, kSelectAll{388, 182, 62, 14}, kLanguageButton{388, 200, 62, 14};
// The Gain "On" button of the fixed camera's first settings page (ALC).
constexpr Item kGainBox{183, 117, 12, 10};
// The logs page's Download button, where it shows in the main dialog (the page's own font gives
// its template smaller units).
constexpr Item kLogsDownload{90, 238, 50, 13};
// The Control button, and the PTZ panel's AUX button where it shows in the main dialog (the
// panel's template is laid out in the logs page's units).
constexpr Item kControl{8, 175, 62, 34}, kPanelAux{183, 231, 41, 13};
// The service-pack folder choice with its Select button, and the sub-component choice with its
// Upload Firmware button.
constexpr Template kServicePackFolder{285, 247}, kComponentChoice{385, 238};
constexpr Item kFolderSelect{76, 226, 60, 16}, kUploadFirmware{100, 212, 80, 18};
// The service-menu dialog's template (dialog units).
constexpr Template kEnterMenu{144, 81};
// The fixed camera's mode-select register (groups 0x40 and 0x80).
constexpr int kCameraGroup = 0x40, kRegModeSelect = 0x10;
// The pace of the line: the rate the protocol dialog chooses first (the program opens the port
// with it), or a 9600-baud line, on which a transfer lasts long enough to act in its middle.
constexpr int kChosenRate = 57600, kSlowLine = 9600;
// Message dialog buttons (their template's x): the first of three, the second, the last.
constexpr int kFirstButton = 32, kSecondButton = 104, kLastButton = 176;

// How much of a picture is black: what a window that did not paint shows where it grew.
double BlackShare(const QImage& image)
{
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return 1.0;
    long black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            black += (image.pixel(x, y) & 0xFFFFFF) == 0;
    return double(black) / (double(image.width()) * image.height());
}

class ShellProgram : public ProgramEndToEnd
{
protected:
    // The program's clock takes the test's leaps (ProgramEndToEnd::leapClock).
    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        env.insert("VIMCO_CLOCK_LEAPS", "1");
    }

    void click(const XWindow& w, Item i) { clickItem(w, kMain, i.x, i.y, i.cx, i.cy); }
    QRect rect(const XWindow& w, Item i) { return itemRect(w, kMain, i.x, i.y, i.cx, i.cy); }
    QString title(const XWindow& w) { return windowName(w.id); }

    // A Tarn dome on the line: its identity in front of the simulated dome's registers, and
    // through hook whatever a test answers in their place.
    void PlayTarnDome(std::function<bool(int, const BYTE*, int, std::vector<BYTE>&)> hook = nullptr)
    {
        auto profile = std::make_shared<const sim::IdentityProfile>(TarnDomeProfile());
        device.SetResponder([profile, hook, dome = dome](int group, const BYTE* message, int length,
                                                         std::vector<BYTE>& reply) {
            if (sim::AnswerIdentity(*profile, group, message, length, reply))
                return true;
            if (hook && hook(group, message, length, reply))
                return true;
            if (!dome->Handle(group, message, length, reply))
                reply.clear();
            return true;
        });
    }

    // The program started against the simulated device on its pseudo-terminal (table: the
    // register table behind the responder), the serial interface chosen by hand as a user does;
    // the main dialog. The line goes at the chosen rate; a test that acts in the middle of a
    // transfer that at that rate would be over too soon to be sure of its middle turns it to
    // kSlowLine for the transfer.
    XWindow StartOnSerialPort(const char* table)
    {
        std::string error;
        if (!device.Start(table, &error)) {
            ADD_FAILURE() << error;
            return {};
        }
        device.SetLineRate(kChosenRate);
        const XWindow choice = StartToTheInterfaceChoice();
        if (!choice.valid())
            return {};
        clickItem(choice, kInterfaceChoice, 48, 130, 63, 18);
        const XWindow protocol = waitForWindow("^Select Interface$", [](const QRect&) { return true; });
        if (!protocol.valid())
            return {};
        clickItem(protocol, kProtocol, 112, 128, 60, 12);
        key("ctrl+a");
        type(device.PortName().c_str());
        clickItem(protocol, kProtocol, 44, 170, 63, 18);
        return waitForWindow("^Vimco", [](const QRect& r) { return r.width() > 600; });
    }

    // Clicks Download until the full download has begun (its button is off while the read after
    // the connection runs); begun tells it from the device's side. A click that is taken begins
    // the download within a few requests, so the next click follows soon; one that comes while
    // the download has begun but is not yet seen meets the button off and is lost.
    bool StartDownload(const XWindow& main, const std::function<bool()>& begun)
    {
        for (int attempt = 0; attempt < 90; ++attempt) {
            click(main, kDownload);
            if (device.WaitUntil(begun, 1000))
                return true;
            // The camera was found before the main dialog showed: a click while it is being
            // identified waits or is refused as busy, and never finds no device connected.
            if (const XWindow early = waitForWindow("^Information$", [](const QRect&) { return true; }, 500); early.valid()) {
                shot(main, "download_found_no_device");
                ADD_FAILURE() << "a Download click said no compatible device while the camera was connected";
                answer(early, kLastButton);
                waitGone("^Information$");
            }
        }
        shot(main, "download_did_not_begin");
        return false;
    }

    // How often the camera was told to select the mode (a full download selects 1 to 3 in turn,
    // the read after a connection 0).
    int ModeSelects(int mode)
    {
        int n = 0;
        for (const auto& r : device.Executed())
            if (r.group == kCameraGroup && r.message.size() >= 5 && ((r.message[0] << 8) | r.message[1]) == kRegModeSelect &&
                ((r.message[3] << 8) | r.message[4]) == mode)
                ++n;
        return n;
    }

    // Waits until the device has executed count more requests after the first moment that
    // started holds (the middle of a transfer that started with it).
    bool WaitIntoTransfer(const std::function<bool()>& started, int count)
    {
        if (!device.WaitUntil(started))
            return false;
        const std::size_t at = device.Executed().size();
        return device.WaitUntil([&] { return device.Executed().size() >= at + std::size_t(count); });
    }

    // Every window of that name now on the screen.
    int VisibleCount(const QString& name)
    {
        return int(visibleWindows(name).size());
    }

    // The clicks given before have all been handled: the Language dialog, asked for after them,
    // is up (the program takes its input in order). It is closed again. (Its button is off while
    // the worker runs an operation, such as the read after a connection: it is clicked again
    // until the dialog shows. A click that comes while the dialog is already up, not yet seen
    // here, meets the main dialog disabled under it and is not taken.)
    bool ClicksHandled(const XWindow& main)
    {
        XWindow language;
        QElapsedTimer waited;
        waited.start();
        while (!language.valid() && waited.elapsed() < 90000) {
            click(main, kLanguageButton);
            language = waitForWindow("^Language$", [](const QRect&) { return true; }, 300);
        }
        if (!language.valid()) {
            shot(main, "language_did_not_open");
            return false;
        }
        clickItem(language, kLanguage, 100, 66, 63, 18);
        return waitGone("^Language$");
    }

    // The answer to the message dialog open now; false when none came.
    bool Answer(int button, const char* shotName, int timeoutMs = 90000)
    {
        const XWindow message = waitForWindow("^(Information|Error|Warning)$", [](const QRect&) { return true; }, timeoutMs);
        if (!message.valid())
            return false;
        shownOnScreen(message, shotName);
        answer(message, button);
        return waitGone("^(Information|Error|Warning)$");
    }

    // The main dialog grown while the device is awaited (sent runs from before the click that
    // sends the request, waiting from when the device got it): it is drawn whole at once, its new
    // part too, and the status log says nothing before the reply limit; after it, a status line
    // says the request failed. The limit is on the program's clock, which the test moves on past
    // the device's silence: a second short of the limit (the program has waited at most sent's
    // time and the leaps) the log still says nothing, past it the line comes. The shots are stem +
    // "b_grown_while_waiting" and stem + "c_menu_did_not_open".
    void expectPaintedWhileAwaited(const XWindow& main, const QElapsedTimer& sent, const QElapsedTimer& waiting,
                                   const QRect& log, const QImage& logBefore, const QString& stem,
                                   const std::function<bool(const QImage&)>& drawn)
    {
        xdo({"windowsize", main.id, QString::number(main.frame.width() + 120), QString::number(main.frame.height() + 80)});
        const QRect grown(main.frame.topLeft(), main.frame.size() + QSize(120, 80));
        const QRect newPart(grown.right() - 119, grown.top() + kFrameTop, 110, grown.height() - kFrameTop - kFrameSide);
        const QImage whole = waitForPicture(grown, [&](const QImage& i) {
            return drawn(i) && BlackShare(i.copy(newPart.translated(-grown.topLeft()))) < 0.05;
        }, 4000);
        const qint64 paintedAfter = waiting.elapsed();
        whole.save(shots + "/" + stem + "b_grown_while_waiting.png");
        EXPECT_LT(paintedAfter, 4000) << "the grown window was not drawn while the device was awaited";
        EXPECT_LT(BlackShare(whole.copy(newPart.translated(-grown.topLeft()))), 0.05) << "the grown part stayed black";
        EXPECT_EQ(grab(log), logBefore) << "nothing is said before the reply limit has passed";

        constexpr qint64 kLimit = CAppAdapter::kReplyLimitMs;
        qint64 leapt = std::max<qint64>(0, kLimit - 1000 - sent.elapsed());
        leapClock(int(leapt));
        // A moment for a line the leap would bring to show.
        QThread::msleep(300);
        const QImage shortOfLimit = grab(log);
        const qint64 waitedAtMost = sent.elapsed() + leapt;
        if (waitedAtMost < kLimit) {
            EXPECT_EQ(shortOfLimit, logBefore) << "a status line came at most " << waitedAtMost
                                               << " ms after the request, before the reply limit";
        }
        QImage said = shortOfLimit;
        for (int step = 0; step < 60 && said == logBefore; ++step) {
            leapClock(1000);
            leapt += 1000;
            said = waitForPicture(log, [&](const QImage& i) { return i != logBefore; }, 500);
        }
        EXPECT_GE(waiting.elapsed() + leapt, 5000) << "the status line came before the reply limit";
        shot(XWindow{main.id, grown}, (stem + "c_menu_did_not_open").toUtf8().constData());
        EXPECT_NE(said, logBefore) << "no status line said the menu did not open";
    }

    // The window of that name once it shows, while the device answers nothing: the program's
    // clock is moved on by a second at each look (what the program waits for then is the
    // silence's end: a reply limit, the link giving up), for at most programMs of its time.
    XWindow waitForWindowThroughSilence(const QString& name, int programMs)
    {
        for (int leapt = 0;; leapt += 1000) {
            const XWindow w = waitForWindow(name, [](const QRect&) { return true; }, 100);
            if (w.valid() || leapt >= programMs)
                return w;
            leapClock(1000);
        }
    }

    // The status log once the lines posted before now have all been shown: the read after the
    // connection may end (and the buttons answer) while its last lines are still on their way to
    // the window, a busy machine taking a while to draw them. The log is at rest when it has not
    // changed for 1.5 s.
    QImage logAtRest(const QRect& log)
    {
        QImage shown = waitForPicture(log, [](const QImage& i) { return !flat(i); });
        QElapsedTimer still;
        still.start();
        QElapsedTimer waited;
        waited.start();
        while (still.elapsed() < 1500 && waited.elapsed() < kWaitMs) {
            QThread::msleep(100);
            const QImage now = grab(log);
            if (now != shown) {
                shown = now;
                still.restart();
            }
        }
        return shown;
    }

    void BreakOffFirstDownload(bool tarn);

    std::shared_ptr<sim::TarnSettingsDome> dome = std::make_shared<sim::TarnSettingsDome>();
};

} // namespace

// A first download that the device breaks off (it goes silent in the middle, as when switched
// off) leaves no offline configuration: neither Save nor Upload can be used, the title names no
// configuration, also once the device is back.
void ShellProgram::BreakOffFirstDownload(bool tarn)
{
    const char* prefix = tarn ? "40_tarn" : "40_camera";
    auto shotName = [&](const char* step) { return QString("%1_%2").arg(prefix, step).toLatin1(); };
    // The dome's download (some 180 requests, paced by the program's pauses between its steps)
    // is still far from its end 20 requests in at any rate, so its line goes at the chosen rate;
    // the camera's is some 40 requests on the line alone and at that rate would be nearly over
    // 20 requests in (tens of milliseconds left), so its line turns slow for the download, once
    // the read after the connection has ended.
    const XWindow main = StartOnSerialPort(tarn ? "vantor" : "fixedcam");
    ASSERT_TRUE(main.valid()) << "no main dialog";
    if (!tarn) {
        ASSERT_TRUE(ClicksHandled(main));
        device.SetLineRate(kSlowLine);
    }

    // The download (no offline configuration yet: no question), broken off in its middle: after
    // the camera's first mode was selected (the read after the connection selects mode 0), or the
    // dome's title display, the download's first setting, was read a second time (the read after
    // the connection read it first).
    auto begun = [&] { return tarn ? device.ExecutedCount(0x20, 0x195) >= 2 : ModeSelects(1) >= 1; };
    ASSERT_TRUE(StartDownload(main, begun)) << "the download did not begin";
    ASSERT_TRUE(WaitIntoTransfer(begun, 20));
    device.InjectFault("silence-after", 0);
    shot(main, shotName("a_download_broken_off").constData());
    // The reply limit of the request the device left unanswered is leapt through.
    ASSERT_TRUE(waitForWindowThroughSilence("^(Information|Error|Warning)$", 90000).valid()) << "the failed download said nothing";
    ASSERT_TRUE(Answer(kLastButton, shotName("b_download_failed").constData())) << "the failed download said nothing";
    shot(main, shotName("c_after_failure").constData());

    EXPECT_FALSE(title(main).contains("Offline")) << title(main).toStdString();
    // Save, Upload and Offline Config are off: their clicks open nothing.
    click(main, kSave);
    click(main, kUpload);
    click(main, kOfflineConfig);
    ASSERT_TRUE(ClicksHandled(main));
    EXPECT_EQ(VisibleCount("Save"), 0) << "Save offered a configuration nobody downloaded";
    EXPECT_EQ(VisibleCount("^(Information|Error|Warning)$"), 0) << "Upload was taken";
    EXPECT_FALSE(title(main).contains("Offline")) << title(main).toStdString();

    // The device back (its line at the chosen rate again): the title still names no offline
    // configuration.
    const int identifications = device.ExecutedCount(0x20, 0x100);
    device.SetLineRate(kChosenRate);
    device.ClearFaults();
    ASSERT_TRUE(device.WaitUntil([&] { return device.ExecutedCount(0x20, 0x100) > identifications; }, 60000))
        << "the device was not found again";
    const QImage product = waitForPicture(itemRect(main, kMain, 176, 7, 176, 10), [](const QImage& i) { return !flat(i); });
    EXPECT_FALSE(flat(product)) << "the device's product is not shown again";
    ASSERT_TRUE(ClicksHandled(main));
    shot(main, shotName("d_reconnected").constData());
    EXPECT_FALSE(title(main).contains("Offline")) << title(main).toStdString();
}

TEST_F(ShellProgram, AFirstDownloadBrokenOffLeavesNoOfflineConfigurationOfAFixedCamera)
{
    sim::SetIdentity(device, sim::ProfileOf("vantor"));
    BreakOffFirstDownload(false);
}

TEST_F(ShellProgram, AFirstDownloadBrokenOffLeavesNoOfflineConfigurationOfATarnDome)
{
    PlayTarnDome();
    BreakOffFirstDownload(true);
}

// While Load's question waits, the main dialog takes no input: clicks on Upload, Download, the
// navigator and a page's control change nothing and open nothing.
TEST_F(ShellProgram, AQuestionHoldsTheMainDialog)
{
    sim::SetIdentity(device, sim::ProfileOf("vantor"));
    const XWindow main = StartOnSerialPort("fixedcam");
    ASSERT_TRUE(main.valid()) << "no main dialog";
    // A downloaded configuration (modified, so Load asks before it is replaced).
    ASSERT_TRUE(StartDownload(main, [&] { return ModeSelects(1) >= 1; }));
    ASSERT_TRUE(Answer(kLastButton, "41_downloaded")) << "the download said nothing";
    const QImage gainBox = waitForPicture(rect(main, kGainBox), [](const QImage& i) { return !i.isNull(); });
    const QString shownTitle = title(main);

    click(main, kLoad);
    const XWindow question = waitForWindow("^Information$", [](const QRect&) { return true; });
    ASSERT_TRUE(question.valid()) << "Load asked nothing";
    EXPECT_TRUE(shownOnScreen(question, "41b_load_question"));
    for (Item target : {kUpload, kDownload, kOnlineConfig, kOverview, kGainBox})
        click(main, target);
    shot(main, "41c_clicks_under_the_question");
    // Nothing opened beside the question, the page and its check box are as they were.
    EXPECT_EQ(VisibleCount("^(Information|Error|Warning)$"), 1);
    EXPECT_EQ(title(main), shownTitle) << "the navigator took a click";
    EXPECT_EQ(grab(rect(main, kGainBox)), gainBox);
    // Cancel: still nothing else comes up once every click has been handled.
    answer(question, kLastButton);
    ASSERT_TRUE(waitGone("^Information$"));
    ASSERT_TRUE(ClicksHandled(main));
    EXPECT_EQ(VisibleCount("^(Information|Error|Warning)$"), 0) << "a click under the question was taken";
    EXPECT_EQ(grab(rect(main, kGainBox)), gainBox);
    EXPECT_EQ(title(main), shownTitle) << "the navigator took a click";
}

// A device lost while no configuration is loaded: the start choice opens, and the overview behind
// it shows no device as online any more (it is empty: nothing online, nothing offline).
TEST_F(ShellProgram, AfterTheDeviceIsLostTheOverviewShowsNoDeviceOnline)
{
    sim::SetIdentity(device, sim::ProfileOf("vantor"));
    const XWindow main = StartOnSerialPort("fixedcam");
    ASSERT_TRUE(main.valid()) << "no main dialog";
    // The read after the connection has ended (the buttons answer again); the overview shows
    // the connected camera.
    ASSERT_TRUE(ClicksHandled(main));
    click(main, kOverview);
    // Inside the overview's frame.
    const QRect overview = rect(main, kOverviewArea).adjusted(4, 4, -4, -4);
    const QImage online = waitForPicture(overview, [](const QImage& i) { return !flat(i); });
    online.save(shots + "/43_overview_online.png");
    ASSERT_FALSE(flat(online)) << "the overview shows nothing of the connected camera";

    // The camera goes silent (switched off): the link is lost, the start choice opens.
    device.InjectFault("silence-after", 0);
    // A read of the device still running when it went says first that it failed (answered).
    XWindow start;
    for (int step = 0; step < 3 && !start.valid(); ++step) {
        start = waitForWindowThroughSilence("^Load Configuration$", 20000);
        if (!start.valid())
            Answer(kLastButton, "43a_read_failed", 1000);
    }
    // What the screen shows of the overview (beside the start choice, when the loss opened it):
    // nothing.
    auto besideTheChoice = [&](const QImage& i) {
        if (i.isNull() || !start.valid())
            return i;
        QImage visible = i.convertToFormat(QImage::Format_RGB32);
        const QRect covered = start.frame.translated(-overview.topLeft()).adjusted(-2, -2, 2, 2);
        for (int y = 0; y < visible.height(); ++y)
            for (int x = 0; x < visible.width(); ++x)
                if (covered.contains(x, y))
                    visible.setPixel(x, y, visible.pixel(0, 0));
        return visible;
    };
    const QImage lost = besideTheChoice(waitForPicture(overview, [&](const QImage& i) { return flat(besideTheChoice(i)); }));
    shot(main, "43b_overview_after_the_loss");
    EXPECT_TRUE(flat(lost)) << "the overview still shows the lost device";
    if (!start.valid())
        return;
    clickItem(start, kStartChoice, 120, 92, 63, 18);
    ASSERT_TRUE(waitGone("^Load Configuration$"));
}

// During a Download the page takes no input; when it has ended, Print and Select All are there
// without any other click.
TEST_F(ShellProgram, DuringADownloadThePageTakesNoInputAndAfterItPrintAndSelectAllAreThere)
{
    sim::SetIdentity(device, sim::ProfileOf("vantor"));
    const XWindow main = StartOnSerialPort("fixedcam");
    ASSERT_TRUE(main.valid()) << "no main dialog";
    ASSERT_TRUE(StartDownload(main, [&] { return ModeSelects(1) >= 1; }));
    ASSERT_TRUE(Answer(kLastButton, "42_first_download")) << "the download said nothing";
    const QImage gainOff = waitForPicture(rect(main, kGainBox), [](const QImage& i) { return !i.isNull(); });
    const QImage selectAll = grab(rect(main, kSelectAll));

    // The camera's download is some 40 requests on the line alone: at the chosen rate the click
    // 20 requests into the next one would come with tens of milliseconds of it left, on the slow
    // line with half a second.
    device.SetLineRate(kSlowLine);
    // Download again: the configuration is modified, the question asks to save it: No.
    click(main, kDownload);
    ASSERT_TRUE(Answer(kSecondButton, "42b_save_question"));
    ASSERT_TRUE(WaitIntoTransfer([&] { return ModeSelects(1) >= 2; }, 20)) << "the second download did not run";
    click(main, kGainBox);
    shot(main, "42d_click_during_download");
    EXPECT_EQ(grab(rect(main, kGainBox)), gainOff) << "the page took a click during the download";
    ASSERT_TRUE(Answer(kLastButton, "42e_second_download_ended")) << "the second download said nothing";
    EXPECT_EQ(waitForPicture(rect(main, kGainBox), [&](const QImage& i) { return i == gainOff; }), gainOff)
        << "the page does not show what the camera holds";

    // Select All works at once (its caption turns), and Print shows its preview.
    click(main, kSelectAll);
    const QImage turned = waitForPicture(rect(main, kSelectAll), [&](const QImage& i) { return i != selectAll; });
    EXPECT_NE(turned, selectAll) << "Select All did not answer after the download";
    click(main, kPrint);
    const XWindow preview = waitForWindow("^Print Preview$", [](const QRect&) { return true; });
    ASSERT_TRUE(preview.valid()) << "Print did not answer after the download";
    EXPECT_TRUE(shotWhenShown(preview, "42f_print_preview"));
    ASSERT_TRUE(waitFocused(preview));
    key("Escape");
    EXPECT_TRUE(waitGone("^Print Preview$"));
}

// A dome that reports 60,000 log entries and refuses each would keep the log download going for
// most of an hour: Exit ends the program within 5 s all the same.
TEST_F(ShellProgram, ExitEndsTheProgramDuringALongLogDownload)
{
    std::atomic<int> entryReads{0};
    PlayTarnDome([&](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        if (group != 0x20 || length < 3)
            return false;
        const int reg = (message[0] << 8) | message[1];
        if (reg == 0x221) {
            reply = sim::WordReply(reg, 60000);
            return true;
        }
        if (reg == 0x222) {
            ++entryReads;
            reply = sim::ErrorReply(reg, sim::TarnDevice::kErrorUnknownRegister);
            return true;
        }
        return false;
    });
    const XWindow main = StartOnSerialPort("vantor");
    ASSERT_TRUE(main.valid()) << "no main dialog";
    // The logs page once the read after the connection has ended (its button waits for it as the
    // Language button does), its Download.
    ASSERT_TRUE(ClicksHandled(main));
    // The log download on the slow line: the bound below on the reads after Exit counts reads, and
    // on a faster line it would be a tighter bound in time than the one this test has always set.
    device.SetLineRate(kSlowLine);
    bool reading = false;
    for (int attempt = 0; attempt < 30 && !reading; ++attempt) {
        click(main, kLogs);
        click(main, kLogsDownload);
        reading = device.WaitUntil([&] { return entryReads.load() > 10; }, 3000);
    }
    if (!reading)
        shot(main, "43_log_download_did_not_begin");
    ASSERT_TRUE(reading) << "the log download did not begin";
    shot(main, "43_log_download");

    click(main, kExit);
    const XWindow question = waitForWindow("^Information$", [](const QRect&) { return true; });
    ASSERT_TRUE(question.valid()) << "Exit asked nothing";
    EXPECT_TRUE(shownOnScreen(question, "43b_exit_question"));
    QElapsedTimer ending;
    ending.start();
    answer(question, kSecondButton, false);
    // The reads go on until the click has reached the program; counted from when the question is
    // gone (Exit confirmed: from then on the program sends no new request), only the one in flight
    // may follow.
    ASSERT_TRUE(waitGone("^Information$", kWaitMs, false)) << "Yes left the question open";
    const int readsAtYes = entryReads.load();
    ASSERT_TRUE(program.waitForFinished(kWaitMs)) << "the program did not end";
    EXPECT_LT(ending.elapsed(), 5000) << "the program took too long to end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_LT(entryReads.load(), readsAtYes + 10) << "the download went on after Exit";
}

// The key pad's centre press (opening the camera's menu, register 0x190 of group 0x20) on a
// camera that takes it and never answers: the main dialog keeps painting through the whole wait
// (grown in its middle, the window is drawn whole), and once the reply limit has passed a status
// line says the menu did not open.
TEST_F(ShellProgram, AMenuOpeningTheCameraNeverAnswersKeepsTheWindowPaintingAndIsReported)
{
    sim::IdentityProfile platform = sim::ProfileOf("vantor");
    platform.hardwareCode = 0x0118;  // a KRM0495: the camera pages with the key pad
    auto identity = std::make_shared<const sim::IdentityProfile>(platform);
    std::atomic<int> openings{0};
    device.SetResponder([identity, &openings](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        if (sim::AnswerIdentity(*identity, group, message, length, reply))
            return true;
        if (group == 0x20 && length >= 2 && ((message[0] << 8) | message[1]) == 0x190) {
            ++openings;
            reply.clear();  // taken, never answered
            return true;
        }
        return false;
    });
    const XWindow main = StartOnSerialPort("fixedcam");
    ASSERT_TRUE(main.valid()) << "no main dialog";

    // Online Config (the read after the connection may still run: clicked until it shows checked;
    // a click on it once it is chosen changes nothing).
    const QRect buttonProbe = itemRect(main, kMain, 11, 126, 3, 3);
    bool online = false;
    QElapsedTimer opening;
    opening.start();
    while (!online && opening.elapsed() < kWaitMs) {
        click(main, kOnlineConfig);
        online = buttonChecked(waitForPicture(buttonProbe, buttonChecked, 300));
    }
    ASSERT_TRUE(online) << "Online Config did not open";
    // The tree's first page (Mode), then down to the BLC page (Mode, ALC, Shutter/AGC, Day/Night,
    // Enhance, Color, BLC); the Language dialog's round trip shows the keys were handled.
    clickItem(main, kMain, 84, 47, 40, 6);
    for (int row = 0; row < 6; ++row)
        key("Down");
    ASSERT_TRUE(ClicksHandled(main));
    shot(main, "45_key_pad_page");

    const QRect log = itemRect(main, kMain, 80, 298, 298, 62);
    const QImage logBefore = logAtRest(log);
    // The pad's centre button: (70, 122) of the page's template, whose units are 1.49 by 1.633
    // pixels here, the page's corner at (322, 91) of the window.
    const QPoint centre = main.frame.topLeft() + QPoint(322 + int(70 * 1.49), 91 + int(122 * 1.633));
    QElapsedTimer sent;
    sent.start();
    mouseTo(centre);
    press(1, false);
    ASSERT_TRUE(device.WaitUntil([&] { return openings.load() >= 1; })) << "the centre press sent no opening";
    QElapsedTimer waiting;
    waiting.start();

    expectPaintedWhileAwaited(main, sent, waiting, log, logBefore, "45", [](const QImage& i) { return looksDrawn(i); });
}

// A PTZ panel's command of a dome that takes it and never answers: the Tarn panel's AUX opens the
// service menu (profile value Init/EnterMenu 1), whose Send opens menu 1A on the dome (register
// 0x190 of group 0x20). The main dialog keeps painting through the wait (grown in its middle, it
// is drawn whole), and after the reply limit a status line says the menu did not open.
TEST_F(ShellProgram, AServiceMenuTheDomeNeverAnswersKeepsTheWindowPaintingAndIsReported)
{
    QDir(dir.path() + "/config").mkpath("Korvo");
    {
        QFile profile(dir.path() + "/config/Korvo/Vimco.conf");
        ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
        profile.write("[Init]\nEnterMenu=1\n");
    }
    std::atomic<int> openings{0};
    PlayTarnDome([&](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        if (group != 0x20 || length < 2 || ((message[0] << 8) | message[1]) != 0x190)
            return false;
        ++openings;
        reply.clear();  // taken, never answered
        return true;
    });
    const XWindow main = StartOnSerialPort("vantor");
    ASSERT_TRUE(main.valid()) << "no main dialog";
    // The read after the connection has ended (the Language button waits for it); the log
    // compared below is taken once its status lines are all shown, so it changes only by what the
    // menu causes.
    ASSERT_TRUE(ClicksHandled(main));

    // Control, the panel's AUX.
    XWindow menu;
    for (int attempt = 0; attempt < 30 && !menu.valid(); ++attempt) {
        click(main, kControl);
        click(main, kPanelAux);
        menu = waitForWindow("^Enter Menu$", [](const QRect&) { return true; }, 3000);
    }
    if (!menu.valid())
        shot(main, "46_service_menu_did_not_open");
    ASSERT_TRUE(menu.valid()) << "AUX opened no service menu";
    ASSERT_TRUE(shownOnScreen(menu, "46_service_menu"));

    const QRect log = itemRect(main, kMain, 80, 298, 298, 62);
    const QImage logBefore = logAtRest(log);
    // The menu number is typed once the dialog has the keyboard (on a busy machine it may take
    // it a while after it shows).
    ASSERT_TRUE(waitFocused(menu)) << "the service menu never took the keyboard";
    clickItem(menu, kEnterMenu, 30, 26, 84, 14);
    type("1A");
    QElapsedTimer sent;
    sent.start();
    key("Return", false);
    ASSERT_TRUE(device.WaitUntil([&] { return openings.load() >= 1; })) << "Send sent no opening";
    QElapsedTimer waiting;
    waiting.start();

    expectPaintedWhileAwaited(main, sent, waiting, log, logBefore, "46", [](const QImage&) { return true; });
}

// A service pack offered to a Tarn dome: the folder choice opens on the folder the profile holds;
// Select reads the dome's sub-components and only then opens their choice, whose Upload Firmware
// button shows enabled at once: the first click on it, the moment the choice is on the screen,
// asks whether to upload (answered No, nothing is sent to the dome's boot loader).
TEST_F(ShellProgram, TheFirstClickOnUploadFirmwareAsksAtOnce)
{
    const QString pack = dir.path() + "/pack";
    QDir().mkpath(pack);
    // A sub-component image: the header with the hardware code and the version 02.00.00.00, a
    // payload, the checksum.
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
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    };
    image(0x0320, "board.Dez");
    image(0x0340, "camera.Dez");
    QDir(dir.path() + "/config").mkpath("Korvo");
    {
        QFile profile(dir.path() + "/config/Korvo/Vimco.conf");
        ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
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
    const XWindow main = StartOnSerialPort("vantor");
    ASSERT_TRUE(main.valid()) << "no main dialog";
    ASSERT_TRUE(ClicksHandled(main));

    click(main, kFirmware);
    // The folder choice: a window without a caption (nor a name) over the main dialog, smaller.
    const XWindow folder = waitForWindow("", [&](const QRect& r) {
        return main.frame.contains(r) && r != main.frame && r.width() > 300;
    });
    ASSERT_TRUE(folder.valid()) << "Firmware opened no service-pack folder choice";
    ASSERT_TRUE(looksDrawn(shot(folder, "47_service_pack_folder")));
    // Its client area is the whole window.
    const double sx = double(folder.frame.width()) / kServicePackFolder.cx;
    const double sy = double(folder.frame.height()) / kServicePackFolder.cy;
    ProgramEndToEnd::click(folder, int((kFolderSelect.x + kFolderSelect.cx / 2.0) * sx),
                           int((kFolderSelect.y + kFolderSelect.cy / 2.0) * sy));

    const XWindow choice = waitForWindow("^Select Firmware Upload$", [](const QRect&) { return true; });
    if (!choice.valid())
        grab(QRect(0, 0, 1280, 1024)).save(shots + "/47_no_component_choice.png");
    ASSERT_TRUE(choice.valid()) << "no sub-component choice";
    clickItem(choice, kComponentChoice, kUploadFirmware.x, kUploadFirmware.y, kUploadFirmware.cx, kUploadFirmware.cy);
    const XWindow question = waitForWindow("^Information$", [](const QRect&) { return true; });
    shot(choice, question.valid() ? "47_service_pack_components" : "47_upload_firmware_click_lost");
    ASSERT_TRUE(question.valid()) << "the first click on Upload Firmware asked nothing";
    EXPECT_TRUE(shownOnScreen(question, "47_upload_question"));
    answer(question, kLastButton);
    EXPECT_TRUE(waitGone("^Select Firmware Upload$"));
    EXPECT_EQ(device.ExecutedCount(0x20, 0x185), 0) << "the dome was sent to its boot loader";
}
