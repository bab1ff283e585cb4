// The Calyx pages that are a descriptor and a table of rows, nothing more: no class of their own.
#include "pages/calyx/CalyxPage.h"
#include "pages/engine/TablePage.h"
#include "resources/ResourceIds.h"

namespace {

// The ALC page of the ordinary Calyx set: the level and the peak/average weighting of the automatic
// level control and its speed.
const PageDescriptor kAlc{.title = IDS_ALC_2};
const PageRow kAlcRows[] = {
    {.setting = "ALCLevel", .caption = {IDC_CALYX_ALC_LEVEL_CAPTION, IDS_ALC_LEVEL_2}, .kind = PageControl::Slider,
     .control = IDC_CALYX_ALC_LEVEL, .range = {-15, 15}, .select = IDC_CALYX_ALC_LEVEL_SELECT,
     .at = CALYX_MODE(ALCLevel)},
    {.setting = "PeakAverage", .caption = {IDC_CALYX_PEAK_CAPTION, IDS_PEAK_AVERAGE_2}, .kind = PageControl::Slider,
     .control = IDC_CALYX_PEAK, .range = {-15, 15}, .select = IDC_CALYX_PEAK_SELECT, .at = CALYX_MODE(PeakAverage)},
    // Fast, Medium, Slow; the report prints "Fast" for a value none of them stands for.
    {.setting = "ALCSpeed", .caption = {IDC_CALYX_ALC_SPEED_CAPTION, IDS_ALC_SPEED_2}, .kind = PageControl::List,
     .control = IDC_CALYX_ALC_SPEED, .choices = {{0, IDS_FAST_4}, {1, IDS_MEDIUM_6}, {2, IDS_SLOW_4}},
     .select = IDC_CALYX_ALC_SPEED_SELECT, .at = CALYX_MODE(ALCSpeed), .report = ReportAs::Choice},
};

// The ALC page of the Plexa set (the first-series Calyx models, which have fewer settings): the ALC
// level, the shutter (Fixed or FL; these models have no AES), the gain switched on or off and the
// night sensitivity (Lunex), which a model may lack. The line tab stops come before the title too.
const PageDescriptor kPlexaAlc{.title = IDS_ALC_2, .head = ReportHead::StopsFirst};
const PageRow kPlexaAlcRows[] = {
    {.setting = "ALCLevel", .caption = {IDC_CALYX_PLEXA_ALC_LEVEL_CAPTION, IDS_ALC_LEVEL_2},
     .kind = PageControl::Slider, .control = IDC_CALYX_PLEXA_ALC_LEVEL, .range = {-15, 15},
     .select = IDC_CALYX_PLEXA_ALC_LEVEL_SELECT, .at = CALYX_MODE(ALCLevel)},
    // Fixed (0) and FL (2): this set has no AES (1).
    {.setting = "Shutter", .caption = {IDC_CALYX_PLEXA_ALC_SHUTTER_CAPTION, IDS_SHUTTER_3}, .kind = PageControl::List,
     .control = IDC_CALYX_PLEXA_ALC_SHUTTER, .choices = {{0, IDS_FIXED_2}, {2, IDS_FL}},
     .select = IDC_CALYX_PLEXA_ALC_SHUTTER_SELECT, .at = CALYX_MODE(Shutter), .report = ReportAs::Choice},
    {.setting = "Gain", .caption = {IDC_CALYX_PLEXA_ALC_GAIN_CAPTION, IDS_GAIN_2}, .kind = PageControl::Pair,
     .control = IDC_CALYX_GAIN_ON, .control2 = IDC_CALYX_GAIN_OFF, .choices = {{1, kOnTextId}, {0, kOffTextId}},
     .select = IDC_CALYX_PLEXA_ALC_GAIN_SELECT, .at = CALYX_MODE(Gain), .report = ReportAs::Choice},
    // Off, Forced, Auto.
    {.setting = "Lunex", .caption = {IDC_CALYX_PLEXA_ALC_LUNEX_CAPTION, IDS_LUNEX}, .kind = PageControl::List,
     .control = IDC_CALYX_PLEXA_ALC_LUNEX, .choices = {{0, IDS_OFF_12}, {1, IDS_FORCED_2}, {2, IDS_AUTO_4}},
     .select = IDC_CALYX_PLEXA_ALC_LUNEX_SELECT, .at = CALYX_MODE(Lunex), .report = ReportAs::Choice,
     .appliesWhen = {.test = CCalyxPage::ModelHasIt}},
};

// The enhance page of the ordinary Calyx set: auto black, sharpness, dynamic noise reduction and
// the dynamic range.
const PageDescriptor kEnhance{.title = IDS_ENHANCE};
const PageRow kEnhanceRows[] = {
    {.setting = "AutoBlack", .caption = {IDC_CALYX_ENHANCE_AUTO_BLACK_CAPTION, IDS_AUTO_BLACK_2},
     .kind = PageControl::Pair, .control = IDC_CALYX_ENHANCE_AUTO_BLACK_ON,
     .control2 = IDC_CALYX_ENHANCE_AUTO_BLACK_OFF, .choices = {{1, kOnTextId}, {0, kOffTextId}},
     .select = IDC_CALYX_ENHANCE_AUTO_BLACK_SELECT, .at = CALYX_MODE(AutoBlack), .report = ReportAs::Choice},
    {.setting = "ContourLevel", .caption = {IDC_CALYX_SHARPNESS_CAPTION, IDS_SHARPNESS_LEVEL_2},
     .kind = PageControl::Slider, .control = IDC_CALYX_SHARPNESS, .range = {-15, 15},
     .select = IDC_CALYX_SHARPNESS_SELECT, .at = CALYX_MODE(ContourLevel)},
    {.setting = "DynamicNoiseReduction", .caption = {IDC_CALYX_NOISE_CAPTION, IDS_DYNAMIC_NOISE_REDUCTION_2},
     .kind = PageControl::Pair, .control = IDC_CALYX_NOISE_AUTO, .control2 = IDC_CALYX_NOISE_OFF,
     .choices = {{1, IDS_AUTO_6}, {0, IDS_OFF_13}}, .select = IDC_CALYX_NOISE_SELECT,
     .at = CALYX_MODE(DynamicNoiseReduction), .report = ReportAs::Choice},
    // Off, Low, Medium, High.
    {.setting = "DynamicRange", .caption = {IDC_CALYX_RANGE_CAPTION, IDS_QJ_DYNAMIC_2}, .kind = PageControl::List,
     .control = IDC_CALYX_RANGE, .choices = {{0, IDS_OFF_14}, {1, IDS_LOW_3}, {2, IDS_MEDIUM_4}, {3, IDS_HIGH_3}},
     .select = IDC_CALYX_RANGE_SELECT, .at = CALYX_MODE(DynamicRange), .report = ReportAs::Choice},
};

// The enhance page of the Plexa set: backlight compensation and auto black, both switched on or off.
const PageRow kPlexaEnhanceRows[] = {
    {.setting = "BLCMode", .caption = {IDC_CALYX_BLC_CAPTION, IDS_BLC_MODE_2}, .kind = PageControl::Pair,
     .control = IDC_CALYX_BLC_ON, .control2 = IDC_CALYX_BLC_OFF, .choices = {{1, kOnTextId}, {0, kOffTextId}},
     .select = IDC_CALYX_BLC_SELECT, .at = CALYX_MODE(BLCMode), .report = ReportAs::Choice},
    {.setting = "AutoBlack", .caption = {IDC_CALYX_PLEXA_ENHANCE_AUTO_BLACK_CAPTION, IDS_AUTO_BLACK_2},
     .kind = PageControl::Pair, .control = IDC_CALYX_PLEXA_ENHANCE_AUTO_BLACK_ON,
     .control2 = IDC_CALYX_PLEXA_ENHANCE_AUTO_BLACK_OFF, .choices = {{1, kOnTextId}, {0, kOffTextId}},
     .select = IDC_CALYX_PLEXA_ENHANCE_AUTO_BLACK_SELECT, .at = CALYX_MODE(AutoBlack), .report = ReportAs::Choice},
};

// The day/night page of the ordinary Calyx set (wide-dynamic-range models): the mode (Color,
// Monochrome, Auto), and by the mode the switch level and priority (Auto only), the infrared
// contrast and the colour burst in monochrome (Monochrome and Auto). A setting the model switches
// off stays disabled whatever the mode. The section only for a wide-dynamic-range model of the view
// reported, with 1, 3 or 5 lines by the mode; "$K(2)" always.
const PageDescriptor kDayNight{.title = IDS_DAY_NIGHT_5, .reportedWhen = {.test = CCalyxPage::WdrView}};
const PageRule kAuto{.setting = "DayNightColor", .values = {2}};
const PageRule kNotColor{.setting = "DayNightColor", .values = {0}, .negate = true};
const PageRule kMonochromeOrAuto{.setting = "DayNightColor", .values = {1, 2}};
const PageRow kDayNightRows[] = {
    {.setting = "DayNightColor", .caption = {IDC_CALYX_DAY_NIGHT_MODE_CAPTION, IDS_DAY_NIGHT_4},
     .kind = PageControl::List, .control = IDC_CALYX_DAY_NIGHT_MODE,
     .choices = {{0, IDS_COLOR_4}, {1, IDS_MONOCHROME_2}, {2, IDS_AUTO_5}}, .select = IDC_CALYX_DAY_NIGHT_MODE_SELECT,
     .at = CALYX_MODE(DayNightColor), .report = ReportAs::Choice},
    {.setting = "DayNightSwitchLevel", .caption = {IDC_CALYX_DAY_NIGHT_LEVEL_CAPTION, IDS_SWITCH_LEVEL_2},
     .kind = PageControl::Slider, .control = IDC_CALYX_DAY_NIGHT_LEVEL, .range = {-15, 15},
     .select = IDC_CALYX_DAY_NIGHT_LEVEL_SELECT, .at = CALYX_MODE(DayNightSwitchLevel), .enabledWhen = kAuto,
     .reportedWhen = kAuto},
    {.setting = "DayNightPriority", .caption = {IDC_CALYX_PRIORITY_CAPTION, IDS_PRIORITY_2},
     .kind = PageControl::Pair, .control = IDC_CALYX_PRIORITY_MOTION, .control2 = IDC_CALYX_PRIORITY_COLOR,
     .choices = {{1, IDS_MOTION_2}, {0, IDS_COLOR_5}}, .select = IDC_CALYX_PRIORITY_SELECT,
     .at = CALYX_MODE(DayNightPriority), .report = ReportAs::Choice, .enabledWhen = kAuto, .reportedWhen = kAuto},
    {.setting = "DayNightIRContrast", .caption = {IDC_CALYX_CONTRAST_CAPTION, IDS_IR_CONTRAST_2},
     .kind = PageControl::Pair, .control = IDC_CALYX_CONTRAST_ENHANCED, .control2 = IDC_CALYX_CONTRAST_NORMAL,
     .choices = {{1, IDS_ENHANCED_2}, {0, IDS_NORMAL_4}}, .select = IDC_CALYX_CONTRAST_SELECT,
     .at = CALYX_MODE(DayNightIRContrast), .report = ReportAs::Choice, .enabledWhen = kNotColor,
     .reportedWhen = kMonochromeOrAuto},
    {.setting = "DayNightMonoBurst", .caption = {IDC_CALYX_BURST_CAPTION, IDS_MONO_BURST_2},
     .kind = PageControl::Pair, .control = IDC_CALYX_BURST_ON, .control2 = IDC_CALYX_BURST_OFF,
     .choices = {{1, kOnTextId}, {0, kOffTextId}}, .select = IDC_CALYX_BURST_SELECT,
     .at = CALYX_MODE(DayNightMonoBurst), .report = ReportAs::Choice, .enabledWhen = kNotColor,
     .reportedWhen = kMonochromeOrAuto},
};

} // namespace

REGISTER_TABLE_PAGE(CCalyxALCDlg, CCalyxPage, IDD_CALYX_EXPOSURE_PAGES_376, kAlc, kAlcRows);
REGISTER_TABLE_PAGE(CCalyxPlexaALCDlg, CCalyxPage, IDD_CALYX_EXPOSURE_PAGES_386, kPlexaAlc, kPlexaAlcRows);
REGISTER_TABLE_PAGE(CCalyxEnhanceDlg, CCalyxPage, IDD_CALYX_ENHANCE_LOCKING_PAGES_378, kEnhance, kEnhanceRows);
REGISTER_TABLE_PAGE(CCalyxPlexaEnhanceDlg, CCalyxPage, IDD_CALYX_ENHANCE_LOCKING_PAGES_387, kEnhance,
                    kPlexaEnhanceRows);
REGISTER_TABLE_PAGE(CCalyxDayNightDlg, CCalyxPage, IDD_CALYX_ID_DAY_NIGHT_PAGES_384, kDayNight, kDayNightRows);
