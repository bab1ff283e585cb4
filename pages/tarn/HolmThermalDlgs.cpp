// The thermal camera of the Holm Z17 dome (device type 23), two pages of the Tarn dome tree under
// "Thermal Camera". Group 1: the palette, the spot meter display, the test pattern and the AGC type,
// and the flat-field correction button (a command, online only: no Select box, no report line).
// Group 2: the picture of the dome's second video channel.
#include "pages/tarn/TarnPages.h"

#include "binding/tarn/TarnSteps.h"
#include "pages/PageFactory.h"
#include "pages/engine/TablePage.h"
#include "session/ConfigImage.h"

namespace {
// Only the 320 sensor has the spot meter; "Red Hot" and "Green Hot", the last two palettes, are not
// on it.
bool thermal320(const CSettingsPage& page) { return page.Caps().holmZ17ThermalKind == 1; }
bool not320(const CSettingsPage& page) { return !thermal320(page); }
// The flat-field correction is a command to the connected dome, when the model has it (its step
// would send nothing otherwise).
bool correctionAvailable(const CSettingsPage& page)
{
    return static_cast<const CTarnPage&>(page).Available("PerformFFC");
}
bool correctionUsable(const CSettingsPage& page) { return page.Online() && correctionAvailable(page); }
// The step posts the status line ("Flat Field Correction"); nothing is stored.
void performCorrection(CSettingsPage& page)
{
    if (page.Online() && page.View() && page.View()->IsCurrentViewOnline() && correctionAvailable(page))
        CTarnSteps(page.Image()).UploadTarnPerformFFC();
}
} // namespace

// ---- Thermal setting group 1 ---------------------------------------------------------------------------

namespace {
const PageRow kRows[] = {
    {.caption = {IDC_TARN_IMAGE_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_IMAGE,
     .choices = {{0, IDS_WHITE_HOT}, {1, IDS_BLACK_HOT}, {2, IDS_FUSION}, {3, IDS_RAINBOW}, {4, IDS_GLOBOW},
                 {5, IDS_IRONBOW_1}, {6, IDS_IRONBOW_2}, {7, IDS_SEPIA}, {8, IDS_COLOR_1}, {9, IDS_COLOR_2_2},
                 {10, IDS_ICE_FIRE}, {11, IDS_RAIN}, {12, IDS_RED_HOT, nullptr, not320},
                 {13, IDS_GREEN_HOT, nullptr, not320}}, .select = IDC_TARN_IMAGE_SELECT,
     .at = TARN_SETTING(ThermalImage), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_SPOT_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_SPOT,
     .choices = {{0, IDS_OFF_22}, {1, IDS_DEGREE_F}, {2, IDS_DEGREE_C}}, .select = IDC_TARN_SPOT_SELECT,
     .at = TARN_SETTING(SpotMeterDisplay), .report = ReportAs::Choice, .enabledWhen = {.test = thermal320}},
    {.caption = {IDC_TARN_PATTERN_CAPTION}, .kind = PageControl::Pair, .control = IDC_TARN_PATTERN_OFF,
     .control2 = IDC_TARN_PATTERN_BARS, .choices = {{0, kOffTextId}, {1, IDS_COLOR_BARS}},
     .select = IDC_TARN_PATTERN_SELECT, .at = TARN_SETTING(DisplayTestPattern), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_AGC_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_AGC,
     .choices = {{0, IDS_OUTDOOR}, {1, IDS_INDOOR}, {2, IDS_LOW_CONTRAST}}, .select = IDC_TARN_AGC_SELECT,
     .at = TARN_SETTING(AGCType), .report = ReportAs::Choice},
    {.caption = {IDC_TARN_FFC_CAPTION, IDS_FLAT_FIELD_CORRECTION}, .kind = PageControl::Command,
     .control = IDC_TARN_FFC, .enabledWhen = {.test = correctionUsable},
     .command = {.text = IDS_PERFORM_FFC, .send = performCorrection, .busyWatched = true, .pageColoured = true}},
};
const PageDescriptor kPage = {.title = IDS_SETTING_GROUP_1_10, .group = IDS_THERMAL_CAMERA,
    .closesColumns = true};
} // namespace

REGISTER_TABLE_PAGE(CHolmZ17Camera5Dlg, CTarnPage, IDD_HOLM_PAGES_447, kPage, kRows);

// ---- Thermal setting group 2 ---------------------------------------------------------------------------

namespace {
const PageRow kThermal2Rows[] = {
    {.caption = {IDC_TARN_CHANNEL_CAPTION}, .kind = PageControl::List, .control = IDC_TARN_CHANNEL,
     .choices = {{0, IDS_THERMAL}, {1, IDS_VISIBLE}}, .select = IDC_TARN_CHANNEL_SELECT,
     .at = TARN_SETTING(SecondaryVideoChannel), .report = ReportAs::Choice},
};
// The second page of the folder: its title only.
const PageDescriptor kThermal2 = {.title = IDS_SETTING_GROUP_2_10, .head = ReportHead::TitleOnly,
                                  .tail = ReportTail::DetailClosed};
} // namespace

REGISTER_TABLE_PAGE(CHolmZ17Thermal2Dlg, CTarnPage, IDD_HOLM_PAGES_448, kThermal2, kThermal2Rows);
