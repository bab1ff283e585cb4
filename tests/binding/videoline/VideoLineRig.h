// The rig of the video-line tests: the application starts the real transport thread, which opens
// the simulated interface box through the USB layer; a simulated camera node on the same cable
// holds the arbiter role, serves the register groups and answers from its register table. The
// program's clock is the cable's: virtual time moves one field period per field the box runs, so
// a reply wait lasts in fields what it lasts on a real line.
#pragma once

#include "adapters/AppAdapter.h"
#include "device-link/AppMessages.h"
#include "device-link/Connection.h"
#include "device-link/DeviceServerThread.h"
#include "device-link/MessageQueue.h"
#include "device-link/ZentaThread.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/UsbBulkDevice.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/sim/FieldClock.h"
#include "tests/sim/SimInterfaceBox.h"
#include "tests/sim/SimVideoLineCamera.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace videoline {

inline int g_mainWindow;
inline DWORD g_appThread;
inline DWORD lookupWindowThread(void* hwnd) { return hwnd == &g_mainWindow ? g_appThread : 0; }
inline LRESULT dispatchNothing(const MSG&) { return 0; }

class VideoLine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_appThread = app.m_nThreadID;
        SetWindowMessageHooks(lookupWindowThread, dispatchNothing);
        platform::WriteProfileInt("Init", "Logging", 0);
        platform::WriteProfileInt("Init", "SocketDelay", 0);
        app.SetConnectionMode(IConnectionSettings::kModeVideoLine);
        app.m_hMainWnd = &g_mainWindow;
        pcBox.fieldClock = &clock; // every field the box runs moves the program's clock on
        platform::SetUsbDeviceFactory(pcBox.Factory());
    }

    void TearDown() override
    {
        clockRead = true;
        clock.PaceBy(nullptr);
        app.m_bShuttingDown = true;
        if (side)
            side->Connection().Stop();
        camera.Stop();
        platform::SetUsbDeviceFactory({});
        SetWindowMessageHooks(nullptr, nullptr);
    }

    // NTSC instead of PAL: the cable and the clock's fields (before Start).
    void UseNtsc()
    {
        cable.SetPal(false);
        clock.SetPal(false);
    }

    // firmwareTransfer: the connection's firmware flag is set before the transport starts;
    // worker: the device side runs its worker thread (its results are handed to the session).
    void Start(const char* family = "fixedcam", bool waitConnected = true, bool firmwareTransfer = false,
               bool worker = false)
    {
        std::string error;
        ASSERT_TRUE(camera.Start(family, &error)) << error;
        side = std::make_unique<CDeviceSide>(testsupport::RigOptions(app, worker));
        adapter = std::make_unique<CAppAdapter>(side->Session().GetMessageQueue());
        side->Connection().SetFirmwareTransferActive(firmwareTransfer);
        side->Connection().Start(app.GetConnectionMode());
        ASSERT_TRUE(side->Connection().IsRunning());
        if (waitConnected) {
            ASSERT_TRUE(WaitConnection(1)) << "group 0x20 did not open";
        }
    }

    CZentaThread& Thread()
    {
        return *side->Connection().WithTransport([](CVimcoCommThread* t) { return static_cast<CZentaThread*>(t); });
    }

    void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE)) {
            if (msg.hwnd == &g_mainWindow && msg.message == WM_APP_CONNECTION) {
                connectionStates.push_back(int(msg.wParam));
            } else if (msg.message == WM_APP_STATUS_TEXT) {
                statusLines.push_back(*reinterpret_cast<CString*>(msg.lParam));
                app.DispatchThreadMessage(msg);
            } else if (msg.message == WM_APP_WORKER) {
                app.DispatchThreadMessage(msg); // the worker's result, to the session
            }
        }
    }

    bool WaitPosted(const std::function<bool()>& pred, int timeoutMs = 20000)
    {
        return testsupport::PumpUntil([this] { Pump(); }, pred, timeoutMs);
    }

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
        for (const CString& line : statusLines)
            if (line.Find(text) >= 0)
                return true;
        return false;
    }

    int Word(int group, int reg)
    {
        int value = -1;
        camera.WithRegisters([&](sim::RegisterTable& t) { value = t.Word(group, reg); });
        return value;
    }

    // Time runs as the video line's fields do: one field per 20 ms (PAL) or 16.7 ms (NTSC).
    sim::FieldClock clock;
    platform::ScopedClock scope{clock};
    testsupport::CTestServices app;
    sim::VideoCable cable{sim::VideoCable::Mode::Auto};
    sim::InterfaceBox pcBox{&cable};
    sim::VideoLineCamera camera{cable};
    std::unique_ptr<CDeviceSide> side;
    std::unique_ptr<CAppAdapter> adapter;
    std::vector<int> connectionStates;
    std::vector<CString> statusLines;
    // Set once the test has read the clock it held still (and at the end).
    std::atomic<bool> clockRead{false};
};

} // namespace videoline
