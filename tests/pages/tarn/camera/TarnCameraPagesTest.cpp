// The Tarn camera pages 1 and 2: offline against the configuration image (lists by model family,
// Select flags, the gain row of the fixed cameras, a saved and reloaded configuration, the report
// markup), online through the RS-232 transport against the simulated Tarn dome.
#include "pages/tarn/TarnPages.h"
#include "session/ConfigFile.h"
#include "tests/pages/tarn/TarnOnlinePageRig.h"
#include "ui-klt/controls/KLTLabel.h"

#include <algorithm>
#include <cstring>

using namespace pagerig;
using namespace tarnpagerig;
using pagetests::Checked;
using pagetests::ListCount;
using pagetests::ListPosition;
using pagetests::ListText;
using pagetests::SliderEnabled;

namespace {

using P1 = CTarnCamera1Dlg;
using P2 = CTarnCamera2Dlg;

std::string CaptionText(CDialog& page, UINT id)
{
    CKLTLabel* l = pagetests::Control<CKLTLabel>(page, id);
    // The marker keeps a missing label apart from one with an empty caption.
    return l ? l->GetTextRef().str() : std::string("<none>");
}

// Every list item's text, in order.
std::vector<std::string> Items(CDialog& page, UINT id)
{
    std::vector<std::string> out;
    CKLTComboBox* c = pagetests::Control<CKLTComboBox>(page, id);
    // A missing list gives an empty result, because the loop condition tests the pointer first.
    for (int i = 0; c && i < c->count(); ++i)
        out.push_back(CString::FromQString(c->itemText(i)).str());
    return out;
}

// The tests treat NoiseReductionLevel as the highest flag index. A flag numbered above it would be
// neither cleared nor compared here, so this bound has to follow the flag list.
constexpr int kFlagCount = TarnFlag::NoiseReductionLevel + 1;

// ---- Camera page 1, offline ------------------------------------------------------------------------

TEST_F(OfflineTarn, Camera1ShowsTheBlockAndASliderChangeIsSavedAndReloaded)
{
    block().WhiteBalance = 2;
    block().GainControl = 0;
    block().MaxGainLevel = 4;
    block().Sharpness = 9;
    block().RGain = -20;
    block().BGain = 30;
    // A copy of the whole block, compared after the page is shown, catches a control that writes
    // its value back while it is being filled.
    const TARN_SETTINGS_STRUCT before = block();
    {
        // This page lives in its own scope and is gone before the configuration is saved, so the
        // last check reads a page built from the loaded data.
        P1 page(&host, "Camera Setting Group 1");
        ASSERT_TRUE(Show(page, P1::kTemplate, host));
        EXPECT_EQ(ListText(page, IDC_TARN_WHITE_BALANCE), "Outdoor");
        EXPECT_EQ(Checked(page, IDC_TARN_GAIN_OFF), 1);
        EXPECT_EQ(Checked(page, IDC_TARN_GAIN_ON), 0);
        EXPECT_EQ(SliderPos(page, IDC_TARN_GAIN), 4);
        EXPECT_EQ(SliderPos(page, IDC_TARN_SHARPNESS), 9);
        EXPECT_EQ(SliderPos(page, IDC_TARN_R_GAIN), -20);
        EXPECT_EQ(SliderPos(page, IDC_TARN_B_GAIN), 30);
        EXPECT_EQ(CaptionText(page, IDC_TARN_GAIN_CAPTION), "Max Gain Level");
        for (UINT box : {UINT(IDC_TARN_WHITE_BALANCE_SELECT), UINT(IDC_TARN_GAIN_CONTROL_SELECT),
                         UINT(IDC_TARN_GAIN_SELECT), UINT(IDC_TARN_SHARPNESS_SELECT),
                         UINT(IDC_TARN_R_GAIN_SELECT), UINT(IDC_TARN_B_GAIN_SELECT), kSelectCaptionId})
            EXPECT_TRUE(IsShown(page, box)) << box;
        // White balance is 2 (Outdoor) here. The colour gains become usable below, once the list
        // is set to 5, the manual value.
        EXPECT_FALSE(SliderEnabled(page, IDC_TARN_R_GAIN)) << "the colour gains belong to the manual white balance";
        EXPECT_FALSE(session.IsOfflineModified()) << "showing changes nothing";
        EXPECT_EQ(std::memcmp(&before, &block(), sizeof before), 0);
        SaveShot(Grab(page), "tarn_camera1_offline");

        // The change goes through the page's handler into the block and sets the modified flag,
        // which was still clear after showing.
        MoveSlider(page, IDC_TARN_SHARPNESS, 14);
        EXPECT_EQ(block().Sharpness, 14);
        EXPECT_TRUE(session.IsOfflineModified());
        ChooseListItem(page, IDC_TARN_WHITE_BALANCE, 5);
        EXPECT_EQ(block().WhiteBalance, P1::kManualWhiteBalance);
        EXPECT_TRUE(SliderEnabled(page, IDC_TARN_R_GAIN));
        EXPECT_TRUE(IsEnabled(page, IDC_TARN_B_GAIN_SELECT));
        PressButton(page, IDC_TARN_GAIN_ON);
        EXPECT_EQ(block().GainControl, 1);
        // The on and off buttons are a pair: pressing one must release the other, although the
        // test never touches it.
        EXPECT_EQ(Checked(page, IDC_TARN_GAIN_OFF), 0);
    }

    const CString path(dir.filePath("tarn.qv"));
    ASSERT_TRUE(session.ConfigFile().Save(path, false));
    // Wiping the block first means that the 14 and the 5 checked below can come from the file
    // alone.
    block() = TARN_SETTINGS_STRUCT{};
    ASSERT_TRUE(session.ConfigFile().Load(path));
    EXPECT_EQ(block().Sharpness, 14);
    EXPECT_EQ(block().WhiteBalance, 5);
    session.SetCurrentViewOnline(false);
    P1 again(&host, "Camera Setting Group 1");
    ASSERT_TRUE(Show(again, P1::kTemplate, host));
    EXPECT_EQ(SliderPos(again, IDC_TARN_SHARPNESS), 14) << "the reloaded configuration shows the change";
}

// Presses each Select box on a fresh page with cleared flags and compares the whole flag array, so
// a box wired to a neighbour's flag fails as well as one that sets two.
TEST_F(OfflineTarn, ASelectTickSetsItsOwnFlagOnly)
{
    struct Case
    {
        bool page2;
        UINT box;
        int flag;
    };
    const Case cases[] = {
        {false, IDC_TARN_WHITE_BALANCE_SELECT, TarnFlag::WhiteBalance},
         {false, IDC_TARN_GAIN_CONTROL_SELECT, TarnFlag::GainControl},
        {false, IDC_TARN_GAIN_SELECT, TarnFlag::MaxGainLevel},
         {false, IDC_TARN_SHARPNESS_SELECT, TarnFlag::Sharpness},
        {false, IDC_TARN_R_GAIN_SELECT, TarnFlag::RGain},
         {false, IDC_TARN_B_GAIN_SELECT, TarnFlag::BGain},
        {true, IDC_TARN_SHUTTER_MODE_SELECT, TarnFlag::ShutterMode},
         {true, IDC_TARN_SHUTTER_SELECT, TarnFlag::Shutter},
        {true, IDC_TARN_CAMERA2_BACKLIGHT_SELECT, TarnFlag::BackLightComp},
         {true, IDC_TARN_SLOW_SHUTTER_SELECT, TarnFlag::AutoSlowShutterMin},
        {true, IDC_TARN_SYNC_SELECT, TarnFlag::SyncMode},
         {true, IDC_TARN_DELAY_SELECT, TarnFlag::LineLockDelay},
    };
    // On a dome the gain row is the maximum gain whatever gain control says.
    for (int gainControl : {0, 1}) {
        block().GainControl = gainControl;
        for (const Case& c : cases) {
            std::memset(select(), 0, kFlagCount);
            session.SetOfflineModified(false);
            // Held by the common base class, so both pages go through the same checks below.
            std::unique_ptr<CTarnPage> page;
            if (c.page2)
                page = std::make_unique<P2>(&host, "Camera Setting Group 2");
            else
                page = std::make_unique<P1>(&host, "Camera Setting Group 1");
            ASSERT_TRUE(Show(*page, c.page2 ? P2::kTemplate : P1::kTemplate, host));
            EXPECT_EQ(Checked(*page, c.box), 0);
            PressButton(*page, c.box);
            // An assertion rather than an expectation: a wrong flag ends the test at once instead
            // of reporting for the rest of the array.
            for (int i = 0; i < kFlagCount; ++i)
                ASSERT_EQ(select()[i], i == c.flag ? 1 : 0) << "box " << c.box << ", flag " << i;
            EXPECT_TRUE(session.IsOfflineModified());
            // The second press finds the box checked and sends 0, which has to clear the same
            // flag.
            PressButton(*page, c.box);
            EXPECT_EQ(select()[c.flag], 0);
        }
    }
}

// On this model one slider row serves two settings: the fixed gain while gain control is off and
// the maximum gain while it is on. Caption, value, Select flag and report line have to switch
// together.
TEST_F(OfflineTarn, TheFixedCameraGainRowFollowsGainControl)
{
    Use(3, "Tn_500_FIXED_DN", "");
    block().GainControl = 0;
    block().MaxGainLevel = 5;
    block().FixedGain = 21;
    block().CameraSharpness = -7;
    block().Sharpness = 3;
    std::memset(select(), 0, kFlagCount);
    // The flag of the setting that is not in view is set on purpose: the box must still show 0,
    // because the row now stands for the fixed gain.
    select()[TarnFlag::MaxGainLevel] = 1;
    P1 page(&host, "Camera Setting Group 1");
    ASSERT_TRUE(Show(page, P1::kTemplate, host));
    EXPECT_EQ(CaptionText(page, IDC_TARN_GAIN_CAPTION), "Fixed Gain");
    EXPECT_EQ(SliderPos(page, IDC_TARN_GAIN), 21);
    EXPECT_EQ(SliderPos(page, IDC_TARN_SHARPNESS), -7) << "the camera's own sharpness";
    EXPECT_EQ(Checked(page, IDC_TARN_GAIN_SELECT), 0) << "the fixed gain's flag";
    EXPECT_EQ(Items(page, IDC_TARN_WHITE_BALANCE), (std::vector<std::string>{"ATW", "AWB Hold", "Manual"}));

    // Ticked while off: the fixed gain is selected, the maximum gain left out.
    PressButton(page, IDC_TARN_GAIN_SELECT);
    // The two gain flags exclude each other, so a tick on the row sets the flag of the gain in
    // view and clears the other.
    EXPECT_EQ(select()[TarnFlag::FixedGain], 1);
    EXPECT_EQ(select()[TarnFlag::MaxGainLevel], 0);
    MoveSlider(page, IDC_TARN_GAIN, 26);
    // The slider writes to the setting in view: FixedGain takes 26 while MaxGainLevel keeps its 5.
    EXPECT_EQ(block().FixedGain, 26);
    EXPECT_EQ(block().MaxGainLevel, 5);
    MoveSlider(page, IDC_TARN_SHARPNESS, 12);
    // Sharpness has two fields too. This model uses CameraSharpness, and the 3 in Sharpness must
    // stay as it was.
    EXPECT_EQ(block().CameraSharpness, 12);
    EXPECT_EQ(block().Sharpness, 3);

    // Switched on: the maximum gain, its flag; ticked: the reverse.
    PressButton(page, IDC_TARN_GAIN_ON);
    EXPECT_EQ(CaptionText(page, IDC_TARN_GAIN_CAPTION), "Max Gain");
    EXPECT_EQ(SliderPos(page, IDC_TARN_GAIN), 5);
    // The tick made while gain control was off cleared the maximum gain's flag, so the box comes
    // up empty after the switch.
    EXPECT_EQ(Checked(page, IDC_TARN_GAIN_SELECT), 0);
    PressButton(page, IDC_TARN_GAIN_SELECT);
    EXPECT_EQ(select()[TarnFlag::MaxGainLevel], 1);
    EXPECT_EQ(select()[TarnFlag::FixedGain], 0);
    const std::string markup = Report(page);
    // The 12 is CameraSharpness: the report has to read the same field as the slider, not the 3 in
    // Sharpness.
    EXPECT_NE(markup.find("$r(218)$t5$n$r(219)$t12$n"), std::string::npos) << markup;
    PressButton(page, IDC_TARN_GAIN_OFF);
    EXPECT_NE(Report(page).find("$r(433)$t26$n"), std::string::npos);
}

TEST_F(OfflineTarn, TheFixedGainRowIsEnabledByItsOwnEntry)
{
    // The columns are name, default, state, maximum and minimum. State 0 switches the setting off
    // for this model.
    Use(3, "Tn_500_FIXED_DN", "INSERT INTO TCam VALUES ('FixedGain', 0, 0, 28, 0);");
    block().GainControl = 1;
    P1 page(&host, "Camera Setting Group 1");
    ASSERT_TRUE(Show(page, P1::kTemplate, host));
    // With gain control on, the row is the maximum gain. It has no entry in the table, and a
    // setting without an entry stays enabled.
    EXPECT_TRUE(SliderEnabled(page, IDC_TARN_GAIN));
    EXPECT_NE(Report(page).find("$r(218)"), std::string::npos);
    PressButton(page, IDC_TARN_GAIN_OFF);
    EXPECT_FALSE(SliderEnabled(page, IDC_TARN_GAIN)) << "the model has no fixed gain";
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_GAIN_SELECT));
    EXPECT_EQ(Checked(page, IDC_TARN_GAIN_SELECT), 1) << "a greyed tick";
    const std::string markup = Report(page);
    EXPECT_EQ(markup.find("$r(433)"), std::string::npos) << markup;
    // Neither gain is reported: the fixed gain is switched off by the model, and the maximum gain
    // does not apply while gain control is off.
    EXPECT_EQ(markup.find("$r(218)"), std::string::npos) << markup;
}

TEST_F(OfflineTarn, TheWhiteBalanceListFollowsTheModelFamily)
{
    // The five entries shared by the dome families below; each case adds its own after them, in
    // list order.
    const std::vector<std::string> basic = {"ATW", "Indoor", "Outdoor", "AWB Hold", "Extended"};
    struct Case
    {
        int type;
        const char* model;
        std::vector<std::string> extra;
        bool colourGains;
    };
    const Case cases[] = {
        {3, "Tn_26DN", {"Manual"}, true},
        {13, "Tn_Lumo", {}, false},
        {27, "Holm_Z41_Tessel", {"Manual", "OutDoor Auto", "Sodium Lamp Auto", "Sodium Lamp"}, true},
        {23, "Holm_Z17", {"Manual", "OutDoor Auto", "Sodium Lamp Auto", "Sodium Lamp"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Use(c.type, c.model, "");
        block().WhiteBalance = 0;
        // Both gains are zeroed so that the report line checked at the end of the loop is the same
        // for each family.
        block().RGain = block().BGain = 0;
        P1 page(&host, "Camera Setting Group 1");
        ASSERT_TRUE(Show(page, P1::kTemplate, host));
        std::vector<std::string> items = basic;
        items.insert(items.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(Items(page, IDC_TARN_WHITE_BALANCE), items);
        for (UINT id : {IDC_TARN_R_GAIN_CAPTION, IDC_TARN_R_GAIN, IDC_TARN_R_GAIN_SELECT, IDC_TARN_B_GAIN,
            IDC_TARN_B_GAIN_SELECT})
            EXPECT_EQ(IsShown(page, id), c.colourGains) << id;
        // The report lists the colour gains even where the page has none.
        EXPECT_NE(Report(page).find("$r(2616)$t0$n$r(2617)$t0$n"), std::string::npos);
    }
}

TEST_F(OfflineTarn, ManualWhiteBalanceNeverEnablesAGainTheModelSwitchesOff)
{
    // State 0 switches the red gain off for this model, while the blue gain has no entry and stays
    // available.
    Use(3, "Tn_26DN", "INSERT INTO TCam VALUES ('RGain', 0, 0, 50, -50);");
    block().WhiteBalance = 0;
    P1 page(&host, "Camera Setting Group 1");
    ASSERT_TRUE(Show(page, P1::kTemplate, host));
    ChooseListItem(page, IDC_TARN_WHITE_BALANCE, 5);
    // Two conditions meet here: the white balance must be manual and the model must offer the
    // gain. Red fails the second and stays disabled; blue meets both.
    EXPECT_FALSE(SliderEnabled(page, IDC_TARN_R_GAIN));
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_R_GAIN_SELECT));
    EXPECT_TRUE(SliderEnabled(page, IDC_TARN_B_GAIN));
    ChooseListItem(page, IDC_TARN_WHITE_BALANCE, 1);
    // Leaving the manual value has to disable the blue gain again.
    EXPECT_FALSE(SliderEnabled(page, IDC_TARN_B_GAIN));
}

TEST_F(OfflineTarn, Camera1ReportOpensTheCameraGroup)
{
    // The page gets no window in this test: the report is written from the configuration block,
    // not from the controls.
    block() = TARN_SETTINGS_STRUCT{};
    block().WhiteBalance = 9;  // no such value: its number
    block().GainControl = 3;   // no such value either
    block().MaxGainLevel = 5;
    block().Sharpness = 12;
    block().RGain = -3;
    block().BGain = 44;
    P1 page(&host, "Camera Setting Group 1");
    const std::string lines = "$r(211)$t9$n$r(217)$t3$n$r(218)$t5$n$r(219)$t12$n$r(2616)$t-3$n"
                              "$r(2617)$t44$n";
    EXPECT_EQ(Report(page), "$K(2)$T(15, 540, 550)$B$-(2)$r(120)$b$al$n$T(50, 540, 550)$n$n$U$r(121)$al$u$n"
                            "$T(50, 540, 550)$T(85, 700, 710)" + lines + "$T(50, 540, 550)$k");
    // Without headings just the group heading, with its text 120, is left out; the page heading
    // and the setting lines are the same.
    EXPECT_EQ(Report(page, false), "$K(2)$T(15, 540, 550)$T(50, 540, 550)$n$n$U$r(121)$al$u$n"
                                   "$T(50, 540, 550)$T(85, 700, 710)" + lines + "$T(50, 540, 550)$k");
    block().WhiteBalance = 7;  // a Holm model's: not this dome's list
    EXPECT_NE(Report(page).find("$r(211)$t7$n"), std::string::npos);
}

// ---- Camera page 2, offline ------------------------------------------------------------------------

TEST_F(OfflineTarn, ShutterListsFollowTheVideoStandard)
{
    // The item is the list position to choose, the text what list and report show, and the value
    // what is stored.
    struct Case
    {
        int videoType;
        int item;
        const char* text;
        int value;
    };
    const Case cases[] = {
        {0, 3, "7.5x", 8}, {0, 9, "1/125", 125}, {0, 20, "1/10000", 10000},
        {1, 2, "16.7x", 3}, {1, 9, "1/120", 120}, {1, 6, "1/50", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Use(3, "Tn_26DN", "", c.videoType);
        // 0 is no shutter code, so the page starts on an entry that is not a choice. Choosing a
        // real one then has to replace both the text and the stored value.
        block().Shutter = 0;
        P2 page(&host, "Camera Setting Group 2");
        ASSERT_TRUE(Show(page, P2::kTemplate, host));
        EXPECT_EQ(ListCount(page, IDC_TARN_SHUTTER), 22);
        EXPECT_EQ(ListText(page, IDC_TARN_SHUTTER), "0 (not a choice)") << "no shutter is its number";
        ChooseListItem(page, IDC_TARN_SHUTTER, c.item);
        EXPECT_EQ(ListText(page, IDC_TARN_SHUTTER), c.text);
        EXPECT_EQ(block().Shutter, c.value);
        EXPECT_NE(Report(page).find(std::string("$r(224)$t") + c.text + "$n"), std::string::npos) << Report(page);
    }
    Use(3, "Tn_26DN", "", 0);
    block().AutoSlowShutterMin = 30;  // "2x": one of the list's
    P2 ntsc(&host, "Camera Setting Group 2");
    ASSERT_TRUE(Show(ntsc, P2::kTemplate, host));
    EXPECT_EQ(Items(ntsc, IDC_TARN_SLOW_SHUTTER), (std::vector<std::string>{"2x", "4x", "7.5x", "15x"}));
    ChooseListItem(ntsc, IDC_TARN_SLOW_SHUTTER, 2);
    // Position 2 is 7.5x, stored as 8 because 60 / 8 is 7.5.
    EXPECT_EQ(block().AutoSlowShutterMin, 8);
    Use(3, "Tn_26DN", "", 1);
    // On PAL the same 2x is stored as 25, since 50 / 25 is 2; on NTSC it was 30.
    block().AutoSlowShutterMin = 25;
    P2 pal(&host, "Camera Setting Group 2");
    ASSERT_TRUE(Show(pal, P2::kTemplate, host));
    EXPECT_EQ(Items(pal, IDC_TARN_SLOW_SHUTTER), (std::vector<std::string>{"2x", "4x", "8.3x", "16.7x"}));
    ChooseListItem(pal, IDC_TARN_SLOW_SHUTTER, 3);
    EXPECT_EQ(block().AutoSlowShutterMin, 3);
}

TEST_F(OfflineTarn, An18xColourModelHasNoSlowShutters)
{
    Use(3, "Tn_18COLOR", "", 0);
    block().Shutter = 8;
    P2 page(&host, "Camera Setting Group 2");
    ASSERT_TRUE(Show(page, P2::kTemplate, host));
    // Fifteen choices and the extra entry for the stored 8, which this model does not offer.
    EXPECT_EQ(ListCount(page, IDC_TARN_SHUTTER), 16);
    // A stored slow shutter is its number; below every code, it stands after the first shutter, so
    // that Up and Down both leave it.
    EXPECT_EQ(Items(page, IDC_TARN_SHUTTER).front(), "1/60");
    EXPECT_EQ(Items(page, IDC_TARN_SHUTTER)[1], "8 (not a choice)");
    EXPECT_EQ(ListText(page, IDC_TARN_SHUTTER), "8 (not a choice)") << "a stored slow shutter is its number";
    EXPECT_EQ(block().Shutter, 8) << "and stays stored";
    EXPECT_NE(Report(page).find("$r(224)$t8$n"), std::string::npos);
    ChooseListItem(page, IDC_TARN_SHUTTER, 0);
    // The first choice carries position 0 and stores 60. The extra row must not shift that.
    EXPECT_EQ(block().Shutter, 60);
}

TEST_F(OfflineTarn, Camera2ShowsTheBlockAndSyncModeDisablesItsCaption)
{
    // State 0 switches the sync mode off for this model: the list still shows the stored value but
    // is disabled together with its caption. The delay has no entry and stays enabled.
    Use(3, "Tn_26DN", "INSERT INTO TCam VALUES ('SyncMode', 1, 0, 1, 0);", 0);
    block().ShutterMode = 3;
    block().Shutter = 125;
    block().BackLightComp = 1;
    block().AutoSlowShutterMin = 15;
    block().SyncMode = 1;
    block().LineLockDelay = 200;
    P2 page(&host, "Camera Setting Group 2");
    ASSERT_TRUE(Show(page, P2::kTemplate, host));
    EXPECT_EQ(ListText(page, IDC_TARN_SHUTTER_MODE), "Auto SensUp");
    EXPECT_EQ(ListText(page, IDC_TARN_SHUTTER), "1/125");
    EXPECT_EQ(Checked(page, IDC_TARN_CAMERA2_BACKLIGHT_ON), 1);
    // The stored 15 is shown as 4x on NTSC, because 60 / 15 is 4.
    EXPECT_EQ(ListText(page, IDC_TARN_SLOW_SHUTTER), "4x");
    EXPECT_EQ(ListText(page, IDC_TARN_SYNC), "Internal");
    EXPECT_EQ(SliderPos(page, IDC_TARN_DELAY), 200);
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_SYNC_CAPTION));
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_SYNC));
    EXPECT_TRUE(IsEnabled(page, IDC_TARN_DELAY_CAPTION));
    SaveShot(Grab(page), "tarn_camera2_offline");
    ChooseListItem(page, IDC_TARN_SHUTTER_MODE, 1);
    // Position and stored value differ in this list: position 1 stores 0.
    EXPECT_EQ(block().ShutterMode, 0);
    PressButton(page, IDC_TARN_CAMERA2_BACKLIGHT_OFF);
    EXPECT_EQ(block().BackLightComp, 0);
    EXPECT_EQ(Checked(page, IDC_TARN_CAMERA2_BACKLIGHT_ON), 0);
    MoveSlider(page, IDC_TARN_DELAY, 10);
    EXPECT_EQ(block().LineLockDelay, 10);
}

TEST_F(OfflineTarn, Camera2ReportGolden)
{
    Use(3, "Tn_26DN", "", 0);  // NTSC
    block() = TARN_SETTINGS_STRUCT{};
    block().SyncMode = 4;      // no such value: its number
    block().LineLockDelay = 120;
    block().ShutterMode = 7;   // no such value either
    block().Shutter = 8;
    block().AutoSlowShutterMin = 4;
    block().BackLightComp = 1;
    P2 page(&host, "Camera Setting Group 2");
    // A known value is written as a reference to a program text, as 859 for the backlight that is
    // on; an unknown sync or shutter mode is written as its plain number. The slow shutter 4
    // becomes 15x, 60 / 4.
    EXPECT_EQ(Report(page), "$K(2)$n$n$U$r(122)$al$u$n$T(85, 700, 710)"
                            "$r(220)$t4$n$r(223)$t120$n$r(2386)$t7$n$r(224)$t7.5x$n$r(2367)$t15x$n"
                            "$r(233)$t$r(859)$n$k$T(50, 540, 550)$k");
    block().Shutter = 1750;         // a PAL value on NTSC: its number
    block().AutoSlowShutterMin = 9; // no multiple: its number
    // Shutter mode 0 has a text, so the line now refers to text 860 instead of showing a number.
    block().ShutterMode = 0;
    const std::string markup = Report(page);
    EXPECT_NE(markup.find("$r(2386)$t$r(860)$n$r(224)$t1750$n$r(2367)$t9$n"), std::string::npos) << markup;
}

// ---- Online ----------------------------------------------------------------------------------------

using OnlineCamera = OnlineTarn;

// Showing a page online must send nothing, and one choice must send one write. The Select column
// belongs to the offline configuration and is hidden here.
TEST_F(OnlineCamera, OutdoorGoesToTheDomeWithTheSelectColumnHidden)
{
    Online().WhiteBalance = 0;
    P1 page(&host, "Camera Setting Group 1");
    ASSERT_TRUE(Show(page, P1::kTemplate, host));
    for (UINT box : {UINT(IDC_TARN_WHITE_BALANCE_SELECT), UINT(IDC_TARN_GAIN_SELECT), UINT(IDC_TARN_B_GAIN_SELECT),
        kSelectCaptionId})
        EXPECT_FALSE(IsShown(page, box)) << box;
    EXPECT_FALSE(SliderEnabled(page, IDC_TARN_SHARPNESS)) << "the dome's table switches sharpness off";
    SaveShot(Grab(page), "tarn_camera1_online");
    // Settle waits until the dome has answered everything sent before it. Without it a late write
    // could arrive after the check for an empty list.
    Settle();
    EXPECT_TRUE(WritesTo(0x40, 0x191).empty()) << "showing writes nothing";
    ChooseListItem(page, IDC_TARN_WHITE_BALANCE, 2);
    // Comparing the whole list of writes also catches a value that is sent twice.
    EXPECT_EQ(WritesTo(0x40, 0x191), std::vector<int>{2});
    EXPECT_EQ(Online().WhiteBalance, 2);
    EXPECT_EQ(LinesWith("White Balance is uploaded."), 1);
    MoveSlider(page, IDC_TARN_GAIN, 3);
    EXPECT_EQ(dome.Value(0x40, 0x132), 3);
}

TEST_F(OnlineCamera, ARefusedShutterAndBacklightKeepThePreviousValues)
{
    Online().Shutter = 100;
    Online().BackLightComp = 0;
    Online().AutoSlowShutterMin = 0;
    // 0x150 is the backlight's register and 0x111 the shutter's. The dome refuses both, so each
    // change below is sent but not accepted.
    dome.RefuseRegister(0x40, 0x150);
    dome.RefuseRegister(0x40, 0x111);
    P2 page(&host, "Camera Setting Group 2");
    ASSERT_TRUE(Show(page, P2::kTemplate, host));
    EXPECT_FALSE(IsShown(page, IDC_TARN_CAMERA2_BACKLIGHT_SELECT));
    EXPECT_EQ(ListText(page, IDC_TARN_SHUTTER), "1/100");
    PressButton(page, IDC_TARN_CAMERA2_BACKLIGHT_ON);
    // The write reached the dome before it was refused. The stored value and both buttons must
    // then return to the state before the press.
    EXPECT_EQ(WritesTo(0x40, 0x150), std::vector<int>{1});
    EXPECT_EQ(Online().BackLightComp, 0);
    EXPECT_EQ(Checked(page, IDC_TARN_CAMERA2_BACKLIGHT_ON), 0);
    EXPECT_EQ(Checked(page, IDC_TARN_CAMERA2_BACKLIGHT_OFF), 1);
    ChooseListItem(page, IDC_TARN_SHUTTER, 12);  // PAL "1/300"
    // Position 12 is sent as 300, but after the refusal the list and the report go back to the
    // stored 1/100.
    EXPECT_EQ(WritesTo(0x40, 0x111), std::vector<int>{300});
    EXPECT_EQ(Online().Shutter, 100);
    EXPECT_EQ(ListText(page, IDC_TARN_SHUTTER), "1/100");
    EXPECT_NE(Report(page).find("$r(224)$t1/100$n$r(2367)$t0$n$r(233)$t$r(860)$n"), std::string::npos);
    // One line for each refused setting, the backlight and the shutter.
    EXPECT_EQ(LinesWith("upload failed."), 2);

    // No shutter stored: after the refusal the list shows the stored number again, not the refused one.
    Online().Shutter = 0;
    P2 none(&host, "Camera Setting Group 2");
    ASSERT_TRUE(Show(none, P2::kTemplate, host));
    EXPECT_EQ(ListText(none, IDC_TARN_SHUTTER), "0 (not a choice)");
    ChooseListItem(none, IDC_TARN_SHUTTER, 9);
    EXPECT_EQ(Online().Shutter, 0);
    EXPECT_EQ(ListText(none, IDC_TARN_SHUTTER), "0 (not a choice)");
}

TEST_F(OnlineCamera, FixedCameraGainControlOffReadsTheFixedGainBack)
{
    SetDome(3, "Tn_500_FIXED_DN");
    Online().GainControl = 1;
    Online().MaxGainLevel = 4;
    Online().FixedGain = 2;
    dome.SetValue(0x40, 0x130, 1);
    // The camera's values differ from the stored ones (17 against 2, 9 against 4), so the slider
    // tells whether it shows a value read back or the one already held.
    dome.SetValue(0x40, 0x131, 17);
    dome.SetValue(0x40, 0x132, 9);
    P1 page(&host, "Camera Setting Group 1");
    ASSERT_TRUE(Show(page, P1::kTemplate, host));
    EXPECT_EQ(CaptionText(page, IDC_TARN_GAIN_CAPTION), "Max Gain");
    // Before a read the row shows the stored 4, not the 9 the camera holds.
    EXPECT_EQ(SliderPos(page, IDC_TARN_GAIN), 4);
    PressButton(page, IDC_TARN_GAIN_OFF);
    EXPECT_EQ(WritesTo(0x40, 0x130), std::vector<int>{0});
    EXPECT_EQ(CaptionText(page, IDC_TARN_GAIN_CAPTION), "Fixed Gain");
    // The gain is read back when this timer expires. The test sends the expiry itself, so it does
    // not depend on real time.
    FireTimer(page, P1::kGainReadTimer);
    EXPECT_EQ(Online().FixedGain, 17) << "read back from the camera";
    EXPECT_EQ(SliderPos(page, IDC_TARN_GAIN), 17);
    MoveSlider(page, IDC_TARN_GAIN, 20);
    // With gain control off, the slider writes to 0x131, the fixed gain's register.
    EXPECT_EQ(dome.Value(0x40, 0x131), 20);
    PressButton(page, IDC_TARN_GAIN_ON);
    FireTimer(page, P1::kGainReadTimer);
    EXPECT_EQ(CaptionText(page, IDC_TARN_GAIN_CAPTION), "Max Gain");
    EXPECT_EQ(SliderPos(page, IDC_TARN_GAIN), 9);
    // The read after switching on replaces the stored 4 with the camera's 9.
    EXPECT_EQ(Online().MaxGainLevel, 9);
}

TEST_F(OnlineCamera, TheOfflineViewSendsNothingToTheConnectedDome)
{
    session.SetCurrentViewOnline(false);
    session.SetOfflineModified(false);
    // Dropping the earlier traffic means that the checks at the end see just what this page sends.
    device.ClearRecords();
    P2 page(&host, "Camera Setting Group 2");
    ASSERT_TRUE(Show(page, P2::kTemplate, host));
    EXPECT_TRUE(IsShown(page, IDC_TARN_SHUTTER_SELECT));
    PressButton(page, IDC_TARN_CAMERA2_BACKLIGHT_ON);
    ChooseListItem(page, IDC_TARN_SYNC, 1);
    PressButton(page, IDC_TARN_SYNC_SELECT);
    // The changes must land in the offline side of the image and mark it modified, although a dome
    // is connected.
    EXPECT_EQ(image.SettingsArea(false).Tarn.BackLightComp, 1);
    EXPECT_EQ(image.SelectFlags(false)[TarnFlag::SyncMode], 1);
    EXPECT_TRUE(session.IsOfflineModified());
    // Waits for the line to go quiet, so that the empty lists below mean nothing was sent rather
    // than not yet sent. Settle itself only reads and adds no write.
    Settle();
    EXPECT_TRUE(WritesTo(0x40, 0x150).empty());
    EXPECT_TRUE(WritesTo(0x40, 0x1A0).empty());
}

} // namespace
