// Whole-configuration transfers over the RS-232 transport against the simulated fixed camera on a
// pseudo-terminal paced like a serial line: the upload and the download the main dialog's Upload
// and Download buttons start (every setting of the three modes and the camera's common settings,
// as the offline configuration's selection names them) at 9600, 57600 and 115200 baud, each beside
// its wire time (bytes on the line both ways x 10 / baud). The aim is at most 1.5 times the wire
// time.
//
// Each transfer runs twice with the shipped model database: called on the application thread
// ("app thread"), and the way the program runs it ("program"): as the worker thread's operation
// the button starts (the download, worker operation 2 with argument 0; the upload, operation 0
// with argument 0), whose model lookups are served by the application thread's pump. The short
// download of the active mode's settings that follows a connection is not one of them.
//
//     build/bench/bench_serial_transfer [baud ...]
//
// BENCH_GAPS=1 lists every pause of 20 ms or more between two frames the camera received (a wait
// that did not end on its reply shows there; BENCH_GAPS=N: N ms or more); BENCH_UNPACED=1 lets the
// line run unpaced, which leaves only the program's own time per message.
#include "app/ZentaQVApp.h"
#include "device-link/Connection.h"
#include "device-link/VimcoCommThread.h"
#include "platform/Profile.h"
#include "platform/Thread.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "session/WorkerThread.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/support/ConnectedIdentity.h"
#include "tests/support/DeviceSideRig.h"

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

int g_mainWindow;
DWORD g_appThread;
DWORD lookupWindowThread(void* hwnd) { return hwnd == &g_mainWindow ? g_appThread : 0; }
LRESULT dispatchNothing(const MSG&) { return 0; }

#ifndef VIMCO_SHIPPED_MODEL_DB
#error "the benchmark reads the model database the build ships"
#endif

using Field = std::int32_t CAMERA_MODE_STRUCT::*;
const Field kModeFields[] = {
    &CAMERA_MODE_STRUCT::ALCLevel,     &CAMERA_MODE_STRUCT::PeakAverage,    &CAMERA_MODE_STRUCT::ALCSpeed,
    &CAMERA_MODE_STRUCT::Shutter,      &CAMERA_MODE_STRUCT::Gain,           &CAMERA_MODE_STRUCT::DayNightColor,
    &CAMERA_MODE_STRUCT::BlackLevel,   &CAMERA_MODE_STRUCT::ContourLevel,   &CAMERA_MODE_STRUCT::WhiteBalance,
    &CAMERA_MODE_STRUCT::Saturation,   &CAMERA_MODE_STRUCT::BLCMode,        &CAMERA_MODE_STRUCT::BLCLevel,
};

// Distinct values in every mode, texts in the modes and the camera.
void FillOffline(CAMERA_SETTINGS_STRUCT& block)
{
    std::memset(&block, 0, sizeof block);
    for (int mode = 1; mode <= 3; ++mode) {
        CAMERA_MODE_STRUCT& rec = block.Mode[mode];
        int v = mode * 10;
        std::snprintf(rec.ModeId, sizeof rec.ModeId, "MODE %d", mode);
        for (Field f : kModeFields)
            rec.*f = ++v % 8;
        for (int e = 0; e < 4; ++e)
            rec.BLCArea[e] = 10 + e;
    }
    std::strcpy(block.CameraId, "GATE 7");
    block.CameraIdPosition = 2;
}

int Commits(const sim::VexolDevice& device)
{
    int n = 0;
    for (const auto& r : device.Executed())
        if (r.group == 0x40 && r.message.size() >= 3 && r.message[0] == 0x02 && r.message[1] == 0x00 && r.message[2] == 0x81)
            ++n;
    return n;
}

struct Figure
{
    bool ok = false;
    long long bytes = 0;
    double seconds = 0;
};

// Runs one transfer and measures it until done() holds.
Figure Measure(sim::VexolDevice& device, CZentaQVApp& app, const std::function<bool()>& transfer,
               const std::function<bool()>& done)
{
    const long long before = device.BytesSent() + device.BytesReceived();
    const auto start = std::chrono::steady_clock::now();
    Figure f;
    f.ok = transfer();
    f.ok = device.WaitUntil(done, 30000) && f.ok;
    // The last reply's acknowledgement is on the line too.
    device.WaitUntil([&] { return device.AllAcknowledged(); }, 1000);
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.bytes = device.BytesSent() + device.BytesReceived() - before;
    if (const char* gaps = std::getenv("BENCH_GAPS")) {
        const DWORD least = DWORD(std::atoi(gaps) > 1 ? std::atoi(gaps) : 20);
        // The longest pauses between two data frames the device received.
        const auto frames = device.Received();
        for (std::size_t i = 1; i < frames.size(); ++i) {
            const DWORD gap = frames[i].tick - frames[i - 1].tick;
            if (gap >= least && frames[i].valid && !frames[i].frame.ackOnly) {
                std::printf("  %u ms\n", unsigned(gap));
                for (std::size_t k = i >= 4 ? i - 4 : 0; k <= i; ++k)
                    std::printf("  %s seq %d ack %d group %#x register %#x type %#x (%d bytes)\n", k == i ? "then" : "before", frames[k].frame.seq, frames[k].frame.ackSeq,
                                frames[k].frame.address & 0xFFF0,
                                frames[k].frame.payloadLength >= 2 ? (frames[k].frame.payload[0] << 8) | frames[k].frame.payload[1] : -1,
                                frames[k].frame.payloadLength >= 3 ? frames[k].frame.payload[2] : -1, frames[k].frame.payloadLength);
            }
        }
    }
    device.ClearRecords();
    while (app.PumpPending()) {
    }
    return f;
}

// Runs one worker operation as the program requests it and pumps the application thread (which
// serves the worker's model lookups) until the operation's result arrives.
Figure MeasureWorker(sim::VexolDevice& device, CZentaQVApp& app, CWorkerThread& worker, int operation, int argument,
                     const std::function<bool()>& done)
{
    bool finished = false;
    bool result = false;
    app.SetAppMessageHandler(WM_APP_WORKER, [&](WPARAM, LPARAM ok) {
        finished = true;
        result = ok != 0;
    });
    return Measure(device, app,
                   [&] {
                       worker.PostThreadMessage(WM_APP_WORKER, WPARAM(operation), LPARAM(argument));
                       while (!finished && app.PumpMessage()) {
                       }
                       return result;
                   },
                   done);
}

bool Met(const Figure& f, int baud) { return f.ok && f.seconds <= 1.5 * double(f.bytes) * 10.0 / baud; }

void Print(const char* what, const char* path, int baud, const Figure& f)
{
    const double wire = double(f.bytes) * 10.0 / baud;
    const double ratio = wire > 0 ? f.seconds / wire : 0;
    std::printf("%-9s %-10s %6d baud: %-8s %6lld bytes, wire %6.2f s, measured %6.2f s, ratio %4.2f %s\n", what, path,
                baud, f.ok ? "complete" : "FAILED", f.bytes, wire, f.seconds, ratio,
                Met(f, baud) ? "(aim 1.5: met)" : "(aim 1.5: MISSED)");
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The application object is the process's Qt application: no other may exist beside it.
    QTemporaryDir dir;
    setenv("VIMCO_STATE_DIR", (dir.path() + "/state").toUtf8().constData(), 1);
    platform::SetProfileFile(CString(dir.path() + "/profile.ini"));
    platform::WriteProfileInt("Init", "Logging", 0);
    platform::WriteProfileInt("Init", "MsgSettings", 0);

    std::vector<int> rates;
    for (int i = 1; i < argc; ++i)
        rates.push_back(std::atoi(argv[i]));
    if (rates.empty())
        rates = {9600, 57600, 115200};

    bool allMet = true;
    for (int baud : rates) {
        CZentaQVApp app;
        g_appThread = app.m_nThreadID;
        SetWindowMessageHooks(lookupWindowThread, dispatchNothing);
        app.SetConnectionMode(CZentaQVApp::kModeSerial);
        app.m_hMainWnd = &g_mainWindow;
        CDeviceSide side{testsupport::RigOptions(app, true)};
        CDeviceSession& session = side.Session();
        CConfigImage& image = side.Image();
        session.SetDatabasePath(VIMCO_SHIPPED_MODEL_DB);
        testsupport::SetConnectedIdentity(session, 2, "KRM0495");
        // As the connection does: the online defaults bind the model row.
        image.SetDefaults(true);

        sim::VexolDevice device;
        std::string error;
        if (!device.Start("fixedcam", &error)) {
            std::printf("the simulated camera did not start: %s\n", error.c_str());
            return 1;
        }
        device.SetLineRate(std::getenv("BENCH_UNPACED") ? 0 : baud);
        app.SetComPort(device.PortName());
        side.Connection().SetBaudRate(baud);
        side.Connection().Start(app.GetConnectionMode());
        if (!device.WaitUntil([&] { return side.Connection().IsConnected(); }, 10000)) {
            std::printf("the camera did not connect at %d baud\n", baud);
            return 1;
        }

        // The offline configuration as the Download button makes it from the connected camera: the
        // model's defaults, every setting selected. The buttons' transfers go by that selection.
        image.SetDefaults(false);
        image.SetAllSelectFlags(true);
        constexpr bool kSelected = false; // the buttons' argument: the selected settings, not "all"

        FillOffline(image.CameraBlock(false));
        int commitsBefore = Commits(device);
        const Figure up = Measure(device, app, [&] { return image.UploadAll(kSelected); },
                                  [&] { return Commits(device) > commitsBefore; });
        std::memset(&image.CameraBlock(false), 0, sizeof(CAMERA_SETTINGS_STRUCT));
        const Figure down =
            Measure(device, app, [&] { return image.DownloadAll(kSelected, false); }, [] { return true; });

        std::memset(&image.CameraBlock(false), 0, sizeof(CAMERA_SETTINGS_STRUCT));
        const Figure programDown =
            MeasureWorker(device, app, *side.Worker(), CWorkerThread::kOpDownloadAll, 0, [] { return true; });
        FillOffline(image.CameraBlock(false));
        commitsBefore = Commits(device);
        const Figure programUp = MeasureWorker(device, app, *side.Worker(), CWorkerThread::kOpUploadAll, 0,
                                               [&] { return Commits(device) > commitsBefore; });

        Print("upload", "app thread", baud, up);
        Print("upload", "program", baud, programUp);
        Print("download", "app thread", baud, down);
        Print("download", "program", baud, programDown);
        allMet = allMet && Met(up, baud) && Met(down, baud) && Met(programUp, baud) && Met(programDown, baud);

        app.m_bShuttingDown = true;
        side.Connection().Stop();
        device.Stop();
        while (app.PumpPending()) {
        }
        SetWindowMessageHooks(nullptr, nullptr);
    }
    return allMet ? 0 : 2;
}
