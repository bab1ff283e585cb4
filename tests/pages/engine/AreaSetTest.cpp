// A page's area set: the list that chooses the area (kept by the engine, the menu left first, a
// value outside the list ignored), the chosen area's rectangle as text and its group's offline
// place below the anchor row, the Select boxes that stand for every area or for the chosen one,
// the level poll and Reset online, the report's table of areas, and a slider without its number
// box. The test page stands on the motion detection page's template with the test's own values.
#include "pages/engine/AreaSet.h"
#include "pages/engine/SettingsPage.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"

#include "ui-klt/controls/KLTLabel.h"
#include "ui-klt/controls/KLTProgressBar.h"

#include <cstring>
#include <string>
#include <vector>

using namespace pagerig;
using namespace pagetests;

namespace {

// Adds nothing to its base; kMode serves just as the object the mode row points at.
struct ValueSetting : PageSetting
{
};
std::int32_t g_mode = 0;
// One rectangle of four numbers for each area, filled by reset().
std::int32_t g_rects[3][4];
int g_level = -1;  // below 0: the device does not answer
int g_leaves = 0;
std::vector<int> g_resets;

// Connects the page to plain variables in place of a device: transfers succeed without moving
// data, and showing the page rereads nothing, so what a test sees comes from the globals it set.
class ValuePolicy : public CPagePolicy
{
public:
    int IndexOfName(const std::string& name) const override { return PageIndexOfName(name, 8); }
    // Returns the same variable whatever the setting, which works as long as kRows has a single
    // row with a setting.
    std::int32_t* Field(CSettingsPage&, const PageSetting&) const override { return &g_mode; }
    BYTE* SelectFlag(CSettingsPage&, const PageSetting&) const override { return nullptr; }
    bool Upload(CSettingsPage&, const PageSetting&, int) const override { return true; }
    bool Download(CSettingsPage&, const PageSetting&, int&) const override { return true; }
    WriteRule Rule() const override { return WriteRule::WriteThenStore; }
    bool RereadsOnShow() const override { return false; }
};
const ValuePolicy kPolicy;
const ValueSetting kMode;

constexpr int kShift = 49, kWiden = 30;  // one row step of the template below the anchor
// State flags take one byte per area, at 10, 11 and 12. Size flags take a four byte word per area,
// at 20, 24 and 28. The two ranges must not meet, or one box would change the other's flags.
constexpr int kStateFlag = 10, kSizeFlag = 20;  // the first area's flags in the Select block

// The callbacks capture nothing and work on the globals above, which is how the tests steer and
// observe them. The State box stands for all three areas at once; the Size box, with false as its
// last value, stands for the chosen area alone.
const AreaSet kAreas{
    .caption = {IDC_FIXED_AREA_LIST_CAPTION, IDS_AREA_SELECT},
    .list = IDC_FIXED_AREA_LIST,
    .count = 3,
    .leaveMenu = [](CSettingsPage&) { ++g_leaves; },
    .group = {IDC_FIXED_VMD_SIZE_CAPTION, IDC_FIXED_VMD_SIZE, IDC_FIXED_VMD_SIZE_SELECT},
    .rect = [](CSettingsPage&, int area) -> const std::int32_t* { return g_rects[area]; },
    .anchor = {IDC_FIXED_STATE_CAPTION, IDC_FIXED_STATE_ON, IDC_FIXED_STATE_SELECT},
    .shift = kShift,
    .widen = kWiden,
    .levelBar = IDC_FIXED_VMD_MOTION,
    .level = [](CSettingsPage&, int area, int& level) {
        // Adding the area shows which one was asked: 40 for area 2 gives 42. The level is written
        // even when the answer is a failure, so the page must go by the return value.
        level = g_level + area;
        return g_level >= 0;
    },
    .reset = {IDC_FIXED_VMD_RESET, IDS_RESET_3},
    .sendReset = [](CSettingsPage&, int area) { g_resets.push_back(area); },
    .boxes = {{IDC_FIXED_STATE_SELECT, [](const CSettingsPage&, int area) { return AreaFlag{kStateFlag + area}; }},
              {IDC_FIXED_VMD_SIZE_SELECT, [](const CSettingsPage&, int area) { return AreaFlag{kSizeFlag + 4 * area, 4}; },
               false}},
};

// The group one row below the anchor at the rows' own pitch (the anchor caption's distance below
// the list's), its text as wide as the anchor's box allows and in a label of the pages' look.
const AreaSet kPitchedAreas{
    .caption = {IDC_FIXED_AREA_LIST_CAPTION, IDS_AREA_SELECT},
    .list = IDC_FIXED_AREA_LIST,
    .count = 3,
    .group = {IDC_FIXED_VMD_SIZE_CAPTION, IDC_FIXED_VMD_SIZE, IDC_FIXED_VMD_SIZE_SELECT},
    .textIsLabel = true,
    .rect = [](CSettingsPage&, int area) -> const std::int32_t* { return g_rects[area]; },
    .anchor = {IDC_FIXED_STATE_CAPTION, IDC_FIXED_STATE_ON, IDC_FIXED_STATE_SELECT},
    .pitchFrom = IDC_FIXED_AREA_LIST_CAPTION,
    .widen = 1000,
    .textBeforeBox = true,
};

const PageRule kOnline{.test = [](const CSettingsPage& page) { return page.Online(); }};
// The size row names no control of its own, since the area set fills in the rectangle's text. It
// shows offline, while the sensitivity and motion rows show online.
const PageRow kRows[] = {
    {.caption = {IDC_FIXED_VMD_MODE_CAPTION, IDS_VMD_MODE}, .kind = PageControl::List, .control = IDC_FIXED_VMD_MODE,
     .choices = {{0, IDS_OFF_18}, {1, IDS_SILENT_2}}, .select = IDC_FIXED_VMD_MODE_SELECT, .at = &kMode},
    {.caption = {IDC_FIXED_STATE_CAPTION, IDS_AREA_STATE}, .kind = PageControl::Pair, .control = IDC_FIXED_STATE_ON,
     .control2 = IDC_FIXED_STATE_OFF, .select = IDC_FIXED_STATE_SELECT},
    // The slider alone, without its number box.
    {.caption = {IDC_FIXED_VMD_SENSITIVITY_CAPTION, IDS_SENSITIVITY}, .kind = PageControl::Slider,
     .control = IDC_FIXED_VMD_SENSITIVITY, .range = {0, 127}, .shownWhen = kOnline, .sliderOnlyWhen = kOnline},
    {.caption = {IDC_FIXED_VMD_MOTION_CAPTION, IDS_MOTION_4}, .extras = {IDC_FIXED_VMD_MOTION, IDC_FIXED_VMD_RESET},
     .shownWhen = kOnline},
    {.caption = {IDC_FIXED_VMD_SIZE_CAPTION, IDS_AREA_SIZE_3}, .select = IDC_FIXED_VMD_SIZE_SELECT,
     .shownWhen = {.test = [](const CSettingsPage& page) { return !page.Online(); }}},
};
const PageDescriptor kPage{.title = IDS_VMD_3, .keepsPlaces = true, .unusedControls = {IDC_FIXED_VMD_SETUP_CAPTION,
    IDC_FIXED_VMD_UP, IDC_FIXED_VMD_DOWN, IDC_FIXED_VMD_LEFT, IDC_FIXED_VMD_RIGHT, IDC_FIXED_VMD_CENTRE}};

// Both area sets passed in are constants of this file and so outlive any page built on them.
class AreaPage : public CSettingsPage
{
public:
    explicit AreaPage(CWnd* parent, const AreaSet& areas = kAreas)
        : CSettingsPage(parent, "Mode 1 (VMD)", IDD_FIXED_CAMERA_PAGES_243, kPolicy)
    {
        SetDescriptor(kPage);
        SetRows(kRows);
        UseAreaSet(areas);
        UseLivePoll("VMDDelay", 1000, 500);
    }

protected:
    void WriteReportLines(ReportContext& context) override
    {
        // Gives the table one of each kind of value: area 0 yields 1 (on), area 1 yields 0 (off)
        // and area 2 yields 7, which has no wording.
        PrintAreaTable(context, IDS_AREA_SELECT, IDS_AREA_STATE, AreaCount(),
                       [](int area) { return OnOffMarkup(area == 2 ? 7 : 1 - area); });
    }
};

// The globals outlive a test, so both fixtures call this before a page is built. Each number names
// its place: area 2 gets 20, 21, 22, 23, shown as "(20,21) - (22,23)", so a mixed up area or
// corner is visible in the text.
void reset()
{
    g_mode = 0;
    g_level = -1;
    g_leaves = 0;
    g_resets.clear();
    for (int area = 0; area < 3; ++area)
        for (int k = 0; k < 4; ++k)
            g_rects[area][k] = 10 * area + k;
}

CRect rectOf(CDialog& page, UINT id)
{
    CRect r;
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, int(id)), &r);
    // From screen to the page's own coordinates, so the rectangles do not depend on where the
    // window stands.
    page.ScreenToClient(&r);
    return r;
}

std::string textOf(CDialog& page, UINT id)
{
    // Longer text would be cut to 63 characters; the rectangles worded here need at most 17.
    char text[64] = {};
    ::GetWindowText(::GetDlgItem(page.m_hWnd, int(id)), text, sizeof text);
    return text;
}

// Copies the four bytes instead of casting the pointer, because a flag's position need not be
// aligned for a 32-bit read.
std::int32_t word(const BYTE* flags, int position)
{
    std::int32_t w = 0;
    std::memcpy(&w, flags + position, sizeof w);
    return w;
}

class AreaSetOffline : public OfflineRig
{
protected:
    void SetUp() override
    {
        OfflineRig::SetUp();
        reset();
    }
};

TEST_F(AreaSetOffline, TheListChoosesTheAreaWhoseRectangleShows)
{
    AreaPage page(&host);
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_PAGES_243, host));
    EXPECT_EQ(ListCount(page, IDC_FIXED_AREA_LIST), 3);
    EXPECT_EQ(page.ChosenArea(), 0);
    EXPECT_EQ(textOf(page, IDC_FIXED_VMD_SIZE), "(0,1) - (2,3)");

    struct Case
    {
        LPARAM value;
        int chosen;
        const char* rect;
    };
    // A value the list does not hold leaves the choice, but the menu is left all the same.
    for (const Case c : {Case{2, 2, "(20,21) - (22,23)"}, Case{5, 2, "(20,21) - (22,23)"}, Case{1, 1, "(10,11) - (12,13)"}}) {
        // Taken anew for each case, so that each change must leave the menu exactly once.
        const int leaves = g_leaves;
        // Calls the handler directly, since picking from a list of three could not deliver the
        // value 5. That case comes after the choice of 2, so keeping the choice can be told from
        // falling back to area 0.
        page.OnSettingChanged(IDC_FIXED_AREA_LIST, c.value);
        EXPECT_EQ(page.ChosenArea(), c.chosen) << c.value;
        EXPECT_EQ(ListPosition(page, IDC_FIXED_AREA_LIST), c.chosen) << c.value;
        EXPECT_EQ(textOf(page, IDC_FIXED_VMD_SIZE), c.rect) << c.value;
        EXPECT_EQ(g_leaves, leaves + 1) << c.value;
    }
    EXPECT_EQ(page.AreaLevel(), -1) << "no level bar offline";
}

TEST_F(AreaSetOffline, TheRectangleGroupStandsBelowTheAnchorRowOffline)
{
    AreaPage page(&host);
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_PAGES_243, host));
    // Measures the anchor row afresh on each call and expects the group 49 lower, with the same
    // edges except for the text, whose right edge goes 30 further.
    auto check = [&](const char* when) {
        const CRect caption = rectOf(page, IDC_FIXED_STATE_CAPTION), on = rectOf(page, IDC_FIXED_STATE_ON),
                    box = rectOf(page, IDC_FIXED_STATE_SELECT);
        EXPECT_EQ(rectOf(page, IDC_FIXED_VMD_SIZE_CAPTION), CRect(caption.left, caption.top + kShift, caption.right,
                                                                  caption.bottom + kShift)) << when;
        EXPECT_EQ(rectOf(page, IDC_FIXED_VMD_SIZE), CRect(on.left, on.top + kShift, on.right + kWiden, on.bottom + kShift))
            << when;
        EXPECT_EQ(rectOf(page, IDC_FIXED_VMD_SIZE_SELECT), CRect(box.left, box.top + kShift, box.right, box.bottom + kShift))
            << when;
    };
    check("shown");
    ChooseListItem(page, IDC_FIXED_VMD_MODE, 1);  // laid out again: the group stays
    check("after a change");
    SaveShot(Grab(page), "area_set_offline");
}

TEST_F(AreaSetOffline, AGroupAtTheRowsPitchEndsItsTextBeforeTheBoxAndWordsItInALabel)
{
    AreaPage page(&host, kPitchedAreas);
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_PAGES_243, host));
    const CRect caption = rectOf(page, IDC_FIXED_STATE_CAPTION), on = rectOf(page, IDC_FIXED_STATE_ON),
                box = rectOf(page, IDC_FIXED_STATE_SELECT);
    // The pitch is the distance from the list's caption down to the anchor's, and the group must
    // stand that same distance below the anchor.
    const int pitch = caption.top - rectOf(page, IDC_FIXED_AREA_LIST_CAPTION).top;
    // With a pitch of zero the group would be expected on top of the anchor row, and the checks
    // below would show nothing.
    ASSERT_GT(pitch, 0);
    // Makes sure that the limit is really put to use: if the widened text ended before the box
    // anyway, the check of its right edge would test something else.
    ASSERT_GT(on.right + 1000, box.left) << "the widening would run over the box";
    EXPECT_EQ(rectOf(page, IDC_FIXED_VMD_SIZE_CAPTION),
              CRect(caption.left, caption.top + pitch, caption.right, caption.bottom + pitch));
    // The text ends 2 before the box instead of taking the full 1000.
    EXPECT_EQ(rectOf(page, IDC_FIXED_VMD_SIZE), CRect(on.left, on.top + pitch, box.left - 2, on.bottom + pitch));
    EXPECT_EQ(rectOf(page, IDC_FIXED_VMD_SIZE_SELECT), CRect(box.left, box.top + pitch, box.right, box.bottom + pitch));

    CKLTLabel* label = Control<CKLTLabel>(page, IDC_FIXED_VMD_SIZE);
    // Stops the test here if the control is not a label, as the lines below use the pointer.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetTextRef().str(), "(0,1) - (2,3)");
    ChooseListItem(page, IDC_FIXED_AREA_LIST, 2);
    EXPECT_EQ(label->GetTextRef().str(), "(20,21) - (22,23)");
}

TEST_F(AreaSetOffline, ABoxSetsTheFlagOfEveryAreaOrOfTheChosenOne)
{
    BYTE* flags = image.SelectFlags(false);
    // Clears the whole block, so that any flag found set later was set by a box in this test.
    std::fill(flags, flags + kConfigSelectFlagCount, BYTE(0));
    AreaPage page(&host);
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_PAGES_243, host));
    ChooseListItem(page, IDC_FIXED_AREA_LIST, 1);
    PressButton(page, IDC_FIXED_STATE_SELECT);
    // Runs one past the last area: the byte at 13 belongs to none of the three and must stay 0.
    for (int area = 0; area < 4; ++area)
        EXPECT_EQ(flags[kStateFlag + area], area < 3 ? 1 : 0) << area;
    // Area 1 was chosen above, so the word at 24 changes while those at 20 and 28 stay 0.
    PressButton(page, IDC_FIXED_VMD_SIZE_SELECT);
    EXPECT_EQ(word(flags, kSizeFlag), 0);
    EXPECT_EQ(word(flags, kSizeFlag + 4), 1) << "the chosen area's, a whole word";
    EXPECT_EQ(word(flags, kSizeFlag + 8), 0);
    EXPECT_TRUE(session.IsOfflineModified());

    // Position 25 is the second byte of area 1's word, which now reads 0x0701. Clearing just its
    // lowest byte would leave 0x0700, and the flag would still count as set.
    flags[kSizeFlag + 5] = 7;  // a file's high byte
    PressButton(page, IDC_FIXED_VMD_SIZE_SELECT);
    EXPECT_EQ(word(flags, kSizeFlag + 4), 0) << "cleared whole";
    PressButton(page, IDC_FIXED_STATE_SELECT);
    for (int area = 0; area < 3; ++area)
        EXPECT_EQ(flags[kStateFlag + area], 0) << area;
}

TEST_F(AreaSetOffline, TheReportTableWordsOnOffAndOtherValuesAsNumbers)
{
    AreaPage page(&host);
    CKLTRichViewWnd view;
    // The report is written without the page being shown, so it must not depend on the page's
    // controls.
    page.WriteReport(MakeContext(view));
    const std::string markup = Markup(view);
    // Rows are numbered from 1 although areas count from 0. On and off go in as references to text
    // resources, the 7 as a plain digit.
    const std::string table = "$U$r(" + std::to_string(IDS_AREA_SELECT) + ")$al$u$t$U$r(" + std::to_string(IDS_AREA_STATE) +
                              ")$al$u$n1$t$r(" + std::to_string(kOnTextId) + ")$n2$t$r(" + std::to_string(kOffTextId) +
                              ")$n3$t7$n";
    EXPECT_NE(markup.find(table), std::string::npos) << markup;
}

class AreaSetOnline : public OnlineRig
{
protected:
    void SetUp() override
    {
        OnlineRig::SetUp();
        reset();
    }
};

TEST_F(AreaSetOnline, TheLevelOfTheChosenAreaIsPolledAndResetSendsItsCommand)
{
    AreaPage page(&host);
    ASSERT_TRUE(Show(page, IDD_FIXED_CAMERA_PAGES_243, host));
    // Online the level starts at 0, even though g_level is still negative and the device gives no
    // answer; offline it is -1.
    EXPECT_EQ(page.AreaLevel(), 0);
    EXPECT_TRUE(IsShown(page, IDC_FIXED_VMD_MOTION));
    CKLTSliderEdit* slider = Control<CKLTSliderEdit>(page, IDC_FIXED_VMD_SENSITIVITY);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetEditBoxWidth(), 0) << "the slider alone";
    EXPECT_EQ(slider->GetDistanceBetweenSliderAndEditBox(), 0);

    g_level = 40;
    ChooseListItem(page, IDC_FIXED_AREA_LIST, 2);
    // Fires the poll by hand, so the test neither waits for the interval nor depends on it.
    FireTimer(page, kPageLiveTimer);
    EXPECT_EQ(page.AreaLevel(), 42);
    g_level = -1;  // no answer: the bar keeps its level
    // The callback now writes -1 + 2 = 1 and reports failure; a page that took the value
    // regardless would show 1 instead of 42.
    FireTimer(page, kPageLiveTimer);
    EXPECT_EQ(page.AreaLevel(), 42);

    // Read after the list choice, which has already left the menu once, so the difference below
    // belongs to the Reset button.
    const int leaves = g_leaves;
    PressButton(page, IDC_FIXED_VMD_RESET);
    // Comparing the whole list proves a single command, sent for the chosen area 2.
    EXPECT_EQ(g_resets, std::vector<int>{2});
    EXPECT_EQ(g_leaves, leaves + 1) << "the menu is left before the command";
}

} // namespace
