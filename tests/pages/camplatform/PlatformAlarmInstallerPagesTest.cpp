// The camera-platform alarm pages (the general one and the encoder's), the encoder's day/night
// page, the test signal page and the menu language page: offline on the configuration (both
// bindings where the page has both), online against the simulated Quarn camera over RS-232, the
// rows that follow other values, State 0 against the pages' own enabling rules, and the report
// markup.
#include "pages/camplatform/CameraBraskTestPatterns.h"
#include "pages/camplatform/CameraDayNightRT55.h"
#include "pages/camplatform/CameraQuarnAlarmIO.h"
#include "session/ConfigImage.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/camplatform/RegisteredPage.h"
#include "tests/pages/fixed/PageRig.h"
#include "ui-klt/controls/KLTBitmapButton.h"

#include <algorithm>

using namespace pagerig;
using namespace pagetests;

namespace {

using AlarmIO = CCameraQuarnAlarmIO;
using DayNight = CCameraDayNightRT55;
using Patterns = CCameraBraskTestPatterns;


// Runs the page's report into a throwaway rich view and returns the markup as one string, so a
// case can compare it whole or search it. It asks for no window: several cases pass a page that
// was constructed but not shown. With headings false the group heading's text is left out, as the
// language case checks.
std::string report(CSettingsPage& page, bool headings = true)
{
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view, headings));
    return Markup(view);
}

// GetWindowRect answers in screen coordinates, so these rectangles are good for comparing controls
// of one page with each other, not with numbers from the dialog template. A hidden control still
// has its rectangle, which is how the online case compares the relay row with the hidden contact
// row.
CRect rectOf(CDialog& page, UINT id)
{
    CRect r;
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, int(id)), &r);
    return r;
}

// Both comparisons are strict, so rectangles that merely share an edge do not overlap: with
// a.bottom 20 and b.top 20 the test 20 < 20 fails and the answer is false. Rows stacked without a
// gap therefore pass.
bool overlaps(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string buttonText(CDialog& page, UINT id)
{
    CKLTBitmapButton* b = Control<CKLTBitmapButton>(page, id);
    return b ? b->GetTextRef().str() : "<none>";
}

// Sends the bitmap button's click notification straight to the page, with the control id as
// wParam. SendMessage returns after the page's handler has run, so the caller can check the stored
// value on the next line.
void click(CDialog& page, UINT id) { ::SendMessage(page.m_hWnd, WM_KLTBUTTON_CLICK, id, 0); }

// Opening markup that the alarm reports of both pages share. After it come the setting lines, each
// built as name, $t, value, $n; a value is a $r(number) text where the page has one and the bare
// number where it has none. One case also uses this string's length as the position at which the
// first line must start.
const std::string kAlarmHead = "$K(2)$n$n$U$r(113)$al$u$n$T(50, 540, 550)$T(85, 700, 710)";
const std::string kAlarmTail = "$T(50, 540, 550)$k";

// Quarn platform models (product "Vantor") with the alarm contact: a camera, the recorder, the
// encoder and the Rux 5085.
#define kPlatformModels                                                                                              \
    "INSERT INTO Model VALUES ('q5', 'Vantor', 'KRM0495', '', 'TCam', 0, 1);"                                        \
    "INSERT INTO Model VALUES ('kw', 'Vantor', 'KWR-L2/D2', '', 'TCam', 0, 1);"                                      \
    "INSERT INTO Model VALUES ('ke', 'Vantor', 'KWE-30 gen2', '', 'TCam', 0, 1);"                                    \
    "INSERT INTO Model VALUES ('rx', 'Vantor', 'RUX-5085', '', 'TCam', 0, 1);"                                       \
    "INSERT INTO TCam VALUES ('AlarmOutContact', 0, 1, 1, 0);"

// Offline cases start from the type-9 camera KRM0495, whose table TCam holds an enabled
// AlarmOutContact row. A case then stores values in the configuration image, shows a page or just
// reports it, drives the controls and reads the same image back. Model and rows can be replaced
// inside a case, before the page is made.
class PlatformPagesOffline : public OfflineRig
{
protected:
    // The base rig is set up first, because the rows and the identity go into the session it
    // prepares. A case that needs one more row passes kPlatformModels again with that row
    // appended, so the platform models stay in the database.
    void SetUp() override
    {
        OfflineRig::SetUp();
        UseModelRows(kPlatformModels);
        SetOffline(9, "KRM0495");
    }
    // A reference into the live configuration image, not a copy: what a case stores here is what
    // the page reads, and what the page edits shows here at once.
    CAMERA_SETTINGS_STRUCT& camera() { return image.CameraBlock(false); }
    // The block that the type-8 camera's pages edit. It is separate from camera(), and the Melos
    // case checks that edits to one leave the other alone.
    PLEXA_SETTINGS_STRUCT& plexa() { return image.SettingsArea(false).CalyxFamily.Plexa; }
};

// ---- Alarm input and output, offline ---------------------------------------------------------------

TEST_F(PlatformPagesOffline, VmdHidesTheRelayRowAtOnceAndMonoStoresSeven)
{
    // Output 0 is the external device, the one choice that has a relay row. Relay 1 is the
    // "closed" button, so that button must come up checked. The values are stored before Show
    // because the page fills its controls from them.
    camera().AlarmOutSelect = 0;
    camera().AlarmOutRelay = 1;
    camera().AlarmInAction = 0;
    AlarmIO page(&host, "Alarm I/O");
    ASSERT_TRUE(Show(page, AlarmIO::kTemplate, host));
    // The contact decides the wording of the relay buttons: "Inactive" and "Active" with it,
    // "Open" and "Closed" without. Checking it first makes a wrong caption below point at the page
    // and not at the model rows.
    ASSERT_TRUE(session.HasAlarmContact(false)) << "the model has the contact";
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_CONTACT));
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_RELAY_OPEN));
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_RELAY_SELECT));
    EXPECT_EQ(buttonText(page, IDC_PLATFORM_RELAY_OPEN), "Inactive") << "a camera with a contact";
    EXPECT_EQ(buttonText(page, IDC_PLATFORM_RELAY_CLOSED), "Active");
    EXPECT_EQ(Checked(page, IDC_PLATFORM_RELAY_CLOSED), 1);
    EXPECT_EQ(ListCount(page, IDC_PLATFORM_QUARN_ALARM_IO_OUTPUT), 4);
    EXPECT_EQ(ListCount(page, IDC_PLATFORM_ACTION), 8);
    SaveShot(Grab(page), "platform_alarm_io_external_offline");

    // List position 1 is stored as 1, and the relay row must disappear inside this same call, with
    // no reload or new page in between.
    ChooseListItem(page, IDC_PLATFORM_QUARN_ALARM_IO_OUTPUT, 1);  // "VMD"
    EXPECT_EQ(camera().AlarmOutSelect, 1);
    EXPECT_TRUE(session.IsOfflineModified());
    for (UINT id : {IDC_PLATFORM_RELAY_CAPTION, IDC_PLATFORM_RELAY_OPEN, IDC_PLATFORM_RELAY_CLOSED,
        IDC_PLATFORM_RELAY_SELECT})
        EXPECT_FALSE(IsShown(page, id)) << id;
    SaveShot(Grab(page), "platform_alarm_io_vmd_offline");

    // Offline, "Mono" is stored as its list position, 7. The online case shows the other half of
    // the rule: the camera is sent 100 while the block keeps 7.
    ChooseListItem(page, IDC_PLATFORM_ACTION, 7);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_ACTION), "Mono");
    EXPECT_EQ(camera().AlarmInAction, 7);
    // The line for $r(593), the relay, is missing although AlarmOutRelay still holds 1: the report
    // follows the output choice, not the stored relay. The input and contact lines expect the
    // value 0 in both settings, which this case leaves as the rig set them up.
    EXPECT_EQ(report(page), kAlarmHead + "$r(2517)$t$r(592)$n$r(2073)$t$r(599)$n$r(2519)$t$r(607)$n$r(2598)$t$r(2599)$n" +
                                kAlarmTail)
        << "no relay line while the output is not external";
}

TEST_F(PlatformPagesOffline, ASelectTickSetsItsFlagAndAStoredOutputOfFiveHidesTheRelay)
{
    // All flags are cleared first, so a 1 found later can come only from the box just pressed.
    BYTE* flags = image.SelectFlags(false);
    std::fill(flags, flags + kConfigSelectFlagCount, BYTE(0));
    camera().AlarmOutSelect = 0;
    AlarmIO page(&host, "Alarm I/O");
    ASSERT_TRUE(Show(page, AlarmIO::kTemplate, host));
    // The five flags are consecutive: 466 output, 467 relay, 468 input, 469 action, 470 contact. A
    // shifted index would still set some flag, so each box is checked against its own number.
    const struct { UINT box; int flag; } cases[] = {
        {IDC_PLATFORM_QUARN_ALARM_IO_OUTPUT_SELECT, 466}, {IDC_PLATFORM_RELAY_SELECT, 467},
         {IDC_PLATFORM_INPUT_SELECT, 468},
        {IDC_PLATFORM_ACTION_SELECT, 469}, {IDC_PLATFORM_CONTACT_SELECT, 470},
    };
    // The modified mark is reset on each turn, otherwise the first box would leave it set for the
    // other four. The second press takes the flag back to 0, which shows that the box toggles.
    for (const auto& c : cases) {
        session.SetOfflineModified(false);
        PressButton(page, c.box);
        EXPECT_EQ(flags[c.flag], 1) << c.box;
        EXPECT_TRUE(session.IsOfflineModified()) << "a Select box marks the configuration too";
        PressButton(page, c.box);
        EXPECT_EQ(flags[c.flag], 0) << c.box;
    }

    // A stored value outside the list needs a page of its own, since the first one filled its
    // controls while the value was 0. Output 5 is not the external device, so the relay row is
    // hidden as well.
    camera().AlarmOutSelect = 5;
    AlarmIO second(&host, "Alarm I/O");
    ASSERT_TRUE(Show(second, AlarmIO::kTemplate, host));
    EXPECT_EQ(ListText(second, IDC_PLATFORM_QUARN_ALARM_IO_OUTPUT),
        "5 (not a choice)") << "no item stands for 5: its number shows";
    EXPECT_FALSE(IsShown(second, IDC_PLATFORM_RELAY_OPEN));
    // The output line is the first after the head, so its position must equal the head's length.
    // Any other line written before it, or a missing line, changes the result of find.
    EXPECT_EQ(report(second).find("$r(2517)$t5$n"), kAlarmHead.size()) << "and is reported";
    ChooseListItem(second, IDC_PLATFORM_QUARN_ALARM_IO_OUTPUT, 0);  // the first item is a choice again
    EXPECT_EQ(camera().AlarmOutSelect, 0);
    EXPECT_TRUE(IsShown(second, IDC_PLATFORM_RELAY_OPEN));
}

TEST_F(PlatformPagesOffline, TheRecordersModeOneIsReportedAsModeOneAndItsInputIsFixed)
{
    // The recorder has a shorter output list and six actions, where the camera has four outputs
    // and eight actions. Its input row stays visible but disabled, unlike the encoder's, which is
    // hidden.
    SetOffline(9, "KWR-L2/D2");
    camera().AlarmOutSelect = 0;
    camera().AlarmOutRelay = 0;
    camera().AlarmInAction = 0;
    AlarmIO page(&host, "Alarm I/O");
    ASSERT_TRUE(Show(page, AlarmIO::kTemplate, host));
    EXPECT_EQ(ListCount(page, IDC_PLATFORM_QUARN_ALARM_IO_OUTPUT), 2);
    EXPECT_EQ(ListCount(page, IDC_PLATFORM_ACTION), 6);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_ACTION), "Mode 1");
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_INPUT));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_INPUT_SELECT));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_INPUT_CAPTION));
    // The recorder counts its modes from 0 and the camera from 1. Stored 0 is "Mode 1" here and
    // reports $r(604), while a camera reports $r(599) for 0. In the same way the recorder's 5 and
    // a camera's 6 both report $r(2526), "Mode 6".
    const std::string mode1 = "$r(2519)$t$r(604)$n";
    EXPECT_NE(report(page).find(mode1), std::string::npos) << report(page);
    ChooseListItem(page, IDC_PLATFORM_ACTION, 5);  // "Mode 6"
    EXPECT_EQ(camera().AlarmInAction, 5);
    EXPECT_NE(report(page).find("$r(2519)$t$r(2526)$n"), std::string::npos);
}

TEST_F(PlatformPagesOffline, TheEncoderShowsNoAlarmInputRow)
{
    // The encoder shares table TCam with the other models, so it too has an AlarmOutContact row.
    // The contact row must still be hidden, which means the database row alone does not bring it
    // up; the model counts as well.
    SetOffline(9, "KWE-30 gen2");
    AlarmIO page(&host, "Alarm I/O");
    ASSERT_TRUE(Show(page, AlarmIO::kTemplate, host));
    for (UINT id : {IDC_PLATFORM_INPUT_CAPTION, IDC_PLATFORM_INPUT, IDC_PLATFORM_INPUT_SELECT})
        EXPECT_FALSE(IsShown(page, id)) << id;
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_ACTION));
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_ACTION_SELECT));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_CONTACT)) << "the encoder has no contact";
}

TEST_F(PlatformPagesOffline, AlarmReportMarkupByModelAndValues)
{
    struct Case { const char* model; int output, relay, active, action, contact; std::string lines; };
    // Each entry is a model, five stored values and the lines expected between head and tail.
    // Texts change with the value: input 0, 1, 2 give 599, 600, 601, while 7 has no text and
    // prints as 7. Action 100, the camera's code for "Mono", reports like 7 as $r(607). The
    // RUX-5086 entries store contact 1 and still expect no contact line.
    const Case cases[] = {
        // A platform model with the contact: the relay worded Active/Inactive.
        {"KRM0495", 0, 1, 1, 3, 1,
         "$r(2517)$t$r(2521)$n$r(593)$t$r(2605)$n$r(2073)$t$r(600)$n$r(2519)$t$r(606)$n$r(2598)$t$r(2600)$n"},
        {"KRM0495", 0, 0, 2, 100, 0,
         "$r(2517)$t$r(2521)$n$r(593)$t$r(2606)$n$r(2073)$t$r(601)$n$r(2519)$t$r(607)$n$r(2598)$t$r(2599)$n"},
        {"KRM0495", 3, 1, 7, 9, 1, "$r(2517)$t$r(2522)$n$r(2073)$t7$n$r(2519)$t9$n$r(2598)$t$r(2600)$n"},
        // Another offline model: no contact, the relay worded Open/Closed.
        {"RUX-5086", 0, 1, 0, 6, 1, "$r(2517)$t$r(2521)$n$r(593)$t$r(597)$n$r(2073)$t$r(599)$n$r(2519)$t$r(2526)$n"},
        {"RUX-5086", 2, 0, 0, 0, 1, "$r(2517)$t$r(2523)$n$r(2073)$t$r(599)$n$r(2519)$t$r(599)$n"},
        // The recorder numbers its actions from "Mode 1" at 0.
        {"KWR-L2/D2", 0, 0, 1, 2, 0,
         "$r(2517)$t$r(2521)$n$r(593)$t$r(2606)$n$r(2073)$t$r(600)$n$r(2519)$t$r(606)$n$r(2598)$t$r(2599)$n"},
    };
    for (const Case& c : cases) {
        SetOffline(9, c.model);
        // The model changes on every turn, so it is looked up again before the report asks whether
        // it has a contact. No page is shown here that could do this on the way.
        session.FindModel(false);
        camera().AlarmOutSelect = c.output;
        camera().AlarmOutRelay = c.relay;
        camera().AlarmInActive = c.active;
        camera().AlarmInAction = c.action;
        camera().AlarmOutContact = c.contact;
        AlarmIO page(&host, "Alarm I/O");  // the report needs no window
        EXPECT_EQ(report(page), kAlarmHead + c.lines + kAlarmTail) << c.model << " output " << c.output;
    }
}

TEST_F(PlatformPagesOffline, StateZeroKeepsTheInputRowOffAndLeavesItsReportLine)
{
    // The row's third value is State, here 0: the model lacks the setting. The stored 1 set next
    // must not matter; the row stays disabled and its report line is left out.
    UseModelRows(kPlatformModels "INSERT INTO TCam VALUES ('AlarmInActive', 0, 0, 2, 0);");
    camera().AlarmInActive = 1;
    AlarmIO page(&host, "Alarm I/O");
    ASSERT_TRUE(Show(page, AlarmIO::kTemplate, host));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_INPUT)) << "the page's rule does not enable a setting the model lacks";
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_INPUT_SELECT));
    EXPECT_EQ(Checked(page, IDC_PLATFORM_INPUT_SELECT), 1) << "a greyed tick";
    // Changing the output makes the page rearrange and enable its rows again. The second check on
    // the input guards against that pass switching on a row which State 0 had turned off.
    ChooseListItem(page, IDC_PLATFORM_QUARN_ALARM_IO_OUTPUT, 1);  // a rearrangement does not enable it either
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_INPUT));
    EXPECT_EQ(report(page).find("$r(2073)"), std::string::npos);
}

// ---- The encoder's alarm output --------------------------------------------------------------------

TEST_F(PlatformPagesOffline, EncoderIrFilterToggleStoresThreeHidesTheRelayAndTheReportHasNoRelayLine)
{
    // The encoder has no contact, so its relay buttons read "Open" and "Closed". Relay 2 matches
    // neither button, and neither may be checked as a fallback.
    SetOffline(9, "KWE-30 gen2");
    camera().AlarmOutSelect = 0;
    camera().AlarmOutRelay = 2;
    // The page is made from its class name, and pageMade owns it for the whole case; the reference
    // below is for convenience and must not outlive it.
    const auto pageMade = MakePage("CQuarnAlarmRT55", &host, "Alarm I/O");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_ALARM_INSTALLER_PAGES_444, host));
    EXPECT_EQ(ListCount(page, IDC_PLATFORM_QUARN_ALARM_RT55_OUTPUT), 4);
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_RELAY_OPEN));
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_RELAY_SELECT));
    EXPECT_EQ(Checked(page, IDC_PLATFORM_RELAY_CLOSED), 0) << "a stored 2 checks neither";
    EXPECT_EQ(Checked(page, IDC_PLATFORM_RELAY_OPEN), 0);
    EXPECT_EQ(buttonText(page, IDC_PLATFORM_RELAY_OPEN), "Open");
    // This page's report has no relay line even for the external output, when the relay row is on
    // screen. The general alarm page does write one for the same value.
    EXPECT_EQ(report(page), kAlarmHead + "$r(2517)$t$r(2521)$n" + kAlarmTail);
    SaveShot(Grab(page), "platform_alarm_rt55_offline");

    ChooseListItem(page, IDC_PLATFORM_QUARN_ALARM_RT55_OUTPUT, 3);
    EXPECT_EQ(camera().AlarmOutSelect, 3);
    EXPECT_TRUE(session.IsOfflineModified());
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_RELAY_OPEN));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_RELAY_CAPTION));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_RELAY_SELECT));
    EXPECT_EQ(report(page), kAlarmHead + "$r(2517)$t$r(2522)$n" + kAlarmTail);

    // The array is indexed by the stored value itself: 1 gives $r(592), 2 gives $r(2523), and 9
    // has no text, so the number is expected. The empty entries are fillers for values the loop
    // does not use. No new page is needed, as each report reads the stored value afresh.
    for (int value : {1, 2, 9}) {
        camera().AlarmOutSelect = value;
        const char* texts[] = {"", "$r(592)", "$r(2523)", "", "", "", "", "", "", "9"};
        EXPECT_EQ(report(page), kAlarmHead + "$r(2517)$t" + texts[value] + "$n" + kAlarmTail);
    }
}

// ---- The encoder's day/night -----------------------------------------------------------------------

TEST_F(PlatformPagesOffline, DayNightRowsFollowTheChoiceAndTheSliderEditsTheLevelInUse)
{
    SetOffline(9, "KWE-30 gen2");
    // The mode number in the page title selects the block: "Mode 4 (DayNight)" edits Mode[4]. A
    // case has to keep the title and the index in step.
    CAMERA_MODE_STRUCT& m = camera().Mode[4];
    m = {};
    // The two levels differ, so the slider position tells which of them the page has bound: 5
    // means the video level and -7 the photocell level.
    m.DayNightSwitchLevel = 5;
    m.DayNightSwitchLevelPhoto = -7;
    BYTE* flags = image.SelectFlags(false);
    std::fill(flags, flags + kConfigSelectFlagCount, BYTE(0));
    DayNight page(&host, "Mode 4 (DayNight)");
    ASSERT_TRUE(Show(page, DayNight::kTemplate, host));

    // Choice, then: slider, priority, IR contrast and colour burst enabled.
    // Neither automatic choice leaves the slider where it was (kKept).
    constexpr int kKept = -100;
    // Position 0 turns everything below the choice off, 1 frees contrast and burst, 2 adds slider
    // and priority, and 3 keeps the slider but drops the priority. kKept is just a marker outside
    // the slider's -15 to 15 range, telling the loop to skip the position check.
    const struct { int position; bool slider, priority, rest; int shown; } cases[] = {
        {0, false, false, false, kKept}, {1, false, false, true, kKept}, {2, true, true, true, 5}, {3, true, false, true, -7},
    };
    for (const auto& c : cases) {
        ChooseListItem(page, IDC_PLATFORM_COLOR, c.position);
        EXPECT_EQ(m.DayNightColor, c.position);
        EXPECT_EQ(SliderEnabled(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL), c.slider) << c.position;
        EXPECT_EQ(IsEnabled(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL_SELECT), c.slider) << c.position;
        for (UINT id : {IDC_PLATFORM_PRIORITY_MOTION, IDC_PLATFORM_PRIORITY_COLOR, IDC_PLATFORM_PRIORITY_SELECT})
            EXPECT_EQ(IsEnabled(page, id), c.priority) << c.position << " " << id;
        for (UINT id : {IDC_PLATFORM_CONTRAST_ENHANCED, IDC_PLATFORM_CONTRAST_NORMAL,
                        IDC_PLATFORM_DAY_NIGHT_RT55_CONTRAST_SELECT,
                        IDC_PLATFORM_BURST_ON, IDC_PLATFORM_BURST_OFF, IDC_PLATFORM_BURST_SELECT})
            EXPECT_EQ(IsEnabled(page, id), c.rest) << c.position << " " << id;
        if (c.shown != kKept) {
            EXPECT_EQ(SliderPos(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL), c.shown) << c.position;
        }
    }
    // The loop ended on the photocell choice with the slider at -7. Monochrome uses no level, so
    // the slider is disabled but must not jump to 5 or 0.
    ChooseListItem(page, IDC_PLATFORM_COLOR, 1);
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL), -7) << "Monochrome keeps the slider where it was";
    ChooseListItem(page, IDC_PLATFORM_COLOR, 3);
    SaveShot(Grab(page), "platform_daynight_rt55_photocell_offline");

    // "Auto Photocell": the slider and its Select box are the photocell level's.
    MoveSlider(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL, 9);
    EXPECT_EQ(m.DayNightSwitchLevelPhoto, 9);
    EXPECT_EQ(m.DayNightSwitchLevel, 5);
    // One Select box serves two flags, and the choice in force decides which. The flags of a mode
    // start at 65 times its number: for mode 4 the photocell level is 65 * 4 + 19 = 279 and the
    // video level 65 * 4 + 14 = 274. The count of 1 below shows that nothing else was set.
    PressButton(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL_SELECT);
    EXPECT_EQ(flags[65 * 4 + 19], 1) << "the photocell level's flag";
    EXPECT_EQ(flags[65 * 4 + 14], 0);
    EXPECT_EQ(std::count(flags, flags + kConfigSelectFlagCount, BYTE(1)), 1);

    // "Auto Video": the box shows and sets the video level's flag.
    ChooseListItem(page, IDC_PLATFORM_COLOR, 2);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL_SELECT), 0);
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL), 5);
    PressButton(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL_SELECT);
    EXPECT_EQ(flags[65 * 4 + 14], 1);
    MoveSlider(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL, -3);
    EXPECT_EQ(m.DayNightSwitchLevel, -3);
    EXPECT_EQ(m.DayNightSwitchLevelPhoto, 9);
    ChooseListItem(page, IDC_PLATFORM_COLOR, 3);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL_SELECT), 1) << "the photocell flag set before";

    // The pairs store their values.
    ChooseListItem(page, IDC_PLATFORM_COLOR, 2);
    const struct { UINT button; std::int32_t CAMERA_MODE_STRUCT::*field; int value; } pairs[] = {
        {IDC_PLATFORM_PRIORITY_MOTION, &CAMERA_MODE_STRUCT::DayNightPriority, 1},
        {IDC_PLATFORM_PRIORITY_COLOR, &CAMERA_MODE_STRUCT::DayNightPriority, 0},
        {IDC_PLATFORM_CONTRAST_ENHANCED, &CAMERA_MODE_STRUCT::DayNightIRContrast, 1},
        {IDC_PLATFORM_CONTRAST_NORMAL, &CAMERA_MODE_STRUCT::DayNightIRContrast, 0},
        {IDC_PLATFORM_BURST_ON, &CAMERA_MODE_STRUCT::DayNightMonoBurst, 1},
        {IDC_PLATFORM_BURST_OFF, &CAMERA_MODE_STRUCT::DayNightMonoBurst, 0},
    };
    for (const auto& p : pairs) {
        // The opposite value is stored first, so the press has to change the field: for the button
        // that stores 0 the field starts at 1 - 0 = 1. Without this a button that did nothing
        // could pass.
        m.*p.field = 1 - p.value;
        PressButton(page, p.button);
        EXPECT_EQ(m.*p.field, p.value) << p.button;
        EXPECT_EQ(Checked(page, p.button), 1) << p.button;
    }
}

TEST_F(PlatformPagesOffline, DayNightStateZeroWinsOverTheChoice)
{
    // Two settings get State 0: the priority and the photocell level. Each would be enabled by
    // some choice, so the case shows that the page must combine both conditions and let State 0
    // win.
    UseModelRows(kPlatformModels "INSERT INTO TCam VALUES ('DayNightPriority', 0, 0, 1, 0);"
                                 "INSERT INTO TCam VALUES ('DayNightSwitchLevelPhoto', 0, 0, 15, -15);");
    SetOffline(9, "KWE-30 gen2");
    camera().Mode[1] = {};
    // Choice 2 enables the slider for the video level, which the model has. Moving to choice 3
    // binds the same slider to the photocell level, and it must go off at that moment.
    camera().Mode[1].DayNightColor = 2;
    DayNight page(&host, "Mode 1 (DayNight)");
    ASSERT_TRUE(Show(page, DayNight::kTemplate, host));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_PRIORITY_MOTION)) << "Auto Video would enable it";
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_PRIORITY_SELECT));
    EXPECT_TRUE(SliderEnabled(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL));
    ChooseListItem(page, IDC_PLATFORM_COLOR, 3);
    EXPECT_FALSE(SliderEnabled(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL)) << "the photocell level is off for the model";
}

TEST_F(PlatformPagesOffline, DayNightReportMarkup)
{
    const std::string head = "$K(2)$n$n$U$r(142)$al$u$n$T(50, 540, 550)$T(85, 700, 710)";
    const std::string tail = "$T(50, 540, 550)";
    struct Case { int color, level, photo, priority, contrast, burst; std::string lines; };
    // The lines depend on the choice: 0 writes the choice alone, 1 adds contrast and burst, 2 adds
    // the video level and the priority too, and 3 writes just the photocell level, although
    // contrast and burst are enabled on the page. Choice 8 has no text, so it prints as a number
    // with nothing after it. Level 4 and photo -2 show which one was taken.
    const Case cases[] = {
        {0, 4, -2, 1, 1, 1, "$r(440)$t$r(441)$n"},
        {1, 4, -2, 1, 1, 0, "$r(440)$t$r(442)$n$r(448)$t$r(450)$n$r(2565)$t$r(860)$n"},
        {2, 4, -2, 1, 0, 1,
         "$r(440)$t$r(2597)$n$r(444)$t4$n$r(445)$t$r(447)$n$r(448)$t$r(449)$n$r(2565)$t$r(859)$n"},
        {3, 4, -2, 0, 0, 0, "$r(440)$t$r(2590)$n$r(2591)$t-2$n"},
        {8, 4, -2, 0, 0, 0, "$r(440)$t8$n"},
    };
    for (const Case& c : cases) {
        SetOffline(9, "KWE-30 gen2");
        CAMERA_MODE_STRUCT& m = camera().Mode[2];
        m = {};
        m.DayNightColor = c.color;
        m.DayNightSwitchLevel = c.level;
        m.DayNightSwitchLevelPhoto = c.photo;
        m.DayNightPriority = c.priority;
        m.DayNightIRContrast = c.contrast;
        m.DayNightMonoBurst = c.burst;
        DayNight page(&host, "Mode 2 (DayNight)");
        EXPECT_EQ(report(page), head + c.lines + tail) << "choice " << c.color;

        // Another offline model (not of the platform): only the columns are opened.
        SetOffline(9, "RUX-5086");
        DayNight other(&host, "Mode 2 (DayNight)");
        EXPECT_EQ(report(other), "$K(2)");
    }
}

// ---- Test signals -----------------------------------------------------------------------------------

TEST_F(PlatformPagesOffline, ActivateTogglesTheGeneratorMarksTheConfigurationAndLocksTheOtherRows)
{
    // The button's caption names what the next press will do, so it reads "On" while TPGActivate
    // is 0 and "Off" while the generator runs.
    camera().TPGActivate = 0;
    camera().ShowCameraID = 1;
    camera().TPGPattern = 3;
    Patterns page(&host, "Test Signals");
    ASSERT_TRUE(Show(page, Patterns::kTemplate, host));
    EXPECT_EQ(ListCount(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN), 6);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN), "Greyscale 11-step");
    EXPECT_EQ(buttonText(page, IDC_PLATFORM_ACTIVATE), "On");
    EXPECT_TRUE(IsEnabled(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN));

    click(page, IDC_PLATFORM_ACTIVATE);
    EXPECT_EQ(camera().TPGActivate, 1);
    EXPECT_TRUE(session.IsOfflineModified()) << "the change would otherwise be dropped without asking";
    EXPECT_EQ(buttonText(page, IDC_PLATFORM_ACTIVATE), "Off");
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_SHOW_ID_ON));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_SHOW_ID_OFF));
    EXPECT_TRUE(IsEnabled(page,
        IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN_SELECT)) << "the Select boxes stay as they were";
    SaveShot(Grab(page), "platform_test_patterns_running_offline");

    // The mark is cleared between the two clicks, so that stopping the generator has to set it
    // again by itself.
    session.SetOfflineModified(false);
    click(page, IDC_PLATFORM_ACTIVATE);
    EXPECT_EQ(camera().TPGActivate, 0);
    EXPECT_TRUE(session.IsOfflineModified());
    EXPECT_EQ(buttonText(page, IDC_PLATFORM_ACTIVATE), "On");
    EXPECT_TRUE(IsEnabled(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN));

    ChooseListItem(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN, 5);
    EXPECT_EQ(camera().TPGPattern, 5) << "the position is the code";
    PressButton(page, IDC_PLATFORM_SHOW_ID_OFF);
    EXPECT_EQ(camera().ShowCameraID, 0);
}

TEST_F(PlatformPagesOffline, TheRuxFamilyListsFivePatternsByTheirCodes)
{
    SetOffline(9, "RUX-5085");
    // A code the family's list lacks shows and reports as its number.
    const struct { int code; int position; const char* text; const char* reported; } cases[] = {
        {0, 0, "Color Bar 100%", "$r(2505)"}, {6, 1, "Raster", "$r(2700)"}, {7, 2, "Impulse", "$r(2701)"},
        {8, 3, "Cross Impulse", "$r(2702)"},  {4, 4, "Cross Hatch", "$r(2511)"}, {1, 5, "1 (not a choice)", "1"},
        {5, 5, "5 (not a choice)", "5"},      {12, 5, "12 (not a choice)", "12"},
    };
    for (const auto& c : cases) {
        camera().TPGPattern = c.code;
        camera().ShowCameraID = 0;
        Patterns page(&host, "Test Signals");
        ASSERT_TRUE(Show(page, Patterns::kTemplate, host));
        EXPECT_EQ(ListCount(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN), c.position == 5 ? 6 : 5);
        EXPECT_EQ(ListPosition(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN), c.position) << c.code;
        EXPECT_EQ(ListText(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN), c.text) << c.code;
        EXPECT_EQ(report(page), std::string("$K(2)$n$n$U$r(2495)$al$u$n$T(50, 540, 550)$T(85, 700, 710)$r(2499)$t$r(860)$n"
                                            "$r(2500)$t") + c.reported + "$n$T(50, 540, 550)")
            << c.code;
    }
    // The reverse direction, from position to code. The last stored code was 12, so this page
    // starts with the extra item as well; choosing any of the first five must still store the code
    // of its position, for example 6 for position 1.
    Patterns page(&host, "Test Signals");
    ASSERT_TRUE(Show(page, Patterns::kTemplate, host));
    const int codes[] = {0, 6, 7, 8, 4};
    for (int position = 0; position < 5; ++position) {
        ChooseListItem(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN, position);
        EXPECT_EQ(camera().TPGPattern, codes[position]);
    }
}

TEST_F(PlatformPagesOffline, TheMelosBraskCameraEditsThePlexaBlockAndItsFlags)
{
    // Device type 8 makes the same page classes work on the Plexa block. The camera block's
    // pattern is set to a different value, 0, so that reading or writing the wrong block is
    // noticed here or in the last check.
    SetOffline(8, "KRM0600");
    BYTE* flags = image.SelectFlags(false);
    std::fill(flags, flags + kConfigSelectFlagCount, BYTE(0));
    plexa().Common.TPGPattern = 2;
    plexa().Common.TPGActivate = 1;
    plexa().Common.Language = 21;
    camera().TPGPattern = 0;
    Patterns page(&host, "Test Signals");
    ASSERT_TRUE(Show(page, Patterns::kTemplate, host));
    EXPECT_EQ(ListText(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN), "Hor sawtooth");
    EXPECT_EQ(buttonText(page, IDC_PLATFORM_ACTIVATE), "Off");
    click(page, IDC_PLATFORM_ACTIVATE);
    EXPECT_EQ(plexa().Common.TPGActivate, 0);
    ChooseListItem(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN, 4);
    EXPECT_EQ(plexa().Common.TPGPattern, 4);
    const struct { UINT box; int flag; } boxes[] = {
        {IDC_PLATFORM_SHOW_ID_SELECT, 451}, {IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN_SELECT, 452},
         {IDC_PLATFORM_ACTIVATE_SELECT, 453}};
    for (const auto& b : boxes) {
        PressButton(page, b.box);
        EXPECT_EQ(flags[b.flag], 1) << b.box;
    }
    // Three boxes pressed, three flags set: the Activate click and the pattern choice above change
    // values but must not tick anything.
    EXPECT_EQ(std::count(flags, flags + kConfigSelectFlagCount, BYTE(1)), 3);

    // The language page is opened on the same Plexa block. Its stored 21 shows as "Polish",
    // position 3 stores code 7, and its Select box must set flag 465 and leave 498 clear.
    const auto languageMade = MakePage("CQuarnBraskLanguage", &host, "Language");
    CSettingsPage& language = *languageMade;
    ASSERT_TRUE(Show(language, IDD_PLATFORM_ALARM_INSTALLER_PAGES_436, host));
    EXPECT_EQ(ListText(language, IDC_PLATFORM_LANGUAGE), "Polish");
    ChooseListItem(language, IDC_PLATFORM_LANGUAGE, 3);
    EXPECT_EQ(plexa().Common.Language, 7);
    PressButton(language, IDC_PLATFORM_LANGUAGE_SELECT);
    EXPECT_EQ(flags[465], 1);
    EXPECT_EQ(flags[498], 0);
    EXPECT_EQ(camera().TPGPattern, 0) << "the camera block is not the Plexa's";
}

TEST_F(PlatformPagesOffline, TestPatternStateZeroStaysOffWhenTheGeneratorStops)
{
    // The generator starts out running, which locks the rows. Stopping it unlocks them again, and
    // that step must pass over the pattern because its State is 0. The report drops the pattern
    // line for the same reason.
    UseModelRows(kPlatformModels "INSERT INTO TCam VALUES ('TPGPattern', 0, 0, 5, 0);");
    camera().TPGActivate = 1;
    Patterns page(&host, "Test Signals");
    ASSERT_TRUE(Show(page, Patterns::kTemplate, host));
    click(page, IDC_PLATFORM_ACTIVATE);
    EXPECT_EQ(camera().TPGActivate, 0);
    EXPECT_TRUE(IsEnabled(page, IDC_PLATFORM_SHOW_ID_ON));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN)) << "the model lacks the pattern";
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN_CAPTION));
    EXPECT_EQ(report(page), "$K(2)$n$n$U$r(2495)$al$u$n$T(50, 540, 550)$T(85, 700, 710)$r(2499)$t$r(860)$n"
                            "$T(50, 540, 550)");
}

// ---- Menu language ----------------------------------------------------------------------------------

TEST_F(PlatformPagesOffline, LanguageListsByFamilyWriteCodesAndTheReportOpensTheGroup)
{
    // Both lists store 7 for German, but at position 2 on the Rux list and 3 on the other. The
    // code has to come from the chosen item of the family's own list, not from a position shared
    // by all.
    const struct { const char* model; int count; int germanAt; } lists[] = {{"RUX-5085", 7, 2}, {"KRM0495", 9, 3}};
    for (const auto& l : lists) {
        SetOffline(9, l.model);
        camera().Language = 9;
        const auto pageMade = MakePage("CQuarnBraskLanguage", &host, "Language");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_PLATFORM_ALARM_INSTALLER_PAGES_436, host));
        EXPECT_EQ(ListCount(page, IDC_PLATFORM_LANGUAGE), l.count) << l.model;
        EXPECT_EQ(ListText(page, IDC_PLATFORM_LANGUAGE), "English");
        ChooseListItem(page, IDC_PLATFORM_LANGUAGE, l.germanAt);
        EXPECT_EQ(camera().Language, 7) << l.model;
        EXPECT_TRUE(session.IsOfflineModified());
    }

    // Polish is not on the Rux family's list: the page and the report show its code.
    SetOffline(9, "RUX-5085");
    camera().Language = 12;
    const auto pageMade = MakePage("CQuarnBraskLanguage", &host, "Language");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_ALARM_INSTALLER_PAGES_436, host));
    EXPECT_EQ(ListText(page, IDC_PLATFORM_LANGUAGE), "French");
    camera().Language = 21;
    // The value was changed behind the open page, so the controls are refreshed by hand. Code 21
    // then appears as an extra item holding the number, since this family's list has no entry for
    // it.
    page.UpdateControlLayout();
    EXPECT_EQ(ListText(page, IDC_PLATFORM_LANGUAGE), "21 (not a choice)");
    const std::string group = "$K(2)$T(15, 540, 550)$B$-(2)$r(143)$b$al$n$T(50, 540, 550)";
    const std::string rest = "$n$n$U$r(878)$al$u$n$T(50, 540, 550)$T(85, 700, 710)$r(878)$t21$n$T(50, 540, 550)$k";
    EXPECT_EQ(report(page), group + rest);
    SaveShot(Grab(page), "platform_language_rux_offline");
    // Without headings the styled group title goes, but the column settings before and after it
    // stay, as does the page's own heading that starts rest.
    EXPECT_EQ(report(page, false), "$K(2)$T(15, 540, 550)$T(50, 540, 550)" + rest);
    const struct { int code; const char* text; } texts[] = {{4, "$r(2724)"}, {25, "$r(2430)"}, {16, "16"}, {99, "99"}, {0, "$r(681)"}};
    for (const auto& t : texts) {
        camera().Language = t.code;
        EXPECT_NE(report(page).find(std::string("$r(878)$t") + t.text + "$n"), std::string::npos) << t.code;
    }
}

// ---- Online against the simulated Quarn camera ----------------------------------------------------

class PlatformPagesOnline : public OnlineRig
{
protected:
    // The connection to the simulated camera is made by the base rig and has to exist before the
    // model is set on it.
    void SetUp() override
    {
        OnlineRig::SetUp();
        camera9("KRM0495");
    }
    // A type-9 camera connected and in view, with the model flags the connection sets.
    void camera9(const char* model)
    {
        // The order matters: the model flags are derived from the identity, so they are updated
        // after the new model is in place. A case that switches the model goes through here for
        // that reason.
        SetCamera(9, model);
        session.UpdateCameraModelFlags();
    }
    CAMERA_SETTINGS_STRUCT& online() { return image.CameraBlock(true); }
    // Counts the writes to one register among the requests executed from index from onward; a case
    // passes the earlier request count to leave out what came before. The first two message bytes
    // are the register, high byte first, so 0x08 0x03 is 0x803, and a third byte of 0x02 marks a
    // write. The length test comes first because shorter messages have no third byte.
    size_t writesTo(int group, int reg, size_t from)
    {
        size_t n = 0;
        const auto executed = device.Executed();
        for (size_t i = from; i < executed.size(); ++i) {
            const auto& m = executed[i].message;
            if (executed[i].group == group && m.size() >= 3 && ((m[0] << 8) | m[1]) == reg && m[2] == 0x02)
                ++n;
        }
        return n;
    }
};

TEST_F(PlatformPagesOnline, AFailedContactReadMovesTheRelayRowUpAndAGoodOnePutsTheRowsBack)
{
    // In group 0xA0, 0x803 is the output source, 0x800 the relay and 0x801 the contact. Source 0
    // keeps the relay row visible through the whole case, so every move seen below comes from the
    // contact.
    camera.SetValue(0xA0, 0x803, 0);
    camera.SetValue(0xA0, 0x800, 1);
    camera.SetValue(0xA0, 0x801, 1);
    AlarmIO page(&host, "Alarm I/O");
    ASSERT_TRUE(Show(page, AlarmIO::kTemplate, host));
    // No contact read yet: the relay row stands in the contact row's place.
    EXPECT_FALSE(session.HasAlarmContact(true));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_CONTACT));
    EXPECT_EQ(rectOf(page, IDC_PLATFORM_RELAY_CAPTION), rectOf(page, IDC_PLATFORM_CONTACT_CAPTION));

    // The reload reads the contact: the contact row shows and the relay row goes back below it.
    FireTimer(page, kPageReloadTimer);
    EXPECT_TRUE(session.HasAlarmContact(true));
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_CONTACT));
    EXPECT_EQ(ListText(page, IDC_PLATFORM_CONTACT), "N.C.");
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_RELAY_OPEN));
    EXPECT_FALSE(overlaps(rectOf(page, IDC_PLATFORM_RELAY_OPEN), rectOf(page, IDC_PLATFORM_CONTACT)))
        << "no relay button over the contact list";
    EXPECT_FALSE(overlaps(rectOf(page, IDC_PLATFORM_RELAY_CAPTION), rectOf(page, IDC_PLATFORM_CONTACT_CAPTION)));
    EXPECT_GT(rectOf(page, IDC_PLATFORM_RELAY_OPEN).top, rectOf(page, IDC_PLATFORM_CONTACT).top);
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_RELAY_SELECT)) << "online";
    EXPECT_FALSE(IsShown(page, IDC_PAGE_SELECT_CAPTION));
    // Remembered as the normal place of the relay button, to be compared with the height after the
    // row moves up and with the whole rectangle after it returns. This would catch moves that add
    // up over several reloads.
    const CRect below = rectOf(page, IDC_PLATFORM_RELAY_OPEN);
    SaveShot(Grab(page), "platform_alarm_io_contact_online");

    // The camera stops answering its contact register: the row goes, the relay moves up.
    camera.RefuseRegister(0xA0, 0x801);
    FireTimer(page, kPageReloadTimer);
    EXPECT_FALSE(session.HasAlarmContact(true));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_CONTACT));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_CONTACT_CAPTION));
    EXPECT_EQ(rectOf(page, IDC_PLATFORM_RELAY_CAPTION), rectOf(page, IDC_PLATFORM_CONTACT_CAPTION));
    EXPECT_EQ(rectOf(page, IDC_PLATFORM_RELAY_OPEN).top, rectOf(page, IDC_PLATFORM_CONTACT).top);
    EXPECT_EQ(rectOf(page, IDC_PLATFORM_RELAY_OPEN).Height(), below.Height()) << "the buttons keep their height";
    EXPECT_EQ(report(page).find("$r(2598)"), std::string::npos) << "no contact line";
    SaveShot(Grab(page), "platform_alarm_io_no_contact_online");

    // A later good read puts the rows back.
    camera.SetValue(0xA0, 0x801, 0);
    FireTimer(page, kPageReloadTimer);
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_CONTACT));
    EXPECT_EQ(rectOf(page, IDC_PLATFORM_RELAY_OPEN), below);
    SaveShot(Grab(page), "platform_alarm_io_contact_again_online");
}

TEST_F(PlatformPagesOnline, MonoStoresSevenTheCameraReceivesOneHundredAndVmdHidesTheRelay)
{
    AlarmIO page(&host, "Alarm I/O");
    ASSERT_TRUE(Show(page, AlarmIO::kTemplate, host));
    FireTimer(page, kPageReloadTimer);

    ChooseListItem(page, IDC_PLATFORM_ACTION, 7);  // "Mono"
    // The two sides hold different numbers for one choice: the camera's register gets 100 and the
    // block keeps the list position 7. Other actions go out unchanged, as the 2 written further
    // down shows.
    EXPECT_EQ(camera.Value(0xA0, 0x102), 100);
    EXPECT_EQ(online().AlarmInAction, 7);
    // The camera's own code read back shows and reports as "Mono".
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_ACTION), "Mono");
    EXPECT_NE(report(page).find("$r(2519)$t$r(607)$n"), std::string::npos);

    ChooseListItem(page, IDC_PLATFORM_ACTION, 2);
    EXPECT_EQ(camera.Value(0xA0, 0x102), 2);

    ChooseListItem(page, IDC_PLATFORM_QUARN_ALARM_IO_OUTPUT, 1);  // "VMD"
    EXPECT_EQ(camera.Value(0xA0, 0x803), 1);
    EXPECT_EQ(online().AlarmOutSelect, 1);
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_RELAY_OPEN));

    // A refused output source keeps the old one; the relay row follows the stored value.
    camera.RefuseRegister(0xA0, 0x803);
    // Earlier status lines are dropped, so an "upload failed." found below must belong to the
    // refused write. Status lines reach the list through posted messages, hence the Pump after the
    // choice.
    lines.clear();
    ChooseListItem(page, IDC_PLATFORM_QUARN_ALARM_IO_OUTPUT, 0);
    Pump();
    // The page must go by the stored value, still 1, and not by the item just picked. Had it used
    // the item, 0 would have brought the relay row up for a setting the camera did not accept.
    EXPECT_EQ(online().AlarmOutSelect, 1);
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_RELAY_OPEN));
    EXPECT_TRUE(AnyLineContains("upload failed."));
    camera.SetValue(0xA0, 0x803, 0);
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_QUARN_ALARM_IO_OUTPUT), "External Device");
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_RELAY_OPEN));

    PressButton(page, IDC_PLATFORM_RELAY_CLOSED);
    EXPECT_EQ(camera.Value(0xA0, 0x800), 1);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_RELAY_CLOSED), 1);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_RELAY_OPEN), 0);
}

TEST_F(PlatformPagesOnline, AlarmReportOnlineFollowsTheCamerasContact)
{
    // The values come from the camera by way of the reload: input 2 gives $r(601), action 4 gives
    // $r(2524) and contact 1 gives $r(2600). Relay 0 gives $r(2606), the wording for a model with
    // a contact, even though the offline RUX-5086 has none.
    camera.SetValue(0xA0, 0x803, 0);
    camera.SetValue(0xA0, 0x800, 0);
    camera.SetValue(0xA0, 0x801, 1);
    camera.SetValue(0xA0, 0x101, 2);
    camera.SetValue(0xA0, 0x102, 4);
    // The offline configuration holds another model; the online report is the camera's.
    session.Identity(false).model = "RUX-5086";
    AlarmIO page(&host, "Alarm I/O");
    ASSERT_TRUE(Show(page, AlarmIO::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(report(page), kAlarmHead + "$r(2517)$t$r(2521)$n$r(593)$t$r(2606)$n$r(2073)$t$r(601)$n"
                                         "$r(2519)$t$r(2524)$n$r(2598)$t$r(2600)$n" + kAlarmTail);
}

TEST_F(PlatformPagesOnline, EncoderOutputOnlineShowsTheRelayWithoutItsSelectBox)
{
    camera9("KWE-30 gen2");
    // Source 2 hides the relay row at first, so the choice of 0 below has to bring it back. Its
    // Select box must stay hidden then, since online pages show no Select boxes.
    camera.SetValue(0xA0, 0x803, 2);
    const auto pageMade = MakePage("CQuarnAlarmRT55", &host, "Alarm I/O");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_ALARM_INSTALLER_PAGES_444, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_QUARN_ALARM_RT55_OUTPUT), "Mono Mode Active");
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_RELAY_OPEN));
    ChooseListItem(page, IDC_PLATFORM_QUARN_ALARM_RT55_OUTPUT, 0);
    EXPECT_EQ(camera.Value(0xA0, 0x803), 0);
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_RELAY_OPEN));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_RELAY_SELECT));
    EXPECT_FALSE(IsShown(page, IDC_PAGE_SELECT_CAPTION));
    EXPECT_EQ(report(page), kAlarmHead + "$r(2517)$t$r(2521)$n" + kAlarmTail);
}

TEST_F(PlatformPagesOnline, AutoPhotocellWritesThePhotoLevelAndDisablesThePriority)
{
    camera9("KWE-30 gen2");
    DayNight page(&host, "Mode 0 (DayNight)");
    ASSERT_TRUE(Show(page, DayNight::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL_SELECT));

    ChooseListItem(page, IDC_PLATFORM_COLOR, 3);  // "Auto Photocell"
    EXPECT_EQ(camera.Value(0x40, 0x140, 0), 3);
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_PRIORITY_MOTION));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_PRIORITY_COLOR));
    EXPECT_TRUE(SliderEnabled(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL));
    // Writes made before the slider moves are not of interest, so the request count is taken here
    // and must be the same afterwards.
    const int videoLevelWrites = Requests(0x40, 0x144);
    MoveSlider(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL, -6);
    EXPECT_EQ(camera.Value(0x40, 0x148, 0), -6) << "the photocell level";
    EXPECT_EQ(Requests(0x40, 0x144), videoLevelWrites) << "the video level untouched";
    EXPECT_EQ(online().Mode[0].DayNightSwitchLevelPhoto, -6);
    SaveShot(Grab(page), "platform_daynight_rt55_photocell_online");

    // The reload reads the photocell level back onto the slider.
    camera.SetValue(0x40, 0x148, 11, 0);
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL), 11);

    ChooseListItem(page, IDC_PLATFORM_COLOR, 2);  // "Auto Video"
    MoveSlider(page, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL, 7);
    EXPECT_EQ(camera.Value(0x40, 0x144, 0), 7);
    EXPECT_EQ(camera.Value(0x40, 0x148, 0), 11);
    PressButton(page, IDC_PLATFORM_CONTRAST_ENHANCED);
    EXPECT_EQ(camera.Value(0x40, 0x145, 0), 1);

    // The report is the camera's, whatever model the offline configuration holds.
    session.Identity(false).model = "RUX-5086";
    EXPECT_EQ(report(page), "$K(2)$n$n$U$r(142)$al$u$n$T(50, 540, 550)$T(85, 700, 710)$r(440)$t$r(2597)$n$r(444)$t7$n"
                            "$r(445)$t$r(446)$n$r(448)$t$r(450)$n$r(2565)$t$r(860)$n$T(50, 540, 550)");
}

TEST_F(PlatformPagesOnline, RuxRasterWritesPatternSixAndTheReloadShowsIt)
{
    camera9("RUX-5085");
    Patterns page(&host, "Test Signals");
    ASSERT_TRUE(Show(page, Patterns::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    ChooseListItem(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN, 1);  // "Raster"
    EXPECT_EQ(camera.Value(0x40, 0x2A1), 6);
    EXPECT_EQ(online().TPGPattern, 6);
    // The block is overwritten so that the 6 expected after the reload must have been read from
    // the camera and is not left over from the choice.
    online().TPGPattern = 0;
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(online().TPGPattern, 6);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN), "Raster");

    click(page, IDC_PLATFORM_ACTIVATE);
    EXPECT_EQ(camera.Value(0x40, 0x2A2), 1);
    EXPECT_EQ(buttonText(page, IDC_PLATFORM_ACTIVATE), "Off");
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN));

    // A refused stop leaves the caption and reloads the page from the camera.
    camera.RefuseRegister(0x40, 0x2A2);
    click(page, IDC_PLATFORM_ACTIVATE);
    EXPECT_EQ(online().TPGActivate, 1);
    EXPECT_EQ(buttonText(page, IDC_PLATFORM_ACTIVATE), "Off");
    camera.SetValue(0x40, 0x2A2, 0);
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(buttonText(page, IDC_PLATFORM_ACTIVATE), "On");
    EXPECT_TRUE(IsEnabled(page, IDC_PLATFORM_BRASK_TEST_PATTERNS_PATTERN));
}

TEST_F(PlatformPagesOnline, GermanWritesSevenToTheLanguageRegister)
{
    camera9("RUX-5085");
    const auto pageMade = MakePage("CQuarnBraskLanguage", &host, "Language");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_ALARM_INSTALLER_PAGES_436, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_LANGUAGE_SELECT));
    ChooseListItem(page, IDC_PLATFORM_LANGUAGE, 2);  // "German" on the Rux family's list
    EXPECT_EQ(camera.Value(0x20, 0x197), 7);
    EXPECT_EQ(online().Language, 7);
    // A second code set on the camera side checks the way back: 25 is read on reload and shown as
    // "Russian", with no choice made on the page.
    camera.SetValue(0x20, 0x197, 25);
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_LANGUAGE), "Russian");
}

TEST_F(PlatformPagesOnline, OfflinePagesChangeTheConfigurationAndTheConnectedCameraReceivesNothing)
{
    // The camera stays connected while the view goes offline. Everything the pages do from here on
    // must go to the offline configuration, though a working link is there to be used.
    session.SetCurrentViewOnline(false);
    session.Identity(false).deviceType = 9;
    session.Identity(false).model = "KWE-30 gen2";
    session.SetOfflineModified(false);
    BYTE* flags = image.SelectFlags(false);
    std::fill(flags, flags + kConfigSelectFlagCount, BYTE(0));
    // The connection has already exchanged requests with the camera. Their count is the index from
    // which writesTo starts, so those earlier ones are not held against the pages.
    const size_t before = device.Executed().size();

    DayNight dayNight(&host, "Mode 3 (DayNight)");
    ASSERT_TRUE(Show(dayNight, DayNight::kTemplate, host));
    ChooseListItem(dayNight, IDC_PLATFORM_COLOR, 3);
    MoveSlider(dayNight, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL, 4);
    PressButton(dayNight, IDC_PLATFORM_DAY_NIGHT_RT55_LEVEL_SELECT);
    EXPECT_EQ(image.CameraBlock(false).Mode[3].DayNightSwitchLevelPhoto, 4);
    EXPECT_EQ(flags[65 * 3 + 19], 1);

    Patterns patterns(&host, "Test Signals");
    ASSERT_TRUE(Show(patterns, Patterns::kTemplate, host));
    // The day/night edits above have already marked the configuration, so the mark is cleared to
    // let the Activate click prove that it sets it.
    session.SetOfflineModified(false);
    click(patterns, IDC_PLATFORM_ACTIVATE);
    EXPECT_EQ(image.CameraBlock(false).TPGActivate, 1);
    EXPECT_TRUE(session.IsOfflineModified());

    const auto alarmMade = MakePage("CQuarnAlarmRT55", &host, "Alarm I/O");
    CSettingsPage& alarm = *alarmMade;
    ASSERT_TRUE(Show(alarm, IDD_PLATFORM_ALARM_INSTALLER_PAGES_444, host));
    ChooseListItem(alarm, IDC_PLATFORM_QUARN_ALARM_RT55_OUTPUT, 1);
    EXPECT_EQ(image.CameraBlock(false).AlarmOutSelect, 1);

    // Posted messages are handled before counting. The registers checked are those behind the
    // choice, the photocell level, the generator and the alarm output, which are the settings
    // edited above.
    Pump();
    for (int reg : {0x140, 0x148, 0x2A2})
        EXPECT_EQ(writesTo(0x40, reg, before), 0u) << "the connected camera receives nothing: " << reg;
    EXPECT_EQ(writesTo(0xA0, 0x803, before), 0u);
}

} // namespace
