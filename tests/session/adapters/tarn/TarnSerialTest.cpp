// The Tarn adapter end to end: the real RS-232 transport thread talks through a pseudo-terminal
// to the simulated Tarn dome; sub-component selection, a two-part mask and an alarm-rule event
// travel the whole way (real time: the protocol's waits are short here).
#include "adapters/DeviceEventSink.h"
#include "device-link/Connection.h"
#include "adapters/TarnAdapter.h"
#include "tests/support/TestServices.h"
#include "device-link/MessageQueue.h"
#include "platform/Profile.h"
#include "platform/Thread.h"
#include "session/DeviceSession.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/sim/TarnDevice.h"
#include "tests/support/PumpUntil.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Only the address of this int matters: it serves as the main window's handle, and its value is
// never read.
int g_mainWindow;
DWORD g_appThread;
// Knows a single window, owned by the application thread that SetUp records; for any other handle
// it returns 0.
DWORD lookupWindowThread(void* hwnd) { return hwnd == &g_mainWindow ? g_appThread : 0; }
LRESULT dispatchNothing(const MSG&) { return 0; }

// Keeps status lines and alarm states in arrival order, so the test can check how many came as
// well as what they said.
class RecordingSink : public CDeviceEventSink
{
public:
    bool MainDialogExists() override { return true; }
    void AddStatusLine(const CString& line) override { lines.push_back(line); }
    void ShowAlarmState(bool on) override { alarm.push_back(on); }
    std::vector<CString> lines;
    std::vector<bool> alarm;
};

class TarnOverSerial : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_appThread = app.m_nThreadID;
        SetWindowMessageHooks(lookupWindowThread, dispatchNothing);
        platform::WriteProfileInt("Init", "Logging", 0);
        app.SetConnectionMode(IConnectionSettings::kModeSerial);
        app.m_hMainWnd = &g_mainWindow;
        app.m_pQueue = session.GetMessageQueue();
        session.SetOnlineDeviceType(3);
        auto owned = std::make_unique<CTarnAdapter>(session.GetMessageQueue(), &session);
        // The session takes ownership below, so the plain pointer is fetched before the move; it
        // is usable only while the session keeps this adapter.
        adapter = owned.get();
        adapter->SetEventSink(&sink);
        adapter->SetAlarmRuleStates(ruleStates);
        session.SetFamilyAdapter(CDeviceSession::kFamilyTarn, std::move(owned));

        device.SetResponder(dome.AsResponder());
        std::string error;
        ASSERT_TRUE(device.Start("vantor", &error)) << error;
        // The port belongs to the started device, so its name is passed on only now, and both port
        // and baud rate are set before the connection starts.
        app.SetComPort(device.PortName());
        session.Connection().SetBaudRate(9600);
        session.Connection().Start(app.GetConnectionMode());
        ASSERT_TRUE(session.Connection().IsRunning());
        // Only Pump changes connected, so a wait that did not pump messages would never see the
        // link come up.
        ASSERT_TRUE(WaitPosted([&] { return connected; })) << "the dome did not connect";
    }

    void TearDown() override
    {
        app.m_bShuttingDown = true;
        // The transport stops first, while the simulated device and the message hooks are still in
        // place.
        session.Connection().Stop();
        device.Stop();
        SetWindowMessageHooks(nullptr, nullptr);
    }

    // Empties the queue without blocking. The last connection message decides connected: wParam 1
    // sets it, any other value clears it. Messages that match no branch are removed and dropped.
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

    bool WaitPosted(const std::function<bool()>& pred, int timeoutMs = testsupport::kThreadWaitMs)
    {
        return testsupport::PumpUntil([this] { Pump(); }, pred, timeoutMs);
    }

    testsupport::CTestServices app;
    CDeviceSession session{app.Services()};
    sim::TarnDevice dome;
    sim::VexolDevice device;
    CTarnAdapter* adapter = nullptr;
    RecordingSink sink;
    BYTE ruleStates[CTarnAdapter::kAlarmRules] = {};
    bool connected = false;
};

TEST_F(TarnOverSerial, SubComponentMaskAndAlarmRuleEvent)
{
    sim::TarnDevice::SubComponent panel;
    panel.hardwareCode = 0x0412;
    // One byte per version field: 0x64, 0xC8, 0x0A and 0x05 are 100, 200, 10 and 5, and the text
    // expected below pads the last to two digits.
    panel.firmware = 0x64C80A05;
    panel.name = "IP-Panel";
    dome.AddSubComponent(2, panel);

    ASSERT_TRUE(adapter->SelectSubComponent(2));
    int code = 0;
    ASSERT_TRUE(adapter->Get(TarnRow("HardwareCode"), &code));
    EXPECT_EQ(code, 0x0412);
    CString version;
    ASSERT_TRUE(adapter->GetFirmwareVersion(version));
    EXPECT_EQ(version, CString("100.200.10.05"));
    // Back to selection 0, so that the mask below is not written with sub-component 2 still
    // selected.
    ASSERT_TRUE(adapter->SelectSubComponent(0));

    std::vector<BYTE> record(CTarnAdapter::kPrivacyMaskDataSize);
    // Gives 1, 4, 7 and so on, wrapping at i = 85, where 256 is stored as 0. The pattern repeats
    // only after 256 bytes, so swapped or shifted parts would show in the comparison.
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = BYTE(3 * i + 1);
    ASSERT_TRUE(adapter->SetData(TarnReg::PrivacyMaskData, 1, record.data()));
    EXPECT_TRUE(device.WaitUntil([&] { return dome.Data(0x60, 0x3819) == record; }));

    // Rules count from 0 here and in ruleStates, but from 1 in the status line, so rule 6 is shown
    // as 7.
    dome.ReportAlarmRule(6, true);
    for (const sim::DeviceEvent& event : dome.TakeEvents())
        device.SendEvent(event.group, event.bytes);
    ASSERT_TRUE(WaitPosted([&] { return ruleStates[6] == 1; })) << "the event did not arrive";
    // Exactly one line may arrive, and the assertion also guards the access to lines[0] below.
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], CString("Alarm Rule 7: On"));
    EXPECT_EQ(sink.alarm, std::vector<bool>{true});
}

} // namespace
