// The Tarn logs page: the report it lays out from the log data (formats, the rows a Holm dome
// leaves out, the analytics section), and end to end against the simulated Tarn dome at the
// message queue with the program's worker thread: one download at a time, the report once the
// worker handed in the result, the clear and its failure, the saved text file.
#include "tests/support/TestServices.h"
#include "pages/PageFactory.h"
#include "pages/PageServices.h"
#include "pages/control/TarnLogsDlg.h"
#include "platform/Profile.h"
#include "platform/res/Resources.h"
#include "platform/win/Window.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/pages/control/ControlPageRig.h"
#include "tests/platform/win/WinTestSupport.h"
#include "tests/sim/TarnDevice.h"
#include "tests/support/ConnectedIdentity.h"
#include "tests/support/DeviceSideRig.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

constexpr UINT kHostTemplate = 64103;

// Copies exactly eight characters and leaves the rest of the record zero. The [9] in the parameter
// is not checked by the compiler, so pad shorter names with blanks as in "Power   ", or the copy
// reads past the literal.
TARN_EVENT_STRUCT Event(const char text[9], DWORD hours, DWORD minutes)
{
    TARN_EVENT_STRUCT e{};
    std::memcpy(e.Text, text, 8);
    e.Hours = hours;
    e.Minutes = minutes;
    return e;
}

class TarnLogsPage : public ::testing::Test
{
protected:
    // The clock member is declared before scope, so it is already constructed when scope takes it;
    // keep that order of declaration.
    TarnLogsPage() : scope(clock)
    {
        controlrig::RegisterHostTemplate(kHostTemplate);
        hostDlg.Create(kHostTemplate, nullptr);
        hostDlg.ShowWindow(SW_SHOW);
        // The worker's results reach the session through the main window's thread.
        app.m_hMainWnd = hostDlg.m_hWnd;
        app.SetStatusSink([this](const CString& line) { lines.push_back(line); });
        // The value 1 makes the Clear button visible. It is written for each test because one of
        // them changes it to 2.
        platform::WriteProfileInt("Init", "TarnClearLogs", 1);
        platform::WriteProfileInt("Init", "MsgSettings", 0);
        // Tests look at the last recorded dialog, so records left from an earlier test must go
        // first.
        app.ClearRecordedMessageDialogs();

        side = std::make_unique<CDeviceSide>(testsupport::RigOptions(app, true));
        // The probe answers true without real hardware, so the queue finds a link; the destructor
        // takes it away again before the queue goes.
        side->Queue().SetLinkProbe([] { return true; });
        pump = std::make_unique<sim::ResponderPump>(side->Queue(), dome);
        clock.Attach(pump.get());
        testsupport::SetConnectedIdentity(Session(), 3, "Tn_26DN");
        hostDlg.session = &Session();
    }
    // Takes things down against the direction of their use: the page before its host and session,
    // the clock's pointer to the pump before the pump, the pump before the queue it serves. The
    // status sink captures this fixture and writes to lines, so it is cleared before the members
    // are destroyed.
    ~TarnLogsPage() override
    {
        // The page is null in a test that never calls Open, and has no window if its creation
        // failed.
        if (page && page->m_hWnd)
            page->DestroyWindow();
        page.reset();
        hostDlg.session = nullptr;
        clock.Attach(nullptr);
        pump.reset();
        side->Queue().SetLinkProbe(nullptr);
        side.reset();
        app.m_hMainWnd = nullptr;
        app.SetStatusSink(nullptr);
        hostDlg.DestroyWindow();
        // Lets messages still waiting after the window's destruction run while the fixture's
        // objects exist.
        wintest::Pump();
        app.ClearRecordedMessageDialogs();
    }

    CDeviceSession& Session() { return side->Session(); }
    // A reference into the session's own image, so what a test writes here is what the page finds,
    // and a clear or download shows up here too.
    TarnLogData& Logs() { return Session().Image().m_tarnLogs; }

    // Tests put their log data, identity and profile values in place before this call, since the
    // report is read right after it. The assertion inside ends only this function, not the test
    // that called it.
    void Open()
    {
        page = std::make_unique<CTarnLogsDlg>(&hostDlg);
        ASSERT_TRUE(page->Create(IDD_PTZ_PANELS_319, &hostDlg));
        page->ShowWindow(SW_SHOW);
        wintest::Pump();
    }

    // Reads the laid out report back as plain text, one string for each line of the formatter.
    // Without a view control the result is empty, which would satisfy any check that a text is
    // absent, so pair such checks with one for a text that must be there.
    std::vector<std::string> ReportLines()
    {
        std::vector<std::string> out;
        CKLTRichViewWnd* v = page->View().Ctrl();
        if (!v)
            return out;
        std::list<CString> text;
        // The area is far taller than the report, so that its last rows are read as well.
        const ZRV_Rect area(0, 0, 1200, 100000);
        v->View().Formatter().GetPlainText(text, &area);
        for (const CString& line : text)
            out.push_back(line.c_str());
        return out;
    }
    // True if one line holds a and, when b is given, b somewhere behind the first a in that same
    // line. A label and its value must therefore share a line: a value wrapped onto the next one
    // is not found.
    static bool Has(const std::vector<std::string>& lines, const std::string& a, const std::string& b = {})
    {
        for (const auto& l : lines)
            if (l.find(a) != std::string::npos && (b.empty() || l.find(b, l.find(a) + a.size()) != std::string::npos))
                return true;
        return false;
    }
    bool Enabled(UINT id) { return ::IsWindowEnabled(::GetDlgItem(page->m_hWnd, int(id))); }
    bool Visible(UINT id) { return ::IsWindowVisible(::GetDlgItem(page->m_hWnd, int(id))); }

    // Fills the log data as a finished download leaves it.
    void FillLogs()
    {
        TarnLogData& d = Logs();
        d = TarnLogData{};
        d.Date = "Tuesday, December 15, 2026";
        d.Time = "12:00:00";
        d.Events = {Event("  MOT$ON", 3, 5), Event("Power   ", 100, 59)};
        d.Length = 5;  // more than the list holds: the list's end ends the section
        // Index 0 is the "High Temperature" row and index 4 "Homing Event". The counters between
        // them keep a zero valid mark, so their rows appear without a number.
        d.Counters[0] = 7;
        d.CounterValid[0] = 1;
        d.Counters[4] = 2;
        d.CounterValid[4] = 1;
        d.HighestTemperature = 25.0f;
        d.HighestTemperatureValid = 1;
        // The high byte holds the hours and the low byte the minutes: 0x0305 is printed as " 3:05"
        // and 0x0102 as " 1:02".
        d.PanTimeOn = 0x0305;
        d.PanTimeOnValid = 1;
        d.TiltTimeOn = 0x0102;
        d.TiltTimeOnValid = 1;
        d.Humidity = 45;
        d.HumidityValid = 1;
        d.Downloaded = 1;
    }

    testsupport::CTestServices app;
    sim::SettlingClock clock;
    platform::ScopedClock scope;
    sim::TarnDevice dome;
    controlrig::HostDialog hostDlg;
    std::unique_ptr<CDeviceSide> side;
    std::unique_ptr<sim::ResponderPump> pump;
    std::unique_ptr<CTarnLogsDlg> page;
    std::vector<CString> lines;
};

} // namespace

TEST_F(TarnLogsPage, TheReportShowsCountersReadingsAndEventsInTheirFormats)
{
    FillLogs();
    Open();
    const auto report = ReportLines();
    EXPECT_TRUE(Has(report, "KORVO Security Systems"));
    EXPECT_TRUE(Has(report, "Downloaded at", "12:00:00 , Tuesday, December 15, 2026"));
    EXPECT_TRUE(Has(report, "High Temperature", "7"));
    EXPECT_TRUE(Has(report, "Homing Event", "2"));
    EXPECT_TRUE(Has(report, "Low Temperature"));
    EXPECT_FALSE(Has(report, "Low Temperature", "0")) << "a counter not read shows no value";
    // 25.0 C becomes 25 * 9 / 5 + 32 = 77.0 F, and both stand in the one value.
    EXPECT_TRUE(Has(report, "Highest Temperature", "77.0F / 25.0C"));
    EXPECT_TRUE(Has(report, "Pan Time On", " 3:05"));
    EXPECT_TRUE(Has(report, "Tilt Time On", " 1:02")) << "the tilt running time has its label";
    // The header's labels keep to one line each, their values beside them.
    EXPECT_TRUE(Has(report, "Firmware Version")) << "the header label wraps";
    EXPECT_TRUE(Has(report, "Serial Number"));
    EXPECT_TRUE(Has(report, "Device Model"));
    EXPECT_TRUE(Has(report, "Humidity %", "45"));
    EXPECT_TRUE(Has(report, "MOT$ON", "3 Hrs 5 Mins")) << "blanks in front go, the dollar stays one";
    EXPECT_TRUE(Has(report, "Power", "100 Hrs 59 Mins"));
    // Counts the lines worded in hours. Length says 5 but the list has two events, so a count of 2
    // shows that the section stopped at the list's end; the running times use the colon form and
    // do not count.
    int events = 0;
    for (const auto& l : report)
        events += l.find("Hrs") != std::string::npos;
    EXPECT_EQ(events, 2);
    EXPECT_FALSE(Has(report, "VCA Logs")) << "the dome serves no analytics group";
    EXPECT_TRUE(Enabled(IDC_CONTROL_LOGS_SAVE));
    EXPECT_TRUE(Visible(IDC_CONTROL_LOGS_CLEAR));

    // Keeps a picture of the page for a person to look at; nothing is checked on it.
    wintest::Pump();
    if (QWidget* w = GetWindowWidget(page->m_hWnd))
        w->grab().toImage().save(QString(VIMCO_TEST_ARTIFACT_DIR) + "/tarn_logs.png");
}

TEST_F(TarnLogsPage, AHolmDomeHasNoHomingRowsAndAnAnalyticsDomeItsOwnSection)
{
    FillLogs();
    Logs().VcaEvents = {Event("VCA 1   ", 1, 2)};
    Logs().VcaLength = 1;
    // Replaces the identity the fixture set, and like the server list below it must be in place
    // before the page opens. The test before this one sets no server list and finds no analytics
    // section.
    testsupport::SetConnectedIdentity(Session(), 23, "Holm_Z17");
    const int groups[] = {0x20, 0x80};
    Session().SetServerList(true, groups, 2);
    platform::WriteProfileInt("Init", "TarnClearLogs", 2);
    Open();
    const auto report = ReportLines();
    for (const char* homing : {"Homing Event", "Homing Failed", "Loss Home"})
        EXPECT_FALSE(Has(report, homing)) << homing;
    EXPECT_TRUE(Has(report, "Restart"));
    EXPECT_TRUE(Has(report, "VCA Logs"));
    EXPECT_TRUE(Has(report, "VCA 1", "1 Hrs 2 Mins"));
    EXPECT_FALSE(Visible(IDC_CONTROL_LOGS_CLEAR)) << "only the value 1 shows the Clear button";
}

TEST_F(TarnLogsPage, DownloadReadsTheDomeOnceAndTheReportComesWhenTheWorkerHandedItIn)
{
    sim::TarnDevice::SubComponent main;
    main.hardwareCode = 0x0311;
    main.firmware = 0x01020304;
    main.name = "System";
    main.counters.assign(17, 0);
    // Comes out in the "Restart" row, checked at the end of the download.
    main.counters[6] = 12;
    main.log = {{0x00, 0x07, 1, 2, 0x00, 0x01, 0x02, 30, ' ', 'H', 'o', 'm', 'e', 0, 0, 0}};
    dome.AddSubComponent(0, main);
    Open();
    EXPECT_FALSE(Enabled(IDC_CONTROL_LOGS_SAVE)) << "nothing read yet";

    side->Image().SetReportsStepSuccesses(true);  // every step's line in the status log
    page->OnDownload();
    EXPECT_FALSE(Enabled(IDC_CONTROL_LOGS_DOWNLOAD)) << "disabled at the click";
    page->OnDownload();  // a second click while the first runs starts nothing
    // The worker's result arrives through the main window's thread, which is this one, so messages
    // must be pumped for the download to finish.
    ASSERT_TRUE(wintest::PumpUntil([&] { return !page->DownloadPending(); }));
    // The step's line is logged once per transfer, so a second click that had started another
    // would make this 2. The count needs the step successes switched on above.
    int downloads = 0;
    for (const CString& l : lines)
        downloads += l.Find("System Controller Logs is downloaded.") >= 0;
    EXPECT_EQ(downloads, 1) << "one transfer";
    EXPECT_TRUE(Enabled(IDC_CONTROL_LOGS_DOWNLOAD));
    EXPECT_TRUE(Enabled(IDC_CONTROL_LOGS_SAVE));
    const auto report = ReportLines();
    // The hours are 0x0102 = 258, from the record's bytes 0x01 and 0x02, and the 30 behind them
    // gives the minutes.
    EXPECT_TRUE(Has(report, "Home", "258 Hrs 30 Mins"));
    EXPECT_TRUE(Has(report, "Restart", "12"));

    // Saved as text.
    QTemporaryDir dir;
    const CString path = CString::FromQString(dir.filePath("logs.txt"));
    ASSERT_TRUE(page->SaveReportTo(path));
    QFile saved(path.ToQString());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("General Logs"));
    EXPECT_TRUE(text.contains("258 Hrs 30 Mins"));
}

TEST_F(TarnLogsPage, ClearAsksFirstAndAFailedClearLeavesTheLogsShown)
{
    FillLogs();
    Open();
    // The question is recorded instead of waiting for a user, so the test gives the answer itself
    // through OnAnswer with the same tag.
    page->OnClear();
    auto asked = app.RecordedMessageDialogs();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().captionId, 2028u);
    EXPECT_EQ(asked.back().callerTag, CTarnLogsDlg::kClearQuestionTag);

    // Must be set before the answer, because the Yes is what starts the clear.
    dome.RefuseRegister(0x20, 0x220);
    page->OnAnswer(CTarnLogsDlg::kClearQuestionTag, IDYES);
    EXPECT_TRUE(Has(ReportLines(), "MOT$ON")) << "the logs stay shown";
    EXPECT_EQ(Logs().Downloaded, 1);
    // The logs are checked at once after the answer, but the line in the status log may come
    // later, through the message queue.
    EXPECT_TRUE(wintest::PumpUntil([&] {
        for (const CString& l : lines)
            if (l.Find("failed") >= 0)
                return true;
        return false;
    })) << "the failure is in the status log";

    page->OnAnswer(CTarnLogsDlg::kClearQuestionTag, IDNO);
    EXPECT_EQ(Logs().Downloaded, 1);
}

TEST_F(TarnLogsPage, ASuccessfulClearEmptiesThePage)
{
    sim::TarnDevice::SubComponent main;
    main.hardwareCode = 0x0311;
    main.name = "System";
    main.counters.assign(17, 0);
    dome.AddSubComponent(0, main);
    FillLogs();
    Open();
    // Answers without asking first: the tag alone tells the page which question was meant. The
    // checks follow without pumping, so the clear has to be finished when this returns.
    page->OnAnswer(CTarnLogsDlg::kClearQuestionTag, IDYES);
    EXPECT_EQ(Logs().Downloaded, 0);
    EXPECT_FALSE(Has(ReportLines(), "MOT$ON"));
    EXPECT_FALSE(Enabled(IDC_CONTROL_LOGS_SAVE));
}

TEST_F(TarnLogsPage, OfflineClearSaysNoDeviceAndDownloadDoesNothing)
{
    Open();
    // State 0 is offline. It is set after the page opened, so the page has to look at the state at
    // the click.
    Session().SetConnectionState(0);
    page->OnClear();
    auto shown = app.RecordedMessageDialogs();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().captionId, 815u);
    page->OnDownload();
    EXPECT_FALSE(page->DownloadPending());
    // Covers the opening of the page as well: neither that nor the two clicks sent the dome a
    // message.
    EXPECT_TRUE(pump->Sent().empty());
}

TEST_F(TarnLogsPage, TheMainDialogMakesThePageThroughTheFactory)
{
    // The page belongs to this pointer and not to the fixture's, so it is gone before the
    // destructor takes down the host dialog.
    std::unique_ptr<ZRV_AbstractPage> made(ProgramPageClasses().Create("CTarnLogsDlg", IDD_PTZ_PANELS_319, &hostDlg, "Logs"));
    EXPECT_NE(dynamic_cast<CTarnLogsDlg*>(made.get()), nullptr);
    EXPECT_EQ(made->GetName(), "Logs");
}
