// The device command facade: routing by the online device type, the family forwards and the
// cable-compensation measurement, against a simulated device at the message queue.
#include "adapters/CalyxAdapter.h"
#include "adapters/CameraAdapter.h"
#include "adapters/DeviceControl.h"
#include "adapters/DeviceEventSink.h"
#include "adapters/TarnAdapter.h"
#include "tests/support/TestServices.h"
#include "platform/Clock.h"
#include "session/DeviceSession.h"
#include "tests/sim/IdentityRegisters.h"
#include "tests/sim/RegisterResponder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using sim::Bytes;

// Answers writes and the cable-compensation registers; records nothing else than the pump does.
class CableDevice : public sim::RegisterResponder
{
public:
    // Returning false means that no answer is sent. Requests carry the register in the first two
    // bytes, the type in the third and, when they are long enough, a word after it.
    bool Handle(int group, const std::uint8_t* request, int length, Bytes& reply) override
    {
        std::lock_guard lock(m_mutex);
        const int reg = (request[0] << 8) | request[1];
        const int type = request[2];
        const int word = length >= 5 ? (request[3] << 8) | request[4] : 0;
        // Types from 0x80 up are commands. Only those to 0x1A1 and 0x190 are answered.
        if (type >= 0x80 && reg != 0x1A1 && reg != 0x190)
            return false;  // commands without an answer
        // The answer is a ready flag followed by the value, high byte first. With readyAfter at 2,
        // the first two polls get zeros and the third gets 1, 0x02, 0x08, which is 520.
        if (group == 0x20 && reg == 0x1A1 && type == 0x01) {
            // Not ready for the first polls, then the measured value.
            if (++polls <= readyAfter || readyAfter < 0)
                reply = sim::DataReply(reg, {0, 0, 0});
            else
                reply = sim::DataReply(reg, {1, std::uint8_t(measured >> 8), std::uint8_t(measured)});
            return true;
        }
        // Only writes are stored, and the answer repeats the word of the request. A read of
        // another register therefore yields 0, whatever was written there.
        if (type == 0x02)
            values[{group, reg}] = word;
        reply = sim::WordReply(reg, word);
        return true;
    }
    int Polls()
    {
        std::lock_guard lock(m_mutex);
        return polls;
    }
    // Gives -1 for a register that was never written, which the tests use to show that no write
    // took place.
    int Value(int group, int reg)
    {
        std::lock_guard lock(m_mutex);
        auto it = values.find({group, reg});
        return it == values.end() ? -1 : it->second;
    }

    std::mutex m_mutex;
    std::map<std::pair<int, int>, int> values;
    // The raw reading; the facade divides it by 40, giving level 13.
    int measured = 520;
    int readyAfter = 2;  // -1: never
    int polls = 0;
};

// Does nothing but report a main dialog and mode 0, so the fixed-camera adapter has a sink to ask.
class CameraSink : public ICameraEventSink
{
public:
    bool MainDialogExists() override { return true; }
    int OnlineCurrentMode() override { return 0; }
    void SelectControlPage() override {}
    void AddStatusLine(const CString&) override {}
    void ShowMotionState(bool) override {}
    void ShowAlarmState(bool) override {}
    void ResetCameraPageValue() override {}
};

class DialogSink : public CDeviceEventSink
{
public:
    bool MainDialogExists() override { return true; }
};

// Sees where the dome's commands would go.
class RoutingControl : public CDeviceControl
{
public:
    using CDeviceControl::CDeviceControl;
    // Names of the dome hooks in the order they were called; a command that goes to another family
    // leaves it empty.
    std::vector<std::string> dome;

protected:
    void DomePanTiltSpeed(int) override { dome.push_back("pan/tilt"); }
    void DomeMotionCommand(int) override { dome.push_back("motion"); }
    void DomeLensCommand(int, int) override { dome.push_back("lens"); }
    void DomeAuxCommand(int, int) override { dome.push_back("aux"); }
};

// One queue and one simulated device serve all three adapters, so the facade's choice of family
// can be seen in the group and register that reach the wire.
class DeviceControlTest : public ::testing::Test
{
protected:
    DeviceControlTest() : scope(clock), queue(*session.GetMessageQueue())
    {
        queue.SetLinkProbe([] { return true; });
        pump = std::make_unique<sim::ResponderPump>(queue, device);
        clock.Attach(pump.get());
        // The sinks are needed even though no test reads them: they say that the main dialog
        // exists, and the Calyx adapter refuses commands without it.
        camera.SetEventSink(&cameraSink);
        tarn.SetEventSink(&dialogSink);
        calyx.SetEventSink(&dialogSink);
    }
    ~DeviceControlTest() override
    {
        // The clock has to drop its plain pointer to the pump before the pump is destroyed.
        clock.Attach(nullptr);
        pump.reset();
        queue.SetLinkProbe(nullptr);
    }

    // Commands await no reply: gives the device its moment to record what was queued (a few
    // polls when nothing is expected, to catch a stray request).
    std::vector<sim::WireRecord> Settle(std::size_t expected)
    {
        // Ends as soon as the expected number is recorded. With 0 expected, an equal count would
        // be true at once, so that comparison is switched off and five polls are made unless a
        // stray request shows up earlier.
        platform::PollUntil([&] { return pump->Sent().size() > expected || (expected && pump->Sent().size() == expected); },
                            10, expected ? 100 : 5);
        return pump->Sent();
    }

    testsupport::CTestServices app;
    sim::SettlingClock clock;
    platform::ScopedClock scope;
    CDeviceSession session{app.Services()};
    CMessageQueue& queue;
    CableDevice device;
    std::unique_ptr<sim::ResponderPump> pump;
    CCameraAdapter camera{&queue};
    CTarnAdapter tarn{&queue, &session};
    CCalyxAdapter calyx{&queue, &session};
    CameraSink cameraSink;
    DialogSink dialogSink;
    // The control keeps pointers to the adapters, so it is declared after them and destroyed
    // before them. The two null arguments are families that no test here uses.
    RoutingControl control{&session, nullptr, nullptr, &camera, &tarn, &calyx};
};

TEST_F(DeviceControlTest, RoutesByTheOnlineDeviceType)
{
    struct Case
    {
        int type;
        const char* command;
        std::function<void()> call;
        int group;   // of the request on the wire, 0: none
        int reg;
        const char* dome;  // the dome's hook, or nullptr
    };
    // The route depends on the command as well as the type. Type 5 sends pan/tilt and wiper over
    // the wire but passes aux to the dome hook, and type 0 drops pan/tilt yet still passes aux on.
    // Types 4 and 8 ignore movement, and only type 8 of the two is tried with aux.
    const Case cases[] = {
        {4, "pan/tilt", [&] { control.SendPanTiltSpeed(0x010203); }, 0, 0, nullptr},
        {8, "motion", [&] { control.SendMotionCommand(0); }, 0, 0, nullptr},
        {3, "pan/tilt", [&] { control.SendPanTiltSpeed(0x010203); }, 0x60, 0x110, nullptr},
        {27, "lens", [&] { control.SendLensCommand(5, 1); }, 0x40, 0x1F0, nullptr},
        {5, "pan/tilt", [&] { control.SendPanTiltSpeed(0x010203); }, 0x60, 0x110, nullptr},
        {1, "pan/tilt", [&] { control.SendPanTiltSpeed(0x010203); }, 0, 0, "pan/tilt"},
        {1, "lens", [&] { control.SendLensCommand(5, 2); }, 0, 0, "lens"},
        {0, "pan/tilt", [&] { control.SendPanTiltSpeed(1); }, 0, 0, nullptr},
        {13, "aux", [&] { control.SendAuxCommand(2, 3); }, 0x20, 0x1B0, nullptr},
        {8, "aux", [&] { control.SendAuxCommand(2, 3); }, 0x20, 0x1B0, nullptr},
        {5, "aux", [&] { control.SendAuxCommand(2, 3); }, 0, 0, "aux"},
        {0, "aux", [&] { control.SendAuxCommand(2, 3); }, 0, 0, "aux"},
        {3, "wiper", [&] { control.SendWiperCommand(1, 4); }, 0, 0, nullptr},
        {5, "wiper", [&] { control.SendWiperCommand(1, 4); }, 0x40, 0x241, nullptr},
    };
    for (const Case& c : cases) {
        session.SetOnlineDeviceType(c.type);
        // Both records are cleared for each case, so a leftover of the previous command cannot
        // satisfy this one.
        pump->ClearSent();
        control.dome.clear();
        c.call();
        const auto sent = Settle(c.group ? 1 : 0);
        const std::string where = std::string(c.command) + " on type " + std::to_string(c.type);
        if (c.group == 0) {
            EXPECT_TRUE(sent.empty()) << where;
        } else {
            ASSERT_EQ(sent.size(), 1u) << where;
            EXPECT_EQ(sent[0].group, c.group) << where;
            EXPECT_EQ(sent[0].Register(), c.reg) << where;
        }
        if (c.dome)
            EXPECT_EQ(control.dome, std::vector<std::string>{c.dome}) << where;
        else
            EXPECT_TRUE(control.dome.empty()) << where;
    }
}

TEST_F(DeviceControlTest, PanTiltToATarnDomeSendsTheSpeedBytes)
{
    session.SetOnlineDeviceType(22);
    // The three low bytes of the number become the data, highest first: 0xA1, 0xB2, 0xC3. The top
    // byte is not sent.
    control.SendPanTiltSpeed(0x00A1B2C3);
    const auto sent = Settle(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, (Bytes{0x01, 0x10, 0x85, 0xA1, 0xB2, 0xC3}));
}

// These calls name their family, so the online type does not route them: the Tarn calls go out
// although type 8 is online. Six calls give seven messages because of the mode selection.
TEST_F(DeviceControlTest, FamilyForwards)
{
    session.SetOnlineDeviceType(8);
    session.Identity(true).deviceType = 8;
    session.SetCurrentViewOnline(true);
    ASSERT_TRUE(control.SendCalyxCameraKey(3, 0x80));
    ASSERT_TRUE(control.SendTarnCameraKey(4, 0x81));
    ASSERT_TRUE(control.SendCameraKey(5, 0x80));
    ASSERT_TRUE(control.EnterCalyxMenu(2000));
    ASSERT_TRUE(control.EnterTarnMenu(2001));
    int level = -1;
    // The arguments are area 2, the result and mode 3. The area gives register 0x200 + 2 * 0x10 =
    // 0x220.
    ASSERT_TRUE(control.GetCalyxVMDAreaLevel(2, &level, 3));
    const auto sent = Settle(7);
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[0].bytes, (Bytes{0x01, 0x91, 0x80, 0x00, 0x03}));
    EXPECT_EQ(sent[1].bytes, (Bytes{0x01, 0x91, 0x81, 0x00, 0x04}));
    EXPECT_EQ(sent[2].bytes, (Bytes{0x01, 0x91, 0x80, 0x00, 0x05}));
    EXPECT_EQ(sent[3].bytes, (Bytes{0x01, 0x90, 0x80, 0x07, 0xD0}));
    EXPECT_EQ(sent[4].bytes, (Bytes{0x01, 0x90, 0x80, 0x07, 0xD1}));
    // The Plexa's live level selects the mode in the motion group first.
    EXPECT_EQ(sent[5].group, 0x80);
    EXPECT_EQ(sent[5].Register(), 0x10);
    EXPECT_EQ(sent[6].Register(), 0x220);

    // Without adapters a forward reports failure and does not reach for the missing one.
    CDeviceControl bare(&session, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(bare.SendCalyxCameraKey(3, 0x80));
    EXPECT_FALSE(bare.MeasureCableCompensation(2, &level));
}

// The measurement starts with a command to 0x1A1, polls the same register until the flag is set,
// converts the reading and writes the level to 0x1A2.
TEST_F(DeviceControlTest, CableCompensationWritesTheConvertedLevel)
{
    int level = -1;
    ASSERT_TRUE(control.MeasureCableCompensation(2, &level));
    EXPECT_EQ(level, 13);  // 520 / 40
    EXPECT_TRUE(platform::PollUntil([&] { return device.Value(0x20, 0x1A2) == 13; }, 10, 200));
    const auto sent = pump->Sent();
    // At least the start, one poll and the final write; the number of polls depends on when the
    // device is ready.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent.front().Register(), 0x1A1);
    EXPECT_EQ(sent.front().Type(), 0x80);
    EXPECT_EQ(sent.back().bytes, (Bytes{0x01, 0xA2, 0x02, 0x00, 0x0D}));
}

// Type 0 ends the call before anything is sent, and the caller's level keeps its -1.
TEST_F(DeviceControlTest, CableCompensationOfTypeOffMeasuresAndWritesNothing)
{
    int level = -1;
    EXPECT_FALSE(control.MeasureCableCompensation(0, &level));
    EXPECT_EQ(level, -1);
    EXPECT_EQ(device.Value(0x20, 0x1A2), -1);
    EXPECT_TRUE(pump->Sent().empty()) << "no measurement starts";
}

TEST_F(DeviceControlTest, CableCompensationWithoutAResultWritesNothing)
{
    // The ready flag stays 0, so the measurement has to end by its own count of polls.
    device.readyAfter = -1;
    int level = -1;
    // The counter runs on from earlier waits, so only the difference belongs to this call. Ten
    // polls with a second for each come to at least 10000 ms.
    const unsigned long long before = clock.Slept();
    EXPECT_FALSE(control.MeasureCableCompensation(1, &level));
    EXPECT_EQ(level, -1);
    EXPECT_EQ(device.Value(0x20, 0x1A2), -1);
    EXPECT_EQ(device.Polls(), 10);
    EXPECT_GE(clock.Slept() - before, 10u * 1000u);
}

} // namespace
