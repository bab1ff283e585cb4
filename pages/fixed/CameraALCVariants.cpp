#include "pages/fixed/CameraALCVariants.h"

#include "pages/PageFactory.h"

CCameraDNVantorALCDlg::CCameraDNVantorALCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        {.setting = "ALCLevel", .caption = {kLevelCaption, 401}, .kind = PageControl::Slider, .control = kLevel,
         .range = {-15, 15}, .select = kLevelSelect, .at = CAMERA_MODE(ALCLevel)},
        // Fixed, AES, FL.
        {.setting = "Shutter", .caption = {kShutterCaption, 2143}, .kind = PageControl::List, .control = kShutter,
         .choices = {{0, 423}, {1, 422}, {2, 424}}, .select = kShutterSelect,
         .at = CAMERA_MODE(Shutter), .report = ReportAs::Choice, .reportCaption = 421},
        // Gain as On (1) and Off (0).
        {.setting = "Gain", .caption = {kGainCaption, 429}, .kind = PageControl::Pair, .control = kGainOn,
         .control2 = kGainOff, .choices = {{1, kOnTextId}, {0, kOffTextId}}, .select = kGainSelect,
         .at = CAMERA_MODE(Gain), .report = ReportAs::Choice},
    };
    SetRows(kRows);
}

CCameraMidALCDlg::CCameraMidALCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CFixedCameraPage(parent, name, resourceId)
{
    SetModeIndex(Online() ? 0 : 1);
    static const PageRow kRows[] = {
        {.setting = "ALCLevel", .caption = {kLevelCaption, 401}, .kind = PageControl::Slider, .control = kLevel,
         .range = {-15, 15}, .select = kLevelSelect, .at = CAMERA_MODE(ALCLevel)},
        {.setting = "Shutter", .caption = {kShutterCaption, 421}, .kind = PageControl::List, .control = kShutter,
         .choices = {{0, 423}, {1, 422}, {2, 424}}, .select = kShutterSelect,
         .at = CAMERA_MODE(Shutter), .report = ReportAs::Choice, .reportCaption = 421},
        {.setting = "Gain", .caption = {kGainCaption, 429}, .kind = PageControl::Pair, .control = kGainOn,
         .control2 = kGainOff, .choices = {{1, kOnTextId}, {0, kOffTextId}}, .select = kGainSelect,
         .at = CAMERA_MODE(Gain), .report = ReportAs::Choice},
        // Off, Forced, Auto.
        {.setting = "Lunex", .caption = {kLunexCaption, 434}, .kind = PageControl::List, .control = kLunex,
         .choices = {{0, 435}, {1, 436}, {2, 437}}, .select = kLunexSelect,
         .at = CAMERA_MODE(Lunex), .report = ReportAs::Choice},
    };
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CCameraDNVantorALCDlg);
REGISTER_PAGE_CLASS(CCameraMidALCDlg);
