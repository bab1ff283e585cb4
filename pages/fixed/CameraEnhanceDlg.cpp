// The enhance pages of one camera mode: the full page (auto black, black level, sharpness, dynamic
// noise reduction, "QJ Dynamic" range) and the reduced pages of the first Vantor series and of
// the day/night model (BLC mode and auto black).
#include "pages/engine/TablePage.h"
#include "pages/fixed/CameraValueTables.h"
#include "pages/fixed/FixedCameraPage.h"

namespace {
// All three registrations at the end of the file share this descriptor, so a change to the title,
// or a report condition added here, reaches the full page and both reduced pages alike.
const PageDescriptor kPage{.title = IDS_ENHANCE_2};

// In each choice the first number is the stored value and the second its text: a stored
// DynamicRange of 2 shows as Medium. A Pair gives its first choice to control and its second to
// control2, so the noise reduction lists 1 (Auto) before 0 (Off); swapping the choices alone would
// reverse the two buttons. No row has an enabling rule, so none depends on another's value.
const PageRow kRows[] = {
    {.setting = "AutoBlack", .caption = {IDC_FIXED_ENHANCE_AUTO_BLACK_CAPTION, IDS_AUTO_BLACK},
     .kind = PageControl::Pair, .control = IDC_FIXED_ENHANCE_AUTO_BLACK_ON,
     .control2 = IDC_FIXED_ENHANCE_AUTO_BLACK_OFF, .choices = camtables::kOnOff,
     .select = IDC_FIXED_ENHANCE_AUTO_BLACK_SELECT, .at = CAMERA_SETTING(AutoBlack), .report = ReportAs::Choice},
    {.setting = "BlackLevel", .caption = {IDC_FIXED_BLACK_CAPTION, IDS_BLACK_LEVEL}, .kind = PageControl::Slider,
     .control = IDC_FIXED_BLACK,
     .range = {-50, 50}, .select = IDC_FIXED_BLACK_SELECT, .at = CAMERA_SETTING(BlackLevel)},
    {.setting = "ContourLevel", .caption = {IDC_FIXED_SHARP_CAPTION, IDS_SHARPNESS_LEVEL}, .kind = PageControl::Slider,
     .control = IDC_FIXED_SHARP, .range = {-15, 15}, .select = IDC_FIXED_SHARP_SELECT,
     .at = CAMERA_SETTING(ContourLevel)},
    {.setting = "DynamicNoiseReduction", .caption = {IDC_FIXED_NOISE_CAPTION, IDS_DYNAMIC_NOISE_REDUCTION},
     .kind = PageControl::Pair, .control = IDC_FIXED_NOISE_AUTO, .control2 = IDC_FIXED_NOISE_OFF,
     .choices = {{1, IDS_AUTO_11}, {0, IDS_OFF_17}}, .select = IDC_FIXED_NOISE_SELECT,
     .at = CAMERA_SETTING(DynamicNoiseReduction), .report = ReportAs::Choice},
    // Off, Low, Medium, High.
    {.setting = "DynamicRange", .caption = {IDC_FIXED_RANGE_CAPTION, IDS_QJ_DYNAMIC_3}, .kind = PageControl::List,
     .control = IDC_FIXED_RANGE, .choices = {{0, IDS_OFF_5}, {1, IDS_LOW_2}, {2, IDS_MEDIUM}, {3, IDS_HIGH_2}},
     .select = IDC_FIXED_RANGE_SELECT, .at = CAMERA_SETTING(DynamicRange), .report = ReportAs::Choice},
};

// The reduced pages: BLC mode and auto black (P: their ids' common part).
#define VIMCO_REDUCED_ENHANCE_ROWS(P)                                                                              \
    {.setting = "BLCMode", .caption = {P##_BLC_CAPTION, IDS_BLC_MODE}, .kind = PageControl::Pair,                  \
     .control = P##_BLC_ON, .control2 = P##_BLC_OFF, .choices = camtables::kOnOff, .select = P##_BLC_SELECT,       \
     .at = CAMERA_SETTING(BLCMode), .report = ReportAs::Choice},                                                   \
    {.setting = "AutoBlack", .caption = {P##_AUTO_BLACK_CAPTION, IDS_AUTO_BLACK}, .kind = PageControl::Pair,       \
     .control = P##_AUTO_BLACK_ON, .control2 = P##_AUTO_BLACK_OFF, .choices = camtables::kOnOff,                   \
     .select = P##_AUTO_BLACK_SELECT, .at = CAMERA_SETTING(AutoBlack), .report = ReportAs::Choice},

// The macro pastes the prefix onto each control name, so _BLC_ON becomes
// IDC_FIXED_MID_ENHANCE_BLC_ON; a control renamed in the resources without this pattern no longer
// compiles.
const PageRow kMidRows[] = {VIMCO_REDUCED_ENHANCE_ROWS(IDC_FIXED_MID_ENHANCE)};
// The same two settings as in kMidRows, bound to this page's own control ids. A row added to the
// macro appears in both tables and needs matching ids under both prefixes.
const PageRow kDNRows[] = {VIMCO_REDUCED_ENHANCE_ROWS(IDC_FIXED_DN_VANTOR_ENHANCE)};
#undef VIMCO_REDUCED_ENHANCE_ROWS
} // namespace

// The rows name controls of this template, so template and table must be changed together.
REGISTER_TABLE_PAGE(CCameraEnhanceDlg, CFixedCameraPage, IDD_FIXED_CAMERA_PAGES_240, kPage, kRows);
REGISTER_TABLE_PAGE(CCameraMidEnhanceDlg, CFirstSeriesPage, IDD_FIXED_CAMERA_PAGES_290, kPage, kMidRows);
// Takes kDNRows, whose ids carry the DN_VANTOR prefix; kMidRows would compile here too but name
// the other page's controls.
REGISTER_TABLE_PAGE(CCameraDNVantorEnhanceDlg, CFixedCameraPage, IDD_FIXED_CAMERA_PAGES_442, kPage, kDNRows);
