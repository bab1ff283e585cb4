// The camera-platform pages: the shutter and gain page on both bindings (Quarn: camera steps, 65
// Select flags a mode; Melos/Brask: Calyx steps, 54 a mode), the image flip page, the live poll and
// the worker, State 0 against the pages' own enabling rules, and the report markup.
#include "pages/camplatform/CameraQuarnShutter.h"
#include "platform/Profile.h"
#include "session/ConfigImage.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/camplatform/RegisteredPage.h"
#include "tests/pages/fixed/PageRig.h"

#include <algorithm>

using namespace pagerig;
using namespace pagetests;

namespace {

using Shutter = CCameraQuarnShutter;

// Returns a reference into the image, so a test can seed a mode before the page is built and later
// read through the same reference what the page stored. The online argument picks which of the two
// camera blocks is meant.
CAMERA_MODE_STRUCT& cameraMode(CConfigImage& image, bool online, int mode) { return image.CameraBlock(online).Mode[mode]; }
// Works on the offline settings area alone, so a test of the online view can't use it to check a
// type 8 camera.
PlexaModeRecord& plexaMode(CConfigImage& image, int mode) { return image.SettingsArea(false).CalyxFamily.Plexa.Mode[mode]; }

// Lets the page write into a view of its own for this call, so one report never contains the
// markup of an earlier one. The page needn't have been shown first.
std::string report(CSettingsPage& page)
{
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    return Markup(view);
}

// ---- The mode index from the page name ------------------------------------------------------------

TEST(PlatformPolicy, TheModeFollowsTheFirstWordOfThePageName)
{
    // Modes run from 0 to 6, and the number is taken from what follows the first word. A name
    // without a number there, or with one outside the range such as 7 or -1, falls back to mode 0,
    // so the index stays within the modes listed here.
    const struct { const char* name; int mode; } cases[] = {
        {"Current Mode", 0}, {"Mode 0 (AGC)", 0}, {"Mode 3 (AGC)", 3}, {"Mode 6 (AGC)", 6},
        {"Camerasettingsmode 4 (AGC)", 4},  // the first word may have any length
        {"Image Flip", 0}, {"Mode", 0}, {"Mode 7 (AGC)", 0}, {"Mode -1 (AGC)", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPlatformPolicy::Instance().IndexOfName(c.name), c.mode) << c.name;
}

// ---- Offline ----------------------------------------------------------------------------------------

class PlatformOffline : public OfflineRig
{
protected:
    void SetUp() override
    {
        // The rig is set up first because the next line changes the identity of the session it
        // provides.
        OfflineRig::SetUp();
        SetOffline(9, "RUX-5086", 1);  // PAL; no model row: every setting available
    }
};

// Walks the shutter list from AES to Fixed to FL on one page. The shutter mode decides which of
// two rows, default or fixed shutter, occupies the same place, and whether the boost can be used.
TEST_F(PlatformOffline, FixedOnAModeThreePageSwapsTheRowsStoresZeroAndMarksTheConfiguration)
{
    // The reference stays bound to the block the page edits, so the checks on m further down see
    // the page's own store. The default and fixed shutter get different values, 250 and 1000, so
    // the list text tells which field a list was filled from.
    CAMERA_MODE_STRUCT& m = cameraMode(image, false, 3);
    m.Shutter = 1;
    m.DefaultShutter = 250;
    m.FixedShutter = 1000;
    m.SensitivityUp = 3;
    m.Gain = 1;
    Shutter page(&host, "Mode 3 (AGC)");
    ASSERT_TRUE(Show(page, Shutter::kTemplate, host));
    EXPECT_EQ(page.LivePollPeriod(), 0u) << "no poll offline";
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_DEFAULT));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_FIXED));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_ACTUAL_SHUTTER));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_ACTUAL_SHUTTER_CAPTION)) << "the live heading is online only";
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_SELECT_CAPTION));
    EXPECT_EQ(ListText(page, IDC_PLATFORM_DEFAULT), "1/250");
    EXPECT_EQ(ListText(page, IDC_PLATFORM_BOOST), "3x");
    EXPECT_TRUE(IsEnabled(page, IDC_PLATFORM_BOOST));
    // The rectangles of the default row are taken while it is still in place. They are compared
    // further down with those of the fixed row, which has to be moved there when the mode changes;
    // both are screen coordinates, so the page must not move in between.
    const CRect defaultList = [&] { CRect r; ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_PLATFORM_DEFAULT),
        &r); return r; }();
    const CRect defaultBox = [&] { CRect r; ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_PLATFORM_DEFAULT_SELECT),
        &r); return r; }();

    // List item 0 stores shutter mode 0. The choice has to mark the configuration as modified and
    // swap both the list and its Select box, since a box left behind would belong to a hidden
    // setting.
    ChooseListItem(page, IDC_PLATFORM_SHUTTER, 0);  // "Fixed"
    EXPECT_EQ(m.Shutter, 0);
    EXPECT_TRUE(session.IsOfflineModified());
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_DEFAULT));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_DEFAULT_SELECT));
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_FIXED));
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_FIXED_SELECT));
    CRect fixedList, fixedBox;
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_PLATFORM_FIXED), &fixedList);
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_PLATFORM_FIXED_SELECT), &fixedBox);
    EXPECT_EQ(fixedList, defaultList) << "the fixed shutter stands where the default shutter was";
    EXPECT_EQ(fixedBox, defaultBox);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_FIXED), "1/1000");
    // The boost was enabled under shutter mode 1 and must be disabled again by the change of mode,
    // not just when the page is first shown.
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_BOOST));
    SaveShot(Grab(page), "platform_shutter_fixed_offline");

    // "FL": the default shutter back in its place, shown but disabled.
    ChooseListItem(page, IDC_PLATFORM_SHUTTER, 2);
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_DEFAULT));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_DEFAULT));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_FIXED));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_BOOST));
}

// The default shutter list and its Select box are governed together by the WDR mode and the device
// type, and the rule has to hold on both records.
TEST_F(PlatformOffline, WideDynamicRangeFixesTheDefaultShutterExceptOnTypeTen)
{
    // WDR modes 2 and 3 disable the row on types 8 and 9, while mode 1 leaves it enabled. Type 10
    // keeps it enabled even in modes 2 and 3, so the type has to be looked at as well as the WDR
    // mode.
    const struct { int type; int wdr; bool enabled; } cases[] = {
        {9, 2, false}, {9, 3, false}, {9, 1, true}, {8, 2, false}, {8, 3, false}, {10, 2, true}, {10, 3, true},
    };
    for (const auto& c : cases) {
        SetOffline(c.type, "RUX-5086");
        // Both records are cleared and then given the same values, because type 8 reads the Plexa
        // record and types 9 and 10 the camera mode. The case thus needs no branch, and nothing is
        // left over from the previous round.
        cameraMode(image, false, 1) = {};
        plexaMode(image, 1) = {};
        // Shutter mode 1 is needed here: mode 0 hides the default shutter and mode 2 disables it,
        // so the effect of the WDR mode could not be seen under either.
        cameraMode(image, false, 1).Shutter = plexaMode(image, 1).Shutter = 1;
        cameraMode(image, false, 1).WDRBLCMode = plexaMode(image, 1).WDRBLCMode = c.wdr;
        Shutter page(&host, "Mode 1 (AGC)");
        ASSERT_TRUE(Show(page, Shutter::kTemplate, host));
        EXPECT_EQ(IsEnabled(page, IDC_PLATFORM_DEFAULT), c.enabled) << "type " << c.type << " WDR " << c.wdr;
        EXPECT_EQ(IsEnabled(page, IDC_PLATFORM_DEFAULT_SELECT), c.enabled) << "type " << c.type << " WDR " << c.wdr;
    }
}

// Checks the flag arithmetic of both bindings by pressing every Select box of the page on mode 4.
// A mode other than 0 is used so that a wrong number of flags per mode shows up in the index.
TEST_F(PlatformOffline, ASelectTickSetsTheFlagOfTheBindingChosenNowAndSendsNothing)
{
    // k of each setting: its index among a camera mode's 65 flags; the Plexa's among 54 (from 66).
    const struct { UINT box; int cameraK; int plexaK; } cases[] = {
        {IDC_PLATFORM_QUARN_SHUTTER_SHUTTER_SELECT, 5, 5}, {IDC_PLATFORM_DEFAULT_SELECT, 6, 6},
         {IDC_PLATFORM_BOOST_SELECT, 8, 8},
        {IDC_PLATFORM_GAIN_SELECT, 9, 9}, {IDC_PLATFORM_MAX_GAIN_SELECT, 10, 10},
    };
    for (int type : {9, 8}) {
        for (const auto& c : cases) {
            SetOffline(type, "RUX-5086");
            BYTE* flags = image.SelectFlags(false);
            // All flags start at 0 so that the count further down can prove that one press touched
            // a single flag in the whole array.
            std::fill(flags, flags + kConfigSelectFlagCount, BYTE(0));
            // Shutter 1 keeps the default shutter and the boost usable, and gain 1 brings up the
            // maximum gain. Without these values some of the boxes in the table would be hidden or
            // disabled when pressed.
            cameraMode(image, false, 4).Shutter = plexaMode(image, 4).Shutter = 1;
            cameraMode(image, false, 4).Gain = plexaMode(image, 4).Gain = 1;
            Shutter page(&host, "Mode 4 (AGC)");
            ASSERT_TRUE(Show(page, Shutter::kTemplate, host));
            EXPECT_EQ(Checked(page, c.box), 0) << "an empty box for a flag 0";
            PressButton(page, c.box);  // the tick
            // For the default shutter, index 6, type 9 gives 65 × 4 + 6 = 266, and type 8 gives 54
            // × 4 + 66 + 6 = 288. The indexes within a mode agree for these settings, but the
            // stride and the start do not.
            const int flag = type == 9 ? 65 * 4 + c.cameraK : 54 * 4 + 66 + c.plexaK;
            EXPECT_EQ(flags[flag], 1) << "type " << type << " box " << c.box << " flag " << flag;
            EXPECT_EQ(std::count(flags, flags + kConfigSelectFlagCount, BYTE(1)), 1) << "only that flag";
            // A second press must take the flag back to 0, so the box toggles and does not merely
            // set.
            PressButton(page, c.box);
            EXPECT_EQ(flags[flag], 0);
        }
    }
    // Spelled out for the shutter mode: 65 × 4 + 5 on a Quarn, 54 × 4 + 71 on a Melos/Brask camera.
    EXPECT_EQ(CameraSelect::ModeFlag(4, CameraSelect::Shutter), 65 * 4 + 5);
    // The 71 is the start of the Plexa mode flags, 66, plus the shutter index 5, which makes flag
    // 287 for mode 4. On the camera binding the same setting is flag 265.
    EXPECT_EQ(PlexaSelect::ModeFlag(4, PlexaSelect::Shutter), 54 * 4 + 71);
}

// Reads and writes go through the Plexa record when the type is 8: the slider shows a value seeded
// there, and two choices on the page are looked for there.
TEST_F(PlatformOffline, TheMelosBraskPageEditsThePlexaRecord)
{
    SetOffline(8, "KRM0600");
    PlexaModeRecord& p = plexaMode(image, 2);
    p = {};
    p.Shutter = 1;
    p.Gain = 0;
    p.FixedGain = 12;
    Shutter page(&host, "Mode 2 (AGC)");
    ASSERT_TRUE(Show(page, Shutter::kTemplate, host));
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_FIXED_GAIN)) << "gain 0 shows the fixed gain";
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_MAX_GAIN));
    EXPECT_EQ(SliderPos(page, IDC_PLATFORM_FIXED_GAIN), 12);
    // The boost list counts from 0 while the stored value counts from 1, so item 4 stores 5.
    ChooseListItem(page, IDC_PLATFORM_BOOST, 4);
    EXPECT_EQ(p.SensitivityUp, 5);
    // Choosing AGC stores gain 1 and replaces the fixed gain slider with the maximum gain, the
    // reverse of what gain 0 showed when the page opened.
    PressButton(page, IDC_PLATFORM_GAIN_AGC);
    EXPECT_EQ(p.Gain, 1);
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_MAX_GAIN));
}

// State 0 in the model's table: a greyed tick, no report line, and no enabling rule of the page
// turns it on.
class PlatformModelRows : public OfflineRig
{
};
// A macro and not a constant, because the tests append their own rows by joining adjacent string
// literals at compile time. The model row names TCam as the table in which the settings are then
// looked up.
#define kQuarnModel "INSERT INTO Model VALUES ('rx', 'Vantor', 'RUX-5090', '', 'TCam', 0, 1);"

TEST_F(PlatformModelRows, StateZeroShowsAGreyedTickLeavesTheReportAndWinsOverTheShutterMode)
{
    // The default shutter and the boost get State 0, while the maximum gain gets State 1 and
    // serves as the counterexample on the same page.
    UseModelRows(kQuarnModel
                 "INSERT INTO TCam VALUES ('DefaultShutter', 0, 0, 0, 0);"
                 "INSERT INTO TCam VALUES ('SensitivityUp', 0, 0, 0, 0);"
                 "INSERT INTO TCam VALUES ('MaxGain', 0, 1, 30, 0);");
    // The model name has to match the Model row above, or its TCam entries would not apply to this
    // page.
    SetOffline(9, "RUX-5090");
    CAMERA_MODE_STRUCT& m = cameraMode(image, false, 1);
    m = {};
    m.Shutter = 0;
    m.DefaultShutter = 100;
    m.SensitivityUp = 2;
    m.Gain = 1;
    m.MaxGain = 7;
    Shutter page(&host, "Mode 1 (AGC)");
    ASSERT_TRUE(Show(page, Shutter::kTemplate, host));
    EXPECT_EQ(Checked(page, IDC_PLATFORM_DEFAULT_SELECT), 1) << "a tick";
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_DEFAULT_SELECT)) << "greyed";
    EXPECT_EQ(Checked(page, IDC_PLATFORM_MAX_GAIN_SELECT), 0) << "State 1 and flag 0: an empty box";
    EXPECT_TRUE(IsEnabled(page, IDC_PLATFORM_MAX_GAIN_SELECT));

    ChooseListItem(page, IDC_PLATFORM_SHUTTER, 1);  // AES would enable both
    // Visibility still follows the shutter mode, so the default shutter appears under AES, but
    // State 0 keeps it disabled. The two decisions have to stay separate in the page.
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_DEFAULT));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_DEFAULT));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_DEFAULT_SELECT));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_BOOST));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_BOOST_SELECT));

    // In shutter mode 1 the lines for 425 (default shutter) and 427 (boost) would stand between
    // 422 and 429. State 0 removes both, while the maximum gain keeps its line with the stored 7.
    EXPECT_EQ(report(page), "$K(2)$n$n$U$r(137)$al$u$n$T(50, 540, 550)$T(85, 700, 710)"
                            "$r(421)$t$r(422)$n$r(429)$t$r(430)$n$r(432)$t7$n$T(50, 540, 550)$k");
}

// Two entries take part in the flip page: ImageFlip governs the controls and ImageFlipRate governs
// the report line. Each is set to State 0 in turn to show that it leaves the other's part alone.
TEST_F(PlatformModelRows, ImageFlipStateZeroDisablesTheListButTheReportFollowsTheRate)
{
    UseModelRows(kQuarnModel "INSERT INTO TCam VALUES ('ImageFlip', 0, 0, 3, 0);");
    SetOffline(9, "RUX-5090");
    image.CameraBlock(false).CombiFlip = 3;
    // The page is made by its registered class name. pageMade has to stay in scope as long as the
    // page reference is used.
    const auto pageMade = MakePage("CImageFlipDlg", &host, "Image Flip");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_PAGES_2816, host));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_FLIP));
    EXPECT_FALSE(IsEnabled(page, IDC_PLATFORM_FLIP_SELECT));
    EXPECT_EQ(Checked(page, IDC_PLATFORM_FLIP_SELECT), 1);
    EXPECT_EQ(report(page), "$K(2)$n$n$U$r(2723)$al$u$n$T(85, 700, 710)$r(2711)$t$r(2727)$n$T(50, 540, 550)");

    // The new rows carry no ImageFlip entry, so the list is available again. A second page is made
    // for them, and the stored flip value of 3 stays as it was.
    UseModelRows(kQuarnModel "INSERT INTO TCam VALUES ('ImageFlipRate', 0, 0, 3, 0);");
    const auto secondMade = MakePage("CImageFlipDlg", &host, "Image Flip");
    CSettingsPage& second = *secondMade;
    ASSERT_TRUE(Show(second, IDD_PLATFORM_PAGES_2816, host));
    EXPECT_TRUE(IsEnabled(second, IDC_PLATFORM_FLIP));
    // The heading and the layout codes are still written; just the 2711 line with its value is
    // gone.
    EXPECT_EQ(report(second), "$K(2)$n$n$U$r(2723)$al$u$n$T(85, 700, 710)$T(50, 540, 550)");
}

// ---- Report markup ------------------------------------------------------------------------------------

TEST_F(PlatformOffline, ShutterReportMarkupOnBothBindings)
{
    // Head and tail are the same for every case and both bindings, so each row of the table spells
    // out nothing but the lines that depend on its values.
    const std::string head = "$K(2)$n$n$U$r(137)$al$u$n$T(50, 540, 550)$T(85, 700, 710)";
    const std::string tail = "$T(50, 540, 550)$k";
    struct Case { int shutter, defaultShutter, fixedShutter, boost, gain, maxGain, fixedGain; std::string lines; };
    // Shutter 1 reports the default shutter and boost, shutter 0 the fixed shutter, shutter 2
    // neither. A default of 250 is written as 1/250 but 333 as a plain 333; a boost of 1 is
    // written as text 428 and 4 as 4x. Mode numbers without a text, shutter 9 and gain 7, appear
    // as digits, and gain 7 also drops the gain value line.
    const Case cases[] = {
        {1, 250, 1000, 1, 1, 20, 5, "$r(421)$t$r(422)$n$r(425)$t1/250$n$r(427)$t$r(428)$n$r(429)$t$r(430)$n$r(432)$t20$n"},
        {1, 333, 1000, 4, 0, 20, 5, "$r(421)$t$r(422)$n$r(425)$t333$n$r(427)$t4x$n$r(429)$t$r(423)$n$r(433)$t5$n"},
        {0, 250, 2000, 4, 1, 9, 5, "$r(421)$t$r(423)$n$r(426)$t1/2000$n$r(429)$t$r(430)$n$r(432)$t9$n"},
        {2, 250, 2000, 4, 7, 9, 5, "$r(421)$t$r(424)$n$r(429)$t7$n"},
        {9, 250, 2000, 4, 0, 9, 0, "$r(421)$t9$n$r(429)$t$r(423)$n$r(433)$t0$n"},
    };
    for (int type : {9, 8}) {
        for (const Case& c : cases) {
            SetOffline(type, "RUX-5086");
            // The two records are different types with the same seven settings, so they are
            // reached through pointers. The order of each row must match that of the values array
            // below, or a value would land in another field.
            int* fields[2][7] = {
                {&cameraMode(image, false, 5).Shutter, &cameraMode(image, false, 5).DefaultShutter,
                 &cameraMode(image, false, 5).FixedShutter, &cameraMode(image, false, 5).SensitivityUp,
                 &cameraMode(image, false, 5).Gain, &cameraMode(image, false, 5).MaxGain, &cameraMode(image, false, 5).FixedGain},
                {&plexaMode(image, 5).Shutter, &plexaMode(image, 5).DefaultShutter, &plexaMode(image, 5).FixedShutter,
                 &plexaMode(image, 5).SensitivityUp, &plexaMode(image, 5).Gain, &plexaMode(image, 5).MaxGain,
                 &plexaMode(image, 5).FixedGain},
            };
            const int values[7] = {c.shutter, c.defaultShutter, c.fixedShutter, c.boost, c.gain, c.maxGain, c.fixedGain};
            for (int i = 0; i < 7; ++i)
                *fields[type == 9 ? 0 : 1][i] = values[i];
            Shutter page(&host, "Mode 5 (AGC)");  // the report needs no window
            EXPECT_EQ(report(page), head + c.lines + tail) << "type " << type << " shutter " << c.shutter;
        }
    }
}

// The values 0 to 3 have their own texts, which are not in numeric order: 1 gives 2726 and 2 gives
// 2725. A value outside the list, such as 7, is reported as its number.
TEST_F(PlatformOffline, ImageFlipReportMarkupAndItsOfflineList)
{
    const struct { int value; const char* text; } cases[] = {
        {0, "$r(860)"}, {1, "$r(2726)"}, {2, "$r(2725)"}, {3, "$r(2727)"}, {7, "7"}};
    for (const auto& c : cases) {
        image.CameraBlock(false).CombiFlip = c.value;
        const auto pageMade = MakePage("CImageFlipDlg", &host, "Image Flip");
        CSettingsPage& page = *pageMade;
        EXPECT_EQ(report(page), std::string("$K(2)$n$n$U$r(2723)$al$u$n$T(85, 700, 710)$r(2711)$t") + c.text +
                                    "$n$T(50, 540, 550)");
    }
}

// ---- Online against the simulated Quarn camera ---------------------------------------------------

class PlatformOnline : public OnlineRig
{
protected:
    void SetUp() override
    {
        OnlineRig::SetUp();
        SetCamera(9, "RUX-5085");
    }
    // The requests of a register, in order, from the request numbered from on.
    std::vector<size_t> at(int group, int reg, bool write, size_t from)
    {
        // Collects positions and not messages, so a caller can both count the requests and compare
        // the order of two registers.
        std::vector<size_t> out;
        const auto executed = device.Executed();
        for (size_t i = from; i < executed.size(); ++i) {
            const auto& m = executed[i].message;
            // The first two bytes hold the register number, high byte first, and the third is 0x02
            // for a write: 01 30 02 is a write to 0x130. The size is tested before the bytes are
            // read, so a message shorter than three bytes is skipped. With write false, every
            // other third byte matches.
            if (executed[i].group == group && m.size() >= 3 && ((m[0] << 8) | m[1]) == reg && (m[2] == 0x02) == write)
                out.push_back(i);
        }
        return out;
    }
};

TEST_F(PlatformOnline, VerticalWritesTwoToTheFlipRegisterAndARefusalKeepsTheOldValue)
{
    camera.SetValue(0x40, 0x453, 1);
    const auto pageMade = MakePage("CImageFlipDlg", &host, "Image Flip");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_PAGES_2816, host));
    // The reload timer is fired by hand, so the test doesn't wait for it; the list then shows the
    // value 1 given to the camera above.
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(ListText(page, IDC_PLATFORM_FLIP), "Horizontal");
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_FLIP_SELECT));
    EXPECT_FALSE(IsShown(page, IDC_PAGE_SELECT_CAPTION));

    ChooseListItem(page, IDC_PLATFORM_FLIP, 2);  // "Vertical"
    // An accepted choice has to reach both places, the camera's register and the online block,
    // with the list index 2 as the value.
    EXPECT_EQ(camera.Value(0x40, 0x453), 2);
    EXPECT_EQ(image.CameraBlock(true).CombiFlip, 2);

    camera.RefuseRegister(0x40, 0x453);
    // Emptied here so that the failure line looked for below must come from the refused write.
    lines.clear();
    ChooseListItem(page, IDC_PLATFORM_FLIP, 3);
    // Messages are processed before the checks, since the outcome of the refused write is looked
    // at after they have been handled.
    Pump();
    EXPECT_EQ(image.CameraBlock(true).CombiFlip, 2) << "the old value kept";
    EXPECT_TRUE(AnyLineContains("upload failed.")) << (lines.empty() ? "" : lines.back().c_str());
    camera.SetValue(0x40, 0x453, 2);
    FireTimer(page, kPageReloadTimer);  // started by the failure
    EXPECT_EQ(ListText(page, IDC_PLATFORM_FLIP), "Vertical");
}

TEST_F(PlatformOnline, AgcWritesTheGainThenReadsTheMaximumBackAndARefusalShowsTheOldMode)
{
    camera.SetValue(0x40, 0x130, 0, 0);
    camera.SetValue(0x40, 0x132, 17, 0);
    Shutter page(&host, "Mode 0 (AGC)");
    ASSERT_TRUE(Show(page, Shutter::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    // The test stops here unless the gain is 0, because pressing AGC would otherwise be no change
    // and the checks on the write would mean nothing.
    ASSERT_EQ(image.CameraBlock(true).Mode[0].Gain, 0);
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_FIXED_GAIN));
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_ACTUAL_SHUTTER));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_SELECT_CAPTION));
    // The reload has already filled in 17, so the field is cleared. Finding 17 there again after
    // the press proves a new read of the maximum.
    image.CameraBlock(true).Mode[0].MaxGain = 0;

    // Marks the end of the traffic so far; the requests counted below are those caused by the
    // button.
    const size_t from = device.Executed().size();
    PressButton(page, IDC_PLATFORM_GAIN_AGC);
    EXPECT_EQ(camera.Value(0x40, 0x130, 0), 1);
    const auto writes = at(0x40, 0x130, true, from);
    const auto reads = at(0x40, 0x132, false, from);
    // Both counts are asserted and not just expected, because the comparison below takes element 0
    // of each list.
    ASSERT_EQ(writes.size(), 1u);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_LT(writes[0], reads[0]) << "the gain first, then the maximum read back";
    EXPECT_EQ(image.CameraBlock(true).Mode[0].MaxGain, 17);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_GAIN_AGC), 1);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_GAIN_FIXED), 0);
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_MAX_GAIN));
    EXPECT_FALSE(IsShown(page, IDC_PLATFORM_FIXED_GAIN));

    // The camera refuses Fixed: the page shows AGC again at once, and the reload follows.
    camera.RefuseRegister(0x40, 0x130, 0);
    lines.clear();
    PressButton(page, IDC_PLATFORM_GAIN_FIXED);
    Pump();
    EXPECT_EQ(image.CameraBlock(true).Mode[0].Gain, 1);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_GAIN_AGC), 1);
    EXPECT_EQ(Checked(page, IDC_PLATFORM_GAIN_FIXED), 0);
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_MAX_GAIN));
    EXPECT_TRUE(AnyLineContains("upload failed.")) << (lines.empty() ? "" : lines.back().c_str());
}

TEST_F(PlatformOnline, TheLivePollRunsAtItsFloorAndPausesDuringAWorkerTransfer)
{
    // The setting is written before the page is made, so that the page's poll period is derived
    // from it.
    platform::WriteProfileInt("Init", "ActualShutterAGCDelay", 100);
    camera.SetValue(0x40, 0x115, 250);
    camera.SetValue(0x40, 0x134, 12);
    Shutter page(&host, "Mode 0 (AGC)");
    ASSERT_TRUE(Show(page, Shutter::kTemplate, host));
    EXPECT_EQ(page.LivePollPeriod(), 500u) << "100 ms is raised to 500 ms";
    FireTimer(page, kPageLiveTimer);
    EXPECT_EQ(EditText(page, IDC_PLATFORM_ACTUAL_SHUTTER), "250");
    EXPECT_EQ(EditText(page, IDC_PLATFORM_ACTUAL_AGC), "12");

    // While the worker transfers no poll read reaches the wire; after it the poll goes on.
    session.SetWorkerBusy(true);
    // The camera value changes while the worker is busy, so a poll that slipped through would show
    // up twice: in the request count and as a 3 in place of the 12.
    camera.SetValue(0x40, 0x134, 3);
    const int shutterReads = Requests(0x40, 0x115), agcReads = Requests(0x40, 0x134);
    FireTimer(page, kPageLiveTimer);
    FireTimer(page, kPageLiveTimer);
    EXPECT_EQ(Requests(0x40, 0x115), shutterReads);
    EXPECT_EQ(Requests(0x40, 0x134), agcReads);
    EXPECT_EQ(EditText(page, IDC_PLATFORM_ACTUAL_AGC), "12");
    session.SetWorkerBusy(false);
    FireTimer(page, kPageLiveTimer);
    EXPECT_EQ(EditText(page, IDC_PLATFORM_ACTUAL_AGC), "3");

    // The floor raises small values but does not cap larger ones: 1000 ms is above 500 and is used
    // as it stands.
    platform::WriteProfileInt("Init", "ActualShutterAGCDelay", 1000);
    Shutter second(&host, "Mode 0 (AGC)");
    ASSERT_TRUE(Show(second, Shutter::kTemplate, host));
    EXPECT_EQ(second.LivePollPeriod(), 1000u);
}

TEST_F(PlatformOnline, TheOfflineImageFlipListChangesTheConfigurationAndSendsNothing)
{
    // The view is switched to offline while the simulated camera stays attached, so a request sent
    // by mistake would be recorded by the device and not simply have nowhere to go.
    session.SetCurrentViewOnline(false);
    session.Identity(false).deviceType = 9;
    session.Identity(false).model = "RUX-5085";
    // Cleared so that the modified mark checked below has to come from the list choice.
    session.SetOfflineModified(false);
    BYTE* flags = image.SelectFlags(false);
    flags[CameraSelect::CombiFlip] = 0;
    const size_t before = device.Executed().size();
    const auto pageMade = MakePage("CImageFlipDlg", &host, "Image Flip");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_PLATFORM_PAGES_2816, host));
    EXPECT_TRUE(IsShown(page, IDC_PLATFORM_FLIP_SELECT));
    ChooseListItem(page, IDC_PLATFORM_FLIP, 1);
    EXPECT_EQ(image.CameraBlock(false).CombiFlip, 1);
    EXPECT_TRUE(session.IsOfflineModified());
    PressButton(page, IDC_PLATFORM_FLIP_SELECT);
    // The literal fixes the position of the flip flag in the array, which the code above reaches
    // through its name; the two must agree.
    EXPECT_EQ(flags[748], 1);
    // Writes and reads are counted together from the mark taken before the page was made, so
    // showing the page is covered as well as the choice.
    EXPECT_EQ(at(0x40, 0x453, true, before).size() + at(0x40, 0x453, false, before).size(), 0u)
        << "the connected camera receives nothing";
    EXPECT_EQ(camera.Value(0x40, 0x453), 0);
}

} // namespace
