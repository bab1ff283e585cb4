// The bulk transfers of every camera shape put the same requests on the wire, in the same order,
// as the recordings in wire/ say: each case uploads a whole configuration (all settings, then a
// pattern of selected ones), downloads it again (all, selected, the active settings), and the
// recording holds every request the simulated camera executed and the blocks the transfers left.
// Every one of these transfers ends its progress at its range: its last step fills the bar.
#include "SerialCameraRig.h"
#include "tests/support/WireRecording.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

using rig::SerialCameraRig;

// A distinct value in every word of the block and a short text in every text field.
void FillBlock(CAMERA_SETTINGS_STRUCT& block)
{
    testsupport::FillWords(block);
    for (int mode = 0; mode < kCameraModeRecords; ++mode) {
        CAMERA_MODE_STRUCT& m = block.Mode[mode];
        std::snprintf(m.ModeId, sizeof m.ModeId, "M%d", mode);
        for (int area = 0; area < kCameraMotionAreas; ++area)
            std::snprintf(m.OSDAlarmText[area], sizeof m.OSDAlarmText[area], "A%d%d", mode, area);
    }
    std::strcpy(block.CameraId, "CAM");
    std::strcpy(block.CameraIdQuarn, "QCAM");
}

using testsupport::NonZeroWords;

class TransferWire : public SerialCameraRig
{
protected:
    // The camera answers every request (the stopping uploads count failures the test plays).
    TransferWire() : SerialCameraRig(true) {}

    // The requests executed since the last call, one a line (the link's keep-alive reads left out);
    // the transfer that put them there ran to its end, and its progress ended with it.
    std::string Requests(const char* transfer)
    {
        std::string got = Requests();
        testsupport::ExpectProgressEndsAtRange(progress, transfer);
        progress.clear();
        return got;
    }
    std::string Requests()
    {
        // A command sent without waiting for its reply (the commit) is on the wire before the
        // recording is taken: the paced clock's sleep waits until the link has settled.
        clock.SleepFor(0);
        Pump();
        std::ostringstream out;
        for (const auto& r : device.Executed()) {
            if (r.group == 0x20 && r.message.size() >= 2 && r.message[0] == 0x00 && r.message[1] == 0x02)
                continue;
            out << testsupport::WireLine(r.group, r.message);
        }
        device.ClearRecords();
        return out.str();
    }

    // Every third Select flag (as bytes; the 32-bit flags see whatever their bytes make).
    void SelectPattern()
    {
        BYTE* flags = image.SelectFlags(false);
        for (int i = 0; i < kConfigSelectFlagCount; ++i)
            flags[i] = (i % 3 == 0) ? 1 : 0;
    }

    std::string Run()
    {
        std::ostringstream out;
        CCameraTransfers transfers(image);
        device.ClearRecords();
        Pump();
        progress.clear();
        FillBlock(image.CameraBlock(false));
        out << "upload all " << transfers.UploadCameraSettings(true, false) << "\n" << Requests("upload all");
        out << "online block\n" << NonZeroWords(image.CameraBlock(true));
        SelectPattern();
        FillBlock(image.CameraBlock(false));
        for (int mode = 0; mode < kCameraModeRecords; ++mode)
            image.CameraBlock(false).Mode[mode].ALCLevel = 7000 + mode;  // tells the two uploads apart
        out << "upload selected " << transfers.UploadCameraSettings(false, false) << "\n" << Requests("upload selected");

        std::memset(&image.CameraBlock(false), 0, sizeof(CAMERA_SETTINGS_STRUCT));
        out << "download all " << transfers.DownloadCameraSettings(true) << "\n" << Requests("download all");
        out << "offline block\n" << NonZeroWords(image.CameraBlock(false));
        std::memset(&image.CameraBlock(false), 0, sizeof(CAMERA_SETTINGS_STRUCT));
        out << "download selected " << transfers.DownloadCameraSettings(false) << "\n" << Requests("download selected");
        out << "offline block\n" << NonZeroWords(image.CameraBlock(false));
        std::memset(&image.CameraBlock(true), 0, sizeof(CAMERA_SETTINGS_STRUCT));
        out << "download active " << transfers.DownloadCameraActiveSettings() << "\n" << Requests("download active");
        out << "online block\n" << NonZeroWords(image.CameraBlock(true));
        return out.str();
    }

    // An upload while too many reads went unanswered: where each part stops, its status lines and
    // its progress (writes leave the count alone).
    std::string RunStopping()
    {
        std::ostringstream out;
        CCameraTransfers transfers(image);
        device.ClearRecords();
        Pump();
        lines.clear();
        progress.clear();
        FillBlock(image.CameraBlock(false));
        app.ReadFailures() = 6;
        out << "upload stopping " << transfers.UploadCameraSettings(true, false) << "\n" << Requests();
        app.ReadFailures() = 0;
        return out.str() + testsupport::TakeLinesAndProgress(lines, progress);
    }
};

struct Case
{
    const char* file;
    int type;
    const char* model;
};

// One camera of every shape the transfers tell apart.
const Case kCases[] = {
    {"standard", 2, "KRM0495"},         // three modes, day/night, platform camera
    {"standard-plain", 2, "KRM0400"},   // not a platform camera: no day/night, no alarm contact
    {"first-series", 2, "KRM0335"},     // one mode, first-series gates
    {"mid", 2, "KRM0465"},              // one record with its common keys
    {"quarn-encoder", 9, "KWE-30 gen2"},
    {"quarn-platform", 10, "KRM0620"},
    {"quarn-plain", 9, "KQX-100"},
    {"rux", 9, "RUX-5085"},
    {"rux-heater", 9, "KHS-5085"},
    {"rux-nocable", 9, "KJN-9095"},
    {"trav", 5, "KPX-2D10"},
};

} // namespace

TEST_F(TransferWire, EveryShapePutsTheRecordedRequestsOnTheWire)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        SetCamera(c.type, c.model);
        testsupport::CheckWireRecording(VIMCO_WIRE_DIR, c.file, Run());
    }
}

TEST_F(TransferWire, EveryShapeStopsEachPartWhereTheRecordingSays)
{
    std::string got;
    for (const Case& c : kCases) {
        SetCamera(c.type, c.model);
        got += std::string(c.file) + "\n" + RunStopping();
    }
    testsupport::CheckWireRecording(VIMCO_WIRE_DIR, "stopping", got);
}
