// A fixed camera end to end over RS-232: the real transport thread talks through a pseudo-terminal
// to the simulated Vexol device, which plays the fixed camera from its register table
// (tests/sim/data/fixedcam.regs: per-mode registers behind the mode select, texts, commands). The
// device side is the program's (CDeviceSide): its session binds a small model database, its
// configuration image holds both settings images, and its camera adapter sends through its queue.
// Header only, shared by the binding and the worker tests.
#pragma once

#include "adapters/CameraAdapter.h"
#include "device-link/Connection.h"
#include "binding/fixed/CameraBinding.h"
#include "binding/fixed/CameraSteps.h"
#include "binding/fixed/CameraTransfers.h"
#include "device-link/MessageQueue.h"
#include "device-link/VimcoCommThread.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/support/PacedClock.h"
#include "tests/support/ConnectedIdentity.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/ModelDatabase.h"
#include "tests/support/TestServices.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace rig {

inline int g_mainWindow;
inline DWORD g_appThread;
inline DWORD lookupWindowThread(void* hwnd) { return hwnd == &g_mainWindow ? g_appThread : 0; }
inline LRESULT dispatchNothing(const MSG&) { return 0; }

// The captions the tests look for in status lines.
inline bool lookupString(UINT id, CString& out)
{
    static const std::map<UINT, const char*> texts = {
        {401, "ALC Level"}, {429, "Gain"}, {432, "Max Gain"}, {481, "White Balance"}, {492, "Saturation"},
        {512, "BLC Level"}, {514, "Area Size"}, {536, "Area State"}, {539, "Sensitivity"}, {2516, "OSD Alarm Text"}, {2593, "Illuminator"},
        {2594, "Illuminator Intensity"},
        {746, "is uploaded."}, {747, "is downloaded."}, {748, "upload failed."}, {749, "download failed."},
        {801, "Device settings are successfully uploaded!"}, {819, "Failed to upload device settings!"},
        {820, "Failed to download device settings!"}, {829, "Error occurred during operation"},
    };
    const auto it = texts.find(id);
    if (it == texts.end())
        return false;
    out = it->second;
    return true;
}

// A type-2 day/night camera that is neither first series nor on the Quarn platform: three modes,
// the standard key order. "MaxGain" is switched off for the model, "Gain" is on, every other
// setting has no row.
inline const char* const kModels = R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
INSERT INTO Model VALUES ('qj', 'Vantor QJ', 'KRM0495', '', 'TCam', 0, 1);
CREATE TABLE TCam (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO TCam VALUES ('MaxGain', 20, 0, 30, 0);
INSERT INTO TCam VALUES ('Gain', 1, 1, 3, 0);
)";

// The simulated camera's register table as the tests look at it.
class CameraTable
{
public:
    explicit CameraTable(sim::VexolDevice& device) : m_device(device) {}

    // The signed 16-bit value of a register in one mode (per-mode registers) or shared.
    int Value(int group, int reg, int mode = 0)
    {
        int word = -1;
        m_device.WithRegisters(
            [&](sim::RegisterTable& t) { inMode(t, t.ModeGroupOf(group, reg), mode, [&] { word = t.Word(group, reg); }); });
        return word < 0 ? word : int(std::int16_t(word));
    }
    std::string Text(int group, int reg, int mode = 0)
    {
        std::string text;
        m_device.WithRegisters([&](sim::RegisterTable& t) {
            inMode(t, t.ModeGroupOf(group, reg), mode, [&] {
                sim::RegisterValue v;
                if (t.Get(group, reg, v))
                    text = CString::FromUtf16BE(v.data.data(), int(v.data.size())).str();
            });
        });
        return text;
    }
    // mode: the slot of a per-mode register; kAnyMode for a shared one.
    void SetValue(int group, int reg, int value, int mode = sim::RegisterTable::kAnyMode)
    {
        m_device.WithRegisters([&](sim::RegisterTable& t) { t.Set(group, reg, sim::RegisterValue::FromWord(value & 0xFFFF), mode); });
    }
    void RefuseRegister(int group, int reg, int mode = sim::RegisterTable::kAnyMode, int code = 0x0102)
    {
        m_device.WithRegisters([&](sim::RegisterTable& t) { t.Set(group, reg, sim::RegisterValue::FromError(code), mode); });
    }
    int SelectedMode(int group)
    {
        int mode = 0;
        m_device.WithRegisters([&](sim::RegisterTable& t) { mode = t.Mode(group); });
        return mode;
    }
    int ActiveMode() { return Value(0x40, 0x200); }
    // The commit command (0x81 on the active-mode register) as often as the camera executed it.
    int Commits() const
    {
        int n = 0;
        for (const auto& r : m_device.Executed())
            if (r.group == 0x40 && r.message.size() >= 3 && r.message[0] == 0x02 && r.message[1] == 0x00 &&
                r.message[2] == 0x81)
                ++n;
        return n;
    }

private:
    template <class F> static void inMode(sim::RegisterTable& t, int group, int mode, F f)
    {
        // Look through the mode select without leaving a trace of it (group: the one whose
        // selection addresses the register).
        const int before = t.Mode(group);
        const BYTE select[5] = {0x00, 0x10, 0x02, BYTE(mode >> 8), BYTE(mode)};
        if (t.HasModes(group))
            t.Execute(group, select, 5);
        f();
        const BYTE restore[5] = {0x00, 0x10, 0x02, BYTE(before >> 8), BYTE(before)};
        if (t.HasModes(group))
            t.Execute(group, restore, 5);
    }
    sim::VexolDevice& m_device;
};

class SerialCameraRig : public ::testing::Test
{
protected:
    SerialCameraRig() = default;
    // answering: the camera takes and answers every request the fixture sends, so the clock goes
    // on at once once the link has settled (testsupport::PacedClock::PaceAnswering) instead of
    // after a real moment each sleep.
    explicit SerialCameraRig(bool answering) : answeringCamera(answering) {}

    void SetUp() override
    {
        g_appThread = app.m_nThreadID;
        SetWindowMessageHooks(lookupWindowThread, dispatchNothing);
        SetStringTableLookup(lookupString);
        platform::WriteProfileInt("Init", "Logging", 0);
        platform::WriteProfileInt("Init", "MsgSettings", 1);
        app.SetConnectionMode(IConnectionSettings::kModeSerial);
        app.m_hMainWnd = &g_mainWindow;
        app.SetStatusSink([this](const CString& line) { lines.push_back(line); });
        app.OnThreadMessage(WM_APP_PROGRESS, [this](WPARAM code, LPARAM value) { progress.emplace_back(int(code), int(value)); });
        ClearRecordedMessageDialogs();

        const CString path = testsupport::WriteModelDatabase(dir, kModels);
        session.SetDatabasePath(path);

        SetCamera(2, "KRM0495");

        device.SetResponder([this](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
            const int reg = length >= 2 ? (message[0] << 8) | message[1] : -1;
            if (group == 0x20 && reg == 0x0002)
                return false;  // the link's own status register: the family table answers it
            if (silenceAfter >= 0 && ++requests > silenceAfter) {
                reply.clear();
                return true;  // takes the request and answers nothing
            }
            return false;  // the camera's register table answers
        });
        std::string error;
        ASSERT_TRUE(device.Start("fixedcam", &error)) << error;
        app.SetComPort(device.PortName());
        side.Connection().SetBaudRate(9600);
        const long long hostBytes = side.Connection().SerialLink().BytesWritten();
        side.Connection().Start(app.GetConnectionMode());
        ASSERT_TRUE(device.WaitUntil([&] { return side.Connection().IsConnected(); }));
        linkSettled = testsupport::SerialLinkSettled(device, side.Connection(), session.GetMessageQueue(), hostBytes);
        if (answeringCamera)
            clock.PaceAnswering(linkSettled, [this] { device.WaitUntil(linkSettled, 1); });
        else
            clock.PaceBy(linkSettled);
    }

    void TearDown() override
    {
        clock.PaceAnswering(nullptr, nullptr);
        clock.PaceBy(nullptr);
        app.m_bShuttingDown = true;
        side.Connection().Stop();
        device.Stop();
        SetWindowMessageHooks(nullptr, nullptr);
        SetStringTableLookup(nullptr);
        Pump();
    }

    // The identity of both the connected camera and the offline configuration, online and in view.
    void SetCamera(int deviceType, const char* model)
    {
        testsupport::SetConnectedIdentity(session, deviceType, model);
    }

    // Handles what was posted to the application thread (status lines, progress, results).
    void Pump()
    {
        while (app.PumpPending()) {
        }
    }

    // The status lines that tell of a failure, one a line.
    std::string FailedLines()
    {
        Pump();
        std::string out;
        for (const CString& line : lines)
            if (line.Find("failed") >= 0)
                out += std::string(line.c_str()) + "\n";
        return out;
    }

    bool AnyLineContains(const char* text) const
    {
        for (const CString& line : lines)
            if (line.Find(text) >= 0)
                return true;
        return false;
    }

    int Requests(int group, int reg) const { return device.ExecutedCount(group, reg); }

    // The message dialog requests made through the rig's services.
    std::vector<MessageDialogRequest> RecordedMessageDialogs() const { return app.RecordedMessageDialogs(); }
    void ClearRecordedMessageDialogs() { app.ClearRecordedMessageDialogs(); }

    const bool answeringCamera = false;
    testsupport::PacedClock clock;
    // What every sleep of the rig's clock waits for: the camera has taken and answered all it was sent.
    std::function<bool()> linkSettled;
    platform::ScopedClock scope{clock};
    QTemporaryDir dir;
    testsupport::CTestServices app;
    CDeviceSide side{testsupport::RigOptions(app)};
    CDeviceSession& session = side.Session();
    CConfigImage& image = side.Image();
    CCameraAdapter& adapter = *session.GetCameraAdapter();
    sim::VexolDevice device;
    CameraTable camera{device};
    std::atomic<int> silenceAfter{-1};  // register requests the device still answers; -1: all
    std::atomic<int> requests{0};
    std::vector<CString> lines;
    std::vector<std::pair<int, int>> progress;
};

} // namespace rig
