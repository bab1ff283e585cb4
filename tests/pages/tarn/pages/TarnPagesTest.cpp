// The Tarn camera pages 3 and 4, the fixed-camera variant pages and the miscellaneous page: offline
// editing, model and board rules, the report markup, and online writes through the RS-232
// transport to the simulated Tarn dome (the baud-rate question and reconnect included).
#include "pages/tarn/TarnPages.h"
#include "tests/pages/camplatform/RegisteredPage.h"
#include "device-link/Connection.h"
#include "tests/pages/tarn/TarnOnlinePageRig.h"
#include "ui-klt/controls/KLTComboBox.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <cstring>

using namespace pagerig;
using namespace tarnpagerig;
using pagetests::Checked;
using pagetests::EditText;
using pagetests::EnterText;
using pagetests::ListCount;
using pagetests::ListText;

namespace {

// These are the button codes that Answer passes as the message's LPARAM; they equal the Windows
// constants IDYES and IDNO.
constexpr int kYes = 6, kNo = 7;

// For checks that concern one part of a report; the full comparisons use EXPECT_EQ on the whole
// markup instead.
bool Has(const std::string& markup, const char* text) { return markup.find(text) != std::string::npos; }

// Counts over the whole list it is given and removes nothing, so within a test the result is a
// running total: a second question with the same caption would give 2, not 1.
int RequestsWithCaption(const std::vector<MessageDialogRequest>& asked, UINT caption)
{
    int n = 0;
    for (const MessageDialogRequest& r : asked)
        n += r.captionId == caption;
    return n;
}

// ---- Offline -------------------------------------------------------------------------------------------

class OfflinePages : public OfflineTarn
{
protected:
    // Gives each test a zeroed settings block, cleared selection flags and an unmodified session,
    // so any value or mark found later comes from the test's own steps.
    void SetUp() override
    {
        OfflineTarn::SetUp();
        block() = TARN_SETTINGS_STRUCT{};
        // The count is the index of the flag plus one, so the entry at NoiseReductionLevel itself
        // is cleared too. A flag given a higher index would keep its old value, and this length
        // would have to grow with it.
        std::memset(select(), 0, TarnFlag::NoiseReductionLevel + 1);
        session.SetOfflineModified(false);
    }
};

TEST_F(OfflinePages, MiscAddressIsStoredMarkedAndSelectable)
{
    block().Address = 7;
    block().Password = 1234;
    CTarnMiscDlg page(&host, "Misc");
    ASSERT_TRUE(Show(page, CTarnMiscDlg::kTemplate, host));
    // Addresses show as four digits with leading zeros: 7 becomes "0007" here and 123 becomes
    // "0123" below, while the block holds the plain number.
    EXPECT_EQ(EditText(page, IDC_TARN_ADDRESS), "0007");
    EXPECT_TRUE(IsShown(page, IDC_TARN_ADDRESS_SELECT));
    EXPECT_TRUE(IsShown(page, kSelectCaptionId));
    EXPECT_FALSE(IsShown(page, IDC_TARN_THERMAL)) << "no thermal camera on a Tarn dome";
    EXPECT_FALSE(IsShown(page, IDC_TARN_ADDRESS_UPLOAD));
    // Filling the controls while the page is shown must not count as an edit.
    EXPECT_FALSE(session.IsOfflineModified());

    EnterText(page, IDC_TARN_ADDRESS, "123");
    EXPECT_EQ(block().Address, 123);
    EXPECT_EQ(EditText(page, IDC_TARN_ADDRESS), "0123");
    EXPECT_TRUE(session.IsOfflineModified());
    // The address edit has already set the mark. Clearing it here lets the next check prove that
    // the select button sets it by itself.
    session.SetOfflineModified(false);
    PressButton(page, IDC_TARN_ADDRESS_SELECT);
    EXPECT_EQ(select()[TarnFlag::Address], 1);
    EXPECT_TRUE(session.IsOfflineModified());
    EnterText(page, IDC_TARN_ADDRESS, "");
    EXPECT_EQ(block().Address, 0) << "an entry without digits is 0";

    // Offline a rate is only stored: nothing asks.
    ChooseListItem(page, IDC_TARN_BAUD, 2);
    // The block stores the position in the list, not the rate: 0 is 9600, 1 is 19200 and 2 is
    // 38400. Caption 2393 belongs to the question that the online page asks over the serial line.
    EXPECT_EQ(block().BaudRate, 2);
    EXPECT_EQ(RequestsWithCaption(RecordedMessageDialogs(), 2393), 0);
}

TEST_F(OfflinePages, MiscPasswordIsHiddenNeverReportedAndFollowsItsEntry)
{
    // The password's entry switches it off: the box stays disabled (its step would send nothing).
    Use(3, "Tn_26DN", "INSERT INTO TCam VALUES ('Password', 0, 0, 9999, 0);");
    // 4321 is used so that the password can be told apart from every other number in the report
    // when the markup is searched for it.
    block().Password = 4321;
    block().Address = 5;
    block().BaudRate = 2;
    block().AutoBaud = 1;
    {
        CTarnMiscDlg page(&host, "Misc");
        ASSERT_TRUE(Show(page, CTarnMiscDlg::kTemplate, host));
        CKLTEditBox* box = pagetests::Control<CKLTEditBox>(page, IDC_TARN_PASSWORD);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->GetPassword()) << "the password never shows its digits";
        EXPECT_FALSE(IsEnabled(page, IDC_TARN_PASSWORD));
        const std::string markup = Report(page);
        // Traced from the block: address 5 gives $t5, baud code 2 gives 38400 and AutoBaud 1 gives
        // string 859. There is no line for the password, though the block holds one.
        EXPECT_EQ(markup,
                  "$K(2)$T(15, 540, 550)$n$B$-(2)$r(129)$b$al$n$T(50, 540, 550)"
                  "$r(332)$t5$n$r(333)$t38400$n$r(2003)$t$r(859)$n$T(50, 540, 550)$k");
        EXPECT_FALSE(Has(markup, "4321"));
    }
    // A Lumo takes no password at all; a dome whose entry allows it gets it enabled.
    Use(13, "Tn_26DN", "");
    {
        // The model name is the same as in the enabled case below and no entry is given in either,
        // so the type number 13 alone is what disables the box here.
        CTarnMiscDlg page(&host, "Misc");
        ASSERT_TRUE(Show(page, CTarnMiscDlg::kTemplate, host));
        EXPECT_FALSE(IsEnabled(page, IDC_TARN_PASSWORD));
    }
    Use(3, "Tn_26DN", "");
    {
        CTarnMiscDlg page(&host, "Misc");
        ASSERT_TRUE(Show(page, CTarnMiscDlg::kTemplate, host));
        EXPECT_TRUE(IsEnabled(page, IDC_TARN_PASSWORD));
        EnterText(page, IDC_TARN_PASSWORD, "0042");
        // The leading zeros are dropped on the way to the block: "0042" is stored as 42.
        EXPECT_EQ(block().Password, 42);
    }
}

TEST_F(OfflinePages, MiscHolmZ17ShowsTheThermalAddressAndItsSelect)
{
    Use(23, "Holm_Z17", "");
    block().ThermalAddress = 3;
    CTarnMiscDlg page(&host, "Misc");
    ASSERT_TRUE(Show(page, CTarnMiscDlg::kTemplate, host));
    EXPECT_TRUE(IsShown(page, IDC_TARN_THERMAL));
    EXPECT_TRUE(IsShown(page, IDC_TARN_THERMAL_SELECT));
    EXPECT_FALSE(IsShown(page, IDC_TARN_THERMAL_UPLOAD)) << "the buttons write: online only";
    EXPECT_EQ(EditText(page, IDC_TARN_THERMAL), "0003");
    // The select button toggles: the flag starts at 0 from SetUp, goes to 1 with the first press
    // and back to 0 with the second.
    PressButton(page, IDC_TARN_THERMAL_SELECT);
    EXPECT_EQ(select()[TarnFlag::ThermalAddress], 1);
    PressButton(page, IDC_TARN_THERMAL_SELECT);
    EXPECT_EQ(select()[TarnFlag::ThermalAddress], 0);
    SaveShot(Grab(page), "tarn_misc_offline_holm_z17");
}

TEST_F(OfflinePages, FixedCamera2ShutterListsFollowTheModeAndTheStandard)
{
    struct Case
    {
        int video;
        const char* first;
        int firstValue;
    };
    // The video value decides the first entry of the shutter list: 1 gives 1/50 and 0 gives 1/60.
    // The block holds the denominator, so choosing the first item must store 50 or 60, not the
    // position 0.
    for (const Case& c : {Case{1, "1/50", 50}, Case{0, "1/60", 60}}) {
        SCOPED_TRACE(c.first);
        // The entries of both lists say "off": the mode never enables them then.
        Use(3, "Tn_500_FIXED_DN", "INSERT INTO TCam VALUES ('SensitivityUp', 1, 0, 10, 1);", c.video);
        // Mode and shutter are put in the block before the page is made, so the first checks test
        // how stored values are shown: 10000 has to select the entry "1/10000".
        block().ShutterMode = tarnfixed::kModeFixed;
        block().Shutter = 10000;
        const auto pageMade = MakePage("CTarnFixedCamera2Dlg", &host, "Camera Setting Group 2");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_TARN_PAGES_393, host));
        EXPECT_EQ(ListCount(page, IDC_TARN_FIXED), 9);
        EXPECT_EQ(ListText(page, IDC_TARN_FIXED), "1/10000");
        EXPECT_TRUE(IsEnabled(page, IDC_TARN_FIXED));
        EXPECT_FALSE(IsEnabled(page, IDC_TARN_SENS));
        ChooseListItem(page, IDC_TARN_FIXED, 0);
        EXPECT_EQ(ListText(page, IDC_TARN_FIXED), c.first);
        EXPECT_EQ(block().Shutter, c.firstValue);
        // No chosen item: nothing is read outside the table, nothing stored.
        ::SendMessage(page.m_hWnd, WM_KLT_COMBO_SELECT, IDC_TARN_FIXED, LPARAM(-1));
        EXPECT_EQ(block().Shutter, c.firstValue);

        // Leaving the fixed mode must disable the shutter list at once. The sensitivity list would
        // be enabled in this mode, as the next test shows, but the entry inserted above holds it
        // off.
        ChooseListItem(page, IDC_TARN_MODE, tarnfixed::kModeAes);
        EXPECT_FALSE(IsEnabled(page, IDC_TARN_FIXED));
        EXPECT_FALSE(IsEnabled(page, IDC_TARN_SENS)) << "State 0 wins over the mode";
        // This mode disables both lists together with their select boxes, and it is stored as 2.
        ChooseListItem(page, IDC_TARN_MODE, tarnfixed::kModeFl);
        EXPECT_EQ(block().ShutterMode, 2);
        EXPECT_FALSE(IsEnabled(page, IDC_TARN_FIXED));
        EXPECT_FALSE(IsEnabled(page, IDC_TARN_FIXED_SELECT));
        EXPECT_FALSE(IsEnabled(page, IDC_TARN_SENS));
        EXPECT_FALSE(IsEnabled(page, IDC_TARN_SENS_SELECT));
    }
}

TEST_F(OfflinePages, FixedCamera2SensitivityUpInAesMode)
{
    Use(3, "Tn_500_FIXED_DN", "");
    block().ShutterMode = tarnfixed::kModeAes;
    // Sensitivity is stored as a factor and not as a list position: 1 is shown as "Off", and
    // choosing item 3 below stores 4, one more than its position.
    block().SensitivityUp = 1;
    const auto pageMade = MakePage("CTarnFixedCamera2Dlg", &host, "Camera Setting Group 2");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_TARN_PAGES_393, host));
    EXPECT_TRUE(IsEnabled(page, IDC_TARN_SENS));
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_FIXED));
    EXPECT_EQ(ListText(page, IDC_TARN_SENS), "Off");
    ChooseListItem(page, IDC_TARN_SENS, 3);
    EXPECT_EQ(block().SensitivityUp, 4);
    SaveShot(Grab(page), "tarn_fixed_camera2_offline");
}

TEST_F(OfflinePages, Camera3HolmRowsAndIrAuto)
{
    struct Case
    {
        int type;
        int setup;
        bool holm;
        bool illuminator;
        int irItems;
    };
    // Type 3 has set-up 2 and still shows no illuminator, and type 17 is a Holm with set-up 1 and
    // shows none either: the row needs both a Holm and set-up 2. The item count of the first case
    // is not checked, since that check runs for a Holm only.
    for (const Case& c : {Case{3, 2, false, false, 3}, Case{17, 1, true, false, 2}, Case{23, 2, true, true, 3}}) {
        // Packs both inputs into one number for the failure message: type 17 with set-up 1 reads
        // 171, type 23 with set-up 2 reads 232.
        SCOPED_TRACE(c.type * 10 + c.setup);
        // Type 23 gets a plain Tarn model name on purpose of the table: its Holm rows must appear
        // because of the type number, not the name.
        Use(c.type, c.type == 17 ? "Holm_Z41_36X_E" : "Tn_26DN", "");
        block().IlluminatorSetup = c.setup;
        // 3 is the wiper's one-shot setting, which is why the one-shot button is expected to be
        // enabled until the wiper is set to 1 further down.
        block().Wiper = 3;
        CTarnCamera3Dlg page(&host, "Camera Setting Group 3");
        ASSERT_TRUE(Show(page, CTarnCamera3Dlg::kTemplate, host));
        EXPECT_TRUE(IsShown(page, IDC_TARN_PRE_COMP));
        EXPECT_EQ(IsShown(page, IDC_TARN_WIPER), c.holm);
        EXPECT_EQ(IsShown(page, IDC_TARN_ONE_SHOT), c.holm);
        EXPECT_EQ(IsShown(page, IDC_TARN_ILLUMINATOR), c.illuminator);
        EXPECT_EQ(IsEnabled(page, IDC_TARN_AUDIO), !c.holm) << "no Varrel line on a Holm";
        if (c.holm) {
            // The list of the IR focus correction has a third item only in the case whose
            // illuminator is shown; with set-up 1 it has two.
            EXPECT_EQ(ListCount(page, IDC_TARN_IR_FOCUS), c.irItems);
            EXPECT_TRUE(IsEnabled(page, IDC_TARN_ONE_SHOT));
            EXPECT_FALSE(IsEnabled(page, IDC_TARN_WASHER_START)) << "a command: online only";
            ChooseListItem(page, IDC_TARN_WIPER, 1);
            EXPECT_EQ(block().Wiper, 1);
            EXPECT_FALSE(IsEnabled(page, IDC_TARN_ONE_SHOT));
        } else {
            // The block was zeroed, so one press takes the Varrel line from 0 to 1.
            PressButton(page, IDC_TARN_AUDIO);
            EXPECT_EQ(block().AudioVarrel, 1);
            MoveSlider(page, IDC_TARN_PRE_COMP, 6);
            EXPECT_EQ(block().PreComp, 6);
            EXPECT_TRUE(session.IsOfflineModified());
        }
        if (c.illuminator)
            SaveShot(Grab(page), "tarn_camera3_offline_holm");
    }
}

TEST_F(OfflinePages, Camera4ThresholdNoiseReductionAndStabilisation)
{
    Use(3, "Tn_26DN", "");
    block().NightModeThreshold = 27;  // between two steps: shows at the truncated position
    block().NoiseReductionLevel = 3;
    select()[TarnFlag::NoiseReductionLevel] = 1;
    {
        CTarnCamera4Dlg page(&host, "Camera Setting Group 4");
        ASSERT_TRUE(Show(page, CTarnCamera4Dlg::kTemplate, host));
        EXPECT_EQ(SliderPos(page, IDC_TARN_CAMERA4_THRESHOLD), 3);
        // The slider starts at 0 while the levels start at 1, so level 3 stands at position 2. The
        // Holm case below checks the other direction: position 0 stores level 1.
        EXPECT_EQ(SliderPos(page, IDC_TARN_NOISE_LEVEL), 2);
        EXPECT_EQ(Checked(page, IDC_TARN_NOISE_LEVEL_SELECT), 1) << "no entry: the flag alone";
        EXPECT_FALSE(pagetests::SliderEnabled(page, IDC_TARN_NOISE_LEVEL)) << "a Tarn dome has none";
        EXPECT_TRUE(IsShown(page, IDC_TARN_CAMERA4_STABILIZATION_ON));
        // The slider already stands at 3, but the move stores the exact value of that position, so
        // the 27 in the block becomes 25. Showing the page alone does not round it.
        MoveSlider(page, IDC_TARN_CAMERA4_THRESHOLD, 3);
        EXPECT_EQ(block().NightModeThreshold, 25);
        ChooseListItem(page, IDC_TARN_CAMERA4_NIGHT_MODE, 2);
        EXPECT_EQ(block().NightMode, 2);
    }
    Use(17, "Holm_Z41_36X_E", "");
    {
        CTarnCamera4Dlg page(&host, "Camera Setting Group 4");
        ASSERT_TRUE(Show(page, CTarnCamera4Dlg::kTemplate, host));
        EXPECT_TRUE(pagetests::SliderEnabled(page, IDC_TARN_NOISE_LEVEL));
        // The noise level depends on the noise mode: off disables the slider and on enables it
        // again, without the page being reopened.
        PressButton(page, IDC_TARN_NOISE_MODE_OFF);
        EXPECT_EQ(block().NoiseReductionMode, 0);
        EXPECT_FALSE(pagetests::SliderEnabled(page, IDC_TARN_NOISE_LEVEL));
        PressButton(page, IDC_TARN_NOISE_MODE_ON);
        EXPECT_TRUE(pagetests::SliderEnabled(page, IDC_TARN_NOISE_LEVEL));
        MoveSlider(page, IDC_TARN_NOISE_LEVEL, 0);
        EXPECT_EQ(block().NoiseReductionLevel, 1);
        SaveShot(Grab(page), "tarn_camera4_offline_holm");
    }
    // Only the type number differs from the first case, as the model name is the same, so the
    // missing stabilisation row comes from type 27.
    Use(27, "Tn_26DN", "");
    {
        CTarnCamera4Dlg page(&host, "Camera Setting Group 4");
        ASSERT_TRUE(Show(page, CTarnCamera4Dlg::kTemplate, host));
        EXPECT_FALSE(IsShown(page, IDC_TARN_CAMERA4_STABILIZATION_ON)) << "no stabilisation on type 27";
        EXPECT_FALSE(IsShown(page, IDC_TARN_CAMERA4_STABILIZATION_SELECT));
    }
}

TEST_F(OfflinePages, FixedCamera3StoresTheCameraFields)
{
    Use(3, "Tn_500_FIXED_DN", "");
    block().NightModeThreshold = 40;  // the dome's threshold: not this page's
    const auto pageMade = MakePage("CTarnFixedCamera3Dlg", &host, "Camera Setting Group 3");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_TARN_PAGES_394, host));
    EXPECT_EQ(ListText(page, IDC_TARN_FIXED_CAMERA3_NIGHT_MODE), "Off");
    // This page's threshold may be negative and has a field of its own, CameraNightModeThreshold.
    // The 40 set above must survive the move, which shows that the two thresholds are not mixed
    // up.
    MoveSlider(page, IDC_TARN_FIXED_CAMERA3_THRESHOLD, -7);
    EXPECT_EQ(block().CameraNightModeThreshold, -7);
    EXPECT_EQ(block().NightModeThreshold, 40);
    PressButton(page, IDC_TARN_DNR_AUTO);
    EXPECT_EQ(block().DynamicNoiseReduction, 1);
    // The noise reduction buttons exclude each other: choosing auto has to clear the off button.
    EXPECT_EQ(Checked(page, IDC_TARN_DNR_OFF), 0);
    ChooseListItem(page, IDC_TARN_RANGE, 3);
    EXPECT_EQ(block().DynamicRange, 3);
    ChooseListItem(page, IDC_TARN_LUNEX, 1);
    EXPECT_EQ(block().Lunex, 1);
    PressButton(page, IDC_TARN_RANGE_SELECT);
    EXPECT_EQ(select()[TarnFlag::DynamicRange], 1);
    EXPECT_TRUE(session.IsOfflineModified());
    SaveShot(Grab(page), "tarn_fixed_camera3_offline");
}

TEST_F(OfflinePages, GoldenReports)
{
    Use(3, "Tn_26DN", "INSERT INTO TCam VALUES ('Stabilization', 0, 0, 1, 0);");
    // A reference to the block, not a copy: later changes through b reach pages that already
    // exist, which the shutter checks below rely on.
    TARN_SETTINGS_STRUCT& b = block();
    b.PreComp = 4;
    b.AudioVarrel = 1;
    b.Wiper = 7;
    b.WiperWasher = 1;
    b.Illuminator = 2;
    b.IRFocusCorrection = 1;
    b.WideDynamicRange = 1;
    b.NightMode = 9;
    b.NightModeThreshold = 25;
    b.NightModeColor = 0;
    b.ALCLevel = -3;
    b.ShutterMode = 0;
    b.Shutter = 0;
    b.SensitivityUp = 4;
    b.BackLightComp = 2;
    b.Lunex = 2;
    b.CameraNightModeThreshold = -4;
    b.DynamicNoiseReduction = 1;
    b.DynamicRange = 5;
    // The four camera pages close their reports with the same markup, so it is kept once and
    // appended to each expected text.
    const char* tail = "$k$T(50, 540, 550)$k";
    {
        CTarnCamera3Dlg page(&host, "Camera Setting Group 3");
        // The report does not depend on which rows the page shows: type 3 hides the wiper row, yet
        // its line is here. Wiper 7 appears as the bare number, and pre-compensation 4 as $t4.
        EXPECT_EQ(Report(page), std::string("$K(2)$n$n$U$r(2380)$al$u$n$T(85, 700, 710)"
                                            "$r(2368)$t4$n$r(2374)$t$r(2376)$n$r(2618)$t7$n"
                                            "$r(2620)$t$r(2622)$n$r(2593)$t$r(2595)$n$r(2642)$t$r(859)$n") + tail);
    }
    {
        CTarnCamera4Dlg page(&host, "Camera Setting Group 4");
        // Switches print as strings: wide dynamic range 1 gives 859 and night mode colour 0 gives
        // 860. The stabilisation and noise reduction rows have no line in this report.
        EXPECT_EQ(Report(page), std::string("$K(2)$n$n$U$r(150)$al$u$n$T(85, 700, 710)"
                                            "$r(2410)$t$r(859)$n$r(226)$t9$n$r(230)$t25$n$r(231)$t$r(860)$n") + tail);
    }
    {
        const auto pageMade = MakePage("CTarnFixedCamera2Dlg", &host, "Camera Setting Group 2");
        CSettingsPage& page = *pageMade;
        EXPECT_EQ(Report(page), std::string("$K(2)$n$n$U$r(122)$al$u$n$T(85, 700, 710)"
                                            "$r(2136)$t-3$n$r(2143)$t$r(2144)$n$r(2148)$t0$n"
                                            "$r(233)$t2$n") + tail);
        b.ShutterMode = 1;
        EXPECT_TRUE(Has(Report(page), "$r(2143)$t$r(2145)$n$r(2149)$t4x$n$r(233)"));
        b.SensitivityUp = 1;
        EXPECT_TRUE(Has(Report(page), "$r(2149)$t$r(2150)$n"));
        b.ShutterMode = 0;
        b.Shutter = 250;
        EXPECT_TRUE(Has(Report(page), "$r(2148)$t1/250$n"));
    }
    {
        const auto pageMade = MakePage("CTarnFixedCamera3Dlg", &host, "Camera Setting Group 3");
        CSettingsPage& page = *pageMade;
        // The threshold line shows -4 from the camera's own field, although the dome's threshold
        // in the same block is 25.
        EXPECT_EQ(Report(page), std::string("$K(2)$n$n$U$r(150)$al$u$n$T(85, 700, 710)"
                                            "$r(2156)$t$r(437)$n$r(226)$t9$n$r(230)$t-4$n"
                                            "$r(2190)$t$r(2191)$n$r(2193)$t5$n") + tail);
    }
    {
        CTarnMiscDlg page(&host, "Misc");
        b.Address = 3;
        // Code 9 has no rate in the list, so the report shows the number itself, whereas code 2 in
        // the password test reads 38400.
        b.BaudRate = 9;
        b.AutoBaud = 0;
        // With false the report leaves out the heading with string 129 that the default call
        // writes in the password test; the value lines are built the same way.
        EXPECT_EQ(Report(page, false), "$K(2)$T(15, 540, 550)$T(50, 540, 550)"
                                       "$r(332)$t3$n$r(333)$t9$n$r(2003)$t$r(860)$n$T(50, 540, 550)$k");
    }
}

// ---- Online --------------------------------------------------------------------------------------------

class OnlinePages : public OnlineTarn
{
protected:
    // Answers the open question of a page as the message dialog does.
    static void Answer(CDialog& page, int tag, int button) { ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, WPARAM(tag), LPARAM(button)); }
};

TEST_F(OnlinePages, MiscAutoBaudAndAddressGoToTheDome)
{
    Online().Address = 1;
    Online().AutoBaud = 0;
    CTarnMiscDlg page(&host, "Misc");
    ASSERT_TRUE(Show(page, CTarnMiscDlg::kTemplate, host));
    EXPECT_FALSE(IsShown(page, IDC_TARN_ADDRESS_SELECT));
    EXPECT_FALSE(IsShown(page, kSelectCaptionId));
    PressButton(page, IDC_TARN_AUTO_BAUD_ON);
    // WritesTo gives the values written to one register of one device address, in order. Comparing
    // the whole list therefore checks the count as well as the value.
    EXPECT_EQ(WritesTo(0x20, 0x1D2), std::vector<int>{1});
    EXPECT_EQ(Online().AutoBaud, 1);
    EnterText(page, IDC_TARN_ADDRESS, "123");
    // Settling before the comparison gives a second, unwanted write the chance to show up in the
    // list.
    Settle();
    EXPECT_EQ(WritesTo(0x20, 0x1F0), std::vector<int>{123}) << "written once";
    EXPECT_EQ(dome.Value(0x20, 0x1F0), 123);
    EXPECT_EQ(Online().Address, 123);
    EXPECT_TRUE(WritesTo(0x20, 0x160).empty()) << "the password is not touched";
    // The offline mark belongs to offline editing: changes sent to a connected dome leave it
    // alone.
    EXPECT_FALSE(session.IsOfflineModified());

    // A refused address: the block and the box keep what the dome holds.
    dome.RefuseRegister(0x20, 0x1F0);
    EnterText(page, IDC_TARN_ADDRESS, "77");
    // The typed 77 must be gone from both places: the block stays at 123 and the box is put back
    // to "0123".
    EXPECT_EQ(Online().Address, 123);
    EXPECT_EQ(EditText(page, IDC_TARN_ADDRESS), "0123");
}

TEST_F(OnlinePages, MiscBaudRateOverTheSerialLineAsksFirst)
{
    // The block and the simulated dome start from the same code 0, that is 9600, so a rate that is
    // rolled back can be told from one that was kept.
    Online().BaudRate = 0;
    dome.SetValue(0x20, 0x1D1, 0);
    CTarnMiscDlg page(&host, "Misc");
    ASSERT_TRUE(Show(page, CTarnMiscDlg::kTemplate, host));

    // No: nothing written, the list back on 9600.
    ChooseListItem(page, IDC_TARN_BAUD, 1);
    EXPECT_EQ(RequestsWithCaption(RecordedMessageDialogs(), 2393), 1);
    // While the question is open the list already shows the new choice, but the block does not
    // hold it yet. The answer decides which of the two gives way.
    EXPECT_EQ(ListText(page, IDC_TARN_BAUD), "19200");
    EXPECT_EQ(Online().BaudRate, 0) << "the block keeps the rate the dome uses until it took another";
    Answer(page, CTarnMiscDlg::kBaudTag, kNo);
    Settle();
    EXPECT_TRUE(WritesTo(0x20, 0x1D1).empty());
    EXPECT_EQ(ListText(page, IDC_TARN_BAUD), "9600");
    EXPECT_EQ(side.Connection().BaudRate(), 9600);

    // Yes on a refused write: the tool keeps its rate and its link.
    dome.RefuseRegister(0x20, 0x1D1);
    // Item 1 is chosen again because the No above put the list back on 9600. WritesTo also records
    // refused writes, so the single 1 in the list comes from this attempt.
    ChooseListItem(page, IDC_TARN_BAUD, 1);
    Answer(page, CTarnMiscDlg::kBaudTag, kYes);
    EXPECT_EQ(WritesTo(0x20, 0x1D1), std::vector<int>{1}) << "the write went out";
    EXPECT_EQ(side.Connection().BaudRate(), 9600);
    EXPECT_FALSE(session.IsBaudChangeReconnect());
    EXPECT_EQ(Online().BaudRate, 0);
    EXPECT_EQ(ListText(page, IDC_TARN_BAUD), "9600");
    // The confirmed code follows what the dome accepted, not what the user answered, so it stays
    // at 0 after the refused write.
    EXPECT_EQ(page.ConfirmedBaudCode(), 0);
}

TEST_F(OnlinePages, MiscBaudRateYesWritesAndReopensAtTheNewRate)
{
    Online().BaudRate = 0;
    CTarnMiscDlg page(&host, "Misc");
    ASSERT_TRUE(Show(page, CTarnMiscDlg::kTemplate, host));
    ChooseListItem(page, IDC_TARN_BAUD, 1);
    Answer(page, CTarnMiscDlg::kBaudTag, kYes);
    EXPECT_EQ(WritesTo(0x20, 0x1D1), std::vector<int>{1});
    EXPECT_EQ(Online().BaudRate, 1);
    EXPECT_EQ(page.ConfirmedBaudCode(), 1);
    EXPECT_TRUE(session.IsBaudChangeReconnect());
    // Once the dome has accepted code 1, the tool's own side has to follow to 19200, or the two
    // would no longer understand each other. The session flag marks the break in the link as
    // wanted.
    EXPECT_EQ(side.Connection().BaudRate(), 19200);
    // The port is reopened in the background, so the test waits for the connection instead of
    // checking it once.
    EXPECT_TRUE(device.WaitUntil([&] { return side.Connection().IsConnected(); }))
        << "the port opens again at the new rate";
}

TEST_F(OnlinePages, MiscBaudRateOnTheVideoLineIsWrittenAtOnce)
{
    // The connection mode decides whether the page asks: the same kind of choice that opens the
    // question over the serial line is written directly here, and the block takes the new code
    // with it.
    app.SetConnectionMode(IConnectionSettings::kModeVideoLine);
    Online().BaudRate = 0;
    CTarnMiscDlg page(&host, "Misc");
    ASSERT_TRUE(Show(page, CTarnMiscDlg::kTemplate, host));
    ChooseListItem(page, IDC_TARN_BAUD, 2);
    EXPECT_EQ(RequestsWithCaption(RecordedMessageDialogs(), 2393), 0);
    EXPECT_EQ(WritesTo(0x20, 0x1D1), std::vector<int>{2});
    EXPECT_EQ(Online().BaudRate, 2);
    app.SetConnectionMode(IConnectionSettings::kModeSerial);
}

TEST_F(OnlinePages, MiscHolmZ17AddressesWaitForUpload)
{
    SetDome(23, "Holm_Z17");
    Online().Address = 1;
    Online().ThermalAddress = 2;
    CTarnMiscDlg page(&host, "Misc");
    ASSERT_TRUE(Show(page, CTarnMiscDlg::kTemplate, host));
    EXPECT_TRUE(IsShown(page, IDC_TARN_ADDRESS_UPLOAD));
    // The new address 2 equals the thermal address set above, so the upload that follows has to be
    // turned down with message 2682 and write nothing.
    EnterText(page, IDC_TARN_ADDRESS, "2");
    Settle();
    EXPECT_TRUE(WritesTo(0x20, 0x1F0).empty()) << "stored only";
    PressButton(page, IDC_TARN_ADDRESS_UPLOAD);
    EXPECT_EQ(RequestsWithCaption(RecordedMessageDialogs(), 2682), 1) << "equal addresses";
    Settle();
    EXPECT_TRUE(WritesTo(0x20, 0x1F0).empty());
    EnterText(page, IDC_TARN_THERMAL, "0");
    PressButton(page, IDC_TARN_THERMAL_UPLOAD);
    EXPECT_EQ(RequestsWithCaption(RecordedMessageDialogs(), 2677), 1) << "thermal address 0";
    // With the thermal address at 9 the two differ, and the address upload goes through. It sends
    // the 2 typed earlier, which stayed in place through both refused uploads.
    EnterText(page, IDC_TARN_THERMAL, "9");
    PressButton(page, IDC_TARN_ADDRESS_UPLOAD);
    EXPECT_EQ(WritesTo(0x20, 0x1F0), std::vector<int>{2});
}

TEST_F(OnlinePages, Camera3BoardKindDecidesPreCompAndVarrel)
{
    // The board kind is set before each page is made. Kind 2 allows the Varrel line but not
    // pre-compensation, kind 6 allows neither, and kind 1 allows pre-compensation.
    image.m_nTarnBoardKind = 2;
    Online().PreComp = 3;
    Online().AudioVarrel = 0;
    {
        CTarnCamera3Dlg page(&host, "Camera Setting Group 3");
        ASSERT_TRUE(Show(page, CTarnCamera3Dlg::kTemplate, host));
        EXPECT_FALSE(pagetests::SliderEnabled(page, IDC_TARN_PRE_COMP));
        EXPECT_TRUE(IsEnabled(page, IDC_TARN_AUDIO));
        PressButton(page, IDC_TARN_AUDIO);
        EXPECT_EQ(WritesTo(0x20, 0x235), std::vector<int>{1});
        EXPECT_EQ(Online().AudioVarrel, 1);
        // A change the board cannot take (reached past the disabled slider) is neither written
        // nor kept.
        MoveSlider(page, IDC_TARN_PRE_COMP, 8);
        Settle();
        EXPECT_TRUE(WritesTo(0x20, 0x1A2).empty());
        EXPECT_EQ(Online().PreComp, 3);
    }
    image.m_nTarnBoardKind = 6;  // pre-compensation's step writes only on boards 1, 3, 4 and 5
    {
        CTarnCamera3Dlg page(&host, "Camera Setting Group 3");
        ASSERT_TRUE(Show(page, CTarnCamera3Dlg::kTemplate, host));
        EXPECT_FALSE(pagetests::SliderEnabled(page, IDC_TARN_PRE_COMP));
        EXPECT_FALSE(IsEnabled(page, IDC_TARN_AUDIO));
    }
    image.m_nTarnBoardKind = 1;
    {
        CTarnCamera3Dlg page(&host, "Camera Setting Group 3");
        ASSERT_TRUE(Show(page, CTarnCamera3Dlg::kTemplate, host));
        EXPECT_TRUE(pagetests::SliderEnabled(page, IDC_TARN_PRE_COMP));
        // The same move to 8 that board 2 ignored is now both written and kept, so the earlier
        // refusal came from the board kind and not from the value.
        MoveSlider(page, IDC_TARN_PRE_COMP, 8);
        EXPECT_EQ(WritesTo(0x20, 0x1A2), std::vector<int>{8});
        EXPECT_EQ(Online().PreComp, 8);
    }
}

// The one-shot button sends the wiper's one-shot stroke again, once a click, and only while the
// wiper is set to it.
TEST_F(OnlinePages, Camera3OneShotStrokesTheWiperOncePerClick)
{
    SetDome(17, "Holm_Z41_36X_E");
    // Starting from 1 keeps the one-shot button disabled, so the test first has to choose the
    // one-shot setting, which itself sends the first 3.
    Online().Wiper = 1;
    CTarnCamera3Dlg page(&host, "Camera Setting Group 3");
    ASSERT_TRUE(Show(page, CTarnCamera3Dlg::kTemplate, host));
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_ONE_SHOT));
    ChooseListItem(page, IDC_TARN_WIPER, CTarnCamera3Dlg::kWiperOneShot);
    EXPECT_EQ(WritesTo(0x40, 0x241), std::vector<int>{3});
    ASSERT_TRUE(IsEnabled(page, IDC_TARN_ONE_SHOT));
    PressButton(page, IDC_TARN_ONE_SHOT);
    // The list of writes is not cleared between clicks: the first 3 is from the choice in the
    // list, and each click adds exactly one more.
    EXPECT_EQ(WritesTo(0x40, 0x241), (std::vector<int>{3, 3}));
    PressButton(page, IDC_TARN_ONE_SHOT);
    EXPECT_EQ(WritesTo(0x40, 0x241), (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(Online().Wiper, 3);
}

TEST_F(OnlinePages, FixedCameraShutterModeWritesTheCameraRegister)
{
    SetDome(3, "Tn_500_FIXED_DN");
    Online().ShutterMode = 0;
    Online().Shutter = 50;
    const auto pageMade = MakePage("CTarnFixedCamera2Dlg", &host, "Camera Setting Group 2");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_TARN_PAGES_393, host));
    ChooseListItem(page, IDC_TARN_MODE, tarnfixed::kModeFl);
    // The camera's shutter mode goes to device address 0x40 and takes the same code 2 that the
    // offline test finds in the block. Both lists are disabled online as well.
    EXPECT_EQ(WritesTo(0x40, 0x110), std::vector<int>{2});
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_FIXED));
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_SENS));
}

} // namespace
