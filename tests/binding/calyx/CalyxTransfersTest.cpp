// Calyx bulk transfers end to end: configuration image -> Calyx adapter -> message queue ->
// RS-232 transport -> pseudo-terminal -> simulated Calyx, and back. The device keeps its per-mode
// registers under the mode last selected, so a value read back proves the mode selection too.
#include "adapters/CalyxAdapter.h"
#include "device-link/Connection.h"
#include "tests/support/TestServices.h"
#include "binding/calyx/CalyxSteps.h"
#include "binding/calyx/CalyxTransfers.h"
#include "device-link/MessageQueue.h"
#include "device-link/VimcoCommThread.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/Thread.h"
#include "session/ConfigFile.h"
#include "session/ConfigImage.h"
#include "session/DeviceSession.h"
#include "session/SessionImageHost.h"
#include "tests/sim/CalyxDevice.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/support/PacedClock.h"
#include "tests/support/ConnectedIdentity.h"
#include "tests/support/ModelDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Only the address of this variable matters: the fixture hands it out as the main window handle
// and lookupWindowThread recognises it. Nothing reads or writes its value.
int g_mainWindow;
// The thread that lookupWindowThread reports for the main window. SetUp takes it from the
// fixture's own app object before it installs the hook, so the lookup can't answer with an id left
// by an earlier test.
DWORD g_appThread;
// Knows a single window. Every other handle, null included, gets thread id 0.
DWORD lookupWindowThread(void* hwnd) { return hwnd == &g_mainWindow ? g_appThread : 0; }
// Takes each window message and drops it with result 0. The tests observe the transfers through
// the status sink and the progress messages instead.
LRESULT dispatchNothing(const MSG&) { return 0; }

// Stands in for the string table. An id outside the map returns false and leaves the output
// untouched. The tests search the status lines for parts of these captions ("Max Gain", "failed",
// "Failed to upload device settings!"), so changing a text here changes what those counts can
// find.
bool lookupString(UINT id, CString& out)
{
    static const std::map<UINT, const char*> texts = {
        {381, "Mode ID"}, {2136, "ALC Level"}, {2154, "Max Gain"}, {746, "is uploaded."}, {747, "is downloaded."},
        {748, "upload failed."}, {749, "download failed."}, {819, "Failed to upload device settings!"},
        {820, "Failed to download device settings!"},
    };
    const auto it = texts.find(id);
    if (it == texts.end())
        return false;
    out = it->second;
    return true;
}

// The Calyx models: "MaxGain" is switched off for the wide-dynamic-range type-4 model, every
// other setting has no row (and is transferred).
const char* const kModels = R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
INSERT INTO Model VALUES ('wdr', 'Calyx', 'KRM148X', '', 'TWdr', 0, 1);
CREATE TABLE TWdr (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO TWdr VALUES ('MaxGain', 20, 0, 30, 0);
INSERT INTO TWdr VALUES ('Gain', 1, 1, 3, 0);
)";

// One request as the device executed it.
struct Request
{
    // The request's group byte. The tests use 0x20, 0x40 and 0x80, and the same register number
    // can mean different settings in different groups: 0x100 is ALCLevel in 0x40 but VMDMode in
    // 0x80.
    int group;
    int reg;
    // The third message byte: kWrite for a register write, 0x81 for the command that ends an
    // upload.
    int type;
    int value;  // the written word, -1 for reads and texts
    // Compares all four fields, so comparing two vectors of requests checks number, order and
    // content at once.
    bool operator==(const Request& o) const { return std::tie(group, reg, type, value) == std::tie(o.group, o.reg, o.type, o.value); }
};
// Lets the test library print a readable request when a comparison fails. Group, register and type
// come out in hex; the switch back to decimal before the value also leaves the stream in decimal
// for whatever is printed next.
std::ostream& operator<<(std::ostream& os, const Request& r)
{
    return os << std::hex << "{0x" << r.group << ", 0x" << r.reg << ", 0x" << r.type << ", " << std::dec << r.value << "}";
}

constexpr int kRead = 0x01;
// A register write carries a 16-bit word after the type byte, high byte first, which makes the
// message five bytes long.
constexpr int kWrite = 0x02;

// Two objects play the camera: `device` is the far end of the serial line and logs the requests,
// `calyx` holds the registers and texts behind it. A test fills a block of `image`, runs a
// transfer, then looks at the registers, the request log, the status lines or the progress
// messages. UseDevice may be called again at the start of a test to replace the model that SetUp
// chose.
class SerialCalyxRig : public ::testing::Test
{
protected:
    // The order matters: hooks, profile values, sinks, model database, adapter and identity are
    // all in place before the connection starts. If one of the assertions fails, the test body is
    // skipped but TearDown still runs.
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
        // Progress is recorded as pairs of code and value. It travels as thread messages, so a
        // test calls Pump before it counts steps.
        app.OnThreadMessage(WM_APP_PROGRESS, [this](WPARAM code, LPARAM value) { progress.emplace_back(int(code), int(value)); });
        ClearRecordedMessageDialogs();

        // The database is written into the fixture's temporary directory, which lasts as long as
        // the test and is removed with it.
        const CString path = testsupport::WriteModelDatabase(dir, kModels);
        session.SetDatabasePath(path);

        RegisterCalyxBinding(image.Registry());
        image.SetHost(&host);
        auto owned = std::make_unique<CCalyxAdapter>(session.GetMessageQueue(), &session);
        // The plain pointer has to be taken before the move, because `owned` is empty afterwards.
        // The session owns the adapter from then on; the fixture only looks at it.
        adapter = owned.get();
        session.SetFamilyAdapter(CDeviceSession::kFamilyCalyx, std::move(owned));
        // The default model is the one with rows in kModels, so tests that don't call UseDevice
        // run with "MaxGain" switched off.
        UseDevice(4, "KRM148X");

        // Splits the traffic between the two simulations. Returning false leaves the request to
        // the device's own table, returning true means `reply` is the answer. The register is read
        // high byte first, so 0x01 0x00 gives 0x100. A message too short to hold a register gets
        // -1, which can't match the status register, and goes to `calyx`.
        device.SetResponder([this](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
            const int reg = length >= 2 ? (message[0] << 8) | message[1] : -1;
            if (group == 0x20 && reg == 0x0002)
                return false;  // the link's own status register: the family table answers it
            // Handle may add nothing for a command, so the buffer must start empty for "no answer"
            // to come out as an empty reply.
            reply.clear();
            calyx.Handle(group, message, length, reply);
            return true;  // a command without an answer gets no reply
        });
        std::string error;
        ASSERT_TRUE(device.Start("vantor", &error)) << error;
        // The port name is asked for only after the device has started, and must be set before the
        // connection starts, since that is the port it opens.
        app.SetComPort(device.PortName());
        session.Connection().SetBaudRate(57600);
        // Read before the connection starts, so bytes written while connecting count as new when
        // the pacing below compares against this number.
        const long long hostBytes = session.Connection().SerialLink().BytesWritten();
        session.Connection().Start(app.GetConnectionMode());
        ASSERT_TRUE(device.WaitUntil([&] { return session.Connection().IsConnected(); }));
        // Pacing begins only once the link is up. Until here the clock runs without a pacing
        // function.
        clock.PaceBy(testsupport::SerialLinkSettled(device, session.Connection(), session.GetMessageQueue(), hostBytes));
    }

    // Undoes SetUp in a fixed order. The pacing function goes first because it was built over the
    // device and the connection, which are about to stop. The shutdown flag is set before the
    // connection stops, and the host side stops before the simulated device it talks to. The last
    // Pump empties the queue while the members its handlers write to still exist.
    void TearDown() override
    {
        clock.PaceBy(nullptr);
        app.m_bShuttingDown = true;
        session.Connection().Stop();
        device.Stop();
        SetWindowMessageHooks(nullptr, nullptr);
        SetStringTableLookup(nullptr);
        Pump();
    }

    // The connected device and the offline configuration are the same model, online and in view.
    void UseDevice(int type, const char* model)
    {
        testsupport::SetConnectedIdentity(session, image, type, model);
    }

    // Handles queued thread messages until none is left. Without it a test could count progress
    // while some of it is still waiting in the queue.
    void Pump()
    {
        while (app.PumpPending()) {
        }
    }

    // The setting requests the device executed, the link's status polls left out.
    std::vector<Request> Executed() const
    {
        // Turns the device's raw log into comparable requests, in the order of execution. Messages
        // under three bytes have no type byte and are passed over.
        std::vector<Request> out;
        for (const auto& e : device.Executed()) {
            if (e.message.size() < 3)
                continue;
            const int reg = (e.message[0] << 8) | e.message[1];
            // The same register that the responder in SetUp leaves to the link. Its polls come at
            // times no test controls, so an exact comparison of logs would fail if they stayed in.
            if (e.group == 0x20 && reg == 0x0002)
                continue;
            const int type = e.message[2];
            // Only a five-byte write yields a value. The bytes 01 00 02 FF F4 become register
            // 0x100, type 2, value 0xFFF4, or 65524: the word stays unsigned, so a test that
            // expects -12 here has to mask it to 16 bits.
            const int value = (type == kWrite && e.message.size() == 5) ? (e.message[3] << 8) | e.message[4] : -1;
            out.push_back({e.group, reg, type, value});
        }
        return out;
    }

    // True once the camera has received the command that closes an upload. The exact logs checked
    // below show it as the last request, so the writes before it have been executed by then. It
    // searches the whole command list, which the tests never clear, so it can signal only the
    // first upload of a test.
    bool Committed() const
    {
        for (const auto& c : calyx.Commands())
            if (c.reg == CCalyxAdapter::kRegActiveMode && c.type == 0x81)
                return true;
        return false;
    }

    // Counts lines, not occurrences: a line that holds the text twice counts once. Find returns a
    // position, and 0 is a match at the start, hence the comparison with >= 0.
    int CountLines(const char* text) const
    {
        int n = 0;
        for (const CString& line : lines)
            if (line.Find(text) >= 0)
                ++n;
        return n;
    }

    // Counts the step messages alone; `progress` also holds the message that sets the range.
    int ProgressSteps() const
    {
        int n = 0;
        for (const auto& p : progress)
            if (p.first == ProgressStep)
                ++n;
        return n;
    }

    // The device's value of a register as the type-4 transfers leave it: per-mode registers in
    // the transfer mode 1.
    int DeviceValue(int group, int reg, int mode = 1) const
    {
        // Registers that are not per mode are kept under mode 0, so the `mode` argument is dropped
        // for them. That lets a loop over a mixed table ask for every setting in the same way.
        // Negative settings come back signed here, unlike the raw words in Executed.
        return calyx.Value(group, reg, sim::CalyxDevice::IsPerMode(group, reg) ? mode : 0);
    }

    // The clock and its scope are declared ahead of the session, so they are in force when the
    // session is built and are destroyed after it.
    testsupport::PacedClock clock;
    platform::ScopedClock scope{clock};
    QTemporaryDir dir;
    // The message dialog requests made through the fixture's services.
    std::vector<MessageDialogRequest> RecordedMessageDialogs() const { return app.RecordedMessageDialogs(); }
    void ClearRecordedMessageDialogs() { app.ClearRecordedMessageDialogs(); }

    // Must precede the session, which is constructed from its services; the host and the image in
    // turn are constructed from the session.
    testsupport::CTestServices app;
    CDeviceSession session{app.Services()};
    CSessionImageHost host{session};
    CConfigImage image{&session};
    // Not owned, and valid only while the session keeps the adapter installed in SetUp.
    CCalyxAdapter* adapter = nullptr;
    // Declared before `device`, whose responder calls into it, so it is destroyed later.
    sim::CalyxDevice calyx;
    sim::VexolDevice device;
    std::vector<CString> lines;
    std::vector<std::pair<int, int>> progress;
};

// --- Type 4 -------------------------------------------------------------------------------------------

using CalyxField = std::int32_t CALYX_SETTINGS_STRUCT::*;
// Ties a field of the block to its register. The member pointer lets one table fill the block,
// check the device after an upload and check the block after a download; the name only labels
// failures.
struct CalyxSetting
{
    const char* name;
    CalyxField field;
    int group;
    int reg;
};
// Every single-register setting a full type-4 transfer of a motion-detection model moves.
const CalyxSetting kCalyxSettings[] = {
    {"ALCLevel", &CALYX_SETTINGS_STRUCT::ALCLevel, 0x40, 0x100},
    {"PeakAverage", &CALYX_SETTINGS_STRUCT::PeakAverage, 0x40, 0x102},
    {"ALCSpeed", &CALYX_SETTINGS_STRUCT::ALCSpeed, 0x40, 0x101},
    {"Shutter", &CALYX_SETTINGS_STRUCT::Shutter, 0x40, 0x110},
    {"DefaultShutter", &CALYX_SETTINGS_STRUCT::DefaultShutter, 0x40, 0x113},
    {"FixedShutter", &CALYX_SETTINGS_STRUCT::FixedShutter, 0x40, 0x111},
    {"SensitivityUp", &CALYX_SETTINGS_STRUCT::SensitivityUp, 0x40, 0x112},
    {"Gain", &CALYX_SETTINGS_STRUCT::Gain, 0x40, 0x130},
    {"FixedGain", &CALYX_SETTINGS_STRUCT::FixedGain, 0x40, 0x131},
    {"Lunex", &CALYX_SETTINGS_STRUCT::Lunex, 0x40, 0x133},
    {"DayNightColor", &CALYX_SETTINGS_STRUCT::DayNightColor, 0x40, 0x140},
    {"DayNightSwitchLevel", &CALYX_SETTINGS_STRUCT::DayNightSwitchLevel, 0x40, 0x144},
    {"DayNightPriority", &CALYX_SETTINGS_STRUCT::DayNightPriority, 0x40, 0x143},
    {"DayNightIRContrast", &CALYX_SETTINGS_STRUCT::DayNightIRContrast, 0x40, 0x145},
    {"DayNightMonoBurst", &CALYX_SETTINGS_STRUCT::DayNightMonoBurst, 0x40, 0x146},
    {"AutoBlack", &CALYX_SETTINGS_STRUCT::AutoBlack, 0x40, 0x160},
    {"ContourLevel", &CALYX_SETTINGS_STRUCT::ContourLevel, 0x40, 0x171},
    {"DynamicNoiseReduction", &CALYX_SETTINGS_STRUCT::DynamicNoiseReduction, 0x40, 0x180},
    {"DynamicRange", &CALYX_SETTINGS_STRUCT::DynamicRange, 0x40, 0x210},
    {"WhiteBalance", &CALYX_SETTINGS_STRUCT::WhiteBalance, 0x40, 0x191},
    {"ColorSpeed", &CALYX_SETTINGS_STRUCT::ColorSpeed, 0x40, 0x192},
    {"RGain", &CALYX_SETTINGS_STRUCT::RGain, 0x40, 0x193},
    {"GGain", &CALYX_SETTINGS_STRUCT::GGain, 0x40, 0x195},
    {"BGain", &CALYX_SETTINGS_STRUCT::BGain, 0x40, 0x194},
    {"AutoRedPaint", &CALYX_SETTINGS_STRUCT::AutoRedPaint, 0x40, 0x197},
    {"AutoBluePaint", &CALYX_SETTINGS_STRUCT::AutoBluePaint, 0x40, 0x198},
    {"HoldRedPaint", &CALYX_SETTINGS_STRUCT::HoldRedPaint, 0x40, 0x199},
    {"HoldBluePaint", &CALYX_SETTINGS_STRUCT::HoldBluePaint, 0x40, 0x19A},
    {"Saturation", &CALYX_SETTINGS_STRUCT::Saturation, 0x40, 0x196},
    {"BLCMode", &CALYX_SETTINGS_STRUCT::BLCMode, 0x40, 0x150},
    {"BLCLevel", &CALYX_SETTINGS_STRUCT::BLCLevel, 0x40, 0x151},
    {"VMDMode", &CALYX_SETTINGS_STRUCT::VMDMode, 0x80, 0x100},
    {"OSDFeedback", &CALYX_SETTINGS_STRUCT::OSDFeedback, 0x20, 0x194},
    {"CameraIdPosition", &CALYX_SETTINGS_STRUCT::CameraIdPosition, 0x20, 0x151},
    {"Synchronization", &CALYX_SETTINGS_STRUCT::Synchronization, 0x40, 0x1A0},
    {"VerticalPhase", &CALYX_SETTINGS_STRUCT::VerticalPhase, 0x40, 0x1A1},
    {"ButtonsMode", &CALYX_SETTINGS_STRUCT::ButtonsMode, 0x20, 0x192},
    {"Heater", &CALYX_SETTINGS_STRUCT::Heater, 0x40, 0x230},
};

// Distinct values for every field; the signed registers get negative ones.
void FillCalyx(CALYX_SETTINGS_STRUCT& b)
{
    // Fields that get no value below stay 0, so the block's content is fully determined.
    std::memset(&b, 0, sizeof b);
    int v = 100;
    // Counts up from 101 in table order: PeakAverage gets 102, and Heater, the 38th entry, gets
    // 138. Since the numbers differ, a value stored in the wrong register shows up.
    for (const CalyxSetting& s : kCalyxSettings)
        b.*s.field = ++v;
    // The negative values must follow the loop, which would otherwise overwrite them.
    b.ALCLevel = -12;
    b.RGain = -3;
    b.HoldBluePaint = -40;
    b.MaxGain = 99;  // switched off for the model
    // Continues the count, so the four edges get 139 to 142.
    for (int e = 0; e < 4; ++e)
        b.BLCArea[e] = ++v;
    // Each area uses five more numbers: area 0 gets sensitivity 143 and corners 144 to 147, area 1
    // starts at 148. The state alternates between 0 and 1.
    for (int area = 0; area < kCalyxMotionAreas; ++area) {
        b.VMDAreaState[area] = area % 2;
        b.VMDSensitivity[area] = ++v;
        for (int c = 0; c < 4; ++c)
            b.VMDArea[area][c] = ++v;
    }
    std::strcpy(b.CameraId, "NORTH GATE");
}

// Runs on the model chosen in SetUp. The upload is checked in the device's registers, then the
// offline block is wiped and downloaded again, so the second half can only pass with values that
// came back from the device.
TEST_F(SerialCalyxRig, ATypeFourConfigurationRoundTripsThroughTheDevice)
{
    CALYX_SETTINGS_STRUCT& offline = CalyxBlock(image, false);
    FillCalyx(offline);
    // A copy, because `offline` refers to the image itself and is cleared and refilled later in
    // the test.
    const CALYX_SETTINGS_STRUCT uploaded = offline;

    ASSERT_TRUE(image.UploadAll(true));
    // The return of UploadAll is not taken as proof that the device has executed the writes; the
    // closing command is.
    ASSERT_TRUE(device.WaitUntil([&] { return Committed(); }));
    Pump();
    for (const CalyxSetting& s : kCalyxSettings)
        EXPECT_EQ(DeviceValue(s.group, s.reg), uploaded.*s.field) << s.name;
    // The offline block holds 99 for this setting, so 0 on the device shows that it was not sent.
    EXPECT_EQ(DeviceValue(0x40, 0x132), 0) << "MaxGain is switched off for the model";
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(DeviceValue(0x40, 0x152 + e), uploaded.BLCArea[e]);
    // Each motion area has its registers 16 apart. Area 0 has its state at 0x201, corners at 0x202
    // to 0x205 and sensitivity at 0x206; area 1 has them at 0x211, 0x212 to 0x215 and 0x216.
    for (int area = 0; area < kCalyxMotionAreas; ++area) {
        EXPECT_EQ(DeviceValue(0x80, 0x201 + 16 * area), uploaded.VMDAreaState[area]);
        EXPECT_EQ(DeviceValue(0x80, 0x206 + 16 * area), uploaded.VMDSensitivity[area]);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(DeviceValue(0x80, 0x202 + 16 * area + c), uploaded.VMDArea[area][c]);
    }
    EXPECT_EQ(calyx.Text(0x20, 0x150), "NORTH GATE");
    EXPECT_EQ(calyx.SelectedMode(0x40), 0) << "the upload ends in mode 0";
    EXPECT_EQ(calyx.SelectedMode(0x80), 0);
    EXPECT_EQ(CountLines("failed"), 0);
    // A setting switched off for the model is passed over without a status line of its own.
    EXPECT_EQ(CountLines("Max Gain"), 0);
    // The online image mirrors what the device took.
    EXPECT_EQ(CalyxBlock(image, true).ALCLevel, -12);
    EXPECT_STREQ(CalyxBlock(image, true).CameraId, "NORTH GATE");
    EXPECT_FALSE(image.m_bBulkTransferRunning);

    // The device changes a setting on its own; the download brings the device's values.
    calyx.SetValue(0x40, 0x100, 33, 1);
    std::memset(&offline, 0, sizeof offline);
    // Drops the upload's messages, so the first entry left is the range set by the download and
    // the step count covers the download alone.
    progress.clear();
    ASSERT_TRUE(image.DownloadAll(true, false));
    Pump();
    for (const CalyxSetting& s : kCalyxSettings) {
        // The group has to be compared too: VMDMode is also register 0x100, in group 0x80, and
        // must still have its uploaded value.
        const int expected = s.reg == 0x100 && s.group == 0x40 ? 33 : uploaded.*s.field;
        EXPECT_EQ(offline.*s.field, expected) << s.name;
    }
    // Still 0 from the wipe, so the download skips the switched-off setting as well.
    EXPECT_EQ(offline.MaxGain, 0);
    EXPECT_EQ(0, std::memcmp(offline.BLCArea, uploaded.BLCArea, sizeof offline.BLCArea));
    EXPECT_EQ(0, std::memcmp(offline.VMDAreaState, uploaded.VMDAreaState, sizeof offline.VMDAreaState));
    EXPECT_EQ(0, std::memcmp(offline.VMDSensitivity, uploaded.VMDSensitivity, sizeof offline.VMDSensitivity));
    EXPECT_EQ(0, std::memcmp(offline.VMDArea, uploaded.VMDArea, sizeof offline.VMDArea));
    EXPECT_STREQ(offline.CameraId, "NORTH GATE");
    EXPECT_TRUE(image.m_bLoaded);
    // A motion-detection model's download takes exactly 42 steps.
    EXPECT_EQ(ProgressSteps(), 42);
    EXPECT_EQ(progress.front(), std::make_pair(int(ProgressSetRange), 42));
}

// Compares the complete request log, so an added, missing or moved request fails the test even
// when the registers end up right.
TEST_F(SerialCalyxRig, ABasicModelsUploadSendsItsEntriesThenModeZeroAndTheCommit)
{
    UseDevice(4, "KRM134X");
    CALYX_SETTINGS_STRUCT& offline = CalyxBlock(image, false);
    FillCalyx(offline);

    ASSERT_TRUE(image.UploadAll(true));
    ASSERT_TRUE(device.WaitUntil([&] { return Committed(); }));
    Pump();

    const CALYX_SETTINGS_STRUCT& b = offline;
    // Builds a write as the log shows it. The mask turns a signed setting into its 16-bit word:
    // ALCLevel -12 becomes 65524 and HoldBluePaint -40 becomes 65496.
    auto w = [](int group, int reg, int value) { return Request{group, reg, kWrite, value & 0xFFFF}; };
    const std::vector<Request> expected = {
        w(0x40, 0x10, 1), w(0x80, 0x10, 1),
        w(0x40, 0x100, b.ALCLevel), w(0x40, 0x110, b.Shutter), w(0x40, 0x130, b.Gain), w(0x40, 0x133, b.Lunex),
        w(0x40, 0x160, b.AutoBlack), w(0x40, 0x191, b.WhiteBalance),
        // RGain and BGain skip themselves on a basic model.
        w(0x40, 0x197, b.AutoRedPaint), w(0x40, 0x199, b.HoldRedPaint),
        w(0x40, 0x198, b.AutoBluePaint), w(0x40, 0x19A, b.HoldBluePaint), w(0x40, 0x150, b.BLCMode),
        w(0x40, 0x230, b.Heater), w(0x40, 0x1A0, b.Synchronization), w(0x40, 0x1A1, b.VerticalPhase),
        w(0x20, 0x194, b.OSDFeedback), w(0x20, 0x192, b.ButtonsMode),
        w(0x40, 0x10, 0), w(0x80, 0x10, 0), Request{0x40, 0x200, 0x81, -1},
    };
    EXPECT_EQ(Executed(), expected);

    // The sixteen setting registers from the log above, without the mode selections. The loop
    // below checks that their values also arrived in the camera's storage, under mode 1 for
    // per-mode registers; table entries that this model doesn't send are passed over.
    const int sent[][2] = {{0x40, 0x100}, {0x40, 0x110}, {0x40, 0x130}, {0x40, 0x133}, {0x40, 0x160}, {0x40, 0x191},
                           {0x40, 0x197}, {0x40, 0x199}, {0x40, 0x198}, {0x40, 0x19A}, {0x40, 0x150}, {0x40, 0x230},
                           {0x40, 0x1A0}, {0x40, 0x1A1}, {0x20, 0x194}, {0x20, 0x192}};
    for (const CalyxSetting& s : kCalyxSettings) {
        for (const auto& r : sent) {
            if (r[0] == s.group && r[1] == s.reg) {
                EXPECT_EQ(DeviceValue(s.group, s.reg), b.*s.field) << s.name;
            }
        }
    }
    // Nine entries and five, each a progress step: the bar's range.
    EXPECT_EQ(ProgressSteps(), 14);
    EXPECT_EQ(progress.front(), std::make_pair(int(ProgressSetRange), 14));
}

// Even an empty selection selects mode 1 in both groups, returns to mode 0 and sends the closing
// command: five requests and no setting among them.
TEST_F(SerialCalyxRig, WithNothingSelectedATypeFourUploadSendsOnlyTheModesAndTheCommit)
{
    UseDevice(4, "KRM144X");
    FillCalyx(CalyxBlock(image, false));
    // The flags count only because UploadAll gets false below; with true the whole configuration
    // is sent.
    std::memset(image.SelectFlags(false), 0, kConfigSelectFlagCount);
    ASSERT_TRUE(image.UploadAll(false));
    ASSERT_TRUE(device.WaitUntil([&] { return Committed(); }));
    Pump();
    const std::vector<Request> expected = {
        {0x40, 0x10, kWrite, 1}, {0x80, 0x10, kWrite, 1}, {0x40, 0x10, kWrite, 0}, {0x80, 0x10, kWrite, 0},
        {0x40, 0x200, 0x81, -1},
    };
    EXPECT_EQ(Executed(), expected);
    EXPECT_EQ(ProgressSteps(), 14) << "every entry still takes its step";
}

// --- Plexa --------------------------------------------------------------------------------------------

using PlexaField = std::int32_t PlexaModeRecord::*;
// Like CalyxSetting, but for a field of one mode's record. The same register is checked once for
// each stored mode.
struct PlexaSetting
{
    const char* name;
    PlexaField field;
    int group;
    int reg;
};
// The per-mode settings both directions move.
const PlexaSetting kPlexaSettings[] = {
    {"ALCLevel", &PlexaModeRecord::ALCLevel, 0x40, 0x100},
    {"PeakAverage", &PlexaModeRecord::PeakAverage, 0x40, 0x102},
    {"ALCSpeed", &PlexaModeRecord::ALCSpeed, 0x40, 0x101},
    {"AnalougueSystem", &PlexaModeRecord::AnalougueSystem, 0x40, 0x2C0},
    {"Shutter", &PlexaModeRecord::Shutter, 0x40, 0x110},
    {"DefaultShutter", &PlexaModeRecord::DefaultShutter, 0x40, 0x113},
    {"FixedShutter", &PlexaModeRecord::FixedShutter, 0x40, 0x111},
    {"SensitivityUp", &PlexaModeRecord::SensitivityUp, 0x40, 0x112},
    {"Gain", &PlexaModeRecord::Gain, 0x40, 0x130},
    {"MaxGain", &PlexaModeRecord::MaxGain, 0x40, 0x132},
    {"FixedGain", &PlexaModeRecord::FixedGain, 0x40, 0x131},
    {"DayNightColor", &PlexaModeRecord::DayNightColor, 0x40, 0x140},
    {"DayNightSwitchLevel", &PlexaModeRecord::DayNightSwitchLevel, 0x40, 0x144},
    {"DayNightPriority", &PlexaModeRecord::DayNightPriority, 0x40, 0x143},
    {"DayNightIRContrast", &PlexaModeRecord::DayNightIRContrast, 0x40, 0x145},
    {"DayNightMonoBurst", &PlexaModeRecord::DayNightMonoBurst, 0x40, 0x146},
    {"WDRBLCMode", &PlexaModeRecord::WDRBLCMode, 0x40, 0x2E0},
    {"AutoBlack", &PlexaModeRecord::AutoBlack, 0x40, 0x160},
    {"BlackLevel", &PlexaModeRecord::BlackLevel, 0x40, 0x161},
    {"ContourLevel", &PlexaModeRecord::ContourLevel, 0x40, 0x171},
    {"DynamicNoiseReduction", &PlexaModeRecord::DynamicNoiseReduction, 0x40, 0x180},
    {"QMXR", &PlexaModeRecord::QMXR, 0x40, 0x290},
    {"WhiteBalance", &PlexaModeRecord::WhiteBalance, 0x40, 0x191},
    {"ColorSpeed", &PlexaModeRecord::ColorSpeed, 0x40, 0x192},
    {"RGain", &PlexaModeRecord::RGain, 0x40, 0x193},
    {"GGain", &PlexaModeRecord::GGain, 0x40, 0x195},
    {"BGain", &PlexaModeRecord::BGain, 0x40, 0x194},
    {"AutoRedPaint", &PlexaModeRecord::AutoRedPaint, 0x40, 0x197},
    {"AutoBluePaint", &PlexaModeRecord::AutoBluePaint, 0x40, 0x198},
    {"Saturation", &PlexaModeRecord::Saturation, 0x40, 0x196},
    {"VMDMode", &PlexaModeRecord::VMDMode, 0x80, 0x100},
};
using CommonField = std::int32_t PlexaCommon::*;
// The counterpart for settings the camera keeps once, whatever the mode. Their registers are read
// without a mode.
struct CommonSetting
{
    const char* name;
    CommonField field;
    int group;
    int reg;
};
// VerticalPhase has no entry here; the round trip sets it directly on the device to test its
// download.
const CommonSetting kCommonSettings[] = {
    {"Language", &PlexaCommon::Language, 0x20, 0x197},
    {"PrivacyZonePatterns", &PlexaCommon::PrivacyZonePatterns, 0x40, 0x2F0},
    {"Synchronization", &PlexaCommon::Synchronization, 0x40, 0x1A0},
    {"Heater", &PlexaCommon::Heater, 0x40, 0x230},
    {"Notch", &PlexaCommon::Notch, 0x40, 0x2B0},
    {"ButtonsMode", &PlexaCommon::ButtonsMode, 0x20, 0x192},
    {"ShowCameraID", &PlexaCommon::ShowCameraID, 0x40, 0x2A4},
    {"TPGPattern", &PlexaCommon::TPGPattern, 0x40, 0x2A1},
    {"TPGActivate", &PlexaCommon::TPGActivate, 0x40, 0x2A2},
    {"CameraIdPosition", &PlexaCommon::CameraIdPosition, 0x20, 0x151},
    {"DisplayModeID", &PlexaCommon::DisplayModeID, 0x20, 0x19C},
    {"CameraIDBorder", &PlexaCommon::CameraIDBorder, 0x20, 0x19E},
    {"TickerBar", &PlexaCommon::TickerBar, 0x20, 0x19D},
    {"OSDFeedback", &PlexaCommon::OSDFeedback, 0x20, 0x194},
};

// Fills modes 1 to 6 and leaves record 0 at zero. Each mode counts from its own thousand, so a
// value stored under the wrong mode can't pass: in mode 2 PeakAverage is 2002, VMDMode, the 31st
// entry, is 2031, the sensitivity is 2032 and the corners are 2033 to 2036.
void FillPlexa(PLEXA_SETTINGS_STRUCT& p)
{
    std::memset(&p, 0, sizeof p);
    for (int mode = 1; mode <= 6; ++mode) {
        PlexaModeRecord& rec = p.Mode[mode];
        int v = 1000 * mode;
        std::snprintf(rec.ModeName, sizeof rec.ModeName, "MODE %d", mode);
        for (const PlexaSetting& s : kPlexaSettings)
            rec.*s.field = ++v;
        rec.ALCLevel = -mode;  // signed
        rec.HoldRedPaint = 7;  // the upload leaves the held paints alone
        rec.VMDSensitivity[0] = ++v;
        for (int c = 0; c < 4; ++c)
            rec.VMDArea[0][c] = ++v;
        // Differs by mode although the camera keeps a single alarm text, so the tests can tell
        // that the text of mode 6, sent last, is the one that stays.
        std::snprintf(rec.OSDAlarmText, sizeof rec.OSDAlarmText, "ALARM IN %d", mode);
    }
    // The fourteen common settings get 501 to 514 and the mask corners go on from 515, four to a
    // mask.
    int v = 500;
    for (const CommonSetting& s : kCommonSettings)
        p.Common.*s.field = ++v;
    for (int mask = 0; mask < kCalyxPrivacyMasks; ++mask) {
        p.Common.PrivacyMask[mask] = mask % 2;
        for (int c = 0; c < 4; ++c)
            p.Common.PrivacyMaskPosition[mask][c] = ++v;
    }
    std::strcpy(p.Common.CameraId, "PLEXA 1");
}

// Uploads six modes and the common part, then downloads them. Besides the values, the second half
// checks in the request log that no per-mode register is read before its mode has been selected.
TEST_F(SerialCalyxRig, APlexaConfigurationRoundTripsModeByMode)
{
    UseDevice(8, "ORVIN_DN");
    PLEXA_SETTINGS_STRUCT& offline = PlexaBlock(image, false);
    FillPlexa(offline);
    // Taken before the upload, which itself writes the live mode into the offline block.
    const PLEXA_SETTINGS_STRUCT uploaded = offline;
    calyx.SetValue(0x40, 0x200, 3);  // the live mode

    ASSERT_TRUE(image.UploadAll(true));
    ASSERT_TRUE(device.WaitUntil([&] { return Committed(); }));
    Pump();
    for (int mode = 1; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        const PlexaModeRecord& rec = uploaded.Mode[mode];
        EXPECT_EQ(calyx.Text(0x40, 0x201, mode), rec.ModeName);
        for (const PlexaSetting& s : kPlexaSettings)
            EXPECT_EQ(calyx.Value(s.group, s.reg, mode), rec.*s.field) << s.name;
        EXPECT_EQ(calyx.Value(0x40, 0x199, mode), 0) << "HoldRedPaint is not uploaded";
        EXPECT_EQ(calyx.Value(0x80, 0x206, mode), rec.VMDSensitivity[0]);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(calyx.Value(0x80, 0x202 + c, mode), rec.VMDArea[0][c]);
    }
    for (const CommonSetting& s : kCommonSettings)
        EXPECT_EQ(calyx.Value(s.group, s.reg), uploaded.Common.*s.field) << s.name;
    // Masks are 16 registers apart: mask 0 has its switch at 0x300 and its corners at 0x301 to
    // 0x304, mask 1 starts at 0x310.
    for (int mask = 0; mask < kCalyxPrivacyMasks; ++mask) {
        EXPECT_EQ(calyx.Value(0x40, 0x300 + 16 * mask), uploaded.Common.PrivacyMask[mask]);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(calyx.Value(0x40, 0x301 + 16 * mask + c), uploaded.Common.PrivacyMaskPosition[mask][c]);
    }
    EXPECT_EQ(calyx.Text(0x20, 0x150), "PLEXA 1");
    EXPECT_EQ(calyx.Text(0x80, 0x207), "ALARM IN 6") << "the alarm text is not per mode";
    EXPECT_EQ(offline.Common.CurrentMode, 3) << "the live mode is read into the common part";
    EXPECT_EQ(CountLines("failed"), 0);
    // The adapter's own mode selection is on again after the upload; the transfer selects the
    // modes itself while it runs.
    EXPECT_TRUE(adapter->IsModeSelection());

    // The offline download: each stored mode is selected in both groups before its reads.
    calyx.SetValue(0x40, 0x199, 70, 4);
    calyx.SetValue(0x40, 0x1A1, 9);
    std::memset(&offline, 0, sizeof offline);
    // Without this the upload's mode selections would still be in the log and the comparison with
    // `wanted` would fail.
    device.ClearRecords();
    ASSERT_TRUE(image.DownloadAll(true, false));
    Pump();

    const std::vector<Request> log = Executed();
    std::vector<Request> selects;
    // Replays the selections while walking through the log. A group not yet selected reads as 0,
    // so a per-mode read ahead of the first selection fails the check for at least 1.
    std::map<int, int> selected;  // group -> mode, as the log sets it
    int perModeReads = 0;
    for (const Request& r : log) {
        if (r.reg == CCalyxAdapter::kRegModeSelect) {
            selects.push_back(r);
            selected[r.group] = r.value;
        } else if (sim::CalyxDevice::IsPerMode(r.group, r.reg)) {
            // A mode's reads come after its selection in both groups.
            ++perModeReads;
            EXPECT_GE(selected[0x40], 1) << std::hex << r.reg;
            EXPECT_EQ(selected[0x80], selected[0x40]) << std::hex << r.reg;
        }
    }
    // 1 + 33 + 1 + 4 makes 39 for each mode, 234 in all. The 33 values are the 31 of
    // kPlexaSettings and two more, HoldRedPaint among them. The alarm text is not counted, as its
    // register is not per mode.
    EXPECT_EQ(perModeReads, 6 * 39) << "name, 33 values, sensitivity and four corners per mode";
    // Twelve writes, group 0x40 before 0x80 in each mode. Comparing for equality also rules out a
    // repeated selection or a return to mode 0 at the end of this download.
    std::vector<Request> wanted;
    for (int mode = 1; mode <= 6; ++mode) {
        wanted.push_back({0x40, 0x10, kWrite, mode});
        wanted.push_back({0x80, 0x10, kWrite, mode});
    }
    EXPECT_EQ(selects, wanted) << "the adapter selects nothing itself meanwhile";
    for (int mode = 1; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        const PlexaModeRecord& rec = offline.Mode[mode];
        EXPECT_STREQ(rec.ModeName, uploaded.Mode[mode].ModeName);
        for (const PlexaSetting& s : kPlexaSettings)
            EXPECT_EQ(rec.*s.field, uploaded.Mode[mode].*s.field) << s.name;
        // Only mode 4 was given a held paint on the device, and the upload wrote none, so the
        // other modes read 0. The setting is downloaded though it is not uploaded.
        EXPECT_EQ(rec.HoldRedPaint, mode == 4 ? 70 : 0);
        EXPECT_EQ(rec.VMDSensitivity[0], uploaded.Mode[mode].VMDSensitivity[0]);
        EXPECT_STREQ(rec.OSDAlarmText, "ALARM IN 6");
        EXPECT_EQ(0, std::memcmp(rec.VMDArea[0], uploaded.Mode[mode].VMDArea[0], sizeof rec.VMDArea[0]));
    }
    for (const CommonSetting& s : kCommonSettings)
        EXPECT_EQ(offline.Common.*s.field, uploaded.Common.*s.field) << s.name;
    EXPECT_EQ(0, std::memcmp(offline.Common.PrivacyMaskPosition, uploaded.Common.PrivacyMaskPosition,
                             sizeof offline.Common.PrivacyMaskPosition));
    EXPECT_EQ(offline.Common.VerticalPhase, 9);
    EXPECT_STREQ(offline.Common.CameraId, "PLEXA 1");
    EXPECT_EQ(offline.Common.CurrentMode, 3);
    EXPECT_TRUE(image.m_bLoaded);
    EXPECT_TRUE(adapter->IsModeSelection());
    EXPECT_EQ(CountLines("failed"), 0);
}

// The Calyx and Plexa file layouts hold every setting their uploads send: a file loaded and
// uploaded with everything selected onto a camera that holds other values writes all of them and
// names nothing as missing from the file.
TEST_F(SerialCalyxRig, ATypeFourFileHoldsEverySettingTheUploadSends)
{
    CALYX_SETTINGS_STRUCT& offline = CalyxBlock(image, false);
    FillCalyx(offline);
    // Keeps the expected values, since the block is wiped between saving and loading.
    const CALYX_SETTINGS_STRUCT saved = offline;
    const CString path(dir.filePath("calyx.qv"));
    CConfigFile file(image);
    ASSERT_TRUE(file.Save(path, false)) << file.LastError().c_str();
    // After this the block can get its values back only from the file.
    std::memset(&offline, 0, sizeof offline);
    ASSERT_TRUE(file.Load(path)) << file.LastError().c_str();
    EXPECT_FALSE(image.HasFileGaps());

    // UploadAll(false) sends just the selected settings, so every flag has to be set for the
    // file's whole content to go out. The expected table values are all nonzero, and the simulated
    // registers have not been written before, so a setting left out can't match by chance.
    image.SetAllSelectFlags(true);
    ASSERT_TRUE(image.UploadAll(false));
    ASSERT_TRUE(device.WaitUntil([&] { return Committed(); }));
    Pump();
    for (const CalyxSetting& s : kCalyxSettings)
        EXPECT_EQ(DeviceValue(s.group, s.reg), saved.*s.field) << s.name;
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(DeviceValue(0x40, 0x152 + e), saved.BLCArea[e]);
    EXPECT_EQ(calyx.Text(0x20, 0x150), "NORTH GATE");
    EXPECT_EQ(CountLines("not in the file"), 0);
    EXPECT_EQ(CountLines("failed"), 0);
}

// The Plexa counterpart, where the file has to carry six mode records with their names and alarm
// texts as well as the common part.
TEST_F(SerialCalyxRig, APlexaFileHoldsEverySettingTheUploadSends)
{
    UseDevice(8, "ORVIN_DN");
    PLEXA_SETTINGS_STRUCT& offline = PlexaBlock(image, false);
    FillPlexa(offline);
    const PLEXA_SETTINGS_STRUCT saved = offline;
    const CString path(dir.filePath("plexa.qv"));
    CConfigFile file(image);
    ASSERT_TRUE(file.Save(path, false)) << file.LastError().c_str();
    std::memset(&offline, 0, sizeof offline);
    ASSERT_TRUE(file.Load(path)) << file.LastError().c_str();

    // Set after the load, directly before the upload that depends on the flags.
    image.SetAllSelectFlags(true);
    ASSERT_TRUE(image.UploadAll(false));
    ASSERT_TRUE(device.WaitUntil([&] { return Committed(); }));
    Pump();
    for (int mode = 1; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        const PlexaModeRecord& rec = saved.Mode[mode];
        EXPECT_EQ(calyx.Text(0x40, 0x201, mode), rec.ModeName);
        for (const PlexaSetting& s : kPlexaSettings)
            EXPECT_EQ(calyx.Value(s.group, s.reg, mode), rec.*s.field) << s.name;
        EXPECT_EQ(calyx.Value(0x80, 0x206, mode), rec.VMDSensitivity[0]);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(calyx.Value(0x80, 0x202 + c, mode), rec.VMDArea[0][c]);
    }
    for (const CommonSetting& s : kCommonSettings)
        EXPECT_EQ(calyx.Value(s.group, s.reg), saved.Common.*s.field) << s.name;
    EXPECT_EQ(calyx.Text(0x20, 0x150), "PLEXA 1");
    EXPECT_EQ(calyx.Text(0x80, 0x207), "ALARM IN 6");
    EXPECT_EQ(CountLines("not in the file"), 0);
    EXPECT_EQ(CountLines("failed"), 0);
}

// The values are planted under mode 0 and must arrive in record 0 of the online block. With every
// flag cleared, a download that obeyed the selection would leave them at 0.
TEST_F(SerialCalyxRig, ThePlexasActiveDownloadReadsTheLiveModeWhateverTheSelectFlags)
{
    UseDevice(8, "ORVIN_DN");
    calyx.SetValue(0x40, 0x100, -9, 0);
    calyx.SetValue(0x40, 0x2E0, 2, 0);
    calyx.SetValue(0x40, 0x1A0, 1);
    std::memset(image.SelectFlags(true), 0, kConfigSelectFlagCount);

    // Without a main window the download has to return false before it sends anything, which the
    // empty log confirms.
    app.m_hMainWnd = nullptr;
    EXPECT_FALSE(image.DownloadAll(false, true)) << "nothing before the main dialog exists";
    EXPECT_TRUE(Executed().empty());

    app.m_hMainWnd = &g_mainWindow;
    // The block is checked right after the return, with no wait and no Pump: by then the answers
    // to the reads are already stored.
    ASSERT_TRUE(image.DownloadAll(false, true));
    const PLEXA_SETTINGS_STRUCT& online = PlexaBlock(image, true);
    EXPECT_EQ(online.Mode[0].ALCLevel, -9);
    EXPECT_EQ(online.Mode[0].WDRBLCMode, 2);
    EXPECT_EQ(online.Common.Synchronization, 1);
    const std::vector<Request> log = Executed();
    // Stops the test here if the log is too short, since the next two checks index into it.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], (Request{0x40, 0x10, kWrite, 0}));
    EXPECT_EQ(log[1], (Request{0x80, 0x10, kWrite, 0}));
}

// Covers the stop path: the result is false and each of the six mode parts reports its failure,
// yet the common part and the closing command still go out.
TEST_F(SerialCalyxRig, AfterTooManyFailedReadsEveryPlexaModePartStopsAtItsFirstCheck)
{
    UseDevice(8, "ORVIN_DN");
    FillPlexa(PlexaBlock(image, false));
    // Set directly instead of letting reads time out, so the count is already too high when the
    // first mode part checks it.
    app.ReadFailures() = 6;

    EXPECT_FALSE(CCalyxTransfers(image).UploadCalyxPlexaSettings(true, false));
    ASSERT_TRUE(device.WaitUntil([&] { return Committed(); })) << "the commit is still sent";
    Pump();
    // Each mode part ran its first entry (writes do not move the count) and stopped.
    EXPECT_EQ(CountLines("Failed to upload device settings!"), 6);
    for (int mode = 1; mode <= 6; ++mode) {
        // The mode name is the first entry and arrives. ALCLevel would come after it and is
        // nonzero in every mode (-1 to -6), so 0 on the device shows that the part stopped between
        // the two.
        EXPECT_EQ(calyx.Text(0x40, 0x201, mode), PlexaBlock(image, false).Mode[mode].ModeName);
        EXPECT_EQ(calyx.Value(0x40, 0x100, mode), 0) << "mode " << mode;
    }
    // The common part's live-mode read set the count back to 0, so it ran to its end.
    EXPECT_EQ(app.ReadFailures().load(), 0);
    // OSDFeedback is 514 here, the last number given out from kCommonSettings, so the device's 0
    // can't pass for it.
    EXPECT_EQ(calyx.Value(0x20, 0x194), PlexaBlock(image, false).Common.OSDFeedback);
    // Both states must be restored on the failing path too, or the next transfer would start with
    // the running flag set or the adapter's mode selection off.
    EXPECT_FALSE(image.m_bBulkTransferRunning);
    EXPECT_TRUE(adapter->IsModeSelection());
}

} // namespace
