/*
 * Sets up a dome page from a row table and one list of periods that two of its rows share.
 */
#include "pages/zephra/DomePages.h"

#include "pages/PageFactory.h"

CDomePTZ1Dlg::CDomePTZ1Dlg(CWnd* parent, const std::string& name, int resourceId)
    : CDomePage(parent, name, resourceId)
{
    static const PageDescriptor kPage{.title = IDS_SETTING_GROUP_1_3, .group = IDS_PTZ, .closesColumns = true,
                                      .head = ReportHead::GroupLine};
    // TOUR and INACTIVITY_PERIOD name no choices here; CDomePage::ChoicesOf supplies them from
    // kPeriods.
    static const std::vector<PageRow> kRows = DomeRows({
        DOME_SLIDER(PAN_SPEED, AutoPanSpeed, 1, 60),
        DOME_LIST(TOUR, TourPeriod),
        DOME_SLIDER(FIXED_SPEED, PTZFixedSpeed, 1, 15),
        DOME_LIST(INACTIVITY, Inactivity, {0, IDS_OFF_8}, {1, IDS_SCENE_1}, {2, IDS_PREVIOUS_AUX}),
        DOME_LIST(INACTIVITY_PERIOD, InactivityPeriod),
        DOME_PAIR(SWIVEX, Swivex),
    });
    // Both periods: 3 to 50 sec, then 1 to 10 min (positions 0 to 15).
    static const DomePeriods kPeriods{.rows = {IDC_ZEPHRA_TOUR, IDC_ZEPHRA_INACTIVITY_PERIOD},
                                      .seconds = {3, 4, 5, 10, 15, 20, 25, 30, 40, 50}, .minutes = {1, 2, 3, 4, 5, 10}};
    SetDescriptor(kPage);
    SetRows(kRows);
    // The base keeps only the address, so kPeriods must outlive the page. The ten seconds entries
    // take positions 0 to 9, so 5 min is position 14.
    SetPeriods(kPeriods);
}

REGISTER_PAGE_CLASS(CDomePTZ1Dlg);
