// The Zephra dome's alarm input page, one per input ("Input 1" to "Input 4"; the index comes from
// the name): contact type, the shot the dome goes to on alarm, and whether the alarm is
// transmitted, shown on screen and starts tracking. Only input 4 offers the pressure contact.
// Online the page asks the dome whether it has alarm inputs and a tracker, and disables what the
// dome lacks.
#pragma once

#include "pages/zephra/DomePage.h"
#include "resources/ResourceIds.h"

class CDomeAlarmInputDlg : public CDomePage
{
public:
    static constexpr int kTemplate = IDD_DOME_PAGES_MORE_259;
    enum : UINT {
        kInputCaption = 1121, kInput = 1115, kInputSelect = 1122,
        kGotoCaption = 1120, kGoto = 1116, kGotoSelect = 1071,
        kTransmitCaption = 1119, kTransmitOn = 1117, kTransmitOff = 1118, kTransmitSelect = 1072,
        kOsdCaption = 1112, kOsdOn = 1113, kOsdOff = 1114, kOsdSelect = 1073,
        kTrackCaption = 1123, kTrackOn = 1124, kTrackOff = 1125, kTrackSelect = 1074,
    };
    // The input whose contact may be a pressure switch (index 3).
    static constexpr int kPressureInput = 3;

    CDomeAlarmInputDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

    BOOL OnInitDialog() override;
    const std::vector<PageChoice>& ChoicesOf(const PageRow& row) const override;

protected:
    UINT ReportTitle() const override { return 114; }
    bool ReportClosesColumns() const override { return true; }
    void WriteReportHead(ReportContext& context) override;
};
