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
    enum : UINT {
        kCaption1 = 1048, kCaption2 = 1049, kCaption3 = 1050, kCaption4 = 1051, kOutputCaption = 1056,
        kBell1 = 1285, kBell2 = 1286, kBell3 = 1287, kBell4 = 1288, kOutputBell = 1289,
        kState1 = 1052, kState2 = 1054, kState3 = 1053, kState4 = 1055, kOutputState = 1057,
    };
    static constexpr int kRows = dome::kAlarmInputs + 1;

    CDomeAlarmDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    bool RowActive(size_t row) const override;
};
