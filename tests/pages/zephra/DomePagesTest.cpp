// The Zephra dome's camera pages 1 and 2 and lens page 2: offline against the configuration
// image, online through the RS-232 transport against the simulated dome; the report markup of each
// page; the dome policy's page index.
#include "pages/zephra/DomePages.h"
#include "pages/zephra/DomePolicy.h"
#include "tests/pages/camplatform/RegisteredPage.h"
#include "tests/pages/zephra/DomeOnlineRig.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"

#include <cstring>

using namespace pagerig;
using pagetests::Checked;
using pagetests::ListText;

namespace {

// The offline Zephra configuration: model "ZD1" of product "Dome", its rows in table TCam.
class OfflineDome : public OfflineRig
{
protected:
    // The base rig is set up before Use touches the image and session. Use("") then gives the
    // model no rows in TCam, so a test that wants one passes it in a further call to Use.
    void SetUp() override
    {
        OfflineRig::SetUp();
        Use("");
    }
    // Puts the Model row in front of the caller's SQL so both run as one text, then selects model
    // "ZD1" offline. The default videoType of 1 is the PAL case in the shutter tests, where
    // position 7 is 1/50; 0 is NTSC with 1/60.
    void Use(const char* rows, int videoType = 1)
    {
        // The joined string is a temporary that lives until the end of this full statement, so the
        // pointer from c_str() stays valid for the whole call but must not be kept beyond it.
        UseModelRows((std::string("INSERT INTO Model VALUES ('zd', 'Dome', 'ZD1', '', 'TCam', 0, 1);") + rows).c_str());
        SetOffline(1, "ZD1", videoType);
    }
    // Returns a reference into the image's offline block, not a copy: what a test assigns here is
    // what the page shows, and a later read sees what the page stored. The online tests use
    // DomeBlock(true) instead.
    DOME_SETTINGS_STRUCT& block() { return image.DomeBlock(false); }
    // One byte for every dome element, indexed by the dome::El constants, with 1 for a ticked
    // Select box and 0 for a clear one.
    BYTE* select() { return image.SelectFlags(false); }
    // Writes the page into a fresh view on each call, so the markup of two reports in one test
    // does not run together. The page need not have been shown first; several tests report
    // straight from the block.
    std::string report(CSettingsPage& page, bool headings = true)
    {
        CKLTRichViewWnd view;
        page.WriteReport(MakeContext(view, headings));
        return Markup(view);
    }
};

// ---- The policy -----------------------------------------------------------------------------------

TEST(DomePolicy, IndexOfAPageNameIsKeptWithinTheFamily)
{
    struct Case
    {
        const char* name;
        int count;
        int index;
    };
    // A name's number N gives index N - 1, held within 0 to count - 1. "Input 3" of 4 gives 2,
    // "Input 5" gives 3 and "Input -2" gives 0. A missing or unreadable number gives 0, a number
    // too long for an int gives the last index, and a count of 0 still gives 0, not -1.
    const Case cases[] = {
        {"Input 1", 4, 0},        {"Input 3", 4, 2},       {"Input 4", 4, 3},
        {"Input 5", 4, 3},        {"Input 0", 4, 0},       {"Input -2", 4, 0},
        {"Input", 4, 0},          {"Input x", 4, 0},       {"Input 99999999999999999999", 4, 3},
        {"AlarmRule 12", 12, 11}, {"AlarmRule 13", 12, 11}, {"Camera Setting Group 2", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageIndexOfName(c.name, c.count), c.index) << c.name << " of " << c.count;
    // The alarm input policy clamps to its own family size, while the plain dome policy answers 0
    // even for "Input 3", which a family of four would place at 2.
    EXPECT_EQ(CDomePolicy::AlarmInputs().IndexOfName("Input 9"), dome::kAlarmInputs - 1);
    EXPECT_EQ(CDomePolicy::Instance().IndexOfName("Input 3"), 0);
}

// ---- Camera page 1 --------------------------------------------------------------------------------

TEST_F(OfflineDome, Camera1ShowsTheBlockAndAListChangeMarksTheConfiguration)
{
    block().WhiteBalance = 2;
    block().GainControl = 0;
    block().MaxGainLevel = 4;
    block().Sharpness = 9;
    block().SyncMode = 1;
    block().LineLockDelay = 300;
    // This has to be a copy. A reference would compare the block with itself below and could not
    // reveal a change made by showing the page.
    const DOME_SETTINGS_STRUCT before = block();
    const auto pageMade = MakePage("CDomeCamera1Dlg", &host, "Camera Setting Group 1");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_DOME_PAGES_152, host));
    EXPECT_EQ(ListText(page, IDC_ZEPHRA_WHITE_BALANCE), "Outdoor");
    EXPECT_EQ(Checked(page, IDC_ZEPHRA_GAIN_OFF), 1);
    EXPECT_EQ(Checked(page, IDC_ZEPHRA_GAIN_ON), 0);
    EXPECT_EQ(SliderPos(page, IDC_ZEPHRA_MAX_GAIN), 4);
    EXPECT_EQ(SliderPos(page, IDC_ZEPHRA_DELAY), 300);
    EXPECT_EQ(ListText(page, IDC_ZEPHRA_SYNC), "Internal");
    EXPECT_TRUE(IsShown(page, IDC_ZEPHRA_WHITE_BALANCE_SELECT));
    // Checked before the first edit, because the choice made below sets the mark and would hide
    // one set by merely showing the page.
    EXPECT_FALSE(session.IsOfflineModified()) << "showing changes nothing";
    EXPECT_EQ(std::memcmp(&before, &block(), sizeof before), 0);

    // For white balance the list position equals the stored value: position 2 read "Outdoor" for
    // the stored 2, and choosing position 4 stores 4.
    ChooseListItem(page, IDC_ZEPHRA_WHITE_BALANCE, 4);
    EXPECT_EQ(block().WhiteBalance, 4);
    EXPECT_TRUE(session.IsOfflineModified());
    PressButton(page, IDC_ZEPHRA_GAIN_ON);
    EXPECT_EQ(block().GainControl, 1);
    MoveSlider(page, IDC_ZEPHRA_SHARPNESS, 16);
    EXPECT_EQ(block().Sharpness, 16);
    ChooseListItem(page, IDC_ZEPHRA_SYNC, 0);
    EXPECT_EQ(block().SyncMode, 0) << "Line Lock is the first item and stands for 0";
    SaveShot(Grab(page), "dome_camera1_offline");
}

TEST_F(OfflineDome, ASelectTickSetsItsOwnFlagOnly)
{
    struct Case
    {
        UINT box;
        int flag;
    };
    const Case cases[] = {
        {IDC_ZEPHRA_WHITE_BALANCE_SELECT, dome::ElWhiteBalance}, {IDC_ZEPHRA_GAIN_SELECT, dome::ElGainControl},
        {IDC_ZEPHRA_MAX_GAIN_SELECT, dome::ElMaxGainLevel},      {IDC_ZEPHRA_SHARPNESS_SELECT, dome::ElSharpness},
        {IDC_ZEPHRA_SYNC_SELECT, dome::ElSyncMode},             {IDC_ZEPHRA_DELAY_SELECT, dome::ElLineLockDelay},
    };
    for (const Case& c : cases) {
        // Flags and the modified mark are cleared for every case, so what is found after the press
        // comes from this box and not from the case before it.
        std::memset(select(), 0, dome::ElementCount);
        session.SetOfflineModified(false);
        const auto pageMade = MakePage("CDomeCamera1Dlg", &host, "Camera Setting Group 1");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_DOME_PAGES_152, host));
        PressButton(page, c.box);
        // Walks over every element, not just the expected one, so a box tied to the wrong flag
        // fails twice: once for the flag it missed and once for the one it set.
        for (int i = 0; i < dome::ElementCount; ++i)
            EXPECT_EQ(select()[i], i == c.flag ? 1 : 0) << "box " << c.box << ", flag " << i;
        EXPECT_TRUE(session.IsOfflineModified());
        // The box is a toggle, so a second press has to take the flag back to 0.
        PressButton(page, c.box);
        EXPECT_EQ(select()[c.flag], 0);
    }
}

TEST_F(OfflineDome, SelectAllAndDeselectAllShowOnEveryBox)
{
    const UINT boxes[] = {IDC_ZEPHRA_SHUTTER_SELECT, IDC_ZEPHRA_NIGHT_MODE_SELECT,
                          IDC_ZEPHRA_THRESHOLD_SELECT, IDC_ZEPHRA_COLOR_SELECT,
                          IDC_ZEPHRA_STABILIZATION_SELECT, IDC_ZEPHRA_BACKLIGHT_SELECT};
    // Setting comes before clearing, so the second pass sees flags go from 1 to 0 instead of
    // finding them clear from the start. A new page is made in each pass, so its boxes are filled
    // from the flags when it is shown.
    for (bool all : {true, false}) {
        image.SetAllSelectFlags(all);
        CDomeCamera2Dlg page(&host, "Camera Setting Group 2");
        ASSERT_TRUE(Show(page, CDomeCamera2Dlg::kTemplate, host));
        for (UINT box : boxes)
            EXPECT_EQ(Checked(page, box), all ? 1 : 0) << box;
    }
}

TEST_F(OfflineDome, ASettingWithStateZeroIsGreyedAndUnreported)
{
    // The third value of a row is the state: 0 greys the sharpness controls, 1 leaves the gain
    // slider enabled. The 8 in the MaxGainLevel row is the model's maximum, which the slider check
    // at the end shows has no effect on the range.
    Use("INSERT INTO TCam VALUES ('Sharpness', 8, 0, 16, 1); INSERT INTO TCam VALUES ('MaxGainLevel', 2, 1, 8, 1);");
    // The flag is ticked on purpose: a set flag must not keep the Select box of a greyed setting
    // enabled.
    select()[dome::ElSharpness] = 1;
    block().MaxGainLevel = 6;
    const auto pageMade = MakePage("CDomeCamera1Dlg", &host, "Camera Setting Group 1");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_DOME_PAGES_152, host));
    EXPECT_FALSE(IsEnabled(page, IDC_ZEPHRA_SHARPNESS));
    EXPECT_FALSE(IsEnabled(page, IDC_ZEPHRA_SHARPNESS_SELECT));
    EXPECT_TRUE(IsEnabled(page, IDC_ZEPHRA_MAX_GAIN));
    // 219 is the sharpness caption in the report, so not finding it means the whole line is left
    // out, not merely its value.
    EXPECT_EQ(report(page).find("$r(219)"), std::string::npos);
    // The slider's range is the page's own, whatever maximum the model's row gives.
    MoveSlider(page, IDC_ZEPHRA_MAX_GAIN, 8);
    // A request for 8 ends at 6, the top of the page's own range.
    EXPECT_EQ(SliderPos(page, IDC_ZEPHRA_MAX_GAIN), 6);
}

TEST_F(OfflineDome, Camera1ReportOpensTheCameraGroup)
{
    // Zeroes the whole block first, so the exact markup compared below does not depend on values
    // left by the rig.
    block() = DOME_SETTINGS_STRUCT{};
    block().WhiteBalance = 9;  // no such choice: its number
    block().GainControl = 3;   // no such choice either
    block().MaxGainLevel = 5;
    block().Sharpness = 12;
    block().SyncMode = 7;      // no such choice
    block().LineLockDelay = 120;
    const auto pageMade = MakePage("CDomeCamera1Dlg", &host, "Camera Setting Group 1");
    CSettingsPage& page = *pageMade;
    // Each line is a caption id, a tab and a value. A value with no matching choice is printed as
    // its bare number, so white balance 9 becomes "$r(211)$t9$n" instead of being dropped or
    // replaced by a default.
    const std::string lines = "$r(211)$t9$n$r(217)$t3$n$r(218)$t5$n$r(219)$t12$n$r(220)$t7$n"
                              "$r(223)$t120$n";
    EXPECT_EQ(report(page), "$K(2)$T(15, 540, 550)$B$-(2)$r(101)$b$al$n$T(50, 540, 550)$n$n$U$r(102)$al$u$n"
                            "$T(50, 540, 550)$T(85, 700, 710)" + lines + "$T(50, 540, 550)$k");
    // Without headings only the run from "$B" to the "$n" after caption 101 disappears. The group
    // title 102, the tab stops and the setting lines stay the same.
    EXPECT_EQ(report(page, false), "$K(2)$T(15, 540, 550)$T(50, 540, 550)$n$n$U$r(102)$al$u$n"
                                   "$T(50, 540, 550)$T(85, 700, 710)" + lines + "$T(50, 540, 550)$k");
}

// ---- Camera page 2 --------------------------------------------------------------------------------

TEST_F(OfflineDome, ShutterPositionSevenFollowsTheVideoStandard)
{
    struct Case
    {
        int videoType;
        const char* text;
        int value;
    };
    for (const Case& c : {Case{1, "1/50", 50}, Case{0, "1/60", 60}}) {
        // The video standard is set before the page is made, since it decides what position 7
        // stands for: 50 with type 1, 60 with type 0.
        SetOffline(1, "ZD1", c.videoType);
        block().Shutter = 0;
        CDomeCamera2Dlg page(&host, "Camera Setting Group 2");
        ASSERT_TRUE(Show(page, CDomeCamera2Dlg::kTemplate, host));
        EXPECT_EQ(ListText(page, IDC_ZEPHRA_SHUTTER), "Auto");
        // With a stored value that is in the table, the list holds exactly the table's positions
        // and no extra entry.
        EXPECT_EQ(pagetests::ListCount(page, IDC_ZEPHRA_SHUTTER), CDomeCamera2Dlg::kShutterPositions);
        ChooseListItem(page, IDC_ZEPHRA_SHUTTER, 7);
        EXPECT_EQ(ListText(page, IDC_ZEPHRA_SHUTTER), c.text);
        EXPECT_EQ(block().Shutter, c.value);
        // The report has to use the same text as the list, so a stored 50 is written as "1/50" and
        // not as a bare number.
        EXPECT_NE(report(page).find(std::string("$r(224)$t") + c.text + "$n"), std::string::npos);
        ChooseListItem(page, IDC_ZEPHRA_SHUTTER, 0);
        EXPECT_EQ(block().Shutter, 0) << "Auto stores 0";
    }
}

TEST_F(OfflineDome, AShutterOfTheOtherStandardIsShownAndReportedAsItsNumber)
{
    // SetUp selected video type 1, whose position 7 is 50, so 60 matches no entry in the table.
    // The page has to keep it instead of moving it to the nearest choice.
    block().Shutter = 60;  // an NTSC value on a PAL configuration
    block().BackLightComp = 0;
    CDomeCamera2Dlg page(&host, "Camera Setting Group 2");
    ASSERT_TRUE(Show(page, CDomeCamera2Dlg::kTemplate, host));
    EXPECT_EQ(ListText(page, IDC_ZEPHRA_SHUTTER), "60 (not a choice)");
    EXPECT_NE(report(page).find("$r(224)$t60$n"), std::string::npos);
    EXPECT_EQ(block().Shutter, 60);
    EXPECT_FALSE(session.IsOfflineModified()) << "showing the page leaves the configuration unmodified";
    SaveShot(Grab(page), "dome_camera2_offline_stored_ntsc_shutter");
    // Once the user picks a shutter of the table, that one holds.
    ChooseListItem(page, IDC_ZEPHRA_SHUTTER, 9);
    // Position 9 stores 100, and since that is a proper choice the report goes back from the bare
    // number to the "1/100" form.
    EXPECT_EQ(block().Shutter, 100);
    EXPECT_NE(report(page).find("$r(224)$t1/100$n"), std::string::npos);
}

TEST_F(OfflineDome, BacklightOnMovesTheShutterToPositionSeven)
{
    struct Case
    {
        int videoType;
        int shutterBefore;
        const char* button;
        int shutterAfter;
    };
    // Turning backlight compensation on forces the shutter to position 7 whatever it was, so 1000
    // becomes 50 on PAL. Turning it off leaves the shutter alone, so 1000 stays 1000.
    const Case cases[] = {
        {1, 0, "on", 50},     // Auto becomes 1/50 on PAL
        {0, 0, "on", 60},     // and 1/60 on NTSC
        {1, 1000, "on", 50},  // any other position too
        {1, 50, "on", 50},    // already there
        {1, 1000, "off", 1000},  // off never touches the shutter
    };
    for (const Case& c : cases) {
        SetOffline(1, "ZD1", c.videoType);
        block().Shutter = c.shutterBefore;
        // Starts from the opposite state, so the press is a real change in each case.
        block().BackLightComp = std::strcmp(c.button, "on") == 0 ? 0 : 1;
        CDomeCamera2Dlg page(&host, "Camera Setting Group 2");
        ASSERT_TRUE(Show(page, CDomeCamera2Dlg::kTemplate, host));
        PressButton(page, std::strcmp(c.button, "on") == 0 ? IDC_ZEPHRA_BACKLIGHT_ON : IDC_ZEPHRA_BACKLIGHT_OFF);
        EXPECT_EQ(block().BackLightComp, std::strcmp(c.button, "on") == 0 ? 1 : 0);
        EXPECT_EQ(block().Shutter, c.shutterAfter) << c.videoType << " " << c.shutterBefore << " " << c.button;
        // Building the text as "1/" plus the number works because no case ends at 0, which the
        // list would show as "Auto".
        EXPECT_EQ(ListText(page, IDC_ZEPHRA_SHUTTER), "1/" + std::to_string(c.shutterAfter));
        EXPECT_TRUE(session.IsOfflineModified());
    }
}

TEST_F(OfflineDome, ThresholdSliderStepsByFive)
{
    struct Case
    {
        int stored;
        int position;
        const char* text;
    };
    // Position p stands for 15 + 5 * p, with p from 0 to 8. A stored 30 gives (30 - 15) / 5 = 3
    // and 55 gives 8. Values outside the range go to the nearer end, so 12 shows as 15 and 99 as
    // 55, and 17, between two steps, shows as 15.
    for (const Case& c : {Case{17, 0, "15"}, Case{12, 0, "15"}, Case{30, 3, "30"}, Case{55, 8, "55"}, Case{99, 8, "55"}}) {
        block().NightModeThreshold = c.stored;
        CDomeCamera2Dlg page(&host, "Camera Setting Group 2");
        ASSERT_TRUE(Show(page, CDomeCamera2Dlg::kTemplate, host));
        EXPECT_EQ(SliderPos(page, IDC_ZEPHRA_THRESHOLD), c.position) << c.stored;
        EXPECT_EQ(SliderText(page, IDC_ZEPHRA_THRESHOLD), c.text) << c.stored;
        // The clamping affects the display alone: a stored 99 stays 99 until the user moves the
        // slider.
        EXPECT_EQ(block().NightModeThreshold, c.stored) << "showing changes nothing";
    }
    // The last case left 99 in the block, so the slider starts at position 8 and the move to 3 is
    // a real change that stores 15 + 3 * 5 = 30.
    CDomeCamera2Dlg page(&host, "Camera Setting Group 2");
    ASSERT_TRUE(Show(page, CDomeCamera2Dlg::kTemplate, host));
    MoveSlider(page, IDC_ZEPHRA_THRESHOLD, 3);
    EXPECT_EQ(block().NightModeThreshold, 30);
}

TEST_F(OfflineDome, Camera2ReportHasNoGroupHeading)
{
    // Zeroing also puts the shutter at 0, which the report writes through caption 225 instead of a
    // number.
    block() = DOME_SETTINGS_STRUCT{};
    block().NightMode = 5;  // no such choice: its number
    block().NightModeThreshold = 35;
    block().NightModeColor = 1;
    block().Stabilization = 0;
    block().BackLightComp = 1;
    CDomeCamera2Dlg page(&host, "Camera Setting Group 2");
    // On/off values are written as captions, 859 for 1 and 860 for 0, whereas night mode 5 matches
    // no choice and stays a number. Unlike camera page 1, the markup begins without caption 101
    // even though headings are asked for.
    EXPECT_EQ(report(page), "$K(2)$n$n$U$r(103)$al$u$n$T(85, 700, 710)"
                            "$r(224)$t$r(225)$n$r(226)$t5$n$r(230)$t35$n$r(231)$t$r(859)$n$r(232)$t$r(860)$n"
                            "$r(233)$t$r(859)$n$k$T(50, 540, 550)$k");
    block().Shutter = 1750;
    EXPECT_NE(report(page).find("$r(224)$t1/1750$n"), std::string::npos);
}

// ---- Lens page 2 ----------------------------------------------------------------------------------

TEST_F(OfflineDome, Lens2ShowsAndReportsItsValues)
{
    // 5 and 2 are deliberately outside the choices, to show that a pair and a list both cope with
    // such values: the pair leaves both buttons unchecked, the list shows the number.
    block().DigitalZoom = 5;
    block().ZoomPolarity = 2;
    block().FocusPolarity = 1;
    block().IrisPolarity = 0;
    const auto pageMade = MakePage("CDomeLens2Dlg", &host, "Lens Setting Group 2");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_DOME_PAGES_264, host));
    EXPECT_EQ(Checked(page, IDC_ZEPHRA_ZOOM_ON), 0) << "5 is neither On nor Off";
    EXPECT_EQ(Checked(page, IDC_ZEPHRA_ZOOM_OFF), 0);
    EXPECT_EQ(ListText(page, IDC_ZEPHRA_ZOOM_POLARITY),
        "2 (not a choice)") << "a polarity of 2 shows as the report says";
    EXPECT_EQ(block().ZoomPolarity, 2) << "and stays stored";
    EXPECT_FALSE(session.IsOfflineModified());
    EXPECT_EQ(ListText(page, IDC_ZEPHRA_FOCUS_POLARITY), "Reverse");
    // Zoom and zoom polarity appear as the raw 5 and 2, while focus 1 and iris 0 go through
    // captions 270 and 269. The report and the controls thus agree on what counts as a choice.
    EXPECT_EQ(report(page), "$K(2)$n$n$U$r(106)$al$u$n$T(85, 700, 710)"
                            "$r(265)$t5$n$r(266)$t2$n$r(267)$t$r(270)$n$r(268)$t$r(269)$n"
                            "$k$T(50, 540, 550)");
    SaveShot(Grab(page), "dome_lens2_offline");
    ChooseListItem(page, IDC_ZEPHRA_IRIS_POLARITY, 1);
    EXPECT_EQ(block().IrisPolarity, 1);
    PressButton(page, IDC_ZEPHRA_ZOOM_OFF);
    EXPECT_EQ(block().DigitalZoom, 0);
    PressButton(page, IDC_ZEPHRA_ZOOM_SELECT);
    EXPECT_EQ(select()[dome::ElDigitalZoom], 1);
    EXPECT_TRUE(session.IsOfflineModified());
}

// ---- Online ---------------------------------------------------------------------------------------

using domerig::OnlineDome;

TEST_F(OnlineDome, OutdoorAndBacklightGoToTheDome)
{
    image.DomeBlock(true).WhiteBalance = 0;
    image.DomeBlock(true).Shutter = 0;
    image.DomeBlock(true).BackLightComp = 0;
    // Clears the simulator's records so that the writes counted below come from the page.
    device.ClearRecords();
    {
        // The inner scope destroys the first page before the second is made, so the two are not
        // open on the same host together.
        const auto pageMade = MakePage("CDomeCamera1Dlg", &host, "Camera Setting Group 1");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_DOME_PAGES_152, host));
        // The Select boxes belong to the offline view; online, the same page hides them.
        EXPECT_FALSE(IsShown(page, IDC_ZEPHRA_WHITE_BALANCE_SELECT));
        int ignored = 0;
        session.GetDomeAdapter()->ReadRegister(0x002, 0x20, &ignored);  // its reply follows any earlier request's
        // This check needs the read above it. Without that round trip the list could be empty
        // simply because a write was still on its way.
        EXPECT_TRUE(CameraWrites().empty()) << "showing writes nothing";
        ChooseListItem(page, IDC_ZEPHRA_WHITE_BALANCE, 2);
        // The write reaches the simulated dome over the transport, so the test waits for register
        // 0x191 to hold the value instead of reading it once.
        ASSERT_TRUE(device.WaitUntil([&] { return Word(0x40, 0x191) == 2; }));
        EXPECT_EQ(image.DomeBlock(true).WhiteBalance, 2);
    }
    device.ClearRecords();
    CDomeCamera2Dlg page(&host, "Camera Setting Group 2");
    ASSERT_TRUE(Show(page, CDomeCamera2Dlg::kTemplate, host));
    PressButton(page, IDC_ZEPHRA_BACKLIGHT_ON);
    ASSERT_TRUE(device.WaitUntil([&] { return CameraWrites().size() >= 2; }));
    // The order matters as well as the content: the shutter goes to register 0x111 first, then
    // backlight compensation to 0x150. Waiting for two or more writes and then comparing the full
    // list also catches a surplus write recorded by then.
    EXPECT_EQ(CameraWrites(), (std::vector<std::string>{"111=50", "150=1"}));
    EXPECT_EQ(image.DomeBlock(true).Shutter, 50);
    EXPECT_EQ(ListText(page, IDC_ZEPHRA_SHUTTER), "1/50");
    EXPECT_TRUE(RecordedMessageDialogs().empty());
}

TEST_F(OnlineDome, ARefusedWriteKeepsThePreviousValue)
{
    image.DomeBlock(true).WhiteBalance = 1;
    // Makes the simulated dome refuse this register, so the choice below fails at the device while
    // the page and transport work as usual.
    Refuse(0x40, 0x191);
    {
        const auto pageMade = MakePage("CDomeCamera1Dlg", &host, "Camera Setting Group 1");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_DOME_PAGES_152, host));
        ChooseListItem(page, IDC_ZEPHRA_WHITE_BALANCE, 2);
        // Read straight after the choice, with no wait: the block and the list have to be back at
        // 1, "Indoor", by the time the choice returns. Only the log line further down arrives
        // through posted messages.
        EXPECT_EQ(image.DomeBlock(true).WhiteBalance, 1);
        EXPECT_EQ(ListText(page, IDC_ZEPHRA_WHITE_BALANCE), "Indoor");
        ASSERT_TRUE(WaitPosted([&] { return LinesWith("upload failed.") == 1; }));
        // Looks through all recorded dialogs for caption 829 instead of expecting it at a fixed
        // place, so another dialog would not upset the check.
        bool notice = false;
        for (const MessageDialogRequest& r : RecordedMessageDialogs())
            notice = notice || r.captionId == 829;
        EXPECT_TRUE(notice) << "the failure dialog 829";
    }
    // A new page has no control state from the first one, so "Indoor" here shows that the stored
    // value itself was kept, not just the text of the old list.
    const auto againMade = MakePage("CDomeCamera1Dlg", &host, "Camera Setting Group 1");
    CSettingsPage& again = *againMade;
    ASSERT_TRUE(Show(again, IDD_DOME_PAGES_152, host));
    EXPECT_EQ(ListText(again, IDC_ZEPHRA_WHITE_BALANCE), "Indoor") << "coming back shows the previous value";
}

TEST_F(OnlineDome, ARefusedShutterOfTheCouplingComesBackToo)
{
    image.DomeBlock(true).Shutter = 0;
    image.DomeBlock(true).BackLightComp = 0;
    // Refuses the shutter register alone. Pressing backlight On writes both settings, and a
    // failure of the first must neither stop the second nor undo it.
    Refuse(0x40, 0x111);
    CDomeCamera2Dlg page(&host, "Camera Setting Group 2");
    ASSERT_TRUE(Show(page, CDomeCamera2Dlg::kTemplate, host));
    PressButton(page, IDC_ZEPHRA_BACKLIGHT_ON);
    EXPECT_EQ(image.DomeBlock(true).Shutter, 0);
    EXPECT_EQ(ListText(page, IDC_ZEPHRA_SHUTTER), "Auto");
    EXPECT_EQ(image.DomeBlock(true).BackLightComp, 1) << "the backlight compensation still goes out and holds";
    ASSERT_TRUE(device.WaitUntil([&] { return Word(0x40, 0x150) == 1; }));
}

TEST_F(OnlineDome, OfflineViewWritesNothingToTheConnectedDome)
{
    // The dome stays connected and only the view changes. Edits then have to land in the offline
    // block and set the modified mark, with nothing sent to the device.
    session.SetCurrentViewOnline(false);
    session.SetOfflineModified(false);
    device.ClearRecords();
    const auto pageMade = MakePage("CDomeLens2Dlg", &host, "Lens Setting Group 2");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_DOME_PAGES_264, host));
    ChooseListItem(page, IDC_ZEPHRA_ZOOM_POLARITY, 1);
    PressButton(page, IDC_ZEPHRA_ZOOM_ON);
    EXPECT_EQ(image.DomeBlock(false).ZoomPolarity, 1);
    EXPECT_EQ(image.DomeBlock(false).DigitalZoom, 1);
    EXPECT_TRUE(session.IsOfflineModified());
    // A read of the link's status register comes back after anything sent before it.
    int ignored = 0;
    session.GetDomeAdapter()->ReadRegister(0x002, 0x20, &ignored);
    EXPECT_TRUE(CameraWrites().empty());
}

TEST_F(OnlineDome, Lens2WritesOffAtOnce)
{
    image.DomeBlock(true).DigitalZoom = 1;
    // Register 0x1d0 starts at 1 like the image, so the 0 awaited at the end cannot be a value
    // that was there all along.
    device.WithRegisters([](sim::RegisterTable& t) { t.Set(0x40, 0x1d0, sim::RegisterValue::FromWord(1)); });
    const auto pageMade = MakePage("CDomeLens2Dlg", &host, "Lens Setting Group 2");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_DOME_PAGES_264, host));
    PressButton(page, IDC_ZEPHRA_ZOOM_OFF);
    EXPECT_EQ(image.DomeBlock(true).DigitalZoom, 0);
    EXPECT_EQ(Checked(page, IDC_ZEPHRA_ZOOM_OFF), 1);
    // Asks for an executed request on the register as well as the value 0, so the result is tied
    // to traffic that reached the dome.
    ASSERT_TRUE(device.WaitUntil([&] { return Word(0x40, 0x1d0) == 0 && device.ExecutedCount(0x40, 0x1d0) >= 1; }));
}

// A page that probes the tracker, as the pages of a feature some domes lack do: lens page 2's
// digital zoom and zoom polarity on its template.
class ProbingPage : public CDomePage
{
public:
    ProbingPage(CWnd* parent, const std::string& name) : CDomePage(parent, name, IDD_DOME_PAGES_264)
    {
        // The row and probe tables are function-local statics: built on the first construction,
        // shared by later pages, and still there after a page is destroyed.
        static const std::vector<PageRow> kRows = DomeRows({
            {.caption = {IDC_ZEPHRA_ZOOM_CAPTION}, .kind = PageControl::Pair, .control = IDC_ZEPHRA_ZOOM_ON,
             .control2 = IDC_ZEPHRA_ZOOM_OFF, .select = IDC_ZEPHRA_ZOOM_SELECT, .at = DOME_SETTING(DigitalZoom)},
            {.caption = {IDC_ZEPHRA_ZOOM_POLARITY_CAPTION}, .kind = PageControl::List,
             .control = IDC_ZEPHRA_ZOOM_POLARITY, .choices = {{0, IDS_NORMAL}, {1, IDS_REVERSE}},
             .select = IDC_ZEPHRA_ZOOM_POLARITY_SELECT, .at = DOME_SETTING(ZoomPolarity)},
        });
        // Pairs a probe function with the controls that depend on it. The Select box and the
        // polarity list are left out, so they must stay enabled when the probe fails.
        static const DomeProbe kProbes[] = {
            {&CDomeSteps::IsDomeTrackerSupported, {IDC_ZEPHRA_ZOOM_ON, IDC_ZEPHRA_ZOOM_OFF}}};
        SetRows(kRows);
        SetProbes(kProbes);
    }
    // Gives the test the probe's outcome, so it can be compared with the enabled state of the
    // controls.
    bool Present() const { return Has(&CDomeSteps::IsDomeTrackerSupported); }
};

TEST_F(OnlineDome, AFailedProbeDisablesItsControlsOnly)
{
    // The accepting pass has to come first, because the refusal set in the second pass is not
    // lifted inside the loop.
    for (bool refused : {false, true}) {
        if (refused)
            Refuse(0x60, 0xA03);
        // Each pass makes its own page, so the second one has to probe again: an answer remembered
        // from the first pass would still report the tracker as present.
        ProbingPage page(&host, "Lens Setting Group 2");
        ASSERT_TRUE(Show(page, IDD_DOME_PAGES_264, host));
        EXPECT_EQ(page.Present(), !refused);
        EXPECT_EQ(IsEnabled(page, IDC_ZEPHRA_ZOOM_ON), !refused);
        EXPECT_EQ(IsEnabled(page, IDC_ZEPHRA_ZOOM_OFF), !refused);
        EXPECT_TRUE(IsEnabled(page, IDC_ZEPHRA_ZOOM_SELECT));
        EXPECT_TRUE(IsEnabled(page, IDC_ZEPHRA_ZOOM_POLARITY));
    }
    EXPECT_TRUE(RecordedMessageDialogs().empty()) << "a probe shows no message";
}

} // namespace
