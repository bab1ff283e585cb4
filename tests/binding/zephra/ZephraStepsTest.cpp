// The Zephra per-setting steps against the simulated dome.
#include "ZephraFixture.h"

#include <algorithm>
#include <cstring>

namespace {

class ZephraStepsTest : public ZephraFixture
{
protected:
    ZephraStepsTest() { startPump(); }
};

TEST_F(ZephraStepsTest, DisabledSettingDoesNothingAndReportsNothing)
{
    host.Row("Tracker", 0, 0);
    int value = 77;
    // State 0 switches the Tracker step off. Both directions still return true, so a caller counts
    // a disabled setting as done, and the download leaves 77 in value because it reads nothing.
    EXPECT_TRUE(CDomeSteps(*image).UploadDomeTracker(1));
    EXPECT_TRUE(CDomeSteps(*image).DownloadDomeTracker(value));
    EXPECT_EQ(value, 77);
    drain();
    EXPECT_TRUE(dome.Requests().empty());
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(online().Tracker, 0);

    // A row with a non-zero State, or no row at all, leaves a step enabled.
    host.Row("Tracker", 0, 1);
    EXPECT_TRUE(CDomeSteps(*image).UploadDomeTracker(1));
    EXPECT_TRUE(CDomeSteps(*image).UploadDomeCameraHeight(9));
    barrier();
    EXPECT_EQ(dome.Value(0x60, 0xA00), 1);
    EXPECT_EQ(dome.Value(0x60, 0xA02), 9);
}

TEST_F(ZephraStepsTest, SceneTitleGoesToItsRegisterAndReportsTheOneBasedIndex)
{
    // Scene index 5 is counted from 0: its title register is 0x2002 + 16 * 5 = 0x2052. The host
    // lookup and the log line use 6, counted from 1.
    ASSERT_TRUE(CDomeSteps(*image).UploadDomeSceneTitle(5, "Main gate"));
    // Waits for the text and not with barrier(), whose own read would add a second entry to the
    // requests counted below.
    ASSERT_TRUE(waitFor([&] { return dome.Text(0x60, 0x2052) == "Main gate"; }));
    drain();
    EXPECT_NE(std::find(host.lookups.begin(), host.lookups.end(), "SceneTitle6"), host.lookups.end());
    const auto requests = dome.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].first, 0x60);
    // Register 0x2052 with its high byte first, 0x02 for a write, then two bytes for each
    // character, the high one first. The 9 characters of the title make 3 + 18 = 21 bytes.
    const std::vector<std::uint8_t> expected = {0x20, 0x52, 0x02, 0, 'M', 0, 'a', 0, 'i', 0, 'n', 0, ' ',
                                                0,    'g',  0,    'a', 0, 't', 0, 'e'};
    EXPECT_EQ(requests[0].second, expected);
    EXPECT_EQ(dome.Text(0x60, 0x2052), "Main gate");
    EXPECT_STREQ(online().SceneTitle[5], "Main gate");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Zephra Dome: Title(6) is uploaded. ");

    // A title longer than the block's field is cut to 16 bytes; the title is the dome's code-page
    // bytes, so "ü" (FC) takes one.
    ASSERT_TRUE(CDomeSteps(*image).UploadDomeSectorTitle(0, "Eingangsbereich S\xFC" "d"));
    // The word has 15 letters and the space fills byte 16, so the rest is dropped. The literal is
    // split after the FC escape because a following d is a hex digit and would be read as part of
    // it.
    EXPECT_STREQ(online().SectorTitle[0], "Eingangsbereich ");
    ASSERT_TRUE(CDomeSteps(*image).UploadDomeSectorTitle(1, "Eingangsbereich\xFC"));
    EXPECT_STREQ(online().SectorTitle[1], "Eingangsbereich\xFC");
    ASSERT_TRUE(waitFor([&] { return dome.Text(0x60, 0x3012) == "Eingangsbereich\xC3\xBC"; }))  // the dome holds "ü"
        << dome.Text(0x60, 0x3012);

    char title[dome::kTitleSize] = {};
    ASSERT_TRUE(CDomeSteps(*image).DownloadDomeSceneTitle(5, title));
    EXPECT_STREQ(title, "Main gate");
    // Out of range: nothing sent, nothing stored.
    dome.ClearRequests();
    int flag = 0;
    // Scenes run from 0 to 98 and sectors from 0 to 15. Unlike a disabled step, an index outside
    // them returns false.
    EXPECT_FALSE(CDomeSteps(*image).UploadDomeSceneTitle(99, "x"));
    EXPECT_FALSE(CDomeSteps(*image).DownloadDomeSectorBlanking(16, flag));
    EXPECT_TRUE(dome.Requests().empty());
}

TEST_F(ZephraStepsTest, ShutterAndAlarmTriggerStepsUseTheAdapterEncodings)
{
    // Shutter 0 has a code of its own, a 3 in 0x110. The online block keeps the setting's value 0,
    // not the code.
    ASSERT_TRUE(CDomeSteps(*image).UploadDomeShutter(0));
    barrier();
    EXPECT_EQ(dome.Writes(0x40, 0x110), std::vector<int>{3});
    EXPECT_EQ(online().Shutter, 0);
    // 5 is binary 0101, one bit per alarm input from bit 0 up: inputs 0 and 2 get 1, inputs 1 and
    // 3 get 0, in registers 16 apart.
    ASSERT_TRUE(CDomeSteps(*image).UploadDomeAlarmTrigger(5));
    barrier();
    EXPECT_EQ(dome.Writes(0xA0, 0x107), std::vector<int>{1});
    EXPECT_EQ(dome.Writes(0xA0, 0x117), std::vector<int>{0});
    EXPECT_EQ(dome.Writes(0xA0, 0x127), std::vector<int>{1});
    EXPECT_EQ(dome.Writes(0xA0, 0x137), std::vector<int>{0});
    EXPECT_EQ(online().AlarmTrigger, 5);
}

TEST_F(ZephraStepsTest, FailedUploadKeepsTheOnlineValueAndReportsTheFailure)
{
    online().BaudRate = 2;
    dome.Refuse(0x20, 0x1D1);
    // A refused upload must not touch the online block, so 2 stays and not 4. The next step uses
    // another register, goes through and stores 17.
    EXPECT_FALSE(CDomeSteps(*image).UploadDomeBaudRate(4));
    EXPECT_EQ(online().BaudRate, 2);
    ASSERT_TRUE(CDomeSteps(*image).UploadDomeAlarmGoto(2, 17));
    EXPECT_EQ(online().AlarmGoto[2], 17);
    drain();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Zephra Dome: Baud Rate upload failed. ");

    // A failed read leaves the caller's value and reports it.
    lines.clear();
    dome.Refuse(0x40, 0x191);
    int value = 42;
    EXPECT_FALSE(CDomeSteps(*image).DownloadDomeWhiteBalance(value));
    EXPECT_EQ(value, 42);
    dome.ClearFaults();
    // With the fault cleared the same step reads the dome's 1, so the 42 above was kept because of
    // the refusal.
    ASSERT_TRUE(CDomeSteps(*image).DownloadDomeWhiteBalance(value));
    EXPECT_EQ(value, 1);
    drain();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Zephra Dome: White Balance download failed. ");
    EXPECT_EQ(lines[1], "Zephra Dome: White Balance is downloaded. ");
}

TEST_F(ZephraStepsTest, ThePasswordNeverShowsInTheStatusLog)
{
    ASSERT_TRUE(CDomeSteps(*image).UploadDomePassword(4711));
    int value = 0;
    ASSERT_TRUE(CDomeSteps(*image).DownloadDomePassword(value));
    EXPECT_EQ(value, 4711);
    dome.Refuse(0x20, 0x160);
    EXPECT_FALSE(CDomeSteps(*image).UploadDomePassword(8150));
    drain();
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("4711"), std::string::npos) << line;
        EXPECT_EQ(line.find("8150"), std::string::npos) << line;
    }
    EXPECT_EQ(lines[2], "Zephra Dome: Password upload failed. ");
}

TEST_F(ZephraStepsTest, FailureNoticeOnlyForAPageStepOnline)
{
    dome.Refuse(0x40, 0x191);
    struct Case { bool onlineView; bool mainDialog; bool bulk; bool dialog; };
    // The first row meets all three conditions for a dialog: online view, main dialog, no bulk
    // transfer. Each further row breaks exactly one of them.
    const Case cases[] = {
        {true, true, false, true},
        {false, true, false, false},
        {true, false, false, false},
        {true, true, true, false},
    };
    for (const Case& c : cases) {
        ClearRecordedMessageDialogs();
        host.onlineView = c.onlineView;
        host.mainDialog = c.mainDialog;
        image->m_bBulkTransferRunning = c.bulk ? 1 : 0;
        EXPECT_FALSE(CDomeSteps(*image).UploadDomeWhiteBalance(3));
        const auto dialogs = RecordedMessageDialogs();
        ASSERT_EQ(dialogs.size(), c.dialog ? 1u : 0u) << c.onlineView << c.mainDialog << c.bulk;
        if (c.dialog) {
            EXPECT_EQ(dialogs[0].captionId, 829u);
            EXPECT_EQ(dialogs[0].text, "Zephra Dome: White Balance upload failed.");
        }
    }
    image->m_bBulkTransferRunning = 0;
}

TEST_F(ZephraStepsTest, TrackerAndAlarmProbesAskTheDome)
{
    EXPECT_TRUE(CDomeSteps(*image).IsDomeTrackerSupported());
    EXPECT_TRUE(CDomeSteps(*image).IsDomeAlarmInputSupported());
    dome.Refuse(0x60, 0xA03);
    dome.Refuse(0xA0, 0x101);
    // The same probes now return false, so a probe asks the dome at each call and keeps no earlier
    // answer.
    EXPECT_FALSE(CDomeSteps(*image).IsDomeTrackerSupported());
    EXPECT_FALSE(CDomeSteps(*image).IsDomeAlarmInputSupported());
}

TEST_F(ZephraStepsTest, AlarmMessagesReachTheOnlineBlockThroughTheImageSink)
{
    CDomeImageEventSink sink(*image);
    bool indicator = false;
    sink.SetAlarmIndicator([&indicator](bool on) { indicator = on; });
    adapter.SetEventSink(&sink);
    // 0x120 is 0x100 + 16 * 2, so the event belongs to input index 2, which the log calls Alarm3.
    // The event of 0x800 sets AlarmOutput and writes no line.
    adapter.OnDeviceMessage(sim::ZephraDome::Event(0x120, 1).data(), 0xA0, 5);
    adapter.OnDeviceMessage(sim::ZephraDome::Event(0x800, 3).data(), 0xA0, 5);
    // The sink is a local object, so the adapter must let go of it before the case ends.
    adapter.SetEventSink(nullptr);
    EXPECT_EQ(online().AlarmState[2], 1);
    EXPECT_EQ(online().AlarmOutput, 3);
    EXPECT_EQ(offline().AlarmState[2], 0);
    EXPECT_TRUE(indicator);
    drain();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Alarm3: On ");
}

} // namespace
