// The firmware upload over the video line: the boot request sends the camera into its loader and
// the connection is opened again, after which the erase command is the first request the camera
// gets. Every erase must reach the camera, or the upload stops at once and says so: blocks sent
// to a loader that did not erase are refused, and the upload would fail only at its end. When the
// arbiter moves the lines just as the camera takes a request, the program sends that request
// again (the camera takes it twice): its second answer is nobody's, and a data block is never
// sent twice (the loader appends every block it gets), the upload stops saying so instead. Time
// runs by the fields.
#include "tests/binding/videoline/VideoLineRig.h"

#include "adapters/DeviceControl.h"
#include "adapters/FirmwareUploader.h"
#include "device-link/Crc8.h"
#include "session/WorkerThread.h"
#include "tests/sim/BootLoaderDevice.h"

#include <QTemporaryDir>

#include <fstream>
#include <random>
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
constexpr const char* kNotWhole = "Part of the firmware image may not have reached the device";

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
    bool notWholeTold = false;   // "Part of the firmware image may not have reached the device"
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
            if (loaderTaken)
                loaderTaken(m, length);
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
            a.notWholeTold = a.notWholeTold || statusLines[i].Find(kNotWhole) >= 0;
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
        // An erase the camera took just as the arbiter moved the lines goes again: the loader
        // erases twice before any block (a successful upload's image is whole, checked below).
        EXPECT_GE(a.erases, 1);
        EXPECT_EQ(a.refused, 0) << "the loader took every block after its erase";
        if (shouldSucceed && a.ok) {
            EXPECT_FALSE(a.failedTold);
        } else if (shouldSucceed) {
            // A block whose channel closed before its acknowledgement (the machine loaded, the
            // lines moved) is not sent twice: the upload stops and says a block may be missing.
            EXPECT_TRUE(a.notWholeTold) << "the upload failed without saying why";
            EXPECT_TRUE(a.failedTold);
        }
    }

    QTemporaryDir dir;
    sim::BootLoaderDevice loader;
    std::atomic<int> blocksArrived{0};
    // Runs on the cable's thread after the loader took a message of its registers.
    std::function<void(const BYTE* message, int length)> loaderTaken;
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

namespace {

// What the camera is taking when the arbiter moves its lines.
enum class TakenTwice { Write, Read, Block };

const char* nameOf(TakenTwice c)
{
    switch (c) {
    case TakenTwice::Write: return "Write";
    case TakenTwice::Read: return "Read";
    case TakenTwice::Block: return "Block";
    }
    return "?";
}

constexpr int kCameraGroup = 0x40;
constexpr int kCameraRegister = 0x0100;

int registerOf(const BYTE* m) { return (m[0] << 8) | m[1]; }

// The register in the camera's current mode, as another program's write sets it.
void setWord(sim::RegisterTable& t, int value)
{
    t.Set(kCameraGroup, kCameraRegister, sim::RegisterValue::FromWord(value), t.Mode(t.ModeGroupOf(kCameraGroup, kCameraRegister)));
}
int wordOf(const BYTE* m) { return (m[3] << 8) | m[4]; }

// Whether bytes are the first bytes of image: every block the loader took came once and in order.
bool isPrefix(const Bytes& bytes, const Bytes& image)
{
    return bytes.size() <= image.size() && std::equal(bytes.begin(), bytes.end(), image.begin());
}

class VideoLineTakenTwice : public VideoLineFirmware, public ::testing::WithParamInterface<TakenTwice>
{
protected:
    // The camera's hooks use them until the transport stops, after the test's body.
    std::atomic<int> delivered{0}; // deliveries of the request the lines moved under
    std::atomic<bool> setFifty{false};
};

} // namespace

// The arbiter takes the lines away just as the camera takes a request: the camera never
// acknowledges it, and the program, not knowing whether it arrived, does not send it again (a
// second copy would be answered twice). The next request's outcome is its own; a data block that
// may be missing stops the upload.
TEST_P(VideoLineTakenTwice, TheNextRequestsOutcomeIsItsOwn)
{
    camera.responder = [this, loaderResponder = camera.responder](int group, const BYTE* m, int length, std::vector<BYTE>& reply) {
        if (group == kCameraGroup && length >= 3 && registerOf(m) == kCameraRegister) {
            if (m[2] == 0x02 && length >= 5 && wordOf(m) == 43) {
                reply = {m[0], m[1], sim::RegisterTable::kErrorStatus, 0x00, 0x05}; // refused
                return true;
            }
            const bool taken = (GetParam() == TakenTwice::Write && m[2] == 0x02 && length >= 5 && wordOf(m) == 42) ||
                               (GetParam() == TakenTwice::Read && m[2] == 0x01);
            if (taken && ++delivered == 1)
                camera.TakeLinesAwayNow();
            // Another program sets 50 once the camera has answered the first read.
            if (GetParam() == TakenTwice::Read && taken && delivered == 1)
                setFifty = true;
            return false; // the register table answers
        }
        return loaderResponder(group, m, length, reply);
    };
    camera.afterServe = [this](ZentaNode&) {
        if (setFifty.exchange(false))
            camera.WithRegisters([](sim::RegisterTable& t) { setWord(t, 50); });
    };

    if (GetParam() == TakenTwice::Block) {
        Start("fixedcam", true, false, true);
        side->Session().SetOnlineDeviceType(2);
        const Bytes image = pattern(12 * kBlockSize + 5, 3);
        const CString path = WriteImage(image);
        loaderTaken = [this](const BYTE* m, int length) {
            if (length >= 3 && registerOf(m) == kRegLoaderErase && m[2] == 0x02 && ++delivered == 3)
                camera.TakeLinesAwayNow();
        };
        // On a loaded machine the camera's arbiter may close the channel on its own before the
        // third block; that upload must stop saying so all the same, and the moment is tried
        // again with a fresh upload.
        for (int attempt = 0; attempt < 5; ++attempt) {
            SCOPED_TRACE(::testing::Message() << "attempt " << attempt);
            delivered = 0;
            const int takenBefore = camera.LinesTakenAway();
            const Attempt a = FreshUpload(path);
            EXPECT_FALSE(a.ok);
            EXPECT_FALSE(a.succeededTold);
            EXPECT_TRUE(a.notWholeTold) << "the block that may be missing is said";
            EXPECT_TRUE(a.failedTold);
            const sim::BootLoaderDevice::State state = loader.Snapshot();
            EXPECT_TRUE(isPrefix(state.data, image)) << "a block reached the loader twice";
            EXPECT_EQ(int(state.data.size()), a.blocks * kBlockSize) << "every block it took is in its image once";
            EXPECT_FALSE(state.leftLoader) << "the loader was not asked to start a short image";
            if (camera.LinesTakenAway() > takenBefore || HasFailure())
                break;
            side->Control().CancelFirmwareUpload();
        }
        ASSERT_GT(camera.LinesTakenAway(), 0) << "no channel to take away";
        return;
    }

    Start();
    ASSERT_TRUE(WaitPosted([&] { return side->Connection().IsServerOpen(kCameraGroup); }));
    camera.WithRegisters([](sim::RegisterTable& t) { setWord(t, 40); });
    if (GetParam() == TakenTwice::Write) {
        EXPECT_TRUE(adapter->WriteRegister(kCameraRegister, kCameraGroup, 42));
        EXPECT_FALSE(adapter->WriteRegister(kCameraRegister, kCameraGroup, 43)) << "a refused write read written";
        EXPECT_EQ(CAppAdapter::LastOutcome(), RequestOutcome::DeviceError);
        EXPECT_EQ(Word(kCameraGroup, kCameraRegister), 42);
    } else {
        int first = -1, second = -1;
        EXPECT_TRUE(adapter->ReadRegister(kCameraRegister, kCameraGroup, &first));
        EXPECT_EQ(first, 40);
        EXPECT_TRUE(adapter->ReadRegister(kCameraRegister, kCameraGroup, &second));
        EXPECT_EQ(second, 50) << "the read showed a value the camera no longer held";
        EXPECT_EQ(Word(kCameraGroup, kCameraRegister), 50);
    }
    ASSERT_GT(camera.LinesTakenAway(), 0) << "no channel to take away";
    // The write once; the first read once, then the second read.
    EXPECT_EQ(delivered.load(), GetParam() == TakenTwice::Write ? 1 : 2) << "a request went to the camera twice";
}

INSTANTIATE_TEST_SUITE_P(Requests, VideoLineTakenTwice,
                         ::testing::Values(TakenTwice::Write, TakenTwice::Read, TakenTwice::Block),
                         [](const ::testing::TestParamInfo<TakenTwice>& info) { return nameOf(info.param); });

namespace {

// Seeds of the uploads with moved lines; each runs kMovedUploads uploads (separate cases, so the
// suite runs them side by side).
constexpr int kMovedUploads = 20;

class VideoLineMovedUploads : public VideoLineFirmware, public ::testing::WithParamInterface<int>
{
protected:
    // The message of an upload the lines move under (-1 none, 0 the erase, 1.. the data blocks,
    // blocks + 1 the checksum) and the blocks seen so far; the camera's hook uses them until the
    // transport stops.
    std::atomic<int> at{-1};
    std::atomic<int> seen{0};
    int blocks = 0;
};

} // namespace

// Sixty uploads (three cases of twenty), each with the lines moved once at a moment drawn by the
// seed: as the camera takes the erase, a data block or the checksum, or not at all. Every image
// the upload reports written is whole and verified; every other upload said it failed, and no
// block ever reached the loader twice.
TEST_P(VideoLineMovedUploads, EveryImageIsWholeOrTheUploadStoppedSayingSo)
{
    Start("fixedcam", true, false, true);
    side->Session().SetOnlineDeviceType(2);
    const Bytes image = pattern(10 * kBlockSize + 7, GetParam());
    const CString path = WriteImage(image);
    blocks = (int(image.size()) + kBlockSize - 1) / kBlockSize;
    std::mt19937 random{unsigned(GetParam())};
    // Beyond blocks + 1: the lines stay where they are.
    std::uniform_int_distribution<int> moment(0, blocks + 3);
    loaderTaken = [this](const BYTE* m, int length) {
        if (length < 3)
            return;
        const int reg = registerOf(m);
        int index = -1;
        if (reg == kRegLoaderErase && m[2] == 0x81)
            index = 0;
        else if (reg == kRegLoaderErase && m[2] == 0x02)
            index = ++seen;
        else if (reg == kRegLoaderLast && m[2] == 0x02)
            index = blocks + 1;
        if (index >= 0 && index == at.load()) {
            at = -1; // once
            camera.TakeLinesAwayNow();
        }
    };
    int whole = 0, stopped = 0;
    for (int run = 0; run < kMovedUploads; ++run) {
        const int when = moment(random);
        SCOPED_TRACE(::testing::Message() << "seed " << GetParam() << " upload " << run << " lines moved at " << when);
        seen = 0;
        at = when;
        const Attempt a = FreshUpload(path);
        const sim::BootLoaderDevice::State state = loader.Snapshot();
        EXPECT_TRUE(isPrefix(state.data, image)) << "a block reached the loader twice";
        if (a.ok) {
            ++whole;
            EXPECT_EQ(state.data, image);
            EXPECT_EQ(state.verified.count(0) ? state.verified.at(0) : Bytes(), image);
            EXPECT_TRUE(state.leftLoader);
        } else {
            ++stopped;
            EXPECT_TRUE(a.failedTold) << "an upload that did not write the image said nothing";
            EXPECT_FALSE(a.succeededTold);
            side->Control().CancelFirmwareUpload();
        }
        if (HasFatalFailure())
            return;
    }
    RecordProperty("whole", whole);
    RecordProperty("stopped", stopped);
    EXPECT_GT(whole, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, VideoLineMovedUploads, ::testing::Values(1, 2, 3));
