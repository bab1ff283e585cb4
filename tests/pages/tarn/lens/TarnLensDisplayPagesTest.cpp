// The Tarn lens pages and the first display page: offline against the configuration image (items,
// Select flags, values the lists do not hold, the extra language, the report markup), online
// through the RS-232 transport against the simulated Tarn dome.
#include "pages/tarn/TarnPages.h"
#include "tests/pages/camplatform/RegisteredPage.h"
#include "tests/pages/tarn/TarnOnlinePageRig.h"

#include <cstring>

using namespace pagerig;
using namespace tarnpagerig;
using pagetests::Checked;
using pagetests::ListCount;
using pagetests::ListPosition;
using pagetests::ListText;

namespace {


// One more than the index of the last flag these tests look at. It serves both as the length to
// clear and as the loop limit when checking that no other flag was touched.
constexpr int kFlagCount = TarnFlag::NoiseReductionLevel + 1;

// ---- Offline ---------------------------------------------------------------------------------------

TEST_F(OfflineTarn, ZoomPolarityIsStoredMarksTheConfigurationAndSelectsFlag29)
{
    block().ZoomPolarity = 0;
    std::memset(select(), 0, kFlagCount);
    const auto pageMade = MakePage("CTarnLens2Dlg", &host, "Lens Setting Group 2");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_TARN_LENS_DISPLAY_PAGES_298, host));
    EXPECT_EQ(ListText(page, IDC_TARN_ZOOM_POLARITY), "Normal");
    EXPECT_TRUE(IsShown(page, IDC_TARN_ZOOM_POLARITY_SELECT));
    // Showing the page and filling its list must not count as an edit.
    EXPECT_FALSE(session.IsOfflineModified());
    SaveShot(Grab(page), "tarn_lens2_offline");
    ChooseListItem(page, IDC_TARN_ZOOM_POLARITY, 1);
    EXPECT_EQ(block().ZoomPolarity, 1);
    EXPECT_TRUE(session.IsOfflineModified());
    PressButton(page, IDC_TARN_ZOOM_POLARITY_SELECT);
    // Goes through the whole range, so a box that also set a neighbouring flag would be caught.
    for (int i = 0; i < kFlagCount; ++i)
        ASSERT_EQ(select()[i], i == TarnFlag::ZoomPolarity ? 1 : 0) << i;
    // The index is fixed as a number too, since inserting a flag before it would move it while
    // every check by name still passed.
    EXPECT_EQ(TarnFlag::ZoomPolarity, 29);
}

// Ticks one box at a time and checks the complete flag range. The flags are given as plain
// numbers, so a renumbered enum fails here even if box and name still agree.
TEST_F(OfflineTarn, EveryBoxOfTheThreePagesSetsItsOwnFlag)
{
    struct Case
    {
        int page;
        UINT box;
        int flag;
    };
    // The first number picks the page. The flags run from 22 to 27 on the first lens page, 28 to
    // 31 on the second and 43 to 47 on the display page.
    const Case cases[] = {
        {1, IDC_TARN_AUTO_FOCUS_SELECT, 22},   {1, IDC_TARN_AUTO_IRIS_SELECT, 23},
         {1, IDC_TARN_IRIS_LEVEL_SELECT, 24},
        {1, IDC_TARN_IRIS_SPEED_SELECT, 25},   {1, IDC_TARN_FOCUS_SPEED_SELECT, 26},
         {1, IDC_TARN_ZOOM_SPEED_SELECT, 27},
        {2, IDC_TARN_DIGITAL_ZOOM_SELECT, 28}, {2, IDC_TARN_ZOOM_POLARITY_SELECT, 29},
         {2, IDC_TARN_FOCUS_POLARITY_SELECT, 30},
        {2, IDC_TARN_IRIS_POLARITY_SELECT, 31}, {3, IDC_TARN_DISPLAY1_TITLE_SELECT, 43},
         {3, IDC_TARN_CAMERA_SELECT, 44},
        {3, IDC_TARN_LANGUAGE_SELECT, 45},    {3, IDC_TARN_POSITION_SELECT, 46},
         {3, IDC_TARN_BRIGHTNESS_SELECT, 47},
    };
    for (const Case& c : cases) {
        // Cleared for each case, otherwise the flag ticked in the previous round would fail the
        // check of this one.
        std::memset(select(), 0, kFlagCount);
        std::unique_ptr<CSettingsPage> page;
        UINT tpl = 0;
        // The comma joins two assignments in one statement, so the page and its matching template
        // are chosen together without braces.
        if (c.page == 1)
            page = MakePage("CTarnLens1Dlg", &host, "Lens Setting Group 1"), tpl = IDD_TARN_LENS_DISPLAY_PAGES_297;
        else if (c.page == 2)
            page = MakePage("CTarnLens2Dlg", &host, "Lens Setting Group 2"), tpl = IDD_TARN_LENS_DISPLAY_PAGES_298;
        else
            page = MakePage("CTarnDisplay1Dlg", &host, "Display Setting Group 1"), tpl = IDD_TARN_LENS_DISPLAY_PAGES_301;
        ASSERT_TRUE(Show(*page, tpl, host));
        PressButton(*page, c.box);
        for (int i = 0; i < kFlagCount; ++i)
            ASSERT_EQ(select()[i], i == c.flag ? 1 : 0) << "box " << c.box << ", flag " << i;
    }
}

// The list position is not the stored value here: positions 0, 1 and 2 stand for the speeds 1, 4
// and 7.
TEST_F(OfflineTarn, MaxZoomSpeedStoresOneFourSeven)
{
    block().MaxZoomSpeed = 4;
    const auto pageMade = MakePage("CTarnLens1Dlg", &host, "Lens Setting Group 1");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_TARN_LENS_DISPLAY_PAGES_297, host));
    EXPECT_EQ(ListText(page, IDC_TARN_ZOOM_SPEED), "Medium");
    EXPECT_EQ(ListCount(page, IDC_TARN_ZOOM_SPEED), 3);
    // Starts from 4, at position 1, so going through the positions 0, 2 and 1 changes the value
    // with each choice and ends back at Medium.
    for (const auto& [position, value] : {std::pair{0, 1}, std::pair{2, 7}, std::pair{1, 4}}) {
        ChooseListItem(page, IDC_TARN_ZOOM_SPEED, position);
        EXPECT_EQ(block().MaxZoomSpeed, value);
    }
    MoveSlider(page, IDC_TARN_IRIS_LEVEL, 15);
    EXPECT_EQ(block().AutoIrisLevel, 15);
    // 16 is one past the upper end, and the block keeps the 15 stored just before.
    MoveSlider(page, IDC_TARN_IRIS_LEVEL, 16);
    EXPECT_EQ(block().AutoIrisLevel, 15) << "1 to 15";
    MoveSlider(page, IDC_TARN_FOCUS_SPEED, 9);
    EXPECT_NE(block().FocusSpeed, 9) << "1 to 8";
}

// Each case puts one value outside the choices into an otherwise zeroed block, then reports, shows
// and reports again. The value has to survive all of that and give way only to a choice by the
// user.
TEST_F(OfflineTarn, AValueNoItemHoldsShowsAndReportsAsItIs)
{
    struct Case
    {
        const char* what;
        int page;
        UINT list;
        // A pointer to the member lets one loop write and read a different field for each case.
        std::int32_t TARN_SETTINGS_STRUCT::*field;
        int value;
        const char* line;
    };
    // 6 lies between the speeds 4 and 7 and must not be rounded to either. Language 25 is a choice
    // only when the block names it as the extra language, which the zeroed block does not.
    const Case cases[] = {
        {"zoom speed 6", 1, IDC_TARN_ZOOM_SPEED, &TARN_SETTINGS_STRUCT::MaxZoomSpeed, 6, "$r(261)$t6$n"},
        {"auto focus 3", 1, IDC_TARN_AUTO_FOCUS, &TARN_SETTINGS_STRUCT::AutoFocus, 3, "$r(251)$t3$n"},
        {"polarity 2", 2, IDC_TARN_IRIS_POLARITY, &TARN_SETTINGS_STRUCT::IrisPolarity, 2, "$r(268)$t2$n"},
        {"title 5", 3, IDC_TARN_DISPLAY1_TITLE, &TARN_SETTINGS_STRUCT::TitleOSD, 5, "$r(303)$t5$n"},
        {"language 25, no custom", 3, IDC_TARN_LANGUAGE, &TARN_SETTINGS_STRUCT::Language, 25, "$r(305)$t25$n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        block() = TARN_SETTINGS_STRUCT{};
        block().*c.field = c.value;
        session.SetOfflineModified(false);
        std::unique_ptr<CSettingsPage> page;
        UINT tpl = 0;
        if (c.page == 1)
            page = MakePage("CTarnLens1Dlg", &host, "Lens Setting Group 1"), tpl = IDD_TARN_LENS_DISPLAY_PAGES_297;
        else if (c.page == 2)
            page = MakePage("CTarnLens2Dlg", &host, "Lens Setting Group 2"), tpl = IDD_TARN_LENS_DISPLAY_PAGES_298;
        else
            page = MakePage("CTarnDisplay1Dlg", &host, "Display Setting Group 1"), tpl = IDD_TARN_LENS_DISPLAY_PAGES_301;
        // Reported the same with and without the window.
        EXPECT_NE(Report(*page).find(c.line), std::string::npos) << Report(*page);
        ASSERT_TRUE(Show(*page, tpl, host));
        // The list shows the number with a note, while the report line holds just the number.
        EXPECT_EQ(ListText(*page, c.list), std::to_string(c.value) + " (not a choice)");
        EXPECT_NE(Report(*page).find(c.line), std::string::npos) << Report(*page);
        EXPECT_EQ(block().*c.field, c.value) << "showing keeps it";
        EXPECT_FALSE(session.IsOfflineModified());
        // Once the user picks an item, that one holds and the number's item goes.
        ChooseListItem(*page, c.list, 0);
        // The first item of each list has a value other than the odd one, so picking it must
        // change the field, and the old line must leave the report.
        EXPECT_NE(block().*c.field, c.value);
        EXPECT_EQ(Report(*page).find(c.line), std::string::npos);
    }
}

// Languages are stored as codes, not positions: 9 is English at the top of the list, and the extra
// code 25 is added behind the eight built-in languages. The page is made anew for each value of
// CustomLanguage.
TEST_F(OfflineTarn, AnExtraLanguageIsTheNinthItemAndReportedByItsName)
{
    block().CustomLanguage = 25;
    std::strcpy(block().CustomLanguageName, "R$ssian\xe9");  // Windows-1252 e acute, a markup dollar
    block().Language = 9;
    const auto pageMade = MakePage("CTarnDisplay1Dlg", &host, "Display Setting Group 1");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_TARN_LENS_DISPLAY_PAGES_301, host));
    EXPECT_EQ(ListCount(page, IDC_TARN_LANGUAGE), 9);
    EXPECT_EQ(ListText(page, IDC_TARN_LANGUAGE), "English");
    // Position 8 is the ninth item. The list shows "Russian" for code 25, not the name stored in
    // the block; the report uses the stored name.
    ChooseListItem(page, IDC_TARN_LANGUAGE, 8);
    EXPECT_EQ(ListText(page, IDC_TARN_LANGUAGE), "Russian");
    EXPECT_EQ(block().Language, 25) << "the code, not the position";
    // The report doubles the dollar, so it is not read as markup, and turns the Windows-1252 byte
    // E9 into its UTF-8 form C3 A9.
    EXPECT_NE(Report(page).find("$r(305)$tR$$ssian\xc3\xa9$n"), std::string::npos) << Report(page);
    SaveShot(Grab(page), "tarn_display1_offline");
    ChooseListItem(page, IDC_TARN_LANGUAGE, 3);
    // Position 3 has the code 7, so storing the position would show up here.
    EXPECT_EQ(block().Language, 7);
    EXPECT_NE(Report(page).find("$r(305)$t$r(684)$n"), std::string::npos);

    // Code 5 is named "Czech" while it is also the extra language. Once CustomLanguage is 0, the
    // same code is no longer a choice and appears as a number.
    block().CustomLanguage = 5;
    block().Language = 5;
    const auto czechMade = MakePage("CTarnDisplay1Dlg", &host, "Display Setting Group 1");
    CSettingsPage& czech = *czechMade;
    ASSERT_TRUE(Show(czech, IDD_TARN_LENS_DISPLAY_PAGES_301, host));
    EXPECT_EQ(ListText(czech, IDC_TARN_LANGUAGE), "Czech");
    block().CustomLanguage = 0;
    const auto noneMade = MakePage("CTarnDisplay1Dlg", &host, "Display Setting Group 1");
    CSettingsPage& none = *noneMade;
    ASSERT_TRUE(Show(none, IDD_TARN_LENS_DISPLAY_PAGES_301, host));
    EXPECT_EQ(ListCount(none, IDC_TARN_LANGUAGE), 9) << "eight languages and the code it holds";
    EXPECT_EQ(ListText(none, IDC_TARN_LANGUAGE), "5 (not a choice)");
}

// Compares the three pages' complete reports without showing them, so the text comes from the
// settings block alone. The values mix named choices, slider numbers and one number without a
// button.
TEST_F(OfflineTarn, ReportsGolden)
{
    block() = TARN_SETTINGS_STRUCT{};
    block().AutoFocus = 1;
    block().AutoIris = 1;
    block().AutoIrisLevel = 8;
    block().IrisSpeed = 5;
    block().FocusSpeed = 2;
    block().MaxZoomSpeed = 7;
    block().DigitalZoom = 3;  // no button: its number
    block().ZoomPolarity = 1;
    block().FocusPolarity = 0;
    block().IrisPolarity = 1;
    block().TitleOSD = 2;
    block().CameraOSD = 0;
    // A language code that is reported by name, as $r(686). The position 16 and the brightness 4
    // below come out as plain numbers.
    block().Language = 22;
    block().DisplayPosition = 16;
    block().OSDBrightness = 4;
    const auto lens1Made = MakePage("CTarnLens1Dlg", &host, "Lens Setting Group 1");
    CSettingsPage& lens1 = *lens1Made;
    const std::string lens1Lines = "$r(251)$t$r(252)$n$r(255)$t$r(257)$n$r(258)$t8$n$r(259)$t5$n$r(260)$t2$n"
                                   "$r(261)$t$r(262)$n";
    EXPECT_EQ(Report(lens1), "$K(2)$T(15, 540, 550)$n$B$-(2)$r(123)$b$al$n$T(50, 540, 550)$n$n$U$r(124)$al$u$n"
                             "$T(50, 540, 550)$T(85, 700, 710)" + lens1Lines + "$T(50, 540, 550)$k");
    // With false just the bold heading goes, from the line end before $B to the one after $al. The
    // tab settings and the setting lines are the same.
    EXPECT_EQ(Report(lens1, false), "$K(2)$T(15, 540, 550)$T(50, 540, 550)$n$n$U$r(124)$al$u$n"
                                    "$T(50, 540, 550)$T(85, 700, 710)" + lens1Lines + "$T(50, 540, 550)$k");
    const auto lens2Made = MakePage("CTarnLens2Dlg", &host, "Lens Setting Group 2");
    CSettingsPage& lens2 = *lens2Made;
    // The polarities 1, 0 and 1 give $r(270), $r(269) and $r(270), while the digital zoom of 3
    // stays a number.
    EXPECT_EQ(Report(lens2), "$K(2)$n$n$U$r(125)$al$u$n$T(85, 700, 710)"
                             "$r(265)$t3$n$r(266)$t$r(270)$n$r(267)$t$r(269)$n$r(268)$t$r(270)$n"
                             "$k$T(50, 540, 550)");
    const auto displayMade = MakePage("CTarnDisplay1Dlg", &host, "Display Setting Group 1");
    CSettingsPage& display = *displayMade;
    EXPECT_EQ(Report(display), "$K(2)$T(15, 540, 550)$n$B$-(2)$r(2004)$b$al$n$T(50, 540, 550)$n$n$U$r(2005)$al$u$n"
                               "$T(50, 540, 550)$T(85, 700, 710)"
                               "$r(303)$t$r(318)$n$r(304)$t$r(860)$n$r(305)$t$r(686)$n$r(306)$t16$n$r(307)$t4$n"
                               "$T(50, 540, 550)$k");
}

// State 0, the second number after the name in each row, has to grey the control and remove its
// line from the report. It is tried on a slider and on a pair of buttons.
TEST_F(OfflineTarn, ASettingTheModelSwitchesOffIsGreyedAndUnreported)
{
    Use(3, "Tn_26DN", "INSERT INTO TCam VALUES ('FocusSpeed', 2, 0, 8, 1); INSERT INTO TCam VALUES ('CameraOSD', 1, 0, 1, 0);");
    // With the flag at 0, the tick expected below comes from the switched-off state and not from
    // what is stored.
    select()[TarnFlag::FocusSpeed] = 0;
    const auto lensMade = MakePage("CTarnLens1Dlg", &host, "Lens Setting Group 1");
    CSettingsPage& lens = *lensMade;
    ASSERT_TRUE(Show(lens, IDD_TARN_LENS_DISPLAY_PAGES_297, host));
    EXPECT_FALSE(pagetests::SliderEnabled(lens, IDC_TARN_FOCUS_SPEED));
    EXPECT_EQ(Checked(lens, IDC_TARN_FOCUS_SPEED_SELECT), 1) << "a greyed tick";
    EXPECT_EQ(Report(lens).find("$r(260)"), std::string::npos);
    const auto displayMade = MakePage("CTarnDisplay1Dlg", &host, "Display Setting Group 1");
    CSettingsPage& display = *displayMade;
    ASSERT_TRUE(Show(display, IDD_TARN_LENS_DISPLAY_PAGES_301, host));
    // Both buttons of the pair have to be greyed, as one left enabled could still change the
    // setting.
    EXPECT_FALSE(IsEnabled(display, IDC_TARN_CAMERA_ON));
    EXPECT_FALSE(IsEnabled(display, IDC_TARN_CAMERA_OFF));
    EXPECT_EQ(Report(display).find("$r(304)"), std::string::npos);
}

// ---- Online ----------------------------------------------------------------------------------------

using OnlineLens = OnlineTarn;

// Checks first that a choice reaches the dome as its value, then that an odd value coming from the
// dome is shown as it is. The two halves use separate pages.
TEST_F(OnlineLens, MediumWritesFourAndADomeHoldingSixShowsAndReportsSix)
{
    Online().MaxZoomSpeed = 1;
    {
        const auto pageMade = MakePage("CTarnLens1Dlg", &host, "Lens Setting Group 1");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_TARN_LENS_DISPLAY_PAGES_297, host));
        EXPECT_FALSE(IsShown(page, IDC_TARN_ZOOM_SPEED_SELECT));
        EXPECT_FALSE(IsShown(page, kSelectCaptionId));
        ChooseListItem(page, IDC_TARN_ZOOM_SPEED, 1);
        // Position 1 goes out as the speed 4. The list comparison also shows that it was written
        // exactly once.
        EXPECT_EQ(WritesTo(0x60, 0x121), std::vector<int>{4});
        EXPECT_EQ(dome.Value(0x60, 0x121), 4);
        EXPECT_EQ(Online().MaxZoomSpeed, 4);
        EXPECT_EQ(LinesWith("Max Zoom Speed is uploaded."), 1);
    }
    // The dome holds 6 (its download put it in the online block).
    dome.SetValue(0x60, 0x121, 6);
    int held = 0;
    ASSERT_TRUE(CTarnSteps(image).DownloadTarnMaxZoomSpeed(&held));
    Online().MaxZoomSpeed = held;
    const auto pageMade = MakePage("CTarnLens1Dlg", &host, "Lens Setting Group 1");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_TARN_LENS_DISPLAY_PAGES_297, host));
    EXPECT_EQ(ListText(page, IDC_TARN_ZOOM_SPEED), "6 (not a choice)");
    EXPECT_NE(Report(page).find("$r(261)$t6$n"), std::string::npos);
    SaveShot(Grab(page), "tarn_lens1_online_held_6");
}

// Refuses one register on each of two pages. The page must go back to the previous value, and the
// settings next to the refused one must still reach the dome.
TEST_F(OnlineLens, ARefusedPolarityAndLanguageKeepThePreviousValues)
{
    Online().FocusPolarity = 0;
    Online().Language = 12;
    dome.RefuseRegister(0x40, 0x1F3);
    dome.RefuseRegister(0x20, 0x197);
    {
        const auto pageMade = MakePage("CTarnLens2Dlg", &host, "Lens Setting Group 2");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_TARN_LENS_DISPLAY_PAGES_298, host));
        ChooseListItem(page, IDC_TARN_FOCUS_POLARITY, 1);
        // The refused value is still in the list of writes, which shows that the page tried to
        // send it before falling back to 0.
        EXPECT_EQ(WritesTo(0x40, 0x1F3), std::vector<int>{1});
        EXPECT_EQ(Online().FocusPolarity, 0);
        EXPECT_EQ(ListText(page, IDC_TARN_FOCUS_POLARITY), "Normal");
        // Digital zoom is another register of the same group and is accepted, so the refusal holds
        // for the one register and does not block the page.
        PressButton(page, IDC_TARN_DIGITAL_ZOOM_ON);
        EXPECT_EQ(dome.Value(0x40, 0x1D0), 1);
    }
    const auto pageMade = MakePage("CTarnDisplay1Dlg", &host, "Display Setting Group 1");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_TARN_LENS_DISPLAY_PAGES_301, host));
    EXPECT_EQ(ListText(page, IDC_TARN_LANGUAGE), "French");
    ChooseListItem(page, IDC_TARN_LANGUAGE, 6);
    // Position 6 is sent as the language code 16. After the refusal the block and the list are
    // back at 12, French.
    EXPECT_EQ(WritesTo(0x20, 0x197), std::vector<int>{16});
    EXPECT_EQ(Online().Language, 12);
    EXPECT_EQ(ListText(page, IDC_TARN_LANGUAGE), "French");
    // One failure line for the polarity and one for the language, counted over both pages.
    EXPECT_EQ(LinesWith("upload failed."), 2);
    // A later change still works after the refusal: the brightness arrives in the register next to
    // the refused one.
    MoveSlider(page, IDC_TARN_BRIGHTNESS, 7);
    EXPECT_EQ(dome.Value(0x20, 0x198), 7);
}

} // namespace
