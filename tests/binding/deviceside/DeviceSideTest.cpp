// The device side as the program builds it (CDeviceSide), end to end over RS-232: the real
// transport thread talks through a pseudo-terminal to the simulated device. A connection fills the
// online image, binds the model row, sets the online defaults and starts the first download by
// itself; a new device keeps nothing of the one before; the side builds again in one process.
#include "adapters/DeviceControl.h"
#include "device-link/Connection.h"
#include "adapters/DomeAdapter.h"
#include "tests/support/TestServices.h"
#include "binding/DeviceBindings.h"
#include "device-link/MessageQueue.h"
#include "device-link/VimcoCommThread.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "session/WorkerThread.h"
#include "tests/sim/SimIdentity.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/ModelDatabase.h"
#include "tests/support/PacedClock.h"
#include "tests/support/PumpUntil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

int g_mainWindow;
DWORD g_appThread;
DWORD lookupWindowThread(void* hwnd) { return hwnd == &g_mainWindow ? g_appThread : 0; }
LRESULT dispatchNothing(const MSG&) { return 0; }

const char* const kModels = R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
INSERT INTO Model VALUES ('quarn', 'Vantor', 'Vantor WDR KRM0498', '', 'TQuarn', 0, 1);
INSERT INTO Model VALUES ('pal', 'Vantor', 'KRM0335', '', 'TCam', 0, 1);
INSERT INTO Model VALUES ('dome', 'Dome', 'KRM093X', '', 'TDome', 0, 1);
INSERT INTO Model VALUES ('holm', 'HolmZ41', 'Holm_Z41_36X_E', '', 'THolm', 0, 1);
CREATE TABLE TQuarn (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO TQuarn VALUES ('Heater', 1, 1, 1, 0);
CREATE TABLE TCam (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
CREATE TABLE TDome (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
CREATE TABLE THolm (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
)";

CDeviceSide::Options SideOptions(testsupport::CTestServices& app, const CString& database)
{
    CDeviceSide::Options options = testsupport::RigOptions(app, true);
    options.databasePath = database;
    return options;
}

class DeviceSideTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_appThread = app.m_nThreadID;
        SetWindowMessageHooks(lookupWindowThread, dispatchNothing);
        platform::WriteProfileInt("Init", "Logging", 0);
        platform::WriteProfileInt("Init", "MsgSettings", 0);
        app.SetConnectionMode(IConnectionSettings::kModeSerial);
        app.m_hMainWnd = &g_mainWindow;
        database = testsupport::WriteModelDatabase(dir, kModels);
        side = std::make_unique<CDeviceSide>(SideOptions(app, database));
        WatchResults();
    }

    void TearDown() override
    {
        clock.PaceBy(nullptr);
        app.m_bShuttingDown = true;
        side->Connection().Stop();
        side.reset();
        device.Stop();
        app.ClearRecordedMessageDialogs();
        SetWindowMessageHooks(nullptr, nullptr);
        Pump();
    }

    // Keeps the worker results the application thread receives and hands them on to the session.
    void WatchResults()
    {
        app.OnThreadMessage(WM_APP_WORKER, [this](WPARAM op, LPARAM result) {
            results.emplace_back(int(op), int(result));
            side->Session().OnWorkerResult(int(op), int(result));
        });
    }

    bool StartDevice(const char* table)
    {
        std::string error;
        if (!device.Start(table, &error)) {
            ADD_FAILURE() << error;
            return false;
        }
        app.SetComPort(device.PortName());
        side->Connection().SetBaudRate(9600);
        const long long hostBytes = side->Connection().SerialLink().BytesWritten();
        side->Connection().Start(app.GetConnectionMode());
        // Virtual time goes on only once the device has answered and no request waits for the
        // transport. The side (and its queue) may be built again: the pacing is set anew with
        // each start and dropped before the side goes.
        clock.PaceBy(testsupport::SerialLinkSettled(device, side->Connection(), side->Session().GetMessageQueue(), hostBytes));
        // A camera that outlived the side before still counts that side's frames: the new link's
        // synchronisation goes out again under its next number once 200 ms of the clock have
        // passed without an answer, so the wait moves the time on as a waiting thread would.
        return device.WaitUntil([&] {
            if (side->Connection().IsConnected())
                return true;
            Sleep(10);
            return false;
        });
    }

    void Pump()
    {
        while (app.PumpPending()) {
        }
    }

    // Pumps the application thread (which serves the worker's database requests) until the
    // worker reported count results.
    bool WaitForResults(std::size_t count)
    {
        return testsupport::PumpUntil([this] { Pump(); }, [&] { return results.size() >= count; });
    }

    int Register(int group, int reg)
    {
        int word = -1;
        device.WithRegisters([&](sim::RegisterTable& t) { word = t.Word(group, reg); });
        return word < 0 ? word : int(std::int16_t(word));
    }

    testsupport::PacedClock clock;
    platform::ScopedClock scope{clock};
    QTemporaryDir dir;
    CString database;
    testsupport::CTestServices app;
    std::unique_ptr<CDeviceSide> side;
    sim::VexolDevice device;
    std::vector<std::pair<int, int>> results;
};

} // namespace

TEST_F(DeviceSideTest, AConnectionFillsTheOnlineImageAndTheFirstDownloadStartsByItself)
{
    // Values that no default has, so the download is seen to have brought them.
    ASSERT_TRUE(StartDevice("fixedcam"));
    device.WithRegisters([](sim::RegisterTable& t) {
        t.Set(0x20, 0x100, sim::RegisterValue::FromWord(0x0910, true)); // a WDR KRM0498
        t.Set(0x40, 0x1A0, sim::RegisterValue::FromWord(2));             // Synchronization
        t.Set(0x40, 0x1A1, sim::RegisterValue::FromWord(77));            // VerticalPhase
    });
    CDeviceSession& session = side->Session();
    CConfigImage& image = side->Image();

    ASSERT_TRUE(session.Connect());
    const ONLINE_IDENTITY& id = image.Online().Identity;
    EXPECT_EQ(id.DeviceType, 9);
    EXPECT_EQ(id.ConnectionState, 1);
    EXPECT_STREQ(id.Firmware, "9.00");
    EXPECT_STREQ(id.Serial, "20091234");
    EXPECT_STREQ(id.MacAddress, "00-1A-2B-3C-4D-60");
    EXPECT_STREQ(id.Model, "Vantor WDR KRM0498");
    // The session answers from the same place.
    EXPECT_EQ(session.GetOnlineModel(), CString(id.Model));
    EXPECT_EQ(session.GetOnlineSerial(), "20091234");
    // A fixed camera reports no register groups: the list stays empty.
    EXPECT_EQ(image.m_serverLists[0].Count, 0);
    EXPECT_EQ(session.GetConfigTableName(), "TQuarn") << id.Model;

    // The first download runs on the worker without anybody asking for it.
    ASSERT_TRUE(WaitForResults(1));
    EXPECT_EQ(results[0], std::make_pair(int(CWorkerThread::kOpReload), 1));
    EXPECT_FALSE(image.m_bDownloadPending);
    const CAMERA_SETTINGS_STRUCT& online = image.SettingsArea(true).Camera;
    EXPECT_EQ(online.Synchronization, Register(0x40, 0x1A0));
    EXPECT_EQ(online.VerticalPhase, Register(0x40, 0x1A1));
    EXPECT_EQ(online.Heater, Register(0x40, 0x230));
    EXPECT_EQ(online.Synchronization, 2);
    EXPECT_EQ(online.VerticalPhase, 77);
    // The result reached the main dialog as its operation notice.
    EXPECT_TRUE(image.m_bLoaded);
}

TEST_F(DeviceSideTest, ANewDeviceKeepsNothingOfTheOneBefore)
{
    struct Case
    {
        const char* name;
        sim::IdentityProfile first;
        sim::IdentityProfile second;
        int secondType;
        const char* secondModel;
        bool bootLoader;
    };
    sim::IdentityProfile unknownDome = sim::ProfileOf("zephra");
    unknownDome.hardwareCode = 0x7F10; // no family knows it
    sim::IdentityProfile unknownTarn = sim::ProfileOf("holm-z41");
    unknownTarn.productCode = 0x1170; // not among the Holm Z41 products
    const Case cases[] = {
        {"unknown device after a Zephra dome", sim::ProfileOf("zephra"), unknownDome, 0, "Unknown", false},
        {"unknown product after a Holm dome", sim::ProfileOf("holm-z41"), unknownTarn, 17, "", false},
        {"boot loader after a fixed camera", sim::ProfileOf("vantor-pal"), sim::ProfileOf("bootloader"), 3, "", true},
    };
    bool started = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDeviceSession& session = side->Session();
        CConfigImage& image = side->Image();
        sim::SetIdentity(device, c.first);
        if (!started) {
            ASSERT_TRUE(StartDevice("vantor"));
            started = true;
        }
        ASSERT_TRUE(session.Connect());
        ASSERT_FALSE(session.GetConfigTableName().IsEmpty()) << "the first device has its model row";
        ASSERT_FALSE(CString(image.Online().Identity.Firmware).IsEmpty());
        ASSERT_TRUE(WaitForResults(results.size() + 1)) << "the first device's download";
        // As if its download were still due.
        image.m_bDownloadPending = 1;

        sim::SetIdentity(device, c.second);
        const std::size_t before = results.size();
        ASSERT_TRUE(session.Connect());
        const ONLINE_IDENTITY& id = image.Online().Identity;
        EXPECT_EQ(id.DeviceType, c.secondType);
        EXPECT_STREQ(id.Model, c.secondModel);
        EXPECT_EQ(session.IsBootloaderMode(), c.bootLoader);
        EXPECT_TRUE(session.GetConfigTableName().IsEmpty()) << "no model row of the device before";
        if (c.bootLoader) {
            EXPECT_STREQ(id.Firmware, "");
            EXPECT_STREQ(id.MacAddress, "");
            EXPECT_FALSE(image.m_bDownloadPending) << "the download of the device before is not due";
        }
        if (c.secondType != 17)
            EXPECT_EQ(image.m_serverLists[0].Count, 0);
        // The download the connection started (none in the boot loader) ends before the next case.
        if (!c.bootLoader)
            ASSERT_TRUE(WaitForResults(before + 1));
    }
}

TEST_F(DeviceSideTest, TheModelFlagUpdatesChangeWhatTheStepsRead)
{
    CDeviceSession& session = side->Session();
    CConfigImage& image = side->Image();
    session.Identity(true).deviceType = 2;
    session.Identity(true).model = "KRM0335"; // first series
    session.SetCurrentViewOnline(true);
    session.UpdateCameraModelFlags();
    EXPECT_EQ(image.m_bindingFlags[CConfigImage::PlatformCameraFlag], 0);
    EXPECT_EQ(image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag], 1);
    session.Identity(true).model = "KRM0495"; // platform camera
    session.UpdateCameraModelFlags();
    EXPECT_EQ(image.m_bindingFlags[CConfigImage::PlatformCameraFlag], 1);
    EXPECT_EQ(image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag], 0);
    session.Identity(true).deviceType = 4;
    session.Identity(true).model = "KRM148X";
    session.UpdateCalyxModelFlags();
    EXPECT_EQ(image.m_bindingFlags[CConfigImage::CalyxFirstSeriesFlag], 0);
    EXPECT_EQ(image.m_bindingFlags[CConfigImage::CalyxWdrFlag], 1);
    session.Identity(true).deviceType = 5;
    session.Identity(true).model = "KPX-2D10";
    session.UpdateTravModelFlags();
    EXPECT_EQ(image.m_bindingFlags[CConfigImage::PlatformCameraFlag], 1);
    EXPECT_EQ(image.m_bindingFlags[CConfigImage::FirstSeriesCameraFlag], 0);
}

TEST_F(DeviceSideTest, TheSideBuildsAgainAndASecondDeviceNeedsNoNewProcess)
{
    ASSERT_TRUE(StartDevice("fixedcam"));
    device.WithRegisters([](sim::RegisterTable& t) { t.Set(0x20, 0x100, sim::RegisterValue::FromWord(0x0910, true)); });
    ASSERT_TRUE(side->Session().Connect());
    ASSERT_TRUE(WaitForResults(1));
    const CString firstModel = side->Session().GetOnlineModel();

    // Down in reverse (the transport first: it uses the side's queue), and built again for
    // another device on the same link.
    clock.PaceBy(nullptr);
    side->Connection().Stop();
    device.Stop();
    side.reset();
    EXPECT_EQ(app.m_pWorkerThread, nullptr);
    EXPECT_EQ(app.m_pQueue, nullptr);
    side = std::make_unique<CDeviceSide>(SideOptions(app, database));
    WatchResults();
    results.clear();
    EXPECT_EQ(app.m_pQueue, side->Session().GetMessageQueue());
    EXPECT_EQ(side->Session().GetOnlineDeviceType(), 0) << "a new side starts without a device";
    ASSERT_TRUE(StartDevice("fixedcam"));
    device.WithRegisters([](sim::RegisterTable& t) { t.Set(0x20, 0x100, sim::RegisterValue::FromWord(0x0910, true)); });

    ASSERT_TRUE(side->Session().Connect());
    EXPECT_EQ(side->Session().GetOnlineModel(), firstModel);
    ASSERT_TRUE(WaitForResults(1));
    EXPECT_EQ(results[0].second, 1);
}

TEST_F(DeviceSideTest, TheHolmIlluminatorChoosesTheDisplayName)
{
    CDeviceSession& session = side->Session();
    session.Identity(true).deviceType = 17;
    struct Case
    {
        const char* model;
        int illuminator;
        const char* name;
    };
    const Case cases[] = {
        {"Holm_Z41_36X_E", 2, "Holm Z41 36x IR"}, {"Holm_Z41_36X_E", 1, "Holm Z41 36x"},
        {"Holm_Z41_28X_E", 2, "Holm Z41 28x IR"}, {"Holm_Z41_28X_E", 1, "Holm Z41 28x"},
        {"Holm_Z41_36X_EP", 2, "Holm Z41 36x P"}, {"KRM093X", 2, "Zephra 930"},
        {"NO-SUCH-CODE", 1, "NO-SUCH-CODE"},
    };
    for (const Case& c : cases) {
        side->Image().SettingsArea(true).Tarn.IlluminatorSetup = c.illuminator;
        EXPECT_EQ(session.GetModelDisplayName(c.model, true), c.name) << c.model << " " << c.illuminator;
    }
    // The offline block decides for the offline identity.
    session.Identity(false).deviceType = 17;
    side->Image().SettingsArea(false).Tarn.IlluminatorSetup = 1;
    EXPECT_EQ(session.GetModelDisplayName("Holm_Z41_36X_E", false), "Holm Z41 36x");
}

TEST_F(DeviceSideTest, ReadDeviceSerialWantsABuffer)
{
    EXPECT_FALSE(side->Image().ReadDeviceSerial(nullptr, 20));
    char buffer[4] = "old";
    EXPECT_FALSE(side->Image().ReadDeviceSerial(buffer, 0));
    // No device answers: the buffer keeps what it had.
    EXPECT_FALSE(side->Image().ReadDeviceSerial(buffer, int(sizeof buffer)));
    EXPECT_STREQ(buffer, "old");
}

namespace {
class FakeMainDialog : public IMainDialogLink
{
public:
    bool IsReady() const override { return ready; }
    void BeginDownload(int reload, int quiet, int all) override { downloads.push_back({reload, quiet, all}); }
    void EnableButtons(bool enable, bool second) override { enables.emplace_back(enable, second); }
    void ShowPage(int button) override { pages.push_back(button); }
    bool ready = true;
    std::vector<std::vector<int>> downloads;
    std::vector<std::pair<bool, bool>> enables;
    std::vector<int> pages;
};
} // namespace

TEST_F(DeviceSideTest, WorkerResultsReachTheMainDialog)
{
    CDeviceSession& session = side->Session();
    FakeMainDialog dialog;
    session.SetMainDialogLink(&dialog);
    session.Identity(true).deviceType = 3;
    session.SetCurrentViewOnline(true);
    Pump();

    session.OnWorkerResult(0, 1);  // upload: string 801
    session.OnWorkerResult(5, 1);  // scenes read: remembered in the online Tarn block
    session.OnWorkerResult(1, 0);  // reload: the operation notice
    session.OnWorkerResult(14, 0); // a failed migration upload shows nothing
    session.OnWorkerResult(2, 1);  // download: the offline page and string 803
    std::vector<std::vector<long>> posted;
    MSG msg;
    while (PeekMessage(&msg, PM_REMOVE))
        if (msg.hwnd == &g_mainWindow)
            posted.push_back({long(msg.message), long(msg.wParam), long(msg.lParam)});
    const std::vector<std::vector<long>> expected = {
        {long(WM_APP_MESSAGE_BY_ID), 801, 0},
        {long(WM_APP_OPERATION_NOTICE), 1, 0},
        {long(WM_APP_MESSAGE_BY_ID), 803, 0},
    };
    EXPECT_EQ(posted, expected);
    const std::vector<std::pair<bool, bool>> enables = {{true, true}, {true, false}, {true, true}, {true, true}, {true, true}};
    EXPECT_EQ(dialog.enables, enables);
    EXPECT_EQ(side->Image().SettingsArea(true).Tarn.ScenesRead, 1);
    EXPECT_EQ(dialog.pages, std::vector<int>{1012});
    session.SetMainDialogLink(nullptr);
}

TEST_F(DeviceSideTest, FailedTransfersSayItTheReadFlagsAreKeptAndEarlyResultsWait)
{
    CDeviceSession& session = side->Session();
    auto posted = [] {
        std::vector<std::vector<long>> got;
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE))
            if (msg.hwnd == &g_mainWindow)
                got.push_back({long(msg.message), long(msg.wParam), long(msg.lParam)});
        return got;
    };
    // A result that comes before the main dialog is held, and shown once the dialog is up.
    app.m_hMainWnd = nullptr;
    session.OnWorkerResult(2, 1);
    EXPECT_TRUE(posted().empty());
    app.m_hMainWnd = &g_mainWindow;
    FakeMainDialog dialog;
    session.SetMainDialogLink(&dialog);
    session.DeliverHeldWorkerResults();
    EXPECT_EQ(posted(), (std::vector<std::vector<long>>{{long(WM_APP_MESSAGE_BY_ID), 803, 0}}));
    session.DeliverHeldWorkerResults();
    EXPECT_TRUE(posted().empty()) << "shown once";

    // Failed uploads and downloads say so; the page shows the configuration of before, when
    // there was one.
    dialog.pages.clear();
    session.Identity(false).deviceType = 2;
    session.OnWorkerResult(0, 0);
    session.OnWorkerResult(2, 0);
    session.Identity(false).deviceType = 0;
    session.OnWorkerResult(2, 0);
    EXPECT_EQ(posted(), (std::vector<std::vector<long>>{{long(WM_APP_MESSAGE_BY_ID), 819, 0},
                                                        {long(WM_APP_MESSAGE_BY_ID), 820, 0},
                                                        {long(WM_APP_MESSAGE_BY_ID), 820, 0}}));
    EXPECT_EQ(dialog.pages, std::vector<int>{1012});

    // A Zephra dome remembers that its scenes and sectors were read, online only.
    session.Identity(true).deviceType = 1;
    session.SetCurrentViewOnline(true);
    session.OnWorkerResult(5, 1);
    session.OnWorkerResult(7, 1);
    EXPECT_EQ(side->Image().SettingsArea(true).Dome.ScenesRead, 1);
    EXPECT_EQ(side->Image().SettingsArea(true).Dome.SectorsRead, 1);
    session.OnWorkerResult(16, 0);
    EXPECT_EQ(side->Image().SettingsArea(true).Dome.SectorsRead, 0);
    session.SetCurrentViewOnline(false);
    session.OnWorkerResult(5, 0);
    EXPECT_EQ(side->Image().SettingsArea(true).Dome.ScenesRead, 1) << "an offline view stores nothing";
    posted();
    session.SetMainDialogLink(nullptr);
}

TEST_F(DeviceSideTest, AReadyMainDialogStartsTheFirstDownloadItself)
{
    ASSERT_TRUE(StartDevice("fixedcam"));
    FakeMainDialog dialog;
    side->Session().SetMainDialogLink(&dialog);
    ASSERT_TRUE(side->Session().Connect());
    EXPECT_EQ(dialog.downloads, (std::vector<std::vector<int>>{{1, 0, 1}}));
    EXPECT_FALSE(side->Session().IsWorkerBusy());
    side->Session().SetMainDialogLink(nullptr);
}

// Each device side reads the registrations it was built with: a change to one side's registry (a
// family or an operation taken away) is not seen by another side in the same process, and a
// registration out of range is not kept.
TEST(DeviceSideRegistry, TwoSidesShareNoRegistration)
{
    CDeviceSide first{testsupport::RigOptions()};
    CDeviceSide second{testsupport::RigOptions()};
    CDeviceRegistry& mine = first.Image().Registry();
    const CDeviceRegistry& theirs = second.Image().Registry();
    ASSERT_NE(&mine, &theirs);
    for (int type : {1, 2, 3, 4})
        ASSERT_NE(first.Image().FamilyFor(type), nullptr) << type;
    ASSERT_TRUE(mine.IsOperationAvailable(13));

    mine.RegisterFamily({2}, nullptr);
    mine.RegisterOperation(13, nullptr);
    EXPECT_EQ(first.Image().FamilyFor(2), nullptr);
    EXPECT_FALSE(mine.IsOperationAvailable(13));
    EXPECT_NE(second.Image().FamilyFor(2), nullptr);
    EXPECT_TRUE(theirs.IsOperationAvailable(13));

    const CDeviceRegistry copy = theirs;
    EXPECT_EQ(copy.FamilyFor(3), theirs.FamilyFor(3));
    EXPECT_EQ(copy.MigrationBlock(), theirs.MigrationBlock());
    CDeviceRegistry empty;
    empty.RegisterOperation(CWorkerThread::kOperationCount, [](const CWorkerThread::Context&) { return true; });
    empty.RegisterFamily({-1, CDeviceRegistry::kMaxDeviceType}, theirs.FamilyFor(3));
    EXPECT_FALSE(empty.IsOperationAvailable(CWorkerThread::kOperationCount));
    EXPECT_EQ(empty.FamilyFor(-1), nullptr);
    EXPECT_EQ(empty.FamilyFor(CDeviceRegistry::kMaxDeviceType), nullptr);
    EXPECT_TRUE(empty.IsOperationAvailable(CWorkerThread::kOpFirmware)) << "built in";
}
