// The Tarn adapter against the simulated Tarn dome through the message queue: sub-component
// selection and version texts, two-part masks with their pauses, titles, tours, logs, commands,
// and the dome's alarm-rule and factory-reset events through the session.
#include "adapters/DeviceEventSink.h"
#include "adapters/TarnAdapter.h"
#include "tests/support/TestServices.h"
#include "platform/Clock.h"
#include "session/DeviceSession.h"
#include "tests/sim/TarnDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using sim::Bytes;

// Stands in for the application's user interface and keeps what the adapter reports, in order of
// arrival. The dialog flag is an input: with it false, the adapter must refuse a pan/tilt command.
class RecordingSink : public CDeviceEventSink
{
public:
    bool MainDialogExists() override { return dialog; }
    void AddStatusLine(const CString& line) override { lines.push_back(line); }
    void ShowAlarmState(bool on) override { alarm.push_back(on); }
    void ResetOnlineSettingsToDefaults() override { ++defaults; }
    void BeginDownload() override { ++downloads; }

    bool dialog = true;
    std::vector<CString> lines;
    std::vector<bool> alarm;
    int defaults = 0, downloads = 0;
};

// Takes int so that tests can mix hex numbers and characters in one list without a cast on each;
// every value is cut to its low byte.
Bytes B(std::initializer_list<int> list)
{
    Bytes v;
    for (int b : list)
        v.push_back(std::uint8_t(b));
    return v;
}

// A write counts as done when the transport took it; the device may still be storing it.
bool Eventually(const std::function<bool()>& pred) { return platform::PollUntil(pred, 10, 200); }

// Neighbouring bytes differ, so a record that is shifted or has its chunks swapped does not
// compare equal. Pattern(16, 16) is 16 to 31; values above 255 wrap round to 0.
Bytes Pattern(int size, int seed)
{
    Bytes v(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        v[std::size_t(i)] = std::uint8_t(seed + i);
    return v;
}

// The test clock, noting the sleeps of the test's own thread (the protocol's fixed waits).
class SleepLog : public sim::SettlingClock
{
public:
    void SleepFor(DWORD ms) override
    {
        // The queue's 10 ms polls are left out.
        if (std::this_thread::get_id() == owner && ms != CMessageQueue::kPollMs) {
            // The lock ends with this block, before the base clock sleeps, so the log is not held
            // during a sleep.
            std::lock_guard lock(mutex);
            sleeps.push_back(ms);
        }
        // Runs for every thread and every length, logged or not; otherwise the polls left out
        // above would not let time pass.
        sim::SettlingClock::SleepFor(ms);
    }
    // Returns the logged sleeps and empties the log in one locked step, so a call with its result
    // ignored serves as a reset.
    std::vector<DWORD> Take()
    {
        std::lock_guard lock(mutex);
        std::vector<DWORD> out;
        out.swap(sleeps);
        return out;
    }
    // Set at construction, so the clock has to be built on the thread that runs the test.
    std::thread::id owner = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<DWORD> sleeps;
};

// The session comes before the queue reference taken from it, and the device before the pump that
// answers for it. Both clock and scope precede the session, so it is built and destroyed under the
// test clock.
class TarnAdapterTest : public ::testing::Test
{
protected:
    TarnAdapterTest() : scope(clock), queue(*session.GetMessageQueue())
    {
        queue.SetLinkProbe([] { return true; });
        pump = std::make_unique<sim::ResponderPump>(queue, device);
        // The clock keeps a plain pointer to the pump, which is why the destructor has to detach
        // it.
        clock.Attach(pump.get());
        // The session takes ownership of the adapter below. The plain pointer is fetched before
        // the move and stays valid as long as the session keeps the adapter.
        auto owned = std::make_unique<CTarnAdapter>(&queue, &session);
        adapter = owned.get();
        adapter->SetEventSink(&sink);
        // The adapter writes alarm-rule events straight into this array, where the tests read
        // them.
        adapter->SetAlarmRuleStates(ruleStates);
        session.SetFamilyAdapter(CDeviceSession::kFamilyTarn, std::move(owned));
        session.SetOnlineDeviceType(3);
    }
    ~TarnAdapterTest() override
    {
        // The clock outlives the pump, so it lets go first. The pump then ends while the queue and
        // the device still exist.
        clock.Attach(nullptr);
        pump.reset();
        queue.SetLinkProbe(nullptr);
    }

    // Waits until the device has seen n requests (for requests that await no reply).
    std::vector<sim::WireRecord> SentAtLeast(std::size_t n)
    {
        // The poll's result is ignored: when it gives up, the shorter list is returned and the
        // caller's own checks fail. Assert the size before indexing if the count is in doubt.
        platform::PollUntil([&] { return pump->Sent().size() >= n; }, 10, 100);
        return pump->Sent();
    }

    void Dispatch()
    {
        // Each round moves the device's pending events into the queue and then looks for one. The
        // session dispatches afterwards in any case, so a missing event shows up in the caller's
        // checks and not here.
        platform::PollUntil([&] { pump->DeliverEvents(); return queue.HasEntries(CMessageQueue::KindEvent); }, 10, 100);
        session.DispatchDeviceEvents();
    }

    testsupport::CTestServices app;
    SleepLog clock;
    platform::ScopedClock scope;
    CDeviceSession session{app.Services()};
    CMessageQueue& queue;
    sim::TarnDevice device;
    std::unique_ptr<sim::ResponderPump> pump;
    CTarnAdapter* adapter = nullptr;
    RecordingSink sink;
    BYTE ruleStates[CTarnAdapter::kAlarmRules] = {};
};

TEST_F(TarnAdapterTest, SelectingASubComponentRedirectsTheFollowingReads)
{
    sim::TarnDevice::SubComponent panel;
    panel.hardwareCode = 0x0412;
    panel.firmware = 0x64C80A05;  // 100, 200, 10, 5
    panel.name = "IP-Panel";
    panel.parameter = 77;
    device.AddSubComponent(2, panel);

    ASSERT_TRUE(adapter->SelectSubComponent(2));
    // The first two bytes are the register (0x187), the third is the type (0x02), and the rest is
    // the value, high byte first: here sub-component 2.
    EXPECT_EQ(pump->Sent().back().bytes, B({0x01, 0x87, 0x02, 0x00, 0x02}));
    int code = 0, parameter = 0;
    ASSERT_TRUE(adapter->Get(TarnRow("HardwareCode"), &code));
    EXPECT_EQ(code, 0x0412);
    ASSERT_TRUE(adapter->Get(TarnRow("ComponentParameter"), &parameter));
    EXPECT_EQ(parameter, 77);
    char name[CTarnAdapter::kComponentNameChars];
    ASSERT_TRUE(adapter->GetComponentName(name, sizeof name));
    EXPECT_STREQ(name, "IP-Panel");

    // Bytes of 100 and more take three digits; the text still fits its buffer.
    char version[CTarnAdapter::kVersionTextSize];
    ASSERT_TRUE(adapter->GetFirmwareVersion(version, sizeof version));
    EXPECT_STREQ(version, "100.200.10.05");
    char narrow[12 + 4];
    std::memset(narrow, '#', sizeof narrow);
    // The full text has 13 characters. A limit of 12 leaves room for 11 and the terminator, which
    // cuts it after the third dot. The four extra bytes of the array are there to catch an
    // overrun.
    ASSERT_TRUE(adapter->GetFirmwareVersion(narrow, 12));
    EXPECT_STREQ(narrow, "100.200.10.");
    EXPECT_EQ(narrow[12], '#') << "nothing written beyond the buffer";
    EXPECT_EQ(CTarnAdapter::FormatFirmwareVersion(0xFFFFFFFF), CString("255.255.255.255"));

    // A setting of the main controller is not there while the panel is selected.
    int value = 0;
    EXPECT_FALSE(adapter->Get(TarnRow("Password"), &value));

    EXPECT_FALSE(adapter->SelectSubComponent(9)) << "no such sub-component";
    // A refused selection must leave the earlier one in force, so later reads still go to the
    // panel.
    EXPECT_EQ(device.SelectedComponent(), 2);
    // Index 0 goes back to the main controller, whose hardware code differs from the panel's and
    // so proves the switch.
    ASSERT_TRUE(adapter->SelectSubComponent(0));
    ASSERT_TRUE(adapter->Get(TarnRow("HardwareCode"), &code));
    EXPECT_EQ(code, 0x0311);
}

TEST_F(TarnAdapterTest, VersionTexts)
{
    EXPECT_EQ(CTarnAdapter::FormatPanelVersion(0x01020304), CString("01.02.03.04"));
    EXPECT_EQ(CTarnAdapter::FormatPanelVersion(0x10203040), CString("10.20.30.40"));
    EXPECT_EQ(CTarnAdapter::FormatFirmwareVersion(0x10203040), CString("16.32.48.64"));
    // Each byte counts up to its first digit that is not decimal: 1A gives 1 and A1 gives 0, both
    // then padded to two digits.
    EXPECT_EQ(CTarnAdapter::FormatPanelVersion(0x121AA199), CString("12.01.00.99"));
}

TEST_F(TarnAdapterTest, MaskShapesGoOutInTwoChunksWithTheirPauses)
{
    struct Case
    {
        const char* what;
        std::function<bool(const BYTE*)> write;
        std::function<bool(BYTE*)> read;
        int group, reg, size;
        unsigned long pause;
    };
    // The index moves the register by 0x10: privacy mask 0 is at 0x3809, so mask 2 is at 0x3829.
    // The sizes are all above 40 bytes, which forces a second chunk of 8 or 6 bytes.
    const Case cases[] = {
        {"privacy mask", [&](const BYTE* r) { return adapter->SetData(TarnReg::PrivacyMaskData, 2, r); },
         [&](BYTE* r) { return adapter->GetData(TarnReg::PrivacyMaskData, 2, r); }, 0x60, 0x3829, 48, 400},
        {"virtual mask", [&](const BYTE* r) { return adapter->SetData(TarnReg::VirtualMaskData, 1, r); },
         [&](BYTE* r) { return adapter->GetData(TarnReg::VirtualMaskData, 1, r); }, 0x80, 0x3812, 46, 300},
        {"region", [&](const BYTE* r) { return adapter->SetData(TarnReg::ROIData, 3, r); },
         [&](BYTE* r) { return adapter->GetData(TarnReg::ROIData, 3, r); }, 0x80, 0x4832, 46, 300},
    };
    for (const Case& c : cases) {
        // Seeding with the register's low byte gives each shape its own content, so data left from
        // another case cannot match.
        const Bytes record = Pattern(c.size, c.reg & 0xFF);
        pump->ClearSent();
        // Drops the sleeps logged before this write; the check further down compares the whole log
        // with a single pause.
        clock.Take();
        ASSERT_TRUE(c.write(record.data())) << c.what;
        const auto sent = pump->Sent();
        ASSERT_EQ(sent.size(), 2u) << c.what;
        EXPECT_EQ(sent[0].group, c.group) << c.what;
        EXPECT_EQ(sent[0].Register(), c.reg) << c.what;
        EXPECT_EQ(sent[0].Type(), 0x81) << c.what;
        EXPECT_EQ(sent[0].PayloadSize(), 40) << c.what;
        EXPECT_EQ(sent[1].Register(), c.reg) << c.what;
        EXPECT_EQ(sent[1].Type(), 0x83) << c.what;
        EXPECT_EQ(sent[1].PayloadSize(), c.size - 40) << c.what;
        // Each chunk's write wait ends with its reply (already there); the pause between the
        // chunks is kept whole.
        EXPECT_EQ(clock.Take(), (std::vector<DWORD>{DWORD(c.pause)})) << c.what;
        // The log shows that the pause was asked for; the ticks show that it fell between the two
        // chunks and not after them.
        EXPECT_GE(sent[1].tick - sent[0].tick, c.pause) << c.what;
        EXPECT_TRUE(Eventually([&] { return device.Data(c.group, c.reg) == record; })) << c.what;

        // The write's own reply may still be on its way; the read must not take it for its own.
        ASSERT_TRUE(Eventually([&] { return pump->Idle(); }));
        Bytes back(std::size_t(c.size), 0);
        pump->ClearSent();
        ASSERT_TRUE(c.read(back.data())) << c.what;
        EXPECT_EQ(back, record) << c.what;
        const auto reads = pump->Sent();
        ASSERT_EQ(reads.size(), 2u);
        // A read uses the type one below that of the matching write: 0x80 and 0x82 against 0x81
        // and 0x83.
        EXPECT_EQ(reads[0].Type(), 0x80);
        EXPECT_EQ(reads[1].Type(), 0x82);
    }

    // A refused first chunk: the second still goes out, the shape counts as not written.
    device.RefuseRegister(0x60, 0x3809);
    pump->ClearSent();
    const Bytes record = Pattern(48, 1);
    EXPECT_FALSE(adapter->SetData(TarnReg::PrivacyMaskData, 0, record.data()));
    EXPECT_EQ(pump->Sent().size(), 2u);
}

TEST_F(TarnAdapterTest, SettingsAndTitles)
{
    // Shutter 0 is a special case: it sends the value 3 to register 0x110, while 6 goes as it is
    // to register 0x111.
    ASSERT_TRUE(adapter->SetShutter(0));
    ASSERT_TRUE(adapter->SetShutter(6));
    auto sent = pump->Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes, B({0x01, 0x10, 0x02, 0x00, 0x03}));
    EXPECT_EQ(sent[1].bytes, B({0x01, 0x11, 0x02, 0x00, 0x06}));

    ASSERT_TRUE(adapter->Set(TarnRow("ScenePanPosition"), 3, 1234));
    EXPECT_TRUE(Eventually([&] { return device.Value(0x60, 0x2033) == 1234; }));
    // Negative values must survive the trip through the wire format with their sign, both when
    // written by the adapter and when set by the device.
    ASSERT_TRUE(adapter->Set(TarnRow("RGain"), -20));
    int value = 0;
    ASSERT_TRUE(adapter->Get(TarnRow("RGain"), &value));
    EXPECT_EQ(value, -20);
    device.SetValue(0x20, 0x252, -55);
    ASSERT_TRUE(adapter->Get(TarnRow("HighestTemperature"), &value));
    EXPECT_EQ(value, -55);
    device.SetValue(0x60, 0xA11, 0x1234);
    DWORD hours = 0;
    ASSERT_TRUE(adapter->Get(TarnRow("PanTimeOn"), &hours));
    EXPECT_EQ(hours, 0x1234u);

    // Titles await the dome's answer; an empty one is a single character 0.
    pump->ClearSent();
    ASSERT_TRUE(adapter->SetSceneTitle(3, ""));
    ASSERT_TRUE(adapter->SetSectorTitle(1, "Gate"));
    // Scene title 3 is register 0x2032 and sector title 1 is 0x3012. Each character after the type
    // byte takes two bytes, high byte first, with no terminator at the end.
    sent = SentAtLeast(2);
    EXPECT_EQ(sent[0].group, 0x60);
    EXPECT_EQ(sent[0].bytes, B({0x20, 0x32, 0x02, 0x00, 0x00}));
    EXPECT_EQ(sent[1].bytes, B({0x30, 0x12, 0x02, 0x00, 'G', 0x00, 'a', 0x00, 't', 0x00, 'e'}));
    // Checked without Eventually on purpose: the title write waits for the dome's answer, so the
    // text has to be there already.
    EXPECT_EQ(device.Text(0x60, 0x3012), "Gate") << "written once the write returned";
    // A title the dome refuses is a failed write, at once.
    device.RefuseRegister(0x60, 0x3022);
    EXPECT_FALSE(adapter->SetSectorTitle(2, "East"));
    EXPECT_NE(device.Text(0x60, 0x3022), "East");
    // Lets outstanding replies finish, so that the read below cannot take one of them for its own
    // answer.
    ASSERT_TRUE(Eventually([&] { return pump->Idle(); }));
    // Four bytes hold three characters and the terminator, so "Gate" comes back as "Gat".
    char title[4];
    ASSERT_TRUE(adapter->GetSectorTitle(1, title, sizeof title));
    EXPECT_STREQ(title, "Gat");

    // Output periods exist for k 0 to 3 only.
    int period = 30;
    ASSERT_TRUE(adapter->SetAlarmRuleOutputPeriod(2, 3, period));
    // Rules lie 16 registers apart, so the 32 is the offset of rule 2.
    EXPECT_TRUE(Eventually([&] { return device.Value(0xA0, 0x2409 + 32) == 30; }));
    pump->ClearSent();
    // 4 and -1 are the first values outside the range at either end. Both are refused before
    // anything goes to the dome, as the empty list shows.
    EXPECT_FALSE(adapter->SetAlarmRuleOutputPeriod(2, 4, period));
    EXPECT_FALSE(adapter->GetAlarmRuleOutputPeriod(2, -1, &value));
    EXPECT_TRUE(pump->Sent().empty());
}

TEST_F(TarnAdapterTest, ToursAndTheCustomTour)
{
    std::vector<Bytes> records;
    // Record i starts at 16 * i, so no byte value occurs twice in the tour and a misplaced record
    // is noticed.
    for (int i = 0; i < 5; ++i)
        records.push_back(Pattern(16, 16 * i));
    device.SetTour(0, records);

    // A block of three records stops the download at three.
    BYTE block[3 * 16];
    EXPECT_EQ(adapter->ReadTourRecords(0, block, 3), 3);
    // The third record starts at byte 32, so this also checks that records are packed without
    // gaps.
    EXPECT_EQ(Bytes(block + 32, block + 48), records[2]);
    auto sent = SentAtLeast(5);
    EXPECT_EQ(sent.front().Type(), 0x85);
    EXPECT_EQ(sent.back().Type(), 0x86);
    // The begin command may go unanswered: a read of the hardware code orders it before the first
    // record's read, so that record's answer cannot be the begin's.
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[1].Register(), 0x100);

    // A larger block ends at the dome's last record.
    BYTE all[10 * 16];
    EXPECT_EQ(adapter->ReadTourRecords(0, all, 10), 5);
    DWORD size = 0;
    ASSERT_TRUE(adapter->Get(TarnRow("TourASize"), &size));
    EXPECT_EQ(size, 5u);

    // Writing tour B.
    ASSERT_TRUE(adapter->BeginTourWrite(TarnReg::TourBRecord));
    ASSERT_TRUE(adapter->SetData(TarnReg::TourBRecord, 0, records[1].data()));
    ASSERT_TRUE(adapter->SetData(TarnReg::TourBRecord, 0, records[4].data()));
    ASSERT_TRUE(adapter->EndTourTransfer(TarnReg::TourBRecord));
    platform::PollUntil([&] { return device.Tour(1).size() == 2; }, 10, 100);
    EXPECT_EQ(device.Tour(1), (std::vector<Bytes>{records[1], records[4]}));

    device.SetCustomTourSlots({7, 8, 9, 10, 11, 12});
    // One variable carries both directions: the high byte names the slot and the low byte receives
    // its content. Slot 5 is the sixth entry, 12, so 0x0500 becomes 0x050C.
    int slot = 5 * 256;
    pump->ClearSent();
    ASSERT_TRUE(adapter->GetCustomTourSlot(&slot));
    EXPECT_EQ(slot, 5 * 256 + 12);
    EXPECT_EQ(pump->Sent().back().bytes, B({0x01, 0x85, 0x01, 0x05, 0x00}));
    ASSERT_TRUE(adapter->ResetCustomTourOrder());
    EXPECT_TRUE(Eventually([&] { return device.CustomTourResets() == 1; }));
}

TEST_F(TarnAdapterTest, LogsOfTheSelectedSubComponent)
{
    sim::TarnDevice::SubComponent vca;
    vca.hardwareCode = 0x0500;
    // Layout of the 16 bytes: number in two, two single bytes, hours in three, minutes in one,
    // text in eight. Multi-byte numbers have the high byte first, so the hours read 0x010203.
    std::array<std::uint8_t, 16> entry = {0x12, 0x34, 5, 6, 0x01, 0x02, 0x03, 45, 'O', 'v', 'e', 'r', 'h', 'e', 'a', 't'};
    vca.log = {entry};
    vca.counters = {3, 4};
    device.AddSubComponent(4, vca);
    ASSERT_TRUE(adapter->SelectSubComponent(4));

    int length = 0, counter = 0;
    ASSERT_TRUE(adapter->Get(TarnRow("LogLength"), &length));
    EXPECT_EQ(length, 1);
    TARN_EVENT_STRUCT event = {};
    ASSERT_TRUE(adapter->GetLogEntry(&event, 0));
    EXPECT_EQ(event.Number, 0x1234);
    EXPECT_EQ(event.Byte1, 5);
    EXPECT_EQ(event.Byte2, 6);
    EXPECT_EQ(event.Hours, 0x010203u);
    EXPECT_EQ(event.Minutes, 45u);
    // The text fills its eight bytes without a terminator, hence the explicit length.
    EXPECT_EQ(std::string(event.Text, 8), "Overheat");

    // Index 1 is one past the single entry. The filled struct shows that a failed read writes
    // nothing into the caller's record.
    TARN_EVENT_STRUCT untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);
    TARN_EVENT_STRUCT copy = untouched;
    EXPECT_FALSE(adapter->GetLogEntry(&untouched, 1));
    EXPECT_EQ(std::memcmp(&untouched, &copy, sizeof copy), 0);

    // Counters are numbered from 0, so 1 is the second of the two set above.
    ASSERT_TRUE(adapter->GetLogCounter(1, &counter));
    EXPECT_EQ(counter, 4);
    ASSERT_TRUE(adapter->ClearLogs());
    ASSERT_TRUE(adapter->Get(TarnRow("LogLength"), &length));
    EXPECT_EQ(length, 0);
}

TEST_F(TarnAdapterTest, ControlCommands)
{
    // Without a main dialog the command is refused before it reaches the queue.
    sink.dialog = false;
    EXPECT_FALSE(adapter->SendPanTiltSpeed(0x123456));
    EXPECT_TRUE(pump->Sent().empty());

    sink.dialog = true;
    // Type 0x85 carries three bytes, so the top byte 0x7F is dropped and 12 34 56 goes out.
    ASSERT_TRUE(adapter->SendControlCommand(0x110, 0x85, 0x7F123456));
    ASSERT_TRUE(adapter->SendMotionCommand(0));
    ASSERT_TRUE(adapter->SendLensCommand(0x0102, 3));
    EXPECT_FALSE(adapter->SendLensCommand(5, 4));
    EXPECT_FALSE(adapter->SendControlCommand(0x1F0, 0x85, 1)) << "focus takes a 16-bit value only";
    ASSERT_TRUE(adapter->SendCameraKey(2, 0x81));
    ASSERT_TRUE(adapter->PerformFFC());
    const auto sent = SentAtLeast(5);
    // Seven calls, five requests: the two refused ones leave no trace on the wire, and the others
    // keep their order.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].group, 0x60);
    EXPECT_EQ(sent[0].bytes, B({0x01, 0x10, 0x85, 0x12, 0x34, 0x56}));
    EXPECT_EQ(sent[1].bytes, B({0x01, 0x10, 0x82, 0x00, 0x00}));
    EXPECT_EQ(sent[2].group, 0x40);
    EXPECT_EQ(sent[2].bytes, B({0x01, 0xB0, 0x82, 0x01, 0x02}));
    EXPECT_EQ(sent[3].group, 0x20);
    EXPECT_EQ(sent[3].bytes, B({0x01, 0x91, 0x81, 0x00, 0x02}));
    // This command has no value, so the message ends after its type byte.
    EXPECT_EQ(sent[4].bytes, B({0x05, 0x05, 0x80}));

    ASSERT_TRUE(adapter->EnterCameraMenu(2000));
    int group = 0x20, reg = 0x1A2, type = 2, length = 4;
    // The value is given as hex text, so "000D" arrives as 13; the length 4 matches its four
    // digits.
    ASSERT_TRUE(adapter->WriteHexRequest(group, reg, type, "000D", length));
    EXPECT_TRUE(Eventually([&] { return device.Value(0x20, 0x1A2) == 13; }));
}

// The analytics exchange waits for its own reply, not a fixed time: a prompt dome ends the wait at
// once, a late one is still heard within the link's reply limit, one later than that fails it.
TEST_F(TarnAdapterTest, TheAnalyticsExchangeWaitsForItsReplyUpToTheLinksLimit)
{
    device.SetVCAAnswer(Pattern(8, 3));
    struct Case
    {
        DWORD delay;
        bool answered;
    };
    // The delays lie on both sides of the limit: 100 ms below it still succeeds, 1000 ms above it
    // fails.
    const Case cases[] = {{0, true}, {2000, true}, {CAppAdapter::kReplyLimitMs - 100, true},
                          {CAppAdapter::kReplyLimitMs + 1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        pump->SetReplyDelay(c.delay);
        BYTE reply[8] = {};
        int length = 0;
        const BYTE request[2] = {0x01, 0x02};
        const DWORD start = GetTickCount();
        EXPECT_EQ(adapter->ExchangeVCAData(request, 2, reply, int(sizeof reply), &length), c.answered);
        const DWORD took = GetTickCount() - start;
        if (c.answered) {
            EXPECT_EQ(Bytes(reply, reply + length), Pattern(8, 3));
            EXPECT_GE(took, c.delay);
            // The margin of 100 ms leaves room for polling but not for a fixed wait on top of the
            // delay.
            EXPECT_LT(took, c.delay + 100);
        } else {
            EXPECT_EQ(length, 0);
            EXPECT_GE(took, CAppAdapter::kReplyLimitMs);
            EXPECT_LT(took, CAppAdapter::kReplyLimitMs + 100);
        }
        // The log leaves out the queue's polls, so an empty log means the time was spent polling
        // for the reply.
        EXPECT_TRUE(clock.Take().empty()) << "no fixed sleep";
        pump->SetReplyDelay(0);
        // In the failed case the reply is still under way. Time is moved past it, the pump runs
        // until idle and the queue is flushed; otherwise the next exchange could pick up that old
        // reply.
        clock.Advance(2 * CAppAdapter::kReplyLimitMs);
        ASSERT_TRUE(pump->WaitIdle());
        queue.FlushAll();
    }
}

TEST_F(TarnAdapterTest, RawRepliesAreCutToTheCallersBuffer)
{
    device.SetVCAAnswer(Pattern(64, 1));
    // The adapter is told 16 bytes while the array has 20. The 0xEE filling shows whether any of
    // the 64 answered bytes went past the limit.
    BYTE reply[16 + 4];
    std::memset(reply, 0xEE, sizeof reply);
    int length = 0;
    const BYTE request[2] = {0x01, 0x02};
    ASSERT_TRUE(adapter->ExchangeVCAData(request, 2, reply, 16, &length));
    // The length reports what was stored, not what the dome sent.
    EXPECT_EQ(length, 16);
    EXPECT_EQ(Bytes(reply, reply + 16), Pattern(16, 1));
    EXPECT_EQ(reply[16], 0xEE);

    // Six bytes are sent but four make up the address; the two 99s must not appear in the text.
    device.SetData(0x20, 0x141, B({192, 168, 1, 20, 99, 99}));
    char address[16];
    ASSERT_TRUE(adapter->GetIPAddress(address, sizeof address));
    EXPECT_STREQ(address, "192.168.1.20");
    pump->ClearSent();
    // A null buffer is refused before a request is sent.
    EXPECT_FALSE(adapter->GetIPAddress(nullptr, 16));
    EXPECT_TRUE(pump->Sent().empty());
}

TEST_F(TarnAdapterTest, AlarmRuleEventsSetTheTwelveStateBytes)
{
    for (int rule = 0; rule < CTarnAdapter::kAlarmRules; ++rule)
        device.ReportAlarmRule(rule, true);
    Dispatch();
    for (int rule = 0; rule < CTarnAdapter::kAlarmRules; ++rule)
        EXPECT_EQ(ruleStates[rule], 1) << rule;
    ASSERT_EQ(sink.lines.size(), 12u);
    // Array indices start at 0 and the displayed rule numbers at 1, so index 2 reads "Alarm Rule
    // 3".
    EXPECT_EQ(sink.lines[2], CString("Alarm Rule 3: On"));

    sink.lines.clear();
    sink.alarm.clear();
    // Leaving out index 4 does not shift the lines before it, so lines[2] still belongs to index
    // 2.
    for (int rule = 0; rule < CTarnAdapter::kAlarmRules; ++rule)
        if (rule != 4)
            device.ReportAlarmRule(rule, false);
    Dispatch();
    EXPECT_EQ(ruleStates[2], 0);
    EXPECT_EQ(ruleStates[4], 1);
    EXPECT_EQ(sink.lines[2], CString("Alarm Rule 3: Off"));
    EXPECT_TRUE(sink.alarm.empty()) << "rule 5 is still on: the indicator stays";

    device.ReportAlarmRule(4, false);
    Dispatch();
    // The indicator is switched off once, when the last active rule ends, and not for each rule
    // that ends.
    EXPECT_EQ(sink.alarm, std::vector<bool>{false});

    // Rule 13 and the title register are no rule states.
    const Bytes rule13 = sim::EventMessage(0x24C2, 1), title = sim::EventMessage(0x2403, 1);
    // These messages go straight into the queue, past the device, so the session can dispatch them
    // without the polling helper.
    queue.AppendMessage(CMessageQueue::KindEvent, 0xA0, rule13.data(), int(rule13.size()));
    queue.AppendMessage(CMessageQueue::KindEvent, 0xA0, title.data(), int(title.size()));
    sink.lines.clear();
    session.DispatchDeviceEvents();
    EXPECT_TRUE(sink.lines.empty());
}

TEST_F(TarnAdapterTest, FactoryResetReloadsTheSettings)
{
    ASSERT_TRUE(adapter->RestoreFactoryDefaults());
    // The command itself changes nothing on this side. It has to reach the dome first, and the
    // dome's reset event then triggers the reload that Dispatch delivers.
    SentAtLeast(1);
    Dispatch();
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], CString("Factory Reset:Downloading Settings ..."));
    // One event must cause one reset to defaults and one download; a second of either would mean
    // the event was handled twice.
    EXPECT_EQ(sink.defaults, 1);
    EXPECT_EQ(sink.downloads, 1);
}

} // namespace
