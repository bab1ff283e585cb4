// The Zephra dome's first PTZ page: auto-pan speed, tour period, fixed PTZ speed, what the dome does
// after a period of inactivity, and the Swivex flip. It opens the report's "PTZ" group.
#pragma once

#include "pages/zephra/DomePage.h"
#include "resources/ResourceIds.h"

class CDomePTZ1Dlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_262;
    enum : UINT {
        kPanSpeedCaption = 1136, kPanSpeed = 1137, kPanSpeedSelect = 1138,
        kTourCaption = 1005, kTour = 1013, kTourSelect = 1049,
        kFixedSpeedCaption = 1139, kFixedSpeed = 1028, kFixedSpeedSelect = 1050,
        kInactivityCaption = 1140, kInactivity = 1008, kInactivitySelect = 1052,
        kInactivityPeriodCaption = 1009, kInactivityPeriod = 1014, kInactivityPeriodSelect = 1053,
        kSwivexCaption = 1010, kSwivexOn = 1011, kSwivexOff = 1012, kSwivexSelect = 1054,
    };

    CDomePTZ1Dlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;

protected:
    UINT ReportTitle() const override { return 108; }
    bool ReportClosesColumns() const override { return true; }
    void WriteReportHead(ReportContext& context) override { PrintGroupPageHead(context, 107, ReportTitle()); }

private:
    // Both periods: 3 to 50 sec, then 1 to 10 min (positions 0 to 15).
    mutable PeriodList m_periods;
};
