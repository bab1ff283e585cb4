// The Zephra dome online for its pages: the real RS-232 transport thread talks through a
// pseudo-terminal to the simulated dome (tests/sim/data/zephradome.regs); the device side is the
// program's (CDeviceSide), its session in the online view and the pages' session. The model
// database has no dome row, so every setting counts as present.
#pragma once

#include "adapters/DomeAdapter.h"
#include "device-link/Connection.h"
#include "tests/support/TestServices.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/res/Resources.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/pages/fixed/PageRig.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/sim/ZephraDome.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/ModelDatabase.h"
#include "tests/support/PacedClock.h"
#include "tests/support/PumpUntil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace domerig {

inline int g_mainWindow;
inline DWORD g_appThread;
inline DWORD lookupWindowThread(void* hwnd) { return hwnd == &g_mainWindow ? g_appThread : 0; }
inline LRESULT dispatchNothing(const MSG&) { return 0; }
inline bool programStrings(UINT id, CString& out) { return LoadStringInto(out, id) != FALSE; }
inline void failOnMissingControl(const char* pageClass, UINT id) { ADD_FAILURE() << pageClass << " binds missing control " << id; }

// Whether the device side runs the program's worker thread (the page transfers); a test executable
// that needs it sets this before its first test.
inline bool g_startWorker = false;

inline const char* const kNoModels = R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
)";

class OnlineDome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_appThread = app.m_nThreadID;
        SetWindowMessageHooks(lookupWindowThread, dispatchNothing);
        SetStringTableLookup(programStrings);
        SetMissingControlHandler(failOnMissingControl);
        platform::WriteProfileInt("Init", "Logging", 0);
        platform::WriteProfileInt("Init", "MsgSettings", 1);
        app.SetConnectionMode(IConnectionSettings::kModeSerial);
        app.m_hMainWnd = &g_mainWindow;
        app.SetStatusSink([this](const CString& line) { lines.push_back(line.str()); });
        ClearRecordedMessageDialogs();

        std::string error;
        ASSERT_TRUE(device.Start(sim::ZephraDome::kFamily, &error)) << error;
        app.SetComPort(device.PortName());
        side.Connection().SetBaudRate(57600);
        session.SetDatabasePath(testsupport::WriteModelDatabase(dir, kNoModels));
        for (bool online : {true, false}) {
            session.Identity(online).deviceType = 1;
            session.Identity(online).videoType = 1;
        }
        session.SetCurrentViewOnline(true);
        host.session = &session;
        const long long hostBytes = side.Connection().SerialLink().BytesWritten();
        side.Connection().Start(app.GetConnectionMode());
        ASSERT_TRUE(side.Connection().IsRunning());
        // The virtual clock waits for the dome: on a loaded machine a reply that takes long in real
        // time is no time-out.
        clock.PaceBy(testsupport::SerialLinkSettled(device, side.Connection(), session.GetMessageQueue(), hostBytes));
        ASSERT_TRUE(WaitPosted([&] { return connected; })) << "the dome did not connect";
    }

    void TearDown() override
    {
        host.session = nullptr;
        clock.PaceBy(nullptr);
        app.m_bShuttingDown = true;
        side.Connection().Stop();
        device.Stop();
        SetWindowMessageHooks(nullptr, nullptr);
        Pump();
    }

    void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE)) {
            if (msg.hwnd == &g_mainWindow && msg.message == WM_APP_CONNECTION)
                connected = msg.wParam == 1;
            else if (msg.message == WM_APP_DEVICE_EVENTS)
                session.DispatchDeviceEvents();
            else
                app.DispatchThreadMessage(msg);
        }
    }

    bool WaitPosted(const std::function<bool()>& pred, int timeoutMs = 5000)
    {
        return testsupport::PumpUntil([this] { Pump(); }, pred, timeoutMs);
    }

    // The dome's word register as a signed value.
    int Word(int group, int reg) { return int(std::int16_t(device.RegisterWord(group, reg))); }
    void Refuse(int group, int reg)
    {
        device.WithRegisters([&](sim::RegisterTable& t) { t.Set(group, reg, sim::RegisterValue::FromError(0x0102)); });
    }
    // The word writes (type 2) the dome executed, as "reg=value" in order, of group 0x40.
    std::vector<std::string> CameraWrites()
    {
        std::vector<std::string> out;
        for (const auto& r : device.Executed()) {
            if (r.group != 0x40 || r.message.size() < 5 || r.message[2] != 0x02)
                continue;
            char text[32];
            std::snprintf(text, sizeof text, "%03x=%d", (r.message[0] << 8) | r.message[1],
                          int(std::int16_t((r.message[3] << 8) | r.message[4])));
            out.emplace_back(text);
        }
        return out;
    }
    int LinesWith(const std::string& text) const
    {
        int n = 0;
        for (const std::string& l : lines)
            n += l.find(text) != std::string::npos;
        return n;
    }

    testsupport::PacedClock clock;
    platform::ScopedClock scope{clock};
    QTemporaryDir dir;
    // The message dialog requests made through the rig's services.
    std::vector<MessageDialogRequest> RecordedMessageDialogs() const { return app.RecordedMessageDialogs(); }
    void ClearRecordedMessageDialogs() { app.ClearRecordedMessageDialogs(); }

    testsupport::CTestServices app;
    CDeviceSide side{testsupport::RigOptions(app, g_startWorker)};
    CDeviceSession& session = side.Session();
    CConfigImage& image = side.Image();
    sim::VexolDevice device;
    pagerig::Host host;
    std::vector<std::string> lines;
    bool connected = false;
};

} // namespace domerig
