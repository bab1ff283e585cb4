// The transport is the device side's connection: the application thread stops and starts it while
// the worker asks it to reconnect, as a failed connect, a Tarn baud-rate change and the firmware and
// service-pack ends do. No call of the worker may meet a transport being freed (the
// ThreadSanitizer build watches the hand-over), and the link comes back after every restart.
#include "adapters/AppAdapter.h"
#include "device-link/Connection.h"
#include "device-link/MessageQueue.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "session/WorkerThread.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/support/PacedClock.h"
#include "tests/support/TestServices.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

// A worker operation code the test borrows; the bindings register theirs again with every side.
constexpr int kOpAskForReconnects = 13;

std::atomic<bool> g_stopAsking{false};
std::atomic<int> g_asked{0};

// Asks the transport to reconnect until told to stop, through the session's calls the worker
// uses; after each request it waits until the link is back (or the transport is stopped), so the
// link gets its chance to connect between two requests.
bool AskForReconnects(const CWorkerThread::Context& context)
{
    CDeviceSession& session = *context.session;
    while (!g_stopAsking) {
        session.Reconnect(true); // the request, then the reconnect pause (virtual time)
        session.TransportCanUploadFirmware();
        session.Connection().IsDeviceReady(2);
        ++g_asked;
        testsupport::WaitFor([&] { return g_stopAsking || session.Connection().IsConnected(); });
    }
    return true;
}

} // namespace

TEST(TransportRestart, TheApplicationThreadRestartsTheTransportWhileTheWorkerAsksForReconnects)
{
    constexpr int kRounds = 6;
    testsupport::PacedClock clock;
    platform::ScopedClock scope{clock};
    platform::WriteProfileInt("Init", "Logging", 0);
    testsupport::CTestServices app;
    app.m_nConnectionMode = IConnectionSettings::kModeSerial;
    sim::VexolDevice device;
    sim::VexolDevice fresh; // the dome of the last request (below)
    std::string error;
    ASSERT_TRUE(device.Start("vantor", &error)) << error;
    app.m_strComPort = device.PortName();

    g_stopAsking = false;
    g_asked = 0;
    {
        CDeviceSide::Options options;
        options.registry.RegisterOperation(kOpAskForReconnects, &AskForReconnects);
        options.services = app.Services();
        options.host = &app;
        options.readProfile = false;
        options.startWorker = true;
        CDeviceSide side(options);
        // Whatever assertion ends the test early, the worker's operation stops asking and the pacing
        // ends before the side joins its worker (declared after the side, so it runs first).
        struct StopAsking {
            testsupport::PacedClock& clock;
            ~StopAsking()
            {
                g_stopAsking = true;
                clock.PaceBy(nullptr);
            }
        } stopAsking{clock};
        CConnection& connection = side.Connection();
        connection.SetBaudRate(9600);
        // The link's repetitions and the dome's run on plain virtual time here, and while the link
        // comes up nobody else may be sleeping: the wait moves the time on as a waiting program
        // thread would.
        const auto connected = [&](sim::VexolDevice& dome) {
            return dome.WaitUntil([&] {
                if (connection.IsConnected())
                    return true;
                Sleep(10);
                return false;
            });
        };
        ASSERT_TRUE(connection.Start(app.GetConnectionMode()));
        ASSERT_TRUE(connected(device));

        ASSERT_NE(side.Worker(), nullptr);
        side.Worker()->PostThreadMessage(WM_APP_WORKER, WPARAM(kOpAskForReconnects), 0);
        for (int round = 0; round < kRounds; ++round) {
            // The worker is asking in this round: the stop comes while it does.
            const int asked = g_asked;
            ASSERT_TRUE(testsupport::WaitFor([&] { return g_asked > asked; })) << "round " << round;
            connection.Stop();
            EXPECT_FALSE(connection.IsRunning());
            EXPECT_FALSE(connection.IsConnected());
            EXPECT_FALSE(connection.IsDeviceReady(2)) << "no transport: nothing is ready";
            connection.RequestReconnect(); // with no transport it is nothing
            ASSERT_TRUE(connection.Start(app.GetConnectionMode())) << "round " << round;
            EXPECT_FALSE(connection.Start(app.GetConnectionMode())) << "one transport at a time";
            ASSERT_TRUE(connected(device)) << "round " << round;
        }
        g_stopAsking = true;
        ASSERT_TRUE(testsupport::WaitFor([&] { return !side.Worker()->IsBusy(); }));
        EXPECT_GE(g_asked.load(), kRounds);

        // After all that the program's side of the link carries requests as before. A stop can cut
        // an exchange off halfway, and what the dome keeps of it (a frame it repeats, the sequence
        // number it waits for) is the dome's own state, so the request goes to a dome that starts
        // afresh, on the virtual clock that waits for it (no reply time-out on a loaded machine).
        connection.Stop();
        ASSERT_TRUE(fresh.Start("vantor", &error)) << error;
        app.m_strComPort = fresh.PortName();
        const long long hostBytes = connection.SerialLink().BytesWritten();
        ASSERT_TRUE(connection.Start(app.GetConnectionMode()));
        clock.PaceBy([&connection, settled = testsupport::SerialLinkSettled(fresh, connection, side.Session().GetMessageQueue(), hostBytes)] {
            return !connection.IsConnected() || settled();
        });
        ASSERT_TRUE(connected(fresh));
        CAppAdapter adapter(side.Session().GetMessageQueue());
        int value = -1;
        EXPECT_TRUE(adapter.ReadRegister(0x100, 0x20, &value));
        EXPECT_EQ(value, fresh.RegisterWord(0x20, 0x100));
        clock.PaceBy(nullptr);
        app.m_bShuttingDown = true;
        connection.Stop();
        fresh.Stop();
    }
    device.Stop();
    // The worker's result and the transports' status lines are freed with the application's queue.
    while (app.PumpPending()) {
    }
}
