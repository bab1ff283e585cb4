// The Calyx pages that are a descriptor and a table of rows, nothing more.
#include "pages/calyx/CalyxPages.h"

#include "pages/PageFactory.h"

CCalyxALCDlg::CCalyxALCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId)
{
    static const PageDescriptor kPage{.title = 2341};
    static const PageRow kRows[] = {
        {.setting = "ALCLevel", .caption = {kLevelCaption, 2136}, .kind = PageControl::Slider, .control = kLevel,
         .range = {-15, 15}, .select = kLevelSelect, .at = CALYX_MODE(ALCLevel)},
        {.setting = "PeakAverage", .caption = {kPeakCaption, 2137}, .kind = PageControl::Slider, .control = kPeak,
         .range = {-15, 15}, .select = kPeakSelect, .at = CALYX_MODE(PeakAverage)},
        // Fast, Medium, Slow; the report prints "Fast" for a value none of them stands for.
        {.setting = "ALCSpeed", .caption = {kSpeedCaption, 2138}, .kind = PageControl::List, .control = kSpeed,
         .choices = {{0, 2139}, {1, 2140}, {2, 2141}}, .select = kSpeedSelect,
         .at = CALYX_MODE(ALCSpeed), .report = ReportAs::Choice},
    };
    SetDescriptor(kPage);
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CCalyxALCDlg);

CCalyxPlexaALCDlg::CCalyxPlexaALCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId)
{
    // The line tab stops come before the title too.
    static const PageDescriptor kPage{.title = 2341, .head = ReportHead::StopsFirst};
    static const PageRow kRows[] = {
        {.setting = "ALCLevel", .caption = {kLevelCaption, 2136}, .kind = PageControl::Slider, .control = kLevel,
         .range = {-15, 15}, .select = kLevelSelect, .at = CALYX_MODE(ALCLevel)},
        // Fixed (0) and FL (2): this set has no AES (1).
        {.setting = "Shutter", .caption = {kShutterCaption, 2143}, .kind = PageControl::List, .control = kShutter,
         .choices = {{0, 2144}, {2, 2146}}, .select = kShutterSelect, .at = CALYX_MODE(Shutter),
         .report = ReportAs::Choice},
        {.setting = "Gain", .caption = {kGainCaption, 2151}, .kind = PageControl::Pair, .control = kGainOn,
         .control2 = kGainOff, .choices = {{1, kOnTextId}, {0, kOffTextId}},
         .select = kGainSelect, .at = CALYX_MODE(Gain), .report = ReportAs::Choice},
        // Off, Forced, Auto.
        {.setting = "Lunex", .caption = {kLunexCaption, 2156}, .kind = PageControl::List, .control = kLunex,
         .choices = {{0, 2157}, {1, 2158}, {2, 2159}}, .select = kLunexSelect,
         .at = CALYX_MODE(Lunex), .report = ReportAs::Choice},
    };
    SetDescriptor(kPage);
    SetRows(kRows);
    MarkOptional("Lunex");
}

REGISTER_PAGE_CLASS(CCalyxPlexaALCDlg);

CCalyxEnhanceDlg::CCalyxEnhanceDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId)
{
    static const PageDescriptor kPage{.title = 2344};
    static const PageRow kRows[] = {
        {.setting = "AutoBlack", .caption = {kAutoBlackCaption, 2184}, .kind = PageControl::Pair,
         .control = kAutoBlackOn, .control2 = kAutoBlackOff, .choices = {{1, kOnTextId}, {0, kOffTextId}},
         .select = kAutoBlackSelect, .at = CALYX_MODE(AutoBlack), .report = ReportAs::Choice},
        {.setting = "ContourLevel", .caption = {kSharpnessCaption, 2189}, .kind = PageControl::Slider,
         .control = kSharpness, .range = {-15, 15}, .select = kSharpnessSelect, .at = CALYX_MODE(ContourLevel)},
        {.setting = "DynamicNoiseReduction", .caption = {kNoiseCaption, 2190}, .kind = PageControl::Pair,
         .control = kNoiseAuto, .control2 = kNoiseOff, .choices = {{1, 2191}, {0, 2192}},
         .select = kNoiseSelect, .at = CALYX_MODE(DynamicNoiseReduction), .report = ReportAs::Choice},
        // Off, Low, Medium, High.
        {.setting = "DynamicRange", .caption = {kRangeCaption, 2193}, .kind = PageControl::List, .control = kRange,
         .choices = {{0, 2194}, {1, 2195}, {2, 2196}, {3, 2197}}, .select = kRangeSelect,
         .at = CALYX_MODE(DynamicRange), .report = ReportAs::Choice},
    };
    SetDescriptor(kPage);
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CCalyxEnhanceDlg);

CCalyxPlexaEnhanceDlg::CCalyxPlexaEnhanceDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId)
{
    static const PageDescriptor kPage{.title = 2344};
    static const PageRow kRows[] = {
        {.setting = "BLCMode", .caption = {kBlcCaption, 2210}, .kind = PageControl::Pair, .control = kBlcOn,
         .control2 = kBlcOff, .choices = {{1, kOnTextId}, {0, kOffTextId}}, .select = kBlcSelect,
         .at = CALYX_MODE(BLCMode), .report = ReportAs::Choice},
        {.setting = "AutoBlack", .caption = {kAutoBlackCaption, 2184}, .kind = PageControl::Pair,
         .control = kAutoBlackOn, .control2 = kAutoBlackOff, .choices = {{1, kOnTextId}, {0, kOffTextId}},
         .select = kAutoBlackSelect, .at = CALYX_MODE(AutoBlack), .report = ReportAs::Choice},
    };
    SetDescriptor(kPage);
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CCalyxPlexaEnhanceDlg);

namespace {
// The section only for a wide-dynamic-range model of the view reported; "$K(2)" always.
const PageDescriptor kPage{.title = 2343, .reportedWhen = {.test = CCalyxPage::WdrView}};
// The switch level and priority count in Auto; the infrared contrast and the burst in Monochrome
// and Auto.
const PageRule kAuto{.setting = "DayNightColor", .values = {2}};
const PageRule kNotColor{.setting = "DayNightColor", .values = {0}, .negate = true};
const PageRule kMonochromeOrAuto{.setting = "DayNightColor", .values = {1, 2}};
} // namespace

CCalyxDayNightDlg::CCalyxDayNightDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId)
{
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
