// The camera-platform mode, white balance and enhance pages on both bindings (Quarn: camera steps,
// 65 Select flags a mode; Melos/Brask: Calyx steps and the Plexa block, 54 a mode): the mode name
// in its field, the copy and restore questions, the restore's refresh after the worker's read, the
// white balance rows by mode, the Vireo value the page stores, State 0 against the pages' own
// enabling rules, and the report markup.
#include "pages/camplatform/CameraQuarnMode.h"
#include "pages/camplatform/CameraQuarnWhiteBalance.h"

#include "binding/calyx/CalyxDefaults.h"
#include "platform/DeviceText.h"
#include "session/ConfigImage.h"
#include "session/WorkerThread.h"
#include "tests/sim/CalyxDevice.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/camplatform/RegisteredPage.h"
#include "tests/pages/fixed/PageRig.h"
#include "tests/support/ModelDatabase.h"
#include "ui-klt/controls/KLTEditBox.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <QTemporaryDir>
#include <QTest>


#include <algorithm>
#include <chrono>
#include <cstring>

using namespace pagerig;
using namespace pagetests;

namespace {

using Mode = CCameraQuarnMode;
using Balance = CCameraQuarnWhiteBalance;

// The answers carried by WM_MSGDLG_ANSWER, with the same values as the Win32 results IDYES and
// IDNO.
constexpr int kYes = 6, kNo = 7;

// Returns a reference into the image itself, so what a test sets here is what a page reads, and a
// page's writes can be checked through a reference taken before the page was made.
CAMERA_MODE_STRUCT& cameraMode(CConfigImage& image, bool online, int mode) { return image.CameraBlock(online).Mode[mode]; }
PlexaModeRecord& plexaMode(CConfigImage& image, int mode) { return image.SettingsArea(false).CalyxFamily.Plexa.Mode[mode]; }

// Renders the page's report into a fresh view and returns its markup for an exact comparison. The
// page does not have to be shown first; several tests call this on a page that has only been
// constructed.
std::string report(CSettingsPage& page, bool headings = true)
{
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view, headings));
    return Markup(view);
}

// Takes all eleven bytes, ten characters and the terminator. The explicit length keeps the closing
// zero in the string, so a comparison covers the blank padding and the terminator as well as the
// visible name.
std::string nameOf(const char* field) { return std::string(field, 11); }

// Zeroes the offline flags before a tick is pressed. The cases of a table share one image, so
// without this a flag set by an earlier case would be counted in the next.
void clearFlags(CConfigImage& image)
{
    BYTE* flags = image.SelectFlags(false);
    std::fill(flags, flags + kConfigSelectFlagCount, BYTE(0));
}

// Counts the flags that hold exactly 1. Together with a check of the expected index, a count of 1
// proves that a tick touched no other setting.
int selectedCount(CConfigImage& image)
{
    const BYTE* flags = image.SelectFlags(false);
    return int(std::count(flags, flags + kConfigSelectFlagCount, BYTE(1)));
}

class PlatformModeOffline : public OfflineRig
{
protected:
    void SetUp() override
    {
        OfflineRig::SetUp();
        SetOffline(9, "KRM0620");  // a Quarn camera outside the Rux family; no model row
    }
};

// ---- The mode page, offline --------------------------------------------------------------------------

TEST_F(PlatformModeOffline, ANameIsStoredWithBlanksToTenCharactersAndTheBoxTakesNoEleventh)
{
    // Eleven bytes copy the ten characters and the literal's own terminator.
    std::memcpy(cameraMode(image, false, 3).ModeId, "OLD NAME  ", 11);
    // The number in the page title picks the record: "Mode 3 (...)" edits Mode[3] of the block.
    Mode page(&host, "Mode 3 (Mode)");
    ASSERT_TRUE(Show(page, Mode::kTemplate, host));
    EXPECT_EQ(EditText(page, IDC_PLATFORM_NAME), "OLD NAME  ");
    // Offline: the name and, in the Camera Mode row's place, the restore.
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_NAME_SELECT));
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_RESTORE));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_MODE_LIST));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_COPY_LIST));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_COPY_SELECT));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_QUARN_MODE_MODE_SELECT));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_RESTORE_SELECT));
    // Both rectangles are in screen coordinates, and a hidden window still has one. That is why
    // the Camera Mode list can serve as the reference although it is not shown offline.
    CRect list, button;
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_PLATFORM_MODE_LIST), &list);
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_PLATFORM_RESTORE), &button);
    EXPECT_EQ(button.TopLeft(), list.TopLeft()) << "the restore stands where the Camera Mode list is authored";
    SaveShot(Grab(page), "platform_mode_offline");

    // Two characters are stored as "AB", eight blanks and the terminator. A shorter write would
    // leave the end of "OLD NAME" in the record.
    EnterText(page, IDC_PLATFORM_NAME, "AB");
    EXPECT_EQ(nameOf(cameraMode(image, false, 3).ModeId), std::string("AB        \0", 11));
    EXPECT_TRUE(session.IsOfflineModified());

    auto* box = Control<CKLTEditBox>(page, IDC_PLATFORM_NAME);
    ASSERT_NE(box, nullptr);
    // The box is emptied directly and then filled by key events, because it is the typed input
    // whose limit is tested here.
    box->setText("");
    box->setFocus();
    QTest::keyClicks(box, "ABCDEFGHIJK");
    EXPECT_EQ(EditText(page, IDC_PLATFORM_NAME), "ABCDEFGHIJ") << "the eleventh character is refused";
    box->setText("");
    QTest::keyClicks(box, "dusk");
    EXPECT_EQ(EditText(page, IDC_PLATFORM_NAME), "dusk") << "outside the Rux family lower case is a name";
}

// A key outside the set is dropped by itself; it is neither turned into a capital nor does it end
// the entry. Of "dAy 2" the d and the y are lost, and "A 2" remains.
TEST_F(PlatformModeOffline, TheRuxFamilyTakesCapitalsDigitsAndBlanksOnly)
{
    SetOffline(9, "RUX-5085");
    Mode page(&host, "Mode 1 (Mode)");
    ASSERT_TRUE(Show(page, Mode::kTemplate, host));
    auto* box = Control<CKLTEditBox>(page, IDC_PLATFORM_NAME);
    ASSERT_NE(box, nullptr);
    box->setText("");
    box->setFocus();
    QTest::keyClicks(box, "dAy 2");
    EXPECT_EQ(EditText(page, IDC_PLATFORM_NAME), "A 2");
}

TEST_F(PlatformModeOffline, ANameTickSetsTheFlagOfTheBindingAndNothingElse)
{
    // The name's flag k is 0 in both numberings: 65 × 2 on a Quarn, 66 + 54 × 2 on a Melos/Brask camera.
    const struct { int type; const char* model; int flag; } cases[] = {{9, "KRM0620", 65 * 2}, {8, "KRM0600", 54 * 2 + 66}};
    // The flags work out to 65 × 2 = 130 for the Quarn case and 54 × 2 + 66 = 174 for the
    // Melos/Brask case. Each case builds its own page after SetOffline, so the page is made for
    // the binding under test.
    for (const auto& c : cases) {
        SetOffline(c.type, c.model);
        clearFlags(image);
        Mode page(&host, "Mode 2 (Mode)");
        ASSERT_TRUE(Show(page, Mode::kTemplate, host));
        EXPECT_EQ(Checked(page, IDC_PLATFORM_NAME_SELECT), 0) << "an empty box for flag 0";
        PressButton(page, IDC_PLATFORM_NAME_SELECT);
        EXPECT_EQ(image.SelectFlags(false)[c.flag], 1) << "type " << c.type;
        EXPECT_EQ(selectedCount(image), 1) << "only that flag";
        EXPECT_TRUE(session.IsOfflineModified());
    }
}

TEST_F(PlatformModeOffline, RestoreAsksAndYesFillsTheModeAndMarksTheConfigurationModified)
{
    // The reference stays valid through the whole test, so the later checks of m see what the
    // restore wrote into the image.
    CAMERA_MODE_STRUCT& m = cameraMode(image, false, 2);
    m = {};
    // A marker value: it has to survive the answer No.
    m.ALCLevel = 12;
    std::memcpy(m.ModeId, "MINE      ", 11);
    Mode page(&host, "Mode 2 (Mode)");
    ASSERT_TRUE(Show(page, Mode::kTemplate, host));
    // Empties the record of dialogs, so the single entry expected below belongs to this press.
    ClearRecordedMessageDialogs();
    // Pressing the button only asks. The page acts when WM_MSGDLG_ANSWER arrives with the tag of
    // the question, and the test sends that message itself in place of a user.
    PressButton(page, IDC_PLATFORM_RESTORE);
    const auto asked = RecordedMessageDialogs();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].captionId, 809u);
    EXPECT_EQ(asked[0].callerTag, Mode::kRestoreTag);
    EXPECT_EQ(asked[0].buttons, 4);

    // Cleared here so that the flag tells the two answers apart: it must still be false after No
    // and true after Yes.
    session.SetOfflineModified(false);
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Mode::kRestoreTag, kNo);
    EXPECT_EQ(m.ALCLevel, 12);
    EXPECT_FALSE(session.IsOfflineModified());

    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Mode::kRestoreTag, kYes);
    EXPECT_NE(nameOf(m.ModeId), nameOf("MINE      "));
    EXPECT_EQ(m.Shutter, 1) << "the built-in defaults";
    EXPECT_TRUE(session.IsOfflineModified()) << "loading another configuration must ask before dropping the reset";
    // The open page must show the new name without being built again. The expected text goes
    // through the same ten-character conversion as device names.
    EXPECT_EQ(EditText(page, IDC_PLATFORM_NAME), devicetext::Show(m.ModeId, 10).str());
}

TEST_F(PlatformModeOffline, RestoreOnAMelosBraskConfigurationFillsThePlexaRecordOnly)
{
    SetOffline(8, "KRM0600");
    PLEXA_SETTINGS_STRUCT& plexa = image.SettingsArea(false).CalyxFamily.Plexa;
    // A pattern instead of zeros makes a stray write visible anywhere in the block, even a write
    // of zero. The copy taken next is the reference for all parts the restore must leave alone.
    std::memset(&plexa, 0x5A, sizeof plexa);
    const PLEXA_SETTINGS_STRUCT before = plexa;
    Mode page(&host, "Mode 2 (Mode)");
    ASSERT_TRUE(Show(page, Mode::kTemplate, host));
    PressButton(page, IDC_PLATFORM_RESTORE);
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Mode::kRestoreTag, kYes);

    // The expected record starts as zeros and is compared over its full size, so a byte the
    // defaults do not set must have been cleared by the restore too, not left at 0x5A.
    PlexaModeRecord expected{};
    FillPlexaModeDefaults(expected, 2, 1);
    EXPECT_EQ(std::memcmp(&plexa.Mode[2], &expected, sizeof expected), 0) << "the Plexa defaults of mode 2";
    // The head, the six other modes and the common part are compared one by one, which covers the
    // neighbours on both sides of Mode[2] in case the restore wrote too far or used a wrong index.
    EXPECT_EQ(std::memcmp(&plexa.Head, &before.Head, sizeof plexa.Head), 0);
    for (int mode : {0, 1, 3, 4, 5, 6})
        EXPECT_EQ(std::memcmp(&plexa.Mode[mode], &before.Mode[mode], sizeof plexa.Mode[mode]), 0) << "mode " << mode;
    EXPECT_EQ(std::memcmp(&plexa.Common, &before.Common, sizeof plexa.Common), 0);
    EXPECT_TRUE(session.IsOfflineModified());
}

TEST_F(PlatformModeOffline, ReportMarkupHeadsTheModeGroupAndEscapesTheName)
{
    // A dollar sign introduces a command in the report markup, so one inside a name has to be
    // doubled. "A$X" with its blanks comes out as "A$$X" with the same seven blanks.
    std::memcpy(cameraMode(image, false, 2).ModeId, "A$X       ", 11);
    Mode page(&host, "Mode 2 (Mode)");
    EXPECT_EQ(report(page), "$K(2)$T(15, 540, 550)$B$-(2)Mode 2$b$al$n$T(50, 540, 550)$n$n$U$r(135)$al$u$n"
                            "$T(50, 540, 550)$T(85, 700, 710)$r(381)$tA$$X       $n$T(50, 540, 550)");
    // Without headings just the title part, "$B$-(2)Mode 2$b$al$n", disappears. The tab stops
    // before it and the group line $r(135) stay.
    EXPECT_EQ(report(page, false), "$K(2)$T(15, 540, 550)$T(50, 540, 550)$n$n$U$r(135)$al$u$n"
                                   "$T(50, 540, 550)$T(85, 700, 710)$r(381)$tA$$X       $n$T(50, 540, 550)");

    SetOffline(8, "KRM0600");
    std::memcpy(plexaMode(image, 6).ModeName, "P$         ", 11);
    Mode plexa(&host, "Mode 6 (Mode)");
    // The report takes ten characters of the Plexa name: the P, the dollar sign, written doubled,
    // and eight blanks.
    EXPECT_EQ(report(plexa), "$K(2)$T(15, 540, 550)$B$-(2)Mode 6$b$al$n$T(50, 540, 550)$n$n$U$r(135)$al$u$n"
                             "$T(50, 540, 550)$T(85, 700, 710)$r(381)$tP$$        $n$T(50, 540, 550)");

    // The online page edits the camera's current mode (record 0) and is titled as the first mode.
    session.Identity(true).deviceType = 9;
    session.Identity(true).model = "KRM0620";
    // The view is online only while the page is constructed and is switched back before the
    // report. The report still shows "LIVE", so a page settles which block it edits when it is
    // made and keeps to it.
    session.SetCurrentViewOnline(true);
    std::memcpy(image.CameraBlock(true).Mode[0].ModeId, "LIVE      ", 11);
    Mode online(&host, "Mode 0 (Mode)");
    session.SetCurrentViewOnline(false);
    EXPECT_EQ(report(online), "$K(2)$T(15, 540, 550)$B$-(2)Mode 1$b$al$n$T(50, 540, 550)$n$n$U$r(135)$al$u$n"
                              "$T(50, 540, 550)$T(85, 700, 710)$r(381)$tLIVE      $n$T(50, 540, 550)");
    session.Identity(true).deviceType = 0;
}

// ---- White balance, offline ------------------------------------------------------------------------------

TEST_F(PlatformModeOffline, ManualShowsThreeGainRowsAndAtwThePaintRows)
{
    CAMERA_MODE_STRUCT& m = cameraMode(image, false, 1);
    m = {};
    // The stored value is not the position in the list. On this camera the items ATW, AWB Hold and
    // Manual at positions 0, 1 and 2 stand for the values 0, 3 and 5.
    m.WhiteBalance = 5;
    // Every gain and paint field gets a value of its own, so a slider tied to the wrong field
    // shows a wrong number instead of passing by chance.
    m.RGain = 30, m.GGain = -20, m.BGain = 44;
    m.AutoRedPaint = 3, m.AutoBluePaint = -4, m.HoldRedPaint = 1, m.HoldBluePaint = 2;
    Balance page(&host, "Mode 1 (Color)");
    ASSERT_TRUE(Show(page, Balance::kTemplate, host));
    EXPECT_FALSE(session.IsOfflineModified()) << "showing the page changes nothing";
    for (UINT id : {UINT(IDC_PLATFORM_RED), UINT(IDC_PLATFORM_GREEN), UINT(IDC_PLATFORM_BLUE)}) {
        EXPECT_TRUE(IsShown(page, id)) << id;
        EXPECT_EQ(Control<CKLTSliderEdit>(page, id)->Slider().GetRangeMin(), -50) << id;
        EXPECT_EQ(Control<CKLTSliderEdit>(page, id)->Slider().GetRangeMax(), 50) << id;
    }
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_RED), 30);
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_GREEN), -20);
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_BLUE), 44);
    EXPECT_TRUE(IsEnabled(page, IDC_PLATFORM_GREEN));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_SPEED)) << "Manual has no speed";
    SaveShot(Grab(page), "platform_white_balance_manual");

    ChooseListItem(page, IDC_PLATFORM_BALANCE, 0);  // "ATW"
    EXPECT_EQ(m.WhiteBalance, 0);
    EXPECT_TRUE(session.IsOfflineModified());
    // Green has a manual gain but no paint field, so outside Manual its row has nothing to edit
    // and goes away together with its tick box.
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_GREEN));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_GREEN_SELECT));
    for (UINT id : {UINT(IDC_PLATFORM_RED), UINT(IDC_PLATFORM_BLUE)}) {
        EXPECT_TRUE(IsShown(page, id)) << id;
        EXPECT_EQ(Control<CKLTSliderEdit>(page, id)->Slider().GetRangeMin(), -5) << id;
        EXPECT_EQ(Control<CKLTSliderEdit>(page, id)->Slider().GetRangeMax(), 5) << id;
    }
    // The same two sliders now show AutoRedPaint and AutoBluePaint. They have to be loaded again
    // after the mode changes, since their earlier positions, 30 and 44, were gains.
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_RED), 3);
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_BLUE), -4);
    EXPECT_TRUE(IsEnabled(page, IDC_PLATFORM_SPEED));
    SaveShot(Grab(page), "platform_white_balance_atw");

    // The red slider stands for the automatic paint now; the manual gain stays.
    MoveSlider(page, IDC_PLATFORM_RED, -2);
    EXPECT_EQ(m.AutoRedPaint, -2);
    EXPECT_EQ(m.RGain, 30);

    ChooseListItem(page, IDC_PLATFORM_BALANCE, 1);  // "AWB Hold"
    EXPECT_EQ(m.AutoRedPaint, -2) << "the narrower range moved no value";
    // The gain of 30 lies outside the paint range of -5 to 5. If a position clipped to the new
    // range were written back, the gain would show it here.
    EXPECT_EQ(m.RGain, 30);
    // In AWB Hold the sliders move on to a third pair of fields, HoldRedPaint and HoldBluePaint,
    // which were set to 1 and 2 above.
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_RED), 1);
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_BLUE), 2);
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_SPEED));

    // A value no item stands for shows as its number and writes nothing from the sliders.
    m.WhiteBalance = 4;
    // The value was changed directly in the record, past the first page, so a new page is built to
    // read it.
    Balance other(&host, "Mode 1 (Color)");
    ASSERT_TRUE(Show(other, Balance::kTemplate, host));
    EXPECT_EQ(pagetests::ListText(other, IDC_PLATFORM_BALANCE), "4 (not a choice)");
    // The comparison covers the whole record, so it rules out a write to the gains, to either pair
    // of paint fields and to the mode itself.
    const CAMERA_MODE_STRUCT kept = m;
    MoveSlider(other, IDC_PLATFORM_RED, 4);
    EXPECT_EQ(std::memcmp(&kept, &m, sizeof m), 0);
}

// This family has no paint rows: red and blue stand for RGain and BGain or are hidden, and green
// is not shown in either mode tried here. The list has four items, and position 3, "Manual", is
// stored as 5 just as on the other Quarn cameras.
TEST_F(PlatformModeOffline, TheIndoorOutdoorVariantShowsRedAndBlueGainsOnlyInHoldAndManual)
{
    SetOffline(9, "RUX-5085");
    CAMERA_MODE_STRUCT& m = cameraMode(image, false, 2);
    m = {};
    m.WhiteBalance = 1;
    m.RGain = 40;
    Balance page(&host, "Mode 2 (Color)");
    ASSERT_TRUE(Show(page, Balance::kTemplate, host));
    EXPECT_EQ(ListCount(page, IDC_PLATFORM_BALANCE), 4);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_BALANCE), "ATW Indoor");
    for (UINT id : {UINT(IDC_PLATFORM_RED), UINT(IDC_PLATFORM_GREEN), UINT(IDC_PLATFORM_BLUE)})
        EXPECT_FALSE(IsShown(page, id)) << id;
    EXPECT_TRUE(IsEnabled(page, IDC_PLATFORM_SPEED));
    EXPECT_FALSE(SliderEditEnabled(page, IDC_PLATFORM_SATURATION)) << "set with the slider alone";
    EXPECT_EQ(Control<CKLTSliderEdit>(page, IDC_PLATFORM_SATURATION)->Slider().GetRangeMax(), 15);

    ChooseListItem(page, IDC_PLATFORM_BALANCE, 3);  // "Manual"
    EXPECT_EQ(m.WhiteBalance, 5);
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_RED));
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_BLUE));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_GREEN));
    // The gain set before the page was built appears as soon as its row is shown, although the row
    // was hidden while the page opened.
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_RED), 40);
    EXPECT_EQ(Control<CKLTSliderEdit>(page, IDC_PLATFORM_RED)->Slider().GetRangeMax(), 50);
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_SPEED));
}

// A red or blue row edits one of three fields depending on the mode, the automatic paint, the hold
// paint or the manual gain, so its one tick has to carry all three. For mode 2 the red flags are
// 169, 171 and 166 on a Quarn and 205, 208 and 202 on a Melos/Brask camera. The balance and
// saturation cases show that an ordinary row still sets one flag.
TEST_F(PlatformModeOffline, OneRedOrBlueTickSelectsItsThreeSettings)
{
    const struct { int type; const char* model; UINT box; std::vector<int> flags; } cases[] = {
        {9, "KRM0620", IDC_PLATFORM_RED_SELECT, {65 * 2 + 39, 65 * 2 + 41, 65 * 2 + 36}},
        {9, "KRM0620", IDC_PLATFORM_BLUE_SELECT, {65 * 2 + 40, 65 * 2 + 42, 65 * 2 + 38}},
        {8, "KRM0600", IDC_PLATFORM_RED_SELECT, {54 * 2 + 97, 54 * 2 + 100, 54 * 2 + 94}},
        {8, "KRM0600", IDC_PLATFORM_BLUE_SELECT, {54 * 2 + 98, 54 * 2 + 101, 54 * 2 + 96}},
        {9, "KRM0620", IDC_PLATFORM_BALANCE_SELECT, {65 * 2 + 34}},
        {8, "KRM0600", IDC_PLATFORM_SATURATION_SELECT, {54 * 2 + 99}},
    };
    for (const auto& c : cases) {
        SetOffline(c.type, c.model);
        clearFlags(image);
        Balance page(&host, "Mode 2 (Color)");
        ASSERT_TRUE(Show(page, Balance::kTemplate, host));
        PressButton(page, c.box);
        for (int flag : c.flags)
            EXPECT_EQ(image.SelectFlags(false)[flag], 1) << "type " << c.type << " box " << c.box << " flag " << flag;
        EXPECT_EQ(selectedCount(image), int(c.flags.size())) << "nothing else";
        // The second press must take back the whole group. A flag left behind would keep a setting
        // selected while its box looks empty.
        PressButton(page, c.box);
        EXPECT_EQ(selectedCount(image), 0);
    }
}

// Unlike PlatformModeOffline this fixture sets no camera of its own, because its test supplies the
// model rows before it calls SetOffline.
class PlatformModelRows : public OfflineRig
{
};
// A macro rather than a constant, so that the compiler joins the text with the INSERT literals
// that follow it. The row names TCam as the table that holds the settings of this model.
#define kQuarnModel "INSERT INTO Model VALUES ('kr', 'Vantor', 'KRM0620', '', 'TCam', 0, 1);"

TEST_F(PlatformModelRows, ASpeedTheModelSwitchesOffStaysDisabledInAtw)
{
    // In the TCam rows the third value is State and the fourth the maximum. Both settings are
    // therefore switched off with State 0 while their ranges, up to 2 and up to 50, are ordinary.
    UseModelRows(kQuarnModel "INSERT INTO TCam VALUES ('ColorSpeed', 0, 0, 2, 0);"
                             "INSERT INTO TCam VALUES ('GGain', 0, 0, 50, 0);");
    SetOffline(9, "KRM0620");
    CAMERA_MODE_STRUCT& m = cameraMode(image, false, 1);
    m = {};
    m.WhiteBalance = 0;
    Balance page(&host, "Mode 1 (Color)");
    ASSERT_TRUE(Show(page, Balance::kTemplate, host));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_SPEED)) << "ATW would enable it";
    // The tick box follows the control it belongs to and is disabled with it.
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_SPEED_SELECT));
    // Changing the mode makes the page work out its enabled controls again. Manual would normally
    // enable green, so this shows that the model's State is applied on that path too and not just
    // when the page opens.
    ChooseListItem(page, IDC_PLATFORM_BALANCE, 2);  // "Manual"
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_GREEN));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_GREEN)) << "State 0 wins in Manual too";
    // The report leaves both out.
    m.WhiteBalance = 0;
    // With the speed available, the ATW report has a line $r(2491) between the mode and the red
    // paint, as the first case of WhiteBalanceReportMarkup shows. Here that line is missing.
    EXPECT_EQ(report(page), "$K(2)$n$n$U$r(139)$al$u$n$T(50, 540, 550)$T(85, 700, 710)"
                            "$r(211)$t$r(482)$n$r(489)$t0$n$r(491)$t0$n$r(492)$t0$n$T(50, 540, 550)");
}

TEST_F(PlatformModeOffline, WhiteBalanceReportMarkup)
{
    const std::string head = "$K(2)$n$n$U$r(139)$al$u$n$T(50, 540, 550)$T(85, 700, 710)";
    const std::string tail = "$T(50, 540, 550)";
    struct Case { const char* model; int balance; std::string lines; };
    // One record serves all cases, and its values show which fields are reported: ATW gives the
    // speed and the paints 1 and 2, AWB Hold the paints 3 and 4, Manual the gains 10, 20 and 30.
    // Value 4 has no item, so its number is printed and no colour lines follow. On the Rux family
    // value 1 gives no colour lines, and hold reports the gains 10 and 30, not the hold paints.
    const Case cases[] = {
        {"KRM0620", 0, "$r(211)$t$r(482)$n$r(2491)$t$r(487)$n$r(489)$t1$n$r(491)$t2$n$r(492)$t-7$n"},
        {"KRM0620", 3, "$r(211)$t$r(483)$n$r(489)$t3$n$r(491)$t4$n$r(492)$t-7$n"},
        {"KRM0620", 5, "$r(211)$t$r(484)$n$r(489)$t10$n$r(490)$t20$n$r(491)$t30$n$r(492)$t-7$n"},
        {"KRM0620", 4, "$r(211)$t4$n$r(492)$t-7$n"},
        {"RUX-5085", 1, "$r(211)$t$r(2704)$n$r(492)$t-7$n"},
        {"RUX-5085", 3, "$r(211)$t$r(483)$n$r(489)$t10$n$r(491)$t30$n$r(492)$t-7$n"},
    };
    for (const Case& c : cases) {
        SetOffline(9, c.model);
        CAMERA_MODE_STRUCT& m = cameraMode(image, false, 4);
        m = {};
        m.WhiteBalance = c.balance;
        m.ColorSpeed = 1;
        m.AutoRedPaint = 1, m.AutoBluePaint = 2, m.HoldRedPaint = 3, m.HoldBluePaint = 4;
        m.RGain = 10, m.GGain = 20, m.BGain = 30, m.Saturation = -7;
        Balance page(&host, "Mode 4 (Color)");
        EXPECT_EQ(report(page), head + c.lines + tail) << c.model << " " << c.balance;
    }
    // The Melos/Brask configuration reports its Plexa record.
    SetOffline(8, "KRM0600");
    // The same layout and text numbers are expected from the Plexa record, including the minus
    // signs, so the two bindings differ only in where the values come from.
    PlexaModeRecord& p = plexaMode(image, 4);
    p = {};
    p.WhiteBalance = 5, p.RGain = -1, p.GGain = -2, p.BGain = -3, p.Saturation = 5;
    Balance plexa(&host, "Mode 4 (Color)");
    EXPECT_EQ(report(plexa), head + "$r(211)$t$r(484)$n$r(489)$t-1$n$r(490)$t-2$n$r(491)$t-3$n$r(492)$t5$n" + tail);
}

// ---- Enhance, offline --------------------------------------------------------------------------------------

TEST_F(PlatformModeOffline, TwoXDynamicIsStoredAsTwoWhateverCameraIsConnected)
{
    // An offline page has to go by the offline camera. The connected type is varied because a type
    // 10 camera has no "2X Dynamic" and takes the number 3 for the third item of its list, and
    // neither may leak into a stored configuration.
    for (int onlineType : {0, 9, 10}) {
        SetOffline(9, "KRM0620");
        session.Identity(true).deviceType = onlineType;
        // Set back on each pass, so that the 2 checked below comes from this choice and not from
        // the pass before.
        cameraMode(image, false, 3).WDRBLCMode = 0;
        // The page is made by its class name through MakePage and used as a plain CSettingsPage,
        // so this test needs no declaration of the class.
        const auto pageMade = MakePage("CCameraQuarnEnhance", &host, "Mode 3 (Enhance)");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_PLATFORM_MODE_PAGES_423, host));
        EXPECT_EQ(ListCount(page, IDC_PLATFORM_VIREO), 4);
        ChooseListItem(page, IDC_PLATFORM_VIREO, 2);
        EXPECT_EQ(cameraMode(image, false, 3).WDRBLCMode, 2) << "online type " << onlineType;
        EXPECT_EQ(ListText(page, IDC_PLATFORM_VIREO), "2X Dynamic");
        // $r(2553) is the text of "2X Dynamic". The failure message prints the whole report, since
        // a missing substring alone would say little.
        EXPECT_NE(report(page).find("$r(2550)$t$r(2553)$n"), std::string::npos) << report(page);
        if (onlineType == 0)
            SaveShot(Grab(page), "platform_enhance_offline");
    }
    session.Identity(true).deviceType = 0;
}

TEST_F(PlatformModeOffline, TheVireoListFollowsTheTypeTheFamilyAndTheAlarmContact)
{
    // Both the type and the family shape the list. Type 10 leaves out "2X Dynamic", while the Rux
    // family, also type 9, leaves it out and adds "HDR". Position 2 therefore means "2X Dynamic"
    // on some cameras and "SmartBLC" on others.
    const struct { int type; const char* model; bool contact; std::vector<std::string> items; } cases[] = {
        {9, "KRM0620", false, {"Off", "QJ Dynamic", "2X Dynamic", "SmartBLC"}},
        {10, "KRM0620", false, {"Off", "QJ Dynamic", "SmartBLC"}},
        {9, "RUX-5085", false, {"Off", "QJ Dynamic", "SmartBLC", "HDR"}},
        {8, "KRM0600", false, {"Off", "QJ Dynamic", "2X Dynamic", "SmartBLC"}},
    };
    for (const auto& c : cases) {
        SetOffline(c.type, c.model);
        const auto pageMade = MakePage("CCameraQuarnEnhance", &host, "Mode 1 (Enhance)");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_PLATFORM_MODE_PAGES_423, host));
        // An assertion rather than an expectation, because the loop below reads the items by index
        // and relies on the count.
        ASSERT_EQ(ListCount(page, IDC_PLATFORM_VIREO), int(c.items.size())) << c.type << " " << c.model;
        auto* list = Control<CKLTComboBox>(page, IDC_PLATFORM_VIREO);
        for (int i = 0; i < int(c.items.size()); ++i)
            EXPECT_EQ(CString::FromQString(list->itemText(i)).str(), c.items[size_t(i)]) << c.type << " " << c.model;
    }
}

// Since this list has no "2X Dynamic", the positions after it no longer match the stored values:
// "SmartBLC" at position 2 is stored as 3 and "HDR" at position 3 as 4. The page has to convert in
// both directions, and the test checks HDR on loading and SmartBLC on storing.
TEST_F(PlatformModeOffline, TheRuxFamilyShowsItsOwnRowsAndShiftsTheVireoValues)
{
    SetOffline(9, "RUX-5085");
    CAMERA_MODE_STRUCT& m = cameraMode(image, false, 2);
    m = {};
    m.WDRBLCMode = 4;
    m.EnhanceContrast = 2;
    const auto pageMade = MakePage("CCameraQuarnEnhance", &host, "Mode 2 (Enhance)");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_MODE_PAGES_423, host));
    EXPECT_EQ(ListText(page, IDC_PLATFORM_VIREO), "HDR");
    EXPECT_EQ(ListText(page, IDC_PLATFORM_CONTRAST), "High");
    for (UINT id : {UINT(IDC_PLATFORM_CONTRAST), UINT(IDC_PLATFORM_NOISE3_D), UINT(IDC_PLATFORM_NOISE2_D)})
        EXPECT_TRUE(IsShown(page, id)) << id;
    for (UINT id : {UINT(IDC_PLATFORM_AUTO_BLACK_ON), UINT(IDC_PLATFORM_BLACK_LEVEL), UINT(IDC_PLATFORM_NOISE_AUTO),
                    UINT(IDC_PLATFORM_AUTO_BLACK_SELECT), UINT(IDC_PLATFORM_BLACK_LEVEL_CAPTION)})
        EXPECT_FALSE(IsShown(page, id)) << id;
    EXPECT_FALSE(SliderEditEnabled(page, IDC_PLATFORM_SHARPNESS));
    SaveShot(Grab(page), "platform_enhance_rux_offline");

    ChooseListItem(page, IDC_PLATFORM_VIREO, 2);  // "SmartBLC"
    EXPECT_EQ(m.WDRBLCMode, 3);
    // The noise lists have no such gap: position 3 is stored as 3.
    ChooseListItem(page, IDC_PLATFORM_NOISE3_D, 3);
    EXPECT_EQ(m.NoiseReduction3D, 3);
    // On other type 9 cameras 2 is "2X Dynamic". Here it must appear as an unknown number and not
    // be taken for the item at position 2, "SmartBLC".
    m.WDRBLCMode = 2;
    const auto secondMade = MakePage("CCameraQuarnEnhance", &host, "Mode 2 (Enhance)");
    CSettingsPage& second = *secondMade;
    ASSERT_TRUE(Show(second, IDD_PLATFORM_MODE_PAGES_423, host));
    EXPECT_EQ(ListText(second, IDC_PLATFORM_VIREO), "2 (not a choice)") << "the family has no 2";
}

TEST_F(PlatformModeOffline, EnhanceTicksSetTheirOwnFlagOnBothBindings)
{
    // The flags are those of mode 5, for example 65 × 5 + 45 = 370 and 54 × 5 + 105 = 375 for the
    // Vireo row. The two numberings do not differ by a fixed amount within a mode: 45 against 105
    // is 60 apart, but 24 against 85 is 61. One therefore cannot be derived from the other, and
    // each row needs both numbers.
    const struct { int type; const char* model; UINT box; int flag; } cases[] = {
        {9, "KRM0620", IDC_PLATFORM_VIREO_SELECT, 65 * 5 + 45},
         {8, "KRM0600", IDC_PLATFORM_VIREO_SELECT, 54 * 5 + 105},
        {9, "KRM0620", IDC_PLATFORM_AUTO_BLACK_SELECT, 65 * 5 + 24},
         {8, "KRM0600", IDC_PLATFORM_AUTO_BLACK_SELECT, 54 * 5 + 85},
        {9, "KRM0620", IDC_PLATFORM_SHARPNESS_SELECT, 65 * 5 + 27},
         {8, "KRM0600", IDC_PLATFORM_SHARPNESS_SELECT, 54 * 5 + 87},
        {9, "KRM0620", IDC_PLATFORM_QMXR_SELECT, 65 * 5 + 33},
         {8, "KRM0600", IDC_PLATFORM_NOISE_SELECT, 54 * 5 + 89},
        {9, "RUX-5085", IDC_PLATFORM_NOISE2_D_SELECT, 65 * 5 + 30},
    };
    for (const auto& c : cases) {
        SetOffline(c.type, c.model);
        clearFlags(image);
        const auto pageMade = MakePage("CCameraQuarnEnhance", &host, "Mode 5 (Enhance)");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_PLATFORM_MODE_PAGES_423, host));
        PressButton(page, c.box);
        EXPECT_EQ(image.SelectFlags(false)[c.flag], 1) << "type " << c.type << " box " << c.box;
        EXPECT_EQ(selectedCount(image), 1);
    }
}

TEST_F(PlatformModeOffline, EnhanceReportMarkup)
{
    const std::string head = "$K(2)$n$n$U$r(2549)$al$u$n$T(50, 540, 550)$T(85, 700, 710)";
    // Unlike the white balance report, this one closes with $k.
    const std::string tail = "$T(50, 540, 550)$k";
    SetOffline(9, "KRM0620");
    CAMERA_MODE_STRUCT& m = cameraMode(image, false, 1);
    m = {};
    // The values cover both ways of reporting: AutoBlack 7 and ContourLevel 4 appear as numbers,
    // while DynamicNoiseReduction 0 and QMXR 1 appear as the texts 860 and 859.
    m.WDRBLCMode = 3, m.AutoBlack = 7, m.BlackLevel = -12, m.ContourLevel = 4, m.DynamicNoiseReduction = 0, m.QMXR = 1;
    const auto quarnMade = MakePage("CCameraQuarnEnhance", &host, "Mode 1 (Enhance)");
    CSettingsPage& quarn = *quarnMade;
    EXPECT_EQ(report(quarn), head + "$r(2550)$t$r(2554)$n$r(451)$t7$n$r(452)$t-12$n$r(457)$t$r(860)$n"
                                    "$r(456)$t4$n$r(2479)$t$r(859)$n" + tail);

    SetOffline(9, "RUX-5085");
    // The reference still points at the record used for the first camera, so it is cleared to keep
    // those values out of the second report.
    m = {};
    // A contrast of 9 is printed as a number, while the noise levels 2 and 3 have the texts 463
    // and 464. Black level and automatic black have no lines in this family.
    m.WDRBLCMode = 4, m.EnhanceContrast = 9, m.NoiseReduction3D = 2, m.NoiseReduction2D = 3, m.ContourLevel = -1;
    const auto ruxMade = MakePage("CCameraQuarnEnhance", &host, "Mode 1 (Enhance)");
    CSettingsPage& rux = *ruxMade;
    EXPECT_EQ(report(rux), head + "$r(2550)$t$r(2703)$n$r(2477)$t9$n$r(2709)$t$r(463)$n$r(2710)$t$r(464)$n"
                                  "$r(456)$t-1$n$r(2479)$t$r(860)$n" + tail);

    SetOffline(8, "KRM0600");
    PlexaModeRecord& p = plexaMode(image, 1);
    p = {};
    // AutoBlack 0 is reported as the text 860, the one also used for a noise reduction or QMXR of
    // 0, and not as the number 0.
    p.WDRBLCMode = 2, p.AutoBlack = 0, p.BlackLevel = 50, p.ContourLevel = 15, p.DynamicNoiseReduction = 1, p.QMXR = 0;
    const auto plexaMade = MakePage("CCameraQuarnEnhance", &host, "Mode 1 (Enhance)");
    CSettingsPage& plexa = *plexaMade;
    EXPECT_EQ(report(plexa), head + "$r(2550)$t$r(2553)$n$r(451)$t$r(860)$n$r(452)$t50$n$r(457)$t$r(2353)$n"
                                    "$r(456)$t15$n$r(2479)$t$r(860)$n" + tail);
}

// ---- Online against the simulated Quarn camera ---------------------------------------------------------------

class PlatformModeOnline : public OnlineRig
{
protected:
    void SetUp() override
    {
        OnlineRig::SetUp();
        SetCamera(9, "KRM0620");
        // Dialogs are recorded outside the fixture, so those left by an earlier test are dropped
        // before this one counts its own.
        ClearRecordedMessageDialogs();
    }
    // Stops the worker before the rig goes away, because the worker was given pointers to the
    // rig's session and image. WM_QUIT ends its message loop, the wait makes sure the thread has
    // really ended, and only then is the object deleted. Tests that never called StartWorker skip
    // all this.
    void TearDown() override
    {
        if (worker) {
            worker->PostThreadMessage(WM_QUIT, 0, 0);
            EXPECT_EQ(WaitForSingleObject(worker->m_hThread, testsupport::kThreadWaitMs), WAIT_OBJECT_0);
            delete worker;
            session.SetWorker(nullptr);
        }
        OnlineRig::TearDown();
    }
    void StartWorker()
    {
        worker = new CWorkerThread(&session, &image);
        // An MFC thread object normally deletes itself when its thread ends. With that switched
        // off, its handle can still be waited on in TearDown, which then owns the delete.
        worker->m_bAutoDelete = FALSE;
        ASSERT_TRUE(worker->CreateThread());
        session.SetWorker(worker);
    }
    // Pumps the application thread until the worker's result has been handled (a minute at most).
    bool WaitForWorker()
    {
        // A steady clock is used so that a change of the system time cannot shorten or stretch the
        // limit.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::kThreadWaitMs);
        while (session.IsWorkerBusy() && std::chrono::steady_clock::now() < end) {
            // The worker's result reaches this thread as a message, so the loop has to pump.
            // Merely sleeping would leave the session busy until the time runs out.
            WaitForThreadMessage(10);
            Pump();
        }
        return !session.IsWorkerBusy();
    }
    // Counts the write commands for one register in the device's log. A message starts with the
    // register number, high byte first, followed by the command type, 0x02 for a write: the bytes
    // 02 01 02 are a write to register 0x201. Messages shorter than three bytes are skipped before
    // the type is read. The log also holds earlier commands, so callers compare with a count taken
    // beforehand.
    int Writes(int group, int reg)
    {
        int n = 0;
        for (const auto& r : device.Executed())
            if (r.group == group && r.message.size() >= 3 && ((r.message[0] << 8) | r.message[1]) == reg && r.message[2] == 0x02)
                ++n;
        return n;
    }
    // Null unless the test has called StartWorker; TearDown relies on that.
    CWorkerThread* worker = nullptr;
};

TEST_F(PlatformModeOnline, AFinishedNameIsWrittenOnceWithBlanks)
{
    Mode page(&host, "Mode 0 (Mode)");
    ASSERT_TRUE(Show(page, Mode::kTemplate, host));
    // The online page reads the camera when its reload timer fires. Firing it by hand makes the
    // read happen at a known point without waiting.
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(EditText(page, IDC_PLATFORM_NAME), "MODE 0");
    for (UINT id : {UINT(IDC_PLATFORM_NAME_SELECT), UINT(IDC_PLATFORM_QUARN_MODE_MODE_SELECT),
                    UINT(IDC_PLATFORM_COPY_SELECT), UINT(IDC_PLATFORM_RESTORE_SELECT),
                    UINT(IDC_PAGE_SELECT_CAPTION)})
        EXPECT_FALSE(IsShown(page, id)) << id;
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_MODE_LIST));
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_COPY_LIST));
    EXPECT_TRUE(IsEnabled(page, IDC_PLATFORM_MODE_LIST));
    SaveShot(Grab(page), "platform_mode_online");

    const int before = Writes(0x40, 0x201);
    ::SendMessage(page.m_hWnd, WM_KLT_EDIT_CHANGED, IDC_PLATFORM_NAME, LPARAM("DA"));  // typing alone writes nothing
    EXPECT_EQ(Writes(0x40, 0x201), before);
    EnterText(page, IDC_PLATFORM_NAME, "DAWN");
    EXPECT_EQ(Writes(0x40, 0x201), before + 1);
    // Just the visible characters are compared on the camera's side; the padding with blanks is
    // checked in the image below.
    EXPECT_EQ(camera.Text(0x40, 0x201, 0).substr(0, 4), "DAWN");
    EXPECT_EQ(nameOf(image.CameraBlock(true).Mode[0].ModeId), std::string("DAWN      \0", 11));
}

TEST_F(PlatformModeOnline, CopyAsksFirstYesWritesTheTargetNoShowsTheStoredOne)
{
    // Set before the first read, so the page learns from the camera that mode 1 is running.
    camera.SetValue(0x40, 0x200, 1);
    Mode page(&host, "Mode 0 (Mode)");
    ASSERT_TRUE(Show(page, Mode::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    ASSERT_EQ(image.CameraBlock(true).CurrentModeQuarn, 1);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_MODE_LIST), "Mode 1");

    // The current mode itself: nothing to ask.
    ChooseListItem(page, IDC_PLATFORM_COPY_LIST, 0);
    EXPECT_TRUE(RecordedMessageDialogs().empty());

    const int before = Writes(0x40, 0x202);
    // The list starts at mode 1, so position 2 is mode 3. The current mode is 1, so this choice,
    // unlike the one before, has something to copy and asks.
    ChooseListItem(page, IDC_PLATFORM_COPY_LIST, 2);  // mode 3
    auto asked = RecordedMessageDialogs();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].captionId, 2573u);
    EXPECT_EQ(asked[0].text.str(), "the current mode to mode 3");
    EXPECT_EQ(asked[0].callerTag, Mode::kCopyTag);
    EXPECT_EQ(Writes(0x40, 0x202), before) << "nothing before the answer";
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Mode::kCopyTag, kYes);
    EXPECT_EQ(Writes(0x40, 0x202), before + 1);
    EXPECT_EQ(camera.Value(0x40, 0x202), 3);
    EXPECT_EQ(image.CameraBlock(true).Mode[0].CopyMode, 3);

    // Choosing the item already moves the list to "Mode 6". After No the page must put it back to
    // the stored CopyMode, 3, or it would show a copy that never took place.
    ChooseListItem(page, IDC_PLATFORM_COPY_LIST, 5);  // mode 6, refused
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Mode::kCopyTag, kNo);
    EXPECT_EQ(Writes(0x40, 0x202), before + 1);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_COPY_LIST), "Mode 3") << "the stored target again";
}

TEST_F(PlatformModeOnline, RestoreResetsTheCameraModeAndShowsItOnceTheWorkerHasReadIt)
{
    StartWorker();
    // After its reset the camera holds its factory values again.
    sim::RegisterTable fresh;
    ASSERT_TRUE(fresh.LoadFamily("fixedcam"));
    fresh.Set(0x40, 0x201, sim::RegisterValue::FromText("FACTORY"), 0);
    // Atomic because the responder runs for the worker's commands as well as for those sent by the
    // test's own thread.
    std::atomic<int> resets{0};
    // Acts as a camera with two states. Returning false leaves the command to the ordinary
    // simulated camera; returning true answers with the reply filled in here. Before the reset
    // everything goes to the ordinary camera, and afterwards the fresh table answers.
    device.SetResponder([&](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        // A message under three bytes gives -1, which matches no register, so message[2] is read
        // only when it exists.
        const int reg = length >= 3 ? (message[0] << 8) | message[1] : -1;
        if (group == 0x40 && reg == 0x200 && message[2] == 0x80)
            ++resets;
        // The reset is counted before this test, so the fresh table already answers the reset
        // command itself. Register 0x0002 of group 0x20 is left to the ordinary device throughout.
        if (resets == 0 || (group == 0x20 && reg == 0x0002))
            return false;
        reply = fresh.Execute(group, message, length);
        return true;
    });
    Mode page(&host, "Mode 0 (Mode)");
    ASSERT_TRUE(Show(page, Mode::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    ASSERT_EQ(EditText(page, IDC_PLATFORM_NAME), "MODE 0");

    // Drops the lines gathered so far, so the success message found below belongs to this restore.
    lines.clear();
    PressButton(page, IDC_PLATFORM_RESTORE);
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Mode::kRestoreTag, kYes);
    // The command has gone out by the time the answer message returns; what the worker does
    // afterwards is the reading.
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(session.IsWorkerBusy()) << "the worker counts as busy from the request on";
    FireTimer(page, kPageReloadTimer);  // the page's re-read waits for the worker
    ASSERT_TRUE(WaitForWorker());
    Pump();
    EXPECT_TRUE(AnyLineContains("Default values are reset successfully!"));
    // Two steps in this order: the worker timer lets the page notice that the worker is done, and
    // the reload timer then does the reading. The name changes to "FACTORY" only after both.
    FireTimer(page, kPageWorkerTimer);  // the page sees the worker done and re-reads
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(EditText(page, IDC_PLATFORM_NAME), "FACTORY");
    EXPECT_EQ(nameOf(image.CameraBlock(true).Mode[0].ModeId).substr(0, 7), "FACTORY");
}

TEST_F(PlatformModeOnline, AWhiteBalanceChoiceIsWrittenAndTheReReadShowsIt)
{
    camera.SetValue(0x40, 0x191, 0, 0);
    // The gains are on the camera before the first read although ATW does not show them, so the
    // sliders must have the right values once Manual brings up their rows.
    camera.SetValue(0x40, 0x193, 17, 0);  // RGain
    camera.SetValue(0x40, 0x195, -9, 0);  // GGain
    Balance page(&host, "Mode 0 (Color)");
    ASSERT_TRUE(Show(page, Balance::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_BALANCE), "ATW");
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_GREEN));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_RED_SELECT));

    const int before = Writes(0x40, 0x191);
    ChooseListItem(page, IDC_PLATFORM_BALANCE, 2);  // "Manual"
    EXPECT_EQ(Writes(0x40, 0x191), before + 1);
    EXPECT_EQ(camera.Value(0x40, 0x191, 0), 5);
    EXPECT_EQ(image.CameraBlock(true).Mode[0].WhiteBalance, 5);
    FireTimer(page, kPageReloadTimer);  // started by the change
    EXPECT_EQ(ListText(page, IDC_PLATFORM_BALANCE), "Manual");
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_GREEN));
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_RED), 17);
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_GREEN), -9);

    // A refused mode: the old one at once.
    camera.RefuseRegister(0x40, 0x191, 0);
    ChooseListItem(page, IDC_PLATFORM_BALANCE, 1);
    Pump();
    EXPECT_EQ(image.CameraBlock(true).Mode[0].WhiteBalance, 5);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_BALANCE), "Manual");
}

TEST_F(PlatformModeOnline, ACurrentModeTheModelSwitchesOffStaysDisabledOnline)
{
    // The database file is written into this folder, which is removed when the object goes out of
    // scope, so it has to live as long as the page uses the models.
    QTemporaryDir models;
    const CString path = testsupport::WriteModelDatabase(
        models,
        "CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);"
        "INSERT INTO Model VALUES ('kr', 'Vantor', 'KRM0620', '', 'TCam', 0, 1);"
        "CREATE TABLE TCam (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);"
        "INSERT INTO TCam VALUES ('Mode', 1, 0, 6, 1);");
    // Set before the page is built, so that the page finds the row which gives "Mode" a State of
    // 0.
    session.SetDatabasePath(path);
    Mode page(&host, "Mode 0 (Mode)");
    ASSERT_TRUE(Show(page, Mode::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_MODE_LIST));
    EXPECT_FALSE(IsEnabled(page,
        IDC_PLATFORM_MODE_LIST)) << "the step would send nothing and the page would claim the mode";
    // Copying is a setting of its own, so switching off "Mode" must not disable it.
    EXPECT_TRUE(IsEnabled(page, IDC_PLATFORM_COPY_LIST));
}

TEST_F(PlatformModeOnline, AMonochromeModeDisablesTheColourButNotTheSpeed)
{
    // ATW is the mode in which the speed can be set, so the monochrome state is the only thing
    // here that could disable it.
    camera.SetValue(0x40, 0x191, 0, 0);
    // Written straight into the image, and the reload timer is not fired afterwards, so the page
    // has to follow the record it finds when it is shown.
    image.CameraBlock(true).Mode[0].DayNightColor = 1;
    Balance page(&host, "Mode 0 (Color)");
    ASSERT_TRUE(Show(page, Balance::kTemplate, host));
    for (UINT id : {UINT(IDC_PLATFORM_BALANCE), UINT(IDC_PLATFORM_RED), UINT(IDC_PLATFORM_BLUE),
        UINT(IDC_PLATFORM_SATURATION)})
        EXPECT_FALSE(IsEnabled(page, id)) << id;
    EXPECT_TRUE(IsEnabled(page, IDC_PLATFORM_SPEED));
}

TEST_F(PlatformModeOnline, TypeTenWritesTheThirdVireoItemAsThreeAndStoresTwo)
{
    SetCamera(10, "KRM0620");
    const auto pageMade = MakePage("CCameraQuarnEnhance", &host, "Mode 0 (Enhance)");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_MODE_PAGES_423, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_VIREO_SELECT));
    // Type 10 has the items "Off", "QJ Dynamic" and "SmartBLC". The third is number 3 on the
    // camera but position 2 in the list, and for this type the record keeps the position.
    ChooseListItem(page, IDC_PLATFORM_VIREO, 2);
    EXPECT_EQ(camera.Value(0x40, 0x2E0, 0), 3) << "the camera's own number";
    EXPECT_EQ(image.CameraBlock(true).Mode[0].WDRBLCMode, 2) << "the list's value";
    FireTimer(page, kPageReloadTimer);
    // The re-read gets 3 from the camera and must turn it back into position 2. Without the
    // conversion on reading, the page could not show the choice just made.
    EXPECT_EQ(ListText(page, IDC_PLATFORM_VIREO), "SmartBLC");

    // A refused sharpness keeps the record and re-reads at once.
    camera.SetValue(0x40, 0x171, 6, 0);
    // Brings the 6 into the record, so the check after the refused move has a known value to find.
    FireTimer(page, kPageReloadTimer);
    camera.RefuseRegister(0x40, 0x171, 0);
    MoveSlider(page, IDC_PLATFORM_SHARPNESS, -3);
    Pump();
    EXPECT_EQ(image.CameraBlock(true).Mode[0].ContourLevel, 6);
}

// ---- Online against a simulated Melos/Brask camera (Calyx steps, Plexa block) -------------------------------

class PlexaModeOnline : public PlatformModeOnline
{
protected:
    // The base setup runs first and prepares a Quarn camera; SetCamera then replaces it with type
    // 8. The responder hands the commands to the Calyx device, so these tests preset and inspect
    // plexa instead of camera.
    void SetUp() override
    {
        PlatformModeOnline::SetUp();
        SetCamera(8, "KRM0600");
        device.SetResponder([this](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
            const int reg = length >= 2 ? (message[0] << 8) | message[1] : -1;
            if (group == 0x20 && reg == 0x0002)
                return false;  // the link's own status register
            // Handle receives an empty buffer, so the answer holds nothing from before.
            reply.clear();
            plexa.Handle(group, message, length, reply);
            return true;
        });
    }
    sim::CalyxDevice plexa;
};

TEST_F(PlexaModeOnline, RestoreWritesThePlexaDefaultsOfTheRunningModeAndNoFixedCameraCommand)
{
    // The worker runs although this restore must not use it. With a worker present, an operation
    // handed to it by mistake would show up in the busy check below.
    StartWorker();
    plexa.SetValue(0x40, 0x200, 2);  // the camera runs mode 2
    plexa.SetText(0x40, 0x201, "MINE", 0);
    plexa.SetValue(0x40, 0x110, 0, 0);  // shutter
    Mode page(&host, "Mode 0 (Mode)");
    ASSERT_TRUE(Show(page, Mode::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(EditText(page, IDC_PLATFORM_NAME).substr(0, 4), "MINE");
    // On this binding the running mode is kept in the common part of the Plexa block, not in the
    // camera block's CurrentModeQuarn.
    EXPECT_EQ(image.SettingsArea(true).CalyxFamily.Plexa.Common.CurrentMode, 2);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_MODE_LIST), "Mode 2");

    lines.clear();
    PressButton(page, IDC_PLATFORM_RESTORE);
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Mode::kRestoreTag, kYes);
    Pump();
    EXPECT_FALSE(session.IsWorkerBusy()) << "no worker operation of the fixed cameras";
    // A write to register 0x200 may occur; what must be absent is type 0x80, the reset command the
    // Quarn restore sends.
    for (const auto& c : plexa.Commands())
        EXPECT_FALSE(c.reg == 0x200 && c.type == 0x80) << "no reset command";
    PlexaModeRecord expected{};
    // The page edits record 0, but the defaults depend on the mode the camera is running, so they
    // are those of mode 2 for the video type of the connected camera.
    FillPlexaModeDefaults(expected, 2, session.GetOnlineVideoType());
    // Name, shutter and gain limit are read back from the device as samples, which shows that the
    // defaults were sent and not just stored in the image. The name was "MINE" and the shutter 0
    // before.
    EXPECT_EQ(plexa.Text(0x40, 0x201, 0), std::string(expected.ModeName));
    EXPECT_EQ(plexa.Value(0x40, 0x110, 0), expected.Shutter);
    EXPECT_EQ(plexa.Value(0x40, 0x132, 0), expected.MaxGain);
    EXPECT_TRUE(AnyLineContains("Default values are reset successfully!"));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(EditText(page, IDC_PLATFORM_NAME), devicetext::Show(expected.ModeName, 10).str());
}

TEST_F(PlexaModeOnline, AWhiteBalanceChoiceGoesThroughTheCalyxStep)
{
    Balance page(&host, "Mode 0 (Color)");
    ASSERT_TRUE(Show(page, Balance::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    ChooseListItem(page, IDC_PLATFORM_BALANCE, 1);  // "AWB Hold"
    // Position 1 becomes the value 3 here as well, in the same register as on the Quarn camera,
    // but the choice is stored in the Plexa record instead of the camera block.
    EXPECT_EQ(plexa.Value(0x40, 0x191, 0), 3);
    EXPECT_EQ(image.SettingsArea(true).CalyxFamily.Plexa.Mode[0].WhiteBalance, 3);
}

} // namespace
