// The Tarn list steps, the whole custom tour, the alarm read-back and the bulk transfers end to end
// over RS-232 against the simulated Tarn dome.
#include "TarnDomeRig.h"
#include "device-link/Connection.h"

#include "binding/tarn/TarnListTransfers.h"
#include "binding/tarn/TarnTransfers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>

namespace {

using tarnrig::TarnDomeRig;

bool EndsWith(CString line, const char* tail)
{
    line.TrimRight();
    const CString t(tail);
    return line.GetLength() >= t.GetLength() && line.Right(t.GetLength()) == t;
}

int CountEndingWith(const std::vector<CString>& lines, const char* tail)
{
    return int(std::count_if(lines.begin(), lines.end(), [&](const CString& l) { return EndsWith(l, tail); }));
}

int Reg(const sim::VexolDevice::Request& r) { return r.message.size() >= 2 ? (r.message[0] << 8) | r.message[1] : -1; }
int Type(const sim::VexolDevice::Request& r) { return r.message.size() >= 3 ? r.message[2] : -1; }

// The dome takes every frame, also where a write's reply is garbled, late, cut or missing and
// where it falls silent: the clock goes on at once once the link has settled (a silence is leapt
// through: the reads' reply limits pass without a real moment a poll).
class TarnTransfersTest : public TarnDomeRig
{
protected:
    TarnTransfersTest() : TarnDomeRig(Pacing::AnsweringDome) {}

    void SetUp() override
    {
        TarnDomeRig::SetUp();
        const int groups[] = {0x20, 0x40, 0x60, 0x80, 0xA0};
        session.SetServerList(true, groups, 5);
        image.SetDefaults(false);
        image.SetDefaults(true);
        std::memset(image.SelectFlags(false), 0, kConfigSelectFlagCount);
        device.ClearRecords();
        TakeLines();
    }

    TARN_SETTINGS_STRUCT& Offline() { return image.SettingsArea(false).Tarn; }

    // (group, register) of every write (type 2) and every read (type 1) the dome executed.
    std::set<std::pair<int, int>> Executed(int type) const
    {
        std::set<std::pair<int, int>> out;
        for (const auto& r : device.Executed())
            if (Type(r) == type)
                out.insert({r.group, Reg(r)});
        return out;
    }

    CTarnTransfers transfers{image};
};

TEST_F(TarnTransfersTest, ASelectiveUploadWithNothingSelectedSendsOnlyTheFixedFrame)
{
    Offline().CameraOSD = 1;
    Online().CameraOSD = 0;
    Offline().IlluminatorSetup = 0;
    Offline().InputAlarmData[8] = 5;  // an edit that is not selected must survive the read-back
    dome.SetValue(0xA0, 0x2002 + 16 * 8, 9);

    EXPECT_TRUE(transfers.UploadTarnSettings(false, false));

    // Writes: the display off and back on (to the uploaded image's value); the illuminator
    // set-up only when it is selected.
    EXPECT_EQ(Executed(0x02), (std::set<std::pair<int, int>>{{0x20, 0x196}}));
    const auto osd = RequestsTo(0x20, 0x196);
    ASSERT_EQ(osd.size(), 2u);
    EXPECT_EQ(osd[0].message.back(), 0);
    EXPECT_EQ(osd[1].message.back(), 1);
    // Reads: the I/O numbers, then the read-back of the rules (a type-3 dome has no alarm lines
    // to read back).
    for (const auto& [group, reg] : Executed(0x01)) {
        EXPECT_NE(group, 0x40);
        EXPECT_NE(group, 0x60);
        EXPECT_NE(group, 0x80);
        if (group == 0xA0) {
            EXPECT_TRUE(reg == 0x2610 || (reg >= 0x2400 && reg < 0x2400 + 16 * 12)) << std::hex << reg;
        }
    }
    EXPECT_EQ(device.ExecutedCount(0xA0, 0x2610), 1);
    EXPECT_EQ(device.ExecutedCount(0xA0, 0x2401 + 16 * 11), 1);
    // The offline edit that was not uploaded stays; the working pointers are back on the offline image.
    EXPECT_EQ(Offline().InputAlarmData[8], 5);
    EXPECT_EQ(image.CurrentSettings(), &image.SettingsArea(false));
    EXPECT_EQ(image.m_bBulkTransferRunning, 0);
}

TEST_F(TarnTransfersTest, AWriteWithoutItsOwnReplyFails)
{
    // What the dome does with one write of the white balance (register 0x191 of group 0x40).
    struct Case
    {
        const char* what;
        const char* fault;  // injected into the simulated device, or nullptr
        int faultValue;
        int cutReplyTo;     // bytes of the reply left (-1: the whole reply)
        int echoedRegister; // register the reply names (-1: its own)
        bool written;
        RequestOutcome outcome;
    };
    const Case cases[] = {
        {"answered", nullptr, 0, -1, -1, true, RequestOutcome::Ok},
        // A frame garbled on the line is repeated by the link, in time for the write's wait.
        {"reply garbled on the line, repeated by the link", "corrupt-frames", 1, -1, -1, true, RequestOutcome::Ok},
        // A slow dome: the write waits for its own reply as long as a read would.
        {"reply 400 ms late, within the reply limit", "delay-replies", 400, -1, -1, true, RequestOutcome::Ok},
        // No reply of its own: what the dome holds afterwards says it took the write.
        {"reply naming another register", nullptr, 0, -1, 0x192, true, RequestOutcome::Ok},
        {"reply cut to two bytes", nullptr, 0, 2, -1, false, RequestOutcome::Garbled},
        {"no reply at all", "silence-after", 0, -1, -1, false, RequestOutcome::NoReply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.SetResponder([&c, inner = dome.AsResponder()](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
            const bool answered = inner(group, message, length, reply);
            const bool target = group == 0x40 && length >= 3 && message[0] == 0x01 && message[1] == 0x91 && message[2] == 2;
            if (answered && target && c.echoedRegister >= 0 && reply.size() >= 2) {
                reply[0] = BYTE(c.echoedRegister >> 8);
                reply[1] = BYTE(c.echoedRegister);
            }
            if (answered && target && c.cutReplyTo >= 0)
                reply.resize(std::size_t(c.cutReplyTo));
            return answered;
        });
        if (c.fault)
            ASSERT_TRUE(device.InjectFault(c.fault, c.faultValue));
        EXPECT_EQ(adapter.WriteValue(0x191, 0x40, 3), c.written);
        EXPECT_EQ(CAppAdapter::LastOutcome(), c.outcome);
        device.ClearFaults();
        device.SetResponder(dome.AsResponder());
        if (std::strcmp(c.what, "no reply at all") == 0)
            break; // the dome stays silent
        // A late answer still on its way arrives and is dropped before the next case.
        Sleep(1000);
        ASSERT_TRUE(device.WaitUntil([&] { return device.AllAcknowledged(); }));
        session.GetMessageQueue()->Flush(CMessageQueue::KindReply);
        int value = -1;
        EXPECT_TRUE(adapter.ReadRegister(0x191, 0x40, &value));
        EXPECT_EQ(value, 3) << "the dome took the write all the same";
        dome.SetValue(0x40, 0x191, 0);
    }
}

TEST_F(TarnTransfersTest, AStepWhoseWriteGetsAGarbledReplyReportsItsFailure)
{
    // Every write's reply is cut to two bytes.
    device.SetResponder([inner = dome.AsResponder()](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        const bool answered = inner(group, message, length, reply);
        if (answered && length >= 3 && message[2] == 2)
            reply.resize(2);
        return answered;
    });
    Offline().WhiteBalance = 3;
    EXPECT_FALSE(transfers.UploadTarnSettings(true, false));
    const std::vector<CString> posted = TakeLines();
    EXPECT_GT(CountEndingWith(posted, "upload failed."), 0);
    EXPECT_EQ(CountEndingWith(posted, "is uploaded."), 0) << "no write counts as done";
}

TEST_F(TarnTransfersTest, ASilentDomeStopsTheDownloadAtTheSixthFailedRead)
{
    device.InjectFault("silence-after", 0);
    EXPECT_FALSE(transfers.DownloadTarnSettings(true, false, false));
    const std::vector<CString> posted = TakeLines();
    // Five failed reads go on to the next member; the sixth stops the transfer.
    EXPECT_EQ(CountEndingWith(posted, "download failed."), 6);
    EXPECT_EQ(CountEndingWith(posted, "Failed to download device settings!"), 1);
    EXPECT_TRUE(EndsWith(posted.back(), "Failed to download device settings!"));
    CMessageQueue* queue = session.GetMessageQueue();
    EXPECT_FALSE(queue->HasEntries(CMessageQueue::KindReply));
    EXPECT_FALSE(queue->HasEntries(CMessageQueue::KindRequest));
    EXPECT_EQ(image.m_bBulkTransferRunning, 0);
}

TEST_F(TarnTransfersTest, AHolmDomeSetsTheTypesOfItsOwnInputsWithoutAsking)
{
    SetDome(17, "Tn_26DN");
    const int groups[] = {0xA0};
    session.SetServerList(true, groups, 1);
    dome.SetValue(0xA0, 0x2610, 0x0302);  // 3 inputs, 2 outputs
    dome.SetValue(0xA0, 0x2001 + 16 * 3, 11);
    device.ClearRecords();

    EXPECT_TRUE(transfers.DownloadTarnAlarmSettings(true, false, true));

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Online().InputAlarmType[i], i + 1);
        EXPECT_EQ(Offline().InputAlarmType[i], i + 1);
        EXPECT_EQ(device.ExecutedCount(0xA0, 0x2001 + 16 * i), 0) << i;
    }
    EXPECT_EQ(Online().InputAlarmType[3], 11);
    EXPECT_EQ(device.ExecutedCount(0xA0, 0x2001 + 16 * 3), 1);
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(Online().OutputAlarmType[j], j + 1);
        EXPECT_EQ(device.ExecutedCount(0xA0, 0x2201 + 16 * j), 0) << j;
    }
    EXPECT_EQ(device.ExecutedCount(0xA0, 0x2201 + 16 * 2), 1);
}

TEST_F(TarnTransfersTest, ANewBaudRateReconnectsAtThatRate)
{
    Offline().BaudRate = 1;  // 19200
    image.SelectFlags(false)[TarnFlag::BaudRate] = 1;
    EXPECT_TRUE(transfers.UploadTarnSettings(false, false));
    EXPECT_EQ(dome.Value(0x20, 0x1D1), 1);
    EXPECT_EQ(side.Connection().BaudRate(), 19200);
    EXPECT_TRUE(device.WaitUntil([&] { return side.Connection().IsConnected(); }));
}

TEST_F(TarnTransfersTest, ARefusedBaudRateKeepsTheLink)
{
    Offline().BaudRate = 1;
    image.SelectFlags(false)[TarnFlag::BaudRate] = 1;
    dome.RefuseRegister(0x20, 0x1D1);
    EXPECT_FALSE(transfers.UploadTarnSettings(false, false));
    EXPECT_EQ(side.Connection().BaudRate(), 9600);
}

TEST_F(TarnTransfersTest, AWholeConfigurationRoundTrips)
{
    TARN_SETTINGS_STRUCT& b = Offline();
    b.WhiteBalance = 3;
    b.MaxZoomSpeed = 2;
    b.TitleOSD = 1;
    b.SeekroSensitivity = 4;
    b.InputAlarmType[8] = 2;
    b.InputAlarmData[8] = 6;
    b.OutputAlarmData[5] = 3;
    b.AlarmRuleInputs[2] = 0x0F;
    b.AlarmRuleOutputPeriod[2][1] = 7;
    b.AlarmRuleOutputPeriod[2][2] = tarn::kEmptyRulePeriod;
    const TARN_SETTINGS_STRUCT uploaded = b;

    EXPECT_TRUE(transfers.UploadTarnSettings(true, false));
    EXPECT_EQ(dome.Value(0x40, 0x191), 3);
    EXPECT_EQ(dome.Value(0xA0, 0x2404 + 16 * 2), 0x0F);
    EXPECT_EQ(device.ExecutedCount(0xA0, 0x2406 + 16 * 2 + 2), 1);  // the empty entry is only read back
    EXPECT_EQ(Online().AlarmRuleInputs[2], 0x0F);
    EXPECT_EQ(Online().WhiteBalance, 3);

    // Download into a cleared offline image.
    std::memset(&b, 0, sizeof b);
    EXPECT_TRUE(transfers.DownloadTarnSettings(true, false, false));
    EXPECT_EQ(b.WhiteBalance, uploaded.WhiteBalance);
    EXPECT_EQ(b.MaxZoomSpeed, uploaded.MaxZoomSpeed);
    EXPECT_EQ(b.TitleOSD, uploaded.TitleOSD);
    EXPECT_EQ(b.SeekroSensitivity, uploaded.SeekroSensitivity);
    EXPECT_EQ(b.InputAlarmType[8], 2);
    EXPECT_EQ(b.InputAlarmData[8], 6);
    EXPECT_EQ(b.OutputAlarmData[5], 3);
    EXPECT_EQ(b.AlarmRuleInputs[2], 0x0F);
    EXPECT_EQ(b.AlarmRuleOutputPeriod[2][1], 7);
    EXPECT_EQ(b.InputAlarmType[0], 1);  // the fixed inputs get their own number
    EXPECT_EQ(image.m_bLoaded, 1);
    EXPECT_EQ(CountEndingWith(TakeLines(), "failed."), 0);
}

TEST_F(TarnTransfersTest, TheImageDispatchesTarnTransfersToTheBinding)
{
    image.Offline().Header.DeviceType = 3;
    image.SetAllSelectFlags(false);
    EXPECT_TRUE(image.UploadAll(false));
    for (const CString& line : TakeLines())
        EXPECT_FALSE(EndsWith(line, "are not available.")) << line.c_str();
    EXPECT_EQ(device.ExecutedCount(0x20, 0x196), 2);
}

TEST_F(TarnTransfersTest, TheCustomTourMovesOnlyWhenSelected)
{
    session.SetCurrentViewOnline(false);  // the page shows the offline configuration
    TARN_SETTINGS_STRUCT& b = Offline();
    b.CustomTourCount = 3;
    b.CustomTourSlot[0] = 4;
    b.CustomTourSlot[1] = 9;
    b.CustomTourSlot[2] = 2;
    Online().CustomTourCount = 7;

    // Not selected: nothing sent, nothing reported, the device's image unchanged.
    EXPECT_TRUE(transfers.UploadTarnCustomTour(false, false));
    EXPECT_TRUE(device.Executed().empty());
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(Online().CustomTourCount, 7);

    image.SelectFlags(false)[TarnFlag::CustomTour] = 1;
    EXPECT_TRUE(transfers.UploadTarnCustomTour(false, true));
    EXPECT_EQ(dome.CustomTourResets(), 1);
    EXPECT_EQ(dome.CustomTourSlots(), (std::vector<int>{4, 9, 2}));
    EXPECT_EQ(Online().CustomTourCount, 3);
    EXPECT_EQ(CountEndingWith(TakeLines(), "Custom Tour is uploaded."), 1);

    // A download ends at the first empty slot, which it does not report.
    std::memset(b.CustomTourSlot, 0, sizeof b.CustomTourSlot);
    b.CustomTourCount = 0;
    EXPECT_TRUE(transfers.DownloadTarnCustomTour(false, true));
    EXPECT_EQ(b.CustomTourCount, 3);
    EXPECT_EQ(b.CustomTourSlot[1], 9);
    EXPECT_EQ(device.ExecutedCount(0x60, 0x185), 3 + 4);  // three writes, four reads
    EXPECT_EQ(CountEndingWith(TakeLines(), "downloaded."), 3);

    // Unselected, the download leaves the tour alone; a failed read fails it and leaves the order
    // as it was.
    image.SelectFlags(false)[TarnFlag::CustomTour] = 0;
    EXPECT_TRUE(transfers.DownloadTarnCustomTour(false, true));
    EXPECT_EQ(b.CustomTourCount, 3);
    device.InjectFault("silence-after", 0);
    EXPECT_FALSE(transfers.DownloadTarnCustomTour(true, true));
    EXPECT_EQ(b.CustomTourCount, 3);
    EXPECT_EQ(b.CustomTourSlot[0], 4);
    EXPECT_EQ(b.CustomTourSlot[1], 9);
    EXPECT_EQ(b.CustomTourSlot[2], 2);
}

TEST_F(TarnTransfersTest, ListStepsNumberTheirElementsAndStoreTheOnlineBlock)
{
    // A title longer than 20 characters is kept cut in the device's image.
    EXPECT_TRUE(transfers.UploadTarnSceneTitle(4, "Twenty-two characters!"));
    EXPECT_STREQ(Online().SceneTitle[4], "Twenty-two character");
    // One too long for a serial frame (48 message bytes) never reaches the dome: it fails.
    EXPECT_FALSE(transfers.UploadTarnSceneTitle(5, "A title far longer than twenty"));
    // The output period carries the output's number; 16 is an empty entry and is not sent.
    EXPECT_TRUE(transfers.UploadTarnAlarmRuleOutputPeriod(5, 2, 9));
    EXPECT_EQ(Online().AlarmRuleOutputPeriod[5][2], 9);
    EXPECT_TRUE(transfers.UploadTarnAlarmRuleOutputPeriod(5, 3, tarn::kEmptyRulePeriod));
    EXPECT_EQ(device.ExecutedCount(0xA0, 0x2406 + 16 * 5 + 3), 0);
    const std::vector<CString> posted = TakeLines();
    EXPECT_EQ(CountEndingWith(posted, "(5) is uploaded."), 1);
    EXPECT_EQ(CountEndingWith(posted, "(3) is uploaded."), 1);
    // The stored flag is inverted by the dome.
    dome.SetValue(0x60, 0x2007 + 16 * 2, 0);
    int stored = -1;
    EXPECT_TRUE(transfers.DownloadTarnSceneStored(2, &stored));
    EXPECT_EQ(stored, 1);
}

// Each request the dome executed as "group: message bytes", in hexadecimal.
std::vector<std::string> Described(const std::vector<sim::VexolDevice::Request>& requests)
{
    std::vector<std::string> out;
    for (const auto& r : requests) {
        char text[8];
        std::snprintf(text, sizeof text, "%02X:", r.group);
        std::string line = text;
        for (BYTE b : r.message) {
            std::snprintf(text, sizeof text, " %02X", b);
            line += text;
        }
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> Texts(const std::vector<CString>& lines)
{
    std::vector<std::string> out;
    for (CString line : lines) {
        line.TrimRight();
        out.emplace_back(line.c_str());
    }
    return out;
}

TEST_F(TarnTransfersTest, TheStepsOfTheToursSlotsPeriodsAndFlagsSendReportAndStoreTheirElements)
{
    dome.SetCustomTourSlots({4, 9});
    dome.SetTour(0, {sim::Bytes(16, 1), sim::Bytes(16, 2), sim::Bytes(16, 3)});
    dome.SetTour(1, {});
    dome.SetValue(0xA0, 0x2406 + 16 * 5 + 2, 6);
    dome.SetValue(0x60, 0x2007 + 16 * 3, 0);
    dome.SetValue(0x60, 0x3001 + 16 * 2, 1);
    CTarnListTransfers steps(image);
    struct Case
    {
        const char* what;
        std::function<bool(int*)> step;  // a download hands its value out through the pointer
        bool result;
        int value;                         // what the step handed out (-1: nothing)
        std::vector<std::string> requests; // of the step, as Described
        std::vector<std::string> lines;    // the status lines it posted
    };
    const Case cases[] = {
        {"a rule's output period up", [&](int*) { return steps.UploadTarnAlarmRuleOutputPeriod(5, 2, 9); }, true, -1,
         {"A0: 24 58 02 00 09"}, {"Tarn Dome: Output Period(3) is uploaded."}},
        {"an empty output period up", [&](int*) { return steps.UploadTarnAlarmRuleOutputPeriod(5, 3, tarn::kEmptyRulePeriod); },
         true, -1, {}, {}},
        {"a period of no rule up", [&](int*) { return steps.UploadTarnAlarmRuleOutputPeriod(12, 0, 1); }, true, -1, {}, {}},
        {"a period past the outputs up", [&](int*) { return steps.UploadTarnAlarmRuleOutputPeriod(1, 4, 1); }, true, -1, {}, {}},
        {"a period before the outputs up", [&](int*) { return steps.UploadTarnAlarmRuleOutputPeriod(1, -1, 1); }, true, -1, {}, {}},
        {"a rule's output period down", [&](int* v) { return steps.DownloadTarnAlarmRuleOutputPeriod(5, 2, v); }, true, 9,
         {"A0: 24 58 01"}, {"Tarn Dome: Output Period(3) is downloaded."}},
        {"a period past the outputs down", [&](int* v) { return steps.DownloadTarnAlarmRuleOutputPeriod(0, 4, v); }, true, -1,
         {}, {}},
        {"a custom-tour slot up", [&](int*) { return steps.UploadTarnCustomTourSlot(0, 7); }, true, -1,
         {"60: 01 85 02 00 07"}, {"Tarn Dome: Slot(1) is uploaded."}},
        {"a slot with a scene past the scenes up", [&](int*) { return steps.UploadTarnCustomTourSlot(1, 200); }, true, -1,
         {"60: 01 85 02 01 63"}, {"Tarn Dome: Slot(2) is uploaded."}},
        {"a slot past the tour up", [&](int*) { return steps.UploadTarnCustomTourSlot(50, 1); }, true, -1, {}, {}},
        {"a custom-tour slot down", [&](int* v) { return steps.DownloadTarnCustomTourSlot(1, v); }, true, tarn::kScenes,
         {"60: 01 85 01 01 00"}, {"Tarn Dome: Slot(2) is downloaded."}},
        {"an empty custom-tour slot down", [&](int* v) { return steps.DownloadTarnCustomTourSlot(2, v); }, true, 0,
         {"60: 01 85 01 02 00"}, {}},
        {"a slot past the tour down", [&](int* v) { return steps.DownloadTarnCustomTourSlot(-1, v); }, true, -1, {}, {}},
        {"tour A's size down", [&](int* v) { return steps.DownloadTarnTourASize(v); }, true, 3, {"60: 01 61 01"},
         {"Tarn Dome: TourA Size is downloaded."}},
        {"tour B's size down", [&](int* v) { return steps.DownloadTarnTourBSize(v); }, true, 0, {"60: 01 71 01"},
         {"Tarn Dome: TourB Size is downloaded."}},
        {"a preposition's stored flag up", [&](int*) { return steps.UploadTarnSceneStored(3, 1); }, true, -1,
         {"60: 20 37 02 00 00"}, {"Tarn Dome: Scene Stored(4) is uploaded."}},
        {"a preposition's stored flag down", [&](int* v) { return steps.DownloadTarnSceneStored(3, v); }, true, 1,
         {"60: 20 37 01"}, {"Tarn Dome: Scene Stored(4) is downloaded."}},
        {"a sector's blanking up", [&](int*) { return steps.UploadTarnSectorBlanking(2, 0); }, true, -1,
         {"60: 30 21 02 00 00"}, {"Tarn Dome: Blanking(3) is uploaded."}},
        {"a sector's blanking down", [&](int* v) { return steps.DownloadTarnSectorBlanking(2, v); }, true, 0,
         {"60: 30 21 01"}, {"Tarn Dome: Blanking(3) is downloaded."}},
    };
    for (const Case& c : cases) {
        device.ClearRecords();
        TakeLines();
        int value = -1;
        EXPECT_EQ(c.step(&value), c.result) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
        EXPECT_EQ(Described(device.Executed()), c.requests) << c.what;
        EXPECT_EQ(Texts(TakeLines()), c.lines) << c.what;
    }
    // What the uploads keep in the device's image: the value as sent, a scene past the scenes as
    // the last scene.
    EXPECT_EQ(Online().AlarmRuleOutputPeriod[5][2], 9);
    EXPECT_EQ(Online().CustomTourSlot[0], 7);
    EXPECT_EQ(Online().CustomTourSlot[1], tarn::kScenes);
    EXPECT_EQ(Online().SceneStored[3], 1);
    EXPECT_EQ(Online().SectorBlanking[2], 0);
}

} // namespace

namespace {

using tarnrig::TarnDomeRig;

TEST_F(TarnDomeRig, ALateRefusalOfATarnWriteIsReportedAsItsFailure)
{
    CTarnSteps steps(image);
    ASSERT_TRUE(steps.UploadTarnWhiteBalance(3));
    TakeLines();
    // The error reply of the register arrives after the write counted as done.
    EXPECT_TRUE(steps.ReportLateWriteFailure(0x40, 0x191, 0x0102));
    const std::vector<CString> posted = TakeLines();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(EndsWith(posted[0], "White Balance upload failed.")) << posted[0].c_str();
    // Once reported, and never for a register no Tarn step wrote or one read since.
    EXPECT_FALSE(steps.ReportLateWriteFailure(0x40, 0x191, 0x0102));
    EXPECT_FALSE(steps.ReportLateWriteFailure(0x40, 0x192, 0x0102));
    ASSERT_TRUE(steps.UploadTarnWhiteBalance(4));
    int value = 0;
    ASSERT_TRUE(steps.DownloadTarnWhiteBalance(&value));
    EXPECT_FALSE(steps.ReportLateWriteFailure(0x40, 0x191, 0x0102));
}

} // namespace
