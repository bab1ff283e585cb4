// The fixed-camera adapter against the simulated camera, through the message queue.
#include "FixedCameraDevice.h"
#include "QueuePump.h"

#include "adapters/CameraAdapter.h"
#include "tests/support/PacedClock.h"
#include "tests/support/TestServices.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Stands in for the user interface behind the adapter. The fields dialog and currentMode are
// answers a test sets beforehand; the others record what the adapter called, so a test can count
// the calls.
class RecordingSink : public ICameraEventSink
{
public:
    bool MainDialogExists() override { return dialog; }
    int OnlineCurrentMode() override { return currentMode; }
    void SelectControlPage() override { ++pageSelections; }
    void AddStatusLine(const CString& line) override { lines.push_back(line); }
    void ShowMotionState(bool on) override { motion = on; }
    void ShowAlarmState(bool on) override { alarm = on; }
    void ResetCameraPageValue() override { ++pageResets; }

    bool dialog = true;
    int currentMode = 1;
    int pageSelections = 0, pageResets = 0;
    bool motion = false, alarm = false;
    std::vector<CString> lines;
};

// Requests travel from the adapter through the queue to the pump, which hands them to the
// simulated device and returns its reply. Member order matters: the queue is built before the pump
// and the adapter that use it, and the clock before the scope that takes it.
class CameraAdapterTest : public ::testing::Test
{
protected:
    CameraAdapterTest() : scope(clock)
    {
        queue.SetLinkProbe([] { return true; });
        pump = std::make_unique<CQueuePump>(queue, [this](int g, const BYTE* b, int n, std::vector<BYTE>& r) {
            return device.Handle(g, b, n, r);
        });
        // Virtual time waits for the stand-in transport: every request taken and answered first.
        clock.PaceBy([this] { return queue.IsEmpty(CMessageQueue::KindRequest) && !pump->Busy(); });
        adapter.SetEventSink(&sink);
    }
    ~CameraAdapterTest() override
    {
        // The pacing callback dereferences pump, so it has to go before pump is reset to null.
        clock.PaceBy(nullptr);
        // Ends the pump first, while the queue and the device its handler uses still exist. Left
        // to reverse declaration order, the sink and the adapter would be destroyed before it.
        pump.reset();
    }

    // Narrows plain ints to bytes. The call's parentheses also keep the commas of the list from
    // splitting the arguments of the EXPECT macros.
    std::vector<BYTE> bytes(std::initializer_list<int> list)
    {
        std::vector<BYTE> v;
        for (int b : list)
            v.push_back(BYTE(b));
        return v;
    }

    testsupport::CTestServices app;
    testsupport::PacedClock clock;
    platform::ScopedClock scope;
    CMessageQueue queue{app.Services()};
    CFixedCameraDevice device;
    std::unique_ptr<CQueuePump> pump;
    CCameraAdapter adapter{&queue};
    RecordingSink sink;
};

TEST_F(CameraAdapterTest, PerModeWriteSelectsTheModeFirst)
{
    ASSERT_TRUE(adapter.SetALCLevel(3, -5));
    const auto sent = pump->Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].group, 0x40);
    // Register 0x010, type 0x02, value 3: the mode select that makes the following write land in
    // mode 3.
    EXPECT_EQ(sent[0].bytes, bytes({0x00, 0x10, 0x02, 0x00, 0x03}));
    EXPECT_EQ(sent[1].group, 0x40);
    EXPECT_EQ(sent[1].bytes, bytes({0x01, 0x00, 0x02, 0xFF, 0xFB}));
    EXPECT_EQ(device.Value(0x40, 0x100, 3), -5);
    // Mode 1 still holds 0, so the write did not spill into another mode.
    EXPECT_EQ(device.Value(0x40, 0x100, 1), 0);

    int value = 0;
    ASSERT_TRUE(adapter.GetALCLevel(3, &value));
    EXPECT_EQ(value, -5);
    EXPECT_EQ(adapter.SelectedMode(false), 3);
}

TEST_F(CameraAdapterTest, WithoutAutoModeSelectOnlyTheSettingGoesOut)
{
    adapter.AutoModeSelect = false;
    // With automatic selection off, this explicit call is the sole source of a mode select, here
    // for group 0x80. The three messages expected below are therefore this one and the two
    // settings.
    ASSERT_TRUE(adapter.SelectMode(2, 0x80));
    ASSERT_TRUE(adapter.SetVMDMode(2, 1));
    ASSERT_TRUE(adapter.SetMaxGain(5, 30));  // lands in the mode group 0x40 last selected (none: 0)
    const auto sent = pump->Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(device.Value(0x80, 0x100, 2), 1);
    // The mode argument 5 sent no select of its own, and the earlier select went to group 0x80, so
    // the gain of mode 5 stays 0 and mode 0 receives the 30.
    EXPECT_EQ(device.Value(0x40, 0x132, 5), 0);
    EXPECT_EQ(device.Value(0x40, 0x132, 0), 30);
}

TEST_F(CameraAdapterTest, IndexedRegistersAndRangeChecks)
{
    // The call is stored as a function so that it runs inside the loop, after the log was cleared
    // for its row.
    struct Case { const char* what; std::function<bool()> call; int group; int reg; };
    // The expected registers come from index arithmetic. Both mask rows fit 0x301 + 16 * mask +
    // index: mask 1, corner 7 gives 0x301 + 0x10 + 7 = 0x318, and mask 14, edge 3 gives 0x3E4.
    const Case cases[] = {
        {"vmd edge", [&] { return adapter.SetVMDAreaEdge(1, 2, 1, 77); }, 0x80, 0x223},
        {"mask corner", [&] { return adapter.SetPrivacyMaskCorner(1, 7, 55); }, 0x40, 0x318},
        {"mask edge", [&] { return adapter.SetPrivacyMaskEdge(14, 3, 9); }, 0x40, 0x304 + 16 * 14},
        {"blc edge", [&] { return adapter.SetBLCAreaEdge(2, 3, 8); }, 0x40, 0x155},
        {"mosaic", [&] { return adapter.SetPrivacyMosaic(2, 1); }, 0x40, 0x32A},
        {"sensitivity", [&] { return adapter.SetVMDSensitivity(4, 3, 2); }, 0x80, 0x236},
    };
    for (const Case& c : cases) {
        pump->ClearSent();
        ASSERT_TRUE(c.call()) << c.what;
        const auto sent = pump->Sent();
        ASSERT_FALSE(sent.empty()) << c.what;
        // A mode select may precede the setting, so the last message is the one to look at.
        EXPECT_EQ(sent.back().group, c.group) << c.what;
        EXPECT_EQ((sent.back().bytes[0] << 8) | sent.back().bytes[1], c.reg) << c.what;
    }

    // Out of range: nothing on the wire.
    pump->ClearSent();
    // The upper limits are tested one past the last accepted index: edge 3, corner 7, area 3 and
    // mask 14 all pass elsewhere in these tests, while 4, 8, 4 and 15 must fail.
    EXPECT_FALSE(adapter.SetVMDAreaEdge(1, 0, 4, 1));
    EXPECT_FALSE(adapter.SetPrivacyMaskCorner(0, 8, 1));
    EXPECT_FALSE(adapter.SetBLCAreaEdge(1, -1, 1));
    EXPECT_FALSE(adapter.SetVMDAreaState(1, 4, 1));
    EXPECT_FALSE(adapter.SetPrivacyMask(15, 1));
    EXPECT_TRUE(pump->Sent().empty());
}

TEST_F(CameraAdapterTest, CompoundReadsAndTexts)
{
    // Distinct values, 100 to 103, show whether an edge ends up in the wrong slot of the array.
    for (int edge = 0; edge < 4; ++edge)
        ASSERT_TRUE(adapter.SetVMDAreaEdge(2, 1, edge, 100 + edge));
    int area[4] = {};
    ASSERT_TRUE(adapter.GetVMDArea(2, 1, area));
    EXPECT_EQ(area[0], 100);
    EXPECT_EQ(area[3], 103);
    // One refused edge fails the whole compound read, though the other three are read.
    device.RefuseRegister(0x80, 0x224, 2);
    // Empties the log so that the count below covers this one compound read.
    pump->ClearSent();
    EXPECT_FALSE(adapter.GetVMDArea(2, 2, area));
    EXPECT_EQ(pump->Sent().size(), 5u);  // the mode select and four reads

    ASSERT_TRUE(adapter.SetModeId(4, "NIGHT"));
    char name[32] = {};
    ASSERT_TRUE(adapter.GetModeId(4, name, sizeof name));
    EXPECT_STREQ(name, "NIGHT");
    EXPECT_EQ(device.Text(0x40, 0x201, 4), "NIGHT");

    device.SetText(0x20, 0x150, "A CAMERA ID LONGER THAN SEVENTEEN");
    char id[64] = {};
    ASSERT_TRUE(adapter.GetCameraId(id, sizeof id));
    // The text has 33 characters and the buffer holds 64, so the cut to 17 does not come from the
    // size passed in.
    EXPECT_EQ(std::strlen(id), 17u);

    // Alarm texts live in the motion group and are selected there.
    ASSERT_TRUE(adapter.SetOSDAlarmText(5, 1, "MOTION"));
    EXPECT_EQ(device.Text(0x80, 0x217, 5), "MOTION");
}

TEST_F(CameraAdapterTest, ModeAndSystemCommands)
{
    ASSERT_TRUE(adapter.SetCurrentMode(4));
    int mode = 0;
    ASSERT_TRUE(adapter.GetCurrentMode(&mode));
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(device.ActiveMode(), 4);

    EXPECT_TRUE(adapter.CommitModes());
    EXPECT_TRUE(adapter.SendModeCommand(3));
    EXPECT_TRUE(adapter.RestoreFactoryDefaults());
    // The commands may still be on their way when the calls return, so the test waits for the last
    // one to show up in the device's log. The two counts below rely on the earlier commands having
    // been executed before it.
    ASSERT_TRUE(platform::PollUntil([&] { return device.Count(0x20, 0x170, 0x80) == 1; }, 10, 100));
    // Register 0x200 also took the write of SetCurrentMode, but Count compares the type byte too,
    // so that write does not disturb these two counts.
    EXPECT_EQ(device.Count(0x40, 0x200, 0x81), 1);
    EXPECT_EQ(device.Count(0x40, 0x200, 0x80), 1);

    const auto sent = pump->Sent();
    bool sawCommit = false;
    // Compares the whole message: three header bytes and no payload.
    for (const auto& m : sent)
        if (m.group == 0x40 && m.bytes == bytes({0x02, 0x00, 0x81}))
            sawCommit = true;
    EXPECT_TRUE(sawCommit);
}

TEST_F(CameraAdapterTest, ControlCommandsOnlyWhileTheMainDialogExists)
{
    sink.dialog = false;
    EXPECT_FALSE(adapter.SendCameraKey(CCameraAdapter::KeyCentre, CCameraAdapter::KeyPress));
    EXPECT_TRUE(pump->Sent().empty());

    sink.dialog = true;
    ASSERT_TRUE(adapter.SendCameraKey(CCameraAdapter::KeyCentre, CCameraAdapter::KeyPress));
    ASSERT_TRUE(adapter.SendPanTiltSpeed(0x123456));
    ASSERT_TRUE(adapter.SendLensCommand(0x0102, 3));
    // Command kind 4 is refused where 3 was accepted, and nothing is queued for it, so the wait
    // below expects three messages and not four.
    EXPECT_FALSE(adapter.SendLensCommand(5, 4));
    ASSERT_TRUE(platform::PollUntil([&] { return pump->Sent().size() == 3; }, 10, 100));
    const auto sent = pump->Sent();
    EXPECT_EQ(sent[0].group, 0x20);
    EXPECT_EQ(sent[0].bytes, bytes({0x01, 0x91, 0x80, 0x00, 0x05}));
    EXPECT_EQ(sent[1].group, 0x60);
    // The speed 0x123456 goes out as three bytes, high byte first.
    EXPECT_EQ(sent[1].bytes, bytes({0x01, 0x10, 0x85, 0x12, 0x34, 0x56}));
    EXPECT_EQ(sent[2].group, 0x40);
    EXPECT_EQ(sent[2].bytes, bytes({0x01, 0xB0, 0x82, 0x01, 0x02}));

    ASSERT_TRUE(adapter.SendWiperCommand(0, 5));
    // Read back without polling, so the test relies on the write having reached the device by the
    // time the call returns.
    EXPECT_EQ(device.Value(0x40, 0x240), 1);
    EXPECT_FALSE(adapter.SendWiperCommand(0, 7));
}

TEST(CameraCableLength, Conversion)
{
    // Columns are cable type, measured value and expected level. For type 3 the readings 632 and
    // 633 lie on either side of the step from 9 to 10, and for type 7 a huge 99999 ends at 15.
    const int table[][3] = {{3, 1000, 15}, {2, 400, 10}, {4, 240, 2}, {7, 99999, 15}, {1, 1200, 10}, {3, 633, 10}, {3, 632, 9}};
    for (const auto& row : table) {
        int level = -1;
        EXPECT_TRUE(CCameraAdapter::ConvertCableLength(row[0], row[1], &level));
        EXPECT_EQ(level, row[2]) << row[0] << " " << row[1];
    }
    // Type 0 is "Off": no level comes of any reading.
    for (int measured : {9, 520}) {
        // The -1 is a marker: a failed conversion must leave the caller's variable untouched.
        int level = -1;
        EXPECT_FALSE(CCameraAdapter::ConvertCableLength(0, measured, &level));
        EXPECT_EQ(level, -1) << measured;
    }
}

TEST_F(CameraAdapterTest, MotionEventsGiveOneLinePerBurst)
{
    const auto motion = CFixedCameraDevice::Event(0x200, 1);
    const auto quiet = CFixedCameraDevice::Event(0x200, 0);
    // Area registers are 16 apart, so 0x230 is index 3, which the status line shows as area 4.
    const auto area3 = CFixedCameraDevice::Event(0x230, 7);
    adapter.OnDeviceMessage(motion.data(), 0x80, int(motion.size()));
    // The same report again, with no quiet message in between, adds no second line.
    adapter.OnDeviceMessage(motion.data(), 0x80, int(motion.size()));
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], CString("Motion is detected, area 1."));
    EXPECT_TRUE(sink.motion);

    adapter.OnDeviceMessage(area3.data(), 0x80, int(area3.size()));
    // The value 0 ends the burst of the first area, so the motion report after it counts as new
    // and gives the third line.
    adapter.OnDeviceMessage(quiet.data(), 0x80, int(quiet.size()));
    adapter.OnDeviceMessage(motion.data(), 0x80, int(motion.size()));
    ASSERT_EQ(sink.lines.size(), 3u);
    EXPECT_EQ(sink.lines[1], CString("Motion is detected, area 4."));

    // A level register of another kind (0x201 = area state) is no motion report.
    const auto state = CFixedCameraDevice::Event(0x201, 1);
    adapter.OnDeviceMessage(state.data(), 0x80, int(state.size()));
    EXPECT_EQ(sink.lines.size(), 3u);
}

TEST_F(CameraAdapterTest, AlarmModeAndMenuEvents)
{
    const auto alarm = CFixedCameraDevice::Event(0x100, 1);
    adapter.OnDeviceMessage(alarm.data(), 0xA0, int(alarm.size()));
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], CString("External alarm is detected."));
    EXPECT_TRUE(sink.alarm);

    // The adapter compares the reported mode with this answer of the sink: 2 equals it and selects
    // no page, 5 differs and selects one. Register 0x200 means motion in group 0x80, so the group
    // decides how an event is read.
    sink.currentMode = 2;
    const auto same = CFixedCameraDevice::Event(0x200, 2);
    const auto other = CFixedCameraDevice::Event(0x200, 5);
    adapter.OnDeviceMessage(same.data(), 0x40, int(same.size()));
    EXPECT_EQ(sink.pageSelections, 0);
    adapter.OnDeviceMessage(other.data(), 0x40, int(other.size()));
    EXPECT_EQ(sink.pageSelections, 1);

    // The menu closing resets the page value even without a main dialog.
    sink.dialog = false;
    const auto menu = CFixedCameraDevice::Event(0x190, 0);
    adapter.OnDeviceMessage(menu.data(), 0x20, int(menu.size()));
    EXPECT_EQ(sink.pageResets, 1);
    // Unlike the menu event, a mode change does nothing without the main dialog, so the count
    // stays at 1.
    adapter.OnDeviceMessage(other.data(), 0x40, int(other.size()));
    EXPECT_EQ(sink.pageSelections, 1);

    // A short message is ignored.
    EXPECT_TRUE(adapter.OnDeviceMessage(menu.data(), 0x20, 3));
    EXPECT_EQ(sink.pageResets, 1);
}

TEST_F(CameraAdapterTest, EventsAreIgnoredWhileTheLinkIsDown)
{
    // The adapter learns about the link through the queue, so swapping the probe is enough to make
    // it drop events.
    queue.SetLinkProbe([] { return false; });
    const auto alarm = CFixedCameraDevice::Event(0x100, 1);
    adapter.OnDeviceMessage(alarm.data(), 0xA0, int(alarm.size()));
    EXPECT_TRUE(sink.lines.empty());
    queue.SetLinkProbe([] { return true; });
}

TEST_F(CameraAdapterTest, RefusedWriteFailsAndKeepsTheDeviceError)
{
    // Refuses the gain register in mode 1 alone; the mode select before it is still answered
    // normally.
    device.RefuseRegister(0x40, 0x130, 1);
    EXPECT_FALSE(adapter.SetGain(1, 3));
    // The call itself returns just false; the device's code is kept in the shared services, where
    // it can be read afterwards.
    EXPECT_EQ(app.LastDeviceErrorCode().load(), CFixedCameraDevice::kErrorRefused);
}

} // namespace

namespace {

// The simulated camera knows every register of the adapter's map, per mode where the map says so.
TEST(SimulatedFixedCamera, AnswersEveryRegisterOfTheAdaptersMap)
{
    CFixedCameraDevice device;
    for (int i = 0; i < kCameraRegisterCount; ++i) {
        const RegisterInfo& r = kCameraRegisters[i];
        // Two modes get different values, 11 and 16, so that a per-mode register can be told from
        // a shared one.
        for (int mode : {1, 6}) {
            // The select goes to the group that governs the register's mode, which is a separate
            // field from the group the register is written in.
            if (r.modeGroup) {
                const BYTE select[5] = {0x00, 0x10, 0x02, 0x00, BYTE(mode)};
                std::vector<BYTE> ignored;
                device.Handle(r.modeGroup, select, 5, ignored);
            }
            const BYTE write[5] = {BYTE(r.reg >> 8), BYTE(r.reg), 0x02, 0x00, BYTE(10 + mode)};
            std::vector<BYTE> reply;
            ASSERT_TRUE(device.Handle(r.group, write, 5, reply)) << r.name;
            // Type 0x6F marks an error reply, which is what a register missing from the simulated
            // table would be expected to give.
            EXPECT_NE(reply[2], 0x6F) << r.name;
        }
        // Mode 6 is written last, so 16 is right for shared registers as well; a per-mode one must
        // also have kept 11 in mode 1.
        EXPECT_EQ(device.Value(r.group, r.reg, 6), 16) << r.name;
        if (r.modeGroup) {
            EXPECT_EQ(device.Value(r.group, r.reg, 1), 11) << r.name << " is per mode";
        }
    }
}

} // namespace
