// The day/night page of the ordinary Calyx set (wide-dynamic-range models): the mode (Color,
// Monochrome, Auto), and by the mode the switch level and priority (Auto only), the infrared
// contrast and the colour burst in monochrome (Monochrome and Auto). A setting the model switches
// off stays disabled whatever the mode. The report has the section only for a wide-dynamic-range
// model of the view reported, with 1, 3 or 5 lines by the mode.
#pragma once

#include "pages/calyx/CalyxPage.h"
#include "resources/ResourceIds.h"

class CCalyxDayNightDlg : public CCalyxPage
{
public:
    static constexpr int kTemplate = IDD_CALYX_ID_DAY_NIGHT_PAGES_384;
    enum : UINT {
        kModeCaption = 2006, kMode = 2007, kModeSelect = 2008,
        kLevelCaption = 2009, kLevel = 2022, kLevelSelect = 2023,
        kPriorityCaption = 2024, kPriorityMotion = 2025, kPriorityColor = 2026, kPrioritySelect = 2027,
        kContrastCaption = 2028, kContrastEnhanced = 2029, kContrastNormal = 2030, kContrastSelect = 2031,
        kBurstCaption = 2032, kBurstOn = 2033, kBurstOff = 2034, kBurstSelect = 2035,
    };

    CCalyxDayNightDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    void ArrangeGroups() override;
    void AfterChange(const PageRow& row, int value) override;
    bool ReportLineApplies(const PageRow& row) override;
    void WriteReportHead(ReportContext& context) override;
    void WriteReportLines(ReportContext& context) override;
    void WriteReportTail(ReportContext& context) override;
    UINT ReportTitle() const override { return 2343; }

private:
    int mode();
};
