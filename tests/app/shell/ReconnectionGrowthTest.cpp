// A device lost and found again, time after time, through the main dialog, the real RS-232
// transport and the simulated camera: each reconnection rebuilds the pages the user looks at, and
// what the pages of the reconnection before made is gone with them. The program's windows, its
// window objects, the tables kept by window handle and the heap stay as they were.
#include "app/AppServicesAccess.h"
#include "app/ZentaQVApp.h"
#include "app/shell/QVDlg.h"
#include "app/shell/ServicePackDialogs.h"
#include "app/shell/SettingsDlg.h"
#include "device-link/AppMessages.h"
#include "device-link/Connection.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/win/Window.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/app/shell/MainDialogWindow.h"
#include "tests/sim/IdentityRegisters.h"
#include "tests/sim/SimIdentity.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/PacedClock.h"
#include "tests/support/PumpMessages.h"
#include "tests/support/PumpUntil.h"
#include "ui-klt/core/MsgHook.h"
#include "ui-klt/dialogs/MsgDlg.h"
#include "ui-klt/wrappers/WrapperBase.h"

#include <QApplication>
#include <QPixmapCache>
#include <QWidget>

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VIMCO_SANITIZER_ALLOCATOR 1
#endif

namespace {

void pump() { testsupport::PumpMessages(); }

// Steps the program's clock on by stepMs at a time until pred holds (or the generous deadline of a
// wait for another thread has passed). The clock's sleep first waits until the camera has taken
// every byte the link wrote and has answered what it answers. The link's thread waits on the
// serial line rather than the clock, so it is woken to look at the time, and has a real moment to
// send what fell due before the next step; nothing else paces the steps, so a silence, a
// repetition interval or a reconnection pause is not waited out on the wall clock.
bool stepUntil(DWORD stepMs, const std::function<bool()>& pred)
{
    return testsupport::PumpUntil(pump, pred, [stepMs] {
        Sleep(stepMs);
        platform::NotifyListeners();
        WaitForThreadMessage(1);
    });
}

// While the camera says nothing, only time moves: a tenth of a second a step, well under the
// link's repetition interval, so the keep-alive and every repetition still fall due one after
// another.
constexpr DWORD kSilentStepMs = 100;
// While the link comes back, a step shorter than the sync's wait for the camera's first frame.
constexpr DWORD kReconnectStepMs = 20;

// The bytes the program holds on the heap now. A sanitizer build allocates through its own
// allocator, whose figures hold freed blocks back for a while and so say nothing of a round's
// growth: there the leak checker judges the memory, and the heap is not compared.
constexpr bool kHeapComparable =
#if defined(VIMCO_SANITIZER_ALLOCATOR)
    false;
#else
    true;
#endif

long long heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

// What the program holds after a reconnection.
struct Holdings
{
    size_t windows = 0;        // windows of the window layer
    size_t windowObjects = 0;  // window objects, with or without a window
    size_t hookEntries = 0;    // hook tables by window handle
    size_t wrapperHosts = 0;   // the control wrappers' shared hooks, by window handle
    size_t wrapperEntries = 0; // control window -> wrapper
    long long heap = 0;
};


class Reconnection : public ::testing::Test, protected testsupport::SimulatedCameraRig
{
protected:
    void SetUp() override
    {
        Prepare();
        app.OnThreadMessage(WM_APP_PROGRESS, [this](WPARAM code, LPARAM value) {
            app.PostMainDialogMessage(WM_APP_PROGRESS, code, value);
        });
        app.OnThreadMessage(WM_APP_MESSAGE_BY_ID,
                            [this](WPARAM w, LPARAM l) { app.PostMainDialogMessage(WM_APP_MESSAGE_BY_ID, w, l); });
        session.SetDatabasePath(VIMCO_TEST_MODEL_DB);
        // A start choice that a loss without an offline configuration opens is cancelled.
        SetShellDialogRunner([](CDialog&) { return INT_PTR(IDCANCEL); });
        sim::SetIdentity(device, sim::ProfileOf("vantor"));
        testsupport::ConnectSimulatedCamera(app, device, session, clock);
        testsupport::OpenMainDialog(dlg, 0);
    }
    void TearDown() override
    {
        SetShellDialogRunner(nullptr);
        Close();
    }

    std::string Log() { return testsupport::StatusLogText(*dlg); }
    // Whether the log's newest line of one text is newer than its newest of another (the log
    // shows the newest line first and keeps only the last fifty).
    bool NewerThan(const char* text, const char* other)
    {
        const std::string log = Log();
        const size_t at = log.find(text);
        return at != std::string::npos && at < log.find(other);
    }
    bool AtRest()
    {
        return testsupport::PumpUntil(pump, [&] { return !session.IsWorkerBusy() && !dlg->IsBusy(); });
    }

    // The user looks at the connected camera: its settings online, every page of the tree, its
    // control page, then the overview again.
    void ShowThePages()
    {
        ASSERT_TRUE(AtRest()) << Log();
        const long long before = heapInUse();
        dlg->ShowConfiguration(true);
        ASSERT_TRUE(AtRest()) << Log();
        pagesCost = std::max(pagesCost, heapInUse() - before);
        auto* nav = dynamic_cast<CSettingsDlg*>(dlg->GetCurrentPage());
        ASSERT_NE(nav, nullptr) << "no settings navigator";
        ASSERT_GT(nav->GetPageCount(), 0) << "an empty settings tree";
        for (int leaf = 0; leaf < nav->GetPageCount(); ++leaf) {
            nav->SelectPageAt(leaf);
            ASSERT_TRUE(AtRest()) << "page " << leaf << "\n" << Log();
            pagesCost = std::max(pagesCost, heapInUse() - before);
        }
        dlg->ShowCameraControl();
        ASSERT_TRUE(AtRest()) << Log();
        dlg->ShowOverview();
        ASSERT_TRUE(AtRest()) << Log();
        testsupport::AnswerOpenDialogs<CMsgDlg>(IDNO, pump);
    }

    // The camera goes silent: the link gives up, the main dialog says so and shows what is left.
    // Nothing comes back meanwhile, so the program's time steps on while the link sends its
    // keep-alive and repetitions and waits out its reply limit.
    void LoseTheDevice()
    {
        ASSERT_TRUE(device.InjectFault("silence-after", 0));
        ASSERT_TRUE(stepUntil(kSilentStepMs, [&] {
            return session.GetConnectionState() == 2 && NewerThan("Device is disconnected.", "Device is connected.");
        })) << Log();
        ASSERT_TRUE(AtRest()) << Log();
        testsupport::AnswerOpenDialogs<CMsgDlg>(IDNO, pump);
    }

    // The camera answers again: the link comes back, stepped on by the test until the main dialog
    // says so; then the camera is identified and its settings are read anew, at the pace of the
    // program's own waits for the camera.
    void FindTheDeviceAgain()
    {
        device.ClearFaults();
        ASSERT_TRUE(stepUntil(kReconnectStepMs, [&] {
            return session.GetConnectionState() == 1 && NewerThan("Device is connected.", "Device is disconnected.");
        })) << Log();
        // The first read of the device found again has ended.
        ASSERT_TRUE(testsupport::PumpUntil(pump, [&] {
            return (NewerThan(" is downloaded.", "Device is connected.") ||
                    NewerThan("download failed.", "Device is connected.")) &&
                   !session.IsWorkerBusy();
        })) << Log();
        testsupport::AnswerOpenDialogs<CMsgDlg>(IDNO, pump);
    }

    Holdings Measure()
    {
        // What the tests themselves keep of every round is let go first, and so is the toolkit's
        // cache of drawn pictures: it keeps what the controls drew (a combo box's face per size,
        // state and palette) up to its own limit, whatever the program frees.
        device.ClearRecords();
        ClearRecordedMessageDialogs();
        QPixmapCache::clear();
        pump();
        Holdings h;
        h.windows = LiveWindowCount();
        h.windowObjects = CWnd::LiveObjectCount();
        h.hookEntries = HookTableEntries();
        h.wrapperHosts = WrapperHostEntries();
        h.wrapperEntries = RegisteredWrapperCount();
        h.heap = heapInUse();
        return h;
    }

    // The most heap the settings pages took while shown, over the rounds.
    long long pagesCost = 0;
};

} // namespace

TEST_F(Reconnection, FiveReconnectionsLeaveTheWindowsTablesAndHeapAsTheFirstLeftThem)
{
    ASSERT_TRUE(testsupport::WaitForConnectionSettled(*dlg, session)) << Log();
    testsupport::AnswerOpenDialogs<CMsgDlg>(IDNO, pump);
    ShowThePages();
    std::vector<Holdings> after;
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(testing::Message() << "reconnection " << round);
        LoseTheDevice();
        FindTheDeviceAgain();
        ShowThePages();
        after.push_back(Measure());
        const Holdings& now = after.back();
        const Holdings& first = after.front();
        EXPECT_LE(now.windows, first.windows);
        EXPECT_LE(now.windowObjects, first.windowObjects);
        EXPECT_LE(now.hookEntries, first.hookEntries);
        EXPECT_LE(now.wrapperHosts, first.wrapperHosts);
        EXPECT_LE(now.wrapperEntries, first.wrapperEntries);
    }
    // Between two counts the heap moves by what the link's threads hold at that moment and by
    // caches that fill once (fonts, the status log's last fifty lines): some kilobytes a round.
    // Pages that the rounds kept would add a part of what their showing took, each round: from the
    // second reconnection to the fifth the heap grows by less than a quarter of one showing, which
    // three rounds that each kept a twelfth of it exceed.
    if (!kHeapComparable)
        return;
    ASSERT_GT(pagesCost, 0);
    RecordProperty("heap_growth_2_to_5", std::to_string(after[4].heap - after[1].heap));
    RecordProperty("pages_cost", std::to_string(pagesCost));
    RecordProperty("windows", std::to_string(after[4].windows));
    EXPECT_LT(after[4].heap - after[1].heap, pagesCost / 4)
        << "the heap grew from the second reconnection to the fifth; showing the pages takes " << pagesCost;
}
