// The synchronization, day/night, alarm, miscellaneous, cable compensation and camera
// identification pages: offline in the configuration image, online against the simulated camera
// over RS-232, and their report sections.
#include "pages/fixed/CameraAlarmDlg.h"
#include "pages/fixed/CameraCableCompDlg.h"
#include "pages/fixed/CameraDayNightDlg.h"
#include "pages/fixed/CameraLockingDlg.h"
#include "pages/fixed/CameraMiscDlg.h"
#include "tests/pages/fixed/PageRig.h"
#include "tests/pages/fixed/PageControls.h"

#include "binding/fixed/CameraDefaults.h"
#include "tests/sim/IdentityRegisters.h"
#include "binding/fixed/CameraSteps.h"
#include "ui-klt/controls/KLTBitmapButton.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <cstring>

using namespace pagerig;
using namespace pagetests;

namespace {


// The online rig (the rig's captions, then the program's string table).
class OnlinePages : public OnlineRig
{
};

// ---- Synchronization ------------------------------------------------------------------------------

TEST_F(OfflineRig, APhaseShowsAtItsListPositionAndTheEditBoxNeverTakesTyping)
{
    using Page = CCameraLockingDlg;
    // The reference points into the offline block itself, so the expectations below read what the
    // page has stored, not a copy taken before.
    CAMERA_SETTINGS_STRUCT& s = image.CameraBlock(false);
    s.Synchronization = 0;
    // An odd phase is chosen on purpose: the list goes in steps of two degrees, so 181 falls on
    // position 181 / 2 = 90, and position 90 reads "180".
    s.VerticalPhase = 181;
    Page page(&host, "Locking");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_EQ(SliderPos(page, IDC_FIXED_LOCKING_V), 90);
    EXPECT_EQ(SliderText(page, IDC_FIXED_LOCKING_V), "180");
    EXPECT_TRUE(SliderEnabled(page, IDC_FIXED_LOCKING_V));
    EXPECT_FALSE(SliderEditEnabled(page, IDC_FIXED_LOCKING_V)) << "typing 90 would be read as position 90";

    // The way back doubles the position: 45 is stored as 90 degrees. The image holds degrees, not
    // list positions.
    MoveSlider(page, IDC_FIXED_LOCKING_V, 45);
    EXPECT_EQ(s.VerticalPhase, 90);
    EXPECT_TRUE(session.IsOfflineModified());

    // The source decides which phase applies: Internal none, Line Lock the vertical one.
    ChooseListItem(page, IDC_FIXED_LOCKING_SYNC, 1);
    EXPECT_EQ(s.Synchronization, 1);
    EXPECT_FALSE(SliderEnabled(page, IDC_FIXED_LOCKING_V));
    EXPECT_FALSE(SliderEnabled(page, IDC_FIXED_H));
    // Going back from source 1 takes the slider from disabled to enabled, and that step must not
    // open its edit box along with it.
    ChooseListItem(page, IDC_FIXED_LOCKING_SYNC, 0);
    EXPECT_TRUE(SliderEnabled(page, IDC_FIXED_LOCKING_V));
    EXPECT_FALSE(SliderEditEnabled(page, IDC_FIXED_LOCKING_V)) << "still no typing after the slider is enabled again";
    // Source 2 is the reverse of source 0: the horizontal phase applies and the vertical one does
    // not, so one choice has to switch both sliders.
    ChooseListItem(page, IDC_FIXED_LOCKING_SYNC, 2);
    EXPECT_FALSE(SliderEnabled(page, IDC_FIXED_LOCKING_V));
    EXPECT_TRUE(SliderEnabled(page, IDC_FIXED_H));
    SaveShot(Grab(page), "locking_offline");
}

TEST_F(OfflineRig, TheRuxCamerasTakeEveryDegreeAndOnlyTwoSources)
{
    using Page = CCameraLockingDlg;
    // The model is set before the page is built, because it decides both how a phase maps to the
    // slider and which rows the page shows.
    SetOffline(9, "RUX-5085");
    CAMERA_SETTINGS_STRUCT& s = image.CameraBlock(false);
    s.Synchronization = 0;
    // The same 181 as in the test before, but for this model position and degrees are one number,
    // so nothing is rounded to 180.
    s.VerticalPhase = 181;
    Page page(&host, "Synchronization");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_EQ(SliderPos(page, IDC_FIXED_LOCKING_V), 181);
    EXPECT_EQ(SliderText(page, IDC_FIXED_LOCKING_V), "181");
    // The top end shows the difference best: 359 is stored unchanged, while the two-degree mapping
    // would make 718 of it.
    MoveSlider(page, IDC_FIXED_LOCKING_V, 359);
    EXPECT_EQ(s.VerticalPhase, 359);
    EXPECT_EQ(ListCount(page, IDC_FIXED_LOCKING_SYNC), 2) << "neither Genlock nor HV Lock";
    EXPECT_FALSE(IsShown(page, IDC_FIXED_H));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_SC));
}

TEST_F(OnlinePages, TheSourceGoesToTheCameraAndTheReportFollowsIt)
{
    using Page = CCameraLockingDlg;
    // The values are put into the simulated camera and not into the image, so the page can get
    // them only by reading: 0x1A0 is the source, 0x1A1 the vertical phase.
    camera.SetValue(0x40, 0x1A0, 2);
    camera.SetValue(0x40, 0x1A1, 100);
    Page page(&host, "Locking");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    // The reload timer is fired by hand, so the test does not wait for it. The checks after it
    // need the camera's values both in the list and in the online block.
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(ListPosition(page, IDC_FIXED_LOCKING_SYNC), 2);
    EXPECT_EQ(image.CameraBlock(true).VerticalPhase, 100);
    EXPECT_FALSE(IsShown(page, kSelectCaptionId));

    ChooseListItem(page, IDC_FIXED_LOCKING_SYNC, 0);
    // Pump lets the work that the choice has started run to its end; the camera's register is read
    // only after that.
    Pump();
    EXPECT_EQ(camera.Value(0x40, 0x1A0), 0);
    EXPECT_TRUE(SliderEnabled(page, IDC_FIXED_LOCKING_V));
    // The two-degree steps hold online too: position 10 reaches the camera as 20.
    MoveSlider(page, IDC_FIXED_LOCKING_V, 10);
    Pump();
    EXPECT_EQ(camera.Value(0x40, 0x1A1), 20);

    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    // The section has the source and one phase line. Its "$t20" is the phase in degrees just
    // written, not slider position 10, and with source 0 there is no line for the horizontal
    // phase.
    EXPECT_EQ(Markup(view), "$K(2)$n$n$U$r(145)$al$u$n$T(50, 540, 550)$T(85, 700, 710)"
                            "$r(571)$t$r(572)$n$r(576)$t20$n$T(50, 540, 550)");
}

// Online a Rux camera shows the source it detected below the vertical phase: the rows it has no
// phase for (horizontal, sub-carrier) leave no gap above it.
TEST_F(OnlinePages, TheRuxDetectedSourceStandsOneRowBelowTheVerticalPhase)
{
    using Page = CCameraLockingDlg;
    SetCamera(9, "RUX-5085");
    Page page(&host, "Synchronization");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_H_CAPTION));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_SC_CAPTION));
    ASSERT_TRUE(IsShown(page, IDC_FIXED_LOCKING_DETECTED_CAPTION));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_DETECTED_SYNC));
    // The height of one row is 30 dialog units. MapDialogRect turns it into pixels for this
    // dialog's font, so the comparison below holds at any font size. The other three rectangles
    // are in screen coordinates, and only their differences are used.
    CRect step(0, 0, 4, 30), vertical, detected, box;
    ::MapDialogRect(page.m_hWnd, &step);
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_FIXED_LOCKING_V_CAPTION), &vertical);
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_FIXED_LOCKING_DETECTED_CAPTION), &detected);
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, IDC_FIXED_DETECTED_SYNC), &box);
    EXPECT_EQ(detected.top - vertical.top, step.bottom) << "no gap where the phases are hidden";
    // The box may start a little lower than its caption but has to stay within the same row. The
    // two bounds together catch a caption that moved up while its box stayed behind.
    EXPECT_GT(box.top, detected.top) << "the box moves with its caption";
    EXPECT_LT(box.top - detected.top, step.bottom);
    SaveShot(Grab(page), "locking_rux_online");
}

TEST_F(OfflineRig, TheDetectedSourcePollRunsOnlyOnlineAndWaitsForTheWorker)
{
    // 500 lies below the lower limit, so the page must raise it to 1000 instead of taking it over.
    // It is written before the page is built, so that the page finds it whenever it reads the
    // setting.
    platform::WriteProfileInt("Init", "DetectedSyncDelay", 500);
    CCameraLockingDlg page(&host, "Locking");
    ASSERT_TRUE(Show(page, CCameraLockingDlg::kTemplate, host));
    EXPECT_EQ(page.StoredLivePollPeriod(), 1000) << "at least a second";
    EXPECT_FALSE(IsShown(page, IDC_FIXED_DETECTED_SYNC));
}

// ---- Day/night --------------------------------------------------------------------------------------

TEST_F(OfflineRig, TheRuxSwitchDelaySkipsThreeAndItsSlidersTakeNoTyping)
{
    using Page = CCameraDayNightDlg;
    SetOffline(9, "RUX-5085");
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[1];
    m.DayNightColor = 2;
    // The list has no entry for the stored value 3, so from there on position and value differ by
    // one: value 4 stands at position 3 and reads "5".
    m.DayNightSwitchDelay = 4;
    Page page(&host, "Mode 1 (DayNight)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_EQ(ListText(page, IDC_FIXED_DELAY), "5");
    // Position 9 is chosen first because the image already holds 4. Choosing position 3 at once
    // would leave the value as it was and prove nothing; now it has to go from 10 back to 4.
    ChooseListItem(page, IDC_FIXED_DELAY, 9);
    EXPECT_EQ(m.DayNightSwitchDelay, 10) << "\"240\"";
    ChooseListItem(page, IDC_FIXED_DELAY, 3);
    EXPECT_EQ(m.DayNightSwitchDelay, 4) << "\"5\"";
    // Only the edit boxes are closed; the level can still be moved with its slider, as the check
    // of SliderEnabled shows.
    EXPECT_FALSE(SliderEditEnabled(page, IDC_FIXED_DAY_NIGHT_LEVEL));
    EXPECT_FALSE(SliderEditEnabled(page, IDC_FIXED_ILLUMINATOR));
    EXPECT_TRUE(SliderEnabled(page, IDC_FIXED_DAY_NIGHT_LEVEL));
    SaveShot(Grab(page), "daynight_rux_offline");
}

TEST_F(OfflineRig, TheDayNightModeEnablesWhatAppliesToIt)
{
    using Page = CCameraDayNightDlg;
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[1];
    m.DayNightColor = 0;
    Page page(&host, "Mode 1 (DayNight)");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    struct Case
    {
        int mode;
        // Each row enables at least what the row before it does: mode 0 nothing, mode 1 the
        // enhanced and burst controls, mode 2 also the level and the two priority controls. The
        // priority column is checked on two controls.
        bool level, priority, ir, burst;
    } cases[] = {{0, false, false, false, false}, {1, false, false, true, true}, {2, true, true, true, true}};
    // One page goes through all the modes without being built again, so the controls must follow
    // each choice and not only the mode found on opening.
    for (const Case& c : cases) {
        ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, c.mode);
        EXPECT_EQ(m.DayNightColor, c.mode);
        EXPECT_EQ(SliderEnabled(page, IDC_FIXED_DAY_NIGHT_LEVEL), c.level) << c.mode;
        EXPECT_EQ(IsEnabled(page, IDC_FIXED_DAY_NIGHT_MOTION), c.priority) << c.mode;
        EXPECT_EQ(IsEnabled(page, IDC_FIXED_PRIORITY_SELECT), c.priority) << c.mode;
        EXPECT_EQ(IsEnabled(page, IDC_FIXED_ENHANCED), c.ir) << c.mode;
        EXPECT_EQ(IsEnabled(page, IDC_FIXED_BURST_ON), c.burst) << c.mode;
    }
    EXPECT_FALSE(IsShown(page, IDC_FIXED_DELAY)) << "only the Rux cameras have a switch delay";
    EXPECT_FALSE(IsShown(page, IDC_FIXED_ILLUMINATOR));
}

TEST_F(OfflineRig, DayNightReportHasOneLineInColour)
{
    CAMERA_MODE_STRUCT& m = image.CameraBlock(false).Mode[1];
    m.DayNightColor = 0;
    CCameraDayNightDlg page(&host, "Mode 1 (DayNight)");
    CKLTRichViewWnd view;
    // The page has not been shown here, so the report has to take its values from the image and
    // cannot rely on the controls.
    page.WriteReport(MakeContext(view));
    // Mode 0 gives the single line "$r(440)$t$r(441)". The settings that this mode disables on the
    // page are left out of the report as well.
    EXPECT_EQ(Markup(view), "$K(2)$n$n$U$r(142)$al$u$n$T(50, 540, 550)$T(85, 700, 710)$r(440)$t$r(441)$n$T(50, 540, 550)");
}

// ---- Alarms -------------------------------------------------------------------------------------------

TEST_F(OnlinePages, TheMonoActionIsOneHundredOnTheCameraAndShowsAsMono)
{
    // The page is made by its class name and used through its base class, so the dialog template
    // is passed to Show as a number here and not as the page's own kTemplate.
    auto pageMade = MakePage<CFixedCameraPage>("CCameraAlarmInDlg", &host, "Alarm In");
    CFixedCameraPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CAMERA_PAGES_COMMON_246, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(ListCount(page, IDC_FIXED_ALARM_IN_ACTION), 5) << "the platform camera offers Mono";
    // The last entry breaks the rule that position and value are the same: position 4 is written
    // as 100.
    ChooseListItem(page, IDC_FIXED_ALARM_IN_ACTION, 4);
    Pump();
    EXPECT_EQ(camera.Value(0xA0, 0x102), 100);

    // Now the other direction: 100 read from the camera must find position 4 again. Without that
    // mapping it would lie outside a list of five entries.
    camera.SetValue(0xA0, 0x102, 100);
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(ListPosition(page, IDC_FIXED_ALARM_IN_ACTION), 4);
    EXPECT_EQ(ListText(page, IDC_FIXED_ALARM_IN_ACTION), "Mono");
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    // The report goes through the same mapping and prints the word for the action, not the number
    // 100.
    EXPECT_NE(Markup(view).find("$r(602)$t$r(607)$n"), std::string::npos) << Markup(view);
}

TEST_F(OfflineRig, TheRemoteRelayIsShownOnlyForTheRemoteSourceAndTheContactOnlyWhenAnswered)
{
    using Page = CCameraAlarmOutDlg;
    // The session is told before the page is built that no contact was answered, since the page is
    // expected to hide the contact as soon as it opens.
    session.SetAlarmContactPresent(false);
    CAMERA_SETTINGS_STRUCT& s = image.CameraBlock(false);
    s.AlarmOutSelect = 0;
    s.AlarmOutRelay = 1;
    Page page(&host, "Alarm Out");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_ALARM_OUT_CONTACT));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_ALARM_OUT_RELAY_ON));
    EXPECT_EQ(Checked(page, IDC_FIXED_ALARM_OUT_RELAY_ON), 1);
    // Any source but 0 would do here: the relay button and its select box disappear together, and
    // both have to come back when source 0 returns below.
    ChooseListItem(page, IDC_FIXED_ALARM_OUT_SOURCE, 1);
    EXPECT_FALSE(IsShown(page, IDC_FIXED_ALARM_OUT_RELAY_ON));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_ALARM_OUT_RELAY_SELECT));
    ChooseListItem(page, IDC_FIXED_ALARM_OUT_SOURCE, 0);
    EXPECT_TRUE(IsShown(page, IDC_FIXED_ALARM_OUT_RELAY_SELECT));

    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    // The source is 0 again at this point, so the relay has its own line after the source. The
    // report depends on the source in the same way as the page.
    EXPECT_EQ(Markup(view), "$n$n$U$r(146)$al$u$n$T(50, 540, 550)$T(85, 700, 710)"
                            "$r(591)$t$r(593)$n$r(595)$t$r(597)$n$T(50, 540, 550)");
}

// ---- Miscellaneous: restore all defaults ----------------------------------------------------------

TEST_F(OnlinePages, OfflineRestoreAllSetsTheDefaultsMarksTheChangeAndSaysSo)
{
    // The rig is an online one, but the session is switched to the offline view before the page is
    // made. The page then works on the offline block, and the online block stays free for the
    // comparison at the end.
    session.SetCurrentViewOnline(false);
    session.SetOfflineModified(false);
    CAMERA_SETTINGS_STRUCT& s = image.CameraBlock(false);
    // One value of the whole camera and one of a single mode are changed, so the test sees whether
    // the restore reaches both levels of the block.
    s.OSDFeedback = 7;
    s.Mode[2].ALCLevel = 9;
    auto pageMade = MakePage<CCameraMiscBase>("CCameraMiscDlg", &host, "Misc");
    CCameraMiscBase& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CAMERA_PAGES_COMMON_244, host));
    ClearRecordedMessageDialogs();
    ::SendMessage(page.m_hWnd, WM_KLTBUTTON_CLICK, IDC_FIXED_MISC_RESTORE, 0);
    // The rig records the question instead of waiting for a user, and the test sends the answer
    // itself as a message. The list was cleared just before the click, so it holds this question
    // alone.
    const auto asked = RecordedMessageDialogs();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].captionId, 810u);
    EXPECT_FALSE(session.IsOfflineModified()) << "asking changes nothing";

    // Both answers carry kRestoreTag, which ties them to the restore question; 7 and 6 are the
    // Windows values IDNO and IDYES. "No" has to leave the 7 in OSDFeedback.
    lines.clear();
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, CCameraMiscBase::kRestoreTag, 7);  // No
    EXPECT_EQ(s.OSDFeedback, 7);
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, CCameraMiscBase::kRestoreTag, 6);  // Yes
    Pump();
    // This fills the online block, which the restore above was not meant to touch. Comparing the
    // two blocks spares the test from repeating the default numbers.
    CCameraSteps(image).SetCameraDefaults(true);  // the built-in defaults, to compare with
    EXPECT_EQ(s.OSDFeedback, image.CameraBlock(true).OSDFeedback);
    EXPECT_EQ(s.Mode[2].ALCLevel, image.CameraBlock(true).Mode[2].ALCLevel);
    EXPECT_TRUE(session.IsOfflineModified());
    EXPECT_TRUE(AnyLineContains("Default values are reset successfully!"));
}

TEST_F(OnlinePages, OnlineRestoreAllSaysSoOnlyWhenTheCameraAnswersAfterwards)
{
    auto pageMade = MakePage<CCameraMiscBase>("CCameraMiscDlg", &host, "Misc");
    CCameraMiscBase& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CAMERA_PAGES_COMMON_244, host));
    FireTimer(page, kPageReloadTimer);
    lines.clear();
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, CCameraMiscBase::kRestoreTag, 6);
    // The answer has only put the command in the queue. A success line at this point would be
    // shown without any reply from the camera.
    EXPECT_FALSE(AnyLineContains("Default values are reset successfully!")) << "queued is not done";
    FireTimer(page, kPageReloadTimer);
    Pump();
    // The reload timer has fired twice by now, but the command must have gone out exactly once: a
    // later reload must not repeat the restore.
    EXPECT_EQ(Requests(0x20, 0x170), 1);
    EXPECT_TRUE(AnyLineContains("Default values are reset successfully!"));

    // A camera that stops answering after the command: no success.
    lines.clear();
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, CCameraMiscBase::kRestoreTag, 6);
    // The limit counts from the requests made so far: after 20 it would be 21. The test therefore
    // does not depend on how many requests loading the page has taken.
    silenceAfter = requests + 1;
    FireTimer(page, kPageReloadTimer);
    Pump();
    EXPECT_FALSE(AnyLineContains("Default values are reset successfully!"));
    EXPECT_TRUE(AnyLineContains("Error occurred during operation"));
}

// ---- Cable compensation ---------------------------------------------------------------------------------

TEST_F(OnlinePages, AutoSetupWritesTheMeasuredLevel)
{
    using Page = CCameraCableCompDlg;
    // The responder holds both by reference, so the changes further down take effect with the next
    // request. They are atomic because it may be called on another thread than the test's.
    std::atomic<int> measured{520};
    std::atomic<bool> answer{true};
    device.SetResponder([&](int group, const BYTE* message, int length, std::vector<BYTE>& reply) {
        // The register number is in the first two bytes, high byte first: 0x01 0xA1 gives 0x1A1. A
        // message shorter than three bytes gets -1, which matches no register, so message[2] is
        // read only when it exists.
        const int reg = length >= 3 ? (message[0] << 8) | message[1] : -1;
        if (group == 0x20 && reg == 0x1A1) {
            // A third byte of 0x01 is a read. Its reply is a ready flag and then the measured
            // value, high byte first: 520 is 0x0208 and goes out as 1, 2, 8. Another third byte is
            // a write and is just acknowledged.
            if (message[2] == 0x01 && !answer)
                reply = sim::DataReply(reg, {0, 0, 0});  // never ready
            else if (message[2] == 0x01)
                reply = sim::DataReply(reg, {1, BYTE(measured >> 8), BYTE(measured)});
            else
                reply = sim::WordReply(reg, 0);
            return true;
        }
        // False leaves the message to the simulated camera, which is why the level register 0x1A2
        // still works as usual below.
        return false;
    });
    camera.SetValue(0x20, 0x1A4, 2);  // RG59
    Page page(&host, "Cable Compensation");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    ASSERT_EQ(ListPosition(page, IDC_FIXED_TYPE), 2);

    ClearRecordedMessageDialogs();
    ::SendMessage(page.m_hWnd, WM_KLTBUTTON_CLICK, IDC_FIXED_AUTO_SETUP, 0);
    ASSERT_EQ(RecordedMessageDialogs().size(), 1u);
    EXPECT_EQ(RecordedMessageDialogs()[0].captionId, 811u);
    lines.clear();
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Page::kAutoSetupTag, 6);
    Pump();
    // The level must arrive in three places: the camera's register, the online block and the
    // slider. If one were missed, the page would show something other than what is set.
    EXPECT_EQ(camera.Value(0x20, 0x1A2), 13) << "520 / 40";
    EXPECT_EQ(image.CameraBlock(true).CableCompLevel, 13);
    EXPECT_EQ(SliderPos(page, IDC_FIXED_CABLE_COMP_LEVEL), 13);
    EXPECT_TRUE(AnyLineContains("Cable compensation is successfully set!"));

    // 4000 / 40 would be 100, far above the top of the range, so the level has to be cut to 15
    // before it is written.
    measured = 4000;
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Page::kAutoSetupTag, 6);
    Pump();
    EXPECT_EQ(camera.Value(0x20, 0x1A2), 15) << "at most 15";

    // From here on the ready flag stays 0. The wait must come to an end with a failure message,
    // and the 15 from the run before must stay, not a level worked out from the zero bytes.
    answer = false;
    lines.clear();
    ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, Page::kAutoSetupTag, 6);
    Pump();
    EXPECT_TRUE(AnyLineContains("Failed to set cable compensation!"));
    EXPECT_EQ(image.CameraBlock(true).CableCompLevel, 15) << "the level shown stays";
}

TEST_F(OfflineRig, AutoSetupWithoutADeviceSaysSoAndOffZeroesTheLevel)
{
    using Page = CCameraCableCompDlg;
    CAMERA_SETTINGS_STRUCT& s = image.CameraBlock(false);
    s.CableCompType = 2;
    s.CableCompLevel = 9;
    Page page(&host, "Cable Compensation");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    ClearRecordedMessageDialogs();
    ::SendMessage(page.m_hWnd, WM_KLTBUTTON_CLICK, IDC_FIXED_AUTO_SETUP, 0);
    ASSERT_EQ(RecordedMessageDialogs().size(), 1u);
    // This is another message than the question 811 of the online test: there is nothing to
    // measure with, so the page does not ask, and the level keeps its 9.
    EXPECT_EQ(RecordedMessageDialogs()[0].captionId, 815u);
    EXPECT_EQ(s.CableCompLevel, 9);

    // The mark is cleared so that the check below can only be met by the choice of the type.
    session.SetOfflineModified(false);
    // Type 0 has to clear the level as well as disable the slider. Otherwise the 9 would stay in
    // the configuration behind a control that the user cannot move.
    ChooseListItem(page, IDC_FIXED_TYPE, 0);
    EXPECT_EQ(s.CableCompLevel, 0);
    EXPECT_FALSE(SliderEnabled(page, IDC_FIXED_CABLE_COMP_LEVEL));
    EXPECT_TRUE(session.IsOfflineModified());
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    // With type 0 the report ends after the type; the level has no line, just as it cannot be set
    // on the page.
    EXPECT_EQ(Markup(view), "$n$n$U$r(148)$al$u$n$T(50, 540, 550)$T(85, 700, 710)$r(621)$t$r(622)$n$T(50, 540, 550)");
}

// ---- Camera identification -------------------------------------------------------------------------------

TEST_F(OfflineRig, TheCameraIdIsSeventeenCharactersAndItsDollarPrintsAsADollar)
{
    using Page = CCameraCameraIDDlg;
    Page page(&host, "Camera ID");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    EnterText(page, IDC_FIXED_ID, "ABC");
    // Three letters and 14 blanks make 17 characters. EXPECT_STREQ also needs the closing zero
    // directly after them.
    EXPECT_STREQ(image.CameraBlock(false).CameraId, "ABC              ");
    EXPECT_TRUE(session.IsOfflineModified());
    EnterText(page, IDC_FIXED_ID, "A$1");
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    const std::string markup = Markup(view);
    // "$$" is the formatter's plain dollar sign: the text is not read as a code.
    EXPECT_NE(markup.find("$r(552)$tA$$1              $n"), std::string::npos) << markup;
    EXPECT_NE(markup.find("$B$-(2)$r(143)$b$al$n"), std::string::npos) << "the page opens Installer Options";
}

TEST_F(OnlinePages, TheCameraIdGoesToTheCameraWhenTheEntryIsFinished)
{
    using Page = CCameraCameraIDDlg;
    Page page(&host, "Camera ID");
    ASSERT_TRUE(Show(page, Page::kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    // Only the first eight characters are compared, since blanks may follow the name.
    EXPECT_EQ(EditText(page, IDC_FIXED_ID).substr(0, 8), "CAMERA 1");
    EnterText(page, IDC_FIXED_ID, "GATE");
    Pump();
    // The whole text is compared here, so the 13 blanks after "GATE" must reach the camera too and
    // cover what is left of the longer old name.
    EXPECT_EQ(camera.Text(0x20, 0x150), "GATE             ");
}

} // namespace
