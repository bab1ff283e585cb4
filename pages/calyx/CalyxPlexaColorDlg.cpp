/*
 * Describes a colour page as a table of three rows, a white balance list and red and blue sliders
 * from -5 to 5, and leaves all behaviour to the base class. No row asks for a report line.
 */
#include "pages/calyx/CalyxPlexaColorDlg.h"

#include "pages/PageFactory.h"

CCalyxPlexaColorDlg::CCalyxPlexaColorDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxColorPage(parent, name, resourceId, {kWhiteBalance, 0, kRed, kRedSelect, 0, kBlue, kBlueSelect, 0})
{
    // Choices pair a setting value with a text id, so the second entry stands for 3, not for its
    // list position 1.
    static const PageRow kRows[] = {
        {.setting = "WhiteBalance", .caption = {kWhiteBalanceCaption, 2198}, .kind = PageControl::List,
         .control = kWhiteBalance, .choices = {{0, 2199}, {3, 2200}}, .select = kWhiteBalanceSelect,
         .at = CALYX_MODE(WhiteBalance), .report = ReportAs::Nothing},
        {.caption = {kRedCaption, 2206}, .kind = PageControl::Slider, .control = kRed, .range = {-5, 5},
         .select = kRedSelect, .at = CALYX_MODE(RGain), .report = ReportAs::Nothing},
        {.caption = {kBlueCaption, 2208}, .kind = PageControl::Slider, .control = kBlue, .range = {-5, 5},
         .select = kBlueSelect, .at = CALYX_MODE(BGain), .report = ReportAs::Nothing},
    };
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CCalyxPlexaColorDlg);
