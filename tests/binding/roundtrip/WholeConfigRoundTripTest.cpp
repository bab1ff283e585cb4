// Whole configurations both ways through the real RS-232 transport: download everything, change a
// few settings, upload everything, download again, and the second download equals what was
// uploaded. Against the simulated fixed camera and Zephra dome on a pseudo-terminal, or, with
// VIMCO_TEST_SERIAL_DEVICE naming a serial device (its rate in VIMCO_TEST_SERIAL_BAUD, default
// 9600), against that device: it is identified first, the case for the other family skips, and
// its own configuration is uploaded again at the end: the device holds what it held before. Against
// the simulated device the program's clock is paced by it (a loaded machine cannot make the link
// miss a reply); against a real one it is real time. Every wait ends on its reply.
#include "device-link/Connection.h"
#include "tests/support/TestServices.h"
#include "device-link/VimcoCommThread.h"
#include "platform/Profile.h"
#include "platform/Thread.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/DeviceSide.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/sim/ZephraDome.h"
#include "tests/support/ConnectedIdentity.h"
#include "tests/support/DeviceSideRig.h"
#include "tests/support/ModelDatabase.h"
#include "tests/support/PacedClock.h"
#include "tests/support/PumpUntil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

int g_mainWindow;
DWORD g_appThread;
DWORD lookupWindowThread(void* hwnd) { return hwnd == &g_mainWindow ? g_appThread : 0; }
LRESULT dispatchNothing(const MSG&) { return 0; }

const char* realDevice()
{
    const char* name = std::getenv("VIMCO_TEST_SERIAL_DEVICE");
    return name && *name ? name : nullptr;
}

// The simulated camera's model with "Gain" on; no row for the dome: all its settings count.
const char* const kModels = R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
INSERT INTO Model VALUES ('qj', 'Vantor QJ', 'KRM0495', '', 'TCam', 0, 1);
CREATE TABLE TCam (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO TCam VALUES ('Gain', 1, 1, 3, 0);
)";

// A text field's bytes after its terminator mean nothing: a download leaves what was there.
template <std::size_t N> void ClearTextTail(char (&text)[N])
{
    const std::size_t length = strnlen(text, N);
    if (length < N)
        std::memset(text + length, 0, N - length);
}

// The block with only its meaningful bytes: every text field's tail cleared.
CAMERA_SETTINGS_STRUCT Meaningful(CAMERA_SETTINGS_STRUCT block)
{
    ClearTextTail(block.CameraId);
    ClearTextTail(block.CameraIdQuarn);
    for (CAMERA_MODE_STRUCT& mode : block.Mode) {
        ClearTextTail(mode.ModeId);
        for (auto& text : mode.OSDAlarmText)
            ClearTextTail(text);
    }
    return block;
}
DOME_SETTINGS_STRUCT Meaningful(const DOME_SETTINGS_STRUCT& block) { return block; }

// Writes a text over a text field whole: the text, its terminator, and zeros to the field's end.
template <std::size_t N> void WriteText(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

// Two blocks equal word by word in their meaningful bytes; the first differing offsets are named.
template <class Block> ::testing::AssertionResult SameBlock(const Block& wantIn, const Block& gotIn)
{
    static_assert(sizeof(Block) % 4 == 0);
    const Block want = Meaningful(wantIn), got = Meaningful(gotIn);
    std::int32_t a[sizeof(Block) / 4], b[sizeof(Block) / 4];
    std::memcpy(a, &want, sizeof a);
    std::memcpy(b, &got, sizeof b);
    auto result = ::testing::AssertionSuccess();
    int differences = 0;
    for (std::size_t i = 0; i < sizeof a / 4; ++i) {
        if (a[i] == b[i])
            continue;
        if (differences++ == 0)
            result = ::testing::AssertionFailure();
        if (differences <= 8)
            result << "offset " << i * 4 << ": uploaded " << a[i] << ", downloaded " << b[i] << "; ";
    }
    if (differences > 8)
        result << differences << " words differ";
    return result;
}

constexpr int kZephraDome = 1;
constexpr int kFixedCamera = 2;

class WholeConfigRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (realDevice() && std::getenv("VIMCO_TEST_SERIAL_ADDRESS"))
            GTEST_SKIP() << "VIMCO_TEST_SERIAL_ADDRESS names a multipoint device; these tests need a point-to-point one";
        g_appThread = app.m_nThreadID;
        SetWindowMessageHooks(lookupWindowThread, dispatchNothing);
        platform::WriteProfileInt("Init", "Logging", 0);
        platform::WriteProfileInt("Init", "MsgSettings", 1);
        app.SetConnectionMode(IConnectionSettings::kModeSerial);
        app.m_hMainWnd = &g_mainWindow;
        app.SetStatusSink([this](const CString& line) { lines.push_back(line.str()); });
        session.SetDatabasePath(testsupport::WriteModelDatabase(dir, kModels));
    }

    void TearDown() override
    {
        if (restore)
            restore();
        clock.PaceBy(nullptr);
        app.m_bShuttingDown = true;
        side.Connection().Stop();
        device.Stop();
        Pump();
        SetWindowMessageHooks(nullptr, nullptr);
    }

    void Pump()
    {
        while (app.PumpPending()) {
        }
    }

    // Starts the simulated family (or opens the real device) and connects; the identity is the
    // family's, or what the real device says of itself.
    void Start(const char* family, int deviceType, const char* model)
    {
        if (const char* name = realDevice()) {
            const char* baud = std::getenv("VIMCO_TEST_SERIAL_BAUD");
            app.SetComPort(name);
            side.Connection().SetBaudRate(baud ? std::atoi(baud) : 9600);
        } else {
            std::string error;
            ASSERT_TRUE(device.Start(family, &error)) << error;
            app.SetComPort(device.PortName());
            side.Connection().SetBaudRate(simulatedBaud);
            if (simulatedBaud != 57600)
                device.SetLineRate(simulatedBaud);
            scope = std::make_unique<platform::ScopedClock>(clock);
        }
        const long long hostBytes = side.Connection().SerialLink().BytesWritten();
        side.Connection().Start(app.GetConnectionMode());
        if (!realDevice())
            clock.PaceBy(testsupport::SerialLinkSettled(device, side.Connection(), session.GetMessageQueue(), hostBytes));
        ASSERT_TRUE(testsupport::PumpUntil([this] { Pump(); },
                                           [&] { return side.Connection().IsConnected(); }))
            << "the device did not connect";
        if (realDevice()) {
            ASSERT_TRUE(session.Connect()) << "the device did not identify itself";
            // The offline configuration is made from the connected device as the program makes
            // it for a download: its whole identity, so the model decides what is transferred
            // (a first-series camera has one mode and keeps its names).
            session.SetOfflineDeviceType(session.GetOnlineDeviceType());
            session.SetOfflineVideoType(session.GetOnlineVideoType());
            session.SetOfflineModel(session.GetOnlineModel());
            session.SetOfflineSerial(session.GetOnlineSerial());
            session.SetOfflineFirmware(session.GetOnlineFirmware());
            session.SetCurrentViewOnline(true);
        } else {
            testsupport::SetConnectedIdentity(session, deviceType, model);
        }
    }

    bool IsFamily(int deviceType) const { return session.GetOnlineDeviceType() == deviceType; }

    // A full download into a cleared offline configuration.
    template <class Block> bool Download(Block& block)
    {
        std::memset(&block, 0, sizeof block);
        return image.DownloadAll(true, false);
    }

    // A real device keeps its own configuration: whatever the case did (also when it failed half
    // way), what it held is uploaded again at the end and read back.
    template <class Block> void RestoreAtTheEnd(Block& block, const Block& original)
    {
        if (!realDevice())
            return;
        restore = [this, &block, original] {
            block = original;
            EXPECT_TRUE(image.UploadAll(true)) << "the device's own configuration was not uploaded again";
            ASSERT_TRUE(Download(block));
            EXPECT_TRUE(SameBlock(original, block)) << "the device does not hold what it held before";
        };
    }

    bool NoFailureReported() const
    {
        for (const std::string& line : lines)
            if (line.find("failed") != std::string::npos || line.find("Failed") != std::string::npos)
                return false;
        return true;
    }
    // The failure lines reported so far, for a failed step's message.
    std::string FailureLines()
    {
        Pump();
        std::string text;
        for (const std::string& line : lines)
            if (line.find("failed") != std::string::npos || line.find("Failed") != std::string::npos)
                text += line + "\n";
        return text;
    }

    // The simulated device's baud rate (set before Start; other than 57600 the line is paced).
    int simulatedBaud = 57600;
    testsupport::PacedClock clock;
    std::unique_ptr<platform::ScopedClock> scope;  // the simulated device only
    QTemporaryDir dir;
    testsupport::CTestServices app;
    CDeviceSide side{testsupport::RigOptions(app)};
    CDeviceSession& session = side.Session();
    CConfigImage& image = side.Image();
    sim::VexolDevice device;
    std::vector<std::string> lines;
    std::function<void()> restore;
};


} // namespace

TEST_F(WholeConfigRoundTrip, FixedCameraDownloadChangeUploadDownload)
{
    Start("fixedcam", kFixedCamera, "KRM0495");
    if (!IsFamily(kFixedCamera))
        GTEST_SKIP() << "the device at " << realDevice() << " is not a fixed camera";
    CAMERA_SETTINGS_STRUCT& block = image.CameraBlock(false);
    ASSERT_TRUE(Download(block));
    const CAMERA_SETTINGS_STRUCT original = block;
    RestoreAtTheEnd(block, original);

    // Texts every camera but the first series takes (the first series keeps its names and has one
    // mode), and the first mode's level moved by one within its range.
    const bool firstSeries = session.IsVantorFirstSeries(false);
    if (!firstSeries) {
        WriteText(block.CameraId, std::strcmp(original.CameraId, "ROUND TRIP") ? "ROUND TRIP" : "TRIP ROUND");
        WriteText(block.Mode[2].ModeId, std::strcmp(original.Mode[2].ModeId, "TRIP 2") ? "TRIP 2" : "2 TRIP");
    }
    block.Mode[1].ALCLevel = original.Mode[1].ALCLevel > 0 ? original.Mode[1].ALCLevel - 1 : original.Mode[1].ALCLevel + 1;
    const CAMERA_SETTINGS_STRUCT changed = block;
    ASSERT_TRUE(image.UploadAll(true)) << FailureLines();

    // The download's reads follow the upload's writes on the link.
    ASSERT_TRUE(Download(block));
    EXPECT_TRUE(SameBlock(changed, block));
    EXPECT_STREQ(block.CameraId, changed.CameraId);
    EXPECT_EQ(block.Mode[1].ALCLevel, changed.Mode[1].ALCLevel);
    Pump();
    EXPECT_TRUE(NoFailureReported());

}

TEST_F(WholeConfigRoundTrip, FixedCameraThatNeeds150MsForEveryReplyAt9600TakesEveryWrite)
{
    if (realDevice())
        GTEST_SKIP() << "a slow simulated camera; not possible against " << realDevice();
    simulatedBaud = 9600;
    Start("fixedcam", kFixedCamera, "KRM0495");
    ASSERT_TRUE(device.InjectFault("delay-replies", 150));
    CAMERA_SETTINGS_STRUCT& block = image.CameraBlock(false);
    ASSERT_TRUE(Download(block)) << FailureLines();
    const CAMERA_SETTINGS_STRUCT original = block;
    WriteText(block.CameraId, "SLOW CAMERA");
    block.Mode[1].ALCLevel = original.Mode[1].ALCLevel > 0 ? original.Mode[1].ALCLevel - 1 : original.Mode[1].ALCLevel + 1;
    const CAMERA_SETTINGS_STRUCT changed = block;
    ASSERT_TRUE(image.UploadAll(true)) << FailureLines();
    ASSERT_TRUE(Download(block));
    EXPECT_TRUE(SameBlock(changed, block));
    Pump();
    EXPECT_TRUE(NoFailureReported()) << FailureLines();
}

TEST_F(WholeConfigRoundTrip, ZephraDomeDownloadChangeUploadDownload)
{
    Start(sim::ZephraDome::kFamily, kZephraDome, "");
    if (!IsFamily(kZephraDome))
        GTEST_SKIP() << "the device at " << realDevice() << " is not a Zephra dome";
    DOME_SETTINGS_STRUCT& block = image.DomeBlock(false);
    ASSERT_TRUE(Download(block));
    const DOME_SETTINGS_STRUCT original = block;
    RestoreAtTheEnd(block, original);

    // Switches every dome has, flipped.
    block.TitleOSD = original.TitleOSD ? 0 : 1;
    block.CameraOSD = original.CameraOSD ? 0 : 1;
    block.AutoFocus = original.AutoFocus ? 0 : 1;
    const DOME_SETTINGS_STRUCT changed = block;
    ASSERT_TRUE(image.UploadAll(true));

    ASSERT_TRUE(Download(block));
    EXPECT_TRUE(SameBlock(changed, block));
    EXPECT_EQ(block.TitleOSD, changed.TitleOSD);
    Pump();
    EXPECT_TRUE(NoFailureReported());

}
