// The Tarn alarm rule page: offline against the offline block (a device connected beside it hears
// nothing), online through RS-232 against the simulated Tarn dome, and its report markup.
#include "pages/tarn/TarnAlarmRuleDlg.h"
#include "tests/pages/alarm/AlarmPageRig.h"
#include "tests/pages/fixed/PageControls.h"

#include <cstring>

using namespace pagerig;
using pagetests::Checked;
using pagetests::ListPosition;
using pagetests::ListText;
using Page = CTarnAlarmAlarmRuleDlg;

namespace {

// Adds the offline block to the online rig, so that a test can set up both sides and check that a
// page touches the one it is showing.
class TarnRulePage : public alarmrig::TarnOnline
{
protected:
    // Returns a reference into the image, so a test sets up and inspects the same block the page
    // writes to.
    TARN_SETTINGS_STRUCT& Offline() { return image.SettingsArea(false).Tarn; }

    // Both blocks: every rule empty (all slots None, periods 16), the physical entries typed.
    void ClearRules()
    {
        // Both blocks start out alike, so a value that turns up in the wrong one after a page
        // action stands out against the empty rule.
        for (TARN_SETTINGS_STRUCT* b : {&Online(), &Offline()}) {
            for (int i = 0; i < tarn::kAlarmInputs; ++i) {
                // Types 1 to 7 for the inputs and 1 to 4 for the outputs match the default
                // device's seven inputs, three outputs and relay. The entries after them get type
                // 0 and have no list item until a test sets them up.
                b->InputAlarmType[i] = i < 7 ? i + 1 : 0;
                b->InputAlarmData[i] = 0;
                b->OutputAlarmType[i] = i < 4 ? i + 1 : 0;
                b->OutputAlarmData[i] = 0;
            }
            for (int r = 0; r < tarn::kAlarmRules; ++r) {
                b->AlarmRuleEnabled[r] = 0;
                // 0xFFFF is 15 in each of the four slots, which means None four times.
                b->AlarmRuleInputs[r] = 0xFFFF;
                b->AlarmRuleOutputs[r] = 0xFFFF;
                for (int s = 0; s < tarn::kRuleOutputPeriods; ++s)
                    b->AlarmRuleOutputPeriod[r][s] = tarn::kEmptyRulePeriod;
            }
        }
    }

    void GoOffline()
    {
        // The modified mark is cleared after the change of view, so that a mark found later comes
        // from the page under test.
        session.SetCurrentViewOnline(false);
        session.SetOfflineModified(false);
    }

    std::string Report(CSettingsPage& page, bool headings = true)
    {
        // A fresh view for each report, so the markup holds that report alone and two calls can be
        // compared.
        CKLTRichViewWnd view;
        page.WriteReport(MakeContext(view, headings));
        return Markup(view);
    }

    std::string LabelText(CDialog& page, UINT id)
    {
        CKLTLabel* l = pagetests::Control<CKLTLabel>(page, id);
        // A missing label gives a text that matches no caption, so the comparison fails with a
        // readable message instead of reading through a null pointer.
        return l ? l->GetTextRef().str() : "<none>";
    }
};

// ---- Offline --------------------------------------------------------------------------------------

TEST_F(TarnRulePage, OfflineASlotChangeStoresTheWordAndMarksTheConfigurationSendingNothing)
{
    ClearRules();
    Offline().InputAlarmType[8] = 8;  // Low Pressure
    Offline().OutputAlarmType[5] = 5;  // Aux On 50: takes a period
    Offline().OutputAlarmData[5] = 50;
    // Rules and periods are indexed from zero while the page counts from one: [0][1] is output
    // slot 2 of rule 1.
    Offline().AlarmRuleOutputPeriod[0][1] = tarn::kEmptyRulePeriod;
    GoOffline();
    // The number of writes so far is the baseline for the check at the end, so the rig's own start
    // need not be free of writes.
    const int writesBefore = AlarmWrites();
    // A full copy of the block, compared byte by byte once the page is up, so a change in a field
    // the page does not show is caught too.
    const TARN_SETTINGS_STRUCT before = Offline();

    Page page(&host, "AlarmRule 1");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    // The timer that reads the periods after opening is fired by hand instead of waited for.
    // Offline it has to leave the block alone, which the comparison below covers.
    FireTimer(page, Page::kReadPeriodsTimer);
    EXPECT_EQ(ListText(page, IDC_TARN_INPUT), "None");
    EXPECT_EQ(LabelText(page, IDC_TARN_INPUT_SLOT_LABEL), "Input #");
    EXPECT_EQ(LabelText(page, IDC_TARN_PERIOD_LABEL), "Output Period");
    EXPECT_FALSE(IsShown(page, IDC_TARN_ALARM_ALARM_RULE_TITLE));
    EXPECT_FALSE(IsShown(page, IDC_TARN_ALARM_ALARM_RULE_TITLE_SELECT));
    EXPECT_TRUE(IsShown(page, IDC_TARN_INPUT_SELECT));
    EXPECT_EQ(ListText(page, IDC_TARN_ALARM_ALARM_RULE_PERIOD), "Not Applicable") << "slot 1 holds no output";
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_ALARM_ALARM_RULE_PERIOD));
    EXPECT_FALSE(session.IsOfflineModified()) << "showing changes nothing";
    EXPECT_EQ(std::memcmp(&before, &Offline(), sizeof before), 0);

    MoveSlider(page, IDC_TARN_INPUT_SLOT, 3);
    // The item is chosen by its data, not its position. This list holds 0 to 6, then 8, then None,
    // so position 8 would be None, while data 8 is Low Pressure and turns 0xFFFF into 0xF8FF.
    ChooseListItem(page, IDC_TARN_INPUT, 8);
    EXPECT_EQ(Offline().AlarmRuleInputs[0], 0xF8FF);
    EXPECT_TRUE(session.IsOfflineModified());
    // Going to another slot and back shows that the list follows the slot and that the choice was
    // stored in slot 3 alone.
    MoveSlider(page, IDC_TARN_INPUT_SLOT, 1);
    EXPECT_EQ(ListText(page, IDC_TARN_INPUT), "None");
    MoveSlider(page, IDC_TARN_INPUT_SLOT, 3);
    EXPECT_EQ(ListText(page, IDC_TARN_INPUT), "Low Pressure");

    // A new output that takes a period: the slot's empty period becomes "Follow".
    MoveSlider(page, IDC_TARN_OUTPUT_SLOT, 2);
    ChooseListItem(page, IDC_TARN_OUTPUT, 5);
    // The shown period is brought up to date by a timer after an output has been chosen, so it is
    // fired before the period is looked at.
    FireTimer(page, Page::kReadShownPeriodTimer);
    EXPECT_EQ(Offline().AlarmRuleOutputs[0], 0xFF5F);
    // The period goes from 16 to 0, because 16 means no period and would leave an output that
    // takes one without a valid code.
    EXPECT_EQ(Offline().AlarmRuleOutputPeriod[0][1], 0);
    EXPECT_EQ(ListText(page, IDC_TARN_ALARM_ALARM_RULE_PERIOD), "Follow");
    EXPECT_TRUE(IsEnabled(page, IDC_TARN_ALARM_ALARM_RULE_PERIOD));
    // Code 6 is 10 sec, not 6 sec.
    ChooseListItem(page, IDC_TARN_ALARM_ALARM_RULE_PERIOD, 6);
    EXPECT_EQ(Offline().AlarmRuleOutputPeriod[0][1], 6);
    EXPECT_EQ(ListText(page, IDC_TARN_ALARM_ALARM_RULE_PERIOD), "10 sec");
    // Back to None: no period again.
    ChooseListItem(page, IDC_TARN_OUTPUT, 15);
    FireTimer(page, Page::kReadShownPeriodTimer);
    // An output that takes no period must not keep the old code, here 6; the slot goes back to 16
    // in the block as well as on the page.
    EXPECT_EQ(Offline().AlarmRuleOutputPeriod[0][1], tarn::kEmptyRulePeriod);
    EXPECT_EQ(ListText(page, IDC_TARN_ALARM_ALARM_RULE_PERIOD), "Not Applicable");
    PressButton(page, IDC_TARN_YES);
    EXPECT_EQ(Offline().AlarmRuleEnabled[0], 1);
    // "Not Applicable" is one item however often an output without a period is shown.
    for (int slot : {1, 2, 3, 4, 2})
        MoveSlider(page, IDC_TARN_OUTPUT_SLOT, slot);
    // Sixteen codes and one Not Applicable. Slots 1, 3 and 4 hold None too, so adding the item
    // again at each visit would make the list longer.
    EXPECT_EQ(pagetests::ListCount(page, IDC_TARN_ALARM_ALARM_RULE_PERIOD), 17);
    // Return and Escape stay inside the page.
    for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)}) {
        MSG msg{};
        msg.hwnd = page.m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        // A dialog takes Return as OK and Escape as Cancel, which would close the page inside its
        // host. A true result tells the message loop that the key has been dealt with.
        EXPECT_TRUE(page.PreTranslateMessage(&msg)) << key;
    }
    SaveShot(Grab(page), "tarn_alarm_rule_offline");

    // Waiting messages are handled first, so that a write set off by a timer or a posted message
    // would be counted as well.
    PumpAll();
    EXPECT_EQ(AlarmWrites(), writesBefore) << "an offline page sends nothing to the connected dome";
    EXPECT_EQ(Online().AlarmRuleInputs[0], 0xFFFF);
}

TEST_F(TarnRulePage, OfflineASelectTickSetsTheRulesOwnFlag)
{
    ClearRules();
    GoOffline();
    struct Case
    {
        UINT box;
        int flag;
    };
    const Case cases[] = {{IDC_TARN_ENABLED_SELECT, TarnFlag::AlarmRuleEnabled},
                          {IDC_TARN_INPUT_SELECT, TarnFlag::AlarmRuleInputs},
                          {IDC_TARN_OUTPUT_SELECT, TarnFlag::AlarmRuleOutputs},
                          {IDC_TARN_ALARM_ALARM_RULE_PERIOD_SELECT, TarnFlag::AlarmRuleOutputPeriod}};
    // The Select flags are one byte array. Each setting has a start index in it, and the rule's
    // index is added to that.
    BYTE* flags = image.SelectFlags(false);
    for (const Case& c : cases) {
        // The flags are cleared for each case, so a flag left by the box before cannot pass for
        // this one's.
        std::memset(flags, 0, 1824);
        // A slot with an output that takes a period, so that its Select box is there to tick.
        Offline().OutputAlarmType[0] = 1;
        // 0xFFF0 puts entry 0, Alarm Output 1, into slot 1, the slot the page opens on. The index
        // 2 is rule 3.
        Offline().AlarmRuleOutputs[2] = 0xFFF0;
        Page page(&host, "AlarmRule 3");
        ASSERT_TRUE(Show(page, Page::kTemplate, host));
        EXPECT_EQ(Checked(page, c.box), 0);
        PressButton(page, c.box);
        // Looks at the whole array, so a box that also sets a neighbouring rule's flag or another
        // setting's flag fails. For rule 3 the one flag set is the start index plus 2.
        for (int i = 0; i < 1824; ++i)
            EXPECT_EQ(flags[i], i == c.flag + 2 ? 1 : 0) << "box " << c.box << ", flag " << i;
        // A second press has to clear the flag again.
        PressButton(page, c.box);
        EXPECT_EQ(flags[c.flag + 2], 0);
    }
}

// A slot naming an entry set up as nothing (type 0, from a file or a dome) shows that entry as the
// report words it, not the item the list showed for the slot before.
TEST_F(TarnRulePage, ASlotNamingAnEntrySetUpAsNothingShowsItAsTheReportWordsIt)
{
    ClearRules();
    GoOffline();
    Offline().AlarmRuleInputs[0] = 0xFF73;  // slot 1: Alarm Input 4; slot 2: entry 8, of type 0
    Page page(&host, "AlarmRule 1");
    // Slot 1 is shown first so that the list already has a selected item. Entry 7 is not in the
    // list, so without special care Alarm Input 4 would stay on show after the move to slot 2.
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_EQ(ListText(page, IDC_TARN_INPUT), "Alarm Input 4");
    MoveSlider(page, IDC_TARN_INPUT_SLOT, 2);
    // The slot stores 7, and the text counts entries from one, hence 8.
    EXPECT_EQ(ListText(page, IDC_TARN_INPUT), "Input Option 8");
    EXPECT_NE(Report(page).find("2$tInput Option 8$n"), std::string::npos) << Report(page);
    EXPECT_EQ(Offline().AlarmRuleInputs[0], 0xFF73) << "showing changes nothing";
}

// ---- Online ---------------------------------------------------------------------------------------

TEST_F(TarnRulePage, OnlineEnablingAndASlotChoiceAreWrittenToTheDome)
{
    ClearRules();
    Page page(&host, "AlarmRule 1");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_FALSE(IsShown(page, IDC_TARN_ENABLED_SELECT)) << "no Select column online";

    PressButton(page, IDC_TARN_YES);
    // The registers of rule 1 are 0x2401 for the switch, 0x2404 for the inputs, 0x2405 for the
    // outputs and 0x2406 to 0x2409 for the four periods. The next rule starts 16 registers further
    // on.
    EXPECT_EQ(AlarmWord(0x2401), 1);
    // The block has to follow the dome after a write, since the page shows its values from the
    // block.
    EXPECT_EQ(Online().AlarmRuleEnabled[0], 1);
    EXPECT_EQ(Checked(page, IDC_TARN_YES), 1);
    EXPECT_EQ(Checked(page, IDC_TARN_NO), 0);

    MoveSlider(page, IDC_TARN_INPUT_SLOT, 3);
    ChooseListItem(page, IDC_TARN_INPUT, 8);
    EXPECT_EQ(AlarmWord(0x2404), 0xF8FF);
    EXPECT_EQ(Online().AlarmRuleInputs[0], 0xF8FF);

    // An output of rule 2: the word goes out, then that slot's period comes back from the dome.
    Page second(&host, "AlarmRule 2");
    ASSERT_TRUE(Show(second, Page::kTemplate, host));
    // The 9 goes into the dome and not into the block, so the page can show 1 min just by reading
    // it back. 0x2417 is the period of slot 2 of rule 2.
    dome.SetValue(0xA0, 0x2416 + 1, 9);
    MoveSlider(second, IDC_TARN_OUTPUT_SLOT, 2);
    ChooseListItem(second, IDC_TARN_OUTPUT, 0);
    // Entry 0 in slot 2 turns 0xFFFF into 0xFF0F. Rule 2 lies 16 registers on, so its output word
    // is at 0x2415.
    EXPECT_EQ(AlarmWord(0x2415), 0xFF0F);
    // The period is read back after the choice has returned, so the test keeps the messages
    // running until the text arrives.
    ASSERT_TRUE(WaitPumping([&] { return ListText(second, IDC_TARN_ALARM_ALARM_RULE_PERIOD) == "1 min"; }))
        << "the period of the new output was not read back: " << ListText(second, IDC_TARN_ALARM_ALARM_RULE_PERIOD);
    EXPECT_EQ(Online().AlarmRuleOutputPeriod[1][1], 9);
    ChooseListItem(second, IDC_TARN_ALARM_ALARM_RULE_PERIOD, 15);
    EXPECT_EQ(AlarmWord(0x2417), 15);
}

TEST_F(TarnRulePage, OnlineOpeningReadsTheFourPeriodsQuietly)
{
    ClearRules();
    Online().OutputAlarmType[0] = 1;
    // Slots 1 to 4 name outputs 0 to 3 in turn, the lowest four bits being slot 1.
    Online().AlarmRuleOutputs[4] = 0x3210;
    // Four different codes, so periods read into the wrong slots would be noticed.
    const int codes[4] = {0, 6, 9, 15};
    // Rule 5 has index 4, so its periods are at 0x2446 to 0x2449.
    for (int s = 0; s < 4; ++s)
        dome.SetValue(0xA0, 0x2406 + 16 * 4 + s, codes[s]);
    // Throws away the lines gathered so far, so the check at the end sees just those of this page.
    TakeLines();
    Page page(&host, "AlarmRule 5");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    // Waits for the fourth slot and then checks all four, which relies on the periods being read
    // in slot order.
    ASSERT_TRUE(WaitPumping([&] { return Online().AlarmRuleOutputPeriod[4][3] == 15; }));
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(Online().AlarmRuleOutputPeriod[4][s], codes[s]) << s;
    EXPECT_EQ(ListText(page, IDC_TARN_ALARM_ALARM_RULE_PERIOD), "Follow");
    MoveSlider(page, IDC_TARN_OUTPUT_SLOT, 2);
    EXPECT_EQ(ListText(page, IDC_TARN_ALARM_ALARM_RULE_PERIOD), "10 sec");
    for (const CString& line : TakeLines())
        EXPECT_EQ(line.str().find("Output Period"), std::string::npos) << "the opening's reads are quiet: " << line.str();
}

TEST_F(TarnRulePage, OnlineAWordTheDomeRefusesComesBack)
{
    ClearRules();
    // Refused before the page opens, so the first write of rule 1's input word already fails.
    dome.RefuseRegister(0xA0, 0x2404);
    Page page(&host, "AlarmRule 1");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    ChooseListItem(page, IDC_TARN_INPUT, 2);
    // The block must not keep the refused 0xFFF2. Otherwise the page and a later report would show
    // an input the dome does not have.
    EXPECT_EQ(Online().AlarmRuleInputs[0], 0xFFFF);
    EXPECT_EQ(ListText(page, IDC_TARN_INPUT), "None") << "the page shows what the dome still holds";
}

TEST_F(TarnRulePage, TheModelsStepKeysSwitchControlsAndReportLinesOff)
{
    ClearRules();
    // The old page keys count for nothing; the steps' keys decide.
    UseAlarmRows("INSERT INTO TDome VALUES ('AlarmRuleEnabled', 0, 0, 1, 0);"
                 "INSERT INTO TDome VALUES ('AlarmRuleInputs', 0, 0, 65535, 0);"
                 "INSERT INTO TDome VALUES ('AlarmRuleOutputs', 0, 1, 65535, 0);"
                 "INSERT INTO TDome VALUES ('AlarmRuleEnable', 0, 1, 1, 0);"
                 "INSERT INTO TDome VALUES ('AlarmRuleInputOptions', 0, 1, 1, 0);");
    Page page(&host, "AlarmRule 1");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_YES));
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_NO));
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_INPUT));
    EXPECT_FALSE(pagetests::SliderEnabled(page, IDC_TARN_INPUT_SLOT));
    // The row for AlarmRuleOutputs carries the same 0 as the one for AlarmRuleInputOptions, yet
    // the output list stays enabled, because that name is one of the old keys.
    EXPECT_TRUE(IsEnabled(page, IDC_TARN_OUTPUT));
    // The report goes by the same keys as the controls, so a setting switched off on the page
    // leaves no line behind.
    const std::string report = Report(page);
    EXPECT_EQ(report.find("$r(2126)"), std::string::npos) << "no Enabled line: " << report;
    EXPECT_EQ(report.find("$r(2121)"), std::string::npos) << "no Input Options: " << report;
    EXPECT_NE(report.find("$r(2122)"), std::string::npos) << "the Output Options: " << report;

    // Yes follows the options the rule names once the user chooses them (an input and an output
    // that are set up); a setting the model switched off stays off whatever is chosen.
    Online().InputAlarmType[8] = 9;
    Online().InputAlarmData[8] = 5;
    Online().OutputAlarmType[5] = 5;
    Online().OutputAlarmData[5] = 50;
    // With no rows nothing is switched off by the model, so from here on Yes depends on the rule's
    // own slots.
    UseAlarmRows("");
    Page open(&host, "AlarmRule 2");
    ASSERT_TRUE(Show(open, Page::kTemplate, host));
    EXPECT_FALSE(IsEnabled(open, IDC_TARN_YES)) << "the rule names no option";
    ChooseListItem(open, IDC_TARN_INPUT, 8);
    // One side is not enough: a rule with an input and no output has nothing to do.
    EXPECT_FALSE(IsEnabled(open, IDC_TARN_YES));
    ChooseListItem(open, IDC_TARN_OUTPUT, 5);
    EXPECT_TRUE(IsEnabled(open, IDC_TARN_YES));
    ChooseListItem(open, IDC_TARN_INPUT, 15);
    // The output is still chosen, so this shows that Yes is worked out again after each choice and
    // can be withdrawn.
    EXPECT_FALSE(IsEnabled(open, IDC_TARN_YES)) << "None is no input";
}

TEST_F(TarnRulePage, ARuleFromAlarmInput1ToAlarmOutput1IsSwitchedOnAndUploaded)
{
    // The physical options hold no data (0) and are whole options all the same.
    ClearRules();
    {
        // The page lives in a block of its own so that it is gone before the rules are cleared and
        // the view changes to offline.
        Page page(&host, "AlarmRule 3");
        ASSERT_TRUE(Show(page, Page::kTemplate, host));
        EXPECT_FALSE(IsEnabled(page, IDC_TARN_YES)) << "the rule names nothing yet";
        ChooseListItem(page, IDC_TARN_INPUT, 0);
        ChooseListItem(page, IDC_TARN_OUTPUT, 0);
        // Entry 0 has data 0 and is also stored as 0 in the slot. A test for a nonzero value in
        // either place would take the rule for empty.
        EXPECT_TRUE(IsEnabled(page, IDC_TARN_YES)) << "Alarm Input 1 to Alarm Output 1";
        PressButton(page, IDC_TARN_YES);
        // Rule 3 starts 32 registers after rule 1, so its switch is at 0x2421.
        EXPECT_EQ(AlarmWord(0x2401 + 32), 1);
        EXPECT_EQ(Online().AlarmRuleEnabled[2], 1);
    }

    // Offline the same rule, then the bulk upload of the configuration.
    ClearRules();
    // The online half left a 1 in rule 3's switch. Setting the switches back to 0 makes sure that
    // the 1 found after the upload came from the upload.
    for (int r = 0; r < tarn::kAlarmRules; ++r)
        dome.SetValue(0xA0, 0x2401 + 16 * r, 0);
    GoOffline();
    {
        Page page(&host, "AlarmRule 3");
        ASSERT_TRUE(Show(page, Page::kTemplate, host));
        ChooseListItem(page, IDC_TARN_INPUT, 0);
        ChooseListItem(page, IDC_TARN_OUTPUT, 0);
        ASSERT_TRUE(IsEnabled(page, IDC_TARN_YES));
        PressButton(page, IDC_TARN_YES);
        EXPECT_EQ(Offline().AlarmRuleEnabled[2], 1);
        // Just the low 16 bits are compared, as the four slots take up no more than that. Slot 1
        // now holds entry 0, which gives 0xFFF0.
        EXPECT_EQ(Offline().AlarmRuleInputs[2] & 0xFFFF, 0xFFF0);
    }
    const int groups[] = {0x20, 0x40, 0x60, 0x80, 0xA0};
    // The register groups the dome is said to have. 0xA0 has to be among them, as the alarm rules
    // are written there.
    session.SetServerList(true, groups, 5);
    image.Offline().Header.DeviceType = 3;
    EXPECT_TRUE(image.UploadAll(true));
    EXPECT_EQ(AlarmWord(0x2401 + 32), 1);
    // Input and output words are the same here, since both name entry 0 in slot 1 and None in the
    // other three.
    EXPECT_EQ(AlarmWord(0x2404 + 32), 0xFFF0);
    EXPECT_EQ(AlarmWord(0x2405 + 32), 0xFFF0);
}

// ---- Report ---------------------------------------------------------------------------------------

TEST_F(TarnRulePage, ReportOfARuleWithFourInputsAndFourOutputs)
{
    ClearRules();
    GoOffline();
    TARN_SETTINGS_STRUCT& b = Offline();
    b.InputAlarmType[8] = 9;
    b.InputAlarmData[8] = 5;
    b.OutputAlarmType[4] = 5;
    b.OutputAlarmData[4] = 50;
    b.OutputAlarmType[5] = 8;
    b.AlarmRuleEnabled[0] = 1;
    // Read from the lowest four bits up, the slots hold 0, 8, 6 and 15: Alarm Input 1, Aux On 5,
    // Alarm Input 7 and None.
    b.AlarmRuleInputs[0] = 0xF680;
    // The slots hold 3, 4, 5 and 0: the relay, Aux On 50, OSD and Alarm Output 1. The order is
    // mixed so that a report listing entries instead of slots would differ.
    b.AlarmRuleOutputs[0] = 0x0543;
    // The third code, 2, belongs to OSD, which takes no period. The report has to say Not
    // Applicable and not 2 sec, whatever the block holds.
    const int periods[4] = {3, 9, 2, 15};
    for (int s = 0; s < 4; ++s)
        b.AlarmRuleOutputPeriod[0][s] = periods[s];
    // The page is never shown, so the report has to come from the block and not from the controls.
    Page page(&host, "AlarmRule 1");
    const std::string expected =
        // $r(n): string n ("Alarm Rules", "Enabled", "Yes", "Input Options", ...).
        "$K(2)$T(50, 540, 550)$n$n$U$B$r(2055)$b$al$u$n$T(85, 700, 710)$n$n$UAlarm Rule 1$al$u$n$T(100, 540, 550)"
        "$r(2126)$t$r(787)$n$r(2121)$n$T(125,327,330,630,830)$K(3)$U$r(2117)$t$r(2119)$al$u$n"
        "1$tAlarm Input 1$n2$tAux On 5$n3$tAlarm Input 7$n4$tNone$n"
        "$k$K(2)$T(100, 540, 550)$r(2122)$n$T(125,327,330,630,830)$K(3)"
        "$U$r(2118)$t$r(2120)$t$r(2123)$al$u$n"
        "1$tAlarm Relay$t3 sec$n2$tAux On 50$t1 min$n3$tOSD$tNot Applicable$n4$tAlarm Output 1$tLatched$n$k";
    EXPECT_EQ(Report(page), expected);
    // The group heading only with the flag, and only for the first rule.
    EXPECT_EQ(Report(page, false).find("$r(2055)"), std::string::npos);
    // The flag for headings is on for this page too, so the missing heading is due to the rule's
    // number.
    Page second(&host, "AlarmRule 2");
    const std::string secondReport = Report(second);
    EXPECT_EQ(secondReport.find("$r(2055)"), std::string::npos) << secondReport;
    EXPECT_NE(secondReport.find("$UAlarm Rule 2$al$u$n"), std::string::npos) << secondReport;
}

// The dome runs a rule whose switch holds 1: a switch holding any other value (from a file) is
// off, on the page and in the report, and showing it changes nothing.
TEST_F(TarnRulePage, ASwitchHeldAsAnotherValueIsOffOnThePageAndInTheReport)
{
    ClearRules();
    GoOffline();
    // All three are nonzero, so a plain test for true would read them as on.
    for (int held : {2, -1, 7919}) {
        SCOPED_TRACE(held);
        Offline().AlarmRuleEnabled[0] = held;
        Page page(&host, "AlarmRule 1");
        ASSERT_TRUE(Show(page, Page::kTemplate, host));
        EXPECT_EQ(pagetests::Checked(page, IDC_TARN_YES), 0);
        // No has to be ticked as well; leaving both buttons empty would tell the user nothing.
        EXPECT_EQ(pagetests::Checked(page, IDC_TARN_NO), 1);
        EXPECT_NE(Report(page).find("$r(2126)$t$r(788)$n"), std::string::npos) << Report(page);
        EXPECT_EQ(Offline().AlarmRuleEnabled[0], held);
    }
}

TEST_F(TarnRulePage, AHolmZ17ListsTheInputsAndOutputsItReports)
{
    ClearRules();
    SetDome(23, "Holm_Z17_36X_E");
    // Four inputs and two outputs. The layout is taken from this value, so it has to be set before
    // the page fills its lists.
    Online().AlarmInputOutputNumber = 0x0402;
    Page page(&host, "AlarmRule 1");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    // Reads the texts from the list control itself. If the control is missing the result is empty
    // and the comparison fails.
    auto items = [&](UINT id) {
        std::vector<std::string> out;
        if (auto* c = pagetests::Control<CKLTComboBox>(page, id))
            for (int i = 0; i < c->count(); ++i)
                out.push_back(CString::FromQString(c->itemText(i)).str());
        return out;
    };
    // Entries 4 to 6 (inputs) and 2 and 3 (outputs) carry types without a text of their own.
    EXPECT_EQ(items(IDC_TARN_INPUT), (std::vector<std::string>{"Alarm Input 1", "Alarm Input 2", "Alarm Input 3",
                                                             "Alarm Input 4", "Input Option 5", "Input Option 6",
                                                             "Input Option 7", "None"}));
    EXPECT_EQ(items(IDC_TARN_OUTPUT), (std::vector<std::string>{"Alarm Output 1", "Alarm Output 2", "Output Option 3",
                                                              "Output Option 4", "None"}));
}

TEST_F(TarnRulePage, EveryRuleHasItsCaption)
{
    for (int n = 1; n <= tarn::kAlarmRules; ++n)
        EXPECT_EQ(Page::RuleCaption(n).str(), "Alarm Rule " + std::to_string(n));
    // Rules are counted from one here, so 0 and 13 lie just outside the range and give an empty
    // text.
    EXPECT_TRUE(Page::RuleCaption(0).IsEmpty());
    EXPECT_TRUE(Page::RuleCaption(13).IsEmpty());
    // Rule() counts from zero and indexes the rule arrays of the block, so a number taken
    // unchecked from the page name would reach past their end.
    EXPECT_EQ(Page(&host, "AlarmRule 13").Rule(), tarn::kAlarmRules - 1) << "a name past the rules stays within them";
}

TEST_F(TarnRulePage, ALumoReportsAnOutputAsItsListShowsIt)
{
    ClearRules();
    GoOffline();
    // The layout depends on the device, so the offline identity is made a Lumo before the page is
    // created.
    session.Identity(false).deviceType = 13;
    session.Identity(false).model = "Tn_Lumo";
    TARN_SETTINGS_STRUCT& b = Offline();
    b.OutputAlarmType[5] = 5;
    b.OutputAlarmData[5] = 3;
    b.InputAlarmType[9] = 9;
    b.InputAlarmData[9] = 4;
    // Slot 1 names entry 5 and slot 2 entry 0, one entry that is set up by type and one that is
    // the device's own output.
    b.AlarmRuleOutputs[1] = 0xFF05;
    // Slot 1 names entry 9, Aux On 4, and slot 2 names entry 1, the second of the Lumo's two
    // inputs.
    b.AlarmRuleInputs[1] = 0xFF19;
    Page page(&host, "AlarmRule 2");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_EQ(ListText(page, IDC_TARN_OUTPUT), "Aux On 3");
    EXPECT_EQ(ListText(page, IDC_TARN_INPUT), "Aux On 4");
    const std::string report = Report(page);
    EXPECT_NE(report.find("1$tAux On 3$t"), std::string::npos) << report;
    // A Lumo has a single output, so its text carries no number.
    EXPECT_NE(report.find("2$tAlarm Output$t"), std::string::npos) << report;
    EXPECT_NE(report.find("1$tAux On 4$n2$tAlarm Input 2$n"), std::string::npos) << report;
}

} // namespace
