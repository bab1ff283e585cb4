// The Tarn advanced pages 1 and 2: the model rule (motion detection or tracker), the Seekro
// period slider over its table, values outside the controls' ranges left stored and reported as
// stored, online writes against the simulated Tarn dome on RS-232, and the report markup.
#include "pages/tarn/TarnPages.h"
#include "tests/pages/alarm/AlarmPageRig.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/support/ModelDatabase.h"


#include <cstring>

using namespace pagerig;
using pagetests::Checked;
using Page1 = CTarnAdvanced1Dlg;
using Page2 = CTarnAdvanced2Dlg;

namespace {

std::string SliderBoxText(CDialog& page, UINT id)
{
    CKLTSliderEdit* s = pagetests::Control<CKLTSliderEdit>(page, id);
    return s ? CString::FromQString(s->EditBox().text()).str() : std::string("<none>");
}

// Fixture for both pages. It starts from the online rig, and a test that needs the offline view
// calls GoOffline itself before it builds the page.
class TarnAdvancedPages : public alarmrig::TarnOnline
{
protected:
    // Returns a reference into the image, so a test can set fields before Show and read the page's
    // changes back through the same call.
    TARN_SETTINGS_STRUCT& Offline() { return image.SettingsArea(false).Tarn; }

    // Also clears the modified mark, so a later IsOfflineModified tells only what happened after
    // this call.
    void GoOffline()
    {
        session.SetCurrentViewOnline(false);
        session.SetOfflineModified(false);
    }

    // Rows of the model table of the dome model (SQL INSERTs into TDome), bound anew.
    void UseDomeRows(const char* rows)
    {
        std::string error;
        EXPECT_TRUE(testsupport::RunModelSql(CString(dir.path() + "/models.db"), rows, &error)) << error;
        // Both views look their model up again, otherwise the inserted rows would not be bound to
        // them.
        session.FindModel(false);
        session.FindModel(true);
    }

    // Writes into a scratch view and returns its markup. The page need not be shown first: the two
    // full report tests call this on a page without a window.
    std::string Report(CSettingsPage& page, bool headings = true)
    {
        CKLTRichViewWnd view;
        page.WriteReport(MakeContext(view, headings));
        return Markup(view);
    }

    // Counts the requests to one register whose third byte is 0x02, so other requests to the same
    // register do not add to the number. The size test comes first because it guards the index.
    int Writes(int group, int reg) const
    {
        int n = 0;
        for (const auto& r : RequestsTo(group, reg))
            n += r.message.size() >= 3 && r.message[2] == 0x02;
        return n;
    }
};

// ---- Advanced page 1 ----------------------------------------------------------------------------------

TEST_F(TarnAdvancedPages, TheModelDecidesBetweenMotionDetectionAndTracker)
{
    struct Case
    {
        const char* model;
        bool fixed;
    };
    // One model of each kind. The flag "fixed" is the expected state of the motion controls, and
    // its negation that of the tracker controls.
    for (const Case c : {Case{"Tn_26DN", false}, Case{"Tn_500_FIXED_DN", true}}) {
        SCOPED_TRACE(c.model);
        SetDome(3, c.model);
        GoOffline();
        // Both settings and both flags are set for either model, so a difference between the two
        // passes can come only from the model.
        Offline().MotionDetection = 1;
        Offline().Tracker = 1;
        BYTE* flags = image.SelectFlags(false);
        flags[TarnFlag::MotionDetection] = 1;
        flags[TarnFlag::Tracker] = 1;
        Page1 page(&host, "Advanced Setting Group 1");
        ASSERT_TRUE(Show(page, Page1::kTemplate, host));
        EXPECT_EQ(IsEnabled(page, IDC_TARN_MOTION_ON), c.fixed);
        EXPECT_EQ(IsEnabled(page, IDC_TARN_MOTION_OFF), c.fixed);
        EXPECT_EQ(IsEnabled(page, IDC_TARN_MOTION_SELECT), c.fixed);
        // The flag is 1 in both passes, yet the motion box shows its tick only where the model has
        // the setting. The tracker box below differs: it stays ticked even while disabled.
        EXPECT_EQ(Checked(page, IDC_TARN_MOTION_SELECT), c.fixed ? 1 : 0) << "an absent setting's box is empty";
        EXPECT_EQ(IsEnabled(page, IDC_TARN_TRACKER_ON), !c.fixed);
        EXPECT_EQ(IsEnabled(page, IDC_TARN_TRACKER_SELECT), !c.fixed);
        EXPECT_EQ(Checked(page, IDC_TARN_TRACKER_SELECT), 1) << "the tracker's box keeps its tick";
        EXPECT_EQ(flags[TarnFlag::MotionDetection], 1) << "showing changes no flag";
        const std::string report = Report(page);
        // The report follows the same rule as the controls: each pass must contain one of the two
        // captions and lack the other.
        EXPECT_EQ(report.find("$r(2379)") != std::string::npos, c.fixed) << report;
        EXPECT_EQ(report.find("$r(300)") != std::string::npos, !c.fixed) << report;
        if (c.fixed)
            SaveShot(Grab(page), "tarn_advanced1_fixed_offline");
    }
}

TEST_F(TarnAdvancedPages, AStoredCameraHeightBelowTheRangeIsShownAndReportedAsStored)
{
    GoOffline();
    Offline().CameraHeight = 5;
    Offline().SeekroSensitivity = 7;
    // A copy of the whole block, so the comparison after Show catches a change in any field, not
    // just in the two set here.
    const TARN_SETTINGS_STRUCT before = Offline();
    Page1 page(&host, "Advanced Setting Group 1");
    ASSERT_TRUE(Show(page, Page1::kTemplate, host));
    // The box must show 5 itself. A value pulled up to the slider's lower limit would misstate
    // what is stored, and could end up in the block.
    EXPECT_EQ(SliderBoxText(page, IDC_TARN_HEIGHT), "5");
    EXPECT_EQ(SliderBoxText(page, IDC_TARN_SENSITIVITY), "7");
    EXPECT_EQ(std::memcmp(&before, &Offline(), sizeof before), 0) << "showing the page changed the block";
    EXPECT_FALSE(session.IsOfflineModified());
    EXPECT_NE(Report(page).find("$r(302)$t5$n"), std::string::npos);

    // The user's move stores what the slider shows and marks the configuration.
    MoveSlider(page, IDC_TARN_HEIGHT, 40);
    EXPECT_EQ(Offline().CameraHeight, 40);
    EXPECT_TRUE(session.IsOfflineModified());
    // Pressing On stores 1 and must also clear Off, as the two buttons stand for one value.
    PressButton(page, IDC_TARN_ADVANCED1_STABILIZATION_ON);
    EXPECT_EQ(Offline().Stabilization, 1);
    EXPECT_EQ(Checked(page, IDC_TARN_ADVANCED1_STABILIZATION_OFF), 0);
    // A Select tick selects the setting for the transfers, an empty box leaves it out.
    BYTE* flags = image.SelectFlags(false);
    // The flag starts from a known 0, so the two presses that follow must give 1 and then 0.
    flags[TarnFlag::CameraHeight] = 0;
    PressButton(page, IDC_TARN_HEIGHT_SELECT);
    EXPECT_EQ(flags[TarnFlag::CameraHeight], 1);
    PressButton(page, IDC_TARN_HEIGHT_SELECT);
    EXPECT_EQ(flags[TarnFlag::CameraHeight], 0);
}

TEST_F(TarnAdvancedPages, OnlineChangesAreWrittenAndARefusalPutsThePreviousValueBack)
{
    // The starting values go in before Show, since the page takes its first display from the
    // block.
    Online().Stabilization = 0;
    Online().CameraHeight = 20;
    Page1 page(&host, "Advanced Setting Group 1");
    ASSERT_TRUE(Show(page, Page1::kTemplate, host));
    EXPECT_FALSE(IsShown(page, IDC_TARN_ADVANCED1_STABILIZATION_SELECT)) << "no Select column online";
    EXPECT_FALSE(IsShown(page, kSelectCaptionId));

    PressButton(page, IDC_TARN_ADVANCED1_STABILIZATION_ON);
    EXPECT_EQ(dome.Value(0x40, 0x120), 1);
    // Counted before Off is pressed, so the one write belongs to the On press alone.
    EXPECT_EQ(Writes(0x40, 0x120), 1);
    EXPECT_EQ(Online().Stabilization, 1);
    PressButton(page, IDC_TARN_ADVANCED1_STABILIZATION_OFF);
    EXPECT_EQ(dome.Value(0x40, 0x120), 0);

    MoveSlider(page, IDC_TARN_HEIGHT, 33);
    EXPECT_EQ(dome.Value(0x60, 0xA02), 33);
    EXPECT_EQ(Online().CameraHeight, 33);

    // The refusal starts only after 33 was accepted. The move to 50 then has a known value to fall
    // back to, and both the block and the slider must return to 33.
    dome.RefuseRegister(0x60, 0xA02);
    MoveSlider(page, IDC_TARN_HEIGHT, 50);
    EXPECT_EQ(Online().CameraHeight, 33) << "the dome still holds 33";
    EXPECT_EQ(SliderPos(page, IDC_TARN_HEIGHT), 33);
    // Online edits go to the dome and must leave the offline configuration's mark alone, even
    // after a refusal.
    EXPECT_FALSE(session.IsOfflineModified());
}

TEST_F(TarnAdvancedPages, ReportOfPage1)
{
    GoOffline();
    TARN_SETTINGS_STRUCT& b = Offline();
    b.Stabilization = 2;  // no button stands for it: its number
    // These values appear in the expected text as "$t12" and "$t20", while Tracker 0 appears as
    // the string reference "$r(860)" because a button stands for it.
    b.CameraHeight = 12;
    b.SeekroSensitivity = 20;
    b.Tracker = 0;
    Page1 page(&host, "Advanced Setting Group 1");
    // The first two lines are the headings and tab stops, which do not depend on the settings.
    // Each setting then gives caption, tab, value and line end, for example "$r(302)$t12$n" for
    // the height.
    const std::string expected =
        "$K(2)$T(15, 540, 550)$B$-(2)$r(2398)$b$al$n$T(50, 540, 550)$n$n$U$r(2399)$al$u$n$T(50, 540, 550)"
        "$T(85, 700, 710)"
        "$r(232)$t2$n$r(302)$t12$n$r(2411)$t20$n$r(300)$t$r(860)$n"
        "$k$T(50, 540, 550)$k";
    EXPECT_EQ(Report(page), expected);
    // Without group headings the "Advanced" heading is left out, its tab stops stay.
    EXPECT_EQ(Report(page, false).find("$r(2398)"), std::string::npos);
    // A model row with State 0 leaves its line out.
    UseDomeRows("INSERT INTO TDome VALUES ('SeekroSensitivity', 0, 0, 20, 0);");
    // The same page object was built before the row was added, so the report has to use the model
    // as bound when it is written.
    EXPECT_EQ(Report(page).find("$r(2411)"), std::string::npos);
}

// ---- Advanced page 2 ----------------------------------------------------------------------------------

TEST_F(TarnAdvancedPages, ThePeriodSliderWalksTheTableAndStoresTheIndex)
{
    GoOffline();
    // The stored period is an index into the table, not the period itself: index 3 is shown as
    // 180.
    Offline().SeekroTimeout = 1;
    Offline().SeekroTimeoutPeriod = 3;
    Page2 page(&host, "Advanced Setting Group 2");
    ASSERT_TRUE(Show(page, Page2::kTemplate, host));
    EXPECT_EQ(SliderBoxText(page, IDC_TARN_ADVANCED2_PERIOD), "180");
    EXPECT_TRUE(IsEnabled(page, IDC_TARN_ADVANCED2_PERIOD));
    EXPECT_FALSE(IsShown(page, kSelectCaptionId)) << "the page has no Select heading";
    EXPECT_TRUE(IsShown(page, IDC_TARN_ADVANCED2_PERIOD_SELECT));

    // The last slider position stores index 10, while the box and the report both show the table's
    // 1800.
    MoveSlider(page, IDC_TARN_ADVANCED2_PERIOD, Page2::kLastPeriod);
    EXPECT_EQ(Offline().SeekroTimeoutPeriod, 10);
    EXPECT_EQ(SliderBoxText(page, IDC_TARN_ADVANCED2_PERIOD), "1800");
    EXPECT_TRUE(session.IsOfflineModified());
    EXPECT_NE(Report(page).find("$r(2443)$t1800$n"), std::string::npos);

    // The period's enabled state must follow the timeout buttons directly, without the page being
    // shown again.
    PressButton(page, IDC_TARN_TIMEOUT_OFF);
    EXPECT_EQ(Offline().SeekroTimeout, 0);
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_ADVANCED2_PERIOD)) << "Off disables the period at once";
    PressButton(page, IDC_TARN_TIMEOUT_ON);
    EXPECT_TRUE(IsEnabled(page, IDC_TARN_ADVANCED2_PERIOD));
    SaveShot(Grab(page), "tarn_advanced2_offline");
}

TEST_F(TarnAdvancedPages, APeriodTheModelSwitchedOffStaysDisabledWithTheTimeoutOn)
{
    // The row is bound before the page is built, so the period is off from the first display on.
    UseDomeRows("INSERT INTO TDome VALUES ('SeekroTimeoutPeriod', 0, 0, 10, 0);");
    GoOffline();
    Offline().SeekroTimeout = 1;
    Page2 page(&host, "Advanced Setting Group 2");
    ASSERT_TRUE(Show(page, Page2::kTemplate, host));
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_ADVANCED2_PERIOD));
    // Turning the timeout on enables the period on other models. Going Off and On here checks that
    // this step does not override the model's choice.
    PressButton(page, IDC_TARN_TIMEOUT_OFF);
    PressButton(page, IDC_TARN_TIMEOUT_ON);
    EXPECT_FALSE(IsEnabled(page, IDC_TARN_ADVANCED2_PERIOD));
    EXPECT_EQ(Report(page).find("$r(2443)"), std::string::npos);
}

TEST_F(TarnAdvancedPages, APeriodOutsideTheTableIsShownAndReportedAsStored)
{
    struct Case
    {
        int stored;
        const char* shown;
    };
    // The table ends at index 10, so 11 is the first value past it and -1 the first below. Those
    // are shown as plain numbers; 0 is the lowest valid index and shows its entry, 30.
    for (const Case c : {Case{-1, "-1"}, Case{12, "12"}, Case{11, "11"}, Case{0, "30"}}) {
        SCOPED_TRACE(c.stored);
        GoOffline();
        Offline().SeekroTimeout = 1;
        Offline().SeekroTimeoutPeriod = c.stored;
        Page2 page(&host, "Advanced Setting Group 2");
        ASSERT_TRUE(Show(page, Page2::kTemplate, host));
        EXPECT_EQ(SliderBoxText(page, IDC_TARN_ADVANCED2_PERIOD), c.shown);
        EXPECT_EQ(Offline().SeekroTimeoutPeriod, c.stored) << "showing the page changed the block";
        EXPECT_FALSE(session.IsOfflineModified());
        // The report must agree with the box, so the same text is expected in both: stored 12
        // gives "$t12", stored 0 gives "$t30".
        EXPECT_NE(Report(page).find(std::string("$r(2443)$t") + c.shown + "$n"), std::string::npos) << Report(page);
    }
}

TEST_F(TarnAdvancedPages, OnlineThePeriodIndexIsWritten)
{
    Online().SeekroTimeout = 1;
    Online().SeekroTimeoutPeriod = 0;
    Page2 page(&host, "Advanced Setting Group 2");
    ASSERT_TRUE(Show(page, Page2::kTemplate, host));
    MoveSlider(page, IDC_TARN_ADVANCED2_PERIOD, 6);
    // The dome receives the index 6, not the 600 that the box shows for it.
    EXPECT_EQ(dome.Value(0x60, 0xA06), 6);
    EXPECT_EQ(Online().SeekroTimeoutPeriod, 6);
    EXPECT_EQ(SliderBoxText(page, IDC_TARN_ADVANCED2_PERIOD), "600");
}

TEST_F(TarnAdvancedPages, ReportOfPage2)
{
    GoOffline();
    Offline().SeekroTimeout = 1;
    Offline().SeekroTimeoutPeriod = 3;
    Page2 page(&host, "Advanced Setting Group 2");
    // Timeout 1 is reported through string 859 and period index 3 through its table value 180. The
    // heading lines match those of page 1 except for the group caption 2441.
    const std::string expected =
        "$K(2)$T(15, 540, 550)$B$-(2)$r(2398)$b$al$n$T(50, 540, 550)$n$n$U$r(2441)$al$u$n$T(50, 540, 550)"
        "$T(85, 700, 710)"
        "$r(2442)$t$r(859)$n$r(2443)$t180$n"
        "$k$T(50, 540, 550)$k";
    EXPECT_EQ(Report(page), expected);
}

} // namespace
