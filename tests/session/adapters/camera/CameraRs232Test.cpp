// The fixed-camera adapter end to end: the real RS-232 transport thread talks through a
// pseudo-terminal to the simulated fixed camera (tests/sim/data/fixedcam.regs).
#include "adapters/CameraAdapter.h"
#include "device-link/Connection.h"
#include "tests/support/TestServices.h"
#include "device-link/MessageQueue.h"
#include "device-link/ZentaThreadRS232.h"
#include "platform/Profile.h"
#include "platform/Thread.h"
#include "session/DeviceSession.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/support/PumpUntil.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Bytes = std::vector<BYTE>;

// Only the address matters: it serves as the handle of a main window that does not exist.
int g_mainWindow;
DWORD g_appThread;
DWORD lookupWindowThread(void* hwnd) { return hwnd == &g_mainWindow ? g_appThread : 0; }
// Pump handles the messages itself, so nothing is left for the dispatch hook to do.
LRESULT dispatchNothing(const MSG&) { return 0; }

// Keeps only what the tests look at, the status lines and the page selections. The dialog is
// reported as present and the current mode as 1, which differs from the mode 3 the camera
// announces in the last test.
class LineSink : public ICameraEventSink
{
public:
    bool MainDialogExists() override { return true; }
    int OnlineCurrentMode() override { return 1; }
    void SelectControlPage() override { ++pageSelections; }
    void AddStatusLine(const CString& line) override { lines.push_back(line); }
    void ShowMotionState(bool) override {}
    void ShowAlarmState(bool) override {}
    void ResetCameraPageValue() override {}
    std::vector<CString> lines;
    int pageSelections = 0;
};

// The transport runs on its own thread and reports back through posted messages. Nothing it posts
// takes effect until the test thread calls Pump, so a test has to wait with WaitPosted for
// anything that arrives through the session.
class CameraRs232 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The thread id and the hooks are set before the connection starts, because from then on
        // the transport thread may post to the main window.
        g_appThread = app.m_nThreadID;
        SetWindowMessageHooks(lookupWindowThread, dispatchNothing);
        platform::WriteProfileInt("Init", "Logging", 0);
        app.SetConnectionMode(IConnectionSettings::kModeSerial);
        app.m_hMainWnd = &g_mainWindow;

        std::string error;
        // The device is started first, since the port name handed to the application comes from
        // it.
        ASSERT_TRUE(device.Start("fixedcam", &error)) << error;
        app.SetComPort(device.PortName());
        session.Connection().SetBaudRate(57600);
        session.Identity(true).deviceType = 9;
        auto owned = std::make_unique<CCameraAdapter>(session.GetMessageQueue());
        // The session takes ownership two lines further down; this plain pointer is valid as long
        // as the session keeps the adapter.
        camera = owned.get();
        camera->SetEventSink(&sink);
        session.SetFamilyAdapter(CDeviceSession::kFamilyCamera, std::move(owned));
        session.Connection().Start(app.GetConnectionMode());
        ASSERT_TRUE(session.Connection().IsRunning());
        // The tests need a live link, so the setup ends only when the connection message with
        // wParam 1 has been pumped.
        ASSERT_TRUE(WaitPosted([&] { return connected; })) << "the camera did not connect";
    }

    void TearDown() override
    {
        // The connection is stopped while the device still holds its end of the line, and the
        // hooks go last because the transport thread may post until it has stopped.
        app.m_bShuttingDown = true;
        session.Connection().Stop();
        device.Stop();
        SetWindowMessageHooks(nullptr, nullptr);
    }

    // Empties the message queue of the calling thread. The connected flag follows the latest
    // connection message, so a lost link clears it again, and device events reach the adapter only
    // through the dispatch made here.
    void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE)) {
            if (msg.hwnd == &g_mainWindow && msg.message == WM_APP_CONNECTION)
                connected = msg.wParam == 1;
            else if (msg.message == WM_APP_DEVICE_EVENTS)
                session.DispatchDeviceEvents();
            else if (msg.message == WM_APP_STATUS_TEXT)
                app.DispatchThreadMessage(msg);
        }
    }

    // Pumps until the condition holds or the time runs out and returns whether it held. With a
    // condition that is never true it simply pumps for the given time.
    bool WaitPosted(const std::function<bool()>& pred, int timeoutMs = testsupport::kThreadWaitMs)
    {
        return testsupport::PumpUntil([this] { Pump(); }, pred, timeoutMs);
    }

    // The device's value of a per-mode register in one mode, leaving its selection as it was.
    int ModeWord(int group, int reg, int mode)
    {
        int value = -1;
        device.WithRegisters([&](sim::RegisterTable& table) {
            // Works on the register table directly, so nothing goes over the line. The selected
            // mode is remembered, switched with the same five-byte write the adapter would send,
            // and put back afterwards; otherwise a check would change the mode that the next
            // request acts on.
            const int before = table.Mode(group);
            const BYTE select[5] = {0x00, 0x10, 0x02, BYTE(mode >> 8), BYTE(mode)};
            table.Execute(group, select, 5);
            value = table.Word(group, reg);
            const BYTE restore[5] = {0x00, 0x10, 0x02, BYTE(before >> 8), BYTE(before)};
            table.Execute(group, restore, 5);
        });
        return value;
    }

    testsupport::CTestServices app;
    CDeviceSession session{app.Services()};
    sim::VexolDevice device;
    CCameraAdapter* camera = nullptr;
    LineSink sink;
    bool connected = false;
};

TEST_F(CameraRs232, AlcLevelOfMode3GoesOutAfterItsModeSelect)
{
    device.ClearRecords();
    ASSERT_TRUE(camera->SetALCLevel(3, -5));

    std::vector<sim::VexolDevice::Request> settings;
    // Requests of other groups are left out, so only the camera settings are counted.
    for (const auto& r : device.Executed())
        if (r.group == 0x40)
            settings.push_back(r);
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[0].message, Bytes({0x00, 0x10, 0x02, 0x00, 0x03}));
    // Register 0x0100, type 0x02 for a write, then -5 as a 16-bit two's complement word: 0xFFFB.
    EXPECT_EQ(settings[1].message, Bytes({0x01, 0x00, 0x02, 0xFF, 0xFB}));
    // The table returns the word unsigned, while GetALCLevel below turns the same 0xFFFB back into
    // -5.
    EXPECT_EQ(ModeWord(0x40, 0x100, 3), 0xFFFB);
    EXPECT_EQ(ModeWord(0x40, 0x100, 2), 0);

    int value = 0;
    ASSERT_TRUE(camera->GetALCLevel(3, &value));
    EXPECT_EQ(value, -5);
    ASSERT_TRUE(camera->GetALCLevel(2, &value));
    EXPECT_EQ(value, 0);
}

TEST_F(CameraRs232, AModeWhoseSelectIsRefusedIsNotWrittenIntoAnotherMode)
{
    // The camera refuses the select of mode 2 (camera and motion groups alike).
    device.SetResponder([](int, const BYTE* m, int length, std::vector<BYTE>& reply) {
        // Matches only the write of mode 2 to register 0x10. The group is not looked at, which is
        // why the motion settings are refused too.
        if (length >= 5 && m[0] == 0x00 && m[1] == 0x10 && m[2] == 0x02 && m[3] == 0x00 && m[4] == 0x02) {
            // The answer repeats the register, with 0x6F in place of the type to mark the refusal.
            reply = {0x00, 0x10, 0x6F, 0x00, 0x21};
            return true;
        }
        // Everything else is left to the register table, so selecting mode 1 works as usual.
        return false;
    });
    // Leaves the camera in mode 1. If the adapter went on after a refused select, the -5 meant for
    // mode 2 would overwrite the 7 stored here.
    ASSERT_TRUE(camera->SetALCLevel(1, 7)) << "mode 1 is selected last";
    device.ClearRecords();
    // Covers both groups, a number, a text and a read, since each of these has to give up after
    // the refused select.
    EXPECT_FALSE(camera->SetALCLevel(2, -5));
    EXPECT_FALSE(camera->SetVMDSensitivity(2, 1, 3));
    EXPECT_FALSE(camera->SetModeId(2, "DUSK"));
    int value = 0;
    EXPECT_FALSE(camera->GetALCLevel(2, &value));
    // Nothing but the refused selects went out: mode 1 keeps its value.
    for (const auto& r : device.Executed())
        EXPECT_TRUE(r.message.size() >= 2 && r.message[0] == 0x00 && r.message[1] == 0x10)
            << "a request after a refused select, register " << int(r.message[0]) << "," << int(r.message[1]);
    EXPECT_EQ(ModeWord(0x40, 0x100, 1), 7);
    EXPECT_EQ(ModeWord(0x40, 0x100, 2), 0);
    device.SetResponder(nullptr);
    ASSERT_TRUE(camera->SetALCLevel(2, -5)) << "a select the camera takes lets the access go on";
    EXPECT_EQ(ModeWord(0x40, 0x100, 2), 0xFFFB);
}

TEST_F(CameraRs232, ModesTextsAndTheCommit)
{
    ASSERT_TRUE(camera->SetModeId(5, "DUSK"));
    ASSERT_TRUE(camera->SetVMDSensitivity(5, 2, 3));
    char name[16] = {};
    ASSERT_TRUE(camera->GetModeId(5, name, sizeof name));
    EXPECT_STREQ(name, "DUSK");
    ASSERT_TRUE(camera->GetModeId(4, name, sizeof name));
    // Mode 4 still has the name it started with, so the write went to mode 5 only.
    EXPECT_STREQ(name, "MODE 4");
    // Area 2 starts at 0x200 + 2 * 0x10 = 0x220, and the sensitivity is at offset 6.
    EXPECT_EQ(ModeWord(0x80, 0x226, 5), 3);

    ASSERT_TRUE(camera->SetCurrentMode(4));
    int mode = 0;
    ASSERT_TRUE(camera->GetCurrentMode(&mode));
    EXPECT_EQ(mode, 4);

    device.ClearRecords();
    ASSERT_TRUE(camera->CommitModes());
    // The commit is a command without an answer, so its arrival is checked at the device.
    ASSERT_TRUE(device.WaitUntil([&] { return device.ExecutedCount(0x40, 0x200) == 1; }));
    EXPECT_EQ(device.Executed().back().message, Bytes({0x02, 0x00, 0x81}));
}

TEST_F(CameraRs232, TwoMotionEventsInARowGiveOneStatusLine)
{
    // Register 0x200 is the first area, 0x70 the type of an event, and the last word is 1 for
    // motion and 0 for its end.
    const Bytes motion = {0x02, 0x00, 0x70, 0x00, 0x01};
    device.SendEvent(0x80, motion);
    device.SendEvent(0x80, motion);
    // Both events have reached the host once they are acknowledged, so a single line cannot be due
    // to a lost event.
    ASSERT_TRUE(device.WaitUntil([&] { return device.AllAcknowledged(); }));
    ASSERT_TRUE(WaitPosted([&] { return !sink.lines.empty(); }));
    // Goes on pumping for 200 ms to give a second, unwanted line the time to appear.
    WaitPosted([] { return false; }, 200);
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], CString("Motion is detected, area 1."));

    // The end of the motion has to come in between; without it the next event would count as the
    // same motion and add no line.
    device.SendEvent(0x80, {0x02, 0x00, 0x70, 0x00, 0x00});
    device.SendEvent(0x80, motion);
    ASSERT_TRUE(WaitPosted([&] { return sink.lines.size() == 2; }));

    // The camera switching its active mode makes the control page follow.
    device.SendEvent(0x40, {0x02, 0x00, 0x70, 0x00, 0x03});
    ASSERT_TRUE(WaitPosted([&] { return sink.pageSelections == 1; }));
}

} // namespace
