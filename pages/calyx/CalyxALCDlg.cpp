/*
 * Sets up a page of two sliders and a list purely from tables: the constructor hands a title and
 * three rows to the base class.
 */
#include "pages/calyx/CalyxPages.h"

#include "pages/PageFactory.h"

CCalyxALCDlg::CCalyxALCDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId)
{
    // The class's ReportTitle returns this same id, so change both together.
    static const PageDescriptor kPage{.title = 2341};
    // Static, so the rows outlive the constructor and are shared by every page object of this
    // class.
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
