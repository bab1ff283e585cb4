// The Tarn alarm overview ("Alarm Status" under "Alarm", online only): whether each of the twelve
// alarm rules is active, as the dome's rule events left it in the online block. From row 5 on the
// picture and label ids do not follow the caption ids (the template's own numbering).
#pragma once

#include "pages/zephra/AlarmBellPage.h"
#include "resources/ResourceIds.h"
#include "session/blocks/TarnSettings.h"

class CTarnAlarmDlg : public CAlarmBellPage
{
public:
    static constexpr int kTemplate = IDD_TARN_ALARM_PAGES_358;
    static constexpr int kRows = tarn::kAlarmRules;
    // The ids of each row, in row order.
    static const AlarmBellRow (&Bells())[kRows];

    CTarnAlarmDlg(CWnd* parent, const std::string& name, int resourceId = kTemplate);

protected:
    bool RowActive(size_t row) const override;
};
