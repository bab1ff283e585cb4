// The Zephra dome's alarm status ("Status" under "Alarm", online only): the four alarm inputs and
// the alarm output, each a bell and "On"/"Off", as the dome's alarm events left them in the online
// block. The state labels of rows 2 and 3 are 1054 and 1053 (the template's order).
#pragma once

#include "pages/zephra/AlarmBellPage.h"
#include "resources/ResourceIds.h"

class CDomeAlarmDlg : public CAlarmBellPage
{
public:
    static constexpr int kTemplate = IDD_DOME_ALARM_STATUS_PAGE_277;
    static constexpr int kRows = dome::kAlarmInputs + 1;

    CDomeAlarmDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    bool RowActive(size_t row) const override;
};
