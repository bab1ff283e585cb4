// The Zephra binding end to end: bulk transfers through the real RS-232 transport thread and a
// pseudo-terminal to the simulated Zephra dome (tests/sim/data/zephradome.regs). The device side is
// the program's (CDeviceSide): its image, dome adapter and facade.
#include "ZephraFixture.h"
#include "device-link/Connection.h"

#include "adapters/DeviceControl.h"

#include "device-link/ZentaThreadRS232.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/ModelDatabase.h"
#include "tests/support/PacedClock.h"
#include "tests/support/PumpUntil.h"

#include <QTemporaryDir>

#include <atomic>

#include <cstring>
#include <functional>

namespace {

// Only the address of this variable is used, as the handle of a main window that does not exist;
// its value is never read.
int g_mainWindow;
DWORD g_appThread;
DWORD lookupWindowThread(void* hwnd) { return hwnd == &g_mainWindow ? g_appThread : 0; }
LRESULT dispatchNothing(const MSG&) { return 0; }

const char* const kNoModels = R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
)";

// Connects the program's device side to the simulated dome over a serial port and waits until the
// link is up. Messages for the application thread stay in the queue until Pump runs, so a test
// that expects a status line, a worker result or a device event has to wait with WaitPosted.
// TearDown also runs after a failed ASSERT, so it copes with a half-finished test.
class ZephraRs232 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_appThread = app.m_nThreadID;
        SetWindowMessageHooks(lookupWindowThread, dispatchNothing);
        // LinkLog is virtual and is asked here rather than in a constructor, where a derived
        // override would not be reached yet. The 0 is written explicitly, so a logged test leaves
        // nothing behind for the next one.
        platform::WriteProfileInt("Init", "Logging", LinkLog() ? 1 : 0);
        platform::WriteProfileInt("Init", "MsgSettings", 1);
        app.SetConnectionMode(IConnectionSettings::kModeSerial);
        app.m_hMainWnd = &g_mainWindow;

        std::string error;
        // The device comes first because the program opens the port that the device names.
        ASSERT_TRUE(device.Start(sim::ZephraDome::kFamily, &error)) << error;
        app.SetComPort(device.PortName());
        side.Connection().SetBaudRate(57600);
        // A model database without the dome's row: every setting counts as present.
        session.SetDatabasePath(testsupport::WriteModelDatabase(dir, kNoModels));
        // Type 1 makes both sides a Zephra dome; transfers and commands are routed by this number.
        session.Identity(true).deviceType = 1;
        session.Identity(false).deviceType = 1;
        adapter = session.GetDomeAdapter();

        // Taken before Start, so that the bytes sent while connecting count as traffic the device
        // still has to settle.
        const long long hostBytes = side.Connection().SerialLink().BytesWritten();
        side.Connection().Start(app.GetConnectionMode());
        clock.PaceBy(testsupport::SerialLinkSettled(device, side.Connection(), session.GetMessageQueue(), hostBytes));
        ASSERT_TRUE(side.Connection().IsRunning());
        // The connected flag changes only when Pump handles the connection message, hence a wait
        // that pumps.
        ASSERT_TRUE(WaitPosted([&] { return connected; })) << "the dome did not connect";
    }

    // Whether the transport writes its link log (Vexol_Log.txt in the state folder).
    virtual bool LinkLog() const { return false; }

    void TearDown() override
    {
        // The pacing condition looks at the device, the connection and the message queue, so it is
        // removed before any of them is stopped.
        clock.PaceBy(nullptr);
        if (worker) {
            // The thread has to end before its object is deleted, because the fixture owns the
            // worker and the thread still uses it until then.
            worker->PostThreadMessage(WM_QUIT, 0, 0);
            EXPECT_EQ(WaitForSingleObject(worker->m_hThread, testsupport::kThreadWaitMs), WAIT_OBJECT_0);
            delete worker;
            session.SetWorker(nullptr);
        }
        app.m_bShuttingDown = true;
        side.Connection().Stop();
        device.Stop();
        SetWindowMessageHooks(nullptr, nullptr);
    }

    // Plays the application's message loop on the test thread: it keeps what the tests check and
    // passes the rest on to the application.
    void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE)) {
            // Follows the latest message, so a later one with another wParam turns the flag off
            // again.
            if (msg.hwnd == &g_mainWindow && msg.message == WM_APP_CONNECTION)
                connected = msg.wParam == 1;
            else if (msg.message == WM_APP_DEVICE_EVENTS)
                session.DispatchDeviceEvents();
            else if (msg.message == WM_APP_WORKER)
                results.emplace_back(int(msg.wParam), int(msg.lParam));
            else if (msg.message == WM_APP_STATUS_TEXT) {
                // The message carries a pointer to the text, so the text is copied before the
                // dispatch hands that pointer on.
                lines.push_back(reinterpret_cast<CString*>(msg.lParam)->str());
                app.DispatchThreadMessage(msg);
            }
            else
                app.DispatchThreadMessage(msg);  // the session's database requests among them
        }
    }

    // Returns false when the time runs out. A condition that is never true makes it pump for the
    // whole time, which the tests use to collect late messages or to show that nothing arrives.
    bool WaitPosted(const std::function<bool()>& pred, int timeoutMs = testsupport::kThreadWaitMs)
    {
        return testsupport::PumpUntil([this] { Pump(); }, pred, timeoutMs);
    }

    // Registers are 16 bits wide and the settings are signed 32-bit values, so the sign is
    // extended: 0xFFFF reads as -1.
    int Word(int group, int reg) { return int(std::int16_t(device.RegisterWord(group, reg))); }
    // Reads the simulator's table directly, not through the protocol. Texts are stored there as
    // big-endian UTF-16; a missing register gives an empty string.
    std::string Text(int group, int reg)
    {
        std::string text;
        device.WithRegisters([&](sim::RegisterTable& table) {
            sim::RegisterValue value;
            if (table.Get(group, reg, value))
                text = CString::FromUtf16BE(value.data.data(), int(value.data.size())).str();
        });
        return text;
    }

    // Every settings register of the dome against a block, register by register.
    void ExpectDomeMatches(const DOME_SETTINGS_STRUCT& b, const char* what);

    // The protocol's waits run on virtual time that goes on only once the simulated dome has
    // answered (a loaded machine cannot make the link miss a reply and give up).
    testsupport::PacedClock clock;
    // Declared right after the clock and before everything that waits on it: members are destroyed
    // in reverse order, so the virtual time stays installed until the device side and the
    // simulator are gone.
    platform::ScopedClock scope{clock};
    QTemporaryDir dir;
    testsupport::CTestServices app;
    CDeviceSide side{testsupport::RigOptions(app)};
    CDeviceSession& session = side.Session();
    CConfigImage* image = &side.Image();
    sim::VexolDevice device;
    CDomeAdapter* adapter = nullptr;
    std::vector<std::string> lines;
    // One pair for each finished worker operation, in order of arrival: the operation number, then
    // 1 for success or 0 for failure.
    std::vector<std::pair<int, int>> results;
    CWorkerThread* worker = nullptr;
    bool connected = false;
};

// Ties a setting's name to its member, so that a register description, which carries just a name,
// can be matched to the field in the block.
struct PlainField
{
    const char* name;
    std::int32_t DOME_SETTINGS_STRUCT::*field;
};
// Makes the name and the member pointer from the same word, so the two cannot disagree.
#define F(Name) {#Name, &DOME_SETTINGS_STRUCT::Name}
// Holds the settings that are one plain number. Shutter, AlarmTrigger and the arrays with a value
// per alarm input are missing on purpose, since they map to registers in their own ways and are
// checked separately.
const PlainField kPlainFields[] = {
    F(WhiteBalance), F(GainControl), F(MaxGainLevel), F(Sharpness), F(SyncMode), F(LineLockDelay),
    F(NightMode), F(NightModeThreshold), F(NightModeColor), F(Stabilization), F(BackLightComp),
    F(AutoFocus), F(AutoIris), F(AutoIrisLevel), F(IrisSpeed), F(FocusSpeed), F(MaxZoomSpeed),
    F(DigitalZoom), F(ZoomPolarity), F(FocusPolarity), F(IrisPolarity), F(AutoPanSpeed), F(TourPeriod),
    F(PTZFixedSpeed), F(Inactivity), F(InactivityPeriod), F(Swivex), F(Tracker), F(TrackerCommunication),
    F(CameraHeight), F(TitleOSD), F(CameraOSD), F(Language), F(DisplayPosition), F(OSDBrightness),
    F(AlarmPeriod), F(AlarmTrackerPeriod), F(Password), F(Address), F(BaudRate),
};
#undef F

// Gives null for an unknown name, so the caller has to check before it uses the pointer.
std::int32_t DOME_SETTINGS_STRUCT::*fieldOf(const char* name)
{
    for (const PlainField& f : kPlainFields)
        if (std::strcmp(f.name, name) == 0)
            return f.field;
    return nullptr;
}

using AlarmArray = std::int32_t (DOME_SETTINGS_STRUCT::*)[dome::kAlarmInputs];
// Picks the array for an alarm register's name. The last return takes AlarmTrack and also any name
// not listed above it.
AlarmArray alarmArrayOf(const char* name)
{
    const std::string n = name;
    if (n == "AlarmInput") return &DOME_SETTINGS_STRUCT::AlarmInput;
    if (n == "AlarmGoto") return &DOME_SETTINGS_STRUCT::AlarmGoto;
    if (n == "AlarmOSD") return &DOME_SETTINGS_STRUCT::AlarmOSD;
    if (n == "AlarmTransmit") return &DOME_SETTINGS_STRUCT::AlarmTransmit;
    return &DOME_SETTINGS_STRUCT::AlarmTrack;
}

// Compares what the simulator really holds with the block, so an error made the same way in upload
// and download still shows. A failed ASSERT leaves only this function; the calling test goes on.
void ZephraRs232::ExpectDomeMatches(const DOME_SETTINGS_STRUCT& b, const char* what)
{
    for (int i = 0; i < kDomeRegisterCount; ++i) {
        const RegisterInfo& r = kDomeRegisters[i];
        auto field = fieldOf(r.name);
        ASSERT_NE(field, nullptr) << r.name;
        EXPECT_EQ(Word(r.group, r.reg), b.*field) << what << " " << r.name;
    }
    for (int k = 0; k < kDomeAlarmRegisterCount; ++k) {
        const DomeAlarmRegisterInfo& r = kDomeAlarmRegisters[k];
        // Each alarm input has its own run of 16 registers: input index 2 starts at 0x100 + 32 =
        // 0x120, and the offset selects the setting within it.
        for (int i = 0; i < dome::kAlarmInputs; ++i)
            EXPECT_EQ(Word(0xA0, 0x100 + 16 * i + r.offset), (b.*alarmArrayOf(r.name))[i]) << what << " " << r.name << i;
    }
    // The block packs the triggers into one number, one bit per input, while the dome has a
    // register for each. With 5, which is binary 101, registers 0x107 and 0x127 hold 1, and 0x117
    // and 0x137 hold 0.
    for (int i = 0; i < dome::kAlarmInputs; ++i)
        EXPECT_EQ(Word(0xA0, 0x107 + 16 * i), (b.AlarmTrigger >> i) & 1) << what << " trigger " << i;
    // The shutter takes two registers: when 0x110 holds 3 the setting is 0, whatever 0x111
    // contains; otherwise 0x111 holds the value.
    const int shutter = Word(0x40, 0x110) == 3 ? 0 : Word(0x40, 0x111);
    EXPECT_EQ(shutter, b.Shutter) << what;
}

TEST_F(ZephraRs232, FullUploadAndDownloadMatchRegisterByRegister)
{
    // Download: the dome's registers into the offline configuration.
    ASSERT_TRUE(CDomeTransfers(*image).DownloadDomeSettings(true, false));
    ExpectDomeMatches(image->DomeBlock(false), "download");
    // The comparison above would also pass if both sides were zero; this fixed value shows that
    // real register contents arrived.
    EXPECT_EQ(image->DomeBlock(false).Shutter, 100);

    // Upload: new values in every setting, shutter 0 among them.
    DOME_SETTINGS_STRUCT& b = image->DomeBlock(false);
    // Every setting gets a different number, so two swapped registers cannot go unnoticed: the 40
    // plain fields take 300 to 339 and the alarm arrays go on from 340.
    int v = 300;
    for (const PlainField& f : kPlainFields)
        b.*f.field = v++;
    for (int k = 0; k < kDomeAlarmRegisterCount; ++k)
        for (int i = 0; i < dome::kAlarmInputs; ++i)
            (b.*alarmArrayOf(kDomeAlarmRegisters[k].name))[i] = v++;
    // Sets bits 0 and 2, a pattern that mixes triggers that are on with triggers that are off.
    b.AlarmTrigger = 5;
    b.Shutter = 0;
    device.ClearRecords();
    ASSERT_TRUE(CDomeTransfers(*image).UploadDomeSettings(true));
    // A read's reply comes after those of every write before it.
    int ignored = 0;
    ASSERT_TRUE(adapter->ReadRegister(0x002, 0x20, &ignored));
    ExpectDomeMatches(b, "upload");
    EXPECT_EQ(Word(0x40, 0x110), 3);
    // For shutter 0 only the mode register is written; the value register must stay untouched.
    EXPECT_EQ(device.ExecutedCount(0x40, 0x111), 0);

    // And back: a download of what was uploaded gives the same block.
    const DOME_SETTINGS_STRUCT uploaded = b;
    // b refers to the image's own block, so after this the values can only come back through the
    // download.
    std::memset(&b, 0, sizeof b);
    ASSERT_TRUE(CDomeTransfers(*image).DownloadDomeSettings(true, false));
    for (const PlainField& f : kPlainFields)
        EXPECT_EQ(b.*f.field, uploaded.*f.field) << f.name;
    EXPECT_EQ(std::memcmp(b.AlarmInput, uploaded.AlarmInput, sizeof b.AlarmInput * 5), 0);
    EXPECT_EQ(b.AlarmTrigger, 5);
    EXPECT_EQ(b.Shutter, 0);

    WaitPosted([] { return false; }, 50);
    int failed = 0;
    for (const std::string& line : lines)
        failed += line.find("failed") != std::string::npos;
    EXPECT_EQ(failed, 0);
}

TEST_F(ZephraRs232, ScenesAndSectorsBothWays)
{
    ASSERT_TRUE(CDomeTransfers(*image).DownloadDomeScenes(true));
    // Titles count from 1 and indexes from 0, so index 98 is scene 99.
    EXPECT_STREQ(image->DomeBlock(false).SceneTitle[98], "Scene 99");
    EXPECT_EQ(image->DomeBlock(false).SceneInTour[3], 1);

    // The literal is split because d is a hex digit and would otherwise become part of the \xFC
    // escape.
    std::strcpy(image->DomeBlock(false).SceneTitle[5], "Tor S\xFC" "d");  // the image holds the code page's bytes
    // Selects this one title for the upload. Title registers lie 16 apart from 0x2002 on, so index
    // 5 is 0x2002 + 0x50 = 0x2052.
    image->Offline().Select[dome::ElSceneTitle + 5] = 1;
    device.ClearRecords();
    ASSERT_TRUE(CDomeTransfers(*image).UploadDomeScenes(false));
    // The title goes out without awaiting the dome's answer.
    ASSERT_TRUE(device.WaitUntil([&] { return device.ExecutedCount(0x60, 0x2052) == 1; }));
    EXPECT_EQ(Text(0x60, 0x2052), "Tor Süd");  // the dome holds the characters
    // After the upload the online block holds the new title as well.
    EXPECT_STREQ(image->DomeBlock(true).SceneTitle[5], "Tor S\xFC" "d");

    ASSERT_TRUE(CDomeTransfers(*image).DownloadDomeSectors(true));
    EXPECT_STREQ(image->DomeBlock(false).SectorTitle[15], "Sector 16");
    EXPECT_EQ(image->DomeBlock(false).SectorBlanking[15], 1);
}

TEST_F(ZephraRs232, WorkerRunsTheDomeOperations)
{
    worker = new CWorkerThread(&session, image);
    // Keeps the object alive after its thread ends, because TearDown still waits on the handle and
    // deletes the worker itself.
    worker->m_bAutoDelete = FALSE;
    ASSERT_TRUE(worker->CreateThread());
    session.SetWorker(worker);

    // Operation 5: download scenes, all of them, into the block of the current (offline) view.
    worker->PostThreadMessage(WM_APP_WORKER, 5, 1);
    // The wait has to pump: besides the result, it serves requests that the worker's operation may
    // send to the application thread.
    ASSERT_TRUE(WaitPosted([&] { return results.size() == 1; }));
    EXPECT_EQ(results[0], std::make_pair(5, 1));
    EXPECT_STREQ(image->DomeBlock(false).SceneTitle[10], "Scene 11");

    // Operation 2: the full download through the image's family dispatch.
    worker->PostThreadMessage(WM_APP_WORKER, 2, 1);
    ASSERT_TRUE(WaitPosted([&] { return results.size() == 2; }));
    EXPECT_EQ(results[1], std::make_pair(2, 1));
    EXPECT_EQ(image->DomeBlock(false).CameraHeight, 20);
    EXPECT_EQ(image->m_bLoaded, 1);

    // A Tarn dome's scene operation belongs to the Tarn binding: the Zephra scenes stay untouched.
    static std::atomic<int> tarnCalls{0};
    // A static keeps its count when the test is repeated in the same process, so it starts from
    // zero here.
    tarnCalls = 0;
    SetTarnSceneOperation(image->Registry(), 4, [](const CWorkerThread::Context&) {
        ++tarnCalls;
        return false;
    });
    // Only the online type changes and the offline one stays 1, yet the operation goes to the Tarn
    // handler.
    session.Identity(true).deviceType = 3;
    device.ClearRecords();
    worker->PostThreadMessage(WM_APP_WORKER, 4, 1);
    ASSERT_TRUE(WaitPosted([&] { return results.size() == 3; }));
    SetTarnSceneOperation(image->Registry(), 4, nullptr);
    EXPECT_EQ(tarnCalls.load(), 1);
    // The handler's false comes back as result 0.
    EXPECT_EQ(results[2], std::make_pair(4, 0));
    // 0x2002 is the title of the first scene, so a Zephra upload of the scenes would be seen here.
    EXPECT_EQ(device.ExecutedCount(0x60, 0x2002), 0);
}

// Runs the same setup with the link log switched on.
class ZephraRs232Logged : public ZephraRs232
{
protected:
    bool LinkLog() const override { return true; }
};

TEST_F(ZephraRs232Logged, ThePasswordNeverShowsInTheLinkLog)
{
    // 4711 = 0x1267, 8150 = 0x1FD6.
    ASSERT_TRUE(CDomeSteps(*image).UploadDomePassword(8150));
    int value = 0;
    ASSERT_TRUE(CDomeSteps(*image).DownloadDomePassword(value));
    EXPECT_EQ(value, 8150);
    ASSERT_TRUE(CDomeSteps(*image).UploadDomeAddress(0x1267));  // the same bytes in another register do show
    // Ends the transport before its log file is read. TearDown calls Stop once more.
    side.Connection().Stop();

    CStdioFile log;
    ASSERT_TRUE(log.Open(platform::StatePath(CZentaThreadRS232::kLogFileName), CFile::modeRead | CFile::typeText));
    std::string text;
    CString line;
    int hidden = 0;
    while (log.ReadString(line)) {
        text += line.str() + "\n";
        // Find gives -1 when the text is absent, so the comparison adds 1 for each line with the
        // masked data bytes.
        hidden += line.Find("01 60 02 ** **") >= 0;
    }
    EXPECT_EQ(text.find("1f d6"), std::string::npos) << text;
    // Shows that the log does print data bytes in this form, without which the absence checked
    // above would prove nothing.
    EXPECT_NE(text.find("12 67"), std::string::npos);
    EXPECT_GE(hidden, 2);  // the write and the reply to the read
    WaitPosted([] { return false; }, 50);
    // Status lines would show the number in decimal, so they are searched for the digits rather
    // than for hex bytes.
    for (const std::string& status : lines)
        EXPECT_EQ(status.find("8150"), std::string::npos) << status;
}

TEST_F(ZephraRs232, AlarmMessageOfTheDomeReachesTheOnlineBlock)
{
    // Register 0x110 is 0x100 + 16 * 1, the second alarm input: index 1 in the block and Alarm2 in
    // the status line.
    device.SendEvent(0xA0, sim::ZephraDome::Event(0x110, 1));
    ASSERT_TRUE(WaitPosted([&] { return image->DomeBlock(true).AlarmState[1] == 1; }));
    // The status line travels as a message of its own and may come after the block has changed, so
    // it gets its own wait.
    ASSERT_TRUE(WaitPosted([&] { return !lines.empty(); }));
    EXPECT_EQ(lines[0], "Alarm2: On");
}

} // namespace

TEST_F(ZephraRs232, TheCommandFacadeDrivesTheDome)
{
    // The facade routes by the online device type (1): every command reaches the dome adapter.
    CDeviceControl& control = session.Control();
    device.ClearRecords();
    control.SendPanTiltSpeed(0x010203);
    control.SendMotionCommand(0x0004);
    control.SendLensCommand(0x0101, 1); // focus
    control.SendLensCommand(0x0202, 2); // zoom
    control.SendLensCommand(0x0303, 3); // iris
    control.SendAuxCommand(1, 5);
    ASSERT_TRUE(device.WaitUntil([&] { return device.ExecutedCount(0x20, CDomeAdapter::kRegAux) >= 1; }));
    // The waits accept more than the expected count and the checks below demand the exact one, so
    // a command sent twice is caught as well.
    ASSERT_TRUE(device.WaitUntil([&] { return device.ExecutedCount(0x60, CDomeAdapter::kRegMotion) >= 3; }));
    EXPECT_EQ(device.ExecutedCount(0x60, CDomeAdapter::kRegMotion), 3) << "pan/tilt, motion and zoom";
    EXPECT_EQ(device.ExecutedCount(0x40, CDomeAdapter::kRegFocus), 1);
    EXPECT_EQ(device.ExecutedCount(0x40, CDomeAdapter::kRegIris), 1);
    EXPECT_EQ(device.ExecutedCount(0x20, CDomeAdapter::kRegAux), 1);

    // Another online type takes the commands elsewhere: the dome hears nothing of them.
    session.Identity(true).deviceType = 4;
    device.ClearRecords();
    control.SendPanTiltSpeed(0x010203);
    control.SendLensCommand(0x0101, 1);
    // Silence cannot be awaited, so a stray command gets 100 ms to arrive before the counts are
    // read.
    WaitPosted([] { return false; }, 100);
    EXPECT_EQ(device.ExecutedCount(0x60, CDomeAdapter::kRegMotion), 0);
    EXPECT_EQ(device.ExecutedCount(0x40, CDomeAdapter::kRegFocus), 0);
}
