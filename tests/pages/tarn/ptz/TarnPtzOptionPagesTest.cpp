// The Tarn PTZ pages 1 and 2 and the alarm input and output option pages: offline against the
// configuration image (items by device, Select flags, the modified flag, type changes, locks, the
// report markup), online through the RS-232 transport against the simulated Tarn dome.
#include "pages/tarn/TarnAlarmOptionDlgs.h"
#include "pages/tarn/TarnPages.h"
#include "tests/pages/camplatform/RegisteredPage.h"
#include "session/ConfigFile.h"
#include "tests/pages/tarn/TarnOnlinePageRig.h"
#include "ui-klt/controls/KLTLabel.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

using namespace pagerig;
using namespace tarnpagerig;
using pagetests::Checked;
using pagetests::ListCount;
using pagetests::ListPosition;
using pagetests::ListText;

namespace {

using In = CTarnAlarmInputOptionDlg;
using Out = CTarnAlarmOutputOptionDlg;

// NoiseReductionLevel is the highest flag index looked at, so the count is one more. It serves as
// the byte size for memset as well as the loop bound, which works because each flag is one byte.
constexpr int kFlagCount = TarnFlag::NoiseReductionLevel + 1;

// Returns the items in display order, including the extra item a list adds for a stored value it
// does not offer. If the id names no combo box the result is empty, so a comparison fails instead
// of the test crashing.
std::vector<std::string> ListTexts(CDialog& page, UINT id)
{
    std::vector<std::string> out;
    if (auto* c = pagetests::Control<CKLTComboBox>(page, id))
        for (int k = 0; k < c->count(); ++k)
            out.push_back(CString::FromQString(c->itemText(k)).str());
    return out;
}

std::string LabelText(CDialog& page, UINT id)
{
    CKLTLabel* l = pagetests::Control<CKLTLabel>(page, id);
    return l ? l->GetTextRef().str() : std::string("<none>");
}

// Matches whole texts by content, so "Aux O" would not find "Aux On".
bool Has(const std::vector<std::string>& texts, const char* text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Each test starts from a zeroed configuration of one dome model, with no Select flag set and no
// alarm rule naming an option.
class OfflinePtz : public OfflineTarn
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the image and the block used below are set up
        // there.
        OfflineTarn::SetUp();
        image.SetTarnGroupsForModel("Tn_26DN");  // what a .qv load of this model does
        block() = TARN_SETTINGS_STRUCT{};
        // A rule that names an option locks that option's type list. Every rule word therefore
        // starts at the value that names none, and a test that wants a lock writes its own word.
        for (int r = 0; r < tarn::kAlarmRules; ++r)
            block().AlarmRuleInputs[r] = block().AlarmRuleOutputs[r] = tarn::kAllAlarmLines;
        std::memset(select(), 0, kFlagCount);
    }
};

// ---- PTZ pages ---------------------------------------------------------------------------------------

TEST_F(OfflinePtz, AutoPanSpeedIsStoredMarksTheConfigurationAndItsBoxSetsFlag32)
{
    // Follows one slider through the offline path: the stored value places it, moving it stores
    // the new value and marks the configuration, and its Select box sets one flag. The literal 32
    // pins the flag's position, so a shift in the flag table fails here.
    block().AutoPanSpeed = 10;
    const auto pageMade = MakePage("CTarnPTZ1Dlg", &host, "PTZ Setting Group 1");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_TARN_PTZ_OPTION_PAGES_299, host));
    EXPECT_EQ(SliderPos(page, IDC_TARN_AUTO_PAN), 10);
    EXPECT_TRUE(IsShown(page, IDC_TARN_AUTO_PAN_SELECT));
    EXPECT_FALSE(session.IsOfflineModified()) << "showing changes nothing";
    SaveShot(Grab(page), "tarn_ptz1_offline");
    MoveSlider(page, IDC_TARN_AUTO_PAN, 30);
    EXPECT_EQ(block().AutoPanSpeed, 30);
    EXPECT_TRUE(session.IsOfflineModified());
    PressButton(page, IDC_TARN_AUTO_PAN_SELECT);
    for (int i = 0; i < kFlagCount; ++i)
        ASSERT_EQ(select()[i], i == 32 ? 1 : 0) << i;
    // 61 is one past the slider's end, so the move stops at 60 and that is what gets stored.
    MoveSlider(page, IDC_TARN_AUTO_PAN, 61);
    EXPECT_EQ(block().AutoPanSpeed, 60) << "1 to 60";
}

// A configuration may hold a speed no slider offers (an old file's 0): the box shows the number
// held, as the report does, the slider stands at its end, and showing the page writes nothing.
TEST_F(OfflinePtz, ASpeedOutsideTheSlidersRangeIsShownAsHeld)
{
    struct Case
    {
        int autoPan, fixedSpeed;
        // The expected positions are the held values brought into the ranges 1 to 60 and 1 to 15:
        // 0 and -3 stand at 1, 61 at 60, 16 and 200 at 15.
        int autoPanAt, fixedSpeedAt;  // where the sliders stand
    } cases[] = {{0, 0, 1, 1}, {61, 16, 60, 15}, {-3, 200, 1, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.autoPan);
        block().AutoPanSpeed = c.autoPan;
        block().PTZFixedSpeed = c.fixedSpeed;
        // The move at the end of each pass marks the configuration, so the mark has to be cleared
        // before the next page is shown.
        session.SetOfflineModified(false);
        const auto pageMade = MakePage("CTarnPTZ1Dlg", &host, "PTZ Setting Group 1");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_TARN_PTZ_OPTION_PAGES_299, host));
        // Text and position are checked apart because they may differ. With 61 held, the box reads
        // "61" while the slider stands at 60, and the report agrees with the box.
        EXPECT_EQ(SliderText(page, IDC_TARN_AUTO_PAN), std::to_string(c.autoPan));
        EXPECT_EQ(SliderText(page, IDC_TARN_FIXED_SPEED), std::to_string(c.fixedSpeed));
        EXPECT_EQ(SliderPos(page, IDC_TARN_AUTO_PAN), c.autoPanAt);
        EXPECT_EQ(SliderPos(page, IDC_TARN_FIXED_SPEED), c.fixedSpeedAt);
        const std::string report = Report(page);
        EXPECT_NE(report.find("$r(291)$t" + std::to_string(c.autoPan) + "$n"), std::string::npos) << report;
        EXPECT_NE(report.find("$r(293)$t" + std::to_string(c.fixedSpeed) + "$n"), std::string::npos) << report;
        // Placing a slider at its end could easily feed that end back as an edit, which would turn
        // an old file's 0 into 1 merely by looking at the page. These checks guard against that.
        EXPECT_EQ(block().AutoPanSpeed, c.autoPan) << "showing the page changes nothing";
        EXPECT_EQ(block().PTZFixedSpeed, c.fixedSpeed);
        EXPECT_FALSE(session.IsOfflineModified());
        if (c.autoPan == 0)
            SaveShot(Grab(page), "tarn_ptz1_speeds_outside");
        // The user's move is a choice: it stores the slider's value.
        MoveSlider(page, IDC_TARN_AUTO_PAN, 30);
        EXPECT_EQ(block().AutoPanSpeed, 30);
    }
}

TEST_F(OfflinePtz, EveryBoxOfBothPtzPagesSetsItsOwnFlag)
{
    // Pairs each Select box with the literal index of its flag. Page 1's flags run from 32 to 37,
    // while those of page 2 are scattered, so no formula could replace the second table.
    const std::pair<UINT, int> page1[] = {{IDC_TARN_AUTO_PAN_SELECT, 32},      {IDC_TARN_PTZ1_TOUR_PERIOD_SELECT, 33},
                                          {IDC_TARN_FIXED_SPEED_SELECT, 34},   {IDC_TARN_INACTIVITY_SELECT, 35},
                                          {IDC_TARN_INACTIVITY_PERIOD_SELECT, 36}, {IDC_TARN_SWIVEX_SELECT, 37}};
    const std::pair<UINT, int> page2[] = {{IDC_TARN_ORIENTATION_SELECT, 48}, {IDC_TARN_PTZ2_TOUR_PERIOD_SELECT, 1682},
                                          {IDC_TARN_FREEZE_SELECT, 1792}};
    // Flags are cleared and a new page is made for each box. The full scan then proves that one
    // press sets exactly one flag, with nothing left over from the box before.
    for (const auto& [box, flag] : page1) {
        std::memset(select(), 0, kFlagCount);
        const auto pageMade = MakePage("CTarnPTZ1Dlg", &host, "PTZ Setting Group 1");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_TARN_PTZ_OPTION_PAGES_299, host));
        PressButton(page, box);
        for (int i = 0; i < kFlagCount; ++i)
            ASSERT_EQ(select()[i], i == flag ? 1 : 0) << "box " << box << ", flag " << i;
    }
    for (const auto& [box, flag] : page2) {
        std::memset(select(), 0, kFlagCount);
        const auto pageMade = MakePage("CTarnPTZ2Dlg", &host, "PTZ Setting Group 2");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_TARN_PTZ_OPTION_PAGES_302, host));
        PressButton(page, box);
        for (int i = 0; i < kFlagCount; ++i)
            ASSERT_EQ(select()[i], i == flag ? 1 : 0) << "box " << box << ", flag " << i;
    }
}

TEST_F(OfflinePtz, PeriodsStoreTheirPositionAndOutOfRangeReadsEmpty)
{
    // Positions 0 to 15 have a text, and 9 to 10 is the step from seconds to minutes. Anything
    // outside, negative or huge, gives an empty text, which callers have to expect for values that
    // come from a file.
    EXPECT_EQ(tarnptz::PeriodText(0).str(), "3 sec");
    EXPECT_EQ(tarnptz::PeriodText(9).str(), "50 sec");
    EXPECT_EQ(tarnptz::PeriodText(10).str(), "1 min");
    EXPECT_EQ(tarnptz::PeriodText(15).str(), "10 min");
    for (int outside : {-1, -100, 16, 1 << 30})
        EXPECT_TRUE(tarnptz::PeriodText(outside).IsEmpty()) << outside;

    block().TourPeriod = -1;  // a negative index from a file: its number, no crash
    block().InactivityPeriod = 3;
    const auto pageMade = MakePage("CTarnPTZ1Dlg", &host, "PTZ Setting Group 1");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_TARN_PTZ_OPTION_PAGES_299, host));
    // Sixteen periods plus one extra item for the stored -1, which is how the page shows a value
    // it does not offer without changing it.
    EXPECT_EQ(ListCount(page, IDC_TARN_PTZ1_TOUR_PERIOD), 17);
    EXPECT_EQ(ListText(page, IDC_TARN_PTZ1_TOUR_PERIOD), "-1 (not a choice)");
    EXPECT_EQ(ListText(page, IDC_TARN_INACTIVITY_PERIOD), "10 sec");
    EXPECT_NE(Report(page).find("$r(2009)$t-1$n"), std::string::npos) << Report(page);
    // The position counts offered choices only. The extra "-1" item is left out, so 10 is "1 min"
    // and is stored as 10.
    ChooseListItem(page, IDC_TARN_PTZ1_TOUR_PERIOD, 10);
    EXPECT_EQ(block().TourPeriod, 10) << "1 min";
    ChooseListItem(page, IDC_TARN_PTZ1_TOUR_PERIOD, 9);
    EXPECT_EQ(block().TourPeriod, 9) << "50 sec";

    const auto page2Made = MakePage("CTarnPTZ2Dlg", &host, "PTZ Setting Group 2");

    CSettingsPage& page2 = *page2Made;
    ASSERT_TRUE(Show(page2, IDD_TARN_PTZ_OPTION_PAGES_302, host));
    ChooseListItem(page2, IDC_TARN_PTZ2_TOUR_PERIOD, 10);
    // Page 2's tour period has its own field, CustomTourPeriod. The TourPeriod edited on page 1 is
    // a different setting with a different flag.
    EXPECT_EQ(block().CustomTourPeriod, 10);
    PressButton(page2, IDC_TARN_FREEZE_ON);
    EXPECT_EQ(block().FreezeFrame, 1);
    EXPECT_TRUE(session.IsOfflineModified());
}

TEST_F(OfflinePtz, CantedOnlyOnAHolmZ41AndNoCustomTourOnALumo)
{
    struct Case
    {
        int type;
        const char* model;
        bool canted;
        bool tour;
    };
    // Types 17 and 27 offer "Canted", while type 23, also a Holm, does not. Type 13 is the one
    // case that hides the custom tour.
    const Case cases[] = {{3, "Tn_26DN", false, true}, {13, "Tn_Lumo", false, false}, {17, "Holm_Z41_36X_E", true, true},
                          {23, "Holm_Z17_36X_E_320", false, true}, {27, "Holm_Z41_Vezodod_36X_E", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Use(c.type, c.model, "");
        // 2 is the stored value of "Canted". Where the device offers it the list has three
        // choices. Elsewhere it has two plus the extra item for the 2, so the count is 3 either
        // way and only the text tells the cases apart.
        block().Orientation = 2;
        const auto pageMade = MakePage("CTarnPTZ2Dlg", &host, "PTZ Setting Group 2");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_TARN_PTZ_OPTION_PAGES_302, host));
        EXPECT_EQ(ListCount(page, IDC_TARN_ORIENTATION), 3);
        EXPECT_EQ(ListText(page, IDC_TARN_ORIENTATION), c.canted ? "Canted" : "2 (not a choice)")
            << "a value the list lacks shows as its number";
        EXPECT_EQ(IsShown(page, IDC_TARN_PTZ2_TOUR_PERIOD), c.tour);
        if (c.type == 17)
            SaveShot(Grab(page), "tarn_ptz2_holm_z41_offline");
        EXPECT_EQ(IsShown(page, IDC_TARN_PTZ2_TOUR_PERIOD_SELECT), c.tour) << "offline too";
        const std::string report = Report(page);
        // The report follows the list: text 2635 where "Canted" is a choice, the bare number 2
        // where it is not. The custom tour line is printed even on the type 13 device, whose page
        // hides that control.
        EXPECT_NE(report.find(c.canted ? "$r(2006)$t$r(2635)$n" : "$r(2006)$t2$n"), std::string::npos) << report;
        EXPECT_NE(report.find("$r(2013)$t"), std::string::npos) << "reported even where hidden";
    }
}

TEST_F(OfflinePtz, ReportsGolden)
{
    // The values cover both kinds of line. Periods 10 and 15 print as "1 min" and "10 min", and
    // Orientation 1 and FreezeFrame 0 as string references. Inactivity 5, Swivex 2 and
    // CustomTourPeriod 16, one past the last period, match no choice and print as numbers.
    block().AutoPanSpeed = 30;
    block().TourPeriod = 10;
    block().PTZFixedSpeed = 7;
    block().Inactivity = 5;  // an unknown action: its number
    block().InactivityPeriod = 15;
    block().Swivex = 2;
    block().CustomTourPeriod = 16;
    block().Orientation = 1;
    block().FreezeFrame = 0;
    const auto ptz1Made = MakePage("CTarnPTZ1Dlg", &host, "PTZ Setting Group 1");
    CSettingsPage& ptz1 = *ptz1Made;
    // The setting lines are the same in both forms of the report, so they are written once and the
    // two expectations differ in the heading alone.
    const std::string lines1 = "$r(291)$t30$n$r(2009)$t1 min$n$r(293)$t7$n$r(294)$t5$n$r(298)$t10 min$n"
                               "$r(299)$t2$n";
    EXPECT_EQ(Report(ptz1), "$K(2)$T(15, 540, 550)$n$B$-(2)$r(126)$b$al$n$T(50, 540, 550)$n$n$U$r(127)$al$u$n"
                            "$T(50, 540, 550)$T(85, 700, 710)" + lines1 + "$T(50, 540, 550)$k");
    // With false as second argument the section heading with string 126 drops out, while the
    // page's own title, string 127, and its lines stay.
    EXPECT_EQ(Report(ptz1, false), "$K(2)$T(15, 540, 550)$T(50, 540, 550)$n$n$U$r(127)$al$u$n"
                                   "$T(50, 540, 550)$T(85, 700, 710)" + lines1 + "$T(50, 540, 550)$k");
    const auto ptz2Made = MakePage("CTarnPTZ2Dlg", &host, "PTZ Setting Group 2");
    CSettingsPage& ptz2 = *ptz2Made;
    EXPECT_EQ(Report(ptz2), "$K(2)$n$n$U$r(128)$al$u$n$T(85, 700, 710)"
                            "$r(2013)$t16$n$r(2006)$t$r(2008)$n$r(2366)$t$r(860)$n$k$T(50, 540, 550)");

    Use(3, "Tn_26DN", "INSERT INTO TCam VALUES ('Swivex', 1, 0, 1, 0);");
    const auto offMade = MakePage("CTarnPTZ1Dlg", &host, "PTZ Setting Group 1");
    CSettingsPage& off = *offMade;
    // Showing the page binds the table of the model just chosen. Only then do both Swivex buttons
    // go grey and the line with caption 299 leave the report.
    ASSERT_TRUE(Show(off, IDD_TARN_PTZ_OPTION_PAGES_299, host));
    EXPECT_FALSE(IsEnabled(off, IDC_TARN_SWIVEX_ON));
    EXPECT_FALSE(IsEnabled(off, IDC_TARN_SWIVEX_OFF));
    EXPECT_EQ(Report(off).find("$r(299)"), std::string::npos);
}

TEST_F(OfflinePtz, AfterLoadingATarnFileTheFourPagesAreThereAndEnabled)
{
    // Runs a whole round trip: the speed 12 is saved and loaded again, and the pages built
    // afterwards must find their value and their enabling in what the load restored.
    const CString path(dir.filePath("tarn.qv"));
    block().AutoPanSpeed = 12;
    ASSERT_TRUE(session.ConfigFile().Save(path, false));
    image.SetTarnGroupsForModel("");
    ASSERT_TRUE(session.ConfigFile().Load(path));
    // The pages are to be judged against the loaded configuration, so the offline view is chosen
    // explicitly after the load.
    session.SetCurrentViewOnline(false);
    // The PTZ settings live on server 0x60 and the alarm options on 0xA0, as the online tests'
    // writes show. The four pages checked here depend on these two.
    EXPECT_TRUE(session.IsServerAvailable(0x60, false));
    EXPECT_TRUE(session.IsServerAvailable(0xA0, false));
    const auto ptz1Made = MakePage("CTarnPTZ1Dlg", &host, "PTZ Setting Group 1");
    CSettingsPage& ptz1 = *ptz1Made;
    ASSERT_TRUE(Show(ptz1, IDD_TARN_PTZ_OPTION_PAGES_299, host));
    EXPECT_TRUE(pagetests::SliderEnabled(ptz1, IDC_TARN_AUTO_PAN));
    EXPECT_EQ(SliderPos(ptz1, IDC_TARN_AUTO_PAN), 12);
    const auto ptz2Made = MakePage("CTarnPTZ2Dlg", &host, "PTZ Setting Group 2");
    CSettingsPage& ptz2 = *ptz2Made;
    ASSERT_TRUE(Show(ptz2, IDD_TARN_PTZ_OPTION_PAGES_302, host));
    EXPECT_TRUE(IsEnabled(ptz2, IDC_TARN_ORIENTATION));
    // Option 9 lies beyond the physical inputs and outputs and no rule names it, so a disabled
    // type list here would point to the loaded groups and not to one of the usual locks.
    In input(&host, "InputOption 9");
    ASSERT_TRUE(Show(input, In::kTemplate, host));
    EXPECT_TRUE(IsEnabled(input, IDC_TARN_ALARM_INPUT_OPTION_TYPE));
    EXPECT_TRUE(Has(ListTexts(input, IDC_TARN_ALARM_INPUT_OPTION_TYPE),
        "Shot")) << "the file's model serves the PTZ group";
    Out output(&host, "OutputOption 9");
    ASSERT_TRUE(Show(output, Out::kTemplate, host));
    EXPECT_TRUE(IsEnabled(output, IDC_TARN_ALARM_OUTPUT_OPTION_TYPE));
    EXPECT_TRUE(Has(ListTexts(output, IDC_TARN_ALARM_OUTPUT_OPTION_TYPE), "Shot"));
}

// ---- Input option page ------------------------------------------------------------------------------

TEST_F(OfflinePtz, InputOption3EditsElement2AndItsFlagsAndMarksTheConfiguration)
{
    // Type 3 on option 3 is that option's own physical input, which fixes the type: the list and
    // its Select box are both disabled, and only the contact mode can be edited.
    block().InputAlarmType[2] = 3;  // physical input 3
    block().InputAlarmData[2] = 2;
    In page(&host, "InputOption 3");
    ASSERT_TRUE(Show(page, In::kTemplate, host));
    EXPECT_EQ(page.Option(), 2);
    EXPECT_EQ(ListText(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE), "Alarm Input 3");
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE)) << "a physical input keeps its type";
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE_SELECT));
    EXPECT_EQ(ListTexts(page, IDC_TARN_ALARM_INPUT_OPTION_DATA), (std::vector<std::string>{"N.O.", "N.C."}));
    EXPECT_EQ(ListText(page, IDC_TARN_ALARM_INPUT_OPTION_DATA), "N.C.");
    EXPECT_FALSE(session.IsOfflineModified());
    SaveShot(Grab(page), "tarn_input_option3_offline");
    // Contact modes are stored from 1 upward, so the first item, "N.O.", stores 1 and "N.C."
    // stores 2. The position in the list is not the stored value.
    ChooseListItem(page, IDC_TARN_ALARM_INPUT_OPTION_DATA, 0);
    EXPECT_EQ(block().InputAlarmData[2], 1);
    EXPECT_TRUE(session.IsOfflineModified()) << "an offline option change is a change of the configuration";
    PressButton(page, IDC_TARN_ALARM_INPUT_OPTION_DATA_SELECT);
    // The data flags start at 1696 and take one place per option, so element 2 has flag 1698.
    for (int i = 0; i < kFlagCount; ++i)
        ASSERT_EQ(select()[i], i == 1698 ? 1 : 0) << i;
    EXPECT_EQ(In::CaptionText(2).str(), "Input Option 3");
    EXPECT_TRUE(In::CaptionText(12).IsEmpty());
    // The neighbours are checked because a wrong index would still look right on the page itself,
    // which reads and writes through the same index.
    for (int i = 0; i < tarn::kAlarmInputs; ++i)
        if (i != 2) {
            ASSERT_EQ(block().InputAlarmType[i], 0) << i;
            ASSERT_EQ(block().InputAlarmData[i], 0) << i;
        }
}

TEST_F(OfflinePtz, AnInputTypeChangeRefillsTheDataAndSetsItsFlags)
{
    // The type is None, yet data 5 and a set data flag are left behind. Showing the page hides the
    // data row but must leave that flag alone. Only a choice of type may change it.
    block().InputAlarmType[8] = 0;
    block().InputAlarmData[8] = 5;
    select()[1696 + 8] = 1;
    In page(&host, "InputOption 9");
    ASSERT_TRUE(Show(page, In::kTemplate, host));
    EXPECT_FALSE(IsShown(page, IDC_TARN_ALARM_INPUT_OPTION_DATA)) << "None has no data";
    EXPECT_EQ(select()[1696 + 8], 1) << "showing changes no flag";
    const std::vector<std::string> types = ListTexts(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE);
    EXPECT_EQ(types, (std::vector<std::string>{"None", "Aux On", "Aux Off", "Shot"}))
        << "no physical input on option 9; no tracking or motion without group 0x80";
    // Position 1 in the list is stored as type 9. The data changes along with the type: the 5
    // belonged to the old one and gives way to 0.
    ChooseListItem(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE, 1);  // Aux On
    EXPECT_EQ(block().InputAlarmType[8], 9);
    EXPECT_EQ(block().InputAlarmData[8], 0);
    EXPECT_TRUE(session.IsOfflineModified());
    // The test fires the page's reload timer by hand instead of waiting for it, and then looks at
    // the rebuilt data row.
    FireTimer(page, kPageReloadTimer);
    EXPECT_TRUE(IsShown(page, IDC_TARN_ALARM_INPUT_OPTION_DATA));
    EXPECT_EQ(ListCount(page, IDC_TARN_ALARM_INPUT_OPTION_DATA), 100) << "99 shots and the stored 0, no shot";
    EXPECT_EQ(LabelText(page, IDC_TARN_ALARM_INPUT_OPTION_DATA_CAPTION), "AUX");
    // The numbers on offer begin at 1, and the extra item for the stored 0 is not counted, so
    // position 41 stores 42.
    ChooseListItem(page, IDC_TARN_ALARM_INPUT_OPTION_DATA, 41);
    EXPECT_EQ(block().InputAlarmData[8], 42);
    PressButton(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE_SELECT);
    // The type flags start at 1684, so option 9 has flag 1692. Its data flag is 1696 + 8 = 1704,
    // and choosing None clears that one, so that data without a meaning is not transferred.
    EXPECT_EQ(select()[1684 + 8], 1);
    ChooseListItem(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE, 0);  // None: its data is left out of the transfers
    EXPECT_EQ(select()[1696 + 8], 0);
    EXPECT_FALSE(IsShown(page, IDC_TARN_ALARM_INPUT_OPTION_DATA));
}

TEST_F(OfflinePtz, ARuleSlotLocksTheTypeButAWordOfZeroLocksNothing)
{
    struct Case
    {
        const char* what;
        int option;
        std::int32_t word;
        bool locked;
    };
    // A rule word holds four slots of four bits, the lowest first, each with an option index or 15
    // for empty. 0xF8FF has 8 in slot 2 and so names option 9, and 0x0FFF has 0 in slot 3 and
    // names option 1. A word of 0 would read as option 1 in every slot, but it counts as naming
    // nothing.
    const Case cases[] = {
        {"slot 2 of rule 5 holds option 9", 8, 0xF8FF, true},
        {"slot 0 holds option 9", 8, 0xFFF8, true},
        {"15 everywhere", 8, 0xFFFF, false},
        {"a word of 0 does not name option 1", 0, 0, false},
        {"option 1 in slot 3", 0, 0x0FFF, true},
        {"a word of 0 names nothing else", 8, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rules are emptied for each case, so that the fifth rule alone can cause a lock. It
        // is set for inputs and outputs alike, because each page looks at its own array.
        for (int r = 0; r < tarn::kAlarmRules; ++r)
            block().AlarmRuleInputs[r] = block().AlarmRuleOutputs[r] = tarn::kAllAlarmLines;
        block().AlarmRuleInputs[4] = c.word;
        block().AlarmRuleOutputs[4] = c.word;
        // Type 9 is "Aux On" for an input and 5 is "Aux On" for an output. Neither is a physical
        // contact, so the option's own type cannot be what locks the list.
        block().InputAlarmType[c.option] = 9;
        block().OutputAlarmType[c.option] = 5;
        const std::string n = std::to_string(c.option + 1);
        In input(&host, "InputOption " + n);
        ASSERT_TRUE(Show(input, In::kTemplate, host));
        EXPECT_EQ(IsEnabled(input, IDC_TARN_ALARM_INPUT_OPTION_TYPE), !c.locked);
        EXPECT_EQ(IsEnabled(input, IDC_TARN_ALARM_INPUT_OPTION_TYPE_SELECT), !c.locked);
        Out output(&host, "OutputOption " + n);
        ASSERT_TRUE(Show(output, Out::kTemplate, host));
        EXPECT_EQ(IsEnabled(output, IDC_TARN_ALARM_OUTPUT_OPTION_TYPE), !c.locked);
        EXPECT_EQ(IsEnabled(output, IDC_TARN_ALARM_OUTPUT_OPTION_TYPE_SELECT), !c.locked);
    }
}

TEST_F(OfflinePtz, InputTypesByDevice)
{
    block().InputAlarmType[0] = 1;
    {
        In page(&host, "InputOption 1");
        ASSERT_TRUE(Show(page, In::kTemplate, host));
        const auto types = ListTexts(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE);
        // One "None", seven physical inputs, and the three types "Aux On", "Aux Off" and "Shot".
        // With "None" at index 0, input 7 stands at index 7.
        EXPECT_EQ(types.size(), 1u + 7u + 3u);
        EXPECT_EQ(types[7], "Alarm Input 7");
        // The data 0 of a fresh configuration shows as "N.O.".
        EXPECT_EQ(ListTexts(page, IDC_TARN_ALARM_INPUT_OPTION_DATA),
                  (std::vector<std::string>{"N.O.", "N.C.", "N.C.S", "N.O.S"}));
        // A 0 matches no contact mode, which start at 1, yet it is worded "N.O." and gets no extra
        // item. The stored 0 stays as it is. Option 1 also offers four modes, where option 3
        // offers two.
        EXPECT_EQ(ListText(page, IDC_TARN_ALARM_INPUT_OPTION_DATA), "N.O.");
        EXPECT_EQ(block().InputAlarmData[0], 0);
    }
    block().InputAlarmType[7] = 9;
    // A LowPressure of 3 brings "Low Pressure" into the list of option 8 and locks it, although
    // the stored type is an ordinary "Aux On". Setting it to 0 further down takes both effects
    // back.
    block().LowPressure = 3;
    {
        In page(&host, "InputOption 8");
        ASSERT_TRUE(Show(page, In::kTemplate, host));
        const auto types = ListTexts(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE);
        EXPECT_FALSE(Has(types, "Alarm Input 1")) << "option 8 is beyond the seven inputs";
        EXPECT_TRUE(Has(types, "Low Pressure"));
        EXPECT_FALSE(IsEnabled(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE));
    }
    block().LowPressure = 0;
    {
        In page(&host, "InputOption 8");
        ASSERT_TRUE(Show(page, In::kTemplate, host));
        EXPECT_FALSE(Has(ListTexts(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE), "Low Pressure"));
        EXPECT_TRUE(IsEnabled(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE));
    }
    // Device type and server groups are set separately, so both have to move to the Lumo before
    // its page is made.
    Use(13, "Tn_Lumo", "");
    image.SetTarnGroupsForModel("Tn_Lumo");
    block().InputAlarmType[1] = 2;
    // The same wording has different codes by device: "N.C." is 2 on the dome tested above and 6
    // on a Lumo. Code that compares contact modes has to know the device.
    block().InputAlarmData[1] = 6;
    {
        In page(&host, "InputOption 2");
        ASSERT_TRUE(Show(page, In::kTemplate, host));
        // None, the Lumo's two physical inputs, and the same three further types.
        EXPECT_EQ(ListTexts(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE).size(), 1u + 2u + 3u);
        EXPECT_EQ(ListTexts(page, IDC_TARN_ALARM_INPUT_OPTION_DATA), (std::vector<std::string>{"N.O.", "N.C."}));
        EXPECT_EQ(ListText(page, IDC_TARN_ALARM_INPUT_OPTION_DATA), "N.C.") << "a Lumo's N.C. is 6";
    }
}

TEST_F(OfflinePtz, ThermalThresholdsOnlyWithinTheSensorsRange)
{
    using tarnoption::ThresholdDegrees;
    // Limits outside what a sensor can measure give an empty list instead of thousands of items,
    // and so do limits in the wrong order. -4096 is refused as a limit because it is the stored
    // code for "None".
    EXPECT_TRUE(ThresholdDegrees(-4095, 61440).empty()) << "limits no sensor measures";
    EXPECT_TRUE(ThresholdDegrees(-4096, 100).empty());
    EXPECT_TRUE(ThresholdDegrees(30, 20).empty());
    // Both ends are included, so 20 to 25 gives six values. The full range gives 591, one more
    // than the difference of its ends.
    EXPECT_EQ(ThresholdDegrees(20, 25), (std::vector<int>{20, 21, 22, 23, 24, 25}));
    EXPECT_EQ(ThresholdDegrees(tarnoption::kThermalLowest, tarnoption::kThermalHighest).size(), 591u);

    // Offline no dome is asked: for a stored "None" the list holds "None" only.
    Use(23, "Holm_Z17_36X_E_320", "");
    image.SetTarnGroupsForModel("Holm_Z17_36X_E_320");
    block().AlarmInputOutputNumber = (2 << 8) | 2;
    block().InputAlarmType[5] = 15;
    // -4096 is how "None" is stored. Being an offered choice it needs no extra item, so the list
    // has that single entry.
    block().InputAlarmData[5] = -4096;
    In page(&host, "InputOption 6");
    ASSERT_TRUE(Show(page, In::kTemplate, host));
    EXPECT_TRUE(Has(ListTexts(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE), "High Temp Thermal Meter"));
    EXPECT_EQ(ListTexts(page, IDC_TARN_ALARM_INPUT_OPTION_DATA), std::vector<std::string>{"None"});
    EXPECT_EQ(LabelText(page, IDC_TARN_ALARM_INPUT_OPTION_DATA_CAPTION), "Temperature threshold");
}

// Offline no dome tells a thermal meter's limits: the threshold list words the threshold the
// configuration holds in degrees, beside "None", so a fresh configuration's 0 shows as "0 °C" when
// the user makes input option 8 a thermal meter; a value no sensor measures stays its number.
// Neither showing nor choosing the type changes the threshold.
TEST_F(OfflinePtz, OfflineAThermalMetersListWordsTheStoredThreshold)
{
    struct Case
    {
        const char* type;
        int stored;
        std::vector<std::string> items;
        const char* shown;
    };
    // Stored 0, 45 and -40 are within the sensor's range and appear in degrees beside "None". 551
    // is outside it and keeps its bare number with the usual mark, and -4096 is "None" itself and
    // adds no second item.
    const Case cases[] = {
        {"High Temp Thermal Meter", 0, {"None", "0 \xC2\xB0" "C"}, "0 \xC2\xB0" "C"},  // a fresh configuration
        {"Low Temp Thermal Meter", 0, {"None", "0 \xC2\xB0" "C"}, "0 \xC2\xB0" "C"},
        {"High Temp Thermal Meter", 45, {"None", "45 \xC2\xB0" "C"}, "45 \xC2\xB0" "C"},
        {"Low Temp Thermal Meter", -40, {"None", "-40 \xC2\xB0" "C"}, "-40 \xC2\xB0" "C"},
        {"High Temp Thermal Meter", -4096, {"None"}, "None"},
        {"High Temp Thermal Meter", 551, {"None", "551 (not a choice)"}, "551 (not a choice)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " holding " + std::to_string(c.stored));
        // Each case sets the device and its groups again and then puts option 8 back to "None",
        // because the case before has left it a thermal meter.
        Use(23, "Holm_Z17_36X_E_320", "");
        image.SetTarnGroupsForModel("Holm_Z17_36X_E_320");
        block().InputAlarmType[7] = 0;  // "None", as the defaults hold it
        block().InputAlarmData[7] = c.stored;
        In page(&host, "InputOption 8");
        ASSERT_TRUE(Show(page, In::kTemplate, host));
        const std::vector<std::string> types = ListTexts(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE);
        // The position is looked up by text, so the test does not depend on where the thermal
        // types stand in this device's list.
        const auto type = std::find(types.begin(), types.end(), c.type);
        ASSERT_NE(type, types.end());
        ChooseListItem(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE, int(type - types.begin()));
        FireTimer(page, kPageReloadTimer);
        EXPECT_EQ(LabelText(page, IDC_TARN_ALARM_INPUT_OPTION_DATA_CAPTION), "Temperature threshold");
        EXPECT_EQ(ListTexts(page, IDC_TARN_ALARM_INPUT_OPTION_DATA), c.items);
        EXPECT_EQ(ListText(page, IDC_TARN_ALARM_INPUT_OPTION_DATA), c.shown);
        // The threshold survives the change of type. That is unlike the change to "Aux On" in an
        // earlier test, which replaced the old data with 0.
        EXPECT_EQ(block().InputAlarmData[7], c.stored);
        // The page shown anew words it the same.
        In again(&host, "InputOption 8");
        ASSERT_TRUE(Show(again, In::kTemplate, host));
        EXPECT_EQ(ListText(again, IDC_TARN_ALARM_INPUT_OPTION_DATA), c.shown);
        EXPECT_EQ(block().InputAlarmData[7], c.stored);
    }
}

// ---- Output option page ----------------------------------------------------------------------------

TEST_F(OfflinePtz, AuxiliaryNumbersByDevice)
{
    using tarnoption::AuxDevice;
    using tarnoption::OutputAuxNumbers;
    using V = std::vector<int>;
    struct Case
    {
        const char* what;
        // Going by the cases below, the members are the device type, whether it is a fixed camera,
        // whether it serves group 0x80, and whether an illuminator is set up.
        AuxDevice device;
        bool auxOff;
        V numbers;
    };
    // Each case shows one cause. "Aux Off" drops 99, a missing group 0x80 drops 24, and a Lumo
    // lacks 7 and 57. A fixed camera keeps a short list. The Holm devices add 26 and 67 and lose
    // 42, the Z41 types add 54, and the Z17 with an illuminator adds 97. Type 27 also lacks 24, 86
    // and 87.
    const Case cases[] = {
        {"Tarn dome, Aux On", {3, false, true, 0}, false,
         V{1, 2, 7, 8, 18, 20, 24, 42, 43, 50, 51, 52, 53, 55, 57, 60, 80, 86, 87, 90, 99}},
        {"Tarn dome, Aux Off", {3, false, true, 0}, true,
         V{1, 2, 7, 8, 18, 20, 24, 42, 43, 50, 51, 52, 53, 55, 57, 60, 80, 86, 87, 90}},
        {"Tarn dome without group 0x80", {3, false, false, 0}, false,
         V{1, 2, 7, 8, 18, 20, 42, 43, 50, 51, 52, 53, 55, 57, 60, 80, 86, 87, 90, 99}},
        {"Lumo", {13, false, true, 0}, false, V{1, 2, 8, 18, 20, 24, 42, 43, 50, 51, 52, 53, 55, 60, 80, 86, 87, 90, 99}},
        {"fixed camera", {3, true, true, 0}, false, V{20, 24, 42, 43, 55, 57, 60, 90}},
        {"fixed camera without group 0x80", {3, true, false, 0}, true, V{20, 42, 43, 55, 57, 60, 90}},
        {"Holm Z17, illuminator set up", {23, false, true, 1}, false,
         V{1, 2, 7, 8, 18, 20, 24, 26, 43, 50, 51, 52, 53, 55, 57, 60, 67, 80, 86, 87, 90, 97, 99}},
        {"Holm Z41", {17, false, true, 0}, true,
         V{1, 2, 7, 8, 18, 20, 24, 26, 43, 50, 51, 52, 53, 54, 55, 57, 60, 67, 80, 86, 87, 90}},
        {"Holm Z41 type 27", {27, false, true, 0}, false,
         V{1, 2, 7, 8, 18, 20, 26, 43, 50, 51, 52, 53, 54, 55, 57, 60, 67, 80, 90, 99}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputAuxNumbers(c.device, c.auxOff), c.numbers) << c.what;
}

TEST_F(OfflinePtz, AnOfflineTypeChangeStoresAnItemOfTheNewList)
{
    // Output option 2 holds a contact mode; "Shot" must not take N.C. (2) for a preposition.
    block().OutputAlarmType[1] = 2;
    // Type 2 on option 2 is its own physical output, so the type is locked and data 2 reads as the
    // contact mode "N.C.".
    block().OutputAlarmData[1] = 2;
    {
        Out page(&host, "OutputOption 2");
        ASSERT_TRUE(Show(page, Out::kTemplate, host));
        EXPECT_EQ(ListText(page, IDC_TARN_ALARM_OUTPUT_OPTION_TYPE), "Alarm Output 2");
        EXPECT_FALSE(IsEnabled(page, IDC_TARN_ALARM_OUTPUT_OPTION_TYPE));
        EXPECT_EQ(ListText(page, IDC_TARN_ALARM_OUTPUT_OPTION_DATA), "N.C.");
    }
    block().OutputAlarmType[5] = 2;  // beyond the four outputs: the type list is free
    block().OutputAlarmData[5] = 2;
    Out page(&host, "OutputOption 6");
    ASSERT_TRUE(Show(page, Out::kTemplate, host));
    const auto types = ListTexts(page, IDC_TARN_ALARM_OUTPUT_OPTION_TYPE);
    // The unlisted type stands among the types by its value.
    EXPECT_EQ(types, (std::vector<std::string>{"None", "2 (not a choice)", "Aux On", "Aux Off", "Shot", "OSD", "Transmit"}));
    // In the texts above "Shot" has index 4, but the position counts offered types only and skips
    // "2 (not a choice)", so 3 is right.
    ChooseListItem(page, IDC_TARN_ALARM_OUTPUT_OPTION_TYPE, 3);  // Shot, no prepositions read
    EXPECT_EQ(block().OutputAlarmType[5], 7);
    EXPECT_EQ(block().OutputAlarmData[5], 0) << "the Shot list's first item, 0 = None";
    EXPECT_TRUE(session.IsOfflineModified());
    EXPECT_EQ(ListTexts(page, IDC_TARN_ALARM_OUTPUT_OPTION_DATA), std::vector<std::string>{"0 = None"});
    EXPECT_EQ(LabelText(page, IDC_TARN_ALARM_OUTPUT_OPTION_DATA_CAPTION), "Shot");
    ChooseListItem(page, IDC_TARN_ALARM_OUTPUT_OPTION_TYPE, 2);  // Aux Off
    // Data 0 is no auxiliary number, so the change stores the first one on offer, 1. "Aux Off" has
    // no 99, in line with the number table tested above.
    EXPECT_EQ(block().OutputAlarmData[5], 1);
    EXPECT_FALSE(Has(ListTexts(page, IDC_TARN_ALARM_OUTPUT_OPTION_DATA), "99"));

    // With the prepositions read, the first stored one.
    block().ScenesRead = 1;
    // The arrays count from 0 and the stored data from 1: SceneStored[4] is scene 5, and 5 is what
    // choosing "Shot" stores. Its title is shown without the leading blanks, and scene 7, which
    // has no title, is named by its number.
    block().SceneStored[4] = 1;
    std::strcpy(block().SceneTitle[4], "  Gate");
    block().SceneStored[6] = 1;
    ChooseListItem(page, IDC_TARN_ALARM_OUTPUT_OPTION_TYPE, 3);
    EXPECT_EQ(block().OutputAlarmData[5], 5);
    EXPECT_EQ(ListTexts(page, IDC_TARN_ALARM_OUTPUT_OPTION_DATA), (std::vector<std::string>{"Gate", "Scene 7"}));
    SaveShot(Grab(page), "tarn_output_option6_shot_offline");
    PressButton(page, IDC_TARN_ALARM_OUTPUT_OPTION_DATA_SELECT);
    // Output data flags start at 1720 and output type flags at 1708, one place per option, so
    // option 6 uses 1725 and 1713.
    EXPECT_EQ(select()[1720 + 5], 1);
    PressButton(page, IDC_TARN_ALARM_OUTPUT_OPTION_TYPE_SELECT);
    EXPECT_EQ(select()[1708 + 5], 1);
    ChooseListItem(page, IDC_TARN_ALARM_OUTPUT_OPTION_TYPE, 4);  // OSD: no data row, the flag stays
    EXPECT_FALSE(IsShown(page, IDC_TARN_ALARM_OUTPUT_OPTION_DATA));
    // Choosing OSD only hides the data row. On the input page a change to None clears the data
    // flag, so the two must not be taken for the same rule.
    EXPECT_EQ(select()[1720 + 5], 1);
}

TEST_F(OfflinePtz, TrackingOutputsShowTheirDirection)
{
    Use(3, "Tn_26DN", "");
    image.SetTarnGroupsForModel("DeZ_26DN");  // serves 0x80 and 0x60
    // Type 10 is "Tracking", and its data holds a direction, 7 for on and 8 for off. The 3 is
    // neither, so no button may be checked and the number must survive being shown.
    block().OutputAlarmType[6] = 10;
    block().OutputAlarmData[6] = 3;
    Out page(&host, "OutputOption 7");
    ASSERT_TRUE(Show(page, Out::kTemplate, host));
    EXPECT_EQ(ListText(page, IDC_TARN_ALARM_OUTPUT_OPTION_TYPE), "Tracking");
    EXPECT_TRUE(IsShown(page, IDC_TARN_TRACKING_ON));
    EXPECT_EQ(Checked(page, IDC_TARN_TRACKING_ON), 0) << "a direction neither button stands for checks neither";
    EXPECT_EQ(block().OutputAlarmData[6], 3) << "showing changes nothing";
    EXPECT_NE(Report(page).find("Tracking$t3$n"), std::string::npos) << "and the report prints the number: " << Report(page);
    // The data list and the direction buttons edit the same element, so for a tracking output the
    // list is disabled and the buttons take its place.
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_ALARM_OUTPUT_OPTION_DATA));
    SaveShot(Grab(page), "tarn_output_option7_tracking_offline");
    PressButton(page, IDC_TARN_TRACKING_OFF);
    EXPECT_EQ(block().OutputAlarmData[6], 8);
    EXPECT_EQ(Checked(page, IDC_TARN_TRACKING_ON), 0);
    PressButton(page, IDC_TARN_TRACKING_SELECT);
    // The Select press changes flag 1726 and leaves the direction at 8. A report line for a known
    // direction prints a string reference, here 860 for off, in place of the number.
    EXPECT_EQ(block().OutputAlarmData[6], 8);
    EXPECT_EQ(select()[1720 + 6], 1) << "one flag for data and direction";
    EXPECT_NE(Report(page).find("Tracking$t$r(860)$n"), std::string::npos) << Report(page);

    // Offline, an auxiliary output made a tracking one is "On", not its auxiliary number.
    block().OutputAlarmType[7] = 5;
    // 43 makes sense as an auxiliary number but not as a direction, so the change of type must
    // replace it. It stores 7, and the "on" button shows as checked.
    block().OutputAlarmData[7] = 43;
    Out aux(&host, "OutputOption 8");
    ASSERT_TRUE(Show(aux, Out::kTemplate, host));
    const auto types = ListTexts(aux, IDC_TARN_ALARM_OUTPUT_OPTION_TYPE);
    ASSERT_EQ(types.back(), "Tracking");
    // "Tracking" was found to be the last entry, so its position is the list's size less one.
    ChooseListItem(aux, IDC_TARN_ALARM_OUTPUT_OPTION_TYPE, int(types.size()) - 1);
    EXPECT_EQ(block().OutputAlarmType[7], 10);
    EXPECT_EQ(block().OutputAlarmData[7], 7);
    EXPECT_EQ(Checked(aux, IDC_TARN_TRACKING_ON), 1);
    EXPECT_TRUE(IsShown(aux, IDC_TARN_TRACKING_SELECT));
}

TEST_F(OfflinePtz, OptionReportsGolden)
{
    // Fills one option for each kind of line: physical contact, shot, a type this dome does not
    // offer, a code of no type, a relay and an auxiliary output. Each page below reports one of
    // them.
    block().AlarmInputOutputNumber = 0;
    block().InputAlarmType[0] = 2;
    block().InputAlarmData[0] = 3;
    block().InputAlarmType[8] = 11;
    block().InputAlarmData[8] = 4;
    block().InputAlarmType[9] = 14;
    block().InputAlarmType[10] = 40;
    block().OutputAlarmType[0] = 4;
    block().OutputAlarmData[0] = 2;
    block().OutputAlarmType[1] = 3;
    block().OutputAlarmData[1] = 99;
    block().OutputAlarmType[6] = 5;
    block().OutputAlarmData[6] = 43;
    In in1(&host, "InputOption 1");
    // The page of option 1 also prints the heading of the whole input group, string 2053. Passing
    // false leaves it out, and later options such as 9 do not print it at all. Data 3 is the third
    // contact mode, "N.C.S".
    EXPECT_EQ(Report(in1), "$K(2)$T(15, 540, 550)$n$n$U$B$r(2053)$b$al$u$n$T(85, 700, 710)$n$n$UInput Option 1$al$u$n"
                           "$T(100, 540, 550)$r(2068)$tAlarm Input 2$nAlarm Input$tN.C.S$n$T(50, 540, 550)$k");
    EXPECT_EQ(Report(in1, false), "$K(2)$T(15, 540, 550)$T(85, 700, 710)$n$n$UInput Option 1$al$u$n"
                                  "$T(100, 540, 550)$r(2068)$tAlarm Input 2$nAlarm Input$tN.C.S$n$T(50, 540, 550)$k");
    In in9(&host, "InputOption 9");
    EXPECT_EQ(Report(in9), "$K(2)$T(15, 540, 550)$T(85, 700, 710)$n$n$UInput Option 9$al$u$n"
                           "$T(100, 540, 550)$r(2068)$t$r(2076)$nShot$tScene 4$n$T(50, 540, 550)$k")
        << "the preposition as the list names it (scenes not read: its number)";
    In in10(&host, "InputOption 10");
    // Types the list does not offer print as their numbers, as the list shows them: video analysis
    // on a dome without it, a code of no type.
    EXPECT_NE(Report(in10).find("$r(2068)$t14$n$T(50"), std::string::npos) << Report(in10);
    In in11(&host, "InputOption 11");
    EXPECT_NE(Report(in11).find("$r(2068)$t40$n$T(50"), std::string::npos) << Report(in11);
    Out out1(&host, "OutputOption 1");
    // An output of type 4 prints its type and no data line, although data 2 is stored for it. The
    // heading of the output group, string 2054, again comes with option 1 only.
    EXPECT_EQ(Report(out1), "$K(2)$T(50, 540, 550)$n$n$U$B$r(2054)$b$al$u$n$T(85, 700, 710)$n$n$UOutput Option 1$al$u$n"
                            "$T(100, 540, 550)$r(2068)$tAlarm Relay$n$T(50, 540, 550)$k");
    Out out2(&host, "OutputOption 2");
    EXPECT_EQ(Report(out2), "$K(2)$T(85, 700, 710)$n$n$UOutput Option 2$al$u$n"
                            "$T(100, 540, 550)$r(2068)$tAlarm Output 3$nAlarm Output$t99$n$T(50, 540, 550)$k")
        << "a contact mode no item stands for prints its number";
    Out out7(&host, "OutputOption 7");
    EXPECT_NE(Report(out7).find("$r(2068)$t$r(2074)$nAUX$t43$n"), std::string::npos) << Report(out7);

    // A model that switches the data off (under the key its step looks up) reports the type
    // alone; the per-option key counts for nothing.
    Use(3, "Tn_26DN", "INSERT INTO TCam VALUES ('AlarmInputData9', 0, 0, 0, 0);");
    // The entry for "AlarmInputData9" disables nothing, since the data row looks its entry up
    // under "AlarmData", the same key for every option.
    In stillOn(&host, "InputOption 9");
    ASSERT_TRUE(Show(stillOn, In::kTemplate, host));  // binds the model's table, as the navigator does
    EXPECT_NE(Report(stillOn).find("Shot$tScene 4"), std::string::npos) << Report(stillOn);
    Use(3, "Tn_26DN", "INSERT INTO TCam VALUES ('AlarmData', 0, 0, 0, 0);");
    In off(&host, "InputOption 9");
    ASSERT_TRUE(Show(off, In::kTemplate, host));
    // The caption "Shot" followed by a text is the data line, and it has to be gone. The type line
    // names the same word through string 2076, so it is still found by the next check.
    EXPECT_EQ(Report(off).find("Shot$t"), std::string::npos) << Report(off);
    EXPECT_NE(Report(off).find("$r(2068)$t$r(2076)"), std::string::npos) << Report(off);
}

// The text of a report line ("caption$ttext$n"), its string references resolved: what the printed
// report shows, to compare with what the page shows. Empty when no line has the caption.
std::string printedText(const std::string& report, const std::string& caption)
{
    const size_t at = report.find(caption + "$t");
    if (at == std::string::npos)
        return {};
    // Skips the caption and the two characters of "$t", so the text begins right after them and
    // runs up to the next "$n". For "$r(2068)$t$r(2076)$n" this leaves "$r(2076)".
    const size_t from = at + caption.size() + 2;
    std::string text = report.substr(from, report.find("$n", from) - from);
    // Replaces one reference per turn until none is left: the digits between "$r(" and ")" are
    // read as a string id, and the loaded text takes the place of the whole reference. "$r(2076)"
    // becomes "Shot".
    for (size_t r; (r = text.find("$r(")) != std::string::npos;) {
        const size_t end = text.find(')', r);
        text.replace(r, end + 1 - r, LoadStringById(UINT(std::stoi(text.substr(r + 3, end - r - 3)))).str());
    }
    return text;
}

// Every list row of both option pages, for every value its list holds and one it does not: the
// report prints what the list shows (the list's extra item shows the number the report prints), on
// the type line and on the data line of every type with a data list.
TEST_F(OfflinePtz, PageAndReportWordEveryStoredValueAlike)
{
    Use(3, "Tn_26DN", "");
    image.SetTarnGroupsForModel("DeZ_26DN");  // serves 0x80 and 0x60: every type
    block().ScenesRead = 1;
    block().SceneStored[2] = 1;
    std::strcpy(block().SceneTitle[2], " Gate");
    block().SceneStored[5] = 1;
    // A number that no data list in the cases offers, so it has to appear as an extra item.
    constexpr int kNoItem = 7919;
    struct Case
    {
        const char* page;
        int type;
        const char* dataCaption;  // nullptr: the type has no data list
    };
    // Each case puts a type on an option where it is allowed, physical contacts on their own
    // option for instance. The null caption marks the two types without a data list, 13 for inputs
    // and 8 for outputs.
    const Case cases[] = {
        {"InputOption 1", 1, "Alarm Input"}, {"InputOption 3", 3, "Alarm Input"}, {"InputOption 9", 9, "AUX"},
        {"InputOption 10", 10, "AUX"},       {"InputOption 11", 11, "Shot"},      {"InputOption 12", 13, nullptr},
        {"OutputOption 1", 1, "Alarm Output"}, {"OutputOption 7", 5, "AUX"},    {"OutputOption 8", 6, "AUX"},
        {"OutputOption 9", 7, "Shot"},       {"OutputOption 10", 8, nullptr},
    };
    const std::string typeCaption = "$r(2068)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        const bool input = std::string(c.page).rfind("Input", 0) == 0;
        std::unique_ptr<CTarnAlarmOptionPage> page;
        if (input)
            page = std::make_unique<In>(&host, c.page);
        else
            page = std::make_unique<Out>(&host, c.page);
        const UINT typeList = input ? UINT(IDC_TARN_ALARM_INPUT_OPTION_TYPE) : UINT(IDC_TARN_ALARM_OUTPUT_OPTION_TYPE);
        const UINT dataList = input ? UINT(IDC_TARN_ALARM_INPUT_OPTION_DATA) : UINT(IDC_TARN_ALARM_OUTPUT_OPTION_DATA);
        // Relies on the order of rows on both pages: the type comes first and its data second.
        const PageRow& typeRow = page->Rows()[0];
        const PageRow& dataRow = page->Rows()[1];
        // The pointer leads straight into the stored configuration. Values written through it
        // bypass the page's edit path, so each write has to be followed by UpdateControlLayout
        // before the controls are read.
        std::int32_t* type = page->FieldOf(typeRow);
        ASSERT_NE(type, nullptr);
        *type = c.type;
        ASSERT_TRUE(Show(*page, input ? In::kTemplate : Out::kTemplate, host));

        // The values are collected before the loop starts to overwrite the type, so the loop does
        // not depend on a list that may change with it.
        std::vector<int> types;
        for (const PageChoice& choice : page->ChoicesOf(typeRow))
            types.push_back(choice.value);
        for (const int t : types) {
            *type = t;
            // Brings the list up to the value just written. Report is then called on the same
            // state, so both sides of the comparison describe one stored type.
            page->UpdateControlLayout();
            EXPECT_EQ(printedText(Report(*page), typeCaption), ListText(*page, typeList)) << "type " << t;
        }
        *type = 40;
        page->UpdateControlLayout();
        EXPECT_EQ(ListText(*page, typeList), "40 (not a choice)");
        EXPECT_EQ(printedText(Report(*page), typeCaption), "40");

        *type = c.type;
        // The case's own type has to be back in place and the layout updated before the data is
        // looked at, because the choices for the data depend on the type.
        page->UpdateControlLayout();
        std::int32_t* data = page->FieldOf(dataRow);
        const std::int32_t stored = *data;
        if (!c.dataCaption) {
            EXPECT_FALSE(IsShown(*page, dataList));
            const std::string report = Report(*page);
            const size_t line = report.find(typeCaption + "$t");
            ASSERT_NE(line, std::string::npos) << report;
            // The line after the type line must be the closing tab setting. The 2 skips "$n", and
            // 6 is the length of "$T(50,". A data line would put its caption there instead.
            EXPECT_EQ(report.compare(report.find("$n", line) + 2, 6, "$T(50,"), 0) << "no data line: " << report;
            continue;
        }
        std::vector<int> values;
        for (const PageChoice& choice : page->ChoicesOf(dataRow))
            values.push_back(choice.value);
        // Without this an empty list would let the loop below pass without comparing anything.
        ASSERT_FALSE(values.empty());
        for (const int v : values) {
            *data = v;
            page->UpdateControlLayout();
            EXPECT_EQ(printedText(Report(*page), c.dataCaption), ListText(*page, dataList)) << "data " << v;
        }
        *data = kNoItem;
        page->UpdateControlLayout();
        EXPECT_EQ(ListText(*page, dataList), std::to_string(kNoItem) + " (not a choice)");
        EXPECT_EQ(printedText(Report(*page), c.dataCaption), std::to_string(kNoItem));
        // The value no list offers must still be stored after the page has shown it and the report
        // has printed it. The original data is put back before the next case.
        EXPECT_EQ(*data, kNoItem) << "showing and reporting change nothing";
        *data = stored;
    }
    // The test wrote through pointers and only showed and reported pages, so a mark here would
    // mean that showing or reporting counts as an edit.
    EXPECT_FALSE(session.IsOfflineModified());
}

TEST(TarnAlarmTypeTable, OptionAndRulePagesNameTypesAlike)
{
    // This test has no fixture, so it installs the string table itself and takes it out again at
    // the end. Otherwise the lookup would leak into the tests that run after it.
    SetStringTableLookup(programStrings);
    using namespace tarnalarm;
    EXPECT_EQ(OutputTypeTextId(outputtype::kAuxOn), 2074u);
    EXPECT_EQ(OutputTypeTextId(outputtype::kOsd), 2095u);
    EXPECT_EQ(InputTypeTextId(inputtype::kMotion), 2078u);
    // Type 3 is a physical input, whose name carries a number, so there is no fixed string for it
    // and the id is 0. Callers have to treat 0 as "no text".
    EXPECT_EQ(InputTypeTextId(3), 0u);
    // A Lumo's output option of type 5 is an "Aux On" on the rule page as on the option page.
    TARN_SETTINGS_STRUCT b{};
    // Index 1 is output option 2, and 13 in the layout is the Lumo's device type. The rule page's
    // text joins the type's name and the stored number into "Aux On 3".
    b.OutputAlarmType[1] = outputtype::kAuxOn;
    b.OutputAlarmData[1] = 3;
    const Layout lumo = MakeLayout(true, false, 13, 0);
    EXPECT_EQ(OutputText(b, lumo, 1).str(), "Aux On 3");
    SetStringTableLookup(nullptr);
}

// ---- Online ------------------------------------------------------------------------------------------

using OnlinePtz = OnlineTarn;

TEST_F(OnlinePtz, AutoPanSpeedWrites0x102AndARefusedWriteKeepsTheOldValue)
{
    Online().AutoPanSpeed = 10;
    {
        // The first page goes out of scope before the register is made to refuse, so the second
        // page has to take its starting position from the stored 30.
        const auto pageMade = MakePage("CTarnPTZ1Dlg", &host, "PTZ Setting Group 1");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_TARN_PTZ_OPTION_PAGES_299, host));
        EXPECT_FALSE(IsShown(page, IDC_TARN_AUTO_PAN_SELECT));
        MoveSlider(page, IDC_TARN_AUTO_PAN, 30);
        EXPECT_EQ(WritesTo(0x60, 0x102), std::vector<int>{30});
        EXPECT_EQ(dome.Value(0x60, 0x102), 30);
        EXPECT_EQ(Online().AutoPanSpeed, 30);
    }
    // The dome has accepted 30 by now. The refused 45 must leave block and slider at 30, and
    // exactly one failure line may appear, since the earlier write went through.
    dome.RefuseRegister(0x60, 0x102);
    const auto pageMade = MakePage("CTarnPTZ1Dlg", &host, "PTZ Setting Group 1");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_TARN_PTZ_OPTION_PAGES_299, host));
    MoveSlider(page, IDC_TARN_AUTO_PAN, 45);
    EXPECT_EQ(Online().AutoPanSpeed, 30);
    EXPECT_EQ(SliderPos(page, IDC_TARN_AUTO_PAN), 30) << "the page shows what the dome holds";
    EXPECT_EQ(LinesWith("upload failed."), 1);
    // Only register 0x102 refuses, so other settings on the same page must still reach the dome:
    // Inactivity goes to 0x140 and Swivex to 0x111.
    ChooseListItem(page, IDC_TARN_INACTIVITY, 2);
    EXPECT_EQ(dome.Value(0x60, 0x140), 2);
    PressButton(page, IDC_TARN_SWIVEX_OFF);
    EXPECT_EQ(dome.Value(0x60, 0x111), 0);
    EXPECT_FALSE(session.IsOfflineModified());
}

TEST_F(OnlinePtz, AnInputTypeChangeWritesTheTypeAndReadsTheDataBack)
{
    Online().InputAlarmType[2] = 0;
    Online().AlarmRuleInputs[0] = tarn::kAllAlarmLines;
    // Option 3 must not be named in any rule, or its type list would be locked and the choice
    // below would not be a fair one.
    for (int r = 0; r < tarn::kAlarmRules; ++r)
        Online().AlarmRuleInputs[r] = tarn::kAllAlarmLines;
    // The registers of an option lie 16 apart from 0x2001 on. Option 3 has its type at 0x2001 + 32
    // = 0x2021 and its data one further, at 0x2022.
    dome.SetValue(0xA0, 0x2022, 17);  // what the dome holds for the option's data
    In page(&host, "InputOption 3");
    ASSERT_TRUE(Show(page, In::kTemplate, host));
    EXPECT_FALSE(IsShown(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE_SELECT));
    const auto types = ListTexts(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE);
    // Found by text, because the list of option 3 also holds physical inputs and the position of
    // "Aux On" depends on how many there are.
    const auto aux = std::find(types.begin(), types.end(), "Aux On");
    ASSERT_NE(aux, types.end());
    ChooseListItem(page, IDC_TARN_ALARM_INPUT_OPTION_TYPE, int(aux - types.begin()));
    EXPECT_EQ(WritesTo(0xA0, 0x2021), std::vector<int>{9});
    EXPECT_EQ(Online().InputAlarmType[2], 9);
    // Firing the timer brings in the data. Offline the same change stores 0, but online the dome
    // is asked, and its 17 is a valid auxiliary number and appears as a normal item.
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(Online().InputAlarmData[2], 17) << "the data the dome holds for the new type";
    EXPECT_EQ(ListText(page, IDC_TARN_ALARM_INPUT_OPTION_DATA), "17");
    SaveShot(Grab(page), "tarn_input_option3_online");
    ChooseListItem(page, IDC_TARN_ALARM_INPUT_OPTION_DATA, 41);
    EXPECT_EQ(dome.Value(0xA0, 0x2022), 42);
}

TEST_F(OnlinePtz, AnOptionTypeTheModelSwitchesOffIsNotSentNorKept)
{
    // The model switches "AlarmType" off, the key the type steps look up: the type lists are
    // disabled, a choice made all the same sends nothing, says so, and the page and the report
    // keep the type the configuration holds.
    testsupport::WriteModelDatabase(dir, "INSERT INTO TDome VALUES ('AlarmType', 0, 0, 255, 0);");
    // The entry has just been written to the database, so the model has to be looked up again
    // before any page is made.
    session.FindModel(true);
    // With no rule naming the options, and both types at None, the only thing left that can
    // disable the lists is the model's entry.
    for (int r = 0; r < tarn::kAlarmRules; ++r)
        Online().AlarmRuleInputs[r] = Online().AlarmRuleOutputs[r] = tarn::kAllAlarmLines;
    Online().InputAlarmType[8] = 0;
    Online().OutputAlarmType[5] = 0;
    TakeLines();
    struct Case
    {
        const char* name;
        UINT type, data;
        int reg;
        std::int32_t* field;
    };
    // The registers follow the same spacing of 16: option 9's input type is at 0x2081 and option
    // 6's output type at 0x2251. The field pointers lead into the online block, so the check after
    // the choice sees what is really stored.
    const Case cases[] = {
        {"InputOption 9", IDC_TARN_ALARM_INPUT_OPTION_TYPE, IDC_TARN_ALARM_INPUT_OPTION_DATA, 0x2001 + 16 * 8,
         &Online().InputAlarmType[8]},
        {"OutputOption 6", IDC_TARN_ALARM_OUTPUT_OPTION_TYPE, IDC_TARN_ALARM_OUTPUT_OPTION_DATA, 0x2201 + 16 * 5,
         &Online().OutputAlarmType[5]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CTarnAlarmOptionPage> page;
        if (c.type == IDC_TARN_ALARM_INPUT_OPTION_TYPE)
            page = std::make_unique<In>(&host, c.name);
        else
            page = std::make_unique<Out>(&host, c.name);
        ASSERT_TRUE(Show(*page, c.type == IDC_TARN_ALARM_INPUT_OPTION_TYPE ? In::kTemplate : Out::kTemplate, host));
        EXPECT_FALSE(IsEnabled(*page, c.type)) << "the model has no option types";
        const auto types = ListTexts(*page, c.type);
        const auto aux = std::find(types.begin(), types.end(), "Aux On");
        ASSERT_NE(aux, types.end());
        // The log runs on across both cases, so the line is counted before and after the choice,
        // and exactly one more is expected.
        const int linesBefore = LinesWith("is not sent");
        // The list is disabled, but the choice is made directly on it, which shows that the page
        // also refuses the change when it comes to sending and does not rely on the grey control
        // alone.
        ChooseListItem(*page, c.type, int(aux - types.begin()));
        Settle();
        EXPECT_TRUE(WritesTo(0xA0, c.reg).empty()) << "nothing goes to the dome";
        EXPECT_EQ(*c.field, 0) << "the configuration keeps its type";
        // The list had already moved to "Aux On", so the page has to set it back to the stored
        // type for display and configuration to agree.
        EXPECT_EQ(ListText(*page, c.type), "None") << "the page shows what the configuration holds";
        EXPECT_EQ(LinesWith("is not sent"), linesBefore + 1) << "the status log says so";
        const std::string report = Report(*page);
        // A setting the model lacks has no line at all, not even one saying "None". The two checks
        // after it rule out the refused type both as plain text and as a string reference.
        EXPECT_EQ(report.find("$r(2068)"), std::string::npos) << "no type line for a setting the model lacks: " << report;
        EXPECT_EQ(report.find("Aux On"), std::string::npos) << report;
        EXPECT_EQ(report.find("$r(2074)"), std::string::npos) << report;
    }
}

} // namespace
