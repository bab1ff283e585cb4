// Factory defaults of the Zephra dome block.
#include "ZephraFixture.h"

#include <cstring>

namespace {

using ZephraDefaultsTest = ZephraFixture;

// Runs SetDefaults over and over on one image while the table rows pile up, so the order of the
// steps matters: a row added early is still in the table for every later check.
TEST_F(ZephraDefaultsTest, ShutterFollowsTheOfflineVideoTypeUnlessTheTableSaysOtherwise)
{
    // Type 0 gives 60 and type 1 gives 50; the other two types, 2 and -1, give 0.
    const struct { int videoType; int shutter; } cases[] = {{0, 60}, {1, 50}, {2, 0}, {-1, 0}};
    for (const auto& c : cases) {
        host.offlineVideoType = c.videoType;
        image->SetDefaults(false);
        EXPECT_EQ(offline().Shutter, c.shutter) << c.videoType;
        // The online block takes the offline video type too.
        image->SetDefaults(true);
        EXPECT_EQ(online().Shutter, c.shutter) << c.videoType;
    }
    // A row's default counts even when its State says the setting is absent.
    host.offlineVideoType = 0;
    // With type 0 the built-in value would be 60, so 120 can only come from this row.
    host.Row("Shutter", 120, 0);
    image->SetDefaults(false);
    EXPECT_EQ(offline().Shutter, 120);
    // The plain row was written for NTSC: a PAL configuration keeps its own value until a PAL row
    // is there, and an NTSC row wins over the plain one.
    host.offlineVideoType = 1;
    // The plain row with 120 is still in the table here, so getting 50 shows that it was passed
    // over for type 1.
    image->SetDefaults(false);
    EXPECT_EQ(offline().Shutter, 50);
    host.Row("Shutter_PAL", 48);
    image->SetDefaults(false);
    EXPECT_EQ(offline().Shutter, 48);
    host.offlineVideoType = 0;
    // Three rows now compete for type 0: 120, 48 and 59.
    host.Row("Shutter_NTSC", 59);
    image->SetDefaults(false);
    EXPECT_EQ(offline().Shutter, 59);
}

TEST_F(ZephraDefaultsTest, WithoutAModelTheBuiltInDefaultsStay)
{
    // Every 32-bit field starts as 0x5A5A5A5A, so a field that SetDefaults forgets to write fails
    // its check instead of passing on a leftover zero.
    std::memset(&offline(), 0x5A, sizeof offline());
    // Set beforehand to show that SetDefaults also clears the selection flags, not just the
    // settings.
    image->Offline().Select[5] = 1;
    image->SetDefaults(false);
    const DOME_SETTINGS_STRUCT& b = offline();
    EXPECT_EQ(image->Offline().Select[5], 0);
    const int gotos[4] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.AlarmGoto[i], gotos[i]);
        EXPECT_EQ(b.AlarmOSD[i], 1);
        EXPECT_EQ(b.AlarmInput[i], 0);
        EXPECT_EQ(b.AlarmState[i], 0);
    }
    for (int i = 0; i < dome::kScenes; ++i) {
        // The default title is one space; an empty string would fail here.
        EXPECT_STREQ(b.SceneTitle[i], " ");
        EXPECT_EQ(b.SceneInTour[i], 0);
    }
    for (int i = 0; i < dome::kSectors; ++i) {
        EXPECT_STREQ(b.SectorTitle[i], " ");
        EXPECT_EQ(b.SectorBlanking[i], 0);
    }
    // All these values are compared by a single statement in a loop, so each carries its name to
    // tell a failure apart.
    const struct { const char* name; int actual; int expected; } fields[] = {
        {"WhiteBalance", b.WhiteBalance, 0},   {"GainControl", b.GainControl, 1},   {"MaxGainLevel", b.MaxGainLevel, 6},
        {"Sharpness", b.Sharpness, 6},         {"NightMode", b.NightMode, 2},       {"NightModeThreshold", b.NightModeThreshold, 30},
        {"Stabilization", b.Stabilization, 1}, {"Reserved", b.Reserved, 0},         {"AutoFocus", b.AutoFocus, 2},
        {"AutoIrisLevel", b.AutoIrisLevel, 8}, {"IrisSpeed", b.IrisSpeed, 5},       {"FocusSpeed", b.FocusSpeed, 2},
        {"MaxZoomSpeed", b.MaxZoomSpeed, 1},   {"DigitalZoom", b.DigitalZoom, 1},   {"AutoPanSpeed", b.AutoPanSpeed, 30},
        {"TourPeriod", b.TourPeriod, 2},       {"PTZFixedSpeed", b.PTZFixedSpeed, 4}, {"InactivityPeriod", b.InactivityPeriod, 11},
        {"Swivex", b.Swivex, 1},               {"TrackerCommunication", b.TrackerCommunication, 1},
        {"CameraHeight", b.CameraHeight, 12},  {"TitleOSD", b.TitleOSD, 2},         {"CameraOSD", b.CameraOSD, 1},
        {"OSDBrightness", b.OSDBrightness, 0}, {"AlarmTrigger", b.AlarmTrigger, 0}, {"Password", b.Password, 0},
        {"BaudRate", b.BaudRate, 0},           {"AlarmOutput", b.AlarmOutput, 0},
    };
    for (const auto& f : fields)
        EXPECT_EQ(f.actual, f.expected) << f.name;
}

TEST_F(ZephraDefaultsTest, TableRowsReplaceTheirOwnDefaultsOnly)
{
    host.Row("WhiteBalance", 3);
    // The number in an alarm key counts from 1 and the array index from 0: AlarmTrack2 lands in
    // AlarmTrack[1] and AlarmGoto4 in AlarmGoto[3].
    host.Row("AlarmTrack2", 1);
    host.Row("AlarmGoto4", 40);
    host.Row("AlarmTrigger", 9);
    host.Row("BaudRate", 2);
    // These never take a table default.
    host.Row("OSDBrightness", 7);
    host.Row("Password", 1234);
    host.Row("Address", 5);
    // The view is online while the offline block is being filled, which separates the two:
    // FindModel must get the view's true, not the false passed to SetDefaults.
    host.onlineView = true;
    image->SetDefaults(false);
    const DOME_SETTINGS_STRUCT& b = offline();
    EXPECT_EQ(b.WhiteBalance, 3);
    EXPECT_EQ(b.AlarmTrack[0], 0);
    EXPECT_EQ(b.AlarmTrack[1], 1);
    EXPECT_EQ(b.AlarmTrack[2], 0);
    EXPECT_EQ(b.AlarmGoto[3], 40);
    EXPECT_EQ(b.AlarmGoto[2], 3);
    EXPECT_EQ(b.AlarmTrigger, 9);
    EXPECT_EQ(b.BaudRate, 2);
    EXPECT_EQ(b.OSDBrightness, 0);
    EXPECT_EQ(b.Password, 0);
    EXPECT_EQ(b.Address, 0);
    // The model of the session's current view is bound; the alarm keys carry the input number.
    ASSERT_FALSE(host.findModel.empty());
    EXPECT_TRUE(host.findModel.back());
    // The host records a key before it searches the rows, so keys without a row show up in lookups
    // too.
    for (const char* key : {"AlarmInput1", "AlarmTransmit3", "AlarmOSD4", "AlarmTrackerPeriod", "DisplayPosition"})
        EXPECT_NE(std::find(host.lookups.begin(), host.lookups.end(), key), host.lookups.end()) << key;
    EXPECT_EQ(std::find(host.lookups.begin(), host.lookups.end(), "OSDBrightness"), host.lookups.end());
}

} // namespace
