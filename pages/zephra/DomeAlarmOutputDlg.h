// The Zephra dome's alarm output page: which alarm inputs trigger the output (four check boxes that
// make one mask, bit n - 1 for input n), how long the output stays active, and the tracker period,
// which only a dome that talks to a tracker (TrackerCommunication 1) uses.
#pragma once

#include "pages/zephra/DomePage.h"
#include "resources/ResourceIds.h"

class CDomeAlarmOutputDlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_260;
    enum : UINT {
        kTriggerCaption = 1131, kTrigger1 = 1129, kTrigger2 = 1123, kTrigger3 = 1124, kTrigger4 = 1125,
        kTriggerSelect = 1127,
        kPeriodCaption = 1126, kPeriod = 1130, kPeriodSelect = 1128,
        kTrackerPeriodCaption = 1132, kTrackerPeriod = 1133, kTrackerPeriodSelect = 1134,
    };
    static constexpr UINT kTriggers[dome::kAlarmInputs] = {kTrigger1, kTrigger2, kTrigger3, kTrigger4};

    CDomeAlarmOutputDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    BOOL OnInitDialog() override;
    void UpdateControlLayout() override;
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;

protected:
    UINT ReportTitle() const override { return 118; }
    void BindOtherControls() override;
    bool OnOtherControl(UINT controlId, LPARAM value, bool& failed) override;
    void WriteReportHead(ReportContext& context) override;
    void WriteReportLines(ReportContext& context) override;
    void WriteReportTail(ReportContext& context) override;

private:
    void showTriggers();
    // The output periods: "Follow Input", 1 to 30 sec, 1 to 10 min, "Latched" (codes 0 to 15).
    mutable PeriodList m_periods;
};
