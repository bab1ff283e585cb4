// A page as data: the descriptor's report heads and tails (every shape the families print), a
// section reported only under a rule, and the rows' rules: shown-when (hidden rows leave no gap),
// enabled-when (never over a setting the model switches off), reported-when, and a row that takes
// another's place. The test pages stand on the day/night page's template with a small policy
// whose fields are the test's own.
#include "pages/engine/SettingsPage.h"
#include "pages-zrv/report/ReportMarkup.h"
#include "pages/fixed/CameraDayNightDlg.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"
#include "ui-klt/controls/KLTSliderEdit.h"
#include "ui-klt/dialogs/MsgDlg.h"

#include <string>
#include <vector>

using namespace pagerig;
using namespace pagetests;

namespace {

// ---- A policy over the test's own values ------------------------------------------------------
struct SlotSetting : PageSetting
{
    int slot;
};
std::int32_t g_values[8];
BYTE g_flags[8];
std::vector<std::pair<int, int>> g_uploads;  // slot, value
std::vector<int> g_downloads;                // slots, in the order read

class SlotPolicy : public CPagePolicy
{
public:
    int IndexOfName(const std::string& name) const override { return PageIndexOfName(name, 8); }
    std::int32_t* Field(CSettingsPage&, const PageSetting& s) const override
    {
        return &g_values[static_cast<const SlotSetting&>(s).slot];
    }
    BYTE* SelectFlag(CSettingsPage&, const PageSetting& s) const override
    {
        return &g_flags[static_cast<const SlotSetting&>(s).slot];
    }
    bool Upload(CSettingsPage&, const PageSetting& s, int value) const override
    {
        g_uploads.emplace_back(static_cast<const SlotSetting&>(s).slot, value);
        return true;
    }
    bool Download(CSettingsPage&, const PageSetting& s, int&) const override
    {
        g_downloads.push_back(static_cast<const SlotSetting&>(s).slot);
        return true;
    }
    WriteRule Rule() const override { return WriteRule::WriteThenStore; }
    bool RereadsOnShow() const override { return false; }
};
const SlotPolicy kPolicy;
const SlotSetting kSlot[8] = {{{}, 0}, {{}, 1}, {{}, 2}, {{}, 3}, {{}, 4}, {{}, 5}, {{}, 6}, {{}, 7}};

using T = CCameraDayNightDlg;
constexpr UINT kTemplate = T::kTemplate;

// The mode decides the rest: the level in mode 2, the illuminator in the level's place in mode 1,
// the delay enabled in modes 1 and 2, the priority shown unless mode 0, the burst reported in
// mode 0 only, the IR row shown by a test of the page.
bool g_irShown = true;
bool g_delayApplies = true;
const PageRow kRuleRows[] = {
    {.setting = "Mode", .caption = {IDC_FIXED_DAY_NIGHT_MODE_CAPTION, 440}, .kind = PageControl::List,
     .control = IDC_FIXED_DAY_NIGHT_MODE,
     .choices = {{0, 441}, {1, 442}, {2, 443}}, .select = IDC_FIXED_DAY_NIGHT_MODE_SELECT, .at = &kSlot[0]},
    {.setting = "Level", .caption = {IDC_FIXED_DAY_NIGHT_LEVEL_CAPTION, 444}, .kind = PageControl::Slider,
     .control = IDC_FIXED_DAY_NIGHT_LEVEL,
     .range = {-15, 15}, .select = IDC_FIXED_DAY_NIGHT_LEVEL_SELECT, .at = &kSlot[1],
     .shownWhen = {.setting = "Mode", .values = {2}}},
    {.setting = "Delay", .caption = {IDC_FIXED_DELAY_CAPTION, 2706}, .kind = PageControl::List,
     .control = IDC_FIXED_DELAY,
     .choices = {{0, 0, "0 s"}, {1, 0, "1 s"}}, .select = IDC_FIXED_DELAY_SELECT, .at = &kSlot[2],
     .enabledWhen = {.setting = "Mode", .values = {1, 2}}},
    {.setting = "Priority", .caption = {IDC_FIXED_PRIORITY_CAPTION, 445}, .kind = PageControl::Pair,
     .control = IDC_FIXED_DAY_NIGHT_MOTION,
     .control2 = IDC_FIXED_COLOUR, .choices = {{1, 447}, {0, 446}}, .select = IDC_FIXED_PRIORITY_SELECT,
     .at = &kSlot[3],
     .shownWhen = {.setting = "Mode", .values = {0}, .negate = true}},
    {.setting = "IR", .caption = {IDC_FIXED_IR_CAPTION, 448}, .kind = PageControl::Pair, .control = IDC_FIXED_ENHANCED,
     .control2 = IDC_FIXED_NORMAL, .choices = {{1, 450}, {0, 449}}, .select = IDC_FIXED_IR_SELECT, .at = &kSlot[4],
     .shownWhen = {.test = [](const CSettingsPage&) { return g_irShown; }}},
    {.setting = "Illuminator", .caption = {IDC_FIXED_ILLUMINATOR_CAPTION, 2594}, .kind = PageControl::Slider,
     .control = IDC_FIXED_ILLUMINATOR, .range = {0, 15}, .select = IDC_FIXED_ILLUMINATOR_SELECT, .at = &kSlot[5],
     .shownWhen = {.setting = "Mode", .values = {1}}, .sharesPlaceWith = IDC_FIXED_DAY_NIGHT_LEVEL},
    {.setting = "Burst", .caption = {IDC_FIXED_BURST_CAPTION, 2000}, .kind = PageControl::Pair,
     .control = IDC_FIXED_BURST_ON,
     .control2 = IDC_FIXED_BURST_OFF, .choices = {{1, kOnTextId}, {0, kOffTextId}}, .select = IDC_FIXED_BURST_SELECT,
     .at = &kSlot[6], .reportedWhen = {.setting = "Mode", .values = {0}}},
};

class DescribedPage : public CSettingsPage
{
public:
    DescribedPage(CWnd* parent, const PageDescriptor& descriptor, std::span<const PageRow> rows,
                  const std::string& name = "Page")
        : CSettingsPage(parent, name, kTemplate, kPolicy)
    {
        SetDescriptor(descriptor);
        SetRows(rows);
    }
    using CSettingsPage::ReadFromDevice;
};

void failOnMissingControl(const char* pageClass, UINT id) { ADD_FAILURE() << pageClass << " binds missing control " << id; }

class PageAsData : public OfflineRig
{
protected:
    void SetUp() override
    {
        OfflineRig::SetUp();
        SetMissingControlHandler(failOnMissingControl);
        for (auto& v : g_values)
            v = 0;
        for (auto& f : g_flags)
            f = 0;
        g_uploads.clear();
        g_downloads.clear();
        g_irShown = true;
        g_delayApplies = true;
        SetOffline(9, "KRM0495");
    }
    void TearDown() override
    {
        SetMissingControlHandler(nullptr);
        OfflineRig::TearDown();
    }
    static CRect rectOf(CDialog& page, UINT id)
    {
        CRect r;
        ::GetWindowRect(::GetDlgItem(page.m_hWnd, int(id)), &r);
        page.ScreenToClient(&r);
        return r;
    }
    std::string report(CSettingsPage& page, bool headings = true)
    {
        CKLTRichViewWnd view;
        page.WriteReport(MakeContext(view, headings));
        return Markup(view);
    }
};

// ---- Report heads and tails ---------------------------------------------------------------------

// The context's parts as the main dialog fills them (PageRig's MakeContext).
const std::string K = "$K(2)", GT = "$T(15, 540, 550)", S = "$T(50, 540, 550)", D = "$T(85, 700, 710)";
std::string group(const std::string& g, bool ownLine) { return (ownLine ? "$n" : "") + std::string("$B$-(2)") + g + "$b$al$n"; }
std::string title(const std::string& t) { return "$n$n$U" + t + "$al$u$n"; }

const PageRow kOneLine[] = {
    {.setting = "Mode", .caption = {IDC_FIXED_DAY_NIGHT_MODE_CAPTION, 440}, .kind = PageControl::List,
     .control = IDC_FIXED_DAY_NIGHT_MODE,
     .choices = {{0, 441}, {1, 442}}, .at = &kSlot[0]},
};
const std::string kLine = "$r(440)$t4$n";  // the stored 4 is no choice: its number

TEST_F(PageAsData, EveryHeadAndTailKindPrintsItsShapeByteForByte)
{
    struct Case
    {
        const char* name;
        PageDescriptor descriptor;
        const char* page;
        bool headings;
        std::string expected;
    };
    const auto inputName = [](const CSettingsPage& p) { return CString(p.Index() == 0 ? "Input $1" : "Input 2"); };
    const Case cases[] = {
        {"standard", {.title = 136}, "Page", true, K + title("$r(136)") + S + D + kLine + S},
        {"standard, group, closes", {.title = 136, .group = 2004, .closesColumns = true}, "Page", true,
         K + GT + group("$r(2004)", false) + S + title("$r(136)") + S + D + kLine + S + "$k"},
        {"standard, group, no headings, no columns", {.title = 136, .group = 2004, .opensColumns = false}, "Page", false,
         GT + S + title("$r(136)") + S + D + kLine + S},
        {"group text", {.title = 136, .groupText = [](const CSettingsPage&) { return CString("Mode 1"); }}, "Page", true,
         K + GT + group("Mode 1", false) + S + title("$r(136)") + S + D + kLine + S},
        {"group line", {.title = 136, .group = 123, .head = ReportHead::GroupLine}, "Page", true,
         K + GT + group("$r(123)", true) + S + title("$r(136)") + S + D + kLine + S},
        {"stops first, close only", {.title = 136, .head = ReportHead::StopsFirst, .tail = ReportTail::CloseOnly}, "Page",
         true, K + S + title("$r(136)") + S + D + kLine + "$k"},
        {"title only, detail closed", {.title = 136, .closesColumns = true, .head = ReportHead::TitleOnly,
                                       .tail = ReportTail::DetailClosed},
         "Page", true, K + title("$r(136)") + D + kLine + "$k" + S + "$k"},
        {"title only, detail closed, columns stay", {.title = 136, .head = ReportHead::TitleOnly, .tail = ReportTail::DetailClosed},
         "Page", true, K + title("$r(136)") + D + kLine + "$k" + S},
        {"group only", {.title = 2398, .closesColumns = true, .head = ReportHead::GroupOnly}, "Page", true,
         K + GT + group("$r(2398)", true) + S + kLine + S + "$k"},
        {"group then columns", {.title = 136, .group = 2052, .head = ReportHead::GroupThenColumns}, "Page", true,
         group("$r(2052)", true) + S + K + title("$r(136)") + D + kLine + S},
        {"group then columns, no headings", {.title = 136, .group = 2052, .head = ReportHead::GroupThenColumns}, "Page",
         false, K + title("$r(136)") + D + kLine + S},
        {"first opens group: first", {.group = 2052, .head = ReportHead::FirstOpensGroup, .titleText = inputName}, "Item 1",
         true, GT + group("$r(2052)", true) + S + K + title("Input $$1") + D + kLine + S},
        {"first opens group: second", {.group = 2052, .head = ReportHead::FirstOpensGroup, .titleText = inputName},
         "Item 2", true, GT + S + K + title("Input 2") + D + kLine + S},
        {"folder item: first", {.group = 2100, .head = ReportHead::FolderItem, .tail = ReportTail::None, .titleText = inputName},
         "Item 1", true, K + S + "$n$n$U$B$r(2100)$b$al$u$n" + D + title("Input $$1") + "$T(100, 540, 550)" + kLine},
        {"folder item: second", {.group = 2100, .head = ReportHead::FolderItem, .tail = ReportTail::None, .titleText = inputName},
         "Item 2", true, K + D + title("Input 2") + "$T(100, 540, 550)" + kLine},
        {"folder item, group stops: first", {.group = 2100, .head = ReportHead::FolderItemGroupStops, .titleText = inputName},
         "Item 1", true, K + GT + "$n$n$U$B$r(2100)$b$al$u$n" + D + title("Input $$1") + "$T(100, 540, 550)" + kLine + S},
        {"folder item, group stops: first, no headings",
         {.group = 2100, .head = ReportHead::FolderItemGroupStops, .titleText = inputName}, "Item 1", false,
         K + GT + D + title("Input $$1") + "$T(100, 540, 550)" + kLine + S},
        {"headed only by its rule", {.title = 136, .headedWhen = {.setting = "Mode", .values = {1}}}, "Page", true, kLine + S},
        {"not reported", {.title = 136, .reportedWhen = {.setting = "Mode", .values = {1}}}, "Page", true, K},
        {"not reported, no columns",
         {.title = 136, .reportedWhen = {.setting = "Mode", .values = {1}}, .unreportedOpensColumns = false}, "Page", true,
         ""},
        {"reported by its rule", {.title = 136, .reportedWhen = {.setting = "Mode", .values = {4}}}, "Page", true,
         K + title("$r(136)") + S + D + kLine + S},
    };
    g_values[0] = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DescribedPage page(&host, c.descriptor, kOneLine, c.page);
        EXPECT_EQ(report(page, c.headings), c.expected);
        ASSERT_TRUE(Show(page, kTemplate, host));
        EXPECT_EQ(report(page, c.headings), c.expected) << "the same with the page shown";
    }
}

// A page without a descriptor reports by its own hooks, as every page did before descriptors.
TEST_F(PageAsData, APageWithoutADescriptorKeepsItsOverrides)
{
    class HookPage : public CSettingsPage
    {
    public:
        explicit HookPage(CWnd* parent) : CSettingsPage(parent, "Page", kTemplate, kPolicy) { SetRows(kOneLine); }
        UINT ReportTitle() const override { return 137; }
        UINT ReportGroup() const override { return 131; }
        bool ReportClosesColumns() const override { return true; }
    };
    g_values[0] = 4;
    HookPage page(&host);
    EXPECT_EQ(report(page), K + GT + group("$r(131)", false) + S + title("$r(137)") + S + D + kLine + S + "$k");
}

// ---- Row rules ---------------------------------------------------------------------------------

const PageDescriptor kRulesPage{.title = 136};

TEST_F(PageAsData, RowsFollowTheirRulesAndHiddenRowsLeaveNoGap)
{
    // The template's places, from a page that hides nothing (no rules).
    static const PageRow kPlain[] = {
        {.caption = {IDC_FIXED_DAY_NIGHT_MODE_CAPTION, 440}}, {.caption = {IDC_FIXED_DAY_NIGHT_LEVEL_CAPTION, 444}},
         {.caption = {IDC_FIXED_DELAY_CAPTION, 2706}},
        {.caption = {IDC_FIXED_PRIORITY_CAPTION, 445}}, {.caption = {IDC_FIXED_IR_CAPTION, 448}},
    };
    CRect levelCaption, level, levelSelect, delayCaption, priorityCaption;
    {
        DescribedPage plain(&host, kRulesPage, kPlain);
        ASSERT_TRUE(Show(plain, kTemplate, host));
        levelCaption = rectOf(plain, IDC_FIXED_DAY_NIGHT_LEVEL_CAPTION);
        level = rectOf(plain, IDC_FIXED_DAY_NIGHT_LEVEL);
        levelSelect = rectOf(plain, IDC_FIXED_DAY_NIGHT_LEVEL_SELECT);
        delayCaption = rectOf(plain, IDC_FIXED_DELAY_CAPTION);
        priorityCaption = rectOf(plain, IDC_FIXED_PRIORITY_CAPTION);
    }
    const int step = delayCaption.top - levelCaption.top;
    ASSERT_GT(step, 0);

    struct Case
    {
        int mode;
        bool level, illuminator, delayEnabled, priority;
    };
    for (const Case c : {Case{2, true, false, true, true}, Case{1, false, true, true, true}, Case{0, false, false, false, false}}) {
        SCOPED_TRACE(c.mode);
        g_values[0] = c.mode;
        DescribedPage page(&host, kRulesPage, kRuleRows);
        ASSERT_TRUE(Show(page, kTemplate, host));
        EXPECT_EQ(IsShown(page, IDC_FIXED_DAY_NIGHT_LEVEL), c.level);
        EXPECT_EQ(IsShown(page, IDC_FIXED_DAY_NIGHT_LEVEL_SELECT), c.level);
        EXPECT_EQ(IsShown(page, IDC_FIXED_ILLUMINATOR), c.illuminator);
        EXPECT_EQ(IsShown(page, IDC_FIXED_ILLUMINATOR_CAPTION), c.illuminator);
        EXPECT_EQ(IsEnabled(page, IDC_FIXED_DELAY), c.delayEnabled);
        EXPECT_EQ(IsShown(page, IDC_FIXED_DAY_NIGHT_MOTION), c.priority);
        EXPECT_EQ(IsShown(page, IDC_FIXED_COLOUR), c.priority);
        if (c.illuminator) {
            // In the level's place, caption on caption, slider on slider, box on box.
            EXPECT_EQ(rectOf(page, IDC_FIXED_ILLUMINATOR_CAPTION).TopLeft(), levelCaption.TopLeft());
            EXPECT_EQ(rectOf(page, IDC_FIXED_ILLUMINATOR), level);
            EXPECT_EQ(rectOf(page, IDC_FIXED_ILLUMINATOR_SELECT).TopLeft(), levelSelect.TopLeft());
        }
        // The delay stands where the template has it while the level's place is taken, and one
        // row higher when neither the level nor the illuminator is shown; the rows below follow.
        const int up = c.level || c.illuminator ? 0 : step;
        EXPECT_EQ(rectOf(page, IDC_FIXED_DELAY_CAPTION).top, delayCaption.top - up);
        if (!c.priority)
            EXPECT_EQ(rectOf(page, IDC_FIXED_IR_CAPTION).top, priorityCaption.top - up);
    }

    // A change lays the page out again: the rows follow the new mode at once.
    g_values[0] = 2;
    DescribedPage page(&host, kRulesPage, kRuleRows);
    ASSERT_TRUE(Show(page, kTemplate, host));
    ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, 1);
    EXPECT_EQ(g_values[0], 1);
    EXPECT_FALSE(IsShown(page, IDC_FIXED_DAY_NIGHT_LEVEL));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_ILLUMINATOR));
    EXPECT_EQ(rectOf(page, IDC_FIXED_ILLUMINATOR), level);
    ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, 0);
    EXPECT_FALSE(IsShown(page, IDC_FIXED_ILLUMINATOR));
    EXPECT_FALSE(IsEnabled(page, IDC_FIXED_DELAY));
    EXPECT_EQ(rectOf(page, IDC_FIXED_DELAY_CAPTION).top, delayCaption.top - step);
    ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, 2);
    EXPECT_TRUE(IsShown(page, IDC_FIXED_DAY_NIGHT_LEVEL));
    EXPECT_EQ(rectOf(page, IDC_FIXED_DAY_NIGHT_LEVEL), level) << "back in its own place";
    EXPECT_EQ(rectOf(page, IDC_FIXED_DELAY_CAPTION).top, delayCaption.top);

    // The page's own test: the IR row goes when it says so, on the next layout.
    g_irShown = false;
    page.UpdateControlLayout();
    EXPECT_FALSE(IsShown(page, IDC_FIXED_ENHANCED));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_IR_SELECT));
}

// A row that keeps its place: hidden, its place stays empty and the rows below stay where they are
// (another control of the page stands there); a row hidden without it still closes its gap.
TEST_F(PageAsData, AHiddenRowThatKeepsItsPlaceLeavesTheRowsBelowWhereTheyAre)
{
    static const PageRow kPlain[] = {
        {.caption = {IDC_FIXED_DAY_NIGHT_MODE_CAPTION, 440}}, {.caption = {IDC_FIXED_DAY_NIGHT_LEVEL_CAPTION, 444}},
         {.caption = {IDC_FIXED_DELAY_CAPTION, 2706}},
        {.caption = {IDC_FIXED_PRIORITY_CAPTION, 445}}, {.caption = {IDC_FIXED_IR_CAPTION, 448}},
    };
    static const PageRow kKept[] = {
        kRuleRows[0],
        {.setting = "Level", .caption = {IDC_FIXED_DAY_NIGHT_LEVEL_CAPTION, 444}, .kind = PageControl::Slider,
         .control = IDC_FIXED_DAY_NIGHT_LEVEL,
         .range = {-15, 15}, .select = IDC_FIXED_DAY_NIGHT_LEVEL_SELECT, .at = &kSlot[1],
         .shownWhen = {.setting = "Mode", .values = {2}},
         .keepsPlace = true},
        kRuleRows[2],
        kRuleRows[3],
        {.setting = "IR", .caption = {IDC_FIXED_IR_CAPTION, 448}, .kind = PageControl::Pair,
         .control = IDC_FIXED_ENHANCED,
         .control2 = IDC_FIXED_NORMAL, .choices = {{1, 450}, {0, 449}}, .select = IDC_FIXED_IR_SELECT, .at = &kSlot[4]},
    };
    CRect delayCaption, priorityCaption, irCaption;
    {
        DescribedPage plain(&host, kRulesPage, kPlain);
        ASSERT_TRUE(Show(plain, kTemplate, host));
        delayCaption = rectOf(plain, IDC_FIXED_DELAY_CAPTION);
        priorityCaption = rectOf(plain, IDC_FIXED_PRIORITY_CAPTION);
        irCaption = rectOf(plain, IDC_FIXED_IR_CAPTION);
    }
    for (const int mode : {0, 2, 1}) {
        SCOPED_TRACE(mode);
        g_values[0] = mode;
        DescribedPage page(&host, kRulesPage, kKept);
        ASSERT_TRUE(Show(page, kTemplate, host));
        EXPECT_EQ(IsShown(page, IDC_FIXED_DAY_NIGHT_LEVEL), mode == 2);
        EXPECT_EQ(rectOf(page, IDC_FIXED_DELAY_CAPTION).top, delayCaption.top) << "below a kept place";
        // The priority is hidden in mode 0 and leaves no gap: the IR row takes its place.
        EXPECT_EQ(rectOf(page, IDC_FIXED_IR_CAPTION).top, mode == 0 ? priorityCaption.top : irCaption.top);
    }
}

// A row that stands in for another: while the other row is hidden it stands at the other's place,
// each control at its counterpart's top-left in its own size (the second button beside the first;
// a row without a value control puts its first further control where the other's value is), and
// while the other shows it is back at its own place, on a page whose rows keep their places and on
// one whose rows close their gaps. A template control the descriptor names unused never shows.
TEST_F(PageAsData, ARowStandsInAHiddenRowsPlaceInItsOwnSizeAndGoesBackWhenItShows)
{
    // The level unless mode 0, the delay in modes 1 and 2; the IR buttons stand in for the delay
    // list, the burst's On button for the level slider.
    static const PageRow kRows[] = {
        kRuleRows[0],
        {.setting = "Level", .caption = {IDC_FIXED_DAY_NIGHT_LEVEL_CAPTION, 444}, .kind = PageControl::Slider,
         .control = IDC_FIXED_DAY_NIGHT_LEVEL, .range = {-15, 15}, .select = IDC_FIXED_DAY_NIGHT_LEVEL_SELECT,
         .at = &kSlot[1], .shownWhen = {.setting = "Mode", .values = {0}, .negate = true}},
        {.setting = "Delay", .caption = {IDC_FIXED_DELAY_CAPTION, 2706}, .kind = PageControl::List,
         .control = IDC_FIXED_DELAY, .choices = {{0, 0, "0 s"}, {1, 0, "1 s"}}, .select = IDC_FIXED_DELAY_SELECT,
         .at = &kSlot[2], .shownWhen = {.setting = "Mode", .values = {1, 2}}},
        {.setting = "IR", .caption = {IDC_FIXED_IR_CAPTION, 448}, .kind = PageControl::Pair,
         .control = IDC_FIXED_ENHANCED, .control2 = IDC_FIXED_NORMAL, .choices = {{1, 450}, {0, 449}},
         .select = IDC_FIXED_IR_SELECT, .at = &kSlot[4], .standsInFor = IDC_FIXED_DELAY},
        {.caption = {IDC_FIXED_BURST_CAPTION, 2000}, .report = ReportAs::Nothing, .extras = {IDC_FIXED_BURST_ON},
         .shownWhen = {.setting = "Mode", .values = {0}}, .standsInFor = IDC_FIXED_DAY_NIGHT_LEVEL},
    };
    static const PageDescriptor kKept{.title = 440, .keepsPlaces = true, .unusedControls = {IDC_FIXED_PRIORITY_SELECT}};
    static const PageDescriptor kStacked{.title = 440, .unusedControls = {IDC_FIXED_PRIORITY_SELECT}};
    const UINT kIr[] = {IDC_FIXED_IR_CAPTION, IDC_FIXED_ENHANCED, IDC_FIXED_NORMAL, IDC_FIXED_IR_SELECT};
    for (const PageDescriptor* descriptor : {&kKept, &kStacked}) {
        SCOPED_TRACE(descriptor == &kKept ? "rows keep their places" : "rows close their gaps");
        g_values[0] = 1;
        DescribedPage page(&host, *descriptor, kRows);
        ASSERT_TRUE(Show(page, kTemplate, host));
        EXPECT_FALSE(IsShown(page, IDC_FIXED_PRIORITY_SELECT)) << "unused";
        // Mode 1: the delay shows and the IR row stands at its own place.
        std::vector<CRect> homes;
        for (UINT id : kIr)
            homes.push_back(rectOf(page, id));
        const CRect burst = rectOf(page, IDC_FIXED_BURST_ON);
        const CRect list = rectOf(page, IDC_FIXED_DELAY), slider = rectOf(page, IDC_FIXED_DAY_NIGHT_LEVEL);

        // Mode 0: the delay and the level go; the IR row and the burst stand in their places.
        ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, 0);
        EXPECT_FALSE(IsShown(page, IDC_FIXED_DELAY));
        EXPECT_TRUE(IsShown(page, IDC_FIXED_ENHANCED));
        EXPECT_EQ(rectOf(page, IDC_FIXED_IR_CAPTION), rectOf(page, IDC_FIXED_DELAY_CAPTION));
        EXPECT_EQ(rectOf(page, IDC_FIXED_IR_SELECT), rectOf(page, IDC_FIXED_DELAY_SELECT));
        const CRect enhanced = rectOf(page, IDC_FIXED_ENHANCED), normal = rectOf(page, IDC_FIXED_NORMAL);
        EXPECT_EQ(enhanced.TopLeft(), list.TopLeft()) << "the value on the value";
        EXPECT_EQ(enhanced.Size(), homes[1].Size()) << "in its own size";
        EXPECT_EQ(normal, CRect(homes[2].left, list.top, homes[2].right, list.top + homes[2].Height()))
            << "the second button beside the first";
        EXPECT_TRUE(IsShown(page, IDC_FIXED_BURST_ON));
        EXPECT_EQ(rectOf(page, IDC_FIXED_BURST_ON), CRect(slider.TopLeft(), burst.Size())) << "a further control";
        EXPECT_FALSE(IsShown(page, IDC_FIXED_PRIORITY_SELECT)) << "unused after a change too";

        // Mode 2: back at their own places.
        ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, 2);
        EXPECT_TRUE(IsShown(page, IDC_FIXED_DELAY));
        EXPECT_FALSE(IsShown(page, IDC_FIXED_BURST_ON));
        for (size_t k = 0; k < homes.size(); ++k)
            EXPECT_EQ(rectOf(page, kIr[k]), homes[k]) << kIr[k];
    }
}

// A row with a rule of its own stands in only while the rule holds: the other row hidden for now
// leaves its place empty, and the row stays at its own.
TEST_F(PageAsData, ARowStandsInOnlyWhileItsOwnRuleHolds)
{
    static const PageRow kRows[] = {
        kRuleRows[0],
        {.setting = "Delay", .caption = {IDC_FIXED_DELAY_CAPTION, 2706}, .kind = PageControl::List,
         .control = IDC_FIXED_DELAY, .choices = {{0, 0, "0 s"}, {1, 0, "1 s"}}, .select = IDC_FIXED_DELAY_SELECT,
         .at = &kSlot[2], .shownWhen = {.setting = "Mode", .values = {2}}},
        {.setting = "IR", .caption = {IDC_FIXED_IR_CAPTION, 448}, .kind = PageControl::Pair,
         .control = IDC_FIXED_ENHANCED, .control2 = IDC_FIXED_NORMAL, .choices = {{1, 450}, {0, 449}},
         .select = IDC_FIXED_IR_SELECT, .at = &kSlot[4], .standsInFor = IDC_FIXED_DELAY,
         .standsInWhen = {.setting = "Mode", .values = {0}}},
    };
    static const PageDescriptor kKept{.title = 440, .keepsPlaces = true};
    g_values[0] = 2;
    DescribedPage page(&host, kKept, kRows);
    ASSERT_TRUE(Show(page, kTemplate, host));
    const CRect home = rectOf(page, IDC_FIXED_ENHANCED), place = rectOf(page, IDC_FIXED_DELAY);
    ASSERT_NE(home.TopLeft(), place.TopLeft());
    struct Case
    {
        int mode;
        bool delayShown, standsIn;
    };
    for (const Case c : {Case{1, false, false}, Case{0, false, true}, Case{2, true, false}, Case{1, false, false}}) {
        ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, c.mode);
        EXPECT_EQ(IsShown(page, IDC_FIXED_DELAY), c.delayShown) << c.mode;
        EXPECT_EQ(rectOf(page, IDC_FIXED_ENHANCED).TopLeft(), c.standsIn ? place.TopLeft() : home.TopLeft()) << c.mode;
    }
}

// A rule that takes the value controls alone enables and disables the list and leaves its Select
// box as the lookup left it.
TEST_F(PageAsData, ARuleForTheValueAloneLeavesTheSelectBoxAsItWas)
{
    static const PageRow kRows[] = {
        kRuleRows[0],
        {.setting = "Delay", .caption = {IDC_FIXED_DELAY_CAPTION, 2706}, .kind = PageControl::List,
         .control = IDC_FIXED_DELAY, .choices = {{0, 0, "0 s"}, {1, 0, "1 s"}}, .select = IDC_FIXED_DELAY_SELECT,
         .at = &kSlot[2], .enabledWhen = {.setting = "Mode", .values = {2}}, .enablesValueOnly = true},
    };
    static const PageDescriptor kPlain{.title = 440};
    g_values[0] = 2;
    DescribedPage page(&host, kPlain, kRows);
    ASSERT_TRUE(Show(page, kTemplate, host));
    for (const int mode : {2, 1, 0, 2}) {
        ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, mode);
        EXPECT_EQ(IsEnabled(page, IDC_FIXED_DELAY), mode == 2) << mode;
        EXPECT_TRUE(IsEnabled(page, IDC_FIXED_DELAY_SELECT)) << mode;
    }
}

TEST_F(PageAsData, ARuleNeverEnablesASettingTheModelSwitchesOff)
{
    UseModelRows("INSERT INTO Model VALUES ('tp', 'Dome', 'TP1', '', 'TCam', 0, 1);"
                 "INSERT INTO TCam VALUES ('Delay', 0, 0, 1, 0);");
    SetOffline(1, "TP1");
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        g_values[0] = mode;
        DescribedPage page(&host, kRulesPage, kRuleRows);
        ASSERT_TRUE(Show(page, kTemplate, host));
        EXPECT_FALSE(IsEnabled(page, IDC_FIXED_DELAY));
        EXPECT_FALSE(IsEnabled(page, IDC_FIXED_DELAY_SELECT));
        ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, 2 - mode);
        EXPECT_FALSE(IsEnabled(page, IDC_FIXED_DELAY)) << "after a change";
    }
}

TEST_F(PageAsData, OnlineTheRowsFollowTheirRulesWithoutSelectBoxes)
{
    session.Identity(true).deviceType = 9;
    session.Identity(true).model = "KRM0495";
    session.SetCurrentViewOnline(true);
    g_values[0] = 2;
    DescribedPage page(&host, kRulesPage, kRuleRows);
    ASSERT_TRUE(Show(page, kTemplate, host));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_DAY_NIGHT_LEVEL));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_DAY_NIGHT_LEVEL_SELECT));
    ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, 1);
    EXPECT_EQ(g_uploads, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_TRUE(IsShown(page, IDC_FIXED_ILLUMINATOR));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_ILLUMINATOR_SELECT));
    EXPECT_FALSE(IsShown(page, IDC_FIXED_DAY_NIGHT_LEVEL));
}

TEST_F(PageAsData, ARowIsReportedUnderItsRuleAndARuleOfAnUnknownSettingNeverHolds)
{
    g_values[6] = 1;
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        g_values[0] = mode;
        DescribedPage page(&host, kRulesPage, kRuleRows);
        const std::string markup = report(page);
        EXPECT_EQ(markup.find("$r(2000)$t1$n") != std::string::npos, mode == 0) << markup;
        EXPECT_TRUE(page.RuleHolds(PageRule{}));
        EXPECT_FALSE(page.RuleHolds(PageRule{.setting = "NoSuchRow", .values = {0}}));
        EXPECT_FALSE(page.RuleHolds(PageRule{.setting = "NoSuchRow", .values = {0}, .negate = true}));
        EXPECT_EQ(page.RuleHolds(PageRule{.setting = "Mode", .values = {1}, .negate = true}), mode != 1);
    }
}

// ---- The session as a page sees it ---------------------------------------------------------------

TEST_F(PageAsData, APageSeesItsViewAndTheModelsCapabilities)
{
    struct Case
    {
        int type;
        const char* model;
        bool rux;
    };
    for (const Case c : {Case{9, "RUX-5085", true}, Case{9, "KRM0495", false}, Case{1, "TP1", false}}) {
        SCOPED_TRACE(c.model);
        SetOffline(c.type, c.model);
        DescribedPage page(&host, kRulesPage, kOneLine);
        ASSERT_NE(page.View(), nullptr);
        EXPECT_EQ(page.View()->GetOfflineDeviceType(), c.type);
        EXPECT_EQ(page.Caps().rux, c.rux);
        EXPECT_EQ(page.Caps().rux, session.IsRux5085Family(false));
        EXPECT_EQ(page.Caps().platformCamera, session.IsPlatformCamera(false));
        EXPECT_EQ(page.Caps().quarnVantor, session.IsQuarnVantor(false));
    }
    // The model changes before the page is shown again: the showing takes it anew.
    SetOffline(9, "KRM0495");
    DescribedPage page(&host, kRulesPage, kOneLine);
    EXPECT_FALSE(page.Caps().rux);
    SetOffline(9, "RUX-5085");
    ASSERT_TRUE(Show(page, kTemplate, host));
    EXPECT_TRUE(page.Caps().rux);
}

// ---- Row fields for what pages did by hand ---------------------------------------------------------

// The level slider stands for slot 1 in mode 2, slot 5 in mode 1 and nothing in mode 0 (its Select
// box stays slot 1's); typed only outside mode 2. The delay belongs to the page while the test says
// so. The priority's Select flag is the word of slots 4 to 7; the mode's box also sets slot 3's
// flag; the burst's line follows the entry "Other". The device is read priority first.
const PageRow kFieldRows[] = {
    {.setting = "Mode", .caption = {T::kModeCaption, 440}, .kind = PageControl::List, .control = T::kMode,
     .choices = {{0, 441}, {1, 442}, {2, 443}}, .select = T::kModeSelect, .at = &kSlot[0], .selectsAlso = {&kSlot[3]}},
    {.setting = "Level", .caption = {T::kLevelCaption, 444}, .kind = PageControl::Slider, .control = T::kLevel,
     .range = {-15, 15}, .select = T::kLevelSelect, .at = &kSlot[1], .dragOnlyWhen = {.setting = "Mode", .values = {2}},
     .settingOf = [](const CSettingsPage& page) -> const PageSetting* {
         return page.RuleHolds({"Mode", {2}}) ? &kSlot[1] : page.RuleHolds({"Mode", {1}}) ? &kSlot[5] : nullptr;
     }},
    {.setting = "Delay", .caption = {IDC_FIXED_DELAY_CAPTION, 2706}, .kind = PageControl::List, .control = IDC_FIXED_DELAY,
     .choices = {{0, 0, "0 s"}, {1, 0, "1 s"}}, .select = IDC_FIXED_DELAY_SELECT, .at = &kSlot[2], .report = ReportAs::Choice,
     .appliesWhen = {.test = [](const CSettingsPage&) { return g_delayApplies; }}},
    {.setting = "Priority", .caption = {IDC_FIXED_PRIORITY_CAPTION, 445}, .kind = PageControl::Pair, .control = IDC_FIXED_DAY_NIGHT_MOTION,
     .control2 = IDC_FIXED_COLOUR, .choices = {{1, 447}, {0, 446}}, .select = IDC_FIXED_PRIORITY_SELECT, .at = &kSlot[4],
     .selectWidth = 4},
    {.setting = "Burst", .caption = {IDC_FIXED_BURST_CAPTION, 2000}, .kind = PageControl::Pair, .control = IDC_FIXED_BURST_ON,
     .control2 = IDC_FIXED_BURST_OFF, .choices = {{1, kOnTextId}, {0, kOffTextId}}, .select = IDC_FIXED_BURST_SELECT,
     .at = &kSlot[6], .report = ReportAs::Choice, .reportEntry = "Other"},
};
const PageDescriptor kFieldsPage{.title = 142, .readOrder = {IDC_FIXED_DAY_NIGHT_MOTION, T::kLevel, T::kMode, IDC_FIXED_DELAY}};
const PageDescriptor kFieldsPageAllLines{.title = 142, .linesWithoutRule = true};

TEST_F(PageAsData, ARowThatDoesNotApplyIsHiddenUnreadAndUnreportedAndTheReadFollowsTheOrder)
{
    struct Case
    {
        int mode;
        bool delay;
        std::vector<int> reads;
    };
    const Case cases[] = {
        {0, true, {4, 0, 2}}, {1, true, {4, 5, 0, 2}}, {2, true, {4, 1, 0, 2}}, {2, false, {4, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " delay " << c.delay);
        g_values[0] = c.mode;
        g_delayApplies = c.delay;
        g_downloads.clear();
        DescribedPage page(&host, kFieldsPage, kFieldRows);
        ASSERT_TRUE(Show(page, kTemplate, host));
        EXPECT_EQ(IsShown(page, IDC_FIXED_DELAY), c.delay);
        EXPECT_EQ(IsShown(page, IDC_FIXED_DELAY_SELECT), c.delay);
        page.ReadFromDevice();
        EXPECT_EQ(g_downloads, c.reads);
        EXPECT_EQ(report(page).find("$r(2706)") != std::string::npos, c.delay);
    }
}

TEST_F(PageAsData, ARowStandsForTheSettingItsValuesChooseAndItsBoxStaysItsOwn)
{
    g_flags[1] = 1;
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        g_values[0] = mode;
        g_values[1] = 3;
        g_values[5] = 4;
        DescribedPage page(&host, kFieldsPage, kFieldRows);
        ASSERT_TRUE(Show(page, kTemplate, host));
        EXPECT_EQ(Checked(page, T::kLevelSelect), 1);
        EXPECT_EQ(SliderEditEnabled(page, T::kLevel), mode != 2) << "typed only outside mode 2";
        MoveSlider(page, T::kLevel, 7);
        EXPECT_EQ(g_values[1], mode == 2 ? 7 : 3);
        EXPECT_EQ(g_values[5], mode == 1 ? 7 : 4);
    }
}

TEST_F(PageAsData, AWideSelectFlagIsReadAndWrittenWholeAndABoxSetsTheFlagsItAlsoStandsFor)
{
    g_flags[6] = 1;  // a flag set in its third byte is set all the same
    DescribedPage page(&host, kFieldsPage, kFieldRows);
    ASSERT_TRUE(Show(page, kTemplate, host));
    EXPECT_EQ(Checked(page, IDC_FIXED_PRIORITY_SELECT), 1);
    PressButton(page, IDC_FIXED_PRIORITY_SELECT);
    EXPECT_EQ((std::vector<int>{g_flags[4], g_flags[5], g_flags[6], g_flags[7]}), (std::vector<int>{0, 0, 0, 0}));
    PressButton(page, IDC_FIXED_PRIORITY_SELECT);
    EXPECT_EQ((std::vector<int>{g_flags[4], g_flags[5], g_flags[6], g_flags[7]}), (std::vector<int>{1, 0, 0, 0}));

    PressButton(page, T::kModeSelect);
    EXPECT_EQ(g_flags[0], 1);
    EXPECT_EQ(g_flags[3], 1) << "the mode's box also stands for slot 3";
    PressButton(page, T::kModeSelect);
    EXPECT_EQ(g_flags[0], 0);
    EXPECT_EQ(g_flags[3], 0);
}

TEST_F(PageAsData, AReportLineFollowsItsNamedEntryOrNoRuleAtAll)
{
    UseModelRows("INSERT INTO Model VALUES ('tp', 'Dome', 'TP1', '', 'TCam', 0, 1);"
                 "INSERT INTO TCam VALUES ('Other', 0, 0, 1, 0);"
                 "INSERT INTO TCam VALUES ('Mode', 0, 0, 2, 0);");
    SetOffline(1, "TP1");
    g_values[6] = 1;
    {
        DescribedPage page(&host, kFieldsPage, kFieldRows);
        ASSERT_TRUE(Show(page, kTemplate, host));
        const std::string markup = report(page);
        EXPECT_EQ(markup.find("$r(2000)"), std::string::npos) << "the entry Other is switched off: " << markup;
        EXPECT_EQ(markup.find("$r(440)"), std::string::npos) << markup;
    }
    DescribedPage page(&host, kFieldsPageAllLines, kFieldRows);
    ASSERT_TRUE(Show(page, kTemplate, host));
    const std::string markup = report(page);
    EXPECT_NE(markup.find("$r(2000)$t$r(859)$n"), std::string::npos) << markup;
    EXPECT_NE(markup.find("$r(440)$t"), std::string::npos) << markup;
}

// A list's choices and a slider's range by the page's device (here: by the test's flag).
bool g_wide = false;
const std::vector<PageChoice> kTwoModes = {{0, 441}, {1, 442}};
const std::vector<PageChoice> kThreeModes = {{0, 441}, {1, 442}, {2, 443}};
const PageRow kDeviceRows[] = {
    {.setting = "Mode", .caption = {T::kModeCaption, 440}, .kind = PageControl::List, .control = T::kMode,
     .select = T::kModeSelect, .at = &kSlot[0],
     .choicesOf = [](const CSettingsPage&) -> const std::vector<PageChoice>& { return g_wide ? kThreeModes : kTwoModes; }},
    {.setting = "Level", .caption = {T::kLevelCaption, 444}, .kind = PageControl::Slider, .control = T::kLevel,
     .range = {-5, 5}, .select = T::kLevelSelect, .at = &kSlot[1],
     .rangeOf = [](const CSettingsPage&) { return g_wide ? PageRange{-15, 15} : PageRange{-5, 5}; }},
};

TEST_F(PageAsData, AListsChoicesAndASlidersRangeFollowThePagesDevice)
{
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        g_wide = wide;
        g_values[0] = 2;
        g_values[1] = 12;
        DescribedPage page(&host, kFieldsPage, kDeviceRows);
        ASSERT_TRUE(Show(page, kTemplate, host));
        EXPECT_EQ(ListCount(page, T::kMode), 3) << "two choices and the unlisted 2, or three choices";
        EXPECT_EQ(ListText(page, T::kMode).find("not a choice") != std::string::npos, !wide);
        EXPECT_EQ(SliderPos(page, T::kLevel), wide ? 12 : 5);
    }
    // The range is taken again whenever the value is shown: one chosen by the page's values
    // follows them within a showing.
    g_wide = false;
    DescribedPage page(&host, kFieldsPage, kDeviceRows);
    ASSERT_TRUE(Show(page, kTemplate, host));
    EXPECT_EQ(SliderPos(page, T::kLevel), 5);
    g_wide = true;
    page.UpdateControlLayout();
    EXPECT_EQ(SliderPos(page, T::kLevel), 12);
    g_wide = false;
}

// A slider's range by the page's values (gains wider than paints): set again after a change, the
// stored value shown in the new range.
const PageRow kValueRangeRows[] = {
    kDeviceRows[0],
    {.setting = "Level", .caption = {T::kLevelCaption, 444}, .kind = PageControl::Slider, .control = T::kLevel,
     .range = {-5, 5}, .select = T::kLevelSelect, .at = &kSlot[1],
     .rangeOf = [](const CSettingsPage& p) { return p.RuleHolds({"Mode", {1}}) ? PageRange{-15, 15} : PageRange{-5, 5}; }},
};

TEST_F(PageAsData, ASlidersRangeByThePagesValuesFollowsEveryChange)
{
    g_values[0] = 0;
    g_values[1] = 12;
    DescribedPage page(&host, kFieldsPage, kValueRangeRows);
    ASSERT_TRUE(Show(page, kTemplate, host));
    EXPECT_EQ(SliderPos(page, T::kLevel), 5);
    ChooseListItem(page, T::kMode, 1);
    EXPECT_EQ(SliderPos(page, T::kLevel), 12) << "the wider range, the stored value in it";
    ChooseListItem(page, T::kMode, 0);
    EXPECT_EQ(SliderPos(page, T::kLevel), 5);
    EXPECT_EQ(g_values[1], 12) << "showing the value in a range stores nothing";
}

// A command row: its button sends the row's command (nothing stored, no Select box, no re-read, no
// report line), follows its rules, and a busy-watched one waits for the worker and then follows its
// rule again.
int g_commands = 0;
const PageRow kCommandRows[] = {
    kRuleRows[0],
    {.caption = {IDC_FIXED_BURST_CAPTION, 2000}, .kind = PageControl::Command, .control = IDC_FIXED_BURST_ON,
     .enabledWhen = {.setting = "Mode", .values = {1}},
     .command = {.text = 2001, .send = [](CSettingsPage&) { ++g_commands; }, .busyWatched = true}},
};

TEST_F(PageAsData, ACommandRowSendsItsCommandUnderItsRulesAndWaitsForTheWorker)
{
    g_commands = 0;
    g_values[0] = 1;
    DescribedPage page(&host, kRulesPage, kCommandRows);
    ASSERT_TRUE(Show(page, kTemplate, host));
    EXPECT_TRUE(IsEnabled(page, IDC_FIXED_BURST_ON));
    PressButton(page, IDC_FIXED_BURST_ON);
    EXPECT_EQ(g_commands, 1);
    EXPECT_EQ(report(page).find("$r(2000)"), std::string::npos) << "no report line";
    page.ReadFromDevice();
    EXPECT_EQ(g_downloads, std::vector<int>{0}) << "only the mode is read";

    ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, 0);
    EXPECT_FALSE(IsEnabled(page, IDC_FIXED_BURST_ON)) << "its rule, after a change";
    ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, 1);
    EXPECT_TRUE(IsEnabled(page, IDC_FIXED_BURST_ON));

    session.SetWorkerBusy(true);
    FireTimer(page, kPageWorkerTimer);
    EXPECT_FALSE(IsEnabled(page, IDC_FIXED_BURST_ON)) << "the worker holds the line";
    ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, 0);
    session.SetWorkerBusy(false);
    FireTimer(page, kPageWorkerTimer);
    EXPECT_FALSE(IsEnabled(page, IDC_FIXED_BURST_ON)) << "the worker done, the rule decides";
    ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, 1);
    EXPECT_TRUE(IsEnabled(page, IDC_FIXED_BURST_ON));
    PressButton(page, IDC_FIXED_BURST_ON);
    EXPECT_EQ(g_commands, 2);
    EXPECT_TRUE(g_uploads.empty()) << "offline: nothing written, the command is the page's";
}

// A command that asks first: the click asks its question (or, needing a device and without one,
// shows its notice) and changes nothing; only the answer Yes with the command's tag sends, and an
// answer with another tag is the page's.
const PageRow kAskingRows[] = {
    kRuleRows[0],
    {.kind = PageControl::Command, .control = IDC_FIXED_BURST_ON,
     .command = {.text = 2001, .send = [](CSettingsPage&) { ++g_commands; }, .question = 809, .questionTag = 100}},
    {.kind = PageControl::Command, .control = IDC_FIXED_BURST_OFF,
     .command = {.text = 2002, .send = [](CSettingsPage&) { ++g_commands; }, .question = 810, .questionTag = 200,
                 .offlineNotice = 811}},
};

class AskingPage : public CSettingsPage
{
public:
    AskingPage(CWnd* parent) : CSettingsPage(parent, "Page", kTemplate, kPolicy)
    {
        SetDescriptor(kRulesPage);
        SetRows(kAskingRows);
    }
    std::vector<int> answers;  // the tags the page's own hook was given

protected:
    void OnQuestionAnswer(int tag, int) override { answers.push_back(tag); }
};

TEST_F(PageAsData, ACommandThatAsksFirstSendsOnlyOnYes)
{
    struct Case
    {
        UINT button;
        bool connected;
        UINT asked;  // the dialog's text: the question, or the notice
        int tag;
    };
    for (const Case& c : {Case{IDC_FIXED_BURST_ON, false, 809, 100}, Case{IDC_FIXED_BURST_OFF, true, 810, 200},
                          Case{IDC_FIXED_BURST_OFF, false, 811, 0}}) {
        SCOPED_TRACE(c.asked);
        g_commands = 0;
        session.SetConnectionState(c.connected ? 1 : 0);
        session.SetOfflineModified(false);
        AskingPage page(&host);
        ASSERT_TRUE(Show(page, kTemplate, host));
        ClearRecordedMessageDialogs();
        PressButton(page, c.button);
        const auto asked = RecordedMessageDialogs();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].captionId, c.asked);
        EXPECT_EQ(asked[0].callerTag, c.tag);
        EXPECT_FALSE(session.IsOfflineModified()) << "asking changes nothing";
        EXPECT_EQ(g_commands, 0);
        if (c.asked == 811)
            continue;
        ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, c.tag, 7);  // No
        EXPECT_EQ(g_commands, 0);
        ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, 300, 6);  // another question's Yes
        EXPECT_EQ(g_commands, 0);
        EXPECT_EQ(page.answers, std::vector<int>{300}) << "the page's own answers stay its own";
        ::SendMessage(page.m_hWnd, WM_MSGDLG_ANSWER, c.tag, 6);  // Yes
        EXPECT_EQ(g_commands, 1);
        EXPECT_EQ(page.answers.size(), 1u);
    }
    session.SetConnectionState(0);
}

// A Select box that follows the setting its row stands for: the level's slider stands for slot 1,
// or for slot 5 in mode 1; its box shows, and sets, that setting's flag.
const PageRow kFollowingRows[] = {
    kRuleRows[0],
    {.setting = "Level", .caption = {IDC_FIXED_DAY_NIGHT_LEVEL_CAPTION, 444}, .kind = PageControl::Slider,
     .control = IDC_FIXED_DAY_NIGHT_LEVEL, .range = {-15, 15}, .select = IDC_FIXED_DAY_NIGHT_LEVEL_SELECT,
     .at = &kSlot[1],
     .settingOf = [](const CSettingsPage& page) -> const PageSetting* {
         return page.RuleHolds({.setting = "Mode", .values = {1}}) ? &kSlot[5] : &kSlot[1];
     },
     .selectFollowsSetting = true},
};

TEST_F(PageAsData, ASelectBoxFollowsTheSettingItsRowStandsFor)
{
    g_flags[1] = 1;
    DescribedPage page(&host, kFieldsPage, kFollowingRows);
    ASSERT_TRUE(Show(page, kTemplate, host));
    EXPECT_EQ(Checked(page, IDC_FIXED_DAY_NIGHT_LEVEL_SELECT), 1) << "slot 1's flag";
    ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, 1);
    EXPECT_EQ(Checked(page, IDC_FIXED_DAY_NIGHT_LEVEL_SELECT), 0) << "slot 5's flag";
    PressButton(page, IDC_FIXED_DAY_NIGHT_LEVEL_SELECT);
    EXPECT_EQ(g_flags[5], 1);
    EXPECT_EQ(g_flags[1], 1);
    g_flags[1] = 0;
    ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, 0);
    EXPECT_EQ(Checked(page, IDC_FIXED_DAY_NIGHT_LEVEL_SELECT), 0) << "slot 1's flag again";
}

// A Reading row: a read-only box with the page's text for a value the device reports, read after
// the settings of every re-read and at every tick of the live poll, shown at every layout and after
// every tick; no Select box, no report line, nothing stored.
int g_reading = 0;
std::vector<std::string> g_reads;  // "slot n" and "reading", in the order read
class SlotReadingPolicy : public SlotPolicy
{
public:
    bool Download(CSettingsPage& page, const PageSetting& s, int& value) const override
    {
        g_reads.push_back("slot " + std::to_string(static_cast<const SlotSetting&>(s).slot));
        return SlotPolicy::Download(page, s, value);
    }
};
const SlotReadingPolicy kReadingPolicy;
const PageRow kReadingRows[] = {
    {.setting = "Sync", .caption = {IDC_FIXED_LOCKING_SYNC_CAPTION, 440}, .kind = PageControl::List,
     .control = IDC_FIXED_LOCKING_SYNC, .choices = {{0, 441}, {1, 442}}, .select = IDC_FIXED_LOCKING_SYNC_SELECT,
     .at = &kSlot[0]},
    {.caption = {IDC_FIXED_LOCKING_DETECTED_CAPTION, 2000}, .kind = PageControl::Reading,
     .control = IDC_FIXED_DETECTED_SYNC,
     .reading = {.read = [](CSettingsPage&) { g_reads.push_back("reading"); ++g_reading; },
                 .text = [](const CSettingsPage&) { return CString(("read " + std::to_string(g_reading)).c_str()); }}},
};
class ReadingPage : public CSettingsPage
{
public:
    static constexpr UINT kTemplate = IDD_CAMERA_PAGES_COMMON_248;
    explicit ReadingPage(CWnd* parent) : CSettingsPage(parent, "Page", kTemplate, kReadingPolicy)
    {
        SetDescriptor(kRulesPage);
        SetRows(kReadingRows);
        UseLivePoll("ReadingTestDelay", 1000, 1000);
    }
    using CSettingsPage::ReadFromDevice;
};

TEST_F(PageAsData, AReadingIsReadAfterTheSettingsAndAtEveryTickAndShownReadOnly)
{
    g_reading = 0;
    g_reads.clear();
    ReadingPage page(&host);
    ASSERT_TRUE(Show(page, ReadingPage::kTemplate, host));
    EXPECT_EQ(EditText(page, IDC_FIXED_DETECTED_SYNC), "read 0");
    CKLTEditBox* box = Control<CKLTEditBox>(page, IDC_FIXED_DETECTED_SYNC);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isReadOnly());

    page.ReadFromDevice();
    EXPECT_EQ(g_reads, (std::vector<std::string>{"slot 0", "reading"}));
    FireTimer(page, kPageLiveTimer);
    EXPECT_EQ(g_reads.back(), "reading");
    EXPECT_EQ(g_reading, 2);
    EXPECT_EQ(EditText(page, IDC_FIXED_DETECTED_SYNC), "read 2") << "shown after the tick";
    EXPECT_EQ(report(page).find("$r(2000)"), std::string::npos) << "no report line";
}

} // namespace

// A row whose value is a 4-bit slot of its field's word, the slot chosen by a slider of the page,
// on a list whose items carry their values: the list shows the slot the slider chooses, a choice
// sets that slot's bits alone and the whole word is stored (and written online), a slot no choice
// stands for shows its number, and texts may repeat.
const PageRow kSlotRows[] = {
    {.setting = "Word", .caption = {IDC_FIXED_DAY_NIGHT_MODE_CAPTION, 440}, .kind = PageControl::List,
     .control = IDC_FIXED_DAY_NIGHT_MODE,
     .choices = {{1, 0, "one"}, {2, 0, "two"}, {7, 0, "two"}, {15, 0, "none"}}, .at = &kSlot[0],
     .slot = {IDC_FIXED_DAY_NIGHT_LEVEL, 4}, .valuesAsItemData = true},
};
class SlotPage : public DescribedPage
{
public:
    explicit SlotPage(CWnd* parent) : DescribedPage(parent, kRulesPage, kSlotRows) {}

protected:
    void BindOtherControls() override
    {
        if (CSliderEditWrapper& w = AddSlider(IDC_FIXED_DAY_NIGHT_LEVEL, 1, 4); w.Ctrl())
            w.Ctrl()->SetPos(1);
    }
};

TEST_F(PageAsData, ASlotRowShowsAndSetsTheSlotItsSliderChoosesAndStoresTheWholeWord)
{
    g_values[0] = 0x12349F21;  // slots 1 to 4: 1, 2, 15, 9
    SlotPage page(&host);
    ASSERT_TRUE(Show(page, kTemplate, host));
    EXPECT_EQ(ListCount(page, IDC_FIXED_DAY_NIGHT_MODE), 4) << "a repeated text is an item of its own";
    struct Case
    {
        int slot;
        const char* shown;
    };
    for (const Case c : {Case{1, "one"}, Case{2, "two"}, Case{3, "none"}, Case{4, "9 (not a choice)"}}) {
        MoveSlider(page, IDC_FIXED_DAY_NIGHT_LEVEL, c.slot);
        EXPECT_EQ(ListText(page, IDC_FIXED_DAY_NIGHT_MODE), c.shown) << c.slot;
    }
    ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, 9);
    EXPECT_EQ(g_values[0], 0x12349F21) << "the extra item changes nothing";
    ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, 7);
    EXPECT_EQ(g_values[0], 0x12347F21) << "slot 4 alone";
    EXPECT_EQ(ListCount(page, IDC_FIXED_DAY_NIGHT_MODE), 4) << "the extra item goes";
    MoveSlider(page, IDC_FIXED_DAY_NIGHT_LEVEL, 2);
    ChooseListItem(page, IDC_FIXED_DAY_NIGHT_MODE, 15);
    EXPECT_EQ(g_values[0], 0x12347FF1);
    EXPECT_TRUE(g_uploads.empty()) << "offline nothing is written";

    session.Identity(true).deviceType = 9;
    session.Identity(true).model = "KRM0495";
    session.SetCurrentViewOnline(true);
    SlotPage online(&host);
    ASSERT_TRUE(Show(online, kTemplate, host));
    MoveSlider(online, IDC_FIXED_DAY_NIGHT_LEVEL, 3);
    ChooseListItem(online, IDC_FIXED_DAY_NIGHT_MODE, 2);
    EXPECT_EQ(g_uploads, (std::vector<std::pair<int, int>>{{0, 0x123472F1}})) << "the whole word is written";
    EXPECT_EQ(g_values[0], 0x123472F1);
}
