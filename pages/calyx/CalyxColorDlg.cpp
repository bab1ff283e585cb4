/*
 * Supplies the data of the ordinary colour page: its control ids go to the CCalyxColorPage
 * constructor and its six rows to SetRows, while the behaviour that depends on the white-balance
 * mode belongs to that base class.
 */
#include "pages/calyx/CalyxColorDlg.h"

#include "pages/PageFactory.h"

// The ids fill Controls by position and are all UINT, so a swapped pair would still compile. The
// non-zero green id is what makes manualOffered() true in the base.
CCalyxColorDlg::CCalyxColorDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxColorPage(parent, name, resourceId,
                      {kWhiteBalance, kSpeed, kRed, kRedSelect, kGreen, kBlue, kBlueSelect, kSaturation})
{
    // The red and blue rows stand for the paint or the gain of the white-balance mode (the page's
    // FieldOf and UploadRow); their Select boxes show the gain's flag.
    static const PageRow kRows[] = {
        {.setting = "WhiteBalance", .caption = {kWhiteBalanceCaption, 2198}, .kind = PageControl::List,
         .control = kWhiteBalance, .choices = {{0, 2199}, {3, 2200}, {5, 2201}}, 
         .select = kWhiteBalanceSelect, .at = CALYX_MODE(WhiteBalance), .report = ReportAs::Nothing},
        {.setting = "ColorSpeed", .caption = {kSpeedCaption, 2202}, .kind = PageControl::List, .control = kSpeed,
         .choices = {{0, 2205}, {1, 2204}, {2, 2203}}, .select = kSpeedSelect, .at = CALYX_MODE(ColorSpeed),
         .report = ReportAs::Nothing},
        {.caption = {kRedCaption, 2206}, .kind = PageControl::Slider, .control = kRed, .range = {-30, 30},
         .select = kRedSelect, .at = CALYX_MODE(RGain), .report = ReportAs::Nothing},
        {.setting = "GGain", .caption = {kGreenCaption, 2207}, .kind = PageControl::Slider, .control = kGreen,
         .range = {-30, 30}, .select = kGreenSelect, .at = CALYX_MODE(GGain), .report = ReportAs::Nothing},
        {.caption = {kBlueCaption, 2208}, .kind = PageControl::Slider, .control = kBlue, .range = {-30, 30},
         .select = kBlueSelect, .at = CALYX_MODE(BGain), .report = ReportAs::Nothing},
        {.setting = "Saturation", .caption = {kSaturationCaption, 2209}, .kind = PageControl::Slider,
         .control = kSaturation, .range = {-15, 5}, .select = kSaturationSelect, .at = CALYX_MODE(Saturation),
         .report = ReportAs::Nothing},
    };
    // List values are stored codes, not positions: Manual, third in its list, is 5, and the speed
    // text ids run down from 2205 as the values go up from 0. The range of 30 is that of the
    // Manual gains; the paints use 5.
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CCalyxColorDlg);
