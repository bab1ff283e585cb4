// The Tarn camera pages 3 and 4, the fixed-camera variant pages and the miscellaneous page: offline
// editing, model and board rules, the report markup, and online writes through the RS-232
// transport to the simulated Tarn dome (the baud-rate question and reconnect included).
#include "pages/tarn/TarnCamera3Dlg.h"
#include "device-link/Connection.h"
#include "pages/tarn/TarnCamera4Dlg.h"
#include "pages/tarn/TarnFixedCamera2Dlg.h"
#include "pages/tarn/TarnFixedCamera3Dlg.h"
#include "pages/tarn/TarnMiscDlg.h"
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

constexpr int kYes = 6, kNo = 7;

bool Has(const std::string& markup, const char* text) { return markup.find(text) != std::string::npos; }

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
    void SetUp() override
    {
        OfflineTarn::SetUp();
        block() = TARN_SETTINGS_STRUCT{};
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
    EXPECT_EQ(EditText(page, CTarnMiscDlg::kAddress), "0007");
    EXPECT_TRUE(IsShown(page, CTarnMiscDlg::kAddressSelect));
    EXPECT_TRUE(IsShown(page, kSelectCaptionId));
    EXPECT_FALSE(IsShown(page, CTarnMiscDlg::kThermal)) << "no thermal camera on a Tarn dome";
    EXPECT_FALSE(IsShown(page, CTarnMiscDlg::kAddressUpload));
    EXPECT_FALSE(session.IsOfflineModified());

    EnterText(page, CTarnMiscDlg::kAddress, "123");
    EXPECT_EQ(block().Address, 123);
    EXPECT_EQ(EditText(page, CTarnMiscDlg::kAddress), "0123");
    EXPECT_TRUE(session.IsOfflineModified());
    session.SetOfflineModified(false);
    PressButton(page, CTarnMiscDlg::kAddressSelect);
    EXPECT_EQ(select()[TarnFlag::Address], 1);
    EXPECT_TRUE(session.IsOfflineModified());
    EnterText(page, CTarnMiscDlg::kAddress, "");
    EXPECT_EQ(block().Address, 0) << "an entry without digits is 0";

    // Offline a rate is only stored: nothing asks.
    ChooseListItem(page, CTarnMiscDlg::kBaud, 2);
    EXPECT_EQ(block().BaudRate, 2);
    EXPECT_EQ(RequestsWithCaption(RecordedMessageDialogs(), 2393), 0);
}

TEST_F(OfflinePages, MiscPasswordIsHiddenNeverReportedAndFollowsItsEntry)
{
    // The password's entry switches it off: the box stays disabled (its step would send nothing).
    Use(3, "Tn_26DN", "INSERT INTO TCam VALUES ('Password', 0, 0, 9999, 0);");
    block().Password = 4321;
    block().Address = 5;
    block().BaudRate = 2;
    block().AutoBaud = 1;
    {
        CTarnMiscDlg page(&host, "Misc");
        ASSERT_TRUE(Show(page, CTarnMiscDlg::kTemplate, host));
        CKLTEditBox* box = pagetests::Control<CKLTEditBox>(page, CTarnMiscDlg::kPassword);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->GetPassword()) << "the password never shows its digits";
        EXPECT_FALSE(IsEnabled(page, CTarnMiscDlg::kPassword));
        const std::string markup = Report(page);
        EXPECT_EQ(markup,
                  "$K(2)$T(15, 540, 550)$n$B$-(2)$r(129)$b$al$n$T(50, 540, 550)"
                  "$r(332)$t5$n$r(333)$t38400$n$r(2003)$t$r(859)$n$T(50, 540, 550)$k");
        EXPECT_FALSE(Has(markup, "4321"));
    }
    // A Lumo takes no password at all; a dome whose entry allows it gets it enabled.
    Use(13, "Tn_26DN", "");
    {
        CTarnMiscDlg page(&host, "Misc");
        ASSERT_TRUE(Show(page, CTarnMiscDlg::kTemplate, host));
        EXPECT_FALSE(IsEnabled(page, CTarnMiscDlg::kPassword));
    }
    Use(3, "Tn_26DN", "");
    {
        CTarnMiscDlg page(&host, "Misc");
        ASSERT_TRUE(Show(page, CTarnMiscDlg::kTemplate, host));
        EXPECT_TRUE(IsEnabled(page, CTarnMiscDlg::kPassword));
        EnterText(page, CTarnMiscDlg::kPassword, "0042");
        EXPECT_EQ(block().Password, 42);
    }
}

TEST_F(OfflinePages, MiscHolmZ17ShowsTheThermalAddressAndItsSelect)
{
    Use(23, "Holm_Z17", "");
    block().ThermalAddress = 3;
    CTarnMiscDlg page(&host, "Misc");
    ASSERT_TRUE(Show(page, CTarnMiscDlg::kTemplate, host));
    EXPECT_TRUE(IsShown(page, CTarnMiscDlg::kThermal));
    EXPECT_TRUE(IsShown(page, CTarnMiscDlg::kThermalSelect));
    EXPECT_FALSE(IsShown(page, CTarnMiscDlg::kThermalUpload)) << "the buttons write: online only";
    EXPECT_EQ(EditText(page, CTarnMiscDlg::kThermal), "0003");
    PressButton(page, CTarnMiscDlg::kThermalSelect);
    EXPECT_EQ(select()[TarnFlag::ThermalAddress], 1);
    PressButton(page, CTarnMiscDlg::kThermalSelect);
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
    for (const Case& c : {Case{1, "1/50", 50}, Case{0, "1/60", 60}}) {
        SCOPED_TRACE(c.first);
        // The entries of both lists say "off": the mode never enables them then.
        Use(3, "Tn_500_FIXED_DN", "INSERT INTO TCam VALUES ('SensitivityUp', 1, 0, 10, 1);", c.video);
        block().ShutterMode = CTarnFixedCamera2Dlg::kModeFixed;
        block().Shutter = 10000;
        CTarnFixedCamera2Dlg page(&host, "Camera Setting Group 2");
        ASSERT_TRUE(Show(page, CTarnFixedCamera2Dlg::kTemplate, host));
        EXPECT_EQ(ListCount(page, CTarnFixedCamera2Dlg::kFixed), 9);
        EXPECT_EQ(ListText(page, CTarnFixedCamera2Dlg::kFixed), "1/10000");
        EXPECT_TRUE(IsEnabled(page, CTarnFixedCamera2Dlg::kFixed));
        EXPECT_FALSE(IsEnabled(page, CTarnFixedCamera2Dlg::kSens));
        ChooseListItem(page, CTarnFixedCamera2Dlg::kFixed, 0);
        EXPECT_EQ(ListText(page, CTarnFixedCamera2Dlg::kFixed), c.first);
        EXPECT_EQ(block().Shutter, c.firstValue);
        // No chosen item: nothing is read outside the table, nothing stored.
        ::SendMessage(page.m_hWnd, WM_KLT_COMBO_SELECT, CTarnFixedCamera2Dlg::kFixed, LPARAM(-1));
        EXPECT_EQ(block().Shutter, c.firstValue);

        ChooseListItem(page, CTarnFixedCamera2Dlg::kMode, CTarnFixedCamera2Dlg::kModeAes);
        EXPECT_FALSE(IsEnabled(page, CTarnFixedCamera2Dlg::kFixed));
        EXPECT_FALSE(IsEnabled(page, CTarnFixedCamera2Dlg::kSens)) << "State 0 wins over the mode";
        ChooseListItem(page, CTarnFixedCamera2Dlg::kMode, CTarnFixedCamera2Dlg::kModeFl);
        EXPECT_EQ(block().ShutterMode, 2);
        EXPECT_FALSE(IsEnabled(page, CTarnFixedCamera2Dlg::kFixed));
        EXPECT_FALSE(IsEnabled(page, CTarnFixedCamera2Dlg::kFixedSelect));
        EXPECT_FALSE(IsEnabled(page, CTarnFixedCamera2Dlg::kSens));
        EXPECT_FALSE(IsEnabled(page, CTarnFixedCamera2Dlg::kSensSelect));
    }
}

TEST_F(OfflinePages, FixedCamera2SensitivityUpInAesMode)
{
    Use(3, "Tn_500_FIXED_DN", "");
    block().ShutterMode = CTarnFixedCamera2Dlg::kModeAes;
    block().SensitivityUp = 1;
    CTarnFixedCamera2Dlg page(&host, "Camera Setting Group 2");
    ASSERT_TRUE(Show(page, CTarnFixedCamera2Dlg::kTemplate, host));
    EXPECT_TRUE(IsEnabled(page, CTarnFixedCamera2Dlg::kSens));
    EXPECT_FALSE(IsEnabled(page, CTarnFixedCamera2Dlg::kFixed));
    EXPECT_EQ(ListText(page, CTarnFixedCamera2Dlg::kSens), "Off");
    ChooseListItem(page, CTarnFixedCamera2Dlg::kSens, 3);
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
    for (const Case& c : {Case{3, 2, false, false, 3}, Case{17, 1, true, false, 2}, Case{23, 2, true, true, 3}}) {
        SCOPED_TRACE(c.type * 10 + c.setup);
        Use(c.type, c.type == 17 ? "Holm_Z41_36X_E" : "Tn_26DN", "");
        block().IlluminatorSetup = c.setup;
        block().Wiper = 3;
        CTarnCamera3Dlg page(&host, "Camera Setting Group 3");
        ASSERT_TRUE(Show(page, CTarnCamera3Dlg::kTemplate, host));
        EXPECT_TRUE(IsShown(page, CTarnCamera3Dlg::kPreComp));
        EXPECT_EQ(IsShown(page, CTarnCamera3Dlg::kWiper), c.holm);
        EXPECT_EQ(IsShown(page, CTarnCamera3Dlg::kOneShot), c.holm);
        EXPECT_EQ(IsShown(page, CTarnCamera3Dlg::kIlluminator), c.illuminator);
        EXPECT_EQ(IsEnabled(page, CTarnCamera3Dlg::kAudio), !c.holm) << "no Varrel line on a Holm";
        if (c.holm) {
            EXPECT_EQ(ListCount(page, CTarnCamera3Dlg::kIrFocus), c.irItems);
            EXPECT_TRUE(IsEnabled(page, CTarnCamera3Dlg::kOneShot));
            EXPECT_FALSE(IsEnabled(page, CTarnCamera3Dlg::kWasherStart)) << "a command: online only";
            ChooseListItem(page, CTarnCamera3Dlg::kWiper, 1);
            EXPECT_EQ(block().Wiper, 1);
            EXPECT_FALSE(IsEnabled(page, CTarnCamera3Dlg::kOneShot));
        } else {
            PressButton(page, CTarnCamera3Dlg::kAudio);
            EXPECT_EQ(block().AudioVarrel, 1);
            MoveSlider(page, CTarnCamera3Dlg::kPreComp, 6);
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
        EXPECT_EQ(SliderPos(page, CTarnCamera4Dlg::kThreshold), 3);
        EXPECT_EQ(SliderPos(page, CTarnCamera4Dlg::kNoiseLevel), 2);
        EXPECT_EQ(Checked(page, CTarnCamera4Dlg::kNoiseLevelSelect), 1) << "no entry: the flag alone";
        EXPECT_FALSE(pagetests::SliderEnabled(page, CTarnCamera4Dlg::kNoiseLevel)) << "a Tarn dome has none";
        EXPECT_TRUE(IsShown(page, CTarnCamera4Dlg::kStabilizationOn));
        MoveSlider(page, CTarnCamera4Dlg::kThreshold, 3);
        EXPECT_EQ(block().NightModeThreshold, 25);
        ChooseListItem(page, CTarnCamera4Dlg::kNightMode, 2);
        EXPECT_EQ(block().NightMode, 2);
    }
    Use(17, "Holm_Z41_36X_E", "");
    {
        CTarnCamera4Dlg page(&host, "Camera Setting Group 4");
        ASSERT_TRUE(Show(page, CTarnCamera4Dlg::kTemplate, host));
        EXPECT_TRUE(pagetests::SliderEnabled(page, CTarnCamera4Dlg::kNoiseLevel));
        PressButton(page, CTarnCamera4Dlg::kNoiseModeOff);
        EXPECT_EQ(block().NoiseReductionMode, 0);
        EXPECT_FALSE(pagetests::SliderEnabled(page, CTarnCamera4Dlg::kNoiseLevel));
        PressButton(page, CTarnCamera4Dlg::kNoiseModeOn);
        EXPECT_TRUE(pagetests::SliderEnabled(page, CTarnCamera4Dlg::kNoiseLevel));
        MoveSlider(page, CTarnCamera4Dlg::kNoiseLevel, 0);
        EXPECT_EQ(block().NoiseReductionLevel, 1);
        SaveShot(Grab(page), "tarn_camera4_offline_holm");
    }
    Use(27, "Tn_26DN", "");
    {
        CTarnCamera4Dlg page(&host, "Camera Setting Group 4");
        ASSERT_TRUE(Show(page, CTarnCamera4Dlg::kTemplate, host));
        EXPECT_FALSE(IsShown(page, CTarnCamera4Dlg::kStabilizationOn)) << "no stabilisation on type 27";
        EXPECT_FALSE(IsShown(page, CTarnCamera4Dlg::kStabilizationSelect));
    }
}

TEST_F(OfflinePages, FixedCamera3StoresTheCameraFields)
{
    Use(3, "Tn_500_FIXED_DN", "");
    block().NightModeThreshold = 40;  // the dome's threshold: not this page's
    CTarnFixedCamera3Dlg page(&host, "Camera Setting Group 3");
    ASSERT_TRUE(Show(page, CTarnFixedCamera3Dlg::kTemplate, host));
    EXPECT_EQ(ListText(page, CTarnFixedCamera3Dlg::kNightMode), "Off");
    MoveSlider(page, CTarnFixedCamera3Dlg::kThreshold, -7);
    EXPECT_EQ(block().CameraNightModeThreshold, -7);
    EXPECT_EQ(block().NightModeThreshold, 40);
    PressButton(page, CTarnFixedCamera3Dlg::kDnrAuto);
    EXPECT_EQ(block().DynamicNoiseReduction, 1);
    EXPECT_EQ(Checked(page, CTarnFixedCamera3Dlg::kDnrOff), 0);
    ChooseListItem(page, CTarnFixedCamera3Dlg::kRange, 3);
    EXPECT_EQ(block().DynamicRange, 3);
    ChooseListItem(page, CTarnFixedCamera3Dlg::kLunex, 1);
    EXPECT_EQ(block().Lunex, 1);
    PressButton(page, CTarnFixedCamera3Dlg::kRangeSelect);
    EXPECT_EQ(select()[TarnFlag::DynamicRange], 1);
    EXPECT_TRUE(session.IsOfflineModified());
    SaveShot(Grab(page), "tarn_fixed_camera3_offline");
}

TEST_F(OfflinePages, GoldenReports)
{
    Use(3, "Tn_26DN", "INSERT INTO TCam VALUES ('Stabilization', 0, 0, 1, 0);");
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
    const char* tail = "$k$T(50, 540, 550)$k";
    {
        CTarnCamera3Dlg page(&host, "Camera Setting Group 3");
        EXPECT_EQ(Report(page), std::string("$K(2)$n$n$U$r(2380)$al$u$n$T(85, 700, 710)"
                                            "$r(2368)$t4$n$r(2374)$t$r(2376)$n$r(2618)$t7$n"
                                            "$r(2620)$t$r(2622)$n$r(2593)$t$r(2595)$n$r(2642)$t$r(859)$n") + tail);
    }
    {
        CTarnCamera4Dlg page(&host, "Camera Setting Group 4");
        EXPECT_EQ(Report(page), std::string("$K(2)$n$n$U$r(150)$al$u$n$T(85, 700, 710)"
                                            "$r(2410)$t$r(859)$n$r(226)$t9$n$r(230)$t25$n$r(231)$t$r(860)$n") + tail);
    }
    {
        CTarnFixedCamera2Dlg page(&host, "Camera Setting Group 2");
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
        CTarnFixedCamera3Dlg page(&host, "Camera Setting Group 3");
        EXPECT_EQ(Report(page), std::string("$K(2)$n$n$U$r(150)$al$u$n$T(85, 700, 710)"
                                            "$r(2156)$t$r(437)$n$r(226)$t9$n$r(230)$t-4$n"
                                            "$r(2190)$t$r(2191)$n$r(2193)$t5$n") + tail);
    }
    {
        CTarnMiscDlg page(&host, "Misc");
        b.Address = 3;
        b.BaudRate = 9;
        b.AutoBaud = 0;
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
    EXPECT_FALSE(IsShown(page, CTarnMiscDlg::kAddressSelect));
    EXPECT_FALSE(IsShown(page, kSelectCaptionId));
    PressButton(page, CTarnMiscDlg::kAutoBaudOn);
    EXPECT_EQ(WritesTo(0x20, 0x1D2), std::vector<int>{1});
    EXPECT_EQ(Online().AutoBaud, 1);
    EnterText(page, CTarnMiscDlg::kAddress, "123");
    Settle();
    EXPECT_EQ(WritesTo(0x20, 0x1F0), std::vector<int>{123}) << "written once";
    EXPECT_EQ(dome.Value(0x20, 0x1F0), 123);
    EXPECT_EQ(Online().Address, 123);
    EXPECT_TRUE(WritesTo(0x20, 0x160).empty()) << "the password is not touched";
    EXPECT_FALSE(session.IsOfflineModified());

    // A refused address: the block and the box keep what the dome holds.
    dome.RefuseRegister(0x20, 0x1F0);
    EnterText(page, CTarnMiscDlg::kAddress, "77");
    EXPECT_EQ(Online().Address, 123);
    EXPECT_EQ(EditText(page, CTarnMiscDlg::kAddress), "0123");
}

TEST_F(OnlinePages, MiscBaudRateOverTheSerialLineAsksFirst)
{
    Online().BaudRate = 0;
    dome.SetValue(0x20, 0x1D1, 0);
    CTarnMiscDlg page(&host, "Misc");
    ASSERT_TRUE(Show(page, CTarnMiscDlg::kTemplate, host));

    // No: nothing written, the list back on 9600.
    ChooseListItem(page, CTarnMiscDlg::kBaud, 1);
    EXPECT_EQ(RequestsWithCaption(RecordedMessageDialogs(), 2393), 1);
    EXPECT_EQ(ListText(page, CTarnMiscDlg::kBaud), "19200");
    EXPECT_EQ(Online().BaudRate, 0) << "the block keeps the rate the dome uses until it took another";
    Answer(page, CTarnMiscDlg::kBaudTag, kNo);
    Settle();
    EXPECT_TRUE(WritesTo(0x20, 0x1D1).empty());
    EXPECT_EQ(ListText(page, CTarnMiscDlg::kBaud), "9600");
    EXPECT_EQ(side.Connection().BaudRate(), 9600);

    // Yes on a refused write: the tool keeps its rate and its link.
    dome.RefuseRegister(0x20, 0x1D1);
    ChooseListItem(page, CTarnMiscDlg::kBaud, 1);
    Answer(page, CTarnMiscDlg::kBaudTag, kYes);
    EXPECT_EQ(WritesTo(0x20, 0x1D1), std::vector<int>{1}) << "the write went out";
    EXPECT_EQ(side.Connection().BaudRate(), 9600);
    EXPECT_FALSE(session.IsBaudChangeReconnect());
    EXPECT_EQ(Online().BaudRate, 0);
    EXPECT_EQ(ListText(page, CTarnMiscDlg::kBaud), "9600");
    EXPECT_EQ(page.ConfirmedBaudCode(), 0);
}

TEST_F(OnlinePages, MiscBaudRateYesWritesAndReopensAtTheNewRate)
{
    Online().BaudRate = 0;
    CTarnMiscDlg page(&host, "Misc");
    ASSERT_TRUE(Show(page, CTarnMiscDlg::kTemplate, host));
    ChooseListItem(page, CTarnMiscDlg::kBaud, 1);
    Answer(page, CTarnMiscDlg::kBaudTag, kYes);
    EXPECT_EQ(WritesTo(0x20, 0x1D1), std::vector<int>{1});
    EXPECT_EQ(Online().BaudRate, 1);
    EXPECT_EQ(page.ConfirmedBaudCode(), 1);
    EXPECT_TRUE(session.IsBaudChangeReconnect());
    EXPECT_EQ(side.Connection().BaudRate(), 19200);
    EXPECT_TRUE(device.WaitUntil([&] { return side.Connection().IsConnected(); }))
        << "the port opens again at the new rate";
}

TEST_F(OnlinePages, MiscBaudRateOnTheVideoLineIsWrittenAtOnce)
{
    app.SetConnectionMode(IConnectionSettings::kModeVideoLine);
    Online().BaudRate = 0;
    CTarnMiscDlg page(&host, "Misc");
    ASSERT_TRUE(Show(page, CTarnMiscDlg::kTemplate, host));
    ChooseListItem(page, CTarnMiscDlg::kBaud, 2);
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
    EXPECT_TRUE(IsShown(page, CTarnMiscDlg::kAddressUpload));
    EnterText(page, CTarnMiscDlg::kAddress, "2");
    Settle();
    EXPECT_TRUE(WritesTo(0x20, 0x1F0).empty()) << "stored only";
    PressButton(page, CTarnMiscDlg::kAddressUpload);
    EXPECT_EQ(RequestsWithCaption(RecordedMessageDialogs(), 2682), 1) << "equal addresses";
    Settle();
    EXPECT_TRUE(WritesTo(0x20, 0x1F0).empty());
    EnterText(page, CTarnMiscDlg::kThermal, "0");
    PressButton(page, CTarnMiscDlg::kThermalUpload);
    EXPECT_EQ(RequestsWithCaption(RecordedMessageDialogs(), 2677), 1) << "thermal address 0";
    EnterText(page, CTarnMiscDlg::kThermal, "9");
    PressButton(page, CTarnMiscDlg::kAddressUpload);
    EXPECT_EQ(WritesTo(0x20, 0x1F0), std::vector<int>{2});
}

TEST_F(OnlinePages, Camera3BoardKindDecidesPreCompAndVarrel)
{
    image.m_nTarnBoardKind = 2;
    Online().PreComp = 3;
    Online().AudioVarrel = 0;
    {
        CTarnCamera3Dlg page(&host, "Camera Setting Group 3");
        ASSERT_TRUE(Show(page, CTarnCamera3Dlg::kTemplate, host));
        EXPECT_FALSE(pagetests::SliderEnabled(page, CTarnCamera3Dlg::kPreComp));
        EXPECT_TRUE(IsEnabled(page, CTarnCamera3Dlg::kAudio));
        PressButton(page, CTarnCamera3Dlg::kAudio);
        EXPECT_EQ(WritesTo(0x20, 0x235), std::vector<int>{1});
        EXPECT_EQ(Online().AudioVarrel, 1);
        // A change the board cannot take (reached past the disabled slider) is neither written
        // nor kept.
        MoveSlider(page, CTarnCamera3Dlg::kPreComp, 8);
        Settle();
        EXPECT_TRUE(WritesTo(0x20, 0x1A2).empty());
        EXPECT_EQ(Online().PreComp, 3);
    }
    image.m_nTarnBoardKind = 6;  // pre-compensation's step writes only on boards 1, 3, 4 and 5
    {
        CTarnCamera3Dlg page(&host, "Camera Setting Group 3");
        ASSERT_TRUE(Show(page, CTarnCamera3Dlg::kTemplate, host));
        EXPECT_FALSE(pagetests::SliderEnabled(page, CTarnCamera3Dlg::kPreComp));
        EXPECT_FALSE(IsEnabled(page, CTarnCamera3Dlg::kAudio));
    }
    image.m_nTarnBoardKind = 1;
    {
        CTarnCamera3Dlg page(&host, "Camera Setting Group 3");
        ASSERT_TRUE(Show(page, CTarnCamera3Dlg::kTemplate, host));
        EXPECT_TRUE(pagetests::SliderEnabled(page, CTarnCamera3Dlg::kPreComp));
        MoveSlider(page, CTarnCamera3Dlg::kPreComp, 8);
        EXPECT_EQ(WritesTo(0x20, 0x1A2), std::vector<int>{8});
        EXPECT_EQ(Online().PreComp, 8);
    }
}

TEST_F(OnlinePages, FixedCameraShutterModeWritesTheCameraRegister)
{
    SetDome(3, "Tn_500_FIXED_DN");
    Online().ShutterMode = 0;
    Online().Shutter = 50;
    CTarnFixedCamera2Dlg page(&host, "Camera Setting Group 2");
    ASSERT_TRUE(Show(page, CTarnFixedCamera2Dlg::kTemplate, host));
    ChooseListItem(page, CTarnFixedCamera2Dlg::kMode, CTarnFixedCamera2Dlg::kModeFl);
    EXPECT_EQ(WritesTo(0x40, 0x110), std::vector<int>{2});
    EXPECT_FALSE(IsEnabled(page, CTarnFixedCamera2Dlg::kFixed));
    EXPECT_FALSE(IsEnabled(page, CTarnFixedCamera2Dlg::kSens));
}

} // namespace
