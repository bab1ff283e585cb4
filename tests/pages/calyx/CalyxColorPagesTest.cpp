// The Calyx colour pages (ordinary and Plexa set): what the red, green and blue sliders stand for
// by white balance, their ranges and availability, the Select boxes, the monochrome lock online
// that follows the camera, the report markup of the view reported; offline and against the
// simulated Calyx over RS-232.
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

// The highest position a slider takes now (its range's top).
int Top(CDialog& page, UINT id)
{
    CKLTSliderEdit* s = Control<CKLTSliderEdit>(page, id);
    // No slider has -1 as its top here, so a missing control makes the comparison fail.
    if (!s)
        return -1;
    const int pos = s->GetPos();
    // 1000 lies above the ranges used here, so the slider stops at its own maximum, which is then
    // read back.
    s->SetPos(1000);
    const int top = s->GetPos();
    // The old position is put back, so that measuring the range does not disturb checks made
    // afterwards.
    s->SetPos(pos);
    return top;
}

// Each field gets a value of its own, so a slider's position tells which field it was read from:
// red is 1 for the automatic paint, 2 for the held paint and 20 for the gain.
void FillColours(CALYX_SETTINGS_STRUCT& c)
{
    c.AutoRedPaint = 1;
    c.AutoBluePaint = -1;
    c.HoldRedPaint = 2;
    c.HoldBluePaint = -2;
    c.RGain = 20;
    c.GGain = -25;
    c.BGain = 30;
    c.Saturation = -7;
    c.ColorSpeed = 1;
}

TEST_F(OfflineCalyx, ColorSlidersFollowTheWhiteBalanceMode)
{
    FillColours(Block());
    struct Case
    {
        // The stored white balance is followed by what the page should show for it. The paints
        // reach up to 5 and the gains up to 30, so the range has to change along with the field.
        int whiteBalance;
        const char* shown;
        int red, green, blue, top;
        bool greenEnabled, speedEnabled;
    };
    const Case cases[] = {
        {0, "ATW", 1, 0, -1, 5, false, true},
        {3, "AWB Hold", 2, 0, -2, 5, false, false},
        {5, "Manual", 20, -25, 30, 30, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whiteBalance);
        // Set before the page is made, so each round checks what a newly opened page shows.
        Block().WhiteBalance = c.whiteBalance;
        const auto pageMade = MakePage("CCalyxColorDlg", &host, "Color");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_CALYX_COLOR_PAGES_379, host));
        EXPECT_EQ(ListText(page, IDC_CALYX_COLOR_WHITE_BALANCE), c.shown);
        EXPECT_EQ(SliderPos(page, IDC_CALYX_COLOR_RED), c.red);
        // Outside Manual the green slider rests at 0 although GGain holds -25, since green has a
        // gain and no paint.
        EXPECT_EQ(SliderPos(page, IDC_CALYX_GREEN), c.green);
        EXPECT_EQ(SliderPos(page, IDC_CALYX_COLOR_BLUE), c.blue);
        EXPECT_EQ(Top(page, IDC_CALYX_COLOR_RED), c.top);
        EXPECT_EQ(Top(page, IDC_CALYX_COLOR_BLUE), c.top);
        EXPECT_EQ(SliderEnabled(page, IDC_CALYX_GREEN), c.greenEnabled);
        EXPECT_EQ(IsEnabled(page, IDC_CALYX_GREEN_SELECT), c.greenEnabled);
        EXPECT_EQ(IsEnabled(page, IDC_CALYX_COLOR_SPEED), c.speedEnabled);
        EXPECT_TRUE(SliderEnabled(page, IDC_CALYX_COLOR_RED));
        EXPECT_TRUE(SliderEnabled(page, IDC_CALYX_SATURATION));
        EXPECT_EQ(SliderPos(page, IDC_CALYX_SATURATION), -7);
    }
    // Opening the page, filling the sliders and measuring their ranges must not count as a change
    // by the user.
    EXPECT_FALSE(session.IsOfflineModified());
}

TEST_F(OfflineCalyx, ColorChangesStoreTheFieldOfTheModeAndTheRedBoxSetsThreeFlags)
{
    FillColours(Block());
    Block().WhiteBalance = 3;
    // Last is the index of the last flag, so the array is one longer than that.
    std::memset(Flags(), 0, CalyxSelect::Last + 1);
    const auto pageMade = MakePage("CCalyxColorDlg", &host, "Color");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_COLOR_PAGES_379, host));
    MoveSlider(page, IDC_CALYX_COLOR_RED, -4);
    // In AWB Hold the red slider stands for the held paint. The automatic paint and the gain keep
    // their 1 and 20, so a later change of mode finds them as they were.
    EXPECT_EQ(Block().HoldRedPaint, -4);
    EXPECT_EQ(Block().AutoRedPaint, 1);
    EXPECT_EQ(Block().RGain, 20);
    EXPECT_TRUE(session.IsOfflineModified());

    // Manual at once: the gains with their range.
    ChooseListItem(page, IDC_CALYX_COLOR_WHITE_BALANCE, 2);
    // Item 2 of the list stands for the stored value 5, so the two numbers must not be mixed up.
    EXPECT_EQ(Block().WhiteBalance, 5);
    EXPECT_EQ(SliderPos(page, IDC_CALYX_COLOR_RED), 20);
    EXPECT_EQ(SliderPos(page, IDC_CALYX_COLOR_BLUE), 30);
    EXPECT_TRUE(SliderEnabled(page, IDC_CALYX_GREEN));
    MoveSlider(page, IDC_CALYX_COLOR_BLUE, -30);
    // -30 lies far outside the paints' range, so it could not be stored if the slider had kept the
    // range of the mode before.
    EXPECT_EQ(Block().BGain, -30);
    MoveSlider(page, IDC_CALYX_SATURATION, 5);
    EXPECT_EQ(Block().Saturation, 5);

    // The red slider writes one of three fields depending on the mode, so its box selects all
    // three and the choice holds whatever the mode is.
    PressButton(page, IDC_CALYX_COLOR_RED_SELECT);
    for (int i = 0; i <= CalyxSelect::Last; ++i) {
        const bool red = i == CalyxSelect::RGain || i == CalyxSelect::AutoRedPaint || i == CalyxSelect::HoldRedPaint;
        // The blue flags are checked to be 0 here, before the blue box is pressed, along with all
        // the others.
        EXPECT_EQ(Flags()[i], red ? 1 : 0) << "flag " << i;
    }
    PressButton(page, IDC_CALYX_COLOR_BLUE_SELECT);
    EXPECT_EQ(Flags()[CalyxSelect::BGain], 1);
    EXPECT_EQ(Flags()[CalyxSelect::AutoBluePaint], 1);
    EXPECT_EQ(Flags()[CalyxSelect::HoldBluePaint], 1);
    PressButton(page, IDC_CALYX_COLOR_RED_SELECT);
    // A second press has to clear the whole group, or a field would stay selected with its box
    // empty.
    EXPECT_EQ(Flags()[CalyxSelect::AutoRedPaint], 0);
    EXPECT_EQ(Flags()[CalyxSelect::HoldRedPaint], 0);
    PressButton(page, IDC_CALYX_COLOR_WHITE_BALANCE_SELECT);
    EXPECT_EQ(Flags()[CalyxSelect::WhiteBalance], 1);
    SaveShot(Grab(page), "calyx_color_offline_manual");
}

TEST_F(OfflineCalyx, ColorWithAWhiteBalanceThePageLacksShowsItsNumberAndStoresNothing)
{
    FillColours(Block());
    // The page offers 0, 3 and 5, so 4 has no item in the list.
    Block().WhiteBalance = 4;
    const auto pageMade = MakePage("CCalyxColorDlg", &host, "Color");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_COLOR_PAGES_379, host));
    EXPECT_EQ(ListText(page, IDC_CALYX_COLOR_WHITE_BALANCE), "4 (not a choice)");
    const CALYX_SETTINGS_STRUCT before = Block();
    // With an unknown mode there is no field the red slider could stand for. Moving it must not
    // write to one of the three by guess, so the block is compared as a whole.
    MoveSlider(page, IDC_CALYX_COLOR_RED, 3);
    EXPECT_EQ(std::memcmp(&before, &Block(), sizeof before), 0);

    // The report says what the list shows, a 1 as well as a 4, and has no gain lines.
    for (int value : {1, 4}) {
        Block().WhiteBalance = value;
        const std::string report = Report(page);
        EXPECT_NE(report.find("$r(2198)$t" + std::to_string(value) + "$n"), std::string::npos) << report;
        // String 2206 labels the red line, which has no value to show without a known mode.
        EXPECT_EQ(report.find("$r(2206)"), std::string::npos) << report;
    }
}

TEST_F(OfflineCalyx, ColorSlidersAreAvailableByTheKeyOfTheStepTheyWrite)
{
    // The row switches off the automatic red paint alone. The held paint and the red gain have no
    // row, so the same slider is available again in the other two modes.
    UseModelRows("INSERT INTO TCalyx VALUES ('AutoRedPaint', 0, 0, 5, -5);"
                 "INSERT INTO TCalyx VALUES ('Saturation', 0, 0, 5, -15);");
    FillColours(Block());
    for (const auto& [whiteBalance, redEnabled] : {std::pair{0, false}, std::pair{3, true}, std::pair{5, true}}) {
        SCOPED_TRACE(whiteBalance);
        Block().WhiteBalance = whiteBalance;
        const auto pageMade = MakePage("CCalyxColorDlg", &host, "Color");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_CALYX_COLOR_PAGES_379, host));
        EXPECT_EQ(SliderEnabled(page, IDC_CALYX_COLOR_RED), redEnabled);
        // The Select box goes with its slider, so a value that cannot be set cannot be selected
        // either.
        EXPECT_EQ(IsEnabled(page, IDC_CALYX_COLOR_RED_SELECT), redEnabled);
        EXPECT_TRUE(SliderEnabled(page, IDC_CALYX_COLOR_BLUE));
        EXPECT_FALSE(SliderEnabled(page, IDC_CALYX_SATURATION));
        const std::string report = Report(page);
        // The report has the red line exactly where the slider is available. The saturation line
        // is missing in each mode, since its key does not depend on the white balance.
        EXPECT_EQ(report.find("$r(2206)") != std::string::npos, redEnabled) << report;
        EXPECT_EQ(report.find("$r(2209)"), std::string::npos) << report;
    }
}

TEST_F(OfflineCalyx, ColorReportsAreTheGoldenMarkup)
{
    FillColours(Block());
    // The part before and after the lines is the same for both pages, so the cases spell out just
    // what depends on the mode.
    const std::string head = "$K(2)$n$n$U$r(2345)$al$u$n$T(50, 540, 550)$T(85, 700, 710)";
    const std::string tail = "$T(50, 540, 550)";
    struct Case
    {
        int whiteBalance;
        std::string lines;
    };
    // ATW alone has the line for the colour speed, 2202, and Manual alone the one for green, 2207.
    // This matches which controls the page makes available in those modes.
    const Case cases[] = {
        {0, "$r(2198)$t$r(2199)$n$r(2202)$t$r(2204)$n$r(2206)$t1$n$r(2208)$t-1$n$r(2209)$t-7$n"},
        {3, "$r(2198)$t$r(2200)$n$r(2206)$t2$n$r(2208)$t-2$n$r(2209)$t-7$n"},
        {5, "$r(2198)$t$r(2201)$n$r(2206)$t20$n$r(2207)$t-25$n$r(2208)$t30$n$r(2209)$t-7$n"},
    };
    for (const Case& c : cases) {
        Block().WhiteBalance = c.whiteBalance;
        const auto pageMade = MakePage("CCalyxColorDlg", &host, "Color");
        CSettingsPage& page = *pageMade;
        EXPECT_EQ(Report(page), head + c.lines + tail) << c.whiteBalance;
    }

    // The Plexa page: ATW or AWB Hold, red and blue; a Manual it lacks has no gain lines.
    SetOffline("KRM144X");
    // This page reports neither colour speed nor saturation. Manual is not among its choices, so
    // the 5 appears as a bare number where the others have a string.
    const Case plexa[] = {
        {0, "$r(2198)$t$r(2199)$n$r(2206)$t1$n$r(2208)$t-1$n"},
        {3, "$r(2198)$t$r(2200)$n$r(2206)$t2$n$r(2208)$t-2$n"},
        {5, "$r(2198)$t5$n"},
    };
    for (const Case& c : plexa) {
        Block().WhiteBalance = c.whiteBalance;
        const auto pageMade = MakePage("CCalyxPlexaColorDlg", &host, "Color");
        CSettingsPage& page = *pageMade;
        EXPECT_EQ(Report(page), head + c.lines + tail) << c.whiteBalance;
    }

    // An older-generation model has no colour section.
    SetOffline("KRM134X");
    const auto pageMade = MakePage("CCalyxPlexaColorDlg", &host, "Color");
    CSettingsPage& page = *pageMade;
    // The one thing left is the opening code, without a heading or an empty frame.
    EXPECT_EQ(Report(page), "$K(2)");
}

TEST_F(OfflineCalyx, PlexaColorSwitchesToTheHoldPaintsAtOnce)
{
    SetOffline("KRM144X");
    FillColours(Block());
    Block().WhiteBalance = 0;
    const auto pageMade = MakePage("CCalyxPlexaColorDlg", &host, "Color");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_COLOR_PAGES_388, host));
    // ATW and AWB Hold; there is no Manual on this page.
    EXPECT_EQ(ListCount(page, IDC_CALYX_PLEXA_COLOR_WHITE_BALANCE), 2);
    EXPECT_EQ(SliderPos(page, IDC_CALYX_PLEXA_COLOR_RED), 1);
    EXPECT_EQ(Top(page, IDC_CALYX_PLEXA_COLOR_RED), 5);
    ChooseListItem(page, IDC_CALYX_PLEXA_COLOR_WHITE_BALANCE, 1);
    // Item 1 stands for the stored value 3, AWB Hold.
    EXPECT_EQ(Block().WhiteBalance, 3);
    // The slider goes from the automatic 1 to the held 2 without the page being opened again.
    EXPECT_EQ(SliderPos(page, IDC_CALYX_PLEXA_COLOR_RED), 2);
    EXPECT_EQ(SliderPos(page, IDC_CALYX_PLEXA_COLOR_BLUE), -2);
    MoveSlider(page, IDC_CALYX_PLEXA_COLOR_BLUE, 4);
    EXPECT_EQ(Block().HoldBluePaint, 4);
    SaveShot(Grab(page), "calyx_plexa_color_offline");
}

// ---- Online ---------------------------------------------------------------------------------------------

TEST_F(OnlineCalyx, ColorManualOpensTheGainsAndARedGainGoesToItsRegister)
{
    // 0x191 is the white balance, 0x193 the red gain and 0x197 the automatic red paint. The gain
    // and the paint differ, 12 and 2, so the slider shows which one was read.
    camera.SetValue(0x40, 0x191, 0);
    camera.SetValue(0x40, 0x193, 12);
    camera.SetValue(0x40, 0x197, 2);
    const auto pageMade = MakePage("CCalyxColorDlg", &host, "Color");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_COLOR_PAGES_379, host));
    // The reload timer is fired by hand, so the values set in the camera are on the page before
    // they are checked.
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(SliderPos(page, IDC_CALYX_COLOR_RED), 2) << "ATW: the red paint";
    EXPECT_FALSE(IsShown(page, IDC_CALYX_COLOR_RED_SELECT));

    ChooseListItem(page, IDC_CALYX_COLOR_WHITE_BALANCE, 2);
    EXPECT_EQ(WordsWritten(0x40, 0x191), std::vector<int>{5});
    FireTimer(page, kPageReloadTimer);  // the mode change re-reads
    EXPECT_EQ(Top(page, IDC_CALYX_COLOR_RED), 30);
    EXPECT_TRUE(SliderEnabled(page, IDC_CALYX_GREEN));
    // The 12 was put into the camera and not into the block, so the slider shows what was read
    // from the device.
    EXPECT_EQ(SliderPos(page, IDC_CALYX_COLOR_RED), 12);

    MoveSlider(page, IDC_CALYX_COLOR_RED, -3);
    // A negative gain travels as a 16-bit two's complement word: 0x10000 - 3 is 0xFFFD. The block
    // keeps it as -3.
    EXPECT_EQ(WordsWritten(0x40, 0x193), std::vector<int>{0xFFFD});
    EXPECT_EQ(Block().RGain, -3);
    EXPECT_TRUE(WordsWritten(0x40, 0x197).empty()) << "the paint is not the gain";

    // A colour write the camera refuses in monochrome (error 32): its notice, the old value kept.
    faults.SetError(0x40, 0x196, 32);
    // Cleared first, so the count of one below belongs to this write.
    ClearRecordedMessageDialogs();
    MoveSlider(page, IDC_CALYX_SATURATION, -9);
    // The slider was moved to -9, but the block has to keep what the camera still holds.
    EXPECT_EQ(Block().Saturation, 0);
    const auto dialogs = RecordedMessageDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, LoadStringById(2356));
}

TEST_F(OnlineCalyx, AMonochromeCameraLocksTheColourControlsUntilItTurnsToColour)
{
    struct Case
    {
        const char* model;
        int reg;  // Lunex 0x133, or the day/night colour 0x140 on a wide-dynamic-range model
    };
    // Both models go through the same steps, and each has to be locked by its own register.
    for (const Case& c : {Case{"KRM147X", 0x133}, Case{"KRM148X", 0x140}}) {
        SCOPED_TRACE(c.model);
        SetCamera(c.model);
        // Both registers are set to 0 first, so the 1 written next is the sole cause of the lock.
        camera.SetValue(0x40, 0x133, 0);
        camera.SetValue(0x40, 0x140, 0);
        camera.SetValue(0x40, c.reg, 1);
        {
            // This page goes out of scope before the camera turns back to colour, so the check
            // after that is made on a newly opened one.
            const auto pageMade = MakePage("CCalyxColorDlg", &host, "Color");
            CSettingsPage& page = *pageMade;
            ASSERT_TRUE(Show(page, IDD_CALYX_COLOR_PAGES_379, host));
            FireTimer(page, kPageReloadTimer);
            for (UINT id : {IDC_CALYX_COLOR_WHITE_BALANCE, IDC_CALYX_COLOR_SPEED, IDC_CALYX_COLOR_RED,
                IDC_CALYX_COLOR_BLUE, IDC_CALYX_SATURATION})
                EXPECT_FALSE(IsEnabled(page, id)) << id;
        }
        // The same register goes back to 0 with nothing else changed, so the controls have to
        // become available again.
        camera.SetValue(0x40, c.reg, 0);
        const auto pageMade = MakePage("CCalyxColorDlg", &host, "Color");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_CALYX_COLOR_PAGES_379, host));
        FireTimer(page, kPageReloadTimer);
        for (UINT id : {IDC_CALYX_COLOR_WHITE_BALANCE, IDC_CALYX_COLOR_RED, IDC_CALYX_COLOR_BLUE, IDC_CALYX_SATURATION})
            EXPECT_TRUE(IsEnabled(page, id)) << id;
    }

    // Offline the same values lock nothing.
    session.SetCurrentViewOnline(false);
    // Block(false) is the offline block. The 1 that locks the page online for the first model must
    // have no effect here, since there is no camera that could refuse a write.
    Block(false).Lunex = 1;
    const auto pageMade = MakePage("CCalyxColorDlg", &host, "Color");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_COLOR_PAGES_379, host));
    EXPECT_TRUE(IsEnabled(page, IDC_CALYX_COLOR_WHITE_BALANCE));
}

TEST_F(OnlineCalyx, TheColourReportOfANewGenerationCameraDoesNotHangOnTheOfflineModel)
{
    SetCamera("KRM144X");
    // The two models are set apart on purpose. The older one has no colour section in its report,
    // so choosing the generation by the offline identity would leave this report empty.
    session.Identity(false).model = "KRM134X";  // an older generation offline
    // The view is online, so this is the online block, the one the report has to be taken from.
    Block().WhiteBalance = 3;
    Block().HoldRedPaint = 4;
    Block().HoldBluePaint = -5;
    const auto pageMade = MakePage("CCalyxPlexaColorDlg", &host, "Color");
    CSettingsPage& page = *pageMade;
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    // The held paints 4 and -5 show that the section was written, and with the values of the
    // online block.
    EXPECT_NE(Markup(view).find("$r(2206)$t4$n$r(2208)$t-5$n"), std::string::npos) << Markup(view);
}

} // namespace
