/*
 * Describes a dome page as data: a descriptor with the title and the report's group heading, and a
 * table of six rows that each tie a caption, a value control and a Select box to one dome setting.
 * The constructor hands both to the base page class, and the registration makes the class known to
 * the page factory.
 */
#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

CDomeLens1Dlg::CDomeLens1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    // Both statics are built when the first page of this class is constructed and are then shared
    // by its instances, so nothing that belongs to one page or one dome may go into them.
    static const PageDescriptor kPage{.title = IDS_SETTING_GROUP_1_2, .group = IDS_LENS, .closesColumns = true,
                                      .head = ReportHead::GroupLine};
    // The maximum zoom speed is 1 (slow), 3 (medium) or 7 (fast).
    static const std::vector<PageRow> kRows = DomeRows({
        {.caption = {IDC_ZEPHRA_FOCUS_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_FOCUS,
         .choices = {{0, IDS_SPOT}, {1, IDS_CONSTANT}, {2, IDS_MANUAL_2}}, .select = IDC_ZEPHRA_FOCUS_SELECT,
         .at = DOME_SETTING(AutoFocus), .report = ReportAs::Choice},
        {.caption = {IDC_ZEPHRA_IRIS_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_IRIS,
         .choices = {{0, IDS_CONSTANT_2}, {1, IDS_MANUAL_3}}, .select = IDC_ZEPHRA_IRIS_SELECT,
         .at = DOME_SETTING(AutoIris), .report = ReportAs::Choice},
        {.caption = {IDC_ZEPHRA_IRIS_LEVEL_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_IRIS_LEVEL,
         .range = {1, 15}, .select = IDC_ZEPHRA_IRIS_LEVEL_SELECT, .at = DOME_SETTING(AutoIrisLevel)},
        {.caption = {IDC_ZEPHRA_IRIS_SPEED_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_IRIS_SPEED,
         .range = {1, 10}, .select = IDC_ZEPHRA_IRIS_SPEED_SELECT, .at = DOME_SETTING(IrisSpeed)},
        {.caption = {IDC_ZEPHRA_FOCUS_SPEED_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_FOCUS_SPEED,
         .range = {1, 8}, .select = IDC_ZEPHRA_FOCUS_SPEED_SELECT, .at = DOME_SETTING(FocusSpeed)},
        {.caption = {IDC_ZEPHRA_ZOOM_SPEED_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_ZOOM_SPEED,
         .choices = {{1, IDS_SLOW}, {3, IDS_MEDIUM_2}, {7, IDS_FAST}}, .select = IDC_ZEPHRA_ZOOM_SPEED_SELECT,
         .at = DOME_SETTING(MaxZoomSpeed), .report = ReportAs::Choice},
    });
    SetDescriptor(kPage);
    // A list choice stands for its first number, not for its place: the third zoom speed is 7, not
    // 2.
    SetRows(kRows);
}

REGISTER_PAGE_CLASS(CDomeLens1Dlg);
