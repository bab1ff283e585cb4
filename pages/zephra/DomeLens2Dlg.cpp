#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

CDomeLens2Dlg::CDomeLens2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    static const PageRow kRows[] = {
        {.setting = "DigitalZoom", .caption = {kZoomCaption, 265}, .kind = PageControl::Pair, .control = kZoomOn,
         .control2 = kZoomOff, .choices = {{1, kOnTextId}, {0, kOffTextId}}, .select = kZoomSelect,
         .at = DOME_SETTING(DigitalZoom), .report = ReportAs::Choice},
        {.setting = "ZoomPolarity", .caption = {kZoomPolarityCaption, 266}, .kind = PageControl::List,
         .control = kZoomPolarity, .choices = {{0, 269}, {1, 270}},
         .select = kZoomPolaritySelect, .at = DOME_SETTING(ZoomPolarity), .report = ReportAs::Choice},
        {.setting = "FocusPolarity", .caption = {kFocusPolarityCaption, 267}, .kind = PageControl::List,
         .control = kFocusPolarity, .choices = {{0, 269}, {1, 270}},
         .select = kFocusPolaritySelect, .at = DOME_SETTING(FocusPolarity), .report = ReportAs::Choice},
        {.setting = "IrisPolarity", .caption = {kIrisPolarityCaption, 268}, .kind = PageControl::List,
         .control = kIrisPolarity, .choices = {{0, 269}, {1, 270}},
         .select = kIrisPolaritySelect, .at = DOME_SETTING(IrisPolarity), .report = ReportAs::Choice},
    };
    SetRows(kRows);
}

void CDomeLens2Dlg::WriteReportHead(ReportContext& context)
{
    Print(context, "$K(2)");
    Print(context, "$n$n%s%r%s", context.pageHeadingStart.c_str(), int(ReportTitle()), context.pageHeadingEnd.c_str());
    Print(context, "%s", context.detailTabStops.c_str());
}

void CDomeLens2Dlg::WriteReportTail(ReportContext& context)
{
    Print(context, "$k");
    Print(context, "%s", context.settingTabStops.c_str());
}

REGISTER_PAGE_CLASS(CDomeLens2Dlg);
