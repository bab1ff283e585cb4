// The configuration image: identities, Select flags, bulk dispatch, step reports.
#include "../../adapters/camera/FixedCameraDevice.h"
#include "../../adapters/camera/QueuePump.h"
#include "adapters/CameraAdapter.h"
#include "binding/fixed/CameraBinding.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "tests/support/TestServices.h"
#include "device-link/Connection.h"
#include "session/ConfigImage.h"
#include "session/DeviceRegistry.h"
#include "session/DeviceSession.h"
#include "session/SessionImageHost.h"
#include "binding/fixed/CameraSteps.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <memory>
#include <vector>

namespace {

// Host double whose answers are plain public fields, so a test changes what the image is told by
// assigning a field between two calls. Calls without an answer to give are only counted.
class FakeHost : public CConfigImage::Host
{
public:
    bool IsWorkerBusy() override { return busy; }
    bool HasConfigTable() override { return hasTable; }
    void FindModel(bool online) override { ++findModelCalls; }
    // The side asked for is ignored: both sides get the same product name, and the lookup cannot
    // fail here.
    bool GetProductName(CString& out, bool online) override
    {
        out = product;
        return true;
    }
    // Writes the field that IsOfflineModified reads back, so a test can preset the flag and then
    // see whether the image changed it.
    void SetOfflineModified(bool modified) override { offlineModified = modified; }
    bool IsOfflineModified() override { return offlineModified; }
    // Only counts the request and reports success. The connection is left alone, so a baud rate
    // seen on it afterwards was set by the image.
    bool Reconnect(bool viaTransport) override
    {
        ++reconnects;
        return true;
    }
    bool IsOnlineView() override { return onlineView; }
    // Each side has its own field, so a test that sets them differently can tell which side the
    // image asked about.
    bool IsQuarnVantor(bool online) override { return online ? onlineQuarn : offlineQuarn; }
    bool IsRux5085Family(bool online) override { return online ? onlineRux : offlineRux; }
    bool IsKweEncoder(bool) override { return false; }
    bool IsMainDialogReady() override { return false; }
    CConnection* Connection() override { return &connection; }

    CConnection connection;
    bool busy = false, hasTable = true, offlineModified = false, onlineView = false;
    bool onlineQuarn = false, offlineQuarn = false, onlineRux = false, offlineRux = false;
    int findModelCalls = 0, reconnects = 0;
    // Padded with spaces on purpose: the expected report lines read "Vantor QJ:", so the padding
    // must be gone before the colon is added.
    CString product = "Vantor QJ   ";
};

class ConfigImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        image = std::make_unique<CConfigImage>(nullptr, app.Services());
        image->SetHost(&host);
        app.SetStatusSink([this](const CString& line) { lines.push_back(line); });
        // Switched on explicitly, because the image takes its initial value from the stored
        // MsgSettings, and these tests must not depend on what the profile holds.
        image->SetReportsStepSuccesses(true);
    }

    // Delivers the queued reports. Lines reach the sink through thread messages, so a test has to
    // call this before it looks at the collected lines. It returns once the queue is empty.
    void pump()
    {
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE))
            app.DispatchThreadMessage(msg);
    }

    // Declaration order matters: the image is built with these services and points at the host, so
    // both are declared before it and are destroyed after it.
    testsupport::CTestServices app;
    FakeHost host;
    std::unique_ptr<CConfigImage> image;
    std::vector<CString> lines;
};

TEST_F(ConfigImageTest, ConstructionClearsBothImagesAndMarksNoDevice)
{
    // A fresh image shows the absence of a device in two ways: connection state 2, and device type
    // 0 on both sides.
    EXPECT_EQ(image->Online().Identity.ConnectionState, 2);
    EXPECT_EQ(image->DeviceType(true), 0);
    EXPECT_EQ(image->DeviceType(false), 0);
    EXPECT_EQ(image->CurrentSettings(), nullptr);
    EXPECT_FALSE(image->AnySelectFlagSet(2));
}

TEST_F(ConfigImageTest, BaudRateCodes)
{
    // Codes outside the listed rates, here 7 and -1, fall back to 57600, the same rate as code 3.
    const int table[][2] = {{0, 9600}, {1, 19200}, {2, 38400}, {3, 57600}, {4, 2400}, {5, 4800}, {7, 57600}, {-1, 57600}};
    for (const auto& row : table)
        EXPECT_EQ(CConfigImage::BaudRateFromCode(row[0]), row[1]) << row[0];

    // In serial mode the code's rate is compared with that of the connection: at 9600, code 0
    // matches and code 3 (57600) differs.
    app.SetConnectionMode(IConnectionSettings::kModeSerial);
    host.connection.SetBaudRate(9600);
    EXPECT_FALSE(image->BaudRateDiffers(0));
    EXPECT_TRUE(image->BaudRateDiffers(3));
    image->ApplyBaudRate(3);
    EXPECT_EQ(host.connection.BaudRate(), 57600);
    EXPECT_EQ(host.reconnects, 1);
    // The connection now runs at 57600 and code 0 means 9600, so the rates do differ. The answer
    // is still false, because outside serial mode the comparison does not apply.
    app.SetConnectionMode(IConnectionSettings::kModeVideoLine);
    EXPECT_FALSE(image->BaudRateDiffers(0));
}

TEST_F(ConfigImageTest, SelectFlagRangesPerDeviceType)
{
    struct Case { int type; int flag; bool expected; };
    // The cases sit at the edges of what counts for a type. For type 1, flags 36 and 292 count but
    // 37, 266 and 293 do not, so its range has a gap as well as an end. Types 6 and 0 ignore even
    // flag 0.
    const Case cases[] = {
        {1, 37, false}, {1, 266, false}, {1, 36, true}, {1, 292, true}, {1, 293, false},
        {2, 755, true}, {9, 0, true}, {10, 756, false}, {5, 455, true},
        {3, 49, false}, {13, 1683, false}, {27, 1678, true}, {22, 1823, true},
        {4, 477, true}, {8, 478, false}, {6, 0, false}, {0, 0, false},
    };
    for (const Case& c : cases) {
        // Without this reset a flag from an earlier case would still be set: flag 36 from the
        // third case would make the check of type 1 with flag 293 true.
        image->SetAllSelectFlags(false);
        image->Offline().Select[c.flag] = 1;
        EXPECT_EQ(image->AnySelectFlagSet(c.type), c.expected) << "type " << c.type << " flag " << c.flag;
    }
    image->SetAllSelectFlags(true);
    EXPECT_TRUE(image->AnySelectFlagSet(1));
    // Looks at the last element, to show that the fill reaches the end of the array.
    EXPECT_EQ(image->Offline().Select[kConfigSelectFlagCount - 1], 1);
}

TEST_F(ConfigImageTest, StepReportsFormatAndGating)
{
    struct Case { int result; int index; int msgSettings; bool posted; const char* text; };
    // The setting gates only successes: both failures are posted with it at 0. Index -1 means no
    // index and leaves out the brackets, while 0 is a real index and prints as "(0)". A result
    // that is none of the four step codes, here 2, posts nothing even with the setting on.
    const Case cases[] = {
        {StepUploaded, -1, 1, true, "Vantor QJ:  is uploaded. "},
        {StepDownloaded, 0, 1, true, "Vantor QJ: (0) is downloaded. "},
        {StepUploadFailed, 3, 0, true, "Vantor QJ: (3) upload failed. "},
        {StepDownloadFailed, -1, 0, true, "Vantor QJ:  download failed. "},
        {StepUploaded, -1, 0, false, ""},
        {2, -1, 1, false, ""},
    };
    for (const Case& c : cases) {
        lines.clear();
        image->SetReportsStepSuccesses(c.msgSettings != 0);
        image->ReportStepResult(2, 999999, c.result, c.index);
        pump();
        // Has to stop the test on a mismatch, since the next check reads the first line and there
        // may be none.
        ASSERT_EQ(lines.size(), c.posted ? 1u : 0u) << c.result;
        if (c.posted) {
            EXPECT_EQ(lines[0], CString(c.text));
        }
    }
}

TEST_F(ConfigImageTest, StepSuccessMessagesFollowTheStoredSettingReadWhenTheImageIsBuilt)
{
    for (int stored : {0, 1}) {
        platform::WriteProfileInt("Init", "MsgSettings", stored);
        CConfigImage built{nullptr, app.Services()};
        EXPECT_EQ(built.ReportsStepSuccesses(), stored != 0) << stored;
        // Flips the stored value under the living image. With 0 stored at construction, the
        // profile now says 1 and the image must still answer false.
        platform::WriteProfileInt("Init", "MsgSettings", 1 - stored);
        EXPECT_EQ(built.ReportsStepSuccesses(), stored != 0) << "read once, when the image was built";
    }
    // Stores 0 so that the true expected next can't have come from the profile: an image built
    // without services uses its default.
    platform::WriteProfileInt("Init", "MsgSettings", 0);
    EXPECT_TRUE(CConfigImage{}.ReportsStepSuccesses()) << "without settings: the default";
    platform::WriteProfileInt("Init", "MsgSettings", 1);
}

TEST_F(ConfigImageTest, FailedStepCallsTheFamilyNoticeAndQuietPostsNothing)
{
    // Static, because the lambda below captures nothing and can therefore only reach statics. The
    // registry is also handed the address of the operations table.
    static int notices = 0;
    static CString noticeLine;
    static CConfigImage::FamilyOps ops;
    ops.reportStepFailure = [](CConfigImage&, int, int, const CString& line) {
        ++notices;
        noticeLine = line;
    };
    image->Registry().RegisterFamily({2}, &ops);
    // Statics outlive the test body, so the count is reset in case the test is run repeatedly in
    // one process.
    notices = 0;
    image->ReportStepResult(2, 999999, StepUploadFailed, -1);
    image->ReportStepResult(2, 999999, StepUploaded, -1);
    image->ReportStepResult(1, 999999, StepUploadFailed, -1);  // no dome binding: line only
    pump();
    // Three reports give three lines but one notice: the success does not call it, and type 1 has
    // no family registered here.
    EXPECT_EQ(notices, 1);
    // The notice gets the line without the trailing space that the posted line carries.
    EXPECT_EQ(noticeLine, CString("Vantor QJ:  upload failed."));
    EXPECT_EQ(lines.size(), 3u);

    lines.clear();
    image->m_bQuiet = 1;
    image->ReportStepResult(2, 1, StepUploadFailed, -1);
    image->ReportText("hello");
    image->ReportTransferFailure(true);  // not silenced
    pump();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], CString("Vantor QJ: Failed to upload device settings! ")) << "the failure names the product";
    // Still 1: the quiet flag held back the family notice for the failed step too, not just its
    // line.
    EXPECT_EQ(notices, 1);
    image->m_bQuiet = 0;

    // A transfer's quiet part on another thread (the worker) does not silence a page's write here.
    lines.clear();
    // Handshake between the threads: 1 means the worker has set its quiet flag, 2 lets it clear
    // the flag and end. The checks in between thus run while the worker is surely quiet.
    std::atomic<int> step{0};
    std::thread worker([&] {
        image->m_bQuiet = 1;
        step = 1;
        while (step != 2)
            std::this_thread::yield();
        image->m_bQuiet = 0;
    });
    while (step != 1)
        std::this_thread::yield();
    // The worker has written 1 to the same member, yet this thread reads 0: the flag's value
    // belongs to the thread that set it.
    EXPECT_EQ(image->m_bQuiet, 0);
    image->ReportText("page write");
    step = 2;
    // Joined before the next ASSERT, which may leave the function early; destroying a thread that
    // is still joinable would end the whole process.
    worker.join();
    pump();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], CString("Vantor QJ: page write "));
}

TEST_F(ConfigImageTest, BulkDispatchByDeviceType)
{
    static int uploads = 0, downloads = 0;
    static CConfigImage::FamilyOps ops;
    ops.uploadAll = [](CConfigImage&, int type, bool) { ++uploads; return type == 2; };
    static bool downloadSucceeds = false;
    // The family download writes into the offline block as it goes, then fails or not.
    ops.downloadAll = [](CConfigImage& img, int, bool, bool) {
        ++downloads;
        img.SettingsArea(false).Raw[10] = 0x5A;
        img.Offline().Select[3] = 1;
        return downloadSucceeds;
    };
    image->Registry().RegisterFamily({2}, &ops);

    // An upload takes its device type from the offline header, a download from the online
    // identity, so each direction is set up on its own side.
    image->Offline().Header.DeviceType = 2;
    EXPECT_TRUE(image->UploadAll(true));
    EXPECT_EQ(uploads, 1);

    // A full download that fails leaves the offline configuration and its modified flag as they
    // were: nothing half downloaded can be saved or uploaded as if whole.
    image->Online().Identity.DeviceType = 2;
    std::strcpy(image->Offline().Header.Model, "KRM0465");
    image->SettingsArea(false).Raw[10] = 0x11;
    host.offlineModified = false;
    OFFLINE_CONFIG_IMAGE before;
    // The whole block is compared afterwards, so the Select[3] that the family download sets on
    // its way must be undone as well.
    std::memcpy(&before, &image->Offline(), sizeof before);
    EXPECT_FALSE(image->DownloadAll(true, false));
    EXPECT_EQ(0, std::memcmp(&before, &image->Offline(), sizeof before));
    EXPECT_FALSE(host.offlineModified);
    // The loaded mark is set even though the download failed.
    EXPECT_EQ(image->m_bLoaded, 1);
    // The offline configuration kept before the identity was taken over is the one put back; one
    // made for the download from nothing goes again.
    image->KeepOfflineForDownload();
    // Stands for the identity being taken over after the copy was kept. The failed download must
    // bring back KRM0465, not this model.
    std::strcpy(image->Offline().Header.Model, "KRM9999");
    EXPECT_FALSE(image->DownloadAll(true, false));
    EXPECT_STREQ(image->Offline().Header.Model, "KRM0465");
    // With true there is no earlier configuration worth restoring, so the failure leaves a cleared
    // one: device type 0 and a zero byte where 0x11 stood.
    image->KeepOfflineForDownload(true);
    EXPECT_FALSE(image->DownloadAll(true, false));
    EXPECT_EQ(image->Offline().Header.DeviceType, 0);
    EXPECT_EQ(image->SettingsArea(false).Raw[10], 0);
    // A whole one stays, and marks the offline configuration changed.
    image->Offline().Header.DeviceType = 2;
    downloadSucceeds = true;
    EXPECT_TRUE(image->DownloadAll(true, false));
    EXPECT_EQ(image->SettingsArea(false).Raw[10], 0x5A);
    EXPECT_TRUE(host.offlineModified);
    downloadSucceeds = false;
    // A baseline for the last check: the count must stay at 1, showing that the remaining calls
    // never reach the family's download.
    downloads = 1;

    // Unknown types: false without a message. Families without a binding: false with one.
    lines.clear();
    image->Offline().Header.DeviceType = 6;
    EXPECT_FALSE(image->UploadAll(true));
    image->Online().Identity.DeviceType = 4;
    EXPECT_FALSE(image->DownloadAll(false, true));
    image->Offline().Header.DeviceType = 17;
    EXPECT_FALSE(image->UploadAll(false));
    pump();
    // Three refused calls, two lines: type 6 is silent, types 4 and 17 post one each.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].Find("not available"), -1);
    EXPECT_EQ(downloads, 1);
}

TEST_F(ConfigImageTest, DefaultsPointTheCurrentBlockAndRefuseWhileTheWorkerRuns)
{
    RegisterFixedCameraBinding(image->Registry());
    image->Offline().Header.DeviceType = 9;
    image->Offline().Header.VideoStandard = 1;
    image->Online().Identity.DeviceType = 9;
    host.offlineQuarn = host.onlineQuarn = true;
    host.hasTable = false;

    image->Online().Select[5] = 1;
    // A recognisable fill, so that a record the defaults skip can be told from one they write: an
    // untouched int reads 0x5A5A5A5A.
    std::memset(&image->CameraBlock(true), 0x5A, sizeof(CAMERA_SETTINGS_STRUCT));
    host.busy = true;
    image->SetDefaults(true);
    // The refused call changed nothing: the current block is still unset and the select flag is
    // still there.
    EXPECT_EQ(image->CurrentSettings(), nullptr);
    EXPECT_EQ(image->Online().Select[5], 1);

    host.busy = false;
    image->SetDefaults(true);
    EXPECT_EQ(image->CurrentSettings(), &image->SettingsArea(true));
    EXPECT_EQ(image->CurrentSelect(), image->SelectFlags(true));
    EXPECT_EQ(image->Online().Select[5], 0);
    // One call, not two: the attempt made while the worker was busy did not get as far as looking
    // up the model.
    EXPECT_EQ(host.findModelCalls, 1);
    const CAMERA_SETTINGS_STRUCT& block = image->CameraBlock(true);
    EXPECT_EQ(block.Mode[0].Shutter, 0x5A5A5A5A);  // a Quarn camera keeps record 0
    EXPECT_EQ(block.Mode[2].DefaultShutter, 250);
    EXPECT_EQ(block.Mode[1].FixedShutter, 50);     // PAL from the offline identity
    EXPECT_EQ(block.OSDFeedbackQuarn, 1);
}

TEST_F(ConfigImageTest, OfflinePalDecidesTheOnlineShutters)
{
    RegisterFixedCameraBinding(image->Registry());
    // The two sides disagree on purpose. The shutter value of 50 expected below, for the online
    // block, follows the offline standard.
    image->Offline().Header.VideoStandard = 1;
    image->Online().Identity.VideoStandard = 0;
    image->Online().Identity.DeviceType = 2;
    CCameraSteps(*image).SetCameraDefaults(true);
    EXPECT_EQ(image->CameraBlock(true).Mode[0].FixedShutter, 50);
    EXPECT_EQ(image->CameraBlock(true).Mode[3].DefaultShutter, 50);

    // Rux mode records are asked of the image's side.
    host.onlineRux = true;
    CCameraSteps(*image).SetCameraModeDefaults(6, true);
    EXPECT_STREQ(image->CameraBlock(true).Mode[6].ModeId, "VIBRANT");
    CCameraSteps(*image).SetCameraModeDefaults(6, false);
    EXPECT_STREQ(image->CameraBlock(false).Mode[6].ModeId, "ANALOGUE");
    // The current block follows the side of the latest call, which was the offline one.
    EXPECT_EQ(image->CurrentSettings(), &image->SettingsArea(false));
}

TEST_F(ConfigImageTest, ServerListsClampTheDeviceCount)
{
    // Five entries but a count of 2: 0x40 is second and is found, while 0x60 is stored third and
    // lies beyond the count.
    image->m_serverLists[0] = {{0x20, 0x40, 0x60, 0x80, 0xA0}, 2};
    EXPECT_TRUE(image->IsServerListed(0x40, true));
    EXPECT_FALSE(image->IsServerListed(0x60, true));
    // A count far above the stored entries must not drive the search past the array. The last
    // value is still found.
    image->m_serverLists[0].Count = 1000;
    EXPECT_TRUE(image->IsServerListed(0xA0, true));
    EXPECT_FALSE(image->IsServerListed(0x40, false));
}

TEST_F(ConfigImageTest, RestoreCommandsGoThroughTheCameraAdapter)
{
    EXPECT_FALSE(CCameraSteps(*image).RestoreCameraFactoryDefaults());  // no adapter linked yet

    platform::TestClock clock;
    platform::ScopedClock scope(clock);
    CMessageQueue queue{app.Services()};
    queue.SetLinkProbe([] { return true; });
    CFixedCameraDevice device;
    // The pump answers the queue through the device, which the lambda holds by reference, so the
    // device is declared first.
    CQueuePump pump(queue, [&](int g, const BYTE* b, int n, std::vector<BYTE>& r) { return device.Handle(g, b, n, r); });
    CCameraAdapter camera(&queue);
    image->SetAdapters(nullptr, nullptr, &camera, nullptr, nullptr);

    EXPECT_TRUE(CCameraSteps(*image).ResetCameraModeDefaults(4));
    EXPECT_TRUE(CCameraSteps(*image).RestoreCameraFactoryDefaults());
    // The calls returning true does not show that the device has seen the commands, so the test
    // waits for one to arrive. The count after it is read without waiting and relies on the other
    // command having arrived by then.
    ASSERT_TRUE(platform::PollUntil([&] { return device.Count(0x20, 0x170, 0x80) == 1; }, 10, 100));
    EXPECT_EQ(device.Count(0x40, 0x200, 0x80), 1);
}

// Uses a real session behind the host instead of the fake one, so the answers are derived from the
// session's identities.
TEST(SessionImageHost, AsksTheSessionsPredicatesAndIdentities)
{
    platform::TestClock clock;
    platform::ScopedClock scope(clock);
    testsupport::CTestServices app;
    CDeviceSession session{app.Services()};
    CSessionImageHost host(session);
    // Both sides have device type 9, so the differing Rux and encoder answers come from the model
    // names.
    session.Identity(true).deviceType = 9;
    session.Identity(true).model = "RUX-5085";
    session.Identity(false).deviceType = 9;
    session.Identity(false).model = "KWE-30 gen2";
    session.Identity(false).videoType = 1;

    EXPECT_TRUE(host.IsRux5085Family(true));
    EXPECT_FALSE(host.IsRux5085Family(false));
    EXPECT_TRUE(host.IsKweEncoder(false));
    EXPECT_TRUE(host.IsQuarnVantor(false));
    // Starts at a value that is not expected, so the 1 checked below must have been written by the
    // call.
    int video = -1;
    ASSERT_TRUE(host.GetOfflineVideoType(video));
    EXPECT_EQ(video, 1);

    // The defaults of an image driven by the session: view offline (encoder), Rux online.
    CConfigImage image{nullptr, app.Services()};
    RegisterFixedCameraBinding(image.Registry());
    image.SetHost(&host);
    CCameraSteps(image).SetCameraDefaults(false);
    EXPECT_EQ(image.CameraBlock(false).Mode[3].IlluminatorIntensity, 15);
    // The image's own offline header was not given a video standard here. The 50 comes from the
    // session's video type 1, handed over by the host.
    EXPECT_EQ(image.CameraBlock(false).Mode[3].FixedShutter, 50);
    CCameraSteps(image).SetCameraDefaults(true);
    EXPECT_STREQ(image.CameraBlock(true).Mode[6].ModeId, "VIBRANT");
    host.SetOfflineModified(true);
    EXPECT_TRUE(session.IsOfflineModified());
}

} // namespace
