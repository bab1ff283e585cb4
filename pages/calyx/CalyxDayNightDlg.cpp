/*
 * Lays out the day/night page as a table of five rows, each tying one camera setting to its
 * controls, its stored place and its report form. The constructor passes the page descriptor and
 * this table to the base class. The mode row drives the rest: the three rules all test
 * DayNightColor and decide when the four dependent rows are enabled and reported.
 */
#include "pages/calyx/CalyxPages.h"

#include "pages/PageFactory.h"

namespace {
// The section only for a wide-dynamic-range model of the view reported; "$K(2)" always.
const PageDescriptor kPage{.title = 2343, .reportedWhen = {.test = CCalyxPage::WdrView}};
// The switch level and priority count in Auto; the infrared contrast and the burst in Monochrome
// and Auto.
const PageRule kAuto{.setting = "DayNightColor", .values = {2}};
// Negated, so it holds for each value except 0, while kMonochromeOrAuto lists its values. The two
// agree for modes 0 to 2; a stored 3 would match this rule but not the other.
const PageRule kNotColor{.setting = "DayNightColor", .values = {0}, .negate = true};
const PageRule kMonochromeOrAuto{.setting = "DayNightColor", .values = {1, 2}};
} // namespace

CCalyxDayNightDlg::CCalyxDayNightDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId)
{
    // Static, so the table outlives the constructor and one copy serves all instances. In the Pair
    // rows the value 1 comes first and goes with control, 0 with control2.
    static const PageRow kRows[] = {
        {.setting = "DayNightColor", .caption = {kModeCaption, 2172}, .kind = PageControl::List, .control = kMode,
         .choices = {{0, 2173}, {1, 2174}, {2, 2175}}, .select = kModeSelect,
         .at = CALYX_MODE(DayNightColor), .report = ReportAs::Choice},
        {.setting = "DayNightSwitchLevel", .caption = {kLevelCaption, 2176}, .kind = PageControl::Slider,
         .control = kLevel, .range = {-15, 15}, .select = kLevelSelect, .at = CALYX_MODE(DayNightSwitchLevel),
         .enabledWhen = kAuto, .reportedWhen = kAuto},
        {.setting = "DayNightPriority", .caption = {kPriorityCaption, 2177}, .kind = PageControl::Pair,
         .control = kPriorityMotion, .control2 = kPriorityColor, .choices = {{1, 2179}, {0, 2178}},
         .select = kPrioritySelect, .at = CALYX_MODE(DayNightPriority), .report = ReportAs::Choice,
         .enabledWhen = kAuto, .reportedWhen = kAuto},
        {.setting = "DayNightIRContrast", .caption = {kContrastCaption, 2180}, .kind = PageControl::Pair,
         .control = kContrastEnhanced, .control2 = kContrastNormal, .choices = {{1, 2182}, {0, 2181}},
         .select = kContrastSelect, .at = CALYX_MODE(DayNightIRContrast), .report = ReportAs::Choice,
         .enabledWhen = kNotColor, .reportedWhen = kMonochromeOrAuto},
        {.setting = "DayNightMonoBurst", .caption = {kBurstCaption, 2183}, .kind = PageControl::Pair,
         .control = kBurstOn, .control2 = kBurstOff, .choices = {{1, kOnTextId}, {0, kOffTextId}},
         .select = kBurstSelect, .at = CALYX_MODE(DayNightMonoBurst), .report = ReportAs::Choice,
         .enabledWhen = kNotColor, .reportedWhen = kMonochromeOrAuto},
    };
    SetDescriptor(kPage);
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CCalyxDayNightDlg);
