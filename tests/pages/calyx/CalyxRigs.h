// Rigs of the Calyx page tests.
// - OfflineCalyx: the offline configuration of a Calyx model in view, no device; the model
//   database's rows chosen by the test.
// - OnlineCalyx: the Calyx camera online end to end: the real RS-232 transport thread talks through
//   a pseudo-terminal to the simulated Vexol device, which plays the Calyx (sim::CalyxDevice) and
//   answers the registers a test chooses with a device error (sim::CalyxErrorReplies). The device
//   side is the program's (CDeviceSide) with every binding registered, so a refused step raises
//   the Calyx failure notice; the virtual clock is paced by the link (tests/support/PacedClock.h).
#pragma once

#include "device-link/Connection.h"
#include "tests/support/TestServices.h"
#include "device-link/VimcoCommThread.h"
#include "pages/calyx/CalyxPage.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/res/Resources.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/pages/fixed/PageRig.h"
#include "tests/sim/CalyxDevice.h"
#include "tests/sim/CalyxErrorReplies.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/support/ConnectedIdentity.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/PacedClock.h"
#include "tests/support/ModelDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace calyxrig {

inline int g_mainWindow;
inline DWORD g_appThread;
inline DWORD lookupWindowThread(void* hwnd) { return hwnd == &g_mainWindow ? g_appThread : 0; }
inline LRESULT dispatchNothing(const MSG&) { return 0; }
inline bool programStrings(UINT id, CString& out) { return LoadStringInto(out, id) != FALSE; }
inline void failOnMissingControl(const char* pageClass, UINT id) { ADD_FAILURE() << pageClass << " binds missing control " << id; }

// The Calyx models of the tests, every one in table TCalyx (whose rows the test chooses):
// KRM146X ordinary, KRM147X second series, KRM148X second series with a wide dynamic range,
// KRM134X first series, KRM144X first series of the new generation.
inline CString ModelDatabase(const QTemporaryDir& dir, const char* rows)
{
    const std::string sql = std::string(R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
INSERT INTO Model VALUES ('c6', 'Calyx', 'KRM146X', '', 'TCalyx', 0, 1);
INSERT INTO Model VALUES ('c7', 'Calyx', 'KRM147X', '', 'TCalyx', 0, 1);
INSERT INTO Model VALUES ('c8', 'Calyx', 'KRM148X', '', 'TCalyx', 0, 1);
INSERT INTO Model VALUES ('c4', 'Calyx', 'KRM134X', '', 'TCalyx', 0, 1);
INSERT INTO Model VALUES ('c44', 'Calyx', 'KRM144X', '', 'TCalyx', 0, 1);
CREATE TABLE TCalyx (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
)") + rows;
    // A new file each time: a test may choose other rows after the first.
    static int n = 0;
    return testsupport::WriteModelDatabase(dir, sql, QString("calyx%1.db").arg(++n));
}

class OfflineCalyx : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMissingControlHandler(failOnMissingControl);
        SetStringTableLookup(programStrings);
        host.session = &session;
        UseModelRows("");
        SetOffline("KRM147X");
    }
    void TearDown() override { host.session = nullptr; }

    void UseModelRows(const char* rows)
    {
        session.SetDatabasePath(ModelDatabase(dir, rows));
    }
    // The offline configuration of a type-4 model in view; videoType 0 is NTSC.
    void SetOffline(const char* model, int videoType = 1)
    {
        session.Identity(false).deviceType = 4;
        session.Identity(false).model = model;
        session.Identity(false).videoType = videoType;
        session.SetCurrentViewOnline(false);
        session.SetOfflineModified(false);
    }
    CALYX_SETTINGS_STRUCT& Block(bool online = false) { return image.SettingsArea(online).CalyxFamily.Calyx; }
    BYTE* Flags(bool online = false) { return image.SelectFlags(online); }
    std::string Report(CSettingsPage& page, bool headings = true)
    {
        CKLTRichViewWnd view;
        page.WriteReport(pagerig::MakeContext(view, headings));
        return pagerig::Markup(view);
    }

    QTemporaryDir dir;
    CDeviceSide side{testsupport::RigOptions()};
    CDeviceSession& session = side.Session();
    CConfigImage& image = side.Image();
    pagerig::Host host;
};

class OnlineCalyx : public ::testing::Test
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

        UseModelRows("");
        SetCamera("KRM147X");

        device.SetResponder(faults.AsResponder());
        std::string error;
        ASSERT_TRUE(device.Start("vantor", &error)) << error;
        app.SetComPort(device.PortName());
        side.Connection().SetBaudRate(57600);
        const long long hostBytes = side.Connection().SerialLink().BytesWritten();
        side.Connection().Start(app.GetConnectionMode());
        ASSERT_TRUE(device.WaitUntil([&] { return side.Connection().IsConnected(); }));
        clock.PaceBy(testsupport::SerialLinkSettled(device, side.Connection(), session.GetMessageQueue(), hostBytes));
        host.session = &session;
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
        // The host goes with its pages; the widgets whose deletion Qt deferred are freed by the
        // test main after the case.
        host.DestroyWindow();
    }

    void UseModelRows(const char* rows)
    {
        session.SetDatabasePath(ModelDatabase(dir, rows));
    }
    // The connected camera and the offline configuration: the same type-4 model, online and in
    // view; videoType 0 is NTSC.
    void SetCamera(const char* model, int videoType = 1)
    {
        testsupport::SetConnectedIdentity(session, 4, model);
        for (bool online : {true, false})
            session.Identity(online).videoType = videoType;
        session.FindModel(true);
    }

    // Handles what was posted to the application thread (status lines).
    void Pump()
    {
        while (app.PumpPending()) {
        }
    }
    bool AnyLineContains(const std::string& text)
    {
        Pump();
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }

    // The requests the camera executed for a register of a group, oldest first.
    std::vector<sim::VexolDevice::Request> RequestsTo(int group, int reg) const
    {
        std::vector<sim::VexolDevice::Request> out;
        for (const auto& r : device.Executed())
            if (r.group == group && r.message.size() >= 3 && ((r.message[0] << 8) | r.message[1]) == reg)
                out.push_back(r);
        return out;
    }
    // The 16-bit words written (request type 2) to a register of a group, oldest first.
    std::vector<int> WordsWritten(int group, int reg) const
    {
        std::vector<int> out;
        for (const auto& r : RequestsTo(group, reg))
            if (r.message.size() >= 5 && r.message[2] == 0x02)
                out.push_back((r.message[3] << 8) | r.message[4]);
        return out;
    }
    int Reads(int group, int reg) const
    {
        int n = 0;
        for (const auto& r : RequestsTo(group, reg))
            n += r.message[2] != 0x02;
        return n;
    }

    CALYX_SETTINGS_STRUCT& Block(bool online = true) { return image.SettingsArea(online).CalyxFamily.Calyx; }

    testsupport::PacedClock clock;
    platform::ScopedClock scope{clock};
    QTemporaryDir dir;
    // The message dialog requests made through the rig's services.
    std::vector<MessageDialogRequest> RecordedMessageDialogs() const { return app.RecordedMessageDialogs(); }
    void ClearRecordedMessageDialogs() { app.ClearRecordedMessageDialogs(); }

    testsupport::CTestServices app;
    CDeviceSide side{testsupport::RigOptions(app)};
    CDeviceSession& session = side.Session();
    CConfigImage& image = side.Image();
    sim::CalyxDevice camera;
    sim::CalyxErrorReplies faults{camera};
    sim::VexolDevice device;
    pagerig::Host host;
    std::vector<std::string> lines;
};

} // namespace calyxrig
