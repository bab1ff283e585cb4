// The Calyx enhance and locking pages (ordinary and Plexa set): the pairs' one wording for page
// and report, the vertical phase by 2 degrees and only while the camera locks to the line, the
// sources each set offers, the report markup; offline and against the simulated Calyx over RS-232.
#include "tests/pages/camplatform/RegisteredPage.h"
#include "tests/pages/calyx/CalyxRigs.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"

#include <cstring>

using namespace pagerig;
using namespace pagetests;
using calyxrig::OfflineCalyx;
using calyxrig::OnlineCalyx;

namespace {

// The tab stops that close a report section. Title also sets them before the value tabs, so a
// golden string carries them both at the head and at the end.
const std::string kLineTabs = "$T(50, 540, 550)";
const std::string kValueTabs = "$T(85, 700, 710)";
// Builds the heading expected of a section from the string number of its title: Title(2344) starts
// with "$n$n$U$r(2344)$al$u$n" and ends with the two tab settings.
std::string Title(int id) { return "$n$n$U$r(" + std::to_string(id) + ")$al$u$n" + kLineTabs + kValueTabs; }

// ---- Enhance ------------------------------------------------------------------------------------------------

TEST_F(OfflineCalyx, EnhanceShowsAndReportsEveryValueTheSameWay)
{
    Block().AutoBlack = 2;  // from a file: neither button's value
    Block().ContourLevel = -4;
    Block().DynamicNoiseReduction = 0;
    Block().DynamicRange = 2;
    const auto pageMade = MakePage("CCalyxEnhanceDlg", &host, "Enhance");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_ENHANCE_LOCKING_PAGES_378, host));
    // A stored 2 must not be rounded to On or Off, so both buttons stay clear while the report
    // below still prints the 2.
    EXPECT_EQ(Checked(page, IDC_CALYX_ENHANCE_AUTO_BLACK_ON), 0);
    EXPECT_EQ(Checked(page, IDC_CALYX_ENHANCE_AUTO_BLACK_OFF), 0);
    EXPECT_EQ(SliderPos(page, IDC_CALYX_SHARPNESS), -4);
    EXPECT_EQ(Checked(page, IDC_CALYX_NOISE_OFF), 1);
    EXPECT_EQ(ListText(page, IDC_CALYX_RANGE), "Medium");
    // Values that have a button or list item are reported by the string number of their wording,
    // such as $r(2192) for noise reduction 0. Slider values and unmatched ones are printed as
    // plain numbers, here -4 and 2.
    EXPECT_EQ(Report(page), "$K(2)" + Title(2344) +
                                "$r(2184)$t2$n$r(2189)$t-4$n$r(2190)$t$r(2192)$n$r(2193)$t$r(2196)$n" + kLineTabs);
    SaveShot(Grab(page), "calyx_enhance_offline");

    PressButton(page, IDC_CALYX_NOISE_AUTO);
    EXPECT_EQ(Block().DynamicNoiseReduction, 1);
    EXPECT_TRUE(session.IsOfflineModified());
    // The block is changed behind the page's back and the page is not reloaded. That the report
    // then gives 7 shows that it reads the stored block and not the list on screen.
    Block().DynamicRange = 7;
    EXPECT_NE(Report(page).find("$r(2193)$t7$n"), std::string::npos) << "a range of no item is its number";
}

TEST_F(OfflineCalyx, PlexaEnhanceIsTwoPairs)
{
    SetOffline("KRM134X");
    Block().BLCMode = 1;
    Block().AutoBlack = 0;
    // Clears the Select flags first, so the 1 expected after the press can come from nothing but
    // that press.
    std::memset(Flags(), 0, CalyxSelect::Last + 1);
    const auto pageMade = MakePage("CCalyxPlexaEnhanceDlg", &host, "Enhance");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_ENHANCE_LOCKING_PAGES_387, host));
    EXPECT_EQ(Checked(page, IDC_CALYX_BLC_ON), 1);
    EXPECT_EQ(Checked(page, IDC_CALYX_PLEXA_ENHANCE_AUTO_BLACK_OFF), 1);
    PressButton(page, IDC_CALYX_PLEXA_ENHANCE_AUTO_BLACK_ON);
    EXPECT_EQ(Block().AutoBlack, 1);
    PressButton(page, IDC_CALYX_BLC_SELECT);
    EXPECT_EQ(Flags()[CalyxSelect::BLCMode], 1);
    // Both settings are 1 by now, auto black through the button pressed above, and both pairs
    // report On with the same string 859.
    EXPECT_EQ(Report(page), "$K(2)" + Title(2344) + "$r(2210)$t$r(859)$n$r(2184)$t$r(859)$n" + kLineTabs);
}

TEST_F(OnlineCalyx, EnhanceWritesWithTheLiveModeAndReadsBack)
{
    // The camera is given its values before the page is shown. As the checks after the reload
    // prove, 0x160 holds auto black and 0x210 the dynamic range, whose 3 is "High".
    camera.SetValue(0x40, 0x160, 1);
    camera.SetValue(0x40, 0x210, 3);
    const auto pageMade = MakePage("CCalyxEnhanceDlg", &host, "Enhance");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_ENHANCE_LOCKING_PAGES_378, host));
    // The test fires the reload timer itself instead of waiting for it; the page takes over the
    // camera's values in that reload.
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(Checked(page, IDC_CALYX_ENHANCE_AUTO_BLACK_ON), 1);
    EXPECT_EQ(ListText(page, IDC_CALYX_RANGE), "High");
    PressButton(page, IDC_CALYX_ENHANCE_AUTO_BLACK_OFF);
    // The whole list of written words is compared, so a missing write, a repeated one, or one sent
    // merely by showing the page would fail here.
    EXPECT_EQ(WordsWritten(0x40, 0x160), std::vector<int>{0});
    EXPECT_EQ(Block().AutoBlack, 0);
    EXPECT_FALSE(IsShown(page, IDC_CALYX_ENHANCE_AUTO_BLACK_SELECT));
}

// ---- Locking ------------------------------------------------------------------------------------------------

TEST_F(OfflineCalyx, LockingPhaseStepsByTwoDegreesAndFollowsTheSource)
{
    Block().Synchronization = 0;
    Block().VerticalPhase = 100;
    std::memset(Flags(), 0, CalyxSelect::Last + 1);
    const auto pageMade = MakePage("CCalyxLockingDlg", &host, "Locking");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_ENHANCE_LOCKING_PAGES_385, host));
    // The slider counts steps of two degrees while its text and the block hold degrees: 100
    // degrees is position 50, and position 179 further down stores 358.
    EXPECT_EQ(SliderPos(page, IDC_CALYX_LOCKING_PHASE), 50);
    EXPECT_EQ(SliderText(page, IDC_CALYX_LOCKING_PHASE), "100");
    EXPECT_TRUE(SliderEnabled(page, IDC_CALYX_LOCKING_PHASE));
    EXPECT_EQ(ListCount(page, IDC_CALYX_LOCKING_SYNC), 4) << "Genlock and HV Lock outside the first series";

    MoveSlider(page, IDC_CALYX_LOCKING_PHASE, 179);
    EXPECT_EQ(Block().VerticalPhase, 358);
    EXPECT_TRUE(session.IsOfflineModified());
    PressButton(page, IDC_CALYX_LOCKING_PHASE_SELECT);
    EXPECT_EQ(Flags()[CalyxSelect::VerticalPhase], 1);

    struct Case
    {
        int position, stored;
        bool phase;
        const char* reported;
    };
    // The page starts on source 0, so beginning with 1 makes the first choice a real change, and
    // ending with 0 proves that the phase is enabled again. The reported strings do not run in the
    // order of the stored values: 2 is 2242 and 3 is 2241.
    const Case cases[] = {{1, 1, false, "2240"}, {2, 2, false, "2242"}, {3, 3, false, "2241"}, {0, 0, true, "2239"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        ChooseListItem(page, IDC_CALYX_LOCKING_SYNC, c.position);
        EXPECT_EQ(Block().Synchronization, c.stored);
        EXPECT_EQ(SliderEnabled(page, IDC_CALYX_LOCKING_PHASE), c.phase);
        EXPECT_EQ(IsEnabled(page, IDC_CALYX_LOCKING_PHASE_SELECT), c.phase);
        EXPECT_TRUE(IsShown(page, IDC_CALYX_LOCKING_PHASE_SELECT)) << "offline the boxes show whatever the source";
        // The 358 stored by the slider move above survives the three sources that disable the
        // phase. It is left out of their reports and comes back with source 0.
        const std::string phaseLine = c.phase ? "$r(2243)$t358$n" : "";
        EXPECT_EQ(Report(page), Title(2350) + "$r(2238)$t$r(" + c.reported + ")$n" + phaseLine + kLineTabs);
        if (c.position == 1)
            SaveShot(Grab(page), "calyx_locking_internal");
    }
}

TEST_F(OfflineCalyx, LockingPhaseTheModelLacksStaysDisabledOnLineLock)
{
    // The zero after the setting's first number is the state that marks it as missing from the
    // model. It has to win over source 0, which by itself would enable the slider and add the
    // phase line to the report.
    UseModelRows("INSERT INTO TCalyx VALUES ('VerticalPhase', 0, 0, 358, 0);");
    Block().Synchronization = 0;
    const auto pageMade = MakePage("CCalyxLockingDlg", &host, "Locking");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_ENHANCE_LOCKING_PAGES_385, host));
    EXPECT_TRUE(IsShown(page, IDC_CALYX_LOCKING_PHASE));
    EXPECT_FALSE(SliderEnabled(page, IDC_CALYX_LOCKING_PHASE));
    EXPECT_EQ(Report(page).find("$r(2243)"), std::string::npos);
}

TEST_F(OfflineCalyx, PlexaLockingOpensTheInstallerOptionsAndOffersTheSourcesOfItsModel)
{
    SetOffline("KRM134X");
    Block().Synchronization = 3;  // not a first-series source: shown and reported as its number, no phase line
    Block().VerticalPhase = 20;
    const auto pageMade = MakePage("CCalyxPlexaLockingDlg", &host, "Locking");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_ENHANCE_LOCKING_PAGES_390, host));
    // Two sources remain without Genlock and HV Lock, and the unmatched 3 gets an item of its own,
    // which makes three.
    EXPECT_EQ(ListCount(page, IDC_CALYX_PLEXA_LOCKING_SYNC), 3);
    EXPECT_FALSE(SliderEnabled(page, IDC_CALYX_PLEXA_LOCKING_PHASE));
    const std::string group = "$K(2)$T(15, 540, 550)$B$-(2)$r(2348)$b$al$n" + kLineTabs;
    EXPECT_EQ(Report(page), group + Title(2350) + "$r(2238)$t3$n" + kLineTabs);
    // Source 0 brings the phase line with its 20 degrees into the report. Passing false drops the
    // bold group heading with string 2348, but the tab settings around it stay.
    Block().Synchronization = 0;
    EXPECT_EQ(Report(page, false), "$K(2)$T(15, 540, 550)" + kLineTabs + Title(2350) +
                                       "$r(2238)$t$r(2239)$n$r(2243)$t20$n" + kLineTabs);

    // Outside the first series the page offers and reports Genlock and HV Lock.
    SetOffline("KRM147X");
    Block().Synchronization = 2;
    // A second page is made after the model has changed, so that its list is filled for that
    // model. The stored 2 is one of its four sources, so no extra item is added.
    const auto otherMade = MakePage("CCalyxPlexaLockingDlg", &host, "Locking");
    CSettingsPage& other = *otherMade;
    ASSERT_TRUE(Show(other, IDD_CALYX_ENHANCE_LOCKING_PAGES_390, host));
    EXPECT_EQ(ListCount(other, IDC_CALYX_PLEXA_LOCKING_SYNC), 4);
    EXPECT_EQ(ListText(other, IDC_CALYX_PLEXA_LOCKING_SYNC), "Genlock");
    EXPECT_NE(Report(other).find("$r(2238)$t$r(2242)$n"), std::string::npos);
}

TEST_F(OnlineCalyx, LockingInternalWritesTheSourceAndDisablesThePhase)
{
    camera.SetValue(0x40, 0x1A0, 0);
    // The camera holds the phase in degrees, not in slider steps: 40 is shown as "40", and
    // position 30 is later written as 60.
    camera.SetValue(0x40, 0x1A1, 40);
    const auto pageMade = MakePage("CCalyxLockingDlg", &host, "Locking");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_ENHANCE_LOCKING_PAGES_385, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(SliderText(page, IDC_CALYX_LOCKING_PHASE), "40");
    EXPECT_TRUE(SliderEnabled(page, IDC_CALYX_LOCKING_PHASE));

    ChooseListItem(page, IDC_CALYX_LOCKING_SYNC, 1);
    EXPECT_EQ(WordsWritten(0x40, 0x1A0), std::vector<int>{1});
    EXPECT_EQ(Block().Synchronization, 1);
    EXPECT_FALSE(SliderEnabled(page, IDC_CALYX_LOCKING_PHASE));

    // The source must return to 0 before the slider is moved, because the internal source chosen
    // above has disabled it.
    ChooseListItem(page, IDC_CALYX_LOCKING_SYNC, 0);
    MoveSlider(page, IDC_CALYX_LOCKING_PHASE, 30);
    EXPECT_EQ(WordsWritten(0x40, 0x1A1), std::vector<int>{60});

    // A phase the camera refuses while not synchronised (error 32): its notice, the old value kept.
    faults.SetError(0x40, 0x1A1, 32);
    // Empties the record of message boxes so that the single one expected below belongs to this
    // refusal.
    ClearRecordedMessageDialogs();
    MoveSlider(page, IDC_CALYX_LOCKING_PHASE, 10);
    // Position 10 would have stored 20 degrees; the block keeps the 60 that the camera accepted
    // before.
    EXPECT_EQ(Block().VerticalPhase, 60);
    const auto dialogs = RecordedMessageDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, LoadStringById(2358));
}

} // namespace
