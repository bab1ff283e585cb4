#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

CDomeLens2Dlg::CDomeLens2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    // No group heading; the lines' columns close before the closing tab stops.
    static const PageDescriptor kPage{.title = 106, .head = ReportHead::TitleOnly, .tail = ReportTail::DetailClosed};
    static const std::vector<PageRow> kRows = DomeRows({
        {.caption = {kZoomCaption}, .kind = PageControl::Pair, .control = kZoomOn, .control2 = kZoomOff,
         .select = kZoomSelect, .at = DOME_SETTING(DigitalZoom), .report = ReportAs::Choice},
        {.caption = {kZoomPolarityCaption}, .kind = PageControl::List, .control = kZoomPolarity,
         .choices = {{0, 269}, {1, 270}}, .select = kZoomPolaritySelect, .at = DOME_SETTING(ZoomPolarity),
         .report = ReportAs::Choice},
        {.caption = {kFocusPolarityCaption}, .kind = PageControl::List, .control = kFocusPolarity,
         .choices = {{0, 269}, {1, 270}}, .select = kFocusPolaritySelect, .at = DOME_SETTING(FocusPolarity),
         .report = ReportAs::Choice},
        {.caption = {kIrisPolarityCaption}, .kind = PageControl::List, .control = kIrisPolarity,
         .choices = {{0, 269}, {1, 270}}, .select = kIrisPolaritySelect, .at = DOME_SETTING(IrisPolarity),
         .report = ReportAs::Choice},
    });
    SetDescriptor(kPage);
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CDomeLens2Dlg);
