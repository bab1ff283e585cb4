/*
 * Gives the base bell page its fixed row table and answers, row by row, whether that alarm rule is
 * active, reading the settings block afresh on each call.
 */
#include "pages/tarn/TarnAlarmDlg.h"

#include "pages/PageFactory.h"

namespace {
constexpr UINT kRuleText = IDS_ALARM_RULE;
// Position matters: row 4, captioned 5, pairs with AlarmRuleState[4]. A forgotten entry would
// still compile, as a row of zero ids.
constexpr AlarmBellRow kBells[CTarnAlarmDlg::kRows] = {
    {1871, kRuleText, " 1:", 1876, 1858},  {1872, kRuleText, " 2:", 1877, 1867},  {1873, kRuleText, " 3:", 1878, 1868},
    {1874, kRuleText, " 4:", 1879, 1869},  {1875, kRuleText, " 5:", 1289, 1870},  {1880, kRuleText, " 6:", 1290, 1881},
    {1882, kRuleText, " 7:", 1291, 1883},  {1884, kRuleText, " 8:", 1292, 1885},  {1886, kRuleText, " 9:", 1293, 1887},
    {1888, kRuleText, " 10:", 1294, 1889}, {1890, kRuleText, " 11:", 1295, 1891}, {1892, kRuleText, " 12:", 1296, 1893},
};
} // namespace

const AlarmBellRow (&CTarnAlarmDlg::Bells())[kRows] { return kBells; }

CTarnAlarmDlg::CTarnAlarmDlg(CWnd* parent, const std::string& name, int resourceId)
    : CAlarmBellPage(parent, name, resourceId, kBells)
{
}

bool CTarnAlarmDlg::RowActive(size_t row) const
{
    const CONFIG_SETTINGS_AREA* area = SettingsArea();
    // No settings block, or a row past the table, counts as inactive; both tests must precede the
    // array read. Any nonzero state is active.
    return area && row < size_t(kRows) && area->Tarn.AlarmRuleState[row] != 0;
}

REGISTER_PAGE_CLASS(CTarnAlarmDlg);
