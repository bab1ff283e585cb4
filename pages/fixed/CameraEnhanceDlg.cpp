#include "pages/fixed/CameraEnhanceDlg.h"

#include "pages/PageFactory.h"
#include "pages/fixed/CameraValueTables.h"

namespace {
const PageDescriptor kPage{.title = 138};
} // namespace

CCameraEnhanceDlg::CCameraEnhanceDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kPage);
    static const PageRow kRows[] = {
        {.setting = "AutoBlack", .caption = {kAutoBlackCaption, 451}, .kind = PageControl::Pair, .control = kAutoBlackOn,
         .control2 = kAutoBlackOff, .choices = camtables::kOnOff, .select = kAutoBlackSelect,
         .at = CAMERA_SETTING(AutoBlack), .report = ReportAs::Choice},
        {.setting = "BlackLevel", .caption = {kBlackCaption, 452}, .kind = PageControl::Slider, .control = kBlack,
         .range = {-50, 50}, .select = kBlackSelect, .at = CAMERA_SETTING(BlackLevel)},
        {.setting = "ContourLevel", .caption = {kSharpCaption, 456}, .kind = PageControl::Slider, .control = kSharp,
         .range = {-15, 15}, .select = kSharpSelect, .at = CAMERA_SETTING(ContourLevel)},
        {.setting = "DynamicNoiseReduction", .caption = {kNoiseCaption, 457}, .kind = PageControl::Pair,
         .control = kNoiseAuto, .control2 = kNoiseOff, .choices = {{1, 458}, {0, 459}}, 
         .select = kNoiseSelect, .at = CAMERA_SETTING(DynamicNoiseReduction), .report = ReportAs::Choice},
        // Off, Low, Medium, High.
        {.setting = "DynamicRange", .caption = {kRangeCaption, 460}, .kind = PageControl::List, .control = kRange,
         .choices = {{0, 461}, {1, 462}, {2, 463}, {3, 464}}, .select = kRangeSelect,
         .at = CAMERA_SETTING(DynamicRange), .report = ReportAs::Choice},
    };
    SetRows(kRows);
}

// The reduced pages: BLC mode and auto black.
#define VIMCO_REDUCED_ENHANCE_ROWS                                                                                 \
    {.setting = "BLCMode", .caption = {kBLCCaption, 511}, .kind = PageControl::Pair, .control = kBLCOn,            \
     .control2 = kBLCOff, .choices = camtables::kOnOff, .select = kBLCSelect, .at = CAMERA_SETTING(BLCMode),          \
     .report = ReportAs::Choice},                                                                                  \
    {.setting = "AutoBlack", .caption = {kAutoBlackCaption, 451}, .kind = PageControl::Pair,                       \
     .control = kAutoBlackOn, .control2 = kAutoBlackOff, .choices = camtables::kOnOff, .select = kAutoBlackSelect, \
     .at = CAMERA_SETTING(AutoBlack), .report = ReportAs::Choice},

CCameraMidEnhanceDlg::CCameraMidEnhanceDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kPage);
    UseFirstSeriesModes();
    static const PageRow kRows[] = {VIMCO_REDUCED_ENHANCE_ROWS};
    SetRows(kRows);
}

CCameraDNVantorEnhanceDlg::CCameraDNVantorEnhanceDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetDescriptor(kPage);
    static const PageRow kRows[] = {VIMCO_REDUCED_ENHANCE_ROWS};
    SetRows(kRows);
}
#undef VIMCO_REDUCED_ENHANCE_ROWS

REGISTER_PAGE_CLASS(CCameraEnhanceDlg);
REGISTER_PAGE_CLASS(CCameraMidEnhanceDlg);
REGISTER_PAGE_CLASS(CCameraDNVantorEnhanceDlg);
