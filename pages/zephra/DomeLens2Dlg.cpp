/*
 * Builds a dome page from four rows, one on/off pair and three two-way lists, and a descriptor
 * that sets the title and the report's head and tail. The constructor passes both to the base page
 * class, which works the controls from them.
 */
#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

CDomeLens2Dlg::CDomeLens2Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    // No group heading; the lines' columns close before the closing tab stops.
    static const PageDescriptor kPage{.title = IDS_SETTING_GROUP_2_3, .head = ReportHead::TitleOnly,
        .tail = ReportTail::DetailClosed};
    // Designated initialisers must follow the order in which PageRow declares its members, so
    // control2 and choices come after control and before select. All three polarity lists use 0
    // for normal and 1 for reverse.
    static const std::vector<PageRow> kRows = DomeRows({
        {.caption = {IDC_ZEPHRA_ZOOM_CAPTION}, .kind = PageControl::Pair, .control = IDC_ZEPHRA_ZOOM_ON,
         .control2 = IDC_ZEPHRA_ZOOM_OFF, .select = IDC_ZEPHRA_ZOOM_SELECT, .at = DOME_SETTING(DigitalZoom),
         .report = ReportAs::Choice},
        {.caption = {IDC_ZEPHRA_ZOOM_POLARITY_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_ZOOM_POLARITY,
         .choices = {{0, IDS_NORMAL}, {1, IDS_REVERSE}}, .select = IDC_ZEPHRA_ZOOM_POLARITY_SELECT,
         .at = DOME_SETTING(ZoomPolarity), .report = ReportAs::Choice},
        {.caption = {IDC_ZEPHRA_FOCUS_POLARITY_CAPTION}, .kind = PageControl::List,
         .control = IDC_ZEPHRA_FOCUS_POLARITY, .choices = {{0, IDS_NORMAL}, {1, IDS_REVERSE}},
         .select = IDC_ZEPHRA_FOCUS_POLARITY_SELECT, .at = DOME_SETTING(FocusPolarity), .report = ReportAs::Choice},
        {.caption = {IDC_ZEPHRA_IRIS_POLARITY_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_IRIS_POLARITY,
         .choices = {{0, IDS_NORMAL}, {1, IDS_REVERSE}}, .select = IDC_ZEPHRA_IRIS_POLARITY_SELECT,
         .at = DOME_SETTING(IrisPolarity), .report = ReportAs::Choice},
    });
    SetDescriptor(kPage);
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CDomeLens2Dlg);
