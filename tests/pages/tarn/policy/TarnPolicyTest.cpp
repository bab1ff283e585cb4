// The Tarn policy on the page engine, on test pages of a list and a slider: where a descriptor puts
// its field and Select flag (plain, fixed-camera key, per-option at the page's index), offline
// editing, the entries' enabling, and online writes through the RS-232 transport to the simulated
// Tarn dome, a refused one keeping the previous value.
#include "pages/fixed/CameraALCDlg.h"
#include "pages/tarn/TarnPolicy.h"
#include "tests/pages/tarn/TarnOnlinePageRig.h"

#include <cstring>

using namespace pagerig;
using namespace tarnpagerig;
using pagetests::Checked;
using pagetests::ListText;

namespace {

// The test pages stand on the ALC page's template: a slider and a list, each with caption and
// Select box.
constexpr UINT kTemplate = CCameraALCDlg::kTemplate;
// Both rows of the test pages use controls of this borrowed template, so each Show call has to be
// given kTemplate as well.
constexpr UINT kSliderCaption = IDC_FIXED_ALC_LEVEL_CAPTION, kSlider = IDC_FIXED_ALC_LEVEL,
               kSliderSelect = IDC_FIXED_ALC_LEVEL_SELECT;
constexpr UINT kListCaption = IDC_FIXED_ALC_SPEED_CAPTION, kList = IDC_FIXED_ALC_SPEED,
               kListSelect = IDC_FIXED_ALC_SPEED_SELECT;

// A test supplies only a row table, a page name and a policy. The using-declaration at the end
// makes DownloadRow callable from the tests, so one row can be read from the dome without working
// a control.
class TestPage : public CTarnPage
{
public:
    // A span does not own its rows. The tables passed here stand at namespace scope, so they
    // outlive each page whatever the page keeps of them.
    TestPage(CWnd* parent, std::span<const PageRow> rows, const std::string& name,
             const CTarnPolicy& policy = CTarnPolicy::Instance())
        : CTarnPage(parent, name, kTemplate, policy)
    {
        SetRows(rows);
    }
    UINT ReportTitle() const override { return 121; }
    using CTarnPage::DownloadRow;
};

// Order counts: the read test takes FixedGain as Rows()[1]. The list's stored values equal their
// positions (0, 1, 2), so choosing item 2 stores 2 and reports text 214.
const PageRow kRows[] = {
    {.setting = "WhiteBalance", .caption = {kListCaption, 211}, .kind = PageControl::List, .control = kList,
     .choices = {{0, 482}, {1, 213}, {2, 214}}, .select = kListSelect, .at = TARN_SETTING(WhiteBalance),
     .report = ReportAs::Choice},
    {.setting = "FixedGain", .caption = {kSliderCaption, 433}, .kind = PageControl::Slider, .control = kSlider,
     .range = {0, 28}, .select = kSliderSelect, .at = TARN_SETTING(CameraFixedGain)},
};
// The field is an array, and the page's name picks the element: "InputOption 5" edits element 4.
// The row uses the same slider as FixedGain, and 7 and 9 lie in both ranges, so one test body can
// drive both tables.
const PageRow kOptionRows[] = {
    {.setting = "AlarmData", .caption = {kSliderCaption, 2101}, .kind = PageControl::Slider, .control = kSlider,
     .range = {-15, 15}, .select = kSliderSelect, .at = TARN_INDEXED(InputAlarmData)},
};

// ---- The policy alone ----------------------------------------------------------------------------------

TEST(TarnPolicy, IndexOfAPageNameIsKeptWithinTheOptions)
{
    struct Case
    {
        const char* name;
        int count;
        int index;
    };
    // The one-based number in the name becomes a zero-based index held to 0..count-1: of 12
    // options, 3 gives 2, 13 gives 11, and 0 or -1 gives 0. A name without a usable number gives
    // 0. The twenty-digit number exceeds 64 bits and must end at 11 rather than wrap round. A
    // count of 0 gives 0, not -1.
    const Case cases[] = {
        {"InputOption 1", 12, 0},  {"InputOption 3", 12, 2},  {"OutputOption 12", 12, 11},
        {"InputOption 13", 12, 11}, {"InputOption 0", 12, 0}, {"InputOption -1", 12, 0},
        {"InputOption", 12, 0},    {"InputOption x", 12, 0},  {"InputOption 99999999999999999999", 12, 11},
        {"Camera Setting Group 2", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageIndexOfName(c.name, c.count), c.index) << c.name << " of " << c.count;
    // The two policies treat one name differently: Options() takes the number, 4 becoming index 3,
    // while Instance() ignores it, so a plain page whose name ends in a number still has index 0.
    EXPECT_EQ(CTarnPolicy::Options().IndexOfName("OutputOption 4"), 3);
    EXPECT_EQ(CTarnPolicy::Instance().IndexOfName("OutputOption 4"), 0);
    EXPECT_EQ(CTarnPolicy::Instance().Rule(), WriteRule::StoreThenWriteRestoring);
    EXPECT_FALSE(CTarnPolicy::Instance().RereadsOnShow());
}

// ---- Offline ---------------------------------------------------------------------------------------------

TEST_F(OfflineTarn, DescriptorsReachTheirMemberAndFlag)
{
    struct Case
    {
        const char* what;
        std::span<const PageRow> rows;
        const char* name;
        const CTarnPolicy& policy;
        // Captureless lambdas convert to this pointer type. Because they return a reference, one
        // accessor both prepares the field and reads it back after the page has written it.
        std::int32_t& (*field)(TARN_SETTINGS_STRUCT&);
        int flag;
    };
    const Case cases[] = {
        {"camera key", kRows, "Page", CTarnPolicy::Instance(),
         [](TARN_SETTINGS_STRUCT& b) -> std::int32_t& { return b.FixedGain; }, TarnFlag::FixedGain},
        {"option 5", kOptionRows, "InputOption 5", CTarnPolicy::Options(),
         [](TARN_SETTINGS_STRUCT& b) -> std::int32_t& { return b.InputAlarmData[4]; }, TarnFlag::InputAlarmData + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Block, flags and modified mark live in the fixture and would carry over between cases.
        // Without this reset the first case's 9, or its mark, could satisfy the second case's
        // checks.
        block() = TARN_SETTINGS_STRUCT{};
        std::memset(select(), 0, TarnFlag::NoiseReductionLevel + 1);
        session.SetOfflineModified(false);
        // The value is in the block before the page exists, so a slider at 7 proves that the
        // descriptor reads this member. The later move to 9 proves that it writes the same one.
        c.field(block()) = 7;
        TestPage page(&host, c.rows, c.name, c.policy);
        ASSERT_TRUE(Show(page, kTemplate, host));
        EXPECT_EQ(SliderPos(page, kSlider), 7);
        EXPECT_FALSE(session.IsOfflineModified()) << "showing changes nothing";
        MoveSlider(page, kSlider, 9);
        EXPECT_EQ(c.field(block()), 9);
        EXPECT_TRUE(session.IsOfflineModified());
        PressButton(page, kSliderSelect);
        // The scan covers the whole flag range, not just the expected flag, so a tick that also
        // lands on a neighbouring option's flag fails the test.
        for (int i = 0; i <= TarnFlag::NoiseReductionLevel; ++i)
            ASSERT_EQ(select()[i], i == c.flag ? 1 : 0) << "flag " << i;
        PressButton(page, kSliderSelect);
        EXPECT_EQ(select()[c.flag], 0);
    }
}

TEST_F(OfflineTarn, AListChangeAndASelectTickAreStoredAndMarkTheConfiguration)
{
    // The flag starts at 1, so the press further down has to clear it. The policy test above
    // begins from 0 and covers the setting direction.
    block().WhiteBalance = 1;
    select()[TarnFlag::WhiteBalance] = 1;
    TestPage page(&host, kRows, "Page");
    ASSERT_TRUE(Show(page, kTemplate, host));
    EXPECT_EQ(ListText(page, kList), "Indoor");
    EXPECT_EQ(Checked(page, kListSelect), 1) << "a tick for a selected setting";
    EXPECT_TRUE(IsShown(page, kListSelect));
    EXPECT_TRUE(IsShown(page, kSelectCaptionId));
    ChooseListItem(page, kList, 2);
    EXPECT_EQ(block().WhiteBalance, 2);
    EXPECT_TRUE(session.IsOfflineModified());
    // The list change has already marked the configuration. Clearing the mark here lets the last
    // check see the Select box's effect alone.
    session.SetOfflineModified(false);
    PressButton(page, kListSelect);
    EXPECT_EQ(select()[TarnFlag::WhiteBalance], 0);
    EXPECT_TRUE(session.IsOfflineModified()) << "a Select box marks the configuration too";
    EXPECT_EQ(Report(page).find("$r(211)$t$r(214)$n") != std::string::npos, true) << Report(page);
}

TEST_F(OfflineTarn, TheEntryEnablesTheRowAndItsLine)
{
    // State 0: disabled, a greyed tick whatever the flag, no report line. No entry: enabled, the
    // box as the flag says, reported.
    Use(3, "Tn_26DN", "INSERT INTO TCam VALUES ('WhiteBalance', 0, 0, 8, 0);");
    block().FixedGain = 0;
    // Both flag values are tried because the disabled list's box must look ticked for either one,
    // while the slider's box, having no entry in the model table, has to follow the flag.
    for (BYTE flag : {BYTE(0), BYTE(1)}) {
        select()[TarnFlag::WhiteBalance] = flag;
        select()[TarnFlag::FixedGain] = flag;
        TestPage page(&host, kRows, "Page");
        ASSERT_TRUE(Show(page, kTemplate, host));
        EXPECT_FALSE(IsEnabled(page, kList));
        EXPECT_FALSE(IsEnabled(page, kListSelect));
        EXPECT_EQ(Checked(page, kListSelect), 1) << "greyed tick";
        EXPECT_TRUE(pagetests::SliderEnabled(page, kSlider));
        EXPECT_TRUE(IsEnabled(page, kSliderSelect));
        EXPECT_EQ(Checked(page, kSliderSelect), int(flag));
        const std::string markup = Report(page);
        EXPECT_EQ(markup.find("$r(211)"), std::string::npos) << markup;
        // FixedGain is 0 and its row names no report form, so the line carries the plain number
        // after caption 433.
        EXPECT_NE(markup.find("$r(433)$t0$n"), std::string::npos) << markup;
    }
}

// ---- Online ----------------------------------------------------------------------------------------------

using OnlinePolicy = OnlineTarn;

TEST_F(OnlinePolicy, OutdoorGoesToTheDomeAndTheSelectColumnIsHidden)
{
    // Block and dome both start at 0, so the 2 found in each afterwards can only stem from the
    // choice.
    Online().WhiteBalance = 0;
    dome.SetValue(0x40, 0x191, 0);
    TestPage page(&host, kRows, "Page");
    ASSERT_TRUE(Show(page, kTemplate, host));
    EXPECT_FALSE(IsShown(page, kListSelect));
    EXPECT_FALSE(IsShown(page, kSelectCaptionId));
    Settle();
    // This has to be checked before the choice, which adds a write to the same register.
    EXPECT_TRUE(WritesTo(0x40, 0x191).empty()) << "showing writes nothing";
    ChooseListItem(page, kList, 2);
    EXPECT_EQ(WritesTo(0x40, 0x191), std::vector<int>{2});
    EXPECT_EQ(dome.Value(0x40, 0x191), 2);
    EXPECT_EQ(Online().WhiteBalance, 2);
    EXPECT_EQ(ListText(page, kList), "Outdoor");
    EXPECT_EQ(LinesWith("White Balance is uploaded."), 1);
    EXPECT_FALSE(session.IsOfflineModified()) << "online nothing marks the offline configuration";
}

TEST_F(OnlinePolicy, ARefusedWriteKeepsThePreviousValueInBlockPageAndReport)
{
    Online().WhiteBalance = 1;
    // A refused write still counts as sent: the register's record shows the 2 while the block goes
    // back to 1.
    dome.RefuseRegister(0x40, 0x191);
    {
        // The scope destroys the first page before the second is shown, so the second can take
        // "Indoor" only from the stored value, not from a control left over.
        TestPage page(&host, kRows, "Page");
        ASSERT_TRUE(Show(page, kTemplate, host));
        ChooseListItem(page, kList, 2);
        EXPECT_EQ(WritesTo(0x40, 0x191), std::vector<int>{2}) << "the write went out";
        EXPECT_EQ(Online().WhiteBalance, 1);
        EXPECT_EQ(ListText(page, kList), "Indoor");
        EXPECT_NE(Report(page).find("$r(211)$t$r(213)$n"), std::string::npos);
        EXPECT_EQ(LinesWith("White Balance upload failed."), 1);
        bool notice = false;
        // Other dialogs may be on record too, so the loop looks for the notice's caption id
        // anywhere among them.
        for (const MessageDialogRequest& r : RecordedMessageDialogs())
            notice = notice || r.captionId == 829;
        EXPECT_TRUE(notice) << "the Tarn failure notice";
    }
    TestPage again(&host, kRows, "Page");
    ASSERT_TRUE(Show(again, kTemplate, host));
    EXPECT_EQ(ListText(again, kList), "Indoor") << "coming back shows what the dome holds";
}

TEST_F(OnlinePolicy, AReadGoesThroughTheDescriptorIntoTheBlock)
{
    // Dome and block hold different numbers, 17 and 3, so finding 17 in the block shows that the
    // read carried it there.
    dome.SetValue(0x40, 0x131, 17);
    Online().FixedGain = 3;
    TestPage page(&host, kRows, "Page");
    ASSERT_TRUE(Show(page, kTemplate, host));
    EXPECT_TRUE(page.DownloadRow(page.Rows()[1]));
    EXPECT_EQ(Online().FixedGain, 17);
    dome.RefuseRegister(0x40, 0x131);
    // The block is moved off 17 before the failing read. If the read stored the old dome value
    // again, or a zero, the 5 would be lost.
    Online().FixedGain = 5;
    EXPECT_FALSE(page.DownloadRow(page.Rows()[1]));
    EXPECT_EQ(Online().FixedGain, 5) << "a failed read leaves the block as it was";
}

TEST_F(OnlinePolicy, TheOfflineViewSendsNothingToTheConnectedDome)
{
    // The dome stays connected while the view turns offline, so edits have to land in
    // SettingsArea(false). Earlier records are cleared so that the empty write lists below speak
    // for this test alone.
    session.SetCurrentViewOnline(false);
    session.SetOfflineModified(false);
    device.ClearRecords();
    image.SettingsArea(false).Tarn.WhiteBalance = 0;
    TestPage page(&host, kRows, "Page");
    ASSERT_TRUE(Show(page, kTemplate, host));
    ChooseListItem(page, kList, 2);
    MoveSlider(page, kSlider, 12);
    PressButton(page, kListSelect);
    EXPECT_EQ(image.SettingsArea(false).Tarn.WhiteBalance, 2);
    EXPECT_EQ(image.SettingsArea(false).Tarn.FixedGain, 12);
    EXPECT_TRUE(session.IsOfflineModified());
    Settle();
    // One register for each control that was moved: 0x191 takes the white balance and 0x131 the
    // gain.
    EXPECT_TRUE(WritesTo(0x40, 0x191).empty());
    EXPECT_TRUE(WritesTo(0x40, 0x131).empty());
}

} // namespace
