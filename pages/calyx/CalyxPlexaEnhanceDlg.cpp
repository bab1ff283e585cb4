/*
 * Sets up a page of two On/Off pairs purely from static tables, which the constructor hands to the
 * base class that does the rest.
 */
#include "pages/calyx/CalyxPages.h"

#include "pages/PageFactory.h"

CCalyxPlexaEnhanceDlg::CCalyxPlexaEnhanceDlg(CWnd* parent, const std::string& name, int resourceId)
    : CCalyxPage(parent, name, resourceId)
{
    // ReportTitle in the class returns the same 2344, so change both together.
    static const PageDescriptor kPage{.title = 2344};
    // In each pair the first choice (1) belongs to the On button and the second (0) to the Off
    // button.
    static const PageRow kRows[] = {
        {.setting = "BLCMode", .caption = {kBlcCaption, 2210}, .kind = PageControl::Pair, .control = kBlcOn,
         .control2 = kBlcOff, .choices = {{1, kOnTextId}, {0, kOffTextId}}, .select = kBlcSelect,
         .at = CALYX_MODE(BLCMode), .report = ReportAs::Choice},
        {.setting = "AutoBlack", .caption = {kAutoBlackCaption, 2184}, .kind = PageControl::Pair,
         .control = kAutoBlackOn, .control2 = kAutoBlackOff, .choices = {{1, kOnTextId}, {0, kOffTextId}},
         .select = kAutoBlackSelect, .at = CALYX_MODE(AutoBlack), .report = ReportAs::Choice},
    };
    SetDescriptor(kPage);
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CCalyxPlexaEnhanceDlg);
