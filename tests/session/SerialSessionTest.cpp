// The device session end to end over RS-232: the real transport thread talks through a
// pseudo-terminal to the simulated device, which identifies as one family; the session connects,
// identifies it and binds its configuration table in a model database.
#include "adapters/CameraAdapter.h"
#include "device-link/Connection.h"
#include "tests/support/TestServices.h"
#include "device-link/MessageQueue.h"
#include "device-link/VimcoCommThread.h"
#include "device-link/ZentaThreadRS232.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "session/DeviceSession.h"
#include "tests/sim/SimIdentity.h"
#include "tests/support/ModelDatabase.h"
#include "tests/support/PacedClock.h"
#include "tests/support/WaitFor.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>

namespace {

int g_mainWindow;
DWORD g_appThread;
DWORD lookupWindowThread(void* hwnd) { return hwnd == &g_mainWindow ? g_appThread : 0; }
LRESULT dispatchNothing(const MSG&) { return 0; }

const char* const kModels = R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
INSERT INTO Model VALUES ('a', 'Tarn', 'DeZ_36DN', '4.5', 'T45', 0, 1);
INSERT INTO Model VALUES ('b', 'Tarn', 'DeZ_36DN', '4.51', 'T451', 0, 1);
INSERT INTO Model VALUES ('c', 'Tarn', 'DeZ_36DN', '4.51.00.03', 'TOther', 0, 1);
INSERT INTO Model VALUES ('d', 'Tarn', 'Tn_36DN', '', 'TMid', 0, 1);
INSERT INTO Model VALUES ('e', 'Vantor', 'KRM0335', '', 'TCam', 0, 1);
INSERT INTO Model VALUES ('f', 'Dome', 'O''Neil', '', 'TQuote', 0, 1);
CREATE TABLE T45 (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
CREATE TABLE T451 (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO T451 VALUES ('Prepositions', 99, 1, 99, 0);
CREATE TABLE TOther (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
CREATE TABLE TMid (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
CREATE TABLE TCam (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO TCam VALUES ('ALCLevel', 3, 1, 7, 0);
CREATE TABLE TQuote (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
)";

class SerialSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_appThread = app.m_nThreadID;
        SetWindowMessageHooks(lookupWindowThread, dispatchNothing);
        platform::WriteProfileInt("Init", "Logging", 0);
        app.SetConnectionMode(IConnectionSettings::kModeSerial);
        app.m_hMainWnd = &g_mainWindow;

        const CString path = testsupport::WriteModelDatabase(dir, kModels);
        session.SetDatabasePath(path);
    }
    void TearDown() override
    {
        clock.PaceBy(nullptr);
        app.m_bShuttingDown = true;
        session.Connection().Stop();
        device.Stop();
        SetWindowMessageHooks(nullptr, nullptr);
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE))
            if (msg.message == WM_APP_STATUS_TEXT)
                app.DispatchThreadMessage(msg);
    }

    // Starts the device as the family and the transport, and waits until the link is up.
    bool Start(const char* family)
    {
        sim::SetIdentity(device, sim::ProfileOf(family));
        std::string error;
        if (!device.Start("vantor", &error)) {
            ADD_FAILURE() << error;
            return false;
        }
        return StartTransport();
    }

    // Starts the transport to the running device and waits until the link is up. The program's
    // clock then runs only while the device has nothing left to do, so a loaded machine cannot
    // make the link miss a reply and give up.
    bool StartTransport()
    {
        app.SetComPort(device.PortName());
        session.Connection().SetBaudRate(9600);
        const long long hostBytes = session.Connection().SerialLink().BytesWritten();
        session.Connection().Start(app.GetConnectionMode());
        clock.PaceBy(testsupport::SerialLinkSettled(device, session.Connection(), session.GetMessageQueue(), hostBytes));
        return device.WaitUntil([&] { return session.Connection().IsConnected(); });
    }

    testsupport::PacedClock clock;
    platform::ScopedClock scope{clock};
    QTemporaryDir dir;
    testsupport::CTestServices app;
    CDeviceSession session{app.Services()};
    sim::VexolDevice device;
};

} // namespace

TEST_F(SerialSession, ConnectIdentifiesATarnDomeAndBindsTheLongestFirmwarePrefix)
{
    sim::IdentityProfile dome = sim::ProfileOf("tarn-dez");
    dome.firmware = 0x04330002; // 4.51.00.02
    sim::SetIdentity(device, dome);
    std::string error;
    ASSERT_TRUE(device.Start("vantor", &error)) << error;
    ASSERT_TRUE(StartTransport());

    ASSERT_TRUE(session.Connect());
    EXPECT_EQ(session.GetOnlineDeviceType(), 3);
    EXPECT_EQ(session.GetOnlineVideoType(), 1);
    EXPECT_EQ(session.GetOnlineModel(), "DeZ_36DN") << "the dome serves group 0x80";
    EXPECT_EQ(session.GetOnlineFirmware(), "4.51.00.02");
    EXPECT_EQ(session.GetOnlineMacAddress(), "00-1B-2C-3D-4E-5F");
    EXPECT_TRUE(session.IsServerAvailable(0x80, true));
    // Over the serial link the identification first selects the dome's main component and
    // writes the link's device address.
    EXPECT_GE(device.ExecutedCount(0x20, 0x187), 1);
    EXPECT_GE(device.ExecutedCount(0x20, 0x1D3), 1);

    session.FindModel(true);
    EXPECT_EQ(session.GetConfigTableName(), "T451");
    ConfigEntry entry;
    ASSERT_TRUE(session.GetConfigEntry("Prepositions", entry));
    EXPECT_EQ(entry.MaximumValue, 99);

    // A model code with a quote in the offline identity neither fails nor changes the query.
    session.Identity(false).deviceType = 1;
    session.Identity(false).model = "O'Neil";
    session.FindModel(false);
    EXPECT_EQ(session.GetConfigTableName(), "TQuote");
    session.Identity(false).model = "O'Neil' OR ''='";
    session.FindModel(false);
    EXPECT_TRUE(session.GetConfigTableName().IsEmpty());
}

TEST_F(SerialSession, ADomeWithoutTheMotionGroupIsTheMidSeriesAndACameraItsOwnModel)
{
    ASSERT_TRUE(Start("tarn-tn"));
    ASSERT_TRUE(session.Connect());
    EXPECT_EQ(session.GetOnlineModel(), "Tn_36DN");
    session.FindModel(true);
    EXPECT_EQ(session.GetConfigTableName(), "TMid");

    // The same link, now a camera in front of it.
    sim::SetIdentity(device, sim::ProfileOf("vantor-pal"));
    ASSERT_TRUE(session.Connect());
    EXPECT_EQ(session.GetOnlineDeviceType(), 2);
    EXPECT_EQ(session.GetOnlineModel(), "KRM0335");
    EXPECT_EQ(session.GetOnlineFirmware(), "1.07");
    session.FindModel(true);
    EXPECT_EQ(session.GetConfigTableName(), "TCam");
    ConfigEntry entry;
    ASSERT_TRUE(session.GetConfigEntry("alclevel", entry));
    EXPECT_EQ(entry.DefaultValue, 3);
}

TEST_F(SerialSession, ACameraThatRefusesTheTarnComponentSelectionIsIdentifiedAllTheSame)
{
    // Before the device is known, the serial identification selects a Tarn dome's main
    // component, whatever answers: a Plexa or a Quarn refuses it (error 1), which costs nothing.
    struct Case
    {
        const char* family;
        int type;
    };
    auto refused = std::make_shared<std::atomic<int>>(0);
    bool started = false;
    for (const Case& c : {Case{"plexa", 8}, Case{"quarn", 9}}) {
        SCOPED_TRACE(c.family);
        auto profile = std::make_shared<const sim::IdentityProfile>(sim::ProfileOf(c.family));
        device.SetResponder([profile, refused](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
            if (group == 0x20 && length >= 3 && ((message[0] << 8) | message[1]) == 0x187 && message[2] == 0x02) {
                ++*refused;
                reply = sim::ErrorReply(0x187, 1);
                return true;
            }
            return sim::AnswerIdentity(*profile, group, message, length, reply);
        });
        if (!started) {
            std::string error;
            ASSERT_TRUE(device.Start("vantor", &error)) << error;
            ASSERT_TRUE(StartTransport());
            started = true;
        }
        const int before = *refused;
        ASSERT_TRUE(session.Connect());
        EXPECT_EQ(session.GetOnlineDeviceType(), c.type);
        EXPECT_EQ(*refused, before + 1) << "the selection was sent once and refused";
    }
}

TEST_F(SerialSession, IdentificationHoldsThroughAnXoffAndItsXon)
{
    platform::WriteProfileInt("Init", "Logging", 1);
    ASSERT_TRUE(Start("tarn-dez"));
    // The dome holds the link behind an XOFF before one of the identification's replies and
    // repeats that reply while the host, held, cannot acknowledge it; its XON comes a second later.
    for (int hold : {1000, 200}) {
        ASSERT_TRUE(device.InjectFault("xoff-before-reply", hold));
        ASSERT_TRUE(session.Connect()) << "hold " << hold;
        EXPECT_EQ(session.GetOnlineDeviceType(), 3) << "hold " << hold;
        EXPECT_EQ(session.GetOnlineModel(), "DeZ_36DN") << "hold " << hold;
        EXPECT_EQ(session.GetOnlineFirmware(), "2.01.10.05") << "hold " << hold;
        EXPECT_EQ(session.GetOnlineMacAddress(), "00-1B-2C-3D-4E-5F") << "hold " << hold;
        EXPECT_TRUE(session.Connection().IsConnected()) << "hold " << hold;
    }
    QFile log(platform::StatePath(CZentaThreadRS232::kLogFileName).ToQString());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("] XOFF Character Received\r\n"));
    EXPECT_TRUE(text.contains("] XON Character Received\r\n"));
    EXPECT_FALSE(text.contains("XOFF received - Time out")) << "the hold ended with its XON";
    platform::WriteProfileInt("Init", "Logging", 0);
}

TEST_F(SerialSession, ADeviceInItsBootLoaderConnectsWithoutTheModelReads)
{
    ASSERT_TRUE(Start("bootloader"));
    device.ClearRecords();
    ASSERT_TRUE(session.Connect());
    EXPECT_TRUE(session.IsBootloaderMode());
    EXPECT_EQ(device.ExecutedCount(0x20, 0x110), 0);
}

namespace {
// The main dialog as the camera adapter sees it: it exists and keeps the status lines.
class DialogSink : public ICameraEventSink
{
public:
    bool MainDialogExists() override { return true; }
    int OnlineCurrentMode() override { return 0; }
    void SelectControlPage() override {}
    void AddStatusLine(const CString& line) override { lines.push_back(line); }
    void ShowMotionState(bool) override {}
    void ShowAlarmState(bool on) override { alarm = on; }
    void ResetCameraPageValue() override {}
    std::vector<CString> lines;
    bool alarm = false;
};
} // namespace

TEST_F(SerialSession, AnAlarmEventOfTheCameraReachesTheStatusLog)
{
    ASSERT_TRUE(Start("vantor-pal"));
    ASSERT_TRUE(session.Connect());
    DialogSink sink;
    auto camera = std::make_unique<CCameraAdapter>(session.GetMessageQueue());
    camera->SetEventSink(&sink);
    session.SetFamilyAdapter(CDeviceSession::kFamilyCamera, std::move(camera));

    // Alarm input (register 0x100 of group 0xA0) active, sent by the device on its own.
    device.SendEvent(0xA0, {0x01, 0x00, 0x70, 0x00, 0x01});
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::kThreadWaitMs);
    while (sink.lines.empty() && std::chrono::steady_clock::now() < end) {
        if (!app.PumpPending())
            WaitForThreadMessage(20);
    }
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_GE(sink.lines[0].Find("External alarm is detected."), 0);
    EXPECT_TRUE(sink.alarm);
    session.SetFamilyAdapter(CDeviceSession::kFamilyCamera, nullptr);
}
