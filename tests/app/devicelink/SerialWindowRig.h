// The device-link windows end to end: the real RS-232 transport thread talks through a
// pseudo-terminal to the simulated device (the Vantor register table, plus the dome password
// register), with the device side built as the program builds it; the windows run on this thread,
// the application thread.
#pragma once

#include "adapters/TarnAdapter.h"
#include "device-link/Connection.h"
#include "app/ZentaQVApp.h"
#include "device-link/MessageQueue.h"
#include "device-link/VimcoCommThread.h"
#include "platform/Profile.h"
#include "platform/Thread.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/PumpUntil.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace windowrig {

// The dome password register of the system group and the password the simulated dome holds.
constexpr int kPasswordGroup = 0x20, kPasswordRegister = 0x160;
constexpr BYTE kPasswordHigh = 0x47, kPasswordLow = 0x11;

class SerialWindowRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::WriteProfileInt("Init", "Logging", 0);
        app.SetConnectionMode(CZentaQVApp::kModeSerial);
        app.SetStatusSink([](const CString&) {});

        device.SetResponder([](int group, const BYTE* m, int length, std::vector<BYTE>& reply) {
            if (group != kPasswordGroup || length < 3 || ((m[0] << 8) | m[1]) != kPasswordRegister)
                return false;
            reply = {m[0], m[1], m[2], kPasswordHigh, kPasswordLow};
            return true;
        });
        std::string error;
        ASSERT_TRUE(device.Start("vantor", &error)) << error;
        app.SetComPort(device.PortName());
        side.Connection().SetBaudRate(9600);
        side.Connection().Start(app.GetConnectionMode());
        ASSERT_TRUE(device.WaitUntil([&] { return side.Connection().IsConnected(); }));
    }

    void TearDown() override
    {
        app.StopLoggingThread();
        app.m_bShuttingDown = true;
        side.Connection().Stop();
        device.Stop();
        Pump();
    }

    void Pump()
    {
        QCoreApplication::processEvents();
        while (app.PumpPending()) {
        }
    }
    bool PumpUntil(const std::function<bool()>& pred, int timeoutMs = 5000)
    {
        return testsupport::PumpUntil([this] { Pump(); }, pred, timeoutMs);
    }

    // Requests the device executed, oldest first.
    std::vector<sim::VexolDevice::Request> Executed() const { return device.Executed(); }

    CZentaQVApp app;
    CDeviceSide side{testsupport::RigOptions(app)};
    CConfigImage& image = side.Image();
    CTarnAdapter& adapter = *side.Session().GetTarnAdapter();
    sim::VexolDevice device;
};

} // namespace windowrig
