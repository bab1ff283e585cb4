/*
 * Builds two table-driven pages whose level, shutter and gain rows come from one macro. The macro
 * names its controls by unqualified enumerators, so each constructor resolves kLevel, kShutter and
 * the others to the ids of its own class. Each constructor sets its descriptor and its mode
 * handling, then its rows. The row table is a function-local static, built once and shared by
 * every page of that class, so no row may depend on one instance.
 */
#include "pages/fixed/CameraALCVariants.h"

#include "pages/PageFactory.h"
#include "pages/fixed/CameraValueTables.h"

namespace {
const PageDescriptor kDNPage{.title = IDS_ALC, .group = IDS_CURRENT_MODE};
const PageDescriptor kMidPage{.title = IDS_ALC, .group = IDS_MODE_1_2};
} // namespace

// The level, the shutter mode and the gain (On 1, Off 0) of both pages; the shutter's caption on
// the page differs, the report says "Shutter" on both.
#define VIMCO_ALC_VARIANT_ROWS(shutterText)                                                                        \
    {.setting = "ALCLevel", .caption = {kLevelCaption, IDS_ALC_LEVEL}, .kind = PageControl::Slider, .control = kLevel, \
     .range = {-15, 15}, .select = kLevelSelect, .at = CAMERA_SETTING(ALCLevel)},                                     \
    {.setting = "Shutter", .caption = {kShutterCaption, shutterText}, .kind = PageControl::List,                   \
     .control = kShutter, .choices = camtables::kShutterModes, .select = kShutterSelect,                           \
     .at = CAMERA_SETTING(Shutter), .report = ReportAs::Choice, .reportCaption = IDS_SHUTTER_2},                      \
    {.setting = "Gain", .caption = {kGainCaption, IDS_GAIN}, .kind = PageControl::Pair, .control = kGainOn,        \
     .control2 = kGainOff, .choices = camtables::kOnOff, .select = kGainSelect, .at = CAMERA_SETTING(Gain),           \
     .report = ReportAs::Choice},

CCameraDNVantorALCDlg::CCameraDNVantorALCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kDNPage);
    SelectOwnModeOnReread();
    // The argument is the string id of the shutter's caption. The comma the macro leaves before
    // the closing brace is allowed in an initialiser list.
    static const PageRow kRows[] = {VIMCO_ALC_VARIANT_ROWS(2143)};
    SetRows(kRows);
}

CCameraMidALCDlg::CCameraMidALCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kMidPage);
    UseFirstSeriesModes();
    // The macro's expansion already ends in a comma, so the Lunex row follows it directly; another
    // comma between them would not compile.
    static const PageRow kRows[] = {
        VIMCO_ALC_VARIANT_ROWS(421)
        {.setting = "Lunex", .caption = {IDC_FIXED_MID_ALC_LUNEX_CAPTION, IDS_LUNEX_2}, .kind = PageControl::List,
         .control = IDC_FIXED_MID_ALC_LUNEX,
         .choices = camtables::kLunexModes, .select = IDC_FIXED_MID_ALC_LUNEX_SELECT, .at = CAMERA_SETTING(Lunex),
         .report = ReportAs::Choice},
    };
    SetRows(kRows);
}
#undef VIMCO_ALC_VARIANT_ROWS

REGISTER_PAGE_CLASS(CCameraDNVantorALCDlg);
REGISTER_PAGE_CLASS(CCameraMidALCDlg);
