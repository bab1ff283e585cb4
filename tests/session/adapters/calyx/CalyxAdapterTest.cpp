// The Calyx adapter against the simulated Calyx through the message queue: the Plexa's mode
// selection, texts cut to the caller's buffer, commands, the camera module's firmware type and
// the firmware image checks, and the camera's unsolicited messages through the session.
#include "adapters/CalyxAdapter.h"
#include "adapters/CameraAdapter.h"
#include "adapters/DeviceEventSink.h"
#include "tests/support/TestServices.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "session/DeviceSession.h"
#include "tests/sim/CalyxDevice.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using sim::Bytes;

// Stands in for the main dialog. Clearing dialog makes it report that no dialog exists, which the
// adapter answers by refusing commands. The vectors keep repeated calls in order, so a test can
// tell a report that was passed on twice from one that was held back.
class RecordingSink : public CDeviceEventSink
{
public:
    bool MainDialogExists() override { return dialog; }
    void AddStatusLine(const CString& line) override { lines.push_back(line); }
    void ShowAlarmState(bool on) override { alarm.push_back(on); }
    void ShowMotionState(bool on) override { motion.push_back(on); }
    void SelectControlPage() override { ++pageSelections; }

    bool dialog = true;
    std::vector<CString> lines;
    std::vector<bool> alarm, motion;
    int pageSelections = 0;
};

// Each number is cut to its low eight bits, so expected messages can be listed as plain hex
// values.
Bytes B(std::initializer_list<int> list)
{
    Bytes v;
    for (int b : list)
        v.push_back(std::uint8_t(b));
    return v;
}

// A write counts as done when the transport took it; the device may still be storing it.
bool Eventually(const std::function<bool()>& pred) { return platform::PollUntil(pred, 10, 200); }

// Runs the adapter on the session's own message queue with a simulated Calyx at the other end. The
// members depend on their order: the clock is in force before the session is built, and the queue
// reference is bound to a session that already exists.
class CalyxAdapterTest : public ::testing::Test
{
protected:
    CalyxAdapterTest() : scope(clock), queue(*session.GetMessageQueue())
    {
        // The probe captures this and reads linkUp at each call, so a test can drop the link in
        // the middle by changing the flag.
        queue.SetLinkProbe([this] { return linkUp; });
        pump = std::make_unique<sim::ResponderPump>(queue, device);
        clock.Attach(pump.get());
        adapter.SetEventSink(&sink);
        UseDeviceType(8);
    }
    ~CalyxAdapterTest() override
    {
        // The clock holds a plain pointer to the pump, so it has to let go before the pump is
        // destroyed. The probe is removed last because the queue belongs to the session, which
        // outlives linkUp as the members are torn down.
        clock.Attach(nullptr);
        pump.reset();
        queue.SetLinkProbe(nullptr);
    }

    // Sets the type both as the session's online type and in the identity record, then makes the
    // online view current, so that the two places never disagree. In these tests type 8 gets a
    // mode selection before a per-mode setting and type 4 does not.
    void UseDeviceType(int type)
    {
        session.SetOnlineDeviceType(type);
        session.Identity(true).deviceType = type;
        session.SetCurrentViewOnline(true);
    }

    testsupport::CTestServices app;
    sim::SettlingClock clock;
    platform::ScopedClock scope;
    CDeviceSession session{app.Services()};
    CMessageQueue& queue;
    bool linkUp = true;
    sim::CalyxDevice device;
    std::unique_ptr<sim::ResponderPump> pump;
    // The session is not told of this adapter. The test of unsolicited messages therefore hands
    // the session an adapter of its own.
    CCalyxAdapter adapter{&queue, &session};
    RecordingSink sink;
};

// Each call must produce exactly two messages: a write of the mode to register 0x10, then the
// setting itself. Both must carry the same group, because the camera group 0x40 and the motion
// group 0x80 each keep a selected mode of their own.
TEST_F(CalyxAdapterTest, PlexaSelectsTheModeInTheGroupOfTheSetting)
{
    struct Case
    {
        const char* what;
        std::function<bool()> call;
        int group;
        // Register of the setting. Motion areas lie 0x10 apart from 0x200, so the sensitivity of
        // area 3, at offset 6, is 0x200 + 3 * 0x10 + 6 = 0x236, and the level of area 1 is 0x210.
        int reg;
    };
    int value = 0;
    const Case cases[] = {
        {"camera write", [&] { return adapter.SetALCLevel(3, -5); }, 0x40, 0x100},
        {"camera read", [&] { return adapter.GetSaturation(2, &value); }, 0x40, 0x196},
        {"mode name", [&] { return adapter.SetModeId(4, "Night"); }, 0x40, 0x201},
        {"analogue system", [&] { return adapter.GetAnalougueSystem(5, &value); }, 0x40, 0x2C0},
        {"motion mode read", [&] { return adapter.GetVMDMode(2, &value); }, 0x80, 0x100},
        {"motion level", [&] { return adapter.GetVMDAreaLevel(6, 1, &value); }, 0x80, 0x210},
        {"motion sensitivity", [&] { return adapter.SetVMDSensitivity(1, 3, 9); }, 0x80, 0x236},
    };
    for (const Case& c : cases) {
        // Dropping the earlier records makes the two messages counted below belong to this case
        // alone.
        pump->ClearSent();
        ASSERT_TRUE(c.call()) << c.what;
        const auto sent = pump->Sent();
        ASSERT_EQ(sent.size(), 2u) << c.what;
        EXPECT_EQ(sent[0].group, c.group) << c.what;
        EXPECT_EQ(sent[0].Register(), 0x10) << c.what;
        EXPECT_EQ(sent[0].Type(), 0x02) << c.what;
        EXPECT_EQ(sent[1].group, c.group) << c.what;
        EXPECT_EQ(sent[1].Register(), c.reg) << c.what;
    }
    EXPECT_EQ(pump->Sent().size(), 2u);
    // The values landed in the selected modes.
    EXPECT_TRUE(Eventually([&] { return device.Value(0x80, 0x236, 1) == 9; }));
    // Mode 3 holds the new level while mode 0 still has its 0, which shows that the selection took
    // effect before the write.
    EXPECT_EQ(device.Value(0x40, 0x100, 3), -5);
    EXPECT_EQ(device.Value(0x40, 0x100, 0), 0);
    EXPECT_EQ(device.Text(0x40, 0x201, 4), "Night");
    // The last camera case asked for mode 5 and the last motion case for mode 1; each group
    // remembers its own.
    EXPECT_EQ(device.SelectedMode(0x40), 5);
    EXPECT_EQ(device.SelectedMode(0x80), 1);
}

// Two ways to go without a mode selection: a device type that has none, and a type that has it
// with the adapter's switch turned off.
TEST_F(CalyxAdapterTest, TypeFourAndModeSelectionOffSendOnlyTheSetting)
{
    UseDeviceType(4);
    ASSERT_TRUE(adapter.SetALCLevel(3, 7));
    int value = 0;
    ASSERT_TRUE(adapter.GetVMDMode(2, &value));
    UseDeviceType(8);
    // Type 8 would select a mode for both calls below, so only the switch can keep register 0x10
    // off the wire.
    adapter.SetModeSelection(false);
    ASSERT_TRUE(adapter.SetShutter(5, 2));
    ASSERT_TRUE(adapter.SetVMDAreaState(5, 0, 1));
    for (const auto& m : pump->Sent())
        EXPECT_NE(m.Register(), 0x10) << "group " << m.group;
    EXPECT_EQ(pump->Sent().size(), 4u);
    // The call asked for mode 3, but without a selection the value 7 lands in mode 0, the one the
    // device was already in.
    EXPECT_TRUE(Eventually([&] { return device.Value(0x40, 0x100, 0) == 7; }));
}

// Edges are numbered 0 to 3, so 4 and -1 are refused. The two per-mode calls select their mode
// before they look at the edge, hence one message each, while the privacy mask has no mode and
// sends nothing.
TEST_F(CalyxAdapterTest, InvalidEdgesFailWithoutASettingRequest)
{
    EXPECT_FALSE(adapter.SetBLCAreaEdge(2, 5, 4));
    EXPECT_FALSE(adapter.SetVMDAreaEdge(2, 1, 5, -1));
    EXPECT_FALSE(adapter.SetPrivacyMaskEdge(0, 5, 4));
    const auto sent = pump->Sent();
    // Only the two mode selections went out.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Register(), 0x10);
    EXPECT_EQ(sent[0].group, 0x40);
    EXPECT_EQ(sent[1].Register(), 0x10);
    EXPECT_EQ(sent[1].group, 0x80);

    // Masks lie 16 registers apart, so edge 3 of mask 2 is 2 * 16 = 32 registers past the same
    // edge of mask 0: 0x304 + 32 = 0x324.
    ASSERT_TRUE(adapter.SetPrivacyMaskEdge(2, 33, 3));
    EXPECT_TRUE(Eventually([&] { return device.Value(0x40, 0x304 + 32) == 33; }));
}

// Type 4 is used so that no mode selection is mixed into the count of requests.
TEST_F(CalyxAdapterTest, AreaReadsMakeAllFourRequestsAndNeedAllFour)
{
    UseDeviceType(4);
    device.SetValue(0x40, 0x152, 10);
    device.SetValue(0x40, 0x155, 40);
    // Starting from -1 keeps an edge that was never filled in apart from one that was read as 0.
    int e[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(adapter.GetBLCArea(0, &e[0], &e[1], &e[2], &e[3]));
    EXPECT_EQ(e[0], 10);
    EXPECT_EQ(e[3], 40);

    // One of the four edge registers of area 1 is refused, and not the last one. The remaining
    // edges are still asked for, but the call as a whole fails.
    device.RefuseRegister(0x80, 0x213);
    pump->ClearSent();
    EXPECT_FALSE(adapter.GetVMDArea(0, 1, &e[0], &e[1], &e[2], &e[3]));
    EXPECT_EQ(pump->Sent().size(), 4u);
    // A later successful read clears the error code, so a caller has to go by the return value;
    // the code alone would hide the refused edge.
    EXPECT_EQ(app.LastDeviceErrorCode().load(), 0) << "the last read succeeded";
}

// Two limits apply to a text that is read: the size of the caller's buffer, with one place kept
// for the terminator, and a fixed length for each kind of text. The shorter one wins.
TEST_F(CalyxAdapterTest, TextsAreCutToTheCallersBuffer)
{
    ASSERT_TRUE(adapter.SetCameraId("Front door camera 12"));
    EXPECT_TRUE(Eventually([&] { return device.Text(0x20, 0x150) == "Front door camera 12"; }));

    char small[8];
    // The fill leaves no stray zero in the buffer, so the comparison below only holds if the
    // adapter wrote the terminator itself.
    std::memset(small, 'x', sizeof small);
    ASSERT_TRUE(adapter.GetCameraId(small, sizeof small));
    // Eight bytes hold seven characters and the terminator.
    EXPECT_STREQ(small, "Front d");

    // The camera id buffer holds 17 characters however large the caller's is.
    char large[64];
    ASSERT_TRUE(adapter.GetCameraId(large, sizeof large));
    EXPECT_STREQ(large, "Front door camera");

    device.SetText(0x40, 0x201, "ModeNameTooLong", 3);
    char name[32];
    ASSERT_TRUE(adapter.GetModeId(3, name, sizeof name));
    // A mode name ends after ten characters even though this buffer has room for 31.
    EXPECT_STREQ(name, "ModeNameTo");

    // The text sits at offset 7 of its area, and 0x200 + 2 * 0x10 + 7 = 0x227, so the 2 here picks
    // the area and not the mode.
    ASSERT_TRUE(adapter.SetOSDAlarmText(2, 0, "Intruder"));
    EXPECT_TRUE(Eventually([&] { return device.Text(0x80, 0x227) == "Intruder"; }));
}

// Checks the exact bytes of commands. A message starts with the register, high byte first, then
// the type byte, then the data if there is any.
TEST_F(CalyxAdapterTest, CommandsOnTheWire)
{
    sink.dialog = false;
    EXPECT_FALSE(adapter.SendCameraKey(CCalyxAdapter::KeyCentre, CCalyxAdapter::KeyPress));
    EXPECT_FALSE(adapter.SendAuxCommand(3, 200));
    EXPECT_TRUE(pump->Sent().empty()) << "refused while the main dialog does not exist";

    sink.dialog = true;
    ASSERT_TRUE(adapter.SendCameraKey(CCalyxAdapter::KeyCentre, CCalyxAdapter::KeyPress));
    ASSERT_TRUE(adapter.SendAuxCommand(3, 200));
    ASSERT_TRUE(adapter.EnterMenu(2000));
    ASSERT_TRUE(adapter.RestoreFactoryDefaults());
    ASSERT_TRUE(adapter.CommitModes());
    ASSERT_TRUE(adapter.SendVMDAreaCommand(4, 2));

    // Commands return without waiting for the device, so the records are polled for. Six calls
    // give seven messages, because the area command selects its mode first.
    platform::PollUntil([&] { return pump->Sent().size() >= 7; }, 10, 100);
    const auto sent = pump->Sent();
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[0].group, 0x20);
    // The action travels as the type byte, 0x80 for a press, and the key number follows as a word.
    EXPECT_EQ(sent[0].bytes, B({0x01, 0x91, 0x80, 0x00, 0x05}));
    // ((200 >> 7) << 12) | 0x70000 | (3 << 8) | (200 & 0x7F) = 0x71348
    EXPECT_EQ(sent[1].bytes, B({0x01, 0xB0, 0x80, 0x07, 0x13, 0x48}));
    // The 2000 given to EnterMenu goes out as one word, 0x07D0.
    EXPECT_EQ(sent[2].bytes, B({0x01, 0x90, 0x80, 0x07, 0xD0}));
    EXPECT_EQ(sent[3].bytes, B({0x01, 0x70, 0x80}));
    EXPECT_EQ(sent[4].group, 0x40);
    EXPECT_EQ(sent[4].bytes, B({0x02, 0x00, 0x81}));
    EXPECT_EQ(sent[5].group, 0x80);  // mode selection of the area command
    // Area 2 is addressed at 0x200 + 2 * 0x10 = 0x220; the mode, 4, went out in the message before
    // it.
    EXPECT_EQ(sent[6].bytes, B({0x02, 0x20, 0x80}));
    // 0x70000 | (17 << 8) | 1 = 0x71101. Function 1 with value 129 gives the same code, since bit
    // 7 of a value is moved up to bit 12, where function 17 has its fifth bit.
    EXPECT_EQ(CCalyxAdapter::AuxCode(17, 1), 0x71101u) << "a function above 15 overlaps the value bits";
}

// An image of the Calyx firmware format: header text, checksum word at 50, header size at 60,
// type at 74 (big-endian) and version bytes at 78 and 79.
class CalyxFirmwareTest : public CalyxAdapterTest
{
protected:
    // Writes a 256-byte image to a new file and returns its path in UTF-8. The counter in the name
    // gives each call its own file, so images made earlier in a test stay as they were.
    CString WriteImage(int type, int major, int minor, bool breakChecksum = false)
    {
        Bytes image(256, 0);
        std::memcpy(image.data(), "KORVO FIRMWARE", 14);
        // The header ends at 128, which is where the loop below starts the payload.
        image[60] = 128;
        image[74] = std::uint8_t(type >> 8);
        image[75] = std::uint8_t(type);
        image[78] = std::uint8_t(major);
        image[79] = std::uint8_t(minor);
        for (int i = 128; i < 256; ++i)
            image[std::size_t(i)] = std::uint8_t(i * 7);
        // The checksum adds up every byte except its own two. Even 254 bytes of 255 come to 64770,
        // so the sum fits the 16-bit word, which is stored low byte first, unlike the type at 74.
        unsigned sum = 0;
        for (std::size_t i = 0; i < image.size(); ++i)
            if (i != 50 && i != 51)
                sum += image[i];
        image[50] = std::uint8_t(sum);
        image[51] = std::uint8_t(sum >> 8);
        // Flipped after the sum was taken. Byte 200 holds 1400 & 0xFF = 0x78 and becomes 0x79, so
        // the stored checksum is off by exactly one.
        if (breakChecksum)
            image[200] ^= 0x01;
        const QString path = dir.filePath(QString("image%1.bin").arg(++files));
        std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
        std::fwrite(image.data(), 1, image.size(), f);
        std::fclose(f);
        return CString(path.toUtf8().constData());
    }

    // Removes the directory and the images in it when the fixture is destroyed.
    QTemporaryDir dir;
    int files = 0;
};

TEST_F(CalyxFirmwareTest, ImageChecks)
{
    // 0x0518 is the type the simulated device reports unless a test changes it.
    EXPECT_TRUE(adapter.IsValidFirmwareFile(WriteImage(0x0518, 1, 7)));
    EXPECT_FALSE(adapter.IsValidFirmwareFile(WriteImage(0x0518, 1, 7, true)));
    EXPECT_FALSE(adapter.IsValidFirmwareFile(CString(dir.filePath("missing.bin").toUtf8().constData())));
    EXPECT_EQ(adapter.GetImageHeaderSize(WriteImage(0x0518, 1, 7)), 128);

    EXPECT_TRUE(adapter.MatchesFirmwareType(WriteImage(0x0518, 1, 7)));
    EXPECT_FALSE(adapter.MatchesFirmwareModel(WriteImage(0x0519, 1, 7)));
    // From the boot loader register 0x101 is asked instead.
    device.SetValue(0x20, 0x101, 0x0519);
    // The same adapter now accepts type 0x0519, the value just placed in register 0x101, so the
    // session's mode decides which register is compared.
    session.SetBootloaderMode(true);
    EXPECT_TRUE(adapter.MatchesFirmwareType(WriteImage(0x0519, 1, 7)));
    session.SetBootloaderMode(false);

    // Version 10.00 is newer than 9.00, though its text sorts before it.
    device.SetValue(0x20, 0x110, 0x0900);
    // The register word 0x0900 carries the major version in its high byte. The major number is
    // compared first, so 10.00 passes, while 8.99 fails in spite of its larger minor number.
    EXPECT_TRUE(adapter.CheckFirmwareVersion(WriteImage(0x0518, 10, 0)));
    EXPECT_FALSE(adapter.CheckFirmwareVersion(WriteImage(0x0518, 8, 99)));

    // With the checks switched off every check passes and no header is skipped.
    platform::WriteProfileInt("Init", "CheckFirmware", 0);
    EXPECT_TRUE(adapter.IsValidFirmwareFile(WriteImage(0x0518, 1, 7, true)));
    EXPECT_EQ(adapter.GetImageHeaderSize(WriteImage(0x0518, 1, 7)), 0);
    // The profile entry is not part of the fixture, so it is put back here for the tests that
    // follow.
    platform::WriteProfileInt("Init", "CheckFirmware", 1);
}

// The module's type is fetched in two queries, after a presence check and an unlock. The order is
// fixed, and each query waits for its answer before the next request goes out.
TEST_F(CalyxFirmwareTest, ModuleFirmwareTypeDecidesWhetherTheImageFits)
{
    device.SetModuleFirmwareType(0x4A21);
    pump->ClearSent();
    EXPECT_TRUE(adapter.IsFirmwareForDevice(WriteImage(0x4A21, 1, 0)));
    const auto sent = pump->Sent();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].Register(), 0x100) << "presence check first";
    EXPECT_EQ(sent[1].bytes, B({0x01, 0xC0, 0x80, 0x06, 0x07, 0x02, 0x28, 0x00, 0x5A, 0x5A}));
    EXPECT_EQ(sent[2].Register(), 0x100) << "the unanswered unlock is ordered before the first query";
    EXPECT_EQ(sent[3].bytes, B({0x01, 0xC0, 0x80, 0x06, 0x07, 0x01, 0x00, 0x00, 0x09, 0x00}));
    EXPECT_EQ(sent[4].bytes, B({0x01, 0xC0, 0x80, 0x06, 0x07, 0x01, 0x00, 0x00, 0x0A, 0x00}));

    // A type that differs by one is enough to reject the image.
    EXPECT_FALSE(adapter.IsFirmwareForDevice(WriteImage(0x4A22, 1, 0)));
    // Without an answer on register 0x100 the presence check fails, so even the image that fitted
    // before is rejected.
    device.RefuseRegister(0x20, 0x100);
    EXPECT_FALSE(adapter.IsFirmwareForDevice(WriteImage(0x4A21, 1, 0)));
}

// The camera module's answers (on register 0x1C0) are waited for, not slept for: a prompt module
// ends each wait at once, a late one is still heard within the link's reply limit, and one later
// than that fails the query. The Calyx and the fixed camera ask the same module the same way.
TEST_F(CalyxAdapterTest, TheCameraModulesAnswersAreWaitedForUpToTheLinksLimit)
{
    // Shares the queue with the Calyx adapter, so both queries run against the same pump and the
    // same delays.
    CCameraAdapter fixedCamera(&queue);
    device.SetModuleFirmwareType(0x4A21);
    struct Query
    {
        const char* who;
        std::function<bool(int*)> ask;
    };
    const Query queries[] = {
        {"Calyx", [&](int* type) { return adapter.QueryModuleFirmwareType(type); }},
        {"fixed camera", [&](int* type) { return fixedCamera.QueryFirmwareType(type); }},
    };
    struct Delay
    {
        DWORD ms;
        bool answered;
    };
    // The third delay lies just inside the limit and the last one clearly beyond it. The limit
    // applies to each answer and not to the whole query, which waits for two.
    const Delay delays[] = {{0, true}, {1500, true}, {CAppAdapter::kReplyLimitMs - 100, true},
                            {CAppAdapter::kReplyLimitMs + 1000, false}};
    for (const Query& q : queries) {
        for (const Delay& d : delays) {
            SCOPED_TRACE(std::string(q.who) + ", answers " + std::to_string(d.ms) + " ms late");
            pump->SetReplyDelay(d.ms);
            int type = 0;
            const DWORD start = GetTickCount();
            EXPECT_EQ(q.ask(&type), d.answered);
            const DWORD took = GetTickCount() - start;
            if (d.answered) {
                EXPECT_EQ(type, 0x4A21);
                // Two answers, each taken the moment it came.
                EXPECT_GE(took, 2 * d.ms);
                // With 1500 ms per answer the query has to take between 3000 and 3100 ms; a fixed
                // sleep would miss this window for at least some of the delays.
                EXPECT_LT(took, 2 * d.ms + 100);
            } else {
                // The first answer's wait ends at the link's limit; nothing more is asked.
                EXPECT_GE(took, CAppAdapter::kReplyLimitMs);
                EXPECT_LT(took, CAppAdapter::kReplyLimitMs + 100);
            }
            // Whatever came too late is gone before the next case.
            pump->SetReplyDelay(0);
            // The late answer is still about 1000 ms away when the query gives up. Time is moved
            // past it and the pump settles before the queue is emptied; flushing earlier would let
            // the answer arrive afterwards and be taken for the next query's.
            clock.Advance(2 * CAppAdapter::kReplyLimitMs);
            ASSERT_TRUE(pump->WaitIdle());
            queue.FlushAll();
        }
    }
}

// The first pass finds the value that belongs to type 0x1218 and replaces it with 0x20. The second
// pass finds 0x20 and stops after reading, so the call can be repeated without another write.
TEST_F(CalyxFirmwareTest, AdjustInternalSettingRewritesOnlyTheKnownValue)
{
    device.SetModuleFirmwareType(0x1218);
    ASSERT_TRUE(adapter.AdjustInternalSetting());
    // The rewrite awaits no reply: give the device its moment.
    EXPECT_TRUE(platform::PollUntil([&] { return device.ModuleParameter() == 0x20; }, 10, 100));
    EXPECT_EQ(pump->Sent().back().bytes, B({0x01, 0xC0, 0x80, 0x06, 0x07, 0x02, 0x00, 0x00, 0x0A, 0x20}));
    pump->ClearSent();
    ASSERT_TRUE(adapter.AdjustInternalSetting());
    // The unlock, the ordering read before the query (the unlock goes unanswered), the query.
    EXPECT_EQ(pump->Sent().size(), 3u) << "0x20 is left alone";
}

// The third argument is the load address, and 0 selects the default of 0x8000. The first two, 21
// and 300, go to registers 0x182 and 0x183, and the 21 is also kept as the adapter's block size.
TEST_F(CalyxAdapterTest, UploadPreparationWritesTheLoadAddressThreeTimes)
{
    std::vector<unsigned long> addressTicks;
    ASSERT_TRUE(adapter.PrepareUpload(21, 300, 0));
    // The writes of the address (a read of it orders the unanswered erase before the loader's
    // status is asked).
    for (const auto& m : pump->Sent())
        if (m.Register() == 0x181 && m.Type() == 0x02)
            addressTicks.push_back(m.tick);
    ASSERT_EQ(addressTicks.size(), 3u);
    // At least a second of waiting lies between one write of the address and the next.
    EXPECT_GE(addressTicks[1] - addressTicks[0], 1000u);
    EXPECT_GE(addressTicks[2] - addressTicks[1], 1000u);
    const auto commands = device.Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().value, 0x8000) << "the default load address";
    EXPECT_EQ(device.Value(0x20, 0x182), 21);
    EXPECT_EQ(device.Value(0x20, 0x183), 300);
    EXPECT_EQ(adapter.GetBlockSize(), 21);
    EXPECT_EQ(pump->Sent().front().bytes, B({0x01, 0x80, 0x81})) << "erase first";
}

TEST_F(CalyxAdapterTest, UnsolicitedMessagesThroughTheSession)
{
    // The family's slot is emptied first, then filled with an adapter that already has this test's
    // sink when the session takes ownership of it.
    session.SetFamilyAdapter(CDeviceSession::kFamilyCalyx, nullptr);
    auto owned = std::make_unique<CCalyxAdapter>(&queue, &session);
    CCalyxAdapter* calyx = owned.get();
    calyx->SetEventSink(&sink);
    session.SetFamilyAdapter(CDeviceSession::kFamilyCalyx, std::move(owned));
    session.SetCameraPageValue(4);

    // An event passes three stages: the device raises it, the pump puts it into the queue, and the
    // session hands it to the adapter. Leaving out any of them would leave the sink untouched.
    auto deliver = [&](std::function<void()> report) {
        report();
        pump->DeliverEvents();
        session.DispatchDeviceEvents();
    };
    // Only the change from no motion to motion writes a status line, so the second report adds
    // none. Areas count from 0 on the wire and from 1 in the text, hence area 2.
    deliver([&] { device.ReportMotion(1, 12); });
    deliver([&] { device.ReportMotion(1, 30); });
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], CString("Motion is detected, area 2."));
    EXPECT_EQ(sink.motion.size(), 2u) << "the indicator is switched on at every report";
    // A level of 0 ends the motion, which makes the following report a new start with a second
    // line.
    deliver([&] { device.ReportMotion(1, 0); });
    deliver([&] { device.ReportMotion(1, 5); });
    EXPECT_EQ(sink.lines.size(), 2u);

    deliver([&] { device.ReportExternalAlarm(1); });
    ASSERT_EQ(sink.lines.size(), 3u);
    EXPECT_EQ(sink.lines[2], CString("External alarm is detected."));
    EXPECT_EQ(sink.alarm, std::vector<bool>{true});

    deliver([&] { device.ReportMenuClosed(); });
    // The page value was set to 4 above, so the 0 comes from the closed menu.
    EXPECT_EQ(session.CameraPageValue(), 0);
    deliver([&] { device.ReportModeChanged(2); });
    EXPECT_EQ(sink.pageSelections, 1);

    // Area 4 and beyond, and registers inside an area, are no motion reports.
    const Bytes area5 = sim::EventMessage(0x240, 1), inside = sim::EventMessage(0x201, 1);
    queue.AppendMessage(CMessageQueue::KindEvent, 0x80, area5.data(), int(area5.size()));
    queue.AppendMessage(CMessageQueue::KindEvent, 0x80, inside.data(), int(inside.size()));
    session.DispatchDeviceEvents();
    EXPECT_EQ(sink.lines.size(), 3u);

    // While the link is down nothing is reported.
    linkUp = false;
    const Bytes alarm = sim::EventMessage(0x100, 1);
    queue.AppendMessage(CMessageQueue::KindEvent, 0xA0, alarm.data(), int(alarm.size()));
    session.DispatchDeviceEvents();
    EXPECT_EQ(sink.lines.size(), 3u);
    linkUp = true;
}

} // namespace
