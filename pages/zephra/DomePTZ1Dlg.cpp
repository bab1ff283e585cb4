#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

CDomePTZ1Dlg::CDomePTZ1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    static const PageDescriptor kPage{.title = IDS_SETTING_GROUP_1_3, .group = IDS_PTZ, .closesColumns = true,
                                      .head = ReportHead::GroupLine};
    // The periods' choices come from ChoicesOf (units in the string table's language).
    static const std::vector<PageRow> kRows = DomeRows({
        {.caption = {IDC_ZEPHRA_PAN_SPEED_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_PAN_SPEED,
         .range = {1, 60}, .select = IDC_ZEPHRA_PAN_SPEED_SELECT, .at = DOME_SETTING(AutoPanSpeed)},
        {.caption = {IDC_ZEPHRA_TOUR_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_TOUR,
         .select = IDC_ZEPHRA_TOUR_SELECT, .at = DOME_SETTING(TourPeriod), .report = ReportAs::Choice},
        {.caption = {IDC_ZEPHRA_FIXED_SPEED_CAPTION}, .kind = PageControl::Slider, .control = IDC_ZEPHRA_FIXED_SPEED,
         .range = {1, 15}, .select = IDC_ZEPHRA_FIXED_SPEED_SELECT, .at = DOME_SETTING(PTZFixedSpeed)},
        {.caption = {IDC_ZEPHRA_INACTIVITY_CAPTION}, .kind = PageControl::List, .control = IDC_ZEPHRA_INACTIVITY,
         .choices = {{0, IDS_OFF_8}, {1, IDS_SCENE_1}, {2, IDS_PREVIOUS_AUX}}, .select = IDC_ZEPHRA_INACTIVITY_SELECT,
         .at = DOME_SETTING(Inactivity), .report = ReportAs::Choice},
        {.caption = {IDC_ZEPHRA_INACTIVITY_PERIOD_CAPTION}, .kind = PageControl::List,
         .control = IDC_ZEPHRA_INACTIVITY_PERIOD, .select = IDC_ZEPHRA_INACTIVITY_PERIOD_SELECT,
         .at = DOME_SETTING(InactivityPeriod), .report = ReportAs::Choice},
        {.caption = {IDC_ZEPHRA_SWIVEX_CAPTION}, .kind = PageControl::Pair, .control = IDC_ZEPHRA_SWIVEX_ON,
         .control2 = IDC_ZEPHRA_SWIVEX_OFF, .select = IDC_ZEPHRA_SWIVEX_SELECT, .at = DOME_SETTING(Swivex),
         .report = ReportAs::Choice},
    });
    SetDescriptor(kPage);
    SetRows(kRows);
}

const std::vector<PageChoice>& CDomePTZ1Dlg::ChoicesOf(const PageRow& row) const
{
    if (row.control != IDC_ZEPHRA_TOUR && row.control != IDC_ZEPHRA_INACTIVITY_PERIOD)
        return row.choices;
    if (m_periods.choices.empty())
        BuildPeriods(m_periods, {3, 4, 5, 10, 15, 20, 25, 30, 40, 50}, {1, 2, 3, 4, 5, 10}, 0);
    return m_periods.choices;
}

REGISTER_PAGE_CLASS(CDomePTZ1Dlg);
