// The worker thread runs the long device operations one at a time and reports each result to the
// application thread; here against the simulated camera over RS-232.
#include "../../binding/fixed_steps/SerialCameraRig.h"

#include "session/MainDialogLink.h"
#include "session/WorkerThread.h"

#include <chrono>
#include <future>
#include <vector>

namespace {

class Worker : public rig::SerialCameraRig
{
protected:
    void SetUp() override
    {
        SerialCameraRig::SetUp();
        // The session's own handler runs too: the worker reads as busy until it has handled the result.
        app.OnThreadMessage(WM_APP_WORKER, [this](WPARAM op, LPARAM result) {
            results.emplace_back(int(op), int(result));
            session.OnWorkerResult(int(op), int(result));
        });
        worker = new CWorkerThread(&session, &image);
        worker->m_bAutoDelete = FALSE;
        ASSERT_TRUE(worker->CreateThread());
        session.SetWorker(worker);
    }
    void TearDown() override
    {
        image.Registry().RegisterOperation(kTestOperation, nullptr);
        if (worker) {
            worker->PostThreadMessage(WM_QUIT, 0, 0);
            EXPECT_EQ(WaitForSingleObject(worker->m_hThread, testsupport::kThreadWaitMs), WAIT_OBJECT_0);
            delete worker;
        }
        session.SetWorker(nullptr);
        SerialCameraRig::TearDown();
    }

    // Pumps the application thread until count results arrived (at most a minute of real time).
    bool WaitForResults(std::size_t count)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::kThreadWaitMs);
        while (results.size() < count && std::chrono::steady_clock::now() < end) {
            WaitForThreadMessage(10);
            Pump();
        }
        return results.size() >= count;
    }

    static constexpr int kTestOperation = 13;
    static inline std::promise<void>* s_release = nullptr;
    static inline std::atomic<bool> s_started{false};
    static bool heldOperation(const CWorkerThread::Context&)
    {
        s_started = true;
        s_release->get_future().wait();
        return true;
    }

    CWorkerThread* worker = nullptr;
    std::vector<std::pair<int, int>> results;
};

} // namespace

TEST_F(Worker, OperationsRunOneAtATimeAndTheirResultsReachTheApplicationThread)
{
    std::promise<void> release;
    s_release = &release;
    s_started = false;
    image.Registry().RegisterOperation(kTestOperation, heldOperation);
    image.CameraBlock(false).Mode[2].ALCLevel = 12;
    image.CameraBlock(false).VerticalPhase = 3;

    session.RequestWorkerOperation(kTestOperation, 0);
    ASSERT_TRUE(device.WaitUntil([] { return s_started.load(); }));
    EXPECT_TRUE(session.IsWorkerBusy());
    EXPECT_TRUE(worker->IsBusy());
    // While busy, defaults are refused (they would re-point the running transfer's block) ...
    image.CameraBlock(true).Synchronization = 42;
    image.SetDefaults(true);
    EXPECT_EQ(image.CameraBlock(true).Synchronization, 42);
    // ... and a second operation waits for the first: it starts with a fresh failure count.
    app.ReadFailures() = 9;
    session.RequestWorkerOperation(CWorkerThread::kOpUploadAll, 1);
    EXPECT_EQ(camera.Commits(), 0);
    release.set_value();

    ASSERT_TRUE(WaitForResults(2));
    EXPECT_EQ(results[0], std::make_pair(kTestOperation, 1));
    EXPECT_EQ(results[1], std::make_pair(CWorkerThread::kOpUploadAll, 1));
    EXPECT_FALSE(session.IsWorkerBusy());
    ASSERT_TRUE(device.WaitUntil([&] { return camera.Commits() == 1; }));
    EXPECT_EQ(camera.Value(0x40, 0x100, 2), image.CameraBlock(false).Mode[2].ALCLevel);
    EXPECT_FALSE(AnyLineContains("Failed to upload device settings!"));
}

namespace {
// The main dialog as the session sees it: when it was told to enable its buttons, and whether the
// worker read as busy then.
struct ButtonsWatch : IMainDialogLink
{
    explicit ButtonsWatch(CDeviceSession& s) : session(s) {}
    bool IsReady() const override { return true; }
    void BeginDownload(int, int, int) override {}
    void ShowPage(int) override {}
    void EnableButtons(bool enable, bool) override { calls.emplace_back(enable, session.IsWorkerBusy()); }
    CDeviceSession& session;
    std::vector<std::pair<bool, bool>> calls; // (enable, busy at the call)
};
std::promise<void>* g_turns[2] = {};
std::atomic<int> g_started{0};
bool heldInTurn(const CWorkerThread::Context&)
{
    const int turn = g_started++;
    g_turns[turn]->get_future().wait();
    return true;
}
} // namespace

TEST_F(Worker, TwoQueuedOperationsKeepTheWorkerBusyUntilTheLastHasEndedAndOnlyThenTheButtonsComeBack)
{
    std::promise<void> first, second;
    g_turns[0] = &first;
    g_turns[1] = &second;
    g_started = 0;
    image.Registry().RegisterOperation(kTestOperation, heldInTurn);
    ButtonsWatch dialog(session);
    session.SetMainDialogLink(&dialog);

    session.RequestWorkerOperation(kTestOperation, 0);
    session.RequestWorkerOperation(kTestOperation, 0);
    EXPECT_EQ(session.PendingWorkerOperations(), 2);
    ASSERT_TRUE(device.WaitUntil([] { return g_started.load() == 1; }));
    first.set_value();
    ASSERT_TRUE(WaitForResults(1));
    // The first result is handled; the second operation still waits or runs: a page asking now
    // must not write beside it, and the buttons stay off.
    EXPECT_TRUE(session.IsWorkerBusy());
    EXPECT_EQ(dialog.calls, (std::vector<std::pair<bool, bool>>{{false, true}, {false, true}}));
    ASSERT_TRUE(device.WaitUntil([] { return g_started.load() == 2; }));
    EXPECT_TRUE(session.IsWorkerBusy());
    second.set_value();
    ASSERT_TRUE(WaitForResults(2));
    EXPECT_FALSE(session.IsWorkerBusy());
    // Enabled once, at the end of the last, with the worker already idle (the main dialog's
    // button update skips a busy worker).
    EXPECT_EQ(dialog.calls, (std::vector<std::pair<bool, bool>>{{false, true}, {false, true}, {true, false}}));
    // A result handed in without its request never counts below idle.
    session.OnWorkerResult(kTestOperation, 1);
    EXPECT_EQ(session.PendingWorkerOperations(), 0);
    session.SetMainDialogLink(nullptr);
}

TEST_F(Worker, TheReloadAndTheActiveDownloadFillTheOnlineImage)
{
    camera.SetValue(0x40, 0x1A1, 17);  // vertical phase
    for (int i = 0; i < 4; ++i) {
        camera.SetValue(0x40, 0x152 + i, 1, 0);
        for (int area = 0; area < 4; ++area) {
            camera.SetValue(0x80, 0x201 + 16 * area, 1, 0);
            camera.SetValue(0x80, 0x206 + 16 * area, 1, 0);
            camera.SetValue(0x80, 0x202 + 16 * area + i, 1, 0);
        }
    }
    ASSERT_TRUE(image.RequestReload());  // operation 1 with argument 11: the active settings
    EXPECT_TRUE(session.IsWorkerBusy()) << "the reload counts as the worker's operation from its request on";
    ASSERT_TRUE(WaitForResults(1));
    EXPECT_FALSE(session.IsWorkerBusy());
    EXPECT_EQ(results[0], std::make_pair(CWorkerThread::kOpReload, 1));
    EXPECT_EQ(image.CameraBlock(true).VerticalPhase, 17);
    EXPECT_FALSE(session.IsOfflineModified()) << "the active download leaves the offline configuration alone";

    camera.SetValue(0x40, 0x1A1, 18);
    session.RequestWorkerOperation(CWorkerThread::kOpActiveSettings, 0);
    ASSERT_TRUE(WaitForResults(2));
    EXPECT_EQ(results[1], std::make_pair(CWorkerThread::kOpActiveSettings, 1));
    EXPECT_EQ(image.CameraBlock(true).VerticalPhase, 18);
}

TEST_F(Worker, AnOperationWithoutItsFamilyAnswersNotAvailable)
{
    auto cameraRequests = [&] {
        int n = 0;
        for (const auto& r : device.Executed())
            if (!(r.group == 0x20 && r.message.size() >= 2 && r.message[0] == 0 && r.message[1] == 2))
                ++n;  // the link's keep-alive aside
        return n;
    };
    image.Registry().RegisterOperation(5, nullptr); // as if no family served the dome scenes
    const int before = cameraRequests();
    session.RequestWorkerOperation(5, 1);
    session.RequestWorkerOperation(99, 1);  // no such operation
    ASSERT_TRUE(WaitForResults(2));
    EXPECT_EQ(results[0], std::make_pair(5, 0));
    EXPECT_EQ(results[1], std::make_pair(99, 0));
    EXPECT_TRUE(AnyLineContains("Worker operation 5 is not available."));
    EXPECT_EQ(cameraRequests(), before) << "the device is not touched";
}
