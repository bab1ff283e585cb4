// A Tarn dome end to end over RS-232: the real transport thread talks through a pseudo-terminal to
// the simulated Vexol device, which plays the Tarn dome. The device side is the program's
// (CDeviceSide): its session binds a small model database, its configuration image holds both
// settings images, and its Tarn adapter sends through its queue.
#pragma once

#include "adapters/TarnAdapter.h"
#include "device-link/Connection.h"
#include "binding/tarn/TarnBinding.h"
#include "binding/tarn/TarnSteps.h"
#include "device-link/MessageQueue.h"
#include "device-link/VimcoCommThread.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/Thread.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/sim/TarnSettingsDome.h"
#include "tests/support/ConnectedIdentity.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/ModelDatabase.h"
#include "tests/support/PacedClock.h"
#include "tests/support/TestServices.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarnrig {

inline int g_mainWindow;
inline DWORD g_appThread;
inline DWORD lookupWindowThread(void* hwnd) { return hwnd == &g_mainWindow ? g_appThread : 0; }
inline LRESULT dispatchNothing(const MSG&) { return 0; }

// A dome model and a fixed-camera model. The dome's table switches "Sharpness" and the noise
// reduction off and has no "GainControl" row.
inline const char* const kModels = R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
INSERT INTO Model VALUES ('dome', 'Tarn', 'Tn_26DN', '', 'TDome', 0, 1);
INSERT INTO Model VALUES ('fixed', 'Tarn', 'Tn_500_FIXED_DN', '', 'TFixed', 0, 1);
CREATE TABLE TDome (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO TDome VALUES ('whitebalance', 0, 1, 10, 0);
INSERT INTO TDome VALUES ('Sharpness', 9, 0, 15, 0);
INSERT INTO TDome VALUES ('Shutter', 60, 1, 255, 0);
INSERT INTO TDome VALUES ('RGain', 0, 1, 255, 0);
INSERT INTO TDome VALUES ('NoiseReductionMode', 1, 0, 255, 0);
INSERT INTO TDome VALUES ('NoiseReductionLevel', 3, 0, 255, 0);
CREATE TABLE TFixed (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO TFixed VALUES ('Sharpness', 9, 1, 15, 0);
INSERT INTO TFixed VALUES ('FixedShutter', 0, 1, 255, 0);
INSERT INTO TFixed VALUES ('ALCLevel', 0, 1, 255, 0);
)";

class TarnDomeRig : public ::testing::Test
{
protected:
    // How the program's clock goes on at each sleep once the link has settled.
    enum class Pacing {
        // After a real moment (200 us) for the other threads (the paced clock's plain pacing).
        Slices,
        // At once (PacedClock::PaceAnswering), woken by the dome the moment it has handled the
        // line. A register's answer may come late, be lost or refused: the dome's late answer holds
        // the link unsettled once it falls due, and a reply wait with nothing owed on the link has
        // nothing for the transport to do. A dome that falls silent is leapt through: the reply
        // limits pass at once, and the link sends its unacknowledged frame again as the next
        // request wakes it (its own repetition timer waits on the line in real time, which the
        // slices did not end either).
        AnsweringDome,
    };

    explicit TarnDomeRig(Pacing pacing = Pacing::Slices) : answeringDome(pacing == Pacing::AnsweringDome) {}

    void SetUp() override
    {
        g_appThread = app.m_nThreadID;
        SetWindowMessageHooks(lookupWindowThread, dispatchNothing);
        platform::WriteProfileInt("Init", "Logging", 0);
        platform::WriteProfileInt("Init", "MsgSettings", 1);
        app.SetConnectionMode(IConnectionSettings::kModeSerial);
        app.m_hMainWnd = &g_mainWindow;
        app.SetStatusSink([this](const CString& line) { lines.push_back(line); });
        ClearRecordedMessageDialogs();

        const CString path = testsupport::WriteModelDatabase(dir, kModels);
        session.SetDatabasePath(path);

        SetDome(3, "Tn_26DN");

        device.SetResponder(dome.AsResponder());
        std::string error;
        ASSERT_TRUE(device.Start("vantor", &error)) << error;
        app.SetComPort(device.PortName());
        side.Connection().SetBaudRate(9600);
        const long long hostBytes = side.Connection().SerialLink().BytesWritten();
        side.Connection().Start(app.GetConnectionMode());
        ASSERT_TRUE(device.WaitUntil([&] { return side.Connection().IsConnected(); }));
        auto settled = testsupport::SerialLinkSettled(device, side.Connection(), session.GetMessageQueue(), hostBytes);
        if (answeringDome) {
            // The link settles, as a rule, when the dome has taken the acknowledgement of its
            // answer: the wait wakes on the dome's own signal, not at the clock's next look.
            clock.PaceAnswering(settled, [this, settled] { device.WaitUntil(settled, 1); });
        } else {
            clock.PaceBy(settled);
        }
    }

    void TearDown() override
    {
        clock.PaceAnswering(nullptr, nullptr);
        clock.PaceBy(nullptr);
        app.m_bShuttingDown = true;
        side.Connection().Stop();
        device.Stop();
        SetWindowMessageHooks(nullptr, nullptr);
        Pump();
    }

    // The identity of both the connected dome and the offline configuration, online and in view;
    // binds the model's configuration table as a connection does.
    void SetDome(int deviceType, const char* model)
    {
        testsupport::SetConnectedIdentity(session, deviceType, model);
        session.FindModel(true);
    }

    void Pump()
    {
        while (app.PumpPending()) {
        }
    }

    // The status lines posted since the last call.
    std::vector<CString> TakeLines()
    {
        Pump();
        std::vector<CString> out;
        out.swap(lines);
        return out;
    }

    // The requests the dome executed for a register of a group, oldest first.
    std::vector<sim::VexolDevice::Request> RequestsTo(int group, int reg) const
    {
        std::vector<sim::VexolDevice::Request> out;
        for (const auto& r : device.Executed())
            if (r.group == group && r.message.size() >= 2 && ((r.message[0] << 8) | r.message[1]) == reg)
                out.push_back(r);
        return out;
    }

    TARN_SETTINGS_STRUCT& Online() { return image.SettingsArea(true).Tarn; }

    // The message dialog requests made through the rig's services.
    std::vector<MessageDialogRequest> RecordedMessageDialogs() const { return app.RecordedMessageDialogs(); }
    void ClearRecordedMessageDialogs() { app.ClearRecordedMessageDialogs(); }

    const bool answeringDome;
    testsupport::PacedClock clock;
    platform::ScopedClock scope{clock};
    QTemporaryDir dir;
    testsupport::CTestServices app;
    CDeviceSide side{testsupport::RigOptions(app)};
    CDeviceSession& session = side.Session();
    CConfigImage& image = side.Image();
    CTarnAdapter& adapter = *session.GetTarnAdapter();
    sim::TarnSettingsDome dome;
    sim::VexolDevice device;
    std::vector<CString> lines;
};

} // namespace tarnrig
