/*
 * Supplies the dome's five bell rows and tells the base class which of them are active, reading
 * the settings area afresh on each call.
 */
#include "pages/zephra/DomeAlarmDlg.h"

#include "pages/PageFactory.h"

namespace {
constexpr UINT kAlarmText = IDS_ALARM_2, kOutputText = IDS_OUTPUT;
using Page = CDomeAlarmDlg;
constexpr AlarmBellRow kBells[Page::kRows] = {
    {IDC_ZEPHRA_CAPTION1, kAlarmText, " 1:", IDC_ZEPHRA_BELL1, IDC_ZEPHRA_STATE1},
    {IDC_ZEPHRA_CAPTION2, kAlarmText, " 2:", IDC_ZEPHRA_BELL2, IDC_ZEPHRA_STATE2},
    {IDC_ZEPHRA_CAPTION3, kAlarmText, " 3:", IDC_ZEPHRA_BELL3, IDC_ZEPHRA_STATE3},
    {IDC_ZEPHRA_CAPTION4, kAlarmText, " 4:", IDC_ZEPHRA_BELL4, IDC_ZEPHRA_STATE4},
    {IDC_ZEPHRA_OUTPUT_CAPTION, kOutputText, nullptr, IDC_ZEPHRA_OUTPUT_BELL, IDC_ZEPHRA_OUTPUT_STATE},
};
} // namespace

CDomeAlarmDlg::CDomeAlarmDlg(CWnd* parent, const std::string& name, int resourceId)
    : CAlarmBellPage(parent, name, resourceId, kBells)
{
}

bool CDomeAlarmDlg::RowActive(size_t row) const
{
    const CONFIG_SETTINGS_AREA* area = SettingsArea();
    // Without a settings area each row counts as inactive and shows "Off".
    if (!area)
        return false;
    // Row indexes follow kBells: 0 to 3 are the inputs, and index 4 falls through to the output.
    if (row < size_t(dome::kAlarmInputs))
        return area->Dome.AlarmState[row] != 0;
    return area->Dome.AlarmOutput != 0;
}

REGISTER_PAGE_CLASS(CDomeAlarmDlg);
