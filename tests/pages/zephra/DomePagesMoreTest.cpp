// The Zephra dome's alarm input and output pages, display page 1, lens page 1, the miscellaneous
// page and PTZ pages 1 and 2: offline against the configuration image, online through the RS-232
// transport against the simulated dome; the report markup of each page.
#include "pages/zephra/DomePages.h"
#include "tests/pages/camplatform/RegisteredPage.h"
#include "tests/pages/zephra/DomeOnlineRig.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>

using namespace pagerig;
using pagetests::Checked;
using pagetests::Control;
using pagetests::EditText;
using pagetests::EnterText;
using pagetests::ListCount;
using pagetests::ListText;

namespace {

// A list's items, in their order.
std::vector<std::string> listTexts(CDialog& page, UINT id)
{
    // The list stays empty when the page has no combo box under the id, so a comparison with the
    // expected items fails with both lists printed and no null pointer is used.
    std::vector<std::string> out;
    if (auto* c = Control<CKLTComboBox>(page, id))
        for (int k = 0; k < c->count(); ++k)
            out.push_back(CString::FromQString(c->itemText(k)).str());
    return out;
}

// The offline Zephra configuration: model "ZD1" of product "Dome", its rows in table TCam.
class OfflineDome : public OfflineRig
{
protected:
    // The base rig must be set up first, because Use works on its model rows and its offline
    // identity. A test that needs other rows calls Use again before it makes its page.
    void SetUp() override
    {
        OfflineRig::SetUp();
        Use("");
    }
    // The rows are SQL text put directly behind the insert of the model itself, so they must be
    // complete statements ending in a semicolon. The tests pass inserts into TCam that name the
    // settings the model lacks. An empty string leaves the settings present.
    void Use(const char* rows)
    {
        UseModelRows((std::string("INSERT INTO Model VALUES ('zd', 'Dome', 'ZD1', '', 'TCam', 0, 1);") + rows).c_str());
        SetOffline(1, "ZD1", 1);
    }
    // This is a reference to the live offline block, not a copy: a test stores a value here before
    // it shows a page and reads here what the page has stored. The argument false picks the
    // offline side.
    DOME_SETTINGS_STRUCT& block() { return image.DomeBlock(false); }
    BYTE* select() { return image.SelectFlags(false); }
    // Writes the page's report into a fresh view and returns its markup. The page need not be
    // shown: the alarm input report test calls this on pages that were only constructed. With
    // headings false the group heading is dropped, while the page's own heading stays.
    std::string report(CSettingsPage& page, bool headings = true)
    {
        CKLTRichViewWnd view;
        page.WriteReport(MakeContext(view, headings));
        return Markup(view);
    }
};

// Every page of this file by its class: made with its tree name and shown on its template.
struct PageKind
{
    // This is the name the page is constructed with, not just a label for messages: an alarm input
    // page takes its input from it, so "Input 4" edits index 3.
    const char* name;
    // Makes a new page on each call and hands its ownership to the caller, so a test can show the
    // same kind again after changing the stored values.
    std::function<std::unique_ptr<CSettingsPage>(CWnd*)> make;
    UINT tpl;
};

// The template number comes from the class, so the two cannot be paired wrongly. The function
// keeps the pointer to the name and not its text, so the name must be a literal or live as long as
// the table.
template <class P> PageKind kind(const char* name)
{
    return {name, [name](CWnd* parent) { return std::make_unique<P>(parent, name); }, UINT(P::kTemplate)};
}
// A page without a class of its own, made by its registered name.
PageKind kind(const char* className, const char* name, UINT tpl)
{
    // Both pointers are kept in the function as they are, so they too must outlive the table. The
    // template must be given here because there is no class to ask for it.
    return {name, [className, name](CWnd* parent) { return MakePage(className, parent, name); }, tpl};
}

// The order matters: the Select test refers to these entries by position, from 0 for "Input 1" to
// 7 for the second PTZ page. An entry put in the middle shifts the positions of those behind it,
// so add new ones at the end.
const PageKind kPages[] = {
    kind<CDomeAlarmInputDlg>("Input 1"),
    kind<CDomeAlarmInputDlg>("Input 4"),
    kind<CDomeAlarmOutputDlg>("Output"),
    kind("CDomeDisplay1Dlg", "Display Setting Group 1", IDD_DOME_PAGES_MORE_265),
    kind("CDomeLens1Dlg", "Lens Setting Group 1", IDD_DOME_PAGES_MORE_263),
    kind<CDomeMiscDlg>("Misc"),
    kind<CDomePTZ1Dlg>("PTZ Setting Group 1"),
    kind<CDomePTZ2Dlg>("PTZ Setting Group 2"),
};

// The three tab stop settings the reports switch between. The tests compare whole reports, so a
// repeated or missing switch counts as a difference even where the printed text would look the
// same.
constexpr const char* kHead = "$T(15, 540, 550)";
constexpr const char* kSetting = "$T(50, 540, 550)";
constexpr const char* kDetail = "$T(85, 700, 710)";
// Builds the markup of a group heading. The caption is given as the number of its string, so the
// expected reports do not depend on the wording in the string table.
std::string group(int id) { return "$n$B$-(2)$r(" + std::to_string(id) + ")$b$al$n"; }
// Builds the markup of a page's heading within its group. It stays in a report made without
// headings, where the group heading is left out.
std::string heading(int id) { return "$n$n$U$r(" + std::to_string(id) + ")$al$u$n"; }

// ---- Every page -------------------------------------------------------------------------------------

TEST_F(OfflineDome, ShowingAPageChangesNothingAndItsScreenshotIsKept)
{
    // These values are chosen to tempt a page into correcting them. The height of 5 lies below the
    // slider's usual start of 8, the language, the zoom speed and the tour period match no list
    // item, and input 1 does not offer contact type 3. A page that rounded or clamped on showing
    // would change the block.
    block().CameraHeight = 5;
    block().Language = 16;
    block().MaxZoomSpeed = 5;
    block().AlarmInput[0] = 3;
    block().TourPeriod = 20;
    block().TrackerCommunication = 0;
    image.SetAllSelectFlags(true);
    // A copy of the flags, all set. With tracker communication at 0 the tracker boxes are
    // disabled, and switching communication off by its button does clear their flags, so this
    // checks that merely showing the pages does not.
    std::vector<BYTE> flags(select(), select() + dome::ElementCount);
    for (const PageKind& k : kPages) {
        const DOME_SETTINGS_STRUCT before = block();
        // Reset for each page, so that a change made by one page is not reported under the name of
        // the next.
        session.SetOfflineModified(false);
        std::unique_ptr<CSettingsPage> page = k.make(&host);
        ASSERT_TRUE(Show(*page, k.tpl, host)) << k.name;
        EXPECT_FALSE(session.IsOfflineModified()) << k.name;
        // Comparing the whole block also catches a page that changes a setting belonging to
        // another page.
        EXPECT_EQ(std::memcmp(&before, &block(), sizeof before), 0) << k.name << ": showing changes nothing";
        EXPECT_EQ(std::vector<BYTE>(select(), select() + dome::ElementCount), flags) << k.name << ": nor a Select flag";
        EXPECT_TRUE(IsShown(*page, kSelectCaptionId)) << k.name;
        // The blanks of the page name become underscores in the file name: "Input 1" is saved as
        // "dome_Input_1_offline".
        std::string shot = std::string("dome_") + k.name + "_offline";
        for (char& c : shot)
            c = c == ' ' ? '_' : c;
        SaveShot(Grab(*page), shot.c_str());
    }
}

// Works in two passes. The first presses a box twice and follows the flag from 0 to 1 and back to
// 0. The second sets the flags in the image first and checks that a newly shown page ticks its
// boxes from them.
TEST_F(OfflineDome, ASelectTickSetsTheFlagOfItsSetting)
{
    struct Case
    {
        int page;  // in kPages
        UINT box;
        // The index of the flag the box must set. Alarm input settings have one flag per input,
        // counted from the base index: the go-to box of "Input 4" belongs to ElAlarmGoto + 3.
        int flag;
    };
    const Case cases[] = {
        {0, IDC_ZEPHRA_INPUT_SELECT, dome::ElAlarmInput},
        {0, IDC_ZEPHRA_TRACK_SELECT, dome::ElAlarmTrack},
        {1, IDC_ZEPHRA_INPUT_SELECT, dome::ElAlarmInput + 3},
        {1, IDC_ZEPHRA_GOTO_SELECT, dome::ElAlarmGoto + 3},
        {1, IDC_ZEPHRA_TRANSMIT_SELECT, dome::ElAlarmTransmit + 3},
        {1, IDC_ZEPHRA_OSD_SELECT, dome::ElAlarmOSD + 3},
        {1, IDC_ZEPHRA_TRACK_SELECT, dome::ElAlarmTrack + 3},
        {2, IDC_ZEPHRA_TRIGGER_SELECT, dome::ElAlarmTrigger},
        {2, IDC_ZEPHRA_PERIOD_SELECT, dome::ElAlarmPeriod},
        {2, IDC_ZEPHRA_TRACKER_PERIOD_SELECT, dome::ElAlarmTrackerPeriod},
        {3, IDC_ZEPHRA_TITLE_SELECT, dome::ElTitleOSD},
        {3, IDC_ZEPHRA_CAMERA_SELECT, dome::ElCameraOSD},
        {3, IDC_ZEPHRA_LANGUAGE_SELECT, dome::ElLanguage},
        {3, IDC_ZEPHRA_POSITION_SELECT, dome::ElDisplayPosition},
        {3, IDC_ZEPHRA_BRIGHTNESS_SELECT, dome::ElOSDBrightness},
        {4, IDC_ZEPHRA_FOCUS_SELECT, dome::ElAutoFocus},
        {4, IDC_ZEPHRA_IRIS_SELECT, dome::ElAutoIris},
        {4, IDC_ZEPHRA_IRIS_LEVEL_SELECT, dome::ElAutoIrisLevel},
        {4, IDC_ZEPHRA_IRIS_SPEED_SELECT, dome::ElIrisSpeed},
        {4, IDC_ZEPHRA_FOCUS_SPEED_SELECT, dome::ElFocusSpeed},
        {4, IDC_ZEPHRA_ZOOM_SPEED_SELECT, dome::ElMaxZoomSpeed},
        {5, IDC_ZEPHRA_PASSWORD_SELECT, dome::ElPassword},
        {5, IDC_ZEPHRA_ADDRESS_SELECT, dome::ElAddress},
        {5, IDC_ZEPHRA_BAUD_SELECT, dome::ElBaudRate},
        {6, IDC_ZEPHRA_PAN_SPEED_SELECT, dome::ElAutoPanSpeed},
        {6, IDC_ZEPHRA_TOUR_SELECT, dome::ElTourPeriod},
        {6, IDC_ZEPHRA_FIXED_SPEED_SELECT, dome::ElPTZFixedSpeed},
        {6, IDC_ZEPHRA_INACTIVITY_SELECT, dome::ElInactivity},
        {6, IDC_ZEPHRA_INACTIVITY_PERIOD_SELECT, dome::ElInactivityPeriod},
        {6, IDC_ZEPHRA_SWIVEX_SELECT, dome::ElSwivex},
        {7, IDC_ZEPHRA_TRACKER_SELECT, dome::ElTracker},
        {7, IDC_ZEPHRA_COMMUNICATION_SELECT, dome::ElTrackerCommunication},
        {7, IDC_ZEPHRA_HEIGHT_SELECT, dome::ElCameraHeight},
    };
    // Communication must be on here. Otherwise the boxes of the tracker period, the tracker and
    // the camera height are disabled and could not be ticked.
    block().TrackerCommunication = 1;
    for (const Case& c : cases) {
        // Starting from zero flags lets the loop below demand that the pressed box sets its own
        // flag and no other.
        std::memset(select(), 0, dome::ElementCount);
        session.SetOfflineModified(false);
        std::unique_ptr<CSettingsPage> page = kPages[c.page].make(&host);
        ASSERT_TRUE(Show(*page, kPages[c.page].tpl, host));
        EXPECT_EQ(Checked(*page, c.box), 0);
        PressButton(*page, c.box);
        // The whole array is checked, not just the expected flag, so a box bound to a wrong or a
        // second index is found and the message names the flag.
        for (int i = 0; i < dome::ElementCount; ++i)
            ASSERT_EQ(select()[i], i == c.flag ? 1 : 0) << kPages[c.page].name << " box " << c.box << ", flag " << i;
        EXPECT_TRUE(session.IsOfflineModified());
        PressButton(*page, c.box);
        EXPECT_EQ(select()[c.flag], 0);
    }
    // The flags are set in the image before the pages are made, so the ticks seen below come from
    // the stored flags and not from a press.
    image.SetAllSelectFlags(true);
    for (const Case& c : cases) {
        std::unique_ptr<CSettingsPage> page = kPages[c.page].make(&host);
        ASSERT_TRUE(Show(*page, kPages[c.page].tpl, host));
        EXPECT_EQ(Checked(*page, c.box), 1) << kPages[c.page].name << " box " << c.box << " after Select All";
    }
}

// ---- Alarm input --------------------------------------------------------------------------------

TEST_F(OfflineDome, OnlyInputFourOffersPressure)
{
    // The input number runs from 1 as in the page names, while the arrays of the block count from
    // 0, hence the input - 1.
    for (int input = 1; input <= 4; ++input) {
        block().AlarmInput[input - 1] = 0;
        CDomeAlarmInputDlg page(&host, "Input " + std::to_string(input));
        ASSERT_TRUE(Show(page, CDomeAlarmInputDlg::kTemplate, host));
        EXPECT_EQ(ListCount(page, IDC_ZEPHRA_INPUT), input == 4 ? 4 : 3) << input;
        if (input == 4) {
            ChooseListItem(page, IDC_ZEPHRA_INPUT, 3);
            EXPECT_EQ(ListText(page, IDC_ZEPHRA_INPUT), "Pressure");
            EXPECT_EQ(block().AlarmInput[3], 3);
        }
        // Each input gets its own value, 41 to 44. If two pages wrote to the same element, the
        // loop below would find the wrong number at that index.
        MoveSlider(page, IDC_ZEPHRA_GOTO, 40 + input);
        PressButton(page, IDC_ZEPHRA_TRACK_ON);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(block().AlarmGoto[i], 41 + i) << "each page edits its own input";
        EXPECT_EQ(block().AlarmTrack[i], 1);
    }
    // Choosing Pressure on input 4 must not have touched the contact type of input 1.
    EXPECT_EQ(block().AlarmInput[0], 0);
}

TEST_F(OfflineDome, AContactTypeThePageDoesNotOfferShowsAndIsReportedAsItsNumber)
{
    struct Case
    {
        const char* name;
        int stored;
        const char* shown;
        const char* reported;
    };
    // The same stored 3 is "Pressure" on input 4 but a bare number on input 1, because the offered
    // items depend on the input. An offered type is reported as a string number, another one as
    // its digits.
    const Case cases[] = {
        {"Input 1", 3, "3 (not a choice)", "3"}, {"Input 2", 2, "N.C.", "$r(354)"},
        {"Input 4", 7, "7 (not a choice)", "7"}, {"Input 4", 3, "Pressure", "$r(355)"}, {"Input 3", 1, "N.O.", "$r(353)"},
    };
    for (const Case& c : cases) {
        // The index is taken from the name with the program's own function, so the test stores the
        // value where the page will look for it: "Input 4" gives 3.
        const int i = PageIndexOfName(c.name, dome::kAlarmInputs);
        block().AlarmInput[i] = c.stored;
        CDomeAlarmInputDlg page(&host, c.name);
        ASSERT_TRUE(Show(page, CDomeAlarmInputDlg::kTemplate, host));
        EXPECT_EQ(ListText(page, IDC_ZEPHRA_INPUT), c.shown) << c.name;
        EXPECT_NE(report(page).find(std::string("$r(351)$t") + c.reported + "$n"), std::string::npos) << c.name;
        // Neither showing nor reporting may replace an unlisted type by one the page offers.
        EXPECT_EQ(block().AlarmInput[i], c.stored);
    }
}

TEST_F(OfflineDome, AlarmInputEntriesCarryTheInputNumber)
{
    // The model lacks tracking on input 4 only, and the go-to shot of input 2 only.
    Use("INSERT INTO TCam VALUES ('AlarmTrack4', 0, 0, 1, 0); INSERT INTO TCam VALUES ('AlarmGoto2', 0, 0, 99, 0);"
        "INSERT INTO TCam VALUES ('AlarmTrack', 0, 0, 1, 0);");
    // The row 'AlarmTrack' without a number is there to be ignored: if a page looked up its
    // setting without the input number, tracking would be disabled on inputs 1 to 3 as well. The
    // flags are set so that an unticked box below must come from the model.
    std::memset(select(), 1, dome::ElementCount);
    for (int input = 1; input <= 4; ++input) {
        CDomeAlarmInputDlg page(&host, "Input " + std::to_string(input));
        ASSERT_TRUE(Show(page, CDomeAlarmInputDlg::kTemplate, host));
        EXPECT_EQ(IsEnabled(page, IDC_ZEPHRA_TRACK_ON), input != 4) << input;
        EXPECT_EQ(IsEnabled(page, IDC_ZEPHRA_TRACK_OFF), input != 4) << input;
        EXPECT_EQ(IsEnabled(page, IDC_ZEPHRA_TRACK_SELECT), input != 4) << input;
        // The stored flag is 1 for all four inputs, yet the box of a setting the model lacks shows
        // no tick.
        EXPECT_EQ(Checked(page, IDC_ZEPHRA_TRACK_SELECT), input != 4 ? 1 : 0) << input;
        EXPECT_EQ(IsEnabled(page, IDC_ZEPHRA_GOTO), input != 2) << input;
        const std::string r = report(page);
        // Both sides are truth values: the line must be missing from the report exactly for the
        // input whose setting the model lacks.
        EXPECT_EQ(r.find("$r(359)") == std::string::npos, input == 4) << input;
        EXPECT_EQ(r.find("$r(356)") == std::string::npos, input == 2) << input;
    }
}

TEST_F(OfflineDome, AlarmInputReport)
{
    block().AlarmInput[0] = 1;
    block().AlarmGoto[0] = 12;
    block().AlarmTransmit[0] = 1;
    block().AlarmOSD[0] = 0;
    // Tracking is neither 0 nor 1 here, so the report prints 5 in place of the string 859 for on
    // or 860 for off.
    block().AlarmTrack[0] = 5;
    block().AlarmInput[2] = 9;
    block().AlarmGoto[2] = 0;
    const std::string lines1 = "$r(351)$t$r(353)$n$r(356)$t12$n$r(357)$t$r(859)$n$r(358)$t$r(860)$n$r(359)$t5$n";
    CDomeAlarmInputDlg first(&host, "Input 1");
    EXPECT_EQ(report(first), std::string(kHead) + group(113) + kSetting + "$K(2)$n$n$UInput 1$al$u$n" + kDetail +
                                 lines1 + kSetting + "$k");
    EXPECT_EQ(report(first, false), std::string(kHead) + kSetting + "$K(2)$n$n$UInput 1$al$u$n" + kDetail + lines1 +
                                        kSetting + "$k");
    // The type 9 is no item and is printed as a number. The transmit, display and tracking values
    // of this input are not set by the test, so the expected 860 in those lines relies on the
    // zeros of a fresh configuration.
    CDomeAlarmInputDlg third(&host, "Input 3");
    EXPECT_EQ(report(third), std::string(kHead) + kSetting + "$K(2)$n$n$UInput 3$al$u$n" + kDetail +
                                 "$r(351)$t9$n$r(356)$t0$n$r(357)$t$r(860)$n$r(358)$t$r(860)$n$r(359)$t$r(860)$n" +
                                 kSetting + "$k")
        << "only the first input writes the group heading";
}

// ---- Alarm output -------------------------------------------------------------------------------

TEST_F(OfflineDome, TriggerBoxesMakeOneMask)
{
    // Box n stands for bit n - 1 of the mask. Boxes 1 and 3 give 1 + 4 = 5, boxes 2 and 4 add 2 +
    // 8 for 15, and a second press of the four boxes takes the bits away again down to 0.
    block().AlarmTrigger = 0;
    CDomeAlarmOutputDlg page(&host, "Output");
    ASSERT_TRUE(Show(page, CDomeAlarmOutputDlg::kTemplate, host));
    PressButton(page, IDC_ZEPHRA_TRIGGER1);
    EXPECT_EQ(block().AlarmTrigger, 1);
    PressButton(page, IDC_ZEPHRA_TRIGGER3);
    EXPECT_EQ(block().AlarmTrigger, 5);
    EXPECT_TRUE(session.IsOfflineModified());
    for (UINT box : {IDC_ZEPHRA_TRIGGER2, IDC_ZEPHRA_TRIGGER4})
        PressButton(page, box);
    EXPECT_EQ(block().AlarmTrigger, 15);
    for (UINT box : CDomeAlarmOutputDlg::kTriggers)
        PressButton(page, box);
    EXPECT_EQ(block().AlarmTrigger, 0);

    // The way back from mask to boxes: 10 is 2 + 8, so boxes 2 and 4 are ticked.
    block().AlarmTrigger = 10;
    CDomeAlarmOutputDlg again(&host, "Output");
    ASSERT_TRUE(Show(again, CDomeAlarmOutputDlg::kTemplate, host));
    const int expected[] = {0, 1, 0, 1};
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(Checked(again, CDomeAlarmOutputDlg::kTriggers[n]), expected[n]) << n;
}

TEST_F(OfflineDome, PeriodsListSixteenCodesAndTheTrackerPeriodNeedsCommunication)
{
    struct Case
    {
        int communication;
        bool enabled;
    };
    // Only a communication of exactly 1 enables the tracker period. The value 2 counts as not on,
    // like 0, so the page must not simply test for nonzero.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        block().TrackerCommunication = c.communication;
        block().AlarmPeriod = 20;  // no such code: shown as its number
        select()[dome::ElAlarmTrackerPeriod] = 1;
        CDomeAlarmOutputDlg page(&host, "Output");
        ASSERT_TRUE(Show(page, CDomeAlarmOutputDlg::kTemplate, host));
        // Sixteen codes, 0 to 15, and one extra item for the stored 20.
        EXPECT_EQ(ListCount(page, IDC_ZEPHRA_PERIOD), 17);
        EXPECT_EQ(ListText(page, IDC_ZEPHRA_PERIOD), "20 (not a choice)");
        EXPECT_EQ(IsEnabled(page, IDC_ZEPHRA_TRACKER_PERIOD), c.enabled) << c.communication;
        EXPECT_EQ(IsEnabled(page, IDC_ZEPHRA_TRACKER_PERIOD_SELECT), c.enabled) << c.communication;
        EXPECT_EQ(Checked(page, IDC_ZEPHRA_TRACKER_PERIOD_SELECT), 1) << "the box shows the flag it holds";
        // The position in the list is the code that is stored: item 14 is "10 min" and stores 14.
        // The extra item disappears with the choice, which brings the count back to 16.
        ChooseListItem(page, IDC_ZEPHRA_PERIOD, 14);
        EXPECT_EQ(ListText(page, IDC_ZEPHRA_PERIOD), "10 min");
        EXPECT_EQ(block().AlarmPeriod, 14);
        EXPECT_EQ(ListCount(page, IDC_ZEPHRA_PERIOD), 16) << "a choice replaced the number";
        ChooseListItem(page, IDC_ZEPHRA_PERIOD, 1);
        EXPECT_EQ(ListText(page, IDC_ZEPHRA_PERIOD), "1 sec");
    }
}

TEST_F(OfflineDome, AlarmOutputReport)
{
    // The mask 5 has bits 0 and 2 set, so the four trigger lines read on, off, on, off. Of the
    // periods, code 15 is printed through a string of its own and code 9 as "1 min".
    block().AlarmTrigger = 5;
    block().AlarmPeriod = 15;
    block().AlarmTrackerPeriod = 9;
    CDomeAlarmOutputDlg page(&host, "Output");
    const std::string tail = std::string(kDetail) + "$r(365)$t$r(367)$n$r(369)$t1 min$n$k" + kSetting;
    EXPECT_EQ(report(page), "$K(2)" + heading(118) + kDetail + "$r(360)$n$T(120, 540, 550)"
                                "$r(361)$t$r(859)$n$r(362)$t$r(860)$n$r(363)$t$r(859)$n$r(364)$t$r(860)$n" + tail);
    // A model without the trigger keeps its heading and tab stops; a code outside 0 to 15 prints
    // its number.
    Use("INSERT INTO TCam VALUES ('AlarmTrigger', 0, 0, 15, 0);");
    // The two edges of the code range: 0 is the lowest code and prints its own string, while 16 is
    // the first value past the end and prints as digits.
    block().AlarmPeriod = 0;
    block().AlarmTrackerPeriod = 16;
    CDomeAlarmOutputDlg shown(&host, "Output");
    ASSERT_TRUE(Show(shown, CDomeAlarmOutputDlg::kTemplate, host));  // binds the model's table
    EXPECT_FALSE(IsEnabled(shown, IDC_ZEPHRA_TRIGGER2));
    EXPECT_EQ(report(shown), "$K(2)" + heading(118) + kDetail + "$r(360)$n$T(120, 540, 550)" + kDetail +
                                "$r(365)$t$r(366)$n$r(369)$t16$n$k" + kSetting);
}

// ---- Display page 1 -----------------------------------------------------------------------------

TEST_F(OfflineDome, LanguageListStoresTheDomesLanguageCodes)
{
    struct Case
    {
        int position;
        int code;
        const char* text;
    };
    // The position in the list and the stored code are unrelated: French is the second item but is
    // stored as 12. Storing the position by mistake would fail in each of these cases.
    const Case cases[] = {{0, 9, "English"}, {1, 12, "French"},     {2, 10, "Spanish"},
                          {3, 7, "German"},  {4, 22, "Portuguese"}, {5, 21, "Polish"}};
    block().Language = 16;  // no language of the list: shown as its number, and kept
    const auto pageMade = MakePage("CDomeDisplay1Dlg", &host, "Display Setting Group 1");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_DOME_PAGES_MORE_265, host));
    EXPECT_EQ(ListText(page, IDC_ZEPHRA_LANGUAGE), "16 (not a choice)");
    // Six languages and the extra item for the stored 16.
    EXPECT_EQ(ListCount(page, IDC_ZEPHRA_LANGUAGE), 7);
    EXPECT_NE(report(page).find("$r(305)$t16$n"), std::string::npos);
    EXPECT_EQ(block().Language, 16);
    for (const Case& c : cases) {
        ChooseListItem(page, IDC_ZEPHRA_LANGUAGE, c.position);
        EXPECT_EQ(block().Language, c.code) << c.text;
        EXPECT_EQ(ListText(page, IDC_ZEPHRA_LANGUAGE), c.text);
        // A second page is made on the same block to check the way back from the stored code to
        // the text. The first page would show the chosen text even if a wrong code had been
        // stored.
        const auto shownMade = MakePage("CDomeDisplay1Dlg", &host, "Display Setting Group 1");
        CSettingsPage& shown = *shownMade;
        ASSERT_TRUE(Show(shown, IDD_DOME_PAGES_MORE_265, host));
        EXPECT_EQ(ListText(shown, IDC_ZEPHRA_LANGUAGE), c.text);
    }
}

// A fresh configuration's language 0 is the dome's English menu: shown and printed as "English",
// kept until the user chooses.
TEST_F(OfflineDome, TheLanguageOfAFreshConfigurationShowsAndPrintsAsEnglish)
{
    block().Language = 0;
    const auto pageMade = MakePage("CDomeDisplay1Dlg", &host, "Display Setting Group 1");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_DOME_PAGES_MORE_265, host));
    EXPECT_EQ(ListText(page, IDC_ZEPHRA_LANGUAGE), "English");
    // No extra item is added, since 0 counts as English although the English item itself stores 9.
    EXPECT_EQ(ListCount(page, IDC_ZEPHRA_LANGUAGE), 6);
    EXPECT_NE(report(page).find("$r(305)$t$r(681)$n"), std::string::npos) << report(page);
    EXPECT_EQ(block().Language, 0);
    EXPECT_FALSE(session.IsOfflineModified());
    ChooseListItem(page, IDC_ZEPHRA_LANGUAGE, 1);
    EXPECT_EQ(block().Language, 12);
    // Once the user has chosen, English is stored as 9 and the original 0 does not come back.
    ChooseListItem(page, IDC_ZEPHRA_LANGUAGE, 0);
    EXPECT_EQ(block().Language, 9);
}

TEST_F(OfflineDome, Display1Report)
{
    block().TitleOSD = 5;  // no item: the page and the report say 5
    block().CameraOSD = 1;
    block().Language = 7;
    block().DisplayPosition = 16;
    block().OSDBrightness = 3;
    const auto pageMade = MakePage("CDomeDisplay1Dlg", &host, "Display Setting Group 1");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_DOME_PAGES_MORE_265, host));
    EXPECT_EQ(ListText(page, IDC_ZEPHRA_TITLE), "5 (not a choice)");
    EXPECT_EQ(SliderPos(page, IDC_ZEPHRA_POSITION), 16);
    const std::string lines = "$r(303)$t5$n$r(304)$t$r(859)$n$r(305)$t$r(684)$n$r(306)$t16$n$r(307)$t3$n";
    EXPECT_EQ(report(page), "$K(2)" + std::string(kHead) + group(110) + kSetting + heading(111) + kSetting + kDetail +
                                lines + kSetting + "$k");
    // Without headings only the group heading 110 goes. The page heading 111 and the tab stop
    // switches around it must stay.
    EXPECT_EQ(report(page, false), "$K(2)" + std::string(kHead) + kSetting + heading(111) + kSetting + kDetail + lines +
                                       kSetting + "$k");
    // The stored value is still 5, so choosing the first item is a real change to 0 and not a
    // choice of what was there before.
    ChooseListItem(page, IDC_ZEPHRA_TITLE, 0);
    EXPECT_EQ(block().TitleOSD, 0) << "Off is the first item and stands for 0";
    PressButton(page, IDC_ZEPHRA_CAMERA_OFF);
    EXPECT_EQ(block().CameraOSD, 0);
}

// ---- Lens page 1 --------------------------------------------------------------------------------

TEST_F(OfflineDome, MaxZoomSpeedShowsASpeedOfNoItemAsItsNumber)
{
    struct Case
    {
        int stored;
        const char* shown;
        const char* reported;
    };
    // The items stand for the speeds 1, 3 and 7. The other values lie between them or below them,
    // and -4 checks that the number is shown with its sign.
    const Case cases[] = {{1, "Slow", "$r(264)"},          {2, "2 (not a choice)", "2"}, {3, "Medium", "$r(263)"},
                          {5, "5 (not a choice)", "5"},    {7, "Fast", "$r(262)"},       {0, "0 (not a choice)", "0"},
                          {-4, "-4 (not a choice)", "-4"}};
    for (const Case& c : cases) {
        block().MaxZoomSpeed = c.stored;
        const auto pageMade = MakePage("CDomeLens1Dlg", &host, "Lens Setting Group 1");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_DOME_PAGES_MORE_263, host));
        EXPECT_EQ(ListText(page, IDC_ZEPHRA_ZOOM_SPEED), c.shown) << c.stored;
        EXPECT_NE(report(page).find(std::string("$r(261)$t") + c.reported + "$n"), std::string::npos) << c.stored;
        EXPECT_EQ(block().MaxZoomSpeed, c.stored);
    }
    const auto pageMade = MakePage("CDomeLens1Dlg", &host, "Lens Setting Group 1");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_DOME_PAGES_MORE_263, host));
    for (auto [position, value] : {std::pair{2, 7}, std::pair{1, 3}, std::pair{0, 1}}) {
        ChooseListItem(page, IDC_ZEPHRA_ZOOM_SPEED, position);
        EXPECT_EQ(block().MaxZoomSpeed, value);
    }
}

// An unlisted speed stands among the items by its value, so that Up and Down both leave it for its
// neighbours; below every item it stands after the first, above every item before the last (never
// at an end, where one of the keys would do nothing).
TEST_F(OfflineDome, AnUnlistedSpeedStandsAmongTheItemsByItsValue)
{
    struct Case
    {
        int stored;
        // The expected list from top to bottom, with the unlisted speed already in its place.
        std::vector<std::string> items;
        int afterUp;
        int afterDown;
    };
    // The value 2 stands between 1 and 3, so Up gives 1 and Down gives 3. The value 0 is below
    // every item, but it stands after "Slow" and leads to the same neighbours. The value 9 is
    // above them all and stands before "Fast", so Up gives 3 and Down gives 7.
    const Case cases[] = {
        {2, {"Slow", "2 (not a choice)", "Medium", "Fast"}, 1, 3},
        {5, {"Slow", "Medium", "5 (not a choice)", "Fast"}, 3, 7},
        {0, {"Slow", "0 (not a choice)", "Medium", "Fast"}, 1, 3},
        {9, {"Slow", "Medium", "9 (not a choice)", "Fast"}, 3, 7},
    };
    for (const Case& c : cases) {
        for (const auto& [key, expected] : {std::pair{Qt::Key_Up, c.afterUp}, std::pair{Qt::Key_Down, c.afterDown}}) {
            // The value is stored again and the page made anew for each key, because the first key
            // press replaces the unlisted speed and the second key would then start from an
            // ordinary item.
            block().MaxZoomSpeed = c.stored;
            const auto pageMade = MakePage("CDomeLens1Dlg", &host, "Lens Setting Group 1");
            CSettingsPage& page = *pageMade;
            ASSERT_TRUE(Show(page, IDD_DOME_PAGES_MORE_263, host));
            EXPECT_EQ(listTexts(page, IDC_ZEPHRA_ZOOM_SPEED), c.items) << c.stored;
            EXPECT_EQ(ListText(page, IDC_ZEPHRA_ZOOM_SPEED), std::to_string(c.stored) + " (not a choice)");
            auto* list = Control<CKLTComboBox>(page, IDC_ZEPHRA_ZOOM_SPEED);
            ASSERT_NE(list, nullptr);
            // One key press must reach the block at once, without opening the list or leaving the
            // box.
            QTest::keyClick(list, key);
            EXPECT_EQ(block().MaxZoomSpeed, expected) << c.stored << (key == Qt::Key_Up ? " Up" : " Down");
        }
    }
}

TEST_F(OfflineDome, Lens1Report)
{
    // The block holds an iris speed of 4 all the same. The row for it in the model's table has to
    // disable its controls and keep its line out of the report.
    Use("INSERT INTO TCam VALUES ('IrisSpeed', 5, 0, 10, 1);");
    block().AutoFocus = 3;  // no item: the page and the report say 3
    block().AutoIris = 0;
    block().AutoIrisLevel = 9;
    block().IrisSpeed = 4;
    block().FocusSpeed = 8;
    block().MaxZoomSpeed = 3;
    const auto pageMade = MakePage("CDomeLens1Dlg", &host, "Lens Setting Group 1");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_DOME_PAGES_MORE_263, host));
    EXPECT_FALSE(IsEnabled(page, IDC_ZEPHRA_IRIS_SPEED));
    EXPECT_FALSE(IsEnabled(page, IDC_ZEPHRA_IRIS_SPEED_SELECT));
    EXPECT_EQ(report(page), "$K(2)" + std::string(kHead) + group(104) + kSetting + heading(105) + kSetting + kDetail +
                                "$r(251)$t3$n$r(255)$t$r(256)$n$r(258)$t9$n$r(260)$t8$n$r(261)$t$r(263)$n" +
                                kSetting + "$k");
    ChooseListItem(page, IDC_ZEPHRA_FOCUS, 0);
    EXPECT_EQ(block().AutoFocus, 0) << "Spot is the first item and stands for 0";
    MoveSlider(page, IDC_ZEPHRA_FOCUS_SPEED, 2);
    EXPECT_EQ(block().FocusSpeed, 2);
}

// ---- Miscellaneous ------------------------------------------------------------------------------

TEST_F(OfflineDome, MiscShowsFourDigitsAndHidesThePassword)
{
    // The number 815 has three digits, so the box must fill it up to "0815". The report prints
    // four asterisks for it and writes the address without leading zeros, as 12.
    block().Password = 815;
    block().Address = 12;
    block().BaudRate = 7;  // no item: the page and the report say 7
    CDomeMiscDlg page(&host, "Misc");
    ASSERT_TRUE(Show(page, CDomeMiscDlg::kTemplate, host));
    auto* password = Control<CKLTEditBox>(page, IDC_ZEPHRA_PASSWORD);
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(EditText(page, IDC_ZEPHRA_PASSWORD), "0815");
    EXPECT_EQ(EditText(page, IDC_ZEPHRA_ADDRESS), "0012");
    EXPECT_NE(Control<CKLTEditBox>(page, IDC_ZEPHRA_ADDRESS)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ListText(page, IDC_ZEPHRA_BAUD), "7 (not a choice)");
    const std::string lines = "$r(331)$t****$n$r(332)$t12$n$r(333)$t7$n";
    EXPECT_EQ(report(page), "$K(2)" + std::string(kHead) + group(119) + kSetting + lines + kSetting + "$k");
    // The asterisks alone would not prove that the password is absent elsewhere, so the whole
    // report is searched for its digits.
    EXPECT_EQ(report(page).find("815"), std::string::npos);

    EnterText(page, IDC_ZEPHRA_ADDRESS, "7");
    EXPECT_EQ(block().Address, 7);
    EnterText(page, IDC_ZEPHRA_PASSWORD, "");
    EXPECT_EQ(block().Password, 0) << "an empty password is 0";
    // The block stores the position 3, but the report prints the rate it stands for, 57600.
    ChooseListItem(page, IDC_ZEPHRA_BAUD, 3);
    EXPECT_EQ(block().BaudRate, 3);
    EXPECT_NE(report(page).find("$r(333)$t57600$n"), std::string::npos);
    EXPECT_TRUE(session.IsOfflineModified());
}

TEST_F(OfflineDome, MiscBoxesTakeAtMostFourDigits)
{
    CDomeMiscDlg page(&host, "Misc");
    ASSERT_TRUE(Show(page, CDomeMiscDlg::kTemplate, host));
    for (UINT id : {IDC_ZEPHRA_PASSWORD, IDC_ZEPHRA_ADDRESS}) {
        auto* box = Control<CKLTEditBox>(page, id);
        ASSERT_NE(box, nullptr);
        box->clear();
        // The text is typed key by key so that it passes the box's own input rules: the letters
        // are dropped, and the 5 is refused because 1234 already fills the box.
        QTest::keyClicks(box, "1a2b345");
        EXPECT_EQ(CString::FromQString(box->text()).str(), "1234") << id;
    }
}

TEST_F(OfflineDome, MiscWithoutThePasswordLeavesItOut)
{
    // Only the password is taken from the model. The address on the same page must stay usable,
    // and the report must lose the password line entirely, asterisks included.
    Use("INSERT INTO TCam VALUES ('Password', 0, 0, 9999, 0);");
    CDomeMiscDlg page(&host, "Misc");
    ASSERT_TRUE(Show(page, CDomeMiscDlg::kTemplate, host));
    EXPECT_FALSE(IsEnabled(page, IDC_ZEPHRA_PASSWORD));
    EXPECT_FALSE(IsEnabled(page, IDC_ZEPHRA_PASSWORD_SELECT));
    EXPECT_TRUE(IsEnabled(page, IDC_ZEPHRA_ADDRESS));
    EXPECT_EQ(report(page).find("$r(331)"), std::string::npos);
}

// ---- PTZ page 1 ---------------------------------------------------------------------------------

TEST_F(OfflineDome, PeriodListsCarryTheUnitsOfTheStringTable)
{
    block().TourPeriod = 20;  // no item: the page and the report say 20
    block().Inactivity = 3;   // no item either
    // Code 10 is "1 min" in this list, and the report prints the same text. The unlisted 20 and 3
    // above are printed as plain numbers without a unit.
    block().InactivityPeriod = 10;
    block().AutoPanSpeed = 33;
    block().PTZFixedSpeed = 15;
    block().Swivex = 2;
    CDomePTZ1Dlg page(&host, "PTZ Setting Group 1");
    ASSERT_TRUE(Show(page, CDomePTZ1Dlg::kTemplate, host));
    EXPECT_EQ(ListCount(page, IDC_ZEPHRA_TOUR), 17);
    EXPECT_EQ(ListText(page, IDC_ZEPHRA_TOUR), "20 (not a choice)");
    EXPECT_EQ(ListText(page, IDC_ZEPHRA_INACTIVITY_PERIOD), "1 min");
    EXPECT_EQ(Checked(page, IDC_ZEPHRA_SWIVEX_ON), 0) << "2 is neither On nor Off";
    EXPECT_EQ(Checked(page, IDC_ZEPHRA_SWIVEX_OFF), 0);
    const std::string lines = "$r(291)$t33$n$r(292)$t20$n$r(293)$t15$n$r(294)$t3$n$r(298)$t1 min$n"
                              "$r(299)$t2$n";
    EXPECT_EQ(report(page), "$K(2)" + std::string(kHead) + group(107) + kSetting + heading(108) + kSetting + kDetail +
                                lines + kSetting + "$k");
    ChooseListItem(page, IDC_ZEPHRA_TOUR, 10);
    EXPECT_EQ(block().TourPeriod, 10);
    EXPECT_EQ(ListText(page, IDC_ZEPHRA_TOUR), "1 min");
    ChooseListItem(page, IDC_ZEPHRA_INACTIVITY_PERIOD, 15);
    EXPECT_EQ(ListText(page, IDC_ZEPHRA_INACTIVITY_PERIOD), "10 min");
    EXPECT_EQ(block().InactivityPeriod, 15);

    // Another language's unit words.
    SetStringTableLookup([](UINT id, CString& out) {
        // Strings 881 and 880 are the words for seconds and minutes. The other strings must still
        // come from the normal table, because the page takes more than its units from there.
        if (id == 881 || id == 880) {
            out = id == 881 ? "s" : "Min.";
            return true;
        }
        return LoadStringInto(out, id) != FALSE;
    });
    // A new page is made so that its lists are filled under the changed lookup. By now the tour
    // period is 10 and the inactivity period 15, hence "1 Min." and "10 Min.".
    CDomePTZ1Dlg other(&host, "PTZ Setting Group 1");
    ASSERT_TRUE(Show(other, CDomePTZ1Dlg::kTemplate, host));
    EXPECT_EQ(ListText(other, IDC_ZEPHRA_TOUR), "1 Min.");
    EXPECT_NE(report(other).find("$r(298)$t10 Min.$n"), std::string::npos);
    // The lookup is not tied to a page or a rig object, so the normal one is put back before
    // anything else reads a string.
    SetStringTableLookup([](UINT id, CString& out) { return LoadStringInto(out, id) != FALSE; });
}

// ---- PTZ page 2 ---------------------------------------------------------------------------------

TEST_F(OfflineDome, ALowCameraHeightIsShownAndReportedAsStored)
{
    // A height of 5 lies below the 8 at which the slider normally starts. The slider must reach
    // down to the stored value here, or showing the page would raise it.
    block().CameraHeight = 5;
    block().TrackerCommunication = 1;
    block().Tracker = 1;
    const DOME_SETTINGS_STRUCT before = block();
    CDomePTZ2Dlg page(&host, "PTZ Setting Group 2");
    ASSERT_TRUE(Show(page, CDomePTZ2Dlg::kTemplate, host));
    EXPECT_EQ(SliderPos(page, IDC_ZEPHRA_HEIGHT), 5);
    EXPECT_EQ(SliderText(page, IDC_ZEPHRA_HEIGHT), "5");
    EXPECT_EQ(std::memcmp(&before, &block(), sizeof before), 0);
    EXPECT_FALSE(session.IsOfflineModified());
    const std::string lines = "$r(300)$t$r(859)$n$r(301)$t$r(859)$n$r(302)$t5$n";
    EXPECT_EQ(report(page), "$K(2)" + heading(109) + kDetail + lines + "$k" + kSetting);
    SaveShot(Grab(page), "dome_ptz2_offline_height_5");

    MoveSlider(page, IDC_ZEPHRA_HEIGHT, 9);
    EXPECT_EQ(block().CameraHeight, 9);
    EXPECT_TRUE(session.IsOfflineModified());
    // The start of the slider depends on the height stored when the page is shown. With 9 in the
    // block, this new page starts at 8, so a move to 3 ends at 8.
    CDomePTZ2Dlg again(&host, "PTZ Setting Group 2");
    ASSERT_TRUE(Show(again, CDomePTZ2Dlg::kTemplate, host));
    MoveSlider(again, IDC_ZEPHRA_HEIGHT, 3);
    EXPECT_EQ(block().CameraHeight, 8) << "once the height is 8 or more the slider starts at 8";
}

TEST_F(OfflineDome, CommunicationOffEmptiesAndDisablesTheTrackerAndHeight)
{
    block().TrackerCommunication = 1;
    block().Tracker = 1;
    block().CameraHeight = 20;
    // With the flags set, the test can tell which of them the button clears: those of the tracker
    // and the height go to 0, that of the communication itself stays 1.
    std::memset(select(), 1, dome::ElementCount);
    CDomePTZ2Dlg page(&host, "PTZ Setting Group 2");
    ASSERT_TRUE(Show(page, CDomePTZ2Dlg::kTemplate, host));
    // The starting state is checked first, so that the disabled controls further down are known to
    // come from pressing Off.
    for (UINT id : {IDC_ZEPHRA_TRACKER_ON, IDC_ZEPHRA_TRACKER_OFF, IDC_ZEPHRA_HEIGHT,
                    IDC_ZEPHRA_TRACKER_SELECT, IDC_ZEPHRA_HEIGHT_SELECT})
        EXPECT_TRUE(IsEnabled(page, id)) << id;
    EXPECT_EQ(Checked(page, IDC_ZEPHRA_TRACKER_SELECT), 1);

    PressButton(page, IDC_ZEPHRA_COMMUNICATION_OFF);
    EXPECT_EQ(block().TrackerCommunication, 0);
    for (UINT id : {IDC_ZEPHRA_TRACKER_ON, IDC_ZEPHRA_TRACKER_OFF, IDC_ZEPHRA_HEIGHT,
                    IDC_ZEPHRA_TRACKER_SELECT, IDC_ZEPHRA_HEIGHT_SELECT})
        EXPECT_FALSE(IsEnabled(page, id)) << id;
    EXPECT_EQ(Checked(page, IDC_ZEPHRA_TRACKER_SELECT), 0);
    EXPECT_EQ(Checked(page, IDC_ZEPHRA_HEIGHT_SELECT), 0);
    EXPECT_EQ(select()[dome::ElTracker], 0);
    EXPECT_EQ(select()[dome::ElCameraHeight], 0);
    EXPECT_EQ(select()[dome::ElTrackerCommunication], 1);
    EXPECT_EQ(report(page), "$K(2)" + heading(109) + kDetail + "$r(301)$t$r(860)$n$k" + kSetting)
        << "without communication the tracker and the height are not printed";

    // Switching communication on again enables the controls but does not bring back the two
    // cleared flags, since the page keeps no memory of them.
    PressButton(page, IDC_ZEPHRA_COMMUNICATION_ON);
    EXPECT_TRUE(IsEnabled(page, IDC_ZEPHRA_TRACKER_ON));
    EXPECT_TRUE(IsEnabled(page, IDC_ZEPHRA_HEIGHT_SELECT));
    EXPECT_EQ(Checked(page, IDC_ZEPHRA_HEIGHT_SELECT), 0) << "the flags stay 0 until the user ticks them";

    // A stored communication of 2: not on for the page, but the report prints the lines. Showing
    // the page leaves the Select flags as they are; the disabled boxes show them.
    block().TrackerCommunication = 2;
    // Only the tracker flag is set again. The height flag is still 0 from the press of Off above,
    // so the two checks below cover one flag of each value. The stored height of 20 has survived
    // too and appears in the report.
    select()[dome::ElTracker] = 1;
    CDomePTZ2Dlg two(&host, "PTZ Setting Group 2");
    ASSERT_TRUE(Show(two, CDomePTZ2Dlg::kTemplate, host));
    EXPECT_FALSE(IsEnabled(two, IDC_ZEPHRA_TRACKER_ON));
    EXPECT_FALSE(IsEnabled(two, IDC_ZEPHRA_TRACKER_SELECT));
    EXPECT_EQ(Checked(two, IDC_ZEPHRA_TRACKER_SELECT), 1);
    EXPECT_EQ(select()[dome::ElTracker], 1);
    EXPECT_EQ(select()[dome::ElCameraHeight], 0);
    EXPECT_NE(report(two).find("$r(300)$t"), std::string::npos);
    EXPECT_NE(report(two).find("$r(302)$t20$n"), std::string::npos);
}

TEST_F(OfflineDome, ATrackerTheModelLacksStaysDisabledWithCommunicationOn)
{
    Use("INSERT INTO TCam VALUES ('Tracker', 0, 0, 1, 0);");
    // Communication starts at 0 so that the button press runs the page's enabling step. That step
    // must look at the model as well as at the communication, or it would enable a tracker the
    // model lacks.
    block().TrackerCommunication = 0;
    select()[dome::ElTracker] = 1;
    CDomePTZ2Dlg page(&host, "PTZ Setting Group 2");
    ASSERT_TRUE(Show(page, CDomePTZ2Dlg::kTemplate, host));
    PressButton(page, IDC_ZEPHRA_COMMUNICATION_ON);
    EXPECT_EQ(block().TrackerCommunication, 1);
    EXPECT_FALSE(IsEnabled(page, IDC_ZEPHRA_TRACKER_ON));
    EXPECT_FALSE(IsEnabled(page, IDC_ZEPHRA_TRACKER_OFF));
    EXPECT_FALSE(IsEnabled(page, IDC_ZEPHRA_TRACKER_SELECT));
    EXPECT_TRUE(IsEnabled(page, IDC_ZEPHRA_HEIGHT));
    block().TrackerCommunication = 1;
    // The same rule when the page is first shown with communication already on, a different path
    // from the button press above.
    CDomePTZ2Dlg shown(&host, "PTZ Setting Group 2");
    ASSERT_TRUE(Show(shown, CDomePTZ2Dlg::kTemplate, host));
    EXPECT_FALSE(IsEnabled(shown, IDC_ZEPHRA_TRACKER_ON));
    EXPECT_EQ(report(shown).find("$r(300)"), std::string::npos);
}

// ---- Online ---------------------------------------------------------------------------------------

class OnlineDomePages : public domerig::OnlineDome
{
protected:
    // The word writes (type 2) of a group the dome executed, as "reg=value" in order.
    std::vector<std::string> Writes(int group)
    {
        // Bytes 0 and 1 of a message are the register, byte 2 is the type, and bytes 3 and 4 are
        // the value, high byte first and signed. The bytes 01 02 02 00 2A give "102=42". Registers
        // are in hexadecimal and values in decimal.
        std::vector<std::string> out;
        for (const auto& r : device.Executed()) {
            // The length is tested before the bytes are read, so a request too short to carry a
            // word is skipped. Reads are skipped by their type, which lets the tests settle
            // without spoiling the list.
            if (r.group != group || r.message.size() < 5 || r.message[2] != 0x02)
                continue;
            char text[32];
            std::snprintf(text, sizeof text, "%03x=%d", (r.message[0] << 8) | r.message[1],
                          int(std::int16_t((r.message[3] << 8) | r.message[4])));
            out.emplace_back(text);
        }
        return out;
    }
    // Everything sent before this has been answered.
    void Settle()
    {
        // The value read does not matter, only that the call comes back after the dome has dealt
        // with the earlier requests. The read itself is recorded by the dome, so it counts in
        // Executed() but not in Writes().
        int ignored = 0;
        session.GetDomeAdapter()->ReadRegister(0x002, 0x20, &ignored);
    }
};

TEST_F(OnlineDomePages, AutoPanSpeedAndCameraHeightGoToTheirRegisters)
{
    // The starting values differ from those set below, so each move is a real change.
    // Communication is 1 because the height slider would otherwise be disabled.
    image.DomeBlock(true).AutoPanSpeed = 10;
    image.DomeBlock(true).TrackerCommunication = 1;
    image.DomeBlock(true).CameraHeight = 20;
    device.ClearRecords();
    {
        CDomePTZ1Dlg page(&host, "PTZ Setting Group 1");
        ASSERT_TRUE(Show(page, CDomePTZ1Dlg::kTemplate, host));
        EXPECT_FALSE(IsShown(page, IDC_ZEPHRA_PAN_SPEED_SELECT));
        MoveSlider(page, IDC_ZEPHRA_PAN_SPEED, 42);
        // The write goes through the transport thread, so the test waits for the register of the
        // simulated dome and does not read it straight after the move.
        ASSERT_TRUE(device.WaitUntil([&] { return Word(0x60, 0x102) == 42; }));
        EXPECT_EQ(image.DomeBlock(true).AutoPanSpeed, 42);
        ChooseListItem(page, IDC_ZEPHRA_TOUR, 10);
        ASSERT_TRUE(device.WaitUntil([&] { return Word(0x60, 0x131) == 10; }));
    }
    CDomePTZ2Dlg page(&host, "PTZ Setting Group 2");
    ASSERT_TRUE(Show(page, CDomePTZ2Dlg::kTemplate, host));
    MoveSlider(page, IDC_ZEPHRA_HEIGHT, 9);
    ASSERT_TRUE(device.WaitUntil([&] { return Word(0x60, 0xA02) == 9; }));
    EXPECT_EQ(image.DomeBlock(true).CameraHeight, 9);
    // The list of writes is compared as a whole, so the traffic must have ended first. A late
    // second write would otherwise go unnoticed.
    Settle();
    EXPECT_EQ(Writes(0x60), (std::vector<std::string>{"102=42", "131=10", "a02=9"}));
}

TEST_F(OnlineDomePages, TriggerInputsOneAndThreeWriteFourFlags)
{
    image.DomeBlock(true).AlarmTrigger = 1;
    image.DomeBlock(true).TrackerCommunication = 1;
    CDomeAlarmOutputDlg page(&host, "Output");
    ASSERT_TRUE(Show(page, CDomeAlarmOutputDlg::kTemplate, host));
    EXPECT_EQ(Checked(page, IDC_ZEPHRA_TRIGGER1), 1);
    // Showing the page causes traffic of its own. It is allowed to finish and is then cleared, so
    // that the list below holds only what the button press sent.
    Settle();
    device.ClearRecords();
    PressButton(page, IDC_ZEPHRA_TRIGGER3);
    EXPECT_EQ(image.DomeBlock(true).AlarmTrigger, 5);
    Settle();
    // The mask is not sent as one number. Each input has its own register, 0x10 apart, and the
    // four are written even though only input 3 changed: 5 becomes 1, 0, 1, 0.
    EXPECT_EQ(Writes(0xA0), (std::vector<std::string>{"107=1", "117=0", "127=1", "137=0"}));
}

TEST_F(OnlineDomePages, AnUnansweredAlarmProbeDisablesTheValueControls)
{
    struct Case
    {
        bool alarm, tracker;
    };
    // No probe refused, then the alarm probe alone, then the tracker probe alone, so that each
    // control can be tied to the probes it depends on.
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        device.WithRegisters([&](sim::RegisterTable& t) {
            // Both registers are set in every round, to an error or to a plain 1. Setting only the
            // refused one would leave the error of the round before in place.
            t.Set(0xA0, 0x101, c.alarm ? sim::RegisterValue::FromError(0x0102) : sim::RegisterValue::FromWord(1));
            t.Set(0x60, 0xA03, c.tracker ? sim::RegisterValue::FromError(0x0102) : sim::RegisterValue::FromWord(1));
        });
        {
            CDomeAlarmInputDlg page(&host, "Input 2");
            ASSERT_TRUE(Show(page, CDomeAlarmInputDlg::kTemplate, host));
            for (UINT id : {IDC_ZEPHRA_INPUT, IDC_ZEPHRA_GOTO, IDC_ZEPHRA_TRANSMIT_ON,
                            IDC_ZEPHRA_TRANSMIT_OFF, IDC_ZEPHRA_OSD_ON, IDC_ZEPHRA_OSD_OFF})
                EXPECT_EQ(IsEnabled(page, id), !c.alarm) << id;
            // The tracking buttons need both probes answered, unlike the other controls of this
            // page, which depend on the alarm probe alone.
            for (UINT id : {IDC_ZEPHRA_TRACK_ON, IDC_ZEPHRA_TRACK_OFF})
                EXPECT_EQ(IsEnabled(page, id), !c.alarm && !c.tracker) << id;
            EXPECT_TRUE(IsEnabled(page, IDC_ZEPHRA_INPUT_SELECT)) << "the Select boxes are left alone";
        }
        {
            CDomeAlarmOutputDlg page(&host, "Output");
            // Communication is set to 1 so that it cannot be the reason for a disabled tracker
            // period. Setting it after the constructor is early enough, because the page reads the
            // block when it is shown.
            image.DomeBlock(true).TrackerCommunication = 1;
            ASSERT_TRUE(Show(page, CDomeAlarmOutputDlg::kTemplate, host));
            for (UINT id : CDomeAlarmOutputDlg::kTriggers)
                EXPECT_EQ(IsEnabled(page, id), !c.alarm) << id;
            EXPECT_EQ(IsEnabled(page, IDC_ZEPHRA_PERIOD), !c.alarm);
            EXPECT_EQ(IsEnabled(page, IDC_ZEPHRA_TRACKER_PERIOD), !c.alarm && !c.tracker);
        }
        {
            CDomePTZ2Dlg page(&host, "PTZ Setting Group 2");
            image.DomeBlock(true).TrackerCommunication = 1;
            ASSERT_TRUE(Show(page, CDomePTZ2Dlg::kTemplate, host));
            // This page depends on the tracker probe alone. A refused alarm probe must leave these
            // controls enabled.
            for (UINT id : {IDC_ZEPHRA_TRACKER_ON, IDC_ZEPHRA_COMMUNICATION_OFF, IDC_ZEPHRA_HEIGHT})
                EXPECT_EQ(IsEnabled(page, id), !c.tracker) << id;
        }
    }
    EXPECT_TRUE(RecordedMessageDialogs().empty()) << "a probe shows no message";
}

TEST_F(OnlineDomePages, ASilentDomeLeavesTheAlarmInputValueControlsDisabled)
{
    // The dome answers nothing at all: both probes wait out the protocol's time-out.
    ASSERT_TRUE(device.InjectFault("silence-after", 0));
    // Unlike a refusal, silence gives the page no reply at all. The result must be the same: the
    // value controls are disabled, the Select boxes are not, and no message appears.
    CDomeAlarmInputDlg page(&host, "Input 4");
    ASSERT_TRUE(Show(page, CDomeAlarmInputDlg::kTemplate, host));
    for (UINT id : {IDC_ZEPHRA_INPUT, IDC_ZEPHRA_GOTO, IDC_ZEPHRA_TRANSMIT_ON,
                    IDC_ZEPHRA_OSD_OFF, IDC_ZEPHRA_TRACK_ON, IDC_ZEPHRA_TRACK_OFF})
        EXPECT_FALSE(IsEnabled(page, id)) << id;
    EXPECT_EQ(ListCount(page, IDC_ZEPHRA_INPUT), 4) << "input 4 still offers Pressure";
    EXPECT_TRUE(IsEnabled(page, IDC_ZEPHRA_INPUT_SELECT));
    EXPECT_TRUE(RecordedMessageDialogs().empty());
}

TEST_F(OnlineDomePages, AnAlarmInputChangeGoesToItsInputsRegister)
{
    CDomeAlarmInputDlg page(&host, "Input 3");
    ASSERT_TRUE(Show(page, CDomeAlarmInputDlg::kTemplate, host));
    MoveSlider(page, IDC_ZEPHRA_GOTO, 77);
    // The registers of input 3 start with 0x12, so the go-to shot is at 0x123 and the display
    // setting at 0x124. A page that ignored its input number would write to the registers of
    // another input.
    ASSERT_TRUE(device.WaitUntil([&] { return Word(0xA0, 0x123) == 77; }));
    EXPECT_EQ(image.DomeBlock(true).AlarmGoto[2], 77);
    PressButton(page, IDC_ZEPHRA_OSD_ON);
    ASSERT_TRUE(device.WaitUntil([&] { return Word(0xA0, 0x124) == 1; }));
}

class TypedEntries : public OnlineDomePages
{
protected:
    // Types into a box and leaves the entry open: nothing here presses Return or takes the focus
    // away. The tests finish the entry themselves with PressReturn or LeaveFocus.
    void Type(QLineEdit* box, const char* text)
    {
        // Qt gives a widget the keyboard focus only in an active window, so the window is
        // activated before setFocus. The assertion stops the typing if the box did not get it.
        box->window()->activateWindow();
        QApplication::setActiveWindow(box->window());
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);
        // The box already holds four digits, such as "0003", and takes no more than four. The
        // selection lets the new text replace them.
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Return and the focus leaving, as the message loop hands them to the page and the box (the
    // window layer's key filter belongs to the first Qt application of the process, and a rig
    // builds its own).
    void PressReturn(CDialog& page, UINT id)
    {
        // The message is built by hand with the handle of the edit box and given to the page,
        // which must return true to show that it has dealt with the key.
        MSG msg{};
        msg.hwnd = ::GetDlgItem(page.m_hWnd, int(id));
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_RETURN;
        EXPECT_TRUE(page.PreTranslateMessage(&msg)) << "Return stays inside the page";
    }
    // The message carries the window that gets the focus, here the host. Qt's own focus does not
    // move, so this tests the page's handling of the message alone.
    void LeaveFocus(CDialog& page, UINT id)
    {
        ::SendMessage(::GetDlgItem(page.m_hWnd, int(id)), WM_KILLFOCUS, WPARAM(host.m_hWnd), 0);
    }
};

TEST_F(TypedEntries, TheAddressAndPasswordAreWrittenOnceWhenFinished)
{
    image.DomeBlock(true).Address = 3;
    image.DomeBlock(true).Password = 1111;
    CDomeMiscDlg page(&host, "Misc");
    ASSERT_TRUE(Show(page, CDomeMiscDlg::kTemplate, host));
    // The traffic from showing the page must be over before the records are cleared, or a late
    // request would be counted with the typed entries.
    Settle();
    device.ClearRecords();
    auto* address = Control<CKLTEditBox>(page, IDC_ZEPHRA_ADDRESS);
    auto* password = Control<CKLTEditBox>(page, IDC_ZEPHRA_PASSWORD);
    ASSERT_TRUE(address && password);

    Type(address, "12");
    // Without this wait, a write still on its way would be missed and the check for an empty list
    // would pass too early.
    Settle();
    EXPECT_TRUE(Writes(0x20).empty()) << "nothing is written while the entry goes on";
    PressReturn(page, IDC_ZEPHRA_ADDRESS);
    Settle();
    EXPECT_EQ(Writes(0x20), std::vector<std::string>{"1f0=12"});
    EXPECT_EQ(image.DomeBlock(true).Address, 12);

    Type(password, "4711");
    LeaveFocus(page, IDC_ZEPHRA_PASSWORD);  // the entry is finished
    Settle();
    EXPECT_EQ(Writes(0x20), (std::vector<std::string>{"1f0=12", "160=4711"}));
    EXPECT_EQ(image.DomeBlock(true).Password, 4711);
    // Leaving the box a second time without typing must not send the password again. The list
    // still has the two entries from before.
    LeaveFocus(page, IDC_ZEPHRA_PASSWORD);
    Settle();
    EXPECT_EQ(Writes(0x20).size(), 2u) << "a finished entry is written once";
    ChooseListItem(page, IDC_ZEPHRA_BAUD, 2);
    Settle();
    EXPECT_EQ(Writes(0x20).back(), "1d1=2");
    // Waits until a status line about the password has arrived. The loop below would prove nothing
    // if no such line had been posted yet.
    ASSERT_TRUE(WaitPosted([&] { return LinesWith("Password") >= 1; }));
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("4711"), std::string::npos) << line;
}

TEST_F(OnlineDomePages, ARefusedAddressComesBackInTheBox)
{
    image.DomeBlock(true).Address = 3;
    // The register is made to refuse before the entry, so the write fails. The image must then
    // keep 3, and the box must go back from 44 to "0003", so that both show what the dome still
    // has.
    Refuse(0x20, 0x1F0);
    CDomeMiscDlg page(&host, "Misc");
    ASSERT_TRUE(Show(page, CDomeMiscDlg::kTemplate, host));
    EnterText(page, IDC_ZEPHRA_ADDRESS, "44");
    EXPECT_EQ(image.DomeBlock(true).Address, 3);
    EXPECT_EQ(EditText(page, IDC_ZEPHRA_ADDRESS), "0003");
}

TEST_F(OnlineDomePages, TheOfflineViewWritesNothingToTheConnectedDome)
{
    // The dome stays connected and only the view changes. The pages must take from the session
    // both the block they edit and whether to write to the dome.
    session.SetCurrentViewOnline(false);
    image.DomeBlock(false).TrackerCommunication = 1;
    Settle();
    // Requests from before this point are dropped from the records, so the count at the end covers
    // just the three offline pages and the final read.
    device.ClearRecords();
    {
        CDomePTZ2Dlg page(&host, "PTZ Setting Group 2");
        ASSERT_TRUE(Show(page, CDomePTZ2Dlg::kTemplate, host));
        MoveSlider(page, IDC_ZEPHRA_HEIGHT, 30);
        PressButton(page, IDC_ZEPHRA_TRACKER_ON);
    }
    {
        CDomeAlarmOutputDlg page(&host, "Output");
        ASSERT_TRUE(Show(page, CDomeAlarmOutputDlg::kTemplate, host));
        PressButton(page, IDC_ZEPHRA_TRIGGER2);
    }
    {
        CDomeMiscDlg page(&host, "Misc");
        ASSERT_TRUE(Show(page, CDomeMiscDlg::kTemplate, host));
        EnterText(page, IDC_ZEPHRA_ADDRESS, "99");
    }
    EXPECT_EQ(image.DomeBlock(false).CameraHeight, 30);
    EXPECT_EQ(image.DomeBlock(false).Tracker, 1);
    EXPECT_EQ(image.DomeBlock(false).Address, 99);
    EXPECT_TRUE(session.IsOfflineModified());
    Settle();
    // The one entry is the read made by Settle just above. This counts requests of every type and
    // group, so even a probe sent by an offline page would show up here.
    EXPECT_EQ(device.Executed().size(), 1u) << "only the settling read reached the dome";
}

} // namespace
