// The value tables of the fixed-camera pages: phase lists, switch delay, Rux shutter lists and
// defaults. (The camera identification's bytes are its text row's: tests/pages/engine/TextRowTest.)
#include "pages/fixed/CameraValueTables.h"

#include <gtest/gtest.h>

using namespace camtables;

TEST(CameraValueTables, PhaseListsAndPositions)
{
    // Without odd values the list steps by two degrees, so a position holds twice its number:
    // position 90 reads 180.
    const PhaseList even = BuildPhaseList(false);
    ASSERT_EQ(even.texts.size(), 180u);
    EXPECT_EQ(even.texts[90], CString("180"));
    EXPECT_EQ(PhasePosition(181, false), 90) << "181 shows as 180";
    EXPECT_EQ(PhaseValue(even, 90), 180);
    EXPECT_EQ(PhasePosition(359, false), 179);
    EXPECT_EQ(PhasePosition(-3, false), 0) << "clamped to the list";
    const PhaseList every = BuildPhaseList(true);
    ASSERT_EQ(every.texts.size(), 360u);
    EXPECT_EQ(PhasePosition(181, true), 181);
    EXPECT_EQ(PhaseValue(every, 359), 359);
    // A position one past the end gives 0 instead of reading outside the list.
    EXPECT_EQ(PhaseValue(every, 360), 0);
}

TEST(CameraValueTables, SwitchDelaySkipsThree)
{
    // The index is the list position. No position stands for 3, so from position 3 on the value is
    // the position plus one.
    const int values[10] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10};
    for (int p = 0; p < 10; ++p) {
        EXPECT_EQ(SwitchDelayValue(p), values[p]) << kSwitchDelayTexts[p];
        EXPECT_EQ(SwitchDelayPosition(values[p]), p);
    }
    // Text and stored value differ as well: value 4 sits at position 3, whose text is "5".
    EXPECT_STREQ(kSwitchDelayTexts[SwitchDelayPosition(4)], "5");
}

TEST(CameraValueTables, ShutterListsTextsAndDefaults)
{
    EXPECT_EQ(ShutterList(false, 0).front(), 60);
    EXPECT_EQ(ShutterList(false, 1).front(), 50);
    EXPECT_EQ(ShutterList(false, 7).front(), 50) << "any standard but NTSC is PAL";
    EXPECT_EQ(ShutterList(true, 0), (std::vector<int>{100, 120}));
    // 2815 is a stored code, not a divisor: it stands for 1/100000, while 250 is shown as it is.
    EXPECT_EQ(ShutterIndex(ShutterList(false, 0), 2815), 8);
    EXPECT_EQ(ShutterIndex(ShutterList(true, 1), 250), -1);
    EXPECT_EQ(ShutterText(2815), CString("1/100000"));
    EXPECT_EQ(ShutterText(250), CString("1/250"));
    EXPECT_EQ(ShutterDisplayNumber(2815), 100000);
    struct Case
    {
        // Video 1 is PAL and 0 NTSC. Mode 1 also depends on the camera mode: on PAL, camera mode 1
        // gives 50 and camera mode 2 gives 100.
        int shutterMode, video, cameraMode, value;
    } cases[] = {{0, 1, 1, 50}, {0, 0, 1, 60}, {1, 1, 1, 50}, {1, 1, 2, 100}, {1, 0, 2, 120}, {2, 1, 1, 120}, {2, 0, 1, 100}};
    for (const Case& c : cases) {
        int v = -1;
        EXPECT_TRUE(ShutterDefault(c.shutterMode, c.video, c.cameraMode, v));
        EXPECT_EQ(v, c.value) << c.shutterMode << "/" << c.video << "/" << c.cameraMode;
    }
    int untouched = 7;
    EXPECT_FALSE(ShutterDefault(3, 1, 1, untouched));
    EXPECT_EQ(untouched, 7);
}

TEST(CameraValueTables, ReportTexts)
{
    EXPECT_EQ(SyncTextId(0), 572);
    EXPECT_EQ(SyncTextId(2), 575);
    // The ids do not follow the values' order: 2 gives 575 and 3 gives 574.
    EXPECT_EQ(SyncTextId(3), 574);
    EXPECT_EQ(SyncTextId(9), 0);
    EXPECT_EQ(CableTypeTextId(2), 624);
    EXPECT_EQ(CableTypeTextId(7), 622);
    EXPECT_EQ(CameraIdPositionTextId(2), 555);
    EXPECT_EQ(CameraIdPositionTextId(-1), 556);
}
