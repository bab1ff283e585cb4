#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

CDomePTZ1Dlg::CDomePTZ1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    static const PageDescriptor kPage{.title = 108, .group = 107, .closesColumns = true,
                                      .head = ReportHead::GroupLine};
    // The periods' choices come from ChoicesOf (units in the string table's language).
    static const std::vector<PageRow> kRows = DomeRows({
        {.caption = {kPanSpeedCaption}, .kind = PageControl::Slider, .control = kPanSpeed, .range = {1, 60},
         .select = kPanSpeedSelect, .at = DOME_SETTING(AutoPanSpeed)},
        {.caption = {kTourCaption}, .kind = PageControl::List, .control = kTour, .select = kTourSelect,
         .at = DOME_SETTING(TourPeriod), .report = ReportAs::Choice},
        {.caption = {kFixedSpeedCaption}, .kind = PageControl::Slider, .control = kFixedSpeed, .range = {1, 15},
         .select = kFixedSpeedSelect, .at = DOME_SETTING(PTZFixedSpeed)},
        {.caption = {kInactivityCaption}, .kind = PageControl::List, .control = kInactivity,
         .choices = {{0, 295}, {1, 296}, {2, 297}}, .select = kInactivitySelect, .at = DOME_SETTING(Inactivity),
         .report = ReportAs::Choice},
        {.caption = {kInactivityPeriodCaption}, .kind = PageControl::List, .control = kInactivityPeriod,
         .select = kInactivityPeriodSelect, .at = DOME_SETTING(InactivityPeriod), .report = ReportAs::Choice},
        {.caption = {kSwivexCaption}, .kind = PageControl::Pair, .control = kSwivexOn, .control2 = kSwivexOff,
         .select = kSwivexSelect, .at = DOME_SETTING(Swivex), .report = ReportAs::Choice},
    });
    SetDescriptor(kPage);
    SetRows(kRows);
}

const std::vector<PageChoice>& CDomePTZ1Dlg::ChoicesOf(const PageRow& row) const
{
    if (row.control != kTour && row.control != kInactivityPeriod)
        return row.choices;
    if (m_periods.choices.empty())
        BuildPeriods(m_periods, {3, 4, 5, 10, 15, 20, 25, 30, 40, 50}, {1, 2, 3, 4, 5, 10}, 0);
    return m_periods.choices;
}

REGISTER_PAGE_CLASS(CDomePTZ1Dlg);
