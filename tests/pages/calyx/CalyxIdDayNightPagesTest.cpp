// The Calyx camera identification and day/night pages: the camera ID stored and sent as 17
// blank-padded characters of the device code page, its "$" doubled in the report; the day/night
// controls and report lines by mode, a setting the model lacks kept disabled, the section by the
// identity of the view reported; offline and against the simulated Calyx over RS-232.
#include "tests/pages/camplatform/RegisteredPage.h"
#include "tests/pages/calyx/CalyxRigs.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"

#include <cstring>

using namespace pagerig;
using namespace pagetests;
using calyxrig::OfflineCalyx;
using calyxrig::OnlineCalyx;

namespace {

// The report markup sets these tab stops before a section and returns to them after it, so the
// expected strings below carry them on both sides.
const std::string kLineTabs = "$T(50, 540, 550)";
const std::string kValueTabs = "$T(85, 700, 710)";
// Title(2349), for example, gives "$n$n$U$r(2349)$al$u$n" and then both tab lines. The line tabs
// come first and the value tabs second, and the order matters because reports are compared as
// whole strings.
std::string Title(int id) { return "$n$n$U$r(" + std::to_string(id) + ")$al$u$n" + kLineTabs + kValueTabs; }
// The explicit length keeps the closing null in the comparison, which a string built from the
// pointer alone would drop. The argument must point to at least 18 readable characters.
std::string Field(const char* f) { return std::string(f, 18); }

// ---- Camera identification -----------------------------------------------------------------------------------

TEST_F(OfflineCalyx, CameraIdIsStoredBlankPaddedToSeventeenAndTheBoxTakesNoEighteenth)
{
    // The literal holds 17 characters, so copying 18 brings its terminator along.
    std::memcpy(Block().CameraId, "OLD NAME         ", 18);
    Block().CameraIdPosition = 2;
    // Flags are indexed from 0 to Last inclusive, hence the + 1.
    std::memset(Flags(), 0, CalyxSelect::Last + 1);
    const auto pageMade = MakePage("CCalyxCameraIDDlg", &host, "Camera ID");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_ID_DAY_NIGHT_PAGES_382, host));
    // The box shows the padding blanks too, not a trimmed name.
    EXPECT_EQ(EditText(page, IDC_CALYX_ID), "OLD NAME         ");
    EXPECT_EQ(ListText(page, IDC_CALYX_POSITION), "Bottom");
    EXPECT_TRUE(IsShown(page, IDC_CALYX_ID_SELECT));

    // Three characters are typed, so 14 blanks and the null must follow them and nothing of the
    // old name may remain.
    EnterText(page, IDC_CALYX_ID, "ABC");
    EXPECT_EQ(Field(Block().CameraId), std::string("ABC              \0", 18));
    EXPECT_TRUE(session.IsOfflineModified());
    // Eighteen digits are typed. The final 8 is dropped and the eighteenth byte stays the
    // terminator.
    EnterText(page, IDC_CALYX_ID, "123456789012345678");
    EXPECT_EQ(Field(Block().CameraId), std::string("12345678901234567\0", 18));
    PressButton(page, IDC_CALYX_ID_SELECT);
    EXPECT_EQ(Flags()[CalyxSelect::CameraId], 1);
    ChooseListItem(page, IDC_CALYX_POSITION, 1);
    EXPECT_EQ(Block().CameraIdPosition, 1);
    SaveShot(Grab(page), "calyx_camera_id_offline");
}

// Positions 0, 1 and 2 map to the texts 2237, 2235 and 2236, which do not follow the order of the
// values. Position 5 has no text, so its number is printed instead.
TEST_F(OfflineCalyx, CameraIdReportOpensTheInstallerOptionsAndShowsADollarOnce)
{
    std::memcpy(Block().CameraId, "CAM $1           ", 18);
    struct Case
    {
        int position;
        const char* text;
    };
    for (const Case& c : {Case{0, "$r(2237)"}, Case{1, "$r(2235)"}, Case{2, "$r(2236)"}, Case{5, "5"}}) {
        Block().CameraIdPosition = c.position;
        const auto pageMade = MakePage("CCalyxCameraIDDlg", &host, "Camera ID");
        CSettingsPage& page = *pageMade;
        // "$" introduces a markup command such as $r(...), so a literal one has to be written
        // twice: the stored "CAM $1" appears as "CAM $$1", followed by the same 11 blanks.
        const std::string lines = std::string("$r(2233)$tCAM $$1           $n$r(2234)$t") + c.text + "$n";
        EXPECT_EQ(Report(page), "$K(2)$T(15, 540, 550)$B$-(2)$r(2348)$b$al$n" + kLineTabs + Title(2349) + lines + kLineTabs);
        // Passing false drops the bold heading with text 2348. The column setup and the section
        // itself stay the same.
        EXPECT_EQ(Report(page, false), "$K(2)$T(15, 540, 550)" + kLineTabs + Title(2349) + lines + kLineTabs);
    }
}

TEST_F(OnlineCalyx, CameraIdIsSentAsSeventeenCharactersAndReadBack)
{
    camera.SetText(0x20, 0x150, "FRONT DOOR       ");
    const auto pageMade = MakePage("CCalyxCameraIDDlg", &host, "Camera ID");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_ID_DAY_NIGHT_PAGES_382, host));
    // The test fires the reload timer by hand, so it controls when the page picks up the camera's
    // text.
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(EditText(page, IDC_CALYX_ID), "FRONT DOOR       ");
    // The selection box belongs to the offline view, where the first test finds it shown.
    EXPECT_FALSE(IsShown(page, IDC_CALYX_ID_SELECT));

    EnterText(page, IDC_CALYX_ID, "ABC");
    // The camera receives the 17 padded characters, while the local field has the null after them.
    EXPECT_EQ(camera.Text(0x20, 0x150), "ABC              ");
    EXPECT_EQ(Field(Block().CameraId), std::string("ABC              \0", 18));

    // Refused: the field keeps the camera's text and the re-read shows it.
    faults.SetError(0x20, 0x150, 33);
    // The typed text must not reach the local field when the write fails. The box is checked after
    // the next reload, which replaces "XYZ" with the text still held.
    EnterText(page, IDC_CALYX_ID, "XYZ");
    EXPECT_EQ(Field(Block().CameraId), std::string("ABC              \0", 18));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(EditText(page, IDC_CALYX_ID), "ABC              ");
}

// ---- Day/night ------------------------------------------------------------------------------------------------

void FillDayNight(CALYX_SETTINGS_STRUCT& c, int mode)
{
    c.DayNightColor = mode;
    // A negative level shows that the sign survives into the report, as "$t-3" in mode 2.
    c.DayNightSwitchLevel = -3;
    c.DayNightPriority = 1;
    c.DayNightIRContrast = 0;
    c.DayNightMonoBurst = 2;  // from a file: no item, its number
}

// Each case shows a page in one mode and expects the enabled controls and the report lines to
// agree: a setting whose controls are disabled has no line in the report.
TEST_F(OfflineCalyx, DayNightControlsAndReportLinesFollowTheMode)
{
    SetOffline("KRM148X");
    struct Case
    {
        int mode;
        // The first flag covers the switch level and the priority, the second the contrast and the
        // burst.
        bool level, contrast;
        std::string lines;
    };
    // Mode 0 has just the mode line, mode 1 adds contrast and burst, and mode 2 adds level and
    // priority as well. The burst value 2 has no wording and is printed as "2".
    const Case cases[] = {
        {0, false, false, "$r(2172)$t$r(2173)$n"},
        {1, false, true, "$r(2172)$t$r(2174)$n$r(2180)$t$r(2181)$n$r(2183)$t2$n"},
        {2, true, true,
         "$r(2172)$t$r(2175)$n$r(2176)$t-3$n$r(2177)$t$r(2179)$n$r(2180)$t$r(2181)$n$r(2183)$t2$n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        FillDayNight(Block(), c.mode);
        const auto pageMade = MakePage("CCalyxDayNightDlg", &host, "DayNight");
        CSettingsPage& page = *pageMade;
        ASSERT_TRUE(Show(page, IDD_CALYX_ID_DAY_NIGHT_PAGES_384, host));
        EXPECT_EQ(SliderEnabled(page, IDC_CALYX_DAY_NIGHT_LEVEL), c.level);
        for (UINT id : {UINT(IDC_CALYX_DAY_NIGHT_LEVEL_SELECT), UINT(IDC_CALYX_PRIORITY_MOTION),
                        UINT(IDC_CALYX_PRIORITY_COLOR),
                        UINT(IDC_CALYX_PRIORITY_SELECT)})
            EXPECT_EQ(IsEnabled(page, id), c.level) << id;
        for (UINT id : {UINT(IDC_CALYX_CONTRAST_ENHANCED), UINT(IDC_CALYX_CONTRAST_NORMAL),
                        UINT(IDC_CALYX_CONTRAST_SELECT),
                        UINT(IDC_CALYX_BURST_ON), UINT(IDC_CALYX_BURST_OFF), UINT(IDC_CALYX_BURST_SELECT)})
            EXPECT_EQ(IsEnabled(page, id), c.contrast) << id;
        EXPECT_EQ(Checked(page, IDC_CALYX_BURST_ON), 0) << "2 checks neither";
        EXPECT_EQ(Report(page), "$K(2)" + Title(2343) + c.lines + kLineTabs);
    }

    // Choosing Auto enables the level and the priority at once; Color disables them all.
    FillDayNight(Block(), 0);
    // This page stays open while the mode changes, so the controls have to follow the list without
    // the page being shown again.
    const auto pageMade = MakePage("CCalyxDayNightDlg", &host, "DayNight");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_ID_DAY_NIGHT_PAGES_384, host));
    ChooseListItem(page, IDC_CALYX_DAY_NIGHT_MODE, 2);
    EXPECT_EQ(Block().DayNightColor, 2);
    EXPECT_TRUE(SliderEnabled(page, IDC_CALYX_DAY_NIGHT_LEVEL));
    EXPECT_TRUE(IsEnabled(page, IDC_CALYX_PRIORITY_MOTION));
    SaveShot(Grab(page), "calyx_day_night_auto");
    ChooseListItem(page, IDC_CALYX_DAY_NIGHT_MODE, 0);
    EXPECT_FALSE(SliderEnabled(page, IDC_CALYX_DAY_NIGHT_LEVEL));
    EXPECT_FALSE(IsEnabled(page, IDC_CALYX_BURST_ON));
}

TEST_F(OfflineCalyx, DayNightSettingTheModelLacksStaysDisabledInEveryMode)
{
    SetOffline("KRM148X");
    // The row is keyed by the setting's name and makes the page treat that setting as one the
    // model lacks.
    UseModelRows("INSERT INTO TCalyx VALUES ('DayNightMonoBurst', 0, 0, 1, 0);");
    // Mode 2 would otherwise enable the burst buttons, so their disabled state must come from the
    // model row. The contrast button, which depends on the same mode, stays enabled as the control
    // case.
    FillDayNight(Block(), 2);
    const auto pageMade = MakePage("CCalyxDayNightDlg", &host, "DayNight");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_ID_DAY_NIGHT_PAGES_384, host));
    EXPECT_TRUE(IsEnabled(page, IDC_CALYX_CONTRAST_ENHANCED));
    EXPECT_FALSE(IsEnabled(page, IDC_CALYX_BURST_ON));
    EXPECT_FALSE(IsEnabled(page, IDC_CALYX_BURST_OFF));
    EXPECT_EQ(Report(page).find("$r(2183)"), std::string::npos);
}

TEST_F(OfflineCalyx, DayNightReportHasItsSectionOnlyForAWideDynamicRangeModel)
{
    SetOffline("KRM147X");
    // Mode 1 gives three lines on a KRM148X. Here the stored values are just as complete, yet
    // nothing follows the column mark, so the model decides and not the data.
    FillDayNight(Block(), 1);
    const auto pageMade = MakePage("CCalyxDayNightDlg", &host, "DayNight");
    CSettingsPage& page = *pageMade;
    EXPECT_EQ(Report(page), "$K(2)");
}

TEST_F(OnlineCalyx, DayNightModeGoesToTheCameraAndTheReportFollowsTheViewReported)
{
    SetCamera("KRM148X");
    // The offline identity is made to differ from the connected camera. A report that consulted
    // the wrong one would have no day/night section.
    session.Identity(false).model = "KRM147X";  // a configuration of a model without day/night
    camera.SetValue(0x40, 0x140, 0);
    const auto pageMade = MakePage("CCalyxDayNightDlg", &host, "DayNight");
    CSettingsPage& page = *pageMade;
    ASSERT_TRUE(Show(page, IDD_CALYX_ID_DAY_NIGHT_PAGES_384, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_FALSE(SliderEnabled(page, IDC_CALYX_DAY_NIGHT_LEVEL));
    ChooseListItem(page, IDC_CALYX_DAY_NIGHT_MODE, 2);
    // Exactly one word is written for the choice, and it equals the index of the list item.
    EXPECT_EQ(WordsWritten(0x40, 0x140), std::vector<int>{2});
    EXPECT_TRUE(SliderEnabled(page, IDC_CALYX_DAY_NIGHT_LEVEL));
    CKLTRichViewWnd view;
    page.WriteReport(MakeContext(view));
    EXPECT_NE(Markup(view).find("$r(2172)$t$r(2175)$n"), std::string::npos) << "the online camera's section";

    // Refused: the dependent controls stay as they are until the re-read.
    faults.SetError(0x40, 0x140, 33);
    ChooseListItem(page, IDC_CALYX_DAY_NIGHT_MODE, 0);
    // The list was moved to item 0, but the stored mode remains 2, and the level slider follows
    // the stored mode.
    EXPECT_EQ(Block().DayNightColor, 2);
    EXPECT_TRUE(SliderEnabled(page, IDC_CALYX_DAY_NIGHT_LEVEL));
}

} // namespace
