// The Rux pages: the exposure page (shutter lists by video standard and shutter mode, the reset of
// a time the list lacks, the gain groups, the live values) and the image adjustment page.
#include "pages/fixed/CameraAlarmDlg.h"
#include "pages/fixed/CameraRuxDlg.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"

#include "platform/Profile.h"

using namespace pagerig;
using namespace pagetests;

namespace {

class RuxOffline : public OfflineRig
{
protected:
    void SetUp() override
    {
        OfflineRig::SetUp();
        SetOffline(9, "RUX-5085", 1);  // PAL
    }
};

TEST_F(RuxOffline, TheShortestShutterIsStoredAs2815AndShownAsOneHundredThousandth)
{
    using Page = CCameraRuxExposure;
    SetOffline(9, "RUX-5085", 0);  // NTSC
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[1];
    m.Shutter = 1;
    m.DefaultShutter = 2815;
    m.SensitivityUp = 1;
    Page page(&host, "Mode 1 (Exposure)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_EQ(ListText(page, Page::kDefault), "1/100000");
    EXPECT_TRUE(IsShown(page, Page::kDefault));
    EXPECT_FALSE(IsShown(page, Page::kFixed));
    EXPECT_TRUE(IsEnabled(page, Page::kSens)) << "sensitivity-up only with AES";
    EXPECT_FALSE(IsShown(page, Page::kActualShutter)) << "no live values offline";
    EXPECT_TRUE(IsShown(page, Page::kSelectCaption));

    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    EXPECT_NE(Markup(view).find("$r(425)$t1/100000$n"), std::string::npos) << Markup(view);
    EXPECT_NE(Markup(view).find("$r(427)$t$r(428)$n"), std::string::npos) << Markup(view);
    SaveShot(Grab(page), "rux_exposure_offline");
}

TEST_F(RuxOffline, FixedToFlickerlessResetsATimeTheListLacksAndCountsAsAChange)
{
    using Page = CCameraRuxExposure;
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[1];
    m.Shutter = 0;
    m.FixedShutter = 250;
    m.DefaultShutter = 250;
    Page page(&host, "Mode 1 (Exposure)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_TRUE(IsShown(page, Page::kFixed));
    EXPECT_EQ(ListText(page, Page::kFixed), "1/250");
    ChooseListItem(page, Page::kShutter, 2);
    EXPECT_EQ(m.Shutter, 2);
    EXPECT_EQ(m.DefaultShutter, 120);
    EXPECT_EQ(ListText(page, Page::kDefault), "1/120");
    EXPECT_EQ(ListCount(page, Page::kDefault), 2);
    EXPECT_FALSE(IsEnabled(page, Page::kSens));

    // Showing a mode whose time the list lacks shows it as stored and changes nothing; the user's
    // next shutter mode brings the mode's default with it.
    CAMERA_MODE_STRUCT& m2 = image.CameraBlock(false).Mode[2];
    m2.Shutter = 1;
    m2.DefaultShutter = 333;
    session.SetOfflineModified(false);
    Page page2(&host, "Mode 2 (Exposure)");
    ASSERT_TRUE(Show(page2, Page::kTemplate, host));
    EXPECT_EQ(m2.DefaultShutter, 333);
    EXPECT_EQ(ListText(page2, Page::kDefault), "333 (not a choice)");
    EXPECT_FALSE(session.IsOfflineModified());
    ChooseListItem(page2, Page::kShutter, 1);  // AES again: the list lacks the time
    EXPECT_EQ(m2.DefaultShutter, 100) << "AES on mode 2, PAL";
    EXPECT_EQ(ListText(page2, Page::kDefault), "1/100");
    EXPECT_TRUE(session.IsOfflineModified());
}

TEST_F(RuxOffline, TheGainModeSwapsTheMaximumAndTheFixedGain)
{
    using Page = CCameraRuxExposure;
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[1];
    m.Gain = 1;
    Page page(&host, "Mode 1 (Exposure)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_TRUE(IsShown(page, Page::kMax));
    EXPECT_FALSE(IsShown(page, Page::kFixedGain));
    PressButton(page, Page::kFixedGainButton);
    EXPECT_EQ(m.Gain, 0);
    EXPECT_FALSE(IsShown(page, Page::kMax));
    EXPECT_TRUE(IsShown(page, Page::kFixedGain));
    EXPECT_FALSE(SliderEditEnabled(page, Page::kFixedGain)) << "the Rux sliders take no typing";
}

TEST_F(RuxOffline, StabilisationOnLocksTheZoomRate)
{
    using Page = CDigitalZoomDlg;
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[1];
    m.DigitalRate = 2;
    m.ZoomStabilization = 0;
    Page page(&host, "Mode 1 (Image Adjustment)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_EQ(ListText(page, Page::kRate), "x4");
    EXPECT_TRUE(IsEnabled(page, Page::kRate));
    PressButton(page, Page::kDisOn);
    EXPECT_EQ(m.ZoomStabilization, 1);
    EXPECT_FALSE(IsEnabled(page, Page::kRate));
    EXPECT_FALSE(IsEnabled(page, Page::kRateSelect));
    PressButton(page, Page::kDisOff);
    EXPECT_TRUE(IsEnabled(page, Page::kRate));

    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    EXPECT_EQ(Markup(view), "$K(2)$n$n$U$r(2723)$al$u$n$T(85, 700, 710)$r(2834)$t$r(860)$n$r(265)$tx4$n$T(50, 540, 550)");
}

TEST_F(RuxOffline, TheRuxAlarmOutputDrivesTheRelayGroupAndMonoIsOneHundred)
{
    using Page = CCameraRuxAlarmIO;
    CAMERA_SETTINGS_STRUCT& s = image.CameraBlock(false);
    s.AlarmOutSelect = 0;
    Page page(&host, "Alarm I/O");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_TRUE(IsShown(page, Page::kRelayOn));
    ChooseListItem(page, Page::kOutput, 1);
    EXPECT_FALSE(IsShown(page, Page::kRelayOn));
    EXPECT_FALSE(IsShown(page, Page::kRelaySelect));
    ChooseListItem(page, Page::kAction, 7);
    EXPECT_EQ(s.AlarmInAction, 100);
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    EXPECT_NE(Markup(view).find("$r(2519)$t$r(607)$n"), std::string::npos) << Markup(view);
}

TEST_F(OnlineRig, TheLiveShutterAndGainArePolledOnline)
{
    using Page = CCameraRuxExposure;
    SetCamera(9, "RUX-5085");
    platform::WriteProfileInt("Init", "ActualShutterAGCDelay", 200);
    camera.SetValue(0x40, 0x115, 2815);
    camera.SetValue(0x40, 0x134, 17);
    Page page(&host, "Mode 0 (Exposure)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_EQ(page.PollPeriod(), 500) << "at least 500 ms";
    FireTimer(page, kPageLiveTimer);
    EXPECT_EQ(EditText(page, Page::kActualShutter), "100000");
    EXPECT_EQ(EditText(page, Page::kActualAgc), "17");
    EXPECT_TRUE(IsShown(page, Page::kActualShutter));
    EXPECT_FALSE(IsShown(page, Page::kSelectCaption));

    // While a device operation runs on the worker the poll leaves the camera alone.
    session.SetWorkerBusy(true);
    camera.SetValue(0x40, 0x134, 3);
    FireTimer(page, kPageLiveTimer);
    EXPECT_EQ(EditText(page, Page::kActualAgc), "17");
    session.SetWorkerBusy(false);
    platform::WriteProfileInt("Init", "ActualShutterAGCDelay", 1000);
}

} // namespace
