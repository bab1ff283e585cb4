// The bulk transfers of every Calyx shape put the same requests on the wire, in the same order, as
// the recordings in wire/ say: each case uploads a whole configuration (all settings, then a
// pattern of selected ones), downloads it again (all, selected, then into the online image or, on
// a Plexa, the active settings), uploads once more after too many unanswered reads, and the
// recording holds every request the simulated Calyx took, the status lines, the progress and the
// words the transfers left in the blocks. A change that moves, adds or drops a request, or stores
// a value elsewhere, shows as a difference. Every transfer that runs to its end fills its progress
// bar at its last step.
#include "adapters/CalyxAdapter.h"
#include "binding/calyx/CalyxSteps.h"
#include "binding/calyx/CalyxTransfers.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/SessionImageHost.h"
#include "tests/sim/CalyxDevice.h"
#include "tests/sim/RegisterResponder.h"
#include "tests/support/ConnectedIdentity.h"
#include "tests/support/ModelDatabase.h"
#include "tests/support/TestServices.h"
#include "tests/support/WireRecording.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace {

int g_mainWindow;

// Every caption as its number, so a line tells which step reported what.
bool captionNumber(UINT id, CString& out)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%u", id);
    out = text;
    return true;
}

// Every model of the recordings switches the maximum gain and the heater off; the rest has no row.
const char* const kModels = R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
INSERT INTO Model VALUES ('a', 'Calyx', 'KRM134X', '', 'TOff', 0, 1);
INSERT INTO Model VALUES ('b', 'Calyx', 'KRM147X', '', 'TOff', 0, 1);
INSERT INTO Model VALUES ('c', 'Calyx', 'KRM148X', '', 'TOff', 0, 1);
INSERT INTO Model VALUES ('d', 'Calyx', 'KRM160X', '', 'TOff', 0, 1);
INSERT INTO Model VALUES ('e', 'Plexa', 'ORVIN_DN', '', 'TOff', 0, 1);
INSERT INTO Model VALUES ('f', 'Plexa', 'ORVIN_C', '', 'TOff', 0, 1);
CREATE TABLE TOff (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO TOff VALUES ('MaxGain', 20, 0, 30, 0);
INSERT INTO TOff VALUES ('Heater', 1, 0, 2, 0);
)";

// A distinct value in every word of the family's block and a short text in every text field.
void FillBlock(CALYX_FAMILY_BLOCK& block, int base)
{
    testsupport::FillWords(block, base);
    std::snprintf(block.Calyx.CameraId, sizeof block.Calyx.CameraId, "CAM%d", base);
    for (int mode = 0; mode < kPlexaModeRecords; ++mode) {
        PlexaModeRecord& m = block.Plexa.Mode[mode];
        std::snprintf(m.ModeName, sizeof m.ModeName, "M%d", mode);
        std::snprintf(m.OSDAlarmText, sizeof m.OSDAlarmText, "A%d", mode);
    }
    std::snprintf(block.Plexa.Common.CameraId, sizeof block.Plexa.Common.CameraId, "PCAM%d", base);
}

using testsupport::NonZeroWords;

class CalyxTransferWire : public ::testing::Test
{
protected:
    CalyxTransferWire() : scope(clock), queue(*session.GetMessageQueue())
    {
        SetStringTableLookup(captionNumber);
        platform::WriteProfileInt("Init", "MsgSettings", 1);
        app.m_hMainWnd = &g_mainWindow;
        app.SetStatusSink([this](const CString& line) { lines.push_back(line); });
        app.OnThreadMessage(WM_APP_PROGRESS, [this](WPARAM code, LPARAM value) { progress.emplace_back(int(code), int(value)); });
        session.SetDatabasePath(testsupport::WriteModelDatabase(dir, kModels));
        queue.SetLinkProbe([] { return true; });
        pump = std::make_unique<sim::ResponderPump>(queue, device);
        clock.Attach(pump.get());
        auto owned = std::make_unique<CCalyxAdapter>(&queue, &session);
        session.SetFamilyAdapter(CDeviceSession::kFamilyCalyx, std::move(owned));
        RegisterCalyxBinding(image.Registry());
        image.SetHost(&host);
    }
    ~CalyxTransferWire() override
    {
        clock.Attach(nullptr);
        pump.reset();
        queue.SetLinkProbe(nullptr);
        SetStringTableLookup(nullptr);
    }

    CALYX_FAMILY_BLOCK& Block(bool online) { return image.SettingsArea(online).CalyxFamily; }

    // The requests taken since the last call, one a line, then the status lines and the progress;
    // a transfer named ran to its end, and its progress ended with it.
    std::string Requests(const char* finished = nullptr)
    {
        pump->WaitIdle();
        while (app.PumpPending()) {
        }
        if (finished)
            testsupport::ExpectProgressEndsAtRange(progress, finished);
        std::ostringstream out;
        for (const sim::WireRecord& r : pump->Sent())
            out << testsupport::WireLine(r.group, r.bytes);
        pump->ClearSent();
        return out.str() + testsupport::TakeLinesAndProgress(lines, progress);
    }

    // Every third Select flag, starting at the given one.
    void SelectPattern(bool online, int first)
    {
        BYTE* flags = image.SelectFlags(online);
        for (int i = 0; i < kConfigSelectFlagCount; ++i)
            flags[i] = (i % 3 == first) ? 1 : 0;
    }

    std::string Run(bool plexa)
    {
        std::ostringstream out;
        CCalyxTransfers transfers(image);
        pump->ClearSent();
        FillBlock(Block(false), 1);
        out << "upload all " << image.UploadAll(true) << "\n" << Requests("upload all");
        out << "online block\n" << NonZeroWords(Block(true));
        SelectPattern(false, 0);
        FillBlock(Block(false), 7000);
        std::memset(&Block(true), 0, sizeof(CALYX_FAMILY_BLOCK));
        out << "upload selected " << image.UploadAll(false) << "\n" << Requests("upload selected");
        out << "online block\n" << NonZeroWords(Block(true));

        std::memset(&Block(false), 0, sizeof(CALYX_FAMILY_BLOCK));
        out << "download all " << image.DownloadAll(true, false) << "\n" << Requests("download all");
        out << "offline block\n" << NonZeroWords(Block(false));
        std::memset(&Block(false), 0, sizeof(CALYX_FAMILY_BLOCK));
        SelectPattern(false, 1);
        out << "download selected " << image.DownloadAll(false, false) << "\n" << Requests("download selected");
        out << "offline block\n" << NonZeroWords(Block(false));
        std::memset(&Block(true), 0, sizeof(CALYX_FAMILY_BLOCK));
        SelectPattern(true, 2);
        out << (plexa ? "download active " : "download online ") << image.DownloadAll(false, true) << "\n"
            << Requests("download online");
        out << "online block\n" << NonZeroWords(Block(true));
        // Too many unanswered reads: where each part stops (writes leave the count alone).
        app.ReadFailures() = 6;
        out << "upload stopping " << image.UploadAll(true) << "\n" << Requests();
        app.ReadFailures() = 0;
        return out.str();
    }

    testsupport::CTestServices app;
    sim::SettlingClock clock;
    platform::ScopedClock scope;
    QTemporaryDir dir;
    CDeviceSession session{app.Services()};
    CMessageQueue& queue;
    sim::CalyxDevice device;
    std::unique_ptr<sim::ResponderPump> pump;
    CSessionImageHost host{session};
    CConfigImage image{&session};
    std::vector<CString> lines;
    std::vector<std::pair<int, int>> progress;
};

struct Case
{
    const char* file;
    int type;
    const char* model;
};

// One Calyx of every shape the transfers tell apart.
const Case kCases[] = {
    {"calyx-first-series", 4, "KRM134X"},  // the basic model: its short list
    {"calyx-second-series", 4, "KRM147X"},  // motion detection
    {"calyx-wdr", 4, "KRM148X"},            // motion detection and a wide dynamic range
    {"calyx-plain", 4, "KRM160X"},          // neither
    {"plexa-wdr", 8, "ORVIN_DN"},
    {"plexa", 8, "ORVIN_C"},
};

} // namespace

TEST_F(CalyxTransferWire, EveryShapePutsTheRecordedRequestsOnTheWire)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        testsupport::SetConnectedIdentity(session, image, c.type, c.model);
        testsupport::CheckWireRecording(VIMCO_CALYX_WIRE_DIR, c.file, Run(c.type == 8));
    }
}
