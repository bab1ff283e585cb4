// The Calyx exposure pages: the ordinary set's ALC and shutter/gain pages and the Plexa set's ALC
// page, offline against the configuration image and online through the RS-232 transport against
// the simulated Calyx; their rules, lists and report markup.
#include "pages/calyx/CalyxAGCDlg.h"
#include "tests/pages/camplatform/RegisteredPage.h"
#include "tests/pages/calyx/CalyxRigs.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"

#include <cstring>

using namespace pagerig;
using namespace pagetests;
using calyxrig::OfflineCalyx;
using calyxrig::OnlineCalyx;
using Agc = CCalyxAGCDlg;

namespace {

// ---- ALC -----------------------------------------------------------------------------------------------

TEST_F(OfflineCalyx, AlcShowsTheBlockAndEveryChangeIsStoredAndMarked)
{
    Block().ALCLevel = -4;
    Block().PeakAverage = 9;
    Block().ALCSpeed = 2;
    // With the flags cleared, the boxes must start without ticks, and the single flag set at the
    // end can be traced to its own box.
    std::memset(Flags(), 0, CalyxSelect::Last + 1);
    const auto pageMade = MakePage("CCalyxALCDlg", &host, "ALC");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_EXPOSURE_PAGES_376, host));
    EXPECT_EQ(SliderPos(page, IDC_CALYX_ALC_LEVEL), -4);
    EXPECT_EQ(SliderPos(page, IDC_CALYX_PEAK), 9);
    EXPECT_EQ(ListText(page, IDC_CALYX_ALC_SPEED), "Slow");
    // Filling the controls must not count as an edit; the session is marked as modified only by
    // the slider move that follows.
    EXPECT_FALSE(session.IsOfflineModified());
    for (UINT box : {IDC_CALYX_ALC_LEVEL_SELECT, IDC_CALYX_PEAK_SELECT, IDC_CALYX_ALC_SPEED_SELECT}) {
        EXPECT_TRUE(IsShown(page, box));
        EXPECT_EQ(Checked(page, box), 0) << "no flag, no tick";
    }

    MoveSlider(page, IDC_CALYX_ALC_LEVEL, 15);
    EXPECT_EQ(Block().ALCLevel, 15);
    EXPECT_TRUE(session.IsOfflineModified());
    MoveSlider(page, IDC_CALYX_PEAK, -15);
    EXPECT_EQ(Block().PeakAverage, -15);
    ChooseListItem(page, IDC_CALYX_ALC_SPEED, 0);
    EXPECT_EQ(Block().ALCSpeed, 0);
    PressButton(page, IDC_CALYX_ALC_SPEED_SELECT);
    EXPECT_EQ(Flags()[CalyxSelect::ALCSpeed], 1);
    // The level was changed to 15 above, yet its flag is still 0: storing a new value does not
    // tick its Select box, and pressing the speed box sets the speed's flag without touching this
    // one.
    EXPECT_EQ(Flags()[CalyxSelect::ALCLevel], 0);
    SaveShot(Grab(page), "calyx_alc_offline");
}

TEST_F(OfflineCalyx, AlcReportIsTheGoldenMarkup)
{
    Block().ALCLevel = -5;
    Block().PeakAverage = 3;
    Block().ALCSpeed = 1;
    const auto pageMade = MakePage("CCalyxALCDlg", &host, "ALC");
    CSettingsPage& page = *pageMade;
    // The page is not shown in this test, so the report has to come from the block alone and
    // cannot depend on a window or its controls. The level and peak are printed as numbers, and
    // speed 1 as its string 2140.
    EXPECT_EQ(Report(page),
              "$K(2)$n$n$U$r(2341)$al$u$n$T(50, 540, 550)$T(85, 700, 710)"
              "$r(2136)$t-5$n$r(2137)$t3$n$r(2138)$t$r(2140)$n$T(50, 540, 550)");
    Block().ALCSpeed = 7;  // no item stands for it: its number
    EXPECT_NE(Report(page).find("$r(2138)$t7$n"), std::string::npos);
}

TEST_F(OnlineCalyx, AlcLevelMinusFiveGoesToTheCameraAndARefusalWithTheMenuOpenIsReread)
{
    // Register 0x100 holds the level, 0x101 the speed and 0x102 the peak setting. The -2 also
    // checks that a negative value keeps its sign when read from the camera.
    camera.SetValue(0x40, 0x100, 1);
    camera.SetValue(0x40, 0x102, -2);
    camera.SetValue(0x40, 0x101, 2);
    const auto pageMade = MakePage("CCalyxALCDlg", &host, "ALC");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_EXPOSURE_PAGES_376, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(SliderPos(page, IDC_CALYX_ALC_LEVEL), 1);
    EXPECT_EQ(SliderPos(page, IDC_CALYX_PEAK), -2);
    EXPECT_EQ(ListText(page, IDC_CALYX_ALC_SPEED), "Slow");
    // The Select boxes and their caption belong to offline editing, so with a camera connected
    // they are hidden.
    EXPECT_FALSE(IsShown(page, IDC_CALYX_ALC_LEVEL_SELECT));
    EXPECT_FALSE(IsShown(page, kSelectCaptionId));

    MoveSlider(page, IDC_CALYX_ALC_LEVEL, -5);
    // The level travels as a 16-bit word in two's complement: -5 is 65536 - 5 = 65531, or 0xFFFB.
    EXPECT_EQ(WordsWritten(0x40, 0x100), std::vector<int>{0xFFFB});
    EXPECT_EQ(Block().ALCLevel, -5);
    EXPECT_EQ(SliderPos(page, IDC_CALYX_ALC_LEVEL), -5);

    // From here the simulated camera answers a write of the speed with error 33, which the page
    // must turn into the notice about the open menu.
    faults.SetError(0x40, 0x101, 33);
    ClearRecordedMessageDialogs();
    ChooseListItem(page, IDC_CALYX_ALC_SPEED, 0);
    EXPECT_EQ(Block().ALCSpeed, 2) << "the camera did not take it";
    const auto dialogs = RecordedMessageDialogs();
    // Stops the test here if the count is wrong, since the checks below index the first dialog.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].captionId, 829u);
    EXPECT_EQ(dialogs[0].text, LoadStringById(2357)) << "Cannot execute command because OSD menu is open.";
    faults.SetError(0x40, 0x101, 0);
    // After the refusal the list is put right by the reload, which reads the 2 that the camera
    // still holds.
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(ListText(page, IDC_CALYX_ALC_SPEED), "Slow") << "the camera's value again";
    EXPECT_EQ(Block().ALCSpeed, 2);
}

TEST_F(OnlineCalyx, TheOrdinaryAlcPageSetsTheModelFlagsAFirstSeriesViewLeft)
{
    // The pages of a first-series camera were shown before: its flag would make the steps of the
    // settings such a model lacks succeed without sending anything.
    image.m_bindingFlags[CConfigImage::CalyxFirstSeriesFlag] = 1;
    camera.SetValue(0x40, 0x102, 4);
    const auto pageMade = MakePage("CCalyxALCDlg", &host, "ALC");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_EXPOSURE_PAGES_376, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(SliderPos(page, IDC_CALYX_PEAK), 4);
    MoveSlider(page, IDC_CALYX_PEAK, -6);
    // -6 as a 16-bit word is 65536 - 6, or 0xFFFA.
    EXPECT_EQ(WordsWritten(0x40, 0x102), std::vector<int>{0xFFFA});
    // Looks into the simulated camera itself. A step that reported success without sending
    // anything would have left the 4 set above.
    EXPECT_EQ(camera.Value(0x40, 0x102), -6);
}

// ---- Shutter and gain ---------------------------------------------------------------------------------

TEST_F(OfflineCalyx, AgcShutterModesShowTheirGroups)
{
    struct Case
    {
        int shutter;
        bool defaultShown, defaultEnabled, fixedShown, sensEnabled;
    };
    // Only AES (1) leaves both the default shutter and the sensitivity list enabled. FL (2) shows
    // the default shutter but disables it, and Fixed (0) swaps it for the fixed shutter.
    const Case cases[] = {
        {1, true, true, false, true},    // AES
        {2, true, false, false, false},  // FL
        {0, false, false, true, false},  // Fixed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shutter);
        Block().Shutter = c.shutter;
        Block().DefaultShutter = 250;
        Block().FixedShutter = 1000;
        // The gain is the same in each case, so any difference between the cases comes from the
        // shutter rule.
        Block().Gain = 1;
        Agc page(&host, "AGC");
        ASSERT_TRUE(Show(page, Agc::kTemplate, host));
        EXPECT_EQ(IsShown(page, IDC_CALYX_DEFAULT), c.defaultShown);
        EXPECT_EQ(IsShown(page, IDC_CALYX_DEFAULT_CAPTION), c.defaultShown);
        EXPECT_EQ(IsShown(page, IDC_CALYX_DEFAULT_SELECT), c.defaultShown);
        // In the Fixed case the default shutter is hidden, so its enabled state is not checked and
        // the table's false for it has no effect.
        if (c.defaultShown) {
            EXPECT_EQ(IsEnabled(page, IDC_CALYX_DEFAULT), c.defaultEnabled);
            EXPECT_EQ(IsEnabled(page, IDC_CALYX_DEFAULT_SELECT), c.defaultEnabled);
        }
        EXPECT_EQ(IsShown(page, IDC_CALYX_FIXED), c.fixedShown);
        EXPECT_EQ(IsShown(page, IDC_CALYX_FIXED_CAPTION), c.fixedShown);
        EXPECT_EQ(IsShown(page, IDC_CALYX_FIXED_SELECT), c.fixedShown);
        EXPECT_EQ(IsEnabled(page, IDC_CALYX_SENS), c.sensEnabled);
        EXPECT_EQ(IsEnabled(page, IDC_CALYX_SENS_SELECT), c.sensEnabled);
        EXPECT_TRUE(IsShown(page, IDC_CALYX_SELECT_CAPTION));
        if (c.fixedShown) {
            // The fixed shutter in the default shutter's place.
            CRect fixed, place;
            ::GetWindowRect(::GetDlgItem(page.m_hWnd, int(IDC_CALYX_FIXED)), &fixed);
            ::GetWindowRect(::GetDlgItem(page.m_hWnd, int(IDC_CALYX_DEFAULT)), &place);
            // Windows reports a rectangle for a hidden control too, so the hidden default shutter
            // still gives the place to compare with. Both rectangles are in screen coordinates and
            // need no conversion.
            EXPECT_EQ(fixed.top, place.top);
            EXPECT_EQ(fixed.left, place.left);
            EXPECT_EQ(ListText(page, IDC_CALYX_FIXED), "1/1000");
            SaveShot(Grab(page), "calyx_agc_fixed_shutter");
        }
    }

    // Changing the mode offline re-arranges the page at once.
    Block().Shutter = 1;
    // The loop above made a new page for each mode; here one open page goes from AES to Fixed and
    // then to FL, so the groups must be rearranged by the change itself.
    Agc page(&host, "AGC");
    ASSERT_TRUE(Show(page, Agc::kTemplate, host));
    ChooseListItem(page, IDC_CALYX_AGC_SHUTTER, 0);
    EXPECT_EQ(Block().Shutter, 0);
    EXPECT_TRUE(IsShown(page, IDC_CALYX_FIXED));
    EXPECT_FALSE(IsShown(page, IDC_CALYX_DEFAULT));
    ChooseListItem(page, IDC_CALYX_AGC_SHUTTER, 2);
    EXPECT_TRUE(IsShown(page, IDC_CALYX_DEFAULT));
    // For FL the default shutter returns to view but stays disabled, the same state as when a page
    // is opened on a stored 2.
    EXPECT_FALSE(IsEnabled(page, IDC_CALYX_DEFAULT));
    EXPECT_FALSE(IsEnabled(page, IDC_CALYX_SENS));
}

TEST_F(OfflineCalyx, AgcGainFixedPutsTheFixedGainInPlaceAndDisablesLunex)
{
    // Gain 0 is the fixed gain and 1 is AGC. Both gain figures are stored from the start, so
    // either slider has its own value ready when the mode changes.
    Block().Shutter = 1;
    Block().Gain = 0;
    Block().FixedGain = 12;
    Block().MaxGain = 20;
    Agc page(&host, "AGC");
    ASSERT_TRUE(Show(page, Agc::kTemplate, host));
    EXPECT_TRUE(IsShown(page, IDC_CALYX_FIXED_GAIN));
    EXPECT_FALSE(IsShown(page, IDC_CALYX_MAX_GAIN));
    EXPECT_FALSE(IsShown(page, IDC_CALYX_MAX_GAIN_SELECT));
    EXPECT_TRUE(IsShown(page, IDC_CALYX_FIXED_GAIN_SELECT));
    EXPECT_EQ(SliderPos(page, IDC_CALYX_FIXED_GAIN), 12);
    EXPECT_FALSE(IsEnabled(page, IDC_CALYX_AGC_LUNEX));
    EXPECT_TRUE(IsEnabled(page, IDC_CALYX_AGC_LUNEX_SELECT)) << "the rule takes the list alone";
    EXPECT_EQ(Checked(page, IDC_CALYX_GAIN_FIXED), 1);
    EXPECT_EQ(Checked(page, IDC_CALYX_GAIN_AGC), 0);
    CRect fixed, place;
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, int(IDC_CALYX_FIXED_GAIN)), &fixed);
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, int(IDC_CALYX_MAX_GAIN)), &place);
    EXPECT_EQ(fixed.top, place.top);

    PressButton(page, IDC_CALYX_GAIN_AGC);
    EXPECT_EQ(Block().Gain, 1);
    EXPECT_EQ(Checked(page, IDC_CALYX_GAIN_AGC), 1);
    EXPECT_EQ(Checked(page, IDC_CALYX_GAIN_FIXED), 0);
    EXPECT_TRUE(IsShown(page, IDC_CALYX_MAX_GAIN));
    EXPECT_FALSE(IsShown(page, IDC_CALYX_FIXED_GAIN));
    // The maximum gain was hidden until now and still has its stored 20; switching the mode does
    // not carry the 12 of the fixed gain over.
    EXPECT_EQ(SliderPos(page, IDC_CALYX_MAX_GAIN), 20);
    EXPECT_TRUE(IsEnabled(page, IDC_CALYX_AGC_LUNEX));
}

TEST_F(OfflineCalyx, AgcShutterListsFollowTheVideoStandardAndShowAStoredTimeAsStored)
{
    struct Case
    {
        int videoType;
        const char* first;
    };
    // Video type 0 starts the shutter list at 1/60 and type 1 at 1/50. The stored 250 and 10000
    // have an item under either standard, so no extra item upsets the count.
    for (const Case& c : {Case{0, "1/60"}, Case{1, "1/50"}}) {
        SCOPED_TRACE(c.videoType);
        SetOffline("KRM147X", c.videoType);
        Block().Shutter = 1;
        Block().DefaultShutter = 250;
        Block().FixedShutter = 10000;
        Agc page(&host, "AGC");
        ASSERT_TRUE(Show(page, Agc::kTemplate, host));
        EXPECT_EQ(ListCount(page, IDC_CALYX_DEFAULT), Agc::kShutterPositions);
        EXPECT_EQ(ListText(page, IDC_CALYX_DEFAULT), "1/250");
        ChooseListItem(page, IDC_CALYX_DEFAULT, 0);
        EXPECT_EQ(ListText(page, IDC_CALYX_DEFAULT), c.first);
        // A shutter time is stored as the number below the fraction line, not as its list
        // position: position 0 stores 60 or 50, depending on the video standard.
        EXPECT_EQ(Block().DefaultShutter, c.videoType == 0 ? 60 : 50);
        ChooseListItem(page, IDC_CALYX_DEFAULT, 2);
        EXPECT_EQ(Block().DefaultShutter, 120) << "1/120 stores 120";
        EXPECT_EQ(ListText(page, IDC_CALYX_FIXED), "1/10000");
    }

    // A PAL configuration that holds the NTSC 60: shown and reported as its number, never replaced
    // by showing; once another time is chosen, the number's item goes.
    SetOffline("KRM147X", 1);
    Block().Shutter = 1;
    Block().DefaultShutter = 60;
    Agc page(&host, "AGC");
    ASSERT_TRUE(Show(page, Agc::kTemplate, host));
    EXPECT_EQ(ListText(page, IDC_CALYX_DEFAULT), "60 (not a choice)");
    // The stored 60 has no item in this list, so one is added for it. It comes after the regular
    // ones, at index kShutterPositions, which is why that index is chosen below.
    EXPECT_EQ(ListCount(page, IDC_CALYX_DEFAULT), Agc::kShutterPositions + 1);
    EXPECT_EQ(Block().DefaultShutter, 60);
    EXPECT_FALSE(session.IsOfflineModified());
    EXPECT_NE(Report(page).find("$r(2147)$t60$n"), std::string::npos) << Report(page);
    ChooseListItem(page, IDC_CALYX_DEFAULT, Agc::kShutterPositions);
    EXPECT_EQ(Block().DefaultShutter, 60) << "choosing the number's own item changes nothing";
    ChooseListItem(page, IDC_CALYX_DEFAULT, 3);
    EXPECT_EQ(Block().DefaultShutter, 250);
    // The added item is gone once 250 is stored, so the list is back to its regular length.
    EXPECT_EQ(ListCount(page, IDC_CALYX_DEFAULT), Agc::kShutterPositions);
}

TEST_F(OfflineCalyx, AgcSensitivityUpStoresPositionPlusOneAndReportsWhatItShows)
{
    // AES is needed here: the shutter rule enables the sensitivity list in that mode, and the
    // other modes leave its line out of the report.
    Block().Shutter = 1;
    struct Case
    {
        int stored;
        const char* shown;
        const char* line;
    };
    // Item texts follow the stored value, so 5 is "5x", although it stands at position 4. Both 0
    // and 1 read "Off", and 11 lies beyond the last item and is given as a number.
    const Case cases[] = {
        {1, "Off", "$r(2149)$t$r(2150)$n"},
        {0, "Off", "$r(2149)$t$r(2150)$n"},  // the basic models' default: "Off" too, and kept
        {11, "11 (not a choice)", "$r(2149)$t11$n"},  // no item: its number
        {5, "5x", "$r(2149)$t5x$n"},
        {10, "10x", "$r(2149)$t10x$n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Block().SensitivityUp = c.stored;
        Agc page(&host, "AGC");
        ASSERT_TRUE(Show(page, Agc::kTemplate, host));
        EXPECT_EQ(ListText(page, IDC_CALYX_SENS), c.shown);
        EXPECT_NE(Report(page).find(c.line), std::string::npos) << Report(page);
        // A stored 0 is shown through the same item as 1, so this check catches a page that would
        // write the item's value back while being shown.
        EXPECT_EQ(Block().SensitivityUp, c.stored) << "showing changes nothing";
    }
    Agc page(&host, "AGC");
    ASSERT_TRUE(Show(page, Agc::kTemplate, host));
    // The list starts at stored value 1, so position 0 gives 1 and position 9 gives 10. A 0 can be
    // kept but not chosen here.
    ChooseListItem(page, IDC_CALYX_SENS, 0);
    EXPECT_EQ(Block().SensitivityUp, 1) << "Off";
    ChooseListItem(page, IDC_CALYX_SENS, 9);
    EXPECT_EQ(Block().SensitivityUp, 10) << "10x";
}

TEST_F(OfflineCalyx, AgcStateZeroSettingsStayDisabledWhateverTheRulesAndLeaveTheReport)
{
    // In these rows the zero after the first number is the state of the setting, and it marks both
    // settings as unavailable for the model.
    UseModelRows("INSERT INTO TCalyx VALUES ('SensitivityUp', 1, 0, 10, 1);"
                 "INSERT INTO TCalyx VALUES ('DefaultShutter', 50, 0, 10000, 50);");
    Block().Shutter = 1;  // AES: the shutter rule would enable both
    Block().Gain = 1;
    Block().SensitivityUp = 4;
    Block().DefaultShutter = 250;
    // The flag is cleared on purpose: the box is expected to be ticked further down all the same,
    // so for a setting with state 0 the tick does not come from the flag.
    Flags()[CalyxSelect::SensitivityUp] = 0;
    Agc page(&host, "AGC");
    ASSERT_TRUE(Show(page, Agc::kTemplate, host));
    for (UINT id : {IDC_CALYX_SENS, IDC_CALYX_SENS_SELECT, IDC_CALYX_DEFAULT, IDC_CALYX_DEFAULT_SELECT})
        EXPECT_FALSE(IsEnabled(page, id)) << id;
    EXPECT_EQ(Checked(page, IDC_CALYX_SENS_SELECT), 1) << "a dimmed tick";
    EXPECT_TRUE(IsShown(page, IDC_CALYX_SENS));
    // A change of the shutter mode runs the rule again: still disabled.
    ChooseListItem(page, IDC_CALYX_AGC_SHUTTER, 2);
    ChooseListItem(page, IDC_CALYX_AGC_SHUTTER, 1);
    EXPECT_FALSE(IsEnabled(page, IDC_CALYX_SENS));
    EXPECT_FALSE(IsEnabled(page, IDC_CALYX_DEFAULT));
    const std::string report = Report(page);
    EXPECT_EQ(report.find("$r(2149)"), std::string::npos) << report;
    EXPECT_EQ(report.find("$r(2147)"), std::string::npos) << report;
}

TEST_F(OfflineCalyx, AgcLunexIsOptionalAndLeftOutOfTheReportOfAWideDynamicRangeModel)
{
    Block().Shutter = 1;
    Block().Gain = 1;
    Block().Lunex = 1;
    struct Case
    {
        const char* model;
        const char* rows;
        bool shown, reported;
    };
    // Being shown and being reported are separate results. State 0 removes both, while the last
    // model, with wide dynamic range, keeps the controls on the page and loses only the report
    // line.
    const Case cases[] = {
        {"KRM147X", "", true, true},
        {"KRM147X", "INSERT INTO TCalyx VALUES ('Lunex', 2, 1, 2, 0);", true, true},
        {"KRM147X", "INSERT INTO TCalyx VALUES ('Lunex', 2, 0, 2, 0);", false, false},
        {"KRM148X", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.rows);
        UseModelRows(c.rows);
        SetOffline(c.model);
        Agc page(&host, "AGC");
        ASSERT_TRUE(Show(page, Agc::kTemplate, host));
        EXPECT_EQ(IsShown(page, IDC_CALYX_AGC_LUNEX), c.shown);
        EXPECT_EQ(IsShown(page, IDC_CALYX_AGC_LUNEX_CAPTION), c.shown);
        EXPECT_EQ(IsShown(page, IDC_CALYX_AGC_LUNEX_SELECT), c.shown);
        // The searched text is the whole line for Lunex 1, with string 2158 as its wording, so a
        // line with another value would not count as reported.
        EXPECT_EQ(Report(page).find("$r(2156)$t$r(2158)$n") != std::string::npos, c.reported) << Report(page);
    }
}

TEST_F(OfflineCalyx, AgcReportIsTheGoldenMarkup)
{
    struct Case
    {
        int shutter, gain;
        const char* lines;
    };
    // Each shutter mode adds its own lines: AES the default shutter and the sensitivity, Fixed the
    // fixed shutter, FL neither. In the same way gain 1 adds the maximum gain and gain 0 the fixed
    // gain, while the unmatched 3 adds neither and is printed as a number.
    const Case cases[] = {
        {1, 1, "$r(2143)$t$r(2145)$n$r(2147)$t1/250$n$r(2149)$t4x$n$r(2151)$t$r(2152)$n$r(2154)$t20$n"},
        {0, 0, "$r(2143)$t$r(2144)$n$r(2148)$t1/100$n$r(2151)$t$r(2153)$n$r(2155)$t7$n"},
        {2, 3, "$r(2143)$t$r(2146)$n$r(2151)$t3$n"},  // FL, and a gain neither 0 nor 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shutter);
        // Starts each case from an empty block, so nothing left by the previous case can reach the
        // report. All figures are then stored in each case, which proves that a missing line is
        // left out by rule and not for lack of a value.
        Block() = CALYX_SETTINGS_STRUCT{};
        Block().Shutter = c.shutter;
        Block().DefaultShutter = 250;
        Block().FixedShutter = 100;
        Block().SensitivityUp = 4;
        Block().Gain = c.gain;
        Block().MaxGain = 20;
        Block().FixedGain = 7;
        Block().Lunex = 2;
        Agc page(&host, "AGC");
        // The Lunex line closes all three reports, even with the fixed gain, for which the page
        // itself disables the Lunex list.
        EXPECT_EQ(Report(page), std::string("$K(2)$n$n$U$r(2342)$al$u$n$T(50, 540, 550)$T(85, 700, 710)") + c.lines +
                                    "$r(2156)$t$r(2159)$n$T(50, 540, 550)$k");
    }
}

TEST_F(OnlineCalyx, AgcWritesTheShutterModeAndARefusedGainLeavesTheGroupsToTheReload)
{
    // The shutter mode is at 0x110, the default shutter at 0x113, the gain mode at 0x130 and the
    // maximum gain at 0x132. The fixed shutter, written later, is at 0x111.
    camera.SetValue(0x40, 0x110, 1);
    camera.SetValue(0x40, 0x113, 250);
    camera.SetValue(0x40, 0x130, 1);
    camera.SetValue(0x40, 0x132, 18);
    Agc page(&host, "AGC");
    ASSERT_TRUE(Show(page, Agc::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(ListText(page, IDC_CALYX_DEFAULT), "1/250");
    EXPECT_EQ(SliderPos(page, IDC_CALYX_MAX_GAIN), 18);
    EXPECT_FALSE(IsShown(page, IDC_CALYX_SELECT_CAPTION));
    EXPECT_FALSE(IsShown(page, IDC_CALYX_DEFAULT_SELECT));

    ChooseListItem(page, IDC_CALYX_AGC_SHUTTER, 0);
    EXPECT_EQ(WordsWritten(0x40, 0x110), std::vector<int>{0});
    EXPECT_EQ(Block().Shutter, 0);
    // The camera took the new mode, so the groups change at once, without waiting for a reload.
    EXPECT_TRUE(IsShown(page, IDC_CALYX_FIXED));
    EXPECT_FALSE(IsShown(page, IDC_CALYX_FIXED_SELECT)) << "online: no Select column";

    ChooseListItem(page, IDC_CALYX_FIXED, 4);
    // What is sent is the shutter time behind the item, 500, not its position 4.
    EXPECT_EQ(WordsWritten(0x40, 0x111), std::vector<int>{500});

    // The camera refuses Fixed gain: nothing changes until the reload shows the camera's gain.
    faults.SetError(0x40, 0x130, 33);
    PressButton(page, IDC_CALYX_GAIN_FIXED);
    // The block is updated only after the camera has accepted a value, so it still says AGC here.
    EXPECT_EQ(Block().Gain, 1);
    EXPECT_TRUE(IsShown(page, IDC_CALYX_MAX_GAIN)) << "the gain rule does not run after a refusal";
    faults.SetError(0x40, 0x130, 0);
    // The reload reads gain 1, which the camera kept, and thereby takes the tick off the refused
    // button.
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(Checked(page, IDC_CALYX_GAIN_AGC), 1);
    EXPECT_EQ(Checked(page, IDC_CALYX_GAIN_FIXED), 0);
    EXPECT_TRUE(IsShown(page, IDC_CALYX_MAX_GAIN));
    EXPECT_FALSE(IsShown(page, IDC_CALYX_FIXED_GAIN));
}

TEST_F(OnlineCalyx, TheReportOfTheConnectedCameraTestsItsOwnModel)
{
    // The connected camera has no wide dynamic range; the offline configuration is of a model that
    // has: the online report keeps its Lunex line.
    session.Identity(false).model = "KRM148X";
    // In FL mode the shutter times and the sensitivity stay out of the report; Lunex 1 is the
    // value whose line is looked for.
    Block().Shutter = 2;
    Block().Gain = 1;
    Block().Lunex = 1;
    Agc page(&host, "AGC");
    CKLTRichViewWnd view;
    // The report is written into a view of the test's own, and its markup is then searched for the
    // Lunex line. Testing the offline model by mistake would lose that line, as it does offline
    // for the same model.
    page.WriteReport(MakeContext(view));
    EXPECT_NE(Markup(view).find("$r(2156)$t$r(2158)$n"), std::string::npos) << Markup(view);
}

// ---- Plexa ALC ---------------------------------------------------------------------------------------------

TEST_F(OfflineCalyx, PlexaAlcOffersFixedAndFlAndKeepsItsItemForAes)
{
    SetOffline("KRM134X");
    Block().ALCLevel = 2;
    Block().Shutter = 2;
    Block().Gain = 0;
    Block().Lunex = 2;
    const auto pageMade = MakePage("CCalyxPlexaALCDlg", &host, "ALC");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_EXPOSURE_PAGES_386, host));
    // The list has only Fixed and FL, so position 1 stands for the stored value 2. A page that
    // stored positions would write 1, which means AES.
    EXPECT_EQ(ListCount(page, IDC_CALYX_PLEXA_ALC_SHUTTER), 2);
    EXPECT_EQ(ListText(page, IDC_CALYX_PLEXA_ALC_SHUTTER), "FL");
    EXPECT_EQ(Checked(page, IDC_CALYX_GAIN_OFF), 1);
    EXPECT_EQ(Checked(page, IDC_CALYX_GAIN_ON), 0);
    EXPECT_EQ(ListText(page, IDC_CALYX_PLEXA_ALC_LUNEX), "Auto");
    ChooseListItem(page, IDC_CALYX_PLEXA_ALC_SHUTTER, 0);
    EXPECT_EQ(Block().Shutter, 0);
    ChooseListItem(page, IDC_CALYX_PLEXA_ALC_SHUTTER, 1);
    EXPECT_EQ(Block().Shutter, 2) << "the item's value, not its position";
    PressButton(page, IDC_CALYX_GAIN_ON);
    EXPECT_EQ(Block().Gain, 1);
    EXPECT_EQ(Checked(page, IDC_CALYX_GAIN_OFF), 0);
    // Only the flag is checked after this press: Select boxes act on the flags, apart from the
    // value buttons and lists.
    PressButton(page, IDC_CALYX_PLEXA_ALC_LUNEX_SELECT);
    EXPECT_EQ(Flags()[CalyxSelect::Lunex], 1);
    SaveShot(Grab(page), "calyx_plexa_alc_offline");

    // AES, which these models lack: shown and reported as its number.
    Block().Shutter = 1;
    const auto secondMade = MakePage("CCalyxPlexaALCDlg", &host, "ALC");
    CSettingsPage& second = *secondMade;
    ASSERT_TRUE(Show(second, IDD_CALYX_EXPOSURE_PAGES_386, host));
    // The stored AES gets an added item with its number. The report prints the same bare 1, and
    // neither showing nor reporting replaces the stored value.
    EXPECT_EQ(ListText(second, IDC_CALYX_PLEXA_ALC_SHUTTER), "1 (not a choice)");
    EXPECT_NE(Report(second).find("$r(2143)$t1$n"), std::string::npos);
    EXPECT_EQ(Block().Shutter, 1);
}

TEST_F(OfflineCalyx, PlexaAlcReportIsTheGoldenMarkupAndLunexIsOptional)
{
    SetOffline("KRM134X");
    Block().ALCLevel = -15;
    Block().Shutter = 2;
    Block().Gain = 1;
    Block().Lunex = 1;
    {
        const auto pageMade = MakePage("CCalyxPlexaALCDlg", &host, "ALC");
        CSettingsPage& page = *pageMade;
        // This page words its gain pair as plain On, string 859, where the ordinary page names AGC
        // with 2152. It also has no lines for shutter times or gain figures.
        EXPECT_EQ(Report(page), "$K(2)$T(50, 540, 550)$n$n$U$r(2341)$al$u$n$T(50, 540, 550)$T(85, 700, 710)"
                                "$r(2136)$t-15$n$r(2143)$t$r(2146)$n$r(2151)$t$r(859)$n$r(2156)$t$r(2158)$n"
                                "$T(50, 540, 550)");
        Block().Gain = 2;  // no item: its number
        EXPECT_NE(Report(page).find("$r(2151)$t2$n"), std::string::npos);
    }
    // Lunex is still stored as 1 at this point, so its controls and report line disappear because
    // of the state 0 in this row and not because of the value.
    UseModelRows("INSERT INTO TCalyx VALUES ('Lunex', 0, 0, 2, 0);");
    const auto pageMade = MakePage("CCalyxPlexaALCDlg", &host, "ALC");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_EXPOSURE_PAGES_386, host));
    EXPECT_FALSE(IsShown(page, IDC_CALYX_PLEXA_ALC_LUNEX));
    EXPECT_FALSE(IsShown(page, IDC_CALYX_PLEXA_ALC_LUNEX_CAPTION));
    EXPECT_FALSE(IsShown(page, IDC_CALYX_PLEXA_ALC_LUNEX_SELECT));
    EXPECT_EQ(Report(page).find("$r(2156)"), std::string::npos);
}

TEST_F(OnlineCalyx, PlexaAlcWritesAndRereadsTheFirstSeriesCamera)
{
    // The camera has to be of the first series before the page is made; the flag checked below
    // follows from that model.
    SetCamera("KRM134X");
    camera.SetValue(0x40, 0x110, 0);
    camera.SetValue(0x40, 0x130, 1);
    camera.SetValue(0x40, 0x133, 0);
    const auto pageMade = MakePage("CCalyxPlexaALCDlg", &host, "ALC");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_EXPOSURE_PAGES_386, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(ListText(page, IDC_CALYX_PLEXA_ALC_SHUTTER), "Fixed");
    EXPECT_EQ(Checked(page, IDC_CALYX_GAIN_ON), 1);
    EXPECT_EQ(image.m_bindingFlags[CConfigImage::CalyxFirstSeriesFlag], 1) << "the first-series flag of the view";
    ChooseListItem(page, IDC_CALYX_PLEXA_ALC_SHUTTER, 1);
    // Position 1 is sent as 2, the value of FL, just as it is stored offline.
    EXPECT_EQ(WordsWritten(0x40, 0x110), std::vector<int>{2});
    PressButton(page, IDC_CALYX_GAIN_OFF);
    EXPECT_EQ(WordsWritten(0x40, 0x130), std::vector<int>{0});
    EXPECT_EQ(Checked(page, IDC_CALYX_GAIN_ON), 0);
    ChooseListItem(page, IDC_CALYX_PLEXA_ALC_LUNEX, 1);
    EXPECT_EQ(WordsWritten(0x40, 0x133), std::vector<int>{1});
    // After the accepted writes the block agrees with the camera, without another reload in
    // between.
    EXPECT_EQ(Block().Shutter, 2);
    EXPECT_EQ(Block().Gain, 0);
    EXPECT_EQ(Block().Lunex, 1);
}

} // namespace
