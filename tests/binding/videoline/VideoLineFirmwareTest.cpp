// The firmware upload over the video line: the boot request sends the camera into its loader and
// the connection is opened again, after which the erase command is the first request the camera
// gets. Every erase must reach the camera, or the upload stops at once and says so: blocks sent
// to a loader that did not erase are refused, and the upload would fail only at its end. Time runs
// by the fields.
#include "tests/binding/videoline/VideoLineRig.h"

#include "adapters/DeviceControl.h"
#include "adapters/FirmwareUploader.h"
#include "device-link/Crc8.h"
#include "session/WorkerThread.h"
#include "tests/sim/BootLoaderDevice.h"

#include <QTemporaryDir>

#include <fstream>
#include <thread>

using videoline::VideoLine;

namespace {

using sim::Bytes;

constexpr int kSystem = 0x20;
constexpr int kRegLoaderErase = 0x180;
constexpr int kRegLoaderLast = 0x186;
constexpr int kBlockSize = 21;
constexpr const char* kSucceeded = "Firmware is successfully uploaded!";
constexpr const char* kFailed = "Firmware upload failed!";
constexpr const char* kEraseFailed = "Erasing failed.";

Bytes pattern(int size, int seed)
{
    Bytes bytes(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[std::size_t(i)] = std::uint8_t((i * 13 + seed) % 251);
    return bytes;
}

// What one upload did at the camera's loader.
struct Attempt
{
    bool ok = false;
    int erases = 0;       // erase commands that reached the loader
    int blocks = 0;       // data blocks that reached the loader
    int refused = 0;      // of them refused
    bool eraseFailedTold = false;
    bool failedTold = false;
    bool succeededTold = false;
};

class VideoLineFirmware : public VideoLine
{
protected:
    void SetUp() override
    {
        VideoLine::SetUp();
        // The whole file is the image: no header checks.
        platform::WriteProfileInt("Init", "CheckFirmware", 0);
        platform::WriteProfileInt("Init", "FirmwareBlock", kBlockSize);
        platform::WriteProfileInt("Init", "Bootloader", 0);
        platform::WriteProfileInt("Init", "FirmwareType", 0);
        platform::WriteProfileString("Init", "FirmwareImage", "");
        // The camera's loader registers answer as its boot loader does (the erase and the data
        // blocks without a reply); everything else from its register table.
        camera.responder = [this](int group, const BYTE* m, int length, std::vector<BYTE>& reply) {
            if (group != kSystem || length < 3)
                return false;
            const int reg = (m[0] << 8) | m[1];
            if (reg < kRegLoaderErase || reg > kRegLoaderLast)
                return false;
            if (reg == kRegLoaderErase && m[2] == 0x02)
                ++blocksArrived;
            if (!loader.Handle(group, m, length, reply))
                reply.clear();
            return true;
        };
    }

    void TearDown() override
    {
        for (const char* key : {"Bootloader", "FirmwareType", "CheckFirmware"})
            platform::WriteProfileInt("Init", key, 0);
        platform::WriteProfileString("Init", "FirmwareImage", "");
        VideoLine::TearDown();
    }

    CString WriteImage(const Bytes& bytes)
    {
        const CString path = CString(dir.path().toUtf8().constData()) + "/camera.img";
        std::ofstream(path.c_str(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    // The connection the boot request asked for has opened again ("connected" posted once more).
    void WaitReconnected(int connectedBefore)
    {
        ASSERT_TRUE(WaitPosted([&] { return Count(1) > connectedBefore; }, 60000)) << "the link did not come back";
    }

    // The device reports its boot loader after the reconnection (as its identification does), the
    // worker runs the transfer; what reached the loader meanwhile.
    Attempt RunTransfer()
    {
        const sim::BootLoaderDevice::State before = loader.Snapshot();
        const int blocksBefore = blocksArrived.load();
        const std::size_t lines = statusLines.size();
        Attempt a;
        side->Session().OnBootloaderReport(true);
        const bool ended = WaitPosted(
            [&] {
                for (std::size_t i = lines; i < statusLines.size(); ++i)
                    if (statusLines[i].Find(kSucceeded) >= 0 || statusLines[i].Find(kFailed) >= 0)
                        return !side->Session().IsWorkerBusy();
                return false;
            },
            60000);
        EXPECT_TRUE(ended) << "the worker's transfer did not end";
        const sim::BootLoaderDevice::State after = loader.Snapshot();
        a.erases = after.eraseAll - before.eraseAll;
        a.blocks = blocksArrived.load() - blocksBefore;
        a.refused = after.refusedBlocks - before.refusedBlocks;
        for (std::size_t i = lines; i < statusLines.size(); ++i) {
            a.eraseFailedTold = a.eraseFailedTold || statusLines[i].Find(kEraseFailed) >= 0;
            a.failedTold = a.failedTold || statusLines[i].Find(kFailed) >= 0;
            a.succeededTold = a.succeededTold || statusLines[i].Find(kSucceeded) >= 0;
        }
        a.ok = a.succeededTold && !a.failedTold;
        return a;
    }

    // A fresh upload of the image: the boot request, the reconnection, the transfer.
    Attempt FreshUpload(const CString& path)
    {
        const int connected = Count(1);
        if (!side->Control().StartFirmwareUpload(path, 2)) {
            ADD_FAILURE() << "the boot request was not taken";
            return {};
        }
        WaitReconnected(connected);
        return RunTransfer();
    }

    // The resume in the same session: the device reports its loader with the upload pending, the
    // stored image is opened and the boot request sent again, the link reconnects, the transfer.
    Attempt Resume()
    {
        const int connected = Count(1);
        side->Session().OnBootloaderReport(true);
        if (!side->Control().GetFirmwareUploader()->IsArmed()) {
            ADD_FAILURE() << "the resume did not open the stored image";
            return {};
        }
        WaitReconnected(connected);
        return RunTransfer();
    }

    // Either the erase reached the loader, or the upload stopped before any block and said why.
    static void ExpectEraseReachedOrStopped(const Attempt& a, bool shouldSucceed, int* stopped)
    {
        if (a.erases == 0) {
            ++*stopped;
            EXPECT_FALSE(a.ok);
            EXPECT_TRUE(a.eraseFailedTold) << "a lost erase is said";
            EXPECT_TRUE(a.failedTold);
            EXPECT_EQ(a.blocks, 0) << "no block goes to a loader that did not erase";
            return;
        }
        EXPECT_EQ(a.erases, 1);
        EXPECT_EQ(a.refused, 0) << "the loader took every block after its erase";
        if (shouldSucceed) {
            EXPECT_TRUE(a.ok);
            EXPECT_FALSE(a.failedTold);
        }
    }

    QTemporaryDir dir;
    sim::BootLoaderDevice loader;
    std::atomic<int> blocksArrived{0};
};

// The runs of a race repeated many times, in shards that run as tests of their own (in parallel
// under ctest -j): the fields run at the line's pace, so thirty runs in one process take long.
class VideoLineFirmwareRuns : public VideoLineFirmware, public ::testing::WithParamInterface<int>
{
public:
    static constexpr int kShards = 6;
    static constexpr int kRunsPerShard = 5;
};

} // namespace

// Thirty runs in all (90 uploads), five a shard.
TEST_P(VideoLineFirmwareRuns, EveryEraseAfterTheReconnectionReachesTheCameraOrTheUploadStopsSayingSo)
{
    constexpr int kRuns = kRunsPerShard;
    Start("fixedcam", true, false, true);
    side->Session().SetOnlineDeviceType(2);
    const Bytes image = pattern(5 * kBlockSize + 8, 1);
    const CString path = WriteImage(image);
    const int crc = ComputeCrc8(image.data(), int(image.size()), 0);
    int stopped = 0;
    int uploads = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(::testing::Message() << "run " << GetParam() * kRunsPerShard + run);
        // Fresh.
        const Attempt fresh = FreshUpload(path);
        ++uploads;
        ExpectEraseReachedOrStopped(fresh, true, &stopped);
        if (fresh.ok) {
            const sim::BootLoaderDevice::State state = loader.Snapshot();
            EXPECT_EQ(state.data, image);
            EXPECT_EQ(state.checksum, crc);
            EXPECT_TRUE(state.leftLoader);
            EXPECT_EQ(platform::GetProfileInt("Init", "Bootloader", -1), 0);
        }
        // Cut after two blocks: the upload fails and stays pending.
        const int connected = Count(1);
        ASSERT_TRUE(side->Control().StartFirmwareUpload(path, 2));
        WaitReconnected(connected);
        loader.CutAfterBlocks(2);
        const Attempt cut = RunTransfer();
        ++uploads;
        EXPECT_FALSE(cut.ok);
        EXPECT_TRUE(cut.failedTold);
        if (cut.erases == 0)
            ExpectEraseReachedOrStopped(cut, false, &stopped);
        EXPECT_EQ(platform::GetProfileInt("Init", "Bootloader", -1), 1);
        // The link works again; the resume in the same session.
        loader.Restore();
        const Attempt resumed = Resume();
        ++uploads;
        ExpectEraseReachedOrStopped(resumed, true, &stopped);
        if (resumed.ok) {
            EXPECT_EQ(loader.Snapshot().data, image);
            EXPECT_EQ(platform::GetProfileInt("Init", "Bootloader", -1), 0);
        } else {
            // A stopped resume leaves the upload pending: cancelled for the next run.
            side->Control().CancelFirmwareUpload();
        }
        if (HasFatalFailure())
            return;
    }
    RecordProperty("uploads", uploads);
    RecordProperty("stopped_without_erase", stopped);
}

INSTANTIATE_TEST_SUITE_P(Shards, VideoLineFirmwareRuns, ::testing::Range(0, VideoLineFirmwareRuns::kShards));

TEST_F(VideoLineFirmware, AnEraseTakenAsTheLinkRestartsReachesTheCameraOrIsReportedNotSent)
{
    // The erase is queued while the fields stand still, the link is asked to restart, then the
    // fields go on: the transport hands the erase to the library in the field it restarts after.
    // Whatever the order, an erase reported sent is one the camera got.
    constexpr int kRuns = 10;
    Start();
    int sent = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(::testing::Message() << "run " << run);
        const int erasesBefore = loader.Snapshot().eraseAll;
        const int connected = Count(1);
        std::atomic<bool> go{false};
        clock.PaceBy([&go] { return go.load(); });
        std::atomic<int> result{-1};
        std::thread sender([&] { result = adapter->SendEraseCommand() ? 1 : 0; });
        CMessageQueue& queue = *side->Session().GetMessageQueue();
        // The transport may take it in the pass it was in when the fields were held.
        const bool queued = WaitPosted([&] { return queue.PendingRequests() == 1 || result.load() >= 0; });
        EXPECT_TRUE(queued);
        side->Connection().RequestReconnect();
        go = true;
        clock.PaceBy(nullptr);
        sender.join();
        WaitReconnected(connected);
        const int erases = loader.Snapshot().eraseAll - erasesBefore;
        if (result == 1) {
            ++sent;
            EXPECT_EQ(erases, 1) << "reported sent, but the camera did not get it";
        } else {
            EXPECT_EQ(erases, 0);
        }
    }
    RecordProperty("reported_sent", sent);
}
