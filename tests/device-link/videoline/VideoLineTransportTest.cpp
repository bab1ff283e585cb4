// The video-line transport end to end: the application starts the real transport thread, which
// opens the simulated interface box through the USB layer; a simulated camera node on the same
// cable holds the arbiter role, serves the five register groups and answers from its register
// table. The adapters' reads and writes go through the real message queue.
#include "adapters/AppAdapter.h"
#include "app/ZentaQVApp.h"
#include "device-link/MessageQueue.h"
#include "device-link/ZentaThread.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/UsbBulkDevice.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/sim/SimInterfaceBox.h"
#include "tests/sim/SimVideoLineCamera.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/PumpUntil.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Only the address of this variable matters: it serves as the handle of the main window, and its
// value is not used.
int g_mainWindow;
DWORD g_appThread;
DWORD lookupWindowThread(void* hwnd) { return hwnd == &g_mainWindow ? g_appThread : 0; }
LRESULT dispatchNothing(const MSG&) { return 0; }

[[maybe_unused]] QByteArray readFile(const char* name)
{
    QFile file(platform::StatePath(name).ToQString());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class VideoLine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_appThread = app.m_nThreadID;
        // The hooks, the settings and the device factory must all be in place before Start, as the
        // transport thread uses them from its first moment.
        SetWindowMessageHooks(lookupWindowThread, dispatchNothing);
        platform::WriteProfileInt("Init", "Logging", 0);
        platform::WriteProfileInt("Init", "SocketDelay", 0);
        app.SetConnectionMode(CZentaQVApp::kModeVideoLine);
        app.m_hMainWnd = &g_mainWindow;
        pcBox.fieldPeriodMs = 20; // a PAL field, on the program's clock
        platform::SetUsbDeviceFactory(pcBox.Factory());
    }

    void TearDown() override
    {
        // Marked as shutting down before the transport is stopped. The camera, the factory and the
        // hooks follow only after that, since the running transport still depends on them.
        app.m_bShuttingDown = true;
        app.StopTransport();
        camera.Stop();
        platform::SetUsbDeviceFactory({});
        SetWindowMessageHooks(nullptr, nullptr);
    }

    // The camera starts first, so that an arbiter is on the cable when the transport opens its
    // box. The adapter gets the queue of the session that side owns. Passing false for
    // waitConnected lets a test watch the groups open by itself.
    void Start(const char* family = "fixedcam", bool waitConnected = true)
    {
        std::string error;
        ASSERT_TRUE(camera.Start(family, &error)) << error;
        side = std::make_unique<CDeviceSide>(testsupport::RigOptions());
        adapter = std::make_unique<CAppAdapter>(side->Session().GetMessageQueue());
        app.StartTransport();
        ASSERT_NE(app.m_pTransport, nullptr);
        if (waitConnected) {
            ASSERT_TRUE(WaitConnection(1)) << "group 0x20 did not open";
        }
    }

    // An unchecked cast: it relies on the video-line mode chosen in SetUp and on a transport that
    // has been started.
    CZentaThread& Thread() { return *static_cast<CZentaThread*>(app.m_pTransport); }

    // Empties the queue of the test's thread. Connection notices are recorded and not passed on,
    // status texts are recorded and then dispatched, and other messages are dropped.
    void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE)) {
            if (msg.hwnd == &g_mainWindow && msg.message == WM_APP_CONNECTION) {
                connectionStates.push_back(int(msg.wParam));
            } else if (msg.message == WM_APP_STATUS_TEXT) {
                // Copied before the dispatch, because lParam is only a pointer and is not touched
                // again once the application has had the message.
                statusLines.push_back(*reinterpret_cast<CString*>(msg.lParam));
                app.DispatchThreadMessage(msg);
            }
        }
    }

    bool WaitPosted(const std::function<bool()>& pred, int timeoutMs = 20000)
    {
        return testsupport::PumpUntil([this] { Pump(); }, pred, timeoutMs);
    }

    // Counts only notices recorded after the call: if one is already in the list, the search
    // starts at index 1. Nothing is lost between StartTransport and the call, since only Pump adds
    // to the list. Indexes are used because the vector grows during the wait.
    bool WaitConnection(int state)
    {
        const std::size_t seen = connectionStates.size();
        return WaitPosted([&] {
            for (std::size_t i = seen; i < connectionStates.size(); ++i)
                if (connectionStates[i] == state)
                    return true;
            return false;
        });
    }

    int Count(int state) const
    {
        int n = 0;
        for (int s : connectionStates)
            n += s == state;
        return n;
    }

    bool StatusLineSeen(const char* text) const
    {
        // Find gives the position of the text, so 0 is a match at the start of the line and a
        // negative value means it is absent.
        for (const CString& line : statusLines)
            if (line.Find(text) >= 0)
                return true;
        return false;
    }

    // Reads the camera's own table, bypassing the transport, to have something to compare with;
    // the value is copied out inside the callback.
    int Word(int group, int reg)
    {
        int value = -1;
        camera.WithRegisters([&](sim::RegisterTable& t) { value = t.Word(group, reg); });
        return value;
    }

    // Members are built in this order and destroyed in reverse: the clock is in force before the
    // application exists, the cable outlives the box and the camera attached to it, and the
    // adapter goes before the side whose queue it uses.
    platform::TestClock clock{1000, 500};
    platform::ScopedClock scope{clock};
    CZentaQVApp app;
    sim::VideoCable cable{sim::VideoCable::Mode::Auto};
    sim::InterfaceBox pcBox{&cable};
    sim::VideoLineCamera camera{cable};
    std::unique_ptr<CDeviceSide> side;
    std::unique_ptr<CAppAdapter> adapter;
    std::vector<int> connectionStates;
    std::vector<CString> statusLines;
};

} // namespace

TEST_F(VideoLine, ConnectsOnceGroup0x20OpensAndReadsInEveryGroup)
{
    Start();
    EXPECT_EQ(Count(1), 1) << "\"connected\" is posted once";
    struct Case
    {
        int group, reg;
    };
    // One register from each of the five groups, so every group has to carry a request and its
    // answer.
    const Case cases[] = {{0x20, 0x0100}, {0x40, 0x0200}, {0x60, 0x0110}, {0x80, 0x0100}, {0xA0, 0x0800}};
    // "Connected" needs only group 0x20, so the other four may still be opening at this point.
    ASSERT_TRUE(WaitPosted([&] { return app.m_pTransport->IsDeviceReady(1); })) << "all five groups open";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        EXPECT_TRUE(app.m_pTransport->IsServerOpen(c.group));
        int value = -1;
        ASSERT_TRUE(adapter->ReadRegister(c.reg, c.group, &value));
        EXPECT_EQ(value, Word(c.group, c.reg));
        // Exactly one execution shows that the request was not repeated on the line.
        EXPECT_EQ(camera.ExecutedCount(c.group, c.reg), 1);
    }
    // A write goes out and the camera keeps the value.
    ASSERT_TRUE(adapter->WriteRegister(0x01A1, 0x20, 7));
    // The write's return does not say that the camera has stored the value yet, so its table is
    // polled.
    ASSERT_TRUE(WaitPosted([&] { return Word(0x20, 0x01A1) == 7; }));
    // Collects notices that are still queued, so that the two counts below also cover a late one.
    Pump();
    EXPECT_EQ(Count(1), 1);
    EXPECT_EQ(Count(0), 1) << "only the lost state of the start";
}
