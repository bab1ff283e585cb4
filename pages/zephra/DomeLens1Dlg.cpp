#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

CDomeLens1Dlg::CDomeLens1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    static const PageDescriptor kPage{.title = 105, .group = 104, .closesColumns = true,
                                      .head = ReportHead::GroupLine};
    // The maximum zoom speed is 1 (slow), 3 (medium) or 7 (fast).
    static const std::vector<PageRow> kRows = DomeRows({
        {.caption = {kFocusCaption}, .kind = PageControl::List, .control = kFocus,
         .choices = {{0, 254}, {1, 252}, {2, 253}}, .select = kFocusSelect, .at = DOME_SETTING(AutoFocus),
         .report = ReportAs::Choice},
        {.caption = {kIrisCaption}, .kind = PageControl::List, .control = kIris, .choices = {{0, 256}, {1, 257}},
         .select = kIrisSelect, .at = DOME_SETTING(AutoIris), .report = ReportAs::Choice},
        {.caption = {kIrisLevelCaption}, .kind = PageControl::Slider, .control = kIrisLevel, .range = {1, 15},
         .select = kIrisLevelSelect, .at = DOME_SETTING(AutoIrisLevel)},
        {.caption = {kIrisSpeedCaption}, .kind = PageControl::Slider, .control = kIrisSpeed, .range = {1, 10},
         .select = kIrisSpeedSelect, .at = DOME_SETTING(IrisSpeed)},
        {.caption = {kFocusSpeedCaption}, .kind = PageControl::Slider, .control = kFocusSpeed, .range = {1, 8},
         .select = kFocusSpeedSelect, .at = DOME_SETTING(FocusSpeed)},
        {.caption = {kZoomSpeedCaption}, .kind = PageControl::List, .control = kZoomSpeed,
         .choices = {{1, 264}, {3, 263}, {7, 262}}, .select = kZoomSpeedSelect, .at = DOME_SETTING(MaxZoomSpeed),
         .report = ReportAs::Choice},
    });
    SetDescriptor(kPage);
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CDomeLens1Dlg);
