/*
 * Describes a lens settings page as a static table of four rows and hands it to the base class,
 * which binds, shows and reports them. Each row ties a stored dome setting to its controls, its
 * allowed choices and its Select box. The two report hooks only frame what the base prints for
 * those rows.
 */
#include "pages/dome/DomeLens2Dlg.h"

#include "pages/PageFactory.h"

CDomeLens2Dlg::CDomeLens2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    // Any digital zoom but 0 is "On"; a polarity other than 0 and 1 shows and reports "Normal" (the
    // page and its report say the same) and stays stored until the user chooses.
    static const PageRow kRows[] = {
        {.setting = "DigitalZoom", .caption = {kZoomCaption, 265}, .kind = PageControl::Pair, .control = kZoomOn,
         .control2 = kZoomOff, .choices = {{1, kOnTextId}, {0, kOffTextId}}, .fallback = 0, .select = kZoomSelect,
         .at = DOME_SETTING(DigitalZoom), .report = ReportAs::Choice},
        {.setting = "ZoomPolarity", .caption = {kZoomPolarityCaption, 266}, .kind = PageControl::List,
         .control = kZoomPolarity, .choices = {{0, 269}, {1, 270}}, .fallback = 0,
         .select = kZoomPolaritySelect, .at = DOME_SETTING(ZoomPolarity), .report = ReportAs::Choice},
        {.setting = "FocusPolarity", .caption = {kFocusPolarityCaption, 267}, .kind = PageControl::List,
         .control = kFocusPolarity, .choices = {{0, 269}, {1, 270}}, .fallback = 0,
         .select = kFocusPolaritySelect, .at = DOME_SETTING(FocusPolarity), .report = ReportAs::Choice},
        {.setting = "IrisPolarity", .caption = {kIrisPolarityCaption, 268}, .kind = PageControl::List,
         .control = kIrisPolarity, .choices = {{0, 269}, {1, 270}}, .fallback = 0,
         .select = kIrisPolaritySelect, .at = DOME_SETTING(IrisPolarity), .report = ReportAs::Choice},
    };
    // The table is static, so it is built on the first construction and shared by later pages;
    // nothing in it may depend on one instance.
    SetRows(kRows);
}

// Prints the page title and changes to the detail tab stops, so it must come before the rows.
void CDomeLens2Dlg::WriteReportHead(ReportContext& context)
{
    Print(context, "$K(2)");
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
}

// Counterpart of the head: it puts the setting tab stops back for whatever is printed next.
void CDomeLens2Dlg::WriteReportTail(ReportContext& context)
{
    Print(context, "$k");
    Print(context, "%s", context.settingTabStops.c_str());
}

REGISTER_PAGE_CLASS(CDomeLens2Dlg);
