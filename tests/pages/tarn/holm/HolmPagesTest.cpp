// The Holm pages: the Holm Z17's thermal camera pages (palette by sensor, spot meter only on the
// 320 sensor, test pattern, AGC type, second video channel, the flat-field correction command) and
// the multi-alarm page (the question online, the write, the count read and the worker's alarm
// download; offline the switch marks the configuration modified). Offline editing, the report
// markup, and online writes through the RS-232 transport to the simulated Tarn dome.
#include "pages/PageFactory.h"
#include "pages/tarn/TarnPages.h"
#include "tests/pages/camplatform/RegisteredPage.h"
#include "session/WorkerThread.h"
#include "tests/pages/tarn/TarnOnlinePageRig.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/ModelDatabase.h"
#include "ui-klt/controls/KLTLabel.h"

#include <cstring>
#include <string>
#include <vector>

using namespace pagerig;
using namespace tarnpagerig;
using pagetests::Checked;
using pagetests::ListCount;
using pagetests::ListText;

namespace {

using MultiAlarm = CHolmCameraMultiAlarmSettings;

// The model name alone decides how the thermal page looks in these tests: the first name gives 12
// palettes and a usable spot meter, the second 14 palettes and a greyed spot meter. Both are used
// with device type 23.
constexpr const char* kModel320 = "Holm_Z17_36X_E_320";
constexpr const char* kModelOther = "Holm_Z17_36X_E";
// The message that carries the user's answer back to a page: the question's tag in wParam, the
// pressed button in lParam.
constexpr UINT kAnswer = WM_USER + 1003;
// The Win32 button results IDYES, IDNO and IDCANCEL.
constexpr int kYes = 6, kNo = 7, kCancel = 2;
// Caption id of the question the multi-alarm page asks before it changes a connected dome.
constexpr UINT kQuestion = 2638;

// Adds the comparison itself, which counts as 1 or 0, so the result is the number of recorded
// dialogs with that caption.
int RequestsWithCaption(const std::vector<MessageDialogRequest>& asked, UINT caption)
{
    int n = 0;
    for (const MessageDialogRequest& r : asked)
        n += r.captionId == caption;
    return n;
}

// A control that is not found gives an empty string, so a comparison with the expected text fails
// instead of the test dereferencing null.
std::string LabelText(CDialog& page, UINT id)
{
    CKLTLabel* label = pagetests::Control<CKLTLabel>(page, id);
    if (!label)
        return {};
    // The BSTR belongs to this function once it is returned: its text is copied into the
    // std::string first, then it is freed.
    BSTR text = label->GetText();
    const std::string out = KLTFromSysString(text).str();
    SysFreeString(text);
    return out;
}

// Plays the user's click on a message box. SendMessage returns after the page has handled the
// answer, so the tests can check the outcome on the very next line.
void Answer(CDialog& page, int tag, int button) { ::SendMessage(page.m_hWnd, kAnswer, WPARAM(tag), LPARAM(button)); }

// ---- Offline -------------------------------------------------------------------------------------------

class OfflineHolm : public OfflineTarn
{
protected:
    // Starts from a zeroed settings block on the model without the 320 sensor. The modified mark
    // and the recorded dialogs are cleared last, so that whatever a test finds there comes from
    // the test itself.
    void SetUp() override
    {
        OfflineTarn::SetUp();
        Use(23, kModelOther, "");
        block() = TARN_SETTINGS_STRUCT{};
        // AGCType is an index, so the length is one more, to take in that flag too.
        std::memset(select(), 0, TarnFlag::AGCType + 1);
        session.SetOfflineModified(false);
        ClearRecordedMessageDialogs();
    }
};

// Runs the same edits on both models, since the sensor changes the length of the palette list and
// the state of the spot meter but not how the page stores a choice.
TEST_F(OfflineHolm, ThermalPaletteAndSpotMeterFollowTheSensor)
{
    struct Case
    {
        const char* model;
        int palettes;
        bool spotMeter;
    };
    for (const Case& c : {Case{kModel320, 12, true}, Case{kModelOther, 14, false}}) {
        SCOPED_TRACE(c.model);
        Use(23, c.model, "");
        // 8 is a palette in both lists, "Color 1", and 2 is "Degree C". The spot meter list has to
        // show its value even where the sensor leaves it greyed.
        block().ThermalImage = 8;
        block().SpotMeterDisplay = 2;
        // Cleared after the block is filled and before the page exists, so the mark checked below
        // can come only from the page.
        session.SetOfflineModified(false);
        const auto thermal1 = MakePage("CHolmZ17Camera5Dlg", &host, "Thermal Setting Group 1");
        CSettingsPage& page = *thermal1;
        ASSERT_TRUE(Show(page, IDD_HOLM_PAGES_447, host));
        EXPECT_EQ(ListCount(page, IDC_TARN_IMAGE), c.palettes);
        EXPECT_EQ(ListText(page, IDC_TARN_IMAGE), "Color 1");
        EXPECT_EQ(ListText(page, IDC_TARN_SPOT), "Degree C");
        EXPECT_EQ(IsEnabled(page, IDC_TARN_SPOT), c.spotMeter);
        EXPECT_EQ(IsEnabled(page, IDC_TARN_SPOT_SELECT), c.spotMeter);
        EXPECT_TRUE(IsShown(page, kSelectCaptionId));
        EXPECT_TRUE(IsShown(page, IDC_TARN_IMAGE_SELECT));
        EXPECT_FALSE(IsEnabled(page, IDC_TARN_FFC)) << "a command to the dome: online only";

        // Picks the last palette, whose stored value is its position counted from zero: 11 of the
        // 12 palettes on the 320 sensor, 13 of the 14 on the other.
        ChooseListItem(page, IDC_TARN_IMAGE, c.palettes - 1);
        EXPECT_EQ(block().ThermalImage, c.palettes - 1);
        EXPECT_TRUE(session.IsOfflineModified());
        ChooseListItem(page, IDC_TARN_AGC, 2);
        EXPECT_EQ(block().AGCType, 2);
        // The two pattern buttons work as a pair over one field: bars store 1, off stores 0, and
        // pressing one has to clear the other.
        PressButton(page, IDC_TARN_PATTERN_BARS);
        EXPECT_EQ(block().DisplayTestPattern, 1);
        EXPECT_EQ(Checked(page, IDC_TARN_PATTERN_OFF), 0);
        PressButton(page, IDC_TARN_PATTERN_OFF);
        EXPECT_EQ(block().DisplayTestPattern, 0);
        EXPECT_EQ(Checked(page, IDC_TARN_PATTERN_BARS), 0);

        // Ticks store 1 in the settings' flags, empty boxes 0; each marks the configuration.
        const std::pair<UINT, int> boxes[] = {{IDC_TARN_IMAGE_SELECT, TarnFlag::ThermalImage},
                                              {IDC_TARN_PATTERN_SELECT, TarnFlag::DisplayTestPattern},
                                              {IDC_TARN_AGC_SELECT, TarnFlag::AGCType}};
        for (const auto& [box, flag] : boxes) {
            // Cleared for each box, otherwise the mark left by the previous box would satisfy the
            // check.
            session.SetOfflineModified(false);
            PressButton(page, box);
            EXPECT_EQ(select()[flag], 1) << box;
            EXPECT_TRUE(session.IsOfflineModified()) << box;
            // The second press also puts the flag back to 0, which the next model's pass relies
            // on, because the flags are not cleared between the two passes.
            PressButton(page, box);
            EXPECT_EQ(select()[flag], 0) << box;
        }
        // A name per model keeps the second pass from overwriting the first picture.
        SaveShot(Grab(page), c.spotMeter ? "holm_thermal1_offline_320" : "holm_thermal1_offline");
    }
}

// Two rules meet here: the 320 sensor would enable the spot meter, while the model's row has State
// 0, the second number after the name. The row has to win.
TEST_F(OfflineHolm, ThermalSpotMeterSwitchedOffByTheModelStaysOff)
{
    Use(23, kModel320, "INSERT INTO TCam VALUES ('SpotMeterDisplay', 0, 0, 2, 0);");
    // The stored flag is 0, so the tick expected below cannot come from the flag: it is how the
    // page draws a setting that is switched off.
    select()[TarnFlag::SpotMeterDisplay] = 0;
    const auto thermal1 = MakePage("CHolmZ17Camera5Dlg", &host, "Thermal Setting Group 1");
    CSettingsPage& page = *thermal1;
    ASSERT_TRUE(Show(page, IDD_HOLM_PAGES_447, host));
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_SPOT)) << "the sensor never enables what the model switches off";
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_SPOT_SELECT));
    EXPECT_EQ(Checked(page, IDC_TARN_SPOT_SELECT), 1) << "a greyed tick";
}

// A block can hold numbers that no list item or button has. The page must show and report such a
// number unchanged, and replace it only when the user picks something.
TEST_F(OfflineHolm, ThermalValuesNoItemStandsForShowAndReportAsTheyAre)
{
    // The 14 palettes have the values 0 to 13, so 14 is the first value past the end of the list.
    block().ThermalImage = 14;
    block().DisplayTestPattern = 2;
    block().AGCType = 5;
    block().SecondaryVideoChannel = 7;
    {
        // Each page lives in its own scope, so this one is destroyed before the next is made.
        const auto thermal1 = MakePage("CHolmZ17Camera5Dlg", &host, "Thermal Setting Group 1");
        CSettingsPage& page = *thermal1;
        ASSERT_TRUE(Show(page, IDD_HOLM_PAGES_447, host));
        EXPECT_EQ(ListText(page, IDC_TARN_IMAGE), "14 (not a choice)");
        EXPECT_EQ(ListText(page, IDC_TARN_AGC), "5 (not a choice)");
        EXPECT_EQ(Checked(page, IDC_TARN_PATTERN_BARS), 0) << "a pattern of 2 checks neither";
        EXPECT_EQ(Checked(page, IDC_TARN_PATTERN_OFF), 0);
        const std::string markup = Report(page);
        // A known value is reported as a string reference such as $r(2661), an unknown one as the
        // bare number after the tab: here 14, 2 and 5.
        EXPECT_NE(markup.find("$r(2648)$t14$n"), std::string::npos) << markup;
        EXPECT_NE(markup.find("$r(2672)$t2$n"), std::string::npos) << markup;
        EXPECT_NE(markup.find("$r(2683)$t5$n"), std::string::npos) << markup;
        // Position 13 is the last real palette. Choosing it overwrites the 14, and the list then
        // shows a name again.
        ChooseListItem(page, IDC_TARN_IMAGE, 13);
        EXPECT_EQ(block().ThermalImage, 13);
        EXPECT_EQ(ListText(page, IDC_TARN_IMAGE), "Green Hot");
    }
    {
        const auto pageMade = MakePage("CHolmZ17Thermal2Dlg", &host, "Thermal Setting Group 2");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_HOLM_PAGES_448, host));
        EXPECT_EQ(ListText(page, IDC_TARN_CHANNEL), "7 (not a choice)");
        EXPECT_NE(Report(page).find("$r(2678)$t7$n"), std::string::npos);
        ChooseListItem(page, IDC_TARN_CHANNEL, 1);
        EXPECT_EQ(block().SecondaryVideoChannel, 1);
        EXPECT_EQ(ListText(page, IDC_TARN_CHANNEL), "Visible");
        PressButton(page, IDC_TARN_CHANNEL_SELECT);
        EXPECT_EQ(select()[TarnFlag::SecondaryVideoChannel], 1);
        EXPECT_TRUE(session.IsOfflineModified());
        SaveShot(Grab(page), "holm_thermal2_offline");
    }
}

// Offline the switch is written straight to the block without a question. Online the same press
// waits for an answer.
TEST_F(OfflineHolm, MultiAlarmSwitchIsStoredAndMarksTheConfigurationModified)
{
    Use(17, "Holm_Z41_36X_E", "");
    block().MultiAlarmIOSupprt = 0;
    block().IlluminatorSetup = 1;
    // Two counts packed in one number, inputs in the high byte and outputs in the low one: 8 and 2
    // give 2050. Offline the labels stay hidden although the block holds counts.
    block().AlarmInputOutputNumber = (8 << 8) | 2;
    session.SetOfflineModified(false);
    MultiAlarm page(&host, "Multi Alarm Settings");
    ASSERT_TRUE(Show(page, MultiAlarm::kTemplate, host));
    EXPECT_EQ(Checked(page, IDC_TARN_OFF), 1);
    EXPECT_TRUE(IsShown(page, kSelectCaptionId));
    EXPECT_TRUE(IsShown(page, IDC_TARN_HOLM_CAMERA_MULTI_ALARM_SETTINGS_SELECT));
    EXPECT_FALSE(IsShown(page, IDC_TARN_INPUTS)) << "the counts are the dome's";
    EXPECT_FALSE(IsShown(page, IDC_TARN_OUTPUTS));

    PressButton(page, IDC_TARN_ON);
    EXPECT_EQ(block().MultiAlarmIOSupprt, 1);
    EXPECT_TRUE(session.IsOfflineModified()) << "an offline change is never lost without warning";
    EXPECT_EQ(Checked(page, IDC_TARN_ON), 1);
    EXPECT_EQ(Checked(page, IDC_TARN_OFF), 0);
    EXPECT_EQ(RequestsWithCaption(RecordedMessageDialogs(), kQuestion), 0) << "offline nothing asks";
    // -1 means that no choice is waiting for an answer.
    EXPECT_EQ(page.PendingChoice(), -1);

    // The switch has already set the mark, so it is cleared to show that the Select box sets it
    // too.
    session.SetOfflineModified(false);
    PressButton(page, IDC_TARN_HOLM_CAMERA_MULTI_ALARM_SETTINGS_SELECT);
    EXPECT_EQ(select()[TarnFlag::MultiAlarmIOSupprt], 1);
    EXPECT_TRUE(session.IsOfflineModified());
    SaveShot(Grab(page), "holm_multi_alarm_offline");
}

// IlluminatorSetup and the model's row decide together: 2 greys the switch even where the row has
// State 1, while with 1 or 0 the row decides, and without a row the switch is enabled. The two
// buttons and the Select box must agree in each case.
TEST_F(OfflineHolm, MultiAlarmIlluminatorSetupDecidesTheSwitch)
{
    struct Case
    {
        int setup;
        const char* rows;
        bool enabled;
    };
    const Case cases[] = {
        {2, "INSERT INTO TCam VALUES ('MultiAlarmIOSupprt', 0, 1, 1, 0);", false},  // wins over the entry
        {1, "", true},
        {1, "INSERT INTO TCam VALUES ('MultiAlarmIOSupprt', 0, 0, 1, 0);", false},  // never enables State 0
        {0, "", true},                                                             // the entry's
        {0, "INSERT INTO TCam VALUES ('MultiAlarmIOSupprt', 0, 0, 1, 0);", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.setup) + c.rows);
        Use(27, "Holm_Z41_Tessel", c.rows);
        // Set before the page is shown, because the enabled state is checked right after showing,
        // with no later refresh.
        block().IlluminatorSetup = c.setup;
        MultiAlarm page(&host, "Multi Alarm Settings");
        ASSERT_TRUE(Show(page, MultiAlarm::kTemplate, host));
        EXPECT_EQ(IsEnabled(page, IDC_TARN_ON), c.enabled);
        EXPECT_EQ(IsEnabled(page, IDC_TARN_OFF), c.enabled);
        EXPECT_EQ(IsEnabled(page, IDC_TARN_HOLM_CAMERA_MULTI_ALARM_SETTINGS_SELECT), c.enabled);
    }
}

// The request passes two checks in turn, first that a device is connected, then that it is the one
// the configuration was made for. Each refusal shows its own message and leaves the worker idle.
TEST_F(OfflineHolm, MultiAlarmDownloadNeedsTheMatchingDeviceConnected)
{
    block().MultiAlarmIOSupprt = 1;
    MultiAlarm page(&host, "Multi Alarm Settings");
    ASSERT_TRUE(Show(page, MultiAlarm::kTemplate, host));
    session.SetConnectionState(0);
    page.RequestAlarmDownload();
    // The dialogs are not cleared between the two requests, so one here and two further down mean
    // exactly one message per refusal.
    ASSERT_EQ(RecordedMessageDialogs().size(), 1u);
    EXPECT_EQ(RecordedMessageDialogs().back().captionId, 815u);
    EXPECT_EQ(RecordedMessageDialogs().back().kind, 0);
    EXPECT_FALSE(session.IsWorkerBusy());

    // Connected, but another device than the configuration's.
    session.SetConnectionState(1);
    // Type 17 is put on the connected side, while the configuration is still of type 23 from
    // SetUp.
    session.Identity(true).deviceType = 17;
    session.Identity(true).model = "Holm_Z41_36X_E";
    page.RequestAlarmDownload();
    ASSERT_EQ(RecordedMessageDialogs().size(), 2u);
    EXPECT_EQ(RecordedMessageDialogs().back().captionId, 817u);
    EXPECT_EQ(RecordedMessageDialogs().back().kind, 1);
    EXPECT_FALSE(session.IsWorkerBusy());
    session.SetConnectionState(0);
}

// Compares whole reports character by character, so a change of order, tab stop or line break
// shows as well as a changed value. Apart from the last part, the model has no rows that switch
// anything off.
TEST_F(OfflineHolm, GoldenReports)
{
    TARN_SETTINGS_STRUCT& b = block();
    // 12 is chosen for its two readings: on the 14-palette model it is reported by name as
    // $r(2661), and on the 320 sensor, whose palettes end at 11, as the number 12.
    b.ThermalImage = 12;
    b.SpotMeterDisplay = 1;
    b.DisplayTestPattern = 0;
    b.AGCType = 1;
    b.SecondaryVideoChannel = 0;
    // 3 is neither on nor off, so the report has to print the number. The value 0 further down is
    // printed as $r(860), the same string the test pattern uses for off.
    b.MultiAlarmIOSupprt = 3;
    b.AlarmInputOutputNumber = (8 << 8) | 2;
    {
        const auto thermal1 = MakePage("CHolmZ17Camera5Dlg", &host, "Thermal Setting Group 1");
        CSettingsPage& page = *thermal1;
        // One line per setting: caption, tab, value, line end. It is shared by both reports below,
        // as the argument changes only what stands before these lines.
        const std::string lines = "$r(2648)$t$r(2661)$n$r(2668)$t$r(2670)$n$r(2672)$t$r(860)$n$r(2683)$t$r(213)$n";
        EXPECT_EQ(Report(page), "$K(2)$T(15, 540, 550)$B$-(2)$r(2667)$b$al$n$T(50, 540, 550)"
                                "$n$n$U$r(2647)$al$u$n$T(50, 540, 550)$T(85, 700, 710)" +
                                    lines + "$T(50, 540, 550)$k");
        // With false the report leaves out the bold heading, the part from $B to the line end
        // after $al, and keeps both tab settings around it.
        EXPECT_EQ(Report(page, false), "$K(2)$T(15, 540, 550)$T(50, 540, 550)"
                                       "$n$n$U$r(2647)$al$u$n$T(50, 540, 550)$T(85, 700, 710)" +
                                           lines + "$T(50, 540, 550)$k");
    }
    {
        const auto pageMade = MakePage("CHolmZ17Thermal2Dlg", &host, "Thermal Setting Group 2");
        CSettingsPage& page = *pageMade;
        // This page has no bold heading even in the default report, unlike the first thermal page
        // and the multi-alarm page.
        EXPECT_EQ(Report(page), "$K(2)$n$n$U$r(2681)$al$u$n$T(85, 700, 710)$r(2678)$t$r(2679)$n$k$T(50, 540, 550)");
    }
    {
        MultiAlarm page(&host, "Multi Alarm Settings");
        EXPECT_EQ(Report(page), "$n$B$-(2)$r(2052)$b$al$n$T(50, 540, 550)"
                                "$K(2)$n$n$U$r(2634)$al$u$n$T(85, 700, 710)$r(2631)$t3$n$k$T(50, 540, 550)");
        b.MultiAlarmIOSupprt = 0;
        // Here false drops everything before $K(2), the tab setting after the heading included.
        EXPECT_EQ(Report(page, false), "$K(2)$n$n$U$r(2634)$al$u$n$T(85, 700, 710)$r(2631)$t$r(860)$n$k$T(50, 540, 550)");
    }
    // A setting the model switches off has no line.
    Use(23, kModel320,
        "INSERT INTO TCam VALUES ('AGC Type', 0, 0, 2, 0);"
        "INSERT INTO TCam VALUES ('Secondary Video Channel', 0, 0, 1, 0);"
        "INSERT INTO TCam VALUES ('MultiAlarmIOSupprt', 0, 0, 1, 0);");
    session.FindModel(false);  // as showing a page of the tree does
    {
        const auto thermal1 = MakePage("CHolmZ17Camera5Dlg", &host, "Thermal Setting Group 1");
        CSettingsPage& page = *thermal1;
        const std::string markup = Report(page, false);
        // The row that switches this line off is named 'AGC Type', with a space, whereas
        // 'MultiAlarmIOSupprt' has none. The names in the rows have to match letter for letter to
        // take effect.
        EXPECT_EQ(markup.find("$r(2683)"), std::string::npos);
        // The 320 sensor has no "Red Hot": the palette a file brought reports as the number it is.
        EXPECT_NE(markup.find("$r(2648)$t12$n"), std::string::npos) << markup;
    }
    {
        const auto pageMade = MakePage("CHolmZ17Thermal2Dlg", &host, "Thermal Setting Group 2");
        CSettingsPage& page = *pageMade;
        // The underlined heading and the tab settings stay when the page's single setting is
        // switched off; just the setting's line goes.
        EXPECT_EQ(Report(page), "$K(2)$n$n$U$r(2681)$al$u$n$T(85, 700, 710)$k$T(50, 540, 550)");
    }
    {
        MultiAlarm page(&host, "Multi Alarm Settings");
        EXPECT_EQ(Report(page, false), "$K(2)$n$n$U$r(2634)$al$u$n$T(85, 700, 710)$k$T(50, 540, 550)");
    }
}

// Goes through the program's own page table instead of constructing the pages directly, so a class
// that is not registered, or is registered with another template id, fails here.
TEST_F(OfflineHolm, TheTreesMakeTheHolmPagesOfTheirClassesOnTheirTemplates)
{
    struct Case
    {
        const char* cls;
        const char* name;
        int tpl;
    };
    for (const Case& c : {Case{"CHolmZ17Camera5Dlg", "Thermal Setting Group 1", 447},
                          Case{"CHolmZ17Thermal2Dlg", "Thermal Setting Group 2", 448},
                          Case{"CHolmCameraMultiAlarmSettings", "Multi Alarm Settings", 446}}) {
        SCOPED_TRACE(c.cls);
        const CPageFactory pages = ProgramPageClasses();
        const PageClassEntry* entry = pages.Find(c.cls);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->templateId, c.tpl);
        // Create returns a raw pointer that the test owns and deletes at the end of the loop body.
        ZRV_AbstractPage* page = pages.Create(c.cls, entry->templateId, nullptr, c.name);
        ASSERT_NE(page, nullptr);
        auto* settings = dynamic_cast<CSettingsPage*>(page);
        // From here on the checks are EXPECT, since a failing ASSERT would leave the function
        // before the delete.
        EXPECT_NE(settings, nullptr) << "the page itself, not a stand-in";
        if (settings)
            EXPECT_TRUE(Show(*settings, UINT(c.tpl), host));
        delete page;
    }
}

// ---- Online --------------------------------------------------------------------------------------------

class OnlineHolm : public OnlineTarn
{
protected:
    // The base class sets up the simulated dome and the session first, and this fixture then turns
    // the dome into a Holm one. The worker is not started here, so tests that need no download run
    // without a second thread.
    void SetUp() override
    {
        OnlineTarn::SetUp();
        SetDome(23, kModelOther);
        // The Holm dome serves the alarm group, whose settings the worker downloads.
        const int groups[] = {0x20, 0x40, 0x60, 0x80, 0xA0};
        // The last argument is the number of entries in the array and has to change with it. 0xA0
        // is the group in which the multi-alarm tests find the switch and the counts.
        session.SetServerList(true, groups, 5);
        ClearRecordedMessageDialogs();
    }
    // The worker was given pointers to the session and the image, so it has to end before the base
    // class takes its part down. This also runs after a failed ASSERT in a test.
    void TearDown() override
    {
        StopWorker();
        OnlineTarn::TearDown();
    }
    // The worker thread as the program runs it, for the alarm download.
    void StartWorker()
    {
        worker = new CWorkerThread(&session, &image);
        // An MFC thread object deletes itself when its thread ends unless this is FALSE. It has to
        // be set before the thread starts, because StopWorker still uses the handle and deletes
        // the object itself.
        worker->m_bAutoDelete = FALSE;
        ASSERT_TRUE(worker->CreateThread());
        session.SetWorker(worker);
    }
    // The order matters: ask the thread to quit, wait until it has ended, take it out of the
    // session, then delete it. Deleting earlier would pull the object from under a running thread.
    // Without a worker the call does nothing.
    void StopWorker()
    {
        if (!worker)
            return;
        worker->PostThreadMessage(WM_QUIT, 0, 0);
        WaitForSingleObject(worker->m_hThread, INFINITE);
        session.SetWorker(nullptr);
        delete worker;
        worker = nullptr;
    }
    // Keeps pumping while it waits instead of blocking the test's thread. The result is true once
    // the session no longer counts the worker as busy.
    bool WorkerDone()
    {
        return testsupport::PumpUntil([this] { Pump(); }, [this] { return !session.IsWorkerBusy(); });
    }
    // The commands (no reply awaited) the dome received on a register of the camera group.
    int CommandsTo(int reg, int type)
    {
        // A command gets no reply, so the click can return before the dome has received it.
        // Counting has to wait until the line is quiet.
        Settle();
        int n = 0;
        for (const auto& c : dome.Commands())
            n += c.group == 0x40 && c.reg == reg && c.type == type;
        return n;
    }

    // The Holm Z17 model with rows of the test's own, added to the rig's model database (the
    // session keeps the database it opened first).
    void UseHolmModel(const char* rows)
    {
        // The table is created before the caller's rows are appended, so those rows can insert
        // into THolm. The Model row ties the table to the model name the dome reports.
        const std::string sql = std::string(R"(
CREATE TABLE THolm (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
INSERT INTO Model VALUES ('z17', 'HolmZ17', ')") + kModelOther + "', '', 'THolm', 0, 1);" + rows;
        std::string error;
        ASSERT_TRUE(testsupport::RunModelSql(CString(dir.path() + "/models.db"), sql, &error)) << error;
        // SetUp named this same dome before the row existed, so it is named again now that the
        // database holds it.
        SetDome(23, kModelOther);
    }

    // Owned by the fixture and null unless a test calls StartWorker.
    CWorkerThread* worker = nullptr;
};

TEST_F(OnlineHolm, FlatFieldCorrectionSendsTheCommandOncePerClick)
{
    Online().ThermalImage = 0;
    const auto thermal1 = MakePage("CHolmZ17Camera5Dlg", &host, "Thermal Setting Group 1");
    CSettingsPage& page = *thermal1;
    ASSERT_TRUE(Show(page, IDD_HOLM_PAGES_447, host));
    EXPECT_FALSE(IsShown(page, kSelectCaptionId));
    EXPECT_FALSE(IsShown(page, IDC_TARN_IMAGE_SELECT));
    EXPECT_FALSE(IsShown(page, IDC_TARN_AGC_SELECT));
    EXPECT_TRUE(IsEnabled(page, IDC_TARN_FFC));
    // The counts below are totals since the start of the test, so this zero makes the 1 and the 2
    // belong to the two clicks.
    EXPECT_EQ(CommandsTo(0x505, 0x80), 0) << "showing the page sends nothing";

    PressButton(page, IDC_TARN_FFC);
    EXPECT_EQ(CommandsTo(0x505, 0x80), 1);
    EXPECT_EQ(LinesWith(LoadStringById(2663).c_str()), 1) << "the step's status line";
    PressButton(page, IDC_TARN_FFC);
    EXPECT_EQ(CommandsTo(0x505, 0x80), 2);

    // While the worker holds the line the button waits.
    session.SetWorkerBusy(true);
    // The page notices a busy worker on its timer, so the test fires the timer by hand after each
    // change of the flag. No real worker runs here; the session's flag is enough.
    FireTimer(page, kPageWorkerTimer);
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_FFC));
    session.SetWorkerBusy(false);
    FireTimer(page, kPageWorkerTimer);
    EXPECT_TRUE(IsEnabled(page, IDC_TARN_FFC));

    // The palette goes to the dome at once.
    ChooseListItem(page, IDC_TARN_IMAGE, 5);
    // The whole list of writes is compared, so a second write or a different value would fail, not
    // just an absent one.
    EXPECT_EQ(WritesTo(0x40, 0x4C0), std::vector<int>{5});
    EXPECT_EQ(Online().ThermalImage, 5);
    EXPECT_FALSE(session.IsOfflineModified());
    SaveShot(Grab(page), "holm_thermal1_online");
}

TEST_F(OnlineHolm, FlatFieldCorrectionSwitchedOffByTheModelIsNoButton)
{
    UseHolmModel("INSERT INTO THolm VALUES ('PerformFFC', 0, 0, 0, 0);");
    const auto thermal1 = MakePage("CHolmZ17Camera5Dlg", &host, "Thermal Setting Group 1");
    CSettingsPage& page = *thermal1;
    ASSERT_TRUE(Show(page, IDD_HOLM_PAGES_447, host));
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_FFC));
    // Takes the worker from busy to idle again, the step that enables the button on a model that
    // allows the command.
    session.SetWorkerBusy(true);
    FireTimer(page, kPageWorkerTimer);
    session.SetWorkerBusy(false);
    FireTimer(page, kPageWorkerTimer);
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_FFC)) << "the worker watch does not enable it";
    // Pressing the greyed button anyway shows that nothing reaches the dome, whatever the button
    // looks like.
    PressButton(page, IDC_TARN_FFC);
    EXPECT_EQ(CommandsTo(0x505, 0x80), 0);
}

TEST_F(OnlineHolm, SecondVideoChannelAndTestPatternGoToTheDome)
{
    Online().SecondaryVideoChannel = 0;
    Online().DisplayTestPattern = 0;
    {
        const auto pageMade = MakePage("CHolmZ17Thermal2Dlg", &host, "Thermal Setting Group 2");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_HOLM_PAGES_448, host));
        EXPECT_FALSE(IsShown(page, IDC_TARN_CHANNEL_SELECT));
        ChooseListItem(page, IDC_TARN_CHANNEL, 1);
        EXPECT_EQ(WritesTo(0x40, 0x4C1), std::vector<int>{1});
        EXPECT_EQ(Online().SecondaryVideoChannel, 1);
        SaveShot(Grab(page), "holm_thermal2_online");
    }
    {
        const auto thermal1 = MakePage("CHolmZ17Camera5Dlg", &host, "Thermal Setting Group 1");
        CSettingsPage& page = *thermal1;
        ASSERT_TRUE(Show(page, IDD_HOLM_PAGES_447, host));
        PressButton(page, IDC_TARN_PATTERN_BARS);
        // This accepted write puts 1 in the dome and in the block. The refusal is set up
        // afterwards, so the refused 0 has a known value to fall back to.
        EXPECT_EQ(WritesTo(0x40, 0x501), std::vector<int>{1});
        // A refused write: the page and the block keep what the dome holds.
        dome.RefuseRegister(0x40, 0x501);
        PressButton(page, IDC_TARN_PATTERN_OFF);
        EXPECT_EQ(Online().DisplayTestPattern, 1);
        EXPECT_EQ(Checked(page, IDC_TARN_PATTERN_BARS), 1);
        EXPECT_EQ(Checked(page, IDC_TARN_PATTERN_OFF), 0);
    }
}

// Follows one change from the press to the download: the question, the write, a fresh read of the
// counts into the labels, then the request to the worker. The state is checked before and after
// the answer to show that nothing is sent too early.
TEST_F(OnlineHolm, MultiAlarmYesWritesTheSwitchReadsTheCountsAndDownloadsTheAlarms)
{
    StartWorker();
    Online().MultiAlarmIOSupprt = 1;
    Online().IlluminatorSetup = 1;
    // The block says 4 inputs and 1 output, the dome 8 and 2. The different numbers show whether a
    // label comes from the block or from a new read.
    Online().AlarmInputOutputNumber = (4 << 8) | 1;
    dome.SetValue(0xA0, 0x2600, 1);
    dome.SetValue(0xA0, 0x2610, (8 << 8) | 2);
    MultiAlarm page(&host, "Multi Alarm Settings");
    ASSERT_TRUE(Show(page, MultiAlarm::kTemplate, host));
    EXPECT_FALSE(IsShown(page, kSelectCaptionId));
    EXPECT_FALSE(IsShown(page, IDC_TARN_HOLM_CAMERA_MULTI_ALARM_SETTINGS_SELECT));
    EXPECT_TRUE(IsShown(page, IDC_TARN_INPUTS));
    EXPECT_EQ(LabelText(page, IDC_TARN_INPUTS), "Alarm number of physical inputs : 4");
    EXPECT_EQ(LabelText(page, IDC_TARN_OUTPUTS), "Alarm number of physical outputs : 1");

    PressButton(page, IDC_TARN_OFF);
    ASSERT_EQ(RequestsWithCaption(RecordedMessageDialogs(), kQuestion), 1);
    const MessageDialogRequest question = RecordedMessageDialogs().back();
    EXPECT_EQ(question.callerTag, MultiAlarm::kQuestionTag);
    // 4 is the Win32 style MB_YESNO.
    EXPECT_EQ(question.buttons, 4) << "Yes and No";
    EXPECT_EQ(question.kind, 0);
    EXPECT_EQ(Checked(page, IDC_TARN_OFF), 1) << "the buttons show the choice asked about";
    Settle();
    EXPECT_TRUE(WritesTo(0xA0, 0x2600).empty()) << "nothing goes out before the answer";
    EXPECT_EQ(Online().MultiAlarmIOSupprt, 1) << "the block keeps what the dome holds";
    // Showing the page may already have read the counts, so later reads are measured against this
    // number, not against zero.
    const size_t countReads = RequestsTo(0xA0, 0x2610).size();

    Answer(page, MultiAlarm::kQuestionTag, kYes);
    EXPECT_EQ(WritesTo(0xA0, 0x2600), std::vector<int>{0});
    EXPECT_EQ(dome.Value(0xA0, 0x2600), 0);
    EXPECT_EQ(Online().MultiAlarmIOSupprt, 0);
    EXPECT_EQ(RequestsTo(0xA0, 0x2610).size(), countReads + 1) << "the counts are read again";
    EXPECT_EQ(Online().AlarmInputOutputNumber, (8 << 8) | 2);
    EXPECT_EQ(LabelText(page, IDC_TARN_INPUTS), "Alarm number of physical inputs : 8");
    EXPECT_EQ(LabelText(page, IDC_TARN_OUTPUTS), "Alarm number of physical outputs : 2");
    EXPECT_EQ(Checked(page, IDC_TARN_OFF), 1);
    EXPECT_TRUE(session.IsWorkerBusy()) << "the alarm download was requested";
    ASSERT_TRUE(WorkerDone());
    // The page's own read accounts for one more request. A number above that can come only from
    // the worker's download.
    EXPECT_GT(RequestsTo(0xA0, 0x2610).size(), countReads + 1) << "the worker downloaded the alarm settings";
    // Neither refusal was shown, neither 815 for no connection nor 817 for a different device, so
    // the download passed both checks.
    EXPECT_EQ(RequestsWithCaption(RecordedMessageDialogs(), 815) + RequestsWithCaption(RecordedMessageDialogs(), 817), 0);
    EXPECT_FALSE(session.IsOfflineModified());
    SaveShot(Grab(page), "holm_multi_alarm_online");
}

// A refused switch does not stop the remaining steps: the counts are still read and the download
// still starts, but the block and the buttons return to off.
TEST_F(OnlineHolm, MultiAlarmRefusedSwitchKeepsTheDomesValueButStillReadsAndDownloads)
{
    StartWorker();
    Online().MultiAlarmIOSupprt = 0;
    Online().IlluminatorSetup = 1;
    dome.SetValue(0xA0, 0x2610, (6 << 8) | 3);
    dome.RefuseRegister(0xA0, 0x2600);
    MultiAlarm page(&host, "Multi Alarm Settings");
    ASSERT_TRUE(Show(page, MultiAlarm::kTemplate, host));
    PressButton(page, IDC_TARN_ON);
    Answer(page, MultiAlarm::kQuestionTag, kYes);
    // The dome records a write even when it refuses it, so the list holds the 1 that was sent
    // while the block stays at 0.
    EXPECT_EQ(WritesTo(0xA0, 0x2600), std::vector<int>{1}) << "the write went out";
    EXPECT_EQ(Online().MultiAlarmIOSupprt, 0);
    EXPECT_EQ(Checked(page, IDC_TARN_OFF), 1);
    EXPECT_EQ(Checked(page, IDC_TARN_ON), 0);
    EXPECT_EQ(LabelText(page, IDC_TARN_INPUTS), "Alarm number of physical inputs : 6");
    EXPECT_TRUE(session.IsWorkerBusy());
    // Waits for the download to finish before the fixture stops the worker.
    ASSERT_TRUE(WorkerDone());
}

// Takes the switch through four questions that all end without a change: No to a new choice, No to
// the present one, Cancel, and a Yes given out of view. The worker runs throughout, and the
// traffic is checked once at the end over all of them.
TEST_F(OnlineHolm, MultiAlarmNoRestoresThePreviousStateWithoutDeviceTraffic)
{
    StartWorker();
    Online().MultiAlarmIOSupprt = 1;
    Online().IlluminatorSetup = 1;
    MultiAlarm page(&host, "Multi Alarm Settings");
    ASSERT_TRUE(Show(page, MultiAlarm::kTemplate, host));
    Settle();
    // Taken after the line is quiet, so that reads made by showing the page are not counted
    // against the answers.
    const size_t reads = RequestsTo(0xA0, 0x2610).size();

    // "Off", then No: "On" again.
    PressButton(page, IDC_TARN_OFF);
    EXPECT_EQ(Checked(page, IDC_TARN_OFF), 1);
    Answer(page, MultiAlarm::kQuestionTag, kNo);
    EXPECT_EQ(Online().MultiAlarmIOSupprt, 1);
    EXPECT_EQ(Checked(page, IDC_TARN_ON), 1);
    EXPECT_EQ(Checked(page, IDC_TARN_OFF), 0);

    // "On" while on, then No: still on (undoing a choice is no toggle).
    PressButton(page, IDC_TARN_ON);
    Answer(page, MultiAlarm::kQuestionTag, kNo);
    EXPECT_EQ(Online().MultiAlarmIOSupprt, 1);
    EXPECT_EQ(Checked(page, IDC_TARN_ON), 1);

    // Any other answer, or another tag: the switch as it was.
    PressButton(page, IDC_TARN_OFF);
    Answer(page, 0, kYes);
    // The pending choice is still 0, meaning off: an answer with a foreign tag leaves the question
    // open, and the Cancel with the right tag then closes it.
    EXPECT_EQ(page.PendingChoice(), 0) << "not this page's question";
    Answer(page, MultiAlarm::kQuestionTag, kCancel);
    EXPECT_EQ(Online().MultiAlarmIOSupprt, 1);
    EXPECT_EQ(Checked(page, IDC_TARN_ON), 1);

    // A Yes that comes once the connected dome is no longer in view writes and starts nothing.
    PressButton(page, IDC_TARN_OFF);
    // The view changes while the question is open, so the page has to check again when the answer
    // comes and not rely on the state at the press.
    session.SetCurrentViewOnline(false);
    Answer(page, MultiAlarm::kQuestionTag, kYes);
    session.SetCurrentViewOnline(true);
    EXPECT_EQ(Online().MultiAlarmIOSupprt, 1);
    EXPECT_EQ(Checked(page, IDC_TARN_ON), 1);
    EXPECT_FALSE(session.IsWorkerBusy());

    Settle();
    // Nothing at all was sent to the switch's register, and the number of count reads has not
    // moved since the page was shown.
    EXPECT_TRUE(RequestsTo(0xA0, 0x2600).empty()) << "no device traffic";
    EXPECT_EQ(RequestsTo(0xA0, 0x2610).size(), reads);
    EXPECT_FALSE(session.IsOfflineModified());
}

} // namespace
