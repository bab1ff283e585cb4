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

// Gives the tests an offline image of a Rux camera set to PAL. The third argument of SetOffline
// selects the video standard, 1 for PAL and 0 for NTSC, and the shutter times a page offers depend
// on it.
class RuxOffline : public OfflineRig
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because SetOffline works on the rig that it prepares.
        OfflineRig::SetUp();
        SetOffline(9, "RUX-5085", 1);  // PAL
    }
};

TEST_F(RuxOffline, TheShortestShutterIsStoredAs2815AndShownAsOneHundredThousandth)
{
    using Page = CCameraRuxExposure;
    // Replaces the fixture's PAL before the page is built, so that its lists are filled for NTSC.
    SetOffline(9, "RUX-5085", 0);  // NTSC
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[1];
    m.Shutter = 1;
    // 2815 is a stored code and not a divisor: the page has to translate it to 1/100000, whereas a
    // value such as 250 is shown as 1/250.
    m.DefaultShutter = 2815;
    m.SensitivityUp = 1;
    Page page(&host, "Mode 1 (Exposure)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_EQ(ListText(page, IDC_FIXED_RUX_EXPOSURE_DEFAULT), "1/100000");
    EXPECT_TRUE(IsShown(page, IDC_FIXED_RUX_EXPOSURE_DEFAULT));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_RUX_EXPOSURE_FIXED));
    EXPECT_TRUE(IsEnabled(page, IDC_FIXED_SENS)) << "sensitivity-up only with AES";
    EXPECT_FALSE(IsShown(page, IDC_FIXED_ACTUAL_SHUTTER)) << "no live values offline";
    EXPECT_TRUE(IsShown(page, IDC_FIXED_SELECT_CAPTION));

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
    // Fixed and default shutter are separate fields with separate lists. Both start at 250, a time
    // the flickerless list doesn't offer.
    m.FixedShutter = 250;
    m.DefaultShutter = 250;
    Page page(&host, "Mode 1 (Exposure)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_RUX_EXPOSURE_FIXED));
    EXPECT_EQ(ListText(page, IDC_FIXED_RUX_EXPOSURE_FIXED), "1/250");
    ChooseListItem(page, IDC_FIXED_RUX_EXPOSURE_SHUTTER, 2);
    EXPECT_EQ(m.Shutter, 2);
    // The stored 250 is replaced by 120 as soon as flickerless is chosen. The list then holds
    // exactly two entries, so the old time was not added as a "not a choice" entry.
    EXPECT_EQ(m.DefaultShutter, 120);
    EXPECT_EQ(ListText(page, IDC_FIXED_RUX_EXPOSURE_DEFAULT), "1/120");
    EXPECT_EQ(ListCount(page, IDC_FIXED_RUX_EXPOSURE_DEFAULT), 2);
    EXPECT_FALSE(IsEnabled(page, IDC_FIXED_SENS));

    // Showing a mode whose time the list lacks shows it as stored and changes nothing; the user's
    // next shutter mode brings the mode's default with it.
    CAMERA_MODE_STRUCT& m2 = image.CameraBlock(false).Mode[2];
    m2.Shutter = 1;
    m2.DefaultShutter = 333;
    // The earlier edits have already set the modified flag. It is cleared here so that the check
    // below tells whether merely showing the page changes anything.
    session.SetOfflineModified(false);
    Page page2(&host, "Mode 2 (Exposure)");
    ASSERT_TRUE(Show(page2, Page::kTemplate, host));
    EXPECT_EQ(m2.DefaultShutter, 333);
    EXPECT_EQ(ListText(page2, IDC_FIXED_RUX_EXPOSURE_DEFAULT), "333 (not a choice)");
    EXPECT_FALSE(session.IsOfflineModified());
    // The shutter mode was already 1, so choosing it again leaves that field as it was. The choice
    // still has to replace 333 by 100 and mark the image as modified.
    ChooseListItem(page2, IDC_FIXED_RUX_EXPOSURE_SHUTTER, 1);  // AES again: the list lacks the time
    EXPECT_EQ(m2.DefaultShutter, 100) << "AES on mode 2, PAL";
    EXPECT_EQ(ListText(page2, IDC_FIXED_RUX_EXPOSURE_DEFAULT), "1/100");
    EXPECT_TRUE(session.IsOfflineModified());
}

TEST_F(RuxOffline, TheGainModeSwapsTheMaximumAndTheFixedGain)
{
    using Page = CCameraRuxExposure;
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[1];
    // Gain 1 shows the maximum gain and gain 0 the fixed gain. The two groups exclude each other,
    // so the test checks both before and after the switch.
    m.Gain = 1;
    Page page(&host, "Mode 1 (Exposure)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_MAX));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_RUX_EXPOSURE_FIXED_GAIN));
    PressButton(page, IDC_FIXED_FIXED_GAIN_BUTTON);
    EXPECT_EQ(m.Gain, 0);
    EXPECT_FALSE(IsShown(page, IDC_FIXED_MAX));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_RUX_EXPOSURE_FIXED_GAIN));
    EXPECT_FALSE(SliderEditEnabled(page, IDC_FIXED_RUX_EXPOSURE_FIXED_GAIN)) << "the Rux sliders take no typing";
}

TEST_F(RuxOffline, StabilisationOnLocksTheZoomRate)
{
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[1];
    // The stored rate is not the factor itself: value 2 is shown as x4.
    m.DigitalRate = 2;
    m.ZoomStabilization = 0;
    auto pageMade = MakePage<CFixedCameraPage>("CDigitalZoomDlg", &host, "Mode 1 (Image Adjustment)");
    CFixedCameraPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CAMERA_NAV_RUX_PAGES_2812, host));
    EXPECT_EQ(ListText(page, IDC_FIXED_RATE), "x4");
    EXPECT_TRUE(IsEnabled(page, IDC_FIXED_RATE));
    PressButton(page, IDC_FIXED_DIS_ON);
    EXPECT_EQ(m.ZoomStabilization, 1);
    EXPECT_FALSE(IsEnabled(page, IDC_FIXED_RATE));
    // The rate's Select box is locked together with the list, so a rate that can't be edited can't
    // be selected either.
    EXPECT_FALSE(IsEnabled(page, IDC_FIXED_RATE_SELECT));
    PressButton(page, IDC_FIXED_DIS_OFF);
    EXPECT_TRUE(IsEnabled(page, IDC_FIXED_RATE));

    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    // The whole report is compared, after stabilisation was switched off again: the 2834 row holds
    // the off text and the 265 row the rate x4.
    EXPECT_EQ(Markup(view), "$K(2)$n$n$U$r(2723)$al$u$n$T(85, 700, 710)$r(2834)$t$r(860)$n$r(265)$tx4$n$T(50, 540, 550)");
}

TEST_F(RuxOffline, TheRuxAlarmOutputDrivesTheRelayGroupAndMonoIsOneHundred)
{
    CAMERA_SETTINGS_STRUCT& s = image.CameraBlock(false);
    // Output 0 shows the relay controls. Choosing entry 1 must hide the relay button together with
    // its Select box.
    s.AlarmOutSelect = 0;
    auto pageMade = MakePage<CFixedCameraPage>("CCameraRuxAlarmIO", &host, "Alarm I/O");
    CFixedCameraPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CAMERA_NAV_RUX_PAGES_2835, host));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_RUX_ALARM_IO_RELAY_ON));
    ChooseListItem(page, IDC_FIXED_OUTPUT, 1);
    EXPECT_FALSE(IsShown(page, IDC_FIXED_RUX_ALARM_IO_RELAY_ON));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_RUX_ALARM_IO_RELAY_SELECT));
    ChooseListItem(page, IDC_FIXED_RUX_ALARM_IO_ACTION, 7);
    // The list position is not what gets stored: the entry at position 7 is kept as 100.
    EXPECT_EQ(s.AlarmInAction, 100);
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    EXPECT_NE(Markup(view).find("$r(2519)$t$r(607)$n"), std::string::npos) << Markup(view);
}

TEST_F(OnlineRig, TheLiveShutterAndGainArePolledOnline)
{
    using Page = CCameraRuxExposure;
    SetCamera(9, "RUX-5085");
    // The profile asks for 200 ms and is written before the page is built; the page raises the
    // period to its lower limit of 500.
    platform::WriteProfileInt("Init", "ActualShutterAGCDelay", 200);
    camera.SetValue(0x40, 0x115, 2815);
    camera.SetValue(0x40, 0x134, 17);
    Page page(&host, "Mode 0 (Exposure)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_EQ(page.StoredLivePollPeriod(), 500) << "at least 500 ms";
    FireTimer(page, kPageLiveTimer);
    // The live field gives the translated code 2815 without the "1/" that the shutter list puts
    // before it.
    EXPECT_EQ(EditText(page, IDC_FIXED_ACTUAL_SHUTTER), "100000");
    EXPECT_EQ(EditText(page, IDC_FIXED_ACTUAL_AGC), "17");
    EXPECT_TRUE(IsShown(page, IDC_FIXED_ACTUAL_SHUTTER));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_SELECT_CAPTION));

    // While a device operation runs on the worker the poll leaves the camera alone.
    session.SetWorkerBusy(true);
    // The camera's gain is changed to 3 while the worker is busy. A poll that went through would
    // show 3, so the old 17 proves that none did.
    camera.SetValue(0x40, 0x134, 3);
    FireTimer(page, kPageLiveTimer);
    EXPECT_EQ(EditText(page, IDC_FIXED_ACTUAL_AGC), "17");
    session.SetWorkerBusy(false);
    // The profile entry outlives the page, so a period of 1000 is put back for whatever reads it
    // next.
    platform::WriteProfileInt("Init", "ActualShutterAGCDelay", 1000);
}

} // namespace
