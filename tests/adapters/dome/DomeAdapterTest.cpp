// The Zephra dome adapter's registers, commands and alarm messages against the simulated dome.
#include "DomeFixture.h"

#include <cstring>
#include <map>
#include <string>

namespace {

using DomeAdapterTest = DomeFixture;

// The adapter's named setter and getter of a register table row.
struct DomeAccessors
{
    // Member pointers let one loop call every pair on the fixture's adapter, as
    // (adapter.*a.set)(value).
    bool (CDomeAdapter::*set)(int);
    bool (CDomeAdapter::*get)(int*);
};
// #Name makes the map key and ## builds the SetName and GetName identifiers from the same word, so
// a key cannot drift from its functions and a missing accessor does not compile.
#define DOME_ACCESSORS(Name) {#Name, DomeAccessors{&CDomeAdapter::Set##Name, &CDomeAdapter::Get##Name}}
// The keys have to match the name field of the rows in kDomeRegisters, which is how the test below
// finds the pair for a row.
const std::map<std::string, DomeAccessors> kAccessors = {
    DOME_ACCESSORS(WhiteBalance), DOME_ACCESSORS(GainControl), DOME_ACCESSORS(MaxGainLevel),
    DOME_ACCESSORS(Sharpness), DOME_ACCESSORS(SyncMode), DOME_ACCESSORS(LineLockDelay), DOME_ACCESSORS(NightMode),
    DOME_ACCESSORS(NightModeThreshold), DOME_ACCESSORS(NightModeColor), DOME_ACCESSORS(Stabilization),
    DOME_ACCESSORS(BackLightComp), DOME_ACCESSORS(AutoFocus), DOME_ACCESSORS(AutoIris),
    DOME_ACCESSORS(AutoIrisLevel), DOME_ACCESSORS(IrisSpeed), DOME_ACCESSORS(FocusSpeed),
    DOME_ACCESSORS(MaxZoomSpeed), DOME_ACCESSORS(DigitalZoom), DOME_ACCESSORS(ZoomPolarity),
    DOME_ACCESSORS(FocusPolarity), DOME_ACCESSORS(IrisPolarity), DOME_ACCESSORS(AutoPanSpeed),
    DOME_ACCESSORS(TourPeriod), DOME_ACCESSORS(PTZFixedSpeed), DOME_ACCESSORS(Inactivity),
    DOME_ACCESSORS(InactivityPeriod), DOME_ACCESSORS(Swivex), DOME_ACCESSORS(Tracker),
    DOME_ACCESSORS(TrackerCommunication), DOME_ACCESSORS(CameraHeight), DOME_ACCESSORS(TitleOSD),
    DOME_ACCESSORS(CameraOSD), DOME_ACCESSORS(Language), DOME_ACCESSORS(DisplayPosition),
    DOME_ACCESSORS(OSDBrightness), DOME_ACCESSORS(AlarmPeriod), DOME_ACCESSORS(AlarmTrackerPeriod),
    DOME_ACCESSORS(Password), DOME_ACCESSORS(Address), DOME_ACCESSORS(BaudRate),
};
#undef DOME_ACCESSORS

TEST_F(DomeAdapterTest, EveryPlainSettingWritesAndReadsItsOwnRegister)
{
    // Equal sizes here and the lookup of each row's name in the loop cover both directions: a new
    // table row without an accessor pair fails, and so does a pair left behind after its row is
    // gone.
    ASSERT_EQ(kAccessors.size(), std::size_t(kDomeRegisterCount)) << "every row has its setter and getter";
    for (int i = 0; i < kDomeRegisterCount; ++i) {
        const RegisterInfo& r = kDomeRegisters[i];
        ASSERT_EQ(kAccessors.count(r.name), 1u) << r.name;
        const DomeAccessors& a = kAccessors.at(r.name);
        pump->ClearSent();
        // Each row gets its own number, 100 for row 0 and 105 for row 5, so a value that landed in
        // another row's register is not mistaken for this one.
        const int value = 100 + i;
        ASSERT_TRUE((adapter.*a.set)(value)) << r.name;
        int read = -1;
        ASSERT_TRUE((adapter.*a.get)(&read)) << r.name;
        EXPECT_EQ(read, value) << r.name;
        // The dome is asked directly because a setter and getter that shared the same wrong
        // register would still agree with each other.
        EXPECT_EQ(dome.Value(r.group, r.reg), value) << r.name;
        const auto sent = requests();
        ASSERT_EQ(sent.size(), 2u) << r.name;
        // The tuples are group, register and message type: type 2 is the write and type 1 the
        // read, and exactly one of each may go out.
        EXPECT_EQ(sent[0], std::make_tuple(r.group, r.reg, 2)) << r.name;
        EXPECT_EQ(sent[1], std::make_tuple(r.group, r.reg, 1)) << r.name;
    }
    // The same register number in two groups is two registers.
    ASSERT_TRUE(adapter.SetAutoFocus(2));
    // Auto focus and address both use number 0x1F0, in groups 0x40 and 0x20. If the group were
    // ignored, the 9 would overwrite the 2.
    ASSERT_TRUE(adapter.SetAddress(9));
    barrier();
    EXPECT_EQ(dome.Value(0x40, 0x1F0), 2);
    EXPECT_EQ(dome.Value(0x20, 0x1F0), 9);
}

TEST_F(DomeAdapterTest, WriteGoesOutBigEndian)
{
    ASSERT_TRUE(adapter.SetWhiteBalance(-5));
    const auto sent = pump->Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, 0x40);
    // The first two bytes are register 0x0191, the third is the write type, and the value follows
    // as 16-bit two's complement: -5 is 0xFFFB, sent as FF FB.
    EXPECT_EQ(sent[0].bytes, bytes({0x01, 0x91, 0x02, 0xFF, 0xFB}));
}

// The shutter is spread over two registers. Setting 0 stores 3 in 0x110 and leaves 0x111 alone,
// while a setting such as 250 is stored in 0x111.
TEST_F(DomeAdapterTest, ShutterZeroIsRegister0x110HoldingThree)
{
    ASSERT_TRUE(adapter.SetShutter(0));
    barrier();
    EXPECT_EQ(dome.Writes(0x40, 0x110), std::vector<int>{3});
    EXPECT_TRUE(dome.Writes(0x40, 0x111).empty());

    pump->ClearSent();
    int value = -1;
    ASSERT_TRUE(adapter.GetShutter(&value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(requests().size(), 1u);  // no second read when 0x110 answers 3

    ASSERT_TRUE(adapter.SetShutter(250));
    barrier();
    EXPECT_EQ(dome.Writes(0x40, 0x111), std::vector<int>{250});
    // Any answer but 3 sends the getter on to 0x111, so with 1 here it needs two requests to find
    // the 250.
    dome.SetValue(0x40, 0x110, 1);
    pump->ClearSent();
    ASSERT_TRUE(adapter.GetShutter(&value));
    EXPECT_EQ(value, 250);
    EXPECT_EQ(requests().size(), 2u);

    // A failed read of 0x110 still falls back to 0x111.
    dome.Refuse(0x40, 0x110);
    ASSERT_TRUE(adapter.GetShutter(&value));
    EXPECT_EQ(value, 250);
    // With both registers refusing there is nothing left to fall back on, and only now does the
    // getter fail.
    dome.Refuse(0x40, 0x111);
    EXPECT_FALSE(adapter.GetShutter(&value));
}

TEST_F(DomeAdapterTest, AlarmTriggerSpreadsOverTheFourInputs)
{
    // Bit i of the packed value belongs to the register 0x107 + 16 * i. 5 is binary 0101, so
    // inputs 0 and 2 get 1 and the other two get an explicit 0.
    ASSERT_TRUE(adapter.SetAlarmTrigger(5));
    barrier();
    const int regs[4] = {0x107, 0x117, 0x127, 0x137};
    const int expected[4] = {1, 0, 1, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dome.Writes(0xA0, regs[i]), std::vector<int>{expected[i]}) << i;

    int packed = -1;
    ASSERT_TRUE(adapter.GetAlarmTrigger(&packed));
    EXPECT_EQ(packed, 5);

    // A refused second write: the other three are still made, the result is false.
    dome.ClearRequests();
    // 0xF asks for a 1 in all four registers, so each write that still gets through can be
    // recognised by its 1.
    dome.Refuse(0xA0, 0x117);
    EXPECT_FALSE(adapter.SetAlarmTrigger(0xF));
    barrier();
    EXPECT_EQ(dome.Writes(0xA0, 0x107), std::vector<int>{1});
    EXPECT_EQ(dome.Writes(0xA0, 0x127), std::vector<int>{1});
    EXPECT_EQ(dome.Writes(0xA0, 0x137), std::vector<int>{1});

    // A failed read stops the packing of later flags but not the later reads.
    pump->ClearSent();
    // Only bit 0 is packed before the read of 0x117 fails. Registers 0x127 and 0x137 also hold 1
    // but are left out, so the result is 1 and not 13, and the caller's variable is changed
    // although the call returns false.
    EXPECT_FALSE(adapter.GetAlarmTrigger(&packed));
    EXPECT_EQ(packed, 1);
    EXPECT_EQ(requests().size(), 4u);
}

TEST_F(DomeAdapterTest, IndexedSettingsUseBasePlusSixteenTimesTheIndex)
{
    // 98 and 15 are the highest indexes accepted, as 99 and 16 are turned down further on. They
    // reach registers 0x2000 + 0x620 + 0x0B = 0x262B and 0x3000 + 0xF0 + 1 = 0x30F1.
    ASSERT_TRUE(adapter.SetSceneInTour(98, 1));
    ASSERT_TRUE(adapter.SetSectorBlanking(15, 1));
    barrier();
    EXPECT_EQ(dome.Writes(0x60, 0x2000 + 16 * 98 + 0x0B), std::vector<int>{1});
    EXPECT_EQ(dome.Writes(0x60, 0x3000 + 16 * 15 + 1), std::vector<int>{1});
    for (int k = 0; k < kDomeAlarmRegisterCount; ++k) {
        const DomeAlarmRegisterInfo& r = kDomeAlarmRegisters[k];
        // Alarm index 3 starts its block at 0x100 + 0x30 = 0x130, and each row adds its own
        // offset. The values 40, 41 and so on differ per row, so two rows with swapped offsets
        // would be noticed.
        ASSERT_TRUE((adapter.*r.set)(3, 40 + k)) << r.name;
        barrier();
        EXPECT_EQ(dome.Value(0xA0, 0x100 + 16 * 3 + r.offset), 40 + k) << r.name;
    }
    // Indexes outside the dome's blocks never reach the wire.
    pump->ClearSent();
    int v = 0;
    // Starts out non-empty so that the empty string expected below can only come from the getter,
    // which clears the buffer even when it rejects the index.
    char title[CDomeAdapter::kTitleSize] = "x";
    EXPECT_FALSE(adapter.SetSceneInTour(99, 1));
    EXPECT_FALSE(adapter.GetSectorBlanking(16, &v));
    EXPECT_FALSE(adapter.SetAlarmGoto(4, 1));
    EXPECT_FALSE(adapter.GetAlarmInput(-1, &v));
    EXPECT_FALSE(adapter.GetSceneTitle(-1, title));
    EXPECT_STREQ(title, "");
    EXPECT_FALSE(adapter.SetSectorTitle(16, "x"));
    EXPECT_TRUE(requests().empty());
}

TEST_F(DomeAdapterTest, TitlesTravelAsUtf16HighByteFirst)
{
    ASSERT_TRUE(adapter.SetSceneTitle(5, "Gate"));
    // A title write returns without reporting the dome's answer, so the test polls until the text
    // has arrived. Scene 5 has its title at 0x2000 + 16 * 5 + 2 = 0x2052.
    ASSERT_TRUE(waitFor([&] { return dome.Text(0x60, 0x2052) == "Gate"; }));
    const auto sent = pump->Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].group, 0x60);
    EXPECT_EQ(sent[0].bytes, bytes({0x20, 0x52, 0x02, 0x00, 'G', 0x00, 'a', 0x00, 't', 0x00, 'e'}));
    EXPECT_EQ(dome.Text(0x60, 0x2052), "Gate");

    // A title is the dome's code-page bytes: "ü" is FC here, the character U+00FC on the wire.
    ASSERT_TRUE(adapter.SetSectorTitle(2, "S\xFC" "d"));
    // The simulated dome's text is UTF-8, where this letter takes two bytes, while the adapter's
    // callers use one byte, FC. The literal above is split because d is a hex digit and would
    // otherwise be read as part of the \xFC escape.
    EXPECT_TRUE(waitFor([&] { return dome.Text(0x60, 0x3022) == "Süd"; })) << dome.Text(0x60, 0x3022);
    dome.SetText(0x60, 0x3012, "Nord\xC3\xBC");
    char read[CDomeAdapter::kTitleSize] = {};
    ASSERT_TRUE(adapter.GetSectorTitle(1, read));
    EXPECT_STREQ(read, "Nord\xFC");

    // A read gives at most 16 characters, zero-terminated.
    dome.SetText(0x60, 0x3002, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    char title[CDomeAdapter::kTitleSize];
    // Filling the buffer first means the zero found after the sixteenth character, P, was written
    // by the getter and was not there by luck.
    std::memset(title, 'x', sizeof title);
    ASSERT_TRUE(adapter.GetSectorTitle(0, title));
    EXPECT_STREQ(title, "ABCDEFGHIJKLMNOP");

    // The queue refusing the text is the only failure a title write sees.
    linkUp = false;
    EXPECT_FALSE(adapter.SetSceneTitle(0, "x"));
}

TEST_F(DomeAdapterTest, ControlCommandsNeedTheMainDialog)
{
    ASSERT_TRUE(adapter.SendPanTiltSpeed(0x123456));
    ASSERT_TRUE(adapter.SendMotionCommand(0));
    ASSERT_TRUE(adapter.SendLensCommand(0x0102, 1));
    ASSERT_TRUE(adapter.SendLensCommand(0x0304, 2));
    ASSERT_TRUE(adapter.SendLensCommand(0x0506, 3));
    // Only lens commands 1 to 3 have a register to go to. A 4 is refused and puts nothing on the
    // wire, which is why seven messages are expected from eight calls.
    EXPECT_FALSE(adapter.SendLensCommand(0x0708, 4));
    ASSERT_TRUE(adapter.SendAuxCommand(2, 300));
    ASSERT_TRUE(adapter.EnterMenu(1));

    // The pump records messages on its own thread, so the list is read only once all seven are in
    // it.
    ASSERT_TRUE(waitSent(7));
    const auto sent = pump->Sent();
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[0].group, 0x60);
    // The pan and tilt speed travels as three bytes, 12 34 56, where the motion and lens commands
    // after it carry two.
    EXPECT_EQ(sent[0].bytes, bytes({0x01, 0x10, 0x85, 0x12, 0x34, 0x56}));
    EXPECT_EQ(sent[1].bytes, bytes({0x01, 0x10, 0x82, 0x00, 0x00}));
    EXPECT_EQ(sent[2].group, 0x40);
    EXPECT_EQ(sent[2].bytes, bytes({0x01, 0xF0, 0x82, 0x01, 0x02}));
    EXPECT_EQ(sent[3].group, 0x60);
    EXPECT_EQ(sent[3].bytes, bytes({0x01, 0x10, 0x82, 0x03, 0x04}));
    EXPECT_EQ(sent[4].group, 0x40);
    EXPECT_EQ(sent[4].bytes, bytes({0x01, 0xB0, 0x82, 0x05, 0x06}));
    // 300 = 2 x 128 + 44: code 0x70000 | 2 << 8 | 2 << 12 | 44.
    EXPECT_EQ(CDomeAdapter::AuxCode(2, 300), 0x7222C);
    // The code 0x7222C also takes three bytes, high byte first: 07 22 2C.
    EXPECT_EQ(sent[5].group, 0x20);
    EXPECT_EQ(sent[5].bytes, bytes({0x01, 0xB0, 0x80, 0x07, 0x22, 0x2C}));
    EXPECT_EQ(sent[6].group, 0x20);
    EXPECT_EQ(sent[6].bytes, bytes({0x01, 0x90, 0x80, 0x00, 0x01}));

    pump->ClearSent();
    // The link is still up here, so the missing dialog alone makes these commands return false,
    // before anything is queued.
    sink.dialog = false;
    EXPECT_FALSE(adapter.SendMotionCommand(1));
    EXPECT_FALSE(adapter.SendAuxCode(0x70101));
    EXPECT_FALSE(adapter.SendControlCommand(0x111, 0x82, 1));
    EXPECT_TRUE(pump->Sent().empty());
}

TEST_F(DomeAdapterTest, AlarmMessagesGoToTheStatusLogAndTheOnlineBlock)
{
    // Inputs sit 16 registers apart from 0x100 in group 0xA0: 0x100 is index 0, shown as Alarm1,
    // and 0x130 is index 3, shown as Alarm4. The length of 5 is three header bytes and a two-byte
    // value.
    adapter.OnDeviceMessage(sim::ZephraDome::Event(0x100, 1).data(), 0xA0, 5);
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], CString("Alarm1: On"));
    EXPECT_TRUE(sink.alarm);
    EXPECT_EQ(sink.states[0], 1);

    // Alarm 4 going off logs the line but leaves the indicator on.
    adapter.OnDeviceMessage(sim::ZephraDome::Event(0x130, 0).data(), 0xA0, 5);
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_EQ(sink.lines[1], CString("Alarm4: Off"));
    EXPECT_TRUE(sink.alarm);
    EXPECT_EQ(sink.states[3], 0);

    // Register 0x800 reports the outputs. Its value is passed on whole and adds no line to the
    // log, which still has two lines at the end.
    adapter.OnDeviceMessage(sim::ZephraDome::Event(0x800, 0x0101).data(), 0xA0, 5);
    EXPECT_EQ(sink.output, 0x0101);

    // Not an alarm input: register 0x140, another group, a short message.
    adapter.OnDeviceMessage(sim::ZephraDome::Event(0x140, 1).data(), 0xA0, 5);
    adapter.OnDeviceMessage(sim::ZephraDome::Event(0x110, 1).data(), 0x40, 5);
    // Three bytes hold the header only, so there is no value to take a state from.
    adapter.OnDeviceMessage(sim::ZephraDome::Event(0x120, 1).data(), 0xA0, 3);
    EXPECT_EQ(sink.lines.size(), 2u);
    // 9 is what the sink holds before any message, which tells an untouched input from one
    // reported as 0 or 1.
    EXPECT_EQ(sink.states[1], 9);
    EXPECT_EQ(sink.states[2], 9);
}

TEST_F(DomeAdapterTest, MessagesWhileDisconnectedChangeNothing)
{
    linkUp = false;
    adapter.OnDeviceMessage(sim::ZephraDome::Event(0x110, 1).data(), 0xA0, 5);
    adapter.OnDeviceMessage(sim::ZephraDome::Event(0x800, 1).data(), 0xA0, 5);
    // With the link up this message makes the adapter read the password register, so the empty
    // list at the end also shows that no such read was sent.
    adapter.OnDeviceMessage(sim::ZephraDome::Event(0x160, 1).data(), 0x20, 5);
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_FALSE(sink.alarm);
    EXPECT_EQ(sink.states[1], 9);
    EXPECT_EQ(sink.output, -1);
    EXPECT_TRUE(pump->Sent().empty());
}

TEST_F(DomeAdapterTest, PasswordMessageReadsThePasswordWithoutShowingIt)
{
    adapter.OnDeviceMessage(sim::ZephraDome::Event(0x160, 0).data(), 0x20, 5);
    // The message only prompts the adapter, which fetches the password itself with a type 1 read
    // of the same group and register. The log has to stay empty so that the password is not
    // displayed there.
    EXPECT_EQ(requests(), (std::vector<std::tuple<int, int, int>>{{0x20, 0x160, 1}}));
    EXPECT_TRUE(sink.lines.empty());
}

} // namespace
