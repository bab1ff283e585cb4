// The Calyx page pattern on a test page of three rows (a per-mode setting, a motion-area setting
// and a common one, on the fixed-camera ALC page's template): where each row's field, Select flag
// and step are; offline edits and ticks; State 0 and optional settings; the model flags a page
// sets; online against the simulated Calyx over RS-232: writes with mode 0, a refused write with
// its notice and the re-read, the re-read of every showing.
#include "pages/calyx/CalyxPage.h"
#include "pages/fixed/CameraALCDlg.h"
#include "tests/pages/calyx/CalyxRigs.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"

#include <cstring>

using namespace pagerig;
using namespace pagetests;
using calyxrig::OfflineCalyx;
using calyxrig::OnlineCalyx;

namespace {

// The dialog template is borrowed from another page; the rows below bind its controls to Calyx
// settings, so the ids need not match the settings' names.
constexpr UINT kTemplate = CCameraALCDlg::kTemplate;
constexpr UINT kLevel = IDC_FIXED_ALC_LEVEL, kLevelSelect = IDC_FIXED_ALC_LEVEL_SELECT,
               kLevelCaption = IDC_FIXED_ALC_LEVEL_CAPTION;
constexpr UINT kArea = IDC_FIXED_PEAK, kAreaSelect = IDC_FIXED_PEAK_SELECT,
               kAreaCaption = IDC_FIXED_PEAK_CAPTION;
constexpr UINT kSync = IDC_FIXED_ALC_SPEED, kSyncSelect = IDC_FIXED_ALC_SPEED_SELECT,
               kSyncCaption = IDC_FIXED_ALC_SPEED_CAPTION;

// One row for each kind of storage place. The .at entry ties a row to its field, its Select flag
// and its transfer step: one value for ALCLevel, one of four areas for VMDSensitivity, a common
// value for Synchronization. The last row alone has a condition, which makes it optional: without
// the setting it is hidden and not merely disabled.
const PageRow kRows[] = {
    {.setting = "ALCLevel", .caption = {kLevelCaption, 2136}, .kind = PageControl::Slider, .control = kLevel,
     .range = {-15, 15}, .select = kLevelSelect, .at = CALYX_MODE(ALCLevel)},
    {.setting = "VMDSensitivity", .caption = {kAreaCaption, 2222}, .kind = PageControl::Slider, .control = kArea,
     .range = {0, 127}, .select = kAreaSelect, .at = CALYX_AREA(VMDSensitivity)},
    {.setting = "Synchronization", .caption = {kSyncCaption, 2238}, .kind = PageControl::List, .control = kSync,
     .choices = {{0, 2239}, {1, 2240}}, .select = kSyncSelect,
     .at = CALYX_COMMON(Synchronization), .report = ReportAs::Choice,
     .appliesWhen = {.test = CCalyxPage::ModelHasIt}},
};

// A Calyx page of the test: its area rows edit motion area 2; Synchronization is optional.
class TestPage : public CCalyxPage
{
public:
    // The index picks the motion area that the area row edits; the other two rows do not depend on
    // it.
    explicit TestPage(CWnd* parent, int area = 2) : CCalyxPage(parent, "Test", kTemplate)
    {
        SetRows(kRows);
        SetIndex(area);
    }
    // Opens the page's rule mechanism to the tests. The control must belong to one of the rows, as
    // the result of RowOf is used without a check.
    void RuleEnables(UINT control, bool enable) { EnableByRule(*RowOf(control), enable); }

protected:
    UINT ReportTitle() const override { return 2341; }
};

// ---- Offline ----------------------------------------------------------------------------------------

TEST_F(OfflineCalyx, EachKindOfRowEditsItsFieldAndItsFlagOnly)
{
    // One row with the field, flag and value an edit must reach.
    struct Case
    {
        const char* what;
        UINT control, box;
        // Points at a plain field of the settings block. An array element cannot be named this
        // way, so the area row leaves it null and gives its area instead; for the others the area
        // is -1 and unused.
        std::int32_t CALYX_SETTINGS_STRUCT::*field;
        int area;
        int flag;
        int value;
    };
    const Case cases[] = {
        {"per-mode", kLevel, kLevelSelect, &CALYX_SETTINGS_STRUCT::ALCLevel, -1, CalyxSelect::ALCLevel, -7},
        {"common", kSync, kSyncSelect, &CALYX_SETTINGS_STRUCT::Synchronization, -1, CalyxSelect::Synchronization, 1},
        {"area 2", kArea, kAreaSelect, nullptr, 2, CalyxSelect::VMDSensitivity + 2, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a block of zero bytes, so that the byte comparison below finds any field the
        // edit touched by mistake.
        std::memset(&Block(), 0, sizeof(CALYX_SETTINGS_STRUCT));
        std::memset(Flags(), 0, CalyxSelect::Last + 1);
        session.SetOfflineModified(false);
        TestPage page(&host);
        ASSERT_TRUE(Show(page, kTemplate, host));
        EXPECT_FALSE(session.IsOfflineModified()) << "showing changes nothing";
        if (c.control == kSync)
            ChooseListItem(page, c.control, c.value);
        else
            MoveSlider(page, c.control, c.value);
        const std::int32_t stored = c.field ? Block().*c.field : Block().VMDSensitivity[c.area];
        EXPECT_EQ(stored, c.value);
        EXPECT_TRUE(session.IsOfflineModified());
        // A zeroed block with the one expected value in it. Comparing whole blocks catches a write
        // to a neighbouring area or field, which a look at the target alone would miss.
        CALYX_SETTINGS_STRUCT expected{};
        if (c.field)
            expected.*c.field = c.value;
        else
            expected.VMDSensitivity[c.area] = c.value;
        EXPECT_EQ(std::memcmp(&expected, &Block(), sizeof expected), 0) << "no other field changed";

        // A tick selects exactly the setting's own flag; an empty box clears it.
        PressButton(page, c.box);
        EXPECT_EQ(Checked(page, c.box), 1);
        // The area row's flag is VMDSensitivity + 2, since each area has a flag of its own; the
        // flags of the other areas must stay 0.
        for (int i = 0; i <= CalyxSelect::Last; ++i)
            EXPECT_EQ(Flags()[i], i == c.flag ? 1 : 0) << "flag " << i;
        PressButton(page, c.box);
        EXPECT_EQ(Flags()[c.flag], 0);
    }
}

TEST_F(OfflineCalyx, TheSelectColumnShowsATickExactlyWhenTheFlagIsSet)
{
    // Runs with the flags set and then cleared, so boxes that were always ticked or always empty
    // would fail one of the rounds.
    for (bool selected : {true, false}) {
        Flags()[CalyxSelect::ALCLevel] = selected;
        Flags()[CalyxSelect::VMDSensitivity + 2] = selected;
        Flags()[CalyxSelect::VMDSensitivity + 1] = !selected;  // another area's flag is not this page's
        Flags()[CalyxSelect::Synchronization] = selected;
        TestPage page(&host);
        ASSERT_TRUE(Show(page, kTemplate, host));
        for (UINT box : {kLevelSelect, kAreaSelect, kSyncSelect}) {
            EXPECT_EQ(Checked(page, box), selected ? 1 : 0) << box;
            // The flag decides the tick alone: offline the box is visible and usable in both
            // rounds.
            EXPECT_TRUE(IsShown(page, box)) << box;
            EXPECT_TRUE(IsEnabled(page, box)) << box;
        }
        EXPECT_TRUE(IsShown(page, kSelectCaptionId));
    }
}

TEST_F(OfflineCalyx, TheAreaOfAPageStaysWithinTheFourAreas)
{
    // Indexes outside 0 to 3 go to the nearest end: -3 becomes 0 and 9 becomes 3. Without the
    // limit, 9 would address memory past the four areas.
    for (const auto& [index, area] : {std::pair{-3, 0}, std::pair{0, 0}, std::pair{3, 3}, std::pair{9, 3}}) {
        SCOPED_TRACE(index);
        std::memset(&Block(), 0, sizeof(CALYX_SETTINGS_STRUCT));
        std::memset(Flags(), 0, CalyxSelect::Last + 1);
        TestPage page(&host, index);
        // The limit holds before the page is shown, and the edit and the tick below must then
        // reach that same area.
        EXPECT_EQ(CCalyxPolicy::AreaOf(page), area);
        ASSERT_TRUE(Show(page, kTemplate, host));
        MoveSlider(page, kArea, 5);
        EXPECT_EQ(Block().VMDSensitivity[area], 5);
        PressButton(page, kAreaSelect);
        EXPECT_EQ(Flags()[CalyxSelect::VMDSensitivity + area], 1);
    }
}

TEST_F(OfflineCalyx, AStateZeroSettingStaysDisabledWithADimmedTickAndLeavesTheReport)
{
    // The third value is the State: 0 for ALCLevel, 1 for VMDSensitivity. Synchronization has no
    // row and so counts as available.
    UseModelRows("INSERT INTO TCalyx VALUES ('ALCLevel', 0, 0, 15, -15);"
                 "INSERT INTO TCalyx VALUES ('VMDSensitivity', 0, 1, 127, 0);");
    Block().ALCLevel = 4;
    Block().VMDSensitivity[2] = 6;
    // The flag is cleared on purpose, so the tick seen below cannot come from it.
    Flags()[CalyxSelect::ALCLevel] = 0;
    TestPage page(&host);
    ASSERT_TRUE(Show(page, kTemplate, host));
    EXPECT_FALSE(SliderEnabled(page, kLevel));
    EXPECT_FALSE(IsEnabled(page, kLevelSelect));
    EXPECT_EQ(Checked(page, kLevelSelect), 1) << "a dimmed tick whatever the flag";
    // This row has no condition in the table, which is why it stays visible, unlike the optional
    // Synchronization row.
    EXPECT_TRUE(IsShown(page, kLevel)) << "not optional: shown, disabled";
    EXPECT_TRUE(SliderEnabled(page, kArea)) << "State 1 enables";

    // A page rule shows or hides it, never enables it: its step would send nothing.
    page.RuleEnables(kLevel, true);
    EXPECT_FALSE(SliderEnabled(page, kLevel));
    EXPECT_FALSE(IsEnabled(page, kLevelSelect));
    // Where the State is 1, a page rule works in both directions: it disables the slider and
    // enables it again.
    page.RuleEnables(kArea, false);
    EXPECT_FALSE(SliderEnabled(page, kArea));
    page.RuleEnables(kArea, true);
    EXPECT_TRUE(SliderEnabled(page, kArea));

    // The level line is missing although the field holds 4. The sensitivity of area 2 is written
    // as the number 6, and Synchronization 0 as its choice text 2239.
    EXPECT_EQ(Report(page),
              "$K(2)$n$n$U$r(2341)$al$u$n$T(50, 540, 550)$T(85, 700, 710)"
              "$r(2222)$t6$n$r(2238)$t$r(2239)$n$T(50, 540, 550)");
}

TEST_F(OfflineCalyx, AnOptionalSettingSwitchedOffIsHiddenWithItsSelectBox)
{
    struct Case
    {
        const char* rows;
        bool shown;
    };
    const Case cases[] = {
        {"", true},  // no row: available
        {"INSERT INTO TCalyx VALUES ('Synchronization', 0, 1, 1, 0);", true},
        {"INSERT INTO TCalyx VALUES ('Synchronization', 0, 0, 1, 0);", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // The rows are set before each page is made, so every case has a page that starts from its
        // own table.
        UseModelRows(c.rows);
        TestPage page(&host);
        ASSERT_TRUE(Show(page, kTemplate, host));
        EXPECT_EQ(IsShown(page, kSyncCaption), c.shown);
        EXPECT_EQ(IsShown(page, kSync), c.shown);
        EXPECT_EQ(IsShown(page, kSyncSelect), c.shown);
        // Hiding the optional row must leave the boxes of its neighbours in place.
        EXPECT_TRUE(IsShown(page, kLevelSelect));
        EXPECT_EQ(Report(page).find("$r(2238)") != std::string::npos, c.shown);
    }
}

TEST_F(OfflineCalyx, APageSetsTheModelFlagsOfItsViewAndChangesNoSetting)
{
    struct Case
    {
        const char* model;
        BYTE firstSeries, wdr;
    };
    for (const Case& c : {Case{"KRM134X", 1, 0}, Case{"KRM148X", 0, 1}, Case{"KRM147X", 0, 0}}) {
        SCOPED_TRACE(c.model);
        SetOffline(c.model);
        // Both flags are first set to the opposite of what is expected. For KRM134X they start as
        // 0 and 1 and must end as 1 and 0, so the page has to write both of them.
        image.m_bindingFlags[CConfigImage::CalyxFirstSeriesFlag] = BYTE(1 - c.firstSeries);
        image.m_bindingFlags[CConfigImage::CalyxWdrFlag] = BYTE(1 - c.wdr);
        Block().ALCLevel = 3;
        // A copy of the whole block; the comparison after showing covers each setting, not just
        // ALCLevel.
        const CALYX_SETTINGS_STRUCT before = Block();
        TestPage page(&host);
        // Checked before Show: making the page is enough to set the flags.
        EXPECT_EQ(image.m_bindingFlags[CConfigImage::CalyxFirstSeriesFlag], c.firstSeries);
        EXPECT_EQ(image.m_bindingFlags[CConfigImage::CalyxWdrFlag], c.wdr);
        ASSERT_TRUE(Show(page, kTemplate, host));
        EXPECT_EQ(std::memcmp(&before, &Block(), sizeof before), 0);
        EXPECT_FALSE(session.IsOfflineModified());
    }
}

// ---- Online -------------------------------------------------------------------------------------------

TEST_F(OnlineCalyx, EachKindOfRowWritesItsRegisterWithTheLiveModeAndKeepsTheValue)
{
    TestPage page(&host);
    ASSERT_TRUE(Show(page, kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    // The Select column chooses settings of a stored configuration, so neither its caption nor its
    // boxes appear online.
    EXPECT_FALSE(IsShown(page, kSelectCaptionId));
    for (UINT box : {kLevelSelect, kAreaSelect, kSyncSelect})
        EXPECT_FALSE(IsShown(page, box)) << box;

    MoveSlider(page, kLevel, -5);
    // The register takes 16 bits, so -5 travels as 0x10000 - 5 = 0xFFFB; the camera's value below
    // is the same word read with its sign.
    EXPECT_EQ(WordsWritten(0x40, 0x100), std::vector<int>{0xFFFB});
    EXPECT_EQ(camera.Value(0x40, 0x100), -5);
    EXPECT_EQ(Block().ALCLevel, -5);
    EXPECT_EQ(SliderPos(page, kLevel), -5);

    MoveSlider(page, kArea, 77);
    // Area 2 lies 32 registers above area 0, so its sensitivity is at 0x226.
    EXPECT_EQ(WordsWritten(0x80, 0x206 + 16 * 2), std::vector<int>{77});
    EXPECT_EQ(Block().VMDSensitivity[2], 77);

    ChooseListItem(page, kSync, 1);
    // A list row writes the value of the choice; here position and value are both 1.
    EXPECT_EQ(WordsWritten(0x40, 0x1A0), std::vector<int>{1});
    EXPECT_EQ(Block().Synchronization, 1);

    // A type-4 camera takes no mode selection: the live mode is all it has.
    EXPECT_TRUE(RequestsTo(0x40, 0x10).empty());
    EXPECT_TRUE(RequestsTo(0x80, 0x10).empty());
    EXPECT_FALSE(session.IsOfflineModified()) << "online changes are the camera's, not the configuration's";
}

TEST_F(OnlineCalyx, ARefusedWriteKeepsTheOldValueShowsItsNoticeAndTheReloadShowsTheCamera)
{
    camera.SetValue(0x40, 0x100, 2);
    TestPage page(&host);
    ASSERT_TRUE(Show(page, kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    // The test depends on the page knowing 2 before the write fails; otherwise an unchanged field
    // would mean nothing.
    ASSERT_EQ(Block().ALCLevel, 2);

    // The OSD menu is open: error 33.
    faults.SetError(0x40, 0x100, 33);
    // Empties the record of dialogs, so that the count of one belongs to the refused write.
    ClearRecordedMessageDialogs();
    MoveSlider(page, kLevel, -5);
    EXPECT_EQ(Block().ALCLevel, 2) << "the camera did not take it";
    const auto dialogs = RecordedMessageDialogs();
    // Stops here if no dialog was recorded, since the next lines read the first entry.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, kMessageDialogError);
    EXPECT_EQ(dialogs[0].captionId, 829u);
    EXPECT_EQ(dialogs[0].text, LoadStringById(2357));
    EXPECT_TRUE(AnyLineContains("upload failed."));

    // The reload the failure started shows what the camera holds (it changed meanwhile).
    faults.SetError(0x40, 0x100, 0);
    // 7 is neither the old value 2 nor the refused -5, so it can reach the page only by a new
    // read.
    camera.SetValue(0x40, 0x100, 7);
    // Drops the lines logged so far, including the failed upload, so that the check for silence
    // judges the reload alone.
    lines.clear();
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(Block().ALCLevel, 7);
    EXPECT_EQ(SliderPos(page, kLevel), 7);
    EXPECT_FALSE(AnyLineContains("downloaded")) << "the reload's reads are silent";
    // Still the one dialog of the refused write; the reload has added none.
    EXPECT_EQ(RecordedMessageDialogs().size(), 1u);
}

TEST_F(OnlineCalyx, EveryShowingRereadsThePageAndAFailedReadKeepsTheField)
{
    camera.SetValue(0x40, 0x100, -3);
    // Each round makes a new page. The read count must grow by one a round, so values already in
    // the block do not spare the camera a read.
    for (int showing = 1; showing <= 2; ++showing) {
        TestPage page(&host);
        ASSERT_TRUE(Show(page, kTemplate, host));
        FireTimer(page, kPageReloadTimer);
        EXPECT_EQ(Reads(0x40, 0x100), showing);
        EXPECT_EQ(SliderPos(page, kLevel), -3);
    }
    camera.RefuseRegister(0x40, 0x100);
    // 11 differs from the camera's -3, so a kept field can be told from one that was read after
    // all.
    Block().ALCLevel = 11;
    TestPage page(&host);
    ASSERT_TRUE(Show(page, kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    EXPECT_EQ(Block().ALCLevel, 11);
    EXPECT_EQ(SliderPos(page, kLevel), 11);
    EXPECT_TRUE(RecordedMessageDialogs().empty()) << "a reload raises no notice";
}

TEST_F(OnlineCalyx, AStateZeroSettingSendsNothingAndItsControlStaysDisabled)
{
    UseModelRows("INSERT INTO TCalyx VALUES ('ALCLevel', 0, 0, 15, -15);");
    // Identifies the camera again after the rows are in place, so that its model is looked up in
    // the new table.
    SetCamera("KRM147X");
    TestPage page(&host);
    ASSERT_TRUE(Show(page, kTemplate, host));
    FireTimer(page, kPageReloadTimer);
    // State 0 stops reads as well as writes: the reload passes over this register.
    EXPECT_EQ(Reads(0x40, 0x100), 0);
    EXPECT_FALSE(SliderEnabled(page, kLevel));
    // As offline, a page rule cannot override State 0.
    page.RuleEnables(kLevel, true);
    EXPECT_FALSE(SliderEnabled(page, kLevel));
}

} // namespace
