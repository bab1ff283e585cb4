// The video-line transport against the simulated interface box and a simulated camera node: video
// fields per register read and per full fixed-camera download and upload, beside the least the
// lines the arbiter gave the pair allow (every frame in as few fields as its lines take, no
// waiting).
#include "adapters/AppAdapter.h"
#include "device-link/Connection.h"
#include "app/ZentaQVApp.h"
#include "device-link/MessageQueue.h"
#include "device-link/ZentaThread.h"
#include "device-link/zenta/Zenta.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/UsbBulkDevice.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/sim/FieldClock.h"
#include "tests/sim/SimInterfaceBox.h"
#include "tests/sim/SimVideoLineCamera.h"
#include "tests/support/DeviceSideRig.h"

#include <QApplication>
#include <QTemporaryDir>

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Fields a message needs on lineCount lines per field: its frame's lines, spread over the lines.
int FieldsFor(int length, int lineCount, BYTE own)
{
    std::vector<BYTE> payload(length, 0);
    ZDFrameRequest r;
    r.channel = 1;
    r.hasPort = true;
    r.port = 0;
    r.payload = payload.data();
    r.length = static_cast<BYTE>(length);
    r.destination = 1;
    BYTE out[ZD_MAX_LINES * 4];
    const int lines = ZD_LayOutFrame(r, false, 1, own, out);
    return lineCount > 0 ? (lines + lineCount - 1) / lineCount : -1;
}

} // namespace

int main()
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The application object is the process's Qt application: no other may exist beside it.
    QTemporaryDir dir;
    setenv("VIMCO_STATE_DIR", (dir.path() + "/state").toUtf8().constData(), 1);
    platform::SetProfileFile(CString(dir.path() + "/profile.ini"));

    // The program's time is the video line's: one PAL field per 20 ms.
    sim::FieldClock clock;
    platform::ScopedClock scope{clock};
    CZentaQVApp app;
    sim::VideoCable cable;
    sim::InterfaceBox box(&cable);
    box.fieldClock = &clock;
    sim::VideoLineCamera camera(cable);
    std::string error;
    if (!camera.Start("fixedcam", &error)) {
        std::printf("the simulated camera did not start: %s\n", error.c_str());
        return 1;
    }
    platform::SetUsbDeviceFactory(box.Factory());
    CDeviceSide side(testsupport::RigOptions(app));
    CDeviceSession& session = side.Session();
    for (bool online : {true, false}) {
        session.Identity(online).deviceType = 2;
        session.Identity(online).model = "KRM0495";
        session.Identity(online).videoType = 1;
    }
    session.SetConnectionState(1);
    session.SetCurrentViewOnline(true);
    app.SetConnectionMode(CZentaQVApp::kModeVideoLine);
    side.Connection().Start(app.GetConnectionMode());
    // The connection is waited for in real time, as the tests do: on a loaded machine the fields
    // may run on while the program is slow to answer, and a wait counted in fields would give up.
    const auto connectBy = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!side.Connection().IsDeviceReady(2) && std::chrono::steady_clock::now() < connectBy)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!side.Connection().IsDeviceReady(2)) {
        std::printf("the camera did not connect\n");
        return 1;
    }
    // Let the arbiter grow the pair's lines to what the sockets ask for.
    CAppAdapter adapter(session.GetMessageQueue());
    int value = 0;
    for (int i = 0; i < 40; ++i)
        adapter.ReadRegister(0x0100, 0x20, &value);

    WORD toCamera = 0, fromCamera = 0;
    for (const ZDlcEntry& e : camera.Node().server.dlc) {
        if (e.a == 4 && e.b == 1)
            toCamera = e.maskAB, fromCamera = e.maskBA;
        else if (e.a == 1 && e.b == 4)
            toCamera = e.maskBA, fromCamera = e.maskAB;
    }
    const int linesTo = std::popcount(unsigned(toCamera)), linesFrom = std::popcount(unsigned(fromCamera));
    const int readLimit = FieldsFor(3, linesTo, 4) + FieldsFor(5, linesFrom, 1);

    const int reads = 100;
    int start = cable.Fields();
    int ok = 0;
    for (int i = 0; i < reads; ++i)
        ok += adapter.ReadRegister(0x0100, 0x20, &value) ? 1 : 0;
    const double perRead = double(cable.Fields() - start) / reads;
    std::printf("register read: %.1f fields each (%d of %d answered); lines to the camera %d, from it %d; "
                "the lines allow %d fields\n",
                perRead, ok, reads, linesTo, linesFrom, readLimit);

    const int before = camera.Executed();
    start = cable.Fields();
    const bool done = session.Image().DownloadAll(true, false);
    const int fields = cable.Fields() - start;
    const int messages = camera.Executed() - before;
    std::printf("full fixed-camera download: %s, %d fields for %d register messages (%.1f each; at least %d "
                "fields on these lines); %.1f s of PAL video\n",
                done ? "complete" : "FAILED", fields, messages, messages ? double(fields) / messages : 0.0,
                messages * readLimit, fields / 50.0);

    // The whole configuration back: every setting's write waits for its own reply.
    std::memset(&session.Image().CameraBlock(false), 0, sizeof(CAMERA_SETTINGS_STRUCT));
    for (int mode = 1; mode <= 3; ++mode)
        session.Image().CameraBlock(false).Mode[mode].ALCLevel = mode;
    const int beforeUpload = camera.Executed();
    start = cable.Fields();
    const bool uploaded = session.Image().UploadAll(true);
    const int uploadFields = cable.Fields() - start;
    const int uploadMessages = camera.Executed() - beforeUpload;
    std::printf("full fixed-camera upload: %s, %d fields for %d register messages (%.1f each; at least %d fields "
                "on these lines); %.1f s of PAL video\n",
                uploaded ? "complete" : "FAILED", uploadFields, uploadMessages,
                uploadMessages ? double(uploadFields) / uploadMessages : 0.0, uploadMessages * readLimit,
                uploadFields / 50.0);

    app.m_bShuttingDown = true;
    side.Connection().Stop();
    camera.Stop();
    platform::SetUsbDeviceFactory({});
    return 0;
}
